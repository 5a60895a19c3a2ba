// Merged areas when rows change their order or leave the grid for a while:
// a sort (by code, by header click, indexed, of one column), hiding and
// showing rows, a filter, grouping, moving rows, the Insert key in a node, a
// pasted block and a light removal never leave an area whose cells stand in
// other rows. An area the rows tear apart is split and every cell shows its
// own text again; an area of one row moves with it; an area split because
// its rows were hidden is whole again when they come back in their places.
// Painting and the exports then give each row's own texts.
#include "grid/ExGrid.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "GridInvariants.h"
#include "Screenshot.h"

namespace {

// A header row and 8 rows "A" .. "H" (column 0 their label, cells
// "<label>.<column>"), column 1 holding keys in the reverse order; cells
// 2..3 of rows 3..5 merged (their own texts kept under the area), and cells
// 1..2 of row 7 merged as one row.
std::unique_ptr<TForm> MakeGrid(TExStringGrid*& G)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientSize(420, 280);
    G = new TExStringGrid(form.get());
    G->SetParent(form.get());
    G->SetBounds(0, 0, 420, 280);
    G->SetColCount(4);
    G->SetRowCount(9);
    G->SetDefaultRowHeight(24);
    for (Integer r = 1; r < 9; ++r) {
        const QString label(QChar(u'A' + r - 1));
        G->SetCells(0, r, label);
        for (Integer c = 1; c < 4; ++c)
            G->SetCells(c, r, QStringLiteral("%1.%2").arg(label).arg(c));
        G->SetCells(1, r, QStringLiteral("%1.%2").arg(label).arg(9 - r));
    }
    G->MergeCells(2, 3, 2, 3);
    G->MergeCells(1, 7, 2, 1);
    form->Show();
    return form;
}

QString Labels(TExStringGrid* G)
{
    QString s;
    for (Integer r = 1; r < G->RowCount(); ++r)
        s += G->GridCells(0, r);
    return s;
}

} // namespace

TEST(RowOrderMerges, NoAreaKeepsCellsThatRowsCarriedAway)
{
    const struct {
        const char* what;
        std::function<void(TExStringGrid*)> change;
        bool oneRowAreaKept;  // the area of row "G" moved whole with its row
        bool tallAreaKept = false;  // the area over rows "C" .. "E" still stands
        Integer firstCol = 1;       // the columns from which rows keep their cells
    } cases[] = {
        {"sort by code", [](TExStringGrid* g) { g->Sort(1, sdDescending); }, true},
        {"header click",
         [](TExStringGrid* g) {
             g->SortSettings()->SetShow(true);
             g->SortSettings()->InitSortDirection = sdDescending;
             const TRect h = g->CellRect(1, 0);
             TestInput::Click(g, {(h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2});
         },
         true},
        {"indexed sort",
         [](TExStringGrid* g) {
             g->SortIndexes()->AddIndex(1, false);
             g->QSortIndexed();
         },
         true},
        {"the sort column alone",
         [](TExStringGrid* g) {
             g->SortSettings()->SingleColumn = true;
             g->Sort(1, sdDescending);
         },
         false, true, 2},
        {"sort and unsort",
         [](TExStringGrid* g) {
             g->Sort(1, sdDescending);
             g->QUnSort();
         },
         true},
        // An area its hidden rows split is merged again when they come back
        // between the same rows.
        {"a row inside hidden and shown",
         [](TExStringGrid* g) {
             g->HideRow(4);
             g->UnHideRowsAll();
         },
         true, true},
        {"two rows inside hidden, shown one by one",
         [](TExStringGrid* g) {
             g->HideRows(3, 4);
             g->UnHideRow(4);
             EXPECT_FALSE(g->IsMergedCell(2, 4));
             g->UnHideRow(3);
         },
         true, true},
        {"a row inside hidden, another moved in, shown",
         [](TExStringGrid* g) {
             g->HideRow(4);
             g->MoveRow(1, 3);
             g->UnHideRowsAll();
         },
         true},
        {"a node over the area contracted and expanded",
         [](TExStringGrid* g) {
             g->AddNode(2, 4);
             g->ContractNode(2);
             g->ExpandNode(2);
         },
         true, true},
        {"a row inside hidden, sorted, shown",
         [](TExStringGrid* g) {
             g->HideRow(4);
             g->Sort(1, sdDescending);
             g->UnHideRowsAll();
         },
         true},
        {"a row inside hidden, grouped and ungrouped, shown",
         [](TExStringGrid* g) {
             g->HideRow(4);
             g->Group(3);
             g->UnGroup();
             g->UnHideRowsAll();
         },
         true},
        {"a row moved through the area", [](TExStringGrid* g) { g->MoveRow(2, 6); }, true},
        {"a row of the area swapped", [](TExStringGrid* g) { g->SwapRows(4, 8); }, true},
        {"grouped without sorting, ungrouped",
         [](TExStringGrid* g) {
             g->SortSettings()->AutoSortForGrouping = false;
             g->Group(1);
             EXPECT_EQ(gridcheck::MergeFaults(g), "");
             // A header row above every row, its text its own where the
             // area stood (column 2, now 1).
             EXPECT_EQ(g->Cells(1, 7), QStringLiteral("D.5"));
             g->UnGroup();
         },
         false},  // row "G"'s area lost column 1 with the grouping
        {"an area over a group's header row, ungrouped",
         [](TExStringGrid* g) {
             g->Group(3);
             g->MergeCells(1, 1, 1, 3);  // the first header and the rows below it
             g->UnGroup();
         },
         true},
        {"a filter through the area, removed",
         [](TExStringGrid* g) {
             TFilterData* f = g->Filter()->Add();
             f->Column = 0;
             f->Condition = QStringLiteral("A|B|C|E|F|G|H");  // row "D" goes
             g->ApplyFilter();
             ASSERT_EQ(g->RowCount(), 8);
             g->RemoveLastFilter();
         },
         true, true},
        {"the rows above the area hidden, shown",
         [](TExStringGrid* g) {
             g->HideRows(1, 2);
             g->UnHideRow(2);
             g->UnHideRow(1);
         },
         true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TExStringGrid* g = nullptr;
        const auto form = MakeGrid(g);
        k.change(g);
        EXPECT_EQ(gridcheck::MergeFaults(g), "");
        EXPECT_EQ(gridcheck::RowFaults(g, k.firstCol), "");
        EXPECT_EQ(g->IsMergedCell(2, 3) && g->CellSpan(2, 3) == TPoint(1, 2), k.tallAreaKept);
        QString labels = Labels(g);
        std::sort(labels.begin(), labels.end());
        EXPECT_EQ(labels, QStringLiteral("ABCDEFGH"));
        // The one-row area still covers its row's two cells, wherever it went.
        Integer rowG = -1;
        for (Integer r = 1; r < g->RowCount(); ++r)
            if (g->GridCells(0, r) == QStringLiteral("G"))
                rowG = r;
        ASSERT_GE(rowG, 1);
        EXPECT_EQ(g->IsMergedCell(1, rowG) && g->CellSpan(1, rowG) == TPoint(1, 0), k.oneRowAreaKept);
        EXPECT_EQ(g->Cells(2, rowG), k.oneRowAreaKept ? g->Cells(1, rowG) : QStringLiteral("G.2"));
        // The grid paints without a fault.
        EXPECT_NO_THROW(GrabControl(g));
    }
}

// The rows of a sorted area on screen and in the CSV: each row its own
// texts, the torn area's covered cells back with theirs.
TEST(RowOrderMerges, ASortedGridShowsAndExportsEachRowsOwnTexts)
{
    TExStringGrid* g = nullptr;
    const auto form = MakeGrid(g);
    g->Sort(1, sdDescending);
    ASSERT_EQ(Labels(g), QStringLiteral("HGFEDCBA"));
    // Row "D" (now row 5) shows its own cell 3, which the area covered.
    EXPECT_EQ(g->Cells(3, 5), QStringLiteral("D.3"));
    EXPECT_FALSE(g->IsMergedCell(2, 6));
    const QImage shot = GrabControl(g);
    testsupport::SaveScreenshot(shot, QStringLiteral("TExStringGrid-sorted-merged-rows"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sorted.csv"));
    g->SaveToCSV(file);
    TStringList lines;
    ASSERT_TRUE(lines.LoadFromFile(file));
    ASSERT_EQ(lines.Count(), 9);
    EXPECT_EQ(lines.Strings(5), QStringLiteral("D,D.5,D.2,D.3"));
    EXPECT_EQ(lines.Strings(6), QStringLiteral("C,C.6,C.2,C.3"));
}

// A light removal inside an area shrinks it as a removal does.
TEST(RowOrderMerges, ALightRemovalInsideAnAreaShrinksIt)
{
    TExStringGrid* g = nullptr;
    const auto form = MakeGrid(g);
    g->RemoveRowsEx(4, 1);
    EXPECT_EQ(gridcheck::MergeFaults(g), "");
    EXPECT_EQ(g->CellSpan(2, 3), TPoint(1, 1));
    EXPECT_EQ(g->BaseCell(3, 4), TPoint(2, 3));
    EXPECT_EQ(g->GridCells(0, 5), QStringLiteral("F"));
    EXPECT_FALSE(g->IsMergedCell(2, 5));
}

// Columns moving through a merged area split it as rows do; an area beside
// or over a hidden column keeps its place on screen.
TEST(RowOrderMerges, ColumnsThroughAnAreaAndHiddenColumnsBesideIt)
{
    const struct {
        const char* what;
        std::function<void(TExStringGrid*)> change;
        bool kept;  // the area over cells 2..3 of rows 3..5 still stands
    } cases[] = {
        {"a column moved across it", [](TExStringGrid* g) { g->MoveColumn(1, 3); }, false},
        {"one of its columns swapped", [](TExStringGrid* g) { g->SwapColumns(1, 3); }, false},
        {"a column hidden before it", [](TExStringGrid* g) { g->HideColumn(1); }, true},
        {"one of its columns hidden", [](TExStringGrid* g) { g->HideColumn(2); }, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TExStringGrid* g = nullptr;
        const auto form = MakeGrid(g);
        const TRect before = g->CellRect(2, 3);
        k.change(g);
        EXPECT_EQ(gridcheck::MergeFaults(g), "");
        EXPECT_EQ(g->IsMergedCell(2, 3) && g->CellSpan(2, 3) == TPoint(1, 2), k.kept);
        if (k.kept) {
            // On screen the area takes the displayed columns of its shown
            // columns, from its first one.
            const Integer first = g->DisplColIndex(g->IsHiddenColumn(2) ? 3 : 2);
            const TRect area = g->CellRect(first, 3);
            EXPECT_EQ(area.Left, g->CalcCellRect(first, 3).Left);
            EXPECT_EQ(area.Right, g->CalcCellRect(g->DisplColIndex(3), 3).Right);
            EXPECT_EQ(area.Height(), before.Height());
            EXPECT_EQ(g->CellRect(first, 5), area);
        }
        DialogSeam::Clear();
        const QImage shot = GrabControl(g);
        EXPECT_TRUE(DialogSeam::Shown().empty()) << DialogSeam::Shown().front().Text.toStdString();
        if (std::string(k.what) == "one of its columns hidden")
            testsupport::SaveScreenshot(shot, QStringLiteral("TExStringGrid-merged-area-hidden-column"));
    }
}

// A hidden row's cells follow the columns inserted, removed, swapped and
// moved while it is hidden.
TEST(RowOrderMerges, HiddenRowsFollowColumnOperations)
{
    TExStringGrid* g = nullptr;
    const auto form = MakeGrid(g);
    for (Integer c = 1; c < 4; ++c)
        g->SetCells(c, 0, QStringLiteral("H%1").arg(c));
    g->SplitCells(2, 3);
    g->SplitCells(1, 7);
    g->HideRow(4);  // "D"
    g->InsertCols(2, 1);
    g->SwapColumns(1, 4);
    g->MoveColumn(3, 1);
    g->RemoveCols(2, 1);
    g->UnHideRowsAll();
    // Every row has its cells under the same headers as the others.
    for (Integer c = 1; c < g->AllColCount(); ++c) {
        const QString head = g->GridCells(c, 0);
        for (Integer r = 1; r < g->RowCount(); ++r) {
            const QString t = g->GridCells(c, r);
            if (head.isEmpty()) {
                EXPECT_EQ(t, QString()) << c << "," << r;
                continue;
            }
            const QString own = g->GridCells(0, r) + u'.' + head.mid(1);
            EXPECT_TRUE(t == own || (head == QStringLiteral("H1") && t.startsWith(g->GridCells(0, r) + u'.')))
                << c << "," << r << " " << t.toStdString() << " under " << head.toStdString();
        }
    }
}

// MoveRows from every place to every other, the end included, with one to
// three rows, beside and into two areas over three rows (the second over
// rows "F" .. "H"): no area is left counting cells it does not cover, each
// row keeps its cells, and the HTML export writes a whole table.
TEST(RowOrderMerges, MovingRowsAnywhereKeepsEveryAreaWhole)
{
    for (Integer count = 1; count <= 3; ++count)
        for (Integer from = 1; from + count <= 9; ++from)
            for (Integer to = 1; to <= 9; ++to) {
                SCOPED_TRACE(testing::Message() << "MoveRows(" << from << ", " << to << ", " << count << ")");
                TExStringGrid* g = nullptr;
                const auto form = MakeGrid(g);
                g->SplitCells(1, 7);
                g->MergeCells(2, 6, 2, 3);
                g->MoveRows(from, to, count);
                ASSERT_EQ(gridcheck::MergeFaults(g), "");
                ASSERT_EQ(gridcheck::HtmlFaults(g), "");
                ASSERT_EQ(gridcheck::RowFaults(g), "");
                QString labels = Labels(g);
                std::sort(labels.begin(), labels.end());
                ASSERT_EQ(labels, QStringLiteral("ABCDEFGH"));
            }
}

// The Insert key on a node row whose cells start a merged area: the node's
// row is left empty and the row's cells, the area with them, go down into
// the new first child; on a row inside the node the area grows by the row.
TEST(RowOrderMerges, TheInsertKeyOnANodeRowMovesItsAreaWithIt)
{
    TExStringGrid* g = nullptr;
    const auto form = MakeGrid(g);
    g->SplitCells(2, 3);
    g->MergeCells(2, 2, 2, 2);  // rows "B" and "C", the node's first two
    g->AddNode(2, 4);
    g->SetOptions(g->Options() | goEditing);
    g->Navigation()->SetAllowInsertRow(true);
    g->SetFocus();
    g->FocusCell(1, 2);
    TestInput::PressKey(g, VK_INSERT);
    EXPECT_EQ(gridcheck::MergeFaults(g), "");
    EXPECT_TRUE(g->IsNode(2));
    EXPECT_EQ(g->GridCells(1, 2), QString());
    EXPECT_EQ(g->GridCells(0, 3), QStringLiteral("B"));
    EXPECT_EQ(g->CellSpan(2, 3), TPoint(1, 1));
    EXPECT_EQ(g->BaseCell(3, 4), TPoint(2, 3));
    EXPECT_FALSE(g->IsMergedCell(2, 5));
    EXPECT_EQ(g->GetNodeSpan(2), 5);

    // Inside the node, within the area: the area takes the new row in.
    g->FocusCell(1, 4);
    TestInput::PressKey(g, VK_INSERT);
    EXPECT_EQ(gridcheck::MergeFaults(g), "");
    EXPECT_EQ(g->CellSpan(2, 3), TPoint(1, 2));
    EXPECT_EQ(g->GridCells(0, 5), QStringLiteral("C"));
    EXPECT_EQ(gridcheck::HtmlFaults(g), "");
}

// A block of the grid's own clipboard format that holds a merged area,
// pasted over another area: the old area is split (each of its cells shows
// its own text again), the block's area stands whole, and no cell names a
// base that another area covers.
TEST(RowOrderMerges, APastedAreaOverAnotherSplitsIt)
{
    TExStringGrid* g = nullptr;
    const auto form = MakeGrid(g);
    g->Navigation()->SetAllowFmtClipboard(true);
    // Copied: cells 1..2 of rows "G" and "H" as one area over both rows.
    g->SplitCells(1, 7);
    g->MergeCells(1, 7, 2, 2);
    g->SetSelectionEx(TGridRect{1, 7, 2, 8});
    g->CopySelectionToClipboard();
    // Pasted with its top-left at cell 1 of row "D": over the old area's
    // left column, rows "D" and "E".
    g->FocusCell(1, 4);
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(gridcheck::MergeFaults(g), "");
    EXPECT_EQ(gridcheck::HtmlFaults(g), "");
    EXPECT_EQ(g->CellSpan(1, 4), TPoint(1, 1));
    EXPECT_EQ(g->Cells(2, 5), g->Cells(1, 4));
    // The old area's cells outside the block are their own again.
    EXPECT_FALSE(g->IsMergedCell(2, 3));
    EXPECT_FALSE(g->IsMergedCell(3, 4));
    EXPECT_EQ(g->Cells(3, 4), QStringLiteral("D.3"));
    EXPECT_EQ(g->Cells(2, 3), QStringLiteral("C.2"));
    EXPECT_EQ(g->Cells(3, 5), QStringLiteral("E.3"));

    // A block holding covered cells of an area whose base it does not hold
    // (its last cell in the area, its first outside): pasted, they are
    // cells of their own, with the area's text they showed.
    g->MergeCells(2, 2, 2, 2);  // rows "B" and "C"
    g->SetSelectionEx(TGridRect{1, 3, 3, 3});
    g->CopySelectionToClipboard();
    ASSERT_EQ(g->Selection().Top, 3);
    g->FocusCell(1, 7);
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(gridcheck::MergeFaults(g), "");
    EXPECT_EQ(gridcheck::HtmlFaults(g), "");
    EXPECT_FALSE(g->IsMergedCell(2, 7));
    EXPECT_EQ(g->Cells(2, 7), QStringLiteral("B.2"));
}

// The HTML export of an area over a hidden column: one cell over the
// columns it shows, the rest of the row in its place; with the area's
// first column hidden, its shown part still shows the area's text.
TEST(RowOrderMerges, TheHtmlOfAnAreaOverAHiddenColumnIsAWholeTable)
{
    for (Integer hidden : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "column " << hidden << " hidden");
        TExStringGrid* g = nullptr;
        const auto form = MakeGrid(g);
        g->SplitCells(2, 3);
        g->SplitCells(1, 7);
        g->MergeCells(1, 7, 3, 1);  // cells 1..3 of row "G"
        g->HideColumn(hidden);
        EXPECT_EQ(gridcheck::HtmlFaults(g), "");
        const QString html = g->SaveToHTMLString(QString());
        const qsizetype at = html.indexOf(QStringLiteral("COLSPAN="));
        ASSERT_GE(at, 0);
        EXPECT_EQ(html.mid(at, 11), QStringLiteral("COLSPAN=\"2\""));
        EXPECT_TRUE(html.mid(at).section(QStringLiteral("</td>"), 0, 0).endsWith(g->GridCells(1, 7)));
    }
}
