// TExStringGrid: its special editors as instances: the ones made with the
// grid, the ones made on first use, the relays of their events to the
// grid's, and the dropdown editors' opening and writing back.

#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridEditors.h"
#include "platform/ImageList.h"
#include "platform/Text.h"

#include <QStringList>

namespace {

// The memo dropdown's lines as one text.
QString MemoValue(TExMemoDropDown* Memo)
{
    // Joins the memo's lines with CRLF. For example, the lines "a" and "b" give "a\r\nb"; a memo
    // with no lines gives an empty string.
    TStrings* lines = Memo->MemoText();
    QStringList out;
    for (Integer i = 0; i < lines->Count(); ++i)
        out.append(lines->Strings(i));
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

void TExStringGrid::CreateSpecialEditors()
{
    // Only this helper is made with the grid; every other special editor is made lazily by its
    // accessor below.
    FSizeWhileTyping = std::make_unique<TSizeWhileTyping>();
}

// A special editor is made the first time a cell opens it (or it is asked
// for), hidden: most grids never show most of them.
namespace {
// Makes the editor of Slot, hidden (and disabled), when there is none yet;
// true when it was made now.
template <class T>
bool MakeHidden(T*& Slot, TExStringGrid* Grid, bool Disable)
{
    // Returns false when the editor exists, so each caller's one-time setup of captions and
    // handlers runs only on the call that made it.
    if (Slot != nullptr)
        return false;
    Slot = new T(Grid);
    Slot->SetParent(Grid);
    Slot->SetVisible(false);
    // The button editors are made disabled; the fixed-cell and control editors stay enabled.
    if (Disable)
        Slot->SetEnabled(false);
    return true;
}
} // namespace

TGridEditBtn* TExStringGrid::BtnEdit()
{
    if (MakeHidden(EditBtn, this, true)) {
        EditBtn->SetButtonCaption(QStringLiteral("..."));
        EditBtn->SetBorderStyle(bsNone);
        EditBtn->SetIsWinXP(FIsWinXP);
    }
    return EditBtn;
}

TGridUnitEditBtn* TExStringGrid::BtnUnitEdit()
{
    if (MakeHidden(UnitEditBtn, this, true)) {
        UnitEditBtn->SetButtonCaption(QStringLiteral("..."));
        UnitEditBtn->SetBorderStyle(bsNone);
        // A unit change is relayed with the grid's current column and row, not a stored cell.
        UnitEditBtn->OnUnitChanged = [this](TObject*, const QString& NewUnit) {
            if (OnUnitChanged)
                OnUnitChanged(this, Col(), Row(), NewUnit);
        };
    }
    return UnitEditBtn;
}

TGridButton* TExStringGrid::Btn()
{
    if (MakeHidden(GridButton, this, true))
        GridButton->OnClick = [this](TObject*) { ButtonClick(Col(), Row()); };
    return GridButton;
}

TGridTransEdit* TExStringGrid::FixedCellEdit()
{
    // The frame is set once, when the fixed-cell edit is made.
    if (MakeHidden(EditTrans, this, false))
        SetEditFrame(EditTrans, false);
    return EditTrans;
}

TGridTransCombo* TExStringGrid::FixedCellCombo()
{
    MakeHidden(ComboTrans, this, false);
    return ComboTrans;
}

TControlEdit* TExStringGrid::CellControlEdit()
{
    MakeHidden(FEditControl, this, false);
    return FEditControl;
}

TControlCombo* TExStringGrid::CellControlCombo()
{
    MakeHidden(FComboControl, this, false);
    return FComboControl;
}

TGridSpin* TExStringGrid::SpinEdit()
{
    // Built without MakeHidden because it also needs a borderless style and the grid's FIsWinXP
    // setting.
    if (FEditSpin == nullptr) {
        FEditSpin = new TGridSpin(this);
        FEditSpin->SetParent(this);
        FEditSpin->SetEnabled(false);
        FEditSpin->SetVisible(false);
        FEditSpin->SetBorderStyle(bsNone);
        FEditSpin->SetIsWinXP(FIsWinXP);
    }
    return FEditSpin;
}

TGridDatePicker* TExStringGrid::DateTimePicker()
{
    if (FEditDate == nullptr) {
        FEditDate = new TGridDatePicker(this);
        FEditDate->SetParent(this);
        FEditDate->SetEnabled(false);
        FEditDate->SetVisible(false);
        TGridDatePicker* dp = FEditDate;
        // The changed value is relayed as text. A time picker gives TimeToStr of its time; any
        // other kind gives DateToStr of its date.
        dp->OnChange = [this, dp](TObject*) {
            RelayEditChange(this, dp->Kind() == dtkTime ? TimeToStr(dp->Time()) : DateToStr(dp->Date()));
        };
        // The application's close-up event gets row before column, as passed here. The in-place
        // edit closes on close-up only when DirectDateClose is set.
        dp->OnCloseUp = [this](TObject*) {
            if (OnDatePickerCloseUp)
                OnDatePickerCloseUp(this, Row(), Col());
            if (FMouseActions->DirectDateClose())
                HideInplaceEdit();
        };
        dp->OnDropDown = [this, dp](TObject*) {
            // Reapplies the picker's own calendar settings each time the calendar drops down,
            // before the application's event runs.
            dp->SetCalendarStyle(dp->Weeknumbers(), dp->ShowToday(), dp->ShowTodayCircle());
            if (OnDatePickerDropDown)
                OnDatePickerDropDown(this, Row(), Col());
        };
    }
    return FEditDate;
}

TGridDateTimePicker* TExStringGrid::DateAndTimePicker()
{
    if (FEditDateTime == nullptr) {
        FEditDateTime = new TGridDateTimePicker(this);
        FEditDateTime->SetParent(this);
        FEditDateTime->SetVisible(false);
        FEditDateTime->SetEnabled(false);
        FEditDateTime->SetAutoTab(true);
        TGridDateTimePicker* dt = FEditDateTime;
        // The application gets the picker's full date and time, with column before row.
        dt->OnTimeChange = [this, dt](TObject*) {
            if (OnDateTimeChange)
                OnDateTimeChange(this, Col(), Row(), dt->DateTime());
        };
        dt->OnCloseUp = [this](TObject*) {
            if (OnDatePickerCloseUp)
                OnDatePickerCloseUp(this, Row(), Col());
            if (FMouseActions->DirectDateClose())
                HideInplaceEdit();
        };
    }
    return FEditDateTime;
}

TExRichEdit* TExStringGrid::RichEdit()
{
    // A separate, zero-size instance from InplaceRichEdit; only InplaceRichEdit relays selection
    // changes.
    if (FRichEdit == nullptr) {
        FRichEdit = new TExRichEdit(this);
        FRichEdit->SetParent(this);
        FRichEdit->SetVisible(false);
        FRichEdit->SetBounds(0, 0, 0, 0);
        FRichEdit->SetBorderStyle(bsNone);
    }
    return FRichEdit;
}

TExRichEdit* TExStringGrid::InplaceRichEdit()
{
    if (FInplaceRichEdit == nullptr) {
        FInplaceRichEdit = new TExRichEdit(this);
        FInplaceRichEdit->SetParent(this);
        FInplaceRichEdit->SetVisible(false);
        FInplaceRichEdit->OnSelectionChange = [this](TObject*) {
            if (OnRichEditSelectionChange)
                OnRichEditSelectionChange(this);
        };
    }
    return FInplaceRichEdit;
}

namespace {

// Made on first use: hidden, child of the grid, in the grid's style and tones.
template <class T>
T* MakeDropDown(TExStringGrid* Grid, T*& Field, bool Typing)
{
    // Typing enables the dropdown's text part. Style and tones are copied only at creation;
    // ShowDropDownEditor sets the style again on each opening.
    if (Field == nullptr) {
        Field = new T(Grid);
        Field->SetParent(Grid);
        Field->SetVisible(false);
        if (Typing)
            Field->SetEditorEnabled(true);
        Field->SetComponentStyle(Grid->Style());
        Field->SetColorTones(Grid->Tones());
    }
    return Field;
}

} // namespace

TGridTrackbarDropDown* TExStringGrid::TrackbarDropDown()
{
    return MakeDropDown(this, FEditTrackBar, true);
}

TGridMemoDropDown* TExStringGrid::MemoDropDown()
{
    if (FEditMemo == nullptr) {
        MakeDropDown(this, FEditMemo, false);
        // The cell follows the memo as it is typed.
        FEditMemo->OnMemoChange = [this](TObject*) {
            if (FEditMemo->Memo() != nullptr) {
                QString text = FEditMemo->Memo()->Text();
                SetEditText(Col(), Row(), text);
            }
        };
    }
    return FEditMemo;
}

TGridCalculatorDropDown* TExStringGrid::CalculatorDropDown()
{
    return MakeDropDown(this, FEditCalculator, true);
}

TGridTimepickerDropDown* TExStringGrid::TimePickerDropDown()
{
    return MakeDropDown(this, FEditTimePicker, false);
}

TGridDetailPickerDropDown* TExStringGrid::DetailPickerDropDown()
{
    return MakeDropDown(this, FEditDetailPicker, false);
}

TGridGridDropDown* TExStringGrid::GridDropDown()
{
    return MakeDropDown(this, FEditGridPicker, false);
}

TGridExGridDropDown* TExStringGrid::ExGridDropDown()
{
    return MakeDropDown(this, FEditExGridPicker, false);
}

TGridColorDropDown* TExStringGrid::ColorPickerDropDown()
{
    if (FEditColorPicker == nullptr) {
        MakeDropDown(this, FEditColorPicker, false);
        // Default colours are added only once, when the picker is made.
        FEditColorPicker->AddDefaultColors();
        FEditColorPicker->OnSelect = [this](TObject*) {
            // A selection goes to ColorSelect with the real column index of the current cell.
            ColorSelect(RealColIndex(Col()), Row(), FEditColorPicker->SelectedColor(),
                        FEditColorPicker->SelectedColorText());
        };
    }
    return FEditColorPicker;
}

TGridImageDropDown* TExStringGrid::ImagePickerDropDown()
{
    if (FEditImagePicker == nullptr) {
        MakeDropDown(this, FEditImagePicker, false);
        FEditImagePicker->OnSelect = [this](TObject*) {
            ImageSelect(RealColIndex(Col()), Row(), FEditImagePicker->ItemIndex());
        };
    }
    return FEditImagePicker;
}

void TExStringGrid::DropDownHeaderButtonClick(TObject*, Integer ButtonIndex)
{
    if (OnDropDownHeaderButtonClick)
        OnDropDownHeaderButtonClick(this, Col(), Row(), ButtonIndex);
}

void TExStringGrid::DropDownFooterButtonClick(TObject*, Integer ButtonIndex)
{
    if (OnDropDownFooterButtonClick)
        OnDropDownFooterButtonClick(this, Col(), Row(), ButtonIndex);
}

TExCustomDropDown* TExStringGrid::ShowDropDownEditor(Integer ACol, Integer ARow, const QString& EditText,
                                                     TColor EditorColor, TRect R)
{
    // Returns the dropdown for EditControl, placed one pixel inside R and shown and focused with
    // the cell's value. Any other editor type returns nullptr and nothing opens.
    TExCustomDropDown* dd = nullptr;
    switch (EditControl) {
    case edTrackbarDropDown: dd = TrackbarDropDown(); break;
    case edMemoDropDown: dd = MemoDropDown(); break;
    case edCalculatorDropDown: dd = CalculatorDropDown(); break;
    case edTimePickerDropDown: dd = TimePickerDropDown(); break;
    case edDetailDropDown: dd = DetailPickerDropDown(); break;
    case edGridDropDown: dd = GridDropDown(); break;
    case edColorPickerDropDown: dd = ColorPickerDropDown(); break;
    case edImagePickerDropDown: dd = ImagePickerDropDown(); break;
    case edExGridDropDown: dd = ExGridDropDown(); break;
    default: return nullptr;
    }
    // Header, footer and style are applied on every opening, so changes to the grid's look reach
    // editors made earlier.
    dd->SetDropDownFooter(FControlLook->DropDownFooter());
    dd->SetDropDownHeader(FControlLook->DropDownHeader());
    dd->SetComponentStyle(Style());
    dd->OnDropDownHeaderButtonClick = [this](TObject* S, Integer I) { DropDownHeaderButtonClick(S, I); };
    dd->OnDropDownFooterButtonClick = [this](TObject* S, Integer I) { DropDownFooterButtonClick(S, I); };
    // The dropdown is one pixel smaller than the cell rectangle in each direction.
    const Integer w = R.Width() - 1, h = R.Height() - 1;
    if (EditControl == edGridDropDown || EditControl == edExGridDropDown) {
        dd->SetColor(EditorColor);
        dd->SetEditorEnabled(true);
    }
    if (EditControl == edExGridDropDown)
        FEditExGridPicker->GetGrid()->SetFixedRowAlways(true);
    // The application fills the lists here; the lookup follows them.
    auto* lookup = dynamic_cast<TExLookupDropDown*>(dd);
    if (lookup != nullptr)
        lookup->BeginUpdate();
    GetEditorProp(ACol, ARow, FEditLink);
    if (lookup != nullptr)
        lookup->EndUpdate();
    dd->SetBounds(R.Left, R.Top, 0, 0);
    dd->SetEnabled(true);
    dd->SetBorderStyle(bsNone);
    dd->SetBounds(R.Left, R.Top, w, h);
    // The value of the cell.
    switch (EditControl) {
    case edTrackbarDropDown: {
        bool ok = false;
        // Takes an integer from the trimmed text, or 0 when the text is not one. For example, " 7
        // " gives 7, while "7 kg" gives 0.
        const Integer v = EditText.trimmed().toInt(&ok);
        FEditTrackBar->SetPosition(ok ? v : 0);
        break;
    }
    case edMemoDropDown:
    case edCalculatorDropDown:
        dd->SetText(EditText);
        break;
    case edTimePickerDropDown:
        dd->SetEditorEnabled(true);
        dd->SetText(EditText);
        break;
    case edDetailDropDown:
        dd->SetEditorEnabled(true);
        dd->SetText(EditText);
        break;
    case edGridDropDown: {
        // Empty text selects item 0. Otherwise the first item whose lookup-column line equals the
        // text is chosen. When no item matches, index stays -1, which is below Count, so the
        // selection is cleared. With empty text and no items, nothing is set.
        Integer index = EditText.isEmpty() ? 0 : -1;
        auto* items = FEditGridPicker->Items();
        if (!EditText.isEmpty())
            for (Integer i = 0; i < items->Count(); ++i)
                if (items->Items(i)->Line(FEditGridPicker->LookupColumn()) == EditText) {
                    index = i;
                    break;
                }
        if (index < items->Count())
            FEditGridPicker->SetItemIndex(index);
        dd->SetText(EditText);
        break;
    }
    case edExGridDropDown: {
        TGridExGridDropDown* g = FEditExGridPicker;
        // Applies only to a picker that uses items. Empty text selects the first item; a text
        // found by LookupText selects its row; a text not found leaves the index as it was.
        if (g->UseItems()) {
            QString full;
            Integer row = -1;
            if (EditText.isEmpty())
                g->SetItemIndex(0);
            else if (g->LookupText(EditText, full, row))
                g->SetItemIndex(row);
        }
        dd->SetText(EditText);
        break;
    }
    case edColorPickerDropDown:
        // A shape cell offers its shape colour; any other cell offers its cell colour.
        FEditColorPicker->SetSelectedColor(GetCellType(ACol, ARow) == ctShape ? GetShapeColor(ACol, ARow)
                                                                               : Colors(ACol, ARow));
        break;
    case edImagePickerDropDown: {
        TGridImageDropDown* ip = FEditImagePicker;
        const TCellType type = GetCellType(ACol, ARow);
        // Only image-list and data-image cells set a value. The item list is filled from the
        // grid's images only while it is empty.
        if (type == ctImageList || type == ctDataImage) {
            ip->SetImages(FGridImages);
            if (ip->Items()->Count() == 0 && FGridImages != nullptr)
                ip->AddImagesFromImageList();
            Integer index = -1;
            if (type == ctImageList) {
                GetImageIdx(ACol, ARow, index);
            } else {
                bool ok = false;
                // A data-image cell stores its index as text. Text that is not an integer gives
                // -1.
                index = Cells(ACol, ARow).trimmed().toInt(&ok);
                if (!ok)
                    index = -1;
            }
            ip->SetImageIndex(index);
            const Integer item = ip->ItemIndex();
            // The caption is shown only when both the cell's index and the picker's resulting item
            // are valid; otherwise the text is empty.
            ip->SetText(index < 0 || item < 0 ? QString() : ip->Items()->Items(item)->Caption());
        }
        break;
    }
    default: break;
    }
    dd->SetColor(EditorColor);
    dd->Show();
    if (dd->CanFocus())
        dd->SetFocus();
    // The detail picker's item is matched by caption against the dropdown's text after it is
    // shown, and the first match wins.
    if (EditControl == edDetailDropDown) {
        TDetailItems* items = FEditDetailPicker->Items();
        for (Integer i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Caption() == dd->Text()) {
                FEditDetailPicker->SetItemIndex(i);
                break;
            }
    }
    return dd;
}

void TExStringGrid::FinishDropDownEditor(Integer ACol, Integer ARow, bool Write)
{
    // Finds the open dropdown by EditControl. When Write is set its value goes to the cell; then
    // it is hidden and disabled. A null instance means nothing was opened, so the method returns.
    TExCustomDropDown* dd = nullptr;
    switch (EditControl) {
    case edTrackbarDropDown: dd = FEditTrackBar; break;
    case edMemoDropDown: dd = FEditMemo; break;
    case edCalculatorDropDown: dd = FEditCalculator; break;
    case edTimePickerDropDown: dd = FEditTimePicker; break;
    case edDetailDropDown: dd = FEditDetailPicker; break;
    case edGridDropDown: dd = FEditGridPicker; break;
    case edExGridDropDown: dd = FEditExGridPicker; break;
    case edColorPickerDropDown: dd = FEditColorPicker; break;
    case edImagePickerDropDown: dd = FEditImagePicker; break;
    default: break;
    }
    if (dd == nullptr)
        return;
    if (Write) {
        switch (EditControl) {
        case edMemoDropDown:
            SetEditorCellValue(ACol, ARow, MemoValue(FEditMemo));
            break;
        case edColorPickerDropDown: {
            TColor color = FEditColorPicker->SelectedColor();
            QString text = FEditColorPicker->SelectedColorText();
            // The application's event runs before the cell's text and colour are written.
            if (OnColorSelected)
                OnColorSelected(this, ACol, ARow, color, text);
            SetEditorCellValue(ACol, ARow, text);
            if (GetCellType(ACol, ARow) == ctShape)
                SetShapeColor(ACol, ARow, color);
            else
                SetColors(ACol, ARow, color);
            break;
        }
        case edImagePickerDropDown: {
            Integer index = FEditImagePicker->GetImageIndex();
            if (OnImageSelected)
                OnImageSelected(this, ACol, ARow, index);
            const TCellType type = GetCellType(ACol, ARow);
            // An image-list cell keeps the index as its image; a data-image cell keeps it as
            // number text. Other cell types get nothing written.
            if (type == ctImageList)
                SetImageIdx(ACol, ARow, index);
            else if (type == ctDataImage)
                SetEditorCellValue(ACol, ARow, QString::number(index));
            break;
        }
        default:
            SetEditorCellValue(ACol, ARow, dd->Text());
            break;
        }
    }
    else if (EditControl == edMemoDropDown)
        SetEditorCellValue(ACol, ARow, FCellCache);  // the memo wrote into the cell as it was typed
    // The open list is closed first, with !Write passed, before the control itself is hidden.
    if (dd->DroppedDown())
        dd->HideDropDown(!Write);
    dd->Hide();
    dd->SetEnabled(false);
}
