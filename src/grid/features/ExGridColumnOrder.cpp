// The recorded order of the string grid's columns: recording it, moving the
// columns back to it, and where a column stands in it.

#include "grid/ExGrid.h"

#include <algorithm>
#include <vector>

// Records the grid's column order in FColumnOrder as a list of column indexes and moves the
// columns back to it, after showing any hidden ones. ColumnPosition and ColumnAtPosition translate
// between an index in that record and a position. Each adjusts by one when a group column lies at
// or before the column. ColumnAtPosition records the present order first when none exists.
TExStringGrid& TExGridColumnOrder::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridColumnOrder::Grid() const { return static_cast<const TExStringGrid&>(*this); }

namespace {

void MoveColumnsToOrder(TExStringGrid& G, const std::vector<Integer>& Order)
{
    // Order[i]: the position the column now at i goes to.
    const Integer n = std::min<Integer>(Integer(Order.size()), G.ColCount());
    // origin[p] is the column that stood at position p before any move, and it is kept in step
    // with each MoveColumn. For example, Order {2,0,1} moves 1 to position 0 and 2 to position 1,
    // leaving columns 1, 2, 0.
    std::vector<Integer> origin(static_cast<size_t>(G.ColCount()));
    for (Integer k = 0; k < G.ColCount(); ++k)
        origin[size_t(k)] = k;
    for (Integer pos = 0; pos < n; ++pos) {
        Integer want = -1;
        // If two entries ask for the same position, the later one wins.
        for (Integer o = 0; o < n; ++o)
            if (Order[size_t(o)] == pos)
                want = o;
        if (want < 0)
            continue;
        const auto it = std::find(origin.begin(), origin.end(), want);
        const Integer k = Integer(it - origin.begin());
        if (k != pos && k < G.ColCount()) {
            // The erase and insert mirror MoveColumn, so later find calls see the columns where
            // they now stand.
            G.MoveColumn(k, pos);
            origin.erase(origin.begin() + k);
            origin.insert(origin.begin() + pos, want);
        }
    }
}

} // namespace

void TExGridColumnOrder::SetColumnOrder()
{
    TExStringGrid& G = Grid();
    G.FColumnOrder->Clear();
    for (Integer c = 0; c < G.TotalColCount(); ++c)
        G.FColumnOrder->Add(c);
}

void TExGridColumnOrder::ResetColumnOrder()
{
    TExStringGrid& G = Grid();
    G.UnHideColumnsAll();
    if (G.FColumnOrder->Count() == 0) {
        SetColumnOrder();
        return;
    }
    std::vector<Integer> order;
    for (Integer i = 0; i < G.FColumnOrder->Count(); ++i)
        order.push_back(G.FColumnOrder->Items(i));
    MoveColumnsToOrder(G, order);
}

Integer TExGridColumnOrder::ColumnPosition(Integer ACol) const
{
    const TExStringGrid& G = Grid();
    if (G.FColumnOrder->Count() == 0)
        return ACol;
    Integer result = ACol;
    const Integer n = std::min(G.FColumnOrder->Count(), G.ColCount() + G.NumHiddenColumns());
    for (Integer p = 0; p < n; ++p)
        if (G.FColumnOrder->Items(p) == ACol) {
            result = p;
            break;
        }
    // A group column at or before ACol is not counted as a position, so the result drops by one.
    if (G.GroupColumn() != -1 && G.GroupColumn() <= ACol)
        --result;
    return result;
}

Integer TExGridColumnOrder::ColumnAtPosition(Integer ACol)
{
    TExStringGrid& G = Grid();
    if (G.FColumnOrder->Count() == 0)
        SetColumnOrder();
    if (G.FColumnOrder->Count() == 0)
        return ACol;
    Integer result = G.FColumnOrder->Items(ACol);
    // This is the reverse shift of ColumnPosition.
    if (G.GroupColumn() != -1 && G.GroupColumn() <= result)
        ++result;
    return result;
}

Integer TExGridColumnOrder::ColumnByHeader(const QString& AValue) const
{
    const TExStringGrid& G = Grid();
    for (Integer i = 0; i < G.TotalColCount(); ++i)
        if (G.Cells(i, 0) == AValue)
            return i;
    return -1;
}
