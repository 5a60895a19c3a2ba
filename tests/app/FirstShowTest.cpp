// Every window but the main one makes its controls at its first show. Code
// that reaches a window before then (the text refresh of all windows, a
// caller filling a dialog's edits and grid before showing it, a check run
// on a window never opened) goes through the program's variable for it and
// must find the window whole. One case per window: the program started as
// main() starts it, the window's entry points called before any show.
#include "AppFixture.h"

#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "bacnet/UBACnet_Eng_Unit.h"
#include "bacnet/UImportEDEFile.h"
#include "fieldbus/UDMXDefVal.h"
#include "fieldbus/UDNet.h"
#include "fieldbus/UDefOffset.h"
#include "fieldbus/UEtherNetIP_Data_Seg.h"
#include "fieldbus/UEtherNetIP_EDS.h"
#include "fieldbus/UEtherNetIP_Master_Access.h"
#include "fieldbus/UKNXAccess.h"
#include "fieldbus/UModbus_TCP_Master_Set_Access.h"
#include "fieldbus/UProfinetFileName.h"
#include "fieldbus/UReceiveCAN.h"
#include "fieldbus/UReceiveJ1939.h"
#include "fieldbus/UReceiveNMEA.h"
#include "fieldbus/USetAccess.h"
#include "fieldbus/USet_PDO_Access.h"
#include "fieldbus/USet_SDO_Client_Access.h"
#include "fieldbus/USet_SDO_Server_Access.h"
#include "fieldbus/UTransmitCAN.h"
#include "fieldbus/UTransmitJ1939.h"
#include "fieldbus/UTransmitNMEA.h"
#include "grid/columns/ExColumnGrid.h"
#include "image/UBoot.h"
#include "mbus/UInsertKeyWireless.h"
#include "mbus/UMeter_Bus.h"
#include "mbus/UModbusStartAdd_SD.h"
#include "mbus/UNewIDNode.h"
#include "mbus/UScanDecode.h"
#include "mbus/UScanModbusStart.h"
#include "parameters/ULoRa_Set_Access.h"
#include "parameters/UParGen.h"
#include "plant/UIEC61850_Variables.h"
#include "plant/UIEC_61850_Access.h"
#include "plant/UMQTT_Set_Topic.h"
#include "plant/UOPC_UA_Add_Server.h"
#include "plant/UOPC_UA_Client_Access.h"
#include "plant/UOPC_UA_Scan_Server.h"
#include "plant/UOPC_UA_Server_Access.h"
#include "plant/US7_Protocol_Set_Access.h"
#include "plant/USNMPManagerAccess.h"
#include "plant/USNMP_Trap_Access.h"
#include "plant/UTLS_Server_Known_Cert.h"
#include "plant/UTopicTemplate.h"
#include "shell/UAbout.h"
#include "shell/ULanguage.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/URuleTableFrame.h"
#include "shell/USoftOptions.h"

#include "platform/FormBuild.h"
#include "platform/Menus.h"
#include "platform/StdControls.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

struct TEntryCase {
    const char* Window;
    // The window as it stands, without making it.
    std::function<TCustomForm*()> Form;
    // Its entry points, reached through its variable; they check what they did.
    std::function<void()> Entries;
    // The texts of the boxes the entries show (each answered OK).
    std::vector<Integer> Boxes;
};

void PrintTo(const TEntryCase& c, std::ostream* os)
{
    *os << c.Window;
}

// A window of rule tables: its texts, and the check of its tables as OK runs it.
template <class T>
TEntryCase Rule_Table(const char* Window, TFormVar<T>& Var)
{
    return {Window, [&Var] { return Var.Unbuilt(); }, [&Var] {
                Var->Set_Lang();
                TRuleTableForm* form = Var;
                EXPECT_TRUE(form->Controllo_dati());
            }, {}};
}

// The same for a window whose check is its own.
template <class T>
TEntryCase Checked(const char* Window, TFormVar<T>& Var)
{
    return {Window, [&Var] { return Var.Unbuilt(); }, [&Var] {
                Var->Set_Lang();
                EXPECT_TRUE(Var->Controllo_dati());
            }, {}};
}

// A window whose texts are what reaches it before a show.
template <class T>
TEntryCase Texts(const char* Window, TFormVar<T>& Var)
{
    return {Window, [&Var] { return Var.Unbuilt(); }, [&Var] {
                Var->Set_Lang();
                EXPECT_FALSE(Var->Caption().isEmpty());
            }, {}};
}

template <class T>
std::function<TCustomForm*()> Unbuilt(TFormVar<T>& Var)
{
    return [&Var] { return Var.Unbuilt(); };
}

const TEntryCase Entry_Cases[] = {
    Texts("TFNew_Project", FNew_Project),
    Texts("TFOpenConf", FOpenConf),
    {"TFAbout", Unbuilt(FAbout), [] { FAbout->FormShow(nullptr); }, {}},
    Texts("TFSoftOptions", FSoftOptions),
    {"TFParGen", Unbuilt(FParGen), [] {
         FParGen->Set_Lang();
         EXPECT_TRUE(FParGen->Controllo_Dati());
     }, {}},
    {"TFBoot", Unbuilt(FBoot), [] {
         FBoot->Set_Lang();
         EXPECT_EQ(FBoot->IP_Address_Text(), QStringLiteral("0.0.0.0"));
     }, {}},
    Rule_Table("TFLoRa_Set_Access", FLoRa_Set_Access),
    Checked("TFBACnetAccess", FBACnetAccess),
    {"TFImportEDEFile", Unbuilt(FImportEDEFile), [] {
         FImportEDEFile->Set_Lang();
         EXPECT_TRUE(FImportEDEFile->E_ID_IP->Text().isEmpty());
     }, {}},
    // As the BACnet slave tables hand a cell's unit to the picker.
    {"TFBACnet_Eng_Unit", Unbuilt(FBACnet_Eng_Unit), [] {
         FBACnet_Eng_Unit->E_Selected_EU->SetText(QStringLiteral("62"));
         FBACnet_Eng_Unit->Label5->SetCaption(QStringLiteral("-> ") + TFBACnet_Eng_Unit::Desc_Unit(62));
         EXPECT_EQ(FBACnet_Eng_Unit->E_Selected_EU->Text(), QStringLiteral("62"));
     }, {}},
    Checked("TFBACnetSlaveSetAccess", FBACnetSlaveSetAccess),
    // The popup's copy and paste before the editor was ever opened.
    {"TFMeter_Bus", Unbuilt(FMeter_Bus), [] {
         FMeter_Bus->Set_Lang();
         FMeter_Bus->CopyVariable1Click(nullptr);
         FMeter_Bus->PasteVariable1Click(nullptr);
         FMeter_Bus->PasteNode1Click(nullptr);
         EXPECT_FALSE(FMeter_Bus->PasteVariable1->Enabled());
     }, {1898, 1901}},
    // As Paste Node fills the dialog before it shows it.
    {"TFNewIDNode", Unbuilt(FNewIDNode), [] {
         FNewIDNode->Form_Type = 1;
         FNewIDNode->RB_ID_Secondary->SetChecked(true);
         FNewIDNode->E_New_Node_ID_Pri->SetText(QStringLiteral("5"));
         FNewIDNode->E_New_Node_ID_Sec->SetText(QStringLiteral("12345678"));
         FNewIDNode->E_MR_NodeState->SetText(QStringLiteral("7"));
         FNewIDNode->ESG_MR_Var->SetRowCount(4);
         FNewIDNode->ESG_MR_Var->SetCells(1, 1, QStringLiteral("100"));
         EXPECT_TRUE(FNewIDNode->RB_ID_Secondary->Checked());
         EXPECT_EQ(FNewIDNode->ESG_MR_Var->Cells(1, 1), QStringLiteral("100"));
     }, {}},
    // The scan window places the key dialog by its size before showing it.
    {"TFInsertKeyWireless", Unbuilt(FInsertKeyWireless), [] {
         const Integer w = FInsertKeyWireless->Width();
         FInsertKeyWireless->Set_Lang();
         EXPECT_TRUE(FInsertKeyWireless->E_Key->Text().isEmpty());
         FInsertKeyWireless->Show();
         EXPECT_EQ(FInsertKeyWireless->Width(), w);
         FInsertKeyWireless->Hide();
     }, {}},
    // The scan window reads the start positions dialog when it saves.
    {"TFModbusStartAdd_SD", Unbuilt(FModbusStartAdd_SD), [] {
         FModbusStartAdd_SD->Set_Lang();
         EXPECT_GT(FModbusStartAdd_SD->sga->RowCount(), 1);
         EXPECT_FALSE(FModbusStartAdd_SD->CB_En_IndNum->Checked());
     }, {}},
    {"TFScanDecode", Unbuilt(FScanDecode), [] {
         FScanDecode->Set_Lang();
         FScanDecode->Update_List_of_COM_Port();
     }, {}},
    {"TFScanModbusStart", Unbuilt(FScanModbusStart), [] {
         FScanModbusStart->Set_Lang();
         EXPECT_EQ(FScanModbusStart->StartModAdd, 1);
     }, {}},
    Rule_Table("TFSetAccess", FSetAccess),
    Rule_Table("TFModbus_TCP_Master_Set_Access", FModbus_TCP_Master_Set_Access),
    Rule_Table("TFReceiveCAN", FReceiveCAN),
    Rule_Table("TFTransmitCAN", FTransmitCAN),
    Rule_Table("TFSet_PDO_Access", FSet_PDO_Access),
    Rule_Table("TFSet_SDO_Client_Access", FSet_SDO_Client_Access),
    Rule_Table("TFSet_SDO_Server_Access", FSet_SDO_Server_Access),
    {"TFDefOffset", Unbuilt(FDefOffset), [] {
         FDefOffset->Set_Lang();
         EXPECT_TRUE(FDefOffset->Check_Data());
     }, {}},
    Rule_Table("TFDNet", FDNet),
    // Its defaults are put in at the show; before it, its texts.
    Texts("TFDMXDefVal", FDMXDefVal),
    Texts("TFEtherNEtIP_EDS", FEtherNEtIP_EDS),
    Rule_Table("TFEtherNetIP_Master_Access", FEtherNetIP_Master_Access),
    Rule_Table("TFReceiveJ1939", FReceiveJ1939),
    Rule_Table("TFTransmitJ1939", FTransmitJ1939),
    Rule_Table("TFKNXAccess", FKNXAccess),
    Rule_Table("TFReceiveNMEA", FReceiveNMEA),
    Rule_Table("TFTransmitNMEA", FTransmitNMEA),
    // The file-name step reads the name the dialog composed.
    {"TFProfinetFileName", Unbuilt(FProfinetFileName), [] {
         FProfinetFileName->Set_Lang();
         EXPECT_TRUE(FProfinetFileName->Name_File_XML.isEmpty());
     }, {}},
    Checked("TFIEC_61850_Access", FIEC_61850_Access),
    Rule_Table("TFIEC61850_Variables", FIEC61850_Variables),
    Rule_Table("TFTLS_Server_Known_Cert", FTLS_Server_Known_Cert),
    Rule_Table("TFMQTT_Set_Topic", FMQTT_Set_Topic),
    // As the MQTT window hands a cell's template to the editor.
    {"TFTopicTemplate", Unbuilt(FTopicTemplate), [] {
         FTopicTemplate->Set_Lang();
         FTopicTemplate->RE_TopicTemplate->Clear();
         FTopicTemplate->RE_TopicTemplate->SetText(QStringLiteral("plant/{ID}"));
         EXPECT_EQ(FTopicTemplate->RE_TopicTemplate->Text(), QStringLiteral("plant/{ID}"));
     }, {}},
    {"TFOPC_UA_Add_Server", Unbuilt(FOPC_UA_Add_Server), [] {
         FOPC_UA_Add_Server->FormType = 1;
         FOPC_UA_Add_Server->Set_Lang();
         EXPECT_FALSE(FOPC_UA_Add_Server->Caption().isEmpty());
     }, {}},
    Rule_Table("TFOPC_UA_Client_Access", FOPC_UA_Client_Access),
    {"TFOPC_UA_Scan_Server", Unbuilt(FOPC_UA_Scan_Server), [] {
         FOPC_UA_Scan_Server->Set_Lang();
         EXPECT_FALSE(FOPC_UA_Scan_Server->Caption().isEmpty());
     }, {}},
    Rule_Table("TFOPC_UA_Server_Access", FOPC_UA_Server_Access),
    Rule_Table("TFS7_Protocol_Set_Access", FS7_Protocol_Set_Access),
    Rule_Table("TFSNMPManagerAccess", FSNMPManagerAccess),
    Rule_Table("TFSNMP_Trap_Access", FSNMP_Trap_Access),
    {"TFEtherNetIP_Data_Seg", Unbuilt(FEtherNetIP_Data_Seg), [] { FEtherNetIP_Data_Seg->Set_Lang(); }, {}},
};

class FirstShowTest : public AppTest, public ::testing::WithParamInterface<TEntryCase> {};

TEST_P(FirstShowTest, EntryPointsBeforeTheFirstShowFindTheWindowWhole)
{
    const TEntryCase& c = GetParam();
    // Started as main() starts the program: the window waits.
    ASSERT_NE(c.Form(), nullptr);
    ASSERT_FALSE(Form_Built(c.Form()));
    DialogSeam::Clear();
    for (size_t i = 0; i < c.Boxes.size(); ++i)
        DialogSeam::QueueAnswer(IDOK);
    c.Entries();
    EXPECT_TRUE(Form_Built(c.Form()));
    EXPECT_GT(c.Form()->ComponentCount(), 0);
    QStringList boxes;
    for (Integer text : c.Boxes)
        boxes << Language_Texts->Strings(text);
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(DialogSeam::PendingAnswers(), 0);
    DialogSeam::Clear();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FirstShowTest, ::testing::ValuesIn(Entry_Cases),
                         [](const ::testing::TestParamInfo<TEntryCase>& info) { return std::string(info.param.Window); });

} // namespace
