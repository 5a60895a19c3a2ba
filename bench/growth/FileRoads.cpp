// The configuration's files: a table file read and written through its
// description, the M-Bus network file, an EDS file imported as the
// EtherNet/IP dialog imports it, and an SCL file read into a device model;
// and the wireless M-Bus telegrams a scan takes in from its meters. And the
// grid's files that name their own sizes: metafiles of bitmap records, the
// pictures cells name (one file by many spellings, many files), CSV text
// asking for far cells, column widths from a settings file, and texts of
// HTML entities.

#include "Growth.h"

#include "../EdsParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include "fieldbus/UEtherNetIP_EDS.h"
#include "grid/EsgHTMLE.h"
#include "grid/ExGrid.h"
#include "grid/PictureContainer.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"
#include "platform/Metafile.h"
#include "platform/DrawText.h"
#include "platform/Modules.h"
#include "fieldbus/UEtherNetIP_Master_AccessConfig.h"
#include "mbus/MBusNetwork.h"
#include "mbus/UMBusScanDecode.h"
#include "platform/Lists.h"
#include "plant/UIEC_Client_Decode.h"
#include "shell/TableEngine.h"
#include "shell/UComon.h"
#include "platform/LittleEndian.h"

#include <cstdio>
#include <cstring>

namespace growth {

namespace {

// ---------------------------------------------------------------- tables

constexpr TRuleColumn Columns[] = {
    {"Enable", reCheck, 40, 0, -1, rmDefault, "Y"},
    {"Address", reText, 80, 0, -1},
    {"Type", reCombo, 60, 0, -1, rmDefault, "0", "#4"},
    {"Instance", reText, 60, 0, -1},
    {"Position", reText, 60, 0, -1},
    {"Factor", reText, 60, 0, -1, rmDefault, "1"},
    {"Mnemonic", reText, 120, 0, -1, rmDefault, ""},
};
const TRuleTable Rules{"Rules", Columns, 0, -1, 2, true};

QString TablePath()
{
    return Folder() + QStringLiteral("/Tables.xml");
}

QByteArray TableText(Integer Rows)
{
    QString text = QStringLiteral("<Tables><Rules>\n");
    for (Integer r = 0; r < Rows; ++r)
        text += QStringLiteral("<row Enable=\"Y\" Address=\"10.0.%1.%2\" Type=\"%3\" Instance=\"%4\" Position=\"%5\" "
                               "Factor=\"0.5\" Mnemonic=\"value %4\"/>\n")
                    .arg(r / 250).arg(r % 250 + 1).arg(r % 4).arg(r).arg(r * 4);
    text += QStringLiteral("</Rules></Tables>\n<!--SW_VERSION = 1.000-->\n");
    return text.toUtf8();
}

struct TTables {
    QString Path = TablePath();
    TRuleFile Description{&Path, "Tables", "1.000"};
    TTableFile File{Description};
};

std::shared_ptr<TTables> Tables(Integer Rows)
{
    WriteFile(TablePath(), TableText(Rows));
    auto t = std::make_shared<TTables>();
    t->File.Add(Rules, Rows, 2);
    return t;
}

const bool tables = Register({"table-file-read", 1000, 100, 1 << 18, [](Integer n) {
    auto t = Tables(n);
    return TStep([t, n] {
        Require(t->File.Load() && Integer(t->File.Rows(0).size()) == n, "table-file-read", "every row is read");
    });
}}) && Register({"table-file-write", 1000, 100, 1 << 18, [](Integer n) {
    auto t = Tables(n);
    Require(t->File.Load(), "table-file-write", "the file to write back is read");
    return TStep([t] { Require(t->File.Save(), "table-file-write", "the file is written"); });
}});

// ---------------------------------------------------------------- M-Bus

QByteArray Network(Integer Nodes)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<M-Bus_Network>\n");
    for (Integer i = 0; i < Nodes; ++i) {
        text += QStringLiteral("<Nodo Node_Enable=\"1\" ID_Primary=\"%1\" ID_Secondary=\"%2\" Descrizione=\"Meter %2\" "
                               "Enable_Node_State=\"1\" Node_State=\"%3\" Enable_Ident_Num=\"1\" Ident_Num=\"%2\" "
                               "Node_ID_Type=\"0\" Var_List_Type=\"0\" Cut_After=\"3\" MBus_Type=\"1\">\n")
                    .arg(i % 250 + 1).arg(i).arg(i * 8);
        for (Integer v = 0; v < 4; ++v)
            text += QStringLiteral("<Variabile Enable=\"1\" Desc=\"Value %1\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" "
                                   "Unit=\"3\" PositionData=\"%2\" Position=\"%3\"/>\n")
                        .arg(v).arg(i * 8 + v * 2).arg(v + 1);
        text += QStringLiteral("</Nodo>\n");
    }
    text += QStringLiteral("</M-Bus_Network>\n<!--SW_VERSION = 1.002-->\n");
    return text.toUtf8();
}

const bool mbus = Register({"mbus-network-read", 200, 50, 1 << 16, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/M_Bus.xml");
    WriteFile(file, Network(n));
    return TStep([file, n] {
        TNodo_List nodes;
        QString error;
        Require(Load_MBus_Network(file, nodes, error) && Integer(nodes.size()) == n, "mbus-network-read",
                "every node is read");
    });
}}) && Register({"mbus-network-write", 200, 50, 1 << 16, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/M_Bus.xml");
    WriteFile(file, Network(n));
    auto nodes = std::make_shared<TNodo_List>();
    QString error;
    Require(Load_MBus_Network(file, *nodes, error), "mbus-network-write", "the network to write is read");
    return TStep([nodes, file] {
        QString error;
        Require(Save_MBus_Network(file, *nodes, error), "mbus-network-write", "the network is written");
    });
}});

// A Telit datagram of meter I (a plain telegram, CI 7A, one volume record).
QByteArray WirelessTelegram(Integer I, LongWord Volume)
{
    QByteArray body;
    body += char(0x44);
    body += char(0x24);
    body += char(0x40);
    for (int b = 0; b < 4; ++b)
        body += char(Byte(LongWord(I) >> (8 * b)));
    body += char(0x01);
    body += char(0x07);
    body += QByteArray("\x7A\x01\x00\x00\x00\x04\x13", 7);
    for (int b = 0; b < 4; ++b)
        body += char(Byte(Volume >> (8 * b)));
    return char(body.size()) + body + QByteArray("\x00\x50", 2);
}

// The scan engine and its meter list, freed with the step.
struct TWirelessIntake {
    TMBusScanDecode Engine;
    TWirelessIntake()
    {
        Wireless_Slave_List = std::make_unique<TList>();
        Engine.MBusType = mtWireless;
    }
    ~TWirelessIntake()
    {
        for (Integer i = 0; i < Wireless_Slave_List->Count(); ++i)
            delete static_cast<TSlave_wMBus*>(Wireless_Slave_List->Items(i));
        Wireless_Slave_List.reset();
    }
    void Take(const QByteArray& D)
    {
        std::memcpy(Engine.Ans_Array, D.constData(), size_t(D.size()));
        Engine.Ans_Len = Integer(D.size());
        Engine.Receive_Wireless_Telegram(rmTelit);
    }
};

// n meters heard once each (untimed); the step takes one more telegram of
// each, every one finding its meter among the n.
const bool wireless = Register({"mbus-wireless-intake", 1000, 200, 1 << 18, [](Integer n) {
    auto intake = std::make_shared<TWirelessIntake>();
    std::vector<QByteArray> again;
    for (Integer i = 0; i < n; ++i) {
        intake->Take(WirelessTelegram(i, 1));
        again.push_back(WirelessTelegram(i, 2));
    }
    return TStep([intake, again = std::move(again), n] {
        for (const QByteArray& d : again)
            intake->Take(d);
        const auto* last = static_cast<const TSlave_wMBus*>(Wireless_Slave_List->Last());
        Require(Wireless_Slave_List->Count() == n && last->List_Var.size() == 1 && last->List_Var[0]->dato_A == 2,
                "mbus-wireless-intake", "each telegram reached its meter");
    });
}});

// ---------------------------------------------------------------- EDS

// An EDS file of n parameters (every third with named values) and an
// assembly of 64 members spread over them, named by one connection.
QByteArray Eds(Integer Params)
{
    QByteArray params;
    for (Integer i = 1; i <= Params; ++i)
        params += Eds_Param_Entry(i);
    QByteArray assembly = "        Assem100 = \"Configuration\",\"\",,0x0000,,,";
    const Integer members = std::min<Integer>(64, Params);
    for (Integer m = 0; m < members; ++m)
        assembly += "\n                16,Param" + QByteArray::number(1 + m * (Params / members)) + ",";
    assembly.chop(1);
    assembly += ";\n";
    return "[Device]\n        VendCode = 1;\n        ProdType = 12;\n        ProdCode = 42;\n"
           "        MajRev = 3;\n        MinRev = 1;\n"
           "[Params]\n" + params + "[Assembly]\n" + assembly +
           "[Connection Manager]\n"
           "        Connection1 = 0x04010002,0x44640405,,8,,,8,,,,128,Assem100,\"Owner\",\"\",\n"
           "                \"20 04 24 64 2C 96 2C 64\";\n";
}

const bool eds = Register({"eds-read", 500, 50, 3000, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/large.eds");
    WriteFile(file, Eds(n));
    return TStep([file] {
        QStringList lines;
        TEDS_Contents contents;
        Require(Load_EDS_Lines(file, lines), "eds-read", "the file is read");
        Read_EDS(lines, contents);
        Require(contents.List_Conn.size() == 1, "eds-read", "the connection is read");
        TTargetConfig tc;
        tc.FileName = file;
        tc.Size = contents.List_Conn[0].TargetConfSize;
        tc.Format = contents.List_Conn[0].TargetConfFormat;
        tc.DecodeTargetConf();
        Require(!tc.ListParamObject.empty(), "eds-read", "the assembly is decoded");
    });
}});

// ---------------------------------------------------------------- SCL

// An SCL file of one device with n measuring logical nodes, each of two
// data objects of a few attributes, and one data set naming an attribute of
// every node.
QByteArray Scl(Integer Nodes)
{
    QByteArray lns, members;
    for (Integer i = 1; i <= Nodes; ++i) {
        const QByteArray k = QByteArray::number(i);
        lns += "          <LN prefix=\"M" + k + "\" lnClass=\"MMXU\" inst=\"" + k + "\" lnType=\"MMXU_T\"/>\n";
        members += "              <FCDA ldInst=\"MEAS\" prefix=\"M" + k + "\" lnClass=\"MMXU\" lnInst=\"" + k +
                   "\" doName=\"TotW\" daName=\"q\" fc=\"MX\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\" version=\"2007\" revision=\"B\">\n"
           "  <Header id=\"growth\"/>\n"
           "  <IED name=\"IED1\">\n    <AccessPoint name=\"AP1\">\n      <Server>\n"
           "        <LDevice inst=\"MEAS\">\n"
           "          <LN0 lnClass=\"LLN0\" lnType=\"LLN0_T\" inst=\"\">\n            <DataSet name=\"DS1\">\n" +
           members +
           "            </DataSet>\n          </LN0>\n" + lns +
           "        </LDevice>\n      </Server>\n    </AccessPoint>\n  </IED>\n"
           "  <DataTypeTemplates>\n"
           "    <LNodeType id=\"LLN0_T\" lnClass=\"LLN0\"><DO name=\"Mod\" type=\"SPC_T\"/></LNodeType>\n"
           "    <LNodeType id=\"MMXU_T\" lnClass=\"MMXU\"><DO name=\"TotW\" type=\"MV_T\"/><DO name=\"Hz\" type=\"MV_T\"/></LNodeType>\n"
           "    <DOType id=\"SPC_T\" cdc=\"SPC\"><DA name=\"stVal\" bType=\"BOOLEAN\" fc=\"ST\"/></DOType>\n"
           "    <DOType id=\"MV_T\" cdc=\"MV\"><DA name=\"mag\" bType=\"Struct\" type=\"AnalogueValue\" fc=\"MX\"/>"
           "<DA name=\"q\" bType=\"Quality\" fc=\"MX\"/><DA name=\"t\" bType=\"Timestamp\" fc=\"MX\"/></DOType>\n"
           "    <DAType id=\"AnalogueValue\"><BDA name=\"f\" bType=\"FLOAT32\"/></DAType>\n"
           "  </DataTypeTemplates>\n</SCL>\n";
}

const bool scl = Register({"scl-read", 200, 50, 1 << 16, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/device.scd");
    WriteFile(file, Scl(n));
    return TStep([file, n] {
        QString error;
        const std::unique_ptr<TIEC_Device> device = TIEC_Device::Create(file, error);
        Require(device != nullptr && device->List_LDevice.size() == 1
                    && Integer(device->List_LDevice[0]->List_LN.size()) == n + 1,
                "scl-read", "every logical node is read");
    });
}});


// ------------------------------------------------- pictures, sizes, texts

// A bitmap header naming Side x Side pixels of 8-bit run-length code, two
// palette colours, and code that ends at once.
QByteArray RunLengthDib(quint32 Side)
{
    QByteArray d;
    for (quint32 v : {40u, Side, Side})
        Put32(d, v);
    Put16(d, 1);
    Put16(d, 8);
    for (quint32 v : {1u, 0u, 0u, 0u, 2u, 0u})
        Put32(d, v);
    Put32(d, 0x000000FF);
    Put32(d, 0x0000FF00);
    Put16(d, 0x0100);
    return d;
}

// A placeable WMF (a frame of 100 units at 1440 an inch) of n stretched
// bitmap records, each naming 8,000 x 8,000 pixels.
QByteArray BitmapRecordsWmf(Integer Records)
{
    QByteArray body;
    const QByteArray dib = RunLengthDib(8000);
    // The window: its origin and extent.
    for (quint16 function : {quint16(0x020B), quint16(0x020C)}) {
        Put32(body, 5);
        Put16(body, function);
        Put16(body, function == 0x020B ? 0 : 100);
        Put16(body, function == 0x020B ? 0 : 100);
    }
    for (Integer i = 0; i < Records; ++i) {
        Put32(body, quint32(3 + 11 + dib.size() / 2));
        Put16(body, 0x0F43);
        Put32(body, 0x00CC0020);
        for (quint16 v : {quint16(0), quint16(8000), quint16(8000), quint16(0), quint16(0), quint16(100),
                          quint16(100), quint16(0), quint16(0)})
            Put16(body, v);
        body += dib;
    }
    Put32(body, 3);
    Put16(body, 0);
    return PlaceableWmf(body, 100, 100, 1440, 0, quint32(14 + dib.size() / 2));
}

// The same records in an EMF of 100 x 100 pixels.
QByteArray BitmapRecordsEmf(Integer Records)
{
    QByteArray body;
    const QByteArray dib = RunLengthDib(8000), info = dib.left(dib.size() - 2), bits = dib.right(2);
    for (Integer i = 0; i < Records; ++i) {
        const quint32 size = quint32(80 + info.size() + 4);
        for (quint32 v : {81u, size, 0u, 0u, 100u, 100u, 0u, 0u, 0u, 0u, 8000u, 8000u, 80u, quint32(info.size()),
                          quint32(80 + info.size()), 2u, 0u, 0x00CC0020u, 100u, 100u})
            Put32(body, v);
        body += info + bits + QByteArray(2, '\0');
    }
    for (quint32 v : {14u, 20u, 0u, 16u, 20u})
        Put32(body, v);
    QByteArray head;
    for (quint32 v : {1u, 88u, 0u, 0u, 99u, 99u, 0u, 0u, 2645u, 2645u, 0x464D4520u, 0x10000u})
        Put32(head, v);
    Put32(head, quint32(88 + body.size()));
    Put32(head, quint32(Records + 2));
    Put16(head, 1);
    Put16(head, 0);
    for (quint32 v : {0u, 0u, 0u, 1024u, 768u, 271u, 203u})
        Put32(head, v);
    return head + body;
}

// The picture drawn into 100 x 100 pixels. The metafile module is built
// into the build's program folder, two levels above this program.
void DrawMetafile(const QByteArray& Bytes, const char* Road)
{
    ModuleSeam::SetFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    TMetafile m;
    if (!m.LoadFromBytes(Bytes))
        std::fprintf(stderr, "%s\n", qPrintable(m.LastError()));
    Require(!m.Empty(), Road, "the metafile is read");
    TBitmap bmp;
    bmp.SetSize(100, 100);
    bmp.Canvas()->StretchDraw(TRect(0, 0, 100, 100), &m);
}

const bool metafiles = Register({"metafile-bitmap-records", 64, 8, 1 << 14, [](Integer n) {
    auto bytes = std::make_shared<QByteArray>(BitmapRecordsWmf(n));
    return TStep([bytes] { DrawMetafile(*bytes, "metafile-bitmap-records"); });
}}) && Register({"metafile-emf-bitmap-records", 64, 8, 1 << 14, [](Integer n) {
    auto bytes = std::make_shared<QByteArray>(BitmapRecordsEmf(n));
    return TStep([bytes] { DrawMetafile(*bytes, "metafile-emf-bitmap-records"); });
}});

// A grid of n rows on the window, for cells that each name a picture.
std::shared_ptr<TExStringGrid> PictureGrid(Integer Rows)
{
    auto g = NewGrid();
    g->SetColCount(2);
    g->SetRowCount(Rows + 1);
    return g;
}

// The step: the cells name their pictures, and the grid is sized to them
// as AutoSizeColumns measures every cell (which loads every picture).
void NamePictures(TExStringGrid& G, const QStringList& Addresses)
{
    for (qsizetype i = 0; i < Addresses.size(); ++i)
        G.SetCells(1, Integer(i) + 1, QStringLiteral("<IMG src=\"%1\">").arg(Addresses[i]));
    G.AutoSizeColumns(false, 0);
}

// A WMF whose frame is 59 inches a side (5,664 pixels), named by n
// spellings of its address: links to it, with one to three slashes before
// the path.
const bool pictures = Register({"picture-spellings", 2, 1, 1 << 12, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/frame.wmf");
    QByteArray wmf = BitmapRecordsWmf(0);
    // The frame of 59 units at one an inch.
    for (qsizetype at : {10, 12})
        qToLittleEndian<quint16>(59, wmf.data() + at);
    qToLittleEndian<quint16>(1, wmf.data() + 14);
    quint16 check = 0;
    for (int i = 0; i < 20; i += 2)
        check ^= qFromLittleEndian<quint16>(wmf.constData() + i);
    qToLittleEndian<quint16>(check, wmf.data() + 20);
    WriteFile(file, wmf);
    QStringList addresses;
    for (Integer k = 1; k <= n; ++k) {
        const QString link = Folder() + QStringLiteral("/frame%1.wmf").arg(k);
        QFile::link(file, link);
        addresses << QStringLiteral("file://") + QString(k % 3 + 1, u'/') + link.mid(1);
    }
    ModuleSeam::SetFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    auto g = PictureGrid(n);
    return TStep([g, addresses] {
        NamePictures(*g, addresses);
        Require(g->ColWidths(1) >= 5664, "picture-spellings", "the column takes the picture's width");
    });
}}) && Register({"picture-files", 64, 16, 1 << 14, [](Integer n) {
    QStringList addresses;
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::darkCyan);
    for (Integer i = 0; i < n; ++i) {
        const QString file = Folder() + QStringLiteral("/p%1.png").arg(i);
        if (!QFile::exists(file))
            img.save(file);
        addresses << QStringLiteral("file://") + file;
    }
    auto g = PictureGrid(n);
    return TStep([g, addresses] {
        NamePictures(*g, addresses);
        Require(g->ColWidths(1) >= 64, "picture-files", "the column takes the pictures' width");
    });
}});

// CSV text of one record of 4,096 fields and n records of one field: 4,096
// x n cells asked for in 2n bytes and a few more.
const bool farCells = Register({"csv-far-cells", 1024, 1024, 1 << 16, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/far.csv");
    QByteArray text = QByteArray(4095, ',') + "\r\n";
    text.reserve(text.size() + 3 * n);
    for (Integer r = 0; r < n; ++r)
        text += "x\r\n";
    WriteFile(file, text);
    auto g = std::make_shared<TExStringGrid>(nullptr);
    g->SetColCount(2);
    g->SetRowCount(2);
    return TStep([g, file, n] {
        bool read = true;
        try {
            g->LoadFromCSV(file);
        } catch (const DOzeDidoRivar&) {
            read = false;
        }
        Require(read ? g->RowCount() == n + 1 && g->ColCount() == 4096 : g->RowCount() == 2 && g->ColCount() == 2,
                "csv-far-cells", "the text is read whole or refused with the grid as it was");
    });
}});

// A column-size store of n columns, each 2^30 pixels wide, loaded into a
// grid on the window (its current cell in the first) that is then painted.
const bool widths = Register({"column-widths-file", 16, 4, 1 << 10, [](Integer n) {
    const QString ini = Folder() + QStringLiteral("/sizes.ini");
    QFile::remove(ini);
    {
        TIniFile store(ini);
        for (Integer c = 0; c < n; ++c)
            store.WriteInteger(QStringLiteral("Main"), QStringLiteral("Col%1").arg(c), 1 << 30);
    }
    auto g = NewGrid();
    g->SetColCount(n);
    g->SetRowCount(5);
    g->ColumnSize()->SetKey(ini);
    g->ColumnSize()->SetSection(QStringLiteral("Main"));
    g->ColumnSize()->SetLocation(clIniFile);
    Settle();
    return TStep([g] {
        g->LoadColSizes();
        Render();
        Require(g->ColCount() > 0, "column-widths-file", "the grid is painted");
    });
}});

// The focus frame of a current cell n * 1,024 pixels wide (a width a
// settings file may set), drawn on a canvas of the window's size.
const bool frames = Register({"focus-frame-wide", 64, 8, 1 << 20, [](Integer n) {
    auto bmp = std::make_shared<TBitmap>(800, 600);
    return TStep([bmp, n] {
        DrawFocusRect(bmp->Canvas(), TRect(10, 10, 10 + n * 1024, 40));
        Require(bmp->Width() == 800, "focus-frame-wide", "the frame is drawn");
    });
}});

// A text of n entities, each of which forms none anew.
const bool entities = Register({"html-unescape", 4000, 1000, 1 << 20, [](Integer n) {
    auto text = std::make_shared<QString>(QStringLiteral("&amp;x&lt;").repeated(n));
    return TStep([text, n] {
        Require(HTMLUnescape(*text, true).size() == 3 * n, "html-unescape", "every entity is replaced");
    });
}});

} // namespace

} // namespace growth
