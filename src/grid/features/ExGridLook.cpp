// TExStringGrid: scrolling a cell into view, and moving columns and rows by
// code (the column order is recorded before the first
// move; the controls placed in cells follow their columns and rows).

#include "grid/ExGrid.h"

#include <algorithm>
#include <cstdint>

#include "platform/Messages.h"

// The grid's helpers that only this source uses.
struct TExStringGrid::TLookSteps {
    static void RenumberCellControls(TExStringGrid& G, bool Cols, Integer FromIndex, Integer ToIndex);
};

// ------------------------------------------------------------ scrolling into view

void TExStringGrid::ScrollInView(Integer ColIndex, Integer RowIndex)
{
    if (ColIndex >= ColCount() || RowIndex >= RowCount())
        return;
    Integer l = LeftCol(), t = TopRow();
    if (ColIndex < LeftCol() || ColIndex >= LeftCol() + VisibleColCount()) {
        SetCol(ColIndex);
        l = std::max(ColIndex - VisibleColCount() / 2, FixedCols());
    }
    if (RowIndex < TopRow() || RowIndex >= TopRow() + VisibleRowCount()) {
        SetRow(RowIndex);
        t = std::max(RowIndex - VisibleRowCount() / 2, FixedRows());
    }
    l = std::min(l, ColCount() - VisibleColCount() + 1);
    if (FixedCols() + VisibleColCount() < ColCount())
        SetLeftCol(std::max(l, FixedCols()));
    t = std::min(t, RowCount() - VisibleRowCount() + 1);
    if (FixedRows() + VisibleRowCount() >= RowCount())
        return;
    SetTopRow(std::max(t, FixedRows()));
    if (FSearchFooter->Visible()) {
        Integer h = Height() - SearchPanelHeight();
        if (HorzScrollBarShown())
            h -= GetSystemMetrics(SM_CYHSCROLL);
        while (CellRect(0, RowIndex).Bottom > h && TopRow() < RowCount() - 1 && RowIndex > TopRow())
            SetTopRow(TopRow() + 1);
    }
}

// ------------------------------------------------------------ moving columns and rows

namespace {

// Where index P lands when the line at From moves to To.
Integer Renumbered(Integer P, Integer From, Integer To)
{
    if (P == From)
        return To;
    if (To < From && P >= To && P < From)
        return P + 1;
    if (From < To && P > From && P <= To)
        return P - 1;
    return P;
}

} // namespace

void TExStringGrid::MoveColumn(Integer FromIndex, Integer ToIndex)
{
    ColumnsAboutToMove(RealColIndex(std::min(FromIndex, ToIndex)));
    if (FColumnOrder->Count() == 0)
        SetColumnOrder();
    // The columns between the two places shift: an area over several of
    // them would be torn.
    if (MergeCount() > 0 && FromIndex != ToIndex)
        SplitWideMerges(RealColIndex(std::min(FromIndex, ToIndex)), RealColIndex(std::max(FromIndex, ToIndex)));
    TCustomGrid::MoveColumn(FromIndex, ToIndex);
    if (FControlList->Count() == 0)
        return;
    TLookSteps::RenumberCellControls(*this, true, FromIndex, ToIndex);
    CellControlsUpdate(false);
}

void TExStringGrid::MoveRow(Integer FromIndex, Integer ToIndex)
{
    // The row under a fixed-last-row footer stays where it is.
    if (FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow
        && (ToIndex == RowCount() - 1 || FromIndex == RowCount() - 1))
        return;
    RowsAboutToMove(std::min(FromIndex, ToIndex));
    // The rows between the two places shift: an area over several of them
    // would be torn.
    if (MergeCount() > 0 && FromIndex != ToIndex)
        SplitTallMerges(std::min(FromIndex, ToIndex), std::max(FromIndex, ToIndex));
    TCustomGrid::MoveRow(FromIndex, ToIndex);
    if (FControlList->Count() == 0)
        return;
    TLookSteps::RenumberCellControls(*this, false, FromIndex, ToIndex);
    CellControlsUpdate(false);
}

void TExStringGrid::TLookSteps::RenumberCellControls(TExStringGrid& G, bool Cols, Integer FromIndex, Integer ToIndex)
{
    std::vector<std::tuple<Integer, Integer, TControl*>> items;
    for (Integer i = 0; i < G.FControlList->Count(); ++i) {
        const TControlItem* it = G.FControlList->Control(i);
        items.emplace_back(Cols ? Renumbered(it->X(), FromIndex, ToIndex) : it->X(),
                           Cols ? it->Y() : Renumbered(it->Y(), FromIndex, ToIndex), it->Object());
    }
    G.FControlList->Clear();
    for (const auto& [x, y, c] : items)
        G.FControlList->AddControl(x, y, c);
}

void TExStringGrid::MoveCellControlRows(Integer FromRow, Integer Delta)
{
    bool any = false;
    std::vector<std::tuple<Integer, Integer, TControl*>> items;
    for (Integer i = 0; i < FControlList->Count(); ++i) {
        const TControlItem* it = FControlList->Control(i);
        const bool moves = it->Y() >= FromRow;
        any = any || moves;
        items.emplace_back(it->X(), moves ? it->Y() + Delta : it->Y(), it->Object());
    }
    if (!any)
        return;
    FControlList->Clear();
    for (const auto& [x, y, c] : items)
        FControlList->AddControl(x, y, c);
}

void TExStringGrid::MoveRows(Integer FromIndex, Integer ToIndex, Integer Count)
{
    if (FromIndex == ToIndex || Count <= 0 || FromIndex < 0 || FromIndex + Count > RowCount())
        return;
    RowsAboutToMove(std::min(FromIndex, ToIndex));
    const Integer total = ColCount() + FNumHidden;
    // Where the rows land: before the row shown at ToIndex once they are
    // out, which is the row Count further down for a move down.
    const Integer to = std::clamp(FromIndex + Count < ToIndex ? ToIndex - Count : ToIndex, 0, RowCount() - Count);
    // The rows from the first that moves to the last that does: an area
    // more than one row high among them (or around the place the rows go
    // in) would be torn. An area of one row moves whole with its row.
    if (MergeCount() > 0)
        SplitTallMerges(std::min(FromIndex, to), to >= FromIndex ? to + Count - 1 : FromIndex + Count - 1);
    std::vector<std::vector<std::pair<QString, TObject*>>> saved{size_t(Count)};
    std::vector<Integer> heights;
    // The moved rows keep their places before sorting.
    std::vector<Integer> entries;
    for (Integer r = FromIndex; r < FromIndex + Count && r < FSortRowXRef->Count(); ++r)
        entries.push_back(FSortRowXRef->Items(r));
    for (Integer r = 0; r < Count; ++r) {
        for (Integer c = 0; c < total; ++c)
            saved[size_t(r)].emplace_back(GetGridCell(c, FromIndex + r), GetGridObject(c, FromIndex + r));
        heights.push_back(RowHeights(FromIndex + r));
        // The objects travel with the saved rows: the removal must not free them.
        for (Integer c = 0; c < total; ++c)
            SetGridObject(c, FromIndex + r, nullptr);
    }
    ToIndex = to;
    RemoveRowsEx(FromIndex, Count);
    InsertRows(ToIndex, Count);
    for (Integer r = 0; r < Count; ++r) {
        for (Integer c = 0; c < total; ++c) {
            SetGridCell(c, ToIndex + r, saved[size_t(r)][size_t(c)].first);
            SetGridObject(c, ToIndex + r, saved[size_t(r)][size_t(c)].second);
            if (saved[size_t(r)][size_t(c)].second != nullptr)
                NoteStoredProps(c, ToIndex + r);
        }
        SetRowHeights(ToIndex + r, heights[size_t(r)]);
        if (size_t(r) < entries.size() && ToIndex + r < FSortRowXRef->Count())
            FSortRowXRef->SetItems(ToIndex + r, entries[size_t(r)]);
    }
    Invalidate();
}
