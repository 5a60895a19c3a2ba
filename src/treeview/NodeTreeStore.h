#pragma once
// Where the tree's nodes hang: the hidden root, the size of the data behind
// each node, and the counts and heights that appends inside an update still
// owe to the ancestors.

#include <utility>
#include <vector>

#include "treeview/NodeTreeNode.h"

class TNodeTreeStore {
public:
    Integer NodeDataSize() const { return FNodeDataSize; }
    Cardinal RootNodeCount() const { return FRoot->ChildCount; }
    Cardinal ChildCount(PDataNode Node) const { return (Node ? Node : FRoot)->ChildCount; }
    bool HasChildren(PDataNode Node) const { return ((Node ? Node : FRoot)->States & vsHasChildren) != 0; }
    bool IsEmpty() const { return FRoot->ChildCount == 0; }
    bool MultiLine(PDataNode Node) const { return Node && Node != FRoot && (Node->States & vsMultiline); }

protected:
    PDataNode FRoot = nullptr;
    Integer FNodeDataSize = -1;
    Cardinal FTotalInternalDataSize = 0;
    // The parent whose ancestors still miss FPendingCount nodes (CatchUpCounts),
    // and the parents waiting above it, each its predecessor's parent.
    mutable PDataNode FPendingCountNode = nullptr;
    mutable Cardinal FPendingCount = 0;
    mutable std::vector<std::pair<PDataNode, Cardinal>> FPendingCountPath;
    // The node whose ancestors still miss FPendingHeight (CatchUpHeights),
    // and the nodes waiting above it.
    mutable PDataNode FPendingHeightNode = nullptr;
    mutable Integer FPendingHeight = 0;
    mutable std::vector<std::pair<PDataNode, Integer>> FPendingHeightPath;
};
