// What stands on a cell scrolled out of view goes with it: the selection
// resizer's handle does not answer where the cell is not, and an in-cell
// scroll bar whose cell scrolled away does not stay over the grid.
#include "grid/ExGrid.h"

#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A header row and 30 rows of 24 pixels in a grid 170 pixels high: rows 1
// to 5 in view at the top. Columns 40, 90, 70 and 60 pixels wide.
struct ScrolledGrid : ::testing::Test {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TExStringGrid* grid = nullptr;
    void SetUp() override
    {
        form->SetClientSize(320, 170);
        grid = new TExStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 320, 170);
        grid->SetScrollBars(ssNone);
        grid->SetColCount(4);
        grid->SetRowCount(31);
        const Integer widths[] = {40, 90, 70, 60};
        for (Integer c = 0; c < 4; ++c)
            grid->SetColWidths(c, widths[c]);
        grid->SetDefaultRowHeight(24);
        for (Integer r = 1; r < 31; ++r)
            for (Integer c = 1; c < 4; ++c)
                grid->SetCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
        form->Show();
        grid->SetFocus();
    }
};

} // namespace

TEST_F(ScrolledGrid, TheResizerHandleOfASelectionOutOfViewIsNowhere)
{
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetSelection({2, 1, 2, 2});
    grid->SetTopRow(20);
    ASSERT_FALSE(grid->CellInView(2, 2));
    ASSERT_TRUE(grid->CellInView(2, 20));
    // Where the handle of cell (2, 2) would stand were the cell at the
    // grid's top left: the header of column 1.
    const TPoint p{grid->ColWidths(2) - 3, grid->RowHeights(2) - 3};
    TestInput::MouseMove(grid, p);
    EXPECT_EQ(grid->MouseSelectMode(), msNormal);
    TestInput::MouseDown(grid, mbLeft, p);
    TestInput::MouseMove(grid, {p.X, p.Y + 120}, TShiftState(ssLeft));
    TestInput::MouseUp(grid, mbLeft, {p.X, p.Y + 120});
    // Nothing was filled with copies.
    for (Integer r = 1; r < 31; ++r)
        EXPECT_EQ(grid->Cells(2, r), QStringLiteral("%1.2").arg(r)) << r;
}

TEST_F(ScrolledGrid, AnInCellScrollBarGoesWithItsCell)
{
    grid->SetRowHeights(2, 100);
    grid->SetMultilineCells(true);
    grid->SetCells(1, 2, QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven"));
    grid->AddScrollBar(1, 2, true);
    const TRect cell = grid->CellRect(1, 2);
    TestInput::MouseMove(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    TScrollBar* bar = nullptr;
    for (Integer i = 0; i < grid->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TScrollBar*>(grid->Controls(i)))
            bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Visible());
    ASSERT_GT(bar->Height(), 50);
    grid->SetTopRow(10);
    // Out of view the bar has no height: nothing of it over the header.
    EXPECT_TRUE(!bar->Visible() || bar->Height() == 0) << bar->Top() << " " << bar->Height();
    grid->SetTopRow(1);
    EXPECT_GT(bar->Height(), 50);
    EXPECT_EQ(bar->Top(), grid->CellRect(1, 2).Top + grid->GridLineWidth());
}
