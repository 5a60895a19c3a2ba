/*
 * Builds the KNX telegram rule window on the shared rule-table form and checks its rows before
 * they are kept. The constructor registers a build step that adds the single grid and fills its
 * APCI, Priority, Format and Bit Mode lists. Set_Limits sets Max_Num_Byte and the Position list
 * from the data array size, and Check_Row's Position and span bounds read that value. Row_Loaded
 * repairs a stored priority the list lacks, and Controllo_dati walks the enabled rows, stopping at
 * the first one Check_Row refuses after reporting its error.
 */
#include "fieldbus/UKNXAccess.h"
#include "platform/FormBuild.h"

#include "grid/columns/ExColumnGrid.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

// The destructor sets this to null when its Unbuilt() value is the form being destroyed.
TFormVar<TFKNXAccess> FKNXAccess;

namespace {

// Grid column numbers run one above the entry's place in Columns: Source_Address, the second
// entry, is column 2. Col_OnTimer jumps to 12 because ReTest, On_Command and On_Change (columns 9
// to 11) have no names here.
enum {
    Col_Source = 2, Col_Dest, Col_APCI, Col_Priority, Col_Format, Col_Factor, Col_Extended,
    Col_OnTimer = 12, Col_Poll, Col_Position, Col_BitMode, Col_Length, Col_TimeOut
};

// Set_Limits copies this into Max_Num_Byte, so Position offers 0 to 1499 and no rule may reach
// past byte 1499.
constexpr Integer Data_Array_Size = 1500;
// A numeric APCI must lie in 0 to this value; the texts Read and Write are accepted in its place.
constexpr Integer Max_APCI = 1023;
// Upper bound for both Poll_Time and TimeOut.
constexpr Integer Max_Time = 100000000;

constexpr TRuleColumn Columns[] = {
    {"Enable", reCheck, 45, 4515, 4531, rmDefault, "Y"},
    {"Source_Address", reText, 80, 4516, 4532},
    {"Destination_Address", reText, 75, 4517, 4533},
    {"APCI", reComboEdit, 60, 4518, 4534},
    {"Priority", reCombo, 60, 4519, 4535, rmDefault, "Normal"},
    {"Format", reCombo, 85, 4520, 4536, rmDefault, "None"},
    {"MultiplicationFactor", reText, 70, 4561, 4563, rmDefault, ""},
    {"Extended", reCheck, 62, 4521, 4537},
    {"ReTest", reCheck, 55, 4522, 4538},
    {"On_Command", reCheck, 55, 4523, 4540, rmDefault, "N"},
    {"On_Change", reCheck, 65, 4524, 4541},
    {"On_Timer", reCheck, 55, 4525, 4542, rmDefault, "N"},
    {"Poll_Time", reText, 65, 4526, 4543},
    {"Position", reCombo, 55, 4527, 4544},
    {"Bit_Mode", reCombo, 55, 4528, 4545},
    {"Length", reText, 50, 4529, 4546},
    {"TimeOut", reText, 96, 4562, 4564, rmDefault, "0"},
    {"Mnemonic", reText, 100, 4530, 4547},
};

const TRuleTable Table{"KNX_in_Write", Columns, 4514, -1, Col_Source, true};
const TRuleGridLook Look{true, false, false, true, true};
const TRuleTexts Texts{4500, 4501, {4502, 4503, 4504, 4505, 4506, 4507}, {4508, 4509, 4510, 4511, 4512, 4513}, 4560, 4548};
const TRuleFile File{&KNX_SetAccess_File, "BACnet_to_KNX", "1.002"};

// Exact, case-sensitive match with the four Priority list items, so "normal" fails. Row_Loaded
// uses it to repair loaded rows and Check_Row to refuse edited ones.
bool Is_Priority(const QString& text)
{
    return text == QLatin1String("System") || text == QLatin1String("Urgent") || text == QLatin1String("Normal") ||
           text == QLatin1String("Low");
}

} // namespace

TFKNXAccess::TFKNXAccess(TComponent* AOwner)
    : TRuleTableForm(AOwner, QStringLiteral("FKNXAccess"), 1250, 337, Texts, File)
{
    // The grid and its lists are made inside the build step, so ACG_KNX_in_Write stays null until
    // that step has run.
    Form_Build_Step(this, [this] {
        ACG_KNX_in_Write = Add_Grid(Table, Look, "ACG_KNX_in_Write", 1024);
        TExColumnGrid* g = ACG_KNX_in_Write;
        Set_Combo_Items(g, Col_APCI, {QStringLiteral("Read"), QStringLiteral("Write")});
        Set_Combo_Items(g, Col_Priority,
                        {QStringLiteral("System"), QStringLiteral("Urgent"), QStringLiteral("Normal"), QStringLiteral("Low")});
        Set_Combo_Items(g, Col_Format,
                        {QStringLiteral("None"), QStringLiteral("Swap16"), QStringLiteral("Swap32"),
                         QStringLiteral("Swap All"), QStringLiteral("Int to Float"), QStringLiteral("Float to Int"),
                         QStringLiteral("Float16 to Float32"), QStringLiteral("Float16 to Int")});
        // "No" selects byte mode; a digit is the start bit that Check_Row reads for bit mode.
        Set_Combo_Items(g, Col_BitMode,
                        {QStringLiteral("No"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                         QStringLiteral("7")});
    });
}

TFKNXAccess::~TFKNXAccess()
{
    if (FKNXAccess.Unbuilt() == this)
        FKNXAccess = nullptr;
}

void TFKNXAccess::Set_Limits()
{
    Max_Num_Byte = Data_Array_Size;
    TStringList positions;
    // The list is rebuilt at each call, one item per byte of the array: "0" to "1499".
    for (Integer i = 0; i < Max_Num_Byte; ++i)
        positions.Add(QString::number(i));
    ACG_KNX_in_Write->Columns()->Items(Col_Position)->SetComboItems(&positions);
}

void TFKNXAccess::Row_Loaded(Integer, const TXMLNode&, Integer Row)
{
    // A priority from the file that is not exactly one of the four becomes "Normal", so the loaded
    // row passes Check_Row instead of being refused.
    if (!Is_Priority(Cell(0, Col_Priority, Row)))
        ACG_KNX_in_Write->SetCellEx(Col_Priority, Row, QStringLiteral("Normal"));
}

// Rows run from 1 to just before Table_End(0); rows Row_Enabled reports off are skipped, so a
// disabled row may hold any values.
bool TFKNXAccess::Controllo_dati()
{
    // The separator is passed to Text_To_Float so the factor is read in the user's decimal style.
    const QChar separator = Get_Decimal_Separator();
    const Integer end = Table_End(0);
    for (Integer r = 1; r < end; ++r)
        if (Row_Enabled(0, r, false) && !Check_Row(r, separator))
            return false;
    return true;
}

bool TFKNXAccess::Check_Row(Integer r, QChar Separator)
{
    const auto fail = [&](const QString& text) {
        Row_Error(r, text);
        return false;
    };
    // A true result from Check_KNX_Address means the address is refused. The source is checked
    // with the same flags the destination gets when it is not a group address.
    if (Check_KNX_Address(Trim(Cell(0, Col_Source, r)), false, true))
        return fail(Lang_Text(4549));
    const QString dest = Trim(Cell(0, Col_Dest, r));
    // The destination's own form chooses its check and its error text: 4551 for a group address,
    // 4550 otherwise.
    const bool group = Is_KNX_Group_Address(dest);
    if (Check_KNX_Address(dest, group, !group))
        return fail(Lang_Text(group ? 4551 : 4550));
    // Read or Write in any letter case pass; anything else must read as a number from 0 to
    // Max_APCI.
    const QString apci = UpperCase(Cell(0, Col_APCI, r));
    if (apci != QLatin1String("READ") && apci != QLatin1String("WRITE")) {
        const Integer n = Cell_Int(0, Col_APCI, r);
        if (n < 0 || n > Max_APCI)
            return fail(Lang_Text(4552));
    }
    if (!Is_Priority(Cell(0, Col_Priority, r)))
        return fail(Lang_Text(4553));
    if (Trim(Cell(0, Col_Format, r)).isEmpty())
        return fail(Lang_Text(4554));
    float factor = 0;
    // The factor may be blank; otherwise it must parse with the separator. Only whether it parses
    // is checked here.
    if (!Trim(Cell(0, Col_Factor, r)).isEmpty() && !Text_To_Float(Cell(0, Col_Factor, r), Separator, factor))
        return fail(Lang_Text(4565));
    // Poll_Time is checked only when On_Timer is Y. Check_Range reports its own error, so the row
    // just fails.
    if (UpperCase(Cell(0, Col_OnTimer, r)) == QLatin1String("Y") &&
        !Check_Range(0, r, Col_Poll, 1, Max_Time, 4555))
        return false;
    const Integer position = Cell_Int(0, Col_Position, r);
    // The error text ends with the highest position, 1499 for a 1500-byte array.
    if (position < 0 || position > Max_Num_Byte - 1)
        return fail(Lang_Text(4556) + QString::number(Max_Num_Byte - 1));
    // A start bit makes Length count bits from that bit of Position's byte.
    const bool byte_mode = UpperCase(Cell(0, Col_BitMode, r)) == QLatin1String("NO");
    const Integer start_bit = byte_mode ? 0 : Cell_Int(0, Col_BitMode, r);
    if (start_bit < 0 || start_bit > 7)
        return fail(Lang_Text(4557));
    const bool extended = UpperCase(Cell(0, Col_Extended, r)) == QLatin1String("Y");
    // Bit-mode limits are eight times the byte-mode ones: 14 bytes or 112 bits, and 255 bytes or
    // 2040 bits when extended.
    const Integer limit = byte_mode ? (extended ? 255 : 14) : (extended ? 2040 : 112);
    const Integer length = Cell_Int(0, Col_Length, r);
    if (length < 1 || length > limit)
        return fail(Lang_Text(4558) + QString::number(limit));
    // In bit mode the bits from the start bit are rounded up to whole bytes: length 10 from bit 3
    // gives (10 + 3 + 7) / 8 = 2 bytes.
    const Integer bytes = byte_mode ? length : (length + start_bit + 7) / 8;
    // Position 1499 with 2 bytes reaches 1501, past a 1500-byte array, and is refused.
    if (position + bytes > Max_Num_Byte)
        return fail(Lang_Text(4559) + QString::number(Max_Num_Byte));
    // TimeOut may be 0. This last check decides the row's result.
    return Check_Range(0, r, Col_TimeOut, 0, Max_Time, 4566);
}
