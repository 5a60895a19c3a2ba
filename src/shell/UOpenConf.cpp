/*
 * Builds the dialog that lists the configuration folders to open. The build step adds a resizable,
 * anchored list box, and OK closes with the OK result. Each show rebuilds SL from
 * List_Project_Folders, copies it into the list box and preselects the open configuration, else
 * the first entry, storing that name in Name_Conf. Clicking an entry updates Name_Conf, which the
 * caller reads once the dialog closes. Captions and hints come from texts 200 to 207.
 */
#include "shell/UOpenConf.h"
#include "platform/FormBuild.h"

#include "shell/ProjectFolders.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"

TFormVar<TFOpenConf> FOpenConf;

TFOpenConf::TFOpenConf(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FOpenConf"), 377, 351), SL(std::make_unique<TStringList>())
{
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biSystemMenu | biMinimize | biMaximize);

    Form_Build_Step(this, [this] {
        ListBox1 = new TListBox(this);
        ListBox1->SetName(QStringLiteral("ListBox1"));
        ListBox1->SetParent(this);
        ListBox1->SetBounds(12, 94, 353, 206);
        ListBox1->SetAnchors(akLeft | akTop | akRight | akBottom);
        ListBox1->SetShowHint(true);
        ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };

        Btn_OK->SetModalResult(mrOk);
    });
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TFOpenConf::~TFOpenConf()
{
    if (FOpenConf.Unbuilt() == this)
        FOpenConf = nullptr;
}

void TFOpenConf::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
}

void TFOpenConf::FormShow(TObject*)
{
    // A fresh list on every show, so folders made or removed since the last show are seen.
    SL = std::make_unique<TStringList>();
    Load_Existing_Configuration();
    ListBox1->Clear();
    for (Integer i = 0; i < SL->Count(); ++i)
        ListBox1->Items()->Add(SL->Strings(i));
    Name_Conf.clear();

    // The open configuration's name is Project_Folder less Projects_Folder and one separator. For
    // example, with Projects_Folder "C:/P" and Project_Folder "C:/P/Alpha", the text from position
    // 5 is "Alpha".
    const QString current = Project_Folder.isEmpty() ? QString() : Project_Folder.mid(Projects_Folder.size() + 1);
    Integer index = Search_Open_Conf(current);
    // With no match the first folder is preselected; with no folders nothing is, and Name_Conf
    // stays empty.
    if (index < 0 && SL->Count() > 0)
        index = 0;
    if (index >= 0) {
        ListBox1->SetItemIndex(index);
        Name_Conf = SL->Strings(index);
    }
}

void TFOpenConf::Load_Existing_Configuration()
{
    List_Project_Folders(*SL);
}

Integer TFOpenConf::Search_Open_Conf(const QString& Name) const
{
    return Find_Project_Name(*SL, Name);
}

void TFOpenConf::ListBox1Click(TObject*)
{
    const Integer index = ListBox1->ItemIndex();
    // The bounds check covers a click that leaves no item selected (index -1).
    if (index >= 0 && index < ListBox1->Count())
        Name_Conf = ListBox1->Items()->Strings(index);
}

void TFOpenConf::Set_Lang()
{
    const TStringList& t = *Language_Texts;
    SetCaption(t.Strings(200));
    L_SW_Desc->SetCaption(t.Strings(201));
    Label1->SetCaption(t.Strings(202));
    Btn_OK->SetCaption(t.Strings(203));
    Btn_Cancel->SetCaption(t.Strings(204));
    ListBox1->SetHint(t.Strings(205));
    Btn_OK->SetHint(t.Strings(206));
    Btn_Cancel->SetHint(t.Strings(207));
}
