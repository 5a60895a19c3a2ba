// The dropdown editors of the string grid (see GridDropDownEditors.h).

#include "grid/editors/GridDropDownEditors.h"

#include "grid/ExGrid.h"
#include "grid/ExGridEditors.h"
#include "platform/Form.h"
#include "platform/Messages.h"

// The grid goes to the dropdown's base and is also kept in FGrid, which the key, focus and exit
// handlers below read.
template <class TBase>
TGridDropDownEditor<TBase>::TGridDropDownEditor(TExStringGrid* AGrid) : TBase(AGrid), FGrid(AGrid)
{
}

template <class TBase>
bool TGridDropDownEditor<TBase>::CellPassedThrough() const
{
    // The grid decides this, so the editor and CommitEditorText agree on whether the edit counts
    // as untouched.
    return FGrid->EditorLeftUntouched();
}

void TGridCalculatorDropDown::BeforeReturn()
{
    // An untouched calculator skips CompleteValue, so Enter on it cannot rewrite the cell's text.
    if (!CellPassedThrough())
        CompleteValue();
}

template <class TBase>
bool TGridDropDownEditor<TBase>::IsSpecialKey(Word Key, TShiftState) const
{
    // Home is not in this set, so it reaches the dropdown as an ordinary key. The colour editor
    // adds Home while closed.
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT
           || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
}

template <class TBase>
void TGridDropDownEditor<TBase>::KeyDown(Word& Key, TShiftState Shift)
{
    // Forced is reset on every key. WorkMode turns false only for Backspace and Delete.
    Forced = false;
    bool special = IsSpecialKey(Key, Shift);
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    // Alt+Down is never handled here, so it always reaches the base handler.
    if (Shift.Contains(ssAlt) && Key == VK_DOWN)
        special = false;
    if (!special) {
        TBase::KeyDown(Key, Shift);
        return;
    }
    TExStringGrid* g = FGrid;
    TNavigation* nav = g->Navigation();
    const bool open = this->DroppedDown();
    if (Key == VK_ESCAPE) {
        this->SetText(g->GetCurrentCell());
        Key = 0;
        // The cell keeps its text (and a colour or image cell its look).
        g->FCancelEdit = true;
        g->HideInplaceEdit();
        g->FCancelEdit = false;
        if (g->CanFocus())
            g->SetFocus();
        return;
    }
    // Enter always commits. Up and Down commit only when CommitsUpDown is true; for the colour
    // editor they skip this and fall through to the closing steps below.
    const bool commits = Key == VK_RETURN || (CommitsUpDown() && (Key == VK_UP || Key == VK_DOWN));
    if (commits) {
        if (Key == VK_RETURN)
            BeforeReturn();
        // A cell only passed through keeps its text as it was.
        if (!g->CommitEditorText(this, CellPassedThrough() ? g->GetCurrentCell() : CellValue())) {
            // The refused text stays in the editor, all selected. The key is eaten and
            // FNoAutoAdvance keeps the grid from moving on.
            this->SetText(g->FNewCellText);
            this->SelectAll();
            this->Invalidate();
            Key = 0;
            g->FNoAutoAdvance = true;
            return;
        }
        // The cell's text may differ from what was typed; for example, the time picker writes
        // "04:15:30" for "4 :15:30".
        this->SetText(g->GetCurrentCell());
    }
    // Tab writes and validates only when the grid has a cell validation. Otherwise it goes
    // straight to the closing steps.
    if (Key == VK_TAB && g->HasCellValidation()) {
        if (!g->CommitEditorText(this, CellValue())) {
            this->SetText(g->FNewCellText);
            this->SetSelStart(Integer(this->Text().size()));
            this->Invalidate();
            Key = 0;
            return;
        }
        this->SetText(g->GetCurrentCell());
        if ((g->Options() & goTabs) != 0) {
            g->TabOutOfEditor(Shift.Contains(ssShift));
            Key = 0;
            return;
        }
        // Without goTabs, the grid gets its own Tab later, and the edit closes below.
        PostMessage(g, WM_KEYDOWN, VK_TAB, 0);
    }
    if (open) {
        g->HideInplaceEdit();
        // Closing an open list eats the navigation keys, so the current cell does not move.
        if (Key == VK_PRIOR || Key == VK_NEXT || (Key >= VK_LEFT && Key <= VK_DOWN)) {
            Key = 0;
            return;
        }
    } else if (Key == VK_END) {
        TBase::KeyDown(Key, Shift);
        return;
    }
    // The key is saved for DoneInplaceEdit, and the base handler then sees 0.
    const Word key = Key;
    Key = 0;
    g->DoneInplaceEdit(key, Shift);
    if (nav->AdvanceOnEnter() && nav->AdvanceAutoEdit())
        g->ShowInplaceEdit();
    TBase::KeyDown(Key, Shift);
}

template <class TBase>
void TGridDropDownEditor<TBase>::KeyPress(QChar& Key)
{
    // OnKeyPress may change the key first. Escape, Enter and Tab are then dropped, because KeyDown
    // has already acted on them.
    if (FGrid->OnKeyPress)
        FGrid->OnKeyPress(this, Key);
    if (Key == QChar(27) || Key == QChar(u'\r') || Key == QChar(u'\t'))
        Key = QChar(0);
    TBase::KeyPress(Key);
}

template <class TBase>
void TGridDropDownEditor<TBase>::Change()
{
    // PlainChange calls TExCustomDropDown::Change and skips TBase's own Change override.
    if (PlainChange())
        this->TExCustomDropDown::Change();
    else
        TBase::Change();
    if (FGrid == nullptr)
        return;
    FGrid->CanEditModify();
    RelayEditChange(FGrid, this->Text());
}

template <class TBase>
void TGridDropDownEditor<TBase>::WMSetFocus(TMessage& Message)
{
    TBase::WMSetFocus(Message);
    // Opened by a click: the caret goes where the user clicked.
    if (!CaretFromClick() || !FGrid->LButFlg)
        return;
    // A pointer outside the editor leaves the caret where focus put it.
    const TPoint p = this->ScreenToClient(GetCursorPos());
    if (p.X < 0 || p.X > this->Width() || p.Y < 0 || p.Y > this->Height())
        return;
    // EM_CHARFROMPOS answers the character index in its low word, or -1 when there is none.
    const LRESULT i = this->Perform(EM_CHARFROMPOS, 0, PointToLParam(p));
    if (i == -1)
        return;
    this->SetSelStart(Integer(LOWORD(WPARAM(i))));
    this->SetSelLength(0);
    // Clearing the flag keeps later focus gains from moving the caret.
    FGrid->LButFlg = false;
}

template <class TBase>
void TGridDropDownEditor<TBase>::CMWantSpecialKey(TMessage& Message)
{
    const Word key = Word(Message.WParam);
    // Enter and Escape are the cell's keys, not the dialog's: the dropdown's
    // own answer (which hands them to its parent) is not asked for them.
    if (key == VK_RETURN || key == VK_ESCAPE) {
        // Example: a closed memo editor answers 0, so the form gets Enter.
        Message.Result = WantsReturnAndEscape() || this->DroppedDown() ? 1 : 0;
        return;
    }
    TBase::CMWantSpecialKey(Message);
    // Claiming Tab lets the Tab branch of KeyDown validate it.
    if (key == VK_TAB && FGrid->HasCellValidation())
        Message.Result = 1;
}

template <class TBase>
void TGridDropDownEditor<TBase>::DoExit()
{
    // While the list is dropped down, or while the grid blocks it, leaving does not end the edit.
    if (!FGrid->FBlockKill && FGrid->EditMode && FGrid->EditCtrl == this && !this->DroppedDown())
        FGrid->HideInplaceEdit();
    TBase::DoExit();
}

// These match the extern declarations in the header, so each new base needs a line in both places.
template class TGridDropDownEditor<TExTrackBarDropDown>;
template class TGridDropDownEditor<TExMemoDropDown>;
template class TGridDropDownEditor<TExCalculatorDropdown>;
template class TGridDropDownEditor<TExTimePickerDropDown>;
template class TGridDropDownEditor<TExDetailDropDown>;
template class TGridDropDownEditor<TExMultiColumnDropDown>;
template class TGridDropDownEditor<TCustomExGridDropDown>;
template class TGridDropDownEditor<TExColorPickerDropDown>;
template class TGridDropDownEditor<TExImagePickerDropDown>;

TGridTimepickerDropDown::TGridTimepickerDropDown(TExStringGrid* AGrid) : TGridDropDownEditor(AGrid)
{
    SetFocusDraw(false);
}

QString TGridTimepickerDropDown::CellValue() const
{
    QString normal;
    // TypedTime fills normal only when the text reads as a time. Any other text is written as
    // typed.
    return TypedTime(normal) ? normal : Text();
}

TExStringGrid* TGridExGridDropDown::Grid() const
{
    // This is the list's grid, not FGrid. OwnerGrid gives the edited grid.
    return GetGrid();
}

bool TGridColorDropDown::IsSpecialKey(Word Key, TShiftState) const
{
    // While the list is open, the arrow, page and End keys go to the picker.
    if (DroppedDown())
        return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE;
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT
           || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN;
}
