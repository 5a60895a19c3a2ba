// The column and row extremes pass over texts (a text in the first cell of
// the range raises, as the column functions do; a footer's MIN and MAX pass
// over it too); swapping rows or columns checks both indexes before anything
// moves; a sort keeps a contracted node's hidden children with their node.
#include "grid/ExGrid.h"

#include "grid/features/ExGridPanels.h"
#include "platform/Form.h"
#include "platform/Locale.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "GridSnapshot.h"

#include <cmath>
#include <memory>

TEST(ExGridExtremes, TextsArePassedOverAndAFirstTextRaises)
{
    const struct {
        std::vector<const char*> cells;
        double min, max;  // NAN: the first cell raises
    } cases[] = {
        {{"5", "abc", "2", "7"}, 2, 7},
        {{"5", "n/a", "-1", "x y"}, -1, 5},
        {{"(5)", "3", "1.234"}, -5, 3},
        {{"4", "", "9"}, 0, 9},  // an empty cell reads 0
        {{"abc", "5", "2"}, NAN, NAN},
    };
    for (const auto& k : cases) {
        TExStringGrid g(nullptr);
        const Integer n = Integer(k.cells.size());
        g.SetColCount(n + 1);
        g.SetRowCount(n + 1);
        for (Integer i = 0; i < n; ++i) {
            g.SetCells(1, i + 1, QString::fromLatin1(k.cells[size_t(i)]));
            g.SetCells(i + 1, 1, QString::fromLatin1(k.cells[size_t(i)]));
        }
        const std::string what = k.cells[0] + std::string("...");
        if (std::isnan(k.min)) {
            for (auto f : {&TExStringGrid::ColumnMin, &TExStringGrid::ColumnMax})
                try {
                    (g.*f)(1, 1, n);
                    ADD_FAILURE() << what << ": no error";
                } catch (const DOzeDidoRivar& e) {
                    EXPECT_EQ(e.Message(), QStringLiteral("Cell does not contain a float value")) << what;
                }
            EXPECT_THROW(g.RowMin(1, 1, n), DOzeDidoRivar) << what;
            continue;
        }
        EXPECT_DOUBLE_EQ(g.ColumnMin(1, 1, n), k.min) << what;
        EXPECT_DOUBLE_EQ(g.ColumnMax(1, 1, n), k.max) << what;
        EXPECT_DOUBLE_EQ(g.ColumnMin(1, -1, -1), k.min) << what;
        EXPECT_DOUBLE_EQ(g.RowMin(1, 1, n), k.min) << what;
        EXPECT_DOUBLE_EQ(g.RowMax(1, 1, n), k.max) << what;
    }
    // The deviation has no text to pass over: it raises.
    TExStringGrid g(nullptr);
    g.SetRowCount(4);
    g.SetCells(1, 1, QStringLiteral("2"));
    g.SetCells(1, 2, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(g.ColumnStdDev(1, 1, 2), 1);
    g.SetCells(1, 3, QStringLiteral("abc"));
    EXPECT_THROW(g.ColumnStdDev(1, 1, 3), DOzeDidoRivar);

    // With the comma as decimal separator and the point between thousands.
    TFormatSettings german = TFormatSettings::Invariant();
    german.DecimalSeparator = QLatin1Char(',');
    german.ThousandSeparator = QLatin1Char('.');
    FormatSettings() = german;
    g.SetCells(1, 1, QStringLiteral("1.234,5"));
    g.SetCells(1, 2, QStringLiteral("(5)"));
    EXPECT_DOUBLE_EQ(g.ColumnSum(1, 1, 3), 1229.5);
    EXPECT_DOUBLE_EQ(g.ColumnMax(1, 1, 3), 1234.5);
    ResetFormatSettings();
}

// The footer's MIN and MAX over a column whose first row holds a text:
// the numbers' extremes, after a typed change and after a CSV load alike.
TEST(ExGridExtremes, FooterMinAndMaxPassOverTexts)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientSize(320, 200);
    auto* g = new TExStringGrid(form.get());
    g->SetParent(form.get());
    g->SetBounds(0, 0, 320, 200);
    g->SetColCount(3);
    g->SetRowCount(6);
    g->SetOptions(g->Options() | goEditing);
    const char* values[] = {"abc", "5", "2", "7"};
    for (Integer r = 1; r <= 4; ++r) {
        g->SetCells(1, r, QLatin1String(values[r - 1]));
        g->SetCells(2, r, QLatin1String(values[r - 1]));
    }
    TFloatingFooter* ff = g->FloatingFooter();
    ff->SetVisible(true);
    ff->SetColumnCalc(1, acMIN);
    ff->SetColumnCalc(2, acMAX);
    form->Show();
    g->CalcFooter(-1);
    EXPECT_EQ(g->Cells(1, 5), QStringLiteral("2.00"));
    EXPECT_EQ(g->Cells(2, 5), QStringLiteral("7.00"));

    // A value typed into a cell.
    g->SetFocus();
    const TRect r = g->CellRect(1, 3);
    TestInput::Click(g, TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    TestInput::TypeText(g, QStringLiteral("1"));
    TestInput::KeyDown(g, VK_RETURN);
    EXPECT_EQ(g->Cells(1, 3), QStringLiteral("1"));
    g->CalcFooter(-1);
    EXPECT_EQ(g->Cells(1, 5), QStringLiteral("1.00"));

    // A file whose first data row holds a text loads, the footer follows.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("m.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("n,min,max\r\na,n/a,none\r\nb,8,8\r\nc,3,30\r\n");
    f.close();
    g->LoadFromCSV(f.fileName());
    EXPECT_EQ(g->Cells(1, g->RowCount() - 1), QStringLiteral("3.00"));
    EXPECT_EQ(g->Cells(2, g->RowCount() - 1), QStringLiteral("30.00"));
    // A deviation over a text is none: the footer cell stays empty.
    ff->SetColumnCalc(1, acSTDDEV);
    g->CalcFooter(-1);
    EXPECT_EQ(g->Cells(1, g->RowCount() - 1), QString());
}

TEST(ExGridOrder, SwapChecksBothIndexesBeforeAnythingMoves)
{
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(4);
    for (Integer c = 0; c < 3; ++c)
        for (Integer r = 0; r < 4; ++r)
            g.SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    const QString before = GridSnapshot(&g);
    const struct {
        Integer a, b;
        bool rows;
        const char* message;
    } cases[] = {
        {1, 4, true, "Invalid row 4 accessed"},   {4, 1, true, "Invalid row 4 accessed"},
        {-1, 2, true, "Invalid row -1 accessed"}, {2, 9, false, "Invalid column 9 accessed"},
        {-2, 0, false, "Invalid column -2 accessed"},
    };
    for (const auto& k : cases) {
        try {
            if (k.rows)
                g.SwapRows(k.a, k.b);
            else
                g.SwapColumns(k.a, k.b);
            ADD_FAILURE() << k.message << ": no error";
        } catch (const DOzeDidoRivar& e) {
            EXPECT_EQ(e.Message(), QLatin1String(k.message));
        }
        EXPECT_EQ(GridSnapshot(&g), before) << k.message;
    }
    g.SwapRows(1, 3);
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("0.3"));
}

// Node "m" (three children) is contracted, node "a" (two) is not; a sort on
// the column moves "m" below "a" and its children with it: expanding shows
// every row again, each child under its own node.
TEST(ExGridOrder, ASortKeepsAContractedNodesChildrenWithIt)
{
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(8);
    const char* texts[] = {"head", "m", "m1", "m2", "m3", "a", "a1", "a2"};
    for (Integer r = 0; r < 8; ++r)
        g.SetCells(1, r, QLatin1String(texts[r]));
    g.AddNode(1, 4);
    g.AddNode(5, 3);
    g.ContractNode(1);
    ASSERT_EQ(g.RowCount(), 5);
    g.Sort(1, sdAscending);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("a"));
    EXPECT_EQ(g.Cells(1, 4), QStringLiteral("m"));
    g.ExpandAll();
    ASSERT_EQ(g.RowCount(), 8);
    const char* expected[] = {"head", "a", "a1", "a2", "m", "m1", "m2", "m3"};
    for (Integer r = 0; r < 8; ++r)
        EXPECT_EQ(g.Cells(1, r), QLatin1String(expected[r])) << r;
    EXPECT_TRUE(g.IsNode(4));
    EXPECT_EQ(g.NumHiddenRows(), 0);
}
