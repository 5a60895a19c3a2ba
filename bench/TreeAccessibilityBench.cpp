// What a screen reader pays on a large tree: 1,000,000 top-level nodes, the
// tree's accessible object served to Qt's accessibility as it is to the
// desktop's assistive programs. Each question goes the reader's road, through
// the outline's Qt interface:
//   child            the interface of item i (i spread over the whole tree)
//   text             the name of item i, asked of its interface
//   focus_change     the focused node moves to another node far away: the
//                    tree's six change events, the item of the focus looked up
//   after_a_change   a node added, then one item asked for (the rows are
//                    found again once per change)
// The per-item figures stay flat as the tree grows.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>

#include "BenchWindow.h"
#include "platform/WidgetBridge.h"
#include "treeview/NodeTreeAccessibility.h"
#include "treeview/NodeStringTree.h"

namespace {

constexpr Cardinal kNodes = 1000000;

using benchwindow::Require;
using benchwindow::Settle;

struct TBench : benchwindow::TBenchWindow {
    TNodeStringTree* Tree = nullptr;
    QAccessibleInterface* Outline = nullptr;
    std::vector<PDataNode> Nodes;

    TBench() : TBenchWindow(QStringLiteral("TreeAccessibilityBench"))
    {
        TNtAccessibilityFactory::GetAccessibilityFactory()->RegisterAccessibleProvider(std::make_shared<TNtTreeAccessibleProvider>());
        Tree = new TNodeStringTree(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetAlign(alClient);
        Tree->SetNodeDataSize(0);
        Tree->OnGetText = [](TBaseNodeTree*, PDataNode n, TColumnIndex, TNSTTextType type, QString& text) {
            if (type == ttNormal)
                text = QStringLiteral("Meter ") + QString::number(n->Index);
        };
        Tree->BeginUpdate();
        Nodes.reserve(kNodes);
        for (Cardinal i = 0; i < kNodes; ++i)
            Nodes.push_back(Tree->AddChild(nullptr));
        Tree->EndUpdate();
        Show();
        // The reader follows the focus of the active window.
        Window->activateWindow();
        QApplication::setActiveWindow(Window);
        Tree->SetFocus();
        Settle();
        Require(Tree->Focused(), "the tree has the focus");
        Outline = QAccessible::queryAccessibleInterface(TWidgetBridge::Widget(Tree));
        Require(Outline != nullptr, "the tree's accessible object");
        Require(Outline->childCount() == int(kNodes), "every node an item");
    }
};

std::unique_ptr<TBench> g_bench;

TBench& Bench()
{
    if (!g_bench)
        g_bench = std::make_unique<TBench>();
    return *g_bench;
}

// Item numbers spread over the tree: a stride prime to the count.
int Spread(Int64 Step)
{
    return int((Step * 7919) % kNodes);
}

void BM_AccessibleChild(benchmark::State& state)
{
    TBench& b = Bench();
    Int64 step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Outline->child(Spread(step++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_AccessibleText(benchmark::State& state)
{
    TBench& b = Bench();
    Int64 step = 0;
    for (auto _ : state) {
        const int i = Spread(step++);
        const QString name = b.Outline->child(i)->text(QAccessible::Name);
        if (name != QStringLiteral("Meter ") + QString::number(i))
            state.SkipWithError("an item read another node's text");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AccessibleFocusChange(benchmark::State& state)
{
    TBench& b = Bench();
    Int64 step = 0;
    for (auto _ : state)
        b.Tree->SetFocusedNode(b.Nodes[std::size_t(Spread(step++))]);
    if (b.Outline->focusChild() == nullptr)
        state.SkipWithError("the reader found no focused item");
    state.SetItemsProcessed(state.iterations());
}

void BM_AccessibleChildAfterAChange(benchmark::State& state)
{
    TBench& b = Bench();
    Int64 step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Tree->DeleteNode(b.Tree->GetLastChild(nullptr));
        b.Tree->AddChild(nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.Outline->child(Spread(step++)));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AccessibleChild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccessibleText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccessibleFocusChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccessibleChildAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.reset();
    return 0;
}
