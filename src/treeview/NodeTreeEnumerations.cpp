// The tree's node enumerations: each walks the tree with the tree's own
// first and next steps, so that a range-for visits the nodes they find.

#include "treeview/NodeTreeEnumerations.h"

#include "treeview/BaseNodeTree.h"

// A downcast that holds only while this record is a base of a TBaseNodeTree; every enumeration
// below captures the pointer it returns.
TBaseNodeTree* TNodeTreeEnumerations::Tree()
{
    return static_cast<TBaseNodeTree*>(this);
}

// Each enumeration carries one step: given null it returns the tree's first node of its kind,
// given a node the one after it, so the walk ends when the tree's next call returns null. The tree
// pointer is captured, so the enumeration must not outlive the tree.
TNtDataNodeEnumeration TNodeTreeEnumerations::Nodes(bool ConsiderChildrenAbove)
{
    return TNtDataNodeEnumeration([T = Tree(), ConsiderChildrenAbove](PDataNode n) { return n ? T->GetNext(n, ConsiderChildrenAbove) : T->GetFirst(ConsiderChildrenAbove); });
}

// State is captured with the rest, so every step searches for the same check state as the first.
TNtDataNodeEnumeration TNodeTreeEnumerations::CheckedNodes(TCheckState State, bool ConsiderChildrenAbove)
{
    return TNtDataNodeEnumeration([T = Tree(), State, ConsiderChildrenAbove](PDataNode n) {
        return n ? T->GetNextChecked(n, State, ConsiderChildrenAbove) : T->GetFirstChecked(State, ConsiderChildrenAbove);
    });
}

// Node is used only for the first child; after that the walk goes sibling to sibling, so
// grandchildren are never visited.
TNtDataNodeEnumeration TNodeTreeEnumerations::ChildNodes(PDataNode Node)
{
    return TNtDataNodeEnumeration([T = Tree(), Node](PDataNode n) { return n ? T->GetNextSibling(n) : T->GetFirstChild(Node); });
}

TNtDataNodeEnumeration TNodeTreeEnumerations::InitializedNodes(bool ConsiderChildrenAbove)
{
    return TNtDataNodeEnumeration([T = Tree(), ConsiderChildrenAbove](PDataNode n) {
        return n ? T->GetNextInitialized(n, ConsiderChildrenAbove) : T->GetFirstInitialized(ConsiderChildrenAbove);
    });
}

TNtDataNodeEnumeration TNodeTreeEnumerations::LeafNodes()
{
    return TNtDataNodeEnumeration([T = Tree()](PDataNode n) { return n ? T->GetNextLeaf(n) : T->GetFirstLeaf(); });
}

// NodeLevel is captured, so every step keeps to the same level.
TNtDataNodeEnumeration TNodeTreeEnumerations::LevelNodes(Cardinal NodeLevel)
{
    return TNtDataNodeEnumeration([T = Tree(), NodeLevel](PDataNode n) { return n ? T->GetNextLevel(n, NodeLevel) : T->GetFirstLevel(NodeLevel); });
}

TNtDataNodeEnumeration TNodeTreeEnumerations::NoInitNodes(bool ConsiderChildrenAbove)
{
    return TNtDataNodeEnumeration([T = Tree(), ConsiderChildrenAbove](PDataNode n) {
        return n ? T->GetNextNoInit(n, ConsiderChildrenAbove) : T->GetFirstNoInit(ConsiderChildrenAbove);
    });
}

TNtDataNodeEnumeration TNodeTreeEnumerations::SelectedNodes(bool ConsiderChildrenAbove)
{
    return TNtDataNodeEnumeration([T = Tree(), ConsiderChildrenAbove](PDataNode n) {
        return n ? T->GetNextSelected(n, ConsiderChildrenAbove) : T->GetFirstSelected(ConsiderChildrenAbove);
    });
}

// Node matters only for the first step, which starts from it; later steps follow from the node
// last returned.
TNtDataNodeEnumeration TNodeTreeEnumerations::VisibleNodes(PDataNode Node, bool ConsiderChildrenAbove, bool IncludeFiltered)
{
    return TNtDataNodeEnumeration([T = Tree(), Node, ConsiderChildrenAbove, IncludeFiltered](PDataNode n) {
        PDataNode r = n ? T->GetNextVisible(n, true) : T->GetFirstVisible(Node, ConsiderChildrenAbove, IncludeFiltered);
        // Unless IncludeFiltered, nodes the tree reports as effectively filtered are skipped, the
        // first one too: if the first visible node A is filtered and the next, B, is not, the
        // first step returns B.
        while (r && !IncludeFiltered && T->IsEffectivelyFiltered(r))
            r = T->GetNextVisible(r, true);
        return r;
    });
}

// Filtering is left to the tree's own sibling calls here, so no skip loop is needed.
TNtDataNodeEnumeration TNodeTreeEnumerations::VisibleChildNodes(PDataNode Node, bool IncludeFiltered)
{
    return TNtDataNodeEnumeration([T = Tree(), Node, IncludeFiltered](PDataNode n) {
        return n ? T->GetNextVisibleSibling(n, IncludeFiltered) : T->GetFirstVisibleChild(Node, IncludeFiltered);
    });
}

TNtDataNodeEnumeration TNodeTreeEnumerations::CutCopyNodes(bool ConsiderChildrenAbove)
{
    return TNtDataNodeEnumeration([T = Tree(), ConsiderChildrenAbove](PDataNode n) {
        return n ? T->GetNextCutCopy(n, ConsiderChildrenAbove) : T->GetFirstCutCopy(ConsiderChildrenAbove);
    });
}

TNtDataNodeEnumeration TNodeTreeEnumerations::VisibleChildNoInitNodes(PDataNode Node, bool IncludeFiltered)
{
    return TNtDataNodeEnumeration([T = Tree(), Node, IncludeFiltered](PDataNode n) {
        return n ? T->GetNextVisibleSiblingNoInit(n, IncludeFiltered) : T->GetFirstVisibleChildNoInit(Node, IncludeFiltered);
    });
}

// Same shape as VisibleNodes, using the calls that do not initialize nodes.
TNtDataNodeEnumeration TNodeTreeEnumerations::VisibleNoInitNodes(PDataNode Node, bool ConsiderChildrenAbove, bool IncludeFiltered)
{
    return TNtDataNodeEnumeration([T = Tree(), Node, ConsiderChildrenAbove, IncludeFiltered](PDataNode n) {
        PDataNode r = n ? T->GetNextVisibleNoInit(n, ConsiderChildrenAbove) : T->GetFirstVisibleNoInit(Node, ConsiderChildrenAbove, IncludeFiltered);
        // Skips effectively filtered nodes as VisibleNodes does, each next step keeping
        // ConsiderChildrenAbove.
        while (r && !IncludeFiltered && T->IsEffectivelyFiltered(r))
            r = T->GetNextVisibleNoInit(r, ConsiderChildrenAbove);
        return r;
    });
}
