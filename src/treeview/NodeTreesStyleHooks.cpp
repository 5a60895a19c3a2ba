// The styled scroll bars of the trees: measuring the standard bars,
// placing and painting the covering windows, hot and pressed parts, and the
// thumb drag.

#include "treeview/NodeTreesStyleHooks.h"

#include <algorithm>
#include <cmath>

#include "platform/Accessibility.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/ScrollFrame.h"
#include "treeview/NodeDrawTree.h"
#include "treeview/NodeStringTree.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {

// Each state value is read as a part plus a phase. The phase is the offset within a run of four
// values counted from tsArrowBtnUpNormal, so these helpers rely on each part's states following
// each other in the order normal, hot, pressed, disabled.
enum { phNormal, phHot, phPressed, phDisabled };

// The phase is the distance from tsArrowBtnUpNormal modulo 4. For example, a value six places
// after tsArrowBtnUpNormal gives 6 % 4 = 2, the pressed phase.
int Phase(TThemedScrollBar S)
{
    return (int(S) - int(tsArrowBtnUpNormal)) % 4;
}

// Subtracting the current phase lands on the part's normal value, and adding P selects the wanted
// phase. For example, a hot value (phase 1) with P = 0 becomes the value one place earlier.
TThemedScrollBar WithPhase(TThemedScrollBar S, int P)
{
    return TThemedScrollBar(int(S) - Phase(S) + P);
}

bool Is(TThemedScrollBar S, int P)
{
    return Phase(S) == P;
}

// The low word of LParam is X and the high word is Y. Each is read as a signed 16-bit value, so
// points left of or above the screen origin stay negative: a low word of 0xFFFE gives X = -2.
TPoint MessagePoint(const TMessage& Message)
{
    return {SmallInt(Word(Message.LParam & 0xFFFF)), SmallInt(Word((Message.LParam >> 16) & 0xFFFF))};
}

// Normal to Hot when P enters R, Hot to Normal when it leaves; true when
// the state changed.
bool Track(TThemedScrollBar& State, const TRect& R, TPoint P)
{
    // Pressed and disabled phases are left alone, so a pressed part keeps its state while the
    // mouse moves over or off it.
    const bool inside = PtInRect(R, P);
    if (inside && Is(State, phNormal)) {
        State = WithPhase(State, phHot);
        return true;
    }
    if (!inside && Is(State, phHot)) {
        State = WithPhase(State, phNormal);
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- the covering window

TStyledScrollBarsHook::TStyledScrollBarWindow::TStyledScrollBarWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() | csOverrideStylePaint);
    // The hook sets the owner after construction. While it is null, Paint draws nothing.
    FScrollBarWindowOwner = nullptr;
    FScrollBarVertical = false;
    FScrollBarVisible = false;
    FScrollBarEnabled = false;
}

void TStyledScrollBarsHook::TStyledScrollBarWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The window is a child that clips its siblings. WS_EX_NOPARENTNOTIFY keeps its creation and
    // destruction from sending WM_PARENTNOTIFY to the parent.
    Params.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_NOPARENTNOTIFY;
}

void TStyledScrollBarsHook::TStyledScrollBarWindow::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // Reporting the background as erased leaves Paint as the only drawing on this window.
        Message.Result = 1;
        return;
    case WM_NCHITTEST:
        // The mouse goes to the tree beneath.
        Message.Result = HTTRANSPARENT;
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TStyledScrollBarsHook::TStyledScrollBarWindow::Paint()
{
    // The destructor of the hook clears this pointer before deleting the window, so a late paint
    // does nothing.
    TStyledScrollBarsHook* owner = FScrollBarWindowOwner;
    if (owner == nullptr)
        return;
    TCanvas* dc = Canvas();
    const TRect& bar = FScrollBarVertical ? owner->FVertScrollBarRect : owner->FHorzScrollBarRect;
    const TPoint org = dc->WindowOrg();
    // The painters draw at the bar's rectangle in the tree's client coordinates. Shifting the
    // origin by the bar's top-left puts that rectangle at this window's 0,0. For example, a bar at
    // Left 300, Top 20 makes client point (300,20) land on the window's (0,0).
    dc->SetWindowOrg(TPoint(org.X + bar.Left, org.Y + bar.Top));
    if (FScrollBarVertical)
        owner->PaintVertScrollBar(dc);
    else
        owner->PaintHorzScrollBar(dc);
    // Restores the origin so that later drawing on this canvas is not shifted.
    dc->SetWindowOrg(org);
}

// ---------------------------------------------------------------- the hook

TStyledScrollBarsHook::TStyledScrollBarsHook(TWinControl* AControl) : TMouseTrackControlStyleHook(AControl)
{
    // The covering windows are siblings of the tree on its parent, or on its parent window when it
    // has no parent control. That is why PlaceScrollBarWindows adds the tree's Left and Top to
    // client rectangles.
    TWinControl* parent = AControl->Parent() != nullptr ? AControl->Parent() : AControl->ParentWindow();
    // Pass 0 makes the vertical window and pass 1 the horizontal one. Neither has an owner, and
    // the destructor deletes both.
    for (int i = 0; i < 2; ++i) {
        auto* window = new TStyledScrollBarWindow(nullptr);
        window->FScrollBarVertical = i == 0;
        window->FScrollBarWindowOwner = this;
        // The windows stay hidden until MeasureScrollBars finds a visible standard bar.
        window->SetVisible(false);
        window->SetParentWindow(parent);
        (i == 0 ? FVertScrollBarWindow : FHorzScrollBarWindow) = window;
    }
    // Every part starts in its normal phase, matching what the helper functions expect.
    FVertScrollBarSliderState = tsThumbBtnVertNormal;
    FVertScrollBarUpButtonState = tsArrowBtnUpNormal;
    FVertScrollBarDownButtonState = tsArrowBtnDownNormal;
    FHorzScrollBarSliderState = tsThumbBtnHorzNormal;
    FHorzScrollBarUpButtonState = tsArrowBtnLeftNormal;
    FHorzScrollBarDownButtonState = tsArrowBtnRightNormal;
    // The tree's window exists already: the bars are placed now instead of
    // at its first non-client paint.
    MeasureScrollBars();
    PlaceScrollBarWindows();
}

TStyledScrollBarsHook::~TStyledScrollBarsHook()
{
    for (TStyledScrollBarWindow* window : {FVertScrollBarWindow, FHorzScrollBarWindow}) {
        // The owner is cleared first, so a paint reaching the window while it is deleted finds no
        // hook to call.
        window->FScrollBarWindowOwner = nullptr;
        delete window;
    }
}

bool TStyledScrollBarsHook::Paints() const
{
    // The hook draws only when a style is available and the tree lets the style handle its border,
    // which is where the bars live.
    return StyleServices()->Available() && (FControl->StyleElements() & seBorder);
}

TPoint TStyledScrollBarsHook::EdgeOffset() const
{
    // The result is 2,2 with a client edge, 1,1 with a plain border, and 0,0 without a border. The
    // mouse handlers add it to client points before comparing them with the bar rectangles.
    if (!HasBorder())
        return {0, 0};
    return HasClientEdge() ? TPoint(2, 2) : TPoint(1, 1);
}

TPoint TStyledScrollBarsHook::ClientPoint(const TMessage& Message) const
{
    // Non-client mouse messages carry screen coordinates, and this converts them to the tree's
    // client coordinates.
    return FControl->ScreenToClient(MessagePoint(Message));
}

bool TStyledScrollBarsHook::InHeader(TPoint P) const
{
    // This is always false for a control that is not a TBaseNodeTree.
    auto* tree = dynamic_cast<TBaseNodeTree*>(FControl);
    return tree != nullptr && tree->Header()->InHeader(P);
}

void TStyledScrollBarsHook::RepaintScrollBarWindows()
{
    FVertScrollBarWindow->Repaint();
    FHorzScrollBarWindow->Repaint();
}

void TStyledScrollBarsHook::MouseLeave()
{
    TMouseTrackControlStyleHook::MouseLeave();
    // Only hot parts go back to normal. A pressed thumb keeps its state, so a drag that has
    // captured the mouse goes on after the cursor leaves.
    for (TThemedScrollBar* s : {&FVertScrollBarSliderState, &FVertScrollBarUpButtonState, &FVertScrollBarDownButtonState,
                                &FHorzScrollBarSliderState, &FHorzScrollBarUpButtonState, &FHorzScrollBarDownButtonState})
        if (Is(*s, phHot))
            *s = WithPhase(*s, phNormal);
    RepaintScrollBarWindows();
}

void TStyledScrollBarsHook::MeasureScrollBars()
{
    // With both a border and a client edge, the rectangles are shifted by the system edge size.
    // Otherwise they are taken unshifted.
    const TPoint offset = HasBorder() && HasClientEdge() ? TPoint(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)) : TPoint(0, 0);
    TScrollBarInfo info;
    const auto toClient = [this, offset](const TRect& R) {
        const TPoint a = FControl->ScreenToClient(R.TopLeft());
        const TPoint b = FControl->ScreenToClient(R.BottomRight());
        return TRect(a.X + offset.X, a.Y + offset.Y, b.X + offset.X, b.Y + offset.Y);
    };
    // Without a bar at all the window stays hidden.
    bool found = GetScrollBarInfo(FControl, OBJID_VSCROLL, info);
    // Visibility and enablement come from the state of the whole bar, rgstate[0]. A failed query
    // hides and disables the window. A hidden bar keeps its previous rectangles.
    FVertScrollBarWindow->SetVisible(found && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE));
    FVertScrollBarWindow->SetEnabled(found && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE));
    if (FVertScrollBarWindow->Visible()) {
        FVertScrollBarRect = toClient(info.rcScrollBar);
        // The arrow buttons are cut from each end of the bar with the system thumb size, and the
        // track lies between them. For a bar from Top 0 to Bottom 200 with size 17, the up button
        // covers 0–17, the down button 183–200 and the track 17–183.
        const Integer size = GetSystemMetrics(SM_CYVTHUMB);
        FVertScrollBarDownButtonRect = FVertScrollBarRect;
        FVertScrollBarDownButtonRect.Top = FVertScrollBarRect.Bottom - size;
        FVertScrollBarUpButtonRect = FVertScrollBarRect;
        FVertScrollBarUpButtonRect.Bottom = FVertScrollBarRect.Top + size;
        FVertScrollBarSliderTrackRect = FVertScrollBarRect;
        FVertScrollBarSliderTrackRect.Top += size;
        FVertScrollBarSliderTrackRect.Bottom -= size;
    }
    found = GetScrollBarInfo(FControl, OBJID_HSCROLL, info);
    FHorzScrollBarWindow->SetVisible(found && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE));
    FHorzScrollBarWindow->SetEnabled(found && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE));
    if (FHorzScrollBarWindow->Visible()) {
        FHorzScrollBarRect = toClient(info.rcScrollBar);
        // Same split along X: with Left 0, Right 300 and size 17, the left button covers 0–17, the
        // right button 283–300 and the track 17–283.
        const Integer size = GetSystemMetrics(SM_CXHTHUMB);
        FHorzScrollBarDownButtonRect = FHorzScrollBarRect;
        FHorzScrollBarDownButtonRect.Left = FHorzScrollBarRect.Right - size;
        FHorzScrollBarUpButtonRect = FHorzScrollBarRect;
        FHorzScrollBarUpButtonRect.Right = FHorzScrollBarRect.Left + size;
        FHorzScrollBarSliderTrackRect = FHorzScrollBarRect;
        FHorzScrollBarSliderTrackRect.Left += size;
        FHorzScrollBarSliderTrackRect.Right -= size;
    }
}

std::array<TThemedScrollBar*, 2> TStyledScrollBarsHook::Buttons(bool Vertical)
{
    // Element 0 is the up (or left) button and element 1 the down (or right) button.
    if (Vertical)
        return {&FVertScrollBarUpButtonState, &FVertScrollBarDownButtonState};
    return {&FHorzScrollBarUpButtonState, &FHorzScrollBarDownButtonState};
}

TRect TStyledScrollBarsHook::VertSliderRect()
{
    return SliderRect(true);
}

TRect TStyledScrollBarsHook::HorzSliderRect()
{
    return SliderRect(false);
}

TRect TStyledScrollBarsHook::SliderRect(bool Vertical)
{
    TStyledScrollBarWindow* window = Vertical ? FVertScrollBarWindow : FHorzScrollBarWindow;
    TScrollBarInfo info;
    // A hidden or disabled bar, or a failed query, gives an empty rectangle. PtInRect never
    // matches an empty rectangle, so such a thumb can be neither hot nor grabbed.
    if (!window->Visible() || !window->Enabled() || !GetScrollBarInfo(FControl, Vertical ? OBJID_VSCROLL : OBJID_HSCROLL, info))
        return TRect();
    const TPoint a = FControl->ScreenToClient(info.rcScrollBar.TopLeft());
    const TPoint b = FControl->ScreenToClient(info.rcScrollBar.BottomRight());
    // Along the bar, the thumb spans xyThumbTop to xyThumbBottom. Across the bar, it takes the
    // bar's converted edges.
    TRect r = Vertical ? TRect(a.X, info.xyThumbTop, b.X, info.xyThumbBottom) : TRect(info.xyThumbTop, a.Y, info.xyThumbBottom, b.Y);
    const TPoint offset = EdgeOffset();
    OffsetRect(r, offset.X, offset.Y);
    return r;
}

void TStyledScrollBarsHook::PlaceScrollBarWindows()
{
    auto* tree = dynamic_cast<TBaseNodeTree*>(FControl);
    // A visible header pushes both windows down by its height.
    const Integer headerHeight = tree != nullptr && (tree->Header()->Options() & hoVisible) ? tree->Header()->Height() : 0;
    const bool rightToLeft = tree != nullptr && tree->BiDiMode() == bdRightToLeft;
    const bool border = HasBorder();
    const bool styled = (FControl->StyleElements() & seBorder) != 0;
    const Integer borderWidth = 0;
    // Without a parent window there is nothing to lie on.
    if (FVertScrollBarWindow->ParentWindow() == nullptr) {
        FVertScrollBarWindow->SetVisible(false);
        FHorzScrollBarWindow->SetVisible(false);
        return;
    }
    // When the style does not cover the border, the window is hidden and the standard bar shows.
    if (FVertScrollBarWindow->Visible() && styled) {
        TRect r = FVertScrollBarRect;
        if (rightToLeft) {
            // Right to left, the vertical bar moves to the tree's left edge: a rectangle 283–300
            // becomes 0–17, then moves right by one system edge when there is a border.
            OffsetRect(r, -r.Left, 0);
            if (border)
                OffsetRect(r, GetSystemMetrics(SM_CXEDGE), 0);
        }
        // The window reaches down to the tree's bottom. For a height of 300, a header of 20 and an
        // edge of 2, it is 300 − 20 − 4 = 276 pixels tall.
        const Integer b = border ? 2 * GetSystemMetrics(SM_CYEDGE) : 0;
        // The handle is created before placing, so the bounds and the z-order apply to a real
        // window.
        FVertScrollBarWindow->HandleNeeded();
        FVertScrollBarWindow->SetBounds(FControl->Left() + r.Left + borderWidth, FControl->Top() + r.Top + headerHeight + borderWidth,
                                        r.Right - r.Left, FControl->Height() - headerHeight - b - borderWidth);
        // Raising it above its sibling tree lets it cover the standard bar.
        FVertScrollBarWindow->BringToFront();
    } else {
        FVertScrollBarWindow->SetVisible(false);
    }
    if (FHorzScrollBarWindow->Visible() && styled) {
        TRect r = FHorzScrollBarRect;
        if (rightToLeft)
            OffsetRect(r, FVertScrollBarRect.Width(), 0);
        FHorzScrollBarWindow->HandleNeeded();
        FHorzScrollBarWindow->SetBounds(FControl->Left() + r.Left + borderWidth, FControl->Top() + r.Top + headerHeight + borderWidth,
                                        r.Right - r.Left, r.Bottom - r.Top);
        FHorzScrollBarWindow->BringToFront();
    } else {
        FHorzScrollBarWindow->SetVisible(false);
    }
}

void TStyledScrollBarsHook::PaintHorzScrollBar(TCanvas* DC)
{
    if (DC == nullptr || !FHorzScrollBarWindow->Visible() || !Paints() || FHorzScrollBarRect.IsEmpty())
        return;
    TCustomStyleServices* style = StyleServices();
    const TRect bar = FHorzScrollBarRect;
    // Drawing goes into an off-screen bitmap the size of the bar. Its origin is set to the bar's
    // top-left, so the client-coordinate rectangles can be used as they are.
    TBitmap bitmap(bar.Width(), bar.Height());
    TCanvas* c = bitmap.Canvas();
    c->SetWindowOrg(bar.TopLeft());
    TRect r = bar;
    r.Left = FHorzScrollBarUpButtonRect.Right;
    r.Right = FHorzScrollBarDownButtonRect.Left;
    // The order is track, then thumb, then arrows, so the arrows are drawn over anything that
    // overlaps them.
    style->DrawElement(c, style->GetElementDetails(tsUpperTrackHorzNormal), r);
    const bool enabled = FHorzScrollBarWindow->Enabled();
    // A disabled bar gets no thumb and draws its arrows in the disabled phase, whatever their
    // stored state.
    if (enabled) {
        const TRect thumb = HorzSliderRect();
        if (!thumb.IsEmpty())
            style->DrawElement(c, style->GetElementDetails(FHorzScrollBarSliderState), thumb);
    }
    style->DrawElement(c, style->GetElementDetails(enabled ? FHorzScrollBarUpButtonState : tsArrowBtnLeftDisabled), FHorzScrollBarUpButtonRect);
    style->DrawElement(c, style->GetElementDetails(enabled ? FHorzScrollBarDownButtonState : tsArrowBtnRightDisabled), FHorzScrollBarDownButtonRect);
    // With the origin back at 0,0, the source rectangle is the whole bitmap. The destination is
    // the bar's rectangle, which Paint has shifted to the window's 0,0.
    c->SetWindowOrg(TPoint(0, 0));
    DC->CopyRect(bar, c, TRect(0, 0, bar.Width(), bar.Height()));
}

void TStyledScrollBarsHook::PaintVertScrollBar(TCanvas* DC)
{
    if (DC == nullptr || !FVertScrollBarWindow->Visible() || !Paints() || FVertScrollBarRect.IsEmpty())
        return;
    TCustomStyleServices* style = StyleServices();
    const TRect bar = FVertScrollBarRect;
    // The bitmap takes the window's height, which can be taller than the bar, so the part below
    // the bar is painted too. For a bar 17×200 in a window 276 tall, the bitmap is 17×276. The
    // minimum of 1 keeps the bitmap from being empty.
    const Integer height = std::max<Integer>(FVertScrollBarWindow->Height(), 1);
    TBitmap bitmap(bar.Width(), height);
    TCanvas* c = bitmap.Canvas();
    c->SetWindowOrg(bar.TopLeft());
    TRect r = bar;
    r.Bottom = r.Top + height;
    // First the track fills the whole window height, then it is drawn again between the arrows.
    style->DrawElement(c, style->GetElementDetails(tsUpperTrackVertNormal), r);
    r = bar;
    r.Top = FVertScrollBarUpButtonRect.Bottom;
    r.Bottom = FVertScrollBarDownButtonRect.Top;
    style->DrawElement(c, style->GetElementDetails(tsUpperTrackVertNormal), r);
    const bool enabled = FVertScrollBarWindow->Enabled();
    if (enabled) {
        const TRect thumb = VertSliderRect();
        if (!thumb.IsEmpty())
            style->DrawElement(c, style->GetElementDetails(FVertScrollBarSliderState), thumb);
    }
    style->DrawElement(c, style->GetElementDetails(enabled ? FVertScrollBarUpButtonState : tsArrowBtnUpDisabled), FVertScrollBarUpButtonRect);
    style->DrawElement(c, style->GetElementDetails(enabled ? FVertScrollBarDownButtonState : tsArrowBtnDownDisabled), FVertScrollBarDownButtonRect);
    c->SetWindowOrg(TPoint(0, 0));
    DC->CopyRect(TRect(bar.Left, bar.Top, bar.Right, bar.Top + height), c, TRect(0, 0, bar.Width(), height));
}

void TStyledScrollBarsHook::DragThumb(bool Vertical)
{
    // This is called for each mouse move during a drag. It turns the cursor's travel since the
    // last call into scroll units.
    const int which = Vertical ? SB_VERT : SB_HORZ;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    GetScrollInfo(FControl, which, si);
    // When the position changed elsewhere (keys, wheel), the float restarts from it. Otherwise it
    // keeps the fractions left over from earlier moves, so slow drags still add up.
    if (si.nPos != Integer(std::lround(FScrollPos)))
        FScrollPos = float(si.nPos);
    const TPoint cursor = GetCursorPos();
    const Integer now = Vertical ? cursor.Y : cursor.X;
    const Integer track = Vertical ? FVertScrollBarSliderTrackRect.Height() : FHorzScrollBarSliderTrackRect.Width();
    // A bar too short for a track does not move its thumb.
    if (track > 0)
        FScrollPos += float(now - FPrevScrollPos) / float(track) * float(si.nMax - si.nMin);
    // The upper bound is at least nMin, so the clamp never gets an upper bound below its lower
    // one.
    FScrollPos = std::clamp(FScrollPos, float(si.nMin), float(std::max(si.nMin, si.nMax)));
    // With a page, the last reachable position is nMax − nPage + 1. For nMax 999 and a page of
    // 100, that is 900.
    if (si.nPage != 0 && std::lround(FScrollPos) > si.nMax - Integer(si.nPage) + 1)
        FScrollPos = float(si.nMax - Integer(si.nPage) + 1);
    FPrevScrollPos = now;
    si.fMask = SIF_POS;
    si.nPos = Integer(std::lround(FScrollPos));
    // The position is set without redraw. The posted SB_THUMBPOSITION lets the tree scroll its
    // content to it.
    SetScrollInfo(FControl, which, si, false);
    if (Vertical)
        PostMessage(FControl, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, Word(std::min<Integer>(si.nPos, 32767))), 0);
    else
        PostMessage(FControl, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, Word(std::lround(FScrollPos) & 0xFFFF)), 0);
    RepaintScrollBarWindows();
    FHandled = true;
}

void TStyledScrollBarsHook::WndProc(TMessage& Message)
{
    auto* tree = dynamic_cast<TBaseNodeTree*>(FControl);
    // While the tree's window is being created, placement is done at WM_NCPAINT instead of at
    // moves and position changes.
    const bool creating = tree != nullptr && tree->HasTreeState(tsWindowCreating);
    switch (Message.Msg) {
    case WM_NCMOUSEMOVE: {
        // The base hook sees the move first for its mouse tracking.
        TMouseTrackControlStyleHook::WndProc(Message);
        TPoint p = ClientPoint(Message);
        // Over the header, the default handling runs and no bar part changes its state.
        if (InHeader(p)) {
            CallDefaultProc(Message);
            RepaintScrollBarWindows();
            FHandled = true;
            break;
        }
        const TPoint offset = EdgeOffset();
        // The point is shifted by the edge offset so it is in the same coordinates as the measured
        // rectangles.
        p = TPoint(p.X + offset.X, p.Y + offset.Y);
        bool changed = false;
        if (FVertScrollBarWindow->Enabled()) {
            changed |= Track(FVertScrollBarSliderState, VertSliderRect(), p);
            changed |= Track(FVertScrollBarDownButtonState, FVertScrollBarDownButtonRect, p);
            changed |= Track(FVertScrollBarUpButtonState, FVertScrollBarUpButtonRect, p);
        }
        if (FHorzScrollBarWindow->Enabled()) {
            changed |= Track(FHorzScrollBarSliderState, HorzSliderRect(), p);
            changed |= Track(FHorzScrollBarDownButtonState, FHorzScrollBarDownButtonRect, p);
            changed |= Track(FHorzScrollBarUpButtonState, FHorzScrollBarUpButtonRect, p);
        }
        // Repainting only on a change keeps plain mouse moves over the bars from redrawing them.
        if (changed)
            RepaintScrollBarWindows();
        break;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        TPoint p = ClientPoint(Message);
        // A click on the header is left to the tree.
        if (InHeader(p))
            break;
        const TPoint offset = EdgeOffset();
        p = TPoint(p.X + offset.X, p.Y + offset.Y);
        // The vertical bar is checked first, so its thumb wins when rectangles overlap.
        for (const bool vertical : {true, false}) {
            TStyledScrollBarWindow* window = vertical ? FVertScrollBarWindow : FHorzScrollBarWindow;
            TThemedScrollBar& slider = vertical ? FVertScrollBarSliderState : FHorzScrollBarSliderState;
            // A thumb hit starts a drag. It stores the current position and the cursor coordinate
            // along the bar, presses the thumb and captures the mouse. Later moves and the release
            // then arrive as client messages, handled at WM_MOUSEMOVE and WM_LBUTTONUP.
            if (window->Visible() && PtInRect(vertical ? VertSliderRect() : HorzSliderRect(), p)) {
                FLeftMouseButtonDown = true;
                TScrollInfo si;
                si.fMask = SIF_ALL;
                GetScrollInfo(FControl, vertical ? SB_VERT : SB_HORZ, si);
                FScrollPos = float(si.nPos);
                FPrevScrollPos = vertical ? GetCursorPos().Y : GetCursorPos().X;
                slider = WithPhase(slider, phPressed);
                RepaintScrollBarWindows();
                SetCapture(FControl->Handle());
                FHandled = true;
                return;
            }
            // On an arrow, only the drawn state becomes pressed, so a pressed arrow stays pressed
            // until one of the button-up or capture-changed messages resets it.
            if (window->Enabled()) {
                TThemedScrollBar& down = vertical ? FVertScrollBarDownButtonState : FHorzScrollBarDownButtonState;
                TThemedScrollBar& up = vertical ? FVertScrollBarUpButtonState : FHorzScrollBarUpButtonState;
                if (PtInRect(vertical ? FVertScrollBarDownButtonRect : FHorzScrollBarDownButtonRect, p))
                    down = WithPhase(down, phPressed);
                if (PtInRect(vertical ? FVertScrollBarUpButtonRect : FHorzScrollBarUpButtonRect, p))
                    up = WithPhase(up, phPressed);
            }
        }
        FLeftMouseButtonDown = true;
        RepaintScrollBarWindows();
        break;
    }
    case WM_NCLBUTTONUP: {
        TPoint p = ClientPoint(Message);
        const bool header = InHeader(p);
        if (!header) {
            const TPoint offset = EdgeOffset();
            p = TPoint(p.X + offset.X, p.Y + offset.Y);
            for (const bool vertical : {true, false}) {
                TStyledScrollBarWindow* window = vertical ? FVertScrollBarWindow : FHorzScrollBarWindow;
                // Hidden or disabled bars keep their states.
                if (!window->Visible() || !window->Enabled())
                    continue;
                TThemedScrollBar& slider = vertical ? FVertScrollBarSliderState : FHorzScrollBarSliderState;
                // A pressed thumb is released here and the function returns before the default
                // handling.
                if (Is(slider, phPressed)) {
                    slider = WithPhase(slider, phNormal);
                    FLeftMouseButtonDown = false;
                    RepaintScrollBarWindows();
                    FHandled = true;
                    return;
                }
                TThemedScrollBar& down = vertical ? FVertScrollBarDownButtonState : FHorzScrollBarDownButtonState;
                TThemedScrollBar& up = vertical ? FVertScrollBarUpButtonState : FHorzScrollBarUpButtonState;
                // Each arrow becomes hot if the release is over it and normal otherwise, which
                // also clears a pressed arrow.
                down = WithPhase(down, PtInRect(vertical ? FVertScrollBarDownButtonRect : FHorzScrollBarDownButtonRect, p) ? phHot : phNormal);
                up = WithPhase(up, PtInRect(vertical ? FVertScrollBarUpButtonRect : FHorzScrollBarUpButtonRect, p) ? phHot : phNormal);
            }
        }
        CallDefaultProc(Message);
        if ((!header && FHorzScrollBarWindow->Visible()) || FVertScrollBarWindow->Visible())
            RepaintScrollBarWindows();
        FHandled = true;
        break;
    }
    case WM_MOUSEMOVE:
        TMouseTrackControlStyleHook::WndProc(Message);
        // While a thumb is pressed, the mouse is captured and each move drags it, vertical first.
        if (Is(FVertScrollBarSliderState, phPressed)) {
            DragThumb(true);
        } else if (Is(FHorzScrollBarSliderState, phPressed)) {
            DragThumb(false);
        } else {
            // A client-area move is off the bars. The first hot part found returns to normal, one
            // per message.
            for (TThemedScrollBar* s : {&FHorzScrollBarSliderState, &FVertScrollBarSliderState, &FHorzScrollBarUpButtonState,
                                        &FHorzScrollBarDownButtonState, &FVertScrollBarUpButtonState, &FVertScrollBarDownButtonState})
                if (Is(*s, phHot)) {
                    *s = WithPhase(*s, phNormal);
                    RepaintScrollBarWindows();
                    break;
                }
            CallDefaultProc(Message);
            if (FLeftMouseButtonDown)
                RepaintScrollBarWindows();
        }
        FHandled = true;
        break;
    case WM_LBUTTONUP: {
        // The point of a button message is in client coordinates already.
        const TPoint p = MessagePoint(Message);
        if (!InHeader(p)) {
            for (const bool vertical : {true, false}) {
                TThemedScrollBar& slider = vertical ? FVertScrollBarSliderState : FHorzScrollBarSliderState;
                if (Is(slider, phPressed)) {
                    // SB_ENDSCROLL tells the tree the drag is over. The slider is normal before
                    // ReleaseCapture, so the WM_CAPTURECHANGED it causes posts no second
                    // SB_ENDSCROLL.
                    PostMessage(FControl, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
                    FLeftMouseButtonDown = false;
                    slider = WithPhase(slider, phNormal);
                    RepaintScrollBarWindows();
                    FHandled = true;
                    ReleaseCapture();
                    return;
                }
                // Pressed arrows of the bar return to normal.
                for (TThemedScrollBar* s : Buttons(vertical))
                    if (Is(*s, phPressed))
                        *s = WithPhase(*s, phNormal);
            }
            RepaintScrollBarWindows();
        }
        FLeftMouseButtonDown = false;
        break;
    }
    case WM_CAPTURECHANGED:
        // This also runs when capture is taken away or released elsewhere.
        for (const bool vertical : {true, false}) {
            // A thumb drag that loses the mouse ends there, or the thumb
            // would follow the mouse with no button held.
            TThemedScrollBar& slider = vertical ? FVertScrollBarSliderState : FHorzScrollBarSliderState;
            // The thumb is reset even on a hidden or disabled bar, so a drag never outlives the
            // capture.
            if (Is(slider, phPressed)) {
                slider = WithPhase(slider, phNormal);
                FLeftMouseButtonDown = false;
                PostMessage(FControl, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
                RepaintScrollBarWindows();
            }
            TStyledScrollBarWindow* window = vertical ? FVertScrollBarWindow : FHorzScrollBarWindow;
            // Arrow states are reset only on a visible, enabled bar.
            if (!window->Visible() || !window->Enabled())
                continue;
            for (TThemedScrollBar* s : Buttons(vertical))
                if (Is(*s, phPressed)) {
                    *s = WithPhase(*s, phNormal);
                    RepaintScrollBarWindows();
                }
        }
        CallDefaultProc(Message);
        FHandled = true;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_MOUSEWHEEL:
        // Scrolling by keys, wheel or messages moves the position, so the bars are repainted after
        // the default handling so the thumb follows it.
        CallDefaultProc(Message);
        RepaintScrollBarWindows();
        FHandled = true;
        break;
    case WM_ERASEBKGND:
        // Erasing is handled without the default, so the area under the covering windows is not
        // cleared.
        FHandled = true;
        break;
    case WM_NCPAINT:
        // During creation the bars are measured and placed at the first non-client paint. The
        // message still goes on to its normal handling.
        if (creating) {
            MeasureScrollBars();
            PlaceScrollBarWindows();
        }
        break;
    case WM_SIZE:
        // The default runs first, so the standard bars already have the new size when they are
        // measured.
        CallDefaultProc(Message);
        MeasureScrollBars();
        PlaceScrollBarWindows();
        RepaintScrollBarWindows();
        FHandled = true;
        break;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        CallDefaultProc(Message);
        // Moving changes the windows' position on the parent, which is why they are measured and
        // placed again, except during creation.
        if (!creating) {
            MeasureScrollBars();
            PlaceScrollBarWindows();
            RepaintScrollBarWindows();
        }
        FHandled = true;
        break;
    case CM_REFRESHSTYLEDSCROLLBARS:
        // This re-measures and repaints without moving the windows.
        MeasureScrollBars();
        RepaintScrollBarWindows();
        break;
    default:
        TMouseTrackControlStyleHook::WndProc(Message);
        break;
    }
}

// ---------------------------------------------------------------- registration

namespace {
// A single object registers the hook for both tree classes when it is built and unregisters them
// when it is destroyed at program end.
struct THookRegistration {
    THookRegistration()
    {
        TStyleManager::RegisterStyleHook(QStringLiteral("TNodeStringTree"), &StyleHookClassOf<TStyledScrollBarsHook>);
        TStyleManager::RegisterStyleHook(QStringLiteral("TNodeDrawTree"), &StyleHookClassOf<TStyledScrollBarsHook>);
    }
    ~THookRegistration()
    {
        TStyleManager::UnRegisterStyleHook(QStringLiteral("TNodeStringTree"), &StyleHookClassOf<TStyledScrollBarsHook>);
        TStyleManager::UnRegisterStyleHook(QStringLiteral("TNodeDrawTree"), &StyleHookClassOf<TStyledScrollBarsHook>);
    }
};
} // namespace

void RegisterNodeTreeStyleHooks()
{
    // A function-local static is built once, on the first call, so repeated calls register nothing
    // twice.
    static THookRegistration registration;
}
