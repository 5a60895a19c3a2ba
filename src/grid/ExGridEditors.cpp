// TExStringGrid: which editor a cell gets when editing starts, the placing,
// filling and showing of a special editor, the writing back of its value,
// the editability tests and the shared combo list; and the editor classes
// themselves (text edit, combo box, check box).

#include "grid/ExGridEditors.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGrid.h"
#include "grid/ExGridCellGraphic.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/Locale.h"
#include "platform/ScopeExit.h"
#include "platform/Text.h"

#include <climits>

// ============================================================ TGridCheckBox

TGridCheckBox::TGridCheckBox(TExStringGrid* AGrid) : TCheckBox(AGrid), FGrid(AGrid) {}

// Flips between checked and unchecked. Any state other than checked, a grayed one too, becomes
// checked.
void TGridCheckBox::Toggle()
{
    SetState(State() == cbChecked ? cbUnchecked : cbChecked);
}

// Left presses, releases and double clicks stop here and never reach the base box. The press alone
// decides the toggle and then takes the focus if the box can have it. Answering 1 to
// CM_WANTSPECIALKEY claims Return, Escape and the four arrow keys (VK_LEFT to VK_DOWN) for the
// box, so its KeyDown can use them to close the editor. Every other message goes to the base box.
void TGridCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // One toggle per press: the box's own click is not run as well.
        Toggle();
        if (CanFocus() && !Focused())
            SetFocus();
        return;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return;
    case CM_WANTSPECIALKEY: {
        const Word key = Word(Message.WParam);
        if (key == VK_RETURN || key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN)) {
            Message.Result = 1;
            return;
        }
        break;
    }
    default: break;
    }
    TCheckBox::Dispatch(Message);
}

// Space toggles. Return, Escape, page, End and arrow keys end the check-box edit: the key is
// consumed, the grid hides the editor and takes the focus back. Only Return and the up and down
// arrows then act on the grid. The other closing keys just leave the cell where it is. Any other
// key goes to the base box.
void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_SPACE:
        Toggle();
        Key = 0;  // one toggle per Space
        return;
    case VK_ESCAPE:
        // The caption holds the cell text the editor opened with. Escape puts the current cell's
        // text back into it before closing like the other keys.
        SetCaption(FGrid->GetCurrentCell());
        [[fallthrough]];
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        // Key is zeroed below so the base box sees no key, so its value is kept here to decide
        // what the grid does after the close.
        const Word key = Key;
        Key = 0;
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        if (key == VK_RETURN) {
            if (FGrid->Navigation()->AdvanceOnEnter())
                FGrid->AdvanceToNextCell(FGrid->Col(), FGrid->Row(), true, false, true, true, false);
        } else if (key == VK_UP || key == VK_DOWN) {
            // The grid's KeyDown takes the key by reference, so it gets its own copy and moves the
            // current row one up or down.
            Word move = key;
            FGrid->KeyDown(move, Shift);
        }
        return;
    }
    default:
        TCheckBox::KeyDown(Key, Shift);
    }
}

void TGridCheckBox::KeyPress(QChar& Key)
{
    // Space toggled the box at its key-down already.
    if (Key == QChar(u' '))
        Key = QChar(0);
    TCheckBox::KeyPress(Key);
}

// Losing the focus ends an open check-box edit. FBlockKill is raised while FinishCellEdit closes
// editors, so the hide done there does not come back through here a second time.
void TGridCheckBox::DoExit()
{
    TCheckBox::DoExit();
    if (!FGrid->FBlockKill && FGrid->EditMode && FGrid->EditControl == edCheckBox)
        FGrid->HideInplaceEdit();
}

// ============================================================ the grid's side

bool TExStringGrid::IsTextEditor(TEditorType Kind)
{
    // The kinds edited in the grid's normal in-place text edit. Every other kind is a special
    // editor opened by ShowCellEditor and closed by FinishCellEdit.
    switch (Kind) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edValidChars:
    case edPositiveFloat:
        return true;
    default:
        return false;
    }
}

// The platform grid's editor is a TExInplaceEdit, which GetNormalEdit casts back to.
TInplaceEdit* TExStringGrid::CreateEditor()
{
    return new TExInplaceEdit(this);
}

// Null when the platform grid has no editor yet or its editor is of another class.
TExInplaceEdit* TExStringGrid::GetNormalEdit() const
{
    return dynamic_cast<TExInplaceEdit*>(InplaceEditor());
}

// Reads the base cell of a merged area, by real column, so every cell of the area edits the base's
// text. FNoEditChange is raised before the text is read. HTML tags are removed unless EditWithTags
// is set.
QString TExStringGrid::GetEditText(Integer ACol, Integer ARow)
{
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    FNoEditChange = true;
    // A right-aligned cell edits right-aligned.
    if (TExInplaceEdit* ed = GetNormalEdit())
        ed->SetVAlign(CalcCellAlignment(b.X, b.Y).first == taRightJustify);
    QString text = GetGridCell(b.X, b.Y);
    if (!EditWithTags())
        text = StripHTMLTags(text);
    return text;
}

void TExStringGrid::SetEditText(Integer ACol, Integer ARow, const QString& Value)
{
    // The base cell takes the value, so a write from any cell of a merged area lands in its base.
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    SetCells(b.X, b.Y, Value);
}

bool TExStringGrid::CanEditShow()
{
    // No editor shows while a cell is being validated.
    if (FValidating)
        return false;
    // At design time the platform grid's answer stands unchanged.
    bool answer = TBaseGrid::CanEditShow();
    if (IsDesigning())
        return answer;
    // The platform grid asks more than once while it opens an editor: a
    // special editor that is open keeps the normal edit hidden.
    if (EditMode && !IsTextEditor(EditControl))
        return false;
    const TPoint b = BaseCell(RealColIndex(Col()), Row());
    // A control cell never opens an editor.
    if (answer && !EditMode && IsControlCell(b.X, b.Y))
        return false;
    if (answer && !EditMode) {
        // Validation compares with the text the cell has as editing begins.
        StoreOldCellState(Col(), Row());
        FNoEditChange = true;
        FCellCache = GetGridCell(b.X, b.Y);
        // The grid's default editor kind first; GetCellEditor may change it for this base cell
        // through the reference it gets.
        EditControl = DefaultEditor();
        // A cell whose kind comes back as edNone refuses the edit and the grid stays out of edit
        // mode.
        GetCellEditor(b.X, b.Y, EditControl);
        if (EditControl == edNone)
            return false;
        EditMode = true;
        if (IsTextEditor(EditControl)) {
            FShowEditProcess = true;
        } else {
            // ShowCellEditor takes a displayed column, so the real base column is converted back.
            // The special editor is opened here and the answer turned false so the normal edit
            // stays hidden.
            ShowCellEditor(RealToDisplCol(b.X), b.Y);
            FEntered = true;
            answer = false;
        }
    }
    // FEntered and FEditing are raised here only when the normal text edit is about to show.
    if (answer) {
        FEntered = true;
        FEditing = true;
    }
    if (EditMode)
        ShowFocusFrameForEdit();
    return answer;
}

void RelayEditChange(TExStringGrid* Grid, const QString& Text)
{
    // Forwards an editor's text change as the grid's OnEditChange for the current cell. It does
    // nothing without a grid or a handler.
    if (Grid != nullptr && Grid->OnEditChange)
        Grid->OnEditChange(Grid, Grid->Col(), Grid->Row(), Text);
}

void TExStringGrid::DeliverStartChar(TWinControl* Editor)
{
    // A null character means no key started the edit. The character is cleared before it is typed,
    // so it reaches at most one editor. A combo takes it through its own TypeChar.
    if (FStartEditChar.isNull() || Editor == nullptr)
        return;
    const QChar ch = FStartEditChar;
    FStartEditChar = QChar();
    if (auto* combo = dynamic_cast<TGridCombo*>(Editor))
        combo->TypeChar(ch);
    else
        TypeCharacter(Editor, ch);
}

namespace {

// The leading integer of a text ("12 kg" gives 12), 0 without one.
Integer LeadingInteger(const QString& Text)
{
    // Sign, then at most ten digits, so the text always fits a qlonglong before it is clamped to
    // 32 bits. "99999999999" reads "9999999999", which gives 2147483647. "kg" or a lone "-" fails
    // to convert and gives 0.
    const QString t = Text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < t.size() && t[i].unicode() >= u'0' && t[i].unicode() <= u'9' && i - digits < 10)
        ++i;
    bool ok = false;
    const qlonglong v = t.left(i).toLongLong(&ok);
    return ok ? Integer(std::clamp<qlonglong>(v, INT32_MIN, INT32_MAX)) : 0;
}

} // namespace

// Raises the edit flags and sizes the chosen editor kind to the cell. It gives the editor the
// cell's paint colour, fills it from the cell's edit text, shows and focuses it, and hands it the
// start character. When no branch opens anything, the flags are lowered again at the end.
void TExStringGrid::ShowCellEditor(Integer ACol, Integer ARow)
{
    FEditing = true;
    FSpecialEditor = true;
    FEditActive = true;
    TRect r = CellRect(ACol, ARow);
    // The editor is one pixel smaller than the cell rectangle each way: a cell from 10 to 110
    // gives a width of 99.
    const Integer w = r.Right - r.Left - 1;
    const Integer h = r.Bottom - r.Top - 1;
    const Integer rc = RealColIndex(ACol);
    // The editor takes the colour and font the cell paints in.
    TGridDrawState state = 0;
    TBrush brush;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment alignment = taLeftJustify;
    TVAlignment valignment = vtaTop;
    bool wordWrap = false;
    TCellGradientDirection dir = GradientVertical;
    TFont font;
    font.Assign(Font());
    GetVisualProperties(ACol, Row(), state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, alignment,
                        valignment, wordWrap, dir);
    const TColor editorColor = brush.Color();
    EditCtrl = nullptr;
    // Every kind except edCustom starts with the last validation counted as passed.
    if (EditControl != edCustom)
        FLastValidation = true;
    const QString editText = GetEditText(ACol, ARow);
    FNoEditChange = true;
    bool opened = false;
    // Shown, enabled and coloured, then focused: the end of every editor's
    // opening (some set their value between the two).
    auto show = [&](TWinControl* editor) {
        editor->Show();
        editor->SetEnabled(true);
        editor->SetColor(editorColor);
    };
    auto focus = [](TWinControl* editor) {
        if (editor->CanFocus())
            editor->SetFocus();
    };
    auto showAndFocus = [&](TWinControl* editor) {
        show(editor);
        focus(editor);
    };
    // The editor is open: the grid is in edit with it, and a text editor
    // takes the character that started the edit.
    auto openedWith = [&](TWinControl* editor, bool TakesStartChar) {
        EditMode = true;
        opened = true;
        EditCtrl = editor;
        if (TakesStartChar) {
            FNoEditChange = false;
            DeliverStartChar(editor);
        }
    };

    switch (EditControl) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: {
        // Each spin kind is filled in its own way. The integer kind takes the leading integer and
        // the float kind the extracted number, falling back to 0. The time kind takes the raw
        // text, and the date kind falls back to now on empty or unreadable text.
        TGridSpin* spin = SpinEdit();
        spin->ReCreate();
        spin->SetBounds(r.Left, r.Top, w, h);
        show(spin);
        spin->SetExcelStyleDecimalSeparator(ExcelStyleDecimalSeparator());
        GetEditorProp(rc, ARow, FEditLink);
        switch (EditControl) {
        case edSpinEdit:
            spin->SetValue(LeadingInteger(editText));
            spin->SetSpinType(sptNormal);
            break;
        case edFloatSpinEdit: {
            bool ok = false;
            const double v = ExtractNumber(editText).toDouble(&ok);
            spin->SetFloatValue(ok ? v : 0.0);
            spin->SetSpinType(sptFloat);
            break;
        }
        case edTimeSpinEdit:
            spin->SetText(editText);
            spin->SetSpinType(sptTime);
            break;
        // Only edDateSpinEdit reaches this branch, since the outer case admits four kinds.
        default: {
            TDateTime d = 0;
            if (editText.trimmed().isEmpty() || !TryStrToDate(editText, d))
                d = Now();
            spin->SetDateValue(d);
            spin->SetSpinType(sptDate);
            break;
        }
        }
        focus(spin);
        openedWith(spin, true);
        // A click on the cell's always-shown spin buttons steps at once.
        if (FSpinUpClick)
            spin->UpClick(spin);
        else if (FSpinDnClick)
            spin->DownClick(spin);
        // Both click flags are cleared, so a click on the cell's spin buttons steps the value once
        // only.
        FSpinUpClick = FSpinDnClick = false;
        break;
    }
    case edComboEdit:
    case edComboList: {
        // The shared combo gets the style of its kind. Its item index is reset to -1 before
        // filling, so the item chosen in an earlier cell does not stay.
        TGridCombo* combo = EditCombo;
        combo->SetDropDownCount(FControlLook->DropDownCount);
        GetEditorProp(rc, ARow, FEditLink);
        combo->SetBounds(r.Left, r.Top, w, h);
        combo->SetEnabled(true);
        combo->SetDroppedDown(false);
        combo->SetStyle(EditControl == edComboEdit ? csDropDown : csDropDownList);
        combo->SetItemIndex(-1);
        if (EditControl == edComboEdit) {
            combo->SetText(editText);
            // The index set by SetComboSelectionString is used only when the text matched no item
            // and lies within the list.
            if (FComboIdx != -1 && combo->ItemIndex() == -1 && FComboIdx < combo->Items()->Count())
                combo->SetItemIndex(FComboIdx);
            combo->SetMaxLength(MaxComboLength());
        } else {
            // The cell's own item; a text that is no item chooses none, and
            // the cell keeps it until the user picks one.
            combo->SetItemIndex(combo->Items()->IndexOf(GetGridCell(rc, ARow)));
            // With no match for the cell text, the text without tags is tried next when no
            // selection string is set. Otherwise the stored index is used if it is in range.
            if (FComboIdx == -1 && combo->ItemIndex() == -1)
                combo->SetItemIndex(combo->Items()->IndexOf(editText));
            else if (FComboIdx != -1 && combo->ItemIndex() == -1 && FComboIdx < combo->Items()->Count())
                combo->SetItemIndex(FComboIdx);
        }
        // The look first: switching the flat look resets the combo's colour.
        const bool flat = FLook == glSoft || FLook == glKavro || FLook == glXP || FLook == glListView
                          || FLook == glVista || FLook == glWin7 || FLook == glOffice2007;
        combo->SetFlat(flat);
        combo->SetEtched(flat);
        combo->SetColor(editorColor);
        combo->Show();
        // With AutoComboDropSize on, the drop-down list is widened to its items.
        if (FNavigation->AutoComboDropSize())
            combo->SizeDropDownWidth();
        focus(combo);
        // The list drops open at once when the mouse actions ask for direct drops or the look
        // keeps drop-downs visible.
        if (FMouseActions->DirectComboDrop() || FControlLook->DropDownAlwaysVisible())
            combo->SetDroppedDown(true);
        openedWith(combo, true);
        break;
    }
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
    case edMaskEditBtn: {
        TGridEditBtn* ed = BtnEdit();
        ed->ReCreate();
        // The editor first gets its own height and the cell's height only after it is shown. The
        // mask is cleared while the text goes in, and only the mask kind gets the cell's mask
        // afterwards.
        ed->SetBounds(r.Left, r.Top, w, ed->Height());
        ed->SetEditMask(QString());
        ed->SetText(editText);
        ed->SetMaxLength(GetEditLimit());
        showAndFocus(ed);
        ed->SetBounds(r.Left, r.Top, w, h);
        if (EditControl == edMaskEditBtn)
            ed->SetEditMask(GetEditMask(rc, ARow));
        openedWith(ed, true);
        break;
    }
    case edUnitEditBtn:
    case edNumericUnitEditBtn:
    case edFloatUnitEditBtn: {
        TGridUnitEditBtn* ed = BtnUnitEdit();
        ed->ReCreate();
        ed->SetBounds(r.Left, r.Top, w, ed->Height());
        ed->SetMaxLength(GetEditLimit());
        // The unit and text are emptied first, so no unit or text from the previous cell is left
        // when the units are filled and the text split.
        ed->SetUnitID(QString());
        ed->SetText(QString());
        // The application fills the units before the text is split.
        GetEditorProp(rc, ARow, FEditLink);
        ed->SetText(editText);
        ed->SetTextAndUnit(editText);
        showAndFocus(ed);
        ed->SetBounds(r.Left, r.Top, w, h);
        openedWith(ed, true);
        break;
    }
    case edButton: {
        TGridButton* b = Btn();
        b->ReCreate();
        // One pixel beyond the cell on every side.
        b->SetBounds(r.Left - 1, r.Top - 1, w + 2, h + 2);
        b->SetCaption(editText);
        b->Show();
        b->SetEnabled(true);
        focus(b);
        openedWith(b, false);
        break;
    }
    case edCheckBox: {
        TGridCheckBox* check = EditCheck;
        check->ReCreate();
        check->SetBounds(r.Left, r.Top, w, h);
        check->SetCaption(editText);
        // Opaque in the cell's colour, so that the cell text does not show through.
        check->SetColor(editorColor);
        check->SetEnabled(true);
        // The box always opens unchecked with the cell text as caption. It opens with no editor
        // recorded and no start character, so EditCtrl stays null.
        check->SetState(cbUnchecked);
        check->Show();
        focus(check);
        openedWith(nullptr, false);
        break;
    }
    case edDateEdit:
    case edDateEditUpDown: {
        // Without the date editors the case opens nothing, and the closing block lowers the edit
        // flags again.
        if (!DateEditorsAvailable)
            break;
        TGridDatePicker* dp = DateTimePicker();
        dp->SetParent(this);
        dp->ReCreate();
        TDateTime value = Now();
        if (!editText.isEmpty()) {
            // A custom conversion handler has the final say. Otherwise the text is tried as a date
            // and time, then as a date alone.
            if (OnCustomStrToDate) {
                TDateTime d = Now();
                OnCustomStrToDate(this, editText, d);
                value = d;
            } else if (TDateTime d = 0; TryStrToDateTime(editText, d) || TryStrToDate(editText, d)) {
                value = d;
            }
            // A limit of zero means no limit. Otherwise the value is kept strictly inside: with
            // MaxDate 100, a value of 150 becomes 99, and a value at or below MinDate becomes
            // MinDate plus 1. Empty text keeps now and is not clamped.
            if (dp->MaxDate() != 0 && value > dp->MaxDate())
                value = dp->MaxDate() - 1;
            if (dp->MinDate() != 0 && value <= dp->MinDate())
                value = dp->MinDate() + 1;
        }
        dp->SetDateTime(value);
        dp->SetKind(dtkDate);
        dp->SetDateMode(EditControl == edDateEditUpDown ? dmUpDown : dmComboBox);
        GetEditorProp(rc, ARow, FEditLink);
        dp->SetBounds(r.Left, r.Top, w, h);
        showAndFocus(dp);
        if (FMouseActions->DirectDateDrop())
            dp->Perform(WM_KEYDOWN, VK_F4);
        openedWith(dp, true);
        break;
    }
    case edTimeEdit: {
        if (!DateEditorsAvailable)
            break;
        TGridDatePicker* dp = DateTimePicker();
        dp->SetParent(this);
        dp->ReCreate();
        TDateTime t = 0;
        // Empty or unreadable time text opens at the current time.
        if (editText.trimmed().isEmpty() || !TryStrToTime(editText, t))
            t = Now();
        dp->SetTime(t);
        dp->SetKind(dtkTime);
        dp->SetBounds(r.Left, r.Top, w, h);
        show(dp);
        GetEditorProp(rc, ARow, FEditLink);
        focus(dp);
        openedWith(dp, false);
        break;
    }
    case edDateTimeEdit: {
        if (!DateEditorsAvailable)
            break;
        TGridDateTimePicker* dt = DateAndTimePicker();
        dt->SetParent(this);
        TDateTime value = 0;
        if (editText.trimmed().isEmpty() || !TryStrToDateTime(editText, value))
            value = Now();
        // The value the picker opens with is kept in FOriginalDateTime.
        FOriginalDateTime = value;
        dt->SetDateTime(value);
        dt->SetKind(dkDateTime);
        dt->SetBorderStyle(bsNone);
        // The picker is never made lower than its own height, even in a shorter cell.
        dt->SetBounds(r.Left, r.Top, w, std::max(dt->Height(), h));
        GetEditorProp(rc, ARow, FEditLink);
        showAndFocus(dt);
        openedWith(nullptr, false);
        break;
    }
    case edRichEdit: {
        TExRichEdit* re = InplaceRichEdit();
        re->ReCreate();
        re->SetParent(this);
        re->SetBorderStyle(bsNone);
        re->SetHideSelection(false);
        re->SetBounds(r.Left, r.Top, w, h);
        GetEditorProp(rc, ARow, FEditLink);
        // The rich edit is locked while it is filled from the cell and its selection is set, and
        // unlocked after the start character.
        re->Lock();
        CellToRich(rc, ARow, re);
        if (FNavigation->EditSelectAll())
            re->SelectAll();
        else
            re->SetSelStart(Integer(re->Text().size()));
        re->Show();
        re->SetEnabled(true);
        const TRect fr{2, 2, w - 2, h - 2};
        // EM_SETRECT sets the formatting rectangle two pixels inside the editor on each side.
        re->Perform(EM_SETRECT, 0, LPARAM(&fr));
        re->SetColor(editorColor);
        focus(re);
        FNoEditChange = false;
        // The start character is delivered here, inside the lock, so openedWith is told not to
        // deliver it a second time.
        DeliverStartChar(re);
        re->Unlock();
        openedWith(re, false);
        break;
    }
    case edTrackbarDropDown:
    case edMemoDropDown:
    case edCalculatorDropDown:
    case edTimePickerDropDown:
    case edDetailDropDown:
    case edGridDropDown:
    case edColorPickerDropDown:
    case edImagePickerDropDown:
    case edExGridDropDown: {
        // ShowDropDownEditor returns null when it opens nothing, and the case then leaves the cell
        // out of edit.
        TExCustomDropDown* dd = ShowDropDownEditor(rc, ARow, editText, editorColor, r);
        if (dd == nullptr)
            break;
        openedWith(dd, true);
        if (FMouseActions->DirectComboDrop())
            dd->ShowDropDown();
        break;
    }
    case edCustom:
        if (FEditLink != nullptr) {
            // Whether the link opened decides the outcome. EditMode raised below is lowered again
            // by the closing block when ShowEditLink returned false.
            opened = ShowEditLink(rc, ARow, r, editText, editorColor, &font);
            EditCtrl = FEditLink->GetEditControl();
            FNoEditChange = false;
            DeliverStartChar(EditCtrl);
            EditMode = true;
        }
        break;
    default:
        break;
    }
    if (!opened) {
        // Nothing opened (a data check box, a custom cell without a link, a
        // date cell without the date editors): the cell is not in edit, so
        // that the next key or click starts afresh.
        EditMode = false;
        FEditing = false;
        FSpecialEditor = false;
        FEditActive = false;
    }
    // The start character is dropped whether or not an editor took it, so it cannot reach the next
    // edit.
    FNoEditChange = false;
    FStartEditChar = QChar();
}

void TExStringGrid::CloseEditorOnExit(const std::function<void()>& Close)
{
    // The state is read before Close runs. A started, running edit that was not being validated
    // gets FEditing back after the close and leaves FPressValidates raised for
    // ValidatePressedEdit.
    const bool pressed = FEditStart && FEditing && !FValidating;
    Close();
    if (pressed) {
        FEditing = true;
        FPressValidates = true;
    }
}

void TExStringGrid::ValidatePressedEdit()
{
    // Works once per close: the flag is lowered before validating. The text of the old cell is
    // validated only when the editor is gone and no validation is running.
    if (!FPressValidates)
        return;
    FPressValidates = false;
    if (FEditing && !EditMode && !FValidating)
        ValidateCell(GetGridCell(RealColIndex(FOldCol), FOldRow));
}

void TExStringGrid::TabOutOfEditor(bool Backwards)
{
    // The editor is hidden and the grid focused before the tab move, so the move starts from the
    // grid and not from the editor.
    HideInplaceEdit();
    if (CanFocus())
        SetFocus();
    TabToNextCell(Backwards);
}

void TExStringGrid::FinishCellEdit(Integer ACol, Integer ARow)
{
    // While the grid is being destroyed nothing is written or closed.
    if (IsDestroying())
        return;
    FSpecialEditor = false;
    // Blocks the check box's exit handling while editors are hidden here, and is lowered at the
    // end.
    FBlockKill = true;
    const Integer rc = RealColIndex(ACol);
    FStartEditChar = QChar();
    // A cancelled edit leaves the cell as it was before the edit, also when
    // a refused value was put back into it meanwhile; so does an editor
    // whose text is no value of its cell's kind, which says so.
    const bool holds = FCancelEdit || !EditMode || EditorHoldsValue();
    if (!holds)
        RefuseEditorText();
    // Traced: a cancel gives holds true without asking the editor, so nothing is written and the
    // cached text returns. With no cancel, a refused editor text gives holds false and again no
    // write. An accepted one gives a write.
    const bool write = !FCancelEdit && holds;
    FCancelEdit = false;
    // The cached text is put back only while in edit and only when the cell now differs from it.
    if (!write && EditMode && GetGridCell(rc, ARow) != FCellCache)
        SetEditorCellValue(rc, ARow, FCellCache);
    // An editor not made yet was never open: there is nothing to close.
    auto close = [](TWinControl* editor) {
        if (editor == nullptr)
            return;
        editor->SetEnabled(false);
        editor->Hide();
    };
    // The combo and edit-button editors end only an open edit, and are hidden
    // before they are disabled.
    auto closeOpen = [&](auto* editor) {
        if (!EditMode)
            return;
        EditMode = false;
        if (editor == nullptr)
            return;
        if (write)
            SetEditorCellValue(rc, ARow, editor->Text());
        editor->Hide();
        editor->SetEnabled(false);
    };
    switch (EditControl) {
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit:
        EditMode = false;
        // Each spin kind writes back in its own type: integers, floats and dates through their
        // setters, the time kind as text. A spin that allows an empty value writes empty text when
        // it is blank.
        if (FEditSpin != nullptr) {
            TGridSpin* spin = FEditSpin;
            if (!write)
                ;
            else if (spin->AllowEmptyValue() && spin->Text().trimmed().isEmpty())
                SetEditorCellValue(rc, ARow, QString());
            else if (EditControl == edSpinEdit)
                SetInts(rc, ARow, spin->Value());
            else if (EditControl == edFloatSpinEdit)
                SetFloats(rc, ARow, spin->FloatValue());
            else if (EditControl == edDateSpinEdit)
                SetDates(rc, ARow, spin->DateValue());
            else
                SetEditorCellValue(rc, ARow, spin->Text());
            close(spin);
        }
        break;
    case edComboEdit:
        closeOpen(EditCombo);
        break;
    case edComboList:
        // A list with nothing chosen leaves the cell's text as it is.
        if (EditCombo != nullptr && EditCombo->ItemIndex() < 0) {
            if (EditMode) {
                EditMode = false;
                EditCombo->Hide();
                EditCombo->SetEnabled(false);
            }
            break;
        }
        closeOpen(EditCombo);
        break;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
    case edMaskEditBtn:
        closeOpen(EditBtn);
        break;
    case edUnitEditBtn:
    case edNumericUnitEditBtn:
    case edFloatUnitEditBtn:
        // The unit editor writes its text and unit together as one string.
        if (write && UnitEditBtn != nullptr)
            SetEditorCellValue(rc, ARow, UnitEditBtn->GetTextAndUnit());
        close(UnitEditBtn);
        EditMode = false;
        break;
    case edCheckBox:
        close(EditCheck);
        EditMode = false;
        break;
    case edButton:
        close(GridButton);
        EditMode = false;
        break;
    case edDateEdit:
    case edDateEditUpDown:
        if (DateEditorsAvailable && FEditDate != nullptr) {
            // An unchecked picker writes empty text.
            if (write)
                SetEditorCellValue(rc, ARow, FEditDate->Checked() ? FEditDate->Text() : QString());
            EditMode = false;
            FEditDate->SetDroppedDown(false);
            close(FEditDate);
        }
        EditMode = false;
        break;
    case edTimeEdit:
        if (DateEditorsAvailable && FEditDate != nullptr) {
            // The picker's own pattern, when it has one, is the long time format meanwhile.
            const QString saved = FormatSettings().LongTimeFormat;
            if (!FEditDate->Format().isEmpty())
                FormatSettings().LongTimeFormat = FEditDate->Format();
            const QString text = FEditDate->Text();
            // The format is restored before the write, so the cell value does not depend on it.
            FormatSettings().LongTimeFormat = saved;
            if (write)
                SetEditorCellValue(rc, ARow, text);
            close(FEditDate);
        }
        EditMode = false;
        break;
    case edDateTimeEdit:
        if (DateEditorsAvailable && FEditDateTime != nullptr) {
            // Written as the short date format, a space and the short time format, or as empty
            // text when the picker is unchecked.
            if (write)
                SetEditorCellValue(rc, ARow,
                               FEditDateTime->Checked()
                                   ? FormatDateTime(FormatSettings().ShortDateFormat + QLatin1Char(' ')
                                                        + FormatSettings().ShortTimeFormat,
                                                    FEditDateTime->DateTime())
                                   : QString());
            EditMode = false;
            close(FEditDateTime);
        }
        EditMode = false;
        break;
    case edRichEdit:
        if (FInplaceRichEdit != nullptr) {
            if (write)
                SetEditorCellValue(rc, ARow, RichToString(FInplaceRichEdit));
            close(FInplaceRichEdit);
        }
        EditMode = false;
        break;
    case edTrackbarDropDown:
    case edMemoDropDown:
    case edCalculatorDropDown:
    case edTimePickerDropDown:
    case edDetailDropDown:
    case edGridDropDown:
    case edColorPickerDropDown:
    case edImagePickerDropDown:
    case edExGridDropDown:
        if (EditMode) {
            EditMode = false;
            FinishDropDownEditor(rc, ARow, write);
        }
        break;
    case edCustom:
        // With drop-downs always visible, the cell's editor kind is asked again and may change
        // EditControl before the link is closed.
        if (FControlLook->DropDownAlwaysVisible())
            GetCellEditorType(rc, ARow, EditControl);
        if (FEditLink != nullptr) {
            if (write)
                SetEditorCellValue(rc, ARow, FEditLink->GetEditorValue());
            // A popup link stays visible; the others are hidden. The link's window procedure is
            // restored either way.
            if (FEditLink->EditStyle() != esPopup)
                FEditLink->SetVisible(false);
            FEditLink->RestoreWinProc();
            EditMode = false;
        }
        break;
    default:
        EditMode = false;
        break;
    }
    // OnEditingDone runs once per edit of a special kind, because FEditActive is lowered below. A
    // normal edit does not raise it here.
    if (EditControl != edNormal && FEditActive) {
        // The edit is over: the application hears of it once the editor is gone.
        if (OnEditingDone)
            OnEditingDone(this);
        EditMode = false;
        PostEditDone(rc, ARow);
    }
    EditCtrl = nullptr;
    FBlockKill = false;
    FEditActive = false;
}

void TExStringGrid::HideInplaceEdit()
{
    // When neither the grid nor the editor is in edit, nothing is done.
    if (!EditMode && !FEditing)
        return;
    if (!IsTextEditor(EditControl)) {
        // The platform grid leaves its editor mode as well: the next Enter
        // on the grid opens an editor instead of closing the one now gone.
        HideEditor();
        FinishCellEdit(Col(), Row());
    } else {
        // For a text editor, the edit is reported as done only if the platform grid had its editor
        // shown.
        const bool shown = EditorMode();
        HideEditor();
        EditMode = false;
        if (shown)
            PostEditDone(RealColIndex(Col()), Row());
    }
    EditMode = false;
    FEditing = false;
    FShowEditProcess = false;
    // Every path ends with the edit flags lowered and the focus window hidden.
    HideFocusWindow();
}

// Called before rows from From on shift. Rows GoneFrom to GoneFrom plus Gone minus 1 are removed:
// with GoneFrom 5 and Gone 2, rows 5 and 6 go and row 7 only moves.
void TExStringGrid::RowsAboutToMove(Integer From, Integer GoneFrom, Integer Gone)
{
    if ((!EditMode && !FEditing && !EditorMode()) || FRowsMoving || IsDestroying())
        return;
    const Integer row = Row();
    // A current row above From does not move, so the edit stays open.
    if (row < From)
        return;
    const bool gone = row >= GoneFrom && row - GoneFrom < Gone;
    // FRowsMoving stays raised until the function returns, so a nested call returns at once.
    const auto moving = ScopedValue(FRowsMoving, true);
    if (gone) {
        // The row goes: the edit is cancelled, the cell left as it was.
        if (IsTextEditor(EditControl)) {
            if (TExInplaceEdit* ed = GetNormalEdit(); ed != nullptr && EditorMode())
                ed->SetText(FCellCache);
        } else {
            FCancelEdit = true;
        }
    }
    HideInplaceEdit();
    // The cancel flag is cleared after the close, so it cannot reach a later edit.
    FCancelEdit = false;
}

void TExStringGrid::ShowInplaceEdit()
{
    const TPoint b = BaseCell(RealColIndex(Col()), Row());
    if (IsControlCell(b.X, b.Y))
        return;
    // The base cell's text is kept in FEditText before the platform grid shows its editor. Control
    // cells get no editor.
    FEditText = GetGridCell(b.X, b.Y);
    ShowEditor();
}

void TExStringGrid::ShowCellEdit()
{
    // Opens the current cell's editor as an F2 press on the grid would.
    Word key = VK_F2;
    KeyDown(key, TShiftState());
}

bool TExStringGrid::IsEditable(Integer ACol, Integer ARow)
{
    const bool on = (Options() & goEditing) != 0 || FMouseActions->RangeSelectAndEdit() || FEditDisable;
    return on && IsCellEditable(ACol, ARow);
}

bool TExStringGrid::IsCellEditable(Integer ACol, Integer ARow)
{
    Integer c = ACol, r = ARow;
    // A non-base cell of a merged area is asked about through its base cell.
    if (IsMergedNonBaseCell(RealColIndex(ACol), ARow)) {
        const TPoint b = BaseCell(RealColIndex(ACol), ARow);
        c = RealToDisplCol(b.X);
        r = b.Y;
    }
    bool allow = true;
    // DoCanEditCell takes the real column, while the fixed-cell question takes a displayed one.
    // Both must allow the edit.
    DoCanEditCell(RealColIndex(c), r, allow);
    bool fixed = false;
    IsFixedCell(c, r, fixed);  // the fixed-cell question takes a displayed column
    return allow && !fixed;
}

bool TExStringGrid::IsFixed(Integer ACol, Integer ARow)
{
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    const Integer c = RealToDisplCol(b.X);
    // Footer rows count as fixed: with 10 rows and 1 fixed footer, row 9 is fixed.
    if (b.Y >= RowCount() - FixedFooters())
        return true;
    // Displayed columns in the right fixed block count as fixed too.
    if (c >= ColCount() - FixedRightCols() && c <= ColCount() - 1)
        return true;
    bool fixed = false;
    IsFixedCell(c, b.Y, fixed);
    return fixed;
}

bool TExStringGrid::CellIsPassword(Integer ACol, Integer ARow)
{
    bool password = false;
    IsPasswordCell(ACol, ARow, password);
    return password;
}

void TExStringGrid::SetEditorCellValue(Integer ACol, Integer ARow, const QString& Value)
{
    // The value goes through SetEditText, which writes the base cell of a merged area. It then
    // goes into the given real cell itself.
    SetEditText(RealToDisplCol(ACol), ARow, Value);
    SetCells(ACol, ARow, Value);
}

void TExStringGrid::RestoreCellFromCache()
{
    const Integer rc = RealColIndex(Col());
    // The cached text is written, then the cell is written again with the value Cells reads back.
    SetCells(rc, Row(), FCellCache);
    SetCells(rc, Row(), Cells(rc, Row()));
}

bool TExStringGrid::EditorWantsTab() const
{
    return (Options() & goTabs) != 0;
}

void TExStringGrid::GetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink)
{
    // Both handlers are asked. AEditLink is null when the combo helpers ask only for the cell's
    // list.
    if (OnGetEditorProp)
        OnGetEditorProp(this, ACol, ARow, AEditLink);
    if (OnGetEditorPropInt)
        OnGetEditorPropInt(this, ACol, ARow);
}

// ------------------------------------------------------------ the combo list

void TExStringGrid::ClearComboString()
{
    // All combo helpers work on the one shared combo, whose items each cell's editor-property
    // handler fills.
    EditCombo->Items()->Clear();
}

void TExStringGrid::AddComboString(const QString& S)
{
    EditCombo->Items()->Add(S);
}

void TExStringGrid::AddComboStringObject(const QString& S, TObject* AObject)
{
    EditCombo->Items()->AddObject(S, AObject);
}

bool TExStringGrid::RemoveComboString(const QString& S)
{
    // Only the first item equal to the text is removed.
    const Integer i = EditCombo->Items()->IndexOf(S);
    if (i < 0)
        return false;
    EditCombo->Items()->Delete(i);
    return true;
}

bool TExStringGrid::SetComboSelectionString(const QString& S)
{
    // A text that is no item stores -1, which ShowCellEditor treats as no preset selection.
    FComboIdx = EditCombo->Items()->IndexOf(S);
    return FComboIdx >= 0;
}

Integer TExStringGrid::GetComboCount() const
{
    return EditCombo->Items()->Count();
}

Integer TExStringGrid::GetComboIndex(Integer ACol, Integer ARow)
{
    // The editor-property handlers run first, so the index is looked up in this cell's list.
    GetEditorProp(ACol, ARow, nullptr);
    return EditCombo->Items()->IndexOf(Cells(ACol, ARow));
}

void TExStringGrid::SetComboIndex(Integer ACol, Integer ARow, Integer Index)
{
    GetEditorProp(ACol, ARow, nullptr);
    // An index outside the list leaves the cell unchanged.
    if (Index >= 0 && Index < EditCombo->Items()->Count())
        SetCells(ACol, ARow, EditCombo->Items()->Strings(Index));
}

// ------------------------------------------------------------ data check boxes

void TExStringGrid::ToggleDataCheckBox(Integer ACol, Integer ARow)
{
    QString yes, no;
    GetCheckTrue(ACol, ARow, yes);
    GetCheckFalse(ACol, ARow, no);
    // Any text other than the true text counts as unchecked. With "Y" and "N", an empty cell
    // becomes "Y" and is reported checked, and "Y" becomes "N".
    const bool checked = Cells(ACol, ARow) != yes;
    SetCells(ACol, ARow, checked ? yes : no);
    RepaintCell(RealToDisplCol(ACol), ARow);
    CheckBoxClick(ACol, ARow, BoolToCheckBoxState(checked));
}

// ------------------------------------------------------------ ending an edit by key

bool TExStringGrid::HasCellValidation() const
{
    return (Options() & goTabs) != 0 || OnCellValidate || OnCellValidateWide;
}

void TExStringGrid::DoneInplaceEdit(Word Key, TShiftState Shift)
{
    // FBlockFocus stays raised while the editor closes and the grid moves, and is lowered at the
    // end.
    FBlockFocus = true;
    FEditing = false;
    HideInplaceEdit();
    // A down arrow on the last data row appends a row first, when the navigation asks for it, so
    // the move below has a row to go to.
    if (FNavigation->AppendOnArrowDown() && Key == VK_DOWN && IsLastDataRow())
        AutoAppendRow();
    // Tab and the arrow keys are handed on to the grid's KeyDown, so the current cell moves as it
    // would without an editor.
    if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) {
        Word key = Key;
        KeyDown(key, Shift);
    }
    const bool always = FNavigation->AlwaysEdit();
    // AlwaysEdit is off while the grid takes the focus and Return advances, and its value is
    // restored after.
    FNavigation->SetAlwaysEdit(false);
    if (CanFocus())
        SetFocus();
    if (Key == VK_RETURN)
        AdvanceToNextCell(Col(), Row(), false, false, true, false, false);
    FNavigation->SetAlwaysEdit(always);
    FBlockFocus = false;
}

void TExStringGrid::CursorWalkOut(bool Forward, const QString& EditorText)
{
    const Integer col = Col(), row = Row();
    // The span is never taken below 0. Going forward from column 3 with a span of 1, the target is
    // column 5, the first cell past the merged area.
    const Integer span = std::max(0, CellSpan(RealColIndex(col), row).X);
    const Integer target = Forward ? col + span + 1 : col - 1;
    // A move that stays inside the non-fixed columns and lands on a control cell goes straight
    // there once the text is valid.
    const bool inside = Forward ? col < ColCount() - FixedRightCols() - 1 : col > FixedCols();
    if (inside && IsControlCell(RealColIndex(target), row)) {
        if (ValidateCell(EditorText)) {
            HideInplaceEdit();
            SetCol(target);
        }
        return;
    }
    // Invalid editor text stops the walk and keeps the editor open.
    if (!ValidateCell(EditorText))
        return;
    if (CanFocus())
        SetFocus();
    HideInplaceEdit();
    const TAdvanceDirection dir = FNavigation->AdvanceDirection();
    // The advance runs left to right whatever the navigation's direction, and the direction is
    // restored after.
    FNavigation->SetAdvanceDirection(adLeftRight);
    AdvanceToNextCell(col, row, false, false, Forward, false, true);
    FNavigation->SetAdvanceDirection(dir);
    if (FNavigation->CursorWalkAlwaysEdit())
        ShowInplaceEdit();
}
