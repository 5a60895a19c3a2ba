// The grid's side of in-place editing: opening the editor on the current
// cell, keeping it on that cell while the grid scrolls or sizes, writing its
// text back (on every change and when it closes) and cancelling an edit.

#include "platform/DrawGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/ScopeExit.h"
#include "platform/WidgetBridge.h"

TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TCustomGrid::CanEditShow()
{
    return (FOptions & goEditing) && !(FOptions & goRowSelect) && FEditorMode && !HasState(csDesigning) && HandleAllocated()
        && FCurrent.X >= FFixedCols && FCurrent.Y >= FFixedRows && FCurrent.X < ColCount() && FCurrent.Y < RowCount()
        && ((FOptions & goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanEditModify()
{
    return true;
}

bool TCustomGrid::CanEditAcceptKey(QChar Key)
{
    return true;
}

QString TCustomGrid::GetEditText(Integer ACol, Integer ARow)
{
    return {};
}

void TCustomGrid::SetEditText(Integer ACol, Integer ARow, const QString& Value)
{
}

QString TCustomGrid::GetEditMask(Integer ACol, Integer ARow)
{
    return {};
}

Integer TCustomGrid::GetEditLimit()
{
    return 0;
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor()
{
    FEditorMode = true;
    ArmEditGate();
    if (CanEditShow())
        ClampInView(FCurrent);
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    FEditorMode = false;
    HideEdit();
}

void TCustomGrid::ShowEditorChar(const QString& Ch)
{
    ShowEditor();
    if (FInplaceEdit == nullptr || FInplaceCol < 0 || !FInplaceEdit->Visible())
        return;
    // The character takes the road a typed one takes: the editor's key
    // handlers, then the edit (replacing the selected text).
    QWidget* w = TWidgetBridge::Widget(FInplaceEdit);
    if (w == nullptr)
        return;
    const int key = Ch == QLatin1String("\b") ? int(Qt::Key_Backspace) : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, Ch);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, Ch);
    QCoreApplication::sendEvent(w, &release);
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    if (FInplaceEdit == nullptr) {
        FInplaceEdit = CreateEditor();
        if (FInplaceEdit == nullptr)
            return;
        FInplaceEdit->SetParent(this);
    }
    const bool fresh = FInplaceCol != FCurrent.X || FInplaceRow != FCurrent.Y;
    if (fresh) {
        ArmEditGate();
        const TEditWrites loading(*this);
        if (FInplaceCol >= 0)
            UpdateText();
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        FInplaceEdit->UpdateContents();
        FEditOriginal = FInplaceEdit->Text();
        FCanEditModify = CanEditModify();
        FInplaceEdit->SelectAll();
    }
    const TRect r = CellRect(FCurrent.X, FCurrent.Y);
    if (r.IsEmpty()) {
        FInplaceEdit->Hide();
        return;
    }
    FInplaceEdit->Move(r);
    InvalidateCell(FCurrent.X, FCurrent.Y);
    if (IsActiveControl())
        FInplaceEdit->SetFocus();
}

void TCustomGrid::HideEdit()
{
    if (FInplaceEdit == nullptr || FInplaceCol < 0)
        return;
    UpdateText();
    const Integer col = FInplaceCol, row = FInplaceRow;
    FInplaceCol = -1;
    FInplaceRow = -1;
    // The grid takes the focus before the editor goes, so that it never
    // lands on another control.
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form->FocusHolder() == FInplaceEdit && CanFocus())
        SetFocus();
    FInplaceEdit->Hide();
    InvalidateCell(col, row);
    // Out of editor mode the edit is over; in it the editor comes back once
    // the grid has changed (a moved line, new fixed counts).
    if (!FEditorMode)
        EditClosed(col, row);
}

void TCustomGrid::CommitEdit()
{
    if (FInplaceEdit == nullptr || FInplaceCol < 0)
        return;
    if (FOptions & goAlwaysShowEditor)
        UpdateText();
    else
        HideEditor();
}

void TCustomGrid::CancelEdit()
{
    if (FInplaceEdit == nullptr || FInplaceCol < 0)
        return;
    // The cell gets back the text it had when the edit began.
    FInplaceEdit->SetText(FEditOriginal);
    UpdateText();
    if (FOptions & goAlwaysShowEditor)
        FInplaceEdit->SelectAll();
    else
        HideEditor();
}

void TCustomGrid::UpdateText()
{
    const TEditWrites own(*this);
    if (FInplaceEdit != nullptr && FInplaceCol >= 0 && FInplaceRow >= 0 && FInplaceCol < ColCount() && FInplaceRow < RowCount())
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TCustomGrid::InvalidateEditor()
{
    if (FInplaceEdit == nullptr || FInplaceCol < 0)
        return;
    const TRect r = CellRect(FInplaceCol, FInplaceRow);
    if (r.IsEmpty()) {
        TCustomForm* form = GetParentForm();
        if (form != nullptr && form->ActiveControl() == FInplaceEdit && CanFocus())
            SetFocus();
        FInplaceEdit->Hide();
    } else {
        FInplaceEdit->Move(r);
    }
}

// ------------------------------------------------------------ the open edit's gate

bool TCustomGrid::EditedCell(Integer& StoredCol, Integer& StoredRow) const
{
    if (FInplaceEdit == nullptr || FInplaceCol < 0)
        return false;
    StoredCol = FInplaceCol;
    StoredRow = FInplaceRow;
    return true;
}

void TCustomGrid::EndEditBeforeChange(bool Gone)
{
    if (FInplaceEdit == nullptr || FInplaceCol < 0)
        return;
    if (Gone)
        FInplaceEdit->SetText(FEditOriginal);
    // An editor that always shows comes back on the current cell once the
    // grid has changed.
    if (!(FOptions & goAlwaysShowEditor))
        FEditorMode = false;
    HideEdit();
}

bool TCustomGrid::GatedEdit(Integer& StoredCol, Integer& StoredRow)
{
    if (!FEditGate || FEndingEdit || FEditWriting > 0)
        return false;
    if (EditedCell(StoredCol, StoredRow))
        return true;
    FEditGate = false;
    return false;
}

void TCustomGrid::EndGatedEdit()
{
    const auto ending = ScopedValue(FEndingEdit, true);
    EndEditBeforeChange(false);
}

void TCustomGrid::CheckEditedCellWrite(Integer ACol, Integer ARow)
{
    Integer col = 0, row = 0;
    if (GatedEdit(col, row) && col == ACol && row == ARow)
        EndGatedEdit();
}

void TCustomGrid::CurrentCellGate(TGridCoord To)
{
    if (To == FCurrent)
        return;
    Integer col = 0, row = 0;
    if (GatedEdit(col, row))
        EndGatedEdit();
    // Leaving the cell leaves the editor mode too, unless the editor
    // always shows (it comes back on the new cell).
    if (!(FOptions & goAlwaysShowEditor)) {
        FEditorMode = false;
        HideEdit();
    }
}

void TCustomGrid::RowsReorderGate(Integer From, Integer Count)
{
    Integer col = 0, row = 0;
    if (GatedEdit(col, row) && row >= From && row - From < Count)
        EndGatedEdit();
}
