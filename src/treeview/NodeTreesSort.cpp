// Sorting: a stable merge sort of a node's children by the owner's
// comparison (OnCompareNodes), for one child list or for the whole tree.
// Only the sibling links and indexes change; nodes keep their data, their
// selection and their parent.

#include <algorithm>
#include <functional>

#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {
// Sorts the Count nodes from At (stably, by a merge of the first Count div 2
// and the other (Count + 1) div 2, each sorted the same way) into the order
// TakeSecond gives: of the heads of two sorted runs the second's is taken
// only when TakeSecond(first's, second's). Buffer holds Count nodes. Runs
// that already stand in order (the second's head not before the first's
// last) are left as the merge would leave them, so that a list sorted again
// costs a comparison a node.
template <class Less>
void MergeSortNodes(PDataNode* At, std::size_t Count, PDataNode* Buffer, const Less& TakeSecond)
{
    if (Count <= 1)
        return;
    const std::size_t half = Count / 2;
    MergeSortNodes(At, half, Buffer, TakeSecond);
    MergeSortNodes(At + half, Count - half, Buffer, TakeSecond);
    if (!TakeSecond(At[half - 1], At[half]))
        return;
    std::copy(At, At + Count, Buffer);
    PDataNode *a = Buffer, *aEnd = Buffer + half, *b = aEnd, *bEnd = Buffer + Count;
    PDataNode* out = At;
    while (a != aEnd && b != bEnd)
        *out++ = TakeSecond(*a, *b) ? *b++ : *a++;
    out = std::copy(a, aEnd, out);
    std::copy(b, bEnd, out);
}
} // namespace

// Whether B, standing after A in the chain, goes before it (a stable sort
// takes the later one first only when it compares strictly before). Once
// the tree changed under the sort (a handler of the comparison, or of a
// node's initialisation, changed it) or the operation is cancelled, every
// answer is no, and Changed tells the sort.
struct TBaseNodeTree::TSortCompare {
    TBaseNodeTree& T;
    TColumnIndex Column;
    bool Ascending;
    // Nodes not initialised are initialised before they are compared.
    bool InitNodes;
    Cardinal Generation;
    std::size_t Freed;
    bool Changed = false;

    TSortCompare(TBaseNodeTree& Tree, TColumnIndex AColumn, TSortDirection Direction, bool Init)
        : T(Tree), Column(AColumn), Ascending(Direction == sdAscending), InitNodes(Init), Generation(Tree.FCacheGeneration),
          Freed(Tree.FNodesFreed)
    {
    }
    bool Standing() const { return T.FCacheGeneration == Generation && T.FNodesFreed == Freed; }
    bool operator()(PDataNode A, PDataNode B)
    {
        if (Changed || T.OperationCanceled())
            return false;
        if (InitNodes)
            for (PDataNode n : {A, B})
                if (!(n->States & vsInitialized) && Standing())
                    T.InitNode(n);
        const Integer comp = Standing() ? T.DoCompare(A, B, Column) : 0;
        if (!Standing()) {
            Changed = true;
            return false;
        }
        return Ascending ? comp > 0 : comp < 0;
    }
};

bool TBaseNodeTree::AppendSortHolds(PDataNode Node, TColumnIndex Column, TSortDirection Direction) const
{
    const TAppendSort* a = FAppendSort.get();
    return a != nullptr && a->Parent == Node && a->Column == Column && a->Direction == Direction && a->Stamp == FOrderStamp &&
           a->Freed == FNodesFreed && a->Count() > 0 && Node->ChildCount == a->Count() + 1 && Node->LastChild->PrevSibling == a->At(a->Count() - 1);
}

// The children of Node stood in the order kept, and one node was appended
// since: the node the last sort placed is placed again (its owner may have
// filled its data since), then the new one, each by bisection, where the
// stable sort of all of them would put it. What the comparisons see change
// in the tree leaves the chain as it is and drops the kept order.
bool TBaseNodeTree::SortInAppended(PDataNode Node, TColumnIndex Column, TSortDirection Direction)
{
    TAppendSort& kept = *FAppendSort;
    const std::size_t freed = FNodesFreed;
    auto intact = [this, freed] { return FNodesFreed == freed; };
    PDataNode added = Node->LastChild;
    BeginOperation(okSortNode);
    struct End {
        TBaseNodeTree* T;
        ~End() { T->EndOperation(okSortNode); }
    } end{this};
    if (!intact() || FOrderStamp != kept.Stamp) {
        FAppendSort.reset();
        return intact();
    }
    // OnCompareNodes sees initialised nodes (the kept ones were, unless
    // reset since).
    if (!(added->States & vsInitialized)) {
        InitNode(added);
        if (!intact() || FOrderStamp != kept.Stamp) {
            FAppendSort.reset();
            return intact();
        }
    }
    TSortCompare takeSecond(*this, Column, Direction, true);
    // Where Node, standing at Place in the chain (kept without it), goes:
    // before the first it would be taken before.
    auto placeFor = [&](PDataNode X, std::size_t Place) {
        std::size_t low = 0, high = kept.Count();
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            const PDataNode other = kept.At(mid);
            const bool before = mid < Place ? takeSecond(other, X) : !takeSecond(X, other);
            if (before)
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };
    bool moved = false;
    // Moves X in the chain between the kept neighbours of Place; past the
    // kept ones it goes before Tail (the appended node, while that stands
    // at the end of the chain outside the kept order).
    auto relink = [&](PDataNode X, std::size_t Place, PDataNode Tail) {
        if (X->PrevSibling)
            X->PrevSibling->NextSibling = X->NextSibling;
        else
            Node->FirstChild = X->NextSibling;
        if (X->NextSibling)
            X->NextSibling->PrevSibling = X->PrevSibling;
        else
            Node->LastChild = X->PrevSibling;
        PDataNode before = Place > 0 ? kept.At(Place - 1) : nullptr;
        PDataNode after = Place < kept.Count() ? kept.At(Place) : Tail;
        X->PrevSibling = before;
        X->NextSibling = after;
        if (before)
            before->NextSibling = X;
        else
            Node->FirstChild = X;
        if (after)
            after->PrevSibling = X;
        else
            Node->LastChild = X;
        moved = true;
    };
    PDataNode last = kept.Last;
    const std::size_t lastPlace = last ? kept.LastPlace : kept.Count();
    std::size_t lastTo = lastPlace;
    if (last && lastPlace < kept.Count()) {
        kept.Erase(lastPlace);
        lastTo = placeFor(last, lastPlace);
        kept.Insert(lastPlace, last);
    }
    std::size_t addedTo = 0;
    if (!takeSecond.Changed) {
        if (last && lastTo != lastPlace) {
            kept.Erase(lastPlace);
            relink(last, lastTo, added);
            kept.Insert(lastTo, last);
        }
        addedTo = placeFor(added, kept.Count());
    }
    // The children after a moved one are numbered again when read.
    auto settle = [&] {
        if (!moved)
            return;
        MarkIndexesStale(Node);
        ++FOrderStamp;
        InvalidatePositionCache();
        ++FSortOwnChanges;
    };
    if (takeSecond.Changed || !intact()) {
        // Sorted whole where the tree is still there (the comparisons'
        // handlers, or a node's initialisation, changed it).
        FAppendSort.reset();
        if (!intact())
            return false;
        settle();
        return SortChildren(Node, Column, Direction, true);
    }
    if (addedTo < kept.Count())
        relink(added, addedTo, nullptr);
    settle();
    kept.Insert(addedTo, added);
    kept.Last = added;
    kept.LastPlace = addedTo;
    kept.Stamp = FOrderStamp;
    return true;
}

bool TBaseNodeTree::SortsByComparing() const
{
    // Without a comparison a sort keeps every order; sorting anyway would
    // only initialise each new node before its owner filled it in.
    return FHeader->SortColumn() > InvalidColumn && OnCompareNodes;
}

Integer TBaseNodeTree::DoCompare(PDataNode Node1, PDataNode Node2, TColumnIndex Column)
{
    Integer result = 0;
    if (OnCompareNodes)
        OnCompareNodes(this, Node1, Node2, Column, result);
    return result;
}

// What a sort does first: the worker lets go, a pending edit is dropped and
// a running one ended. False when the edit cannot end, or when ending it
// (the owner hears the new text) freed Node.
bool TBaseNodeTree::PrepareSort(PDataNode Node)
{
    StopCacheValidation();
    if (HasTreeState(tsEditPending)) {
        KillTreeTimer(EditTimer);
        DoStateChange(0, tsEditPending);
    }
    if (!HasTreeState(tsEditing))
        return true;
    const TKeptNode kept(this, Node);
    return DoEndEdit() && !kept.Freed();
}

void TBaseNodeTree::Sort(PDataNode Node, TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
    if (SortWaits(Node, false, Column, Direction, DoInit))
        return;
    if (!PrepareSort(Node))
        return;
    if (Node == nullptr)
        Node = FRoot;
    if (!(Node->States & vsHasChildren))
        return;
    // What the owner's handlers change while the children are sorted waits,
    // as in an update, and is settled once the sort is over.
    const TSortWatch watch = WatchSort();
    ++FUpdateCount;
    try {
        SortChildren(Node, Column, Direction, DoInit);
    } catch (...) {
        EndSortUpdate(watch);
        throw;
    }
    EndSortUpdate(watch);
}

TBaseNodeTree::TSortWatch TBaseNodeTree::WatchSort()
{
    const TSortWatch watch{FCacheGeneration, FSortOwnChanges, FNodesFreed, TreeStates()};
    return watch;
}

// The count a sort raised goes down. Back at 0, where the owner's handlers
// changed the tree in the sort (more than its own relinking outdated the
// position cache, nodes were freed, a change or an update is pending) it is
// settled as the end of an update settles it; else the rows repaint.
void TBaseNodeTree::EndSortUpdate(const TSortWatch& Watch)
{
    if (FUpdateCount > 0)
        LowerUpdateCount(1, false);
    if (FUpdateCount != 0 || FDestroying)
        return;
    CatchUpCounts();
    constexpr TNodeTreeStates held = tsStructureChangePending | tsChangePending | tsUpdating | tsUpdateHiddenChildrenNeeded;
    const bool ownerChanged = FCacheGeneration - Watch.Generation != FSortOwnChanges - Watch.OwnChanges || FNodesFreed != Watch.Freed ||
                              (TreeStates() & held & ~Watch.States) != 0;
    if (ownerChanged) {
        SettleHeldUpdates(true);
        EnsureNodeSelected();
        return;
    }
    RequestCacheValidation();
    if (HandleAllocated())
        Invalidate();
}

// Sorts the children of Node (which has vsHasChildren) inside the count the
// caller raised. False when the owner's handlers (the children's
// initialisation, the operation's start, the comparisons) freed nodes of
// the tree meanwhile: a walk over the tree stops there (and checks for
// itself after the operation's end, raised as this returns). Children whose
// comparisons saw the tree change keep their order: the sort works on a
// list of them and relinks the chain only when the tree stood still.
bool TBaseNodeTree::SortChildren(PDataNode Node, TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
    if (FSortingAppend && AppendSortHolds(Node, Column, Direction))
        return SortInAppended(Node, Column, Direction);
    const std::size_t freed = FNodesFreed;
    auto intact = [this, freed] { return FNodesFreed == freed; };
    PDataNode appended = FSortingAppend ? PDataNode(Node->LastChild) : nullptr;
    if (DoInit) {
        if (Node->ChildCount == 0)
            InitChildren(Node);
        if (!intact())
            return false;
        // OnCompareNodes sees initialised nodes.
        for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
            if (!(child->States & vsInitialized)) {
                InitNode(child);
                if (!intact())
                    return false;
            }
    }
    if (Node->ChildCount <= 1)
        return true;
    BeginOperation(okSortNode);
    struct End {
        TBaseNodeTree* T;
        ~End() { T->EndOperation(okSortNode); }
    } end{this};
    if (!intact())
        return false;
    std::vector<PDataNode> nodes;
    nodes.reserve(Node->ChildCount);
    for (PDataNode run = Node->FirstChild; run; run = run->NextSibling)
        nodes.push_back(run);
    std::vector<PDataNode> buffer(nodes.size());
    TSortCompare takeSecond(*this, Column, Direction, false);
    MergeSortNodes(nodes.data(), nodes.size(), buffer.data(), std::ref(takeSecond));
    if (takeSecond.Changed)
        return intact();
    Node->FirstChild = nodes.front();
    PDataNode previous = nullptr;
    Cardinal index = 0;
    for (PDataNode run : nodes) {
        run->PrevSibling = previous;
        if (previous)
            previous->NextSibling = run;
        run->Index = index++;
        previous = run;
    }
    previous->NextSibling = nullptr;
    Node->LastChild = previous;
    ForgetIndexRepair(Node);
    ++FOrderStamp;
    InvalidatePositionCache();
    ++FSortOwnChanges;
    if (appended != nullptr && Node->LastChild != nullptr) {
        // The order kept for the appends to Node that follow.
        if (!FAppendSort)
            FAppendSort = std::make_unique<TAppendSort>();
        TAppendSort& kept = *FAppendSort;
        kept.Assign(nodes);
        kept.Parent = Node;
        kept.Column = Column;
        kept.Direction = Direction;
        kept.Stamp = FOrderStamp;
        kept.Freed = FNodesFreed;
        kept.Last = appended;
        kept.LastPlace = std::size_t(std::find(nodes.begin(), nodes.end(), appended) - nodes.begin());
    }
    return true;
}

void TBaseNodeTree::SortTree(TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
    if (SortWaits(nullptr, true, Column, Direction, DoInit))
        return;
    CatchUpCounts();
    if (FRoot->TotalCount <= 2 || !PrepareSort(nullptr))
        return;
    const TSortWatch watch = WatchSort();
    ++FUpdateCount;
    auto finish = [this, &watch] {
        InvalidatePositionCache();
        ++FSortOwnChanges;
        EndSortUpdate(watch);
    };
    try {
        if (Column >= NoColumn) {
            const std::size_t freed = FNodesFreed;
            BeginOperation(okSortTree);
            struct End {
                TBaseNodeTree* T;
                ~End() { T->EndOperation(okSortTree); }
            } end{this};
            const bool autoSort = (FOptions->FAutoOptions & toAutoSort) != 0;
            // Depth first; the walk ends where the owner's handlers freed
            // nodes of the tree (the one it walks is gone or changed).
            std::function<bool(PDataNode)> sortNode = [&](PDataNode Node) {
                // The sort's end is raised after its result was made: a
                // handler there may have freed nodes too.
                if ((Node->States & vsHasChildren) && (!SortChildren(Node, Column, Direction, DoInit) || FNodesFreed != freed))
                    return false;
                for (PDataNode child = Node->FirstChild; child && !FOperationCanceled; child = child->NextSibling) {
                    if (DoInit && !(child->States & vsInitialized)) {
                        InitNode(child);
                        if (FNodesFreed != freed)
                            return false;
                    }
                    if ((child->States & vsInitialized) && !(autoSort && !(child->States & vsExpanded)) && !sortNode(child))
                        return false;
                }
                return true;
            };
            if (FNodesFreed == freed)
                sortNode(FRoot);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
