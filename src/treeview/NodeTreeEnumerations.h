#pragma once
// The tree's node enumerations: walks for a range-for over all nodes, the
// checked, cut or copied, initialized, selected or visible ones, a node's
// children, the leaves or the nodes of one level.

#include "treeview/NodeTreeTypes.h"

class TBaseNodeTree;

class TNodeTreeEnumerations {
public:
    TNtDataNodeEnumeration Nodes(bool ConsiderChildrenAbove = false);
    TNtDataNodeEnumeration CheckedNodes(TCheckState State = csCheckedNormal, bool ConsiderChildrenAbove = false);
    TNtDataNodeEnumeration ChildNodes(PDataNode Node);
    TNtDataNodeEnumeration CutCopyNodes(bool ConsiderChildrenAbove = false);
    TNtDataNodeEnumeration InitializedNodes(bool ConsiderChildrenAbove = false);
    TNtDataNodeEnumeration LeafNodes();
    TNtDataNodeEnumeration LevelNodes(Cardinal NodeLevel);
    TNtDataNodeEnumeration NoInitNodes(bool ConsiderChildrenAbove = false);
    TNtDataNodeEnumeration SelectedNodes(bool ConsiderChildrenAbove = false);
    TNtDataNodeEnumeration VisibleNodes(PDataNode Node = nullptr, bool ConsiderChildrenAbove = true, bool IncludeFiltered = false);
    TNtDataNodeEnumeration VisibleChildNodes(PDataNode Node, bool IncludeFiltered = false);
    TNtDataNodeEnumeration VisibleChildNoInitNodes(PDataNode Node, bool IncludeFiltered = false);
    TNtDataNodeEnumeration VisibleNoInitNodes(PDataNode Node = nullptr, bool ConsiderChildrenAbove = true, bool IncludeFiltered = false);

private:
    // The tree this record is part of.
    TBaseNodeTree* Tree();
};
