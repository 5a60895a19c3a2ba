// TExStringGrid: what the grid does with a key before, while and after the
// platform grid's own handling: the key-down message (scroll-only keys,
// editing on demand, Enter and F2 on cells that cannot be edited, control
// cells, Home and End, the Tab walk, fixed-cell skipping, appending on arrow
// down, row insertion and deletion, select all, disjunct selections), the
// cursor wrap at the edges, the key-up follow-ups, and the character that
// starts an edit.

#include "grid/ExGrid.h"

#include <algorithm>

#include "grid/EsgHTMLE.h"
#include "grid/ExGridEditors.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

// The grid's helpers that only this source uses.
struct TExStringGrid::TKeySteps {
    // Home and End as Navigation.HomeEndKey says; false for the platform's handling.
    static bool HomeEndMove(TExStringGrid& G, Word Key, TShiftState Shift);
    // Arrows jump over cells IsFixed reports; false when no jump applies.
    static bool WalkPastFixedCells(TExStringGrid& G, Word Key, TShiftState Shift);
    static void FireKeyDown(TExStringGrid& G, Word Key, TShiftState Shift);
    // SelectionChanged when the selection moved since the key went down.
    static void ReportSelectionMove(TExStringGrid& G);
    static void MoveToCellBase(TExStringGrid& G);
    static bool CellHasHTMLControl(TExStringGrid& G, Integer ACol, Integer ARow);
    // A key that goes to a cell or marks a range of cells.
    static bool GoesToACell(Word Key, bool Ctrl)
    {
        return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_TAB || (Ctrl && Key == 'A');
    }
};

// True on the last row before the fixed footers or, with a visible floating footer, on the row
// just above it. For example, with RowCount 10 and one fixed footer that is row 8; with a floating
// footer it is also row 8.
bool TExStringGrid::IsLastDataRow() const
{
    return Row() == RowCount() - FixedFooters() - 1 || (FFloatingFooter->Visible() && Row() == RowCount() - 2);
}

// Called from the arrow-down path of WMKeyDown before the platform grid moves the cursor.
// OnCanAddRow can refuse, and then nothing changes.
void TExStringGrid::AutoAppendRow()
{
    bool canAdd = true;
    if (OnCanAddRow)
        OnCanAddRow(this, canAdd);
    if (!canAdd)
        return;
    const bool footer = FFloatingFooter->Visible();
    // The footer row keeps its texts as the last row; the new data row
    // before it (or at the end) starts empty.
    AddRow();
    // After AddRow the count has grown. With RowCount now 11 and a floating footer, row 9 is
    // cleared; without a floating footer, row 10 is.
    const Integer fresh = footer ? RowCount() - 2 : RowCount() - 1;
    for (Integer c = 0; c < TotalColCount(); ++c)
        SetGridCell(c, fresh, QString());
    // With a floating footer or fixed footers, the grid moves the current row one step itself.
    if (footer || FixedFooters() > 0)
        SetRow(Row() + 1);
    // Recomputes the footer texts with -1, since the new empty row changes the column sums.
    if (footer)
        CalcFooter(-1);
    // The index passed is the last row before the fixed footers, not the row that was cleared when
    // a floating footer shows.
    if (OnAutoAddRow)
        OnAutoAddRow(this, RowCount() - FixedFooters() - 1);
}

bool TExStringGrid::TKeySteps::CellHasHTMLControl(TExStringGrid& G, Integer ACol, Integer ARow)
{
    // ACol is a display column, so the text is read through the real column index.
    const QString text = G.Cells(G.RealColIndex(ACol), ARow);
    // The cheap test for a '<' runs before the whole text is upper-cased. A control tag counts
    // only while EnableHTML is on.
    return G.EnableHTML() && text.contains(u'<') && text.toUpper().contains(QStringLiteral("<CONTROL"));
}

// Used by the paths that consume a key without the platform grid, so the application's OnKeyDown
// still sees it.
void TExStringGrid::TKeySteps::FireKeyDown(TExStringGrid& G, Word Key, TShiftState Shift)
{
    if (G.OnKeyDown)
        G.OnKeyDown(&G, Key, Shift);
}

void TExStringGrid::TKeySteps::ReportSelectionMove(TExStringGrid& G)
{
    // FMoveSelection is the snapshot WMKeyDown takes when the key goes down. Storing the new
    // selection back makes a second call report nothing.
    const TGridRect s = G.Selection();
    if (!(s == G.FMoveSelection)) {
        G.SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
        G.FMoveSelection = s;
    }
}

void TExStringGrid::TKeySteps::MoveToCellBase(TExStringGrid& G)
{
    const Integer rc = G.RealColIndex(G.Col());
    // On a covered part of a merged cell the cursor jumps to the displayed base cell. Other cells
    // stay where they are.
    if (G.IsMergedNonBaseCell(rc, G.Row())) {
        const TPoint b = G.BaseCell(rc, G.Row());
        G.MoveColRow(G.RealToDisplCol(b.X), b.Y, true, true);
    }
}

bool TExStringGrid::TKeySteps::HomeEndMove(TExStringGrid& G, Word Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    // The chosen action decides which of the three cases below handles the key. Every false return
    // hands the key back to the platform grid.
    const THomeEndAction action = G.FNavigation->HomeEndKey();
    const bool home = Key == VK_HOME;
    const bool rowSelect = (G.Options() & goRowSelect) != 0;
    // A grid whose only row is the fixed row that is kept always has no row to go to, except under
    // heFirstLastCell.
    if (action != heFirstLastCell && G.FixedRowAlways() && G.RowCount() == 1)
        return false;
    switch (action) {
    // Ctrl goes to the platform grid. Home goes to the first non-fixed cell; End goes to the very
    // last cell, fixed right columns and footers included.
    case heFirstLastCell:
        if (ctrl)
            return false;
        if (home)
            G.MoveColRow(G.FixedCols(), G.FixedRows(), true, true);
        else
            G.MoveColRow(G.ColCount() - 1, G.RowCount() - 1, true, true);
        break;
    // Home goes to the first data row. End goes to the row before the floating footer, or to the
    // last row before the fixed footers; with RowCount 20 and two fixed footers that is row 17.
    case heFirstLastRow: {
        if (ctrl)
            return false;
        const Integer r0 = G.Row();
        Integer target = G.FixedRows();
        if (!home) {
            target = G.FFloatingFooter->Visible() && G.RowCount() > 2 ? G.RowCount() - 2
                                                                      : G.RowCount() - G.FixedFooters() - 1;
            // Scrolls so the last page of rows shows: TopRow = max(FixedRows, RowCount -
            // VisibleRowCount).
            if (G.FixedFooters() > 0 && !G.FFloatingFooter->Visible())
                G.SetTopRow(std::max(G.FixedRows(), G.RowCount() - G.VisibleRowCount()));
        }
        // Shift selects whole rows from the row the key left to the target, without moving the
        // cursor through MoveColRow.
        if (shift) {
            G.SetSelection(TGridRect{0, r0, G.ColCount() - 1, target});
        } else {
            G.MoveColRow(G.Col(), target, true, true);
            // With disjunct row selection, a plain jump clears every marked row and then marks the
            // new selection.
            if (G.FMouseActions->DisjunctRowSelect()) {
                G.ClearRowSelect();
                G.SelectionToRowSelect(false);
            }
        }
        if (shift && G.FMouseActions->DisjunctRowSelect())
            G.SelectionToRowSelect(false);
        // This scroll runs after the move, so the rows just above a floating footer stay in view
        // on End.
        if (!home && G.FFloatingFooter->Visible())
            G.SetTopRow(std::max(G.FixedRows(), G.RowCount() - G.VisibleRowCount()));
        break;
    }
    case heFirstLastColumn:
        // Ctrl+End belongs to the platform grid. Ctrl+Home goes to the top data row, then to its
        // first enterable column, and scrolls fully left.
        if (ctrl) {
            if (!home)
                return false;
            G.MoveColRow(G.Col(), G.FixedRows(), true, true);
            if (const Integer c = G.FirstEnterableCol(G.Row()); c >= 0)
                G.MoveColRow(c, G.Row(), true, true);
            G.SetLeftCol(G.FirstNormalCol());
        } else if (rowSelect) {
            return false;
        } else if (shift) {
            // Shift spans from the current cell to the first column, or to the last column before
            // the fixed right columns, in the current row only. This case returns before the
            // base-cell step.
            G.SetSelection(
                TGridRect{G.Col(), G.Row(), home ? G.FixedCols() : G.ColCount() - G.FixedRightCols() - 1, G.Row()});
            G.RepaintRow(G.Row());
            TKeySteps::FireKeyDown(G, Key, Shift);
            return true;
        } else if (home) {
            // A row where no column may be entered keeps its column.
            if (const Integer c = G.FirstEnterableCol(G.Row()); c >= 0)
                G.MoveColRow(c, G.Row(), true, true);
            G.SetLeftCol(G.FirstNormalCol());
        } else {
            // End takes the last column and sets the left column so the last VisibleColCount
            // columns fill the view.
            G.MoveColRow(G.ColCount() - 1, G.Row(), true, true);
            G.SetLeftCol(std::max(G.FixedCols(), G.ColCount() - G.VisibleColCount()));
        }
        break;
    }
    // Runs after every case that moved the cursor, so a jump never ends on a covered part of a
    // merged cell.
    TKeySteps::MoveToCellBase(G);
    TKeySteps::FireKeyDown(G, Key, Shift);
    return true;
}

void TExStringGrid::WMKeyDown(TMessage& Message)
{
    // key can be rewritten by the platform grid and is read back from WParam after it runs.
    Word key = Word(Message.WParam);
    const TShiftState shift = KeyDataToShiftState();
    // GetKeyState is negative while the key is held, so alt is true only with Alt down now.
    const bool ctrl = shift.Contains(ssCtrl), alt = GetKeyState(VK_MENU) < 0;
    // A snapshot taken before anything moves. x0 restores the horizontal scroll, and c0 and r0
    // drive the Tab wrap at the end.
    const Integer x0 = LeftCol(), c0 = Col(), r0 = Row();
    const Integer realCol = RealColIndex(Col());
    // ReportSelectionMove compares against this snapshot.
    FMoveSelection = Selection();
    const bool rowSelect = (Options() & goRowSelect) != 0;
    const bool vertical = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
    // Vertical keys in a whole-row grid scrolled to the right keep that scroll. BeginUpdate hides
    // the platform's jump, and SetLeftCol(x0) restores the column afterwards.
    const bool keepLeft = vertical && rowSelect && LeftCol() != FixedCols() && FNavigation->KeepHorizScroll();

    // Every shown column (or row) is fixed: the keys that go to a cell or
    // mark cells find none. The application hears the key; nothing moves.
    const bool noCell = FixedCols() >= ColCount() - FixedRightCols() || FixedRows() >= RowCount() - FixedFooters();
    // Scroll-only mode is left out because it moves the view, not the cursor.
    if (noCell && TKeySteps::GoesToACell(key, ctrl) && !FNavigation->MoveScrollOnly()) {
        TKeySteps::FireKeyDown(*this, key, shift);
        // WParam 0 with Result 1 marks the key as consumed; the platform grid never sees it.
        Message.WParam = 0;
        Message.Result = 1;
        return;
    }

    // Keys that only scroll, the current cell staying.
    if (FNavigation->MoveScrollOnly()
        && (vertical || key == VK_HOME || key == VK_END)) {
        const Integer vis = VisibleRowCount();
        switch (key) {
        // Page Up goes back a full page when one fits above the fixed rows. Otherwise it goes to
        // the top: with vis 10 and FixedRows 1, TopRow 15 becomes 5 and TopRow 8 becomes 1.
        case VK_PRIOR: SetTopRow(vis + FixedRows() < TopRow() ? TopRow() - vis : FixedRows()); break;
        case VK_NEXT:
            if (TopRow() + vis < RowCount())
                SetTopRow(std::min(TopRow() + vis, std::max(FixedRows(), RowCount() - vis)));
            break;
        case VK_END: SetTopRow(std::max(FixedRows(), RowCount() - vis)); break;
        case VK_HOME: SetTopRow(FixedRows()); break;
        case VK_UP:
            if (TopRow() > FixedRows())
                SetTopRow(TopRow() - 1);
            break;
        case VK_DOWN:
            if (TopRow() + vis < RowCount())
                SetTopRow(TopRow() + 1);
            break;
        default: break;
        }
        // Returning before the platform grid keeps the current cell where it is.
        Message.Result = 1;
        return;
    }
    const bool enterOrF2 = key == VK_RETURN || key == VK_F2;
    // When only a double click may edit, Enter or F2 asks IsEditable with range editing switched
    // on for that one call, and restores the setting afterwards.
    if (FMouseActions->EditOnDblClickOnly() && enterOrF2 && (Options() & goEditing) == 0) {
        const bool range = FMouseActions->RangeSelectAndEdit();
        FMouseActions->SetRangeSelectAndEdit(true);
        if (IsEditable(Col(), Row()))
            SetOptions(Options() | goEditing);
        FMouseActions->SetRangeSelectAndEdit(range);
    }
    // Range editing with editing off: a cell that cannot be edited only fires OnKeyDown. Otherwise
    // editing is switched on and the editor opens before the platform grid sees the key.
    if (FMouseActions->RangeSelectAndEdit() && (Options() & goEditing) == 0 && enterOrF2) {
        if (!IsEditable(Col(), Row())) {
            TKeySteps::FireKeyDown(*this, key, shift);
            Message.WParam = 0;
            Message.Result = 1;
            return;
        }
        SetOptions(Options() | goEditing);
        ShowInplaceEdit();
    }
    if (enterOrF2) {
        // With editing on, Enter or F2 on a cell that cannot be edited is consumed after
        // OnKeyDown.
        if ((Options() & goEditing) != 0 && !IsEditable(Col(), Row())) {
            TKeySteps::FireKeyDown(*this, key, shift);
            Message.WParam = 0;
            Message.Result = 1;
            return;
        }
        // A cell holding an HTML form control consumes Enter and F2 without firing OnKeyDown.
        if (TKeySteps::CellHasHTMLControl(*this, Col(), Row())) {
            Message.Result = 1;
            return;
        }
    }
    if (key == VK_RETURN && !IsEditable(Col(), Row())) {
        TCustomForm* form = GetParentForm();
        // When the parent form previews keys, Enter falls through to the rest of this handler
        // instead.
        if (form == nullptr || !form->KeyPreview()) {
            // Through the key-down chain (which fires OnKeyDown), so that a
            // descendant grid still sees the Enter it takes as its choice.
            Word k = key;
            KeyDown(k, shift);
            Message.WParam = 0;
            Message.Result = 1;
            return;
        }
    }

    // Space moves a radio group on and sets a radio button; Enter or Space
    // presses a button cell. (Check boxes flip on the Space character.)
    if ((key == VK_RETURN || key == VK_SPACE) && IsControlCell(realCol, Row())) {
        // Starts from the editing option or range editing, and DoCanEditCell may change it. Radio
        // cells can still react when RadioAlwaysActive is set.
        bool allowed = (Options() & goEditing) != 0 || FMouseActions->RangeSelectAndEdit();
        DoCanEditCell(realCol, Row(), allowed);
        const bool radioActive = allowed || FControlLook->RadioAlwaysActive;
        const TCellType type = GetCellType(realCol, Row());
        if (key == VK_SPACE && type == ctRadio && radioActive) {
            AdvanceRadio(realCol, Row(), false);
            Integer index = -1;
            GetRadioIdx(realCol, Row(), index);
            if (OnRadioClick)
                OnRadioClick(this, realCol, Row(), index);
        } else if (key == VK_SPACE && type == ctRadioButton && radioActive) {
            SetRadioButtonColumnIndex(realCol, Row());
            if (OnRadioButtonClick)
                OnRadioButtonClick(this, realCol, Row());
        } else if (allowed && type == ctButton) {
            // A button cell is pressed by Enter or Space only while allowed is true.
            ButtonClick(realCol, Row());
        }
        // The key is not consumed here; it goes on through the remaining steps and to the platform
        // grid.
        RepaintCell(Col(), Row());
    }
    if ((key == VK_HOME || key == VK_END) && TKeySteps::HomeEndMove(*this, key, shift)) {
        if (keepLeft)
            SetLeftCol(x0);
        Message.Result = 0;
        return;
    }
    // Left and Right in a whole-row grid wider than its view scroll by one column, within the
    // column bounds.
    if ((key == VK_LEFT || key == VK_RIGHT) && rowSelect && VisibleColCount() < ColCount()) {
        auto scroll = [&] {
            if (key == VK_LEFT && LeftCol() > FixedCols())
                SetLeftCol(LeftCol() - 1);
            else if (key == VK_RIGHT && LeftCol() + VisibleColCount() < ColCount())
                SetLeftCol(LeftCol() + 1);
        };
        // Without LeftRightRowSelect the key only scrolls and fires OnKeyDown, and the platform
        // grid never sees it.
        if (!FNavigation->LeftRightRowSelect()) {
            scroll();
            TKeySteps::FireKeyDown(*this, key, shift);
            Message.Result = 0;
            return;
        }
        // With LeftRightRowSelect, Ctrl also scrolls and the key then continues to the platform
        // grid.
        if (ctrl)
            scroll();
    }
    if (key == VK_TAB && (Options() & goTabs) != 0) {
        // Tab with goTabs is handled by TabToNextCell alone, so the platform grid and the later
        // steps do not see it.
        TabToNextCell(shift.Contains(ssShift));
        TKeySteps::ReportSelectionMove(*this);
        return;
    }
    // A jump over fixed cells consumes the key. When no jump applies, the key continues.
    if (FNavigation->SkipFixedCells() && TKeySteps::WalkPastFixedCells(*this, key, shift)) {
        Message.WParam = 0;
        return;
    }
    // The new row is appended before the platform grid handles the key.
    if (key == VK_DOWN && IsLastDataRow() && FNavigation->AppendOnArrowDown())
        AutoAppendRow();
    // A drawn selection rectangle is repainted when the steps above already changed the selection,
    // and the snapshot moves with it.
    if (SelectionRectangle() && !(Selection() == FMoveSelection)) {
        InvalidateSelectionRect(Selection());
        FMoveSelection = Selection();
    }
    if (keepLeft)
        BeginUpdate();

    // The platform grid gets the key through WParam and may change it. The rest of the handler
    // uses the key it leaves there.
    Message.WParam = key;
    TBaseGrid::WndProc(Message);
    key = Word(Message.WParam);

    if (keepLeft) {
        SetLeftCol(x0);
        EndUpdate();
    }
    // Read after the platform grid moved the cursor. Persistent disjunct row marks are kept by
    // real row index, so they follow sorting and filtering.
    const Integer selRow =
        FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent() ? RealRowIndex(Row()) : Row();

    // Clipboard shortcuts; a matched one ends the handler.
    if (FNavigation->AllowClipboardShortCuts()) {
        const bool sh = shift.Contains(ssShift);
        // Ctrl+X and Shift+Delete cut, Ctrl+V and Shift+Insert paste, and Ctrl+C and Ctrl+Insert
        // copy. The matching event may refuse the action.
        enum { None, Cut, Paste, Copy } op = None;
        if (ctrl && key == 'X')
            op = Cut;
        else if (ctrl && key == 'V')
            op = Paste;
        else if (ctrl && (key == VK_INSERT || key == 'C'))
            op = Copy;
        else if (sh && key == VK_INSERT)
            op = Paste;
        else if (sh && key == VK_DELETE)
            op = Cut;
        if (op != None) {
            bool allow = true;
            if (op == Cut && OnClipboardCut)
                OnClipboardCut(this, allow);
            else if (op == Paste && OnClipboardPaste)
                OnClipboardPaste(this, allow);
            else if (op == Copy && OnClipboardCopy)
                OnClipboardCopy(this, allow);
            if (allow) {
                if (op == Cut)
                    CutSelectionToClipboard();
                else if (op == Paste)
                    PasteSelectionFromClipboard();
                else
                    CopySelectionToClipboard();
            }
            // The handler ends here even when the event refused, so no selection report follows a
            // clipboard key.
            return;
        }
    }

    // Insert with no modifier key inserts a row. CanInsertRow can refuse, and then the handler
    // ends with no selection report.
    if (key == VK_INSERT && FNavigation->AllowInsertRow() && !ctrl && !shift.Contains(ssShift) && !alt) {
        bool canInsert = true;
        CanInsertRow(Row(), canInsert);
        if (!canInsert)
            return;
        Integer target = Row();
        const bool filter = FFilterActive;
        // The new row goes in at a display row; the event names its real row.
        Integer at;
        // Inserting after the current row puts the new row at Row()+1, and the cursor follows it:
        // from row 4 the new row and the cursor are at 5.
        if (FNavigation->InsertPosition() == pInsertAfter) {
            // A grid holding only its kept fixed row inserts at the current row, and the cursor
            // goes to row 1.
            if (FixedRowAlways() && FixedRows() == RowCount()) {
                at = Row();
                target = 1;
            } else {
                at = Row() + 1;
                if (target + 1 < RowCount() + 1)
                    ++target;
            }
        } else {
            at = Row();
        }
        AutoInsertRow(at);
        if (OnAutoInsertRow)
            OnAutoInsertRow(this, RealRowIndex(std::min(at, RowCount() - 1)));
        SetModified(true);
        // If inserting changed the filter state, the state from before the insert is restored.
        if (filter != FFilterActive)
            SetFilterActive(filter);
        // Clamped so the cursor stays within the rows that exist.
        SetRow(std::min(target, RowCount() - 1));
        CalcFooter(-1);
    }
    // Ctrl+A needs row or range selection. With FixedRows 1, RowCount 50 and one fixed footer it
    // spans rows 1 to 48, and from the first normal column to the last column before the fixed
    // right columns.
    if (key == 'A' && ctrl && (Options() & (goRowSelect | goRangeSelect)) != 0) {
        const TGridRect r{FirstNormalCol(), FixedRows(), ColCount() - FixedRightCols() - 1,
                          RowCount() - FixedFooters() - 1};
        if (FMouseActions->DisjunctRowSelect())
            for (Integer row = r.Top; row <= r.Bottom; ++row)
                SetRowSelect(row, true);
        // FForceSel brackets the move to the bottom right corner. SetSelection then widens the
        // selection to the whole rectangle.
        FForceSel = true;
        MoveColRow(r.Right, r.Bottom, true, true);
        FForceSel = false;
        SetSelection(TGridRect{r.Left, r.Top, r.Right, r.Bottom});
        TKeySteps::ReportSelectionMove(*this);
        return;
    }
    const bool nav =
        key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || (key >= VK_LEFT && key <= VK_DOWN);
    // A plain move clears the marked rows, and Ctrl keeps the earlier marks. Shift marks the
    // selected range; otherwise only the new row is marked.
    if (nav && FMouseActions->DisjunctRowSelect()) {
        if (!shift.Contains(ssShift) && !ctrl)
            ClearRowSelect();
        if (shift.Contains(ssShift))
            SelectionToRowSelect(true);
        else
            SetRowSelect(selRow, true);
    }
    // Disjunct columns follow the same rules as disjunct rows, keyed by the current display
    // column.
    if (nav && FMouseActions->DisjunctColSelect()) {
        if (!shift.Contains(ssShift) && !ctrl)
            ClearColSelect();
        if (shift.Contains(ssShift))
            SelectionToColSelect(true);
        else
            SetColSelect(Col(), true);
    }
    // Space toggles the mark of the current row, or of the current column, instead of moving.
    if (key == VK_SPACE && FMouseActions->DisjunctRowSelect())
        SetRowSelect(selRow, !RowSelect(selRow));
    if (key == VK_SPACE && FMouseActions->DisjunctColSelect())
        SetColSelect(Col(), !ColSelect(Col()));
    // Delete needs Alt up and at least one row outside the fixed rows and footers. OnCanDeleteRow
    // receives the real row index.
    if (key == VK_DELETE && FNavigation->AllowDeleteRow() && !alt && RowCount() - FixedRows() - FixedFooters() > 0) {
        const Integer real = RealRowIndex(Row());
        bool canDelete = true;
        if (OnCanDeleteRow)
            OnCanDeleteRow(this, real, canDelete);
        if (canDelete) {
            AutoDeleteRow(Row());
            // After the delete, a cursor that ended on the floating footer moves up onto the last
            // data row.
            if (FFloatingFooter->Visible() && Row() == RowCount() - 1)
                SetRow(RowCount() - 2);
            // The old state is stored for the cell that is current after the delete.
            StoreOldCellState(Col(), Row());
            SetModified(true);
            CalcFooter(-1);
        }
    }
    // Tab from the last column before the fixed right columns, counting FNumHidden, goes on to the
    // next row. With ColCount 8, FNumHidden 0 and one fixed right column, that column is c0 = 6.
    if (key == VK_TAB && (Options() & goTabs) != 0 && FixedRightCols() > 0
        && c0 + 1 == ColCount() + FNumHidden - FixedRightCols()) {
        // From the last row before the footers, Tab wraps to the first data row; from other rows
        // it goes to the row below.
        const bool lastRow = r0 == RowCount() - FixedFooters() - 1;
        MoveColRow(FirstNormalCol(), lastRow ? FixedRows() : std::min(Row() + 1, RowCount() - 1), true, true);
    }
    if (enterOrF2) {
        // Enter and F2 store the state of the cell that is current once the platform grid has
        // handled the key.
        StoreOldCellState(Col(), Row());
        if (key == VK_F2)
            F2KeyPressed();
    }
    // Reports a selection moved by the platform grid or by any step above since the key went down.
    TKeySteps::ReportSelectionMove(*this);
}

bool TExStringGrid::TKeySteps::WalkPastFixedCells(TExStringGrid& G, Word Key, TShiftState Shift)
{
    // Read right to left the arrows point the other way in the columns.
    const bool rtl = G.UseRightToLeftReading();
    // Row selection is unaffected by reading direction; only the column keys swap.
    const Word left = rtl ? VK_RIGHT : VK_LEFT, right = rtl ? VK_LEFT : VK_RIGHT;
    const bool rowSelect = (G.Options() & goRowSelect) != 0;
    const Integer c = G.Col(), r = G.Row();
    // Applies only when the next cell to the left is fixed. The scan skips every fixed cell in the
    // row. With FixedCols 1, column 4, and columns 3 and 2 fixed, the cursor lands on column 1.
    if (Key == left && c > G.FixedCols() && G.IsFixed(c - 1, r)) {
        Integer n = c - 1;
        while (n >= G.FixedCols() && G.IsFixed(n, r))
            --n;
        // If the scan runs past the first normal column, nothing moves, but the key still counts
        // as handled and fires OnKeyDown.
        if (n >= G.FixedCols())
            G.MoveColRow(n, r, true, true);
    } else if (Key == VK_UP && r > G.FixedRows() && G.IsFixed(c, r - 1)) {
        Integer n = r - 1;
        // With whole-row selection, Up goes exactly one row, onto the fixed row, without scanning.
        if (rowSelect) {
            G.MoveColRow(c, n, true, true);
        } else {
            while (n >= G.FixedRows() && G.IsFixed(c, n))
                --n;
            if (n >= G.FixedRows())
                G.MoveColRow(c, n, true, true);
        }
    } else if (Key == right && c < G.ColCount() - G.FixedRightCols() && c + 1 < G.ColCount() && G.IsFixed(c + 1, r)) {
        Integer n = c + 1;
        while (n < G.ColCount() - G.FixedRightCols() && G.IsFixed(n, r))
            ++n;
        if (n < G.ColCount() - G.FixedRightCols())
            G.MoveColRow(n, r, true, true);
    } else if (Key == VK_DOWN && r < G.RowCount() - G.FixedFooters() && r + 1 < G.RowCount() && G.IsFixed(c, r + 1)) {
        Integer n = r + 1;
        if (rowSelect) {
            G.MoveColRow(c, n, true, true);
        } else {
            while (n < G.RowCount() - G.FixedFooters() && G.IsFixed(c, n))
                ++n;
            if (n < G.RowCount() - G.FixedFooters())
                G.MoveColRow(c, n, true, true);
        }
    } else {
        return false;
    }
    // Fired once for any jump, and also when the scan found no cell to move to.
    TKeySteps::FireKeyDown(G, Key, Shift);
    return true;
}

void TExStringGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // F2 with editing allowed and no open editor opens the editor and clears Key, so the platform
    // grid never sees it.
    if (Key == VK_F2) {
        F2KeyPressed();
        if ((Options() & goEditing) != 0 && !EditMode) {
            Key = 0;
            ShowInplaceEdit();
            return;
        }
    }
    // The cell before the platform grid moves the cursor. The wrap below compares this cell with
    // the grid edges.
    FLastKeyCell = TPoint{Col(), Row()};
    Integer r0 = Row();
    // Key may be zeroed by the platform grid, so the decisions below use this copy.
    const Word key = Key;
    TBaseGrid::KeyDown(Key, Shift);

    const TGridRect sel = Selection();
    // Normalised, because a selection made upward has its Top below its Bottom.
    const Integer top = std::min(sel.Top, sel.Bottom), bottom = std::max(sel.Top, sel.Bottom);
    // Ctrl+Up and Ctrl+Down move rows when CursorMoveRows is set, but only while a row lies beyond
    // the block in that direction.
    if (FNavigation->CursorMoveRows() && Shift.Contains(ssCtrl)
        && ((key == VK_DOWN && bottom < RowCount() - 1) || (key == VK_UP && top > FixedRows()))) {
        r0 = Row();
        const Integer d = key == VK_DOWN ? 1 : -1;
        if (top == bottom) {
            // A single row swaps one place and the cursor follows it: row 5 moving down becomes
            // row 6, and Row becomes 6.
            MoveRow(top, top + d);
            SetRow(r0 + d);
        } else {
            // Moving down takes the row below the block to its top, up the row above to its bottom.
            if (d > 0)
                MoveRow(bottom + 1, top);
            else
                MoveRow(top - 1, bottom);
            // A block shifts by one row: rows 3 to 5 moving down take row 6 to the top of the
            // block, and the selection becomes rows 4 to 6.
            SetSelection(TGridRect{FixedCols(), top + d, ColCount() - 1, bottom + d});
        }
    }
    // The wrap starts only when the key started at the edge: Left from the first normal column, Up
    // from the first data row, Right from the last column, Down from the last row.
    if (FNavigation->CursorAdvance() != caDefault) {
        const bool snake = FNavigation->CursorAdvance() == caSnake;
        const Integer lc = FLastKeyCell.X, lr = FLastKeyCell.Y;
        if (key == VK_LEFT && lc == FixedCols()) {
            // caSnake also steps one row, or one column, in the direction of travel. Right from
            // the last column of row 4 lands on column FixedCols of row 5; without snake it stays
            // in row 4.
            MoveColRow(ColCount() - FixedRightCols() - 1, snake && Row() > FixedRows() ? Row() - 1 : Row(), true, true);
        } else if (key == VK_UP && lr == FixedRows()) {
            MoveColRow(snake && Col() > FixedCols() ? Col() - 1 : Col(), RowCount() - FixedFooters() - 1, true, true);
        } else if (key == VK_RIGHT && lc == ColCount() - 1) {
            MoveColRow(FixedCols(), snake && Row() < RowCount() - FixedFooters() - 1 ? Row() + 1 : Row(), true, true);
        } else if (key == VK_DOWN && lr == RowCount() - 1) {
            MoveColRow(snake && Col() < ColCount() - FixedRightCols() - 1 ? Col() + 1 : Col(), FixedRows(), true, true);
        }
    }
    // Runs only when the platform grid left the row unchanged. The search then steps over disabled
    // rows from the row the key started on.
    if (FUseEnabledRows && FNavigation->SkipDisabledRows() && Row() == r0) {
        if (key == VK_UP) {
            Integer r = r0 - 1;
            // The upward scan stops at the first data row, and that row is taken only if it is
            // enabled.
            while (r > FixedRows() && !RowEnabled(r))
                --r;
            if (r >= FixedRows() && RowEnabled(r))
                SetRow(r);
        } else if (key == VK_DOWN && r0 < RowCount() - 1) {
            Integer r = r0 + 1;
            // The downward scan stops at the last row and takes it only if it is enabled.
            while (r < RowCount() - 1 && !RowEnabled(r))
                ++r;
            if (RowEnabled(r))
                SetRow(r);
        }
    }
    // A synchronised grid of this class mirrors the column and row, clamped to its own size.
    if (TExStringGrid* sync = dynamic_cast<TExStringGrid*>(FSyncGrid->Grid())) {
        if (FSyncGrid->SelectionColumn())
            sync->SetCol(std::min(Col(), sync->ColCount() - 1));
        if (FSyncGrid->SelectionRow())
            sync->SetRow(std::min(Row(), sync->RowCount() - 1));
    }
}

void TExStringGrid::KeyUp(Word& Key, TShiftState Shift)
{
    // Navigation, Insert and Delete clear the incremental search text.
    if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || (Key >= VK_LEFT && Key <= VK_DOWN) || Key == VK_INSERT
        || Key == VK_DELETE)
        SearchInc.clear();
    // The selection before the platform grid handles the release, normalised by GridRect.
    const TGridRect s0 = GridRect(Selection().TopLeft(), Selection().BottomRight());
    TBaseGrid::KeyUp(Key, Shift);
    const bool arrow = Key >= VK_LEFT && Key <= VK_DOWN;
    const bool tab = Key == VK_TAB && (Options() & goTabs) != 0;
    // AlwaysEdit opens the editor after an arrow key, or after Tab under goTabs, except on control
    // cells.
    if (FNavigation->AlwaysEdit() && (arrow || tab) && !IsControlCell(RealColIndex(Col()), Row()))
        ShowInplaceEdit();
    if (arrow || Key == VK_TAB)
        TKeySteps::ReportSelectionMove(*this);
    // Disjunct cell lists follow the keyboard only while editing is off.
    if (FMouseActions->DisjunctCellSelect() && (Options() & goEditing) == 0) {
        const TGridRect s = GridRect(Selection().TopLeft(), Selection().BottomRight());
        // Shift moves the listed range: the cells of the old rectangle are unlisted and those of
        // the new one are listed, except the current cell.
        if (Shift.Contains(ssShift)) {
            for (Integer c = s0.Left; c <= s0.Right; ++c)
                for (Integer r = s0.Top; r <= s0.Bottom; ++r)
                    SetSelectedCells(c, r, false);
            for (Integer c = s.Left; c <= s.Right; ++c)
                for (Integer r = s.Top; r <= s.Bottom; ++r)
                    if (c != Col() || r != Row())
                        SetSelectedCells(c, r, true);
        }
        if (Key == VK_SPACE) {
            // Space works on the merged cell's base cell, and only when that cell is not fixed.
            // OnSelectCell can refuse it.
            const TPoint b = BaseCell(RealColIndex(Col()), Row());
            const Integer bc = RealToDisplCol(b.X);
            if (!IsFixed(bc, b.Y)) {
                bool can = true;
                if (OnSelectCell)
                    OnSelectCell(this, bc, b.Y, can);
                if (!can)
                    return;
                // Ctrl toggles the cell and keeps the other listed cells; without Ctrl, the cell
                // replaces the whole list.
                if (Shift.Contains(ssCtrl)) {
                    SetSelectedCells(bc, b.Y, !SelectedCells(bc, b.Y));
                } else {
                    ClearListedCells();
                    SetSelectedCells(bc, b.Y, true);
                }
                // A selection of several cells is listed in full as well.
                if (s.Left != s.Right || s.Top != s.Bottom)
                    for (Integer c = s.Left; c <= s.Right; ++c)
                        for (Integer r = s.Top; r <= s.Bottom; ++r)
                            if (c != bc || r != b.Y)
                                SetSelectedCells(c, r, true);
                RepaintCell(Col(), Row());
            }
        }
    }
}

void TExStringGrid::WMChar(TMessage& Message)
{
    QChar ch(char16_t(Message.WParam));
    const char16_t k = ch.unicode();
    // The whole character: a character outside the Basic Multilingual Plane
    // comes as its first unit carrying the second.
    const QString whole = CharOfMessage(Message);
    // What starts the edit: the whole character, or the one an OnKeyPress
    // handler put in its place (none for #0).
    const auto startCharacter = [&whole](QChar Key) {
        // A null replacement gives the empty string. A replacement equal to the first unit gives
        // the whole pair; any other replacement stands alone.
        return Key.isNull() ? QString() : Key == whole.front() ? whole : QString(Key);
    };
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // A cell with an HTML form control takes no typed characters.
    if (TKeySteps::CellHasHTMLControl(*this, Col(), Row())) {
        Message.Result = 1;
        return;
    }
    // Whenever the cell may be edited, typing switches editing on, even when the grid otherwise
    // edits only on a double click.
    if (FMouseActions->EditOnDblClickOnly()) {
        bool can = true;
        DoCanEditCell(RealColIndex(Col()), Row(), can);
        if (can)
            SetOptions(Options() | goEditing);
    }
    // Characters 3, 22 and 24 are the control codes of Ctrl+C, Ctrl+V and Ctrl+X. The key-down
    // handler already handled these shortcuts, so they are dropped here.
    if (FNavigation->AllowClipboardShortCuts() && ctrl && (k == 3 || k == 22 || k == 24))
        return;
    const Integer realCol = RealColIndex(Col());
    // Space flips a check box (a data check box too) instead of starting an edit.
    if (k == u' ' && !EditMode && Col() >= FixedCols() && Row() >= FixedRows()) {
        if (HasCheckBox(realCol, Row())) {
            ClickCheckBox(Col(), Row());
            return;
        }
        TEditorType kind = DefaultEditor();
        GetCellEditor(realCol, Row(), kind);
        if (kind == edDataCheckBox && IsEditable(Col(), Row())) {
            ToggleDataCheckBox(realCol, Row());
            return;
        }
    }
    // Range editing opens the editor on any character except Tab (9), Escape (27) and Ctrl
    // combinations. The character goes on to the platform grid while FStartEditChar holds it.
    if (FMouseActions->RangeSelectAndEdit() && !IsControlCell(realCol, Row()) && IsEditable(Col(), Row()) && k != 9
        && k != 27 && !ctrl) {
        QChar copy = ch;
        if (OnKeyPress)
            OnKeyPress(this, copy);
        FStartEditChar = whole;
        SetOptions(Options() | goEditing);
        ShowInplaceEdit();
        TBaseGrid::WndProc(Message);
        FStartEditChar.clear();
        return;
    }
    // With ExcelStyleDecimalSeparator, a '.' whose message carries the 0x400000 flag becomes the
    // locale's decimal separator before any edit starts.
    if (ch == u'.' && (Message.LParam & 0x400000) != 0 && ExcelStyleDecimalSeparator())
        Message.WParam = FormatSettings().DecimalSeparator.unicode();
    // Enter (13) in a control cell with AdvanceOnEnter goes straight to the platform grid.
    if (k == 13 && IsControlCell(realCol, Row()) && FNavigation->AdvanceOnEnter()) {
        TBaseGrid::WndProc(Message);
        return;
    }
    // Any character starts an edit, whatever its script; a lone second unit
    // of a pair is no character.
    if ((Options() & goEditing) != 0 && !EditMode && k != 9 && (k == 8 || (k >= 32 && k != 127 && !ch.isLowSurrogate()))) {
        QChar typed(char16_t(Message.WParam));
        if (OnKeyPress)
            OnKeyPress(this, typed);
        // OnKeyPress may replace the character. Setting it to #0 leaves FStartEditChar empty, so
        // the editor opens without text.
        FStartEditChar = startCharacter(typed);
        // Control cells open no editor, but the character is still consumed.
        if (!IsControlCell(realCol, Row())) {
            if (!FStartEditChar.isEmpty())
                ShowEditorChar(FStartEditChar);
            else
                ShowInplaceEdit();
        }
        FStartEditChar.clear();
        return;
    }
    // Every other character reaches the platform grid with no start character left over.
    FStartEditChar.clear();
    TBaseGrid::WndProc(Message);
}
