#pragma once
// The node record every tree keeps per node, its states and check states,
// and the errors the trees raise.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <QString>

#include "platform/Types.h"

// ---------------------------------------------------------------- errors

// A run-time failure the caller can recover from; HelpContext 2001-2007.
class ENodeTreeError : public std::runtime_error {
public:
    ENodeTreeError(const QString& Msg, Integer HelpContext) : std::runtime_error(Msg.toStdString()), FHelpContext(HelpContext) {}
    Integer HelpContext() const { return FHelpContext; }

private:
    Integer FHelpContext;
};

// A broken precondition: the fixed English text, the unit and a line.
class EAssertionFailed : public std::logic_error {
public:
    EAssertionFailed(const QString& Msg, const char* Unit, int Line);
    QString Text() const { return FText; }

private:
    QString FText;
};

[[noreturn]] void RaiseTreeError(const QString& Msg, Integer HelpContext);

// ---------------------------------------------------------------- nodes

enum TDataNodeState : Cardinal {
    vsInitialized = 1u << 0,
    vsChecking = 1u << 1,
    vsCutOrCopy = 1u << 2,
    vsDisabled = 1u << 3,
    vsDeleting = 1u << 4,
    vsExpanded = 1u << 5,
    vsHasChildren = 1u << 6,
    vsVisible = 1u << 7,
    vsSelected = 1u << 8,
    vsOnFreeNodeCallRequired = 1u << 9,
    vsAllChildrenHidden = 1u << 10,
    vsReleaseCallOnUserDataRequired = 1u << 11,
    vsMultiline = 1u << 12,
    vsHeightMeasured = 1u << 13,
    vsToggling = 1u << 14,
    vsFiltered = 1u << 15,
    vsInitializing = 1u << 16,
    // The indexes of the node's children wait to be numbered again (see
    // TNodeIndex).
    vsIndexStale = 1u << 17,
};
using TDataNodeStates = Cardinal;

// A node's states as its record keeps them. The tree's worker thread reads
// them while it builds the position cache, and the main thread meanwhile
// sets some (selection, initialisation, measuring, the owner's data): each
// read and each write is one atomic access (relaxed, a plain load or store
// on the processors this runs on). Only the main thread writes them, so a
// change is a read and a write.
class TNodeStateSet {
public:
    TNodeStateSet() = default;
    TNodeStateSet(TDataNodeStates Value) : FBits(Value) {}
    operator TDataNodeStates() const { return __atomic_load_n(&FBits, __ATOMIC_RELAXED); }
    TNodeStateSet& operator=(TDataNodeStates Value)
    {
        __atomic_store_n(&FBits, Value, __ATOMIC_RELAXED);
        return *this;
    }
    TNodeStateSet& operator|=(TDataNodeStates Value) { return *this = TDataNodeStates(*this) | Value; }
    TNodeStateSet& operator&=(TDataNodeStates Value) { return *this = TDataNodeStates(*this) & Value; }

private:
    TDataNodeStates FBits = 0;
};

enum TDataNodeInitState : Cardinal {
    ivsDisabled = 1u << 0,
    ivsExpanded = 1u << 1,
    ivsHasChildren = 1u << 2,
    ivsMultiline = 1u << 3,
    ivsSelected = 1u << 4,
    ivsFiltered = 1u << 5,
    ivsReInit = 1u << 6,
};
using TDataNodeInitStates = Cardinal;

enum TCheckType : Byte { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton };
enum TCheckState : Byte {
    csUncheckedNormal,
    csUncheckedPressed,
    csCheckedNormal,
    csCheckedPressed,
    csMixedNormal,
    csMixedPressed,
    csUncheckedDisabled,
    csCheckedDisabled,
    csMixedDisabled,
};
bool IsDisabled(TCheckState s);
bool IsChecked(TCheckState s);
TCheckState GetPressed(TCheckState s);
TCheckState GetUnpressed(TCheckState s);
TCheckState GetEnabled(TCheckState s);
TCheckState GetToggled(TCheckState s);

enum TCheckImageKind { ckLightCheck, ckDarkCheck, ckLightTick, ckDarkTick, ckFlat, ckXP, ckCustom, ckSystemFlat, ckSystemDefault };

struct TDataNode;

// A node's place among its siblings, read as a number. A change in front of
// siblings (a node deleted or inserted above them) marks their parent stale
// instead of renumbering every sibling after it: deletions are noted with
// the parent (IndexGapBelow), so that a read takes a stored number less the
// deletions noted below it, and an insertion has the parent's children
// numbered again, once, when the next index is read. Reads check; stores,
// and a new last child taking its place after the stored number before it
// (Stored), do not. It stands only in a node record (it finds its node by
// its own address) and is never copied.
class TNodeIndex {
public:
    TNodeIndex() = default;
    TNodeIndex(const TNodeIndex&) = delete;
    TNodeIndex& operator=(const TNodeIndex& Other) { return *this = Cardinal(Other); }
    TNodeIndex& operator=(Cardinal Value)
    {
        FValue = Value;
        return *this;
    }
    operator Cardinal() const;
    // The number as it stands, without what a stale parent's children wait for.
    Cardinal Stored() const { return FValue; }

private:
    Cardinal FValue = 0;
};

// A link from one node record to another: the low 32 bits of the node's
// address. Every node block and every tree's hidden root lie in the lowest
// 4 GiB of the address space (TNodePool), so those bits are the address
// and reading a link costs what a pointer load costs. 0 is no node. It
// reads and writes as a node pointer.
class TNodeLink {
public:
    TNodeLink() = default;
    TNodeLink(std::nullptr_t) {}
    explicit TNodeLink(TDataNode* Node) : FLow(std::uint32_t(reinterpret_cast<std::uintptr_t>(Node))) {}
    TNodeLink& operator=(TDataNode* Node)
    {
        FLow = std::uint32_t(reinterpret_cast<std::uintptr_t>(Node));
        return *this;
    }
    operator TDataNode*() const { return reinterpret_cast<TDataNode*>(std::uintptr_t(FLow)); }
    TDataNode* operator->() const { return *this; }

private:
    std::uint32_t FLow = 0;
};

// One node: the record, then NodeDataSize bytes of user data, then the
// internal data that descendants reserved.
struct TDataNode {
    TNodeIndex Index;
    Cardinal ChildCount = 0;
    // Every field a new node starts with lies in the 16 bytes from
    // NodeHeight to TotalHeight (TNodeStart).
    Word NodeHeight = 0;
    Byte Align = 0;
    TCheckState CheckState = csUncheckedNormal;
    TNodeStateSet States;
    Cardinal TotalCount = 0;
    Cardinal TotalHeight = 0;
    TCheckType CheckType = ctNone;
    Byte Dummy = 0;
    // The hidden root has no parent: the block it stands in keeps the tree
    // that owns it (TBaseNodeTree::TreeFromNode).
    TNodeLink Parent;
    TNodeLink PrevSibling;
    TNodeLink NextSibling;
    TNodeLink FirstChild;
    TNodeLink LastChild;
};
using PDataNode = TDataNode*;
using TNodeArray = std::vector<PDataNode>;
static_assert(offsetof(TDataNode, Index) == 0, "an index finds its node at its own address");

// The index of a child of a stale parent (out of line: it renumbers the
// parent's children, or counts the deletions noted below its number).
Cardinal RepairedIndex(const TDataNode* Node);
// Node, a child of Parent with a sibling after it, is unlinked: the
// siblings after it move up by one, noted with Parent (now stale).
void NoteIndexGap(TDataNode* Parent, const TDataNode* Node);
// Parent's children are to be numbered again when one is read.
void MarkIndexesStale(TDataNode* Parent);
// The number a child appended to Parent (stale, with a last child) takes:
// the one after the last child's, no deletion noted above it.
Cardinal NumberAfterLast(TDataNode* Parent);
// The same for any parent with a last child: a plain read where none waits.
inline Cardinal NextChildNumber(TDataNode* Parent)
{
    if (Parent->States & vsIndexStale) [[unlikely]]
        return NumberAfterLast(Parent);
    return Parent->LastChild->Index.Stored() + 1;
}
// Parent's children, where they wait to be numbered again as a whole, are
// numbered now (their last is about to leave, keeping its index).
void NumberWaitingChildren(TDataNode* Parent);
// Parent's children stand numbered (or are gone): nothing waits any more.
void ForgetIndexRepair(TDataNode* Parent);

inline TNodeIndex::operator Cardinal() const
{
    const auto* node = reinterpret_cast<const TDataNode*>(this);
    if (const TDataNode* parent = node->Parent; parent != nullptr && (parent->States & vsIndexStale)) [[unlikely]]
        return RepairedIndex(node);
    return FValue;
}

// The bytes from NodeHeight to TotalHeight of a new node of a given height,
// made once per height so that a new record takes them in one copy.
struct TNodeStart {
    explicit TNodeStart(Cardinal Height)
    {
        TDataNode node;
        node.NodeHeight = Word(Height);
        node.Align = 50;
        node.States = vsVisible;
        node.TotalCount = 1;
        node.TotalHeight = Height;
        std::memcpy(Bytes, reinterpret_cast<const char*>(&node) + offsetof(TDataNode, NodeHeight), sizeof Bytes);
    }
    char Bytes[offsetof(TDataNode, TotalHeight) + sizeof(Cardinal) - offsetof(TDataNode, NodeHeight)];
};
static_assert(sizeof(TNodeStart) == 16, "a new node's start is one 16-byte copy");
static_assert(sizeof(TDataNode) == 48, "the record has no slack: a node's block is 48 bytes and its data");

// Size of the record rounded up to a pointer: where the user data starts.
constexpr Cardinal NodeRecordSize = (sizeof(TDataNode) + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);

enum TNtNodeAttachMode { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };
