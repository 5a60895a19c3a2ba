// Merged areas when rows or columns are inserted or removed through them:
// an area the new rows fall into grows by them, an area that loses rows
// shrinks (its first remaining row holding the base when the base row
// went), a single cell left is merged no more; areas above or below move
// whole. Every cell of the grid then names the right base, so that the
// merged text shows and is exported once.
#include "grid/ExGrid.h"

#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include "Screenshot.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TArea {
    Integer Col, Row, Cols, Rows;  // Cols = 0: no merged area left
};

// A 5 x 9 grid without fixed cells; cells 1..2 x 2..4 merged under "merged".
std::unique_ptr<TForm> MakeGrid(TExStringGrid*& G)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 420, 320);
    G = new TExStringGrid(form.get());
    G->SetParent(form.get());
    G->SetBounds(0, 0, 420, 320);
    G->SetFixedCols(0);
    G->SetFixedRows(0);
    G->SetColCount(5);
    G->SetRowCount(9);
    G->SetDefaultRowHeight(22);
    for (Integer r = 0; r < 9; ++r)
        for (Integer c = 0; c < 5; ++c)
            G->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    for (Integer r = 2; r <= 4; ++r)
        for (Integer c = 1; c <= 2; ++c)
            G->SetCells(c, r, QString());
    G->SetCells(1, 2, QStringLiteral("merged"));
    G->MergeCells(1, 2, 2, 3);
    form->Show();
    return form;
}

// Every cell of the grid against the one area expected.
void ExpectArea(TExStringGrid* G, const TArea& A, const char* What)
{
    for (Integer r = 0; r < G->RowCount(); ++r)
        for (Integer c = 0; c < G->ColCount(); ++c) {
            const bool in = A.Cols > 0 && c >= A.Col && c < A.Col + A.Cols && r >= A.Row && r < A.Row + A.Rows;
            EXPECT_EQ(G->IsMergedCell(c, r), in) << What << " cell " << c << "," << r;
            if (!in)
                continue;
            EXPECT_EQ(G->BaseCell(c, r), TPoint(A.Col, A.Row)) << What << " cell " << c << "," << r;
            EXPECT_EQ(G->IsBaseCell(c, r), c == A.Col && r == A.Row) << What << " cell " << c << "," << r;
            EXPECT_EQ(G->CellSpan(c, r), TPoint(A.Cols - 1, A.Rows - 1)) << What << " cell " << c << "," << r;
        }
}

TPoint Middle(TExStringGrid* G, Integer c, Integer r)
{
    const TRect R = G->CellRect(c, r);
    return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

// The key on a cell outside the area, in the row given.
void KeyOnRow(TExStringGrid* G, Integer Row, Word Key)
{
    G->SetFocus();
    TestInput::Click(G, Middle(G, 4, Row));
    TestInput::KeyDown(G, Key);
}

} // namespace

TEST(ExGridMergeShift, RowsAndColumnsThroughAMergedAreaAdjustIt)
{
    const struct {
        const char* what;
        std::function<void(TExStringGrid*)> change;
        TArea area;
        const char* base;  // the base cell's text afterwards
    } cases[] = {
        {"Insert key inside", [](TExStringGrid* g) { KeyOnRow(g, 3, VK_INSERT); }, {1, 2, 2, 4}, "merged"},
        {"two rows inserted inside", [](TExStringGrid* g) { g->InsertRows(4, 2); }, {1, 2, 2, 5}, "merged"},
        {"rows inserted at the base row", [](TExStringGrid* g) { g->InsertRows(2, 2); }, {1, 4, 2, 3}, "merged"},
        {"a row inserted below", [](TExStringGrid* g) { g->InsertRows(5, 1); }, {1, 2, 2, 3}, "merged"},
        {"Delete key inside", [](TExStringGrid* g) { KeyOnRow(g, 3, VK_DELETE); }, {1, 2, 2, 2}, "merged"},
        {"the base row removed", [](TExStringGrid* g) { g->RemoveRows(2, 1); }, {1, 2, 2, 2}, ""},
        {"rows removed across the area's top", [](TExStringGrid* g) { g->RemoveRows(1, 2); }, {1, 1, 2, 2}, ""},
        {"all but the base row removed", [](TExStringGrid* g) { g->RemoveRows(3, 2); }, {1, 2, 2, 1}, "merged"},
        {"the area's rows removed", [](TExStringGrid* g) { g->RemoveRows(2, 3); }, {0, 0, 0, 0}, nullptr},
        {"a row removed above", [](TExStringGrid* g) { g->RemoveRows(0, 1); }, {1, 1, 2, 3}, "merged"},
        {"a column inserted inside", [](TExStringGrid* g) { g->InsertCols(2, 1); }, {1, 2, 3, 3}, "merged"},
        {"a column inserted at the base", [](TExStringGrid* g) { g->InsertCols(1, 1); }, {2, 2, 2, 3}, "merged"},
        {"the base column removed", [](TExStringGrid* g) { g->RemoveCols(1, 1); }, {1, 2, 1, 3}, ""},
        {"the last column removed", [](TExStringGrid* g) { g->RemoveCols(2, 1); }, {1, 2, 1, 3}, "merged"},
        {"a row moved out of the area", [](TExStringGrid* g) { g->MoveRows(3, 7, 1); }, {0, 0, 0, 0}, nullptr},
    };
    for (const auto& k : cases) {
        TExStringGrid* g = nullptr;
        const auto form = MakeGrid(g);
        g->Navigation()->SetAllowInsertRow(true);
        g->Navigation()->SetAllowDeleteRow(true);
        k.change(g);
        ExpectArea(g, k.area, k.what);
        if (k.base != nullptr) {
            EXPECT_EQ(g->Cells(k.area.Col, k.area.Row), QString::fromUtf8(k.base)) << k.what;
        }
        // The cells around kept their texts.
        EXPECT_EQ(g->Cells(0, g->RowCount() - 1), QStringLiteral("0.8")) << k.what;
    }
}

// After a row is typed in inside the area, the merged cell is one cell on
// screen and in the HTML export: its text once, spanning the new row.
TEST(ExGridMergeShift, AGrownAreaShowsAndExportsItsTextOnce)
{
    TExStringGrid* g = nullptr;
    const auto form = MakeGrid(g);
    g->Navigation()->SetAllowInsertRow(true);
    KeyOnRow(g, 4, VK_INSERT);
    g->SetCells(0, 4, QStringLiteral("new"));
    const QImage shot = GrabControl(g);
    EXPECT_FALSE(testsupport::SaveScreenshot(shot, QStringLiteral("TExStringGrid-merged-area-grown")).isEmpty());
    // No grid line crosses the merged cell where the new row begins.
    const TRect col1 = g->CellRect(1, 4), col2 = g->CellRect(2, 4);
    for (Integer x = col1.Left + 3; x < col2.Right - 3; ++x)
        EXPECT_GT(qGray(shot.pixel(x, col1.Top)), 200) << "a line across the merged cell at x " << x;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("merged.html"));
    g->SaveToHTML(file, false, true);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString html = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(html.count(QStringLiteral("merged")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("COLSPAN=\"2\" ROWSPAN=\"4\"")));
    EXPECT_EQ(html.count(QStringLiteral("<TD")), 5 * 10 - 2 * 4 + 1);
}
