/*
 * Builds and runs the options dialog. The constructor lays out three tab pages on the step-dialog
 * frame and binds the controls' events to member handlers. FormCreate makes the language list and
 * sets the captions; FormShow rebuilds the list, copies the global settings into the check boxes
 * and opens the language page. A chosen language has its texts loaded at once but is kept only in
 * Language_In_Use until OK, which writes it and the four box states back to the globals. The
 * version check fetches the maker's version page and compares it with this build's version through
 * Conv_Version.
 */
#include "shell/USoftOptions.h"
#include "platform/FormBuild.h"

#include "shell/MakerSite.h"
#include "shell/ProjectFolders.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/Graphics.h"
#include "platform/HttpClient.h"
#include "platform/PageControl.h"
#include "platform/Process.h"
#include "platform/StringList.h"
#include "platform/Text.h"

TFormVar<TFSoftOptions> FSoftOptions;

namespace {

// Language slots per page, three in each of two columns; I_L and L_L hold exactly this many
// entries.
constexpr Integer Slots = 6;

// Creates a control with Form as its owner, names it and places it on Parent.
template <class T>
T* Make(TForm* Form, TWinControl* Parent, const QString& Name)
{
    T* control = new T(Form);
    control->SetName(Name);
    control->SetParent(Parent);
    return control;
}

TTabSheet* Make_Sheet(TForm* Form, TPageControl* Pages, const char* Name)
{
    TTabSheet* sheet = new TTabSheet(Form);
    sheet->SetName(QString::fromLatin1(Name));
    sheet->SetPageControl(Pages);
    return sheet;
}

// A language name from its file name: without ".lng".
QString Language_Of(const QString& FileName)
{
    // Cuts the last four characters whatever they are, so "English.lng" gives "English".
    return FileName.left(FileName.size() - 4);
}

} // namespace

TFSoftOptions::TFSoftOptions(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FSoftOptions"), 509, 373)
{
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);  // the frame's prompt line is not used here

        PC_Options = Make<TPageControl>(this, this, QStringLiteral("PC_Options"));
        PC_Options->SetBounds(8, 74, 493, 250);
        TS_Language = Make_Sheet(this, PC_Options, "TS_Language");
        TS_Con_Options = Make_Sheet(this, PC_Options, "TS_Con_Options");
        TS_Soft_Settings = Make_Sheet(this, PC_Options, "TS_Soft_Settings");

        // Language page: two columns of three slots under the selected language.
        L_Sel_Lang = Make<TLabel>(this, TS_Language, QStringLiteral("L_Sel_Lang"));
        L_Sel_Lang->SetBounds(12, 8, 300, 14);
        L_Sel_Lang->Font()->SetStyle(fsBold);
        for (Integer k = 0; k < Slots; ++k) {
            // Slots 0 to 2 go in the left column at x 16 and slots 3 to 5 in the right one at x
            // 246; rows are 54 pixels apart, so slot 4 sits at (246, 84).
            const Integer left = k < 3 ? 16 : 246;
            const Integer top = 30 + 54 * (k % 3);
            I_L[k] = Make<TImage>(this, TS_Language, QStringLiteral("I_L%1").arg(k + 1));
            I_L[k]->SetBounds(left, top, 48, 48);
            I_L[k]->SetTransparent(true);
            I_L[k]->OnClick = [this](TObject* Sender) { LangClick(Sender); };
            L_L[k] = Make<TLabel>(this, TS_Language, QStringLiteral("L_L%1").arg(k + 1));
            L_L[k]->SetBounds(left + 56, top + 17, 160, 14);
            L_L[k]->OnClick = [this](TObject* Sender) { LangClick(Sender); };
        }
        L_Page_Lang = Make<TLabel>(this, TS_Language, QStringLiteral("L_Page_Lang"));
        L_Page_Lang->SetBounds(16, 200, 120, 14);
        Btn_Prev = Make<TFxButton>(this, TS_Language, QStringLiteral("Btn_Prev"));
        Btn_Prev->SetBounds(280, 192, 90, 28);
        Btn_Next = Make<TFxButton>(this, TS_Language, QStringLiteral("Btn_Next"));
        Btn_Next->SetBounds(378, 192, 90, 28);
        // Both buttons share one handler, which tells them apart by Sender.
        for (TFxButton* b : {Btn_Prev, Btn_Next})
            b->OnClick = [this](TObject* Sender) { Btn_NextClick(Sender); };

        // Connection page.
        CB_En_Con = Make<TCheckBox>(this, TS_Con_Options, QStringLiteral("CB_En_Con"));
        CB_En_Con->SetBounds(16, 16, 440, 20);
        CB_Update = Make<TCheckBox>(this, TS_Con_Options, QStringLiteral("CB_Update"));
        CB_Update->SetBounds(16, 44, 440, 20);
        Btn_Check_Update = Make<TFxButton>(this, TS_Con_Options, QStringLiteral("Btn_Check_Update"));
        Btn_Check_Update->SetBounds(16, 80, 220, 30);
        Btn_Check_Update->OnClick = [this](TObject* Sender) { Btn_Check_UpdateClick(Sender); };
        LL_Check_Update = Make<TLinkLabel>(this, TS_Con_Options, QStringLiteral("LL_Check_Update"));
        LL_Check_Update->SetBounds(16, 124, 440, 20);
        // Stays hidden until a version check writes its result.
        LL_Check_Update->SetVisible(false);
        LL_Check_Update->OnLinkClick = [this](TObject* Sender, const QString& Link, TSysLinkType LinkType) {
            LL_Check_UpdateLinkClick(Sender, Link, LinkType);
        };

        // Table options page.
        CB_Soft_Set_Jump_Table = Make<TCheckBox>(this, TS_Soft_Settings, QStringLiteral("CB_Soft_Set_Jump_Table"));
        CB_Soft_Set_Jump_Table->SetBounds(16, 16, 460, 20);
        CB_DoubleClick_Auto_Size = Make<TCheckBox>(this, TS_Soft_Settings, QStringLiteral("CB_DoubleClick_Auto_Size"));
        CB_DoubleClick_Auto_Size->SetBounds(16, 44, 460, 20);
        // All four boxes share one handler that only refreshes which connection controls are
        // enabled; the table boxes take effect only at OK.
        for (TCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
            box->OnClick = [this](TObject* Sender) { CB_En_ConClick(Sender); };

        // OK closes the dialog once the options are taken.
        Btn_OK->OnClick = [this](TObject* Sender) { Btn_OKClick(Sender); };
    });
}

TFSoftOptions::~TFSoftOptions()
{
    // Resets the global form variable only when it refers to this dialog.
    if (FSoftOptions.Unbuilt() == this)
        FSoftOptions = nullptr;
}

void TFSoftOptions::FormCreate(TObject*)
{
    // The list must exist before FormShow fills it through Create_Lang_List.
    SL_Languages = std::make_unique<TStringList>();
    Frame_Create();
    TS_Con_Options->SetTabVisible(true);
    Set_Lang();
}

void TFSoftOptions::FormShow(TObject*)
{
    // Starts from the stored language each time the dialog opens, so a choice not confirmed by OK
    // is not carried over.
    Language_In_Use = Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    // Hides the result of an earlier check.
    LL_Check_Update->SetVisible(false);
    PC_Options->SetActivePage(TS_Language);
    // Each change of a box runs its click handler, so the enabled states
    // end up matching the boxes.
    CB_En_Con->SetChecked(Enable_Internet);
    CB_Update->SetChecked(Enable_Update);
    CB_Soft_Set_Jump_Table->SetChecked(Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->SetChecked(Double_Click_Auto_Size);
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages->Clear();
    // The languages of the user's own folder and those the program brought,
    // each name once: the files the loading reads.
    for (const QString& file : Listed_Language_Files())
        SL_Languages->Add(ExtractFileName(file));
    if (SL_Languages->Count() > 0)
        SL_Languages->Sort();
    // Each rebuild starts again on the first page.
    Show_Page = 1;
    Update_Lang_Page(1);
}

Integer TFSoftOptions::Page_Count() const
{
    // Rounds up: 13 languages give (13 + 5) / 6 = 3 pages, and no languages give 0.
    return (SL_Languages->Count() + Slots - 1) / Slots;
}

void TFSoftOptions::Show_Page_Labels(Integer Num_Page)
{
    L_Sel_Lang->SetCaption(Lang_Text(304) + Language_In_Use);
    L_Page_Lang->SetCaption(Lang_Text(305) + IntToStr(Num_Page) + Lang_Text(306) + IntToStr(Page_Count()));
}

void TFSoftOptions::Update_Lang_Page(Integer Num_Page)
{
    const Integer pages = Page_Count();
    Show_Page_Labels(Num_Page);
    // On page 1 of 3 only Next shows; on page 3 only Previous shows.
    Btn_Prev->SetVisible(Num_Page != 1);
    Btn_Next->SetVisible(Num_Page != pages);

    // The languages left from this page on, at most six: 13 languages on page 3 give min(13 - 12,
    // 6) = 1.
    const Integer shown = std::min(SL_Languages->Count() - (Num_Page - 1) * Slots, Slots);
    for (Integer k = 0; k < Slots; ++k) {
        // A slot is shown only when a language falls into it.
        const bool visible = k == 0 ? shown > 0 : k < shown;
        I_L[k]->SetVisible(visible);
        L_L[k]->SetVisible(visible);
    }
    for (Integer k = 0; k < shown; ++k) {
        const QString name = Language_Of(SL_Languages->Strings((Num_Page - 1) * Slots + k));
        L_L[k]->SetCaption(name);
        // The language's own flag, else the default one, from the user's
        // folder or the program's; a picture that is missing or cannot be
        // read leaves the slot with its name alone.
        TPicture* picture = I_L[k]->Picture();
        // Drops the flag left in the slot by an earlier page.
        picture->SetGraphic(nullptr);
        bool shown = false;
        // The !shown test keeps the first picture that loads, so the loop order decides which flag
        // wins.
        for (const QString& flag : {name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")})
            for (const QString& folder : Language_Folders()) {
                const QString path = folder + PathDelim + flag;
                if (!shown && FileExists(path) && picture->LoadFromFile(path))
                    shown = true;
            }
        // A slot whose picture stayed empty hides its image but keeps its name.
        I_L[k]->SetVisible(!picture->Empty());
    }
}

void TFSoftOptions::Btn_NextClick(TObject* Sender)
{
    // Next advances only while a further page exists, and Previous goes back only above page 1;
    // the page is redrawn either way.
    if (Sender == Btn_Next) {
        if (Page_Count() >= Show_Page + 1)
            ++Show_Page;
    } else if (Show_Page - 1 > 0) {
        --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(TObject* Sender)
{
    // Finds the slot of the clicked image or label; an unmatched Sender leaves -1 and returns
    // before the index is used. Slot 2 on page 2 is index 8.
    Integer slot = -1;
    for (Integer k = 0; k < Slots; ++k)
        if (Sender == I_L[k] || Sender == L_L[k])
            slot = k;
    const Integer index = (Show_Page - 1) * Slots + slot;
    if (slot < 0 || index >= SL_Languages->Count())
        return;
    const QString name = Language_Of(SL_Languages->Strings(index));

    // Nothing changes unless the user answers Yes.
    if (MessageDlg(Lang_Text(316) + Language_In_Use + Lang_Text(317) + name + Lang_Text(318), mtConfirmation, mbYesNo) != mrYes)
        return;
    Language_In_Use = name;

    // The new texts are shown at once; the language is stored by OK only.
    const QString stored = Language_Name;
    Language_Name = name;
    Load_Language();
    Language_Name = stored;

    if (Change_Language)
        Change_Language();
    else
        Set_Lang();
    // Set_Lang writes the page label as page 1 of 1 and the selection caption without a name, so
    // the real labels are drawn again afterwards.
    Show_Page_Labels(Show_Page);
}

void TFSoftOptions::Update_CheckBox()
{
    // Updates need the internet option, and the manual check needs updates both enabled and
    // checked. Unchecking CB_En_Con disables both even while CB_Update stays checked.
    CB_Update->SetEnabled(CB_En_Con->Checked());
    Btn_Check_Update->SetEnabled(CB_Update->Enabled() && CB_Update->Checked());
}

void TFSoftOptions::CB_En_ConClick(TObject*)
{
    Update_CheckBox();
}

void TFSoftOptions::Btn_Check_UpdateClick(TObject*)
{
    // A newer version shows a link to the download page; any other result shows the no-update
    // text.
    if (Check_Version())
        LL_Check_Update->SetCaption(QStringLiteral("<a href=\"%1\">%2</a>").arg(Maker_Download_Page(), Lang_Text(314)));
    else
        LL_Check_Update->SetCaption(Lang_Text(315));
    LL_Check_Update->SetVisible(true);
}

void TFSoftOptions::LL_Check_UpdateLinkClick(TObject*, const QString& Link, TSysLinkType)
{
    ShellOpen(Link);
}

void TFSoftOptions::Btn_OKClick(TObject*)
{
    // The main window then writes the settings file and sets its version
    // timer from the two internet options.
    Language_Name = Language_In_Use;
    Enable_Internet = CB_En_Con->Checked();
    Enable_Update = CB_Update->Checked();
    Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->Checked();
    Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->Checked();
    SetModalResult(mrOk);
}

bool TFSoftOptions::Check_Version()
{
    THTTPClient own;
    // Uses the lent client when there is one; otherwise a client that lives only for this call.
    THTTPClient* client = HTTP1 ? HTTP1 : &own;
    const QString reply = Trim(client->Get(Maker_Version_Page()));
    const QString upper = UpperCase(reply);
    // An empty reply or the all-zero version text counts as no newer version. The test uses the
    // upper-cased copy, so "ver. 0.000" matches as well.
    if (upper.isEmpty() || upper == QStringLiteral("VER. 0.000"))
        return false;
    const Integer local = Conv_Version(Const_SW_Version);
    const Integer remote = Conv_Version(reply);
    // If either version is unreadable (-1), the result is false. "VER. 1.010" against a local
    // 1.007 gives 1010 > 1007, which is true.
    return local != -1 && remote != -1 && remote > local;
}

Integer TFSoftOptions::Conv_Version(const QString& Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    // Takes what follows the first blank, so "VER. 1.007" gives "1.007"; without a blank, the
    // whole trimmed text is used.
    const QString version = Trim(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (version.size() < 5)
        return -1;
    // The digit before the separator and the three after it.
    const QString digits = version.left(1) + version.mid(2, 3);
    // Any non-digit gives -1. "1.007" gives the digits 1, 0, 0, 7, so 1007. The character at index
    // 1 is never checked, so "1,007" gives the same number, and characters after the fifth are
    // ignored.
    Integer number = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

void TFSoftOptions::Set_Lang()
{
    // Every caption comes from the loaded language's texts, so calling this again after a load
    // relabels the dialog.
    SetCaption(Lang_Text(300));
    L_SW_Desc->SetCaption(Lang_Text(301));
    TS_Language->SetCaption(Lang_Text(302));
    TS_Con_Options->SetCaption(Lang_Text(303));
    TS_Soft_Settings->SetCaption(Lang_Text(319));
    L_Sel_Lang->SetCaption(Lang_Text(304));
    L_Page_Lang->SetCaption(Lang_Text(305) + QStringLiteral("1") + Lang_Text(306) + QStringLiteral("1"));
    Btn_Prev->SetCaption(Lang_Text(307));
    Btn_Next->SetCaption(Lang_Text(308));
    CB_En_Con->SetCaption(Lang_Text(309));
    CB_Update->SetCaption(Lang_Text(310));
    Btn_Check_Update->SetCaption(Lang_Text(311));
    Btn_OK->SetCaption(Lang_Text(312));
    Btn_Cancel->SetCaption(Lang_Text(313));
    CB_Soft_Set_Jump_Table->SetCaption(Lang_Text(320));
    CB_DoubleClick_Auto_Size->SetCaption(Lang_Text(321));
}
