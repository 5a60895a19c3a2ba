/*
 * Reads an EDE file, a semicolon-separated object list, into TBACnet_Var records. Only certain
 * object types are kept. The records are shown in a grid where the user ticks Import, Read and
 * Write, and a device address is required before OK. On each showing, FormShow blanks the grid and
 * empties List_EDE_Var, then runs Load_EDE_File, which calls Parse_EDE_Lines. It then fills the
 * grid and reports any load error. Grid row r stands for List_EDE_Var[r-1], and the tick handlers
 * write changes straight into that record.
 */
#include "bacnet/UImportEDEFile.h"
#include "platform/FormBuild.h"

#include "bacnet/UBACnetAccessColumns.h"

#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"

#include <array>

TFormVar<TFImportEDEFile> FImportEDEFile;

namespace {

// The number of blank data rows shown before a file is loaded. Show_Data_in_Grid then resizes the
// grid to the object count.
constexpr Integer Grid_Rows = 512;
constexpr Integer Template_Marker_Line = 6;  // the seventh line, counted from 0

// Real column indexes; column 0 holds the row number.
enum : Integer {
    colImport = 1,
    colRead = 2,
    colWrite = 3,
    colName = 4,
    colObject_Type = 5,
    colInstance = 6,
    colDescription = 7,
    colCommandable = 8,
};

// The objects of the file: the three ticks are the user's, the rest (and
// the row number) is read-only.
constexpr TRuleColumn Import_Columns[] = {
    {nullptr, reCheck, 50, 1405, -1}, {nullptr, reCheck, 40, 1406, -1},  {nullptr, reCheck, 40, 1407, -1},
    {nullptr, reText, 150, 1408, -1}, {nullptr, reText, 85, 1409, -1},   {nullptr, reText, 60, 1410, -1},
    {nullptr, reText, 150, 1411, -1}, {nullptr, reCheck, 90, 1412, -1},
};
// No file tag or tab text. The table ends at its first blank Name.
const TRuleTable Import_Table{nullptr, Import_Columns, 1404, -1, colName, false};

// The header marker of the template: "#" and then "mandatory".
bool Is_Marker(const QString& Line)
{
    // "# mandatory" and "#mandatory..." both match after trimming, but a line without the leading
    // "#" does not. The match is case-sensitive.
    const QString t = Line.trimmed();
    return t.startsWith(QLatin1Char('#')) && t.mid(1).trimmed().startsWith(QLatin1String("mandatory"));
}

// The 16 fields of an object line. Each field after the first is taken
// from what remains once the text up to the next ";" is dropped, so that in
// a short line the text after its last ";" reaches only the last field.
std::array<QString, 16> Split_Fields(const QString& Line)
{
    auto before_semicolon = [](const QString& s) {
        const qsizetype i = s.indexOf(QLatin1Char(';'));
        return i < 0 ? QString() : s.left(i);
    };
    // Example: "a;b;c" gives f[0] "a", f[1] "b" and f[15] "c", with every other field empty.
    std::array<QString, 16> f;
    QString rest = Line;
    f[0] = before_semicolon(rest);
    // After the loop and the drop below, 15 semicolons are consumed, so f[15] takes all remaining
    // text. With 17 fields "…;p;q", f[15] is "p;q".
    for (size_t k = 1; k < 15; ++k) {
        const qsizetype i = rest.indexOf(QLatin1Char(';'));
        if (i < 0)
            continue;
        rest = rest.mid(i + 1).trimmed();
        f[k] = before_semicolon(rest);
    }
    const qsizetype i = rest.indexOf(QLatin1Char(';'));
    if (i >= 0)
        rest = rest.mid(i + 1).trimmed();
    // A trailing ";" is removed, so "…;x;" leaves "x" in the last field.
    if (rest.endsWith(QLatin1Char(';')))
        rest.chop(1);
    f[15] = rest;
    for (QString& s : f)
        s = s.trimmed();
    return f;
}

} // namespace

// True only for the fifteen type numbers listed; an unreadable type (-1) is never kept.
bool EDE_Type_Kept(Integer ObjType)
{
    for (Integer kept : {0, 1, 2, 3, 4, 5, 13, 14, 19, 21, 22, 23, 45, 46, 48})
        if (ObjType == kept)
            return true;
    return false;
}

std::vector<std::unique_ptr<TBACnet_Var>> Parse_EDE_Lines(const TStrings& Lines)
{
    std::vector<std::unique_ptr<TBACnet_Var>> vars;
    const Integer count = Lines.Count();
    Integer first = -1;
    // Fast path: a marker on line index 6 starts the data at index 8, skipping the line right
    // after the marker. Otherwise every line is scanned with no break, so the last marker found
    // decides where the data starts.
    if (count > Template_Marker_Line && Is_Marker(Lines.Strings(Template_Marker_Line))) {
        first = Template_Marker_Line + 2;
    } else {
        for (Integer i = 0; i < count; ++i)
            if (Is_Marker(Lines.Strings(i)))
                first = i + 2;
    }
    if (first < 0)
        return vars;
    for (Integer i = first; i < count; ++i) {
        const QString line = Lines.Strings(i).trimmed();
        // Blank lines are skipped. Every other line is parsed in full before its type is tested.
        if (line.isEmpty())
            continue;
        const std::array<QString, 16> f = Split_Fields(line);
        auto v = std::make_unique<TBACnet_Var>();
        v->keyname = f[0];
        v->device_obj_instance = Text_To_Int(f[1], -1);
        v->object_name = f[2];
        v->object_type = Text_To_Int(f[3], -1);
        v->object_instance = Text_To_Int(f[4], -1);
        v->description = f[5];
        v->present_value_default = f[6];
        v->min_present_value = f[7];
        v->max_present_value = f[8];
        // The match is case-insensitive, so "y" also makes the object commandable.
        v->commandable = f[9].toUpper() == QLatin1String("Y");
        v->support_COV = f[10].toUpper() == QLatin1String("Y");
        v->hi_limit = f[11];
        v->low_limit = f[12];
        v->stete_text_reference = f[13];
        v->unit_code = f[14];
        v->vendor_specific_address = f[15];
        if (!EDE_Type_Kept(v->object_type))
            continue;
        // Kept objects start ticked for Import and Read; Write is ticked only for commandable
        // objects.
        v->import = true;
        v->read = true;
        v->write = v->commandable;
        vars.push_back(std::move(v));
    }
    return vars;
}

TFImportEDEFile::TFImportEDEFile(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FImportEDEFile"), 863, 337)
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);

        P_ID_IP = Make_Control<TPanel>(this, this, "P_ID_IP");
        P_ID_IP->SetAlign(alTop);
        P_ID_IP->SetTop(P_Title->Height());
        P_ID_IP->SetHeight(36);
        P_ID_IP->SetBevelOuter(bvNone);
        P_ID_IP->SetShowCaption(false);
        LID_IP = Make_Control<TLabel>(this, P_ID_IP, "LID_IP");
        LID_IP->SetBounds(12, 11, 260, 14);
        E_ID_IP = Make_Control<TEdit>(this, P_ID_IP, "E_ID_IP");
        E_ID_IP->SetBounds(280, 7, 160, 21);

        ACG = Make_Control<TExColumnGrid>(this, this, "ACG");
        // 513 rows: one header row plus Grid_Rows data rows.
        Setup_BACnet_Grid(ACG, Import_Table, 32, Grid_Rows + 1);
        // Only the Import, Read and Write ticks stay editable.
        for (Integer c : {0, Integer(colName), Integer(colObject_Type), Integer(colInstance), Integer(colDescription),
                          Integer(colCommandable)})
            ACG->Columns()->Items(c)->SetReadOnly(true);
        ACG->OnCheckBoxClick = [this](TObject* s, Integer c, Integer r, bool st) { ACGCheckBoxClick(s, c, r, st); };

        auto button = [this](const char* name, Integer left) {
            auto* b = Make_Control<TFxButton>(this, P_Button, name);
            b->SetBounds(left, 7, 110, 30);
            b->SetShowHint(true);
            return b;
        };
        Btn_Select_All = button("Btn_Select_All", 8);
        Btn_Unselect_All = button("Btn_Unselect_All", 126);
        Btn_Select_All->OnClick = [this](TObject* s) { Btn_Select_AllClick(s); };
        Btn_Unselect_All->OnClick = [this](TObject* s) { Btn_Unselect_AllClick(s); };
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    });
}

TFImportEDEFile::~TFImportEDEFile()
{
    if (FImportEDEFile.Unbuilt() == this)
        FImportEDEFile = nullptr;
}

void TFImportEDEFile::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
    List_EDE_Var.clear();
}

void TFImportEDEFile::FormShow(TObject*)
{
    // The grid is restored to 512 blank rows before loading, so objects from an earlier showing do
    // not remain visible.
    ACG->SetRowCount(Grid_Rows + 1);
    Blank_Table_Rows(ACG, 1, QString());
    if (E_ID_IP->CanFocus())
        E_ID_IP->SetFocus();
    // The list is emptied before the load, so a failed load leaves no objects and the grid shows
    // one blank row.
    Cancel_EDE_List_Vars();
    Load_EDE_File();
    Show_Data_in_Grid();
    if (!Load_Error.isEmpty())
        Application->MessageBox(Load_Error, Application->Title(), MB_OK | MB_ICONERROR);
}

void TFImportEDEFile::Load_EDE_File()
{
    Load_Error.clear();
    TStringList lines;
    QString error;
    if (!lines.LoadFromFile(EDE_File, &error)) {
        // The loader's own error text is kept as it is, for display by FormShow.
        Load_Error = error;
        return;
    }
    // Shorter than the template's header block: not an EDE file.
    if (lines.Count() <= Template_Marker_Line) {
        Load_Error = Lang_Text(1419);
        return;
    }
    // The list is replaced only on a successful read; every earlier return leaves it as
    // Cancel_EDE_List_Vars left it.
    List_EDE_Var = Parse_EDE_Lines(lines);
}

void TFImportEDEFile::Show_Data_in_Grid()
{
    const Integer count = Integer(List_EDE_Var.size());
    // An empty list still leaves two rows, a header and one blank data row.
    ACG->SetRowCount(count > 0 ? count + 1 : 2);
    for (Integer i = 0; i < count; ++i) {
        const TBACnet_Var& v = *List_EDE_Var[size_t(i)];
        const Integer r = i + 1;
        ACG->SetCellEx(0, r, QString::number(r));
        // YN writes the flags as tick-cell texts, the same "N" form ACGCheckBoxClick writes back.
        ACG->SetCellEx(colImport, r, YN(v.import));
        ACG->SetCellEx(colRead, r, YN(v.read));
        ACG->SetCellEx(colWrite, r, YN(v.write));
        ACG->SetCellEx(colName, r, v.object_name);
        ACG->SetCellEx(colObject_Type, r, QString::number(v.object_type));
        ACG->SetCellEx(colInstance, r, QString::number(v.object_instance));
        ACG->SetCellEx(colDescription, r, v.description);
        ACG->SetCellEx(colCommandable, r, YN(v.commandable));
    }
}

void TFImportEDEFile::Cancel_EDE_List_Vars()
{
    List_EDE_Var.clear();
}

void TFImportEDEFile::ACGCheckBoxClick(TObject*, Integer ACol, Integer ARow, bool State)
{
    // Ticks on rows beyond the object list, which are blank rows, change nothing.
    if (ARow < 1 || ARow > Integer(List_EDE_Var.size()))
        return;
    TBACnet_Var& v = *List_EDE_Var[size_t(ARow - 1)];
    switch (ACol) {
    case colImport: v.import = State; break;
    case colRead: v.read = State; break;
    case colWrite:
        // Ticking Write on an object that is not commandable shows a message naming the row, then
        // resets both the cell and the record to not writable.
        if (State && !v.commandable) {
            Application->MessageBox(Lang_Text(1413) + QString::number(ARow) + Lang_Text(1414), Application->Title(),
                                    MB_OK | MB_ICONERROR);
            ACG->SetCellEx(colWrite, ARow, QStringLiteral("N"));
            v.write = false;
        } else {
            v.write = State;
        }
        break;
    default: break;
    }
}

void TFImportEDEFile::Select_All(bool State)
{
    // Only the Import ticks change; Read and Write are kept.
    for (size_t i = 0; i < List_EDE_Var.size(); ++i) {
        ACG->SetCellEx(colImport, Integer(i) + 1, YN(State));
        List_EDE_Var[i]->import = State;
    }
}

void TFImportEDEFile::Btn_Select_AllClick(TObject*) { Select_All(true); }

void TFImportEDEFile::Btn_Unselect_AllClick(TObject*) { Select_All(false); }

void TFImportEDEFile::Btn_OKClick(TObject*)
{
    const QString address = E_ID_IP->Text();
    if (App_BACnet_Type == 0) {
        Byte b1, b2, b3, b4;
        if (IP_Text_To_Bytes(address, b1, b2, b3, b4)) {
            Application->MessageBox(Lang_Text(1416), Application->Title(), MB_OK | MB_ICONERROR);
            return;
        }
    } else if (App_BACnet_Type == 1) {
        // For type 1 the address must be a number from 0 to 254, so "255" is refused. Other
        // App_BACnet_Type values get no address check.
        const Integer id = Text_To_Int(address, -1);
        if (id < 0 || id > 254) {
            Application->MessageBox(Lang_Text(1417), Application->Title(), MB_OK | MB_ICONERROR);
            return;
        }
    }
    SetModalResult(mrOk);
}

void TFImportEDEFile::Set_Lang()
{
    // Dialog texts are 1400 to 1403, the grid headers come from the column rules, the address
    // label is 1415 and the select buttons are 1420 and 1421.
    SetCaption(Lang_Text(1400));
    L_SW_Desc->SetCaption(Lang_Text(1401));
    Btn_OK->SetCaption(Lang_Text(1402));
    Btn_Cancel->SetCaption(Lang_Text(1403));
    Set_Rule_Headers(ACG, Import_Table);
    LID_IP->SetCaption(Lang_Text(1415));
    Btn_Select_All->SetCaption(Lang_Text(1420));
    Btn_Unselect_All->SetCaption(Lang_Text(1421));
}
