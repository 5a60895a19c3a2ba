/*
 * The configurator's main window: the constructor makes every label, button, timer and save dialog
 * in code, and FormCreate places them for this model, showing steps 1 to 5 and hiding the other
 * models' step buttons that come from Other_Steps. Every button click goes to Btn_Click, which
 * serves the project, options, about and close buttons first and refuses every configuration step
 * while no project folder is set. Update_Device checks the LoRaWAN payloads, builds and saves the
 * binary and opens the boot window, sharing XML1 with the checks so that the rules file the check
 * loads is compiled without being read again. Change_Language calls Set_Lang on this window and on
 * each other window in its list, and a timer looks for a newer version a minute after start and
 * every two hours after that.
 */
#include "app/UArvintoFirmWare.h"
#include "platform/FormBuild.h"
#include "platform/HandleOnShow.h"

#include "app/StepChecks.h"
#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "bacnet/UBACnet_EDE_File.h"
#include "bacnet/UBACnet_Eng_Unit.h"
#include "bacnet/UImportEDEFile.h"
#include "fieldbus/UCANopen_EDS.h"
#include "fieldbus/UDMXDefVal.h"
#include "fieldbus/UDNet.h"
#include "fieldbus/UDefOffset.h"
#include "fieldbus/UEtherNetIP_Data_Seg.h"
#include "fieldbus/UEtherNetIP_EDS.h"
#include "fieldbus/UEtherNetIP_Master_Access.h"
#include "fieldbus/UKNXAccess.h"
#include "fieldbus/UModbus_TCP_Master_Set_Access.h"
#include "fieldbus/UProfibus_GSD.h"
#include "fieldbus/UProfinetFileName.h"
#include "fieldbus/UProfinetXML.h"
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
#include "image/UBoot.h"
#include "mbus/UMeter_Bus.h"
#include "mbus/UNewIDNode.h"
#include "mbus/UScanDecode.h"
#include "parameters/ULoRa_Set_Access.h"
#include "parameters/UParGen.h"
#include "plant/UIEC61850_Variables.h"
#include "plant/UIEC_61850_Access.h"
#include "plant/UMQTT_Set_Topic.h"
#include "plant/UOPC_UA_Add_Server.h"
#include "plant/UOPC_UA_Client_Access.h"
#include "plant/UOPC_UA_Scan_Server.h"
#include "plant/UOPC_UA_Server_Access.h"
#include "plant/USNMP_MIB.h"
#include "plant/US7_Protocol_Set_Access.h"
#include "plant/USNMPManagerAccess.h"
#include "plant/USNMP_Trap_Access.h"
#include "plant/UTLS_Server_Known_Cert.h"
#include "plant/UTopicTemplate.h"

#include "image/USaveBincc.h"
#include "shell/ButtonLook.h"
#include "shell/CodeTables.h"
#include "shell/DialogFrame.h"
#include "shell/ExternalProgram.h"
#include "shell/MakerSite.h"
#include "shell/ProjectFolders.h"
#include "shell/Settings.h"
#include "shell/UAbout.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/USoftOptions.h"

#include "controls/FxButton.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/Graphics.h"
#include "platform/HttpClient.h"
#include "platform/Lists.h"
#include "platform/Process.h"
#include "platform/StringList.h"
#include "platform/Timer.h"
#include "platform/XmlDocument.h"

#include <algorithm>
#include <stdexcept>

// The one main window. The destructor clears it only while it still points at the window being
// destroyed, so destroying some other instance leaves it alone.
TFArvintoFirmWare* FArvintoFirmWare = nullptr;

namespace {

// Every error in this window, whether a settings file that cannot be saved, a missing project or a
// folder that cannot be made, is shown this way with a single OK button.
void Error_Box(const QString& text)
{
    MessageDlg(text, mtError, mbOK);
}

// The other models' steps: name, built-in caption, the numbers of the
// caption and hint texts (-1: the built-in caption stays, no hint), and what
// a click on the step runs.
struct TOtherStep {
    const char* Name;
    const char16_t* Caption;
    // A negative number here makes Set_Lang skip the entry, so the button keeps Caption and gets
    // no hint at all.
    Integer CaptionText;
    Integer HintText;
    // Takes the main window so that an entry can use its save dialogs or call its own methods.
    void (*Run)(TFArvintoFirmWare& Main);
};

// The order of this table is the order of Other_Step_Buttons. The constructor adds one button per
// entry in turn, and Btn_Click and Set_Lang look an entry up by its button's position: for example
// the third button, Btn_Modbus_Set_Access, is at index 2 and runs entry 2.
const TOtherStep Other_Steps[] = {
    {"Btn_BACnet_EDE_File", u"BACnet EDE File", -1, -1,
     [](TFArvintoFirmWare& Main) { BACnet_EDE_File(*Main.SD1); }},
    {"Btn_MBus", u"M-Bus", 31, 32,
     [](TFArvintoFirmWare&) { FMeter_Bus->ShowModal(); }},
    {"Btn_Modbus_Set_Access", u"Modbus Set Access", 36, 37,
     [](TFArvintoFirmWare&) { FModbus_TCP_Master_Set_Access->ShowModal(); }},
    {"Btn_CAN_Rec_Frame", u"Receive Frames", 38, 39,
     [](TFArvintoFirmWare&) { FReceiveCAN->ShowModal(); }},
    {"Btn_CAN_Send_Frame", u"Send Frames", 40, 41,
     [](TFArvintoFirmWare&) { FTransmitCAN->ShowModal(); }},
    {"Btn_PDO_CANopen", u"Set PDO Access", 50, 51,
     [](TFArvintoFirmWare&) { FSet_PDO_Access->ShowModal(); }},
    {"Btn_SDO_Client_CANopen", u"Set SDO Client", 48, 49,
     [](TFArvintoFirmWare&) { FSet_SDO_Client_Access->ShowModal(); }},
    {"Btn_SDO_Server_CANopen", u"Set SDO Server", 46, 47,
     [](TFArvintoFirmWare&) { FSet_SDO_Server_Access->ShowModal(); }},
    {"Btn_CANopen_EDS", u"EDS File", 52, 53,
     [](TFArvintoFirmWare& Main) { Build_EDS_File(*Main.SaveEDS); }},
    {"Btn_DNet_Net", u"DeviceNet Network", 54, 55,
     [](TFArvintoFirmWare&) { FDNet->ShowModal(); }},
    {"Btn_DNet_Offset", u"Define Offset", 56, 57,
     [](TFArvintoFirmWare&) { FDefOffset->ShowModal(); }},
    {"Btn_DMX_Default", u"DMX Default Value", 58, 59,
     [](TFArvintoFirmWare&) { FDMXDefVal->ShowModal(); }},
    {"Btn_EtherNetIP_Access", u"EtherNet/IP Access", 60, 61,
     [](TFArvintoFirmWare&) { FEtherNetIP_Master_Access->ShowModal(); }},
    {"Btn_KNX_Access", u"KNX Access", -1, -1,
     [](TFArvintoFirmWare&) { FKNXAccess->ShowModal(); }},
    {"Btn_PROFIBUS_GSD", u"PROFIBUS GSD", 62, 63,
     [](TFArvintoFirmWare&) { Create_GSD_File(); }},
    {"Btn_PROFINET_XML", u"PROFINET XML", 64, 65,
     [](TFArvintoFirmWare& Main) { Main.PROFINET_XML(); }},
    {"Btn_IEC61850_Client", u"IEC 61850 Client", 66, 67,
     [](TFArvintoFirmWare&) { FIEC_61850_Access->ShowModal(); }},
    {"Btn_TLS_List_Certificates", u"TLS Known Certificates", 70, 71,
     [](TFArvintoFirmWare&) { FTLS_Server_Known_Cert->ShowModal(); }},
    {"Btn_IEC61850_Access", u"IEC61850 Access", 68, 69,
     [](TFArvintoFirmWare&) { FIEC61850_Variables->ShowModal(); }},
    {"Btn_MQTT_Set_Topic", u"MQTT Set Topic", 72, 73,
     [](TFArvintoFirmWare&) { FMQTT_Set_Topic->ShowModal(); }},
    {"Btn_OPC_UA_Client_Access", u"OPC UA Client Access", 74, 75,
     [](TFArvintoFirmWare&) { FOPC_UA_Client_Access->ShowModal(); }},
    {"Btn_OPC_UA_Server_Access", u"OPC UA Server Access", 76, 77,
     [](TFArvintoFirmWare&) { FOPC_UA_Server_Access->ShowModal(); }},
    {"Btn_S7_Protocol_Access", u"S7 Protocol Access", 78, 79,
     [](TFArvintoFirmWare&) { FS7_Protocol_Set_Access->ShowModal(); }},
    {"Btn_SNMP_Manager_Access", u"SNMP Manager ", 80, 81,
     [](TFArvintoFirmWare&) { FSNMPManagerAccess->ShowModal(); }},
    {"Btn_SNMP_Trap", u"Set SNMP Access", 82, 83,
     [](TFArvintoFirmWare&) { FSNMP_Trap_Access->ShowModal(); }},
    {"Btn_SNMP_MIB", u"SNMP MIB", 84, 85,
     [](TFArvintoFirmWare& Main) { Create_SNMP_MIB(*Main.SaveMIB); }},
    {"Btn_ScanDecode", u"Scan && Decode", 33, 34,
     [](TFArvintoFirmWare& Main) { Main.Scan_Decode(); }},
};

// In milliseconds: the first version check comes 60000 ms (one minute) after start, and every
// later one 7200000 ms (two hours) apart.
constexpr Cardinal First_Check_Interval = 60000;
constexpr Cardinal Check_Interval = 7200000;

// Moves a control but keeps the size it already has.
void Place(TControl* Control, Integer Left, Integer Top)
{
    Control->SetBounds(Left, Top, Control->Width(), Control->Height());
}

// Creates a control with Form as both its owner and its parent, and gives it the name that
// Btn_Click and the layout code refer to.
template <class T>
T* Make(TFArvintoFirmWare* Form, const QString& Name)
{
    T* control = new T(Form);
    control->SetName(Name);
    control->SetParent(Form);
    return control;
}

} // namespace

// Only makes the controls, with default places and sizes. The layout for this model, which
// controls are visible and the program state are all set in FormCreate.
TFArvintoFirmWare::TFArvintoFirmWare(TComponent* AOwner)
    : TForm(AOwner), XML1(std::make_unique<TXMLDocument>()), HTTP1(std::make_unique<THTTPClient>())
{
    SetName(QStringLiteral("FArvintoFirmWare"));
    Set_Window_Look(this);

    L_SW_Code = Make<TLabel>(this, QStringLiteral("L_SW_Code"));
    L_SW_Code->Font()->SetSize(20);
    L_SW_Code->Font()->SetColor(clGray);
    L_SW_Desc = Make<TLabel>(this, QStringLiteral("L_SW_Desc"));
    L_SW_Desc->Font()->SetStyle(fsBold);
    L_Begin = Make<TLabel>(this, QStringLiteral("L_Begin"));

    Shape2 = Make<TShape>(this, QStringLiteral("Shape2"));
    Shape2->SetBounds(80, 70, 348, 36);
    Shape2->Pen()->SetColor(clSilver);
    Shape2->Brush()->SetStyle(bsClear);
    L_Name_Conf = Make<TLabel>(this, QStringLiteral("L_Name_Conf"));
    L_Name_Conf_L2 = Make<TLabel>(this, QStringLiteral("L_Name_Conf_L2"));
    // Eight step labels, one per step number, although this model shows only the first five.
    for (int i = 0; i < 8; ++i) {
        L_Step[i] = Make<TLabel>(this, QStringLiteral("L_Step_%1").arg(i + 1));
        L_Step[i]->Font()->SetStyle(fsBold);
    }

    // Each button sends its clicks to Btn_Click, which tells the buttons apart by comparing the
    // Sender pointer.
    auto button = [this](const QString& name, Integer width, Integer height) {
        TFxButton* b = Make<TFxButton>(this, name);
        b->SetBounds(0, 0, width, height);
        b->SetShowHint(true);
        b->OnClick = [this](TObject* Sender) { Btn_Click(Sender); };
        return b;
    };
    Btn_New = button(QStringLiteral("Btn_New"), 170, 36);
    Btn_Open = button(QStringLiteral("Btn_Open"), 170, 36);
    Btn_Prm_Gen = button(QStringLiteral("Btn_Prm_Gen"), 170, 36);
    Btn_LoRaWAN_Access = button(QStringLiteral("Btn_LoRaWAN_Access"), 170, 36);
    Btn_BACnet_SetAccess = button(QStringLiteral("Btn_BACnet_SetAccess"), 170, 36);
    Btn_CreateBin = button(QStringLiteral("Btn_CreateBin"), 170, 36);
    Btn_Info = button(QStringLiteral("Btn_Info"), 50, 50);
    Btn_Opz = button(QStringLiteral("Btn_Opz"), 50, 50);
    Btn_Close = button(QStringLiteral("Btn_Close"), 50, 50);
    // Buttons are made in table order, which keeps the index match that Btn_Click and Set_Lang
    // rely on.
    for (const TOtherStep& step : Other_Steps) {
        TFxButton* b = button(QString::fromLatin1(step.Name), 170, 36);
        b->SetCaption(QString::fromUtf16(step.Caption));
        // Hidden for this model: no window is made for them.
        Set_Handle_On_Show(b, true);
        Other_Step_Buttons.push_back(b);
    }

    L_Velmora = Make<TLabel>(this, QStringLiteral("L_Velmora"));
    L_Velmora->SetCaption(Maker_Web_Host());
    L_Velmora->SetCursor(crHandPoint);
    L_Velmora->Font()->SetColor(clNavy);
    L_Velmora->OnClick = [this](TObject* Sender) { L_VelmoraClick(Sender); };

    LL_Update = Make<TLinkLabel>(this, QStringLiteral("LL_Update"));
    LL_Update->SetBounds(80, 360, 520, 17);
    LL_Update->SetVisible(false);
    LL_Update->OnLinkClick = [this](TObject* Sender, const QString& Link, TSysLinkType LinkType) {
        LL_UpdateLinkClick(Sender, Link, LinkType);
    };

    Shape1 = Make<TShape>(this, QStringLiteral("Shape1"));
    Shape1->Pen()->SetColor(clSilver);

    // Starts disabled. FormCreate and the options button enable it only when both Enable_Internet
    // and Enable_Update are set.
    Timer_Update = new TTimer(this);
    Timer_Update->SetName(QStringLiteral("Timer_Update"));
    Timer_Update->SetEnabled(false);
    Timer_Update->SetInterval(First_Check_Interval);
    Timer_Update->OnTimer = [this](TObject* Sender) { Timer_UpdateTimer(Sender); };

    // SD1 is used by the BACnet EDE entry of Other_Steps, while SaveEDS and SaveMIB are used by
    // the EDS and MIB entries.
    SD1 = new TSaveDialog(this);
    SD1->SetName(QStringLiteral("SD1"));
    SD1->SetFilter(QStringLiteral("CSV (MS-DOS) (*.csv)|*.csv"));
    SaveEDS = new TSaveDialog(this);
    SaveEDS->SetName(QStringLiteral("SaveEDS"));
    SaveEDS->SetFilter(QStringLiteral("Electronic Data Sheet (*.eds)|*.eds"));
    SaveEDS->SetDefaultExt(QStringLiteral("*.eds"));
    SaveMIB = new TSaveDialog(this);
    SaveMIB->SetName(QStringLiteral("SaveMIB"));
    SaveMIB->SetFilter(QStringLiteral("Management Information Base (*.mib)|*.mib"));
    SaveMIB->SetDefaultExt(QStringLiteral("*.mib"));

    Load_Glyphs();
    // The step buttons take the windows' look; the three corner buttons and
    // the communication step keep the plain face.
    Set_Buttons_Look(this);
    for (TFxButton* b : {Btn_Info, Btn_Opz, Btn_Close, Btn_Prm_Gen})
        b->SetStyle(bsNormal);
    for (TFxButton* b : Other_Step_Buttons)
        b->SetAlignment(taLeftJustify);

    // OnCreate runs FormCreate, which places the controls and loads settings and language.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

TFArvintoFirmWare::~TFArvintoFirmWare()
{
    if (FArvintoFirmWare == this)
        FArvintoFirmWare = nullptr;
}

// Language_Texts must exist before Load_Language fills it. Every Lang_Text call below, in
// Show_Configuration_Labels and Set_Lang, comes after Load_Language for that reason.
void TFArvintoFirmWare::FormCreate(TObject*)
{
    Language_Texts = std::make_unique<TStringList>();

    // The frame common to every model.
    Place(L_SW_Code, 16, 8);
    Place(L_SW_Desc, 16, 42);
    Place(L_Begin, 16, 84);
    Place(L_Name_Conf, 87, 75);
    Place(L_Name_Conf_L2, 87, 88);
    Btn_Info->SetBounds(516, 8, 50, 50);
    Btn_Opz->SetBounds(574, 8, 50, 50);
    Btn_Close->SetBounds(632, 8, 50, 50);
    // Step labels are 44 pixels apart from y 128, so step 1 is at 128 and step 5 at 304.
    for (int i = 0; i < 8; ++i) {
        Place(L_Step[i], 16, 128 + 44 * i);
        L_Step[i]->SetVisible(false);
    }
    Place(L_Velmora, 565, 392);
    L_Velmora->SetVisible(false);
    Btn_New->SetBounds(80, 112, 170, 36);
    Btn_Open->SetBounds(258, 112, 170, 36);
    Btn_Prm_Gen->SetBounds(80, 156, 170, 36);
    Btn_CreateBin->SetBounds(80, 332, 170, 36);
    for (TFxButton* b : Other_Step_Buttons)
        b->SetVisible(false);
    Btn_LoRaWAN_Access->SetVisible(false);
    Btn_BACnet_SetAccess->SetVisible(false);

    // This model's steps 1 to 5.
    for (int i = 0; i < 5; ++i)
        L_Step[i]->SetVisible(true);
    // The maker's address label sits on the row of step 5, at y 304.
    L_Velmora->SetTop(L_Step[4]->Top());
    L_Velmora->SetVisible(true);
    // The visible step buttons continue the 44-pixel rhythm below Btn_Prm_Gen at 156: LoRaWAN at
    // 200, BACnet at 244 and Btn_CreateBin at 288.
    Btn_LoRaWAN_Access->SetBounds(80, 200, 170, 36);
    Btn_LoRaWAN_Access->SetVisible(true);
    Btn_BACnet_SetAccess->SetBounds(80, 244, 170, 36);
    Btn_BACnet_SetAccess->SetVisible(true);
    Btn_CreateBin->SetTop(288);
    // The separator goes 51 pixels under Btn_CreateBin, which puts it at 288 + 51 = 339.
    Shape1->SetBounds(10, Btn_CreateBin->Top() + 51, 674, 1);
    // Gives a client area 694 wide by 288 + 152 = 440 high.
    SetClientSize(694, Btn_CreateBin->Top() + 152);
    // Sized down to a screen narrower than that, the window keeps the corner
    // buttons and the maker's address at its right edge and the separator
    // line between its edges.
    for (TControl* c : std::initializer_list<TControl*>{Btn_Info, Btn_Opz, Btn_Close, L_Velmora})
        c->SetAnchors(akTop | akRight);
    Shape1->SetAnchors(akLeft | akTop | akRight);

    // Program state.
    if (Exe_Folder.isEmpty())  // tests choose the program folder beforehand
        Exe_Folder = ExeFolder();
    // Beside the program, or in the user's data folder where the program's
    // folder cannot be written; a folder that cannot be made is said at once.
    // The per-user folder is named apart from share/arvinto, the data folder
    // of an install into ~/.local; an earlier version named it Arvinto.
    for (const QString& failure : Make_Program_Folders(UserDataFolder(QStringLiteral("arvinto-user")),
                                                       UserDataFolder(QStringLiteral("Arvinto"))))
        Error_Box(failure);

    // Cleared before Load_Setting, so that if the settings name no project the reopen test below
    // finds an empty name.
    Project_Name.clear();
    Read_Back = true;
    Load_Setting();
    // Version checks run only when the settings allow both internet use and updates.
    Timer_Update->SetEnabled(Enable_Internet && Enable_Update);

    Main_Caption = QStringLiteral("Velmora - Configurator SW59D16 BACnet Master / LoRaWAN ");
    SW_Code = Const_SW_Code;
    SW_Desc = Const_SW_Desc;
    SetCaption(Main_Caption);
    L_SW_Code->SetCaption(SW_Code);
    L_SW_Desc->SetCaption(SW_Desc);

    // Loaded after Load_Setting and before anything reads Lang_Text.
    Load_Language();

    // Reopen the last configuration while its folder is there.
    if (Project_Name.isEmpty() || !DirectoryExists(Projects_Folder + PathDelim + Project_Name)) {
        // When the last project's folder is gone, both values are cleared, so Btn_Click refuses
        // the steps until a project is opened.
        Project_Name.clear();
        Project_Folder.clear();
    } else {
        Project_Folder = Projects_Folder + PathDelim + Project_Name;
    }
    // Runs after Load_Language, because the captions come from the language texts.
    Show_Configuration_Labels();

    Wired_Slave_List = std::make_unique<TList>();
    Wireless_Slave_List = std::make_unique<TList>();
    Set_Lang();
    // Called once Project_Folder is settled, just as Open_Project does after it changes the
    // project.
    Set_Files();
    Row_Clipboard = std::make_unique<TStringList>();
    MIB_Read_List = std::make_unique<TStringList>();
    MIB_Write_List = std::make_unique<TStringList>();

    // Runs last, after every caption has been set.
    Measure_Labels();
}

void TFArvintoFirmWare::Measure_Labels()
{
    // The labels size themselves to their texts now, the large code label
    // last: its size and the small one of the same face share the font
    // library's hinting set-up, made anew at each change between them, and
    // the code label is the first the window paints.
    for (TLabel* l : {L_SW_Desc, L_Begin, L_Name_Conf, L_Name_Conf_L2, L_Velmora})
        l->Width();
    // Width() is called only so that each label sizes itself now, and the value it returns is
    // dropped.
    for (TLabel* l : L_Step)
        l->Width();
    L_SW_Code->Width();
}

// Action is left untouched, so the window closes whatever Save_Setting returns.
void TFArvintoFirmWare::FormClose(TObject*, TCloseAction&)
{
    // A settings file that cannot be written is reported but never keeps
    // the window open.
    QString error;
    if (!Save_Setting(&error))
        Error_Box(error);
}

// With no project the labels show texts 9 and 10; otherwise they show text 11 and the project's
// name.
void TFArvintoFirmWare::Show_Configuration_Labels()
{
    if (Project_Name.isEmpty()) {
        L_Name_Conf->SetCaption(Lang_Text(9));
        L_Name_Conf_L2->SetCaption(Lang_Text(10));
    } else {
        L_Name_Conf->SetCaption(Lang_Text(11));
        L_Name_Conf_L2->SetCaption(Project_Name);
    }
}

// The order of the tests matters. New, open, close, about and options work without a project,
// while the Project_Folder test comes before every configuration step, including the Other_Steps
// buttons.
void TFArvintoFirmWare::Btn_Click(TObject* Sender)
{
    if (Sender == Btn_New) {
        Create_New_Project();
    } else if (Sender == Btn_Open) {
        Open_Project();
    } else if (Sender == Btn_Close) {
        Close();
    } else if (Sender == Btn_Info) {
        FAbout->ShowModal();
    } else if (Sender == Btn_Opz) {
        // Only when the options window returns mrOk are the settings saved and the timer set
        // again, so turning updates off stops the checks at once.
        if (FSoftOptions->ShowModal() == mrOk) {
            QString error;
            if (!Save_Setting(&error))
                Error_Box(error);
            Timer_Update->SetEnabled(Enable_Internet && Enable_Update);
        }
    } else if (Project_Folder.isEmpty()) {
        Error_Box(Lang_Text(18));
    } else if (Sender == Btn_Prm_Gen) {
        FParGen->ShowModal();
    } else if (Sender == Btn_LoRaWAN_Access) {
        FLoRa_Set_Access->ShowModal();
    } else if (Sender == Btn_BACnet_SetAccess) {
        FBACnetAccess->ShowModal();
    } else if (Sender == Btn_CreateBin) {
        Update_Device();
    } else {
        // The other models' steps, by their place in the table.
        const auto step = std::find(Other_Step_Buttons.begin(), Other_Step_Buttons.end(), Sender);
        // The offset of the clicked button in Other_Step_Buttons is its entry's index in
        // Other_Steps. A Sender found in neither place does nothing.
        if (step != Other_Step_Buttons.end())
            Other_Steps[step - Other_Step_Buttons.begin()].Run(*this);
    }
}

void TFArvintoFirmWare::PROFINET_XML()
{
    // The GSDML file is written only when the dialog returns 1, using the file name that the
    // dialog holds.
    if (FProfinetFileName->ShowModal() == 1)
        Create_GSDML_File(FProfinetFileName->Name_File_XML);
}

void TFArvintoFirmWare::Scan_Decode()
{
    // If an M-Bus file already exists, the user must answer Yes to text 35; any other answer
    // returns before the scan window is touched.
    if (FileExists(M_Bus_File)
        && Application->MessageBox(Lang_Text(35), Application->Title(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The scan window's fields are filled before it is shown, so it opens with this
    // configuration's device code, file and form type.
    FScanDecode->XML_Code_Dev = Get_Scan_Device_Code();
    FScanDecode->FileName_MBus = M_Bus_File;
    FScanDecode->Form_Type = Get_Scan_Form_Type();
    FScanDecode->ShowModal();
}

// Runs step 5 in order: check the LoRaWAN rules, build the binary, save it, then open the boot
// window. A failure at any point ends the step before the boot window opens.
void TFArvintoFirmWare::Update_Device()
{
    try {
        // The check leaves the rules file in XML1: it is compiled from there.
        bool rules_loaded = false;
        // When a rule fails, text 30 is shown and nothing is built or written.
        if (!Check_Config_LoraWAN(&rules_loaded)) {
            Error_Box(Lang_Text(30));
            return;
        }
        // The banks are written now, before the update dialog opens.
        TBin_Result result = Create_Bin(rules_loaded ? XML1.get() : nullptr);
        // Save_Bin runs only after Create_Bin has succeeded. Whichever of the two fails, its
        // Message is shown.
        if (result.Ok)
            result = Save_Bin();
        if (!result.Ok) {
            Error_Box(result.Message);
            return;
        }
        // This must come after Create_Bin. Get_Type_BACnet loads ParGen_File into XML1 when that
        // file exists, which replaces the rules file the build read from there.
        FBoot->BACnetType = Get_Type_BACnet();
        FBoot->Form_Type = Boot_Form_Ethernet;
        FBoot->ShowModal();
    } catch (const std::exception& e) {
        // A configuration file that cannot be read ends the step with its reason.
        Application->ShowException(e);
    }
}

// The check runs against this window's XML1, which is also where the loaded rules are left for
// Create_Bin.
bool TFArvintoFirmWare::Check_Config_LoraWAN(bool* Rules_Loaded)
{
    return ::Check_Config_LoraWAN(*XML1, Rules_Loaded);
}

Integer TFArvintoFirmWare::Get_Type_BACnet()
{
    return ::Get_Type_BACnet(*XML1);
}

// Forwards to the free function of the same name unchanged.
void TFArvintoFirmWare::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    ::Start_Program(NomeSW, Parameter, tipo);
}

// Disabled during the check and enabled again afterwards with Check_Interval, so the one-minute
// interval is used only for the first check.
void TFArvintoFirmWare::Timer_UpdateTimer(TObject*)
{
    Timer_Update->SetEnabled(false);
    // When Check_Version is not set, or finds no newer version, the update link is hidden.
    if (Check_Version && Check_Version()) {
        // The link's href is the download page, and LL_UpdateLinkClick opens that href when
        // clicked.
        LL_Update->SetCaption(QStringLiteral("<a href=\"%1\">%2</a>").arg(Maker_Download_Page(), Lang_Text(19)));
        LL_Update->SetVisible(true);
    } else {
        LL_Update->SetVisible(false);
    }
    Timer_Update->SetInterval(Check_Interval);
    Timer_Update->SetEnabled(true);
}

void TFArvintoFirmWare::LL_UpdateLinkClick(TObject*, const QString& Link, TSysLinkType)
{
    ShellOpen(Link);
}

void TFArvintoFirmWare::L_VelmoraClick(TObject*)
{
    ShellOpen(Maker_Home_Page());
}

// On OK, the labels show Project_Name as it stands after the new project window closes.
void TFArvintoFirmWare::Create_New_Project()
{
    if (FNew_Project->ShowModal() == mrOk) {
        L_Name_Conf->SetCaption(Lang_Text(11));
        L_Name_Conf_L2->SetCaption(Project_Name);
    }
}

void TFArvintoFirmWare::Open_Project()
{
    if (FOpenConf->ShowModal() != mrOk)
        return;
    Project_Name = FOpenConf->Name_Conf;
    // An empty name gives an empty folder, which Btn_Click treats as no project open.
    Project_Folder = Project_Name.isEmpty() ? QString() : Projects_Folder + PathDelim + Project_Name;
    Show_Configuration_Labels();
    Set_Files();
}

namespace {

// A window not shown yet makes its controls first (through its variable),
// so that they take the new texts as they would have had they been made at
// start.
template <class T>
void Refresh_Texts(T* Form)
{
    // A null window is skipped, so a window that was never made and is not reached through a
    // window variable keeps its texts until it is made.
    if (Form)
        Form->Set_Lang();
}
template <class T>
void Refresh_Texts(const TFormVar<T>& Form)
{
    // Converting the variable to T* is what makes the window, as the comment above describes.
    Refresh_Texts(static_cast<T*>(Form));
}

} // namespace

void TFArvintoFirmWare::Change_Language()
{
    // The windows that follow language changes, in this order; a window
    // added to the program joins the list here. The about box has fixed
    // texts and is not in it.
    Refresh_Texts(this);
    // Each window re-reads its texts through its own Set_Lang, after this window has updated its
    // own.
    Refresh_Texts(FNew_Project);
    Refresh_Texts(FOpenConf);
    Refresh_Texts(FSoftOptions);
    Refresh_Texts(FBoot);
    Refresh_Texts(FParGen);
    Refresh_Texts(FLoRa_Set_Access);
    Refresh_Texts(FBACnetAccess);
    Refresh_Texts(FImportEDEFile);
    Refresh_Texts(FBACnetSlaveSetAccess);
    Refresh_Texts(FBACnet_Eng_Unit);
    Refresh_Texts(FMeter_Bus);
    Refresh_Texts(FNewIDNode);
    Refresh_Texts(FSetAccess);
    Refresh_Texts(FModbus_TCP_Master_Set_Access);
    Refresh_Texts(FReceiveCAN);
    Refresh_Texts(FTransmitCAN);
    Refresh_Texts(FSet_PDO_Access);
    Refresh_Texts(FSet_SDO_Client_Access);
    Refresh_Texts(FSet_SDO_Server_Access);
    Refresh_Texts(FDNet);
    Refresh_Texts(FDefOffset);
    Refresh_Texts(FDMXDefVal);
    Refresh_Texts(FEtherNetIP_Master_Access);
    Refresh_Texts(FEtherNEtIP_EDS);
    Refresh_Texts(FEtherNetIP_Data_Seg);
    Refresh_Texts(FReceiveJ1939);
    Refresh_Texts(FTransmitJ1939);
    Refresh_Texts(FKNXAccess);
    Refresh_Texts(FReceiveNMEA);
    Refresh_Texts(FTransmitNMEA);
    Refresh_Texts(FIEC_61850_Access);
    Refresh_Texts(FProfinetFileName);
    Refresh_Texts(FTLS_Server_Known_Cert);
    Refresh_Texts(FIEC61850_Variables);
    Refresh_Texts(FMQTT_Set_Topic);
    Refresh_Texts(FTopicTemplate);
    Refresh_Texts(FOPC_UA_Client_Access);
    Refresh_Texts(FOPC_UA_Add_Server);
    Refresh_Texts(FOPC_UA_Scan_Server);
    Refresh_Texts(FOPC_UA_Server_Access);
    Refresh_Texts(FS7_Protocol_Set_Access);
    Refresh_Texts(FSNMPManagerAccess);
    Refresh_Texts(FSNMP_Trap_Access);
}

// Every caption and hint comes from its numbered language text. The step labels take texts 1 to 8
// in order, so L_Step[4] takes text 5.
void TFArvintoFirmWare::Set_Lang()
{
    L_Begin->SetCaption(Lang_Text(0));
    for (int i = 0; i < 8; ++i)
        L_Step[i]->SetCaption(Lang_Text(1 + i));
    Btn_Info->SetHint(Lang_Text(12));
    Btn_Opz->SetHint(Lang_Text(13));
    Btn_Close->SetHint(Lang_Text(14));
    const struct { TFxButton* Button; Integer Caption; Integer Hint; } steps[] = {
        {Btn_New, 15, 22},
        {Btn_Open, 16, 23},
        {Btn_CreateBin, 17, 26},
        {Btn_Prm_Gen, 20, 24},
        {Btn_LoRaWAN_Access, 21, 25},
        {Btn_BACnet_SetAccess, 27, 29},
    };
    for (const auto& s : steps) {
        s.Button->SetCaption(Lang_Text(s.Caption));
        s.Button->SetHint(Lang_Text(s.Hint));
    }
    // i indexes both Other_Step_Buttons and Other_Steps, since both are in table order. Entries
    // with a negative CaptionText, such as the KNX one, keep their built-in caption and get no
    // hint.
    for (size_t i = 0; i < Other_Step_Buttons.size(); ++i) {
        if (Other_Steps[i].CaptionText < 0)
            continue;
        Other_Step_Buttons[i]->SetCaption(Lang_Text(Other_Steps[i].CaptionText));
        Other_Step_Buttons[i]->SetHint(Lang_Text(Other_Steps[i].HintText));
    }
    // Sets the project labels again so that they follow the new language too.
    Show_Configuration_Labels();
}
