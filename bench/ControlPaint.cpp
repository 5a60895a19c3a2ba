// How fast a self-painting control draws a screen full of cells through its
// canvas, the way the grid and tree views paint.
#include "BenchMain.h"

#include <QApplication>

#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/TestHooks.h"

namespace {

// A control that paints a grid of labelled cells in two alternating colours, 1000 x 600 pixels
// from its creation.
class TCells : public TCustomControl {
public:
    explicit TCells(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 1000, 600); }
    Integer cols = 10, rows = 30;

protected:
    void Paint() override
    {
        TCanvas* c = Canvas();
        // Integer division: 1000 / 10 = 100 and 600 / 30 = 20 pixels, so the 300 cells cover the
        // area exactly.
        const Integer w = Width() / cols, h = Height() / rows;
        for (Integer r = 0; r < rows; ++r)
            for (Integer k = 0; k < cols; ++k) {
                const TRect cell(k * w, r * h, (k + 1) * w, (r + 1) * h);
                // Alternates like a chessboard: row 0 col 1 gives 1 and so clWindow, row 1 col 1
                // gives 0 and so clBtnFace.
                c->Brush()->SetColor((r + k) % 2 ? clWindow : clBtnFace);
                c->FillRect(cell);
                c->TextRect(cell, cell.Left + 2, cell.Top + 2, QStringLiteral("Row %1 col %2").arg(r).arg(k));
            }
    }
};

void BM_PaintCells(benchmark::State& state)
{
    TForm form(nullptr);
    form.SetClientSize(1000, 600);
    auto* cells = new TCells(&form);
    cells->SetParent(&form);
    for (auto _ : state)
        benchmark::DoNotOptimize(GrabControl(cells));
    // Each iteration counts the 10 x 30 = 300 painted cells as items.
    state.SetItemsProcessed(state.iterations() * cells->cols * cells->rows);
}
BENCHMARK(BM_PaintCells)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run(argc, argv, benchmain::TApp::Widgets);
}
