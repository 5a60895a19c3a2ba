// Program start: from the first instruction of the process to the end of
// the main window's first paint, the way main() starts the program (every
// window created, the main one shown). bench/peers/BareWindow.cpp does the
// same for a bare Qt window with one label, the floor of any Qt program.
//
// Instruction count (the whole process up to that paint):
//   valgrind --tool=callgrind bench_StartupCount
// counts until the first paint, then stops counting and ends the program.
// bench_StartupCount is this file built without Google Benchmark, so that
// the process loads the libraries the program loads and no other.
// bench_StartupBench is the Google Benchmark program that times the same
// once.

#ifndef STARTUP_COUNT_ONLY
#include "BenchMain.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/Windows.h"
#include "platform/Form.h"
#include "treeview/NodeTreeAccessibility.h"

namespace {

// Notes the first paint of a top-level window.
class TFirstPaint : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            Painted = true;
        return false;
    }
};

// Starts the program as main() does, up to the main window's first paint.
void StartUp(int& argc, char** argv)
{
    Application->Initialize(argc, argv);
    TNtAccessibilityFactory::GetAccessibilityFactory()->RegisterAccessibleProvider(std::make_shared<TNtTreeAccessibleProvider>());
    TFirstPaint watch;
    qApp->installEventFilter(&watch);
    Create_Windows(*Application);
    Application->MainForm()->Show();
    QElapsedTimer t;
    t.start();
    while (!watch.Painted && t.elapsed() < 60000)
        Application->HandleMessage();
    qApp->removeEventFilter(&watch);
    if (!watch.Painted) {
        std::fprintf(stderr, "CHECK FAILED: the main window was never painted\n");
        std::_Exit(1);
    }
}

#ifdef STARTUP_COUNT_ONLY

} // namespace

// Counts the start and ends the process at once, as its window would end it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StartUp(argc, argv);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::fflush(stdout);
    std::_Exit(0);
}

#else

int* g_argc = nullptr;
char** g_argv = nullptr;

void BM_StartUp(benchmark::State& state)
{
    for (auto _ : state)
        StartUp(*g_argc, g_argv);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The program's Application makes the QApplication, as main() does.
    benchmain::TMain m;
    m.App = benchmain::TApp::Own;
    m.Before = [](int& argc, char** argv) {
        // Read when the benchmark runs, once its own arguments are gone.
        g_argc = &argc;
        g_argv = argv;
        return -1;
    };
    m.After = [] { Application->Finalize(); };
    return benchmain::Run(argc, argv, m);
}

#endif
