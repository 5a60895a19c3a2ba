// Fuzz target of the M-Bus network file (M_Bus.xml) as the editor's loader
// reads it: any file is read or refused with its fault named, and reading
// never changes it; a network that reads is written and reads back to the
// same nodes and variables, and written again to the same file.
#include "mbus/MBusNetwork.h"

#include "FuzzSupport.h"

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = Fuzz::WriteFile(QStringLiteral("M_Bus.xml"), bytes.constData(), bytes.size());
    TNodo_List nodes;
    QString error;
    const bool read = Load_MBus_Network(path, nodes, error);
    Fuzz::Require(read || !error.isEmpty(), "a refused file names its fault");
    Fuzz::Require(Fuzz::ReadFile(path) == bytes, "reading leaves the file as it was");
    if (!read)
        return;
    const QString copy = Fuzz::Folder().filePath(QStringLiteral("copy.xml"));
    Fuzz::Require(Save_MBus_Network(copy, nodes, error), "a read network is written");
    TNodo_List again;
    Fuzz::Require(Load_MBus_Network(copy, again, error), "a written network reads back");
    Fuzz::Require(again.size() == nodes.size(), "as many nodes");
    for (size_t i = 0; i < nodes.size(); ++i)
        Fuzz::Require(again[i]->Var_List.size() == nodes[i]->Var_List.size(), "as many variables");
    const QByteArray once = Fuzz::ReadFile(copy);
    Fuzz::Require(Save_MBus_Network(copy, again, error), "a network read back is written");
    Fuzz::Require(Fuzz::ReadFile(copy) == once, "a written network writes the same file again");
}
