// Rows and columns inserted and removed with what hangs on them (texts,
// cell objects, heights and widths, hidden columns and rows, row marks, the
// current row); removal by check state, duplicates and selection; hiding
// columns while a cell is edited; the selection moved out of sight and back.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/TestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QString Text(Integer c, Integer r)
{
    return QStringLiteral("%1:%2").arg(c).arg(r);
}

std::unique_ptr<TExStringGrid> Filled(Integer cols, Integer rows)
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(cols);
    g->SetRowCount(rows);
    for (Integer c = 0; c < cols; ++c)
        for (Integer r = 0; r < rows; ++r)
            g->SetCells(c, r, Text(c, r));
    return g;
}

} // namespace

TEST(ExGridRows, RemovedRowsTakeTheirObjectsAndTheRestMoveUpWithHeights)
{
    auto g = Filled(4, 8);
    g->SetRowHeights(5, 40);
    g->SetRowHeights(6, 50);
    g->AddComment(2, 5, QStringLiteral("five"));
    g->AddComment(2, 3, QStringLiteral("three"));
    g->HideColumn(3);  // its texts move with their rows too
    std::vector<TRect> changed;
    g->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back(R); };
    g->RemoveRows(2, 2);
    EXPECT_EQ(g->RowCount(), 6);
    for (Integer r = 2; r < 6; ++r) {
        EXPECT_EQ(g->Cells(1, r), Text(1, r + 2)) << r;
        EXPECT_EQ(g->Cells(3, r), Text(3, r + 2)) << r;
    }
    EXPECT_EQ(g->RowHeights(3), 40);
    EXPECT_EQ(g->RowHeights(4), 50);
    EXPECT_EQ(g->GetComment(2, 3), QStringLiteral("five"));
    QString none;
    EXPECT_FALSE(g->IsComment(2, 2, none));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Top, 2);
    // Nothing for a count of 0 or a row beyond the end.
    g->RemoveRows(1, 0);
    g->RemoveRows(9, 1);
    EXPECT_EQ(g->RowCount(), 6);
}

TEST(ExGridRows, CurrentRowStaysOrMovesToTheLastNormalRow)
{
    auto g = Filled(3, 6);
    g->SetRow(2);
    g->RemoveRows(4, 1);
    EXPECT_EQ(g->Row(), 2);
    g->SetRow(4);  // the last row
    g->RemoveRows(4, 1);
    EXPECT_EQ(g->Row(), 3);
    // Only the fixed row left: the selection goes out of sight.
    g->RemoveRows(1, 3);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_GE(g->Selection().Top, g->RowCount());
}

TEST(ExGridRows, RemovingRowsAboveAHiddenRowKeepsItsNeighbours)
{
    for (bool light : {false, true}) {
        auto g = Filled(3, 8);
        g->HideRow(5);
        if (light)
            g->RemoveRowsEx(1, 2);
        else
            g->RemoveRows(1, 2);
        g->UnHideRowsAll();
        SCOPED_TRACE(light);
        EXPECT_EQ(g->Cells(1, 2), Text(1, 4));
        EXPECT_EQ(g->Cells(1, 3), Text(1, 5));
        EXPECT_EQ(g->Cells(1, 4), Text(1, 6));
    }
}

TEST(ExGridRows, InsertedRowsAreEmptyAndPushTheRestDown)
{
    auto g = Filled(3, 5);
    g->SetRowHeights(2, 33);
    g->ShowModified()->SetEnabled(true);
    g->SetRowModified(2, true);
    g->InsertRows(2, 2);
    EXPECT_EQ(g->RowCount(), 7);
    EXPECT_EQ(g->Cells(1, 2), QString());
    EXPECT_EQ(g->Cells(1, 3), QString());
    EXPECT_EQ(g->Cells(1, 4), Text(1, 2));
    EXPECT_EQ(g->RowHeights(4), 33);
    EXPECT_EQ(g->RowHeights(2), g->DefaultRowHeight());
    EXPECT_TRUE(g->RowModified(4));
    EXPECT_FALSE(g->RowModified(2));
    g->InsertRows(7, 1);  // at the end
    EXPECT_EQ(g->RowCount(), 8);
    EXPECT_EQ(g->Cells(1, 7), QString());
}

TEST(ExGridColumns, InsertAndRemoveKeepHiddenColumnsInStep)
{
    auto g = Filled(6, 3);
    for (Integer c = 0; c < 6; ++c)
        g->SetColWidths(c, 40 + c);
    g->HideColumn(4);
    g->InsertCols(2, 1);
    EXPECT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->TotalColCount(), 7);
    EXPECT_EQ(g->Cells(2, 1), QString());
    EXPECT_EQ(g->Cells(3, 1), Text(2, 1));
    EXPECT_TRUE(g->IsHiddenColumn(5));  // the hidden column moved right with its texts
    EXPECT_FALSE(g->IsHiddenColumn(4));
    EXPECT_EQ(g->Cells(5, 1), Text(4, 1));
    g->UnHideColumn(5);
    EXPECT_EQ(g->ColWidths(5), 44);

    g->RemoveCols(2, 2);  // the new column and the old column 2
    EXPECT_EQ(g->TotalColCount(), 5);
    EXPECT_EQ(g->Cells(2, 1), Text(3, 1));
    EXPECT_EQ(g->Cells(4, 1), Text(5, 1));
    // Too many: cut to the columns there are, the last displayed one stays.
    g->RemoveCols(1, 99);
    EXPECT_EQ(g->ColCount(), 1);
    EXPECT_EQ(g->Cells(0, 1), Text(0, 1));
}

// Past the 512 columns that can be hidden, columns are inserted and removed
// as below them, up to the 65,536 columns of the grid's files; beyond that,
// or where a hidden column would be pushed past the columns that can be
// hidden, the insertion is refused with a message and the grid stays as it was.
TEST(ExGridColumns, InsertColsWorksPastFiveHundredTwelveAndRefusesWithAMessage)
{
    auto g = Filled(600, 3);
    g->InsertCols(300, 2);
    EXPECT_EQ(g->ColCount(), 602);
    EXPECT_EQ(g->Cells(300, 1), QString());
    EXPECT_EQ(g->Cells(302, 1), Text(300, 1));
    EXPECT_EQ(g->Cells(601, 2), Text(599, 2));
    g->InsertCols(602, 1);  // at the end
    EXPECT_EQ(g->ColCount(), 603);
    g->RemoveCols(10, 3);
    EXPECT_EQ(g->ColCount(), 600);
    EXPECT_EQ(g->Cells(10, 1), Text(13, 1));
    EXPECT_EQ(g->Cells(598, 2), Text(599, 2));  // 599 went to 601, then 3 to the left
    g->HideColumn(5);  // a hidden column below 512 moves with an insertion
    g->InsertCols(0, 4);
    EXPECT_TRUE(g->IsHiddenColumn(9));
    EXPECT_EQ(g->Cells(9, 1), Text(5, 1));

    auto refused = [](TExStringGrid* G, Integer At, Integer Count, const char* Message) {
        const Integer cols = G->ColCount(), all = G->TotalColCount();
        const QString first = G->Cells(1, 1);
        try {
            G->InsertCols(At, Count);
            ADD_FAILURE() << "not refused: " << Message;
        } catch (const DOzeDidoRivar& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromLatin1(Message));
        }
        EXPECT_EQ(G->ColCount(), cols);
        EXPECT_EQ(G->TotalColCount(), all);
        EXPECT_EQ(G->Cells(1, 1), first);
    };
    // A hidden column at 510 would go past 511.
    auto h = Filled(520, 2);
    h->HideColumn(510);
    refused(h.get(), 100, 5, "A hidden column cannot move beyond column 511");
    h->InsertCols(511, 5);  // after it: fine
    EXPECT_EQ(h->TotalColCount(), 525);
    EXPECT_TRUE(h->IsHiddenColumn(510));
    // The grid's files hold 65,536 columns.
    auto w = Filled(2, 2);
    w->SetColCount(65535);
    w->InsertCols(1, 1);
    EXPECT_EQ(w->ColCount(), 65536);
    EXPECT_EQ(w->Cells(2, 1), Text(1, 1));
    refused(w.get(), 1, 1, "A grid has at most 65536 columns");
}

// Columns cut by the column count come back empty, as rows cut by the row
// count do: texts, cell colours and the hidden rows' cells of them.
TEST(ExGridColumns, ColumnsAndRowsCutByACountComeBackEmpty)
{
    auto g = Filled(5, 6);
    g->SetColors(3, 2, clRed);
    g->SetColors(2, 4, clBlue);
    g->HideRow(5);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetColCount(5);
    g->SetRowCount(5);
    g->UnHideRowsAll();
    ASSERT_EQ(g->RowCount(), 6);
    for (Integer r = 0; r < g->RowCount(); ++r)
        for (Integer c = 0; c < g->ColCount(); ++c) {
            const bool kept = c < 3 && (r < 4 || r == 5);
            // The hidden row came back below the rows shown: its cells of
            // the cut columns are empty.
            const QString want = !kept ? QString() : r == 5 ? Text(c, 5) : Text(c, r);
            EXPECT_EQ(g->Cells(c, r), want) << c << "," << r;
        }
    EXPECT_EQ(g->Colors(3, 2), clNone);
    EXPECT_EQ(g->Colors(2, 4), clNone);
}

TEST(ExGridColumns, RemovingAHiddenColumnKeepsTheCountsTrue)
{
    auto g = Filled(5, 2);
    g->HideColumn(3);
    g->RemoveCols(3, 1);
    EXPECT_EQ(g->NumHiddenColumns(), 0);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->Cells(3, 1), Text(4, 1));
}

TEST(ExGridRows, RemovalByCheckStateDuplicatesAndSelection)
{
    auto g = Filled(3, 7);
    for (Integer r = 1; r < 7; ++r)
        g->AddCheckBox(2, r, r % 2 == 0, false);
    g->RemoveCheckedRows(2, true);
    ASSERT_EQ(g->RowCount(), 4);
    for (Integer r = 1; r < 4; ++r)
        EXPECT_EQ(g->Cells(1, r), Text(1, 2 * r - 1));

    // Duplicates are found without regard to letter case in either setting,
    // in every script; the first of each is kept.
    struct TDuplicateCase {
        bool DoCase;
        QStringList Texts, Kept;
    };
    const TDuplicateCase duplicates[] = {
        {true, {"abc", "ABC", "x", "Abc", "y"}, {"abc", "x", "y"}},
        {false, {"abc", "ABC", "x", "Abc", "y"}, {"abc", "x", "y"}},
        {false, {"Жук", "жук", "ΣΟΦΙΑ", "σοφια", "日本", "日本", "ЖУК"}, {"Жук", "ΣΟΦΙΑ", "日本"}},
        {true, {"ǅ", "ǆ", "Ǆ", "straße", "STRASSE"}, {"ǅ", "straße", "STRASSE"}},
    };
    for (const TDuplicateCase& c : duplicates) {
        SCOPED_TRACE(c.Texts.join(QLatin1Char(' ')).toStdString());
        auto d = Filled(2, Integer(c.Texts.size()) + 1);
        for (Integer r = 1; r <= Integer(c.Texts.size()); ++r)
            d->SetCells(1, r, c.Texts[r - 1]);
        d->RemoveDuplicates(1, c.DoCase);
        ASSERT_EQ(d->RowCount(), Integer(c.Kept.size()) + 1);
        for (Integer r = 1; r < d->RowCount(); ++r)
            EXPECT_EQ(d->Cells(1, r), c.Kept[r - 1]);
    }

    auto s = Filled(3, 8);
    s->SetSelectionEx({1, 2, 2, 4});
    s->RemoveSelectedRows();
    EXPECT_EQ(s->RowCount(), 5);
    EXPECT_EQ(s->Cells(1, 2), Text(1, 5));
}

TEST(ExGridRows, DisjunctRowMarksStayWithTheirRows)
{
    // Rows 2, 5 and 7 of nine selected one by one; every road that takes rows
    // out leaves each mark on its row.
    struct TRoad {
        const char* Name;
        std::function<void(TExStringGrid*)> Take;
        std::vector<Integer> Left;  // the rows left, by their first number
    };
    const TRoad roads[] = {
        {"DoRemoveRows", [](TExStringGrid* G) { G->DoRemoveRows(3, 1); }, {1, 2, 4, 5, 6, 7, 8}},
        {"RemoveRows one", [](TExStringGrid* G) { G->RemoveRows(1, 1); }, {2, 3, 4, 5, 6, 7, 8}},
        {"RemoveRows block", [](TExStringGrid* G) { G->RemoveRows(3, 3); }, {1, 2, 6, 7, 8}},
        {"RemoveRows one a call from the top",
         [](TExStringGrid* G) {
             for (Integer i = 0; i < 4; ++i)
                 G->RemoveRows(1, 1);
         },
         {5, 6, 7, 8}},
        {"RemoveDuplicates",
         [](TExStringGrid* G) {
             G->SetCells(2, 4, Text(2, 3));
             G->SetCells(2, 6, Text(2, 3));
             G->RemoveDuplicates(2, false);
         },
         {1, 2, 3, 5, 7, 8}},
        {"RemoveUnSelectedRows", [](TExStringGrid* G) { G->RemoveUnSelectedRows(); }, {2, 5, 7}},
        {"RemoveSelectedRows", [](TExStringGrid* G) { G->RemoveSelectedRows(); }, {1, 3, 4, 6, 8}},
    };
    const std::vector<Integer> marked{2, 5, 7};
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        auto g = Filled(3, 9);
        g->MouseActions()->SetDisjunctRowSelect(true);
        for (Integer r : marked)
            g->SetRowSelect(r, true);
        road.Take(g.get());
        ASSERT_EQ(g->RowCount(), Integer(road.Left.size()) + 1);
        // The selection roads clear the marks they are done with.
        const bool cleared = std::string(road.Name).find("Selected") != std::string::npos;
        for (Integer r = 1; r < g->RowCount(); ++r) {
            const Integer was = road.Left[size_t(r - 1)];
            EXPECT_EQ(g->Cells(1, r), Text(1, was)) << "row " << r;
            const bool selected = !cleared && std::find(marked.begin(), marked.end(), was) != marked.end();
            EXPECT_EQ(g->RowSelect(r), selected) << "row " << r;
        }
    }
}

TEST(ExGridHiddenColumns, HidingWritesTheOpenEditBackAndKeepsOneColumn)
{
    TForm form(nullptr);
    form.SetClientSize(400, 160);
    auto* g = new TExStringGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 400, 160);
    g->SetColCount(4);
    g->SetRowCount(4);
    g->SetOptions(g->Options() | goEditing);
    form.Show();
    g->SetFocus();
    g->MoveColRow(2, 1, true, true);
    g->ShowInplaceEdit();
    ASSERT_TRUE(g->EditorMode());
    g->GetNormalEdit()->SetText(QStringLiteral("typed"));
    g->HideColumn(2);
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("typed"));

    // The current cell on the last displayed column moves one to the left.
    g->MoveColRow(g->ColCount() - 1, 1, true, true);
    g->HideColumn(1);
    EXPECT_EQ(g->Col(), g->ColCount() - 1);
    // The last displayed column is never hidden.
    auto two = Filled(2, 2);
    two->HideColumn(0);
    two->HideColumn(1);
    EXPECT_EQ(two->ColCount(), 1);
    EXPECT_EQ(two->NumHiddenColumns(), 1);
}

TEST(ExGridHiddenColumns, HiddenSelectionComesBackOrFallsToTheFirstNormalCell)
{
    auto g = Filled(5, 8);
    g->SetSelectionEx({2, 3, 3, 5});
    g->HideSelection();
    EXPECT_TRUE(g->SelectionHidden());
    EXPECT_GE(g->Selection().Left, g->ColCount());
    g->UnHideSelection();
    EXPECT_EQ(g->Selection(), (TGridRect{2, 3, 3, 5}));

    g->HideSelection();
    g->SetRowCount(3);  // the old top row is gone
    g->UnHideSelection();
    EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 1, 1}));
    EXPECT_FALSE(g->SelectionHidden());
}
