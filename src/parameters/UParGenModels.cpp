// Which panels of the general parameters window each model of the series
// shows, in which order, and the layout of those panels. The program is built
// for one model (ARVINTO_MODEL); the dispatchers call only its members.
#include "parameters/UParGen.h"

#include "parameters/ParGenLayout.h"
#include "parameters/ParGenRows.h"
#include "platform/CategoryPanel.h"
#include "platform/StdControls.h"
#include "shell/ULanguage.h"

#ifndef ARVINTO_MODEL
#error "ARVINTO_MODEL names the converter model the program is built for"
#endif

// Arranges the panels of the general parameters window for one model of the series, chosen when
// the program is built. Order_TAB_Panels and Move_GroupBoxs paste the model token onto a member
// prefix and call the member that results. Each Order_TAB_Panels_ member passes its panel list to
// Order_Panels, which stacks, numbers and tab-orders the panels. Its RePosition_Objects_ twin runs
// the layout call of each listed panel in the same order. For 59D16 and 59D17, both members end by
// setting the Ethernet panel's visibility from the BACnet type combo.
#define PARGEN_PASTE(a, b) a##b
// The macros come in two levels so that ARVINTO_MODEL is expanded before it is pasted. Example:
// with ARVINTO_MODEL defined as 59D16, PARGEN_MEMBER(Order_TAB_Panels_, ARVINTO_MODEL) becomes
// Order_TAB_Panels_59D16. The pasted name must be a declared member of TFParGen, or the call does
// not compile.
#define PARGEN_MEMBER(prefix, model) PARGEN_PASTE(prefix, model)
#define PARGEN_QUOTE(m) #m
// The two levels work the same way here: PARGEN_NAME(ARVINTO_MODEL) gives "59D16" for that build,
// where PARGEN_QUOTE(ARVINTO_MODEL) would give "ARVINTO_MODEL".
#define PARGEN_NAME(m) PARGEN_QUOTE(m)

// Returns the built model as text, with no other check. It is the same token that the dispatchers
// paste onto the member names.
QString ParGen_Served_Model()
{
    return QStringLiteral(PARGEN_NAME(ARVINTO_MODEL));
}

void TFParGen::Order_TAB_Panels()
{
    // Move_GroupBoxs dispatches to the RePosition_Objects_ members; there are no Move_ members.
    PARGEN_MEMBER(Order_TAB_Panels_, ARVINTO_MODEL)();
}

void TFParGen::Move_GroupBoxs()
{
    PARGEN_MEMBER(RePosition_Objects_, ARVINTO_MODEL)();
}

// Stacks the given panels from top to bottom in list order, starting at top 0, each one beginning
// where the one before ends, and makes each one visible. Panels not in the list are left as they
// are. Each caption gets a number counted from one, followed by the language text whose number is
// the panel's Tag. The tab order is the same position counted from zero. Example: in the 59D36
// list CP_NTP is sixth, so it gets caption "6. " plus its text, tab order 5, and a top equal to
// the sum of the five heights before it.
void TFParGen::Order_Panels(std::initializer_list<TCategoryPanel*> Panels)
{
    // The group takes the order from the tops set here, all at once.
    CPG->DisableAlign();
    Integer top = 0;
    Integer k = 1;
    for (TCategoryPanel* p : Panels) {
        p->SetVisible(true);
        p->SetTop(top);
        top += p->Height();
        p->SetCaption(QString::number(k) + QStringLiteral(". ") + Lang_Text(p->Tag()));
        p->SetTabOrder(k - 1);
        ++k;
    }
    CPG->EnableAlign();
}

// ------------------------------------------------------------ Order_TAB_Panels members

void TFParGen::Order_TAB_Panels_59D01()
{
    // Every model's list starts with the Ethernet connection panel and then the LoRa panel, so
    // these two are always numbered 1 and 2.
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_Modbus_Master, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D02()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_Modbus_Slave, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D03()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_Modbus_TCP_Master});
}

void TFParGen::Order_TAB_Panels_59D04()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_Modbus_TCP_Slave});
}

void TFParGen::Order_TAB_Panels_59D05()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_Serial, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D15()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_MBus, CP_wMBus, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D16()
{
    // Order_Panels makes every listed panel visible, so the visibility line below must run after
    // it. The Ethernet panel then stays visible only if Ethernet_Panel_Shown accepts the index
    // chosen in the BACnet master type combo.
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_BACnet_Master, CP_Ethernet});
    // Ethernet is the fourth panel, shown only beside BACnet MS/TP.
    CP_Ethernet->SetVisible(Ethernet_Panel_Shown(CB_BACnet_Master_Type->ItemIndex()));
}

void TFParGen::Order_TAB_Panels_59D17()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_BACnet_Slave, CP_Ethernet});
    // Same rule as for 59D16, but read from the slave type combo instead of the master one.
    CP_Ethernet->SetVisible(Ethernet_Panel_Shown(CB_BACnet_Slave_Type->ItemIndex()));
}

void TFParGen::Order_TAB_Panels_59D18()
{
    // This model has no protocol panel of its own: only the connection, LoRa and Ethernet panels
    // are stacked.
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D19()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_CAN, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D20()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_CANopen, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D21()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_DeviceNet_Master, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D22()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_DeviceNet_Slave, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D23()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_DMX, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D24()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_EtherNetIP_Master});
}

void TFParGen::Order_TAB_Panels_59D25()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_EtherNetIP});
}

void TFParGen::Order_TAB_Panels_59D26()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_J1939, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D27()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_KNX, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D29()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_NMEA2000, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D31()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_PROFIBUS, CP_Ethernet});
}

void TFParGen::Order_TAB_Panels_59D33()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_PROFINET});
}

void TFParGen::Order_TAB_Panels_59D34()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_IEC61850_Client});
}

void TFParGen::Order_TAB_Panels_59D35()
{
    // No Ethernet panel here; instead the TLS server and NTP panels follow the IEC 61850 server
    // panel, five panels in all.
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_IEC61850_Server, CP_TLS_Server, CP_NTP});
}

void TFParGen::Order_TAB_Panels_59D36()
{
    // The longest list, with six panels. Ethernet sits between MQTT and the TLS and NTP panels, so
    // NTP is numbered 6.
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_MQTT, CP_Ethernet, CP_TLS, CP_NTP});
}

void TFParGen::Order_TAB_Panels_59D37()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_OPC_UA_Client, CP_NTP});
}

void TFParGen::Order_TAB_Panels_59D38()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_OPC_UA_Server, CP_NTP});
}

void TFParGen::Order_TAB_Panels_59D39()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_S7_Protocol});
}

void TFParGen::Order_TAB_Panels_59D40()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_SNMP_Manager});
}

void TFParGen::Order_TAB_Panels_59D41()
{
    Order_Panels({CP_Ethernet_Connection, CP_LoRa, CP_SNMP_Agent});
}

// ------------------------------------------------------------ RePosition_Objects members

void TFParGen::RePosition_Objects_59D01()
{
    // Each RePosition_Objects_ member calls the layout member of exactly the panels its
    // Order_TAB_Panels_ twin lists, and in the same order. For 59D01 that is connection, LoRa,
    // Modbus master, then Ethernet.
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_Modbus_Master();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D02()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_Modbus_Slave();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D03()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_Modbus_TCP_Master();
}

void TFParGen::RePosition_Objects_59D04()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_Modbus_TCP_Slave();
}

void TFParGen::RePosition_Objects_59D05()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_Serial();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D15()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_MBus();
    RePosition_Object_wMBus();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D16()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_BACnet_Master();
    RePosition_Object_Ethernet();
    // Set last, after every layout call, from the BACnet master type combo, as in
    // Order_TAB_Panels_59D16.
    CP_Ethernet->SetVisible(Ethernet_Panel_Shown(CB_BACnet_Master_Type->ItemIndex()));
}

void TFParGen::RePosition_Objects_59D17()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_BACnet_Slave();
    RePosition_Object_Ethernet();
    // The slave counterpart of the line in RePosition_Objects_59D16.
    CP_Ethernet->SetVisible(Ethernet_Panel_Shown(CB_BACnet_Slave_Type->ItemIndex()));
}

void TFParGen::RePosition_Objects_59D18()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D19()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_CAN();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D20()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_CANopen();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D21()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_DeviceNet_Master();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D22()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_DeviceNet_Slave();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D23()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_DMX();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D24()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_EtherNetIP_Master();
}

void TFParGen::RePosition_Objects_59D25()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_EtherNetIP();
}

void TFParGen::RePosition_Objects_59D26()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_J1939();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D27()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_KNX();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D29()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_NMEA2000();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D31()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_PROFIBUS();
    RePosition_Object_Ethernet();
}

void TFParGen::RePosition_Objects_59D33()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_PROFINET();
}

void TFParGen::RePosition_Objects_59D34()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_IEC61850_Client();
}

void TFParGen::RePosition_Objects_59D35()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_IEC61850_Server();
    RePosition_Object_TLS_Server();
    RePosition_Object_NTP();
}

void TFParGen::RePosition_Objects_59D36()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_MQTT();
    RePosition_Object_Ethernet();
    RePosition_Object_TLS();
    RePosition_Object_NTP();
}

void TFParGen::RePosition_Objects_59D37()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_OPC_UA_Client();
    RePosition_Object_NTP();
}

void TFParGen::RePosition_Objects_59D38()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_OPC_UA_Server();
    RePosition_Object_NTP();
}

void TFParGen::RePosition_Objects_59D39()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_S7_Protocol();
}

void TFParGen::RePosition_Objects_59D40()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_SNMP_Manager();
}

void TFParGen::RePosition_Objects_59D41()
{
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_LoRa();
    RePosition_Object_SNMP_Agent();
}
