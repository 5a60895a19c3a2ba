/*
 * Builds and shows the topic-template editor dialog. The constructor lays out a memo for the
 * template above a resizable legend panel that holds a two-column keyword grid, and hooks OnCreate
 * and OnShow. On creation the frame is set up and the fixed texts are applied. Each showing picks
 * the caption and description by TopicTemplate, resets the legend to one blank row and focuses the
 * memo.
 */
#include "plant/UTopicTemplate.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "grid/ExGrid.h"
#include "platform/ExtCtrls.h"
#include "platform/Splitter.h"
#include "platform/StdControls.h"
#include "shell/ULanguage.h"

TFormVar<TFTopicTemplate> FTopicTemplate;

TFTopicTemplate::TFTopicTemplate(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FTopicTemplate"), 635, 396)
{
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);
        Btn_OK->SetModalResult(mrOk);

        // The legend sits above the button panel.
        P_Legend = Make_Control<TPanel>(this, this, "P_Legend");
        // 150 is only the panel's starting height; alBottom stretches it across the form's width.
        P_Legend->SetBounds(0, 0, 635, 150);
        P_Legend->SetAlign(alBottom);
        P_Legend->SetCaption(QString());
        L_List_Keywords = Make_Control<TLabel>(this, P_Legend, "L_List_Keywords");
        L_List_Keywords->SetAlign(alTop);
        ESG_Keywords = Make_Control<TExStringGrid>(this, P_Legend, "ESG_Keywords");
        ESG_Keywords->SetAlign(alClient);
        ESG_Keywords->SetColCount(2);
        ESG_Keywords->SetFixedCols(0);
        ESG_Keywords->SetRowCount(2);
        ESG_Keywords->SetColWidths(0, 200);
        ESG_Keywords->SetColWidths(1, 380);
        // goEditing lets cells take input; Laod_Keywords then marks the second column read-only,
        // so only the first column of the blank row stays editable.
        ESG_Keywords->SetOptions(ESG_Keywords->Options() | goEditing);

        // Above the legend: aligned to the bottom after it.
        Splitter1 = Make_Control<TSplitter>(this, this, "Splitter1");
        Splitter1->SetAlign(alBottom);
        Splitter1->SetBounds(0, 0, 635, 4);

        // Created last, the memo fills whatever the panel and the splitter leave.
        RE_TopicTemplate = Make_Control<TMemo>(this, this, "RE_TopicTemplate");
        RE_TopicTemplate->SetAlign(alClient);
        RE_TopicTemplate->SetScrollBars(ssVertical);
    });
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TFTopicTemplate::~TFTopicTemplate()
{
    // As with the other forms, the global is cleared only while it still refers to this form.
    if (FTopicTemplate.Unbuilt() == this)
        FTopicTemplate = nullptr;
}

void TFTopicTemplate::FormCreate(TObject*)
{
    // The frame is set up first; Set_Lang then gives the fixed texts, using the non-template
    // caption pair.
    Frame_Create();
    Set_Lang();
}

void TFTopicTemplate::Set_Lang()
{
    SetCaption(Lang_Text(5300));
    L_SW_Desc->SetCaption(Lang_Text(5302));
    L_List_Keywords->SetCaption(Lang_Text(5304));
    ESG_Keywords->SetCells(0, 0, Lang_Text(5305));
    ESG_Keywords->SetCells(1, 0, Lang_Text(5306));
    Btn_OK->SetCaption(Lang_Text(5307));
    Btn_Cancel->SetCaption(Lang_Text(5308));
}

void TFTopicTemplate::FormShow(TObject*)
{
    // A non-zero TopicTemplate picks texts 5301 and 5303, and zero picks 5300 and 5302. This
    // replaces the caption Set_Lang gave at creation.
    SetCaption(Lang_Text(TopicTemplate ? 5301 : 5300));
    L_SW_Desc->SetCaption(Lang_Text(TopicTemplate ? 5303 : 5302));
    Laod_Keywords();
    // Focus goes to the memo only when it can take it.
    if (RE_TopicTemplate->CanFocus())
        RE_TopicTemplate->SetFocus();
}

void TFTopicTemplate::Laod_Keywords()
{
    // The grid is cut back to the header and one row on every showing, so rows from an earlier
    // showing do not remain.
    ESG_Keywords->SetRowCount(2);
    ESG_Keywords->SetCells(0, 1, QString());
    ESG_Keywords->SetCells(1, 1, QString());
    ESG_Keywords->SetReadOnly(0, 1, false);
    ESG_Keywords->SetReadOnly(1, 1, true);
}
