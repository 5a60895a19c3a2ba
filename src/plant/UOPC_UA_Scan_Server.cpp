/*
 * Runs the browse window. FormShow empties the grid. When the request Server has an address, it
 * clears the last result and starts Timer_Scan, whose single tick loads the browse library, copies
 * each variable record and its three texts into List_Var, and lists them. Without an address, the
 * previous List_Var is listed again. The grid has one row per variable with editable Read and
 * Write tick columns, which the four buttons fill through Set_Column, while the descriptive
 * columns stay read-only. Texts come from the language tables in Set_Lang, which runs once at
 * creation.
 */
#include "plant/UOPC_UA_Scan_Server.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Graphics.h"
#include "platform/Library.h"
#include "platform/StdControls.h"
#include "platform/Timer.h"
#include "shell/CodeTables.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

TFormVar<TFOPC_UA_Scan_Server> FOPC_UA_Scan_Server;

namespace {

// Grid column indexes. Column 0 holds the running row number, and cCount sizes both the Columns
// table and the grid.
enum { cN, cRead, cWrite, cName, cNode_Type, cNode_Id, cData_Type, cName_Space, cRead_Write, cCount };

// Layout of each column: its width in pixels, the language text number of its header, and whether
// its cells are Y/N check boxes.
const struct {
    Integer Width;
    Integer Header;  // -1: the fixed "Read/Write"
    bool Check;
} Columns[cCount] = {
    {40, 5710, false},  {45, 5711, true},   {45, 5724, true},   {260, 5712, false}, {90, 5713, false},
    {260, 5714, false}, {90, 5715, false},  {130, 5716, false}, {90, -1, false},
};

// A null library text becomes an empty array, so it is never read through.
QByteArray Copy(const char* text)
{
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

// Points the copy's text fields at this entry's own arrays. The result then outlives the library's
// next call, but only while this entry is neither moved nor changed.
opcua_structure TOPC_UA_Scan_Var::Node() const
{
    opcua_structure node = Record;
    node.displayName = DisplayName.constData();
    node.stringname = StringName.constData();
    node.byteString = ByteString.constData();
    return node;
}

TFOPC_UA_Scan_Server::TFOPC_UA_Scan_Server(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FOPC_UA_Scan_Server"), 1035, 337)
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);

        ACG_OPC_UA_Scan_Var = Make_Control<TExColumnGrid>(this, this, "ACG_OPC_UA_Scan_Var");
        ACG_OPC_UA_Scan_Var->SetAlign(alClient);
        ACG_OPC_UA_Scan_Var->SetColCount(cCount);
        // This size holds only until the first showing, when Erase_Table and Show_Variables_List
        // resize the grid to the browse.
        ACG_OPC_UA_Scan_Var->SetRowCount(1025);
        ACG_OPC_UA_Scan_Var->SetOptions(ACG_OPC_UA_Scan_Var->Options() | goEditing | goColSizing);
        for (Integer c = 0; c < cCount; ++c) {
            TGridColumnItem* item = ACG_OPC_UA_Scan_Var->Columns()->Items(c);
            item->SetWidth(Columns[c].Width);
            if (Columns[c].Check) {
                item->SetEditor(edDataCheckBox);
                item->SetCheckTrue(QStringLiteral("Y"));
                item->SetCheckFalse(QStringLiteral("N"));
                item->SetAlignment(taCenter);
            }
            // The columns from Name to Name Space show the server's data and cannot be edited; the
            // row number, the tick columns and Read/Write stay editable.
            item->SetReadOnly(c >= cName && c < cRead_Write);
        }
        // This header has no language text (Header -1), so Set_Lang skips it and this fixed text
        // stays.
        ACG_OPC_UA_Scan_Var->Columns()->Items(cRead_Write)->SetHeader(QStringLiteral("Read/Write"));

        // Beside the title while the browse runs.
        LWaiting = Make_Control<TLabel>(this, P_Title, "LWaiting");
        LWaiting->SetBounds(600, 20, 400, 29);
        LWaiting->Font()->SetSize(18);
        LWaiting->Font()->SetStyle(fsBold);
        LWaiting->Font()->SetColor(clRed);
        LWaiting->SetVisible(false);

        // Each tick handler disables the timer first, so each showing browses once, 100 ms after
        // the window appears.
        Timer_Scan = new TTimer(this);
        Timer_Scan->SetName(QStringLiteral("Timer_Scan"));
        Timer_Scan->SetInterval(100);
        Timer_Scan->SetEnabled(false);
        Timer_Scan->OnTimer = [this](TObject* s) { Timer_ScanTimer(s); };

        const struct {
            TFxButton** Button;
            const char* Name;
            bool Select;
        } buttons[] = {
            {&Btn_SelectAllRead, "Btn_SelectAllRead", true},
            {&Btn_ClearAllRead, "Btn_ClearAllRead", false},
            {&Btn_SelectAllWrite, "Btn_SelectAllWrite", true},
            {&Btn_ClearAllWrite, "Btn_ClearAllWrite", false},
        };
        Integer left = 8;
        for (const auto& b : buttons) {
            TFxButton* button = Make_Control<TFxButton>(this, P_Button, b.Name);
            button->SetBounds(left, 7, 110, 30);
            button->SetShowHint(true);
            // Both Select buttons share one handler and both Clear buttons share the other;
            // Set_Column tells Read from Write by the sender.
            if (b.Select)
                button->OnClick = [this](TObject* s) { Btn_SelectAllReadClick(s); };
            else
                button->OnClick = [this](TObject* s) { Btn_ClearAllReadClick(s); };
            *b.Button = button;
            // Buttons are 110 pixels wide with an 8-pixel gap, so their left edges fall at 8, 126,
            // 244 and 362.
            left += 118;
        }
        Btn_OK->SetModalResult(mrOk);
    });
}

TFOPC_UA_Scan_Server::~TFOPC_UA_Scan_Server()
{
    // The global is reset only when it refers to this window, so later code cannot reach a
    // destroyed window through it.
    if (FOPC_UA_Scan_Server.Unbuilt() == this)
        FOPC_UA_Scan_Server = nullptr;
}

void TFOPC_UA_Scan_Server::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
}

void TFOPC_UA_Scan_Server::FormShow(TObject*)
{
    Erase_Table();
    // A null or empty address starts no browse, and the list of the previous browse is shown
    // instead.
    if (Server.server_address && *Server.server_address) {
        List_Var.clear();
        LWaiting->SetVisible(true);
        Timer_Scan->SetEnabled(true);
    } else {
        Show_Variables_List();
    }
}

void TFOPC_UA_Scan_Server::Erase_Table()
{
    // Keeps the header row and one blank data row.
    ACG_OPC_UA_Scan_Var->SetRowCount(2);
    for (Integer c = 0; c < cCount; ++c)
        ACG_OPC_UA_Scan_Var->SetCellEx(c, 1, QString());
}

void TFOPC_UA_Scan_Server::Timer_ScanTimer(TObject*)
{
    // Disabled first so the tick does not repeat while the library holds the program.
    Timer_Scan->SetEnabled(false);
    auto error = [](Integer n, const QString& Detail = QString()) {
        const QString text = Detail.isEmpty() ? Lang_Text(n) : Lang_Text(n) + QStringLiteral("\n\n") + Detail;
        Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONERROR);
    };
    // Loaded for this browse only; the destructor unloads it.
    TLibrary library;
    if (!library.Load(QLatin1String(Library_Name), Exe_Folder)) {
        // What the loader found tells the user which file to put where.
        error(5730, library.ErrorString());
        return;
    }
    const auto begin = reinterpret_cast<opcua_client_begin_proc>(library.Proc("opcua_client_begin"));
    const auto variable = reinterpret_cast<opcua_return_variable_proc>(library.Proc("opcua_return_variable"));
    if (!begin || !variable) {
        error(5731);
        return;
    }
    // The library holds the program until it knows the variables.
    const Integer n = begin(Server);
    // n is the variable count that begin returned, and each index is fetched into a fresh record.
    for (Integer i = 0; i < n; ++i) {
        TOPC_UA_Scan_Var entry;
        variable(&entry.Record, i);
        // The library's texts last only until its next call.
        entry.DisplayName = Copy(entry.Record.displayName);
        entry.StringName = Copy(entry.Record.stringname);
        entry.ByteString = Copy(entry.Record.byteString);
        List_Var.push_back(std::move(entry));
    }
    LWaiting->SetVisible(false);
    Show_Variables_List();
}

void TFOPC_UA_Scan_Server::Show_Variables_List()
{
    if (List_Var.empty()) {
        Erase_Table();
        return;
    }
    TExColumnGrid* g = ACG_OPC_UA_Scan_Var;
    g->SetRowCount(Integer(List_Var.size()) + 1);
    for (Integer r = 1; r <= Integer(List_Var.size()); ++r) {
        const opcua_structure node = List_Var[size_t(r - 1)].Node();
        const Byte access = node.accessLevel;
        g->SetCellEx(cN, r, QString::number(r));
        // An accessLevel of 0 is listed as both readable and writable; bit 0 ticks Read and bit 1
        // ticks Write. Example: 3 ticks both and shows Read/Write, while 1 ticks only Read and
        // shows Read.
        g->SetCellEx(cRead, r, YN(access == 0 || (access & 1)));
        g->SetCellEx(cWrite, r, YN(access == 0 || (access & 2)));
        g->SetCellEx(cName, r, QString::fromLocal8Bit(node.displayName));
        g->SetCellEx(cNode_Type, r, OPC_UA_Id_Type_Name(node.identifierType));
        g->SetCellEx(cNode_Id, r, OPC_UA_Id_Text(node));
        g->SetCellEx(cData_Type, r, OPC_UA_Data_Type_Name(node.dataType));
        g->SetCellEx(cName_Space, r, QString::number(node.nameSpaceIndex));
        g->SetCellEx(cRead_Write, r,
                     access == 1   ? QStringLiteral("Read")
                     : access == 2 ? QStringLiteral("Write")
                                   : QStringLiteral("Read/Write"));
    }
}

void TFOPC_UA_Scan_Server::Set_Column(TObject* Sender, const QString& Value)
{
    // Without a browse, the single blank row is left unticked.
    if (List_Var.empty())
        return;
    // Only the two Write buttons address the Write column; any other sender, the Read buttons
    // included, changes Read.
    const Integer col = Sender == Btn_SelectAllWrite || Sender == Btn_ClearAllWrite ? cWrite : cRead;
    for (Integer r = 1; r < ACG_OPC_UA_Scan_Var->GetRowCount(); ++r)
        ACG_OPC_UA_Scan_Var->SetCellEx(col, r, Value);
}

void TFOPC_UA_Scan_Server::Btn_SelectAllReadClick(TObject* Sender)
{
    Set_Column(Sender, QStringLiteral("Y"));
}

void TFOPC_UA_Scan_Server::Btn_ClearAllReadClick(TObject* Sender)
{
    Set_Column(Sender, QStringLiteral("N"));
}

void TFOPC_UA_Scan_Server::Set_Lang()
{
    SetCaption(Lang_Text(5700));
    L_SW_Desc->SetCaption(Lang_Text(5701));
    const struct {
        TFxButton* Button;
        Integer Caption, Hint;
    } buttons[] = {
        {Btn_OK, 5702, 5706},
        {Btn_Cancel, 5703, 5707},
        {Btn_SelectAllRead, 5704, 5708},
        {Btn_ClearAllRead, 5705, 5709},
        {Btn_SelectAllWrite, 5726, 5728},
        {Btn_ClearAllWrite, 5727, 5729},
    };
    for (const auto& b : buttons) {
        b.Button->SetCaption(Lang_Text(b.Caption));
        b.Button->SetHint(Lang_Text(b.Hint));
    }
    // Columns with Header -1 keep the fixed header set in the constructor.
    for (Integer c = 0; c < cCount; ++c)
        if (Columns[c].Header >= 0)
            ACG_OPC_UA_Scan_Var->Columns()->Items(c)->SetHeader(Lang_Text(Columns[c].Header));
    LWaiting->SetCaption(Lang_Text(5723));
}
