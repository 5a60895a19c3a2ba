/*
 * Tests loading and saving of the settings file that Setting_File() places under Exe_Folder. The
 * fixture points Exe_Folder at a fresh temporary folder and fills every settings global with a
 * stale value. A Load_Setting that falls back to defaults therefore visibly overwrites them. Tests
 * write raw bytes to the file, call Load_Setting or Save_Setting, and compare the globals or the
 * XML tree written. Loops call SetUp again between cases to reset the globals, while the temporary
 * folder and any file in it stay.
 */
#include "shell/Settings.h"

#include "BrokenFiles.h"

#include "shell/UComon.h"

#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class SettingsFile : public testing::Test {
protected:
    // Tests also call this between cases. It reuses the same temporary folder, so a file from the
    // previous case remains until Write replaces it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Setting_File() follows Exe_Folder, so every read and write in a test stays inside the
        // temporary folder.
        Exe_Folder = dir.path();
        // Values a previous run would have left, so that defaults show.
        Project_Name = "stale";
        Project_Folder = "/stale";
        Last_IP_Address = "1.1.1.1";
        Language_Name = "stale";
        Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Double_Click_Auto_Size = true;
    }

    // Replaces the whole settings file. WriteOnly truncates an existing QFile, so no tail of a
    // longer earlier content is left behind.
    void Write(const QByteArray& content)
    {
        QFile f(Setting_File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Gives empty bytes when the file cannot be opened, so a missing file and an empty file
    // compare alike.
    QByteArray Read()
    {
        QFile f(Setting_File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Static because it checks only the globals. Every case in which a load must fail compares
    // against these values.
    static void ExpectDefaults()
    {
        EXPECT_EQ(Project_Name, "");
        EXPECT_EQ(Project_Folder, "");
        EXPECT_EQ(Last_IP_Address, "192.168.2.205");
        EXPECT_EQ(Language_Name, "English");
        EXPECT_FALSE(Enable_Internet);
        EXPECT_FALSE(Enable_Update);
        EXPECT_FALSE(Enable_Jump_Field_Tables);
        EXPECT_FALSE(Double_Click_Auto_Size);
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFile, MissingEmptyOrBrokenFileGivesDefaults)
{
    {
        SCOPED_TRACE("missing");
        Load_Setting();
        ExpectDefaults();
    }
    // Empty, blank, cut-off, non-XML and mismatched-tag contents must each be rejected as a whole,
    // leaving the defaults rather than part of a tree.
    const char* broken[] = {"", "   \n", "<Conf_Settings><lastproj>", "not xml at all", "<a></b>"};
    for (const char* content : broken) {
        SCOPED_TRACE(content);
        // Restores the stale values, so a case passes only if Load_Setting itself sets the
        // defaults.
        SetUp();
        Write(content);
        Load_Setting();
        ExpectDefaults();
    }
    // A written file cut short, and random bytes.
    SetUp();
    // Saves the stale values from SetUp, giving a real written file from which BrokenFiles derives
    // the broken variants below.
    Save_Setting();
    const QByteArray written = Read();
    ASSERT_FALSE(written.isEmpty());
    for (const TBrokenFile& b : BrokenFiles(written)) {
        SCOPED_TRACE(b.Name);
        SetUp();
        Write(b.Bytes);
        Load_Setting();
        ExpectDefaults();
    }
}

TEST_F(SettingsFile, EachValueIsReadOnItsOwn)
{
    // One file content per case, with the value each global must hold after loading it. A value
    // the file does not set is expected at its default.
    struct Case {
        const char* xml;
        const char* name; const char* ip; const char* language;
        bool internet, update, jump, autosize;
    };
    const Case cases[] = {
        // only the language
        {"<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
         "", "192.168.2.205", "Deutsch", false, false, false, false},
        // a name New would refuse reopens nothing; the rest is read
        {"<Conf_Settings><lastproj><projectname>..</projectname></lastproj>"
         "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
         "", "192.168.2.205", "Deutsch", false, false, false, false},
        {"<Conf_Settings><lastproj><projectname>../x</projectname></lastproj></Conf_Settings>",
         "", "192.168.2.205", "English", false, false, false, false},
        {"<Conf_Settings><lastproj><projectname>/etc</projectname></lastproj></Conf_Settings>",
         "", "192.168.2.205", "English", false, false, false, false},
        {"<Conf_Settings><lastproj><projectname>a\\b</projectname></lastproj></Conf_Settings>",
         "", "192.168.2.205", "English", false, false, false, false},
        // a comment before the root does not hide it
        {"<!-- saved --><Conf_Settings><lastproj><projectname>Plant.1</projectname></lastproj></Conf_Settings>",
         "Plant.1", "192.168.2.205", "English", false, false, false, false},
        // everything, in another root name (the document element is the root)
        {"<Other><lastproj><projectname>Plant A</projectname></lastproj>"
         "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
         "<lastlang><language>Italiano</language></lastlang>"
         "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
         "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>1</Double_Click_Auto_Size>"
         "</lastinternet></Other>",
         "Plant A", "10.0.0.7", "Italiano", true, true, true, true},
        // flags are true only for exactly "1"
        {"<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update> 1</enable_update>"
         "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>0</Double_Click_Auto_Size>"
         "</lastinternet></Conf_Settings>",
         "", "192.168.2.205", "English", false, false, true, false},
        // no lastinternet: all flags off; leaves at the wrong level do not count
        {"<Conf_Settings><lastproj><projectname>P</projectname></lastproj><enable_internet>1</enable_internet>"
         "</Conf_Settings>",
         "P", "192.168.2.205", "English", false, false, false, false},
        // a present but empty element gives the empty text
        {"<Conf_Settings><lastipadd><ipaddress/></lastipadd><lastlang><language></language></lastlang></Conf_Settings>",
         "", "", "", false, false, false, false},
        // element names are case-sensitive; the first of a name counts
        {"<Conf_Settings><LastProj><projectname>X</projectname></LastProj>"
         "<lastipadd><ipaddress>1.2.3.4</ipaddress><ipaddress>5.6.7.8</ipaddress></lastipadd></Conf_Settings>",
         "", "1.2.3.4", "English", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Each case starts from stale values, so an expected default proves that the load reset
        // that value.
        SetUp();
        Write(c.xml);
        Load_Setting();
        EXPECT_EQ(Project_Name, QString::fromUtf8(c.name));
        EXPECT_EQ(Last_IP_Address, QString::fromUtf8(c.ip));
        EXPECT_EQ(Language_Name, QString::fromUtf8(c.language));
        EXPECT_EQ(Enable_Internet, c.internet);
        EXPECT_EQ(Enable_Update, c.update);
        EXPECT_EQ(Enable_Jump_Field_Tables, c.jump);
        EXPECT_EQ(Double_Click_Auto_Size, c.autosize);
    }
}

TEST_F(SettingsFile, WriteHasTheFixedTreeAndReadsBack)
{
    // With no file present, the save below writes the default values that the tree check compares
    // against.
    Load_Setting();  // no file: defaults
    ASSERT_TRUE(Save_Setting());

    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(Setting_File()));
    // Counts the document's top-level nodes, so a comment or a second element written beside the
    // root fails here.
    ASSERT_EQ(xml.ChildCount(), 1);  // no comment beside the root
    const TXMLNode root = xml.Root();
    EXPECT_EQ(root.NodeName(), "Conf_Settings");
    // Group and leaf names in their required order. values holds each leaf's expected default
    // text, with flags written as 0.
    const QStringList groups = {"lastproj", "lastipadd", "lastlang", "lastinternet"};
    const QList<QStringList> leaves = {{"projectname"}, {"ipaddress"}, {"language"},
                                       {"enable_internet", "enable_update", "enable_jump_field_tables",
                                        "Double_Click_Auto_Size"}};
    const QList<QStringList> values = {{""}, {"192.168.2.205"}, {"English"}, {"0", "0", "0", "0"}};
    // Exactly four groups, each with exactly its listed leaves in order, so an extra or reordered
    // element fails.
    ASSERT_EQ(root.ChildCount(), 4);
    for (int g = 0; g < 4; ++g) {
        const TXMLNode group = root.Child(g);
        EXPECT_EQ(group.NodeName(), groups[g]);
        ASSERT_EQ(group.ChildCount(), leaves[g].size());
        for (int l = 0; l < leaves[g].size(); ++l) {
            EXPECT_EQ(group.Child(l).NodeName(), leaves[g][l]);
            EXPECT_EQ(group.Child(l).Text(), values[g][l]);
        }
    }

    Project_Name = "Plant A";
    Last_IP_Address = "10.1.2.3";
    // A non-ASCII language name checks that the text encoding survives the save and load.
    Language_Name = QString::fromUtf8("Fran\xc3\xa7" "ais");
    Enable_Internet = true;
    Enable_Update = false;
    Enable_Jump_Field_Tables = true;
    Double_Click_Auto_Size = false;
    ASSERT_TRUE(Save_Setting());
    // Resets to stale values before loading, so each expectation below can only come from the
    // file.
    SetUp();
    Load_Setting();
    EXPECT_EQ(Project_Name, "Plant A");
    EXPECT_EQ(Last_IP_Address, "10.1.2.3");
    EXPECT_EQ(Language_Name, QString::fromUtf8("Fran\xc3\xa7" "ais"));
    EXPECT_TRUE(Enable_Internet);
    EXPECT_FALSE(Enable_Update);
    EXPECT_TRUE(Enable_Jump_Field_Tables);
    EXPECT_FALSE(Double_Click_Auto_Size);
}

// The fuzz target's file: a language name with a carriage return written as
// a character reference. Written and read again, the name is the same.
TEST_F(SettingsFile, ACarriageReturnInAValueReadsBackAfterTheWrite)
{
    // Read from the test data folder and written unchanged as the settings file.
    QFile found(QStringLiteral(TEST_DATA_DIR "/shell/fuzz-settings/found/carriage-return-reference"));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    Write(found.readAll());
    Load_Setting();
    // ASSERT, because the round trip below means nothing unless the reference was decoded into a
    // real carriage return.
    ASSERT_EQ(Language_Name, QStringLiteral("Fran\r2ais"));
    ASSERT_TRUE(Save_Setting());
    // Overwritten, so the second load must supply the value again from the file just saved.
    Language_Name = "stale";
    Load_Setting();
    EXPECT_EQ(Language_Name, QStringLiteral("Fran\r2ais"));
}

TEST_F(SettingsFile, FailedWriteKeepsTheOldFile)
{
    Project_Name = "Old";
    ASSERT_TRUE(Save_Setting());
    const QByteArray old = Read();
    ASSERT_TRUE(old.contains("Old"));
    Project_Name = "New";

    // A locked (read-only) file.
    ASSERT_TRUE(QFile::setPermissions(Setting_File(), QFile::ReadOwner));
    QString error;
    // The optional error argument must receive a non-empty message when the save fails.
    EXPECT_FALSE(Save_Setting(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(), old);
    ASSERT_TRUE(QFile::setPermissions(Setting_File(), QFile::ReadOwner | QFile::WriteOwner));

    // A program folder that is gone: no file, no crash.
    Exe_Folder = dir.filePath("gone");
    EXPECT_FALSE(Save_Setting());
    EXPECT_FALSE(QFile::exists(Setting_File()));
}

// No room on the disk: a file size limit stops the write part-way. Disabled
// while the platform's whole-file write still commits the part it wrote
// (its buffered write does not see the short write); enable it with that fix.
TEST_F(SettingsFile, NoRoomKeepsTheOldFile)
{
    Project_Name = "Old";
    ASSERT_TRUE(Save_Setting());
    const QByteArray old = Read();
    Project_Name = "New";

    // The current file size limit is kept so it can be restored right after the save, before any
    // expectation can end the test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the oversized write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // 40 bytes is far below the size of the tree a save writes, so the write stops part-way.
    tiny.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool written = Save_Setting();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(), old);
    // Only the settings file may remain in the folder, so a partial write must not leave another
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Arvinto.xml"});

}

} // namespace
