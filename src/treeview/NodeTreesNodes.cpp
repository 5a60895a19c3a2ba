// The node store: node blocks with their user and internal data, the hidden
// root, adding, inserting, linking, deleting, moving and copying nodes,
// initialisation through the owner's events, and the subtree counts and
// heights kept along the ancestor path.

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/Form.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {

// The nodes a move or copy takes, in the order they are attached: Source
// itself, or its children. Each child lands right at the target, so for the
// modes where a later one would push ahead of an earlier one they go from
// the last, and the children keep their order.
std::vector<PDataNode> NodesToMove(PDataNode Source, bool ChildrenOnly, TNtNodeAttachMode Mode)
{
    if (!ChildrenOnly)
        return {Source};
    std::vector<PDataNode> children;
    for (PDataNode c = Source->FirstChild; c; c = c->NextSibling)
        children.push_back(c);
    if (Mode == amAddChildFirst || Mode == amInsertAfter)
        std::reverse(children.begin(), children.end());
    return children;
}
Cardinal RoundUp4(Cardinal v)
{
    return (v + 3) & ~3u;
}

} // namespace

// ---------------------------------------------------------------- memory

PDataNode TBaseNodeTree::MakeNewNode()
{
    ForgetHeldAppend();  // the road counts its nodes by the pool's fresh slots
    Integer dataSize = FNodeDataSize;
    if (dataSize < 0 || HasState(csDesigning)) {
        if (FNodeDataSize == -1 && !HasState(csDesigning)) {
            Integer size = 4;
            DoGetNodeDataSize(size);
            FNodeDataSize = std::max<Integer>(size, 0);
            ForgetHeldAppend();
        }
        dataSize = HasState(csDesigning) ? 0 : std::max<Integer>(FNodeDataSize, 0);
    }
    return NewNodeRecord(FNodePool, NodeBlockSize(Cardinal(dataSize), FTotalInternalDataSize), FNodeStart);
}

void TBaseNodeTree::FreeNodeMemory(PDataNode Node)
{
    // No count or height may wait on a node that goes, nor its children's
    // indexes (its address is given to the next node).
    CatchUpCounts();
    CatchUpHeights();
    ForgetHeldAppend();
    ForgetIndexRepair(Node);
    if (FAppendSort && FAppendSort->Parent == Node)
        FAppendSort.reset();
    FNodePool.Free(Node);
}

void TBaseNodeTree::InitRootNode()
{
    // Made again when the internal data grows: the pool keeps the root's
    // bytes and zeroes what it gains.
    FRoot = static_cast<PDataNode>(FNodePool.Root(NodeRecordSize + FTotalInternalDataSize, this));
    FRoot->States = vsInitialized | vsExpanded | vsHasChildren | vsVisible;
    FRoot->TotalCount = 1;
    FRoot->NodeHeight = Word(FDefaultNodeHeight);
    FRoot->TotalHeight = FDefaultNodeHeight;
    FRoot->Align = 50;
    FRoot->PrevSibling = FRoot;
    FRoot->NextSibling = FRoot;
}

Cardinal TBaseNodeTree::AllocateInternalDataArea(Cardinal Size)
{
    TREE_ASSERT(FRoot == nullptr || FRoot->ChildCount == 0, "Internal data allocation must be done before any node is created.");
    const Cardinal result = NodeRecordSize + FTotalInternalDataSize;
    FTotalInternalDataSize += RoundUp4(Size);
    ForgetHeldAppend();
    InitRootNode();
    return result;
}

// ---------------------------------------------------------------- node data

void TBaseNodeTree::SetNodeDataSize(Integer Value)
{
    if (Value < -1)
        Value = -1;
    if (Value == FNodeDataSize)
        return;
    FNodeDataSize = Value;
    ForgetHeldAppend();
    if (!HasState(csLoading) && !HasState(csDesigning)) {
        const Cardinal count = FRoot->ChildCount;
        Clear();
        SetRootNodeCount(count);
    }
}

void TBaseNodeTree::DoGetNodeDataSize(Integer& Size)
{
    Size = 4;
    if (OnGetNodeDataSize)
        OnGetNodeDataSize(this, Size);
}

void* TBaseNodeTree::GetNodeData(PDataNode Node)
{
    if (FNodeDataSize <= 0 || Node == nullptr || Node == FRoot)
        return nullptr;
    Node->States |= vsOnFreeNodeCallRequired;
    return reinterpret_cast<Byte*>(Node) + NodeRecordSize;
}

void TBaseNodeTree::SetNodeData(PDataNode Node, void* Value)
{
    if (FNodeDataSize < Integer(sizeof(void*)))
        throw EAssertionFailed(ClassName() + QStringLiteral(": Cannot set initial user data because there is not enough user data space allocated."), "NodeTrees", __LINE__);
    if (Node == nullptr || Node == FRoot)
        return;
    std::memcpy(reinterpret_cast<Byte*>(Node) + NodeRecordSize, &Value, sizeof(void*));
    Node->States |= vsOnFreeNodeCallRequired;
}

// ---------------------------------------------------------------- counts and heights

void TBaseNodeTree::FlushPendingCounts() const
{
    ForgetHeldAppend();  // the short road's parent is the pending one
    while (FPendingCountNode != nullptr)
        LiftPendingCount();
}

// One level up: the pending parent's count reaches its own parent, which
// then waits for its ancestors in turn (together with what it already
// waited for, when it is on the chain). The root has no parent to reach.
void TBaseNodeTree::LiftPendingCount() const
{
    PDataNode node = FPendingCountNode;
    Cardinal count = FPendingCount;
    if (node == FRoot) {
        node = nullptr;
        count = 0;
    } else {
        node = node->Parent;
        node->TotalCount += count;
        if (node == FRoot)
            count = 0;  // nothing above the root waits
    }
    if (!FPendingCountPath.empty() && (node == nullptr || FPendingCountPath.back().first == node)) {
        node = FPendingCountPath.back().first;
        count += FPendingCountPath.back().second;
        FPendingCountPath.pop_back();
    }
    FPendingCountNode = node;
    FPendingCount = count;
}

// Node is to collect counts now. The common moves, one level down or up
// with nothing waiting further up (a flat build goes between the root and
// its children), are made here; the others carry the chain.
void TBaseNodeTree::MovePendingCount(PDataNode Node)
{
    ForgetHeldAppend();
    PDataNode top = FPendingCountNode;
    if (top == FRoot && Node->Parent == FRoot) {
        // The root waits for nothing above it: it never goes on the chain.
        FPendingCountNode = Node;
        FPendingCount = 0;
        return;
    }
    if (top != nullptr && top != FRoot && top->Parent == Node && FPendingCountPath.empty()) {
        Node->TotalCount += FPendingCount;
        FPendingCountNode = Node;
        if (Node == FRoot)
            FPendingCount = 0;
        return;
    }
    MovePendingCountAlong(Node);
}

// The pending chain is carried up until it ends at Node or at Node's
// parent, and Node goes on it.
void TBaseNodeTree::MovePendingCountAlong(PDataNode Node)
{
    while (FPendingCountNode != nullptr && FPendingCountNode != Node && FPendingCountNode != Node->Parent)
        LiftPendingCount();
    if (FPendingCountNode == Node)
        return;
    if (FPendingCountNode != nullptr && FPendingCountNode != FRoot)
        FPendingCountPath.emplace_back(FPendingCountNode, FPendingCount);
    FPendingCountNode = Node;
    FPendingCount = 0;
}

void TBaseNodeTree::PropagateTotalCount(PDataNode Node, Integer Value, bool Relative)
{
    CatchUpCounts();
    const Integer delta = Relative ? Value : Value - Integer(Node->TotalCount);
    if (delta == 0)
        return;
    for (PDataNode run = Node;; run = run->Parent) {
        run->TotalCount = Cardinal(Integer(run->TotalCount) + delta);
        if (run == FRoot)
            break;
    }
}

void TBaseNodeTree::PropagateTotalHeight(PDataNode Node, Integer Value, bool Relative)
{
    if (FUpdateCount > 0) {
        DeferTotalHeight(Node, Value, Relative);
        return;
    }
    const Integer delta = Relative ? Value : Value - Integer(Node->TotalHeight);
    if (delta != 0) {
        PDataNode run = Node;
        for (;;) {
            run->TotalHeight = Cardinal(Integer(run->TotalHeight) + delta);
            if (!(run->States & vsVisible) || run == FRoot || run->Parent == nullptr || !(run->Parent->States & vsExpanded))
                break;
            run = run->Parent;
        }
    }
    UpdateVerticalRange();
}

// Whether a change of Node's total height goes on to its parent now, as
// PropagateTotalHeight carries it: Node is visible under an expanded parent.
inline bool TBaseNodeTree::CarriesHeightUp(PDataNode Node) const
{
    return (Node->States & vsVisible) && Node != FRoot && Node->Parent != nullptr && (Node->Parent->States & vsExpanded);
}

// Inside an update: the node at once, its ancestors when the update ends
// (or someone reads them), so that a chain of any depth costs one step per
// change. Only a change that goes on to the parent now waits.
void TBaseNodeTree::DeferTotalHeight(PDataNode Node, Integer Value, bool Relative)
{
    SettleHeightsToward(Node);
    const Integer delta = Relative ? Value : Value - Integer(Node->TotalHeight);
    if (delta == 0)
        return;
    Node->TotalHeight = Cardinal(Integer(Node->TotalHeight) + delta);
    if (Node == FRoot) {
        UpdateVerticalRange();  // nothing above the root waits; the range follows it
        return;
    }
    if (!CarriesHeightUp(Node))
        return;
    if (FPendingHeightNode == Node) {
        FPendingHeight += delta;
        return;
    }
    if (FPendingHeightNode != nullptr)
        FPendingHeightPath.emplace_back(FPendingHeightNode, FPendingHeight);
    FPendingHeightNode = Node;
    FPendingHeight = delta;
}

// One level up: the waiting height reaches the node's parent (it was to go
// on when it was made), and waits there for the parent's ancestors when the
// parent carries it on now.
void TBaseNodeTree::LiftPendingHeight() const
{
    PDataNode node = FPendingHeightNode;
    Integer delta = FPendingHeight;
    if (delta != 0 && node != FRoot && node->Parent != nullptr) {
        node = node->Parent;
        node->TotalHeight = Cardinal(Integer(node->TotalHeight) + delta);
        if (node == FRoot)
            const_cast<TBaseNodeTree*>(this)->UpdateVerticalRange();
        if (!CarriesHeightUp(node)) {
            node = nullptr;  // nothing above the root, or above a node that does not carry on, waits
            delta = 0;
        }
    } else {
        node = nullptr;
        delta = 0;
    }
    if (!FPendingHeightPath.empty() && (node == nullptr || FPendingHeightPath.back().first == node)) {
        node = FPendingHeightPath.back().first;
        delta += FPendingHeightPath.back().second;
        FPendingHeightPath.pop_back();
    }
    FPendingHeightNode = node;
    FPendingHeight = delta;
}

// Node's height and those below it are made whole: the chain is carried up
// until it ends at Node or at Node's parent.
void TBaseNodeTree::SettlePendingHeights(PDataNode Node) const
{
    while (FPendingHeightNode != nullptr && FPendingHeightNode != Node && (Node == nullptr || FPendingHeightNode != Node->Parent))
        LiftPendingHeight();
}

void TBaseNodeTree::FlushPendingHeights() const
{
    SettlePendingHeights(nullptr);
    // The range follows the root's height.
    const_cast<TBaseNodeTree*>(this)->UpdateVerticalRange();
}

// ---------------------------------------------------------------- structure

// AddChild's full road, kept out of its short one: the node made with all
// the bookkeeping, then the parent noted for the short road.
PDataNode TBaseNodeTree::AddChildFullRoad(PDataNode Parent, void* UserData)
{
    PDataNode result = AddChildFully(Parent, UserData);
    if (result != nullptr)
        NoteHeldAppend(Parent);
    return result;
}

// An append on the road of a shown parent (or of one whose states change).
// Child came from the road's fresh slots, so the road's mark counts it with
// the others.
PDataNode TBaseNodeTree::FinishHeldAppend(PDataNode Node, PDataNode Child)
{
    LinkAsLastChild(Node, Child);
    ShowLinkedChild(Node, Child);
    return Child;
}

void TBaseNodeTree::EndHeldAppend() const
{
    FHeldAppendArg = NoHeldAppend();
    FHeldShownArg = NoHeldAppend();
    const Cardinal count = Cardinal(FNodePool.TakenSince(FHeldAppendMark));
    FHeldAppendMark = nullptr;
    FHeldAppendParent->TotalCount += count;
    FPendingCount += count;
}

PDataNode TBaseNodeTree::AddChildFully(PDataNode Parent, void* UserData)
{
    if (FOptions->FMiscOptions & toReadOnly)
        return nullptr;
    if (HasTreeState(tsEditing | tsEditPending))
        CancelEditNode();
    if (Parent == nullptr)
        Parent = FRoot;
    if (!(Parent->States & vsInitialized))
        InitNode(Parent);
    // Inside an update the cache is stopped and outdated from the first node on.
    const bool cacheSettled = (TreeStates() & (tsStopValidation | tsUseCache | tsValidationNeeded)) == (tsStopValidation | tsValidationNeeded) &&
                              !FQueuedForValidation.load(std::memory_order_acquire);
    if (!cacheSettled)
        StopCacheValidation();
    PDataNode result = AppendChild(Parent);
    if (UserData != nullptr)
        SetNodeData(result, UserData);
    InvalidatePositionCache();
    // Collected for the update's end; a change to the same parent already
    // collected as accumulated changes nothing.
    PDataNode changed = Parent == FRoot ? nullptr : Parent;
    if (StructureChangeUnheard())
        ForgetStructureChange();
    else if (!HasTreeState(tsStructureChangePending) || FLastStructureChangeNode != changed ||
             FLastStructureChangeReason != crAccumulated || (FRunningTimers & (1u << StructureChangeTimer)))
        AdviseChangeEvent(true, changed, crChildAdded);
    if (FUpdateCount == 0) {
        // A tree of few rows whose validation stood stopped asks the worker
        // nothing: the request would only stop it again.
        if (FVisibleCount > 2000 || !cacheSettled)
            RequestCacheValidation();
        else
            FStartIndex = 0;
        if (HasTreeState(tsStructureChangePending)) {
            // The owner may delete the new node or its parent, or reload
            // the tree, as it hears of the change: then there is no node to
            // hand back.
            const TKeptNode node(this, result, bool(OnStructureChange));
            DoStructureChange(FLastStructureChangeNode, FLastStructureChangeReason);
            if (node.Freed())
                return nullptr;
        }
        if (AutoSortWanted()) {
            // The sort's events and comparisons may free the new node or its
            // parent (the owner reloads): then there is none to hand back.
            const TKeptNode node(this, result), parent(this, Parent == FRoot ? nullptr : Parent);
            struct Appending {
                bool& Flag;
                ~Appending() { Flag = false; }
            } appending{FSortingAppend = true};
            Sort(Parent, FHeader->SortColumn(), FHeader->SortDirection(), true);
            if (node.Freed() || parent.Freed())
                return nullptr;
        }
        InvalidateToBottom(Parent == FRoot ? nullptr : Parent);
        // A node under a collapsed or hidden parent shows no new row: no
        // range moves, so the scroll bars stay as the last measure left them.
        const bool shown = (Parent->States & vsExpanded) && FullyVisible(Parent);
        if (shown || !WidestExtentCurrent()) {
            // A row added below the rows in view leaves their widest extent as measured.
            struct Keep {
                TWidestExtent& W;
                ~Keep() { W.Kept = false; }
            } keep{FWidestExtent};
            if (shown && AppendedBelowView(result)) {
                FWidestExtent.VisibleCount = FVisibleCount;
                FWidestExtent.Kept = true;
            }
            UpdateScrollBars(true);
        }
    }
    return result;
}

// One new node after the last child of Node: AppendChildren for a single
// node, the road every AddChild takes, so kept to the work one node needs.
[[gnu::always_inline]] inline PDataNode TBaseNodeTree::AppendChild(PDataNode Node)
{
    if (FOptions->FMiscOptions & toVariableNodeHeight) {
        // Measuring the new node asks the owner, who may change heights;
        // inside the raised update count such a change waits with the
        // append's own, and nothing repaints or measures the rows between.
        ++FUpdateCount;
        try {
            AppendChildren(Node, 1);
        } catch (...) {
            LowerUpdateCount();
            throw;
        }
        LowerUpdateCount();
        return Node->LastChild;
    }
    ForgetHeldAppend();  // the road counts its nodes by the pool's fresh slots
    // The node's size is known once the first node is made (and a designed tree has no user data).
    PDataNode child = FNodeDataSize >= 0 && !HasState(csDesigning)
                          ? NewNodeRecord(FNodePool, NodeBlockSize(Cardinal(FNodeDataSize), FTotalInternalDataSize), FNodeStart)
                          : MakeNewNode();
    LinkAsLastChild(Node, child);
    CountLinkedChild(Node, child);
    return child;
}

// Links Count new nodes after the last child of Node and carries the new
// rows into the visible count, the subtree counts and heights. Variable
// heights are measured once the nodes are linked and counted: whatever a
// measure changes, of the new node or of any other, reaches the totals as a
// change of its own, not overwritten by the append's sum.
void TBaseNodeTree::AppendChildren(PDataNode Node, Cardinal Count)
{
    SettleHeightsToward(Node);
    Integer added = 0;
    Cardinal index = Node->LastChild ? NextChildNumber(Node) : 0;
    if (Node->LastChild == nullptr)
        Node->States |= vsHasChildren;
    Node->States &= ~(vsAllChildrenHidden | vsHeightMeasured);
    if ((Node->States & vsExpanded) && FullyVisible(Node))
        FVisibleCount += Count;
    PDataNode first = nullptr;
    for (Cardinal i = 0; i < Count; ++i) {
        PDataNode child = MakeNewNode();
        child->Index = index++;
        child->PrevSibling = Node->LastChild;
        if (Node->LastChild)
            Node->LastChild->NextSibling = child;
        child->Parent = Node;
        Node->LastChild = child;
        if (Node->FirstChild == nullptr)
            Node->FirstChild = child;
        if (first == nullptr)
            first = child;
        ++Node->ChildCount;
        added += Integer(child->TotalHeight);
    }
    if (Node->States & vsExpanded)
        PropagateTotalHeight(Node, added, true);
    Node->TotalCount += Count;
    AddPendingCount(Node, Count);
    if (FOptions->FMiscOptions & toVariableNodeHeight)
        for (PDataNode child = first; child; child = child->NextSibling)
            MeasureItemHeight(Canvas(), child);
}

PDataNode TBaseNodeTree::InsertNode(PDataNode Node, TNtNodeAttachMode Mode, void* UserData)
{
    if (Mode == amNoWhere || ReadOnly())
        return nullptr;
    CancelEditNode();
    if (Node == nullptr)
        Node = FRoot;
    if (Node == FRoot) {
        if (Mode == amInsertBefore)
            Mode = amAddChildFirst;
        else if (Mode == amInsertAfter)
            Mode = amAddChildLast;
    }
    if ((Mode == amAddChildFirst || Mode == amAddChildLast) && !(Node->States & vsInitialized))
        InitNode(Node);
    StopCacheValidation();
    PDataNode result = MakeNewNode();
    InternalConnectNode(result, Node, this, Mode);
    if (UserData != nullptr)
        SetNodeData(result, UserData);
    InvalidatePositionCache();
    if (FUpdateCount == 0) {
        if (AutoSortWanted()) {
            const TKeptNode node(this, result), at(this, Node == FRoot ? nullptr : Node);
            Sort((Mode == amInsertBefore || Mode == amInsertAfter) ? Node->Parent : Node, FHeader->SortColumn(), FHeader->SortDirection(), true);
            if (node.Freed())
                return nullptr;
            if (at.Freed())
                Node = FRoot;
        }
        RequestCacheValidation();
        UpdateScrollBars(true);
        InvalidateToBottom(Mode == amInsertBefore ? result : (Node == FRoot ? nullptr : Node));
    }
    // The owner may delete the new node, or reload the tree, as it hears of
    // it: then there is none to hand back.
    const TKeptNode node(this, result, bool(OnStructureChange));
    StructureChange(result, crNodeAdded);
    return node;
}

void TBaseNodeTree::SetChildCount(PDataNode Node, Cardinal NewChildCount)
{
    if (ReadOnly())
        return;
    if (Node == nullptr)
        Node = FRoot;
    if (NewChildCount == 0) {
        DeleteChildren(Node, false);
        return;
    }
    const Cardinal old = Node->ChildCount;
    if (NewChildCount == old)
        return;
    StopCacheValidation();
    if (NewChildCount > old) {
        AppendChildren(Node, NewChildCount - old);
        if (FUpdateCount == 0 && AutoSortWanted()) {
            // The sort's events may free the node (the owner reloads).
            const TKeptNode node(this, Node == FRoot ? nullptr : Node);
            Sort(Node, FHeader->SortColumn(), FHeader->SortDirection(), true);
            if (node.Freed())
                return;
        }
        InvalidatePositionCache();
    } else {
        ++FUpdateCount;
        try {
            for (Cardinal i = NewChildCount; i < old && Node->LastChild; ++i)
                DeleteNode(Node->LastChild);
        } catch (...) {
            LowerUpdateCount();
            throw;
        }
        LowerUpdateCount();
    }
    // The owner may delete the node, or reload the tree, in the events
    // reported now.
    const TKeptNode node(this, Node == FRoot ? nullptr : Node);
    if (NewChildCount < old && FUpdateCount == 0) {
        // The deleted nodes' selection entries were only marked while the
        // count was raised: gone now, and the change they made reported.
        CompactSelection();
        ReportRemovedFromSelection();
        ReportFocusLost();
        if (HasTreeState(tsChangePending)) {
            DoChange(FLastChangedNode);
            EnsureNodeSelected();
        }
    }
    if (FUpdateCount == 0) {
        RequestCacheValidation();
        UpdateScrollBars(true);
        Invalidate();
    }
    if (!node.Freed())
        StructureChange(node, crChildAdded);
}

void TBaseNodeTree::SetRootNodeCount(Cardinal Value)
{
    if (HasState(csLoading)) {
        FRoot->ChildCount = Value;
        DoStateChange(tsNeedRootCountUpdate);
        return;
    }
    if (Value == FRoot->ChildCount)
        return;
    BeginUpdate();
    try {
        StopCacheValidation();
        SetChildCount(FRoot, Value);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TBaseNodeTree::SetHasChildren(PDataNode Node, bool Value)
{
    if (Node == nullptr || Node == FRoot || ReadOnly())
        return;
    if (Value)
        Node->States |= vsHasChildren;
    else {
        Node->States &= ~vsHasChildren;
        DeleteChildren(Node, false);
    }
}

bool TBaseNodeTree::ChildrenInitialized(PDataNode Node) const
{
    return !((Node->States & vsHasChildren) && Node->ChildCount == 0);
}

PDataNode TBaseNodeTree::NodeParent(PDataNode Node) const
{
    if (Node == nullptr || Node->Parent == FRoot || Node == FRoot)
        return nullptr;
    return Node->Parent;
}

void TBaseNodeTree::SetNodeParent(PDataNode Node, PDataNode Value)
{
    if (Node && Value && Node->Parent != Value)
        MoveTo(Node, Value, amAddChildLast, false);
}

Cardinal TBaseNodeTree::GetNodeLevel(PDataNode Node) const
{
    if (Node == nullptr || Node == FRoot)
        return 0;
    Cardinal level = 0;
    for (PDataNode run = Node->Parent; run != FRoot; run = run->Parent)
        ++level;
    return level;
}

bool TBaseNodeTree::HasAsParent(PDataNode Node, PDataNode PotentialParent) const
{
    if (Node == nullptr || PotentialParent == nullptr || Node == PotentialParent)
        return false;
    // Up to the root, which is its own sibling and whose parent is no node
    // (a root passed as Node has no parents at all).
    for (PDataNode run = Node; run->PrevSibling != run;) {
        run = run->Parent;
        if (run == PotentialParent)
            return true;
    }
    return false;
}

Cardinal TBaseNodeTree::TotalCount()
{
    ++FUpdateCount;
    try {
        ValidateNode(FRoot, true);
    } catch (...) {
        LowerUpdateCount();
        throw;
    }
    LowerUpdateCount();
    CatchUpCounts();
    return FRoot->TotalCount - 1;
}

// ---------------------------------------------------------------- linking

void TBaseNodeTree::InternalConnectNode(PDataNode Node, PDataNode Destination, TBaseNodeTree* Target, TNtNodeAttachMode Mode)
{
    ++Target->FOrderStamp;
    PDataNode parent = nullptr;
    switch (Mode) {
    case amInsertBefore: {
        parent = Destination->Parent;
        Node->PrevSibling = Destination->PrevSibling;
        Node->NextSibling = Destination;
        Destination->PrevSibling = Node;
        if (Node->PrevSibling)
            Node->PrevSibling->NextSibling = Node;
        else
            parent->FirstChild = Node;
        Node->Parent = parent;
        MarkIndexesStale(parent);
        break;
    }
    case amInsertAfter: {
        parent = Destination->Parent;
        // After the last child, a number after it; before another, any
        // (the children are numbered again).
        Node->Index = Destination->NextSibling ? 0 : NextChildNumber(parent);
        Node->PrevSibling = Destination;
        Node->NextSibling = Destination->NextSibling;
        Destination->NextSibling = Node;
        if (Node->NextSibling)
            Node->NextSibling->PrevSibling = Node;
        else
            parent->LastChild = Node;
        Node->Parent = parent;
        if (Node->NextSibling)
            MarkIndexesStale(parent);
        break;
    }
    case amAddChildFirst: {
        parent = Destination;
        Node->PrevSibling = nullptr;
        Node->NextSibling = parent->FirstChild;
        if (parent->FirstChild)
            parent->FirstChild->PrevSibling = Node;
        else
            parent->LastChild = Node;
        parent->FirstChild = Node;
        Node->Parent = parent;
        Node->Index = 0;
        if (Node->NextSibling)
            MarkIndexesStale(parent);
        break;
    }
    case amAddChildLast: {
        parent = Destination;
        Node->NextSibling = nullptr;
        Node->PrevSibling = parent->LastChild;
        Node->Index = parent->LastChild ? NextChildNumber(parent) : 0;
        if (parent->LastChild)
            parent->LastChild->NextSibling = Node;
        else
            parent->FirstChild = Node;
        parent->LastChild = Node;
        Node->Parent = parent;
        break;
    }
    case amNoWhere:
        break;
    }
    Node->States &= ~(vsChecking | vsCutOrCopy | vsDeleting);
    if (Mode == amNoWhere || parent == nullptr)
        return;
    ++parent->ChildCount;
    parent->States |= vsHasChildren;
    Target->PropagateTotalCount(parent, Integer(Node->TotalCount), true);
    if ((parent->States & vsExpanded) && (Node->States & vsVisible)) {
        Target->PropagateTotalHeight(parent, Integer(Node->TotalHeight), true);
        if (Target->FullyVisible(parent) || parent == Target->FRoot) {
            Target->FVisibleCount += Target->CountVisibleDescendants(Node);
            if (Target->IsEffectivelyVisible(Node))
                ++Target->FVisibleCount;
        }
    }
    if (parent != Target->FRoot) {
        if (Target->IsEffectivelyVisible(Node))
            parent->States &= ~vsAllChildrenHidden;
        else if (parent->ChildCount == 1)
            parent->States |= vsAllChildrenHidden;
    }
}

// ---------------------------------------------------------------- deleting

void TBaseNodeTree::DeleteNode(PDataNode Node, bool Reindex)
{
    InternalDeleteNode(Node, Reindex, false);
}

void TBaseNodeTree::InternalDeleteNode(PDataNode Node, bool Reindex, bool ParentClearing)
{
    // Checked before the waiting list is made: every deletion passes here.
    if (!ParentClearing && Node != nullptr && Node != FRoot && ChangeMustWait() && DeletionWaits({Node}))
        return;
    CatchUpCounts();
    const Integer oldX = FOffsetX, oldY = FOffsetY;
    // Outside an update the deletion reports its changes as it goes: the
    // owner may delete the node itself, its parent, or reload the tree, in
    // those events, and the deletion goes on only with what is left.
    const TKeptNode node(this, Node, !ParentClearing);
    if (!BeginNodeDeletion(Node, ParentClearing) || node.Freed())
        return;
    const TKeptNode parent(this, Node->Parent, !ParentClearing);
    if (!ParentClearing)
        StopCacheValidation();
    DeleteChildren(Node, false);
    if (node.Freed())
        return;
    InternalDisconnectNode(Node, false, Reindex, ParentClearing);
    DoFreeNode(Node);
    if (!ParentClearing) {
        ReportFocusLost();
        if (parent && parent != FRoot)
            UpdateHiddenChildrenFlag(parent);
        InvalidatePositionCache();
        if (FUpdateCount == 0) {
            RequestCacheValidation();
            UpdateScrollBars(true);
            if (oldX != FOffsetX || oldY != FOffsetY)
                Invalidate();
            ReportRemovedFromSelection();
        }
    }
}

// What deleting a node does before its children go: the structure change
// (unless its parent is being cleared), its selection, the repaint below it
// and the hint. False when the node is not to be deleted.
bool TBaseNodeTree::BeginNodeDeletion(PDataNode Node, bool ParentClearing)
{
    if (Node == nullptr || Node == FRoot || ReadOnly())
        return false;
    // A node already on its way out (deleted again from its OnFreeNode) goes once.
    if (!ParentClearing && (Node->States & vsDeleting))
        return false;
    TREE_ASSERT(!HasTreeState(tsIterating), "Deleting nodes during tree iteration leads to invalid pointers.");
    // Outside an update the structure change and the selection are reported
    // at once: the owner may delete the node (or its parent), or reload the
    // tree, in those events, and then there is nothing left to delete.
    const TKeptNode node(this, Node, !ParentClearing && FUpdateCount == 0);
    PDataNode parent = Node->Parent;
    if (!ParentClearing)
        StructureChange(parent == FRoot ? nullptr : parent, crChildDeleted);
    if (node.Freed())
        return false;
    parent = Node->Parent;
    if (Node->States & vsSelected) {
        if (FUpdateCount == 0) {
            const bool wasSynch = HasTreeState(tsSynchMode);
            DoStateChange(tsSynchMode);
            try {
                RemoveFromSelection(Node);
            } catch (...) {
                if (!wasSynch)
                    DoStateChange(0, tsSynchMode);
                throw;
            }
            if (!wasSynch)
                DoStateChange(0, tsSynchMode);
            if (node.Freed())
                return false;
            parent = Node->Parent;
            InvalidateToBottom(parent == FRoot ? nullptr : parent);
        } else {
            InternalRemoveFromSelection(Node);
        }
    } else {
        InvalidateToBottom(parent == FRoot ? nullptr : parent);
    }
    if (HasTreeState(tsHint)) {
        if (Application)
            Application->CancelHint();
        DoStateChange(0, tsHint);
    }
    return true;
}

// Deletes Node's children and everything below them, last child first and
// each node's children before the node, as deleting them one by one would.
// The levels are kept on a stack of their own, not by recursion, so that a
// tree of any depth is cleared and destroyed.
void TBaseNodeTree::DeleteChildren(PDataNode Node, bool ResetHasChildren)
{
    if (Node == nullptr || Node->ChildCount == 0 || ReadOnly()) {
        if (Node && ResetHasChildren)
            Node->States &= ~vsHasChildren;
        return;
    }
    if (ChangeMustWait()) {
        TNodeArray children;
        for (PDataNode c = Node->FirstChild; c; c = c->NextSibling)
            children.push_back(c);
        if (DeletionWaits(children, ResetHasChildren && Node != FRoot ? Node : nullptr))
            return;
    }
    TREE_ASSERT(!HasTreeState(tsIterating), "Deleting nodes during tree iteration leads to invalid pointers.");
    CatchUpCounts();
    CatchUpHeights();
    // One level whose children are going: its node, whether its children
    // were shown, and the scroll offsets when it began.
    struct Level {
        PDataNode Node;
        bool ResetHasChildren;
        bool ChildrenShown;
        Integer OldX, OldY;
    };
    std::vector<Level> levels;
    levels.push_back({Node, ResetHasChildren, false, FOffsetX, FOffsetY});
    ++FOrderStamp;
    ++FUpdateCount;
    try {
        StopCacheValidation();
        levels.back().ChildrenShown = Node == FRoot || (FullyVisible(Node) && (Node->States & vsExpanded));
        for (;;) {
            Level& level = levels.back();
            if (PDataNode run = level.Node->LastChild) {
                PDataNode prev = run->PrevSibling;
                if (level.ChildrenShown && IsEffectivelyVisible(run))
                    --FVisibleCount;
                run->States |= vsDeleting;
                if (prev)
                    prev->NextSibling = nullptr;
                level.Node->LastChild = prev;
                const bool shown = level.ChildrenShown;
                if (!BeginNodeDeletion(run, true))
                    continue;
                if (run->ChildCount == 0) {
                    InternalDisconnectNode(run, false, false, true);
                    DoFreeNode(run);
                    continue;
                }
                // The child's own children go first; its parent's being
                // shown carries down to them without a walk to the root.
                levels.push_back({run, false, shown && (run->States & vsVisible) && (run->States & vsExpanded), FOffsetX, FOffsetY});
                ++FUpdateCount;
                StopCacheValidation();
                continue;
            }
            const Level done = level;
            PDataNode n = done.Node;
            if (done.ResetHasChildren)
                n->States &= ~vsHasChildren;
            if (n != FRoot)
                n->States &= ~vsExpanded;
            n->ChildCount = 0;
            if (n == FRoot || (n->States & vsDeleting)) {
                CatchUpCounts();
                n->TotalHeight = (n == FRoot ? 0 : n->NodeHeight) + FDefaultNodeHeight;
                n->TotalCount = 1;
            } else {
                // A filtered node's own height is in no total.
                PropagateTotalHeight(n, IsEffectivelyFiltered(n) ? 0 : n->NodeHeight, false);
                PropagateTotalCount(n, 1, false);
            }
            n->FirstChild = nullptr;
            n->LastChild = nullptr;
            ForgetIndexRepair(n);
            LowerUpdateCount();
            levels.pop_back();
            FinishChildrenDeletion(n, done.OldX, done.OldY);
            if (levels.empty()) {
                ReportFocusLost();
                return;
            }
            // The rest of deleting the child whose children just went.
            InternalDisconnectNode(n, false, false, true);
            DoFreeNode(n);
        }
    } catch (...) {
        LowerUpdateCount(Cardinal(levels.size()));
        throw;
    }
}

// What deleting a node's children does once they are gone.
void TBaseNodeTree::FinishChildrenDeletion(PDataNode Node, Integer OldX, Integer OldY)
{
    if (Node == FRoot)
        UpdateVerticalRange();
    InvalidatePositionCache();
    if (FUpdateCount == 0) {
        CompactSelection();
        RequestCacheValidation();
        UpdateScrollBars(true);
        if (OldX != FOffsetX || OldY != FOffsetY)
            Invalidate();
        else
            InvalidateToBottom(Node == FRoot ? nullptr : Node);
    }
    // The owner may delete the node, or reload the tree, in these events.
    const TKeptNode node(this, Node == FRoot ? nullptr : Node, FUpdateCount == 0);
    if (FUpdateCount == 0) {
        ReportRemovedFromSelection();
        if (HasTreeState(tsChangePending)) {
            DoChange(FLastChangedNode);
            EnsureNodeSelected();
        }
    }
    if (!node.Freed())
        StructureChange(node, crChildDeleted);
}

void TBaseNodeTree::Clear()
{
    if (!((FRoot->ChildCount > 0 && !ReadOnly()) || FDestroying))
        return;
    if (FRoot->ChildCount == 0)
        return;
    if (ChangeMustWait()) {
        // Asked inside a walk: the nodes there now go once the step is over
        // (what a reload adds meanwhile stays).
        DeleteChildren(FRoot, true);
        return;
    }
    BeginUpdate();
    try {
        StopCacheValidation();
        CancelEditNode();
        if (HasTreeState(tsCopyPending | tsCutPending)) {
            ReleaseClipboardData();
            DoStateChange(0, tsCopyPending | tsCutPending);
        }
        ClearSelection(false);
        FFocusedNode = nullptr;
        FCurrentHotNode = nullptr;
        FDropTargetNode = nullptr;
        FLastChangedNode = nullptr;
        FRangeAnchor = nullptr;
        FCheckNode = nullptr;
        FLastSearchNode = nullptr;
        FNextNodeToSelect = nullptr;
        DeleteChildren(FRoot, true);
        FOffsetX = 0;
        FOffsetY = 0;
        FEffectiveOffsetX = 0;
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TBaseNodeTree::PutOff(TWaitingChange&& Change)
{
    FWaitingChanges.push_back(std::move(Change));
    RequestSettle();
    return true;
}

bool TBaseNodeTree::DeletionWaits(const TNodeArray& Nodes, PDataNode ResetParent)
{
    if (!ChangeMustWait())
        return false;
    TWaitingChange waiting;
    waiting.Nodes = std::make_unique<TKeptNodes>(this, Nodes);
    if (ResetParent != nullptr)
        waiting.Other = std::make_unique<TKeptNodes>(this, TNodeArray{ResetParent});
    return PutOff(std::move(waiting));
}

bool TBaseNodeTree::MoveWaits(PDataNode Source, PDataNode Target, TNtNodeAttachMode Mode, bool ChildrenOnly)
{
    if (!ChangeMustWait())
        return false;
    TWaitingChange waiting;
    waiting.Kind = TWaitingChange::Move;
    waiting.Nodes = std::make_unique<TKeptNodes>(this, TNodeArray{Source});
    if (Target != nullptr && Target != FRoot)
        waiting.Other = std::make_unique<TKeptNodes>(this, TNodeArray{Target});
    waiting.Mode = Mode;
    waiting.ChildrenOnly = ChildrenOnly;
    return PutOff(std::move(waiting));
}

// A node shown, hidden or filtered changes the heights and rows a walk
// counts; the node a handler of its own initialising filters is counted as
// it is left, so that one is filtered at once.
bool TBaseNodeTree::HidingWaits(PDataNode Node, bool Filter, bool Value)
{
    if (!ChangeMustWait() || (Node->States & vsInitializing))
        return false;
    TWaitingChange waiting;
    waiting.Kind = Filter ? TWaitingChange::Filter : TWaitingChange::Visible;
    waiting.Nodes = std::make_unique<TKeptNodes>(this, TNodeArray{Node});
    waiting.Value = Value;
    return PutOff(std::move(waiting));
}

bool TBaseNodeTree::SortWaits(PDataNode Node, bool WholeTree, TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
    if (!ChangeMustWait())
        return false;
    TWaitingChange waiting;
    waiting.Kind = WholeTree ? TWaitingChange::SortTree : TWaitingChange::Sort;
    if (Node != nullptr && Node != FRoot)
        waiting.Nodes = std::make_unique<TKeptNodes>(this, TNodeArray{Node});
    waiting.Column = Column;
    waiting.Direction = Direction;
    waiting.DoInit = DoInit;
    return PutOff(std::move(waiting));
}

// The changes put off while the owner was asked about a node, once no walk
// holds the nodes: in the order asked, each deletion last node first, as a
// reload's Clear would. A move or a sort whose node (or target) went
// meanwhile is dropped, as a move is whose events delete them.
void TBaseNodeTree::RunWaitingChanges()
{
    const std::weak_ptr<const bool> live = FLive;
    while (!FWaitingChanges.empty()) {
        std::vector<TWaitingChange> batches = std::exchange(FWaitingChanges, {});
        // The owner freed the tree in an event of a change: its watchers
        // went with it.
        const auto treeGone = [&] {
            if (!live.expired())
                return false;
            for (TWaitingChange& b : batches) {
                (void)b.Nodes.release();
                (void)b.Other.release();
            }
            return true;
        };
        // The batch's node, or the root where it kept none.
        const auto nodeOf = [this](const std::unique_ptr<TKeptNodes>& kept) { return kept ? (*kept)[0] : FRoot; };
        for (TWaitingChange& batch : batches) {
            switch (batch.Kind) {
            case TWaitingChange::Deletion:
                for (std::size_t i = batch.Nodes->Count(); i-- > 0;) {
                    if (PDataNode node = (*batch.Nodes)[i])
                        DeleteNode(node);
                    if (treeGone())
                        return;
                }
                if (PDataNode parent = batch.Other ? (*batch.Other)[0] : nullptr; parent && parent->ChildCount == 0)
                    parent->States &= ~vsHasChildren;
                continue;
            case TWaitingChange::Move:
                // One whose target came inside its node meanwhile is dropped
                // too: refused then, it would be an error the owner never made.
                if (PDataNode source = (*batch.Nodes)[0], target = nodeOf(batch.Other);
                    source && target && target != source && !HasAsParent(target, source))
                    MoveTo(source, target, batch.Mode, batch.ChildrenOnly);
                break;
            case TWaitingChange::Sort:
                if (PDataNode node = nodeOf(batch.Nodes))
                    Sort(node, batch.Column, batch.Direction, batch.DoInit);
                break;
            case TWaitingChange::SortTree: SortTree(batch.Column, batch.Direction, batch.DoInit); break;
            case TWaitingChange::Visible:
            case TWaitingChange::Filter:
                if (PDataNode node = (*batch.Nodes)[0])
                    batch.Kind == TWaitingChange::Filter ? SetFiltered(node, batch.Value) : SetVisible(node, batch.Value);
                break;
            }
            if (treeGone())
                return;
        }
    }
}

void TBaseNodeTree::DoFreeNode(PDataNode Node)
{
    Node->States |= vsDeleting;
    ForgetNode(Node);
    if (OnFreeNode && (Node->States & (vsInitialized | vsOnFreeNodeCallRequired)))
        OnFreeNode(this, Node);
    FreeNodeMemory(Node);
    if (FUpdateCount == 0 && !FDestroying)
        EnsureNodeSelected();
}

// The one place that forgets a node about to be freed: the tree's own
// fields, the item handles, and every watcher (the dragged nodes among them).
void TBaseNodeTree::ForgetNode(PDataNode Node)
{
    // An edit of the node ends while the node is still whole, wherever the
    // focus went meanwhile (unlinking the node took it away).
    if (Node == FEditNode)
        ForgetEditedNode();
    ForgetSelectionEntry(Node);
    if (!FRemovedFromSelectionAt.empty()) {
        const auto it = FRemovedFromSelectionAt.find(Node);
        if (it != FRemovedFromSelectionAt.end()) {
            FRemovedFromSelection[it->second] = nullptr;
            FRemovedFromSelectionAt.erase(it);
        }
    }
    if (Node == FLastChangedNode)
        FLastChangedNode = nullptr;
    if (Node == FCurrentHotNode)
        FCurrentHotNode = nullptr;
    if (Node == FDropTargetNode)
        FDropTargetNode = nullptr;
    if (Node == FLastVCLDragTarget)
        FLastVCLDragTarget = nullptr;
    if (Node == FLastStructureChangeNode)
        FLastStructureChangeNode = nullptr;
    if (Node == FFocusedNode)
        FFocusedNode = nullptr;
    if (Node == FRangeAnchor)
        FRangeAnchor = nullptr;
    if (Node == FCheckNode)
        FCheckNode = nullptr;
    if (Node == FLastSearchNode)
        FLastSearchNode = nullptr;
    if (Node == FHeightTrackNode)
        FHeightTrackNode = nullptr;
    if (Node == FNextNodeToSelect)
        FNextNodeToSelect = Node->Parent == FRoot ? nullptr : Node->Parent;
    if (FHintData && FHintData->Node == Node)
        FHintData->Node = nullptr;
    if (Node == FLastRowFound.Node)
        FLastRowFound = {};
    // The cache's entries name nodes: whoever asks before the change is
    // finished must not be led to this one.
    InvalidatePositionCache();
    if (!FItemHandles.empty()) {
        auto it = FItemHandles.find(Node);
        if (it != FItemHandles.end()) {
            FItemHandleNodes.erase(it->second);
            FItemHandles.erase(it);
        }
    }
    ++FNodesFreed;
    for (std::size_t i = 0; i < FNodeWatchers.size(); ++i)
        FNodeWatchers[i]->NodeFreed(this, Node);
}

TKeptNodes::TKeptNodes(TBaseNodeTree* Tree, TNodeArray Nodes) : FTree(Tree), FNodes(std::move(Nodes))
{
    FByAddress.reserve(FNodes.size());
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        FByAddress.emplace_back(FNodes[i], i);
    std::sort(FByAddress.begin(), FByAddress.end());
    FTree->AddNodeWatcher(this);
}

void TKeptNodes::Add(PDataNode Node)
{
    const std::pair<PDataNode, std::size_t> entry(Node, FNodes.size());
    FByAddress.insert(std::upper_bound(FByAddress.begin(), FByAddress.end(), entry), entry);
    FNodes.push_back(Node);
}

TKeptNodes::~TKeptNodes()
{
    FTree->RemoveNodeWatcher(this);
}

void TKeptNodes::NodeFreed(TBaseNodeTree*, PDataNode Node)
{
    // Every entry of it: a node may be kept twice (a drop's parent and target).
    for (auto it = std::lower_bound(FByAddress.begin(), FByAddress.end(), std::make_pair(Node, std::size_t(0)));
         it != FByAddress.end() && it->first == Node; ++it)
        FNodes[it->second] = nullptr;
}

TKeptNode::TKeptNode(TBaseNodeTree* Tree, PDataNode Node, bool Watch) : FTree(Tree), FNode(Node), FGiven(Node != nullptr && Watch)
{
    if (FGiven)
        FTree->AddNodeWatcher(this);
}

TKeptNode::~TKeptNode()
{
    if (FGiven)
        FTree->RemoveNodeWatcher(this);
}

LPARAM TBaseNodeTree::ItemHandleOf(PDataNode Node)
{
    if (Node == nullptr || Node == FRoot)
        return 0;
    auto [it, fresh] = FItemHandles.try_emplace(Node, FNextItemHandle);
    if (fresh) {
        FItemHandleNodes.emplace(FNextItemHandle, Node);
        FNextItemHandle += 0x10;
    }
    return it->second;
}

PDataNode TBaseNodeTree::NodeOfItemHandle(LPARAM Handle) const
{
    auto it = FItemHandleNodes.find(Handle);
    return it == FItemHandleNodes.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- initialising

void TBaseNodeTree::DoInitNode(PDataNode Parent, PDataNode Node, TDataNodeInitStates& InitStates)
{
    if (OnInitNode) {
        const TAskingOwner asking(*this);
        OnInitNode(this, Parent, Node, InitStates);
    }
}

bool TBaseNodeTree::DoInitChildren(PDataNode Node, Cardinal& ChildCount)
{
    if (!OnInitChildren)
        return false;
    const TAskingOwner asking(*this);
    OnInitChildren(this, Node, ChildCount);
    return true;
}

void TBaseNodeTree::InitNode(PDataNode Node)
{
    // The worker reads the node states while it builds this tree's position
    // cache: it lets go of the tree before they change (unless it stands
    // waiting for the call this runs in).
    if (HasTreeState(tsValidating) && FQueuedForValidation.load(std::memory_order_acquire) &&
        !NodeTreesWorker::IsWorkerThread() && !NodeTreesWorker::InWorkerCall())
        StopCacheValidation();
    const TDataNodeStates old = Node->States;
    Node->States = old | vsInitializing | vsInitialized;
    TDataNodeInitStates initStates = (old & vsInitialized) ? TDataNodeInitStates(ivsReInit) : TDataNodeInitStates(0);
    try {
        DoInitNode(Node->Parent == FRoot ? nullptr : Node->Parent, Node, initStates);
    } catch (...) {
        Node->States &= ~vsInitializing;
        throw;
    }
    // Most nodes come back with nothing asked for and no children to look at.
    if ((initStates & ~ivsReInit) == 0 && !(Node->States & (vsExpanded | vsHasChildren))) {
        Node->States &= ~vsInitializing;
        return;
    }
    ApplyInitStates(Node, initStates, (old & vsFiltered) != 0);
}

// What the owner asked for in OnInitNode, and the children of a node that has them.
void TBaseNodeTree::ApplyInitStates(PDataNode Node, TDataNodeInitStates InitStates, bool WasFiltered)
{
    struct Done {
        PDataNode N;
        ~Done() { N->States &= ~vsInitializing; }
    } done{Node};
    if (InitStates & ivsDisabled)
        Node->States |= vsDisabled;
    if (InitStates & ivsHasChildren)
        Node->States |= vsHasChildren;
    if (InitStates & ivsSelected) {
        FSingletonNodeArray[0] = Node;
        InternalAddToSelection(FSingletonNodeArray, 1, false);
    }
    if (InitStates & ivsMultiline)
        Node->States |= vsMultiline;
    if (InitStates & ivsFiltered) {
        Node->States |= vsFiltered;
        if (!(FOptions->FPaintOptions & toShowFilteredNodes) && !((InitStates & ivsReInit) && WasFiltered)) {
            PropagateTotalHeight(Node, -Integer(Node->NodeHeight), true);
            if (FullyVisible(Node) && FVisibleCount > 0)
                --FVisibleCount;
            if (FUpdateCount == 0)
                UpdateScrollBars(true);
        }
    }
    if (bool(Node->States & vsExpanded) != bool(InitStates & ivsExpanded)) {
        if (InitStates & ivsExpanded)
            ToggleNode(Node);
    } else if (Node->States & vsHasChildren) {
        InitChildren(Node);
    }
}

void TBaseNodeTree::InitChildren(PDataNode Node)
{
    if (Node == nullptr || Node == FRoot || !(Node->States & vsHasChildren))
        return;
    Cardinal count = Node->ChildCount;
    if (DoInitChildren(Node, count)) {
        SetChildCount(Node, count);
        if (count == 0)
            Node->States &= ~vsHasChildren;
    }
}

void TBaseNodeTree::ValidateNode(PDataNode Node, bool Recursive)
{
    if (Node == nullptr)
        Node = FRoot;
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    if (Recursive) {
        if ((Node->States & vsHasChildren) && Node->ChildCount == 0)
            InitChildren(Node);
        for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
            ValidateNode(child, true);
    }
}

void TBaseNodeTree::ValidateChildren(PDataNode Node, bool Recursive)
{
    if (Node == nullptr)
        Node = FRoot;
    if ((Node->States & vsHasChildren) && Node->ChildCount == 0)
        InitChildren(Node);
    for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
        ValidateNode(child, Recursive);
}

void TBaseNodeTree::ReinitNode(PDataNode Node, bool Recursive)
{
    if (Node && Node != FRoot) {
        Node->States &= ~(vsChecking | vsCutOrCopy | vsDeleting | vsHeightMeasured);
        if (Node->States & vsInitialized)
            InitNode(Node);
    }
    if (Recursive)
        ReinitChildren(Node, true);
}

void TBaseNodeTree::ReinitChildren(PDataNode Node, bool Recursive)
{
    if (Node == nullptr)
        Node = FRoot;
    InitChildren(Node);
    for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
        ReinitNode(child, Recursive);
}

void TBaseNodeTree::DoReset(PDataNode Node)
{
    if (OnResetNode)
        OnResetNode(this, Node);
}

void TBaseNodeTree::ResetNode(PDataNode Node)
{
    CancelEditNode();
    if (Node == nullptr || Node == FRoot) {
        Clear();
        return;
    }
    DoReset(Node);
    DeleteChildren(Node, false);
    if (Node->States & vsExpanded)
        ToggleNode(Node);
    ForgetHeldAppend();
    Node->States &= ~(vsInitialized | vsChecking | vsCutOrCopy | vsDeleting | vsExpanded | vsHasChildren | vsHeightMeasured);
    InvalidateNode(Node);
}

void TBaseNodeTree::InitRecursive(PDataNode Node, Cardinal Levels, bool VisibleOnly)
{
    if (Node == nullptr)
        Node = FRoot;
    if (Node != FRoot && !(Node->States & vsInitialized))
        InitNode(Node);
    if (Levels == 0 || (VisibleOnly && !(Node->States & vsExpanded)))
        return;
    for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
        InitRecursive(child, Levels - 1, VisibleOnly);
}

// ---------------------------------------------------------------- moving and copying

bool TBaseNodeTree::DoNodeMoving(PDataNode Node, PDataNode Target)
{
    bool allowed = true;
    if (OnNodeMoving)
        OnNodeMoving(this, Node, Target, allowed);
    return allowed;
}

void TBaseNodeTree::DoNodeMoved(PDataNode Node)
{
    if (OnNodeMoved)
        OnNodeMoved(this, Node);
}

bool TBaseNodeTree::DoNodeCopying(PDataNode Node, PDataNode Target)
{
    bool allowed = true;
    if (OnNodeCopying)
        OnNodeCopying(this, Node, Target, allowed);
    return allowed;
}

void TBaseNodeTree::DoNodeCopied(PDataNode Node)
{
    if (OnNodeCopied)
        OnNodeCopied(this, Node);
}

void TBaseNodeTree::MoveTo(PDataNode Source, TBaseNodeTree* Tree, TNtNodeAttachMode Mode, bool ChildrenOnly)
{
    if (Tree)
        MoveTo(Source, Tree->FRoot, Mode, ChildrenOnly);
}

void TBaseNodeTree::MoveTo(PDataNode Source, PDataNode Target, TNtNodeAttachMode Mode, bool ChildrenOnly)
{
    TREE_ASSERT(Source == nullptr || TreeFromNode(Source) == this, "The source tree must contain the source node.");
    if (!((Target != Source || (ChildrenOnly && (Mode == amInsertBefore || Mode == amInsertAfter))) && Mode != amNoWhere &&
          Source != nullptr && Source != FRoot && !ReadOnly()))
        return;
    TBaseNodeTree* targetTree = this;
    if (Target == nullptr) {
        Target = FRoot;
        Mode = amAddChildFirst;
    } else {
        targetTree = TreeFromNode(Target);
    }
    if (Target == targetTree->FRoot) {
        if (Mode == amInsertBefore)
            Mode = amAddChildFirst;
        else if (Mode == amInsertAfter)
            Mode = amAddChildLast;
    }
    // A move into the node's own subtree is refused with an error, below.
    const auto intoItself = [&] {
        return targetTree == this && (Target == Source || HasAsParent(Target, Source)) && !(ChildrenOnly && Target == Source);
    };
    const bool refused = intoItself();
    // Asked inside a walk of this tree, a move within it waits for the
    // step's end (one to another tree is a copy there and a deletion here,
    // which waits on its own).
    if (targetTree == this && Target != Source && !refused && MoveWaits(Source, Target, Mode, ChildrenOnly))
        return;
    if (!(Target->States & vsInitialized))
        targetTree->InitNode(Target);
    else if ((Target->States & vsHasChildren) && Target->ChildCount == 0)
        targetTree->InitChildren(Target);
    // The owner may delete the source or the target, or reload a tree, in
    // the events of the move: what is gone is not moved, nor moved to.
    const TKeptNode source(this, Source);
    const TKeptNode target(targetTree, Target == targetTree->FRoot ? nullptr : Target);
    bool allowed = DoNodeMoving(Source, Target == targetTree->FRoot ? nullptr : Target) && source && !target.Freed();
    if (allowed && refused)
        RaiseTreeError(QStringLiteral("Target node cannot be a child node of the node to be moved."), 2001);
    // A target the owner's handlers moved inside the node: not moved to,
    // as one they deleted.
    allowed = allowed && !intoItself();
    if (allowed) {
        StopCacheValidation();
        if (targetTree == this) {
            const TKeptNodes nodes(this, NodesToMove(Source, ChildrenOnly, Mode));
            for (std::size_t i = 0; i < nodes.Count() && !target.Freed(); ++i)
                if (PDataNode n = nodes[i]) {
                    InternalDisconnectNode(n, true);
                    InternalConnectNode(n, Target, this, Mode);
                    DoNodeMoved(n);
                }
        } else {
            targetTree->BeginUpdate();
            try {
                const TKeptNodes nodes(this, NodesToMove(Source, ChildrenOnly, Mode));
                for (std::size_t i = 0; i < nodes.Count() && !target.Freed(); ++i)
                    if (PDataNode n = nodes[i])
                        if (PDataNode copy = CopyNodeThroughStream(n, targetTree, Target, Mode))
                            DoNodeMoved(copy);
            } catch (...) {
                targetTree->EndUpdate();
                throw;
            }
            targetTree->EndUpdate();
            if (source) {
                BeginUpdate();
                if (ChildrenOnly)
                    DeleteChildren(Source, false);
                else
                    InternalDeleteNode(Source, true, false);
                EndUpdate();
            }
        }
    }
    InvalidatePositionCache();
    if (FUpdateCount == 0 && allowed) {
        RequestCacheValidation();
        UpdateScrollBars(true);
        Invalidate();
        if (targetTree != this)
            targetTree->Invalidate();
    }
    StructureChange(ChildrenOnly ? nullptr : PDataNode(source), crNodeMoved);
}

PDataNode TBaseNodeTree::CopyTo(PDataNode Source, TBaseNodeTree* Tree, TNtNodeAttachMode Mode, bool ChildrenOnly)
{
    return Tree ? CopyTo(Source, Tree->FRoot, Mode, ChildrenOnly) : nullptr;
}

PDataNode TBaseNodeTree::CopyTo(PDataNode Source, PDataNode Target, TNtNodeAttachMode Mode, bool ChildrenOnly)
{
    TREE_ASSERT(Source == nullptr || TreeFromNode(Source) == this, "The source tree must contain the source node.");
    if (Mode == amNoWhere || Source == nullptr || Source == FRoot)
        return nullptr;
    TBaseNodeTree* targetTree = this;
    if (Target == nullptr) {
        Target = FRoot;
        Mode = amAddChildFirst;
    } else {
        targetTree = TreeFromNode(Target);
    }
    if (targetTree->ReadOnly())
        return nullptr;
    if (Target == targetTree->FRoot) {
        if (Mode == amInsertBefore)
            Mode = amAddChildFirst;
        else if (Mode == amInsertAfter)
            Mode = amAddChildLast;
    }
    PDataNode result = nullptr;
    std::vector<PDataNode> sources;
    if (ChildrenOnly)
        for (PDataNode c = Source->FirstChild; c; c = c->NextSibling)
            sources.push_back(c);
    else
        sources.push_back(Source);
    // Copies keep the children's order, as moves do.
    if (Mode == amAddChildFirst || Mode == amInsertAfter)
        std::reverse(sources.begin(), sources.end());
    // The owner may delete a source, a copy or the target, or reload a
    // tree, in the events of the copy: what is gone is not copied, nor
    // copied to, nor handed back.
    const TKeptNode source(this, Source);
    const TKeptNode target(targetTree, Target == targetTree->FRoot ? nullptr : Target);
    const TKeptNodes sourcesKept(this, std::move(sources));
    std::optional<TKeptNode> last;
    targetTree->BeginUpdate();
    try {
        targetTree->StopCacheValidation();
        for (std::size_t i = 0; i < sourcesKept.Count() && !target.Freed(); ++i) {
            if (sourcesKept[i] == nullptr)
                continue;
            const TKeptNode copy(targetTree, CopyNodeThroughStream(sourcesKept[i], targetTree, Target, Mode));
            if (!copy) {
                result = nullptr;
                continue;
            }
            const bool allowed = targetTree->DoNodeCopying(copy, Target == targetTree->FRoot ? nullptr : Target);
            if (!copy || target.Freed()) {
                result = nullptr;
            } else if (!allowed) {
                targetTree->DeleteNode(copy);
                result = nullptr;
            } else {
                targetTree->DoNodeCopied(copy);
                result = copy;
            }
        }
        last.emplace(targetTree, result);
    } catch (...) {
        targetTree->EndUpdate();
        throw;
    }
    targetTree->EndUpdate();
    targetTree->InvalidatePositionCache();
    if (targetTree->FUpdateCount == 0) {
        targetTree->RequestCacheValidation();
        targetTree->UpdateScrollBars(true);
        targetTree->Invalidate();
    }
    // The source is named only to its own tree: another tree keeps no
    // pointer to a node it does not own.
    targetTree->StructureChange(ChildrenOnly || targetTree != this ? nullptr : PDataNode(source), crNodeCopied);
    if (ChildrenOnly)
        return target.Freed() ? nullptr : Target;
    return *last;
}
