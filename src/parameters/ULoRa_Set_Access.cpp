/*
 * Runs the LoRaWAN rule tables window on the shared rule table form. The constructor adds an
 * uplink grid and a downlink grid, each described by one of the column tables below, and takes the
 * page control's two sheets. Each showing first reads the payload size and the FPort mode from the
 * general parameters file, then shows or hides the FPort columns and sizes both grids to match.
 * Controllo_dati walks the enabled rows of the uplink table and then of the downlink table, and
 * stops at the first row with a value out of range. Checks[0] belongs to the uplink table and
 * Checks[1] to the downlink table.
 */
#include "parameters/ULoRa_Set_Access.h"
#include "platform/FormBuild.h"

#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PageControl.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/ErrorBox.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

TFormVar<TFLoRa_Set_Access> FLoRa_Set_Access;

namespace {

// Rules per table: 256 when the FPort is fixed and 223 when it is variable, the same top value
// that the FPort check accepts.
constexpr Integer Fixed_Rules = 256;
constexpr Integer Variable_Rules = 223;
// A rule's Start Byte is accepted from 0 to this value.
constexpr Integer Max_Start_Byte = 1536;

// Real grid columns of Start Byte and Num Byte, the same in both tables: column 1 is Enable, so
// Start Byte is 2 and Num Byte is 3.
constexpr Integer Start_Col = 2;
constexpr Integer Num_Col = 3;

constexpr TRuleColumn Uplink_Columns[] = {
    {"Enable", reCheck, 50, 1217, 1225, rmDefault, "Y"},   {"StartByte", reText, 80, 1218, 1226, rmDefault},
    {"NumByte", reText, 80, 1219, 1227, rmDefault},        {"OnChange", reCheck, 70, 1220, 1228, rmDefault, "N"},
    {"OnCMD", reCheck, 55, 1221, 1229, rmDefault, "N"},    {"OnTimer", reCheck, 65, 1222, 1230, rmDefault, "N"},
    {"Time", reText, 80, 1223, 1231, rmDefault},           {"FPort", reText, 60, 1250, 1251, rmDefault},
    {"Mnemonic", reText, 280, 1224, 1232, rmDefault},
};

constexpr TRuleColumn Downlink_Columns[] = {
    {"Enable", reCheck, 50, 1234, 1238, rmDefault, "Y"}, {"StartByte", reText, 80, 1235, 1239, rmDefault},
    {"NumByte", reText, 80, 1236, 1240, rmDefault},      {"FPort", reText, 60, 1252, 1253, rmDefault},
    {"Mnemonic", reText, 550, 1237, 1241, rmDefault},
};

// A table ends at its first blank Start Byte; its N cells count the rules
// from 0.
const TRuleTable Uplink{"LoRaWAN_Uplink", Uplink_Columns, 1216, 1214, Start_Col, true, teBlank_Key, 0};
const TRuleTable Downlink{"LoRaWAN_Downlink", Downlink_Columns, 1233, 1215, Start_Col, true, teBlank_Key, 0};
const TRuleGridLook Look{true, true, true, true, true};
const TRuleTexts Texts{1200, 1201, {1202, 1203, 1204, 1205, 1206, 1207}, {1208, 1209, 1210, 1211, 1212, 1213}, 1249,
                       1243};
// Written with this program's version.
const TRuleFile File{&LoRaWAN_SetAccess_File, "LoRaWAN_Set_Access", nullptr};

// What tells the two tables' checks apart: the real columns of the fields
// they read (On_Timer and Time -1 where the table has none) and the faults.
const struct {
    // Uplink, counted from Enable at 1: On Change 4, On CMD 5, On Timer 6, Time 7, FPort 8.
    // Downlink has FPort at 4.
    Integer On_Timer, Time, FPort;
    Integer Start_Fault, Num_Fault, Time_Fault, FPort_Fault;
} Checks[] = {{6, 7, 8, 1244, 1245, 1246, 1254}, {-1, -1, 4, 1247, 1248, -1, 1255}};

} // namespace

TFLoRa_Set_Access::TFLoRa_Set_Access(TComponent* AOwner)
    : TRuleTableForm(AOwner, QStringLiteral("FLoRa_Set_Access"), 900, 337, Texts, File)
{
    Form_Build_Step(this, [this] {
        ACG_LoRa_Uplink = Add_Grid(Uplink, Look, "ACG_LoRa_Uplink", Fixed_Rules, "TS_LoRa_Uplink", &Do_Copy_Uplink);
        ACG_LoRa_Downlink =
            Add_Grid(Downlink, Look, "ACG_LoRa_Downlink", Fixed_Rules, "TS_LoRa_Downlink", &Do_Copy_Downlink);
        PC_LoRa = PageControl1;
        PC_LoRa->SetName(QStringLiteral("PC_LoRa"));
        TS_LoRa_Uplink = Sheet(0);
        TS_LoRa_Downlink = Sheet(1);
        Hint_UpLink = Hint_List(ACG_LoRa_Uplink);
        Hint_DownLink = Hint_List(ACG_LoRa_Downlink);
    });
}

TFLoRa_Set_Access::~TFLoRa_Set_Access()
{
    // Clears the global form variable only when it still refers to this form, so that it never
    // points at a destroyed window.
    if (FLoRa_Set_Access.Unbuilt() == this)
        FLoRa_Set_Access = nullptr;
}

// ------------------------------------------------------------ showing

void TFLoRa_Set_Access::Prepare_Show()
{
    PC_LoRa->SetActivePage(TS_LoRa_Uplink);
    // Both values are reset before Read_ParGen, so a missing file or a missing node gives a fixed
    // FPort and a payload size of 0, not the values of the last showing.
    FPortFixed = true;
    MaxPayloadSize = 0;
    Read_ParGen();

    // One grid row more than the rules, because checks start at row 1: 257 rows with a fixed
    // FPort, 224 with a variable one.
    const Integer rows = (FPortFixed ? Fixed_Rules : Variable_Rules) + 1;
    for (Integer i = 0; i < 2; ++i) {
        TExColumnGrid* g = Grid(i);
        if (FPortFixed)
            g->HideColumn(Checks[i].FPort);
        else
            g->UnHideColumn(Checks[i].FPort);
        g->SetRowCount(rows);
    }
    // A payload size of 0 makes every enabled rule fail the Num Byte check on OK, so the user is
    // warned up front.
    if (MaxPayloadSize == 0)
        Application->MessageBox(Lang_Text(1242), Application->Title(), MB_OK | MB_ICONWARNING);
}

void TFLoRa_Set_Access::Read_ParGen()
{
    // With no file, the defaults stay in place and the payload warning follows.
    if (!FileExists(ParGen_File))
        return;
    TXMLDocument pargen;
    if (!pargen.LoadFromFile(ParGen_File)) {
        // The parser's reason first: the payload warning that follows is
        // only its consequence.
        Error_Box(pargen.ErrorMessage());
        return;
    }
    const TXMLNode root = pargen.Root();
    // A missing node or text that is not a number gives 0.
    MaxPayloadSize = Text_To_Int(root.FindChild(QStringLiteral("LoRa_Payload_Size")).Text(), 0);
    // Only "Variable", in any case and with blanks trimmed, switches to a variable FPort; any
    // other text keeps it fixed.
    if (UpperCase(Trim(root.FindChild(QStringLiteral("LoRa_FPort")).Text())) == QLatin1String("VARIABLE"))
        FPortFixed = false;
}

// ------------------------------------------------------------ checks

bool TFLoRa_Set_Access::Controllo_dati()
{
    // The && stops at the first failing table, so the downlink table is not checked while the
    // uplink table has a fault.
    return Check_Table(0) && Check_Table(1);
}

bool TFLoRa_Set_Access::Check_Table(Integer Index)
{
    const auto& k = Checks[Index];
    const Integer end = Table_End(Index);
    // Two bytes fewer than the payload: a payload of 51 allows Num Byte values from 0 to 49. A
    // payload of 0 gives -2, so no value can pass.
    const Integer max_num = MaxPayloadSize - 2;
    for (Integer r = 1; r < end; ++r) {
        if (!Row_Enabled(Index, r, false))
            continue;
        Integer fault = -1;
        QString bound;
        const Integer start = Cell_Int(Index, Start_Col, r);
        const Integer num = Cell_Int(Index, Num_Col, r);
        // Checks run in order and give at most one fault per row. Only the Num Byte fault shows
        // its bound after the text.
        if (start < 0 || start > Max_Start_Byte) {
            fault = k.Start_Fault;
        } else if (num < 0 || num > max_num) {
            fault = k.Num_Fault;
            bound = QString::number(max_num);
        } else if (k.On_Timer >= 0 && Cell_Trim(Index, k.On_Timer, r) == QLatin1String("Y")) {
            const Integer time = Cell_Int(Index, k.Time, r);
            if (time < 30 || time > 86400)
                fault = k.Time_Fault;
        }
        // The FPort is checked only when the row passed the other checks and the FPort is
        // variable; hidden FPort columns are ignored.
        if (fault < 0 && !FPortFixed) {
            const Integer port = Cell_Int(Index, k.FPort, r);
            if (port < 1 || port > 223)
                fault = k.FPort_Fault;
        }
        // The first faulty row is reported and ends the check of this table.
        if (fault >= 0) {
            Row_Error(r, Lang_Text(fault) + bound);
            return false;
        }
    }
    return true;
}
