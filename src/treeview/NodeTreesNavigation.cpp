// Walks over the nodes in document order, among siblings and children, by
// level, by check state and by initialisation, each in an initialising and
// a NoInit form; the enumerations over them, IterateSubtree and the
// position queries.

#include "treeview/NodeTreesPrivate.h"

namespace {
// True only when the caller asks for it and the toChildrenAbove paint option is set. In that mode
// the walks below visit a node's children before the node itself, so a parent comes after its
// whole subtree.
bool ChildrenAbove(const TCustomNodeTreeOptions* o, bool consider)
{
    return consider && (o->PaintOptions() & toChildrenAbove);
}
} // namespace

// ---------------------------------------------------------------- first and last

PDataNode TBaseNodeTree::GetFirst(bool ConsiderChildrenAbove)
{
    // With children above, the first node is the deepest first descendant. Each level is
    // initialised, and its children are created if it is flagged but has none yet, before the walk
    // descends, because FirstChild is only filled in after InitChildren.
    if (ChildrenAbove(FOptions.get(), ConsiderChildrenAbove)) {
        PDataNode run = FRoot->FirstChild;
        if (run == nullptr)
            return nullptr;
        for (;;) {
            if (!(run->States & vsInitialized))
                InitNode(run);
            if ((run->States & vsHasChildren) && run->ChildCount == 0)
                InitChildren(run);
            if (run->FirstChild == nullptr)
                return run;
            run = run->FirstChild;
        }
    }
    // In normal order the first node is simply the first top-level child, initialised before it is
    // returned.
    PDataNode result = FRoot->FirstChild;
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetFirstNoInit(bool ConsiderChildrenAbove) const
{
    // Follows only links that already exist, so children that have not been created are never
    // reached and nothing is initialised.
    PDataNode result = FRoot->FirstChild;
    if (result && ChildrenAbove(FOptions.get(), ConsiderChildrenAbove))
        while (result->FirstChild)
            result = result->FirstChild;
    return result;
}

PDataNode TBaseNodeTree::GetLast(PDataNode Node, bool ConsiderChildrenAbove)
{
    // GetLastChild maps a nullptr Node to the hidden root and initialises on the way. In normal
    // order the loop descends to the deepest last descendant. With children above, Node's last
    // child is already last, because parents follow their children. Example: root holds A(A1,A2)
    // and B(B1); normal order gives B1, children-above order gives B.
    PDataNode result = GetLastChild(Node);
    if (!ChildrenAbove(FOptions.get(), ConsiderChildrenAbove))
        while (result) {
            PDataNode next = GetLastChild(result);
            if (next == nullptr)
                break;
            result = next;
        }
    return result;
}

PDataNode TBaseNodeTree::GetLastNoInit(PDataNode Node, bool ConsiderChildrenAbove) const
{
    // Descends only while vsHasChildren is set and a last child already exists, so an uncreated
    // subtree stops the descent at its parent.
    PDataNode result = GetLastChildNoInit(Node);
    if (!ChildrenAbove(FOptions.get(), ConsiderChildrenAbove))
        while (result && (result->States & vsHasChildren) && result->LastChild)
            result = result->LastChild;
    return result;
}

// ---------------------------------------------------------------- next and previous

PDataNode TBaseNodeTree::GetNext(PDataNode Node, bool ConsiderChildrenAbove)
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    PDataNode result = nullptr;
    // With children above, a node is followed by the deepest first descendant of its next sibling.
    // If it has no next sibling, its parent comes next; a top-level node yields nullptr, because
    // the hidden root is never returned.
    if (ChildrenAbove(FOptions.get(), ConsiderChildrenAbove)) {
        if (Node->NextSibling) {
            result = Node->NextSibling;
            for (;;) {
                if (!(result->States & vsInitialized))
                    InitNode(result);
                if ((result->States & vsHasChildren) && result->ChildCount == 0)
                    InitChildren(result);
                if (result->FirstChild == nullptr)
                    break;
                result = result->FirstChild;
            }
        } else {
            result = Node->Parent == FRoot ? nullptr : Node->Parent;
        }
    } else {
        // Normal order is pre-order: children first, created here if the node is flagged but
        // empty. Otherwise the walk climbs to the nearest ancestor-or-self with a next sibling.
        // Example: A2, the last child of A, is followed by B.
        if ((Node->States & vsHasChildren) && Node->ChildCount == 0)
            InitChildren(Node);
        if (Node->FirstChild) {
            result = Node->FirstChild;
        } else {
            for (PDataNode run = Node; run != FRoot; run = run->Parent)
                if (run->NextSibling) {
                    result = run->NextSibling;
                    break;
                }
        }
    }
    // Every result is initialised before it is returned, so callers can read its data straight
    // away.
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetNextNoInit(PDataNode Node, bool ConsiderChildrenAbove) const
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    if (ChildrenAbove(FOptions.get(), ConsiderChildrenAbove)) {
        if (Node->NextSibling) {
            PDataNode result = Node->NextSibling;
            while (result->FirstChild)
                result = result->FirstChild;
            return result;
        }
        return Node->Parent == FRoot ? nullptr : Node->Parent;
    }
    if (Node->FirstChild)
        return Node->FirstChild;
    for (PDataNode run = Node; run != FRoot; run = run->Parent)
        if (run->NextSibling)
            return run->NextSibling;
    return nullptr;
}

PDataNode TBaseNodeTree::GetPrevious(PDataNode Node, bool ConsiderChildrenAbove)
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    PDataNode result = nullptr;
    if (ChildrenAbove(FOptions.get(), ConsiderChildrenAbove)) {
        // Mirrors GetNext for children-above order. A node is preceded by its last child, created
        // on demand, or else by the previous sibling of its nearest ancestor-or-self.
        if ((Node->States & vsHasChildren) && Node->ChildCount == 0)
            InitChildren(Node);
        if (Node->LastChild)
            result = Node->LastChild;
        else
            for (PDataNode run = Node; run != FRoot; run = run->Parent)
                if (run->PrevSibling) {
                    result = run->PrevSibling;
                    break;
                }
    } else if (Node->PrevSibling) {
        // In normal order the node before is the previous sibling's deepest last descendant.
        // GetLast returns nullptr when that sibling has no children, and then the sibling itself
        // is the answer.
        result = GetLast(Node->PrevSibling);
        if (result == nullptr)
            result = Node->PrevSibling;
    } else if (Node->Parent != FRoot) {
        result = Node->Parent;
    }
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetPreviousNoInit(PDataNode Node, bool ConsiderChildrenAbove) const
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    if (ChildrenAbove(FOptions.get(), ConsiderChildrenAbove)) {
        if (Node->LastChild)
            return Node->LastChild;
        for (PDataNode run = Node; run != FRoot; run = run->Parent)
            if (run->PrevSibling)
                return run->PrevSibling;
        return nullptr;
    }
    if (Node->PrevSibling) {
        // Same fallback as GetPrevious: a childless previous sibling gives nullptr from
        // GetLastNoInit, so the sibling itself is used.
        PDataNode result = GetLastNoInit(Node->PrevSibling);
        return result ? result : Node->PrevSibling;
    }
    return Node->Parent == FRoot ? nullptr : Node->Parent;
}

// ---------------------------------------------------------------- children and siblings

PDataNode TBaseNodeTree::GetFirstChild(PDataNode Node)
{
    PDataNode result = nullptr;
    // nullptr and the hidden root both mean the top level; the root itself is never initialised.
    if (Node == nullptr || Node == FRoot) {
        result = FRoot->FirstChild;
    } else {
        // Node is initialised first because InitNode decides whether vsHasChildren is set, and
        // that flag gates child creation below.
        if (!(Node->States & vsInitialized))
            InitNode(Node);
        if (Node->States & vsHasChildren) {
            if (Node->ChildCount == 0)
                InitChildren(Node);
            result = Node->FirstChild;
        }
    }
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetFirstChildNoInit(PDataNode Node) const
{
    if (Node == nullptr || Node == FRoot)
        return FRoot->FirstChild;
    // A node without vsHasChildren reports no child even if a FirstChild link exists.
    return (Node->States & vsHasChildren) ? Node->FirstChild : nullptr;
}

PDataNode TBaseNodeTree::GetLastChild(PDataNode Node)
{
    PDataNode result = nullptr;
    if (Node == nullptr || Node == FRoot) {
        result = FRoot->LastChild;
    } else {
        if (!(Node->States & vsInitialized))
            InitNode(Node);
        if (Node->States & vsHasChildren) {
            if (Node->ChildCount == 0)
                InitChildren(Node);
            result = Node->LastChild;
        }
    }
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetLastChildNoInit(PDataNode Node) const
{
    if (Node == nullptr || Node == FRoot)
        return FRoot->LastChild;
    return (Node->States & vsHasChildren) ? Node->LastChild : nullptr;
}

PDataNode TBaseNodeTree::GetNextSibling(PDataNode Node)
{
    // Sibling links need no initialisation of Node, only of the node returned.
    PDataNode result = Node ? Node->NextSibling : nullptr;
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetPreviousSibling(PDataNode Node)
{
    PDataNode result = Node ? Node->PrevSibling : nullptr;
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

// ---------------------------------------------------------------- filtered walks

PDataNode TBaseNodeTree::GetFirstInitialized(bool ConsiderChildrenAbove) const
{
    // Never initialises anything. It walks existing links and skips uninitialised nodes, and nodes
    // whose children were never created are not descended into.
    PDataNode result = GetFirstNoInit(ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        result = GetNextInitialized(result, ConsiderChildrenAbove);
    return result;
}

PDataNode TBaseNodeTree::GetNextInitialized(PDataNode Node, bool ConsiderChildrenAbove) const
{
    // The do-while step means Node itself is never returned, even when it is initialised.
    do
        Node = GetNextNoInit(Node, ConsiderChildrenAbove);
    while (Node && !(Node->States & vsInitialized));
    return Node;
}

PDataNode TBaseNodeTree::GetPreviousInitialized(PDataNode Node, bool ConsiderChildrenAbove) const
{
    do
        Node = GetPreviousNoInit(Node, ConsiderChildrenAbove);
    while (Node && !(Node->States & vsInitialized));
    return Node;
}

PDataNode TBaseNodeTree::GetLastInitialized(PDataNode Node, bool ConsiderChildrenAbove) const
{
    PDataNode result = GetLastNoInit(Node, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        result = GetPreviousInitialized(result, ConsiderChildrenAbove);
    return result;
}

PDataNode TBaseNodeTree::GetFirstLeaf()
{
    // Passing nullptr makes GetNextLeaf start from the top level.
    return GetNextLeaf(nullptr);
}

PDataNode TBaseNodeTree::GetNextLeaf(PDataNode Node)
{
    // A leaf here is a node without vsHasChildren. Each GetNext call creates children of flagged
    // nodes it passes, so this search can build large parts of the tree.
    PDataNode result = (Node == nullptr || Node == FRoot) ? GetFirstChild(FRoot) : GetNext(Node);
    while (result && (result->States & vsHasChildren))
        result = GetNext(result);
    return result;
}

PDataNode TBaseNodeTree::GetPreviousLeaf(PDataNode Node)
{
    // Starts from the last node when no Node is given, then walks back over flagged nodes with
    // GetPrevious.
    PDataNode result = (Node == nullptr || Node == FRoot) ? GetLast() : GetPrevious(Node);
    while (result && (result->States & vsHasChildren))
        result = GetPrevious(result);
    return result;
}

PDataNode TBaseNodeTree::GetFirstLevel(Cardinal NodeLevel)
{
    // Scans only existing nodes without initialising them and initialises just the match; the true
    // argument only matters when the toChildrenAbove option is set.
    PDataNode result = GetFirstNoInit(true);
    while (result && GetNodeLevel(result) != NodeLevel)
        result = GetNextNoInit(result, true);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetNextLevel(PDataNode Node, Cardinal NodeLevel)
{
    // Returns the first node after n's subtree in pre-order, or nullptr at the end of the tree.
    auto nextSiblingUp = [&](PDataNode n) -> PDataNode {
        for (PDataNode run = n; run != FRoot; run = run->Parent)
            if (run->NextSibling)
                return run->NextSibling;
        return nullptr;
    };
    PDataNode run = Node;
    while (run) {
        PDataNode next;
        // Above the target level the walk steps with GetNext, which can create children so that
        // deeper levels become reachable.
        if (GetNodeLevel(run) < NodeLevel) {
            next = GetNext(run);
        } else {
            // At or below the level: the rest of this subtree holds no other node of it.
            while (GetNodeLevel(run) > NodeLevel)
                run = run->Parent;
            // Climbing to the ancestor at the target level lets the jump skip the whole subtree.
            // Example: for target level 1 and run at level 3, two parent steps are taken, then the
            // walk moves to the next sibling of that level-1 node or of one of its ancestors.
            next = nextSiblingUp(run);
        }
        // A node reached by the jump can be above the target level; the loop then resumes from it.
        if (next && GetNodeLevel(next) == NodeLevel) {
            if (!(next->States & vsInitialized))
                InitNode(next);
            return next;
        }
        run = next;
    }
    return nullptr;
}

PDataNode TBaseNodeTree::GetPreviousLevel(PDataNode Node, Cardinal NodeLevel)
{
    PDataNode run = Node;
    // Steps back with GetPrevious, which initialises each node it visits. Node itself is skipped,
    // and a nullptr result means no earlier node has that level.
    do
        run = GetPrevious(run);
    while (run && GetNodeLevel(run) != NodeLevel);
    return run;
}

PDataNode TBaseNodeTree::GetFirstChecked(TCheckState State, bool ConsiderChildrenAbove)
{
    return GetNextChecked(nullptr, State, ConsiderChildrenAbove);
}

PDataNode TBaseNodeTree::GetNextChecked(PDataNode Node, TCheckState State, bool ConsiderChildrenAbove)
{
    // Compares CheckState on uninitialised nodes as well and initialises only the match; subtrees
    // not yet created are not searched.
    PDataNode result = (Node == nullptr || Node == FRoot) ? GetFirstNoInit(ConsiderChildrenAbove) : GetNextNoInit(Node, ConsiderChildrenAbove);
    while (result && result->CheckState != State)
        result = GetNextNoInit(result, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetPreviousChecked(PDataNode Node, TCheckState State, bool ConsiderChildrenAbove)
{
    // A nullptr Node starts from the last node of the whole tree, because GetLastChildNoInit maps
    // nullptr to the hidden root.
    PDataNode result = (Node == nullptr || Node == FRoot) ? GetLastNoInit(nullptr, ConsiderChildrenAbove) : GetPreviousNoInit(Node, ConsiderChildrenAbove);
    while (result && result->CheckState != State)
        result = GetPreviousNoInit(result, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetFirstCutCopy(bool ConsiderChildrenAbove)
{
    return GetNextCutCopy(nullptr, ConsiderChildrenAbove);
}

PDataNode TBaseNodeTree::GetNextCutCopy(PDataNode Node, bool ConsiderChildrenAbove)
{
    // Without a pending cut or copy no node is looked for, so the scan is skipped.
    if (!HasTreeState(tsCutPending | tsCopyPending))
        return nullptr;
    PDataNode result = (Node == nullptr || Node == FRoot) ? GetFirstNoInit(ConsiderChildrenAbove) : GetNextNoInit(Node, ConsiderChildrenAbove);
    while (result && !(result->States & vsCutOrCopy))
        result = GetNextNoInit(result, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetPreviousCutCopy(PDataNode Node, bool ConsiderChildrenAbove)
{
    if (!HasTreeState(tsCutPending | tsCopyPending))
        return nullptr;
    PDataNode result = (Node == nullptr || Node == FRoot) ? GetLastNoInit(nullptr, ConsiderChildrenAbove) : GetPreviousNoInit(Node, ConsiderChildrenAbove);
    while (result && !(result->States & vsCutOrCopy))
        result = GetPreviousNoInit(result, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

// ---------------------------------------------------------------- positions

Cardinal TBaseNodeTree::AbsoluteIndex(PDataNode Node)
{
    // Counts are caught up first, because the loop sums TotalCount values.
    CatchUpCounts();
    Cardinal result = 0;
    // Walks backwards. Each previous sibling adds its whole TotalCount, and each step up to a
    // parent other than the root adds one for that parent. Example: for A2 under A, with a leaf A1
    // whose TotalCount is 1, the walk adds 1 for A1 and 1 for A, giving 2.
    while (Node && Node != FRoot) {
        if (!(Node->States & vsInitialized))
            InitNode(Node);
        if (Node->PrevSibling) {
            Node = Node->PrevSibling;
            result += Node->TotalCount;
        } else {
            Node = Node->Parent;
            if (Node != FRoot)
                ++result;
        }
    }
    return result;
}

Integer TBaseNodeTree::CountLevelDifference(PDataNode Node1, PDataNode Node2) const
{
    TREE_ASSERT(Node1 && Node2, "Both nodes must be Assigned.");
    // Positive when Node2 lies deeper than Node1, negative when it lies higher.
    return Integer(GetNodeLevel(Node2)) - Integer(GetNodeLevel(Node1));
}

PDataNode TBaseNodeTree::IterateSubtree(PDataNode Node, const TNtIterateCallback& Callback, void* Data, TDataNodeStates Filter,
                                        bool DoInit, bool ChildNodesOnly)
{
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    // The previous flag is remembered so that only the outermost call clears tsIterating. Leave
    // does this in its destructor on every return path.
    const bool wasIterating = HasTreeState(tsIterating);
    DoStateChange(tsIterating);
    struct Leave {
        TBaseNodeTree* T;
        bool Was;
        ~Leave()
        {
            if (!Was)
                T->DoStateChange(0, tsIterating);
        }
    } leave{this, wasIterating};
    // DoInit chooses between the initialising and the NoInit walk; both use the default ordering
    // argument.
    auto step = [&](PDataNode n) { return DoInit ? GetNext(n) : GetNextNoInit(n); };
    bool abort = false;
    PDataNode stop = nullptr;
    if (Node) {
        if (DoInit && !(Node->States & vsInitialized))
            InitNode(Node);
        // stop is the first node after Node's subtree, so only Node and its descendants are
        // visited. With no Node, the whole tree is walked and stop stays nullptr.
        for (PDataNode run = Node; run != FRoot; run = run->Parent)
            if (run->NextSibling) {
                stop = run->NextSibling;
                break;
            }
    } else {
        Node = GetFirstNoInit(false);
    }
    if (Node == nullptr)
        return nullptr;
    if (DoInit && !(Node->States & vsInitialized))
        InitNode(Node);
    if (ChildNodesOnly) {
        // With ChildNodesOnly set, Node itself is skipped. A node whose ChildCount is still zero,
        // including one with uncreated children, yields nullptr.
        if (Node->ChildCount == 0)
            return nullptr;
        Node = step(Node);
    }
    while (Node && Node != stop) {
        // A zero Filter accepts every node; otherwise all bits of Filter must be set in the node's
        // States.
        if (Filter == 0 || (Node->States & Filter) == Filter) {
            // The callback stops the walk by setting abort, and the node it stopped on is
            // returned; a full walk returns nullptr.
            Callback(this, Node, Data, abort);
            if (abort)
                return Node;
        }
        Node = step(Node);
    }
    return nullptr;
}
