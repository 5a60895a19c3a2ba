#pragma once
// What the tree's fuzz targets share: the tree they read into and the walk
// that checks its links and counts.

#include "treeview/NodeStringTree.h"

#include "FuzzSupport.h"
#include "platform/Streams.h"

#include <cstdint>
#include <memory>

namespace TreeFuzz {

// Walks the whole tree without recursion, checking every node's links and
// counts against its children.
inline void CheckTree(TBaseNodeTree* tree)
{
    Cardinal nodes = 0;
    for (PDataNode n = tree->GetFirstNoInit(); n; n = tree->GetNextNoInit(n)) {
        ++nodes;
        Fuzz::Require(n->Parent != nullptr, "a node has a parent");
        Cardinal children = 0, total = 1;
        PDataNode prev = nullptr;
        for (PDataNode c = n->FirstChild; c; prev = c, c = c->NextSibling) {
            Fuzz::Require(c->Parent == n, "child's parent");
            Fuzz::Require(c->PrevSibling == prev, "sibling links");
            Fuzz::Require(c->Index == children, "child index");
            ++children;
            total += c->TotalCount;
        }
        Fuzz::Require(n->LastChild == prev, "last child");
        Fuzz::Require(n->ChildCount == children, "child count");
        Fuzz::Require(n->TotalCount == total, "total count");
    }
    Fuzz::Require(tree->RootNode()->TotalCount == nodes + 1, "root's total count");
}

// A string tree that keeps four bytes of its own per node and streams them.
inline std::unique_ptr<TNodeStringTree> NewTree()
{
    auto t = std::make_unique<TNodeStringTree>(nullptr);
    t->SetNodeDataSize(sizeof(std::int32_t));
    t->OnSaveNode = [](TBaseNodeTree* s, PDataNode n, TStream* stream) { stream->WriteBuffer(s->GetNodeData<std::int32_t>(n), 4); };
    t->OnLoadNode = [](TBaseNodeTree* s, PDataNode n, TStream* stream) { stream->ReadBuffer(s->GetNodeData<std::int32_t>(n), 4); };
    return t;
}

} // namespace TreeFuzz
