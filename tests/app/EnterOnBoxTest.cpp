// A box confirmed with Enter closes on Enter's key-down; the key-up then
// reaches whatever holds the focus once the box is gone. That key-up acts
// on nothing: a table window whose opening showed a box stays open with its
// file untouched, a refusal or a question answered with Enter is answered
// once, and Enter that makes a new configuration makes it once.
#include "AppFixture.h"
#include "FileBytes.h"

#include "Keys.h"
#include "TableWindows.h"

#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "mbus/UMeter_Bus.h"
#include "plant/UIEC_61850_Access.h"
#include "plant/UOPC_UA_Client_Access.h"
#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "parameters/ULoRa_Set_Access.h"
#include "shell/TableEngine.h"
#include "shell/URuleTableFrame.h"
#include "shell/UNew_Project.h"

#include "platform/StdControls.h"

#include <QDir>
#include <QEventLoop>

namespace {

// A file of the window's tables with two rows more in each than its grid
// holds once shown.
QByteArray Overfull_File(TForm* form, const TTableEngine& e)
{
    // The window sizes its tables when it is shown.
    QFile::remove(*e.Description().File().Path);
    form->Show();
    form->Hide();
    return Default_Rows_File(e, [&](Integer t) { return e.Grid(t)->GetRowCount() - 1 + 2; });
}

class EnterOnBox : public AppTest {
protected:
    void Confirm_Opening_Box(TForm* form, const QString& path, const QByteArray& file, const QString& box);

    void SetUp() override
    {
        AppTest::SetUp();
        Open_Site1();
        DialogSeam::Clear();
    }
};

// Opens the window as its step does, on File written at Path, and confirms
// the one box its opening shows (whose text holds Box) with Enter.
void EnterOnBox::Confirm_Opening_Box(TForm* form, const QString& path, const QByteArray& file, const QString& box)
{
    Write(path, file);
    DialogSeam::Clear();
    keys::EnterOnNextBox();
    bool shown = false;
    TModalResult result = mrNone;
    WhileModal([&] { form->ShowModal(); }, [&] {
        // The key-up of the box's Enter has reached the window.
        keys::Turn();
        shown = form->Showing();
        result = form->ModalResult();
        form->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, mrNone);
    EXPECT_EQ(Boxes().size(), 1);
    if (!Boxes().isEmpty()) {
        EXPECT_TRUE(Boxes()[0].contains(box)) << Boxes()[0].toStdString();
    }
    EXPECT_EQ(Read_Bytes(path), file);
}

TEST_F(EnterOnBox, ATableWindowWhoseOpeningShowsABoxStaysOpenWithItsFileUntouched)
{
    // Every window of the table engine, on a file with more rows than its
    // tables hold.
    Integer windows = 0;
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = dynamic_cast<TStepDialog*>(Screen->Forms(i));
        TTableEngine* engine = form != nullptr ? Engine_Of(form) : nullptr;
        if (engine == nullptr || engine->Description().File().Path->isEmpty())
            continue;
        ++windows;
        SCOPED_TRACE(form->ClassName().toStdString());
        Confirm_Opening_Box(form, *engine->Description().File().Path, Overfull_File(form, *engine),
                            QStringLiteral("not loaded: 2"));
    }
    EXPECT_GE(windows, 20);

    // The windows that read their files themselves, on a file that is not
    // well-formed.
    const struct {
        TForm* Form;
        const QString* Path;
        const char* File;
    } own[] = {
        {FOPC_UA_Client_Access, &OPC_UA_Client_File, "<OPC_UA_Client><Server Name=\"s\""},
        {FMeter_Bus, &M_Bus_File, "<M-Bus_Network><Nodo"},
        {FIEC_61850_Access, &IEC_61850_Client_File, "<IEC_61850_Client><DA"},
    };
    for (const auto& c : own) {
        SCOPED_TRACE(c.Form->ClassName().toStdString());
        Confirm_Opening_Box(c.Form, *c.Path, c.File, QStringLiteral("not well-formed"));
    }

    // The LoRaWAN rules opened without a payload size set up.
    Write(ParGen_File, "<Par_Gen><LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
    Confirm_Opening_Box(FLoRa_Set_Access, LoRaWAN_SetAccess_File,
                        "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access>",
                        QStringLiteral("Max Payload Size not Set Up"));
}

TEST_F(EnterOnBox, ARefusalAndADeleteQuestionConfirmedWithEnterAreAnsweredOnce)
{
    Write(LoRaWAN_SetAccess_File,
          "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
          "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"999\" Mnemonic=\"r1\"/>"
          "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"2\" Mnemonic=\"r2\"/>"
          "<row Enable=\"Y\" StartByte=\"2\" NumByte=\"2\" Mnemonic=\"r3\"/>"
          "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    const QByteArray before = Read_Bytes(LoRaWAN_SetAccess_File);
    main->Show();
    TestInput::ActivateWindow(main);
    QStringList refused, asked;
    TModalResult result = mrNone;
    QStringList rows;
    WhileModal([&] { TestInput::Click(main->Btn_LoRaWAN_Access); }, [&] {
        TFLoRa_Set_Access* w = FLoRa_Set_Access;
        keys::Turn();  // the window is up and has the keys
        // Enter on OK: the refusal of row 1, confirmed with Enter.
        w->Btn_OK->SetFocus();
        keys::EnterOnNextBox();
        keys::Enter();
        keys::Turn();
        refused = Boxes();
        result = w->ModalResult();
        // Delete Row clicked on row 1, its question confirmed with Enter.
        DialogSeam::Clear();
        w->ACG_LoRa_Uplink->SetRowEx(1);
        keys::EnterOnNextBox();
        keys::Click(w->Btn_DelRow);
        keys::Turn();
        asked = Boxes();
        TExColumnGrid* g = w->ACG_LoRa_Uplink;
        for (Integer r = 1; r <= 3; ++r)
            rows << g->GetCellEx(g->GetColCount() + g->NumHiddenColumns() - 1, r);
        w->SetModalResult(mrCancel);
    });
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("Error row 1!!"))) << refused[0].toStdString();
    EXPECT_EQ(result, mrNone);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("Are you sure to delete the Row number 1"));
    EXPECT_EQ(rows, (QStringList{"r2", "r3", ""}));
    EXPECT_EQ(Read_Bytes(LoRaWAN_SetAccess_File), before);
}

TEST_F(EnterOnBox, EnterInTheNewConfigurationDialogMakesTheConfigurationOnce)
{
    main->Show();
    TestInput::ActivateWindow(main);
    // Should the dialog open again, it is closed and said.
    QObject guard;
    bool reopened = false;
    WhileModal([&] { TestInput::Click(main->Btn_New); }, [&] {
        keys::Turn();  // the dialog is up and has the keys
        keys::Type(QStringLiteral("Site2"));
        keys::PressInModal(VK_RETURN, {}, QStringLiteral("\r"));
        QTimer::singleShot(300, &guard, [&] {
            if (FNew_Project->Visible()) {
                reopened = true;
                FNew_Project->SetModalResult(mrCancel);
            }
        });
    });
    // Enter's key-up, after the dialog has gone, reaches the main window.
    keys::Turn();
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_FALSE(reopened);
    EXPECT_EQ(Project_Name, QStringLiteral("Site2"));
    EXPECT_TRUE(QDir(Exe_Folder + "/PROJECTS/Site2/bin").exists());
    EXPECT_TRUE(Boxes().isEmpty());
}

} // namespace
