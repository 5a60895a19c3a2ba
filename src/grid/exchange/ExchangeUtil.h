#pragma once
// Helpers shared by the grid's file exchanges.

#include <QString>
#include <QStringList>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Form.h"
#include "platform/Text.h"

class TExStringGrid;
class TStringList;

// The most cells a grid file may make a grid take (each costs the 24 bytes
// of its text in its row's block, written or not): a count, or a cell's
// place, beyond it marks a broken file, not a grid to make.
constexpr Int64 Max_File_Cells = Int64(1) << 22;
// The most columns: a column costs a text slot in every row the grid holds,
// written or not, so a line of a few bytes must not ask for hundreds of
// thousands (the cell block's 16-bit positions reach as far).
constexpr Integer Max_File_Cols = 65536;
inline bool File_Grid_Allowed(Int64 Cols, Int64 Rows)
{
    return Cols >= 0 && Rows >= 0 && Cols <= Max_File_Cols && Rows <= Max_File_Cells
           && Cols * Rows <= Max_File_Cells;
}

// Whether the grid's cells Left..Right, Top..Bottom go into a cell block that
// reads back: the block keeps each cell's position in 16 bits and declares a
// size the reader takes.
inline bool CellBlockFits(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    return Left >= 0 && Top >= 0 && Right <= 0xFFFF && Bottom <= 0xFFFF
           && File_Grid_Allowed(Int64(Right) - Left + 1, Int64(Bottom) - Top + 1);
}

// The largest size (a column's width, a row's height, a mark's or a line's
// size, an offset) a file may set: what a screen can show, whose
// coordinates are 16-bit. Beyond it a size only makes painting and layout
// cost more than any screen shows.
constexpr Integer Max_Screen_Extent = 32767;
inline bool ScreenExtentAllowed(Int64 Size)
{
    return Size >= -Max_Screen_Extent && Size <= Max_Screen_Extent;
}
// Font sizes read from a file, in points (negative: in pixels).
constexpr Integer Max_File_Font_Size = 1000;

// Cols x Rows as Grid would hold them within the bound above: its hidden
// columns and rows are held beside the shown ones and cost as much, so a
// reading that sets the shown counts is bounded with them.
bool GridExtentAllowed(const TExStringGrid& Grid, Int64 Cols, Int64 Rows);

// The gate of every reader that sets the grid's counts (its own files, CSV,
// workbooks, databases, XML, the fixed-width text, paste and drops): Cols x
// Rows, the counts the reading would make the grid pass through, must be
// allowed as above (GridExtentAllowed) where they grow it. Else
// DOzeDidoRivar, naming What, before anything changed. A grid made larger
// by code is not refused a reading that does not grow it.
void RequireGridExtent(const TExStringGrid& Grid, Int64 Cols, Int64 Rows, const QString& What);

// Grows a grid while a reader or a paste fills it. Each change of a count
// costs in proportion to the grid, so the column and row counts go up by
// half at a time, not by one: a record of n fields costs n, not n^2. When
// it goes, also on a failure, each count is what the filling needed, as
// growing one at a time would have left it.
class TGridGrowth {
public:
    explicit TGridGrowth(TExStringGrid& Grid);
    ~TGridGrowth();
    TGridGrowth(const TGridGrowth&) = delete;
    TGridGrowth& operator=(const TGridGrowth&) = delete;

    // The grid has at least Count columns (rows) from here on.
    void NeedCols(Integer Count);
    void NeedRows(Integer Count);
    // The counts growing one at a time would have made so far.
    Integer Cols() const { return FCols; }
    Integer Rows() const { return FRows; }

private:
    TExStringGrid& FGrid;
    Integer FCols;  // the counts growing one at a time would have made
    Integer FRows;
    bool FColsGrown = false;  // a count this made larger than needed
    bool FRowsGrown = false;
};

// Shows the hourglass over the program while it lives; the former cursor
// comes back also when the work fails.
class THourGlass {
public:
    THourGlass() : FOld(Screen != nullptr ? Screen->Cursor() : crDefault)
    {
        if (Screen != nullptr)
            Screen->SetCursor(crHourGlass);
    }
    ~THourGlass()
    {
        if (Screen != nullptr)
            Screen->SetCursor(FOld);
    }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FOld;
};

// Writes a text file a line at a time, each line ended by CR LF, whole or
// not at all: the lines go to a file beside the target, which Commit puts
// in its place, so that the text is never held whole. In Encoding, with its
// byte-order mark (WithBOM); ANSI, the 8-bit code page, becomes UTF-8 with
// a byte-order mark, the lines before too, once a line holds a character
// the code page lacks (unless Explicit), so that nothing is lost.
class TExchangeWriter {
public:
    TExchangeWriter(const QString& FileName, TTextEncoding Encoding, bool Explicit, bool WithBOM = true);
    ~TExchangeWriter();
    TExchangeWriter(const TExchangeWriter&) = delete;
    TExchangeWriter& operator=(const TExchangeWriter&) = delete;
    void Line(const QString& Text);
    // Bytes already encoded, as they are (a writer with an encoding of its
    // own; Explicit, without a byte-order mark).
    void Raw(const QByteArray& Bytes);
    // Raises EFCreateError; the target stays as it was.
    void Commit();

private:
    struct TSpill;
    QString FFileName;
    TTextEncoding FEncoding;
    bool FExplicit;
    bool FWithBOM;
    std::unique_ptr<TSpill> FSpill;
};

// The text of a file another program may have written: a byte-order mark
// selects UTF-8 or UTF-16; without one, bytes that are valid UTF-8 (what
// programs of this platform write) are read as UTF-8, others in the 8-bit
// code page.
QString DecodeExchangeText(const QByteArray& Bytes);
// Reads a text file's lines (a byte-order mark selects the encoding).
// Raises EFOpenError.
void LoadExchangeLines(TStringList& Lines, const QString& FileName);
// The plain text of a rich text (paragraphs as CR LF).
QString RichTextToPlain(const QString& Rtf);

// The closing double quotes of a delimited text's quoted fields: for a field
// whose text starts at From (just after its opening quote), the last quote of
// the first run of quotes of odd length that another character follows, or
// a quote that ends the text; -1 when there is none. A search that found
// none tells the later ones, so that a text full of quotes that never close
// costs one pass, not one per field.
class TQuoteFinder {
public:
    explicit TQuoteFinder(const QString& Text) : FText(Text) {}
    qsizetype Closing(qsizetype From);

private:
    const QString& FText;
    qsizetype FNoneFrom = std::numeric_limits<qsizetype>::max();
};

// The records of a delimited text (CSV), as RFC 4180 reads them: a line
// break (CR LF, CR or LF) ends a record unless it lies inside a quoted
// field, that is a field whose first character after leading blanks is a
// double quote, up to its closing quote. A quote that never closes opens
// nothing: its record ends at the next line break, as a line-by-line reader
// would have it, so one broken field does not swallow the rest of a file.
// A line break that ends the text opens no further record.
QStringList DelimitedRecords(const QString& Text, const QString& Delimiters, Integer MaxRecords = -1);

// One row of a tab-separated clipboard text: its fields, unquoted, with
// their line breaks as CR LF; Empty when the row's text was empty.
struct TClipRow {
    QStringList Fields;
    bool Empty = false;
};
// The rows of a clipboard text: cut at line breaks (CR LF, CR or LF) and
// tabs outside quoted fields. A field that starts with a double quote and
// has a closing one is quoted, as spreadsheets write a cell holding line
// breaks, tabs or quotes ("" inside stands for one quote); the end of the
// text ends the last row, which may be empty.
std::vector<TClipRow> ClipTextRows(const QString& Text);
// A cell text as one field of the clipboard's tab-separated text: quoted
// when it holds a line break or a tab or starts with a double quote, its
// quotes then doubled and its line breaks written as Break (LF, or
// character 11 in the spreadsheet clipboard form).
QString ClipField(const QString& Text, QChar Break);
