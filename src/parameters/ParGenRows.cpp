/*
 * Creates rows of input controls on a parameter panel and fills their captions, hints and combo
 * items from the language table. The free New_ParGen_* functions each place one control at the
 * shared label or control column. TParGenRows calls them with a running top, FTop, which every
 * *_Row call advances by Row_Pitch, so rows appear in the order they are added. Every control made
 * through TParGenRows reports changes or clicks to the owning form's On_Change or On_Click. The
 * *_Texts functions take a first text number and use consecutive numbers from it: the caption
 * first, then one hint for each input.
 */
#include "parameters/ParGenRows.h"

#include <QStringList>

#include "parameters/ParGenLayout.h"
#include "parameters/UParGen.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "shell/ULanguage.h"

namespace {

constexpr Integer First_Row_Top = 12;
constexpr Integer Control_Raise = 3;   // input controls sit this much above their label
constexpr Integer Heading_Raise = 2;   // and a little less beside a heading check box
constexpr Integer Full_Check_Width = 415;
// The label ends 4 pixels before the control column, so a label never runs under its input.
constexpr Integer Label_Width = Row_Control_Left - Row_Label_Left - 4;

} // namespace

TLabel* New_ParGen_Label(TComponent* Owner, TWinControl* Parent, Integer Top)
{
    auto* l = new TLabel(Owner);
    l->SetParent(Parent);
    l->SetBounds(Row_Label_Left, Top, Label_Width, Label_Height);
    return l;
}

TEdit* New_ParGen_Edit(TComponent* Owner, TWinControl* Parent, Integer Top)
{
    auto* e = new TEdit(Owner);
    e->SetParent(Parent);
    e->SetBounds(Row_Control_Left, Top, Row_Control_Width, Edit_Height);
    e->SetShowHint(true);
    return e;
}

TComboBox* New_ParGen_Combo(TComponent* Owner, TWinControl* Parent, Integer Top)
{
    auto* c = new TComboBox(Owner);
    c->SetParent(Parent);
    c->SetStyle(csDropDownList);
    c->SetBounds(Row_Control_Left, Top, Row_Control_Width, Combo_Height);
    c->SetShowHint(true);
    return c;
}

TCheckBox* New_ParGen_Check(TComponent* Owner, TWinControl* Parent, Integer Top, bool Heading)
{
    auto* c = new TCheckBox(Owner);
    c->SetParent(Parent);
    // A heading check box stops at the label width so that an input can sit beside it. A plain
    // check box spans the full 415 pixels.
    c->SetBounds(Row_Label_Left, Top, Heading ? Label_Width : Full_Check_Width, Check_Height);
    c->SetShowHint(true);
    return c;
}

// Four edits are placed at the Octet_Left columns with three dot labels between them, each dot 3
// pixels lower than the edits.
void New_ParGen_Octets(TComponent* Owner, TWinControl* Parent, Integer Top, TOctetRow& Row)
{
    for (size_t i = 0; i < 4; ++i) {
        // New_ParGen_Edit gives the edit its hint setting and the row width; the bounds are then
        // narrowed to one octet's column.
        TEdit* e = New_ParGen_Edit(Owner, Parent, Top);
        e->SetBounds(Octet_Left[i], Top, Octet_Width, Edit_Height);
        Row.Edit[i] = e;
    }
    for (size_t i = 0; i < 3; ++i) {
        auto* dot = new TLabel(Owner);
        dot->SetParent(Parent);
        dot->SetBounds(Octet_Dot_Left[i], Top + 3, 4, Label_Height);
        dot->SetCaption(QStringLiteral("."));
        Row.Dot[i] = dot;
    }
}

// ------------------------------------------------------------ texts

namespace {

// Inputs take consecutive text numbers in the order they are listed: the first gets First, the
// next First+1, and so on.
void Hint_Texts(std::initializer_list<TControl*> Inputs, Integer First)
{
    for (TControl* c : Inputs)
        c->SetHint(Lang_Text(First++));
}

} // namespace

// For example, with First 500 the label gets text 500 and the inputs get hints 501, 502 and so on.
void Row_Texts(TControl* Label, std::initializer_list<TControl*> Inputs, Integer First)
{
    Label->SetCaption(Lang_Text(First));
    Hint_Texts(Inputs, First + 1);
}

// For example, with First 500 the box caption is 500, the box hint 501, and the inputs' hints
// start at 502.
void Box_Texts(TCheckBox* Box, std::initializer_list<TControl*> Inputs, Integer First)
{
    Box->SetCaption(Lang_Text(First));
    Box->SetHint(Lang_Text(First + 1));
    Hint_Texts(Inputs, First + 2);
}

// The row's four inputs each get their own hint. The label uses First and the inputs use First+1
// to First+4.
void Octet_Texts(TControl* Label, const TOctetRow& Row, Integer First)
{
    Row_Texts(Label, {Row[0], Row[1], Row[2], Row[3]}, First);
}

void Box_Octet_Texts(TCheckBox* Box, const TOctetRow& Row, Integer First)
{
    Box_Texts(Box, {Row[0], Row[1], Row[2], Row[3]}, First);
}

// The existing items are replaced by Count consecutive texts starting at First, and the first item
// is selected.
void Combo_Texts(TComboBox* Combo, Integer First, Integer Count)
{
    Combo->Items()->Clear();
    for (Integer i = 0; i < Count; ++i)
        Combo->Items()->Add(Lang_Text(First + i));
    Combo->SetItemIndex(0);
}

// ------------------------------------------------------------ TParGenRows

TParGenRows::TParGenRows(TFParGen* Form, TWinControl* Panel) : FForm(Form), FPanel(Panel), FTop(First_Row_Top) {}

// The lambda captures the form pointer by value, so the handler does not depend on this
// TParGenRows object staying alive.
TEdit* TParGenRows::Edit(Integer Top, const QString& Text)
{
    TEdit* e = New_ParGen_Edit(FForm, FPanel, Top);
    e->SetText(Text);
    e->OnChange = [f = FForm](TObject* s) { f->On_Change(s); };
    return e;
}

// Items are UTF-8 literals added as given, not language texts, and Index selects the initial item.
TComboBox* TParGenRows::Combo(Integer Top, std::initializer_list<const char*> Items, Integer Index)
{
    TComboBox* c = New_ParGen_Combo(FForm, FPanel, Top);
    for (const char* item : Items)
        c->Items()->Add(QString::fromUtf8(item));
    c->SetItemIndex(Index);
    c->OnChange = [f = FForm](TObject* s) { f->On_Change(s); };
    return c;
}

// The check box sits at FTop itself, with no raise; Heading only narrows its width.
TCheckBox* TParGenRows::Check(bool Heading)
{
    TCheckBox* c = New_ParGen_Check(FForm, FPanel, FTop, Heading);
    c->OnClick = [f = FForm](TObject* s) { f->On_Click(s); };
    return c;
}

// The address is split on dots, and missing parts leave an edit empty. For example, "192.168.1"
// fills three edits and leaves the fourth blank, while parts beyond the fourth are ignored.
void TParGenRows::Octets(Integer Top, TOctetRow& Row, const char* Address)
{
    New_ParGen_Octets(FForm, FPanel, Top, Row);
    const QStringList parts = QString::fromLatin1(Address).split(QLatin1Char('.'));
    for (size_t i = 0; i < 4; ++i) {
        Row.Edit[i]->SetText(i < size_t(parts.size()) ? parts[qsizetype(i)] : QString());
        Row.Edit[i]->OnChange = [f = FForm](TObject* s) { f->On_Change(s); };
    }
}

// The label sits at FTop and the edit 3 pixels higher. For example, FTop 12 puts the label at 12
// and the edit at 9, and the next row starts at 12 + Row_Pitch.
void TParGenRows::Edit_Row(TLabel*& Label, TEdit*& Edit, const QString& Text)
{
    Label = New_ParGen_Label(FForm, FPanel, FTop);
    Edit = this->Edit(FTop - Control_Raise, Text);
    FTop += Row_Pitch;
}

void TParGenRows::Combo_Row(TLabel*& Label, TComboBox*& Combo, std::initializer_list<const char*> Items,
                            Integer Index)
{
    Label = New_ParGen_Label(FForm, FPanel, FTop);
    Combo = this->Combo(FTop - Control_Raise, Items, Index);
    FTop += Row_Pitch;
}

void TParGenRows::Check_Row(TCheckBox*& Box)
{
    Box = Check(false);
    FTop += Row_Pitch;
}

void TParGenRows::Octet_Row(TLabel*& Label, TOctetRow& Row, const char* Address)
{
    Label = New_ParGen_Label(FForm, FPanel, FTop);
    Octets(FTop - Control_Raise, Row, Address);
    FTop += Row_Pitch;
}

// Beside a heading check box the octet edits are raised by 2 pixels instead of 3.
void TParGenRows::Octet_Row(TCheckBox*& Box, TOctetRow& Row, const char* Address)
{
    Box = Check(true);
    Octets(FTop - Heading_Raise, Row, Address);
    FTop += Row_Pitch;
}

// The check box is heading width so the edit at the control column does not overlap it.
void TParGenRows::Check_Edit_Row(TCheckBox*& Box, TEdit*& Edit, const QString& Text)
{
    Box = Check(true);
    Edit = this->Edit(FTop - Control_Raise, Text);
    FTop += Row_Pitch;
}

void TParGenRows::Check_Combo_Row(TCheckBox*& Box, TComboBox*& Combo, std::initializer_list<const char*> Items,
                                  Integer Index)
{
    Box = Check(true);
    Combo = this->Combo(FTop - Control_Raise, Items, Index);
    FTop += Row_Pitch;
}
