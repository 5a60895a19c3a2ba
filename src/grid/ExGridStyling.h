#pragma once
// Looks, component styles, colour tones and themes of the string grid and
// the visual settings whose change repaints it, a part the grid derives
// from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridStyling {
public:
    // A changed look applies its preset of colours and styles (glCustom
    // keeps the colours); the scroll type becomes normal and the border
    // single in the XP border colour.
    void SetLook(TGridLook Value);
    static QString GridLookToString(TGridLook Value);
    static QString GridLookToCaption(TGridLook Value);
    // Applies one of the sixteen component styles: look, header gradients,
    // active-cell, selection, grid-line and footer colours; other than
    // tsCustom it ends metro scrolling.
    void SetComponentStyle(TKavroStyle AStyle);
    virtual void SetStyle(TKavroStyle AStyle);
    // The style for the dropdown editors the grid has made so far.
    void SetEditorsStyle(TKavroStyle AStyle);
    // A five-part colour scheme with flat controls and metro scrolling.
    void SetColorTones(const TColorTones& ATones);
    void SetTheme(TXPColorScheme Scheme);
    // The component style of the office suite's (or the system's) theme,
    // when it changed since the last one applied.
    void ApplyOfficeTheme();
    // Takes the colours of the application's active visual style.
    void ApplyVCLStyle();
    void SetSelectionColorMixer(bool Value);
    // A changed factor is kept within 0 .. 100 and repaints.
    void SetSelectionColorMixerFactor(Integer Value);
    void SetSelectionRectangle(bool Value);
    void SetSelectionResizer(bool Value);
    void SetShowSelection(bool Value);
    void SetVAlignment(TVAlignment Value);
    void SetFlat(bool Value);
    // True sizes every column to its contents (10 pixels extra).
    void SetAutoSize(bool Value);
    void SetMaxEditLength(Integer Value);
    // Whatever the value: selection rectangle and resizer, smart clipboard,
    // range selection with editing.
    void SetSpreadSheet(bool Value);
    void SetSortSettings(const TSortSettings* Value);
    void SetSyncGrid(const TSyncGrid* Value);
    void SetDragScrollOptions(const TDragScrollOptions* Value);
    TScrollStyle ScrollBarsSetting() const;
    // Visual settings whose change repaints the grid.
    void SetSelectionColor(TColor Value);
    void SetSelectionColorTo(TColor Value);
    void SetSelectionMirrorColor(TColor Value);
    void SetSelectionMirrorColorTo(TColor Value);
    void SetSelectionTextColor(TColor Value);
    void SetActiveCellColor(TColor Value);
    void SetActiveCellColorTo(TColor Value);
    void SetURLColor(TColor Value);
    void SetURLShow(bool Value);
    void SetURLShowInText(bool Value);
    void SetURLFull(bool Value);

protected:
    ~TExGridStyling() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
