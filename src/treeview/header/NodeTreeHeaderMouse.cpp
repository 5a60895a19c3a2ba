// The header's mouse: the strip's window, the messages the header takes
// from the tree (clicks, hot tracking, splitter tracking, column dragging,
// the height splitter, the popup menus), the column popup menu and the
// tree's header event dispatchers.

#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/transfer/NodeTreeDragImage.h"
#include "treeview/header/NodeTreeHeaderWindow.h"

namespace {
// Reads the live keyboard state with GetKeyState, where a negative result means the key is down.
// The non-client messages carry a hit-test code in WParam instead of key flags, so
// KeysToShiftState cannot be used for them.
TShiftState GetShiftState()
{
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    return s;
}

// The range covers mouse moves and the left, right and middle button messages. Wheel and
// extra-button messages lie above WM_MBUTTONDBLCLK, so they go to the default handler.
bool IsMouseMessage(Cardinal Msg)
{
    return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK;
}
} // namespace

// ---------------------------------------------------------------- the strip's window

TNtHeaderWindow::TNtHeaderWindow(TNtHeader* Header) : TCustomControl(nullptr), FHeader(Header)
{
    // The strip never takes focus by tabbing, and its background is painted in the button face
    // colour rather than the parent's colour.
    SetTabStop(false);
    SetParentColor(false);
    SetColor(clBtnFace);
}

TNtHeaderWindow::~TNtHeaderWindow()
{
    // Clears the header's back pointer only while it still names this window, so the header never
    // keeps a pointer to a destroyed strip.
    if (FHeader && FHeader->FWindow == this)
        FHeader->FWindow = nullptr;
}

void TNtHeaderWindow::Paint()
{
    TCanvas* canvas = Canvas();
    TBaseNodeTree* tree = FHeader->Treeview();
    const TRect r(0, 0, Width(), Height());
    // The negative horizontal offset scrolls the columns with the tree's content. For example, an
    // effective offset of 40 draws every column 40 pixels further left.
    FHeader->Columns()->PaintHeader(canvas, r, -tree->EffectiveOffsetX());
}

void TNtHeaderWindow::WndProc(TMessage& Message)
{
    // Only mouse messages are redirected to the tree; everything else is handled as for any custom
    // control.
    if (!IsMouseMessage(Message.Msg)) {
        TCustomControl::WndProc(Message);
        return;
    }
    TBaseNodeTree* tree = FHeader->Treeview();
    // This point is in strip coordinates. With a header height of 24, a click at strip y 10
    // becomes client y -14, which is above the tree's client area.
    const TPoint p = PointFromLParam(Message.LParam);
    // The strip lies right above the client window, at the same left edge.
    const TPoint client(p.X, p.Y - FHeader->Height());
    // While the header tracks a gesture, messages go on in client form so that
    // TrackHeaderMouseMove and HandleLeftRelease get client points. A left double click is
    // excluded so it takes the non-client path and reaches HandleDblClick as WM_NCLBUTTONDBLCLK.
    if ((FHeader->States() & hsTrackingStates) && Message.Msg != WM_LBUTTONDBLCLK) {
        // A gesture the header tracks goes on as the tree's own messages.
        Message.Result = tree->Perform(Message.Msg, Message.WParam, PointToLParam(client));
        return;
    }
    // Any other mouse message is re-sent as its non-client counterpart, with HTBORDER and screen
    // coordinates. That is the form HandleHeaderMessage turns back into client points with
    // ScreenToClient.
    Cardinal nc = 0;
    switch (Message.Msg) {
    case WM_MOUSEMOVE: nc = WM_NCMOUSEMOVE; break;
    case WM_LBUTTONDOWN: nc = WM_NCLBUTTONDOWN; break;
    case WM_LBUTTONUP: nc = WM_NCLBUTTONUP; break;
    case WM_LBUTTONDBLCLK: nc = WM_NCLBUTTONDBLCLK; break;
    case WM_RBUTTONDOWN: nc = WM_NCRBUTTONDOWN; break;
    case WM_RBUTTONUP: nc = WM_NCRBUTTONUP; break;
    case WM_RBUTTONDBLCLK: nc = WM_NCRBUTTONDBLCLK; break;
    case WM_MBUTTONDOWN: nc = WM_NCMBUTTONDOWN; break;
    case WM_MBUTTONUP: nc = WM_NCMBUTTONUP; break;
    case WM_MBUTTONDBLCLK: nc = WM_NCMBUTTONDBLCLK; break;
    default: break;
    }
    const TPoint screen = tree->ClientToScreen(client);
    Message.Result = tree->Perform(nc, HTBORDER, PointToLParam(screen));
}

// Keeps the strip window in step with the header. It exists only while the header is visible, the
// owner has a handle and a parent, and the owner is not being destroyed. It is a sibling of the
// tree in the same parent, placed at the owner's position plus the header rectangle's offset, and
// it shows or hides with the owner.
void TNtHeader::SyncWindow()
{
    TWinControl* parent = FOwner->Parent();
    const bool want = (FOptions & hoVisible) && FOwner->HandleAllocated() && parent != nullptr && !FOwner->FDestroying;
    if (!want) {
        // Deleting the window runs its destructor, which already clears FWindow, so this
        // assignment only repeats it. Deleting a null pointer does nothing.
        delete FWindow;
        FWindow = nullptr;
        return;
    }
    if (FWindow == nullptr) {
        FWindow = new TNtHeaderWindow(this);
        FWindow->SetParent(parent);
    } else if (FWindow->Parent() != parent) {
        // If the tree has moved to another parent, the strip follows it, so both stay in one
        // coordinate space.
        FWindow->SetParent(parent);
    }
    const TRect& r = FOwner->FHeaderRect;
    // For example, an owner at (10, 50) with a header rectangle at (0, 0), 300 wide and a height
    // of 24 puts the strip at (10, 50) with size 300 x 24.
    FWindow->SetBounds(FOwner->Left() + r.Left, FOwner->Top() + r.Top, r.Width(), FHeight);
    FWindow->SetVisible(FOwner->Visible());
    FWindow->Invalidate();
}

// ---------------------------------------------------------------- messages

bool TNtHeader::HandleHeaderMessage(TMessage& Message)
{
    // Returns true when the header has consumed the message and false when the tree should go on
    // handling it. Several branches raise events or change state and still return false.
    const bool designing = FOwner->HasState(csDesigning);
    switch (Message.Msg) {
    case WM_SIZE:
        // Sizes that arrive while the window is being created are ignored.
        if (FOwner->HasTreeState(tsWindowCreating))
            return false;
        // With auto-resize, the auto-size column absorbs the new width, unless an auto-size pass
        // is already running, which prevents re-entry. Otherwise the fixed-area constraints are
        // reapplied, except while scaling.
        if ((FOptions & hoAutoResize) && !(FStates & hsAutoSizing)) {
            FColumns->FitAutoSizeColumn();
        } else if (!(FStates & hsScaling)) {
            ApplyFixedAreaConstraints();
        }
        Invalidate();
        return false;
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
        // Losing focus and pressing Escape both cancel a header gesture; any other key passes
        // through untouched.
        if (Message.Msg == WM_KEYDOWN && Message.WParam != VK_ESCAPE)
            return false;
        // Cancelling a column drag removes the drag image and the drop marker. Clearing hsDragging
        // means a later left release no longer moves any column.
        if (FStates & hsDragging) {
            EndColumnDrag();
            FStates &= ~hsDragging;
            FColumns->FDropTarget = NoColumn;
            Invalidate();
            Message.Result = 0;
            return true;
        }
        {
            bool consumed = false;
            // A width or height track in progress ends with its After event and keeps the size
            // reached so far. A gesture that is still pending, whose Before event has already
            // fired, is cleared with no After event.
            if (FStates & (hsColumnWidthTracking | hsHeightTracking)) {
                if (FStates & hsColumnWidthTracking)
                    DoAfterColumnWidthTracking(FColumns->FTrackIndex);
                if (FStates & hsHeightTracking)
                    DoAfterHeaderHeightTracking();
                Message.Result = 0;
                consumed = true;
            }
            FStates &= ~(hsColumnWidthTracking | hsColumnWidthTrackPending | hsHeightTracking | hsHeightTrackPending);
            return consumed;
        }
    case WM_SETCURSOR:
        // Answering 1 stops the default cursor handling, so the splitter cursor stays in place
        // while a gesture is tracked.
        if (FStates & hsTrackingStates) {
            Message.Result = 1;
            return true;
        }
        return false;
    case WM_NCMOUSEMOVE: {
        // Non-client messages carry screen coordinates, which are turned into client points here.
        const TPoint p = FOwner->ScreenToClient(PointFromLParam(Message.LParam));
        const TPoint h = HeaderPoint(p);
        // The move event fires for every non-client move, even outside the header, with header
        // coordinates.
        FOwner->DoHeaderMouseMove(GetShiftState(), h.X, h.Y);
        if (InHeader(p)) {
            // The 50 ms header timer starts when the hot column changes or when the pressed column
            // is no longer under the mouse. Its tick, handled under WM_TIMER, clears the hot and
            // pressed state once the mouse has left.
            const bool changed = FColumns->UpdateHoverIndex(p);
            if (changed || (FColumns->FDownIndex >= 0 && FColumns->FDownIndex != FColumns->FHoverIndex))
                FOwner->SetTreeTimer(HeaderTimer, 50);
            if ((FOptions & hoShowHint) && Application)
                Application->HintMouseMessage(FOwner, p);
        }
        // The splitter cursors over the column borders and the bottom edge.
        if (FWindow) {
            TCursor cursor = crDefault;
            // The height splitter needs design mode or CanResizeHeight, and it wins over a column
            // border when both are hit. If only the event allowed the resize while hoHeightResize
            // is off, the cursor falls through to the width check or stays as the owner's cursor.
            const bool heightSplit = InHeaderSplitterArea(p) && (designing || CanResizeHeight(p));
            const bool widthSplit = IsColumnSplitterHit(p);
            if (heightSplit || widthSplit) {
                cursor = FOwner->Cursor();
                if (heightSplit && ((FOptions & hoHeightResize) || designing))
                    cursor = crVSplit;
                else if (widthSplit)
                    cursor = crHSplit;
                if (!designing)
                    FOwner->DoGetHeaderCursor(cursor);
            }
            // The cursor is set on the strip window, because the strip is the window under the
            // mouse.
            FWindow->SetCursor(cursor);
        }
        return false;
    }
    case WM_NCLBUTTONDOWN:
    // Both forms of left press share one handler. The flag tells it whether LParam holds screen or
    // client coordinates.
    case WM_LBUTTONDOWN: return HandleLeftPress(Message, Message.Msg == WM_NCLBUTTONDOWN);
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: {
        const TPoint p = FOwner->ScreenToClient(PointFromLParam(Message.LParam));
        if (InHeader(p)) {
            const TPoint h = HeaderPoint(p);
            // Right and middle presses only raise the mouse-down event and never consume the
            // message.
            FOwner->DoHeaderMouseDown(Message.Msg == WM_NCRBUTTONDOWN ? mbRight : mbMiddle, GetShiftState(), h.X, h.Y);
        }
        return false;
    }
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP: return HandleLeftRelease(Message, Message.Msg == WM_NCLBUTTONUP);
    case WM_NCRBUTTONUP: {
        if (designing)
            return false;
        if (Application)
            Application->CancelHint();
        const TPoint screen = PointFromLParam(Message.LParam);
        const TPoint p = FOwner->ScreenToClient(screen);
        if (!InHeader(p))
            return false;
        const TPoint h = HeaderPoint(p);
        // The click is forced, so it counts on any clickable column under the mouse even if that
        // column was never pressed. Afterwards the pressed, tracked and check-box state is reset.
        FColumns->HandleColumnClick(p, mbRight, false, true);
        FOwner->DoHeaderMouseUp(mbRight, GetShiftState(), h.X, h.Y);
        FColumns->FDownIndex = NoColumn;
        FColumns->FTrackIndex = NoColumn;
        FColumns->FCheckBoxHit = false;
        TPopupMenu* menu = FPopupMenu;
        // The header's own PopupMenu is preferred. Only when it is unset is the owner asked for a
        // menu for the column under the mouse.
        if (menu == nullptr)
            menu = DoGetPopupMenu(FColumns->ColumnFromPosition(h), p);
        if (menu == nullptr)
            return false;
        // Scrolling, hot-tracking timers and the hot column are cleared before the menu appears,
        // so none of them carry on behind it.
        FOwner->KillTreeTimer(ScrollTimer);
        FOwner->KillTreeTimer(HeaderTimer);
        FColumns->FHoverIndex = NoColumn;
        FOwner->DoStateChange(0, tsScrolling | tsScrollPending);
        menu->SetPopupComponent(FOwner);
        menu->Popup(screen.X, screen.Y);
        return true;
    }
    case WM_NCMBUTTONUP: {
        const TPoint p = FOwner->ScreenToClient(PointFromLParam(Message.LParam));
        if (InHeader(p)) {
            const TPoint h = HeaderPoint(p);
            FColumns->HandleColumnClick(p, mbMiddle, false, true);
            FOwner->DoHeaderMouseUp(mbMiddle, GetShiftState(), h.X, h.Y);
            // A middle release resets only the pressed column and the check-box hit; the tracked
            // column is left as it is.
            FColumns->FDownIndex = NoColumn;
            FColumns->FCheckBoxHit = false;
        }
        return false;
    }
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
    case WM_LBUTTONDBLCLK: return HandleDblClick(Message);
    case WM_TIMER: {
        // The timer message is shared with the tree, so only the header's own timer ID is handled
        // here.
        if (Message.WParam != HeaderTimer)
            return false;
        const TPoint p = FOwner->ScreenToClient(GetCursorPos());
        // For example, pressing column 2 and sliding onto column 3 clears the pressed state at the
        // next tick. Leaving the header clears every hot and pressed index and stops the timer.
        if (!InHeader(p) || (FColumns->FDownIndex >= 0 && FColumns->FDownIndex != FColumns->FHoverIndex)) {
            FOwner->KillTreeTimer(HeaderTimer);
            FColumns->FHoverIndex = NoColumn;
            FColumns->FClickIndex = NoColumn;
            FColumns->FDownIndex = NoColumn;
            FColumns->FCheckBoxHit = false;
            Invalidate();
            Message.Result = 0;
            return true;
        }
        return false;
    }
    case WM_MOUSEMOVE: return TrackHeaderMouseMove(Message);
    case CM_PARENTFONTCHANGED:
    case CM_FONTCHANGED:
        // A header set to use its parent's font copies the owner's font on either font
        // notification.
        if (FParentFont)
            FFont->Assign(FOwner->Font());
        return false;
    default: return false;
    }
}

// The option gives the default answer. The owner's handler may overrule it either way, so height
// resizing can be allowed even with hoHeightResize off.
bool TNtHeader::CanResizeHeight(TPoint P)
{
    bool allowed = (FOptions & hoHeightResize) != 0;
    if (FOwner->OnCanSplitterResizeHeader)
        FOwner->OnCanSplitterResizeHeader(this, P, allowed);
    return allowed;
}

bool TNtHeader::DoCanSplitterResizeHeader(TPoint P)
{
    return CanResizeHeight(P);
}

bool TNtHeader::HandleLeftPress(TMessage& Message, bool NonClient)
{
    const bool designing = FOwner->HasState(csDesigning);
    // A press cancels any pending hint. Outside design mode it also stops auto-scrolling and a
    // pending edit, so neither starts while the header is in use.
    if (Application)
        Application->CancelHint();
    if (!designing) {
        FOwner->KillTreeTimer(ScrollTimer);
        FOwner->DoStateChange(0, tsScrolling | tsScrollPending);
        FOwner->KillTreeTimer(EditTimer);
        FOwner->DoStateChange(0, tsEditPending);
    }
    TPoint p;
    // Whatever form the message came in, FDragStart ends up in screen coordinates and p in client
    // coordinates.
    if (NonClient) {
        FDragStart = PointFromLParam(Message.LParam);
        p = FOwner->ScreenToClient(FDragStart);
    } else {
        p = PointFromLParam(Message.LParam);
        FDragStart = FOwner->ClientToScreen(p);
    }
    const bool inHeaderArea = InHeader(p);
    // The height splitter is tested first, so a spot near both the bottom edge and a column border
    // starts a height resize.
    const bool heightSplit = InHeaderSplitterArea(p) && (designing || CanResizeHeight(p));
    // IsColumnSplitterHit also sets FTrackIndex through FindSplitterColumn, and the Before event
    // below reads that index.
    const bool widthSplit = !heightSplit && IsColumnSplitterHit(p);
    const TShiftState shift = GetShiftState();
    if (heightSplit || widthSplit) {
        FTrackStart = p;
        FColumns->FHoverIndex = NoColumn;
        if (heightSplit) {
            if (!designing)
                DoBeforeHeaderHeightTracking(shift);
            // Only the pending state is set here. The first WM_MOUSEMOVE turns it into real
            // tracking, so a press followed by a release with no move never resizes anything.
            FStates |= hsHeightTrackPending;
        } else {
            if (!designing)
                DoBeforeColumnWidthTracking(FColumns->FTrackIndex, shift);
            FStates |= hsColumnWidthTrackPending;
        }
        Message.Result = 0;
        return true;
    }
    if (inHeaderArea) {
        // UpdateDownIndex presses a column only if it is clickable and enabled, but it returns the
        // column under the point either way. A draggable column that is not clickable can
        // therefore still start a pending drag.
        const TColumnIndex index = FColumns->UpdateDownIndex(p);
        if ((designing && index >= 0) ||
            ((FOptions & hoDrag) && index >= 0 && (FColumns->Items(index)->Options() & coDraggable))) {
            // A drag-pending press is consumed before the mouse-down event, so draggable columns
            // never raise DoHeaderMouseDown here.
            FStates |= hsDragPending;
            Message.Result = 0;
            return true;
        }
    }
    if (!designing && inHeaderArea) {
        const TPoint h = HeaderPoint(p);
        FOwner->DoHeaderMouseDown(mbLeft, shift, h.X, h.Y);
    }
    return false;
}

bool TNtHeader::HandleLeftRelease(TMessage& Message, bool NonClient)
{
    if (Application)
        Application->CancelHint();
    // This snapshot is taken before any event runs. The decisions below use the state the gesture
    // had at release, even if handlers change FStates.
    const THeaderStates states = FStates;
    bool consumed = false;
    if (states & hsTrackingStates) {
        if (states & hsDragging) {
            const TPoint screen = FOwner->ClientToScreen(PointFromLParam(Message.LParam));
            EndColumnDrag();
            const TColumnIndex target = FColumns->FDropTarget;
            const TColumnIndex dragged = FColumns->FDragIndex;
            const TPoint client = FOwner->ScreenToClient(screen);
            // This rectangle is the owner's whole area in the client coordinates used here,
            // shifted by the header height and the header rectangle. For example, an owner of 300
            // x 200 with a header of 24 at (0, 0) gives (0, -24, 300, 176).
            const TRect window(-FOwner->FHeaderRect.Left, -FHeight - FOwner->FHeaderRect.Top, FOwner->Width() - FOwner->FHeaderRect.Left,
                               FOwner->Height() - FHeight - FOwner->FHeaderRect.Top);
            if (target >= 0 && target != dragged && FColumns->IsValidColumn(dragged) && PtInRect(window, client)) {
                TNodeTreeColumn* column = FColumns->Items(dragged);
                const Integer oldPosition = Integer(column->Position());
                const Integer t = Integer(FColumns->Items(target)->Position());
                Integer newPosition;
                // Worked example: a column moving from position 1 and dropped before the target at
                // position 4 lands at 3, because the later columns shift left once it is removed.
                // Dropped after that target, it lands at 4. From position 5, dropped before
                // position 2 it lands at 2, and after it at 3.
                if (FColumns->FDropBefore)
                    newPosition = oldPosition < t ? t - 1 : t;
                else
                    newPosition = oldPosition < t ? t : t + 1;
                column->SetPosition(TColumnPosition(std::max(newPosition, 0)));
                FOwner->DoHeaderDragged(dragged, oldPosition);
            } else {
                // A drop with no target, onto the dragged column itself, with an invalid dragged
                // index, or outside the owner is reported as dragged out, with the screen point.
                FOwner->DoHeaderDraggedOut(dragged, screen);
            }
            FColumns->FDropTarget = NoColumn;
            Invalidate();
        }
        Message.Result = 0;
        consumed = true;
    }
    // A non-client release always tries the click. A client release clicks only when a column was
    // pressed, and raises the mouse-up event only if a gesture was being tracked.
    if (NonClient) {
        const TPoint p = FOwner->ScreenToClient(PointFromLParam(Message.LParam));
        FColumns->HandleColumnClick(p, mbLeft, false, false);
        const TPoint h = HeaderPoint(p);
        FOwner->DoHeaderMouseUp(mbLeft, GetShiftState(), h.X, h.Y);
    } else {
        const TPoint p = PointFromLParam(Message.LParam);
        if (FColumns->FDownIndex >= 0)
            FColumns->HandleColumnClick(p, mbLeft, false, false);
        if (states & hsTrackingStates)
            FOwner->DoHeaderMouseUp(mbLeft, KeysToShiftState(Message.WParam), p.X, p.Y);
    }
    // The After event fires only if width tracking had actually started. The tracked column is
    // repainted either way, then its index is cleared.
    if (FColumns->FTrackIndex >= 0) {
        if (states & hsColumnWidthTracking)
            DoAfterColumnWidthTracking(FColumns->FTrackIndex);
        if (FColumns->IsValidColumn(FColumns->FTrackIndex))
            Invalidate(FColumns->Items(FColumns->FTrackIndex));
        FColumns->FTrackIndex = NoColumn;
    }
    // Repainting the pressed column removes its pressed look.
    if (FColumns->FDownIndex >= 0) {
        if (FColumns->IsValidColumn(FColumns->FDownIndex))
            Invalidate(FColumns->Items(FColumns->FDownIndex));
        FColumns->FDownIndex = NoColumn;
    }
    if (states & hsHeightTracking)
        DoAfterHeaderHeightTracking();
    // Clears every tracking flag, including the pending ones, so the next press starts fresh.
    FStates &= ~hsTrackingStates;
    return consumed;
}

bool TNtHeader::HandleDblClick(TMessage& Message)
{
    // Only the tree's own client area sends WM_LBUTTONDBLCLK, because the strip turns its double
    // clicks into non-client ones.
    const bool nonClient = Message.Msg != WM_LBUTTONDBLCLK;
    TPoint p = PointFromLParam(Message.LParam);
    if (nonClient)
        p = FOwner->ScreenToClient(p);
    const TShiftState shift = GetShiftState() | ssDouble;
    // A double click on the height splitter sets the height to FMinHeight unless the handler
    // vetoes it. The message counts as consumed even when it is vetoed.
    if ((FOptions & hoHeightDblClickResize) && InHeaderSplitterArea(p) && FDefaultHeight > 0) {
        if (DoHeaderHeightDblClickResize(p, shift) && FDefaultHeight > 0)
            SetHeight(FMinHeight);
        return true;
    }
    // Only a left double click resizes a column. FTrackIndex has just been set by
    // IsColumnSplitterHit, and the fit is limited to that column's own position range.
    if (IsColumnSplitterHit(p) && (Message.Msg == WM_NCLBUTTONDBLCLK || Message.Msg == WM_LBUTTONDBLCLK) && (FOptions & hoDblClickResize) &&
        FColumns->FTrackIndex >= 0) {
        // The handler may delete columns: the tracked column is the one the
        // index names after it (none once that column is gone).
        if (DoColumnWidthDblClickResize(FColumns->FTrackIndex, p, shift) && FColumns->IsValidColumn(FColumns->FTrackIndex)) {
            const Integer pos = Integer(FColumns->Items(FColumns->FTrackIndex)->Position());
            AutoFitColumns(true, smaUseColumnOption, pos, pos);
        }
        Message.Result = 0;
        return true;
    }
    // Any header double click other than a client left one is forced through as a double click. A
    // left one presses the column first, so check-box state is known.
    if (InHeader(p) && Message.Msg != WM_LBUTTONDBLCLK) {
        const TMouseButton button = Message.Msg == WM_NCRBUTTONDBLCLK ? mbRight : Message.Msg == WM_NCMBUTTONDBLCLK ? mbMiddle : mbLeft;
        if (button == mbLeft)
            FColumns->UpdateDownIndex(p);
        FColumns->HandleColumnClick(p, button, true, true);
    }
    return false;
}

bool TNtHeader::TrackHeaderMouseMove(TMessage& Message)
{
    TPoint p = PointFromLParam(Message.LParam);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    if (FStates & hsColumnWidthTrackPending) {
        FOwner->KillTreeTimer(HeaderTimer);
        // The first move after a press only promotes the pending gesture to real tracking and
        // stops the hot-tracking timer; nothing is resized on this move.
        FStates = (FStates & ~hsColumnWidthTrackPending) | hsColumnWidthTracking;
    } else if (FStates & hsHeightTrackPending) {
        FOwner->KillTreeTimer(HeaderTimer);
        FStates = (FStates & ~hsHeightTrackPending) | hsHeightTracking;
    } else if (FStates & hsColumnWidthTracking) {
        // Read again after the event, whose handler may delete columns.
        if (FColumns->IsValidColumn(FColumns->FTrackIndex) && DoColumnWidthTracking(FColumns->FTrackIndex, shift, FTrackPoint, p) &&
            FColumns->IsValidColumn(FColumns->FTrackIndex)) {
            const TColumnIndex track = FColumns->FTrackIndex;
            TNodeTreeColumn* column = FColumns->Items(track);
            // FTrackPoint holds the column's left edge, set by FindSplitterColumn. For example, a
            // left edge of 100 and the mouse at 180 gives a width of 80.
            const Integer newWidth = p.X - FTrackPoint.X;
            const TColumnIndex neighbour = FColumns->GetNextVisibleColumn(track);
            // For the auto-size column with a resizable visible neighbour, and a new width
            // strictly between MinWidth and MaxWidth, only the neighbour's width is set, by the
            // difference. For example, a column of 80 dragged to 70 grows a neighbour of 120 to
            // 130.
            if ((FOptions & hoAutoResize) && track == FAutoSizeIndex && neighbour >= 0 &&
                (FColumns->Items(neighbour)->Options() & coResizable) && column->MinWidth() < newWidth && newWidth < column->MaxWidth()) {
                TNodeTreeColumn* n = FColumns->Items(neighbour);
                n->SetWidth(n->Width() + column->Width() - newWidth);
            } else {
                column->SetWidth(newWidth);
            }
        }
    } else if (FStates & hsHeightTracking) {
        // p.Y is in client coordinates and is negative above the client area. With a header of 24,
        // client y 6 gives 30 and y -4 gives 20. The handler may change P first, since it is
        // passed by reference.
        if (DoHeaderHeightTracking(p, shift))
            SetHeight(FHeight + p.Y);
    } else if (FStates & hsDragPending) {
        const TPoint screen = FOwner->ClientToScreen(p);
        // The drag starts only with hoDrag set, the owner allowing it, and the mouse moved more
        // than the system drag distance in X or Y from the press. This also applies to a drag made
        // pending in design mode.
        const Integer threshold = GetSystemMetrics(SM_CXDRAG);
        if (!(FOptions & hoDrag) || !FOwner->DoHeaderDragging(FColumns->FDownIndex) ||
            (std::abs(FDragStart.X - screen.X) <= threshold && std::abs(FDragStart.Y - screen.Y) <= threshold))
            return false;
        FOwner->KillTreeTimer(HeaderTimer);
        // The pressed and hot states are dropped, so the cell paints unpressed while its picture
        // follows the mouse.
        if (FColumns->IsValidColumn(FColumns->FDownIndex))
            Invalidate(FColumns->Items(FColumns->FDownIndex));
        FColumns->FDownIndex = NoColumn;
        FColumns->FHoverIndex = NoColumn;
        StartColumnDrag(screen, FDragStart);
        FStates = (FStates & ~hsDragPending) | hsDragging;
    } else if (FStates & hsDragging) {
        DragColumnTo(FOwner->ClientToScreen(p));
    } else {
        // With no gesture under way the move is left to the tree.
        return false;
    }
    Message.Result = 0;
    return true;
}

// ---------------------------------------------------------------- splitters

bool TNtHeader::FindSplitterColumn(TPoint P)
{
    // With no columns, FTrackIndex is left as it was.
    if (FColumns->Count() == 0)
        return false;
    FColumns->FTrackIndex = NoColumn;
    const Integer tol = fSplitterHitTolerance;
    // The tolerance is split around each border: with a tolerance of 8, nearZone is 5 and farZone
    // is 3. A border at s then matches when s - 3 < x < s + 5.
    const Integer nearZone = Integer(std::nearbyint(tol * 0.6));
    const Integer farZone = tol - nearZone;
    const Integer fixedWidth = FColumns->GetVisibleFixedWidth();
    const Integer offsetX = FOwner->FEffectiveOffsetX;
    // s starts at the right edge of the last column in scrolled client coordinates. The walk goes
    // right to left, subtracting each visible width. Fixed columns add the offset back because
    // they do not scroll.
    Integer s = Integer(FOwner->FRangeX) - offsetX;
    // Walked on a copy: the owner's answer whether a border may be dragged
    // may delete columns, which ends the search.
    const std::vector<TColumnIndex> order = FColumns->FPositionToIndex;
    // Any change of FRemoved after the owner's answer means columns were deleted, and the search
    // stops with no hit.
    const Cardinal removed = FColumns->FRemoved;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TNodeTreeColumn* c = FColumns->Items(*it);
        if (!(c->Options() & coVisible))
            continue;
        bool match;
        if (c->Options() & coFixed) {
            const Integer s2 = s + offsetX;
            match = s2 - farZone < P.X && P.X < s2 + nearZone;
        } else {
            // Borders of scrolling columns match only to the right of the fixed area, so a border
            // scrolled under a fixed column cannot be grabbed.
            match = P.X > fixedWidth && s - farZone < P.X && P.X < s + nearZone;
        }
        if (match) {
            const bool allowed = FColumns->CanResizeColumnAt(P, *it);
            if (FColumns->FRemoved != removed)
                return false;
            if (allowed) {
                FColumns->FTrackIndex = *it;
                // The track point is the column's left edge, its right border minus its width, in
                // the same coordinates as P.
                FTrackPoint = TPoint(((c->Options() & coFixed) ? offsetX : 0) + s - c->Width(), P.Y);
                return true;
            }
        }
        // Hidden columns are skipped before this line, so they take up no width.
        s -= c->Width();
    }
    return false;
}

bool TNtHeader::IsColumnSplitterHit(TPoint P)
{
    // Inside the header, any border found counts. Below it, only the border between the last fixed
    // column and a scrolling one counts, and only within the vertical range, so that border can be
    // dragged in the tree's body too.
    if (!(FOptions & hoColumnResize) || !FindSplitterColumn(P))
        return false;
    if (InHeader(P))
        return true;
    const TColumnIndex track = FColumns->FTrackIndex;
    if (!(FColumns->Items(track)->Options() & coFixed))
        return false;
    const TColumnIndex next = FColumns->GetNextVisibleColumn(track);
    return next >= 0 && !(FColumns->Items(next)->Options() & coFixed) && P.Y >= 0 && P.Y <= Integer(FOwner->FRangeY);
}

bool TNodeTreeColumns::CanResizeColumnAt(TPoint P, TColumnIndex Column)
{
    // By default a column must be valid, resizable and visible. The owner's handler may overrule
    // the answer either way.
    bool allowed = Column >= 0 && IsValidColumn(Column) && (Items(Column)->Options() & coResizable) && (Items(Column)->Options() & coVisible);
    DoCanSplitterResizeColumn(P, Column, allowed);
    return allowed;
}

void TNodeTreeColumns::DoCanSplitterResizeColumn(TPoint P, TColumnIndex Column, bool& Allowed)
{
    TBaseNodeTree* tree = FHeader->Treeview();
    if (tree->OnCanSplitterResizeColumn)
        tree->OnCanSplitterResizeColumn(FHeader, P, Column, Allowed);
}

// ---------------------------------------------------------------- hot and pressed columns, clicks

bool TNodeTreeColumns::UpdateHoverIndex(TPoint P)
{
    // Repaints the old and the new hot cell and returns whether the hot column changed. Invalid
    // indexes are ignored by InvalidateColumnCell, so NoColumn is fine on either side.
    const TColumnIndex now = ColumnFromPosition(FHeader->HeaderPoint(P));
    if (now == FHoverIndex)
        return false;
    InvalidateColumnCell(FHoverIndex);
    FHoverIndex = now;
    InvalidateColumnCell(FHoverIndex);
    return true;
}

TColumnIndex TNodeTreeColumns::UpdateDownIndex(TPoint P)
{
    const TPoint h = FHeader->HeaderPoint(P);
    const TColumnIndex index = ColumnFromPosition(h);
    if (index >= 0 && index != FDownIndex) {
        const TNodeTreeColumn* c = Items(index);
        if ((c->Options() & coAllowClick) && (c->Options() & coEnabled)) {
            InvalidateColumnCell(FDownIndex);
            FDownIndex = index;
            // A check-box press needs the point inside the column's image rectangle and the column
            // to show a check box.
            FCheckBoxHit = c->FHasImage && PtInRect(c->FImageRect, h) && c->FCheckBox;
            InvalidateColumnCell(FDownIndex);
        }
    }
    return index;
}

void TNodeTreeColumns::InvalidateColumnCell(TColumnIndex Column) const
{
    if (IsValidColumn(Column))
        FHeader->Invalidate(Items(Column));
}

void TNodeTreeColumns::HandleColumnClick(TPoint P, TMouseButton Button, bool DblClick, bool Force)
{
    TBaseNodeTree* tree = FHeader->Treeview();
    // Clicks are ignored in design mode.
    if (tree->HasState(csDesigning))
        return;
    const TPoint h = FHeader->HeaderPoint(P);
    const TColumnIndex index = ColumnFromPosition(h);
    // The removal count is taken before any event runs. A later change means the owner deleted
    // columns and the index may now name another column.
    const Cardinal removed = FRemoved;
    TNtHeaderHitInfo hit;
    hit.X = h.X;
    hit.Y = h.Y;
    hit.Button = Button;
    hit.Shift = GetShiftState();
    if (DblClick)
        hit.Shift |= ssDouble;
    // A click counts on a column only if the column is clickable and either the click is forced or
    // the column is the pressed one. A left click on its check box also toggles the check state.
    if (index >= 0 && (Items(index)->Options() & coAllowClick) && (Force || index == FDownIndex)) {
        FClickIndex = index;
        hit.Column = index;
        hit.HitPosition = hhiOnColumn;
        TNodeTreeColumn* c = Items(index);
        if (c->FHasImage && PtInRect(c->FImageRect, h)) {
            hit.HitPosition |= hhiOnIcon;
            if (c->FCheckBox) {
                hit.HitPosition |= hhiOnCheckbox;
                if (Button == mbLeft)
                    tree->ToggleColumnCheckState(index);
            }
        }
    } else {
        FClickIndex = NoColumn;
        hit.Column = ColumnNone;
        hit.HitPosition = hhiNoWhere;
    }
    // A double click raises only the double-click event; it neither sorts nor opens the column
    // menu.
    if (DblClick) {
        tree->DoHeaderDblClick(hit);
    } else {
        // A column the owner deleted in the events so far is not sorted by,
        // nor the one that took its index.
        if ((FHeader->FOptions & hoHeaderClickAutoSort) && Button == mbLeft && !(hit.HitPosition & hhiOnCheckbox) && hit.Column >= 0 &&
            FRemoved == removed) {
            // Clicking the sort column flips its direction. Another column becomes the sort column
            // with its own default direction. That direction is read first and applied only if
            // setting the column removed nothing.
            if (hit.Column == FHeader->FSortColumn) {
                FHeader->SetSortDirection(FHeader->FSortDirection == sdAscending ? sdDescending : sdAscending);
            } else {
                const TSortDirection direction = Items(hit.Column)->DefaultSortDirection();
                FHeader->SetSortColumn(hit.Column);
                if (FRemoved == removed)
                    FHeader->SetSortDirection(direction);
            }
        }
        // The automatic menu is rebuilt on each right click, replacing the previous one. The
        // resize-to-fit item appears only with hoDblClickResize and a root with children.
        if (Button == mbRight && (FHeader->FOptions & hoAutoColumnPopupMenu)) {
            delete FColumnPopupMenu;
            FColumnPopupMenu = new TNtHeaderPopupMenu(tree);
            FColumnPopupMenu->OnColumnChange = [](TBaseNodeTree* Sender, TColumnIndex Column, bool Visible) {
                Sender->DoColumnVisibilityChanged(Column, Visible);
            };
            FColumnPopupMenu->SetPopupComponent(tree);
            FColumnPopupMenu->SetOptions(((FHeader->FOptions & hoDblClickResize) && tree->RootNode()->ChildCount > 0) ? poResizeToFitItem : 0);
            const TPoint screen = tree->ClientToScreen(h);
            FColumnPopupMenu->Popup(screen.X, screen.Y);
        }
        // The click event fires after any sorting and after the menu.
        tree->DoHeaderClick(hit);
    }
    // Repaints the clicked cell, and also a different cell left marked as clicked.
    if (!(hit.HitPosition & hhiNoWhere))
        InvalidateColumnCell(index);
    if (FClickIndex >= 0 && FClickIndex != index)
        InvalidateColumnCell(FClickIndex);
}

// ---------------------------------------------------------------- column dragging

void TNtHeader::StartColumnDrag(TPoint P, TPoint Start)
{
    // The dragged column is taken from the press point, not the current one. If no valid column is
    // there, no image is prepared.
    FColumns->FDropTarget = NoColumn;
    const TPoint start = HeaderPoint(FOwner->ScreenToClient(Start));
    FColumns->FDragIndex = FColumns->ColumnFromPosition(start);
    if (!FColumns->IsValidColumn(FColumns->FDragIndex))
        return;
    // The column's cell, painted alone, becomes the picture under the mouse.
    const TNodeTreeColumn* column = FColumns->Items(FColumns->FDragIndex);
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(column->Width(), FHeight);
    picture.Canvas()->Brush()->SetColor(clBtnFace);
    picture.Canvas()->Brush()->SetStyle(bsSolid);
    picture.Canvas()->FillRect(TRect(0, 0, column->Width(), FHeight));
    // Paints only the dragged column's span of the header into the bitmap's origin.
    FColumns->PaintHeader(picture.Canvas(), TRect(column->Left(), 0, column->Left() + column->Width(), FHeight), TPoint(0, 0), 0);
    // The image starts exactly over the column's cell on screen, one header height above the
    // client origin.
    TPoint imagePosition = FOwner->ClientToScreen(TPoint(column->Left() - FOwner->EffectiveOffsetX(), 0));
    imagePosition.Y -= FHeight;
    // With hoRestrictDrag the image moves only horizontally.
    FDragImage->SetMoveRestriction((FOptions & hoRestrictDrag) ? dmrHorizontalOnly : dmrNone);
    FDragImage->PrepareDrag(&picture, imagePosition, P, nullptr);
    FDragImage->ShowDragImage();
}

void TNtHeader::DragColumnTo(TPoint P)
{
    const TPoint client = FOwner->ScreenToClient(P);
    const TColumnIndex column = FColumns->ColumnFromPosition(HeaderPoint(client));
    // A repaint is needed when the target column changes or the drop side changes. For example,
    // with bounds 100 to 180 the midpoint is 140, and x 130 means drop before.
    bool forceRepaint = column != ColumnNotFound && column != FColumns->FDropTarget;
    if (column >= 0) {
        Integer left = 0, right = 0;
        FColumns->GetColumnBounds(column, left, right);
        const bool before = client.X < (left + right) / 2;
        if (before != FColumns->FDropBefore) {
            FColumns->FDropBefore = before;
            forceRepaint = true;
        }
    }
    if (forceRepaint) {
        if (FColumns->FDropTarget >= 0) {
            const TColumnIndex old = FColumns->FDropTarget;
            FColumns->FDropTarget = NoColumn;
            FColumns->InvalidateColumnCell(old);
        }
        if (column >= 0) {
            FColumns->FDropTarget = column;
            FColumns->InvalidateColumnCell(column);
        }
    }
    // The image moves on every call. The flag lets it redraw over cells whose drop marker has just
    // changed.
    FDragImage->DragTo(P, forceRepaint);
}

void TNtHeader::EndColumnDrag()
{
    // Only the image is removed here; callers clear the drop target and repaint.
    FDragImage->EndDrag();
}

// ---------------------------------------------------------------- header dispatchers

void TNtHeader::DoAfterAutoFitColumn(TColumnIndex Column)
{
    // Each header dispatcher calls the owner's handler only when one is assigned, with the header
    // as sender.
    if (FOwner->OnAfterAutoFitColumn)
        FOwner->OnAfterAutoFitColumn(this, Column);
}

void TNtHeader::DoAfterColumnWidthTracking(TColumnIndex Column)
{
    if (FOwner->OnAfterColumnWidthTracking)
        FOwner->OnAfterColumnWidthTracking(this, Column);
}

void TNtHeader::DoAfterHeaderHeightTracking()
{
    if (FOwner->OnAfterHeaderHeightTracking)
        FOwner->OnAfterHeaderHeightTracking(this);
}

bool TNtHeader::DoBeforeAutoFitColumn(TColumnIndex Column, TSmartAutoFitType& SmartAutoFitType)
{
    // Dispatchers that return bool default to allowed. The handler can veto, or for the auto-fit
    // one, change the fit type.
    bool allowed = true;
    if (FOwner->OnBeforeAutoFitColumn)
        FOwner->OnBeforeAutoFitColumn(this, Column, SmartAutoFitType, allowed);
    return allowed;
}

void TNtHeader::DoBeforeColumnWidthTracking(TColumnIndex Column, TShiftState Shift)
{
    if (FOwner->OnBeforeColumnWidthTracking)
        FOwner->OnBeforeColumnWidthTracking(this, Column, Shift);
}

void TNtHeader::DoBeforeHeaderHeightTracking(TShiftState Shift)
{
    if (FOwner->OnBeforeHeaderHeightTracking)
        FOwner->OnBeforeHeaderHeightTracking(this, Shift);
}

bool TNtHeader::DoColumnWidthDblClickResize(TColumnIndex Column, TPoint P, TShiftState Shift)
{
    bool allowed = true;
    if (FOwner->OnColumnWidthDblClickResize)
        FOwner->OnColumnWidthDblClickResize(this, Column, Shift, P, allowed);
    return allowed;
}

bool TNtHeader::DoColumnWidthTracking(TColumnIndex Column, TShiftState Shift, TPoint& TrackPoint, TPoint P)
{
    bool allowed = true;
    if (FOwner->OnColumnWidthTracking)
        FOwner->OnColumnWidthTracking(this, Column, Shift, TrackPoint, P, allowed);
    return allowed;
}

TPopupMenu* TNtHeader::DoGetPopupMenu(TColumnIndex Column, TPoint Position)
{
    TPopupMenu* menu = nullptr;
    // With no handler, or a handler that sets nothing, no menu is returned and the right click is
    // not consumed.
    if (FOwner->OnGetPopupMenu) {
        bool askParent = true;
        FOwner->OnGetPopupMenu(FOwner, nullptr, Column, Position, askParent, menu);
    }
    return menu;
}

bool TNtHeader::DoHeaderHeightTracking(TPoint& P, TShiftState Shift)
{
    bool allowed = true;
    if (FOwner->OnHeaderHeightTracking)
        FOwner->OnHeaderHeightTracking(this, P, Shift, allowed);
    return allowed;
}

bool TNtHeader::DoHeaderHeightDblClickResize(TPoint& P, TShiftState Shift)
{
    bool allowed = true;
    if (FOwner->OnHeaderHeightDblClickResize)
        FOwner->OnHeaderHeightDblClickResize(this, P, Shift, allowed);
    return allowed;
}

// ---------------------------------------------------------------- tree dispatchers

void TBaseNodeTree::DoHeaderClick(const TNtHeaderHitInfo& HitInfo)
{
    // The tree's header events pass the header as sender, while the column events below pass the
    // tree.
    if (OnHeaderClick)
        OnHeaderClick(FHeader.get(), HitInfo);
}

void TBaseNodeTree::DoHeaderDblClick(const TNtHeaderHitInfo& HitInfo)
{
    if (OnHeaderDblClick)
        OnHeaderDblClick(FHeader.get(), HitInfo);
}

void TBaseNodeTree::DoHeaderMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnHeaderMouseDown)
        OnHeaderMouseDown(FHeader.get(), Button, Shift, X, Y);
}

void TBaseNodeTree::DoHeaderMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnHeaderMouseUp)
        OnHeaderMouseUp(FHeader.get(), Button, Shift, X, Y);
}

void TBaseNodeTree::DoHeaderMouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (OnHeaderMouseMove)
        OnHeaderMouseMove(FHeader.get(), Shift, X, Y);
}

bool TBaseNodeTree::DoHeaderDragging(TColumnIndex Column)
{
    bool allowed = true;
    if (OnHeaderDragging)
        OnHeaderDragging(FHeader.get(), Column, allowed);
    return allowed;
}

void TBaseNodeTree::DoHeaderDragged(TColumnIndex Column, Integer OldPosition)
{
    if (OnHeaderDragged)
        OnHeaderDragged(FHeader.get(), Column, OldPosition);
}

void TBaseNodeTree::DoHeaderDraggedOut(TColumnIndex Column, TPoint DropPosition)
{
    if (OnHeaderDraggedOut)
        OnHeaderDraggedOut(FHeader.get(), Column, DropPosition);
}

void TBaseNodeTree::DoGetHeaderCursor(TCursor& Cursor)
{
    if (OnGetHeaderCursor)
        OnGetHeaderCursor(FHeader.get(), Cursor);
}

void TBaseNodeTree::DoColumnClick(TColumnIndex Column, TShiftState Shift)
{
    if (OnColumnClick)
        OnColumnClick(this, Column, Shift);
}

void TBaseNodeTree::DoColumnDblClick(TColumnIndex Column, TShiftState Shift)
{
    if (OnColumnDblClick)
        OnColumnDblClick(this, Column, Shift);
}

void TBaseNodeTree::DoColumnVisibilityChanged(TColumnIndex Column, bool Visible)
{
    if (OnColumnVisibilityChanged)
        OnColumnVisibilityChanged(this, Column, Visible);
}

// ---------------------------------------------------------------- column popup menu

void TNtHeaderPopupMenu::DoAddHeaderPopupItem(TColumnIndex Column, TAddPopupItemType& Cmd)
{
    // The command is reset before the handler runs, so an item the handler ignores is shown and
    // enabled.
    Cmd = apNormal;
    if (OnAddHeaderPopupItem)
        OnAddHeaderPopupItem(dynamic_cast<TBaseNodeTree*>(PopupComponent()), Column, Cmd);
}

void TNtHeaderPopupMenu::DoColumnChange(TColumnIndex Column, bool Visible)
{
    // Sends the change on to the tree through the callback that HandleColumnClick installs.
    if (OnColumnChange)
        OnColumnChange(dynamic_cast<TBaseNodeTree*>(PopupComponent()), Column, Visible);
}

void TNtHeaderPopupMenu::Popup(Integer X, Integer Y)
{
    // Without a tree as popup component, the menu shows nothing.
    auto* tree = dynamic_cast<TBaseNodeTree*>(PopupComponent());
    if (tree == nullptr)
        return;
    // Items are rebuilt on every popup, so they match the columns at that moment.
    Items()->Clear();
    TNtHeader* header = tree->Header();
    TNodeTreeColumns* columns = header->Columns();
    auto addItem = [this](const QString& caption, const QString& name) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        item->SetName(name);
        Items()->Add(item);
        return item;
    };
    // The resize item is recognised later by its name, with a separator after it.
    if (FOptions & poResizeToFitItem) {
        TMenuItem* item = addItem(QStringLiteral("&Resize All Columns To Fit"), QStringLiteral("NT_ResizeToFitMenuItem"));
        item->OnClick = [this, item](TObject*) { HandleMenuItemClick(item); };
        addItem(QStringLiteral("-"), QString());
    }
    Integer visibleCount = 0;
    TMenuItem* lastVisible = nullptr;
    for (Integer i = 0; i < columns->Count(); ++i) {
        // The menu lists columns either by index or in their displayed position order.
        const TColumnIndex column = (FOptions & poOriginalOrder) ? i : columns->ColumnFromPosition(TColumnPosition(i));
        if (!columns->IsValidColumn(column))
            continue;
        const TNodeTreeColumn* c = columns->Items(column);
        // Every visible column counts, including those whose menu item is then hidden.
        if (c->Options() & coVisible)
            ++visibleCount;
        TAddPopupItemType cmd = apNormal;
        DoAddHeaderPopupItem(column, cmd);
        if (cmd == apHidden)
            continue;
        TMenuItem* item = addItem(c->Text(), QString());
        // The tag stores the column index that HandleMenuItemClick reads back.
        item->SetTag(column);
        item->SetChecked((c->Options() & coVisible) != 0);
        item->OnClick = [this, item](TObject*) { HandleMenuItemClick(item); };
        // A disabled item never becomes lastVisible, so it is never disabled twice or counted as
        // the last one.
        if (cmd == apDisabled)
            item->SetEnabled(false);
        else if (c->Options() & coVisible)
            lastVisible = item;
    }
    // With just one visible column and its item enabled, that item is disabled so the last column
    // cannot be hidden, unless poAllowHideAll is set.
    if (visibleCount == 1 && lastVisible && !(FOptions & poAllowHideAll))
        lastVisible->SetEnabled(false);
    TPopupMenu::Popup(X, Y);
}

void TNtHeaderPopupMenu::HandleMenuItemClick(TMenuItem* Item)
{
    auto* tree = dynamic_cast<TBaseNodeTree*>(PopupComponent());
    if (tree == nullptr)
        return;
    TNtHeader* header = tree->Header();
    if (Item->Name() == QStringLiteral("NT_ResizeToFitMenuItem")) {
        // A range of -1 to -1 fits all columns.
        header->AutoFitColumns(true, smaUseColumnOption, -1, -1);
        return;
    }
    const TColumnIndex column = TColumnIndex(Item->Tag());
    TNodeTreeColumns* columns = header->Columns();
    // The column may have been deleted since the menu was built.
    if (!columns->IsValidColumn(column))
        return;
    TNodeTreeColumn* c = columns->Items(column);
    // The check mark reflects visibility at build time, so a checked item hides its column. The
    // new visibility is reported as the opposite of the mark.
    if (Item->Checked())
        c->SetOptions(c->Options() & ~coVisible);
    else
        c->SetOptions(c->Options() | coVisible);
    DoColumnChange(column, !Item->Checked());
}
