// A text set by code shows at once where its column shows: the grid keeps
// the cells of a hidden column in place, so every column after it stands
// one place further left on screen, and the cell repainted is the one on
// screen, not the one of its real number.
#include "grid/ExGrid.h"

#include "PaintRecorder.h"

#include "platform/Form.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

void Paint_Pending()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(HiddenColumnRepaint, ACellSetByCodeRepaintsWhereItsColumnShows)
{
    struct TCase {
        std::vector<Integer> Hidden;  // real columns
        Integer Set;                  // real column of the cell set
        Integer Shown;                // where it shows
    } const cases[] = {
        {{2}, 3, 2},
        {{2}, 5, 4},
        {{1, 2}, 4, 2},
        {{4}, 3, 3},  // before the hidden column: in place
        {{}, 3, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "set " << c.Set << ", hidden " << c.Hidden.size());
        auto form = std::make_unique<TForm>(nullptr);
        form->SetClientSize(520, 140);
        auto* grid = new TExStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 520, 140);
        grid->SetColCount(7);
        grid->SetRowCount(4);
        for (Integer col : c.Hidden)
            grid->HideColumn(col);
        form->Show();
        Paint_Pending();

        testsupport::TPaintRecorder paints(grid);
        grid->SetCells(c.Set, 2, QStringLiteral("set by code"));
        Paint_Pending();
        ASSERT_EQ(grid->RealColIndex(c.Shown), c.Set);
        EXPECT_TRUE(paints.Covers(grid->CellRect(c.Shown, 2)))
            << "painted " << paints.Painted().boundingRect().x() << "," << paints.Painted().boundingRect().y() << " "
            << paints.Painted().boundingRect().width() << "x" << paints.Painted().boundingRect().height();
        // Not a repaint of the whole grid: the row above stays as it was.
        const TRect above = grid->CellRect(c.Shown, 1);
        EXPECT_FALSE(paints.Painted().contains(QPoint((above.Left + above.Right) / 2, (above.Top + above.Bottom) / 2)));
    }
}

} // namespace
