// The trees: the platform's tree view built as the IEC 61850 client builds
// its device tree and as the M-Bus editor lists its meters, then painted;
// and the tree view control's chain (each node the child of the last) and
// flat list, built one node at a time outside an update, then painted; and
// what a caller does to a tree it holds: deleting its top-level nodes one by
// one (from the top, reading an index between the deletions, from the middle,
// every other one with and without an update), adding nodes the tree sorts
// in as they come, expanding and collapsing all, sorting and filtering; and
// beside them a plain walk over records in no memory order, the measure of
// what memory alone adds at the trees' sizes.

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "Growth.h"

#include "platform/Form.h"
#include "platform/TreeView.h"
#include "treeview/NodeStringTree.h"

namespace growth {

namespace {

std::shared_ptr<TTreeView> NewTreeView()
{
    auto t = std::make_shared<TTreeView>(nullptr);
    t->SetParent(Window());
    t->SetBounds(0, 0, 780, 580);
    Settle();
    return t;
}

TTreeNode* AddNode(TTreeView* T, TTreeNode* Parent, const QString& Text, Integer Image, bool Expanded)
{
    TTreeNode* node = T->Items()->AddChild(Parent, Text);
    node->SetImageIndex(Image);
    node->SetSelectedIndex(Image);
    node->SetExpanded(Expanded);
    return node;
}

// A device of logical nodes, each with 10 data objects of 3 attributes (41
// tree nodes a logical node), built inside an update as the client does.
void BuildDevice(TTreeView* T, Integer Nodes)
{
    TTreeNodes* items = T->Items();
    items->BeginUpdate();
    items->Clear();
    TTreeNode* device = AddNode(T, nullptr, QStringLiteral("IED1"), 0, true);
    TTreeNode* ld = AddNode(T, device, QStringLiteral("MEAS"), 1, true);
    for (Integer i = 0, count = 2; count < Nodes; ++i) {
        TTreeNode* ln = AddNode(T, ld, QStringLiteral("MMXU%1").arg(i), 2, true);
        ++count;
        for (Integer d = 0; d < 10 && count < Nodes; ++d) {
            TTreeNode* dobj = AddNode(T, ln, QStringLiteral("DO%1").arg(d), 3, false);
            ++count;
            for (Integer a = 0; a < 3 && count < Nodes; ++a, ++count)
                AddNode(T, dobj, QStringLiteral("DA%1").arg(a), 4, false);
        }
    }
    items->EndUpdate();
}

const bool treeView = Register({"treeview-build", 2000, 400, 1 << 20, [](Integer n) {
    auto t = NewTreeView();
    return TStep([t, n] {
        BuildDevice(t.get(), n);
        Render();
        Require(t->Items()->Count() == n, "treeview-build", "every node is in the tree");
    });
}}) && Register({"treeview-build-flat", 2000, 400, 1 << 20, [](Integer n) {
    // The M-Bus editor's meters: one root, n children with two variables.
    auto t = NewTreeView();
    return TStep([t, n] {
        TTreeNodes* items = t->Items();
        items->BeginUpdate();
        TTreeNode* root = items->Add(nullptr, QStringLiteral("M-Bus"));
        for (Integer i = 0; i < n / 3; ++i) {
            TTreeNode* meter = items->AddChild(root, QStringLiteral("Meter %1").arg(i));
            items->AddChild(meter, QStringLiteral("Energy"));
            items->AddChild(meter, QStringLiteral("Volume"));
        }
        items->EndUpdate();
        Render();
        Require(root->Count() == n / 3, "treeview-build-flat", "every meter is in the tree");
    });
}});

std::shared_ptr<TNodeStringTree> NewTree()
{
    auto t = std::make_shared<TNodeStringTree>(nullptr);
    t->SetParent(Window());
    t->SetBounds(0, 0, 780, 580);
    t->SetNodeDataSize(0);
    t->OnGetText = [](TBaseNodeTree*, PDataNode, TColumnIndex, TNSTTextType, QString& text) {
        text = QStringLiteral("Node");
    };
    Settle();
    return t;
}

const bool tree = Register({"tree-deep", 2000, 400, 1 << 20, [](Integer n) {
    auto t = NewTree();
    return TStep([t, n] {
        PDataNode last = nullptr;
        for (Integer i = 0; i < n; ++i)
            last = t->AddChild(last);
        Render();
        Require(t->RootNodeCount() == 1 && last != nullptr, "tree-deep", "the chain is built");
    });
}}) && Register({"tree-flat", 5000, 1000, 1 << 22, [](Integer n) {
    auto t = NewTree();
    return TStep([t, n] {
        for (Integer i = 0; i < n; ++i)
            t->AddChild(nullptr);
        Render();
        Require(t->RootNodeCount() == Cardinal(n), "tree-flat", "every node is built");
    });
}});

// A flat tree of N top-level nodes, painted.
std::shared_ptr<TNodeStringTree> FlatTree(Integer N)
{
    auto t = NewTree();
    for (Integer i = 0; i < N; ++i)
        t->AddChild(nullptr);
    Render();
    return t;
}

// A tree of n nodes: n / 5 top-level nodes of 4 children each, each node
// keyed by a number in its data that is not in the order of the nodes.
std::shared_ptr<TNodeStringTree> KeyedTree(Integer N, bool Expanded)
{
    auto t = NewTree();
    t->SetNodeDataSize(sizeof(Integer));
    t->OnCompareNodes = [](TBaseNodeTree* Tree, PDataNode A, PDataNode B, TColumnIndex, Integer& Result) {
        const Integer a = *Tree->GetNodeData<Integer>(A), b = *Tree->GetNodeData<Integer>(B);
        Result = a < b ? -1 : a > b ? 1 : 0;
    };
    t->BeginUpdate();
    Integer key = 0;
    auto keyed = [&](PDataNode Parent) {
        PDataNode node = t->AddChild(Parent);
        key = (key * 7919 + 13) % 1000003;
        *t->GetNodeData<Integer>(node) = key;
        return node;
    };
    for (Integer i = 0; i < N / 5; ++i) {
        PDataNode top = keyed(nullptr);
        for (Integer c = 0; c < 4; ++c)
            keyed(top);
        if (Expanded)
            t->SetExpanded(top, true);
    }
    t->EndUpdate();
    Render();
    return t;
}

// Whether every top-level node's index is its place among its siblings.
bool IndexesInOrder(TNodeStringTree* T)
{
    Cardinal i = 0;
    for (PDataNode n = T->RootNode()->FirstChild; n; n = n->NextSibling)
        if (n->Index != i++)
            return false;
    return true;
}

const bool treeOps = Register({"tree-delete-top", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = FlatTree(n);
    return TStep([t, n] {
        // Every node but the last ten goes, one call each, always the first.
        for (Integer i = 0; i < n - 10; ++i)
            t->DeleteNode(t->RootNode()->FirstChild);
        Render();
        Require(t->RootNodeCount() == 10 && IndexesInOrder(t.get()), "tree-delete-top",
                "ten nodes stay, indexed from 0");
    });
}}) && Register({"tree-delete-top-read", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = FlatTree(n);
    return TStep([t, n] {
        // The first node goes, and the caller reads the last one's index.
        Cardinal read = 0;
        for (Integer i = 0; i < n - 10; ++i) {
            t->DeleteNode(t->RootNode()->FirstChild);
            read += t->RootNode()->LastChild->Index;
        }
        Render();
        Require(t->RootNodeCount() == 10 && IndexesInOrder(t.get()) && read > 0, "tree-delete-top-read", "ten nodes stay, indexed from 0");
    });
}}) && Register({"tree-delete-middle", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = FlatTree(n);
    return TStep([t, n] {
        // Half the nodes go, one call each, from the middle of the list on.
        PDataNode at = t->RootNode()->FirstChild;
        for (Integer i = 0; i < n / 4; ++i)
            at = at->NextSibling;
        for (Integer i = 0; i < n / 2; ++i) {
            PDataNode next = at->NextSibling;
            t->DeleteNode(at);
            at = next;
        }
        Render();
        Require(t->RootNodeCount() == Cardinal(n - n / 2) && IndexesInOrder(t.get()), "tree-delete-middle", "half the nodes stay, indexed from 0");
    });
}}) && Register({"tree-delete-every-other", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = FlatTree(n);
    return TStep([t, n] {
        for (PDataNode at = t->RootNode()->FirstChild; at && at->NextSibling; at = at->NextSibling)
            t->DeleteNode(at->NextSibling);
        Render();
        Require(t->RootNodeCount() == Cardinal((n + 1) / 2) && IndexesInOrder(t.get()), "tree-delete-every-other", "every other node stays");
    });
}}) && Register({"tree-delete-every-other-batched", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = FlatTree(n);
    return TStep([t, n] {
        t->BeginUpdate();
        for (PDataNode at = t->RootNode()->FirstChild; at && at->NextSibling; at = at->NextSibling)
            t->DeleteNode(at->NextSibling);
        t->EndUpdate();
        Render();
        Require(t->RootNodeCount() == Cardinal((n + 1) / 2) && IndexesInOrder(t.get()), "tree-delete-every-other-batched",
                "every other node stays");
    });
}}) && Register({"tree-auto-sorted-adds", 2000, 500, 1 << 20, [](Integer n) {
    // The default options sort a parent's children as each is added (with a
    // comparison); the owner fills the key after AddChild.
    auto t = NewTree();
    t->SetNodeDataSize(sizeof(Integer));
    t->OnCompareNodes = [](TBaseNodeTree* Tree, PDataNode A, PDataNode B, TColumnIndex, Integer& Result) {
        const Integer a = *Tree->GetNodeData<Integer>(A), b = *Tree->GetNodeData<Integer>(B);
        Result = a < b ? -1 : a > b ? 1 : 0;
    };
    return TStep([t, n] {
        Integer key = 0;
        for (Integer i = 0; i < n; ++i) {
            key = Integer((Int64(key) * 7919 + 13) % 1000003);
            *t->GetNodeData<Integer>(t->AddChild(nullptr)) = key;
        }
        Render();
        // The last node was placed by its key before the owner filled it.
        std::vector<Integer> keys;
        for (PDataNode a = t->RootNode()->FirstChild; a; a = a->NextSibling)
            keys.push_back(*t->GetNodeData<Integer>(a));
        const bool all = Integer(keys.size()) == n;
        if (all)
            keys.erase(std::find(keys.begin(), keys.end(), key));
        Require(all && std::is_sorted(keys.begin(), keys.end()), "tree-auto-sorted-adds", "every node added, in the order of the keys");
    });
}}) && Register({"tree-expand-all", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = KeyedTree(n, false);
    return TStep([t, n] {
        t->FullExpand();
        Render();
        Require(t->VisibleCount() == Cardinal(n / 5 * 5), "tree-expand-all", "every node is shown");
    });
}}) && Register({"tree-contract-all", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = KeyedTree(n, true);
    return TStep([t, n] {
        t->FullCollapse();
        Render();
        Require(t->VisibleCount() == Cardinal(n / 5), "tree-contract-all", "only the top-level nodes are shown");
    });
}}) && Register({"tree-sort", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = KeyedTree(n, true);
    return TStep([t] {
        t->SortTree(0, sdAscending);
        Render();
        bool ordered = IndexesInOrder(t.get());
        for (PDataNode a = t->RootNode()->FirstChild; a && a->NextSibling; a = a->NextSibling)
            ordered = ordered && *t->GetNodeData<Integer>(a) <= *t->GetNodeData<Integer>(a->NextSibling);
        Require(ordered, "tree-sort", "the top-level nodes are in the order of their keys");
    });
}}) && Register({"tree-filter", 5000, 1000, 1 << 20, [](Integer n) {
    auto t = KeyedTree(n, true);
    return TStep([t, n] {
        // Every other node is filtered out, then all are shown again.
        Integer i = 0;
        for (PDataNode node = t->GetFirst(); node; node = t->GetNext(node))
            t->SetFiltered(node, i++ % 2 == 1);
        Render();
        for (PDataNode node = t->GetFirst(); node; node = t->GetNext(node))
            t->SetFiltered(node, false);
        Render();
        Require(t->VisibleCount() == Cardinal(n / 5 * 5), "tree-filter", "every node is shown again");
    });
}}) && Register({"memory-walk", 5000, 1000, 1 << 23, [](Integer n) {
    // No program code: one walk along n records of a node's size linked in
    // no memory order, as sorted siblings lie. Its steps grow as n does, so
    // its ratio is what the machine's caches add at these sizes: a tree road
    // near it is bound by memory, not by its count of steps.
    struct TRecord {
        TRecord* Next;
        Integer Key;
        char Rest[52];
    };
    auto records = std::make_shared<std::vector<TRecord>>(size_t(n));
    std::vector<size_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    for (size_t i = 0; i < order.size(); ++i) {
        TRecord& r = (*records)[order[i]];
        r.Next = i + 1 < order.size() ? &(*records)[order[i + 1]] : nullptr;
        r.Key = 1;
    }
    TRecord* first = &(*records)[order[0]];
    return TStep([records, first, n] {
        Integer walked = 0;
        for (const TRecord* r = first; r; r = r->Next)
            walked += r->Key;
        Require(walked == n, "memory-walk", "every record is walked");
    });
}});

} // namespace

} // namespace growth
