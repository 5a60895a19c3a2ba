// Spreadsheet, word-processor and database exchange of the string grid,
// through the automation servers of the platform.

#include "grid/ExGrid.h"

#include <QFileInfo>

#include <unordered_set>

#include "grid/ExUtil.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/OleAutomation.h"
#include "platform/StringList.h"

namespace {

const QString ExcelID = QStringLiteral("excel.application");
const QString WordID = QStringLiteral("word.application");

TOleObject NewServer(const QString& ProgID, const QString& Missing)
{
    try {
        return CreateOleObject(ProgID);
    } catch (const EOleSysError&) {
        throw DOzeDidoRivar(Missing);
    }
}

// Tells a server the exchange started to quit when the exchange ends, also
// on failure; a server that was running already stays.
struct TQuitServer {
    const TOleObject& App;
    bool Own;
    ~TQuitServer()
    {
        if (Own)
            try {
                App.Call(QStringLiteral("Quit"));
            } catch (...) {
            }
    }
};

// Column letters: 1..26 are A..Z, 27 AA, 702 ZZ, 703 AAA, up to a
// workbook's last column XFD (16,384).
QString ColumnLetters(Integer N)
{
    QString s;
    for (; N > 0; N = (N - 1) / 26)
        s.prepend(QChar(u'A' + (N - 1) % 26));
    return s;
}

// The column number of one to three letters; -1 for anything else.
Integer LettersValue(const QString& L)
{
    if (L.isEmpty() || L.size() > 3)
        return -1;
    Integer n = 0;
    for (const QChar ch : L) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return -1;
        n = n * 26 + (c - u'A' + 1);
    }
    return n;
}

Integer NumberOr(const QString& S, Integer Default)
{
    bool ok = false;
    const Integer v = S.toInt(&ok);
    return ok ? v : Default;
}

// A used-area address such as "$A$1:$C$4" into first and last column and row.
void ParseAddress(QString A, Integer& C1, Integer& C2, Integer& R1, Integer& R2)
{
    C1 = C2 = R1 = R2 = -1;
    const qsizetype colon = A.indexOf(u':');
    if (colon >= 0) {
        QString s2 = A.left(colon), s3 = A.mid(colon + 1);
        if (s2.startsWith(u'$'))
            s2.remove(0, 1);
        if (s3.startsWith(u'$'))
            s3.remove(0, 1);
        if (!s2.contains(u'$')) {
            R1 = NumberOr(s2, -1);
            R2 = NumberOr(s3, -1);
            C1 = 1;
            C2 = 256;
            return;
        }
        R1 = NumberOr(s2.section(u'$', 1), -1);
        R2 = NumberOr(s3.section(u'$', 1), -1);
        C1 = LettersValue(s2.section(u'$', 0, 0));
        C2 = s3.isEmpty() ? -1 : LettersValue(s3.section(u'$', 0, 0));
        return;
    }
    if (!A.contains(u'$')) {
        C1 = C2 = R1 = R2 = 1;
        return;
    }
    A.remove(0, 1);
    R1 = R2 = NumberOr(A.section(u'$', 1), -1);
    C1 = C2 = LettersValue(A.section(u'$', 0, 0));
}

} // namespace

std::unique_ptr<TStringList> TExGridDataExchange::GetXLSSheets(const QString& FileName)
{
    const TOleObject app = NewServer(ExcelID, QStringLiteral("Excel OLE server not found"));
    auto list = std::make_unique<TStringList>();
    const TQuitServer quit{app, true};
    const TOleObject wb = app.GetObject(QStringLiteral("WorkBooks")).CallObject(QStringLiteral("Open"), {FileName});
    const TOleObject sheets = wb.GetObject(QStringLiteral("WorkSheets"));
    const Integer n = Integer(sheets.Get(QStringLiteral("Count")).ToInt());
    for (Integer i = 1; i <= n; ++i)
        list->Add(sheets.CallObject(QStringLiteral("item"), {i}).Get(QStringLiteral("Name")).ToString());
    wb.Set(QStringLiteral("Saved"), true);
    return list;
}

void TExGridDataExchange::ReadXLSFile(const QString& FileName, const QString& SheetName)
{
    TExStringGrid& G = Grid();
    const THourGlass hourGlass;
    const TOleObject app = NewServer(ExcelID, QStringLiteral("Excel OLE server not found"));
    const TQuitServer quit{app, true};
    const TOleObject wb = app.GetObject(QStringLiteral("WorkBooks")).CallObject(QStringLiteral("Open"), {FileName});
    TOleObject sheet;
    if (!SheetName.isEmpty()) {
        const Integer n = Integer(wb.GetObject(QStringLiteral("Sheets")).Get(QStringLiteral("Count")).ToInt());
        for (Integer i = 1; i <= n; ++i) {
            const TOleObject s = wb.GetObject(QStringLiteral("Sheets"), {i});
            if (s.Get(QStringLiteral("Name")).ToString() == SheetName)
                sheet = s;
        }
        if (sheet.IsNull())
            throw DOzeDidoRivar(QStringLiteral("Excel worksheet ") + SheetName + QStringLiteral(" not found"));
    } else {
        sheet = wb.GetObject(QStringLiteral("ActiveSheet"));
    }
    const QString address = sheet.GetObject(QStringLiteral("UsedRange")).Get(QStringLiteral("Address")).ToString();
    Integer C1, C2, R1, R2;
    ParseAddress(address, C1, C2, R1, R2);
    // The counts the used area makes are known now: an area larger than a
    // grid may hold (a workbook of two cells far apart) is refused before
    // its values are read and before the grid changes.
    {
        const bool area = C1 > 0 && C2 > 0 && R1 > 0 && R2 > 0;
        const Int64 cols = (area ? Int64(C2) - C1 + 1 : G.ColCount())
                           + (G.SaveFixedCells() || G.SaveFixedCols() ? 0 : G.FixedCols());
        const Int64 rows = (area ? Int64(R2) - R1 + 1 : G.RowCount())
                           + (G.SaveFixedCells() || G.SaveFixedRows() ? 0 : G.FixedRows());
        RequireGridExtent(G, cols, rows, QStringLiteral("The worksheet's used area ") + address);
    }

    // Everything is read before the grid changes, so that a workbook that
    // cannot be read leaves the grid as it was.
    TOleVariant values;
    const bool single = !address.contains(u':');
    try {
        if (single) {
            values = sheet.GetObject(QStringLiteral("Rows"))
                         .CallObject(QStringLiteral("Cells"), {R1, C1})
                         .Get(QStringLiteral("Value"));
        } else {
            const QString range =
                ColumnLetters(C1) + QString::number(R1) + u':' + ColumnLetters(C2) + QString::number(R2);
            values = sheet.GetObject(QStringLiteral("Range"), {range}).Get(QStringLiteral("Value"));
        }
    } catch (const std::exception&) {
        throw DOzeDidoRivar(QStringLiteral("Incorrect XLS file"));
    }
    const Integer oldFixedCols = G.FixedCols(), oldFixedRows = G.FixedRows();
    if (C1 > 0 && C2 > 0 && R1 > 0 && R2 > 0) {
        G.SetColCount(C2 - C1 + 1);
        G.SetRowCount(R2 - R1 + 1);
    }
    Integer CO = 0, RO = 0;
    if (!(G.SaveFixedCells() || G.SaveFixedCols())) {
        CO = oldFixedCols;
        G.SetColCount(G.ColCount() + oldFixedCols);
    }
    if (!(G.SaveFixedCells() || G.SaveFixedRows())) {
        RO = oldFixedRows;
        G.SetRowCount(G.RowCount() + oldFixedRows);
    }
    if (oldFixedCols < G.ColCount())
        G.SetFixedCols(oldFixedCols);
    if (oldFixedRows < G.RowCount())
        G.SetFixedRows(oldFixedRows);
    auto text = [](const TOleVariant& V, QString& T) {
        if (V.Kind() == TOleVariant::vObject || V.Kind() == TOleVariant::vError)
            return false;
        // A workbook's cells break lines with LF: the grid's break is CR LF.
        T = V.IsEmpty() ? QString() : NormalizeLineBreaks(V.ToString());
        return true;
    };
    QString t;
    if (single) {
        if (text(values, t))
            G.LoadCell(CO, RO, t);
    } else {
        // The workbook gives the elements that hold something: an empty
        // element empties its cell, so the area's cells that held a text
        // and get none are emptied. The cost follows the cells, those read
        // and those the grid held, not the area (a workbook's used area may
        // span millions of cells around a few).
        const Integer rows = std::min(G.RowCount() - RO, values.ArrayRows());
        const Integer cols = std::min(G.ColCount() - CO, values.ArrayCols());
        std::vector<TOleArrayElement> elements = values.Elements();
        std::erase_if(elements, [&](const TOleArrayElement& e) {
            return e.Row < 1 || e.Row > rows || e.Col < 1 || e.Col > cols;
        });
        std::unordered_set<Int64> given;
        for (const TOleArrayElement& e : elements)
            given.insert(Int64(e.Row) * (Int64(cols) + 1) + e.Col);
        const Integer heldRows = std::min(rows, G.HeldRowCount() - RO);
        const Integer heldCols = std::min(cols, G.HeldColCount() - CO);
        for (Integer r = 1; r <= heldRows; ++r)
            for (Integer c = 1; c <= heldCols; ++c)
                if (!given.contains(Int64(r) * (Int64(cols) + 1) + c) && !G.GetGridCell(c + CO - 1, r + RO - 1).isEmpty())
                    G.LoadCell(c + CO - 1, r + RO - 1, QString());
        for (const TOleArrayElement& e : elements)
            if (text(e.Value, t))
                G.LoadCell(e.Col + CO - 1, e.Row + RO - 1, t);
    }
    try {
        wb.Call(QStringLiteral("Close"), {false});
    } catch (...) {
    }
    G.CellsChanged(TRect(0, 0, G.ColCount(), G.RowCount()));
    G.RecalcFooters();
}

void TExGridDataExchange::WriteXLSFile(const QString& FileName, const QString& SheetName, bool CreateNewSheet)
{
    TExStringGrid& G = Grid();
    const THourGlass hourGlass;
    TOleObject app;
    const bool running = GetActiveOleObject(ExcelID, app);
    if (!running)
        app = NewServer(ExcelID, QStringLiteral("Excel OLE server not found"));
    const TQuitServer quit{app, !running};

    TOleObject wb, sheet;
    Integer D = 1;
    bool saveAs = true;
    const TOleObject books = app.GetObject(QStringLiteral("WorkBooks"));
    if (!SheetName.isEmpty()) {
        // A file that is there but cannot be opened as a workbook is not
        // replaced by a new workbook: its other sheets would be lost.
        if (QFileInfo::exists(FileName)) {
            try {
                wb = books.CallObject(QStringLiteral("Open"), {FileName});
                saveAs = false;
            } catch (const EOleException&) {
                throw DOzeDidoRivar(QStringLiteral("Incorrect XLS file"));
            }
        } else {
            wb = books.CallObject(QStringLiteral("Add"));
        }
        const TOleObject sheets = wb.GetObject(QStringLiteral("Sheets"));
        const Integer n = Integer(sheets.Get(QStringLiteral("Count")).ToInt());
        for (Integer i = 1; i <= n; ++i) {
            const TOleObject s = wb.GetObject(QStringLiteral("Sheets"), {i});
            if (s.Get(QStringLiteral("Name")).ToString() == SheetName)
                sheet = s;
        }
        if (sheet.IsNull()) {
            sheet = wb.GetObject(QStringLiteral("WorkSheets")).CallObject(QStringLiteral("Add"));
            sheet.Set(QStringLiteral("Name"), SheetName);
        }
    } else if (CreateNewSheet || books.Get(QStringLiteral("Count")).ToInt() == 0) {
        wb = books.CallObject(QStringLiteral("Add"));
        sheet = wb.GetObject(QStringLiteral("Sheets"), {1});
    } else {
        wb = app.GetObject(QStringLiteral("ActiveWorkBook"));
        sheet = wb.GetObject(QStringLiteral("ActiveSheet"));
        D = Integer(app.GetObject(QStringLiteral("ActiveCell")).Get(QStringLiteral("Row")).ToInt());
    }

    // The array of the save range goes in one call, as its size and the
    // cells that hold something (the others are emptied). A workbook cell
    // breaks its lines with LF: CR LF, CR and LF alike become one.
    const Integer SR = G.SaveStartRow(), SC = G.SaveStartCol();
    std::vector<TOleArrayElement> data;
    G.ExportNotification(esExportStart, SR);
    for (Integer r = SR; r < G.RowCount(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        for (Integer c = SC; c < G.ColCount(); ++c) {
            QString s;
            G.SaveCell(G.RealColIndex(c), r, s);
            if (!s.isEmpty())
                data.push_back({r - SR + 1, c - SC + 1, TOleVariant(LineBreaksTo(s, QStringLiteral("\n")))});
        }
    }
    G.ExportNotification(esExportDone, -1);
    const Integer N = G.ColCount() - SC, rows = G.RowCount() - SR;
    if (N > 0 && rows > 0) {
        const QString target = QStringLiteral("A%1:%2%3").arg(D).arg(ColumnLetters(N)).arg(D + rows - 1);
        sheet.GetObject(QStringLiteral("Range"), {target})
            .Set(QStringLiteral("Value"), TOleVariant::SparseArray(rows, N, std::move(data)));
    }
    // A workbook that could not be saved is reported, not passed as written.
    if (saveAs)
        wb.Call(QStringLiteral("SaveAs"), {FileName});
    else
        wb.Call(QStringLiteral("Save"));
}

void TExGridDataExchange::WriteDOCFile(const QString& FileName, const QString& Bookmark, bool Append,
                                       bool CreateNewDocument)
{
    TExStringGrid& G = Grid();
    const THourGlass hourGlass;
    TOleObject app;
    const bool running = GetActiveOleObject(WordID, app);
    if (!running)
        app = NewServer(WordID, QStringLiteral("Word OLE server not found"));
    const TQuitServer quit{app, !running};

    const TOleObject docs = app.GetObject(QStringLiteral("Documents"));
    TOleObject doc;
    if (Append)
        doc = docs.CallObject(QStringLiteral("Open"), {FileName});
    else if (CreateNewDocument || docs.Get(QStringLiteral("Count")).ToInt() == 0)
        doc = docs.CallObject(QStringLiteral("Add"));
    else
        doc = app.GetObject(QStringLiteral("ActiveDocument"));
    doc.Set(QStringLiteral("ShowSpellingErrors"), false);
    const TOleObject selection = app.GetObject(QStringLiteral("Selection"));
    selection.Call(QStringLiteral("TypeText"), {G.Caption()});
    selection.Call(QStringLiteral("TypeParaGraph"));

    TOleObject range;
    if (Append && !Bookmark.isEmpty()
        && doc.GetObject(QStringLiteral("Bookmarks")).Call(QStringLiteral("Exists"), {Bookmark}).ToBool()) {
        range = doc.CallObject(QStringLiteral("Goto"), {-1, Bookmark});
    } else if (Append) {
        doc.GetObject(QStringLiteral("Paragraphs")).Call(QStringLiteral("Add"));
        selection.Call(QStringLiteral("Goto"), {3, -1});
        const TOleVariant end = selection.Get(QStringLiteral("End"));
        range = doc.CallObject(QStringLiteral("Range"), {end, end});
    } else {
        range = doc.CallObject(QStringLiteral("Range"), {0, 0});
    }
    const TOleObject table = doc.GetObject(QStringLiteral("Tables"))
                                 .CallObject(QStringLiteral("Add"), {range, G.RowCount(), G.ColCount()});
    // The table's texts go in one call and the alignments other than left
    // in one more, each as the cells that have one: a call to the office
    // suite costs far more than a cell.
    std::vector<TOleArrayElement> texts, alignments;
    G.ExportNotification(esExportStart, 0);
    for (Integer r = 1; r <= G.RowCount(); ++r) {
        G.ExportNotification(esExportNextRow, r - 1);
        for (Integer c = 1; c <= G.ColCount(); ++c) {
            QString s;
            G.SaveCell(G.RealColIndex(c - 1), r - 1, s);
            if (!s.isEmpty())
                texts.push_back({r, c, TOleVariant(s)});
            const TAlignment a = G.CalcCellAlignment(c - 1, r - 1).first;
            if (a == taRightJustify)
                alignments.push_back({r, c, TOleVariant(2)});
            else if (a == taCenter)
                alignments.push_back({r, c, TOleVariant(1)});
        }
    }
    G.ExportNotification(esExportDone, -1);
    if (!texts.empty())
        table.Set(QStringLiteral("Values"), TOleVariant::SparseArray(G.RowCount(), G.ColCount(), std::move(texts)));
    if (!alignments.empty())
        table.Set(QStringLiteral("Alignments"),
                  TOleVariant::SparseArray(G.RowCount(), G.ColCount(), std::move(alignments)));
    doc.Call(QStringLiteral("SaveAs"), {FileName});
}

void TExGridDataExchange::LoadFromMDBSQL(const QString& FileName, const QString& SQL)
{
    TExStringGrid& G = Grid();
    const TOleObject connection = CreateOleObject(QStringLiteral("ADODB.Connection"));
    connection.Call(QStringLiteral("Open"),
                    {QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + FileName});
    const TOleObject records = CreateOleObject(QStringLiteral("ADODB.RecordSet"));
    records.Set(QStringLiteral("ActiveConnection"), connection);
    records.Call(QStringLiteral("Open"), {SQL});
    const TOleObject fields = records.GetObject(QStringLiteral("Fields"));
    const Integer N = Integer(fields.Get(QStringLiteral("Count")).ToInt());
    // The records are read whole before the grid changes, each checked
    // against what a grid may hold: a query that fails, or one that asks
    // for more, leaves the grid as it was.
    const QString what = QStringLiteral("The query's result");
    const Int64 count = records.Get(QStringLiteral("RecordCount")).ToInt();
    RequireGridExtent(G, Int64(N) + G.FixedCols(), std::max<Int64>(G.RowCount(), G.FixedRows() + std::max<Int64>(count, 0)),
                      what);
    QStringList names;
    for (Integer i = 0; i < N && G.FixedRows() > 0; ++i)
        names << records.GetObject(QStringLiteral("Fields"), {i}).Get(QStringLiteral("Name")).ToString();
    std::vector<QStringList> rows;
    while (!records.Get(QStringLiteral("Eof")).ToBool()) {
        RequireGridExtent(G, Int64(N) + G.FixedCols(), Int64(G.FixedRows()) + Int64(rows.size()) + 1, what);
        QStringList row;
        for (Integer i = 0; i < N; ++i) {
            const TOleObject f = records.GetObject(QStringLiteral("Fields"), {i});
            row << (f.Get(QStringLiteral("ActualSize")).ToInt() > 0
                        ? NormalizeLineBreaks(f.Get(QStringLiteral("Value")).ToString())
                        : QString());
        }
        rows.push_back(std::move(row));
        records.Call(QStringLiteral("MoveNext"));
    }
    records.Call(QStringLiteral("Close"));
    connection.Call(QStringLiteral("Close"));

    G.SetColCount(N + G.FixedCols());
    for (qsizetype i = 0; i < names.size(); ++i)
        G.SetCells(G.FixedCols() + Integer(i), G.FixedRows() - 1, names[i]);
    if (count > 0)
        G.SetRowCount(G.FixedRows() + Integer(count));
    Integer R = G.FixedRows();
    for (const QStringList& row : rows) {
        for (Integer i = 0; i < N; ++i)
            G.LoadCell(G.FixedCols() + i, R, row[i]);
        ++R;
        if (G.RowCount() < R)
            G.SetRowCount(G.RowCount() + 1);
    }
}
