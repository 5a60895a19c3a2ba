// The scan's results as files: the meters of the last wired or wireless scan
// written into M_Bus.xml (new, or appended to the nodes already there) with
// their positions in the internal data array, and the scan reports.
#include "mbus/UMBusScanDecode.h"

#include "platform/Lists.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/CodeTables.h"
#include "shell/UComon.h"

namespace {

// Numbers are written as decimal text, and flags as "1" for true and "0" for false.
QString Num(Int64 Value) { return IntToStr(Value); }
QString Flag(bool Value) { return Value ? QStringLiteral("1") : QStringLiteral("0"); }

// Dim value and positions taken by a record, by its data field.
void Data_Field_Size(const TVariable_MBus& Var, Integer& Dim, Integer& Positions)
{
    // Maps the record's dimension code to a Dim value and the number of positions it takes. For
    // example, dimension 3 gives Dim 4 and two positions. Codes 9 to 12 and 14 give the same pairs
    // as 1 to 4 and 6.
    switch (Var.dimension) {
    case 1: Dim = 0, Positions = 1; break;
    case 2: Dim = 1, Positions = 1; break;
    case 3: Dim = 4, Positions = 2; break;
    case 4: Dim = 2, Positions = 2; break;
    case 5: Dim = 6, Positions = 2; break;
    case 6: Dim = 5, Positions = 3; break;
    case 7: Dim = 3, Positions = 4; break;
    case 9: Dim = 0, Positions = 1; break;
    case 10: Dim = 1, Positions = 1; break;
    case 11: Dim = 4, Positions = 2; break;
    case 12: Dim = 2, Positions = 2; break;
    case 13: {
        // (nbyte + 1) / 2 rounded to the nearest integer, a half to the even one.
        const Integer n = Var.nbyte + 1;
        // Worked examples: nbyte 4 gives n 5 and q 2, so two positions. nbyte 6 gives n 7 and q 3,
        // which rounds up to 4. nbyte 5 gives n 6 and q 3, which stays at 3.
        Integer q = n / 2;
        if (n % 2 != 0 && q % 2 != 0)
            ++q;
        Dim = 7, Positions = q;
        break;
    }
    case 14: Dim = 5, Positions = 3; break;
    // A dimension code that is not listed gives Dim 255 and no positions, so the counter does not
    // move for that record.
    default: Dim = 255, Positions = 0; break;
    }
}

// The running state of one save.
struct TPositions {
    // Counter is the next free position. Last_Dim is the Dim of the last counted record, which
    // records that are not counted repeat. It starts at 0, so an uncounted first record writes Dim
    // 0.
    Integer Counter = 0;
    Integer Last_Dim = 0;
};

QString UST(const TVariable_MBus& Var)
{
    // Builds text such as "(U0S1T2)" from device 0, storage number 1 and tariff 2.
    return QStringLiteral("(U") + Num(Var.device) + QLatin1Char('S') + Num(Var.storage_number) + QLatin1Char('T')
           + Num(Var.tarif) + QLatin1Char(')');
}

// One "Variabile" of M_Bus.xml. A record that does not count keeps the
// counter, writes Length "0" and repeats the last Dim.
void Add_Variabile(TXMLNode Node, const TVariable_MBus& Var, Integer Position, bool Enabled, bool Counted,
                   const TSaveConfXML& DataIn, bool Check_BCD, TPositions& Pos)
{
    // An uncounted record keeps the previous Dim and adds zero positions, so it leaves the counter
    // where it was.
    Integer dim = Pos.Last_Dim, positions = 0;
    if (Counted) {
        Data_Field_Size(Var, dim, positions);
        Pos.Last_Dim = dim;
    }
    // Code 12 leaves out ModReg and ModScale and writes the three BACnet attributes in their
    // place.
    const bool bacnet = DataIn.XML_Code_Dev == 12;
    TXMLNode v = Node.AddChild(QStringLiteral("Variabile"));
    v.SetAttribute(QStringLiteral("Enable"), Flag(Enabled));
    v.SetAttribute(QStringLiteral("Position"), Num(Position));
    v.SetAttribute(QStringLiteral("Desc"), Var.Desc_Type_Data + QLatin1Char(' ') + UST(Var));
    v.SetAttribute(QStringLiteral("Type"), Num(Var.type_data));
    // VIF_ASCII is filled only for type 21. Every other type writes it empty.
    v.SetAttribute(QStringLiteral("VIF_ASCII"), Var.type_data == 21 ? Var.VIF_ASCII : QString());
    // Swaps function field values 1 and 2; any other value is written unchanged.
    const Integer fun = Var.function_fild == 1 ? 2 : Var.function_fild == 2 ? 1 : Var.function_fild;
    v.SetAttribute(QStringLiteral("Fun_Field"), Num(fun));
    // Only a counted record of dimension 13 carries its byte count. Every other record writes "0".
    v.SetAttribute(QStringLiteral("Length"), Num(Counted && Var.dimension == 13 ? Var.nbyte : 0));
    if (!bacnet)
        v.SetAttribute(QStringLiteral("ModReg"), Num(Pos.Counter));
    v.SetAttribute(QStringLiteral("Dim"), Num(dim));
    v.SetAttribute(QStringLiteral("Unit"), Num(Var.device));
    v.SetAttribute(QStringLiteral("StoNumber"), Num(Var.storage_number));
    v.SetAttribute(QStringLiteral("Tariff"), Num(Var.tarif));
    v.SetAttribute(QStringLiteral("VIFE"), Num(Var.Type_Data_Vife));
    if (bacnet) {
        v.SetAttribute(QStringLiteral("BACnet_EngUnits"), Num(Get_BACnet_Eng_Unit(Var.type_data, Var.Type_Data_Vife)));
        v.SetAttribute(QStringLiteral("BACnet_DataType"), QStringLiteral("0"));
        v.SetAttribute(QStringLiteral("Post_Operation"), QStringLiteral("0"));
    } else {
        v.SetAttribute(QStringLiteral("ModScale"), QStringLiteral("0"));
    }
    // BCDtoINT is "1" only when the record is BCD and the caller asked for the BCD check.
    v.SetAttribute(QStringLiteral("BCDtoINT"), Flag(Var.Is_BCD && Check_BCD));
    v.SetAttribute(QStringLiteral("SWAP"), QStringLiteral("0"));
    // Worked example: with the counter at 10, a dimension 3 record writes ModReg 10 and leaves the
    // counter at 12 for the next record.
    Pos.Counter += positions;
}

// A new document with the root "M-Bus_Network", or the file to append to
// with its document element as the root.
TXMLNode Open_Network(TXMLDocument& Xml, const TSaveConfXML& DataIn)
{
    // The document is cleared before it is loaded or built, so nothing from an earlier use remains
    // in it.
    Xml.SetActive(true);
    Xml.Clear();
    if (DataIn.Append == 1) {
        // A load failure throws before anything is saved, so the existing file stays as it was.
        if (!Xml.LoadFromFile(DataIn.File_Name))
            throw EScanFileError(Xml.ErrorMessage());
        // Nodes go under the document element, whatever stands before it.
        return Xml.Root();
    }
    // Without Append set to 1, a fresh root replaces whatever the file held once the document is
    // saved.
    return Xml.AddChild(QStringLiteral("M-Bus_Network"));
}

void Save_Document(TXMLDocument& Xml, const QString& FileName)
{
    // A failed save throws, with the document's own message as the text.
    if (!Xml.SaveToFile(FileName))
        throw EScanFileError(Xml.ErrorMessage());
}

// The node attributes that the BACnet converter model (code 12) writes as "0".
void Set_Zero_Node_Attributes(TXMLNode Node)
{
    for (const char* name : {"Node_State", "Ident_Num", "BCDtoINT_IN", "Swap_IN", "Var_List_Type", "NS_VarType", "IN_VarType"})
        Node.SetAttribute(QString::fromLatin1(name), QStringLiteral("0"));
}

// The start position of meter I; the counter stays where it is when the
// list of start positions has no entry for it.
void Meter_Start(const TSaveConfXML& DataIn, size_t I, TPositions& Pos)
{
    // When SMN_Array has fewer entries than there are meters, the later meters carry on from the
    // position where the previous meter ended.
    if (DataIn.StartModnode == 1 && I < DataIn.SMN_Array.size())
        Pos.Counter = DataIn.SMN_Array[I];
}

// The record in the reports: attributes and twelve text children.
void Add_Report_Variable(TXMLNode Node, const TVariable_MBus& Var)
{
    TXMLNode v = Node.AddChild(QStringLiteral("Variable"));
    v.SetAttribute(QStringLiteral("Value"), Var.ValueStr);
    v.SetAttribute(QStringLiteral("Type"), Var.Desc_Type_Data);
    v.SetAttribute(QStringLiteral("UST"), UST(Var));
    // The children are written in this order. Type and Value appear both as attributes and as
    // children.
    const std::pair<const char*, QString> texts[] = {
        {"Storage_Number", Num(Var.storage_number)},
        {"Tariff", Num(Var.tarif)},
        {"Unit", Num(Var.device)},
        {"Data_Field", Var.DataFieldStr},
        {"Function_Field", Var.FunctionFieldStr},
        {"Type", Var.Desc_Type_Data},
        {"Value", Var.ValueStr},
        {"DIF", Var.DIF},
        {"VIF", QLatin1Char('$') + IntToHex(Var.VIF, 2)},
        {"DIFE", Var.DIFE},
        {"VIFE", Var.VIFE},
        {"DATA", QLatin1Char('$') + Var.totdati},
    };
    for (const auto& [name, text] : texts)
        v.AddChild(QString::fromLatin1(name)).SetText(text);
}

} // namespace

bool TMBusScanDecode::Save_XML_Conf_Wired(const TSaveConfXML& DataIn, bool Check_BCD)
{
    // An absent or empty list returns false before any file is opened.
    if (!Wired_Slave_List || Wired_Slave_List->Count() == 0)
        return false;
    // A node counts as unticked only when it exists, a callback is set, and the callback answers
    // false. Meters and records with no tree node are always treated as ticked.
    auto unticked = [this](void* node) { return node != nullptr && Node_Ticked && !Node_Ticked(node); };
    TXMLDocument xml;
    TXMLNode parent = Open_Network(xml, DataIn);
    const Integer code = DataIn.XML_Code_Dev;
    // Models 4 and 7 put every node under one Group that carries the baud and parity indexes.
    if (code == 4 || code == 7) {
        parent = parent.AddChild(QStringLiteral("Group"));
        parent.SetAttribute(QStringLiteral("Baudrate"), Num(DataIn.Index_Baud));
        parent.SetAttribute(QStringLiteral("Parity"), Num(DataIn.Index_Par));
    }
    TPositions pos;
    // Positions start at Mod_Start. Meter_Start may then move the counter to each meter's own
    // start.
    pos.Counter = DataIn.Mod_Start;
    for (Integer i = 0; i < Wired_Slave_List->Count(); ++i) {
        const auto* slave = static_cast<const TSlave_MBus*>(Wired_Slave_List->Items(i));
        Meter_Start(DataIn, size_t(i), pos);
        TXMLNode n = parent.AddChild(QStringLiteral("Nodo"));
        n.SetAttribute(QStringLiteral("Node_Enable"), Flag(!unticked(slave->Node)));
        // Models 2, 4, 5, 7 and 8 also carry the primary address as ID.
        if (Code_In(code, {2, 4, 5, 7, 8}))
            n.SetAttribute(QStringLiteral("ID"), Num(slave->Primary_Addresss));
        if (code == 4 || code == 7)
            n.SetAttribute(QStringLiteral("Secondary_address"), slave->Secondary_Addresss);
        n.SetAttribute(QStringLiteral("ID_Primary"), Num(slave->Primary_Addresss));
        n.SetAttribute(QStringLiteral("ID_Secondary"), slave->Secondary_Addresss);
        n.SetAttribute(QStringLiteral("Node_ID_Type"), Num(DataIn.Node_ID_Type));
        n.SetAttribute(QStringLiteral("Descrizione"), slave->descManufacture);
        n.SetAttribute(QStringLiteral("Send_SND_NKE"), Flag(DataIn.SND_NKE == 1));
        n.SetAttribute(QStringLiteral("Reset_App"), Flag(DataIn.Reset_App == 1));
        n.SetAttribute(QStringLiteral("Cut_After"), Num(DataIn.Cut_After));
        // Models 12, 13 and 14 mark the node with MBus_Type "1". Model 12 also zeroes its node
        // attributes.
        if (code == 12) {
            n.SetAttribute(QStringLiteral("MBus_Type"), QStringLiteral("1"));
            Set_Zero_Node_Attributes(n);
        }
        if (code == 13 || code == 14)
            n.SetAttribute(QStringLiteral("MBus_Type"), QStringLiteral("1"));
        // Worked example: with the counter at 100 and both enabled, Node_State is 100, Ident_Num
        // is 101, and the records start at 103. A disabled one writes "0" and takes no positions.
        if (DataIn.StartModnode == 1 && Code_In(code, {0, 1, 9, 13, 14})) {
            n.SetAttribute(QStringLiteral("Node_State"), DataIn.En_NodeState ? Num(pos.Counter) : QStringLiteral("0"));
            if (DataIn.En_NodeState)
                pos.Counter += 1;
            n.SetAttribute(QStringLiteral("Ident_Num"), DataIn.En_IdeNum ? Num(pos.Counter) : QStringLiteral("0"));
            if (DataIn.En_IdeNum)
                pos.Counter += 2;
        }
        // Position is the record's 1-based place in the meter's list.
        for (size_t r = 0; r < slave->List_Var.size(); ++r) {
            const TVariable_MBus& var = *slave->List_Var[r];
            // Unticked in the tree, or left unticked by the parser.
            const bool off = unticked(var.Node) || !var.Enable;
            // A switched-off record still takes its positions unless start positions are in use.
            // With start positions, it writes Length "0" and leaves the counter where it was.
            Add_Variabile(n, var, Integer(r + 1), !off, !(DataIn.StartModnode == 1 && off), DataIn, Check_BCD, pos);
        }
    }
    Save_Document(xml, DataIn.File_Name);
    return true;
}

bool TMBusScanDecode::Save_XML_Conf_Wireless(const TSaveConfXML& DataIn, bool Check_BCD)
{
    // An absent or empty list returns false before any file is opened.
    if (!Wireless_Slave_List || Wireless_Slave_List->Count() == 0)
        return false;
    TXMLDocument xml;
    TXMLNode root = Open_Network(xml, DataIn);
    const Integer code = DataIn.XML_Code_Dev;
    TPositions pos;
    pos.Counter = DataIn.Mod_Start;
    for (Integer i = 0; i < Wireless_Slave_List->Count(); ++i) {
        const auto* meter = static_cast<const TSlave_wMBus*>(Wireless_Slave_List->Items(i));
        Meter_Start(DataIn, size_t(i), pos);
        TXMLNode n = root.AddChild(QStringLiteral("Nodo"));
        // For wireless meters, Node_Enable comes from the meter's own Enable flag, not from the
        // tree.
        n.SetAttribute(QStringLiteral("Node_Enable"), Flag(meter->Enable));
        // Wireless nodes write the fixed value "1" for every address attribute. Model 10 is
        // included here.
        if (Code_In(code, {2, 4, 5, 7, 8, 10}))
            n.SetAttribute(QStringLiteral("ID"), QStringLiteral("1"));
        if (code == 4 || code == 7)
            n.SetAttribute(QStringLiteral("Secondary_address"), QStringLiteral("1"));
        n.SetAttribute(QStringLiteral("ID_Primary"), QStringLiteral("1"));
        n.SetAttribute(QStringLiteral("ID_Secondary"), QStringLiteral("1"));
        n.SetAttribute(QStringLiteral("Node_ID_Type"), QStringLiteral("0"));
        n.SetAttribute(QStringLiteral("Descrizione"), meter->ALA_Manu_str);
        n.SetAttribute(QStringLiteral("Send_SND_NKE"), QStringLiteral("0"));
        n.SetAttribute(QStringLiteral("Reset_App"), QStringLiteral("0"));
        n.SetAttribute(QStringLiteral("Cut_After"), QStringLiteral("3"));
        if (code == 12) {
            Set_Zero_Node_Attributes(n);
        } else if (DataIn.StartModnode == 1 && Code_In(code, {0, 1, 9, 13, 14})) {
            n.SetAttribute(QStringLiteral("Node_State"), DataIn.En_NodeState ? Num(pos.Counter) : QStringLiteral("0"));
            if (DataIn.En_NodeState)
                pos.Counter += 2;
            n.SetAttribute(QStringLiteral("Ident_Num"), DataIn.En_IdeNum ? Num(pos.Counter) : QStringLiteral("0"));
            if (DataIn.En_IdeNum)
                pos.Counter += 1;
        }
        // Every wireless node gets MBus_Type "0", whatever the model.
        n.SetAttribute(QStringLiteral("MBus_Type"), QStringLiteral("0"));
        n.SetAttribute(QStringLiteral("wMBus_ManID"), Num(meter->ALA_Manufacturer));
        n.SetAttribute(QStringLiteral("wMBus_Add"), Num(Integer(meter->ALA_Address)));
        n.SetAttribute(QStringLiteral("wMBus_Ver"), Num(meter->ALA_Version));
        n.SetAttribute(QStringLiteral("wMBus_DevType"), Num(meter->ALA_DeviceType));
        n.SetAttribute(QStringLiteral("wMBus_En_Key"), Flag(meter->Enable_Key));
        // Writes the sixteen key bytes as wMBus_Key_1 to wMBus_Key_16, each as a decimal value.
        for (size_t k = 0; k < meter->Key.size(); ++k)
            n.SetAttribute(QStringLiteral("wMBus_Key_") + Num(Int64(k + 1)), Num(meter->Key[k]));
        for (size_t r = 0; r < meter->List_Var.size(); ++r) {
            const TVariable_MBus& var = *meter->List_Var[r];
            // Only records marked Real_Wireless_Var are written. Position still follows the list
            // index, so if records 1 and 3 are the real ones, they are written with Positions 1
            // and 3.
            if (!var.Real_Wireless_Var)
                continue;
            Add_Variabile(n, var, Integer(r + 1), var.Enable, !(DataIn.StartModnode == 1 && !var.Enable), DataIn, Check_BCD, pos);
        }
    }
    Save_Document(xml, DataIn.File_Name);
    return true;
}

// The wired report is written even when the list is empty or absent, holding only its root in that
// case. A failed save sets LastError instead of throwing.
void TMBusScanDecode::Save_XML_File_DLL()
{
    TXMLDocument xml;
    xml.SetActive(true);
    TXMLNode root = xml.AddChild(QStringLiteral("SCAN_M-Bus_Wired"));
    for (Integer i = 0; Wired_Slave_List && i < Wired_Slave_List->Count(); ++i) {
        const auto* slave = static_cast<const TSlave_MBus*>(Wired_Slave_List->Items(i));
        TXMLNode n = root.AddChild(QStringLiteral("Node"));
        n.SetAttribute(QStringLiteral("Primary_Address"), Num(slave->Primary_Addresss));
        n.SetAttribute(QStringLiteral("Secondary_Address"), slave->Secondary_Addresss);
        // The manufacturer is written as its description followed by its code in parentheses.
        n.SetAttribute(QStringLiteral("Manufacturer"),
                       slave->descManufacture + QStringLiteral(" (") + Num(slave->Manufacture) + QLatin1Char(')'));
        n.SetAttribute(QStringLiteral("Version"), Num(slave->Version));
        n.SetAttribute(QStringLiteral("Type"), Num(slave->Medium));
        for (const auto& var : slave->List_Var)
            Add_Report_Variable(n, *var);
    }
    if (!xml.SaveToFile(SaveXMLFile))
        SetLastError(xml.ErrorMessage());
}

// The wireless report is written even when the list is empty or absent. A failed save sets
// LastError instead of throwing.
void TMBusScanDecode::Save_Wireless_XML_File_DLL()
{
    TXMLDocument xml;
    xml.SetActive(true);
    TXMLNode root = xml.AddChild(QStringLiteral("SCAN_M-Bus_Wireless"));
    for (Integer i = 0; Wireless_Slave_List && i < Wireless_Slave_List->Count(); ++i) {
        const auto* meter = static_cast<const TSlave_wMBus*>(Wireless_Slave_List->Items(i));
        TXMLNode n = root.AddChild(QStringLiteral("Node"));
        n.SetAttribute(QStringLiteral("Manufacturer"), meter->ALA_Manu_str);
        // The address is written as eight hexadecimal digits.
        n.SetAttribute(QStringLiteral("Address"), IntToHex(meter->ALA_Address, 8));
        n.SetAttribute(QStringLiteral("Version"), Num(meter->ALA_Version));
        n.SetAttribute(QStringLiteral("Device_Type"), Num(meter->ALA_DeviceType));
        // Written as the words "True" or "False", unlike the "1"/"0" flags used in M_Bus.xml.
        n.SetAttribute(QStringLiteral("Cripted"), meter->Cripted ? QStringLiteral("True") : QStringLiteral("False"));
        for (const auto& var : meter->List_Var)
            Add_Report_Variable(n, *var);
    }
    if (!xml.SaveToFile(SaveXMLFile))
        SetLastError(xml.ErrorMessage());
}
