/*
 * Builds the CANopen windows that hold two tables and runs their row checks. The constructor adds
 * grid sga from the first table description and grid sgb from the second. Set_Limits gives both
 * data-array sizes the value Area_Size. Controllo_dati walks the rows of each table and passes
 * each one to the subclass's Check_Row, which is built from Check_Byte_Count and Check_Addresses.
 */
#include "fieldbus/UCANopenTables.h"
#include "platform/FormBuild.h"

#include "platform/StringList.h"
#include "shell/ULanguage.h"

namespace {

// Byte count of each direction of the internal data array; Set_Limits gives both sizes this value.
constexpr Integer Area_Size = 1500;
// Tables with header hints by column, a click in column 0 selecting the row
// and Enter moving on.
constexpr TRuleGridLook Look{true, false, true, true, true};

} // namespace

TCANopenTableForm::TCANopenTableForm(TComponent* AOwner, const QString& Name, Integer Width, const TRuleTexts& Texts,
                                     const TRuleFile& File, const TRuleTable& First,
                                     const TRuleTable& Second, const char* First_Sheet, const char* Second_Sheet,
                                     Integer Rows)
    : TRuleTableForm(AOwner, Name, Width, 337, Texts, File)
{
    // The tables and sheet names are the windows' fixed descriptions.
    Form_Build_Step(this, [this, first = &First, second = &Second, First_Sheet, Second_Sheet, Rows] {
        // Both grids share Look and Rows; only the description, grid name and sheet differ.
        sga = Add_Grid(*first, Look, "sga", Rows, First_Sheet);
        sgb = Add_Grid(*second, Look, "sgb", Rows, Second_Sheet);
    });
}

void TCANopenTableForm::Set_Limits()
{
    PROFINET_NByte_IN = Area_Size;
    PROFINET_NByte_OUT = Area_Size;
}

bool TCANopenTableForm::Controllo_dati()
{
    // Table 0 is checked completely before table 1, and the first failing row stops the whole
    // check, so only one error box appears.
    for (Integer i = 0; i < 2; ++i) {
        const Integer end = Table_End(i);
        // Row 0 is skipped; rows run from 1 to just below Table_End(i), so a table whose end is 1
        // or less is not checked at all.
        for (Integer r = 1; r < end; ++r)
            if (!Check_Row(i, r))
                return false;
    }
    return true;
}

bool TCANopenTableForm::Check_Byte_Count(Integer Index, Integer Row, Integer Col, Integer Text)
{
    const Integer v = Cell_Int(Index, Col, Row);
    // Only 1, 2 or 4 pass; a value such as 3 or 8 shows error Text for this row.
    if (v == 1 || v == 2 || v == 4)
        return true;
    Row_Error(Row, Language_Texts->Strings(Text));
    return false;
}

bool TCANopenTableForm::Check_Addresses(Integer Index, Integer Row, Integer First_Col, Integer Count,
                                        Integer First_Text, Integer Area)
{
    for (Integer k = 0; k < Count; ++k) {
        const Integer v = Cell_Int(Index, First_Col + k, Row);
        // With Area 1500, values 0 to 1499 pass, while 1500 or -1 fails and the message ends with
        // 1499; column First_Col + k uses text First_Text + k.
        if (v < 0 || v > Area - 1) {
            Row_Error(Row, Language_Texts->Strings(First_Text + k) + QString::number(Area - 1));
            return false;
        }
    }
    return true;
}
