// TGridDatePicker and TGridDateTimePicker: the grid's date, time and
// date-and-time editors.

#include "grid/ExGridEditors.h"

#include "grid/ExGrid.h"
#include "platform/Messages.h"
#include "platform/Text.h"

// Drives the grid's date and time editors. EditorLeftUntouched, a grid method, tells whether the
// open editor still holds the value it opened with. TGridDatePicker moves to the next field once
// typed digits complete one: KeyPress records the value on each digit, and a posted DTPShiftFocus
// compares it afterwards. Its KeyDown commits or cancels the cell on Return, Tab, Escape, the page
// keys and End, reloading the control from cell text. TGridDateTimePicker handles Escape, Return
// and validated Tab itself, and both pickers close the grid's edit on exit only when no drop-down
// is open and the grid allows it.
bool TExStringGrid::EditorLeftUntouched() const
{
    // A calculator counts as untouched when no calculation is pending and its text equals the text
    // it opened with.
    if (EditControl == edCalculatorDropDown)
        return FEditCalculator != nullptr && !FEditCalculator->CalculationPending() &&
               FEditCalculator->Text() == FEditOpenText;
    // Other editors count only when FEditNoValue is set. They then compare their current value
    // with FEditOpenValue, and a missing editor counts as touched.
    if (!FEditNoValue)
        return false;
    switch (EditControl) {
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: return FEditDate != nullptr && FEditDate->DateTime() == FEditOpenValue;
    case edDateTimeEdit: return FEditDateTime != nullptr && FEditDateTime->DateTime() == FEditOpenValue;
    case edDateSpinEdit: return FEditSpin != nullptr && FEditSpin->DateValue() == FEditOpenValue;
    case edTimeSpinEdit: return FEditSpin != nullptr && FEditSpin->TimeValue() == FEditOpenValue;
    default: return false;
    }
}

// ============================================================ TGridDatePicker

TGridDatePicker::TGridDatePicker(TExStringGrid* AGrid) : TEsgDateTimePicker(AGrid), FGrid(AGrid) {}

void TGridDatePicker::AdvanceField()
{
    // The control's current value is split into parts and compared with the parts KeyPress
    // recorded before the digit.
    Word y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(DateTime(), y, m, d);
    DecodeTime(DateTime(), h, mi, s, ms);
    bool advance = false;
    if (Kind() == dtkTime) {
        advance = h != Fth || mi != Ftm || s != Fts;
    } else if (Format().isEmpty()) {
        // The year alone never moves on: it is the last field it can be.
        advance = d != Fd || m != Fm;
    } else {
        // The letter ending the format decides whether the changed part is the last field, which
        // then does not advance. With "dd/MM/yyyy", a changed day advances, while a changed year,
        // whose letter 'y' ends the format, does not. The day is checked before the month and the
        // month before the year.
        const QChar last = Format().back();
        const bool dayChanged = d != Fd, monthChanged = m != Fm, yearChanged = y != Fy;
        bool lastField = false;
        if (dayChanged)
            lastField = last == u'd' || last == u'D';
        else if (monthChanged)
            lastField = last == u'm' || last == u'M';
        else if (yearChanged)
            lastField = last == u'y' || last == u'Y';
        advance = !lastField && (dayChanged || monthChanged || yearChanged);
    }
    // A later notice of digits typed meanwhile compares with this value:
    // one completed field moves on once, however fast it was typed.
    Fy = y;
    Fm = m;
    Fd = d;
    Fth = h;
    Ftm = mi;
    Fts = s;
    Ftms = ms;
    // The move to the next field is a Right key sent to the control itself.
    if (advance)
        Perform(WM_KEYDOWN, VK_RIGHT);
}

void TGridDatePicker::WndProc(TMessage& Message)
{
    TEsgDateTimePicker::WndProc(Message);
    // The comparison runs after the base handling, so the typed digit is already in the value.
    if (Message.Msg == DTPShiftFocus)
        AdvanceField();
}

void TGridDatePicker::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY:
        if (const auto* hdr = reinterpret_cast<const TNMHdr*>(Message.LParam)) {
            // FOldDropped follows the calendar popup opening and closing. The result is zeroed,
            // and the notification still goes on to the base handling.
            if (hdr->code == DTN_DROPDOWN)
                FOldDropped = true;
            else if (hdr->code == DTN_CLOSEUP)
                FOldDropped = false;
        }
        Message.Result = 0;
        break;
    case CM_WANTSPECIALKEY:
        TEsgDateTimePicker::Dispatch(Message);
        if (TExStringGrid::EditorClaimsKey(Message.WParam, FGrid->HasCellValidation()))
            Message.Result = 1;
        return;
    default: break;
    }
    TEsgDateTimePicker::Dispatch(Message);
}

void TGridDatePicker::KeyDown(Word& Key, TShiftState Shift)
{
    // Only Tab, Return, Escape, the page keys and End are handled here; Up and Down stay with the
    // picker.
    if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE && Key != VK_PRIOR && Key != VK_NEXT && Key != VK_END) {
        TEsgDateTimePicker::KeyDown(Key, Shift);
        return;
    }
    // The text is parsed as a time or a date according to Kind; text that cannot be parsed sets
    // the current moment instead.
    auto setFromText = [this](const QString& Text) {
        TDateTime v = 0;
        const bool ok = Kind() == dtkTime ? TryStrToTime(Text, v) : TryStrToDate(Text, v);
        if (Kind() == dtkTime)
            SetTime(ok ? v : Now());
        else
            SetDate(ok ? v : Now());
    };
    if (Key == VK_ESCAPE)
        setFromText(FGrid->GetCurrentCell());
    if (Key == VK_RETURN) {
        // The field being typed is closed first.
        Perform(WM_KEYDOWN, VK_RIGHT);
        Perform(WM_KEYUP, VK_RIGHT);
        // Untouched is read before the commit; an editor left at its opening value is not reloaded
        // from the cell's text afterwards.
        const bool untouched = FGrid->EditorLeftUntouched();
        // A refused Return shows the refused text again and blocks auto-advance.
        if (!FGrid->CommitEditorText(this, Text())) {
            setFromText(FGrid->FNewCellText);
            Invalidate();
            Key = 0;
            FGrid->FNoAutoAdvance = true;
            return;
        }
        if (!untouched)
            setFromText(FGrid->GetCurrentCell());
    }
    // A validated Tab commits first; on success it tabs out when goTabs is set, or else posts Tab
    // to the grid to follow the close.
    if (Key == VK_TAB && FGrid->HasCellValidation()) {
        if (!FGrid->CommitEditorText(this, Text())) {
            setFromText(FGrid->FNewCellText);
            Invalidate();
            Key = 0;
            return;
        }
        if ((FGrid->Options() & goTabs) != 0) {
            FGrid->TabOutOfEditor(Shift.Contains(ssShift));
            Key = 0;
            return;
        }
        PostMessage(FGrid, WM_KEYDOWN, VK_TAB, 0);
    }
    const Word key = Key;
    Key = 0;
    // With the calendar open, the key is consumed but the edit stays open.
    if (DroppedDown())
        return;
    // Escape leaves the cell's text as it was before the edit.
    FGrid->FCancelEdit = key == VK_ESCAPE;
    FGrid->DoneInplaceEdit(key, Shift);
    FGrid->FCancelEdit = false;
}

void TGridDatePicker::KeyPress(QChar& Key)
{
    // The value before the digit is recorded, then the digit is applied, then DTPShiftFocus is
    // posted so that AdvanceField compares once the change is in.
    if (Key.unicode() >= u'0' && Key.unicode() <= u'9') {
        // What the digit changes is seen once it is in (DTPShiftFocus).
        DecodeDate(DateTime(), Fy, Fm, Fd);
        DecodeTime(DateTime(), Fth, Ftm, Fts, Ftms);
        TEsgDateTimePicker::KeyPress(Key);
        // The grid's OnKeyPress runs after this, and it sees the key as the base handler left it.
        PostMessage(this, DTPShiftFocus);
    } else {
        TEsgDateTimePicker::KeyPress(Key);
    }
    if (FGrid->OnKeyPress)
        FGrid->OnKeyPress(FGrid, Key);
}

// The edit closes on exit only with no calendar open or just closed, no FBlockKill, and this
// picker being the grid's edit control.
void TGridDatePicker::DoExit()
{
    // The calendar's popup takes the focus for a moment: the edit goes on.
    if (!FOldDropped && !DroppedDown() && !FGrid->FBlockKill && FGrid->EditMode && FGrid->EditCtrl == this)
        FGrid->HideInplaceEdit();
    TEsgDateTimePicker::DoExit();
}

// ============================================================ TGridDateTimePicker

TGridDateTimePicker::TGridDateTimePicker(TExStringGrid* AGrid) : TExDateTimePicker(AGrid), FGrid(AGrid) {}

void TGridDateTimePicker::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_WANTSPECIALKEY) {
        TExDateTimePicker::Dispatch(Message);
        if (TExStringGrid::EditorClaimsKey(Message.WParam, FGrid->HasCellValidation()))
            Message.Result = 1;
        return;
    }
    TExDateTimePicker::Dispatch(Message);
}

void TGridDateTimePicker::KeyDown(Word& Key, TShiftState Shift)
{
    const bool validating = FGrid->HasCellValidation();
    if (Key == VK_ESCAPE) {
        // Escape resets the picker to FOriginalDateTime before the cancelled hide.
        SetDate(FGrid->FOriginalDateTime);
        Key = 0;
        // The cell keeps its text as it was before the edit.
        FGrid->FCancelEdit = true;
        FGrid->HideInplaceEdit();
        FGrid->FCancelEdit = false;
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        return;
    }
    if (Key == VK_RETURN) {
        Key = 0;
        // Return commits by hiding the editor, then moves on from the current cell when
        // AdvanceOnEnter is set.
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        if (FGrid->Navigation()->AdvanceOnEnter())
            FGrid->AdvanceToNextCell(FGrid->Col(), FGrid->Row(), false, false, true, false, false);
        return;
    }
    // Tab is handled here only with validation; otherwise it goes to the base picker.
    if (Key == VK_TAB && validating) {
        Key = 0;
        // Closing writes the date and the time into the cell.
        FGrid->TabOutOfEditor(Shift.Contains(ssShift));
        return;
    }
    TExDateTimePicker::KeyDown(Key, Shift);
}

void TGridDateTimePicker::DoExit()
{
    // Unlike TGridDatePicker, the exit closes the edit only while the grid's EditControl is
    // edDateTimeEdit.
    if (!DroppedDown() && !FGrid->FBlockKill && FGrid->EditMode && FGrid->EditControl == edDateTimeEdit)
        FGrid->HideInplaceEdit();
    TExDateTimePicker::DoExit();
}
