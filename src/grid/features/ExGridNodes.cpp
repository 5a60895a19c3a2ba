// TExStringGrid: nodes. A node row carries its button in column 0 and
// covers the rows of its span; contracting hides those rows in the
// hidden-row store (apart from the filter levels, so that filters and nodes
// do not show each other's rows), expanding shows them at their real
// places. Every row of a span carries its nesting level in the node level
// of its column-0 cell properties.

#include "grid/ExGrid.h"

#include <algorithm>

#include "grid/ExGridCellGraphic.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

// Unchecked cast: it is valid only while this object is the TExGridNodes base of a TExStringGrid.
TExStringGrid& TExGridNodes::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridNodes::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TNodeSteps {
    // Opens one node without contracting any other, unlike ExpandNode under ExpandOne.
    static void ExpandSingleNode(TExStringGrid& G, Integer ARow);
    // Hides the real rows From .. To for a node (kept apart from filter levels).
    static void HideNodeRows(TExStringGrid& G, Integer From, Integer To);
    // Adds Delta to the column-0 node level of displayed rows From .. To.
    static void RaiseNodeLevels(TExStringGrid& G, Integer From, Integer To, Integer Delta);
};

// ------------------------------------------------------------ settings

TCellNode::TCellNode(TExStringGrid* AOwner)
    : FOwner(AOwner), FExpandGlyph(std::make_unique<TBitmap>()), FContractGlyph(std::make_unique<TBitmap>())
{
}

TCellNode::~TCellNode() = default;

// A source that is not a TCellNode is ignored. Fields are copied directly rather than through the
// setters, so nothing is invalidated, and the glyphs are copied into the bitmaps this object
// already holds.
void TCellNode::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TCellNode*>(Source);
    if (src == nullptr)
        return;
    FColor = src->FColor;
    FNodeType = src->FNodeType;
    FNodeColor = src->FNodeColor;
    FExpandGlyph->Assign(src->FExpandGlyph.get());
    FExpandOne = src->FExpandOne;
    FContractGlyph->Assign(src->FContractGlyph.get());
    FShowTree = src->FShowTree;
    FShowTreeFull = src->FShowTreeFull;
    FNodeIndent = src->FNodeIndent;
    FTreeColor = src->FTreeColor;
}

// An unchanged value causes no repaint; without an owner the value is only stored.
template <class T> void TCellNode::Store(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    if (FOwner != nullptr)
        FOwner->Invalidate();
}

void TCellNode::SetNodeType(TGridNodeType Value) { Store(FNodeType, Value); }
void TCellNode::SetShowTree(bool Value) { Store(FShowTree, Value); }
void TCellNode::SetShowTreeFull(bool Value) { Store(FShowTreeFull, Value); }
void TCellNode::SetNodeIndent(Integer Value) { Store(FNodeIndent, Value); }
void TCellNode::SetTreeColor(TColor Value) { Store(FTreeColor, Value); }
// The glyph setters copy into the held bitmaps and, unlike the other setters, do not invalidate
// the grid.
void TCellNode::SetExpandGlyph(const TBitmap* Value) { FExpandGlyph->Assign(Value); }
void TCellNode::SetContractGlyph(const TBitmap* Value) { FContractGlyph->Assign(Value); }

// Copies the settings into the grid's own node object; Value is not kept.
void TExGridNodes::SetCellNode(const TCellNode* Value)
{
    TExStringGrid& G = Grid();
    G.FCellNode->Assign(Value);
}

Integer TExGridNodes::NodeIndent() const
{
    const TExStringGrid& G = Grid();
    return G.FCellNode->NodeIndent();
}

void TExGridNodes::SetNodeIndent(Integer Value)
{
    TExStringGrid& G = Grid();
    G.FCellNode->SetNodeIndent(Value);
}

// ------------------------------------------------------------ queries

TCellGraphic* TExStringGrid::NodeGraphic(Integer ARow)
{
    // Rows out of range give null. A node is a ctNode graphic in column 0, and its fields hold the
    // node's state (see AddNode).
    if (ARow < 0 || ARow >= RowCount())
        return nullptr;
    TCellGraphic* g = GetCellGraphic(0, ARow);
    return g != nullptr && g->CellType == ctNode ? g : nullptr;
}

bool TExGridNodes::IsNode(Integer ARow)
{
    TExStringGrid& G = Grid();
    return G.NodeGraphic(ARow) != nullptr;
}

// A summary row is one whose column-0 graphic is ctSummary, as set by MarkSummaryRow.
bool TExGridNodes::IsSummary(Integer ARow)
{
    TExStringGrid& G = Grid();
    return ARow >= 0 && ARow < G.RowCount() && G.GetCellType(0, ARow) == ctSummary;
}

// True means contracted: ContractNode sets CellBoolean and expanding clears it. A non-node gives
// false.
bool TExGridNodes::GetNodeState(Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.NodeGraphic(ARow);
    return g != nullptr && g->CellBoolean;
}

// ARow is a displayed index. True contracts and false expands, through the real index those
// methods take. Non-nodes and nodes already in that state are left alone.
void TExGridNodes::SetNodeState(Integer ARow, bool Value)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.NodeGraphic(ARow);
    if (g == nullptr || g->CellBoolean == Value)
        return;
    if (Value)
        ContractNode(G.RealRowIndex(ARow));
    else
        ExpandNode(G.RealRowIndex(ARow));
}

// A non-node gives -1, and a node without column-0 properties counts as level 0.
Integer TExGridNodes::GetNodeLevel(Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.NodeGraphic(ARow) == nullptr)
        return -1;
    const TCellProperties* p = G.PropsOf(0, ARow);
    return p != nullptr ? p->NodeLevel() : 0;
}

// A non-node gives -1. The span counts the node row itself plus the rows below it.
Integer TExGridNodes::GetNodeSpan(Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.NodeGraphic(ARow);
    return g != nullptr ? g->CellIndex : -1;
}

void TExGridNodes::SetNodeSpan(Integer ARow, Integer Span)
{
    TExStringGrid& G = Grid();
    if (TCellGraphic* g = G.NodeGraphic(ARow))
        g->CellIndex = Span;
}

void TExGridNodes::UpdateNodeSpan(Integer ARow, Integer Delta)
{
    TExStringGrid& G = Grid();
    if (TCellGraphic* g = G.NodeGraphic(ARow))
        g->CellIndex += Delta;
}

Integer TExGridNodes::GetSubNodeCount(Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.NodeGraphic(ARow);
    return g != nullptr ? g->CellErrFrom : 0;
}

void TExGridNodes::UpdateSubNodeCount(Integer ARow, Integer Delta)
{
    TExStringGrid& G = Grid();
    if (TCellGraphic* g = G.NodeGraphic(ARow))
        g->CellErrFrom += Delta;
}

// Returns the display index one past the node's rows, capped at RowCount; e.g. a node at 4 with
// span 3 gives 7. A span of 0 or less (a non-node's is -1) runs instead to the next node row or
// the end.
Integer TExGridNodes::NodeSpanEnd(Integer ARow)
{
    TExStringGrid& G = Grid();
    const Integer span = GetNodeSpan(ARow);
    if (span > 0)
        return std::min(ARow + span, G.RowCount());
    Integer r = ARow + 1;
    while (r < G.RowCount() && !IsNode(r))
        ++r;
    return r;
}

// Walks up from ARow to the nearest lower-level node whose rows reach ARow on screen. A non-node
// compares with level 65535, so any node qualifies. A contracted node shows only its own row, so
// hidden adds s - 1 for each contracted candidate met. E.g. an expanded node at 2 with span 5 and
// ARow 4: 4 < 7, so 2 is returned. With no enclosing node, a node row yields itself and any other
// row -1.
Integer TExGridNodes::GetParentRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.FNumNodes <= 0)
        return -1;
    Integer result = -1, level = 65535;
    if (IsNode(ARow)) {
        level = GetNodeLevel(ARow);
        result = ARow;
    }
    Integer hidden = 0;
    for (Integer r = std::min(ARow, G.RowCount() - 1); r >= G.FixedRows(); --r) {
        if (!IsNode(r) || GetNodeLevel(r) >= level)
            continue;
        const Integer s = GetNodeSpan(r);
        if (GetNodeState(r))
            hidden += s - 1;
        if (ARow < r + s - hidden)
            return r;
    }
    return result;
}

// A node row gives 0, and the last row before the footers gives 1. Otherwise the result is 2 when
// the next row's level is at least this row's, else 1. A missing properties object counts as level
// 0 for this row, and a next row without one gives 1.
Integer TExGridNodes::GetNodeSpanType(Integer ARow)
{
    TExStringGrid& G = Grid();
    if (IsNode(ARow))
        return 0;
    if (ARow >= G.RowCount() - G.FixedFooters() - 1)
        return 1;
    const TCellProperties* next = G.PropsOf(0, ARow + 1);
    const TCellProperties* own = G.PropsOf(0, ARow);
    if (next != nullptr && next->NodeLevel() >= (own != nullptr ? own->NodeLevel() : 0))
        return 2;
    return 1;
}

// Without PreciseNodeClick any X counts. Otherwise X must lie strictly between m + (level - 1) *
// indent and w + level * indent, with w and m set by the node type. E.g. the default type at level
// 1 with indent 12 needs 4 < X < 16, and cn3D at level 2 with indent 10 needs 10 < X < 26. A glyph
// type uses half the expand glyph's width, or 0 when the glyph is empty.
bool TExGridNodes::IsOnNodeGlyph(Integer ARow, Integer X)
{
    TExStringGrid& G = Grid();
    if (!G.FMouseActions->PreciseNodeClick())
        return true;
    const Integer level = GetNodeLevel(ARow);
    const Integer indent = NodeIndent();
    Integer w = 4, m = 4;
    switch (G.FCellNode->NodeType()) {
    case cn3D:
        w = 6;
        m = 0;
        break;
    case cnGlyph: {
        const TBitmap* glyph = G.FCellNode->ExpandGlyph();
        const bool empty = glyph == nullptr || glyph->Empty();
        w = empty ? 0 : glyph->Width() / 2;
        m = empty ? 0 : 2;
        break;
    }
    case cnLeaf:
        w = 8;
        m = 2;
        break;
    default:
        break;
    }
    return m + (level - 1) * indent < X && X < w + level * indent;
}

// ------------------------------------------------------------ adding and removing

void TExStringGrid::TNodeSteps::RaiseNodeLevels(TExStringGrid& G, Integer From, Integer To, Integer Delta)
{
    // Rows are limited to the grid, and a level never drops below 0.
    for (Integer r = std::max(From, 0); r <= To && r < G.RowCount(); ++r) {
        TCellProperties* p = G.GetCellProperties(0, r);
        p->SetNodeLevel(std::max(0, p->NodeLevel() + Delta));
    }
}

// ARow is a real index; a row whose display index is out of range gets no node.
void TExGridNodes::AddNode(Integer ARow, Integer Span)
{
    TExStringGrid& G = Grid();
    const Integer d = G.DisplRowIndex(ARow);
    if (d < 0 || d >= G.RowCount())
        return;
    // CellBoolean is the contracted flag, CellIndex the span, CellErrFrom the sub-node count,
    // CellAngle the display row at adding, and CellVar.Int a tag (-1 here; SubGroup sets its
    // column).
    TCellGraphic* g = G.NewGraphic(0, d, ctNode, haBeforeText, vaCenter);
    g->CellBoolean = false;
    g->CellIndex = Span;
    g->CellErrFrom = 0;
    g->CellAngle = d;
    g->CellVar.Int = -1;
    // Every row of the span, the node row included, goes one level deeper, so nested nodes end up
    // at higher levels than their parents.
    TExStringGrid::TNodeSteps::RaiseNodeLevels(G, d, d + Span - 1, 1);
    if (G.FNumNodes == 0)
        G.RepaintCol(0);
    ++G.FNumNodes;
    // Column 0 holds the buttons, so the current cell moves off it when another column exists.
    if (G.Col() == 0 && G.ColCount() > 1)
        G.SetCol(1);
}

void TExGridNodes::RemoveNode(Integer ARow)
{
    TExStringGrid& G = Grid();
    // Expanding first puts the span's rows on screen so their levels can be lowered; the display
    // index is taken after that.
    TExStringGrid::TNodeSteps::ExpandSingleNode(G, ARow);
    const Integer d = G.DisplRowIndex(ARow);
    if (!IsNode(d))
        return;
    TExStringGrid::TNodeSteps::RaiseNodeLevels(G, d, d + GetNodeSpan(d) - 1, -1);
    G.RemoveCellGraphicOfType(0, d, ctNode);
    if (G.FNumNodes > 0)
        --G.FNumNodes;
}

// Rows shown by expanding a node are visited later in the same pass, so nested nodes are removed
// too.
void TExGridNodes::RemoveAllNodes()
{
    TExStringGrid& G = Grid();
    for (Integer r = 0; r < G.RowCount(); ++r) {
        if (!IsNode(r))
            continue;
        TExStringGrid::TNodeSteps::ExpandSingleNode(G, G.RealRowIndex(r));
        TExStringGrid::TNodeSteps::RaiseNodeLevels(G, r, r + GetNodeSpan(r) - 1, -1);
        G.RemoveCellGraphicOfType(0, r, ctNode);
        if (G.FNumNodes > 0)
            --G.FNumNodes;
    }
    G.Invalidate();
}

// ARow is real; the mark goes on its displayed row, or nowhere when that is out of range.
void TExGridNodes::MarkSummaryRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    const Integer d = G.DisplRowIndex(ARow);
    if (d >= 0 && d < G.RowCount())
        G.NewGraphic(0, d, ctSummary, haLeft, vaTop);
}

// ------------------------------------------------------------ contracting and expanding

void TExStringGrid::TNodeSteps::HideNodeRows(TExStringGrid& G, Integer From, Integer To)
{
    // Only rows not hidden yet are noted, so rows a filter hid earlier keep their filter level.
    // When all were hidden already, nothing happens.
    std::vector<Integer> rows;
    for (Integer r = From; r <= To; ++r)
        if (!G.IsHiddenRow(r))
            rows.push_back(r);
    if (rows.empty())
        return;
    G.HideRows(From, To);
    // The hidden rows of a node belong to no filter level.
    for (Integer r : rows)
        if (const Integer i = G.FindHiddenRow(r); i >= 0)
            G.FGridItems->ItemsAs<TGridItem>(i)->SetLevel(-1);
}

void TExGridNodes::ContractNode(Integer ARow)
{
    TExStringGrid& G = Grid();
    // FForceSel stays true for the whole contraction and is reset on every exit, the early return
    // and a throw included.
    G.HideInplaceEdit();
    G.FForceSel = true;
    try {
        const Integer d = G.DisplRowIndex(ARow);
        TCellGraphic* g = G.NodeGraphic(d);
        if (g == nullptr || g->CellBoolean) {
            G.FForceSel = false;
            return;
        }
        g->CellBoolean = true;
        Integer end = NodeSpanEnd(d);
        const Integer start = d + 1;
        Integer r = start;
        while (r < end && r < G.RowCount()) {
            TCellGraphic* child = G.NodeGraphic(r);
            // The child is marked expanded because expanding this node later unhides every real
            // row between it and the next displayed row, the child's rows included.
            if (child != nullptr && child->CellBoolean) {
                // A contracted child is taken along: its own rows are hidden
                // already, so the span shrinks by them and by the rows hidden now.
                child->CellBoolean = false;
                if (TControl* c = G.CellControls(1, r + 1))
                    c->SetVisible(false);
                const Integer childSpan = child->CellIndex;
                TExStringGrid::TNodeSteps::HideNodeRows(G, G.RealRowIndex(start), G.RealRowIndex(r));
                // E.g. end 10, a contracted child at 4 with span 3, and start 3: rows 3..4 are
                // hidden, end becomes 10 - 3 - 1 = 6, and the scan restarts at 3.
                end = end - childSpan - (r - start);
                r = start;
                continue;
            }
            ++r;
        }
        // The rows left from start to r - 1 are hidden in one call.
        if (r > start)
            TExStringGrid::TNodeSteps::HideNodeRows(G, G.RealRowIndex(start), G.RealRowIndex(r - 1));
        G.RepaintCell(0, d);
    } catch (...) {
        G.FForceSel = false;
        throw;
    }
    G.FForceSel = false;
    G.CalcFooter(-1);
}

void TExStringGrid::TNodeSteps::ExpandSingleNode(TExStringGrid& G, Integer ARow)
{
    const Integer d = G.DisplRowIndex(ARow);
    TCellGraphic* g = G.NodeGraphic(d);
    if (g == nullptr || !g->CellBoolean)
        return;
    g->CellBoolean = false;
    // With a positive span e = d + 1: the node's rows are hidden, so RealRowIndex(e) - 1 is the
    // last of them. E.g. for a node at real 3 with 4..6 hidden, display row 4 is real 7, so rows
    // 4..6 are shown. A span of 0 or less runs to the next node row instead.
    Integer e = d + 1;
    if (g->CellIndex <= 0)
        while (e < G.RowCount() && !G.IsNode(e))
            ++e;
    const Integer oldTop = G.TopRow(), oldRow = G.Row();
    // Disjunct and row selection are switched off while the rows are shown, then restored together
    // with the old current and top rows when those are still in range.
    const bool disjunct = G.FMouseActions->DisjunctRowSelect();
    G.FMouseActions->SetDisjunctRowSelect(false);
    const bool rowSelect = (G.Options() & goRowSelect) != 0;
    if (rowSelect)
        G.SetOptions(G.Options() & ~TGridOptions(goRowSelect));
    // The update lock is taken only when no cell controls are placed.
    const bool lock = G.FNumCellControls == 0;
    if (lock)
        G.BeginUpdate();
    const Integer from = G.RealRowIndex(d) + 1, to = G.RealRowIndex(e) - 1;
    for (Integer r = from; r <= to; ++r)
        G.UnHideRow(r);
    if (lock)
        G.EndUpdate();
    if (rowSelect) {
        G.SetOptions(G.Options() | goRowSelect);
        if (oldRow < G.RowCount())
            G.MoveColRow(G.Col(), oldRow, true, false);
        if (oldTop < G.RowCount())
            G.TCustomGrid::SetTopRow(oldTop);
    }
    G.FMouseActions->SetDisjunctRowSelect(disjunct);
    G.RepaintCell(0, G.DisplRowIndex(ARow));
    G.CalcFooter(-1);
}

void TExGridNodes::ExpandNode(Integer ARow)
{
    TExStringGrid& G = Grid();
    // With ExpandOne every other open node is contracted first; the bound is checked again because
    // contracting shrinks RowCount.
    if (G.FCellNode->ExpandOne()) {
        const Integer count = G.RowCount();
        for (Integer r = G.FixedRows(); r < count && r < G.RowCount(); ++r)
            if (IsNode(r) && !GetNodeState(r) && G.RealRowIndex(r) != ARow)
                ContractNode(G.RealRowIndex(r));
    }
    TExStringGrid::TNodeSteps::ExpandSingleNode(G, ARow);
}

void TExGridNodes::ExpandAll()
{
    TExStringGrid& G = Grid();
    G.BeginUpdate();
    // The bound adds the hidden rows because RowCount grows as nodes open; the inner check keeps r
    // in range.
    for (Integer r = G.FixedRows(); r < G.RowCount() + G.NumHiddenRows(); ++r)
        if (r < G.RowCount() && IsNode(r)) {
            ExpandNode(G.RealRowIndex(r));
            if (TCellGraphic* g = G.NodeGraphic(r))
                g->CellBoolean = false;
        }
    G.EndUpdate();
    G.CalcFooter(-1);
}

void TExGridNodes::ContractAll()
{
    TExStringGrid& G = Grid();
    G.BeginUpdate();
    // Everything is expanded first, so each node's rows are displayed and its span maps straight
    // onto display rows.
    ExpandAll();
    TIntList rows(0, 0);
    Integer r = G.FixedRows();
    while (r < G.RowCount()) {
        TCellGraphic* g = G.NodeGraphic(r);
        if (g == nullptr) {
            ++r;
            continue;
        }
        g->CellBoolean = true;
        const Integer s = std::max(1, NodeSpanEnd(r) - r);
        for (Integer i = r + 1; i < r + s && i < G.RowCount(); ++i)
            rows.Add(i);
        // Jumping by the span skips nested nodes, which keep their expanded flag, just as
        // ContractNode leaves them.
        r += s;
    }
    if (rows.Count() > 0) {
        // The newly hidden items are those past before; they get level -1.
        const Integer before = G.NumHiddenRows();
        G.HideRowList(&rows);
        // One pass for all, but the rows belong to no filter level.
        --G.FFilterLevel;
        for (Integer i = before; i < G.NumHiddenRows(); ++i)
            G.FGridItems->ItemsAs<TGridItem>(i)->SetLevel(-1);
    }
    G.EndUpdate();
    G.CellControlsUpdate(false);
    G.CalcFooter(-1);
}

// ------------------------------------------------------------ rows inside nodes

void TExGridNodes::InsertChildRow(Integer ARow, Integer InsertAt)
{
    // ARow is real. The parent gains a row and a sub-node and is expanded so the new row is
    // displayed.
    TExStringGrid& G = Grid();
    const Integer d = G.DisplRowIndex(ARow);
    const Integer p = GetParentRow(d);
    const Integer rp = p >= 0 ? G.RealRowIndex(p) : -1;
    Integer level = 0;
    if (p != -1) {
        UpdateNodeSpan(p, 1);
        UpdateSubNodeCount(p, 1);
        ExpandNode(rp);
        level = GetNodeLevel(G.DisplRowIndex(rp));
    }
    // The enclosing nodes grow too.
    Integer q = p != -1 ? G.DisplRowIndex(rp) : -1, l = level;
    // Each enclosing node at a lower level grows by one too, up to level 1.
    while (l > 1 && q != -1 && q >= G.FixedRows()) {
        const Integer parent = GetParentRow(q);
        if (parent == -1 || parent == q)
            break;
        q = parent;
        if (GetNodeLevel(q) < l) {
            UpdateNodeSpan(q, 1);
            UpdateSubNodeCount(q, 1);
            ExpandNode(G.RealRowIndex(q));
            l = GetNodeLevel(q);
        }
    }
    const Integer dd = G.DisplRowIndex(ARow);
    // Only a node row with InsertAt 0 takes this path; otherwise the new row goes in InsertAt rows
    // below ARow.
    const bool nodeRow = IsNode(dd) && InsertAt == 0;
    if (nodeRow) {
        // The node row's content goes down into the new first child, as
        // if the new row went in above it (areas over it moving with it),
        // and the node itself stays: its row is left empty.
        G.InsertRows(dd, 1);
        G.SetGridObject(0, dd, G.GetGridObject(0, dd + 1));
        G.SetGridObject(0, dd + 1, nullptr);
        if (G.GetGridObject(0, dd) != nullptr)
            G.NoteStoredProps(0, dd);
        InsertAt = 1;
    } else {
        G.InsertRows(dd + InsertAt, 1);
    }
    // The new row takes its parent's level, the level AddNode gave the parent's own rows.
    if (p != -1)
        G.GetCellProperties(0, dd + InsertAt)->SetNodeLevel(level);
}

void TExGridNodes::RemoveChildRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    const Integer d = G.DisplRowIndex(ARow);
    // Cell controls at or below ARow move up one row before the row goes.
    G.MoveCellControlRows(ARow, -1);
    Integer p = GetParentRow(d);
    if (p != -1 && p != d) {
        const Integer pl = GetNodeLevel(p);
        // Spans are decremented only while above 1, so a node always keeps at least its own row.
        if (GetNodeSpan(p) > 1) {
            UpdateNodeSpan(p, -1);
            UpdateSubNodeCount(p, -1);
        }
        ExpandNode(G.RealRowIndex(p));
        p = G.DisplRowIndex(G.RealRowIndex(p));
        // Walks up through the enclosing lower-level nodes, shrinking and expanding each one.
        while (p != -1 && GetNodeLevel(p) > 1) {
            const Integer parent = GetParentRow(p);
            if (parent == -1 || parent == p || GetNodeLevel(parent) >= pl)
                break;
            p = parent;
            if (GetNodeSpan(p) > 1) {
                UpdateNodeSpan(p, -1);
                UpdateSubNodeCount(p, -1);
            }
            ExpandNode(G.RealRowIndex(p));
        }
    }
    // The display index is taken again, since expanding can move the row.
    G.DoRemoveRows(G.DisplRowIndex(ARow), 1);
    // FMaxRowCount drops by one but never below RowCount.
    G.FMaxRowCount = std::max(G.RowCount(), G.FMaxRowCount - 1);
}

// Unlike InsertChildRow, this changes no span or level.
void TExGridNodes::InsertNormalRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    G.InsertRows(G.DisplRowIndex(ARow), 1);
}

void TExGridNodes::RemoveNormalRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    G.RemoveRows(ARow, 1);
    G.FMaxRowCount = std::max(G.RowCount(), G.FMaxRowCount - 1);
}

// ------------------------------------------------------------ the press

bool TExStringGrid::PressNodeGlyph(Integer ACol, Integer ARow, Integer X, Integer Y)
{
    // Requires column 0, a node row and X on its button (see IsOnNodeGlyph); anything else gives
    // false.
    if (ACol != 0 || !IsNode(ARow) || !IsOnNodeGlyph(ARow, X))
        return false;
    TCellGraphic* g = NodeGraphic(ARow);
    // A node in the fixed rows acts as the all-button: with NodeAllExpandContract it toggles every
    // node. Its own flag is flipped here because ExpandAll and ContractAll start below the fixed
    // rows. This path always returns false.
    if (ARow < FixedRows()) {
        // The header's button expands or contracts every node.
        if (FMouseActions->NodeAllExpandContract()) {
            if (g->CellBoolean)
                ExpandAll();
            else
                ContractAll();
            if (TCellGraphic* h = NodeGraphic(ARow))
                h->CellBoolean = !h->CellBoolean;
            RepaintCell(0, ARow);
        }
        return false;
    }
    if (OnMouseDown) {
        TShiftState shift;
        // Only one modifier is passed, Alt before Shift before Ctrl; the high bit of GetKeyState
        // marks a key held down.
        if ((GetKeyState(VK_MENU) & 0x8000) != 0)
            shift = TShiftState(ssAlt);
        else if ((GetKeyState(VK_SHIFT) & 0x8000) != 0)
            shift = TShiftState(ssShift);
        else if ((GetKeyState(VK_CONTROL) & 0x8000) != 0)
            shift = TShiftState(ssCtrl);
        OnMouseDown(this, mbLeft, shift, X, Y);
    }
    if (OnClickCell)
        OnClickCell(this, ARow, ACol);
    const Integer real = RealRowIndex(ARow);
    // The before-handlers can clear allow to veto the change, and the after-event fires only when
    // the change was made.
    bool allow = true;
    if (g->CellBoolean) {
        if (OnBeforeExpandNode)
            OnBeforeExpandNode(this, ARow, real, allow);
        if (allow) {
            ExpandNode(real);
            if (OnExpandNode)
                OnExpandNode(this, ARow, real);
        }
    } else {
        if (OnBeforeContractNode)
            OnBeforeContractNode(this, ARow, real, allow);
        if (allow) {
            ContractNode(real);
            if (OnContractNode)
                OnContractNode(this, ARow, real);
        }
    }
    // The row check covers a contraction that has shrunk the grid.
    if (FMouseActions->MoveRowOnNodeClick() && ARow < RowCount())
        SetRow(ARow);
    // true means the node button took the press.
    return true;
}
