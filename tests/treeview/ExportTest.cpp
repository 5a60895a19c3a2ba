// The string tree's exports: HTML, RTF and CSV of a tree with columns
// compared with expected files, the rules of each format on small trees,
// the clipboard's HTML envelope, the export events and the clipboard
// formats read back.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TreeFixture.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Locale.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/transfer/NodeTreeDataObject.h"
#include "treeview/transfer/NodeTreeExport.h"

namespace {
// Reads one expected export from the test data directory. If the file is missing, a failure naming
// it is recorded and an empty array comes back, so the comparison that follows also fails instead
// of crashing.
QByteArray Expected(const char* Name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/treeview/export/") + QLatin1String(Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
    return f.readAll();
}

// Holds the texts of one node, chosen by the Integer that node stores as its data. OnGetText maps
// column 1 to Value, column 2 to Note and every other column to Name.
struct TRow {
    QString Name, Value, Note;
};

// A tree with three columns and nodes on three levels whose texts carry
// the characters each format must treat specially.
class TExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Metric measurement gives the A4 paper size seen in the RTF header. TearDown resets the
        // settings so that later tests start from the defaults.
        FormatSettings().MetricMeasurement = true;
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 420, 220);
        tree = new TNodeStringTree(form.get());
        tree->SetParent(form.get());
        tree->SetBounds(10, 10, 400, 200);
        tree->Font()->SetName(QStringLiteral("DejaVu Sans"));
        tree->Font()->SetSize(8);
        // Each node's data is a single Integer, the index into rows. Add writes it and OnGetText
        // reads it.
        tree->SetNodeDataSize(sizeof(Integer));
        header = tree->Header();
        header->Font()->SetName(QStringLiteral("DejaVu Sans"));
        header->Font()->SetSize(8);
        // The three columns have widths of 150, 100 and 80 and one of each alignment, so each
        // format writes its left, right and centre marks.
        const struct {
            const char* text;
            Integer width;
            TAlignment align;
        } defs[3] = {{"Name", 150, taLeftJustify}, {"Value", 100, taRightJustify}, {"Note", 80, taCenter}};
        for (const auto& d : defs) {
            TNodeTreeColumn* c = header->Columns()->Add();
            c->SetText(QLatin1String(d.text));
            c->SetWidth(d.width);
            c->SetAlignment(d.align);
        }
        // Adds hoVisible to the header's existing options. The CSV and HTML checks below expect a
        // header row.
        header->SetOptions(header->Options() | hoVisible);
        // Only normal text is answered; other text types leave text untouched. Column 0, and any
        // column other than 1 and 2, gets the Name.
        tree->OnGetText = [this](TBaseNodeTree* t, PDataNode n, TColumnIndex column, TNSTTextType type, QString& text) {
            if (type != ttNormal)
                return;
            const TRow& r = rows[*t->GetNodeData<Integer>(n)];
            text = column == 1 ? r.Value : column == 2 ? r.Note : r.Name;
        };
        // The owner shows registers in bold.
        tree->OnPaintText = [](TBaseNodeTree* t, TCanvas* canvas, PDataNode n, TColumnIndex column, TNSTTextType) {
            // Top-level nodes are level 0, so only Register A, at level 1, turns bold in the main
            // column. The HTML test checks that bold style.
            if (t->GetNodeLevel(n) == 1 && column == 0)
                canvas->Font()->SetStyle(fsBold);
        };
        // Meter 1 holds Register A, which holds the Temp node at level 2. Café € is a second
        // top-level node, so the deepest level is 2. FullExpand makes all four nodes visible.
        meter1 = Add(nullptr, 0);
        reg = Add(meter1, 1);
        Add(reg, 2);
        meter2 = Add(nullptr, 3);
        tree->FullExpand();
    }
    void TearDown() override
    {
        // Clearing the clipboard keeps one test's copied data away from the next test. The form is
        // destroyed before the settings are reset.
        QGuiApplication::clipboard()->clear();
        form.reset();
        ResetFormatSettings();
    }
    // Appends a child under parent, or a top-level node when parent is null, and stores the row
    // index in the node's data.
    PDataNode Add(PDataNode parent, Integer row)
    {
        PDataNode n = tree->AddChild(parent);
        *tree->GetNodeData<Integer>(n) = row;
        return n;
    }

    // The indices follow the order of the Add calls in SetUp. Row 0 has a comma and double quotes,
    // row 1 an empty note, row 2 a '<' and a CRLF, and row 3 non-ASCII characters and a comma.
    std::vector<TRow> rows{
        {QStringLiteral("Meter 1"), QStringLiteral("12,5"), QStringLiteral("say \"hi\"")},
        {QStringLiteral("Register A"), QStringLiteral("7"), QString()},
        {QStringLiteral("Temp < 5 \u00B0C"), QStringLiteral("-3"), QStringLiteral("line1\r\nline2")},
        {QStringLiteral("Caf\u00E9 \u20AC"), QStringLiteral("0"), QStringLiteral("a, b")},
    };
    std::unique_ptr<TForm> form;
    TNodeStringTree* tree = nullptr;
    TNtHeader* header = nullptr;
    PDataNode meter1 = nullptr, reg = nullptr, meter2 = nullptr;
};
} // namespace

// HTML and CSV are encoded as UTF-8 before the comparison, while the RTF export is already bytes.
TEST_F(TExportTest, ATreeWithColumnsExportsAsTheExpectedFiles)
{
    EXPECT_EQ(tree->ContentToHTML(tstAll, QStringLiteral("Meters")).toUtf8(), Expected("columns.html"));
    EXPECT_EQ(tree->ContentToRTF(tstAll), Expected("columns.rtf"));
    EXPECT_EQ(tree->ContentToText(tstAll, QLatin1Char(',')).toUtf8(), Expected("columns.csv"));
}

TEST_F(TExportTest, CsvQuotesFieldsWithTheSeparatorAQuoteOrALineBreak)
{
    // Splitting on CRLF also splits row 2's quoted two-line note, so lines[3] and lines[4] are one
    // record.
    const QStringList lines = tree->ContentToText(tstAll, QLatin1Char(',')).split(QStringLiteral("\r\n"));
    // The header line: the main column followed by two indentation separators.
    EXPECT_EQ(lines[0], QStringLiteral("Name,,,Value,Note"));
    // A comma is quoted, and so is a double quote, doubled.
    EXPECT_EQ(lines[1], QStringLiteral("Meter 1,,,\"12,5\",\"say \"\"hi\"\"\""));
    // Register A sits at level 1: one empty field before it and one after it fill the three
    // main-column slots. Its empty Note is written with no quotes.
    EXPECT_EQ(lines[2], QStringLiteral(",Register A,,7,"));
    // A line break inside a field keeps the record on one row.
    EXPECT_EQ(lines[3], QStringLiteral(",,Temp < 5 \u00B0C,-3,\"line1"));
    EXPECT_EQ(lines[4], QStringLiteral("line2\""));
    // No node selected: no levels to make room for.
    EXPECT_EQ(tree->ContentToText(tstSelected, QStringLiteral(";")), QStringLiteral("Name;Value;Note\r\n"));
    // ContentToUnicode with a tab character gives the same text as ContentToText with a
    // one-character tab string.
    EXPECT_EQ(tree->ContentToUnicode(tstAll, QLatin1Char('\t')), tree->ContentToText(tstAll, QStringLiteral("\t")));
}

// Texts with quotes, read back by Python's csv reader from the CSV export,
// with columns and without.
TEST_F(TExportTest, CsvReadsBackInPythonsCsvReader)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // Row 0 now has quotes at the edges of fields and a quote directly before a line break. A
    // reader only recovers these if quoting and doubling are consistent.
    rows[0] = {QStringLiteral("\"quoted\""), QStringLiteral("a \"b\" c"), QStringLiteral("\"\r\nx")};
    QTemporaryDir dir;
    // Writes the export as UTF-8 to the same file each time, truncating it, and has python3 print
    // the parsed records as JSON. newline='' lets the reader keep CRLFs inside quoted fields. If
    // python fails, the output does not parse and an empty array comes back.
    auto pythonRows = [&](const QString& Text) {
        QFile f(dir.filePath(QStringLiteral("tree.csv")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Text.toUtf8());
        f.close();
        QProcess p;
        p.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import csv,json,sys;print(json.dumps(list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))))"),
                 f.fileName()});
        // Waits at most 60 seconds for the reader.
        p.waitForFinished(60000);
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    };
    const QJsonArray withColumns = pythonRows(tree->ContentToText(tstAll, QLatin1Char(',')));
    // The five records are the header and the four nodes; the embedded line breaks stay inside
    // their fields.
    ASSERT_EQ(withColumns.size(), 5);
    // Record 1 is Meter 1. Its Value is field 3 because the main column takes fields 0 to 2.
    const QJsonArray meter = withColumns[1].toArray();
    EXPECT_EQ(meter[0].toString(), QStringLiteral("\"quoted\""));
    EXPECT_EQ(meter[3].toString(), QStringLiteral("a \"b\" c"));
    EXPECT_EQ(meter[4].toString(), QStringLiteral("\"\r\nx"));
    // No separator given: the fields are kept apart by commas all the same.
    EXPECT_EQ(pythonRows(tree->ContentToText(tstAll, QString())), withColumns);
    // Deleting the item at index 0 until the count reaches zero empties the header. The export
    // then has no header record, which leaves four records.
    while (header->Columns()->Count() > 0)
        delete header->Columns()->Items(0);
    const QJsonArray plain = pythonRows(tree->ContentToText(tstAll, QLatin1Char(',')));
    ASSERT_EQ(plain.size(), 4);
    EXPECT_EQ(plain[0].toArray()[0].toString(), QStringLiteral("\"quoted\""));
}

TEST_F(TExportTest, WithoutColumnsEachNodeIsOneCellIndentedByItsLevel)
{
    // Empties the header the same way, leaving a tree with no columns.
    while (header->Columns()->Count() > 0)
        delete header->Columns()->Items(0);
    // Each text is preceded by one tab per level, and no header line is written.
    EXPECT_EQ(tree->ContentToText(tstAll, QStringLiteral("\t")),
              QStringLiteral("Meter 1\r\n\tRegister A\r\n\t\tTemp < 5 \u00B0C\r\nCaf\u00E9 \u20AC\r\n"));
    const QString html = tree->ContentToHTML(tstAll);
    EXPECT_EQ(html.count(QStringLiteral("<tr")), 4) << "no header row, one row per node";
    // The top-level cell spans three columns, one for each of the levels 0 to 2.
    EXPECT_TRUE(html.contains(QStringLiteral(" <td class=\"normalborder\"  height=\"18px\" align=left colspan=\"3\">Meter 1</td>")));
    const QByteArray rtf = tree->ContentToRTF(tstAll);
    // A single \cellx bounds the single cell. Its right edge is the client width at 15 twips per
    // pixel; for example, 400 pixels would give 6000.
    EXPECT_EQ(rtf.count("\\cellx"), 1);
    EXPECT_TRUE(rtf.contains("\\cellx" + QByteArray::number(qRound(tree->ClientWidth() * 15.0))));
}

TEST_F(TExportTest, HtmlIndentsByLevelAndSpansTheMainColumn)
{
    // The main column in a colour of its own: its indentation cells take it.
    TNodeTreeColumn* name = header->Columns()->Items(0);
    // With coParentColor cleared, the column's own colour is used. The yellow appears as #FFFF00
    // in the cells below.
    name->SetOptions(name->Options() & ~coParentColor);
    name->SetColor(clYellow);
    const QString html = tree->ContentToHTML(tstAll);
    // MaxLevel 2: the header's main cell spans three columns.
    EXPECT_TRUE(html.contains(QStringLiteral("<th height=\"%1px\" align=left colspan=\"3\" bgcolor=#D4D0C8 width=\"150px\">Name</th>")
                                  .arg(header->Height())))
        << html.toStdString();
    // A level-1 node: one indentation cell and a span of two, in its own bold font.
    const QString indent = QStringLiteral("<td class=\"noborder\" width=\"18\" height=\"18px\" bgcolor=#FFFF00>&nbsp;</td>");
    EXPECT_TRUE(html.contains(indent + QStringLiteral(" <td class=\"normalborder\"  style=\"{font-family: 'DejaVu Sans'; font-size: 8pt; "
                                                      "font-style: normal; font-weight: bold; text-decoration: none; color: #000000;}\" "
                                                      "height=\"18px\" align=left colspan=\"2\" bgcolor=#FFFF00>Register A</td>")
));
    // A level-2 node: two indentation cells, no span; its text arrives as text.
    EXPECT_TRUE(html.contains(indent + indent + QStringLiteral(" <td class=\"normalborder\"  height=\"18px\" align=left bgcolor=#FFFF00>"
                                                               "Temp &lt; 5 \u00B0C</td>")));
    // ExportMode counts the levels only over the nodes it passes.
    tree->TreeOptions()->SetExportMode(emSelected);
    // meter2 is a top-level node without children, so the deepest exported level is 0, no cell
    // spans, and exactly one data row is written.
    tree->SetSelected(meter2, true);
    // tstAll is passed, yet the emSelected export mode limits the rows to the selected node.
    const QString selected = tree->ContentToHTML(tstAll);
    EXPECT_FALSE(selected.contains(QStringLiteral("colspan")));
    EXPECT_EQ(selected.count(QStringLiteral(" <tr class=\"default\">")), 1);
}

TEST_F(TExportTest, ExportModeFiltersHtmlRtfAndCustomButNotText)
{
    // IsNodeExported answers for a single node under the current export mode.
    TCustomNodeTreeOptions* o = tree->TreeOptions();
    const struct {
        TNtExportMode mode;
        bool top, child, hiddenChild;
    } cases[] = {
        {emAll, true, true, true},
        {emVisibleDueToExpansion, true, true, false},
        {emChecked, false, false, false},
        {emUnchecked, true, true, true},
    };
    // Collapsing Register A hides the Temp node, so emVisibleDueToExpansion drops it. No node is
    // checked, so emChecked exports none of them and emUnchecked exports all of them.
    tree->SetExpanded(reg, false);
    PDataNode hidden = tree->GetFirstChild(reg);
    for (const auto& c : cases) {
        o->SetExportMode(c.mode);
        EXPECT_EQ(tree->IsNodeExported(meter1), c.top) << c.mode;
        EXPECT_EQ(tree->IsNodeExported(reg), c.child) << c.mode;
        EXPECT_EQ(tree->IsNodeExported(hidden), c.hiddenChild) << c.mode;
    }
    o->SetExportMode(emVisibleDueToExpansion);
    EXPECT_FALSE(tree->ContentToRTF(tstAll).contains("\\u84\\'3f"));  // "T" of the hidden "Temp"
    // The text export ignores ExportMode, so the hidden node's text still appears.
    EXPECT_TRUE(tree->ContentToText(tstAll, QStringLiteral(";")).contains(QStringLiteral("Temp")));
}

TEST_F(TExportTest, RtfWritesUnicodeUnitsLineBreaksAndEachFontOnce)
{
    rows[0].Name = QStringLiteral("\u00E9\u20AC\uFFFD");
    // The CRLF inside the note becomes a {\par} group between the characters a and b.
    rows[0].Note = QStringLiteral("a\r\nb");
    const QByteArray rtf = tree->ContentToRTF(tstAll);
    EXPECT_TRUE(rtf.contains(" \\u233\\'3f\\u8364\\'3f\\u-3\\'3f\\cell"));
    EXPECT_TRUE(rtf.contains("\\u97\\'3f{\\par}\\u98\\'3f"));
    // One font, in the table as font 0 and selected once; one colour.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red0\\green0\\blue0;}"
                               "\\paperw16840\\paperh11907\\margl720\\margr720\\margt720\\margb720"));
    EXPECT_EQ(rtf.count("\\f0"), 2);
    // A third font appends to the table and is selected as font 1.
    tree->OnPaintText = [](TBaseNodeTree*, TCanvas* canvas, PDataNode, TColumnIndex column, TNSTTextType) {
        if (column == 2)
            canvas->Font()->SetName(QStringLiteral("DejaVu Serif"));
    };
    // Column 2 is centred, so its cells open with \qc and select font 1.
    const QByteArray two = tree->ContentToRTF(tstAll);
    EXPECT_TRUE(two.contains("{\\f0 DejaVu Sans;}{\\f1 DejaVu Serif;}"));
    EXPECT_TRUE(two.contains("\\qc\\f1 "));
    // Non-metric settings switch the paper to 15840 by 12240 twips.
    FormatSettings().MetricMeasurement = false;
    EXPECT_TRUE(tree->ContentToRTF(tstAll).contains("\\paperw15840\\paperh12240"));
}

TEST_F(TExportTest, TheClipboardHtmlEnvelopeCountsItsBytes)
{
    // With an empty fragment the envelope is 301 bytes long. The header ends at byte 97, where the
    // HTML starts, and the start and end of the fragment are both at 269.
    const QByteArray empty = MakeClipboardHtml(QByteArray());
    EXPECT_TRUE(empty.startsWith("Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000301\r\nStartFragment:00000269\r\nEndFragment:00000269\r\n"));
    EXPECT_EQ(empty.size(), 301);
    const QByteArray fragment = tree->ContentToHTML(tstAll).toUtf8();
    const QByteArray block = tree->ContentToClipboard(QStringLiteral("HTML Format"), tstAll);
    // The block is the 301-byte envelope with the fragment inserted at 269 plus one trailing NUL,
    // which adds up to the fragment size plus 302.
    ASSERT_EQ(block.size(), fragment.size() + 302);
    EXPECT_EQ(block.back(), '\0');
    EXPECT_EQ(block.mid(269, fragment.size()), fragment);
    EXPECT_TRUE(block.mid(97).startsWith("<!DOCTYPE"));
    EXPECT_TRUE(block.left(fragment.size() + 301).endsWith("</body></html>"));
    // EndHTML's eight digits start at offset 41: "Version:1.0\r\n" takes 13 bytes,
    // "StartHTML:00000097\r\n" takes 20 and "EndHTML:" takes 8. The value counts the envelope and
    // the fragment but not the NUL.
    EXPECT_EQ(block.mid(41, 8).toInt(), fragment.size() + 301);
}

TEST_F(TExportTest, ClipboardBlocksOfEachTextFormat)
{
    const QString text = tree->ContentToText(tstAll, QStringLiteral("\t"));
    const QByteArray unicode = tree->ContentToClipboard(QStringLiteral("Unicode text"), tstAll);
    // The block holds two bytes per UTF-16 unit plus a two-byte terminator.
    ASSERT_EQ(unicode.size(), 2 * (text.size() + 1));
    EXPECT_EQ(unicode.right(2), QByteArray(2, '\0'));
    EXPECT_EQ(tree->ContentToClipboard(QStringLiteral("Plain text"), tstAll), text.toUtf8() + '\0');
    // The CSV block takes its separator from the format settings, which is set to ';' here.
    FormatSettings().ListSeparator = QLatin1Char(';');
    EXPECT_EQ(tree->ContentToClipboard(QStringLiteral("CSV"), tstAll), tree->ContentToText(tstAll, QLatin1Char(';')).toUtf8() + '\0');
    EXPECT_EQ(tree->ContentToClipboard(QStringLiteral("Rich Text Format Without Objects"), tstAll), tree->ContentToRTF(tstAll) + '\0');
    // The tree's own data format yields no bytes from ContentToClipboard.
    EXPECT_TRUE(tree->ContentToClipboard(QStringLiteral("Node Tree Data"), tstAll).isEmpty());
}

TEST_F(TExportTest, CustomExportFiresTheEventsInOrder)
{
    QStringList log;
    // Each handler appends a token, so the order of calls can be compared as one string. The
    // export type is printed as a number, which is 6 for the custom export.
    tree->OnBeforeTreeExport = [&](TBaseNodeTree*, TNtExportType t) { log << QStringLiteral("tree(%1)").arg(t); };
    tree->OnAfterTreeExport = [&](TBaseNodeTree*, TNtExportType) { log << QStringLiteral("/tree"); };
    tree->OnBeforeHeaderExport = [&](TBaseNodeTree*, TNtExportType) { log << QStringLiteral("header"); };
    tree->OnAfterHeaderExport = [&](TBaseNodeTree*, TNtExportType) { log << QStringLiteral("/header"); };
    tree->OnColumnExport = [&](TBaseNodeTree*, TNtExportType, TNodeTreeColumn* c) { log << c->Text(); };
    tree->OnBeforeNodeExport = [&](TBaseNodeTree*, TNtExportType, PDataNode n) {
        log << QStringLiteral("before %1").arg(tree->GetNodeLevel(n));
        return false;  // ignored by the custom export
    };
    tree->OnNodeExport = [&](TBaseNodeTree*, TNtExportType, PDataNode) {
        log << QStringLiteral("node");
        return true;
    };
    // With the tree fully expanded, tstVisible covers all four nodes. Each node gets
    // OnBeforeNodeExport and then OnNodeExport, in tree order at levels 0, 1, 2 and 0.
    tree->ContentToCustom(tstVisible);
    EXPECT_EQ(log.join(QLatin1Char(' ')), QStringLiteral("tree(6) header Name Value Note /header before 0 node before 1 node before 2 node "
                                                         "before 0 node /tree"));
    // The HTML export skips what OnBeforeNodeExport refuses; text ignores it.
    log.clear();
    // OnBeforeNodeExport still returns false, so every node row is left out of the HTML.
    EXPECT_EQ(tree->ContentToHTML(tstAll).count(QStringLiteral(" <tr class=\"default\">")), 0);
    // The header, four nodes and the line break inside one quoted field.
    EXPECT_EQ(tree->ContentToText(tstAll, QStringLiteral(",")).count(QStringLiteral("\r\n")), 6);
    // A cancel inside the export ends the walk; the table still closes.
    tree->OnBeforeNodeExport = [&](TBaseNodeTree* t, TNtExportType, PDataNode) {
        // Cancelling while the first node is exported still lets that node, which returns true, be
        // written, so one row appears. OperationCount returning to 0 shows that the export's
        // operation was closed.
        t->CancelOperation();
        return true;
    };
    const QString cut = tree->ContentToHTML(tstAll);
    EXPECT_EQ(cut.count(QStringLiteral(" <tr class=\"default\">")), 1);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("</table>")));
    EXPECT_EQ(tree->OperationCount(), 0u);
}

TEST_F(TExportTest, CopiedNodesReachTheClipboardAsTextCsvHtmlAndRtf)
{
    // Each named format is requested and then read back from the clipboard as a MIME type.
    tree->SetClipboardFormats({QStringLiteral("Plain text"), QStringLiteral("Unicode text"), QStringLiteral("CSV"),
                               QStringLiteral("Rich Text Format"), QStringLiteral("HTML Format")});
    // Multi-select allows both top-level nodes to be selected at once.
    tree->TreeOptions()->SetSelectionOptions(toMultiSelect);
    tree->SetSelected(meter1, true);
    tree->SetSelected(meter2, true);
    tree->CopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The expected contents are rebuilt from the same node set that the copy uses. Café shows that
    // the second selected node is included.
    const QString text = tree->ContentToText(tstCutCopySet, QStringLiteral("\t"));
    EXPECT_TRUE(text.contains(QStringLiteral("Caf\u00E9")));
    EXPECT_EQ(data->text(), text);
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/plain;charset=utf-8"))), text);
    // CSV on the clipboard follows the ListSeparator setting, so the expected bytes are built with
    // that separator.
    EXPECT_EQ(data->data(QStringLiteral("text/csv")), tree->ContentToText(tstCutCopySet, QString(FormatSettings().ListSeparator)).toUtf8());
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), tree->ContentToRTF(tstCutCopySet));
    const QString html = data->html();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE")));
    // The fragment markers enclose exactly the HTML export of the copied nodes.
    EXPECT_TRUE(html.contains(QStringLiteral("<!--StartFragment-->") + tree->ContentToHTML(tstCutCopySet) + QStringLiteral("<!--EndFragment-->")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</html>")));
}

TEST_F(TExportTest, TheCsvFileHoldsTheTopLevelTexts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tree.csv"));
    // Café's Value is emptied; the file writes it as a quoted single space.
    rows[3].Value.clear();
    ASSERT_TRUE(tree->SaveToCSVFile(file, true));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the top-level nodes are written. Every field is quoted and inner quotes are doubled,
    // and there are no indentation fields.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("\"Name\",\"Value\",\"Note\"\r\n\"Meter 1\",\"12,5\",\"say \"\"hi\"\"\"\r\n"
                                                             "\"Caf\u00E9 \u20AC\",\" \",\"a, b\"\r\n"));
}
