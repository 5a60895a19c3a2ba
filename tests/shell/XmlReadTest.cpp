/*
 * Tests two XML reading helpers. Child_Elements gives only a node's direct element children, in
 * document order, and nothing for a node that was not found. Required_Attribute returns an
 * attribute's text, empty text included, and throws EConvertError naming the attribute, the
 * element and, when one is passed, the file.
 */
#include "shell/XmlRead.h"

#include "platform/Object.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(XmlRead, ChildElementsLeaveOutEverythingButElements)
{
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromXML(QStringLiteral("<Root><!-- note --><A/>text<B><Inner/></B><?pi x?><C/></Root>")));
    QStringList names;
    // Inner lies inside B, so its absence from the list shows that only direct children are
    // walked.
    for (const TXMLNode& n : Child_Elements(doc.Root()))
        names << n.NodeName();
    EXPECT_EQ(names, QStringList({"A", "B", "C"}));
    // A section that is not there has no rows.
    EXPECT_TRUE(Child_Elements(doc.Root().FindChild(QStringLiteral("Missing"))).empty());
}

TEST(XmlRead, RequiredAttributeGivesTheValueOrNamesWhatIsMissing)
{
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromXML(QStringLiteral("<Root><Row Offset=\"12\" Mnemonic=\"\"/></Root>")));
    const TXMLNode row = doc.Root().FindChild(QStringLiteral("Row"));
    EXPECT_EQ(Required_Attribute(row, "Offset"), "12");
    // Present but empty is a value, not a missing attribute.
    EXPECT_EQ(Required_Attribute(row, "Mnemonic", QStringLiteral("DNETM_DefOff.xml")), "");

    // With no file name the message ends at the element name; with one it gains " of " and the
    // file.
    const struct {
        QString file;
        const char* message;
    } cases[] = {
        {QString(), "Attribute \"Size\" missing in Row"},
        {QStringLiteral("DNETM_DefOff.xml"), "Attribute \"Size\" missing in Row of DNETM_DefOff.xml"},
    };
    for (const auto& c : cases) {
        try {
            Required_Attribute(row, "Size", c.file);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
