// Office exchange without the office suite: a missing server gives the
// grid's own error and leaves the cells alone; a database query goes to the
// Access database tool as the grid builds it, and its records fill the grid.
#include "grid/ExGrid.h"

#include "platform/OleAutomation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Puts PATH back when a test ends, also when it fails.
struct TPathGuard {
    QByteArray Saved = qgetenv("PATH");
    ~TPathGuard() { qputenv("PATH", Saved); }
};

// A stand-in for the Access database tool (mdb-sql) in Dir running Script,
// found first on the PATH while the guard lives; the database it is asked
// about, an empty file, is returned.
QString StandInDatabase(const QTemporaryDir& Dir, const QByteArray& Script)
{
    QFile tool(Dir.filePath(QStringLiteral("mdb-sql")));
    if (!tool.open(QIODevice::WriteOnly))
        return {};
    tool.write(Script);
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString db = Dir.filePath(QStringLiteral("meters.mdb"));
    QFile(db).open(QIODevice::WriteOnly);
    qputenv("PATH", Dir.path().toLocal8Bit());
    return db;
}

} // namespace

TEST(ExGridOffice, MissingServersAndDatabasesGiveErrors)
{
    // Without the office suite on the path the grid's own error comes.
    ShutdownOleServers();
    const TPathGuard path;
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    TExStringGrid g(nullptr);
    g.SetCells(1, 1, QStringLiteral("kept"));
    try {
        g.SaveToXLS(empty.filePath(QStringLiteral("x.xlsx")));
        ADD_FAILURE() << "no error";
    } catch (const DOzeDidoRivar& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Excel OLE server not found"));
    }
    try {
        g.SaveToDOC(empty.filePath(QStringLiteral("x.docx")));
        ADD_FAILURE() << "no error";
    } catch (const DOzeDidoRivar& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Word OLE server not found"));
    }
    qputenv("PATH", path.Saved);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("kept"));
    // A database file that is not there.
    EXPECT_THROW(g.LoadFromMDBTable(empty.filePath(QStringLiteral("none.mdb")), QStringLiteral("T")), EOleException);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("kept"));
}

TEST(ExGridOffice, DatabaseQueryFillsTheGridBelowTheFieldNames)
{
    // A stand-in for the Access database tool: it keeps the query it was
    // given and answers with three fields, one text over two lines and an
    // empty value, separated by the character the grid asks for.
    QTemporaryDir dir;
    const QString query = dir.filePath(QStringLiteral("query.txt"));
    const TPathGuard path;
    const QString db = StandInDatabase(
        dir, QStringLiteral("#!/bin/sh\n"
                            "[ \"$1 $2 $3\" = \"-P -F -d\" ] || exit 3\n"
                            "/bin/cat > '%1'\n"
                            "printf 'Id\\037Name\\037Note\\n1\\037Flow\\037line one\\nline two\\n2\\037\\320\\242\\037\\n'\n")
                 .arg(query)
                 .toUtf8());

    TExStringGrid g(nullptr);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    g.SetRowCount(9);
    g.LoadFromMDBTable(db, QStringLiteral("Meters"));

    QFile sent(query);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(sent.readAll()), QStringLiteral("SELECT * FROM Meters\ngo\n"));
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 3);
    const QString expected[3][3] = {{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Note")},
                                    {QStringLiteral("1"), QStringLiteral("Flow"), QStringLiteral("line one\r\nline two")},
                                    {QStringLiteral("2"), QString::fromUtf8("\xD0\xA2"), QString()}};
    for (Integer r = 0; r < 3; ++r)
        for (Integer c = 0; c < 3; ++c)
            EXPECT_EQ(g.Cells(c, r), expected[r][c]) << c << "," << r;
}

// A database answering 70,000 fields, more than a grid may hold, is refused
// before the grid changes: the names of the fields are not written.
TEST(ExGridOffice, DatabaseQueryOfMoreFieldsThanAGridHoldsIsRefused)
{
    QTemporaryDir dir;
    const TPathGuard path;
    const QString db = StandInDatabase(
        dir, "#!/bin/sh\n/bin/cat > /dev/null\n"
             "i=0; while [ $i -lt 70000 ]; do printf 'F%d\\037' $i; i=$((i + 1)); done; printf 'last\\n1\\n'\n");
    TExStringGrid g(nullptr);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    g.SetColCount(2);
    g.SetRowCount(3);
    g.SetCells(1, 0, QStringLiteral("held"));
    EXPECT_THROW(g.LoadFromMDBTable(db, QStringLiteral("Wide")), DOzeDidoRivar);
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("held"));
}

// A database answer of 2,000 fields fits the grid as it is shown, but not
// with its 2,100 hidden rows and its hidden column beside it: the table and
// the query are refused before the grid changes, and each is read into the
// grid without its hidden rows.
TEST(ExGridOffice, ADatabaseAnswerThatFitsOnlyWithoutTheHiddenRowsIsRefused)
{
    QTemporaryDir dir;
    const TPathGuard path;
    const QString db = StandInDatabase(dir, "#!/bin/sh\n/bin/cat > /dev/null\n"
                                            "i=1; while [ $i -lt 2000 ]; do printf 'F%d\\037' $i; i=$((i + 1)); done; printf 'last\\n1\\n'\n");
    const struct {
        const char* what;
        std::function<void(TExStringGrid&)> read;
    } roads[] = {
        {"a table", [&](TExStringGrid& g) { g.LoadFromMDBTable(db, QStringLiteral("Wide")); }},
        {"a query", [&](TExStringGrid& g) { g.LoadFromMDBSQL(db, QStringLiteral("SELECT * FROM Wide")); }},
    };
    for (const auto& road : roads)
        for (const bool hiddenRows : {true, false}) {
            SCOPED_TRACE(testing::Message() << road.what << (hiddenRows ? ", rows hidden" : ", no rows hidden"));
            TExStringGrid g(nullptr);
            g.SetFixedCols(0);
            g.SetFixedRows(1);
            g.SetColCount(3);
            g.SetRowCount(hiddenRows ? 2103 : 3);
            g.SetCells(1, 0, QStringLiteral("held"));
            g.HideColumn(2);
            if (hiddenRows)
                g.HideRows(3, 2102);
            ASSERT_EQ(g.RowCount(), 3);
            if (hiddenRows) {
                EXPECT_THROW(road.read(g), DOzeDidoRivar);
                EXPECT_EQ(g.ColCount(), 2);
                EXPECT_EQ(g.Cells(1, 0), QStringLiteral("held"));
            } else {
                road.read(g);
                EXPECT_EQ(g.ColCount(), 2000);
                EXPECT_EQ(g.Cells(1999, 0), QStringLiteral("last"));
            }
        }
}
