#pragma once
// What the readers of configuration files share: a node's element children
// and the attributes a reader cannot do without.

#include <QString>
#include <vector>

#include "platform/XmlDocument.h"

// The element children of Node in document order, comments and texts left
// out; none for a null node.
std::vector<TXMLNode> Child_Elements(const TXMLNode& Node);

// The attribute Name of Node. Throws EConvertError when it is missing:
// "Attribute "Name" missing in <element>", followed by " of File" when a
// file is named.
QString Required_Attribute(const TXMLNode& Node, const char* Name, const QString& File = QString());
