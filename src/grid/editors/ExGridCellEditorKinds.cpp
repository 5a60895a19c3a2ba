// The special editors' kinds: for each, how its editor opens on a cell and
// how it closes, writing its value back.

#include "grid/editors/ExGridCellEditorKinds.h"

#include "grid/ExGridEditors.h"
#include "platform/Locale.h"
#include "platform/Messages.h"

#include <algorithm>
#include <climits>

namespace {

// The leading integer of a cell's text ("12 kg" gives 12), 0 without one.
Integer LeadingCellInteger(const QString& Text)
{
    // Accepts an optional sign and then at most 10 digits. The digit cap keeps the value inside
    // qlonglong, and the clamp brings it into Integer range. For example, "9999999999" gives
    // 2147483647. Text without digits, such as "abc" or "+", fails to convert and gives 0.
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

// Each entry pairs a list of editor types with an opening and a closing lambda. The table is built
// once, as a function-local static, and the first entry that lists Kind is returned, or nullptr
// when none does.
const TExGridCellEditors::TEditorKind* TExGridCellEditors::TEditorKind::Of(TEditorType Kind)
{
    static const TEditorKind kinds[] = {
        // The spin edits: integer, float, time and date.
        {{edSpinEdit, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             TGridSpin* spin = O.Editors.SpinEdit();
             // The application's properties are applied after the spin is shown but before its
             // value and spin type are set.
             spin->ReCreate();
             spin->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             O.Show(spin);
             spin->SetExcelStyleDecimalSeparator(G.ExcelStyleDecimalSeparator());
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             G.FEditNoValue = false;
             switch (G.EditControl) {
             case edSpinEdit:
                 // Uses the leading integer only; "12 kg" opens at 12.
                 spin->SetValue(LeadingCellInteger(O.EditText));
                 spin->SetSpinType(sptNormal);
                 break;
             case edFloatSpinEdit: {
                 bool ok = false;
                 const double v = ExtractNumber(O.EditText).toDouble(&ok);
                 // ExtractNumber's result is converted to a double; text that is not a number
                 // opens at 0.0.
                 spin->SetFloatValue(ok ? v : 0.0);
                 spin->SetSpinType(sptFloat);
                 break;
             }
             case edTimeSpinEdit: {
                 TDateTime t = 0;
                 // FEditNoValue marks a blank or unparsable time. The raw text still goes into the
                 // spin, and FEditOpenValue records whatever the spin then shows.
                 G.FEditNoValue = O.EditText.trimmed().isEmpty() || !TryStrToTime(O.EditText, t);
                 spin->SetText(O.EditText);
                 spin->SetSpinType(sptTime);
                 G.FEditOpenValue = spin->TimeValue();
                 break;
             }
             // The only type left in this entry is edDateSpinEdit. A blank or unparsable date
             // opens at Now().
             default: {
                 TDateTime d = 0;
                 G.FEditNoValue = O.EditText.trimmed().isEmpty() || !TryStrToDate(O.EditText, d);
                 if (G.FEditNoValue)
                     d = Now();
                 spin->SetDateValue(d);
                 spin->SetSpinType(sptDate);
                 G.FEditOpenValue = spin->DateValue();
                 break;
             }
             }
             O.Focus(spin);
             O.OpenedWith(spin, true);
             // A click on the cell's always-shown spin buttons steps at once.
             if (G.FSpinUpClick)
                 spin->UpClick(spin);
             else if (G.FSpinDnClick)
                 spin->DownClick(spin);
             // Both click flags are used up by this opening.
             G.FSpinUpClick = G.FSpinDnClick = false;
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             // EditMode is cleared even when there is no spin to close.
             G.EditMode = false;
             TGridSpin* spin = G.FEditSpin;
             if (spin == nullptr)
                 return;
             // A date or time spin left showing the value it opened with in
             // place of a text that is none keeps that text.
             if (C.Write && !C.Untouched) {
                 // A spin that allows an empty value and is blank empties the cell. A time spin
                 // falls through to the last branch, and its text is written as shown.
                 if (spin->AllowEmptyValue() && spin->Text().trimmed().isEmpty())
                     C.SetCell(QString());
                 else if (G.EditControl == edSpinEdit)
                     G.SetInts(C.RealCol, C.Row, spin->Value());
                 else if (G.EditControl == edFloatSpinEdit)
                     G.SetFloats(C.RealCol, C.Row, spin->FloatValue());
                 else if (G.EditControl == edDateSpinEdit)
                     G.SetDates(C.RealCol, C.Row, spin->DateValue());
                 else
                     C.SetCell(spin->Text());
             }
             C.Close(spin);
         }},

        // The combo box: an edit with a list, or a list only.
        {{edComboEdit, edComboList},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             TGridCombo* combo = G.EditCombo;
             // The application's properties come before the item matching below, so the items they
             // add can be matched.
             combo->SetDropDownCount(G.FControlLook->DropDownCount);
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             combo->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             combo->SetEnabled(true);
             combo->SetDroppedDown(false);
             combo->SetStyle(G.EditControl == edComboEdit ? csDropDown : csDropDownList);
             // The index is reset before matching, so a selection from an earlier cell cannot
             // remain.
             combo->SetItemIndex(-1);
             if (G.EditControl == edComboEdit) {
                 combo->SetText(O.EditText);
                 // FComboIdx applies only when the text chose no item and FComboIdx is a valid
                 // position in the list.
                 if (G.FComboIdx != -1 && combo->ItemIndex() == -1 && G.FComboIdx < combo->Items()->Count())
                     combo->SetItemIndex(G.FComboIdx);
                 combo->SetMaxLength(G.MaxComboLength());
             } else {
                 // The cell's own item; a text that is no item chooses none,
                 // and the cell keeps it until the user picks one.
                 combo->SetItemIndex(combo->Items()->IndexOf(G.GetGridCell(O.RealCol, O.Row)));
                 if (G.FComboIdx == -1 && combo->ItemIndex() == -1)
                     combo->SetItemIndex(combo->Items()->IndexOf(O.EditText));
                 else if (G.FComboIdx != -1 && combo->ItemIndex() == -1 && G.FComboIdx < combo->Items()->Count())
                     combo->SetItemIndex(G.FComboIdx);
             }
             // The look first: switching the flat look resets the combo's colour.
             const bool flat = G.FLook == glSoft || G.FLook == glKavro || G.FLook == glXP || G.FLook == glListView
                               || G.FLook == glVista || G.FLook == glWin7 || G.FLook == glOffice2007;
             combo->SetFlat(flat);
             combo->SetEtched(flat);
             combo->SetColor(O.EditorColor);
             combo->Show();
             if (G.FNavigation->AutoComboDropSize())
                 combo->SizeDropDownWidth();
             O.Focus(combo);
             // The list drops at once with DirectComboDrop or when dropdowns are always visible.
             if (G.FMouseActions->DirectComboDrop() || G.FControlLook->DropDownAlwaysVisible())
                 combo->SetDroppedDown(true);
             O.OpenedWith(combo, true);
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             // A list with nothing chosen leaves the cell's text as it is.
             if (G.EditControl == edComboList && G.EditCombo != nullptr && G.EditCombo->ItemIndex() < 0) {
                 if (G.EditMode) {
                     G.EditMode = false;
                     G.EditCombo->Hide();
                     G.EditCombo->SetEnabled(false);
                 }
                 return;
             }
             C.CloseOpen(G.EditCombo);
         }},

        // The edit with a button: any text, a number, a float or a mask.
        {{edEditBtn, edNumericEditBtn, edFloatEditBtn, edMaskEditBtn},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             TGridEditBtn* ed = O.Editors.BtnEdit();
             ed->ReCreate();
             // The editor first takes its own height, and is widened to the full cell height only
             // after ShowAndFocus.
             ed->SetBounds(O.R.Left, O.R.Top, O.W, ed->Height());
             // The previous mask is cleared before SetText, so the text is set unmasked; the
             // cell's own mask is applied last, and only for edMaskEditBtn.
             ed->SetEditMask(QString());
             ed->SetText(O.EditText);
             ed->SetMaxLength(G.GetEditLimit());
             O.ShowAndFocus(ed);
             ed->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             if (G.EditControl == edMaskEditBtn)
                 ed->SetEditMask(G.GetEditMask(O.RealCol, O.Row));
             O.OpenedWith(ed, true);
         },
         [](TClosing& C) { C.CloseOpen(C.G.EditBtn); }},

        // The edit of a value with its unit.
        {{edUnitEditBtn, edNumericUnitEditBtn, edFloatUnitEditBtn},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             TGridUnitEditBtn* ed = O.Editors.BtnUnitEdit();
             ed->ReCreate();
             ed->SetBounds(O.R.Left, O.R.Top, O.W, ed->Height());
             ed->SetMaxLength(G.GetEditLimit());
             // The unit and the text are cleared before the application's properties are applied,
             // so nothing from the last cell is carried over.
             ed->SetUnitID(QString());
             ed->SetText(QString());
             // The application fills the units before the text is split.
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             ed->SetText(O.EditText);
             // SetTextAndUnit splits the cell text into value and unit; the closing lambda joins
             // them again through GetTextAndUnit.
             ed->SetTextAndUnit(O.EditText);
             O.ShowAndFocus(ed);
             ed->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             O.OpenedWith(ed, true);
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             if (C.Write && G.UnitEditBtn != nullptr)
                 C.SetCell(G.UnitEditBtn->GetTextAndUnit());
             C.Close(G.UnitEditBtn);
             G.EditMode = false;
         }},

        // The push button, captioned with the cell's text.
        {{edButton},
         [](TOpening& O) {
             TGridButton* b = O.Editors.Btn();
             b->ReCreate();
             // One pixel beyond the cell on every side.
             b->SetBounds(O.R.Left - 1, O.R.Top - 1, O.W + 2, O.H + 2);
             b->SetCaption(O.EditText);
             b->Show();
             b->SetEnabled(true);
             O.Focus(b);
             O.OpenedWith(b, false);
         },
         [](TClosing& C) {
             C.Close(C.G.GridButton);
             C.G.EditMode = false;
         }},

        // The check box, captioned with the cell's text.
        {{edCheckBox},
         [](TOpening& O) {
             TGridCheckBox* check = O.G.EditCheck;
             check->ReCreate();
             check->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             check->SetCaption(O.EditText);
             // Opaque in the cell's colour, so that the cell text does not show through.
             check->SetColor(O.EditorColor);
             check->SetEnabled(true);
             // Every opening starts unchecked, whatever the cell's text.
             check->SetState(cbUnchecked);
             check->Show();
             O.Focus(check);
             // No control is passed here, unlike the edit kinds.
             O.OpenedWith(nullptr, false);
         },
         [](TClosing& C) {
             C.Close(C.G.EditCheck);
             C.G.EditMode = false;
         }},

        // The date picker, with a calendar or with up-down buttons.
        {{edDateEdit, edDateEditUpDown},
         [](TOpening& O) {
             // When date editors are not available, nothing opens.
             if (!DateEditorsAvailable)
                 return;
             TExStringGrid& G = O.G;
             TGridDatePicker* dp = O.Editors.DateTimePicker();
             dp->SetParent(&G);
             dp->ReCreate();
             TDateTime value = Now();
             bool converted = false;
             if (!O.EditText.isEmpty()) {
                 if (G.OnCustomStrToDate) {
                     // Starts from Now(), so a handler that leaves the date alone opens at the
                     // current time.
                     TDateTime d = Now();
                     G.OnCustomStrToDate(&G, O.EditText, d);
                     value = d;
                     converted = true;
                 } else if (TDateTime d = 0; TryStrToDateTime(O.EditText, d) || TryStrToDate(O.EditText, d)) {
                     value = d;
                     converted = true;
                 }
                 // A nonzero MaxDate or MinDate keeps the value one day strictly inside the range.
                 // A value above MaxDate becomes MaxDate − 1, and a value at or below MinDate
                 // becomes MinDate + 1. Both limits are applied only when the cell has text.
                 if (dp->MaxDate() != 0 && value > dp->MaxDate())
                     value = dp->MaxDate() - 1;
                 if (dp->MinDate() != 0 && value <= dp->MinDate())
                     value = dp->MinDate() + 1;
             }
             dp->SetDateTime(value);
             dp->SetKind(dtkDate);
             dp->SetDateMode(G.EditControl == edDateEditUpDown ? dmUpDown : dmComboBox);
             // Every date and time editor starts in its first field: a typed
             // digit goes there, whatever the edit before left.
             dp->SetFieldIndex(0);
             // A value that was neither converted nor handled counts as no value, even if the
             // picker now shows Now().
             G.FEditNoValue = !converted;
             G.FEditOpenValue = dp->DateTime();
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             dp->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             O.ShowAndFocus(dp);
             // A simulated F4 drops the calendar at once when DirectDateDrop is set.
             if (G.FMouseActions->DirectDateDrop())
                 dp->Perform(WM_KEYDOWN, VK_F4);
             O.OpenedWith(dp, true);
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             if (DateEditorsAvailable && G.FEditDate != nullptr) {
                 if (C.Write && !C.Untouched)
                     C.SetCell(G.FEditDate->Checked() ? G.FEditDate->Text() : QString());
                 G.EditMode = false;
                 // The calendar is closed before the picker itself is hidden.
                 G.FEditDate->SetDroppedDown(false);
                 C.Close(G.FEditDate);
             }
             G.EditMode = false;
         }},

        // The time picker.
        {{edTimeEdit},
         [](TOpening& O) {
             if (!DateEditorsAvailable)
                 return;
             TExStringGrid& G = O.G;
             TGridDatePicker* dp = O.Editors.DateTimePicker();
             dp->SetParent(&G);
             dp->ReCreate();
             TDateTime t = 0;
             // A blank or unparsable time opens at Now() and is marked as no value.
             G.FEditNoValue = O.EditText.trimmed().isEmpty() || !TryStrToTime(O.EditText, t);
             if (G.FEditNoValue)
                 t = Now();
             dp->SetTime(t);
             dp->SetKind(dtkTime);
             dp->SetFieldIndex(0);
             G.FEditOpenValue = dp->DateTime();
             dp->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             O.Show(dp);
             // Unlike the date picker, the application's properties come after Show and before
             // Focus.
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             O.Focus(dp);
             O.OpenedWith(dp, true);
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             if (DateEditorsAvailable && G.FEditDate != nullptr) {
                 // The picker's own pattern, when it has one, is the long time format meanwhile.
                 const QString saved = FormatSettings().LongTimeFormat;
                 // Only the reading of Text happens while the format is swapped; the saved format
                 // goes back before the cell is written.
                 if (!G.FEditDate->Format().isEmpty())
                     FormatSettings().LongTimeFormat = G.FEditDate->Format();
                 const QString text = G.FEditDate->Text();
                 FormatSettings().LongTimeFormat = saved;
                 if (C.Write && !C.Untouched)
                     C.SetCell(text);
                 C.Close(G.FEditDate);
             }
             G.EditMode = false;
         }},

        // The date and time picker.
        {{edDateTimeEdit},
         [](TOpening& O) {
             if (!DateEditorsAvailable)
                 return;
             TExStringGrid& G = O.G;
             TGridDateTimePicker* dt = O.Editors.DateAndTimePicker();
             dt->SetParent(&G);
             TDateTime value = 0;
             G.FEditNoValue = O.EditText.trimmed().isEmpty() || !TryStrToDateTime(O.EditText, value);
             if (G.FEditNoValue)
                 value = Now();
             // The opening value is stored as FOriginalDateTime as well as FEditOpenValue.
             G.FOriginalDateTime = value;
             dt->SetDateTime(value);
             G.FEditOpenValue = dt->DateTime();
             dt->SetKind(dkDateTime);
             dt->SetFieldIndex(0);
             dt->SetBorderStyle(bsNone);
             // The editor is never shorter than its own height, even in a lower cell.
             dt->SetBounds(O.R.Left, O.R.Top, O.W, std::max(dt->Height(), O.H));
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             O.ShowAndFocus(dt);
             O.OpenedWith(nullptr, false);
             // TakeStartChar runs after OpenedWith, so the starting character reaches the date and
             // time picker that is already open.
             O.TakeStartChar(dt);
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             if (DateEditorsAvailable && G.FEditDateTime != nullptr) {
                 if (C.Write && !C.Untouched)
                     C.SetCell(G.FEditDateTime->Checked()
                                   ? FormatDateTime(FormatSettings().ShortDateFormat + QLatin1Char(' ')
                                                        + FormatSettings().ShortTimeFormat,
                                                    G.FEditDateTime->DateTime())
                                   : QString());
                 G.EditMode = false;
                 C.Close(G.FEditDateTime);
             }
             G.EditMode = false;
         }},

        // The rich edit of a rich-text cell.
        {{edRichEdit},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             TExRichEdit* re = O.Editors.InplaceRichEdit();
             re->ReCreate();
             re->SetParent(&G);
             re->SetBorderStyle(bsNone);
             re->SetHideSelection(false);
             re->SetBounds(O.R.Left, O.R.Top, O.W, O.H);
             O.Editors.GetEditorProp(O.RealCol, O.Row, G.FEditLink);
             // The editor is locked while it is filled, its selection set and it is focused;
             // Unlock comes only after the start character is taken.
             re->Lock();
             O.Editors.CellToRich(O.RealCol, O.Row, re);
             // With EditSelectAll the whole text is selected; otherwise the caret goes to the end
             // of the text.
             if (G.FNavigation->EditSelectAll())
                 re->SelectAll();
             else
                 re->SetSelStart(Integer(re->Text().size()));
             re->Show();
             re->SetEnabled(true);
             // Insets the formatting rectangle by 2 pixels on each side. For example, a 100×20
             // editor gets the rectangle 2,2 to 98,18.
             const TRect fr{2, 2, O.W - 2, O.H - 2};
             re->Perform(EM_SETRECT, 0, LPARAM(&fr));
             re->SetColor(O.EditorColor);
             O.Focus(re);
             O.TakeStartChar(re);
             re->Unlock();
             O.OpenedWith(re, false);
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             if (G.FInplaceRichEdit != nullptr) {
                 // The rich editor's content is turned back into the cell's stored string form.
                 if (C.Write)
                     C.SetCell(C.Editors.RichToString(G.FInplaceRichEdit));
                 C.Close(G.FInplaceRichEdit);
             }
             G.EditMode = false;
         }},

        // The dropdown editors: the grid places and fills each.
        {{edTrackbarDropDown, edMemoDropDown, edCalculatorDropDown, edTimePickerDropDown, edDetailDropDown,
          edGridDropDown, edColorPickerDropDown, edImagePickerDropDown, edExGridDropDown},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             TExCustomDropDown* dd = G.ShowDropDownEditor(O.RealCol, O.Row, O.EditText, O.EditorColor, O.R);
             // nullptr means EditControl is not a dropdown kind, and nothing is opened.
             if (dd == nullptr)
                 return;
             // A time editor starts in its first field, as the date and
             // time pickers do: a digit typed to start the edit is the
             // hour (the field emptied for it), whatever the edit before left.
             if (G.EditControl == edTimePickerDropDown && G.FStartEditChar.size() == 1
                 && G.FStartEditChar.front().isDigit()) {
                 QString t = dd->Text();
                 // Every character before the first time separator becomes a space, and the caret
                 // goes to position 0. For example, "12:30" becomes "  :30".
                 for (qsizetype i = 0; i < t.size() && t[i] != FormatSettings().TimeSeparator; ++i)
                     t[i] = u' ';
                 dd->SetText(t);
                 dd->SetSelStart(0);
                 dd->SetSelLength(0);
             }
             O.OpenedWith(dd, true);
             if (G.FMouseActions->DirectComboDrop())
                 dd->ShowDropDown();
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             // Closes only while an edit is open. EditMode is cleared before the dropdown writes
             // back, so a second close does nothing.
             if (G.EditMode) {
                 G.EditMode = false;
                 G.FinishDropDownEditor(C.RealCol, C.Row, C.Write);
             }
         }},

        // The application's own editor, through the grid's edit link.
        {{edCustom},
         [](TOpening& O) {
             TExStringGrid& G = O.G;
             if (G.FEditLink == nullptr)
                 return;
             // O.Opened takes ShowEditLink's result, and the link's control becomes the grid's
             // edit control.
             O.Opened = G.ShowEditLink(O.RealCol, O.Row, O.R, O.EditText, O.EditorColor, O.Font);
             G.EditCtrl = G.FEditLink->GetEditControl();
             O.TakeStartChar(G.EditCtrl);
             G.EditMode = true;
         },
         [](TClosing& C) {
             TExStringGrid& G = C.G;
             // With dropdowns always visible, EditControl is read again for the cell before the
             // link closes.
             if (G.FControlLook->DropDownAlwaysVisible())
                 G.GetCellEditorType(C.RealCol, C.Row, G.EditControl);
             if (G.FEditLink != nullptr) {
                 if (C.Write)
                     C.SetCell(G.FEditLink->GetEditorValue());
                 // A popup editor is left visible here; its form is hidden through EditExit.
                 if (G.FEditLink->EditStyle() != esPopup)
                     G.FEditLink->SetVisible(false);
                 G.FEditLink->RestoreWinProc();
                 G.EditMode = false;
             }
         }},
    };
    // A linear search; each type is expected in at most one entry, since only the first match is
    // ever used.
    for (const TEditorKind& k : kinds)
        if (std::find(k.Kinds.begin(), k.Kinds.end(), Kind) != k.Kinds.end())
            return &k;
    return nullptr;
}
