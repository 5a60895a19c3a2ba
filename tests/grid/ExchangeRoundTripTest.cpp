// The grid's text exchanges on their hard roads: a cell list written and
// read back gives the texts the grid saved (a fixture the fuzz target found:
// a check box without text travels as its state's text), an XML file nested
// too deep is refused with the reader's reason, and a CSV file that cannot
// be written is named once in the error; every text writer streams its
// lines and still gives one encoding for the whole file.
#include "grid/ExGrid.h"

#include "grid/ExObjLists.h"
#include "platform/Streams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "fuzz/CellListRoundTrip.h"
#include "fuzz/GridFuzz.h"

namespace {

QByteArray ReadFixture(const char* Name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/grid/") + QLatin1String(Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Cell texts holding NULs, tabs and the list's own line-break characters,
// and a checked box whose text the list emptied: what the list writes reads
// back as the texts the grid saved, the box as the grid's CheckTrue.
TEST(CellListRoundTrip, WrittenListReadsBackToTheSameCells)
{
    const QByteArray input = ReadFixture("fuzz-grid-cell-list/found/check-box-state-as-text");
    ASSERT_GT(input.size(), 2);
    // The fuzz target's road: the first byte chose multi-line cells and the
    // stream; the rest is the list.
    auto g = GridFuzz::Sample();
    g->SetMultilineCells(true);
    g->SetSaveFixedCells(false);
    TMemoryStream in;
    in.Write(input.constData() + 1, Int64(input.size() - 1));
    in.SetPosition(0);
    g->LoadFromStream(&in);
    EXPECT_EQ(GridFuzz::CellListRoundTripFault(g.get()), "");
    // The checked box whose text the list emptied travels as the grid's
    // CheckTrue.
    QString saved;
    g->SaveCell(3, 2, saved);
    EXPECT_EQ(saved, g->CheckTrue());
}

TEST(XmlExchange, ADocumentNestedTooDeepIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deep.xml"));
    QByteArray xml = "<list>\n";
    for (int i = 0; i < 1100; ++i)
        xml += "<a>\n";
    for (int i = 0; i < 1100; ++i)
        xml += "</a>";
    xml += "</list>\n";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    TExStringGrid g(nullptr);
    try {
        g.LoadFromXML(file);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The element past the limit stands on line 1001 of the file.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("XMLDOM Parsing error 1 on line 1001: The file \"%1\" nests elements more than 1000 "
                                 "levels deep (line 1001, column 1).")
                      .arg(file));
    }
}

TEST(CsvExchange, AFileThatCannotBeWrittenIsNamedOnce)
{
    QTemporaryDir dir;
    TExStringGrid g(nullptr);
    g.SetCells(1, 1, QStringLiteral("x"));
    // A folder stands where the file should go.
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "unicode" : "8-bit");
        try {
            g.SaveToCSV(dir.path(), unicode);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_EQ(text, QStringLiteral("Cannot create file \"%1\". It is a folder.").arg(dir.path()));
        }
    }
}

// Every text writer sends its lines to the file as it makes them: a
// character the code page lacks in the last row still turns the whole file
// into UTF-8 (the lines already written too), the 8-bit HTML into character
// references, and a file that cannot be written leaves nothing beside it.
TEST(TextWriters, TheLinesWrittenBeforeATextTheCodePageLacksFollowIt)
{
    struct TWriter {
        const char* Name;
        std::function<void(TExStringGrid&, const QString&)> Write;
        bool Html;
    };
    const std::vector<TWriter> writers = {
        {"cell list", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f); }, false},
        {"column-aligned", [](TExStringGrid& g, const QString& f) { g.SaveToASCII(f); }, false},
        {"fixed width",
         [](TExStringGrid& g, const QString& f) {
             TIntList widths(0, 0);
             g.SaveToFixed(f, &widths);
         },
         false},
        {"CSV", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); }, false},
        {"HTML", [](TExStringGrid& g, const QString& f) { g.SaveToHTML(f, false, false); }, true},
    };
    const QString cyrillic = QString::fromUtf8("\xD0\xA2");
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(300);
    for (Integer r = 0; r < 300; ++r)
        g.SetCells(1, r, QStringLiteral("caf\u00E9 %1").arg(r));
    g.SetCells(2, 299, cyrillic);
    for (const TWriter& w : writers) {
        SCOPED_TRACE(w.Name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        w.Write(g, file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (w.Html) {
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }));
            EXPECT_TRUE(bytes.contains("caf&#233; 0"));
            EXPECT_TRUE(bytes.contains("&#1058;"));
            EXPECT_EQ(bytes.count("<TR>"), 300);
        } else {
            ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
            const QString text = QString::fromUtf8(bytes.mid(3));
            EXPECT_TRUE(text.contains(QStringLiteral("caf\u00E9 0")));
            EXPECT_TRUE(text.contains(QStringLiteral("caf\u00E9 299")));
            EXPECT_TRUE(text.contains(cyrillic));
        }
        // A folder where the file should go: an error, and no file made.
        const QString folder = dir.filePath(QStringLiteral("folder"));
        ASSERT_TRUE(QDir().mkdir(folder));
        EXPECT_ANY_THROW(w.Write(g, folder));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
    }
}
