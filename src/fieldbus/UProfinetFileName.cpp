/*
 * Builds and runs the dialog that composes the GSDML file name from three parts: the fixed prefix
 * in L_XML_Fix1, an optional part typed into E_XML_User, and the suffix in L_XML_Fix2, which is a
 * dash, the start date as yyyyMMdd and ".xml". The constructor adds the labels and the edit inside
 * Form_Build_Step and routes OK to Btn_OK_Click. FormCreate later places the middle and right
 * columns, sets the suffix and applies the language texts. Btn_OK_Click joins the parts into
 * Name_File_XML, which the caller reads once the modal result is OK.
 */
#include "fieldbus/UProfinetFileName.h"
#include "platform/FormBuild.h"

#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "platform/Graphics.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"


TFormVar<TFProfinetFileName> FProfinetFileName;

namespace {

// Every label made here is 14 pixels high. Labels whose column is set later in FormCreate are
// passed a left of 0.
TLabel* Make_Label(TForm* Form, const char* Name, Integer Left, Integer Top, Integer Width)
{
    TLabel* label = new TLabel(Form);
    label->SetName(QString::fromLatin1(Name));
    label->SetParent(Form);
    label->SetBounds(Left, Top, Width, 14);
    return label;
}

} // namespace

TFProfinetFileName::TFProfinetFileName(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FProfinetFileName"), 540, 205)
{
    Form_Build_Step(this, [this] {
        // The frame's label above the controls asks for the name.
        L_Select_Name = Label1;
        L_Select_Name->SetName(QStringLiteral("L_Select_Name"));
        L_Select_Name->SetBounds(16, 80, 400, 14);
        L_Select_Name->Font()->SetStyle(fsBold);

        L_FixPart_1 = Make_Label(this, "L_FixPart_1", 16, 106, 150);
        L_XML_Fix1 = Make_Label(this, "L_XML_Fix1", 16, 127, 160);
        L_XML_Fix1->SetCaption(QStringLiteral("GSDML-V2.25-Velmora-"));
        L_UsedPart = Make_Label(this, "L_UsedPart", 0, 106, 150);
        E_XML_User = new TEdit(this);
        E_XML_User->SetName(QStringLiteral("E_XML_User"));
        E_XML_User->SetParent(this);
        E_XML_User->SetBounds(0, 124, 260, 21);
        L_FixPart_2 = Make_Label(this, "L_FixPart_2", 0, 106, 90);
        L_XML_Fix2 = Make_Label(this, "L_XML_Fix2", 0, 127, 90);
        for (TLabel* fixed : {L_XML_Fix1, L_XML_Fix2})
            fixed->Font()->SetColor(clNavy);

        // With mrNone the button does not close the dialog by itself. That lets Btn_OK_Click fill
        // Name_File_XML before it sets mrOk.
        Btn_OK->SetModalResult(mrNone);
        Btn_OK->OnClick = [this](TObject* Sender) { Btn_OK_Click(Sender); };
    });
    Start_Date = QDate::currentDate();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TFProfinetFileName::~TFProfinetFileName()
{
    // The global is cleared only while it still points at this dialog, so destroying any other
    // instance leaves it untouched.
    if (FProfinetFileName.Unbuilt() == this)
        FProfinetFileName = nullptr;
}

void TFProfinetFileName::FormCreate(TObject*)
{
    Frame_Create();
    // The columns line up after the 160-wide prefix label at 16, which ends at 176: the user part
    // starts at 179, and its 260-wide edit ends at 439, 8 pixels before the suffix at 447.
    L_UsedPart->SetLeft(179);
    E_XML_User->SetLeft(179);
    L_FixPart_2->SetLeft(447);
    L_XML_Fix2->SetLeft(447);
    // The date part stays the program's start date for the whole run.
    L_XML_Fix2->SetCaption(u'-' + Start_Date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xml"));
    Set_Lang();
}

void TFProfinetFileName::Btn_OK_Click(TObject*)
{
    const QString user = E_XML_User->Text();
    QString name = L_XML_Fix1->Caption();
    // A blank or spaces-only entry adds nothing. An underscore is inserted only when the text does
    // not already start with one, so both "abc" and "_abc" give prefix + "_abc". Non-blank text
    // keeps any spaces it has.
    if (!Trim(user).isEmpty())
        name += (user.startsWith(u'_') ? QString() : QStringLiteral("_")) + user;
    Name_File_XML = name + L_XML_Fix2->Caption();
    SetModalResult(mrOk);
}

// Only the translatable captions are set. L_XML_Fix1 and L_XML_Fix2 hold parts of the file name
// and are left as they are.
void TFProfinetFileName::Set_Lang()
{
    const TStringList& t = *Language_Texts;
    SetCaption(t.Strings(4800));
    L_SW_Desc->SetCaption(t.Strings(4801));
    L_Select_Name->SetCaption(t.Strings(4802));
    L_FixPart_1->SetCaption(t.Strings(4803));
    L_UsedPart->SetCaption(t.Strings(4804));
    L_FixPart_2->SetCaption(t.Strings(4805));
    Btn_OK->SetCaption(t.Strings(4806));
    Btn_Cancel->SetCaption(t.Strings(4807));
}
