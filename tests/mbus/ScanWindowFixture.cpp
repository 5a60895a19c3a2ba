/*
 * Implements the scan-window fixture declared in ScanWindowFixture.h. SetUp first gives a subclass
 * the chance to put in its texts, then creates the scan window and its three dialogs as deferred
 * forms, and shortens the engine's timing so it talks to the simulated converter. TearDown deletes
 * the window before its dialogs and checks that every queued dialog answer was used. The remaining
 * helpers drive the window through the message loop, or read and write files in the temporary
 * project folder, which holds M_Bus.xml.
 */
#include "ScanWindowFixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <thread>

#include "Screenshot.h"
#include "ScanFixture.h"
#include "controls/FxButton.h"
#include "mbus/UInsertKeyWireless.h"
#include "mbus/UMBusScanDecode.h"
#include "mbus/UModbusStartAdd_SD.h"
#include "mbus/UScanDecode.h"
#include "mbus/UScanModbusStart.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/Timer.h"
#include "platform/TestHooks.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "platform/FormBuild.h"

void ScanWindowTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    Load_Default_Texts();
    // Must come before the forms are created, because the window takes its texts only once, when
    // it is made.
    Take_Texts();
    SW_Code = Const_SW_Code;
    Make_Slave_Lists();
    Project_Folder = dir.path();
    Set_Files();
    FInsertKeyWireless = Create_Deferred_Form<TFInsertKeyWireless>(nullptr);
    FModbusStartAdd_SD = Create_Deferred_Form<TFModbusStartAdd_SD>(nullptr);
    FScanDecode = Create_Deferred_Form<TFScanDecode>(nullptr);
    FScanModbusStart = Create_Deferred_Form<TFScanModbusStart>(nullptr);

    // Steps of 1 ms, no pauses and 300 ms time-outs let a full scan end within the waits the tests
    // use, such as Pump_Until's default of 20000 ms.
    TMBusScanDecode* e = form->TR_ScanDecode.get();
    e->Timing.Step_Interval = 1;
    e->Timing.Idle_Interval = 1;
    e->Timing.Pause_Primary = 0;
    e->Timing.Pause_Secondary = 0;
    e->Timing.TimeOut_Margin = 0;
    e->Timing.TimeOut_Base = 300;
    e->Timing.Text_TimeOut = 300;
    e->Timing.Radio_TimeOut = 300;
    e->Timing.Radio_Config_TimeOut = 5;
    e->Timing.Radio_Slot_TimeOut = 5;
    e->Converter_Port = sim.Port();
    e->Wireless_Local_Port = 0; // the simulated converter holds the scan's port
    sim.No_Slave_For_Absent = true;
    form->XML_Code_Dev = 0;
    form->FileName_MBus = M_Bus_File;
}

void ScanWindowTest::TearDown()
{
    // The window goes first: its engine's thread ends with it.
    delete form.Unbuilt();
    delete FScanModbusStart.Unbuilt();
    delete FModbusStartAdd_SD.Unbuilt();
    delete FInsertKeyWireless.Unbuilt();
    Free_Slave_Lists();
    Project_Folder.clear();
    // Reloading the defaults keeps texts a subclass put in from reaching the next test.
    Load_Default_Texts();
    // Each answer queued in a test must have been taken by a shown box.
    EXPECT_EQ(DialogSeam::PendingAnswers(), 0);
}

void ScanWindowTest::Open()
{
    // Hiding first makes Show run the window's show-time setup again, such as rereading the
    // address from Par_Gen; resetting the modal result clears one left by an earlier close.
    form->Hide();
    form->SetModalResult(mrNone);
    form->Show();
    // Scans go to loopback only.
    TEdit* ip[] = {form->E_IP1, form->E_IP2, form->E_IP3, form->E_IP4};
    const char* parts[] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i)
        ip[i]->SetText(QString::fromLatin1(parts[i]));
    form->E_Port->SetText(QString::number(sim.Port()));
}

bool ScanWindowTest::Pump_Until(const std::function<bool()>& Done, int Milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!Done()) {
        // Done is tested before the clock, so a condition that already holds returns true even
        // with a bound of zero.
        if (t.elapsed() >= Milliseconds)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A last pass delivers what the final step queued, so the caller sees it.
    Application->ProcessMessages();
    return true;
}

void ScanWindowTest::Scan_To_End(TFxButton* Start)
{
    TestInput::Click(Start);
    Wait_Timer_End();
}

void ScanWindowTest::Expect_Start_Refused(const QString& Reason)
{
    // The single OK answer goes to the expected error box; if no box appears, TearDown's check
    // fails.
    DialogSeam::QueueAnswer(IDOK);
    TestInput::Click(form->Btn_StartScan);
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_EQ(DialogSeam::Shown()[0].Flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains(Reason));
    EXPECT_FALSE(form->TR_ScanDecode->InScan());
    EXPECT_TRUE(form->Btn_StartScan->Visible());
    EXPECT_FALSE(form->P_TreeView->Visible());
    EXPECT_FALSE(form->P_View_Wireless->Visible());
    EXPECT_FALSE(form->T_InScan->Enabled());
    EXPECT_TRUE(sim.Received().empty());
}

void ScanWindowTest::Wait_Timer_End()
{
    // The engine can leave its scan before the timer has shown the results, so both conditions are
    // awaited.
    ASSERT_TRUE(Pump_Until([this] { return !form->TR_ScanDecode->InScan() && !form->T_InScan->Enabled(); }));
}

void ScanWindowTest::Screenshot(const char* Name)
{
    Application->ProcessMessages();
    EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(form), QString::fromLatin1(Name)).isEmpty());
}

void ScanWindowTest::Write(const QString& Path, const QByteArray& Text)
{
    QFile f(Path);
    // Truncate lets shorter content fully replace a longer old file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Text);
}

QByteArray ScanWindowTest::Read(const QString& Path)
{
    QFile f(Path);
    // A missing file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ScanWindowTest::Values(const char* Element, const char* Attribute)
{
    TXMLDocument xml;
    EXPECT_TRUE(xml.LoadFromFile(M_Bus_File));
    QStringList out;
    // The walk descends into every child, including matches, so elements at any depth are
    // collected in document order.
    std::function<void(TXMLNode)> walk = [&](TXMLNode n) {
        for (Integer i = 0; i < n.ChildCount(); ++i) {
            TXMLNode c = n.Child(i);
            if (c.NodeName() == QLatin1String(Element))
                out << c.Attribute(QLatin1String(Attribute));
            walk(c);
        }
    };
    walk(xml.Root());
    return out;
}
