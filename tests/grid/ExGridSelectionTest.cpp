// Text marking in cells, cell checks through a linked checker, fills, and
// the selection of rows and disjunct rows and columns.
#include "grid/ExGrid.h"

#include "grid/esgcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Puts every "x" in brackets and counts its runs.
class BracketChecker : public DAriViziveVudaDodav {
public:
    BracketChecker() : DAriViziveVudaDodav(nullptr) {}
    // Counts every call in Marked and returns the text with each lower-case "x" wrapped in
    // <e>…</e>, leaving "X" alone since the replace here matches case, so "axb" comes back as
    // "a<e>x</e>b", the text the check test expects in its cell.
    QString MarkError(Integer, Integer, const QString& Text) override
    {
        ++Marked;
        QString t = Text;
        return t.replace(QStringLiteral("x"), QStringLiteral("<e>x</e>"));
    }
    // The two counters let the check test prove that one pass over the grid is opened and closed
    // exactly once.
    void StartCheck() override { ++Starts; }
    void StopCheck() override { ++Stops; }
    // Public so the tests read them after the grid has driven the checker.
    Integer Marked = 0, Starts = 0, Stops = 0;
};

} // namespace

TEST(ExGridSelection, HighlightAndUnhighlightCells)
{
    TExStringGrid g(nullptr);
    struct Case {
        QString Text, Search;
        bool DoCase;
        QString Marked;
    };
    // One case each: every match in a word, a case-sensitive search that skips the capital, a
    // case-blind one that wraps each letter on its own with its case kept, and a "<" that reads as
    // "&lt;" while marked yet comes back as "<" once unmarked.
    const Case cases[] = {
        {QStringLiteral("banana"), QStringLiteral("a"), true, QStringLiteral("b<hi>a</hi>n<hi>a</hi>n<hi>a</hi>")},
        {QStringLiteral("Aa"), QStringLiteral("a"), true, QStringLiteral("A<hi>a</hi>")},
        {QStringLiteral("Aa"), QStringLiteral("a"), false, QStringLiteral("<hi>A</hi><hi>a</hi>")},
        {QStringLiteral("a<b"), QStringLiteral("b"), true, QStringLiteral("a&lt;<hi>b</hi>")},
    };
    // The same cell is reused; each case sets its text afresh, so no mark from the case before
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        g.SetCells(1, 1, c.Text);
        g.HilightInCell(1, 1, c.Search, c.DoCase);
        EXPECT_EQ(g.Cells(1, 1), c.Marked);
        g.UnHilightInCell(1, 1);
        EXPECT_EQ(g.Cells(1, 1), c.Text);
    }
    // With false the match ignores case, as the expected text shows: both "x" and "X" get their
    // own <e> pair.
    EXPECT_EQ(TExStringGrid::MarkText(false, QStringLiteral("xXy"), QStringLiteral("x")),
              QStringLiteral("<e>x</e><e>X</e>y"));
    // Tags are stripped whatever the case of their letters: "<E>x</E>y" gives "xy".
    EXPECT_EQ(TExStringGrid::UnMarkText(QStringLiteral("<E>x</E>y")), QStringLiteral("xy"));
}

TEST(ExGridSelection, GridMarkingAndHiddenColumns)
{
    TExStringGrid g(nullptr);
    g.SetColCount(4);
    g.SetRowCount(3);
    for (Integer c = 0; c < 4; ++c)
        for (Integer r = 0; r < 3; ++r)
            g.SetCells(c, r, QStringLiteral("ab"));
    // Every cell, fixed ones included, holds "ab" before column 3 is hidden, so each expectation
    // below shows which cells a call reached.
    g.HideColumn(3);
    // Highlighting the grid reaches the hidden column; marking does not,
    // but unmarking cleans it.
    g.HilightInGrid(QStringLiteral("a"), false, true);
    EXPECT_EQ(g.Cells(3, 1), QStringLiteral("<hi>a</hi>b"));
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("ab"));  // fixed column untouched
    g.UnHilightInGrid(false);
    EXPECT_EQ(g.Cells(3, 1), QStringLiteral("ab"));
    // Marking "b" reaches the shown normal cells only: column 2 gets "a<e>b</e>", the hidden
    // column keeps "ab".
    g.MarkInGrid(QStringLiteral("b"), false, true);
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("a<e>b</e>"));
    EXPECT_EQ(g.Cells(3, 1), QStringLiteral("ab"));
    // A mark written by hand into the hidden column, so the unmark that follows shows it cleans
    // there too.
    g.SetCells(3, 2, QStringLiteral("a<e>b</e>"));
    g.UnMarkInGrid(false);
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("ab"));
    EXPECT_EQ(g.Cells(3, 2), QStringLiteral("ab"));
}

TEST(ExGridSelection, CheckGridReportsChangedCellsAndChecksAll)
{
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(3);
    // With no checker linked there is nothing to change, and the call reports true.
    EXPECT_TRUE(g.CheckGrid(false));  // no checker: nothing to do
    BracketChecker checker;
    // Turned on before linking; the expected cell texts below rest on the MarkError result
    // reaching the cells.
    checker.SetUseMarkError(true);
    g.SetCellChecker(&checker);
    g.SetCells(1, 1, QStringLiteral("axb"));
    g.SetCells(2, 1, QStringLiteral("ok"));
    g.SetCells(1, 2, QStringLiteral("fine"));
    g.SetCells(2, 2, QStringLiteral("<e>old</e>"));
    // False because cells changed: "axb" gained a mark and "<e>old</e>" lost its old one.
    EXPECT_FALSE(g.CheckGrid(false));
    EXPECT_EQ(checker.Marked, 4);  // every normal cell, after the first fault too
    EXPECT_EQ(checker.Starts, 1);
    EXPECT_EQ(checker.Stops, 1);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("a<e>x</e>b"));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("old"));  // old marks go first
    g.SetCells(1, 1, QStringLiteral("ab"));
    // Row 1 now holds "ab" and "ok", neither with an "x", so nothing changes and the row reports
    // true.
    EXPECT_TRUE(g.CheckRow(1, false));
    // The checker was declared after the grid and goes out of scope before it, so the grid is
    // unlinked here first.
    g.SetCellChecker(nullptr);
}

TEST(ExGridSelection, Fills)
{
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(3);
    // With false only normal cells are filled, each with "col:row"; the fixed corner stays empty.
    g.LinearFill(false);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("1:1"));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("2:2"));
    EXPECT_EQ(g.Cells(0, 0), QString());
    // With true the fixed cells are filled too, column first and row second: cell 2,1 gives "2-1".
    g.FormatFill(true, QStringLiteral("%d-%d"));
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("0-0"));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("2-1"));
    // Every normal cell gets a whole number from 0 up to 4, below the bound of 5.
    g.RandomFill(false, 5);
    for (Integer c = 1; c < 3; ++c)
        for (Integer r = 1; r < 3; ++r) {
            const Integer v = g.Ints(c, r);
            EXPECT_TRUE(v >= 0 && v < 5) << v;
        }
    g.TextFill(false, QStringLiteral("t"));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("t"));
}

// Rows selected and deselected one by one after the program changed the
// selected-row list itself, by every change a list takes (some keeping its
// count, one from its change handler): the list is taken as it stands, no
// row enters it twice, and each row deselected leaves it.
TEST(ExGridSelection, TheSelectedRowListChangedByTheProgramIsTakenAsItStands)
{
    // Each change starts from the list "2,4" the grid made in the loop below; for instance
    // Insert(0, 8) gives "8,2,4" and Delete(2) then leaves "8,2".
    const struct {
        const char* what;
        std::function<void(TIntList&)> change;
        QString changed;  // the list after the change
    } changes[] = {
        {"an entry replaced", [](TIntList& l) { l.SetInteger(1, 6); }, QStringLiteral("2,6")},
        {"one deleted, one added", [](TIntList& l) { l.Delete(0); l.Add(7); }, QStringLiteral("4,7")},
        {"one inserted, one deleted", [](TIntList& l) { l.Insert(0, 8); l.Delete(2); }, QStringLiteral("8,2")},
        {"two exchanged", [](TIntList& l) { l.Exchange(0, 1); }, QStringLiteral("4,2")},
        {"one moved", [](TIntList& l) { l.Move(1, 0); }, QStringLiteral("4,2")},
        {"its text set", [](TIntList& l) { l.SetStrValue(QStringLiteral("5,3")); }, QStringLiteral("5,3")},
        {"cleared, two added", [](TIntList& l) { l.Clear(); l.Add(3); l.Add(9); }, QStringLiteral("3,9")},
        {"its handler adding a row to the grid's own",
         [](TIntList& l) {
             // Captures the grid's own list; the check on a count of exactly 3 also stops the
             // handler's own Add, which makes four, from running it again.
             l.OnChange = [&l](TObject*, Integer, Integer) {
                 if (l.Count() == 3 && !l.HasValue(9))
                     l.Add(9);
             };
         },
         QStringLiteral("2,4")},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        TExStringGrid g(nullptr);
        g.SetRowCount(10);
        g.MouseActions()->SetDisjunctRowSelect(true);
        g.SetRowSelect(2, true);
        g.SetRowSelect(4, true);
        // The change goes straight to the grid's list, past SetRowSelect.
        c.change(*g.SelectedRows());
        EXPECT_EQ(g.SelectedRows()->StrValue(), c.changed);
        std::vector<Integer> expected;
        for (const QString& v : c.changed.split(u','))
            expected.push_back(v.toInt());
        // Rows 2 to 9 are then selected in turn; a row already listed stays where it is. For "2,6"
        // this gives 2,6,3,4,5,7,8,9; with the handler, row 3 makes three entries, 9 follows at
        // once, and selecting 9 later adds nothing.
        for (Integer r = 2; r <= 9; ++r) {
            g.SetRowSelect(r, true);
            if (std::find(expected.begin(), expected.end(), r) == expected.end())
                expected.push_back(r);
            // The handler adds its row once the grid's makes three.
            if (g.SelectedRows()->OnChange && expected.size() == 3 && std::find(expected.begin(), expected.end(), 9) == expected.end())
                expected.push_back(9);
        }
        std::vector<Integer> seen;
        for (Integer i = 0; i < g.SelectedRows()->Count(); ++i)
            seen.push_back(g.SelectedRows()->Items(i));
        EXPECT_EQ(seen, expected);
        // Removed first: otherwise, as deselection takes the list back down to three entries
        // without 9, the handler would add 9 again.
        g.SelectedRows()->OnChange = nullptr;
        // Every value in any changed list lies from 2 to 9, so this loop takes each one out.
        for (Integer r = 2; r <= 9; ++r)
            g.SetRowSelect(r, false);
        EXPECT_EQ(g.SelectedRows()->Count(), 0);
    }
}

TEST(ExGridSelection, RowsSelectedAsRectangleOrDisjunct)
{
    TExStringGrid g(nullptr);
    g.SetRowCount(8);
    // Start 2 and count 3 give rows 2 to 4; the rectangle runs from column 1 to column 4.
    g.SelectRows(2, 3);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 2, 4, 4}));
    EXPECT_TRUE(g.RowSelect(3));
    EXPECT_FALSE(g.RowSelect(5));
    EXPECT_EQ(g.RowSelectCount(), 3);
    // Row 7 is the last of 8, so the block of 5 is cut to that single row.
    g.SelectRows(7, 5);  // cut to the last row
    EXPECT_EQ(g.Selection(), (TGridRect{1, 7, 4, 7}));

    g.MouseActions()->SetDisjunctRowSelect(true);
    std::vector<Integer> asked, told;
    // Asked before each row is selected and allowed to refuse by clearing Allow; here only row 6
    // is refused.
    g.OnRowDisjunctSelect = [&](TObject*, Integer ARow, bool, bool& Allow) {
        asked.push_back(ARow);
        Allow = ARow != 6;
    };
    g.OnRowDisjunctSelected = [&](TObject*, Integer ARow) { told.push_back(ARow); };
    g.SetRowSelect(2, true);
    g.SetRowSelect(4, true);
    g.SetRowSelect(6, true);  // refused
    EXPECT_TRUE(g.RowSelect(2));
    EXPECT_FALSE(g.RowSelect(3));
    EXPECT_FALSE(g.RowSelect(6));
    EXPECT_EQ(g.RowSelectCount(), 2);
    EXPECT_EQ(g.SelectedRows()->Count(), 2);
    // Selecting a selected row again is told, not asked.
    asked.clear();
    told.clear();
    g.SetRowSelect(2, true);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(told, std::vector<Integer>{2});
    // The list holds each selected row once, in the order selected, and no
    // fixed row; a row deselected leaves it.
    ASSERT_EQ(g.FixedRows(), 1);
    // Row 0 is fixed and never enters the list; row 4 is already in it and keeps its place, so
    // only 5 is appended.
    g.SetRowSelect(0, true);
    g.SetRowSelect(5, true);
    g.SetRowSelect(4, true);
    EXPECT_EQ(g.SelectedRows()->StrValue(), QStringLiteral("2,4,5"));
    g.SetRowSelect(4, false);
    // A second deselection of a row no longer listed changes nothing.
    g.SetRowSelect(4, false);
    EXPECT_EQ(g.SelectedRows()->StrValue(), QStringLiteral("2,5"));
    // A list the program changed itself is taken as it stands.
    g.SelectedRows()->Clear();
    g.SelectedRows()->Add(5);
    g.SetRowSelect(5, true);
    g.SetRowSelect(2, true);
    EXPECT_EQ(g.SelectedRows()->StrValue(), QStringLiteral("5,2"));
    g.SetRowSelect(0, false);

    g.ClearRowSelect();
    EXPECT_EQ(g.RowSelectCount(), 0);
    EXPECT_EQ(g.SelectedRows()->Count(), 0);

    // With 8 rows the last is 7, so row 8 is out of range for both setting and reading.
    EXPECT_THROW(g.SetRowSelect(8, true), DOzeDidoRivar);
    try {
        g.RowSelect(8);
        FAIL();
    } catch (const DOzeDidoRivar& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid row 8 accessed"));
    }
    // Once persistent, reading a row beyond the grid gives false instead of throwing.
    g.MouseActions()->SetRowSelectPersistent(true);
    EXPECT_FALSE(g.RowSelect(8));
}

TEST(ExGridSelection, DisjunctColumnsAndRowMarks)
{
    TExStringGrid g(nullptr);
    g.MouseActions()->SetDisjunctColSelect(true);
    g.SelectCols(1, 2);
    EXPECT_TRUE(g.ColSelect(1));
    EXPECT_TRUE(g.ColSelect(2));
    EXPECT_FALSE(g.ColSelect(3));
    EXPECT_EQ(g.ColSelectCount(), 2);
    // Deselects one column starting at 2, leaving column 1 alone.
    g.UnSelectCols(2, 1);
    EXPECT_EQ(g.ColSelectCount(), 1);
    // Column 5 lies beyond this grid's columns, as the selection rectangle in the test above shows
    // its last column to be 4.
    EXPECT_THROW(g.ColSelect(5), DOzeDidoRivar);

    g.SetRowModified(3, true);
    EXPECT_TRUE(g.RowModified(3));
    // A row beyond the grid reads as unmodified instead of throwing.
    EXPECT_FALSE(g.RowModified(40));
    EXPECT_EQ(g.ModifiedRowCount(), 1);

    // Disabling the current row moves the current row away from it.
    g.SetRow(2);
    g.SetRowEnabled(2, false);
    EXPECT_FALSE(g.RowEnabled(2));
    // Here the current row lands on row 1, the one above.
    EXPECT_EQ(g.Row(), 1);
    // A row never disabled reads as enabled, even far beyond the grid.
    EXPECT_TRUE(g.RowEnabled(50));
}
