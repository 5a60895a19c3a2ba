/*
 * Asks, in a step dialog, one start position per meter in column 1 of a grid with a header and 30
 * rows, plus two option check boxes. Its texts come from Start_Texts, taken when the object is
 * made. OK goes through Btn_OKClick to Check_Data, which walks every row below the header. It
 * stops at the first empty or out-of-range cell with an error box naming that row, and lets the
 * dialog close with OK only after all rows pass.
 */
#include "mbus/UModbusStartAdd_SD.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "mbus/UMeter_BusTexts.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/Text.h"
#include "shell/TextChecks.h"

TFormVar<TFModbusStartAdd_SD> FModbusStartAdd_SD;

namespace {

constexpr Integer Client_Width = 511;
constexpr Integer Client_Height = 336;
// The grid column whose cells Check_Data reads; column 0 is not checked.
constexpr Integer Start_Col = 1;

} // namespace

TFModbusStartAdd_SD::TFModbusStartAdd_SD(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FModbusStartAdd_SD"), Client_Width, Client_Height)
{
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);
        P_Options = Make_Control<TPanel>(this, this, "P_Options");
        P_Options->SetAlign(alTop);
        P_Options->SetHeight(30);
        P_Options->SetTop(P_Title->Top() + P_Title->Height());
        P_Options->SetBevelOuter(bvNone);
        P_Options->SetShowCaption(false);
        CB_En_NodeState = Make_Control<TCheckBox>(this, P_Options, "CB_En_NodeState");
        CB_En_NodeState->SetBounds(12, 6, 220, 17);
        CB_En_IndNum = Make_Control<TCheckBox>(this, P_Options, "CB_En_IndNum");
        CB_En_IndNum->SetBounds(250, 6, 250, 17);

        sga = Make_Control<TExColumnGrid>(this, this, "sga");
        sga->SetAlign(alClient);
        sga->SetColCount(2);
        sga->SetFixedCols(0);
        // One header row and 30 meter rows; Check_Data walks whatever row count the grid has when
        // OK is pressed.
        sga->SetRowCount(31);
        sga->SetFixedRows(1);
        sga->SetDefaultRowHeight(21);
        sga->SetOptions(sga->Options() | goEditing | goColSizing);
        for (Integer c = 0; c < 2; ++c) {
            sga->Columns()->Items(c)->SetWidth(200);
            sga->Columns()->Items(c)->SetEditor(edNormal);
        }

        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    });
    SetCaption(Start_Texts(2400));
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFModbusStartAdd_SD::~TFModbusStartAdd_SD()
{
    // The form variable is cleared only while it still refers to this form.
    if (FModbusStartAdd_SD.Unbuilt() == this)
        FModbusStartAdd_SD = nullptr;
}

void TFModbusStartAdd_SD::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
}

void TFModbusStartAdd_SD::Set_Lang()
{
    SetCaption(Start_Texts(2400));
    L_SW_Desc->SetCaption(Start_Texts(2401));
    CB_En_NodeState->SetCaption(Start_Texts(2402));
    CB_En_IndNum->SetCaption(Start_Texts(2403));
    sga->Columns()->Items(0)->SetHeader(Start_Texts(2404));
    sga->Columns()->Items(1)->SetHeader(Start_Texts(2405));
    Btn_OK->SetCaption(Start_Texts(2406));
    Btn_Cancel->SetCaption(Start_Texts(2407));
}

bool TFModbusStartAdd_SD::Check_Data()
{
    for (Integer r = 1; r < sga->GetRowCount(); ++r) {
        const QString cell = sga->GetCellEx(Start_Col, r);
        // -1 means the row passes; 2409 marks an empty cell, 2410 a number outside 1..59999 (60000
        // itself fails).
        Integer fault = -1;
        if (cell.isEmpty()) {
            fault = 2409;
        } else {
            const Integer value = Text_To_Int(cell, -1);
            if (value < 1 || value >= 60000)
                fault = 2410;
        }
        if (fault >= 0) {
            // The message joins text 2408, the row number and the fault's text: an empty cell in
            // row 3 gives text 2408, then "3", then text 2409.
            Application->MessageBox(mbus_editor::Lang(2408) + QString::number(r) + mbus_editor::Lang(fault), Application->Title(),
                                    MB_OK | MB_ICONERROR);
            return false;
        }
    }
    return true;
}

void TFModbusStartAdd_SD::Btn_OKClick(TObject*)
{
    if (Check_Data())
        SetModalResult(mrOk);
}
