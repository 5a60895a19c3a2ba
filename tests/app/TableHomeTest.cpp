// Opened for another configuration, a table window starts at the first row
// and column of each table, the current cell on the first data cell, and
// not where the last configuration's tables were left: a short table left
// scrolled to its end would show blank rows and look empty.
#include "AppFixture.h"

#include "Keys.h"
#include "Pixels.h"
#include "Screenshot.h"
#include "TableWindows.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/TestHooks.h"
#include "plant/UIEC_61850_Access.h"
#include "plant/UOPC_UA_Client_Access.h"
#include "shell/DialogFrame.h"

#include <QImage>

namespace {

class TableHome : public AppTest {
protected:
    // Rows of every table of the window: Rows(t) in table t. The OPC UA
    // client's tables show the variables of its first server.
    void Write_Rows(TTableEngine& e, const std::function<Integer(Integer)>& Rows)
    {
        if (!e.Description().File().Path->isEmpty()) {
            Write(*e.Description().File().Path, Default_Rows_File(e, Rows, "N"));
            return;
        }
        TOPC_UA_Server_List servers;
        for (Integer s = 0; s < 2; ++s) {
            auto server = std::make_unique<TOPC_UA_Server>();
            server->SetServerAddress(QStringLiteral("opc.tcp://server%1").arg(s));
            for (Integer t = 0; t < 2; ++t)
                for (Integer r = 1; r <= Rows(t); ++r) {
                    auto v = std::make_unique<TOPC_UA_Variable>();
                    v->SetDispalyName(QStringLiteral("v%1").arg(r));
                    (t == 0 ? server->Var_List_R : server->Var_List_W).push_back(std::move(v));
                }
            servers.push_back(std::move(server));
        }
        QString error;
        ASSERT_TRUE(Write_OPC_UA_Client_File(OPC_UA_Client_File, servers, error)) << error.toStdString();
    }
    // Gives the grid the focus as a click on one of its cells does (a text
    // cell of the first row, which a click does not change).
    static void Focus(TExColumnGrid* g)
    {
        const TRect rc = g->CellRect(g->FixedCols() + 1, g->FixedRows());
        keys::Click(g, {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2});
        ASSERT_TRUE(g->Focused());
    }
    static TPoint Centre(TExColumnGrid* g, Integer c, Integer r)
    {
        const TRect rc = g->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    static void Expect_Home(TExColumnGrid* g)
    {
        SCOPED_TRACE(g->Name().toStdString());
        EXPECT_EQ(g->TopRow(), g->FixedRows());
        EXPECT_EQ(g->Row(), g->FixedRows());
        EXPECT_EQ(g->LeftCol(), g->FixedCols());
        EXPECT_EQ(g->Col(), g->FixedCols());
    }
};

TEST_F(TableHome, EveryTableWindowOpenedForAnotherConfigurationStartsAtTheFirstCellOfItsTables)
{
    Integer windows = 0, scrolled = 0;
    for (auto [form, e] : Table_Windows(true)) {
        SCOPED_TRACE(form->ClassName().toStdString());
        Open_Site("Many");
        // The window sizes its tables when it is shown.
        if (!e->Description().File().Path->isEmpty())
            QFile::remove(*e->Description().File().Path);
        form->Show();
        form->Hide();
        Write_Rows(*e, [engine = e](Integer t) { return engine->Grid(t)->RowCount() - 1; });
        Show_As_Step(form);
        for (Integer t = 0; t < e->Count(); ++t) {
            e->Show(t);
            TExColumnGrid* g = e->Grid(t);
            ASSERT_NO_FATAL_FAILURE(Focus(g));
            keys::Press(VK_END, TShiftState(ssCtrl));
            ASSERT_EQ(g->Row(), g->RowCount() - 1) << g->Name().toStdString();
            if (g->TopRow() > g->FixedRows())
                ++scrolled;
        }
        // The OPC UA client's second server chosen.
        auto* opcua = dynamic_cast<TFOPC_UA_Client_Access*>(form);
        if (opcua != nullptr)
            keys::Click(opcua->ACG_OPC_UA_Server, Centre(opcua->ACG_OPC_UA_Server, 2, 2));
        // Cancel, slow and quick by turns.
        Cancel_Window(form, windows % 2 == 1);

        Open_Site("Few");
        Write_Rows(*e, [](Integer) { return 3; });
        Show_As_Step(form);
        for (Integer t = 0; t < e->Count(); ++t)
            Expect_Home(e->Grid(t));
        if (opcua != nullptr) {
            EXPECT_EQ(opcua->ACG_OPC_UA_Server->Row(), 1);
            EXPECT_EQ(opcua->ACG_OPC_UA_Var_R->GetCellEx(2, 1), "v1");
        }
        form->Hide();
        ++windows;
    }
    EXPECT_GE(windows, 21);
    EXPECT_GE(scrolled, 21);
}

TEST_F(TableHome, TheIEC61850ClientOpenedForAnotherConfigurationStartsAtItsFirstCells)
{
    TFIEC_61850_Access* w = FIEC_61850_Access;
    const auto write = [&](Integer Rows) {
        QString items;
        for (Integer r = 0; r < Rows; ++r)
            items += QStringLiteral("<DA_Item Index=\"0\" bType=\"FLOAT32\" fc=\"MX\" Reference=\"r%1\" "
                                    "IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" "
                                    "Time=\"\" Position=\"1\" StartBit=\"\" ReadWrite=\"Read\" Convertion=\"None\" "
                                    "MoltFact=\"none\" Mnemonic=\"\"/>")
                         .arg(r);
        Write(IEC_61850_Client_File, QStringLiteral("<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>%1"
                                                    "</List_DA_Selected><List_DataSet_Selected/></IEC_68850_Client>")
                                         .arg(items)
                                         .toUtf8());
    };
    Open_Site("Many");
    write(300);
    Show_As_Step(w);
    ASSERT_NO_FATAL_FAILURE(Focus(w->ACG_DA));
    keys::Press(VK_END, TShiftState(ssCtrl));
    EXPECT_GT(w->ACG_DA->TopRow(), 1);
    EXPECT_GT(w->ACG_DA->LeftCol(), 1);
    keys::Click(w->Btn_Cancel);
    w->Hide();

    Open_Site("Few");
    write(3);
    Show_As_Step(w);
    Expect_Home(w->ACG_DA);
    w->Hide();
}

TEST_F(TableHome, StepFourShowsTheRequestsOfAnotherConfigurationFromTheFirst)
{
    TTableEngine& e = FBACnetAccess->Tables();
    Open_Site("Many");
    Write_Rows(e, [](Integer t) { return t == 0 ? 512 : 0; });
    WhileModal([&] { TestInput::Click(main->Btn_BACnet_SetAccess); }, [&] {
        TExColumnGrid* g = FBACnetAccess->ACG1;
        keys::Turn();
        Focus(g);
        keys::Press(VK_END, TShiftState(ssCtrl));
        EXPECT_EQ(g->Row(), 512);
        EXPECT_GT(g->TopRow(), 500);
        keys::Click(FBACnetAccess->Btn_Cancel);
    });

    // Three requests: the user sees them at the top, the first cell current.
    Open_Site("Few");
    Write_Rows(e, [](Integer t) { return t == 0 ? 3 : 0; });
    WhileModal([&] { TestInput::Click(main->Btn_BACnet_SetAccess); }, [&] {
        TFBACnetAccess* w = FBACnetAccess;
        TExColumnGrid* g = w->ACG1;
        keys::Turn();
        Expect_Home(g);
        Expect_Home(w->ACG2);
        const QImage shot = GrabControl(w);
        EXPECT_FALSE(testsupport::SaveScreenshot(shot, "TFBACnetAccess-another-configuration").isEmpty());
        // The address cells (numbered 1 to 3 in the file) of the three rows
        // show their text; the fourth row is blank.
        const QRect grid = testsupport::AreaOf(g, w);
        auto cell = [&](Integer r) {
            const TRect rc = g->CellRect(2, r);
            return QRect(grid.left() + rc.Left, grid.top() + rc.Top, rc.Width(), rc.Height());
        };
        for (Integer r = 1; r <= 3; ++r) {
            ASSERT_FALSE(cell(r).isEmpty()) << "row " << r << " not in view";
            EXPECT_GT(testsupport::CountDark(shot, cell(r).adjusted(2, 2, -2, -2)), 0) << "row " << r;
        }
        EXPECT_EQ(testsupport::CountDark(shot, cell(4).adjusted(2, 2, -2, -2)), 0);
        keys::QuickClick(w->Btn_Cancel);
    });
}

} // namespace
