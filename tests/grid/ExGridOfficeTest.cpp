// Workbooks, documents and databases exchanged through the office suite
// (LibreOffice run headless) and the Access database tools: a workbook with
// two sheets is written, its sheets listed and one read back; a document
// gets the grid as a table; a missing server or file gives the grid's error.
#include "grid/ExGrid.h"

#include "platform/Locale.h"
#include "platform/OleAutomation.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

bool OfficeInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

std::unique_ptr<TExStringGrid> Meters()
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(3);
    g->SetRowCount(4);
    const char* texts[4][3] = {{"Meter", "Value", "Unit"},
                               {"Flow \"main\"", "3,5", "m\xC2\xB3/h"},
                               {"\xD0\xA2\xD0\xB5\xD0\xBF\xD0\xBB\xD0\xBE", "<21.5 & up>", "\xC2\xB0" "C"},
                               {"", "x;y", "end"}};
    for (Integer r = 0; r < 4; ++r)
        for (Integer c = 0; c < 3; ++c)
            g->SetCells(c, r, QString::fromUtf8(texts[r][c]));
    return g;
}

// The text of a document's body (its XML inside the package).
QString DocumentXml(const QString& File)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                        QStringLiteral("import sys,zipfile;sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))"),
                                        File});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of a document's tables as an independent reader sees them (its
// XML inside the package): "table.row.col=text|alignment" each, the
// paragraphs of a cell joined by "/", a line break as "\n", a paragraph's
// alignment as the document writes it ("-" for none).
QStringList DocumentCells(const QString& File)
{
    const QString script = QStringLiteral(
        "import sys, zipfile, xml.etree.ElementTree as E\n"
        "w = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
        "body = E.fromstring(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))\n"
        "for t, tbl in enumerate(body.iter(w + 'tbl')):\n"
        "    for r, tr in enumerate(tbl.findall(w + 'tr')):\n"
        "        for c, tc in enumerate(tr.findall(w + 'tc')):\n"
        "            texts, aligns = [], []\n"
        "            for p in tc.findall(w + 'p'):\n"
        "                text = ''\n"
        "                for e in p.iter():\n"
        "                    if e.tag == w + 't': text += e.text or ''\n"
        "                    elif e.tag == w + 'br': text += '\\\\n'\n"
        "                texts.append(text)\n"
        "                jc = p.find(w + 'pPr/' + w + 'jc')\n"
        "                aligns.append('-' if jc is None else jc.get(w + 'val'))\n"
        "            print('%d.%d.%d=%s|%s' % (t, r, c, '/'.join(texts), '/'.join(aligns)))\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, File});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The text of a document as LibreOffice gives it (its plain-text export,
// run apart from the exchange's own office process), one line a paragraph.
QStringList OfficeText(const QString& File)
{
    QTemporaryDir out;
    QProcess p;
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
             QStringLiteral("--outdir"), out.path(), File});
    p.waitForFinished(120000);
    QFile text(out.filePath(QFileInfo(File).completeBaseName() + QStringLiteral(".txt")));
    if (!text.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(text.readAll());
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
}

// The cells of a workbook's first sheet as an independent reader sees them
// (its XML inside the package): "A1=text" each, in the file's order, a
// line break inside a text as "\n".
QStringList SheetCells(const QString& File)
{
    const QString script = QStringLiteral(
        "import sys, zipfile, xml.etree.ElementTree as E\n"
        "ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "shared = []\n"
        "if 'xl/sharedStrings.xml' in z.namelist():\n"
        "    for si in E.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):\n"
        "        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))\n"
        "for c in E.fromstring(z.read('xl/worksheets/sheet1.xml')).iter('{%s}c' % ns['m']):\n"
        "    v = c.find('m:v', ns)\n"
        "    if v is None: continue\n"
        "    t = shared[int(v.text)] if c.get('t') == 's' else v.text\n"
        "    print(c.get('r') + '=' + t.replace('\\n', '\\\\n'))\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, File});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ExGridOffice, WorkbookWithTwoSheetsIsWrittenListedAndRead)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("meters.xlsx"));
    auto g = Meters();
    g->SaveToXLSSheet(file, QStringLiteral("Meters"));
    auto totals = std::make_unique<TExStringGrid>(nullptr);
    totals->SetColCount(2);
    totals->SetRowCount(2);
    totals->SetCells(0, 0, QStringLiteral("Total"));
    totals->SetCells(1, 1, QStringLiteral("42"));
    totals->SaveToXLSSheet(file, QStringLiteral("Totals"));

    const std::unique_ptr<TStringList> sheets = g->GetXLSSheets(file);
    ASSERT_NE(sheets, nullptr);
    EXPECT_GE(sheets->IndexOf(QStringLiteral("Meters")), 0);
    EXPECT_GE(sheets->IndexOf(QStringLiteral("Totals")), 0);

    TExStringGrid back(nullptr);
    back.LoadFromXLSSheet(file, QStringLiteral("Meters"));
    ASSERT_EQ(back.ColCount(), 3);
    ASSERT_EQ(back.RowCount(), 4);
    for (Integer r = 0; r < 4; ++r)
        for (Integer c = 0; c < 3; ++c)
            EXPECT_EQ(back.Cells(c, r), g->Cells(c, r)) << c << "," << r;
    TExStringGrid other(nullptr);
    other.LoadFromXLSSheet(file, QStringLiteral("Totals"));
    EXPECT_EQ(other.Cells(1, 1), QStringLiteral("42"));
    // Without the fixed cells saved, the sheet lands after one fixed row
    // and column, which the grid keeps.
    TExStringGrid fixed(nullptr);
    fixed.SetSaveFixedCells(false);
    fixed.SetFixedCols(1);
    fixed.SetFixedRows(1);
    fixed.LoadFromXLSSheet(file, QStringLiteral("Totals"));
    EXPECT_EQ(fixed.ColCount(), 3);
    EXPECT_EQ(fixed.RowCount(), 3);
    EXPECT_EQ(fixed.FixedCols(), 1);
    EXPECT_EQ(fixed.FixedRows(), 1);
    EXPECT_EQ(fixed.Cells(1, 1), QStringLiteral("Total"));
    EXPECT_EQ(fixed.Cells(2, 2), QStringLiteral("42"));
    EXPECT_EQ(fixed.Cells(0, 0), QString());

    // A sheet that is not there, and a file that is no workbook: the grid
    // stays, and the file is not replaced by a new workbook.
    EXPECT_THROW(back.LoadFromXLSSheet(file, QStringLiteral("Nope")), DOzeDidoRivar);
    EXPECT_EQ(back.Cells(0, 0), QStringLiteral("Meter"));
    const QString notes = dir.filePath(QStringLiteral("notes.xlsx"));
    const QByteArray garbage("PK\x03\x04 this is no workbook \x01\x02\x03", 28);
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    EXPECT_THROW(back.LoadFromXLS(notes), std::exception);
    EXPECT_EQ(back.Cells(2, 1), QString::fromUtf8("m\xC2\xB3/h"));
    try {
        g->SaveToXLSSheet(notes, QStringLiteral("Meters"));
        ADD_FAILURE() << "no error";
    } catch (const DOzeDidoRivar& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Incorrect XLS file"));
    }
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
    // Saving leaves no file beside the workbook.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ExGridOffice, DocumentGetsTheGridAsATable)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("meters.docx"));
    auto g = Meters();
    g->SetCaption(QStringLiteral("Meter list"));
    g->SaveToDOC(file);
    const QString xml = DocumentXml(file);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:tbl>"))) << xml.left(300).toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Meter list")));
    qsizetype at = 0;
    for (const QString& t : {QStringLiteral("Meter"), QStringLiteral("Flow &quot;main&quot;"), QString::fromUtf8("m³/h"),
                             QString::fromUtf8("Тепло"), QStringLiteral("&lt;21.5 &amp; up&gt;"), QStringLiteral("end")}) {
        const qsizetype p = xml.indexOf(t, at);
        EXPECT_GE(p, 0) << t.toStdString();
        at = std::max(at, p);
    }
    // Appended at the end when the bookmark is not there.
    auto more = std::make_unique<TExStringGrid>(nullptr);
    more->SetColCount(1);
    more->SetRowCount(1);
    more->SetCells(0, 0, QStringLiteral("appended"));
    more->AppendToDoc(file, QStringLiteral("nobookmark"));
    const QString after = DocumentXml(file);
    EXPECT_EQ(after.count(QStringLiteral("<w:tbl>")), 2);
    EXPECT_GT(after.indexOf(QStringLiteral("appended")), after.indexOf(QStringLiteral("end")));
}

// Each cell of the table holds its grid cell's text as it is (numbers stay
// texts, a line break stays one) and its alignment, every paragraph of it;
// a cell the grid leaves empty stays empty.
TEST(ExGridOffice, DocumentTableCellsKeepTheirTextsAndAlignments)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cells.docx"));
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(3);
    const char* texts[3][3] = {{"Meter", "Value", "Unit"}, {"first", "42", "3,5"}, {"x", "", "two\r\nlines"}};
    for (Integer r = 0; r < 3; ++r)
        for (Integer c = 0; c < 3; ++c)
            g.SetCells(c, r, QString::fromUtf8(texts[r][c]));
    g.OnGetAlignment = [](TObject*, Integer ARow, Integer ACol, TAlignment& HA, TVAlignment&) {
        if (ARow > 0)
            HA = ACol == 1 ? taRightJustify : ACol == 2 ? taCenter : taLeftJustify;
    };
    g.SaveToDOC(file);
    // The table's first row takes the document's heading style (centred).
    EXPECT_EQ(DocumentCells(file),
              QStringList({QStringLiteral("0.0.0=Meter|center"), QStringLiteral("0.0.1=Value|center"),
                           QStringLiteral("0.0.2=Unit|center"), QStringLiteral("0.1.0=first|left"),
                           QStringLiteral("0.1.1=42|right"), QStringLiteral("0.1.2=3,5|center"),
                           QStringLiteral("0.2.0=x|left"), QStringLiteral("0.2.1=|right"),
                           QStringLiteral("0.2.2=two/lines|center/center")}));
    // The cell of two lines shows them, one after the other, as LibreOffice
    // reads the file.
    const QStringList lines = OfficeText(file);
    const qsizetype two = lines.indexOf(QStringLiteral("two"));
    ASSERT_GE(two, 0) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.value(two + 1), QStringLiteral("lines")) << lines.join(u'|').toStdString();
}

// A workbook LibreOffice wrote, whose cells break lines with LF alone, reads
// with the grid's CR LF; its CSV then keeps one record per row.
TEST(ExGridOffice, WorkbookTextsTakeTheGridsLineBreaks)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    TExStringGrid g(nullptr);
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/libreoffice-texts.xlsx"));
    ASSERT_EQ(g.RowCount(), 12);
    ASSERT_EQ(g.ColCount(), 3);
    const struct {
        Integer row;
        const char* text;
    } breaks[] = {{3, "line1\r\nline2"}, {4, "lf1\r\nlf2"}, {5, "cr1\r\ncr2"}, {10, "end\"\r\nnext"}};
    for (const auto& b : breaks)
        EXPECT_EQ(g.Cells(1, b.row), QLatin1String(b.text)) << b.row;
    EXPECT_EQ(g.Cells(1, 7), QStringLiteral("   three blanks"));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("texts.csv"));
    g.SaveToCSV(csv, true);
    TExStringGrid back(nullptr);
    back.SetFixedCols(0);
    back.SetFixedRows(0);
    back.LoadFromCSV(csv);
    EXPECT_EQ(back.RowCount(), 12);
    for (Integer r = 0; r < 12; ++r) {
        EXPECT_EQ(back.Cells(1, r), g.Cells(1, r)) << r;
        EXPECT_EQ(back.Cells(2, r), r == 0 ? QStringLiteral("mark") : QStringLiteral("end")) << r;
    }
}

// Writing moves the save range in one call as the cells that hold something:
// a mostly empty grid empties the rest of the range (what the sheet held
// there before goes), and a text breaks its lines with LF whether the grid
// has CR LF, CR or LF.
TEST(ExGridOffice, WorkbookGetsTheCellsThatHoldSomethingWithTheirLineBreaks)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sparse.xlsx"));
    TExStringGrid full(nullptr);
    full.SetColCount(30);
    full.SetRowCount(40);
    for (Integer r = 0; r < 40; ++r)
        for (Integer c = 0; c < 30; ++c)
            full.SetCells(c, r, QStringLiteral("old"));
    full.SaveToXLSSheet(file, QStringLiteral("Sheet1"));
    ASSERT_EQ(SheetCells(file).size(), 30 * 40);

    TExStringGrid sparse(nullptr);
    sparse.SetColCount(30);
    sparse.SetRowCount(40);
    sparse.SetCells(0, 0, QStringLiteral("cr\rlf"));
    sparse.SetCells(1, 0, QStringLiteral("crlf\r\nend"));
    sparse.SetCells(29, 39, QStringLiteral("lf\nend"));
    sparse.SetCells(7, 20, QStringLiteral("two\r\n\rbreaks"));
    sparse.SaveToXLSSheet(file, QStringLiteral("Sheet1"));
    EXPECT_EQ(SheetCells(file), QStringList({QStringLiteral("A1=cr\\nlf"), QStringLiteral("B1=crlf\\nend"),
                                             QStringLiteral("H21=two\\n\\nbreaks"), QStringLiteral("AD40=lf\\nend")}));
}

// A workbook whose used area spans 200 columns by 20,000 rows (the most
// cells a grid may hold) around six cells reads as those cells: the grid
// takes the area's size, each cell
// lands at its place (a formula gives its value, an error value is skipped
// and leaves the grid's text), and a text the grid held where the sheet
// holds nothing is emptied.
TEST(ExGridOffice, WorkbookOfAFewCellsFarApartReadsAsThoseCells)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    TExStringGrid g(nullptr);
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(10);
    g.SetRowCount(10);
    g.SetCells(5, 5, QStringLiteral("held"));
    g.SetCells(1, 1, QStringLiteral("held too"));
    g.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/far-apart.xlsx"));
    ASSERT_EQ(g.ColCount(), 200);
    ASSERT_EQ(g.RowCount(), 20000);
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("first"));
    EXPECT_EQ(g.Cells(199, 19999), QStringLiteral("last"));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("42"));
    EXPECT_EQ(g.Cells(3, 3), QStringLiteral("3") + FormatSettings().DecimalSeparator + u'5');
    EXPECT_EQ(g.Cells(4, 4), QStringLiteral("line1\r\nline2"));
    EXPECT_EQ(g.Cells(5, 5), QString());
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("held too"));  // an error value is skipped
}

// A workbook of two cells, A1 and its last cell XFD1048576 (4,806 bytes),
// asks for a grid of 16,384 x 1,048,576 cells: it is refused with the
// grid's error before the grid changes.
TEST(ExGridOffice, WorkbookAskingForMoreCellsThanAGridHoldsIsRefused)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(2);
    g.SetCells(1, 1, QStringLiteral("held"));
    try {
        g.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/far-cells.xlsx"));
        ADD_FAILURE() << "read";
    } catch (const DOzeDidoRivar& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("$A$1:$XFD$1048576"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("more than a grid may hold")));
    }
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("held"));
}

// The used area of 200 x 20,000 cells fits the grid as it is shown, but
// not with its 1,000 hidden rows and its hidden column beside it: the
// workbook is refused before the grid changes, and read into the grid
// without its hidden rows.
TEST(ExGridOffice, AWorksheetThatFitsOnlyWithoutTheHiddenRowsIsRefused)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    for (const bool hiddenRows : {true, false}) {
        SCOPED_TRACE(hiddenRows ? "rows hidden" : "no rows hidden");
        TExStringGrid g(nullptr);
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        g.SetColCount(3);
        g.SetRowCount(hiddenRows ? 1002 : 2);
        g.SetCells(1, 1, QStringLiteral("held"));
        g.HideColumn(2);
        if (hiddenRows)
            g.HideRows(2, 1001);
        ASSERT_EQ(g.RowCount(), 2);
        if (hiddenRows) {
            EXPECT_THROW(g.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/far-apart.xlsx")), DOzeDidoRivar);
            EXPECT_EQ(g.ColCount(), 2);
            EXPECT_EQ(g.Cells(1, 1), QStringLiteral("held"));
        } else {
            g.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/far-apart.xlsx"));
            EXPECT_EQ(g.ColCount(), 200);
            EXPECT_EQ(g.Cells(199, 19999), QStringLiteral("last"));
        }
    }
}

// Workbooks LibreOffice made from CSV, whose numbers have formats of their
// own, read as the sheet shows them: a date, a time, truth values and a
// percentage as their texts, not the numbers under them; a used area of
// one cell too.
TEST(ExGridOffice, WorkbookValuesReadAsTheSheetShowsThem)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    TExStringGrid g(nullptr);
    g.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/shown-values.xlsx"));
    ASSERT_EQ(g.ColCount(), 4);
    ASSERT_EQ(g.RowCount(), 2);
    const char* shown[2][4] = {{"x", "2024-03-15", "TRUE", "50.00%"}, {"y", "12:30:00 PM", "FALSE", "-1234.5"}};
    for (Integer r = 0; r < 2; ++r)
        for (Integer c = 0; c < 4; ++c)
            EXPECT_EQ(g.Cells(c, r), QLatin1String(shown[r][c])) << c << "," << r;
    TExStringGrid one(nullptr);
    one.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/shown-one.xlsx"));
    EXPECT_EQ(one.Cells(0, 0), QStringLiteral("2024-03-15"));
}

// A sheet used past column ZZ (a cell in AAA1) is read whole, and a grid of
// more than 702 columns, up to a workbook's last column XFD, is written.
TEST(ExGridOffice, ColumnsPastZZAreReadAndWritten)
{
    if (!OfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    TExStringGrid wide(nullptr);
    wide.LoadFromXLS(QStringLiteral(TEST_DATA_DIR "/grid/exchange/wide.xlsx"));
    ASSERT_EQ(wide.ColCount(), 704);
    ASSERT_EQ(wide.RowCount(), 2);
    EXPECT_EQ(wide.Cells(0, 0), QStringLiteral("first"));
    EXPECT_EQ(wide.Cells(702, 0), QStringLiteral("far"));
    EXPECT_EQ(wide.Cells(703, 1), QStringLiteral("beyond"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.xlsx"));
    TExStringGrid g(nullptr);
    g.SetColCount(16384);
    g.SetRowCount(2);
    const struct {
        Integer col, row;
        const char* text;
    } cells[] = {{0, 0, "A"}, {701, 0, "ZZ"}, {702, 0, "AAA"}, {727, 1, "AAZ"}, {728, 1, "ABA"}, {16383, 1, "XFD"}};
    for (const auto& c : cells)
        g.SetCells(c.col, c.row, QLatin1String(c.text));
    g.SaveToXLS(file);
    EXPECT_EQ(SheetCells(file), QStringList({QStringLiteral("A1=A"), QStringLiteral("ZZ1=ZZ"), QStringLiteral("AAA1=AAA"),
                                             QStringLiteral("AAZ2=AAZ"), QStringLiteral("ABA2=ABA"),
                                             QStringLiteral("XFD2=XFD")}));
    TExStringGrid back(nullptr);
    back.LoadFromXLS(file);
    ASSERT_EQ(back.ColCount(), 16384);
    for (const auto& c : cells)
        EXPECT_EQ(back.Cells(c.col, c.row), QLatin1String(c.text)) << c.text;
}
