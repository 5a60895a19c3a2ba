// Texts that ask for a grid larger than a grid may hold, in a few bytes: a
// CSV file of 153 KB (one record of 3,000 fields, 50,000 short ones), the
// same text pasted (into the grid or its selection), dropped (as text or as
// a file) or set as the selection's text, an XML document of one
// wide record and many short ones, a fixed-width text of many lines cut in
// many columns, a database answering 70,000 fields. Every reader that sets
// the grid's counts refuses it with the grid's error before the grid
// changes; a text within the bound still reads. And the CSV writer writes
// a line at a time.
#include "grid/ExGrid.h"
#include "grid/exchange/ExchangeUtil.h"

#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"
#include "grid/ExObjLists.h"
#include "platform/Streams.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GridSnapshot.h"
#include "Keys.h"
#include "ShownReaderGrid.h"

namespace {

// A first record of Wide fields, then Rows records of one field.
QString WideAndLong(QChar Delimiter, Integer Wide, Integer Rows)
{
    QString text = QString(Wide - 1, Delimiter) + QStringLiteral("\r\n");
    text.reserve(text.size() + Rows * 3);
    for (Integer r = 0; r < Rows; ++r)
        text += QStringLiteral("x\r\n");
    return text;
}

void Write(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// A grid of Cols x Rows texts, as the reader meets it.
std::unique_ptr<TExStringGrid> HeldGrid(Integer Cols = 3, Integer Rows = 3)
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(Cols);
    g->SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Cols; ++c)
            g->SetCells(c, r, QStringLiteral("held %1,%2").arg(c).arg(r));
    return g;
}

// An XML document of one record of Wide fields, then Rows records of one.
QString WideXml(Integer Wide, Integer Rows)
{
    QString text = QStringLiteral("<list><r>");
    for (Integer c = 0; c < Wide; ++c)
        text += QStringLiteral("<f>1</f>");
    text += QStringLiteral("</r>");
    for (Integer r = 0; r < Rows; ++r)
        text += QStringLiteral("<r>x</r>");
    return text + QStringLiteral("</list>");
}

struct TReader {
    const char* what;
    std::function<void(TExStringGrid&)> read;
};

// The readers of text into a grid, each given the same Wide x Rows text:
// as CSV (Csv is its file), pasted and set as the selection's text (tab
// separated), as XML and as a fixed-width file of Rows + 1 lines cut in
// Wide + 1 columns.
struct TTextInputs {
    QString Csv, Xml, Fixed;
    QString CsvText, TabText;
    Integer Wide;
};

std::vector<TReader> TextReaders(const TTextInputs& In)
{
    return {
        {"LoadFromCSV", [In](TExStringGrid& g) { g.LoadFromCSV(In.Csv); }},
        {"InsertFromCSV", [In](TExStringGrid& g) { g.InsertFromCSV(In.Csv); }},
        {"LoadFromCSVStream",
         [In](TExStringGrid& g) {
             TMemoryStream ms;
             ms.WriteBuffer(In.CsvText.toLatin1());
             ms.SetPosition(0);
             g.LoadFromCSVStream(&ms);
         }},
        {"PasteFromClipboard",
         [In](TExStringGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             Clipboard()->SetAsText(In.TabText);
             g.PasteFromClipboard();
         }},
        {"PasteSelectionFromClipboard",
         [In](TExStringGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             Clipboard()->SetAsText(In.TabText);
             g.PasteSelectionFromClipboard();
         }},
        {"SetSelectionAsText", [In](TExStringGrid& g) { g.SetSelectionAsText(In.TabText); }},
        {"LoadFromXML", [In](TExStringGrid& g) { g.LoadFromXML(In.Xml); }},
        {"LoadFromFixed",
         [In](TExStringGrid& g) {
             TIntList positions(0, 0);
             for (Integer p = 1; p <= In.Wide + 1; ++p)
                 positions.Add(p);
             g.LoadFromFixed(In.Fixed, &positions);
         }},
    };
}

} // namespace

TEST(ExGridReaderExtent, TextsAskingForMoreThanAGridHoldsAreRefusedOnEveryReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TTextInputs in{dir.filePath(QStringLiteral("wide.csv")), dir.filePath(QStringLiteral("wide.xml")),
                   dir.filePath(QStringLiteral("long.txt")), WideAndLong(u',', 3000, 50000),
                   WideAndLong(u'\t', 3000, 50000), 3000};
    Write(in.Csv, in.CsvText.toLatin1());
    ASSERT_LT(QFileInfo(in.Csv).size(), 160 * 1024);
    // One record of 3,000 fields and 1,400 of one: 4.2 million cells.
    Write(in.Xml, WideXml(3000, 1400).toLatin1());
    Write(in.Fixed, QByteArray(1400 * 2, '\n').replace("\n", "x\n"));
    const std::vector<TReader> readers = TextReaders(in);
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        auto g = HeldGrid();
        const QString before = GridSnapshot(g.get());
        try {
            r.read(*g);
            ADD_FAILURE() << "read";
        } catch (const DOzeDidoRivar& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("more than a grid may hold"))) << e.Message().toStdString();
        }
        EXPECT_EQ(GridSnapshot(g.get()), before);
    }

    // Within the bound: 3,000 fields over 1,000 records read.
    const QString within = dir.filePath(QStringLiteral("within.csv"));
    Write(within, WideAndLong(u',', 3000, 999).toLatin1());
    auto g = HeldGrid();
    g->LoadFromCSV(within);
    EXPECT_EQ(g->ColCount(), 3000);
    EXPECT_EQ(g->RowCount(), 1000);
    EXPECT_EQ(g->Cells(0, 999), QStringLiteral("x"));
}

// A grid keeps its hidden rows and columns beside the shown ones, each
// costing as a shown one: 3 shown columns and rows, one column and 2,100
// rows hidden. A text of 2,000 fields over 2 records fits the bound as the
// grid shows it, 2,001 x 2,102 cells do not. Every reader that sets the
// counts (the cell list from a stream or a file, a whole grid's block, a
// block pasted, and the text readers) counts the hidden ones and refuses
// it before the grid changes; a grid read so would write a list no reader
// takes back.
TEST(ExGridReaderExtent, ATextThatFitsOnlyWithoutTheHiddenRowsAndColumnsIsRefusedOnEveryReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Integer wide = 2000;
    const QString list = dir.filePath(QStringLiteral("wide.cls")), bin = dir.filePath(QStringLiteral("wide.cells"));
    TTextInputs in{dir.filePath(QStringLiteral("wide.csv")), dir.filePath(QStringLiteral("wide.xml")),
                   dir.filePath(QStringLiteral("wide.txt")), WideAndLong(u',', wide, 1), WideAndLong(u'\t', wide, 1), wide};
    Write(in.Csv, in.CsvText.toLatin1());
    Write(in.Xml, WideXml(wide, 1).toLatin1());
    Write(in.Fixed, "x\nx\n");
    // The cell list's size line and one cell, as the grid writes a list: in
    // UTF-16 to a stream, in the 8-bit code page to a file.
    const QString listText = QStringLiteral("%1,2\r\n1,1,far\r\n").arg(wide);
    const QByteArray listBytes(reinterpret_cast<const char*>(listText.utf16()), listText.size() * 2);
    Write(list, listText.toLatin1());
    auto source = HeldGrid(wide, 2);
    source->SaveToBinFile(bin);
    TMemoryStream block;
    source->SaveRectToBinStream(TRect(0, 0, wide - 1, 1), &block);
    const QByteArray blockBytes = QByteArray(static_cast<const char*>(block.Memory()), qsizetype(block.Size()));

    std::vector<TReader> readers = {
        {"LoadFromStream",
         [&](TExStringGrid& g) {
             TMemoryStream ms;
             ms.WriteBuffer(listBytes);
             ms.SetPosition(0);
             g.LoadFromStream(&ms);
         }},
        {"LoadFromFile", [&](TExStringGrid& g) { g.LoadFromFile(list); }},
        {"LoadFromBinFile", [&](TExStringGrid& g) { g.LoadFromBinFile(bin); }},
        {"block pasted",
         [&](TExStringGrid& g) {
             g.Navigation()->SetAllowFmtClipboard(true);
             g.Navigation()->SetAllowClipboardColGrow(true);
             Clipboard()->Clear();
             Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"), blockBytes);
             Integer rows = 0, cols = 0;
             g.PasteFromClipboardAt(1, 1, rows, cols);
         }},
    };
    for (TReader& r : TextReaders(in))
        readers.push_back(std::move(r));
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        auto g = HeldGrid(4, 2103);
        g->HideRows(3, 2102);
        g->HideColumn(3);
        ASSERT_EQ(g->RowCount(), 3);
        ASSERT_EQ(g->ColCount(), 3);
        ASSERT_TRUE(File_Grid_Allowed(wide, 3));
        ASSERT_FALSE(File_Grid_Allowed(g->TotalColCount() + wide - 3, g->TotalRowCount()));
        const QString before = GridSnapshot(g.get());
        EXPECT_ANY_THROW(r.read(*g));
        EXPECT_EQ(GridSnapshot(g.get()), before);
        EXPECT_TRUE(File_Grid_Allowed(g->TotalColCount(), g->TotalRowCount()));
        Clipboard()->Clear();
    }

    // The same readers take the text into the grid without its hidden rows
    // (a pasted line's last field, empty, makes no column).
    for (const auto& r : readers) {
        SCOPED_TRACE(std::string(r.what) + " without hidden rows");
        auto g = HeldGrid(4, 3);
        g->HideColumn(3);
        r.read(*g);
        EXPECT_GE(g->ColCount(), wide - 1);
        Clipboard()->Clear();
    }
}

// The same text as a user gives it to a shown grid: pasted with the key,
// dropped as text where the drop makes rows of its own and where it does
// not, and dropped as a CSV file (whose address the cell dropped on takes,
// as a dropped address). The grid's error box says why, and the grid stays
// as it was: for a text larger than any grid, and for one that fits the
// grid as it is shown but not with its hidden rows and column, which the
// same roads take into the grid without its hidden rows.
TEST(ExGridReaderExtent, TextAskingForMoreThanAGridHoldsIsRefusedWhenPastedOrDropped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct TInput {
        const char* what;
        QString text, csv;
        bool hidden;  // 2,100 rows and a column hidden, without which the text fits
    };
    const TInput inputs[] = {
        {"larger than any grid", WideAndLong(u'\t', 3000, 50000), dir.filePath(QStringLiteral("wide.csv")), false},
        {"fitting only without the hidden rows", WideAndLong(u'\t', 2000, 1), dir.filePath(QStringLiteral("fits.csv")), true},
    };
    Write(inputs[0].csv, WideAndLong(u',', 3000, 50000).toLatin1());
    Write(inputs[1].csv, WideAndLong(u',', 2000, 1).toLatin1());
    const auto drop = [](TShownReaderGrid& shown, const QMimeData& mime) {
        const TPoint at = shown.Middle(2, 2);
        ASSERT_TRUE(TestInput::RoutedDrag(shown.Grid, TestInput::rdEnter, at, &mime));
        TestInput::RoutedDrag(shown.Grid, TestInput::rdDrop, at, &mime);
    };
    const struct {
        const char* what;
        std::function<void(TShownReaderGrid&, const TInput&)> road;
        bool address = false;  // the cell dropped on takes the file's address
    } roads[] = {
        {"Ctrl+V",
         [&](TShownReaderGrid& shown, const TInput& in) {
             Clipboard()->SetAsText(in.text);
             keys::Click(shown.Grid, shown.Middle(2, 2));
             keys::Press('V', TShiftState(ssCtrl));
         }},
        {"text dropped, rows inserted",
         [&](TShownReaderGrid& shown, const TInput& in) {
             shown.Grid->DragDropSettings()->OleInsertRows = true;
             QMimeData mime;
             mime.setText(in.text);
             drop(shown, mime);
         }},
        {"text dropped over the cells",
         [&](TShownReaderGrid& shown, const TInput& in) {
             QMimeData mime;
             mime.setText(in.text);
             drop(shown, mime);
         }},
        {"CSV file dropped",
         [&](TShownReaderGrid& shown, const TInput& in) {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(in.csv)});
             drop(shown, mime);
         },
         true},
    };
    for (const TInput& in : inputs)
        for (const auto& r : roads) {
            SCOPED_TRACE(testing::Message() << r.what << ", " << in.what);
            TShownReaderGrid shown;
            if (in.hidden) {
                shown.Grid->SetColCount(5);
                shown.Grid->SetRowCount(2105);
                shown.Grid->HideRows(5, 2104);
                shown.Grid->HideColumn(4);
                ASSERT_EQ(shown.Grid->ColCount(), 4);
                ASSERT_EQ(shown.Grid->RowCount(), 5);
            }
            const QString before = GridSnapshot(shown.Grid);
            DialogSeam::Clear();
            DialogSeam::QueueAnswer(IDOK);
            r.road(shown, in);
            if (DialogSeam::Shown().size() != 1u) {
                ADD_FAILURE() << DialogSeam::Shown().size() << " error boxes";
                continue;
            }
            EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains(QStringLiteral("more than a grid may hold")))
                << DialogSeam::Shown()[0].Text.toStdString();
            if (r.address) {
                EXPECT_EQ(shown.Grid->Cells(2, 2), QUrl::fromLocalFile(in.csv).toString());
                shown.Grid->SetCells(2, 2, QString());
            }
            EXPECT_EQ(GridSnapshot(shown.Grid), before);
            EXPECT_TRUE(File_Grid_Allowed(shown.Grid->TotalColCount(), shown.Grid->TotalRowCount()));
            if (!in.hidden)
                continue;
            // The same text into the grid with its column hidden only.
            TShownReaderGrid taking;
            taking.Grid->SetColCount(5);
            taking.Grid->HideColumn(4);
            DialogSeam::Clear();
            r.road(taking, in);
            EXPECT_TRUE(DialogSeam::Shown().empty());
            EXPECT_GE(taking.Grid->ColCount(), 2000);
        }
    DialogSeam::Clear();
}

// A grid of 2,000 rows of 10 cells written as CSV goes to the file a line at
// a time: the file holds every line, in the 8-bit code page while the text
// fits it, and in UTF-8 with its byte-order mark once a cell does not,
// the lines before it too; appending keeps the file's lines first.
TEST(ExGridReaderExtent, CsvIsWrittenALineAtATimeInAnEncodingThatKeepsEveryCell)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    TExStringGrid g(nullptr);
    g.SetColCount(10);
    g.SetRowCount(2000);
    for (Integer r = 0; r < 2000; ++r)
        for (Integer c = 0; c < 10; ++c)
            g.SetCells(c, r, QStringLiteral("caf\u00E9 %1.%2").arg(r).arg(c));
    g.SaveToCSV(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.startsWith("caf\xE9 0.0,"));
    EXPECT_EQ(bytes.count("\r\n"), 2000);
    // The last row's first cell does not fit the code page.
    g.SetCells(0, 1999, QString::fromUtf8("\xD0\xA2"));
    g.SaveToCSV(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "caf\xC3\xA9 0.0,"));
    EXPECT_TRUE(bytes.contains("\r\n\xD0\xA2,caf\xC3\xA9 1999.1,"));
    TExStringGrid back(nullptr);
    back.LoadFromCSV(file);
    EXPECT_EQ(back.Cells(0, 1999), QString::fromUtf8("\xD0\xA2"));
    EXPECT_EQ(back.Cells(9, 0), QStringLiteral("caf\u00E9 0.9"));
    // Appended: the file's lines, then the grid's, in the file's encoding.
    g.AppendToCSV(file);
    TExStringGrid twice(nullptr);
    twice.LoadFromCSV(file);
    EXPECT_EQ(twice.RowCount(), 4000);
    EXPECT_EQ(twice.Cells(0, 3999), QString::fromUtf8("\xD0\xA2"));
    // A file that cannot be written is reported and leaves nothing beside it.
    const QString folder = dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_THROW(g.SaveToCSV(folder), EFCreateError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// An owner's progress handler may load the grid afresh while a reader is
// filling it: the reader goes on into the grid as the handler left it, and
// every cell of it stays readable (a merged area of the file included).
TEST(ExGridReaderExtent, AProgressHandlerThatEmptiesTheGridLeavesItWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto src = HeldGrid(4, 60);
    src->MergeCells(1, 40, 2, 3);
    src->AddComment(2, 50, QStringLiteral("note"));
    const QString csv = dir.filePath(QStringLiteral("g.csv")), text = dir.filePath(QStringLiteral("g.txt")),
                  bin = dir.filePath(QStringLiteral("g.bin"));
    src->SaveToCSV(csv);
    src->SaveToFile(text);
    src->SaveToBinFile(bin);
    TMemoryStream part;
    src->SaveRectToBinStream(TRect(0, 30, 3, 59), &part);

    const struct {
        const char* what;
        std::function<void(TExStringGrid&)> read;
    } readers[] = {
        {"LoadFromCSV", [&](TExStringGrid& g) { g.LoadFromCSV(csv); }},
        {"InsertFromCSV", [&](TExStringGrid& g) { g.InsertFromCSV(csv); }},
        {"LoadFromFile", [&](TExStringGrid& g) { g.LoadFromFile(text); }},
        {"LoadFromBinFile", [&](TExStringGrid& g) { g.LoadFromBinFile(bin); }},
        {"LoadAtPointFromBinStream",
         [&](TExStringGrid& g) {
             part.SetPosition(0);
             g.LoadAtPointFromBinStream(TPoint(1, 2), &part);
         }},
    };
    for (const auto& r : readers) {
        for (const Integer at : {1, 50}) {
            SCOPED_TRACE(std::string(r.what) + " emptied at " + std::to_string(at));
            TExStringGrid g(nullptr);
            g.SetColCount(3);
            g.SetRowCount(3);
            Integer calls = 0;
            g.OnFileProgress = [&](TObject*, Integer Progress) {
                if (Progress >= at && calls++ == 0) {
                    g.Clear();
                    g.SetColCount(1);
                    g.SetRowCount(1);
                }
            };
            r.read(g);
            EXPECT_GT(calls, 0);
            EXPECT_GE(g.ColCount(), 1);
            EXPECT_GE(g.RowCount(), 1);
            GridSnapshot(&g);
            for (Integer row = 0; row < g.RowCount(); ++row)
                for (Integer c = 0; c < g.ColCount(); ++c)
                    if (g.IsMergedCell(c, row)) {
                        const TPoint base = g.BaseCell(c, row);
                        EXPECT_TRUE(base.X >= 0 && base.X <= c && base.Y >= 0 && base.Y <= row) << c << "," << row;
                    }
        }
    }
}
