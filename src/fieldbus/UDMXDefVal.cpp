/*
 * Builds the DMX default-value window, a rule-driven grid with a default value and a mnemonic for
 * each DMX channel, saved as one "Row" element per channel. Before the window shows,
 * DMX_Channel_Count reads DMX_Num_Channels from the general parameters and sets the row count from
 * it. A count above DMX_Max_Channels is cut to that limit and reported in a warning box. The row
 * buttons are hidden, so there is always exactly one row per channel, and Controllo_dati requires
 * every value to be between 0 and 255.
 */
#include "fieldbus/UDMXDefVal.h"
#include "platform/FormBuild.h"

#include <algorithm>

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"

TFormVar<TFDMXDefVal> FDMXDefVal;

namespace {

constexpr Integer Default_Channels = 512;

constexpr TRuleColumn Columns[] = {
    {"Default_Value", reText, 120, 4007, 4009, rmDefault, "0"},
    {"Mnemonic", reText, 280, 4008, 4010, rmDefault, ""},
};

// Every channel is written, as a "Row" element.
const TRuleTable Table{nullptr, Columns, 4006, -1, 1, false, teAll_Rows};
const TRuleGridLook Look{true, false, true, true, true};
// No row buttons: the rows are the channels.
const TRuleTexts Texts{4000, 4001, {4002, 4003, -1, -1, -1, -1}, {4004, 4005, -1, -1, -1, -1}, -1, 4011};
const TRuleFile File{&DMX_Default_Values_File, "DMX_Default_Values", "1.000", "Row"};

} // namespace

// Falls back to Default_Channels when the file is missing or unreadable, or when the node is
// absent or is not an integer. For example, "600" returns 512 and sets Named to "600", while "-5"
// returns 0 and leaves Named empty.
Integer DMX_Channel_Count(const QString& ParGen_File, QString* Named)
{
    // Cleared first, so a caller sees text only when the count was cut.
    if (Named)
        Named->clear();
    if (!FileExists(ParGen_File))
        return Default_Channels;
    TXMLDocument doc;
    if (!doc.LoadFromFile(ParGen_File))
        return Default_Channels;
    const TXMLNode node = doc.Root().FindChild(QStringLiteral("DMX_Num_Channels"));
    Int64 count = 0;
    if (!node || !Try_Text_To_Int64(node.Text(), count))
        return Default_Channels;
    // A DMX universe has 512 channels: a larger count would make rows by
    // the million (or overflow the row count) and drop the 512 values.
    if (count > DMX_Max_Channels) {
        if (Named)
            *Named = node.Text();
        return DMX_Max_Channels;
    }
    // Negative counts become 0, which leaves the grid with only its header row.
    return Integer(std::max<Int64>(count, 0));
}

TFDMXDefVal::TFDMXDefVal(TComponent* AOwner)
    : TRuleTableForm(AOwner, QStringLiteral("FDMXDefVal"), 475, 337, Texts, File)
{
    Form_Build_Step(this, [this] {
        // The grid starts with the default count; Prepare_Show resizes it to the real count on
        // each show.
        ACG_DMX_Def_Val = Add_Grid(Table, Look, "ACG_DMX_Def_Val", Default_Channels);
        ACG_DMX_Def_Val->Columns()->Items(0)->SetWidth(60);  // room for "Channel"
        for (TFxButton* b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
            b->SetVisible(false);
    });
}

TFDMXDefVal::~TFDMXDefVal()
{
    if (FDMXDefVal.Unbuilt() == this)
        FDMXDefVal = nullptr;
}

void TFDMXDefVal::Prepare_Show()
{
    QString named;
    // The extra row is the fixed header. For example, 24 channels give 25 rows, and rows 1 to 24
    // are channels 1 to 24.
    ACG_DMX_Def_Val->SetRowCount(DMX_Channel_Count(ParGen_File, &named) + 1);
    if (!named.isEmpty())
        Application->MessageBox(QStringLiteral("DMX_Num_Channels '%1' of %2 is out of range: it must be between 0 and "
                                               "%3. The table shows %3 channels")
                                    .arg(Trim(named), ExtractFileName(ParGen_File))
                                    .arg(DMX_Max_Channels),
                                Application->Title(), MB_OK | MB_ICONWARNING);
}

void TFDMXDefVal::Set_Limits()
{
    // Row 0 is the header, so each channel row gets "0" in column 1, the Default_Value column.
    for (Integer r = 1; r < ACG_DMX_Def_Val->GetRowCount(); ++r)
        ACG_DMX_Def_Val->SetCellEx(1, r, QStringLiteral("0"));
}

bool TFDMXDefVal::Controllo_dati()
{
    // Stops at the first value outside 0..255, and that failure blocks the save.
    for (Integer r = 1; r < ACG_DMX_Def_Val->GetRowCount(); ++r)
        if (!Check_Range(0, r, 1, 0, 255, 4012))
            return false;
    return true;
}
