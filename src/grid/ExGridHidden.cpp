// TExStringGrid: hidden columns (cells stay in place, widths kept by real
// index), hidden rows (moved with their cells and height into the
// hidden-row store), real and display indexes both ways, and the row
// primitives hiding relies on.

#include "grid/ExGridHiddenSteps.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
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

THiddenRecords::THiddenRecords() = default;

THiddenRecords::~THiddenRecords()
{
    Clear();
}

TGridItem* THiddenRecords::Insert(Integer Index, Integer Idx)
{
    auto* item = new TGridItem(nullptr);
    item->SetIdx(Idx);
    FItems.Insert(size_t(Index), 1, item);
    // A row hidden twice: lookups can no longer go by halves.
    if ((Index > 0 && Items(Index - 1)->Idx() >= Idx) || (Index + 1 < Count() && Items(Index + 1)->Idx() <= Idx))
        FStrict = false;
    return item;
}

Integer THiddenRecords::LowerBound(Integer Idx) const
{
    Integer lo = 0, hi = Count();
    while (lo < hi) {
        const Integer mid = lo + (hi - lo) / 2;
        if (Items(mid)->Idx() < Idx)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

TGridItem* THiddenRecords::AddInOrder(Integer Idx)
{
    // After the records of that row: the first one above it.
    Integer lo = LowerBound(Idx);
    while (lo < Count() && Items(lo)->Idx() == Idx)
        ++lo;
    return Insert(lo, Idx);
}

void THiddenRecords::Erase(Integer Index, Integer N)
{
    std::vector<TGridItem*> gone;
    gone.reserve(size_t(N));
    for (Integer i = 0; i < N; ++i)
        gone.push_back(Items(Index + i));
    FItems.Erase(size_t(Index), size_t(N));
    for (TGridItem* item : gone)
        delete item;
    if (Count() == 0)
        FStrict = true;
}

void THiddenRecords::Clear()
{
    for (Integer i = 0; i < Count(); ++i)
        delete Items(i);
    FItems.Clear();
    FShift = 0;
    FStrict = true;
}

void THiddenRecords::ShiftFrom(Integer Index, Integer Delta)
{
    if (Delta == 0 || Index >= Count())
        return;
    FItems.MoveGapTo(size_t(Index));
    FShift += Delta;
    // Rows that came closer may meet the record before.
    if (Index > 0 && Delta < 0 && Items(Index - 1)->Idx() >= Items(Index)->Idx())
        FStrict = false;
}

void THiddenRecords::Replace(const std::vector<std::pair<TGridItem*, Integer>>& InOrder)
{
    // Every record leaves the store with its real row whole, then joins it
    // again in its place.
    for (const auto& [item, idx] : InOrder)
        item->SetSide(false, nullptr);
    FItems.Clear();
    FShift = 0;
    FItems.Reserve(InOrder.size());
    FStrict = true;
    for (size_t i = 0; i < InOrder.size(); ++i) {
        InOrder[i].first->SetIdx(InOrder[i].second);
        FItems.Add(InOrder[i].first);
        FStrict = FStrict && (i == 0 || InOrder[i - 1].second < InOrder[i].second);
    }
}

bool THiddenRecords::CheckStrict()
{
    if (FStrict)
        return true;
    for (Integer i = 1; i < Count(); ++i)
        if (Items(i - 1)->Idx() >= Items(i)->Idx())
            return false;
    FStrict = true;
    return true;
}

Integer TExStringGrid::NumHiddenRows() const
{
    return FGridItems ? FGridItems->Count() : 0;
}

// The records stand in rising order of their real rows. While each row is
// there once, a row is found by halves; otherwise (a row hidden twice) by
// a walk, which also notes when the order is strict again.

bool TExStringGrid::THiddenSteps::CheckOrder(const TExStringGrid& G)
{
    return G.FGridItems->CheckStrict();
}

void TExStringGrid::THiddenSteps::DropRecords(TExStringGrid& G, const std::function<bool(const TGridItem*)>& Gone)
{
    // The records kept, in their order, into a store made anew.
    THiddenRecords& store = *G.FGridItems;
    std::vector<std::pair<Integer, Integer>> runs;  // (first, count) of records that go
    for (Integer i = 0; i < store.Count(); ++i)
        if (Gone(store.Items(i))) {
            if (!runs.empty() && runs.back().first + runs.back().second == i)
                ++runs.back().second;
            else
                runs.emplace_back(i, 1);
        }
    // From the last run, so that the places of the runs before hold.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        store.Erase(it->first, it->second);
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
    const Integer i = FGridItems->LowerBound(ARow);
    return i < NumHiddenRows() && FGridItems->Items(i)->Idx() == ARow ? i : -1;
}

Integer TExStringGrid::THiddenSteps::HiddenRowsBelow(const TExStringGrid& G, Integer ARow)
{
    return G.FGridItems->LowerBound(ARow);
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
    // The rows stand in rising order, as the records do: found by halves.
    Integer lo = 0, hi = ListHidden->Count();
    while (lo < hi) {
        const Integer mid = lo + (hi - lo) / 2;
        if (ListHidden->Items(mid) < ARow)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < ListHidden->Count() && ListHidden->Items(lo) == ARow;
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
    // Each row once (the records stand in order); each one at or before
    // the row found so far pushes it one further.
    Integer real = DisplRow;
    Integer last = std::numeric_limits<Integer>::min();
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        const Integer h = FGridItems->ItemsAs<TGridItem>(i)->Idx();
        if (h == last)
            continue;
        last = h;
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
    THiddenRecords& store = *FGridItems;
    // The real rows of display rows DisplRow .. DisplRow + ACount - 1: the
    // rows from the first one on that no record holds. A record among them
    // moves up by the removed rows before it; those after all of them by
    // ACount, in one step.
    Integer real = RealRowIndex(DisplRow);
    Integer i = store.LowerBound(real);
    Integer removed = 0;
    while (removed < ACount) {
        if (i < store.Count() && store.Items(i)->Idx() == real) {
            // Hidden rows of this real row (one, or a row hidden twice).
            while (i < store.Count() && store.Items(i)->Idx() == real) {
                if (removed > 0)
                    store.Items(i)->SetIdx(real - removed);
                ++i;
            }
        } else {
            ++removed;
        }
        ++real;
    }
    store.ShiftFrom(i, -ACount);
}

void TExStringGrid::ShiftHiddenRowsForInsertion(Integer DisplRow, Integer ACount)
{
    if (NumHiddenRows() == 0 || ACount <= 0 || DisplRow < 0)
        return;
    // The new rows take the real place of the row shown at DisplRow (after
    // the hidden rows just above it), or come after every row.
    const Integer at = RealRowIndex(DisplRow);
    FGridItems->ShiftFrom(FGridItems->LowerBound(at), ACount);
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
        G.FSortRowXRef->SetItems(ARow, Item->SortEntry());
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
    // The deleted rows' objects go with them; the rows go out in one step.
    FreeCellGraphics(0, ARow, TotalColCount() - 1, ARow + ACount - 1);
    const Integer topRow = TopRow();
    DeleteRowsAt(ARow, ACount);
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
    // Empty rows of the default height, in one step.
    InsertRowsAt(ARow, ACount);
    FMaxRowCount = std::max(FMaxRowCount, RowCount());
    FNormalRowCount = RowCount();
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

namespace {

template <class TEntries, class T>
void Splice(TEntries* L, Integer Index, Integer Remove, Integer Add, T Value)
{
    if (L == nullptr || Index < 0 || Index > L->Count())
        return;
    L->Delete(Index, std::max<Integer>(0, std::min(Remove, L->Count() - Index)));
    L->Insert(Index, std::max<Integer>(0, Add), Value);
}

} // namespace

void TExStringGrid::SpliceRowEntries(TRowMarkList* L, Integer Index, Integer Remove, Integer Add, void* Value)
{
    Splice(L, Index, Remove, Add, Value);
}

void TExStringGrid::SpliceRowEntries(TRowIntList* L, Integer Index, Integer Remove, Integer Add, Integer Value)
{
    Splice(L, Index, Remove, Add, Value);
}

void TExStringGrid::SortXRefRowsRemoved(Integer DisplRow, Integer ACount)
{
    if (DisplRow >= 0 && DisplRow < FSortRowXRef->Count())
        FSortRowXRef->Delete(DisplRow, std::min(ACount, FSortRowXRef->Count() - DisplRow));
}

void TExStringGrid::SortXRefRowsInserted(Integer DisplRow, Integer ACount)
{
    TRowIntList* x = FSortRowXRef.get();
    if (x->Count() == 0 || DisplRow < 0 || DisplRow > x->Count() || ACount <= 0)
        return;
    x->Insert(DisplRow, ACount, DisplRow > 0 ? x->Items(DisplRow - 1) : -1);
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
    THiddenRecords& store = *FGridItems;
    RowsAboutToMove(FromRow - store.LowerBound(FromRow));
    const Integer displFrom = FromRow - store.LowerBound(FromRow);
    // The rows of the range not hidden yet, found beside the records, each
    // with the place its record takes among those there before.
    std::vector<std::pair<Integer, Integer>> rows;  // (real row, place)
    for (Integer r = FromRow, q = store.LowerBound(FromRow); r <= ToRow; ++r) {
        while (q < store.Count() && store.Items(q)->Idx() < r)
            ++q;
        if (q >= store.Count() || store.Items(q)->Idx() != r)
            rows.emplace_back(r, q);
    }
    if (rows.empty())
        return;
    // An area over rows that part cannot stay: its cells keep their texts.
    SplitTallMerges(displFrom, displFrom + Integer(rows.size()) - 1, true);
    // The rows to hide stand one after another on screen from displFrom;
    // each record goes in at its row's place among the others: after the
    // records of the rows above it, the new ones included.
    Integer d = displFrom;
    for (const auto& [r, q] : rows) {
        if (d >= RowCount())
            break;
        TGridItem* item = store.Insert(q + (d - displFrom), r);
        item->SetLevel(0);
        THiddenSteps::StoreRow(*this, item, d++);
    }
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
    for (Integer i = 0; i < count; ++i)
        THiddenSteps::StoreRow(*this, FGridItems->AddInOrder(FromRow + i), d + i);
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
    // Every record holds the real index of its row, whatever level hid it
    // (the index conversions and the row operations count on it).
    std::vector<Integer> real(size_t(RowList->Count()));
    for (Integer i = 0; i < RowList->Count(); ++i)
        real[size_t(i)] = RealRowIndex(RowList->Items(i));
    for (Integer i = 0; i < RowList->Count(); ++i)
        if (RowList->Items(i) >= 0 && RowList->Items(i) < RowCount())
            SplitTallMerges(RowList->Items(i), RowList->Items(i), true);
    // The rows listed, each once (its first place in the list), from the
    // top: the records go in at their rows' places, found from the top (the
    // list rising, as a filter's does, walks the store once).
    std::vector<std::pair<Integer, Integer>> order;  // (display row, place in the list)
    for (Integer i = 0; i < RowList->Count(); ++i)
        if (const Integer r = RowList->Items(i); r >= 0 && r < RowCount())
            order.emplace_back(r, i);
    std::stable_sort(order.begin(), order.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    order.erase(std::unique(order.begin(), order.end(), [](const auto& A, const auto& B) { return A.first == B.first; }),
                order.end());
    for (const auto& [r, i] : order) {
        TGridItem* item = FGridItems->AddInOrder(real[size_t(i)]);
        item->SetLevel(FFilterLevel);
        THiddenSteps::StoreRow(*this, item, r);
    }
    ++FFilterLevel;
    // The rows emptied go out a run at a time from the last, the rows left
    // moving up in their order with their heights and their places before
    // sorting; the current cell and the anchor keep their places.
    const TGridCoord current = FCurrent, anchor = TCustomGrid::FAnchor;
    TRowIntList* x = FSortRowXRef.get();
    BeginLayout();
    for (size_t end = order.size(); end > 0;) {
        size_t start = end - 1;
        while (start > 0 && order[start - 1].first + 1 == order[start].first)
            --start;
        const Integer at = order[start].first, n = Integer(end - start);
        DeleteRowsAt(at, n);
        if (at < x->Count())
            x->Delete(at, std::min(n, x->Count() - at));
        end = start;
    }
    // (as a lowered row count leaves them: on the last row at most)
    auto kept = [this](Integer Y) { return std::max(FixedRows(), std::min(Y, RowCount() - 1)); };
    FCurrent.Y = kept(current.Y);
    TCustomGrid::FAnchor.Y = kept(anchor.Y);
    EndLayout();
    FNormalRowCount = RowCount();
}

Integer TExStringGrid::THiddenSteps::UnHideOne(TExStringGrid& G, Integer ARow)
{
    const Integer i = G.FindHiddenRow(ARow);
    if (i < 0)
        return -1;
    // A row hidden beyond a row count lowered since comes back last.
    const Integer pos = std::min(ARow - i, G.RowCount());
    G.RowsAboutToMove(pos);
    // The handlers of the edit that ended may have changed the rows.
    const Integer k = G.FindHiddenRow(ARow);
    if (k < 0)
        return -1;
    const Integer at = std::min(ARow - k, G.RowCount());
    TGridItem* item = G.FGridItems->Items(k);
    G.DoInsertRows(at, 1);
    RestoreRow(G, item, at);
    G.FGridItems->Delete(k);
    return at;
}

void TExStringGrid::THiddenSteps::MendAreas(TExStringGrid& G)
{
    G.MendMergedAreas();
    MendRestingAreas(G, 0, G.RowCount() - 1);
}

void TExStringGrid::THiddenSteps::MendAreasAt(TExStringGrid& G, Integer ARow)
{
    G.MendMergedAreasAt(ARow, 1);
    MendRestingAreas(G, ARow, ARow);
}

bool TExStringGrid::THiddenSteps::Remerge(TExStringGrid& G, Integer ACol, Integer ARow,
                                          const TCellProperties::TRestingArea& A)
{
    const Integer bx = ACol - A.DX, by = ARow - A.DY;
    if (bx < 0 || by < 0 || bx + A.Cols > G.TotalColCount() || by + A.Rows > G.RowCount())
        return false;
    // Every cell in its place, none taken by another area since; the far
    // corner first, which fails at once while rows are still away.
    auto inPlace = [&](Integer I, Integer J) {
        const TCellProperties* p = G.PropsOf(bx + I, by + J);
        const TCellProperties::TRestingArea* a = p != nullptr ? p->RestingArea() : nullptr;
        return a != nullptr && a->Tag == A.Tag && a->DX == I && a->DY == J && !G.IsMergedCell(bx + I, by + J);
    };
    if (!inPlace(A.Cols - 1, A.Rows - 1) || !inPlace(0, 0))
        return false;
    for (Integer j = 0; j < A.Rows; ++j)
        for (Integer i = 0; i < A.Cols; ++i)
            if (!inPlace(i, j))
                return false;
    const Integer cols = A.Cols, rows = A.Rows;
    G.MergeCells(bx, by, cols, rows);
    // Merged again: its cells wait for no other mend.
    for (Integer j = 0; j < rows; ++j)
        for (Integer i = 0; i < cols; ++i)
            if (TCellProperties* p = G.PropsOf(bx + i, by + j))
                p->SetRestingArea(nullptr);
    return true;
}

void TExStringGrid::THiddenSteps::MendRestingAreas(TExStringGrid& G, Integer From, Integer To)
{
    if (!G.FRestingAreas)
        return;
    // The areas with a cell in the rows that came back, each tried once.
    std::set<Integer> tried;
    const Integer cols = G.TotalColCount();
    for (Integer r = std::max<Integer>(From, 0); r <= To && r < G.RowCount(); ++r)
        for (Integer c = 0; c < cols; ++c) {
            const TCellProperties* p = G.PropsOf(c, r);
            const TCellProperties::TRestingArea* a = p != nullptr ? p->RestingArea() : nullptr;
            if (a != nullptr && tried.insert(a->Tag).second) {
                const TCellProperties::TRestingArea area = *a;
                Remerge(G, c, r, area);
            }
        }
    if (G.NumHiddenRows() > 0)
        return;
    // Every row is back: an area not merged again by now never will be.
    for (Integer r = 0; r < G.RowCount(); ++r)
        for (Integer c = 0; c < cols; ++c)
            if (TCellProperties* p = G.PropsOf(c, r))
                p->SetRestingArea(nullptr);
    G.FRestingAreas = false;
}

void TExStringGrid::UnHideRow(Integer ARow)
{
    const Integer at = THiddenSteps::UnHideOne(*this, ARow);
    if (at >= 0)
        THiddenSteps::MendAreasAt(*this, at);
}

bool TExStringGrid::THiddenSteps::UnHideMany(TExStringGrid& G, const std::vector<TGridItem*>& Items)
{
    const Integer m = Integer(Items.size());
    const Integer rows0 = G.RowCount();
    TRowIntList* xref = G.FSortRowXRef.get();
    if (m == 0 || (xref->Count() != 0 && xref->Count() != rows0))
        return false;
    // The place each row takes as it comes back, as one by one: its real
    // index less the rows hidden before it still, at most after the last.
    std::vector<Integer> values;
    values.reserve(size_t(G.NumHiddenRows()));
    // (the records stand in order of their real rows)
    for (Integer i = 0; i < G.NumHiddenRows(); ++i)
        values.push_back(G.FGridItems->ItemsAs<TGridItem>(i)->Idx());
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
            xref->Add(v);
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
    // Many rows: one pass over the grid, its areas mended all over. A few:
    // each row by its own step, the areas mended where it went in, at the
    // cost of the rows shown.
    if (Items.size() * 16 > size_t(G.RowCount()) && UnHideMany(G, Items)) {
        MendAreas(G);
        return;
    }
    std::vector<Integer> rows;
    rows.reserve(Items.size());
    for (const TGridItem* it : Items)
        rows.push_back(it->Idx());
    for (Integer r : rows)
        if (const Integer at = UnHideOne(G, r); at >= 0)
            MendAreasAt(G, at);
}

void TExStringGrid::UnHideRows(Integer FromRow, Integer ToRow)
{
    if (!IsHiddenRow(FromRow))
        return;
    // The hidden rows of the range, wherever a lowered row count left them,
    // from the top (a row hidden twice in list order).
    std::vector<TGridItem*> items;
    for (Integer i = FGridItems->LowerBound(FromRow); i < NumHiddenRows() && FGridItems->Items(i)->Idx() <= ToRow; ++i)
        items.push_back(FGridItems->Items(i));
    THiddenSteps::UnHideItems(*this, items);
}

void TExStringGrid::THiddenSteps::UnHideRowsIn(TExStringGrid& G, const std::vector<std::pair<Integer, Integer>>& Ranges)
{
    // The first record of each hidden row of the ranges, from the top:
    // each range's records found by halves.
    std::vector<std::pair<Integer, Integer>> ranges = Ranges;
    std::sort(ranges.begin(), ranges.end());
    const THiddenRecords& store = *G.FGridItems;
    std::vector<TGridItem*> items;
    Integer next = std::numeric_limits<Integer>::min();  // the first row not taken yet
    for (const auto& [from, to] : ranges) {
        for (Integer i = store.LowerBound(std::max(from, next)); i < store.Count() && store.Items(i)->Idx() <= to; ++i)
            if (items.empty() || items.back()->Idx() != store.Items(i)->Idx())
                items.push_back(store.Items(i));
        next = std::max(next, to + 1);
    }
    if (!items.empty())
        UnHideItems(G, items);
}

void TExStringGrid::UnHideRowsAll()
{
    // In list order, as the rows were shown one by one from the first
    // record.
    THiddenSteps::UnHideItems(*this, THiddenSteps::Records(*this));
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
    TRowIntList* xref = FSortRowXRef.get();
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
    // The rows of level L in real order (the order of the records), each
    // with the display row it gets back: its real index less the rows that
    // stay hidden above it.
    std::vector<std::pair<Integer, TGridItem*>> back;
    Integer below = 0;      // records staying at real rows below the current one
    Integer atCurrent = 0;  // records staying at the current real row
    Integer current = std::numeric_limits<Integer>::min();
    for (Integer i = 0; i < NumHiddenRows(); ++i) {
        auto* it = FGridItems->ItemsAs<TGridItem>(i);
        if (it->Idx() != current) {
            below += atCurrent;
            atCurrent = 0;
            current = it->Idx();
        }
        if (it->Level() != L)
            ++atCurrent;
        else
            back.emplace_back(it->Idx() - below, it);
    }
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
            xref->Add(v);
    }
    // The records of the rows back go; those of rows a node or another
    // level hid stay (with one level left, they are the rows hidden apart
    // from filters, which must not be lost).
    THiddenSteps::DropRecords(*this, [L](const TGridItem* It) { return It->Level() == L; });
    THiddenSteps::MendAreas(*this);
}
