#pragma once
// Private to the tree's source files: the shared resources of all trees,
// the worker thread's entry points, and the paint-side objects that need Qt.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/Canvas.h"
#include "platform/ListsChunked.h"
#include "platform/ScrollFrame.h"
#include "treeview/BaseNodeTree.h"
#include "treeview/NodeWatcher.h"
#include "treeview/transfer/NodeTreeDragManager.h"

class TCustomImageList;

#define TREE_ASSERT(cond, msg) Assert((cond), (msg), __LINE__)

// Options of ScrollToOffset.
constexpr Cardinal soRepaintHeader = 1;
constexpr Cardinal soRepaintScrollBars = 2;
constexpr Cardinal soScrollClientArea = 4;
constexpr Cardinal soUpdateScrollBars = 8;
constexpr Cardinal AllScrollOptions = 15;
// Directions of automatic scrolling.
constexpr Cardinal sdLeft = 1, sdUp = 2, sdRight = 4, sdDown = 8;

namespace NodeTreesShared {
// Created by the first tree, released at the end of the process.
void PrepareSharedResources();
bool Prepared();
TCustomImageList* CheckImageList(TCheckImageKind Kind);
TCustomImageList* UtilityImages();
// The system colours changed: the strips drawn in them are drawn again, when
// a tree next paints them (the XP strip keeps its own colours).
void ReloadColourMappedImages();
} // namespace NodeTreesShared

// The one worker thread that builds the position caches of large trees.
namespace NodeTreesWorker {
void AddThreadReference(TBaseNodeTree* Tree);
void ReleaseThreadReference(TBaseNodeTree* Tree);
bool Exists();
void AddTree(TBaseNodeTree* Tree);
void RemoveTree(TBaseNodeTree* Tree);
bool IsWorkerThread();
// Runs Call on the main thread and waits for it (from the worker only).
void Synchronize(const std::function<void()>& Call);
// True on the main thread while it runs such a call: the worker stands still.
bool InWorkerCall();
// Runs Fn on the main thread as soon as the worker's call running now has
// ended, when the event loop delivered it (else with the next one it does).
void AfterCall(std::function<void()> Fn);
} // namespace NodeTreesWorker

// The row bitmap of PaintTree: a 32-bit image with a canvas on it.
struct TBaseNodeTree::TRowBuffer {
    QImage Image;
    QPainter Painter;
    TCanvas Canvas;
    void Resize(int width, int height)
    {
        if (Image.width() == width && Image.height() == height && Painter.isActive())
            return;
        Canvas.EndPaint();
        if (Painter.isActive())
            Painter.end();
        Image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        Painter.begin(&Image);
        Canvas.BeginPaint(&Painter);
    }
    void Release()
    {
        Canvas.EndPaint();
        if (Painter.isActive())
            Painter.end();
    }
};

// The 8 x 8 line pattern: set bits show the background, clear ones the line.
struct TBaseNodeTree::TLineBrush {
    unsigned char Bits[8] = {};
    QRgb CachedInk = 0;
    QRgb CachedBack = 0;
    QBrush Brush;
    bool Valid = false;
    const QBrush& For(QRgb ink, QRgb back)
    {
        if (!Valid || ink != CachedInk || back != CachedBack) {
            QImage tex(8, 8, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < 8; ++y) {
                auto* line = reinterpret_cast<QRgb*>(tex.scanLine(y));
                for (int x = 0; x < 8; ++x)
                    line[x] = (Bits[y] & (0x80 >> x)) ? back : ink;
            }
            Brush = QBrush(tex);
            CachedInk = ink;
            CachedBack = back;
            Valid = true;
            for (QImage& c : Columns)
                c = QImage();
        }
        return Brush;
    }
    // Column X (0 to 7) of the brush For made last, repeated down at least
    // Length rows from the pattern's first: a vertical line is copied from
    // it, where a textured fill takes a span per row.
    const QImage& Column(int X, int Length)
    {
        QImage& c = Columns[X];
        if (c.height() < Length) {
            c = QImage(1, Length, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < Length; ++y)
                *reinterpret_cast<QRgb*>(c.scanLine(y)) = (Bits[y & 7] & (0x80 >> X)) ? CachedBack : CachedInk;
        }
        return c;
    }
    QImage Columns[8];
};

// A height being measured: what it asks of the view waits (SettleWaits).
struct TBaseNodeTree::TMeasuring {
    explicit TMeasuring(TBaseNodeTree& T) : Tree(T) { ++T.FMeasuring; }
    ~TMeasuring() { --Tree.FMeasuring; }
    TMeasuring(const TMeasuring&) = delete;
    TMeasuring& operator=(const TMeasuring&) = delete;
    TBaseNodeTree& Tree;
};

// One of the tree's counts raised for a scope. The owner's handlers may
// free the tree inside it; TreeGone then tells the step to touch nothing
// more (and the count is not lowered).
struct TBaseNodeTree::TCountScope {
    TCountScope(TBaseNodeTree& T, Cardinal& Count) : Count(Count), Live(T.FLive) { ++Count; }
    ~TCountScope()
    {
        if (!Live.expired())
            --Count;
    }
    TCountScope(const TCountScope&) = delete;
    TCountScope& operator=(const TCountScope&) = delete;
    bool TreeGone() const { return Live.expired(); }
    Cardinal& Count;
    std::weak_ptr<const bool> Live;
};

// A step of the tree (a message it handles, its settling): while one runs,
// what a measurement asked waits.
struct TBaseNodeTree::TStepScope : TCountScope {
    explicit TStepScope(TBaseNodeTree& T) : TCountScope(T, T.FStepDepth) {}
};

// The owner's handler that the tree asks about a node runs inside a walk:
// what it deletes, moves or sorts waits until the step is over (DeletionWaits,
// MoveWaits, SortWaits).
struct TBaseNodeTree::TAskingOwner : TCountScope {
    explicit TAskingOwner(TBaseNodeTree& T) : TCountScope(T, T.FAskingOwner) {}
};

// The children of the parent whose append was sorted last (AddChild with
// automatic sorting), in their order, kept so that the next append to it
// is sorted in by bisection while nothing but appends changed its children
// meanwhile (FOrderStamp, FNodesFreed): the node that append placed is
// placed again first, as its owner fills its data after AddChild.
struct TBaseNodeTree::TAppendSort {
    PDataNode Parent = nullptr;
    TColumnIndex Column = NoColumn;
    TSortDirection Direction = sdAscending;
    Cardinal Stamp = 0;
    std::size_t Freed = 0;
    // In chunks: a node goes in or out of any place moving one chunk.
    TChunkedList<PDataNode> Order;
    PDataNode Last = nullptr;
    std::size_t LastPlace = 0;

    void Assign(const std::vector<PDataNode>& Nodes) { Order.assign(std::vector<PDataNode>(Nodes)); }
    std::size_t Count() const { return Order.size(); }
    PDataNode At(std::size_t Place) const { return Order[Place]; }
    void Insert(std::size_t Place, PDataNode Node) { Order.insert(Place, Node); }
    void Erase(std::size_t Place) { Order.erase(Place); }
};

// The frame with the scroll bars around the client window.
struct TBaseNodeTree::TScrollParts {
    std::unique_ptr<TScrollFrame> Frame;
};

// The row after a shown Node when children are shown below their parent:
// the cache walk's step, the same as NextVisibleNoInit with the node known
// to be shown, kept small since it runs once per row of the tree. NotARow:
// vsFiltered when filtered nodes are not shown, else nothing.
inline PDataNode TBaseNodeTree::NextShownRow(PDataNode Node, TDataNodeStates NotARow) const
{
    for (;;) {
        PDataNode candidate = nullptr;
        PDataNode run = Node;
        if ((Node->States & vsExpanded) && Node->FirstChild) {
            run = Node->FirstChild;
            if (run->States & vsVisible)
                candidate = run;
        }
        while (candidate == nullptr) {
            PDataNode sib = run->NextSibling;
            while (sib && !(sib->States & vsVisible))
                sib = sib->NextSibling;
            if (sib) {
                candidate = sib;
                break;
            }
            run = run->Parent;
            if (run == FRoot)
                return nullptr;
        }
        if (!(candidate->States & NotARow))
            return candidate;
        Node = candidate;
    }
}

// Narrows the span Left..Right to a text of Width aligned in it, when the
// text is narrower than the span.
inline void FitTextSpan(TAlignment Alignment, Integer Width, Integer& Left, Integer& Right)
{
    if (Width >= Right - Left)
        return;
    switch (Alignment) {
    case taLeftJustify: Right = Left + Width; break;
    case taRightJustify: Left = Right - Width; break;
    case taCenter:
        Left = (Left + Right - Width) / 2;
        Right = Left + Width;
        break;
    }
}

inline bool TBaseNodeTree::AutoSortWanted() const
{
    // Without a comparison handler nothing sorts: looked for before the header is asked.
    return (FOptions->FAutoOptions & toAutoSort) && OnCompareNodes && SortsByComparing();
}

// The size of a node's block: the record, DataSize bytes of user data and
// the internal data. With user data it is a multiple of 8, so that the
// pool puts the block on a multiple of 8 and the user data can hold
// pointers; without, a multiple of 4 is enough for the record.
inline std::size_t NodeBlockSize(Cardinal DataSize, Cardinal InternalSize)
{
    const std::size_t size = NodeRecordSize + DataSize + InternalSize;
    return DataSize == 0 ? size : (size + 7) & ~std::size_t(7);
}

// A zeroed node block from the pool with the fields every new node starts with.
inline PDataNode NewNodeRecord(TNodePool& Pool, std::size_t Size, const TNodeStart& Start)
{
    return InitNodeRecord(Pool.Allocate(Size), Start);
}

// Carries Child, just linked under Node, into the visible count, the
// subtree heights and the subtree counts: Node's at once, its ancestors'
// when a reader catches up, so that appends down a chain of any depth cost
// one step each, inside an update or not. The root has nothing above it to
// catch up, but is noted all the same: the short road of AddChild counts on
// its parent being the pending one.
[[gnu::always_inline]] inline void TBaseNodeTree::CountLinkedChild(PDataNode Node, PDataNode Child)
{
    ShowLinkedChild(Node, Child);
    ++Node->TotalCount;
    AddPendingCount(Node);
}

// The visible count and the subtree heights of CountLinkedChild.
[[gnu::always_inline]] inline void TBaseNodeTree::ShowLinkedChild(PDataNode Node, PDataNode Child)
{
    if (Node->States & vsExpanded) {
        if (FullyVisible(Node))
            ++FVisibleCount;
        // Inside an update the root's height is its own business: nothing
        // above it waits, and the range follows when the update ends.
        if (Node == FRoot && FUpdateCount != 0)
            FRoot->TotalHeight += Child->TotalHeight;
        else
            PropagateTotalHeight(Node, Integer(Child->TotalHeight), true);
    }
}

// Whether appends to Parent (resolved, the root for none) may take the
// short road while updates are held: the last append cancelled the edit,
// initialised the parent, gave it a last child, stopped and invalidated the
// position cache and collected the structure change, and the node size is
// settled. Asked after an append inside an update (NoteHeldAppend); the
// answer stands until ForgetHeldAppend. The parent keeps a last child till
// then: taking a child away catches up the counts or frees a node, and
// either forgets the answer.
inline bool TBaseNodeTree::CanAppendHeld(PDataNode Parent) const
{
    return FPendingCountNode == Parent && !(FOptions->FMiscOptions & (toReadOnly | toVariableNodeHeight)) &&
           (TreeStates() & HeldAppendWatched) == HeldAppendSettled &&
           FLastStructureChangeNode == (Parent == FRoot ? nullptr : Parent) && FLastStructureChangeReason == crAccumulated &&
           !(FRunningTimers & (1u << StructureChangeTimer)) && (Parent->States & (vsInitialized | vsIndexStale)) == vsInitialized &&
           Parent->LastChild != nullptr &&
           FNodeDataSize >= 0 &&
           !HasState(csDesigning) && FNodePool.HasFreshSlot(NodeBlockSize(Cardinal(FNodeDataSize), FTotalInternalDataSize)) &&
           !FQueuedForValidation.load(std::memory_order_acquire);
}

