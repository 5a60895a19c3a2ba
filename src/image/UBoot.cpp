/*
 * Builds the Ethernet update dialog in code and runs one update from it. The constructor stacks
 * four panels (title, address, options, buttons) and hands all building to Form_Build_Step, ending
 * with Set_Lang, which fills every caption, hint and the option list. FormShow applies the
 * language again, sets the layout and restores the last address, option and read-back choice from
 * the values kept after the previous successful job. The Update button goes through
 * Btn_UpdateClick, which blocks re-entry and runs Run_Update: firmware check, ping, closing check,
 * job file, remembering the choices, then the external updater.
 */
#include "image/UBoot.h"
#include "platform/FormBuild.h"

#include <QFileInfo>

#include "controls/FxButton.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/Graphics.h"
#include "platform/IcmpEcho.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/XmlDocument.h"
#include "shell/ButtonLook.h"
#include "shell/DialogFrame.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

namespace {

// Panel heights of the Ethernet layout; the client area is their sum.
constexpr Integer Title_Height = 69;
constexpr Integer IP_Address_Height = 49;
constexpr Integer Options_Height = 72;
constexpr Integer Button_Height = 40;
// The width of every panel and of the client area; the buttons are placed from its right edge.
constexpr Integer Dialog_Width = 449;

// A negative width, the default, keeps the control's own width; the labels are made this way.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, Integer left, Integer top, Integer width = -1)
{
    auto* c = new T(owner);
    c->SetParent(parent);
    c->SetLeft(left);
    c->SetTop(top);
    if (width >= 0)
        c->SetWidth(width);
    return c;
}

// Every panel spans the full dialog width; the tops passed in are the sums of the heights above,
// e.g. the options panel starts at 69 + 49 = 118.
TPanel* Make_Panel(TFBoot* form, Integer top, Integer height, TAlign align)
{
    auto* p = Make<TPanel>(form, form, 0, top, Dialog_Width);
    p->SetHeight(height);
    p->SetBevelOuter(bvNone);
    p->SetShowCaption(false);
    p->SetParentColor(true);
    p->SetAlign(align);
    return p;
}

} // namespace

TFormVar<TFBoot> FBoot;

// Ping and XML1 are created in the initialiser list, before any panel or control exists.
TFBoot::TFBoot(TComponent* AOwner) : TForm(AOwner), Ping(std::make_unique<TIcmpEcho>()), XML1(std::make_unique<TXMLDocument>())
{
    SetName(QStringLiteral("FBoot"));
    Set_Window_Look(this);
    SetShowHint(true);

    // Set_Lang runs last because it touches every control made above.
    Form_Build_Step(this, [this] {
        P_Title = Make_Panel(this, 0, Title_Height, alTop);
        L_SW_Code = Make<TLabel>(this, P_Title, 10, 6);
        L_SW_Code->Font()->SetSize(18);
        L_SW_Code->Font()->SetColor(clGray);
        L_SW_Code->Font()->SetStyle(fsBold);
        L_SW_Desc = Make<TLabel>(this, P_Title, 10, 44);
        L_SW_Desc->Font()->SetStyle(fsBold);

        P_IP_Address = Make_Panel(this, Title_Height, IP_Address_Height, alTop);
        L_IP_Address = Make<TLabel>(this, P_IP_Address, 12, 4);
        // Pointers to the members let the loop store each new edit in E_IP1 to E_IP4 in order.
        TEdit** edits[4] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
        for (int i = 0; i < 4; ++i) {
            // Edits sit at 12, 64, 116 and 168, each 40 wide; the dot label at left + 44 (56, 108,
            // 160) falls in the 12-pixel gap between two edits.
            const Integer left = 12 + i * 52;
            TEdit* e = Make<TEdit>(this, P_IP_Address, left, 21, 40);
            e->SetText(QStringLiteral("0"));
            e->SetAlignment(taCenter);
            // All four edits share one handler, which tells them apart by the sender.
            e->OnKeyPress = [this](TObject* sender, QChar& key) { KeyPress(sender, key); };
            *edits[i] = e;
            if (i < 3)
                Make<TLabel>(this, P_IP_Address, left + 44, 24)->SetCaption(QStringLiteral("."));
        }

        P_Options = Make_Panel(this, Title_Height + IP_Address_Height, Options_Height, alTop);
        L_Update_Option = Make<TLabel>(this, P_Options, 12, 4);
        // A drop-down list allows only picking, so ItemIndex is always one of the listed items or
        // -1.
        CB_Update_Options = Make<TComboBox>(this, P_Options, 12, 21, 220);
        CB_Update_Options->SetStyle(csDropDownList);
        CB_Update_Option_Read_Back = Make<TCheckBox>(this, P_Options, 12, 48, 300);
        CB_Update_Option_Read_Back->SetChecked(true);

        // Aligned to the bottom; its top of 190 is the sum of the three panel heights above it.
        P_Button = Make_Panel(this, Title_Height + IP_Address_Height + Options_Height, Button_Height, alBottom);
        // Update's left is 449 - 8 - 190 = 251; Cancel's is 251 - 8 - 90 = 153, leaving 8 pixels
        // between them.
        Btn_Update = Make<TFxButton>(this, P_Button, Dialog_Width - 8 - 190, 5, 190);
        Btn_Update->OnClick = [this](TObject* sender) { Btn_UpdateClick(sender); };
        Btn_Cancel = Make<TFxButton>(this, P_Button, Dialog_Width - 8 - 190 - 8 - 90, 5, 90);
        // Its modal result is what Closing() detects when Run_Update returns from the ping.
        Btn_Cancel->SetModalResult(mrCancel);
        for (TFxButton* b : {Btn_Update, Btn_Cancel}) {
            b->SetHeight(30);
            b->SetShowHint(true);
        }

        Set_Buttons_Look(this);
        // 69 + 49 + 72 + 40 = 230 pixels of client height.
        SetClientSize(Dialog_Width, Title_Height + IP_Address_Height + Options_Height + Button_Height);
        Set_Lang();
    });
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

TFBoot::~TFBoot()
{
    // Only when the global refers to this form is it reset, so it never points to a destroyed
    // dialog.
    if (FBoot.Unbuilt() == this)
        FBoot = nullptr;
}

void TFBoot::Set_Lang()
{
    // Ethernet and any value other than Serial or USB take the default texts.
    switch (Form_Type) {
    case Boot_Form_Serial:
        SetCaption(Lang_Text(1000));
        L_SW_Desc->SetCaption(Lang_Text(1001));
        break;
    case Boot_Form_USB:
        SetCaption(Lang_Text(1004));
        L_SW_Desc->SetCaption(Lang_Text(1005));
        break;
    default:
        SetCaption(Lang_Text(1002));
        L_SW_Desc->SetCaption(Lang_Text(1003));
        break;
    }
    L_IP_Address->SetCaption(Lang_Text(1006));
    L_Update_Option->SetCaption(Lang_Text(1014));
    // Cleared first because this runs in the constructor and on every show; without it, the three
    // items would pile up.
    CB_Update_Options->Items()->Clear();
    // Added in the order of the Update_Option_ constants, so item index and constant match.
    for (Integer n : {1015, 1016, 1017})
        CB_Update_Options->Items()->Add(Lang_Text(n));
    CB_Update_Options->SetItemIndex(0);
    CB_Update_Option_Read_Back->SetCaption(Lang_Text(1018));
    Btn_Cancel->SetCaption(Lang_Text(1019));
    Btn_Update->SetCaption(Lang_Text(1020));
    E_IP1->SetHint(Lang_Text(1021));
    E_IP2->SetHint(Lang_Text(1022));
    E_IP3->SetHint(Lang_Text(1023));
    E_IP4->SetHint(Lang_Text(1024));
    CB_Update_Options->SetHint(Lang_Text(1032));
    CB_Update_Option_Read_Back->SetHint(Lang_Text(1033));
    Btn_Cancel->SetHint(Lang_Text(1034));
    Btn_Update->SetHint(Lang_Text(1035));
}

void TFBoot::FormShow(TObject*)
{
    Set_Lang();
    L_SW_Code->SetCaption(SW_Code);

    // The Ethernet layout: title, address, options, buttons.
    P_IP_Address->SetVisible(true);
    P_Options->SetVisible(true);
    // Computed from the current panel heights rather than the constants.
    SetClientSize(Dialog_Width, P_Title->Height() + P_IP_Address->Height() + P_Options->Height() + P_Button->Height());
    P_Title->SetTabOrder(0);
    P_IP_Address->SetTabOrder(1);
    P_Options->SetTabOrder(2);
    P_Button->SetTabOrder(3);

    // An address that is not one leaves the edits as they were.
    QString a, b, c, d;
    // Nothing remembered means no split is tried and the edits keep "0" or the previous text.
    if (!Last_IP_Address.isEmpty() && Split_IP_Address(Last_IP_Address, a, b, c, d)) {
        E_IP1->SetText(a);
        E_IP2->SetText(b);
        E_IP3->SetText(c);
        E_IP4->SetText(d);
    }
    // Set_Lang selected item 0: the remembered option comes after it.
    CB_Update_Options->SetItemIndex(Update_Option);
    CB_Update_Option_Read_Back->SetChecked(Read_Back);
    // Focus starts in the first address edit.
    SetActiveControl(E_IP1);
}

void TFBoot::KeyPress(TObject* Sender, QChar& Key)
{
    if (Key != QLatin1Char('.'))
        return;
    // Setting the key to zero swallows the dot, so it never enters an edit; in E_IP4, where there
    // is no next edit, the dot is only dropped.
    Key = QChar(0);
    TEdit* next = nullptr;
    if (Sender == E_IP1)
        next = E_IP2;
    else if (Sender == E_IP2)
        next = E_IP3;
    else if (Sender == E_IP3)
        next = E_IP4;
    // Other keys pass through unchanged, so digits are not filtered here.
    if (next != nullptr && next->CanFocus())
        next->SetFocus();
}

QString TFBoot::IP_Address_Text() const
{
    const QChar dot = QLatin1Char('.');
    return E_IP1->Text() + dot + E_IP2->Text() + dot + E_IP3->Text() + dot + E_IP4->Text();
}

QString TFBoot::Updater_File_Name()
{
    // Beside the job file, which Job_File_Name also puts in Exe_Folder.
    return Exe_Folder + PathDelim + QStringLiteral("Ethernet_Update.exe");
}

void TFBoot::Btn_UpdateClick(TObject*)
{
    // The ping lets clicks through: one update at a time.
    if (FUpdating || Form_Type != Boot_Form_Ethernet)
        return;
    // The flag and the disabled button are cleared again once Run_Update returns, whichever path
    // it takes.
    FUpdating = true;
    Btn_Update->SetEnabled(false);
    Run_Update();
    Btn_Update->SetEnabled(true);
    FUpdating = false;
}

QString TFBoot::Firmware_File_Name()
{
    // Looked for in Master_Folder, not beside the program.
    return Master_Folder + PathDelim + QStringLiteral("Sim59D16.sim");
}

bool TFBoot::Firmware_Image_Stands()
{
    const Integer option = CB_Update_Options->ItemIndex();
    // Configuration alone needs no image, so it always passes.
    if (option != Update_Option_Firmware_Configuration && option != Update_Option_Firmware)
        return true;
    const QString image = Firmware_File_Name();
    if (QFileInfo(image).isFile())
        return true;
    const QString missing = QStringLiteral("The firmware image \"%1\" is missing.").arg(image);
    if (option == Update_Option_Firmware) {
        MessageDlg(missing + QStringLiteral("\nThe firmware cannot be updated."), mtError, mbOK);
        return false;
    }
    // The configuration can still be loaded on its own.
    if (MessageDlg(missing + QStringLiteral("\nUpdate the configuration alone?"), mtConfirmation, mbYesNo) != mrYes)
        return false;
    // The changed option is what the job file is built from and what Run_Update remembers.
    CB_Update_Options->SetItemIndex(Update_Option_Configuration);
    return true;
}

void TFBoot::Run_Update()
{
    // A job that names a firmware image that is not there is not started.
    if (!Firmware_Image_Stands())
        return;
    const bool found = Send_Ping();
    // Closed while pinging: the user no longer wants the update.
    if (Closing())
        return;
    // Three outcomes: ping_res 2 warns of no answer, a non-empty Ping_Error shows the system's
    // reason, anything else shows the general error.
    if (!found) {
        if (ping_res == 2)
            MessageDlg(Lang_Text(1036), mtWarning, mbOK);
        else if (!Ping_Error.isEmpty()) {
            // The address is fine: the system refused the echo. An ordinary
            // user of a system-wide install meets the program's folder next:
            // one box names both remedies an administrator is asked for.
            const QString folder = Program_Folder_Need();
            // The folder text is added only when Program_Folder_Need finds Exe_Folder unwritable.
            MessageDlg(folder.isEmpty() ? Ping_Error : Ping_Error + QStringLiteral("\n\n") + folder, mtError, mbOK);
        }
        else
            MessageDlg(Lang_Text(1037), mtError, mbOK);
        return;
    }

    QString error;
    // The job file is written before the choices are remembered and before the updater is checked.
    if (!Compile_XML_Parameter_New_Boot(&error)) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    // Remembered only once the job for this address stands on disk.
    Last_IP_Address = IP_Address_Text();
    // Read after Firmware_Image_Stands, which may have switched the option to configuration alone.
    Update_Option = CB_Update_Options->ItemIndex();
    Read_Back = CB_Update_Option_Read_Back->Checked();

    const QString updater = Updater_File_Name();
    const QFileInfo info(updater);
    // A file that exists but cannot be executed is refused as well.
    if (!info.isFile() || !info.isExecutable()) {
        MessageDlg(QStringLiteral("The updater \"%1\" is missing or cannot be run.").arg(updater), mtError, mbOK);
        return;
    }
    // An empty argument string, so the job file is all the updater reads; the wait is bounded by
    // Updater_Time_Limit_Ms.
    Start_Program(updater, QString(), false, Updater_Time_Limit_Ms);
}
