// temporary: writes seed files
#include "../ScanTelegrams.h"
#include "FuzzSupport.h"
#include "treeview/NodeTrees.h"
#include "treeview/transfer/NodeTreeDataObject.h"
#include "platform/Streams.h"
#include <QDir>
// Makes the folder with any missing parents, then writes the bytes as the named file.
static void put(const QString& dir, const QString& name, const QByteArray& b) {
    QDir().mkpath(dir);
    QFile f(dir + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
// Builds one input for the wireless fuzz target: a module byte (0 Telit, 1 RadioCrafts), the 16
// key bytes, then each datagram as a count byte and its bytes after its own length field, which
// the target rebuilds to fit the module.
static QByteArray seq(bool telit, const TKey& key, std::initializer_list<QByteArray> dgs) {
    QByteArray s(1, telit ? 0 : 1);
    s.append(reinterpret_cast<const char*>(key.data()), 16);
    // For example, a 20-byte datagram becomes 19 followed by its last 19 bytes; for Telit the
    // target then writes 19 + 1 - 3 = 17 as its length field.
    for (const QByteArray& d : dgs) { s.append(char(d.size() - 1)); s.append(d.mid(1)); }
    return s;
}
// Writes the seed files under the folder named by SEED_OUT and then exits, so no fuzzing follows.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::StartApplication(argc, argv);
    const QString out = qEnvironmentVariable("SEED_OUT");
    const TKey A = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    const QString w = out + "/mbus/fuzz-mbus-wireless";
    const QByteArray plain = Wireless_Datagram(true, 0x44, 0x4024, 0x12345678, 0x01, 0x07, QByteArray::fromHex("7A01000000") + Volume_Records(42), 80);
    put(w, "plain", seq(true, A, {plain, plain}));
    const QByteArray rc = Wireless_Datagram(false, 0x44, 0x4024, 0x12345678, 0x01, 0x07, QByteArray::fromHex("7A01000000") + Volume_Records(42), 80);
    put(w, "radiocrafts", seq(false, A, {rc}));
    const QByteArray long72 = Wireless_Datagram(true, 0x44, 0x4024, 1, 1, 7, QByteArray::fromHex("7221436587490C03070500" "00002F2F") + Volume_Records(7));
    put(w, "ci72", seq(true, A, {long72}));
    const QByteArray m5 = Mode5_Datagram(0x4024, 0x11223344, 1, 7, 0x5C, Block_Payload(Volume_Records(1234)), A);
    // The target knows a meter's key only from its second telegram on, so the repeated mode 5 and
    // mode 7 datagrams reach the decryption.
    put(w, "mode5", seq(true, A, {m5, m5}));
    const QByteArray m7 = Mode7_Datagram(0x4024, 0x55667788, 2, 4, 0x01020304, Block_Payload(Volume_Records(777) + Volume_Records(888)), A);
    put(w, "mode7", seq(true, A, {m7, m7}));
    const QByteArray ell = Wireless_Datagram(true, 0x44, 0x4024, 9, 1, 7, QByteArray::fromHex("8D0011223344556677780413") + QByteArray::fromHex("2A000000"), 70);
    put(w, "ell", seq(true, A, {ell}));

    // The tree's data: nodes of a string tree with four bytes each.
    TNodeStringTree tree(nullptr);
    tree.SetNodeDataSize(4);
    // Saving a node writes its four data bytes, so the dragged data carries each node's number.
    tree.OnSaveNode = [](TBaseNodeTree* s, PDataNode n, TStream* st) { st->WriteBuffer(s->GetNodeData<std::int32_t>(n), 4); };
    PDataNode a = tree.AddChild(nullptr);
    PDataNode b = tree.AddChild(a);
    tree.AddChild(b);
    PDataNode c = tree.AddChild(nullptr);
    std::int32_t k = 7;
    // Numbers the four nodes 7, 8, 9 and 10 in the order the tree walks them.
    for (PDataNode n = tree.GetFirstNoInit(); n; n = tree.GetNextNoInit(n)) *tree.GetNodeData<std::int32_t>(n) = k++;
    tree.SetSelected(a, true);
    tree.SetSelected(c, true);
    {
        TNtDataObject obj(&tree, true);
        const QByteArray d = obj.data(ClipboardMimeType(TreeDataFormat));
        const QString t = out + "/treeview/fuzz-tree-data";
        // Each tree seed is one leading byte followed by the same data.
        put(t, "drop-after", QByteArray(1, 2) + d);
        put(t, "drop-child", QByteArray(1, 3 | 4) + d);
        put(t, "paste-before", QByteArray(1, 0x10 | 1 | 8) + d);
    }
    std::exit(0);
}
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
