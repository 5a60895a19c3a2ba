// TExStringGrid: the Tab walk. Tab and Shift+Tab move to the next or
// previous cell that may be entered, wrapping over rows; at the end of the
// grid the walk wraps to the first row, appends a row, or hands Tab on to
// the form. Also the column and row questions the walk and Home rely on.

#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "platform/Messages.h"
#include "platform/ScopeExit.h"

// TExGridTabWalk is a base of TExStringGrid, so the walk reaches the grid's members through these
// casts.
TExStringGrid& TExGridTabWalk::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridTabWalk::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TTabSteps {
    static void SelectTabCell(TExStringGrid& G, Integer ACol, Integer ARow);
    static void MoveToMergeBase(TExStringGrid& G);
};

// Counts the fixed right columns that are not hidden. Real indices run to ColCount + FNumHidden -
// 1. Example: ColCount 10, 2 hidden and 3 fixed right columns checks indices 11, 10 and 9.
Integer TExGridTabWalk::VisibleFixedRightCols() const
{
    const TExStringGrid& G = Grid();
    if (G.FNumHidden == 0)
        return G.FixedRightCols();
    Integer shown = 0;
    const Integer last = G.ColCount() + G.FNumHidden - 1;
    for (Integer c = last; c > last - G.FixedRightCols() && c >= 0; --c)
        if (!G.IsHiddenColumn(c))
            ++shown;
    return shown;
}

// In an editing grid the cell must be editable; otherwise it must not be fixed. OnSelectCell has
// the final say, and it fires for every cell that is probed.
bool TExGridTabWalk::CanEnterCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    bool can = (G.Options() & goEditing) != 0 ? G.IsEditable(ACol, ARow) : !G.IsFixed(ACol, ARow);
    if (G.OnSelectCell)
        G.OnSelectCell(&G, ACol, ARow, can);
    return can;
}

// Returns -1 when no column in the row can be entered; LastEnterableCol does the same.
Integer TExGridTabWalk::FirstEnterableCol(Integer ARow)
{
    TExStringGrid& G = Grid();
    for (Integer c = 0; c < G.ColCount(); ++c)
        if (CanEnterCell(c, ARow))
            return c;
    return -1;
}

Integer TExGridTabWalk::LastEnterableCol(Integer ARow)
{
    TExStringGrid& G = Grid();
    for (Integer c = G.ColCount() - 1; c >= 0; --c)
        if (CanEnterCell(c, ARow))
            return c;
    return -1;
}

void TExGridTabWalk::GotoFirstRow()
{
    TExStringGrid& G = Grid();
    G.SetRow(G.FixedRows());
}

// Clicks 2 pixels inside the cell's top-left corner through the base grid's handlers. FForceSel is
// held true for the click only, and the moved-out handlers are put back afterwards.
void TExGridTabWalk::SimulateCellClick(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TRect r = G.CellRect(ACol, ARow);
    {
        // The program's own mouse handlers do not see this click.
        const auto force = ScopedValue(G.FForceSel, true);
        const TMouseEvent down = std::move(G.OnMouseDown), up = std::move(G.OnMouseUp);
        G.OnMouseDown = nullptr;
        G.OnMouseUp = nullptr;
        G.TCustomGrid::MouseDown(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
        G.TCustomGrid::MouseUp(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
        G.OnMouseDown = down;
        G.OnMouseUp = up;
    }
    // A click on the current cell of an editing grid opens its editor.
    if ((G.Options() & goEditing) != 0 && !G.EditMode && !G.EditorMode() && G.Col() == ACol && G.Row() == ARow
        && G.IsEditable(ACol, ARow))
        G.ShowInplaceEdit();
}

void TExStringGrid::TTabSteps::SelectTabCell(TExStringGrid& G, Integer ACol, Integer ARow)
{
    G.SetSelection(TGridRect{ACol, ARow, ACol, ARow});
}

// If the current cell is a covered part of a merged cell, the selection moves to the merge's base
// cell. BaseCell returns a real column, so it is converted back to a display column.
void TExStringGrid::TTabSteps::MoveToMergeBase(TExStringGrid& G)
{
    const Integer rc = G.RealColIndex(G.Col());
    if (G.IsMergedNonBaseCell(rc, G.Row())) {
        const TPoint b = G.BaseCell(rc, G.Row());
        TTabSteps::SelectTabCell(G, G.RealToDisplCol(b.X), b.Y);
    }
}

// Returns false only when Tab was handed on to the parent. Each repeat of the walk is a nested
// call.
bool TExGridTabWalk::TabToNextCell(bool Backwards)
{
    TExStringGrid& G = Grid();
    // The walk repeats itself past read-only and covered cells: it stops
    // once it has gone round the whole grid.
    const bool outer = G.FTabSteps == 0;
    if (outer)
        G.FTabStart = TPoint{G.Col(), G.Row()};
    struct TDepth {
        Integer& N;
        bool Outer;
        ~TDepth()
        {
            if (Outer)
                N = 0;
        }
    } depth{G.FTabSteps, outer};
    // Caps the nesting at the cell count plus 2. Example: a 5x4 grid stops at step 23.
    if (++G.FTabSteps > std::max<Integer>(G.ColCount() * G.RowCount(), 1) + 2)
        return true;
    // After more than two steps, arriving back at the start cell means no other cell can be
    // entered.
    if (!outer && G.Col() == G.FTabStart.X && G.Row() == G.FTabStart.Y && G.FTabSteps > 2)
        return true;

    if (G.OnKeyDown) {
        // An OnKeyDown handler that changes the key stops the walk.
        Word key = VK_TAB;
        G.OnKeyDown(&G, key, Backwards ? TShiftState{ssShift} : TShiftState());
        if (key != VK_TAB)
            return true;
    }
    const Integer C = G.Col(), R = G.Row();
    if (C == G.FLastTabCol && R == G.FLastTabRow)
        return true;
    G.FLastTabCol = C;
    G.FLastTabRow = R;

    // lnc is the last column before the visible fixed right columns, and ldr is the last row
    // before the fixed footers. Example: ColCount 8 with 1 visible right column gives lnc 6;
    // RowCount 20 with 1 footer gives ldr 18.
    const Integer fnc = G.FirstNormalCol();
    const Integer vfr = VisibleFixedRightCols();
    const Integer lnc = G.ColCount() - vfr - 1;
    const Integer ldr = G.RowCount() - G.FixedFooters() - 1;
    const bool columnWise = G.FNavigation->TabAdvanceDirection() != adLeftRight;
    bool handOff = false;
    bool again = false;

    if (Backwards) {
        if (columnWise) {
            if (R > G.FixedRows()) {
                G.SetRow(R - 1);
            } else {
                // Going backwards column-wise from the top row moves to the previous column's last
                // data row. From the first normal column it wraps to lnc.
                G.MoveColRow(C > fnc ? C - 1 : lnc, ldr, true, true);
            }
        } else if (C > fnc) {
            Integer c = C - 1;
            // Skips cells that cannot be entered and cells covered by a merge.
            while (c >= fnc && !(CanEnterCell(c, R) && G.IsBaseCell(G.RealColIndex(c), R)))
                --c;
            if (c >= fnc) {
                G.SetCol(c);
            } else if (R > G.FixedRows()) {
                if (const Integer p = LastEnterableCol(R - 1); p >= 0)
                    TExStringGrid::TTabSteps::SelectTabCell(G, p, R - 1);
            } else if (const Integer p = LastEnterableCol(ldr); p >= 0) {
                G.MoveColRow(p, ldr, true, true);
            }
            TExStringGrid::TTabSteps::MoveToMergeBase(G);
        } else {
            Integer c = lnc;
            while (c >= G.FixedCols() && !CanEnterCell(c, R))
                --c;
            if (c >= G.FixedCols())
                G.SetCol(c);
            // From the first normal column, the walk takes the last enterable column up to lnc in
            // the row above. From the first data row it wraps to ldr.
            G.SetRow(R > G.FixedRows() ? R - 1 : ldr);
        }
    } else {
        // The span lets a forward step jump past a merged cell. Example: C = 2 with span.X = 2
        // tries column 5 next.
        const TPoint span = G.CellSpan(G.RealColIndex(C), R);
        if (columnWise) {
            if (R + span.Y + 1 < G.RowCount() - G.FixedFooters()) {
                G.SetRow(R + span.Y + 1);
            } else {
                GotoFirstRow();
                if (C < lnc) {
                    G.SetCol(C + 1);
                } else {
                    G.SetCol(fnc);
                    handOff = true;
                }
            }
        } else if (C + span.X + 1 < G.ColCount() - vfr) {
            Integer c = C + span.X + 1;
            while (c < G.ColCount() - vfr && !CanEnterCell(c, R))
                ++c;
            // No enterable cell remains in this row. Before the last data row, the changing events
            // may veto the move to the next row; a negative n falls back to FixedCols. On the last
            // data row, the walk selects the first row and hands Tab on.
            if (c == G.ColCount() - vfr) {
                const auto force = ScopedValue(G.FForceSel, true);
                if (R < ldr) {
                    const Integer n = FirstEnterableCol(R + 1);
                    bool allow = true;
                    if (G.OnRowChanging)
                        G.OnRowChanging(&G, R, R + 1, allow);
                    if (G.OnCellChanging)
                        G.OnCellChanging(&G, R, C, R + 1, n, allow);
                    if (G.OnColChanging)
                        G.OnColChanging(&G, C, n, allow);
                    if (allow)
                        G.MoveColRow(n < 0 ? G.FixedCols() : n, R + 1, true, true);
                } else {
                    if (const Integer n = FirstEnterableCol(G.FixedRows()); n >= 0)
                        TExStringGrid::TTabSteps::SelectTabCell(G, n, G.FixedRows());
                    handOff = true;
                }
            } else {
                if (CanEnterCell(c, R)) {
                    G.SetCol(c);
                } else {
                    const Integer r = R + 1 == G.RowCount() ? G.FixedRows() : R + 1;
                    if (const Integer n = FirstEnterableCol(r); n >= 0)
                        TExStringGrid::TTabSteps::SelectTabCell(G, n, r);
                }
                // Landing on a covered part of a merge repeats the forward step.
                again = G.IsMergedNonBaseCell(G.RealColIndex(G.Col()), G.Row());
            }
        } else if (R < ldr) {
            Integer c = fnc;
            while (c < G.ColCount() && !(G.IsBaseCell(G.RealColIndex(c), R + 1) && CanEnterCell(c, R + 1)))
                ++c;
            // FForceSel is forced only around SetCol; SetRow runs under its normal value.
            if (c < G.ColCount()) {
                {
                    const auto force = ScopedValue(G.FForceSel, true);
                    G.SetCol(c);
                }
                G.SetRow(R + 1);
            } else {
                // If the next row has no enterable base cell, the walk searches later rows. If
                // none has one, it moves to the bottom-right cell and repeats.
                Integer r = R + 2;
                while (r < G.RowCount() && FirstEnterableCol(r) < 0)
                    ++r;
                if (r < G.RowCount()) {
                    G.MoveColRow(FirstEnterableCol(r), r, true, true);
                } else {
                    G.MoveColRow(G.ColCount() - 1, G.RowCount() - 1, true, true);
                    again = true;
                }
            }
        } else {
            // At the end of the grid, a row is added only when TabToNextAtEnd is off and
            // AdvanceInsert is on; CanAddRow can still refuse. With a floating footer, the new row
            // is the one above the last.
            bool add = !G.FNavigation->TabToNextAtEnd() && G.FNavigation->AdvanceInsert();
            if (add)
                G.CanAddRow(add);
            if (add) {
                const bool footer = G.FFloatingFooter->Visible();
                G.AddRow();
                G.SetRow(footer ? G.RowCount() - 2 : G.RowCount() - 1);
                if (G.OnAutoAddRow)
                    G.OnAutoAddRow(&G, G.RowCount() - G.FixedFooters() - 1);
            } else {
                GotoFirstRow();
            }
            if (const Integer n = FirstEnterableCol(G.Row()); n >= 0)
                G.SetCol(n);
            handOff = true;
        }
    }

    bool result = true;
    // Tab is posted to the parent only when TabToNextAtEnd is on; the walk then returns false.
    if (handOff && G.Parent() != nullptr && G.FNavigation->TabToNextAtEnd()) {
        PostMessage(G.Parent(), WM_KEYDOWN, VK_TAB, 0);
        result = false;
    }
    if (again)
        return TabToNextCell(false) && result;
    if ((G.Options() & goEditing) != 0 && !G.IsEditable(G.Col(), G.Row()))
        return TabToNextCell(Backwards) && result;
    // With auto-edit on, the new cell is clicked so its editor opens, unless it is a control cell.
    if (G.FNavigation->AdvanceAutoEdit() && !G.IsControlCell(G.RealColIndex(G.Col()), G.Row()))
        SimulateCellClick(G.Col(), G.Row());
    G.FLastTabCol = G.FLastTabRow = -1;
    if (G.FNavigation->AlwaysEdit() && G.CanFocus() && !G.Focused() && !G.EditMode)
        G.SetFocus();
    return result;
}

void TExGridTabWalk::TabOutOfEditor(bool Backwards)
{
    TExStringGrid& G = Grid();
    // The editor is hidden and the grid takes focus before the walk runs.
    G.HideInplaceEdit();
    if (G.CanFocus())
        G.SetFocus();
    TabToNextCell(Backwards);
}
