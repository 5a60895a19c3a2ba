// TGridCombo: the combo box editor of edComboEdit and edComboList cells.
// The grid owns one, refills and places it for each combo cell, and takes
// its text back when the edit ends.

#include "grid/ExGridEditors.h"

#include "grid/ExGrid.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/ScopeExit.h"

// Runs the grid's combo box editor. SizeDropDownWidth widens the list to fit its items, TypeChar
// starts an edit from a typed character, and Dispatch and ReportChange pass the control's
// notifications on to the grid as WM_COMMAND. KeyDown decides which keys leave the editor: Escape
// restores the cell, while Return, Up, Down and validated Tab commit through ValidateCell and
// either reopen the editor on refusal or close it through DoneInplaceEdit. The mouse wheel and
// lookup completion in DoChange also change the choice, which ReportItem reports to the grid's
// handlers. DoExit may add the text to the items before SpecialEditorExit.
TGridCombo::TGridCombo(TExStringGrid* AGrid) : TEsgComboBox(AGrid), FGrid(AGrid)
{
    SetButtonWidth(16);
}

// The width starts at the editor's own and only ever grows; items are measured with the grid's
// canvas. Without scrolling, a 100-wide editor and a 98-wide item give 95 < 98, so the width
// becomes 106; a later item 103 wide gives 101 < 103, so it becomes 111. A scrolling list keeps a
// 25 margin instead.
void TGridCombo::SizeDropDownWidth()
{
    Integer w = Width();
    const bool scrolls = Items()->Count() > DropDownCount();
    for (Integer i = 0; i < Items()->Count(); ++i) {
        const Integer t = FGrid->Canvas()->TextWidth(Items()->Strings(i));
        if (scrolls && w - 25 < t)
            w = t + 25;
        else if (!scrolls && w - 5 < t)
            w = t + 8;
    }
    Perform(CB_SETDROPPEDWIDTH, WPARAM(w));
}

void TGridCombo::TypeChar(const QString& Ch)
{
    // An empty character is ignored.
    if (Ch.isEmpty())
        return;
    // A drop-down list selects the first item starting with Ch, ignoring case, and reports it as a
    // list selection; with no match, nothing changes.
    if (Style() == csDropDownList) {
        for (Integer i = 0; i < Items()->Count(); ++i)
            if (Items()->Strings(i).startsWith(Ch, Qt::CaseInsensitive)) {
                SetItemIndex(i);
                ReportChange();
                return;
            }
        return;
    }
    // An editable combo replaces its whole text with Ch, or empties it for a backspace, and puts
    // the caret at the end before the lookup runs.
    SetText(Ch == QLatin1String("\b") ? QString() : Ch);
    Perform(CB_SETEDITSEL, 0, MAKELPARAM(Word(Text().size()), Word(Text().size())));
    DoChange();
}

void TGridCombo::ReportChange()
{
    // A choice made by a typed key is told like one made in the list.
    SendMessage(FGrid, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), LPARAM(Handle()));
}

void TGridCombo::ReportItem(Integer ACol)
{
    // With an index in range, the item's string, index and object are reported; otherwise the text
    // is reported with -1 and no object.
    const Integer i = ItemIndex();
    const bool item = i >= 0 && i < Items()->Count();
    const QString s = item ? Items()->Strings(i) : Text();
    if (FGrid->OnComboChange)
        FGrid->OnComboChange(FGrid, ACol, FGrid->Row(), item ? i : -1, s);
    if (FGrid->OnComboObjectChange)
        FGrid->OnComboObjectChange(FGrid, ACol, FGrid->Row(), item ? i : -1, s, item ? Items()->Objects(i) : nullptr);
}

Integer TGridCombo::CaretPos()
{
    // The low word of CB_GETEDITSEL is the selection start, which is used here as the caret.
    const LRESULT sel = Perform(CB_GETEDITSEL);
    return LOWORD(sel);
}

void TGridCombo::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
        TEsgComboBox::Dispatch(Message);
        // Unless EditSelectAll is set, an editable combo that gains focus puts the caret at the
        // end instead of keeping the text selected.
        if (Style() == csDropDown && !FGrid->Navigation()->EditSelectAll())
            Perform(CB_SETEDITSEL, 0, MAKELPARAM(Word(Text().size()), Word(Text().size())));
        return;
    case CM_WANTSPECIALKEY:
        TEsgComboBox::Dispatch(Message);
        if (TExStringGrid::EditorClaimsKey(Message.WParam, FGrid->HasCellValidation()))
            Message.Result = 1;
        return;
    default: break;
    }
    TEsgComboBox::Dispatch(Message);
    // The grid hears of every notification as its child's WM_COMMAND.
    if (Message.Msg == CN_COMMAND && !FGrid->HasState(csDestroying))
        SendMessage(FGrid, WM_COMMAND, Message.WParam, LPARAM(Handle()));
}

void TGridCombo::WndProc(TMessage& Message)
{
    // Only while the grid is editing with this combo as its EditCtrl: a negative delta moves to
    // the next item and a positive one to the previous, stopping at either end. The message is
    // consumed, so the base control never handles the wheel.
    if (Message.Msg == WM_MOUSEWHEEL && FGrid->EditMode && FGrid->EditCtrl == this) {
        // The wheel steps through the items and reports the one it stops on.
        const SmallInt delta = SmallInt(HIWORD(Message.WParam));
        if (delta < 0 && ItemIndex() + 1 < Items()->Count())
            SetItemIndex(ItemIndex() + 1);
        else if (delta > 0 && ItemIndex() > 0)
            SetItemIndex(ItemIndex() - 1);
        // Handlers get the real column index from RealColIndex, not the visible column.
        const Integer rc = FGrid->RealColIndex(FGrid->Col());
        const Integer i = ItemIndex();
        if (FGrid->OnEditChange)
            FGrid->OnEditChange(FGrid, rc, FGrid->Row(), i >= 0 ? Items()->Strings(i) : Text());
        ReportItem(rc);
        Message.Result = 0;
        return;
    }
    TEsgComboBox::WndProc(Message);
}

void TGridCombo::KeyDown(Word& Key, TShiftState Shift)
{
    Forced = false;
    const bool list = Style() == csDropDownList;
    const bool open = DroppedDown();
    TNavigation* nav = FGrid->Navigation();
    bool special;
    // In a list, or while the list is open, Up, Down and the page keys stay with the combo to move
    // through items, and Left and Right are taken to leave the cell.
    if (list || open)
        special = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_LEFT || Key == VK_RIGHT;
    else
        special = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT
                  || Key == VK_END || Key == VK_UP || Key == VK_DOWN;
    // Backspace and Delete turn WorkMode off so that DoChange does not complete the text again.
    WorkMode = Key != VK_BACK && Key != VK_DELETE;

    // With ComboGetUpDown off and the list closed, Up and Down leave the editor and reach the
    // grid's own KeyDown.
    if ((Key == VK_UP || Key == VK_DOWN) && !nav->ComboGetUpDown() && !open) {
        FGrid->HideInplaceEdit();
        {
            const bool always = nav->AlwaysEdit();
            nav->SetAlwaysEdit(false);
            // AlwaysEdit is off only while focus moves to the grid, and it is restored when the
            // block ends, before the grid handles the key.
            const TScopeExit alwaysBack([nav, always] { nav->SetAlwaysEdit(always); });
            if (FGrid->CanFocus())
                FGrid->SetFocus();
        }
        FGrid->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // Alt+Down goes to the base combo to open the list.
    if (Key == VK_DOWN && Shift.Contains(ssAlt))
        special = false;
    if (!special) {
        TEsgComboBox::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_ESCAPE) {
        // The editor is loaded from the cell's text, selecting the matching item if there is one,
        // before the cancelled hide.
        const QString current = FGrid->GetCurrentCell();
        SetText(current);
        if (const Integer i = Items()->IndexOf(current); i >= 0)
            SetItemIndex(i);
        FGrid->FCancelEdit = true;
        FGrid->HideInplaceEdit();
        FGrid->FCancelEdit = false;
        // A list cannot show a text that is not among its items: the cell
        // keeps its own text rather than the list's empty one.
        if (FGrid->GetCurrentCell() != current)
            FGrid->SetEditedCellText(current);
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        Key = 0;
        return;
    }
    if (Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN || (Key == VK_TAB && FGrid->HasCellValidation())) {
        // A list with nothing chosen commits the cell's own text.
        const QString value = list && ItemIndex() < 0 ? FGrid->GetCurrentCell() : Text();
        // The value is written into the cell and kept in FNewCellText before validation, so a
        // refusal can show it again.
        FGrid->SetEditedCellText(value);
        FGrid->FNewCellText = value;
        if (!FGrid->ValidateCell(value)) {
            // The refused cell opens its editor again (the validation may have
            // closed it while putting the cell's text back).
            if (!Visible()) {
                if (FGrid->CanFocus())
                    FGrid->SetFocus();
                FGrid->ShowInplaceEdit();
            }
            SetText(FGrid->FNewCellText);
            // After a refusal, Tab puts the caret at the end, an editable combo selects all its
            // text for other keys, and a list selects nothing. Every key except Tab also blocks
            // auto-advance.
            if (Key == VK_TAB)
                Perform(CB_SETEDITSEL, 0, MAKELPARAM(Word(Text().size()), Word(Text().size())));
            else if (!list)
                Perform(CB_SETEDITSEL, 0, MAKELPARAM(0, Word(Text().size())));
            Invalidate();
            if (Key != VK_TAB)
                FGrid->FNoAutoAdvance = true;
            Key = 0;
            return;
        }
        const QString current = FGrid->GetCurrentCell();
        // After a commit, a list selects the item matching the cell's text; when there is no
        // match, only Tab clears the selection to -1. An editable combo shows the cell's text.
        if (list) {
            const Integer i = Items()->IndexOf(current);
            if (i >= 0 || Key == VK_TAB)
                SetItemIndex(i);
        } else {
            SetText(current);
        }
        if (Key == VK_TAB) {
            if ((FGrid->Options() & goTabs) != 0) {
                FGrid->TabOutOfEditor(Shift.Contains(ssShift));
                Key = 0;
                return;
            }
            PostMessage(FGrid, WM_KEYDOWN, VK_TAB, 0);
        }
    }
    // DirectComboClose is off only while the editor hides, and the scope exit restores it. Left
    // and Right then move the grid, and arrow and page keys are zeroed before DoneInplaceEdit.
    if (list || open) {
        {
            TMouseActions* ma = FGrid->MouseActions();
            const bool close = ma->DirectComboClose();
            ma->SetDirectComboClose(false);
            const TScopeExit closeBack([ma, close] { ma->SetDirectComboClose(close); });
            FGrid->HideInplaceEdit();
        }
        if (Key == VK_LEFT || Key == VK_RIGHT)
            FGrid->KeyDown(Key, Shift);
        if (Key == VK_PRIOR || Key == VK_NEXT || (Key >= VK_LEFT && Key <= VK_DOWN))
            Key = 0;
    } else if (Key == VK_END) {
        // In an editable combo, End stays in the editor and moves the caret, without closing the
        // edit.
        TEsgComboBox::KeyDown(Key, Shift);
        return;
    }
    // The editor reopens on the next cell only when both AdvanceOnEnter and AdvanceAutoEdit are
    // set; the base handler then gets a zeroed key.
    FGrid->DoneInplaceEdit(Key, Shift);
    if (nav->AdvanceOnEnter() && nav->AdvanceAutoEdit())
        FGrid->ShowInplaceEdit();
    Key = 0;
    TEsgComboBox::KeyDown(Key, Shift);
}

void TGridCombo::KeyPress(QChar& Key)
{
    if (FGrid->OnKeyPress)
        FGrid->OnKeyPress(this, Key);
    // Escape is dropped. Return fires OnReturnKey, and then both CR and Tab are dropped before the
    // base handling.
    if (Key == QChar(27))
        Key = QChar(0);
    if (Key == QChar(u'\r') && OnReturnKey)
        OnReturnKey(this);
    if (Key == QChar(u'\r') || Key == QChar(u'\t'))
        Key = QChar(0);
    TEsgComboBox::KeyPress(Key);
}

void TGridCombo::KeyUp(Word& Key, TShiftState Shift)
{
    TNavigation* nav = FGrid->Navigation();
    // In an editable combo with no Shift, Left with the caret at 0 or Right with the caret at the
    // end, and no selection in either case, walks out to the neighbouring cell.
    if (Style() == csDropDown && nav->CursorWalkEditor() && Shift.Empty() && (Key == VK_LEFT || Key == VK_RIGHT)) {
        const LRESULT sel = Perform(CB_GETEDITSEL);
        const Integer start = LOWORD(sel), end = HIWORD(sel);
        const bool left = Key == VK_LEFT && start == end && start == 0;
        const bool right = Key == VK_RIGHT && start == end && start == Text().size();
        if (left || right) {
            Key = 0;
            FGrid->CursorWalkOut(right, Text());
            return;
        }
    }
    // FNoAutoAdvance is cleared on every key-up that does not walk out, and the lookup runs even
    // after Return.
    FGrid->FNoAutoAdvance = false;
    if (Key != VK_RETURN)
        TEsgComboBox::KeyUp(Key, Shift);
    DoChange();
}

void TGridCombo::DoChange()
{
    // Completion runs only for an editable combo, only with the grid's Lookup on, and only after
    // keys other than Backspace and Delete.
    if (!WorkMode || !FGrid->Lookup() || Style() != csDropDown)
        return;
    const bool cs = FGrid->LookupCaseSensitive();
    const QString text = Text();
    // Only the text before the caret counts as typed; with the caret at 0, nothing is completed.
    const QString typed = text.left(CaretPos());
    if (typed.isEmpty())
        return;
    const QString p = cs ? typed : typed.toUpper();
    auto complete = [&](TStrings* list, bool select) {
        for (Integer i = 0; i < list->Count(); ++i) {
            const QString item = list->Strings(i);
            if ((cs ? item : item.toUpper()).startsWith(p)) {
                // For example, typed "ber" against "Berlin" without case sensitivity matches
                // "BERLIN". The text becomes "ber" plus "lin", and the selection covers 3 to 6, so
                // the next key replaces the completion. At most 255 characters of the item follow
                // the typed part.
                const QString full = text.left(p.size()) + item.mid(p.size(), 255);
                if (select)
                    SetItemIndex(i);
                SetText(full);
                Perform(CB_SETEDITSEL, 0, MAKELPARAM(Word(p.size()), Word(full.size())));
                ItemIdx = i;
                ItemChange = true;
                return true;
            }
        }
        return false;
    };
    // The combo's own items are tried first and select the matched item. The grid's lookup items
    // are tried only after that, and they leave ItemIndex unchanged.
    if (!complete(Items(), true))
        complete(FGrid->LookupItems(), false);
}

void TGridCombo::Change()
{
    TEsgComboBox::Change();
    // CanEditModify is called on every change, before the text is relayed to the grid.
    FGrid->CanEditModify();
    RelayEditChange(FGrid, Text());
}

void TGridCombo::DoExit()
{
    // With LookupHistory, a non-empty text not yet among the items is added before the grid is
    // told of the exit.
    if (FGrid->LookupHistory() && !Text().isEmpty() && Items()->IndexOf(Text()) < 0)
        Items()->Add(Text());
    FGrid->SpecialEditorExit(this);
    TEsgComboBox::DoExit();
}
