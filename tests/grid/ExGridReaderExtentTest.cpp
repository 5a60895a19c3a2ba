// Texts that ask for a grid larger than a grid may hold, in a few bytes: a
// CSV file of 153 KB (one record of 3,000 fields, 50,000 short ones), the
// same text pasted or set as the selection's text, an XML document of one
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
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GridSnapshot.h"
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

// A grid of 3 x 3 texts, as the reader meets it.
std::unique_ptr<TExStringGrid> HeldGrid()
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(3);
    g->SetRowCount(3);
    for (Integer r = 0; r < 3; ++r)
        for (Integer c = 0; c < 3; ++c)
            g->SetCells(c, r, QStringLiteral("held %1,%2").arg(c).arg(r));
    return g;
}

} // namespace

TEST(ExGridReaderExtent, TextsAskingForMoreThanAGridHoldsAreRefusedOnEveryReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("wide.csv")), xml = dir.filePath(QStringLiteral("wide.xml")),
                  fixed = dir.filePath(QStringLiteral("long.txt"));
    const QString csvText = WideAndLong(u',', 3000, 50000);
    Write(csv, csvText.toLatin1());
    ASSERT_LT(QFileInfo(csv).size(), 160 * 1024);
    // One record of 3,000 fields and 1,400 of one: 4.2 million cells.
    QString xmlText = QStringLiteral("<list><r>");
    for (Integer c = 0; c < 3000; ++c)
        xmlText += QStringLiteral("<f>1</f>");
    xmlText += QStringLiteral("</r>");
    for (Integer r = 0; r < 1400; ++r)
        xmlText += QStringLiteral("<r>x</r>");
    Write(xml, (xmlText + QStringLiteral("</list>")).toLatin1());
    Write(fixed, QByteArray(1400 * 2, '\n').replace("\n", "x\n"));
    const QString tabText = WideAndLong(u'\t', 3000, 50000);

    const struct {
        const char* what;
        std::function<void(TExStringGrid&)> read;
    } readers[] = {
        {"LoadFromCSV", [&](TExStringGrid& g) { g.LoadFromCSV(csv); }},
        {"InsertFromCSV", [&](TExStringGrid& g) { g.InsertFromCSV(csv); }},
        {"LoadFromCSVStream",
         [&](TExStringGrid& g) {
             TMemoryStream ms;
             ms.WriteBuffer(csvText.toLatin1());
             ms.SetPosition(0);
             g.LoadFromCSVStream(&ms);
         }},
        {"PasteFromClipboard",
         [&](TExStringGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             Clipboard()->SetAsText(tabText);
             g.PasteFromClipboard();
         }},
        {"SetSelectionAsText", [&](TExStringGrid& g) { g.SetSelectionAsText(tabText); }},
        {"LoadFromXML", [&](TExStringGrid& g) { g.LoadFromXML(xml); }},
        {"LoadFromFixed",
         [&](TExStringGrid& g) {
             TIntList positions(0, 0);
             for (Integer p = 1; p <= 3001; ++p)
                 positions.Add(p);
             g.LoadFromFixed(fixed, &positions);
         }},
    };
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

// The same text as a user gives it to a shown grid: pasted with the key and
// dropped where the drop makes rows of its own. The grid's error box says
// why, and the grid stays as it was.
TEST(ExGridReaderExtent, TextAskingForMoreThanAGridHoldsIsRefusedWhenPastedOrDropped)
{
    TShownReaderGrid shown;
    TExStringGrid* g = shown.Grid;
    g->DragDropSettings()->OleInsertRows = true;
    const QString before = GridSnapshot(g);
    const QString text = WideAndLong(u'\t', 3000, 50000);
    const TPoint at = shown.Middle(2, 2);

    Clipboard()->SetAsText(text);
    g->SetFocus();
    TestInput::Click(g, at);
    DialogSeam::Clear();
    DialogSeam::QueueAnswer(IDOK);
    TestInput::KeyDown(g, 'V', TShiftState(ssCtrl));
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains(QStringLiteral("more than a grid may hold")))
        << DialogSeam::Shown()[0].Text.toStdString();
    EXPECT_EQ(GridSnapshot(g), before);

    QMimeData mime;
    mime.setText(text);
    DialogSeam::Clear();
    DialogSeam::QueueAnswer(IDOK);
    ASSERT_TRUE(TestInput::RoutedDrag(g, TestInput::rdEnter, at, &mime));
    TestInput::RoutedDrag(g, TestInput::rdDrop, at, &mime);
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains(QStringLiteral("more than a grid may hold")));
    EXPECT_EQ(GridSnapshot(g), before);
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
