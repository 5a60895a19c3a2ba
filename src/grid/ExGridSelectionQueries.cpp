// TExStringGrid: questions about the selection, in the rectangular mode and
// in the disjunct modes where the user collects cells, rows or columns; the
// current cell's text; the grid's version.

#include "grid/ExGrid.h"

#include <optional>

// Both accessors treat this object as the base part of a TExStringGrid. The static_cast performs
// no check, so these methods only work when the grid derives from this part.
TExStringGrid& TExGridSelectionQueries::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridSelectionQueries::Grid() const { return static_cast<const TExStringGrid&>(*this); }

QString TExGridSelectionQueries::CurrentCell() const { return GetCurrentCell(); }

Cardinal TExGridSelectionQueries::VersionNr() const { return Grid().GetVersionNr(); }

namespace {

// One cell of the disjunct cell list: row in the high, column in the low 16
// bits. A cell past either has no entry.
std::optional<Integer> CellEntry(Integer ACol, Integer ARow)
{
    // Negative coordinates are refused as well. An entry for such a cell would also decode to a
    // different cell.
    if (ACol < 0 || ARow < 0 || ACol > 0xFFFF || ARow > 0xFFFF)
        return std::nullopt;
    // Row in the high half, column in the low half: column 3, row 2 gives (2 << 16) | 3 = 131075,
    // which SelectedCell splits back into 3 and 2.
    return Integer((Cardinal(ARow) << 16) | Cardinal(ACol));
}

} // namespace

bool TExGridSelectionQueries::CellListed(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    const std::optional<Integer> e = CellEntry(ACol, ARow);
    // A cell that cannot be packed yields false before the index is consulted.
    return e && const_cast<TExStringGrid&>(G).FSelectedCellIndex.Has(*G.FSelectedCells, *e);
}

bool TExGridSelectionQueries::ListCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const std::optional<Integer> e = CellEntry(ACol, ARow);
    // Membership is tested first, so no cell is listed twice. A second ListCell for the same cell
    // returns false and adds nothing.
    if (!e || G.FSelectedCellIndex.Has(*G.FSelectedCells, *e))
        return false;
    G.FSelectedCellIndex.Add(*G.FSelectedCells, *e);
    return true;
}

bool TExGridSelectionQueries::UnlistCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const std::optional<Integer> e = CellEntry(ACol, ARow);
    if (!e || !G.FSelectedCellIndex.Has(*G.FSelectedCells, *e))
        return false;
    G.FSelectedCellIndex.Delete(*G.FSelectedCells, *e);
    return true;
}

void TExGridSelectionQueries::RepaintListedCells()
{
    TExStringGrid& G = Grid();
    // Walks the entries as they stand now and unpacks each through SelectedCell, so exactly the
    // listed cells are repainted.
    for (Integer i = 0; i < G.FSelectedCells->Count(); ++i) {
        const TGridCoord g = SelectedCell(i);
        G.RepaintCell(g.X, g.Y);
    }
}

void TExGridSelectionQueries::ClearListedCells()
{
    TExStringGrid& G = Grid();
    // The repaint must come before the clear. Once the list is empty, the listed cells are no
    // longer known, and the pending repaint then draws them as unselected.
    RepaintListedCells();
    G.FSelectedCellIndex.Clear(*G.FSelectedCells);
}

bool TExGridSelectionQueries::SelectedCells(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    // In disjunct cell mode only the collected cells count. Otherwise membership means lying
    // inside the rectangular selection.
    if (G.FMouseActions->DisjunctCellSelect())
        return CellListed(ACol, ARow);
    return GridRect(G.Selection().TopLeft(), G.Selection().BottomRight()).Contains(ACol, ARow);
}

void TExGridSelectionQueries::SetSelectedCells(Integer ACol, Integer ARow, bool Value)
{
    // Only an actual change repaints. Listing a cell that is already listed, or unlisting one that
    // is absent, leaves the screen untouched.
    if (Value ? ListCell(ACol, ARow) : UnlistCell(ACol, ARow))
        Grid().RepaintCell(ACol, ARow);
}

Integer TExGridSelectionQueries::SelectedCellsCount()
{
    TExStringGrid& G = Grid();
    if (G.FMouseActions->DisjunctCellSelect())
        return G.FSelectedCells->Count();
    // The list is rebuilt from scratch on every call, so any cells listed earlier are dropped.
    G.FSelectedCellIndex.Clear(*G.FSelectedCells);
    const TGridRect s = G.Selection();
    // A one-cell block lists the current cell (Col, Row), not the block's corner.
    if (s.Left == s.Right && s.Top == s.Bottom) {
        ListCell(G.Col(), G.Row());
    } else {
        // Columns outer, rows inner: a block from (1,1) to (2,3) lists (1,1), (1,2), (1,3), (2,1),
        // (2,2), (2,3), so the count is 6.
        for (Integer c = s.Left; c <= s.Right; ++c)
            for (Integer r = s.Top; r <= s.Bottom; ++r)
                ListCell(c, r);
    }
    return G.FSelectedCells->Count();
}

TGridCoord TExGridSelectionQueries::SelectedCell(Integer Index) const
{
    const TExStringGrid& G = Grid();
    // Index must lie within the list's count. Entry 131075 unpacks to column 3, row 2.
    const Cardinal v = Cardinal(G.FSelectedCells->Items(Index));
    return {Integer(v & 0xFFFF), Integer(v >> 16)};
}

Integer TExGridSelectionQueries::SelectedRowCount()
{
    TExStringGrid& G = Grid();
    // In disjunct row mode the marked rows are counted instead of the block.
    if (G.FMouseActions->DisjunctRowSelect())
        return G.RowSelectCount();
    const TGridRect s = G.Selection();
    // The bottom is clipped to the last row above the fixed footers: with 10 rows and 1 footer, at
    // most row 8.
    const Integer bottom = std::min(s.Bottom, G.RowCount() - G.FixedFooters() - 1);
    const Integer left = G.RealColIndex(s.Left);
    if (G.IsMergedCell(left, s.Top)) {
        const Integer span = G.CellSpan(left, s.Top).Y;
        // A block lying inside the merged cell at its top-left counts the whole merge. Top 3, span
        // 2, bottom 4: 4 < 5, so 3 rows.
        if (bottom < s.Top + span)
            return span + 1;
    }
    // Otherwise the plain height is used, plus the span of a merged cell at the bottom row. Rows 2
    // to 5 give 4, and a span of 1 there gives 5.
    Integer n = std::abs(s.Top - bottom) + 1;
    if (G.IsMergedCell(left, bottom))
        n += G.CellSpan(left, bottom).Y;
    return n;
}

Integer TExGridSelectionQueries::SelectedColCount()
{
    TExStringGrid& G = Grid();
    if (G.FMouseActions->DisjunctColSelect())
        return G.ColSelectCount();
    const TGridRect s = G.Selection();
    if (G.IsMergedCell(G.RealColIndex(s.Left), s.Top)) {
        const Integer span = G.CellSpan(G.RealColIndex(s.Left), s.Top).X;
        // Same rule as for rows, horizontally: a block inside the merged cell at its left edge
        // counts span + 1 columns.
        if (s.Right < s.Left + span)
            return span + 1;
    }
    // A merged cell at the right edge adds its horizontal span to the plain width. Columns 1 to 3
    // with a span of 2 at column 3 give 5.
    if (G.IsMergedCell(G.RealColIndex(s.Right), s.Top))
        return std::abs(s.Left - s.Right) + 1 + G.CellSpan(G.RealColIndex(s.Right), s.Top).X;
    return std::abs(s.Left - s.Right) + 1;
}

Integer TExGridSelectionQueries::SelectedRow(Integer I)
{
    TExStringGrid& G = Grid();
    if (G.FMouseActions->DisjunctRowSelect()) {
        Integer n = 0;
        for (Integer r = 0; r < G.FRowSelect->Count() && r < G.TotalRowCount(); ++r)
            if (G.FRowSelect->Items(r) != nullptr && n++ == I)
                return r;
        return -1;
    }
    const TGridRect s = G.Selection();
    // Top and bottom are ordered so a block given bottom-up still counts from its upper edge. With
    // top 4 and bottom 7, I = 2 gives row 6 and I = 4 gives -1.
    const Integer top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
    return I >= 0 && top + I <= bottom ? top + I : -1;
}

void TExGridSelectionQueries::ClearSelectedCells()
{
    TExStringGrid& G = Grid();
    // Collapses the selection to the first non-fixed cell, empties the cell list and repaints the
    // whole grid.
    G.SetSelection(TGridRect{G.FixedCols(), G.FixedRows(), G.FixedCols(), G.FixedRows()});
    G.FSelectedCells->Clear();
    G.Invalidate();
}

void TExGridSelectionQueries::ClearModifiedRows()
{
    TExStringGrid& G = Grid();
    G.FModifiedRows->Clear();
    G.Invalidate();
}

void TExGridSelectionQueries::Select()
{
    TExStringGrid& G = Grid();
    G.SelectCell(G.Col(), G.Row());
}

void TExGridSelectionQueries::InvalidateSelectionRect(const TGridRect& R)
{
    TExStringGrid& G = Grid();
    G.InvalidateRect(GridRect(R.TopLeft(), R.BottomRight()));
}

QString TExGridSelectionQueries::GetCurrentCell() const
{
    const TExStringGrid& G = Grid();
    // Col is a display column. RealColIndex maps it to the real one, and BaseCell moves to the
    // base of a merged cell, so any cell inside a merge reads its base's text.
    const TPoint b = G.BaseCell(G.RealColIndex(G.Col()), G.Row());
    return G.GetGridCell(b.X, b.Y);
}

void TExGridSelectionQueries::SetCurrentCell(const QString& Value)
{
    TExStringGrid& G = Grid();
    const TPoint b = G.BaseCell(G.RealColIndex(G.Col()), G.Row());
    G.SetCells(b.X, b.Y, Value);
}

QString TExGridSelectionQueries::GetCurrentCellText()
{
    TExStringGrid& G = Grid();
    const TPoint b = G.BaseCell(G.RealColIndex(G.Col()), G.Row());
    return G.Cells(b.X, b.Y);
}

void TExGridSelectionQueries::SetCurrentCellEditText(const QString& Value)
{
    TExStringGrid& G = Grid();
    // At a base cell the display coordinates are passed as they are. Otherwise the base's real
    // column is mapped back through RealToDisplCol, because SetEditText is given display columns
    // here.
    if (G.IsBaseCell(G.RealColIndex(G.Col()), G.Row())) {
        G.SetEditText(G.Col(), G.Row(), Value);
        return;
    }
    const TPoint b = G.BaseCell(G.RealColIndex(G.Col()), G.Row());
    G.SetEditText(G.RealToDisplCol(b.X), b.Y, Value);
}

QString TExGridSelectionQueries::VersionString() const
{
    const TExStringGrid& G = Grid();
    const Cardinal v = G.GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4 Sep, 2012")
        .arg(v >> 24)
        .arg((v >> 16) & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg(v & 0xFF);
}
