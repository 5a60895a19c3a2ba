/*
 * Defines the read and write request tables as lists of column rules: file attribute, editor kind,
 * width, header text number, default value and list items. It also lays a grid out from either
 * list. BACnet_Access_Table hands the chosen rules to its callers. Setup_BACnet_Grid sizes the
 * grid, adds the fixed row-number column and header row, and then applies the rules through
 * Set_Rule_Columns. The order of each array fixes the real column indexes in the header's enums,
 * shifted by one for the fixed column: for example, rule 3 of Read_Columns, Instance, is
 * Read_Col_Instance = 4.
 */
#include "bacnet/UBACnetAccessColumns.h"

#include "grid/columns/ExColumnGrid.h"
#include "grid/ExGridEditors.h"
#include "platform/StdControls.h"

namespace {

// Each item, upper-cased, equals an Object_Types name, so a picked item passes Check_Object_Type;
// Write_Object_Types holds none of the types the write table refuses.
constexpr const char* Read_Object_Types =
    "Accumulator|Multi-State Input|Multi-State Output|Multi-State Value|Analog Input|Analog Output|Analog Value|"
    "Binary Input|Binary Output|Binary Value|Integer Value|Large Analog Value|Positive Integer Value|"
    "Life Safety Point|Life Safety Zone";

constexpr const char* Write_Object_Types =
    "Multi-State Output|Multi-State Value|Analog Output|Analog Value|Binary Output|Binary Value|Integer Value|"
    "Large Analog Value|Positive Integer Value";

// Each item keeps its number in parentheses exactly as Properties spells it, since Find compares
// the whole trimmed, upper-cased text.
constexpr const char* Read_Properties =
    "Present Value (85)|Object Identifier (75)|Units (117)|Scale (187)|PreScale (185)|Polarity (84)|"
    "Event State (36)|Status Flags (111)|Object Type (79)|Number of States (74)";

// Octet String and Character String have no case of their own in Check_Num_Byte_Max, so they fall
// to its 255-byte bound.
constexpr const char* Data_Types = "Null|Boolean|Unsigned Int|Signed Int|Real|Double|Octet String|"
                                   "Character String|Bit String|Enumerated|Date|Time|Object ID";

// These are the only length forms Check_Destination accepts: the numbers 1, 2 and 6, or M1 to M8
// for a byte list of that many bytes.
constexpr const char* Dest_Lengths = "1|2|6|M1|M2|M3|M4|M5|M6|M7|M8";

// The Position lists ("0" to "1439") are filled when the window opens; the
// tables show no header hints.
constexpr TRuleColumn Read_Columns[] = {
    {"Enable", reCheck, 45, 1390, -1, rmDefault, "Y"},
    {"IP_Address_Slave_ID", reText, 90, 1309, -1, rmDefault},
    {"Object_Type", reComboEdit, 125, 1311, -1, rmDefault, "", Read_Object_Types},
    {"Instance", reText, 56, 1312, -1, rmDefault},
    {"Property", reComboEdit, 115, 1313, -1, rmDefault, "", Read_Properties},
    {"NumByte", reText, 45, 1314, -1, rmDefault},
    {"Enable_Destination", reCheck, 50, 1362, -1, rmDefault, "N"},
    {"Destination_Network", reText, 45, 1363, -1, rmDefault},
    {"Destination_Length", reCombo, 45, 1364, -1, rmDefault, "", Dest_Lengths},
    {"Destination_Address", reText, 60, 1365, -1, rmDefault},
    {"PollTime", reText, 58, 1315, -1, rmDefault},
    {"MaxError", reText, 50, 1316, -1, rmDefault},
    {"Position", reCombo, 56, 1317, -1, rmDefault},
    {"StartBit", reCombo, 56, 1318, -1, rmDefault, "", "#8"},
    {"Swap", reCheck, 38, 1360, -1, rmDefault, "N"},
    {nullptr, reCombo, 115, 1380, -1, rmKeep, "", "None|Float to Int|(Float to Int) * 10|(Float to Int) * 100"},
    {"FloatToInt", reCheck, 75, 1394, -1, rmDefault, "N"},
    {"MultiplicationFactor", reText, 75, 1395, -1, rmDefault},
    {"Mnemonic", reText, 307, 1319, -1, rmDefault},
};

// Data_Type sits before Instance here, so from Instance on each shared field lies further right
// than in the read table (Instance 5 against 4), which is why the two tables have separate column
// enums.
constexpr TRuleColumn Write_Columns[] = {
    {"Enable", reCheck, 45, 1391, -1, rmDefault, "Y"},
    {"IP_Address_Slave_ID", reText, 90, 1321, -1, rmDefault},
    {"Object_Type", reComboEdit, 125, 1323, -1, rmDefault, "", Write_Object_Types},
    {"Data_Type", reCombo, 100, 1324, -1, rmDefault, "", Data_Types},
    {"Instance", reText, 56, 1325, -1, rmDefault},
    {"Property", reComboEdit, 100, 1326, -1, rmDefault, "", "Present Value (85)"},
    {"Priority", reText, 56, 1327, -1, rmDefault},
    {"NumByte", reText, 45, 1328, -1, rmDefault},
    {"Enable_Destination", reCheck, 50, 1366, -1, rmDefault, "N"},
    {"Destination_Network", reText, 45, 1367, -1, rmDefault},
    {"Destination_Length", reCombo, 45, 1368, -1, rmDefault, "", Dest_Lengths},
    {"Destination_Address", reText, 60, 1369, -1, rmDefault},
    {"OnChange", reCheck, 55, 1329, -1, rmDefault, "N"},
    {"OnTimer", reCheck, 45, 1330, -1, rmDefault, "N"},
    {"PollTime", reText, 58, 1331, -1, rmDefault},
    {"MaxError", reText, 50, 1332, -1, rmDefault},
    {"Position", reCombo, 56, 1333, -1, rmDefault},
    {"StartBit", reCombo, 56, 1334, -1, rmDefault, "", "#8"},
    {"Swap", reCheck, 38, 1361, -1, rmDefault, "N"},
    {nullptr, reCombo, 115, 1381, -1, rmKeep, "", "None|Int to Float|(Int to Float) / 10|(Int to Float) / 100"},
    {"IntToFloat", reCheck, 75, 1396, -1, rmDefault, "N"},
    {"MultiplicationFactor", reText, 75, 1397, -1, rmDefault},
    {"Mnemonic", reText, 66, 1335, -1, rmDefault},
};

// Messages of the read table start "Error in Read, row ", of the write
// table "Error in Write, row ".
const TRuleTable Read_Table{"BACnet_Read", Read_Columns, 1308, 1306, Col_Address, true, teBlank_Key, 1, 1337};
// Both tables key on Col_Address with teBlank_Key, so the table end that Controllo_dati loops up
// to comes at the first blank address.
const TRuleTable Write_Table{"BACnet_Write", Write_Columns, 1320, 1307, Col_Address, true, teBlank_Key, 1, 1346};

} // namespace

// Both tables are static, so the reference stays valid for the whole run; any value other than
// btRead gives the write table.
const TRuleTable& BACnet_Access_Table(TBACnet_Table Table)
{
    return Table == btRead ? Read_Table : Write_Table;
}

void Setup_BACnet_Grid(TExColumnGrid* Grid, const TRuleTable& Table, Integer N_Width, Integer Rows)
{
    Grid->SetAlign(alClient);
    // One column more than there are rules, for the fixed row-number column 0; rule i lands in
    // column i + 1.
    Grid->SetColCount(Integer(Table.Columns.size()) + 1);
    Grid->SetRowCount(Rows);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    Grid->SetDefaultRowHeight(20);
    Grid->SetOptions(Grid->Options() | goEditing);
    Grid->BeginLayout();  // the scroll range once, after every column is set
    // Column 0 is the fixed row-number column, whose width the rules do not set.
    Grid->Columns()->Items(0)->SetWidth(N_Width);
    Set_Rule_Columns(Grid, Table);
    Grid->EndLayout();
    // The lists (Object Type, Property and the rest) open wide enough to
    // show each name whole, within the screen.
    SetComboDropToContents(Grid->Combobox(), true);
}
