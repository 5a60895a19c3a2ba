/*
 * Builds the key-entry dialog in code, fills its three texts from the start-up text table when it
 * is created, and lets it close with OK only for a key of exactly 32 characters from 0-9 and A-F.
 * The edit box turns typed letters to upper case and takes at most 32 characters. Cancel closes
 * through its modal result alone, while OK goes through Btn_OKClick, which sets the modal result
 * only after the checks pass.
 */
#include "mbus/UInsertKeyWireless.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "mbus/UMeter_BusTexts.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Graphics.h"
#include "platform/StdControls.h"
#include "shell/ButtonLook.h"
#include "shell/DialogFrame.h"

TFormVar<TFInsertKeyWireless> FInsertKeyWireless;

namespace {

constexpr Integer Client_Width = 481;
constexpr Integer Client_Height = 47;
constexpr Integer Key_Length = 32;

} // namespace

TFInsertKeyWireless::TFInsertKeyWireless(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FInsertKeyWireless"));
    SetBorderStyle(bsNone);
    SetPosition(poDesigned);
    SetColor(RGB(248, 247, 237));
    Font()->SetName(QStringLiteral("Verdana"));
    Font()->SetSize(8);
    SetClientSize(Client_Width, Client_Height);

    Form_Build_Step(this, [this] {
        Shape1 = Make_Control<TShape>(this, this, "Shape1");
        Shape1->SetAlign(alClient);
        Shape1->Pen()->SetColor(clGray);
        Shape1->Brush()->SetColor(RGB(248, 247, 237));
        L_InsKey = Make_Control<TLabel>(this, this, "L_InsKey");
        L_InsKey->SetBounds(10, 16, 110, 14);
        E_Key = Make_Control<TEdit>(this, this, "E_Key");
        E_Key->SetBounds(124, 12, 200, 21);
        E_Key->SetCharCase(ecUpperCase);
        E_Key->SetMaxLength(Key_Length);
        Btn_OK = Make_Control<TFxButton>(this, this, "Btn_OK");
        Btn_OK->SetBounds(332, 9, 70, 28);
        Btn_Cancel = Make_Control<TFxButton>(this, this, "Btn_Cancel");
        Btn_Cancel->SetBounds(406, 9, 70, 28);
        // OK has no modal result of its own, so a rejected key leaves the dialog open. Cancel
        // needs no handler.
        Btn_Cancel->SetModalResult(mrCancel);
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
        Set_Buttons_Look(this);
    });
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFInsertKeyWireless::~TFInsertKeyWireless()
{
    // Only clears the global when it still refers to this form, so destroying some other instance
    // leaves the global alone.
    if (FInsertKeyWireless.Unbuilt() == this)
        FInsertKeyWireless = nullptr;
}

void TFInsertKeyWireless::FormCreate(TObject*)
{
    SetClientSize(Client_Width, Client_Height);
    Set_Lang();
}

void TFInsertKeyWireless::Set_Lang()
{
    L_InsKey->SetCaption(Start_Texts(2300));
    Btn_OK->SetCaption(Start_Texts(2301));
    Btn_Cancel->SetCaption(Start_Texts(2302));
}

// An empty string passes, because the length is checked separately in Btn_OKClick. Lower-case
// letters fail.
bool TFInsertKeyWireless::Check_Data(const QString& Key)
{
    for (QChar c : Key)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

void TFInsertKeyWireless::Btn_OKClick(TObject*)
{
    const QString key = E_Key->Text();
    Integer fault = 0;
    // Length is checked first, so a 31-character key reports 2304 even if it holds non-hex
    // characters. A 32-character key with a "G" in it reports 2303.
    if (key.size() != Key_Length)
        fault = 2304;
    else if (!Check_Data(key))
        fault = 2303;
    if (fault != 0) {
        Application->MessageBox(mbus_editor::Lang(fault), Application->Title(), MB_OK | MB_ICONERROR);
        return;
    }
    SetModalResult(mrOk);
}
