// TExStringGrid: range operations that leave the grid's shape alone:
// clearing cells with their properties, trimming texts, colouring a range,
// merging runs of equal texts and splitting merged areas, joining two
// columns, a few queries on cell texts, and the reaction to a rescale.

#include "grid/ExGrid.h"

#include <algorithm>

#include "grid/ExUtil.h"
#include "platform/Graphics.h"

// Works on the string grid's own cells through Grid(), which casts this part back to the
// TExStringGrid that derives from it; nothing is stored here. Steps that rewrite cells from their
// present text first call CellsAboutToChange on the area they touch, and then write cell by cell
// through SetCells. Clearing goes through ClearRect, and the row ranges add NumHiddenColumns so
// hidden columns are emptied too. Merging runs are found by comparing each cell with its neighbour
// and handed to MergeCells, which announces the area before the base grid merges it.
TExStringGrid& TExGridCellRanges::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCellRanges::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// ------------------------------------------------------------ merging

void TExStringGrid::MergeCells(Integer ACol, Integer ARow, Integer SpanX, Integer SpanY)
{
    // Announced only for a real area; a zero or negative span merges nothing that could change.
    // For example, 2 x 3 at (1, 4) announces the rectangle 1,4 .. 2,6.
    if (SpanX > 0 && SpanY > 0)
        CellsAboutToChange({ACol, ARow, ACol + SpanX - 1, ARow + SpanY - 1});
    TBaseGrid::MergeCells(ACol, ARow, SpanX, SpanY);
}

void TExStringGrid::SplitCells(Integer ACol, Integer ARow)
{
    if (IsMergedCell(ACol, ARow)) {
        // Taken before the split, while FullCell still reports the whole merged area rather than
        // the single cell.
        const TRect area = FullCell(ACol, ARow);
        CellsAboutToChange(area);
    }
    TBaseGrid::SplitCells(ACol, ARow);
}

// ------------------------------------------------------------ clearing

void TExGridCellRanges::ClearRows(Integer RowIndex, Integer RCount)
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0 || G.ColCount() <= 0 || RCount <= 0)
        return;
    // The right edge adds the hidden columns, so a row is emptied in every real column, not just
    // the displayed ones.
    G.ClearRect(0, RowIndex, G.ColCount() + G.NumHiddenColumns() - 1, RowIndex + RCount - 1);
}

void TExGridCellRanges::ClearCols(Integer ColIndex, Integer CCount)
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0 || G.ColCount() <= 0 || CCount <= 0)
        return;
    G.ClearRect(ColIndex, 0, ColIndex + CCount - 1, G.RowCount() - 1);
}

void TExGridCellRanges::ClearNormalRows(Integer RowIndex, Integer RCount)
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0 || G.ColCount() <= 0 || RCount <= 0)
        return;
    // Fixed columns on the left and right stay, but hidden columns are still counted into the
    // right edge.
    G.ClearRect(G.FixedCols(), RowIndex, G.ColCount() + G.NumHiddenColumns() - G.FixedRightCols() - 1,
                RowIndex + RCount - 1);
}

void TExGridCellRanges::ClearNormalCols(Integer ColIndex, Integer CCount)
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0 || G.ColCount() <= 0 || CCount <= 0)
        return;
    // The header rows at the top and the footer rows at the bottom keep their texts.
    G.ClearRect(ColIndex, G.FixedRows(), ColIndex + CCount - 1, G.RowCount() - G.FixedFooters() - 1);
}

void TExGridCellRanges::ClearNormalCells()
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0 || G.ColCount() <= 0)
        return;
    // With no fixed column, node column 0 lies inside the cleared area, so the nodes are removed
    // before their cells are emptied.
    if (G.FixedCols() == 0 && G.FNumNodes > 0)
        G.RemoveAllNodes();
    G.ClearRect(G.FixedCols(), G.FixedRows(), G.ColCount() + G.NumHiddenColumns() - G.FixedRightCols() - 1,
              G.RowCount() - G.FixedFooters() - 1);
}

void TExGridCellRanges::Clear()
{
    TExStringGrid& G = Grid();
    // Node removal is skipped while the grid is being destroyed; the cells and the incremental
    // search text are still cleared.
    if (!G.IsDestroying() && G.FNumNodes > 0)
        G.RemoveAllNodes();
    if (G.RowCount() > 0 && G.ColCount() > 0)
        G.ClearRect(0, 0, G.ColCount() + G.NumHiddenColumns() - 1, G.RowCount() - 1);
    G.SearchInc.clear();
    // Hidden columns were emptied too, so the whole control is repainted.
    if (G.NumHiddenColumns() > 0)
        G.Invalidate();
}

void TExGridCellRanges::ClearAll()
{
    TExStringGrid& G = Grid();
    Clear();
    // The first NumHiddenRows grid items hold the hidden rows' texts. Each entry is set to empty,
    // and the number of entries stays the same.
    for (Integer i = 0; i < G.NumHiddenRows(); ++i) {
        TStringList* cells = G.FGridItems->ItemsAs<TGridItem>(i)->Items();
        for (Integer c = 0; c < cells->Count(); ++c)
            cells->Put(c, QString());
    }
}

void TExGridCellRanges::ClearSelection()
{
    TExStringGrid& G = Grid();
    // With disjunct row selection, only the selected rows are cleared. When the selection is
    // persistent, it is keyed by real row index, so the displayed row is translated before the
    // test.
    if (G.FMouseActions->DisjunctRowSelect()) {
        for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
            if (G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r))
                ClearRows(r, 1);
        return;
    }
    if (G.FMouseActions->DisjunctColSelect()) {
        for (Integer c = G.FixedCols(); c < G.ColCount(); ++c)
            if (G.ColSelect(c))
                ClearCols(c, 1);
        return;
    }
    // Otherwise the plain rectangular selection is cleared.
    const TGridRect s = G.Selection();
    G.ClearRect(s.Left, s.Top, s.Right, s.Bottom);
}

// ------------------------------------------------------------ trimming and colouring

void TExGridCellRanges::TrimRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2)
{
    TExStringGrid& G = Grid();
    // Each cell is written from its text: an edit open in one ends first.
    G.CellsAboutToChange(TRect{G.SaveHiddenCells() ? G.RealColIndex(ACol1) : ACol1, ARow1,
                               G.SaveHiddenCells() ? G.RealColIndex(ACol2) : ACol2, ARow2});
    for (Integer r = ARow1; r <= ARow2; ++r)
        for (Integer c = ACol1; c <= ACol2; ++c) {
            const Integer rc = G.SaveHiddenCells() ? G.RealColIndex(c) : c;
            const QString text = G.Cells(rc, r);
            // Unchanged cells are left as they are (no repaint, no hooks).
            const QString trimmed = Trim(text);
            if (trimmed != text)
                G.SetCells(rc, r, trimmed);
        }
}

void TExGridCellRanges::TrimColumn(Integer ACol)
{
    TExStringGrid& G = Grid();
    TrimRect(ACol, 0, ACol, G.RowCount() - 1);
}

void TExGridCellRanges::TrimRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    TrimRect(0, ARow, G.ColCount() - 1, ARow);
}

void TExGridCellRanges::TrimAll()
{
    TExStringGrid& G = Grid();
    TrimRect(0, 0, G.ColCount() - 1, G.RowCount() - 1);
}

// Goes through SetColors cell by cell, so each cell gets properties and is repainted. There is no
// range check, and an empty range does nothing.
void TExGridCellRanges::ColorRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2, TColor AColor)
{
    TExStringGrid& G = Grid();
    for (Integer r = ARow1; r <= ARow2; ++r)
        for (Integer c = ACol1; c <= ACol2; ++c)
            G.SetColors(c, r, AColor);
}

// ------------------------------------------------------------ merging and splitting

void TExGridCellRanges::MergeColumnCells(Integer ColIndex, bool MainMerge)
{
    TExStringGrid& G = Grid();
    const Integer first = G.FixedRows(), last = G.RowCount() - G.FixedFooters() - 1;
    // A grid with no normal rows has nothing to merge.
    if (last < first)
        return;
    Integer start = first, len = 1;
    // Merges the run that just ended; a run of one cell stays as it is.
    auto flush = [&] {
        if (len >= 2)
            G.MergeCells(ColIndex, start, 1, len);
    };
    for (Integer r = first + 1; r <= last; ++r) {
        // For example, texts A, A, B, B, B, C in rows 1..6 give merges 1..2 (span 2) and 3..5
        // (span 3). Without MainMerge, a run also breaks where the two rows are merged differently
        // in the column merged first.
        const bool same =
            G.Cells(ColIndex, r) == G.Cells(ColIndex, r - 1) && (MainMerge || G.RowSpanIdentical(r - 1, r));
        if (same) {
            ++len;
            continue;
        }
        flush();
        start = r;
        len = 1;
    }
    // The last run is still open when the loop ends.
    flush();
}

void TExGridCellRanges::MergeRowCells(Integer RowIndex, bool MainMerge)
{
    TExStringGrid& G = Grid();
    const Integer first = G.FixedCols(), last = G.ColCount() - G.FixedRightCols() - 1;
    if (last < first)
        return;
    Integer start = first, len = 1;
    auto flush = [&] {
        if (len >= 2)
            G.MergeCells(start, RowIndex, len, 1);
    };
    for (Integer c = first + 1; c <= last; ++c) {
        const bool same =
            G.Cells(c, RowIndex) == G.Cells(c - 1, RowIndex) && (MainMerge || G.ColSpanIdentical(c - 1, c));
        if (same) {
            ++len;
            continue;
        }
        flush();
        start = c;
        len = 1;
    }
    flush();
}

void TExGridCellRanges::SplitColumnCells(Integer ColIndex)
{
    TExStringGrid& G = Grid();
    Integer r = 0;
    while (r < G.RowCount() - G.FFixedFooters - 1) {
        if (G.IsYMergedCell(ColIndex, r)) {
            const Integer span = G.CellSpan(ColIndex, r).Y;
            G.SplitCells(ColIndex, r);
            // Moves past the area just split, so its cells are not tested again.
            r += span + 1;
        } else {
            ++r;
        }
    }
}

void TExGridCellRanges::SplitRowCells(Integer RowIndex)
{
    TExStringGrid& G = Grid();
    Integer c = 0;
    while (c < G.ColCount() - G.FFixedRightCols - 1) {
        // A value of -1 marks a cell that is not merged; otherwise it is the horizontal span used
        // to skip past the area.
        const Integer span = G.IsMergedCell(c, RowIndex) ? G.CellSpan(c, RowIndex).X : -1;
        if (span >= 0) {
            G.SplitCells(c, RowIndex);
            c += span + 1;
        } else {
            ++c;
        }
    }
}

void TExGridCellRanges::SplitAllCells()
{
    TExStringGrid& G = Grid();
    // SplitCells is called on every cell reported as merged.
    for (Integer r = 0; r < G.RowCount(); ++r)
        for (Integer c = 0; c < G.ColCount(); ++c)
            if (G.IsMergedCell(c, r))
                G.SplitCells(c, r);
}

void TExGridCellRanges::SplitAllColumnCells()
{
    TExStringGrid& G = Grid();
    for (Integer c = 0; c < G.ColCount(); ++c)
        SplitColumnCells(c);
}

void TExGridCellRanges::RemergeColumnCells()
{
    TExStringGrid& G = Grid();
    for (Integer i = 0; i < G.FMergedColumns->Count(); ++i)
        MergeColumnCells(G.FMergedColumns->Items(i), i == 0);
}

void TExGridCellRanges::MergeCols(Integer ColIndex1, Integer ColIndex2, const QString& Separator)
{
    TExStringGrid& G = Grid();
    // Both columns are announced over the full height, since one is rewritten and the other
    // removed.
    G.CellsAboutToChange(TRect{std::min(ColIndex1, ColIndex2), 0, std::max(ColIndex1, ColIndex2), G.RowCount() - 1});
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        G.SetCells(ColIndex1, r, Trim(G.Cells(ColIndex1, r) + Separator + G.Cells(ColIndex2, r)));
    G.RemoveCols(ColIndex2, 1);
}

// ------------------------------------------------------------ queries

bool TExGridCellRanges::IsCell(const QString& SubStr, Integer& ACol, Integer& ARow)
{
    TExStringGrid& G = Grid();
    // The search goes row by row and compares the raw stored text exactly; the first match wins
    // and fills ACol and ARow.
    for (Integer r = 0; r < G.RowCount(); ++r)
        for (Integer c = 0; c < G.ColCount(); ++c)
            if (G.GridCells(c, r) == SubStr) {
                ACol = c;
                ARow = r;
                return true;
            }
    return false;
}

bool TExGridCellRanges::IsWideCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return G.Cells(ACol, ARow).startsWith(QLatin1String("|\\"));
}

double TExGridCellRanges::CellToReal(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const QString text = G.Cells(ACol, ARow);
    if (text.isEmpty())
        return 0;
    // An empty cell gives 0 without raising; otherwise only the extracted number is converted.
    const QString number = ExtractNumber(text);
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) {
        // The position of the first character the conversion stops at.
        qsizetype pos = 0;
        bool dot = false;
        // Scans for the first character that is not part of a number: digits, a leading minus and
        // one dot are accepted. For "1.2.3" the second dot at index 3 stops the scan, so the
        // message says position 4.
        for (; pos < number.size(); ++pos) {
            const QChar ch = number.at(pos);
            if (ch.isDigit() || (pos == 0 && ch == u'-') || (ch == u'.' && !dot)) {
                dot = dot || ch == u'.';
                continue;
            }
            break;
        }
        throw DOzeDidoRivar(QStringLiteral("Error at position: %1 in Cell [%2, %3].").arg(pos + 1).arg(ACol).arg(ARow));
    }
    return v;
}

// ------------------------------------------------------------ rescaling

void TExGridCellRanges::ChangeScale(Integer M, Integer D)
{
    TExStringGrid& G = Grid();
    // No rescale at design time, for a factor of one, or when D is zero, which would divide by
    // zero.
    if (G.IsDesigning() || M == D || D == 0)
        return;
    // MulDiv scales with rounding; for example, size 8 with M 120 and D 96 becomes 10.
    G.FFixedFont->SetSize(MulDiv(G.FFixedFont->Size(), M, D));
    G.FActiveCellFont->SetSize(MulDiv(G.FActiveCellFont->Size(), M, D));
}
