// TExStringGrid: grouping. Rows sharing the value of one column become
// groups, each with a header row above it (a node showing the value) and
// optionally a summary row after it; the grouping column is taken out while
// the grid is grouped and comes back with its values on UnGroup, each row's
// own (kept with the row), a row new since taking its group's.

#include "grid/ExGrid.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "grid/ExGridCellGraphic.h"
#include "platform/Graphics.h"

// Unchecked cast: it is valid only while this object is the TExGridGrouping base of a
// TExStringGrid, and nothing checks that at run time.
TExStringGrid& TExGridGrouping::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridGrouping::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TGroupSteps {
    // Paints a whole header row (Header true) or summary row with the grouping's fill, gradient
    // end and text colors. AsStored passes the colors on as they are instead of through
    // ColorToRGB.
    static void ColorGroupRow(TExStringGrid& G, Integer ARow, bool Header, bool AsStored);
    // Applies the same colors to one cell, always through ColorToRGB. It is used on a merged
    // header or summary cell, where the row-wise coloring was skipped.
    static void ColorGroupCell(TExStringGrid& G, Integer ACol, Integer ARow, bool Header);
    // Runs GroupCalc, then, when the floating footer shows, gives the column's footer cell the
    // matching calc type.
    static void GroupFooterCalc(TExStringGrid& G, Integer Colindex, Integer Method, TColumnCalcType Calc);
    // The grouping column just put back: each hidden row gets the value it
    // kept, or (a row that came in while the grid was grouped) that of the
    // group it was hidden from (the header above it).
    static void HiddenRowsGroupTexts(TExStringGrid& G, Integer Col, Integer HeaderCol);
    // Every row of the grid as it is grouped, shown or hidden, keeps its
    // value of the grouping column (in the properties of its first cell),
    // so that ungrouping gives it back wherever the row went meanwhile.
    static void KeepRowKeys(TExStringGrid& G, Integer Col);
    // The value a row of these cells' objects kept, taken from them.
    static std::optional<QString> TakeKey(const std::vector<TObject*>& Objects);
};

namespace {

// A text no cell holds: the first row always opens a group.
QString GroupSentinel()
{
    return QString(QChar(0xFF)) + QChar(0xFE);
}

} // namespace

// Each of the three colors is set on its own, and one left at clNone is skipped, so that part of
// the row keeps what it had.
void TExStringGrid::TGroupSteps::ColorGroupRow(TExStringGrid& G, Integer ARow, bool Header, bool AsStored)
{
    const TGrouping* g = G.FGrouping.get();
    const TColor color = Header ? g->HeaderColor : g->SummaryColor;
    const TColor to = Header ? g->HeaderColorTo : g->SummaryColorTo;
    const TColor text = Header ? g->HeaderTextColor : g->SummaryTextColor;
    auto rgb = [AsStored](TColor C) { return AsStored ? C : ColorToRGB(C); };
    if (color != clNone)
        G.SetRowColor(ARow, rgb(color));
    if (to != clNone)
        G.SetRowColorTo(ARow, rgb(to));
    if (text != clNone)
        G.SetRowFontColor(ARow, rgb(text));
}

// The colors are picked exactly as in ColorGroupRow, and clNone again skips that color.
void TExStringGrid::TGroupSteps::ColorGroupCell(TExStringGrid& G, Integer ACol, Integer ARow, bool Header)
{
    const TGrouping* g = G.FGrouping.get();
    const TColor color = Header ? g->HeaderColor : g->SummaryColor;
    const TColor to = Header ? g->HeaderColorTo : g->SummaryColorTo;
    const TColor text = Header ? g->HeaderTextColor : g->SummaryTextColor;
    if (color != clNone)
        G.SetColors(ACol, ARow, ColorToRGB(color));
    if (to != clNone)
        G.SetColorsTo(ACol, ARow, ColorToRGB(to));
    if (text != clNone)
        G.SetFontColors(ACol, ARow, ColorToRGB(text));
}

// Returns the first key found among the objects that are TCellProperties, or nullopt when none
// holds one (an empty list included). Null entries and other object types are passed over.
std::optional<QString> TExStringGrid::TGroupSteps::TakeKey(const std::vector<TObject*>& Objects)
{
    std::optional<QString> key;
    for (TObject* o : Objects)
        if (auto* p = dynamic_cast<TCellProperties*>(o); p != nullptr && p->GroupKey() != nullptr) {
            if (!key)
                key = *p->GroupKey();
            // Every key met is cleared, not only the first, so a row's key is consumed by one
            // TakeKey and a later call on the same row yields nullopt.
            p->SetGroupKey(nullptr);
        }
    return key;
}

// Works in two passes. First come the displayed data rows between the fixed rows and the footers,
// with node and summary rows left out. Then comes every row in the hidden-row store, whose texts
// are read from its item directly.
void TExStringGrid::TGroupSteps::KeepRowKeys(TExStringGrid& G, Integer Col)
{
    for (Integer r = G.FixedRows(); r < G.RowCount() - G.FixedFooters(); ++r)
        if (!G.IsNode(r) && !G.IsSummary(r)) {
            const QString key = G.GetGridCell(Col, r);
            G.GetCellProperties(0, r)->SetGroupKey(&key);
        }
    for (Integer i = 0; i < G.NumHiddenRows(); ++i) {
        TStringList* cells = G.FGridItems->ItemsAs<TGridItem>(i)->Items();
        // A hidden row with no cells is skipped; one with fewer cells than Col gets an empty key.
        if (cells->Count() == 0)
            continue;
        const QString key = Col < cells->Count() ? cells->Strings(Col) : QString();
        auto* p = dynamic_cast<TCellProperties*>(cells->Objects(0));
        // A hidden row whose first cell has no properties object gets one, so every hidden row
        // that has cells can carry a key.
        if (p == nullptr) {
            p = new TCellProperties(&G, 0, 0);
            cells->SetObjects(0, p);
        }
        p->SetGroupKey(&key);
    }
}

// Must run after the column is inserted again and while the header rows are still in place,
// because it needs them to find the group of a hidden row that kept no key.
void TExStringGrid::TGroupSteps::HiddenRowsGroupTexts(TExStringGrid& G, Integer Col, Integer HeaderCol)
{
    if (G.NumHiddenRows() == 0)
        return;
    // The header rows by real index, walked once beside the hidden rows.
    std::vector<std::pair<Integer, QString>> headers;
    Integer real = 0;
    Integer h = 0;
    for (Integer r = 0; r < G.RowCount(); ++r, ++real) {
        // real is the row's index with hidden rows counted: each hidden item at or before it
        // pushes it one further. The walk relies on the hidden items being in ascending Idx order.
        // E.g. hidden rows at 2 and 3 make displayed row 2 real row 4.
        for (; h < G.NumHiddenRows() && G.FGridItems->Items(h)->Idx() <= real; ++h)
            if (G.FGridItems->Items(h)->Idx() == real)
                ++real;
        // Only node rows below the fixed rows become headers. Because real grows with r, the list
        // comes out sorted, which lower_bound below needs.
        if (r >= G.FixedRows() && G.IsNode(r))
            headers.emplace_back(real, HeaderCol >= 0 ? G.GetGridCell(HeaderCol, r) : QString());
    }
    for (Integer i = 0; i < G.NumHiddenRows(); ++i) {
        auto* item = G.FGridItems->ItemsAs<TGridItem>(i);
        TStringList* cells = item->Items();
        std::vector<TObject*> objects;
        for (Integer c = 0; c < cells->Count(); ++c)
            objects.push_back(cells->Objects(c));
        std::optional<QString> text = TakeKey(objects);
        if (!text) {
            // lower_bound finds the first header at or after the hidden row, and the header before
            // that one is the row's group. E.g. with headers at real 3 and 9 and a hidden row at
            // 5, lower_bound lands on 9 and std::prev gives header 3's text. A hidden row above
            // every header gets the empty text.
            const auto above = std::lower_bound(headers.begin(), headers.end(), item->Idx(),
                                                [](const auto& A, Integer B) { return A.first < B; });
            text = above != headers.begin() ? std::prev(above)->second : QString();
        }
        // A hidden row with no cell at Col is left without the value.
        if (Col < cells->Count())
            cells->SetStrings(Col, *text);
    }
}

// Values below -1 also do nothing; Group applies its own checks to the column.
void TExGridGrouping::SetGroupColumn(Integer Value)
{
    if (Value == -1)
        UnGroup();
    else if (Value > 0)
        Group(Value);
}

// The order of steps matters. The column is sorted and split into runs, each row's value is kept,
// and only then is the column removed. Header and summary rows exist before any merging.
void TExGridGrouping::Group(Integer Colindex)
{
    TExStringGrid& G = Grid();
    if (Colindex < G.FixedCols())
        return;
    // An existing grouping is undone first, even when a check below then refuses to group, so a
    // refused call can still leave the grid ungrouped.
    if (G.FGroupColumn != -1)
        UnGroup();
    if (G.RowCount() - G.FixedRows() < 1)
        return;
    // The grouping column is taken out: the one column shown cannot be.
    if (Colindex >= G.TotalColCount() || (!G.IsHiddenColumn(Colindex) && G.ColCount() <= 1))
        return;
    const TGrouping* grouping = G.FGrouping.get();
    G.BeginUpdate();
    // The catch ends the update and rethrows, so BeginUpdate and EndUpdate stay paired on any
    // failure.
    try {
        G.FGroupColumn = Colindex;
        // Width, caption (row 0) and footer text are kept for UnGroup, which hands them to the
        // reinserted column.
        G.FGroupWidth = G.AllColWidths(Colindex);
        if (G.FixedRows() > 0)
            G.FGroupCaption = G.GridCells(Colindex, 0);
        if (G.FixedFooters() > 0)
            G.FGroupFooter = G.GridCells(Colindex, G.RowCount() - 1);
        // The header text goes into column 1, or into column 2 when column 1 is the one grouped,
        // so it never lands in the column about to be removed.
        const Integer headerCol = Colindex == 1 ? 2 : 1;
        // Header and summary rows go in between the rows: an area over
        // several rows would take them in, so each cell keeps its own text.
        G.SplitTallMerges(G.FixedRows(), G.RowCount() - G.FixedFooters() - 1);
        // Sorting makes equal values adjacent. Without AutoSortForGrouping each run of equal
        // values becomes its own group, so one value can yield several groups.
        if (G.FSortSettings->AutoSortForGrouping) {
            G.FSortSettings->Column = Colindex;
            G.QSort();
        }
        // Called with h, the header of the group being closed. The summary row goes in just above
        // that header, ending the group before it, and the header moves down a row.
        auto addSummary = [&](Integer At) {
            G.InsertRows(At, 1);
            G.MarkSummaryRow(G.RealRowIndex(At));
            if (!grouping->MergeSummary)
                TExStringGrid::TGroupSteps::ColorGroupRow(G, At, false, false);
        };
        QString prev = GroupSentinel();
        Integer h = -1;
        Integer r = G.FixedRows();
        // The first data row's value always differs from the sentinel, so a header goes in above
        // it. From then on prev follows the value of each row visited, and every change of value
        // closes the open group and opens a new one.
        while (r <= G.RowCount() - 1 - G.FixedFooters()) {
            const QString text = G.GridCells(Colindex, r);
            if (text != prev) {
                // To close a group: unless it is the first, the previous group's summary is
                // inserted above this group's header (so h and r move down one). The node then
                // spans the header and its data rows, r - h rows. E.g. a header at 5 with the next
                // value at 8 gives span 3, covering rows 5 to 7.
                if (h != -1) {
                    if (h > G.FixedRows() && grouping->Summary) {
                        addSummary(h);
                        ++h;
                        ++r;
                    }
                    G.AddNode(G.RealRowIndex(h), r - h);
                }
                // The new header pushes the row that opened the group down to r + 1. The step
                // below reads that row's value into prev, and the loop's ++r moves past it.
                G.InsertRows(r, 1);
                G.SetGridCell(headerCol, r, text);
                if (!grouping->MergeHeader)
                    TExStringGrid::TGroupSteps::ColorGroupRow(G, r, true, false);
                h = r;
                ++r;
            }
            if (r < G.RowCount() - 1)
                prev = G.GridCells(Colindex, r);
            ++r;
        }
        // h stays -1 only when the loop visited no row.
        if (h == -1) {
            G.AddNode(G.RealRowIndex(G.FixedRows()), r - 1);
        } else {
            // The last group is closed like the others; the summary of the group before it goes in
            // above its header.
            if (h > G.FixedRows() && grouping->Summary) {
                addSummary(h);
                ++h;
                ++r;
            }
            G.AddNode(G.RealRowIndex(h), r - h);
            if (!grouping->MergeHeader)
                TExStringGrid::TGroupSteps::ColorGroupRow(G, h, true, true);
        }
        // This is the last group's summary, kept above any footer rows. Node spans never include
        // summary rows, and GroupCalc writes into the row right after a span.
        if (grouping->Summary) {
            r = std::min(r, G.RowCount() - G.FixedFooters());
            G.InsertRows(r, 1);
            G.MarkSummaryRow(G.RealRowIndex(r));
            if (!grouping->MergeSummary)
                TExStringGrid::TGroupSteps::ColorGroupRow(G, r, false, true);
        }
        // Each row keeps its value aside while the column is out.
        TExStringGrid::TGroupSteps::KeepRowKeys(G, Colindex);
        G.RemoveCols(Colindex, 1);
        // The header column moves left by one when it stood right of the removed column. E.g.
        // grouping column 1 put headers in 2, which becomes 1.
        G.FGroupHeaderCol = headerCol > Colindex ? headerCol - 1 : headerCol;
        // Rows to be merged were not colored row-wise above, so each merged cell is colored here.
        // A summary row is merged only when a node follows it or it is the last row.
        if (grouping->MergeHeader || (grouping->MergeSummary && grouping->Summary)) {
            const Integer last = G.RowCount() - 1;
            for (Integer b = G.FixedRows(); b <= last; ++b) {
                if (G.IsNode(b) && grouping->MergeHeader) {
                    G.MergeCells(1, b, G.ColCount() - 1, 1);
                    TExStringGrid::TGroupSteps::ColorGroupCell(G, 1, b, true);
                } else if (grouping->MergeSummary && grouping->Summary && (b == last || G.IsNode(b + 1))
                           && G.IsSummary(b)) {
                    G.MergeCells(1, b, G.ColCount() - 1, 1);
                    TExStringGrid::TGroupSteps::ColorGroupCell(G, 1, b, false);
                }
            }
        }
        // ExpandNode with ExpandOne set contracts every other open node, so only the first group
        // stays open.
        if (G.FCellNode->ExpandOne())
            for (Integer b = G.FixedRows(); b < G.RowCount(); ++b)
                if (G.IsNode(b)) {
                    G.ExpandNode(G.RealRowIndex(b));
                    break;
                }
        // The current cell goes to the first normal cell, when one is left.
        if (G.Col() >= G.ColCount() || G.Row() >= G.RowCount()) {
            if (G.FixedCols() < G.ColCount() && G.FixedRows() < G.RowCount())
                G.MoveColRow(G.FixedCols(), G.FixedRows(), true, false);
            else
                G.HideSelection();
        }
        // The first row below the fixed rows, the first group's header, becomes current.
        if (G.FixedRows() < G.RowCount() && G.FixedCols() < G.ColCount())
            G.SetRow(G.FixedRows());
    } catch (...) {
        G.EndUpdate();
        throw;
    }
    G.EndUpdate();
}

// Also returns when the grid is not grouped (-1); a grouping column of 0 is treated the same.
void TExGridGrouping::UnGroup()
{
    TExStringGrid& G = Grid();
    if (G.FGroupColumn <= 0)
        return;
    // The header and summary rows go, the rows below them move up.
    G.RowsAboutToMove(G.FixedRows());
    const TGrouping* grouping = G.FGrouping.get();
    // ExpandOne is switched off so ExpandAll does not contract each node again as it opens the
    // next. It is put back on both the normal and the throwing path.
    const bool expandOne = G.FCellNode->ExpandOne();
    G.FCellNode->SetExpandOne(false);
    // The column goes back where it was taken out, as the columns inserted
    // or removed since moved that place; past the last column at most.
    const Integer col = std::min(G.FGroupColumn, G.TotalColCount());
    const Integer hc = G.FGroupHeaderCol;
    // The grouping state is cleared before any change, so a failure part way leaves the grid
    // marked ungrouped.
    G.FGroupColumn = -1;
    G.FGroupHeaderCol = -1;
    G.BeginUpdate();
    try {
        // Only nodes are expanded. Rows hidden otherwise stay in the hidden-row store, which is
        // why HiddenRowsGroupTexts fills those in separately.
        G.ExpandAll();
        // The headers' values stand one column further once the grouping
        // column is in again before them (none when their column was
        // removed; column 1 when Group did not say).
        const Integer headerCol = hc == -1 ? (col == 1 ? 2 : 1) : hc >= col ? hc + 1 : hc;
        G.InsertCols(col, 1);
        G.SetAllColWidths(col, G.FGroupWidth);
        if (G.FixedRows() > 0)
            G.SetGridCell(col, 0, G.FGroupCaption);
        if (G.FixedFooters() > 0)
            G.SetGridCell(col, G.RowCount() - 1, G.FGroupFooter);
        // Must run before the loop below deletes the header rows that it uses to look up hidden
        // rows.
        TExStringGrid::TGroupSteps::HiddenRowsGroupTexts(G, col, headerCol);
        QString value;
        Integer r = G.FixedRows();
        // r advances only on data rows, because deleting a header row brings the next row up to r.
        while (r <= G.RowCount() - 1 - G.FixedFooters()) {
            if (G.IsNode(r)) {
                const Integer span = G.GetNodeSpan(r);
                // The summary row right after the span is deleted before the header, so its index
                // r + span is still right. E.g. for a header at 4 with span 3, the summary at 7
                // goes first, then row 4, and the data rows move to 4 and 5.
                if (grouping->Summary && span > 0 && r + span < G.RowCount() && G.IsSummary(r + span)) {
                    if (grouping->MergeSummary)
                        G.SplitCells(1, r + span);
                    G.ClearRect(0, r + span, G.AllColCount() - 1, r + span);
                    G.DoDeleteRows(r + span, 1, true);
                }
                // value is the group's header text, given below to each of its rows that kept no
                // key.
                value = headerCol >= 0 ? G.GridCells(headerCol, r) : QString();
                G.RemoveNode(G.RealRowIndex(r));
                G.FreeCellProperties(0, r);
                if (grouping->MergeHeader)
                    G.SplitCells(1, r);
                G.ClearRect(0, r, G.AllColCount() - 1, r);
                G.DoDeleteRows(r, 1, true);
                continue;
            }
            // Each row its own value; one that came in while the grid was
            // grouped, its group's.
            std::vector<TObject*> objects;
            // Without cell properties in the grid no row can hold a key, so every row takes its
            // header's value.
            if (G.FHasCellProps)
                for (Integer c = 0; c < G.TotalColCount(); ++c)
                    objects.push_back(G.GetGridObject(c, r));
            G.SetGridCell(col, r, TExStringGrid::TGroupSteps::TakeKey(objects).value_or(value));
            ++r;
        }
    } catch (...) {
        G.FCellNode->SetExpandOne(expandOne);
        G.EndUpdate();
        throw;
    }
    G.FCellNode->SetExpandOne(expandOne);
    G.EndUpdate();
    G.Invalidate();
}

// Groups rows within the existing groups. The column stays: its values move into new header rows,
// inserted as children of the enclosing node, and are blanked in the data rows. Each new node
// records Colindex so SubUnGroup can find it.
void TExGridGrouping::SubGroup(Integer Colindex)
{
    TExStringGrid& G = Grid();
    if (Colindex < G.FixedCols())
        return;
    const TGrouping* grouping = G.FGrouping.get();
    G.BeginUpdate();
    try {
        G.FGroupColumn = Colindex;
        G.FGroupWidth = G.AllColWidths(Colindex);
        if (G.FixedRows() > 0)
            G.FGroupCaption = G.Cells(Colindex, 0);
        if (G.FixedFooters() > 0)
            G.FGroupFooter = G.Cells(Colindex, G.RowCount() - 1);
        // The header text goes into the column right of the sub-grouping column, and merged
        // headers run from there to the last column.
        const Integer headerCol = Colindex + 1;
        auto header = [&](Integer At) {
            if (grouping->MergeHeader) {
                G.MergeCells(headerCol, At, G.ColCount() - headerCol, 1);
                TExStringGrid::TGroupSteps::ColorGroupCell(G, headerCol, At, true);
            } else {
                TExStringGrid::TGroupSteps::ColorGroupRow(G, At, true, false);
            }
        };
        // Node and summary rows of the outer grouping are never sub-grouped. They always end a
        // run, and the row after them opens a new one.
        auto special = [&](Integer At) { return G.IsNode(At) || G.IsSummary(At); };
        auto makeNode = [&](Integer At, Integer Span) {
            G.AddNode(G.RealRowIndex(At), Span);
            // CellVar.Int = Colindex tags the node as belonging to this sub-grouping; AddNode
            // leaves it at -1 otherwise.
            if (TCellGraphic* g = G.NodeGraphic(At))
                g->CellVar.Int = Colindex;
        };
        QString prev = GroupSentinel();
        Integer h = -1;
        // Starts one row below the first non-fixed row, which the loop does not examine.
        Integer r = G.FixedRows() + 1;
        while (r < G.RowCount() - G.FixedFooters()) {
            if (G.Cells(Colindex, r) != prev || special(r)) {
                // Closes the previous run: its node spans from its header to the row before r. A
                // special row in h (an outer header or summary) gets no node.
                if (h != -1 && !special(h))
                    makeNode(h, r - h);
                if (!special(r)) {
                    const QString value = G.Cells(Colindex, r);
                    // The new header goes in at r as a child of the enclosing node, which grows by
                    // one; the row that was at r moves to r + 1.
                    G.InsertChildRow(G.RealRowIndex(r), 0);
                    G.SetGridCell(headerCol, r, value);
                    header(r);
                }
                h = r;
                ++r;
            }
            // Reads the data row's value into prev and blanks it in the grid, so the value shows
            // only in the header. After a special row, prev goes back to the sentinel.
            if (r < G.RowCount() && !special(r - 1)) {
                prev = G.Cells(Colindex, r);
                G.SetGridCell(Colindex, r, QString());
                ++r;
            } else {
                prev = GroupSentinel();
            }
        }
        // Closes the last run. With no run at all, a header is made at r with a span of 2 and
        // takes the value of the row below it. Otherwise the open header gets its node unless it
        // already is one.
        if (h == -1 || !G.IsSummary(h)) {
            if (h == -1) {
                G.InsertChildRow(G.RealRowIndex(std::min(r, G.RowCount() - 1)), 0);
                makeNode(r, 2);
                G.SetGridCell(headerCol, r, G.GridCells(Colindex, r + 1));
                G.SetGridCell(Colindex, r + 1, QString());
            } else if (!special(h) || G.IsNode(h)) {
                if (!G.IsNode(h))
                    makeNode(h, r - h);
                header(h);
            }
            // The last data row is blanked as the loop did for the others.
            if (r <= G.RowCount() - 1 && r > 0 && !special(r - 1)) {
                G.SetGridCell(Colindex, r, QString());
                ++r;
            }
        }
        // A closing summary row goes after the last row visited, merged or colored like the
        // headers.
        if (grouping->Summary && r <= G.RowCount()) {
            G.InsertRows(std::min(r, G.RowCount()), 1);
            G.MarkSummaryRow(G.RealRowIndex(std::min(r, G.RowCount() - 1)));
            if (grouping->MergeSummary) {
                G.MergeCells(headerCol, r, G.ColCount() - headerCol, 1);
                TExStringGrid::TGroupSteps::ColorGroupCell(G, headerCol, r, false);
            } else {
                TExStringGrid::TGroupSteps::ColorGroupRow(G, r, false, false);
            }
        }
        if (G.FixedRows() < G.RowCount())
            G.SetRow(G.FixedRows());
    } catch (...) {
        G.EndUpdate();
        throw;
    }
    G.EndUpdate();
}

// Undoes one SubGroup. Only nodes tagged with Colindex are removed, together with their header
// rows. Every other non-node row between the fixed rows and the footers gets the last removed
// header's text in Colindex, or the empty text before the first one.
void TExGridGrouping::SubUnGroup(Integer Colindex)
{
    TExStringGrid& G = Grid();
    // All nodes are expanded first so every row of a group is displayed to receive its value.
    G.ExpandAll();
    QString value;
    Integer r = G.FixedRows();
    while (r <= G.RowCount() - 1 - G.FixedFooters()) {
        if (G.IsNode(r)) {
            TCellGraphic* g = G.NodeGraphic(r);
            if (g != nullptr && g->CellVar.Int == Colindex) {
                value = G.GridCells(Colindex + 1, r);
                G.RemoveNode(G.RealRowIndex(r));
                // Merged headers are split; unmerged ones have their row color reset to clNone.
                if (G.FGrouping->MergeHeader)
                    G.SplitCells(Colindex + 1, r);
                else
                    G.SetRowColor(r, clNone);
                // RemoveChildRow shrinks the enclosing nodes, and the next row moves up to r, so r
                // is not advanced.
                G.RemoveChildRow(G.RealRowIndex(r));
                continue;
            }
            ++r;
            continue;
        }
        G.SetGridCell(Colindex, r, value);
        ++r;
    }
    G.Invalidate();
}

// Non-node rows and contracted nodes are skipped, the latter because their rows are hidden.
// Jumping by the span lands on the summary row or the next header.
void TExGridGrouping::GroupCalc(Integer ACol, Integer Method)
{
    TExStringGrid& G = Grid();
    Integer r = G.FixedRows();
    while (r < G.RowCount()) {
        if (!G.IsNode(r) || G.GetNodeState(r)) {
            ++r;
            continue;
        }
        // span counts the header row, so the data rows are r + 1 .. r + span - 1. E.g. a header at
        // 4 with span 4 covers rows 5 to 7, and the target is row 8 with summary rows, or row 4
        // without.
        const Integer span = std::max(1, G.NodeSpanEnd(r) - r);
        const Integer first = r + 1, last = r + span - 1;
        const Integer target = G.FGrouping->Summary ? r + span : r;
        // A group with no data rows (span 1) gets only the count, which is 0; every other method
        // leaves its target unwritten.
        if (target < G.RowCount() && last >= first) {
            switch (Method) {
            case 1:
                G.SetFloats(ACol, target, G.ColumnSum(ACol, first, last));
                break;
            case 2:
                G.SetFloats(ACol, target, G.ColumnAvg(ACol, first, last));
                break;
            case 3:
                G.SetFloats(ACol, target, G.ColumnMin(ACol, first, last));
                break;
            case 4:
                G.SetFloats(ACol, target, G.ColumnMax(ACol, first, last));
                break;
            case 5:
                G.SetInts(ACol, target, span - 1);
                break;
            case 6: {
                // With no OnGroupCalc handler the value written is 0.
                double res = 0;
                if (G.OnGroupCalc)
                    G.OnGroupCalc(&G, ACol, first, last, res);
                G.SetFloats(ACol, target, res);
                break;
            }
            case 7:
                G.SetFloats(ACol, target, G.ColumnDistinct(ACol, first, last));
                break;
            case 8:
                G.SetFloats(ACol, target, G.ColumnStdDev(ACol, first, last));
                break;
            default:
                break;
            }
        } else if (target < G.RowCount() && Method == 5) {
            G.SetInts(ACol, target, span - 1);
        }
        r += span;
    }
}

void TExStringGrid::TGroupSteps::GroupFooterCalc(TExStringGrid& G, Integer Colindex, Integer Method,
                                                 TColumnCalcType Calc)
{
    G.GroupCalc(Colindex, Method);
    // The last row is taken as the floating footer. GroupCustomCalc, GroupDistinct and GroupStdDev
    // call GroupCalc directly and set no footer calc type.
    if (G.FFloatingFooter->Visible() && G.RowCount() > 0)
        G.GetCellProperties(Colindex, G.RowCount() - 1)->SetCalcType(Calc);
}

void TExGridGrouping::GroupSum(Integer Colindex)
{
    TExStringGrid::TGroupSteps::GroupFooterCalc(Grid(), Colindex, 1, acSUM);
}
void TExGridGrouping::GroupAvg(Integer Colindex)
{
    TExStringGrid::TGroupSteps::GroupFooterCalc(Grid(), Colindex, 2, acAVG);
}
void TExGridGrouping::GroupMin(Integer Colindex)
{
    TExStringGrid::TGroupSteps::GroupFooterCalc(Grid(), Colindex, 3, acMIN);
}
void TExGridGrouping::GroupMax(Integer Colindex)
{
    TExStringGrid::TGroupSteps::GroupFooterCalc(Grid(), Colindex, 4, acMAX);
}
void TExGridGrouping::GroupCount(Integer Colindex)
{
    TExStringGrid::TGroupSteps::GroupFooterCalc(Grid(), Colindex, 5, acCOUNT);
}
void TExGridGrouping::GroupCustomCalc(Integer Colindex) { GroupCalc(Colindex, 6); }
void TExGridGrouping::GroupDistinct(Integer Colindex) { GroupCalc(Colindex, 7); }
void TExGridGrouping::GroupStdDev(Integer Colindex) { GroupCalc(Colindex, 8); }
