// TExStringGrid: inserting and removing whole rows and columns with
// everything that hangs on them (texts, cell objects, heights and widths,
// hidden-column flags, hidden-row records, modified, enabled and selected
// row marks, the current row), and removal or hiding by selection, check
// state and duplicate texts.

#include "grid/ExGrid.h"

#include <QSet>
#include <algorithm>

#include "grid/ExGridCellGraphic.h"
#include "grid/MergedAreas.h"
#include "grid/exchange/ExchangeUtil.h"

TExStringGrid& TExGridRowsCols::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridRowsCols::Grid() const { return static_cast<const TExStringGrid&>(*this); }

void TExGridRowsCols::AddColumn() { InsertCols(Grid().ColCount(), 1); }

namespace {

// Deletes entry Index of a per-row list when the list reaches that far.
template <class List>
void DeleteEntry(List* L, Integer Index)
{
    if (L != nullptr && Index >= 0 && Index < L->Count())
        L->Delete(Index);
}

} // namespace

// ------------------------------------------------------------------ rows

void TExGridRowsCols::RemoveRows(Integer RowIndex, Integer RCount)
{
    TExStringGrid& G = Grid();
    if (RowIndex > G.RowCount() || RCount <= 0 || RowIndex < 0)
        return;
    RCount = std::min(RCount, G.RowCount() - RowIndex);
    if (RCount <= 0)
        return;
    // The current cell is placed again afterwards: any edit ends.
    G.RowsAboutToMove(0, RowIndex, RCount);
    // The current cell moves to a row in its column, or in the first normal
    // one when its column is gone; with no column left nothing is current.
    auto moveToRow = [&G](Integer ARow) {
        const Integer c = G.Col() < G.ColCount() ? G.Col() : G.FixedCols();
        if (c < G.ColCount() && ARow >= 0 && ARow < G.RowCount())
            G.MoveColRow(c, ARow, true, false);
    };
    const std::vector<TMergeArea> merges = MergesIn(&G, true, RowIndex, RowIndex + RCount - 1);
    // The removed rows' objects go with them.
    G.FreeCellGraphics(0, RowIndex, G.TotalColCount() - 1, RowIndex + RCount - 1);
    const Integer lastWidth = G.ColWidths(G.ColCount() - 1);
    const bool entered = G.FEntered;
    G.FEntered = false;
    G.SelectCell(G.Col(), G.Row());
    G.BeginUpdate();
    try {
        const Integer oldTop = G.TopRow();
        const Integer oldRow = G.Row();
        G.ShiftHiddenRowsForRemoval(RowIndex, RCount);
        G.SortXRefRowsRemoved(RowIndex, RCount);
        if (G.FShowModified->Enabled())
            G.SpliceRowEntries(G.FModifiedRows.get(), RowIndex, RCount, 0);
        if (G.FUseEnabledRows)
            G.SpliceRowEntries(G.FEnabledRows.get(), RowIndex, RCount, 0);
        if (G.FMouseActions->DisjunctRowSelect())
            G.SpliceRowEntries(G.FRowSelect.get(), RowIndex, RCount, 0);
        // Whole rows (hidden columns included) go out with their heights,
        // the rows after them moving up, in one step.
        G.DeleteRowsAt(RowIndex, RCount);
        G.FNormalRowCount = G.RowCount();
        G.FMaxRowCount = std::max(G.RowCount(), G.FMaxRowCount - RCount);
        if (oldRow < G.RowCount() - G.FixedFooters()) {
            if (!G.FMouseActions->DisjunctRowSelect() && oldRow >= G.FixedRows())
                moveToRow(oldRow);
            if (oldTop < G.RowCount())
                G.TCustomGrid::SetTopRow(std::max(oldTop, G.FixedRows()));
        } else if (G.FixedRows() < G.RowCount() - G.FixedFooters()) {
            moveToRow(G.RowCount() - G.FixedFooters() - 1);
        } else {
            G.HideSelection();
        }
        G.FSelHidden = false;
        G.SetColWidths(G.ColCount() - 1, lastWidth);
    } catch (...) {
        G.EndUpdate();
        G.FEntered = entered;
        throw;
    }
    G.EndUpdate();
    G.FEntered = entered;
    ShrinkMerges(&G, true, merges, RowIndex, RCount);
    G.CellsChanged({0, RowIndex, G.ColCount() - 1, RowIndex + RCount});
}

void TExGridRowsCols::DoRemoveRows(Integer RowIndex, Integer RCount)
{
    TExStringGrid& G = Grid();
    if (RowIndex < 0 || RowIndex >= G.RowCount() || RCount <= 0)
        return;
    RCount = std::min(RCount, G.RowCount() - RowIndex);
    G.RowsAboutToMove(RowIndex, RowIndex, RCount);
    // The current cell moves to a row in its column, or in the first normal
    // one when its column is gone; with no column left nothing is current.
    auto moveToRow = [&G](Integer ARow) {
        const Integer c = G.Col() < G.ColCount() ? G.Col() : G.FixedCols();
        if (c < G.ColCount() && ARow >= 0 && ARow < G.RowCount())
            G.MoveColRow(c, ARow, true, false);
    };
    const bool persistent = G.FMouseActions->RowSelectPersistent();
    if (G.FMouseActions->DisjunctRowSelect() && !persistent)
        G.SpliceRowEntries(G.FRowSelect.get(), RowIndex, RCount, 0);
    const Integer oldRow = G.Row();
    // The removal shrinks the merged areas it cuts through.
    G.DoDeleteRows(RowIndex, RCount, true);
    if (oldRow >= G.RowCount() - G.FixedFooters()) {
        if (G.FixedRows() < G.RowCount() - G.FixedFooters())
            moveToRow(G.RowCount() - G.FixedFooters() - 1);
        else
            G.HideSelection();
        G.FSelHidden = false;
    }
}

void TExGridRowsCols::InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls)
{
    TExStringGrid& G = Grid();
    if (RCount <= 0 || RowIndex < 0 || RowIndex > G.RowCount())
        return;
    G.RowsAboutToMove(RowIndex);
    const Integer lastWidth = G.ColWidths(G.ColCount() - 1);
    // The selection comes back once the rows it may go to exist.
    const bool showSelection = G.FSelHidden || G.Col() >= G.ColCount() || G.Row() >= G.RowCount();
    // A visible floating footer keeps the last row: the new rows go above it.
    const Integer at = G.FFloatingFooter->Visible() && RowIndex >= G.RowCount() ? G.RowCount() - 1 : RowIndex;
    const std::vector<TMergeArea> merges =
        MergesIn(&G, true, std::max(at, 0), std::min(std::max(at, 0), G.RowCount() - 1));
    G.ShiftHiddenRowsForInsertion(std::max(at, 0), RCount);
    G.DoInsertRows(std::max(at, 0), RCount);
    GrowMerges(&G, true, merges, std::max(at, 0), RCount);
    if (showSelection)
        G.UnHideSelection();
    if (G.FShowModified->Enabled() && RowIndex < G.FModifiedRows->Count())
        G.SpliceRowEntries(G.FModifiedRows.get(), RowIndex, 0, RCount);
    if (G.FUseEnabledRows && RowIndex < G.FEnabledRows->Count())
        G.SpliceRowEntries(G.FEnabledRows.get(), RowIndex, 0, RCount);
    G.SetColWidths(G.ColCount() - 1, lastWidth);
    (void)UpdateCellControls;
    if (!G.IsDestroying())
        G.CellsChanged({0, RowIndex, G.ColCount() - 1, RowIndex + RCount});
}

// --------------------------------------------------------------- columns

void TExGridRowsCols::InsertCols(Integer ColIndex, Integer CCount)
{
    TExStringGrid& G = Grid();
    const Integer all = G.ColCount() + G.FNumHidden;
    if (CCount <= 0 || ColIndex < 0 || ColIndex > all)
        return;
    // As many columns as the grid's files hold, and a hidden column stays
    // where columns can be hidden (the real columns below MAX_COLUMNS).
    if (CCount > Max_File_Cols - all)
        throw DOzeDidoRivar(QStringLiteral("A grid has at most %1 columns").arg(Max_File_Cols));
    for (Integer i = std::max(ColIndex, MAX_COLUMNS - CCount); i < std::min(all, MAX_COLUMNS); ++i)
        if (!G.FVisibleCol[size_t(i)])
            throw DOzeDidoRivar(QStringLiteral("A hidden column cannot move beyond column %1").arg(MAX_COLUMNS - 1));
    G.ColumnsAboutToMove(ColIndex);
    const Integer rows = G.AllRowCount();
    const std::vector<TMergeArea> merges =
        MergesIn(&G, false, ColIndex, std::min(ColIndex, G.ColCount() + G.FNumHidden - 1));
    G.SetColCount(G.ColCount() + CCount);
    const Integer total = G.ColCount() + G.FNumHidden;
    for (Integer i = total - 1; i >= ColIndex + CCount; --i) {
        for (Integer r = 0; r < rows; ++r) {
            G.SetGridCell(i, r, G.GetGridCell(i - CCount, r));
            G.SetGridObject(i, r, G.GetGridObject(i - CCount, r));
        }
        if (i < G.ColCount())
            G.SetColWidths(i, G.ColWidths(i - CCount));
        // Columns from MAX_COLUMNS on are shown, and keep no width of their own.
        if (i < MAX_COLUMNS) {
            G.FVisibleCol[size_t(i)] = G.FVisibleCol[size_t(i - CCount)];
            // A hidden column's remembered width travels with it.
            G.FAllColWidths[size_t(i)] = G.FAllColWidths[size_t(i - CCount)];
        }
    }
    for (Integer i = ColIndex; i < ColIndex + CCount; ++i) {
        if (i < G.ColCount())
            G.SetColWidths(i, G.DefaultColWidth());
        if (i < MAX_COLUMNS)
            G.FVisibleCol[size_t(i)] = true;
        // Emptied without freeing: the objects moved right.
        for (Integer r = 0; r < rows; ++r) {
            G.SetGridCell(i, r, QString());
            G.SetGridObject(i, r, nullptr);
        }
    }
    GrowMerges(&G, false, merges, ColIndex, CCount);
    G.HiddenRowCellsInserted(ColIndex, CCount);
    // The place the grouping column goes back to, and the headers' column,
    // move with the columns.
    if (G.FGroupColumn > 0 && ColIndex <= G.FGroupColumn)
        G.FGroupColumn += CCount;
    if (G.FGroupColumn > 0 && G.FGroupHeaderCol >= 0 && ColIndex <= G.FGroupHeaderCol)
        G.FGroupHeaderCol += CCount;
    G.Invalidate();
}

void TExGridRowsCols::RemoveCols(Integer ColIndex, Integer CCount)
{
    TExStringGrid& G = Grid();
    const Integer total = G.ColCount() + G.FNumHidden;
    if (ColIndex < 0 || ColIndex >= total || CCount <= 0)
        return;
    if (ColIndex + CCount > total)
        CCount = total - ColIndex;
    // The columns removed that are shown; the last displayed column stays.
    auto shownIn = [this](Integer From, Integer Count) {
        Integer n = 0;
        for (Integer i = From; i < From + Count; ++i)
            if (i >= MAX_COLUMNS || Grid().FVisibleCol[size_t(i)])
                ++n;
        return n;
    };
    while (CCount > 0 && shownIn(ColIndex, CCount) >= G.ColCount())
        --CCount;
    if (CCount <= 0)
        return;
    G.ColumnsAboutToMove(ColIndex, ColIndex, CCount);
    const Integer shown = shownIn(ColIndex, CCount);
    const Integer rows = G.AllRowCount();
    const std::vector<TMergeArea> merges = MergesIn(&G, false, ColIndex, ColIndex + CCount - 1);
    G.FreeCellGraphics(ColIndex, 0, ColIndex + CCount - 1, rows - 1);
    G.HiddenRowCellsRemoved(ColIndex, CCount);
    for (Integer i = ColIndex; i < total; ++i) {
        const bool inside = i + CCount < total;
        for (Integer r = 0; r < rows; ++r) {
            G.SetGridCell(i, r, inside ? G.GetGridCell(i + CCount, r) : QString());
            G.SetGridObject(i, r, inside ? G.GetGridObject(i + CCount, r) : nullptr);
        }
        if (inside && i + CCount < G.ColCount())
            G.SetColWidths(i, G.ColWidths(i + CCount));
        // Columns from MAX_COLUMNS on are shown, and keep no width of their own.
        if (i < MAX_COLUMNS) {
            const bool kept = inside && i + CCount < MAX_COLUMNS;
            G.FVisibleCol[size_t(i)] = kept ? G.FVisibleCol[size_t(i + CCount)] : true;
            G.FAllColWidths[size_t(i)] = kept ? G.FAllColWidths[size_t(i + CCount)] : SmallInt(0);
        }
    }
    // Hidden columns removed leave the hidden count, shown ones the displayed.
    G.FNumHidden -= CCount - shown;
    G.SetColCount(G.ColCount() - shown);
    if (G.FGroupColumn > 0 && ColIndex < G.FGroupColumn)
        G.FGroupColumn -= std::min(CCount, G.FGroupColumn - ColIndex);
    if (G.FGroupColumn > 0 && G.FGroupHeaderCol >= ColIndex)
        G.FGroupHeaderCol = G.FGroupHeaderCol < ColIndex + CCount ? -2 : G.FGroupHeaderCol - CCount;
    ShrinkMerges(&G, false, merges, ColIndex, CCount);
    G.CellsChanged({ColIndex, 0, ColIndex + CCount, G.RowCount() - 1});
}

// ------------------------------------------ removal by selection and state

void TExGridRowsCols::RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked)
{
    TExStringGrid& G = Grid();
    G.BeginUpdate();
    for (Integer r = G.RowCount() - 1; r >= G.FixedRows(); --r)
        if (G.IsChecked(CheckBoxColumn, r) == RemoveChecked)
            RemoveRows(r, 1);
    G.EndUpdate();
}

void TExGridRowsCols::RemoveDuplicates(Integer ACol, bool DoCase)
{
    TExStringGrid& G = Grid();
    const Integer c = G.RealColIndex(ACol);
    // The texts kept, compared without case (folded), each found at once.
    QSet<QString> kept;
    G.BeginUpdate();
    Integer r = G.FixedRows();
    while (r < G.RowCount() - G.FixedFooters()) {
        const QString s = G.Cells(c, r);
        if (kept.contains(s.toCaseFolded())) {
            DoRemoveRows(r, 1);
            continue;
        }
        kept.insert((DoCase ? s : s.toUpper()).toCaseFolded());
        ++r;
    }
    G.EndUpdate();
}

void TExGridRowsCols::RemoveSelectedRows()
{
    TExStringGrid& G = Grid();
    if (G.FMouseActions->DisjunctRowSelect()) {
        std::vector<Integer> rows;
        for (Integer r = G.RowCount() - G.FixedFooters() - 1; r >= G.FixedRows(); --r)
            if (G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r))
                rows.push_back(r);
        for (Integer r : rows)
            DoRemoveRows(r, 1);
        G.ClearRowSelect();
        return;
    }
    const TGridRect s = G.Selection();
    G.BeginUpdate();
    for (Integer r = std::max(s.Top, s.Bottom); r >= std::min(s.Top, s.Bottom); --r)
        DoRemoveRows(r, 1);
    G.EndUpdate();
}

void TExGridRowsCols::RemoveUnSelectedRows()
{
    TExStringGrid& G = Grid();
    for (Integer r = G.RowCount() - G.FixedFooters() - 1; r >= G.FixedRows(); --r)
        if (!G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r))
            DoRemoveRows(r, 1);
    if (G.FMouseActions->RowSelectPersistent())
        G.SelectRows(G.FixedRows(), G.RowCount() - G.FixedRows());
    else
        G.ClearRowSelect();
}

void TExGridRowsCols::RemoveSelectedCols()
{
    TExStringGrid& G = Grid();
    if (G.FMouseActions->DisjunctColSelect()) {
        for (Integer c = G.ColCount() - 1; c >= G.FixedCols(); --c)
            if (G.ColSelect(c)) {
                RemoveCols(c, 1);
                DeleteEntry(G.FColSelect.get(), c);
            }
        return;
    }
    const TGridRect s = G.Selection();
    const Integer l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
    RemoveCols(l, r - l + 1);
}

void TExGridRowsCols::RemoveUnSelectedCols()
{
    TExStringGrid& G = Grid();
    if (G.FMouseActions->DisjunctColSelect()) {
        for (Integer c = G.ColCount() - 1; c >= G.FixedCols(); --c)
            if (!G.ColSelect(c)) {
                RemoveCols(c, 1);
                DeleteEntry(G.FColSelect.get(), c);
            }
        G.ClearColSelect();
        return;
    }
    const TGridRect s = G.Selection();
    const Integer l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
    RemoveCols(r + 1, G.ColCount() - r);
    RemoveCols(G.FixedCols(), l - G.FixedCols());
    G.ClearColSelect();
}

void TExGridRowsCols::HideSelectedRows()
{
    TExStringGrid& G = Grid();
    G.BeginUpdate();
    for (Integer r = G.RowCount() - 1; r >= G.FixedRows(); --r)
        if (G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r)) {
            const Integer real = G.RealRowIndex(r);
            G.HideRows(real, real);
        }
    G.EndUpdate();
}

void TExGridRowsCols::HideUnSelectedRows()
{
    // The rows not selected as the marks stand before any goes (a mark by
    // display row stays where it is as the rows below move up), hidden from
    // the last.
    TExStringGrid& G = Grid();
    std::vector<Integer> rows;
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        if (!G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r))
            rows.push_back(G.RealRowIndex(r));
    G.BeginUpdate();
    for (auto real = rows.rbegin(); real != rows.rend(); ++real)
        G.HideRows(*real, *real);
    G.EndUpdate();
}
