// The grid's keyboard as a user works a rule table: Home and End, select
// all, Enter on a read-only cell, the character that opens the editor, the
// wrap at the edges, scrolling without moving, rows moved, appended,
// inserted and deleted by key, fixed cells skipped and the type-ahead text
// kept or cleared on key-up.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include <QImage>
#include <gtest/gtest.h>

#include "Keys.h"
#include "Screenshot.h"

namespace {

// Fixture: a 6 by 8 grid in which every data cell, columns 1 to 5 and rows 1 to 7, holds column
// times 10 plus row, so cell (4,2) reads "42". Cell text therefore shows where a row came from
// after it moves. OnKeyDown records each key it gets, so a test can check that a press was
// reported exactly once.
struct KeyGrid : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    // Keys in the order OnKeyDown saw them; a test clears it before the press it checks.
    std::vector<Word> keyDowns;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(420, 200);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 420, 200);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        grid->SetDefaultColWidth(64);
        for (Integer r = 1; r < 8; ++r)
            for (Integer c = 1; c < 6; ++c)
                grid->SetCells(c, r, QStringLiteral("%1").arg(c * 10 + r));
        // The handler only records the key and leaves it unchanged, so the grid's own handling
        // goes on.
        grid->OnKeyDown = [this](TObject*, Word& Key, TShiftState) { keyDowns.push_back(Key); };
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    // The current cell as (column, row), to compare with TPoint expectations.
    TPoint Cell() const { return {grid->Col(), grid->Row()}; }
};

} // namespace

// Each Home/End setting picks which edge the keys reach. From (3,4), heFirstLastRow sends Home to
// (3,1) and End to (3,7), the last data row; heFirstLastCell sends them to the corners (1,1) and
// (5,7).
TEST_F(KeyGrid, HomeAndEndFollowTheNavigationSetting)
{
    struct Case {
        THomeEndAction Action;
        Word Key;
        TShiftState Shift;
        TPoint From, To;
    } cases[] = {
        {heFirstLastColumn, VK_HOME, {}, {3, 4}, {1, 4}},
        {heFirstLastColumn, VK_END, {}, {3, 4}, {5, 4}},
        {heFirstLastColumn, VK_HOME, TShiftState{ssCtrl}, {3, 4}, {1, 1}},
        {heFirstLastRow, VK_HOME, {}, {3, 4}, {3, 1}},
        {heFirstLastRow, VK_END, {}, {3, 4}, {3, 7}},
        {heFirstLastCell, VK_HOME, {}, {3, 4}, {1, 1}},
        {heFirstLastCell, VK_END, {}, {3, 4}, {5, 7}},
    };
    for (const Case& k : cases) {
        grid->Navigation()->SetHomeEndKey(k.Action);
        grid->FocusCell(k.From.X, k.From.Y);
        // Cleared so only this press is counted.
        keyDowns.clear();
        TestInput::PressKey(grid, k.Key, k.Shift);
        EXPECT_EQ(Cell(), k.To) << k.Action << " " << k.Key;
        // The key reaches OnKeyDown exactly once, even though the grid also acts on it.
        EXPECT_EQ(keyDowns, std::vector<Word>{k.Key}) << k.Action << " " << k.Key;
    }
    // Shift+End marks the rest of the row, the current cell staying.
    grid->Navigation()->SetHomeEndKey(heFirstLastColumn);
    grid->FocusCell(2, 3);
    TestInput::PressKey(grid, VK_END, TShiftState{ssShift});
    // From (2,3) the selection runs over columns 2 to 5 of row 3.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 5, 3}));
}

TEST_F(KeyGrid, CtrlASelectsEveryDataCellAndDefaultsLeaveOtherKeysAlone)
{
    grid->FocusCell(2, 2);
    TestInput::PressKey(grid, 'A', TShiftState{ssCtrl});
    // Ctrl+A selects only the data cells, columns 1 to 5 and rows 1 to 7, and leaves the current
    // cell at the bottom right corner, (5,7).
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 5, 7}));
    EXPECT_EQ(Cell(), (TPoint{5, 7}));
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-select-all"));
    // Without AllowInsertRow and AllowDeleteRow the keys change nothing.
    grid->FocusCell(2, 2);
    TestInput::PressKey(grid, VK_INSERT);
    TestInput::PressKey(grid, VK_DELETE);
    // Row count and cell text are both checked, because Insert would add a row and Delete would
    // remove one.
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("22"));
}

TEST_F(KeyGrid, EnterOnAReadOnlyCellReachesOnKeyDownOnceAndOnKeyPress)
{
    grid->SetOptions(grid->Options() | goEditing);
    // Editing is refused where the third argument is 2, which the focused cell (2,3) meets.
    grid->OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& Can) { Can = ACol != 2; };
    std::vector<QChar> presses;
    grid->OnKeyPress = [&](TObject*, QChar& Key) { presses.push_back(Key); };
    grid->FocusCell(2, 3);
    TestInput::PressKey(grid, VK_RETURN);
    // Enter on the read-only cell is reported once as a key down and once as the character '\r'.
    // It neither moves the cell nor opens the editor.
    EXPECT_EQ(keyDowns, std::vector<Word>{VK_RETURN});
    EXPECT_EQ(presses, std::vector<QChar>{QChar(u'\r')});
    EXPECT_EQ(Cell(), (TPoint{2, 3}));
    EXPECT_FALSE(grid->InEditMode());
}

TEST_F(KeyGrid, TypedCharacterPassesOnKeyPressBeforeTheEditorOpens)
{
    grid->SetOptions(grid->Options() | goEditing);
    // The handler upper-cases each key before the grid acts on it.
    grid->OnKeyPress = [](TObject*, QChar& Key) { Key = Key.toUpper(); };
    grid->FocusCell(3, 2);
    TestInput::TypeText(grid, QStringLiteral("a"));
    TExInplaceEdit* ed = grid->GetNormalEdit();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->Visible());
    // The editor got "A" and not "a", so OnKeyPress ran before the editor took the typed
    // character.
    EXPECT_EQ(ed->Text(), QStringLiteral("A"));
    // Enter moves on with AdvanceOnEnter; F2 opens the editor keeping the text.
    grid->Navigation()->SetAdvanceOnEnter(true);
    TestInput::PressKey(ed, VK_RETURN);
    EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("A"));
    // With AdvanceOnEnter set, Enter stores "A" in (3,2) and moves one column right.
    EXPECT_EQ(Cell(), (TPoint{4, 2}));
    TestInput::PressKey(grid, VK_F2);
    // F2 opens the editor on (4,2) with the cell's own text, whereas a typed character starts from
    // that character.
    EXPECT_EQ(grid->GetNormalEdit()->Text(), QStringLiteral("42"));
}

// caLoop wraps within the same row or column: Right at (5,3) goes to (1,3). caSnake goes on to the
// next line: Right at (5,3) goes to (1,4), and Down at (2,7) goes to (3,1). caDefault stays at the
// edge.
TEST_F(KeyGrid, CursorAdvanceWrapsAtTheEdges)
{
    struct Case {
        TCursorAdvance Mode;
        Word Key;
        TPoint From, To;
    } cases[] = {
        {caLoop, VK_RIGHT, {5, 3}, {1, 3}},   {caLoop, VK_LEFT, {1, 3}, {5, 3}},   {caLoop, VK_DOWN, {2, 7}, {2, 1}},
        {caSnake, VK_RIGHT, {5, 3}, {1, 4}},  {caSnake, VK_DOWN, {2, 7}, {3, 1}},  {caDefault, VK_RIGHT, {5, 3}, {5, 3}},
    };
    for (const Case& k : cases) {
        grid->Navigation()->SetCursorAdvance(k.Mode);
        grid->FocusCell(k.From.X, k.From.Y);
        TestInput::PressKey(grid, k.Key);
        EXPECT_EQ(Cell(), k.To) << k.Mode << " " << k.Key;
    }
    // With right fixed columns the cursor never stands in the last column: no wrap.
    grid->Navigation()->SetCursorAdvance(caLoop);
    grid->SetFixedRightCols(1);
    // Column 5 is now fixed, so column 4 is the last normal one. Right from there keeps (4,3) even
    // under caLoop.
    grid->FocusCell(4, 3);
    TestInput::PressKey(grid, VK_RIGHT);
    EXPECT_EQ(Cell(), (TPoint{4, 3}));
}

TEST_F(KeyGrid, MoveScrollOnlyScrollsAndKeepsTheCell)
{
    // 40 rows give the view room to scroll.
    grid->SetRowCount(40);
    grid->Navigation()->SetMoveScrollOnly(true);
    grid->FocusCell(2, 3);
    keyDowns.clear();
    const Integer top = grid->TopRow();
    TestInput::PressKey(grid, VK_DOWN);
    EXPECT_EQ(grid->TopRow(), top + 1);
    EXPECT_EQ(Cell(), (TPoint{2, 3}));
    // Down is used up by the scroll: it moves TopRow by one, and OnKeyDown never sees it.
    EXPECT_TRUE(keyDowns.empty());
    TestInput::PressKey(grid, VK_HOME);
    // Home also only scrolls, back to the first data row, while the current cell stays where it
    // was.
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(KeyGrid, RowsMoveAppendInsertAndDeleteByKey)
{
    // Ctrl+Down moves a three-row block one down, the selection with it.
    grid->Navigation()->SetCursorMoveRows(true);
    grid->FocusCell(1, 2);
    // The block is rows 2 to 4, holding "12", "13" and "14" in column 1.
    grid->SetSelection(TGridRect{1, 2, 5, 4});
    TestInput::PressKey(grid, VK_DOWN, TShiftState{ssCtrl});
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("12"));
    EXPECT_EQ(grid->Cells(1, 5), QStringLiteral("14"));
    // Row 5's "15" is swapped up into row 2, since the block shifted to rows 3 to 5.
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("15"));
    EXPECT_EQ(grid->Selection().Top, 3);
    EXPECT_EQ(grid->Selection().Bottom, 5);
    // Turned off so the Down below appends a row instead of moving rows.
    grid->Navigation()->SetCursorMoveRows(false);

    // Down on the last data row appends a row.
    grid->Navigation()->SetAppendOnArrowDown(true);
    // -1 shows whether OnAutoAddRow ran at all.
    Integer added = -1;
    grid->OnAutoAddRow = [&](TObject*, Integer R) { added = R; };
    grid->FocusCell(2, 7);
    TestInput::PressKey(grid, VK_DOWN);
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(added, 8);
    // Row 7 was the last row, so Down adds row 8, reports 8 and moves onto the new empty row.
    EXPECT_EQ(Cell(), (TPoint{2, 8}));
    EXPECT_EQ(grid->Cells(2, 8), QString());

    // Insert and Delete with their permissions and vetoes.
    grid->Navigation()->SetAllowInsertRow(true);
    grid->Navigation()->SetAllowDeleteRow(true);
    // False at first, so the first Delete is vetoed.
    bool canDelete = false;
    grid->OnCanDeleteRow = [&](TObject*, Integer, bool& Can) { Can = canDelete; };
    grid->FocusCell(1, 3);
    TestInput::PressKey(grid, VK_INSERT);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->Cells(1, 3), QString());
    // The empty row goes in at row 3, and the "12" that the move left there shifts to row 4.
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("12"));
    TestInput::PressKey(grid, VK_DELETE);
    // The veto holds the row count at 10.
    EXPECT_EQ(grid->RowCount(), 10);
    canDelete = true;
    TestInput::PressKey(grid, VK_DELETE);
    EXPECT_EQ(grid->RowCount(), 9);
    // The inserted empty row is gone and "12" is back in row 3.
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("12"));
}

TEST_F(KeyGrid, ArrowsSkipFixedCellsAndKeyUpKeepsOrClearsTheSearchText)
{
    // The moves below skip column 3 and row 4 as fixed: Right from (2,2) lands on (4,2), and Down
    // from (2,3) lands on (2,5).
    grid->OnIsFixedCell = [](TObject*, Integer ARow, Integer ACol, bool& Fixed) { Fixed = ACol == 3 || ARow == 4; };
    grid->FocusCell(2, 2);
    TestInput::PressKey(grid, VK_RIGHT);
    EXPECT_EQ(Cell(), (TPoint{4, 2}));
    TestInput::PressKey(grid, VK_LEFT);
    EXPECT_EQ(Cell(), (TPoint{2, 2}));
    grid->FocusCell(2, 3);
    TestInput::PressKey(grid, VK_DOWN);
    EXPECT_EQ(Cell(), (TPoint{2, 5}));
    // Read right to left the arrows point the other way: left skips
    // towards the higher columns.
    grid->SetBiDiMode(bdRightToLeft);
    grid->FocusCell(2, 2);
    TestInput::PressKey(grid, VK_LEFT);
    EXPECT_EQ(Cell(), (TPoint{4, 2}));
    TestInput::PressKey(grid, VK_RIGHT);
    EXPECT_EQ(Cell(), (TPoint{2, 2}));
    grid->SetBiDiMode(bdLeftToRight);
    // Cleared, so the keys that follow see no fixed cells.
    grid->OnIsFixedCell = nullptr;

    grid->SetIncrSearchText(QStringLiteral("ab"));
    TestInput::PressKey(grid, VK_HOME);
    // Home leaves the type-ahead text as it is, while End clears it.
    EXPECT_EQ(grid->IncrSearchText(), QStringLiteral("ab"));
    TestInput::PressKey(grid, VK_END);
    EXPECT_EQ(grid->IncrSearchText(), QString());
}

TEST_F(KeyGrid, SpaceWorksRadioCellsAndEnterPressesButtons)
{
    // A three-option radio cell at (2,2); the returned list receives the option texts.
    TStrings* options = grid->CreateRadio(2, 2, 0, 0);
    for (const char* t : {"Off", "On", "Auto"})
        options->Add(QString::fromLatin1(t));
    grid->AddRadioButton(3, 2, false);
    grid->AddRadioButton(3, 3, true);
    grid->AddButton(4, 2, 40, 18, QStringLiteral("Go"), haCenter, vaCenter);
    std::vector<Integer> radio;
    grid->OnRadioClick = [&](TObject*, Integer, Integer, Integer I) { radio.push_back(I); };
    Integer buttonRow = -1, radioButtonRow = -1;
    grid->OnRadioButtonClick = [&](TObject*, Integer, Integer R) { radioButtonRow = R; };
    grid->OnButtonClick = [&](TObject*, Integer, Integer R) { buttonRow = R; };
    grid->SetOptions(grid->Options() | goEditing);
    grid->FocusCell(2, 2);
    TestInput::PressKey(grid, VK_SPACE, {}, QStringLiteral(" "));
    TestInput::PressKey(grid, VK_SPACE, {}, QStringLiteral(" "));
    // Two Spaces report indexes 1 then 2, each press stepping to the next option. The editor stays
    // closed although goEditing is set.
    EXPECT_EQ(radio, (std::vector<Integer>{1, 2}));
    EXPECT_FALSE(grid->InEditMode());
    grid->FocusCell(3, 2);
    TestInput::PressKey(grid, VK_SPACE, {}, QStringLiteral(" "));
    EXPECT_EQ(radioButtonRow, 2);
    EXPECT_TRUE(grid->IsRadioButtonChecked(3, 2));
    // Checking (3,2) leaves (3,3), checked when it was added, unchecked.
    EXPECT_FALSE(grid->IsRadioButtonChecked(3, 3));
    grid->FocusCell(4, 2);
    TestInput::PressKey(grid, VK_RETURN);
    // Enter on the button cell reports the button's row.
    EXPECT_EQ(buttonRow, 2);
}

// With no normal column shown (every shown column fixed, the others hidden)
// or no normal row, the keys that move the current cell or mark a range,
// and the wheel turned either way, find no cell to go to: they do nothing
// and raise no error; showing a column again gives the grid back its cells.
TEST_F(KeyGrid, KeysAndTheWheelWithNoNormalCellDoNothing)
{
    TestInput::ActivateWindow(grid);
    keys::Turn();
    // Every key that moves the current cell or marks a range, plus Tab, Enter, F2 and Ctrl+A.
    const struct {
        Word key;
        TShiftState shift;
    } presses[] = {
        {VK_HOME, {}},          {VK_END, {}},           {VK_HOME, TShiftState{ssShift}}, {VK_END, TShiftState{ssShift}},
        {VK_HOME, TShiftState{ssCtrl}}, {VK_END, TShiftState{ssCtrl}}, {VK_HOME, TShiftState(ssCtrl) | TShiftState(ssShift)},
        {VK_LEFT, {}},          {VK_RIGHT, {}},         {VK_UP, {}},            {VK_DOWN, {}},
        {VK_RIGHT, TShiftState{ssShift}}, {VK_DOWN, TShiftState{ssShift}}, {VK_PRIOR, {}}, {VK_NEXT, {}},
        {VK_TAB, {}},           {VK_RETURN, {}},        {VK_F2, {}},            {'A', TShiftState{ssCtrl}},
    };
    const THomeEndAction actions[] = {heFirstLastColumn, heFirstLastRow, heFirstLastCell};
    // Four ways of leaving no normal cell: hiding the non-fixed columns, fixing every column,
    // fixing all columns but the first at the right, or fixing every row.
    enum { hidden, allFixed, fixedRight, noRow };
    for (const int state : {hidden, allFixed, fixedRight, noRow}) {
        SCOPED_TRACE(state == hidden       ? "columns hidden"
                     : state == allFixed   ? "every column fixed"
                     : state == fixedRight ? "fixed at the right"
                                           : "no normal row");
        // goEditing and goTabs make Enter, F2 and Tab take their editing paths as well.
        grid->SetOptions(grid->Options() | goEditing | goTabs);
        if (state == hidden) {
            grid->SetFixedCols(2);
            grid->HideColumns(2, 5);
            // After hiding, the grid counts only shown columns, here the two fixed ones.
            ASSERT_EQ(grid->ColCount(), grid->FixedCols());
        } else if (state == allFixed) {
            grid->SetFixedCols(grid->ColCount());
        } else if (state == fixedRight) {
            // Five right fixed columns next to the left fixed column 0 leave none normal.
            grid->SetFixedRightCols(grid->ColCount() - 1);
        } else {
            grid->SetFixedRows(grid->RowCount());
        }
        for (THomeEndAction action : actions)
            for (const auto& p : presses) {
                SCOPED_TRACE(testing::Message() << "action " << action << ", key " << p.key);
                grid->Navigation()->SetHomeEndKey(action);
                grid->SetFocus();
                keys::Press(p.key, p.shift);
                // No dialog may have been shown. The record is cleared so each press is judged
                // alone.
                EXPECT_TRUE(DialogSeam::Shown().empty());
                DialogSeam::Clear();
            }
        for (const TWheelAction wheel : {waMoveSelection, waScroll})
            for (const TShiftState held : {TShiftState(), TShiftState(ssShift)})
                for (const Integer delta : {-120, 120, -360}) {
                    grid->MouseActions()->SetWheelAction(wheel);
                    TestInput::Wheel(grid, delta, {-1, -1}, held);
                    EXPECT_TRUE(DialogSeam::Shown().empty()) << wheel << " " << delta;
                    DialogSeam::Clear();
                }
        // Each setup is undone to one fixed column and one fixed row, the grid's state before the
        // loop.
        if (state == hidden) {
            grid->UnHideColumnsAll();
            grid->SetFixedCols(1);
        } else if (state == allFixed) {
            grid->SetFixedCols(1);
        } else if (state == fixedRight) {
            grid->SetFixedRightCols(0);
        } else {
            grid->SetFixedRows(1);
        }
        // The cells are there again and the keys reach them.
        grid->FocusCell(2, 2);
        keys::Press(VK_HOME, TShiftState{ssCtrl});
        // Ctrl+Home reaching (1,1) shows the grid has its normal cells again.
        EXPECT_EQ(Cell(), (TPoint{1, 1}));
    }
}
