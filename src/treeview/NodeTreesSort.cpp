// Sorting: a stable merge sort of a node's children by the owner's
// comparison (OnCompareNodes), for one child list or for the whole tree.
// Only the sibling links and indexes change; nodes keep their data, their
// selection and their parent.

#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {
// Sorts the Count nodes from At (stably, by a merge of the first Count div 2
// and the other (Count + 1) div 2, each sorted the same way) into the order
// TakeSecond gives: of the heads of two sorted runs the second's is taken
// only when TakeSecond(first's, second's). Buffer holds Count nodes.
template <class Less>
void MergeSortNodes(PDataNode* At, std::size_t Count, PDataNode* Buffer, const Less& TakeSecond)
{
    if (Count <= 1)
        return;
    const std::size_t half = Count / 2;
    MergeSortNodes(At, half, Buffer, TakeSecond);
    MergeSortNodes(At + half, Count - half, Buffer, TakeSecond);
    std::copy(At, At + Count, Buffer);
    PDataNode *a = Buffer, *aEnd = Buffer + half, *b = aEnd, *bEnd = Buffer + Count;
    PDataNode* out = At;
    while (a != aEnd && b != bEnd)
        *out++ = TakeSecond(*a, *b) ? *b++ : *a++;
    out = std::copy(a, aEnd, out);
    std::copy(b, bEnd, out);
}
} // namespace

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
    if (!PrepareSort(Node))
        return;
    if (Node == nullptr)
        Node = FRoot;
    if (!(Node->States & vsHasChildren))
        return;
    // What the owner's handlers change while the children are sorted waits,
    // as in an update, and is settled once the sort is over.
    ++FUpdateCount;
    try {
        SortChildren(Node, Column, Direction, DoInit);
    } catch (...) {
        EndSortUpdate();
        throw;
    }
    EndSortUpdate();
}

void TBaseNodeTree::EndSortUpdate()
{
    if (FUpdateCount > 0)
        LowerUpdateCount();
    if (FUpdateCount == 0 && !FDestroying) {
        CatchUpCounts();
        SettleHeldUpdates(true);
        EnsureNodeSelected();
    }
}

// Sorts the children of Node (which has vsHasChildren) inside the count the
// caller raised. False when the owner's handlers (the children's
// initialisation, the operation's events, the comparisons) freed nodes of
// the tree meanwhile: a walk over the tree stops there. Children whose
// comparisons saw the tree change keep their order: the sort works on a
// list of them and relinks the chain only when the tree stood still.
bool TBaseNodeTree::SortChildren(PDataNode Node, TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
    const std::size_t freed = FNodesFreed;
    auto intact = [this, freed] { return FNodesFreed == freed; };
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
    const bool ascending = Direction == sdAscending;
    const Cardinal generation = FCacheGeneration;
    bool changed = false;
    auto takeSecond = [&](PDataNode A, PDataNode B) {
        if (changed || OperationCanceled())
            return false;
        const Integer comp = DoCompare(A, B, Column);
        if (FCacheGeneration != generation || !intact()) {
            changed = true;
            return false;
        }
        return ascending ? comp > 0 : comp < 0;
    };
    MergeSortNodes(nodes.data(), nodes.size(), buffer.data(), takeSecond);
    if (changed)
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
    Node->States &= ~vsIndexStale;
    InvalidatePositionCache();
    return true;
}

void TBaseNodeTree::SortTree(TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
    CatchUpCounts();
    if (FRoot->TotalCount <= 2 || !PrepareSort(nullptr))
        return;
    ++FUpdateCount;
    auto finish = [this] {
        InvalidatePositionCache();
        EndSortUpdate();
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
                if ((Node->States & vsHasChildren) && !SortChildren(Node, Column, Direction, DoInit))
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
