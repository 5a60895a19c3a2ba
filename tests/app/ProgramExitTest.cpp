// The program run as main() runs it (every window made as at start-up, none
// shown but the main one) and closed by its close button, in a process of
// its own as the program has: the settings file is written at the close, no
// window is made on the way out and nothing reaches a window through its
// building road then, every window is freed, and the process ends without a
// fault, also under the sanitizers and their leak check.
#include "app/UArvintoFirmWare.h"
#include "app/Windows.h"

#include "ChildRun.h"
#include "RunFor.h"
#include "controls/FxButton.h"
#include "platform/Form.h"
#include "platform/FormBuild.h"
#include "platform/TestHooks.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr char Child_Mark[] = "ARVINTO_PROGRAM_EXIT_CHILD";

// What the program looks like just before the click, and the counts of
// windows made and refused then.
struct TBeforeClose {
    int Forms = 0;
    int Shown = 0;
    int Waiting = 0;
    bool Main_Shown = false;
    bool Settings = false;
    int Made = 0;
    int Refused = 0;
};

// The close button clicked quickly (press and release at once) or slowly
// (held while the loop runs).
class ProgramExit : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramExit, StartedAsMainStartsItAndClosedByItsCloseButtonEndsCleanly)
{
    if (!testsupport::In_Child(Child_Mark)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(Child_Mark), QStringLiteral("1"));
        testsupport::Run_In_Child(environment, 180000);
        return;
    }
    const bool slow = QString::fromLatin1(GetParam()) == QStringLiteral("slow");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Exe_Folder = folder.path();
    const QString settings = folder.path() + QStringLiteral("/Arvinto.xml");

    TBeforeClose before;
    QTimer::singleShot(0, [&] {
        for (Integer i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm* form = Screen->Forms(i);
            ++before.Forms;
            before.Shown += form->Visible() ? 1 : 0;
            before.Waiting += Form_Built(form) ? 0 : 1;
        }
        before.Main_Shown = FArvintoFirmWare != nullptr && FArvintoFirmWare->Visible();
        before.Settings = QFile::exists(settings);
        before.Made = Form_Builds_Made();
        before.Refused = Form_Builds_Refused();
        if (FArvintoFirmWare == nullptr) {
            Application->Terminate();
            return;
        }
        TFxButton* close = FArvintoFirmWare->Btn_Close;
        TestInput::MouseDown(close, mbLeft, {-1, -1});
        if (slow)
            RunFor(300);
        TestInput::MouseUp(close, mbLeft, {-1, -1});
    });
    char name[] = "arvinto";
    char* argv[] = {name, nullptr};
    int argc = 1;
    EXPECT_EQ(Program_Main(argc, argv), 0);

    // As at start-up: the main window and the 48 others, only the main one
    // shown and each other one still waiting for its first show.
    EXPECT_EQ(before.Forms, 49);
    EXPECT_TRUE(before.Main_Shown);
    EXPECT_EQ(before.Shown, 1);
    EXPECT_EQ(before.Waiting, 48);
    // The close wrote the settings file.
    EXPECT_FALSE(before.Settings);
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(settings)) << xml.ErrorMessage().toStdString();
    EXPECT_EQ(xml.Root().FindChild("lastlang").FindChild("language").Text(), QStringLiteral("English"));
    EXPECT_EQ(xml.Root().FindChild("lastipadd").FindChild("ipaddress").Text(), QStringLiteral("192.168.2.205"));
    // From the click to the end no window was made, and nothing asked for
    // one that was going.
    EXPECT_EQ(Form_Builds_Made(), before.Made);
    EXPECT_EQ(Form_Builds_Refused(), before.Refused);
    // Every window is gone.
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(FArvintoFirmWare, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ProgramExit, ::testing::Values("quick", "slow"));

} // namespace
