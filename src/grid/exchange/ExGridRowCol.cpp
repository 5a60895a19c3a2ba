// TExStringGrid: inserting and removing whole rows and columns with
// everything that hangs on them (texts, cell objects, heights and widths,
// hidden-column flags, hidden-row records, modified, enabled and selected
// row marks, the current row), and removal or hiding by selection, check
// state and duplicate texts.

#include "grid/ExGrid.h"

#include <QStringList>
#include <algorithm>
#include <set>

#include "grid/ExGridCellGraphic.h"

namespace {

// A merged area: its base cell and its size in cells.
struct TMergeArea {
    // Col and Row locate the base cell; Cols and Rows count cells, at least 1 each.
    Integer Col, Row, Cols, Rows;
};

// The merged areas with a cell in rows (Rows) or real columns From .. To.
std::vector<TMergeArea> MergesIn(TExStringGrid* G, bool Rows, Integer From, Integer To)
{
    // Each cell of rows From to To (across all real columns) or of real columns From to To (across
    // all rows) is checked. The seen set yields each base cell once.
    std::vector<TMergeArea> areas;
    if (G->MergeCount() <= 0)
        return areas;
    std::set<std::pair<Integer, Integer>> seen;
    const Integer across = Rows ? G->TotalColCount() : G->RowCount();
    for (Integer i = std::max<Integer>(From, 0); i <= To; ++i)
        for (Integer k = 0; k < across; ++k) {
            const Integer c = Rows ? k : i, r = Rows ? i : k;
            if (!G->IsMergedCell(c, r))
                continue;
            const TPoint b = G->BaseCell(c, r);
            // A covered cell whose base is gone belongs to no area.
            if (!G->IsBaseCell(b.X, b.Y) || !G->IsMergedCell(b.X, b.Y) || !seen.insert({b.X, b.Y}).second)
                continue;
            // CellSpan gives the cells beyond the base, so the size adds 1: a span of (1,2) is 2
            // columns by 3 rows.
            const TPoint span = G->CellSpan(b.X, b.Y);
            areas.push_back({b.X, b.Y, span.X + 1, span.Y + 1});
        }
    return areas;
}

// The areas that Count rows (columns) inserted at At fell into grow by them,
// as a spreadsheet's do.
void GrowMerges(TExStringGrid* G, bool Rows, const std::vector<TMergeArea>& Areas, Integer At, Integer Count)
{
    for (const TMergeArea& a : Areas) {
        // Example: an area on rows 3 to 5, with 2 rows inserted at 4, becomes rows 3 to 7. Callers
        // pass only the areas touching row or column At.
        if ((Rows ? a.Row : a.Col) >= At)
            continue;  // below (right of) the new rows: it moved whole
        if (Rows)
            G->MergeCells(a.Col, a.Row, a.Cols, a.Rows + Count);
        else
            G->MergeCells(a.Col, a.Row, a.Cols + Count, a.Rows);
    }
}

// The areas that lost rows (columns) At .. At + Count - 1 shrink by them:
// what is left begins at the area's first remaining row, and a single cell
// left is merged no more.
void ShrinkMerges(TExStringGrid* G, bool Rows, const std::vector<TMergeArea>& Areas, Integer At, Integer Count)
{
    for (const TMergeArea& a : Areas) {
        const Integer first = Rows ? a.Row : a.Col, size = Rows ? a.Rows : a.Cols;
        // left is the size minus the overlap of the area with the removed range. Area rows 4 to 8
        // with rows 6 to 7 removed leaves 3 from row 4. The same area with rows 2 to 5 removed
        // leaves 3 that begin at row 2 once the rows shift up.
        const Integer left = size - (std::min(first + size, At + Count) - std::max(first, At));
        if (left <= 0)
            continue;
        const Integer start = std::min(first, At);
        const Integer c = Rows ? a.Col : start, r = Rows ? start : a.Row;
        const Integer cols = Rows ? a.Cols : left, rows = Rows ? left : a.Rows;
        if (cols > 1 || rows > 1) {
            G->MergeCells(c, r, cols, rows);
            continue;
        }
        // A single cell left has its properties reset to an unmerged base cell.
        TCellProperties* p = G->GetCellProperties(c, r);
        p->SetIsBaseCell(true);
        p->SetCellSpanX(-1);
        p->SetCellSpanY(-1);
    }
}

// Deletes entry Index of a per-row list when the list reaches that far.
template <class List>
void DeleteEntry(List* L, Integer Index)
{
    if (L != nullptr && Index >= 0 && Index < L->Count())
        L->Delete(Index);
}

} // namespace

// ------------------------------------------------------------------ rows

void TExStringGrid::RemoveRows(Integer RowIndex, Integer RCount)
{
    // A RowIndex equal to RowCount() passes this test, but the clamp below leaves 0 and returns.
    // Example: RowCount 10, RowIndex 8 and RCount 5 remove 2 rows.
    if (RowIndex > RowCount() || RCount <= 0 || RowIndex < 0)
        return;
    RCount = std::min(RCount, RowCount() - RowIndex);
    if (RCount <= 0)
        return;
    // The current cell is placed again afterwards: any edit ends.
    RowsAboutToMove(0, RowIndex, RCount);
    // Read before the rows move, so that ShrinkMerges can merge again afterwards.
    const std::vector<TMergeArea> merges = MergesIn(this, true, RowIndex, RowIndex + RCount - 1);
    // The removed rows' objects go with them.
    FreeCellGraphics(0, RowIndex, TotalColCount() - 1, RowIndex + RCount - 1);
    // The last column's width is restored after the moves.
    const Integer lastWidth = ColWidths(ColCount() - 1);
    // FEntered is off during the removal and restored on both the normal and the exception path.
    const bool entered = FEntered;
    FEntered = false;
    SelectCell(Col(), Row());
    BeginUpdate();
    try {
        const Integer oldTop = TopRow();
        const Integer oldRow = Row();
        ShiftHiddenRowsForRemoval(RowIndex, RCount);
        for (Integer i = 0; i < RCount; ++i) {
            if (FShowModified->Enabled())
                DeleteEntry(FModifiedRows.get(), RowIndex);
            if (FUseEnabledRows)
                DeleteEntry(FEnabledRows.get(), RowIndex);
            if (FMouseActions->DisjunctRowSelect())
                DeleteEntry(FRowSelect.get(), RowIndex);
        }
        // Whole rows (hidden columns included) move up with their heights;
        // the emptied rows end up past the new count.
        for (Integer r = RowIndex; r < RowIndex + RCount; ++r)
            ResetRow(r);
        // Set only while the removed rows are moved to the end.
        FRowGapMove = true;
        for (Integer i = 0; i < RCount; ++i)
            MoveRow(RowIndex, RowCount() - 1);
        FRowGapMove = false;
        TCustomGrid::SetRowCount(RowCount() - RCount);
        FNormalRowCount = RowCount();
        // Lowered by RCount, but never below the new row count.
        FMaxRowCount = std::max(RowCount(), FMaxRowCount - RCount);
        // A current row still in the body stays where it was. One past the body moves to the last
        // body row. With no body rows the selection is hidden.
        if (oldRow < RowCount() - FixedFooters()) {
            if (!FMouseActions->DisjunctRowSelect() && oldRow >= FixedRows())
                MoveColRow(Col(), oldRow, true, false);
            if (oldTop < RowCount())
                TCustomGrid::SetTopRow(std::max(oldTop, FixedRows()));
        } else if (FixedRows() < RowCount() - FixedFooters()) {
            MoveColRow(Col(), RowCount() - FixedFooters() - 1, true, false);
        } else {
            HideSelection();
        }
        FSelHidden = false;
        SetColWidths(ColCount() - 1, lastWidth);
    } catch (...) {
        EndUpdate();
        FEntered = entered;
        throw;
    }
    EndUpdate();
    FEntered = entered;
    ShrinkMerges(this, true, merges, RowIndex, RCount);
    // The changed range reaches one row past the removed ones.
    CellsChanged({0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

void TExStringGrid::DoRemoveRows(Integer RowIndex, Integer RCount)
{
    // Unlike RemoveRows, RowIndex must name an existing row.
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0)
        return;
    RCount = std::min(RCount, RowCount() - RowIndex);
    RowsAboutToMove(RowIndex, RowIndex, RCount);
    const bool persistent = FMouseActions->RowSelectPersistent();
    // Persistent row selection is kept by real rows, so its entries are not deleted here.
    if (FMouseActions->DisjunctRowSelect() && !persistent)
        for (Integer i = 0; i < RCount; ++i)
            DeleteEntry(FRowSelect.get(), RowIndex);
    const Integer oldRow = Row();
    const std::vector<TMergeArea> merges = MergesIn(this, true, RowIndex, RowIndex + RCount - 1);
    DoDeleteRows(RowIndex, RCount, true);
    ShrinkMerges(this, true, merges, RowIndex, RCount);
    if (oldRow >= RowCount() - FixedFooters()) {
        if (FixedRows() < RowCount() - FixedFooters())
            MoveColRow(Col(), RowCount() - FixedFooters() - 1, true, false);
        else
            HideSelection();
        FSelHidden = false;
    }
}

void TExStringGrid::InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls)
{
    // RowIndex may equal RowCount(), which appends.
    if (RCount <= 0 || RowIndex < 0 || RowIndex > RowCount())
        return;
    RowsAboutToMove(RowIndex);
    const Integer lastWidth = ColWidths(ColCount() - 1);
    if (FSelHidden || Col() >= ColCount() || Row() >= RowCount())
        UnHideSelection();
    // A visible floating footer keeps the last row: the new rows go above it.
    const Integer at = FFloatingFooter->Visible() && RowIndex >= RowCount() ? RowCount() - 1 : RowIndex;
    // Only the areas touching row at are read; at is clamped to the last row.
    const std::vector<TMergeArea> merges = MergesIn(this, true, std::max(at, 0), std::min(std::max(at, 0), RowCount() - 1));
    ShiftHiddenRowsForInsertion(std::max(at, 0), RCount);
    DoInsertRows(std::max(at, 0), RCount);
    GrowMerges(this, true, merges, std::max(at, 0), RCount);
    // The modified and enabled lists get a 0 entry at RowIndex only when they already reach that
    // far.
    if (FShowModified->Enabled())
        for (Integer i = 0; i < RCount; ++i)
            if (RowIndex < FModifiedRows->Count())
                FModifiedRows->Insert(RowIndex, 0);
    if (FUseEnabledRows)
        for (Integer i = 0; i < RCount; ++i)
            if (RowIndex < FEnabledRows->Count())
                FEnabledRows->Insert(RowIndex, 0);
    SetColWidths(ColCount() - 1, lastWidth);
    (void)UpdateCellControls;
    if (!IsDestroying())
        CellsChanged({0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

// --------------------------------------------------------------- columns

void TExStringGrid::InsertCols(Integer ColIndex, Integer CCount)
{
    // ColIndex counts real columns, hidden ones included.
    if (CCount <= 0 || ColIndex < 0 || ColIndex > ColCount() + FNumHidden)
        return;
    // The visibility store ends at the last real column that can be hidden.
    CCount = std::min(CCount, MAX_COLUMNS - (ColCount() + FNumHidden));
    if (CCount <= 0)
        return;
    const Integer rows = AllRowCount();
    const std::vector<TMergeArea> merges = MergesIn(this, false, ColIndex, std::min(ColIndex, ColCount() + FNumHidden - 1));
    SetColCount(ColCount() + CCount);
    const Integer total = ColCount() + FNumHidden;
    // Shifts from the right end down to ColIndex + CCount, so each source is read before it is
    // overwritten.
    for (Integer i = total - 1; i >= ColIndex + CCount; --i) {
        for (Integer r = 0; r < rows; ++r) {
            SetGridCell(i, r, GetGridCell(i - CCount, r));
            SetGridObject(i, r, GetGridObject(i - CCount, r));
        }
        if (i < ColCount())
            SetColWidths(i, ColWidths(i - CCount));
        FVisibleCol[size_t(i)] = FVisibleCol[size_t(i - CCount)];
        // A hidden column's remembered width travels with it.
        FAllColWidths[size_t(i)] = FAllColWidths[size_t(i - CCount)];
    }
    // The new columns are visible and get the default width.
    for (Integer i = ColIndex; i < ColIndex + CCount; ++i) {
        if (i < ColCount())
            SetColWidths(i, DefaultColWidth());
        FVisibleCol[size_t(i)] = true;
        // Emptied without freeing: the objects moved right.
        for (Integer r = 0; r < rows; ++r) {
            SetGridCell(i, r, QString());
            SetGridObject(i, r, nullptr);
        }
    }
    GrowMerges(this, false, merges, ColIndex, CCount);
    Invalidate();
}

void TExStringGrid::RemoveCols(Integer ColIndex, Integer CCount)
{
    const Integer total = ColCount() + FNumHidden;
    if (ColIndex < 0 || ColIndex >= total || CCount <= 0)
        return;
    if (ColIndex + CCount > total)
        CCount = total - ColIndex;
    // The columns removed that are shown; the last displayed column stays.
    auto shownIn = [this](Integer From, Integer Count) {
        Integer n = 0;
        for (Integer i = From; i < From + Count; ++i)
            if (i >= MAX_COLUMNS || FVisibleCol[size_t(i)])
                ++n;
        return n;
    };
    // The removal shrinks until fewer shown columns go than ColCount() holds. With 3 visible
    // columns, removing 0 to 2 removes 0 to 1. Indices at or past MAX_COLUMNS count as shown.
    while (CCount > 0 && shownIn(ColIndex, CCount) >= ColCount())
        --CCount;
    if (CCount <= 0)
        return;
    const Integer shown = shownIn(ColIndex, CCount);
    const Integer rows = AllRowCount();
    const std::vector<TMergeArea> merges = MergesIn(this, false, ColIndex, ColIndex + CCount - 1);
    FreeCellGraphics(ColIndex, 0, ColIndex + CCount - 1, rows - 1);
    // Shifts left; the last CCount positions end empty, visible and with remembered width 0.
    for (Integer i = ColIndex; i < total; ++i) {
        const bool inside = i + CCount < total;
        for (Integer r = 0; r < rows; ++r) {
            SetGridCell(i, r, inside ? GetGridCell(i + CCount, r) : QString());
            SetGridObject(i, r, inside ? GetGridObject(i + CCount, r) : nullptr);
        }
        if (inside && i + CCount < ColCount())
            SetColWidths(i, ColWidths(i + CCount));
        FVisibleCol[size_t(i)] = inside ? FVisibleCol[size_t(i + CCount)] : true;
        FAllColWidths[size_t(i)] = inside ? FAllColWidths[size_t(i + CCount)] : SmallInt(0);
    }
    // Hidden columns removed leave the hidden count, shown ones the displayed.
    FNumHidden -= CCount - shown;
    SetColCount(ColCount() - shown);
    ShrinkMerges(this, false, merges, ColIndex, CCount);
    CellsChanged({ColIndex, 0, ColIndex + CCount, RowCount() - 1});
}

// ------------------------------------------ removal by selection and state

void TExStringGrid::RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked)
{
    BeginUpdate();
    // Bottom up, so removing a row does not move the rows still to be checked. RemoveChecked
    // chooses whether checked or unchecked rows go.
    for (Integer r = RowCount() - 1; r >= FixedRows(); --r)
        if (IsChecked(CheckBoxColumn, r) == RemoveChecked)
            RemoveRows(r, 1);
    EndUpdate();
}

void TExStringGrid::RemoveDuplicates(Integer ACol, bool DoCase)
{
    const Integer c = RealColIndex(ACol);
    QStringList kept;
    BeginUpdate();
    Integer r = FixedRows();
    // Keeps the first row of each text in the column and removes the later rows whose text is
    // already kept. r stays put after a removal, since the next row moves up into it. Footer rows
    // are not checked.
    while (r < RowCount() - FixedFooters()) {
        const QString s = Cells(c, r);
        if (kept.contains(s, Qt::CaseInsensitive)) {
            DoRemoveRows(r, 1);
            continue;
        }
        kept.append(DoCase ? s : s.toUpper());
        ++r;
    }
    EndUpdate();
}

void TExStringGrid::RemoveSelectedRows()
{
    if (FMouseActions->DisjunctRowSelect()) {
        // The rows are collected bottom up and then removed in that order, so the indices still to
        // be removed stay valid.
        std::vector<Integer> rows;
        for (Integer r = RowCount() - FixedFooters() - 1; r >= FixedRows(); --r)
            if (RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r))
                rows.push_back(r);
        for (Integer r : rows)
            DoRemoveRows(r, 1);
        ClearRowSelect();
        return;
    }
    const TGridRect s = Selection();
    BeginUpdate();
    // The block is removed from its bottom row up.
    for (Integer r = std::max(s.Top, s.Bottom); r >= std::min(s.Top, s.Bottom); --r)
        DoRemoveRows(r, 1);
    EndUpdate();
}

void TExStringGrid::RemoveUnSelectedRows()
{
    for (Integer r = RowCount() - FixedFooters() - 1; r >= FixedRows(); --r)
        if (!RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r))
            DoRemoveRows(r, 1);
    // With persistent selection, all the body rows that remain are selected afterwards.
    if (FMouseActions->RowSelectPersistent())
        SelectRows(FixedRows(), RowCount() - FixedRows());
    else
        ClearRowSelect();
}

void TExStringGrid::RemoveSelectedCols()
{
    if (FMouseActions->DisjunctColSelect()) {
        // Right to left, so lower indices stay valid; each removed column's FColSelect entry is
        // deleted too.
        for (Integer c = ColCount() - 1; c >= FixedCols(); --c)
            if (ColSelect(c)) {
                RemoveCols(c, 1);
                DeleteEntry(FColSelect.get(), c);
            }
        return;
    }
    const TGridRect s = Selection();
    const Integer l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
    RemoveCols(l, r - l + 1);
}

void TExStringGrid::RemoveUnSelectedCols()
{
    if (FMouseActions->DisjunctColSelect()) {
        for (Integer c = ColCount() - 1; c >= FixedCols(); --c)
            if (!ColSelect(c)) {
                RemoveCols(c, 1);
                DeleteEntry(FColSelect.get(), c);
            }
        ClearColSelect();
        return;
    }
    const TGridRect s = Selection();
    const Integer l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
    // The right part goes first so the left part's indices do not shift. Example: ColCount 10,
    // FixedCols 1 and selection 3 to 5 remove columns 6 to the end, then 1 to 2.
    RemoveCols(r + 1, ColCount() - r);
    RemoveCols(FixedCols(), l - FixedCols());
    ClearColSelect();
}

void TExStringGrid::HideSelectedRows()
{
    BeginUpdate();
    // Bottom up; each row is hidden by its real index.
    for (Integer r = RowCount() - 1; r >= FixedRows(); --r)
        if (RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r)) {
            const Integer real = RealRowIndex(r);
            HideRows(real, real);
        }
    EndUpdate();
}

void TExStringGrid::HideUnSelectedRows()
{
    BeginUpdate();
    Integer r = FixedRows();
    while (r < RowCount()) {
        if (RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r)) {
            ++r;
            continue;
        }
        const Integer real = RealRowIndex(r);
        const Integer before = RowCount();
        // Hiding a row takes it out of RowCount(), so r is not advanced then, and the next row
        // moves into r.
        HideRows(real, real);
        if (RowCount() == before)
            ++r;  // nothing was hidden: go on rather than loop
    }
    EndUpdate();
}
