/*
 * Edits up to ten EtherNet/IP target rows in a column grid described by the Columns table, and
 * keeps a parsed target configuration beside each row in ArrTargetConf. Row_Loaded and Row_Written
 * read and write that configuration as a TargetCong child of the row's element in the rules file.
 * The grid's insert, delete, copy and paste callbacks shift or copy the entries so each stays with
 * its row. Controllo_dati checks the enabled rows and the byte totals. Import EDS runs the EDS
 * dialog and fills the first free row from the chosen connection; a double click on a data segment
 * cell opens the data-segment editor on a copy of that row's configuration.
 */
#include "fieldbus/UEtherNetIP_Master_Access.h"
#include "platform/FormBuild.h"

#include <stdexcept>

#include "controls/FxButton.h"
#include "fieldbus/UEtherNetIP_Data_Seg.h"
#include "fieldbus/UEtherNetIP_EDS.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/ErrorBox.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "shell/XmlRead.h"

TFormVar<TFEtherNetIP_Master_Access> FEtherNetIP_Master_Access;

namespace {

enum {
    // Column numbers start at 1 and follow the order of Columns below, so an entry added there
    // needs its constant here in the same place.
    Col_Enable = 1, Col_IP, Col_Start_In, Col_Num_In, Col_Start_Out, Col_Num_Out, Col_Time_Poll, Col_Instance_TO,
    Col_Point_TO, Col_Instance_OT, Col_Point_OT, Col_Header_TO, Col_Header_OT, Col_Key_Enable, Col_Key,
    Col_Segment_Enable, Col_Segment, Col_Reset_Data, Col_Mnemonic
};

// Grid rows 1 .. Rules index ArrTargetConf as row - 1, so Rules must not exceed that array's ten
// entries.
constexpr Integer Rules = 10;
// Set_Limits gives this to both Num_Byte_In and Num_Byte_Out, which bound the sums of Num_Input
// and Num_Output over the checked rows.
constexpr Integer Byte_Limit = 1438;
// An electronic key must have exactly this many items, and the import builds a key of this many
// bytes.
constexpr Integer Key_Bytes = 8;
// A data segment may hold up to this many items: 510 passes, 511 gives result 2.
constexpr Integer Max_Segment_Bytes = 510;

constexpr TRuleColumn Columns[] = {
    {"Enable", reCheck, 50, 4115, 4123, rmDefault, "N"},
    {"IP_Address", reText, 105, 4116, 4124, rmDefault},
    {"Start_Input", reText, 72, 4117, 4125, rmDefault},
    {"Num_Input", reText, 70, 4118, 4126, rmDefault},
    {"Start_Output", reText, 80, 4119, 4127, rmDefault},
    {"Num_Output", reText, 80, 4120, 4128, rmDefault},
    {"Time_Poll", reText, 65, 4121, 4129, rmDefault},
    {"Instance_T_O", reText, 95, 4141, 4143, rmDefault},
    {"Connection_Point_T_O", reText, 115, 4147, 4149, rmDefault},
    {"Instance_O_T", reText, 95, 4142, 4144, rmDefault},
    {"Connection_Point_O_T", reText, 115, 4148, 4150, rmDefault},
    {"Dim_Header_T_O", reComboEdit, 115, 4153, 4155, rmDefault, "Default", "Default"},
    {"Dim_Header_O_T", reComboEdit, 115, 4154, 4156, rmDefault, "Default", "Default"},
    {"EnableElectronicKey", reCheck, 50, 4161, 4163, rmDefault, "N"},
    {"ElectronicKey", reText, 260, 4162, 4164, rmDefault},
    {"EnableDataSegment", reCheck, 50, 4165, 4167, rmDefault, "N"},
    {"DataSegment", reText, 250, 4166, 4168, rmDefault},
    {"ResetData", reCheck, 75, 4175, 4176, rmDefault, "N"},
    {"Mnemonic", reText, 150, 4122, 4130, rmDefault},
};

const TRuleTable Table{nullptr, Columns, 4114, -1, Col_IP, true};
const TRuleGridLook Look{true, true, false, false, true};
const TRuleTexts Texts{4100, 4101, {4102, 4103, 4104, 4105, 4106, 4107}, {4108, 4109, 4110, 4111, 4112, 4113}, 4140, 4131};
const TRuleFile File{&EtherNetIP_Master_Rules_File, "EtherNetIP_Master_Access", "1.000"};

// The byte-list test: 1 for an item that is no integer 0 .. 255 (decimal, or
// hexadecimal after "0x"), else the number of items.
Integer Count_Byte_Items(const QString& Text, Integer& Count)
{
    // On a failing item Count keeps the number of items accepted before it. The -1 fallback puts
    // an unconvertible item outside 0 .. 255. Example: "0x12, 34" gives 0 with Count 2, and "1,
    // 256" gives 1.
    Count = 0;
    for (const QString& item : Text.split(u',')) {
        const Integer v = Decimal_Or_0x_To_Int(Trim(item), -1);
        if (v < 0 || v > 255)
            return 1;
        ++Count;
    }
    return 0;
}

QString Hex_Byte(Integer Value)
{
    // Pads to two uppercase hex digits after a lowercase "0x": 10 gives "0x0A". Larger values are
    // not cut, so 300 gives "0x12C".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(Value, 2, 16, QLatin1Char('0')).toUpper();
}

Int64 Required_Number(const TXMLNode& Node, const char* Name)
{
    // The text may be decimal or "0x" hexadecimal, matching what Write_Config writes back with
    // QString::number.
    Int64 v = 0;
    const QString text = Required_Attribute(Node, Name);
    if (!Try_Decimal_Or_0x_To_Int64(text, v))
        throw EConvertError(QStringLiteral("\"%1\" is not a valid integer value (attribute \"%2\" of %3)")
                                .arg(text, QLatin1String(Name), Node.NodeName())
                                );
    return v;
}

std::unique_ptr<TTargetConfig> Read_Config(const TXMLNode& Node)
{
    // The configuration is complete only when this returns, so a throw partway leaves the caller's
    // slot untouched.
    auto tc = std::make_unique<TTargetConfig>();
    tc->FileName = Required_Attribute(Node, "FileName");
    tc->Size = Required_Attribute(Node, "Size");
    tc->Format = Required_Attribute(Node, "Format");
    tc->AO_Name = Required_Attribute(Node, "AO_Name");
    tc->AO_SizeBit = Required_Attribute(Node, "AO_SizeBit");
    for (const TXMLNode& n : Child_Elements(Node.FindChild(QStringLiteral("ParamObjects")))) {
        TTC_ParamObj p;
        p.BitSize = Required_Attribute(n, "BitSize");
        p.ParamName = Required_Attribute(n, "ParamName");
        p.Name = Required_Attribute(n, "Name");
        p.DataSizeByte = Integer(Required_Number(n, "DataSizeByte"));
        p.DataType = Integer(Required_Number(n, "DataType"));
        p.Min = Required_Number(n, "Min");
        p.Max = Required_Number(n, "Max");
        p.Default = Required_Number(n, "Default");
        p.Value = Required_Number(n, "Value");
        // Only the text "1" counts as true, and Write_Config writes "1" or "0".
        p.Enum = Required_Attribute(n, "Enum") == QLatin1String("1");
        for (const TXMLNode& e : Child_Elements(n.FindChild(QStringLiteral("EnumList")))) {
            // Each enum item goes to both ListEnum and EnumString, keeping the two lists parallel
            // by index.
            const TTC_EnumObj item{Integer(Required_Number(e, "Value")), Required_Attribute(e, "Description")};
            p.ListEnum.push_back(item);
            p.EnumString.append(item.Description);
        }
        tc->ListParamObject.push_back(std::move(p));
    }
    return tc;
}

void Write_Config(const TTargetConfig& Tc, TXMLNode& Row)
{
    // This element name must match the one Row_Loaded looks for, or saved configurations are not
    // read back.
    TXMLNode node = Row.AddChild(QStringLiteral("TargetCong"));
    node.SetAttribute(QStringLiteral("FileName"), Tc.FileName);
    node.SetAttribute(QStringLiteral("Size"), Tc.Size);
    node.SetAttribute(QStringLiteral("Format"), Tc.Format);
    node.SetAttribute(QStringLiteral("AO_Name"), Tc.AO_Name);
    node.SetAttribute(QStringLiteral("AO_SizeBit"), Tc.AO_SizeBit);
    TXMLNode params = node.AddChild(QStringLiteral("ParamObjects"));
    for (const TTC_ParamObj& p : Tc.ListParamObject) {
        TXMLNode n = params.AddChild(QStringLiteral("ParamObject"));
        n.SetAttribute(QStringLiteral("BitSize"), p.BitSize);
        n.SetAttribute(QStringLiteral("ParamName"), p.ParamName);
        n.SetAttribute(QStringLiteral("Name"), p.Name);
        n.SetAttribute(QStringLiteral("DataSizeByte"), QString::number(p.DataSizeByte));
        n.SetAttribute(QStringLiteral("DataType"), QString::number(p.DataType));
        n.SetAttribute(QStringLiteral("Min"), QString::number(p.Min));
        n.SetAttribute(QStringLiteral("Max"), QString::number(p.Max));
        n.SetAttribute(QStringLiteral("Default"), QString::number(p.Default));
        n.SetAttribute(QStringLiteral("Value"), QString::number(p.Value));
        n.SetAttribute(QStringLiteral("Enum"), p.Enum ? QStringLiteral("1") : QStringLiteral("0"));
        // The EnumList child is written even when empty.
        TXMLNode list = n.AddChild(QStringLiteral("EnumList"));
        for (const TTC_EnumObj& e : p.ListEnum) {
            TXMLNode item = list.AddChild(QStringLiteral("Enum"));
            item.SetAttribute(QStringLiteral("Value"), QString::number(e.Value));
            item.SetAttribute(QStringLiteral("Description"), e.Description);
        }
    }
}

} // namespace

TFEtherNetIP_Master_Access::TFEtherNetIP_Master_Access(TComponent* AOwner)
    : TRuleTableForm(AOwner, QStringLiteral("FEtherNetIP_Master_Access"), 1180, 337, Texts, File)
{
    Form_Build_Step(this, [this] {
        ACG = Add_Grid(Table, Look, "ACG", Rules);
        ACG->OnDblClickCell = [this](TObject* s, Integer r, Integer c) { ACGDblClickCell(s, r, c); };
        // The configurations move with their rows; an insert pushes the last
        // one out, a delete lets its row's go.
        Tables().Row_Inserted = [this](Integer, Integer row) {
            // Example with Rules 10, inserting at row 3: entries 9 down to 3 take entries 8 down
            // to 2, so row 10's configuration is dropped, and entry 2 is emptied for the new row.
            if (row < 1 || row > Rules)
                return;
            for (Integer i = Rules - 1; i > row - 1; --i)
                ArrTargetConf[size_t(i)] = std::move(ArrTargetConf[size_t(i - 1)]);
            ArrTargetConf[size_t(row - 1)].reset();
        };
        Tables().Row_Deleted = [this](Integer, Integer row) {
            // Deleting row 3: entries 2 .. 8 take entries 3 .. 9, and entry 9, for row 10, becomes
            // empty.
            if (row < 1 || row > Rules)
                return;
            for (Integer i = row - 1; i < Rules - 1; ++i)
                ArrTargetConf[size_t(i)] = std::move(ArrTargetConf[size_t(i + 1)]);
            ArrTargetConf[size_t(Rules - 1)].reset();
        };
        // A pasted row takes the configuration of the row copied (or none
        // with it), so that its data segment and configuration agree.
        Tables().Row_Copied = [this](Integer, Integer row) {
            const TTargetConfig* tc = row >= 1 && row <= Rules ? ArrTargetConf[size_t(row - 1)].get() : nullptr;
            // A deep copy, so later edits to the source row do not change what a paste brings.
            FCopied_Conf = tc ? std::make_unique<TTargetConfig>(*tc) : nullptr;
        };
        Tables().Row_Pasted = [this](Integer, Integer row) {
            if (row >= 1 && row <= Rules)
                ArrTargetConf[size_t(row - 1)] = FCopied_Conf ? std::make_unique<TTargetConfig>(*FCopied_Conf) : nullptr;
        };

        Btn_Import_EDS = Make_Control<TFxButton>(this, P_Button, "Btn_Import_EDS");
        Btn_Import_EDS->SetBounds(400, 7, 100, 30);
        Btn_Import_EDS->SetShowHint(true);
        Btn_Import_EDS->SetCaption(QStringLiteral("Import EDS"));
        Btn_Import_EDS->OnClick = [this](TObject* s) { Btn_Import_EDSClick(s); };

        // The form is the dialog's owner.
        OD_EDS = new TOpenDialog(this);
        OD_EDS->SetName(QStringLiteral("OD_EDS"));
        OD_EDS->SetFilter(QStringLiteral("EtherNet/IP EDS (*.eds)|*.eds"));
    });
}

TFEtherNetIP_Master_Access::~TFEtherNetIP_Master_Access()
{
    // The global is cleared only when it still refers to this instance.
    if (FEtherNetIP_Master_Access.Unbuilt() == this)
        FEtherNetIP_Master_Access = nullptr;
}

void TFEtherNetIP_Master_Access::Set_Lang()
{
    TRuleTableForm::Set_Lang();
    // Runs after the base class so the button takes its own texts, 4159 for the caption and 4160
    // for the hint.
    Btn_Import_EDS->SetCaption(Lang_Text(4159));
    Btn_Import_EDS->SetHint(Lang_Text(4160));
}

// ------------------------------------------------------------ show, file

void TFEtherNetIP_Master_Access::Prepare_Show()
{
    for (auto& tc : ArrTargetConf)
        tc.reset();
    // Clearing the copy buffer too means a paste after reopening carries no configuration from
    // before.
    FCopied_Conf.reset();
}

void TFEtherNetIP_Master_Access::Set_Limits()
{
    // Both limits are 1438 on every show.
    Num_Byte_In = Byte_Limit;
    Num_Byte_Out = Byte_Limit;
}

void TFEtherNetIP_Master_Access::Row_Loaded(Integer, const TXMLNode& Node, Integer Row)
{
    const TXMLNode conf = Node.FindChild(QStringLiteral("TargetCong"));
    // A row without a TargetCong child keeps whatever its slot already holds.
    if (!conf)
        return;
    try {
        // Row is used unchecked here and must be 1 .. Rules.
        ArrTargetConf[size_t(Row - 1)] = Read_Config(conf);
    } catch (const std::exception& e) {
        // Loading stops at this row, as at any missing attribute.
        Stop_Loading();
        // The message gets the row number and the rules file's name, as in "... (row 3 of
        // EtherNetIP_Master_Rules.xml)".
        Application->HandleException(this, std::runtime_error(QStringLiteral("%1 (row %2 of %3)")
                                                                  .arg(QString::fromStdString(e.what()))
                                                                  .arg(Row)
                                                                  .arg(ExtractFileName(EtherNetIP_Master_Rules_File))
                                                                  .toStdString()));
    }
}

void TFEtherNetIP_Master_Access::Row_Written(Integer, TXMLNode& Node, Integer Row)
{
    // A row without a configuration writes no TargetCong child.
    if (Row >= 1 && Row <= Rules && ArrTargetConf[size_t(Row - 1)])
        Write_Config(*ArrTargetConf[size_t(Row - 1)], Node);
}

void TFEtherNetIP_Master_Access::Btn_OKClick(TObject* Sender)
{
    TRuleTableForm::Btn_OKClick(Sender);
    // The configurations are dropped only once the base accepted the dialog; otherwise they stay
    // for further editing.
    if (ModalResult() == mrOk)
        for (auto& tc : ArrTargetConf)
            tc.reset();
}

// ------------------------------------------------------------ check

Integer TFEtherNetIP_Master_Access::CheckBytesElectronicKey(const QString& Text)
{
    Integer count = 0;
    if (Count_Byte_Items(Text, count) == 1)
        return 1;
    // Example: eight items give 0, seven give 2, and "0x100" anywhere gives 1 before the count
    // matters.
    return count != Key_Bytes ? 2 : 0;
}

Integer TFEtherNetIP_Master_Access::CheckBytesDataSegment(const QString& Text)
{
    Integer count = 0;
    if (Count_Byte_Items(Text, count) == 1)
        return 1;
    // Any count from 1 up to 510 passes; more gives 2.
    return count > Max_Segment_Bytes ? 2 : 0;
}

bool TFEtherNetIP_Master_Access::Controllo_dati()
{
    Integer total_in = 0;
    Integer total_out = 0;
    for (Integer r = 1; r <= Rules; ++r) {
        // Disabled rows are skipped; the first enabled row with a blank IP address ends the
        // checks, so later rows are neither checked nor counted in the totals.
        if (!Row_Enabled(0, r, true))
            continue;
        if (Cell_Trim(0, Col_IP, r).isEmpty())
            break;
        QString p1, p2, p3, p4;
        // Only the success of the split matters; the four parts are not used.
        if (!Split_IP_Address(Cell(0, Col_IP, r), p1, p2, p3, p4)) {
            Row_Error(r, Lang_Text(4132));
            return false;
        }
        if (!Check_Range(0, r, Col_Start_In, 0, 65535, 4133) || !Check_Range(0, r, Col_Num_In, 0, 65535, 4134))
            return false;
        // A row's byte count is added only after its range test passed, and the totals are
        // compared after the loop.
        total_in += Cell_Int(0, Col_Num_In, r);
        if (!Check_Range(0, r, Col_Start_Out, 0, 65535, 4135) || !Check_Range(0, r, Col_Num_Out, 0, 65535, 4136))
            return false;
        total_out += Cell_Int(0, Col_Num_Out, r);
        if (!Check_Range(0, r, Col_Time_Poll, 1, 100000000, 4137) ||
            !Check_Range(0, r, Col_Instance_TO, 0, 65535, 4145) || !Check_Range(0, r, Col_Point_TO, 0, 65535, 4151) ||
            !Check_Range(0, r, Col_Instance_OT, 0, 65535, 4146) || !Check_Range(0, r, Col_Point_OT, 0, 65535, 4152))
            return false;
        for (const auto& [col, text] : {std::pair{Col_Header_TO, 4157}, std::pair{Col_Header_OT, 4158}})
            if (UpperCase(Cell_Trim(0, col, r)) != QLatin1String("DEFAULT") && !Check_Range(0, r, col, 0, 7, text))
                return false;
        if (UpperCase(Cell(0, Col_Key_Enable, r)) == QLatin1String("Y")) {
            const QString key = Cell_Trim(0, Col_Key, r);
            // -1 marks an empty key: -1 shows message 4171, 1 shows 4169, 2 shows 4170, and 0
            // passes.
            const Integer result = key.isEmpty() ? -1 : CheckBytesElectronicKey(key);
            const Integer text = result == -1 ? 4171 : result == 1 ? 4169 : result == 2 ? 4170 : 0;
            if (text != 0) {
                Row_Error(r, Lang_Text(text));
                return false;
            }
        }
        if (UpperCase(Cell(0, Col_Segment_Enable, r)) == QLatin1String("Y")) {
            const QString segment = Cell_Trim(0, Col_Segment, r);
            // Same mapping for the segment: -1 shows 4174, 1 shows 4172, 2 shows 4173.
            const Integer result = segment.isEmpty() ? -1 : CheckBytesDataSegment(segment);
            const Integer text = result == -1 ? 4174 : result == 1 ? 4172 : result == 2 ? 4173 : 0;
            if (text != 0) {
                Row_Error(r, Lang_Text(text));
                return false;
            }
        }
    }
    // Example: rows with 1000 and 500 input bytes total 1500, more than 1438, so the error shows
    // 1438.
    if (Num_Byte_In < total_in) {
        Error_Box(Lang_Text(4138) + QString::number(Num_Byte_In));
        return false;
    }
    if (Num_Byte_Out < total_out) {
        Error_Box(Lang_Text(4139) + QString::number(Num_Byte_Out));
        return false;
    }
    return true;
}

// ------------------------------------------------------------ import, editing

void TFEtherNetIP_Master_Access::Btn_Import_EDSClick(TObject*)
{
    // Nothing happens when the file dialog is cancelled or the EDS form is absent.
    if (!OD_EDS->Execute() || FEtherNEtIP_EDS == nullptr)
        return;
    const QString path = OD_EDS->FileName();
    // The file name is set before the EDS form is shown.
    FEtherNEtIP_EDS->EDS_FileName = path;
    if (FEtherNEtIP_EDS->ShowModal() != mrOk)
        return;
    // The target is the first row whose IP and T->O instance cells are both blank; when every row
    // is in use, row ends at 11 and the import writes nothing.
    Integer row = 1;
    while (row <= Rules && !(Cell_Trim(0, Col_IP, row).isEmpty() && Cell_Trim(0, Col_Instance_TO, row).isEmpty()))
        ++row;
    const TFEtherNEtIP_EDS& eds = *FEtherNEtIP_EDS;
    const Integer chosen = eds.ACG->GetRowEx();
    // The chosen row of the EDS grid indexes List_Conn from 1.
    if (row > Rules || chosen < 1 || chosen > Integer(eds.List_Conn.size()))
        return;
    // The change is offered to the tables before any cell is written.
    if (!Tables().May_Change(0, row))
        return;
    const TConnData& conn = eds.List_Conn[size_t(chosen - 1)];
    // The reader's cells: instances, connection points, header sizes.
    const struct {
        Integer Col;
        Integer Eds_Col;
    } cells[] = {{Col_Instance_OT, 3}, {Col_Point_OT, 4}, {Col_Instance_TO, 5},
                 {Col_Point_TO, 6},    {Col_Header_TO, 8}, {Col_Header_OT, 7}};
    for (const auto& c : cells)
        ACG->SetCellEx(c.Col, row, eds.ACG->GetCellEx(c.Eds_Col, chosen));
    // With all five identity values zero, the Key cell keeps what it had.
    if (eds.VendCode || eds.ProdType || eds.ProdCode || eds.MajRev || eds.MinRev) {
        // Each 16-bit value is split low byte first: VendCode 0x0123 gives 0x23, 0x01; MajRev 2
        // gives 0x82.
        const Integer bytes[Key_Bytes] = {eds.VendCode & 0xFF, eds.VendCode >> 8, eds.ProdType & 0xFF,
                                          eds.ProdType >> 8,   eds.ProdCode & 0xFF, eds.ProdCode >> 8,
                                          eds.MajRev + 0x80,   eds.MinRev};
        QStringList key;
        for (const Integer b : bytes)
            key << Hex_Byte(b);
        ACG->SetCellEx(Col_Key, row, key.join(QStringLiteral(", ")));
    }
    // The segment and configuration are cleared first, so a connection without size or format, or
    // a failed decode, leaves the row with neither.
    ACG->SetCellEx(Col_Segment, row, QString());
    ArrTargetConf[size_t(row - 1)].reset();
    if (conn.TargetConfSize.isEmpty() || conn.TargetConfFormat.isEmpty())
        return;
    auto tc = std::make_unique<TTargetConfig>();
    // DecodeTargetConf reads the EDS file again from this path.
    tc->FileName = path;
    tc->Size = conn.TargetConfSize;
    tc->Format = conn.TargetConfFormat;
    try {
        tc->DecodeTargetConf();
    } catch (const std::exception& e) {
        // The cells written so far stay; the row has no configuration.
        Application->HandleException(this, e);
        return;
    }
    // The segment text is built from the decoded configuration, so cell and configuration agree.
    ACG->SetCellEx(Col_Segment, row, tc->GetConfigStrData());
    ArrTargetConf[size_t(row - 1)] = std::move(tc);
}

void TFEtherNetIP_Master_Access::ACGDblClickCell(TObject* Sender, Integer ARow, Integer ACol)
{
    // The base handling comes first; the segment editor only adds to it.
    DblClickCell(Sender, ARow, ACol);
    // The displayed column is mapped back through RealColIndex before it is compared with
    // Col_Segment.
    if (ARow < 1 || ARow > Rules || ACG->RealColIndex(ACol) != Col_Segment || FEtherNetIP_Data_Seg == nullptr)
        return;
    // Rows without a configuration get only the base handling.
    if (ArrTargetConf[size_t(ARow - 1)] == nullptr)
        return;
    Tables().Cell_Dialog(0, Col_Segment, ARow, [&](QString& Text) {
        // The row's configuration, looked up again: the grid's edit ended.
        TTargetConfig* tc = ArrTargetConf[size_t(ARow - 1)].get();
        if (tc == nullptr)
            return false;
        TFEtherNetIP_Data_Seg& editor = *FEtherNetIP_Data_Seg;
        // The editor works on a copy, so a cancelled edit leaves the row's configuration
        // unchanged.
        editor.TC = TFEtherNetIP_Data_Seg::CopyTargetConf(*tc);
        const bool ok = editor.ShowModal() == mrOk;
        if (ok) {
            // The values come back by position.
            const size_t n = std::min(tc->ListParamObject.size(), editor.TC->ListParamObject.size());
            for (size_t i = 0; i < n; ++i)
                tc->ListParamObject[i].Value = editor.TC->ListParamObject[i].Value;
            // Text is rewritten only when the editor was accepted.
            Text = tc->GetConfigStrData();
        }
        // The editor's copy is released whether or not the edit was accepted.
        editor.TC.reset();
        return ok;
    });
}
