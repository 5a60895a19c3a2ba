// TExCheckBox: the search bar's owner-drawn check box (themed or classic
// box, caption beside it, toggled by mouse or Space).
#include "ExCheckBox.h"

#include "ExStyleIF.h"
#include "controls/ExXPVS.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"

#include <algorithm>

// Draws and drives a check box control. Paint fills the background, then draws the box through the
// theme service when the themed common controls are active, or as a classic frame control when
// they are not. It then writes the caption, adding a focus rectangle while FFocused is set. The
// mouse and Space handlers share FDown (the pressed look) and FMouseDown (a press that began
// here), and they toggle through Toggle followed by Click. FHot follows the mouse enter and leave
// messages, FFocused follows DoEnter and DoExit, and each setter stores its value and repaints.
bool IsThemedComCtl6()
{
    return IsWinXPOrLater() && ThemeActive(ExXPVS()) && HasComCtl6();
}

TExCheckBox::TExCheckBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The box clicks itself (OnClick after a toggle by mouse or Space).
    FControlStyle = csCaptureMouse | csSetCaption | csDoubleClicks;
    SetBounds(0, 0, 98, 20);
    SetCaption(QStringLiteral("TExCheckBox"));
    SetParentColor(false);
    SetColor(clWindow);
    SetTabStop(true);
    // FIsWinXP is stored once here, while BoxRect and Paint test the theme again through
    // IsThemedComCtl6 on every call.
    FIsWinXP = IsWinXPOrLater();
}

void TExCheckBox::Toggle()
{
    // Mouse, Space and accelerator toggles all pass through here, so a read-only box never changes
    // state; MouseUp and KeyUp still call Click afterwards.
    if (FReadOnly)
        return;
    SetChecked(!Checked());
}

void TExCheckBox::SetChecked(bool Value)
{
    SetState(Value ? cbChecked : cbUnchecked);
}

void TExCheckBox::SetState(TCheckBoxState Value)
{
    // Setting the same state again skips the repaint.
    if (Value == FState)
        return;
    FState = Value;
    Invalidate();
}

void TExCheckBox::SetAlignment(TLeftRight Value)
{
    FAlignment = Value;
    Invalidate();
}

void TExCheckBox::SetButtonVertAlign(TTextLayout Value)
{
    FButtonVertAlign = Value;
    Invalidate();
}

void TExCheckBox::SetEllipsis(bool Value)
{
    FEllipsis = Value;
    Invalidate();
}

void TExCheckBox::SetTransparent(bool Value)
{
    FTransparent = Value;
    Invalidate();
}

void TExCheckBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The size is compared before the base call, since Width and Height report the new size
    // afterwards; only a transparent box repaints on a resize, and a move alone never repaints.
    const bool resized = AWidth != Width() || AHeight != Height();
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (resized && FTransparent)
        Invalidate();
}

TRect TExCheckBox::BoxRect() const
{
    const bool right = FAlignment == taRightJustify;
    const Integer w = ClientWidth(), h = ClientHeight();
    if (IsThemedComCtl6()) {
        // Example: a themed box with tlCenter and a client height of 20 gets y = 20/2 - 6 = 4, a
        // 14x14 box at left 0, or at w - 15 when right-aligned; a classic box with tlBottom and h
        // = 20 gets y = 3 and is 13x13.
        const Integer y = FButtonVertAlign == tlTop ? 4 : FButtonVertAlign == tlCenter ? h / 2 - 6 : h - 14;
        return Bounds(right ? w - 15 : 0, y, 14, 14);
    }
    const Integer y = FButtonVertAlign == tlTop ? 4 : FButtonVertAlign == tlCenter ? h / 2 - 6 : h - 17;
    return Bounds(right ? w - 13 : 0, y, 13, 13);
}

TRect TExCheckBox::CaptionRect() const
{
    TRect r = ClientRect();
    // With the box on the left the caption starts at 0 + 9 + 6 = 15; right-aligned, it starts at 6
    // and its right edge shrinks by 9.
    if (FAlignment == taRightJustify) {
        r.Left = 0;
        r.Right -= 9;
    } else {
        r.Left += 9;
    }
    r.Top += 4;
    r.Left += 6;
    return r;
}

void TExCheckBox::Paint()
{
    TCanvas* c = Canvas();
    // A transparent box shows its parent's background around box and caption.
    const TColor back = FTransparent && Parent() != nullptr ? Parent()->Color() : Color();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(back);
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());

    TRect box = BoxRect();
    TThemeServices& theme = ExXPVS();
    bool drawn = false;
    // drawn stays false when no theme opens or the draw does not return S_OK, and the classic
    // frame control is drawn instead.
    if (IsThemedComCtl6() && theme.OpenThemeData != nullptr) {
        if (HTHEME h = theme.OpenThemeData(Handle(), QStringLiteral("button"))) {
            const Integer base = FState == cbChecked ? CBS_CHECKEDNORMAL : FState == cbGrayed ? CBS_MIXEDNORMAL
                                                                                                : CBS_UNCHECKEDNORMAL;
            // The offset added to the base state is 3 when disabled, else 2 while pressed, else 1
            // while hot, else 0, in that priority.
            const Integer step = !Enabled() ? 3 : FDown ? 2 : FHot ? 1 : 0;
            drawn = theme.DrawThemeBackground(h, c, BP_CHECKBOX, base + step, &box, nullptr) == S_OK;
            theme.CloseThemeData(h);
        }
    }
    if (!drawn) {
        Cardinal state = DFCS_BUTTONCHECK;
        // A grayed box is drawn inactive in the classic look, the same as a disabled one.
        if (FState == cbGrayed || !Enabled())
            state |= DFCS_INACTIVE;
        if (FState == cbChecked)
            state |= DFCS_CHECKED;
        DrawFrameControl(c, box, DFC_BUTTON, state);
    }

    TRect r = CaptionRect();
    const Cardinal flags = DT_LEFT | DT_SINGLELINE | (FEllipsis ? DT_END_ELLIPSIS : 0);
    const QString caption = Caption();
    c->Brush()->SetStyle(bsClear);
    // A disabled caption is first drawn in white one pixel down and right, then in gray on top,
    // which gives an etched look.
    if (!Enabled()) {
        TRect lit = r;
        OffsetRect(lit, 1, 1);
        c->Font()->SetColor(RGB(255, 255, 255));
        DrawText(c, caption, lit, flags);
        c->Font()->SetColor(RGB(128, 128, 128));
    }
    DrawText(c, caption, r, flags);

    if (FFocused) {
        TRect m = r;
        // DT_CALCRECT only measures the caption into m; the focus rectangle starts 2 pixels left
        // of the caption, and its right edge is capped at r.Right + 1.
        DrawText(c, caption, m, flags | DT_CALCRECT);
        const Integer right = std::min(r.Left + m.Width() + 1, r.Right + 1);
        DrawFocusRect(c, TRect(r.Left - 2, r.Top, right, r.Top + m.Height() + 1));
    }
}

bool TExCheckBox::Inside(Integer X, Integer Y) const
{
    // The bounds are inclusive, so a release at X == Width still counts as inside.
    return X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
}

void TExCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    FMouseDown = true;
    if (CanFocus())
        SetFocus();
    SetMouseCapture(true);
    FDown = true;
    Invalidate();
}

void TExCheckBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // The pressed look follows the pointer only for a press that began on this box.
    if (!FMouseDown)
        return;
    const bool down = Inside(X, Y);
    if (down != FDown) {
        FDown = down;
        Invalidate();
    }
}

void TExCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    SetMouseCapture(false);
    FDown = false;
    // Toggling needs a release inside, focus and a press that started here, so a box that cannot
    // take focus never toggles by mouse.
    if (Inside(X, Y) && FFocused && FMouseDown) {
        Toggle();
        Click();
    }
    FMouseDown = false;
    Invalidate();
}

void TExCheckBox::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Enter reaches this handler because Dispatch claims it through CM_WANTSPECIALKEY; a Tab is
    // then posted and Key is cleared.
    if (Key == VK_RETURN && FReturnIsTab) {
        PostMessage(this, CN_KEYDOWN, VK_TAB);
        Key = 0;
    } else if (Key == VK_SPACE) {
        FDown = true;
        Invalidate();
    }
}

void TExCheckBox::KeyUp(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyUp(Key, Shift);
    if (Key != VK_SPACE)
        return;
    // The toggle happens on any Space release, even one whose key-down went elsewhere.
    FDown = false;
    Toggle();
    Click();
    Invalidate();
}

void TExCheckBox::DoEnter()
{
    TCustomControl::DoEnter();
    FFocused = true;
    Invalidate();
}

void TExCheckBox::DoExit()
{
    TCustomControl::DoExit();
    FFocused = false;
    Invalidate();
}

void TExCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
        // Enter stays with the box when it moves the focus on itself.
        if (Message.WParam == VK_RETURN && FReturnIsTab) {
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        // An accelerator toggles the box without calling Click, then takes the focus when the box
        // is a tab stop.
        if (IsAccel(QChar(char16_t(Message.WParam)), Caption()) && Enabled() && Showing()) {
            Toggle();
            if (TabStop() && CanFocus())
                SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        // LParam carries the control the message concerns, so only messages about this box change
        // FHot.
        if (Message.LParam == LPARAM(static_cast<TControl*>(this))) {
            FHot = true;
            Invalidate();
        }
        break;
    case CM_MOUSELEAVE:
        if (Message.LParam == LPARAM(static_cast<TControl*>(this))) {
            FHot = false;
            Invalidate();
        }
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}
