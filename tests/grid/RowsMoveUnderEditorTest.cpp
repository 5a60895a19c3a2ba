// An edit that is open while the program moves, hides or removes rows ends
// before the rows move: what was typed goes into the row it was typed in,
// wherever that row goes, and is dropped only with a row that is removed.
// An operation that moves only rows below the edited one leaves the edit
// open.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/editors/GridSpecialEditors.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EditorKindProps.h"
#include "MoveUnderEditor.h"

namespace {

// Column 1 the row's key ("k1" .. "k6"), column 2 its value ("10" .. "60"),
// the cell under edit; one fixed row.
struct RowsUnderEditor : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    TEditorType kind = edNormal;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(360, 240);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 360, 240);
        grid->SetColCount(3);
        grid->SetDefaultColWidth(100);
        grid->SetOptions(grid->Options() | goEditing);
        grid->OnGetEditorType = [this](TObject*, Integer ACol, Integer, TEditorType& E) {
            if (ACol == 2)
                E = kind;
        };
        Give_Editor_Props(grid, kind, QStringLiteral("42"));
        form->Show();
        TestInput::ActivateWindow(grid);
    }
    void TearDown() override { delete form; }
    void Fill()
    {
        grid->UnHideRowsAll();
        grid->SetColCount(3);
        grid->SetRowCount(7);
        for (Integer r = 1; r < 7; ++r) {
            grid->SetCells(1, r, QStringLiteral("k%1").arg(r));
            grid->SetCells(2, r, QString::number(r * 10));
        }
    }
    // Every row's value by its key, hidden rows included.
    std::map<QString, QString> Values()
    {
        grid->UnHideRowsAll();
        std::map<QString, QString> m;
        for (Integer r = 1; r < grid->RowCount(); ++r)
            if (!grid->Cells(1, r).isEmpty())
                m[grid->Cells(1, r)] = grid->Cells(2, r);
        return m;
    }
    Integer RowOf(const QString& Key)
    {
        for (Integer r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(1, r) == Key)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(RowsUnderEditor, TheTypedValueGoesWithItsRowOrWithNone)
{
    using Case = TMoveCase;
    constexpr auto committed = TEditOutcome::committed;
    constexpr auto cancelled = TEditOutcome::cancelled;
    constexpr auto stillOpen = TEditOutcome::stillOpen;
    auto none = [](TExStringGrid*) {};
    const Case cases[] = {
        {"InsertRows above", none, [](TExStringGrid* g) { g->InsertRows(1, 2); }, committed},
        {"InsertRows below", none, [](TExStringGrid* g) { g->InsertRows(5, 1); }, stillOpen},
        {"RemoveRows above", none, [](TExStringGrid* g) { g->RemoveRows(1, 1); }, committed},
        {"RemoveRows of the row", none, [](TExStringGrid* g) { g->RemoveRows(2, 2); }, cancelled},
        // RemoveRows places the current cell again: the edit ends whatever it removes.
        {"RemoveRows below", none, [](TExStringGrid* g) { g->RemoveRows(5, 1); }, committed},
        {"RemoveRowsEx below", none, [](TExStringGrid* g) { g->RemoveRowsEx(5, 1); }, stillOpen},
        {"HideRow above", none, [](TExStringGrid* g) { g->HideRow(1); }, committed},
        {"HideRow of the row", none, [](TExStringGrid* g) { g->HideRow(3); }, committed},
        {"HideRows around", none, [](TExStringGrid* g) { g->HideRows(2, 4); }, committed},
        {"HideRow below", none, [](TExStringGrid* g) { g->HideRow(5); }, stillOpen},
        {"UnHideRow above", [](TExStringGrid* g) { g->HideRow(1); }, [](TExStringGrid* g) { g->UnHideRow(1); },
         committed},
        {"UnHideRowsAll", [](TExStringGrid* g) { g->HideRows(1, 2); }, [](TExStringGrid* g) { g->UnHideRowsAll(); },
         committed},
        {"SetRowCount cutting the row", none, [](TExStringGrid* g) { g->SetRowCount(3); }, cancelled},
        {"SetRowCount longer", none, [](TExStringGrid* g) { g->SetRowCount(9); }, stillOpen},
        {"Sort by code", none, [](TExStringGrid* g) { g->Sort(1, sdDescending); }, committed},
        {"QSort by code", none,
         [](TExStringGrid* g) {
             g->SortSettings()->Column = 1;
             g->SortSettings()->Direction = sdDescending;
             g->QSort();
         },
         committed},
        {"MoveRow", none, [](TExStringGrid* g) { g->MoveRow(3, 1); }, committed},
        {"MoveRows", none, [](TExStringGrid* g) { g->MoveRows(1, 6, 2); }, committed},
        {"SwapRows", none, [](TExStringGrid* g) { g->SwapRows(1, 3); }, committed},
        // Grouped by an empty column: one header row above the rows, gone with UnGroup.
        {"UnGroup",
         [](TExStringGrid* g) {
             g->SetColCount(4);
             g->Group(3);
         },
         [](TExStringGrid* g) { g->UnGroup(); }, committed},
    };
    const std::pair<const char*, TEditorType> kinds[] = {
        {"text", edNormal}, {"combo-edit", edComboEdit}, {"spin", edSpinEdit}};
    for (auto [kindName, k] : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kindName << ": " << c.name);
            kind = k;
            Fill();
            const std::map<QString, QString> original = Values();
            c.before(grid);
            grid->SetFocus();
            grid->FocusCell(2, RowOf(QStringLiteral("k3")));
            TestInput::PressKey(grid, VK_F2);
            ASSERT_TRUE(grid->InEditMode());
            TWinControl* editor = Screen->ActiveControl();
            ASSERT_NE(editor, grid);
            TestInput::TypeText(editor, QStringLiteral("42"));
            const QString typed = editor->Text();  // "42", or "3042" typed after the text
            ASSERT_TRUE(typed.endsWith(QStringLiteral("42")));
            // The end of the edit is told with the row it was in, while it is there.
            std::vector<std::string> told;
            grid->OnEditCellDone = [&](TObject*, Integer ACol, Integer ARow) {
                told.push_back((grid->Cells(1, ARow) + u':' + grid->Cells(ACol, ARow)).toStdString());
            };

            c.op(grid);
            QCoreApplication::processEvents();
            EXPECT_EQ(grid->InEditMode(), c.outcome == stillOpen);
            EXPECT_EQ(editor->Visible(), c.outcome == stillOpen);
            if (c.outcome == stillOpen) {
                EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("k3"));
                TestInput::PressKey(Screen->ActiveControl(), VK_RETURN, {}, QStringLiteral("\r"));
                QCoreApplication::processEvents();
                EXPECT_FALSE(grid->InEditMode());
            }
            EXPECT_EQ(told, std::vector<std::string>{"k3:" + (c.outcome == cancelled ? QStringLiteral("30") : typed).toStdString()});
            grid->OnEditCellDone = nullptr;
            Expect_Values_Kept(original, Values(), typed, c.outcome);
            // The value typed lands in no other cell.
            for (Integer r = 0; r < grid->RowCount(); ++r)
                for (Integer col = 0; col < grid->ColCount(); ++col)
                    if (grid->Cells(col, r) == typed) {
                        EXPECT_EQ(grid->Cells(1, r), QStringLiteral("k3")) << col << "," << r;
                    }
        }
}
