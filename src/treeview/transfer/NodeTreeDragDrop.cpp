// Drag and drop: the tree as a source (the pending drag, the drag of the
// selection with its data object and picture, moved nodes deleted) and as
// a target (the node under the pointer and the drop mode, the effect the
// keys suggest, scrolling and opening collapsed nodes while dragging, the
// drop), over the desktop's drag and drop or the program's own in-process
// dragging; and the drag manager between the tree and the desktop.

#include "treeview/transfer/NodeTreeDragManager.h"

#include <QMimeData>
#include <stdexcept>

#include "platform/Form.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/transfer/NodeTreeDataObject.h"
#include "treeview/transfer/NodeTreeDragImage.h"

// What only this file's drop target asks of the tree.
struct TBaseNodeTree::TDragSteps {
    // The shift state of a drag's key state with the tree's pressed buttons.
    static TShiftState DragShiftState(const TBaseNodeTree& T, Integer KeyState);
};

// ---------------------------------------------------------------- the drag manager

TNtDragManager::TNtDragManager(TBaseNodeTree* AOwner) : FOwner(AOwner), FDropTargetHelper(DragImageHelperAvailable()) {}

// Defaulted: the manager holds no resource that needs releasing by hand.
TNtDragManager::~TNtDragManager() = default;

HRESULT TNtDragManager::DragEnter(const QMimeData* DataObject, Integer KeyState, TPoint Pt, Integer& Effect)
{
    if (FOwner == nullptr)
        return E_UNEXPECTED;
    // Kept so that GetDataObject can return the entering data while this tree is the target.
    FDataObject = DataObject;
    FIsDropTarget = true;
    FDropTargetHelper = DragImageHelperAvailable();
    // Null for foreign data, or for data whose reference names another process or a tree with no
    // living data object.
    FDragSource = FOwner->GetTreeFromDataObject(DataObject);
    return FOwner->OleDragEnter(KeyState, Pt, Effect);
}

HRESULT TNtDragManager::DragOver(Integer KeyState, TPoint Pt, Integer& Effect)
{
    if (FOwner == nullptr)
        return E_UNEXPECTED;
    // Every move is reported as dsDragMove, with the source resolved at enter.
    return FOwner->OleDragOver(FDragSource, KeyState, dsDragMove, Pt, Effect);
}

HRESULT TNtDragManager::DragLeave()
{
    if (FOwner != nullptr)
        FOwner->OleDragLeave();
    // Target state is reset even when there is no owner.
    FIsDropTarget = false;
    FDragSource = nullptr;
    FDataObject = nullptr;
    return S_OK;
}

HRESULT TNtDragManager::Drop(const QMimeData* DataObject, Integer KeyState, TPoint Pt, Integer& Effect)
{
    // The dropped data comes in as an argument; the stored FDataObject is not used here.
    const HRESULT result = FOwner != nullptr ? FOwner->OleDrop(DataObject, KeyState, Pt, Effect) : E_UNEXPECTED;
    // The source stays known until the next drag enters.
    FIsDropTarget = false;
    FDataObject = nullptr;
    return result;
}

HRESULT TNtDragManager::QueryContinueDrag(bool EscapePressed, Integer KeyState)
{
    // Escape, or both buttons down at once, cancels the drag; releasing every button drops;
    // anything else continues the drag.
    if (EscapePressed || ((KeyState & MK_LBUTTON) && (KeyState & MK_RBUTTON)))
        return DRAGDROP_S_CANCEL;
    if (!(KeyState & (MK_LBUTTON | MK_RBUTTON)))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT TNtDragManager::GiveFeedback(Integer)
{
    // The system cursors are kept; the effect argument is ignored.
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

void TNtDragManager::ForceDragLeave()
{
    // The desktop's drag picture ends with its drag loop: nothing is left to let go.
}

QMimeData* TNtDragManager::GetDataObject()
{
    // While a drag is over this tree, the entering data object is returned.
    if (FIsDropTarget)
        return const_cast<QMimeData*>(FDataObject);
    if (FOwner == nullptr)
        return nullptr;
    if (QMimeData* own = FOwner->DoCreateDataObject())
        return own;
    // As a source, a handler's object is preferred; otherwise a new object renders the selection
    // rather than the cut or copy set.
    return new TNtDataObject(FOwner, false);
}

// ---------------------------------------------------------------- the tree's manager

std::shared_ptr<INtDragManager> TBaseNodeTree::DragManager()
{
    // Created on first use and then shared; a manager from the handler takes precedence over the
    // default one.
    if (!FDragManager) {
        FDragManager = DoCreateDragManager();
        if (!FDragManager)
            FDragManager = std::make_shared<TNtDragManager>(this);
    }
    return FDragManager;
}

std::shared_ptr<INtDragManager> TBaseNodeTree::DoCreateDragManager()
{
    std::shared_ptr<INtDragManager> result;
    if (OnCreateDragManager)
        OnCreateDragManager(this, result);
    return result;
}

QMimeData* TBaseNodeTree::DoCreateDataObject()
{
    QMimeData* result = nullptr;
    if (OnCreateDataObject)
        OnCreateDataObject(this, result);
    return result;
}

void TBaseNodeTree::UpdateDropTargetRegistration()
{
    // Registration waits until a window handle exists and is skipped at design time.
    if (!HandleAllocated() || HasState(csDesigning))
        return;
    const bool wanted = (FOptions->MiscOptions() & toAcceptOLEDrop) != 0;
    // Nothing happens when registration already matches the toAcceptOLEDrop option.
    if (wanted == FDropTargetRegistered)
        return;
    if (wanted) {
        auto target = std::dynamic_pointer_cast<IDropTarget>(DragManager());
        // A manager without IDropTarget, or a failed registration, leaves the tree unregistered,
        // so a later call tries again.
        FDropTargetRegistered = target && RegisterDropTarget(Handle(), target);
    } else {
        RevokeDragDrop(Handle());
        FDropTargetRegistered = false;
    }
}

// ---------------------------------------------------------------- the source

bool TBaseNodeTree::DoDragAllowed(PDataNode Node, TColumnIndex Column)
{
    bool allowed = false;
    // Dragging is refused unless the handler allows it.
    if (OnDragAllowed)
        OnDragAllowed(this, Node, Column, allowed);
    return allowed;
}

void TBaseNodeTree::BeginDrag(bool Immediate, Integer Threshold)
{
    // dtVCL uses the control's in-process dragging instead of the OLE loop.
    if (FDragType == dtVCL) {
        DoStateChange(tsVCLDragPending);
        TCustomControl::BeginDrag(Immediate, Threshold);
        return;
    }
    // A second request while a drag is pending or running is ignored.
    if (HasTreeState(tsOLEDragPending | tsOLEDragging))
        return;
    // A negative threshold falls back to the system's drag distance.
    FDragThreshold = Threshold < 0 ? GetSystemMetrics(SM_CXDRAG) : Threshold;
    // An immediate drag starts at the last click; otherwise the drag waits as pending until the
    // pointer passes the threshold.
    if (Immediate)
        StartOleDrag(FLastClickPos);
    else
        DoStateChange(tsOLEDragPending);
}

bool TBaseNodeTree::Dragging() const
{
    return HasTreeState(tsOLEDragPending | tsOLEDragging) || TCustomControl::Dragging();
}

void TBaseNodeTree::StartOleDrag(TPoint P)
{
    // A pending or running edit is ended first, because the drag loop blocks until the drop.
    if (HasTreeState(tsEditPending)) {
        KillTreeTimer(EditTimer);
        DoStateChange(0, tsEditPending);
    }
    if (HasTreeState(tsEditing))
        CancelEditNode();
    if (FCurrentHotNode) {
        InvalidateNode(FCurrentHotNode);
        FCurrentHotNode = nullptr;
    }
    // An unselected focused node is selected, so it is dragged along with the rest.
    if (FFocusedNode && !(FFocusedNode->States & vsSelected)) {
        InternalAddToSelection(FFocusedNode, false);
        InvalidateNode(FFocusedNode);
    }
    // Pending paints are flushed before the blocking drag loop starts.
    Update();
    // The sorted topmost selection is kept for ProcessOLEData's optimized move; the guard below
    // clears it on every exit.
    FDragSelection = std::make_unique<TKeptNodes>(this, GetSortedSelection(true));
    DoStateChange(tsOLEDragging, tsOLEDragPending | tsClearPending);
    struct TEnd {
        TBaseNodeTree* T;
        ~TEnd() { T->FDragSelection.reset(); }
    } end{this};
    {
        TDragObject* userObject = nullptr;
        DoStartDrag(userObject);
        // The user's drag object is freed at once; DoStartDrag has already noted that one existed.
        delete userObject;
    }
    std::shared_ptr<INtDragManager> manager = DragManager();
    // Runs exactly once, on normal return or after a throw: it reports the end at the cursor, ends
    // the picture, deletes the moved nodes when the effect was a move and auto-delete is on, and
    // leaves the dragging state.
    auto finish = [this] {
        const TPoint p2 = ScreenToClient(GetCursorPos());
        DoEndDrag(this, p2.X, p2.Y);
        FDragImage->EndDrag();
        if (FLastDragEffect == DROPEFFECT_MOVE && (FOptions->AutoOptions() & toAutoDeleteMovedNodes))
            DeleteSelectedNodes();
        DoStateChange(0, tsOLEDragging);
    };
    try {
        QMimeData* data = manager->GetDataObject();
        PrepareDragImage(P, data);
        FLastDropMode = dmOnNode;
        FLastDragEffect = DROPEFFECT_NONE;
        Integer allowed = 0;
        // Zero drag operations allow copy, move and link; otherwise only the chosen ones are
        // allowed.
        if (FDragOperations == 0)
            allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        else {
            if (FDragOperations & doCopy)
                allowed |= DROPEFFECT_COPY;
            if (FDragOperations & doMove)
                allowed |= DROPEFFECT_MOVE;
            if (FDragOperations & doLink)
                allowed |= DROPEFFECT_LINK;
        }
        // Blocks until the drop or cancel; FLastDragEffect receives the effect that was carried
        // out.
        RunOleDragLoop(allowed, data, FLastDragEffect);
        manager->ForceDragLeave();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TBaseNodeTree::RunOleDragLoop(Integer AllowedEffects, QMimeData* DataObject, Integer& Effect)
{
    // The manager's drop-source side, or null when it does not implement IDropSource.
    auto source = std::dynamic_pointer_cast<IDropSource>(DragManager());
    ::DoDragDrop(this, DataObject, source.get(), AllowedEffects, Effect);
}

void TBaseNodeTree::DoStartDrag(TDragObject*& DragObject)
{
    TCustomControl::DoStartDrag(DragObject);
    // Recorded so that CMDrag keeps the user's object as the source.
    if (DragObject != nullptr)
        DoStateChange(tsUserDragObject);
}

void TBaseNodeTree::DoEndDrag(TObject* Target, Integer X, Integer Y)
{
    TCustomControl::DoEndDrag(Target, X, Y);
    // Ending and cancelling both go through FinishDragStates.
    FinishDragStates();
}

void TBaseNodeTree::DragCanceled()
{
    TCustomControl::DragCanceled();
    FinishDragStates();
}

void TBaseNodeTree::FinishDragStates()
{
    // Only runs while some drag state is set; tsOLEDragging itself is left for StartOleDrag to
    // clear.
    if (!HasTreeState(tsOLEDragging | tsVCLDragging | tsVCLDragPending | tsVCLDragFinished))
        return;
    DoStateChange(0, tsUserDragObject | tsVCLDragging | tsVCLDragPending | tsVCLDragFinished);
    // The drag consumed the button's release: the tree gets one now.
    const TPoint p = ScreenToClient(GetCursorPos());
    // The synthesized release prefers the right button, then the middle, then the left.
    const Cardinal msg = HasTreeState(tsRightButtonDown) ? WM_RBUTTONUP : HasTreeState(tsMiddleButtonDown) ? WM_MBUTTONUP : WM_LBUTTONUP;
    Perform(msg, 0, PointToLParam(p));
}

// ---------------------------------------------------------------- the target

TShiftState TBaseNodeTree::TDragSteps::DragShiftState(const TBaseNodeTree& T, Integer KeyState)
{
    // Shift and Ctrl come from the key state; Alt is set or removed explicitly.
    TShiftState shift = KeysToShiftState(WPARAM(KeyState) & (MK_SHIFT | MK_CONTROL));
    if (KeyState & MK_ALT)
        shift |= ssAlt;
    else
        shift -= ssAlt;
    // Mouse buttons come from the tree's own button states, not from the key state.
    if (T.HasTreeState(tsLeftButtonDown))
        shift |= ssLeft;
    if (T.HasTreeState(tsMiddleButtonDown))
        shift |= ssMiddle;
    if (T.HasTreeState(tsRightButtonDown))
        shift |= ssRight;
    return shift;
}

bool TBaseNodeTree::DoDragOver(TObject* Source, TShiftState Shift, TDragState State, TPoint Pt, TDropMode Mode, Integer& Effect)
{
    bool accept = false;
    // accept stays false without a handler, so the drop target refuses.
    if (OnDragOver)
        OnDragOver(this, Source, Shift, State, Pt, Mode, Effect, accept);
    return accept;
}

void TBaseNodeTree::DoDragDrop(TObject* Source, const QMimeData* DataObject, const TFormatArray& Formats, TShiftState Shift, TPoint Pt,
                               Integer& Effect, TDropMode Mode)
{
    // Without a handler the drop is ignored.
    if (OnDragDrop)
        OnDragDrop(this, Source, DataObject, Formats, Shift, Pt, Effect, Mode);
}

Integer TBaseNodeTree::SuggestDropEffect(TObject* Source, TShiftState Shift, TPoint, Integer AllowedEffects)
{
    Integer base = AllowedEffects;
    // The base effect is a move within the same tree and a copy from elsewhere, when allowed. Keys
    // override it: for example, from another tree with copy and move allowed, Shift gives a move,
    // while Ctrl+Shift without link allowed falls back to copy.
    if (Source == this && (AllowedEffects & DROPEFFECT_MOVE))
        base = DROPEFFECT_MOVE;
    else if (Source != this && (AllowedEffects & DROPEFFECT_COPY))
        base = DROPEFFECT_COPY;
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt);
    auto allowedOr = [&](Integer E) { return (AllowedEffects & E) ? E : base; };
    if (ctrl && shift)
        return allowedOr(DROPEFFECT_LINK);
    if (ctrl)
        return allowedOr(DROPEFFECT_COPY);
    if (shift)
        return allowedOr(DROPEFFECT_MOVE);
    if (alt)
        return allowedOr(DROPEFFECT_LINK);
    return base;
}

TDropMode TBaseNodeTree::DropModeAt(TPoint P, THitInfo& HitInfo, TRect NodeRect)
{
    const TNtSelectionOptions sel = FOptions->SelectionOptions();
    const TNtMiscOptions misc = FOptions->MiscOptions();
    const bool labelHit = (HitInfo.HitPositions & (hiOnItemLabel | hiOnNormalIcon | hiOnStateIcon)) != 0;
    const bool onRow = (HitInfo.HitPositions & hiOnItem) && ((misc & toFullRowDrag) || (sel & toFullRowSelect));
    // In report mode a hit counts only on a full-row hit, or on the label or icons in the main
    // column.
    if ((misc & toReportMode) && !onRow && (!labelHit || HitInfo.HitColumn != FHeader->MainColumn()))
        HitInfo.HitNode = nullptr;
    if (HitInfo.HitNode == nullptr)
        return dmNowhere;
    // Label or icon hits, or drop marks turned off, mean dropping onto the node.
    if (labelHit || !(FOptions->PaintOptions() & toShowDropmark))
        return dmOnNode;
    // Halves of the row; the division truncates toward zero.
    return P.Y < (NodeRect.Top + NodeRect.Bottom) / 2 ? dmAbove : dmBelow;
}

HRESULT TBaseNodeTree::OleDragEnter(Integer KeyState, TPoint Pt, Integer& Effect)
{
    try {
        // Auto-scrolling starts afresh for each drag that enters.
        FDragScrollStart = 0;
        std::shared_ptr<INtDragManager> manager = DragManager();
        TBaseNodeTree* source = manager->GetDragSource();
        const TShiftState shift = TDragSteps::DragShiftState(*this, KeyState);
        const TPoint p = ScreenToClient(Pt);
        // The handler sees the mode left over from the previous drag; the mode for this drag is
        // computed only afterwards.
        Effect = SuggestDropEffect(source, shift, p, Effect);
        if (!DoDragOver(source, shift, dsDragEnter, p, FLastDropMode, Effect)) {
            Effect = DROPEFFECT_NONE;
        } else {
            THitInfo hit;
            GetHitTestInfoAt(p.X, p.Y, true, hit);
            if (hit.HitNode) {
                FDropTargetNode = hit.HitNode;
                const TRect r = GetDisplayRect(hit.HitNode, FHeader->MainColumn(), false);
                // Unlike DropModeAt, report mode and the drop-mark option are not checked here.
                const bool onNode = (hit.HitPositions & hiOnItemLabel) ||
                                    ((hit.HitPositions & hiOnItem) &&
                                     ((FOptions->MiscOptions() & toFullRowDrag) || (FOptions->SelectionOptions() & toFullRowSelect)));
                FLastDropMode = onNode ? dmOnNode : p.Y < (r.Top + r.Bottom) / 2 ? dmAbove : dmBelow;
            } else {
                FLastDropMode = dmNowhere;
            }
        }
        // Without the desktop's drag helper, the source tree shows its own drag picture.
        if (!manager->GetDropTargetHelperSupported() && source != nullptr)
            source->FDragImage->ShowDragImage();
        return S_OK;
    } catch (...) {
        // Errors are turned into a failure code and never cross the drag interface.
        return E_UNEXPECTED;
    }
}

HRESULT TBaseNodeTree::OleDragOver(TObject* Source, Integer KeyState, TDragState State, TPoint Pt, Integer& Effect)
{
    try {
        std::shared_ptr<INtDragManager> manager = DragManager();
        auto* sourceTree = dynamic_cast<TBaseNodeTree*>(Source);
        TBaseNodeTree* imageTree = nullptr;
        Cardinal scrollOptions = AllScrollOptions;
        // With its own picture the source repaints under the image here, so scrolling only updates
        // the scroll bars.
        if (!manager->GetDropTargetHelperSupported() && sourceTree != nullptr) {
            imageTree = sourceTree;
            scrollOptions = soUpdateScrollBars;
        }
        const TPoint p0 = Pt;
        const TPoint p = ScreenToClient(Pt);
        const TShiftState shift = TDragSteps::DragShiftState(*this, KeyState);

        FScrollDirections = ScrollDirectionsAt(p.X, p.Y);
        Integer deltaX = 0, deltaY = 0;
        bool scrolled = false;
        if (FScrollDirections != 0) {
            // The vertical step is capped at the client height; for example, a height of 300 with
            // an increment of 500 gives 300.
            const Integer vInc = std::min<Integer>(ClientHeight(), FScrollBarOptions->VerticalIncrement());
            const Integer hInc = FScrollBarOptions->HorizontalIncrement();
            if (FScrollDirections & sdUp) {
                // A positive delta scrolls up; the direction is dropped once the offset is already
                // at the top.
                deltaY = vInc;
                if (FOffsetY == 0)
                    FScrollDirections &= ~sdUp;
            }
            if (FScrollDirections & sdDown) {
                deltaY = -vInc;
                // At the bottom the client height minus the negative offset equals the range, so
                // scrolling down stops.
                if (ClientHeight() - FOffsetY == Integer(FRangeY))
                    FScrollDirections &= ~sdDown;
            }
            if (FScrollDirections & sdLeft) {
                deltaX = hInc;
                if (FEffectiveOffsetX == 0)
                    FScrollDirections &= ~sdLeft;
            }
            if (FScrollDirections & sdRight) {
                deltaX = -hInc;
                if (ClientWidth() + FEffectiveOffsetX == Integer(FRangeX))
                    FScrollDirections &= ~sdRight;
            }
            scrolled = ScrollToOffset(TPoint(FOffsetX + deltaX, FOffsetY + deltaY), scrollOptions, nullptr);
        }

        THitInfo hit;
        GetHitTestInfoAt(p.X, p.Y, true, hit);
        // The rectangle spans the whole row, not a single column.
        const TRect nodeRect = hit.HitNode ? GetDisplayRect(hit.HitNode, NoColumn, false) : TRect();
        const TDropMode mode = DropModeAt(p, hit, nodeRect);
        const bool imageWillMove = imageTree != nullptr && imageTree->FDragImage->WillMove(p0);
        // With its own picture, the tree repaints under the image (the whole client after a
        // scroll); otherwise it just invalidates.
        auto refresh = [&](const TRect& R) {
            if (imageTree != nullptr) {
                if (scrolled)
                    RefreshUnderDragImage(imageTree, ClientRect(), !imageWillMove);
                else
                    RefreshUnderDragImage(imageTree, R, !imageWillMove);
            } else {
                InvalidateRectangle(R);
            }
        };
        // Repaints only when the node under the pointer or the drop mode changes.
        if (hit.HitNode != FDropTargetNode || mode != FLastDropMode) {
            FLastDropMode = mode;
            if (hit.HitNode == FDropTargetNode) {
                refresh(nodeRect);
            } else {
                // The expand timer restarts for each new node and is set only for nodes with
                // children when auto-expand is on.
                KillTreeTimer(ExpandTimer);
                PDataNode old = FDropTargetNode;
                FDropTargetNode = hit.HitNode;
                if (FFocusedColumn <= NoColumn)
                    FFocusedColumn = FHeader->MainColumn();
                if (old != nullptr && FDropTargetNode != nullptr) {
                    TRect both;
                    // Both the old and the new row are repainted together.
                    UnionRect(both, nodeRect, GetDisplayRect(old, NoColumn, false));
                    refresh(both);
                } else if (old != nullptr) {
                    refresh(GetDisplayRect(old, NoColumn, false));
                } else {
                    refresh(nodeRect);
                }
                if ((FOptions->AutoOptions() & toAutoDropExpand) && FDropTargetNode && (FDropTargetNode->States & vsHasChildren))
                    SetTreeTimer(ExpandTimer, FAutoExpandDelay);
            }
        } else if (imageTree != nullptr && (deltaX != 0 || deltaY != 0)) {
            RefreshUnderDragImage(imageTree, ClientRect(), !imageWillMove);
        }
        // Painting finishes before the picture moves, so the image is drawn over the updated rows.
        Update();
        if (imageTree != nullptr && imageWillMove)
            imageTree->FDragImage->DragTo(p0, false);

        // The effect is suggested again from the allowed effects passed in, and then the handler
        // may refuse it.
        Effect = SuggestDropEffect(Source, shift, p, Effect);
        if (!DoDragOver(Source, shift, State, p, FLastDropMode, Effect))
            Effect = DROPEFFECT_NONE;
        // The scroll flag tells the drag loop that content scrolled.
        if (scrolled)
            Effect |= DROPEFFECT_SCROLL;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

void TBaseNodeTree::OleDragLeave()
{
    KillTreeTimer(ExpandTimer);
    std::shared_ptr<INtDragManager> manager = DragManager();
    // Only the tree's own picture needs hiding; the desktop helper hides its own.
    if (!manager->GetDropTargetHelperSupported())
        if (TBaseNodeTree* source = manager->GetDragSource())
            source->FDragImage->HideDragImage();
    if (FDropTargetNode) {
        InvalidateNode(FDropTargetNode);
        FDropTargetNode = nullptr;
    }
    Update();
    Integer effect = DROPEFFECT_NONE;
    // The handler learns of the leave with no source and a zero point.
    DoDragOver(nullptr, TShiftState(), dsDragLeave, TPoint(0, 0), FLastDropMode, effect);
}

HRESULT TBaseNodeTree::OleDrop(const QMimeData* DataObject, Integer KeyState, TPoint Pt, Integer& Effect)
{
    // Timers and scroll states end before the drop, so no expand or scroll can fire during the
    // handler.
    KillTreeTimer(ExpandTimer);
    KillTreeTimer(ScrollTimer);
    DoStateChange(0, tsScrollPending | tsScrolling);
    std::shared_ptr<INtDragManager> manager = DragManager();
    TBaseNodeTree* source = manager->GetDragSource();
    // A last drag-over settles the node, mode and effect; failure, or no effect besides scrolling,
    // makes the drop fail without calling the handler.
    HRESULT result = OleDragOver(source, KeyState, dsDragMove, Pt, Effect);
    if (result != S_OK || (Effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE) {
        result = E_FAIL;
    } else {
        try {
            // Exactly one button is reported, preferring right, then middle, then left.
            TShiftState shift = TDragSteps::DragShiftState(*this, KeyState) - ssLeft - ssMiddle - ssRight;
            shift |= HasTreeState(tsRightButtonDown) ? ssRight : HasTreeState(tsMiddleButtonDown) ? ssMiddle : ssLeft;
            const TPoint p = ScreenToClient(Pt);
            const TFormatArray formats = DataObject != nullptr ? DataObject->formats() : TFormatArray();
            // The scroll flag is removed before the handler sees the effect.
            Effect &= ~DROPEFFECT_SCROLL;
            DoDragDrop(source, DataObject, formats, shift, p, Effect, FLastDropMode);
        } catch (const std::exception& e) {
            // Standard exceptions go to the application's handler; every error becomes
            // E_UNEXPECTED.
            if (Application != nullptr)
                Application->HandleException(this, e);
            result = E_UNEXPECTED;
        } catch (...) {
            result = E_UNEXPECTED;
        }
    }
    // The drop mark goes in every case, whether the drop succeeded or failed.
    if (FDropTargetNode) {
        InvalidateNode(FDropTargetNode);
        FDropTargetNode = nullptr;
    }
    return result;
}

void TBaseNodeTree::ExpandDropTarget()
{
    KillTreeTimer(ExpandTimer);
    // Only collapsed nodes that have children are expanded.
    if (FDropTargetNode == nullptr || !(FDropTargetNode->States & vsHasChildren) || (FDropTargetNode->States & vsExpanded))
        return;
    TBaseNodeTree* source = FDragManager ? FDragManager->GetDragSource() : nullptr;
    const bool ownImage = source != nullptr && FDragManager && !FDragManager->GetDropTargetHelperSupported();
    // The tree's own picture is hidden while the node toggles and repaints, then shown again.
    if (ownImage)
        source->FDragImage->HideDragImage();
    ToggleNode(FDropTargetNode);
    Update();
    if (ownImage)
        source->FDragImage->ShowDragImage();
}

// ---------------------------------------------------------------- in-process drags

void TBaseNodeTree::CMDrag(TMessage& Message)
{
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    if (rec == nullptr)
        return;
    TObject* source = rec->Source;
    // Unless the user supplied a drag object, a control drag object is replaced by its control as
    // the source.
    if (!HasTreeState(tsUserDragObject))
        if (auto* control = dynamic_cast<TBaseDragControlObject*>(rec->Source))
            source = control->Control();
    // Only Shift and Ctrl are read, live from the keyboard.
    auto keyState = [] {
        Integer k = 0;
        if (GetKeyState(VK_SHIFT) < 0)
            k |= MK_SHIFT;
        if (GetKeyState(VK_CONTROL) < 0)
            k |= MK_CONTROL;
        return k;
    };
    const TDragMessage what = TDragMessage(Message.WParam);
    switch (what) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        TDragState state = dsDragMove;
        if (what == dmDragEnter) {
            DoStateChange(tsVCLDragging);
            state = dsDragEnter;
        } else if (what == dmDragLeave) {
            DoStateChange(tsVCLDragFinished, tsVCLDragging);
            state = dsDragLeave;
        } else {
            const TPoint p = ScreenToClient(rec->Pos);
            UpdateAutoScroll(p.X, p.Y);
        }
        // In-process drags offer copy and move.
        Integer effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        OleDragOver(source, keyState(), state, rec->Pos, effect);
        // Node and effect are remembered for dmDragDrop, because leaving clears the drop target.
        FLastVCLDragTarget = FDropTargetNode;
        FVCLDragEffect = effect;
        if (what == dmDragLeave && FDropTargetNode) {
            InvalidateNode(FDropTargetNode);
            FDropTargetNode = nullptr;
        }
        // The message result carries the effect back to the dragging control.
        Message.Result = effect;
        break;
    }
    case dmDragDrop: {
        const Integer keys = keyState();
        if (FDropTargetNode)
            InvalidateNode(FDropTargetNode);
        // The drop goes to the remembered node with the remembered effect, and without data or
        // formats.
        FDropTargetNode = FLastVCLDragTarget;
        const TPoint p = ScreenToClient(rec->Pos);
        try {
            DoDragDrop(source, nullptr, TFormatArray(), KeysToShiftState(WPARAM(keys)), p, FVCLDragEffect, FLastDropMode);
        } catch (...) {
            // The mark is cleared even when the handler throws, and the exception then propagates.
            if (FDropTargetNode)
                InvalidateNode(FDropTargetNode);
            FDropTargetNode = nullptr;
            throw;
        }
        if (FDropTargetNode)
            InvalidateNode(FDropTargetNode);
        FDropTargetNode = nullptr;
        break;
    }
    case dmFindTarget:
        // This control answers as the target; a pending in-process drag becomes a running one and
        // drops pending edit and clear states.
        Message.Result = LRESULT(static_cast<TControl*>(this));
        if (HasTreeState(tsVCLDragPending))
            DoStateChange(tsVCLDragging, tsVCLDragPending | tsEditPending | tsClearPending);
        break;
    default: break;
    }
}
