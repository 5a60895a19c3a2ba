/*
 * Sets up the J1939 transmit frame form on TPGNSendForm. The column table, grid look, texts, file
 * and the TPGNSendRules column numbers, limits and check numbers are all handed to the base as
 * data. The only code added is the row-load hook. It fills an empty N Bytes cell and turns the
 * older single T_Type send condition into the three condition boxes.
 */
#include "fieldbus/UTransmitJ1939.h"

#include "grid/columns/ExColumnGrid.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"

TFormVar<TFTransmitJ1939> FTransmitJ1939;

namespace {

// TP_NByte is column 5, with the send condition boxes after it at 6, 7 and 8; SendTimer is column
// 9.
enum { Col_NByte = 5, Col_Request, Col_Change, Col_OnTimer };

constexpr TRuleColumn Columns[] = {
    {"Priority", reText, 60, 4415, 4425, rmDefault, ""},
    {"DP", reCombo, 70, 4416, 4426, rmDefault, ""},
    {"PGN", reText, 70, 4417, 4427, rmDefault, ""},
    {"SA", reText, 100, 4418, 4428, rmDefault, ""},
    {"TP_NByte", reText, 60, 4419, 4429, rmDefault, "8"},
    {"On_Request", reCheck, 65, 4420, 4430, rmDefault, "N"},
    {"On_Data_Change", reCheck, 80, 4421, 4431, rmDefault, "N"},
    {"On_Timer", reCheck, 65, 4422, 4432, rmDefault, "N"},
    {"SendTimer", reText, 75, 4423, 4433, rmDefault, ""},
    {"Mnemonic", reText, 130, 4424, 4434, rmDefault, ""},
};

// The writer ends at the first empty Priority cell, a blank being text.
const TRuleTable Table{nullptr, Columns, 4414, -1, 1, false, teEmpty_Key};
const TRuleGridLook Look{true, false, false, true, true};
const TRuleTexts Texts{4400, 4401, {4402, 4403, 4404, 4405, 4406, 4407}, {4408, 4409, 4410, 4411, 4412, 4413}, 4443, 4435};
const TRuleFile File{&J1939_Send_Frames_File, "Transmit_J1939", "1.000"};
// PGNs are held to 0..0x1FFFF and source addresses to 0..255. The column numbers here must match
// the Columns table above.
const TPGNSendRules Rules{
    .Col_Priority = 1, .Col_DP = 2, .Col_PGN = 3, .Col_SA = 4, .Col_NByte = Col_NByte, .Col_OnTimer = Col_OnTimer,
    .Col_Timer = 9, .Max_PGN = 0x1FFFF, .Max_SA = 255, .Budget = 512, .T_Priority = 4436, .T_DP = 4437,
    .T_PGN = 4438, .T_SA = 4439, .T_NByte = 4440, .T_Total = 4441, .T_Timer = 4442};

} // namespace

TFTransmitJ1939::TFTransmitJ1939(TComponent* AOwner)
    : TPGNSendForm(AOwner, QStringLiteral("FTransmitJ1939"), 800, Texts, File, Table, Look, 512, Rules)
{
}

TFTransmitJ1939::~TFTransmitJ1939()
{
    if (FTransmitJ1939.Unbuilt() == this)
        FTransmitJ1939 = nullptr;
}

void TFTransmitJ1939::Row_Loaded(Integer, const TXMLNode& Node, Integer Row)
{
    // Only an empty cell is filled, so a stored N Bytes value is kept.
    if (sga->GetCellEx(Col_NByte, Row).isEmpty())
        sga->SetCellEx(Col_NByte, Row, QStringLiteral("8"));
    // Rows without T_Type keep the three boxes as loaded from their own attributes.
    const QString type_attr = QStringLiteral("T_Type");
    if (!Node.HasAttribute(type_attr))
        return;
    // The older files name one send condition; the three boxes replace it.
    const QString type = UpperCase(Node.Attribute(type_attr));
    // The type was upper-cased, so "On Timer" matches. On_Request is set from false for every
    // type, and a type matching neither string sets the other two from false as well.
    sga->SetCellEx(Col_Request, Row, YN(false));
    sga->SetCellEx(Col_Change, Row, YN(type == QLatin1String("ON DATA CHANGE")));
    sga->SetCellEx(Col_OnTimer, Row, YN(type == QLatin1String("ON TIMER")));
}
