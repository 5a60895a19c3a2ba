// The clipboard: the selected nodes cut or copied as a data object on the
// system clipboard, the marks the nodes carry meanwhile, pasting, and the
// insertion of what a data object carries, shared with dropping.

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtEndian>

#include <vector>

#include "platform/ActnList.h"
#include "platform/Streams.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/transfer/NodeTreeDataObject.h"

namespace {
QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The clipboard's data object when it is one of Tree's.
const TNtDataObject* ClipboardObjectOf(TBaseNodeTree* Tree)
{
    QClipboard* clipboard = SystemClipboard();
    const auto* object = clipboard ? dynamic_cast<const TNtDataObject*>(clipboard->mimeData()) : nullptr;
    return object && object->Owner() == Tree ? object : nullptr;
}
} // namespace

// ---------------------------------------------------------------- inserting data

TBaseNodeTree* TBaseNodeTree::GetTreeFromDataObject(const QMimeData* DataObject)
{
    if (DataObject == nullptr)
        return nullptr;
    const QByteArray reference = DataObject->data(ClipboardMimeType(TreeReferenceFormat));
    if (reference.size() != 12 || qFromLittleEndian<quint32>(reference.constData()) != quint32(QCoreApplication::applicationPid()))
        return nullptr;
    const auto pointer = quintptr(qFromLittleEndian<quint64>(reference.constData() + 4));
    // The reference is believed only while a data object of that tree
    // lives: a pointer read from data is never followed blindly.
    return TNtDataObject::LiveOwner(reinterpret_cast<TBaseNodeTree*>(pointer));
}

bool TBaseNodeTree::ProcessOLEData(TBaseNodeTree* Source, const QMimeData* DataObject, PDataNode TargetNode, TNtNodeAttachMode Mode,
                                   bool Optimized)
{
    const QString format = ClipboardMimeType(TreeDataFormat);
    if (DataObject == nullptr || !DataObject->hasFormat(format))
        return false;
    if (ReadOnly())
        return true;
    BeginUpdate();
    struct End {
        TBaseNodeTree* T;
        ~End() { T->EndUpdate(); }
    } end{this};
    if (TargetNode == nullptr)
        TargetNode = FRoot;
    if (TargetNode == FRoot) {
        if (Mode == amInsertBefore)
            Mode = amAddChildFirst;
        else if (Mode == amInsertAfter)
            Mode = amAddChildLast;
    }
    if (Optimized && Source != nullptr) {
        // The dragged nodes, or the cut ones; a node freed by a handler on
        // the way leaves a gap.
        std::unique_ptr<TKeptNodes> cut;
        const TKeptNodes* nodes = Source->FDragSelection.get();
        if (!Source->HasTreeState(tsOLEDragging) || nodes == nullptr)
            nodes = (cut = std::make_unique<TKeptNodes>(Source, Source->GetSortedCutCopySet(true))).get();
        // The owner may delete the target, or reload the tree, as the nodes
        // move: the drop then ends.
        const TKeptNode target(this, TargetNode == FRoot ? nullptr : TargetNode);
        auto move = [&](std::size_t i) {
            // A node never goes into its own subtree.
            PDataNode node = (*nodes)[i];
            if (node != nullptr && (TargetNode == FRoot || (node != TargetNode && !HasAsParent(TargetNode, node))))
                Source->MoveTo(node, TargetNode, Mode, false);
            return !target.Freed();
        };
        if (Mode == amInsertBefore || Mode == amAddChildLast) {
            for (std::size_t i = 0; i < nodes->Count(); ++i)
                if (!move(i))
                    break;
        } else {
            for (std::size_t i = nodes->Count(); i-- > 0;)
                if (!move(i))
                    break;
        }
        return true;
    }
    const TChangeReason reason = Source == this ? crNodeCopied : crNodeAdded;
    const QByteArray block = DataObject->data(format);
    if (block.size() < 4)
        return false;
    // The block's first four bytes count the node chunks behind them.
    const qint64 length = qFromLittleEndian<qint32>(block.constData());
    if (length < 0 || length > block.size() - 4)
        return false;
    TMemoryStream stream;
    stream.WriteBuffer(block.constData() + 4, length);
    stream.SetPosition(0);
    // A block that breaks off takes none of its nodes: those read before
    // the fault go again, and the parent they went to gets its states back
    // (a node that had no children has none again).
    // The owner may delete a node read, the target or its parent, or reload
    // the tree, in the events of the copy (a new text, copying, copied): the
    // drop goes on only with what is left, and ends when its target is gone.
    PDataNode parent = Mode == amAddChildFirst || Mode == amAddChildLast ? TargetNode : TargetNode->Parent;
    TKeptNodes kept(this, {parent == FRoot ? nullptr : parent, TargetNode == FRoot ? nullptr : TargetNode});
    std::size_t target = 1;  // the kept entry of the target
    auto targetGone = [&] { return TargetNode != FRoot && kept[target] == nullptr; };
    const auto parentStates = parent->States;
    try {
        while (stream.Position() < stream.Size() && !targetGone()) {
            // The worker reads the links this changes: it stops first.
            StopCacheValidation();
            PDataNode node = MakeNewNode();
            InternalConnectNode(node, TargetNode, this, Mode);
            kept.Add(node);
            const std::size_t at = kept.Count() - 1;
            LoadNodeFromStream(&stream, 2, node);
            if (kept[at] == nullptr)
                continue;
            const bool allowed = DoNodeCopying(node, TargetNode == FRoot ? nullptr : TargetNode);
            if (kept[at] == nullptr)
                continue;
            if (allowed) {
                DoNodeCopied(node);
                if (kept[at] == nullptr)
                    continue;
                StructureChange(node, reason);
                if (Mode == amInsertAfter) {
                    TargetNode = node;
                    target = at;
                }
            } else {
                DeleteNode(node);
            }
        }
    } catch (...) {
        // The nodes read before the fault go again, last first.
        for (std::size_t i = kept.Count(); i-- > 2;)
            if (kept[i])
                DeleteNode(kept[i]);
        if (parent == FRoot || kept[0])
            parent->States = parentStates | (parent->States & vsIndexStale);
        throw;
    }
    return true;
}

bool TBaseNodeTree::ProcessDrop(const QMimeData* DataObject, PDataNode TargetNode, Integer& Effect, TNtNodeAttachMode Mode)
{
    if (Mode == amNoWhere) {
        Effect = DROPEFFECT_NONE;
        return false;
    }
    bool result = false;
    BeginUpdate();
    TBaseNodeTree* source = GetTreeFromDataObject(DataObject);
    if (source != nullptr)
        source->BeginUpdate();
    try {
        if ((Effect & DROPEFFECT_MOVE) && source != nullptr) {
            result = ProcessOLEData(source, DataObject, TargetNode, Mode, !(Effect & DROPEFFECT_COPY));
            // The nodes moved here: the source must not delete them again.
            Effect = DROPEFFECT_NONE;
        } else if (Effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) {
            result = ProcessOLEData(source, DataObject, TargetNode, Mode, false);
        }
    } catch (...) {
        Effect = DROPEFFECT_NONE;
        result = false;
    }
    if (source != nullptr)
        source->EndUpdate();
    EndUpdate();
    return result;
}

// ---------------------------------------------------------------- cut, copy and paste

void TBaseNodeTree::CopyToClipboard()
{
    QClipboard* clipboard = SystemClipboard();
    if (FSelectionCount == 0 || clipboard == nullptr)
        return;
    // Replacing the clipboard's data frees the object there before, which
    // ends the marks of the tree it came from.
    clipboard->setMimeData(new TNtDataObject(this, true));
    MarkCutCopySelection();
    DoStateChange(tsCopyPending);
    Invalidate();
}

void TBaseNodeTree::CutToClipboard()
{
    QClipboard* clipboard = SystemClipboard();
    if (FSelectionCount == 0 || ReadOnly() || clipboard == nullptr)
        return;
    clipboard->setMimeData(new TNtDataObject(this, true));
    MarkCutCopySelection();
    DoStateChange(tsCutPending, tsCopyPending);
    Invalidate();
}

bool TBaseNodeTree::PasteFromClipboard()
{
    if (ReadOnly())
        return false;
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr)
        RaiseTreeError(QStringLiteral("Clipboard operation failed."), 2007);
    // An empty clipboard has no data object here: there is nothing to paste.
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr)
        return false;
    TBaseNodeTree* source = GetTreeFromDataObject(data);
    const bool result =
        ProcessOLEData(source, data, FFocusedNode, FDefaultPasteMode, source != nullptr && source->HasTreeState(tsCutPending));
    if (source == this)
        DoStateChange(0, tsCutPending);
    else if (source != nullptr)
        source->FinishCutOrCopy();
    return result;
}

void TBaseNodeTree::FlushClipboard()
{
    if (!HasTreeState(tsCutPending | tsCopyPending))
        return;
    DoStateChange(tsClipboardFlushing);
    struct Leave {
        TBaseNodeTree* T;
        ~Leave() { T->DoStateChange(0, tsClipboardFlushing); }
    } leave{this};
    // Every offered format is rendered now into data of the clipboard's own,
    // which no longer depends on the tree.
    if (const TNtDataObject* object = ClipboardObjectOf(this)) {
        auto* copy = new QMimeData;
        for (const QString& format : object->formats()) {
            const QByteArray data = object->data(format);
            if (!data.isEmpty())
                copy->setData(format, data);
        }
        SystemClipboard()->setMimeData(copy);
    }
    CancelCutOrCopy();
}

void TBaseNodeTree::ReleaseClipboardData()
{
    if (ClipboardObjectOf(this) != nullptr)
        SystemClipboard()->clear();
}

void TBaseNodeTree::FinishCutOrCopy()
{
    if (!HasTreeState(tsCutPending))
        return;
    PDataNode run = GetFirstNoInit();
    while (run) {
        if (!(run->States & vsCutOrCopy)) {
            run = GetNextNoInit(run);
            continue;
        }
        // Past the subtree, then the subtree goes.
        PDataNode next = run;
        while (next != FRoot && next->NextSibling == nullptr)
            next = next->Parent;
        next = next == FRoot ? nullptr : next->NextSibling;
        DeleteNode(run);
        run = next;
    }
    DoStateChange(0, tsCutPending);
}

void TBaseNodeTree::MarkCutCopySelection()
{
    if (FSelectionCount == 0)
        return;
    for (PDataNode node : GetSortedSelection(false))
        if (!(node->States & vsDisabled))
            node->States |= vsCutOrCopy;
}

Integer TBaseNodeTree::CutCopyCount()
{
    Integer count = 0;
    for (PDataNode run = GetFirstCutCopy(); run; run = GetNextCutCopy(run))
        ++count;
    return count;
}

// ------------------------------------------------------------ edit actions

bool TBaseNodeTree::ExecuteAction(TBasicAction* Action)
{
    if (TCustomControl::ExecuteAction(Action))
        return true;
    const auto* edit = dynamic_cast<const TEditAction*>(Action);
    if (edit == nullptr)
        return false;
    const bool readOnly = ReadOnly();
    switch (edit->Kind()) {
    case eaSelectAll: SelectAll(false); return true;
    case eaCopy: CopyToClipboard(); return true;
    case eaCut: if (readOnly) return false; CutToClipboard(); return true;
    case eaPaste: if (readOnly) return false; PasteFromClipboard(); return true;
    case eaDelete: if (readOnly) return false; DeleteSelectedNodes(); return true;
    }
    return false;
}
