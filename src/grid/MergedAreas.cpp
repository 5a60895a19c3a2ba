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

namespace {

bool Merged(const TCellProperties* P)
{
    return P != nullptr && (P->CellSpanX() > 0 || P->CellSpanY() > 0);
}

} // namespace

void TBaseGrid::PlainCell(Integer C, Integer R)
{
    TCellProperties* p = PropsOf(C, R);
    p->SetIsBaseCell(true);
    p->SetCellSpanX(-1);
    p->SetCellSpanY(-1);
    RepaintCell(C, R);
}

bool TBaseGrid::MendArea(Integer C, Integer R, Integer From, Integer Count)
{
    const TCellProperties* p = PropsOf(C, R);
    if (!Merged(p) || !p->IsBaseCell())
        return false;
    const Integer cols = TotalColCount(), rows = RowCount();
    // Spans a file brought may be any value: worked out wide.
    const Int64 sx = p->CellSpanX(), sy = p->CellSpanY();
    auto names = [&](Integer I, Integer J, Int64 DY) {
        const TCellProperties* q = PropsOf(I, J);
        return q != nullptr && !q->IsBaseCell() && q->CellSpanX() == I - C && q->CellSpanY() == DY;
    };
    bool whole = C + sx < cols && R + sy < rows;
    for (Integer j = R; whole && j <= R + sy; ++j)
        for (Integer i = C; whole && i <= C + sx; ++i)
            whole = (i == C && j == R) || names(i, j, j - R);
    if (whole)
        return false;
    for (Integer j = R; j <= std::min<Int64>(R + sy, rows - 1); ++j)
        for (Integer i = C; i <= std::min<Int64>(C + sx, cols - 1); ++i)
            if ((i == C && j == R) || names(i, j, j - R))
                PlainCell(i, j);
    // Rows that went in inside the area moved its cells below them down.
    if (Count > 0 && R < From && R + sy >= From)
        for (Integer j = From + Count; j <= std::min<Int64>(R + sy + Count, rows - 1); ++j)
            for (Integer i = C; i <= std::min<Int64>(C + sx, cols - 1); ++i)
                if (names(i, j, j - Count - R))
                    PlainCell(i, j);
    if (FMergeCount > 0)
        --FMergeCount;
    return true;
}

void TBaseGrid::MendCoveredCell(Integer C, Integer R)
{
    const TCellProperties* p = PropsOf(C, R);
    if (!Merged(p) || p->IsBaseCell())
        return;
    const Integer cols = TotalColCount(), rows = RowCount();
    const Int64 bc = Int64(C) - p->CellSpanX(), br = Int64(R) - p->CellSpanY();
    const TCellProperties* b = bc >= 0 && br >= 0 && bc < cols && br < rows ? PropsOf(Integer(bc), Integer(br)) : nullptr;
    if (b == nullptr || !b->IsBaseCell() || !Merged(b) || bc + b->CellSpanX() < C || br + b->CellSpanY() < R)
        PlainCell(C, R);
}

void TBaseGrid::MendMergedAreasAt(Integer From, Integer Count)
{
    if (FMergeCount <= 0 || !FHasCellProps || Count <= 0)
        return;
    const Integer cols = TotalColCount();
    const Integer first = std::max<Integer>(From - 1, 0), last = std::min(From + Count - 1, RowCount() - 1);
    // The areas with a cell in the rows that went in or in the row above
    // them, each checked once: one that took the rows in, or that came with
    // them and no longer fits, is split.
    std::set<std::pair<Integer, Integer>> seen;
    for (Integer r = first; r <= last; ++r)
        for (Integer c = 0; c < cols; ++c) {
            const TCellProperties* p = PropsOf(c, r);
            if (!Merged(p))
                continue;
            const Int64 bx = p->IsBaseCell() ? c : Int64(c) - p->CellSpanX();
            const Int64 by = p->IsBaseCell() ? r : Int64(r) - p->CellSpanY();
            if (bx >= 0 && by >= 0 && bx < cols && by < RowCount() && seen.insert({Integer(bx), Integer(by)}).second)
                MendArea(Integer(bx), Integer(by), From, Count);
        }
    // Then covered cells there whose base is no longer an area over them.
    for (Integer r = std::max<Integer>(From, 0); r <= last; ++r)
        for (Integer c = 0; c < cols; ++c)
            MendCoveredCell(c, r);
}

void TBaseGrid::MendMergedAreas()
{
    if (FMergeCount <= 0 || !FHasCellProps)
        return;
    const Integer cols = TotalColCount(), rows = RowCount();
    // Areas first: a base whose span leaves the grid or meets a cell that
    // does not name it is split with the cells that do.
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c)
            MendArea(c, r, 0, 0);
    // Then covered cells whose base is no longer an area over them.
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c)
            MendCoveredCell(c, r);
}
