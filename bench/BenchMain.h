#pragma once
// The main of every benchmark program: Qt's offscreen platform unless one is
// named, the application object the program needs, then the benchmarks
// Google Benchmark knows of (an argument it does not know ends the program).
// A program's own steps hook in before the benchmarks (its look, benchmarks
// registered at run time, a mode that measures one workload and exits) and
// after them (what must go while Qt is still there).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace benchmain {

enum class TApp {
    Widgets,  // a QApplication: the program shows windows
    Core,     // a QCoreApplication: files and data only
    Own,      // the program's Application object makes one in Before
};

struct TMain {
    TApp App = TApp::Widgets;
    // Runs once the application exists, before the benchmarks; a
    // non-negative result ends the program with that exit code.
    std::function<int(int& argc, char** argv)> Before;
    // Runs after the benchmarks, the application still there.
    std::function<void()> After;
};

inline int Run(int& argc, char** argv, const TMain& Main)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (Main.App == TApp::Widgets)
        app = std::make_unique<QApplication>(argc, argv);
    else if (Main.App == TApp::Core)
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (Main.Before)
        if (const int code = Main.Before(argc, argv); code >= 0)
            return code;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Main.After)
        Main.After();
    return 0;
}

// A program with nothing of its own around its benchmarks.
inline int Run(int& argc, char** argv, TApp App)
{
    TMain m;
    m.App = App;
    return Run(argc, argv, m);
}

// Registers a benchmark in milliseconds; GRID_BENCH_ITERATIONS=<n> (the
// grid programs' switch for instruction counts) runs it exactly n times.
inline benchmark::internal::Benchmark* RegisterMs(const char* Name, void (*Fn)(benchmark::State&))
{
    auto* b = benchmark::RegisterBenchmark(Name, Fn)->Unit(benchmark::kMillisecond);
    if (const int iterations = qEnvironmentVariableIntValue("GRID_BENCH_ITERATIONS"); iterations > 0)
        b->Iterations(iterations);
    return b;
}

} // namespace benchmain
