// The cell list text (files and streams), the column-aligned text and
// fixed-width text.

#include "grid/ExGrid.h"

#include <QtEndian>
#include <algorithm>

#include "grid/ExObjLists.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/FileSystem.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/Text.h"

// Moves the grid's contents to and from text: the public save, append, load and insert calls only
// pick flags and hand over to the private readers and writers, and the rest implement three
// formats. The cell list is a "cols,rows" line, then "cw col,width" lines, then one "col,row,text"
// line per non-empty cell with its line breaks encoded. SaveToFile and LoadFromFile use absolute
// cell coordinates; SaveToStream and LoadFromStream use coordinates relative to the save range's
// start. Column-aligned and fixed-width text are written row by row, each write bracketed by the
// start, next-row and done export notifications, while every reader sizes the grid before loading
// cells and ends with CellsChanged and RecalcFooters.
TExStringGrid& TExGridDataExchange::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridDataExchange::Grid() const { return static_cast<const TExStringGrid&>(*this); }

void TExGridDataExchange::SaveToASCII(const QString& FileName, bool Unicode)
{
    WriteASCIIFile(FileName, false, Unicode);
}

void TExGridDataExchange::AppendToASCII(const QString& FileName, bool Unicode)
{
    WriteASCIIFile(FileName, true, Unicode);
}

void TExGridDataExchange::SaveToCSV(const QString& FileName, bool Unicode) { WriteCSVFile(FileName, false, Unicode); }

void TExGridDataExchange::AppendToCSV(const QString& FileName, bool Unicode) { WriteCSVFile(FileName, true, Unicode); }

void TExGridDataExchange::LoadFromCSV(const QString& FileName, Integer MaxRows)
{
    ReadCSVFile(FileName, false, MaxRows);
}

void TExGridDataExchange::InsertFromCSV(const QString& FileName, Integer MaxRows)
{
    ReadCSVFile(FileName, true, MaxRows);
}

void TExGridDataExchange::LoadFromCSVStream(TStream* AStream, Integer MaxRows)
{
    ReadCSVStream(AStream, false, MaxRows);
}

void TExGridDataExchange::LoadFromXLS(const QString& FileName) { ReadXLSFile(FileName, QString()); }

void TExGridDataExchange::LoadFromXLSSheet(const QString& FileName, const QString& SheetName)
{
    ReadXLSFile(FileName, SheetName);
}

void TExGridDataExchange::SaveToXLS(const QString& FileName, bool CreateNewSheet)
{
    WriteXLSFile(FileName, QString(), CreateNewSheet);
}

void TExGridDataExchange::SaveToXLSSheet(const QString& FileName, const QString& SheetName)
{
    WriteXLSFile(FileName, SheetName, true);
}

void TExGridDataExchange::SaveToDOC(const QString& FileName, bool CreateNewDocument)
{
    WriteDOCFile(FileName, QString(), false, CreateNewDocument);
}

void TExGridDataExchange::AppendToDoc(const QString& FileName, const QString& Bookmark)
{
    WriteDOCFile(FileName, Bookmark, true, false);
}

void TExGridDataExchange::LoadFromMDBTable(const QString& FileName, const QString& Table)
{
    // The table name goes into the statement as given, without quoting.
    LoadFromMDBSQL(FileName, QStringLiteral("SELECT * FROM ") + Table);
}

QString TExGridDataExchange::GetSelectionAsText() { return GetRangeAsText(Grid().Selection(), false); }

// Virtual and empty here, so a derived grid can override it.
void TExGridDataExchange::BeginPaste() {}

void TExGridDataExchange::EndPaste() {}

namespace {

// The leading decimal integer of a text (blanks before it allowed); 0 when
// there is none.
Integer LenientInt(const QString& Text)
{
    // Examples: " 12abc" gives 12, "-" alone or "abc" gives 0, and "99999999999" is clamped to
    // 2147483647. A digit run too long for long long fails to convert and gives 0.
    const QString t = Text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    bool ok = false;
    const long long v = t.left(i).toLongLong(&ok);
    // The clamp keeps the value within Integer's range, with -0x7FFFFFFF as its lower bound.
    return ok ? Integer(std::clamp<long long>(v, -0x7FFFFFFFLL, 0x7FFFFFFFLL)) : 0;
}

// Unlike LenientInt, the whole text must be an integer, so an empty text raises EConvertError too.
Integer StrictInt(const QString& Text)
{
    bool ok = false;
    const Integer v = Text.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return v;
}

} // namespace

void LoadExchangeLines(TStringList& Lines, const QString& FileName)
{
    QString err;
    // Turns a failed load into EFOpenError, adding the reason the string list reported.
    if (!Lines.LoadFromFile(FileName, &err))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, err));
}

void TExGridDataExchange::SaveToFile(const QString& FileName, bool Unicode)
{
    TExStringGrid& G = Grid();
    // When hidden cells are saved, the hidden columns widen both the count in the first line and
    // the column range written below.
    const Integer H = G.SaveHiddenCells() ? G.NumHiddenColumns() : 0;
    // Each line goes to the file as it is made: UTF-16 with byte-order mark
    // for Unicode, else the 8-bit code page (UTF-8 where the text does not
    // fit it).
    TExchangeWriter out(FileName, Unicode ? TTextEncoding::UTF16LE : TTextEncoding::ANSI, Unicode);
    out.Line(QStringLiteral("%1,%2").arg(G.SaveColCount() + H).arg(G.SaveRowCount()));
    for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol() + H; ++c)
        out.Line(QStringLiteral("cw %1,%2").arg(c).arg(c < G.ColCount() ? G.ColWidths(c) : G.DefaultColWidth()));
    G.ExportNotification(esExportStart, G.SaveStartRow());
    // Resetting the last reported progress to -1 lets the first FileProgress call report again.
    G.FLastProgress = -1;
    for (Integer r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol() + H; ++c) {
            QString s;
            G.SaveCell(c, r, s);
            // Empty cells are left out, so a loader keeps whatever those cells already held.
            if (!s.isEmpty())
                out.Line(QStringLiteral("%1,%2,%3").arg(c).arg(r).arg(EncodeLineBreaks(s)));
        }
        if (G.OnFileProgress)
            FileProgress(qRound(double(r) / std::max(1, G.SaveRowCount() - 1) * 100));
    }
    G.ExportNotification(esExportDone, -1);
    out.Commit();
}

void TExGridDataExchange::LoadFromFile(const QString& FileName)
{
    TExStringGrid& G = Grid();
    TStringList lines;
    LoadExchangeLines(lines, FileName);
    // When fixed cells were not saved, the file's counts leave out the fixed columns and rows, so
    // they are added back. Example: a first line of "3,4" with one fixed column and one fixed row
    // gives 4 by 5.
    const Integer A = G.SaveFixedCells() || G.SaveFixedCols() ? 0 : G.FixedCols();
    const Integer B = G.SaveFixedCells() || G.SaveFixedRows() ? 0 : G.FixedRows();
    Int64 cols = G.ColCount(), rows = G.RowCount();
    // An empty or missing first line keeps the grid's current counts, and the check below then
    // applies to those.
    if (lines.Count() > 0 && !lines.Strings(0).isEmpty()) {
        const QString first = lines.Strings(0);
        const qsizetype comma = first.indexOf(u',');
        cols = A + Int64(LenientInt(comma < 0 ? first : first.left(comma)));
        // Without a comma the row count is just B, so with no fixed rows it is 0 and the file is
        // refused.
        rows = B + Int64(comma < 0 ? 0 : LenientInt(first.mid(comma + 1)));
    }
    // Checked before anything changes, so that a file without data, or one
    // asking for more cells than a file may, leaves the grid as it was.
    if (cols <= 0 || rows <= 0 || cols > Max_File_Cells || rows > Max_File_Cells
        || !GridExtentAllowed(G, cols, rows))
        throw DOzeDidoRivar(QStringLiteral("File contains no data or corrupt file ") + FileName);
    G.SetColCount(Integer(cols));
    G.SetRowCount(Integer(rows));
    G.FLastProgress = -1;
    for (Integer i = 1; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i);
        if (line.startsWith(QLatin1String("cw"))) {
            const qsizetype comma = line.indexOf(u',');
            // The column number is read from after "cw " (offset 3) up to the comma.
            const Integer c = LenientInt(line.mid(3, comma < 0 ? -1 : comma - 3));
            const Integer w = comma < 0 ? 0 : LenientInt(line.mid(comma + 1));
            // A width is ignored if its column is outside the grid or its value is one the screen
            // does not allow.
            if (c >= 0 && c < G.ColCount() && ScreenExtentAllowed(w))
                G.SetColWidths(c, w);
            continue;
        }
        const qsizetype c1 = line.indexOf(u',');
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(u',', c1 + 1);
        // A line needs two commas; everything after the second one is the cell text, commas
        // included.
        if (c2 < 0)
            continue;
        const Integer c = LenientInt(line.left(c1)), r = LenientInt(line.mid(c1 + 1, c2 - c1 - 1));
        if (c >= 0 && r >= 0 && c < G.ColCount() && r < G.RowCount())
            G.LoadCell(c, r, DecodeLineBreaks(line.mid(c2 + 1), G.MultilineCells()));
        if (G.OnFileProgress)
            FileProgress(qRound(double(r) / std::max(1, G.RowCount() - 1) * 100));
        // Every 256 lines, pending application events are handled so the interface stays
        // responsive during a long load.
        if (Application != nullptr && i % 256 == 0)
            Application->ProcessMessages();
    }
    G.CellsChanged(TRect(0, 0, G.ColCount(), G.RowCount()));
    G.RecalcFooters();
}

void TExGridDataExchange::SaveToStream(TStream* Stream)
{
    TExStringGrid& G = Grid();
    // Writes each line as UTF-16 little-endian with CR LF, unit by unit, with no byte-order mark.
    auto line = [Stream](const QString& s) {
        QByteArray b;
        b.reserve((s.size() + 2) * 2);
        for (QChar c : s + QStringLiteral("\r\n")) {
            const quint16 u = qToLittleEndian(c.unicode());
            b.append(reinterpret_cast<const char*>(&u), 2);
        }
        Stream->WriteBuffer(b);
    };
    // Hidden columns are not counted here, unlike in SaveToFile.
    line(QStringLiteral("%1,%2").arg(G.SaveColCount()).arg(G.SaveRowCount()));
    // Widths go out for every grid column, whatever the save range.
    for (Integer c = 0; c < G.ColCount(); ++c)
        line(QStringLiteral("cw %1,%2").arg(c).arg(G.ColWidths(c)));
    G.ExportNotification(esExportStart, G.SaveStartRow());
    for (Integer r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol(); ++c) {
            QString s;
            G.SaveCell(c, r, s);
            if (!s.isEmpty())
                line(QStringLiteral("%1,%2,%3")
                         .arg(c - G.SaveStartCol())
                         .arg(r - G.SaveStartRow())
                         .arg(EncodeLineBreaks(s)));
        }
    }
    G.ExportNotification(esExportDone, -1);
}

void TExGridDataExchange::LoadFromStream(TStream* Stream)
{
    TExStringGrid& G = Grid();
    // Fewer than two bytes left counts as the end, so a stray last byte is never read.
    auto atEnd = [Stream] { return Stream->Size() - Stream->Position() < 2; };
    auto readLine = [Stream, &atEnd] {
        QString s;
        while (!atEnd()) {
            quint16 u = 0;
            Stream->ReadBuffer(&u, 2);
            const QChar c(qFromLittleEndian(u));
            // A CR ends the line and the unit after it is consumed unread, on the assumption that
            // it is the LF.
            if (c == u'\r') {
                if (!atEnd())
                    Stream->ReadBuffer(&u, 2);
                break;
            }
            s += c;
        }
        return s;
    };
    // Everything is read and converted first: a malformed number raises
    // before any cell changes.
    struct TItem {
        bool Width;
        Integer A, B;
        QString Text;
    };
    std::vector<TItem> items;
    Int64 cols = -1, rows = -1;
    if (!atEnd()) {
        const QString first = readLine();
        if (!first.isEmpty()) {
            const qsizetype comma = first.indexOf(u',');
            // The counts in the list are relative, so the save range's start is added back. A
            // first line without a comma makes StrictInt read an empty text and raise.
            cols = StrictInt(comma < 0 ? first : first.left(comma)) + Int64(G.SaveStartCol());
            rows = StrictInt(comma < 0 ? QString() : first.mid(comma + 1)) + Int64(G.SaveStartRow());
            // A list asking for more cells than a file may is broken.
            if (cols < 0 || rows < 0 || cols > Max_File_Cells || rows > Max_File_Cells
                || !GridExtentAllowed(G, cols, rows))
                throw EConvertError(QStringLiteral("'%1' is not a valid grid size").arg(first.left(64)));
        }
    }
    while (!atEnd()) {
        const Int64 pos = Stream->Position();
        const QString line = readLine();
        if (line.startsWith(QLatin1String("cw"))) {
            const qsizetype comma = line.indexOf(u',');
            items.push_back({true, StrictInt(line.mid(3, comma < 0 ? -1 : comma - 3)),
                             StrictInt(comma < 0 ? QString() : line.mid(comma + 1)), QString()});
            continue;
        }
        const qsizetype c1 = line.indexOf(u',');
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(u',', c1 + 1);
        // A line that is neither a width nor a cell, an empty line included, puts the stream back
        // at its start and ends the list, leaving it for whatever reads the stream next.
        if (c1 < 0 || c2 < 0) {
            Stream->SetPosition(pos);
            break;
        }
        items.push_back({false, StrictInt(line.left(c1)), StrictInt(line.mid(c1 + 1, c2 - c1 - 1)), line.mid(c2 + 1)});
    }
    // cols stays -1 when there was no first line or it was empty, and then the grid keeps its
    // size.
    if (cols >= 0) {
        G.SetColCount(Integer(cols));
        G.SetRowCount(Integer(rows));
    }
    for (const TItem& it : items) {
        if (it.Width) {
            if (it.A >= 0 && it.A < G.ColCount() && ScreenExtentAllowed(it.B))
                G.SetColWidths(it.A, it.B);
        } else if (it.A >= 0 && it.B >= 0 && it.A < G.ColCount() - G.SaveStartCol()
                   && it.B < G.RowCount() - G.SaveStartRow()) {
            // Cells outside the grid are no cells of it, as in the file.
            G.LoadCell(it.A + G.SaveStartCol(), it.B + G.SaveStartRow(), DecodeLineBreaks(it.Text, G.MultilineCells()));
        }
    }
    G.CellsChanged(TRect(0, 0, G.ColCount(), G.RowCount()));
    G.RecalcFooters();
}

void TExGridDataExchange::WriteASCIIFile(const QString& FileName, bool Append, bool Unicode)
{
    TExStringGrid& G = Grid();
    const THourGlass hourGlass;

    // The lines go to the file as they are made, after those of the file
    // appended to: UTF-16 for Unicode, else the appended file's encoding or
    // the 8-bit code page (UTF-8 where the text does not fit it).
    TStringList lines;
    // Appending copies the existing file's lines into the new output ahead of the grid's rows.
    if (Append && FileExists(FileName))
        LoadExchangeLines(lines, FileName);
    TExchangeWriter out(FileName, Unicode ? TTextEncoding::UTF16LE : lines.Encoding(), Unicode);
    for (Integer i = 0; i < lines.Count(); ++i)
        out.Line(lines.Strings(i));
    // The copied lines are no longer needed once written.
    lines.Clear();
    const Integer colCount = G.ColCount() + (G.SaveHiddenCells() ? G.NumHiddenColumns() : 0);
    const Integer S = G.SaveFixedCells() || G.SaveFixedCols() ? 0 : G.FixedCols();
    const Integer R0 = G.SaveFixedCells() || G.SaveFixedRows() ? 0 : G.FixedRows();
    std::vector<Integer> widths;
    for (Integer c = S; c < colCount; ++c)
        widths.push_back(G.MaxColumnLineLength(G.SaveHiddenCells() ? c : G.RealColIndex(c)));
    // Centering adds one space on each side until the text is at least W long, so an odd
    // difference overshoots by one. Example: "ab" with W = 5 becomes "  ab  ", six characters.
    auto align = [](QString t, Integer W, TAlignment A) {
        if (A == taRightJustify)
            t = QString(std::max<qsizetype>(0, W - t.size()), u' ') + t;
        else if (A == taCenter)
            while (t.size() < W)
                t = u' ' + t + u' ';
        return t;
    };
    G.ExportNotification(esExportStart, R0);
    for (Integer r = R0; r < G.RowCount(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        QString line;
        std::vector<QString> more;  // continuation lines
        Integer start = 0;
        for (Integer c = S; c < colCount; ++c) {
            const Integer rc = G.SaveHiddenCells() ? c : G.RealColIndex(c);
            const Integer W = widths[size_t(c - S)];
            QString s;
            G.SaveCell(rc, r, s);
            // Alignment is asked for the display column, while the text comes from the real column
            // rc.
            const TAlignment a = G.CalcCellAlignment(c, r).first;
            QString rest = s;
            // With true, the first line is taken off rest, and the loop below relies on rest
            // shrinking this way.
            QString t = ExtractLine(rest, true);
            t = align(t, W, a);
            // Each field is W + 1 wide: the column's width plus one separating space.
            // leftJustified does not cut a longer text.
            t = t.leftJustified(W + 1, u' ');
            line += t;
            Integer k = 0;
            // more[k] collects the k-th extra line of every cell in this row. Without multiline
            // cells, a text's lines after the first are dropped.
            while (G.MultilineCells() && !rest.isEmpty()) {
                QString u = align(ExtractLine(rest, true), W, a);
                if (size_t(k) >= more.size())
                    more.emplace_back();
                QString& cont = more[size_t(k)];
                // Padding to start places the continuation under its own column. Example: after
                // columns of width 4 and 6, start is 5 + 7 = 12.
                cont = cont.leftJustified(start, u' ') + u;
                ++k;
            }
            start += W + 1;
        }
        out.Line(line);
        for (const QString& m : more)
            out.Line(m);
    }
    G.ExportNotification(esExportDone, -1);
    out.Commit();
}

void TExGridDataExchange::SaveToFixed(const QString& FileName, TIntList* Positions)
{
    TExStringGrid& G = Grid();
    const Integer H = G.SaveHiddenCells() ? G.NumHiddenColumns() : 0;
    // Here the list holds widths, one per saved column. Columns it lacks get their longest line
    // plus one. Entries already present are kept.
    for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol() + H; ++c)
        if (c - G.SaveStartCol() >= Positions->Count())
            Positions->Add(G.MaxColumnLineLength(G.SaveHiddenCells() ? c : G.RealColIndex(c)) + 1);
    TExchangeWriter out(FileName, TTextEncoding::ANSI, false);
    G.ExportNotification(esExportStart, G.SaveStartRow());
    for (Integer r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        QString line;
        for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol() + H; ++c) {
            QString s;
            G.SaveCell(G.SaveHiddenCells() ? c : G.RealColIndex(c), r, s);
            // One line per row: a text's first line, as its width was measured.
            s = ExtractLine(s, false);
            // A negative width is treated as 0. Each text is cut or padded to exactly its width.
            const Integer w = std::max(0, Positions->Items(c - G.SaveStartCol()));
            line += s.size() > w ? s.left(w) : s.leftJustified(w, u' ');
        }
        out.Line(line);
    }
    G.ExportNotification(esExportDone, -1);
    try {
        out.Commit();
    } catch (const EFCreateError&) {
        throw DOzeDidoRivar(QStringLiteral("Cannot Create file ") + FileName);
    }
}

void TExGridDataExchange::LoadFromFixed(const QString& FileName, TIntList* Positions, bool DoTrim, Integer MaxRows)
{
    TExStringGrid& G = Grid();
    TStringList lines;
    if (!lines.LoadFromFile(FileName))
        throw DOzeDidoRivar(QStringLiteral("File ") + FileName + QStringLiteral(" not found"));
    const Integer n = Positions->Count();
    // n positions bound n - 1 fields, so fewer than two leave the grid untouched once the file has
    // loaded.
    if (n < 2)
        return;
    // The size is checked before anything changes: enough columns for the fields, and enough rows
    // for every line below the save start.
    RequireGridExtent(G, Int64(G.FixedCols()) + n - 1, std::max<Int64>(G.RowCount(), Int64(G.SaveStartRow()) + lines.Count() + 1),
                      QStringLiteral("The text file"));
    G.SetColCount(G.FixedCols() + n - 1);
    std::vector<Integer> p;
    for (Integer i = 0; i < n; ++i)
        p.push_back(Positions->Items(i));
    // Here the entries are 1-based start positions. They are sorted and written back, so the
    // caller's list ends up in order.
    std::sort(p.begin(), p.end());
    for (Integer i = 0; i < n; ++i)
        Positions->SetInteger(i, p[size_t(i)]);
    Integer R = G.SaveStartRow();
    for (Integer i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i);
        for (Integer k = 1; k < n; ++k) {
            // Example: positions 1, 5 and 10 give characters 0 to 3 and 4 to 8. Text past the last
            // position is ignored.
            QString f = line.mid(std::max(0, p[size_t(k - 1)] - 1), p[size_t(k)] - p[size_t(k - 1)]);
            if (DoTrim)
                f = f.trimmed();
            G.LoadCell(G.SaveStartCol() + k - 1, R, f);
        }
        // MaxRows of -1 reads every line; otherwise reading stops after MaxRows lines.
        if (MaxRows != -1 && i + 1 >= MaxRows)
            break;
        // The grid grows by one row at a time, and only while more lines remain.
        if (R + 1 >= G.RowCount() && i + 1 < lines.Count())
            G.SetRowCount(R + 2);
        ++R;
    }
    G.CellsChanged(TRect(0, 0, G.ColCount(), G.RowCount()));
    G.RecalcFooters();
}
