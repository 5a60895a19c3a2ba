// Every window that loads and writes a configuration file keeps what the
// file holds: a root preceded by a comment or processing instruction still
// loads, and a file that cannot be read is replaced by OK only after a
// question, its original kept beside it.
#include "AppFixture.h"
#include "FileBytes.h"

#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "controls/FxButton.h"
#include "fieldbus/UReceiveCAN.h"
#include "mbus/UMeter_Bus.h"
#include "parameters/ULoRa_Set_Access.h"
#include "parameters/UParGen.h"
#include "platform/FileSystem.h"
#include "platform/TestHooks.h"

#include <QDir>

namespace {

// A window, its file, and a small file of it whose one row (or field)
// carries the word "marker".
struct TWindowCase {
    const char* Name;
    TForm* (*Window)();
    TFxButton* (*OK)();
    const QString* File;
    const char* Content;
};

const TWindowCase Cases[] = {
    {"general parameters", []() -> TForm* { return FParGen; }, [] { return FParGen->Btn_OK; }, &ParGen_File,
     "<Par_Gen><Eth_Conn_Device_Name>marker</Eth_Conn_Device_Name><BACnet_Master_Type>0</BACnet_Master_Type>"
     "</Par_Gen>"},
    {"LoRaWAN rules", []() -> TForm* { return FLoRa_Set_Access; }, [] { return FLoRa_Set_Access->Btn_OK; },
     &LoRaWAN_SetAccess_File,
     "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"N\" StartByte=\"1\" NumByte=\"1\" Mnemonic=\"marker\"/>"
     "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"},
    {"BACnet client", []() -> TForm* { return FBACnetAccess; }, [] { return FBACnetAccess->Btn_OK; },
     &BACnet_Master_Access_File,
     "<BACnet_Master_Access><BACnet_Read><row Enable=\"N\" IP_Address_Slave_ID=\"10.0.0.1\" Mnemonic=\"marker\"/>"
     "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>"},
    {"BACnet server", []() -> TForm* { return FBACnetSlaveSetAccess; }, [] { return FBACnetSlaveSetAccess->Btn_OK; },
     &BACnet_Slave_SetAccess_File,
     "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"0\" "
     "Length=\"4\" Swap=\"N\" Mnemonic=\"marker\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>"},
    {"M-Bus network", []() -> TForm* { return FMeter_Bus; }, [] { return FMeter_Bus->Btn_OK; }, &M_Bus_File,
     "<M-Bus_Network><Nodo Descrizione=\"marker\"><Variabile Enable=\"1\" Desc=\"v\" Type=\"0\" Fun_Field=\"0\" "
     "Dim=\"0\"/></Nodo></M-Bus_Network>"},
    {"rule-table frame (CAN receive)", []() -> TForm* { return FReceiveCAN; }, [] { return FReceiveCAN->Btn_OK; },
     &CAN_Rec_Frames_File, "<Receive_Frames><row Enable=\"N\" COBID=\"1\" Mnemonic=\"marker\"/></Receive_Frames>"},
};

class ConfigFilesKept : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Open_Site1();
    }
    // Opens the window as its step does (without the modal loop), answering
    // Boxes boxes with OK; returns their texts.
    static QStringList Open(TForm* form, int boxes)
    {
        DialogSeam::Clear();
        for (int i = 0; i < boxes; ++i)
            DialogSeam::QueueAnswer(IDOK);
        form->Hide();
        form->SetModalResult(mrNone);
        form->Show();
        const QStringList shown = Boxes();
        DialogSeam::Clear();
        return shown;
    }
    // Presses OK answering each box in turn; returns their texts.
    static QStringList Press_OK(TFxButton* ok, std::initializer_list<Integer> answers)
    {
        DialogSeam::Clear();
        for (Integer a : answers)
            DialogSeam::QueueAnswer(a);
        TestInput::Click(ok);
        const QStringList shown = Boxes();
        DialogSeam::Clear();
        return shown;
    }
};

TEST_F(ConfigFilesKept, ARootAfterACommentOrInstructionLoadsAndOKKeepsIt)
{
    for (const TWindowCase& c : Cases) {
        for (const char* before : {"<!-- written by hand -->", "<?tool v1?>\n"}) {
            SCOPED_TRACE(std::string(c.Name) + " after " + before);
            Write(*c.File, QByteArray(before) + c.Content);
            EXPECT_EQ(Open(c.Window(), 0), QStringList());
            EXPECT_EQ(Press_OK(c.OK(), {}), QStringList());
            EXPECT_EQ(c.Window()->ModalResult(), mrOk);
            // The row or field the file held is written back, not wiped.
            EXPECT_TRUE(Read_Bytes(*c.File).contains("marker")) << Read_Bytes(*c.File).toStdString();
        }
    }
}

TEST_F(ConfigFilesKept, AFileInAnEightBitEncodingShowsItsTextAndOKWritesItRight)
{
    // As a Windows program writes it: windows-1252, declared.
    const QByteArray text = "Temp \xB0" "C \x80 marker";
    const QString shown = QStringLiteral("Temp \u00B0C \u20AC marker");
    for (const TWindowCase& c : Cases) {
        if (c.File == &ParGen_File)
            continue;  // its device name takes letters and digits only
        SCOPED_TRACE(c.Name);
        Write(*c.File, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + QByteArray(c.Content).replace("marker", text));
        EXPECT_EQ(Open(c.Window(), 0), QStringList());
        EXPECT_EQ(Press_OK(c.OK(), {}), QStringList());
        EXPECT_EQ(c.Window()->ModalResult(), mrOk);
        const QByteArray written = Read_Bytes(*c.File);
        EXPECT_TRUE(written.contains(shown.toUtf8())) << written.toStdString();
        EXPECT_FALSE(written.contains("\xEF\xBF\xBD")) << "a replacement character";
    }
}

TEST_F(ConfigFilesKept, AnUnreadableFileIsReplacedOnlyAfterAQuestionAndKeptBeside)
{
    // Cut short, or holding a byte that is not UTF-8 (no encoding declared).
    for (const bool cut : {true, false})
    for (const TWindowCase& c : Cases) {
        SCOPED_TRACE(std::string(c.Name) + (cut ? " cut short" : " not UTF-8"));
        const QByteArray broken = cut ? QByteArray(c.Content).chopped(8) : QByteArray(c.Content).replace("marker", "Temp \xB0" "C");
        Write(*c.File, broken);
        QFile::remove(*c.File + ".bad");
        QFile::remove(*c.File + ".bad2");
        // An older unreadable copy is kept as it is.
        if (c.File == &M_Bus_File)
            Write(*c.File + ".bad", "older");
        const QString kept = *c.File + (c.File == &M_Bus_File ? ".bad2" : ".bad");

        // The load's error, and the window opens.
        const QStringList error = Open(c.Window(), 1);
        ASSERT_EQ(error.size(), 1);
        EXPECT_TRUE(error[0].contains(cut ? QStringLiteral("not well-formed") : QStringLiteral("byte 0xB0 is not valid UTF-8")))
            << error[0].toStdString();

        // No: nothing is written and the window stays open.
        const QStringList asked = Press_OK(c.OK(), {IDNO});
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(ExtractFileName(*c.File))) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(ExtractFileName(kept))) << asked[0].toStdString();
        EXPECT_EQ(c.Window()->ModalResult(), mrNone);
        EXPECT_EQ(Read_Bytes(*c.File), broken);
        EXPECT_FALSE(QFile::exists(kept));

        // Yes: the original is kept beside, then the file is written.
        EXPECT_EQ(Press_OK(c.OK(), {IDYES}).size(), 1);
        EXPECT_EQ(c.Window()->ModalResult(), mrOk);
        EXPECT_EQ(Read_Bytes(kept), broken);
        TXMLDocument xml;
        EXPECT_TRUE(xml.LoadFromFile(*c.File)) << xml.ErrorMessage().toStdString();
        if (c.File == &M_Bus_File) {
            EXPECT_EQ(Read_Bytes(*c.File + ".bad"), "older");
        }

        // The next opening reads the new file: OK asks nothing.
        EXPECT_EQ(Open(c.Window(), 0), QStringList());
        EXPECT_EQ(Press_OK(c.OK(), {}), QStringList());
        EXPECT_EQ(c.Window()->ModalResult(), mrOk);
    }
}

} // namespace
