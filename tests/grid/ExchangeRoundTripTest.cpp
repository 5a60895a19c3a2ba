// The grid's text exchanges on their hard roads: a cell list written and
// read back gives the texts the grid saved (a fixture the fuzz target found:
// a check box without text travels as its state's text), an XML file nested
// too deep is refused with the reader's reason, and a CSV file that cannot
// be written is named once in the error.
#include "grid/ExGrid.h"

#include "platform/Streams.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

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
