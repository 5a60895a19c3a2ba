#include "shell/TableEngine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <QStringList>

#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Form.h"
#include "platform/Messages.h"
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

// A row keeps one bit per column (TTableRow::Kept).
void Check_Columns(const TRuleTable& Table)
{
    if (Table.Columns.size() > 64)
        throw std::logic_error("a table of more than 64 columns");
}

// What column Col (from 1) of a blank row shows.
QString Blank_Cell(const TRuleTable& Table, Integer Col)
{
    return Col == 1 && Table.Enable ? QStringLiteral("Y") : QString();
}

// The report of a row element (row Row of its table) without the required
// attribute Name.
QString Missing_Text(const QString& Name, Integer Row, const QString& Path)
{
    return QStringLiteral("Attribute \"%1\" missing in row %2 of %3").arg(Name).arg(Row).arg(ExtractFileName(Path));
}

// A table as the reader sees it: its description and the rows it holds.
struct TTable_View {
    const TRuleTable* Table;
    Integer Capacity;
};

// Where and why a reading stopped before the end of the file; Text is the
// report (but for a missing attribute, whose report a window may word).
struct TRead_Stop {
    enum { Not_Read, Missing_Element, No_Row, Missing_Attribute, By_Window } Kind = Not_Read;
    Integer Table = -1;
    Integer Row = 0;
    TXMLNode Node;  // the table's element
    QString Name;   // the missing attribute
    QString Text;
};

// The reading every table file shares, into rows wherever they are kept:
// Put(Index, Row, TTableRow) takes each row read, also the one cut short by
// a missing attribute (with the cells before it); Loaded(Index, Node, Row)
// after a whole row, false to stop there; Done(Index, Left_Out) after a
// table read to its end, with the row elements it could not hold. True
// when the file is missing or was read whole; else Stop says why.
template <class Put, class Loaded, class Done>
bool Read_Tables(TXMLDocument& XML, const TRuleFile& File, std::span<const TTable_View> Tables, Put&& put,
                 Loaded&& loaded, Done&& done, TRead_Stop& Stop)
{
    if (!FileExists(*File.Path))
        return true;
    if (!XML.LoadFromFile(*File.Path)) {
        Stop.Text = XML.ErrorMessage();
        return false;
    }
    Stop.Text = Other_Kind_Of_File(XML, *File.Path, QLatin1String(File.Root));
    if (!Stop.Text.isEmpty())
        return false;
    const TXMLNode root = XML.Root();
    TXMLAttributes attributes;
    TTableRow row;
    std::vector<TXMLName> names;
    for (Integer i = 0; i < Integer(Tables.size()); ++i) {
        const TRuleTable& t = *Tables[size_t(i)].Table;
        const std::span<const TRuleColumn> columns = t.Columns;
        Stop.Table = i;
        // A table element the file lacks loads nothing, unless the file
        // requires it.
        const TXMLNode table = t.Element ? root.FindChild(QLatin1String(t.Element)) : root;
        Stop.Node = table;
        if (table.IsNull() && File.Tables_Required) {
            Stop.Kind = TRead_Stop::Missing_Element;
            Stop.Text = QStringLiteral("%1: no %2 element").arg(*File.Path, QLatin1String(t.Element));
            return false;
        }
        // The column names are measured once for all the rows.
        names.clear();
        for (const TRuleColumn& col : columns)
            names.emplace_back(col.Attribute ? col.Attribute : "");
        // Row elements fill the rows from 1 in order; rows beyond the table
        // are left out, and the user is told. Comments between rows are no
        // rules.
        Integer r = 1;
        TXMLNode n = table.FirstChild();
        for (; n && r <= Tables[size_t(i)].Capacity; n = n.NextSibling()) {
            if (n.NodeType() != ntElement) {
                // Text among the rows is no row the table can show (a row
                // tag damaged, say): OK would drop it without a word.
                if ((n.NodeType() == ntText || n.NodeType() == ntCData) && !Trim(n.Text()).isEmpty()) {
                    Stop.Kind = TRead_Stop::No_Row;
                    Stop.Text = QStringLiteral("%1 holds text in <%2> that is no row: \"%3\".")
                                    .arg(*File.Path, table.NodeName(), Trim(n.Text()).left(40));
                    return false;
                }
                continue;
            }
            // Each row's attributes are taken once, then read column by column.
            attributes.Reset(n);
            row.Cells.clear();
            row.Kept = 0;
            for (size_t k = 0; k < columns.size(); ++k) {
                const TRuleColumn& col = columns[k];
                const QString* value = col.Attribute ? attributes.Find(names[k]) : nullptr;
                if (value) {
                    row.Cells.push_back(*value);
                } else if (col.Missing == rmDefault || !col.Attribute) {
                    row.Cells.push_back(QString::fromLatin1(col.Default));
                } else if (col.Missing == rmKeep) {
                    row.Cells.push_back(Blank_Cell(t, Integer(k) + 1));
                    row.Kept |= quint64(1) << k;
                } else {
                    // What was read so far stays; the window opens with it.
                    put(i, r, std::as_const(row));
                    Stop.Kind = TRead_Stop::Missing_Attribute;
                    Stop.Row = r;
                    Stop.Name = QLatin1String(col.Attribute);
                    Stop.Text = Missing_Text(Stop.Name, r, *File.Path);
                    return false;
                }
            }
            put(i, r, std::as_const(row));
            if (!loaded(i, n, r)) {
                Stop.Kind = TRead_Stop::By_Window;
                return false;
            }
            ++r;
        }
        done(i, Count_Elements_From(n));
    }
    return true;
}

// The first row from From on (rows 1 .. Rows - 1) that ends a table by its
// end rule and key column; Cell(Col, Row) gives a cell's text.
template <class Cell>
Integer Find_End(const TRuleTable& Table, Integer Key, Integer Rows, Integer From, Cell&& cell)
{
    if (Table.End == teAll_Rows)
        return Rows;
    Integer r = std::max<Integer>(From, 1);
    for (; r < Rows; ++r) {
        const QString key = cell(Key, r);
        if (Table.End == teBlank_Key ? Trim(key).isEmpty() : key.isEmpty())
            break;
    }
    return r;
}

// The row holds text the writer keeps in a column that Shown(Col) says the
// user sees.
template <class Cell, class Shown>
bool Row_Holds_Kept_Text(const TRuleTable& Table, Integer Row, Cell&& cell, Shown&& shown)
{
    for (size_t i = 0; i < Table.Columns.size(); ++i) {
        const Integer c = Integer(i) + 1;
        if (Kept_Text(Table.Columns[i]) && shown(c) && !Trim(cell(c, Row)).isEmpty())
            return true;
    }
    return false;
}

// Writes the tables, each up to End(Index), as File: the row elements'
// attributes from Value(Index, Col, Row), then Written(Index, Node, Row).
template <class End, class Value, class Written>
bool Write_Tables(TXMLDocument& XML, const TRuleFile& File, std::span<const TRuleTable* const> Tables, End&& end,
                  Value&& value, Written&& written)
{
    XML.Clear();
    XML.SetActive(true);
    TXMLNode root = XML.AddChild(QLatin1String(File.Root));
    XML.AddComment(QStringLiteral("SW_VERSION = ") +
                   (File.Version ? QString::fromLatin1(File.Version) : Const_SW_Version));
    const QString row_name = QLatin1String(File.Row);
    for (Integer i = 0; i < Integer(Tables.size()); ++i) {
        const TRuleTable& t = *Tables[size_t(i)];
        TXMLNode table = t.Element ? root.AddChild(QLatin1String(t.Element)) : root;
        const Integer last = end(i);
        for (Integer r = 1; r < last; ++r) {
            TXMLNode row = table.AddChild(row_name);
            for (size_t k = 0; k < t.Columns.size(); ++k)
                if (t.Columns[k].Attribute)
                    row.SetAttribute(QLatin1String(t.Columns[k].Attribute), value(i, Integer(k) + 1, r));
            written(i, row, r);
        }
    }
    return XML.SaveToFile(*File.Path);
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
    Check_Columns(Table);
    auto entry = std::make_unique<TEntry>();
    entry->Table = &Table;
    entry->Grid = Grid;
    entry->Sheet = Sheet;
    entry->Key = Table.Key;
    entry->Copied = Copied ? Copied : &entry->Own_Copied;
    FTables.push_back(std::move(entry));
    const Integer index = Count() - 1;
    // The grid's own roads into a cell (typing, F2, Space, a click on a
    // check box) ask the window's guard.
    Grid->OnCanEditCell = [this, index](TObject*, Integer Row, Integer, bool& CanEdit) {
        if (CanEdit && !Can_Change(index, Row))
            CanEdit = false;
    };
    return index;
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

void Table_Home(TExColumnGrid* Grid)
{
    Grid->SetRow(Grid->FixedRows());
    Grid->SetCol(Grid->FixedCols());
    Grid->SetTopRow(Grid->FixedRows());
    Grid->SetLeftCol(Grid->FixedCols());
}

bool TTableEngine::Load()
{
    FGuard.Begin(*FFile.Path);
    const bool loaded = Read_File();
    if (!loaded)
        FGuard.Set_Failed();
    // A window opened for another configuration than the last load, with a
    // file path of its own or not.
    FOpened_Anew = Project_Folder != FShown_Configuration || FNever_Loaded;
    FShown_Configuration = Project_Folder;
    FNever_Loaded = false;
    if (FOpened_Anew)
        for (const auto& e : FTables)
            Table_Home(e->Grid);
    FGuard.Report_Left_Out();
    return loaded;
}

bool TTableEngine::Read_File()
{
    std::vector<TTable_View> tables;
    for (const auto& e : FTables)
        tables.push_back({e->Table, e->Grid->GetRowCount() - 1});
    // Each row goes into its grid as it is read, so that the window's own
    // step sees it there; a row cut short by a missing attribute keeps the
    // cells read before it.
    auto put = [&](Integer i, Integer r, const TTableRow& row) {
        TExColumnGrid* g = Grid(i);
        for (size_t k = 0; k < row.Cells.size(); ++k)
            if (!(row.Kept >> k & 1))
                g->SetCellEx(Integer(k) + 1, r, row.Cells[k]);
    };
    auto loaded = [&](Integer i, const TXMLNode& n, Integer r) { return !Row_Loaded || Row_Loaded(i, n, r); };
    auto done = [&](Integer i, Integer left_out) {
        const TEntry& e = *FTables[size_t(i)];
        FGuard.Left_Out(e.Sheet ? e.Sheet->Caption() : FOwner->Caption(), left_out, e.Grid->GetRowCount() - 1);
    };
    TRead_Stop stop;
    if (Read_Tables(*FXML, FFile, tables, put, loaded, done, stop))
        return true;
    switch (stop.Kind) {
    case TRead_Stop::By_Window:
        break;  // the window said why
    case TRead_Stop::Missing_Attribute:
        if (Missing_Attribute)
            Missing_Attribute(stop.Table, stop.Node, stop.Row, stop.Name);
        else
            Report_Missing(stop.Row, stop.Name);
        break;
    case TRead_Stop::Missing_Element:
        if (Missing_Element) {
            Missing_Element(stop.Table);
            break;
        }
        [[fallthrough]];
    default:
        // The tables keep what was read; the user learns why.
        Error_Box(stop.Text);
        break;
    }
    return false;
}

void TTableEngine::Report_Missing(Integer Row, const QString& Name) const
{
    Application->HandleException(FOwner, std::runtime_error(Missing_Text(Name, Row, *FFile.Path).toStdString()));
}

// ------------------------------------------------------------ checks, writing

Integer TTableEngine::Table_End(Integer Index, Integer From) const
{
    const TEntry& e = *FTables[size_t(Index)];
    return Find_End(*e.Table, e.Key, e.Grid->GetRowCount(), From,
                    [&](Integer c, Integer r) { return e.Grid->GetCellEx(c, r); });
}

bool TTableEngine::Holds_Kept_Text(Integer Index, Integer Row) const
{
    const TEntry& e = *FTables[size_t(Index)];
    // A column hidden in this mode (the FPort of fixed ports) keeps what the
    // file gave it, but a row the user sees as empty is empty.
    return Row_Holds_Kept_Text(
        *e.Table, Row, [&](Integer c, Integer r) { return e.Grid->GetCellEx(c, r); },
        [&](Integer c) { return !e.Grid->IsHiddenColumn(c); });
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
    std::vector<const TRuleTable*> tables;
    for (const auto& e : FTables)
        tables.push_back(e->Table);
    auto end = [&](Integer i) { return Table_End(i); };
    auto value = [&](Integer i, Integer c, Integer r) { return File_Value ? File_Value(i, c, r) : Grid(i)->GetCellEx(c, r); };
    auto written = [&](Integer i, TXMLNode& n, Integer r) {
        if (Row_Written)
            Row_Written(i, n, r);
    };
    if (!Write_Tables(*FXML, FFile, tables, end, value, written)) {
        // The window stays open with the user's rows; the old file is kept.
        Error_Box(FXML->ErrorMessage());
        return false;
    }
    return true;
}

TTableFile TTableEngine::Description() const
{
    TTableFile file(FFile);
    for (const auto& e : FTables)
        file.Add(*e->Table, e->Grid->GetRowCount() - 1, e->Key);
    return file;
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

// ------------------------------------------------------------ the guard

bool TTableEngine::Can_Change(Integer Index, Integer Row) const
{
    return !Takes_Edits || Takes_Edits(Index, Row);
}

bool TTableEngine::May_Change(Integer Index, Integer Row) const
{
    if (Can_Change(Index, Row))
        return true;
    MessageBeep(0);
    return false;
}

bool TTableEngine::Cell_Dialog(Integer Index, Integer Col, Integer Row,
                               const std::function<bool(QString& Text)>& Show)
{
    if (!May_Change(Index, Row))
        return false;
    TExColumnGrid* g = Grid(Index);
    g->CancelInplaceEdit();
    QString text = g->GetCellEx(Col, Row);
    if (!Show(text))
        return false;
    g->SetCellEx(Col, Row, text);
    return true;
}

// ------------------------------------------------------------ row buttons

bool TTableEngine::Delete_Row(Integer Index)
{
    const Integer r = Grid(Index)->GetRowEx();
    if (!May_Change(Index, r))
        return false;
    if (Application->MessageBox(Lang_Text(FDelete_Question) + QString::number(r), Application->Title(),
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return Remove_Row(Index, r);
}

bool TTableEngine::Remove_Row(Integer Index, Integer Row)
{
    if (!May_Change(Index, Row))
        return false;
    const TEntry& e = *FTables[size_t(Index)];
    if (e.Table->Check_Box_Cells)
        CheckBox_Grid_Delete_Row(Row, e.Grid, true);
    else
        Grid_Delete_Row(Row, e.Grid);
    if (Row_Deleted)
        Row_Deleted(Index, Row);
    return true;
}

bool TTableEngine::Insert_Row(Integer Index)
{
    const TEntry& e = *FTables[size_t(Index)];
    const Integer r = e.Grid->GetRowEx();
    const Integer last = e.Grid->GetRowCount() - 1;
    if (r < 1 || r > last)
        return false;
    if (!May_Change(Index, r))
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
    const Integer r = e.Grid->GetRowEx();
    // A row that stands for nothing gives no copy.
    if (!May_Change(Index, r))
        return;
    if (e.Table->Check_Box_Cells)
        CheckBox_Grid_Copy_Row(e.Grid, r);
    else
        Grid_Copy_Row(e.Grid, r);
    for (Integer i = 0; i < Count(); ++i)
        *FTables[size_t(i)]->Copied = i == Index;
    if (Row_Copied)
        Row_Copied(Index, r);
}

bool TTableEngine::Paste_Row(Integer Index)
{
    const TEntry& e = *FTables[size_t(Index)];
    const Integer r = e.Grid->GetRowEx();
    if (!May_Change(Index, r))
        return false;
    const bool pasted = e.Table->Check_Box_Cells ? CheckBox_Grid_Paste_Row(e.Grid, r, *e.Copied)
                                                 : Grid_Paste_Row(e.Grid, r, *e.Copied);
    if (pasted && Row_Pasted)
        Row_Pasted(Index, r);
    return pasted;
}

// ------------------------------------------------------------ without a window

struct TTableFile::TTable {
    const TRuleTable* Table;
    Integer Capacity;
    Integer Key;
    std::vector<TTableRow> Rows;
    Integer Left_Out = 0;
};

TTableFile::TTableFile(const TRuleFile& File) : FFile(File), FXML(std::make_unique<TXMLDocument>()) {}
TTableFile::~TTableFile() = default;
TTableFile::TTableFile(const TTableFile& Other)
    : FFile(Other.FFile), FTables(Other.FTables), FXML(std::make_unique<TXMLDocument>()), FError(Other.FError)
{
}
TTableFile::TTableFile(TTableFile&&) noexcept = default;
TTableFile& TTableFile::operator=(TTableFile&&) noexcept = default;

void TTableFile::Add(const TRuleTable& Table, Integer Capacity, Integer Key)
{
    Check_Columns(Table);
    FTables.push_back({&Table, std::max<Integer>(Capacity, 0), Key, {}, 0});
}

Integer TTableFile::Count() const
{
    return Integer(FTables.size());
}

const TRuleTable& TTableFile::Table(Integer Index) const
{
    return *FTables[size_t(Index)].Table;
}

const std::vector<TTableRow>& TTableFile::Rows(Integer Index) const
{
    return FTables[size_t(Index)].Rows;
}

Integer TTableFile::Left_Out(Integer Index) const
{
    return FTables[size_t(Index)].Left_Out;
}

QString TTableFile::Cell(Integer Index, Integer Col, Integer Row) const
{
    const TTable& t = FTables[size_t(Index)];
    if (Row >= 1 && size_t(Row) <= t.Rows.size() && Col >= 1 && size_t(Col) <= t.Rows[size_t(Row) - 1].Cells.size())
        return t.Rows[size_t(Row) - 1].Cells[size_t(Col) - 1];
    return Blank_Cell(*t.Table, Col);
}

bool TTableFile::Load()
{
    // Read into rows of their own: a failed reading leaves these as they were.
    std::vector<TTable_View> tables;
    std::vector<std::vector<TTableRow>> rows(FTables.size());
    std::vector<Integer> left_out(FTables.size(), 0);
    for (const TTable& t : FTables)
        tables.push_back({t.Table, t.Capacity});
    auto put = [&](Integer i, Integer r, const TTableRow& row) {
        rows[size_t(i)].push_back(row);
    };
    auto loaded = [](Integer, const TXMLNode&, Integer) { return true; };
    auto done = [&](Integer i, Integer n) { left_out[size_t(i)] = n; };
    TRead_Stop stop;
    if (!Read_Tables(*FXML, FFile, tables, put, loaded, done, stop)) {
        FError = stop.Text;
        return false;
    }
    for (size_t i = 0; i < FTables.size(); ++i) {
        FTables[i].Rows = std::move(rows[i]);
        FTables[i].Left_Out = left_out[i];
    }
    FError.clear();
    return true;
}

bool TTableFile::Save()
{
    std::vector<const TRuleTable*> tables;
    for (const TTable& t : FTables)
        tables.push_back(t.Table);
    auto cell = [this](Integer i) { return [this, i](Integer c, Integer r) { return Cell(i, c, r); }; };
    auto end = [&](Integer i) {
        const TTable& t = FTables[size_t(i)];
        return Find_End(*t.Table, t.Key, t.Capacity + 1, 1, cell(i));
    };
    // Nothing the file gave is dropped below a table's end (rows it did not
    // give are blank).
    for (Integer i = 0; i < Count(); ++i) {
        const TTable& t = FTables[size_t(i)];
        const Integer last = end(i);
        for (Integer r = last; size_t(r) <= t.Rows.size(); ++r) {
            if (Row_Holds_Kept_Text(*t.Table, r, cell(i), [](Integer) { return true; })) {
                const Integer prefix = t.Table->Row_Prefix >= 0 ? t.Table->Row_Prefix : 1110;
                FError = Lang_Text(prefix) + QString::number(last) + Lang_Text(1108);
                return false;
            }
        }
    }
    auto value = [&](Integer i, Integer c, Integer r) { return Cell(i, c, r); };
    auto written = [](Integer, TXMLNode&, Integer) {};
    if (!Write_Tables(*FXML, FFile, tables, end, value, written)) {
        FError = FXML->ErrorMessage();
        return false;
    }
    FError.clear();
    return true;
}
