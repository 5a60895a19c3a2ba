#pragma once
// What keeps a tree's node addresses outside the tree: told of every node
// the tree frees, so that a pooled record's address, reused at once, is
// never taken for the node that had it.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "treeview/NodeTreeNode.h"

class TBaseNodeTree;

// Whatever keeps node addresses outside the tree's own fields (an accessible
// object, a list of dragged nodes): the tree tells it of every node it frees,
// while the node is still whole and before its record goes back to the
// pool, which gives the same address to the next node at once.
class INodeWatcher {
public:
    virtual void NodeFreed(TBaseNodeTree* Tree, PDataNode Node) = 0;

protected:
    ~INodeWatcher() = default;
};

// Nodes of one tree kept in a list while the tree runs handlers that may
// free some of them: a node freed leaves a gap (nullptr) in its place.
class TKeptNodes final : public INodeWatcher {
public:
    TKeptNodes(TBaseNodeTree* Tree, TNodeArray Nodes);
    ~TKeptNodes();
    TKeptNodes(const TKeptNodes&) = delete;
    TKeptNodes& operator=(const TKeptNodes&) = delete;
    std::size_t Count() const { return FNodes.size(); }
    PDataNode operator[](std::size_t Index) const { return FNodes[Index]; }
    const TNodeArray& Nodes() const { return FNodes; }
    // Keeps one more node, at the end of the list.
    void Add(PDataNode Node);
    void NodeFreed(TBaseNodeTree* Tree, PDataNode Node) override;

private:
    TBaseNodeTree* FTree;
    TNodeArray FNodes;
    // The entries sorted by address, with their places: a freed node is
    // found by bisection.
    std::vector<std::pair<PDataNode, std::size_t>> FByAddress;
};

// One node of a tree kept across an owner's handler that may free it (a
// handler that clears the tree or deletes the node): it reads nullptr once
// the node is freed, so that the step that raised the event re-checks its
// node before it goes on. Where no handler is assigned (Watch false) it only
// holds the node.
class TKeptNode final : public INodeWatcher {
public:
    TKeptNode(TBaseNodeTree* Tree, PDataNode Node, bool Watch = true);
    ~TKeptNode();
    TKeptNode(const TKeptNode&) = delete;
    TKeptNode& operator=(const TKeptNode&) = delete;
    operator PDataNode() const { return FNode; }
    PDataNode operator->() const { return FNode; }
    // The node was given and is freed now.
    bool Freed() const { return FGiven && FNode == nullptr; }
    void NodeFreed(TBaseNodeTree*, PDataNode Node) override
    {
        if (Node == FNode)
            FNode = nullptr;
    }

private:
    TBaseNodeTree* FTree;
    PDataNode FNode;
    bool FGiven;
};

// The watchers a tree tells of each node freed; a watcher leaves before it
// goes.
class TNodeTreeWatchers {
public:
    void AddNodeWatcher(INodeWatcher* Watcher)
    {
        if (Watcher && std::find(FNodeWatchers.begin(), FNodeWatchers.end(), Watcher) == FNodeWatchers.end())
            FNodeWatchers.push_back(Watcher);
    }
    void RemoveNodeWatcher(INodeWatcher* Watcher) { std::erase(FNodeWatchers, Watcher); }

protected:
    std::vector<INodeWatcher*> FNodeWatchers;
    // Nodes freed so far: a step that walks the tree across an owner's
    // handler sees whether the handler freed any.
    std::size_t FNodesFreed = 0;
};
