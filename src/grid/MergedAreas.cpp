// Merged areas as rectangles: the helpers of the row and column operations,
// the split of areas that rows moving apart would tear, and the mend of
// areas that rows coming back broke.

#include "grid/MergedAreas.h"

#include "grid/BaseGrid.h"

#include <algorithm>
#include <set>

std::vector<TMergeArea> MergesIn(TBaseGrid* G, bool Rows, Integer From, Integer To)
{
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
            const TPoint span = G->CellSpan(b.X, b.Y);
            areas.push_back({b.X, b.Y, span.X + 1, span.Y + 1});
        }
    return areas;
}

void GrowMerges(TBaseGrid* G, bool Rows, const std::vector<TMergeArea>& Areas, Integer At, Integer Count)
{
    for (const TMergeArea& a : Areas) {
        if ((Rows ? a.Row : a.Col) >= At)
            continue;  // below (right of) the new rows: it moved whole
        if (Rows)
            G->MergeCells(a.Col, a.Row, a.Cols, a.Rows + Count);
        else
            G->MergeCells(a.Col, a.Row, a.Cols + Count, a.Rows);
    }
}

void ShrinkMerges(TBaseGrid* G, bool Rows, const std::vector<TMergeArea>& Areas, Integer At, Integer Count)
{
    for (const TMergeArea& a : Areas) {
        const Integer first = Rows ? a.Row : a.Col, size = Rows ? a.Rows : a.Cols;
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
        TCellProperties* p = G->GetCellProperties(c, r);
        p->SetIsBaseCell(true);
        p->SetCellSpanX(-1);
        p->SetCellSpanY(-1);
    }
}

void TBaseGrid::SplitTallMerges(Integer FromRow, Integer ToRow, bool Resting)
{
    for (const TMergeArea& a : MergesIn(this, true, FromRow, std::min(ToRow, RowCount() - 1))) {
        if (a.Rows <= 1)
            continue;
        if (Resting) {
            FRestingAreas = true;
            const Integer tag = ++FRestingTag;
            for (Integer j = 0; j < a.Rows; ++j)
                for (Integer i = 0; i < a.Cols; ++i)
                    if (TCellProperties* p = PropsOf(a.Col + i, a.Row + j)) {
                        const TCellProperties::TRestingArea r{tag, i, j, a.Cols, a.Rows};
                        p->SetRestingArea(&r);
                    }
        }
        SplitCells(a.Col, a.Row);
    }
}

void TBaseGrid::SplitWideMerges(Integer FromCol, Integer ToCol)
{
    for (const TMergeArea& a : MergesIn(this, false, FromCol, std::min(ToCol, TotalColCount() - 1)))
        if (a.Cols > 1)
            SplitCells(a.Col, a.Row);
}

void TBaseGrid::SplitMergesIn(const TRect& Cells)
{
    for (const TMergeArea& a : MergesIn(this, true, Cells.Top, std::min(Cells.Bottom, RowCount() - 1)))
        if (a.Col <= Cells.Right && a.Col + a.Cols - 1 >= Cells.Left)
            SplitCells(a.Col, a.Row);
}

void TBaseGrid::MendMergedAreas()
{
    if (FMergeCount <= 0 || !FHasCellProps)
        return;
    const Integer cols = TotalColCount(), rows = RowCount();
    auto plain = [this](Integer C, Integer R) {
        TCellProperties* p = PropsOf(C, R);
        p->SetIsBaseCell(true);
        p->SetCellSpanX(-1);
        p->SetCellSpanY(-1);
        RepaintCell(C, R);
    };
    auto merged = [](const TCellProperties* P) { return P != nullptr && (P->CellSpanX() > 0 || P->CellSpanY() > 0); };
    // Areas first: a base whose span leaves the grid or meets a cell that
    // does not name it is split with the cells that do.
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c) {
            const TCellProperties* p = PropsOf(c, r);
            if (!merged(p) || !p->IsBaseCell())
                continue;
            // Spans a file brought may be any value: worked out wide.
            const Int64 sx = p->CellSpanX(), sy = p->CellSpanY();
            bool whole = c + sx < cols && r + sy < rows;
            for (Integer j = r; whole && j <= r + sy; ++j)
                for (Integer i = c; whole && i <= c + sx; ++i) {
                    if (i == c && j == r)
                        continue;
                    const TCellProperties* q = PropsOf(i, j);
                    whole = q != nullptr && !q->IsBaseCell() && q->CellSpanX() == i - c && q->CellSpanY() == j - r;
                }
            if (whole)
                continue;
            for (Integer j = r; j <= std::min<Int64>(r + sy, rows - 1); ++j)
                for (Integer i = c; i <= std::min<Int64>(c + sx, cols - 1); ++i) {
                    const TCellProperties* q = PropsOf(i, j);
                    if ((i == c && j == r)
                        || (q != nullptr && !q->IsBaseCell() && q->CellSpanX() == i - c && q->CellSpanY() == j - r))
                        plain(i, j);
                }
            if (FMergeCount > 0)
                --FMergeCount;
        }
    // Then covered cells whose base is no longer an area over them.
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c) {
            const TCellProperties* p = PropsOf(c, r);
            if (!merged(p) || p->IsBaseCell())
                continue;
            const Int64 bc = Int64(c) - p->CellSpanX(), br = Int64(r) - p->CellSpanY();
            const TCellProperties* b =
                bc >= 0 && br >= 0 && bc < cols && br < rows ? PropsOf(Integer(bc), Integer(br)) : nullptr;
            if (b == nullptr || !b->IsBaseCell() || !merged(b) || bc + b->CellSpanX() < c || br + b->CellSpanY() < r)
                plain(c, r);
        }
}
