/*
 * Builds every window of the program and runs it. Create_Windows makes the main window fully and
 * in first place. Each other window is only registered in its global variable by Create_Deferred,
 * in a fixed order, and its controls are built later. The options dialog is then wired to the main
 * window in both directions: it uses the main window's HTTP client and its language hook, and the
 * main window's timer calls its version check. Program_Main starts the window system, registers
 * tree accessibility, creates the windows, runs the message loop, and then finalizes.
 */
#include "app/Windows.h"
#include "platform/FormBuild.h"

#include "app/UArvintoFirmWare.h"

#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "bacnet/UBACnet_Eng_Unit.h"
#include "bacnet/UImportEDEFile.h"
#include "fieldbus/UDMXDefVal.h"
#include "fieldbus/UDefOffset.h"
#include "fieldbus/UDNet.h"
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
#include "image/UBoot.h"
#include "mbus/UMeter_Bus.h"
#include "mbus/UNewIDNode.h"
#include "mbus/UInsertKeyWireless.h"
#include "mbus/UModbusStartAdd_SD.h"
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
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/USoftOptions.h"

#include "platform/Form.h"
#include "treeview/NodeTreeAccessibility.h"

namespace {

// A window whose controls are made when it is first shown: the window
// object and its creation order stay those of the program's start.
template <class T>
void Create_Deferred(TApplication& App, TFormVar<T>& Ref)
{
    // Stores the deferred window in its global variable, owned by App.
    Ref = Create_Deferred_Form<T>(&App);
}

} // namespace

void Create_Windows(TApplication& App)
{
    // Made with CreateForm before any other window, so that it becomes App's main form and its
    // texts exist before the later windows take them.
    App.CreateForm(FArvintoFirmWare);
    Create_Deferred(App, FNew_Project);
    Create_Deferred(App, FOpenConf);
    Create_Deferred(App, FAbout);
    Create_Deferred(App, FSoftOptions);
    Create_Deferred(App, FParGen);
    Create_Deferred(App, FBoot);
    Create_Deferred(App, FLoRa_Set_Access);
    Create_Deferred(App, FBACnetAccess);
    Create_Deferred(App, FImportEDEFile);
    Create_Deferred(App, FBACnet_Eng_Unit);
    Create_Deferred(App, FBACnetSlaveSetAccess);
    Create_Deferred(App, FMeter_Bus);
    Create_Deferred(App, FNewIDNode);
    Create_Deferred(App, FInsertKeyWireless);
    Create_Deferred(App, FModbusStartAdd_SD);
    Create_Deferred(App, FScanDecode);
    Create_Deferred(App, FScanModbusStart);
    Create_Deferred(App, FSetAccess);
    Create_Deferred(App, FModbus_TCP_Master_Set_Access);
    Create_Deferred(App, FReceiveCAN);
    Create_Deferred(App, FTransmitCAN);
    Create_Deferred(App, FSet_PDO_Access);
    Create_Deferred(App, FSet_SDO_Client_Access);
    Create_Deferred(App, FSet_SDO_Server_Access);
    Create_Deferred(App, FDefOffset);
    Create_Deferred(App, FDNet);
    Create_Deferred(App, FDMXDefVal);
    Create_Deferred(App, FEtherNEtIP_EDS);
    Create_Deferred(App, FEtherNetIP_Master_Access);
    Create_Deferred(App, FReceiveJ1939);
    Create_Deferred(App, FTransmitJ1939);
    Create_Deferred(App, FKNXAccess);
    Create_Deferred(App, FReceiveNMEA);
    Create_Deferred(App, FTransmitNMEA);
    Create_Deferred(App, FProfinetFileName);
    Create_Deferred(App, FIEC_61850_Access);
    Create_Deferred(App, FIEC61850_Variables);
    Create_Deferred(App, FTLS_Server_Known_Cert);
    Create_Deferred(App, FMQTT_Set_Topic);
    Create_Deferred(App, FTopicTemplate);
    Create_Deferred(App, FOPC_UA_Add_Server);
    Create_Deferred(App, FOPC_UA_Client_Access);
    Create_Deferred(App, FOPC_UA_Scan_Server);
    Create_Deferred(App, FOPC_UA_Server_Access);
    Create_Deferred(App, FS7_Protocol_Set_Access);
    Create_Deferred(App, FSNMPManagerAccess);
    Create_Deferred(App, FSNMP_Trap_Access);
    Create_Deferred(App, FEtherNetIP_Data_Seg);

    // The options dialog asks through the main window's HTTP client and has
    // every window take a newly chosen language; the main window's timer
    // runs the dialog's version check.
    FSoftOptions.Unbuilt()->HTTP1 = FArvintoFirmWare->HTTP1.get();
    // The lambda looks up FArvintoFirmWare only when it is called, so a language change always
    // reaches the main window as it stands at that moment.
    FSoftOptions.Unbuilt()->Change_Language = [] { FArvintoFirmWare->Change_Language(); };
    // FSoftOptions is reached only when the timer runs the check, not while the windows are being
    // wired.
    FArvintoFirmWare->Check_Version = [] { return FSoftOptions->Check_Version(); };
}

int Program_Main(int& argc, char** argv)
{
    // Must come before any window is created.
    Application->Initialize(argc, argv);
    // Screen readers read the trees' nodes.
    TNtAccessibilityFactory::GetAccessibilityFactory()->RegisterAccessibleProvider(std::make_shared<TNtTreeAccessibleProvider>());
    Create_Windows(*Application);
    // Returns when the main window closes, and Finalize then frees the windows. The exit code is 0
    // in every case.
    Application->Run();
    Application->Finalize();
    return 0;
}
