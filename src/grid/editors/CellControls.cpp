// The fixed-cell editors, the search panel's edit and the editors of the
// controls inside mini-HTML cells (see CellControls.h).

#include "grid/editors/CellControls.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGrid.h"
#include "grid/ExGridEditors.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

// ============================================================ fixed cells

namespace {

// Ends a fixed-cell edit with the text given (see StopEdit).
bool StopFixedEdit(TExStringGrid* Grid, TWinControl* Editor, Integer Col, Integer Row, const QString& Text)
{
    // With no grid the editor is simply hidden, and this counts as a finished edit.
    if (Grid == nullptr) {
        Editor->Hide();
        return true;
    }
    QString value = Text;
    bool valid = true;
    // The validation handler may change both the value and its verdict.
    if (Grid->OnCellValidate)
        Grid->OnCellValidate(Grid, Col, Row, value, valid);
    if (!valid) {
        // The cell stays the current one and the edit stays open on it.
        Grid->MoveColRow(Grid->RealToDisplCol(Col), Row, false, false);
        if (Editor->CanFocus())
            Editor->SetFocus();
        return false;
    }
    // OnEditingDone fires before the validated value is written to the cell.
    if (Grid->OnEditingDone)
        Grid->OnEditingDone(Grid);
    Grid->SetCells(Col, Row, value);
    Editor->Hide();
    return true;
}

} // namespace

template <class TBase>
TFixedCellControl<TBase>::TFixedCellControl(TExStringGrid* AGrid) : TBase(AGrid), FGrid(AGrid)
{
    // The editor stays hidden until an edit shows it.
    this->SetVisible(false);
}

template <class TBase> bool TFixedCellControl<TBase>::StopEdit()
{
    return StopFixedEdit(FGrid, this, FCol, FRow, this->Text());
}

template <class TBase> void TFixedCellControl<TBase>::DoExit()
{
    TBase::DoExit();
    // Only a visible editor ends its edit on exit, so the exit of an already hidden one writes
    // nothing. A failed validation puts focus back in the editor.
    if (this->Visible())
        StopEdit();
}

template <class TBase> void TFixedCellControl<TBase>::KeyPress(QChar& Key)
{
    // Enter is swallowed before the base handler sees it.
    if (Key == QChar(u'\r'))
        Key = QChar(0);
    TBase::KeyPress(Key);
}

// The template is instantiated for just these two editor bases.
template class TFixedCellControl<TCustomEdit>;
template class TFixedCellControl<TCustomComboBox>;

// ============================================================ the search edit

void TRetEdit::CreateParams(TCreateParams& Params)
{
    TEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE;
}

void TRetEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN:
        // Ctrl+Enter raises OnCtrlReturn and plain Enter raises OnReturn. In both cases the key
        // never reaches the edit, so no line break is inserted.
        if (Message.WParam == VK_RETURN) {
            if (KeyDataToShiftState().Contains(ssCtrl)) {
                if (OnCtrlReturn)
                    OnCtrlReturn(this);
            } else if (OnReturn) {
                OnReturn(this);
            }
            return;
        }
        break;
    case WM_CHAR:
        // Return and line-feed characters go only to OnKeyPress and are never inserted.
        if (Message.WParam == u'\r' || Message.WParam == u'\n') {
            QChar key(char16_t(Message.WParam));
            if (OnKeyPress)
                OnKeyPress(this, key);
            Message.Result = 0;
            return;
        }
        break;
    default: break;
    }
    TEdit::Dispatch(Message);
}

// ============================================================ cell controls

void CellControlKey(TWinControl* Control, QChar& Key)
{
    auto* grid = dynamic_cast<TExStringGrid*>(Control->Parent());
    // Only Enter and Tab, and only in a control whose parent is a grid, are handled here; the key
    // is then consumed.
    if (grid == nullptr || (Key != QChar(u'\r') && Key != QChar(u'\t')))
        return;
    const bool tab = Key == QChar(u'\t');
    Key = QChar(0);
    // The control's exit ends its edit (EndControlEdit).
    const QString id = grid->ControlEditID();
    const TPoint cell = grid->ControlEditCell();
    if (Control->OnExit)
        Control->OnExit(Control);
    // Enter gives focus back to the grid.
    if (!tab) {
        if (grid->CanFocus())
            grid->SetFocus();
        return;
    }
    // Tab moves to the next cell when the grid advances automatically; otherwise it reopens this
    // control's edit in the same cell.
    if (grid->Navigation()->AdvanceAuto())
        grid->AdvanceToNextCell(grid->Col(), grid->Row(), false, false, true, false, true);
    else
        grid->EditHTMLControl(cell.X, cell.Y, id);
}

void TControlEdit::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_WANTSPECIALKEY) {
        // Return is answered 0 and Tab 1, so Tab is claimed by the edit and reaches KeyPress;
        // neither goes to the mask edit's own handling of this message.
        if (Message.WParam == VK_RETURN) {
            Message.Result = 0;
            return;
        }
        if (Message.WParam == VK_TAB) {
            Message.Result = 1;
            return;
        }
    }
    TMaskEdit::Dispatch(Message);
}

void TControlEdit::KeyPress(QChar& Key)
{
    CellControlKey(this, Key);
    // A zeroed key was handled by CellControlKey.
    if (Key != QChar(0))
        TMaskEdit::KeyPress(Key);
}

void TControlCombo::Dispatch(TMessage& Message)
{
    // The combo claims only Tab; Return takes the combo's normal path.
    if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_TAB) {
        Message.Result = 1;
        return;
    }
    TEsgComboBox::Dispatch(Message);
}

void TControlCombo::KeyPress(QChar& Key)
{
    CellControlKey(this, Key);
    if (Key != QChar(0))
        TEsgComboBox::KeyPress(Key);
}
