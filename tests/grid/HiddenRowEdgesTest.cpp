// Hidden rows at the grid's edges: inserting with every normal row hidden,
// a row hidden beyond a row count lowered since, and unsorting while rows
// hidden since the sort stay hidden; every row comes back in its place.
// And a grid with every column hidden that can be; the rows a node hid
// through the removal of a filter; the merged areas where rows come back,
// and an edit open on one.
#include "grid/ExGrid.h"
#include "grid/ExObjLists.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GridInvariants.h"

namespace {

// One header row and Rows rows "A", "B", ... in column 0, "<label>.1" in
// column 1 and keys in the reverse order in column 2.
void Fill(TExStringGrid& G, Integer Rows)
{
    G.SetColCount(3);
    G.SetRowCount(Rows + 1);
    for (Integer r = 1; r <= Rows; ++r) {
        const QString label(QChar(u'A' + r - 1));
        G.SetCells(0, r, label);
        G.SetCells(1, r, label + QStringLiteral(".1"));
        G.SetCells(2, r, QString::number(100 - r));
    }
}

// A shown window with such a grid of Rows rows, editable, holding the keys.
std::unique_ptr<TForm> ShownGrid(TExStringGrid*& G, Integer Rows)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientSize(300, 200);
    G = new TExStringGrid(form.get());
    G->SetParent(form.get());
    G->SetBounds(0, 0, 300, 200);
    Fill(*G, Rows);
    G->SetOptions(G->Options() | goEditing);
    form->Show();
    TestInput::ActivateWindow(G);
    G->SetFocus();
    return form;
}

QString Labels(TExStringGrid& G)
{
    QString s;
    for (Integer r = 1; r < G.RowCount(); ++r)
        s += G.Cells(0, r).isEmpty() ? QStringLiteral("_") : G.Cells(0, r);
    return s;
}

} // namespace

TEST(HiddenRowEdges, InsertingWithEveryNormalRowHidden)
{
    TExStringGrid g(nullptr);
    Fill(g, 3);
    g.HideRows(1, 3);
    ASSERT_EQ(g.RowCount(), 1);
    ASSERT_NO_THROW(g.InsertRows(1, 1));
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Row(), 1);  // the new row is the current one
    g.SetCells(0, 1, QStringLiteral("N"));
    g.UnHideRowsAll();
    EXPECT_EQ(Labels(g), QStringLiteral("ABCN"));  // after the rows hidden before it
    // And through AddRow, the road of the keyboard's new row.
    g.HideRows(1, 4);
    ASSERT_NO_THROW(g.AddRow());
    EXPECT_EQ(g.RowCount(), 2);
}

TEST(HiddenRowEdges, ARowHiddenBeyondALoweredCountComesBackLast)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "UnHideRowsAll" : "UnHideRow");
        TExStringGrid g(nullptr);
        Fill(g, 6);
        g.HideRow(5);  // "E"
        g.SetRowCount(3);  // the rows shown: the header, "A" and "B"
        ASSERT_TRUE(g.IsHiddenRow(5));
        if (all)
            ASSERT_NO_THROW(g.UnHideRowsAll());
        else
            ASSERT_NO_THROW(g.UnHideRow(5));
        EXPECT_EQ(g.NumHiddenRows(), 0);
        EXPECT_EQ(Labels(g), QStringLiteral("ABE"));
        EXPECT_EQ(g.Cells(1, 3), QStringLiteral("E.1"));
    }
}

TEST(HiddenRowEdges, UnsortingWithRowsHiddenSinceTheSort)
{
    TExStringGrid g(nullptr);
    Fill(g, 6);
    g.Sort(2, sdAscending);
    ASSERT_EQ(Labels(g), QStringLiteral("FEDCBA"));
    g.HideRow(2);  // "E"
    g.HideRow(5);  // "B"
    g.QUnSort();
    EXPECT_EQ(Labels(g), QStringLiteral("ACDF"));
    g.UnHideRowsAll();
    EXPECT_EQ(Labels(g), QStringLiteral("ABCDEF"));
    for (Integer r = 1; r <= 6; ++r)
        EXPECT_EQ(g.Cells(1, r), g.Cells(0, r) + QStringLiteral(".1")) << r;

    // Rows inserted and removed since the sort keep the others' order; a
    // new row stays after the row it was put below.
    g.Sort(2, sdAscending);  // F E D C B A
    g.InsertRows(3, 1);      // F E _ D C B A
    g.RemoveRows(5, 1);      // F E _ D B A
    g.HideRow(1);            // "F"
    g.QUnSort();
    EXPECT_EQ(Labels(g), QStringLiteral("ABDE_"));
    g.UnHideRowsAll();
    EXPECT_EQ(Labels(g), QStringLiteral("ABDE_F"));
}

TEST(HiddenRowEdges, RowsShownAgainTakeTheirPlacesHeightsAndTheCurrentCell)
{
    TExStringGrid* g = nullptr;
    auto form = ShownGrid(g, 10);
    g->SetRowHeights(4, 40);  // "D"
    g->SetRowHeights(7, 33);  // "G"
    g->FocusCell(1, 7);       // "G", shown throughout
    for (Integer r = 2; r <= 10; r += 2)
        g->HideRow(r);  // B D F H J, one call each
    ASSERT_EQ(Labels(*g), QStringLiteral("ACEGI"));
    ASSERT_EQ(g->Cells(0, g->Row()), QStringLiteral("G"));
    // A range in the middle: D and F back, B, H and J still hidden.
    g->UnHideRows(4, 6);
    EXPECT_EQ(Labels(*g), QStringLiteral("ACDEFGI"));
    EXPECT_EQ(g->NumHiddenRows(), 3);
    EXPECT_EQ(g->Cells(0, g->Row()), QStringLiteral("G"));
    EXPECT_EQ(g->RowHeights(g->DisplRowIndex(4)), 40);
    // A filter's rows on top, its records after the others.
    TIntList rows(0, 0);
    rows.Add(1);  // "A"
    rows.Add(5);  // "F"
    g->HideRowList(&rows);
    ASSERT_EQ(Labels(*g), QStringLiteral("CDEGI"));
    EXPECT_EQ(g->RealRowIndex(4), 7);  // "G"
    EXPECT_EQ(g->DisplRowIndex(9), 5);  // "I"
    g->FocusCell(1, 4);                 // "G"
    g->UnHideRowsAll();
    EXPECT_EQ(Labels(*g), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(g->NumHiddenRows(), 0);
    EXPECT_EQ(g->Row(), 7);
    EXPECT_EQ(g->RowHeights(4), 40);
    EXPECT_EQ(g->RowHeights(7), 33);
    for (Integer r = 1; r <= 10; ++r)
        EXPECT_EQ(g->Cells(1, r), g->Cells(0, r) + QStringLiteral(".1")) << r;
}

TEST(HiddenRowEdges, ExpandAllShowsEveryContractedNodeInPlace)
{
    TExStringGrid* g = nullptr;
    auto form = ShownGrid(g, 12);
    g->AddNode(1, 4);  // A over B C D
    g->AddNode(5, 4);  // E over F G H
    g->AddNode(9, 4);  // I over J K L
    g->ContractNode(5);
    g->ContractNode(1);
    g->HideRow(11);  // "K", hidden apart from the nodes
    g->FocusCell(1, g->DisplRowIndex(9));
    ASSERT_EQ(Labels(*g), QStringLiteral("AEIJL"));
    g->ExpandAll();
    // K was hidden by itself, under a node not contracted: it stays hidden.
    EXPECT_EQ(Labels(*g), QStringLiteral("ABCDEFGHIJL"));
    EXPECT_FALSE(g->GetNodeState(1));
    EXPECT_FALSE(g->GetNodeState(5));
    EXPECT_EQ(g->Cells(0, g->Row()), QStringLiteral("I"));
    g->UnHideRow(11);
    g->ContractAll();
    EXPECT_EQ(Labels(*g), QStringLiteral("AEI"));
    g->ExpandAll();
    EXPECT_EQ(Labels(*g), QStringLiteral("ABCDEFGHIJKL"));
}

// With no normal column or row left to be current, grouping, removing rows
// and hiding columns leave the grid without a current cell instead of
// failing.
TEST(HiddenRowEdges, NoNormalColumnOrRowLeftToBeCurrent)
{
    {
        TExStringGrid g(nullptr);
        Fill(g, 4);
        g.SetFixedCols(1);
        g.HideColumn(2);
        ASSERT_EQ(g.ColCount(), 2);
        EXPECT_NO_THROW(g.Group(1));  // takes the one normal column shown
        EXPECT_EQ(g.ColCount(), 1);
        EXPECT_NO_THROW(g.RemoveRows(1, 1));
        EXPECT_NO_THROW(g.UnGroup());
        EXPECT_EQ(g.ColCount(), 2);
    }
    {
        TExStringGrid g(nullptr);
        Fill(g, 4);
        g.SetCol(2);
        g.HideRows(1, 4);
        ASSERT_EQ(g.RowCount(), 1);
        EXPECT_NO_THROW(g.HideColumn(2));
        g.UnHideRowsAll();
        g.UnHideColumnsAll();
        EXPECT_EQ(Labels(g), QStringLiteral("ABCD"));
    }
}

// No normal column shown (every column hidden that can be, the fixed one
// too, or the normal ones only), the current cell in a merged area: the
// wheel and the keys show no error, no editor opens, and the columns come
// back with their cells.
TEST(HiddenRowEdges, TheWheelAndKeysOverAGridWithNoNormalColumnShown)
{
    for (Integer from : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "columns " << from << " to 2 hidden");
        TExStringGrid* g = nullptr;
        const auto form = ShownGrid(g, 12);
        g->MergeCells(1, 2, 2, 3);
        g->FocusCell(2, 3);  // covered by the area
        g->HideColumns(from, 2);
        ASSERT_EQ(g->ColCount(), 1);
        DialogSeam::Clear();
        for (Integer delta : {-120, -120, 120})
            TestInput::Wheel(g, delta);
        for (Word key : {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT, VK_END, VK_HOME, VK_RETURN, VK_F2})
            TestInput::PressKey(g, key);
        EXPECT_FALSE(g->EditorMode() || g->InEditMode());
        GrabControl(g);
        EXPECT_TRUE(DialogSeam::Shown().empty()) << DialogSeam::Shown().front().Text.toStdString();
        g->UnHideColumnsAll();
        EXPECT_EQ(Labels(*g), QStringLiteral("ABCDEFGHIJKL"));
        EXPECT_EQ(g->GridCells(1, 3), QStringLiteral("C.1"));
    }
}

// A filter that leaves no row: Enter and F2 open no editor, and a row put
// in by code afterwards opens empty, its editor writing nothing else.
TEST(HiddenRowEdges, AFilterThatLeavesNoRowLeavesNoEditor)
{
    TExStringGrid* g = nullptr;
    const auto form = ShownGrid(g, 4);
    g->FocusCell(1, 2);
    TFilterData* f = g->Filter()->Add();
    f->Column = 0;
    f->Condition = QStringLiteral("zzz");
    g->ApplyFilter();
    ASSERT_EQ(g->RowCount(), 1);
    for (Word key : {VK_RETURN, VK_F2}) {
        TestInput::PressKey(g, key, {}, key == VK_RETURN ? QStringLiteral("\r") : QString());
        EXPECT_FALSE(g->EditorMode() || g->InEditMode());
    }
    g->InsertRows(1, 1);
    EXPECT_FALSE(g->EditorMode() || g->InEditMode());
    g->FocusCell(1, 1);
    TestInput::PressKey(g, VK_F2);
    ASSERT_TRUE(g->InEditMode());
    EXPECT_EQ(Screen->ActiveControl()->Text(), QString());
    TestInput::PressKey(Screen->ActiveControl(), VK_RETURN, {}, QStringLiteral("\r"));
    EXPECT_EQ(g->GridCells(1, 1), QString());
    g->RemoveRows(1, 1);
    g->RemoveLastFilter();
    EXPECT_EQ(Labels(*g), QStringLiteral("ABCD"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("B.1"));
}

// Removing the only filter shows its rows and no others: the rows a
// contracted node hid stay hidden, and come back with the node.
TEST(HiddenRowEdges, RemovingTheOnlyFilterKeepsTheRowsANodeHid)
{
    TExStringGrid* g = nullptr;
    auto form = ShownGrid(g, 8);
    g->AddNode(1, 4);  // A over B C D
    g->ContractNode(1);
    TFilterData* f = g->Filter()->Add();
    f->Column = 0;
    f->Condition = QStringLiteral("!G");
    g->ApplyFilter();
    ASSERT_EQ(Labels(*g), QStringLiteral("AEFH"));
    g->RemoveLastFilter();
    EXPECT_EQ(Labels(*g), QStringLiteral("AEFGH"));
    EXPECT_EQ(g->NumHiddenRows(), 3);
    g->ExpandNode(1);
    EXPECT_EQ(Labels(*g), QStringLiteral("ABCDEFGH"));
    for (Integer r = 1; r <= 8; ++r)
        EXPECT_EQ(g->Cells(1, r), g->Cells(0, r) + QStringLiteral(".1")) << r;
}

// A row that comes back splits an area merged over its place since it was
// hidden (its neighbours' cells keep their own texts), and an area it
// brings that a column removal left too wide; areas elsewhere stay whole.
// By every road that shows a row.
// The roads that show a row again, each with how the row is hidden first.
struct TShowRoad {
    const char* Name;
    std::function<void(TExStringGrid*)> Hide, Show;
};

std::vector<TShowRoad> ShowRoads()
{
    return {
        {"UnHideRow", [](TExStringGrid* g) { g->HideRow(4); }, [](TExStringGrid* g) { g->UnHideRow(4); }},
        {"UnHideRows", [](TExStringGrid* g) { g->HideRow(4); }, [](TExStringGrid* g) { g->UnHideRows(4, 6); }},
        {"UnHideRowsAll", [](TExStringGrid* g) { g->HideRow(4); }, [](TExStringGrid* g) { g->UnHideRowsAll(); }},
        {"RemoveLastFilter",
         [](TExStringGrid* g) {
             TIntList rows(0, 0);
             rows.Add(4);
             g->HideRowList(&rows);
         },
         [](TExStringGrid* g) { g->RemoveLastFilter(); }},
        {"ExpandNode",
         [](TExStringGrid* g) {
             g->AddNode(3, 2);  // C over D
             g->ContractNode(3);
         },
         [](TExStringGrid* g) { g->ExpandNode(3); }},
    };
}

TEST(HiddenRowEdges, AreasAreMendedWhereRowsComeBack)
{
    for (const auto& road : ShowRoads()) {
        SCOPED_TRACE(road.Name);
        TExStringGrid* g = nullptr;
        auto form = ShownGrid(g, 8);
        g->SetColCount(5);
        for (Integer r = 1; r <= 8; ++r)
            for (Integer c = 3; c < 5; ++c)
                g->SetCells(c, r, g->Cells(0, r) + QStringLiteral(".%1").arg(c));
        g->MergeCells(3, 4, 2, 1);  // D's own area over its last two columns
        g->MergeCells(1, 7, 2, 2);  // an area over G and H, away from D
        road.Hide(g);
        ASSERT_EQ(g->Cells(0, 4), QStringLiteral("E"));
        g->MergeCells(1, 3, 1, 2);  // C and E, over the place D comes back to
        g->RemoveCols(4, 1);        // D's area leaves with the column but for its base
        road.Show(g);
        ASSERT_EQ(Labels(*g), QStringLiteral("ABCDEFGH"));
        EXPECT_EQ(gridcheck::MergeFaults(g), "");
        EXPECT_FALSE(g->IsMergedCell(1, 3));
        EXPECT_FALSE(g->IsMergedCell(3, 4));
        EXPECT_TRUE(g->IsMergedCell(2, 8));
        // Every cell's own text, covered or not.
        for (Integer r = 1; r <= 8; ++r) {
            EXPECT_EQ(g->GridCells(1, r), g->Cells(0, r) + QStringLiteral(".1")) << r;
            EXPECT_EQ(g->GridCells(3, r), g->Cells(0, r) + QStringLiteral(".3")) << r;
        }
    }
}

// A row that comes back into a merged area under edit splits the area: the
// edit ends first and its text goes to the area's base, not to the cell the
// current cell stands on once the area is gone.
TEST(HiddenRowEdges, AnEditOnAnAreaARowComesBackIntoEndsInTheAreasBase)
{
    for (const auto& road : ShowRoads()) {
        // The current cell in the area's second column (the first one
        // hidden), in its first row and in the one below it.
        for (Integer on : {3, 4}) {
            SCOPED_TRACE(std::string(road.Name) + (on == 3 ? " in the base's row" : " below the base's row"));
            TExStringGrid* g = nullptr;
            auto form = ShownGrid(g, 6);
            road.Hide(g);
            ASSERT_EQ(g->Cells(0, 4), QStringLiteral("E"));
            g->MergeCells(1, 3, 2, 2);  // C and E over columns 1 and 2
            g->HideColumn(1);           // the base's column out of view
            const TRect cell = g->CellRect(1, on);
            TestInput::Click(g, {cell.Right - 3, (cell.Top + cell.Bottom) / 2});
            TestInput::TypeText(Screen->ActiveControl(), QStringLiteral("x"));
            ASSERT_TRUE(g->EditorMode() || g->InEditMode());
            road.Show(g);
            if (TWinControl* at = Screen->ActiveControl())
                TestInput::PressKey(at, VK_RETURN, {}, QStringLiteral("\r"));
            ASSERT_EQ(Labels(*g), QStringLiteral("ABCDEF"));
            EXPECT_EQ(gridcheck::MergeFaults(g), "");
            // C's cell the edit's text, every other cell its own.
            for (Integer r = 1; r <= 6; ++r) {
                const QString label = g->Cells(0, r);
                EXPECT_EQ(g->GridCells(1, r), label == QStringLiteral("C") ? QStringLiteral("x") : label + QStringLiteral(".1"))
                    << r;
                EXPECT_EQ(g->GridCells(2, r), QString::number(100 - (label.at(0).unicode() - u'A' + 1))) << r;
            }
        }
    }
}
