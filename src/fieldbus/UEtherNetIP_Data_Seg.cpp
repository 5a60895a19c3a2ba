/*
 * Shows each parameter of TC's ListParamObject as a grid row, lets only column 4 be edited, and
 * writes the values back into TC. Enumerated parameters are edited through a combo list whose
 * choice goes into TC at once. The others are typed as decimal or 0x text and are taken only when
 * OK passes Check_Value. TC must be set before the dialog is shown. Without it the grid shows one
 * blank row and OK accepts.
 */
#include "fieldbus/UEtherNetIP_Data_Seg.h"
#include "platform/FormBuild.h"

#include <limits>

#include "controls/FxButton.h"
#include "grid/ExGrid.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "shell/TextChecks.h"
#include "shell/ULanguage.h"

TFormVar<TFEtherNetIP_Data_Seg> FEtherNetIP_Data_Seg;

namespace {

// Column 4 holds the editable value; column 8 holds the number behind an enumerated choice and
// stays empty for other parameters.
constexpr Integer Col_Value = 4;
constexpr Integer Col_Enum_Value = 8;
constexpr Integer Columns = 9;
constexpr Integer Column_Widths[Columns] = {45, 100, 60, 60, 200, 60, 60, 60, 60};

} // namespace

TFEtherNetIP_Data_Seg::TFEtherNetIP_Data_Seg(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FEtherNetIP_Data_Seg"), 800, 337)
{
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);
        // OK does not close the dialog by itself; Btn_OKClick sets mrOk only after every typed
        // value is within its limits.
        Btn_OK->SetModalResult(mrNone);
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };

        ESG_DataSeg = Make_Control<TExStringGrid>(this, this, "ESG_DataSeg");
        ESG_DataSeg->SetAlign(alClient);
        ESG_DataSeg->SetOptions(ESG_DataSeg->Options() | goEditing);
        ESG_DataSeg->OnGetEditorType = [this](TObject* s, Integer c, Integer r, TEditorType& e) {
            ESG_DataSegGetEditorType(s, c, r, e);
        };
        ESG_DataSeg->OnComboChange = [this](TObject* s, Integer c, Integer r, Integer i, const QString& t) {
            ESG_DataSegComboChange(s, c, r, i, t);
        };
    });
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TFEtherNetIP_Data_Seg::~TFEtherNetIP_Data_Seg()
{
    // The global form variable is cleared only while it still refers to this instance, so a newer
    // instance held by it is not reset.
    if (FEtherNetIP_Data_Seg.Unbuilt() == this)
        FEtherNetIP_Data_Seg = nullptr;
}

// Copy-constructs a new configuration, so the dialog works on an object of its own that the caller
// takes the values back from.
std::unique_ptr<TTargetConfig> TFEtherNetIP_Data_Seg::CopyTargetConf(const TTargetConfig& Source)
{
    return std::make_unique<TTargetConfig>(Source);
}

void TFEtherNetIP_Data_Seg::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
    Init_Table();
}

void TFEtherNetIP_Data_Seg::Set_Lang()
{
    SetCaption(Lang_Text(6300));
    L_SW_Desc->SetCaption(Lang_Text(6301));
    Btn_OK->SetCaption(Lang_Text(6302));
    Btn_Cancel->SetCaption(Lang_Text(6303));
    Btn_OK->SetHint(Lang_Text(6304));
    Btn_Cancel->SetHint(Lang_Text(6305));
    for (Integer c = 0; c < Columns; ++c)
        ESG_DataSeg->SetCells(c, 0, Lang_Text(6306 + c));
}

void TFEtherNetIP_Data_Seg::Init_Table()
{
    // Row 0 holds the nine header texts 6306 to 6314; the second row gives the grid a data row
    // before FormShow fills it.
    ESG_DataSeg->SetColCount(Columns);
    ESG_DataSeg->SetRowCount(2);
    for (Integer c = 0; c < Columns; ++c) {
        ESG_DataSeg->SetCells(c, 0, Lang_Text(6306 + c));
        ESG_DataSeg->SetColWidths(c, Column_Widths[c]);
    }
}

void TFEtherNetIP_Data_Seg::FormShow(TObject*)
{
    TExStringGrid* g = ESG_DataSeg;
    const Integer count = TC ? Integer(TC->ListParamObject.size()) : 0;
    // With no TC or no parameters, one blank data row remains, hidden columns included, so nothing
    // from an earlier show is left.
    if (count == 0) {
        g->SetRowCount(2);
        for (Integer c = 0; c < g->ColCount() + g->NumHiddenColumns(); ++c)
            g->SetCells(c, 1, QString());
        return;
    }
    // Row k shows parameter k - 1; with three parameters RowCount becomes 4 and rows 1 to 3 are
    // filled.
    g->SetRowCount(count + 1);
    for (Integer k = 1; k <= count; ++k) {
        const TTC_ParamObj& p = TC->ListParamObject[size_t(k - 1)];
        // An enumerated parameter shows its name in column 4 and its number in column 8; any other
        // shows its number in column 4 and leaves column 8 empty.
        const QString cells[Columns] = {
            QString::number(k),
            p.Name,
            QString::number(p.DataSizeByte),
            QString::number(p.DataType),
            p.Enum ? p.GetEnumString() : QString::number(p.Value),
            QString::number(p.Default),
            QString::number(p.Min),
            QString::number(p.Max),
            p.Enum ? QString::number(p.Value) : QString(),
        };
        for (Integer c = 0; c < Columns; ++c) {
            g->SetCells(c, k, cells[c]);
            // Only the value is typed or chosen.
            g->SetReadOnly(c, k, c != Col_Value);
        }
        g->SetColors(Col_Value, k, RGB(224, 250, 254));
    }
}

void TFEtherNetIP_Data_Seg::ESG_DataSegGetEditorType(TObject*, Integer ACol, Integer ARow, TEditorType& AEditor)
{
    if (ACol != Col_Value)
        return;
    // The combo list belongs to the grid, not to a cell, so it is emptied first; otherwise a row
    // would offer the names of the last row edited.
    ESG_DataSeg->ClearComboString();
    // Rows outside the parameter list, such as the blank row of an empty table, get the plain
    // editor.
    const bool named = TC && ARow >= 1 && ARow <= Integer(TC->ListParamObject.size()) &&
                       TC->ListParamObject[size_t(ARow - 1)].Enum;
    if (!named) {
        AEditor = edNormal;
        return;
    }
    AEditor = edComboList;
    for (const QString& s : TC->ListParamObject[size_t(ARow - 1)].EnumString)
        ESG_DataSeg->AddComboString(s);
}

void TFEtherNetIP_Data_Seg::ESG_DataSegComboChange(TObject*, Integer ACol, Integer ARow, Integer,
                                                   const QString& ASelection)
{
    if (!TC || ACol != Col_Value || ARow < 1 || ARow > Integer(TC->ListParamObject.size()))
        return;
    TTC_ParamObj& p = TC->ListParamObject[size_t(ARow - 1)];
    // An enumerated choice is stored in TC as soon as it is made, not on OK, and its number is
    // echoed in column 8.
    p.Value = p.SetValueFromEnum(ASelection);
    ESG_DataSeg->SetCells(Col_Enum_Value, ARow, QString::number(p.Value));
}

bool TFEtherNetIP_Data_Seg::Check_Value()
{
    if (!TC)
        return true;
    for (size_t i = 0; i < TC->ListParamObject.size(); ++i) {
        const TTC_ParamObj& p = TC->ListParamObject[i];
        // Enumerated values come only from the combo list, so they are not range-checked here.
        if (p.Enum)
            continue;
        Int64 v = 0;
        // Unreadable text is below every limit.
        const bool number = Try_Decimal_Or_0x_To_Int64(ESG_DataSeg->Cells(Col_Value, Integer(i) + 1), v);
        // With Min 0 and Max 255, "0x100" reads as 256 and fails; the box then names the 1-based
        // row and both limits.
        if (number && v >= p.Min && v <= p.Max)
            continue;
        QString text;
        try {
            text = Format(Lang_Text(6315), {Integer(i) + 1, static_cast<long long>(p.Min), static_cast<long long>(p.Max)});
        } catch (const std::exception&) {
            // A translation with a broken specifier still tells the fault.
            text = Lang_Text(6315);
        }
        Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONERROR);
        // Only the first failing row is reported per press of OK.
        return false;
    }
    return true;
}

void TFEtherNetIP_Data_Seg::Btn_OKClick(TObject*)
{
    if (!Check_Value())
        return;
    if (TC)
        for (size_t i = 0; i < TC->ListParamObject.size(); ++i) {
            TTC_ParamObj& p = TC->ListParamObject[i];
            // Typed values are converted only now, after Check_Value has passed; if a cell does
            // not read, the fallback keeps the parameter's old value.
            if (!p.Enum)
                p.Value = Decimal_Or_0x_To_Int64(ESG_DataSeg->Cells(Col_Value, Integer(i) + 1), p.Value);
        }
    SetModalResult(mrOk);
}
