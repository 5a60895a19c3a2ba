// Validation of a user's edit: OnCellValidate accepts, refuses or replaces
// the typed text, the cell and the editor follow, modified marks, change
// notices, undo and the cell checker take part.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/esgcheck.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <QImage>
#include <gtest/gtest.h>

#include "Screenshot.h"

namespace {

// Fixture: a shown form holding a 4 by 4 editable grid whose non-fixed cells hold column * 10 +
// row as text, so cell (1, 2) starts as "12" and (2, 2) as "22"; changes counts OnCellsChanged
// calls.
struct Validation : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    Integer validations = 0;
    Integer changes = 0;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(400, 160);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 400, 160);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->SetDefaultColWidth(90);
        grid->SetOptions(grid->Options() | goEditing);
        for (Integer r = 1; r < 4; ++r)
            for (Integer c = 1; c < 4; ++c)
                grid->SetCells(c, r, QStringLiteral("%1").arg(c * 10 + r));
        // The tests reset and read changes to see whether an edit's end reported a changed cell.
        grid->OnCellsChanged = [this](TObject*, TRect) { ++changes; };
        form->Show();
        // The grid needs focus so that the simulated clicks and keys reach it.
        grid->SetFocus();
    }
    // The form owns the grid, so deleting the form frees both.
    void TearDown() override { delete form; }
    // Middle of the cell's rectangle in grid client coordinates, used as the click target.
    TPoint Center(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // Types Text into cell (c, r) and presses Enter.
    void Type(Integer c, Integer r, const QString& Text)
    {
        TestInput::Click(grid, Center(c, r));
        TestInput::TypeText(grid, Text);
        // The click and typing must have opened the normal in-place editor; a failure here ends
        // only this helper, not the calling test.
        ASSERT_NE(grid->GetNormalEdit(), nullptr);
        // Enter ends the edit, which runs validation on the typed text.
        TestInput::PressKey(grid->GetNormalEdit(), VK_RETURN);
    }
    // An editor object can remain after an edit ends, so only a visible one counts as open.
    bool EditorOpen() const { return grid->GetNormalEdit() != nullptr && grid->GetNormalEdit()->Visible(); }
};

} // namespace

TEST_F(Validation, HandlerAcceptsRefusesOrReplaces)
{
    // Each case gives the handler's answer (Valid, optional Replacement) and what must follow
    // after typing "7" over "12": the cell text, whether the editor stays open and how many change
    // notices arrive.
    struct Case {
        const char* Name;
        bool Valid;
        QString Replacement;  // empty: Value left alone
        QString Cell;
        bool EditorOpen;
        Integer Changes;
    } cases[] = {
        {"accepted", true, {}, QStringLiteral("7"), false, 1},
        {"refused", false, {}, QStringLiteral("12"), true, 0},
        {"refused with a replacement", false, QStringLiteral("0"), QStringLiteral("0"), true, 0},
        {"accepted with a correction", true, QStringLiteral("70"), QStringLiteral("70"), false, 1},
    };
    for (const Case& k : cases) {
        // Restored each round because an accepted case left another value in the cell.
        grid->SetCells(1, 2, QStringLiteral("12"));
        changes = 0;
        Integer col = -1, row = -1;
        QString seen;
        // Records the cell and text it is handed, checks that Valid arrives as true, then answers
        // as the case says.
        grid->OnCellValidate = [&](TObject*, Integer c, Integer r, QString& Value, bool& Valid) {
            col = c;
            row = r;
            seen = Value;
            EXPECT_TRUE(Valid);
            Valid = k.Valid;
            if (!k.Replacement.isEmpty())
                Value = k.Replacement;
        };
        Type(1, 2, QStringLiteral("7"));
        EXPECT_EQ(col, 1) << k.Name;
        EXPECT_EQ(row, 2) << k.Name;
        EXPECT_EQ(seen, QStringLiteral("7")) << k.Name;
        // A refusal with a replacement still writes the replacement to the cell ("0"), while a
        // plain refusal keeps "12".
        EXPECT_EQ(grid->Cells(1, 2), k.Cell) << k.Name;
        EXPECT_EQ(EditorOpen(), k.EditorOpen) << k.Name;
        EXPECT_EQ(changes, k.Changes) << k.Name;
        if (!k.Valid) {
            EXPECT_FALSE(grid->LastValidation()) << k.Name;
        }
        if (k.EditorOpen) {
            // After a refusal the editor shows the cell's text, not the typed "7".
            EXPECT_EQ(grid->GetNormalEdit()->Text(), k.Cell) << k.Name;
            if (k.Replacement.isEmpty())
                testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-refused-edit"));
            // The handler is removed first so that Escape cannot run this case's answer again.
            grid->OnCellValidate = nullptr;
            TestInput::PressKey(grid->GetNormalEdit(), VK_ESCAPE);
        }
        // Closes any editor left over so the next case starts from a click.
        grid->HideInplaceEdit();
    }
}

TEST_F(Validation, LeavingTheCellValidatesAndARefusalKeepsTheCell)
{
    // Refuses exactly the text "bad" and accepts anything else.
    grid->OnCellValidate = [](TObject*, Integer, Integer, QString& Value, bool& Valid) { Valid = Value != "bad"; };
    TestInput::Click(grid, Center(2, 1));
    TestInput::TypeText(grid, QStringLiteral("bad"));
    // Moving down first validates; the refusal keeps row 1, the cell's old "21" and the open
    // editor.
    TestInput::PressKey(grid->GetNormalEdit(), VK_DOWN);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("21"));
    EXPECT_TRUE(EditorOpen());
    grid->GetNormalEdit()->SetText(QStringLiteral("good"));
    // Once the text is accepted the same key both commits "good" and moves to row 2.
    TestInput::PressKey(grid->GetNormalEdit(), VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("good"));
}

TEST_F(Validation, UnchangedTextsAreValidatedOnlyWhenAlwaysValidate)
{
    Integer calls = 0;
    grid->OnCellValidate = [&](TObject*, Integer, Integer, QString&, bool&) { ++calls; };
    // "11" equals the cell's text, so without AlwaysValidate the handler is not called.
    Type(1, 1, QStringLiteral("11"));
    EXPECT_EQ(calls, 0);
    grid->SetAlwaysValidate(true);
    // Cleared so the checks below see only the next edit's effect.
    grid->SetModified(false);
    Type(1, 1, QStringLiteral("11"));
    EXPECT_EQ(calls, 1);
    // A validated but unchanged text sends no change notice and marks nothing modified.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(grid->RowModified(1));
    EXPECT_FALSE(grid->Modified());
    // A real change both calls the handler and marks the row and grid modified.
    Type(1, 1, QStringLiteral("5"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(grid->RowModified(1));
    EXPECT_TRUE(grid->Modified());
}

TEST_F(Validation, ANestedValidationDoesNothing)
{
    bool nested = false;
    grid->OnCellValidate = [&](TObject*, Integer, Integer, QString&, bool&) {
        // ValidateCell called from inside the handler returns true and does not apply "other"; the
        // outer edit's "x" is what the cell keeps.
        nested = grid->ValidateCell(QStringLiteral("other"));
    };
    Type(3, 3, QStringLiteral("x"));
    EXPECT_TRUE(nested);
    EXPECT_EQ(grid->Cells(3, 3), QStringLiteral("x"));
}

TEST_F(Validation, AHandlerThatRaisesLeavesTheGridReadyForTheNextEdit)
{
    grid->OnCellValidate = [](TObject*, Integer, Integer, QString&, bool&) {
        throw std::runtime_error("handler failed");
    };
    TestInput::Click(grid, Center(1, 3));
    TestInput::TypeText(grid, QStringLiteral("9"));
    // The handler's exception passes out of ValidateCell to the caller.
    EXPECT_THROW(grid->ValidateCell(QStringLiteral("9")), std::runtime_error);
    // Even after the exception, no edit is left pending, so the grid accepts the next edit.
    EXPECT_FALSE(grid->EditPending());
    grid->HideInplaceEdit();
    Integer calls = 0;
    grid->OnCellValidate = [&](TObject*, Integer, Integer, QString&, bool&) { ++calls; };
    // The next edit runs the new handler exactly once.
    Type(2, 3, QStringLiteral("4"));
    EXPECT_EQ(calls, 1);
}

TEST_F(Validation, CheckerUndoAndNotifiersTakePart)
{
    // A checker whose correction upper-cases the text and whose error mark appends "*".
    struct Upper : DAriViziveVudaDodav {
        using DAriViziveVudaDodav::DAriViziveVudaDodav;
        QString Correct(Integer, Integer, const QString& Text) override { return Text.toUpper(); }
        QString MarkError(Integer, Integer, const QString& Text) override { return Text + QStringLiteral("*"); }
    } checker(nullptr);
    // With AutoCorrect the correction runs before OnCellValidate, so typed "ab" reaches the
    // handler as "AB".
    checker.SetAutoCorrect(true);
    grid->SetCellChecker(&checker);
    TExGridUndoRedo undo(nullptr);
    grid->SetUndoRedo(&undo);
    QString validated;
    grid->OnCellValidate = [&](TObject*, Integer, Integer, QString& Value, bool&) { validated = Value; };
    Type(2, 2, QStringLiteral("ab"));
    EXPECT_EQ(validated, QStringLiteral("AB"));
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("AB"));
    // The edit leaves one undo item pairing the old "22" with the stored "AB".
    ASSERT_EQ(undo.Items()->Count(), 1);
    EXPECT_EQ(undo.Items()->Item(0)->OrigValue, QStringLiteral("22"));
    EXPECT_EQ(undo.Items()->Item(0)->Value, QStringLiteral("AB"));
    // With AutoMarkError also on, "cd" is corrected to "CD" and then marked, giving "CD*".
    checker.SetAutoMarkError(true);
    Type(2, 3, QStringLiteral("cd"));
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("CD*"));
    // Detached because checker and undo are locals that die at the end of the test while the grid
    // lives on until TearDown.
    grid->SetUndoRedo(nullptr);
    grid->SetCellChecker(nullptr);
}
