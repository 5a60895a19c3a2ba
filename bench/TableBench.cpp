// The user's table steps on a configuration whose tables are full: opening
// the BACnet client window (512 read and 512 write requests), opening the
// LoRaWAN window (256 uplink and 256 downlink rules) and step 5's check and
// compile with the bank files written. The program is started as main()
// starts it; each window is opened for the first time, as after start-up.
//
// Instruction count of one step:
//   TABLE_BENCH_WORKLOAD=bacnet_open valgrind --tool=callgrind --instr-atstart=no bench_TableBench
// (or lora_open, compile)
// counts that step alone, then ends the program. Without the variable it is
// a Google Benchmark program that times each step.

#include "BenchMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "FullConfiguration.h"
#include "app/StepChecks.h"
#include "app/UArvintoFirmWare.h"
#include "app/Windows.h"
#include "bacnet/UBACnetAccess.h"
#include "grid/columns/ExColumnGrid.h"
#include "image/USaveBincc.h"
#include "parameters/ULoRa_Set_Access.h"
#include "platform/Form.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "CHECK FAILED: %s\n", what);
    std::_Exit(1);
}

// Opens a table window as its step does, without the modal loop, and checks
// that the grid shows the file's last row.
void Open(TForm* form, TExColumnGrid* const& grid, Integer col, Integer row, const char* expected)
{
    form->Hide();
    form->SetModalResult(mrNone);
    form->Show();
    if (grid->GetCellEx(col, row) != QLatin1String(expected))
        Fail("the window did not show the file's last row");
}

void Open_BACnet()
{
    Open(FBACnetAccess, FBACnetAccess->ACG2, 1, 512, "Y");
}

void Open_LoRaWAN()
{
    Open(FLoRa_Set_Access, FLoRa_Set_Access->ACG_LoRa_Downlink, 2, 256, "1534");
}

// Step 5 without the update dialog: the payload check, the compile and the
// bank files written.
void Compile()
{
    TXMLDocument xml;
    bool rules_loaded = false;
    if (!Check_Config_LoraWAN(xml, &rules_loaded) || !rules_loaded)
        Fail("the full configuration failed the payload check");
    const TBin_Result compiled = Create_Bin(&xml);
    if (!compiled.Ok || !Save_Bin().Ok || LoRaWAN_Head.Uplink_Count != 256 || LoRaWAN_Head.Downlink_Count != 256)
        Fail("the full configuration did not compile");
}

struct TWorkload {
    const char* Name;
    void (*Run)();
};
const TWorkload Workloads[] = {{"bacnet_open", Open_BACnet}, {"lora_open", Open_LoRaWAN}, {"compile", Compile}};

// The program started with the full configuration open.
QTemporaryDir* Start(int& argc, char** argv)
{
    Application->Initialize(argc, argv);
    Create_Windows(*Application);
    auto* dir = new QTemporaryDir;
    // Fixed ports: the LoRaWAN window holds 256 rules a table.
    fullconfig::Make_Full_Configuration(dir->path(), QStringLiteral("Fixed"));
    Project_Folder = dir->path();
    Set_Files();
    return dir;
}

void BM_Table_Step(benchmark::State& state, void (*run)())
{
    for (auto _ : state)
        run();
}

} // namespace

int main(int argc, char** argv)
{
    // The program's Application makes the QApplication, as main() does.
    std::unique_ptr<QTemporaryDir> dir;
    benchmain::TMain m;
    m.App = benchmain::TApp::Own;
    m.Before = [&dir](int& argc, char** argv) {
        dir.reset(Start(argc, argv));
        const QByteArray workload = qgetenv("TABLE_BENCH_WORKLOAD");
        if (!workload.isEmpty()) {
            for (const TWorkload& w : Workloads) {
                if (workload != w.Name)
                    continue;
                CALLGRIND_START_INSTRUMENTATION;
                w.Run();
                CALLGRIND_STOP_INSTRUMENTATION;
                std::fflush(stdout);
                std::_Exit(0);
            }
            Fail("unknown TABLE_BENCH_WORKLOAD");
        }
        for (const TWorkload& w : Workloads)
            benchmark::RegisterBenchmark(w.Name, BM_Table_Step, w.Run)->Unit(benchmark::kMillisecond);
        return -1;
    };
    m.After = [&dir] {
        Project_Folder.clear();
        dir.reset();
        Application->Finalize();
    };
    return benchmain::Run(argc, argv, m);
}
