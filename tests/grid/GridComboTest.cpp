// The combo editor as a user works it in a rule table: a fixed list and an
// editable list, the keys that commit, move on or cancel, the wheel,
// completion while typing and the width of the opened list.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"

#include <QImage>
#include <gtest/gtest.h>

#include "Screenshot.h"

namespace {

// Column 1 a fixed list (edComboList), column 2 an editable list (edComboEdit).
struct ComboCells : ::testing::Test {
    // The grid is owned by the form, so deleting the form in TearDown also frees the grid.
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    // Filled by OnComboChange; edits below collects the texts reported by OnEditChange.
    std::vector<std::pair<Integer, QString>> changes;  // item index, selection
    std::vector<QString> edits;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(360, 200);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 360, 200);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(85);
        // Editing must be enabled so that F2 in Open brings up the editor.
        grid->SetOptions(grid->Options() | goEditing);
        for (Integer r = 1; r < 5; ++r) {
            grid->SetCells(1, r, QStringLiteral("UINT8"));
            grid->SetCells(2, r, QStringLiteral("kW"));
        }
        // Columns other than 1 and 2 leave the editor type unchanged.
        grid->OnGetEditorType = [](TObject*, Integer ACol, Integer, TEditorType& E) {
            if (ACol == 1)
                E = edComboList;
            else if (ACol == 2)
                E = edComboEdit;
        };
        // Runs each time an editor opens. The list is cleared first so that items from the other
        // column's list do not pile up.
        grid->OnGetEditorProp = [this](TObject*, Integer ACol, Integer, TEditLink*) {
            grid->ClearComboString();
            const QStringList items = ACol == 1 ? QStringList{"BOOL", "UINT8", "UINT16", "FLOAT"} : QStringList{"W", "kW", "MW"};
            for (const QString& s : items)
                grid->AddComboString(s);
        };
        grid->OnComboChange = [this](TObject*, Integer, Integer, Integer I, const QString& S) { changes.push_back({I, S}); };
        grid->OnEditChange = [this](TObject*, Integer, Integer, const QString& V) { edits.push_back(V); };
        // The form is shown and the grid focused so that simulated keys and clicks reach the grid.
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    // Opens the editor with F2 on the given cell, then clears the recorded events so a test sees
    // only what happens after the editor opens.
    TGridCombo* Open(Integer c, Integer r)
    {
        grid->FocusCell(c, r);
        TestInput::PressKey(grid, VK_F2);
        EXPECT_TRUE(grid->Combobox()->Visible());
        changes.clear();
        edits.clear();
        return grid->Combobox();
    }
};

} // namespace

// A list cell whose text is no item of the list opens with nothing chosen
// and keeps its text however the user leaves it (Enter, Tab, a click on
// another cell, the list opened and closed), until the user picks an item.
TEST_F(ComboCells, ListWithAnUnknownTextKeepsItUntilAnItemIsPicked)
{
    // Tab moves on within the grid, which the byTab case checks by expecting column 2.
    grid->SetOptions(grid->Options() | goTabs);
    enum Leave { byEnter, byTab, byClick, byListAndClick, byCode };
    for (Leave leave : {byEnter, byTab, byClick, byListAndClick, byCode}) {
        SCOPED_TRACE(int(leave));
        // The unlisted text is written again for each way of leaving, so every pass starts from
        // the same cell text.
        grid->SetCells(1, 2, QStringLiteral("INT64"));
        TGridCombo* combo = Open(1, 2);
        EXPECT_EQ(combo->ItemIndex(), -1);
        switch (leave) {
        case byEnter: TestInput::PressKey(combo, VK_RETURN); break;
        case byTab: TestInput::PressKey(combo, VK_TAB); break;
        case byClick: TestInput::Click(grid, {grid->CellRect(2, 3).Left + 10, grid->CellRect(2, 3).Top + 5}); break;
        case byListAndClick:
            TestInput::PressKey(combo, VK_DOWN, ssAlt);
            EXPECT_TRUE(combo->DroppedDown());
            TestInput::Click(grid, {grid->CellRect(2, 3).Left + 10, grid->CellRect(2, 3).Top + 5});
            break;
        case byCode:
            grid->HideInplaceEdit();
            grid->SetFocus();
            break;
        }
        // Lets any messages posted by the leave action run before the checks.
        Application->ProcessMessages();
        EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("INT64"));
        EXPECT_TRUE(changes.empty());  // nothing was chosen, nothing told
        // Tab leaves the next cell's editor open; Escape closes it so the checks on visibility and
        // edit mode below hold for every pass.
        if (leave == byTab) {
            // On to the next cell, whose editable list opens there.
            EXPECT_EQ(grid->Col(), 2);
            TestInput::PressKey(combo, VK_ESCAPE);
        }
        EXPECT_FALSE(combo->Visible());
        EXPECT_FALSE(grid->InEditMode());
    }
    // A pick is a change: Down chooses the first item, Enter stores it.
    TGridCombo* combo = Open(1, 2);
    // With nothing chosen, Down moves to item 0.
    TestInput::PressKey(combo, VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    TestInput::PressKey(combo, VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("BOOL"));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), (std::pair<Integer, QString>{0, QStringLiteral("BOOL")}));
}

TEST_F(ComboCells, ListArrowsChooseEnterCommitsAndMovesOnIntoTheNextEditor)
{
    // With advance on Enter, a committed cell moves the focus on to the next column.
    grid->Navigation()->SetAdvanceOnEnter(true);
    TGridCombo* combo = Open(1, 1);
    // From UINT8 (index 1), Down moves to 2 and reports the change right away, but the cell keeps
    // its text until Enter.
    TestInput::PressKey(combo, VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_TRUE(combo->Visible());  // no commit yet
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("UINT8"));
    EXPECT_EQ(changes.back(), (std::pair<Integer, QString>{2, QStringLiteral("UINT16")}));
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TGridCombo-list"));
    TestInput::PressKey(combo, VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("UINT16"));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);
    // AdvanceAutoEdit: the editable list of the next cell is open at once.
    EXPECT_TRUE(combo->Visible());
    // The next column gets the editable style and shows its own cell's text.
    EXPECT_EQ(combo->Style(), csDropDown);
    EXPECT_EQ(combo->Text(), QStringLiteral("kW"));
}

TEST_F(ComboCells, EditableListUpCommitsTheTypedTextAndMovesUp)
{
    Integer validated = 0;
    // Counts the validation calls and refuses only the text "bad".
    grid->OnCellValidate = [&](TObject*, Integer, Integer, QString& V, bool& Valid) {
        ++validated;
        Valid = V != QStringLiteral("bad");
    };
    TGridCombo* combo = Open(2, 3);
    combo->SetText(QStringLiteral("bad"));
    // Up validates once; when the text is refused, the row and the editor both stay.
    TestInput::PressKey(combo, VK_UP);
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(grid->Row(), 3);  // refused: the editor stays
    EXPECT_TRUE(combo->Visible());
    combo->SetText(QStringLiteral("GW"));
    // A typed text that is not in the list is accepted and stored; the editor closes and the focus
    // moves up a row.
    TestInput::PressKey(combo, VK_UP);
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("GW"));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(combo->Visible());
}

TEST_F(ComboCells, TypingInAListPicksTheItemAndReportsIt)
{
    std::vector<QChar> presses;
    // Key presses reach this handler with the combo, not the grid, as the sender.
    grid->OnKeyPress = [&](TObject* Sender, QChar& Key) {
        EXPECT_EQ(Sender, grid->Combobox());
        presses.push_back(Key);
    };
    TGridCombo* combo = Open(1, 1);
    // "F" picks FLOAT, the only item starting with F, and reports the choice as a change.
    TestInput::TypeText(combo, QStringLiteral("F"));
    EXPECT_EQ(combo->ItemIndex(), 3);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), (std::pair<Integer, QString>{3, QStringLiteral("FLOAT")}));
    EXPECT_EQ(presses, std::vector<QChar>{QChar(u'F')});
}

TEST_F(ComboCells, EscapeRestoresTheCellsText)
{
    TGridCombo* combo = Open(2, 1);
    combo->SetText(QStringLiteral("typed"));
    TestInput::PressKey(combo, VK_ESCAPE);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("kW"));
    combo = Open(1, 1);
    // Down moves to index 2; Escape returns the editor to index 1, the cell's own UINT8.
    TestInput::PressKey(combo, VK_DOWN);
    TestInput::PressKey(combo, VK_ESCAPE);
    EXPECT_EQ(combo->ItemIndex(), 1);  // the cell's own item again
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("UINT8"));
}

TEST_F(ComboCells, WheelStepsAndReportsEvenAtTheEnds)
{
    TGridCombo* combo = Open(1, 1);
    const TPoint mid{combo->Width() / 2, combo->Height() / 2};
    // A wheel delta of -120 steps one item down, from 1 to 2.
    TestInput::Wheel(combo, -120, mid);
    EXPECT_EQ(combo->ItemIndex(), 2);
    TestInput::Wheel(combo, -120, mid);
    // Each wheel tick reports a change even when the selection cannot move, which is why three
    // changes are recorded although only two ticks moved it.
    TestInput::Wheel(combo, -120, mid);  // already on the last item
    EXPECT_EQ(combo->ItemIndex(), 3);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2], (std::pair<Integer, QString>{3, QStringLiteral("FLOAT")}));
    EXPECT_EQ(edits.back(), QStringLiteral("FLOAT"));
    // Four ticks up from index 3 end at 0, with the last one reported as BOOL.
    for (Integer i = 0; i < 4; ++i)
        TestInput::Wheel(combo, 120, mid);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(changes.back(), (std::pair<Integer, QString>{0, QStringLiteral("BOOL")}));
}

TEST_F(ComboCells, TypingCompletesFromTheItemsThenFromTheLookupList)
{
    grid->SetLookup(true);
    grid->LookupItems()->Add(QStringLiteral("GWh"));
    TGridCombo* combo = Open(2, 2);
    // The text is cleared before typing so that completion starts from the typed letter alone.
    combo->SetText(QString());
    // The typed "m" keeps its case and is completed from the item "MW" to "mW", which sets both
    // the item index and the lookup index to 2.
    TestInput::TypeText(combo, QStringLiteral("m"));
    EXPECT_EQ(combo->Text(), QStringLiteral("mW"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->LookupIndex(), 2);
    combo->SetText(QString());
    // "g" matches no item, so completion comes from the lookup entry "GWh", and the item index
    // stays -1.
    TestInput::TypeText(combo, QStringLiteral("g"));
    EXPECT_EQ(combo->Text(), QStringLiteral("gWh"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TGridCombo-lookup"));
}

TEST_F(ComboCells, DropDownWidthFollowsTheWidestItem)
{
    TGridCombo* combo = grid->Combobox();
    const QString item = QStringLiteral("a rather long item text");
    const Integer t = grid->Canvas()->TextWidth(item);
    // The combo is made narrower than the item text so that the list has to widen beyond it.
    combo->SetWidth(t - 20);
    combo->Items()->Clear();
    for (Integer i = 0; i < 5; ++i)
        combo->Items()->Add(item);
    combo->SetDropDownCount(8);
    combo->SizeDropDownWidth();
    // Five items fit in the eight visible rows, so the width is the text width plus 8.
    EXPECT_EQ(ComboDroppedWidth(combo), t + 8);
    // More items than the list shows: room for its scroll bar.
    for (Integer i = 0; i < 4; ++i)
        combo->Items()->Add(item);
    combo->SizeDropDownWidth();
    // Nine items are more than eight rows can show, so the width grows by 25 - 8 = 17 to make room
    // for the scroll bar.
    EXPECT_EQ(ComboDroppedWidth(combo), t + 25);
}
