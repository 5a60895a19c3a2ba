#pragma once

#include <QString>

#include "platform/Control.h"
#include "platform/StdControls.h"

// Which side the check box's box is on: left for taLeftJustify, right for
// taRightJustify.
using TLeftRight = TAlignment;

bool IsThemedComCtl6();

// The check box of the grid's search bar: a box drawn by the theme (or as a
// classic frame control) beside its caption, toggled by mouse, Space and its
// accelerator.
class TExCheckBox : public TCustomControl {
public:
    explicit TExCheckBox(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TExCheckBox"); }

    // Checked becomes not Checked (a grayed box becomes checked); nothing
    // when ReadOnly.
    void Toggle();
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value);
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value);
    TTextLayout ButtonVertAlign() const { return FButtonVertAlign; }
    void SetButtonVertAlign(TTextLayout Value);
    bool Ellipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Enter moves the focus on as Tab does.
    bool ReturnIsTab() const { return FReturnIsTab; }
    void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
    // The parent's background shows around the box and caption.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    // The look of the moment: pressed, hot, focused.
    bool IsDown() const { return FDown; }
    bool IsHot() const { return FHot; }
    // Where the box is drawn in client coordinates.
    TRect BoxRect() const;
    // Where the caption is drawn in client coordinates.
    TRect CaptionRect() const;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    bool Inside(Integer X, Integer Y) const;

    TCheckBoxState FState = cbUnchecked;
    TLeftRight FAlignment = taLeftJustify;
    TTextLayout FButtonVertAlign = tlTop;
    bool FEllipsis = false;
    bool FReadOnly = false;
    bool FReturnIsTab = false;
    bool FTransparent = false;
    bool FDown = false;
    bool FFocused = false;
    bool FHot = false;
    bool FMouseDown = false;
    bool FIsWinXP = false;
};
