// Node geometry: heights and their measuring, the scroll ranges, the
// position cache of large trees, the node at a position, display rectangles
// and the hit test.

#include "platform/Bitmap.h"
#include "platform/ImageList.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

// The position cache's look-ups that only this file takes.
struct TBaseNodeTree::TGeometrySteps {
    // Binary search for the last cache entry whose AbsoluteTop is at or above Position, that is,
    // not greater than it. Returns that entry's node and writes its top to CurrentTop. When the
    // cache is empty, or Position lies before the first entry, it returns null and CurrentTop is
    // 0.
    static PDataNode FindCacheEntryByPosition(const TBaseNodeTree& T, Cardinal Position, Cardinal& CurrentTop);
    // Returns the last cache entry that is not after Node in document order, found through
    // CacheIndexOfNode, and writes that entry's top to CurrentTop. Returns null with CurrentTop 0
    // when no entry qualifies.
    static PDataNode FindCacheEntryByNode(TBaseNodeTree& T, PDataNode Node, Cardinal& CurrentTop);
};

// ---------------------------------------------------------------- heights

Cardinal TBaseNodeTree::GetNodeHeight(PDataNode Node)
{
    // Null and the hidden root have no row of their own, so their height is 0.
    if (Node == nullptr || Node == FRoot)
        return 0;
    // With fixed heights, or while the node is being deleted, the stored height is returned
    // unmeasured. A deleting node therefore never reaches the owner's measure handler.
    if (!(FOptions->FMiscOptions & toVariableNodeHeight) || (Node->States & vsDeleting))
        return Node->NodeHeight;
    // Each node is measured at most once. MeasureItemHeight sets vsHeightMeasured, so later calls
    // return the stored height directly.
    if (!(Node->States & vsHeightMeasured)) {
        // The node is initialized before measuring, so the measure handler sees its data. The
        // TMeasuring guard spans the whole step.
        auto measure = [this, Node] {
            const TMeasuring measuring(*this);
            if (!(Node->States & vsInitialized))
                InitNode(Node);
            MeasureItemHeight(Canvas(), Node);
        };
        // On the worker thread the measuring goes through NodeTreesWorker::Synchronize rather than
        // running directly, the same way CacheRowHeight does it.
        if (NodeTreesWorker::IsWorkerThread())
            NodeTreesWorker::Synchronize(measure);
        else
            measure();
    }
    // After measuring, this is the height as SetNodeHeight stored it, capped to a Word.
    return Node->NodeHeight;
}

void TBaseNodeTree::MeasureItemHeight(TCanvas* Canvas, PDataNode Node)
{
    // The flag is set before the fixed-height check below. Fixed-height trees therefore also mark
    // the node measured and never come back here.
    if (Node->States & vsHeightMeasured)
        return;
    if (Node == FHeldAppendParent)
        ForgetHeldAppend();  // the road appends to a parent not measured
    // The flag is set before DoMeasureItem runs. A handler that asks for this node's height again
    // gets the stored value through GetNodeHeight instead of re-entering this method.
    Node->States |= vsHeightMeasured;
    if (!(FOptions->FMiscOptions & toVariableNodeHeight))
        return;
    const TMeasuring measuring(*this);
    // The handler starts from the current height. A negative answer becomes 0 before
    // SetNodeHeight, for example -5 gives 0.
    Integer newHeight = Node->NodeHeight;
    DoMeasureItem(Canvas, Node, newHeight);
    SetNodeHeight(Node, Cardinal(std::max<Integer>(newHeight, 0)));
}

// NodeHeight is in-out. Without an OnMeasureItem handler it comes back unchanged, so
// MeasureItemHeight's SetNodeHeight call does nothing.
void TBaseNodeTree::DoMeasureItem(TCanvas* TargetCanvas, PDataNode Node, Integer& NodeHeight)
{
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    if (OnMeasureItem) {
        const TAskingOwner asking(*this);
        OnMeasureItem(this, TargetCanvas, Node, NodeHeight);
    }
}

void TBaseNodeTree::SetNodeHeight(PDataNode Node, Cardinal Value)
{
    // Null, the root, an unchanged value and a read-only tree leave everything as it is.
    if (Node == nullptr || Node == FRoot || Value == Node->NodeHeight || ReadOnly())
        return;
    // The node the position cache's validation measures as it walks: the
    // cache is built with its new height. Any other height changed stops a
    // validation first (the worker reads the heights) and outdates the cache.
    const bool cacheMeasure = Node == FCacheMeasuring;
    if (!cacheMeasure)
        StopCacheValidation();
    // The signed change that PropagateTotalHeight adds to the ancestors' totals. Example: 18 to 30
    // gives +12.
    const Integer difference = Integer(Value) - Integer(Node->NodeHeight);
    // NodeHeight is a Word, so a requested height above 0xFFFF is stored capped.
    Node->NodeHeight = Word(std::min<Cardinal>(Value, 0xFFFF));
    // A filtered node does not count in its ancestors' totals. Only its own stored height changes,
    // and the totals and the cache stay untouched.
    if (IsEffectivelyFiltered(Node))
        return;
    PropagateTotalHeight(Node, difference, true);
    UpdateEditBounds();
    if (!cacheMeasure)
        InvalidatePositionCache();
    // No scroll or repaint work happens when the row is not shown, while updates are pending, or
    // during a sizing.
    if (!FullyVisible(Node) || IsEffectivelyFiltered(Node) || FUpdateCount > 0 || HasTreeState(tsSizing))
        return;
    if (cacheMeasure) {
        // Measured by the cache's walk: the range changed under the offset
        // even when the walk is stopped before it ends.
        RequestSettle();
        return;
    }
    // While a paint is running, no validation request or redraw is started from here. Otherwise
    // every row from this node down has moved, so all of them are redrawn.
    if (!HasTreeState(tsPainting)) {
        RequestCacheValidation();
        InvalidateToBottom(Node);
    }
    // Measured as a walk or a paint passes the row: the bars and the offset
    // follow once that step is over (SettleWaits).
    UpdateScrollBars(true);
}

void TBaseNodeTree::SetDefaultNodeHeight(Cardinal Value)
{
    // Zero is not a valid default: it falls back to 18.
    if (Value == 0)
        Value = 18;
    if (Value == FDefaultNodeHeight)
        return;
    const Integer delta = Integer(Value) - Integer(FDefaultNodeHeight);
    // The root's total and its own height shift by the same delta, so TotalHeight minus
    // NodeHeight, the row sum that UpdateVerticalRange uses, is left as it was. Example: default
    // 18 to 24 adds 6 to both.
    FRoot->TotalHeight = Cardinal(Integer(FRoot->TotalHeight) + delta);
    FRoot->NodeHeight = Word(Integer(FRoot->NodeHeight) + delta);
    FDefaultNodeHeight = Value;
    FNodeStart = TNodeStart(Value);
    InvalidatePositionCache();
    // The view is refreshed only with a window handle, outside loading and with no update pending.
    // The refresh revalidates the cache, resets the bars, brings the focused node into view
    // (centered when toCenterScrollIntoView is set) and repaints.
    if (FUpdateCount == 0 && HandleAllocated() && !HasState(csLoading)) {
        RequestCacheValidation();
        UpdateScrollBars(true);
        ScrollIntoView(FFocusedNode, (FOptions->FSelectionOptions & toCenterScrollIntoView) != 0, true);
        Invalidate();
    }
}

// Only with toAutoChangeScale. The default height grows to the text height of the control's font
// and never shrinks: default 18 with text height 20 becomes 20, while text height 16 leaves 18.
void TBaseNodeTree::FitDefaultNodeHeightToFont()
{
    if (!(FOptions->FAutoOptions & toAutoChangeScale))
        return;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    const Integer h = c->TextHeight(QStringLiteral("Tg"));
    if (h > 0 && Integer(FDefaultNodeHeight) < h)
        SetDefaultNodeHeight(Cardinal(h));
}

void TBaseNodeTree::SetIndent(Cardinal Value)
{
    if (Value == FIndent)
        return;
    FIndent = Value;
    if (!HasState(csLoading) && FUpdateCount == 0 && HandleAllocated()) {
        // The indent enters the widest-row extent that UpdateHorizontalRange measures, so the bars
        // are updated as well as the picture.
        UpdateScrollBars(true);
        Invalidate();
    }
}

void TBaseNodeTree::SetMargin(Integer Value)
{
    if (Value == FMargin)
        return;
    FMargin = Value;
    // Unlike SetTextMargin and SetAlignment, this repaint also waits for a window handle.
    if (HandleAllocated() && !HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetTextMargin(Integer Value)
{
    if (Value == FTextMargin)
        return;
    FTextMargin = Value;
    if (!HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    if (!HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetNodeAlignment(TNtNodeAlignment Value)
{
    if (Value == FNodeAlignment)
        return;
    FNodeAlignment = Value;
    if (HandleAllocated() && !HasState(csReading))
        Invalidate();
}

void TBaseNodeTree::SetBottomSpace(Cardinal Value)
{
    if (Value == FBottomSpace)
        return;
    FBottomSpace = Value;
    // The bottom space only adds to the vertical range (UpdateVerticalRange), so only the vertical
    // bar is updated and nothing is repainted here.
    UpdateVerticalScrollBar(true);
}

void TBaseNodeTree::SetMultiline(PDataNode Node, bool Value)
{
    if (Node == nullptr || Node == FRoot || bool(Node->States & vsMultiline) == Value)
        return;
    if (Value)
        Node->States |= vsMultiline;
    else
        Node->States &= ~vsMultiline;
    // Inside BeginUpdate/EndUpdate no redraw is made for the row.
    if (FUpdateCount == 0)
        InvalidateNode(Node);
}

void TBaseNodeTree::SetVerticalAlignment(PDataNode Node, Byte Value)
{
    // Align is clamped to 0..100, so 150 is stored as 100. Node is not checked for null here.
    Value = std::min<Byte>(Value, 100);
    if (Node->Align == Value)
        return;
    Node->Align = Value;
    if (FullyVisible(Node) && !IsEffectivelyFiltered(Node))
        InvalidateNode(Node);
}

// ---------------------------------------------------------------- ranges

void TBaseNodeTree::UpdateVerticalRange()
{
    // The range is the sum of all rows (the root's total less its own height) plus the bottom
    // space, floored at 0. Example: total 1018, root 18, bottom 10 gives 1010.
    const Int64 r = Int64(FRoot->TotalHeight) + FBottomSpace - FRoot->NodeHeight;
    FRangeY = Cardinal(std::max<Int64>(r, 0));
}

void TBaseNodeTree::UpdateHorizontalRange()
{
    // With columns, the width is the columns' total. Without columns, it is the widest row in
    // view.
    if (FHeader->UseColumns())
        FRangeX = Cardinal(std::max<Integer>(FHeader->Columns()->TotalWidth(), 0));
    else {
        TWidestExtent& w = FWidestExtent;
        // The kept measure is reused while WidestExtentCurrent reports it still valid. Otherwise
        // it is measured anew and stored with the offset, height, visible count, indent and margin
        // it was taken at.
        if (!(w.Kept && WidestExtentCurrent()))
            w = {true, FOffsetY, Height(), FVisibleCount, FIndent, FMargin, GetWidestNodeExtent()};
        FRangeX = Cardinal(std::max<Integer>(w.Value, 0));
    }
}

void TBaseNodeTree::UpdateRanges()
{
    UpdateVerticalRange();
    UpdateHorizontalRange();
}

Integer TBaseNodeTree::CheckImageWidth() const
{
    // No check image list means check boxes take no width.
    return FCheckImages ? FCheckImages->Width() : 0;
}

bool TBaseNodeTree::ShowCheckImages() const
{
    return (FOptions->FMiscOptions & toCheckSupport) && FCheckImages != nullptr;
}

// Whether Node, appended and shown, lies below every row the widest extent
// was measured on, the view being otherwise as it was then: it is the last
// row of the tree (last in document order, and no parent's row drawn below
// it) and its top is below the window's height, where the measure stops.
// Those rows' widest extent stands.
bool TBaseNodeTree::AppendedBelowView(PDataNode Node) const
{
    if (!WidestExtentCurrent(1))
        return false;
    // When children are drawn above their parents, a child's row is not the last one drawn, so
    // only top-level nodes can qualify.
    if ((FOptions->FPaintOptions & toChildrenAbove) && Node->Parent != FRoot)
        return false;
    // A next sibling anywhere on the ancestor chain means more rows follow this one.
    for (PDataNode run = Node; run != FRoot; run = run->Parent)
        if (run->NextSibling != nullptr)
            return false;
    // Node is the last row, so its top is all the rows minus its own subtree. Example: root total
    // 1018, root own 18, node total 18 gives 982. With FOffsetY -500 that is window y 482, below a
    // 400-pixel window.
    const Int64 top = Int64(FRoot->TotalHeight) - FRoot->NodeHeight - Node->TotalHeight;
    return top + FOffsetY > Height();
}

Integer TBaseNodeTree::GetWidestNodeExtent()
{
    Integer nodeTop = 0;
    // The walk starts at the row at the window's top. nodeTop comes back in window coordinates,
    // matching the Height() limit below.
    PDataNode node = GetNodeAt(0, 0, true, nodeTop);
    if (node == nullptr)
        return 0;
    const bool showRoot = (FOptions->FPaintOptions & toShowRoot) != 0;
    // Example: level 2 with toShowRoot and indent 20 gives 60. The image widths below are the same
    // for every row, so they are added once.
    Integer textLeft = Integer(GetNodeLevel(node) + (showRoot ? 1 : 0)) * Integer(FIndent);
    if (FStateImages)
        textLeft += FStateImages->Width() + 2;
    if (FImages)
        textLeft += FImages->Width() + 2;
    const Integer checkWidth = ShowCheckImages() ? CheckImageWidth() + 2 : 0;
    Integer result = 0;
    const Integer height = Height();
    for (;;) {
        if (!(node->States & vsInitialized))
            InitNode(node);
        // The check box width counts only for nodes that have a check type.
        const Integer check = node->CheckType != ctNone ? checkWidth : 0;
        const Integer w = GetNodeWidth(node, NoColumn, nullptr) + GetNodeExtraWidth(node, NoColumn, nullptr);
        result = std::max(result, textLeft + check + w);
        nodeTop += Integer(GetNodeHeight(node));
        // Rows are measured until one ends past the window's bottom. Rows further down do not
        // count toward this extent.
        if (nodeTop > height)
            break;
        PDataNode next = GetNextVisible(node, true);
        if (next == nullptr)
            break;
        // The indent is moved by the level change between consecutive rows instead of recounting
        // each node's level.
        textLeft += CountLevelDifference(node, next) * Integer(FIndent);
        node = next;
    }
    // The margin is added once, after the widest row is found.
    return result + FMargin;
}

TRect TBaseNodeTree::GetTreeRect() const
{
    // The tree rectangle is at least the client area, and larger where a range exceeds it.
    return TRect(0, 0, std::max<Integer>(ClientWidth(), Integer(FRangeX)), std::max<Integer>(ClientHeight(), Integer(FRangeY)));
}

// ---------------------------------------------------------------- the position cache

Integer TBaseNodeTree::PositionCacheEntryCount() const
{
    if (FVisibleCount < 2)
        return 0;
    // There is one entry per started block of 2000 rows: 4500 rows give (4500+1999)/2000 = 3.
    // Fewer than 2 rows give no cache.
    return Integer((FVisibleCount + 1999) / 2000);
}

void TBaseNodeTree::MarkPositionCacheOutdated()
{
    // Marks a new validation as needed and stops GetNodeAt and GetDisplayRect from reading the
    // cache.
    DoStateChange(tsValidationNeeded, tsUseCache);
}

bool TBaseNodeTree::ValidatePositionCacheNow()
{
    // A cache already in use is returned as valid without rebuilding.
    if (HasTreeState(tsUseCache))
        return true;
    CatchUpCounts();
    CatchUpHeights();
    // A background validation is stopped before this one runs on the caller's thread, so the two
    // never build the same cache at once.
    StopCacheValidation();
    DoStateChange(tsValidating, tsStopValidation | tsValidationNeeded);
    // Start index 0 makes DoValidateCache clear the cache and begin at the first row.
    FStartIndex = 0;
    bool valid = false;
    try {
        valid = DoValidateCache();
    } catch (...) {
        // On an exception the cache stays marked as needing validation and leaves the validating
        // state, so a later call can retry.
        DoStateChange(tsValidationNeeded, tsValidating);
        throw;
    }
    // A change made on the way (by a handler) leaves the cache outdated.
    valid = valid && !HasTreeState(tsValidationNeeded);
    DoStateChange(valid ? tsUseCache : tsValidationNeeded, tsValidating);
    return valid;
}

void TBaseNodeTree::FinishCacheValidation(bool Valid)
{
    // Outdated while the worker ran: what it built is not used.
    const bool use = Valid && !HasTreeState(tsValidationNeeded | tsStopValidation);
    // Both the stop and validating flags are cleared whatever the outcome. The cache is used only
    // when the build succeeded and nothing outdated or stopped it meanwhile.
    DoStateChange(use ? tsUseCache : 0, tsStopValidation | tsValidating);
}

Cardinal TBaseNodeTree::CacheRowHeight(PDataNode Node)
{
    // Nodes being deleted are not measured. Their stored height is used as it stands.
    if (!(Node->States & vsHeightMeasured) && !(Node->States & vsDeleting)) {
        // Measured on the main thread; the height measured is the one the
        // cache is built with, so measuring it outdates nothing.
        auto measure = [this, Node] {
            const TMeasuring measuring(*this);
            // Marking the node lets SetNodeHeight recognize this measurement as the walk's own, so
            // it neither stops the validation nor outdates the cache.
            FCacheMeasuring = Node;
            struct Done {
                TBaseNodeTree* T;
                // The destructor clears the mark even when InitNode or the measure handler throws.
                ~Done() { T->FCacheMeasuring = nullptr; }
            } done{this};
            if (!(Node->States & vsInitialized))
                InitNode(Node);
            MeasureItemHeight(Canvas(), Node);
        };
        if (NodeTreesWorker::IsWorkerThread())
            NodeTreesWorker::Synchronize(measure);
        else
            measure();
    }
    return Node->NodeHeight;
}

void TBaseNodeTree::RequestCacheValidation()
{
    // Any running validation is stopped and the start index reset on every request. Background
    // work is arranged only for an outdated cache of more than 2000 rows when a worker exists.
    StopCacheValidation();
    FStartIndex = 0;
    if (!HasTreeState(tsValidationNeeded) || FVisibleCount <= 2000 || !NodeTreesWorker::Exists())
        return;
    // The worker starts once the event loop turns, unless a change stopped
    // it again meanwhile (that change asks anew as it ends): a handoff to
    // the worker for each of many changes in one turn would cost more than
    // the changes.
    FValidationWanted = true;
    // PostOnce with FValidationPosted keeps at most one posted task. FValidationWanted is consumed
    // by that task, so a stop made in between, which clears it, cancels the start.
    PostOnce(FValidationPosted, [this] {
        if (!std::exchange(FValidationWanted, false) || FDestroying || FUpdateCount > 0)
            return;
        // The conditions are checked again because they may have changed since the request.
        if (HasTreeState(tsValidationNeeded) && FVisibleCount > 2000 && NodeTreesWorker::Exists()) {
            // The worker finds every count in place: none waits while it runs.
            CatchUpCounts();
            NodeTreesWorker::AddTree(this);
        }
    });
}

void TBaseNodeTree::InterruptCacheValidation()
{
    DoStateChange(tsStopValidation, tsUseCache);
    if (NodeTreesWorker::Exists()) {
        // Read before RemoveTree: a cache the worker had only partly built is outdated once the
        // worker lets go of the tree.
        const bool wasValidating = HasTreeState(tsValidating);
        NodeTreesWorker::RemoveTree(this);
        if (wasValidating)
            InvalidatePositionCache();
    }
}

// Entry i holds the node that starts block i (every 2000 rows) and that node's absolute top. The
// worker can run this, so node heights come from CacheRowHeight.
bool TBaseNodeTree::DoValidateCache()
{
    if (HasTreeState(tsStopValidation))
        return false;
    const Integer entryCount = PositionCacheEntryCount();
    if (FStartIndex == 0)
        FPositionCache.clear();
    FPositionCache.resize(std::size_t(entryCount));
    // Clamped so that a shrunken tree resumes at most from its last entry.
    FStartIndex = std::min<Cardinal>(FStartIndex, Cardinal(entryCount));
    PDataNode node;
    Cardinal top;
    Integer index;
    // Resuming rewrites the last filled entry, starting from its node and top. Without one, the
    // build starts at the first visible row at top 0.
    if (FStartIndex > 0 && FPositionCache[FStartIndex - 1].Node) {
        index = Integer(FStartIndex) - 1;
        node = FPositionCache[std::size_t(index)].Node;
        top = FPositionCache[std::size_t(index)].AbsoluteTop;
    } else {
        index = 0;
        node = GetFirstVisibleNoInit(nullptr, true);
        top = 0;
    }
    Cardinal count = 0;
    PDataNode last = node;
    const bool variable = (FOptions->FMiscOptions & toVariableNodeHeight) != 0;
    const bool above = (FOptions->FPaintOptions & toChildrenAbove) != 0;
    // Filtered nodes are not rows unless toShowFilteredNodes shows them.
    const TDataNodeStates notARow = (FOptions->FPaintOptions & toShowFilteredNodes) ? TDataNodeStates(0) : TDataNodeStates(vsFiltered);
    const Integer entries = Integer(FPositionCache.size());
    // Counts down the rows of the current block. At 0 the current node opens a new block and
    // receives an entry.
    Cardinal untilEntry = 0; // rows left before the next entry
    bool shown = false;
    while (node && !HasTreeState(tsStopValidation)) {
        if (untilEntry == 0) {
            if (entries <= index)
                break;
            FPositionCache[std::size_t(index)] = {node, top};
            ++index;
            untilEntry = 2000;
        }
        // The fast path needs fixed heights, children below parents, and the first row already
        // passed. It steps through a whole block with stored heights via NextShownRow.
        if (!variable && !above && shown) {
            // The rows up to the next entry in one run: rows of one height below their parents.
            const Cardinal run = untilEntry;
            while (untilEntry > 0) {
                --untilEntry;
                top += node->NodeHeight;
                last = node;
                node = NextShownRow(node, notARow);
                if (node == nullptr)
                    break;
            }
            // Each step counts that found a row.
            count += run - untilEntry - (node == nullptr ? 1 : 0);
            continue;
        }
        --untilEntry;
        top += variable ? CacheRowHeight(node) : node->NodeHeight;
        last = node;
        node = NextVisibleNoInit(node, true, shown);
        shown = true;
        if (node == nullptr)
            break;
        ++count;
    }
    // When entries were left unfilled, the cache is cut after one extra entry holding the last row
    // and the top just past it.
    if (!HasTreeState(tsStopValidation) && index < Integer(FPositionCache.size()) && last) {
        FPositionCache.resize(std::size_t(index) + 1);
        FPositionCache[std::size_t(index)] = {last, top};
    }
    // A valid cache needs at least one step to a following row, so at least two rows, and no stop.
    const bool result = count > 0 && !HasTreeState(tsStopValidation);
    // Heights measured during the walk may have changed the range, so RequestSettle is run through
    // Synchronize.
    if (result && (FOptions->FMiscOptions & toVariableNodeHeight))
        NodeTreesWorker::Synchronize([this] { RequestSettle(); });
    return result;
}

PDataNode TBaseNodeTree::TGeometrySteps::FindCacheEntryByPosition(const TBaseNodeTree& T, Cardinal Position, Cardinal& CurrentTop)
{
    Integer low = 0, high = Integer(T.FPositionCache.size()) - 1;
    while (low <= high) {
        const Integer mid = (low + high) / 2;
        // The search ends with low at the first entry whose top is greater than Position. Example:
        // tops 0, 36000, 72000 and Position 50000 give low 2, so entry 1 at 36000 is used.
        if (Position < T.FPositionCache[std::size_t(mid)].AbsoluteTop)
            high = mid - 1;
        else
            low = mid + 1;
    }
    if (low == 0) {
        CurrentTop = 0;
        return nullptr;
    }
    CurrentTop = T.FPositionCache[std::size_t(low - 1)].AbsoluteTop;
    return T.FPositionCache[std::size_t(low - 1)].Node;
}

Integer TBaseNodeTree::CacheIndexOfNode(PDataNode Node)
{
    Integer low = 0, high = Integer(FPositionCache.size()) - 1;
    while (low <= high) {
        const Integer mid = (low + high) / 2;
        // The same search, ordered by document position with children-above ignored, as the cache
        // was built. It returns -1 when Node precedes every entry or the cache is empty.
        if (CompareNodeOrder(FPositionCache[std::size_t(mid)].Node, Node, false) > 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return low - 1;
}

PDataNode TBaseNodeTree::TGeometrySteps::FindCacheEntryByNode(TBaseNodeTree& T, PDataNode Node, Cardinal& CurrentTop)
{
    const Integer index = T.CacheIndexOfNode(Node);
    if (index < 0) {
        CurrentTop = 0;
        return nullptr;
    }
    CurrentTop = T.FPositionCache[std::size_t(index)].AbsoluteTop;
    return T.FPositionCache[std::size_t(index)].Node;
}

// Negative when Node1 comes first, positive when it comes after, 0 when they are the same node.
Integer TBaseNodeTree::CompareNodeOrder(PDataNode Node1, PDataNode Node2, bool ConsiderChildrenAbove)
{
    TREE_ASSERT(Node1 && Node2, "Nodes must never be nil.");
    if (Node1 == Node2)
        return 0;
    const bool above = ConsiderChildrenAbove && (FOptions->FPaintOptions & toChildrenAbove);
    // An ancestor precedes its descendants, unless children-above is both asked for and set, in
    // which case descendants come first.
    if (HasAsParent(Node1, Node2))
        return above ? -1 : 1;
    if (HasAsParent(Node2, Node1))
        return above ? 1 : -1;
    Cardinal l1 = GetNodeLevel(Node1), l2 = GetNodeLevel(Node2);
    PDataNode r1 = Node1, r2 = Node2;
    // The deeper node is lifted to the other's level, then both climb until they are siblings and
    // their indices decide. Example: a child of A (index 0) against B (index 2) gives 0 - 2 = -2.
    while (l1 > l2) {
        r1 = r1->Parent;
        --l1;
    }
    while (l2 > l1) {
        r2 = r2->Parent;
        --l2;
    }
    while (r1->Parent != r2->Parent) {
        r1 = r1->Parent;
        r2 = r2->Parent;
    }
    return Integer(r1->Index) - Integer(r2->Index);
}

// ---------------------------------------------------------------- positions

PDataNode TBaseNodeTree::GetNodeAt(Integer X, Integer Y)
{
    Integer dummy = 0;
    return GetNodeAt(X, Y, true, dummy);
}

PDataNode TBaseNodeTree::GetNodeAt(Integer X, Integer Y, bool Relative, Integer& NodeTop)
{
    CatchUpHeights();
    if (Y < 0)
        Y = 0;
    // Relative means Y is a window coordinate. It becomes a tree coordinate by subtracting
    // FOffsetY, and the result is clamped to the Cardinal range.
    Int64 y = Y;
    if (Relative)
        y -= FOffsetY;
    const Cardinal pos = Cardinal(std::clamp<Int64>(y, 0, 0xFFFFFFFFll));
    Cardinal currentTop = 0;
    PDataNode node = nullptr;
    const bool useCache = HasTreeState(tsUseCache);
    if (useCache) {
        node = TGeometrySteps::FindCacheEntryByPosition(*this, pos, currentTop);
        const TRowFound& last = FLastRowFound;
        // The previous result is reused when it comes from the same cache generation and lies
        // between the entry and pos. Example: entry top 36000, last found 40000 and pos 40500 walk
        // from 40000.
        if (last.Node && last.Generation == FCacheGeneration && last.Top <= pos && last.Top >= currentTop) {
            node = last.Node;
            currentTop = last.Top;
        }
    }
    // The descent skips hidden children and passes over whole subtrees until one contains pos.
    // Example: sibling totals 180 and 90 with pos 200 pick the second at 180; with own height 18,
    // 200 is not below 198, so the descent continues into its children.
    if (node == nullptr && !(FOptions->FMiscOptions & toVariableNodeHeight) && !(FOptions->FPaintOptions & toChildrenAbove)) {
        // The subtree totals lead down to the node without visiting the rows above it.
        currentTop = 0;
        PDataNode parent = FRoot;
        for (;;) {
            PDataNode found = nullptr;
            for (PDataNode child = parent->FirstChild; child; child = child->NextSibling) {
                if (!(child->States & vsVisible))
                    continue;
                if (pos < currentTop + child->TotalHeight) {
                    found = child;
                    break;
                }
                currentTop += child->TotalHeight;
            }
            // Past every row, null is returned and NodeTop is not written.
            if (found == nullptr)
                return nullptr;
            // A filtered node has no row of its own, but its children's rows still count inside
            // its total.
            const Cardinal own = IsEffectivelyFiltered(found) ? 0 : found->NodeHeight;
            if (pos < currentTop + own) {
                NodeTop = Integer(currentTop) + (Relative ? FOffsetY : 0);
                return found;
            }
            currentTop += own;
            parent = found;
        }
    }
    if (node == nullptr) {
        currentTop = 0;
        node = GetFirstVisibleNoInit(nullptr, true);
    }
    // The linear walk measures rows as it passes them through GetNodeHeight, so its cost grows
    // with the rows before pos.
    while (node && node != FRoot) {
        const Cardinal h = GetNodeHeight(node);
        if (pos < currentTop + h)
            break;
        currentTop += h;
        node = GetNextVisibleNoInit(node, true);
    }
    if (node == FRoot)
        node = nullptr;
    if (node) {
        NodeTop = Integer(currentTop) + (Relative ? FOffsetY : 0);
        // The row is recorded for the next look-up only while the cache is in use, tagged with its
        // generation.
        if (useCache)
            FLastRowFound = {node, currentTop, FCacheGeneration};
    }
    return node;
}

PDataNode TBaseNodeTree::TopNode()
{
    Integer dummy = 0;
    return GetNodeAt(0, 0, true, dummy);
}

PDataNode TBaseNodeTree::BottomNode()
{
    Integer dummy = 0;
    // The node under the last pixel row of the client area, or null when rows end before it.
    return GetNodeAt(0, ClientHeight() - 1, true, dummy);
}

bool TBaseNodeTree::HasImage(PDataNode Node, TNtImageKind Kind, TColumnIndex Column)
{
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    Integer index = -1;
    bool ghosted = false;
    // A negative index means no image of that kind for the node and column.
    DoGetImageIndex(Node, Kind, Column, ghosted, index);
    return index >= 0;
}

// Whether the row of Node starts at Limit or further down the tree (in
// tree coordinates), from the subtree totals of the rows above it, as
// GetDisplayRect sums them for rows of one height; the sum stops at Limit.
// Node is shown, so every ancestor is expanded and its total holds its
// visible children's: the rows above a node in its family are also that
// total less the rows from it to the last sibling. Both ends are walked at
// once, so a node near either end of a long family costs a few steps.
// When the row starts above Limit, Top (if given) receives where.
bool TBaseNodeTree::RowStartsAtOrBelow(PDataNode Node, Cardinal Limit, Cardinal* Top) const
{
    CatchUpHeights();
    Cardinal top = 0;
    for (PDataNode run = Node; run != FRoot; run = run->Parent) {
        Cardinal above = 0, fromHere = 0;
        // back walks the earlier siblings and sums their totals, while ahead walks from run to the
        // later siblings, whichever end is reached first.
        PDataNode back = run->PrevSibling, ahead = run;
        while (back) {
            if (ahead == nullptr) {
                const PDataNode parent = run->Parent;
                const Cardinal own = parent == FRoot ? parent->NodeHeight : (IsEffectivelyFiltered(parent) ? 0 : parent->NodeHeight);
                // When ahead runs out first, the rows above equal the parent's total less its own
                // row and the rows from run on. Example: total 1000, own 18 and 100 walked give
                // 882.
                above = parent->TotalHeight - own - fromHere;
                break;
            }
            if (back->States & vsVisible) {
                above += back->TotalHeight;
                if (top + above >= Limit)
                    return true;
            }
            back = back->PrevSibling;
            if (ahead->States & vsVisible)
                fromHere += ahead->TotalHeight;
            ahead = ahead->NextSibling;
        }
        top += above;
        if (top >= Limit)
            return true;
        // The ancestors' own rows lie above Node, while Node's own row does not. Filtered
        // ancestors have no row.
        if (run != Node && run->Parent != nullptr && !IsEffectivelyFiltered(run))
            top += run->NodeHeight;
        if (top >= Limit)
            return true;
    }
    // Top is written only when the row starts above Limit.
    if (Top != nullptr)
        *Top = top;
    return false;
}

TRect TBaseNodeTree::GetDisplayRect(PDataNode Node, TColumnIndex Column, bool TextOnly, bool Unclipped, bool ApplyCellContentMargin)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    CatchUpHeights();
    // Only the main column, or no column, carries the indent, the root indent and the check box.
    const bool isMain = Column == NoColumn || Column == FHeader->MainColumn();
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    TRect result;
    // An invisible node gives the default, empty rectangle.
    if (!IsEffectivelyVisible(Node))
        return result;
    Integer indentSum = 0;
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    // Each ancestor below the root adds one indent in the main column. A hidden node or collapsed
    // parent on the way gives the empty rectangle. With toFixedIndent the sum and these checks are
    // skipped.
    if (!(paint & toFixedIndent)) {
        for (PDataNode run = Node; run != FRoot; run = run->Parent) {
            if (!(run->States & vsVisible) || !(run->Parent->States & vsExpanded))
                return result;
            if (run->Parent != FRoot && isMain)
                indentSum += Integer(FIndent);
        }
    }
    Cardinal top = 0;
    PDataNode start = nullptr;
    if (HasTreeState(tsUseCache))
        start = TGeometrySteps::FindCacheEntryByNode(*this, Node, top);
    // From the nearest cache entry the rows up to Node are summed forward. Without a cache, fixed
    // heights use the subtree totals. Otherwise every row above is walked back, which costs one
    // step per row.
    if (start) {
        for (PDataNode run = start; run && run != Node; run = GetNextVisibleNoInit(run, true))
            top += GetNodeHeight(run);
    } else if (!(FOptions->FMiscOptions & toVariableNodeHeight) && !(paint & toChildrenAbove)) {
        // The same sum from the subtree totals: the shown rows of the
        // earlier siblings of the node and of each ancestor, and the ancestors.
        top = 0;
        for (PDataNode run = Node; run != FRoot; run = run->Parent) {
            for (PDataNode sib = run->PrevSibling; sib; sib = sib->PrevSibling)
                if (sib->States & vsVisible)
                    top += sib->TotalHeight;
            if (run != Node && run->Parent != nullptr && !IsEffectivelyFiltered(run))
                top += run->NodeHeight;
        }
    } else {
        top = 0;
        for (PDataNode run = GetPreviousVisibleNoInit(Node, true); run; run = GetPreviousVisibleNoInit(run, true))
            top += GetNodeHeight(run);
    }
    // The rectangle starts as the full row width and is narrowed to the column's span when one is
    // valid.
    result = TRect(0, Integer(top), std::max<Integer>(ClientWidth(), Integer(FRangeX)), Integer(top + GetNodeHeight(Node)));
    TAlignment alignment = FAlignment;
    TNodeTreeColumns* columns = FHeader->Columns();
    if (FHeader->UseColumns() && columns->IsValidColumn(Column)) {
        const TNodeTreeColumn* c = columns->Items(Column);
        c->GetColumnSpan(result.Left, result.Right);
        alignment = c->Alignment();
    }
    // Moved into window coordinates: left by the horizontal offset and down by FOffsetY.
    OffsetRect(result, -FEffectiveOffsetX, FOffsetY);
    if (!TextOnly)
        return result;
    // The text starts past the margin, the indents, the check box and each image, with 2 pixels
    // after each image.
    Integer offset = FMargin + indentSum;
    const bool rtl = UseRightToLeftReading();
    if (isMain) {
        if (paint & toShowRoot)
            offset += Integer(FIndent);
        if (ShowCheckImages() && Node->CheckType != ctNone)
            offset += CheckImageWidth() + 2;
    }
    if (FStateImages && HasImage(Node, ikState, Column))
        offset += FStateImages->Width() + 2;
    if (FImages && HasImage(Node, ikNormal, Column))
        offset += FImages->Width() + 2;
    // In right-to-left reading the offset is taken from the right edge, and left and right
    // alignment swap.
    if (!rtl)
        result.Left += offset;
    else {
        result.Right -= offset;
        if (alignment == taLeftJustify)
            alignment = taRightJustify;
        else if (alignment == taRightJustify)
            alignment = taLeftJustify;
    }
    // The room the owner keeps round the cell's content (OnBeforeCellPaint
    // asked in its content-margin mode) narrows the text's place.
    if (ApplyCellContentMargin) {
        TRect content = result;
        DoBeforeCellPaint(Canvas(), Node, Column, cpmGetContentMargin, result, content);
        result = content;
    }
    const Integer textWidth = GetNodeWidth(Node, Column, nullptr);
    // Unclipped fits the rectangle to the text, even beyond the cell. A cell narrower than the
    // text falls back to the reading start. Example: centered with 100..300 and text 80 gives
    // 160..240.
    if (Unclipped) {
        if (result.Width() < textWidth - 1)
            alignment = rtl ? taRightJustify : taLeftJustify;
        switch (alignment) {
        case taRightJustify: result.Left = result.Right - textWidth; break;
        case taCenter:
            result.Left = (result.Left + result.Right - textWidth) / 2;
            result.Right = result.Left + textWidth;
            break;
        case taLeftJustify: result.Right = result.Left + textWidth - 1; break;
        }
    } else {
        // Otherwise the span inside the cell is left to FitTextSpan.
        FitTextSpan(alignment, textWidth, result.Left, result.Right);
    }
    return result;
}

// ---------------------------------------------------------------- hit test

void TBaseNodeTree::GetHitTestInfoAt(Integer X, Integer Y, bool Relative, THitInfo& HitInfo)
{
    HitInfo.HitNode = nullptr;
    HitInfo.HitPositions = 0;
    HitInfo.HitColumn = NoColumn;
    // Points beyond the tree rectangle get only outside flags and no node. The checks use X and Y
    // as passed.
    if (X < 0)
        HitInfo.HitPositions |= hiToLeft;
    else if (X > std::max<Integer>(ClientWidth(), Integer(FRangeX)))
        HitInfo.HitPositions |= hiToRight;
    if (Y < 0)
        HitInfo.HitPositions |= hiAbove;
    else if (Y > std::max<Integer>(ClientHeight(), Integer(FRangeY)))
        HitInfo.HitPositions |= hiBelow;
    // The point is converted to tree coordinates, which is what HitPoint holds and what the column
    // and row look-ups expect.
    if (Relative) {
        X += FEffectiveOffsetX;
        Y -= FOffsetY;
    }
    HitInfo.HitPoint = TPoint(X, Y);
    if (HitInfo.HitPositions != 0)
        return;
    Integer nodeTop = 0;
    // Relative is false here because Y is already a tree coordinate.
    HitInfo.HitNode = GetNodeAt(X, Y, false, nodeTop);
    if (HitInfo.HitNode == nullptr) {
        HitInfo.HitPositions |= hiNowhere;
        return;
    }
    if (!(HitInfo.HitNode->States & vsInitialized))
        InitNode(HitInfo.HitNode);
    Integer right = std::max<Integer>(ClientWidth(), Integer(FRangeX));
    HitInfo.HitPositions = hiOnItem;
    TAlignment alignment = FAlignment;
    if (FHeader->UseColumns()) {
        // The cell under X: its column, and X from the cell's left edge.
        Integer left = 0, cellRight = 0;
        TNodeTreeColumns* columns = FHeader->Columns();
        // A negative index means X is past the last column, reported as right of the item with no
        // column.
        HitInfo.HitColumn = columns->GetColumnAtX(X, left, false, cellRight);
        if (HitInfo.HitColumn < 0) {
            HitInfo.HitColumn = NoColumn;
            HitInfo.HitPositions |= hiOnItemRight;
            return;
        }
        alignment = columns->Items(HitInfo.HitColumn)->Alignment();
        // X is made relative to the cell. Example: a cell from 200 to 350 with X 260 gives offset
        // 60 and right 150.
        X -= left;
        right = cellRight - left;
    }
    if (FOptions->FMiscOptions & toNodeHeightResize) {
        const TRect r = GetDisplayRect(HitInfo.HitNode, HitInfo.HitColumn, false);
        // GetDisplayRect returns window coordinates, so subtracting FOffsetY brings its edges back
        // to tree coordinates. The top 2 pixels of the row and its last 4 are splitter zones.
        if (Y <= r.Top - FOffsetY + 1)
            HitInfo.HitPositions |= hiUpperSplitter;
        else if (Y >= r.Bottom - FOffsetY - 3)
            HitInfo.HitPositions |= hiLowerSplitter;
    }
    if (UseRightToLeftReading())
        HitTestCellRightToLeft(HitInfo, X, right, alignment);
    else
        HitTestCellLeftToRight(HitInfo, X, right, alignment);
}

void TBaseNodeTree::HitTestCellLeftToRight(THitInfo& HitInfo, Integer Offset, Integer Right, TAlignment Alignment)
{
    PDataNode node = HitInfo.HitNode;
    const bool isMain = HitInfo.HitColumn == FHeader->MainColumn();
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    // The indent is one step with fixed indent. Otherwise it is one step per ancestor below the
    // root, plus one with toShowRoot.
    Integer indent = 0;
    if (isMain) {
        if (paint & toFixedIndent)
            indent = Integer(FIndent);
        else {
            for (PDataNode run = node->Parent; run != FRoot; run = run->Parent)
                indent += Integer(FIndent);
            if (paint & toShowRoot)
                indent += Integer(FIndent);
        }
    }
    // Inside the indent, the last indent step marks the button area and the last button-image
    // width marks it exactly. Example: indent 40, step 20, image 9: offset 25 is on the button, 35
    // is exactly on it, 10 is on the indent.
    if (isMain && Offset < indent + FMargin) {
        THitPositions add = 0;
        if ((paint & toShowButtons) && (node->States & vsHasChildren)) {
            if (Offset >= indent - Integer(FIndent))
                add |= hiOnItemButton;
            if (Offset >= indent - FPlusBM->Width())
                add |= hiOnItemButtonExact;
        }
        HitInfo.HitPositions |= add ? add : hiOnItemIndent;
        return;
    }
    // Non-main columns in report mode report only being on the item.
    if (!isMain && (FOptions->FMiscOptions & toReportMode))
        return;
    // imageOffset moves right across the check box, the state image and the normal image, and each
    // region is tested in turn.
    Integer imageOffset = indent + FMargin;
    if (isMain && ShowCheckImages() && node->CheckType != ctNone)
        imageOffset += CheckImageWidth() + 2;
    if (isMain && Offset < imageOffset) {
        HitInfo.HitPositions = hiOnItem;
        if (node->CheckType != ctNone)
            HitInfo.HitPositions |= hiOnItemCheckbox;
        return;
    }
    if (FStateImages && HasImage(node, ikState, HitInfo.HitColumn))
        imageOffset += FStateImages->Width() + 2;
    if (Offset < imageOffset) {
        HitInfo.HitPositions |= hiOnStateIcon;
        return;
    }
    if (FImages && HasImage(node, ikNormal, HitInfo.HitColumn)) {
        imageOffset += FImages->Width() + 2;
        if (Offset < imageOffset) {
            HitInfo.HitPositions |= hiOnNormalIcon;
            return;
        }
    }
    const Integer textWidth = GetNodeWidth(node, HitInfo.HitColumn, nullptr);
    // When the text is wider than the room after the images, every point past them counts as the
    // label.
    if (textWidth > Right - imageOffset) {
        HitInfo.HitPositions |= hiOnItemLabel;
        return;
    }
    switch (Alignment) {
    case taRightJustify:
        HitInfo.HitPositions |= Offset < Right - textWidth ? hiOnItemLeft : hiOnItemLabel;
        break;
    case taCenter: {
        // Example: imageOffset 60, right 300, text 80: c = (60+300-80)/2 = 140, so 140..219 is the
        // label.
        const Integer c = (imageOffset + Right - textWidth) / 2;
        HitInfo.HitPositions |= Offset < c ? hiOnItemLeft : Offset < c + textWidth ? hiOnItemLabel : hiOnItemRight;
        break;
    }
    case taLeftJustify:
        HitInfo.HitPositions |= Offset < imageOffset + textWidth ? hiOnItemLabel : hiOnItemRight;
        break;
    }
}

void TBaseNodeTree::HitTestCellRightToLeft(THitInfo& HitInfo, Integer Offset, Integer Right, TAlignment Alignment)
{
    PDataNode node = HitInfo.HitNode;
    const bool isMain = HitInfo.HitColumn == FHeader->MainColumn();
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    // The right-to-left mirror: the edge moves left from Right by each indent step, and regions
    // are tested with > from the right.
    Integer edge = Right;
    if (isMain) {
        if (paint & toFixedIndent)
            edge -= Integer(FIndent);
        else {
            for (PDataNode run = node->Parent; run != FRoot; run = run->Parent)
                edge -= Integer(FIndent);
            if (paint & toShowRoot)
                edge -= Integer(FIndent);
        }
    }
    // Example: Right 300, two ancestors plus the root and step 20 give edge 240. Offsets at or
    // above 240 lie in the indent area.
    if (isMain && Offset >= edge) {
        THitPositions add = 0;
        if ((paint & toShowButtons) && (node->States & vsHasChildren)) {
            if (Offset <= edge + Integer(FIndent))
                add |= hiOnItemButton;
            if (Offset <= edge + FPlusBM->Width())
                add |= hiOnItemButtonExact;
        }
        HitInfo.HitPositions |= add ? add : hiOnItemIndent;
        return;
    }
    if (!isMain && (FOptions->FMiscOptions & toReportMode))
        return;
    Integer imageOffset = edge - FMargin;
    if (isMain && ShowCheckImages() && node->CheckType != ctNone)
        imageOffset -= CheckImageWidth() + 2;
    if (isMain && Offset > imageOffset) {
        HitInfo.HitPositions = hiOnItem;
        if (node->CheckType != ctNone)
            HitInfo.HitPositions |= hiOnItemCheckbox;
        return;
    }
    if (FStateImages && HasImage(node, ikState, HitInfo.HitColumn))
        imageOffset -= FStateImages->Width() + 2;
    if (Offset > imageOffset) {
        HitInfo.HitPositions |= hiOnStateIcon;
        return;
    }
    if (FImages && HasImage(node, ikNormal, HitInfo.HitColumn)) {
        imageOffset -= FImages->Width() + 2;
        if (Offset > imageOffset) {
            HitInfo.HitPositions |= hiOnNormalIcon;
            return;
        }
    }
    const Integer textWidth = GetNodeWidth(node, HitInfo.HitColumn, nullptr);
    // When the space left of the images is narrower than the text, every point there counts as the
    // label.
    if (imageOffset < textWidth) {
        HitInfo.HitPositions |= hiOnItemLabel;
        return;
    }
    // The alignment is mirrored, so the tests below measure the label's place from the left end of
    // the space, 0..imageOffset.
    if (Alignment == taLeftJustify)
        Alignment = taRightJustify;
    else if (Alignment == taRightJustify)
        Alignment = taLeftJustify;
    switch (Alignment) {
    case taRightJustify:
        HitInfo.HitPositions |= Offset < imageOffset - textWidth ? hiOnItemLeft : hiOnItemLabel;
        break;
    case taCenter: {
        const Integer c = (imageOffset - textWidth) / 2;
        HitInfo.HitPositions |= Offset < c ? hiOnItemLeft : Offset < c + textWidth ? hiOnItemLabel : hiOnItemRight;
        break;
    }
    case taLeftJustify:
        HitInfo.HitPositions |= Offset > textWidth ? hiOnItemRight : hiOnItemLabel;
        break;
    }
}
