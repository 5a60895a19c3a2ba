// Fuzz target of the tree's own clipboard and drop format ("Node Tree Data":
// a count of bytes, then node chunks as the node stream writes them), taken
// by a drop or a paste at any node of a small tree in any attach mode. A
// refused block leaves the tree as it was; a taken one leaves its links and
// counts whole with no more new nodes than its chunks can describe.
#include "../TreeOwnStates.h"
#include "TreeFuzz.h"

#include "treeview/transfer/NodeTreeDataObject.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The tree every input lands in: two top nodes, the first with a child.
void Fill(TNodeStringTree* Tree)
{
    Tree->Clear();
    PDataNode a = Tree->AddChild(nullptr);
    Tree->AddChild(a);
    Tree->AddChild(nullptr);
    std::int32_t k = 1;
    for (PDataNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        *Tree->GetNodeData<std::int32_t>(n) = k++;
}

// Every node's level, data and states, in tree order, but for the states the
// tree works out on its own.
QByteArray Bytes(TNodeStringTree* Tree)
{
    QByteArray s;
    for (PDataNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n)) {
        const std::int32_t row[3] = {std::int32_t(Tree->GetNodeLevel(n)), *Tree->GetNodeData<std::int32_t>(n),
                                     std::int32_t(n->States & ~TreeOwnStates)};
        s.append(reinterpret_cast<const char*>(row), sizeof row);
    }
    return s;
}

} // namespace

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<TNodeStringTree> tree = TreeFuzz::NewTree();
    Fill(tree.get());
    // The first byte: the attach mode, the target node and the road.
    const auto mode = TNtNodeAttachMode(1 + (how & 3));
    PDataNode target = nullptr;
    Integer k = (how >> 2) & 3;
    for (PDataNode n = tree->GetFirstNoInit(); n && k > 0; n = tree->GetNextNoInit(n))
        if (--k == 0)
            target = n;
    const bool paste = how & 0x10;

    if (paste && target != nullptr)
        tree->SetFocusedNode(target);
    tree->SetDefaultPasteMode(mode);
    auto* mime = new QMimeData;
    mime->setData(ClipboardMimeType(TreeDataFormat), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray before = Bytes(tree.get());
    const Cardinal nodes = tree->RootNode()->TotalCount;
    bool taken = false;
    if (paste) {
        QGuiApplication::clipboard()->setMimeData(mime);
        try {
            taken = tree->PasteFromClipboard();
        } catch (const std::exception&) {
            taken = false;
        }
        QGuiApplication::clipboard()->clear();
    } else {
        Integer effect = DROPEFFECT_COPY;
        taken = tree->ProcessDrop(mime, target, effect, mode);
        delete mime;
    }
    Fuzz::Require(tree->UpdateCount() == 0, "updates ended");
    TreeFuzz::CheckTree(tree.get());
    if (!taken)
        Fuzz::Require(Bytes(tree.get()) == before, "a refused block leaves the tree as it was");
    // A node chunk takes at least its header's 8 bytes.
    Fuzz::Require(tree->RootNode()->TotalCount <= nodes + Cardinal(size) / 8 + 1, "no more nodes than chunks");
    Fuzz::DrainEvents();
}
