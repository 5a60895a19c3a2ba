// The runner of the growth benchmark.
//
//   bench_growth                 every road, full sizes (t1 of 20 ms or more)
//   bench_growth csv tree        only the roads whose name starts so
//   bench_growth --quick         small sizes, as the CTest test runs it
//   GROWTH_N=<n> bench_growth    every road at that n (a size of one's choice)
//   bench_growth --road <name>   that road alone, in this process
//
// Each road of a run of several is measured in a process of its own, so
// that no road finds the memory an earlier one left resident: a step that
// reuses such memory at n but must take new memory at 8n would show the
// system's page faults as growth.
//
// A speed is only printed here, never checked: a ratio over 10 gets a
// warning line, and only a road that did not do its work fails the run.

#include "Growth.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <malloc.h>
#include <map>
#include <unistd.h>

#include "grid/ExGrid.h"
#include "platform/Form.h"
#include "shell/ULanguage.h"

namespace growth {

namespace {

std::vector<TRoad>& RoadList()
{
    static std::vector<TRoad> roads;
    return roads;
}

QTemporaryDir* g_folder = nullptr;
TForm* g_window = nullptr;
QWidget* g_widget = nullptr;

double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// CPU time of every living process started by this one, at any depth (the
// office suite behind the workbook exchange runs two levels down).
double DescendantsCpuMs()
{
    struct TProc {
        long Parent = 0;
        double Ms = 0;
    };
    std::map<long, TProc> all;
    static const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* f = std::fopen(path, "r");
        if (f == nullptr)
            continue;
        char line[1024];
        const bool got = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        // The name stands in parentheses and may hold blanks: fields count
        // from the last ')'.
        const char* close = got ? std::strrchr(line, ')') : nullptr;
        if (close == nullptr)
            continue;
        char state = 0;
        long parent = 0;
        unsigned long user = 0, system = 0;
        if (std::sscanf(close + 1, " %c %ld %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &state, &parent, &user,
                        &system) != 4)
            continue;
        all[pid] = {parent, double(user + system) * tick};
    }
    closedir(proc);
    const long self = long(getpid());
    double sum = 0;
    for (const auto& [pid, p] : all) {
        // Up the chain of parents: a descendant reaches this process.
        long up = p.Parent;
        for (int depth = 0; depth < 64 && up > 1 && up != self; ++depth) {
            auto it = all.find(up);
            up = it == all.end() ? 0 : it->second.Parent;
        }
        if (up == self && pid != self)
            sum += p.Ms;
    }
    return sum;
}

// A line of /proc/self/status in KB ("VmRSS", "VmHWM"), -1 without it.
long StatusKb(const char* Key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    const size_t len = std::strlen(Key);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, Key, len) == 0 && line[len] == ':') {
            kb = std::strtol(line + len + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

// The peak resident size starts again from what is resident now, after the
// memory freed so far went back to the system (so that a step cannot hide
// its growth in what an earlier road left free). False where the system
// cannot reset the peak.
bool ResetPeak()
{
    malloc_trim(0);
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

struct TRun {
    double Ms = 0;
    double PeakMb = -1;  // the peak resident size over the step less the size before it
};

// The CPU time and memory of one run at size N; what the step works on is
// made and freed outside the measurement.
TRun RunOnce(const TRoad& Road, Integer N)
{
    TStep step = Road.Make(N);
    Settle();
    const bool peak = ResetPeak();
    const long rss0 = StatusKb("VmRSS");
    const double d0 = DescendantsCpuMs();
    const double c0 = ProcessCpuMs();
    step();
    const double c1 = ProcessCpuMs();
    const double d1 = DescendantsCpuMs();
    const long hwm = StatusKb("VmHWM");
    step = nullptr;
    Settle();
    TRun run;
    run.Ms = (c1 - c0) + std::max(0.0, d1 - d0);
    if (peak && rss0 >= 0 && hwm >= 0)
        run.PeakMb = double(std::max(0L, hwm - rss0)) / 1024.0;
    return run;
}

// The least time and the least peak of three runs.
TRun Least(const TRoad& Road, Integer N)
{
    TRun best = RunOnce(Road, N);
    for (int i = 1; i < 3; ++i) {
        const TRun r = RunOnce(Road, N);
        best.Ms = std::min(best.Ms, r.Ms);
        best.PeakMb = std::min(best.PeakMb, r.PeakMb);
    }
    return best;
}

void Measure(const TRoad& Road, bool Quick)
{
    Integer n = Quick ? Road.Quick : Road.Start;
    if (const Integer fixed = qEnvironmentVariableIntValue("GROWTH_N"); fixed > 0) {
        n = fixed;
        Quick = true;
    }
    TRun r1 = Least(Road, n);
    while (!Quick && r1.Ms < 20 && n * 2 <= Road.Max) {
        n *= 2;
        r1 = Least(Road, n);
    }
    const TRun r8 = Least(Road, 8 * n);
    const double ratio = r8.Ms / std::max(r1.Ms, 0.001);
    std::printf("growth %s n=%d t1=%.1f t8=%.1f ratio=%.2f peak1=%.1fMB peak8=%.1fMB\n", Road.Name, int(n), r1.Ms, r8.Ms,
                ratio, r1.PeakMb, r8.PeakMb);
    if (r1.Ms >= 20 && ratio > 10)
        std::printf("warning: growth %s grows faster than its input (ratio %.1f over 10)\n", Road.Name, ratio);
    std::fflush(stdout);
}

} // namespace

bool Register(TRoad Road)
{
    RoadList().push_back(std::move(Road));
    return true;
}

const std::vector<TRoad>& Roads()
{
    return RoadList();
}

void Require(bool Ok, const char* Road, const char* What)
{
    if (Ok)
        return;
    std::fprintf(stderr, "CHECK FAILED: %s: %s\n", Road, What);
    std::fflush(stdout);
    std::_Exit(1);
}

QString Folder()
{
    return g_folder->path();
}

void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
        std::_Exit(1);
    }
}

TForm* Window()
{
    return g_window;
}

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Render()
{
    static QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    g_widget->render(&image);
}

std::shared_ptr<TExStringGrid> NewGrid()
{
    return NewShown<TExStringGrid>(780, 580);
}

QString Field(Integer R, Integer C)
{
    return QStringLiteral("r%1c%2").arg(R).arg(C);
}

std::shared_ptr<TExStringGrid> FilledGrid(Integer Rows, Integer Cols)
{
    auto g = std::make_shared<TExStringGrid>(nullptr);
    g->SetColCount(Cols);
    g->SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Cols; ++c)
            g->SetCells(c, r, Field(r, c));
    return g;
}

} // namespace growth

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Load_Default_Texts();
    bool quick = false;
    QString only;  // --road: the one road this process measures
    std::vector<QString> filters;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--road") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            filters.push_back(QString::fromLocal8Bit(argv[i]));
    }
    std::vector<growth::TRoad> roads = growth::Roads();
    std::sort(roads.begin(), roads.end(),
              [](const growth::TRoad& a, const growth::TRoad& b) { return std::strcmp(a.Name, b.Name) < 0; });
    std::erase_if(roads, [&](const growth::TRoad& road) {
        const QString name = QString::fromLatin1(road.Name);
        if (!only.isEmpty())
            return name != only;
        return !filters.empty()
               && std::none_of(filters.begin(), filters.end(), [&](const QString& f) { return name.startsWith(f); });
    });
    if (roads.empty()) {
        std::fprintf(stderr, "no road starts with the names given\n");
        return 2;
    }
    if (roads.size() > 1) {
        // One process a road, its lines passed on as they come; a road that
        // did not do its work fails the run.
        int failed = 0;
        for (const growth::TRoad& road : roads) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList args{QStringLiteral("--road"), QString::fromLatin1(road.Name)};
            if (quick)
                args.prepend(QStringLiteral("--quick"));
            child.start(QCoreApplication::applicationFilePath(), args);
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "road %s failed (exit %d)\n", road.Name, child.exitCode());
                failed = 1;
            }
            std::fflush(stdout);
        }
        return failed;
    }
    QTemporaryDir folder;
    growth::g_folder = &folder;
    const QString caption = QStringLiteral("Growth");
    auto window = std::make_unique<TForm>(nullptr);
    window->SetCaption(caption);
    window->SetClientSize(800, 600);
    window->HandleNeeded();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == caption)
            growth::g_widget = w;
    growth::g_widget->setAttribute(Qt::WA_DontShowOnScreen);
    growth::g_window = window.get();
    window->Show();
    growth::Settle();

    growth::Measure(roads.front(), quick);
    window.reset();
    growth::Settle();
    return 0;
}
