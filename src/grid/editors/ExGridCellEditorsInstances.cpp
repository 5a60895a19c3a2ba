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
    // The lines are joined by CRLF with none after the last. "a" and "b" give "a\r\nb", and an
    // empty memo gives an empty string.
    TStrings* lines = Memo->MemoText();
    QStringList out;
    for (Integer i = 0; i < lines->Count(); ++i)
        out.append(lines->Strings(i));
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

void TExStringGrid::CreateSpecialEditors()
{
    // Only the size-while-typing settings are made with the grid. Every editor below is made on
    // first use.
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
    // An existing editor is left as it is and false is returned, so each caller's setup under a
    // true result runs once per editor.
    if (Slot != nullptr)
        return false;
    Slot = new T(Grid);
    Slot->SetParent(Grid);
    Slot->SetVisible(false);
    if (Disable)
        Slot->SetEnabled(false);
    return true;
}
} // namespace

TGridEditBtn* TExGridCellEditors::BtnEdit()
{
    TExStringGrid& G = Grid();
    // Made disabled, with a "..." caption and no border; this setup happens only the first time.
    if (MakeHidden(G.EditBtn, &G, true)) {
        G.EditBtn->SetButtonCaption(QStringLiteral("..."));
        G.EditBtn->SetBorderStyle(bsNone);
        G.EditBtn->SetIsWinXP(G.FIsWinXP);
    }
    return G.EditBtn;
}

TGridUnitEditBtn* TExGridCellEditors::BtnUnitEdit()
{
    TExStringGrid& G = Grid();
    if (MakeHidden(G.UnitEditBtn, &G, true)) {
        G.UnitEditBtn->SetButtonCaption(QStringLiteral("..."));
        G.UnitEditBtn->SetBorderStyle(bsNone);
        // A unit change is relayed with the grid's current column and row.
        G.UnitEditBtn->OnUnitChanged = [this](TObject*, const QString& NewUnit) {
            if (Grid().OnUnitChanged)
                Grid().OnUnitChanged(&Grid(), Grid().Col(), Grid().Row(), NewUnit);
        };
    }
    return G.UnitEditBtn;
}

TGridButton* TExGridCellEditors::Btn()
{
    TExStringGrid& G = Grid();
    if (MakeHidden(G.GridButton, &G, true))
        G.GridButton->OnClick = [this](TObject*) { Grid().ButtonClick(Grid().Col(), Grid().Row()); };
    return G.GridButton;
}

TGridTransEdit* TExGridCellEditors::FixedCellEdit()
{
    TExStringGrid& G = Grid();
    if (MakeHidden(G.EditTrans, &G, false))
        SetEditFrame(G.EditTrans, false);
    return G.EditTrans;
}

TGridTransCombo* TExGridCellEditors::FixedCellCombo()
{
    TExStringGrid& G = Grid();
    MakeHidden(G.ComboTrans, &G, false);
    return G.ComboTrans;
}

TControlEdit* TExGridCellEditors::CellControlEdit()
{
    TExStringGrid& G = Grid();
    MakeHidden(G.FEditControl, &G, false);
    return G.FEditControl;
}

TControlCombo* TExGridCellEditors::CellControlCombo()
{
    TExStringGrid& G = Grid();
    MakeHidden(G.FComboControl, &G, false);
    return G.FComboControl;
}

TGridSpin* TExGridCellEditors::SpinEdit()
{
    TExStringGrid& G = Grid();
    // Made as MakeHidden would make it with disabling, plus no border and the grid's XP flag.
    if (G.FEditSpin == nullptr) {
        G.FEditSpin = new TGridSpin(&G);
        G.FEditSpin->SetParent(&G);
        G.FEditSpin->SetEnabled(false);
        G.FEditSpin->SetVisible(false);
        G.FEditSpin->SetBorderStyle(bsNone);
        G.FEditSpin->SetIsWinXP(G.FIsWinXP);
    }
    return G.FEditSpin;
}

TGridDatePicker* TExGridCellEditors::DateTimePicker()
{
    TExStringGrid& G = Grid();
    if (G.FEditDate == nullptr) {
        G.FEditDate = new TGridDatePicker(&G);
        G.FEditDate->SetParent(&G);
        G.FEditDate->SetEnabled(false);
        G.FEditDate->SetVisible(false);
        TGridDatePicker* dp = G.FEditDate;
        // Each change relays the picker's value as text: its time for a time picker, and its date
        // otherwise.
        dp->OnChange = [this, dp](TObject*) {
            RelayEditChange(&Grid(), dp->Kind() == dtkTime ? TimeToStr(dp->Time()) : DateToStr(dp->Date()));
        };
        // On close-up the handler runs first. With DirectDateClose set, the in-place edit then
        // closes and writes its value back.
        dp->OnCloseUp = [this](TObject*) {
            if (Grid().OnDatePickerCloseUp)
                Grid().OnDatePickerCloseUp(&Grid(), Grid().Row(), Grid().Col());
            if (Grid().FMouseActions->DirectDateClose())
                HideInplaceEdit();
        };
        dp->OnDropDown = [this, dp](TObject*) {
            // The calendar style is set again from the picker's own week-number and today settings
            // at every drop-down, before the handler runs.
            dp->SetCalendarStyle(dp->Weeknumbers(), dp->ShowToday(), dp->ShowTodayCircle());
            if (Grid().OnDatePickerDropDown)
                Grid().OnDatePickerDropDown(&Grid(), Grid().Row(), Grid().Col());
        };
    }
    return G.FEditDate;
}

TGridDateTimePicker* TExGridCellEditors::DateAndTimePicker()
{
    TExStringGrid& G = Grid();
    if (G.FEditDateTime == nullptr) {
        G.FEditDateTime = new TGridDateTimePicker(&G);
        G.FEditDateTime->SetParent(&G);
        G.FEditDateTime->SetVisible(false);
        G.FEditDateTime->SetEnabled(false);
        G.FEditDateTime->SetAutoTab(true);
        TGridDateTimePicker* dt = G.FEditDateTime;
        // The change event gets the column then the row, while the close-up event below gets the
        // row then the column.
        dt->OnTimeChange = [this, dt](TObject*) {
            if (Grid().OnDateTimeChange)
                Grid().OnDateTimeChange(&Grid(), Grid().Col(), Grid().Row(), dt->DateTime());
        };
        dt->OnCloseUp = [this](TObject*) {
            if (Grid().OnDatePickerCloseUp)
                Grid().OnDatePickerCloseUp(&Grid(), Grid().Row(), Grid().Col());
            if (Grid().FMouseActions->DirectDateClose())
                HideInplaceEdit();
        };
    }
    return G.FEditDateTime;
}

TExRichEdit* TExGridCellEditors::RichEdit()
{
    TExStringGrid& G = Grid();
    if (G.FRichEdit == nullptr) {
        G.FRichEdit = new TExRichEdit(&G);
        G.FRichEdit->SetParent(&G);
        G.FRichEdit->SetVisible(false);
        G.FRichEdit->SetBounds(0, 0, 0, 0);
        G.FRichEdit->SetBorderStyle(bsNone);
    }
    return G.FRichEdit;
}

TExRichEdit* TExGridCellEditors::InplaceRichEdit()
{
    TExStringGrid& G = Grid();
    if (G.FInplaceRichEdit == nullptr) {
        G.FInplaceRichEdit = new TExRichEdit(&G);
        G.FInplaceRichEdit->SetParent(&G);
        G.FInplaceRichEdit->SetVisible(false);
        // Selection changes in the cell's rich editor are relayed to the grid's handler.
        G.FInplaceRichEdit->OnSelectionChange = [this](TObject*) {
            if (Grid().OnRichEditSelectionChange)
                Grid().OnRichEditSelectionChange(&Grid());
        };
    }
    return G.FInplaceRichEdit;
}

namespace {

// Made on first use: hidden, child of the grid, in the grid's style and tones.
template <class T>
T* MakeDropDown(TExStringGrid* Grid, T*& Field, bool Typing)
{
    // Typing enables the dropdown's own text box, as the trackbar and calculator ask for. The
    // style and colour tones are read once, when the editor is made.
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

TGridTrackbarDropDown* TExGridCellEditors::TrackbarDropDown()
{
    TExStringGrid& G = Grid();
    return MakeDropDown(&G, G.FEditTrackBar, true);
}

TGridMemoDropDown* TExGridCellEditors::MemoDropDown()
{
    TExStringGrid& G = Grid();
    if (G.FEditMemo == nullptr) {
        MakeDropDown(&G, G.FEditMemo, false);
        // The cell follows the memo as it is typed.
        G.FEditMemo->OnMemoChange = [this](TObject*) {
            // This runs only when the dropdown has its memo. Each change replaces the current
            // cell's edit text, which is why a cancel in FinishDropDownEditor restores the cached
            // text.
            if (Grid().FEditMemo->Memo() != nullptr) {
                QString text = Grid().FEditMemo->Memo()->Text();
                Grid().SetEditText(Grid().Col(), Grid().Row(), text);
            }
        };
    }
    return G.FEditMemo;
}

TGridCalculatorDropDown* TExGridCellEditors::CalculatorDropDown()
{
    TExStringGrid& G = Grid();
    return MakeDropDown(&G, G.FEditCalculator, true);
}

TGridTimepickerDropDown* TExGridCellEditors::TimePickerDropDown()
{
    TExStringGrid& G = Grid();
    return MakeDropDown(&G, G.FEditTimePicker, false);
}

TGridDetailPickerDropDown* TExGridCellEditors::DetailPickerDropDown()
{
    TExStringGrid& G = Grid();
    return MakeDropDown(&G, G.FEditDetailPicker, false);
}

TGridGridDropDown* TExGridCellEditors::GridDropDown()
{
    TExStringGrid& G = Grid();
    return MakeDropDown(&G, G.FEditGridPicker, false);
}

TGridExGridDropDown* TExGridCellEditors::ExGridDropDown()
{
    TExStringGrid& G = Grid();
    return MakeDropDown(&G, G.FEditExGridPicker, false);
}

TGridColorDropDown* TExGridCellEditors::ColorPickerDropDown()
{
    TExStringGrid& G = Grid();
    if (G.FEditColorPicker == nullptr) {
        MakeDropDown(&G, G.FEditColorPicker, false);
        // The default colours are added once, when the editor is made.
        G.FEditColorPicker->AddDefaultColors();
        G.FEditColorPicker->OnSelect = [this](TObject*) {
            // The picked colour goes to the grid with the current column turned into its real
            // index.
            Grid().ColorSelect(Grid().RealColIndex(Grid().Col()), Grid().Row(),
                               Grid().FEditColorPicker->SelectedColor(), Grid().FEditColorPicker->SelectedColorText());
        };
    }
    return G.FEditColorPicker;
}

TGridImageDropDown* TExGridCellEditors::ImagePickerDropDown()
{
    TExStringGrid& G = Grid();
    if (G.FEditImagePicker == nullptr) {
        MakeDropDown(&G, G.FEditImagePicker, false);
        G.FEditImagePicker->OnSelect = [this](TObject*) {
            // The picked item index goes to the grid with the current column turned into its real
            // index.
            Grid().ImageSelect(Grid().RealColIndex(Grid().Col()), Grid().Row(), Grid().FEditImagePicker->ItemIndex());
        };
    }
    return G.FEditImagePicker;
}

void TExGridCellEditors::DropDownHeaderButtonClick(TObject*, Integer ButtonIndex)
{
    TExStringGrid& G = Grid();
    // Header and footer clicks are relayed with the current cell, column first, and the button's
    // index.
    if (G.OnDropDownHeaderButtonClick)
        G.OnDropDownHeaderButtonClick(&G, G.Col(), G.Row(), ButtonIndex);
}

void TExGridCellEditors::DropDownFooterButtonClick(TObject*, Integer ButtonIndex)
{
    TExStringGrid& G = Grid();
    if (G.OnDropDownFooterButtonClick)
        G.OnDropDownFooterButtonClick(&G, G.Col(), G.Row(), ButtonIndex);
}

TExCustomDropDown* TExStringGrid::ShowDropDownEditor(Integer ACol, Integer ARow, const QString& EditText,
                                                     TColor EditorColor, TRect R)
{
    TExCustomDropDown* dd = nullptr;
    // Only the dropdown kinds go on. Any other EditControl returns nullptr without making an
    // editor.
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
    // Header, footer, style and button relays are set at every open, not only when the editor was
    // made.
    dd->SetDropDownFooter(FControlLook->DropDownFooter());
    dd->SetDropDownHeader(FControlLook->DropDownHeader());
    dd->SetComponentStyle(Style());
    dd->OnDropDownHeaderButtonClick = [this](TObject* S, Integer I) { DropDownHeaderButtonClick(S, I); };
    dd->OnDropDownFooterButtonClick = [this](TObject* S, Integer I) { DropDownFooterButtonClick(S, I); };
    // The editor is one pixel smaller than R each way: R of 80 by 20 gives 79 by 19.
    const Integer w = R.Width() - 1, h = R.Height() - 1;
    // The grid pickers get the editor colour and typing before GetEditorProp, so the application's
    // settings there come after them.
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
    // The editor is enabled while still zero-sized, and only then given its real size.
    dd->SetBounds(R.Left, R.Top, 0, 0);
    dd->SetEnabled(true);
    dd->SetBorderStyle(bsNone);
    dd->SetBounds(R.Left, R.Top, w, h);
    // The value of the cell.
    switch (EditControl) {
    case edTrackbarDropDown: {
        bool ok = false;
        // The text is trimmed and read as an integer: " 42 " gives 42, and text that is not a
        // number gives 0.
        const Integer v = EditText.trimmed().toInt(&ok);
        FEditTrackBar->SetPosition(ok ? v : 0);
        break;
    }
    case edMemoDropDown:
        dd->SetText(EditText);
        break;
    case edCalculatorDropDown:
        FEditCalculator->StartValue(EditText);
        // The calculator's text right after loading the value is kept in FEditOpenText.
        FEditOpenText = dd->Text();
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
        // Empty text selects item 0. Other text selects the first item whose LookupColumn matches
        // exactly, or -1 if none does. The bound check below blocks only index 0 on an empty list,
        // so empty text with no items leaves the selection alone.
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
        // This runs only when the picker uses its items. Empty text selects row 0, text that
        // LookupText finds selects its row, and unknown text leaves the selection as it was.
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
        // A shape cell shows its shape colour; other cells show their cell colour.
        FEditColorPicker->SetSelectedColor(GetCellType(ACol, ARow) == ctShape ? GetShapeColor(ACol, ARow)
                                                                               : Colors(ACol, ARow));
        break;
    case edImagePickerDropDown: {
        TGridImageDropDown* ip = FEditImagePicker;
        const TCellType type = GetCellType(ACol, ARow);
        // Only image-list and data-image cells are loaded. The picker takes the grid's images and
        // fills its items from them only while it has none.
        if (type == ctImageList || type == ctDataImage) {
            ip->SetImages(FGridImages);
            if (ip->Items()->Count() == 0 && FGridImages != nullptr)
                ip->AddImagesFromImageList();
            Integer index = -1;
            // An image-list cell gives its image index. A data-image cell's text is read as the
            // index, which is -1 when the text is not a number.
            if (type == ctImageList) {
                GetImageIdx(ACol, ARow, index);
            } else {
                bool ok = false;
                index = Cells(ACol, ARow).trimmed().toInt(&ok);
                if (!ok)
                    index = -1;
            }
            ip->SetImageIndex(index);
            const Integer item = ip->ItemIndex();
            // The shown text is the selected item's caption. It is empty when the index or the
            // selection is negative.
            ip->SetText(index < 0 || item < 0 ? QString() : ip->Items()->Items(item)->Caption());
        }
        break;
    }
    default: break;
    }
    // The colour is set again after GetEditorProp, so every kind shows EditorColor.
    dd->SetColor(EditorColor);
    dd->Show();
    if (dd->CanFocus())
        dd->SetFocus();
    // After showing, the detail picker selects the first item whose caption equals the shown text
    // exactly. No match leaves the selection as it was.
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
    TExCustomDropDown* dd = nullptr;
    // This picks the editor field of the open kind. A kind that was never opened has no editor,
    // and then nothing is done.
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
            // OnColorSelected hears of the choice first. Then the colour's text is written as the
            // cell value, and the colour is stored as the shape colour of a shape cell or as the
            // cell colour otherwise.
            TColor color = FEditColorPicker->SelectedColor();
            QString text = FEditColorPicker->SelectedColorText();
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
            // The handler hears the picked index first. An image-list cell stores it as its image
            // index, a data-image cell stores it as its text, and other cells take nothing.
            Integer index = FEditImagePicker->GetImageIndex();
            if (OnImageSelected)
                OnImageSelected(this, ACol, ARow, index);
            const TCellType type = GetCellType(ACol, ARow);
            if (type == ctImageList)
                SetImageIdx(ACol, ARow, index);
            else if (type == ctDataImage)
                SetEditorCellValue(ACol, ARow, QString::number(index));
            break;
        }
        case edCalculatorDropDown:
            // Every road out of an edit the user made stores the value as
            // Enter does: a pending calculation done, in the calculator's
            // format. A cell only passed through keeps its text.
            if (!EditorLeftUntouched()) {
                FEditCalculator->CompleteValue();
                SetEditorCellValue(ACol, ARow, dd->Text());
            }
            break;
        case edTimePickerDropDown:
            // The time picker writes its CellValue rather than its text.
            SetEditorCellValue(ACol, ARow, FEditTimePicker->CellValue());
            break;
        default:
            SetEditorCellValue(ACol, ARow, dd->Text());
            break;
        }
    }
    else if (EditControl == edMemoDropDown)
        SetEditorCellValue(ACol, ARow, FCellCache);  // the memo wrote into the cell as it was typed
    // A list that is still dropped is closed with !Write passed. Then the editor is hidden and
    // disabled, and ShowDropDownEditor enables it again on the next open.
    if (dd->DroppedDown())
        dd->HideDropDown(!Write);
    dd->Hide();
    dd->SetEnabled(false);
}
