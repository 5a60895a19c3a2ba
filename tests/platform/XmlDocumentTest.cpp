#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/XmlDocument.h"

namespace {

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(XmlDocumentTest, ConfigurationFileRoundTrip)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("ParGen.xml");
    const QString dataRate = QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]");
    {
        TXMLDocument xml;
        xml.SetActive(true);
        TXMLNode root = xml.AddChild("Par_Gen");
        xml.AddComment("SW_VERSION = 1.006");
        root.AddChild("Eth_Conn_Device_Name").SetText("  spaced  ");
        root.AddChild("LoRa_DataRate").SetText(dataRate);
        root.AddChild("Empty");
        root.AddChild("Blank").SetText(" ");
        root.AddChild("Markup").SetText("a<b & \"c\" 'd' > e");
        ASSERT_TRUE(xml.SaveToFile(path)) << xml.ErrorMessage().toStdString();
    }
    EXPECT_EQ(Get(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Par_Gen>\n"
              "  <Eth_Conn_Device_Name>  spaced  </Eth_Conn_Device_Name>\n"
              "  <LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>\n"
              "  <Empty />\n"
              "  <Blank> </Blank>\n"
              "  <Markup>a&lt;b &amp; \"c\" 'd' &gt; e</Markup>\n"
              "</Par_Gen>\n"
              "<!--SW_VERSION = 1.006-->\n");

    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(path)) << xml.ErrorMessage().toStdString();
    EXPECT_TRUE(xml.Active());
    ASSERT_EQ(xml.ChildCount(), 2);
    const TXMLNode root = xml.Root();
    EXPECT_EQ(root.NodeName(), QStringLiteral("Par_Gen"));
    EXPECT_EQ(xml.Child(1).NodeType(), ntComment);
    EXPECT_EQ(xml.Child(1).Text(), QStringLiteral("SW_VERSION = 1.006"));
    EXPECT_EQ(root.ChildCount(), 5);
    EXPECT_EQ(root.FindChild("Eth_Conn_Device_Name").Text(), QStringLiteral("  spaced  "));
    EXPECT_EQ(root.FindChild("LoRa_DataRate").Text(), dataRate);
    EXPECT_TRUE(root.FindChild("Empty").IsTextElement());
    EXPECT_EQ(root.FindChild("Empty").Text(), QString());
    EXPECT_EQ(root.FindChild("Blank").Text(), QStringLiteral(" "));
    EXPECT_EQ(root.FindChild("Markup").Text(), QStringLiteral("a<b & \"c\" 'd' > e"));
    EXPECT_TRUE(root.FindChild("lora_datarate").IsNull()); // names match exactly
    EXPECT_FALSE(root.IsTextElement());
}

TEST(XmlDocumentTest, AttributesKeepTheirOrderAndTheirTabsAndLineBreaks)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("LoRaWAN_SetAccess.xml");
    const QString odd = QStringLiteral("tab\there\nnew line\r\nend <&\"'>");
    {
        TXMLDocument xml;
        TXMLNode up = xml.AddChild("LoRaWAN_Set_Access").AddChild("LoRaWAN_Uplink");
        TXMLNode row = up.AddChild("row");
        for (const char* name : {"Enable", "StartByte", "NumByte", "Mnemonic", "Able"})
            row.SetAttribute(name, QString::fromLatin1(name).toLower());
        row.SetAttribute("StartByte", "12"); // changed in place
        row.SetAttribute("Mnemonic", odd);
        ASSERT_TRUE(xml.SaveToFile(path));
    }
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(path));
    const TXMLNode row = xml.Root().FindChild("LoRaWAN_Uplink").Child(0);
    ASSERT_EQ(row.AttributeCount(), 5);
    QStringList names;
    for (Integer i = 0; i < row.AttributeCount(); ++i)
        names << row.AttributeName(i);
    EXPECT_EQ(names, QStringList({"Enable", "StartByte", "NumByte", "Mnemonic", "Able"}));
    EXPECT_EQ(row.Attribute("StartByte"), QStringLiteral("12"));
    EXPECT_EQ(row.AttributeValue(3), odd);
    EXPECT_EQ(row.Attribute("Mnemonic"), odd);
    EXPECT_TRUE(row.HasAttribute("Able"));
    EXPECT_FALSE(row.HasAttribute("able"));
    EXPECT_EQ(row.Attribute("Missing"), QString());
    EXPECT_EQ(row.AttributeName(9), QString());
}

// A carriage return read from a character reference is written back as one:
// written bare, the next read would give a line feed in its place. A comment
// or CDATA section cannot hold one, so there it is the line feed a reader
// would make of it.
TEST(XmlDocumentTest, CarriageReturnsInTextReadBackAsWritten)
{
    TXMLDocument read;
    ASSERT_TRUE(read.LoadFromXML(QStringLiteral("<Other><language>Fran&#13;2ais</language></Other>")));
    ASSERT_EQ(read.Root().FindChild("language").Text(), QStringLiteral("Fran\r2ais"));

    QTemporaryDir tmp;
    const QString path = tmp.filePath("Settings.xml");
    const QString text = QStringLiteral("cr\rcrlf\r\nlf\ntab\t");
    TXMLNode root = read.Root();
    root.AddChild("Mixed").SetText(text);
    ASSERT_TRUE(read.LoadFromXML(read.SaveToXML()));
    ASSERT_TRUE(read.SaveToFile(path));
    EXPECT_FALSE(Get(path).contains('\r'));

    TXMLDocument again;
    ASSERT_TRUE(again.LoadFromFile(path)) << again.ErrorMessage().toStdString();
    EXPECT_EQ(again.Root().FindChild("language").Text(), QStringLiteral("Fran\r2ais"));
    EXPECT_EQ(again.Root().FindChild("Mixed").Text(), text);

    TXMLDocument other;
    ASSERT_TRUE(other.LoadFromXML(QStringLiteral("<r><![CDATA[x]]></r>")));
    other.Root().FirstChild().SetText(QStringLiteral("a\rb\r\nc"));
    other.AddComment(QStringLiteral("one\rtwo"));
    ASSERT_TRUE(other.LoadFromXML(other.SaveToXML()));
    EXPECT_EQ(other.Root().Text(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(other.Child(1).Text(), QStringLiteral("one\ntwo"));
}

// The one-pass reader of a table's rows gives what Attribute gives, row after
// row: the first of two attributes of one name, names whose key is the same
// ("Able", "Axle"), values that change by a character, the empty value, text
// beyond ASCII repeated from the row before, and a missing name.
TEST(XmlDocumentTest, AttributesReadInOnePassAsByName)
{
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromXML(QString::fromUtf8(
        "<t>"
        "<row Able=\"Y\" Axle=\"1\" Num=\"12\" Text=\"d\xC3\xA9j\xC3\xA0\" Empty=\"\" Able=\"second\"/>"
        "<!-- not a row -->"
        "<row Able=\"Y\" Axle=\"2\" Num=\"123\" Text=\"d\xC3\xA9j\xC3\xA0\" Empty=\"x\"/>"
        "<row Axle=\"2\" Able=\"N\" Num=\"12\" Text=\"deja\" Empty=\"\"/>"
        "<row/>"
        "</t>")));
    TXMLAttributes attributes;
    int rows = 0;
    for (TXMLNode row = xml.Root().FirstChild(); row; row = row.NextSibling()) {
        if (row.NodeType() != ntElement)
            continue;
        ++rows;
        attributes.Reset(row);
        for (const char* name : {"Able", "Axle", "Num", "Text", "Empty", "Missing", "able"}) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(rows).arg(QLatin1String(name)).toStdString());
            QString value = QStringLiteral("untouched");
            const bool found = attributes.Find(name, value);
            EXPECT_EQ(found, row.HasAttribute(QLatin1String(name)));
            EXPECT_EQ(value, found ? row.Attribute(QLatin1String(name)) : QStringLiteral("untouched"));
            // The measured name finds the same value, without a copy.
            const QString* same = attributes.Find(TXMLName(name));
            ASSERT_EQ(same != nullptr, found);
            if (same) {
                EXPECT_EQ(*same, value);
            }
        }
    }
    EXPECT_EQ(rows, 4);
    // Read after a name that stands behind both, the first "Able" still counts.
    attributes.Reset(xml.Root().FirstChild());
    QString able;
    ASSERT_TRUE(attributes.Find("Empty", able));
    ASSERT_TRUE(attributes.Find("Able", able));
    EXPECT_EQ(able, QStringLiteral("Y"));
}

// Rows of many attributes, around the count the reader's table holds before
// it searches in order: every name found at its own value, the first of a
// repeated name counts, and a name the row lacks is not found.
TEST(XmlDocumentTest, AttributesOfLongRowsReadAsByName)
{
    for (int count : {1, 63, 64, 65, 200}) {
        SCOPED_TRACE(count);
        QString text = QStringLiteral("<t><row");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral(" a%1=\"v%1\"").arg(i);
        text += QStringLiteral(" a0=\"again\"/></t>");
        TXMLDocument xml;
        ASSERT_TRUE(xml.LoadFromXML(text));
        TXMLAttributes attributes(xml.Root().FirstChild());
        for (int i = 0; i <= count; ++i) {
            const QByteArray name = QByteArray("a") + QByteArray::number(i);
            QString value;
            ASSERT_EQ(attributes.Find(name.constData(), value), i < count) << name.constData();
            if (i < count) {
                EXPECT_EQ(value, QStringLiteral("v%1").arg(i));
            }
        }
    }
}

TEST(XmlDocumentTest, ChildNodesByIndexAndTheFirstNodeAsRoot)
{
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromXML(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n"
        "<BACnet_Master_Access><BACnet_Read>\n"
        "  <row Position=\"0\"/>\n  <!-- note -->\n  <row Position=\"4\"/>\n  <other>t<b/>u</other>\n"
        "</BACnet_Read></BACnet_Master_Access>"));
    // The declaration and document type are not nodes: the root comes first.
    EXPECT_EQ(xml.Root().NodeName(), QStringLiteral("BACnet_Master_Access"));
    const TXMLNode table = xml.Root().FindChild("BACnet_Read");
    ASSERT_EQ(table.ChildCount(), 4);
    EXPECT_EQ(table.Child(0).Attribute("Position"), QStringLiteral("0"));
    EXPECT_EQ(table.Child(1).NodeType(), ntComment);
    EXPECT_EQ(table.Child(1).NodeName(), QStringLiteral("#comment"));
    EXPECT_EQ(table.Child(1).Attribute("Position"), QString());
    EXPECT_EQ(table.Child(2).Attribute("Position"), QStringLiteral("4"));
    EXPECT_FALSE(table.Child(3).IsTextElement()); // mixed content is no single text
    EXPECT_EQ(table.Child(3).Text(), QStringLiteral("tu"));
    EXPECT_EQ(table.Child(3).Child(0).NodeType(), ntText);
    EXPECT_TRUE(table.Child(4).IsNull());
    EXPECT_TRUE(table.Child(-1).IsNull());
    // Walking by siblings meets the same nodes in the same order.
    Integer walked = 0;
    for (TXMLNode n = table.FirstChild(); n; n = n.NextSibling(), ++walked)
        EXPECT_EQ(n, table.Child(walked));
    EXPECT_EQ(walked, 4);
    EXPECT_TRUE(table.Child(3).Child(0).NextSibling().NextSibling().NextSibling().IsNull());
    EXPECT_TRUE(TXMLNode().FirstChild().IsNull());

    // Comments and processing instructions before the root element are
    // nodes of the document, but the root is the document element.
    for (const char* text : {"<!-- first --><Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen>",
                             "<?app x?><!--a--><Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen><!--b-->"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(xml.LoadFromXML(QString::fromLatin1(text)));
        EXPECT_NE(xml.Child(0).NodeType(), ntElement);
        EXPECT_EQ(xml.Root().NodeType(), ntElement);
        EXPECT_EQ(xml.Root().NodeName(), QStringLiteral("Par_Gen"));
        EXPECT_EQ(xml.Root().FindChild("LoRa_RF_Band").Text(), QStringLiteral("EU868"));
    }
    xml.Clear();
    EXPECT_TRUE(xml.Root().IsNull());
    // A root of another name is still the root.
    ASSERT_TRUE(xml.LoadFromXML("<Other><LoRa_RF_Band>us915-hybrid</LoRa_RF_Band><LoRa_RF_Band>x</LoRa_RF_Band></Other>"));
    EXPECT_EQ(xml.Root().FindChild("LoRa_RF_Band").Text(), QStringLiteral("us915-hybrid"));
}

TEST(XmlDocumentTest, BadFilesGiveAnErrorAndAnEmptyDocument)
{
    QTemporaryDir tmp;
    Put(tmp.filePath("empty.xml"), "");
    Put(tmp.filePath("blank.xml"), " \r\n\t");
    Put(tmp.filePath("broken.xml"), "<Par_Gen>\n  <a>1</a>\n  <b>2</c>\n</Par_Gen>");
    Put(tmp.filePath("two-roots.xml"), "<a/><b/>");
    Put(tmp.filePath("only-comment.xml"), "<!-- nothing -->");
    // 100,000 levels: every reader's walk over the elements recurses.
    Put(tmp.filePath("deep.xml"), QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000));
    struct { const char* file; const char* says; } cases[] = {
        {"missing.xml", "does not exist"},
        {"empty.xml", "is empty"},
        {"blank.xml", "is empty"},
        {"broken.xml", "line 3, column"},
        {"two-roots.xml", "not well-formed"},
        {"only-comment.xml", "not well-formed"},
        {"deep.xml", "more than 1000 levels deep"},
    };
    for (const auto& c : cases) {
        TXMLDocument xml;
        xml.AddChild("left-over");
        const QString path = tmp.filePath(QString::fromLatin1(c.file));
        EXPECT_FALSE(xml.LoadFromFile(path)) << c.file;
        EXPECT_TRUE(xml.ErrorMessage().contains(QString::fromLatin1(c.says))) << xml.ErrorMessage().toStdString();
        EXPECT_TRUE(xml.ErrorMessage().contains(path)) << c.file;
        EXPECT_EQ(xml.ChildCount(), 0) << c.file;
        EXPECT_TRUE(xml.Root().FindChild("a").Child(3).IsNull());
    }
    TXMLDocument folder;
    EXPECT_FALSE(folder.LoadFromFile(tmp.path()));

    // As deep as a document may go, a sibling after the deepest branch, and
    // a comment after the root are read.
    TXMLDocument deepest;
    EXPECT_TRUE(deepest.LoadFromXML(QString("<a>").repeated(1000) + QString("</a>").repeated(999) + "<b/></a><!-- c -->"))
        << deepest.ErrorMessage().toStdString();
    EXPECT_FALSE(deepest.LoadFromXML(QString("<a>").repeated(1001) + QString("</a>").repeated(1001)));
}

// Files written by other programs in the encoding they declare: 8-bit code
// pages read as they were written, and a byte-order mark names its own.
TEST(XmlDocumentTest, FilesAreReadInTheEncodingTheyDeclare)
{
    QTemporaryDir tmp;
    const QString temp = QStringLiteral("Temp \u00B0C \u20AC");
    struct {
        const char* encoding;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"windows-1252", "Temp \xB0" "C \x80", temp},
        {"Windows-1252", "Temp \xB0" "C \x80", temp},
        {"ISO-8859-1", "\xE0 \xB5", QStringLiteral("\u00E0 \u00B5")},
        {"ISO-8859-15", "Temp \xB0" "C \xA4", temp},
        {"windows-1250", "\x8A\xE8", QStringLiteral("\u0160\u010D")},
        {"UTF-8", temp.toUtf8(), temp},
        {"utf-16", temp.toUtf8(), temp},  // an ASCII form is no UTF-16, whatever it says
    };
    for (const auto& c : cases) {
        const QString path = tmp.filePath(QStringLiteral("%1.xml").arg(QLatin1String(c.encoding)));
        Put(path, QByteArray("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>\n<LoRaWAN_Set_Access>"
                      "<row Mnemonic=\"" + c.bytes + "\">" + c.bytes + "</row></LoRaWAN_Set_Access>\n");
        TXMLDocument xml;
        ASSERT_TRUE(xml.LoadFromFile(path)) << c.encoding << ": " << xml.ErrorMessage().toStdString();
        const TXMLNode row = xml.Root().FindChild("row");
        EXPECT_EQ(row.Attribute("Mnemonic"), c.text) << c.encoding;
        EXPECT_EQ(row.Text(), c.text) << c.encoding;
        // Written back as UTF-8, which reads the same.
        ASSERT_TRUE(xml.SaveToFile(path));
        EXPECT_TRUE(Get(path).contains(c.text.toUtf8())) << c.encoding;
        ASSERT_TRUE(xml.LoadFromFile(path));
        EXPECT_EQ(xml.Root().FindChild("row").Attribute("Mnemonic"), c.text) << c.encoding;
    }

    // Byte-order marks: UTF-8, and UTF-16 in either order, declared or not.
    const QString body = QStringLiteral("<a b=\"%1\"/>").arg(temp);
    const QByteArray le = QByteArray("\xFF\xFE", 2)
                          + QByteArray(reinterpret_cast<const char*>(body.utf16()), body.size() * 2);
    QByteArray be = QByteArray("\xFE\xFF", 2);
    for (QChar ch : body)
        be += char(ch.unicode() >> 8), be += char(ch.unicode() & 0xFF);
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + body.toUtf8(), le, be}) {
        Put(tmp.filePath("bom.xml"), bytes);
        TXMLDocument xml;
        ASSERT_TRUE(xml.LoadFromFile(tmp.filePath("bom.xml"))) << xml.ErrorMessage().toStdString();
        EXPECT_EQ(xml.Root().Attribute("b"), temp);
    }

    // A text already read names an encoding that no longer applies.
    TXMLDocument text;
    ASSERT_TRUE(text.LoadFromXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"%1\"/>").arg(temp)));
    EXPECT_EQ(text.Root().Attribute("b"), temp);
}

// Bytes that are not valid in the declared encoding, or in UTF-8 when none
// is declared, are refused where they stand, as a parse error is; nothing is
// read in their place.
TEST(XmlDocumentTest, BytesNotValidInTheirEncodingAreRefused)
{
    QTemporaryDir tmp;
    struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"latin1-without-declaration", "<a>\n  <b c=\"Temp \xB0" "C\"/>\n</a>", "byte 0xB0 is not valid UTF-8 (line 2, column 14)"},
        {"latin1-declared-utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xE9\"/>",
         "byte 0xE9 is not valid UTF-8 (line 1, column 45)"},
        {"utf8-cut-short", "<a b=\"\xE2\x82\"/>", "byte 0xE2 is not valid UTF-8"},
        {"utf8-ends-cut-short", "<a/>\n\xE2\x82", "the file ends inside a character of UTF-8 (line 2, column 3)"},
        {"surrogate-in-utf8", "<a b=\"\xED\xA0\x80\"/>", "is not valid UTF-8"},
        {"undefined-in-8859-3", "<?xml version=\"1.0\" encoding=\"ISO-8859-3\"?>\n<a b=\"\xA5\"/>",
         "byte 0xA5 is not valid ISO-8859-3 (line 2, column 7)"},
        {"unknown-encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><a/>", "encoding \"x-no-such\" is not supported"},
        {"utf16-cut-short", QByteArray("\xFF\xFE<\0a\0/\0>", 9), "(line 1, column 4)"},
    };
    for (const auto& c : cases) {
        const QString path = tmp.filePath(QLatin1String(c.name));
        Put(path, c.bytes);
        TXMLDocument xml;
        EXPECT_FALSE(xml.LoadFromFile(path)) << c.name;
        const QString error = xml.ErrorMessage();
        EXPECT_TRUE(error.startsWith(QStringLiteral("The file \"%1\" is not well-formed XML: ").arg(path))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(xml.ChildCount(), 0) << c.name;
        EXPECT_EQ(Get(path), c.bytes) << c.name;
    }
}

TEST(XmlDocumentTest, RebuildingAndSavingSafely)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Arvinto.xml");
    TXMLDocument xml;
    xml.AddChild("Conf_Settings").AddChild("lastproj").AddChild("projectname").SetText("Plant A");
    ASSERT_TRUE(xml.SaveToFile(path));
    const QByteArray saved = Get(path);

    // Emptying drops every top-level node; the next user builds anew.
    xml.Clear();
    EXPECT_EQ(xml.ChildCount(), 0);
    TXMLNode root = xml.AddChild("Conf_Settings");
    TXMLNode leaf = root.AddChild("lastlang").AddChild("language");
    leaf.SetText("English");
    leaf.SetText("Italiano");
    EXPECT_EQ(leaf.ChildCount(), 1);
    leaf.SetText(QString());
    EXPECT_EQ(leaf.ChildCount(), 0);
    EXPECT_EQ(xml.SaveToXML(), QStringLiteral("<Conf_Settings>\n  <lastlang>\n    <language />\n  </lastlang>\n</Conf_Settings>\n"));

    // A read-only file or a missing folder: false, a message, the file intact.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(xml.SaveToFile(path));
    EXPECT_TRUE(xml.ErrorMessage().contains(path));
    EXPECT_EQ(Get(path), saved);
    EXPECT_FALSE(xml.SaveToFile(tmp.filePath("PROJECTS/x.xml")));

    // Deactivating empties; null nodes take writes without effect.
    xml.SetActive(false);
    EXPECT_FALSE(xml.Active());
    EXPECT_EQ(xml.ChildCount(), 0);
    TXMLNode none;
    none.SetText("x");
    none.SetAttribute("a", "b");
    EXPECT_TRUE(none.AddChild("c").IsNull());
    EXPECT_EQ(none.Text(), QString());
}

} // namespace
