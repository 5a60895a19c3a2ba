// TExInplaceEdit: the text editor the grid lays over a cell for the
// text-like editor kinds. It filters typed and pasted characters by the
// cell's kind, completes typed text from the grid's lookup list, decides
// which keys stay in the editor and which end the edit or walk to another
// cell, and validates the text on the way out.

#include "grid/ExGridEditors.h"

#include "grid/ExGrid.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/Menus.h"
#include "platform/Messages.h"

TExInplaceEdit::TExInplaceEdit(TExStringGrid* AGrid) : TInplaceEdit(AGrid), FGrid(AGrid) {}

void TExInplaceEdit::SetWordWrap(bool Value)
{
    // The wrap style only takes effect in CreateParams, so an existing window is recreated.
    FWordWrap = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TExInplaceEdit::SetVAlign(bool Value)
{
    FVAlign = Value;
    // True maps to right justification and false to left justification.
    SetAlignment(Value ? taRightJustify : taLeftJustify);
}

bool TExInplaceEdit::WantsLines() const
{
    // Lines need the multi-line window; a mask or a password keeps one line.
    return FGrid->Multilinecells() && FGrid->EditControl != edPassword && FGrid->GetEditMask(FGrid->Col(), FGrid->Row()).isEmpty();
}

void TExInplaceEdit::CreateParams(TCreateParams& Params)
{
    TInplaceEdit::CreateParams(Params);
    // FWordWrap is refreshed from the grid on every window creation, so a recreated window follows
    // the grid's current setting.
    FWordWrap = FGrid->WordWrap();
    if (WantsLines())
        Params.Style |= ES_MULTILINE;
    if (FGrid->EditControl == edPassword)
        Params.Style = (Params.Style | ES_PASSWORD) & ~DWORD(ES_MULTILINE);
    if (FWordWrap)
        Params.Style &= ~DWORD(ES_AUTOHSCROLL);
    Params.Style |= ES_WANTRETURN;
    // A new window starts with lookup completion enabled (Workmode) and no pending key.
    GotKey = false;
    Workmode = true;
}

void TExInplaceEdit::CreateWnd()
{
    TInplaceEdit::CreateWnd();
    SetPasswordChar(FGrid->EditControl == edPassword ? FGrid->PasswordChar() : QChar());
    // The limit is kept in FLengthLimit and is checked only by WMChar and Paste.
    FLengthLimit = SmallInt(FGrid->GetEditLimit());
}

void TExInplaceEdit::UpdateContents()
{
    // A cell that needs lines when the window has one line, or the other way round, needs a new
    // window, because the multi-line style is fixed at creation.
    if (HandleAllocated() && WantsLines() != MultiLine())
        RecreateWnd();
    SetPasswordChar(FGrid->EditControl == edPassword ? FGrid->PasswordChar() : QChar());
    // The cell's text as it is, whatever the length limit: the limit is the
    // typing's (WMChar, Paste), never the window's, which would cut the text
    // (and a limit left from the column edited before would cut this one).
    {
        const Integer c = FGrid->Col(), r = FGrid->Row();
        // FLoading routes Change to TCustomMaskEdit::Change while the text is being replaced. The
        // editor is emptied first, so the new mask is set on an empty text.
        FLoading = true;
        SetMaxLength(0);
        SetText(QString());
        SetEditMask(FGrid->GetEditMask(c, r));
        SetText(FGrid->GetEditText(c, r));
        FLoading = false;
    }
    // From here on, edits are relayed to the cell again (see Change).
    FGrid->FNoEditChange = false;
    // The editor looks like the cell it covers.
    const Integer c = FGrid->Col(), r = FGrid->Row();
    TGridDrawState state = 0;
    TBrush brush;
    TFont font;
    font.Assign(FGrid->Font());
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment alignment = taLeftJustify;
    TVAlignment valignment = vtaTop;
    bool wrap = false;
    TCellGradientDirection dir = GradientVertical;
    // Fills the brush, font and alignment for the current cell. The gradient, mirror and wrap
    // outputs are not used here.
    FGrid->GetVisualProperties(c, r, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, alignment,
                               valignment, wrap, dir);
    SetColor(brush.Color());
    Font()->Assign(&font);
    SetAlignment(alignment);
    // The edited cell is remembered so that KillFocus can select it again once the focus has left.
    FColE = c;
    FRowE = r;
    FLengthLimit = SmallInt(FGrid->GetEditLimit());
    FGrid->GetEditorProp(FGrid->RealColIndex(c), r, nullptr);
}

void TExInplaceEdit::BoundsChanged()
{
    TInplaceEdit::BoundsChanged();
    // One pixel short of the cell, so that the cell's grid lines stay visible.
    const TRect r = FGrid->CellRect(FGrid->Col(), FGrid->Row());
    // An empty cell rectangle leaves the bounds that the base class set.
    if (!r.IsEmpty())
        SetBounds(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
}

void TExInplaceEdit::Refuse(const QString& OldText)
{
    // The validation has put the text to show (the old one or the handler's)
    // into the cell and the editor already.
    if (FGrid->Navigation()->EditSelectAll())
        SelectAll();
    else
        SetSelStart(Integer(Text().size()));
    FGrid->FOldCellText = OldText;
}

bool TExInplaceEdit::CaretOnFirstLine() const
{
    // A single-line editor counts as being on both its first and last line, so Up and Down always
    // leave it.
    return !MultiLine() || LineFromChar(SelStart()) == 0;
}

bool TExInplaceEdit::CaretOnLastLine() const
{
    // The caret is on the last line when its line is at least the line of the text's end position.
    return !MultiLine() || LineFromChar(SelStart()) >= LineFromChar(Integer(Text().size()));
}

bool TExInplaceEdit::WriteAndValidate()
{
    // FValidating is raised only while the text is written into the cell; the validation that
    // follows runs with it cleared.
    FGrid->FValidating = true;
    FGrid->SetEditedCellText(Text());
    FGrid->FValidating = false;
    return Validate();
}

bool TExInplaceEdit::Validate()
{
    // With no edit pending the validation hands the text back unchanged.
    FGrid->FNewCellText = Text();
    // FNewCellText is primed with the typed text, and after a successful validation callers show
    // FNewCellText.
    return FGrid->ValidateCell(Text());
}

void TExInplaceEdit::WMKeyDown(TMessage& Message)
{
    // The grid sees each key first. FEatReturn is reset so that only an Enter refused during this
    // key swallows the following character.
    FGrid->InplaceEditWMKeyDown(Message);
    FEatReturn = false;
    // Caret position before the key is handled; KeyUp compares it with the text length to detect
    // Right pressed at the end.
    FOldSelStart = SelStart();
    const Word key = Word(Message.WParam);
    const TShiftState shift = KeyDataToShiftState();
    const bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt);
    TNavigation* nav = FGrid->Navigation();
    const bool lines = FGrid->WordWrap() || FGrid->Multilinecells();

    if (key == VK_ESCAPE) {
        SetText(FGrid->FCellCache);
        // The cell gets back its text word for word, also one that an edit
        // mask shows in its own form.
        FGrid->FCancelEdit = true;
        FGrid->HideInplaceEdit();
        FGrid->FCancelEdit = false;
    }
    if (key == 'A' && ctrl && !alt) {
        SelectAll();
        // A zeroed WParam and a Result of 1 mark the key as used, and returning skips the base
        // dispatch.
        Message.WParam = 0;
        Message.Result = 1;
        return;
    }
    // Ctrl+Enter is dropped unless AllowCtrlEnter is on and the cells can hold lines. WMChar drops
    // the matching character under the same test.
    if (key == VK_RETURN && ctrl && !(nav->AllowCtrlEnter() && lines))
        return;
    // Read before any validation, because Refuse stores this value back into FOldCellText.
    const QString oldText = FGrid->FOldCellText;
    if (key == VK_TAB) {
        // Only a validation hands back a text to show; without one the
        // edit keeps what was typed (the last validation's text belongs to
        // another cell).
        if (FGrid->HasCellValidation()) {
            if (!Validate()) {
                Refuse(oldText);
                return;
            }
            SetText(FGrid->FNewCellText);
        }
        FGrid->HideInplaceEdit();
        // With goTabs the grid moves on itself; otherwise a Tab key-down is posted to the grid
        // window.
        if ((FGrid->Options() & goTabs) != 0)
            FGrid->TabToNextCell(shift.Contains(ssShift));
        else
            PostMessage(FGrid, WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    const Integer len = Integer(Text().size());
    // Shift+Left with the caret at 0, or Shift+Right with the caret at the end, writes the text
    // into the cell, validates it, closes the editor and gives the focus to the grid.
    if (nav->CursorWalkEditor() && shift.Contains(ssShift)
        && ((key == VK_LEFT && SelStart() == 0) || (key == VK_RIGHT && SelStart() == len))) {
        if (!WriteAndValidate()) {
            Refuse(oldText);
            Invalidate();
            return;
        }
        SetText(FGrid->FNewCellText);
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        return;
    }
    bool vertical = false;
    // Up on the first line or Down on the last commits the cell. The key still reaches the base
    // dispatch, and the grid's row selection is then reset to the current row.
    if ((key == VK_UP && CaretOnFirstLine()) || (key == VK_DOWN && CaretOnLastLine())) {
        if (!WriteAndValidate()) {
            Refuse(oldText);
            Invalidate();
            return;
        }
        SetText(FGrid->FNewCellText);
        vertical = true;
    }
    // An Enter that adds no line validates first. When the text is refused, the WM_CHAR that
    // follows is swallowed as well.
    if (key == VK_RETURN && !nav->LineFeedOnEnter() && !ctrl) {
        if (!Validate()) {
            Refuse(oldText);
            FEatReturn = true;  // the Enter character that follows is part of the refused key
            return;
        }
        SetText(FGrid->FNewCellText);
    }
    if (key == VK_HOME && !ctrl && !shift.Contains(ssShift) && !MultiLine())
        SetSelStart(0);
    if (key == VK_END && !ctrl && !shift.Contains(ssShift) && !MultiLine())
        SetSelStart(len);
    // With LineFeedOnEnter, Ctrl+Enter goes in as a carriage-return key press and skips the base
    // key-down handling.
    if (key == VK_RETURN && ctrl && nav->LineFeedOnEnter()) {
        QChar cr(u'\r');
        TInplaceEdit::KeyPress(cr);
        return;
    }
    TInplaceEdit::Dispatch(Message);
    if (vertical && FGrid->MouseActions()->DisjunctRowSelect()) {
        FGrid->ClearRowSelect();
        FGrid->SetRowSelect(FGrid->Row(), true);
    }
}

void TExInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // The caret at key-down lets KeyUp tell a Left pressed at position 0 from a Left that has only
    // just moved the caret there.
    FSelKeyDown = SelStart();
    if (Key == VK_RETURN) {
        TNavigation* nav = FGrid->Navigation();
        if (!nav->AllowCtrlEnter()) {
            // Without AllowCtrlEnter, an Enter in a wrapping or multi-line grid clears the grid's
            // editing flag.
            if (FGrid->WordWrap() || FGrid->Multilinecells())
                FGrid->FEditing = false;
        }
        // A line about to be added grows the row first.
        if ((Shift.Contains(ssCtrl) || Shift.Contains(ssShift)) && FGrid->SizeWhileTyping()->Height()
            && FGrid->Multilinecells()) {
            TColumnSize* cs = FGrid->ColumnSize();
            const bool synch = cs->SynchWithGrid();
            cs->SetSynchWithGrid(false);
            // The appended "\r\n " counts the line about to be added; "ab" becomes "ab\r\n ",
            // which is 2 lines. A row that already holds more lines is auto-sized instead. Column
            // synchronisation is off during the resize and is restored after it.
            const Integer n = ::LineCount(Text() + QStringLiteral("\r\n "), true);
            if (n < FGrid->GetRowLineCount(FGrid->Row()))
                FGrid->AutoSizeRow(FGrid->Row(), 0);
            else
                FGrid->SizeRowToLines(FGrid->Row(), n, FGrid->GetYPadding());
            cs->SetSynchWithGrid(synch);
            if (FGrid->OnEndRowSize)
                FGrid->OnEndRowSize(FGrid, FGrid->Row());
        }
    } else if (Key == VK_BACK || Key == VK_DELETE) {
        // Backspace and Delete turn off Workmode, so DoChange does not complete the text again
        // after a deletion.
        Workmode = false;
    } else if (Key == VK_UP && !CaretOnFirstLine()) {
        return;  // the editor walks its own lines
    } else if (Key == VK_DOWN && !CaretOnLastLine()) {
        return;
    } else if (Key != VK_RETURN) {
        Workmode = true;
    }
    // All other keys reach the grid's handler first and then the base editor.
    FGrid->InplaceEditKeyDown(Key, Shift);
    TInplaceEdit::KeyDown(Key, Shift);
}

// Decides whether Ch may be typed into an editor of the given kind and may rewrite Ch for the case
// kinds. Some rejections beep; the thousand separator and a stray comma or dot are dropped
// silently. Codes 8, 9, 13 and 27 are backspace, tab, carriage return and escape.
bool AcceptEditorChar(TExStringGrid* Grid, TEditorType Kind, QChar& Ch, const QString& Text, Integer SelStart,
                      const QString& SelText, bool Ctrl)
{
    const char16_t c = Ch.unicode();
    const bool control = c == 8 || c == 9 || c == 13 || c == 27;
    auto beep = [] { MessageBeep(0); return false; };
    // Ctrl combinations (undo and redo among them) are the edit's commands,
    // not characters typed: no kind filters them.
    if (Ctrl && c < 32 && c != 10 && c != 13)
        return true;
    switch (Kind) {
    case edNumeric:
        if (control || (c >= u'0' && c <= u'9'))
            return true;
        // A minus is allowed once and only at the start: typing it at caret 0 in "12" gives "-12",
        // while at caret 1 it beeps.
        if (c == u'-' && !Text.contains(u'-') && SelStart == 0)
            return true;
        return beep();
    case edPositiveNumeric:
        if (control || (c >= u'0' && c <= u'9'))
            return true;
        return beep();
    case edFloat:
    case edPositiveFloat: {
        if (control || (c >= u'0' && c <= u'9'))
            return true;
        const QChar dec = FormatSettings().DecimalSeparator, thousand = FormatSettings().ThousandSeparator;
        // A second decimal separator is refused unless the selection contains the existing one,
        // which the typed separator then replaces.
        if (Ch == dec)
            return !Text.contains(dec) || SelText.contains(dec);
        if (Ch == thousand)
            return false;
        if (c == u'-') {
            if (Kind == edPositiveFloat)
                return false;
            if ((SelStart == 0 && !Text.contains(u'-')) || SelText.contains(u'-'))
                return true;
            return beep();
        }
        // A comma or dot that is not the locale's decimal separator is dropped without a beep.
        if (c == u',' || c == u'.')
            return false;
        // Ctrl combinations (copy, paste, cut) still reach the edit.
        return Ctrl;
    }
    case edCapital:
    case edUpperCase:
        // edCapital and edUpperCase both turn each typed character into upper case here.
        Ch = Ch.toUpper();
        return true;
    case edLowerCase:
        Ch = Ch.toLower();
        return true;
    case edValidChars: {
        if (c == 8 || c == 13)
            return true;
        const QString valid = Grid->ValidChars();
        // A non-empty ValidChars string decides. When it is empty, ValidCharSet decides, and only
        // for codes up to 255.
        if (!valid.isEmpty() ? valid.contains(Ch) : (c <= 255 && Grid->ValidCharSet().contains(Ch)))
            return true;
        return beep();
    }
    default:
        return true;
    }
}

bool TExInplaceEdit::AcceptChar(QChar& Ch)
{
    return AcceptEditorChar(FGrid, FGrid->EditControl, Ch, Text(), SelStart(), SelText(),
                            KeyDataToShiftState().Contains(ssCtrl));
}

void TExInplaceEdit::WMChar(TMessage& Message)
{
    QChar ch(char16_t(Message.WParam));
    if (FEatReturn && ch == u'\r') {
        FEatReturn = false;
        return;
    }
    const TShiftState shift = KeyDataToShiftState();
    const bool ctrl = shift.Contains(ssCtrl);
    TNavigation* nav = FGrid->Navigation();
    const bool lines = FGrid->WordWrap() || FGrid->Multilinecells();
    // A '.' whose LParam has bit 0x400000 set becomes the locale's decimal separator when
    // ExcelStyleDecimalSeparator is on.
    if (ch == u'.' && (Message.LParam & 0x400000) != 0 && FGrid->ExcelStyleDecimalSeparator())
        ch = FormatSettings().DecimalSeparator;
    // Ctrl+A arrives as code 1; selecting all is already done in WMKeyDown.
    if (ctrl && ch.unicode() == 1)
        return;
    const bool ctrlEnter = ctrl && (ch.unicode() == 10 || ch.unicode() == 13);
    if (ctrlEnter && !(nav->AllowCtrlEnter() && lines))
        return;
    // The clipboard keys go the edit's clipboard road.
    if (ch.unicode() == 22 || ch.unicode() == 3 || ch.unicode() == 24) {
        Perform(ch.unicode() == 22 ? WM_PASTE : ch.unicode() == 3 ? WM_COPY : WM_CUT);
        return;
    }
    const Integer len = Integer(Text().size());
    // With no selection, a character that would go past the limit is dropped, but Backspace,
    // Escape, Enter and Ctrl+Enter still pass. With a limit of 5 and "abcde", 'f' is dropped; with
    // "bc" selected it replaces the selection.
    if (FLengthLimit > 0 && len >= FLengthLimit && SelLength() == 0 && ch.unicode() != 8 && ch.unicode() != 27
        && ch.unicode() != 13 && !ctrlEnter)
        return;
    const TEditorType kind = FGrid->EditControl;
    const bool textKind = kind == edNormal || kind == edCapital || kind == edMixedCase || kind == edLowerCase
                          || kind == edUpperCase || kind == edValidChars;
    // For the text kinds, Enter with LineFeedOnEnter is sent as a line feed and bypasses the
    // character filter.
    if (textKind && ch.unicode() == 13 && nav->LineFeedOnEnter()) {
        Message.WParam = u'\n';
        TInplaceEdit::Dispatch(Message);
        return;
    }
    if (!ctrlEnter && !AcceptChar(ch))
        return;
    // AcceptChar may have changed the character's case, so the result is written back into the
    // message.
    Message.WParam = ch.unicode();
    const Integer caret = SelStart();
    const QString before = Text();
    // The key press handlers, then the character typed (at once: the steps
    // below see the text with it).
    TInplaceEdit::Dispatch(Message);
    // Control characters, and characters that left the text unchanged, skip the steps below.
    if (ch.unicode() < 32 || Text() == before)
        return;
    if (kind == edMixedCase) {
        if (const QString mixed = ToMixedCase(Text()); mixed != Text())
            SetText(mixed);
        // The caret is set one past its position before dispatch, that is, after the character
        // just typed.
        SetSelStart(caret + 1);
    }
    const QString text = Text();
    const Integer typed = Integer(text.size());
    const bool atEnd = SelLength() == 0 && SelStart() == typed;
    const Integer maxLen = FGrid->MaxEditLength();
    // A full cell, or a filled mask, moves on as Enter would.
    const bool full = nav->AdvanceOnEnter() && maxLen > 0 && typed == maxLen;
    const bool filled = !EditMask().isEmpty() && !text.contains(u' ');
    if (nav->AdvanceAuto() && atEnd && (full || filled)) {
        QChar enter(u'\r');
        FGrid->KeyPress(enter);
    }
}

void TExInplaceEdit::KeyPress(QChar& Key)
{
    // An Enter that fails validation puts the current cell text back and is eaten (Key set to 0).
    if (Key == QChar(u'\r') && !FGrid->Navigation()->LineFeedOnEnter() && !Validate()) {
        SetText(FGrid->GetCurrentCell());
        Key = QChar(0);
        return;
    }
    TInplaceEdit::KeyPress(Key);
}

void TExInplaceEdit::KeyUp(Word& Key, TShiftState Shift)
{
    TNavigation* nav = FGrid->Navigation();
    const Integer len = Integer(Text().size());
    const bool plain = Shift.Empty() && SelLength() == 0;
    // Left walks out only when the caret was already at 0 at key-down. Right compares the caret
    // position taken in WMKeyDown with the text length.
    const bool left = Key == VK_LEFT && plain && SelStart() == 0 && FSelKeyDown == 0;
    const bool right = Key == VK_RIGHT && plain && FOldSelStart == len;
    if (nav->CursorWalkEditor() && (left || right)) {
        // The key is zeroed so the base does not handle it; the grid takes over with the direction
        // and the text.
        Key = 0;
        FGrid->CursorWalkOut(right, Text());
        return;
    }
    TInplaceEdit::KeyUp(Key, Shift);
    // DoChange runs the lookup completion after each key-up.
    DoChange();
    // The cell grows with what was typed.
    TSizeWhileTyping* sw = FGrid->SizeWhileTyping();
    if (sw->Width())
        FGrid->DoAutoSizeCol(FGrid->Col(), true);
    // The height follows only with word wrap on, and column synchronisation is suspended as in
    // KeyDown.
    if (sw->Height() && FGrid->WordWrap()) {
        TColumnSize* cs = FGrid->ColumnSize();
        const bool synch = cs->SynchWithGrid();
        cs->SetSynchWithGrid(false);
        FGrid->AutoSizeRow(FGrid->Row(), 0);
        cs->SetSynchWithGrid(synch);
        if (FGrid->OnEndRowSize)
            FGrid->OnEndRowSize(FGrid, FGrid->Row());
    }
}

// Completes the text left of the caret from the first lookup item that starts with it,
// case-insensitively unless LookupCaseSensitive is on, and selects the added part. Typing "ap"
// against "Apple" gives "ap" + "ple" = "apple", selected from 2 for 3 characters. Any text after
// the caret is replaced, and at most 255 characters of the item's tail are used.
bool CompleteFromLookup(TExStringGrid* Grid, TCustomEdit* Edit)
{
    // Gives up when a selection exists, lookup is off, the list is missing or empty, or nothing
    // lies left of the caret.
    if (Edit->SelLength() != 0 || !Grid->Lookup())
        return false;
    TStringList* items = Grid->LookupItems();
    if (items == nullptr || items->Count() == 0)
        return false;
    const bool cs = Grid->LookupCaseSensitive();
    const QString text = Edit->Text();
    const QString typed = text.left(Edit->SelStart());
    if (typed.isEmpty())
        return false;
    const QString p = cs ? typed : typed.toUpper();
    for (Integer i = 0; i < items->Count(); ++i) {
        const QString item = items->Strings(i);
        if ((cs ? item : item.toUpper()).startsWith(p)) {
            const QString full = text.left(p.size()) + item.mid(p.size(), 255);
            Edit->SetText(full);
            Edit->SetSelStart(Integer(p.size()));
            Edit->SetSelLength(Integer(full.size() - p.size()));
            return true;
        }
    }
    return false;
}

void TExInplaceEdit::DoChange()
{
    // Completion happens only in Workmode, and a completion clears GotKey.
    if (Workmode && CompleteFromLookup(FGrid, this))
        GotKey = false;
}

void TExInplaceEdit::Paste()
{
    // allow starts as whether the clipboard holds text. OnClipboardPaste may veto the paste, and
    // OnClipboardBeforePasteCell may change s or veto it.
    bool allow = Clipboard()->HasText();
    QString s = Clipboard()->AsText();
    const Integer col = FGrid->Col(), row = FGrid->Row();
    if (FGrid->OnClipboardPaste)
        FGrid->OnClipboardPaste(this, allow);
    if (allow && FGrid->OnClipboardBeforePasteCell)
        FGrid->OnClipboardBeforePasteCell(this, col, row, s, allow);
    if (allow) {
        // A CR-LF is dropped only when its first occurrence ends the text: "42\r\n" pastes as
        // "42".
        if (const Integer crlf = Integer(s.indexOf(QStringLiteral("\r\n"))); crlf >= 0 && crlf == s.size() - 2)
            s.chop(2);
        const Integer start = SelStart(), selLen = SelLength();
        QString n = Text();
        n.replace(start, selLen, s);
        // The limit stops a paste that would make the text longer than it;
        // a text longer already (read from a file) may be changed in place.
        if (FLengthLimit < 1 || FLengthLimit >= n.size() || n.size() <= Text().size()) {
            const TEditorType kind = FGrid->EditControl;
            // The integer kinds take the result only when NumericTextKind returns 0, the float
            // kinds when it returns 0 or 1, and the positive kinds also refuse any minus.
            const Integer numKind = NumericTextKind(n);
            bool take = true;
            switch (kind) {
            case edNumeric:
            case edPositiveNumeric: take = numKind == 0 && (!n.contains(u'-') || kind == edNumeric); break;
            case edFloat:
            case edPositiveFloat: take = (numKind == 0 || numKind == 1) && (!n.contains(u'-') || kind == edFloat); break;
            case edMixedCase: n = ToMixedCase(n); break;
            case edLowerCase: n = n.toLower(); break;
            case edUpperCase: n = n.toUpper(); break;
            case edValidChars:
                // Every character must be in ValidChars, with no fallback to ValidCharSet, so an
                // empty ValidChars refuses any non-empty text.
                for (QChar ch : n)
                    take = take && FGrid->ValidChars().contains(ch);
                break;
            default: break;
            }
            if (take) {
                ReplaceText(n);
                // A replaced selection ends up selecting the pasted text; otherwise the caret goes
                // after it.
                SetSelStart(start);
                if (selLen > 0)
                    SetSelLength(Integer(s.size()));
                else
                    SetSelStart(start + Integer(s.size()));
            }
        }
    }
    // The cell receives the editor's text whether or not the paste was taken, and then
    // OnClipboardAfterPasteCell runs.
    FGrid->SetCurrentCellEditText(Text());
    if (FGrid->OnClipboardAfterPasteCell)
        FGrid->OnClipboardAfterPasteCell(this, col, row, Text());
}

void TExInplaceEdit::EndAsLeft()
{
    // Closed even when a handler raises.
    struct TClose {
        TExInplaceEdit* E;
        ~TClose()
        {
            // The destructor runs when EndAsLeft returns or unwinds, so the editor is hidden and
            // both edit flags are cleared either way.
            E->FGrid->HideInplaceEdit();
            E->FGrid->FEditing = false;
            E->FGrid->EditMode = false;
        }
    } close{this};
    // The validation result is ignored; the editor shows whatever the cell holds afterwards.
    Validate();
    SetText(FGrid->GetCurrentCell());
}

void TExInplaceEdit::KillFocus(TMessage& Message)
{
    if (FMenuUp)
        return;  // the edit's menu takes the focus only while it is up
    FGrid->FStartEditChar.clear();
    // With LookupHistory on, a non-empty text that is not yet in the lookup list is added to it.
    if (FGrid->LookupHistory() && !Text().isEmpty() && FGrid->LookupItems()->IndexOf(Text()) < 0)
        FGrid->LookupItems()->Add(Text());
    FGrid->InplaceEditFormula(false);
    TInplaceEdit::Dispatch(Message);
    // While Alt+Backspace is held (tracked in WndProc), the steps below are skipped.
    if (FAltBack)
        return;
    // The focus goes to another window of the program or to another program.
    auto* to = reinterpret_cast<HWND>(Message.WParam);
    // WM_KILLFOCUS carries the window receiving the focus in WParam, and FindControl maps it to a
    // control.
    const bool elsewhere = FindControl(to) != FGrid && FindControl(to) != this;
    // The edit ends when the focus leaves the grid.
    if (elsewhere && (FGrid->EditMode || FGrid->EditorMode()))
        EndAsLeft();
    // The remembered cell is selected again only while it still lies inside the grid's column and
    // row counts.
    if (elsewhere && FColE >= 0 && FRowE >= 0 && FColE < FGrid->ColCount() && FRowE < FGrid->RowCount())
        FGrid->SelectCell(FColE, FRowE);
    FGotFocus = false;
    {
        const bool old = FGrid->FNoEditChange;
        // FNoEditChange stops Change from relaying the reset text back to the cell; the previous
        // value is restored afterwards.
        FGrid->FNoEditChange = true;
        if (elsewhere)
            SetText(FGrid->GetCurrentCell());
        FGrid->FNoEditChange = old;
    }
    FGrid->InplaceEditCaretChanged(Text(), -1);
}

void TExInplaceEdit::SetFocusMessage(TMessage& Message)
{
    if (FMenuUp)
        return;  // back from the edit's menu: caret and selection stay
    TInplaceEdit::Dispatch(Message);
    FGotFocus = true;
    FGrid->FNoEditChange = false;
    // The limit is reread on each focus because the current column may have changed.
    FLengthLimit = SmallInt(FGrid->GetEditLimit());
    // A masked editor entered from the keyboard selects the first mask position when
    // ImproveMaskSel is on. Otherwise the caret goes to the end unless EditSelectAll is on.
    if (!EditMask().isEmpty() && !FGrid->LButFlg && FGrid->Navigation()->ImproveMaskSel()) {
        SetSelStart(0);
        SetSelLength(1);
    } else if (!FGrid->Navigation()->EditSelectAll()) {
        SetSelStart(Integer(Text().size()));
    }
    // Opened by a click: the caret goes where the user clicked.
    if (FGrid->LButFlg) {
        const TPoint p = ScreenToClient(GetCursorPos());
        if (p.X >= 0 && p.X <= Width() && p.Y >= 0 && p.Y <= Height()) {
            // EM_CHARFROMPOS returns the character index in its low word. On -1, LButFlg stays set
            // and the caret stays where it was.
            const LRESULT i = Perform(EM_CHARFROMPOS, 0, PointToLParam(p));
            if (i != -1) {
                SetSelStart(Integer(LOWORD(WPARAM(i))));
                SetSelLength(0);
                FGrid->LButFlg = false;
            }
        }
    }
}

void TExInplaceEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_CHAR: WMChar(Message); return;
    case WM_KEYUP: {
        TInplaceEdit::Dispatch(Message);
        // The caret is reported only when it is past the start of the text.
        if (SelStart() > 0) {
            FGrid->InplaceEditCaretChanged(Text(), SelStart());
        }
        // Formula mode follows whether the text starts with '='.
        FGrid->InplaceEditFormula(Text().startsWith(u'='));
        return;
    }
    case WM_PASTE: Paste(); return;
    case WM_COPY:
    case WM_CUT: {
        bool allow = true;
        // Copy and cut share this path; their event may veto them, and nothing is copied without a
        // selection.
        const auto& ev = Message.Msg == WM_COPY ? FGrid->OnClipboardCopy : FGrid->OnClipboardCut;
        if (ev)
            ev(this, allow);
        if (allow && SelLength() > 0) {
            Clipboard()->SetAsText(SelText());
            if (Message.Msg == WM_CUT)
                ReplaceSelection(QString());  // undone as typing is
        }
        return;
    }
    case WM_SETFOCUS: SetFocusMessage(Message); return;
    case WM_KILLFOCUS: KillFocus(Message); return;
    case WM_CONTEXTMENU: ContextMenu(Message); return;
    case WM_LBUTTONDBLCLK:
        TInplaceEdit::Dispatch(Message);
        if (FGrid->OnDblClickCell)
            FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
        return;
    case CM_WANTSPECIALKEY:
        TInplaceEdit::Dispatch(Message);
        // Tab is claimed as a special key only when cell validation exists, so that WMKeyDown can
        // validate on Tab.
        if (Message.WParam == VK_TAB && FGrid->HasCellValidation())
            Message.Result = 1;
        return;
    default: TInplaceEdit::Dispatch(Message); return;
    }
}

void TExInplaceEdit::ContextMenu(TMessage& Message)
{
    // The built-in menu is shown only when neither a PopupMenu nor an OnContextPopup handler is
    // set.
    if (PopupMenu() != nullptr || OnContextPopup) {
        TInplaceEdit::Dispatch(Message);
        return;
    }
    TPopupMenu menu(nullptr);
    auto add = [&](const QString& caption, bool enabled, std::function<void()> act) {
        auto* item = new TMenuItem(nullptr);  // the menu's items own it
        item->SetCaption(caption);
        item->SetEnabled(enabled);
        if (act)
            item->OnClick = [act = std::move(act)](TObject*) { act(); };
        menu.Items()->Add(item);
    };
    const bool selected = SelLength() > 0;
    add(QStringLiteral("&Undo"), CanUndo(), [this] { Undo(); });
    add(QStringLiteral("-"), true, nullptr);
    add(QStringLiteral("Cu&t"), selected, [this] { Perform(WM_CUT); });
    add(QStringLiteral("&Copy"), selected, [this] { Perform(WM_COPY); });
    add(QStringLiteral("&Paste"), Clipboard()->HasText(), [this] { Perform(WM_PASTE); });
    add(QStringLiteral("&Delete"), selected, [this] { ReplaceSelection(QString()); });
    add(QStringLiteral("-"), true, nullptr);
    add(QStringLiteral("Select &All"), !Text().isEmpty(), [this] { SelectAll(); });
    TPoint at = PointFromLParam(Message.LParam);
    if (at.X == -1 && at.Y == -1)  // from the keyboard: at the editor
        at = ClientToScreen(TPoint(0, Height()));
    // FMenuUp stays true for the Popup call; meanwhile KillFocus and SetFocusMessage return at
    // once.
    FMenuUp = true;
    menu.Popup(at.X, at.Y);
    FMenuUp = false;
    Message.Result = 1;
}

void TExInplaceEdit::WndProc(TMessage& Message)
{
    // Alt+Backspace arrives as a system key, and FAltBack stays true from its key-down to its
    // key-up.
    if (Message.Msg == WM_SYSKEYDOWN && Message.WParam == VK_BACK)
        FAltBack = true;
    else if (Message.Msg == WM_SYSKEYUP && Message.WParam == VK_BACK)
        FAltBack = false;
    TInplaceEdit::WndProc(Message);
}

void TExInplaceEdit::Change()
{
    // While the cell's text is loaded the cell does not follow the editor.
    if (FLoading)
        TCustomMaskEdit::Change();
    else
        TInplaceEdit::Change();
    // The text is relayed to the grid unless FNoEditChange is set, for example while KillFocus
    // resets the text.
    if (!FGrid->FNoEditChange)
        RelayEditChange(FGrid, Text());
}
