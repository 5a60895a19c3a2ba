// Fuzz target of the configuration readers as their windows read them: the
// first byte chooses a window, the rest is taken as every configuration file
// of the folder, and the window reads it as its showing does, without being
// shown. Reading never changes a file. When the reading failed and OK's
// question is declined, the file stays as it was; when OK wrote the
// window's file, that file reads whole and OK writes it again the same.
#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "fieldbus/UDMXDefVal.h"
#include "fieldbus/UDNet.h"
#include "fieldbus/UDefOffset.h"
#include "fieldbus/UEtherNetIP_Master_Access.h"
#include "fieldbus/UKNXAccess.h"
#include "fieldbus/UModbus_TCP_Master_Set_Access.h"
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
#include "parameters/ULoRa_Set_Access.h"
#include "parameters/UParGen.h"
#include "plant/UIEC61850_Variables.h"
#include "plant/UIEC_61850_Access.h"
#include "plant/UMQTT_Set_Topic.h"
#include "plant/UOPC_UA_Client_Access.h"
#include "plant/UOPC_UA_Server_Access.h"
#include "plant/US7_Protocol_Set_Access.h"
#include "plant/USNMPManagerAccess.h"
#include "plant/USNMP_Trap_Access.h"
#include "plant/UTLS_Server_Known_Cert.h"

#include "FuzzSupport.h"
#include "controls/FxButton.h"
#include "platform/StringList.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include <functional>
#include <vector>

namespace {

// A window and the press of its OK button.
struct TWindow {
    TForm* Form;
    std::function<void()> OK;
};
std::vector<TWindow> Windows;
std::vector<const QString*> Files;

template <class T>
void Make(T*& Global)
{
    Global = new T(nullptr);
    Global->AfterConstruction();
    T* form = Global;
    Windows.push_back({form, [form] { form->Btn_OK->Click(); }});
}

// Every configuration file's bytes.
std::vector<QByteArray> Contents()
{
    std::vector<QByteArray> out;
    for (const QString* path : Files)
        out.push_back(Fuzz::ReadFile(*path));
    return out;
}

// Whether a box with that icon, or with those buttons, was shown.
bool Shown(Cardinal Mask, Cardinal Value)
{
    for (const TShownDialog& d : DialogSeam::Shown())
        if ((d.Flags & Mask) == Value)
            return true;
    return false;
}

// Reads the window's files as its showing does; true when an error box
// said the reading failed.
bool Read(TForm* Form)
{
    DialogSeam::Clear();
    Form->OnShow(Form);
    return Shown(MB_ICONMASK, MB_ICONERROR);
}

// Presses OK with every question declined; true when one was asked.
bool Press_OK(const TWindow& Window)
{
    DialogSeam::Clear();
    Window.OK();
    Window.Form->SetModalResult(mrNone);
    return Shown(MB_TYPEMASK, MB_YESNO) || Shown(MB_TYPEMASK, MB_YESNOCANCEL);
}

} // namespace

void Fuzz::SetUp()
{
    Fuzz::AnswerBoxes();
    Load_Default_Texts();
    SW_Code = Const_SW_Code;
    Row_Clipboard = std::make_unique<TStringList>();
    Project_Folder = Fuzz::Folder().path();
    Set_Files();
    Files = {&ParGen_File, &LoRaWAN_SetAccess_File, &ModbusM_SetAccess_File, &ModbusTCPM_SetAccess_File,
             &CAN_Rec_Frames_File, &CAN_Send_Frames_File, &SDO_Server_CANopen_File, &SDO_Client_CANopen_File,
             &PDO_CANopen_File, &DNETM_Net_File, &DNETM_DefOff_File, &J1939_Rec_Frames_File, &J1939_Send_Frames_File,
             &NMEA_Rec_Frames_File, &NMEA_Send_Frames_File, &DMX_Default_Values_File, &KNX_SetAccess_File,
             &BACnet_Slave_SetAccess_File, &BACnet_Master_Access_File, &EtherNetIP_Master_Rules_File,
             &IEC_61850_Client_File, &TLS_Known_Cert_File, &IEC61850_Variables_File, &MQTT_Set_Topic_File,
             &OPC_UA_Client_File, &OPC_UA_Server_File, &S7_Protocol_File, &SNMP_Manager_File, &SNMP_Trap_File};
    // The windows in the order of their creation at start-up; the fuzz
    // input's first byte indexes this list.
    Make(FParGen);
    Make(FLoRa_Set_Access);
    Make(FBACnetAccess);
    Make(FBACnetSlaveSetAccess);
    Make(FSetAccess);
    Make(FModbus_TCP_Master_Set_Access);
    Make(FReceiveCAN);
    Make(FTransmitCAN);
    Make(FSet_PDO_Access);
    Make(FSet_SDO_Client_Access);
    Make(FSet_SDO_Server_Access);
    Make(FDefOffset);
    Make(FDNet);
    Make(FDMXDefVal);
    Make(FEtherNetIP_Master_Access);
    Make(FReceiveJ1939);
    Make(FTransmitJ1939);
    Make(FKNXAccess);
    Make(FReceiveNMEA);
    Make(FTransmitNMEA);
    Make(FIEC_61850_Access);
    Make(FTLS_Server_Known_Cert);
    Make(FIEC61850_Variables);
    Make(FMQTT_Set_Topic);
    Make(FOPC_UA_Client_Access);
    Make(FOPC_UA_Server_Access);
    Make(FS7_Protocol_Set_Access);
    Make(FSNMPManagerAccess);
    Make(FSNMP_Trap_Access);
}

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    const TWindow& window = Windows[how % Windows.size()];
    for (const QString* path : Files)
        Fuzz::WriteFile(QFileInfo(*path).fileName(), data, size);
    const std::vector<QByteArray> files = Contents();
    const bool failed = Read(window.Form);
    Fuzz::Require(Contents() == files, "reading leaves the files as they were");
    const bool asked = Press_OK(window);
    const std::vector<QByteArray> written = Contents();
    if (asked)
        Fuzz::Require(written == files, "a declined question keeps the files");
    if (written == files)
        return;
    Fuzz::Require(!failed, "a file not read whole is never replaced without a question");
    Fuzz::Require(!Read(window.Form), "a written file reads whole");
    Press_OK(window);
    Fuzz::Require(Contents() == written, "a written file reads back the same");
    Fuzz::DrainEvents();
}
