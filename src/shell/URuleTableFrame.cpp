/*
 * Implements the shared frame of the rule-table windows and hands the table data to a TTableEngine
 * made from the window's file, row prefix and delete question. The constructor hooks the engine's
 * load and write callbacks to virtual steps a window may override, and the build step adds the
 * four row buttons. Each window calls Add_Grid once per table. That call registers the grid with
 * the engine and appends its look and hints to FGrids at the same index, so the grid handlers find
 * their settings through the engine's index. A show blanks the rows, lets the window set limits
 * and then loads; OK runs the window's check, then the engine's save.
 */
#include "shell/URuleTableFrame.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/PageControl.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "shell/ErrorBox.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

TRuleTableForm::TRuleTableForm(TComponent* AOwner, const QString& Name, Integer Width, Integer Height,
                               const TRuleTexts& Texts, const TRuleFile& File)
    : TStepDialog(AOwner, Name, Width, Height), FTexts(Texts),
      FTables(std::make_unique<TTableEngine>(this, File, Texts.Row_Prefix, Texts.Delete_Question))
{
    Form_Build_Step(this, [this] { Make_Row_Buttons(); });

    // The window's own steps of the engine's reading and writing.
    TTableEngine& t = *FTables;
    // The flag is reset before each row, so a Stop_Loading call from Row_Loaded affects only this
    // row's answer; returning false tells the engine to end the load.
    t.Row_Loaded = [this](Integer i, const TXMLNode& n, Integer r) {
        FStop_Loading = false;
        Row_Loaded(i, n, r);
        return !FStop_Loading;
    };
    // The table index is dropped; the window's handler gets only the node, the row and the
    // attribute name.
    t.Missing_Attribute = [this](Integer, const TXMLNode& n, Integer r, const QString& name) {
        Missing_Attribute(n, r, name);
    };
    t.File_Value = [this](Integer i, Integer c, Integer r) { return File_Value(i, c, r); };
    t.Row_Written = [this](Integer i, TXMLNode& n, Integer r) { Row_Written(i, n, r); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TRuleTableForm::Make_Row_Buttons()
{
    Label1->SetVisible(false);  // the frame's prompt line is not used here

    // OK does not close by itself: Btn_OKClick sets the result only after the check and the save
    // both succeed.
    Btn_OK->SetModalResult(mrNone);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    // Each entry gives the field to fill, the control name, the built-in caption and the handler.
    // The caption stays wherever Set_Lang finds -1 for that button.
    const struct {
        TFxButton** Button;
        const char* Name;
        const char16_t* Caption;
        void (TRuleTableForm::*Click)(TObject*);
    } row_buttons[] = {
        {&Btn_DelRow, "Btn_DelRow", u"Delete Row", &TRuleTableForm::Btn_DelRowClick},
        {&Btn_InsRow, "Btn_InsRow", u"Insert Row", &TRuleTableForm::Btn_InsRowClick},
        {&Btn_CopyRow, "Btn_CopyRow", u"Copy Row", &TRuleTableForm::Btn_CopyRowClick},
        {&Btn_PasteRow, "Btn_PasteRow", u"Paste Row", &TRuleTableForm::Btn_PasteRowClick},
    };
    // Buttons are 90 wide with an 8-pixel gap, so their left edges are 8, 106, 204 and 302.
    Integer left = 8;
    for (const auto& b : row_buttons) {
        TFxButton* button = Make_Control<TFxButton>(this, P_Button, b.Name);
        button->SetBounds(left, 7, 90, 30);
        button->SetShowHint(true);
        button->SetCaption(QString::fromUtf16(b.Caption));
        // The member pointer is captured per button; calling a virtual handler through it reaches
        // the window's override.
        button->OnClick = [this, click = b.Click](TObject* s) { (this->*click)(s); };
        *b.Button = button;
        left += 98;
    }
    Btn_OK->SetCaption(QStringLiteral("OK"));
    Btn_Cancel->SetCaption(QStringLiteral("Cancel"));
}

TRuleTableForm::~TRuleTableForm() = default;

TExColumnGrid* TRuleTableForm::Add_Grid(const TRuleTable& Table, const TRuleGridLook& Look, const char* Grid_Name,
                                        Integer Rows, const char* Sheet_Name, bool* Copied)
{
    TWinControl* parent = this;
    TTabSheet* sheet = nullptr;
    // Without a sheet name the grid sits on the form itself. The page control is made with the
    // first named sheet only, so one-grid windows have none.
    if (Sheet_Name) {
        if (!PageControl1) {
            PageControl1 = Make_Control<TPageControl>(this, this, "PageControl1");
            PageControl1->SetAlign(alClient);
        }
        sheet = new TTabSheet(this);
        sheet->SetName(QString::fromLatin1(Sheet_Name));
        sheet->SetPageControl(PageControl1);
        parent = sheet;
    }
    TExColumnGrid* g = Make_Control<TExColumnGrid>(this, parent, Grid_Name);
    g->SetAlign(alClient);
    g->BeginLayout();  // the scroll range once, after every column is set
    // One more column and one more row than the table holds: column 0 is the 40-wide row column
    // and row 0 the header.
    g->SetColCount(Integer(Table.Columns.size()) + 1);
    g->SetRowCount(Rows + 1);
    g->SetOptions(g->Options() | goEditing | goColSizing);
    g->SetShowHint(Look.Header_Hints);
    g->Columns()->Items(0)->SetWidth(40);
    Set_Rule_Columns(g, Table);
    g->EndLayout();
    g->OnClickCell = [this](TObject* s, Integer r, Integer c) { ClickCell(s, r, c); };
    g->OnDblClickCell = [this](TObject* s, Integer r, Integer c) { DblClickCell(s, r, c); };
    g->OnGridHint = [this](TObject* s, Integer r, Integer c, QString& h) { GridHint(s, r, c, h); };
    g->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };

    // The engine's table and the FGrids entry are added together, so index i of both means this
    // grid; Find relies on that order.
    FTables->Add(Table, g, sheet, Copied);
    FGrids.push_back({Look, std::make_unique<TStringList>()});
    return g;
}

TExColumnGrid* TRuleTableForm::Grid(Integer Index) const
{
    return FTables->Grid(Index);
}

TTabSheet* TRuleTableForm::Sheet(Integer Index) const
{
    return FTables->Sheet(Index);
}

const TRuleTableForm::TRuleGrid* TRuleTableForm::Find(const TObject* Grid) const
{
    const Integer index = FTables->Find(Grid);
    // The engine's table index of a grid is also its position in FGrids.
    return index >= 0 ? &FGrids[size_t(index)] : nullptr;
}

TStringList* TRuleTableForm::Hint_List(const TExColumnGrid* Grid) const
{
    const TRuleGrid* g = Find(Grid);
    return g ? g->Hints.get() : nullptr;
}

bool TRuleTableForm::Copied(const TExColumnGrid* Grid) const
{
    const Integer index = FTables->Find(Grid);
    return index >= 0 && FTables->Copied(index);
}

// ------------------------------------------------------------ creation, showing

void TRuleTableForm::FormCreate(TObject*)
{
    Frame_Create();
    // The page control starts on the first tab from creation, before any show.
    if (PageControl1)
        PageControl1->SetActivePage(Sheet(0));
    Set_Lang();
}

void TRuleTableForm::FormShow(TObject*)
{
    Prepare_Show();
    // Blanking comes after Prepare_Show and before Set_Limits, so limits and combo items are set
    // on the blanked grids.
    FTables->Blank_Rows();
    if (PageControl1 && First_Tab_On_Show)
        PageControl1->SetActivePage(Sheet(0));
    Set_Limits();
    // A copy belongs to the show it was made in, also when loading stops.
    FTables->Forget_Copies();
    const bool loaded = FTables->Load();
    Show_Done();
    TExColumnGrid* active = Grid(FTables->Active());
    // The active grid is focused only when Load succeeded and the window asked for focus;
    // Show_Done runs either way.
    if (loaded && Focus_On_Show && active->CanFocus())
        active->SetFocus();
}

void TRuleTableForm::Row_Loaded(Integer, const TXMLNode&, Integer) {}

void TRuleTableForm::Missing_Attribute(const TXMLNode&, Integer Row, const QString& Name)
{
    FTables->Report_Missing(Row, Name);
}

// ------------------------------------------------------------ checks, OK

Integer TRuleTableForm::Table_End(Integer Index) const
{
    return FTables->Table_End(Index);
}

Integer TRuleTableForm::Empty_End(Integer Index, Integer Col) const
{
    const TExColumnGrid* g = Grid(Index);
    Integer r = 1;
    // The search starts below the header. When no cell of the column is empty it returns
    // GetRowCount, for example 11 for a full grid of 10 rules.
    while (r < g->GetRowCount() && !g->GetCellEx(Col, r).isEmpty())
        ++r;
    return r;
}

bool TRuleTableForm::Row_Enabled(Integer Index, Integer Row, bool Upper) const
{
    const QString cell = Trim(Cell(Index, 1, Row));
    // Column 1 holds the flag; without Upper a lowercase "y" does not count.
    return (Upper ? UpperCase(cell) : cell) == QLatin1String("Y");
}

QString TRuleTableForm::Cell(Integer Index, Integer Col, Integer Row) const
{
    return Grid(Index)->GetCellEx(Col, Row);
}

QString TRuleTableForm::Cell_Trim(Integer Index, Integer Col, Integer Row) const
{
    return Trim(Cell(Index, Col, Row));
}

void TRuleTableForm::Number_Items(TExColumnGrid* Grid, Integer Col, Integer Count)
{
    TStringList list;
    for (Integer i = 0; i < Count; ++i)
        list.Add(QString::number(i));
    Grid->Columns()->Items(Col)->SetComboItems(&list);
}

Integer TRuleTableForm::Cell_Int(Integer Index, Integer Col, Integer Row) const
{
    return Text_To_Int(Cell(Index, Col, Row), -1);
}

void TRuleTableForm::Row_Error(Integer Row, const QString& Text)
{
    Error_Box(Lang_Text(FTexts.Row_Prefix) + QString::number(Row) + Text);
}

bool TRuleTableForm::Check_Range(Integer Index, Integer Row, Integer Col, Integer Lo, Integer Hi, Integer Text)
{
    // A cell that is not a number reads as -1, so it fails any range whose Lo is 0 or more.
    const Integer v = Cell_Int(Index, Col, Row);
    if (v >= Lo && v <= Hi)
        return true;
    Row_Error(Row, Lang_Text(Text));
    return false;
}

void TRuleTableForm::Set_Combo_Items(TExColumnGrid* Grid, Integer Col, std::initializer_list<QString> Items)
{
    TStringList* list = Grid->Columns()->Items(Col)->ComboItems();
    list->Clear();
    for (const QString& item : Items)
        list->Add(item);
}

void TRuleTableForm::Btn_OKClick(TObject*)
{
    // Save runs only after the check passes; when either fails the dialog stays open.
    if (Controllo_dati() && FTables->Save())
        SetModalResult(mrOk);
}

QString TRuleTableForm::File_Value(Integer Index, Integer Col, Integer Row) const
{
    return Cell(Index, Col, Row);
}

// ------------------------------------------------------------ row buttons

void TRuleTableForm::Btn_DelRowClick(TObject*)
{
    FTables->Delete_Row(FTables->Active());
}

void TRuleTableForm::Btn_InsRowClick(TObject*)
{
    FTables->Insert_Row(FTables->Active());
}

void TRuleTableForm::Btn_CopyRowClick(TObject*)
{
    FTables->Copy_Row(FTables->Active());
}

void TRuleTableForm::Btn_PasteRowClick(TObject*)
{
    FTables->Paste_Row(FTables->Active());
}

// ------------------------------------------------------------ grid handlers

void TRuleTableForm::ClickCell(TObject* Sender, Integer ARow, Integer ACol)
{
    const TRuleGrid* g = Find(Sender);
    // Only rows below the header are selected, since row 0 is the header.
    if (g && g->Look.Click_Selects && ACol == 0 && ARow >= 1)
        static_cast<TExColumnGrid*>(Sender)->SelectRows(ARow, 1);
}

void TRuleTableForm::DblClickCell(TObject* Sender, Integer ARow, Integer ACol)
{
    if (Find(Sender))
        Grid_Auto_Size_Column(static_cast<TExColumnGrid*>(Sender), ARow, ACol);
}

void TRuleTableForm::KeyPress(TObject* Sender, QChar& Key)
{
    const TRuleGrid* g = Find(Sender);
    if (g && g->Look.Enter_Next)
        Grid_Enter_Next_Cell(static_cast<TExColumnGrid*>(Sender), Key);
}

void TRuleTableForm::GridHint(TObject* Sender, Integer ARow, Integer ACol, QString& HintStr)
{
    const TRuleGrid* g = Find(Sender);
    if (!g || !g->Look.Header_Hints)
        return;
    if (ARow != 0 || ACol < 1) {
        if (g->Look.Clear_Other_Hints)
            HintStr.clear();
        return;
    }
    const auto* grid = static_cast<const TExColumnGrid*>(Sender);
    // With Real_Index_Hints the hint follows a moved column by its real index. Either way the list
    // is offset by one, so column 1 uses entry 0.
    const Integer entry = (g->Look.Real_Index_Hints ? grid->RealColIndex(ACol) : ACol) - 1;
    // Columns beyond the hint list get an empty hint.
    HintStr = entry < g->Hints->Count() ? g->Hints->Strings(entry) : QString();
}

// ------------------------------------------------------------ texts

void TRuleTableForm::Set_Lang()
{
    SetCaption(Lang_Text(FTexts.Caption));
    L_SW_Desc->SetCaption(Lang_Text(FTexts.Desc));
    TFxButton* const buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    // The six entries follow the order of TRuleTexts' Buttons and Hints; -1 keeps the caption or
    // hint set at build time.
    for (int i = 0; i < 6; ++i) {
        if (FTexts.Buttons[i] >= 0)
            buttons[i]->SetCaption(Lang_Text(FTexts.Buttons[i]));
        if (FTexts.Hints[i] >= 0)
            buttons[i]->SetHint(Lang_Text(FTexts.Hints[i]));
    }
    for (Integer i = 0; i < FTables->Count(); ++i) {
        const TRuleTable& t = FTables->Table(i);
        // Windows without tabs have no sheet, so a tab caption is set only where a sheet exists.
        if (TTabSheet* sheet = Sheet(i))
            sheet->SetCaption(Lang_Text(t.Tab));
        Set_Rule_Headers(Grid(i), t, FGrids[size_t(i)].Hints.get());
    }
}
