/*
 * Exercises TIniFile against files in a temporary folder: reading a hand-written file with CRLF
 * lines, a comment, padding and quotes; writing values in place; refusing writes that would break
 * a line; and list reads and writes that must match one key at a time. Get returns a file's bytes,
 * or "<missing>" when it cannot be opened, so a missing file never compares equal to an empty one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "platform/StringList.h"

namespace {

QByteArray Get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(IniFileTest, ReadsWhatAnotherProgramWrote)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("old.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sections and keys are looked up without regard to case, and the reads below expect keys
        // and values trimmed of spaces and of one pair of quotes.
        f.write("; settings\r\n[Main]\r\n  Name =  \"quoted value\" \r\nPort=502\r\nHex=$1F\r\nHex2=0xFFFFFFFF\r\n"
                "Bad=12abc\r\nBig=4294967296\r\nFlag=0\r\nOn=7\r\n\r\n[other]\r\nname=second\r\n");
    }
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("main", "NAME", "d"), QStringLiteral("quoted value"));
    EXPECT_EQ(ini.ReadString("Other", "Name", "d"), QStringLiteral("second"));
    EXPECT_EQ(ini.ReadString("Main", "Missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString("Nowhere", "Name", "d"), QStringLiteral("d"));
    // $1F and 0xFFFFFFFF are hexadecimal, the second wrapping to -1 in 32 bits; 12abc is not a
    // number and 4294967296 does not fit 32 bits, so both give the default, as do a text value and
    // a missing key.
    struct { const char* key; Integer expected; } ints[] = {
        {"Port", 502}, {"Hex", 31}, {"Hex2", -1}, {"Bad", -5}, {"Big", -5}, {"Name", -5}, {"Missing", -5},
    };
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInteger("Main", c.key, -5), c.expected) << c.key;
    EXPECT_FALSE(ini.ReadBool("Main", "Flag", true));
    // 7 reads as true and 0 as false.
    EXPECT_TRUE(ini.ReadBool("Main", "On", false));
    EXPECT_TRUE(ini.ReadBool("Main", "Missing", true));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_TRUE(ini.ValueExists("Main", "hex"));
    // The comment line's text is never a key.
    EXPECT_FALSE(ini.ValueExists("Main", "settings"));

    TStringList l;
    ini.ReadSections(&l);
    // Sections come back in file order and with the file's spelling, not the spelling used to look
    // them up.
    EXPECT_EQ(l.CommaText(), QStringLiteral("Main,other"));
    ini.ReadSection("Main", &l);
    EXPECT_EQ(l.CommaText(), QStringLiteral("Name,Port,Hex,Hex2,Bad,Big,Flag,On"));
    ini.ReadSectionValues("other", &l);
    EXPECT_EQ(l.CommaText(), QStringLiteral("name=second"));
}

TEST(IniFileTest, WritesKeepTheRestOfTheFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("new.ini");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("A", "x", "none"), QStringLiteral("none")); // no file yet
    ASSERT_TRUE(ini.WriteString("A", "x", "1"));
    ASSERT_TRUE(ini.WriteInteger("B", "n", -42));
    ASSERT_TRUE(ini.WriteBool("A", "flag", true));
    ASSERT_TRUE(ini.WriteString("a", "X", "changed"));
    // Writing a/X replaced the value of the existing A/x while keeping its spelling; a new section
    // follows a blank line and every line ends in CRLF.
    EXPECT_EQ(Get(path), QByteArray("[A]\r\nx=changed\r\nflag=1\r\n\r\n[B]\r\nn=-42\r\n"));
    EXPECT_EQ(TIniFile(path).ReadInteger("B", "n", 0), -42);

    // Writes that would break the file's lines are refused.
    EXPECT_FALSE(ini.WriteString("A", "x", "two\nlines"));
    EXPECT_FALSE(ini.WriteString("A", "k=v", "1"));
    EXPECT_FALSE(ini.WriteString("A]", "k", "1"));
    EXPECT_FALSE(ini.WriteString("A", " ", "1"));

    ASSERT_TRUE(ini.DeleteKey("A", "flag"));
    ASSERT_TRUE(ini.EraseSection("b"));
    ASSERT_TRUE(ini.WriteString("C", "u", QString::fromUtf8("Grüße ") + QChar(0x4E2D)));
    EXPECT_EQ(TIniFile(path).ReadString("C", "u", ""), QString::fromUtf8("Grüße ") + QChar(0x4E2D));
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadString("A", "x", ""), QStringLiteral("changed"));

    TIniFile nowhere(tmp.filePath("no/such/folder/x.ini"));
    EXPECT_FALSE(nowhere.WriteString("A", "x", "1"));
}

// A list of a value per column is read in one reading of the file and written
// in one rewrite: each value as the call per key reads it, and the file as
// the calls per key in turn leave it.
TEST(IniFileTest, ManyKeysAtOnceAreWhatOneKeyAtATimeIs)
{
    QTemporaryDir tmp;
    const QByteArray text = "; widths\r\n[Main]\r\ncol0=10\r\n  COL1 = \"0x1F\" \r\nCol2=abc\r\nCol1=99\r\nCol3=$FFFFFFFF\r\n\r\n"
                            "[Other]\r\nCol0=5\r\n";
    const auto file = [&](const char* name) {
        const QString path = tmp.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    };
    // Col1 is asked twice and once as col1; the file holds it twice (COL1 quoted hex, then
    // Col1=99), Col2 is not a number and Col4 is absent, so duplicates, quoting and defaults are
    // all compared.
    const QStringList keys = {"Col0", "col1", "Col2", "Col3", "Col4", "Col1"};
    const std::vector<Integer> defaults = {-1, -2, -3, -4, -5, -6};
    for (const char* section : {"Main", "main", "Other", "Nowhere"}) {
        const TIniFile ini(file("read.ini"));
        const std::vector<Integer> many = ini.ReadIntegers(section, keys, defaults);
        ASSERT_EQ(many.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            EXPECT_EQ(many[size_t(i)], ini.ReadInteger(section, keys[i], defaults[size_t(i)])) << section << " " << keys[i].toStdString();
    }
    EXPECT_EQ(NumberedKeys("Col", 3), QStringList({"Col0", "Col1", "Col2"}));

    // Keys there and not there, one twice, in a section there and one not.
    const QStringList writes = {"COL1", "Col9", "Col0", "Col9", " Col7 "};
    const std::vector<Integer> values = {7, 8, -9, 10, 11};
    for (const char* section : {"Main", "Other", "New"}) {
        // Both files start from the same text; the list write and the five single writes must
        // leave identical bytes.
        TIniFile many(file("many.ini")), each(file("each.ini"));
        ASSERT_TRUE(many.WriteIntegers(section, writes, values));
        for (qsizetype i = 0; i < writes.size(); ++i)
            ASSERT_TRUE(each.WriteInteger(section, writes[i], values[size_t(i)]));
        EXPECT_EQ(Get(many.FileName()), Get(each.FileName())) << section;
    }
    // A key the file cannot hold refuses the whole list, the file unchanged.
    TIniFile refused(file("refused.ini"));
    // An invalid key anywhere, or fewer values than keys, fails the call before anything is
    // written.
    EXPECT_FALSE(refused.WriteIntegers("Main", {"Col0", "k=v"}, {1, 2}));
    EXPECT_FALSE(refused.WriteIntegers("Main", {"Col0", "Col1"}, {1}));
    EXPECT_EQ(Get(refused.FileName()), text);
}

} // namespace
