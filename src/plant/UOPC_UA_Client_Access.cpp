/*
 * Edits the OPC UA client configuration, a list of servers that each carry their own read and
 * write variable lists. The list is held in OPC_UA_Server_List and written to OPC_UA_Client_File
 * on OK. Show_Done reads the file and fills the read-only server grid; selecting a server copies
 * its variables into the two rule tables, and FShown records which server they stand for. Edits
 * flow back through Save_Variables when a variable table is left (Enter records the server, Exit
 * saves into it) and after the row buttons. Actions that change the shown server first ask
 * Variables_Kept.
 */
#include "plant/UOPC_UA_Client_Access.h"
#include "platform/FormBuild.h"

#include <algorithm>

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "plant/UOPC_UA_Add_Server.h"
#include "plant/UOPC_UA_Scan_Server.h"
#include "shell/CodeTables.h"
#include "shell/ErrorBox.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

TFormVar<TFOPC_UA_Client_Access> FOPC_UA_Client_Access;

namespace {

// The row count given to Add_Grid for each variable table. Show_Variables fills at most the grid's
// data rows, and Save_Variables keeps any longer rest of a list.
constexpr Integer Rows = 1024;
// The '|'-separated choices of the node-type and data-type combo columns, shared by the read and
// write tables.
constexpr const char* Node_Types = "Numeric|String|Guid|ByteString";
constexpr const char* Data_Types =
    "Boolean|Int8|UInt8|Int16|UInt16|Int32|UInt32|Int64|UInt64|Float|Double|String|DateTime|Guid|ByteString";

// The variable tables go into the model, which OPC_UA_Client.xml keeps
// under these attributes; the frame itself reads and writes no file.
constexpr TRuleColumn Read_Columns[] = {
    {"Enable", reCheck, 50, 5446, 5455, rmDefault},
    {"DisplayName", reText, 180, 5447, 5456, rmDefault},
    {"NodeType", reCombo, 90, 5448, 5457, rmDefault, "", Node_Types},
    {"NodeID", reText, 160, 5449, 5458, rmDefault},
    {"VarType", reCombo, 85, 5450, 5459, rmDefault, "", Data_Types},
    {"NameSpaceIndex", reText, 115, 5451, 5460, rmDefault},
    {"VarArray", reCombo, 75, 5513, 5516, rmDefault, "", "Variable|Array"},
    {"Start", reText, 50, 5514, 5517, rmDefault},
    {"Length", reText, 55, 5515, 5518, rmDefault},
    {"Time", reText, 70, 5452, 5461, rmDefault},
    {"Position", reText, 65, 5453, 5462, rmDefault},
    {"StartBit", reCombo, 60, 5529, 5530, rmDefault, "", "#8"},
    {"Swap", reCheck, 45, 5505, 5507, rmDefault},
    {"Swap_Word", reCheck, 60, 5506, 5508, rmDefault},
    {"Swap_All", reCheck, 55, 5525, 5526, rmDefault},
    {"Mnemonic", reText, 150, 5454, 5463, rmDefault},
};

// The same columns as the read table except columns 7 to 9, which hold the write triggers instead
// of the array settings. The shared enum below depends on every other column keeping the same
// number in both tables.
constexpr TRuleColumn Write_Columns[] = {
    {"Enable", reCheck, 50, 5465, 5477, rmDefault},
    {"DisplayName", reText, 180, 5466, 5478, rmDefault},
    {"NodeType", reCombo, 90, 5467, 5479, rmDefault, "", Node_Types},
    {"NodeID", reText, 160, 5468, 5480, rmDefault},
    {"VarType", reCombo, 85, 5469, 5481, rmDefault, "", Data_Types},
    {"NameSpaceIndex", reText, 115, 5470, 5482, rmDefault},
    {"OnChange", reCheck, 75, 5471, 5484, rmDefault},
    {"OnCMD", reCheck, 60, 5472, 5483, rmDefault},
    {"OnTimer", reCheck, 65, 5473, 5485, rmDefault},
    {"Time", reText, 70, 5474, 5486, rmDefault},
    {"Position", reText, 65, 5475, 5487, rmDefault},
    {"StartBit", reCombo, 60, 5531, 5532, rmDefault, "", "#8"},
    {"Swap", reCheck, 45, 5509, 5511, rmDefault},
    {"Swap_Word", reCheck, 60, 5510, 5512, rmDefault},
    {"Swap_All", reCheck, 55, 5527, 5528, rmDefault},
    {"Mnemonic", reText, 150, 5476, 5488, rmDefault},
};

// A table ends at its first empty Display Name (a blank is a name).
const TRuleTable Read_Rules{nullptr, Read_Columns, 5445, -1, 2, true, teEmpty_Key};
const TRuleTable Write_Rules{nullptr, Write_Columns, 5464, -1, 2, true, teEmpty_Key};
const TRuleGridLook Look{true, true, true, true, true};
const TRuleTexts Texts{5400, 5401, {5433, 5434, 5435, 5436, 5437, 5438}, {5439, 5440, 5441, 5442, 5443, 5444}, 5493,
                       -1};
// No path: the frame reads and writes nothing; OPC_UA_Client.xml goes
// through the model's reader and writer.
const QString No_File;
const TRuleFile File{&No_File, "OPC_UA_Client", ""};

// Columns of the variable tables.
enum {
    // Numbers follow Read_Columns in order from 1, so cEnable is 1 and cMnemonic is 16.
    cEnable = 1, cName, cNode_Type, cNode_Id, cVar_Type, cName_Space,
    cVar_Array, cStart, cLen,            // read table
    cTime = 10, cPosition, cStart_Bit, cSwap, cSwap_Word, cSwap_All, cMnemonic,
};
// Write table columns 7 to 9.
enum { cOn_Change = 7, cOn_CMD, cOn_Timer };

// The server table: header and hint texts of columns 1 to 10, widths.
const struct {
    // Entry 0 is the row-number column, with no hint. Set_Lang skips it, so hint-list entry i
    // belongs to column i + 1.
    Integer Header, Hint, Width;
} Server_Columns[] = {
    {5411, -1, 40},   {5412, 5422, 50},  {5413, 5423, 200}, {5414, 5424, 150}, {5415, 5425, 90}, {5416, 5426, 90},
    {5417, 5427, 110}, {5418, 5428, 110}, {5419, 5429, 110}, {5420, 5430, 150}, {5421, 5431, 140},
};

// Returns the button the user pressed, such as IDYES; the question icon is added to the given
// buttons.
Integer Ask(Integer Text, Cardinal Buttons)
{
    return Application->MessageBox(Lang_Text(Text), Application->Title(), Buttons | MB_ICONQUESTION);
}

} // namespace

TFOPC_UA_Client_Access::TFOPC_UA_Client_Access(TComponent* AOwner)
    : TRuleTableForm(AOwner, QStringLiteral("FOPC_UA_Client_Access"), 1150, 660, Texts, File),
      Hint_Server_List(std::make_unique<TStringList>())
{
    Form_Build_Step(this, [this] {
        // The server table with its buttons above the two variable tables.
        TPanel* p_servers = Make_Control<TPanel>(this, this, "P_Servers");
        p_servers->SetAlign(alTop);
        p_servers->SetHeight(214);
        p_servers->SetBevelOuter(bvNone);
        p_servers->SetShowCaption(false);
        L_Server_List_Title = Make_Control<TLabel>(this, p_servers, "L_Server_List_Title");
        L_Server_List_Title->SetBounds(10, 4, 400, 14);
        L_Server_List_Title->Font()->SetStyle(fsBold);
        ACG_OPC_UA_Server = Make_Control<TExColumnGrid>(this, p_servers, "ACG_OPC_UA_Server");
        ACG_OPC_UA_Server->SetBounds(10, 22, 1010, 164);
        ACG_OPC_UA_Server->SetColCount(Integer(std::size(Server_Columns)));
        ACG_OPC_UA_Server->SetRowCount(2);
        // Rows are picked whole and never edited in place: a server changes only through the
        // add/modify dialog.
        ACG_OPC_UA_Server->SetOptions((ACG_OPC_UA_Server->Options() | goRowSelect | goColSizing) & ~goEditing);
        ACG_OPC_UA_Server->SetShowHint(true);
        for (Integer c = 0; c < Integer(std::size(Server_Columns)); ++c)
            ACG_OPC_UA_Server->Columns()->Items(c)->SetWidth(Server_Columns[c].Width);
        ACG_OPC_UA_Server->OnClickCell = [this](TObject* s, Integer r, Integer c) { ACG_OPC_UA_ServerClickCell(s, r, c); };
        ACG_OPC_UA_Server->OnDblClickCell = [this](TObject* s, Integer r, Integer c) {
            ACG_OPC_UA_ServerDblClickCell(s, r, c);
        };
        ACG_OPC_UA_Server->OnGridHint = [this](TObject* s, Integer r, Integer c, QString& h) { Server_Grid_Hint(s, r, c, h); };

        const struct {
            TFxButton** Button;
            const char* Name;
            void (TFOPC_UA_Client_Access::*Action)();
        } server_buttons[] = {
            {&Btn_Add_Server, "Btn_Add_Server", &TFOPC_UA_Client_Access::Add_Server},
            {&Btn_Modify_Server, "Btn_Modify_Server", &TFOPC_UA_Client_Access::Modify_Server},
            {&Btn_Delete_Server, "Btn_Delete_Server", &TFOPC_UA_Client_Access::Delete_Server},
            {&Btn_Scan_Server, "Btn_Scan_Server", &TFOPC_UA_Client_Access::Scan_Server},
        };
        // The four server buttons stack at x 1032 from y 22, 38 apart: 22, 60, 98 and 136.
        Integer top = 22;
        for (const auto& b : server_buttons) {
            TFxButton* button = Make_Control<TFxButton>(this, p_servers, b.Name);
            button->SetBounds(1032, top, 108, 30);
            button->SetShowHint(true);
            button->OnClick = [this, action = b.Action](TObject*) { (this->*action)(); };
            *b.Button = button;
            top += 38;
        }
        L_Variables_List_Title = Make_Control<TLabel>(this, p_servers, "L_Variables_List_Title");
        L_Variables_List_Title->SetBounds(10, 196, 400, 14);
        L_Variables_List_Title->Font()->SetStyle(fsBold);

        // Each call builds a rule table and links its copy flag. Sheet(0) and Sheet(1) below are
        // taken as the read and write pages, in the order the grids are added here.
        ACG_OPC_UA_Var_R = Add_Grid(Read_Rules, Look, "ACG_OPC_UA_Var_R", Rows, "TS_OPC_UA_Var_Read", &Do_Copy_Read);
        ACG_OPC_UA_Var_W = Add_Grid(Write_Rules, Look, "ACG_OPC_UA_Var_W", Rows, "TS_OPC_UA_Var_Write", &Do_Copy_Write);
        PC_OPC_UA_Vars = PageControl1;
        PC_OPC_UA_Vars->SetName(QStringLiteral("PC_OPC_UA_Vars"));
        TS_OPC_UA_Var_Read = Sheet(0);
        TS_OPC_UA_Var_Write = Sheet(1);
        Hint_Var_R_List = Hint_List(ACG_OPC_UA_Var_R);
        Hint_Var_W_List = Hint_List(ACG_OPC_UA_Var_W);
        for (TExColumnGrid* g : {ACG_OPC_UA_Var_R, ACG_OPC_UA_Var_W}) {
            // Enter and Exit bracket each editing session on a variable table; Exit writes the
            // table back into the server recorded at Enter.
            g->OnEnter = [this](TObject* s) { ACG_OPC_UA_Var_Enter(s); };
            g->OnExit = [this](TObject* s) { ACG_OPC_UA_Var_Exit(s); };
        }
        // Variables belong to a server: with none shown, no road into the
        // tables (typing, check boxes, the row buttons) changes what no
        // file could keep.
        Tables().Takes_Edits = [this](Integer, Integer) { return Shows_Server(); };

        // Sits at x 8 + 4 × 98 = 400 in the bottom button panel.
        Btn_AutoPosition = Make_Control<TFxButton>(this, P_Button, "Btn_AutoPosition");
        Btn_AutoPosition->SetBounds(8 + 4 * 98, 7, 90, 30);
        Btn_AutoPosition->SetCaption(QStringLiteral("Auto Pos"));
        Btn_AutoPosition->OnClick = [this](TObject* s) { Btn_AutoPositionClick(s); };
    });
}

TFOPC_UA_Client_Access::~TFOPC_UA_Client_Access()
{
    if (FOPC_UA_Client_Access.Unbuilt() == this)
        FOPC_UA_Client_Access = nullptr;
}

// ------------------------------------------------------------ texts

void TFOPC_UA_Client_Access::Set_Lang()
{
    TRuleTableForm::Set_Lang();
    L_Server_List_Title->SetCaption(Lang_Text(5402));
    L_Variables_List_Title->SetCaption(Lang_Text(5432));
    const struct {
        TFxButton* Button;
        Integer Caption, Hint;
    } buttons[] = {
        {Btn_Add_Server, 5403, 5407},
        {Btn_Modify_Server, 5404, 5408},
        {Btn_Delete_Server, 5405, 5409},
        {Btn_Scan_Server, 5406, 5410},
    };
    for (const auto& b : buttons) {
        b.Button->SetCaption(Lang_Text(b.Caption));
        b.Button->SetHint(Lang_Text(b.Hint));
    }
    // The list is rebuilt on each call so that a language change never adds a second set; entry 0
    // is the hint of column 1.
    Hint_Server_List->Clear();
    for (Integer c = 0; c < Integer(std::size(Server_Columns)); ++c) {
        ACG_OPC_UA_Server->Columns()->Items(c)->SetHeader(Lang_Text(Server_Columns[c].Header));
        if (c > 0)
            Hint_Server_List->Add(Lang_Text(Server_Columns[c].Hint));
    }
    // These page captions have no text of their own.
    TS_OPC_UA_Var_Read->SetCaption(QStringLiteral("Variables in Read"));
    TS_OPC_UA_Var_Write->SetCaption(QStringLiteral("Variables in Write"));
}

void TFOPC_UA_Client_Access::Server_Grid_Hint(TObject*, Integer ARow, Integer ACol, QString& HintStr)
{
    // RealColIndex maps a shown column to its real one, so hints stay right when columns are
    // hidden; only the header row gets a hint. For example, real column 3 gives entry 2, the hint
    // of Server_Columns[3].
    const Integer entry = ACG_OPC_UA_Server->RealColIndex(ACol) - 1;
    HintStr = ARow == 0 && entry >= 0 && entry < Hint_Server_List->Count() ? Hint_Server_List->Strings(entry)
                                                                            : QString();
}

// ------------------------------------------------------------ showing

void TFOPC_UA_Client_Access::Show_Done()
{
    // Clears the grid down to one blank row, hidden columns included, before the list is read
    // anew.
    ACG_OPC_UA_Server->SetRowCount(2);
    for (Integer c = 0; c < ACG_OPC_UA_Server->GetColCount() + ACG_OPC_UA_Server->NumHiddenColumns(); ++c)
        ACG_OPC_UA_Server->SetCellEx(c, 1, QString());
    OPC_UA_Server_List.clear();
    // The frame's tables have no file of their own: the guard watches the
    // model's.
    Load_Guard().Begin(OPC_UA_Client_File);
    // A missing file leaves the list empty. A read error is recorded through Set_Failed in the
    // guard that Btn_OKClick consults with Confirm_Replace before writing.
    if (FileExists(OPC_UA_Client_File)) {
        QString error;
        if (!Read_OPC_UA_Client_File(OPC_UA_Client_File, OPC_UA_Server_List, error)) {
            Load_Guard().Set_Failed();
            Error_Box(error);
        }
    }
    // The server rows must be in the grid first, because Show_OPC_UA_Var_List takes the selection
    // from it.
    Show_OPC_UA_Server_List();
    // Another configuration starts at its first server, as its variable
    // tables start at their first row.
    if (Tables().Opened_Anew())
        Table_Home(ACG_OPC_UA_Server);
    Show_OPC_UA_Var_List();
    // No variable table is entered yet, so an Exit now has no server to save into.
    Ind_Server = -1;
}

Integer TFOPC_UA_Client_Access::Selected_Server() const
{
    // Grid row 1 holds server 0. With an empty list the grid still has row 1, which gives index 0,
    // out of range, so the result is -1.
    const Integer index = ACG_OPC_UA_Server->GetRowEx() - 1;
    return index >= 0 && index < Integer(OPC_UA_Server_List.size()) ? index : -1;
}

void TFOPC_UA_Client_Access::Show_OPC_UA_Server_List()
{
    TExColumnGrid* g = ACG_OPC_UA_Server;
    // An empty list leaves one blank row under the header rather than none.
    if (OPC_UA_Server_List.empty()) {
        g->SetRowCount(2);
        for (Integer c = 0; c < g->GetColCount(); ++c)
            g->SetCellEx(c, 1, QString());
        return;
    }
    g->SetRowCount(Integer(OPC_UA_Server_List.size()) + 1);
    for (Integer i = 0; i < Integer(OPC_UA_Server_List.size()); ++i) {
        const TOPC_UA_Server& s = *OPC_UA_Server_List[size_t(i)];
        // One cell for each entry of Server_Columns, in the same order; the first cell is the
        // 1-based server number.
        const QString cells[] = {QString::number(i + 1), YN(s.Enable()), s.ServerAddress(),  s.Authorization(),
                                 s.UserName(),            s.Password(),   s.Certificate(),    s.PrivateKey(),
                                 s.SecurityType(),        s.SecurityPolicy(), s.Mnemonic()};
        for (Integer c = 0; c < Integer(std::size(cells)); ++c)
            g->SetCellEx(c, i + 1, cells[c]);
    }
}

bool TFOPC_UA_Client_Access::Shows_Server() const
{
    return FShown >= 0 && FShown < Integer(OPC_UA_Server_List.size());
}

void TFOPC_UA_Client_Access::Show_OPC_UA_Var_List()
{
    // Blanks both tables, then takes the selected server as the one they stand for. With no valid
    // selection FShown is -1, so the tables stay blank and Takes_Edits refuses edits.
    Tables().Blank_Rows();
    FShown = Selected_Server();
    for (TExColumnGrid* g : {ACG_OPC_UA_Var_R, ACG_OPC_UA_Var_W})
        Show_Variables(g);
}

void TFOPC_UA_Client_Access::Show_Variables(TExColumnGrid* g)
{
    const bool read = g == ACG_OPC_UA_Var_R;
    // Indexed by the read flag: FIn_Table[true] counts the read table's rows taken from the model,
    // and FIn_Table[false] counts the write table's. Save_Variables uses these counts to know
    // which variables the table stands for.
    FIn_Table[read] = 0;
    if (!Shows_Server())
        return;
    const TOPC_UA_Server& server = *OPC_UA_Server_List[size_t(FShown)];
    const TOPC_UA_Variable_List& list = read ? server.Var_List_R : server.Var_List_W;
    // A list longer than the grid fills every data row. For example, a grid of 11 rows shows
    // variables 0 to 9 and FIn_Table becomes 10, while the rest stays in the model.
    FIn_Table[read] = std::min<Integer>(Integer(list.size()), g->GetRowCount() - 1);
    for (Integer j = 0; j < FIn_Table[read]; ++j) {
        const TOPC_UA_Variable& v = *list[size_t(j)];
        const Integer r = j + 1;
        g->SetCellEx(cEnable, r, YN(v.Enable()));
        g->SetCellEx(cName, r, v.DispalyName());
        g->SetCellEx(cNode_Type, r, v.NodeType());
        g->SetCellEx(cNode_Id, r, v.NodeID());
        g->SetCellEx(cVar_Type, r, v.VarType());
        // An index kept as text, because Save_Variables could not read it as 0 to 65535, is shown
        // as it was typed; otherwise the number is shown.
        g->SetCellEx(cName_Space, r,
                     v.NameSpaceIndex_Text.value_or(QString::number(v.nameSpaceIndex)));
        // Columns 7 to 9 hold the array settings in the read table and the triggers in the write
        // table.
        g->SetCellEx(cVar_Array, r, read ? v.VarArray() : v.OnChange());
        g->SetCellEx(cStart, r, read ? v.Start() : v.OnCMD());
        g->SetCellEx(cLen, r, read ? v.Len() : v.OnTimer());
        g->SetCellEx(cTime, r, v.Time());
        g->SetCellEx(cPosition, r, v.Position());
        g->SetCellEx(cStart_Bit, r, v.StartBit());
        g->SetCellEx(cSwap, r, YN(v.Swap()));
        g->SetCellEx(cSwap_Word, r, YN(v.Swap_Word()));
        g->SetCellEx(cSwap_All, r, YN(v.Swap_All()));
        g->SetCellEx(cMnemonic, r, v.Mnemonic());
    }
}

// ------------------------------------------------------------ tables into the model

void TFOPC_UA_Client_Access::Save_Variables(TExColumnGrid* Grid, Integer Index, Integer Skip)
{
    // Rebuilds the server's read or write list from the grid. An Index that names no server, as
    // when Ind_Server or FShown is -1, writes nothing.
    if (Index < 0 || Index >= Integer(OPC_UA_Server_List.size()))
        return;
    const bool read = Grid == ACG_OPC_UA_Var_R;
    TOPC_UA_Server& server = *OPC_UA_Server_List[size_t(Index)];
    TOPC_UA_Variable_List& list = read ? server.Var_List_R : server.Var_List_W;
    // Variables beyond the ones the table stands for (a file may hold more
    // than its rows) were never shown and stay behind the table's.
    TOPC_UA_Variable_List beyond;
    // For example, take a list of 30 with FIn_Table at 20. Variables 20 to 29 move aside, the
    // grid's rows become the list, and those 10 are appended after them.
    for (size_t i = size_t(std::max<Integer>(FIn_Table[read], 0)); i < list.size(); ++i)
        beyond.push_back(std::move(list[i]));
    list.clear();
    // The rows up to the table's end; the row Skip does not end it.
    const Integer table = Tables().Find(Grid);
    Integer end = Tables().Table_End(table);
    // Table_End gives the row that ends the table. When that row is Skip, the search starts again
    // after it. With Skip 3, rows 1, 2, 4 and 5 named and row 6 blank, end becomes 6 and rows 1,
    // 2, 4 and 5 are saved.
    if (end == Skip)
        end = Tables().Table_End(table, Skip + 1);
    for (Integer r = 1; r < end; ++r) {
        if (r == Skip)
            continue;
        auto cell = [&](Integer c) { return Grid->GetCellEx(c, r); };
        auto v = std::make_unique<TOPC_UA_Variable>();
        // A check cell holds "Y" when ticked; any other text counts as off.
        v->SetEnable(cell(cEnable) == QLatin1String("Y"));
        v->SetDispalyName(cell(cName));
        // The node type first: the identifier is read by it.
        v->SetNodeType(cell(cNode_Type));
        v->SetNodeID(cell(cNode_Id));
        v->SetVarType(cell(cVar_Type));
        // An index that is no whole number from 0 to 65535 stays as typed,
        // for the check to refuse: the file never gets another than shown.
        Integer index = -1;
        if (Try_Decimal_To_Int(cell(cName_Space), index) && index >= 0 && index <= 65535)
            v->nameSpaceIndex = Word(index);
        else
            v->NameSpaceIndex_Text = cell(cName_Space);
        v->SetTime(cell(cTime));
        v->SetPosition(cell(cPosition));
        v->SetStartBit(cell(cStart_Bit));
        v->SetSwap(cell(cSwap) == QLatin1String("Y"));
        v->SetSwap_Word(cell(cSwap_Word) == QLatin1String("Y"));
        v->SetSwap_All(cell(cSwap_All) == QLatin1String("Y"));
        v->SetMnemonic(cell(cMnemonic));
        if (read) {
            v->SetVarArray(cell(cVar_Array));
            v->SetStart(cell(cStart));
            v->SetLen(cell(cLen));
            // The read table has no trigger columns, so its variables are stored with OnChange,
            // OnCMD and OnTimer set to "N". A write variable gets no VarArray, Start or Len from
            // the grid.
            for (auto set : {&TOPC_UA_Variable::SetOnChange, &TOPC_UA_Variable::SetOnCMD, &TOPC_UA_Variable::SetOnTimer})
                ((*v).*set)(QStringLiteral("N"));
        } else {
            v->SetOnChange(cell(cOn_Change));
            v->SetOnCMD(cell(cOn_CMD));
            v->SetOnTimer(cell(cOn_Timer));
        }
        list.push_back(std::move(v));
    }
    // The table now stands for the variables it gave, whatever it shows
    // below its end.
    FIn_Table[read] = Integer(list.size());
    for (auto& v : beyond)
        list.push_back(std::move(v));
}

void TFOPC_UA_Client_Access::Save_Variable_in_Read()
{
    // Saves into Ind_Server, the server recorded when the table was entered, not the current
    // selection.
    Save_Variables(ACG_OPC_UA_Var_R, Ind_Server);
}

void TFOPC_UA_Client_Access::Save_Variable_in_Write()
{
    Save_Variables(ACG_OPC_UA_Var_W, Ind_Server);
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_Var_Enter(TObject*)
{
    // The server the tables show, which the keys may have moved the server
    // table's selection away from.
    Ind_Server = FShown;
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_Var_Exit(TObject* Sender)
{
    // The server shown when the user entered the table takes the edits,
    // also when the exit comes from a click on another server.
    if (Ind_Server >= 0) {
        if (Sender == ACG_OPC_UA_Var_R)
            Save_Variable_in_Read();
        else if (Sender == ACG_OPC_UA_Var_W)
            Save_Variable_in_Write();
    }
    // Cleared so that only a new Enter gives Exit a server to save into.
    Ind_Server = -1;
}

TExColumnGrid* TFOPC_UA_Client_Access::Active_Table() const
{
    // Any page other than the write sheet counts as the read table.
    return PC_OPC_UA_Vars->ActivePage() == TS_OPC_UA_Var_Write ? ACG_OPC_UA_Var_W : ACG_OPC_UA_Var_R;
}

void TFOPC_UA_Client_Access::Save_Active_Table(Integer Skip)
{
    // Saves into FShown, the server shown, so it also works when the grid was never entered.
    // Ind_Server is then -1, so an Exit before the next Enter saves nothing more.
    Save_Variables(Active_Table(), FShown, Skip);
    Ind_Server = -1;
}

// ------------------------------------------------------------ row buttons

void TFOPC_UA_Client_Access::Btn_DelRowClick(TObject* Sender)
{
    // The base class removes the row from the grid; Save_Active_Table then rebuilds the server's
    // list from what the grid holds.
    TRuleTableForm::Btn_DelRowClick(Sender);
    Save_Active_Table();
    // The table shows the server's variables anew, as a server click does:
    // its last row, cleared by the delete, shows the first variable beyond
    // the table. Not while the tables show no server, nor while rows below
    // a blank name hold what the user typed, which is not in the server yet.
    if (!Shows_Server())
        return;
    TExColumnGrid* g = Active_Table();
    const Integer table = Tables().Find(g);
    // Rows past the table's end that still hold typed text stop the refresh: the model is saved,
    // but the grid is left as the user has it.
    for (Integer r = Tables().Table_End(table); r < g->GetRowCount(); ++r)
        if (Tables().Holds_Kept_Text(table, r))
            return;
    // The rows are blanked and then refilled from the model, so the freed last row shows the next
    // variable beyond the table.
    Blank_Table_Rows(g, Tables().Table(table).First_Number, QStringLiteral("Y"));
    Show_Variables(g);
}

void TFOPC_UA_Client_Access::Btn_InsRowClick(TObject*)
{
    // The new blank row would end the table there and cut the server's
    // variables below it: it is left out until the user names it.
    const Integer row = Active_Table()->GetRowEx();
    // When Insert_Row returns false, nothing is saved.
    if (Tables().Insert_Row(Tables().Active()))
        Save_Active_Table(row);
}

void TFOPC_UA_Client_Access::Btn_PasteRowClick(TObject* Sender)
{
    // The pasted rows reach the server's list only through this save.
    TRuleTableForm::Btn_PasteRowClick(Sender);
    Save_Active_Table();
}

// ------------------------------------------------------------ servers

bool TFOPC_UA_Client_Access::Variables_Kept()
{
    // With no server shown there is nothing to keep; otherwise the tables must pass
    // Check_Blank_Rows before the shown server changes.
    return FShown < 0 || Tables().Check_Blank_Rows();
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_ServerClickCell(TObject*, Integer ARow, Integer)
{
    // Clicks on the header row change nothing.
    if (ARow <= 0)
        return;
    if (!Variables_Kept()) {
        // The server whose variables the tables show stays selected.
        ACG_OPC_UA_Server->SetRowEx(FShown + 1);
        return;
    }
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_ServerDblClickCell(TObject*, Integer ARow, Integer)
{
    // A row of -1 adds a server; any other row, the header included, opens the selected server for
    // modifying.
    if (ARow == -1)
        Add_Server();
    else
        Modify_Server();
}

namespace {

// The dialog's fields into a server.
void Take_Dialog(TOPC_UA_Server& s, const TFOPC_UA_Add_Server& d)
{
    // The three lists are stored as names, turned from item indexes by the _Name functions;
    // Modify_Server and Scan_Server turn them back with the matching _Code functions.
    s.SetEnable(d.CB_OPC_UA_Server_Enable->Checked());
    s.SetServerAddress(d.E_Server_Add->Text());
    s.SetAuthorization(OPC_UA_Auth_Name(d.CB_Auth->ItemIndex()));
    s.SetUserName(d.E_User->Text());
    s.SetPassword(d.E_Pass->Text());
    s.SetCertificate(d.RE_Certificate->Text());
    s.SetPrivateKey(d.RE_Priv_Key->Text());
    s.SetSecurityType(OPC_UA_Security_Mode_Name(d.CB_Sec_Type->ItemIndex()));
    s.SetSecurityPolicy(OPC_UA_Security_Policy_Name(d.CB_Sec_Policy->ItemIndex()));
    s.SetMnemonic(d.E_Mnemonic->Text());
}

} // namespace

void TFOPC_UA_Client_Access::Add_Server()
{
    // The new server is selected and its variables shown: the tables never
    // stand under a server they do not show.
    if (!Variables_Kept())
        return;
    // FormType 1 makes FormShow clear the fields and reset the lists.
    FOPC_UA_Add_Server->FormType = 1;
    const bool added = FOPC_UA_Add_Server->ShowModal() == mrOk;
    if (added) {
        auto server = std::make_unique<TOPC_UA_Server>();
        Take_Dialog(*server, *FOPC_UA_Add_Server);
        OPC_UA_Server_List.push_back(std::move(server));
    }
    // The grid is redrawn even when the dialog is cancelled.
    Show_OPC_UA_Server_List();
    if (added) {
        // The new server is last, so its grid row equals the new count; selecting it shows its
        // tables.
        ACG_OPC_UA_Server->SetRowEx(Integer(OPC_UA_Server_List.size()));
        Show_OPC_UA_Var_List();
    }
}

void TFOPC_UA_Client_Access::Modify_Server()
{
    const Integer index = Selected_Server();
    if (index >= 0) {
        TOPC_UA_Server& s = *OPC_UA_Server_List[size_t(index)];
        TFOPC_UA_Add_Server& d = *FOPC_UA_Add_Server;
        // The dialog's controls are null until its build step runs, so the dialog is built before
        // they are written.
        Ensure_Form_Built(&d);
        // With FormType 2, FormShow keeps these values and arranges the fields for the
        // authorization set here.
        d.FormType = 2;
        d.CB_OPC_UA_Server_Enable->SetChecked(s.Enable());
        d.E_Server_Add->SetText(s.ServerAddress());
        d.E_User->SetText(s.UserName());
        d.E_Pass->SetText(s.Password());
        d.RE_Certificate->SetText(s.Certificate());
        d.RE_Priv_Key->SetText(s.PrivateKey());
        d.E_Mnemonic->SetText(s.Mnemonic());
        d.CB_Auth->SetItemIndex(OPC_UA_Auth_Code(s.Authorization()));
        d.CB_Sec_Type->SetItemIndex(OPC_UA_Security_Mode_Code(s.SecurityType()));
        d.CB_Sec_Policy->SetItemIndex(OPC_UA_Security_Policy_Code(s.SecurityPolicy()));
        if (d.ShowModal() == mrOk)
            Take_Dialog(s, d);
    }
    Show_OPC_UA_Server_List();
}

void TFOPC_UA_Client_Access::Delete_Server()
{
    const Integer index = Selected_Server();
    // Needs a selected server, kept tables and a Yes answer; No and Cancel both leave the list
    // untouched.
    if (index < 0 || !Variables_Kept() || Ask(5489, MB_YESNOCANCEL) != IDYES)
        return;
    OPC_UA_Server_List.erase(OPC_UA_Server_List.begin() + index);
    Show_OPC_UA_Server_List();
    // The tables are then shown for whatever row the server grid now selects.
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Import(TOPC_UA_Variable_List& List, Integer Col)
{
    const TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
    // Row r of the scan grid stands for List_Var[r - 1]. The loop stops at whichever of the list
    // and the grid ends first, and takes only rows whose Col cell is "Y".
    for (Integer r = 1; r <= Integer(scan.List_Var.size()) && r < scan.ACG_OPC_UA_Scan_Var->GetRowCount(); ++r) {
        if (scan.ACG_OPC_UA_Scan_Var->GetCellEx(Col, r) != QLatin1String("Y"))
            continue;
        // The node's fields are copied as they are, without the text setters that Save_Variables
        // uses; the 8-bit strings are converted from the local encoding.
        const opcua_structure node = scan.List_Var[size_t(r - 1)].Node();
        auto v = std::make_unique<TOPC_UA_Variable>();
        v->SetEnable(true);
        v->SetDispalyName(QString::fromLocal8Bit(node.displayName));
        v->nameSpaceIndex = node.nameSpaceIndex;
        v->identifierType = node.identifierType;
        v->numeric = node.numeric;
        v->stringname = QString::fromLocal8Bit(node.stringname);
        v->guide1 = node.guide1;
        v->guide2 = node.guide2;
        v->guide3 = node.guide3;
        std::copy(std::begin(node.guide4), std::end(node.guide4), v->guide4.begin());
        v->byteString = QString::fromLocal8Bit(node.byteString);
        v->dataType = node.dataType;
        List.push_back(std::move(v));
    }
}

void TFOPC_UA_Client_Access::Scan_Server()
{
    const Integer index = Selected_Server();
    if (index < 0) {
        Error_Box(Lang_Text(5490));
        return;
    }
    if (!Variables_Kept())
        return;
    TOPC_UA_Server& server = *OPC_UA_Server_List[size_t(index)];
    // The library gets 8-bit texts; they live until the scan window closes.
    const QByteArray address = server.ServerAddress().toLocal8Bit();
    const QByteArray user = server.UserName().toLocal8Bit();
    const QByteArray password = server.Password().toLocal8Bit();
    const QByteArray certificate = server.Certificate().toLocal8Bit();
    const QByteArray key = server.PrivateKey().toLocal8Bit();
    TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
    // The authorization, security mode and policy go as codes, turned back from the names that
    // Take_Dialog stored.
    scan.Server = {address.constData(),
                   OPC_UA_Auth_Code(server.Authorization()),
                   user.constData(),
                   password.constData(),
                   certificate.constData(),
                   key.constData(),
                   OPC_UA_Security_Mode_Code(server.SecurityType()),
                   OPC_UA_Security_Policy_Code(server.SecurityPolicy())};
    const Integer result = scan.ShowModal();
    scan.Server = {};  // the texts end here
    if (result != mrOk)
        return;
    if (!scan.List_Var.empty()) {
        // Column 1 of the scan grid marks nodes for reading and column 2 for writing; each list
        // asks its own question.
        const struct {
            TOPC_UA_Variable_List& List;
            Integer Col;
            Integer Question;
        } lists[] = {{server.Var_List_R, 1, 5491}, {server.Var_List_W, 2, 5492}};
        for (const auto& l : lists) {
            // An empty list takes the checked nodes without a question. Otherwise Yes appends
            // them, No replaces the list and Cancel leaves it as it was.
            if (l.List.empty()) {
                Import(l.List, l.Col);
                continue;
            }
            const Integer answer = Ask(l.Question, MB_YESNOCANCEL);
            if (answer == IDCANCEL)
                continue;
            if (answer == IDNO)
                l.List.clear();
            Import(l.List, l.Col);
        }
    }
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Btn_AutoPositionClick(TObject*)
{
    const Integer index = Selected_Server();
    if (index < 0 || !Variables_Kept() || Ask(5494, MB_YESNO) != IDYES)
        return;
    // Works on the whole server list and is given the grid row number of the selected server,
    // which is index + 1.
    Auto_Position(OPC_UA_Server_List, index + 1);
    Show_OPC_UA_Var_List();
}

// ------------------------------------------------------------ OK

bool TFOPC_UA_Client_Access::Controllo_dati()
{
    return Controllo_Dati(OPC_UA_Server_List);
}

void TFOPC_UA_Client_Access::Btn_OKClick(TObject*)
{
    // The checks run in order and stop at the first refusal: the model's data, then the tables'
    // blank rows, then the guard of a file that failed to load.
    if (!Controllo_dati() || !Tables().Check_Blank_Rows() || !Load_Guard().Confirm_Replace())
        return;
    QString error;
    // A write error shows the message and keeps the window open with the list as it is.
    if (!Write_OPC_UA_Client_File(OPC_UA_Client_File, OPC_UA_Server_List, error)) {
        Error_Box(error);
        return;
    }
    SetModalResult(mrOk);
}
