/*
 * Builds the control layer on TComponent. TControl keeps bounds, visibility, text, font, colour,
 * hint and cursor state, and turns input and change notices into Windows-style messages that run
 * through Perform, WndProc and Dispatch. TWinControl adds a child list, tab order, alignment and
 * anchors, keyboard routing, and a window made on demand as a Qt widget through TWidgetBridge.
 * TCustomControl and TGraphicControl paint through a canvas that TOwnCanvas makes on first use. A
 * state change first pushes to the view with UpdateView, then Performs a CM_ notice that the
 * control, and for inherited properties its children, act on. A window is made only once its
 * parent's exists: HandleNeeded climbs to the top first, CreateHandle then makes the children's
 * windows, and DestroyHandle takes the children's down before its own.
 */
#include "platform/Control.h"

#include <algorithm>
#include <unordered_set>
#include <QApplication>
#include <QPainter>

#include "platform/ActnList.h"
#include "platform/ControlCanvas.h"
#include "platform/Form.h"
#include "platform/HandleOnShow.h"
#include "platform/Graphics.h"
#include "platform/Menus.h"
#include "platform/ScopeExit.h"
#include "platform/Themes.h"
#include "platform/WidgetBridge.h"

// ------------------------------------------------------------ windows made when shown

namespace {
// The controls whose window waits while they are hidden.
std::unordered_set<const TWinControl*>& Handle_On_Show_Controls()
{
    // Never freed: controls may go after the program's statics.
    static auto* controls = new std::unordered_set<const TWinControl*>;
    // Holds addresses only and never dereferences them; ~TWinControl takes its control out, so an
    // address does not stay listed after its control is gone.
    return *controls;
}
} // namespace

// Registering twice or unregistering a control that is not listed changes nothing, since the set
// holds each address once.
void Set_Handle_On_Show(TWinControl* Control, bool Value)
{
    if (Value)
        Handle_On_Show_Controls().insert(Control);
    else
        Handle_On_Show_Controls().erase(Control);
}

// True only while a registered control is hidden. CreateChildHandle asks this before making a
// child's window, so a parent's CreateHandle skips such a child. The empty check spares the hash
// lookup when nothing is registered.
bool Handle_Waits(const TWinControl* Control)
{
    const auto& controls = Handle_On_Show_Controls();
    return !controls.empty() && !Control->Visible() && controls.count(Control) != 0;
}

// Reached from SetVisible when a windowed control turns visible. It acts only for a registered
// control that has no window yet under a parent that has one. If the parent has no window, the
// parent's own CreateHandle later makes this child's window, because Handle_Waits is then false
// for the now visible control.
void Handle_On_Show(TWinControl* Control)
{
    const auto& controls = Handle_On_Show_Controls();
    TWinControl* parent = Control->Parent();
    if (controls.empty() || Control->HandleAllocated() || parent == nullptr || !parent->HandleAllocated()
        || controls.count(Control) == 0)
        return;
    // The checks above make sure the parent already has a window, so only this control's window
    // and those of its children are made here.
    Control->HandleNeeded();
    // Stacked among its siblings' windows in the order of the child list, as
    // if it had been made with them.
    QWidget* w = TWidgetBridge::Widget(Control);
    if (w == nullptr)
        return;
    // A new widget sits on top of its siblings. It is moved directly under the first later sibling
    // in the child list that has a widget of the same Qt parent. Example: with children A, B, C
    // and B new, B's widget goes under C's, as CreateHandle's raise in list order would have left
    // it. With no such later sibling it stays on top.
    bool after = false;
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == Control) {
            after = true;
        } else if (after) {
            QWidget* next = TWidgetBridge::Widget(c);
            // A later sibling with no widget, or with a widget under another Qt parent, gives no
            // place, and the search goes on to the next sibling.
            if (next != nullptr && next->parentWidget() == w->parentWidget()) {
                w->stackUnder(next);
                break;
            }
        }
    }
}

// ------------------------------------------------------------ helpers

TShiftState KeysToShiftState(WPARAM Keys)
{
    // The shift, control and button bits come from the mouse message's WParam flags. Alt has no
    // such flag, so its live state is read, and GetKeyState is negative while the key is down.
    Word b = 0;
    if (Keys & MK_SHIFT) b |= ssShift;
    if (Keys & MK_CONTROL) b |= ssCtrl;
    if (Keys & MK_LBUTTON) b |= ssLeft;
    if (Keys & MK_RBUTTON) b |= ssRight;
    if (Keys & MK_MBUTTON) b |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) b |= ssAlt;
    return TShiftState::FromBits(b);
}

TShiftState KeyDataToShiftState()
{
    // Only the three modifier keys are read, live, so no mouse button bit is ever set in this
    // result.
    Word b = 0;
    if (GetKeyState(VK_SHIFT) < 0) b |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) b |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) b |= ssAlt;
    return TShiftState::FromBits(b);
}

// ------------------------------------------------------------ TControl

namespace {

// The windowed control a control is, else null (without a dynamic cast:
// layout asks this of every control it moves).
TWinControl* AsWinControl(TControl* Control)
{
    // The cast rests on Windowed() being true only for TWinControl objects. ~TWinControl clears
    // the flag at its end, so a control running its base destructors no longer counts as windowed.
    return Control != nullptr && Control->Windowed() ? static_cast<TWinControl*>(Control) : nullptr;
}

} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>())
{
    // Every change to the owned font runs FontChanged, including the copy made by
    // DoParentFontChanged; that method sets FUpdatingFont around its Assign so the inherited flag
    // is kept.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl()
{
    // Marks this control and what it owns as going before anything is torn down, so code reached
    // from the steps below can test csDestroying.
    Destroying();
    ForgetDrag(this);
    // The link is cut on both sides before the host hears DoRemoveDockClient, so the host's
    // handler sees a client list without this control.
    if (FHostDockSite != nullptr) {
        TWinControl* host = FHostDockSite;
        auto& list = host->FDockClients;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FHostDockSite = nullptr;
        host->DoRemoveDockClient(this);
    }
    // A hint showing for this control is cancelled, so the application keeps no pointer to it.
    if (Application != nullptr && Application->HintControl() == this)
        Application->CancelHint();
    // Leaving the parent takes the control out of the child list and, for a windowed one, out of
    // the tab list, and drops its window or view.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    FView.reset();
    // The font outlives this body, because members are destroyed after it, so its callback into
    // this control is cleared.
    FFont->OnChange = nullptr;
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The popup menu was asked for FreeNotification in SetPopupMenu, so its going reaches here.
    // The base call above has already dropped the link on both sides.
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::RunPendingBounds()
{
    FBoundsPending = false;
    ResolveBounds();
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // Any explicit SetBounds replaces bounds left pending, even when the new values equal the
    // current ones.
    FBoundsPending = false;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // A pure move, with width and height unchanged, only updates the view and tells the parent;
    // only a size change takes the client-size path.
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateView();
    if (sized) {
        // A window hears its new client size as WM_SIZE (its children are
        // laid out again there); a windowless control just resizes.
        if (FWindowed) {
            const TRect cr = ClientRect();
            // Children of a mirrored area keep their distance from its right edge.
            if (FMirroredClient)
                static_cast<TWinControl*>(this)->PlaceChildren();
            // The new client size travels in LParam as two 16-bit words. TWinControl::Dispatch
            // answers WM_SIZE with ResizeChildrenFor and, outside loading, Resize.
            Perform(WM_SIZE, 0, MAKELPARAM(Word(cr.Width()), Word(cr.Height())));
        } else {
            Resize();
        }
    }
    // The parent realigns only for an aligned child, but it hears ChildBoundsChanged for every
    // change.
    if (FParent != nullptr) {
        if (FAlign != alNone)
            FParent->Realign();
        FParent->ChildBoundsChanged(this);
    }
}

TRect TControl::ClientRect() const
{
    // Pending bounds are applied before the size is read. The client area here is the whole
    // control, with its origin at 0,0.
    SettleBounds();
    return {0, 0, FWidth, FHeight};
}

void TControl::SetClientSize(Integer w, Integer h)
{
    SettleBounds();
    const TRect cr = ClientRect();
    // The difference between the asked and the current client size is added to the outer size, so
    // any gap between the two is kept. Example: outer width 100 and client width 96 with 200 asked
    // gives 100 + (200 - 96) = 204.
    SetBounds(FLeft, FTop, FWidth + (w - cr.Width()), FHeight + (h - cr.Height()));
}

TPoint TControl::ClientOrigin() const
{
    // A windowed control with a widget asks Qt where its client widget's top-left lies on screen.
    // Otherwise the offsets are summed up the parent chain, and a control without a parent takes
    // its own Left and Top as screen coordinates.
    if (FView && FView->Widget && FWindowed) {
        const QPoint g = TWidgetBridge::Client(this)->mapToGlobal(QPoint(0, 0));
        return {g.x(), g.y()};
    }
    if (FParent == nullptr)
        return {Left(), Top()};
    const TPoint p = FParent->ClientOrigin();
    return {p.X + Left(), p.Y + Top()};
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    const TPoint o = ClientOrigin();
    // In a mirrored area X counts from the right edge, so it is flipped within the client width
    // before the origin is added. ScreenToClient flips after subtracting the origin, so the two
    // methods undo each other.
    if (FMirroredClient)
        p.X = MirroredX(ClientWidth(), p.X);
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    const TPoint o = ClientOrigin();
    const TPoint c{p.X - o.X, p.Y - o.Y};
    return FMirroredClient ? TPoint{MirroredX(ClientWidth(), c.X), c.Y} : c;
}

TPoint TControl::ClientToParent(TPoint p, TWinControl* AParent) const
{
    // With no parent given the result is in screen coordinates. Otherwise it passes through the
    // screen into AParent's client coordinates, so AParent need not be an ancestor of this
    // control.
    if (AParent == nullptr)
        return ClientToScreen(p);
    return AParent->ScreenToClient(ClientToScreen(p));
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw EComponentError(QStringLiteral("A control cannot be its own parent"));
    // The old parent lets go before the new one takes the control, so the control is never in two
    // child lists. RemoveControl and InsertControl do the list and window work.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (AParent != nullptr)
        AParent->InsertControl(this);
}

TCustomForm* TControl::GetParentForm() const
{
    // Climbs to the topmost parent and returns it only if that is a form. A control under a
    // parentless container that is not a form gets null, and a form with no parent gets itself.
    const TControl* c = this;
    while (c->FParent != nullptr)
        c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    // The window of a control that waited while hidden is made before UpdateView, so the view
    // update reaches the new widget.
    if (value && FWindowed)
        Handle_On_Show(static_cast<TWinControl*>(this));
    UpdateView();
    Perform(CM_VISIBLECHANGED, value ? 1 : 0);
    NotifyHostDockSite(CM_VISIBLECHANGED);
    if (FParent != nullptr) {
        if (FAlign != alNone)
            FParent->Realign();
        FParent->ChildBoundsChanged(this);
    }
}

void TControl::Show()
{
    // Parents are shown first, recursively from the top down, so the control ends up showing and
    // not merely flagged visible.
    if (FParent != nullptr)
        FParent->Show();
    SetVisible(true);
}

bool TControl::Showing() const
{
    // True only when this control and every parent up the chain are visible. A control with no
    // parent is not showing here.
    return FVisible && FParent != nullptr && FParent->Showing();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateView();
    // CM_ENABLEDCHANGED reaches Dispatch, which repaints the control.
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const QString& v)
{
    // The comparison is with GetText, so setting the text already shown sends no messages.
    // SetTextValue is virtual; TWinControl's version also sets a top-level window's title.
    if (v == GetText())
        return;
    SetTextValue(v);
    Perform(CM_TEXTCHANGED);
    NotifyHostDockSite(CM_TEXTCHANGED);
}

void TControl::SetTextValue(const QString& value)
{
    FText = value;
    Invalidate();
}

void TControl::SetFont(const TFont* value)
{
    FFont->Assign(value);
}

void TControl::FontChanged()
{
    // A font changed from outside makes the control stop following its parent's font. A change
    // copied in by DoParentFontChanged keeps the flag because FUpdatingFont is set.
    if (!FUpdatingFont)
        FParentFont = false;
    if (FView)
        TWidgetBridge::ApplyFont(this);
    Perform(CM_FONTCHANGED);
}

void TControl::SetColor(TColor value)
{
    // Setting the same colour still goes on while ParentColor is set, so it clears the flag and
    // the control stops following its parent.
    if (value == FColor && !FParentColor)
        return;
    FColor = value;
    FParentColor = false;
    if (FView)
        TWidgetBridge::ApplyColor(this);
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor)
        return;
    FParentColor = value;
    // Turning the flag on copies the parent's value at once; turning it off keeps the value the
    // control has now.
    if (value && FParent != nullptr)
        DoParentColorChanged();
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont)
        return;
    FParentFont = value;
    if (value && FParent != nullptr)
        DoParentFontChanged();
}

void TControl::DoParentFontChanged()
{
    if (!FParentFont || FParent == nullptr)
        return;
    // The Assign fires the font's change event, which runs FontChanged; this guard keeps that
    // handler from clearing FParentFont.
    FUpdatingFont = true;
    FFont->Assign(FParent->Font());
    FUpdatingFont = false;
}

void TControl::DoParentColorChanged()
{
    if (!FParentColor || FParent == nullptr)
        return;
    FColor = FParent->Color();
    if (FView)
        TWidgetBridge::ApplyColor(this);
    Perform(CM_COLORCHANGED);
}

void TControl::SetShowHint(bool value)
{
    FShowHint = value;
    FParentShowHint = false;
    // Children that follow this control's ShowHint get CM_PARENTSHOWHINTCHANGED, which
    // TControl::Dispatch answers by copying it.
    if (auto* wc = AsWinControl(this))
        wc->NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value)
{
    FParentShowHint = value;
    if (value && FParent != nullptr)
        FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    FCursor = value;
    UpdateView();
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* value)
{
    FPopupMenu = value;
    // Asking the menu for FreeNotification makes its going clear FPopupMenu in Notification.
    if (value != nullptr)
        value->FreeNotification(this);
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    if (FParent != nullptr)
        FParent->Realign();
}

void TControl::RequestAlign()
{
    if (FParent != nullptr)
        FParent->Realign();
}

bool TControl::MouseCapture() const
{
    // The bridge holds a single capture control, so at most one control reports true here.
    return TWidgetBridge::CaptureControl() == this;
}

void TControl::SetMouseCapture(bool value)
{
    // Releasing does nothing while another control holds the capture.
    if (value)
        TWidgetBridge::SetCaptureControl(this, true);
    else if (MouseCapture())
        TWidgetBridge::SetCaptureControl(nullptr, false);
}

void TControl::Invalidate()
{
    // Drawing in progress is ended and the bridge's backing for the control dropped before update
    // queues a repaint. Without a widget nothing happens.
    if (QWidget* w = TWidgetBridge::Widget(this)) {
        EndDrawNow();
        TWidgetBridge::DropBacking(this);
        w->update();
    }
}

void TControl::Update()
{
    // Paints now, without ending drawing in progress or dropping the backing, unlike Invalidate
    // and Repaint.
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->repaint();
}

void TControl::Repaint()
{
    if (QWidget* w = TWidgetBridge::Widget(this)) {
        EndDrawNow();
        TWidgetBridge::DropBacking(this);
        w->repaint();
    }
}

void TControl::BringToFront()
{
    // The end of the parent's list is the top: ControlAtPos searches from the end, and
    // CreateHandle raises the widgets in list order.
    if (FParent != nullptr) {
        auto& list = FParent->FControls;
        EraseFromEnds(list, this);
        list.push_back(this);
    }
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->raise();
}

void TControl::SendToBack()
{
    // The front of the list is the bottom of the stacking order, matching lower() on the widget.
    if (FParent != nullptr) {
        auto& list = FParent->FControls;
        EraseFromEnds(list, this);
        list.insert(list.begin(), this);
    }
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->lower();
}

LRESULT TControl::Perform(Cardinal Msg, WPARAM WParam, LPARAM LParam)
{
    // The message goes straight through this control's handler chain; Result starts at 0, and
    // whatever the handlers leave in it is returned.
    TMessage m{Msg, WParam, LParam, 0};
    CallWindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        // Every move over the control goes to the application's hint tracking, with the client
        // point taken from LParam.
        if (Application != nullptr)
            Application->HintMouseMessage(this, PointFromLParam(Message.LParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case CM_MOUSELEAVE:
        // A press, a left double click or the mouse leaving cancels a hint that shows for this
        // control.
        if (Application != nullptr && Application->HintControl() == this)
            Application->CancelHint();
        break;
    default:
        break;
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // Each button maps to MouseMessage with its down and double flags; only a left double click
    // fires DblClick there.
    case WM_LBUTTONDOWN: MouseMessage(Message, mbLeft, true, false); break;
    case WM_RBUTTONDOWN: MouseMessage(Message, mbRight, true, false); break;
    case WM_MBUTTONDOWN: MouseMessage(Message, mbMiddle, true, false); break;
    case WM_LBUTTONDBLCLK: MouseMessage(Message, mbLeft, true, true); break;
    case WM_RBUTTONDBLCLK: MouseMessage(Message, mbRight, true, true); break;
    case WM_MBUTTONDBLCLK: MouseMessage(Message, mbMiddle, true, true); break;
    case WM_LBUTTONUP: MouseMessage(Message, mbLeft, false, false); break;
    case WM_RBUTTONUP: MouseMessage(Message, mbRight, false, false); break;
    case WM_MBUTTONUP: MouseMessage(Message, mbMiddle, false, false); break;
    case WM_MOUSEMOVE: {
        const TPoint p = PointFromLParam(Message.LParam);
        MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
        DefaultHandler(Message);
        break;
    }
    case WM_MOUSEWHEEL: WheelMessage(Message); break;
    // The control paints itself when the bridge has a painter open for it; otherwise the native
    // default paints.
    case WM_PAINT:
        if (QPainter* p = TWidgetBridge::CurrentPainter(this))
            PaintHandler(p);
        else
            DefaultHandler(Message);
        break;
    case CM_MOUSEENTER:
        // The control concerned rides in LParam, so an enter or leave that names another control
        // fires nothing here.
        if (Message.LParam == LPARAM(this) && OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        if (Message.LParam == LPARAM(this) && OnMouseLeave)
            OnMouseLeave(this);
        break;
    case CM_PARENTFONTCHANGED: DoParentFontChanged(); break;
    case CM_PARENTCOLORCHANGED: DoParentColorChanged(); break;
    case CM_PARENTSHOWHINTCHANGED:
        if (FParentShowHint && FParent != nullptr)
            FShowHint = FParent->ShowHint();
        break;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    // A result of 1 tells the caller that the point hits this control.
    case CM_HITTEST: Message.Result = 1; break;
    case CM_DRAG: DragMessage(Message); break;
    case WM_CANCELMODE:
        // A press in progress ends as if released away from the control.
        if (MouseCapture()) {
            SetMouseCapture(false);
            // The point -1,-1 lies outside any client rect, which starts at 0,0, so MouseMessage
            // clears csLButtonDown and csClicked without calling Click.
            if (FControlState & csLButtonDown)
                Perform(WM_LBUTTONUP, 0, PointToLParam({-1, -1}));
        }
        DefaultHandler(Message);
        break;
    case WM_CONTEXTMENU: {
        // LParam holds a screen point. OnContextPopup gets it in client coordinates, the menu gets
        // screen ones, and a handled event skips the native default.
        TPoint p = PointFromLParam(Message.LParam);
        bool handled = false;
        if (OnContextPopup)
            OnContextPopup(this, ScreenToClient(p), handled);
        if (!handled && FPopupMenu != nullptr && FPopupMenu->AutoPopup()) {
            // The menu learns which control it popped up for before it shows.
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(p.X, p.Y);
            handled = true;
        }
        if (!handled)
            DefaultHandler(Message);
        break;
    }
    default:
        DefaultHandler(Message);
        break;
    }
}

void TControl::DefaultHandler(TMessage& Message)
{
    TWidgetBridge::RequestNativeDefault(Message);
}

void TControl::MouseMessage(TMessage& Message, TMouseButton Button, bool down, bool dbl)
{
    const TPoint p = PointFromLParam(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    // csClicked is set by a single left press and checked on release, where Click runs only if the
    // release point is inside the client rect. Example: on a 100-wide control a press at 5,5 and a
    // release at 120,5 give no click.
    if (down) {
        if (dbl) {
            // A double press sets ssDouble and fires DblClick but does not set csClicked, so the
            // release that follows it gives no second Click.
            shift |= ssDouble;
            if (Button == mbLeft && (FControlStyle & csClickEvents))
                DblClick();
        } else if (Button == mbLeft && (FControlStyle & csClickEvents)) {
            FControlState |= csClicked;
        }
        if (Button == mbLeft) {
            FControlState |= csLButtonDown;
            // An automatic drag starts only on a single left press, not on the double press.
            if (FDragMode == dmAutomatic && !dbl)
                BeginDrag(false, -1);
            // The press holds the mouse until the button is released (Qt
            // already sends the moves of a held button to the pressed widget).
            if ((FControlStyle & csCaptureMouse) && !MouseCapture())
                TWidgetBridge::SetCaptureControl(this, false);
        }
        MouseDown(Button, shift, p.X, p.Y);
    } else {
        if (Button == mbLeft) {
            FControlState &= ~csLButtonDown;
            if (FControlStyle & csCaptureMouse)
                SetMouseCapture(false);
            if (FControlState & csClicked) {
                FControlState &= ~csClicked;
                if (PtInRect(ClientRect(), p))
                    Click();
            }
        }
        MouseUp(Button, shift, p.X, p.Y);
    }
    // The native default runs after the control's own events, for presses and releases alike.
    DefaultHandler(Message);
}

void TControl::WheelMessage(TMessage& Message)
{
    const TPoint screen = PointFromLParam(Message.LParam);
    // The low word of WParam carries the key and button flags, and GET_WHEEL_DELTA_WPARAM reads
    // the signed delta from the high word.
    const TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    const Integer delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    bool handled = false;
    // The form hears the wheel first, wherever the pointer is.
    TCustomForm* form = GetParentForm();
    // WheelFormAsked is set once the form has been asked, so when the same wheel message passes on
    // to other controls the form is not asked again.
    if (form != nullptr && form != this && !TWidgetBridge::WheelFormAsked && form->OnMouseWheel) {
        form->OnMouseWheel(form, shift, delta, screen, handled);
        TWidgetBridge::WheelFormAsked = true;
    }
    if (!handled)
        handled = DoMouseWheel(shift, delta, screen);
    // Result 1 marks the wheel as used. An unused wheel goes to the native default.
    if (handled)
        Message.Result = 1;
    else
        DefaultHandler(Message);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    // OnClick takes precedence; the action link runs only when no OnClick is set and the control
    // is not designing.
    if (OnClick)
        OnClick(this);
    else if (FActionLink != nullptr && !HasState(csDesigning))
        FActionLink->Execute();
}

TBasicAction* TControl::Action() const
{
    return FActionLink != nullptr ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value)
{
    // A null action drops the link. Otherwise the link is made on first use through the virtual
    // CreateActionLink, so a subclass can supply its own link type.
    if (Value == nullptr) {
        FActionLink.reset();
        return;
    }
    if (FActionLink == nullptr)
        FActionLink = CreateActionLink();
    FActionLink->SetAction(Value);
    ActionChange(Value, true);
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink()
{
    return std::make_unique<TControlActionLink>(this);
}

bool TControl::ExecuteAction(TBasicAction* Action)
{
    // False when there is no action or it does not take this control as its target; true once it
    // has run.
    if (Action == nullptr || !Action->HandlesTarget(this))
        return false;
    Action->ExecuteTarget(this);
    return true;
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (a == nullptr)
        return;
    // The caption counts as a default when it is empty or equals the component name. Example: a
    // button named Button1 with caption Button1 takes the action's caption, while one captioned OK
    // keeps its own.
    if (!CheckDefaults || Caption().isEmpty() || Caption() == Name())
        SetCaption(a->Caption());
    // Under CheckDefaults only an enabled control takes the action's state, so a control disabled
    // by hand stays disabled.
    if (!CheckDefaults || Enabled())
        SetEnabled(a->Enabled());
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::UpdateView()
{
    if (FView)
        TWidgetBridge::ApplyState(this);
}

// ------------------------------------------------------------ TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    // This flag steers AsWinControl and the windowed branches in TControl (WM_SIZE,
    // Handle_On_Show, ClientOrigin).
    FWindowed = true;
    FControlStyle |= csAcceptsControls;
}

TWinControl::~TWinControl()
{
    Destroying();
    // The wait set must not keep this address after the object is gone.
    Set_Handle_On_Show(this, false);
    // A site that goes lets its dock clients go first.
    for (TControl* c : FDockClients)
        c->FHostDockSite = nullptr;
    FDockClients.clear();
    // The windows go before the controls, the first child's first as a
    // removal from the parent does it: Qt searches its list of children from
    // the front, so freeing them from the last cost a search of every sibling
    // each.
    if (TCustomForm* form = GetParentForm())
        form->DefocusControl(this, true);
    // DestroyHandle takes the children's windows down before this control's own.
    DestroyHandle();
    // A windowed control frees the controls placed on it.
    while (!FControls.empty()) {
        // Each child's destructor runs ~TControl, which calls RemoveControl on this parent, so
        // every pass shortens the list and the loop ends when it is empty.
        TControl* c = FControls.back();
        delete c;
    }
    // Leaving the parent here, while the object is still a TWinControl, lets RemoveControl take
    // the windowed branch: defocus, DestroyHandle and removal from the tab list.
    if (Parent() != nullptr)
        Parent()->RemoveControl(this);
    DestroyHandle();
    FWindowed = false;  // what is left of it is a plain control
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    // Walks from Control up through its parents, so a control counts as containing itself.
    for (const TControl* c = Control; c != nullptr; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled) const
{
    // Searches from the end so the topmost child wins. Pos is in this control's client
    // coordinates, matching the children's BoundsRect; hidden children are skipped, and disabled
    // ones too unless AllowDisabled is set.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (AllowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), Pos))
            return c;
    }
    return nullptr;
}

TControl* TWinControl::FindChildControl(const QString& ControlName) const
{
    // Searches direct children only, by name, ignoring case; nested controls are not found.
    for (TControl* c : FControls)
        if (c->Name().compare(ControlName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TWinControl::InsertControl(TControl* AControl)
{
    FControls.push_back(AControl);
    AControl->FParent = this;
    // Windowed children are added to the end of the tab list, so the tab order follows insertion
    // order until SetTabOrder changes it.
    if (auto* wc = AsWinControl(AControl))
        FTabList.push_back(wc);
    if (AControl->FParentFont)
        AControl->DoParentFontChanged();
    if (AControl->FParentColor)
        AControl->DoParentColorChanged();
    if (AControl->FParentShowHint)
        AControl->FShowHint = ShowHint();
    // A window is made for the child only when this control already has one; otherwise this
    // control's CreateHandle makes it later.
    if (HandleAllocated())
        CreateChildHandle(AControl);
    if (AControl->Align() != alNone)
        Realign();
}

void TWinControl::CreateChildHandle(TControl* AControl)
{
    // A windowless child has no window of its own; ParentHandleCreated attaches its view to the
    // parent's window.
    if (auto* wc = AsWinControl(AControl)) {
        if (!Handle_Waits(wc))
            wc->CreateHandle();
    } else {
        AControl->ParentHandleCreated();
    }
}

void TWinControl::RemoveControl(TControl* AControl)
{
    // A control that is not a child of this one is ignored.
    if (FindFromEnds(FControls, AControl) == FControls.end())
        return;
    if (auto* wc = AsWinControl(AControl)) {
        // The focus leaves the child before its window goes, so it does not rest in a window that
        // is being destroyed.
        if (TCustomForm* form = GetParentForm())
            form->DefocusControl(wc, true);
        wc->DestroyHandle();
        EraseFromEnds(FTabList, wc);
    } else {
        AControl->ParentHandleDestroying();
        // A windowed child in its destructor no longer casts: drop it by address.
        EraseFromEnds(FTabList, AControl);
    }
    EraseFromEnds(FControls, AControl);
    AControl->FParent = nullptr;
    // No realign runs while this parent is itself being destroyed.
    if (AControl->Align() != alNone && !HasState(csDestroying))
        Realign();
}

HWND TWinControl::Handle()
{
    // Asking for the handle makes the window, and those of any parents that lack one.
    HandleNeeded();
    return FView.get();
}

void TWinControl::HandleNeeded()
{
    if (HandleAllocated())
        return;
    // Parents are made first from the top, since CreateHandle refuses while the parent has no
    // window.
    if (Parent() != nullptr)
        Parent()->HandleNeeded();
    // The parent's CreateHandle may already have made this window through CreateChildHandle, so it
    // is checked again; a hidden child that waits is skipped there and made here.
    if (!HandleAllocated())
        CreateHandle();
}

void TWinControl::CreateHandle()
{
    if (HandleAllocated())
        return;
    // Without a parent window this returns quietly; HandleNeeded is the call that builds the chain
    // from the top.
    if (Parent() != nullptr && !Parent()->HandleAllocated())
        return;
    // A parentless control placed in FParentWindow also waits for that window to exist.
    if (Parent() == nullptr && FParentWindow != nullptr && !FParentWindow->HandleAllocated())
        return;
    // csCreating is set only while CreateWnd runs.
    FControlState |= csCreating;
    CreateWnd();
    FControlState &= ~csCreating;
    // By index: a child making its window may add a control to this one
    // (a tree's header strip), which then gets its window here too.
    for (std::size_t i = 0; i < FControls.size(); ++i)
        CreateChildHandle(FControls[i]);
    // Children's widgets stack in the order of the child list.
    for (TControl* c : FControls)
        if (QWidget* w = TWidgetBridge::Widget(c))
            w->raise();
    // The style manager hears of the window after the children's windows exist and are stacked.
    TStyleManager::WindowCreated(this);
}

void TWinControl::DestroyHandle()
{
    if (!HandleAllocated())
        return;
    // csDestroyingHandle stays set from the children's teardown through DestroyWnd.
    FControlState |= csDestroyingHandle;
    TStyleManager::WindowDestroyed(this);
    // Its window goes with theirs: nothing the children leave is painted, so
    // each child's window going need not add its place to what waits to be.
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->setUpdatesEnabled(false);
    // A child's window going may free or place a control (a hint, an editor
    // that ends when its window goes): when the list changed under a step
    // the walk starts again, past the children whose windows are gone.
    for (size_t i = 0; i < FControls.size();) {
        TControl* c = FControls[i];
        if (auto* wc = AsWinControl(c))
            wc->DestroyHandle();
        else
            c->ParentHandleDestroying();
        // The step moves on only if the same child still sits at index i; otherwise the walk
        // starts again from 0. Example: with children A, B, C, if B's window going frees A, the
        // list is B, C and index 1 holds C, so the walk restarts, and children whose windows are
        // already gone return at once from DestroyHandle.
        i = i < FControls.size() && FControls[i] == c ? i + 1 : 0;
    }
    // Drawing in progress ends before the view goes, so no drawing outlives the widget.
    EndDrawNow();
    DestroyWnd();
    FControlState &= ~csDestroyingHandle;
}

void TWinControl::RecreateWnd()
{
    if (!HandleAllocated())
        return;
    // Only a control that has a window is rebuilt, and the focus is given back if it had it
    // before.
    const bool hadFocus = Focused();
    DestroyHandle();
    HandleNeeded();
    if (hadFocus)
        SetFocus();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = FText;
    // The style bits mirror the control's current state; WS_VISIBLE and WS_DISABLED come from
    // Visible and Enabled at the moment of the call.
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // A parentless control names FParentWindow as its window parent.
    Params.WndParent = Parent() != nullptr ? Parent() : FParentWindow;
    Params.WinClassName = ClassName();
}

DWORD GetWindowLong(TWinControl* Control, int Index)
{
    if (Control == nullptr)
        return 0;
    TCreateParams params;
    Control->CreateParams(params);
    // The answer comes from what CreateParams gives now, not from a live window; any index other
    // than the style and the extended style gives 0.
    return Index == GWL_EXSTYLE ? params.ExStyle : Index == GWL_STYLE ? params.Style : 0;
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // The widget's parent comes from the bridge; when it has none, the client widget of the window
    // parent named in Params is used.
    QWidget* parent = TWidgetBridge::ParentWidget(this);
    if (parent == nullptr && Params.WndParent != nullptr)
        parent = TWidgetBridge::Client(Params.WndParent);
    auto* w = new QWidget(parent);
    // Only a parentless window asking for WS_POPUP that is not a form gets popup flags.
    if (parent == nullptr && (Params.Style & WS_POPUP) && dynamic_cast<TCustomForm*>(this) == nullptr) {
        // A popup window (a drop-down list, a hint): no frame, over the others.
        Qt::WindowFlags f = Qt::Tool | Qt::FramelessWindowHint;
        if (Params.ExStyle & WS_EX_TOPMOST)
            f |= Qt::WindowStaysOnTopHint;
        // A disabled popup is never activated and takes no input: the window
        // below keeps the focus and the mouse.
        if (Params.Style & WS_DISABLED)
            f = (f & ~Qt::Tool) | Qt::ToolTip | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput;
        w->setWindowFlags(f);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setProperty("arvintoPopup", true);
        // A layered window shows its picture's alpha over what lies below.
        if (Params.ExStyle & WS_EX_LAYERED) {
            w->setAttribute(Qt::WA_TranslucentBackground);
            w->setAttribute(Qt::WA_NoSystemBackground);
        }
    }
    // Qt never moves the focus here by a click or Tab on its own; SetFocus still sets it directly
    // through setFocus.
    w->setFocusPolicy(Qt::NoFocus);
    // An input method serves the window while its control takes typed
    // characters (the bridge answers Qt's query for it).
    w->setAttribute(Qt::WA_InputMethodEnabled, true);
    // A window that is transparent to hit tests lets every mouse message
    // through to the window beneath.
    TMessage hit{WM_NCHITTEST, 0, 0, 0};
    // The control is asked for its hit test before the widget is attached; Result starts at 0.
    CallWindowProc(hit);
    if (hit.Result == HTTRANSPARENT)
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // After this the bridge holds the widget as the control's view, and HandleAllocated reports
    // it.
    TWidgetBridge::Attach(this, w, true);
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    CreateWindowHandle(params);
}

void TWinControl::DestroyWnd()
{
    FView.reset();
}

void TWinControl::UpdateView()
{
    TControl::UpdateView();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // Children that follow this control's font get CM_PARENTFONTCHANGED and copy it in
    // DoParentFontChanged.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::SetTextValue(const QString& value)
{
    FText = value;
    // Only a top-level widget shows a title, so only such a widget's title is set.
    if (QWidget* w = TWidgetBridge::Widget(this); w != nullptr && w->isWindow())
        w->setWindowTitle(value);
    Invalidate();
}

bool TWinControl::Showing() const
{
    return Visible() && Parent() != nullptr && Parent()->Showing();
}

bool TWinControl::CanFocus() const
{
    TCustomForm* form = GetParentForm();
    // A control can take the focus only on a visible, enabled form.
    if (form == nullptr || !form->Visible() || !form->Enabled())
        return false;
    // Every control from this one up to the form, excluding the form, must be visible and enabled;
    // reaching null first means the control is not on that form. For the form itself the loop does
    // not run.
    for (const TWinControl* c = this; c != form; c = c->Parent())
        if (c == nullptr || !c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm();
    // Going through the form lets it record the focused control. The form itself, or a control
    // with no form, sets Qt focus directly.
    if (form != nullptr && form != this)
        form->FocusControl(this);
    else if (QWidget* w = TWidgetBridge::Widget(this))
        w->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    QWidget* w = TWidgetBridge::Widget(this);
    if (w == nullptr)
        return false;
    QWidget* f = QApplication::focusWidget();
    // An inner widget that the bridge maps back to this control also counts, so the focus may sit
    // in an editor's own child widget.
    return f != nullptr && (f == w || TWidgetBridge::ControlOf(f) == this);
}

Integer TWinControl::TabOrder() const
{
    if (Parent() == nullptr)
        return -1;
    // The position counts among the windowed siblings in the parent's tab list; -1 without a
    // parent or when not listed.
    const auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : Integer(it - list.begin());
}

void TWinControl::SetTabOrder(Integer value)
{
    if (Parent() == nullptr)
        return;
    auto& list = Parent()->FTabList;
    EraseFromEnds(list, this);
    // The value is clamped after this control is erased. Example: with three siblings, value 10
    // clamps to 2, the size of the remaining list, and puts the control last; a negative value
    // puts it first.
    value = std::clamp<Integer>(value, 0, Integer(list.size()));
    list.insert(list.begin() + value, this);
}

std::vector<TWinControl*> TWinControl::GetTabOrderList() const
{
    std::vector<TWinControl*> out;
    // Depth first: each control comes before the controls inside it, so tabbing enters a
    // container's children right after the container.
    for (TWinControl* c : FTabList) {
        out.push_back(c);
        const auto sub = c->GetTabOrderList();
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const
{
    // The whole nested tab order is searched, not just direct children.
    const auto list = GetTabOrderList();
    if (list.empty())
        return nullptr;
    const Integer n = Integer(list.size());
    Integer start = -1;
    for (Integer i = 0; i < n; ++i)
        if (list[size_t(i)] == CurControl)
            start = i;
    // An unknown CurControl starts at the end going forward, or at the start going back, so the
    // first step lands on index 0 or on n - 1. Example: n = 4 forward from -1 gives start 3, then
    // (3 + 1) % 4 = 0.
    if (start < 0)
        start = GoForward ? n - 1 : 0;
    Integer i = start;
    for (Integer k = 0; k < n; ++k) {
        // At most n steps, wrapping around, so CurControl itself is the last one tried.
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[size_t(i)];
        // CheckParent keeps the search to direct children of this control.
        if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // Without the tab-stop check (arrow keys) only the siblings take part.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::EnableAlign()
{
    // A level already at 0 stays there. Only the call that brings it to 0 realigns.
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign()
{
    DoAlign();
}

void TWinControl::Broadcast(TMessage& Message)
{
    // The size is read again each step, and the first child to set a nonzero Result stops the
    // broadcast.
    for (size_t i = 0; i < FControls.size(); ++i) {
        FControls[i]->WndProc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(Cardinal Msg)
{
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::SetMirroredClient(bool Value)
{
    if (FMirroredClient == Value)
        return;
    // The flag is stored before the view and child placement run, since both read it.
    FMirroredClient = Value;
    if (QWidget* w = TWidgetBridge::Widget(this)) {
        // Qt's own child widgets (an editor's text) read the same way.
        w->setLayoutDirection(Value ? Qt::RightToLeft : Qt::LeftToRight);
        w->update();
    }
    UpdateView();
    // The children's widget positions depend on the mirroring, so each one's geometry is applied
    // again.
    PlaceChildren();
}

void TWinControl::PlaceChildren()
{
    for (TControl* c : FControls)
        TWidgetBridge::ApplyGeometry(c);
}

void TWinControl::ResizeChildrenFor(const TSize& oldClient)
{
    const TRect cr = ClientRect();
    // The change from the last seen client size moves the anchored children, then alignment lays
    // out the aligned ones. Example: 200x100 growing to 260x100 gives dx 60 and dy 0.
    ApplyAnchors(cr.Width() - oldClient.cx, cr.Height() - oldClient.cy);
    FLastClientSize = {cr.Width(), cr.Height()};
    DoAlign();
}

void TWinControl::ApplyAnchors(Integer dx, Integer dy)
{
    if (dx == 0 && dy == 0)
        return;
    // Aligned children are left to DoAlign.
    for (TControl* c : FControls) {
        if (c->Align() != alNone)
            continue;
        const TAnchors a = c->Anchors();
        // Held at the left and top edges, a control stays where it is.
        if ((a & akLeft) && (a & akTop) && !(a & akRight) && !(a & akBottom))
            continue;
        // With dx 60: akRight alone adds 60 to Left, akLeft with akRight adds 60 to the width, and
        // neither adds 30. Integer halving drops the odd unit, so dx 61 also gives 30.
        Integer l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        if (a & akRight) {
            if (a & akLeft) w += dx;
            else l += dx;
        } else if (!(a & akLeft)) {
            // A control held on neither side moves by half the change, keeping its place relative
            // to the middle.
            l += dx / 2;
        }
        if (a & akBottom) {
            if (a & akTop) h += dy;
            else t += dy;
        } else if (!(a & akTop)) {
            t += dy / 2;
        }
        // Width and height are clamped at 0 when the area shrinks past a stretched control's size.
        c->SetBounds(l, t, std::max(w, 0), std::max(h, 0));
    }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Collects the visible children with one alignment and orders them from the edge inward;
    // stable_sort keeps list order for ties.
    auto take = [&](TAlign kind) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == kind && c->Visible())
                list.push_back(c);
        // Bottom and right controls sort by their far edge, descending, so the one nearest that
        // edge is placed first.
        std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
            switch (kind) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        return list;
    };
    // Order matters: tops, then bottoms take the full width; lefts and rights take the height that
    // remains; the client child takes the rest. Example: 300x200 with a top of 30, a bottom of 20
    // and a left of 50 gives the left control 0,30,50,150 and the client control 50,30,250,150.
    for (TControl* c : take(alTop)) {
        c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), c->Height());
        Rect.Top += c->Height();
    }
    for (TControl* c : take(alBottom)) {
        Rect.Bottom -= c->Height();
        c->SetBounds(Rect.Left, Rect.Bottom, Rect.Width(), c->Height());
    }
    for (TControl* c : take(alLeft)) {
        c->SetBounds(Rect.Left, Rect.Top, c->Width(), Rect.Height());
        Rect.Left += c->Width();
    }
    for (TControl* c : take(alRight)) {
        Rect.Right -= c->Width();
        c->SetBounds(Rect.Right, Rect.Top, c->Width(), Rect.Height());
    }
    // Every client-aligned child gets the same rectangle, clamped at 0 when the edges have used up
    // the area.
    for (TControl* c : take(alClient))
        c->SetBounds(Rect.Left, Rect.Top, std::max(Rect.Width(), 0), std::max(Rect.Height(), 0));
}

void TWinControl::DoAlign()
{
    // Alignment is skipped while disabled, while it already runs and while the control is going.
    if (FAlignLevel > 0 || FAligning || HasState(csDestroying))
        return;
    // FAligning blocks re-entry: each SetBounds of an aligned child calls the parent's Realign,
    // which would otherwise restart the layout.
    FAligning = true;
    TRect r = AlignRect();
    AlignControls(nullptr, r);
    FAligning = false;
}

void TWinControl::Invalidate()
{
    TControl::Invalidate();
}

void TWinControl::Update()
{
    TControl::Update();
}

void TWinControl::Repaint()
{
    TControl::Repaint();
}

void TWinControl::WndProc(TMessage& Message)
{
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DOCKCLIENT: {
        // Takes the control where the drag's frame showed it.
        auto* source = reinterpret_cast<TDragDockObject*>(Message.WParam);
        // WParam carries the drag's dock object, and Result 1 reports that the control was docked.
        Message.Result = 0;
        if (source != nullptr && source->Control() != nullptr) {
            source->Control()->Dock(this, source->DockRect);
            Message.Result = 1;
        }
        return;
    }
    case CM_UNDOCKCLIENT:
    case CM_DOCKNOTIFICATION:
        Message.Result = 0;
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // DefaultHandler runs only when the key survives the form preview and the control's
        // handlers.
        if (DoKeyDown(Message))
            DefaultHandler(Message);
        break;
    case CN_KEYDOWN: {
        const Word key = Word(Message.WParam);
        // The control and its parents hear the key first (a page control
        // turns its pages with Ctrl+Tab whichever of its controls has the
        // focus, and whatever that control does with Tab).
        if (Perform(CM_CHILDKEY, key, LPARAM(this)) != 0) {
            // A parent that answers CM_CHILDKEY with nonzero consumes the key, and no dialog-key
            // handling follows.
            Message.Result = 1;
            break;
        }
        // Tab, the arrows, Enter and Escape are dialog keys unless the
        // control asks for them: the form moves the focus or clicks its
        // default or cancel button, and the key goes no further.
        LRESULT mask = 0;
        // Left to down is the range of the four arrow keys, which share one mask.
        if (key == VK_TAB) mask = DLGC_WANTTAB;
        else if (key >= VK_LEFT && key <= VK_DOWN) mask = DLGC_WANTARROWS;
        else if (key == VK_RETURN || key == VK_ESCAPE || key == VK_CANCEL) mask = DLGC_WANTALLKEYS;
        Message.Result = 0;
        // Example: Tab in a control whose dialog code lacks DLGC_WANTTAB, and which answers 0 to
        // CM_WANTSPECIALKEY, goes to the form as CM_DIALOGKEY.
        if (mask != 0 && Perform(CM_WANTSPECIALKEY, key) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0) {
            TCustomForm* form = GetParentForm();
            if (form != nullptr && form->Perform(CM_DIALOGKEY, key) != 0)
                Message.Result = 1;
        }
        break;
    }
    case CN_CHAR: {
        // A character the control does not take may be a form accelerator.
        Message.Result = 0;
        // With Alt held down the character is offered to the form even if the control wants
        // characters.
        if (!(Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) || GetKeyState(VK_MENU) < 0) {
            TCustomForm* form = GetParentForm();
            if (form != nullptr && form->Perform(CM_DIALOGCHAR, Message.WParam) != 0)
                Message.Result = 1;
        }
        break;
    }
    case CN_KEYUP: Message.Result = 0; break;
    case CM_CHILDKEY:
        // Passed up the parent chain; a control with no parent answers 0, so only a handler that
        // overrides this can claim the key.
        Message.Result = Parent() != nullptr ? Parent()->Perform(CM_CHILDKEY, Message.WParam, Message.LParam) : 0;
        break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        // These reach the children one by one until one sets Result.
        Broadcast(Message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(Message))
            DefaultHandler(Message);
        break;
    case WM_CHAR:
        if (DoKeyPress(Message))
            DefaultHandler(Message);
        break;
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm();
        // A form that refuses the focus change also keeps the native default from running.
        if (form != nullptr && form != this && !form->SetFocusedControl(this))
            break;
        DefaultHandler(Message);
        break;
    }
    case CM_ENTER: DoEnter(); break;
    case WM_SETREDRAW:
        // Redrawing off keeps the window's picture until it is switched on.
        if (QWidget* w = TWidgetBridge::Widget(this))
            w->setUpdatesEnabled(Message.WParam != 0);
        break;
    case WM_SIZE:
        // The client size is read again here, not taken from LParam.
        ResizeChildrenFor(FLastClientSize);
        // The Resize event is held back while loading.
        if (!HasState(csLoading))
            Resize();
        break;
    case CM_EXIT: DoExit(); break;
    // FDlgCode tells CN_KEYDOWN and CN_CHAR which keys and characters the control takes itself.
    case WM_GETDLGCODE: Message.Result = FDlgCode; break;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const QString*>(Message.LParam);
        // LParam points to a QString here, not to a character buffer.
        if (text != nullptr)
            SetText(*text);
        Message.Result = 1;
        break;
    }
    case WM_GETTEXT: {
        auto* text = reinterpret_cast<QString*>(Message.LParam);
        if (text != nullptr)
            *text = GetText();
        // The result is the text length, whether or not a buffer was given.
        Message.Result = GetText().size();
        break;
    }
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
        TControl::Dispatch(Message);
        // After this control repaints, children that follow its colour are told; children
        // following the font are told in FontChanged instead.
        if (Message.Msg == CM_COLORCHANGED)
            NotifyControls(CM_PARENTCOLORCHANGED);
        break;
    default:
        TControl::Dispatch(Message);
        break;
    }
}

bool TWinControl::PassWheelUnfocused(TMessage& Message)
{
    // False for other messages or when this control has the focus. Otherwise the wheel goes to the
    // parent, whose answer lands in Result.
    if (Message.Msg != WM_MOUSEWHEEL || Focused())
        return false;
    // A control with no parent still returns true, leaving Result as it was.
    if (TWinControl* parent = Parent())
        Message.Result = parent->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    TControl::DefaultHandler(Message);
}

bool TWinControl::DoKeyDown(TMessage& Message)
{
    Word key = Word(Message.WParam);
    const TShiftState shift = KeyDataToShiftState();
    TCustomForm* form = GetParentForm();
    // A form with KeyPreview sees the key first; setting it to 0 ends the key there, and false
    // skips the native default.
    if (form != nullptr && form != this && form->KeyPreview() && form->OnKeyDown) {
        form->OnKeyDown(form, key, shift);
        // The possibly changed key is written back, so later handlers and the native default see
        // it.
        Message.WParam = key;
        if (key == 0)
            return false;
    }
    KeyDown(key, shift);
    Message.WParam = key;
    return key != 0;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
    Word key = Word(Message.WParam);
    const TShiftState shift = KeyDataToShiftState();
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->KeyPreview() && form->OnKeyUp) {
        form->OnKeyUp(form, key, shift);
        Message.WParam = key;
        if (key == 0)
            return false;
    }
    KeyUp(key, shift);
    Message.WParam = key;
    return key != 0;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
    // Characters follow the same preview rule as keys, with a character of 0 meaning consumed.
    QChar key(char16_t(Message.WParam));
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->KeyPreview() && form->OnKeyPress) {
        // The form may replace the character before the control sees it.
        form->OnKeyPress(form, key);
        Message.WParam = key.unicode();
        if (key.unicode() == 0)
            return false;
    }
    KeyPress(key);
    Message.WParam = key.unicode();
    return key.unicode() != 0;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// ------------------------------------------------------------ TOwnCanvas

TOwnCanvas::TOwnCanvas() = default;

TOwnCanvas::~TOwnCanvas()
{
    EndDrawNow();
}

TCanvas* TOwnCanvas::Get(TControl* Control) const
{
    // The canvas is made on first use; Control matters only for that first call.
    if (!FCanvas)
        FCanvas = std::make_unique<TControlCanvas>(Control);
    return FCanvas.get();
}

void TOwnCanvas::StartPaint(TControl* Control, QPainter* Painter, TColor Color)
{
    // Makes sure the canvas exists, since StopPaint and EndDrawNow use FCanvas.
    Get(Control);
    FCanvas->StartPaint(Painter);
    // Font and brush colour are set again at every paint from the control's current values.
    FCanvas->SetFont(Control->Font());
    FCanvas->Brush()->SetColor(Color);
}

void TOwnCanvas::StopPaint()
{
    // Relies on StartPaint having made the canvas.
    FCanvas->StopPaint();
}

void TOwnCanvas::EndDrawNow()
{
    if (FCanvas)
        FCanvas->EndDrawNow();
}

// ------------------------------------------------------------ TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner)
{
}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const
{
    return FCanvas.Get(const_cast<TCustomControl*>(this));
}

void TCustomControl::PaintHandler(QPainter* painter)
{
    // The control's colour becomes the canvas brush colour for this paint.
    FCanvas.StartPaint(this, painter, Color());
    // The painter lives for this paint only: the canvas lets it go however
    // the paint ends, a thrown exception included.
    const TScopeExit stop([this] { FCanvas.StopPaint(); });
    Paint();
}

void TCustomControl::EndDrawNow()
{
    FCanvas.EndDrawNow();
}

// ------------------------------------------------------------ TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner)
{
}

TGraphicControl::~TGraphicControl()
{
    // Drawing ends and the view goes while the object is still a TGraphicControl.
    FCanvas.EndDrawNow();
    FView.reset();
}

TCanvas* TGraphicControl::Canvas() const
{
    return FCanvas.Get(const_cast<TGraphicControl*>(this));
}

void TGraphicControl::PaintHandler(QPainter* painter)
{
    FCanvas.StartPaint(this, painter, Color());
    // The painter lives for this paint only: the canvas lets it go however
    // the paint ends, a thrown exception included.
    const TScopeExit stop([this] { FCanvas.StopPaint(); });
    Paint();
}

void TGraphicControl::EndDrawNow()
{
    FCanvas.EndDrawNow();
}

void TGraphicControl::ParentHandleCreated()
{
    // A windowless control gets a view only when its parent's window exists, through the bridge.
    TWidgetBridge::AttachView(this);
}

void TGraphicControl::ParentHandleDestroying()
{
    // Drawing on the view ends before the view is dropped.
    FCanvas.EndDrawNow();
    FView.reset();
}

bool IsAccel(QChar ch, const QString& caption)
{
    // A doubled ampersand is a literal one and is skipped; the first single ampersand followed by
    // a character decides the result. Example: in "&&Save &As" the pair is skipped, and "&A"
    // matches 'a' or 'A'.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Both sides are compared upper-cased, so the match ignores case.
        return caption[i + 1].toUpper() == ch.toUpper();
    }
    return false;
}
