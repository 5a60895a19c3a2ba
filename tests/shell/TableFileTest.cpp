// A table file read and written without a window: the rows a file gives,
// what a failed reading leaves, where a table ends and what the writer
// keeps.
#include "shell/TableEngine.h"

#include "shell/ULanguage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An Enable check box, the key, a required number, a text with a default, a
// column kept blank when its attribute is missing, one not in the file.
constexpr TRuleColumn Columns[] = {
    {"Enable", reCheck, 40, 0, -1, rmDefault, "Y"},
    {"Key", reText, 80, 0, -1},
    {"Number", reText, 60, 0, -1},
    {"Note", reText, 60, 0, -1, rmDefault, "none"},
    {"Kept", reText, 60, 0, -1, rmKeep},
    {nullptr, reCombo, 60, 0, -1, rmKeep},
};
const TRuleTable First{"First", Columns, 0, -1, 2, false};
const TRuleTable Second{"Second", Columns, 0, -1, 2, true};

class TableFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Tables.xml"));
        file.Add(First, 3, 2);
        file.Add(Second, 3, 2);
    }
    void Write(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray Read() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every cell of both tables, row by row, "|" between cells.
    QStringList Cells() const
    {
        QStringList out;
        for (Integer i = 0; i < file.Count(); ++i)
            for (Integer r = 1; r <= 3; ++r) {
                QStringList row;
                for (Integer c = 1; c <= 6; ++c)
                    row << file.Cell(i, c, r);
                out << row.join(u'|');
            }
        return out;
    }

    QTemporaryDir dir;
    QString path;
    TRuleFile description{&path, "Tables", "1.000"};
    TTableFile file{description};
};

TEST_F(TableFile, RowsTakeTheFileDefaultsOrTheBlankAndLeaveOutWhatATableCannotHold)
{
    Write("<Tables><First><!-- a note -->"
          "<row Key=\"a\" Enable=\"N\" Number=\"1\" Note=\"x\" Kept=\"k\"/>"
          "<row Key=\"b\" Number=\"2\"/>"
          "</First><Second>"
          "<row Key=\"c\" Number=\"3\"/><row Key=\"d\" Number=\"4\"/><row Key=\"e\" Number=\"5\"/>"
          "<row Key=\"f\" Number=\"6\"/><row Key=\"g\" Number=\"7\"/>"
          "</Second></Tables>");
    ASSERT_TRUE(file.Load()) << file.Error().toStdString();
    EXPECT_EQ(Cells(), QStringList({"N|a|1|x|k|", "Y|b|2|none||", "|||||", "Y|c|3|none||", "Y|d|4|none||",
                                    "Y|e|5|none||"}));
    EXPECT_EQ(file.Rows(0).size(), 2u);
    // The blank of a column kept blank is marked, so that a window leaves
    // its cell as its show made it; a column not in the file takes its
    // default.
    EXPECT_EQ(file.Rows(0)[1].Kept, quint64(1) << 4);
    EXPECT_EQ(file.Left_Out(0), 0);
    EXPECT_EQ(file.Left_Out(1), 2);
    // A blank row of an Enable table shows its box ticked.
    file.Add(Second, 3, 2);
    EXPECT_EQ(file.Cell(2, 1, 1), "Y");
    EXPECT_EQ(file.Cell(2, 2, 1), "");
}

TEST_F(TableFile, AFailedReadingSaysWhyAndLeavesTheRowsAsTheyWere)
{
    Write("<Tables><First><row Key=\"kept\" Number=\"1\"/></First></Tables>");
    ASSERT_TRUE(file.Load());
    const std::vector<TTableRow> before = file.Rows(0);

    const struct {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"not well-formed", "<Tables><First>", QString()},
        {"another file's root", "<Other/>", QStringLiteral("holds <Other>, not the <Tables> this window reads.")},
        {"text among the rows", "<Tables><First><row Key=\"a\" Number=\"1\"/>row Key=b</First></Tables>",
         QStringLiteral("holds text in <First> that is no row: \"row Key=b\".")},
        {"a required attribute missing", "<Tables><Second><row Key=\"a\" Number=\"1\"/><row Key=\"b\"/></Second></Tables>",
         QStringLiteral("Attribute \"Number\" missing in row 2 of Tables.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        EXPECT_FALSE(file.Load());
        EXPECT_FALSE(file.Error().isEmpty());
        EXPECT_TRUE(file.Error().endsWith(c.error)) << file.Error().toStdString();
        EXPECT_EQ(file.Rows(0), before);
        EXPECT_TRUE(file.Rows(1).empty());
        EXPECT_EQ(Read(), c.bytes);
    }

    // A table the file lacks loads nothing, unless the file requires it.
    Write("<Tables><Second><row Key=\"s\" Number=\"1\"/></Second></Tables>");
    TRuleFile required = description;
    required.Tables_Required = true;
    TTableFile strict(required);
    strict.Add(First, 3, 2);
    strict.Add(Second, 3, 2);
    EXPECT_FALSE(strict.Load());
    EXPECT_EQ(strict.Error(), path + ": no First element");
    ASSERT_TRUE(file.Load());
    EXPECT_TRUE(file.Rows(0).empty());
    EXPECT_EQ(file.Rows(1).size(), 1u);
}

TEST_F(TableFile, OKWritesEachTableToItsEndAndRefusesToDropTextBelowIt)
{
    // A blank key ends the first table; its third row holds only a check
    // box, which the writer may drop.
    Write("<Tables><First>"
          "<row Key=\"a\" Enable=\"Y\" Number=\"1\" Note=\"&lt;&amp;&quot;\" Kept=\" k \"/>"
          "<row Key=\" \" Enable=\"N\" Number=\"\" Note=\"\" Kept=\"\"/>"
          "</First><Second/></Tables>");
    ASSERT_TRUE(file.Load());
    ASSERT_TRUE(file.Save()) << file.Error().toStdString();
    const QByteArray written = Read();
    EXPECT_TRUE(written.contains("<row Enable=\"Y\" Key=\"a\" Number=\"1\" Note=\"&lt;&amp;&quot;\" Kept=\" k \" />"))
        << written.toStdString();
    EXPECT_EQ(written.count("<row "), 1);
    EXPECT_TRUE(written.contains("<!--SW_VERSION = 1.000-->")) << written.toStdString();

    // Read back, the rows written are the rows read, and write the same.
    TTableFile back = file;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.Rows(0).size(), 1u);
    EXPECT_EQ(back.Rows(0)[0], file.Rows(0)[0]);
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(Read(), written);

    // Text below the end is never dropped without a word: the file stays.
    Write("<Tables><First><row Key=\"\" Number=\"1\"/><row Key=\"b\" Number=\"2\"/></First></Tables>");
    const QByteArray kept = Read();
    ASSERT_TRUE(file.Load());
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(file.Error(), Lang_Text(1110) + "1" + Lang_Text(1108));
    EXPECT_EQ(Read(), kept);
}

} // namespace
