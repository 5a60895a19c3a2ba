// Step 3 of the main window: the LoRaWAN rule tables window opened on the
// open configuration, the file it writes as step 5's payload check reads
// it, and the window following a language change.
#include "AppFixture.h"
#include "platform/FormBuild.h"

#include "app/StepChecks.h"
#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "parameters/ULoRa_Set_Access.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"
#include "shell/ULanguage.h"

#include <QDir>

namespace {

class LoRaStepTest : public AppTest {
protected:
    // Makes PROJECTS/<Name>/bin under Exe_Folder, then points Project_Name and Project_Folder at
    // it; Set_Files runs only after both are set, and each test calls Payload only after this, so
    // ParGen_File is written for the site just opened.
    void Open_Site(const QString& Name = "Site1")
    {
        ASSERT_TRUE(QDir().mkpath(Exe_Folder + "/PROJECTS/" + Name + "/bin"));
        Project_Name = Name;
        Project_Folder = Exe_Folder + "/PROJECTS/" + Name;
        Set_Files();
    }
    // The size goes in as text, so Payload("51") writes <LoRa_Payload_Size>51</LoRa_Payload_Size>,
    // with the FPort always Fixed.
    void Payload(const char* size)
    {
        Write(ParGen_File, QByteArray("<Par_Gen><LoRa_Payload_Size>") + size +
                               "</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
    }
};

TEST_F(LoRaStepTest, StepThreeEditsTheRulesThatStepFiveChecks)
{
    Open_Site();
    Payload("51");
    bool shown = false;
    WhileModal([&] { TestInput::Click(main->Btn_LoRaWAN_Access); }, [&] {
        TFLoRa_Set_Access* w = FLoRa_Set_Access;
        shown = w->Showing();
        EXPECT_EQ(w->L_SW_Code->Caption(), "SW59D16");
        TExColumnGrid* g = w->ACG_LoRa_Uplink;
        // Column c takes the list's item c-1: row 1 gets Y, 0, 49 and is the enabled rule.
        for (Integer c = 1; c <= 3; ++c)
            g->SetCellEx(c, 1, QStringList{"Y", "0", "49"}[c - 1]);
        // Row 2 is marked N and holds 999, so the pass below shows that rows marked N are skipped
        // by the check.
        for (Integer c = 1; c <= 3; ++c)
            g->SetCellEx(c, 2, QStringList{"N", "5", "999"}[c - 1]);
        // OK writes the tables to the file that Check_Config_LoraWAN reads afterwards, outside the
        // modal loop.
        TestInput::Click(w->Btn_OK);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Boxes().isEmpty());

    // The enabled rule fits the payload; the disabled one is not looked at.
    TXMLDocument xml;
    EXPECT_TRUE(Check_Config_LoraWAN(xml));
    // A smaller payload set afterwards makes step 5 refuse the same file.
    Payload("40");
    EXPECT_FALSE(Check_Config_LoraWAN(xml));
}

TEST_F(LoRaStepTest, TheWindowMakesItsControlsAtItsFirstShowAsAtStart)
{
    // Made at start in its place among the windows; its controls wait.
    TFLoRa_Set_Access* w = FLoRa_Set_Access.Unbuilt();
    // The window variable already holds the window, but its grid stays null until the first show
    // makes it.
    EXPECT_FALSE(Form_Built(w));
    EXPECT_EQ(w->ACG_LoRa_Uplink, nullptr);

    Open_Site();
    Payload("51");
    TExColumnGrid* first = nullptr;
    // Two shows of the same window: if the controls were made again at the second show, the grid
    // pointer kept from the first show would differ.
    for (int show = 0; show < 2; ++show) {
        WhileModal([&] { TestInput::Click(main->Btn_LoRaWAN_Access); }, [&] {
            ASSERT_TRUE(Form_Built(w));
            // Whole, with what its creation gave it, made once.
            EXPECT_EQ(w->L_SW_Code->Caption(), "SW59D16");
            EXPECT_EQ(w->Caption(), "Set LoRaWAN Access");
            EXPECT_EQ(w->PC_LoRa->ActivePage(), w->TS_LoRa_Uplink);
            EXPECT_EQ(w->Btn_OK->Style(), bsEncarta);
            EXPECT_EQ(w->ACG_LoRa_Uplink->Columns()->Items(9)->Header(), "Mnemonic");
            if (show == 0)
                first = w->ACG_LoRa_Uplink;
            EXPECT_EQ(w->ACG_LoRa_Uplink, first);
            TestInput::Click(w->Btn_Cancel);
        });
    }
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(LoRaStepTest, OpenedForAnotherConfigurationTheTablesStartAtTheirFirstRule)
{
    Open_Site("Site1");
    Payload("51");
    WhileModal([&] { TestInput::Click(main->Btn_LoRaWAN_Access); }, [&] {
        TExColumnGrid* g = FLoRa_Set_Access->ACG_LoRa_Uplink;
        g->SetFocus();
        // Five page-downs and a right arrow take both the view and the cursor past row 30, so the
        // reset checked below is observable.
        for (int i = 0; i < 5; ++i)
            TestInput::PressKey(g, VK_NEXT);
        TestInput::PressKey(g, VK_RIGHT);
        EXPECT_GT(g->TopRow(), 30);
        EXPECT_GT(g->Row(), 30);
        TestInput::Click(FLoRa_Set_Access->Btn_Cancel);
    });

    Open_Site("Site2");
    Payload("51");
    WhileModal([&] { TestInput::Click(main->Btn_LoRaWAN_Access); }, [&] {
        // After reopening on Site2, both tables must be back at their first row and first column.
        for (TExColumnGrid* g : {FLoRa_Set_Access->ACG_LoRa_Uplink, FLoRa_Set_Access->ACG_LoRa_Downlink}) {
            SCOPED_TRACE(g->Name().toStdString());
            EXPECT_EQ(g->TopRow(), 1);
            EXPECT_EQ(g->Row(), 1);
            EXPECT_EQ(g->LeftCol(), 1);
            EXPECT_EQ(g->Col(), 1);
        }
        TestInput::Click(FLoRa_Set_Access->Btn_Cancel);
    });
}

TEST_F(LoRaStepTest, TheWindowTakesANewLanguage)
{
    Language_Texts->Put(1200, "Regole LoRaWAN");
    Language_Texts->Put(1224, "Descrizione");
    // Change_Language refreshes every window from Language_Texts, so the new texts 1200 and 1224
    // must appear as the caption and the header of column 9.
    main->Change_Language();
    EXPECT_EQ(FLoRa_Set_Access->Caption(), "Regole LoRaWAN");
    EXPECT_EQ(FLoRa_Set_Access->ACG_LoRa_Uplink->Columns()->Items(9)->Header(), "Descrizione");
}

} // namespace
