// OPC_UA_Client.xml: the servers and their variables written and read back,
// the file's layout, and what hand-made or broken files give.

#include "plant/UOPC_UA_Client_AccessModel.h"

#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TOPC_UA_Variable> Variable(const QString& name, const QString& nodeType, const QString& nodeId,
                                           const QString& varType)
{
    auto v = std::make_unique<TOPC_UA_Variable>();
    v->SetEnable(true);
    v->SetDispalyName(name);
    v->SetNodeType(nodeType);
    v->SetNodeID(nodeId);
    v->SetVarType(varType);
    return v;
}

TOPC_UA_Server_List SampleServers()
{
    TOPC_UA_Server_List list;
    auto s = std::make_unique<TOPC_UA_Server>();
    s->SetEnable(true);
    s->SetServerAddress("opc.tcp://127.0.0.1:4840/line");
    s->SetAuthorization("Username and Password");
    s->SetUserName("operator");
    s->SetPassword("p&ss<\"word\">");
    s->SetSecurityType("Sign and Encrypt");
    s->SetSecurityPolicy("Basic 256 SHA 256");
    s->SetMnemonic("Line 1");

    auto r1 = Variable("Temperature", "Numeric", "4294967295", "Float");
    r1->nameSpaceIndex = 65535;
    r1->SetVarArray("Variable");
    r1->SetTime("1000");
    r1->SetPosition("0");
    r1->SetStartBit("3");
    r1->SetSwap(true);
    r1->SetSwap_All(true);
    r1->SetMnemonic("tank\ttop");
    s->Var_List_R.push_back(std::move(r1));
    auto r2 = Variable("Recipe", "String", " Line 1.Recipe ", "String");
    r2->SetEnable(false);
    r2->SetVarArray("Array");
    r2->SetStart("2");
    r2->SetLen("10");
    r2->SetOnChange("Y"); // not shown in the read table, kept all the same
    s->Var_List_R.push_back(std::move(r2));

    auto w1 = Variable("Setpoint", "Guid", "72962b91-fa75-4ae6-8d28-b404dc7daf63", "Double");
    w1->SetVarArray("Array");
    w1->SetStart("5");
    w1->SetLen("6");
    w1->SetOnChange("Y");
    w1->SetOnCMD("N");
    w1->SetOnTimer("Y");
    w1->SetTime("250");
    w1->SetPosition("8");
    w1->SetSwap_Word(true);
    s->Var_List_W.push_back(std::move(w1));
    list.push_back(std::move(s));

    auto off = std::make_unique<TOPC_UA_Server>();
    off->SetServerAddress("opc.tcp://127.0.0.2:4840");
    off->SetAuthorization("Certificate");
    off->SetCertificate("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----");
    off->SetPrivateKey("-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----");
    off->Var_List_W.push_back(Variable("Blob", "ByteString", "AQID", "ByteString"));
    list.push_back(std::move(off));
    list.push_back(std::make_unique<TOPC_UA_Server>()); // no variables at all
    return list;
}

void ExpectSameServer(const TOPC_UA_Server& a, const TOPC_UA_Server& b)
{
    EXPECT_EQ(a.Enable(), b.Enable());
    EXPECT_EQ(a.ServerAddress(), b.ServerAddress());
    EXPECT_EQ(a.Authorization(), b.Authorization());
    EXPECT_EQ(a.UserName(), b.UserName());
    EXPECT_EQ(a.Password(), b.Password());
    EXPECT_EQ(a.Certificate(), b.Certificate());
    EXPECT_EQ(a.PrivateKey(), b.PrivateKey());
    EXPECT_EQ(a.SecurityType(), b.SecurityType());
    EXPECT_EQ(a.SecurityPolicy(), b.SecurityPolicy());
    EXPECT_EQ(a.Mnemonic(), b.Mnemonic());
}

// Every field a variable keeps through the file, write variables with their
// fixed array settings.
void ExpectSameVariable(const TOPC_UA_Variable& a, const TOPC_UA_Variable& b, bool read)
{
    EXPECT_EQ(a.Enable(), b.Enable());
    EXPECT_EQ(a.DispalyName(), b.DispalyName());
    EXPECT_EQ(a.NodeType(), b.NodeType());
    EXPECT_EQ(a.NodeID(), b.NodeID());
    EXPECT_EQ(a.VarType(), b.VarType());
    EXPECT_EQ(a.nameSpaceIndex, b.nameSpaceIndex);
    EXPECT_EQ(b.VarArray(), read ? a.VarArray() : QStringLiteral("Var"));
    EXPECT_EQ(b.Start(), read ? a.Start() : QStringLiteral("0"));
    EXPECT_EQ(b.Len(), read ? a.Len() : QStringLiteral("0"));
    EXPECT_EQ(b.OnChange(), a.OnChange() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    EXPECT_EQ(b.OnCMD(), a.OnCMD() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    EXPECT_EQ(b.OnTimer(), a.OnTimer() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    EXPECT_EQ(a.Time(), b.Time());
    EXPECT_EQ(a.Position(), b.Position());
    EXPECT_EQ(a.StartBit(), b.StartBit());
    EXPECT_EQ(a.Swap(), b.Swap());
    EXPECT_EQ(a.Swap_Word(), b.Swap_Word());
    EXPECT_EQ(a.Swap_All(), b.Swap_All());
    EXPECT_EQ(a.Mnemonic(), b.Mnemonic());
}

TEST(OPCUAClientFileTest, WrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OPC_UA_Client.xml");
    const TOPC_UA_Server_List written = SampleServers();
    QString error;
    ASSERT_TRUE(Write_OPC_UA_Client_File(path, written, error)) << error.toStdString();

    TOPC_UA_Server_List read;
    read.push_back(std::make_unique<TOPC_UA_Server>()); // the reader appends
    ASSERT_TRUE(Read_OPC_UA_Client_File(path, read, error)) << error.toStdString();
    ASSERT_EQ(read.size(), written.size() + 1);
    for (std::size_t s = 0; s < written.size(); ++s) {
        const TOPC_UA_Server& a = *written[s];
        const TOPC_UA_Server& b = *read[s + 1];
        ExpectSameServer(a, b);
        ASSERT_EQ(a.Var_List_R.size(), b.Var_List_R.size());
        ASSERT_EQ(a.Var_List_W.size(), b.Var_List_W.size());
        for (std::size_t i = 0; i < a.Var_List_R.size(); ++i)
            ExpectSameVariable(*a.Var_List_R[i], *b.Var_List_R[i], true);
        for (std::size_t i = 0; i < a.Var_List_W.size(); ++i)
            ExpectSameVariable(*a.Var_List_W[i], *b.Var_List_W[i], false);
    }
    EXPECT_FALSE(read[2]->Enable());
    EXPECT_EQ(read[1]->Var_List_R[1]->OnChange(), QStringLiteral("Y"));
    EXPECT_EQ(read[1]->Var_List_W[0]->NodeID(), QStringLiteral("72962B91-FA75-4AE6-8D28-B404DC7DAF63"));
}

TEST(OPCUAClientFileTest, LayoutOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OPC_UA_Client.xml");
    QString error;
    ASSERT_TRUE(Write_OPC_UA_Client_File(path, SampleServers(), error));

    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(path));
    ASSERT_EQ(xml.ChildCount(), 1); // no version comment
    const TXMLNode root = xml.Root();
    EXPECT_EQ(root.NodeName(), QStringLiteral("OPC_UA_Client"));
    ASSERT_EQ(root.ChildCount(), 1);
    const TXMLNode list = root.Child(0);
    EXPECT_EQ(list.NodeName(), QStringLiteral("OPC_UA_Server_List"));
    ASSERT_EQ(list.ChildCount(), 3);

    const TXMLNode server = list.Child(0);
    EXPECT_EQ(server.NodeName(), QStringLiteral("OPC_UA_Server"));
    QStringList names;
    for (Integer i = 0; i < server.AttributeCount(); ++i)
        names << server.AttributeName(i);
    EXPECT_EQ(names.join(u','), QStringLiteral("Enable,ServerAddress,Authorization,UserName,Password,Certificate,"
                                               "PrivateKey,SecurityType,SecurityPolicy,Mnemonic"));
    EXPECT_EQ(server.Attribute("Enable"), QStringLiteral("1"));
    EXPECT_EQ(list.Child(1).Attribute("Enable"), QStringLiteral("0"));
    EXPECT_EQ(server.Attribute("Password"), QStringLiteral("p&ss<\"word\">")); // in clear

    ASSERT_EQ(server.ChildCount(), 1);
    const TXMLNode vars = server.Child(0);
    EXPECT_EQ(vars.NodeName(), QStringLiteral("OPC_UA_Variables"));
    ASSERT_EQ(vars.ChildCount(), 2);
    EXPECT_EQ(vars.Child(0).NodeName(), QStringLiteral("OPC_UA_Read_Var"));
    EXPECT_EQ(vars.Child(1).NodeName(), QStringLiteral("OPC_UA_Write_Var"));
    ASSERT_EQ(vars.Child(0).ChildCount(), 2);

    const TXMLNode read = vars.Child(0).Child(0);
    EXPECT_EQ(read.NodeName(), QStringLiteral("Variable"));
    names.clear();
    QStringList values;
    for (Integer i = 0; i < read.AttributeCount(); ++i) {
        names << read.AttributeName(i);
        values << read.AttributeValue(i);
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("Enable,DisplayName,NodeType,NodeID,VarType,NameSpaceIndex,VarArray,"
                                               "Start,Length,OnChange,OnCMD,OnTimer,Time,Position,StartBit,Swap,"
                                               "Swap_Word,Swap_All,Mnemonic"));
    EXPECT_EQ(values.join(u'|'), QStringLiteral("1|Temperature|Numeric|4294967295|Float|65535|Variable|||0|0|0|1000|0|3|"
                                                "1|0|1|tank\ttop"));

    const TXMLNode write = vars.Child(1).Child(0);
    EXPECT_EQ(write.Attribute("VarArray"), QStringLiteral("Var"));
    EXPECT_EQ(write.Attribute("Start"), QStringLiteral("0"));
    EXPECT_EQ(write.Attribute("Length"), QStringLiteral("0"));
    EXPECT_EQ(write.Attribute("OnChange"), QStringLiteral("1"));
    EXPECT_EQ(write.Attribute("OnCMD"), QStringLiteral("0"));
    EXPECT_EQ(write.Attribute("OnTimer"), QStringLiteral("1"));
    EXPECT_EQ(write.Attribute("NodeType"), QStringLiteral("Guid"));
}

bool ReadText(const QByteArray& text, TOPC_UA_Server_List& list, QString& error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OPC_UA_Client.xml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text);
    f.close();
    return Read_OPC_UA_Client_File(path, list, error);
}

TEST(OPCUAClientFileTest, HandMadeFiles)
{
    TOPC_UA_Server_List list;
    QString error;
    ASSERT_TRUE(ReadText(R"(<OPC_UA_Client><OPC_UA_Server_List>
  <!-- any element of the list is a server -->
  <Server Enable="Y" ServerAddress="opc.tcp://a">
    <OPC_UA_Variables>
      <OPC_UA_Read_Var>
        <Variable Enable="1" DisplayName="Bare" NodeType="String" NodeID="s=1" VarType="Int16" NameSpaceIndex="70000"
                  OnChange="1" OnCMD="true" OnTimer="" Time="5" Position="7" Swap="1" Swap_Word="yes" Mnemonic="m"/>
        <Other NameSpaceIndex="abc" Enable="0"/>
      </OPC_UA_Read_Var>
      <OPC_UA_Write_Var>
        <Variable NameSpaceIndex="-1" VarArray="Array" Start="4" Length="9" StartBit="" Swap_All="1"/>
      </OPC_UA_Write_Var>
    </OPC_UA_Variables>
  </Server>
  <OPC_UA_Server Enable="1"/>
</OPC_UA_Server_List></OPC_UA_Client>)",
                         list, error))
        << error.toStdString();
    ASSERT_EQ(list.size(), 2u);
    const TOPC_UA_Server& s = *list[0];
    EXPECT_FALSE(s.Enable()); // only "1" is true
    EXPECT_EQ(s.ServerAddress(), QStringLiteral("opc.tcp://a"));
    ASSERT_EQ(s.Var_List_R.size(), 2u);
    const TOPC_UA_Variable& bare = *s.Var_List_R[0];
    EXPECT_TRUE(bare.Enable());
    EXPECT_EQ(bare.stringname, QStringLiteral("s=1"));
    EXPECT_EQ(bare.dataType, 3);
    EXPECT_EQ(bare.nameSpaceIndex, 4464); // the low 16 bits of 70000
    EXPECT_EQ(bare.VarArray(), QStringLiteral("Variable"));
    EXPECT_EQ(bare.Start(), QStringLiteral("0"));
    EXPECT_EQ(bare.Len(), QStringLiteral("0"));
    EXPECT_EQ(bare.StartBit(), QStringLiteral("0"));
    EXPECT_EQ(bare.OnChange(), QStringLiteral("Y"));
    EXPECT_EQ(bare.OnCMD(), QStringLiteral("N"));
    EXPECT_EQ(bare.OnTimer(), QStringLiteral("N"));
    EXPECT_TRUE(bare.Swap());
    EXPECT_FALSE(bare.Swap_Word());
    EXPECT_FALSE(bare.Swap_All());
    EXPECT_EQ(s.Var_List_R[1]->nameSpaceIndex, 0); // not an integer
    ASSERT_EQ(s.Var_List_W.size(), 1u);
    const TOPC_UA_Variable& w = *s.Var_List_W[0];
    EXPECT_EQ(w.nameSpaceIndex, 65535);
    EXPECT_EQ(w.VarArray(), QStringLiteral("Array")); // read as written
    EXPECT_EQ(w.Len(), QStringLiteral("9"));
    EXPECT_EQ(w.StartBit(), QString()); // present, though empty
    EXPECT_TRUE(w.Swap_All());
    // A server without variable lists has none.
    EXPECT_TRUE(list[1]->Enable());
    EXPECT_TRUE(list[1]->Var_List_R.empty() && list[1]->Var_List_W.empty());
}

TEST(OPCUAClientFileTest, FilesWithoutServersOrBroken)
{
    struct TCase {
        const char* text;
        bool ok;
    } const cases[] = {
        {"<OPC_UA_Client><OPC_UA_Server_List/></OPC_UA_Client>", true},
        {"<OPC_UA_Client/>", true},
        // A file of another kind is refused, not read as no servers.
        {"<Other><OPC_UA_Server_List><OPC_UA_Server/></OPC_UA_Server_List></Other>", false},
        {"<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server></OPC_UA_Server_List></OPC_UA_Client>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        TOPC_UA_Server_List list;
        list.push_back(std::make_unique<TOPC_UA_Server>());
        QString error;
        EXPECT_EQ(ReadText(c.text, list, error), c.ok) << c.text;
        EXPECT_EQ(list.size(), 1u) << c.text; // nothing added
        EXPECT_EQ(error.isEmpty(), c.ok) << c.text;
    }
}

TEST(OPCUAClientFileTest, AFailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("OPC_UA_Client.xml");
    QString error;
    ASSERT_TRUE(Write_OPC_UA_Client_File(path, SampleServers(), error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // A file that may not be written is refused and stays as it was.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(Write_OPC_UA_Client_File(path, {}, error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    error.clear();
    EXPECT_FALSE(Write_OPC_UA_Client_File(dir.filePath("no/such/folder/OPC_UA_Client.xml"), {}, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
