// TGridEditBtn, TGridUnitEditBtn and TGridButton: the grid's editors that
// carry a button. The button gives the application the value to change
// through OnEllipsClick.

#include "grid/ExGridEditors.h"

#include "grid/ExGrid.h"
#include "platform/Clipboard.h"
#include "platform/Messages.h"

namespace {

// Keys the button editors handle themselves rather than pass to the base edit: Tab, Return,
// Escape, Page Up, Page Down, Up and Down.
bool IsButtonEditorKey(Word Key)
{
    return Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP
           || Key == VK_DOWN;
}

} // namespace

// ============================================================ TGridEditBtn

TGridEditBtn::TGridEditBtn(TExStringGrid* AGrid) : TEsgEditBtn(AGrid), FGrid(AGrid) {}

// The base click runs first. The text then goes through EllipsClick and is replaced by its result,
// and it is all selected so the next keystroke overwrites it. With FStopEditAfterClick the editor
// also closes and focus goes back to the grid.
void TGridEditBtn::ClickButton()
{
    TEsgEditBtn::ClickButton();
    SetText(FGrid->EllipsClick(Text()));
    SelectAll();
    Invalidate();
    if (FStopEditAfterClick) {
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus())
            FGrid->SetFocus();
    }
}

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift)
{
    // The grid's OnKeyDown hears only ordinary keys; the special ones are handled below.
    const bool special = IsButtonEditorKey(Key);
    if (!special && FGrid->OnKeyDown)
        FGrid->OnKeyDown(FGrid, Key, Shift);
    // Backspace and Delete turn WorkMode off so that KeyUp does not autocomplete back the text
    // just removed.
    WorkMode = Key != VK_BACK && Key != VK_DELETE;
    // The caret is recorded before the key moves it, so KeyUp can tell that Left was pressed with
    // the caret already at 0.
    FSelKeyDown = SelStart();
    // Ctrl combinations, ordinary keys and a key the grid's handler zeroed all go to the base edit
    // unchanged.
    if (Shift.Contains(ssCtrl) || !special || Key == 0) {
        TEsgEditBtn::KeyDown(Key, Shift);
        return;
    }
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    const TEditorType kind = FGrid->EditControl;
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        // On success the editor shows the cell's stored text; on refusal it shows FNewCellText. A
        // refused Tab puts the caret at the end, and any other key selects all and sets
        // FNoAutoAdvance so the grid stays on the cell.
        const bool ok = FGrid->CommitEditorText(this, Text());
        SetText(ok ? FGrid->GetCurrentCell() : FGrid->FNewCellText);
        if (!ok) {
            if (Key == VK_TAB) {
                SetSelStart(Integer(Text().size()));
            } else {
                SelectAll();
                FGrid->FNoAutoAdvance = true;
            }
            Invalidate();
            Key = 0;
            // EditControl is put back to the kind read before the commit.
            FGrid->EditControl = kind;
            return;
        }
        // With validation, Tab either leaves through TabOutOfEditor when goTabs is set, or posts
        // Tab to the grid so that it arrives after this edit has ended.
        if (Key == VK_TAB && FGrid->HasCellValidation()) {
            if ((FGrid->Options() & goTabs) != 0) {
                FGrid->TabOutOfEditor(Shift.Contains(ssShift));
                Key = 0;
                return;
            }
            PostMessage(FGrid, WM_KEYDOWN, VK_TAB, 0);
        }
    }
    // Escape puts back the text from FCellCache before the edit is closed.
    if (Key == VK_ESCAPE)
        SetText(FGrid->FCellCache);
    const Word key = Key;
    Key = 0;
    // Escape leaves the cell's text as it was: the editor may show it in
    // its own form (a mask fills its blanks).
    FGrid->FCancelEdit = key == VK_ESCAPE;
    // The real key goes to DoneInplaceEdit after Key was zeroed, so the base edit never handles
    // it.
    FGrid->DoneInplaceEdit(key, Shift);
    FGrid->FCancelEdit = false;
}

void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift)
{
    if (FGrid->OnKeyUp)
        FGrid->OnKeyUp(FGrid, Key, Shift);
    // With no Shift and no selection, Right at the end of the text or Left with the caret at 0
    // leaves the editor for the neighbouring cell. For example, with text "abc" and the caret at
    // 3, Right walks out forward.
    if (FGrid->Navigation()->CursorWalkEditor() && Shift.Empty() && SelLength() == 0
        && ((Key == VK_RIGHT && SelStart() == Integer(Text().size())) || (Key == VK_LEFT && FSelKeyDown == 0))) {
        const bool forward = Key == VK_RIGHT;
        Key = 0;
        FGrid->CursorWalkOut(forward, Text());
        return;
    }
    // The key-up of Return is not passed on to the mask edit.
    if (Key != VK_RETURN)
        TCustomMaskEdit::KeyUp(Key, Shift);
    // Completion from the grid's lookup runs only after keys other than Backspace and Delete.
    if (WorkMode)
        CompleteFromLookup(FGrid, this);
}

void TGridEditBtn::KeyPress(QChar& Key)
{
    if (FGrid->OnKeyPress)
        FGrid->OnKeyPress(FGrid, Key);
    // A Tab character is dropped once the grid's OnKeyPress has seen it.
    if (Key == QChar(u'\t'))
        return;
    TEsgEditBtn::KeyPress(Key);
}

void TGridEditBtn::Paste()
{
    // Pasting is allowed only when the clipboard has text. OnClipboardPaste can veto it, and
    // OnClipboardBeforePasteCell gets the cell and the text and can change s or veto.
    bool allow = Clipboard()->HasText();
    QString s = Clipboard()->AsText();
    if (FGrid->OnClipboardPaste)
        FGrid->OnClipboardPaste(this, allow);
    if (allow && FGrid->OnClipboardBeforePasteCell)
        FGrid->OnClipboardBeforePasteCell(this, FGrid->Col(), FGrid->Row(), s, allow);
    if (!allow)
        return;
    // A single CRLF is dropped only when it is the last two characters: "12\r\n" becomes "12",
    // while "a\r\nb" stays as it is.
    if (const qsizetype crlf = s.indexOf(QStringLiteral("\r\n")); crlf >= 0 && crlf == s.size() - 2)
        s.chop(2);
    const Integer start = SelStart(), selLen = SelLength();
    QString n = Text();
    // The selection is replaced, or the text is inserted at the caret when nothing is selected,
    // and the result is handed to the grid's current cell.
    n.replace(start, selLen, s);
    SetText(n);
    FGrid->SetCurrentCellEditText(Text());
    SetSelStart(start);
    // A replaced selection leaves the pasted text selected; otherwise the caret moves past it. For
    // example, pasting "xy" at 2 leaves the caret at 4.
    if (selLen > 0)
        SetSelLength(Integer(s.size()));
    else
        SetSelStart(start + Integer(s.size()));
}

void TGridEditBtn::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CHAR: {
        QChar ch(char16_t(Message.WParam));
        // CR and Tab characters are swallowed here because KeyDown has already acted on their
        // keys.
        if (ch == u'\r' || ch == u'\t') {
            Message.Result = 1;
            return;
        }
        const TEditorType kind = FGrid->EditControl;
        if (kind == edNumericEditBtn || kind == edFloatEditBtn) {
            // Ctrl lets the clipboard keys through.
            const bool ctrl = KeyDataToShiftState().Contains(ssCtrl);
            if (!ctrl && !AcceptEditorChar(FGrid, kind == edNumericEditBtn ? edNumeric : edFloat, ch, Text(),
                                           SelStart(), SelText(), ctrl))
                return;
            Message.WParam = ch.unicode();
        }
        break;
    }
    case WM_PASTE:
        // WM_PASTE never reaches the base edit; it pastes through Paste only when the editor is
        // enabled and not read-only.
        if (EditorEnabled() && !ReadOnly())
            Paste();
        return;
    case WM_LBUTTONDBLCLK:
        TEsgEditBtn::Dispatch(Message);
        // OnDblClickCell receives the row before the column.
        if (FGrid->OnDblClickCell)
            FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
        return;
    case CM_WANTSPECIALKEY:
        TEsgEditBtn::Dispatch(Message);
        // Whether the grid's special keys are claimed depends on cell validation, the same as for
        // the combo and the date pickers.
        if (TExStringGrid::EditorClaimsKey(Message.WParam, FGrid->HasCellValidation()))
            Message.Result = 1;
        return;
    default: break;
    }
    TEsgEditBtn::Dispatch(Message);
}

void TGridEditBtn::Change()
{
    TEsgEditBtn::Change();
    // Every change of the text is relayed to the grid after the base change handling.
    RelayEditChange(FGrid, Text());
}

void TGridEditBtn::DoExit()
{
    // The grid is told of the exit before the base exit handling runs.
    FGrid->SpecialEditorExit(this);
    TEsgEditBtn::DoExit();
}

// ============================================================ TGridUnitEditBtn

TGridUnitEditBtn::TGridUnitEditBtn(TExStringGrid* AGrid) : TEsgUnitEditBtn(AGrid), FGrid(AGrid) {}

void TGridUnitEditBtn::ClickButton()
{
    // The application's say on the value first, then the units to choose from.
    SetText(FGrid->EllipsClick(Text()));
    SelectAll();
    Invalidate();
    // The base click runs last, once the text has been replaced and selected.
    TEsgUnitEditBtn::ClickButton();
}

void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift)
{
    // Ctrl combinations and ordinary keys go to the base editor; unlike TGridEditBtn, the grid's
    // OnKeyDown is not called here.
    if (!IsButtonEditorKey(Key) || Shift.Contains(ssCtrl)) {
        TEsgUnitEditBtn::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        if (!FGrid->CommitEditorText(this, GetTextAndUnit())) {
            // The text the validation shows, split into value and unit again.
            SetUnitID(QString());
            SetText(FGrid->GetCurrentCell());
            SetTextAndUnit(FGrid->GetCurrentCell());
            Key = 0;
            FGrid->FNoAutoAdvance = true;
            return;
        }
        // On success the editor is likewise reloaded from the cell's stored text, with the unit
        // cleared first so that SetTextAndUnit can split it again.
        SetUnitID(QString());
        SetText(FGrid->GetCurrentCell());
        SetTextAndUnit(FGrid->GetCurrentCell());
    }
    TNavigation* nav = FGrid->Navigation();
    const Word key = Key;
    Key = 0;
    // Return with AdvanceOnEnter closes the editor, gives the grid focus and moves on from the
    // current cell, without going through DoneInplaceEdit.
    if (key == VK_RETURN && nav->AdvanceOnEnter()) {
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        FGrid->AdvanceToNextCell(FGrid->Col(), FGrid->Row(), false, false, true, false, false);
        return;
    }
    // Tab with goTabs leaves the editor through TabOutOfEditor, in reverse when Shift is held.
    if (key == VK_TAB && (FGrid->Options() & goTabs) != 0) {
        FGrid->TabOutOfEditor(Shift.Contains(ssShift));
        return;
    }
    if (key == VK_ESCAPE) {
        SetUnitID(QString());
        SetText(FGrid->GetCurrentCell());
    }
    // Only Escape marks the close as cancelled, and the flag is cleared once DoneInplaceEdit
    // returns.
    FGrid->FCancelEdit = key == VK_ESCAPE;
    FGrid->DoneInplaceEdit(key, Shift);
    FGrid->FCancelEdit = false;
}

void TGridUnitEditBtn::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CHAR: {
        QChar ch(char16_t(Message.WParam));
        // CR is swallowed with a zero result because KeyDown has already handled Return.
        if (ch == u'\r') {
            Message.Result = 0;
            return;
        }
        const TEditorType kind = FGrid->EditControl;
        if (kind == edNumericUnitEditBtn || kind == edFloatUnitEditBtn) {
            if (!AcceptEditorChar(FGrid, kind == edNumericUnitEditBtn ? edNumeric : edFloat, ch, Text(), SelStart(),
                                  SelText(), KeyDataToShiftState().Contains(ssCtrl)))
                return;
            Message.WParam = ch.unicode();
        }
        break;
    }
    case CM_WANTSPECIALKEY:
        TEsgUnitEditBtn::Dispatch(Message);
        // Unlike the other editors, the key claim here depends on goTabs instead of cell
        // validation.
        if (TExStringGrid::EditorClaimsKey(Message.WParam, (FGrid->Options() & goTabs) != 0))
            Message.Result = 1;
        return;
    default: break;
    }
    TEsgUnitEditBtn::Dispatch(Message);
}

void TGridUnitEditBtn::DoExit()
{
    FGrid->SpecialEditorExit(this);
    TEsgUnitEditBtn::DoExit();
}

// ============================================================ TGridButton

TGridButton::TGridButton(TExStringGrid* AGrid) : TButton(AGrid), FGrid(AGrid) {}

// The caption goes through EllipsClick and the result becomes the edited cell's text.
void TGridButton::RoundTrip()
{
    SetCaption(FGrid->EllipsClick(Caption()));
    FGrid->SetEditedCellText(Caption());
}

void TGridButton::HideButton()
{
    FGrid->HideInplaceEdit();
    if (FGrid->CanFocus())
        FGrid->SetFocus();
}

void TGridButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONUP:
        // A click runs the round trip only while the button sits on the grid.
        if (Parent() == FGrid)
            RoundTrip();
        break;
    case CM_WANTSPECIALKEY:
        // Escape and the arrow keys from VK_LEFT to VK_DOWN are claimed so that they reach KeyDown
        // and do not move focus.
        if (Message.WParam == VK_ESCAPE || (Message.WParam >= VK_LEFT && Message.WParam <= VK_DOWN)) {
            Message.Result = 1;
            return;
        }
        break;
    default: break;
    }
    TButton::Dispatch(Message);
}

void TGridButton::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        Key = 0;
        HideButton();
        // Escape closes the button, puts back the cell's cached text, and then sends Escape to the
        // grid itself.
        FGrid->RestoreCellFromCache();
        SendMessage(FGrid, WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    if (Key >= VK_LEFT && Key <= VK_DOWN) {
        const Word key = Key;
        Key = 0;
        HideButton();
        // An arrow key closes the button and is sent to the grid as both a key-down and a key-up,
        // synchronously, so the grid moves as if the key had been pressed there.
        SendMessage(FGrid, WM_KEYDOWN, key, 0);
        SendMessage(FGrid, WM_KEYUP, key, 0);
        return;
    }
    TButton::KeyDown(Key, Shift);
}

void TGridButton::KeyUp(Word& Key, TShiftState Shift)
{
    // Releasing Space runs the same round trip as a click and keeps focus on the button.
    if (Key == VK_SPACE) {
        RoundTrip();
        if (CanFocus())
            SetFocus();
        Invalidate();
    }
    TButton::KeyUp(Key, Shift);
}

void TGridButton::DoExit()
{
    // The grid is told of the exit before the base exit handling runs.
    FGrid->SpecialEditorExit(this);
    TButton::DoExit();
}
