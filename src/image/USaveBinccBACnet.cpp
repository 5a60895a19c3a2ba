// Bank 2, second area: the BACnet read and write requests the converter
// sends as a BACnet client.

#include <bit>
#include <utility>

#include "image/USaveBincc.h"
#include "image/USaveBinccBytes.h"
#include "image/USaveBinccFile.h"
#include "shell/UComon.h"
#include "image/USaveBinccText.h"
#include "image/USaveBinccValues.h"

// Builds the BACnet request area of bank 2 from BACnet_Master_Access.xml.
// Read_BACnet_Master_Access loads the file, visits the BACnet_Read rows, then the BACnet_Write
// rows, and hands each enabled row to a fill function. That function resets its slot and turns the
// cell texts into codes through the name tables and parsers below. The filled slots live in the
// shared BACnet_Request_Table, which Clear_BACnet_Table zeroes before a read so that unused slots
// stay empty. Store_BACnet_Table then serialises all 1024 slots, filled or not, into the 48-byte
// layout.
void Clear_BACnet_Table()
{
    for (BACnet_Request_Entry& e : BACnet_Request_Table)
        e = BACnet_Request_Entry{};
}

namespace {

// Writes one entry as 48 bytes at p and returns p + 48. The address bytes go at 0, the seven
// one-byte fields at 8 to 14 and a zero pad at 15. The words start at 16, Poll_Time and Instance
// go at 24 and 28, the destination at 32 to 42, a pad at 43 and the factor at 44. The two pads put
// every field on the offset that the record's comments give.
Integer Store_Entry(Byte* b, Integer p, const BACnet_Request_Entry& e)
{
    p = Put_Bytes(b, p, e.Device_Address, 8);
    p = Put_U8(b, p, e.Service);
    p = Put_U8(b, p, e.Data_Type);
    p = Put_U8(b, p, e.Priority);
    p = Put_U8(b, p, e.Num_Byte);
    p = Put_U8(b, p, e.Request_Flags);
    p = Put_U8(b, p, e.Start_Bit);
    p = Put_U8(b, p, e.Value_Flags);
    p = Put_Zeros(b, p, 1);
    p = Put_U16(b, p, e.Property);
    p = Put_U16(b, p, e.Object_Type);
    p = Put_U16(b, p, e.Max_Error);
    p = Put_U16(b, p, e.Position);
    p = Put_U32(b, p, e.Poll_Time);
    p = Put_U32(b, p, e.Instance);
    p = Put_U16(b, p, e.Destination_Network);
    p = Put_U8(b, p, e.Destination_Length);
    p = Put_Bytes(b, p, e.Destination_Address, 8);
    p = Put_Zeros(b, p, 1);
    // The factor is stored as the float's bit pattern, so a cleared entry's 0.0 stores four zero
    // bytes.
    return Put_U32(b, p, std::bit_cast<LongWord>(e.Factor));
}

} // namespace

Integer Store_BACnet_Table(Byte* buffer, Integer position)
{
    Integer p = position;
    // Every slot is stored, used or not, so the area is always 1024 × 48 = 49152 bytes and bank 2
    // comes to 57344 bytes. Unused slots are the zeros left by the clear.
    for (const BACnet_Request_Entry& e : BACnet_Request_Table)
        p = Store_Entry(buffer, p, e);
    return p;
}

namespace {

// Compares the text exactly and case-sensitively with each name in order, so callers trim and
// upper-case first. On a miss, code keeps its prior value, which is why BACnet_Data_Type_Code
// yields 0 for an unknown name.
template <typename Code, size_t N>
bool Find_Code(const std::pair<const char*, Code> (&table)[N], const QString& text, Code& code)
{
    for (const auto& [name, value] : table)
        if (text == QLatin1String(name)) {
            code = value;
            return true;
        }
    return false;
}

const std::pair<const char*, Word> Properties[] = {
    {"PRESENT VALUE (85)", 85}, {"OBJECT IDENTIFIER (75)", 75}, {"UNITS (117)", 117},
    {"SCALE (187)", 187}, {"PRESCALE (185)", 185}, {"POLARITY (84)", 84},
    {"EVENT STATE (36)", 36}, {"STATUS FLAGS (111)", 111}, {"OBJECT TYPE (79)", 79},
    {"NUMBER OF STATES (74)", 74}};

const std::pair<const char*, Word> Object_Types[] = {
    {"ANALOG INPUT", 0}, {"ANALOG OUTPUT", 1}, {"ANALOG VALUE", 2}, {"BINARY INPUT", 3},
    {"BINARY OUTPUT", 4}, {"BINARY VALUE", 5}, {"MULTI-STATE INPUT", 13},
    {"MULTI-STATE OUTPUT", 14}, {"MULTI-STATE VALUE", 19}, {"LIFE SAFETY POINT", 21},
    {"LIFE SAFETY ZONE", 22}, {"ACCUMULATOR", 23}, {"INTEGER VALUE", 45},
    {"LARGE ANALOG VALUE", 46}, {"POSITIVE INTEGER VALUE", 48}};

const std::pair<const char*, Byte> Data_Types[] = {
    {"NULL", 0}, {"BOOLEAN", 1}, {"UNSIGNED INT", 2}, {"SIGNED INT", 3}, {"REAL", 4},
    {"DOUBLE", 5}, {"OCTET STRING", 6}, {"CHARACTER STRING", 7}, {"BIT STRING", 8},
    {"ENUMERATED", 9}, {"DATE", 10}, {"TIME", 11}, {"OBJECT ID", 12}};

// A named code, else the text as a number (a proprietary code).
template <size_t N>
Word Named_Or_Number(const std::pair<const char*, Word> (&table)[N], const QString& text)
{
    const QString t = Trim_Upper(text);
    Word code = 0;
    if (Find_Code(table, t, code))
        return code;
    // An unknown name falls back to the number reading with 0 as its default. For example, "512"
    // gives 512, while "present value (85)" matches the table after upper-casing and gives 85.
    return Word(Text_To_Int(t, 0));
}

// Yes/no cells: "Y" after upper-casing and trimming; missing is no.
bool Row_Yes(const TNamed_Values& row, const char* name)
{
    QString text;
    return row.Value(name, text) && Trim_Upper(text) == QLatin1String("Y");
}

// The conversion switches count only when exactly "Y".
bool Row_Exactly_Y(const TNamed_Values& row, const char* name)
{
    QString text;
    // Unlike Row_Yes, a lower-case or space-padded "y" leaves the switch off.
    return row.Value(name, text) && text == QLatin1String("Y");
}

// Instance numbers go up to 4294967295, beyond the signed integer reading:
// plain decimal digits above its range keep their unsigned 32-bit value.
LongWord Row_Instance(const TNamed_Values& row)
{
    QString text;
    if (!row.Value("Instance", text))
        return 0;
    // Only plain spaces and one plus sign are skipped; tabs or a minus sign send the text to
    // Text_To_Int unchanged.
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('+'))
        ++i;
    const QString digits = text.mid(i);
    // At most ten digits are accepted, enough for 4294967295. Trailing spaces, longer text or any
    // other character leave the value to Text_To_Int.
    bool all_digits = !digits.isEmpty() && digits.size() <= 10;
    for (QChar c : digits)
        all_digits = all_digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (all_digits) {
        const qulonglong value = digits.toULongLong();
        // Only values from 2147483648 to 4294967295 are taken here, so "3000000000" gives
        // 3000000000. Smaller values and values above 32 bits go through Text_To_Int.
        if (value > 0x7FFFFFFFull && value <= 0xFFFFFFFFull)
            return LongWord(value);
    }
    return LongWord(Text_To_Int(text, 0));
}

Byte Link_Flag(Integer master_type)
{
    // Master types 0, 1 and 2 give the request flags 2, 4 and 8; any other type sets no link flag.
    switch (master_type) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 8;
    default: return 0;
    }
}

void Set_Device_Address(BACnet_Request_Entry& entry, const TNamed_Values& row, Integer master_type)
{
    const LongWord value = IP_Or_ID_Value(Value_Text(row, "IP_Address_Slave_ID"), master_type);
    // Type 0 stores the four-byte IP value from byte 0, and type 1 stores only the low byte of the
    // device number. Other types leave all eight bytes as they are.
    if (master_type == 0)
        Put_U32(entry.Device_Address, 0, value);
    else if (master_type == 1)
        entry.Device_Address[0] = Byte(value & 0xFF);
}

float Row_Factor(const TNamed_Values& row, QChar separator)
{
    QString text;
    float factor = 1.0f;
    // A missing factor cell, or text that Text_To_Float cannot read with the given separator,
    // gives 1.0.
    if (row.Value("MultiplicationFactor", text)
        && !Text_To_Float(Trim_Upper(text), separator, factor))
        factor = 1.0f;
    return factor;
}

// The fields read and write requests share.
void Fill_Common(BACnet_Request_Entry& entry, const TNamed_Values& row, Integer master_type,
                 QChar separator, const char* conversion)
{
    // Request_Flags and Value_Flags are OR-ed into, so bits that the caller set earlier, such as
    // the write request's on-change flag, are kept.
    Set_Device_Address(entry, row, master_type);
    entry.Num_Byte = Byte(Value_Int(row, "NumByte", 0));
    entry.Request_Flags |= Link_Flag(master_type);
    entry.Property = Property_Code(Value_Text(row, "Property"));
    entry.Object_Type = Object_Type_Code(Value_Text(row, "Object_Type"));
    entry.Max_Error = Word(Value_Int(row, "MaxError", 0));
    entry.Position = Word(Value_Int(row, "Position", 0));
    entry.Start_Bit = Byte(Value_Int(row, "StartBit", 0));
    entry.Instance = Row_Instance(row);
    if (Row_Yes(row, "Swap"))
        entry.Value_Flags |= 1;
    if (Row_Exactly_Y(row, conversion))
        entry.Value_Flags |= 4;
    // The conversion bit has to be set before this line: the factor is read only when that bit is
    // on, and is otherwise 1.0.
    entry.Factor = (entry.Value_Flags & 4) ? Row_Factor(row, separator) : 1.0f;
    if (Row_Yes(row, "Enable_Destination"))
        entry.Value_Flags |= 2;
    // The destination network is 1 when the cell is missing.
    entry.Destination_Network = Word(Value_Int(row, "Destination_Network", 1));
    // The length text is trimmed and upper-cased here, so a lower-case "m3" still selects the
    // byte-list form in Set_BACnet_Destination.
    Set_BACnet_Destination(entry, Trim_Upper(Value_Text(row, "Destination_Length")),
                           Value_Text(row, "Destination_Address"));
}

} // namespace

Word Property_Code(const QString& text) { return Named_Or_Number(Properties, text); }

Word Object_Type_Code(const QString& text) { return Named_Or_Number(Object_Types, text); }

Byte BACnet_Data_Type_Code(const QString& text)
{
    Byte code = 0;
    Find_Code(Data_Types, Trim_Upper(text), code);
    return code;
}

// Master type 1 reads the cell as a device number, defaulting to 1; type 0 reads a dotted IP
// address; any other type gives 0.
LongWord IP_Or_ID_Value(const QString& text, Integer master_type)
{
    if (master_type == 1)
        return LongWord(Text_To_Int(text, 1));
    if (master_type != 0)
        return 0;
    QStringView s = TrimView(text);
    // Text with fewer than three dots is not read as an IP address and gives 0.
    if (s.count(u'.') < 3)
        return 0;
    LongWord value = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = s.indexOf(u'.');
        value = value * 256 + LongWord(Text_To_Int(TrimView(s.first(dot)), 0));
        s = s.sliced(dot + 1);
    }
    return value * 256 + LongWord(Text_To_Int(TrimView(s), 0));
}

void Set_BACnet_Destination(BACnet_Request_Entry& entry, const QString& length_text,
                            const QString& address_text)
{
    const Integer address_size = Integer(sizeof entry.Destination_Address);
    const qsizetype m = length_text.indexOf(QLatin1Char('M'));
    if (m >= 0) {
        // "Mn": n bytes given one by one, separated by ",".
        entry.Destination_Length = Byte(Text_To_Int(TrimView(QStringView(length_text).sliced(m + 1)), 1));
        QStringView rest = address_text;
        for (Integer k = 0; !rest.isEmpty() && k < address_size; ++k) {
            const qsizetype comma = rest.indexOf(u',');
            const QStringView item = comma < 0 ? rest : rest.first(comma);
            rest = comma < 0 ? QStringView() : rest.sliced(comma + 1);
            // An item that is not a number from 0 to 255 leaves its byte unchanged but still uses
            // up its slot. For example, "M3" with "10, 20,300" gives 10, 20 and 0 when the fill
            // functions have reset the entry. At most eight items are read, whatever the length
            // says.
            const Integer value = Text_To_Int(TrimView(item), -1);
            if (value >= 0 && value <= 255)
                entry.Destination_Address[k] = Byte(value);
        }
        return;
    }
    // Length text that cannot be read counts as 1.
    entry.Destination_Length = Byte(Text_To_Int(length_text, 1));
    if (entry.Destination_Length == 1) {
        entry.Destination_Address[0] = Byte(Text_To_Int(address_text, 0));
    } else if (entry.Destination_Length == 2) {
        // A two-byte address is stored high byte first, so "4660" gives 0x12 then 0x34.
        const Integer value = Text_To_Int(address_text, 1);
        entry.Destination_Address[0] = Byte((value >> 8) & 0xFF);
        entry.Destination_Address[1] = Byte(value & 0xFF);
    } else {
        Byte a, b, c, d;
        Word port;
        // Any other length takes an IP address and port as six bytes, port high byte first. When
        // Parse_IP_Port rejects the text, the address bytes are left unchanged.
        if (Parse_IP_Port(address_text, a, b, c, d, port)) {
            const Byte bytes[6] = {a, b, c, d, Byte(port >> 8), Byte(port & 0xFF)};
            std::copy(bytes, bytes + 6, entry.Destination_Address);
        }
    }
}

void Fill_BACnet_Read_Entry(BACnet_Request_Entry& entry, const TNamed_Values& row,
                            Integer master_type, QChar decimal_separator)
{
    // Starting from a zero entry means the flags OR-ed in below and any address bytes not written
    // stay zero.
    entry = BACnet_Request_Entry{};
    entry.Service = 12;
    // A read request always gets a poll time, which is 1000 when the cell is missing.
    entry.Poll_Time = LongWord(Value_Int(row, "PollTime", 1000));
    Fill_Common(entry, row, master_type, decimal_separator, "FloatToInt");
}

void Fill_BACnet_Write_Entry(BACnet_Request_Entry& entry, const TNamed_Values& row,
                             Integer master_type, QChar decimal_separator)
{
    entry = BACnet_Request_Entry{};
    entry.Service = 15;
    entry.Data_Type = BACnet_Data_Type_Code(Value_Text(row, "Data_Type"));
    entry.Priority = Byte(Value_Int(row, "Priority", 0));
    if (Row_Yes(row, "OnChange"))
        entry.Request_Flags |= 0x10;
    QString poll;
    // A write request's poll time is set only when OnTimer is yes and PollTime is present;
    // otherwise it stays 0.
    if (Row_Yes(row, "OnTimer") && row.Value("PollTime", poll))
        entry.Poll_Time = LongWord(Text_To_Int(poll, 1000));
    Fill_Common(entry, row, master_type, decimal_separator, "IntToFloat");
}

TBin_Result Read_BACnet_Master_Access(Integer& count)
{
    count = 0;
    // Without the file, the compile continues with no requests: count stays 0 and the cleared
    // table is stored as it is.
    if (!TConfig_File::Exists(BACnet_Master_Access_File))
        return TBin_Result::Success();

    const QChar separator = Get_Decimal_Separator();
    TConfig_File file;
    QString error;
    if (!file.Load(BACnet_Master_Access_File, error))
        return TBin_Result::Failure(error);

    // Read requests first, then write requests, without gaps; rows beyond
    // the table's 1024 entries are dropped.
    const auto table = [&](const char* name, auto fill) {
        return file.Visit_Table(name, [&](const TNamed_Values& row) {
            // Unlike the LoRaWAN rows, only an Enable of "N" deselects a row; a missing or any
            // other value keeps it. Both tables share count, so write requests follow the read
            // requests and together they fill at most 1024 slots.
            if (Request_Selected(row) && count < BACnet_Table_Entries)
                fill(BACnet_Request_Table[count++], row, Master_Type_Code, separator);
        });
    };
    // A missing BACnet_Read fails before the write table is visited. A missing BACnet_Write fails
    // with the read requests already filled, but in either case the failure ends the compile
    // before any bank length is set.
    if (!table("BACnet_Read", Fill_BACnet_Read_Entry))
        return TBin_Result::Failure(Missing_Table_Message(BACnet_Master_Access_File, "BACnet_Read"));
    if (!table("BACnet_Write", Fill_BACnet_Write_Entry))
        return TBin_Result::Failure(Missing_Table_Message(BACnet_Master_Access_File, "BACnet_Write"));
    return TBin_Result::Success();
}
