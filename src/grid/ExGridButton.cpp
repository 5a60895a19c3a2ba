// TExGridButton: the search bar's speed button (flat or gradient faces,
// glyphs per state, a drop-down part and exclusive groups).
#include "ExGridButton.h"

#include "ExStyleIF.h"
#include "controls/ExXPVS.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/Menus.h"

#include <cmath>

namespace {

// The drop-down part's width at the right edge. MouseDown hit-tests it, PaintFace draws its
// divider, Paint reserves it for the arrow, and FitWidth adds it.
constexpr Integer DropDownWidth = 12;
// The number of colour bands in every gradient face.
constexpr Integer FaceSteps = 16;
// The colour BuildShade gives every non-transparent pixel of the glyph's shadow.
const TColor ShadeColor = RGB(128, 128, 128);

// Rounds half to even, as the colour steps of the faces do.
Integer RoundEven(double Value)
{
    return Integer(std::nearbyint(Value));
}

bool IsPressed(TButtonState State)
{
    // bsExclusive is a grouped button held down, so it counts as pressed just like bsDown.
    return State == bsDown || State == bsExclusive;
}

void SetPenColor(TCanvas* Canvas, TColor Color)
{
    // clNone clears the pen, so shapes are drawn without an outline.
    if (Color == clNone) {
        Canvas->Pen()->SetStyle(psClear);
    } else {
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(Color);
    }
}

// An unfilled rectangle in Color (nothing for clNone).
void FrameIn(TCanvas* Canvas, const TRect& R, TColor Color)
{
    if (Color == clNone)
        return;
    Canvas->Brush()->SetStyle(bsClear);
    SetPenColor(Canvas, Color);
    Canvas->Rectangle(R);
}

void FillIn(TCanvas* Canvas, const TRect& R, TColor Color)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(R);
}

// Each pixel grey: half the mean of its channels plus 96.
void BuildDisabledGlyph(const TBitmap* Glyph, TBitmap* Disabled)
{
    // Scan lines are read as 4 bytes per pixel, and only the first three channels are changed.
    // Worked example: channels (200, 100, 0) have a mean of 100, giving 50 + 96 = 146. Results
    // range from 96 to 223.
    Disabled->Assign(Glyph);
    for (Integer y = 0; y < Disabled->Height(); ++y) {
        Byte* p = Disabled->ScanLine(y);
        for (Integer x = 0; x < Disabled->Width(); ++x, p += 4) {
            const Integer mean = RoundEven((p[0] + p[1] + p[2]) / 3.0);
            const Byte g = Byte(mean / 2 + 96);
            p[0] = p[1] = p[2] = g;
        }
    }
    Disabled->SetTransparent(true);
}

// Copies a glyph (null: no glyph), drawn without its bottom-left colour.
void AssignGlyph(TBitmap* Glyph, const TBitmap* Value)
{
    // A null value leaves a 0×0 bitmap, which every Empty() check treats as having no glyph.
    if (Value != nullptr)
        Glyph->Assign(Value);
    else
        Glyph->SetSize(0, 0);
    Glyph->SetTransparent(true);
}

} // namespace

void DrawGridButtonGradient(TCanvas* Canvas, TColor A, TColor B, Integer Steps, const TRect& R, TColor Frame)
{
    // Steps is kept at 1 or more to avoid dividing by zero. Colours are converted to RGB so that
    // system colours yield real channels.
    Steps = std::max<Integer>(Steps, 1);
    A = ColorToRGB(A);
    B = ColorToRGB(B);
    const Integer h = R.Height();
    // Each band is drawn one pixel taller than its rounded height and clipped at the bottom, so
    // rounding leaves no gaps. Worked example: h = 22 and 16 steps give band = 1; band 3 starts at
    // round(4.125) = 4 and ends at 6.
    const Integer band = RoundEven(double(h) / Steps);
    // Bytes are promoted to int, so b − a may be negative. k stops at Steps − 1, so with a = 0, b
    // = 160 and 16 steps the last band gets 150.
    auto channel = [&](Byte a, Byte b, Integer k) { return Byte(a + RoundEven(double(b - a) * k / Steps)); };
    for (Integer k = 0; k < Steps; ++k) {
        const TColor c = RGB(channel(GetRValue(A), GetRValue(B), k), channel(GetGValue(A), GetGValue(B), k),
                             channel(GetBValue(A), GetBValue(B), k));
        const Integer top = R.Top + RoundEven(double(k) * h / Steps);
        const Integer bottom = std::min(top + band + 1, R.Bottom);
        if (bottom > top)
            FillIn(Canvas, TRect(R.Left, top, R.Right, bottom), c);
    }
    // The frame is drawn last, over the bands.
    FrameIn(Canvas, R, Frame);
}

// ================================================================ TExGridButton

TExGridButton::TExGridButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()), FGlyphHot(std::make_unique<TBitmap>()),
      FGlyphDown(std::make_unique<TBitmap>()), FGlyphDisabled(std::make_unique<TBitmap>()),
      FGlyphShade(std::make_unique<TBitmap>())
{
    // The button clicks itself on release.
    FControlStyle = csCaptureMouse | csDoubleClicks;
    SetBounds(0, 0, 23, 22);
    SetParentColor(false);
    SetColor(clBtnFace);
    // Whether comctl 6 is present is checked once here; PaintFace reads the cached flag.
    FIsComCtl6 = HasComCtl6();
}

TExGridButton::~TExGridButton() = default;

void TExGridButton::Click()
{
    TGraphicControl::Click();
}

void TExGridButton::SetColorField(TColor& Field, TColor Value)
{
    // There is no equality check: setting the same value still repaints.
    Field = Value;
    Invalidate();
}

void TExGridButton::SetFlag(bool& Field, bool Value)
{
    Field = Value;
    Invalidate();
}

void TExGridButton::SetColorTo(TColor Value) { SetColorField(FColorTo, Value); }
void TExGridButton::SetColorHot(TColor Value) { SetColorField(FColorHot, Value); }
void TExGridButton::SetColorHotTo(TColor Value) { SetColorField(FColorHotTo, Value); }
void TExGridButton::SetColorDown(TColor Value) { SetColorField(FColorDown, Value); }
void TExGridButton::SetColorDownTo(TColor Value) { SetColorField(FColorDownTo, Value); }
void TExGridButton::SetColorChecked(TColor Value) { SetColorField(FColorChecked, Value); }
void TExGridButton::SetColorCheckedTo(TColor Value) { SetColorField(FColorCheckedTo, Value); }
void TExGridButton::SetBorderColor(TColor Value) { SetColorField(FBorderColor, Value); }
void TExGridButton::SetBorderDownColor(TColor Value) { SetColorField(FBorderDownColor, Value); }
void TExGridButton::SetBorderHotColor(TColor Value) { SetColorField(FBorderHotColor, Value); }
void TExGridButton::SetFlat(bool Value) { SetFlag(FFlat, Value); }
void TExGridButton::SetRounded(bool Value) { SetFlag(FRounded, Value); }
void TExGridButton::SetShowCaption(bool Value) { SetFlag(FShowCaption, Value); }
void TExGridButton::SetDropDownButton(bool Value) { SetFlag(FDropDownButton, Value); }
void TExGridButton::SetAutoXPStyle(bool Value) { SetFlag(FAutoXPStyle, Value); }

void TExGridButton::SetStyle(TExGridButtonStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TExGridButton::SetLayout(TButtonLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TExGridButton::SetMargin(Integer Value)
{
    FMargin = Value;
    Invalidate();
}

void TExGridButton::SetSpacing(Integer Value)
{
    FSpacing = Value;
    Invalidate();
}

void TExGridButton::SetGlyph(const TBitmap* Value)
{
    AssignGlyph(FGlyph.get(), Value);
    // A disabled glyph is derived only when none exists yet. Once one is set or derived, later
    // SetGlyph calls keep it. The shade is not rebuilt here; SetShaded and Loaded build it.
    if (FGlyphDisabled->Empty() && !FGlyph->Empty())
        BuildDisabledGlyph(FGlyph.get(), FGlyphDisabled.get());
    Invalidate();
}

void TExGridButton::SetGlyphHot(const TBitmap* Value)
{
    AssignGlyph(FGlyphHot.get(), Value);
    Invalidate();
}

void TExGridButton::SetGlyphDown(const TBitmap* Value)
{
    AssignGlyph(FGlyphDown.get(), Value);
    Invalidate();
}

void TExGridButton::SetGlyphDisabled(const TBitmap* Value)
{
    AssignGlyph(FGlyphDisabled.get(), Value);
    Invalidate();
}

void TExGridButton::SetShaded(bool Value)
{
    FShaded = Value;
    // While loading, the shade is built in Loaded instead.
    if (!HasState(csLoading))
        BuildShade();
    Invalidate();
}

void TExGridButton::BuildShade()
{
    // With no glyph, the shade is emptied, and DrawGlyphAndCaption skips drawing it.
    if (FGlyph->Empty()) {
        FGlyphShade->SetSize(0, 0);
        return;
    }
    FGlyphShade->Assign(FGlyph.get());
    // Pixels of the glyph's transparent colour keep that colour, so the shadow keeps the glyph's
    // outline. The bytes are stored blue, green, red.
    const TColor transparent = ColorToRGB(FGlyph->TransparentColor());
    for (Integer y = 0; y < FGlyphShade->Height(); ++y) {
        Byte* p = FGlyphShade->ScanLine(y);
        for (Integer x = 0; x < FGlyphShade->Width(); ++x, p += 4) {
            const TColor c = RGB(p[2], p[1], p[0]);
            const TColor to = c == transparent ? transparent : ShadeColor;
            p[0] = GetBValue(to);
            p[1] = GetGValue(to);
            p[2] = GetRValue(to);
        }
    }
    FGlyphShade->SetTransparent(true);
}

void TExGridButton::SetDropDownMenu(TPopupMenu* Value)
{
    // The free notification moves from the old menu to the new one, so Notification can clear the
    // pointer when the menu is destroyed.
    if (FDropDownMenu != nullptr)
        FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
}

void TExGridButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu)
        FDropDownMenu = nullptr;
}

void TExGridButton::SetAutoThemeAdapt(bool Value)
{
    FAutoThemeAdapt = Value;
    // While loading, theme adaption waits for Loaded.
    if (Value && !HasState(csLoading))
        ThemeAdapt();
}

void TExGridButton::ThemeAdapt()
{
    // Schemes 1 to 3 select looks 2 to 4; any other value selects look 1.
    switch (XPThemeScheme()) {
    case 1: SetLook(2); break;
    case 2: SetLook(3); break;
    case 3: SetLook(4); break;
    default: SetLook(1); break;
    }
}

void TExGridButton::SetLook(Integer Value)
{
    struct TLookColors {
        TColor Color, ColorTo, Hot, HotTo, Down, DownTo, Checked, CheckedTo, BorderDown, BorderHot;
    };
    static const TLookColors looks[] = {
        {RGB(241, 241, 237), RGB(235, 235, 223), RGB(252, 252, 250), RGB(237, 236, 229), RGB(231, 230, 224),
         RGB(225, 224, 216), RGB(255, 255, 255), clNone, RGB(122, 152, 175), RGB(206, 206, 195)},
        {clBtnFace, clNone, RGB(193, 210, 238), clNone, RGB(152, 181, 226), clNone, RGB(225, 230, 232), clNone,
         RGB(49, 106, 197), RGB(49, 106, 197)},
        {RGB(218, 234, 253), RGB(136, 174, 228), RGB(255, 244, 204), RGB(255, 208, 145), RGB(254, 145, 78),
         RGB(255, 211, 142), RGB(255, 211, 142), RGB(255, 173, 85), RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(234, 240, 207), RGB(177, 192, 140), RGB(255, 244, 204), RGB(255, 208, 145), RGB(254, 145, 78),
         RGB(255, 211, 142), RGB(255, 211, 142), RGB(255, 173, 85), RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(225, 226, 236), RGB(152, 150, 179), RGB(255, 244, 204), RGB(255, 208, 145), RGB(254, 145, 78),
         RGB(255, 211, 142), RGB(255, 211, 142), RGB(255, 173, 85), RGB(0, 0, 0), RGB(0, 0, 0)},
        {clBtnFace, clNone, clBtnFace, clNone, RGB(210, 211, 216), clNone, RGB(199, 199, 202), clNone, clNone, clNone},
        {RGB(255, 255, 202), RGB(255, 255, 166), RGB(253, 240, 168), RGB(252, 233, 124), RGB(251, 224, 77),
         RGB(252, 233, 122), RGB(242, 230, 181), RGB(237, 221, 156), RGB(128, 128, 128), RGB(128, 128, 128)},
    };
    // Out-of-range values are ignored, and FLook keeps its old value.
    if (Value < 0 || Value > 6)
        return;
    const TLookColors& l = looks[Value];
    FLook = Value;
    // The base colour goes through SetColor; the other colours are written straight into their
    // fields, and one Invalidate follows.
    SetColor(l.Color);
    FColorTo = l.ColorTo;
    FColorHot = l.Hot;
    FColorHotTo = l.HotTo;
    FColorDown = l.Down;
    FColorDownTo = l.DownTo;
    FColorChecked = l.Checked;
    FColorCheckedTo = l.CheckedTo;
    FBorderDownColor = l.BorderDown;
    FBorderHotColor = l.BorderHot;
    // Every look clears the normal border and makes the button flat, and only look 0 is rounded,
    // overwriting any earlier settings of these.
    FBorderColor = clNone;
    FRounded = Value == 0;
    FFlat = true;
    Invalidate();
}

void TExGridButton::Loaded()
{
    TGraphicControl::Loaded();
    // The shade is built once all streamed properties, the glyph included, are in place.
    BuildShade();
    if (FAutoThemeAdapt)
        ThemeAdapt();
}

// ---------------------------------------------------------------- action

TExGridButtonActionLink::TExGridButtonActionLink(TExGridButton* Client) : TControlActionLink(Client), FButton(Client) {}

bool TExGridButtonActionLink::IsCheckedLinked() const
{
    auto* a = dynamic_cast<TCustomAction*>(Action());
    // True only for a grouped button that allows all up and whose Down state matches the action's
    // Checked.
    return a != nullptr && FButton->GroupIndex() != 0 && FButton->AllowAllUp() && FButton->Down() == a->Checked();
}

bool TExGridButtonActionLink::IsGroupIndexLinked() const
{
    auto* a = dynamic_cast<TCustomAction*>(Action());
    return a != nullptr && FButton->GroupIndex() == a->GroupIndex();
}

// The action link routes Checked and GroupIndex to the button's own setters, so group broadcasting
// still happens.
void TExGridButtonActionLink::SetChecked(bool Value)
{
    FButton->SetDown(Value);
}

void TExGridButtonActionLink::SetGroupIndex(Integer Value)
{
    FButton->SetGroupIndex(Value);
}

std::unique_ptr<TControlActionLink> TExGridButton::CreateActionLink()
{
    return std::make_unique<TExGridButtonActionLink>(this);
}

void TExGridButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
        // The group index is taken from the action when defaults are checked or the button has no
        // group yet. Down always follows Checked.
        if (CheckDefaults || GroupIndex() == 0)
            SetGroupIndex(a->GroupIndex());
        SetDown(a->Checked());
    }
}

// ---------------------------------------------------------------- state

void TExGridButton::SetDown(bool Value)
{
    // A button that is neither grouped nor check style cannot stay down: SetDown(true) becomes
    // false.
    if (FGroupIndex == 0 && FStyle != tasCheck)
        Value = false;
    // Check style stores Down directly, without any group broadcast, and leaves FState for Paint
    // to set to bsDown.
    if (FStyle == tasCheck) {
        FDown = Value;
        Invalidate();
        return;
    }
    if (Value == FDown)
        return;
    // In a group without AllowAllUp, SetDown(false) cannot raise a down button; only another
    // member going down releases it, through CM_BUTTONPRESSED.
    if (!Value && FDown && !FAllowAllUp)
        return;
    FDown = Value;
    if (Value) {
        if (FState == bsUp)
            Invalidate();
        // Going down broadcasts to the group so that its other members release.
        FState = bsExclusive;
        UpdateExclusive();
    } else {
        FState = bsUp;
        Invalidate();
    }
}

void TExGridButton::SetGroupIndex(Integer Value)
{
    FGroupIndex = Value;
    UpdateExclusive();
}

void TExGridButton::SetAllowAllUp(bool Value)
{
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TExGridButton::UpdateExclusive()
{
    if (FGroupIndex == 0 || Parent() == nullptr)
        return;
    // The group index travels in WParam and the sender in LParam, and Dispatch reads them back
    // under CM_BUTTONPRESSED.
    TMessage m{CM_BUTTONPRESSED, WPARAM(FGroupIndex), LPARAM(static_cast<TControl*>(this)), 0};
    Parent()->Broadcast(m);
}

bool TExGridButton::Hot() const
{
    return FMouseInControl && Enabled() && !Designing();
}

void TExGridButton::UpdateTracking(TPoint Pos)
{
    // Hover is tracked only for flat, enabled buttons.
    if (!FFlat || !Enabled())
        return;
    bool over = false;
    // With a parent, the point is converted to parent coordinates and hit-tested, so a sibling in
    // front of the button stops it from being hot.
    if (Parent() != nullptr)
        over = Parent()->ControlAtPos(TPoint{Left() + Pos.X, Top() + Pos.Y}) == this;
    else
        over = PtInRect(ClientRect(), Pos);
    // The button sends the message to itself with its own pointer, which is what Dispatch checks
    // before changing the hover state.
    Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, LPARAM(static_cast<TControl*>(this)));
}

void TExGridButton::UpdateTracking()
{
    UpdateTracking(ScreenToClient(GetCursorPos()));
}

// ---------------------------------------------------------------- input

void TExGridButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    // A press in the rightmost DropDownWidth pixels (X > 28 on a 40-pixel button) fires OnDropDown
    // and shows the menu below the bottom-left corner. It starts no drag, so MouseUp does nothing
    // and there is no Click.
    if (FDropDownButton && X > ClientWidth() - DropDownWidth) {
        FState = bsUp;
        if (OnDropDown)
            OnDropDown(this);
        if (FDropDownMenu != nullptr) {
            const TPoint p = ClientToScreen(TPoint{0, Height()});
            FDropDownMenu->SetPopupComponent(this);
            FDropDownMenu->Popup(p.X, p.Y);
        }
        return;
    }
    // A button that is already down keeps its exclusive state while pressed.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    if (FStyle == tasCheck) {
        FState = bsDown;
        Repaint();
    }
    FDragging = true;
}

void TExGridButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (FDragging) {
        // While dragging, the face shows pressed over the button and its lasting state away from
        // it. A down check button stays bsDown throughout.
        TButtonState s = FDown ? bsExclusive : bsUp;
        if (X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight())
            s = FDown ? bsExclusive : bsDown;
        if (FStyle == tasCheck && FDown)
            s = bsDown;
        if (s != FState) {
            FState = s;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        // When not dragging and not yet hot, each move checks whether the pointer has entered.
        UpdateTracking(TPoint{X, Y});
    }
}

void TExGridButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Only a press that began on the button is handled, because MouseDown set FDragging.
    if (!FDragging)
        return;
    FDragging = false;
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    if (FGroupIndex == 0) {
        FState = bsUp;
        // A check button toggles only on a click that ends over it.
        if (FStyle == tasCheck && inside) {
            SetDown(!FDown);
            FState = bsUp;
        }
        if (inside && !IsPressed(FState))
            Invalidate();
    } else if (inside) {
        SetDown(!FDown);
        if (FDown)
            Invalidate();
    } else {
        // Released away from it: the button shows its lasting state even
        // when no move outside came first.
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Click comes after the state change, so OnClick sees the new Down. A release outside the
    // button gives no click.
    if (inside)
        Click();
    // Hover is re-checked because leaving was ignored during the drag.
    UpdateTracking(TPoint{X, Y});
}

void TExGridButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        // Enter is ignored while the mouse is captured, and for messages not carrying this
        // button's pointer.
        if (Message.LParam == LPARAM(static_cast<TControl*>(this)) && Enabled() && !MouseCapture() && !FMouseInControl) {
            FMouseInControl = true;
            Invalidate();
        }
        break;
    case CM_MOUSELEAVE:
        // Leave is ignored while dragging, so the button stays hot until MouseUp re-checks the
        // pointer.
        if (Message.LParam == LPARAM(static_cast<TControl*>(this)) && Enabled() && !FDragging && FMouseInControl) {
            FMouseInControl = false;
            Invalidate();
        }
        break;
    case CM_ENABLEDCHANGED:
        UpdateTracking();
        break;
    case CM_SYSCOLORCHANGE:
        Invalidate();
        break;
    case CM_DIALOGCHAR:
        // A matching accelerator clicks the button and marks the message handled, without passing
        // it to the base.
        if (IsAccel(QChar(char16_t(Message.WParam)), Caption()) && Enabled() && Visible() && Parent() != nullptr
            && Parent()->Showing()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_BUTTONPRESSED: {
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        // Broadcasts for other groups, and the button's own broadcast, are dropped without
        // reaching the base dispatch.
        if (Message.WParam != WPARAM(FGroupIndex) || sender == this)
            return;
        if (auto* other = dynamic_cast<TExGridButton*>(sender)) {
            if (other->FDown && FDown) {
                // The link is checked before FDown changes, because IsCheckedLinked compares Down
                // with the action's Checked.
                const bool linked = ActionLink() != nullptr && ActionLink()->IsCheckedLinked();
                FDown = false;
                FState = bsUp;
                Invalidate();
                // Its action is no longer the checked one of the group.
                if (auto* a = dynamic_cast<TCustomAction*>(Action()); a != nullptr && linked)
                    a->SetChecked(false);
            }
            // AllowAllUp is copied from the sender, so the group shares one setting.
            FAllowAllUp = other->FAllowAllUp;
        }
        return;
    }
    case WM_THEMECHANGED:
    case CM_THEMEADAPT:
        if (FAutoThemeAdapt)
            ThemeAdapt();
        break;
    case WM_LBUTTONDBLCLK:
        // The base handles the double click first; DblClick then fires only while the button is
        // down.
        TGraphicControl::Dispatch(Message);
        if (FDown)
            DblClick();
        return;
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

// ---------------------------------------------------------------- painting

void TExGridButton::PaintFace(TRect& R)
{
    TCanvas* c = Canvas();
    // A non-flat button draws a themed push button when XP styling, comctl 6 and an active theme
    // are all present, and a classic frame control otherwise. This path skips the final inset.
    if (!FFlat) {
        TThemeServices& theme = ExXPVS();
        if (IsWinXPOrLater() && FAutoXPStyle && FIsComCtl6 && ThemeActive(theme) && theme.OpenThemeData != nullptr) {
            HTHEME h = theme.OpenThemeData(Parent() != nullptr ? Parent()->Handle() : nullptr, QStringLiteral("button"));
            if (h != nullptr) {
                const Integer state = IsPressed(FState) ? PBS_PRESSED : FMouseInControl ? PBS_HOT : PBS_NORMAL;
                theme.DrawThemeBackground(h, c, BP_PUSHBUTTON, state, &R, nullptr);
                theme.CloseThemeData(h);
            }
        } else {
            DrawFrameControl(c, R, DFC_BUTTON,
                             DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (IsPressed(FState) ? DFCS_PUSHED : 0));
        }
        return;
    }

    // The face is inset one pixel when there is no down border or the button is rounded, leaving
    // room for the outline.
    if (FBorderDownColor == clNone || FRounded)
        InflateRect(R, -1, -1);
    c->Pen()->SetWidth(1);
    if (Hot()) {
        // Hot colours are used by default, down colours while pressed, and checked colours for a
        // down check button that is not being pressed.
        TColor brush = FColorHot, to = FColorHotTo, pen = FBorderHotColor;
        if (FState == bsDown) {
            brush = FColorDown;
            to = FColorDownTo;
            pen = FBorderDownColor;
        }
        if (FStyle == tasCheck && FDown && FState != bsDown) {
            pen = FBorderDownColor;
            brush = FColorChecked;
            to = FColorCheckedTo;
        }
        const TColor border = pen;
        // A rounded face gets no square frame; its round outline is drawn afterwards on the
        // rectangle grown back by one pixel.
        if (FRounded)
            pen = clNone;
        if (to != clNone) {
            DrawGridButtonGradient(c, brush, to, FaceSteps, R, pen);
        } else {
            FillIn(c, R, brush);
            // With no pen, the face is framed in its own fill colour, so the edge matches the
            // face.
            FrameIn(c, R, pen == clNone ? brush : pen);
        }
        if (FRounded) {
            InflateRect(R, 1, 1);
            if (border != clNone) {
                c->Brush()->SetStyle(bsClear);
                SetPenColor(c, border);
                c->RoundRect(R.Left, R.Top, R.Right, R.Bottom, 8, 8);
            }
        }
        if (FDropDownButton && border != clNone) {
            SetPenColor(c, border);
            c->MoveTo(R.Right - DropDownWidth, R.Top);
            c->LineTo(R.Right - DropDownWidth, R.Bottom);
        }
    } else if (FStyle == tasCheck && FDown) {
        const TColor pen = FBorderDownColor;
        if (FColorCheckedTo != clNone) {
            DrawGridButtonGradient(c, FColorChecked, FColorCheckedTo, FaceSteps, R, pen);
        } else {
            FillIn(c, R, FColorChecked);
            FrameIn(c, R, pen == clNone ? FColorChecked : pen);
        }
    } else {
        const TColor brush = ColorToRGB(Color());
        if (FColorTo != clNone) {
            // The frame is clNone when rounded, because the outline is drawn below. Otherwise it
            // is the down border while pressed and the normal border at other times.
            const TColor frame = FRounded ? clNone : FState == bsDown ? FBorderDownColor : FBorderColor;
            DrawGridButtonGradient(c, brush, FColorTo, FaceSteps, R, frame);
        } else {
            FillIn(c, R, brush);
        }
        if (FBorderColor != clNone) {
            if (FRounded) {
                // Only the outline: the face inside is already painted.
                InflateRect(R, 1, 1);
                c->Brush()->SetStyle(bsClear);
                SetPenColor(c, FBorderColor);
                c->RoundRect(R.Left, R.Top, R.Right, R.Bottom, 8, 8);
            } else {
                FrameIn(c, R, FBorderColor);
            }
        }
    }
    // The final one-pixel inset leaves the content area for Paint.
    InflateRect(R, -1, -1);
}

void TExGridButton::Paint()
{
    // FState is normalised before drawing: disabling cancels any drag, and re-enabling restores
    // exclusive for a grouped down button and up for any other.
    if (!Enabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
    if (FStyle == tasCheck && FDown)
        FState = bsDown;

    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    TRect R = ClientRect();
    PaintFace(R);

    const bool hot = Hot();
    TPoint offset{0, 0};
    if (IsPressed(FState)) {
        // An exclusive button that is not flat, or not hot, is overpainted with the checked face
        // on the rectangle grown back by one pixel.
        if (FState == bsExclusive && (!FFlat || !hot)) {
            TRect f = R;
            InflateRect(f, 1, 1);
            const TColor frame = FDown ? FBorderDownColor : FBorderColor;
            if (FColorCheckedTo != clNone) {
                DrawGridButtonGradient(c, FColorChecked, FColorCheckedTo, FaceSteps, f, frame);
            } else {
                FillIn(c, f, FColorChecked);
                FrameIn(c, f, frame);
            }
        }
        // The content of a pressed non-flat button moves one pixel down and right. A flat, hot,
        // shaded button lifts it one pixel up and left instead.
        if (!FFlat && !Designing())
            offset = TPoint{1, 1};
    } else if (FFlat && hot && FShaded) {
        offset = TPoint{-1, -1};
    }

    if (FDropDownButton) {
        // A small arrow in the font colour is drawn, vertically centred, near the right edge. R
        // then shrinks so the glyph and caption centre on the rest of the width.
        const Integer mid = R.Top + (R.Bottom - R.Top) / 2;
        const TColor fc = Font()->Color();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(fc);
        SetPenColor(c, fc);
        c->Polygon({TPoint{R.Right - 8, mid - 1}, TPoint{R.Right - 4, mid - 1}, TPoint{R.Right - 6, mid + 1}});
        R.Right -= DropDownWidth;
    }
    // A grouped down button draws its glyph as bsDown whatever FState holds.
    DrawGlyphAndCaption(R, offset, FDown && FGroupIndex != 0 ? bsDown : FState);
}

Integer TExGridButton::FitWidth()
{
    // The face's border and a margin each side, as Paint leaves them.
    constexpr Integer Edge = 8;
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    const QString caption = FShowCaption ? Caption() : QString();
    Integer tw = 0;
    if (!caption.isEmpty()) {
        TRect m(0, 0, 0, 0);
        DrawText(c, caption, m, DT_CENTER | DT_VCENTER | DT_CALCRECT);
        tw = m.Width();
    }
    const Integer gw = FGlyph->Empty() ? 0 : FGlyph->Width();
    const Integer spacing = tw > 0 && gw > 0 ? std::max<Integer>(FSpacing, 0) : 0;
    // Worked example: a 16-pixel glyph, 40-pixel caption, spacing 4 and a drop-down part give 16 +
    // 16 + 4 + 40 + 12 = 88.
    return 2 * Edge + gw + spacing + tw + (FDropDownButton ? DropDownWidth : 0);
}

void TExGridButton::DrawGlyphAndCaption(TRect R, TPoint Offset, TButtonState State)
{
    TCanvas* c = Canvas();
    const bool hot = Hot();
    const bool pressed = IsPressed(State);
    // Each state's glyph falls back to the normal glyph when empty: disabled, then down while hot
    // and pressed, then hot (the normal glyph at design time), then down when pressed.
    auto orGlyph = [this](TBitmap* b) { return b->Empty() ? FGlyph.get() : b; };
    TBitmap* glyph = FGlyph.get();
    if (!Enabled())
        glyph = orGlyph(FGlyphDisabled.get());
    else if (hot)
        glyph = pressed ? orGlyph(FGlyphDown.get()) : Designing() ? FGlyph.get() : orGlyph(FGlyphHot.get());
    else if (pressed)
        glyph = orGlyph(FGlyphDown.get());

    const QString caption = FShowCaption ? Caption() : QString();
    const Integer W = R.Width(), H = R.Height();
    const Cardinal flags = DT_CENTER | DT_VCENTER;
    const Integer gw = glyph->Empty() ? 0 : glyph->Width();
    const Integer gh = glyph->Empty() ? 0 : glyph->Height();
    Integer tw = 0, th = 0;
    if (!caption.isEmpty()) {
        TRect m(0, 0, W, 0);
        DrawText(c, caption, m, flags | DT_CALCRECT);
        tw = m.Width();
        th = m.Height();
    }

    TPoint glyphPos{0, 0}, textPos{0, 0};
    if (!caption.isEmpty()) {
        TButtonLayout layout = FLayout;
        const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
        if (horizontal) {
            // Centring across the layout's axis rounds up: H = 17 and gh = 16 give 1.
            glyphPos.Y = (H - gh + 1) / 2;
            textPos.Y = (H - th + 1) / 2;
        } else {
            glyphPos.X = (W - gw + 1) / 2;
            textPos.X = (W - tw + 1) / 2;
        }
        Integer spacing = FSpacing, margin = FMargin;
        if (tw == 0 || gw == 0)
            spacing = 0;
        const Integer size = horizontal ? W : H;
        const Integer g = horizontal ? gw : gh;
        const Integer t = horizontal ? tw : th;
        // −1 means automatic. Worked examples, all with size 80, glyph 16 and text 40: both
        // automatic gives margin = spacing = 8. Only the margin automatic, with spacing 4, centres
        // the group at (80 − 60 + 1) / 2 = 10. Only the spacing automatic, with margin 4, gives
        // (80 − 20 − 40) / 2 = 10.
        if (margin == -1 && spacing == -1) {
            margin = (size - (g + t)) / 3;
            spacing = margin;
        } else if (margin == -1) {
            margin = (size - (g + spacing + t) + 1) / 2;
        } else if (spacing == -1) {
            spacing = (size - (margin + g) - t) / 2;
        }
        Integer& gp = horizontal ? glyphPos.X : glyphPos.Y;
        Integer& tp = horizontal ? textPos.X : textPos.Y;
        // Glyph-first layouts place from the start. The others place from the far end: size 80,
        // margin 4 and glyph 16 put the glyph at 60, with the text before it.
        if (layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphTop) {
            gp = margin;
            tp = gp + g + spacing;
        } else {
            gp = size - margin - g;
            tp = gp - spacing - t;
        }
    }
    glyphPos.X += Offset.X + R.Left;
    glyphPos.Y += Offset.Y + R.Top;
    textPos.X += Offset.X + R.Left;
    textPos.Y += Offset.Y + R.Top;

    if (!glyph->Empty()) {
        // The shadow is drawn 2 pixels right and down, beneath the glyph, while hot, shaded and
        // not down.
        if (hot && FShaded && State != bsDown && !FGlyphShade->Empty())
            c->Draw(glyphPos.X + 2, glyphPos.Y + 2, FGlyphShade.get());
        c->Draw(glyphPos.X, glyphPos.Y, glyph);
    }

    // Under the same hot, flat and shaded conditions, this cancels Paint's (−1, −1) lift for the
    // caption, so only the glyph moves.
    if (FFlat && hot && FShaded && !Designing() && !pressed)
        textPos = TPoint{textPos.X + 1, textPos.Y + 1};
    if (caption.isEmpty())
        return;
    TRect tr(textPos.X, textPos.Y, textPos.X + tw, textPos.Y + th);
    c->Brush()->SetStyle(bsClear);
    // A disabled caption is drawn twice, first in the highlight colour one pixel right and down,
    // then in the shadow colour on top.
    if (!Enabled()) {
        TRect lit = tr;
        OffsetRect(lit, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        DrawText(c, caption, lit, flags);
        c->Font()->SetColor(clBtnShadow);
    }
    DrawText(c, caption, tr, flags);
}
