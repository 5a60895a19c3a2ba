// An edit that is open while the program moves, hides or removes rows ends
// before the rows move: what was typed goes into the row it was typed in,
// wherever that row goes, and is dropped only with a row that is removed.
// An operation that moves only rows below the edited one leaves the edit
// open. So do operations that change cells in place (merging, fixed
// counts, a search, a filter that hides every row): the edit ends first,
// committed in its cell, and no key afterwards writes into another.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/dropdown/ExDropDown.h"
#include "grid/editors/GridSpecialEditors.h"
#include "grid/features/ExGridPanels.h"
#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EditorKindProps.h"
#include "Keys.h"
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
        grid->SplitAllCells();
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SearchFooter()->SetVisible(false);
        grid->SetColCount(3);
        grid->SetRowCount(7);
        for (Integer r = 1; r < 7; ++r) {
            grid->SetCells(1, r, QStringLiteral("k%1").arg(r));
            grid->SetCells(2, r, QString::number(r * 10));
        }
    }
    // Every row's value by its key, hidden rows included: each cell's own
    // text, also under a merged area.
    std::map<QString, QString> Values()
    {
        grid->UnHideRowsAll();
        std::map<QString, QString> m;
        for (Integer r = 1; r < grid->RowCount(); ++r)
            if (!grid->GridCells(1, r).isEmpty())
                m[grid->GridCells(1, r)] = grid->GridCells(2, r);
        return m;
    }
    Integer RowOf(const QString& Key)
    {
        for (Integer r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(1, r) == Key)
                return r;
        return -1;
    }
    // Each case with each editor kind: k3's value typed into while the
    // operation runs, kept or dropped as the case says.
    template <size_t N>
    void RunCases(const TMoveCase (&cases)[N])
    {
        const std::pair<const char*, TEditorType> kinds[] = {
            {"text", edNormal}, {"combo-edit", edComboEdit}, {"spin", edSpinEdit}};
        for (auto [kindName, k] : kinds)
            for (const TMoveCase& c : cases) {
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
                EXPECT_EQ(grid->InEditMode(), c.outcome == TEditOutcome::stillOpen);
                EXPECT_EQ(editor->Visible(), c.outcome == TEditOutcome::stillOpen);
                if (c.outcome == TEditOutcome::stillOpen) {
                    EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("k3"));
                    TestInput::PressKey(Screen->ActiveControl(), VK_RETURN, {}, QStringLiteral("\r"));
                    QCoreApplication::processEvents();
                    EXPECT_FALSE(grid->InEditMode());
                } else {
                    // The edit is over: the keys go to the grid.
                    EXPECT_EQ(Screen->ActiveControl(), grid);
                }
                const QString value = c.outcome == TEditOutcome::cancelled ? QStringLiteral("30") : typed;
                EXPECT_EQ(told, std::vector<std::string>{"k3:" + value.toStdString()});
                grid->OnEditCellDone = nullptr;
                // An Escape or Enter now writes nothing the edit did not.
                const std::map<QString, QString> after = Values();
                TestInput::PressKey(grid, VK_ESCAPE);
                TestInput::PressKey(grid, VK_RETURN, {}, QStringLiteral("\r"));
                TestInput::PressKey(Screen->ActiveControl(), VK_ESCAPE);
                QCoreApplication::processEvents();
                EXPECT_EQ(Values(), after);
                Expect_Values_Kept(original, Values(), typed, c.outcome);
                // The value typed lands in no other cell.
                for (Integer r = 0; r < grid->RowCount(); ++r)
                    for (Integer col = 0; col < grid->ColCount(); ++col)
                        if (grid->GridCells(col, r) == typed) {
                            EXPECT_EQ(grid->GridCells(1, r), QStringLiteral("k3")) << col << "," << r;
                        }
            }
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
    RunCases(cases);
}

// Cells that change by code without their rows moving end the edit the same
// way: merged over it or split, made fixed, a search moving on, a filter
// that leaves no row.
TEST_F(RowsUnderEditor, CellsChangedByCodeEndTheEditFirst)
{
    using Case = TMoveCase;
    constexpr auto committed = TEditOutcome::committed;
    constexpr auto stillOpen = TEditOutcome::stillOpen;
    auto none = [](TExStringGrid*) {};
    // The search text typed into the bar's box, as the user gives it.
    auto type_search = [](TExStringGrid* g) {
        g->SearchFooter()->SetVisible(true);
        g->SearchPanel()->Edit()->SetFocus();
        TestInput::TypeText(g->SearchPanel()->Edit(), QStringLiteral("k"));
    };
    const Case cases[] = {
        {"MergeCells from the row above over it", none, [](TExStringGrid* g) { g->MergeCells(2, 2, 1, 2); },
         committed},
        {"MergeCells with its base left of it", none, [](TExStringGrid* g) { g->MergeCells(1, 3, 2, 1); }, committed},
        {"MergeCells from it down", none, [](TExStringGrid* g) { g->MergeCells(2, 3, 1, 2); }, committed},
        {"MergeCells elsewhere", none, [](TExStringGrid* g) { g->MergeCells(1, 5, 2, 2); }, stillOpen},
        {"SplitCells of its area", [](TExStringGrid* g) { g->MergeCells(2, 3, 1, 2); },
         [](TExStringGrid* g) { g->SplitCells(2, 3); }, committed},
        {"SetFixedRows over its row", none, [](TExStringGrid* g) { g->SetFixedRows(4); }, committed},
        {"SetFixedCols over its column",
         [](TExStringGrid* g) {
             g->SetColCount(4);
             g->SetCells(3, 0, QStringLiteral("more"));
         },
         [](TExStringGrid* g) { g->SetFixedCols(3); }, committed},
        {"Find next of the search bar", type_search,
         [](TExStringGrid* g) {
             TestInput::Click(g->SearchPanel()->ForwardButton());
             EXPECT_EQ(g->Row(), g->LastSearchCell().Y);  // on to the cell found
         },
         committed},
        {"Find next by a quick click", type_search,
         [](TExStringGrid* g) {
             keys::QuickClick(g->SearchPanel()->ForwardButton());
             EXPECT_EQ(g->Row(), g->LastSearchCell().Y);
         },
         committed},
        {"a filter no row passes",
         none,
         [](TExStringGrid* g) {
             TFilterData* f = g->Filter()->Add();
             f->Column = 1;
             f->Condition = QStringLiteral("zzz");
             g->ApplyFilter();
             ASSERT_EQ(g->RowCount(), 1);
             // A row put in by code opens with its own text, which Enter keeps.
             const auto told = g->OnEditCellDone;
             g->OnEditCellDone = nullptr;
             g->InsertRows(1, 1);
             g->SetFocus();
             TestInput::PressKey(g, VK_F2);
             if (TWinControl* ed = Screen->ActiveControl(); ed != g) {
                 EXPECT_EQ(ed->Text(), QString());
             }
             TestInput::PressKey(Screen->ActiveControl(), VK_RETURN, {}, QStringLiteral("\r"));
             EXPECT_EQ(g->GridCells(2, 1), QString());
             QCoreApplication::processEvents();
             g->OnEditCellDone = told;
             g->RemoveRows(1, 1);
             g->RemoveLastFilter();
         },
         committed},
    };
    RunCases(cases);
}

// An editor whose list is down when code changes the rows: the list closes
// with the edit, and the focus goes back to the grid, where the next key
// moves the current cell.
TEST_F(RowsUnderEditor, AnEditorsOpenListClosesWithTheEditAndTheGridHasTheKeys)
{
    const TEditorType kinds[] = {edComboList, edCalculatorDropDown, edMemoDropDown};
    for (TEditorType k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        kind = k;
        Fill();
        grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
            grid->ClearComboString();
            grid->AddComboString(QStringLiteral("30"));
            grid->AddComboString(QStringLiteral("42"));
        };
        TestInput::ActivateWindow(grid);
        grid->SetFocus();
        grid->FocusCell(2, 3);
        TestInput::PressKey(grid, VK_F2);
        ASSERT_TRUE(grid->InEditMode());
        TWinControl* editor = Screen->ActiveControl();
        ASSERT_NE(editor, grid);
        TestInput::PressKey(editor, VK_DOWN, ssAlt);
        QCoreApplication::processEvents();
        auto* combo = dynamic_cast<TCustomComboBox*>(editor);
        auto* dropdown = dynamic_cast<TExCustomDropDown*>(editor);
        ASSERT_TRUE(combo != nullptr ? combo->DroppedDown() : dropdown != nullptr && dropdown->DroppedDown());

        grid->InsertRows(1, 1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->InEditMode());
        EXPECT_FALSE(editor->Visible());
        EXPECT_FALSE(combo != nullptr ? combo->DroppedDown() : dropdown->DroppedDown());
        // The combo's list is a popup of the window, the dropdown's a window
        // of its own, which the test's window system does not activate the
        // grid's window again after: the window's focus is on the grid.
        TWinControl* focus = combo != nullptr ? Screen->ActiveControl() : form->ActiveControl();
        ASSERT_EQ(focus, grid);
        EXPECT_EQ(grid->GridCells(2, 4).toDouble(), 30);  // the value the edit opened with
        TestInput::PressKey(focus, VK_DOWN);
        EXPECT_EQ(grid->Row(), 5);
    }
}
