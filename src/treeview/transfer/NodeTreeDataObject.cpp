// The tree's data object and the tree's side of it: which formats it
// offers, and the rendering of the tree's own node format.

#include "treeview/transfer/NodeTreeDataObject.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>

#include "platform/Streams.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/NodeStringTree.h"

// Keeps a priority-sorted registry of the clipboard formats trees can render, and tracks every
// living data object so that a tree named in a reference can be checked before use. Each registry
// entry carries a predicate saying which trees render it. A tree's own chosen descriptions filter
// the registry into the MIME types that a new data object offers; those types are fixed when the
// object is built. A data object joins the live list and its owner's list on construction and
// leaves both on destruction. Retrieval answers the reference format itself, prefers data stored
// by another party, and otherwise asks the owner tree to render on each request.
const QString TreeDataFormat = QStringLiteral("Node Tree Data");
const QString TreeReferenceFormat = QStringLiteral("Node Tree Reference");

QString ClipboardMimeType(const QString& FormatName)
{
    // Wraps a name into Qt's named-Windows-format MIME type; for example TreeDataFormat becomes
    // application/x-qt-windows-mime;value="Node Tree Data".
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(FormatName);
}

// ---------------------------------------------------------------- the format registry

namespace {
bool AnyTree(const TBaseNodeTree*)
{
    // Predicate for formats that every tree renders.
    return true;
}

bool StringTree(const TBaseNodeTree* Tree)
{
    // Only trees deriving from TCustomNodeStringTree pass, so the text formats are offered only by
    // them.
    return dynamic_cast<const TCustomNodeStringTree*>(Tree) != nullptr;
}

std::vector<TClipboardFormatListEntry>& Registry()
{
    // Filled once, with the formats the tree classes render.
    static std::vector<TClipboardFormatListEntry> list = [] {
        std::vector<TClipboardFormatListEntry> l;
        l.push_back({TreeDataFormat, ClipboardMimeType(TreeDataFormat), AnyTree, 50});
        l.push_back({QStringLiteral("HTML Format"), QStringLiteral("text/html"), StringTree, 80});
        l.push_back({QStringLiteral("Rich Text Format Without Objects"), ClipboardMimeType(QStringLiteral("Rich Text Format Without Objects")),
                     StringTree, 84});
        l.push_back({QStringLiteral("Rich Text Format"), QStringLiteral("text/rtf"), StringTree, 85});
        l.push_back({QStringLiteral("CSV"), QStringLiteral("text/csv"), StringTree, 90});
        l.push_back({QStringLiteral("Plain text"), QStringLiteral("text/plain"), StringTree, 100});
        l.push_back({QStringLiteral("Unicode text"), QStringLiteral("text/plain;charset=utf-8"), StringTree, 95});
        // Ascending priority puts lower numbers first in every enumeration; the stable sort keeps
        // insertion order among equal priorities, so here Unicode text (95) moves ahead of Plain
        // text (100).
        std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.Priority < b.Priority; });
        return l;
    }();
    return list;
}
} // namespace

void TClipboardFormatList::Add(const QString& Description, const QString& MimeType, bool (*Renders)(const TBaseNodeTree*), Cardinal Priority)
{
    auto& list = Registry();
    // Duplicates are not rejected: a second entry with the same description is kept alongside the
    // first.
    list.push_back({Description, MimeType, Renders, Priority});
    // Re-sorted after each addition so enumeration order stays by priority.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Priority < b.Priority; });
}

void TClipboardFormatList::Clear()
{
    // Removes the built-in formats too; they do not come back, because the static list is filled
    // only once.
    Registry().clear();
}

QStringList TClipboardFormatList::EnumerateFormats(const TBaseNodeTree* Tree, const QStringList* Allowed)
{
    QStringList result;
    // A null Allowed list lets every format this tree renders through; otherwise descriptions are
    // matched case-insensitively.
    for (const auto& entry : Registry())
        if (entry.Renders(Tree) && (Allowed == nullptr || Allowed->contains(entry.Description, Qt::CaseInsensitive)))
            result.append(entry.MimeType);
    return result;
}

QStringList TClipboardFormatList::EnumerateDescriptions(const TBaseNodeTree* Tree)
{
    QStringList result;
    for (const auto& entry : Registry())
        if (entry.Renders(Tree))
            result.append(entry.Description);
    return result;
}

const TClipboardFormatListEntry* TClipboardFormatList::FindFormat(const QString& Description)
{
    const auto& list = Registry();
    // Scanned from the back, so among duplicate descriptions the entry with the highest priority
    // wins, and the last added wins among equal priorities.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->Description.compare(Description, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

Integer TClipboardFormats::IndexOf(const QString& S) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (FItems[i].compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Integer TClipboardFormats::Add(const QString& S)
{
    const TClipboardFormatListEntry* entry = TClipboardFormatList::FindFormat(S);
    // Unknown descriptions, and formats the owner tree cannot render, are refused with -1.
    if (entry == nullptr || !entry->Renders(FOwner))
        return -1;
    const Integer existing = IndexOf(S);
    // A duplicate returns the index it already has instead of adding it again.
    if (existing >= 0)
        return existing;
    // FItems stays sorted case-insensitively; for example, adding "HTML Format" to {"CSV", "Plain
    // text"} inserts it at index 1.
    auto at = std::lower_bound(FItems.begin(), FItems.end(), S, [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const Integer index = Integer(at - FItems.begin());
    FItems.insert(index, S);
    return index;
}

namespace {
// Every data object alive, so that a tree named by a reference can be checked.
// Never freed: the clipboard may still hold a data object when the program's
// statics go, and that object leaves the list when the clipboard lets it go.
std::vector<TNtDataObject*>& LiveObjects()
{
    // Allocated on the heap and never deleted, for the reason given above.
    static auto* objects = new std::vector<TNtDataObject*>;
    return *objects;
}
} // namespace

TBaseNodeTree* TNtDataObject::LiveOwner(const TBaseNodeTree* Tree)
{
    if (Tree == nullptr)
        return nullptr;
    // Only pointer identity is compared: the candidate tree is never dereferenced unless a living
    // object names it as owner.
    for (TNtDataObject* object : LiveObjects())
        if (object->FOwner == Tree)
            return object->FOwner;
    return nullptr;
}

TNtDataObject::TNtDataObject(TBaseNodeTree* AOwner, bool ForClipboard) : FOwner(AOwner), FForClipboard(ForClipboard)
{
    // Registered before anything else, so that LiveOwner can vouch for this object's owner as long
    // as the object lives.
    LiveObjects().push_back(this);
    if (FOwner != nullptr) {
        FOwner->FDataObjects.push_back(this);
        // The offered formats are collected once, here; later changes to the tree's clipboard
        // formats do not affect this object.
        FOwner->CollectClipboardFormats(FFormatEtcArray);
    }
}

TNtDataObject::~TNtDataObject()
{
    auto& live = LiveObjects();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // An object whose owner was detached has nothing more to undo.
    if (FOwner == nullptr)
        return;
    auto& list = FOwner->FDataObjects;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The cut or copy marks go with the clipboard's data, unless a flush
    // (which ends them itself) released it.
    if (FForClipboard && !FOwner->HasTreeState(tsClipboardFlushing))
        FOwner->CancelCutOrCopy();
}

QStringList TNtDataObject::formats() const
{
    // Offered formats come first, then any formats stored through setData that are not already
    // offered.
    QStringList result = FFormatEtcArray;
    for (const QString& stored : QMimeData::formats())
        if (!result.contains(stored))
            result.append(stored);
    return result;
}

bool TNtDataObject::hasFormat(const QString& MimeType) const
{
    return formats().contains(MimeType);
}

QVariant TNtDataObject::retrieveData(const QString& MimeType, QMetaType Type) const
{
    // The reference is answered whether offered or not, but never once the
    // clipboard is flushed: the data then outlive any link into this process.
    if (MimeType == ClipboardMimeType(TreeReferenceFormat)) {
        // A detached object, or one read during a flush, gives no reference.
        if (FOwner == nullptr || FOwner->HasTreeState(tsClipboardFlushing))
            return QVariant();
        // Layout: 4 bytes of process id, then 8 bytes of the owner's address, both little-endian,
        // 12 bytes in all.
        QByteArray reference(12, 0);
        qToLittleEndian<quint32>(quint32(QCoreApplication::applicationPid()), reference.data());
        qToLittleEndian<quint64>(quint64(reinterpret_cast<quintptr>(FOwner)), reference.data() + 4);
        return reference;
    }
    // What another party stored wins over rendering.
    if (QMimeData::formats().contains(MimeType))
        return QMimeData::retrieveData(MimeType, Type);
    // Only offered formats are rendered; anything else gives an empty value.
    if (FOwner == nullptr || !FFormatEtcArray.contains(MimeType))
        return QVariant();
    try {
        QByteArray data;
        // FForClipboard decides what gets rendered: the cut or copy set for the clipboard, or the
        // selection for a drag.
        if (FOwner->RenderOLEData(MimeType, data, FForClipboard))
            return data;
    } catch (...) {
        // A failed rendering gives the consumer nothing rather than half.
    }
    return QVariant();
}

// ---------------------------------------------------------------- the tree's side

void TBaseNodeTree::CollectClipboardFormats(QStringList& Formats)
{
    // The registry is filtered by this tree's own chosen descriptions, and then the user handler
    // may edit the result.
    Formats = TClipboardFormatList::EnumerateFormats(this, &FClipboardFormats->Strings());
    DoGetUserClipboardFormats(Formats);
}

void TBaseNodeTree::SetClipboardFormats(const QStringList& Value)
{
    FClipboardFormats->Clear();
    // Names that Add refuses are dropped silently, and duplicates end up only once.
    for (const QString& s : Value)
        FClipboardFormats->Add(s);
}

void TBaseNodeTree::DoGetUserClipboardFormats(QStringList& Formats)
{
    if (OnGetUserClipboardFormats)
        OnGetUserClipboardFormats(this, Formats);
}

bool TBaseNodeTree::RenderOLEData(const QString& Format, QByteArray& Data, bool ForClipboard)
{
    Data.clear();
    // Every format other than the node format is left to the user handler.
    if (Format != ClipboardMimeType(TreeDataFormat))
        return DoRenderOLEData(Format, Data, ForClipboard);
    // The nodes in tree order, none with an ancestor among them, written
    // one after the other without a stream header, behind their byte count.
    const TNodeArray nodes = ForClipboard ? GetSortedCutCopySet(true) : GetSortedSelection(true);
    TMemoryStream stream;
    for (PDataNode node : nodes)
        WriteNode(&stream, node);
    // An empty set renders nothing, so retrieveData gives an empty value.
    if (stream.Size() == 0)
        return false;
    QByteArray count(4, 0);
    // The prefix counts bytes, not nodes: for example, two nodes written as 40 and 60 bytes give a
    // count of 100 and a block of 104 bytes.
    qToLittleEndian<qint32>(qint32(stream.Size()), count.data());
    Data = count + stream.Bytes();
    return true;
}

bool TBaseNodeTree::DoRenderOLEData(const QString& Format, QByteArray& Data, bool ForClipboard)
{
    bool rendered = false;
    // rendered stays false unless the handler sets it.
    if (OnRenderOLEData)
        OnRenderOLEData(this, Format, ForClipboard, Data, rendered);
    return rendered;
}

TNodeArray TBaseNodeTree::GetSortedCutCopySet(bool Resolve)
{
    TNodeArray result;
    PDataNode run = GetFirstNoInit();
    while (run) {
        if (!(run->States & vsCutOrCopy)) {
            run = GetNextNoInit(run);
            continue;
        }
        result.push_back(run);
        if (!Resolve) {
            run = GetNextNoInit(run);
            continue;
        }
        // A taken node's subtree is skipped.
        while (run != FRoot && run->NextSibling == nullptr)
            run = run->Parent;
        // Climbs to the first ancestor that has a next sibling; for example, the last child of the
        // last child of A continues at A's next sibling, or ends at the root.
        run = run == FRoot ? nullptr : run->NextSibling;
    }
    return result;
}

void TBaseNodeTree::CancelCutOrCopy()
{
    // Marks are cleared only while a cut or copy is pending, but both pending states are dropped
    // in every case.
    if (HasTreeState(tsCutPending | tsCopyPending))
        for (PDataNode run = GetFirstNoInit(); run; run = GetNextNoInit(run))
            run->States &= ~vsCutOrCopy;
    DoStateChange(0, tsCutPending | tsCopyPending);
}

void TBaseNodeTree::DetachDataObjects()
{
    // Data objects that outlive the tree lose their owner, so afterwards they render nothing and
    // give no reference.
    for (TNtDataObject* object : FDataObjects)
        object->FOwner = nullptr;
    FDataObjects.clear();
}
