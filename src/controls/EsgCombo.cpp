/*
 * Gives a combo box its own painting and a caption label placed beside it. Free helpers work out
 * where a label goes, which frame and drop-button look applies, and draw them. TAttachedLabel
 * creates its TLabel on the first caption and keeps the label's parent, font, enabled and visible
 * state in step with the control it serves. TEsgCustomCombo lets the platform paint first in
 * WM_PAINT and then draws its button strip and frame over that while FPainting is set; outside a
 * paint it only invalidates. Mouse, focus and enabled messages update FMouseInControl, FHasFocus
 * and FButtonHover, which the next paint reads.
 */
#include "controls/EsgCombo.h"
#include "platform/HandleOnShow.h"

#include "controls/ExXPVS.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ControlCanvas.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"

// ------------------------------------------------------------ shared helpers

TPoint LabelPlace(TLabelPosition Position, const TRect& ControlBounds, Integer TextWidth, Integer LabelWidth,
                  Integer LabelHeight, Integer Margin)
{
    const Integer L = ControlBounds.Left, T = ControlBounds.Top;
    const Integer W = ControlBounds.Width(), H = ControlBounds.Height();
    // Each position returns the label's top-left corner. Example: bounds Left 100, Top 50, Width
    // 80, Height 21, label 40x13, text width 36, margin 4. lpLeftCenter gives (100-36-4,
    // 50+(21-13)/2) = (60, 54), and lpTopLeft gives (100, 50-13-4) = (100, 33).
    const Integer midTop = T + (H - LabelHeight) / 2;
    const Integer midLeft = L + (W - LabelWidth) / 2;
    switch (Position) {
    // The plain Left positions subtract the measured text width, not the label's Width, so the
    // text ends Margin pixels before the control whatever size the label has.
    case lpLeftTop: return {L - TextWidth - Margin, T};
    case lpLeftCenter: return {L - TextWidth - Margin, midTop};
    case lpLeftBottom: return {L - TextWidth - Margin, T + H - LabelHeight};
    case lpTopLeft: return {L, T - LabelHeight - Margin};
    case lpBottomLeft: return {L, T + H + Margin};
    // The LeftXLeft positions subtract only the margin, so the label's left edge sits at L -
    // Margin.
    case lpLeftTopLeft: return {L - Margin, T};
    case lpLeftCenterLeft: return {L - Margin, midTop};
    case lpLeftBottomLeft: return {L - Margin, T + H - LabelHeight};
    case lpTopCenter: return {midLeft, T - LabelHeight - Margin};
    case lpBottomCenter: return {midLeft, T + H + Margin};
    case lpRightTop: return {L + W + Margin, T};
    case lpRightCenter: return {L + W + Margin, midTop};
    case lpRighBottom: return {L + W + Margin, T + H - LabelHeight};
    case lpTopRight: return {L + W - LabelWidth, T - LabelHeight - Margin};
    case lpBottomRight: return {L + W - LabelWidth, T + H + Margin};
    }
    // Reached only for a value outside the listed positions, which puts the label on the control's
    // corner.
    return {L, T};
}

Integer LabelTextWidth(const TLabel* Label)
{
    // A 1x1 bitmap supplies a canvas with the label's font. DT_CALCRECT only measures: it writes
    // the text's extent back into r and draws nothing, and the result is the width of that
    // rectangle.
    TBitmap bmp(1, 1);
    bmp.Canvas()->Font()->Assign(Label->Font());
    TRect r(0, 0, 1000, 255);
    DrawText(bmp.Canvas(), Label->Caption(), r, DT_CALCRECT | DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    return r.Width();
}

TColor ParentBrushColor(const TControl* Control)
{
    // A control without a parent falls back on its own colour, so callers always get a colour.
    return Control->Parent() != nullptr ? Control->Parent()->Color() : Control->Color();
}

bool IsActiveLook(const TWinControl* Control, bool MouseInControl)
{
    // At design time the active look follows Enabled alone, so the designer shows it without any
    // mouse or focus.
    if (Control->HasState(csDesigning))
        return Control->Enabled();
    // Screen is checked for null before its active control is asked for.
    return MouseInControl || (Screen != nullptr && Screen->ActiveControl() == Control) || Control->Focused();
}

void PlaceLabel(TLabel* Label, const TControl* Control, TLabelPosition Position, Integer Margin)
{
    // The place comes from the control's current bounds, so this must run again after the control
    // or the label moves or resizes. The label keeps its own width and height.
    const TPoint p = LabelPlace(Position, Control->BoundsRect(), LabelTextWidth(Label), Label->Width(), Label->Height(), Margin);
    Label->SetBounds(p.X, p.Y, Label->Width(), Label->Height());
}

// ------------------------------------------------------------ TAttachedLabel

TAttachedLabel::TAttachedLabel(TControl* Control) : FControl(Control), FFont(std::make_unique<TFont>())
{
    // Any change to the label font places the label again, because the text width it is placed by
    // changes with the font.
    FFont->OnChange = [this](TObject*) { Update(); };
}

TAttachedLabel::~TAttachedLabel()
{
    // The handler is cleared first, so nothing from the font reaches Update while the object is
    // being torn down.
    FFont->OnChange = nullptr;
    Free();
}

void TAttachedLabel::Free()
{
    // FLabel is already null when delete runs, so a Forget or Update reached during the deletion
    // finds no label.
    TLabel* label = FLabel;
    FLabel = nullptr;
    delete label;
}

QString TAttachedLabel::Caption() const
{
    // Empty until a caption has been set, because the label does not exist before then.
    return FLabel != nullptr ? FLabel->Caption() : QString();
}

void TAttachedLabel::SetCaption(const QString& v)
{
    // The label is created on the first caption only. It is parented beside the control rather
    // than inside it, and it starts with the control's focus target, font, visibility and, unless
    // always enabled, its enabled state. OnCreated sees the label before its caption is set.
    if (FLabel == nullptr) {
        FLabel = new TLabel(FControl);
        FLabel->SetParent(FControl->Parent());
        if (auto* wc = dynamic_cast<TWinControl*>(FControl))
            FLabel->SetFocusControl(wc);
        FLabel->SetFont(FFont.get());
        FLabel->SetParentFont(FControl->ParentFont());
        FLabel->SetVisible(FControl->Visible());
        if (!FAlwaysEnabled)
            FLabel->SetEnabled(FControl->Enabled());
        if (OnCreated)
            OnCreated(FLabel);
    }
    FLabel->SetCaption(v);
    Update();
}

void TAttachedLabel::SetPosition(TLabelPosition v)
{
    FPosition = v;
    Update();
}

void TAttachedLabel::SetMargin(Integer v)
{
    FMargin = v;
    Update();
}

void TAttachedLabel::SetTransparent(bool v)
{
    FTransparent = v;
    Update();
}

void TAttachedLabel::SetAlwaysEnabled(bool v)
{
    FAlwaysEnabled = v;
    if (FLabel != nullptr) {
        // An always-enabled label is enabled; any other label copies the control. Nothing happens
        // before the label exists.
        FLabel->SetEnabled(v || FControl->Enabled());
        Update();
    }
}

void TAttachedLabel::SetFont(const TFont* v)
{
    // With ParentFont set, the label takes the control's font through FollowParentFont instead,
    // and the font passed here is not copied.
    if (!FControl->ParentFont() && v != nullptr)
        FFont->Assign(v);
    Update();
}

void TAttachedLabel::Update()
{
    // Skipped while the control is being destroyed, and before any caption has created the label.
    if (FLabel == nullptr || FControl->HasState(csDestroying))
        return;
    FLabel->SetTransparent(FTransparent);
    // A label that follows the parent font keeps that font here rather than FFont.
    if (!FControl->ParentFont())
        FLabel->SetFont(FFont.get());
    PlaceLabel(FLabel, FControl, FPosition, FMargin);
}

void TAttachedLabel::FollowEnabled()
{
    if (FLabel == nullptr)
        return;
    // With FAlwaysEnabled set the label stays enabled, but it is still placed again.
    if (!FAlwaysEnabled)
        FLabel->SetEnabled(FControl->Enabled());
    Update();
}

void TAttachedLabel::FollowVisible()
{
    if (FLabel != nullptr)
        FLabel->SetVisible(FControl->Visible());
}

void TAttachedLabel::FollowParent()
{
    if (FLabel == nullptr)
        return;
    // The label moves to the control's new parent so it stays beside the control.
    FLabel->SetParent(FControl->Parent());
    Update();
}

void TAttachedLabel::FollowParentFont()
{
    if (FLabel == nullptr)
        return;
    // The label copies the control's font only when the control uses its parent's font.
    if (FControl->ParentFont())
        FLabel->SetFont(FControl->Font());
    Update();
}

void TAttachedLabel::Focused(bool focused)
{
    // Focus bolds the caption only when FFocusLabel is set; the font's other style bits are kept.
    if (FLabel == nullptr || !FFocusLabel)
        return;
    const TFontStyles style = FLabel->Font()->Style();
    FLabel->Font()->SetStyle(focused ? style | fsBold : style - fsBold);
}

void TAttachedLabel::Forget(const TComponent* c)
{
    // Called from the control's Notification so that FLabel does not outlive a label freed
    // elsewhere.
    if (c == FLabel)
        FLabel = nullptr;
}

namespace {

void Frame(TCanvas* Canvas, const TRect& R, TColor Color)
{
    // FrameRect draws its one-pixel ring with the brush, not the pen, which is why the brush is
    // set up.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FrameRect(R);
}

} // namespace

void DrawComboFrame(TCanvas* Canvas, TRect R, const TComboFrameLook& Look)
{
    const Integer height = R.Height();
    // The cases are tried in order and the first match draws. A disabled themed control without
    // DisabledBorder gets the disabled colour. A BorderColor wins unless the control is focused
    // and has its own focus colour. A focus colour on its own draws only while focused and draws
    // nothing otherwise.
    if (!Look.Enabled && Look.Themed && !Look.DisabledBorder) {
        Frame(Canvas, R, DisabledFrameColor);
        return;
    }
    if (Look.BorderColor != clNone && !(Look.Focused && Look.FocusBorderColor != clNone)) {
        Frame(Canvas, R, Look.BorderColor);
        return;
    }
    if (Look.FocusBorderColor != clNone) {
        if (Look.Focused)
            Frame(Canvas, R, Look.FocusBorderColor);
        return;
    }
    // The flat frame: an outer ring in the surroundings' colour, then the
    // control's own colour inside it.
    const TColor a = Look.UsesFocusBorder ? clBtnFace : Look.ParentColor;
    // With a focus border, the sunken edge goes outermost and BF_ADJUST shrinks R to inside it.
    // Without one, two rings in the surroundings' colour stop short of the button: its width is
    // taken off the right edge for each ring and put back after.
    if (Look.UsesFocusBorder) {
        DrawEdge(Canvas, R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        Frame(Canvas, R, a);
        InflateRect(R, -1, -1);
        Frame(Canvas, R, Look.Color);
    } else {
        Frame(Canvas, R, a);
        InflateRect(R, -1, -1);
        R.Right -= Look.ButtonWidth;
        Frame(Canvas, R, a);
        R.Right += Look.ButtonWidth;
        InflateRect(R, -1, -1);
        R.Right -= Look.ButtonWidth;
        Frame(Canvas, R, Look.Color);
        R.Right += Look.ButtonWidth;
    }
    // The flat underline runs along the bottom pixel row, from two pixels left of R to just before
    // the button.
    if (Look.Flat && Look.FlatLineColor != clNone) {
        Canvas->Pen()->SetColor(Look.FlatLineColor);
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->MoveTo(R.Left - 2, height - 1);
        Canvas->LineTo(R.Right - Look.ButtonWidth - 1, height - 1);
    }
}

Integer DropButtonThemeState(bool Enabled, bool MouseButtonDown, bool DroppedDown, bool ButtonHover)
{
    // Example: enabled, button up, hovering, list closed gives CBXS_HOT. A held button with the
    // list open gives CBXS_PRESSED. A held button with the list closed falls through to
    // CBXS_NORMAL.
    if (!Enabled)
        return CBXS_DISABLED;
    if (MouseButtonDown && DroppedDown)
        return CBXS_PRESSED;
    if (!MouseButtonDown && ButtonHover && !DroppedDown)
        return CBXS_HOT;
    return CBXS_NORMAL;
}

void DrawDropDownButton(TCanvas* Canvas, TRect r, const TButtonColors& Colors, bool Hover, bool Enabled, bool DroppedDown,
                        HWND Window, bool Picker)
{
    // The mouse state is read here, not passed in, so it reflects the moment of painting.
    const bool held = IsMouseButtonDown();
    // There are three looks, tried in order: own colours when ButtonColor is set, the theme's
    // combobox part when themes are active, and the classic frame control otherwise.
    if (Colors.ButtonColor() != clNone) {
        TColor face = Colors.ButtonColor();
        // The hot or down face shows only while hovering, and a held mouse button picks the down
        // face.
        if (Hover)
            face = held ? Colors.ButtonColorDown() : Colors.ButtonColorHot();
        TRect fill = r;
        // A picker's button keeps its rectangle and leaves 2 pixels at the left unfilled. A
        // combo's button moves 1 left and loses a pixel at top and bottom.
        if (Picker) {
            fill.Left += 2;
        } else {
            OffsetRect(r, -1, 0);
            InflateRect(r, 0, -1);
            fill = r;
        }
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(face);
        Canvas->Pen()->SetColor(face);
        Canvas->FillRect(fill);
        Canvas->Pen()->SetColor(Colors.ButtonBorderColor());
        Canvas->MoveTo(r.Left, r.Top);
        Canvas->LineTo(r.Left, r.Bottom);
        const TColor arrow = held ? Colors.ButtonTextColorDown() : Colors.ButtonTextColor();
        const Integer x = r.Left + (Picker ? 1 : 0);
        Canvas->Pen()->SetColor(arrow);
        Canvas->Brush()->SetColor(arrow);
        // The arrow is a small filled triangle, 6 pixels wide and 3 deep, starting 7 pixels below
        // the button's top.
        Canvas->Polygon({TPoint{x + 4, r.Top + 7}, TPoint{x + 10, r.Top + 7}, TPoint{x + 7, r.Top + 10}});
    } else if (ThemeActive(ExXPVS())) {
        TThemeServices& t = ExXPVS();
        // The theme handle is opened and closed on every paint. When opening fails, nothing is
        // drawn.
        if (HTHEME theme = t.OpenThemeData(Window, QStringLiteral("combobox"))) {
            t.DrawThemeBackground(theme, Canvas, CP_DROPDOWNBUTTON, DropButtonThemeState(Enabled, held, DroppedDown, Hover), &r, nullptr);
            t.CloseThemeData(theme);
        }
    } else {
        if (!Picker) {
            r.Left -= 4;
            InflateRect(r, 0, -1);
        }
        DrawFrameControl(Canvas, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (Enabled ? DFCS_FLAT : DFCS_INACTIVE));
    }
}

bool IsMouseButtonDown()
{
    // GetKeyState sets the high bit for a held key, which makes the result negative.
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
}

// ------------------------------------------------------------ TEsgCustomCombo

TEsgCustomCombo::TEsgCustomCombo(TComponent* AOwner)
    : TCustomComboBox(AOwner),
      TLabelledControl(this),
      FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 2),
      FIsThemed(ExXPVS().Loaded()),
      FNormalColor(Color()),
      FCanvas(std::make_unique<TControlCanvas>(this))
{
    // A grid's cell editor stays hidden until a cell is edited.
    Set_Handle_On_Show(this, true);
}

TEsgCustomCombo::~TEsgCustomCombo()
{
    // The label is freed with the combo so it does not stay behind on the parent.
    FLabel.Free();
}

void TEsgCustomCombo::SetButtonWidth(Integer v)
{
    // Widths outside 14 to 32 are ignored and the old width is kept, without a repaint.
    if (v < 14 || v > 32)
        return;
    FButtonWidth = v;
    Invalidate();
}

void TEsgCustomCombo::SetFlat(bool v)
{
    if (v == FFlat)
        return;
    FFlat = v;
    // Flat and 3D are kept opposite.
    FCtl3D = !v;
    // A flat control with FFlatParentColor takes the parent's colour. Every other change goes back
    // to the colour recorded while loading.
    if (v && FFlatParentColor) {
        if (Parent() != nullptr)
            TControl::SetColor(ParentBrushColor(this));
    } else {
        TControl::SetColor(FLoadedColor);
    }
    Invalidate();
}

void TEsgCustomCombo::SetEtched(bool v)
{
    if (v == FEtched)
        return;
    FEtched = v;
    Invalidate();
}

void TEsgCustomCombo::SetBorderColor(TColor v)
{
    if (v == FBorderColor)
        return;
    FBorderColor = v;
    // Without a window handle only the field changes; the next paint uses it.
    if (HandleAllocated())
        Invalidate();
}

void TEsgCustomCombo::SetDropWidth(Integer v)
{
    FDropWidth = v;
    // A value of zero or less is stored but leaves the list's drop width as it is.
    if (v > 0)
        Perform(CB_SETDROPPEDWIDTH, WPARAM(v));
}

void TEsgCustomCombo::SetColor(TColor v)
{
    // The streamed colour is kept so that Loaded and SetFlat can go back to it after the control
    // has taken other colours.
    if (HasState(csLoading))
        FLoadedColor = v;
    TControl::SetColor(v);
}

void TEsgCustomCombo::SetEnabled(bool value)
{
    // Enabled is read before the change, so the label follows only a real change, and not during
    // loading or in the designer; Loaded syncs the label once afterwards.
    const bool changed = value != Enabled();
    TCustomComboBox::SetEnabled(value);
    if (changed && !HasState(csLoading) && !HasState(csDesigning))
        FLabel.FollowEnabled();
}

void TEsgCustomCombo::SetVisible(bool value)
{
    TCustomComboBox::SetVisible(value);
    FLabel.FollowVisible();
}

void TEsgCustomCombo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The label is placed again after every move or resize of the combo.
    FLabel.Update();
}

void TEsgCustomCombo::SelectItem(const QString& Text)
{
    // Text not in the list leaves the selection as it is.
    const Integer i = Items()->IndexOf(Text);
    if (i >= 0)
        SetItemIndex(i);
}

void TEsgCustomCombo::Init()
{
    // FNormalColor is the colour that focus loss returns to, so it must be taken after the loaded
    // colour is in place, as Loaded does.
    FNormalColor = Color();
}

void TEsgCustomCombo::Loaded()
{
    TCustomComboBox::Loaded();
    // The drop width is sent again here, once loading has finished.
    if (FDropWidth > 0)
        Perform(CB_SETDROPPEDWIDTH, WPARAM(FDropWidth));
    FOldColor = FLoadedColor;
    // Every case takes the loaded colour except a non-flat control with FFlatParentColor, which
    // keeps its colour as it is.
    if (!(FFlatParentColor && !FFlat))
        TControl::SetColor(FLoadedColor);
    FLabel.FollowEnabled();
    FLabel.FollowParentFont();
    Init();
}


bool TEsgCustomCombo::NeedsOwnPaint() const
{
    // With FIsVista set and no button colour, the platform's painting is left alone.
    if (FIsVista && FButtonColor == clNone)
        return false;
    // Own painting is wanted for a flat look, a custom button or border colour, a focus border
    // colour while focused, or a disabled themed control without DisabledBorder.
    return FFlat || FButtonColor != clNone || FBorderColor != clNone || (FFocusBorderColor != clNone && FHasFocus) ||
           (!Enabled() && ThemeActive(ExXPVS()) && !FDisabledBorder);
}

bool TEsgCustomCombo::NeedsFrame() const
{
    // The same cases without the button colour: these need a frame but no own button.
    return FFlat || (!Enabled() && ThemeActive(ExXPVS()) && !FDisabledBorder) || (FHasFocus && FFocusBorderColor != clNone) ||
           FBorderColor != clNone;
}

void TEsgCustomCombo::PaintMessage(TMessage& Message)
{
    // The platform paints its combo box first; the own button and frame go
    // over it where the look asks for them.
    TCustomComboBox::Dispatch(Message);
    const bool own = NeedsOwnPaint();
    if (!own && !NeedsFrame())
        return;
    FPainting = true;
    if (own && Style() != csSimple) {
        // The button's strip is the control's colour and the own button,
        // nothing of the platform's arrow.
        TCanvas* c = FCanvas.get();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        // The strip runs from four pixels before the button to two pixels past the client width.
        // It covers the platform's arrow and its edges before the own button is drawn.
        c->FillRect(TRect(ClientWidth() - FButtonWidth - 4, 0, ClientWidth() + 2, ClientHeight()));
        DrawDropButton(c);
    }
    // PaintBorders draws at this point because FPainting is set.
    PaintBorders();
    FPainting = false;
}

void TEsgCustomCombo::PaintBorders()
{
    // There is nothing to draw for an enabled, non-flat control without border colours, nor under
    // FIsVista without a border colour.
    if ((Enabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) || (FIsVista && FBorderColor == clNone))
        return;
    if (!FPainting) {
        // Frames are drawn as part of the control's paint.
        Invalidate();
        return;
    }
    TComboFrameLook look;
    look.Enabled = Enabled();
    look.Themed = FIsThemed;
    look.DisabledBorder = FDisabledBorder;
    look.Focused = FHasFocus;
    // The focus-border look holds only while the mouse is over the control or it has focus, or, in
    // the designer, while it is enabled.
    look.UsesFocusBorder = FFocusBorder && IsActiveLook(this, FMouseInControl);
    look.Flat = FFlat;
    look.BorderColor = FBorderColor;
    look.FocusBorderColor = FFocusBorderColor;
    look.FlatLineColor = FFlatLineColor;
    look.ParentColor = ParentBrushColor(this);
    look.Color = Color();
    look.ButtonWidth = FButtonWidth;
    DrawComboFrame(FCanvas.get(), TRect(0, 0, Width(), Height()), look);
    // Skipped under an active XP theme, whose button keeps its own edge.
    if (Style() != csSimple && !(FIsWinXP && ThemeActive(ExXPVS())))
        DrawFlatButtonBorder(FCanvas.get());
}

void TEsgCustomCombo::DrawDropButton(TCanvas* Canvas)
{
    TRect r(0, 0, Width(), Height());
    // The button takes the last FButtonWidth pixels of the client area, moved 2 to the right, then
    // shrunk by 1 on each side.
    r.Left += ClientWidth() - FButtonWidth + 2;
    InflateRect(r, -1, -1);
    DrawDropDownButton(Canvas, r, *this, FButtonHover, Enabled(), DroppedDown(), Handle(), false);
}

void TEsgCustomCombo::DrawFlatButtonBorder(TCanvas* Canvas)
{
    // While the control is active, the button keeps the ring it was drawn with.
    if (IsActiveLook(this, FMouseInControl))
        return;
    // The ring around the arrow takes the button face while the control is
    // not active; the arrow itself stays as drawn.
    TRect r(0, 0, Width(), Height());
    r.Left += ClientWidth() - FButtonWidth - 2;
    InflateRect(r, -2, -2);
    InflateRect(r, 0, -1);
    r.Right -= 1;
    // SaveDC and RestoreDC undo the excluded clip, so later drawing on the shared canvas is not
    // clipped.
    const Integer saved = Canvas->SaveDC();
    Canvas->ExcludeClipRect(TRect(ClientWidth() - FButtonWidth + 4, 4, ClientWidth() - 4, ClientHeight() - 4));
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(r);
    Canvas->RestoreDC(saved);
}

void TEsgCustomCombo::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomComboBox::MouseMove(Shift, X, Y);
    // Example: Width 120 and FButtonWidth 19 give hover for X from 102 to 119.
    const bool hover = X > Width() - FButtonWidth && X < Width();
    // Only a change repaints, so moving within the button or within the edit part costs nothing.
    if (hover != FButtonHover) {
        FButtonHover = hover;
        Invalidate();
    }
}

void TEsgCustomCombo::ApplyFocusLook(bool focused)
{
    // The focus colour applies only when one is set. Losing focus restores FNormalColor only when
    // both colours are set.
    if (focused) {
        if (FFocusColor != clNone)
            TControl::SetColor(FFocusColor);
    } else if (FFocusColor != clNone && FNormalColor != clNone) {
        TControl::SetColor(FNormalColor);
    }
    FLabel.Focused(focused);
}

void TEsgCustomCombo::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        PaintMessage(Message);
        return;
    case CM_MOUSEENTER:
        // LParam names the control the mouse entered, so messages about child controls are
        // ignored.
        if (Message.LParam == LPARAM(this)) {
            if (Enabled() && !FMouseInControl) {
                FMouseInControl = true;
                PaintBorders();
                // Auto focus takes focus on hover only while the form is active, so hovering over
                // an inactive window does not take its focus.
                if (FAutoFocus && !HasState(csDesigning)) {
                    TCustomForm* form = GetParentForm();
                    if ((form == nullptr || form->Active()) && CanFocus())
                        SetFocus();
                }
                if (FIsWinXP)
                    Invalidate();
            }
        }
        break;
    case CM_MOUSELEAVE:
        if (Message.LParam == LPARAM(this)) {
            if (Enabled() && FMouseInControl) {
                FMouseInControl = false;
                PaintBorders();
            }
            // Hover is cleared even while disabled, so a control enabled later does not show a
            // stale hot button.
            FButtonHover = false;
            if (FIsWinXP)
                Invalidate();
        }
        break;
    case CM_ENTER:
        if (!HasState(csDesigning)) {
            // FHasFocus is set before PaintBorders so the paint it asks for draws the focus frame.
            FHasFocus = true;
            PaintBorders();
            ApplyFocusLook(true);
        }
        break;
    case CM_EXIT:
        if (!HasState(csDesigning)) {
            FHasFocus = false;
            PaintBorders();
            ApplyFocusLook(false);
        }
        break;
    case WM_SETFOCUS:
        // The platform handles the focus first; the repaint and colour change follow it.
        TCustomComboBox::Dispatch(Message);
        if (FFocusBorderColor != clNone)
            Invalidate();
        ApplyFocusLook(true);
        return;
    case WM_KILLFOCUS:
        TCustomComboBox::Dispatch(Message);
        ApplyFocusLook(false);
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        // A disabled flat control takes the parent's colour, after storing its own colour and its
        // ParentColor so that enabling restores both.
        if (FFlat && !HasState(csLoading)) {
            if (!Enabled()) {
                FOldColor = Color();
                FOldParentColor = ParentColor();
                SetParentColor(true);
            } else {
                SetParentColor(FOldParentColor);
                TControl::SetColor(FOldColor);
            }
        }
        break;
    case CM_FONTCHANGED:
        // During design or loading, a label with ParentFont takes the control's new font at once.
        if ((HasState(csDesigning) || HasState(csLoading)) && Label() != nullptr && Label()->ParentFont())
            Label()->SetFont(Font());
        break;
    case CM_PARENTFONTCHANGED:
        TCustomComboBox::Dispatch(Message);
        FLabel.FollowParentFont();
        return;
    case CN_COMMAND: {
        const Word code = HIWORD(Message.WParam);
        // Dropping down or closing up changes the button's state, so the whole control repaints.
        // OnDropUp fires after the platform has handled the close.
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
            Invalidate();
            TCustomComboBox::Dispatch(Message);
            if (code == CBN_CLOSEUP && OnDropUp)
                OnDropUp(this);
            return;
        }
        break;
    }
    default:
        break;
    }
    TCustomComboBox::Dispatch(Message);
}

void TEsgCustomCombo::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    // Forgetting the label here keeps FLabel from pointing at a label that has been destroyed.
    if (Operation == opRemove)
        FLabel.Forget(AComponent);
}
