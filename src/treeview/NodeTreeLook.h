/*
 * Keeps the tree's appearance settings as protected fields. Every setting has a getter, but only
 * tab handling, the selection drawing mode and the selection blend factor have setters here. The
 * image-list pointers start null, and no code here frees them.
 */
#pragma once
// How the tree looks: its image lists, lines, buttons, background offset,
// selection drawing, border and reading order.

#include <QString>

#include "platform/BiDiMode.h"
#include "treeview/NodeTreeTypes.h"

// Declared only, since the class holds nothing but pointers to it.
class TCustomImageList;

class TNodeTreeLook {
public:
    TCustomImageList* Images() const { return FImages; }
    TCustomImageList* StateImages() const { return FStateImages; }
    TCustomImageList* CustomCheckImages() const { return FCustomCheckImages; }
    TCheckImageKind CheckImageKind() const { return FCheckImageKind; }
    TCustomImageList* CheckImages() const { return FCheckImages; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    // Both reading-order queries derive from the one stored mode. bdLeftToRight makes both false
    // and bdRightToLeft makes both true; any other mode reads right to left while the alignment
    // query stays false.
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    Integer BackgroundOffsetX() const { return FBackgroundOffsetX; }
    Integer BackgroundOffsetY() const { return FBackgroundOffsetY; }
    const QString& EmptyListMessage() const { return FEmptyListMessage; }
    TNtLineStyle LineStyle() const { return FLineStyle; }
    TNtLineMode LineMode() const { return FLineMode; }
    TNtButtonStyle ButtonStyle() const { return FButtonStyle; }
    TNtButtonFillMode ButtonFillMode() const { return FButtonFillMode; }
    TNtDrawSelectionMode DrawSelectionMode() const { return FDrawSelectionMode; }
    void SetDrawSelectionMode(TNtDrawSelectionMode Value) { FDrawSelectionMode = Value; }
    Byte SelectionBlendFactor() const { return FSelectionBlendFactor; }
    void SetSelectionBlendFactor(Byte Value) { FSelectionBlendFactor = Value; }
    Cardinal SelectionCurveRadius() const { return FSelectionCurveRadius; }

protected:
    TCustomImageList* FCustomCheckImages = nullptr;
    TCheckImageKind FCheckImageKind = ckSystemDefault;
    TCustomImageList* FCheckImages = nullptr;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    Integer FBackgroundOffsetX = 0;
    Integer FBackgroundOffsetY = 0;
    QString FEmptyListMessage;
    TNtLineStyle FLineStyle = lsDotted;
    TNtLineMode FLineMode = lmNormal;
    TNtButtonStyle FButtonStyle = bsRectangle;
    TNtButtonFillMode FButtonFillMode = fmTreeColor;
    TNtDrawSelectionMode FDrawSelectionMode = smDottedRectangle;
    // Stored as a byte, so the factor runs from 0 to 255; the default of 128 is about half that
    // range.
    Byte FSelectionBlendFactor = 128;
    Cardinal FSelectionCurveRadius = 0;
    TBorderStyle FBorderStyle = bsSingle;
    // Defaults to bdLeftToRight, so both reading-order queries start false.
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FWantTabs = false;
};
