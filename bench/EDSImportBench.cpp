// Importing an EtherNet/IP target from the largest EDS file the reader
// takes (8 MiB): the connections read from the file, then the configuration
// assembly of 1024 members decoded with their parameters and named values
// from a [Params] section of some 25,000 entries. The import runs on the
// window's thread: with the section indexed once it takes well under a
// second; searching the section again for every member took ten.

#include "BenchMain.h"
#include "EdsParams.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "fieldbus/UEtherNetIP_EDS.h"
#include "fieldbus/UEtherNetIP_Master_AccessConfig.h"

namespace {

constexpr int Members = Max_Assembly_Members;

// Writes the file: multi-line parameters (every third with named values),
// the assembly naming every twentieth parameter from the last one back,
// padding between some members, and one connection that names it.
QString Make_Large_EDS(const QString& folder)
{
    QByteArray params;
    int count = 0;
    const QByteArray tail = "[Assembly]\n";
    while (true) {
        ++count;
        const QByteArray entry = Eds_Param_Entry(count);
        // Room kept for the rest of the file.
        if (params.size() + entry.size() > Max_EDS_File_Size - 200 * 1024)
            break;
        params += entry;
    }
    --count;
    if (count <= 20 * Members)
        qFatal("the benchmark's file holds too few parameters");
    QByteArray assembly = "        Assem100 = \"Configuration\",\"\",," + QByteArray("0x0000,,,");
    for (int k = 0; k < Members; ++k) {
        const int param = count - 20 * k;
        assembly += k % 16 == 15 ? "8,,\n                " : "16,Param" + QByteArray::number(param) + ",\n                ";
    }
    assembly.chop(18);
    assembly += ";\n";
    const QByteArray text = "$ A large configuration for the import benchmark.\n"
                            "[Device]\n        VendCode = 1;\n        ProdType = 12;\n        ProdCode = 42;\n"
                            "        MajRev = 3;\n        MinRev = 1;\n"
                            "[Params]\n" + params + tail + assembly +
                            "[Connection Manager]\n"
                            "        Connection1 = 0x04010002,0x44640405,,8,,,8,,,,2048,Assem100,\"Owner\",\"\",\n"
                            "                \"20 04 24 64 2C 96 2C 64\";\n";
    if (text.size() > Max_EDS_File_Size)
        qFatal("the benchmark's file is larger than the reader takes");
    const QString path = folder + QStringLiteral("/large.eds");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void BM_Import_8MiB_EDS_With_1024_Member_Assembly(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = Make_Large_EDS(dir.path());
    for (auto _ : state) {
        // The reader dialog: the identity and the connections.
        QStringList lines;
        TEDS_Contents contents;
        if (Load_EDS_Lines(path, lines))
            Read_EDS(lines, contents);
        if (contents.List_Conn.size() != 1) {
            state.SkipWithError("the connection was not read");
            break;
        }
        // The rule window: the chosen connection's configuration.
        TTargetConfig tc;
        tc.FileName = path;
        tc.Size = contents.List_Conn[0].TargetConfSize;
        tc.Format = contents.List_Conn[0].TargetConfFormat;
        tc.DecodeTargetConf();
        const QString segment = tc.GetConfigStrData();
        const bool named = std::any_of(tc.ListParamObject.begin(), tc.ListParamObject.end(),
                                       [](const TTC_ParamObj& p) { return p.Enum; });
        if (tc.ListParamObject.size() != size_t(Members) || !named || segment.isEmpty()) {
            state.SkipWithError("the assembly was not decoded whole");
            break;
        }
        benchmark::DoNotOptimize(segment.size());
    }
}
BENCHMARK(BM_Import_8MiB_EDS_With_1024_Member_Assembly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run(argc, argv, benchmain::TApp::Core);
}
