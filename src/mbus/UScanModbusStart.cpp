/*
 * Builds and runs the dialog that asks for the first Modbus position to use when scanned meters
 * are appended to an existing file. The step dialog's layout gets a label and an edit, and the OK
 * button is wired to Btn_OKClick, which checks the entry and stores it in StartModAdd. Texts come
 * from the Start_Texts table. After an OK, Select_SaveXML reads StartModAdd from FScanModbusStart.
 */
#include "mbus/UScanModbusStart.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "platform/Dialogs.h"
#include "platform/StdControls.h"
#include "shell/TextChecks.h"
#include "mbus/UMeter_BusTexts.h"

TFormVar<TFScanModbusStart> FScanModbusStart;

namespace {

constexpr Integer Client_Width = 331;
constexpr Integer Client_Height = 162;

} // namespace

TFScanModbusStart::TFScanModbusStart(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FScanModbusStart"), Client_Width, Client_Height)
{
    // The label and edit are made inside Form_Build_Step, the base dialog's Label1 is hidden, and
    // OK is routed to Btn_OKClick instead of closing directly.
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);
        L_StartModAdd = Make_Control<TLabel>(this, this, "L_StartModAdd");
        L_StartModAdd->SetBounds(12, 74, 300, 14);
        E_StartModAdd = Make_Control<TEdit>(this, this, "E_StartModAdd");
        E_StartModAdd->SetBounds(12, 91, 120, 21);
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    });
    SetCaption(Start_Texts(2200));
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFScanModbusStart::~TFScanModbusStart()
{
    // The global is cleared only when FScanModbusStart.Unbuilt() is this dialog, so destroying
    // some other instance leaves the global as it is.
    if (FScanModbusStart.Unbuilt() == this)
        FScanModbusStart = nullptr;
}

void TFScanModbusStart::FormCreate(TObject*)
{
    // The title shows this dialog's own heading, not the software code.
    SetClientSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFScanModbusStart::Set_Lang()
{
    SetCaption(Start_Texts(2200));
    L_SW_Code->SetCaption(Start_Texts(2201));
    L_SW_Desc->SetCaption(Start_Texts(2202));
    L_StartModAdd->SetCaption(Start_Texts(2203));
    Btn_OK->SetCaption(Start_Texts(2204));
    Btn_Cancel->SetCaption(Start_Texts(2205));
}

void TFScanModbusStart::Btn_OKClick(TObject*)
{
    // Text that is not a number gets -1 and is refused like a value out of range. For example, "0"
    // or "70000" bring up error 2206 and the dialog stays open, while "100" sets StartModAdd to
    // 100 and closes with OK.
    const Integer value = Text_To_Int(E_StartModAdd->Text(), -1);
    if (value < 1 || value > 65535) {
        Application->MessageBox(mbus_editor::Lang(2206), Application->Title(), MB_OK | MB_ICONERROR);
        return;
    }
    StartModAdd = value;
    SetModalResult(mrOk);
}
