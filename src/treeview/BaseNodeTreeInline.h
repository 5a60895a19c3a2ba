#pragma once
// The tree's members that stay inline: the short road of AddChild, which a
// loop of appends inside an update takes without a call per node, and the
// small checks every structural change, count and height reader passes.
// Read at the end of BaseNodeTree.h; include that header, not this one.

#include <atomic>
#include <cstddef>
#include <cstring>

// The tree states the short road of AddChild watches, and the ones it needs.
constexpr TNodeTreeStates HeldAppendWatched =
    tsEditing | tsEditPending | tsStopValidation | tsUseCache | tsValidationNeeded | tsStructureChangePending;
constexpr TNodeTreeStates HeldAppendSettled = tsStopValidation | tsValidationNeeded | tsStructureChangePending;

// ---------------------------------------------------------------- members


inline TRect TBaseNodeTree::ClientRect() const
{
    const Integer w = Width() - (FBorderStyle == bsSingle ? 4 : 0) - (FVertBarShown ? FBarExtent : 0);
    return {0, 0, w > 0 ? w : 0, ClientAreaHeight()};
}

inline Integer TBaseNodeTree::ClientAreaHeight() const
{
    const Integer h = Height() - (FBorderStyle == bsSingle ? 4 : 0) - FHeaderInset - (FHorzBarShown ? FBarExtent : 0);
    return h > 0 ? h : 0;
}

inline PDataNode TBaseNodeTree::RootNode() const
{
    CatchUpCounts();
    return FRoot;
}

// Now, the states that follow Old; the short road of AddChild stands on
// the watched ones as they were.
inline void TBaseNodeTree::StoreStates(TNodeTreeStates Old, TNodeTreeStates Now)
{
    FStates.store(Now, std::memory_order_relaxed);
    if ((Now ^ Old) & HeldAppendWatched)
        ForgetHeldAppend();
}

// Marks for repaint the window from Node's row down (the whole window for
// none); nothing inside an update or while the whole window is marked.
inline void TBaseNodeTree::InvalidateToBottom(PDataNode Node)
{
    if (FUpdateCount == 0 && !FInvalidBottom.Whole)
        MarkRowsToBottom(Node);
}

// Both run for every node a structural change touches: the common case,
// nothing more to do, is decided here without a call. Every change counts
// in the generation, also one made while the cache is outdated already.
inline void TBaseNodeTree::InvalidatePositionCache()
{
    ++FCacheGeneration;
    if ((TreeStates() & (tsValidationNeeded | tsUseCache)) != tsValidationNeeded)
        MarkPositionCacheOutdated();
}

inline void TBaseNodeTree::StopCacheValidation()
{
    FValidationWanted = false;
    // Already stopped, and the worker holds no request for this tree (it
    // validates only trees it holds): no lock to take.
    if ((TreeStates() & (tsStopValidation | tsUseCache)) != tsStopValidation ||
        FQueuedForValidation.load(std::memory_order_acquire))
        InterruptCacheValidation();
}

inline void TBaseNodeTree::Assert(bool Condition, const char* Msg, int Line) const
{
    if (!Condition)
        AssertFailed(Msg, Line);
}

// Parent as AddChild got it (nullptr for the root).
inline void TBaseNodeTree::NoteHeldAppend(PDataNode Parent)
{
    if (FUpdateCount == 0)
        return;  // nothing held: the road is forgotten already
    ForgetHeldAppend();
    FHeldAppendParent = Parent != nullptr ? Parent : FRoot;
    if (CanAppendHeld(FHeldAppendParent)) {
        // The append just made cleared the parent's states that an append
        // clears; a shown parent's appends carry heights and rows, so they
        // take the road with the rest of the bookkeeping.
        if (FHeldAppendParent->States & (vsExpanded | vsAllChildrenHidden | vsHeightMeasured))
            FHeldShownArg = Parent;
        else
            FHeldAppendArg = Parent;
        FHeldAppendMark = FNodePool.FreshMark();
    }
}

// Ends the short road; the nodes it appended are counted now. A road is
// held exactly while it has a mark.
inline void TBaseNodeTree::ForgetHeldAppend() const
{
    if (FHeldAppendMark != nullptr)
        EndHeldAppend();
}

// Lowers the update count; at zero the short road's parent is
// forgotten, as that road is taken only inside an update, and the
// heights held back reach the ancestors.
inline void TBaseNodeTree::LowerUpdateCount(Cardinal By, bool SettlesHeld)
{
    FUpdateCount -= By;
    if (FUpdateCount == 0) {
        ForgetHeldAppend();
        CatchUpHeights();
        if (SettlesHeld && HasTreeState(tsUpdating))
            RequestSettle();
    }
}

// What FHeldAppendArg holds when no parent is ready: an address no caller passes.
inline PDataNode TBaseNodeTree::NoHeldAppend()
{
    static TDataNode none;
    return &none;
}

// Whether a structure change now would be collected and at once reported
// to nobody: outside an update, with nothing collected, no handler and no
// state listener. Such a change only forgets what a report forgets.
inline bool TBaseNodeTree::StructureChangeUnheard() const
{
    return FUpdateCount == 0 && !OnStructureChange && !OnStateChange && !HasTreeState(tsStructureChangePending) &&
           !(FRunningTimers & (1u << StructureChangeTimer));
}

// Inline, as every AddChild outside an update with nobody listening forgets so.
inline void TBaseNodeTree::ForgetStructureChange()
{
    ForgetHeldAppend();
    FLastStructureChangeNode = nullptr;
    FLastStructureChangeReason = crIgnore;
}

// A node appended to a parent counts in the parent's TotalCount at once,
// but in its ancestors' only when the appends move on or a reader asks. The parents waiting form one
// chain down the tree (each the parent of the next, the last one
// FPendingCountNode): appends that go down a chain of any depth, or
// back up it, carry their counts one level at a time, not to the root
// per node. Whatever reads or changes a count catches up first.
inline void TBaseNodeTree::CatchUpCounts() const
{
    if (FPendingCountNode != nullptr)
        FlushPendingCounts();
}

inline void TBaseNodeTree::AddPendingCount(PDataNode Node, Cardinal Count)
{
    if (Node != FPendingCountNode)
        MovePendingCount(Node);
    FPendingCount += Count;
}

// The same for heights while updates are held: PropagateTotalHeight
// changes the node's TotalHeight at once and leaves its ancestors'
// waiting on a chain like the counts'. Whether a height goes on from a
// node to its parent is decided when the node's total changes, by the
// visibility rule of that moment, so that a parent expanded or a node shown
// in between does not take a change made before it a second time. A reader
// of one node's height settles the chain toward that node; a reader of the
// whole tree catches up.
inline void TBaseNodeTree::CatchUpHeights() const
{
    if (FPendingHeightNode != nullptr)
        FlushPendingHeights();
}

inline void TBaseNodeTree::SettleHeightsToward(PDataNode Node) const
{
    if (FPendingHeightNode != nullptr && FPendingHeightNode != Node)
        SettlePendingHeights(Node);
}

// Whether R, from a row's top down to the window's bottom, is marked
// since the last paint, at the offsets of now.
inline bool TBaseNodeTree::MarkedToBottom(const TRect& R) const
{
    const TInvalidBottom& m = FInvalidBottom;
    return m.Valid && R.Top >= m.Area.Top && R.Left == m.Area.Left && R.Right == m.Area.Right && R.Bottom == m.Area.Bottom &&
           m.OffsetX == FOffsetX && m.OffsetY == FOffsetY;
}

// RowsAdded: rows shown since the measure, else the view as it was then.
inline bool TBaseNodeTree::WidestExtentCurrent(Cardinal RowsAdded) const
{
    const TWidestExtent& w = FWidestExtent;
    return w.Valid && w.OffsetY == FOffsetY && w.VisibleCount + RowsAdded == FVisibleCount && w.Indent == FIndent &&
           w.Margin == FMargin && w.Height == Height();
}

// ---------------------------------------------------------------- appending

// Gives a zeroed block the fields every new node starts with.
inline PDataNode InitNodeRecord(void* Block, const TNodeStart& Start)
{
    std::memcpy(static_cast<char*>(Block) + offsetof(TDataNode, NodeHeight), Start.Bytes, sizeof Start.Bytes);
    return static_cast<PDataNode>(Block);
}

// Links Child, new, after Last as the last child of Node: Last is Node's
// last child, none makes Child the first. Node's children's indexes wait
// for nothing (NextChildNumber where they may).
[[gnu::always_inline]] inline void LinkAfterLastChild(PDataNode Node, PDataNode Last, PDataNode Child)
{
    if (Last) {
        Child->Index = Last->Index.Stored() + 1;
        Child->PrevSibling = Last;
        Last->NextSibling = Child;
    } else {
        Node->FirstChild = Child;
    }
    Child->Parent = Node;
    Node->LastChild = Child;
    ++Node->ChildCount;
}

// Links Child, new, as the last child of Node, with the states that change.
[[gnu::always_inline]] inline void TBaseNodeTree::LinkAsLastChild(PDataNode Node, PDataNode Child)
{
    PDataNode last = Node->LastChild;
    const TDataNodeStates states = Node->States;
    Node->States = (states & ~(vsAllChildrenHidden | vsHeightMeasured)) | (last ? TDataNodeStates(0) : TDataNodeStates(vsHasChildren));
    if ((states & vsIndexStale) && last) [[unlikely]] {
        const Cardinal number = NumberAfterLast(Node);
        LinkAfterLastChild(Node, last, Child);
        Child->Index = number;
        return;
    }
    LinkAfterLastChild(Node, last, Child);
}

// Whether AddChild (Parent, UserData) takes the short road (AppendHeld) now:
// Parent, as passed, is the one the last append left ready (no node was
// freed since, so the pool has no freed slot to reuse first; no watched tree
// state has changed, so the worker has not been handed the tree either; the
// update still holds and the parent's count is the pending one) and the
// block at hand has a slot.
[[gnu::always_inline]] inline bool TBaseNodeTree::HeldAppendReady(PDataNode Parent, void* UserData) const
{
    return Parent == FHeldAppendArg && UserData == nullptr && FNodePool.HasFreshSlotInBlock();
}

// Inline, so that a loop of appends inside an update calls nothing per node.
inline PDataNode TBaseNodeTree::AddChild(PDataNode Parent, void* UserData)
{
    if (HeldAppendReady(Parent, UserData)) [[likely]]
        return AppendHeld(FHeldAppendParent);
    if (Parent == FHeldShownArg && UserData == nullptr && FNodePool.HasFreshSlotInBlock())
        return FinishHeldAppend(FHeldAppendParent, InitNodeRecord(FNodePool.TakeFreshSlot(), FNodeStart));
    return AddChildFullRoad(Parent, UserData);
}

// The short road, once HeldAppendReady said yes (so the parent has a last
// child): an append to a collapsed parent whose states need no change.
// Whatever would give the parent such states forgets the road first (a
// toggle, a measured height; inside an update the hidden-children flag is
// set only when the update ends or after a node is freed), and a shown
// parent's appends take FinishHeldAppend, so that this step calls nothing.
// The counts follow when the road is forgotten (FHeldAppendMark).
[[gnu::always_inline]] inline PDataNode TBaseNodeTree::AppendHeld(PDataNode Parent)
{
    PDataNode child = InitNodeRecord(FNodePool.TakeFreshSlot(), FNodeStart);
    PDataNode last = Parent->LastChild;
    if (last == nullptr)
        __builtin_unreachable();  // the road is offered only to a parent with a last child
    LinkAfterLastChild(Parent, last, child);
    return child;
}
