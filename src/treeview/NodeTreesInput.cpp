// Keyboard and mouse input: the messages the tree answers, moving the focus
// and extending the selection by key, pressing check boxes by key and mouse,
// clicks on buttons, labels and empty space, double clicks, hot tracking,
// incremental search and the window timers.

#include <QWidget>

#include "platform/Form.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/WidgetBridge.h"
#include "treeview/NodeTreeAccessibility.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

// The input's steps that only this file takes.
struct TBaseNodeTree::TInputSteps {
    // Shared step for all three button presses. It sets the given button state, and it stops there
    // while the header reports any state. Otherwise it passes the press to the base control. For
    // middle and right presses it then applies the wheel-panning and click-select options. Last,
    // it hit tests the press point and hands off to HandleMouseDown.
    static void MousePress(TBaseNodeTree& T, TMessage& Message, TNodeTreeStates ButtonState);
    // Kills the search timer, empties the search buffer and forgets the last hit. It leaves the
    // incremental-search tree states alone, so callers that end a search clear those themselves.
    static void ClearIncrementalSearch(TBaseNodeTree& T);
    // Steps one node forward or back through the nodes the current incremental-search mode visits.
    // A null Node yields the first or last such node. Wrap lets running off one end restart at the
    // other; without it the walk ends with null.
    static PDataNode NextSearchCandidate(TBaseNodeTree& T, PDataNode Node, bool Forward, bool Wrap);
    // Allows a height drag only with the node-height-resize option on, for a real node other than
    // the root, in a valid column marked coFixed. After those checks, the OnCanSplitterResizeNode
    // event may still change the answer either way.
    static bool CanSplitterResizeNode(TBaseNodeTree& T, TPoint P, PDataNode Node, TColumnIndex Column);
    // The cursor for the mouse at the last client position it moved to.
    static void UpdateCursor(TBaseNodeTree& T);
    // F1: the help context of the focused node, its parents, then the
    // control's and its parents'; shown with the application's help.
    static void ShowNodeHelp(TBaseNodeTree& T);
};

// ---------------------------------------------------------------- messages

void TBaseNodeTree::WndProc(TMessage& Message)
{
    // The header sees every message first and may take it.
    if (FHeader && FHeader->HandleHeaderMessage(Message))
        return;
    // Hint messages are answered here and never reach the base control's window procedure.
    switch (Message.Msg) {
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_HINTSHOWPAUSE: CMHintShowPause(Message); return;
    default: break;
    }
    // Every message the header did not take, other than the two hint messages, goes on to the base
    // control's window procedure.
    TCustomControl::WndProc(Message);
}

// Each case either answers its message fully and returns, or breaks out to the base control's
// Dispatch at the end. Several cases call the base first and then do the tree's own work, so that
// order is part of each case's behaviour.
void TBaseNodeTree::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Arrow keys and characters always go to the tree. Tab is claimed only when FWantTabs is
        // set; otherwise the dialog manager keeps it for moving the focus.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FWantTabs ? DLGC_WANTTAB : 0);
        return;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The low word of WParam is the scroll code. A non-zero LParam is used as the position;
        // when LParam is zero, the high word of WParam is used instead.
        ScrollMessage(Message.Msg == WM_VSCROLL, Message.WParamLo(), Message.LParam != 0 ? Integer(Message.LParam) : Integer(Message.WParamHi()));
        Message.Result = 0;
        return;
    case WM_CHANGESTATE: {
        // The message packs the states to enter into WParam and the states to leave into LParam,
        // four bits each. Bit 1 maps to tsStopValidation, 2 to tsUseCache, 4 to tsValidating and 8
        // to tsValidationNeeded. WParam 5 therefore enters tsStopValidation and tsValidating. Any
        // higher bits are ignored.
        auto decode = [](WPARAM bits) {
            TNodeTreeStates s = 0;
            if (bits & 1)
                s |= tsStopValidation;
            if (bits & 2)
                s |= tsUseCache;
            if (bits & 4)
                s |= tsValidating;
            if (bits & 8)
                s |= tsValidationNeeded;
            return s;
        };
        DoStateChange(decode(Message.WParam), decode(WPARAM(Message.LParam)));
        return;
    }
    case TVM_GETITEMRECT: {
        // The buffer holds an item handle on entry (ItemHandleOf).
        auto* buffer = reinterpret_cast<Integer*>(Message.LParam);
        // A null buffer, or a handle that maps to no node, gives a result of 0.
        PDataNode node = buffer ? NodeOfItemHandle(*reinterpret_cast<LPARAM*>(buffer)) : nullptr;
        // Only a visible node gives a result of 1. In every other case the buffer keeps the handle
        // it arrived with.
        Message.Result = node && IsVisible(node);
        if (Message.Result) {
            // A non-zero WParam is passed as GetDisplayRect's third argument. The rectangle then
            // overwrites the buffer as four Integers: left, top, right and bottom. The buffer must
            // therefore have room for four Integers, even though it arrived holding a single
            // LPARAM handle.
            const TRect r = GetDisplayRect(node, NoColumn, Message.WParam != 0);
            buffer[0] = r.Left;
            buffer[1] = r.Top;
            buffer[2] = r.Right;
            buffer[3] = r.Bottom;
        }
        return;
    }
    case CM_DRAG: CMDrag(Message); return;
    case CM_SYSCOLORCHANGE:
        // The base control handles the colour change first. Then the tree reloads its
        // colour-mapped images, and the message is handed to the default handler again as
        // WM_SYSCOLORCHANGE.
        TCustomControl::Dispatch(Message);
        NodeTreesShared::ReloadColourMappedImages();
        Message.Msg = WM_SYSCOLORCHANGE;
        DefaultHandler(Message);
        return;
    case WM_SETCURSOR:
        // During wheel panning or scrolling the tree leaves the cursor alone, and the message
        // falls through to the base control.
        if (!HasTreeState(tsWheelPanning | tsWheelScrolling)) {
            // Over a node edge that may be dragged: the splitter cursor;
            // over the hot node: the hot cursor.
            TCursor cursor = crDefault;
            // An active height drag keeps the splitter cursor even when the pointer leaves the
            // node edge.
            if (HasTreeState(tsNodeHeightTracking)) {
                cursor = crVSplit;
            } else if (FOptions->FMiscOptions & toNodeHeightResize) {
                THitInfo hit;
                // The hit test uses the last client position MouseMove stored, not the message's
                // data. That lets UpdateCursor send an empty WM_SETCURSOR and still get a hit
                // test.
                GetHitTestInfoAt(FLastMousePos.X, FLastMousePos.Y, true, hit);
                if ((hit.HitPositions & hiOnItem) && (hit.HitPositions & (hiUpperSplitter | hiLowerSplitter)) && hit.HitNode) {
                    // A hit on an upper edge resizes the previous visible node, the one whose
                    // lower edge it is. A hit on a lower edge resizes the hit node itself.
                    PDataNode above = (hit.HitPositions & hiUpperSplitter) ? GetPreviousVisible(hit.HitNode, true) : hit.HitNode;
                    if (TInputSteps::CanSplitterResizeNode(*this, FLastMousePos, above, hit.HitColumn))
                        cursor = crVSplit;
                }
            }
            if (cursor == crDefault)
                cursor = (FOptions->FPaintOptions & toHotTrack) && FCurrentHotNode && FHotCursor != crDefault ? FHotCursor : Cursor();
            // The OnGetCursor event may still replace the chosen cursor before it is set on the
            // widget.
            DoGetCursor(cursor);
            if (QWidget* w = TWidgetBridge::Widget(this))
                w->setCursor(CursorShape(cursor));
            // A result of 1 tells the sender that the cursor has been set.
            Message.Result = 1;
            return;
        }
        break;
    case WM_GETOBJECT: WMGetObject(Message); return;
    case TVM_GETITEMW: TVMGetItem(Message); return;
    case TVM_GETNEXTITEM: TVMGetNextItem(Message); return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_TIMER:
        // WParam holds the timer id. Ids not listed here break out to the base control's Dispatch.
        switch (Message.WParam) {
        case EditTimer: DoEdit(); return;
        case ScrollTimer:
            // The first tick after a scroll was armed turns it into active scrolling, cancels any
            // hint and restarts the timer at FAutoScrollInterval. Every tick, the first included,
            // then takes one scroll step.
            if (HasTreeState(tsScrollPending)) {
                if (Application)
                    Application->CancelHint();
                SetTreeTimer(ScrollTimer, FAutoScrollInterval);
                DoStateChange(tsScrolling, tsScrollPending);
            }
            ScrollTimerStep();
            return;
        case ChangeTimer:
            // A change timer that fires with no change pending kills itself, so it does not keep
            // ticking.
            if (HasTreeState(tsChangePending))
                DoChange(FLastChangedNode);
            else
                KillTreeTimer(ChangeTimer);
            return;
        case StructureChangeTimer: DoStructureChange(FLastStructureChangeNode, FLastStructureChangeReason); return;
        // This tick means typing paused longer than the search timeout. Searching ends and the
        // buffer is emptied, so the next typed character starts a new search from scratch.
        case SearchTimer: DoStateChange(0, tsIncrementalSearching); TInputSteps::ClearIncrementalSearch(*this); return;
        case ExpandTimer: ExpandDropTarget(); return;
        case HeaderTimer:
        // The header and theme-change timers are only stopped when they fire.
        case ThemeChangedTimer: KillTreeTimer(Message.WParam); return;
        default: break;
        }
        break;
    case WM_CHAR:
        // Only a character that KeyDown armed by setting tsIncrementalSearchPending is searched.
        // The flag is cleared right after, so each armed key feeds exactly one character.
        if (HasTreeState(tsIncrementalSearchPending)) {
            // A character beyond the Basic Multilingual Plane is searched whole.
            const QString typed = CharOfMessage(Message);
            // WParam's code is passed as the first unit. When the typed text has two UTF-16 units,
            // its second unit is passed as the trail. A one-unit character passes 0, and the
            // search then appends one unit only.
            HandleIncrementalSearch(Word(Message.WParam), typed.size() == 2 ? Word(typed[1].unicode()) : Word(0));
            DoStateChange(0, tsIncrementalSearchPending);
        }
        break;
    // The three button-down messages all go to MousePress and return without reaching the base
    // Dispatch at the end. MousePress calls the base itself, unless the header is busy.
    case WM_LBUTTONDOWN: TInputSteps::MousePress(*this, Message, tsLeftButtonDown); return;
    case WM_RBUTTONDOWN: TInputSteps::MousePress(*this, Message, tsRightButtonDown); return;
    case WM_MBUTTONDOWN: TInputSteps::MousePress(*this, Message, tsMiddleButtonDown); return;
    case WM_LBUTTONUP: {
        // Releasing the left button always ends height tracking, whether armed or active. This
        // happens before the release is hit tested and handled.
        DoStateChange(0, tsNodeHeightTracking | tsNodeHeightTrackPending | tsLeftButtonDown);
        const TPoint p = PointFromLParam(Message.LParam);
        THitInfo hit;
        GetHitTestInfoAt(p.X, p.Y, true, hit);
        // The tree's own release handling runs before the base control sees the message.
        HandleMouseUp(Message, hit);
        TCustomControl::Dispatch(Message);
        return;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const bool right = Message.Msg == WM_RBUTTONUP;
        // A right release clears tsPopupMenuShown here, before the menu step further down.
        // ShowNodePopupMenu can then set it again for this release only, and WM_CONTEXTMENU
        // returns early while it is set.
        DoStateChange(0, right ? (tsRightButtonDown | tsPopupMenuShown) : tsMiddleButtonDown);
        // On a middle release during wheel panning, the outcome depends on the panning mode. If
        // the pointer never moved far enough to leave scrolling mode, only tsWheelPanning is
        // dropped and scrolling goes on. Otherwise panning ends. Either way, the base control does
        // not see the release.
        if (!right && HasTreeState(tsWheelPanning | tsWheelScrolling)) {
            if (HasTreeState(tsWheelScrolling))
                DoStateChange(0, tsWheelPanning);
            else
                EndWheelPanning();
            return;
        }
        if (right) {
            if (Application)
                Application->CancelHint();
            // A right release during a rubber-band selection cancels the band, but only when the
            // control has a popup menu of its own.
            if (IsMouseSelecting() && PopupMenu() != nullptr) {
                DoStateChange(0, tsDrawSelPending | tsDrawSelecting);
                Invalidate();
            }
        }
        TCustomControl::Dispatch(Message);
        const TNtSelectionOptions sel = FOptions->FSelectionOptions;
        const TPoint p = PointFromLParam(Message.LParam);
        THitInfo hit;
        GetHitTestInfoAt(p.X, p.Y, true, hit);
        // The node is kept from before the release's events, so the menu step below can tell
        // whether those events freed it.
        const TKeptNode node(this, hit.HitNode);
        // A right or middle release runs the release handling only when its click-select option is
        // on. Left releases arrive through WM_LBUTTONUP instead.
        if ((right && (sel & toRightClickSelect)) || (!right && (sel & toMiddleClickSelect)))
            HandleMouseUp(Message, hit);
        // Without a menu of its own the tree asks the owner for the node's
        // menu (a node the release's events freed has none).
        if (right && PopupMenu() == nullptr && !node.Freed())
            ShowNodePopupMenu(hit.HitNode, hit.HitColumn, p);
        return;
    }
    case WM_CONTEXTMENU:
        // A context-menu request cancels the pending clear, the pending edit and any pending drag
        // armed by the press.
        DoStateChange(0, tsClearPending | tsEditPending | tsOLEDragPending | tsVCLDragPending);
        // When the right-button release already showed a menu, the request is swallowed and the
        // base control never sees it.
        if (HasTreeState(tsPopupMenuShown))
            return;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // A double click enters both its double-click state and its button-down state, as a press
        // would. At the end only the double-click state is removed, so the button state stays
        // until the matching button-up clears it.
        const TNodeTreeStates state = Message.Msg == WM_LBUTTONDBLCLK ? tsLeftDblClick : Message.Msg == WM_RBUTTONDBLCLK ? tsRightDblClick : tsMiddleDblClick;
        const TNodeTreeStates button = Message.Msg == WM_LBUTTONDBLCLK ? tsLeftButtonDown : Message.Msg == WM_RBUTTONDBLCLK ? tsRightButtonDown : tsMiddleButtonDown;
        DoStateChange(state | button);
        TCustomControl::Dispatch(Message);
        const TNtSelectionOptions sel = FOptions->FSelectionOptions;
        // Left double clicks are always handled. Right and middle double clicks are handled only
        // with their click-select options.
        if (Message.Msg == WM_LBUTTONDBLCLK || (Message.Msg == WM_RBUTTONDBLCLK && (sel & toRightClickSelect)) ||
            (Message.Msg == WM_MBUTTONDBLCLK && (sel & toMiddleClickSelect))) {
            const TPoint p = PointFromLParam(Message.LParam);
            THitInfo hit;
            GetHitTestInfoAt(p.X, p.Y, true, hit);
            HandleMouseDblClick(Message, hit);
        }
        DoStateChange(0, state);
        return;
    }
    case WM_SETFOCUS:
        TCustomControl::Dispatch(Message);
        // Gaining focus repaints the whole tree. The one exception is a tree with nothing selected
        // and unfocused ghosting on, which is not repainted.
        if (!(FSelectionCount == 0 && (FOptions->FPaintOptions & toGhostedIfUnfocused)))
            Invalidate();
        return;
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        if (HasTreeState(tsHint) && Application)
            Application->CancelHint();
        EndWheelPanning();
        // Losing focus stops these five timers and clears the search. It also ends every pending
        // press, drag, scroll, edit and height-tracking state, so nothing started while focused
        // runs on afterwards. The change and structure-change timers are left running.
        for (UINT_PTR id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer})
            KillTreeTimer(id);
        TInputSteps::ClearIncrementalSearch(*this);
        DoStateChange(0, tsEditPending | tsNodeHeightTracking | tsNodeHeightTrackPending | tsIncrementalSearching | tsLeftButtonDown |
                             tsMiddleButtonDown | tsOLEDragPending | tsRightButtonDown | tsScrolling | tsScrollPending | tsVCLDragPending);
        // With nothing selected and ghosting on, only the focused node is repainted; otherwise the
        // whole tree is.
        if (FSelectionCount == 0 && (FOptions->FPaintOptions & toGhostedIfUnfocused))
            InvalidateNode(FFocusedNode);
        else
            Invalidate();
        return;
    case WM_CANCELMODE:
        // Cancel mode also stops the theme-change timer, which focus loss leaves alone. It also
        // cancels a rubber-band selection. The message then goes on to the base control.
        for (UINT_PTR id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer, ThemeChangedTimer})
            KillTreeTimer(id);
        TInputSteps::ClearIncrementalSearch(*this);
        DoStateChange(0, tsClearPending | tsDrawSelPending | tsDrawSelecting | tsEditPending | tsIncrementalSearching | tsOLEDragPending |
                             tsVCLDragPending);
        break;
    case CM_MOUSELEAVE:
        // Leaving the window stops auto scrolling unless wheel panning or scrolling is active. The
        // hint state is cleared in both cases.
        if (!HasTreeState(tsWheelPanning | tsWheelScrolling)) {
            KillTreeTimer(ScrollTimer);
            DoStateChange(0, tsScrolling | tsScrollPending | tsHint);
        } else {
            DoStateChange(0, tsHint);
        }
        if (FCurrentHotNode) {
            // The third argument is true only when OnHotChange is assigned, the one handler
            // DoHotChange calls.
            const TKeptNode old(this, FCurrentHotNode, bool(OnHotChange));
            DoHotChange(old, nullptr);
            FCurrentHotNode = nullptr;
            // The old hot node is repainted only if it still exists, and only with hot tracking or
            // check support on.
            if (old && (FOptions->FPaintOptions & toHotTrack || FOptions->FMiscOptions & toCheckSupport))
                InvalidateNode(old);
        }
        break;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

void TBaseNodeTree::TInputSteps::MousePress(TBaseNodeTree& T, TMessage& Message, TNodeTreeStates ButtonState)
{
    // The button state is entered first, even when the header then takes the press.
    T.DoStateChange(ButtonState);
    // While the header has any state set, the press belongs to it: the tree neither dispatches it
    // nor hit tests it.
    if (T.FHeader->States())
        return;
    T.TCustomControl::Dispatch(Message);
    const TPoint p = PointFromLParam(Message.LParam);
    if (ButtonState == tsMiddleButtonDown) {
        // A middle press starts wheel panning only under four conditions: the option is on, no
        // panning is active, and the content's range is wider or taller than the client area. If
        // any is missing, any panning ends, and the press goes on as a click only with
        // middle-click select on.
        if ((T.FOptions->FMiscOptions & toWheelPanning) && !T.HasTreeState(tsWheelPanning | tsWheelScrolling) &&
            (T.ClientWidth() < Integer(T.FRangeX) || T.ClientHeight() < Integer(T.FRangeY))) {
            T.BeginWheelPanning(p);
            return;
        }
        T.EndWheelPanning();
        if (!(T.FOptions->FSelectionOptions & toMiddleClickSelect))
            return;
    } else if (ButtonState == tsRightButtonDown && !(T.FOptions->FSelectionOptions & toRightClickSelect)) {
        return;
    }
    THitInfo hit;
    T.GetHitTestInfoAt(p.X, p.Y, true, hit);
    T.HandleMouseDown(Message, hit);
}

// ---------------------------------------------------------------- popup menus

TPopupMenu* TBaseNodeTree::DoGetPopupMenu(PDataNode Node, TColumnIndex Column, TPoint Position)
{
    TPopupMenu* menu = nullptr;
    // With no OnGetPopupMenu handler there is never a node menu.
    if (!OnGetPopupMenu)
        return nullptr;
    // A null node asks the owner once for a general menu, with no column. The askParent value the
    // handler returns is not consulted.
    if (Node == nullptr) {
        bool askParent = true;
        OnGetPopupMenu(this, nullptr, NoColumn, Position, askParent, menu);
        return menu;
    }
    // From the node up through its parents until one gives a menu; the
    // owner may delete the node, or reload the tree, as it is asked.
    for (PDataNode run = Node; run && run != FRoot; run = run->Parent) {
        bool askParent = true;
        const TKeptNode kept(this, run);
        OnGetPopupMenu(this, run, Column, Position, askParent, menu);
        // The walk stops at the first menu, when the handler clears askParent, or when the node
        // just asked about was freed. A freed node's Parent can no longer be followed.
        if (menu || !askParent || !kept)
            break;
    }
    return menu;
}

void TBaseNodeTree::ShowNodePopupMenu(PDataNode Node, TColumnIndex Column, TPoint Position)
{
    TPopupMenu* menu = DoGetPopupMenu(Node, Column, Position);
    if (menu == nullptr)
        return;
    // The state is entered before the menu pops up, so the following WM_CONTEXTMENU is swallowed.
    // A pending click edit is cancelled so no editor opens under the menu.
    DoStateChange(tsPopupMenuShown);
    KillTreeTimer(EditTimer);
    menu->SetPopupComponent(this);
    // Position is in client coordinates; the menu needs screen coordinates.
    const TPoint screen = ClientToScreen(Position);
    menu->Popup(screen.X, screen.Y);
}

bool TBaseNodeTree::CanShowPopupMenu(PDataNode Node, TColumnIndex Column, TPoint Position)
{
    // True when the control has its own popup menu. Otherwise the owner is asked through
    // DoGetPopupMenu, so its handler runs even when no menu is ever shown.
    return PopupMenu() != nullptr || DoGetPopupMenu(Node, Column, Position) != nullptr;
}

// ---------------------------------------------------------------- keyboard

bool TBaseNodeTree::DoKeyAction(Word& CharCode, TShiftState& Shift)
{
    // Default processing runs unless OnKeyAction clears doDefault. The handler may also change the
    // key and shift state, and everything below acts on the changed values.
    bool doDefault = true;
    if (OnKeyAction)
        OnKeyAction(this, CharCode, Shift, doDefault);
    return doDefault;
}

void TBaseNodeTree::KeyDown(Word& Key, TShiftState Shift)
{
    // The base KeyDown runs first. A handler there that sets Key to 0 consumes the key.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    // Mouse-button and double-click flags are removed, so the tests below (Shift.Empty(), Shift ==
    // ssCtrl) see only modifier keys.
    Shift = Shift - ssLeft - ssRight - ssMiddle - ssDouble;
    Word charCode = Key;
    if (!DoKeyAction(charCode, Shift))
        return;
    // Any key other than Space cancels a pending Space check. The box is shown unpressed again,
    // and the new check state is never applied.
    if (HasTreeState(tsKeyCheckPending) && charCode != VK_SPACE) {
        DoStateChange(0, tsKeyCheckPending);
        if (FCheckNode) {
            FCheckNode->CheckState = GetUnpressed(FCheckNode->CheckState);
            RepaintNode(FCheckNode);
        }
        FCheckNode = nullptr;
    }
    const TNtSelectionOptions selOpts = FOptions->FSelectionOptions;
    // The navigation keys are Backspace, Tab and the range from Page Up to Down, which takes in
    // End, Home and the four arrows. They act only when the tree has at least one top-level node;
    // otherwise they fall through to the other keys below.
    const bool navigation = charCode == VK_BACK || charCode == VK_TAB || (charCode >= VK_PRIOR && charCode <= VK_DOWN);
    if (navigation && FRoot->ChildCount > 0) {
        // Shift extends the selection only with multi-select on and while no node is being edited.
        const bool extendSel = Shift.Contains(ssShift) && (selOpts & toMultiSelect) && !HasTreeState(tsEditing);
        // Page Up, Page Down, Home and End with extension toggle the whole range between the old
        // and the new focus. The arrows extend one node at a time.
        bool rangeKey = (charCode == VK_PRIOR || charCode == VK_NEXT || charCode == VK_END || charCode == VK_HOME) && extendSel;
        // The whole tree is repainted after a range move, or when several nodes were selected. In
        // both cases nodes far from the focus may change.
        bool repaint = rangeKey || FSelectionCount > 1;
        // The selection is cleared after the move in any of these cases: no modifier, grid
        // extensions without Shift, single select, or the key is Backspace or Tab. Ctrl alone with
        // multi-select and no grid extensions therefore moves only the focus and keeps the
        // selection.
        const bool clearSel = Shift.Empty() || ((FOptions->FMiscOptions & toGridExtensions) && !Shift.Contains(ssShift)) || !(selOpts & toMultiSelect) ||
                              charCode == VK_BACK || charCode == VK_TAB;
        // The owner may delete nodes, or reload the tree, in the events the
        // key raises: the nodes the key works with are re-checked after them.
        const TKeptNode lastFocused(this, FFocusedNode == nullptr && !Shift.Empty() ? GetFirstVisible(nullptr, true, false) : FFocusedNode);
        // A missing range anchor falls back to the first selected node, then to the first node.
        if (FRangeAnchor == nullptr) {
            FRangeAnchor = GetFirstSelected();
            if (FRangeAnchor == nullptr)
                FRangeAnchor = GetFirst();
        }
        const bool ctrl = Shift.Contains(ssCtrl);
        switch (charCode) {
        case VK_UP:
        case VK_DOWN: {
            if (ctrl) {
                // Ctrl+Up and Ctrl+Down scroll by one default node height without moving the
                // focus. With a default height of 18, Ctrl+Up adds 18 to FOffsetY.
                SetOffsetY(FOffsetY + (charCode == VK_UP ? 1 : -1) * Integer(FDefaultNodeHeight));
                break;
            }
            PDataNode next;
            // With no focus, Up goes to the last visible node and Down to the first.
            if (FFocusedNode)
                next = charCode == VK_UP ? GetPreviousVisible(FFocusedNode, true) : GetNextVisible(FFocusedNode, true);
            else
                next = charCode == VK_UP ? GetLastVisible(nullptr, true, false) : GetFirstVisible(nullptr, true, false);
            const TKeptNode target(this, next);
            if (target) {
                // An open editor must close first. If it refuses, or closing it freed the target,
                // the key is dropped.
                if (!EndEditNode() || target.Freed())
                    return;
                // The old focus stays selected only when the move leads away from the anchor.
                // Example: anchor on row 5, focus on row 7, Shift+Up. Row 7 lies after the anchor,
                // so extends is false and row 7 is deselected; the range shrinks toward the
                // anchor.
                const bool extends = extendSel && lastFocused && FRangeAnchor &&
                                     (charCode == VK_UP ? CompareNodeOrder(lastFocused, FRangeAnchor, false) <= 0
                                                        : CompareNodeOrder(lastFocused, FRangeAnchor, false) >= 0);
                if (FFocusedNode && !extends)
                    RemoveFromSelection(FFocusedNode);
                if (target.Freed())
                    return;
                // A tree with no focused column takes the header's main column when the focus
                // moves.
                if (FFocusedColumn == NoColumn)
                    FFocusedColumn = FHeader->MainColumn();
                SetFocusedNode(target);
            } else if (FFocusedNode) {
                InvalidateNode(FFocusedNode);
            }
            break;
        }
        case VK_PRIOR:
        case VK_NEXT: {
            if (ctrl) {
                // Ctrl+Page Up and Ctrl+Page Down scroll by one client height without moving the
                // focus.
                SetOffsetY(FOffsetY + (charCode == VK_PRIOR ? 1 : -1) * ClientHeight());
                break;
            }
            PDataNode node = FFocusedNode;
            if (node == nullptr) {
                // With no focus, Page Up focuses the first visible node and Page Down the last.
                SetFocusedNode(charCode == VK_PRIOR ? GetFirstVisible(nullptr, true, false) : GetLastVisible(nullptr, true, false));
                break;
            }
            // The walk moves from the focus while the heights already passed, plus the current
            // node's height, stay below the client height. Example: client height 100, nodes 30
            // high. The sums run 30, 60 and 90, then 120 reaches 100, so the focus moves three
            // nodes.
            Integer sum = 0;
            for (;;) {
                PDataNode next = charCode == VK_PRIOR ? GetPreviousVisible(node, true) : GetNextVisible(node, true);
                if (next == nullptr || Integer(GetNodeHeight(node)) + sum >= ClientHeight())
                    break;
                // Page Up counts the node moved into and Page Down the node left behind; with
                // equal heights both give the same count.
                sum += Integer(GetNodeHeight(charCode == VK_PRIOR ? next : node));
                node = next;
            }
            SetFocusedNode(node);
            break;
        }
        case VK_HOME:
        case VK_END: {
            // In right-to-left layout Home and End swap roles.
            const bool first = (charCode == VK_HOME) != UseRightToLeftAlignment();
            PDataNode node = first ? GetFirstVisible(nullptr, true, false) : GetLastVisible(nullptr, true, false);
            // Exactly Ctrl scrolls the first or last visible node into view, and the content to
            // its left or right end, without moving the focus. Any other modifiers move the focus.
            if (Shift == TShiftState(ssCtrl)) {
                ScrollIntoView(node, (selOpts & toCenterScrollIntoView) != 0, !(FOptions->FAutoOptions & toDisableAutoscrollOnFocus));
                // 0 is the left end; the most negative Integer offset is passed for the other end.
                SetOffsetX(first ? 0 : -2147483647);
            } else {
                SetFocusedNode(node);
            }
            break;
        }
        case VK_LEFT:
        case VK_RIGHT: {
            if (ctrl) {
                const Integer dir = UseRightToLeftAlignment() ? -1 : 1;
                // Ctrl+Left and Ctrl+Right scroll sideways by one indent. The direction is
                // reversed in right-to-left layout.
                SetOffsetX(FOffsetX + (charCode == VK_LEFT ? 1 : -1) * dir * Integer(FIndent));
                break;
            }
            PDataNode node = FFocusedNode;
            if (node == nullptr) {
                SetFocusedNode(GetFirstVisible(nullptr, true, false));
                break;
            }
            // Left collapses and climbs in left-to-right layout; in right-to-left layout Right
            // does.
            const bool collapse = (charCode == VK_LEFT) != UseRightToLeftAlignment();
            if (collapse) {
                // An expanded node with children collapses only when no modifier is held.
                // Otherwise, and for a collapsed node, the focus climbs to the parent. Top-level
                // nodes do not move.
                if ((node->States & vsExpanded) && (node->States & vsHasChildren) && node->ChildCount > 0 && Shift.Empty()) {
                    ToggleNode(node);
                } else if (node->Parent != FRoot) {
                    const TKeptNode parent(this, node->Parent);
                    // When extending to the parent from a node that is not the first child, the
                    // siblings in between lie in the range, so the range is toggled. A first child
                    // is deselected only when the parent lies after the anchor.
                    if (extendSel) {
                        if (node->Index > 0)
                            rangeKey = true;
                        else if (FRangeAnchor && CompareNodeOrder(parent, FRangeAnchor, false) > 0)
                            RemoveFromSelection(node);
                    }
                    if (parent.Freed())
                        return;
                    SetFocusedNode(parent);
                }
            } else {
                // A collapsed node with children expands only when no modifier is held. Otherwise
                // the focus steps to its first visible child, if it has one.
                if (!(node->States & vsExpanded) && (node->States & vsHasChildren) && Shift.Empty()) {
                    ToggleNode(node);
                } else {
                    const TKeptNode child(this, GetFirstVisibleChild(node, false));
                    if (child) {
                        if (extendSel && FRangeAnchor && CompareNodeOrder(child, FRangeAnchor, false) < 0)
                            RemoveFromSelection(node);
                        if (child.Freed())
                            return;
                        SetFocusedNode(child);
                    }
                }
            }
            break;
        }
        case VK_BACK:
            // Backspace during a search is armed as a search character and reaches
            // HandleIncrementalSearch through WM_CHAR. Otherwise it moves the focus to the parent,
            // except on top-level nodes.
            if (HasTreeState(tsIncrementalSearching))
                DoStateChange(tsIncrementalSearchPending);
            else if (FFocusedNode && FFocusedNode->Parent != FRoot)
                SetFocusedNode(FFocusedNode->Parent);
            break;
        case VK_TAB:
            // Tab moves nothing here; it only goes through the selection step below, which reduces
            // the selection to the focused node.
            break;
        default: break;
        }
        // The selection follows the focus.
        bool cleared = false;
        // Example with single select and the focus moved from A to B: the selection is cleared,
        // then B is added. When the focus stays put and exactly one node is selected, the
        // selection is left alone.
        if (clearSel && (FFocusedNode != lastFocused || FSelectionCount != 1)) {
            ClearSelection();
            cleared = true;
        }
        // Only unmodified moves reset the anchor and the selection level. A shifted move keeps the
        // anchor, so the range grows from it.
        if (Shift.Empty()) {
            FRangeAnchor = FFocusedNode;
            FLastSelectionLevel = FFocusedNode ? Integer(GetNodeLevel(FFocusedNode)) : -1;
        }
        // The range toggle runs only if the old focus survived the key's events.
        if (FFocusedNode && rangeKey && !lastFocused.Freed())
            ToggleRangeSelection(lastFocused, FFocusedNode);
        // The focused node joins the selection when it changed or when the selection was just
        // cleared.
        if (FFocusedNode && (FFocusedNode != lastFocused || cleared))
            AddToSelection(FFocusedNode);
        if (repaint)
            Invalidate();
        return;
    }
    // Other keys. The characters *, +, - and / act like the numeric pad's
    // keys, whichever key of the layout types them; the main keyboard's +
    // and - keys (0xBB, 0xBD) do too where they type no character (Ctrl).
    if (const QString typed = KeyDownCharacter(); typed.size() == 1) {
        switch (typed[0].unicode()) {
        case u'*': charCode = VK_MULTIPLY; break;
        case u'+': charCode = VK_ADD; break;
        case u'-': charCode = VK_SUBTRACT; break;
        case u'/': charCode = VK_DIVIDE; break;
        default: break;
        }
    }
    switch (charCode) {
    case VK_F2:
        // F2 with no modifier edits the focused cell, if CanEdit allows it.
        if (Shift.Empty() && FFocusedNode && CanEdit(FFocusedNode, FFocusedColumn)) {
            FEditColumn = FFocusedColumn;
            DoEdit();
        }
        break;
    case VK_ESCAPE:
        // Escape cancels a pending or open edit, and any rubber-band selection.
        if (HasTreeState(tsEditPending | tsEditing))
            CancelEditNode();
        if (IsMouseSelecting()) {
            DoStateChange(0, tsDrawSelPending | tsDrawSelecting);
            Invalidate();
        }
        break;
    case VK_SPACE:
        if ((FOptions->FMiscOptions & toCheckSupport) && FFocusedNode && FFocusedNode->CheckType != ctNone) {
            // A check already pending by key or mouse blocks a second one. Disabled nodes do not
            // react to Space.
            if (HasTreeState(tsKeyCheckPending | tsMouseCheckPending) || (FFocusedNode->States & vsDisabled))
                break;
            TCheckState newState = DetermineNextCheckState(FFocusedNode->CheckType, FFocusedNode->CheckState);
            // The owner may delete the node, or reload the tree, when it is asked.
            const TKeptNode node(this, FFocusedNode);
            // The check is armed only if DoChecking allows it, the node survived, and it still has
            // the focus. The box shows pressed until KeyUp applies FPendingCheckState.
            if (DoChecking(node, newState) && node && node == FFocusedNode) {
                DoStateChange(tsKeyCheckPending);
                FCheckNode = node;
                FPendingCheckState = newState;
                FCheckNode->CheckState = GetPressed(FCheckNode->CheckState);
                RepaintNode(FCheckNode);
            }
        } else if (FIncrementalSearch != isNone) {
            DoStateChange(tsIncrementalSearchPending);
        }
        break;
    case VK_APPS:
        if (FFocusedNode) {
            // The menu key opens the menu at the middle of the focused cell's text. The text width
            // is capped at the client width. Example: r.Left 40 and width 60 put it at x 70.
            const TRect r = GetDisplayRect(FFocusedNode, FFocusedColumn, true);
            const Integer w = std::min<Integer>(GetNodeWidth(FFocusedNode, FFocusedColumn, nullptr), ClientWidth());
            ShowNodePopupMenu(FFocusedNode, FFocusedColumn, TPoint(r.Left + w / 2, (r.Top + r.Bottom) / 2));
        } else {
            // With no focus, the general menu is requested at (-1, -1).
            ShowNodePopupMenu(nullptr, FFocusedColumn, TPoint(-1, -1));
        }
        break;
    case 0x41:
        // With Ctrl this key selects all nodes; without Ctrl it may arm a search character.
        if (Shift.Contains(ssCtrl))
            SelectAll(true);
        else if (FIncrementalSearch != isNone)
            DoStateChange(tsIncrementalSearchPending);
        break;
    case VK_MULTIPLY:
        // While a search runs, * and / are search characters. Otherwise * fully expands the
        // focused node's subtree and / fully collapses it.
        if (HasTreeState(tsIncrementalSearching))
            DoStateChange(tsIncrementalSearchPending);
        else if (FFocusedNode)
            FullExpand(FFocusedNode);
        break;
    case VK_DIVIDE:
        if (HasTreeState(tsIncrementalSearching))
            DoStateChange(tsIncrementalSearchPending);
        else if (FFocusedNode)
            FullCollapse(FFocusedNode);
        break;
    case VK_ADD:
    case 0xBB:
        if (HasTreeState(tsIncrementalSearching))
            DoStateChange(tsIncrementalSearchPending);
        else if (Shift.Contains(ssCtrl)) {
            // Ctrl plus + fits the columns. Ctrl+Shift plus + fully expands the whole tree. The
            // toReverseFullExpandHotKey option swaps the two.
            if (bool(FOptions->FMiscOptions & toReverseFullExpandHotKey) != Shift.Contains(ssShift))
                FullExpand(nullptr);
            else
                FHeader->AutoFitColumns(true, smaUseColumnOption, NoColumn, NoColumn);
        } else if (FFocusedNode && !(FFocusedNode->States & vsExpanded))
            ToggleNode(FFocusedNode);
        break;
    case VK_SUBTRACT:
    case 0xBD:
        if (HasTreeState(tsIncrementalSearching))
            DoStateChange(tsIncrementalSearchPending);
        else if (Shift.Contains(ssCtrl)) {
            // Ctrl plus - restores the columns. Ctrl+Shift plus - fully collapses the whole tree.
            // The same option swaps the two.
            if (bool(FOptions->FMiscOptions & toReverseFullExpandHotKey) != Shift.Contains(ssShift))
                FullCollapse(nullptr);
            else
                FHeader->RestoreColumns();
        } else if (FFocusedNode && (FFocusedNode->States & vsExpanded))
            ToggleNode(FFocusedNode);
        break;
    case VK_F1:
        // F1 shows help only with an OnGetHelpContext handler assigned.
        if (OnGetHelpContext)
            TInputSteps::ShowNodeHelp(*this);
        break;
    default:
        // Any other key of code 32 or more arms a search, provided Ctrl and Alt are both up or
        // both down. Keys typed with both held can therefore still be searched.
        if ((Shift.Contains(ssCtrl) == Shift.Contains(ssAlt)) && charCode >= 32 && FIncrementalSearch != isNone)
            DoStateChange(tsIncrementalSearchPending);
        break;
    }
}

void TBaseNodeTree::KeyUp(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyUp(Key, Shift);
    // Releasing Tab makes sure some node is focused, for example after tabbing into the tree.
    if (Key == VK_TAB)
        EnsureNodeFocused();
    // Releasing Space completes a keyboard check. The pending state is applied only if the node
    // still has the focus; in any case the box is shown unpressed again.
    if (Key == VK_SPACE && HasTreeState(tsKeyCheckPending)) {
        DoStateChange(0, tsKeyCheckPending);
        if (FCheckNode && FCheckNode == FFocusedNode)
            ApplyCheckState(FCheckNode, FPendingCheckState);
        if (FCheckNode) {
            FCheckNode->CheckState = GetUnpressed(FCheckNode->CheckState);
            InvalidateNode(FCheckNode);
        }
        FCheckNode = nullptr;
    }
}

// ---------------------------------------------------------------- incremental search

void TBaseNodeTree::SetIncrementalSearch(TNtIncrementalSearch Value)
{
    if (Value == FIncrementalSearch)
        return;
    FIncrementalSearch = Value;
    // Switching searching off stops the timer and empties the buffer. Switching between other
    // modes keeps both.
    if (Value == isNone) {
        KillTreeTimer(SearchTimer);
        TInputSteps::ClearIncrementalSearch(*this);
    }
}

void TBaseNodeTree::TInputSteps::ClearIncrementalSearch(TBaseNodeTree& T)
{
    T.KillTreeTimer(SearchTimer);
    T.FSearchBuffer.clear();
    T.FLastSearchNode = nullptr;
}

Integer TBaseNodeTree::DoIncrementalSearch(PDataNode Node, const QString& Text)
{
    Integer result = 0;
    // A result of 0 means the node matches the text. With no handler the result stays 0, so every
    // node matches.
    if (OnIncrementalSearch)
        OnIncrementalSearch(this, Node, Text, result);
    return result;
}

PDataNode TBaseNodeTree::TInputSteps::NextSearchCandidate(TBaseNodeTree& T, PDataNode Node, bool Forward, bool Wrap)
{
    // isVisibleOnly walks the visible nodes and isInitializedOnly walks with the NoInit functions.
    // Any other mode walks every node with GetNext and GetPrevious.
    switch (T.FIncrementalSearch) {
    case isVisibleOnly:
        if (Node == nullptr)
            return Forward ? T.GetFirstVisible(nullptr, true, false) : T.GetLastVisible(nullptr, true, false);
        Node = Forward ? T.GetNextVisible(Node, true) : T.GetPreviousVisible(Node, true);
        if (Node == nullptr && Wrap)
            Node = Forward ? T.GetFirstVisible(nullptr, true, false) : T.GetLastVisible(nullptr, true, false);
        return Node;
    case isInitializedOnly:
        if (Node == nullptr)
            return Forward ? T.GetFirstNoInit() : T.GetLastNoInit();
        Node = Forward ? T.GetNextNoInit(Node) : T.GetPreviousNoInit(Node);
        if (Node == nullptr && Wrap)
            Node = Forward ? T.GetFirstNoInit() : T.GetLastNoInit();
        return Node;
    default:
        if (Node == nullptr)
            return Forward ? T.GetFirst() : T.GetLast();
        Node = Forward ? T.GetNext(Node) : T.GetPrevious(Node);
        if (Node == nullptr && Wrap)
            Node = Forward ? T.GetFirst() : T.GetLast();
        return Node;
    }
}

void TBaseNodeTree::HandleIncrementalSearch(Word CharCode, Word Trail)
{
    // The timer is stopped now and restarted at the end on every path, so each typed character
    // gives another full timeout before the search ends.
    KillTreeTimer(SearchTimer);
    if (FIncrementalSearch == isNone)
        return;
    if (CharCode != 0) {
        DoStateChange(tsIncrementalSearching);
        // 8 is the backspace character, which KeyDown arms while a search runs.
        const bool back = CharCode == 8;
        // Backspace on an empty buffer does nothing but restart the timer.
        if (!(back && FSearchBuffer.isEmpty())) {
            // The starting node depends on FSearchStart: none for ssAlwaysStartOver, the last hit
            // for ssLastHit, otherwise the focused node.
            PDataNode from = FSearchStart == ssAlwaysStartOver ? nullptr : FSearchStart == ssLastHit ? FLastSearchNode : FFocusedNode;
            // A start node the mode would not visit is dropped, so the walk begins at the first
            // candidate.
            if (from && FIncrementalSearch == isInitializedOnly && !(from->States & vsInitialized))
                from = nullptr;
            if (from && FIncrementalSearch == isVisibleOnly && (!FullyVisible(from) || IsEffectivelyFiltered(from)))
                from = nullptr;
            // The owner may delete nodes, or reload the tree, as it compares:
            // the search then ends without a hit.
            const std::size_t freed = FNodesFreed;
            auto compare = [&](PDataNode Node, const QString& Text) {
                const Integer result = DoIncrementalSearch(Node, Text);
                return FNodesFreed == freed ? result : -1;
            };
            const TKeptNode start(this, from);
            // Backspace searches against the set direction.
            const bool forward = (FSearchDirection == sdForward) != back;
            QString ch = QChar(char16_t(CharCode));
            if (Trail != 0)
                ch += QChar(char16_t(Trail));
            // Typing the buffer's single character again cycles to the next node that starts with
            // it, unless the start node matches the doubled text. Example: buffer "a" and "a"
            // typed. If the start matches "aa", the text becomes "aa" and the search begins at the
            // start; otherwise it stays "a" and moves on.
            bool repeat = !back && FSearchBuffer == ch;
            if (repeat && start && compare(start, FSearchBuffer + ch) == 0)
                repeat = false;
            QString text;
            if (repeat)
                text = FSearchBuffer;
            else if (back) {
                // Backspace removes a whole surrogate pair when the buffer ends in one; otherwise
                // it removes one unit.
                const bool pair = FSearchBuffer.size() >= 2 && FSearchBuffer.back().isLowSurrogate()
                                  && FSearchBuffer[FSearchBuffer.size() - 2].isHighSurrogate();
                FSearchBuffer.chop(pair ? 2 : 1);
                text = FSearchBuffer;
            } else
                text = FSearchBuffer + ch;
            PDataNode node = start;
            // A non-empty buffer being extended begins at the start node itself, so the current
            // node keeps the focus while it still matches. Every other case begins at the next
            // candidate.
            if (FSearchBuffer.isEmpty() || start == nullptr || repeat || back)
                node = TInputSteps::NextSearchCandidate(*this, start, forward, start != nullptr);
            PDataNode found = nullptr;
            PDataNode first = node;
            while (node && FNodesFreed == freed) {
                if (compare(node, text) == 0) {
                    found = node;
                    break;
                }
                if (FNodesFreed != freed)
                    break;
                node = TInputSteps::NextSearchCandidate(*this, node, forward, start != nullptr);
                // The walk stops after a full lap, either at the start node or at the first
                // candidate. The start node gets one last comparison before the walk gives up.
                if (node == (start ? PDataNode(start) : nullptr) || node == first) {
                    if (node && node == start && compare(node, text) == 0)
                        found = node;
                    break;
                }
            }
            if (found) {
                // The owner may delete the node, or reload the tree, as the
                // selection and the focus change.
                const TKeptNode hit(this, found);
                // Only a hit updates the buffer. A miss beeps and keeps the old buffer, so the
                // failing character is dropped.
                ClearSelection();
                FSearchBuffer = text;
                // Each step re-checks the node, because clearing the selection and moving the
                // focus raise events.
                if (hit)
                    FLastSearchNode = hit;
                if (hit)
                    SetFocusedNode(hit);
                if (hit)
                    SetSelected(hit, true);
            } else {
                MessageBeep(0);
            }
        }
    }
    // Every path ends by arming the timer, even when searching is off or the character was
    // ignored.
    SetTreeTimer(SearchTimer, FSearchTimeout);
}

// ---------------------------------------------------------------- mouse

void TBaseNodeTree::DoHotChange(PDataNode Old, PDataNode New)
{
    if (OnHotChange)
        OnHotChange(this, Old, New);
}

void TBaseNodeTree::DoNodeClick(const THitInfo& HitInfo)
{
    if (OnNodeClick)
        OnNodeClick(this, HitInfo);
}

void TBaseNodeTree::DoNodeDblClick(const THitInfo& HitInfo)
{
    if (OnNodeDblClick)
        OnNodeDblClick(this, HitInfo);
}

void TBaseNodeTree::HandleMouseDown(TMessage& Message, THitInfo& HitInfo)
{
    // A press during wheel panning only ends the panning.
    if (HasTreeState(tsWheelPanning | tsWheelScrolling)) {
        EndWheelPanning();
        return;
    }
    // A new press cancels a click edit armed earlier.
    if (HasTreeState(tsEditPending)) {
        KillTreeTimer(EditTimer);
        DoStateChange(0, tsEditPending);
    }
    const TPoint p = PointFromLParam(Message.LParam);
    // A press on the label of the selected focused node may start an edit.
    const bool mayEdit = Focused() && HitInfo.HitNode && HitInfo.HitNode == FFocusedNode && (HitInfo.HitNode->States & vsSelected) &&
                         (Message.Msg == WM_LBUTTONDOWN) &&
                         (((HitInfo.HitPositions & hiOnItemLabel) && (!FHeader->UseColumns() || HitInfo.HitColumn == FFocusedColumn)) ||
                          ((FOptions->FMiscOptions & toGridExtensions) && (HitInfo.HitPositions & hiOnItem)));
    if (!Focused() && CanFocus()) {
        SetFocus();
        // The hit info is refreshed after SetFocus, and the rest of the press uses the new values.
        GetHitTestInfoAt(p.X, p.Y, true, HitInfo);
    }
    if (FHeader->UseColumns())
        FHeader->Columns()->SetClickIndex(HitInfo.HitColumn);
    const TNtSelectionOptions selOpts = FOptions->FSelectionOptions;
    TShiftState shift = KeysToShiftState(Message.WParam);
    // Only Shift, Alt and Ctrl are kept. Alt is then read and removed, so it changes how a hit is
    // classed but not the selection mode.
    shift = TShiftState::FromBits(shift.Bits() & (ssShift | ssAlt | ssCtrl).Bits());
    const bool altPressed = shift.Contains(ssAlt);
    shift -= ssAlt;
    const bool shiftEmpty = shift.Empty();
    const THitPositions hp = HitInfo.HitPositions;
    PDataNode hitNode = HitInfo.HitNode;
    // The owner may delete the node, or reload the tree, in any event the
    // press raises: the press then ends there.
    const TKeptNode kept(this, hitNode);
    auto gone = [&] { return kept.Freed(); };
    const bool newNode = hitNode != FFocusedNode;
    // A label hit is a hit on the label or the normal icon. Alt and toSimpleDrawSelection both
    // turn it off.
    const bool isLabelHit = !altPressed && !(selOpts & toSimpleDrawSelection) && (hp & (hiOnItemLabel | hiOnNormalIcon));
    // A cell hit is anywhere else on a node row except the button or check box. It needs either
    // full-row select, or grid extensions in a real column.
    const bool isCellHit = !altPressed && !isLabelHit && hitNode && !(hp & (hiNowhere | hiOnItemButton | hiOnItemCheckbox)) &&
                           ((selOpts & toFullRowSelect) || ((FOptions->FMiscOptions & toGridExtensions) && HitInfo.HitColumn > NoColumn));
    const bool isAnyHit = isLabelHit || isCellHit;
    const bool multiSelect = (selOpts & toMultiSelect) != 0;
    const bool nodeSelected = isAnyHit && (hitNode->States & vsSelected);
    const bool rowDragOption = (FOptions->FMiscOptions & toFullRowDrag) != 0;
    // With multi-select and draw selection allowed, a full-row drag needs the row-drag option and
    // a cell hit on a selected node or its label. In any other setup, the row-drag option alone
    // decides.
    const bool fullRowDrag = multiSelect && !(selOpts & toDisableDrawSelection)
                                 ? rowDragOption && isCellHit && !(hp & hiNowhere) && (nodeSelected || (hp & (hiOnItemLabel | hiOnNormalIcon)))
                                 : rowDragOption;
    // The column a drag is asked for.
    TColumnIndex dragColumn = FFocusedColumn;
    // A hit on the label, or full-row select or grid extensions, ask about the hit column under
    // extended focus, else the main column.
    if ((hp & hiOnItemLabel) || (selOpts & toFullRowSelect) || (FOptions->FMiscOptions & toGridExtensions))
        dragColumn = (selOpts & toExtendedFocus) ? HitInfo.HitColumn : FHeader->MainColumn();
    // Automatic drag mode, or a drag in progress, allows a drag except from a plain cell hit
    // without full-row drag. In manual mode the owner is asked through DoDragAllowed.
    bool autoDrag = (DragMode() == dmAutomatic || Dragging()) && (!isCellHit || fullRowDrag);
    if (hitNode && !autoDrag && DragMode() == dmManual)
        autoDrag = DoDragAllowed(hitNode, dragColumn) && (fullRowDrag || isLabelHit);
    if (gone())
        return;

    // A left press on a resizable node edge only arms height tracking. The tracking starts on the
    // next mouse move, and the press does nothing else.
    if (Message.Msg == WM_LBUTTONDOWN && (hp & hiOnItem) && (hp & (hiUpperSplitter | hiLowerSplitter)) && hitNode) {
        const TKeptNode above(this, (hp & hiUpperSplitter) ? GetPreviousVisible(hitNode, true) : hitNode);
        const bool resize = TInputSteps::CanSplitterResizeNode(*this, p, above, HitInfo.HitColumn);
        if (gone() || above.Freed())
            return;
        if (resize) {
            FHeightTrackNode = above;
            FHeightTrackColumn = HitInfo.HitColumn;
            const TRect r = GetDisplayRect(above, HitInfo.HitColumn, false);
            FHeightTrackPoint = TPoint(r.Left, r.Top);
            DoStateChange(tsNodeHeightTrackPending);
            return;
        }
    }
    // A press on the expand button of a node with children only toggles the node.
    if ((hp & hiOnItemButton) && hitNode && (hitNode->States & vsHasChildren)) {
        ToggleNode(hitNode);
        return;
    }
    if (hp & hiOnItemCheckbox) {
        if (HasTreeState(tsKeyCheckPending | tsMouseCheckPending) || (hitNode->States & vsDisabled))
            return;
        TCheckState newState = DetermineNextCheckState(hitNode->CheckType, hitNode->CheckState);
        // Only the left button arms a check. The box shows pressed until HandleMouseUp decides
        // whether to apply FPendingCheckState.
        if ((Message.WParam & MK_LBUTTON || Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && DoChecking(hitNode, newState) &&
            !gone()) {
            DoStateChange(tsMouseCheckPending);
            FCheckNode = hitNode;
            FPendingCheckState = newState;
            hitNode->CheckState = GetPressed(hitNode->CheckState);
            InvalidateNode(hitNode);
        }
        return;
    }
    // An unmodified press, or a press with nothing selected, resets the selection level. The level
    // comes from the hit node, or from the last visible node when nothing was hit.
    if ((shiftEmpty && FRoot->ChildCount > 0) || FSelectionCount == 0) {
        PDataNode levelNode = hitNode ? hitNode : GetLastVisible(nullptr, true, false);
        FLastSelectionLevel = levelNode ? Integer(GetNodeLevel(levelNode)) : -1;
    }
    // Rubber band from empty space.
    if (!(selOpts & toDisableDrawSelection) && multiSelect && !isLabelHit && !fullRowDrag) {
        SetMouseCapture(true);
        DoStateChange(tsDrawSelPending);
        FDrawSelShiftState = shift;
        FNewSelRect = TRect(p.X + FEffectiveOffsetX, p.Y - FOffsetY, p.X + FEffectiveOffsetX, p.Y - FOffsetY);
        FLastSelRect = TRect();
    }
    // A press that may start a drag on a selected node leaves the other
    // nodes selected until the release.
    if (multiSelect && shiftEmpty && isAnyHit && autoDrag && nodeSelected && !FSelectionLocked)
        DoStateChange(tsClearPending);
    // A right press selects unless a drag may start, or a popup menu would be shown for the hit.
    const bool selectOnRight = !autoDrag && (!HasTreeState(tsRightButtonDown) || !CanShowPopupMenu(hitNode, HitInfo.HitColumn, p));
    if (gone())
        return;
    // The selection is cleared right away by an unmodified multi-select press outside any node. It
    // is also cleared by a hit on a node that is unselected, or that a right press should select,
    // in single select or without modifiers.
    if (!FSelectionLocked &&
        ((multiSelect && !isAnyHit && !fullRowDrag && shiftEmpty) || (isAnyHit && (!nodeSelected || selectOnRight) && (shiftEmpty || !multiSelect)))) {
        TREE_ASSERT(!HasTreeState(tsClearPending), "Pending and direct clearance are mutual exclusive!");
        // A click on a selected node, or an Alt click in the main column, reselects only the hit
        // node. The whole tree is repainted and a change is reported when several nodes had been
        // selected.
        if (nodeSelected || (altPressed && hitNode && HitInfo.HitColumn == FHeader->MainColumn() && !(hp & hiNowhere))) {
            const bool several = FSelectionCount > 1;
            InternalClearSelection();
            if (gone())
                return;
            InternalAddToSelection(hitNode, true);
            if (gone())
                return;
            if (several) {
                Invalidate();
                Change(nullptr);
            }
        } else if (!((hp & hiNowhere) && (selOpts & toAlwaysSelectNode))) {
            ClearSelection(false);
            if (gone())
                return;
        }
    }
    // Only label hits, full-row drags, cell hits, empty-space clicks in single select, or trees
    // with draw selection disabled go on to move the focus.
    if (!((selOpts & toDisableDrawSelection) || isLabelHit || fullRowDrag || (!multiSelect && !(hp & hiNowhere)) || isCellHit))
        return;
    // The click position is kept for MouseMove's drag threshold.
    FLastClickPos = p;
    // With extended focus a click in another cell moves the focused column there.
    TColumnIndex newColumn = FFocusedColumn;
    // With extended focus, a click in a column that allows the focus moves the focused column
    // there.
    if (FHeader->UseColumns() && (selOpts & toExtendedFocus) && HitInfo.HitColumn >= 0 && FHeader->AllowFocus(HitInfo.HitColumn))
        newColumn = HitInfo.HitColumn;
    // The owner may refuse the focus change through DoFocusChanging.
    if (isAnyHit && DoFocusChanging(FFocusedNode, hitNode, FFocusedColumn, newColumn) && !gone()) {
        PDataNode previous = FFocusedNode;
        if (newColumn != FFocusedColumn) {
            FFocusedColumn = newColumn;
            Invalidate();
            if (!newNode)
                DoFocusChange(FFocusedNode, FFocusedColumn);
        }
        if (newNode && !gone())
            InternalSetFocusedNode(hitNode, false);
        if (gone())
            return;
        // With modifiers in multi-select, HandleClickSelection extends or toggles from the
        // previous focus. Otherwise the hit node becomes the anchor and is added to the selection.
        if (multiSelect && !shiftEmpty)
            HandleClickSelection(previous, hitNode, shift, false);
        else {
            if (shiftEmpty)
                FRangeAnchor = hitNode;
            if (!(hitNode->States & vsSelected))
                AddToSelection(hitNode);
        }
        if (gone())
            return;
        if (newNode) {
            // With full-row select, scrolling into view is done without scrolling sideways.
            ScrollIntoView(FFocusedNode, (selOpts & toCenterScrollIntoView) != 0,
                           !((FOptions->FAutoOptions & toDisableAutoscrollOnFocus) || (selOpts & toFullRowSelect)));
            DoFocusChange(FFocusedNode, FFocusedColumn);
        }
    }
    if (gone())
        return;
    // Change(nullptr) reports an empty selection.
    if (FSelectionCount == 0)
        Change(nullptr);
    if (gone())
        return;
    // The edit armed here starts only when HandleMouseUp finds the release on the same cell.
    if (mayEdit && shiftEmpty && !altPressed && hitNode == FFocusedNode && !(hp & (hiOnItemButton | hiOnItemCheckbox)))
        DoStateChange(tsEditPending);
    // The drag starts while a button is still down and the press hit a node.
    if (autoDrag && isAnyHit && HasTreeState(tsLeftButtonDown | tsMiddleButtonDown | tsRightButtonDown))
        BeginDrag(false, -1);
}

void TBaseNodeTree::HandleMouseUp(TMessage& Message, const THitInfo& HitInfo)
{
    // Capture is released first, even on the early return below.
    SetMouseCapture(false);
    if (HasTreeState(tsVCLDragPending))
        return;
    // The owner may delete the node, or reload the tree, in any event the
    // release raises: the release then ends there.
    const TKeptNode hit(this, HitInfo.HitNode);
    if (IsMouseSelecting()) {
        DoStateChange(0, tsDrawSelPending | tsDrawSelecting | tsToggleFocusedSelection);
        Invalidate();
    }
    // The clear deferred by the press happens now. The focused node stays selected if it was
    // selected before.
    if (HasTreeState(tsClearPending)) {
        const bool wasSelected = FFocusedNode && (FFocusedNode->States & vsSelected);
        ClearSelection();
        if (wasSelected && FFocusedNode)
            AddToSelection(FFocusedNode);
        if (hit.Freed())
            return;
    }
    // The focused node's selection toggles, but the last selected node stays selected under
    // toAlwaysSelectNode.
    if (HasTreeState(tsToggleFocusedSelection) && HitInfo.HitNode == FFocusedNode && FFocusedNode) {
        if (FFocusedNode->States & vsSelected) {
            if (!((FOptions->FSelectionOptions & toAlwaysSelectNode) && FSelectionCount == 1))
                RemoveFromSelection(FFocusedNode);
        } else {
            AddToSelection(FFocusedNode);
        }
        InvalidateNode(FFocusedNode);
        if (hit.Freed())
            return;
    }
    // All the press, drag and scroll states end with the release.
    DoStateChange(0, tsToggleFocusedSelection | tsClearPending | tsDrawSelPending | tsOLEDragging | tsOLEDragPending | tsScrolling | tsScrollPending);
    KillTreeTimer(ScrollTimer);
    if (HasTreeState(tsMouseCheckPending)) {
        DoStateChange(0, tsMouseCheckPending);
        if (FCheckNode) {
            const TKeptNode node(this, FCheckNode);
            FCheckNode = nullptr;
            // The check applies only when the release is over the same node's row. Releasing
            // elsewhere only shows the box unpressed again, with no change.
            if (HitInfo.HitNode == node && (HitInfo.HitPositions & hiOnItem)) {
                // Shown pressed until now; the pending state replaces it.
                node->CheckState = GetUnpressed(node->CheckState);
                ApplyCheckState(node, FPendingCheckState);
            } else {
                node->CheckState = GetUnpressed(node->CheckState);
            }
            InvalidateNode(node);
            if (hit.Freed())
                return;
        }
    }
    if (HitInfo.HitNode)
        DoNodeClick(HitInfo);
    if (hit.Freed())
        return;
    // A column click is reported only when the release lands in the column pressed, whose index
    // HandleMouseDown stored in the click index.
    if (FHeader->UseColumns() && HitInfo.HitColumn >= 0 && HitInfo.HitColumn == FHeader->Columns()->ClickIndex())
        DoColumnClick(HitInfo.HitColumn, KeysToShiftState(Message.WParam));
    if (hit.Freed())
        return;
    // An armed click edit starts after the edit delay when the release hits
    // the focused cell.
    if (HasTreeState(tsEditPending)) {
        const bool inFocusedCell = !FHeader->UseColumns() || HitInfo.HitColumn == FFocusedColumn;
        // A click edit starts after FEditDelay only with the edit-on-click option, when the
        // release hits the focused cell and editing is allowed. Otherwise the armed edit is
        // dropped.
        if ((FOptions->FMiscOptions & toEditOnClick) && FFocusedNode && HitInfo.HitNode == FFocusedNode && (HitInfo.HitPositions & hiOnItem) &&
            inFocusedCell && CanEdit(FFocusedNode, FFocusedColumn)) {
            FEditColumn = FFocusedColumn;
            SetTreeTimer(EditTimer, FEditDelay);
        } else {
            DoStateChange(0, tsEditPending);
        }
    }
}

void TBaseNodeTree::HandleMouseDblClick(TMessage& Message, const THitInfo& HitInfo)
{
    // A double click cancels any click edit armed by the first click.
    if (HasTreeState(tsEditPending)) {
        KillTreeTimer(EditTimer);
        DoStateChange(0, tsEditPending);
    }
    // The owner may delete the node, or reload the tree, on the double
    // click: the double click then ends there.
    const TKeptNode node(this, HitInfo.HitNode);
    if (HitInfo.HitNode)
        DoNodeDblClick(HitInfo);
    if (node.Freed())
        return;
    const THitPositions hp = HitInfo.HitPositions;
    if (FHeader->UseColumns() && HitInfo.HitColumn >= 0)
        DoColumnDblClick(HitInfo.HitColumn, KeysToShiftState(Message.WParam));
    if (node.Freed())
        return;
    // A double click on a fixed column's node edge gives the node back its
    // default height.
    if ((hp & hiOnItem) && (hp & (hiUpperSplitter | hiLowerSplitter)) && HitInfo.HitColumn >= 0 && HitInfo.HitNode &&
        HitInfo.HitColumn < FHeader->Columns()->Count() && (FHeader->Columns()->Items(HitInfo.HitColumn)->Options() & coFixed) &&
        (FOptions->FMiscOptions & toNodeHeightDblClickResize)) {
        const TKeptNode above(this, (hp & hiUpperSplitter) ? GetPreviousVisible(HitInfo.HitNode, true) : HitInfo.HitNode);
        if (above && above != FRoot &&
            DoNodeHeightDblClickResize(above, HitInfo.HitColumn, KeysToShiftState(Message.WParam), PointFromLParam(Message.LParam)) && above) {
            SetNodeHeight(above, FDefaultNodeHeight);
            Update();
            return;
        }
        if (node.Freed())
            return;
    }
    // An edit on double click needs the option on, the focused cell hit (but not its check box),
    // no edit already open, and CanEdit.
    const bool edit = !HasTreeState(tsEditing) && (FOptions->FMiscOptions & toEditOnDblClick) && HitInfo.HitNode &&
                      HitInfo.HitNode == FFocusedNode && !(hp & hiOnItemCheckbox) &&
                      (!FHeader->UseColumns() || HitInfo.HitColumn == FFocusedColumn) && CanEdit(FFocusedNode, FFocusedColumn);
    if (node.Freed())
        return;
    if (edit) {
        FEditColumn = FFocusedColumn;
        DoStateChange(tsEditPending);
        // A delay of 0 starts the edit on the next timer tick rather than inside this message.
        SetTreeTimer(EditTimer, 0);
        return;
    }
    if (hp & hiOnItemCheckbox) {
        THitInfo hit = HitInfo;
        // A double click on a check box is handled as another press, so each fast click toggles
        // the box.
        HandleMouseDown(Message, hit);
        return;
    }
    if ((hp & hiOnItemButton) && HitInfo.HitNode) {
        ToggleNode(HitInfo.HitNode);
        return;
    }
    // Toggle on double click works on the button, label or icons, or anywhere on the row with
    // full-row select.
    if ((FOptions->FMiscOptions & toToggleOnDblClick) && HitInfo.HitNode &&
        ((hp & (hiOnItemButton | hiOnItemLabel | hiOnNormalIcon | hiOnStateIcon)) || (FOptions->FSelectionOptions & toFullRowSelect)))
        ToggleNode(HitInfo.HitNode);
}

void TBaseNodeTree::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // The position is stored for WM_SETCURSOR's hit test.
    FLastMousePos = TPoint(X, Y);
    // The first move after an edge press turns armed tracking into active tracking. It stops the
    // same timers focus loss does, and drops searching, pending edits, drags and scrolls.
    if (HasTreeState(tsNodeHeightTrackPending)) {
        if (Application)
            Application->CancelHint();
        EndWheelPanning();
        for (UINT_PTR id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer})
            KillTreeTimer(id);
        TInputSteps::ClearIncrementalSearch(*this);
        DoStateChange(tsNodeHeightTracking, tsEditPending | tsNodeHeightTrackPending | tsIncrementalSearching | tsOLEDragPending | tsScrolling |
                                                tsScrollPending | tsVCLDragPending);
    }
    if (HasTreeState(tsNodeHeightTracking) && FHeightTrackNode) {
        // OnNodeHeightTracking may refuse the move or change the track point it receives.
        if (DoNodeHeightTracking(FHeightTrackNode, FHeightTrackColumn, Shift, FHeightTrackPoint, TPoint(X, Y))) {
            // The new height is the pointer's distance below the node's top, never less than 1.
            // Top at 40: the pointer at 65 gives 25, and the pointer at 30 gives 1.
            SetNodeHeight(FHeightTrackNode, Cardinal(std::max(Y, FHeightTrackPoint.Y + 1) - FHeightTrackPoint.Y));
            Update();
            TInputSteps::UpdateCursor(*this);
            return;
        }
    }
    // A pending drag starts once the pointer has moved far enough.
    if (HasTreeState(tsOLEDragPending) && !HasTreeState(tsDrawSelPending | tsDrawSelecting) &&
        (std::abs(X - FLastClickPos.X) >= FDragThreshold || std::abs(Y - FLastClickPos.Y) >= FDragThreshold)) {
        StartOleDrag(FLastClickPos);
        return;
    }
    if (HasTreeState(tsDrawSelPending | tsDrawSelecting)) {
        if (CalculateSelectionRect(X, Y)) {
            if (HasTreeState(tsDrawSelPending)) {
                const Integer threshold = GetSystemMetrics(SM_CXDRAG);
                // The band becomes active once it grows past the system drag distance in either
                // direction. Only then does a clear deferred by the press happen.
                if (std::abs(FNewSelRect.Right - FNewSelRect.Left) > threshold || std::abs(FNewSelRect.Bottom - FNewSelRect.Top) > threshold) {
                    if (HasTreeState(tsClearPending)) {
                        DoStateChange(0, tsClearPending);
                        ClearSelection();
                    }
                    DoStateChange(tsDrawSelecting, tsDrawSelPending);
                    // FLastSelRect starts as an empty rectangle at the band's origin before the
                    // first selection pass.
                    FLastSelRect = TRect(FNewSelRect.Left, FNewSelRect.Top, FNewSelRect.Left, FNewSelRect.Top);
                    HandleDrawSelection();
                }
            } else {
                HandleDrawSelection();
            }
            Invalidate();
        }
        if (AutoScrollAllowed())
            UpdateAutoScroll(X, Y);
        return;
    }
    // Moving past the drag distance while the middle button is held drops scrolling mode.
    // Releasing the button then ends the panning. Releasing without moving keeps scrolling mode
    // on.
    if (HasTreeState(tsWheelPanning) && HasTreeState(tsWheelScrolling)) {
        const Integer threshold = GetSystemMetrics(SM_CXDRAG);
        if (std::abs(X - FLastClickPos.X) >= threshold || std::abs(Y - FLastClickPos.Y) >= threshold)
            DoStateChange(0, tsWheelScrolling);
    }
    if (AutoScrollAllowed())
        UpdateAutoScroll(X, Y);
    if (HasTreeState(tsWheelPanning | tsWheelScrolling))
        UpdatePanningCursor(X, Y);
    // Hot tracking and the base control's handling run only on ordinary moves; height tracking and
    // rubber bands returned earlier.
    HandleHotTrack(X, Y);
    TCustomControl::MouseMove(Shift, X, Y);
    TInputSteps::UpdateCursor(*this);
}

void TBaseNodeTree::DoCanSplitterResizeNode(TPoint P, PDataNode Node, TColumnIndex Column, bool& Allowed)
{
    if (OnCanSplitterResizeNode)
        OnCanSplitterResizeNode(this, P, Node, Column, Allowed);
}

bool TBaseNodeTree::DoNodeHeightTracking(PDataNode Node, TColumnIndex Column, TShiftState Shift, TPoint& TrackPoint, TPoint P)
{
    bool allowed = true;
    if (OnNodeHeightTracking)
        OnNodeHeightTracking(this, Node, Column, Shift, TrackPoint, P, allowed);
    return allowed;
}

bool TBaseNodeTree::DoNodeHeightDblClickResize(PDataNode Node, TColumnIndex Column, TShiftState Shift, TPoint P)
{
    bool allowed = true;
    if (OnNodeHeightDblClickResize)
        OnNodeHeightDblClickResize(this, Node, Column, Shift, P, allowed);
    return allowed;
}

bool TBaseNodeTree::TInputSteps::CanSplitterResizeNode(TBaseNodeTree& T, TPoint P, PDataNode Node, TColumnIndex Column)
{
    bool allowed = (T.FOptions->FMiscOptions & toNodeHeightResize) && Node && Node != T.FRoot && Column >= 0 &&
                   Column < T.FHeader->Columns()->Count() && (T.FHeader->Columns()->Items(Column)->Options() & coFixed);
    // The handler sees the built-in verdict in Allowed and may change it either way.
    T.DoCanSplitterResizeNode(P, Node, Column, allowed);
    return allowed;
}

void TBaseNodeTree::DoGetCursor(TCursor& Cursor)
{
    if (OnGetCursor)
        OnGetCursor(this, Cursor);
}

void TBaseNodeTree::TInputSteps::UpdateCursor(TBaseNodeTree& T)
{
    // An empty WM_SETCURSOR goes through WndProc, the same path as a real message. Dispatch's
    // cursor choice reads FLastMousePos, not this message's data.
    TMessage m;
    m.Msg = WM_SETCURSOR;
    T.WndProc(m);
}

void TBaseNodeTree::TInputSteps::ShowNodeHelp(TBaseNodeTree& T)
{
    Integer context = 0;
    // With no focused column, column 0 is passed to the handler.
    const TColumnIndex column = T.FFocusedColumn == NoColumn ? 0 : T.FFocusedColumn;
    // The handler is asked for the focused node, then each parent up to the root, until it gives a
    // non-zero context.
    for (PDataNode node = T.FFocusedNode; node && node != T.FRoot && context == 0; node = node->Parent)
        T.OnGetHelpContext(&T, node, column, context);
    // Without a node context, the tree's own help context is used, then each parent control's,
    // until one is non-zero.
    for (TControl* control = &T; control && context == 0; control = control->Parent())
        context = control->HelpContext();
    if (context != 0 && Application)
        Application->HelpContext(context);
}

void TBaseNodeTree::HandleHotTrack(Integer X, Integer Y)
{
    THitInfo hit;
    GetHitTestInfoAt(X, Y, true, hit);
    PDataNode newHot = nullptr;
    // A node becomes hot through its label or check box. With full-row select, anywhere on its row
    // counts.
    if ((hit.HitPositions & (hiOnItemLabel | hiOnItemCheckbox)) ||
        ((FOptions->FSelectionOptions & toFullRowSelect) && !(hit.HitPositions & hiNowhere)))
        newHot = hit.HitNode;
    // The owner may delete either node, or reload the tree, on the change.
    const bool watch = bool(OnHotChange);
    const TKeptNode old(this, FCurrentHotNode, watch);
    const TKeptNode candidate(this, newHot, watch);
    const bool repaint = (FOptions->FPaintOptions & toHotTrack) || (FOptions->FMiscOptions & toCheckSupport);
    // Moving to another node or column raises the hot-change event and repaints the old hot node.
    if (candidate != FCurrentHotNode || hit.HitColumn != FCurrentHotColumn) {
        DoHotChange(FCurrentHotNode, candidate);
        if (repaint && FCurrentHotNode)
            InvalidateNode(FCurrentHotNode);
        FCurrentHotNode = candidate;
        FCurrentHotColumn = hit.HitColumn;
    }
    const bool buttonHit = (hit.HitPositions & hiOnItemButtonExact) != 0;
    if (FCurrentHotNode) {
        // With hot tracking or check support, the hot node is repainted on every move. Otherwise
        // it is repainted only when the exact-button hit changes.
        if (buttonHit != FHotNodeButtonHit || repaint) {
            FHotNodeButtonHit = buttonHit;
            InvalidateNode(FCurrentHotNode);
        }
    } else {
        FHotNodeButtonHit = false;
    }
    // The previous hot node is repainted if it survived the change and is no longer hot.
    if (old && old != FCurrentHotNode)
        InvalidateNode(old);
}
