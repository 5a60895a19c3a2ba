// Editor choice per cell kind: a text cell opens the normal in-place edit,
// list and editable-list cells the combo box, a check-box cell the check
// box; each is placed over the cell, filled from it and written back by
// keyboard. Data check-box cells flip by click and Space. Also the
// editability and fixed-cell tests and the appearance hooks.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <map>

#include "Screenshot.h"

namespace {

// A shown form with a focused rule-table-like grid: column 1 text, 2 a
// fixed list, 3 an editable list, 4 a check box, 5 a data check box.
struct EditorGrid : ::testing::Test {
    // The form is the grid's owner and parent. TearDown deletes only the form; the grid is never
    // deleted on its own.
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    // The OnGetEditorType hook reads this column-to-editor table each time it is called. A test
    // can change an entry midway and the next open sees it. Columns not in the map, such as column
    // 0, leave the editor type the grid passed in.
    std::map<Integer, TEditorType> kinds{{1, edNormal}, {2, edComboList}, {3, edComboEdit},
                                         {4, edCheckBox}, {5, edDataCheckBox}};
    // Counts OnGetEditorProp calls, so a test can check that the list was filled before the combo
    // opened.
    Integer propCalls = 0;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(480, 200);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 480, 200);
        // Column 0 holds row numbers; columns 1 to 5 each get one editor kind from kinds.
        grid->SetColCount(6);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(78);
        // ORs goEditing into the current options rather than replacing them, so the grid's other
        // options stay set.
        grid->SetOptions(grid->Options() | goEditing);
        const char* const heads[] = {"#", "Mnemonic", "Type", "Unit", "Check", "Enable"};
        for (Integer c = 0; c < 6; ++c)
            grid->SetCells(c, 0, QString::fromLatin1(heads[c]));
        // Every data row gets the same texts. "UINT16" is item 2 of the type list and "kW" is item
        // 1 of the unit list. "Y" is a set data check box, which a click turns to "N".
        for (Integer r = 1; r < 5; ++r) {
            grid->SetCells(0, r, QString::number(r));
            grid->SetCells(1, r, QStringLiteral("Rule %1").arg(r));
            grid->SetCells(2, r, QStringLiteral("UINT16"));
            grid->SetCells(3, r, QStringLiteral("kW"));
            grid->SetCells(4, r, QStringLiteral("caption"));
            grid->SetCells(5, r, QStringLiteral("Y"));
        }
        // Looks up only the column, so every row of a column gets the same editor kind.
        grid->OnGetEditorType = [this](TObject*, Integer ACol, Integer, TEditorType& AEditor) {
            if (auto it = kinds.find(ACol); it != kinds.end())
                AEditor = it->second;
        };
        // The application fills the shared list before the combo opens.
        grid->OnGetEditorProp = [this](TObject*, Integer ACol, Integer, TEditLink*) {
            // Clears the grid's single shared combo list first, so items from an earlier open
            // never pile up.
            ++propCalls;
            grid->ClearComboString();
            // Column 2 gets the type list; every other column gets the unit list.
            if (ACol == 2)
                for (const char* t : {"BOOL", "UINT8", "UINT16", "FLOAT"})
                    grid->AddComboString(QString::fromLatin1(t));
            else
                for (const char* t : {"W", "kW", "MW"})
                    grid->AddComboString(QString::fromLatin1(t));
        };
        // The simulated clicks and keys below are sent to a shown form with the grid focused.
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    // Returns the midpoint of the cell's rectangle using integer division. For example, Left 78,
    // Right 156, Top 0, Bottom 24 gives (117, 12); a click there selects that cell.
    TPoint Center(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // The click makes the cell current, then F2 asks the grid to open whatever editor that cell's
    // kind calls for.
    void OpenWithF2(Integer c, Integer r)
    {
        TestInput::Click(grid, Center(c, r));
        TestInput::PressKey(grid, VK_F2);
    }
};

} // namespace

TEST_F(EditorGrid, TextCellOpensTheNormalEditFilledFromTheCell)
{
    // The cell holds markup. This lets the test see the editor show plain text while CellCache
    // keeps the raw text.
    grid->SetCells(1, 2, QStringLiteral("<b>Rule</b> 2"));
    OpenWithF2(1, 2);
    TExInplaceEdit* ed = grid->GetNormalEdit();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->Visible());
    EXPECT_EQ(ed->Text(), QStringLiteral("Rule 2"));  // tags stripped
    // EditCtrlNow stays null for the normal edit; the combo test shows it reporting the combo.
    EXPECT_EQ(grid->EditCtrlNow(), nullptr);
    EXPECT_FALSE(grid->Combobox()->Visible());
    EXPECT_EQ(grid->CellCache(), QStringLiteral("<b>Rule</b> 2"));
    // The cell ends as "Meter" alone, so the typed text replaced the shown text instead of being
    // appended to it.
    TestInput::TypeText(ed, QStringLiteral("Meter"));
    TestInput::PressKey(ed, VK_RETURN);
    EXPECT_FALSE(ed->Visible());
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Meter"));
}

TEST_F(EditorGrid, ComboListOpensOnTheCellsItemAndWritesTheChoiceBack)
{
    std::vector<QString> changes;
    grid->OnComboChange = [&](TObject*, Integer, Integer, Integer, const QString& S) { changes.push_back(S); };
    Integer doneCol = -1, doneRow = -1;
    grid->OnEditCellDone = [&](TObject*, Integer c, Integer r) {
        doneCol = c;
        doneRow = r;
    };
    // Row 3, column 2 holds "UINT16", the third entry of BOOL, UINT8, UINT16, FLOAT. That is why
    // ItemIndex is 2.
    OpenWithF2(2, 3);
    TGridCombo* combo = grid->Combobox();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(grid->EditCtrlNow(), combo);
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), 2);  // the cell's own text
    // Setting the starting item on open fires no OnComboChange.
    EXPECT_TRUE(changes.empty());
    EXPECT_GT(propCalls, 0);
    // The combo sits on the cell's top-left corner and is one pixel narrower than the cell.
    const TRect cell = grid->CellRect(2, 3);
    EXPECT_EQ(combo->Left(), cell.Left);
    EXPECT_EQ(combo->Top(), cell.Top);
    EXPECT_EQ(combo->Width(), cell.Width() - 1);
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-combo-editor"));

    // Down moves from item 2 to item 3, FLOAT, the last entry.
    TestInput::PressKey(combo, VK_DOWN);
    EXPECT_EQ(combo->Text(), QStringLiteral("FLOAT"));
    TestInput::PressKey(combo, VK_RETURN);
    EXPECT_FALSE(combo->Visible());
    EXPECT_FALSE(grid->InEditMode());
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("FLOAT"));
    // The end of the edit arrives as the grid's posted "GridEditDone".
    EXPECT_EQ(doneCol, -1);
    // Until the posted message is processed, OnEditCellDone has not run and doneCol is still -1.
    Application->ProcessMessages();
    EXPECT_EQ(doneCol, 2);
    EXPECT_EQ(doneRow, 3);
    // Focus returns to the grid once the combo has closed.
    EXPECT_EQ(form->ActiveControl(), grid);
}

TEST_F(EditorGrid, ComboListWithAnUnknownTextChoosesNothingAndKeepsIt)
{
    std::vector<std::pair<Integer, QString>> changes;
    grid->OnComboChange = [&](TObject*, Integer, Integer, Integer I, const QString& S) { changes.push_back({I, S}); };
    // This text matches no entry of the type list.
    grid->SetCells(2, 1, QStringLiteral("unknown"));
    // Each leaving key gets its own fresh open and the same checks. SCOPED_TRACE names the key in
    // any failure.
    for (Word leave : {Word(VK_ESCAPE), Word(VK_TAB)}) {
        SCOPED_TRACE(leave);
        OpenWithF2(2, 1);
        EXPECT_EQ(grid->Combobox()->ItemIndex(), -1);
        EXPECT_TRUE(changes.empty());
        // Escape closes it, and so does Tab: the cell keeps its text.
        TestInput::PressKey(grid->Combobox(), leave);
        EXPECT_FALSE(grid->Combobox()->Visible());
        EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("unknown"));
    }
    // Neither opening nor leaving with either key reported a change.
    EXPECT_TRUE(changes.empty());
}

TEST_F(EditorGrid, ComboEditTakesTheTypedStartCharacterAndThePreselection)
{
    // This text is in no list, so only the hook's SetComboSelection can choose an item.
    grid->SetCells(3, 2, QStringLiteral("nothing listed"));
    // Replaces the fixture hook for this test. It fills the same unit list and preselects item 1,
    // "kW", from inside the hook.
    grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
        grid->ClearComboString();
        for (const char* t : {"W", "kW", "MW"})
            grid->AddComboString(QString::fromLatin1(t));
        grid->SetComboSelection(1);
    };
    OpenWithF2(3, 2);
    TGridCombo* combo = grid->Combobox();
    ASSERT_TRUE(combo->Visible());
    // Editable-list cells get the style that accepts typed text, unlike the fixed list's
    // csDropDownList.
    EXPECT_EQ(combo->Style(), csDropDown);
    EXPECT_EQ(combo->ItemIndex(), 1);
    TestInput::PressKey(combo, VK_ESCAPE);

    // A typed character opens the editor and lands in it.
    TestInput::Click(grid, Center(3, 3));
    // Typing "G" on the selected cell opens the combo and becomes its whole text, replacing the
    // cell's "kW".
    TestInput::TypeText(grid, QStringLiteral("G"));
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Text(), QStringLiteral("G"));
    // The second character is appended after "G". Return writes "GW", a text in no list entry, to
    // the cell.
    TestInput::TypeText(combo, QStringLiteral("W"));
    TestInput::PressKey(combo, VK_RETURN);
    EXPECT_EQ(grid->Cells(3, 3), QStringLiteral("GW"));
}

TEST_F(EditorGrid, EditorTakesTheCellsPaintedColour)
{
    // The hook receives the row before the column. Only row 2 of column 2 turns yellow.
    grid->OnGetCellColor = [](TObject*, Integer ARow, Integer ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        if (ACol == 2 && ARow == 2)
            ABrush->SetColor(clYellow);
    };
    OpenWithF2(2, 2);
    ASSERT_TRUE(grid->Combobox()->Visible());
    // The combo takes the colour the paint hook gives the cell it covers.
    EXPECT_EQ(grid->Combobox()->Color(), clYellow);
    TestInput::PressKey(grid->Combobox(), VK_ESCAPE);
    // For a cell the hook leaves alone, the combo returns to the grid's own colour, so yellow does
    // not carry over from the last open.
    OpenWithF2(2, 3);
    EXPECT_EQ(grid->Combobox()->Color(), grid->Color());
}

TEST_F(EditorGrid, CheckBoxCellShowsTheCheckBoxAndWritesNothing)
{
    // Column 4 holds "caption", which the editor shows as its label.
    OpenWithF2(4, 1);
    TGridCheckBox* check = grid->CheckBoxEditor();
    ASSERT_TRUE(check->Visible());
    EXPECT_EQ(check->Caption(), QStringLiteral("caption"));
    EXPECT_EQ(check->State(), cbUnchecked);
    EXPECT_EQ(grid->EditCtrlNow(), nullptr);
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-checkbox-editor"));
    // Space toggles the box and Return closes it. The cell still reads "caption", so the check
    // state is not written into the cell text.
    TestInput::PressKey(check, VK_SPACE, {}, QStringLiteral(" "));
    TestInput::PressKey(check, VK_RETURN);
    EXPECT_FALSE(check->Visible());
    EXPECT_EQ(grid->Cells(4, 1), QStringLiteral("caption"));
}

TEST_F(EditorGrid, DataCheckBoxFlipsByClickAndSpace)
{
    std::vector<bool> states;
    // Records each state the grid reports, in order.
    grid->OnCheckBoxClick = [&](TObject*, Integer, Integer, bool State) { states.push_back(State); };
    // One click on a "Y" cell flips it to "N" and reports false. Space on the same selected cell
    // flips it back and reports true.
    TestInput::Click(grid, Center(5, 2));
    EXPECT_EQ(grid->Cells(5, 2), QStringLiteral("N"));
    TestInput::PressKey(grid, VK_SPACE, {}, QStringLiteral(" "));
    EXPECT_EQ(grid->Cells(5, 2), QStringLiteral("Y"));
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    // F2 opens nothing on it.
    TestInput::PressKey(grid, VK_F2);
    EXPECT_FALSE(grid->Combobox()->Visible());
    EXPECT_FALSE(grid->GetNormalEdit() != nullptr && grid->GetNormalEdit()->Visible());
    // A read-only cell does not flip.
    grid->GetCellProperties(5, 3)->SetReadOnly(true);
    TestInput::Click(grid, Center(5, 3));
    EXPECT_EQ(grid->Cells(5, 3), QStringLiteral("Y"));
}

TEST_F(EditorGrid, EditorNoneAndReadOnlyCellsOpenNothing)
{
    // The hook reads kinds on every query, so this change takes effect on the next open.
    kinds[1] = edNone;
    OpenWithF2(1, 1);
    EXPECT_FALSE(grid->InEditMode());
    EXPECT_FALSE(grid->GetNormalEdit() != nullptr && grid->GetNormalEdit()->Visible());
    // Restores column 1 so the rest of the test sees the fixture's kinds.
    kinds[1] = edNormal;
    grid->GetCellProperties(2, 4)->SetReadOnly(true);
    OpenWithF2(2, 4);
    EXPECT_FALSE(grid->Combobox()->Visible());
    // Read-only is set per cell: row 3 of the same column stays editable.
    EXPECT_FALSE(grid->IsCellEditable(2, 4));
    EXPECT_TRUE(grid->IsCellEditable(2, 3));
}

TEST(ExGridEditing, EditabilityFixedCellsAndHooks)
{
    // No form is needed here; every call only sets or queries state.
    TExStringGrid g(nullptr);
    g.SetOptions(g.Options() | goEditing);
    EXPECT_TRUE(g.IsEditable(2, 2));
    EXPECT_FALSE(g.IsEditable(0, 2));  // fixed column
    EXPECT_FALSE(g.IsEditable(2, 0));  // fixed row
    // One fixed footer row and one fixed right column make the last row and the last column fixed
    // as well.
    g.SetFixedFooters(1);
    g.SetFixedRightCols(1);
    EXPECT_TRUE(g.IsFixed(2, g.RowCount() - 1));
    EXPECT_TRUE(g.IsFixed(g.ColCount() - 1, 3));
    EXPECT_FALSE(g.IsFixed(2, 3));
    // With the hook set, its answer makes row 3 fixed even though no fixed setting covers it.
    g.OnIsFixedCell = [](TObject*, Integer ARow, Integer, bool& IsFixed) { IsFixed = ARow == 3; };
    EXPECT_TRUE(g.IsFixed(2, 3));

    bool can = true;
    g.GetCellProperties(2, 2)->SetReadOnly(true);
    // A read-only cell turns can to false even with no OnCanEditCell hook set.
    g.DoCanEditCell(2, 2, can);
    EXPECT_FALSE(can);
    // The hook's third argument is the column. Refusing column 3 makes DoCanEditCell(3, 1) give
    // false.
    g.OnCanEditCell = [](TObject*, Integer, Integer ACol, bool& CanEdit) { CanEdit = ACol != 3; };
    can = true;
    g.DoCanEditCell(3, 1, can);
    EXPECT_FALSE(can);

    EXPECT_FALSE(g.IsEditorNone(1, 1));
    EXPECT_FALSE(g.HasComboBox(1, 1));
    // With drop-downs always visible, HasComboBox follows the editor type the hook returns: true
    // for edComboList, false for edNormal.
    g.ControlLook()->SetDropDownAlwaysVisible(true);
    TEditorType kind = edComboList;
    // kind is captured by reference, so each assignment below changes the next answer without
    // setting the hook again.
    g.OnGetEditorType = [&](TObject*, Integer, Integer, TEditorType& E) { E = kind; };
    EXPECT_TRUE(g.HasComboBox(1, 1));
    kind = edNormal;
    EXPECT_FALSE(g.HasComboBox(1, 1));
    kind = edNone;
    EXPECT_TRUE(g.IsEditorNone(1, 1));
    // IsTextEditor is static. edPositiveFloat counts as a text editor; the list editor does not.
    EXPECT_TRUE(TExStringGrid::IsTextEditor(edPositiveFloat));
    EXPECT_FALSE(TExStringGrid::IsTextEditor(edComboList));
}

TEST(ExGridEditing, CellColoursFontsAndColumnFilterValues)
{
    TExStringGrid g(nullptr);
    TBrush brush;
    TFont font;
    brush.SetColor(clWindow);
    g.GetCellProperties(1, 1)->SetBrushColor(clRed);
    // The cell's own brush colour replaces the clWindow passed in.
    g.GetCellColor(1, 1, 0, &brush, &font);
    EXPECT_EQ(brush.Color(), clRed);
    // A cell with a check box keeps the grid's colour.
    g.GetCellProperties(2, 1)->SetBrushColor(clRed);
    g.AddCheckBox(2, 1, cbChecked);
    brush.SetColor(clWindow);
    g.GetCellColor(2, 1, 0, &brush, &font);
    EXPECT_EQ(brush.Color(), clWindow);
    TCheckBoxState state = cbUnchecked;
    // Returns true because the cell has a check box, and fills state with its value.
    EXPECT_TRUE(g.GetCheckBoxState(2, 1, state));
    EXPECT_EQ(state, cbChecked);
    // Adding a check box in a row past the last one raises DOzeDidoRivar.
    EXPECT_THROW(g.AddCheckBox(1, g.RowCount() + 1, cbChecked), DOzeDidoRivar);

    // Active cell headers take the active colour and font.
    g.SetActiveCellShow(true);
    g.SetActiveCellColor(clYellow);
    // Making cell (3, 5) current activates the header of column 3 and the fixed cell of row 5.
    // Header column 2 keeps the colour passed in.
    g.MoveColRow(3, 5, true, false);
    brush.SetColor(clBtnFace);
    g.GetCellColor(3, 0, 0, &brush, &font);
    EXPECT_EQ(brush.Color(), clYellow);
    brush.SetColor(clBtnFace);
    g.GetCellColor(0, 5, 0, &brush, &font);
    EXPECT_EQ(brush.Color(), clYellow);
    brush.SetColor(clBtnFace);
    g.GetCellColor(2, 0, 0, &brush, &font);
    EXPECT_EQ(brush.Color(), clBtnFace);

    // With automatic filter lists, GetColumnFilter builds the list from the column's values.
    g.SetFilterDropDownAuto(true);
    g.SetRowCount(5);
    g.SetCells(1, 1, QStringLiteral("a"));
    g.SetCells(1, 2, QStringLiteral("b c"));
    g.SetCells(1, 3, QStringLiteral("a"));
    // Two rows hold "a" and one holds " a "; all three give a single "a" entry. With "(All)" and
    // "b c", the list has three entries.
    g.SetCells(1, 4, QStringLiteral(" a "));
    ASSERT_TRUE(g.GetColumnFilter(1));
    ASSERT_EQ(g.FilterList()->Count(), 3);
    EXPECT_EQ(g.FilterList()->Strings(0), QStringLiteral("(All)"));
    EXPECT_EQ(g.FilterList()->Strings(1), QStringLiteral("a"));
    // A value containing a space is listed as name="value".
    EXPECT_EQ(g.FilterList()->Strings(2), QStringLiteral("b c=\"b c\""));
}
