/*
 * Two helpers for readers of XML configuration: one collects a node's element children, and one
 * fetches a required attribute, failing with an error that names the attribute, the element and,
 * optionally, the file.
 */
#include "shell/XmlRead.h"

#include "platform/Object.h"

std::vector<TXMLNode> Child_Elements(const TXMLNode& Node)
{
    std::vector<TXMLNode> list;
    for (TXMLNode n = Node.FirstChild(); n; n = n.NextSibling())
        if (n.NodeType() == ntElement)
            list.push_back(n);
    return list;
}

QString Required_Attribute(const TXMLNode& Node, const char* Name, const QString& File)
{
    const QString name = QLatin1String(Name);
    if (!Node.HasAttribute(name)) {
        QString message = QStringLiteral("Attribute \"%1\" missing in %2").arg(name, Node.NodeName());
        if (!File.isEmpty())
            message += QStringLiteral(" of ") + File;
        throw EConvertError(message);
    }
    return Node.Attribute(name);
}
