// M_Bus.xml: root "M-Bus_Network" with one "Nodo" element per node and one
// "Variabile" element per variable, every value an attribute.
#include "mbus/MBusNetwork.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/TextChecks.h"

namespace {

// Name of the root element that Save_MBus_Network writes. Load_MBus_Network never compares the
// root's name with it, so a file with any root element loads.
const QString RootName = QStringLiteral("M-Bus_Network");
// Text of the XML comment that Save_MBus_Network adds after the root. Load_MBus_Network skips
// non-element nodes, so the comment is written on every save but never read back.
const QString VersionComment = QStringLiteral("SW_VERSION = 1.002");

// A required attribute that is missing or unreadable; the text follows the
// name of the node or variable it belongs to.
struct TLoadError {
    // Appended to "FileName: node N" or "FileName: variable V of node N" with nothing in between,
    // so every message starts with a space or a colon.
    QString Message;
};

// Throws when the attribute is absent. An attribute that is present but empty still counts as
// present and is returned as it is.
QString Required(const TXMLNode& n, const QString& name)
{
    if (!n.HasAttribute(name))
        throw TLoadError{QStringLiteral(" has no %1 attribute").arg(name)};
    return n.Attribute(name);
}

// Required, then an integer parse. For example, Type="abc" throws ": Type "abc" is not a valid
// integer value", and that text is added after the node or variable it belongs to.
Integer RequiredInt(const TXMLNode& n, const QString& name)
{
    const QString text = Required(n, name);
    Integer v;
    if (!Try_Text_To_Int(text, v))
        throw TLoadError{QStringLiteral(": %1 \"%2\" is not a valid integer value").arg(name, text)};
    return v;
}

// The lenient form for optional attributes. An absent attribute gives the fallback without any
// parsing, and present text is handed to Text_To_Int along with the same fallback.
Integer IntOr(const TXMLNode& n, const QString& name, Integer fallback)
{
    return n.HasAttribute(name) ? Text_To_Int(n.Attribute(name), fallback) : fallback;
}

// Reads an unsigned decimal first, so values up to 4294967295 come back whole. If that fails, it
// tries a signed parse and reinterprets the result: "-1" becomes the largest LongWord. Text that
// neither parse accepts gives the fallback.
LongWord UnsignedOr(const TXMLNode& n, const QString& name, LongWord fallback)
{
    if (!n.HasAttribute(name))
        return fallback;
    const QString text = Trim(n.Attribute(name));
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    if (ok)
        return v;
    Integer i;
    return Try_Text_To_Int(text, i) ? LongWord(i) : fallback;
}

// Only the exact text "1" is true. "true", " 1" and an absent attribute all read as false, which
// matches the "1"/"0" that Flag writes.
bool FlagOf(const TXMLNode& n, const QString& name) { return n.Attribute(name) == QLatin1String("1"); }

// Takes Int64 so that Byte, Word, Integer and LongWord fields all pass through the same conversion
// without loss.
QString Num(Int64 v) { return IntToStr(v); }
QString Flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Descrizione is the only required node attribute. When it is missing, ReadNode throws after
// Enable is already set, but Load_MBus_Network has not yet added the node, so the half-read node
// is discarded.
void ReadNode(const TXMLNode& e, TNodo& nd)
{
    nd.Enable = Byte(IntOr(e, QStringLiteral("Node_Enable"), 1));
    nd.Description = Required(e, QStringLiteral("Descrizione"));
    // Must be read before the single "ID" attribute below, which is placed according to this type.
    nd.Node_ID_Type = Byte(IntOr(e, QStringLiteral("Node_ID_Type"), 0));
    Integer id;
    // A single "ID" overrides ID_Primary and ID_Secondary. Its value goes into the address chosen
    // by Node_ID_Type, and the other address is set to 1. For example, with Node_ID_Type=1 and
    // ID="12345678", Node_Sec becomes 12345678 and Node_Pri becomes 1. An ID that does not parse
    // falls back to the two separate attributes.
    if (e.HasAttribute(QStringLiteral("ID")) && Try_Text_To_Int(e.Attribute(QStringLiteral("ID")), id)) {
        nd.Node_Pri = nd.Node_ID_Type == 0 ? id : 1;
        nd.Node_Sec = nd.Node_ID_Type == 0 ? 1 : id;
    } else {
        nd.Node_Pri = IntOr(e, QStringLiteral("ID_Primary"), 1);
        nd.Node_Sec = IntOr(e, QStringLiteral("ID_Secondary"), 1);
    }
    nd.Send_SNK = Byte(IntOr(e, QStringLiteral("Send_SND_NKE"), 0));
    nd.Reset_App = Byte(IntOr(e, QStringLiteral("Reset_App"), 0));
    nd.Enable_NS = Byte(IntOr(e, QStringLiteral("Enable_Node_State"), 0));
    nd.Node_State = IntOr(e, QStringLiteral("Node_State"), 0);
    nd.Enable_IN = Byte(IntOr(e, QStringLiteral("Enable_Ident_Num"), 0));
    nd.Ident_Num = IntOr(e, QStringLiteral("Ident_Num"), 0);
    nd.BCDtoINT_IN = Byte(IntOr(e, QStringLiteral("BCDtoINT_IN"), 0));
    nd.Swap_Ident = IntOr(e, QStringLiteral("Swap_IN"), 0);
    nd.Var_List_Type = Byte(IntOr(e, QStringLiteral("Var_List_Type"), 0));
    nd.Cut_After = Byte(IntOr(e, QStringLiteral("Cut_After"), 0));
    nd.Enable_MS = Byte(IntOr(e, QStringLiteral("Enable_Manufacturer_Specific_Data"), 0));
    nd.Manufacturer_Spec = IntOr(e, QStringLiteral("Manufacturer_Specific_Data"), 0);
    nd.MSD_Length = Byte(IntOr(e, QStringLiteral("MSD_Length"), 0));
    nd.MSD_Offset = Byte(IntOr(e, QStringLiteral("MSD_Offset"), 0));
    nd.Enable_AN = Byte(IntOr(e, QStringLiteral("Enable_Access_Number"), 0));
    nd.Access_Number = IntOr(e, QStringLiteral("Access_Number"), 0);
    nd.MBus_Type = Byte(IntOr(e, QStringLiteral("MBus_Type"), 1));
    nd.wMBus_ManID = e.Attribute(QStringLiteral("wMBus_ManID"));
    nd.wMBus_Add = e.Attribute(QStringLiteral("wMBus_Add"));
    nd.wMBus_Ver = e.Attribute(QStringLiteral("wMBus_Ver"));
    nd.wMBus_DevType = e.Attribute(QStringLiteral("wMBus_DevType"));
    nd.wMBus_En_Key = Byte(IntOr(e, QStringLiteral("wMBus_En_Key"), 0));
    // The attributes wMBus_Key_1 to wMBus_Key_16 fill array slots 0 to 15, so byte 1 goes into
    // slot 0.
    for (int k = 0; k < 16; ++k)
        nd.wMBus_Key[k] = e.Attribute(QStringLiteral("wMBus_Key_%1").arg(k + 1));
    nd.Enable_RSSI = Byte(IntOr(e, QStringLiteral("wMBus_Enable_RSSI"), 0));
    nd.RSSI = IntOr(e, QStringLiteral("wMBus_RSSI"), 0);
}

// Desc, Type, Fun_Field and Dim are required, and a missing or non-integer value stops the load.
// Every other attribute has a default; Position's default is 1, the others are 0, false or empty.
void ReadVariable(const TXMLNode& e, TVariabile& v)
{
    v.Enable = FlagOf(e, QStringLiteral("Enable"));
    v.Description = Required(e, QStringLiteral("Desc"));
    v.Type_Of_Data = RequiredInt(e, QStringLiteral("Type"));
    v.Function_Field = RequiredInt(e, QStringLiteral("Fun_Field"));
    v.Dimension = RequiredInt(e, QStringLiteral("Dim"));
    v.Unita = IntOr(e, QStringLiteral("Unit"), 0);
    v.PositionData = IntOr(e, QStringLiteral("PositionData"), 0);
    // Goes through UnsignedOr so storage numbers above the Integer range survive a save and
    // reload.
    v.Storage_Number = UnsignedOr(e, QStringLiteral("StoNumber"), 0);
    v.Tariff = IntOr(e, QStringLiteral("Tariff"), 0);
    v.VIFE = Byte(IntOr(e, QStringLiteral("VIFE"), 0));
    v.BCDtoINT = FlagOf(e, QStringLiteral("BCDtoINT"));
    v.VIF_ASCII = e.Attribute(QStringLiteral("VIF_ASCII"));
    v.Length = IntOr(e, QStringLiteral("Length"), 0);
    v.Conv_Float = FlagOf(e, QStringLiteral("Conv_Float"));
    v.Force_Int32 = FlagOf(e, QStringLiteral("Force_Int32"));
    v.TP_Mod_Regs = FlagOf(e, QStringLiteral("TP_Mod_Regs"));
    v.TP_Mod_Year = IntOr(e, QStringLiteral("TP_Mod_Year"), 0);
    v.Position = Word(IntOr(e, QStringLiteral("Position"), 1));
    v.Post_Operation = Byte(IntOr(e, QStringLiteral("Post_Operation"), 0));
}

// Always writes ID_Primary and ID_Secondary and never the single "ID", so a file that used "ID" is
// rewritten in the two-attribute form on its next save. Every attribute that ReadNode looks at is
// written, so a save followed by a load gives back the same values.
void WriteNode(TXMLNode e, const TNodo& nd)
{
    e.SetAttribute(QStringLiteral("Node_Enable"), Num(nd.Enable));
    e.SetAttribute(QStringLiteral("ID_Primary"), Num(nd.Node_Pri));
    e.SetAttribute(QStringLiteral("ID_Secondary"), Num(nd.Node_Sec));
    e.SetAttribute(QStringLiteral("Descrizione"), nd.Description);
    e.SetAttribute(QStringLiteral("Send_SND_NKE"), Num(nd.Send_SNK));
    e.SetAttribute(QStringLiteral("Reset_App"), Num(nd.Reset_App));
    e.SetAttribute(QStringLiteral("Enable_Node_State"), Num(nd.Enable_NS));
    e.SetAttribute(QStringLiteral("Node_State"), Num(nd.Node_State));
    e.SetAttribute(QStringLiteral("Enable_Ident_Num"), Num(nd.Enable_IN));
    e.SetAttribute(QStringLiteral("Ident_Num"), Num(nd.Ident_Num));
    e.SetAttribute(QStringLiteral("BCDtoINT_IN"), Num(nd.BCDtoINT_IN));
    e.SetAttribute(QStringLiteral("Swap_IN"), Num(nd.Swap_Ident));
    e.SetAttribute(QStringLiteral("Node_ID_Type"), Num(nd.Node_ID_Type));
    e.SetAttribute(QStringLiteral("Var_List_Type"), Num(nd.Var_List_Type));
    e.SetAttribute(QStringLiteral("Cut_After"), Num(nd.Cut_After));
    e.SetAttribute(QStringLiteral("Enable_Manufacturer_Specific_Data"), Num(nd.Enable_MS));
    e.SetAttribute(QStringLiteral("Manufacturer_Specific_Data"), Num(nd.Manufacturer_Spec));
    e.SetAttribute(QStringLiteral("MSD_Length"), Num(nd.MSD_Length));
    e.SetAttribute(QStringLiteral("MSD_Offset"), Num(nd.MSD_Offset));
    e.SetAttribute(QStringLiteral("Enable_Access_Number"), Num(nd.Enable_AN));
    e.SetAttribute(QStringLiteral("Access_Number"), Num(nd.Access_Number));
    e.SetAttribute(QStringLiteral("MBus_Type"), Num(nd.MBus_Type));
    e.SetAttribute(QStringLiteral("wMBus_ManID"), nd.wMBus_ManID);
    e.SetAttribute(QStringLiteral("wMBus_Add"), nd.wMBus_Add);
    e.SetAttribute(QStringLiteral("wMBus_Ver"), nd.wMBus_Ver);
    e.SetAttribute(QStringLiteral("wMBus_DevType"), nd.wMBus_DevType);
    e.SetAttribute(QStringLiteral("wMBus_En_Key"), Num(nd.wMBus_En_Key));
    for (int k = 0; k < 16; ++k)
        e.SetAttribute(QStringLiteral("wMBus_Key_%1").arg(k + 1), nd.wMBus_Key[k]);
    e.SetAttribute(QStringLiteral("wMBus_Enable_RSSI"), Num(nd.Enable_RSSI));
    e.SetAttribute(QStringLiteral("wMBus_RSSI"), Num(nd.RSSI));
}

// Each attribute ReadVariable reads is written here, including the four it requires. A saved
// variable can therefore always be loaded again, as long as its description and numbers are
// written unchanged.
void WriteVariable(TXMLNode e, const TVariabile& v)
{
    e.SetAttribute(QStringLiteral("Enable"), Flag(v.Enable));
    e.SetAttribute(QStringLiteral("Desc"), v.Description);
    e.SetAttribute(QStringLiteral("Type"), Num(v.Type_Of_Data));
    e.SetAttribute(QStringLiteral("Fun_Field"), Num(v.Function_Field));
    e.SetAttribute(QStringLiteral("Dim"), Num(v.Dimension));
    e.SetAttribute(QStringLiteral("Unit"), Num(v.Unita));
    e.SetAttribute(QStringLiteral("PositionData"), Num(v.PositionData));
    e.SetAttribute(QStringLiteral("StoNumber"), Num(v.Storage_Number));
    e.SetAttribute(QStringLiteral("Tariff"), Num(v.Tariff));
    e.SetAttribute(QStringLiteral("VIFE"), Num(v.VIFE));
    e.SetAttribute(QStringLiteral("BCDtoINT"), Flag(v.BCDtoINT));
    e.SetAttribute(QStringLiteral("VIF_ASCII"), v.VIF_ASCII);
    e.SetAttribute(QStringLiteral("Length"), Num(v.Length));
    e.SetAttribute(QStringLiteral("Conv_Float"), Flag(v.Conv_Float));
    e.SetAttribute(QStringLiteral("Force_Int32"), Flag(v.Force_Int32));
    e.SetAttribute(QStringLiteral("TP_Mod_Regs"), Flag(v.TP_Mod_Regs));
    e.SetAttribute(QStringLiteral("TP_Mod_Year"), Num(v.TP_Mod_Year));
    e.SetAttribute(QStringLiteral("Position"), Num(v.Position));
    e.SetAttribute(QStringLiteral("Post_Operation"), Num(v.Post_Operation));
}

} // namespace

// Accepts both the signed and the unsigned reading of a 32-bit value. For example, "-1" and
// "4294967295" pass, but "4294967296" and "-2147483649" fail.
bool Valid_wMBus_Add(const QString& Text)
{
    Int64 value = 0;
    return Try_Text_To_Int64(Text, value) && value >= -2147483648LL && value <= 4294967295LL;
}

// Clearing Error first means a successful return always leaves it empty, including when the file
// does not exist.
bool Load_MBus_Network(const QString& FileName, TNodo_List& Nodi_List, QString& Error)
{
    Error.clear();
    if (!FileExists(FileName))
        return true;
    TXMLDocument xml;
    xml.SetActive(true);
    // A parse failure returns the XML library's message without the file name, unlike an attribute
    // error.
    if (!xml.LoadFromFile(FileName)) {
        Error = xml.ErrorMessage();
        return false;
    }
    const TXMLNode root = xml.Root();
    // Nodes and variables are counted from 1 in file order, so that the
    // message names the one that stopped the load.
    Integer node_number = 0, var_number = 0;
    try {
        // Only element children are counted as nodes, so the version comment and any text between
        // elements are skipped. The element's name is not checked; any element under the root is
        // read as a Nodo.
        for (TXMLNode e = root.FirstChild(); e; e = e.NextSibling()) {
            if (e.NodeType() != ntElement)
                continue;
            ++node_number;
            // Reset for each node, so an error in ReadNode itself reports "node N" rather than the
            // last variable of the previous node.
            var_number = 0;
            auto nd = std::make_unique<TNodo>();
            ReadNode(e, *nd);
            // The raw pointer is taken before the move, because nd is empty once it has been moved
            // into the list. Variables are then appended through this pointer.
            TNodo* node = nd.get();
            Nodi_List.push_back(std::move(nd));
            // Each element child of a node is read as a variable, in file order. A node with no
            // child elements loads with an empty Var_List.
            for (TXMLNode ve = e.FirstChild(); ve; ve = ve.NextSibling()) {
                if (ve.NodeType() != ntElement)
                    continue;
                ++var_number;
                auto v = std::make_unique<TVariabile>();
                // Read fully before the push, so a variable that throws is never added. The
                // variables read before it stay in its node.
                ReadVariable(ve, *v);
                node->Var_List.push_back(std::move(v));
            }
        }
    } catch (const TLoadError& e) {
        // Example: the third variable of the second node lacks Dim, so Error becomes "FileName:
        // variable 3 of node 2 has no Dim attribute".
        const QString where = var_number > 0 ? QStringLiteral("variable %1 of node %2").arg(var_number).arg(node_number)
                                             : QStringLiteral("node %1").arg(node_number);
        Error = QStringLiteral("%1: %2%3").arg(FileName, where, e.Message);
        return false;
    }
    return true;
}

bool Save_MBus_Network(const QString& FileName, const TNodo_List& Nodi_List, QString& Error)
{
    TXMLDocument xml;
    xml.SetActive(true);
    // Starts from an empty document, so the file holds only the current Nodi_List and nothing from
    // earlier loads.
    xml.Clear();
    TXMLNode root = xml.AddChild(RootName);
    xml.AddComment(VersionComment);
    for (const auto& nd : Nodi_List) {
        TXMLNode e = root.AddChild(QStringLiteral("Nodo"));
        WriteNode(e, *nd);
        // Variables are written in Var_List order as children of their node, which is the order
        // Load_MBus_Network counts them in.
        for (const auto& v : nd->Var_List)
            WriteVariable(e.AddChild(QStringLiteral("Variabile")), *v);
    }
    // On failure, Error takes the library's message and is not cleared; it is cleared only after a
    // successful write.
    if (!xml.SaveToFile(FileName)) {
        Error = xml.ErrorMessage();
        return false;
    }
    Error.clear();
    return true;
}

// Type_Of_Data stores an index into this list, so new entries must go at the end. Moving an entry
// would change the meaning of every saved file.
const std::array<const char*, 26> Type_Of_Data_Texts = {
    "Energy (Wh)", "Energy (J)", "Volume (m³)", "Mass (Kg)", "On Time", "Operating Time", "Power (W)", "Power (J/h)",
    "Volume Flow (m³/h)", "Volume Flow Ext. (m³/min)", "Volume Flow Ext. (m³/s)", "Mass Flow (Kg/h)",
    "Flow Temperature (°C)", "Return Temperature (°C)", "Temperature Difference (K)", "External Temperature (°C)",
    "Pressure (bar)", "Averaging Duration ", "Actuality Duration", "Type of  Data in VIFE", "Time Point",
    "VIF is in ASCII", "Unit for H.C.A.", "Fabrication No", "(Enhanced) Identification", "Bus Address",
};
// Indexed by the stored Function_Field, from 0 to 3.
const std::array<const char*, 4> Function_Field_Texts = {"Instantaneous Value", "Minimun Value", "Maximum Value",
                                                         "Value During Error State"};
// The entries are not sorted by size ("24" comes after "64"), and the stored Dimension is the
// index. Do not reorder them.
const std::array<const char*, 8> Dimension_Texts = {"8", "16", "32", "64", "24", "48", "32 Real", "Variable Length"};
// Indexes 1 to 6 divide by 10 to the power of the index. Indexes 7 to 12 multiply by 10 to the
// power of (index minus 6); for example, index 9 is " * 1000".
const std::array<const char*, 13> Post_Operation_Texts = {"None", " : 10", " : 100", " : 1000", " : 10000", " : 100000",
                                                          " : 1000000", " * 10", " * 100", " * 1000", " * 10000",
                                                          " * 100000", " * 1000000"};
// Indexed by TNodo::Swap_Ident, where 0 is "None" and 1 is "Type 1".
const std::array<const char*, 2> Swap_Ident_Texts = {"None", "Type 1"};
// Indexed by TNodo::Var_List_Type; 1 means variables are matched by their Position.
const std::array<const char*, 2> Var_List_Type_Texts = {"By Type", "By Position"};
// Indexed by TVariabile::VIFE. The header documents 255 as meaning none, which lies past these 152
// entries, so a caller must check the value before indexing.
const std::array<const char*, 152> VIFE_Texts = {
    "Not Selected",
    "Credit of the nominal local legal currency units",
    "Debit of the nominal local legal currency units",
    "Access Number (transmission count)",
    "Medium (as in fixed header)",
    "Manufacturer (as in fixed header)",
    "Parameter set identification",
    "Model/Version",
    "Hardware Version #",
    "Firmware Version #",
    "Software Version #",
    "Customer Location",
    "Customer",
    "Access Code User",
    "Access Code Operator",
    "Access Code System Operator",
    "Access Code Developer",
    "Password",
    "Error flags (binary)",
    "Error mask",
    "Digital Output (binary)",
    "Digital Input (binary)",
    "Baudrate [Baud]",
    "response delay time [bittimes]",
    "Retry",
    "First storage # for cyclic storage",
    "Last storage # for cyclic storage",
    "Size of storage block",
    "Storage interval [sec(s)..day(s)]",
    "Storage interval month(s)",
    "Storage interval year(s)",
    "Duration since last readout[sec(s)..day(s)]",
    "Start (date/time) of tariff",
    "Duration of tariff (nn=01..11:min to day)",
    "Period of tariff [sec(s) to day(s)]",
    "Period of tariff months(s)",
    "Period of tariff year(s)",
    "dimensionless/ no VIF",
    "Volts ",
    "Ampere",
    "Reset counter",
    "Comulation counter",
    "Control signal",
    "Day of week",
    "Week number",
    "Time point of day change",
    "State of parameter activation",
    "Special supplier information",
    "Duration since last comulation [hour(s)..year(s)]",
    "Operation time battery [hour(s)..year(s)]",
    "Date and time of battery change",
    "Energy MWh",
    "Energy GJ",
    "Volume ",
    "Mass",
    "Volume 0,1 feet^3",
    "Volume 0,1 american gallon",
    "Volume 1 american gallon",
    "Volume flow 0,001 american gallon/min",
    "Volume flow 1 american gallon/min",
    "Volume flow 1 american gallon/h",
    "Power MW",
    "Power GJ/h",
    "Flow Temperature",
    "Return Temperature",
    "Temperature Difference",
    "External Temperature",
    "Cold/Warm Temperature Limit °F",
    "Cold/Worm Temperature Limit °C",
    "Cumul. count max power",
    "per second",
    "per minute",
    "per hour",
    "per day",
    "per week",
    "per month",
    "per year",
    "per revolution/measurement",
    "increment per input pulse on input channel",
    "increment per output pulse on output channel",
    "per liter",
    "per m^3",
    "per kg",
    "per K (Kelvin)",
    "per kWh",
    "per GJ",
    "per kW",
    "per (K*l)(Kelvin*liter) ",
    "per V (Volt)",
    "per A (Ampere)",
    "multiplied by sek",
    "multiplied by sek/V",
    "multiplied by sek/A",
    "start date(/time) of",
    "VIF contains uncorrected unit instead of corrected unit",
    "Accumulation only if positive contributions",
    "Accumulation of abs value only if negative contributions",
    "upper/lower limit value",
    "# of exceeds of lower/upper limit",
    "Date(/time) of begin/end of first/last lower/upper limit exceed",
    "Duration of limit exceed",
    "Duration of first/last",
    "Date(/time) of first/last begin/end",
    "Multiplicative currection factor",
    "Additive correction constant * unit of VIF (offset)",
    "Moltiplicative correction factor: 10^3",
    "future value",
    "next VIFE's and data of this block are manufacturer specific",
    "None",
    "Too many DIFE's",
    "Storage number not implemented",
    "Unit number not implemented",
    "Tariff number not implemented",
    "Function not implemented",
    "Data class not implemented",
    "Data size not implemented",
    "Too many VIFE's",
    "Illegal VIF-Group",
    "Illegal VIF-Exponent",
    "VIF/DIF mismatch",
    "Unimplemented action",
    "No data available (undefined value)",
    "Data overflow",
    "Data underflow",
    "Data error",
    "Premature end of record ",
    "Security Key",
    "Remote control (devicespecific e.g. gas valve)",
    "Operator specific data",
    "Time point second (0 to 59)",
    "Data container for wireless M-Bus protocol",
    "Period of nominal data transmissions [sec(s) to day(s)]",
    "RF level units: dBm",
    "Daylight savings (beginning, ending, deviation) data type K",
    "Listening window management data type L",
    "Remaining battery life time (days)",
    "Number times the meter was stopped",
    "Reactive energy",
    "Apparent energy",
    "Energy",
    "Reactive power",
    "Relative humidity",
    "Volume",
    "Phase U-U (volt. to volt.)",
    "Phase U-I (volt. to current)",
    "Frequency",
    "Apparent power",
    "Reserved for alternate non-metric unit system",
    "Value at base conditions",
    "Value during lower (u= 0), upper (u = 1) limit exceed",
    "Leakage values",
    "Overflow values",
};
