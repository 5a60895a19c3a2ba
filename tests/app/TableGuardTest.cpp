// Every road into a table window's tables asks the window's one guard. With
// the guard keeping every row, no road a user takes changes a cell: keys
// typed into a cell, F2, Space and clicks on a check box, the row buttons and
// a double click on a cell that opens a dialog. The OPC UA client's guard
// keeps its tables while they show no server, as the user reaches that
// state; its Add Server shows the new server's variables.
#include "AppFixture.h"
#include "Keys.h"
#include "TableWindows.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/FormBuild.h"
#include "platform/Messages.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "bacnet/UImportEDEFile.h"
#include "fieldbus/UEtherNetIP_EDS.h"
#include "plant/UOPC_UA_Add_Server.h"
#include "plant/UOPC_UA_Client_Access.h"

// A named namespace: this suite's files are compiled together in batches.
namespace tableguard {

// The cells of every table of the engine, column 1 on, hidden ones too, and
// the check states of check-box cells.
QStringList Snapshot(const TTableEngine& e)
{
    QStringList cells;
    for (Integer t = 0; t < e.Count(); ++t) {
        TExColumnGrid* g = e.Grid(t);
        for (Integer r = 1; r < g->RowCount(); ++r)
            for (Integer c = 1; c < g->GetColCount() + g->NumHiddenColumns(); ++c) {
                bool state = false;
                cells << g->GetCellEx(c, r) + (g->GetCheckBoxState(c, r, state) ? (state ? "[x]" : "[ ]") : "");
            }
    }
    return cells;
}

// The first shown column of the table whose editor is Kind, and that the
// user may edit; -1 for none.
Integer Column_Of(const TTableEngine& e, Integer t, TRuleEditor Kind)
{
    const TRuleTable& table = e.Table(t);
    TExColumnGrid* g = e.Grid(t);
    for (size_t i = 0; i < table.Columns.size(); ++i) {
        const Integer c = Integer(i) + 1;
        const bool check = table.Check_Box_Cells ? c == 1 : table.Columns[i].Editor == reCheck;
        const bool wanted = Kind == reCheck ? check : !check && table.Columns[i].Editor == reText;
        if (wanted && !g->IsHiddenColumn(c) && !g->Columns()->Items(c)->ReadOnly())
            return c;
    }
    return -1;
}

// The cells whose double click opens a dialog that writes the cell: the
// window's class, its table and real column.
struct TDialogCell {
    const char* Window;
    Integer Table;
    Integer Col;
};
const TDialogCell Dialog_Cells[] = {
    {"TFMQTT_Set_Topic", 0, 9},
    {"TFMQTT_Set_Topic", 1, 11},
    {"TFBACnetSlaveSetAccess", 0, 2},
    {"TFBACnetSlaveSetAccess", 1, 2},
};

// A road into table t of a window, as the user takes it. Buttons of the
// window by name.
struct TRoad {
    const char* Name;
    std::function<void(TStepDialog* Form, TTableEngine& E, Integer T)> Take;
};

TFxButton* Button(TStepDialog* Form, const char* Name)
{
    return dynamic_cast<TFxButton*>(Form->FindComponent(QString::fromLatin1(Name)));
}

// A click on the row button Name, slow or quick, a question it asks
// answered Yes. The guard refuses it with a beep.
void Row_Button(TStepDialog* Form, const char* Name, bool Quick)
{
    TFxButton* b = Button(Form, Name);
    if (b == nullptr || !b->Visible())
        return;
    const Integer beeps = BeepSeam::Count();
    DialogSeam::QueueAnswer(IDYES);
    Click_Button(b, Quick);
    DialogSeam::Clear();
    EXPECT_GT(BeepSeam::Count(), beeps) << Name << " not refused";
}

// A click on a text cell of table t (row Row), the focus in the grid; false
// where the table has no text cell.
bool Click_Text_Cell(TTableEngine& e, Integer t, Integer Row)
{
    const Integer c = Column_Of(e, t, reText);
    if (c < 0)
        return false;
    keys::Click(e.Grid(t), Cell_Centre(e.Grid(t), c, Row));
    return true;
}

// The imports of a window: its button, the file its file dialog is given
// and what the user does in the dialog that shows what the file holds.
struct TImport {
    const char* Window;
    const char* Button;
    const char* File;
    TStepDialog* (*Dialog)();
    void (*In_Dialog)();
};
const TImport Imports[] = {
    {"TFBACnetAccess", "Btn_Import_CSV", "bacnet/ede-import/template.csv",
     [] { return static_cast<TStepDialog*>(FImportEDEFile); },
     [] {
         // The device's address as the window's BACnet type asks it.
         TFImportEDEFile* d = FImportEDEFile;
         keys::Click(d->Btn_Select_All);
         keys::Click(d->E_ID_IP);
         keys::Press('A', TShiftState(ssCtrl));
         keys::Type(d->App_BACnet_Type == 1 ? QStringLiteral("12") : QStringLiteral("192.168.0.20"));
         keys::Click(d->Btn_OK);
         // Refused: given up.
         if (d->ModalResult() == mrNone)
             keys::Click(d->Btn_Cancel);
     }},
    {"TFEtherNetIP_Master_Access", "Btn_Import_EDS", "fieldbus/ethernetip/device.eds",
     [] { return static_cast<TStepDialog*>(FEtherNEtIP_EDS); },
     [] {
         TFEtherNEtIP_EDS* d = FEtherNEtIP_EDS;
         const TRect r = d->ACG->CellRect(1, 1);
         keys::Click(d->ACG, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
         keys::Click(d->Btn_OK);
         // Refused: given up.
         if (d->ModalResult() == mrNone)
             keys::Click(d->Btn_Cancel);
     }},
};

const std::vector<TRoad>& Roads()
{
    static const std::vector<TRoad> roads = {
        {"typing into a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             if (!Click_Text_Cell(e, t, 1))
                 return;
             keys::Type(QString::fromUtf8("\xd0\x96uk"));
             keys::Enter();
         }},
        {"typing words of every script into a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             for (const auto& w : keys::EveryScript()) {
                 if (!Click_Text_Cell(e, t, 2))
                     return;
                 keys::Type(w.Word);
                 keys::Enter();
             }
         }},
        {"an input method's commit on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             for (const auto& w : keys::EveryScript()) {
                 if (!Click_Text_Cell(e, t, 1))
                     return;
                 keys::Commit(w.Word);
                 keys::Enter();
             }
         }},
        {"F2 on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             if (!Click_Text_Cell(e, t, 2))
                 return;
             keys::Press(VK_F2);
             keys::Type(QStringLiteral("x"));
             keys::Enter();
         }},
        {"Delete and Backspace on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             if (!Click_Text_Cell(e, t, 1))
                 return;
             keys::Press(VK_DELETE);
             keys::Press(VK_BACK, {}, QStringLiteral("\b"));
             keys::Enter();
         }},
        {"Ctrl+V on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             if (!Click_Text_Cell(e, t, 1))
                 return;
             keys::Paste(QStringLiteral("pasted"));
             keys::Enter();
         }},
        {"the Insert and Delete keys on a row",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             if (!Click_Text_Cell(e, t, 2))
                 return;
             keys::Press(VK_INSERT);
             keys::Press(VK_DELETE, TShiftState(ssCtrl));
         }},
        {"a slow and a quick double click on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reText);
             if (c < 0)
                 return;
             for (bool quick : {false, true}) {
                 keys::DoubleClick(e.Grid(t), Cell_Centre(e.Grid(t), c, 1), quick);
                 keys::Type(QStringLiteral("dbl"));
                 keys::Enter();
             }
         }},
        {"a right click on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reText);
             if (c < 0)
                 return;
             keys::Click(e.Grid(t), Cell_Centre(e.Grid(t), c, 1), mbRight);
             keys::Press(VK_ESCAPE);
             keys::Type(QStringLiteral("menu"));
             keys::Enter();
         }},
        {"a list cell opened and an item taken",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCombo);
             if (c < 0)
                 return;
             for (bool quick : {false, true}) {
                 const TPoint at = Cell_Centre(e.Grid(t), c, 1);
                 quick ? keys::QuickClick(e.Grid(t), at) : keys::Click(e.Grid(t), at);
                 keys::Press(VK_DOWN, TShiftState(ssAlt));
                 keys::Press(VK_DOWN);
                 keys::Enter();
             }
         }},
        {"a click on a check box",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCheck);
             if (c >= 0)
                 keys::Click(e.Grid(t), Cell_Centre(e.Grid(t), c, 1));
         }},
        {"a quick click on a check box",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCheck);
             if (c >= 0)
                 keys::QuickClick(e.Grid(t), Cell_Centre(e.Grid(t), c, 2));
         }},
        {"Space on a check box",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCheck);
             if (c < 0)
                 return;
             keys::Click(e.Grid(t), Cell_Centre(e.Grid(t), c, 1));
             keys::Press(VK_SPACE, {}, QStringLiteral(" "));
         }},
        {"Delete Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_DelRow", false); }},
        {"Delete Row, a quick click", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_DelRow", true); }},
        {"Insert Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_InsRow", false); }},
        {"Insert Row, a quick click", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_InsRow", true); }},
        {"Copy Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_CopyRow", false); }},
        {"Paste Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_PasteRow", false); }},
        {"Paste Row, a quick click", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_PasteRow", true); }},
        {"a slow and a quick double click on a cell that opens a dialog",
         [](TStepDialog* f, TTableEngine& e, Integer t) {
             for (const TDialogCell& d : Dialog_Cells)
                 if (f->ClassName() == QLatin1String(d.Window) && d.Table == t)
                     for (bool quick : {false, true})
                         keys::DoubleClick(e.Grid(t), Cell_Centre(e.Grid(t), d.Col, 1), quick);
         }},
        {"an import from a file",
         [](TStepDialog* f, TTableEngine&, Integer t) {
             for (const TImport& i : Imports) {
                 if (f->ClassName() != QLatin1String(i.Window) || t != 0)
                     continue;
                 const Integer beeps = BeepSeam::Count();
                 DialogSeam::QueueFileName(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(i.File));
                 When_Shown(i.Dialog(), i.In_Dialog);
                 keys::Click(Button(f, i.Button));
                 TestInput::ActivateWindow(f);
                 EXPECT_GT(BeepSeam::Count(), beeps) << "the import was not refused";
             }
         }},
    };
    return roads;
}

class TableGuard : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Open_Site1();
        // A dialog opened from a cell that the guard did not refuse would
        // take this text.
        DialogSeam::SetUnansweredHandler([](const TShownDialog& d) {
            ADD_FAILURE() << "a box nobody answered: " << d.Text.toStdString();
        });
    }
    // The row on which the runs's roads start, current in every table,
    // copied (so that Paste Row has a row to paste).
    static void Copy_First_Rows(TStepDialog* form, TTableEngine& e)
    {
        for (Integer t = 0; t < e.Count(); ++t) {
            e.Show(t);
            const Integer c = Column_Of(e, t, reText);
            keys::Click(e.Grid(t), Cell_Centre(e.Grid(t), c >= 0 ? c : 1, 1));
            if (TFxButton* copy = Button(form, "Btn_CopyRow"); copy != nullptr && copy->Visible())
                keys::Click(copy);
        }
    }
};

TEST_F(TableGuard, EveryRoadIntoEveryTableWindowAsksItsGuard)
{
    Integer windows = 0;
    for (auto [form, e] : Table_Windows()) {
        SCOPED_TRACE(form->ClassName().toStdString());
        // The window makes its tables when it is first shown.
        Ensure_Form_Built(form);
        Write(*e->Description().File().Path, Default_Rows_File(*e, [](Integer) { return 2; }, "N"));
        Show_As_Step(form);
        Copy_First_Rows(form, *e);
        const QStringList before = Snapshot(*e);
        e->Takes_Edits = [](Integer, Integer) { return false; };
        BeepSeam::Reset();
        for (const TRoad& road : Roads()) {
            SCOPED_TRACE(road.Name);
            for (Integer t = 0; t < e->Count(); ++t) {
                e->Show(t);
                keys::Turn();
                road.Take(form, *e, t);
                keys::Press(VK_ESCAPE);
                EXPECT_EQ(Snapshot(*e), before) << "table " << t;
            }
        }
        // The row buttons, where the window has them, were refused.
        if (TFxButton* b = Button(form, "Btn_DelRow"); b != nullptr && b->Visible()) {
            EXPECT_GT(BeepSeam::Count(), 0);
        }
        // With the guard lifted the same roads change the tables: the test
        // would see a road that changes them.
        e->Takes_Edits = nullptr;
        e->Show(0);
        Roads()[0].Take(form, *e, 0);
        EXPECT_NE(Snapshot(*e), before);
        // Cancel, slow and quick by turns.
        Cancel_Window(form, windows % 2 == 1);
        ++windows;
    }
    EXPECT_GE(windows, 20);
}

TEST_F(TableGuard, AnImportAsksTheGuardForEveryRowItWouldFill)
{
    // The EDE import fills a row a variable, from the tables' first free
    // row on; the guard keeps the second row of each table only, so the
    // import changes nothing.
    TFBACnetAccess* form = FBACnetAccess;
    TTableEngine& e = form->Tables();
    Ensure_Form_Built(form);
    Write(*e.Description().File().Path, Default_Rows_File(e, [](Integer) { return 0; }));
    Show_As_Step(form);
    const QStringList before = Snapshot(e);
    e.Takes_Edits = [](Integer, Integer Row) { return Row != 2; };
    Roads().back().Take(form, e, 0);
    EXPECT_EQ(Snapshot(e), before);
    // Lifted, the same import fills the tables.
    e.Takes_Edits = nullptr;
    const TImport& ede = Imports[0];
    DialogSeam::QueueFileName(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(ede.File));
    When_Shown(ede.Dialog(), ede.In_Dialog);
    keys::Click(form->Btn_Import_CSV);
    EXPECT_NE(Snapshot(e), before);
    Cancel_Window(form, true);
}

class OpcUaGuard : public TableGuard {
protected:
    TFOPC_UA_Client_Access* w = nullptr;
    void SetUp() override
    {
        TableGuard::SetUp();
        SetUp_File();
        w = FOPC_UA_Client_Access;
        Show_As_Step(w);
    }
    // One server with one variable to read.
    void SetUp_File()
    {
        Write(OPC_UA_Client_File,
              "<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\" ServerAddress=\"opc.tcp://old:4840\" "
              "Authorization=\"Anonymous\" SecurityType=\"None\" SecurityPolicy=\"None\"><OPC_UA_Variables>"
              "<OPC_UA_Read_Var><Variable Enable=\"1\" DisplayName=\"Temperature\" NodeType=\"Numeric\" NodeID=\"7\" "
              "VarType=\"Float\" NameSpaceIndex=\"2\" VarArray=\"Variable\" Time=\"1000\" Position=\"0\" "
              "StartBit=\"0\"/></OPC_UA_Read_Var><OPC_UA_Write_Var/></OPC_UA_Variables></OPC_UA_Server>"
              "</OPC_UA_Server_List></OPC_UA_Client>");
    }
    TExColumnGrid* Read() const { return w->ACG_OPC_UA_Var_R; }
    // The Add Server dialog given an address and confirmed, as the user
    // fills it.
    void Add_Server(const QString& Address)
    {
        When_Shown(FOPC_UA_Add_Server, [Address] {
            TFOPC_UA_Add_Server* d = FOPC_UA_Add_Server;
            keys::Click(d->E_Server_Add);
            keys::Type(Address);
            keys::Click(d->Btn_OK);
        });
        keys::Click(w->Btn_Add_Server);
    }
    void Delete_Selected_Server()
    {
        DialogSeam::QueueAnswer(IDYES);
        keys::Click(w->Btn_Delete_Server);
    }
};

TEST_F(OpcUaGuard, WithNoServerShownNoRoadChangesTheVariableTables)
{
    Delete_Selected_Server();
    ASSERT_TRUE(w->OPC_UA_Server_List.empty());
    TTableEngine& e = w->Tables();
    const QStringList before = Snapshot(e);
    for (const TRoad& road : Roads()) {
        SCOPED_TRACE(road.Name);
        for (Integer t = 0; t < e.Count(); ++t) {
            e.Show(t);
            keys::Turn();
            road.Take(w, e, t);
            keys::Press(VK_ESCAPE);
            EXPECT_EQ(Snapshot(e), before) << "table " << t;
        }
    }
}

TEST_F(OpcUaGuard, AVariablePastedAfterTheLastServerIsReplacedLandsInTheNewServer)
{
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick OK" : "slow OK");
        if (quick) {
            w->Hide();
            SetUp_File();
            Show_As_Step(w);
        }
        // Copy Row on the variable, Delete Server of the last server, Add
        // Server: the new server is selected and its variables shown.
        keys::Click(Read(), Cell_Centre(Read(), 2, 1));
        keys::Click(w->Btn_CopyRow);
        Delete_Selected_Server();
        // Paste Row while no server is shown changes nothing.
        keys::Click(Read(), Cell_Centre(Read(), 2, 1));
        keys::Click(w->Btn_PasteRow);
        EXPECT_EQ(Read()->GetCellEx(2, 1), "");

        Add_Server(QStringLiteral("opc.tcp://new:4840"));
        ASSERT_EQ(w->OPC_UA_Server_List.size(), 1u);
        EXPECT_EQ(w->ACG_OPC_UA_Server->GetRowEx(), 1);
        keys::Click(Read(), Cell_Centre(Read(), 2, 1));
        keys::Click(w->Btn_PasteRow);
        EXPECT_EQ(Read()->GetCellEx(2, 1), "Temperature");
        Click_Button(w->Btn_OK, quick);
        EXPECT_EQ(w->ModalResult(), mrOk) << Boxes().join(" / ").toStdString();
        QFile f(OPC_UA_Client_File);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        EXPECT_TRUE(file.contains("opc.tcp://new:4840")) << file.constData();
        EXPECT_TRUE(file.contains("DisplayName=\"Temperature\"")) << file.constData();
    }
}

TEST_F(OpcUaGuard, AddServerShowsTheVariablesOfTheServerItAdds)
{
    // The old server's variable shows; after Add Server the tables show the
    // new server's (none), and what is typed there goes into it.
    EXPECT_EQ(Read()->GetCellEx(2, 1), "Temperature");
    Add_Server(QStringLiteral("opc.tcp://second:4840"));
    ASSERT_EQ(w->OPC_UA_Server_List.size(), 2u);
    EXPECT_EQ(w->ACG_OPC_UA_Server->GetRowEx(), 2);
    EXPECT_EQ(Read()->GetCellEx(2, 1), "");
    keys::Click(Read(), Cell_Centre(Read(), 2, 1));
    keys::Type(QStringLiteral("Flow"));
    keys::Enter();
    keys::Click(w->ACG_OPC_UA_Server, Cell_Centre(w->ACG_OPC_UA_Server, 2, 1));
    ASSERT_EQ(w->OPC_UA_Server_List[1]->Var_List_R.size(), 1u);
    EXPECT_EQ(w->OPC_UA_Server_List[1]->Var_List_R[0]->DispalyName(), "Flow");
    EXPECT_EQ(w->OPC_UA_Server_List[0]->Var_List_R[0]->DispalyName(), "Temperature");
}

} // namespace tableguard
