// Bank 2, first area: the LoRaWAN head with the radio settings and the
// uplink and downlink rule tables.

#include "image/USaveBincc.h"
#include "image/USaveBinccBytes.h"
#include "image/USaveBinccFile.h"
#include "shell/UComon.h"
#include "image/USaveBinccText.h"
#include "image/USaveBinccValues.h"

// Builds the LoRaWAN area of bank 2: a head holding the radio settings and two tables of send
// rules taken from LoRaWAN_SetAccess.xml. Clear_LoRaWAN_Block resets the shared head and tables,
// and Read_LoRaWAN_Access then sets the table addresses and counts and fills the enabled rows,
// from a given document or from the file. Store_LoRaWAN_Bank serialises the head and both full
// tables into a fixed 8192-byte area. Each row's port depends on the head's Port_Mode as it stands
// when the tables are read.
void Clear_LoRaWAN_Block()
{
    LoRaWAN_Head = LoRaWAN_Head_Record{};
    // Read_LoRaWAN_Access never sets these fields, so these non-zero defaults stay unless another
    // reader changes them.
    LoRaWAN_Head.Data_Rate = 6;
    LoRaWAN_Head.Payload_Size = 1;
    LoRaWAN_Head.Transmit_Interval = 1;
    LoRaWAN_Head.LNCHECK = 5;
    for (Integer i = 0; i < LoRaWAN_Table_Entries; ++i) {
        LoRaWAN_Uplink_Table[i] = LoRaWAN_Entry{};
        LoRaWAN_Downlink_Table[i] = LoRaWAN_Entry{};
    }
}

namespace {

// Writes the head as 88 bytes: four setting bytes, then the 4-, 8- and three 16-byte keys at
// offsets 4 to 63. Four more setting bytes follow at 64, the interval and table addresses at 68,
// 72 and 76, the counts at 80 and 82, two bytes at 84 and a two-byte zero pad.
Integer Store_Head(Byte* b, Integer p)
{
    const LoRaWAN_Head_Record& h = LoRaWAN_Head;
    p = Put_U8(b, p, h.RF_Band);
    p = Put_U8(b, p, h.Network_Type);
    p = Put_U8(b, p, h.Activation_Method);
    p = Put_U8(b, p, h.Data_Rate);
    p = Put_Bytes(b, p, h.Device_Address, 4);
    p = Put_Bytes(b, p, h.JoinEUI, 8);
    p = Put_Bytes(b, p, h.Network_Session_Key, 16);
    p = Put_Bytes(b, p, h.Application_Session_Key, 16);
    p = Put_Bytes(b, p, h.Application_Key, 16);
    p = Put_U8(b, p, h.Adaptive_Data_Rate);
    p = Put_U8(b, p, h.Transmission_Type);
    p = Put_U8(b, p, h.Payload_Size);
    p = Put_U8(b, p, h.Port_Mode);
    p = Put_U32(b, p, h.Transmit_Interval);
    p = Put_U32(b, p, h.Uplink_Table_Address);
    p = Put_U32(b, p, h.Downlink_Table_Address);
    p = Put_U16(b, p, h.Uplink_Count);
    p = Put_U16(b, p, h.Downlink_Count);
    p = Put_U8(b, p, h.Frequency_SubBand);
    p = Put_U8(b, p, h.LNCHECK);
    return Put_Zeros(b, p, 2);
}

Integer Store_Entry(Byte* b, Integer p, const LoRaWAN_Entry& e)
{
    p = Put_U16(b, p, e.Start_Byte);
    p = Put_U16(b, p, e.Num_Byte);
    p = Put_U8(b, p, e.Conditions);
    p = Put_U8(b, p, e.Port);
    // Two pad bytes put Time at offset 8, which makes each entry 12 bytes.
    p = Put_Zeros(b, p, 2);
    return Put_U32(b, p, e.Time);
}

} // namespace

Integer Store_LoRaWAN_Bank(Byte* buffer, Integer position)
{
    Integer p = Store_Head(buffer, position);
    // Padding the 88-byte head to 1024 bytes puts the uplink table at offset 0x400. After 256 × 12
    // = 3072 bytes, the downlink table starts at 0x1000, matching the addresses in the head.
    p = Put_Zeros(buffer, p, 1024 - LoRaWAN_Head_Size);
    for (const LoRaWAN_Entry& e : LoRaWAN_Uplink_Table)
        p = Store_Entry(buffer, p, e);
    for (const LoRaWAN_Entry& e : LoRaWAN_Downlink_Table)
        p = Store_Entry(buffer, p, e);
    // Both tables are stored whole, so after 1024 + 2 × 3072 = 7168 bytes the area is zero-filled
    // up to 8192 bytes past position.
    return Put_Zeros(buffer, p, position + LoRaWAN_Area_Size - p);
}

namespace {

// A send condition counts when its text, upper-cased but not trimmed, is "Y".
bool Row_Flag(const TNamed_Values& row, const char* name)
{
    QString text;
    // The text is not trimmed, so " Y" does not count.
    return row.Value(name, text) && UpperCase(text) == QLatin1String("Y");
}

Byte Row_Port(const TNamed_Values& row, bool variable_port)
{
    // In fixed port mode a rule uses port 2; in variable mode it takes FPort, defaulting to 2.
    return variable_port ? Byte(Value_Int(row, "FPort", 2)) : 2;
}

} // namespace

void Fill_Uplink_Entry(LoRaWAN_Entry& entry, const TNamed_Values& row, bool variable_port)
{
    entry = LoRaWAN_Entry{};
    entry.Start_Byte = Word(Value_Int(row, "StartByte", 0));
    entry.Num_Byte = Word(Value_Int(row, "NumByte", 0));
    if (Row_Flag(row, "OnChange"))
        entry.Conditions |= 1;
    if (Row_Flag(row, "OnCMD"))
        entry.Conditions |= 2;
    if (Row_Flag(row, "OnTimer"))
        entry.Conditions |= 4;
    // The uplink time is 30 when the cell is missing, while downlink entries keep 0.
    entry.Time = LongWord(Value_Int(row, "Time", 30));
    entry.Port = Row_Port(row, variable_port);
}

void Fill_Downlink_Entry(LoRaWAN_Entry& entry, const TNamed_Values& row, bool variable_port)
{
    entry = LoRaWAN_Entry{};
    entry.Start_Byte = Word(Value_Int(row, "StartByte", 0));
    entry.Num_Byte = Word(Value_Int(row, "NumByte", 0));
    entry.Port = Row_Port(row, variable_port);
}

namespace {

// Fills the selected rows of one table from entry 0, without gaps; rows
// beyond the table's 256 entries are dropped.
bool Read_Table(const TConfig_File& file, const char* name, LoRaWAN_Entry* table, Word& count,
                void (*fill)(LoRaWAN_Entry&, const TNamed_Values&, bool))
{
    // Port_Mode is read from the head once per table; after a clear it is 0, which means a fixed
    // port.
    const bool variable_port = LoRaWAN_Head.Port_Mode == 1;
    return file.Visit_Table(name, [&](const TNamed_Values& row) {
        // Unlike BACnet requests, a row counts only when its Enable is "Y" or missing. count is
        // the head's own counter, zeroed by Read_LoRaWAN_Access, so it ends as the number of
        // entries filled.
        if (Row_Selected(row) && count < LoRaWAN_Table_Entries)
            fill(table[count++], row, variable_port);
    });
}

} // namespace

TBin_Result Read_LoRaWAN_Access(LongWord base_address, const TXMLDocument* Rules)
{
    // Addresses and zero counts are set before the file is checked. Even without a rules file, the
    // head points at 0x80400 and 0x81000 for the base 0x80000 that Compile_Configuration passes.
    LoRaWAN_Head.Uplink_Table_Address = base_address + Uplink_Table_Offset;
    LoRaWAN_Head.Uplink_Count = 0;
    LoRaWAN_Head.Downlink_Table_Address = base_address + Downlink_Table_Offset;
    LoRaWAN_Head.Downlink_Count = 0;
    TConfig_File file;
    // A given document is read as it is, with no check of the file on disk.
    if (Rules) {
        file.Use(*Rules);
    } else {
        if (!TConfig_File::Exists(LoRaWAN_SetAccess_File))
            return TBin_Result::Success();
        QString error;
        if (!file.Load(LoRaWAN_SetAccess_File, error))
            return TBin_Result::Failure(error);
    }
    // Uplinks are read first, so a missing LoRaWAN_Downlink fails after the uplinks are filled,
    // and the compile then sets no bank length.
    if (!Read_Table(file, "LoRaWAN_Uplink", LoRaWAN_Uplink_Table, LoRaWAN_Head.Uplink_Count, Fill_Uplink_Entry))
        return TBin_Result::Failure(Missing_Table_Message(LoRaWAN_SetAccess_File, "LoRaWAN_Uplink"));
    if (!Read_Table(file, "LoRaWAN_Downlink", LoRaWAN_Downlink_Table, LoRaWAN_Head.Downlink_Count,
                    Fill_Downlink_Entry))
        return TBin_Result::Failure(Missing_Table_Message(LoRaWAN_SetAccess_File, "LoRaWAN_Downlink"));
    return TBin_Result::Success();
}
