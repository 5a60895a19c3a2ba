// The string grid on the table of GridBench (rows of "R<r>C<c>", column 3
// the r-th output of std::mt19937 with its default seed, a header row and a
// row-number column), up to 100,000 rows by 10 columns: filling every cell
// through the grid's cell access, hiding and showing a column, and
// converting every display column and row index to its real one. Each runs
// at several row counts, so that the reported complexity shows the cost
// growing linearly with the cells. GridBench renders the grid.
//
// Sorting: the filled 100,000 x 10 grid in its window sorted by the random
// column (the workload of the Qt peers' sort_col3), once as the grid sorts
// by default (the column's texts are numbers, so numerically) and once as
// texts (ordinal order, the peers' order); each repetition sorts the table
// as filled. Instructions of one sort under callgrind (the README has the
// whole command): --collect-atstart=no --toggle-collect='*SortCol3Body*'
// --benchmark_filter='BM_ExGridSortCol3/' with GRID_BENCH_ITERATIONS=1
// ('BM_ExGridSortCol3Text/' for the text order).

#include "BenchMain.h"
#include "BenchWindow.h"

#include <QFontMetrics>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <random>
#include <vector>

#include "grid/ExGrid.h"

namespace {

constexpr Integer kColumns = 10;
constexpr Integer kSortColumn = 3;

QString CellText(int row, int column, quint32 random)
{
    if (column == kSortColumn)
        return QString::number(random);
    char buffer[32] = {'R'};
    char* end = std::to_chars(buffer + 1, buffer + 12, row).ptr;
    *end = 'C';
    end = std::to_chars(end + 1, end + 12, column).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

std::unique_ptr<TExStringGrid> NewGrid(Integer Rows)
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(kColumns + 1);
    g->SetRowCount(Rows + 1);
    return g;
}

void Fill(TExStringGrid* g, Integer Rows)
{
    std::mt19937 generator;  // seed 5489
    for (Integer c = 0; c < kColumns; ++c)
        g->SetCells(c + 1, 0, QString::number(c + 1));
    for (Integer r = 0; r < Rows; ++r) {
        const quint32 random = quint32(generator());
        g->SetCells(0, r + 1, QString::number(r + 1));
        for (Integer c = 0; c < kColumns; ++c)
            g->SetCells(c + 1, r + 1, CellText(r, c, random));
    }
}

void BM_ExGridFill(benchmark::State& state)
{
    const Integer rows = Integer(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto g = NewGrid(rows);
        state.ResumeTiming();
        Fill(g.get(), rows);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0) * kColumns);
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}

void BM_ExGridHideShowColumn(benchmark::State& state)
{
    const Integer rows = Integer(state.range(0));
    auto g = NewGrid(rows);
    Fill(g.get(), rows);
    for (auto _ : state) {
        g->HideColumn(4);
        g->UnHideColumn(4);
        benchmark::DoNotOptimize(g->ColCount());
    }
    state.SetComplexityN(state.range(0) * kColumns);
}

void BM_ExGridIndexes(benchmark::State& state)
{
    const Integer rows = Integer(state.range(0));
    auto g = NewGrid(rows);
    g->HideColumn(2);
    g->HideColumn(7);
    g->HideRow(rows / 2);  // one hidden row: every row conversion walks
    for (auto _ : state) {
        Int64 sum = 0;
        for (Integer c = 0; c < g->ColCount(); ++c)
            sum += g->RealColIndex(c) + g->DisplColIndex(c);
        for (Integer r = 0; r < g->RowCount(); ++r)
            sum += g->DisplRowIndex(r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0) * kColumns);
}

constexpr Integer kRenderRows = 100000;

// The window with its filled grid, made once for the render workloads.
struct TRenderBench : benchwindow::TBenchWindow {
    TExStringGrid* Grid = nullptr;

    TRenderBench() : TBenchWindow(QStringLiteral("ExGridBench"))
    {
        Grid = new TExStringGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetAlign(alClient);
        Grid->Font()->SetName(QStringLiteral("DejaVu Sans"));
        Grid->Font()->SetHeight(-12);
        Grid->FixedFont()->Assign(Grid->Font());
        Grid->SetColCount(kColumns + 1);
        Grid->SetRowCount(kRenderRows + 1);
        Grid->SetDefaultColWidth(99);
        Grid->SetDefaultRowHeight(29);
        Grid->SetColWidths(0, 54);
        Fill(Grid, kRenderRows);
        Show();
        (void)QFontMetrics(QApplication::font()).ascent();
        Render();
    }
};

std::unique_ptr<TRenderBench> g_render;

TRenderBench& RenderBench()
{
    if (!g_render)
        g_render = std::make_unique<TRenderBench>();
    return *g_render;
}

// The sorted column in order and every row intact (its cells R<r>C<c> of
// one r, the row number column gone with them).
bool SortedRowsIntact(TExStringGrid* g, bool Numeric)
{
    for (Integer r = 1; r <= kRenderRows; ++r) {
        const QString first = g->Cells(1, r);
        const QString prefix = first.left(first.indexOf(u'C'));
        if (g->Cells(0, r).toInt() != prefix.mid(1).toInt() + 1)
            return false;
        for (Integer c = 0; c < kColumns; ++c)
            if (c != kSortColumn && !g->Cells(c + 1, r).startsWith(prefix + u'C'))
                return false;
        if (r > 1) {
            const QString a = g->Cells(kSortColumn + 1, r - 1), b = g->Cells(kSortColumn + 1, r);
            if (Numeric ? a.toDouble() > b.toDouble() : a > b)
                return false;
        }
    }
    return true;
}

__attribute__((noinline)) void SortCol3Body(TRenderBench& b)
{
    b.Grid->SortByColumn(kSortColumn + 1);
    QCoreApplication::processEvents();
}

void SortCol3(benchmark::State& state, bool Text)
{
    TRenderBench& b = RenderBench();
    b.Grid->OnGetFormat = nullptr;
    if (Text)
        b.Grid->OnGetFormat = [](TObject*, Integer, TSortStyle& Style, QString&, QString&) { Style = ssAlphabetic; };
    for (auto _ : state) {
        state.PauseTiming();
        Fill(b.Grid, kRenderRows);
        b.Grid->SetTopRow(1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        SortCol3Body(b);
    }
    if (!SortedRowsIntact(b.Grid, !Text))
        state.SkipWithError("the sorted table is out of order or its rows were broken");
    b.Grid->OnGetFormat = nullptr;
    Fill(b.Grid, kRenderRows);
}

void BM_ExGridSortCol3(benchmark::State& state)
{
    SortCol3(state, false);
}

void BM_ExGridSortCol3Text(benchmark::State& state)
{
    SortCol3(state, true);
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The grid's sort of the random column against std::sort of the same texts
// in the same process, by wall time: each side runs Repeats times from the
// table as filled (the texts copied afresh for std::sort), and the fastest
// run of each counts. Prints "name value unit" lines as the Qt programs do.
void SortAgainstStdSort(int Repeats)
{
    TRenderBench& b = RenderBench();
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const struct {
        const char* Name;
        bool Text;
    } orders[] = {{"grid.own.sort_col3", false}, {"grid.own.sort_col3_text", true}};
    double best[2] = {1e300, 1e300};
    long faults[2] = {0, 0};
    double bestStd = 1e300;
    std::vector<QString> texts;
    for (int i = 0; i < Repeats; ++i) {
        for (int o = 0; o < 2; ++o) {
            b.Grid->OnGetFormat = nullptr;
            if (orders[o].Text)
                b.Grid->OnGetFormat = [](TObject*, Integer, TSortStyle& Style, QString&, QString&) { Style = ssAlphabetic; };
            Fill(b.Grid, kRenderRows);
            b.Grid->SetTopRow(1);
            QCoreApplication::processEvents();
            const long before = MinorFaults();
            const Clock::time_point start = Clock::now();
            SortCol3Body(b);
            best[o] = std::min(best[o], ms(Clock::now() - start));
            faults[o] = MinorFaults() - before;
            if (!SortedRowsIntact(b.Grid, !orders[o].Text)) {
                std::fprintf(stderr, "CHECK FAILED: %s out of order\n", orders[o].Name);
                std::exit(1);
            }
        }
        b.Grid->OnGetFormat = nullptr;
        Fill(b.Grid, kRenderRows);
        texts.clear();
        for (Integer r = 1; r <= kRenderRows; ++r)
            texts.push_back(b.Grid->Cells(kSortColumn + 1, r));
        const Clock::time_point start = Clock::now();
        std::sort(texts.begin(), texts.end());
        bestStd = std::min(bestStd, ms(Clock::now() - start));
    }
    std::printf("grid.std_sort.sort_col3 %.3f ms\n", bestStd);
    for (int o = 0; o < 2; ++o) {
        std::printf("%s %.3f ms\n", orders[o].Name, best[o]);
        std::printf("%s.page_faults %ld faults\n", orders[o].Name, faults[o]);
        std::printf("%s.ratio %.3f x\n", orders[o].Name, best[o] / bestStd);
    }
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_ExGridFill)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExGridHideShowColumn)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ExGridIndexes)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    benchmain::TMain m;
    m.Before = [](int&, char**) {
        benchwindow::UsePeerLook();
        // EXGRID_SORT_AGAINST_STD=<n>: only the sort against std::sort, n runs each.
        if (const int repeats = qEnvironmentVariableIntValue("EXGRID_SORT_AGAINST_STD"); repeats > 0) {
            SortAgainstStdSort(repeats);
            g_render.reset();
            return 0;
        }
        benchmain::RegisterMs("BM_ExGridSortCol3", BM_ExGridSortCol3);
        benchmain::RegisterMs("BM_ExGridSortCol3Text", BM_ExGridSortCol3Text);
        return -1;
    };
    // The window goes while Qt is still there.
    m.After = [] { g_render.reset(); };
    return benchmain::Run(argc, argv, m);
}
