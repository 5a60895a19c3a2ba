#include "shell/TableEngine.h"

#include <algorithm>
#include <stdexcept>

#include <QStringList>

#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Form.h"
#include "platform/PageControl.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "shell/ErrorBox.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

struct TTableEngine::TEntry {
    const TRuleTable* Table = nullptr;
    TExColumnGrid* Grid = nullptr;
    TTabSheet* Sheet = nullptr;
    Integer Key = 0;
    bool Own_Copied = false;
    bool* Copied = nullptr;  // the window's flag, else Own_Copied
};

namespace {

void Fill_Items(TGridColumnItem* Item, const char* Items)
{
    TStringList list;
    const QString text = QString::fromUtf8(Items);
    if (text.startsWith(QLatin1Char('#'))) {
        const Integer n = text.mid(1).toInt();
        for (Integer i = 0; i < n; ++i)
            list.Add(QString::number(i));
    } else {
        for (const QString& s : text.split(QLatin1Char('|')))
            list.Add(s);
    }
    Item->SetComboItems(&list);
}

// A column whose text the writer keeps: a check box alone is no typed row.
bool Kept_Text(const TRuleColumn& Column)
{
    return Column.Attribute && Column.Editor != reCheck;
}

} // namespace

// ------------------------------------------------------------ grids from descriptions

void Set_Rule_Columns(TExColumnGrid* Grid, const TRuleTable& Table)
{
    TGridColumnCollection* cols = Grid->Columns();
    cols->BeginUpdate();  // one change notice for all the columns' settings
    for (size_t i = 0; i < Table.Columns.size(); ++i) {
        const TRuleColumn& c = Table.Columns[i];
        TGridColumnItem* item = cols->Items(Integer(i) + 1);
        item->SetWidth(c.Width);
        item->SetAlignment(taLeftJustify);
        switch (c.Editor) {
        case reText:
            item->SetEditor(edNormal);
            break;
        case reCombo:
            item->SetEditor(edComboList);
            break;
        case reComboEdit:
            item->SetEditor(edComboEdit);
            break;
        case reCheck:
            item->SetEditor(edDataCheckBox);
            item->SetCheckTrue(QStringLiteral("Y"));
            item->SetCheckFalse(QStringLiteral("N"));
            item->SetAlignment(taCenter);
            break;
        }
        if (c.Items)
            Fill_Items(item, c.Items);
        if (c.Color)
            item->SetColor(TColor(((c.Color & 0xFF) << 16) | (c.Color & 0xFF00) | ((c.Color >> 16) & 0xFF)));
        if (c.Max_Length)
            item->SetEditLength(c.Max_Length);
    }
    cols->EndUpdate();
}

void Set_Rule_Headers(TExColumnGrid* Grid, const TRuleTable& Table, TStringList* Hints)
{
    TGridColumnCollection* cols = Grid->Columns();
    cols->BeginUpdate();  // the grid's header list brought up to date once
    cols->Items(0)->SetHeader(Lang_Text(Table.N_Header));
    if (Hints)
        Hints->Clear();
    for (size_t i = 0; i < Table.Columns.size(); ++i) {
        cols->Items(Integer(i) + 1)->SetHeader(Lang_Text(Table.Columns[i].Header));
        if (Hints)
            Hints->Add(Lang_Text(Table.Columns[i].Hint));
    }
    cols->EndUpdate();
}

QString Number_Text(Integer N)
{
    static std::vector<QString> texts;
    if (N < 0 || N >= 65536)
        return QString::number(N);
    if (size_t(N) >= texts.size()) {
        const size_t from = texts.size();
        texts.resize(size_t(N) + 1);
        for (size_t i = from; i < texts.size(); ++i)
            texts[i] = QString::number(i);
    }
    return texts[size_t(N)];
}

void Blank_Table_Rows(TExColumnGrid* Grid, Integer First_Number, const QString& Column_1)
{
    const Integer columns = Grid->GetColCount() + Grid->NumHiddenColumns();
    for (Integer r = 1; r < Grid->GetRowCount(); ++r) {
        Grid->SetCellEx(0, r, Number_Text(r - 1 + First_Number));
        for (Integer c = 1; c < columns; ++c)
            Grid->SetCellEx(c, r, c == 1 ? Column_1 : QString());
    }
}

// ------------------------------------------------------------ tables

TTableEngine::TTableEngine(TForm* Owner, const TRuleFile& File, Integer Row_Prefix, Integer Delete_Question)
    : FOwner(Owner), FFile(File), FRow_Prefix(Row_Prefix), FDelete_Question(Delete_Question),
      FXML(std::make_unique<TXMLDocument>())
{
}

TTableEngine::~TTableEngine() = default;

Integer TTableEngine::Add(const TRuleTable& Table, TExColumnGrid* Grid, TTabSheet* Sheet, bool* Copied)
{
    auto entry = std::make_unique<TEntry>();
    entry->Table = &Table;
    entry->Grid = Grid;
    entry->Sheet = Sheet;
    entry->Key = Table.Key;
    entry->Copied = Copied ? Copied : &entry->Own_Copied;
    FTables.push_back(std::move(entry));
    return Count() - 1;
}

const TRuleTable& TTableEngine::Table(Integer Index) const
{
    return *FTables[size_t(Index)]->Table;
}

TExColumnGrid* TTableEngine::Grid(Integer Index) const
{
    return FTables[size_t(Index)]->Grid;
}

TTabSheet* TTableEngine::Sheet(Integer Index) const
{
    return FTables[size_t(Index)]->Sheet;
}

Integer TTableEngine::Find(const TObject* Grid) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (FTables[size_t(i)]->Grid == Grid)
            return i;
    return -1;
}

Integer TTableEngine::Active() const
{
    for (Integer i = 0; i < Count(); ++i) {
        const TTabSheet* sheet = FTables[size_t(i)]->Sheet;
        if (sheet && sheet->PageControl() && sheet->PageControl()->ActivePage() == sheet)
            return i;
    }
    return 0;
}

void TTableEngine::Show(Integer Index) const
{
    TTabSheet* sheet = Sheet(Index);
    if (sheet && sheet->PageControl())
        sheet->PageControl()->SetActivePage(sheet);
}

void TTableEngine::Set_Key(Integer Index, Integer Col)
{
    FTables[size_t(Index)]->Key = Col;
}

// ------------------------------------------------------------ showing, reading

void TTableEngine::Blank_Rows()
{
    for (const auto& e : FTables)
        Blank_Table_Rows(e->Grid, e->Table->First_Number, e->Table->Enable ? QStringLiteral("Y") : QString());
}

void TTableEngine::Forget_Copies()
{
    for (const auto& e : FTables)
        *e->Copied = false;
}

bool TTableEngine::Copied(Integer Index) const
{
    return *FTables[size_t(Index)]->Copied;
}

bool TTableEngine::Load()
{
    FGuard.Begin(*FFile.Path);
    const bool loaded = Read_File();
    if (!loaded)
        FGuard.Set_Failed();
    FGuard.Report_Left_Out();
    return loaded;
}

bool TTableEngine::Read_File()
{
    if (!FileExists(*FFile.Path))
        return true;
    if (!FXML->LoadFromFile(*FFile.Path)) {
        // The tables stay blank; the user learns why.
        Error_Box(FXML->ErrorMessage());
        return false;
    }
    const TXMLNode root = FXML->Root();
    if (root.NodeName() != QLatin1String(FFile.Root)) {
        // Another kind of file (another table's, another program's): its
        // tables would read as empty and OK would replace it without a word.
        Error_Box(QStringLiteral("%1 holds <%2>, not the <%3> this window reads.")
                      .arg(*FFile.Path, root.NodeName(), QLatin1String(FFile.Root)));
        return false;
    }
    for (Integer i = 0; i < Count(); ++i) {
        const TRuleTable& t = Table(i);
        // A table element the file lacks loads nothing, unless the window
        // says otherwise.
        const TXMLNode table = t.Element ? root.FindChild(QLatin1String(t.Element)) : root;
        if (table.IsNull() && Missing_Element && !Missing_Element(i))
            return false;
        if (!Read_Table(i, table))
            return false;
    }
    return true;
}

bool TTableEngine::Read_Table(Integer Index, const TXMLNode& Table)
{
    const TEntry& e = *FTables[size_t(Index)];
    // Row elements fill the rows from 1 in order; rows beyond the grid are
    // left out, and the user is told. Comments between rows are no rules.
    Integer r = 1;
    TXMLNode n = Table.FirstChild();
    TXMLAttributes attributes;
    // The column names are measured once for all the rows.
    std::vector<TXMLName> names;
    names.reserve(e.Table->Columns.size());
    for (const TRuleColumn& col : e.Table->Columns)
        names.emplace_back(col.Attribute ? col.Attribute : "");
    for (; n && r < e.Grid->GetRowCount(); n = n.NextSibling()) {
        if (n.NodeType() != ntElement) {
            // Text among the rows is no row the table can show (a row tag
            // damaged, say): OK would drop it without a word.
            if ((n.NodeType() == ntText || n.NodeType() == ntCData) && !Trim(n.Text()).isEmpty()) {
                Error_Box(QStringLiteral("%1 holds text in <%2> that is no row: \"%3\".")
                              .arg(*FFile.Path, Table.NodeName(), Trim(n.Text()).left(40)));
                return false;
            }
            continue;
        }
        // Each row's attributes are taken once, then read column by column.
        attributes.Reset(n);
        // What was loaded so far stays; the window opens with it.
        if (!Read_Row(Index, Table, attributes, names, r) || (Row_Loaded && !Row_Loaded(Index, n, r)))
            return false;
        ++r;
    }
    FGuard.Left_Out(e.Sheet ? e.Sheet->Caption() : FOwner->Caption(), Count_Elements_From(n),
                    e.Grid->GetRowCount() - 1);
    return true;
}

bool TTableEngine::Read_Row(Integer Index, const TXMLNode& Table, const TXMLAttributes& Attributes,
                            std::span<const TXMLName> Names, Integer Row)
{
    const TEntry& e = *FTables[size_t(Index)];
    const std::span<const TRuleColumn> columns = e.Table->Columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TRuleColumn& col = columns[i];
        const Integer c = Integer(i) + 1;
        const QString* value = col.Attribute ? Attributes.Find(Names[i]) : nullptr;
        if (value) {
            e.Grid->SetCellEx(c, Row, *value);
        } else if (col.Missing == rmDefault || !col.Attribute) {
            e.Grid->SetCellEx(c, Row, QString::fromLatin1(col.Default));
        } else if (col.Missing == rmRequired) {
            const QString name = QLatin1String(col.Attribute);
            if (Missing_Attribute)
                Missing_Attribute(Index, Table, Row, name);
            else
                Report_Missing(Row, name);
            return false;
        }
    }
    return true;
}

void TTableEngine::Report_Missing(Integer Row, const QString& Name) const
{
    Application->HandleException(FOwner, std::runtime_error(QStringLiteral("Attribute \"%1\" missing in row %2 of %3")
                                                                .arg(Name)
                                                                .arg(Row)
                                                                .arg(ExtractFileName(*FFile.Path))
                                                                .toStdString()));
}

// ------------------------------------------------------------ checks, writing

Integer TTableEngine::Table_End(Integer Index, Integer From) const
{
    const TEntry& e = *FTables[size_t(Index)];
    const Integer rows = e.Grid->GetRowCount();
    if (e.Table->End == teAll_Rows)
        return rows;
    Integer r = std::max<Integer>(From, 1);
    for (; r < rows; ++r) {
        const QString key = e.Grid->GetCellEx(e.Key, r);
        if (e.Table->End == teBlank_Key ? Trim(key).isEmpty() : key.isEmpty())
            break;
    }
    return r;
}

bool TTableEngine::Holds_Kept_Text(Integer Index, Integer Row) const
{
    const TEntry& e = *FTables[size_t(Index)];
    // A column hidden in this mode (the FPort of fixed ports) keeps what the
    // file gave it, but a row the user sees as empty is empty.
    for (size_t i = 0; i < e.Table->Columns.size(); ++i) {
        const Integer c = Integer(i) + 1;
        if (Kept_Text(e.Table->Columns[i]) && !e.Grid->IsHiddenColumn(c) && !Trim(e.Grid->GetCellEx(c, Row)).isEmpty())
            return true;
    }
    return false;
}

bool TTableEngine::Check_Blank_Rows()
{
    for (Integer i = 0; i < Count(); ++i) {
        const Integer end = Table_End(i);
        for (Integer r = end; r < Grid(i)->GetRowCount(); ++r) {
            if (Holds_Kept_Text(i, r)) {
                Show(i);
                Row_Error(i, end, Lang_Text(1108));
                return false;
            }
        }
    }
    return true;
}

bool TTableEngine::Save()
{
    return Check_Blank_Rows() && FGuard.Confirm_Replace() && Write_File();
}

bool TTableEngine::Write_File()
{
    FXML->Clear();
    FXML->SetActive(true);
    TXMLNode root = FXML->AddChild(QLatin1String(FFile.Root));
    FXML->AddComment(QStringLiteral("SW_VERSION = ") +
                     (FFile.Version ? QString::fromLatin1(FFile.Version) : Const_SW_Version));
    const QString row_name = QLatin1String(FFile.Row);
    for (Integer i = 0; i < Count(); ++i) {
        const TRuleTable& t = Table(i);
        TXMLNode table = t.Element ? root.AddChild(QLatin1String(t.Element)) : root;
        const Integer end = Table_End(i);
        for (Integer r = 1; r < end; ++r) {
            TXMLNode row = table.AddChild(row_name);
            for (size_t k = 0; k < t.Columns.size(); ++k) {
                if (!t.Columns[k].Attribute)
                    continue;
                const Integer c = Integer(k) + 1;
                row.SetAttribute(QLatin1String(t.Columns[k].Attribute),
                                 File_Value ? File_Value(i, c, r) : Grid(i)->GetCellEx(c, r));
            }
            if (Row_Written)
                Row_Written(i, row, r);
        }
    }
    if (!FXML->SaveToFile(*FFile.Path)) {
        // The window stays open with the user's rows; the old file is kept.
        Error_Box(FXML->ErrorMessage());
        return false;
    }
    return true;
}

QString TTableEngine::Prefix(Integer Index) const
{
    const Integer own = Table(Index).Row_Prefix;
    return Lang_Text(own >= 0 ? own : FRow_Prefix >= 0 ? FRow_Prefix : 1110);
}

void TTableEngine::Row_Error(Integer Index, Integer Row, const QString& Text) const
{
    Error_Box(Prefix(Index) + QString::number(Row) + Text);
}

// ------------------------------------------------------------ row buttons

bool TTableEngine::Delete_Row(Integer Index)
{
    const Integer r = Grid(Index)->GetRowEx();
    if (Application->MessageBox(Lang_Text(FDelete_Question) + QString::number(r), Application->Title(),
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    Remove_Row(Index, r);
    return true;
}

void TTableEngine::Remove_Row(Integer Index, Integer Row)
{
    const TEntry& e = *FTables[size_t(Index)];
    if (e.Table->Check_Box_Cells)
        CheckBox_Grid_Delete_Row(Row, e.Grid, true);
    else
        Grid_Delete_Row(Row, e.Grid);
    if (Row_Deleted)
        Row_Deleted(Index, Row);
}

bool TTableEngine::Insert_Row(Integer Index)
{
    const TEntry& e = *FTables[size_t(Index)];
    const Integer r = e.Grid->GetRowEx();
    const Integer last = e.Grid->GetRowCount() - 1;
    if (r < 1 || r > last)
        return false;
    // The insert pushes the last row out of the table: never one that holds
    // what the user typed or the file gave.
    if (Holds_Kept_Text(Index, last)) {
        Row_Error(Index, last, Lang_Text(1111));
        return false;
    }
    if (e.Table->Check_Box_Cells)
        CheckBox_Grid_Insert_Row(r, e.Grid, true);
    else
        Grid_Insert_Row(r, e.Grid, e.Table->Enable);
    if (Row_Inserted)
        Row_Inserted(Index, r);
    return true;
}

void TTableEngine::Copy_Row(Integer Index)
{
    const TEntry& e = *FTables[size_t(Index)];
    if (e.Table->Check_Box_Cells)
        CheckBox_Grid_Copy_Row(e.Grid, e.Grid->GetRowEx());
    else
        Grid_Copy_Row(e.Grid, e.Grid->GetRowEx());
    for (Integer i = 0; i < Count(); ++i)
        *FTables[size_t(i)]->Copied = i == Index;
}

void TTableEngine::Paste_Row(Integer Index)
{
    const TEntry& e = *FTables[size_t(Index)];
    if (e.Table->Check_Box_Cells)
        CheckBox_Grid_Paste_Row(e.Grid, e.Grid->GetRowEx(), *e.Copied);
    else
        Grid_Paste_Row(e.Grid, e.Grid->GetRowEx(), *e.Copied);
}
