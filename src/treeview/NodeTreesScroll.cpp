// Scrolling: the two offsets and the one primitive that changes them, the
// scroll bars (on a frame around the client window), the scroll and wheel
// messages, bringing a node into view, automatic scrolling at the edges and
// wheel panning with the middle button.

#include <cmath>
#include <exception>
#include <utility>

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ShapedPopup.h"
#include "platform/WidgetBridge.h"
#include "platform/Form.h"
#include "platform/ScrollFrame.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/NodeTreesStyleHooks.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/header/NodeTreeHintWindow.h"

namespace {
// Keeps the tree's scroll position: FOffsetX and FOffsetY change only in ScrollToOffset, which
// clamps them into the content ranges, shifts the client area, bars, hot tracking and editor, then
// raises OnScroll; setters, scroll messages, the wheel, the into-view helpers and the auto-scroll
// timer all call it. The bars live on a TScrollFrame built per window in CreateWnd and placed by
// LayoutWindow, and each bar update is skipped while a snapshot of its inputs is unchanged. During
// a measuring or painting step, offsets and bar updates are parked and replayed later by
// SettleMeasured. Middle-button panning shows a popup, swaps cursors by direction and reuses the
// scroll timer.
bool HasVertical(TScrollStyle s) { return s == ssVertical || s == ssBoth; }
bool HasHorizontal(TScrollStyle s) { return s == ssHorizontal || s == ssBoth; }
} // namespace

// ---------------------------------------------------------------- the window

void TBaseNodeTree::LayoutWindow()
{
    // The header's height sets the frame's top inset, so nothing is laid out until a header
    // exists.
    if (!FHeader)
        return;
    // A hidden header takes no room: the client then starts directly under the frame's top edge.
    const Integer top = (FHeader->Options() & hoVisible) ? FHeader->Height() : 0;
    // The frame is told the 2-pixel inset of the single border, which bars are shown, the header's
    // height and whether the reading order is right to left, and places the bars and the client
    // from these.
    if (FScrollParts && FScrollParts->Frame)
        FScrollParts->Frame->Layout(FBorderStyle == bsSingle ? 2 : 0, FVertBarShown, FHorzBarShown, top, FBiDiMode == bdRightToLeft);
    // The header's rectangle and window follow the layout only when the header takes room or owns
    // a window of its own.
    if (top > 0 || FHeader->HeaderWindow()) {
        UpdateHeaderRect();
        FHeader->SyncWindow();
    }
    // The window's place or its bars changed.
    if (HandleAllocated())
        Perform(WM_WINDOWPOSCHANGED);
}

void TBaseNodeTree::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The single border is a sunken client edge.
    if (FBorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TBaseNodeTree::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // Compared before the base call changes Width and Height; a pure move skips the header and bar
    // work below.
    const bool sized = AWidth != Width() || AHeight != Height();
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // tsSizing keeps this block from running again when the bar updates inside it resize the
    // control, and tsWindowCreating keeps it out while CreateWnd runs; a negative client height
    // means there is nothing to lay out yet.
    if (sized && HandleAllocated() && !HasTreeState(tsSizing | tsWindowCreating) && ClientHeight() >= 0) {
        // While tsSizing is set, ScrollToOffset leaves both bars alone, so the UpdateScrollBars
        // call below is the one place they are redone during a resize.
        DoStateChange(tsSizing);
        try {
            UpdateHeaderRect();
            FHeader->ApplyFixedAreaConstraints();
            FHeader->ApplySpringResize();
            UpdateScrollBars(true);
        } catch (...) {
            DoStateChange(0, tsSizing);
            throw;
        }
        DoStateChange(0, tsSizing);
    }
    // Runs for moves as well as resizes, so the frame always matches the current bounds.
    LayoutWindow();
}

void TBaseNodeTree::SetVisible(bool Value)
{
    TCustomControl::SetVisible(Value);
    LayoutWindow();
}

// The layer places the window over the whole bounds; the frame takes its part back.
void TBaseNodeTree::UpdateView()
{
    TCustomControl::UpdateView();
    LayoutWindow();
}

void TBaseNodeTree::CreateWnd()
{
    // Held across the base creation so that SetBounds calls made while the window is being built
    // skip the sizing work; the full setup follows below.
    DoStateChange(tsWindowCreating);
    TCustomControl::CreateWnd();
    DoStateChange(0, tsWindowCreating);
    // A new window has no drop target registration yet; UpdateDropTargetRegistration below
    // registers it again when not loading.
    FDropTargetRegistered = false;
    DoStateChange(0, tsUseThemes | tsUseExplorerTheme);
    if (!FScrollParts)
        FScrollParts = std::make_unique<TScrollParts>();
    // The frame is rebuilt for every window, and both bar snapshots are cleared so the first
    // UpdateScrollBars cannot be skipped as unchanged.
    FScrollParts->Frame = std::make_unique<TScrollFrame>(this);
    FBarInputs[0].reset();
    FBarInputs[1].reset();
    FBarExtent = TScrollFrame::BarExtent();
    // The frame's bar events become WM_VSCROLL or WM_HSCROLL: the code in the low word, the
    // position cut to a Word in the high word, and the full position in lParam.
    FScrollParts->Frame->OnScroll = [this](bool vertical, Word code, Integer pos) {
        Perform(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, Word(pos)), pos);
    };
    // The order matters: node height and paint resources first, then the header's rectangle and
    // column sizes, and the bars and layout last, since the ranges they show depend on all of
    // these.
    FitDefaultNodeHeightToFont();
    BuildPaintResources(true, true);
    UpdateHeaderRect();
    if (FHeader->States() & hsNeedScaling)
        FHeader->ApplyFixedAreaConstraints();
    if (FHeader->Options() & hoAutoResize)
        FHeader->Columns()->FitAutoSizeColumn(NoColumn, true);
    if (!HasState(csLoading))
        UpdateDropTargetRegistration();
    UpdateScrollBars(true);
    LayoutWindow();
}

void TBaseNodeTree::DestroyWnd()
{
    // Only the change and structure-change timers are killed by name; the rest are simply counted
    // as stopped by clearing FRunningTimers below.
    KillTreeTimer(ChangeTimer);
    KillTreeTimer(StructureChangeTimer);
    // A hint animating over this tree ends with its window.
    if (HasTreeState(tsInAnimation))
        RaiseHintAnimationAbort();
    // The window's end stops every timer it carries.
    FRunningTimers = 0;
    // The frame and the bar snapshots go with the window; CreateWnd makes new ones.
    if (FScrollParts)
        FScrollParts->Frame.reset();
    FBarInputs[0].reset();
    FBarInputs[1].reset();
    // The drop target's registration ends with the window.
    FDropTargetRegistered = false;
    TCustomControl::DestroyWnd();
    // Called after the base destruction so the header sees the tree without a window.
    FHeader->SyncWindow();
}

// ---------------------------------------------------------------- the primitive

void TBaseNodeTree::SetOffsetX(Integer Value)
{
    // Every setter uses AllScrollOptions: the client area is shifted and both bars are updated and
    // repainted.
    ScrollToOffset(TPoint(Value, FOffsetY), AllScrollOptions, nullptr);
}

void TBaseNodeTree::SetOffsetY(Integer Value)
{
    ScrollToOffset(TPoint(FOffsetX, Value), AllScrollOptions, nullptr);
}

void TBaseNodeTree::SetOffsetXY(TPoint Value)
{
    ScrollToOffset(Value, AllScrollOptions, nullptr);
}

bool TBaseNodeTree::ScrollToOffset(TPoint Value, Cardinal Options, const TRect* ClipRect)
{
    // A later request during the same step overwrites FWantedOffset, so only the last wanted
    // offset is applied when SettleMeasured runs.
    if (SettleWaits()) {
        // Asked while a height is measured or the rows are painted (by a
        // toggle the initialisation asked for, by the owner's handler): the
        // offset moves, and the owner hears of it, once the step is over.
        FWantedOffset = Value;
        RequestSettle();
        return false;
    }
    Integer x = Value.X;
    // The offset is clamped into [ClientWidth - FRangeX, 0]; max then min, so 0 wins when the
    // content is narrower. Client 300, range 1000, asked -900: max(-900, -700) = -700. Range 200:
    // max(x, 100) then min gives 0.
    x = std::max<Integer>(x, ClientWidth() - Integer(FRangeX));
    x = std::min<Integer>(x, 0);
    Integer deltaX = x - FOffsetX;
    // In right-to-left reading the horizontal delta is negated, so the client shift and OnScroll
    // move the other way from the offset change.
    if (UseRightToLeftReading())
        deltaX = -deltaX;
    Integer y = Value.Y;
    y = std::max<Integer>(y, ClientHeight() - Integer(FRangeY));
    y = std::min<Integer>(y, 0);
    const Integer deltaY = y - FOffsetY;
    // Nothing moved: no scrolling, no bar update, no OnScroll, and false tells the caller so.
    if (deltaX == 0 && deltaY == 0)
        return false;
    FOffsetX = x;
    FOffsetY = y;
    // A hint shown for a row would now stand over a different place, so it is cancelled.
    if (HasTreeState(tsHint) && Application)
        Application->CancelHint();
    // Whether the client's windows (an open editor) moved with the rows.
    bool windowsMoved = false;
    // Inside BeginUpdate/EndUpdate only the offsets are stored; the client area and bars are left
    // to the update's end, while hot tracking, the editor and OnScroll below still run.
    if (FUpdateCount == 0) {
        // The rows the scroll brings in are measured for the bars, then drawn.
        const TInViewMeasure inView(*this);
        // Skipped while a node is toggling (the toggle repaints itself) and before the window
        // exists.
        if ((Options & soScrollClientArea) && !HasTreeState(tsToggling) && HandleAllocated()) {
            // With a background picture the whole client is repainted instead of being shifted.
            if ((FOptions->FPaintOptions & toShowBackground) && !FBackground->Empty()) {
                Invalidate();
            } else {
                // ScrollClientRect reports whether the client's child windows moved with the rows;
                // an empty rectangle stands for no clip.
                windowsMoved = ScrollClientRect(this, deltaX, deltaY, ClipRect ? *ClipRect : TRect());
            }
        }
        if (Options & soUpdateScrollBars) {
            // The horizontal bar is refreshed only when X moved, not during a resize (SetBounds
            // updates the bars itself) and only when horizontal bars are enabled.
            if (deltaX != 0 && !HasTreeState(tsSizing) && HasHorizontal(FScrollBarOptions->ScrollBars()))
                UpdateHorizontalScrollBar((Options & soRepaintScrollBars) != 0);
            // Not during thumb tracking either: the user is dragging the vertical thumb, and
            // SB_ENDSCROLL brings the bar up to date when the drag ends.
            if (deltaY != 0 && !HasTreeState(tsSizing | tsThumbTracking)) {
                UpdateVerticalScrollBar((Options & soRepaintScrollBars) != 0);
                // Without columns the horizontal bar is redone after a vertical scroll too,
                // because UpdateHorizontalScrollBar recomputes the horizontal range first; this is
                // skipped while a rubber band is being drawn.
                if (!FHeader->UseColumns() && !IsMouseSelecting() && HasHorizontal(FScrollBarOptions->ScrollBars()))
                    UpdateHorizontalScrollBar((Options & soRepaintScrollBars) != 0);
            }
        }
    }
    if (HandleAllocated()) {
        // The node under the mouse changed with the scroll, so hot tracking is redone for the
        // cursor's current client position, but not while painting.
        const TPoint p = ScreenToClient(GetCursorPos());
        if (ClientRect().Contains(p) && !HasTreeState(tsPainting))
            HandleHotTrack(p.X, p.Y);
    }
    // Else the editor is placed over its row again.
    if (!windowsMoved && HasTreeState(tsEditing))
        UpdateEditBounds();
    // OnScroll receives the deltas as applied, with X already negated for right-to-left reading.
    DoScroll(deltaX, deltaY);
    return true;
}

void TBaseNodeTree::DoScroll(Integer DeltaX, Integer DeltaY)
{
    if (OnScroll)
        OnScroll(this, DeltaX, DeltaY);
}

// ---------------------------------------------------------------- settling what a measurement asked

void TBaseNodeTree::RequestSettle()
{
    // Asked by the worker's call (a row its walk measured, the walk's end):
    // settled as soon as the call is over, so that the worker's next call
    // (the finished cache taken into use) never finds the view unsettled,
    // whatever settling was posted before.
    if (NodeTreesWorker::InWorkerCall())
        NodeTreesWorker::AfterCall([this, live = std::weak_ptr<const bool>(FLive)] {
            // The weak pointer expires when the tree is destroyed, so a call queued after the
            // worker's call never reaches a freed tree.
            if (!live.expired())
                SettleMeasured();
        });
    // With a step of the tree running only the flag is set; that step settles as it ends, so no
    // post is made.
    FSettlePending = true;
    if (FStepDepth == 0)
        PostSettle();
}

void TBaseNodeTree::PostSettle()
{
    PostOnce(FSettlePosted, [this] { SettleMeasured(); });
}

void TBaseNodeTree::PostOnce(bool& Posted, std::function<void()> Fn)
{
    // At most one post per flag is in flight; later requests ride on the one already queued.
    if (Posted)
        return;
    Posted = true;
    Post_To_Window_Thread([this, &Posted, Fn = std::move(Fn), live = std::weak_ptr<const bool>(FLive)](bool Delivered) {
        // The flag is a member of the tree, so it is touched only while FLive shows the tree
        // alive.
        if (live.expired())
            return;
        // Cleared even when the message was not delivered, so a later request can post again; Fn
        // runs only on delivery.
        Posted = false;
        if (Delivered)
            Fn();
    });
}

// Runs only where no step of the tree runs: the bars follow the ranges, the
// offset comes into them (or where a handler asked for it while measuring)
// and the owner hears OnScroll, then the structure change and the change a
// measurement collected. A handler that measures again asks for another
// round; a few run here, the rest once the event loop turns.
void TBaseNodeTree::SettleMeasured()
{
    // Four rounds at most here; if a handler keeps asking, the last lines post another settle
    // instead of looping without end.
    for (int round = 0; FSettlePending && round < 4; ++round) {
        // Returning leaves FSettlePending set, so the next settle, or the step's end, still does
        // the work.
        if (FStepDepth > 0 || SettleWaits() || FDestroying)
            return;  // the running step settles as it ends
        // Cleared before the work so that a handler which measures again during it sets the flag
        // anew and causes another round.
        FSettlePending = false;
        // Each call below can run owner code that destroys the tree; TreeGone is checked after
        // every one of them before any member is touched again.
        const TStepScope step(*this);
        if (!FWaitingChanges.empty()) {
            RunWaitingChanges();
            if (step.TreeGone())
                return;
        }
        if (FUpdateCount == 0 && HasTreeState(tsUpdating) && !FDestroying) {
            // The owner's update inside a count the tree raised itself.
            SettleHeldUpdates(false);
            if (step.TreeGone())
                return;
        }
        if (FWantedOffset) {
            const TPoint wanted = *FWantedOffset;
            // Consumed before scrolling, so a request made during the scroll's handlers is stored
            // fresh rather than lost.
            FWantedOffset.reset();
            ScrollToOffset(wanted, AllScrollOptions, nullptr);
            if (step.TreeGone())
                return;
        }
        if (FUpdateCount > 0) {
            // The update's end settles the bars and reports what it holds.
            FSettleStructureChange = FSettleChange = false;
            continue;
        }
        // A paint measured rows without asking for the cache of their heights.
        if (HasTreeState(tsValidationNeeded) && !HasTreeState(tsValidating) && !FQueuedForValidation.load(std::memory_order_acquire))
            RequestCacheValidation();
        UpdateScrollBars(true);
        if (step.TreeGone())
            return;
        // std::exchange clears each request flag whatever happens; the event runs only if its
        // change is still pending and its own timer is not running in FRunningTimers.
        if (std::exchange(FSettleStructureChange, false) && HasTreeState(tsStructureChangePending) &&
            !(FRunningTimers & (1u << StructureChangeTimer))) {
            DoStructureChange(FLastStructureChangeNode, FLastStructureChangeReason);
            if (step.TreeGone())
                return;
        }
        if (std::exchange(FSettleChange, false) && HasTreeState(tsChangePending) && !(FRunningTimers & (1u << ChangeTimer))) {
            DoChange(FLastChangedNode);
            if (step.TreeGone())
                return;
        }
    }
    if (FSettlePending && FStepDepth == 0)
        PostSettle();
}

// ---------------------------------------------------------------- scroll bars

void TBaseNodeTree::UpdateScrollBars(bool DoRepaint)
{
    if (!HandleAllocated())
        return;
    // While a step waits, only the vertical range is kept current and the bar work is left to
    // SettleMeasured.
    if (SettleWaits()) {
        UpdateVerticalRange();
        RequestSettle();
        return;
    }
    // Both bars as they were left: only the ranges can have moved.
    if (!HasTreeState(tsUpdating) && FBarInputs[0] && FBarInputs[1] && *FBarInputs[0] == *FBarInputs[1]) {
        UpdateVerticalRange();
        UpdateHorizontalRange();
        if (*FBarInputs[1] == BarInputs())
            return;
    }
    // Vertical first: showing or hiding it changes the client width the horizontal bar depends on.
    UpdateVerticalScrollBar(DoRepaint);
    UpdateHorizontalScrollBar(DoRepaint);
}

namespace {
// Runs F when the scope ends without an exception.
template <class F>
struct TOnSuccess {
    F Then;
    // std::uncaught_exceptions is zero only on a normal exit, so a bar update that throws keeps
    // the old snapshot and the next update is not skipped.
    ~TOnSuccess()
    {
        if (std::uncaught_exceptions() == 0)
            Then();
    }
};
// Deduction guide so the braced lambda initialisation above picks F from the lambda's type.
template <class F>
TOnSuccess(F) -> TOnSuccess<F>;
} // namespace

TBaseNodeTree::TBarInputs TBaseNodeTree::BarInputs() const
{
    // The client area follows from the size, border, header and bars; the
    // frame's positions change only through these updates.
    return {FRangeX,
            FRangeY,
            FOffsetX,
            FOffsetY,
            FEffectiveOffsetX,
            Width(),
            Height(),
            FHeaderInset,
            FBarExtent,
            FBorderStyle,
            FScrollBarOptions->ScrollBars(),
            FVertBarShown,
            FHorzBarShown,
            FScrollBarOptions->AlwaysVisible(),
            UseRightToLeftReading(),
            FHeader->UseColumns(),
            FScrollParts ? FScrollParts->Frame.get() : nullptr};
}

void TBaseNodeTree::UpdateVerticalScrollBar(bool DoRepaint)
{
    // The range is recomputed even during an update or without a window, so FRangeY stays current
    // for the clamping in ScrollToOffset.
    UpdateVerticalRange();
    if (HasTreeState(tsUpdating) || !HandleAllocated())
        return;
    if (SettleWaits()) {
        RequestSettle();
        return;
    }
    // Equal inputs mean the bar already shows them; the snapshot is stored by the TOnSuccess guard
    // only after a full, successful pass.
    if (FBarInputs[1] && *FBarInputs[1] == BarInputs())
        return;
    TOnSuccess remember{[this] { FBarInputs[1] = BarInputs(); }};
    // Vertical bars turned off: the bar is hidden if shown, and SetOffsetY(FOffsetY) reclamps the
    // offset against the new range and client height.
    if (!HasVertical(FScrollBarOptions->ScrollBars())) {
        if (FVertBarShown) {
            FVertBarShown = false;
            LayoutWindow();
        }
        SetOffsetY(FOffsetY);
        return;
    }
    // The bar is shown when the content is taller than the client, or always with AlwaysVisible.
    const bool show = ClientHeight() + (FVertBarShown ? 0 : 0) < Integer(FRangeY) || FScrollBarOptions->AlwaysVisible();
    // Showing or hiding the bar changes the client width, so the horizontal bar is recomputed as
    // well.
    if (show != FVertBarShown) {
        FVertBarShown = show;
        LayoutWindow();
        if (FHorzBarShown || HasHorizontal(FScrollBarOptions->ScrollBars()))
            UpdateHorizontalScrollBar(DoRepaint);
    }
    if (FScrollParts && FScrollParts->Frame) {
        if (show)
            FScrollParts->Frame->SetBar(true, 0, Integer(FRangeY), std::max<Integer>(0, ClientHeight() + 1), -FOffsetY);
        else
            FScrollParts->Frame->SetBar(true, 0, 0, 0, 0);
        Perform(CM_REFRESHSTYLEDSCROLLBARS);
    }
    // The client height or range may have changed above, so the current offset is reclamped
    // through ScrollToOffset.
    SetOffsetY(FOffsetY);
}

void TBaseNodeTree::UpdateHorizontalScrollBar(bool DoRepaint)
{
    UpdateHorizontalRange();
    if (HasTreeState(tsUpdating) || !HandleAllocated())
        return;
    if (SettleWaits()) {
        RequestSettle();
        return;
    }
    if (FBarInputs[0] && *FBarInputs[0] == BarInputs())
        return;
    TOnSuccess remember{[this] { FBarInputs[0] = BarInputs(); }};
    // FEffectiveOffsetX is the distance scrolled from the content's left edge, the bar's position.
    // Left to right it is -FOffsetX; right to left, range 1000, client 300 and FOffsetX 0 give
    // 700, the thumb at the right end.
    FEffectiveOffsetX = UseRightToLeftReading() ? Integer(FRangeX) + FOffsetX - ClientWidth() : -FOffsetX;
    Integer newX = FOffsetX;
    if (HasHorizontal(FScrollBarOptions->ScrollBars())) {
        const bool show = ClientWidth() < Integer(FRangeX) || FScrollBarOptions->AlwaysVisible();
        if (show != FHorzBarShown) {
            FHorzBarShown = show;
            LayoutWindow();
        }
        if (FScrollParts && FScrollParts->Frame) {
            if (show)
                FScrollParts->Frame->SetBar(false, 0, Integer(FRangeX), std::max<Integer>(0, ClientWidth() + 1), FEffectiveOffsetX);
            else
                FScrollParts->Frame->SetBar(false, 0, 0, 0, 0);
            Perform(CM_REFRESHSTYLEDSCROLLBARS);
        }
        // A hidden bar has position 0, which maps back to offset 0 left to right and to
        // ClientWidth - FRangeX right to left; ScrollToOffset clamps that to 0 when the content
        // fits.
        if (!show)
            FEffectiveOffsetX = 0;
        // The inverse of the mapping above turns the bar position back into an offset, so the
        // offset follows any clamping the bar imposed.
        newX = UseRightToLeftReading() ? ClientWidth() + FEffectiveOffsetX - Integer(FRangeX) : -FEffectiveOffsetX;
    } else if (FHorzBarShown) {
        FHorzBarShown = false;
        LayoutWindow();
    }
    SetOffsetX(newX);
}

void TBaseNodeTree::ScrollMessage(bool Vertical, Word Code, Integer TrackPos)
{
    if (Vertical) {
        switch (Code) {
        // Offsets are zero or negative: moving up adds to FOffsetY, moving down subtracts, and
        // ScrollToOffset clamps the result at both ends.
        case SB_LINEUP: SetOffsetY(FOffsetY + FScrollBarOptions->VerticalIncrement()); break;
        case SB_LINEDOWN: SetOffsetY(FOffsetY - FScrollBarOptions->VerticalIncrement()); break;
        case SB_PAGEUP: SetOffsetY(FOffsetY + ClientHeight()); break;
        case SB_PAGEDOWN: SetOffsetY(FOffsetY - ClientHeight()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // tsThumbTracking stops ScrollToOffset from redoing the vertical bar while the thumb
            // is dragged; the bar is resynced at SB_ENDSCROLL.
            DoStateChange(tsThumbTracking);
            SetOffsetY(-TrackPos);
            break;
        case SB_TOP: SetOffsetY(0); break;
        case SB_BOTTOM:
            // Heights not yet measured are caught up first, so TotalHeight is complete; the
            // too-large negative offset is then clamped to ClientHeight - FRangeY.
            CatchUpHeights();
            SetOffsetY(-Integer(FRoot->TotalHeight));
            break;
        case SB_ENDSCROLL:
            // The drag is over: the flag is dropped, both bars are updated and the client
            // repainted.
            DoStateChange(0, tsThumbTracking);
            UpdateScrollBars(true);
            Invalidate();
            break;
        default: break;
        }
        return;
    }
    // Right to left the line and page codes move the offset the other way.
    const Integer s = UseRightToLeftReading() ? -1 : 1;
    switch (Code) {
    case SB_LINELEFT: SetOffsetX(FOffsetX + s * FScrollBarOptions->HorizontalIncrement()); break;
    case SB_LINERIGHT: SetOffsetX(FOffsetX - s * FScrollBarOptions->HorizontalIncrement()); break;
    case SB_PAGELEFT: SetOffsetX(FOffsetX + s * ClientWidth()); break;
    case SB_PAGERIGHT: SetOffsetX(FOffsetX - s * ClientWidth()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        DoStateChange(tsThumbTracking);
        // The inverse of the bar mapping: right to left, range 1000, client 300 and TrackPos 700
        // give offset 0.
        SetOffsetX(UseRightToLeftReading() ? ClientWidth() + TrackPos - Integer(FRangeX) : -TrackPos);
        break;
    case SB_LEFT: SetOffsetX(0); break;
    // -FRangeX overshoots; ScrollToOffset clamps it to ClientWidth - FRangeX.
    case SB_RIGHT: SetOffsetX(-Integer(FRangeX)); break;
    case SB_ENDSCROLL:
        DoStateChange(0, tsThumbTracking);
        UpdateHorizontalScrollBar(false);
        break;
    default: break;
    }
}

bool TBaseNodeTree::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    // A wheel turn ends any middle-button panning before it scrolls.
    EndWheelPanning();
    // When the base handler, and so the owner's wheel event, takes the message, the tree does not
    // scroll.
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // WHEEL_DELTA is one notch, so factor is the signed number of notches: 240 gives 2, -120 gives
    // -1.
    const double factor = double(WheelDelta) / WHEEL_DELTA;
    const Integer lines = WheelScrollLines();
    // The wheel scrolls vertically when the content is taller than the client and Shift is up;
    // otherwise it scrolls horizontally.
    if (ClientHeight() < Integer(FRangeY) && !Shift.Contains(ssShift)) {
        Integer delta;
        // With Ctrl, or when the wheel lines setting is -1, a notch scrolls a client height;
        // otherwise lines × notches × default node height, e.g. 3 × 1 × 18 = 54 pixels, truncated
        // toward zero.
        if (Shift.Contains(ssCtrl) || lines == -1)
            delta = Integer(std::trunc(ClientHeight() * factor));
        else
            delta = Integer(std::trunc(lines * factor * FDefaultNodeHeight));
        SetOffsetY(FOffsetY + delta);
    } else {
        Integer delta;
        if (Shift.Contains(ssCtrl))
            delta = Integer(std::trunc(ClientWidth() * factor));
        else
            delta = Integer(std::trunc(double(FIndent) * std::max(lines, 1) * factor));
        SetOffsetX(FOffsetX + (UseRightToLeftReading() ? -1 : 1) * delta);
    }
    // Once the base handler declined, the wheel message counts as handled whether or not the
    // offset moved.
    return true;
}

// ---------------------------------------------------------------- into view

bool TBaseNodeTree::ScrollIntoView(PDataNode Node, bool Center, bool Horizontally)
{
    // The root is never displayed, so it cannot be scrolled to.
    if (Node == nullptr || Node == FRoot)
        return false;
    if (!OpenPathTo(Node, false))
        return false;
    TRect r = GetDisplayRect(Node, NoColumn, !(FOptions->FMiscOptions & toGridExtensions));
    bool scrolled = false;
    // Above the client: r.Top becomes 0, or with Center the node's top moves to mid-client. r.Top
    // -50 and offset -400 give -350.
    if (r.Top < 0) {
        SetOffsetY(Center ? FOffsetY - r.Top + ClientHeight() / 2 : FOffsetY - r.Top);
        scrolled = true;
    } else if (r.Bottom > ClientHeight() || Center) {
        // Taken before the scroll, so it tells whether the horizontal bar was shown when the
        // node's place was measured.
        const bool hBarShown = HasHorizontal(FScrollBarOptions->ScrollBars()) && (FScrollBarOptions->AlwaysVisible() || ClientWidth() < Integer(FRangeX));
        SetOffsetY(FOffsetY + (Center ? ClientHeight() / 2 : ClientHeight()) - r.Bottom);
        // Without columns, when a horizontal bar is about to appear because the content is wider,
        // the offset moves further by the bar's height so the node stays above it.
        if (!FHeader->UseColumns() && !hBarShown && ClientWidth() < Integer(FRangeX))
            SetOffsetY(FOffsetY - GetSystemMetrics(SM_CYHSCROLL));
        scrolled = true;
    }
    if (Horizontally)
        scrolled = ScrollIntoView(FFocusedColumn, Center) || scrolled;
    return scrolled;
}

bool TBaseNodeTree::ScrollIntoView(TColumnIndex Column, bool Center)
{
    TNodeTreeColumns* columns = FHeader->Columns();
    if (!FHeader->UseColumns() || !columns->IsValidColumn(Column))
        return false;
    const TNodeTreeColumn* c = columns->Items(Column);
    // Hidden columns cannot be shown by scrolling and fixed columns never scroll, so both give
    // false.
    if (!(c->Options() & coVisible) || (c->Options() & coFixed))
        return false;
    const Integer fixedWidth = columns->GetVisibleFixedWidth();
    Integer left = 0, right = 0;
    columns->GetColumnBounds(Column, left, right);
    const Integer width = right - left;
    if (Center) {
        // Centres the column in the area right of the fixed columns. Fixed 50, client 400, left
        // 500, width 100, offset 0: 0 - 500 + 50 + 125 = -325, putting its left edge at 175.
        SetOffsetX(FOffsetX - left + fixedWidth + (ClientWidth() - fixedWidth - width) / 2);
        return true;
    }
    if (left < fixedWidth) {
        // A column partly under the fixed area is moved so its left edge meets the fixed width.
        SetOffsetX(FOffsetX - left + fixedWidth);
        return true;
    }
    if (right > ClientWidth()) {
        // The whole column when it fits, else its left edge.
        const Integer shift = width > ClientWidth() - fixedWidth ? left - fixedWidth : right - ClientWidth();
        SetOffsetX(FOffsetX - shift);
        return true;
    }
    return false;
}

void TBaseNodeTree::SetTopNode(PDataNode Node)
{
    if (Node == nullptr)
        return;
    if (!OpenPathTo(Node, false))
        return;
    const TRect r = GetDisplayRect(Node, FHeader->MainColumn(), true);
    // The node's top is aligned with the client's top; ScrollToOffset clamps it at the end of the
    // content.
    SetOffsetY(FOffsetY - r.Top);
}

void TBaseNodeTree::SetBottomNode(PDataNode Node)
{
    if (Node == nullptr)
        return;
    if (!OpenPathTo(Node, false))
        return;
    const TRect r = GetDisplayRect(Node, FHeader->MainColumn(), true);
    // Node bottom at client bottom. The options leave out soScrollClientArea, so the client is not
    // shifted by ScrollClientRect here.
    ScrollToOffset(TPoint(FOffsetX, FOffsetY + ClientHeight() - r.Top - Integer(GetNodeHeight(Node))), soRepaintScrollBars | soUpdateScrollBars, nullptr);
}

// ---------------------------------------------------------------- automatic scrolling

bool TBaseNodeTree::AutoScrollAllowed() const
{
    // Panning, which an active auto-scroll setting does not govern, counts as permission and as a
    // reason on its own.
    const bool panning = HasTreeState(tsWheelPanning | tsWheelScrolling);
    const bool dropTarget = FDragManager && FDragManager->GetIsDropTarget();
    // A nonzero header state blocks automatic scrolling; otherwise it needs a rubber band, a drop
    // target, a drag or panning in progress.
    return ((FOptions->FAutoOptions & toAutoScroll) || panning) && !FHeader->States() &&
           (IsMouseSelecting() || dropTarget || HasTreeState(tsVCLDragging) || panning);
}

Cardinal TBaseNodeTree::ScrollDirectionsAt(Integer X, Integer Y)
{
    if (!AutoScrollAllowed())
        return 0;
    Cardinal result = 0;
    if (HasTreeState(tsWheelPanning | tsWheelScrolling)) {
        // Panning has a dead zone of 8 pixels around the click; beyond it each axis adds its
        // direction, so a diagonal gives two.
        const Integer dx = X - FLastClickPos.X, dy = Y - FLastClickPos.Y;
        if (dx < -8)
            result |= sdLeft;
        if (dx > 8)
            result |= sdRight;
        if (dy < -8)
            result |= sdUp;
        if (dy > 8)
            result |= sdDown;
        return result;
    }
    // The edge zone is one default node height wide; each direction counts only if there is
    // content left to scroll that way.
    const Integer zone = Integer(FDefaultNodeHeight);
    if (X < zone && FEffectiveOffsetX != 0)
        result |= sdLeft;
    if (ClientWidth() + FEffectiveOffsetX < Integer(FRangeX) && X > ClientWidth() - zone)
        result |= sdRight;
    if (Y < zone && FOffsetY != 0)
        result |= sdUp;
    if (ClientHeight() - FOffsetY < Integer(FRangeY) && Y > ClientHeight() - zone)
        result |= sdDown;
    if (result != 0) {
        // FDragScrollStart notes the first tick the cursor entered a zone (0 means none); no
        // direction is reported until FAutoScrollDelay milliseconds have passed, and leaving all
        // zones resets the wait.
        if (FDragScrollStart == 0)
            FDragScrollStart = GetTickCount();
        if (GetTickCount() - FDragScrollStart < FAutoScrollDelay)
            result = 0;
    } else {
        FDragScrollStart = 0;
    }
    return result;
}

void TBaseNodeTree::UpdateAutoScroll(Integer X, Integer Y)
{
    FScrollDirections = ScrollDirectionsAt(X, Y);
    // Panning drives the timer started by BeginWheelPanning, so only the directions are stored.
    if (HasTreeState(tsWheelPanning | tsWheelScrolling))
        return;
    // The timer starts once, with the delay as interval, and is killed as soon as no direction
    // remains.
    if (FScrollDirections != 0 && !HasTreeState(tsScrollPending | tsScrolling)) {
        DoStateChange(tsScrollPending);
        SetTreeTimer(ScrollTimer, FAutoScrollDelay);
    } else if (FScrollDirections == 0 && HasTreeState(tsScrollPending | tsScrolling)) {
        KillTreeTimer(ScrollTimer);
        DoStateChange(0, tsScrollPending | tsScrolling);
    }
}

void TBaseNodeTree::ScrollTimerStep()
{
    const TPoint c = ScreenToClient(GetCursorPos());
    const bool inside = ClientRect().Contains(c);
    const bool panning = HasTreeState(tsWheelPanning | tsWheelScrolling);
    // Nothing happens while the cursor is outside the client, unless a rubber band or panning is
    // running.
    if (!(IsMouseSelecting() || inside || panning))
        return;
    Integer dx = 0, dy = 0;
    // One vertical step never exceeds a client height.
    const Integer vInc = std::min<Integer>(FScrollBarOptions->VerticalIncrement(), ClientHeight());
    const Integer hInc = FScrollBarOptions->HorizontalIncrement();
    if (FScrollDirections & sdUp) {
        // Panning speed grows with distance beyond the dead zone: click Y 100, cursor 60 gives 32
        // pixels per tick. Outside the client while selecting, steps multiply by the distance past
        // the edge: c.Y -5 and step 20 give 100.
        dy = panning ? FLastClickPos.Y - c.Y - 8 : inside ? vInc : vInc * std::abs(c.Y);
        // A direction that reached its end is dropped, so the timer stops below when none remain.
        if (FOffsetY == 0)
            FScrollDirections &= ~sdUp;
    }
    if (FScrollDirections & sdDown) {
        dy = panning ? FLastClickPos.Y - c.Y + 8 : inside ? -vInc : -vInc * std::abs(c.Y - ClientHeight());
        if (ClientHeight() - FOffsetY == Integer(FRangeY))
            FScrollDirections &= ~sdDown;
    }
    if (FScrollDirections & sdLeft) {
        dx = panning ? FLastClickPos.X - c.X - 8 : inside ? hInc : std::abs(c.X) * hInc;
        if (FEffectiveOffsetX == 0)
            FScrollDirections &= ~sdLeft;
    }
    if (FScrollDirections & sdRight) {
        dx = panning ? FLastClickPos.X - c.X + 8 : inside ? -hInc : -hInc * std::abs(c.X - ClientWidth());
        if (ClientWidth() + FEffectiveOffsetX == Integer(FRangeX))
            FScrollDirections &= ~sdRight;
    }
    // Right to left a positive dx scrolls the other way, as in ScrollMessage.
    if (UseRightToLeftReading())
        dx = -dx;
    if (IsMouseSelecting()) {
        // While drawing a rubber band the rectangle follows the scroll and the selection is
        // recomputed and repainted.
        ScrollToOffset(TPoint(FOffsetX + dx, FOffsetY + dy), AllScrollOptions, nullptr);
        if (CalculateSelectionRect(c.X, c.Y) && HandleDrawSelection())
            Invalidate();
        else
            Invalidate();
    } else if ((dx != 0 || dy != 0) && !(FDragManager && FDragManager->GetIsDropTarget())) {
        // A drop target scrolls itself as the drag moves over it.
        ScrollToOffset(TPoint(FOffsetX + dx, FOffsetY + dy), AllScrollOptions, nullptr);
    }
    // Paints at once so each tick is visible during a long auto-scroll.
    Update();
    if (FScrollDirections == 0 && !panning) {
        KillTreeTimer(ScrollTimer);
        DoStateChange(0, tsScrollPending | tsScrolling);
    }
}

// ---------------------------------------------------------------- wheel panning

namespace {

// The directions a panning picture or cursor shows, by its name.
std::vector<QPointF> PanningArrows(const QString& Name)
{
    // Names are "NT_MOVE" followed by ALL, EW, NS or compass letters.
    const QString d = Name.mid(7);  // after "NT_MOVE"
    if (d == QLatin1String("ALL"))
        return {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
    if (d == QLatin1String("EW"))
        return {{1, 0}, {-1, 0}};
    if (d == QLatin1String("NS"))
        return {{0, -1}, {0, 1}};
    // Compass letters set one unit per axis; the vector is normalised, so NE gives (0.71, -0.71).
    QPointF v(0, 0);
    for (QChar c : d) {
        if (c == u'N')
            v.ry() = -1;
        else if (c == u'S')
            v.ry() = 1;
        else if (c == u'E')
            v.rx() = 1;
        else if (c == u'W')
            v.rx() = -1;
    }
    return {v / std::hypot(v.x(), v.y())};
}

// A 32 x 32 picture on fuchsia (the transparency key): a round plate with
// arrows toward the directions the name gives, and a dot at the centre.
QImage PanningPicture(const QString& Name, bool Plate)
{
    // The picture is filled with the key colour first; everything left in that colour becomes
    // transparent.
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    // Without antialiasing every pixel is either drawn or exactly the key colour, so the exact
    // comparison in UpdatePanningCursor and the popup's key find all background pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPointF c(15.5, 15.5);
    if (Plate) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(c, 14.5, 14.5);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(c, 2, 2);
    for (const QPointF& v : PanningArrows(Name)) {
        const QPointF n(-v.y(), v.x());
        // n is v turned by a quarter: each arrow is a triangle with its tip 13 pixels out and a
        // base 10 pixels wide, 6 pixels from the centre.
        const QPointF tip = c + v * 13, base = c + v * 6;
        const QPointF tri[3] = {tip, base + n * 5, base - n * 5};
        p.drawPolygon(tri, 3);
    }
    return img;
}

} // namespace

void TBaseNodeTree::BeginWheelPanning(TPoint Position)
{
    // The edge auto-scroll timer is replaced by the panning one started below.
    KillTreeTimer(ScrollTimer);
    DoStateChange(tsWheelPanning | tsWheelScrolling);
    // The click is the panning centre: directions and speeds in ScrollDirectionsAt and
    // ScrollTimerStep are measured from it.
    FLastClickPos = Position;
    // A small window centred on the click shows which ways the tree can go.
    const bool wider = ClientWidth() < Integer(FRangeX), taller = ClientHeight() < Integer(FRangeY);
    // When the content is neither wider nor taller than the client, the vertical picture is shown.
    const QString picture = wider && taller ? QStringLiteral("NT_MOVEALL") : wider ? QStringLiteral("NT_MOVEEW") : QStringLiteral("NT_MOVENS");
    if (!FPanningWindow)
        FPanningWindow = std::make_unique<TShapedPopup>();
    const TPoint screen = ClientToScreen(Position);
    // Offset by 16 so the 32 × 32 picture's centre sits on the click; fuchsia is passed as the
    // transparency key.
    FPanningWindow->Show(TPoint(screen.X - 16, screen.Y - 16), PanningPicture(picture, true), RGB(255, 0, 255));
    if (CanFocus())
        SetFocus();
    // Capture keeps mouse moves coming when the cursor leaves the tree; the 20 ms timer then
    // scrolls on each tick.
    SetMouseCapture(true);
    SetTreeTimer(ScrollTimer, 20);
}

void TBaseNodeTree::EndWheelPanning()
{
    // Called on every wheel message as well, so it must do nothing when no panning is running.
    if (!HasTreeState(tsWheelPanning | tsWheelScrolling))
        return;
    KillTreeTimer(ScrollTimer);
    if (HandleAllocated())
        SetMouseCapture(false);
    DoStateChange(0, tsWheelPanning | tsWheelScrolling);
    FPanningWindow.reset();
    // Clearing the cached name makes the next panning build its cursor again.
    FPanningCursor.clear();
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->setCursor(CursorShape(Cursor()));
}

void TBaseNodeTree::UpdatePanningCursor(Integer X, Integer Y)
{
    const Integer dx = X - FLastClickPos.X, dy = Y - FLastClickPos.Y;
    const bool wider = ClientWidth() < Integer(FRangeX), taller = ClientHeight() < Integer(FRangeY);
    const bool up = Y < FLastClickPos.Y;
    QString name;
    // Inside 7 pixels in both axes the cursor shows only the ways the tree can move; outside, it
    // shows the current direction.
    if (std::abs(dx) > 7 || std::abs(dy) > 7) {
        if (wider && taller) {
            // Each axis splits at -8 and 9: dx -20, dy 3 gives NT_MOVEW; dx 2 uses only up or
            // down.
            if (dx < -8)
                name = dy < -8 ? QStringLiteral("NT_MOVENW") : dy < 9 ? QStringLiteral("NT_MOVEW") : QStringLiteral("NT_MOVESW");
            else if (dx < 9)
                name = up ? QStringLiteral("NT_MOVEN") : QStringLiteral("NT_MOVES");
            else
                name = dy < -8 ? QStringLiteral("NT_MOVENE") : dy < 9 ? QStringLiteral("NT_MOVEE") : QStringLiteral("NT_MOVESE");
        } else if (wider) {
            name = X < FLastClickPos.X ? QStringLiteral("NT_MOVEW") : QStringLiteral("NT_MOVEE");
        } else {
            name = up ? QStringLiteral("NT_MOVEN") : QStringLiteral("NT_MOVES");
        }
    } else {
        name = !wider ? QStringLiteral("NT_MOVENS") : taller ? QStringLiteral("NT_MOVEALL") : QStringLiteral("NT_MOVEEW");
    }
    // The picture is rebuilt and the cursor replaced only when the name changes.
    if (name == FPanningCursor)
        return;
    FPanningCursor = name;
    QImage picture = PanningPicture(name, false).convertToFormat(QImage::Format_ARGB32);
    // Key-coloured pixels are set to 0, fully transparent in ARGB32, leaving the arrows and dot
    // visible.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                picture.setPixel(x, y, 0);
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->setCursor(QCursor(QPixmap::fromImage(picture), 16, 16));
}
