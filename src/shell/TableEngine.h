#pragma once
// The engine under every table window. A window describes its tables (the
// columns with their file attributes and defaults, the key column and how a
// table ends, the Enable column, the first row number) and hands the engine
// its grids; the engine then does what every table window does alike:
// blanks the rows, reads the configuration file into the grids and says
// what it could not hold, finds where each table ends, refuses an OK that
// would drop typed rows below a blank key, works the row buttons and writes
// the file back. The window keeps its own layout, checks and texts.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <QString>

#include "platform/Types.h"
#include "shell/ConfigFileGuard.h"

class TExColumnGrid;
class TForm;
class TObject;
class TStringList;
class TTabSheet;
class TXMLAttributes;
class TXMLName;
class TXMLDocument;
class TXMLNode;

// reCombo offers a fixed list; reComboEdit also takes free text.
enum TRuleEditor { reText, reCheck, reCombo, reComboEdit };

// What the reader puts in a cell whose attribute a row element lacks.
enum TRuleMissing {
    rmRequired,  // loading stops with an error report
    rmDefault,   // the column's Default text
    rmKeep,      // the blank of the show stays
};

// One column of a table, real columns 1 .. n in order; the file's attributes
// follow the same order.
struct TRuleColumn {
    // nullptr: the column is not kept in the file and a loaded row gets its
    // Default.
    const char* Attribute;
    TRuleEditor Editor;
    Integer Width;
    Integer Header;  // language text of the header
    Integer Hint;    // language text of the header hint
    TRuleMissing Missing = rmRequired;
    const char* Default = "";
    // List items separated by "|"; "#n" is "0" to "n-1".
    const char* Items = nullptr;
    // Cell colour as 0xRRGGBB; 0 keeps the grid's colour.
    unsigned Color = 0;
    // Characters the editor takes; 0 no limit.
    Integer Max_Length = 0;
};

// Where a table ends for the checks and the writer: rows from there on are
// neither checked nor written.
enum TRuleEnd {
    teBlank_Key,  // the first row whose key cell, trimmed, is empty
    teEmpty_Key,  // the first row whose key cell is empty (a blank is text)
    teAll_Rows,   // no end: every row is written
};

// One table: its file element (nullptr: the rows stand under the root), its
// columns and how its rows end.
struct TRuleTable {
    const char* Element;
    std::span<const TRuleColumn> Columns;
    Integer N_Header;  // language text of the header of column 0
    Integer Tab;       // language text of the tab caption, -1 without tabs
    Integer Key;       // the key column of the end rule
    bool Enable;       // column 1 is the "Y"/"N" Enable column, "Y" in a blank row
    TRuleEnd End = teBlank_Key;
    // The number shown in column 0 of row 1 (rules counted from 0 show 0).
    Integer First_Number = 1;
    // The "Error row " text of this table's messages; -1: the window's.
    Integer Row_Prefix = -1;
    // The check boxes are objects of the grid's cells (with read-only
    // marks), not "Y"/"N" texts: the row buttons carry them, and a new or
    // emptied row has its column 1 box ticked.
    bool Check_Box_Cells = false;
};

// The window's file: its path (a global that changes with the configuration),
// the root element's name, the version written after it (nullptr: this
// program's version) and the name of the row elements.
struct TRuleFile {
    const QString* Path;
    const char* Root;
    const char* Version;
    const char* Row = "row";
    // A file that lacks a table's element is not read whole (else that
    // table loads nothing).
    bool Tables_Required = false;
};

// One row of a table as its file gave it: the texts of columns 1 .. n in
// order. A column whose bit is set in Kept had no attribute and keeps the
// blank of the show (rmKeep), which Cells then holds.
struct TTableRow {
    std::vector<QString> Cells;
    quint64 Kept = 0;
    bool operator==(const TTableRow&) const = default;
};

// A table file read and written without a window: the description of the
// file and its tables (a window's engine gives its own, Description) and
// the rows the file gave each table, at most as many as the table holds.
// Reading, the end of a table, the check of rows below it and the writing
// are the engine's own; a window's own steps are not taken (its checks,
// and what it reads and writes beyond the cells, such as a row's child
// elements), so a file of such a window is written back only by it.
class TTableFile {
public:
    explicit TTableFile(const TRuleFile& File);
    ~TTableFile();
    // A copy holds the same description and rows.
    TTableFile(const TTableFile& Other);
    TTableFile(TTableFile&&) noexcept;
    TTableFile& operator=(TTableFile&&) noexcept;

    // A table of Capacity rows, which ends by its column Key.
    void Add(const TRuleTable& Table, Integer Capacity, Integer Key);
    Integer Count() const;
    const TRuleFile& File() const { return FFile; }
    const TRuleTable& Table(Integer Index) const;
    const std::vector<TTableRow>& Rows(Integer Index) const;
    // The rows of the file's table that the last Load could not hold.
    Integer Left_Out(Integer Index) const;
    // The text of column Col (1 .. n) in row Row (from 1): a row the file
    // did not give is the blank of the show.
    QString Cell(Integer Index, Integer Col, Integer Row) const;

    // Reads the file: true when it was read whole (a missing file reads as
    // empty tables). Else the rows stay as they were and Error says why.
    bool Load();
    // Writes every table up to its end, as OK does, the old file kept when
    // writing fails; false, with Error, also when a row from a table's end
    // on holds kept text.
    bool Save();
    const QString& Error() const { return FError; }

private:
    struct TTable;
    TRuleFile FFile;
    std::vector<TTable> FTables;
    std::unique_ptr<TXMLDocument> FXML;
    QString FError;
};

// Gives the columns 1 .. n of Grid what Table says of them: width, editor
// (check boxes "Y"/"N", centred), list items, colour and text length.
void Set_Rule_Columns(TExColumnGrid* Grid, const TRuleTable& Table);
// Puts the language texts of Table's headers into Grid (column 0 included)
// and, where Hints is given, its header hints in column order.
void Set_Rule_Headers(TExColumnGrid* Grid, const TRuleTable& Table, TStringList* Hints = nullptr);
// The decimal text of a small number (row numbers, list positions), made
// once and shared.
QString Number_Text(Integer N);
// Every data row of Grid blank: column 0 numbered from First_Number,
// Column_1 in column 1, every other column (hidden ones too) empty.
void Blank_Table_Rows(TExColumnGrid* Grid, Integer First_Number, const QString& Column_1);
// Grid at its first data row and column, scrolled to its top left: how a
// table window shows a table of another configuration, not where the last
// one was left.
void Table_Home(TExColumnGrid* Grid);

class TTableEngine {
public:
    // Owner is the window: its caption names a table without a tab, and it
    // reports a missing attribute. Row_Prefix is the "Error row " text of the
    // window's row messages (-1: text 1110), Delete_Question the text asked,
    // with the row, before Delete Row.
    TTableEngine(TForm* Owner, const TRuleFile& File, Integer Row_Prefix, Integer Delete_Question);
    ~TTableEngine();

    // Table Index (from 0, in the order added): Grid shows it, on Sheet
    // (nullptr: no tabs); its copy flag is kept in *Copied where given.
    Integer Add(const TRuleTable& Table, TExColumnGrid* Grid, TTabSheet* Sheet = nullptr, bool* Copied = nullptr);
    Integer Count() const { return Integer(FTables.size()); }
    const TRuleTable& Table(Integer Index) const;
    TExColumnGrid* Grid(Integer Index) const;
    TTabSheet* Sheet(Integer Index) const;
    // The table shown by that grid; -1 for none.
    Integer Find(const TObject* Grid) const;
    // The table whose tab is the active page; the first when none is.
    Integer Active() const;
    // Brings the table's tab to the front.
    void Show(Integer Index) const;
    // The key column of the end rule, where the window changes it while it
    // runs (the table's own Key until then).
    void Set_Key(Integer Index, Integer Col);
    // The file and the tables as they stand (rows the grids hold, key
    // columns), with no rows, for reading and writing without the window.
    TTableFile Description() const;

    // ---- showing
    void Blank_Rows();
    // A new opening: the copies of the last one are forgotten.
    void Forget_Copies();
    bool Copied(Integer Index) const;
    // Reads the file into the blank tables: a missing file leaves them
    // blank; one that is not well-formed or lacks a required value is
    // reported and remembered (OK asks before it replaces it). Rows a table
    // cannot hold are said in one box. Opened for another configuration
    // than the last load, every table starts at its first row and column
    // (Table_Home); for the same one each stays where it was left. False
    // when the file was not read whole.
    bool Load();
    // The last Load was for another configuration than the one before it.
    bool Opened_Anew() const { return FOpened_Anew; }

    // ---- checks
    // The first row that the writer leaves out; with From, the first such
    // row from From on.
    Integer Table_End(Integer Index, Integer From = 1) const;
    // The row holds text that the writer keeps in a column the user sees (a
    // check box alone is no typed row).
    bool Holds_Kept_Text(Integer Index, Integer Row) const;
    // OK refuses, naming the row on its tab, while a row that ends a table
    // or a row below it holds kept text: nothing typed is dropped without a
    // word. False after the refusal.
    bool Check_Blank_Rows();
    // Check_Blank_Rows, the question about a file that could not be read,
    // then the file written whole; false (its box shown) when any fails and
    // the window stays open with the user's rows.
    bool Save();

    // ---- the window's guard
    // Whether row Row of table Index may change (Takes_Edits). Every road
    // into the tables asks it: the grids' own editing (typing, F2, Space and
    // clicks on check boxes, what the editor takes), the row buttons below,
    // the dialogs opened from a cell (Cell_Dialog) and the window's imports.
    bool Can_Change(Integer Index, Integer Row) const;
    // Can_Change as a road asks it before it changes the row: a row the
    // guard keeps is refused with a beep, as a key a cell refuses.
    bool May_Change(Integer Index, Integer Row) const;
    // A dialog opened from cell (real column Col, row Row) of table Index:
    // refused (a beep) where the guard keeps the row; else the grid's own
    // edit ends first, cancelled (the user typed nothing into it: the dialog
    // gives the cell its value), so that what it held is not put back over
    // the dialog's result. Show then runs the dialog with Text holding the
    // cell's text; when it returns true, Text goes into the cell. True when
    // the cell was written.
    bool Cell_Dialog(Integer Index, Integer Col, Integer Row, const std::function<bool(QString& Text)>& Show);

    // ---- row buttons, each on the table's current row; a row the guard
    // keeps is refused with a beep
    // Asks first; true when the row was deleted.
    bool Delete_Row(Integer Index);
    // Deletes grid row Row without a question.
    bool Remove_Row(Integer Index, Integer Row);
    // Refused with an error box while the last row holds kept text, which
    // the insert would push out of the table; true when the row was inserted.
    bool Insert_Row(Integer Index);
    void Copy_Row(Integer Index);
    // True when the row was pasted (not refused, not declined).
    bool Paste_Row(Integer Index);

    TConfig_File_Guard& Guard() { return FGuard; }
    TXMLDocument* Document() const { return FXML.get(); }
    // An error box: the table's "Error row " text, the row, then Text.
    void Row_Error(Integer Index, Integer Row, const QString& Text) const;
    // The report of a row element that lacks a required attribute, when the
    // window has none of its own.
    void Report_Missing(Integer Row, const QString& Name) const;

    // ---- what a window adds (each may stay unset)
    // The window's guard: whether row Row of table Index stands for
    // something the window keeps, so that the user may change it (the OPC
    // UA client's variables belong to the server shown). Unset: every row.
    std::function<bool(Integer Index, Integer Row)> Takes_Edits;
    // After a row element has filled grid row Row of table Index; false
    // stops the loading there, as a missing attribute does.
    std::function<bool(Integer Index, const TXMLNode& Node, Integer Row)> Row_Loaded;
    // A row element lacks a required attribute (loading stops); by default
    // Report_Missing.
    std::function<void(Integer Index, const TXMLNode& Table, Integer Row, const QString& Name)> Missing_Attribute;
    // The file lacks the element of table Index, which the file requires
    // (Tables_Required): the report; by default an error box naming both.
    std::function<void(Integer Index)> Missing_Element;
    // The text written for a cell (the cell's own when unset).
    std::function<QString(Integer Index, Integer Col, Integer Row)> File_Value;
    // After the writer has made the row element of grid row Row, with its
    // attributes (for what a row keeps beyond its cells).
    std::function<void(Integer Index, TXMLNode& Node, Integer Row)> Row_Written;
    // After Delete Row or Insert Row changed the table at Row (for what the
    // window keeps by row).
    std::function<void(Integer Index, Integer Row)> Row_Deleted;
    std::function<void(Integer Index, Integer Row)> Row_Inserted;
    // After Copy Row took grid row Row, and after Paste Row filled it.
    std::function<void(Integer Index, Integer Row)> Row_Copied;
    std::function<void(Integer Index, Integer Row)> Row_Pasted;

private:
    struct TEntry;
    bool Read_File();
    bool Write_File();
    // A table's "Error row " text.
    QString Prefix(Integer Index) const;

    TForm* FOwner;
    TRuleFile FFile;
    Integer FRow_Prefix;
    Integer FDelete_Question;
    std::vector<std::unique_ptr<TEntry>> FTables;
    std::unique_ptr<TXMLDocument> FXML;
    TConfig_File_Guard FGuard;
    // The configuration folder of the last load.
    QString FShown_Configuration;
    bool FNever_Loaded = true;
    bool FOpened_Anew = false;
};
