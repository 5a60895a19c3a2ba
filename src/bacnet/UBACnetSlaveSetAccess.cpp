/*
 * Edits two tables of BACnet server objects, read and write, in which each row ties a Data Type to
 * a Position, and for non-binary types a Length, inside a byte area of NByte_IN or NByte_OUT
 * bytes. The table engine FTables owns the XML document and both grids, and does the loading,
 * saving and row operations. This form adds the column rules, the Position lists, the Length
 * presets and the checks. The constructor builds the controls and registers both tables,
 * FormCreate hides Swap and sets the texts, and FormShow reads the mode, sizes the grids and loads
 * the file. OK runs Check_Table on both tables and the object limit before saving. Desc_Lenght
 * decides both the grid row counts and that object limit.
 */
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "platform/FormBuild.h"

#include "bacnet/UBACnetAccessColumns.h"
#include "bacnet/UBACnet_Eng_Unit.h"

#include "shell/ErrorBox.h"
#include "shell/TableEngine.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/XmlDocument.h"

// The global handle of the dialog; the destructor resets it when it still refers to the form being
// destroyed.
TFormVar<TFBACnetSlaveSetAccess> FBACnetSlaveSetAccess;

namespace {

// Column indexes as the grids store them. Swap (6) is hidden on display, so a displayed column
// index from an event must pass through RealColIndex before it is compared with an index past
// Length.
enum : Integer { colData_Type = 1, colEng_Unit = 2, colPosition = 3, colBit = 4, colLength = 5, colSwap = 6 };

// The combo items of the read table's Data Type, separated by "|". Check_Table and Length_Rules
// compare these exact texts, case included, so a renamed item here loses its checks.
constexpr const char* Read_Types =
    "Analog Input|Analog Value|Binary Input|Binary Value|Positive Integer Value|Large Analog Value|Integer Value|"
    "Multi State Input|Multi State Value|Life Safety Point|Life Safety Zone|Access Door|Accumulator";

// The write table's items use "Out"/"Output" where the read table uses "Input". Preset_Length has
// a Length for each of them.
constexpr const char* Write_Types =
    "Analog Out|Analog Value|Binary Out|Binary Value|Positive Integer Value|Large Analog Value|Integer Value|"
    "Multi State Output|Multi State Value|Access Door";

// Every attribute but Swap is required. The Position lists are filled when
// the window opens.
constexpr TRuleColumn Read_Columns[] = {
    {"Data_Type", reCombo, 150, 1517, -1, rmRequired, "", Read_Types},
    {"Eng_Unit", reText, 100, 1518, -1},
    {"Position", reCombo, 64, 1519, -1},
    {"Bit", reCombo, 64, 1520, -1, rmRequired, "", "#8"},
    {"Length", reText, 64, 1521, -1},
    {"Swap", reCheck, 40, 1522, -1, rmDefault, "N"},
    {"Mnemonic", reText, 250, 1523, -1},
};

// Same layout as Read_Columns, with the write table's own texts; the order must keep matching the
// col* indexes.
constexpr TRuleColumn Write_Columns[] = {
    {"Data_Type", reCombo, 150, 1525, -1, rmRequired, "", Write_Types},
    {"Eng_Unit", reText, 100, 1526, -1},
    {"Position", reCombo, 64, 1527, -1},
    {"Bit", reCombo, 64, 1528, -1, rmRequired, "", "#8"},
    {"Length", reText, 64, 1529, -1},
    {"Swap", reCheck, 40, 1530, -1, rmDefault, "N"},
    {"Mnemonic", reText, 250, 1531, -1},
};

// A table ends at its first blank Data Type.
const TRuleTable Read_Table{"BACnet_in_Read", Read_Columns, 1516, 1508, colData_Type, false};
const TRuleTable Write_Table{"BACnet_in_Write", Write_Columns, 1524, 1509, colData_Type, false};
// A file without either table is not read whole.
const TRuleFile File{&BACnet_Slave_SetAccess_File, "BACnet_to_Modbus", "1.000", "row", true};

// Length ranges by Data Type, with the fault text of each table (0: the
// table has no such type, and its Length is not checked).
struct TLength_Rule {
    // Type is compared exactly with the row's Data Type text. Min and Max bound the Length, and
    // the two texts are the fault messages for each table.
    const char* Type;
    Integer Min, Max;
    Integer Read_Text, Write_Text;
};

// A type with no entry here, or with 0 for the table being checked, gets no Length check; for
// example, Integer Value in the read table. Binary types are handled apart in Check_Table.
const TLength_Rule Length_Rules[] = {
    {"Analog Input", 1, 4, 1535, 0},
    {"Analog Out", 1, 4, 0, 1549},
    {"Analog Value", 1, 4, 1538, 1550},
    {"Positive Integer Value", 1, 4, 1536, 1551},
    {"Large Analog Value", 1, 8, 1537, 1552},
    {"Integer Value", 1, 4, 0, 1553},
    {"Multi State Input", 1, 4, 1539, 0},
    {"Multi State Output", 1, 4, 0, 1554},
    {"Multi State Value", 1, 4, 1540, 1555},
    {"Life Safety Point", 1, 2, 1541, 0},
    {"Life Safety Zone", 1, 2, 1542, 0},
    {"Access Door", 1, 1, 1543, 1556},
    {"Accumulator", 1, 4, 1544, 0},
};

// The Length a write-table Data Type presets (upper case); "" for none.
QString Preset_Length(const QString& Type)
{
    // Upper-casing makes the match ignore case, so "analog out" presets "4" just as "Analog Out"
    // does.
    const QString t = Type.toUpper();
    for (const char* four : {"ANALOG OUT", "ANALOG VALUE", "POSITIVE INTEGER VALUE", "INTEGER VALUE",
                             "MULTI STATE OUTPUT", "MULTI STATE VALUE"})
        if (t == QLatin1String(four))
            return QStringLiteral("4");
    if (t == QLatin1String("BINARY OUT") || t == QLatin1String("BINARY VALUE") || t == QLatin1String("ACCESS DOOR"))
        return QStringLiteral("1");
    if (t == QLatin1String("LARGE ANALOG VALUE"))
        return QStringLiteral("8");
    // An empty or unknown selection gives "", and the caller then leaves the Length cell
    // unchanged.
    return QString();
}

} // namespace

// FTables is made in the initializer because the build step below registers both grids with it.
TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FBACnetSlaveSetAccess"), 764, 337),
      FTables(std::make_unique<TTableEngine>(this, File, 1532, 1560))
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);

        auto button = [this](const char* name, Integer left) {
            auto* b = Make_Control<TFxButton>(this, P_Button, name);
            b->SetBounds(left, 7, 90, 30);
            return b;
        };
        Btn_DelRow = button("Btn_DelRow", 8);
        Btn_InsRow = button("Btn_InsRow", 104);
        Btn_CopyRow = button("Btn_CopyRow", 200);
        Btn_PasteRow = button("Btn_PasteRow", 296);
        // Only the copy and paste buttons show their hints.
        Btn_OK->SetShowHint(false);
        Btn_Cancel->SetShowHint(false);
        Btn_CopyRow->SetShowHint(true);
        Btn_PasteRow->SetShowHint(true);
        Btn_OK->OnClick = [this](TObject* s) { bitbtn1Click(s); };
        Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRow_Click(s); };
        Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
        Btn_CopyRow->OnClick = [this](TObject* s) { Btn_CopyRowClick(s); };
        Btn_PasteRow->OnClick = [this](TObject* s) { Btn_PasteRowClick(s); };

        PageControl1 = Make_Control<TPageControl>(this, this, "PageControl1");
        PageControl1->SetAlign(alClient);
        TS_BACnet_in_Read = Make_Control<TTabSheet>(this, PageControl1, "TS_BACnet_in_Read");
        TS_BACnet_in_Write = Make_Control<TTabSheet>(this, PageControl1, "TS_BACnet_in_Write");
        ACG_BACnet_in_Read = Make_Control<TExColumnGrid>(this, TS_BACnet_in_Read, "ACG_BACnet_in_Read");
        ACG_BACnet_in_Write = Make_Control<TExColumnGrid>(this, TS_BACnet_in_Write, "ACG_BACnet_in_Write");
        // Desc_Lenght is still false here, so both grids start with 2001 rows. FormShow resizes
        // them once the mode is known.
        Setup_BACnet_Grid(ACG_BACnet_in_Read, Read_Table, 40, Table_Rows() + 1);
        Setup_BACnet_Grid(ACG_BACnet_in_Write, Write_Table, 40, Table_Rows() + 1);
        // The order of the Add calls makes the read table index 0 and the write table index 1,
        // which Check_Table, Controllo_dati and Check_Table's callers rely on. The copy flags are
        // passed by address so the engine can set them.
        FTables->Add(Read_Table, ACG_BACnet_in_Read, TS_BACnet_in_Read, &Do_Copy_Read);
        FTables->Add(Write_Table, ACG_BACnet_in_Write, TS_BACnet_in_Write, &Do_Copy_Write);
        // The report of a row that lacks an attribute names the file (the
        // loading ends there, as it does where the file lacks a table).
        FTables->Missing_Attribute = [](Integer, const TXMLNode& Table, Integer Row, const QString& Name) {
            Error_Box(QStringLiteral("%1: row %2 of %3 has no %4 attribute")
                          .arg(BACnet_Slave_SetAccess_File)
                          .arg(Row)
                          .arg(Table.NodeName(), Name));
        };
        // Both grids share one click handler and one key handler, which tell the grids apart by
        // Sender.
        for (TExColumnGrid* g : {ACG_BACnet_in_Read, ACG_BACnet_in_Write}) {
            g->OnClickCell = [this](TObject* s, Integer r, Integer c) { ClickCell(s, r, c); };
            g->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
        }
        ACG_BACnet_in_Read->OnDblClickCell = [this](TObject* s, Integer r, Integer c) {
            ACG_BACnet_in_ReadDblClickCell(s, r, c);
        };
        ACG_BACnet_in_Write->OnDblClickCell = [this](TObject* s, Integer r, Integer c) {
            ACG_BACnet_in_WriteDblClickCell(s, r, c);
        };
        ACG_BACnet_in_Write->OnComboChange = [this](TObject* s, Integer c, Integer r, Integer i, const QString& t) {
            ACG_BACnet_in_WriteComboChange(s, c, r, i, t);
        };
        // Only the read grid has a hint handler, and GridHint leaves the hint text as it receives
        // it.
        ACG_BACnet_in_Read->OnGridHint = [this](TObject* s, Integer r, Integer c, QString& h) { GridHint(s, r, c, h); };
    });
}

TFBACnetSlaveSetAccess::~TFBACnetSlaveSetAccess()
{
    // Compared before clearing, so the global is reset only when it still points at this form.
    if (FBACnetSlaveSetAccess.Unbuilt() == this)
        FBACnetSlaveSetAccess = nullptr;
}

TXMLDocument* TFBACnetSlaveSetAccess::XML1() const
{
    // The document belongs to the table engine and lives as long as FTables.
    return FTables->Document();
}

// ------------------------------------------------------------ creation and showing

void TFBACnetSlaveSetAccess::FormCreate(TObject*)
{
    Frame_Create();
    // With Swap hidden, the displayed and real indexes differ past Length: Mnemonic is real column
    // 7 but displayed as 6.
    ACG_BACnet_in_Read->HideColumn(colSwap);
    ACG_BACnet_in_Write->HideColumn(colSwap);
    Set_Lang();
}

void TFBACnetSlaveSetAccess::FormShow(TObject*)
{
    TS_BACnet_in_Read->SetTabVisible(true);
    TS_BACnet_in_Write->SetTabVisible(true);
    PageControl1->SetActivePage(TS_BACnet_in_Write);
    // Both tabs are made visible again, and the read page is the one left active.
    PageControl1->SetActivePage(TS_BACnet_in_Read);

    // Both areas are set to 1500 bytes on every showing. The Position combos list 0 to 1499, and
    // Check_Table bounds positions by the same numbers.
    NByte_IN = 1500;
    NByte_OUT = 1500;
    for (auto [g, size] : {std::pair{ACG_BACnet_in_Read, NByte_IN}, std::pair{ACG_BACnet_in_Write, NByte_OUT}}) {
        TStringList* items = g->Columns()->Items(colPosition)->ComboItems();
        // The list is cleared before it is refilled, so repeated showings do not append a second
        // run of positions.
        items->Clear();
        for (Integer i = 0; i < size; ++i)
            items->Add(QString::number(i));
    }

    // The mode is reset on each showing. Only a ParGen file that loads and holds "1" turns on
    // long-description mode; a missing file keeps the normal mode.
    Desc_Lenght = false;
    if (FileExists(ParGen_File)) {
        TXMLDocument pargen;
        if (pargen.LoadFromFile(ParGen_File))
            Desc_Lenght = pargen.Root().FindChild(QStringLiteral("BACnet_Desc_Chars_Limit")).Text() == QLatin1String("1");
        else
            // The objects are loaded all the same, in the normal mode, so
            // that an OK cannot drop them for an unrelated broken file.
            Error_Box(pargen.ErrorMessage());
    }
    // Sized only after ParGen is read, because Table_Rows follows Desc_Lenght: 1001 rows in
    // long-description mode, else 2001.
    for (TExColumnGrid* g : {ACG_BACnet_in_Read, ACG_BACnet_in_Write})
        g->SetRowCount(Table_Rows() + 1);
    // The grids are blanked before Load, so rows from an earlier showing do not mix with the
    // file's rows.
    FTables->Blank_Rows();
    FTables->Forget_Copies();
    // A file read only in part is replaced by OK only after a question.
    FTables->Load();
}

// ------------------------------------------------------------ check and OK

bool TFBACnetSlaveSetAccess::Check_Table(Integer Index, Integer& Objects)
{
    // Index 0 checks the read table and 1 the write table. The check stops at the first faulty
    // row, reports it through Row_Error and returns false. Objects is raised for every row
    // visited, the faulty one included.
    const bool Read = Index == 0;
    TExColumnGrid* Grid = FTables->Grid(Index);
    const Integer area = Read ? NByte_IN : NByte_OUT;
    // The table ends at its first row with a blank Data Type, so the check covers rows 1 to end-1.
    const Integer end = FTables->Table_End(Index);
    for (Integer r = 1; r < end; ++r) {
        const QString type = Grid->GetCellEx(colData_Type, r);
        ++Objects;
        // Picks the fault text for this table and appends tail when one is given.
        auto fail = [&](Integer read_text, Integer write_text, const QString& tail = QString()) {
            FTables->Row_Error(Index, r, Lang_Text(Read ? read_text : write_text) + tail);
            return false;
        };
        Integer unit = -1;
        // The unit must be read as a number between 0 and 65535 inclusive.
        if (!Try_Text_To_Int(Grid->GetCellEx(colEng_Unit, r), unit) || unit < 0 || unit > 65535)
            return fail(1533, 1547);
        Integer position = -1;
        // The position must lie between 0 and area-1. The message ends with that highest position,
        // for example "1499".
        if (!Try_Text_To_Int(Grid->GetCellEx(colPosition, r), position) || position < 0 || position > area - 1)
            return fail(1534, 1548, QString::number(area - 1));
        // A binary object takes the single byte at Position, with its bit chosen in Bit, so its
        // end stays at the position itself.
        Integer end = position;
        const bool binary = Read ? type == QLatin1String("Binary Input") || type == QLatin1String("Binary Value")
                                 : type == QLatin1String("Binary Out") || type == QLatin1String("Binary Value");
        if (binary) {
            if (Grid->GetCellEx(colBit, r).isEmpty())
                return fail(1545, 1557);
        } else {
            // A Length that cannot be read counts as 0, which fails any rule whose Min is 1.
            const Integer length = Text_To_Int(Grid->GetCellEx(colLength, r), 0);
            for (const TLength_Rule& rule : Length_Rules) {
                const Integer text = Read ? rule.Read_Text : rule.Write_Text;
                // For example, a read-table "Large Analog Value" with Length 9 fails because 9 >
                // 8, and text 1537 is shown.
                if (text != 0 && type == QLatin1String(rule.Type) && (length < rule.Min || length > rule.Max)) {
                    FTables->Row_Error(Index, r, Lang_Text(text));
                    return false;
                }
            }
            // Example: Position 1497 with Length 4 gives end 1500, and 1500 >= 1500 fails with
            // text 1546 or 1558. Position 1496 gives end 1499, which passes.
            end = position + length - 1;
        }
        if (end >= area)
            return fail(1546, 1558);
    }
    return true;
}

bool TFBACnetSlaveSetAccess::Controllo_dati()
{
    Integer objects = 0;
    // The write table is checked only when the read table passes, because of the short-circuit.
    if (!Check_Table(0, objects) || !Check_Table(1, objects))
        return false;
    // Example: in long-description mode, 600 read rows plus 500 write rows make 1100, which
    // exceeds 1000. Text 1559 is then shown followed by "1000".
    const Integer limit = Desc_Lenght ? 1000 : 2000;
    if (objects > limit) {
        Error_Box(Lang_Text(1559) + QString::number(limit));
        return false;
    }
    return true;
}

void TFBACnetSlaveSetAccess::bitbtn1Click(TObject*)
{
    // The file is saved only after both checks pass, and the dialog closes only when the save
    // succeeds; otherwise it stays open.
    if (Controllo_dati() && FTables->Save())
        SetModalResult(mrOk);
}

// ------------------------------------------------------------ grid events

void TFBACnetSlaveSetAccess::Pick_Eng_Unit(TExColumnGrid* Grid, Integer ARow, Integer ACol)
{
    // The row-0 header is ignored. The displayed column goes through RealColIndex because Swap is
    // hidden. Without a picker form variable, nothing happens.
    if (FBACnet_Eng_Unit == nullptr || ARow < 1 || Grid->RealColIndex(ACol) != colEng_Unit)
        return;
    // The lambda presets the picker with the cell text and the name of that unit. It hands the
    // picker's number back, returning true, only when the picker closes with OK.
    FTables->Cell_Dialog(FTables->Find(Grid), colEng_Unit, ARow, [](QString& Text) {
        Ensure_Form_Built(FBACnet_Eng_Unit);
        FBACnet_Eng_Unit->E_Selected_EU->SetText(Text);
        // Text that is not a number becomes -1, which Desc_Unit shows as "unknown".
        const Integer unit = Text_To_Int(FBACnet_Eng_Unit->E_Selected_EU->Text(), -1);
        FBACnet_Eng_Unit->Label5->SetCaption(QStringLiteral("-> ") + TFBACnet_Eng_Unit::Desc_Unit(unit));
        if (FBACnet_Eng_Unit->ShowModal() != mrOk)
            return false;
        Text = FBACnet_Eng_Unit->E_Selected_EU->Text();
        return true;
    });
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_ReadDblClickCell(TObject*, Integer ARow, Integer ACol)
{
    Pick_Eng_Unit(ACG_BACnet_in_Read, ARow, ACol);
    // The column is auto-sized after the picker, so it also fits a unit number the picker just
    // set.
    Grid_Auto_Size_Column(ACG_BACnet_in_Read, ARow, ACol);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteDblClickCell(TObject*, Integer ARow, Integer ACol)
{
    Pick_Eng_Unit(ACG_BACnet_in_Write, ARow, ACol);
    Grid_Auto_Size_Column(ACG_BACnet_in_Write, ARow, ACol);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteComboChange(TObject*, Integer ACol, Integer ARow, Integer,
                                                            const QString& ASelection)
{
    // Column 1 stands before any hidden column: displayed and real agree.
    if (ARow < 1 || ACol != colData_Type)
        return;
    const QString length = Preset_Length(ASelection);
    if (!length.isEmpty())
        ACG_BACnet_in_Write->SetCellEx(colLength, ARow, length);
}

void TFBACnetSlaveSetAccess::ClickCell(TObject* Sender, Integer ARow, Integer ACol)
{
    // Any sender other than the write grid is handled as the read grid.
    auto* grid = Sender == ACG_BACnet_in_Write ? ACG_BACnet_in_Write : ACG_BACnet_in_Read;
    // A click in column 0 of a data row selects that whole row.
    if (ACol == 0 && ARow >= 1)
        grid->SelectRows(ARow, 1);
}

void TFBACnetSlaveSetAccess::KeyPress(TObject* Sender, QChar& Key)
{
    Grid_Enter_Next_Cell(Sender == ACG_BACnet_in_Write ? ACG_BACnet_in_Write : ACG_BACnet_in_Read, Key);
}

void TFBACnetSlaveSetAccess::GridHint(TObject*, Integer, Integer, QString&) {}

// ------------------------------------------------------------ row buttons

void TFBACnetSlaveSetAccess::Btn_DelRow_Click(TObject*)
{
    // Each row button acts on the table of the active page, through the engine's Active index.
    FTables->Delete_Row(FTables->Active());
}

void TFBACnetSlaveSetAccess::Btn_InsRowClick(TObject*)
{
    FTables->Insert_Row(FTables->Active());
}

void TFBACnetSlaveSetAccess::Btn_CopyRowClick(TObject*)
{
    FTables->Copy_Row(FTables->Active());
}

void TFBACnetSlaveSetAccess::Btn_PasteRowClick(TObject*)
{
    FTables->Paste_Row(FTables->Active());
}

// ------------------------------------------------------------ texts

void TFBACnetSlaveSetAccess::Set_Lang()
{
    SetCaption(Lang_Text(1500));
    L_SW_Desc->SetCaption(Lang_Text(1501));
    TFxButton* const buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    // The loop count of 6 matches the buttons array. Captions are texts 1502 to 1507 and hints
    // 1510 to 1515 in array order, so Btn_CopyRow gets caption 1506 and hint 1514.
    for (Integer i = 0; i < 6; ++i) {
        buttons[i]->SetCaption(Lang_Text(1502 + i));
        buttons[i]->SetHint(Lang_Text(1510 + i));
    }
    // The tab captions are texts 1508 and 1509, the same texts that Read_Table and Write_Table
    // carry.
    TS_BACnet_in_Read->SetCaption(Lang_Text(1508));
    TS_BACnet_in_Write->SetCaption(Lang_Text(1509));
    Set_Rule_Headers(ACG_BACnet_in_Read, Read_Table);
    Set_Rule_Headers(ACG_BACnet_in_Write, Write_Table);
}
