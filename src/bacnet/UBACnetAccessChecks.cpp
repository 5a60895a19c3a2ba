// The checks the OK button runs over both tables, and the byte count that
// the read table's NByte hint shows.

#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetAccessColumns.h"

#include "shell/TextChecks.h"
#include "shell/ULanguage.h"

#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/StringList.h"

#include <iterator>

namespace {

// BACnet object-type numbers.
enum : Integer {
    otAnalog_Input = 0,
    otAnalog_Output = 1,
    otAnalog_Value = 2,
    otBinary_Input = 3,
    otBinary_Output = 4,
    otBinary_Value = 5,
    otMulti_State_Input = 13,
    otMulti_State_Output = 14,
    otMulti_State_Value = 19,
    otLife_Safety_Point = 21,
    otLife_Safety_Zone = 22,
    otAccumulator = 23,
    otInteger_Value = 45,
    otLarge_Analog_Value = 46,
    otPositive_Integer_Value = 48,
};

// BACnet property numbers.
enum : Integer {
    prEvent_State = 36,
    prNumber_Of_States = 74,
    prObject_Identifier = 75,
    prObject_Type = 79,
    prPolarity = 84,
    prPresent_Value = 85,
    prStatus_Flags = 111,
    prUnits = 117,
    prPreScale = 185,
    prScale = 187,
};

// Find compares Name against the trimmed, upper-cased cell text, so Name must be stored in upper
// case.
struct TNamed {
    const char* Name;  // upper case
    Integer Code;
};

// Every object type a request may name; the write table refuses the inputs
// and the accumulator.
const TNamed Object_Types[] = {
    {"ACCUMULATOR", otAccumulator},
    {"MULTI-STATE INPUT", otMulti_State_Input},
    {"MULTI-STATE OUTPUT", otMulti_State_Output},
    {"ANALOG INPUT", otAnalog_Input},
    {"ANALOG OUTPUT", otAnalog_Output},
    {"BINARY INPUT", otBinary_Input},
    {"BINARY OUTPUT", otBinary_Output},
    {"INTEGER VALUE", otInteger_Value},
    {"LARGE ANALOG VALUE", otLarge_Analog_Value},
    {"POSITIVE INTEGER VALUE", otPositive_Integer_Value},
    {"MULTI-STATE VALUE", otMulti_State_Value},
    {"ANALOG VALUE", otAnalog_Value},
    {"BINARY VALUE", otBinary_Value},
    {"LIFE SAFETY POINT", otLife_Safety_Point},
    {"LIFE SAFETY ZONE", otLife_Safety_Zone},
};

// A property name includes its number in parentheses, so plain "Present Value" matches nothing,
// falls to the numeric path, and is refused there because it does not convert.
const TNamed Properties[] = {
    {"PRESENT VALUE (85)", prPresent_Value},     {"OBJECT IDENTIFIER (75)", prObject_Identifier},
    {"UNITS (117)", prUnits},                    {"SCALE (187)", prScale},
    {"PRESCALE (185)", prPreScale},              {"POLARITY (84)", prPolarity},
    {"EVENT STATE (36)", prEvent_State},         {"STATUS FLAGS (111)", prStatus_Flags},
    {"OBJECT TYPE (79)", prObject_Type},         {"NUMBER OF STATES (74)", prNumber_Of_States},
};

// Every code is 0 or more, so -1 cannot be mistaken for an entry; callers read it as "not a name"
// and then try the text as a number.
Integer Find(const TNamed* table, size_t count, const QString& text)
{
    const QString key = text.trimmed().toUpper();
    for (size_t i = 0; i < count; ++i)
        if (key == QLatin1String(table[i].Name))
            return table[i].Code;
    return -1;
}

bool Is_Proprietary_Object(Integer ObjType) { return ObjType >= 128 && ObjType <= 1023; }
bool Is_Multi_State(Integer t)
{
    return t == otMulti_State_Input || t == otMulti_State_Output || t == otMulti_State_Value;
}
bool Is_Binary(Integer t) { return t == otBinary_Input || t == otBinary_Output || t == otBinary_Value; }

// Whether a named property suits a read request of the object type.
bool Suits(Integer Property, Integer ObjType)
{
    // Properties not listed, such as Present Value or Event State, suit every type. For example,
    // Units on Binary Value (5) gives false, and Check_Property then refuses the row.
    switch (Property) {
    case prUnits: return !Is_Multi_State(ObjType) && !Is_Binary(ObjType);
    case prScale:
    case prPreScale: return ObjType == otAccumulator;
    case prPolarity: return Is_Binary(ObjType);
    case prNumber_Of_States: return Is_Multi_State(ObjType);
    default: return true;
    }
}

// Bytes of a named property other than Present Value; 0 for none.
Integer Property_Size(Integer Property)
{
    // Present Value gives 0 here because its size depends on the object type; Str_Hint_Read asks
    // Present_Value_Size for it instead.
    switch (Property) {
    case prObject_Identifier:
    case prUnits:
    case prEvent_State:
    case prNumber_Of_States: return 4;
    case prScale:
    case prPolarity:
    case prStatus_Flags: return 1;
    case prPreScale: return 5;
    case prObject_Type: return 2;
    default: return 0;
    }
}

// Bytes of an object type's Present Value; 0 for a proprietary type.
Integer Present_Value_Size(Integer ObjType)
{
    // A proprietary type has no known size, so the NByte hint stays empty.
    if (Is_Proprietary_Object(ObjType))
        return 0;
    if (Is_Binary(ObjType))
        return 1;
    if (ObjType == otLife_Safety_Point || ObjType == otLife_Safety_Zone)
        return 2;
    if (ObjType == otLarge_Analog_Value)
        return 8;
    // The analog, multi-state, accumulator and integer types all end here; for example, Analog
    // Input (0) gives 4.
    return 4;
}

// The integer reading of a cell, -1 when it does not convert.
Integer Cell_Int(TExColumnGrid* Grid, Integer Col, Integer Row)
{
    // -1 lies below the lower bound of every range the checks apply, so an empty or non-numeric
    // cell always fails its range.
    return Text_To_Int(Grid->GetCellEx(Col, Row), -1);
}

bool In_Range(Integer Value, Integer Low, Integer High) { return Value >= Low && Value <= High; }

// Spaces and case are ignored, so " y " counts as Y.
bool Is_Y(const QString& Text) { return Text.trimmed().toUpper() == QLatin1String("Y"); }

} // namespace

// ------------------------------------------------------------ the named rules

Integer TFBACnetAccess::Check_Object_Type(const QString& Text, TBACnet_Table Table)
{
    const Integer code = Find(Object_Types, std::size(Object_Types), Text);
    if (code >= 0) {
        // Only the write table refuses these four types: "analog input" gives -1 for btWrite and 0
        // for btRead.
        const bool input = code == otAccumulator || code == otMulti_State_Input || code == otAnalog_Input ||
                           code == otBinary_Input;
        return Table == btWrite && input ? -1 : code;
    }
    // Unnamed text is accepted only as a proprietary number: "200" gives 200, while "2" gives -1
    // even though 2 is Analog Value's code.
    const Integer number = Text_To_Int(Text.trimmed(), -1);
    return Is_Proprietary_Object(number) ? number : -1;
}

Integer TFBACnetAccess::Check_Property(const QString& Text, TBACnet_Table Table, Integer ObjType)
{
    const Integer code = Find(Properties, std::size(Properties), Text);
    if (code >= 0) {
        // A write request may name only Present Value; for a read request, Suits decides whether
        // the named property fits the object type.
        if (Table == btWrite)
            return code == prPresent_Value ? code : -1;
        return Suits(code, ObjType) ? code : -1;
    }
    // An unnamed number from 512 to 4184303 passes for either table whatever the object type; for
    // example, "600" gives 600.
    const Integer number = Text_To_Int(Text.trimmed(), -1);
    return In_Range(number, 512, 4184303) ? number : -1;
}

QString TFBACnetAccess::Aspected_Data_Type_Value(Integer ObjType, Integer Property)
{
    // Only Present Value has an expected type; the input, accumulator and life safety types fall
    // to the default case and give an empty text.
    if (Property != prPresent_Value)
        return QString();
    switch (ObjType) {
    case otMulti_State_Output:
    case otMulti_State_Value:
    case otPositive_Integer_Value: return QStringLiteral("Unsigned Int");
    case otInteger_Value: return QStringLiteral("Signed Int");
    case otAnalog_Output:
    case otAnalog_Value: return QStringLiteral("Real");
    case otLarge_Analog_Value: return QStringLiteral("Double");
    case otBinary_Output:
    case otBinary_Value: return QStringLiteral("Enumerated");
    default: return QString();
    }
}

Integer TFBACnetAccess::Check_Data_Type(const QString& Text, Integer ObjType, Integer Property)
{
    // Other properties and proprietary types accept any data type. A write row only reaches this
    // point with Present Value or a property number from 512 up.
    if (Property != prPresent_Value || Is_Proprietary_Object(ObjType))
        return 0;
    const QString expected = Aspected_Data_Type_Value(ObjType, Property);
    if (expected.isEmpty())
        return -1;  // the life safety types take no data type
    // Case and surrounding spaces are ignored: Analog Value with "real" passes, and with "Double"
    // it is refused.
    return Text.trimmed().toUpper() == expected.toUpper() ? 0 : -1;
}

Integer TFBACnetAccess::Check_Num_Byte_Max(const QString& DataType)
{
    const QString t = DataType.trimmed().toUpper();
    if (t == QLatin1String("NULL"))
        return 0;
    if (t == QLatin1String("BOOLEAN"))
        return 1;
    for (const char* four : {"UNSIGNED INT", "SIGNED INT", "REAL", "ENUMERATED", "DATE", "TIME", "OBJECT ID"})
        if (t == QLatin1String(four))
            return 4;
    if (t == QLatin1String("DOUBLE"))
        return 8;
    if (t == QLatin1String("BIT STRING"))
        return 120;
    // Octet String, Character String and any unknown text allow up to 255 bytes.
    return 255;
}

// ------------------------------------------------------------ the rows

void TFBACnetAccess::Row_Error(TBACnet_Table Table, Integer Row, const QString& Fault)
{
    FTables->Row_Error(Table, Row, Fault);
}

bool TFBACnetAccess::Check_Dest_Add(const QString& Address, Integer N, TBACnet_Table Table, Integer Row)
{
    const bool read = Table == btRead;
    QString rest = Address.trimmed();
    Integer count = 0;
    // The loop walks the comma-separated list, counting bytes; each byte must be 0 to 255, and
    // there must be exactly N of them. With N = 3, "10, 20,30" passes, "1,2,3,4" stops at the
    // fourth byte as too many, and "10,20," ends with 2 bytes, too few.
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString part = (comma < 0 ? rest : rest.left(comma)).trimmed();
        if (!In_Range(Text_To_Int(part, -1), 0, 255)) {
            Row_Error(Table, Row, Lang_Text(read ? 1382 : 1383));
            return true;
        }
        if (++count > N) {
            Row_Error(Table, Row, Lang_Text(read ? 1384 : 1385));
            return true;
        }
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
    // An empty address has too few bytes as well.
    if (count < N) {
        Row_Error(Table, Row, Lang_Text(read ? 1388 : 1389));
        return true;
    }
    return false;
}

bool TFBACnetAccess::Check_Destination(TExColumnGrid* Grid, TBACnet_Table Table, Integer Row, Integer FirstCol)
{
    const bool read = Table == btRead;
    auto fail = [&](Integer read_text, Integer write_text) {
        Row_Error(Table, Row, Lang_Text(read ? read_text : write_text));
        return false;
    };
    // The destination network must be 1 to 65535 whatever the length form.
    if (!In_Range(Cell_Int(Grid, FirstCol, Row), 1, 65535))
        return fail(1370, 1375);
    const QString length = Grid->GetCellEx(FirstCol + 1, Row);
    const QString address = Grid->GetCellEx(FirstCol + 2, Row);
    Integer n = 0;
    // A numeric length picks the address form: 1 is one byte (0 to 255), 2 is a number (1 to
    // 65535), and 6 is an IP with a port; any other number, such as 3, is refused.
    if (Try_Text_To_Int(length, n)) {
        switch (n) {
        // fail returns false, so the || shows the message and still gives false when the address
        // is out of range.
        case 1: return In_Range(Text_To_Int(address, -1), 0, 255) || fail(1372, 1377);
        case 2: return In_Range(Text_To_Int(address, -1), 1, 65535) || fail(1373, 1378);
        case 6: {
            Byte b1, b2, b3, b4;
            Word port;
            return Parse_IP_Port(address.trimmed(), b1, b2, b3, b4, port) || fail(1374, 1379);
        }
        default: return fail(1371, 1376);
        }
    }
    // Otherwise the length must be M1 to M8. For example, "m3" sends N = 3 to Check_Dest_Add, and
    // its true (refused) is inverted into this function's false.
    const QString m = length.trimmed().toUpper();
    if (m.size() != 2 || m[0] != QLatin1Char('M') || m[1] < QLatin1Char('1') || m[1] > QLatin1Char('8'))
        return fail(1386, 1387);
    return !Check_Dest_Add(address, m[1].digitValue(), Table, Row);
}

bool TFBACnetAccess::Check_Read_Row(Integer r)
{
    TExColumnGrid* g = ACG1;
    auto fail = [&](Integer text) {
        Row_Error(btRead, r, Lang_Text(text));
        return false;
    };
    const QString key = g->GetCellEx(Col_Address, r);
    Byte b1, b2, b3, b4;
    // For BACnet/IP the row fails when IP_Text_To_Bytes returns true; for MS/TP the key must be a
    // station number from 0 to 254; any other link type checks no address.
    if (App_BACnet_Type == 0 && IP_Text_To_Bytes(key, b1, b2, b3, b4))
        return fail(1338);
    if (App_BACnet_Type == 1 && !In_Range(Text_To_Int(key, -1), 0, 254))
        return fail(1339);
    const Integer type = Check_Object_Type(g->GetCellEx(Col_Object_Type, r), btRead);
    if (type < 0)
        return fail(1340);
    // The instance is read as 64 bits so that the whole 0 to 4294967295 range fits; unconvertible
    // text gives -1 and fails.
    const Int64 instance = Text_To_Int64(g->GetCellEx(Read_Col_Instance, r), -1);
    if (instance < 0 || instance > 4294967295LL)
        return fail(1341);
    if (Check_Property(g->GetCellEx(Read_Col_Property, r), btRead, type) < 0)
        return fail(1342);
    // NByte only has to lie in 0 to 255 whatever the property; the cell's hint shows the size the
    // value takes.
    if (!In_Range(Cell_Int(g, Read_Col_NByte, r), 0, 255))
        return fail(1343);
    // The destination fields are checked only when Enable_Destination is Y; Check_Destination has
    // already shown its message, so no second one follows.
    if (Is_Y(g->GetCellEx(Read_Col_En_Dest, r)) && !Check_Destination(g, btRead, r, Read_Col_D_Net))
        return false;
    if (!In_Range(Cell_Int(g, Read_Col_Poll_Time, r), 0, 100000000))
        return fail(1344);
    if (!In_Range(Cell_Int(g, Read_Col_Max_Err, r), 0, 65535))
        return fail(1345);
    // The factor is checked only when FloatToInt, upper-cased but not trimmed, is Y. It is parsed
    // with the separator Controllo_dati reads, and only whether it converts matters.
    float factor = 0;
    if (g->GetCellEx(Read_Col_Float_To_Int, r).toUpper() == QLatin1String("Y") &&
        !Text_To_Float(g->GetCellEx(Read_Col_Molt_Factor, r), FSeparator, factor))
        return fail(1398);
    return true;
}

bool TFBACnetAccess::Check_Write_Row(Integer r)
{
    TExColumnGrid* g = ACG2;
    auto fail = [&](const QString& text) {
        Row_Error(btWrite, r, text);
        return false;
    };
    const QString key = g->GetCellEx(Col_Address, r);
    Byte b1, b2, b3, b4;
    if (App_BACnet_Type == 0 && IP_Text_To_Bytes(key, b1, b2, b3, b4))
        return fail(Lang_Text(1347));
    if (App_BACnet_Type == 1 && !In_Range(Text_To_Int(key, -1), 0, 254))
        return fail(Lang_Text(1348));
    const Integer type = Check_Object_Type(g->GetCellEx(Col_Object_Type, r), btWrite);
    if (type < 0)
        return fail(Lang_Text(1349));
    const Int64 instance = Text_To_Int64(g->GetCellEx(Write_Col_Instance, r), -1);
    if (instance < 0 || instance > 4294967295LL)
        return fail(Lang_Text(1350));
    const Integer property = Check_Property(g->GetCellEx(Write_Col_Property, r), btWrite, type);
    if (property < 0)
        return fail(Lang_Text(1351));
    const QString data_type = g->GetCellEx(Write_Col_Data_Type, r);
    // The message names the expected type when there is one (for example "Real" for Analog Value);
    // the life safety types get the plain text.
    if (Check_Data_Type(data_type, type, property) < 0) {
        const QString expected = Aspected_Data_Type_Value(type, property);
        return fail(expected.isEmpty() ? Lang_Text(1352) : Lang_Text(1358) + expected);
    }
    if (!In_Range(Cell_Int(g, Write_Col_Priority, r), 0, 16))
        return fail(Lang_Text(1353));
    // The upper bound comes from the data type text, not the object type: "Double" allows 0 to 8,
    // "Bit String" 0 to 120, and the bound is appended to the message.
    const Integer max_bytes = Check_Num_Byte_Max(data_type);
    if (!In_Range(Cell_Int(g, Write_Col_NByte, r), 0, max_bytes))
        return fail(Lang_Text(1354) + QString::number(max_bytes));
    if (Is_Y(g->GetCellEx(Write_Col_En_Dest, r)) && !Check_Destination(g, btWrite, r, Write_Col_D_Net))
        return false;
    // The poll time is checked only on rows whose OnTimer is Y.
    if (g->GetCellEx(Write_Col_Timer, r).toUpper() == QLatin1String("Y") &&
        !In_Range(Cell_Int(g, Write_Col_Poll_Time, r), 0, 100000000))
        return fail(Lang_Text(1355));
    if (!In_Range(Cell_Int(g, Write_Col_Max_Err, r), 0, 65535))
        return fail(Lang_Text(1356));
    float factor = 0;
    if (g->GetCellEx(Write_Col_Int_To_Float, r).toUpper() == QLatin1String("Y") &&
        !Text_To_Float(g->GetCellEx(Write_Col_Molt_Factor, r), FSeparator, factor))
        return fail(Lang_Text(1399));
    return true;
}

bool TFBACnetAccess::Controllo_dati()
{
    // The separator is read before any row, since both row checks parse the factor with it.
    FSeparator = Get_Decimal_Separator();
    for (auto [grid, table] : {std::pair{ACG1, btRead}, std::pair{ACG2, btWrite}}) {
        // Rows run from 1 up to, not including, the table end the engine reports. The whole read
        // table is checked before the write table, and the first failing row stops everything with
        // its message already shown.
        const Integer end = FTables->Table_End(table);
        for (Integer r = 1; r < end; ++r) {
            // A row whose Enable is not exactly "Y" is skipped unchecked, however wrong its other
            // cells are.
            if (grid->GetCellEx(Col_Enable, r) != QLatin1String("Y"))
                continue;
            if (!(table == btRead ? Check_Read_Row(r) : Check_Write_Row(r)))
                return false;
        }
    }
    return true;
}

// ------------------------------------------------------------ the NByte hint

QString TFBACnetAccess::Str_Hint_Read(Integer ARow, Integer ACol)
{
    // Only the NByte cells of data rows get a hint; the header row and every other column get
    // none.
    if (ARow < 1 || ACol != Read_Col_NByte)
        return QString();
    const QString type_text = ACG1->GetCellEx(Col_Object_Type, ARow).trimmed();
    const QString property_text = ACG1->GetCellEx(Read_Col_Property, ARow).trimmed();
    if (type_text.isEmpty() || property_text.isEmpty())
        return QString();
    const Integer type = Check_Object_Type(type_text, btRead);
    if (type < 0)
        return QString();
    // A refused property gives -1 and Property_Size(-1) gives 0, so no hint appears. Large Analog
    // Value with Present Value shows 8, Units shows 4, and a proprietary property number shows
    // nothing.
    const Integer property = Check_Property(property_text, btRead, type);
    const Integer size = property == prPresent_Value ? Present_Value_Size(type) : Property_Size(property);
    return size > 0 ? QString::number(size) : QString();
}
