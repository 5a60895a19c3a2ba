// The trees: the platform's tree view built as the IEC 61850 client builds
// its device tree and as the M-Bus editor lists its meters, then painted;
// and the tree view control's chain (each node the child of the last) and
// flat list, built one node at a time outside an update, then painted.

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

} // namespace

} // namespace growth
