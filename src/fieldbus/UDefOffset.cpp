/*
 * Defines the DeviceNet offset window. It lists the slaves read from the network file and, for the
 * selected slave, shows two editable grids that place each input and output byte at an array
 * position (or "None") and give it a mnemonic. FormShow rebuilds the slave list from the network
 * file and then attaches saved offsets from the offsets file. Clicking a slave first copies the
 * grids back into the previously selected slave (Slave_Before_Select) and then shows the new one.
 * OK copies the grids back, rejects two output bytes on one position, writes the offsets file and
 * then closes the window.
 */
#include "fieldbus/UDefOffset.h"
#include "platform/FormBuild.h"

#include <stdexcept>

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/Form.h"
#include "platform/PageControl.h"
#include "platform/Splitter.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/XmlDocument.h"
#include "shell/ConfigFileGuard.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "shell/XmlRead.h"

TFormVar<TFDefOffset> FDefOffset;

namespace {

// The DeviceNet network table has 64 rows; a longer file is cut there.
constexpr Integer Max_Slaves = 64;
// Serves as both the first combo choice and the starting offset of every byte. Check_Data skips it
// because it does not convert to a number.
const QString None = QStringLiteral("None");

// Makes a borderless panel without a caption, aligned as given. It is used for the left slave
// panel and the right client panel.
TPanel* Make_Panel(TForm* Form, TWinControl* Parent, const char* Name, TAlign Align)
{
    TPanel* panel = Make_Control<TPanel>(Form, Parent, Name);
    panel->SetAlign(Align);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    return panel;
}

// Makes a top-aligned wrapping label of height 20; callers then set their own heights.
TLabel* Make_Note(TForm* Form, TWinControl* Parent, const char* Name)
{
    TLabel* label = Make_Control<TLabel>(Form, Parent, Name);
    label->SetAlign(alTop);
    label->SetHeight(20);
    label->SetWordWrap(true);
    return label;
}

// Makes a client-filling grid with one column per width and two rows, a header and one empty row,
// until it is filled. For example, {40, 65, 100} gives three columns.
TExColumnGrid* Make_Grid(TForm* Form, TWinControl* Parent, const char* Name, std::initializer_list<Integer> Widths)
{
    TExColumnGrid* g = Make_Control<TExColumnGrid>(Form, Parent, Name);
    g->SetAlign(alClient);
    g->SetColCount(Integer(Widths.size()));
    g->SetRowCount(2);
    Integer c = 0;
    for (const Integer w : Widths)
        g->Columns()->Items(c++)->SetWidth(w);
    return g;
}

// Loads Path into XML; false, with an error box, when it cannot be read or
// is a file of another kind than Root.
bool Load_Own_File(TXMLDocument& XML, const QString& Path, const QString& Root)
{
    QString error;
    if (!XML.LoadFromFile(Path))
        error = XML.ErrorMessage();
    else
        error = Other_Kind_Of_File(XML, Path, Root);
    if (error.isEmpty())
        return true;
    Application->MessageBox(error, Application->Title(), MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

TFDefOffset::TFDefOffset(TComponent* AOwner) : TStepDialog(AOwner, QStringLiteral("FDefOffset"), 482, 610)
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        // With mrNone, a click on OK does not close the window; bitbtn1Click sets mrOk only after
        // the check and the save both succeed.
        Btn_OK->SetModalResult(mrNone);
        Btn_OK->OnClick = [this](TObject* s) { bitbtn1Click(s); };

        Panel1 = Make_Panel(this, this, "Panel1", alLeft);
        Panel1->SetBounds(0, 0, 262, 400);
        // The frame's label heads the slave list.
        Label1->SetParent(Panel1);
        Label1->SetAlign(alTop);
        Label1->SetHeight(36);
        Label1->SetWordWrap(true);
        ACG_DN_Slaves = Make_Grid(this, Panel1, "ACG_DN_Slaves", {55, 80, 90, 100});
        ACG_DN_Slaves->SetFixedCols(0);
        // The list starts at its first column, the slave's ID.
        ACG_DN_Slaves->SetLeftCol(0);
        ACG_DN_Slaves->SetCol(0);
        // All four slave columns are read-only here, because their values come from the network
        // file.
        for (Integer c = 0; c < 4; ++c)
            ACG_DN_Slaves->Columns()->Items(c)->SetReadOnly(true);
        ACG_DN_Slaves->OnClick = [this](TObject* s) { ACG_DN_SlavesClick(s); };

        Splitter1 = Make_Control<TSplitter>(this, this, "Splitter1");
        Splitter1->SetAlign(alLeft);
        Splitter1->SetBounds(262, 0, 4, 400);

        Panel3 = Make_Panel(this, this, "Panel3", alClient);
        Label2 = Make_Note(this, Panel3, "Label2");
        Label2->SetHeight(36);
        Label3 = Make_Note(this, Panel3, "Label3");
        Label3->SetTop(40);
        Label3->SetHeight(36);
        PageControl1 = Make_Control<TPageControl>(this, Panel3, "PageControl1");
        PageControl1->SetAlign(alClient);
        TabSheet1 = new TTabSheet(this);
        TabSheet1->SetName(QStringLiteral("TabSheet1"));
        TabSheet1->SetPageControl(PageControl1);
        TabSheet2 = new TTabSheet(this);
        TabSheet2->SetName(QStringLiteral("TabSheet2"));
        TabSheet2->SetPageControl(PageControl1);
        ACG_ByteIN = Make_Grid(this, TabSheet1, "ACG_ByteIN", {40, 65, 100});
        ACG_ByteOUT = Make_Grid(this, TabSheet2, "ACG_ByteOUT", {40, 65, 100});
        // In the byte grids, column 0 holds the read-only byte number, column 1 picks a position
        // from a combo list, and column 2 holds a free-text mnemonic.
        for (TExColumnGrid* g : {ACG_ByteIN, ACG_ByteOUT}) {
            g->SetOptions(g->Options() | goEditing);
            g->Columns()->Items(0)->SetReadOnly(true);
            g->Columns()->Items(1)->SetEditor(edComboList);
            g->Columns()->Items(2)->SetEditor(edNormal);
        }
        PageControl1->SetActivePage(TabSheet1);

        // Holds one owner entry per array position; Reset_Array_Check refills it before each
        // check.
        Check_Byte_Offset.resize(size_t(DN_Array_Positions));
    });
}

TFDefOffset::~TFDefOffset()
{
    if (FDefOffset.Unbuilt() == this)
        FDefOffset = nullptr;
}

void TFDefOffset::FormCreate(TObject*)
{
    Frame_Create();
    PageControl1->SetActivePage(TabSheet1);
    Set_Lang();
}

void TFDefOffset::Set_Lang()
{
    SetCaption(Lang_Text(3900));
    L_SW_Desc->SetCaption(Lang_Text(3901));
    Btn_OK->SetCaption(Lang_Text(3902));
    Btn_Cancel->SetCaption(Lang_Text(3903));
    Btn_OK->SetHint(Lang_Text(3904));
    Btn_Cancel->SetHint(Lang_Text(3905));
    TabSheet1->SetCaption(Lang_Text(3906));
    TabSheet2->SetCaption(Lang_Text(3907));
    Label1->SetCaption(Lang_Text(3908));
    Label2->SetCaption(Lang_Text(3909));
    Label3->SetCaption(Lang_Text(3910));
    // The header texts use consecutive ids: 3911-3914 for the slave columns, 3915-3917 for the
    // input grid and 3918-3920 for the output grid.
    for (Integer c = 0; c < 4; ++c)
        ACG_DN_Slaves->Columns()->Items(c)->SetHeader(Lang_Text(3911 + c));
    for (Integer c = 0; c < 3; ++c) {
        ACG_ByteIN->Columns()->Items(c)->SetHeader(Lang_Text(3915 + c));
        ACG_ByteOUT->Columns()->Items(c)->SetHeader(Lang_Text(3918 + c));
    }
}

// Fills the combo items with "None" followed by every position from 0 to DN_Array_Positions - 1.
void TFDefOffset::Fill_Offset_Items(TExColumnGrid* Grid)
{
    TStringList items;
    items.Add(None);
    for (Integer i = 0; i < DN_Array_Positions; ++i)
        items.Add(QString::number(i));
    Grid->Columns()->Items(1)->SetComboItems(&items);
}

void TFDefOffset::FormShow(TObject*)
{
    // Every show rebuilds the slaves from the files, so edits that were not saved are dropped.
    List_Slaves_DN.clear();
    MAX_BYTE_IN = DN_Array_Positions;
    MAX_BYTE_OUT = DN_Array_Positions;
    Fill_Offset_Items(ACG_ByteIN);
    Fill_Offset_Items(ACG_ByteOUT);
    // The value -1 keeps the first slave click from copying the grids into any slave.
    Slave_Before_Select = -1;
    // The byte grids are cut to their headers, so a failed load leaves no bytes of an earlier
    // slave on screen.
    ACG_ByteIN->SetRowCount(1);
    ACG_ByteOUT->SetRowCount(1);
    // A file that does not read whole is not written over: OK waits for
    // the next show.
    const bool loaded = Load_Slave_DN() && Load_Offset_Slave_DN();
    Btn_OK->SetEnabled(loaded);
    if (loaded)
        Select_First();
}

bool TFDefOffset::Load_Slave_DN()
{
    ACG_DN_Slaves->SetRowCount(1);
    // A missing network file is not an error: the list stays empty and OK stays enabled.
    if (!FileExists(DNETM_Net_File))
        return true;
    TXMLDocument xml;
    if (!Load_Own_File(xml, DNETM_Net_File, QStringLiteral("DNET_Net")))
        return false;
    std::vector<TXMLNode> rows = Child_Elements(xml.Root());
    // Rows past Max_Slaves are dropped, so a file with 70 rows shows 64 slaves.
    if (Integer(rows.size()) > Max_Slaves)
        rows.resize(size_t(Max_Slaves));
    ACG_DN_Slaves->SetRowCount(Integer(rows.size()) + 1);
    const QString file = ExtractFileName(DNETM_Net_File);
    // A missing attribute or a bad number throws; the error is shown and false disables OK. Slaves
    // built before the bad row stay in the list.
    try {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Integer r = Integer(i) + 1;
            const char* names[4] = {"ID", "NB_IN", "NB_OUT", "Mnemonic"};
            for (Integer c = 0; c < 4; ++c)
                ACG_DN_Slaves->SetCellEx(c, r, Required_Attribute(rows[i], names[c], file));
            // Each number must fit its field: an ID of 8 bits, byte counts
            // of 16 bits.
            Integer numbers[3];
            // Each number is checked as in these examples: an ID of "300" throws as out of range,
            // and "12a" throws as not an integer.
            const Integer highest[3] = {255, 65535, 65535};
            for (Integer c = 0; c < 3; ++c) {
                const QString text = ACG_DN_Slaves->GetCellEx(c, r);
                if (!Try_Text_To_Int(text, numbers[c]))
                    throw EConvertError(QStringLiteral("'%1' is not a valid integer value (row %2 of %3)")
                                            .arg(text)
                                            .arg(r)
                                            .arg(file)
                                            );
                if (numbers[c] < 0 || numbers[c] > highest[c])
                    throw EConvertError(QStringLiteral("%1 '%2' is out of range: it must be between 0 and %3 (row %4 of %5)")
                                            .arg(QLatin1String(names[c]), text)
                                            .arg(highest[c])
                                            .arg(r)
                                            .arg(file));
            }
            auto slave = std::make_unique<TSlave_DN>();
            slave->ID = Byte(numbers[0]);
            slave->ByteIN = Word(numbers[1]);
            slave->ByteOUT = Word(numbers[2]);
            // Every byte starts as "None" with an empty mnemonic; for example, NB_IN 3 gives three
            // unplaced input bytes until the offsets file fills them.
            for (Integer j = 0; j < slave->ByteIN; ++j)
                slave->SL_ByteIN << None;
            for (Integer j = 0; j < slave->ByteOUT; ++j)
                slave->SL_ByteOUT << None;
            slave->SL_ByteIN_M = QStringList(slave->ByteIN, QString());
            slave->SL_ByteOUT_M = QStringList(slave->ByteOUT, QString());
            List_Slaves_DN.push_back(std::move(slave));
        }
    } catch (const std::exception& e) {
        Application->HandleException(this, e);
        return false;
    }
    return true;
}

bool TFDefOffset::Load_Offset_Slave_DN()
{
    if (!FileExists(DNETM_DefOff_File))
        return true;
    TXMLDocument xml;
    if (!Load_Own_File(xml, DNETM_DefOff_File, QStringLiteral("Define_Offset")))
        return false;
    const QString file = ExtractFileName(DNETM_DefOff_File);
    const std::vector<TXMLNode> nodes = Child_Elements(xml.Root());
    try {
        // The n-th node belongs to the n-th slave; surplus nodes are left out.
        for (size_t i = 0; i < nodes.size() && i < List_Slaves_DN.size(); ++i) {
            TSlave_DN& s = *List_Slaves_DN[i];
            const struct {
                const char* Name;
                QStringList* Offsets;
                QStringList* Mnemonics;
            } sides[] = {{"ByteIN", &s.SL_ByteIN, &s.SL_ByteIN_M}, {"ByteOUT", &s.SL_ByteOUT, &s.SL_ByteOUT_M}};
            for (const auto& side : sides) {
                const std::vector<TXMLNode> rows = Child_Elements(nodes[i].FindChild(QLatin1String(side.Name)));
                for (size_t j = 0; j < rows.size() && j < size_t(side.Offsets->size()); ++j) {
                    (*side.Offsets)[qsizetype(j)] = Required_Attribute(rows[j], "Offset", file);
                    (*side.Mnemonics)[qsizetype(j)] = Required_Attribute(rows[j], "Mnemonic", file);
                }
            }
        }
    } catch (const std::exception& e) {
        Application->HandleException(this, e);
        return false;
    }
    return true;
}

void TFDefOffset::Select_First()
{
    // When only the header row exists there are no slaves, so both byte grids are cleared instead.
    if (ACG_DN_Slaves->GetRowCount() < 2) {
        ACG_ByteIN->SetRowCount(1);
        ACG_ByteOUT->SetRowCount(1);
        return;
    }
    ACG_DN_Slaves->SetRowEx(1);
    // The click handler is called directly, so the first slave's bytes appear without a user
    // click.
    ACG_DN_SlavesClick(ACG_DN_Slaves);
}

void TFDefOffset::ACG_DN_SlavesClick(TObject*)
{
    // Copies the edits of the slave shown so far back into it before the grids are overwritten.
    if (Slave_Before_Select >= 0)
        Save_Data_ByteIN_ByteOUT();
    const Integer row = ACG_DN_Slaves->GetRowEx();
    // Clicks on the header or below the list are ignored, and the previous selection stays.
    if (row < 1 || row > Integer(List_Slaves_DN.size()))
        return;
    ACG_DN_Slaves->SelectRows(row, 1);
    // Grid row r corresponds to List_Slaves_DN[r - 1].
    Slave_Before_Select = row - 1;
    Update_Slave_DN();
}

void TFDefOffset::Update_Slave_DN()
{
    // Requires Slave_Before_Select to be a valid index; ACG_DN_SlavesClick sets it just before
    // calling.
    const TSlave_DN& s = *List_Slaves_DN[size_t(Slave_Before_Select)];
    const struct {
        TExColumnGrid* Grid;
        const QStringList& Offsets;
        const QStringList& Mnemonics;
    } sides[] = {{ACG_ByteIN, s.SL_ByteIN, s.SL_ByteIN_M}, {ACG_ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M}};
    for (const auto& side : sides) {
        // The row count is the byte count plus the header. For example, two bytes fill rows 1 and
        // 2, numbered 0 and 1 in column 0.
        side.Grid->SetRowCount(Integer(side.Offsets.size()) + 1);
        for (qsizetype j = 0; j < side.Offsets.size(); ++j) {
            side.Grid->SetCellEx(0, Integer(j) + 1, QString::number(j));
            side.Grid->SetCellEx(1, Integer(j) + 1, side.Offsets[j]);
            side.Grid->SetCellEx(2, Integer(j) + 1, side.Mnemonics[j]);
        }
    }
}

bool TFDefOffset::Save_Data_ByteIN_ByteOUT()
{
    // When no slave is selected there is nothing to copy, and the result is still success.
    if (Slave_Before_Select < 0 || Slave_Before_Select >= Integer(List_Slaves_DN.size()))
        return true;
    TSlave_DN& s = *List_Slaves_DN[size_t(Slave_Before_Select)];
    const struct {
        TExColumnGrid* Grid;
        QStringList& Offsets;
        QStringList& Mnemonics;
    } sides[] = {{ACG_ByteIN, s.SL_ByteIN, s.SL_ByteIN_M}, {ACG_ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M}};
    for (const auto& side : sides)
        for (Integer r = 1; r < side.Grid->GetRowCount() && r <= side.Offsets.size(); ++r) {
            side.Offsets[r - 1] = side.Grid->GetCellEx(1, r);
            side.Mnemonics[r - 1] = side.Grid->GetCellEx(2, r);
        }
    return true;
}

void TFDefOffset::Reset_Array_Check()
{
    Check_Byte_Offset.assign(size_t(DN_Array_Positions), TByteOwner());
}

bool TFDefOffset::Check_Data()
{
    // Cleared on every check, so owners from an earlier check do not count.
    Reset_Array_Check();
    // Input bytes may share positions; output bytes may not.
    for (const auto& slave : List_Slaves_DN)
        for (qsizetype j = 0; j < slave->SL_ByteOUT.size(); ++j) {
            // Text that is "None" or not a number gives -1 and is skipped.
            const Integer pos = Text_To_Int(slave->SL_ByteOUT[j], -1);
            // A position beyond the array (hand-edited) is not placed.
            if (pos < 0 || pos >= DN_Array_Positions)
                continue;
            TByteOwner& owner = Check_Byte_Offset[size_t(pos)];
            // The position already has an owner, and the first clash ends the check. For example,
            // if slave 3 byte 0 and slave 7 byte 2 both use position 5, the message names 3, 0, 7
            // and 2 and the window stays open.
            if (owner.ID >= 0) {
                Application->MessageBox(Lang_Text(3921) + QStringLiteral("\n\r( ") + Lang_Text(3922) +
                                            QString::number(owner.ID) + Lang_Text(3923) + QString::number(owner.Byte) +
                                            Lang_Text(3924) + QString::number(slave->ID) + Lang_Text(3925) +
                                            QString::number(j) + QStringLiteral(")"),
                                        Application->Title(), MB_OK | MB_ICONERROR);
                return false;
            }
            // Claims the position for this slave and byte.
            owner = {slave->ID, Integer(j)};
        }
    return true;
}

// Writes a Define_Offset root with a version comment, then one Nodo_DNET per slave in list order,
// each holding ByteIN and ByteOUT lists of row elements. This is the same shape
// Load_Offset_Slave_DN reads back by position.
bool TFDefOffset::Save_Offset_Slave_DN()
{
    TXMLDocument xml;
    xml.SetActive(true);
    TXMLNode root = xml.AddChild(QStringLiteral("Define_Offset"));
    xml.AddComment(QStringLiteral("SW_VERSION = 1.000"));
    for (const auto& s : List_Slaves_DN) {
        TXMLNode node = root.AddChild(QStringLiteral("Nodo_DNET"));
        const struct {
            const char* Name;
            const QStringList& Offsets;
            const QStringList& Mnemonics;
        } sides[] = {{"ByteIN", s->SL_ByteIN, s->SL_ByteIN_M}, {"ByteOUT", s->SL_ByteOUT, s->SL_ByteOUT_M}};
        for (const auto& side : sides) {
            TXMLNode list = node.AddChild(QLatin1String(side.Name));
            for (qsizetype j = 0; j < side.Offsets.size(); ++j) {
                TXMLNode row = list.AddChild(QStringLiteral("row"));
                row.SetAttribute(QStringLiteral("Offset"), side.Offsets[j]);
                row.SetAttribute(QStringLiteral("Mnemonic"), side.Mnemonics[j]);
            }
        }
    }
    // On a failed save the error is shown and false keeps the window open.
    if (!xml.SaveToFile(DNETM_DefOff_File)) {
        Application->MessageBox(xml.ErrorMessage(), Application->Title(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void TFDefOffset::bitbtn1Click(TObject*)
{
    // Copies the shown slave's edits first; otherwise the check and the save would miss them.
    Save_Data_ByteIN_ByteOUT();
    // The file is written only when the check passes, and the window closes only when the save
    // succeeds.
    if (Check_Data() && Save_Offset_Slave_DN())
        SetModalResult(mrOk);
}
