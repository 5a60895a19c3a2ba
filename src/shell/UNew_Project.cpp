/*
 * Builds and runs the dialog that takes a new configuration's name. The build step adds the name
 * box and wires OK, the create handler sets up the frame and the texts, and each show empties the
 * box and focuses it. OK, or Enter in the box, passes the name to Create_Project_Folder. Only a
 * zero result sets the OK result and closes the dialog; any other result shows an error box and
 * leaves the dialog open.
 */
#include "shell/UNew_Project.h"
#include "platform/FormBuild.h"

#include "shell/ProjectFolders.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"

TFormVar<TFNew_Project> FNew_Project;

TFNew_Project::TFNew_Project(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FNew_Project"), 331, 162)
{
    Form_Build_Step(this, [this] {
        E_New_Proj = new TEdit(this);
        E_New_Proj->SetName(QStringLiteral("E_New_Proj"));
        E_New_Proj->SetParent(this);
        E_New_Proj->SetBounds(12, 95, 307, 21);
        E_New_Proj->SetShowHint(true);
        E_New_Proj->OnKeyPress = [this](TObject* Sender, QChar& Key) { E_New_ProjKeyPress(Sender, Key); };

        // OK closes the dialog itself once the name has passed.
        Btn_OK->SetModalResult(mrNone);
        Btn_OK->OnClick = [this](TObject* Sender) { Btn_OKClick(Sender); };
    });
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TFNew_Project::~TFNew_Project()
{
    // The form variable is cleared only while it still holds this dialog, so destroying another
    // instance leaves it alone.
    if (FNew_Project.Unbuilt() == this)
        FNew_Project = nullptr;
}

void TFNew_Project::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
}

void TFNew_Project::FormShow(TObject*)
{
    E_New_Proj->Clear();
    if (E_New_Proj->CanFocus())
        E_New_Proj->SetFocus();
}

void TFNew_Project::E_New_ProjKeyPress(TObject*, QChar& Key)
{
    // Character 13 is Enter, which runs the same check and creation as clicking OK.
    if (Key == QChar(13))
        Btn_OKClick(Btn_OK);
}

void TFNew_Project::Btn_OKClick(TObject*)
{
    QString why;
    const Integer error = Create_Project_Folder(E_New_Proj->Text(), &why);
    if (error != 0) {
        // A nonzero result is also the number of a text; an explanation returned in why takes its
        // place when not empty.
        MessageDlg(why.isEmpty() ? Language_Texts->Strings(error) : why, mtError, mbOK);
        return;
    }
    SetModalResult(mrOk);
}

void TFNew_Project::Set_Lang()
{
    const TStringList& t = *Language_Texts;
    SetCaption(t.Strings(100));
    L_SW_Desc->SetCaption(t.Strings(101));
    Label1->SetCaption(t.Strings(102));
    Btn_OK->SetCaption(t.Strings(103));
    Btn_Cancel->SetCaption(t.Strings(104));
    E_New_Proj->SetHint(t.Strings(108));
    Btn_OK->SetHint(t.Strings(109));
    Btn_Cancel->SetHint(t.Strings(110));
}
