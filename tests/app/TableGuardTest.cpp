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

// The centre of real column Col in row Row, scrolled into view first.
TPoint Centre(TExColumnGrid* g, Integer Col, Integer Row)
{
    const Integer shown = g->DisplColIndex(Col);
    g->SetLeftCol(std::max(g->FixedCols(), std::min(shown, g->ColCount() - 1)));
    g->SetTopRow(g->FixedRows());
    const TRect r = g->CellRect(shown, Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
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

// A click on the row button Name, a question it asks answered Yes.
void Row_Button(TStepDialog* Form, const char* Name)
{
    TFxButton* b = Button(Form, Name);
    if (b == nullptr || !b->Visible())
        return;
    DialogSeam::QueueAnswer(IDYES);
    keys::Click(b);
    DialogSeam::Clear();
}

const std::vector<TRoad>& Roads()
{
    static const std::vector<TRoad> roads = {
        {"typing into a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reText);
             if (c < 0)
                 return;
             keys::Click(e.Grid(t), Centre(e.Grid(t), c, 1));
             keys::Type(QString::fromUtf8("\xd0\x96uk"));
             keys::Enter();
         }},
        {"F2 on a text cell",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reText);
             if (c < 0)
                 return;
             keys::Click(e.Grid(t), Centre(e.Grid(t), c, 2));
             keys::Press(VK_F2);
             keys::Type(QStringLiteral("x"));
             keys::Enter();
         }},
        {"a click on a check box",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCheck);
             if (c >= 0)
                 keys::Click(e.Grid(t), Centre(e.Grid(t), c, 1));
         }},
        {"a quick click on a check box",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCheck);
             if (c >= 0)
                 keys::QuickClick(e.Grid(t), Centre(e.Grid(t), c, 2));
         }},
        {"Space on a check box",
         [](TStepDialog*, TTableEngine& e, Integer t) {
             const Integer c = Column_Of(e, t, reCheck);
             if (c < 0)
                 return;
             keys::Click(e.Grid(t), Centre(e.Grid(t), c, 1));
             keys::Press(VK_SPACE, {}, QStringLiteral(" "));
         }},
        {"Delete Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_DelRow"); }},
        {"Insert Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_InsRow"); }},
        {"Paste Row", [](TStepDialog* f, TTableEngine&, Integer) { Row_Button(f, "Btn_PasteRow"); }},
        {"a double click on a cell that opens a dialog",
         [](TStepDialog* f, TTableEngine& e, Integer t) {
             for (const TDialogCell& d : Dialog_Cells)
                 if (f->ClassName() == QLatin1String(d.Window) && d.Table == t)
                     keys::DoubleClick(e.Grid(t), Centre(e.Grid(t), d.Col, 1));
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
            keys::Click(e.Grid(t), Centre(e.Grid(t), c >= 0 ? c : 1, 1));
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
        keys::Click(form->Btn_Cancel);
        form->Hide();
        ++windows;
    }
    EXPECT_GE(windows, 20);
}

class OpcUaGuard : public TableGuard {
protected:
    TFOPC_UA_Client_Access* w = nullptr;
    void SetUp() override
    {
        TableGuard::SetUp();
        Write(OPC_UA_Client_File,
              "<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\" ServerAddress=\"opc.tcp://old:4840\" "
              "Authorization=\"Anonymous\" SecurityType=\"None\" SecurityPolicy=\"None\"><OPC_UA_Variables>"
              "<OPC_UA_Read_Var><Variable Enable=\"1\" DisplayName=\"Temperature\" NodeType=\"Numeric\" NodeID=\"7\" "
              "VarType=\"Float\" NameSpaceIndex=\"2\" VarArray=\"Variable\" Time=\"1000\" Position=\"0\" "
              "StartBit=\"0\"/></OPC_UA_Read_Var><OPC_UA_Write_Var/></OPC_UA_Variables></OPC_UA_Server>"
              "</OPC_UA_Server_List></OPC_UA_Client>");
        w = FOPC_UA_Client_Access;
        Show_As_Step(w);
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
    // Copy Row on the variable, Delete Server of the last server, Add
    // Server: the new server is selected and its variables shown.
    keys::Click(Read(), Centre(Read(), 2, 1));
    keys::Click(w->Btn_CopyRow);
    Delete_Selected_Server();
    // Paste Row while no server is shown changes nothing.
    keys::Click(Read(), Centre(Read(), 2, 1));
    keys::Click(w->Btn_PasteRow);
    EXPECT_EQ(Read()->GetCellEx(2, 1), "");

    Add_Server(QStringLiteral("opc.tcp://new:4840"));
    ASSERT_EQ(w->OPC_UA_Server_List.size(), 1u);
    EXPECT_EQ(w->ACG_OPC_UA_Server->GetRowEx(), 1);
    keys::Click(Read(), Centre(Read(), 2, 1));
    keys::Click(w->Btn_PasteRow);
    EXPECT_EQ(Read()->GetCellEx(2, 1), "Temperature");
    keys::Click(w->Btn_OK);
    EXPECT_EQ(w->ModalResult(), mrOk) << Boxes().join(" / ").toStdString();
    QFile f(OPC_UA_Client_File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_TRUE(file.contains("opc.tcp://new:4840")) << file.constData();
    EXPECT_TRUE(file.contains("DisplayName=\"Temperature\"")) << file.constData();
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
    keys::Click(Read(), Centre(Read(), 2, 1));
    keys::Type(QStringLiteral("Flow"));
    keys::Enter();
    keys::Click(w->ACG_OPC_UA_Server, Centre(w->ACG_OPC_UA_Server, 2, 1));
    ASSERT_EQ(w->OPC_UA_Server_List[1]->Var_List_R.size(), 1u);
    EXPECT_EQ(w->OPC_UA_Server_List[1]->Var_List_R[0]->DispalyName(), "Flow");
    EXPECT_EQ(w->OPC_UA_Server_List[0]->Var_List_R[0]->DispalyName(), "Temperature");
}

} // namespace tableguard
