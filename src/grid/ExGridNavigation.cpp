// TExStringGrid: the check before the current cell moves (footers and the
// search panel kept clear, merged cells redirected, editing switched on or
// off for the target cell, the application asked), the Enter-key advance
// with automatic row or column insertion at the end, and the key-press
// handling with its type-ahead row search.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGridEditors.h"
#include "platform/InplaceEdit.h"
#include "platform/Messages.h"

// ------------------------------------------------------------ SelectCell

bool TExStringGrid::SelectCell(Integer ACol, Integer ARow)
{
    // The selection before the move, kept for the repaints at the end.
    const TGridRect oldSel = Selection();
    // FForceSel is set around the redirect to a merged base cell below, so the nested call that
    // redirect causes passes here unchecked.
    if (FForceSel)
        return true;
    // Without a parent, only the base rule applies.
    if (Parent() == nullptr)
        return TBaseGrid::SelectCell(ACol, ARow);

    bool allow = true;
    bool result = false;
    if (ACol < 0 || ARow < 0)
        return false;
    // FEditText takes the target's text before any check, even when the move is then refused.
    FEditText = Cells(RealColIndex(ACol), ARow);
    // With a footer fixed in the last row, that row can never become current.
    if (FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow && ARow == RowCount() - 1)
        return false;
    // A preview follows the current row.
    if (FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() != fsFixedLastRow)
        UpdateFooter();

    const Integer rc = RealColIndex(ACol);
    // A cell covered by a merge but not its base sends the current cell to the base cell and
    // refuses the original move; with goRangeSelect set, no redirect happens.
    if (IsMergedNonBaseCell(rc, ARow) && (Options() & goRangeSelect) == 0) {
        const TPoint b = BaseCell(rc, ARow);
        FForceSel = true;
        MoveColRow(RealToDisplCol(b.X), b.Y, true, true);
        FForceSel = false;
        RepaintCell(RealToDisplCol(b.X), b.Y);
        // The editor opens on the base cell when DirectEdit is set, or when the base cell has a
        // combo box and drop-downs always show.
        if (FMouseActions->DirectEdit() || (FControlLook->DropDownAlwaysVisible() && HasComboBox(b.X, b.Y)))
            ShowInplaceEdit();
        return false;
    }
    // With nodes, column 0 can be selected only in row-select mode.
    if (HasNodes() && ACol == 0 && (Options() & goRowSelect) == 0)
        return false;
    // Disabled rows are refused only once SetRowEnabled has been used and SkipDisabledRows is set.
    if (FUseEnabledRows && FNavigation->SkipDisabledRows() && !RowEnabled(ARow))
        return false;

    // A pending edit of the cell being left is validated first; a refused
    // value keeps the current cell where it is.
    if (FEditing && !FValidating && (ACol != Col() || ARow != Row())) {
        TInplaceEdit* ed = InplaceEditor();
        // The validated text is the editor's while a text editor is open; otherwise it is the
        // stored text of the current cell.
        const QString text = EditorMode() && ed != nullptr && IsTextEditor(EditControl)
                                 ? ed->Text()
                                 : GetGridCell(RealColIndex(Col()), Row());
        if (!ValidateCell(text))
            return false;
    }

    // Editing follows the target cell: on for an editable cell, off for a
    // read-only one.
    QString cached = GetGridCell(rc, ARow);
    if (IsControlCell(rc, ARow)) {
        bool can = true;
        DoCanEditCell(rc, ARow, can);
        // This line can only turn FEditDisable on: a cell that can't be edited records it when the
        // grid would otherwise be editing.
        if (!FEditDisable)
            FEditDisable = !can && ((Options() & goEditing) != 0 || FMouseActions->RangeSelectAndEdit());
        // Editing is switched on only if neither goEditing nor goRowSelect is set; FEditChange
        // records that the options changed.
        if ((Options() & (goEditing | goRowSelect)) == 0 && can) {
            FEditChange = true;
            SetOptions(Options() | goEditing);
        }
    } else {
        // A grid whose editing was switched off by an earlier read-only cell (FEditDisable) starts
        // out as editable, so editing comes back on an editable cell.
        bool can = (Options() & goEditing) != 0 || FEditDisable;
        DoCanEditCell(rc, ARow, can);
        if (FMouseActions->DirectEdit()) {
            EditControl = DefaultEditor();
            if (IsEditorNone(rc, ARow))
                can = false;
        }
        // With EditOnDblClickOnly, moving to a cell never switches editing on.
        if (FMouseActions->EditOnDblClickOnly())
            can = false;
        if (can) {
            FEditDisable = false;
            if ((Options() & goEditing) == 0) {
                FEditChange = true;
                TGridOptions o = Options();
                // When RangeSelectAndEdit is set, goRowSelect is dropped together with the switch
                // to editing.
                if ((o & goRowSelect) && FMouseActions->RangeSelectAndEdit())
                    o &= ~TGridOptions(goRowSelect);
                SetOptions(o | goEditing);
            }
            if (EditMode)
                HideInplaceEdit();
            // The cached text is read again after the editor has closed.
            cached = GetGridCell(rc, ARow);
        } else {
            if (EditMode)
                HideInplaceEdit();
            // Editing is switched off and FEditDisable set, so the next editable cell turns
            // editing back on.
            if ((Options() & goEditing) != 0) {
                EditMode = false;
                FEditDisable = true;
                FEditChange = true;
                SetOptions(Options() & ~TGridOptions(goEditing));
                HideEditor();
            }
        }
    }

    // While EditCtrl has focus, its cell is validated here, with FValidating set so that nested
    // calls do not repeat the check above.
    const bool specialFocused = EditCtrl != nullptr && EditCtrl->Focused();
    if (!specialFocused) {
        CellChanging(ACol, ARow, allow);
        // A fixed cell or a veto never reaches the base: the result is true only if nothing vetoed
        // and either row-select mode is on or the grid has only fixed rows with FixedRowAlways
        // set.
        if (IsFixed(ACol, ARow) || !allow)
            result = allow && ((Options() & goRowSelect) != 0 || (FixedRowAlways() && RowCount() == FixedRows()));
        else
            result = TBaseGrid::SelectCell(ACol, ARow);
    } else {
        const QString remembered = FCellCache;
        const QString text = Cells(RealColIndex(Col()), Row());
        FValidating = true;
        allow = ValidateCell(text);
        FValidating = false;
        // The change events are raised only after validation has passed.
        if (allow)
            CellChanging(ACol, ARow, allow);
        result = allow && TBaseGrid::SelectCell(ACol, ARow);
        // On a refusal, FCellCache keeps what it held before.
        if (!result)
            cached = remembered;
    }
    if (!result) {
        // A refused move leaves editing as it was for the current cell.
        FEditChange = false;
        return false;
    }

    if (FISelect)
        FISelect->CellSelect(Col(), ARow);
    if (FActiveCellShow) {
        // The header cells of the old and new cell are repainted; see RepaintTwoCells.
        RepaintTwoCells(Col(), Row(), ARow, ACol);
        if (oldSel.Left != Col() && oldSel.Top != Row())
            RepaintTwoCells(oldSel.Left, oldSel.Top, ARow, ACol);
    }
    if (ActiveRowShow()) {
        RepaintRow(ARow);
        RepaintRow(oldSel.Top);
    }
    // OnRowChanged is skipped while loading and when the row stays the same.
    if (!HasState(csLoading) && ARow != FOldRowSel && OnRowChanged) {
        OnRowChanged(this, FOldRowSel, ARow);
        FOldRowSel = ARow;
    }
    // FCellCache now holds the new cell's text as it was when the cell was selected.
    FCellCache = cached;
    return true;
}

void TExStringGrid::CellChanging(Integer ACol, Integer ARow, bool& Allow)
{
    // All three handlers run in turn on the same Allow, so a later handler sees, and can change,
    // what an earlier one set.
    if (ARow != Row() && OnRowChanging)
        OnRowChanging(this, Row(), ARow, Allow);
    if (ACol != Col() && OnColChanging)
        OnColChanging(this, Col(), ACol, Allow);
    // FDisableChange keeps OnCellChanging quiet while AdvanceToNextCell moves the cell, because
    // AdvanceToNextCell raises that event itself beforehand.
    if ((ARow != Row() || ACol != Col()) && !FDisableChange && OnCellChanging)
        OnCellChanging(this, Row(), Col(), ARow, ACol, Allow);
}

void TExStringGrid::RepaintTwoCells(Integer OldCol, Integer OldRow, Integer NewRow, Integer NewCol)
{
    for (const TPoint p : {TPoint{OldCol, OldRow}, TPoint{NewCol, NewRow}}) {
        // Only the last fixed row's cell in each column and the last fixed column's cell in each
        // row are repainted: with FixedRows 1, that is cell (X, 0).
        if (FixedRows() > 0)
            RepaintCell(p.X, FixedRows() - 1);
        if (FixedCols() > 0)
            RepaintCell(FixedCols() - 1, p.Y);
    }
}

// ------------------------------------------------------------ Enter advance

Integer TExStringGrid::FirstNormalCol()
{
    // With nodes and no fixed columns, column 0 is skipped, which matches SelectCell's refusal of
    // it.
    return FixedCols() == 0 && HasNodes() ? 1 : FixedCols();
}

void TExStringGrid::CanAddRow(bool& Allow)
{
    if (OnCanAddRow)
        OnCanAddRow(this, Allow);
}

void TExStringGrid::AddRow()
{
    if (FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow) {
        SetRowCount(RowCount() + 1);  // the footer row moves down with it
        return;
    }
    // Both paths grow the grid by one row.
    SetRowCount(RowCount() + 1);
}

void TExStringGrid::AdvanceToNextCell(Integer ACol, Integer ARow, bool ShowEditor, bool Nested, bool Forward,
                                      bool AutoEdit, bool Force)
{
    // Force runs the advance even when AdvanceOnEnter is off.
    if (!FNavigation->AdvanceOnEnter() && !Force)
        return;
    if (FMouseActions->RangeSelectAndEdit() && (Options() & goEditing) == 0)
        SetOptions(Options() | goEditing);
    // FAECol and FAERow keep the cell the chain started from; nested calls that skip read-only
    // cells leave them unchanged, so the chain can stop when it comes back round.
    if (!Nested) {
        FAECol = ACol;
        FAERow = ARow;
    }
    FStartEditChar.clear();
    // span is the merged width beyond the cell: at column 2 with span 1, the next column is 4.
    const Integer span = std::max(0, CellSpan(RealColIndex(ACol), ARow).X);
    Integer toCol = ACol, toRow = ARow;
    // The last row and last column leave out the footers and the right fixed columns.
    const Integer lastRow = RowCount() - FixedFooters() - 1;
    const Integer lastCol = ColCount() - FixedRightCols() - 1;
    const TAdvanceDirection dir = FNavigation->AdvanceDirection();

    if (Forward && (dir == adLeftRight || dir == adLeftRightInRow)) {
        // Example: with lastCol 5, ACol 4 and span 0 the move goes to column 5; from column 5 the
        // end of the row has been reached.
        if (ACol + span < lastCol) {
            toCol = ACol + span + 1;
        } else if (dir == adLeftRightInRow) {
            if (FNavigation->AdvanceOnEnterLoop())
                toCol = FirstNormalCol();
        } else if (ARow == lastRow) {
            // At the last row, AdvanceInsert adds a row, AdvanceOnEnterLoop goes back to the top,
            // and otherwise the target stays the current cell.
            if (FNavigation->AdvanceInsert()) {
                bool allowAdd = true;
                CanAddRow(allowAdd);
                // The first column is taken even when the row is refused; the row then stays the
                // same.
                toCol = FirstNormalCol();
                if (allowAdd) {
                    AddRow();
                    toRow = ARow + 1;
                    if (OnAutoAddRow)
                        OnAutoAddRow(this, toRow);
                    bool editable = false;
                    // The new row is searched for any editable cell, starting from the first
                    // non-fixed column.
                    for (Integer c = FixedCols(); c < ColCount() && !editable; ++c)
                        editable = IsEditable(c, toRow);
                    // If the new row has no editable cell, the cell is moved there and the call
                    // ends, with no editor and no update of the row selection.
                    if (!editable) {
                        MoveColRow(toCol, toRow, true, true);
                        return;
                    }
                }
            } else if (FNavigation->AdvanceOnEnterLoop()) {
                toRow = FixedRows();
                toCol = FirstNormalCol();
            }
        } else {
            toRow = ARow + 1;
            toCol = FirstNormalCol();
        }
    } else if (Forward && (dir == adTopBottom || dir == adTopBottomInCol)) {
        // In-column mode wraps to the top of the same column; otherwise the next column is taken,
        // a column is inserted, or the move goes back to the first normal cell.
        if (ARow < lastRow) {
            toRow = ARow + 1;
        } else if (dir == adTopBottomInCol) {
            toRow = FixedRows();
        } else if (ACol + span < lastCol) {
            toRow = FixedRows();
            toCol = ACol + span + 1;
        } else if (FNavigation->AdvanceInsert()) {
            SetColCount(ColCount() + 1);
            toCol = ACol + span + 1;
            toRow = FixedRows();
            if (OnAutoInsertCol)
                OnAutoInsertCol(this, toCol);
        } else {
            toRow = FixedRows();
            toCol = FirstNormalCol();
        }
        // The whole grid is repainted after every top-bottom move.
        Invalidate();
    } else if (!Forward && dir == adLeftRight) {
        // Backward moves exist only for adLeftRight and adTopBottom; the in-row and in-column
        // modes keep the current cell.
        if (ACol > FirstNormalCol()) {
            toCol = ACol - 1;
        } else {
            toCol = lastCol;
            // Before the first column, the move goes to the last column of the row above, or of
            // the last row when starting from the first row.
            toRow = ARow > FixedRows() ? ARow - 1 : lastRow;
        }
    } else if (!Forward && dir == adTopBottom) {
        if (ARow > FixedRows()) {
            toRow = ARow - 1;
        } else {
            toRow = lastRow;
            toCol = ACol > FirstNormalCol() ? ACol - 1 : lastCol;
        }
    }

    bool can = true;
    // Whether the target can be edited picks the path: events and then a move, skipping onward, or
    // a plain move.
    DoCanEditCell(RealColIndex(toCol), toRow, can);
    if (can) {
        bool allow = true;
        if (OnAutoAdvance)
            OnAutoAdvance(this, ARow, ACol, toRow, toCol, allow);
        // OnCellChanging is asked only if OnAutoAdvance allowed the move.
        if (allow && OnCellChanging)
            OnCellChanging(this, ARow, ACol, toRow, toCol, allow);
        // FDisableChange stops CellChanging from raising OnCellChanging a second time during the
        // move.
        FDisableChange = true;
        if (allow)
            MoveColRow(toCol, toRow, true, true);
        FDisableChange = false;
    } else if (FNavigation->AdvanceSkipReadOnlyCells() && !(toCol == ACol && toRow == ARow)
               && !(toCol == FAECol && toRow == FAERow)) {
        // A read-only target is skipped by advancing again from it, until the target equals the
        // current cell or the start cell; the else branch then moves there.
        AdvanceToNextCell(toCol, toRow, ShowEditor, true, Forward, AutoEdit, Force);
        return;
    } else {
        MoveColRow(toCol, toRow, true, true);
    }

    // The editor opens only when ShowEditor is set, auto-edit applies or the new cell is a control
    // cell, and the cell is editable.
    if (ShowEditor && ((AutoEdit && FNavigation->AdvanceAutoEdit()) || IsControlCell(RealColIndex(Col()), Row()))) {
        if (IsEditable(Col(), Row()))
            TCustomGrid::ShowEditor();
    }
    if (FMouseActions->DisjunctRowSelect()) {
        // With disjunct selection, the new current row becomes the only flagged row.
        ClearRowSelect();
        SetRowSelect(Row(), true);
    }
}

// ------------------------------------------------------------ keys

void TExStringGrid::KeyPress(QChar& Key)
{
    const char16_t k = Key.unicode();
    // Key code 27 while editing restores the cell from the cache; the key then goes to OnKeyPress
    // and skips the base handling.
    if (k == 27) {
        if ((Options() & goEditing) != 0 && (EditMode || EditorMode()))
            RestoreCellFromCache();
        if (OnKeyPress)
            OnKeyPress(this, Key);
        return;
    }
    if (k == u'\r') {
        // Enter ends a text edit: a refused value keeps the editor open.
        if (FEditing && EditorMode() && InplaceEditor() != nullptr && IsTextEditor(EditControl)
            && !ValidateCell(InplaceEditor()->Text())) {
            // Setting Key to 0 consumes it, so the base handling does not act on it.
            Key = QChar(0);
            return;
        }
        const bool cellEditable = IsEditable(Col(), Row());
        // When Enter does not advance and the cell is read-only, the key only reaches OnKeyPress.
        if (!FNavigation->AdvanceOnEnter() && !cellEditable) {
            if (OnKeyPress)
                OnKeyPress(this, Key);
            Key = QChar(0);
            return;
        }
        // From an editor (or a control cell) Enter moves on; the base
        // handling then opens the editor on the new cell, as it toggles
        // editing on the grid itself.
        const bool onEditor = !Focused() || IsControlCell(RealColIndex(Col()), Row());
        if (onEditor && FNavigation->AdvanceOnEnter()) {
            const bool wasEditing = EditMode || EditorMode();
            // The editor is closed before the move; AdvanceToNextCell reopens one on the new cell
            // only if an edit was open.
            if (wasEditing)
                HideInplaceEdit();
            AdvanceToNextCell(Col(), Row(), wasEditing, false, true, false, false);
            // Without auto-edit, or when nothing was being edited, Enter ends here.
            if (!FNavigation->AdvanceAutoEdit() || !wasEditing) {
                if (OnKeyPress)
                    OnKeyPress(this, Key);
                Key = QChar(0);
                return;
            }
            if (IsControlCell(RealColIndex(Col()), Row())) {
                if (OnKeyPress)
                    OnKeyPress(this, Key);
                // A control cell gets its editor opened here rather than by the base handling.
                ShowInplaceEdit();
                Key = QChar(0);
                return;
            }
        }
    }
    // Type-ahead runs only while the grid is not editing and AutoGotoWhenSorted is set; codes
    // below 8, and Enter, are left out.
    if ((Options() & goEditing) == 0 && FNavigation->AutoGotoWhenSorted() && k >= 8 && k != u'\r') {
        if (FNavigation->AutoGotoIncremental()) {
            // Code 8 removes the last typed character and other keys are appended; SearchTics
            // restarts from 0 either way.
            if (k == 8)
                SearchInc.chop(1);
            else
                SearchInc += Key;
            SearchTics = 0;
        } else {
            // Without incremental mode, each key is searched on its own.
            SearchInc = Key;
        }
        // The search uses upper case: typing "a" then "b" searches "AB". A miss clears the string,
        // so the next key starts a new search.
        const Integer hit = SearchInc.isEmpty() ? -1 : Search(SearchInc.toUpper());
        if (hit >= 0)
            SetRow(hit);
        else
            SearchInc.clear();
    }
    // This is read before the base handling, which may close the editor.
    const bool textEdit = k == u'\r' && EditMode && EditorMode() && IsTextEditor(EditControl);
    TBaseGrid::KeyPress(Key);
    // Enter closed the text editor: the edit is over (and told, EditClosed).
    if (textEdit && !EditorMode() && EditMode) {
        EditMode = false;
        FEditing = false;
        FShowEditProcess = false;
    }
}

