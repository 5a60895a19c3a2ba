#pragma once
// What the grid's fuzz targets share: a grid with something in every part a
// reader may change (fixed rows and columns, a hidden column, a merged area,
// cell properties and a cell object), and a snapshot of all of it, so that a
// reader that refuses its input can be checked to have changed nothing.

#include "grid/ExGrid.h"

#include <QString>

#include <functional>
#include <memory>

namespace GridFuzz {

// 6 columns (one hidden), 5 rows, a fixed row and column, a 2 x 2 merged
// area, a coloured cell and a check box.
inline std::unique_ptr<TExStringGrid> Sample(TComponent* Owner = nullptr)
{
    auto g = std::make_unique<TExStringGrid>(Owner);
    g->SetColCount(6);
    g->SetRowCount(5);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    for (Integer r = 0; r < 5; ++r)
        for (Integer c = 0; c < 6; ++c)
            g->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    g->SetColWidths(2, 77);
    g->SetRowHeights(3, 30);
    g->MergeCells(1, 3, 2, 2);
    g->GetCellProperties(2, 1)->SetBrushColor(clRed);
    g->AddCheckBox(3, 2, true, false);
    g->HideColumn(5);
    return g;
}

// Counts, sizes, every stored cell with hidden columns, merged areas, cell
// properties and cell objects, as one text.
inline QString Snapshot(TExStringGrid* g)
{
    QString s = QStringLiteral("%1x%2 fixed %3,%4 hidden %5|")
                    .arg(g->ColCount())
                    .arg(g->RowCount())
                    .arg(g->FixedCols())
                    .arg(g->FixedRows())
                    .arg(g->NumHiddenColumns());
    for (Integer c = 0; c < g->ColCount(); ++c)
        s += QString::number(g->ColWidths(c)) + u',';
    for (Integer r = 0; r < g->RowCount(); ++r)
        s += QString::number(g->RowHeights(r)) + u',';
    for (Integer r = 0; r < g->RowCount(); ++r)
        for (Integer c = 0; c < g->TotalColCount(); ++c) {
            s += g->GetGridCell(c, r) + u'|';
            if (g->HasCellProperties(c, r)) {
                const TPoint span = g->CellSpan(c, r);
                s += QStringLiteral("p%1:%2:%3:%4|")
                         .arg(span.X)
                         .arg(span.Y)
                         .arg(g->GetCellProperties(c, r)->BrushColor())
                         .arg(Integer(g->GetCellType(c, r)));
            }
        }
    return s;
}

// A grid kept from one input to the next, so that an input costs its
// reader and not a grid's construction: a reader that refuses its input
// must leave the grid as it was, which the target checks against the
// snapshot taken when the grid was made, so the next input finds it the
// same; one that took its input changed the grid, which is then dropped
// and made again for the next. Made with new and never destroyed, as the
// application is: a grid with a window is not freed after Qt's exit.
class TKeptGrid {
public:
    // Make: the grid in its starting state.
    explicit TKeptGrid(std::function<std::unique_ptr<TExStringGrid>()> Make) : FMake(std::move(Make)) {}

    TExStringGrid* Get()
    {
        if (!FGrid) {
            FGrid = FMake();
            FSnapshot = Snapshot(FGrid.get());
        }
        return FGrid.get();
    }
    // The snapshot of the grid as made.
    const QString& Before() const { return FSnapshot; }
    // The last input was taken: the grid goes to the caller, and the next
    // input gets a new one.
    std::unique_ptr<TExStringGrid> Take() { return std::move(FGrid); }

private:
    std::function<std::unique_ptr<TExStringGrid>()> FMake;
    std::unique_ptr<TExStringGrid> FGrid;
    QString FSnapshot;
};

} // namespace GridFuzz
