// The main window as a user works it: start in an empty program folder,
// create and open configurations through step 1's dialogs, the steps that
// need a configuration, step 5's check, the version-check timer, and the
// settings written at close and read at the next start.
#include "AppFixture.h"
#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "bacnet/UBACnet_Eng_Unit.h"
#include "bacnet/UImportEDEFile.h"
#include "image/UBoot.h"
#include "parameters/UParGen.h"

#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/USoftOptions.h"

#include "Capabilities.h"
#include "Screenshot.h"
#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"
#include "platform/Timer.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>

namespace {

// Adds one path helper to AppTest. Every test here works in the fixture's temporary program folder
// tmp, whose PROJECTS subfolder holds one folder per configuration.
class MainWindowTest : public AppTest {
protected:
    // Built from tmp.path() on each call, so it follows the running test's folder. It does not
    // check that the folder exists, and tests call it after removing PROJECTS.
    QString Projects() const { return tmp.path() + "/PROJECTS"; }
};

// Pins which windows the application creates at start and in what order.
TEST_F(MainWindowTest, EveryWindowIsMadeAtStartInItsFixedOrderTheMainWindowFirst)
{
    // The whole list is compared, so a window that is added, dropped or moved fails the test. The
    // first entry is the main window's class.
    const QStringList order = {
        "TFArvintoFirmWare", "TFNew_Project", "TFOpenConf", "TFAbout", "TFSoftOptions", "TFParGen", "TFBoot",
        "TFLoRa_Set_Access", "TFBACnetAccess", "TFImportEDEFile", "TFBACnet_Eng_Unit", "TFBACnetSlaveSetAccess",
        "TFMeter_Bus", "TFNewIDNode", "TFInsertKeyWireless", "TFModbusStartAdd_SD", "TFScanDecode",
        "TFScanModbusStart", "TFSetAccess", "TFModbus_TCP_Master_Set_Access", "TFReceiveCAN", "TFTransmitCAN",
        "TFSet_PDO_Access", "TFSet_SDO_Client_Access", "TFSet_SDO_Server_Access", "TFDefOffset", "TFDNet",
        "TFDMXDefVal", "TFEtherNEtIP_EDS", "TFEtherNetIP_Master_Access", "TFReceiveJ1939", "TFTransmitJ1939",
        "TFKNXAccess", "TFReceiveNMEA", "TFTransmitNMEA", "TFProfinetFileName", "TFIEC_61850_Access",
        "TFIEC61850_Variables", "TFTLS_Server_Known_Cert", "TFMQTT_Set_Topic", "TFTopicTemplate",
        "TFOPC_UA_Add_Server", "TFOPC_UA_Client_Access", "TFOPC_UA_Scan_Server", "TFOPC_UA_Server_Access",
        "TFS7_Protocol_Set_Access", "TFSNMPManagerAccess", "TFSNMP_Trap_Access", "TFEtherNetIP_Data_Seg"};
    QStringList made;
    // Collects the class name of every component the application owns, in the order ComponentCount
    // and Components(i) report them.
    for (Integer i = 0; i < app->ComponentCount(); ++i)
        made << app->Components(i)->ClassName();
    EXPECT_EQ(made, order);
    // The main form must be the very object the fixture holds as main, not just a window of the
    // same class.
    EXPECT_EQ(app->MainForm(), main);
}

TEST_F(MainWindowTest, FirstStartInAnEmptyFolderShowsThisModelsStepsAndWritesDefaultsAtClose)
{
    // The start has made these three data folders in the empty temporary folder. The streamed name
    // tells which one is missing.
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QDir(tmp.path() + "/" + folder).exists()) << folder;
    // Compared exactly, trailing blank included.
    EXPECT_EQ(main->Caption(), "Velmora - Configurator SW59D16 BACnet Master / LoRaWAN ");
    EXPECT_EQ(main->L_SW_Code->Caption(), "SW59D16");
    EXPECT_EQ(main->L_SW_Desc->Caption(), "BACnet Master / LoRaWAN - Converter");
    EXPECT_EQ(main->L_Name_Conf->Caption(), "None Configuration Opened ");
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Use Step1 to open or create new configuration");
    EXPECT_EQ(Language_Name, "English");
    // No version checks run at a first start: both internet flags are off, and they are written as
    // 0 at close below.
    EXPECT_FALSE(main->Timer_Update->Enabled());
    EXPECT_TRUE(Read_Back);
    // With no configuration open, the path is built from an empty folder, so only the separator
    // and file name remain.
    EXPECT_EQ(ParGen_File, "/ParGen.xml");
    EXPECT_EQ(main->ClientWidth(), 694);
    EXPECT_EQ(main->ClientHeight(), 440);

    // This model's steps in a column 44 pixels apart, labels 16 below each row's top.
    const struct { TFxButton* button; Integer left, top; const char* caption; } steps[] = {
        {main->Btn_New, 80, 112, "New Configuration"},
        {main->Btn_Open, 258, 112, "Open Configuration"},
        {main->Btn_Prm_Gen, 80, 156, "Set Communication"},
        {main->Btn_LoRaWAN_Access, 80, 200, "Set LoRaWAN Access"},
        {main->Btn_BACnet_SetAccess, 80, 244, "Set BACnet Access"},
        {main->Btn_CreateBin, 80, 288, "Update Device UDP"},
    };
    // SCOPED_TRACE tags every failure with the step's caption, so a wrong position or caption
    // names its button.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.caption);
        EXPECT_TRUE(s.button->Visible());
        EXPECT_EQ(s.button->Left(), s.left);
        EXPECT_EQ(s.button->Top(), s.top);
        EXPECT_EQ(s.button->Caption(), s.caption);
    }
    // Eight step labels exist and this model shows the first five. Rows start at 128 and are 44
    // apart, so label 0 is at 128 and label 4 at 128 + 4 * 44 = 304.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(main->L_Step[i]->Visible(), i < 5) << i;
        EXPECT_EQ(main->L_Step[i]->Top(), 128 + 44 * i);
    }
    EXPECT_EQ(main->L_Step[4]->Caption(), "Step 5");
    // The buttons of the other models' steps stay on the form, hidden. The count of 27 pins how
    // many there are.
    EXPECT_EQ(main->Other_Step_Buttons.size(), 27u);
    for (TFxButton* b : main->Other_Step_Buttons)
        EXPECT_FALSE(b->Visible()) << b->Name().toStdString();
    EXPECT_EQ(main->Shape1->Top(), 339);
    EXPECT_TRUE(main->L_Velmora->Visible());
    EXPECT_EQ(main->L_Velmora->Top(), 304);
    EXPECT_FALSE(main->LL_Update->Visible());

    // Shown before the grab so the image has a laid-out window. A non-empty result means the
    // screenshot was saved.
    main->Show();
    EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(main), "TFArvintoFirmWare-no-configuration").isEmpty());

    // Closing writes the settings. Each Setting call reads back one value by group and key.
    main->Close();
    // No configuration was open, so the stored project name is empty.
    EXPECT_EQ(Setting("lastproj", "projectname"), "");
    // The default address is written even though nothing changed it.
    EXPECT_EQ(Setting("lastipadd", "ipaddress"), "192.168.2.205");
    EXPECT_EQ(Setting("lastlang", "language"), "English");
    for (const char* flag : {"enable_internet", "enable_update", "enable_jump_field_tables", "Double_Click_Auto_Size"})
        EXPECT_EQ(Setting("lastinternet", flag), "0") << flag;
}

// Every step that needs a configuration shows the same error box while none is open, and the click
// changes nothing on disk.
TEST_F(MainWindowTest, StepsThatNeedAConfigurationAnswerProjectNotValid)
{
    // The four visible steps that need a configuration. Each click gets its own queued IDOK for
    // the one box it shows.
    TFxButton* needing[] = {main->Btn_Prm_Gen, main->Btn_LoRaWAN_Access, main->Btn_BACnet_SetAccess, main->Btn_CreateBin};
    for (TFxButton* b : needing) {
        DialogSeam::QueueAnswer(IDOK);
        TestInput::Click(b);
    }
    // The other models' steps answer the same.
    DialogSeam::QueueAnswer(IDOK);
    // Called directly because the other models' buttons are hidden and cannot be clicked as a user
    // would. The first of them stands for the rest.
    main->Btn_Click(main->Other_Step_Buttons.front());
    // Five identical texts in click order: the four visible steps, then the hidden one.
    EXPECT_EQ(Boxes(), QStringList(5, "Error! Project not Valid"));
    for (const TShownDialog& d : DialogSeam::Shown())
        EXPECT_EQ(d.Flags & (MB_ICONMASK | MB_TYPEMASK), MB_ICONERROR | MB_OK);
    // Nothing was opened or built: no folder is set and no bin folder was made under PROJECTS.
    EXPECT_TRUE(Project_Folder.isEmpty());
    EXPECT_FALSE(QDir(Projects()).exists("bin"));
}

// Follows the New dialog through a refused name, an accepted one, and names that clash with it,
// then checks that restarts reopen the configuration and forget a deleted one.
TEST_F(MainWindowTest, NewConfigurationIsCreatedOpenedAndReopenedAfterARestart)
{
    // A name that would leave PROJECTS is refused and the dialog stays open;
    // then Site1 is typed and confirmed with Enter.
    WhileModal([&] { TestInput::Click(main->Btn_New); }, [&] {
        // FNew_Project is the dialog the application made at start, not a fresh one per showing.
        TFNew_Project* dlg = FNew_Project;
        EXPECT_TRUE(dlg->Visible());
        EXPECT_EQ(dlg->Caption(), "Create New Configuration");
        // A relative name that climbs out of PROJECTS. OK must show one error and leave the dialog
        // open with the text untouched.
        dlg->E_New_Proj->SetText("../Escaped");
        DialogSeam::QueueAnswer(IDOK);
        TestInput::Click(dlg->Btn_OK);
        EXPECT_TRUE(dlg->Visible());
        EXPECT_EQ(dlg->E_New_Proj->Text(), "../Escaped");
        // Cleared first so the typed keys give Site1 instead of being appended to the refused
        // text.
        dlg->E_New_Proj->SetText("");
        TestInput::TypeText(dlg->E_New_Proj, "Site1");
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(dlg), "TFNew_Project-typed").isEmpty());
        // Enter in the edit confirms the same way OK does. The "\r" character is delivered along
        // with the key.
        TestInput::PressKey(dlg->E_New_Proj, VK_RETURN, {}, "\r");
    });
    // Only the refused name produced a box. The accepted Site1 produced none.
    EXPECT_EQ(Boxes(), QStringList{"Error! Name project is not valid"});
    EXPECT_FALSE(QDir(tmp.path() + "/Escaped").exists());
    // A new configuration gets its bin subfolder when it is made and is opened at once, as the
    // captions and paths below show.
    EXPECT_TRUE(QDir(Projects() + "/Site1/bin").exists());
    EXPECT_EQ(Project_Name, "Site1");
    EXPECT_EQ(main->L_Name_Conf->Caption(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Site1");
    // The file paths are rebuilt from the new Project_Folder when it opens.
    EXPECT_EQ(ParGen_File, Projects() + "/Site1/ParGen.xml");
    main->Show();
    EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(main), "TFArvintoFirmWare-configuration-open").isEmpty());

    // The same name again: the folder exists. Cancel then keeps Site1 open.
    DialogSeam::Clear();
    WhileModal([&] { main->Btn_Click(main->Btn_New); }, [&] {
        EXPECT_EQ(FNew_Project->E_New_Proj->Text(), "");  // cleared at every showing
        FNew_Project->E_New_Proj->SetText("Site1");
        DialogSeam::QueueAnswer(IDOK);
        // The exact same name is refused because its folder already exists.
        TestInput::Click(FNew_Project->Btn_OK);
        // Names that read as Site1 (other case, trailing dot or blank) and a
        // name of blanks, typed and confirmed with Enter.
        for (const char* alike : {"Site1.", "site1 ", "   "}) {
            // The name left from the last try is selected and typed over.
            TestInput::PressKey(FNew_Project->E_New_Proj, VK_HOME);
            // Home, then Shift+End, selects the whole text so the next typed name replaces it.
            TestInput::PressKey(FNew_Project->E_New_Proj, VK_END, ssShift);
            TestInput::TypeText(FNew_Project->E_New_Proj, alike);
            DialogSeam::QueueAnswer(IDOK);
            // Trace of the five boxes: Site1, "Site1." and "site1 " each give "already exists".
            // The blank name and the empty one after it give "Name Project is not valid", with a
            // capital P, unlike the escape error above.
            TestInput::PressKey(FNew_Project->E_New_Proj, VK_RETURN, {}, "\r");
        }
        DialogSeam::QueueAnswer(IDOK);
        FNew_Project->E_New_Proj->SetText("");
        TestInput::Click(FNew_Project->Btn_OK);
        // Cancel after the errors closes the dialog and leaves Site1 open.
        TestInput::Click(FNew_Project->Btn_Cancel);
    });
    EXPECT_EQ(Boxes(), (QStringList{"Error! Name project is not valid because directory already exists",
                                    "Error! Name project is not valid because directory already exists",
                                    "Error! Name project is not valid because directory already exists",
                                    "Error! Name Project is not valid", "Error! Name Project is not valid"}));
    // PROJECTS holds only Site1: no clashing or blank name made a folder.
    EXPECT_EQ(QDir(Projects()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Site1"});
    EXPECT_EQ(Project_Name, "Site1");
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Site1");

    // The stored name is Site1, and the new start reopens that configuration and its paths.
    Restart();
    EXPECT_EQ(Setting("lastproj", "projectname"), "Site1");
    EXPECT_EQ(Project_Name, "Site1");
    EXPECT_EQ(Project_Folder, Projects() + "/Site1");
    EXPECT_EQ(main->L_Name_Conf->Caption(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Site1");
    // This path is set from the reopened folder, like ParGen_File when creating.
    EXPECT_EQ(LoRaWAN_SetAccess_File, Projects() + "/Site1/LoRaWAN_SetAccess.xml");

    // Its folder deleted, the next start opens nothing and forgets the name at close.
    ASSERT_TRUE(QDir(Projects() + "/Site1").removeRecursively());
    Restart();
    EXPECT_TRUE(Project_Folder.isEmpty());
    EXPECT_EQ(main->L_Name_Conf->Caption(), "None Configuration Opened ");
    main->Close();
    EXPECT_EQ(Setting("lastproj", "projectname"), "");
}

// Covers a system-wide install, where configurations and settings live in the user's data folder,
// including moving an older per-user folder there.
TEST_F(MainWindowTest, ASystemWideInstallKeepsItsConfigurationsAndSettingsInTheUsersDataFolder)
{
    // XDG_DATA_HOME points the user's data folder into a temporary home. The old value is kept so
    // it can be restored at the end.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // The per-user folder is named apart from share/arvinto, where an
    // install into ~/.local puts its data.
    const QString user = home.path() + "/arvinto-user";
    // The program's folder, with the languages the install brought, cannot
    // be written by the user who runs it.
    const QString install = tmp.path() + "/install";
    // The install holds only LANGUAGE. The last check on the install shows nothing else was
    // written there.
    ASSERT_TRUE(QDir().mkpath(install + "/LANGUAGE"));
    // Makes the program treat install as its own folder.
    Exe_Folder = install;
    // The per-user folder an earlier version made, with a configuration
    // and the settings that reopen it: moved to the new name, nothing lost.
    const QString old = home.path() + "/Arvinto";
    ASSERT_TRUE(QDir().mkpath(old + "/PROJECTS/Old"));
    // Settings in the old folder that name configuration Old, used to check that they are carried
    // over after the move.
    Write(old + "/Arvinto.xml", "<Conf_Settings><lastproj><projectname>Old</projectname></lastproj></Conf_Settings>");
    // Owner read and execute only: the folder can be listed but not written.
    ASSERT_TRUE(QFile::setPermissions(install, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    std::string why;
    // CAP_DAC_OVERRIDE lets a process ignore file permissions, so it is dropped for the lambda to
    // make the read-only folder really refuse writes. When the call returns false, why holds the
    // reason.
    ASSERT_TRUE(testsupport::WithoutCapabilities({CAP_DAC_OVERRIDE}, [&] {
        Start();
        // The old folder was moved, and its stored name Old reopened from the new place.
        EXPECT_EQ(Project_Folder, user + "/PROJECTS/Old");
        WhileModal([&] { TestInput::Click(main->Btn_New); }, [&] {
            FNew_Project->E_New_Proj->SetText("Site1");
            TestInput::Click(FNew_Project->Btn_OK);
        });
        // Close writes the settings into the user folder, read back below.
        main->Close();
    }, why)) << why;
    // Write permission is restored, since entries cannot be removed from a folder that cannot be
    // written, for example when the temporary folder is cleaned up.
    ASSERT_TRUE(QFile::setPermissions(install, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
    EXPECT_FALSE(QDir(old).exists());
    EXPECT_TRUE(QDir(user + "/PROJECTS/Old").exists());
    EXPECT_EQ(Project_Folder, user + "/PROJECTS/Site1");
    EXPECT_TRUE(QDir(user + "/PROJECTS/Site1/bin").exists());
    EXPECT_TRUE(QDir(user + "/MASTER").exists());
    EXPECT_EQ(Language_Folder, install + "/LANGUAGE");
    // The install still holds only LANGUAGE: no data or settings went into it.
    EXPECT_EQ(QDir(install).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"LANGUAGE"});
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(user + "/Arvinto.xml"));
    // The settings moved from the old folder now record the configuration made last.
    EXPECT_EQ(xml.Root().FindChild("lastproj").FindChild("projectname").Text(), "Site1");

    // Where not even the user's data folder can be made, the start says so.
    QFile blocker(user);
    // The user folder is replaced by a plain file of the same name, so it cannot be made as a
    // folder.
    ASSERT_TRUE(QDir(user).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QFile::setPermissions(install, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    DialogSeam::Clear();
    ASSERT_TRUE(testsupport::WithoutCapabilities({CAP_DAC_OVERRIDE}, [&] {
        // One answer for each of the two boxes this start is expected to show, MASTER first, then
        // PROJECTS.
        for (int i = 0; i < 2; ++i)
            DialogSeam::QueueAnswer(IDOK);
        Start();
    }, why)) << why;
    ASSERT_TRUE(QFile::setPermissions(install, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2);
    // Each box names the folder it could not make.
    EXPECT_TRUE(boxes[0].contains(user + "/MASTER"));
    EXPECT_TRUE(boxes[1].contains(user + "/PROJECTS"));
    // Restores the environment for the tests that follow.
    if (savedHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedHome);
}

// Checks the exact wording of every message when neither the home nor the install can be written.
TEST_F(MainWindowTest, AHomeThatCannotBeWrittenIsNamedWithThePermissionAtStartAndAtNewConfiguration)
{
    // A system-wide install, run by a user whose home cannot be written:
    // the data folder and its parents cannot be made.
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // user lies three levels below home, so making it needs new folders inside home.
    const QString home = top.path() + "/home", user = home + "/.local/share/arvinto-user";
    const QString install = tmp.path() + "/install";
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(install + "/LANGUAGE"));
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    Exe_Folder = install;
    const auto read_only = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    // Install and home are both read-only, so nothing below home can be made.
    ASSERT_TRUE(QFile::setPermissions(install, read_only) && QFile::setPermissions(home, read_only));
    std::string why;
    ASSERT_TRUE(testsupport::WithoutCapabilities({CAP_DAC_OVERRIDE}, [&] {
        // Two answers for the boxes the start shows, one for MASTER and one for PROJECTS.
        for (int i = 0; i < 2; ++i)
            DialogSeam::QueueAnswer(IDOK);
        Start();
        // Making Site1 fails with one box. The dialog stays open until Cancel.
        WhileModal([&] { TestInput::Click(main->Btn_New); }, [&] {
            TestInput::TypeText(FNew_Project->E_New_Proj, "Site1");
            DialogSeam::QueueAnswer(IDOK);
            TestInput::Click(FNew_Project->Btn_OK);
            EXPECT_TRUE(FNew_Project->Visible());
            TestInput::Click(FNew_Project->Btn_Cancel);
        });
        // The settings, saved after Options' OK and at close.
        DialogSeam::QueueAnswer(IDOK);
        WhileModal([&] { TestInput::Click(main->Btn_Opz); }, [&] { TestInput::Click(FSoftOptions->Btn_OK); });
        DialogSeam::QueueAnswer(IDOK);
        main->Close();
    }, why)) << why;
    const auto writable = read_only | QFileDevice::WriteOwner;
    // Permissions are restored before the checks, so a failed expectation still leaves a tree that
    // can be removed.
    ASSERT_TRUE(QFile::setPermissions(install, writable) && QFile::setPermissions(home, writable));
    if (savedHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedHome);

    // Each message names the folder or file it wanted and the folder that
    // cannot be written, with the permission as the reason, in the same words.
    const QString denied = "the folder \"" + home + "\" cannot be written (Permission denied)";
    // The settings message nests one level deeper: the file, then its missing folder, then the
    // denied home.
    const QString settings = "The settings file \"" + user + "/Arvinto.xml\" cannot be made: the folder \"" + user
                             + "\" does not exist and cannot be made: " + denied + ".";
    // Five boxes in order: MASTER and PROJECTS at start, Site1 at New, then the settings at
    // Options' OK and again at close.
    EXPECT_EQ(Boxes(), (QStringList{
                           "The folder \"" + user + "/MASTER\" cannot be made: " + denied + ".",
                           "The folder \"" + user + "/PROJECTS\" cannot be made: " + denied + ".",
                           "The folder \"" + user + "/PROJECTS/Site1\" cannot be made: the folder \"" + user
                               + "/PROJECTS\" does not exist and cannot be made: " + denied + ".",
                           settings,
                           settings,
                       }))
        << Boxes().join('\n').toStdString();
    // The failed New left no configuration open.
    EXPECT_TRUE(Project_Folder.isEmpty());
}

TEST_F(MainWindowTest, OpenListsTheConfigurationsPreselectsTheOpenOneAndCancelChangesNothing)
{
    // Three configurations, with B opened by hand. Set_Files rebuilds the file paths from
    // Project_Folder.
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(QDir().mkpath(Projects() + "/" + name));
    Project_Name = "B";
    Project_Folder = Projects() + "/B";
    Set_Files();

    // OK at once keeps B.
    WhileModal([&] { TestInput::Click(main->Btn_Open); }, [&] {
        TFOpenConf* dlg = FOpenConf;
        // All three are listed, the selected row is B, and Name_Conf holds B before any click.
        EXPECT_EQ(dlg->ListBox1->Count(), 3);
        EXPECT_EQ(dlg->ListBox1->Items()->Strings(dlg->ListBox1->ItemIndex()), "B");
        EXPECT_EQ(dlg->Name_Conf, "B");
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(dlg), "TFOpenConf-three-configurations").isEmpty());
        TestInput::Click(dlg->Btn_OK);
    });
    EXPECT_EQ(Project_Name, "B");
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "B");

    // A click on C, then Cancel: B stays open with its paths.
    WhileModal([&] { main->Btn_Click(main->Btn_Open); }, [&] {
        // The click handler is called after the index is set, so Name_Conf follows the selection
        // as it would for a user's click.
        FOpenConf->ListBox1->SetItemIndex(FOpenConf->SL->IndexOf("C"));
        FOpenConf->ListBox1Click(FOpenConf->ListBox1);
        EXPECT_EQ(FOpenConf->Name_Conf, "C");
        // Cancel drops the pick of C.
        TestInput::Click(FOpenConf->Btn_Cancel);
    });
    EXPECT_EQ(Project_Name, "B");
    // The paths still point into B, not only the name.
    EXPECT_EQ(ParGen_File, Projects() + "/B/ParGen.xml");

    // The open configuration's folder gone: the first listed is preselected; OK opens it.
    ASSERT_TRUE(QDir(Projects() + "/B").removeRecursively());
    WhileModal([&] { main->Btn_Click(main->Btn_Open); }, [&] {
        // With the open configuration missing from the list, the first row is selected and
        // Name_Conf takes its text.
        EXPECT_EQ(FOpenConf->ListBox1->ItemIndex(), 0);
        EXPECT_EQ(FOpenConf->Name_Conf, FOpenConf->SL->Strings(0));
        TestInput::Click(FOpenConf->Btn_OK);
    });
    // The opened name is whichever came first in the list, so the checks use Project_Name rather
    // than a fixed name.
    EXPECT_EQ(Project_Folder, Projects() + "/" + Project_Name);
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Project_Name);

    // An empty PROJECTS folder and OK: no configuration is open.
    ASSERT_TRUE(QDir(Projects()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Projects()));
    // An empty list leaves Name_Conf empty.
    WhileModal([&] { main->Btn_Click(main->Btn_Open); }, [&] {
        EXPECT_EQ(FOpenConf->ListBox1->Count(), 0);
        EXPECT_EQ(FOpenConf->Name_Conf, "");
        TestInput::Click(FOpenConf->Btn_OK);
    });
    // OK with nothing selected closes the configuration: captions and paths return to their
    // no-project form.
    EXPECT_TRUE(Project_Folder.isEmpty());
    EXPECT_EQ(main->L_Name_Conf->Caption(), "None Configuration Opened ");
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), "Use Step1 to open or create new configuration");
    EXPECT_EQ(ParGen_File, "/ParGen.xml");
    DialogSeam::QueueAnswer(IDOK);
    // With nothing open, step 2 refuses again.
    main->Btn_Click(main->Btn_Prm_Gen);
    EXPECT_EQ(Boxes(), QStringList{"Error! Project not Valid"});
}

// Step 5 checks the project files before writing the two banks, and refuses on a payload mismatch
// or a file that cannot be parsed.
TEST_F(MainWindowTest, StepFiveChecksThePayloadsThenWritesTheBanks)
{
    ASSERT_TRUE(QDir().mkpath(Projects() + "/Site1/bin"));
    Project_Name = "Site1";
    Project_Folder = Projects() + "/Site1";
    Set_Files();
    // A payload size of 51 with an enabled uplink row of 50 bytes. The check below refuses this
    // pair.
    Write(ParGen_File, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
    Write(LoRaWAN_SetAccess_File, "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" NumByte=\"50\"/>"
                                  "</LoRaWAN_Uplink></LoRaWAN_Set_Access>");
    DialogSeam::QueueAnswer(IDOK);
    TestInput::Click(main->Btn_CreateBin);
    // ASSERT, so a different box ends the test before the checks that depend on it.
    ASSERT_EQ(Boxes(), QStringList{"Error in configuration, Num. Byte not conformed with Max Payload Size"});
    EXPECT_EQ(DialogSeam::Shown()[0].Flags & MB_ICONMASK, MB_ICONERROR);
    // A refused check writes no bank file.
    EXPECT_EQ(QDir(Projects() + "/Site1/bin").entryList(QDir::Files), QStringList{});

    DialogSeam::Clear();
    // Unclosed elements, so the file cannot be parsed.
    Write(LoRaWAN_SetAccess_File, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>");
    DialogSeam::QueueAnswer(IDOK);
    TestInput::Click(main->Btn_CreateBin);
    // Exactly one box, naming the file and the parse error.
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains("LoRaWAN_SetAccess.xml")) << DialogSeam::Shown()[0].Text.toStdString();
    EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains("not well-formed"));
    EXPECT_EQ(QDir(Projects() + "/Site1/bin").entryList(QDir::Files), QStringList{});

    // Rules within the payload: both banks are written, without a question.
    DialogSeam::Clear();
    // The three project files are replaced by fixed copies from the test data. They are removed
    // first because QFile::copy does not overwrite an existing file.
    for (const char* file : {"ParGen.xml", "LoRaWAN_SetAccess.xml", "BACnet_Master_Access.xml"}) {
        QFile::remove(Project_Folder + "/" + file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/image/rules/") + file, Project_Folder + "/" + file));
    }
    // The banks are written before the update dialog opens; it is cancelled here.
    bool updateShown = false;
    // The bin folder is listed while the update dialog is up, which shows the banks are written
    // before it opens.
    WhileModal([&] { TestInput::Click(main->Btn_CreateBin); }, [&] {
        updateShown = FBoot->Showing();
        EXPECT_EQ(QDir(Projects() + "/Site1/bin").entryList(QDir::Files), (QStringList{"bank1.bin", "bank2.bin"}));
        TestInput::Click(FBoot->Btn_Cancel);
    });
    // Checked after the modal phase so a dialog that never showed still fails the test.
    EXPECT_TRUE(updateShown);
    EXPECT_EQ(Boxes(), QStringList{});

    // Without the rules file the check passes and the banks are compiled again.
    ASSERT_TRUE(QFile::remove(Projects() + "/Site1/bin/bank1.bin"));
    ASSERT_TRUE(QFile::remove(LoRaWAN_SetAccess_File));
    WhileModal([&] { TestInput::Click(main->Btn_CreateBin); }, [&] { TestInput::Click(FBoot->Btn_Cancel); });
    EXPECT_EQ(Boxes(), QStringList{});
    EXPECT_TRUE(QFile::exists(Projects() + "/Site1/bin/bank1.bin"));
}

// The version timer runs only when both internet flags are on, and its interval changes after the
// first check.
TEST_F(MainWindowTest, VersionTimerRunsWhenBothInternetOptionsAreOn)
{
    // Both flags are set in memory. Close writes them, and the new Start reads them back.
    Enable_Internet = true;
    Enable_Update = true;
    main->Close();  // writes both flags
    Start();
    EXPECT_TRUE(main->Timer_Update->Enabled());
    // The first check comes after this shorter interval.
    EXPECT_EQ(main->Timer_Update->Interval(), 60000u);

    // Check_Version is replaced so no network is needed. Returning true reports a newer version.
    main->Check_Version = [] { return true; };
    // The handler is called directly rather than waiting for the timer.
    main->Timer_UpdateTimer(main->Timer_Update);
    EXPECT_TRUE(main->LL_Update->Visible());
    EXPECT_EQ(main->LL_Update->Caption(),
              "<a href=\"https://velmora.example/Home/download/download.asp#HD59D16\">"
              "New Version Available. Click Here for more Details</a>");
    EXPECT_TRUE(main->Timer_Update->Enabled());
    // After a check the interval becomes 7200000. The second case shows it stays there whatever
    // the answer.
    EXPECT_EQ(main->Timer_Update->Interval(), 7200000u);

    main->Check_Version = [] { return false; };
    main->Timer_UpdateTimer(main->Timer_Update);
    // A later check with no newer version hides the link again.
    EXPECT_FALSE(main->LL_Update->Visible());
    EXPECT_EQ(main->Timer_Update->Interval(), 7200000u);

    // Either option off: no checks.
    Enable_Update = false;
    main->Close();
    Start();
    EXPECT_FALSE(main->Timer_Update->Enabled());
}

} // namespace

namespace {

// Step 2 opens the general parameters of the open configuration, and its OK writes them.
TEST_F(MainWindowTest, StepTwoOpensTheGeneralParametersOfTheOpenConfiguration)
{
    ASSERT_TRUE(QDir().mkpath(Projects() + "/Site1/bin"));
    Project_Name = "Site1";
    Project_Folder = Projects() + "/Site1";
    Set_Files();

    // Showing() is read during the modal phase, while the window is up.
    bool shown = false;
    WhileModal([&] { TestInput::Click(main->Btn_Prm_Gen); }, [&] {
        shown = FParGen->Showing();
        TestInput::Click(FParGen->Btn_OK);
    });
    // ParGen.xml did not exist before the step, so a parsed file with this root shows that OK
    // wrote it.
    EXPECT_TRUE(shown);
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(Projects() + "/Site1/ParGen.xml")) << xml.ErrorMessage().toStdString();
    EXPECT_EQ(xml.Root().NodeName(), "Par_Gen");
}

} // namespace

namespace {

// Step 4 opens the BACnet request tables, and the BACnet windows take new texts when the language
// changes.
TEST_F(MainWindowTest, StepFourOpensTheBACnetRequestTablesAndTheBACnetWindowsFollowLanguageChanges)
{
    ASSERT_TRUE(QDir().mkpath(Projects() + "/Site1/bin"));
    Project_Name = "Site1";
    Project_Folder = Projects() + "/Site1";
    Set_Files();
    // Master type 1 in ParGen, which the grid check below expects to give the Slave ID column.
    Write(ParGen_File, "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>");

    bool shown = false;
    WhileModal([&] { TestInput::Click(main->Btn_BACnet_SetAccess); }, [&] {
        shown = FBACnetAccess->Showing();
        EXPECT_EQ(FBACnetAccess->ACG1->Columns()->Items(2)->Header(), "Slave ID");
        TestInput::Click(FBACnetAccess->Btn_OK);
    });
    EXPECT_TRUE(shown);
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(BACnet_Master_Access_File)) << xml.ErrorMessage().toStdString();
    EXPECT_EQ(xml.Root().NodeName(), "BACnet_Master_Access");

    // The BACnet windows take new texts with the others.
    Language_Texts->SetStrings(1300, "Accesso BACnet");
    Language_Texts->SetStrings(1400, "Importa File EDE");
    Language_Texts->SetStrings(1500, "Oggetti BACnet");
    Language_Texts->SetStrings(1600, "Unita BACnet");
    main->Change_Language();
    EXPECT_EQ(FBACnetAccess->Caption(), "Accesso BACnet");
    EXPECT_EQ(FImportEDEFile->Caption(), "Importa File EDE");
    EXPECT_EQ(FBACnetSlaveSetAccess->Caption(), "Oggetti BACnet");
    EXPECT_EQ(FBACnet_Eng_Unit->Caption(), "Unita BACnet");
    // Restores the default texts so the replaced ones do not outlast this test.
    Load_Default_Texts();
}

} // namespace
