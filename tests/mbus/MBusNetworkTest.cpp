// M_Bus.xml: the reader's defaults and failures, the writer's shape, and a
// network that comes back from the file as it went in.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BrokenFiles.h"
#include "mbus/MBusNetwork.h"
#include "platform/FileSystem.h"
#include "platform/XmlDocument.h"

namespace {

// Each test gets its own fixture, so a fresh temporary directory and an empty node list and error
// text; files written there vanish with the directory.
class MBusNetwork : public ::testing::Test {
protected:
    // Always writes to the same name, M_Bus.xml, so each call replaces the previous file. EXPECT
    // rather than ASSERT is used because ASSERT cannot return a value from this function.
    QString Write(const QByteArray& xml)
    {
        const QString file = dir.filePath(QStringLiteral("M_Bus.xml"));
        EXPECT_TRUE(WriteWholeFile(file, xml));
        return file;
    }
    bool Load(const QByteArray& xml)
    {
        // Clearing first means each loop case in a test sees only the nodes of its own load, not
        // those left by an earlier case.
        nodes.clear();
        return Load_MBus_Network(Write(xml), nodes, error);
    }

    QTemporaryDir dir;
    TNodo_List nodes;
    QString error;
};

// A node needs only Descrizione; every other node field takes a fixed default, and a node with no
// Variabile children has an empty variable list.
TEST_F(MBusNetwork, NodeWithOnlyADescriptionTakesTheDefaults)
{
    ASSERT_TRUE(Load("<M-Bus_Network><Nodo Descrizione=\"Meter\"/></M-Bus_Network>")) << error.toStdString();
    ASSERT_EQ(nodes.size(), 1u);
    const TNodo& n = *nodes[0];
    EXPECT_EQ(n.Description, QStringLiteral("Meter"));
    EXPECT_EQ(n.Enable, 1);
    EXPECT_EQ(n.MBus_Type, 1);
    EXPECT_EQ(n.Node_Pri, 1);
    EXPECT_EQ(n.Node_Sec, 1);
    EXPECT_EQ(n.Node_ID_Type, 0);
    // The eight on/off flags are checked together through their sum.
    EXPECT_EQ(n.Send_SNK + n.Reset_App + n.Enable_NS + n.Enable_IN + n.Enable_MS + n.Enable_AN + n.wMBus_En_Key + n.Enable_RSSI, 0);
    EXPECT_EQ(n.Cut_After, 0);
    EXPECT_TRUE(n.wMBus_Key[15].isEmpty());
    EXPECT_TRUE(n.Var_List.empty());
}

// An ID that reads as a number goes to the secondary address when Node_ID_Type is 1 and to the
// primary when it is 0, with the other address left at 1. A non-numeric ID leaves ID_Primary and
// ID_Secondary in effect, and a non-numeric ID_Primary falls back to 1.
TEST_F(MBusNetwork, AddressesFromId)
{
    struct TCase {
        const char* attrs;
        int pri, sec;
    };
    const TCase cases[] = {
        {"ID=\"7\" Node_ID_Type=\"1\" ID_Primary=\"3\" ID_Secondary=\"4\"", 1, 7},
        {"ID=\"7\" Node_ID_Type=\"0\" ID_Primary=\"3\" ID_Secondary=\"4\"", 7, 1},
        {"ID=\"x\" Node_ID_Type=\"1\" ID_Primary=\"3\" ID_Secondary=\"4\"", 3, 4},
        {"ID_Primary=\"abc\" ID_Secondary=\"12345678\"", 1, 12345678},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(Load(QByteArray("<M-Bus_Network><Nodo Descrizione=\"d\" ") + c.attrs + "/></M-Bus_Network>")) << c.attrs;
        EXPECT_EQ(nodes[0]->Node_Pri, c.pri) << c.attrs;
        EXPECT_EQ(nodes[0]->Node_Sec, c.sec) << c.attrs;
    }
}

// Unreadable values fall back to defaults instead of failing the load. MBus_Type "wire" stays 1
// and wMBus_En_Key "yes" gives 0. Only Enable "1" counts as true, not "Y" or "true". Type "$14"
// reads as hex, giving 20. Position "oops" gives 1, the same as no Position. The unknown Extra
// attribute is ignored.
TEST_F(MBusNetwork, AttributeReadings)
{
    ASSERT_TRUE(Load("<M-Bus_Network><Nodo Descrizione=\"d\" Node_Enable=\"257\" MBus_Type=\"wire\" wMBus_En_Key=\"yes\""
                     " Extra=\"ignored\">"
                     "<Variabile Enable=\"Y\" Desc=\"a\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/>"
                     "<Variabile Enable=\"true\" Desc=\"b\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\" StoNumber=\"4294967295\""
                     " VIFE=\"255\" BCDtoINT=\"Y\" Conv_Float=\"1\"/>"
                     "<Variabile Enable=\"1\" Desc=\"c\" Type=\"$14\" Fun_Field=\"1\" Dim=\"7\" Position=\"oops\"/>"
                     "</Nodo></M-Bus_Network>"))
        << error.toStdString();
    const TNodo& n = *nodes[0];
    EXPECT_EQ(n.Enable, 1); // low 8 bits
    EXPECT_EQ(n.MBus_Type, 1);
    EXPECT_EQ(n.wMBus_En_Key, 0);
    ASSERT_EQ(n.Var_List.size(), 3u);
    EXPECT_FALSE(n.Var_List[0]->Enable);
    EXPECT_FALSE(n.Var_List[1]->Enable);
    EXPECT_TRUE(n.Var_List[2]->Enable);
    // 4294967295 is the largest 32-bit unsigned value, and it is kept without wrapping.
    EXPECT_EQ(n.Var_List[1]->Storage_Number, 4294967295u);
    EXPECT_EQ(n.Var_List[1]->VIFE, 255);
    EXPECT_FALSE(n.Var_List[1]->BCDtoINT);
    EXPECT_TRUE(n.Var_List[1]->Conv_Float);
    EXPECT_EQ(n.Var_List[2]->Type_Of_Data, 20);
    EXPECT_EQ(n.Var_List[2]->Position, 1);
    EXPECT_EQ(n.Var_List[0]->Position, 1);

    // Saved back unchanged.
    const QString out = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(Save_MBus_Network(out, nodes, error));
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(out));
    // The first child of the root is the node, and its child 1 is variable "b", the one carrying
    // StoNumber and VIFE.
    const TXMLNode v = xml.Root().Child(0).Child(1);
    EXPECT_EQ(v.Attribute(QStringLiteral("StoNumber")), QStringLiteral("4294967295"));
    EXPECT_EQ(v.Attribute(QStringLiteral("VIFE")), QStringLiteral("255"));
}

// The load stops at the first bad node or variable and keeps everything read before it. The cases
// show how items are counted: the Other element counts as node 2, but comments count toward
// neither nodes nor variables.
TEST_F(MBusNetwork, FailuresStopTheLoadAndKeepWhatWasRead)
{
    // The message names the file and the node or variable, as the table
    // windows name the row.
    struct TCase {
        const char* xml;
        // The number of nodes kept after the failure.
        size_t nodes;
        // The number of variables kept in the last node that was kept.
        size_t varsOfLast;
        // Text that the error message must contain.
        const char* says;
    };
    const TCase cases[] = {
        {"<M-Bus_Network><Nodo Descrizione=\"a\"/><Other ID_Primary=\"3\"/><Nodo Descrizione=\"c\"/></M-Bus_Network>", 1, 0,
         ": node 2 has no Descrizione attribute"},
        {"<M-Bus_Network><Nodo Descrizione=\"a\"><Variabile Enable=\"1\" Desc=\"v\" Type=\"1\" Fun_Field=\"0\" Dim=\"2\"/>"
         "<!-- c --><Variabile Desc=\"w\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>", 1, 1,
         ": variable 2 of node 1 has no Type attribute"},
        {"<M-Bus_Network><Nodo Descrizione=\"a\"/><!-- c --><Nodo Descrizione=\"b\"><Variabile Desc=\"w\" Type=\"1\" "
         "Fun_Field=\"0\" Dim=\"two\"/></Nodo></M-Bus_Network>", 2, 0,
         ": variable 1 of node 2: Dim \"two\" is not a valid integer value"},
        {"<M-Bus_Network><Nodo Descrizione=\"a\"><Variabile Type=\"1\" Fun_Field=\"0\" Dim=\"2\"/></Nodo></M-Bus_Network>", 1, 0,
         ": variable 1 of node 1 has no Desc attribute"},
        {"<M-Bus_Network><Nodo Descrizione=\"a\"></M-Bus_Network>", 0, 0, " is not well-formed XML"},
    };
    for (const TCase& c : cases) {
        EXPECT_FALSE(Load(c.xml)) << c.xml;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        // The message also carries the full path of the file.
        EXPECT_TRUE(error.contains(dir.filePath(QStringLiteral("M_Bus.xml")))) << error.toStdString();
        ASSERT_EQ(nodes.size(), c.nodes) << c.xml;
        // back() is only called when nodes were kept, because on an empty list it has no element
        // to return.
        if (c.nodes) {
            EXPECT_EQ(nodes.back()->Var_List.size(), c.varsOfLast) << c.xml;
        }
    }
    // A root child of another name is read as a node when it can be.
    ASSERT_TRUE(Load("<M-Bus_Network><Meter Descrizione=\"m\"><Value Desc=\"v\" Type=\"1\" Fun_Field=\"0\" Dim=\"2\"/></Meter>"
                     "</M-Bus_Network>"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->Var_List.size(), 1u);
    // No file: an empty network and no error.
    nodes.clear();
    // A missing file is not an error; it loads as an empty network.
    EXPECT_TRUE(Load_MBus_Network(dir.filePath(QStringLiteral("none.xml")), nodes, error));
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(error.isEmpty());
}

// Every variant that BrokenFiles builds from the editor fixture must fail, set an error and keep
// no nodes.
TEST_F(MBusNetwork, EmptyTruncatedAndRandomFilesAreRefusedWithTheirError)
{
    QFile fixture(QStringLiteral(TEST_DATA_DIR "/mbus/editor/network.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    for (const TBrokenFile& b : BrokenFiles(fixture.readAll())) {
        // Each failure is labelled with the variant's name.
        SCOPED_TRACE(b.Name);
        EXPECT_FALSE(Load(b.Bytes));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(nodes.empty());
    }
}

TEST_F(MBusNetwork, FileWrittenByTheEditorComesBackTheSame)
{
    // A wired node with two variables and a wireless node with its key, in
    // the writer's own shape: loading and saving it gives the same bytes.
    const QString fixture = QStringLiteral(TEST_DATA_DIR "/mbus/M_Bus.xml");
    ASSERT_TRUE(Load_MBus_Network(fixture, nodes, error)) << error.toStdString();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->Var_List.size(), 2u);
    EXPECT_EQ(nodes[1]->MBus_Type, 0);
    // Node 1 is wireless, with MBus_Type 0, and entry 2 of its key holds the text "255".
    EXPECT_EQ(nodes[1]->wMBus_Key[2], QStringLiteral("255"));
    // The unit contains a non-ASCII character, so the read and the write must both keep it through
    // the file's encoding.
    EXPECT_EQ(nodes[0]->Var_List[1]->VIF_ASCII, QStringLiteral("m³/h"));

    const QString out = dir.filePath(QStringLiteral("again.xml"));
    ASSERT_TRUE(Save_MBus_Network(out, nodes, error)) << error.toStdString();
    QByteArray expected, written;
    ASSERT_TRUE(ReadWholeFile(fixture, expected));
    ASSERT_TRUE(ReadWholeFile(out, written));
    // Comparing as std::string makes gtest print both texts when they differ.
    EXPECT_EQ(QString::fromUtf8(written).toStdString(), QString::fromUtf8(expected).toStdString());

    // The shape: root, then the version comment; attributes in order.
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(out));
    // The document has two top-level children: the root element and the version comment written
    // after it.
    ASSERT_EQ(xml.ChildCount(), 2);
    EXPECT_EQ(xml.Root().NodeName(), QStringLiteral("M-Bus_Network"));
    EXPECT_EQ(xml.Child(1).NodeType(), ntComment);
    EXPECT_EQ(xml.Child(1).Text(), QStringLiteral("SW_VERSION = 1.002"));
    const TXMLNode node = xml.Root().Child(0);
    // Each node is written with 45 attributes in a fixed order, and each variable with 19, ending
    // with Post_Operation.
    ASSERT_EQ(node.AttributeCount(), 45);
    EXPECT_EQ(node.AttributeName(0), QStringLiteral("Node_Enable"));
    EXPECT_EQ(node.AttributeName(3), QStringLiteral("Descrizione"));
    EXPECT_EQ(node.AttributeName(27), QStringLiteral("wMBus_Key_1"));
    EXPECT_EQ(node.AttributeName(44), QStringLiteral("wMBus_RSSI"));
    const TXMLNode var = node.Child(0);
    EXPECT_EQ(var.NodeName(), QStringLiteral("Variabile"));
    ASSERT_EQ(var.AttributeCount(), 19);
    EXPECT_EQ(var.AttributeName(18), QStringLiteral("Post_Operation"));

    // Loading the saved file again gives the same network.
    TNodo_List again;
    ASSERT_TRUE(Load_MBus_Network(out, again, error));
    ASSERT_EQ(again.size(), nodes.size());
    // Reloading is checked through the wireless address and a storage number, not every field.
    EXPECT_EQ(again[1]->wMBus_Add, nodes[1]->wMBus_Add);
    EXPECT_EQ(again[0]->Var_List[0]->Storage_Number, nodes[0]->Var_List[0]->Storage_Number);
}

TEST_F(MBusNetwork, FailedSaveLeavesNoFileBehind)
{
    // One default node is enough for the save to try writing.
    nodes.push_back(std::make_unique<TNodo>());
    // The parent directory does not exist, so the save must fail and must not create that
    // directory.
    EXPECT_FALSE(Save_MBus_Network(dir.filePath(QStringLiteral("missing/M_Bus.xml")), nodes, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(DirectoryExists(dir.filePath(QStringLiteral("missing"))));
}

// A plain TEST with no fixture, since it reads only the static text tables.
TEST(MBusNetworkTexts, Vocabularies)
{
    // These are exact string comparisons, so the double space in this entry is part of the
    // expected text.
    EXPECT_STREQ(Type_Of_Data_Texts[19], "Type of  Data in VIFE");
    EXPECT_STREQ(VIFE_Texts[0], "Not Selected");
    EXPECT_STREQ(VIFE_Texts[1], "Credit of the nominal local legal currency units");
    EXPECT_STREQ(VIFE_Texts[151], "Overflow values");
    EXPECT_STREQ(Post_Operation_Texts[12], " * 1000000");
}

} // namespace
