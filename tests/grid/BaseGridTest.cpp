// The base grid: cell properties made on first use, merged cells and the
// redirection of cell texts to their base cell, cell rectangles of merged
// areas, and undo/redo.
#include "grid/BaseGrid.h"

#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

// A base grid on a shown form, 5 x 5 cells of 64 x 24 pixels.
struct Fixture {
    // Form is declared before Grid, so the form exists when the grid is created with the form as
    // its owner.
    TForm Form{nullptr};
    TBaseGrid* Grid;
    Fixture()
    {
        Form.SetClientSize(400, 200);
        Grid = new TBaseGrid(&Form);
        Grid->SetParent(&Form);
        Grid->SetBounds(0, 0, 400, 200);
        Grid->SetColCount(5);
        Grid->SetRowCount(5);
        Grid->SetDefaultRowHeight(24);
        // The form is shown so that cell rectangles and key handling run on a visible control.
        Form.Show();
    }
};

} // namespace

TEST(BaseGrid, PropertiesAreMadeOnFirstUseOnly)
{
    Fixture f;
    TBaseGrid* g = f.Grid;
    // A fresh grid has no cell-property storage at all.
    EXPECT_FALSE(g->HasCellProps());
    EXPECT_EQ(g->GetObjectEx(1, 1), nullptr);
    // Reading an object from a cell without properties returns null and creates nothing.
    EXPECT_FALSE(g->HasCellProperties(1, 1));  // reading created nothing

    TObject user;
    g->SetObjectEx(2, 2, &user);  // empty text: properties made, text stays empty
    EXPECT_TRUE(g->HasCellProperties(2, 2));
    EXPECT_EQ(g->GetObjectEx(2, 2), &user);
    EXPECT_EQ(g->Cells(2, 2), QString());
    EXPECT_TRUE(g->HasCellProps());

    // Created on the first call. The next call returns the same object.
    TCellProperties* p = g->GetCellProperties(3, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g->GetCellProperties(3, 1), p);
    EXPECT_EQ(p->OwnerCol(), 3);
    EXPECT_EQ(p->OwnerRow(), 1);
    // The raw span of an unmerged cell is -1, while CellSpan reports {0, 0} for such a cell, as
    // seen at (3,3) below.
    EXPECT_EQ(p->CellSpanX(), -1);
    EXPECT_TRUE(p->IsBaseCell());
    // Colour and font are copied from the grid when the properties are made.
    EXPECT_EQ(p->BrushColor(), g->Color());  // the cell's colour at first access
    EXPECT_EQ(p->FontName(), g->Font()->Name());
    EXPECT_FALSE(p->ReadOnly());

    g->FreeCellProperties(3, 1);
    EXPECT_FALSE(g->HasCellProperties(3, 1));
}

namespace {

// Cell properties that count their own destruction.
struct TCountedProps : TCellProperties {
    using TCellProperties::TCellProperties;
    // Freed counts destructor calls across all instances. Each test that uses it sets it to zero
    // first.
    ~TCountedProps() override { ++Freed; }
    static inline int Freed = 0;
};

} // namespace

TEST(BaseGrid, PropertiesBeyondTheCountsAreFreedWithTheGrid)
{
    // Lowering a count keeps the cells; the grid still frees them, once.
    TCountedProps::Freed = 0;
    auto* g = new TBaseGrid(nullptr);
    g->SetColCount(4);
    g->SetRowCount(6);
    // Made for column 3, row 5, which lies outside the grid once the counts drop to 2.
    auto* p = new TCountedProps(g, 3, 5);
    g->SetCellProperties(3, 5, p);
    p->SetReadOnly(true);
    g->SetRowCount(2);
    g->SetColCount(2);
    // Shrinking the counts destroys no properties.
    EXPECT_EQ(TCountedProps::Freed, 0);
    delete g;
    // Deleting the grid destroys the out-of-range properties exactly once.
    EXPECT_EQ(TCountedProps::Freed, 1);
}

TEST(BaseGrid, MergedCellsRedirectToTheBaseCell)
{
    Fixture f;
    TBaseGrid* g = f.Grid;
    EXPECT_FALSE(g->RowSpanIdentical(1, 2));
    EXPECT_FALSE(g->ColSpanIdentical(1, 2));

    // The arguments are column, row, width and height, so this area is a single cell.
    g->MergeCells(3, 3, 1, 1);  // one-cell area: not merged
    EXPECT_FALSE(g->IsMergedCell(3, 3));
    EXPECT_EQ(g->CellSpan(3, 3), (TPoint{0, 0}));
    EXPECT_EQ(g->BaseCell(3, 3), (TPoint{3, 3}));

    g->SetCells(1, 1, "base");
    // Merges columns 1-2 and rows 1-2, with (1,1) as the base cell.
    g->MergeCells(1, 1, 2, 2);
    const TCellProperties* covered = g->GetCellProperties(2, 2);
    // A covered cell stores its offset from the base: (2,2) is one column and one row past (1,1).
    EXPECT_EQ(covered->CellSpanX(), 1);
    EXPECT_EQ(covered->CellSpanY(), 1);
    EXPECT_FALSE(covered->IsBaseCell());
    EXPECT_TRUE(g->IsMergedCell(2, 2));
    EXPECT_TRUE(g->IsMergedNonBaseCell(2, 2));
    EXPECT_FALSE(g->IsMergedNonBaseCell(1, 1));
    EXPECT_TRUE(g->IsXMergedCell(2, 1) && g->IsYMergedCell(1, 2));
    EXPECT_EQ(g->BaseCell(2, 2), (TPoint{1, 1}));
    EXPECT_EQ(g->CellSpan(2, 2), (TPoint{1, 1}));
    // CellExt is how far the area reaches past a cell. The base reaches one more column and row; a
    // covered cell reports zero.
    EXPECT_EQ(g->CellExt(2, 2), (TPoint{0, 0}));
    EXPECT_EQ(g->CellExt(1, 1), (TPoint{1, 1}));
    // Left, top, right, bottom of the whole area.
    EXPECT_EQ(g->FullCell(2, 2), (TRect{1, 1, 2, 2}));
    Integer bc = 0, br = 0;
    // Returns false for a covered cell but still fills in its base cell.
    EXPECT_FALSE(g->ResolveBaseCell(2, 1, bc, br));
    EXPECT_EQ(bc, 1);
    EXPECT_EQ(br, 1);
    EXPECT_EQ(g->MinRowSpan(1), 1);
    EXPECT_EQ(g->MaxRowSpan(1), 1);
    EXPECT_TRUE(g->RowSpanIdentical(1, 2));
    EXPECT_TRUE(g->ColSpanIdentical(1, 2));

    // Texts: every cell of the area reads and writes the base cell.
    EXPECT_EQ(g->Cells(2, 2), QStringLiteral("base"));
    g->SetCells(2, 1, "written at a covered cell");
    EXPECT_EQ(g->GridCells(1, 1), QStringLiteral("written at a covered cell"));
    // GridCells reads the raw storage, where the covered cell stays empty.
    EXPECT_EQ(g->GridCells(2, 1), QString());

    // The rectangle covers both columns and rows.
    const TRect r = g->CellRect(2, 2);
    // Every cell of the area yields the base cell's rectangle.
    EXPECT_EQ(r, g->CellRect(1, 1));
    EXPECT_EQ(r.Width(), g->ColWidths(1) + g->ColWidths(2));
    EXPECT_EQ(r.Height(), g->RowHeights(1) + g->RowHeights(2));

    // Splitting at a covered cell splits the whole area.
    g->SplitCells(2, 2);
    for (Integer c = 1; c <= 2; ++c)
        for (Integer row = 1; row <= 2; ++row) {
            EXPECT_FALSE(g->IsMergedCell(c, row));
            EXPECT_TRUE(g->IsBaseCell(c, row));
        }
    EXPECT_EQ(g->Cells(2, 2), QString());
    EXPECT_EQ(g->MergeCount(), 1);  // two merges, one split
}

TEST(BaseGrid, ArrowKeysLeaveAMergedArea)
{
    Fixture f;
    TBaseGrid* g = f.Grid;
    // The area covers columns 2-3 and rows 2-3.
    g->MergeCells(2, 2, 2, 2);
    struct Case {
        Word Key;
        TPoint From;
        TPoint To;
    };
    const Case cases[] = {
        {VK_LEFT, {3, 3}, {1, 2}},
        {VK_UP, {3, 3}, {2, 1}},
        {VK_RIGHT, {2, 2}, {4, 2}},
        {VK_DOWN, {2, 2}, {2, 4}},
    };
    for (const Case& c : cases) {
        g->SetCol(c.From.X);
        g->SetRow(c.From.Y);
        // Each case starts from the base cell (2,2). Left leaves to column 1 and Up to row 1, both
        // in the base's row or column. Right and Down skip the area's second column or row and
        // land at 4.
        g->GotoBaseCell();
        TestInput::PressKey(g, c.Key);
        EXPECT_EQ((TPoint{g->Col(), g->Row()}), c.To) << "key " << c.Key;
    }
}

TEST(BaseGrid, DisplayHooksChangeWhatCellsReturn)
{
    Fixture f;
    TBaseGrid* g = f.Grid;
    g->SetCells(1, 1, "raw");
    g->OnGetDisplText = [](TObject*, Integer, Integer, QString& v) { v = v.toUpper(); };
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("raw"));  // rows at or past NormalRowCount: no hooks
    // Row 1 is now below NormalRowCount, so the hook applies.
    g->SetNormalRowCount(5);
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("RAW"));
    // GridCells bypasses the display hook.
    EXPECT_EQ(g->GridCells(1, 1), QStringLiteral("raw"));
}

TEST(UndoRedo, MaxLevelKeepsTheLastChanges)
{
    Fixture f;
    TExGridUndoRedo ur(nullptr);
    f.Grid->SetUndoRedo(&ur);
    // Three changes are registered (""→a, a→b, b→c). With level 2 only the last two are kept, so
    // undo can go back to "a" but not to the empty text.
    ur.SetMaxLevel(2);
    for (const char* v : {"a", "b", "c"}) {
        const QString old = f.Grid->Cells(1, 1);
        f.Grid->SetCells(1, 1, v);
        ur.RegisterChange(1, 1, v, old);
    }
    EXPECT_EQ(ur.Items()->Count(), 2);
    ur.Undo();
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("b"));
    ur.Undo();
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("a"));
    EXPECT_FALSE(ur.CanUndo());
    ur.Undo();  // nothing left
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("a"));
    EXPECT_TRUE(ur.CanRedo());
    ur.Redo();
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("b"));

    // A change registered after an undo leaves nothing to redo.
    ur.Undo();
    // The arguments are column, row, new text and old text.
    ur.RegisterChange(1, 1, "d", "a");
    EXPECT_FALSE(ur.CanRedo());
    ur.Reset();
    EXPECT_FALSE(ur.CanUndo());
    EXPECT_FALSE(ur.CanRedo());
    f.Grid->SetUndoRedo(nullptr);
}

TEST(UndoRedo, SequencesUndoAndRedoWhole)
{
    Fixture f;
    auto* ur = new TExGridUndoRedo(nullptr);
    f.Grid->SetUndoRedo(ur);
    QStringList events;
    // Records each undone cell with its present and target texts.
    ur->OnUndo = [&](TObject*, TBaseGrid*, Integer c, Integer r, const QString& present, const QString& target) {
        events << QStringLiteral("%1,%2:%3>%4").arg(c).arg(r).arg(present, target);
    };
    ur->StartSequence();
    f.Grid->SetCells(1, 1, "x");
    ur->RegisterChange(1, 1, "x", "");
    f.Grid->SetCells(2, 1, "y");
    ur->RegisterChange(2, 1, "y", "");
    ur->StopSequence();
    // Two changes in one sequence give level 4. A single Undo takes it to 0 and undoes both
    // changes.
    EXPECT_EQ(ur->Level(), 4);
    ur->Undo();
    EXPECT_EQ(ur->Level(), 0);
    EXPECT_EQ(f.Grid->Cells(1, 1), QString());
    EXPECT_EQ(f.Grid->Cells(2, 1), QString());
    // The changes are undone last-first.
    EXPECT_EQ(events, (QStringList{"2,1:y>", "1,1:x>"}));
    ur->Redo();
    EXPECT_EQ(ur->Level(), 4);
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("x"));
    EXPECT_EQ(f.Grid->Cells(2, 1), QStringLiteral("y"));

    // Each side forgets the other when it goes.
    delete ur;
    // Deleting the undo object clears the grid's pointer to it.
    EXPECT_EQ(f.Grid->UndoRedo(), nullptr);
}
