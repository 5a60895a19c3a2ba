// Texts through the grid's text exchanges: a table of texts that other
// programs wrote (Python's csv writer, LibreOffice) is read by the grid and
// carried through every text format, the clipboard and a drop, then read
// back by the grid and, where the format is another program's too, by
// Python. Line breaks of every kind (CR LF, LF, CR) are one line break: the
// grid keeps them as CR LF, every writer writes each as one. Also the CSV
// reader's quoted fields across lines and the paste's rows.
#include "grid/ExGrid.h"

#include "grid/ExObjLists.h"
#include "grid/esgdd.h"
#include "platform/Clipboard.h"
#include "platform/DragDrop.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"

#include "Screenshot.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString Data = QStringLiteral(TEST_DATA_DIR "/grid/exchange/");

// The table of make-texts.py: case name, text; "end" follows each text.
struct TCase {
    const char* Name;
    QString Text;
};
const std::vector<TCase> Cases = {
    {"quote", QStringLiteral("say \"hi\"")},
    {"quoted", QStringLiteral("\"quoted\"")},
    {"crlf", QStringLiteral("line1\r\nline2")},
    {"lf", QStringLiteral("lf1\nlf2")},
    {"cr", QStringLiteral("cr1\rcr2")},
    {"tab", QStringLiteral("a\tb")},
    {"blanks", QStringLiteral("   three blanks")},
    {"scripts", QString::fromUtf8("Привет 温度 ±5 °C مرحبا 😀")},
    {"empty", QString()},
    {"quote-break", QStringLiteral("end\"\r\nnext")},
    {"delimiters", QStringLiteral("a,b;c|d")},
};
const Integer Rows = Integer(Cases.size()) + 1;  // with the header row

QString Normal(const QString& S)
{
    return NormalizeLineBreaks(S);
}

bool PythonInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

using TTable = std::vector<QStringList>;

// Tables as Python reads the files: each a kind ("," or a tab for its csv
// reader on the file, its encoding by the byte-order mark, else UTF-8 when
// valid, else the 8-bit code page; "html" for the cells of an HTML table as
// a browser's parser reads them, a <br> a line break, an &nbsp; alone an
// empty cell) and a file. One process reads them all.
std::vector<TTable> PythonTables(const std::vector<std::pair<QString, QString>>& KindsAndFiles)
{
    QStringList args;
    for (const auto& [kind, file] : KindsAndFiles)
        args << kind << file;
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QStringLiteral(R"(import csv, io, json, sys
from html.parser import HTMLParser
def decode(data):
    for bom, enc in ((b'\xef\xbb\xbf', 'utf-8'), (b'\xff\xfe', 'utf-16-le')):
        if data.startswith(bom): return data[len(bom):].decode(enc)
    try: return data.decode('utf-8')
    except UnicodeDecodeError: return data.decode('cp1252')
class Table(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag == 'td': self.cell = ''
        elif tag == 'br' and self.cell is not None: self.cell += '\0'
    def handle_endtag(self, tag):
        if tag == 'td':
            t = self.cell.replace('\0\n', '\n').replace('\0', '\n')
            self.rows[-1].append('' if t == '\xa0' else t)
            self.cell = None
    def handle_data(self, d):
        if self.cell is not None: self.cell += d
tables = []
for kind, name in zip(sys.argv[1::2], sys.argv[2::2]):
    text = decode(open(name, 'rb').read())
    if kind == 'html':
        t = Table()
        t.feed(text)
        tables.append(t.rows)
    else:
        # The grid's CSV carries a line break of a field it quotes for that
        # reason as character 11 (a spreadsheet's in-cell break).
        tables.append([[c.replace('\x0b', '\n') for c in row]
                       for row in csv.reader(io.StringIO(text, newline=''), delimiter=kind)])
print(json.dumps(tables))
)")} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<TTable> tables;
    for (const QJsonValue& table : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        TTable rows;
        for (const QJsonValue& row : table.toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells << cell.toString();
            rows.push_back(cells);
        }
        tables.push_back(rows);
    }
    EXPECT_EQ(tables.size(), KindsAndFiles.size());
    tables.resize(KindsAndFiles.size());
    return tables;
}

// Every case in its row of a table read back: name, text, "end". A grid
// holds each text with its line breaks as CR LF; another reader's line
// breaks are compared as line breaks.
void ExpectTable(const std::function<QString(Integer C, Integer R)>& Cell, Integer RowCount, const char* Way,
                 bool Grid)
{
    EXPECT_EQ(RowCount, Rows) << Way;
    EXPECT_EQ(Cell(0, 0), QStringLiteral("case")) << Way;
    for (Integer r = 1; r <= Integer(Cases.size()) && r < RowCount; ++r) {
        const TCase& k = Cases[size_t(r - 1)];
        EXPECT_EQ(Cell(0, r), QLatin1String(k.Name)) << Way << ": row " << r;
        EXPECT_EQ(Grid ? Cell(1, r) : Normal(Cell(1, r)), Normal(k.Text)) << Way << ": " << k.Name;
        EXPECT_EQ(Cell(2, r), QStringLiteral("end")) << Way << ": " << k.Name;
    }
}

void ExpectGrid(TExStringGrid* G, const char* Way)
{
    ExpectTable([G](Integer C, Integer R) { return G->Cells(C, R); }, G->RowCount(), Way, true);
}

void ExpectRows(const TTable& T, const char* Way)
{
    ExpectTable([&T](Integer C, Integer R) { return T[size_t(R)].value(C); }, Integer(T.size()), Way, false);
}

// Two grids on a form, side by side, each showing the whole table.
struct TTwoGrids {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TExStringGrid* a = new TExStringGrid(form.get());
    TExStringGrid* b = new TExStringGrid(form.get());

    TTwoGrids()
    {
        form->SetBounds(0, 0, 760, 360);
        form->SetCaption(QStringLiteral("Texts"));
        for (TExStringGrid* g : {a, b}) {
            g->SetParent(form.get());
            g->SetFixedCols(0);
            g->SetFixedRows(0);
            g->SetColCount(3);
            g->SetRowCount(2);
            g->SetDefaultRowHeight(22);
            g->SetMultilineCells(true);
            g->SetOptions(g->Options() | goEditing | goRangeSelect);
            g->Navigation()->SetAllowClipboardShortCuts(true);
        }
        a->SetBounds(10, 10, 360, 330);
        b->SetBounds(390, 10, 360, 330);
        a->SetColWidths(0, 80);
        b->SetColWidths(0, 80);
        a->SetColWidths(1, 200);
        b->SetColWidths(1, 200);
        form->Show();
    }

    TPoint Middle(TExStringGrid* g, Integer c, Integer r) const
    {
        const TRect R = g->CellRect(c, r);
        return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    // The whole table selected with the mouse, as a user drags over it.
    void SelectAll(TExStringGrid* g)
    {
        TestInput::RoutedMouse(g, TestInput::rmDown, Middle(g, 0, 0));
        TestInput::RoutedMouse(g, TestInput::rmMove, Middle(g, 2, g->RowCount() - 1));
        TestInput::RoutedMouse(g, TestInput::rmUp, Middle(g, 2, g->RowCount() - 1));
    }
};

QByteArray Utf16(const QString& S)
{
    return QByteArray(reinterpret_cast<const char*>(S.utf16()), S.size() * 2);
}

// The table as the grid reads Python's file.
void FillFromPython(TExStringGrid* g)
{
    g->LoadFromCSV(Data + QStringLiteral("python-texts.csv"));
}

} // namespace

// Files that Python's csv writer and LibreOffice wrote, read into a grid
// whose cells held other texts: every text in its row, line breaks as the
// grid's, an empty field empty, leading blanks kept.
TEST(ExGridTextExchange, FilesOtherProgramsWroteReadAsTheyWereWritten)
{
    for (const char* file : {"python-texts.csv", "libreoffice-texts.csv"}) {
        TExStringGrid g(nullptr);
        g.SetColCount(3);
        g.SetRowCount(Rows);
        for (Integer r = 0; r < Rows; ++r)
            for (Integer c = 0; c < 3; ++c)
                g.SetCells(c, r, QStringLiteral("stale"));
        g.LoadFromCSV(Data + QLatin1String(file));
        ExpectGrid(&g, file);
        EXPECT_EQ(g.Cells(1, 3), QStringLiteral("line1\r\nline2")) << file;
        EXPECT_EQ(g.Cells(1, 4), QStringLiteral("lf1\r\nlf2")) << file;
    }
    if (!PythonInstalled())
        GTEST_SKIP() << "python3 is not installed";
    // The fixtures hold the table itself, as Python reads them.
    const std::vector<TTable> tables = PythonTables({{QStringLiteral(","), Data + QStringLiteral("python-texts.csv")},
                                                     {QStringLiteral(","), Data + QStringLiteral("libreoffice-texts.csv")},
                                                     {QStringLiteral("\t"), Data + QStringLiteral("python-texts.tsv")}});
    ExpectRows(tables[0], "python-texts.csv by Python");
    ExpectRows(tables[1], "libreoffice-texts.csv by Python");
    ExpectRows(tables[2], "python-texts.tsv by Python");
}

// What another program puts on the clipboard or drops (Python's
// "excel-tab" text: quoted cells with line breaks, CR LF rows) is pasted
// with the paste key and dropped, every text in its cell.
TEST(ExGridTextExchange, TextOtherProgramsPasteOrDropLandsCellByCell)
{
    QFile f(Data + QStringLiteral("python-texts.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tsv = QString::fromUtf8(f.readAll());

    TTwoGrids t;
    Clipboard()->SetAsText(tsv);
    t.b->SetFocus();
    TestInput::Click(t.b, t.Middle(t.b, 0, 0));
    TestInput::KeyDown(t.b, 'V', TShiftState(ssCtrl));
    ExpectGrid(t.b, "paste key");

    TTwoGrids d;
    d.b->DragDropSettings()->SetOleDropTarget(true);
    QMimeData mime;
    mime.setText(tsv);
    const TPoint at = d.Middle(d.b, 0, 0);
    ASSERT_TRUE(TestInput::RoutedDrag(d.b, TestInput::rdEnter, at, &mime));
    ASSERT_TRUE(TestInput::RoutedDrag(d.b, TestInput::rdDrop, at, &mime));
    ExpectGrid(d.b, "drop");
    EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(d.form.get()), QStringLiteral("TExStringGrid-dropped-texts"))
                     .isEmpty());
}

// The table through every text exchange of the grid and back: each way
// writes from one grid and reads into a fresh one; the CSV files and the
// clipboard's text are read by Python as well, the HTML table by Python
// alone (the grid reads no HTML).
TEST(ExGridTextExchange, EveryTextRoundTripsThroughEveryWay)
{
    const bool python = PythonInstalled();
    QTemporaryDir dir;
    struct TWay {
        const char* Name;
        // Writes a's table, reads it into b; the file or text Python reads.
        std::function<QString(TTwoGrids&)> Carry;
        enum { None, Csv, Tsv, Html } Python;
        bool Latin = false;  // the texts that fit the 8-bit code page only
    };
    auto file = [&dir](const char* Name) { return dir.filePath(QLatin1String(Name)); };
    // A way through a file: a's table written, read into b.
    auto csv = [&](const char* Name, bool Unicode, QChar Delimiter = QChar()) {
        return [&file, Name, Unicode, Delimiter](TTwoGrids& t) {
            t.a->SetDelimiter(Delimiter);
            t.a->SaveToCSV(file(Name), Unicode);
            t.b->LoadFromCSV(file(Name));
            return file(Name);
        };
    };
    auto cellList = [&](const char* Name, bool Unicode) {
        return [&file, Name, Unicode](TTwoGrids& t) {
            t.a->SaveToFile(file(Name), Unicode);
            t.b->LoadFromFile(file(Name));
            return file(Name);
        };
    };
    const TWay ways[] = {
        {"CSV, 8-bit code page", csv("latin.csv", false), TWay::Csv, true},
        {"CSV, 8-bit with other scripts (UTF-8 then)", csv("ansi.csv", false), TWay::Csv},
        {"CSV, Unicode", csv("utf8.csv", true), TWay::Csv},
        {"CSV, semicolons", csv("semi.csv", true, u';'), TWay::None},
        {"cell list, 8-bit", cellList("list.txt", false), TWay::None},
        {"cell list, Unicode", cellList("list16.txt", true), TWay::None},
        {"cell list stream",
         [&](TTwoGrids& t) {
             TMemoryStream ms;
             t.a->SaveToStream(&ms);
             ms.SetPosition(0);
             t.b->LoadFromStream(&ms);
             return QString();
         },
         TWay::None},
        {"XML",
         [&](TTwoGrids& t) {
             t.a->SaveToXML(file("texts.xml"), QStringLiteral("texts"), QStringLiteral("row"), nullptr, true);
             t.b->LoadFromXML(file("texts.xml"), false, false);
             return QString();
         },
         TWay::None},
        {"HTML, 7-bit",
         [&](TTwoGrids& t) {
             t.a->SaveToHTML(file("texts.html"), false, false);
             return file("texts.html");
         },
         TWay::Html},
        {"HTML, Unicode",
         [&](TTwoGrids& t) {
             t.a->SaveToHTML(file("texts16.html"), false, true);
             return file("texts16.html");
         },
         TWay::Html},
        {"clipboard keys",
         [&](TTwoGrids& t) {
             t.a->SetFocus();
             t.SelectAll(t.a);
             TestInput::KeyDown(t.a, 'C', TShiftState(ssCtrl));
             t.b->SetFocus();
             TestInput::Click(t.b, t.Middle(t.b, 0, 0));
             TestInput::KeyDown(t.b, 'V', TShiftState(ssCtrl));
             QFile out(file("clip.txt"));
             EXPECT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(Clipboard()->AsText().toUtf8().prepend("\xEF\xBB\xBF"));
             out.close();
             return file("clip.txt");
         },
         TWay::Tsv},
        {"drop from a grid",
         [&](TTwoGrids& t) {
             // A drag starts on the selection of a grid that is not edited.
             t.a->SetOptions(t.a->Options() & ~TGridOptions(goEditing));
             t.SelectAll(t.a);
             t.a->DragDropSettings()->OleDropSource = true;
             t.a->DragDropSettings()->OleCopyAlways = true;
             t.b->DragDropSettings()->SetOleDropTarget(true);
             DragSeam::QueueDrag([&t](const QMimeData* Data, Integer) {
                 const TPoint at = t.Middle(t.b, 0, 0);
                 TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, Data);
                 return TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, Data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
             });
             const TPoint p = t.Middle(t.a, 1, 2);
             TestInput::RoutedMouse(t.a, TestInput::rmDown, p);
             TestInput::RoutedMouse(t.a, TestInput::rmMove, TPoint(p.X + 12, p.Y + 6));
             TestInput::RoutedMouse(t.a, TestInput::rmUp, TPoint(p.X + 12, p.Y + 6));
             return QString();
         },
         TWay::None},
    };
    std::vector<std::pair<QString, QString>> pythonReads;
    std::vector<const TWay*> pythonWays;
    for (const TWay& w : ways) {
        TTwoGrids t;
        FillFromPython(t.a);
        if (w.Latin)
            t.a->SetCells(1, 8, QString::fromUtf8("Grüße ±5 °C"));
        const QString read = w.Carry(t);
        const char* name = w.Name;
        if (w.Python != TWay::Html) {
            if (w.Latin)
                t.b->SetCells(1, 8, Cases[7].Text);  // the one text changed for the 8-bit page
            ExpectGrid(t.b, name);
        }
        if (w.Latin) {
            QFile f(read);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().startsWith("\xEF\xBB\xBF")) << "written in the 8-bit code page";
        }
        if (w.Python != TWay::None) {
            pythonReads.emplace_back(w.Python == TWay::Html  ? QStringLiteral("html")
                                     : w.Python == TWay::Tsv ? QStringLiteral("\t")
                                                             : QStringLiteral(","),
                                     read);
            pythonWays.push_back(&w);
        }
    }
    if (!python)
        GTEST_SKIP() << "python3 is not installed";
    std::vector<TTable> tables = PythonTables(pythonReads);
    for (size_t i = 0; i < tables.size(); ++i) {
        if (pythonWays[i]->Latin && tables[i].size() > 8)
            tables[i][8][1] = Cases[7].Text;
        ExpectRows(tables[i], pythonWays[i]->Name);
    }
}

// Texts a program set with LF or CR line breaks alone: every writer takes
// each as one line break. The grid reads one row per row back, Python one
// record per row from the CSV file and the clipboard's text and the line
// breaks from the HTML table; the column-aligned and fixed-width files keep
// one line per row.
TEST(ExGridTextExchange, LineFeedsAndReturnsAloneAreLineBreaksInEveryWriter)
{
    QTemporaryDir dir;
    TExStringGrid g(nullptr);
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(3);
    g.SetRowCount(9);
    g.SetCells(1, 6, QStringLiteral("lf1\nlf2"));
    g.SetCells(1, 7, QStringLiteral("cr1\rcr2"));
    g.SetCells(2, 8, QStringLiteral("below"));
    auto path = [&dir](const char* Name) { return dir.filePath(QLatin1String(Name)); };
    const struct {
        const char* what;
        std::function<void(TExStringGrid* h)> carry;
    } ways[] = {
        {"CSV", [&](TExStringGrid* h) { g.SaveToCSV(path("t.csv"), false); h->LoadFromCSV(path("t.csv")); }},
        {"cell list", [&](TExStringGrid* h) { g.SaveToFile(path("t.txt"), false); h->LoadFromFile(path("t.txt")); }},
        {"cell list stream",
         [&](TExStringGrid* h) {
             TMemoryStream ms;
             g.SaveToStream(&ms);
             ms.SetPosition(0);
             h->LoadFromStream(&ms);
         }},
        {"XML",
         [&](TExStringGrid* h) {
             g.SaveToXML(path("t.xml"), QStringLiteral("l"), QStringLiteral("r"), nullptr, true);
             h->LoadFromXML(path("t.xml"), false, false);
         }},
        {"clipboard",
         [&](TExStringGrid* h) {
             g.CopyToClipBoard();
             QFile f(path("clip.txt"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(Clipboard()->AsText().toUtf8());
             f.close();
             h->SetOptions(h->Options() | goEditing);
             h->PasteFromClipboard();
         }},
    };
    for (const auto& w : ways) {
        TExStringGrid h(nullptr);
        h.SetFixedCols(0);
        h.SetFixedRows(0);
        h.SetRowCount(2);
        h.SetMultilineCells(true);
        w.carry(&h);
        EXPECT_EQ(h.RowCount(), 9) << w.what;
        EXPECT_EQ(h.Cells(1, 6), QStringLiteral("lf1\r\nlf2")) << w.what;
        EXPECT_EQ(h.Cells(1, 7), QStringLiteral("cr1\r\ncr2")) << w.what;
        EXPECT_EQ(h.Cells(2, 8), QStringLiteral("below")) << w.what;
    }
    g.SaveToASCII(path("t.asc"), false);
    TIntList widths(0, 0);
    g.SaveToFixed(path("t.fix"), &widths);
    for (const char* name : {"t.asc", "t.fix"}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().count('\n'), 9) << name;
    }
    g.SaveToHTML(path("t.html"), false, false);
    if (!PythonInstalled())
        GTEST_SKIP() << "python3 is not installed";
    const std::vector<TTable> tables = PythonTables({{QStringLiteral(","), path("t.csv")},
                                                     {QStringLiteral("\t"), path("clip.txt")},
                                                     {QStringLiteral("html"), path("t.html")}});
    for (const TTable& t : tables) {
        ASSERT_EQ(t.size(), 9u);
        EXPECT_EQ(t[6][1], QStringLiteral("lf1\nlf2"));
        EXPECT_EQ(t[7][1], QStringLiteral("cr1\ncr2"));
        EXPECT_EQ(t[8][2], QStringLiteral("below"));
    }
}

// The CSV reader: records cut at line breaks outside quoted fields.
TEST(ExGridTextExchange, CsvQuotedFieldsSpanLines)
{
    const struct {
        const char* what;
        QByteArray file;
        std::vector<std::vector<const char*>> cells;
    } cases[] = {
        {"RFC 4180 multi-line field", "a,\"x\r\ny\",b\r\nc,d,e\r\n", {{"a", "x\r\ny", "b"}, {"c", "d", "e"}}},
        {"the grid's quote and line break", "\"end\"\"\nnext\",z\r\n2,3\r\n", {{"end\"\r\nnext", "z"}, {"2", "3"}}},
        {"LF record ends", "a,b\nc,\"d\ne\"\n", {{"a", "b"}, {"c", "d\r\ne"}}},
        {"CR record ends", "a,b\rc,\"d\re\"\r", {{"a", "b"}, {"c", "d\r\ne"}}},
        {"a quote that never closes stays in its line", "a,\"bad,c\r\nd,e\r\nf,g\r\n",
         {{"a", "", "c"}, {"d", "e"}, {"f", "g"}}},
        {"blanks before a quote", "a, \"b,c\" ,d\r\n", {{"a", "b,c", "d"}}},
        {"an empty last field empties its cell", "a,\r\nb,c\r\n", {{"a", ""}, {"b", "c"}}},
        {"blanks of a bare field kept", "  a,  b\r\n", {{"  a", "  b"}}},
        {"semicolons detected past a multi-line first record", "\"x\r\n;y\";1;2\r\na;b;c\r\n",
         {{"x\r\n;y", "1", "2"}, {"a", "b", "c"}}},
        {"UTF-16 with byte-order mark",
         QByteArray("\xFF\xFE", 2) + Utf16(QStringLiteral("\"\u00E9\n\u00E8\",z\r\n")),
         {{"\xC3\xA9\r\n\xC3\xA8", "z"}}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("in.csv"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        // Into a grid whose cells hold other texts.
        TExStringGrid g(nullptr);
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        for (Integer r = 0; r < 3; ++r)
            for (Integer k = 0; k < 3; ++k)
                g.SetCells(k, r, QStringLiteral("stale"));
        g.LoadFromCSV(file);
        EXPECT_EQ(g.RowCount(), Integer(c.cells.size())) << c.what;
        EXPECT_EQ(g.MaxRowCount(), g.RowCount()) << c.what;
        for (size_t r = 0; r < c.cells.size(); ++r)
            for (size_t k = 0; k < c.cells[r].size(); ++k)
                EXPECT_EQ(g.Cells(Integer(k), Integer(r)), QString::fromUtf8(c.cells[r][k])) << c.what << " " << k << "," << r;
    }
}

// Pasted text splits rows at CR LF, LF or CR alike.
TEST(ExGridTextExchange, PastedRowsEndAtAnyLineBreak)
{
    for (const char* text : {"a\tb\nc\td\n", "a\tb\r\nc\td\r\n", "a\tb\rc\td\r"}) {
        TTwoGrids t;
        t.b->SetRowCount(3);
        Clipboard()->SetAsText(QString::fromLatin1(text));
        t.b->SetFocus();
        TestInput::Click(t.b, t.Middle(t.b, 0, 0));
        TestInput::KeyDown(t.b, 'V', TShiftState(ssCtrl));
        EXPECT_EQ(t.b->Cells(0, 0), QStringLiteral("a")) << text;
        EXPECT_EQ(t.b->Cells(1, 0), QStringLiteral("b")) << text;
        EXPECT_EQ(t.b->Cells(0, 1), QStringLiteral("c")) << text;
        EXPECT_EQ(t.b->Cells(1, 1), QStringLiteral("d")) << text;
        TPoint extent;
        t.b->GetClipTextExtent(QString::fromLatin1(text), extent);
        EXPECT_EQ(extent, TPoint(2, 1)) << text;
        // Set as the selection's text: two rows, the final break no third.
        t.a->SetRowCount(2);
        t.a->SetSelection(TGridRect{0, 0, 0, 0});
        t.a->SetSelectionAsText(QString::fromLatin1(text));
        EXPECT_EQ(t.a->RowCount(), 2) << text;
        EXPECT_EQ(t.a->Cells(1, 1), QStringLiteral("d")) << text;
    }
}

// A pasted line of many fields widens the grid to hold it and no further.
TEST(ExGridTextExchange, PastedLineOfManyFieldsWidensTheGridToIt)
{
    TTwoGrids t;
    QStringList fields;
    for (int i = 0; i < 500; ++i)
        fields << QStringLiteral("f%1").arg(i);
    Clipboard()->SetAsText(fields.join(u'\t') + QStringLiteral("\r\nshort\tline\r\n"));
    t.b->SetFocus();
    TestInput::Click(t.b, t.Middle(t.b, 1, 0));
    TestInput::KeyDown(t.b, 'V', TShiftState(ssCtrl));
    TestInput::KeyUp(t.b, 'V', TShiftState(ssCtrl));
    EXPECT_EQ(t.b->ColCount(), 1 + 500);
    EXPECT_EQ(t.b->Cells(1, 0), QStringLiteral("f0"));
    EXPECT_EQ(t.b->Cells(500, 0), QStringLiteral("f499"));
    EXPECT_EQ(t.b->Cells(2, 1), QStringLiteral("line"));
}
