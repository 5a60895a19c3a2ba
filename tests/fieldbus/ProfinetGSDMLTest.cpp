// The PROFINET GSDML file: the whole document from ParGen.xml, the values
// taken without it, the step that keeps the dialog's name in the chosen
// folder, and the file-name dialog as a user works it.
#include "fieldbus/UProfinetFileName.h"
#include "fieldbus/UProfinetXML.h"

#include "DescriptionFileTest.h"
#include "Screenshot.h"

#include "controls/FxButton.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"
#include "platform/XmlDocument.h"

#include <QDate>
#include <QImage>

namespace {

// The tests run on TDescriptionFileTest's fixture. Name is the file name each test passes to
// Create_GSDML_File, and most tests also queue it as the file dialog's answer.
class ProfinetGSDMLTest : public TDescriptionFileTest {
protected:
    // The profile element: the document begins with a comment.
    static TXMLNode Profile(const TXMLDocument& xml)
    {
        // Only the document's direct children are scanned, so a comment before the root is passed
        // over. A document without this element gives a default-constructed node.
        for (Integer i = 0; i < xml.ChildCount(); ++i)
            if (xml.Child(i).NodeName() == "ISO15745Profile")
                return xml.Child(i);
        return TXMLNode();
    }
    // Begins with the same fixed prefix the file-name dialog shows in L_XML_Fix1.
    const QString Name = QStringLiteral("GSDML-V2.25-Velmora-20250305.xml");
};

TEST_F(ProfinetGSDMLTest, WritesTheWholeDocumentFromParGen)
{
    // Puts the fixture's ParGen.xml at ParGen_File, so the writer takes its values instead of the
    // defaults.
    Use("fieldbus/gsd/ParGen.xml", ParGen_File);
    // The file dialog returns this queued name, so Create_GSDML_File goes on without a user.
    DialogSeam::QueueFileName(Name);
    Create_GSDML_File(Name);
    // No message box was shown: neither an overwrite question nor an error.
    EXPECT_TRUE(Boxes().isEmpty());
    const QByteArray bytes = Read(Out(Name));
    // The file must begin with a three-byte mark. The comparison below uses only the bytes after
    // it.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    ExpectSameFile(bytes.mid(3), Expected("fieldbus/gsdml/expected.xml"));

    // The file is a well-formed document whose station name reads back untrimmed.
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(Out(Name))) << xml.ErrorMessage().toStdString();
    const TXMLNode dap = Profile(xml).FindChild("ProfileBody").FindChild("ApplicationProcess")
                             .FindChild("DeviceAccessPointList").FindChild("DeviceAccessPointItem");
    // The spaces around X survive both writing and reading back, so the writer stores the station
    // name as given.
    EXPECT_EQ(dap.Attribute("DNS_CompatibleName"), " X ");

    // front() is the first dialog shown in this test, the file dialog. Its filter pairs the
    // description with the proposed name, and it opens in the project folder.
    const TShownDialog& dialog = DialogSeam::Shown().front();
    EXPECT_EQ(dialog.Filter, "PROFINET XML (*.xml)|" + Name);
    EXPECT_EQ(dialog.InitialDir, Project_Folder);
}

TEST_F(ProfinetGSDMLTest, ParGenValuesAndTheirDefaults)
{
    // The expected values are the UProfinetXML statics after the read. "no file" and "no elements"
    // both fall back to 1438 and SERIAL. In "blank name" a non-numeric length and a
    // whitespace-only name fall back too.
    const struct {
        const char* what;
        const char* pargen;  // nullptr: no file
        Integer in, out;
        const char* station;
    } cases[] = {
        {"no file", nullptr, 1438, 1438, "SERIAL"},
        {"no elements", "<Par_Gen/>", 1438, 1438, "SERIAL"},
        {"swapped lengths", "<Par_Gen><PROFINET_NB_IN>20</PROFINET_NB_IN><PROFINET_NB_OUT>10</PROFINET_NB_OUT></Par_Gen>",
         20, 10, "SERIAL"},
        {"blank name", "<Par_Gen><PROFINET_NB_IN>x</PROFINET_NB_IN><PROFINET_NAME_STA>   </PROFINET_NAME_STA></Par_Gen>",
         1438, 1438, "SERIAL"},
        {"reserved characters", "<Par_Gen><PROFINET_NAME_STA>a&amp;b&lt;\"c\"</PROFINET_NAME_STA></Par_Gen>",
         1438, 1438, "a&b<\"c\""},
        {"tab and line ends", "<Par_Gen><PROFINET_NAME_STA>a&#13;b\tc\nd</PROFINET_NAME_STA></Par_Gen>", 1438, 1438,
         "a\rb\tc\nd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first keeps each case from seeing the previous case's ParGen.xml.
        QFile::remove(ParGen_File);
        if (c.pargen)
            Write(ParGen_File, c.pargen);
        // Write_GSDML_File writes straight to a path, with no file dialog and no overwrite
        // question.
        Write_GSDML_File(Out("p.xml"));
        EXPECT_EQ(UProfinetXML::PROFINET_NB_IN, c.in);
        EXPECT_EQ(UProfinetXML::PROFINET_NB_OUT, c.out);
        EXPECT_EQ(UProfinetXML::PROFINET_NAME_STA, c.station);
        // Written where the document says: input length from NB_OUT, output from NB_IN.
        TXMLDocument xml;
        ASSERT_TRUE(xml.LoadFromFile(Out("p.xml"))) << xml.ErrorMessage().toStdString();
        const TXMLNode app = Profile(xml).FindChild("ProfileBody").FindChild("ApplicationProcess");
        const TXMLNode io = app.FindChild("ModuleList").FindChild("ModuleItem").FindChild("VirtualSubmoduleList")
                                .FindChild("VirtualSubmoduleItem").FindChild("IOData");
        // The lengths cross over. With "swapped lengths" (in 20, out 10), the Input DataItem gets
        // Length "10" and the Output DataItem gets "20".
        EXPECT_EQ(io.FindChild("Input").FindChild("DataItem").Attribute("Length"), QString::number(c.out));
        EXPECT_EQ(io.FindChild("Output").FindChild("DataItem").Attribute("Length"), QString::number(c.in));
        const TXMLNode dap = app.FindChild("DeviceAccessPointList").FindChild("DeviceAccessPointItem");
        // The station name is stored as an attribute, so quotes, ampersands, angle brackets, tabs
        // and line ends must be escaped on writing and come back unchanged.
        EXPECT_EQ(dap.Attribute("ImplementationType"), c.station);
        // The same in every case, whatever the lengths read.
        EXPECT_EQ(dap.FindChild("IOConfigData").Attribute("MaxDataLength"), "2880");
    }
}

TEST_F(ProfinetGSDMLTest, OnlyTheChosenFolderCountsAndAnExistingFileNeedsYes)
{
    // The folder must exist before the dialog can return a path inside it.
    ASSERT_TRUE(QDir().mkpath(Out("sub")));
    // A name typed in the dialog is replaced by the dialog's name.
    DialogSeam::QueueFileName(Out("sub/typed.xml"));
    Create_GSDML_File(Name);
    EXPECT_TRUE(QFile::exists(Out("sub/") + Name));
    EXPECT_FALSE(QFile::exists(Out("sub/typed.xml")));

    // Out(Name) now exists with the text "old". The queued bare Name targets this same file.
    Write(Out(Name), "old");
    DialogSeam::QueueFileName(Name);
    DialogSeam::QueueAnswer(IDNO);
    Create_GSDML_File(Name);
    // IDNO at the overwrite question leaves the old content in place.
    EXPECT_EQ(Read(Out(Name)), "old");
    EXPECT_EQ(Boxes().last(), "File already exists! Do you want to overwrite the file?");
    // The question is a yes/no box with a question icon.
    EXPECT_EQ(DialogSeam::Shown().back().Flags, MB_YESNO | MB_ICONQUESTION);

    DialogSeam::QueueFileName(Name);
    DialogSeam::QueueAnswer(IDYES);
    Create_GSDML_File(Name);
    // IDYES replaces "old" with a full profile document.
    EXPECT_TRUE(Read(Out(Name)).contains("<ISO15745Profile"));

    // Cancel writes nothing; a broken ParGen.xml shows its error and keeps the file.
    DialogSeam::Clear();
    // The file dialog is cancelled.
    DialogSeam::QueueCancel();
    Create_GSDML_File("other.xml");
    EXPECT_FALSE(QFile::exists(Out("other.xml")));
    // An unclosed root element makes ParGen.xml unreadable.
    Write(ParGen_File, "<Par_Gen>");
    // The answers are used in order: the file name, yes to overwrite (the file exists since the
    // step above), then OK for the error box.
    DialogSeam::QueueFileName(Name);
    DialogSeam::QueueAnswer(IDYES);
    DialogSeam::QueueAnswer(IDOK);
    Create_GSDML_File(Name);
    // The last box shown is the error, which comes after the overwrite question.
    EXPECT_EQ(DialogSeam::Shown().back().Flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(Read(Out(Name)).contains("<ISO15745Profile"));
}

class ProfinetFileNameTest : public TDescriptionDialogTest<TFProfinetFileName> {
protected:
    // The suffix the dialog shows: a dash, today's date as year, month and day in eight digits,
    // then ".xml".
    const QString Date = u'-' + QDate::currentDate().toString("yyyyMMdd") + ".xml";
};

TEST_F(ProfinetFileNameTest, ComposesTheNameFromPrefixUserPartAndStartDate)
{
    EXPECT_EQ(dialog->Caption(), "PROFINET XML File Name");
    EXPECT_EQ(dialog->ClientWidth(), 540);
    EXPECT_EQ(dialog->ClientHeight(), 205);
    EXPECT_EQ(dialog->L_SW_Code->Caption(), SW_Code);
    EXPECT_EQ(dialog->L_SW_Desc->Caption(), "Create the PROFINET XML GSD File");
    EXPECT_EQ(dialog->L_Select_Name->Caption(), "Select the PROFINET XML File Name");
    EXPECT_EQ(dialog->L_XML_Fix1->Caption(), "GSDML-V2.25-Velmora-");
    EXPECT_EQ(dialog->L_XML_Fix2->Caption(), Date);
    // The user-part label and its edit line up at x 179. The second fixed-part label and the date
    // label line up at x 447.
    for (TControl* c : std::initializer_list<TControl*>{dialog->L_UsedPart, dialog->E_XML_User})
        EXPECT_EQ(c->Left(), 179);
    for (TControl* c : std::initializer_list<TControl*>{dialog->L_FixPart_2, dialog->L_XML_Fix2})
        EXPECT_EQ(c->Left(), 447);

    // WhileShown runs the input while the dialog is up and returns the result it closed with.
    const Integer result = WhileShown([&] {
        TestInput::TypeText(dialog->E_XML_User, "Plant");
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(dialog), "TFProfinetFileName-user-part").isEmpty());
        TestInput::Click(dialog->Btn_OK);
    });
    EXPECT_EQ(result, mrOk);
    // The name joins the fixed prefix, an underscore, the typed part and the date suffix.
    EXPECT_EQ(dialog->Name_File_XML, "GSDML-V2.25-Velmora-_Plant" + Date);

    // The user part stays between openings; Cancel closes with result 2.
    EXPECT_EQ(WhileShown([&] {
                  // The second opening still holds the text typed in the first.
                  EXPECT_EQ(dialog->E_XML_User->Text(), "Plant");
                  TestInput::Click(dialog->Btn_Cancel);
              }),
              mrCancel);

    // An empty or whitespace-only part leaves the prefix alone. A part that already starts with
    // "_" gets no second underscore. " A " is kept untrimmed after the underscore.
    const struct { const char *user, *name; } parts[] = {
        {"", "GSDML-V2.25-Velmora-"}, {"   ", "GSDML-V2.25-Velmora-"}, {"_A", "GSDML-V2.25-Velmora-_A"},
        {"A", "GSDML-V2.25-Velmora-_A"}, {" A ", "GSDML-V2.25-Velmora-_ A "},
    };
    for (const auto& p : parts) {
        dialog->E_XML_User->SetText(p.user);
        // Calling the OK handler directly composes Name_File_XML without showing the dialog.
        dialog->Btn_OK_Click(dialog->Btn_OK);
        // The brackets make leading and trailing spaces visible in a failure message.
        EXPECT_EQ(dialog->Name_File_XML, p.name + Date) << "[" << p.user << "]";
    }
}

} // namespace
