/*
 * Tests the language texts: the grammar of one text line, the built-in English list, and loading
 * language files in several encodings and line ends. They share the globals Language_Folder,
 * Language_Name and Language_Texts, and the tests never restore them. So each test sets the folder
 * and name it needs before calling Load_Language or Load_Language_File. Text() reads whatever list
 * the last load left behind.
 */
#include "shell/ULanguage.h"

#include "BrokenFiles.h"

#include "shell/UComon.h"

#include "Capabilities.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/FormBuild.h"
#include "platform/StringList.h"

#include <linux/capability.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A pilcrow right after "=" opens a text that keeps its blanks up to the next pilcrow or the line
// end. Anywhere else a pilcrow ends the text, so "Hel¶lo" gives "Hel".
const QString kPilcrow = QString(QChar(0x00B6));

TEST(LanguageLine, Grammar)
{
    // sets is whether Parse_Language_Line accepts the line. index and text are checked only when
    // it does.
    struct Case { QString line; bool sets; Integer index; QString text; };
    const QString P = kPilcrow;
    // Among the cases, "STR$A" reads as 10 and a leading "+" is accepted, while "-" and a
    // lowercase "str" are refused. A value that is empty or only blanks is refused, and "/#/" cuts
    // a note off the text.
    const Case cases[] = {
        {"STR12 = Ciao", true, 12, "Ciao"},
        {"STR12=Ciao", true, 1, "Ciao"},            // the character before "=" is never the number's
        {"STR 12 = Ciao", true, 12, "Ciao"},
        {"str12 = Ciao", false, 0, ""},
        {"XSTR12 = Ciao", false, 0, ""},
        {"\t  STR12 = Ciao", true, 12, "Ciao"},
        {"STR12 = Ciao \r", true, 12, "Ciao"},
        {"STR6400 = x", false, 0, ""},
        {"STR6399 = x", true, 6399, "x"},
        {"STR0 = x", true, 0, "x"},
        {"STR-1 = x", false, 0, ""},
        {"STR+5 = x", true, 5, "x"},
        {"STR$A = x", true, 10, "x"},
        {"STR5 =", false, 0, ""},
        {"STR5 =    ", false, 0, ""},
        {"STR5 = a = b", true, 5, "a = b"},
        {"STR5 = Hello /#/ my note", true, 5, "Hello"},
        {"STR5 = " + P + " Hello " + P + " /#/ note", true, 5, " Hello "},
        {"STR5 = " + P, true, 5, ""},
        {"STR5 = Hel" + P + "lo", true, 5, "Hel"},
        {"STR5 = " + P + "   lead", true, 5, "   lead"},
        {"STR9 = " + P + "None Configuration Opened " + P, true, 9, "None Configuration Opened "},
        {"STR5 = /#/ note", false, 0, ""},           // only a comment: the entry keeps its text
        {"STR5 x", false, 0, ""},                    // no "="
        {"STR= x", false, 0, ""},
        {"STR5= x", false, 0, ""},                   // the number text is empty
        {"STRa = x", false, 0, ""},
        {"STR5 5 = x", false, 0, ""},
        {"", false, 0, ""},
        {"/#/ STR5 = x", false, 0, ""},
        {"STR5 = Scan && Decode", true, 5, "Scan && Decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // These values are never valid results. They prove that a refused line writes neither
        // output.
        Integer index = -7;
        QString text = "unchanged";
        // 6400 is the bound: "STR6399" is taken and "STR6400" is refused, so an index must be
        // below it.
        ASSERT_EQ(Parse_Language_Line(c.line, 6400, index, text), c.sets);
        if (c.sets) {
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(index, -7);
            EXPECT_EQ(text, "unchanged");
        }
    }
}

QString Text(Integer n)
{
    // This reads slot n of the global list, so it reflects the last load of any test.
    return Language_Texts->Strings(n);
}

// TEST_DATA_DIR is set at build time. The shell folder holds the Italiano, Deutsch and Francais
// files the cases name.
const QString kData = QStringLiteral(TEST_DATA_DIR "/shell");

void Write_File(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    // In a void helper, ASSERT returns only from the helper. The file is closed when f goes out of
    // scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

TEST(LanguageTexts, BuiltInTexts)
{
    // This resets the list to its 6400 built-in texts, so texts left by earlier tests do not count
    // here.
    Load_Default_Texts();
    ASSERT_EQ(Language_Texts->Count(), 6400);
    EXPECT_EQ(Max_Text_Index, 6400);
    // Slots without a text of their own hold a single blank, except 2592, which is empty. "&&"
    // stays doubled as written.
    const struct { Integer index; const char* text; } cases[] = {
        {0, "Begin"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {15, "New Configuration"},
        {17, "Update Device UDP"},
        {18, "Error! Project not Valid"},
        {20, "Set Communication"},
        {27, "Set BACnet Access"},
        {30, "Error in configuration, Num. Byte not conformed with Max Payload Size"},
        {33, "Scan && Decode"},
        {85, "Create the SNMP MIB for Actual Configuration"},
        {1100, "Row Already used. Do you want to overwrite the values?"},
        {1101, "Error in the Copy values!!! Copy a valid row before Paste it"},
        {1102, "Error!!! Copy a valid row before Paste it"},
        {1103, "File already exists! Do you want to overwrite the file?"},
        {1104, "Error! Please set the Set Communication Parameter before to create the GSD file"},
        {1105, "File already exists. Do you want to overwrite?"},
        // filler slots, the empty slot 2592, and the ends of the list
        {86, " "}, {99, " "}, {1112, " "}, {2592, ""}, {5505, " "}, {5532, " "}, {6399, " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.index), QString::fromLatin1(c.text)) << "text " << c.index;

    // Every text of the main window's block is its own (none is the filler).
    for (Integer i = 0; i <= 85; ++i)
        EXPECT_NE(Text(i).trimmed(), QString()) << "text " << i;
}

// Each case reloads, so every language is read over the built-in texts. The French file leaves
// text 5 at its built-in "Step 5" and makes text 1100 empty.
TEST(LanguageTexts, FilesInEachEncoding)
{
    Language_Folder = kData;
    const QString P = kPilcrow;
    const struct { const char* language; Integer index; QString text; } cases[] = {
        // UTF-8 with a byte-order mark, CR LF line ends
        {"Italiano", 15, "Nuova Configurazione"},
        {"Italiano", 16, QString::fromUtf8("Apri Configurazione gi\xc3\xa0 salvata")},
        {"Italiano", 9, "Nessuna Configurazione Aperta "},
        {"Italiano", 1, "Ciao"},
        {"Italiano", 12, "Information"},
        {"Italiano", 33, "Scansione && Decodifica"},
        // UTF-16LE with a byte-order mark, LF line ends
        {"Deutsch", 15, "Neue Konfiguration"},
        {"Deutsch", 14, QString::fromUtf8("Konfigurator schlie\xc3\x9f" "en")},
        {"Deutsch", 16, "Open Configuration"},
        {"Deutsch", 17, QString::fromUtf8("Ger\xc3\xa4t aktualisieren")},
        // Windows-1252 without a mark, CR line ends
        {"Francais", 9, "Aucune configuration ouverte "},
        {"Francais", 16, QString::fromUtf8("Ouvrir une configuration d\xc3\xa9j\xc3\xa0 cr\xc3\xa9\xc3\xa9" "e")},
        {"Francais", 18, QString::fromUtf8("Erreur ! Projet non valide \xe2\x82\xac")},
        {"Francais", 5, "Step 5"},
        {"Francais", 1100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " text " << c.index);
        Language_Name = QString::fromLatin1(c.language);
        // Language_Name is expected unchanged afterwards, because the file exists. Compare the
        // Klingon test, where the name turns to "English".
        Load_Language();
        EXPECT_EQ(Language_Name, QString::fromLatin1(c.language));
        EXPECT_EQ(Text(c.index), c.text);
        // No file changes the list size, whatever it sets.
        EXPECT_EQ(Language_Texts->Count(), 6400);
    }
}

TEST(LanguageTexts, SwitchingLanguagesStartsFromEnglish)
{
    Language_Folder = kData;
    Language_Name = "Francais";
    Load_Language();
    ASSERT_EQ(Text(15), "Nouvelle configuration");
    // Loading Italian starts again from the built-in texts. Without that reset, text 18 would keep
    // the French value.
    Language_Name = "Italiano";
    Load_Language();
    // Italian sets text 15 but not text 18, which French did.
    EXPECT_EQ(Text(15), "Nuova Configurazione");
    EXPECT_EQ(Text(18), "Error! Project not Valid");
}

// A window that has not made its controls yet makes them under the texts
// of the start when another language is loaded, as it would have had it
// made them at start; the new texts reach it through its own refresh.
TEST(LanguageTexts, AWindowNotShownYetMakesItsControlsUnderTheTextsItWasMadeWith)
{
    Language_Folder = kData;
    Language_Name = "Francais";
    Load_Language();
    TApplication app(nullptr);
    // Only forms made while deferral is on wait to make their controls. It is turned off again at
    // once so later forms build immediately.
    Defer_Form_Build(true);
    auto* waiting = new TForm(&app);
    Defer_Form_Build(false);
    QString made;
    // The step is queued rather than run, as the empty check on the next line shows.
    Form_Build_Step(waiting, [&] { made = Lang_Text(15); });
    ASSERT_TRUE(made.isEmpty());
    Language_Name = "Italiano";
    Load_Language();
    // Load_Language builds the waiting form before it reads the new file. That is why the step
    // sees the French text 15 while the list already holds the Italian one.
    EXPECT_TRUE(Form_Built(waiting));
    EXPECT_EQ(made, "Nouvelle configuration");
    EXPECT_EQ(Text(15), "Nuova Configurazione");
    delete waiting;
}

TEST(LanguageTexts, MissingLanguageFallsBackToEnglish)
{
    Language_Folder = kData;
    Language_Name = "Klingon";
    Load_Language();
    // A missing language falls back to "English". kData holds an English file, so text 15 is that
    // file's "(file)" text.
    EXPECT_EQ(Language_Name, "English");
    EXPECT_EQ(Text(15), "New Configuration (file)");

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Language_Folder = empty.path();
    Language_Name = "Klingon";
    Load_Language();
    EXPECT_EQ(Language_Name, "English");
    // With no English file in the folder, the built-in text stays.
    EXPECT_EQ(Text(15), "New Configuration");
}

TEST(LanguageTexts, TheFileTheOptionsListedLoadsWhateverTheLetterCaseOfItsExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(kData + "/Deutsch.lng", dir.filePath("Deutsch.LNG")));
    ASSERT_TRUE(QFile::copy(kData + "/Italiano.lng", dir.filePath("italiano.Lng")));
    Language_Folder = dir.path();
    // The path returned is the file as it is named on disk, extension case included. An empty
    // string means no file of that name exists.
    EXPECT_EQ(Language_File("Deutsch"), dir.filePath("Deutsch.LNG"));
    EXPECT_EQ(Language_File("Klingon"), QString());
    const struct { const char* name; const char* text15; } cases[] = {
        {"Deutsch", "Neue Konfiguration"}, {"italiano", "Nuova Configurazione"}};
    for (const auto& c : cases) {
        Language_Name = QString::fromLatin1(c.name);
        Load_Language();
        EXPECT_EQ(Language_Name, QString::fromLatin1(c.name));
        EXPECT_EQ(Text(15), QString::fromLatin1(c.text15)) << c.name;
    }
}

TEST(LanguageTexts, AFileThatCannotBeReadIsSaidInABox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Secret.lng");
    Write_File(path, "STR15 = Geheim\n");
    // With all permissions removed, the file can be opened only by a process that may override
    // them. That is the reason the next call drops both capabilities.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    Language_Folder = dir.path();
    Language_Name = "Secret";
    std::string why;
    // WithoutCapabilities returns false, with its reason in why, when the capabilities cannot be
    // dropped. The test then stops instead of passing by reading the file.
    ASSERT_TRUE(testsupport::WithoutCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}, [&] {
        // The answer is queued before the call, so the error box closes without a user.
        DialogSeam::QueueAnswer(IDOK);
        Load_Language();
    }, why)) << why;
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_TRUE(DialogSeam::Shown()[0].Text.contains(path));
    // Only the error-icon bit of the flags is compared.
    EXPECT_EQ(DialogSeam::Shown()[0].Flags & MB_ICONERROR, Cardinal(MB_ICONERROR));
    // The built-in texts stay; the language chosen is kept.
    EXPECT_EQ(Text(15), "New Configuration");
    EXPECT_EQ(Language_Name, "Secret");
}

TEST(LanguageTexts, LaterLinesWinAndBadLinesAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Test.lng");
    // The lines test, in order: a later line wins, an empty value is refused, a line without "STR"
    // is skipped, an index over 6400 is skipped, a note alone is refused, and a last line without
    // a line end is still read.
    Write_File(path, "STR5 = first\nSTR5 = second\nSTR6 =\nnot a text line\nSTR99999 = far\nSTR7 = /#/ only a note\n"
                     "STR8 = last line without a line end");

    Load_Default_Texts();
    // Bad lines do not make the load fail: it returns true because the file was read.
    ASSERT_TRUE(Load_Language_File(path));
    EXPECT_EQ(Text(5), "second");
    // Text 6 keeps its built-in placeholder because "STR6 =" was refused.
    EXPECT_EQ(Text(6), "Step 6");
    EXPECT_EQ(Text(7), "Step 7");
    EXPECT_EQ(Text(8), "last line without a line end");

    // A file that cannot be read leaves the texts as they were.
    QString error;
    // A missing file returns false and fills error.
    EXPECT_FALSE(Load_Language_File(dir.filePath("missing.lng"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder path is refused too, and neither failure touches the list.
    EXPECT_FALSE(Load_Language_File(dir.path(), &error));
    EXPECT_EQ(Text(5), "second");
    EXPECT_EQ(Language_Texts->Count(), 6400);
}

// The empty file, a file cut inside a line and random bytes: the texts are
// read as far as the file bears them, the rest stay as they were, and the
// list keeps its size.
TEST(LanguageTexts, EmptyTruncatedAndRandomFilesChangeOnlyWhatTheyHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray intact = "STR5 = five\r\nSTR6 = six\r\nSTR7 = seven and more\r\n";
    const std::vector<TBrokenFile> files = BrokenFiles(intact);
    // The rows follow the order BrokenFiles returns: empty, cut, random. In the cut file, the
    // second line is read up to its partial line end, so "six" is set and text 7 is never reached.
    const char* const expected[][3] = {
        {"Step 5", "Step 6", "Step 7"},         // empty
        {"five", "six", "Step 7"},              // cut inside the second line end
        {"Step 5", "Step 6", "Step 7"},         // random bytes
    };
    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(files[k].Name);
        const QString path = dir.filePath("Broken.lng");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(files[k].Bytes);
        f.close();
        // The reset before each file keeps texts from the previous file from passing as this
        // file's own.
        Load_Default_Texts();
        // Even empty or random content counts as a file read, so the load returns true.
        EXPECT_TRUE(Load_Language_File(path));
        EXPECT_EQ(Language_Texts->Count(), 6400);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Text(5 + n), QString::fromLatin1(expected[k][n])) << 5 + n;
    }
}

} // namespace
