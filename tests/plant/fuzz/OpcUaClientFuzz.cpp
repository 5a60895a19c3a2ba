// Fuzz target of the OPC UA client file (OPC_UA_Client.xml): any file is
// appended to a list that already holds a server, or refused with the
// parser's message (or, for a file of another kind, the root it holds)
// leaving that list as it was; what reads is written and
// reads back to the same servers and variables.
#include "plant/UOPC_UA_Client_AccessModel.h"
#include "platform/XmlDocument.h"

#include "FuzzSupport.h"

namespace {

// The list as the writer writes it.
QByteArray Written(const TOPC_UA_Server_List& List, const QString& Name)
{
    QString error;
    const QString path = Fuzz::Folder().filePath(Name);
    Fuzz::Require(Write_OPC_UA_Client_File(path, List, error), "the servers are written");
    return Fuzz::ReadFile(path);
}

} // namespace

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("OPC_UA_Client.xml"), data, size);
    TOPC_UA_Server_List list;
    auto first = std::make_unique<TOPC_UA_Server>();
    first->SetServerAddress(QStringLiteral("opc.tcp://10.0.0.1:4840"));
    first->Var_List_R.push_back(std::make_unique<TOPC_UA_Variable>());
    list.push_back(std::move(first));
    const QByteArray before = Written(list, QStringLiteral("before.xml"));
    QString error;
    if (!Read_OPC_UA_Client_File(path, list, error)) {
        Fuzz::Require(!error.isEmpty(), "a refused file names its fault");
        Fuzz::Require(Written(list, QStringLiteral("after.xml")) == before, "a refused file leaves the list as it was");
        return;
    }
    TXMLDocument xml;
    Fuzz::Require(xml.LoadFromFile(path) && xml.Root().NodeName() == QLatin1String("OPC_UA_Client"),
                  "a file of another kind is refused");
    const QByteArray once = Written(list, QStringLiteral("once.xml"));
    TOPC_UA_Server_List again;
    Fuzz::Require(Read_OPC_UA_Client_File(Fuzz::Folder().filePath(QStringLiteral("once.xml")), again, error),
                  "a written file reads");
    Fuzz::Require(Written(again, QStringLiteral("twice.xml")) == once, "a written file reads back to the same servers");
}
