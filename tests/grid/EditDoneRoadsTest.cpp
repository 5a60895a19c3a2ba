// Every road that ends an edit and keeps its value announces it once, with
// the cell it was typed in: Enter, Tab, an arrow, a click on another cell of
// the same grid, and a click on another control. Keys and clicks are a
// person's: down and up, press and release, with the event loop between.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/editors/GridSpecialEditors.h"
#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Keys.h"

#include "EditorKindProps.h"

namespace {

struct EditDoneRoads : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    TEdit* other = nullptr;
    TEditorType kind = edNormal;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(420, 230);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 420, 200);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(100);
        grid->SetOptions(grid->Options() | goEditing | goTabs);
        grid->OnGetEditorType = [this](TObject*, Integer ACol, Integer, TEditorType& E) {
            if (ACol == 2)
                E = kind;
        };
        Give_Editor_Props(grid, kind, QStringLiteral("7"));
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(0, 204, 100, 22);
        form->Show();
        TestInput::ActivateWindow(grid);
        keys::Turn();
    }
    void TearDown() override { delete form; }
    TPoint Centre(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
};

} // namespace

TEST_F(EditDoneRoads, EveryRoadThatKeepsTheValueAnnouncesTheEditedCellOnce)
{
    const struct {
        const char* name;
        std::function<void(EditDoneRoads&)> leave;
        bool leave_to_other;
    } roads[] = {
        {"Enter", [](EditDoneRoads&) { keys::Enter(); }, false},
        {"Tab", [](EditDoneRoads&) { keys::Press(VK_TAB); }, false},
        {"Down", [](EditDoneRoads&) { keys::Press(VK_DOWN); }, false},
        {"a click on another cell", [](EditDoneRoads& t) { keys::Click(t.grid, t.Centre(3, 3)); }, false},
        {"a quick click on another cell", [](EditDoneRoads& t) { keys::QuickClick(t.grid, t.Centre(3, 3)); }, false},
        {"a click on another control", [](EditDoneRoads& t) { keys::Click(t.other); }, true},
        {"a quick click on another control", [](EditDoneRoads& t) { keys::QuickClick(t.other); }, true},
    };
    const std::pair<const char*, TEditorType> kinds[] = {
        {"text", edNormal}, {"combo-edit", edComboEdit}, {"spin", edSpinEdit}};
    for (auto [kindName, k] : kinds)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(kindName) + ", " + road.name);
            kind = k;
            for (Integer r = 1; r < 5; ++r)
                grid->SetCells(2, r, QString::number(r));
            grid->SetFocus();
            grid->FocusCell(2, 2);
            keys::Turn();
            keys::Type(QStringLiteral("12"));  // typing opens the editor
            ASSERT_TRUE(grid->InEditMode());
            std::vector<std::string> told;
            grid->OnEditCellDone = [&](TObject*, Integer ACol, Integer ARow) {
                told.push_back(QStringLiteral("%1,%2:%3").arg(ACol).arg(ARow).arg(grid->Cells(ACol, ARow)).toStdString());
            };
            road.leave(*this);
            keys::Turn();
            // (Tab opens the next cell's editor.)
            EXPECT_FALSE(grid->InEditMode() && grid->Col() == 2 && grid->Row() == 2);
            EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("12"));
            EXPECT_EQ(told, std::vector<std::string>{"2,2:12"});
            // The focus is where the road took it: the other control, or the
            // grid (or, after Tab, the next cell's editor).
            TWinControl* focus = Screen->ActiveControl();
            if (road.leave_to_other)
                EXPECT_EQ(focus, other);
            else
                EXPECT_TRUE(focus == grid || (focus != nullptr && focus->Visible() && grid->ContainsControl(focus)));
            grid->OnEditCellDone = nullptr;
        }
}
