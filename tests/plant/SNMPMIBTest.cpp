// The SNMP MIB file: the whole module from an agent-table fixture, the
// fixed part alone, the lists and flags it reads, and the step with its
// save dialog, overwrite question and errors.
#include "plant/USNMP_MIB.h"

#include "DescriptionFileTest.h"

#include "platform/Dialogs.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace {

class SNMPMIBTest : public TDescriptionFileTest {
protected:
    // Runs the step answering the save dialog with Name.
    static void Step(const QString& Name)
    {
        // Step opens the save dialog through Create_SNMP_MIB, so the file name has to be queued
        // before the call; any answers for the boxes that follow must be queued by the caller
        // before Step.
        TSaveDialog SaveMIB(nullptr);
        DialogSeam::QueueFileName(Name);
        Create_SNMP_MIB(SaveMIB);
    }
};

// The name "agent" has no extension, yet the output is read from agent.mib: the save dialog's
// default extension "mib", checked below, adds it.
TEST_F(SNMPMIBTest, WritesTheWholeModuleFromTheAgentTables)
{
    Use("plant/mib/SNMP_Trap.xml", SNMP_Trap_File);
    Step("agent");
    EXPECT_TRUE(Boxes().isEmpty());
    ExpectSameFile(Read(Out("agent.mib")), Expected("plant/mib/expected.mib"));

    // Only the save dialog was shown here, since the box list is empty, so the first entry is that
    // dialog.
    const TShownDialog& dialog = DialogSeam::Shown().front();
    EXPECT_EQ(dialog.Filter, "Management Information Base (*.mib)|*.mib");
    EXPECT_EQ(dialog.DefaultExt, "mib");
    EXPECT_EQ(dialog.InitialDir, Project_Folder);

    // The lists hold the enabled rows' descriptions, the flags their types.
    EXPECT_EQ(MIB_Read_List->Text(), "temp1\r\n\r\nhum1\r\n");
    EXPECT_EQ(MIB_Write_List->Text(), "setp1\r\n\r\n");
    // A flag is 1 for an integer row and 0 otherwise; the write side's flags start at index 256,
    // the row limit of each side.
    EXPECT_EQ(MIB_Int_Flags[0], 1);
    EXPECT_EQ(MIB_Int_Flags[1], 0);
    EXPECT_EQ(MIB_Int_Flags[2], 1);
    EXPECT_EQ(MIB_Int_Flags[256], 1);
    EXPECT_EQ(MIB_Int_Flags[257], 0);
}

TEST_F(SNMPMIBTest, WithoutTheAgentFileOnlyTheFixedPartIsWritten)
{
    Use("plant/mib/SNMP_Trap.xml", SNMP_Trap_File);
    // The lists are filled first, so the step must empty them itself when the agent file is gone,
    // as the Count check below requires.
    Read_SNMP_Trap_Lists();
    QFile::remove(SNMP_Trap_File);
    Step("fixed.mib");
    EXPECT_TRUE(MIB_Read_List->Count() == 0 && MIB_Write_List->Count() == 0);
    QStringList expected = QString::fromLatin1(Expected("plant/mib/expected.mib")).split("\r\n");
    // The expected text ends with "\r\n", so splitting on it leaves an empty last element, which
    // is dropped.
    expected.removeLast();
    // The trailing space keeps a prefix such as "temp1 " to the object named exactly so; "trapval"
    // has none, so every line starting with it is removed.
    for (const char* varying : {"temp1 ", "bufferinval2 ", "hum1 ", "setp1 ", "bufferoutval2 ", "trapval"})
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const QString& l) { return l.startsWith(QLatin1String(varying)); }),
                       expected.end());
    EXPECT_EQ(Lines(Out("fixed.mib")), expected);

    // Tables without their elements give no objects either.
    Write(SNMP_Trap_File, "<SNMP_Trap/>");
    // The empty file makes the step ask whether to overwrite, hence the queued IDYES.
    Write(Out("fixed.mib"), "");
    DialogSeam::QueueAnswer(IDYES);
    Step("fixed.mib");
    EXPECT_EQ(Lines(Out("fixed.mib")), expected);
}

TEST_F(SNMPMIBTest, EachSideTakesAtMostTheAgentsTwoHundredFiftySixRows)
{
    QString rows;
    // 260 enabled Int rows v1 to v260 on the write side and none on the read side; only v1 to v256
    // may become objects.
    for (int i = 1; i <= 260; ++i)
        rows += QStringLiteral("<row Enable=\"Y\" Type=\"Int\" Description=\"v%1\"/>").arg(i);
    Write(SNMP_Trap_File, ("<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write>" + rows + "</SNMP_Trap_Write></SNMP_Trap>").toUtf8());
    Step("big.mib");
    EXPECT_EQ(MIB_Write_List->Count(), 256);
    const QStringList lines = Lines(Out("big.mib"));
    // The 256th write row is object 256 under bufferoutval.
    EXPECT_TRUE(lines.contains("v256 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current DESCRIPTION \"v256\" ::= { bufferoutval 256 }"));
    EXPECT_FALSE(lines.filter("v257").size());
    EXPECT_EQ(lines.filter("NOTIFICATION-TYPE").size(), 0);
}

TEST_F(SNMPMIBTest, AnExistingFileNeedsYesAndCancelOrErrorsWriteNothing)
{
    Use("plant/mib/SNMP_Trap.xml", SNMP_Trap_File);
    Write(Out("agent.mib"), "old");
    // IDNO to the overwrite question must leave the old content untouched.
    DialogSeam::QueueAnswer(IDNO);
    Step("agent.mib");
    EXPECT_EQ(Read(Out("agent.mib")), "old");
    ASSERT_EQ(Boxes(), QStringList{"File already exists. Do you want to overwrite?"});
    EXPECT_EQ(DialogSeam::Shown().back().Flags, MB_YESNO | MB_ICONQUESTION);

    DialogSeam::Clear();
    DialogSeam::QueueAnswer(IDYES);
    Step("agent.mib");
    EXPECT_TRUE(Read(Out("agent.mib")).startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));

    DialogSeam::Clear();
    TSaveDialog SaveMIB(nullptr);
    // A cancelled save dialog shows no box afterwards: only the dialog itself is recorded.
    DialogSeam::QueueCancel();
    Create_SNMP_MIB(SaveMIB);
    EXPECT_EQ(DialogSeam::Shown().size(), 1u);

    // An agent file that is not well-formed: its error in a box, the old file kept.
    DialogSeam::Clear();
    // The read table is never closed. Answers are consumed in the order the dialogs appear: IDYES
    // for the overwrite question, then IDOK for the error box.
    Write(SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read>");
    Write(Out("agent.mib"), "old");
    DialogSeam::QueueAnswer(IDYES);
    DialogSeam::QueueAnswer(IDOK);
    Step("agent.mib");
    EXPECT_EQ(Read(Out("agent.mib")), "old");
    EXPECT_EQ(DialogSeam::Shown().back().Flags, MB_OK | MB_ICONERROR);

    // A disabled row is not written, whatever its Description.
    DialogSeam::Clear();
    // The disabled row's Description holds a double quote, which would be refused on an enabled
    // row; here it must be neither checked nor written.
    Write(SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"N\" Description=\"a&quot;b\"/>"
                          "<row Enable=\"Y\" Type=\"INT\" Description=\"ok\"/></SNMP_Trap_Read></SNMP_Trap>");
    DialogSeam::QueueAnswer(IDYES);
    Step("agent.mib");
    const QByteArray mib = Read(Out("agent.mib"));
    EXPECT_TRUE(mib.contains("ok OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"ok\""));
    EXPECT_FALSE(mib.contains("a\"b"));
}

TEST_F(SNMPMIBTest, ADescriptionThatIsNoMIBNameOrNamesAnObjectTwiceIsRefusedByItsRow)
{
    // Each Description of an enabled row names its object: a MIB name is a
    // lower-case letter, then letters and digits (at most 64), and no name
    // is defined twice. A row is "Enable|Type|Description".
    const QString long_name = "v" + QString(63, u'9');
    const struct {
        const char* what;
        QStringList read, write;
        // An empty box means the file is expected to be written without an error box.
        QString box;  // how the box begins; empty: written
    } cases[] = {
        {"two words", {"Y|Int|ok", "N|Int|", "Y|Int|two words"}, {}, "Error row 3 [SNMP Read] of SNMP_Trap.xml: the Description \"two words\""},
        {"brace", {}, {"Y|Int|x}y"}, "Error row 1 [SNMP Write] of SNMP_Trap.xml: the Description \"x}y\""},
        {"digit first", {"Y|String|9lives"}, {}, "Error row 1 [SNMP Read] of SNMP_Trap.xml: the Description \"9lives\""},
        {"upper case first", {}, {"Y|Int|Temp"}, "Error row 1 [SNMP Write]"},
        {"double quote", {"Y|Int|say \"hi\""}, {}, "Error row 1 [SNMP Read] of SNMP_Trap.xml: the Description \"say \"hi\"\""},
        {"65 characters", {"Y|Int|" + long_name + "x"}, {}, "Error row 1 [SNMP Read]"},
        {"64 characters", {"Y|Int|" + long_name, "Y|Int|a", "Y|String|"}, {"Y|Int|zZ9"}, ""},
        {"same name both sides", {"Y|Int|temp1"}, {"Y|Int|temp1"},
         "Error row 1 [SNMP Write] of SNMP_Trap.xml: the MIB object name \"temp1\" is taken by row 1 [SNMP Read]"},
        {"a generated name", {"Y|Int|bufferinval2", "Y|Int|"}, {},
         "Error row 2 [SNMP Read] of SNMP_Trap.xml: the MIB object name \"bufferinval2\" is taken by row 1 [SNMP Read]"},
        {"a name of the module", {}, {"Y|Int|data"}, "Error row 1 [SNMP Write] of SNMP_Trap.xml: the MIB object name \"data\" is taken by the module itself"},
        {"a notification's name", {"Y|Int|a", "Y|Int|b"}, {"Y|Int|trapval2"}, "Error row 1 [SNMP Write] of SNMP_Trap.xml: the MIB object name \"trapval2\""},
    };
    // Each entry must have all three fields; the Description is HTML-escaped so that quotes and
    // angle brackets arrive intact as an XML attribute value.
    const auto rows = [](const QStringList& list) {
        QString xml;
        for (const QString& r : list) {
            const QStringList f = r.split(u'|');
            xml += QStringLiteral("<row Enable=\"%1\" Type=\"%2\" Description=\"%3\"/>")
                       .arg(f[0], f[1], f[2].toHtmlEscaped());
        }
        return xml;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(SNMP_Trap_File, ("<SNMP_Trap><SNMP_Trap_Read>" + rows(c.read) + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                               rows(c.write) + "</SNMP_Trap_Write></SNMP_Trap>").toUtf8());
        // The old file exists in every case, so the overwrite question always comes first and
        // takes the queued IDYES.
        Write(Out("agent.mib"), "old");
        DialogSeam::Clear();
        DialogSeam::QueueAnswer(IDYES);
        // The IDOK is queued only when an error box is expected to need an answer.
        if (!c.box.isEmpty())
            DialogSeam::QueueAnswer(IDOK);
        Step("agent.mib");
        if (c.box.isEmpty()) {
            EXPECT_EQ(Boxes(), QStringList{"File already exists. Do you want to overwrite?"});
            // Only the "64 characters" case is written, so its 64-character name must appear as a
            // full object definition.
            EXPECT_TRUE(Read(Out("agent.mib")).contains(("\r\n" + long_name + " OBJECT-TYPE").toLatin1()));
            continue;
        }
        // Nothing is written: the old file stays.
        EXPECT_EQ(Read(Out("agent.mib")), "old");
        // Boxes()[0] is the overwrite question and Boxes()[1] is the error.
        ASSERT_EQ(Boxes().size(), 2);
        EXPECT_TRUE(Boxes()[1].startsWith(c.box)) << Boxes()[1].toStdString();
        EXPECT_EQ(DialogSeam::Shown().back().Flags, MB_OK | MB_ICONERROR);
    }
}

// Runs one of the SNMP tools of Debian's smitools on File, with the small
// stand-in base modules of the test data in its module path; what it said.
QString Run_Smi_Tool(const QString& Program, QStringList Arguments, const QString& File)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // SMIPATH points the tools at the test data's base modules, so the generated module's imports
    // resolve from there.
    environment.insert(QStringLiteral("SMIPATH"), QStringLiteral(TEST_DATA_DIR "/plant/mib/base"));
    process.setProcessEnvironment(environment);
    // Merging the channels lets one readAll return everything the tool printed on standard output
    // and standard error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Program, Arguments << File);
    // The wait is an EXPECT, so a tool that hangs past 30 seconds fails the test but still returns
    // what it printed so far.
    EXPECT_TRUE(process.waitForFinished(30000)) << Program.toStdString();
    return QString::fromLocal8Bit(process.readAll());
}

TEST_F(SNMPMIBTest, AManagersMIBReaderFindsEveryObjectUnderItsNumber)
{
    const QString smilint = QStandardPaths::findExecutable(QStringLiteral("smilint"));
    const QString smidump = QStandardPaths::findExecutable(QStringLiteral("smidump"));
    if (smilint.isEmpty() || smidump.isEmpty())
        GTEST_SKIP() << "smilint and smidump (Debian's smitools) are not installed: scripts/install-deps installs them";

    const QString long_name = "v" + QString(63, u'9');
    Write(SNMP_Trap_File,
          ("<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Type=\"Int\" Description=\"temp1\"/>"
           "<row Enable=\"Y\" Type=\"String\" Description=\"\"/><row Enable=\"N\" Description=\"off\"/>"
           "<row Enable=\"Y\" Type=\"Int\" Description=\"a\"/><row Enable=\"Y\" Type=\"Int\" Description=\"" + long_name +
           "\"/></SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"Y\" Type=\"Int\" Description=\"setp1\"/>"
           "<row Enable=\"Y\" Type=\"String\" Description=\"\"/><row Enable=\"Y\" Type=\"Int\" Description=\"zZ9\"/>"
           "</SNMP_Trap_Write></SNMP_Trap>").toUtf8());
    Step("agent.mib");
    ASSERT_TRUE(Boxes().isEmpty());
    const QString path = Out("agent.mib");
    const QStringList lines = Lines(path);

    // The reader's reports of errors: none on the objects; only the
    // notification lines, whose form the module keeps as it is, are
    // flagged.
    const QString report = Run_Smi_Tool(smilint, {"-s", "-l", "3"}, path);
    // Each report line is taken as "file:line:message"; the line number must point into the
    // written file and at a notification line starting with "trapval".
    for (const QString& message : report.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = message.split(u':');
        ASSERT_GE(parts.size(), 3) << message.toStdString();
        const int line = parts[1].toInt();
        ASSERT_TRUE(line >= 1 && line <= lines.size()) << message.toStdString();
        EXPECT_TRUE(lines[line - 1].startsWith(QLatin1String("trapval"))) << message.toStdString();
    }

    // Every object, with the number of its place under its table.
    QHash<QString, QString> numbers;
    // An identifiers line of this module has four fields after simplifying: the module, the name,
    // its kind and its number; name and number are kept.
    for (const QString& l : Run_Smi_Tool(smidump, {"-k", "-f", "identifiers"}, path).split(u'\n')) {
        const QStringList f = l.simplified().split(u' ');
        if (f.size() == 4 && f[0] == QLatin1String("GATEWAY"))
            numbers.insert(f[1], f[3]);
    }
    // Numbers count only the enabled rows. Read row 1, temp1, is 4.9.1; row 2 has an empty
    // Description and takes the generated name bufferinval2 at 4.9.2; the disabled "off" row is
    // skipped, so "a" is 4.9.3.
    const QString data = "1.3.6.1.4.1.59016.1.1.1.";
    const struct {
        QString name, number;
    } objects[] = {
        {"temp1", "4.9.1"},    {"bufferinval2", "4.9.2"}, {"a", "4.9.3"},   {long_name, "4.9.4"},
        {"setp1", "5.9.1"},    {"bufferoutval2", "5.9.2"}, {"zZ9", "5.9.3"}, {"bufferinblk8", "4.8"},
        {"countout", "3"},
    };
    for (const auto& o : objects)
        EXPECT_EQ(numbers.value(o.name), data + o.number) << o.name.toStdString();
    // The disabled row must give no object at all.
    EXPECT_FALSE(numbers.contains(QStringLiteral("off")));
}

} // namespace
