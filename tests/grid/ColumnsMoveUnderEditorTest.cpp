// An edit that is open while the program inserts, removes, swaps, moves,
// hides or cuts columns ends before the columns move: what was typed goes
// into the column it was typed in, wherever that column goes, and is
// dropped only with a column that is removed. An operation that moves only
// columns right of the edited one leaves the edit open. The keys go on to
// the grid afterwards, never to a hidden editor.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/editors/GridSpecialEditors.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Keys.h"

#include "EditorKindProps.h"
#include "MoveUnderEditor.h"

namespace {

// Row 1 the column's key ("k1" .. "k5"), row 2 its value ("10" .. "50"),
// the cell under edit; one fixed column.
struct ColumnsUnderEditor : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    TEditorType kind = edNormal;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(560, 160);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 560, 160);
        grid->SetRowCount(4);
        grid->SetDefaultColWidth(80);
        grid->SetOptions(grid->Options() | goEditing);
        grid->OnGetEditorType = [this](TObject*, Integer, Integer ARow, TEditorType& E) {
            if (ARow == 2)
                E = kind;
        };
        Give_Editor_Props(grid, kind, QStringLiteral("42"));
        form->Show();
        TestInput::ActivateWindow(grid);
        keys::Turn();
    }
    void TearDown() override { delete form; }
    void Fill()
    {
        grid->UnHideColumnsAll();
        grid->SetColCount(6);
        for (Integer c = 1; c < 6; ++c) {
            grid->SetCells(c, 1, QStringLiteral("k%1").arg(c));
            grid->SetCells(c, 2, QString::number(c * 10));
        }
    }
    // Every column's value by its key, hidden columns included.
    std::map<QString, QString> Values()
    {
        grid->UnHideColumnsAll();
        std::map<QString, QString> m;
        for (Integer c = 1; c < grid->ColCount(); ++c)
            if (!grid->Cells(c, 1).isEmpty())
                m[grid->Cells(c, 1)] = grid->Cells(c, 2);
        return m;
    }
    // The displayed column of the column with that key.
    Integer ColOf(const QString& Key)
    {
        for (Integer c = 1; c < grid->ColCount(); ++c)
            if (grid->Cells(grid->RealColIndex(c), 1) == Key)
                return c;
        return -1;
    }
};

} // namespace

TEST_F(ColumnsUnderEditor, TheTypedValueGoesWithItsColumnOrWithNone)
{
    using Case = TMoveCase;
    constexpr auto committed = TEditOutcome::committed;
    constexpr auto cancelled = TEditOutcome::cancelled;
    constexpr auto stillOpen = TEditOutcome::stillOpen;
    auto none = [](TExStringGrid*) {};
    const Case cases[] = {
        {"InsertCols left", none, [](TExStringGrid* g) { g->InsertCols(1, 2); }, committed},
        {"InsertCols right", none, [](TExStringGrid* g) { g->InsertCols(5, 1); }, stillOpen},
        {"RemoveCols left", none, [](TExStringGrid* g) { g->RemoveCols(1, 1); }, committed},
        {"RemoveCols of the column", none, [](TExStringGrid* g) { g->RemoveCols(2, 2); }, cancelled},
        {"RemoveCols right", none, [](TExStringGrid* g) { g->RemoveCols(5, 1); }, stillOpen},
        {"SwapColumns with it", none, [](TExStringGrid* g) { g->SwapColumns(1, 3); }, committed},
        {"SwapColumns right", none, [](TExStringGrid* g) { g->SwapColumns(4, 5); }, stillOpen},
        {"MoveColumn over it", none, [](TExStringGrid* g) { g->MoveColumn(3, 1); }, committed},
        {"MoveColumn right", none, [](TExStringGrid* g) { g->MoveColumn(5, 4); }, stillOpen},
        {"SetColCount cutting the column", none, [](TExStringGrid* g) { g->SetColCount(3); }, cancelled},
        {"SetColCount longer", none, [](TExStringGrid* g) { g->SetColCount(8); }, stillOpen},
        {"HideColumn left", none, [](TExStringGrid* g) { g->HideColumn(1); }, committed},
        {"HideColumn of the column", none, [](TExStringGrid* g) { g->HideColumn(3); }, committed},
        {"HideColumn right", none, [](TExStringGrid* g) { g->HideColumn(5); }, stillOpen},
        {"UnHideColumn left", [](TExStringGrid* g) { g->HideColumn(1); }, [](TExStringGrid* g) { g->UnHideColumn(1); },
         committed},
        {"ResetColumnOrder", [](TExStringGrid* g) { g->MoveColumn(1, 5); }, [](TExStringGrid* g) { g->ResetColumnOrder(); },
         committed},
    };
    const std::pair<const char*, TEditorType> kinds[] = {
        {"text", edNormal}, {"combo-edit", edComboEdit}, {"spin", edSpinEdit}, {"edit-button", edEditBtn}};
    for (auto [kindName, k] : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kindName << ": " << c.name);
            kind = k;
            Fill();
            const std::map<QString, QString> original = Values();
            c.before(grid);
            grid->SetFocus();
            grid->FocusCell(ColOf(QStringLiteral("k3")), 2);
            keys::Turn();
            keys::Type(QStringLiteral("42"));  // typing opens the editor
            ASSERT_TRUE(grid->InEditMode());
            TWinControl* editor = Screen->ActiveControl();
            ASSERT_NE(editor, grid);
            const QString typed = editor->Text();  // "42", or "3042" typed after the text
            ASSERT_TRUE(typed.endsWith(QStringLiteral("42")));
            // The end of the edit is told with the column it was in, while it is there.
            std::vector<std::string> told;
            grid->OnEditCellDone = [&](TObject*, Integer ACol, Integer ARow) {
                told.push_back((grid->Cells(ACol, 1) + u':' + grid->Cells(ACol, ARow)).toStdString());
            };

            c.op(grid);
            keys::Turn();
            EXPECT_EQ(grid->InEditMode(), c.outcome == stillOpen);
            EXPECT_EQ(editor->Visible(), c.outcome == stillOpen);
            if (c.outcome != stillOpen) {
                EXPECT_EQ(told, std::vector<std::string>{
                                    "k3:" + (c.outcome == cancelled ? QStringLiteral("30") : typed).toStdString()});
                // The keys go to the grid: Enter opens the current cell's
                // editor, and nothing stale is written anywhere.
                EXPECT_EQ(Screen->ActiveControl(), grid);
                keys::Enter();
                keys::Turn();
                grid->HideInplaceEdit();
                keys::Turn();
            } else {
                EXPECT_EQ(grid->Cells(grid->RealColIndex(grid->Col()), 1), QStringLiteral("k3"));
                keys::Enter();
                keys::Turn();
                EXPECT_FALSE(grid->InEditMode());
                EXPECT_EQ(told, std::vector<std::string>{"k3:" + typed.toStdString()});
            }
            grid->OnEditCellDone = nullptr;
            Expect_Values_Kept(original, Values(), typed, c.outcome);
        }
}
