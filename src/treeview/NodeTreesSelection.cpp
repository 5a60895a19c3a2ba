// Selection and focus: the address-sorted selection array kept in step with
// each node's vsSelected flag, single, range, whole-tree and rubber-band
// selection in batches with one change report, and the focused node.

#include <algorithm>

#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ScrollFrame.h"
#include "platform/Accessibility.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {
// Keeps the selection: FSelection holds the first FSelectionCount selected nodes sorted by
// address, each matching a node's vsSelected flag, so lookups use binary search. Nodes leaving
// during a batch have their entry marked in place by setting the address's low bit and are
// compacted later, while their OnRemoveFromSelection events are collected and reported once the
// change is over. Whole-tree, range and rubber-band selection gather the nodes to add in
// FTempNodeCache and pass them to one AddToSelection, which filters, sorts, merges and reports
// them. Focus changes go through InternalSetFocusedNode, with TKeptNode checks after every event
// that may free nodes.
constexpr std::uintptr_t Mark = 1;
// Marking adds 1 to the address, which keeps the array in address order and makes
// FindSelectionIndex stop finding the entry.
bool Marked(PDataNode p)
{
    return (reinterpret_cast<std::uintptr_t>(p) & Mark) != 0;
}
PDataNode WithMark(PDataNode p)
{
    return reinterpret_cast<PDataNode>(reinterpret_cast<std::uintptr_t>(p) | Mark);
}
// Removes marked entries in place; -1 for an empty array.
Integer CompactNodeArray(TNodeArray& Items, Integer Count)
{
    // -1 for an empty array lets callers keep their count untouched; otherwise entries keep their
    // order and the slots past the returned count are left for the caller to trim.
    if (Count == 0)
        return -1;
    Integer kept = 0;
    for (Integer i = 0; i < Count; ++i)
        if (!Marked(Items[std::size_t(i)]))
            Items[std::size_t(kept++)] = Items[std::size_t(i)];
    return kept;
}
bool AddrLess(PDataNode a, PDataNode b)
{
    // Compared as integers, since ordering unrelated pointers with < is not specified by the
    // language.
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
}
} // namespace

// The selection's steps that only this file takes.
struct TBaseNodeTree::TSelectionSteps {
    static bool FindSelectionIndex(const TBaseNodeTree& T, PDataNode P, Integer& Index, Integer LowBound = -1, Integer HighBound = -1);
    static void SelectNodeRange(TBaseNodeTree& T, PDataNode StartNode, PDataNode EndNode, bool AddOnly);
    static void UnselectNodeRange(TBaseNodeTree& T, PDataNode StartNode, PDataNode EndNode);
    static bool CollectSelectedNodesLTR(TBaseNodeTree& T, TColumnIndex MainColumn, Integer NodeLeft, Integer NodeRight, TAlignment Alignment,
                                        const TRect& OldRect, const TRect& NewRect);
    static bool CollectSelectedNodesRTL(TBaseNodeTree& T, TColumnIndex MainColumn, Integer NodeLeft, Integer NodeRight, TAlignment Alignment,
                                        const TRect& OldRect, const TRect& NewRect);
    // The width a node's check, state and normal images take before its text.
    static Integer RubberBandImagesWidth(TBaseNodeTree& T, PDataNode Node, TColumnIndex MainColumn);
    template <class THits>
    static bool CollectBandRows(TBaseNodeTree& T, const TRect& OldRect, const TRect& NewRect, THits&& Hits);
};

// ---------------------------------------------------------------- the array

bool TBaseNodeTree::TSelectionSteps::FindSelectionIndex(const TBaseNodeTree& T, PDataNode P, Integer& Index, Integer LowBound,
                                                        Integer HighBound)
{
    // A negative bound means the array's whole extent. This is a lower-bound search: on a miss
    // Index is where P would go, for [A, C, E] and D that is 2; an empty array gives 0 and false.
    Integer low = LowBound < 0 ? 0 : LowBound;
    Integer high = HighBound < 0 ? T.FSelectionCount - 1 : HighBound;
    bool found = false;
    while (low <= high) {
        const Integer mid = (low + high) / 2;
        const PDataNode e = T.FSelection[std::size_t(mid)];
        if (AddrLess(e, P))
            low = mid + 1;
        else {
            high = mid - 1;
            // Stops at the first equal entry and reports it in Index.
            if (e == P) {
                low = mid;
                found = true;
                break;
            }
        }
    }
    Index = low;
    return found;
}

void TBaseNodeTree::CompactSelection()
{
    // Marked entries are dropped and the array shortened to the kept count; an empty array is left
    // as it is.
    const Integer n = CompactNodeArray(FSelection, FSelectionCount);
    if (n >= 0) {
        FSelectionCount = n;
        FSelection.resize(std::size_t(n));
    }
}

// Whether Node stands unmarked in the selection array, whatever its flag.
bool TBaseNodeTree::SelectionHolds(PDataNode Node) const
{
    Integer index;
    // An empty array is answered without searching.
    return FSelectionCount > 0 && TSelectionSteps::FindSelectionIndex(*this, Node, index);
}

// A node about to be freed leaves the array by its address, not by its
// flag, so that no entry outlives its node: marked inside an update (the
// update's end compacts), taken out at once otherwise.
void TBaseNodeTree::ForgetSelectionEntry(PDataNode Node)
{
    Integer index;
    if (FSelectionCount <= 0 || !TSelectionSteps::FindSelectionIndex(*this, Node, index))
        return;
    // Inside an update the entry is only marked, so indexes other code holds during the update
    // keep pointing at the same entries.
    if (FUpdateCount > 0) {
        FSelection[std::size_t(index)] = WithMark(Node);
        return;
    }
    FSelection.erase(FSelection.begin() + index);
    FSelectionCount = Integer(FSelection.size());
}

bool TBaseNodeTree::InternalAddToSelection(PDataNode Node, bool ForceInsert)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil!");
    // The one-element member array is passed on and may come back marked.
    FSingletonNodeArray[0] = Node;
    return InternalAddToSelection(FSingletonNodeArray, 1, ForceInsert);
}

bool TBaseNodeTree::InternalAddToSelection(TNodeArray& NewItems, Integer NewLength, bool ForceInsert)
{
    // The count before any node is added; the merge below takes exactly that many old entries.
    const Integer lastCount = FSelectionCount;
    const TNtSelectionOptions opts = FOptions->FSelectionOptions;
    // The nodes are taken in first and reported afterwards, in the order
    // given: a handler may change the selection or the tree.
    TNodeArray added;
    // Additions are collected only when someone listens, and reported after the array is complete.
    if (OnAddToSelection)
        added.reserve(std::size_t(std::max(NewLength, 0)));
    // ForceInsert skips every check, so the nodes must not be selected yet or the array would hold
    // them twice.
    if (ForceInsert) {
        for (Integer i = 0; i < NewLength; ++i) {
            NewItems[std::size_t(i)]->States |= vsSelected;
            ++FSelectionCount;
            if (OnAddToSelection)
                added.push_back(NewItems[std::size_t(i)]);
        }
    } else {
        if (NewLength > 0) {
            // The first node added under the level constraint fixes the level -1 stood for;
            // ResetRangeAnchor sets it back to -1.
            if ((opts & toLevelSelectConstraint) && FLastSelectionLevel == -1)
                FLastSelectionLevel = Integer(GetNodeLevel(NewItems[0]));
            // Under the sibling constraint the first node added becomes the anchor whose parent
            // all later nodes must share.
            if ((opts & toSiblingSelectConstraint) && FRangeAnchor == nullptr)
                FRangeAnchor = NewItems[0];
        }
        for (Integer i = 0; i < NewLength; ++i) {
            PDataNode n = NewItems[std::size_t(i)];
            // Disabled or already selected nodes are refused, and so are nodes on another level or
            // under another parent when those constraints are on.
            const bool refused = (n->States & (vsDisabled | vsSelected)) ||
                                 ((opts & toLevelSelectConstraint) && Integer(GetNodeLevel(n)) != FLastSelectionLevel) ||
                                 ((opts & toSiblingSelectConstraint) && FRangeAnchor && n->Parent != FRangeAnchor->Parent);
            if (refused) {
                // Refused nodes are marked in the caller's own array, which is compacted in place
                // below.
                NewItems[std::size_t(i)] = WithMark(n);
                continue;
            }
            n->States |= vsSelected;
            ++FSelectionCount;
            if (OnAddToSelection)
                added.push_back(n);
        }
    }
    const Integer compacted = CompactNodeArray(NewItems, NewLength);
    if (compacted != -1)
        NewLength = compacted;
    // When every node was refused nothing changed and nothing is reported.
    if (NewLength <= 0)
        return false;
    if (NewLength > 1)
        std::sort(NewItems.begin(), NewItems.begin() + NewLength, AddrLess);
    // Merge from the end: both runs are sorted by address.
    std::vector<PDataNode> merged;
    merged.reserve(std::size_t(lastCount + NewLength));
    // Both runs are in address order, so std::merge keeps FSelection sorted without a full sort.
    std::merge(FSelection.begin(), FSelection.begin() + lastCount, NewItems.begin(), NewItems.begin() + NewLength, std::back_inserter(merged), AddrLess);
    FSelection = std::move(merged);
    // Holds because each node taken in raised FSelectionCount once and NewLength counts exactly
    // those nodes.
    TREE_ASSERT(lastCount + NewLength == FSelectionCount, "The selection count does not match the selected nodes.");
    ReportSelectionEvents(OnAddToSelection, std::move(added));
    return true;
}

void TBaseNodeTree::ReportSelectionEvents(const TNtSelectionEvent& Event, TNodeArray Nodes)
{
    if (!Event || Nodes.empty())
        return;
    // The event is copied: a handler may assign another one.
    const TNtSelectionEvent event = Event;
    // TKeptNodes returns nullptr for a node a previous handler freed, so such nodes are skipped.
    const TKeptNodes kept(this, std::move(Nodes));
    for (std::size_t i = 0; i < kept.Count(); ++i)
        if (PDataNode n = kept[i])
            event(this, n);
}

void TBaseNodeTree::ReportRemovedKeepingCache()
{
    if (FRemovedFromSelection.empty())
        return;
    // Handlers of the removal events may clear or reuse the temporary cache; it is saved first and
    // rebuilt afterwards from the nodes that still exist.
    const TKeptNodes cache(this, TNodeArray(FTempNodeCache.begin(), FTempNodeCache.begin() + FTempNodeCount));
    ReportRemovedFromSelection();
    ClearTempCache();
    for (std::size_t i = 0; i < cache.Count(); ++i)
        if (cache[i])
            InternalCacheNode(cache[i]);
}

void TBaseNodeTree::ReportRemovedFromSelection()
{
    // A handler may remove further nodes, which fills the list again; the loop reports until it
    // stays empty.
    while (!FRemovedFromSelection.empty()) {
        // Taken out before reporting, so handlers start from an empty list and the map lets them
        // queue the same node again.
        TNodeArray nodes = std::move(FRemovedFromSelection);
        FRemovedFromSelection.clear();
        FRemovedFromSelectionAt.clear();
        // Nulled entries are dropped before reporting.
        std::erase(nodes, nullptr);
        ReportSelectionEvents(OnRemoveFromSelection, std::move(nodes));
    }
}

void TBaseNodeTree::AddToSelection(PDataNode Node)
{
    if (FSelectionLocked)
        return;
    TREE_ASSERT(Node != nullptr, "Node must not be nil!");
    // The node is watched only when an add handler exists, since only that handler can free it
    // during the call.
    const TKeptNode kept(this, Node, bool(OnAddToSelection));
    FSingletonNodeArray[0] = Node;
    if (InternalAddToSelection(FSingletonNodeArray, 1, false) && kept) {
        // The first selected node becomes the focused one, set directly without focus events,
        // provided the handler left it selected.
        if (FSelectionCount == 1 && (Node->States & vsSelected))
            FFocusedNode = Node;
        InvalidateNode(Node);
        Change(Node);
    }
}

void TBaseNodeTree::AddToSelection(TNodeArray& NewItems, Integer NewLength, bool ForceInsert)
{
    // The first node is watched before the call, because the call may mark or compact the array.
    const TKeptNode first(this, NewLength > 0 ? NewItems[0] : nullptr, bool(OnAddToSelection));
    const bool one = NewLength == 1;
    if (InternalAddToSelection(NewItems, NewLength, ForceInsert)) {
        // One node repaints its row; several repaint the whole client and report Change with no
        // node.
        if (one) {
            if (first) {
                InvalidateNode(first);
                Change(first);
            }
        } else {
            Invalidate();
            Change(nullptr);
        }
    }
}

void TBaseNodeTree::RemoveFromSelection(PDataNode Node)
{
    if (FSelectionLocked)
        return;
    TREE_ASSERT(Node != nullptr, "Node must not be nil!");
    // Called from another thread it throws instead of returning.
    if (!IsMainThread())
        throw EAssertionFailed(ClassName() + QStringLiteral(".RemoveFromSelection() must only be called from UI thread."), "NodeTrees", __LINE__);
    // Unselected nodes need no work and raise no event.
    if (!(Node->States & vsSelected))
        return;
    Node->States &= ~vsSelected;
    // Only the node's own entry goes: a flag without an entry takes no other
    // node's entry with it.
    Integer index;
    // Only a real entry below the count is erased; a set flag without an entry changes nothing in
    // the array.
    if (TSelectionSteps::FindSelectionIndex(*this, Node, index) && index < FSelectionCount) {
        FSelection.erase(FSelection.begin() + index);
        FSelectionCount = std::max(FSelectionCount - 1, 0);
        FSelection.resize(std::size_t(FSelectionCount));
    }
    // An empty selection falls back to the focused node as its anchor.
    if (FSelectionCount == 0)
        ResetRangeAnchor();
    // With toAlwaysSelectNode the node next to this one is noted as the one to select if the
    // selection becomes empty.
    if (FSelectionCount <= 1)
        UpdateNextNodeToSelect(Node);
    const TKeptNode kept(this, Node, bool(OnRemoveFromSelection));
    // Unlike InternalRemoveFromSelection this reports at once, then Change gets the node or
    // nullptr if the handler freed it.
    if (OnRemoveFromSelection)
        OnRemoveFromSelection(this, Node);
    Change(kept);
}

// The node leaves the selection now; its event waits until the change that
// takes it out is over (ReportRemovedFromSelection): nodes are walked or
// freed meanwhile.
void TBaseNodeTree::InternalRemoveFromSelection(PDataNode Node)
{
    Integer index;
    // A node without an entry keeps its flag untouched.
    if (!TSelectionSteps::FindSelectionIndex(*this, Node, index))
        return;
    Node->States &= ~vsSelected;
    FSelection[std::size_t(index)] = WithMark(Node);
    // The map keeps each node once in the waiting list, however often it is removed before the
    // report.
    if (OnRemoveFromSelection && FRemovedFromSelectionAt.emplace(Node, FRemovedFromSelection.size()).second)
        FRemovedFromSelection.push_back(Node);
    AdviseChangeEvent(false, Node, crIgnore);
}

void TBaseNodeTree::InternalClearSelection()
{
    // Inside an update marked entries are compacted away first, so the loop below sees only live
    // entries.
    if (FUpdateCount > 0)
        CompactSelection();
    for (Integer i = FSelectionCount - 1; i >= 0; --i) {
        --FSelectionCount;
        PDataNode n = FSelection[std::size_t(i)];
        // A marked entry belongs to a node already taken out, whose flag was cleared then.
        if (Marked(n))
            continue;
        n->States &= ~vsSelected;
        if (OnRemoveFromSelection && FRemovedFromSelectionAt.emplace(n, FRemovedFromSelection.size()).second)
            FRemovedFromSelection.push_back(n);
    }
    FSelectionCount = 0;
    ResetRangeAnchor();
    FSelection.clear();
    DoStateChange(0, tsClearPending);
}

void TBaseNodeTree::ClearSelection(bool ReportChange)
{
    if (FSelectionLocked || FSelectionCount <= 0 || FDestroying)
        return;
    // Only rows in view are repainted, from the top of the client down, stopping after the
    // client's height or once as many selected rows as there are entries were met.
    if (FUpdateCount == 0 && HandleAllocated() && FVisibleCount > 0) {
        Integer top = 0;
        PDataNode node = GetNodeAt(0, 0, true, top);
        Integer met = 0;
        while (node && top < ClientHeight() && met < FSelectionCount) {
            const Integer h = Integer(GetNodeHeight(node));
            if (node->States & vsSelected) {
                InvalidateRectangle(TRect(0, top, ClientWidth(), top + h));
                ++met;
            }
            top += h;
            node = GetNextVisibleNoInit(node, true);
        }
    }
    InternalClearSelection();
    // The events go out after the array is empty, so handlers see the cleared selection.
    ReportRemovedFromSelection();
    if (ReportChange)
        Change(nullptr);
}

void TBaseNodeTree::InternalCacheNode(PDataNode Node)
{
    if (FTempNodeCache.size() == FTempNodeCount)
        FTempNodeCache.resize(FTempNodeCache.size() < 100 ? 100 : FTempNodeCache.size() + FTempNodeCache.size() / 10);
    FTempNodeCache[FTempNodeCount++] = Node;
}

void TBaseNodeTree::ClearTempCache()
{
    FTempNodeCache.clear();
    FTempNodeCount = 0;
}

void TBaseNodeTree::ResetRangeAnchor()
{
    // The focused node, which may be nullptr, becomes the new anchor; -1 means no level is fixed
    // yet.
    FRangeAnchor = FFocusedNode;
    FLastSelectionLevel = -1;
}

void TBaseNodeTree::UpdateNextNodeToSelect(PDataNode Node)
{
    // Only needed when the tree must always keep a node selected.
    if (!(FOptions->FSelectionOptions & toAlwaysSelectNode))
        return;
    // Prefers the next sibling, then the previous one, then the parent unless it is the root, and
    // lastly the node's first child.
    if (Node->NextSibling)
        FNextNodeToSelect = Node->NextSibling;
    else if (Node->PrevSibling)
        FNextNodeToSelect = Node->PrevSibling;
    else if (Node->Parent != FRoot)
        FNextNodeToSelect = Node->Parent;
    else
        FNextNodeToSelect = Node->FirstChild;
}

// ---------------------------------------------------------------- whole-tree operations

void TBaseNodeTree::SelectAll(bool VisibleOnly)
{
    if (FSelectionLocked || !(FOptions->FSelectionOptions & toMultiSelect))
        return;
    ClearTempCache();
    PDataNode run = VisibleOnly ? GetFirstVisible(nullptr, true, false) : GetFirst();
    while (run) {
        // Only unselected nodes are cached, so the one AddToSelection call adds them all and
        // reports a single change.
        if (!(run->States & vsSelected))
            InternalCacheNode(run);
        run = VisibleOnly ? GetNextVisible(run, true) : GetNext(run);
    }
    AddToSelection(FTempNodeCache, Integer(FTempNodeCount), false);
    ClearTempCache();
    Invalidate();
}

void TBaseNodeTree::InvertSelection(bool VisibleOnly)
{
    if (FSelectionLocked || !(FOptions->FSelectionOptions & toMultiSelect))
        return;
    ClearTempCache();
    // Every node is visited, in tree order; with VisibleOnly only visible ones, and none is
    // initialised on the way.
    PDataNode run = FRoot->FirstChild;
    while (run) {
        if (run->States & vsSelected)
            InternalRemoveFromSelection(run);
        else
            InternalCacheNode(run);
        run = VisibleOnly ? GetNextVisibleNoInit(run, false) : GetNextNoInit(run, false);
    }
    // InternalRemoveFromSelection only marks entries, so this is true whenever there was anything
    // selected before the walk.
    bool changed = FSelectionCount > 0;
    CompactSelection();
    ReportRemovedKeepingCache();
    if (FTempNodeCount > 0) {
        AddToSelection(FTempNodeCache, Integer(FTempNodeCount), false);
        ClearTempCache();
        // AddToSelection already reported Change, so no second report is made.
        changed = false;
    }
    Invalidate();
    if (changed)
        Change(nullptr);
    if (FSelectionCount == 0)
        FNextNodeToSelect = nullptr;
}

void TBaseNodeTree::SetSelected(PDataNode Node, bool Value)
{
    // The root, nullptr, a locked selection or an unchanged state are left alone.
    if (FSelectionLocked || Node == nullptr || Node == FRoot || bool(Node->States & vsSelected) == Value)
        return;
    const bool multi = (FOptions->FSelectionOptions & toMultiSelect) != 0;
    // The owner may delete the node, or reload the tree, in the selection's
    // events: the step ends there.
    const TKeptNode kept(this, Node);
    if (Value) {
        // The first selected node becomes the range anchor; in single-selection mode the old
        // selection is cleared first.
        if (FSelectionCount == 0)
            FRangeAnchor = Node;
        else if (!multi)
            ClearSelection();
        // Each call below may run owner handlers that free the node, so it is checked after each
        // of them.
        if (kept.Freed())
            return;
        AddToSelection(Node);
        if (kept.Freed())
            return;
        // In single-selection mode the selected node also takes the focus.
        if (!multi)
            SetFocusedNode(Node);
        if (kept.Freed())
            return;
        if (FRangeAnchor == nullptr)
            FRangeAnchor = Node;
    } else {
        RemoveFromSelection(Node);
        if (kept.Freed())
            return;
        if (FSelectionCount == 0)
            ResetRangeAnchor();
    }
    // Only a row fully visible and not filtered is repainted.
    if (FullyVisible(Node) && !IsEffectivelyFiltered(Node))
        InvalidateNode(Node);
}

void TBaseNodeTree::SetDisabled(PDataNode Node, bool Value)
{
    if (Node == nullptr || bool(Node->States & vsDisabled) == Value)
        return;
    if (Value)
        Node->States |= vsDisabled;
    else
        Node->States &= ~vsDisabled;
    // Disabling stops new additions of the node; its current selection stays. Inside an update the
    // repaint is left to the update's end.
    if (FUpdateCount == 0)
        InvalidateNode(Node);
}

PDataNode TBaseNodeTree::GetFirstSelected(bool ConsiderChildrenAbove)
{
    return GetNextSelected(nullptr, ConsiderChildrenAbove);
}

PDataNode TBaseNodeTree::GetNextSelected(PDataNode Node, bool ConsiderChildrenAbove)
{
    // An empty selection ends at once without walking the tree.
    if (FSelectionCount <= 0)
        return nullptr;
    PDataNode run = (Node == nullptr || Node == FRoot) ? GetFirstNoInit(ConsiderChildrenAbove) : GetNextNoInit(Node, ConsiderChildrenAbove);
    // The walk follows tree order, not the address-ordered array; only the node returned is
    // initialised.
    while (run && !(run->States & vsSelected))
        run = GetNextNoInit(run, ConsiderChildrenAbove);
    if (run && !(run->States & vsInitialized))
        InitNode(run);
    return run;
}

PDataNode TBaseNodeTree::GetPreviousSelected(PDataNode Node, bool ConsiderChildrenAbove)
{
    if (FSelectionCount <= 0)
        return nullptr;
    // The backward walk starts at the root's last child.
    PDataNode run = (Node == nullptr || Node == FRoot) ? FRoot->LastChild : GetPreviousNoInit(Node, ConsiderChildrenAbove);
    while (run && !(run->States & vsSelected))
        run = GetPreviousNoInit(run, ConsiderChildrenAbove);
    if (run && !(run->States & vsInitialized))
        InitNode(run);
    return run;
}

TNodeArray TBaseNodeTree::GetSortedSelection(bool Resolve)
{
    TNodeArray result;
    result.reserve(std::size_t(std::max(FSelectionCount, 0)));
    PDataNode run = FRoot->FirstChild;
    while (run) {
        if (run->States & vsSelected) {
            result.push_back(run);
            // With Resolve, descendants of a selected node are skipped: the walk jumps to the next
            // sibling of the nearest node on the way up that has one.
            if (Resolve) {
                PDataNode next = nullptr;
                for (PDataNode up = run; up != FRoot; up = up->Parent)
                    if (up->NextSibling) {
                        next = up->NextSibling;
                        break;
                    }
                run = next;
                continue;
            }
        }
        run = GetNextNoInit(run, false);
    }
    return result;
}

void TBaseNodeTree::DeleteSelectedNodes()
{
    // Nothing to delete, or the tree is read-only.
    if (FSelectionCount <= 0 || ReadOnly())
        return;
    BeginUpdate();
    // EndUpdate runs from the destructor, so the update ends even when a deletion throws.
    struct End {
        TBaseNodeTree* T;
        ~End() { T->EndUpdate(); }
    } end{this};
    // A handler may free nodes of the list on the way: they leave gaps.
    const TKeptNodes nodes(this, GetSortedSelection(true));
    // Walked from the last node in tree order to the first.
    for (std::size_t i = nodes.Count(); i-- > 0;) {
        PDataNode node = nodes[i];
        if (node == nullptr)
            continue;
        // Siblings are reindexed once, with the first of them.
        const bool reindex = i == 0 || nodes[i - 1] == nullptr || node->Parent != nodes[i - 1]->Parent;
        InternalDeleteNode(node, reindex, false);
    }
}

void TBaseNodeTree::EnsureNodeFocused()
{
    if (FFocusedNode == nullptr) {
        PDataNode n = GetFirstSelected();
        // Falls back to the first visible node when nothing is selected.
        if (n == nullptr)
            n = GetFirstVisible(nullptr, true, false);
        if (n)
            SetFocusedNode(n);
    }
}

void TBaseNodeTree::EnsureNodeSelected()
{
    if (!(FOptions->FSelectionOptions & toAlwaysSelectNode) || IsEmpty() || FDestroying)
        return;
    // A remembered neighbour is selected first; otherwise the first visible node, but only when
    // the tree has the input focus.
    if (FSelectionCount == 0 && !FSelectionLocked) {
        if (FNextNodeToSelect)
            SetSelected(FNextNodeToSelect, true);
        else if (HandleAllocated() && Focused())
            SetSelected(GetFirstVisible(nullptr, true, false), true);
    }
    EnsureNodeFocused();
    ScrollIntoView(GetFirstSelected(false), false, false);
}

// ---------------------------------------------------------------- ranges

void TBaseNodeTree::TSelectionSteps::SelectNodeRange(TBaseNodeTree& T, PDataNode StartNode, PDataNode EndNode, bool AddOnly)
{
    T.Assert(EndNode != nullptr, "EndNode must not be nil!", __LINE__);
    if (T.FSelectionLocked)
        return;
    T.ClearTempCache();
    // A missing or hidden start is replaced by the visible node before it, or the first visible
    // node.
    if (StartNode == nullptr || !T.FullyVisible(StartNode)) {
        PDataNode prev = StartNode ? T.GetPreviousVisible(StartNode, true) : nullptr;
        StartNode = prev ? prev : T.GetFirstVisibleNoInit(nullptr, true, false);
    }
    if (StartNode == nullptr)
        return;
    PDataNode first = StartNode, last = EndNode;
    // The ends are put in tree order, so the walk below always runs forward.
    if (T.CompareNodeOrder(StartNode, EndNode, true) > 0)
        std::swap(first, last);
    // The owner may change the tree when it hears of the nodes that left.
    const TKeptNodes ends(&T, {first, last, T.FRangeAnchor});
    if (!AddOnly) {
        T.InternalClearSelection();
        T.ReportRemovedFromSelection();
        // An end freed by a handler leaves no range to select.
        if (ends[0] == nullptr || ends[1] == nullptr)
            return;
    }
    // Every visible node from first to last, both included, is cached; InternalAddToSelection
    // refuses the ones already selected.
    for (PDataNode run = ends[0]; run; run = T.GetNextVisible(run, true)) {
        T.InternalCacheNode(run);
        if (run == ends[1])
            break;
    }
    T.AddToSelection(T.FTempNodeCache, Integer(T.FTempNodeCount), false);
    T.ClearTempCache();
    Integer index;
    // Clearing reset the anchor to the focused node; the old anchor comes back when it is still in
    // the selection.
    if (ends[2] && FindSelectionIndex(T, ends[2], index))
        T.FRangeAnchor = ends[2];
}

void TBaseNodeTree::ToggleRangeSelection(PDataNode StartNode, PDataNode EndNode)
{
    if (FSelectionLocked)
        return;
    TREE_ASSERT(EndNode != nullptr, "EndNode must not be nil!");
    if (StartNode == nullptr)
        StartNode = FRoot->FirstChild;
    else if (!FullyVisible(StartNode))
        StartNode = GetPreviousVisible(StartNode, true);
    if (StartNode == nullptr)
        return;
    const Integer order = CompareNodeOrder(StartNode, EndNode, false);
    // Start and end are the same node: nothing is toggled.
    if (order == 0)
        return;
    ClearTempCache();
    PDataNode first = order < 0 ? StartNode : EndNode;
    PDataNode last = order < 0 ? EndNode : StartNode;
    auto toggle = [this](PDataNode n) {
        if (n->States & vsSelected)
            InternalRemoveFromSelection(n);
        else
            InternalCacheNode(n);
    };
    // An end is toggled only when it lies past the anchor: with the anchor at row 5 and the range
    // 5 to 9, row 5 stays and rows 6 to 9 flip.
    if (FRangeAnchor == nullptr || CompareNodeOrder(first, FRangeAnchor, false) < 0)
        toggle(first);
    // Every visible node strictly between the ends is flipped.
    for (PDataNode run = GetNextVisible(first, true); run && run != last; run = GetNextVisible(run, true))
        toggle(run);
    if (FRangeAnchor == nullptr || CompareNodeOrder(last, FRangeAnchor, false) > 0)
        toggle(last);
    CompactSelection();
    ReportRemovedKeepingCache();
    // The anchor always ends selected.
    if (FRangeAnchor && !(FRangeAnchor->States & vsSelected))
        InternalCacheNode(FRangeAnchor);
    AddToSelection(FTempNodeCache, Integer(FTempNodeCount), false);
    ClearTempCache();
}

void TBaseNodeTree::TSelectionSteps::UnselectNodeRange(TBaseNodeTree& T, PDataNode StartNode, PDataNode EndNode)
{
    if (T.FSelectionLocked)
        return;
    T.Assert(EndNode != nullptr, "EndNode must not be nil!", __LINE__);
    if (StartNode == nullptr || !T.FullyVisible(StartNode)) {
        PDataNode prev = StartNode ? T.GetPreviousVisible(StartNode, true) : nullptr;
        StartNode = prev ? prev : T.FRoot->FirstChild;
    }
    PDataNode first = StartNode, last = EndNode;
    if (T.CompareNodeOrder(StartNode, EndNode, true) > 0)
        std::swap(first, last);
    // Unselected nodes in the range are skipped by InternalRemoveFromSelection, so only selected
    // ones are marked and reported.
    for (PDataNode run = first; run; run = T.GetNextVisible(run, true)) {
        T.InternalRemoveFromSelection(run);
        if (run == last)
            break;
    }
    T.CompactSelection();
    T.ReportRemovedFromSelection();
}

void TBaseNodeTree::HandleClickSelection(PDataNode LastFocused, PDataNode NewNode, TShiftState Shift, bool DragPending)
{
    if (Shift.Contains(ssCtrl)) {
        if (Shift.Contains(ssShift)) {
            // Ctrl+Shift adds the range from the anchor to the clicked node and keeps the rest.
            TSelectionSteps::SelectNodeRange(*this, FRangeAnchor, NewNode, true);
        } else {
            // Under the sibling constraint the anchor stays, so later additions keep to its
            // parent.
            if (!(FOptions->FSelectionOptions & toSiblingSelectConstraint))
                FRangeAnchor = NewNode;
            // When a drag may follow the toggle waits, held in tsToggleFocusedSelection.
            if (DragPending)
                DoStateChange(tsToggleFocusedSelection);
            else if (NewNode->States & vsSelected)
                RemoveFromSelection(NewNode);
            else
                AddToSelection(NewNode);
        }
        Invalidate();
    } else if (Shift.Contains(ssShift)) {
        // Shift without an anchor only sets the anchor to the first top-level node; nothing is
        // selected.
        if (FRangeAnchor == nullptr)
            FRangeAnchor = FRoot->FirstChild;
        else {
            // Shift alone replaces the selection with the range from the anchor.
            TSelectionSteps::SelectNodeRange(*this, FRangeAnchor, NewNode, false);
            Invalidate();
        }
    } else {
        // The owner may delete the node, or reload the tree, as it is selected.
        const TKeptNode node(this, NewNode);
        // A plain click adds the node here; the anchor moves to it if it still exists.
        if (!(NewNode->States & vsSelected)) {
            AddToSelection(NewNode);
            if (node)
                InvalidateNode(node);
        }
        if (node)
            FRangeAnchor = node;
    }
}

// ---------------------------------------------------------------- rubber band

bool TBaseNodeTree::CalculateSelectionRect(Integer X, Integer Y)
{
    // The new rectangle becomes the last one only while a rubber band is drawn, so the first call
    // leaves the start as it is.
    if (HasTreeState(tsDrawSelecting))
        FLastSelRect = FNewSelRect;
    const Integer maxX = std::max<Integer>(ClientWidth(), Integer(FRangeX));
    const Integer maxY = std::max<Integer>(ClientHeight(), Integer(FRangeY));
    // The corner is kept in content coordinates, clamped to the larger of client and range: Y 50
    // with FOffsetY -200 gives 250.
    FNewSelRect.Right = std::clamp<Integer>(X + FEffectiveOffsetX, 0, maxX);
    FNewSelRect.Bottom = std::clamp<Integer>(Y - FOffsetY, 0, maxY);
    // True when the corner moved, which is when the selection needs recomputing.
    return !(FNewSelRect == FLastSelRect);
}

bool TBaseNodeTree::HandleDrawSelection()
{
    CatchUpCounts();
    // Counts are caught up first; a TotalCount of 1 or less has no node besides the root.
    if (FRoot->TotalCount <= 1 || !HasTreeState(tsDrawSelecting))
        return false;
    // Dragging up or left gives a rectangle with its corners swapped; both are put in order for
    // the hit tests.
    auto ordered = [](TRect r) {
        return TRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom));
    };
    const TRect oldRect = ordered(FLastSelRect);
    const TRect newRect = ordered(FNewSelRect);
    ClearTempCache();
    // The main column gives the text's alignment and reading order, and
    // with columns the strip the rows are hit in (absolute, as the rectangles).
    TNodeTreeColumns* columns = FHeader->Columns();
    const TColumnIndex mainColumn = FHeader->MainColumn();
    TAlignment alignment = FAlignment;
    TBiDiMode bidi = FBiDiMode;
    Integer nodeLeft = 0, nodeRight = ClientWidth();
    if (mainColumn >= 0 && columns->IsValidColumn(mainColumn)) {
        alignment = columns->Items(mainColumn)->Alignment();
        bidi = columns->Items(mainColumn)->BiDiMode();
    }
    if (FHeader->UseColumns() && columns->IsValidColumn(mainColumn))
        columns->Items(mainColumn)->GetColumnSpan(nodeLeft, nodeRight);
    // The reading order of the main column chooses the side the indentation and images are
    // measured from.
    const bool changed = bidi != bdLeftToRight
                             ? TSelectionSteps::CollectSelectedNodesRTL(*this, mainColumn, nodeLeft, nodeRight, alignment, oldRect, newRect)
                             : TSelectionSteps::CollectSelectedNodesLTR(*this, mainColumn, nodeLeft, nodeRight, alignment, oldRect, newRect);
    if (changed) {
        CompactSelection();
        // Removals are reported first while the cached additions are kept, then the additions go
        // in one batch and one Change.
        ReportRemovedKeepingCache();
        if (FTempNodeCount > 0)
            AddToSelection(FTempNodeCache, Integer(FTempNodeCount), false);
        ClearTempCache();
        Change(nullptr);
    }
    return changed;
}

Integer TBaseNodeTree::TSelectionSteps::RubberBandImagesWidth(TBaseNodeTree& T, PDataNode Node, TColumnIndex MainColumn)
{
    Integer width = 0;
    // Each image present adds its width and a 2-pixel gap: a 16-pixel check and a 16-pixel normal
    // image give 36.
    if (T.ShowCheckImages() && Node->CheckType != ctNone)
        width += T.CheckImageWidth() + 2;
    if (T.FImages && T.HasImage(Node, ikNormal, MainColumn))
        width += T.FImages->Width() + 2;
    if (T.FStateImages && T.HasImage(Node, ikState, MainColumn))
        width += T.FStateImages->Width() + 2;
    return width;
}

// The rows between the top of the two rectangles and the lower of their
// bottoms: Hits (node, indentation, row top, next row's top) tells whether
// the old and the new rectangle hit the node; one hit by one of them only
// is toggled with Ctrl, else taken in or out by the new one.
template <class THits>
bool TBaseNodeTree::TSelectionSteps::CollectBandRows(TBaseNodeTree& T, const TRect& OldRect, const TRect& NewRect, THits&& Hits)
{
    bool result = false;
    const Integer maxBottom = std::max(OldRect.Bottom, NewRect.Bottom);
    const bool toggle = T.FDrawSelShiftState.Contains(ssCtrl);
    Integer nodeTop = 0;
    // The walk starts at the row under the higher of the two tops.
    PDataNode node = T.GetNodeAt(0, std::min(OldRect.Top, NewRect.Top), false, nodeTop);
    if (node == nullptr)
        return false;
    // Margin plus one indent per level, one more when root lines show: margin 4, level 2, shown
    // root, indent 18 give 58.
    Integer indent = T.FMargin + Integer(T.GetNodeLevel(node) + ((T.FOptions->FPaintOptions & toShowRoot) ? 1 : 0)) * Integer(T.FIndent);
    while (node) {
        const Integer nextTop = nodeTop + Integer(T.GetNodeHeight(node));
        const auto [inOld, inNew] = Hits(node, indent, nodeTop, nextTop);
        // A row hit by both rectangles or by neither keeps its state; only rows the band entered
        // or left are touched.
        if (inOld != inNew) {
            result = true;
            if (toggle) {
                if (node->States & vsSelected)
                    T.InternalRemoveFromSelection(node);
                else
                    T.InternalCacheNode(node);
            } else if (inNew) {
                T.InternalCacheNode(node);
            } else {
                T.InternalRemoveFromSelection(node);
            }
        }
        nodeTop = nextTop;
        PDataNode next = T.GetNextVisibleNoInit(node, true);
        if (next == nullptr)
            break;
        // The indent is moved by the level difference to the next row instead of being computed
        // again.
        indent += T.CountLevelDifference(node, next) * Integer(T.FIndent);
        node = next;
        // The walk ends with the row that passes the lower bottom.
        if (nodeTop > maxBottom)
            break;
    }
    return result;
}

bool TBaseNodeTree::TSelectionSteps::CollectSelectedNodesLTR(TBaseNodeTree& T, TColumnIndex MainColumn, Integer NodeLeft, Integer NodeRight,
                                                             TAlignment Alignment, const TRect& OldRect, const TRect& NewRect)
{
    const bool useColumns = T.FHeader->UseColumns();
    TNodeTreeColumns* columns = T.FHeader->Columns();
    const bool autoSpan = useColumns && (T.FOptions->FAutoOptions & toAutoSpanColumns);
    // Simple or full-row band selection hits a row anywhere right of its indent; with columns the
    // rectangle must also start within the columns' total width.
    const bool simple = (T.FOptions->FSelectionOptions & (toSimpleDrawSelection | toFullRowSelect)) != 0;
    const Integer columnsWidth = useColumns ? columns->TotalWidth() : 0;
    return CollectBandRows(T, OldRect, NewRect, [&](PDataNode node, Integer indent, Integer nodeTop, Integer nextTop) {
        const Integer nodeLeft = NodeLeft + indent;
        if (simple) {
            auto hit = [&](const TRect& r) {
                return r.Top < nextTop && nodeTop < r.Bottom && nodeLeft < r.Right && (!useColumns || r.Left < columnsWidth);
            };
            return std::pair(hit(OldRect), hit(NewRect));
        }
        Integer textLeft = nodeLeft + RubberBandImagesWidth(T, node, MainColumn);
        Integer currentRight = NodeRight;
        // Empty left-to-right cells right of the main column widen the text's span.
        if (autoSpan) {
            // Empty cells after the main column belong to its text.
            for (TColumnIndex next = columns->GetNextVisibleColumn(MainColumn);
                 next >= 0 && T.DoGetCellIsEmpty(node, next) && columns->Items(next)->BiDiMode() == bdLeftToRight;
                 next = columns->GetNextVisibleColumn(next)) {
                Integer left = 0;
                columns->Items(next)->GetColumnSpan(left, currentRight);
            }
        }
        // When the text already starts right of both rectangles' left edges and is left-justified,
        // the span is used as it is; otherwise it is fitted to the node's text width.
        if (!(textLeft >= OldRect.Left && textLeft >= NewRect.Left && Alignment == taLeftJustify)) {
            FitTextSpan(Alignment, T.GetNodeWidth(node, MainColumn, nullptr), textLeft, currentRight);
        }
        // Edges count as hits: a rectangle that just touches the text span selects the node.
        auto hit = [&](const TRect& r) { return currentRight >= r.Left && textLeft <= r.Right && nextTop > r.Top && nodeTop < r.Bottom; };
        return std::pair(hit(OldRect), hit(NewRect));
    });
}

// The same from the right edge: the indentation, check and images stand at
// the right, the text left of them.
bool TBaseNodeTree::TSelectionSteps::CollectSelectedNodesRTL(TBaseNodeTree& T, TColumnIndex MainColumn, Integer NodeLeft, Integer NodeRight,
                                                             TAlignment Alignment, const TRect& OldRect, const TRect& NewRect)
{
    // Seen from the right edge, left and right alignment swap.
    if (Alignment == taLeftJustify)
        Alignment = taRightJustify;
    else if (Alignment == taRightJustify)
        Alignment = taLeftJustify;
    TNodeTreeColumns* columns = T.FHeader->Columns();
    const bool autoSpan = T.FHeader->UseColumns() && (T.FOptions->FAutoOptions & toAutoSpanColumns);
    // Right to left only toSimpleDrawSelection makes the test purely vertical.
    const bool simple = (T.FOptions->FSelectionOptions & toSimpleDrawSelection) != 0;
    return CollectBandRows(T, OldRect, NewRect, [&](PDataNode node, Integer indent, Integer nodeTop, Integer nextTop) {
        if (simple) {
            auto hit = [&](const TRect& r) { return r.Top < nextTop && nodeTop < r.Bottom; };
            return std::pair(hit(OldRect), hit(NewRect));
        }
        // The text ends left of the indentation and images, both measured from the right edge.
        Integer textRight = NodeRight - indent - RubberBandImagesWidth(T, node, MainColumn);
        Integer textLeft = NodeLeft;
        if (autoSpan) {
            // Empty cells before the main column (to its left) belong to its text.
            for (TColumnIndex previous = columns->GetPreviousVisibleColumn(MainColumn);
                 previous >= 0 && T.DoGetCellIsEmpty(node, previous) && columns->Items(previous)->BiDiMode() != bdLeftToRight;
                 previous = columns->GetPreviousVisibleColumn(previous)) {
                Integer right = 0;
                columns->Items(previous)->GetColumnSpan(textLeft, right);
            }
        }
        // A right-justified text whose right edge lies inside both rectangles keeps its span;
        // otherwise it is fitted to the node's width.
        if (!(OldRect.Right >= textRight && NewRect.Right >= textRight && Alignment == taRightJustify)) {
            FitTextSpan(Alignment, T.GetNodeWidth(node, MainColumn, nullptr), textLeft, textRight);
        }
        auto hit = [&](const TRect& r) { return r.Right >= textLeft && textRight >= r.Left && nextTop > r.Top && nodeTop < r.Bottom; };
        return std::pair(hit(OldRect), hit(NewRect));
    });
}

// ---------------------------------------------------------------- focus

bool TBaseNodeTree::DoFocusChanging(PDataNode OldNode, PDataNode NewNode, TColumnIndex OldColumn, TColumnIndex NewColumn)
{
    // A column change also needs the header's consent; the owner's handler can still refuse either
    // change.
    bool allowed = NewColumn == OldColumn || FHeader->AllowFocus(NewColumn);
    if (OnFocusChanging)
        OnFocusChanging(this, OldNode, NewNode, OldColumn, NewColumn, allowed);
    return allowed;
}

void TBaseNodeTree::DoFocusChange(PDataNode Node, TColumnIndex Column)
{
    if (OnFocusChanged)
        OnFocusChanged(this, Node, Column);
    // Assistive technology is told of every kind of change a focus move can bring.
    NotifyAccessible({EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_STATECHANGE,
                      EVENT_OBJECT_SELECTION, EVENT_OBJECT_FOCUS});
}

void TBaseNodeTree::ReportFocusLost()
{
    // Deferred while an update runs, and reported only when no node got the focus in the meantime.
    if (!FFocusLostPending || FUpdateCount > 0)
        return;
    FFocusLostPending = false;
    if (FFocusedNode == nullptr && !FDestroying)
        DoFocusChange(nullptr, FFocusedColumn);
}

void TBaseNodeTree::InternalSetFocusedNode(PDataNode Node, bool Ask)
{
    if (Node == FRoot)
        Node = nullptr;
    // The owner may delete the node, or reload the tree, in the events of
    // the edit's end, the focus and expanding: the focus goes only to a
    // node that still exists.
    const TKeptNode node(this, Node);
    // An edit that refuses to end keeps the focus where it is.
    if (HasTreeState(tsEditing) && !EndEditNode())
        return;
    if (node.Freed())
        return;
    bool changing = Node != FFocusedNode;
    if (changing && Ask)
        changing = DoFocusChanging(FFocusedNode, Node, FFocusedColumn, FFocusedColumn);
    if (node.Freed())
        return;
    const TNtAutoOptions autoOpts = FOptions->FAutoOptions;
    if (changing) {
        PDataNode old = FFocusedNode;
        // With toAutoExpand an expanded sibling losing the focus is collapsed; otherwise only its
        // row is repainted.
        if (old && (autoOpts & toAutoExpand) && Node && Node->Parent == old->Parent && (old->States & vsExpanded))
            ToggleNode(old);
        else if (old)
            InvalidateNode(old);
        if (node.Freed())
            return;
        FFocusedNode = node;
    }
    if (FFocusedNode) {
        // The newly focused node is expanded; a handler may clear the focus meanwhile, which the
        // next check catches.
        if ((autoOpts & toAutoExpand) && !(FFocusedNode->States & vsExpanded))
            ToggleNode(FFocusedNode);
        if (FFocusedNode == nullptr)
            return;
        InvalidateNode(FFocusedNode);
        // Centring is skipped while a mouse button is down, so a clicked row does not jump;
        // horizontal scrolling is skipped with full-row selection.
        if (FUpdateCount == 0 && !(autoOpts & toDisableAutoscrollOnFocus))
            ScrollIntoView(FFocusedNode,
                           (FOptions->FSelectionOptions & toCenterScrollIntoView) && !HasTreeState(tsLeftButtonDown | tsMiddleButtonDown | tsRightButtonDown),
                           !(FOptions->FSelectionOptions & toFullRowSelect));
    }
    if (FSelectionCount == 0)
        ResetRangeAnchor();
}

void TBaseNodeTree::SetFocusedNode(PDataNode Value)
{
    PDataNode old = FFocusedNode;
    InternalSetFocusedNode(Value, true);
    // The event goes out only when the focus really moved to the asked node and no handler refused
    // or redirected it.
    if (Value != old && FFocusedNode == Value)
        DoFocusChange(FFocusedNode, FFocusedColumn);
}

void TBaseNodeTree::SetFocusedColumn(TColumnIndex Value)
{
    if (Value == FFocusedColumn || !DoFocusChanging(FFocusedNode, FFocusedNode, FFocusedColumn, Value))
        return;
    // A running edit is cancelled, not ended, before the column changes.
    CancelEditNode();
    FFocusedColumn = Value;
    if (FFocusedNode && !(FOptions->FAutoOptions & toDisableAutoscrollOnFocus) &&
        ScrollIntoView(FFocusedNode, (FOptions->FSelectionOptions & toCenterScrollIntoView) != 0, true))
        InvalidateNode(FFocusedNode);
    DoFocusChange(FFocusedNode, FFocusedColumn);
}

bool TBaseNodeTree::CanFocus() const
{
    if (!TCustomControl::CanFocus())
        return false;
    // At design time the form's state does not matter.
    if (HasState(csDesigning))
        return true;
    // Within a form the tree can take the focus only when that form is enabled and visible.
    if (TCustomForm* form = GetParentForm())
        return form->Enabled() && form->Visible();
    return true;
}
