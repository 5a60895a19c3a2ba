// TExStringGrid: hidden columns (cells stay in place, widths kept by real
// index), hidden rows (moved with their cells and height into the
// hidden-row store), real and display indexes both ways, and the row
// primitives hiding relies on.

#include "grid/ExGridHiddenSteps.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "grid/ExGridCellGraphic.h"
#include "grid/MergedAreas.h"

namespace {

// Counts over the places 0 .. n - 1, summed over a prefix and searched by
// count, each step in log n.
class TCounts {
public:
    explicit TCounts(size_t N, Integer Each) : FTree(N + 1, 0)
    {
        for (size_t i = 1; i <= N; ++i) {
            FTree[i] += Each;
            if (const size_t up = i + (i & (~i + 1)); up <= N)
                FTree[up] += FTree[i];
        }
    }
    void Add(size_t At, Integer Delta)
    {
        for (size_t i = At + 1; i < FTree.size(); i += i & (~i + 1))
            FTree[i] += Delta;
    }
    // The sum over the places before At.
    Integer Below(size_t At) const
    {
        Integer sum = 0;
        for (size_t i = At; i > 0; i -= i & (~i + 1))
            sum += FTree[i];
        return sum;
    }
    // The place with K counted before it and a count of its own.
    size_t Kth(Integer K) const
    {
        size_t pos = 0;
        size_t step = 1;
        while (step * 2 < FTree.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (pos + step < FTree.size() && FTree[pos + step] <= K) {
                pos += step;
                K -= FTree[pos];
            }
        return pos;
    }

private:
    std::vector<Integer> FTree;
};

} // namespace

// ------------------------------------------------------------ column indexes

// Only real columns 0 .. MAX_COLUMNS - 1 can be hidden; those from
// MAX_COLUMNS on are always shown and come after every hidden one, so in a
// wider grid they stand FNumHidden places further left on screen.

Integer TExStringGrid::RealToDisplCol(Integer RealCol) const
{
    if (FNumHidden == 0 || RealCol <= 0)
        return RealCol;
    if (RealCol >= MAX_COLUMNS)
        return RealCol - FNumHidden;
    Integer hidden = 0;
    for (Integer j = 0; j < RealCol; ++j)
        if (!FVisibleCol[size_t(j)])
            ++hidden;
    return RealCol - hidden;
}

Integer TExStringGrid::DisplToRealCol(Integer DisplCol) const
{
    if (FNumHidden == 0 || DisplCol < 0)
        return DisplCol;
    Integer shown = 0;
    for (Integer j = 0; j < MAX_COLUMNS; ++j) {
        if (!FVisibleCol[size_t(j)])
            continue;
        if (shown == DisplCol)
            return j;
        ++shown;
    }
    // Past the columns that can be hidden, display and real columns keep
    // their distance.
    return DisplCol + FNumHidden;
}

bool TExStringGrid::IsHiddenColumn(Integer RealCol) const
{
    if (RealCol < 0 || RealCol >= MAX_COLUMNS)
        return false;
    return !FVisibleCol[size_t(RealCol)];
}

// ----------------------------------------------------------- hiding columns

void TExStringGrid::HideColumns(Integer FromCol, Integer ToCol)
{
    ColumnsAboutToMove(FromCol);
    for (Integer r = std::max(FromCol, 0); r <= ToCol && r < MAX_COLUMNS; ++r) {
        if (!FVisibleCol[size_t(r)] || r >= ColCount() + FNumHidden || ColCount() <= 1)
            continue;
        const Integer d = RealToDisplCol(r);
        FAllColWidths[size_t(r)] = SmallInt(ColWidths(d));
        for (Integer i = d; i < ColCount() - 1; ++i)
            SetColWidths(i, ColWidths(i + 1));
        ++FNumHidden;
        FVisibleCol[size_t(r)] = false;
        // The current cell leaves the last column, when there is a current row.
        if (Col() == ColCount() - 1 && Col() - 1 >= FixedCols() && Row() < RowCount())
            TCustomGrid::SetCol(Col() - 1);
        TCustomGrid::SetColCount(ColCount() - 1);
    }
    Invalidate();
}

void TExStringGrid::UnHideColumns(Integer FromCol, Integer ToCol)
{
    ColumnsAboutToMove(FromCol);
    for (Integer r = std::max(FromCol, 0); r <= ToCol && r < MAX_COLUMNS; ++r) {
        if (FVisibleCol[size_t(r)])
            continue;
        --FNumHidden;
        FVisibleCol[size_t(r)] = true;
        TCustomGrid::SetColCount(ColCount() + 1);
        // A column hidden beyond a count lowered since comes back last.
        const Integer d = std::min(RealToDisplCol(r), ColCount() - 1);
        for (Integer i = ColCount() - 1; i > d; --i)
            SetColWidths(i, ColWidths(i - 1));
        SetColWidths(d, FAllColWidths[size_t(r)] > 0 ? FAllColWidths[size_t(r)] : DefaultColWidth());
    }
    Invalidate();
}

// --------------------------------------------------------- hidden selection

void TExStringGrid::HideSelection()
{
    // One cell just outside the grid: nothing shows as selected. The
    // platform's setter refuses such a cell, so it is placed directly,
    // an open edit ended first.
    CurrentCellGate(TGridCoord{ColCount(), RowCount()});
    FOldSelection = Selection();
    TCustomGrid::FAnchor = FCurrent = TGridCoord{ColCount(), RowCount()};
    FSelHidden = true;
    Invalidate();
}

void TExStringGrid::UnHideSelection()
{
    const TGridRect& old = FOldSelection;
    if (std::max(old.Top, old.Bottom) < RowCount() && std::max(old.Left, old.Right) < ColCount()
        && std::min(old.Top, old.Bottom) >= 0 && std::min(old.Left, old.Right) >= 0) {
        FSelHidden = false;
        SetSelection(FOldSelection);
        return;
    }
    const Integer top = FixedRowAlways() && FixedRows() >= RowCount() ? 0 : FixedRows();
    const Integer left = FixedColAlways() && FixedCols() >= ColCount() ? 0 : FixedCols();
    // With every normal row (column) gone there is no cell to select yet:
    // the selection stays hidden.
    if (top >= RowCount() || left >= ColCount())
        return;
    FSelHidden = false;
    SetSelection({left, top, left, top});
}

// ---------------------------------------------------------------- row store

Integer TExStringGrid::NumHiddenRows() const
{
    return FGridItems ? FGridItems->Count() : 0;
}

// While the records stand in rising order of their real rows (as hiding
// rows keeps them), a row is found by halves; otherwise by a walk, which
// also notes when the order is back.

bool TExStringGrid::THiddenSteps::CheckOrder(const TExStringGrid& G)
{
    if (Store(G).InOrder)
        return true;
    for (Integer i = 1; i < G.NumHiddenRows(); ++i)
        if (G.FGridItems->ItemsAs<TGridItem>(i - 1)->Idx() >= G.FGridItems->ItemsAs<TGridItem>(i)->Idx())
            return false;
    Store(G).InOrder = true;
    return true;
}

Integer TExStringGrid::THiddenSteps::OrderedBelow(const TExStringGrid& G, Integer ARow)
{
    Integer lo = 0, hi = G.NumHiddenRows();
    while (lo < hi) {
        const Integer mid = lo + (hi - lo) / 2;
        if (G.FGridItems->ItemsAs<TGridItem>(mid)->Idx() < ARow)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

THiddenRecords& TExStringGrid::THiddenSteps::Store(const TExStringGrid& G)
{
    return static_cast<THiddenRecords&>(*G.FGridItems);
}

void TExStringGrid::THiddenSteps::OrderChanged(const TExStringGrid& G)
{
    Store(G).InOrder = false;
}

void TExStringGrid::THiddenSteps::DropRecords(TExStringGrid& G, const std::function<bool(const TGridItem*)>& Gone)
{
    // Every record leaves the list from its end (found there at once); the
    // ones kept join it again in their order.
    std::vector<TGridItem*> all = Records(G);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->SetCollection(nullptr);
    for (TGridItem* item : all) {
        if (Gone(item))
            delete item;
        else
            item->SetCollection(G.FGridItems.get());
    }
}

std::vector<TGridItem*> TExStringGrid::THiddenSteps::Records(const TExStringGrid& G)
{
    std::vector<TGridItem*> items;
    items.reserve(size_t(G.NumHiddenRows()));
    for (Integer i = 0; i < G.NumHiddenRows(); ++i)
        items.push_back(G.FGridItems->ItemsAs<TGridItem>(i));
    return items;
}

Integer TExStringGrid::FindHiddenRow(Integer ARow) const
{
    if (THiddenSteps::CheckOrder(*this)) {
        const Integer i = THiddenSteps::OrderedBelow(*this, ARow);
        return i < NumHiddenRows() && FGridItems->ItemsAs<TGridItem>(i)->Idx() == ARow ? i : -1;
    }
    for (Integer i = 0; i < NumHiddenRows(); ++i)
        if (FGridItems->ItemsAs<TGridItem>(i)->Idx() == ARow)
            return i;
    return -1;
}

Integer TExStringGrid::THiddenSteps::HiddenRowsBelow(const TExStringGrid& G, Integer ARow)
{
    if (CheckOrder(G))
        return OrderedBelow(G, ARow);
    Integer n = 0;
    for (Integer i = 0; i < G.NumHiddenRows(); ++i)
        if (G.FGridItems->ItemsAs<TGridItem>(i)->Idx() < ARow)
            ++n;
    return n;
}

bool TExStringGrid::IsHiddenRow(Integer ARow) const
{
    return FindHiddenRow(ARow) >= 0;
}

bool TExStringGrid::IsHiddenRow(Integer ARow, std::unique_ptr<TIntList>& ListHidden) const
{
    if (!ListHidden || ListHidden->Count() == 0) {
        if (!ListHidden)
            ListHidden = std::make_unique<TIntList>(0, 0);
        for (Integer i = 0; i < NumHiddenRows(); ++i)
            ListHidden->Add(FGridItems->ItemsAs<TGridItem>(i)->Idx());
    }
    return ListHidden->HasValue(ARow);
}

Integer TExStringGrid::RealRowIndex(Integer DisplRow) const
{
    if (NumHiddenRows() == 0)
        return DisplRow;
    if (THiddenSteps::CheckOrder(*this)) {
        // With the rows in rising order, each once, the j-th hidden row
        // stands before display row DisplRow exactly when its real index
        // less j is at most DisplRow, which only grows with j.
        Integer lo = 0, hi = NumHiddenRows();
        while (lo < hi) {
            const Integer mid = lo + (hi - lo) / 2;
            if (FGridItems->ItemsAs<TGridItem>(mid)->Idx() - mid <= DisplRow)
                lo = mid + 1;
            else
                hi = mid;
        }
        return DisplRow + lo;
    }
    // The hidden rows sorted once per call; each one at or before the row
    // found so far pushes it one further.
    std::vector<Integer> hidden;
    hidden.reserve(size_t(NumHiddenRows()));
    for (Integer i = 0; i < NumHiddenRows(); ++i)
        hidden.push_back(FGridItems->ItemsAs<TGridItem>(i)->Idx());
    std::sort(hidden.begin(), hidden.end());
    hidden.erase(std::unique(hidden.begin(), hidden.end()), hidden.end());
    Integer real = DisplRow;
    for (Integer h : hidden) {
        if (h > real)
            break;
        ++real;
    }
    return real;
}

Integer TExStringGrid::DisplRowIndex(Integer RealRow) const
{
    return RealRow - THiddenSteps::HiddenRowsBelow(*this, RealRow);
}

// A hidden row keeps its place among the rows shown: its real index moves by
// the number of real rows removed or inserted before it.

void TExStringGrid::ShiftHiddenRowsForRemoval(Integer DisplRow, Integer ACount)
{
    if (NumHiddenRows() == 0 || ACount <= 0 || DisplRow < 0)
        return;
    std::vector<Integer> hidden;
    hidden.reserve(size_t(NumHiddenRows()));
    for (Integer i = 0; i < NumHiddenRows(); ++i)
        hidden.push_back(FGridItems->ItemsAs<TGridItem>(i)->Idx());
    std::sort(hidden.begin(), hidden.end());
    // The real rows of display rows DisplRow .. DisplRow + ACount - 1.
    std::vector<Integer> removed;
    removed.reserve(size_t(ACount));
    Integer real = RealRowIndex(DisplRow);
    auto h = std::upper_bound(hidden.begin(), hidden.end(), real - 1);
    while (Integer(removed.size()) < ACount) {
        if (h != hidden.end() && *h == real) {
            ++h;
        } else {
            removed.push_back(real);
        }
        ++real;
    }
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        auto* item = FGridItems->ItemsAs<TGridItem>(i);
        const auto before = std::lower_bound(removed.begin(), removed.end(), item->Idx()) - removed.begin();
        item->SetIdx(item->Idx() - Integer(before));
    }
}

void TExStringGrid::ShiftHiddenRowsForInsertion(Integer DisplRow, Integer ACount)
{
    if (NumHiddenRows() == 0 || ACount <= 0 || DisplRow < 0)
        return;
    // The new rows take the real place of the row shown at DisplRow (after
    // the hidden rows just above it), or come after every row.
    const Integer at = RealRowIndex(DisplRow);
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        auto* item = FGridItems->ItemsAs<TGridItem>(i);
        if (item->Idx() >= at)
            item->SetIdx(item->Idx() + ACount);
    }
}

void TExStringGrid::THiddenSteps::StoreRow(TExStringGrid& G, TGridItem* Item, Integer ARow)
{
    TStringList* cells = Item->Items();
    cells->Clear();
    for (Integer c = 0; c < G.TotalColCount(); ++c)
        cells->AddObject(G.GetGridCell(c, ARow), G.GetGridObject(c, ARow));
    Item->SetHeight(G.RowHeights(ARow));
    Item->SetSortEntry(ARow < G.FSortRowXRef->Count() ? G.FSortRowXRef->Items(ARow) : -1);
    // The cells' objects belong to the record now.
    G.ResetRow(ARow);
}

void TExStringGrid::THiddenSteps::RestoreRow(TExStringGrid& G, TGridItem* Item, Integer ARow)
{
    TStringList* cells = Item->Items();
    for (Integer c = 0; c < cells->Count(); ++c) {
        G.SetGridCell(c, ARow, cells->Strings(c));
        G.SetGridObject(c, ARow, cells->Objects(c));
        if (cells->Objects(c) != nullptr)
            G.NoteStoredProps(c, ARow);
    }
    cells->Clear();
    if (Item->Height() > 0)
        G.SetRowHeights(ARow, Item->Height());
    // The row takes its place before sorting back (the insertion gave it
    // the one of the row above).
    if (Item->SortEntry() >= 0 && ARow < G.FSortRowXRef->Count())
        G.FSortRowXRef->TList::SetItems(ARow, reinterpret_cast<void*>(std::intptr_t(Item->SortEntry())));
}

void TExStringGrid::THiddenSteps::CopyRow(TExStringGrid& G, Integer From, Integer To)
{
    for (Integer c = 0; c < G.TotalColCount(); ++c) {
        G.SetGridCell(c, To, G.GetGridCell(c, From));
        G.SetGridObject(c, To, G.GetGridObject(c, From));
    }
    G.SetRowHeights(To, G.RowHeights(From));
}

// ------------------------------------------------------------ row primitives

void TExStringGrid::DoDeleteRows(Integer ARow, Integer ACount, bool DropControls)
{
    if (ACount <= 0 || ARow < 0 || ARow >= RowCount())
        return;
    ACount = std::min(ACount, RowCount() - ARow);
    // Rows removed (not hidden): the hidden rows keep their neighbours.
    if (DropControls)
        ShiftHiddenRowsForRemoval(ARow, ACount);
    const std::vector<TMergeArea> merges = MergesIn(this, true, ARow, ARow + ACount - 1);
    SortXRefRowsRemoved(ARow, ACount);
    // The deleted rows' objects go with them.
    FreeCellGraphics(0, ARow, TotalColCount() - 1, ARow + ACount - 1);
    for (Integer r = ARow; r < ARow + ACount; ++r)
        ResetRow(r);
    const Integer topRow = TopRow();
    FRowGapMove = true;
    for (Integer i = 0; i < ACount; ++i)
        MoveRow(ARow, RowCount() - 1);
    FRowGapMove = false;
    TCustomGrid::SetRowCount(RowCount() - ACount);
    FNormalRowCount = RowCount();
    if (topRow < RowCount())
        TCustomGrid::SetTopRow(std::max(topRow, FixedRows()));
    // An area that lost rows keeps the rest of them.
    ShrinkMerges(this, true, merges, ARow, ACount);
    CellsChanged({0, ARow, TotalColCount() - 1, ARow + ACount - 1});
}

void TExStringGrid::DoInsertRows(Integer ARow, Integer ACount)
{
    if (ACount <= 0 || ARow < 0 || ARow > RowCount())
        return;
    const Integer old = RowCount();
    TCustomGrid::SetRowCount(old + ACount);
    FMaxRowCount = std::max(FMaxRowCount, RowCount());
    FNormalRowCount = RowCount();
    // Rows beyond the old count may still hold what was there before.
    FreeCellGraphics(0, old, TotalColCount() - 1, old + ACount - 1);
    for (Integer r = old; r < old + ACount; ++r) {
        ResetRow(r);
        SetRowHeights(r, DefaultRowHeight());
    }
    FRowGapMove = true;
    for (Integer i = 0; i < ACount; ++i)
        if (old + i != ARow + i)
            MoveRow(old + i, ARow + i);
    FRowGapMove = false;
    SortXRefRowsInserted(ARow, ACount);
}

void TExStringGrid::HiddenRowCellsInserted(Integer ACol, Integer ACount)
{
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        TStringList* cells = FGridItems->ItemsAs<TGridItem>(i)->Items();
        for (Integer k = 0; k < ACount && ACol >= 0 && ACol <= cells->Count(); ++k)
            cells->InsertObject(ACol, QString(), nullptr);
    }
}

void TExStringGrid::HiddenRowCellsRemoved(Integer ACol, Integer ACount)
{
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        TStringList* cells = FGridItems->ItemsAs<TGridItem>(i)->Items();
        for (Integer k = 0; k < ACount && ACol >= 0 && ACol < cells->Count(); ++k) {
            // The removed cells' properties go with them.
            FreePropertiesObject(dynamic_cast<TCellProperties*>(cells->Objects(ACol)));
            cells->Delete(ACol);
        }
    }
}

void TExStringGrid::HiddenRowCellsExchanged(Integer ACol1, Integer ACol2)
{
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        TStringList* cells = FGridItems->ItemsAs<TGridItem>(i)->Items();
        if (ACol1 >= 0 && ACol2 >= 0 && ACol1 < cells->Count() && ACol2 < cells->Count())
            cells->Exchange(ACol1, ACol2);
    }
}

void TExStringGrid::SortXRefRowsRemoved(Integer DisplRow, Integer ACount)
{
    TIntList* x = FSortRowXRef.get();
    for (Integer i = 0; i < ACount && DisplRow >= 0 && DisplRow < x->Count(); ++i)
        x->TList::Delete(DisplRow);
}

void TExStringGrid::SortXRefRowsInserted(Integer DisplRow, Integer ACount)
{
    TIntList* x = FSortRowXRef.get();
    if (x->Count() == 0 || DisplRow < 0 || DisplRow > x->Count())
        return;
    const Integer entry = DisplRow > 0 ? x->Items(DisplRow - 1) : -1;
    for (Integer i = 0; i < ACount; ++i)
        x->TList::Insert(DisplRow, reinterpret_cast<void*>(std::intptr_t(entry)));
}

void TExStringGrid::RemoveRowsEx(Integer RowIndex, Integer RCount)
{
    RowsAboutToMove(RowIndex, RowIndex, RCount);
    DoDeleteRows(RowIndex, RCount, true);
    FMaxRowCount = std::max(RowCount(), FMaxRowCount - RCount);
}

// ------------------------------------------------------------- hiding rows

void TExStringGrid::HideRows(Integer FromRow, Integer ToRow)
{
    // There are no rows before row 0 nor after the last one.
    FromRow = std::max<Integer>(FromRow, 0);
    ToRow = std::min(ToRow, AllRowCount() - 1);
    if (ToRow < FromRow)
        return;
    RowsAboutToMove(FromRow - THiddenSteps::HiddenRowsBelow(*this, FromRow));
    Integer P = THiddenSteps::HiddenRowsBelow(*this, FromRow);
    const Integer displFrom = FromRow - P;
    std::vector<Integer> rows;
    for (Integer r = FromRow; r <= ToRow; ++r)
        if (!IsHiddenRow(r))
            rows.push_back(r);
    if (rows.empty())
        return;
    // An area over rows that part cannot stay: its cells keep their texts.
    SplitTallMerges(displFrom, displFrom + Integer(rows.size()) - 1, true);
    // The rows to hide stand one after another on screen from displFrom.
    const Integer firstItem = P;
    Integer d = displFrom;
    for (Integer r : rows) {
        if (d >= RowCount())
            break;
        auto* item = static_cast<TGridItem*>(FGridItems->Insert(P++));
        item->SetIdx(r);
        item->SetLevel(0);
        THiddenSteps::StoreRow(*this, item, d++);
    }
    // The new records keep the rising order unless hidden rows stood
    // among the rows of the range.
    if (P > firstItem
        && ((firstItem > 0 && FGridItems->ItemsAs<TGridItem>(firstItem - 1)->Idx() >= rows.front())
            || (P < NumHiddenRows() && FGridItems->ItemsAs<TGridItem>(P)->Idx() <= rows[size_t(P - firstItem - 1)])))
        THiddenSteps::Store(*this).InOrder = false;
    DoDeleteRows(displFrom, d - displFrom, false);
}

void TExStringGrid::HideRowsEx(Integer FromRow, Integer ToRow)
{
    FromRow = std::max<Integer>(FromRow, 0);
    ToRow = std::min(ToRow, AllRowCount() - 1);
    if (IsHiddenRow(FromRow) || ToRow < FromRow)
        return;
    const Integer d = DisplRowIndex(FromRow);
    RowsAboutToMove(d);
    const Integer count = std::min(ToRow - FromRow + 1, RowCount() - d);
    SplitTallMerges(d, d + count - 1, true);
    for (Integer i = 0; i < count; ++i) {
        auto* item = static_cast<TGridItem*>(FGridItems->Add());
        item->SetIdx(FromRow + i);
        THiddenSteps::StoreRow(*this, item, d + i);
    }
    if (count > 0)
        THiddenSteps::Store(*this).InOrder = false;
    // Hiding changes no real index of the rows hidden before.
    DoDeleteRows(d, count, false);
}

void TExStringGrid::HideRowList(TIntList* RowList)
{
    if (RowList == nullptr || RowList->Count() == 0)
        return;
    Integer first = RowCount();
    for (Integer i = 0; i < RowList->Count(); ++i)
        first = std::min(first, std::max<Integer>(RowList->Items(i), 0));
    RowsAboutToMove(first);
    std::vector<bool> listed(size_t(RowCount()), false);
    // Every record holds the real index of its row, whatever level hid it
    // (the index conversions and the row operations count on it).
    std::vector<Integer> real(size_t(RowList->Count()));
    if (NumHiddenRows() == 0 || THiddenSteps::CheckOrder(*this)) {
        for (Integer i = 0; i < RowList->Count(); ++i)
            real[size_t(i)] = RealRowIndex(RowList->Items(i));
    } else {
        // The hidden rows sorted once for the whole list.
        std::vector<Integer> hidden;
        for (Integer i = 0; i < NumHiddenRows(); ++i)
            hidden.push_back(FGridItems->ItemsAs<TGridItem>(i)->Idx());
        std::sort(hidden.begin(), hidden.end());
        hidden.erase(std::unique(hidden.begin(), hidden.end()), hidden.end());
        // As RealRowIndex: the first j whose row less j passes the row.
        for (Integer i = 0; i < RowList->Count(); ++i) {
            const Integer r = RowList->Items(i);
            size_t lo = 0, hi = hidden.size();
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (hidden[mid] - Integer(mid) <= r)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            real[size_t(i)] = r + Integer(lo);
        }
    }
    for (Integer i = 0; i < RowList->Count(); ++i)
        if (RowList->Items(i) >= 0 && RowList->Items(i) < RowCount())
            SplitTallMerges(RowList->Items(i), RowList->Items(i), true);
    for (Integer i = 0; i < RowList->Count(); ++i) {
        const Integer r = RowList->Items(i);
        if (r < 0 || r >= RowCount() || listed[size_t(r)])
            continue;
        listed[size_t(r)] = true;
        auto* item = static_cast<TGridItem*>(FGridItems->Add());
        item->SetIdx(real[size_t(i)]);
        item->SetLevel(FFilterLevel);
        THiddenSteps::StoreRow(*this, item, r);
        THiddenSteps::Store(*this).InOrder = false;
    }
    ++FFilterLevel;
    // Close the gaps: the rows left move up in their order.
    Integer dst = 0;
    for (Integer src = 0; src < RowCount(); ++src) {
        if (listed[size_t(src)])
            continue;
        if (dst != src) {
            THiddenSteps::CopyRow(*this, src, dst);
            ResetRow(src);
        }
        ++dst;
    }
    for (Integer r = Integer(listed.size()) - 1; r >= 0; --r)
        if (listed[size_t(r)])
            SortXRefRowsRemoved(r, 1);
    TCustomGrid::SetRowCount(dst);
    FNormalRowCount = RowCount();
}

void TExStringGrid::THiddenSteps::UnHideOne(TExStringGrid& G, Integer ARow)
{
    const Integer i = G.FindHiddenRow(ARow);
    if (i < 0)
        return;
    // A row hidden beyond a row count lowered since comes back last.
    const Integer pos = std::min(ARow - HiddenRowsBelow(G, ARow), G.RowCount());
    G.RowsAboutToMove(pos);
    auto* item = G.FGridItems->ItemsAs<TGridItem>(i);
    G.DoInsertRows(pos, 1);
    RestoreRow(G, item, pos);
    G.FGridItems->Delete(i);
}

void TExStringGrid::THiddenSteps::MendAreas(TExStringGrid& G)
{
    G.MendMergedAreas();
    if (!G.FRestingAreas)
        return;
    // The cells of each area by its tag.
    struct TFound {
        TPoint Base{-1, -1};
        Integer Cells = 0;
        bool Whole = true;
    };
    std::map<Integer, TFound> found;
    const Integer cols = G.TotalColCount(), rows = G.RowCount();
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c) {
            const TCellProperties* p = G.PropsOf(c, r);
            const TCellProperties::TRestingArea* a = p != nullptr ? p->RestingArea() : nullptr;
            if (a == nullptr)
                continue;
            TFound& f = found[a->Tag];
            const TPoint base{c - a->DX, r - a->DY};
            // Every cell in its place, none taken by another area since.
            if (f.Cells == 0)
                f.Base = base;
            f.Whole = f.Whole && base == f.Base && !G.IsMergedCell(c, r);
            ++f.Cells;
        }
    for (const auto& [tag, f] : found) {
        if (!f.Whole || f.Base.X < 0 || f.Base.Y < 0)
            continue;
        const TCellProperties* base = G.PropsOf(f.Base.X, f.Base.Y);
        const TCellProperties::TRestingArea* a = base != nullptr ? base->RestingArea() : nullptr;
        if (a != nullptr && a->Tag == tag && f.Cells == a->Cols * a->Rows)
            G.MergeCells(f.Base.X, f.Base.Y, a->Cols, a->Rows);
    }
    if (G.NumHiddenRows() > 0)
        return;
    // Every row is back: an area not merged again by now never will be.
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c)
            if (TCellProperties* p = G.PropsOf(c, r))
                p->SetRestingArea(nullptr);
    G.FRestingAreas = false;
}

void TExStringGrid::UnHideRow(Integer ARow)
{
    if (FindHiddenRow(ARow) < 0)
        return;
    THiddenSteps::UnHideOne(*this, ARow);
    THiddenSteps::MendAreas(*this);
}

bool TExStringGrid::THiddenSteps::UnHideMany(TExStringGrid& G, const std::vector<TGridItem*>& Items)
{
    const Integer m = Integer(Items.size());
    const Integer rows0 = G.RowCount();
    TIntList* xref = G.FSortRowXRef.get();
    if (m == 0 || (xref->Count() != 0 && xref->Count() != rows0))
        return false;
    // The place each row takes as it comes back, as one by one: its real
    // index less the rows hidden before it still, at most after the last.
    std::vector<Integer> values;
    values.reserve(size_t(G.NumHiddenRows()));
    for (Integer i = 0; i < G.NumHiddenRows(); ++i)
        values.push_back(G.FGridItems->ItemsAs<TGridItem>(i)->Idx());
    std::sort(values.begin(), values.end());
    auto rank = [&values](Integer Idx) {
        return size_t(std::lower_bound(values.begin(), values.end(), Idx) - values.begin());
    };
    TCounts stillHidden(values.size(), 0);
    for (Integer v : values)
        stillHidden.Add(rank(v), 1);
    std::vector<Integer> pos(static_cast<size_t>(m));
    for (Integer k = 0; k < m; ++k) {
        const Integer r = Items[size_t(k)]->Idx();
        const size_t at = rank(r);
        stillHidden.Add(at, -1);
        pos[size_t(k)] = std::min(r - stillHidden.Below(at), rows0 + k);
        if (pos[size_t(k)] < 0)
            return false;
    }
    // Where each ends up: the last one inserted has exactly its place's
    // number of rows before it, and so on backwards over the places left.
    const Integer total = rows0 + m;
    TCounts free(size_t(total), 1);
    std::vector<Integer> slot(static_cast<size_t>(m));
    std::vector<char> taken(static_cast<size_t>(total), 0);
    for (Integer k = m - 1; k >= 0; --k) {
        slot[size_t(k)] = Integer(free.Kth(pos[size_t(k)]));
        free.Add(size_t(slot[size_t(k)]), -1);
        taken[size_t(slot[size_t(k)])] = 1;
    }
    std::vector<Integer> shownSlot;
    shownSlot.reserve(size_t(rows0));
    for (Integer p = 0; p < total; ++p)
        if (!taken[size_t(p)])
            shownSlot.push_back(p);

    // An editor under any of the places closes first.
    G.RowsAboutToMove(*std::min_element(pos.begin(), pos.end()));
    // The current cell and the anchor stay on their rows; one past the
    // rows lands on the first row that comes back.
    auto follow = [&](Integer Y) {
        Y = std::max(G.FixedRows(), std::min(Y, rows0));
        return Y < rows0 ? shownSlot[size_t(Y)] : slot[0];
    };
    G.FCurrent.Y = follow(G.FCurrent.Y);
    G.TCustomGrid::FAnchor.Y = follow(G.TCustomGrid::FAnchor.Y);
    std::vector<Integer> oldX;
    for (Integer i = 0; i < xref->Count(); ++i)
        oldX.push_back(xref->Items(i));

    G.TCustomGrid::SetRowCount(total);
    G.FMaxRowCount = std::max(G.FMaxRowCount, G.RowCount());
    G.FNormalRowCount = G.RowCount();
    // Rows beyond the old count may still hold what was there before.
    G.FreeCellGraphics(0, rows0, G.TotalColCount() - 1, total - 1);
    for (Integer r = rows0; r < total; ++r)
        G.ResetRow(r);
    for (Integer i = rows0 - 1; i >= 0; --i)
        if (const Integer to = shownSlot[size_t(i)]; to != i) {
            CopyRow(G, i, to);
            G.ResetRow(i);
        }
    for (Integer k = 0; k < m; ++k) {
        G.SetRowHeights(slot[size_t(k)], G.DefaultRowHeight());
        RestoreRow(G, Items[size_t(k)], slot[size_t(k)]);
    }
    if (!oldX.empty()) {
        // A row back without a place before sorting takes the one of the
        // row above it as it came back.
        std::vector<Integer> newX(size_t(total), -1);
        for (Integer i = 0; i < rows0; ++i)
            newX[size_t(shownSlot[size_t(i)])] = oldX[size_t(i)];
        std::vector<char> there(taken.size(), 0);
        for (Integer p : shownSlot)
            there[size_t(p)] = 1;
        bool anyUnplaced = false;
        for (TGridItem* it : Items)
            anyUnplaced = anyUnplaced || it->SortEntry() < 0;
        std::set<Integer> present;
        if (anyUnplaced)
            for (Integer p : shownSlot)
                present.insert(present.end(), p);
        for (Integer k = 0; k < m; ++k) {
            Integer e = Items[size_t(k)]->SortEntry();
            const Integer at = slot[size_t(k)];
            if (e < 0) {
                const auto above = present.lower_bound(at);
                e = above == present.begin() ? -1 : newX[size_t(*std::prev(above))];
            }
            newX[size_t(at)] = e;
            if (anyUnplaced)
                present.insert(at);
        }
        xref->Clear();
        for (Integer v : newX)
            xref->TList::Add(reinterpret_cast<void*>(std::intptr_t(v)));
    }
    std::set<const TGridItem*> gone(Items.begin(), Items.end());
    if (Integer(gone.size()) == G.NumHiddenRows())
        G.FGridItems->Clear();
    else
        DropRecords(G, [&gone](const TGridItem* It) { return gone.count(It) > 0; });
    return true;
}

void TExStringGrid::THiddenSteps::UnHideItems(TExStringGrid& G, const std::vector<TGridItem*>& Items)
{
    if (UnHideMany(G, Items))
        return;
    for (TGridItem* it : Items)
        UnHideOne(G, it->Idx());
}

void TExStringGrid::UnHideRows(Integer FromRow, Integer ToRow)
{
    if (!IsHiddenRow(FromRow))
        return;
    // The hidden rows of the range, wherever a lowered row count left them,
    // from the top (a row hidden twice in list order).
    std::vector<TGridItem*> items;
    for (TGridItem* it : THiddenSteps::Records(*this))
        if (it->Idx() >= FromRow && it->Idx() <= ToRow)
            items.push_back(it);
    std::stable_sort(items.begin(), items.end(), [](const TGridItem* A, const TGridItem* B) { return A->Idx() < B->Idx(); });
    THiddenSteps::UnHideItems(*this, items);
    THiddenSteps::MendAreas(*this);
}

void TExStringGrid::THiddenSteps::UnHideRowsIn(TExStringGrid& G, const std::vector<std::pair<Integer, Integer>>& Ranges)
{
    // The first record of each hidden row of the ranges, from the top.
    std::vector<std::pair<Integer, Integer>> ranges = Ranges;
    std::sort(ranges.begin(), ranges.end());
    // The greatest end of the ranges from the first to each.
    std::vector<Integer> reach;
    for (const auto& [from, to] : ranges)
        reach.push_back(reach.empty() ? to : std::max(reach.back(), to));
    std::vector<TGridItem*> items;
    for (TGridItem* it : Records(G)) {
        const auto after = std::upper_bound(ranges.begin(), ranges.end(), std::pair(it->Idx(), std::numeric_limits<Integer>::max()));
        if (after != ranges.begin() && reach[size_t(after - ranges.begin() - 1)] >= it->Idx())
            items.push_back(it);
    }
    if (items.empty())
        return;
    std::stable_sort(items.begin(), items.end(), [](const TGridItem* A, const TGridItem* B) { return A->Idx() < B->Idx(); });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const TGridItem* A, const TGridItem* B) { return A->Idx() == B->Idx(); }),
                items.end());
    UnHideItems(G, items);
    MendAreas(G);
}

void TExStringGrid::UnHideRowsAll()
{
    // In list order, as the rows were shown one by one from the first
    // record.
    THiddenSteps::UnHideItems(*this, THiddenSteps::Records(*this));
    THiddenSteps::MendAreas(*this);
}

void TExStringGrid::UnHideRowList()
{
    if (FFilterLevel <= 0)
        return;
    RowsAboutToMove(0);
    const Integer L = FFilterLevel - 1;
    Integer n = 0;
    for (Integer i = 0; i < NumHiddenRows(); ++i)
        if (FGridItems->ItemsAs<TGridItem>(i)->Level() == L)
            ++n;
    // With every normal row hidden there is no cell to move to yet.
    if (Row() >= RowCount() && FixedRows() < RowCount() && FixedCols() < ColCount())
        MoveColRow(FixedCols(), FixedRows(), true, true);
    const Integer oldCount = RowCount();
    const bool footer = FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow && oldCount > 0;
    // The order before sorting, rebuilt with the rows as they come back
    // (kept only while it has an entry for every row).
    TIntList* xref = FSortRowXRef.get();
    const bool keepXRef = xref->Count() == oldCount && oldCount > 0;
    std::vector<Integer> oldX, newX;
    if (keepXRef) {
        for (Integer i = 0; i < oldCount; ++i)
            oldX.push_back(xref->Items(i));
        newX.assign(size_t(oldCount + n), -2);
    }
    auto noteX = [&](Integer Pos, Integer Entry) {
        if (keepXRef)
            newX[size_t(Pos)] = Entry;
    };
    TCustomGrid::SetRowCount(oldCount + n);
    FMaxRowCount = std::max(FMaxRowCount, RowCount());
    FNormalRowCount = RowCount();
    Integer oldRow = oldCount - 1;
    Integer pos = RowCount() - 1;
    if (footer) {
        // The footer row stays the last one.
        THiddenSteps::CopyRow(*this, oldRow, pos);
        if (oldRow != pos)
            ResetRow(oldRow);
        if (keepXRef)
            noteX(pos, oldX[size_t(oldRow)]);
        --oldRow;
        --pos;
    }
    // The rows of level L in real order, each with the display row it gets
    // back: its real index less the rows that stay hidden above it.
    std::vector<Integer> staying;
    std::vector<std::pair<Integer, TGridItem*>> back;
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        auto* it = FGridItems->ItemsAs<TGridItem>(i);
        if (it->Level() == L)
            back.emplace_back(it->Idx(), it);
        else
            staying.push_back(it->Idx());
    }
    std::sort(staying.begin(), staying.end());
    std::sort(back.begin(), back.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (auto& [at, it] : back)
        at -= Integer(std::lower_bound(staying.begin(), staying.end(), at) - staying.begin());
    Integer item = Integer(back.size()) - 1;
    for (; pos >= 0 && item >= 0; --pos) {
        TGridItem* it = back[size_t(item)].second;
        if (pos == back[size_t(item)].first || oldRow < 0) {
            noteX(pos, it->SortEntry() >= 0 ? it->SortEntry() : -2);
            THiddenSteps::RestoreRow(*this, it, pos);
            --item;
        } else {
            if (oldRow != pos) {
                THiddenSteps::CopyRow(*this, oldRow, pos);
                ResetRow(oldRow);
            }
            if (keepXRef)
                noteX(pos, oldX[size_t(oldRow)]);
            --oldRow;
        }
    }
    if (keepXRef) {
        // The rows above the first one that came back stay where they were;
        // a row without a place before sorting stays after the row above.
        for (Integer i = 0; i <= pos && i < oldCount; ++i)
            newX[size_t(i)] = oldX[size_t(i)];
        for (size_t i = 0; i < newX.size(); ++i)
            if (newX[i] == -2)
                newX[i] = i > 0 ? newX[i - 1] : -1;
        xref->Clear();
        for (Integer v : newX)
            xref->TList::Add(reinterpret_cast<void*>(std::intptr_t(v)));
    }
    if (FFilterLevel < 2)
        FGridItems->Clear();
    else
        THiddenSteps::DropRecords(*this, [L](const TGridItem* It) { return It->Level() == L; });
    THiddenSteps::MendAreas(*this);
}
