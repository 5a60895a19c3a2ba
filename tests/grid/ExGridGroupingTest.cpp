// Grouping and nodes: the layout of a grouped table, node spans, contracting
// and expanding (by code and by a click on the node glyph), summaries, and
// ungrouping that gives every row its value back, hidden rows included.
#include "grid/ExGrid.h"

#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "Screenshot.h"

namespace {

// Header "", "Name", "Kind", "Power"; rows of meters and valves out of order.
struct GroupTable : ::testing::Test {
    TForm form{nullptr};
    TExStringGrid* g = nullptr;
    void SetUp() override
    {
        form.SetClientSize(360, 260);
        g = new TExStringGrid(&form);
        g->SetParent(&form);
        g->SetBounds(0, 0, 360, 260);
        g->SetColCount(4);
        g->SetRowCount(6);
        const char* const rows[][3] = {{"Name", "Kind", "Power"}, {"Pump", "meter", "12"}, {"Vent", "valve", "3"},
                                       {"Fan", "meter", "7"},     {"Tap", "valve", "1"},   {"Boiler", "meter", "40"}};
        for (Integer r = 0; r < 6; ++r)
            for (Integer c = 0; c < 3; ++c)
                g->SetCells(c + 1, r, QString::fromLatin1(rows[r][c]));
    }
    // Every row's kind by its name, and the kinds the rows were given.
    std::map<QString, QString> Kinds()
    {
        std::map<QString, QString> kinds;
        for (Integer r = 1; r < g->RowCount(); ++r)
            kinds[g->Cells(1, r)] = g->Cells(2, r);
        return kinds;
    }
    static std::map<QString, QString> OwnKinds()
    {
        return {{QStringLiteral("Boiler"), QStringLiteral("meter")},
                {QStringLiteral("Fan"), QStringLiteral("meter")},
                {QStringLiteral("Pump"), QStringLiteral("meter")},
                {QStringLiteral("Tap"), QStringLiteral("valve")},
                {QStringLiteral("Vent"), QStringLiteral("valve")}};
    }
    QString Column(Integer C)
    {
        QStringList s;
        for (Integer r = 1; r < g->RowCount(); ++r)
            s << g->Cells(C, r);
        return s.join(u',');
    }
};

} // namespace

TEST_F(GroupTable, GroupMakesHeaderNodesAndUnGroupGivesTheValuesBack)
{
    g->Group(2);
    EXPECT_EQ(g->ColCount(), 3);
    EXPECT_EQ(g->GroupColumn(), 2);
    // Sorted by kind (equal kinds by the power after it), a header node above each run.
    EXPECT_EQ(Column(1), QStringLiteral("meter,Fan,Pump,Boiler,valve,Tap,Vent"));
    EXPECT_EQ(Column(2), QStringLiteral(",7,12,40,,1,3"));
    EXPECT_TRUE(g->IsNode(1));
    EXPECT_TRUE(g->IsNode(5));
    EXPECT_FALSE(g->IsNode(2));
    EXPECT_EQ(g->GetNodeSpan(1), 4);
    EXPECT_EQ(g->GetNodeSpan(5), 3);
    testsupport::SaveScreenshot(GrabControl(g), QStringLiteral("TExStringGrid-grouped-expanded"));

    // Contracting hides the group's rows and keeps them.
    const QImage expanded = GrabControl(g);
    g->ContractNode(1);
    EXPECT_TRUE(g->GetNodeState(1));
    EXPECT_EQ(Column(1), QStringLiteral("meter,valve,Tap,Vent"));
    EXPECT_EQ(g->NumHiddenRows(), 3);
    const QImage contracted = GrabControl(g);
    EXPECT_NE(contracted, expanded);
    testsupport::SaveScreenshot(contracted, QStringLiteral("TExStringGrid-grouped-one-contracted"));
    g->ExpandNode(1);
    EXPECT_EQ(Column(1), QStringLiteral("meter,Fan,Pump,Boiler,valve,Tap,Vent"));

    g->SetGroupColumn(0);  // nothing
    EXPECT_EQ(g->GroupColumn(), 2);
    g->SetGroupColumn(-1);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->NumNodes(), 0);
    EXPECT_EQ(g->Cells(2, 0), QStringLiteral("Kind"));
    // The rows stay in their grouped order, each with its own value back.
    EXPECT_EQ(Column(1), QStringLiteral("Fan,Pump,Boiler,Tap,Vent"));
    EXPECT_EQ(Column(2), QStringLiteral("meter,meter,meter,valve,valve"));
    EXPECT_EQ(Column(3), QStringLiteral("7,12,40,1,3"));
}

TEST_F(GroupTable, ANodeGlyphClickContractsAndExpands)
{
    g->Group(2);
    const TRect r = g->CellRect(0, 1);
    // The button of a first-level node sits at the left of column 0.
    const TPoint glyph{r.Left + 8, (r.Top + r.Bottom) / 2};
    ASSERT_TRUE(g->IsOnNodeGlyph(1, glyph.X));
    TestInput::Click(g, glyph);
    EXPECT_TRUE(g->GetNodeState(1));
    EXPECT_EQ(g->RowCount(), 5);
    TestInput::Click(g, glyph);
    EXPECT_FALSE(g->GetNodeState(1));
    EXPECT_EQ(g->RowCount(), 8);
}

TEST_F(GroupTable, SummariesTakeTheGroupCalculations)
{
    g->Grouping()->Summary = true;
    g->Group(2);
    // header, 3 rows, summary, header, 2 rows, summary
    EXPECT_EQ(g->RowCount(), 10);
    EXPECT_TRUE(g->IsSummary(5));
    EXPECT_TRUE(g->IsSummary(9));
    g->GroupSum(2);
    EXPECT_EQ(g->Cells(2, 5).toDouble(), 59.0);
    EXPECT_EQ(g->Cells(2, 9).toDouble(), 4.0);
    g->GroupCount(1);
    EXPECT_EQ(g->Cells(1, 5), QStringLiteral("3"));
    EXPECT_EQ(g->Cells(1, 9), QStringLiteral("2"));
    testsupport::SaveScreenshot(GrabControl(g), QStringLiteral("TExStringGrid-grouped-summaries"));

    // A contracted group is skipped by the calculations.
    g->ContractNode(6);
    g->SetCells(2, 5, QString());
    g->GroupMax(2);
    EXPECT_EQ(g->Cells(2, 5).toDouble(), 40.0);

    g->UnGroup();
    EXPECT_EQ(g->RowCount(), 6);
    EXPECT_EQ(Column(2), QStringLiteral("meter,meter,meter,valve,valve"));
}

TEST_F(GroupTable, WithoutAutoSortEveryRunIsAGroup)
{
    g->SortSettings()->AutoSortForGrouping = false;
    g->Group(2);
    EXPECT_EQ(g->NumNodes(), 5);
    g->UnGroup();
    g->SortSettings()->AutoSortForGrouping = true;
    g->Group(0);  // a fixed column: nothing
    EXPECT_EQ(g->GroupColumn(), -1);
}

TEST_F(GroupTable, SortingAGroupedGridSortsInsideEachGroup)
{
    g->Group(2);
    g->SortSettings()->Column = 2;  // Power, now column 2
    g->SortSettings()->Direction = sdDescending;
    g->QSortGroup();
    EXPECT_EQ(Column(1), QStringLiteral("meter,Boiler,Pump,Fan,valve,Vent,Tap"));
    EXPECT_EQ(Column(2), QStringLiteral(",40,12,7,,3,1"));
    EXPECT_TRUE(g->IsNode(1));
    EXPECT_TRUE(g->IsNode(5));

    // A header click does the same, ascending first.
    g->SortSettings()->SetShow(true);
    g->SortSettings()->Column = -1;
    const TRect head = g->CellRect(1, 0);
    TestInput::Click(g, {(head.Left + head.Right) / 2, (head.Top + head.Bottom) / 2});
    EXPECT_EQ(Column(1), QStringLiteral("meter,Boiler,Fan,Pump,valve,Tap,Vent"));
    EXPECT_EQ(g->GetNodeSpan(1), 4);
    testsupport::SaveScreenshot(GrabControl(g), QStringLiteral("TExStringGrid-grouped-sorted-by-name"));
}

// A row hidden or filtered out keeps the value of the grouping column
// through a grouping and the ungrouping after it; a row hidden while the
// grid is grouped gets its group's value, as the rows shown do.
TEST_F(GroupTable, HiddenRowsKeepTheirValueThroughGrouping)
{
    const struct {
        const char* what;
        std::function<void(TExStringGrid*)> hide, grouped, show;
    } cases[] = {
        {"hidden before", [](TExStringGrid* t) { t->HideRow(2); }, [](TExStringGrid*) {},  // "Vent"
         [](TExStringGrid* t) { t->UnHideRowsAll(); }},
        {"filtered out before",
         [](TExStringGrid* t) {
             TFilterData* f = t->Filter()->Add();
             f->Column = 1;
             f->Condition = QStringLiteral("Pump|Fan|Tap|Boiler");
             t->ApplyFilter();
         },
         [](TExStringGrid*) {}, [](TExStringGrid* t) { t->RemoveLastFilter(); }},
        {"hidden while grouped", [](TExStringGrid*) {},
         [](TExStringGrid* t) {
             for (Integer r = 1; r < t->RowCount(); ++r)
                 if (t->Cells(1, r) == QStringLiteral("Vent"))
                     t->HideRow(t->RealRowIndex(r));
         },
         [](TExStringGrid* t) { t->UnHideRowsAll(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        delete g;
        SetUp();
        k.hide(g);
        ASSERT_EQ(g->Cells(2, 0), QStringLiteral("Kind"));
        g->Group(2);
        k.grouped(g);
        g->UnGroup();
        k.show(g);
        ASSERT_EQ(g->NumHiddenRows(), 0);
        EXPECT_EQ(Kinds(), OwnKinds());
    }
}

// A row hidden or filtered out before grouping and shown while the grid is
// grouped lands in whatever group its place falls in; ungrouping gives it
// its own value back, not that group's. By every road that shows rows
// while grouped, and after it is hidden again.
TEST_F(GroupTable, RowsShownWhileGroupedKeepTheirOwnValue)
{
    auto hideVent = [](TExStringGrid* t) { t->HideRow(2); };
    auto filterVent = [](TExStringGrid* t) {
        TFilterData* f = t->Filter()->Add();
        f->Column = 1;
        f->Condition = QStringLiteral("Pump|Fan|Tap|Boiler");
        t->ApplyFilter();
    };
    auto unHideVent = [](TExStringGrid* t) {
        for (Integer r = 0; r < t->AllRowCount(); ++r)
            if (t->IsHiddenRow(r))
                t->UnHideRow(r);
    };
    auto contractExpand = [](TExStringGrid* t) {
        t->ContractAll();
        t->ExpandAll();
    };
    auto hideShownVent = [](TExStringGrid* t) {
        for (Integer r = 1; r < t->RowCount(); ++r)
            if (t->Cells(1, r) == QStringLiteral("Vent"))
                t->HideRow(t->RealRowIndex(r));
    };
    const struct {
        const char* what;
        std::function<void(TExStringGrid*)> hide, shownWhileGrouped;
    } cases[] = {
        {"UnHideRowsAll", hideVent, [](TExStringGrid* t) { t->UnHideRowsAll(); }},
        {"UnHideRow", hideVent, unHideVent},
        {"RemoveAllFilters", filterVent, [](TExStringGrid* t) { t->RemoveAllFilters(); }},
        {"ContractAll then ExpandAll", hideVent, contractExpand},
        {"a filtered row by ContractAll then ExpandAll", filterVent, contractExpand},
        {"shown, hidden and shown again",
         hideVent,
         [&](TExStringGrid* t) {
             t->UnHideRowsAll();
             hideShownVent(t);
             t->UnHideRowsAll();
         }},
        {"shown and hidden again until ungrouped",
         hideVent,
         [&](TExStringGrid* t) {
             t->UnHideRowsAll();
             hideShownVent(t);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        delete g;
        SetUp();
        k.hide(g);
        g->Group(2);
        k.shownWhileGrouped(g);
        g->UnGroup();
        g->UnHideRowsAll();
        g->RemoveAllFilters();
        ASSERT_EQ(g->NumHiddenRows(), 0);
        EXPECT_EQ(Kinds(), OwnKinds());
    }
}

// A row moved into another group while grouped keeps its own value; a row
// that came in while grouped takes its group's.
TEST_F(GroupTable, MovedRowsKeepTheirValueAndNewRowsTakeTheirGroups)
{
    g->Group(2);
    ASSERT_EQ(Column(1), QStringLiteral("meter,Fan,Pump,Boiler,valve,Tap,Vent"));
    g->MoveRow(2, 6);  // Fan among the valves
    g->InsertRows(3, 1);
    g->SetCells(1, 3, QStringLiteral("Drain"));  // a new row among the meters
    g->UnGroup();
    auto kinds = OwnKinds();
    kinds[QStringLiteral("Drain")] = QStringLiteral("meter");
    EXPECT_EQ(Kinds(), kinds);
}

// The grouping column comes back where it was taken out, also after
// columns were put in or taken out before it while the grid was grouped,
// with every row's own value, whatever became of the headers' column; the
// one column a grid shows is not taken out.
TEST_F(GroupTable, TheGroupingColumnComesBackInItsPlace)
{
    const QString kinds = QStringLiteral("meter,meter,meter,valve,valve");
    const struct {
        const char* what;
        std::function<void(TExStringGrid*)> grouped;
        Integer kindCol;  // where "Kind" stands after UnGroup
        QString values;
    } cases[] = {
        {"nothing between", [](TExStringGrid*) {}, 3, kinds},
        {"a column taken out before it", [](TExStringGrid* t) { t->RemoveCols(2, 1); }, 2, kinds},
        {"a column put in before it", [](TExStringGrid* t) { t->InsertCols(2, 1); }, 4, kinds},
        {"a column put in before the headers", [](TExStringGrid* t) { t->InsertCols(1, 1); }, 4, kinds},
        {"the last column taken out", [](TExStringGrid* t) { t->RemoveCols(3, 1); }, 3, kinds},
        {"the headers' column taken out", [](TExStringGrid* t) { t->RemoveCols(1, 1); }, 2, kinds},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        delete g;
        SetUp();
        g->InsertCols(1, 1);  // before "Name": the headers' column
        g->Group(3);
        k.grouped(g);
        g->UnGroup();
        EXPECT_EQ(g->GroupColumn(), -1);
        ASSERT_EQ(g->Cells(k.kindCol, 0), QStringLiteral("Kind"));
        QStringList seen;
        for (Integer r = 1; r < g->RowCount(); ++r)
            seen << g->Cells(k.kindCol, r);
        EXPECT_EQ(seen.join(u','), k.values);
    }
    // Only the kind shown: it stays, and nothing is grouped.
    delete g;
    SetUp();
    g->HideColumns(0, 3);
    ASSERT_EQ(g->ColCount(), 1);
    ASSERT_FALSE(g->IsHiddenColumn(3));
    g->Group(3);
    EXPECT_EQ(g->GroupColumn(), -1);
    EXPECT_EQ(g->NumNodes(), 0);
    g->UnHideColumnsAll();
    EXPECT_EQ(Column(3), QStringLiteral("12,3,7,1,40"));
}
