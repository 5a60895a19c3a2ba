// Fuzz target of the configuration readers: the first byte chooses a file,
// the rest is taken as that file. The table files are read and written
// without a window, by the description of their windows' tables, and the
// OPC UA client file by its model; the files
// whose readers live in their windows (the general parameters, the DeviceNet
// offsets, the IEC 61850 client) are read as the window's showing does,
// without being shown, and written by its OK. Reading never changes a file.
// A failed reading leaves the table rows as they were, and a window's file
// not read whole is kept when OK's question is declined. What is written
// reads back whole, with the same rows, and writes again the same.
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
#include "plant/UOPC_UA_Client_AccessModel.h"
#include "plant/UOPC_UA_Server_Access.h"
#include "plant/US7_Protocol_Set_Access.h"
#include "plant/USNMPManagerAccess.h"
#include "plant/USNMP_Trap_Access.h"
#include "plant/UTLS_Server_Known_Cert.h"
#include "platform/FormBuild.h"

#include "FuzzSupport.h"
#include "controls/FxButton.h"
#include "platform/StringList.h"
#include "shell/TableEngine.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// A window whose reader lives in it, made once, and the press of its OK
// button.
struct TWindow {
    TForm* Form;
    std::function<void()> OK;
};
// The fuzz input's first byte chooses one of these, in the order of the
// windows' creation at start-up: a window's files read and written by the
// window, a table file read and written without its window, by the
// description of its window's tables, or the OPC UA client file read and
// written by its model.
std::vector<std::function<void(const std::uint8_t*, std::size_t)>> Roads;
// Every configuration file, which a window's road writes the input to.
std::vector<const QString*> Files;

// A window made whole, into the program's variable for it (a plain pointer
// or the variable that makes a waiting window whole).
template <class T>
T* Make_Form()
{
    T* form = new T(nullptr);
    form->AfterConstruction();
    return form;
}

template <class T>
T* Make(T*& Global)
{
    return Global = Make_Form<T>();
}

template <class T>
T* Make(TFormVar<T>& Global)
{
    T* form = Make_Form<T>();
    Global = form;
    return form;
}

void Test_Window(const TWindow& Window, const std::uint8_t* Data, std::size_t Size);
void Test_Table(TTableFile& Table, const std::uint8_t* Data, std::size_t Size);
void Test_OPC_UA_Client(const std::uint8_t* Data, std::size_t Size);

template <class V>
void Window(V& Global)
{
    auto* form = Make(Global);
    Roads.push_back([w = TWindow{form, [form] { form->Btn_OK->Click(); }}](const std::uint8_t* d, std::size_t n) {
        Test_Window(w, d, n);
    });
}

template <class V>
void Table(V& Global)
{
    Roads.push_back([t = std::make_shared<TTableFile>(Make(Global)->Tables().Description())](
                        const std::uint8_t* d, std::size_t n) { Test_Table(*t, d, n); });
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

// The input as every configuration file, read by the window and written
// by its OK.
void Test_Window(const TWindow& Window, const std::uint8_t* Data, std::size_t Size)
{
    for (const QString* path : Files)
        Fuzz::WriteFile(QFileInfo(*path).fileName(), Data, Size);
    const std::vector<QByteArray> files = Contents();
    const bool failed = Read(Window.Form);
    Fuzz::Require(Contents() == files, "reading leaves the files as they were");
    const bool asked = Press_OK(Window);
    const std::vector<QByteArray> written = Contents();
    if (asked)
        Fuzz::Require(written == files, "a declined question keeps the files");
    if (written == files)
        return;
    Fuzz::Require(!failed, "a file not read whole is never replaced without a question");
    Fuzz::Require(!Read(Window.Form), "a written file reads whole");
    Press_OK(Window);
    Fuzz::Require(Contents() == written, "a written file reads back the same");
    Fuzz::DrainEvents();
}

// The rows of every table of the file.
std::vector<std::vector<TTableRow>> Rows(const TTableFile& Table)
{
    std::vector<std::vector<TTableRow>> out;
    for (Integer i = 0; i < Table.Count(); ++i)
        out.push_back(Table.Rows(i));
    return out;
}

// The rows Back read from what Table wrote hold what Table's rows held in
// every column the file keeps.
bool Same_Kept_Cells(const TTableFile& Table, const TTableFile& Back)
{
    for (Integer i = 0; i < Table.Count(); ++i) {
        const TRuleTable& t = Table.Table(i);
        for (Integer r = 1; r <= Integer(Back.Rows(i).size()); ++r)
            for (Integer c = 1; c <= Integer(t.Columns.size()); ++c)
                if (t.Columns[size_t(c) - 1].Attribute && Table.Cell(i, c, r) != Back.Cell(i, c, r))
                    return false;
    }
    return true;
}

// Reads the file into Table (its rows kept from earlier inputs), then writes
// and reads it back when it was read whole.
void Test_Table(TTableFile& Table, const std::uint8_t* Data, std::size_t Size)
{
    const QString path = Fuzz::WriteFile(QFileInfo(*Table.File().Path).fileName(), Data, Size);
    const QByteArray file = Fuzz::ReadFile(path);
    const auto before = Rows(Table);
    const bool read = Table.Load();
    Fuzz::Require(Fuzz::ReadFile(path) == file, "reading leaves the file as it was");
    if (!read) {
        Fuzz::Require(!Table.Error().isEmpty(), "a failed reading says why");
        Fuzz::Require(Rows(Table) == before, "a failed reading leaves the rows as they were");
        return;
    }
    if (!Table.Save()) {
        Fuzz::Require(Fuzz::ReadFile(path) == file, "a refused writing keeps the file");
        return;
    }
    const QByteArray written = Fuzz::ReadFile(path);
    TTableFile back = Table;
    Fuzz::Require(back.Load(), "a written file reads whole");
    Fuzz::Require(Same_Kept_Cells(Table, back), "a written file reads back the rows written");
    Fuzz::Require(Fuzz::ReadFile(path) == written, "reading leaves the written file as it was");
    Fuzz::Require(back.Save(), "a written file writes again");
    Fuzz::Require(Fuzz::ReadFile(path) == written, "a written file writes again the same");
}

// The servers the model reads are written whole, read back whole and
// written again the same.
void Test_OPC_UA_Client(const std::uint8_t* Data, std::size_t Size)
{
    const QString path = Fuzz::WriteFile(QFileInfo(OPC_UA_Client_File).fileName(), Data, Size);
    const QByteArray file = Fuzz::ReadFile(path);
    TOPC_UA_Server_List list;
    QString error;
    const bool read = Read_OPC_UA_Client_File(path, list, error);
    Fuzz::Require(Fuzz::ReadFile(path) == file, "reading leaves the file as it was");
    if (!read) {
        Fuzz::Require(!error.isEmpty() && list.empty(), "a refused file says why and adds no server");
        return;
    }
    Fuzz::Require(Write_OPC_UA_Client_File(path, list, error), "the servers are written");
    const QByteArray written = Fuzz::ReadFile(path);
    TOPC_UA_Server_List back;
    Fuzz::Require(Read_OPC_UA_Client_File(path, back, error), "a written file reads whole");
    Fuzz::Require(Write_OPC_UA_Client_File(path, back, error) && Fuzz::ReadFile(path) == written,
                  "a written file writes again the same");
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
    Window(FParGen);
    Table(FLoRa_Set_Access);
    Table(FBACnetAccess);
    Table(FBACnetSlaveSetAccess);
    Table(FSetAccess);
    Table(FModbus_TCP_Master_Set_Access);
    Table(FReceiveCAN);
    Table(FTransmitCAN);
    Table(FSet_PDO_Access);
    Table(FSet_SDO_Client_Access);
    Table(FSet_SDO_Server_Access);
    Window(FDefOffset);
    Table(FDNet);
    Table(FDMXDefVal);
    Table(FEtherNetIP_Master_Access);
    Table(FReceiveJ1939);
    Table(FTransmitJ1939);
    Table(FKNXAccess);
    Table(FReceiveNMEA);
    Table(FTransmitNMEA);
    Window(FIEC_61850_Access);
    Table(FTLS_Server_Known_Cert);
    Table(FIEC61850_Variables);
    Table(FMQTT_Set_Topic);
    Make(FOPC_UA_Client_Access);
    Roads.push_back(Test_OPC_UA_Client);
    Table(FOPC_UA_Server_Access);
    Table(FS7_Protocol_Set_Access);
    Table(FSNMPManagerAccess);
    Table(FSNMP_Trap_Access);
}

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    Roads[how % Roads.size()](data, size);
}
