// What the user types into a cell lands in that cell: the caret keys move
// the caret inside the open text editor and never take the edit to another
// cell, however the editor was opened and whether its text was selected.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct EditKeys : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(460, 160);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 460, 160);
        grid->SetColCount(5);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(90);
        grid->SetOptions(grid->Options() | goEditing);
        form->Show();
        TestInput::ActivateWindow(grid);
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    void Fill()
    {
        for (Integer r = 1; r < 5; ++r)
            for (Integer c = 1; c < 5; ++c)
                grid->SetCells(c, r, QStringLiteral("Rule%1%2").arg(c).arg(r));
    }
    QStringList All() const
    {
        QStringList s;
        for (Integer r = 0; r < grid->RowCount(); ++r)
            for (Integer c = 0; c < grid->ColCount(); ++c)
                s << grid->Cells(c, r);
        return s;
    }
    TPoint At(Integer c, Integer r, Integer dx) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {rc.Left + dx, (rc.Top + rc.Bottom) / 2};
    }
    // The control the user's keys go to now.
    TWinControl* Focused() const { return Screen->ActiveControl(); }
};

} // namespace

TEST_F(EditKeys, CaretKeysStayInTheCellAndTheTypedTextLandsThere)
{
    enum Open { byF2, byEnter, byClick, byTyping };
    struct Key {
        Word vk;
        TShiftState shift;
    };
    // The keys pressed, and what the cell then holds after "X" and Enter,
    // for a cell holding "Rule22" opened by F2, Enter or a click with its
    // text selected (EditSelectAll) or the caret at its end (without), and
    // opened by typing "q" in place of the text or after it.
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* selected;
        const char* end;
        const char* typedSelected;
        const char* typedEnd;
    };
    const Case cases[] = {
        {"Home", {{VK_HOME, {}}}, "XRule22", "XRule22", "Xq", "XRule22q"},
        {"End", {{VK_END, {}}}, "Rule22X", "Rule22X", "qX", "Rule22qX"},
        {"Left", {{VK_LEFT, {}}}, "Rule2X2", "Rule2X2", "Xq", "Rule22Xq"},
        {"Right", {{VK_RIGHT, {}}}, "Rule22X", "Rule22X", "qX", "Rule22qX"},
        {"Shift+Home", {{VK_HOME, ssShift}}, "XRule22", "X", "X", "X"},
        {"Shift+End", {{VK_END, ssShift}}, "X", "Rule22X", "qX", "Rule22qX"},
        // Left at the text's start and Right at its end stay in the cell too.
        {"Home Left", {{VK_HOME, {}}, {VK_LEFT, {}}}, "XRule22", "XRule22", "Xq", "XRule22q"},
        {"End Right", {{VK_END, {}}, {VK_RIGHT, {}}}, "Rule22X", "Rule22X", "qX", "Rule22qX"},
        {"Home Home", {{VK_HOME, {}}, {VK_HOME, {}}}, "XRule22", "XRule22", "Xq", "XRule22q"},
        {"End End", {{VK_END, {}}, {VK_END, {}}}, "Rule22X", "Rule22X", "qX", "Rule22qX"},
    };
    for (bool selectAll : {true, false})
        for (Open open : {byF2, byEnter, byClick, byTyping})
            for (const Case& k : cases) {
                SCOPED_TRACE(testing::Message() << k.name << ", opened " << int(open) << ", EditSelectAll " << selectAll);
                grid->Navigation()->SetEditSelectAll(selectAll);
                Fill();
                grid->FocusCell(2, 2);
                switch (open) {
                case byF2: TestInput::PressKey(grid, VK_F2); break;
                case byEnter: TestInput::PressKey(grid, VK_RETURN, {}, QStringLiteral("\r")); break;
                case byClick: TestInput::Click(grid, At(2, 2, 45)); break;
                case byTyping: TestInput::TypeText(grid, QStringLiteral("q")); break;
                }
                ASSERT_EQ(Focused(), grid->GetNormalEdit());
                QStringList before = All();
                for (const Key& key : k.keys)
                    TestInput::PressKey(Focused(), key.vk, key.shift);
                EXPECT_EQ(Focused(), grid->GetNormalEdit());
                EXPECT_EQ(grid->Col(), 2);
                TestInput::TypeText(Focused(), QStringLiteral("X"));
                TestInput::PressKey(Focused(), VK_RETURN, {}, QStringLiteral("\r"));
                QCoreApplication::processEvents();
                const char* expected = open == byTyping ? (selectAll ? k.typedSelected : k.typedEnd)
                                                        : (selectAll ? k.selected : k.end);
                const QString want = QString::fromLatin1(expected);
                EXPECT_EQ(grid->Cells(2, 2), want);
                before[2 * grid->ColCount() + 2] = want;
                EXPECT_EQ(All(), before);  // no other cell changed
                EXPECT_FALSE(grid->InEditMode());
            }
}

// With Navigation.CursorWalkEditor, Left at the text's start and Right at
// its end leave the cell when the key comes up, never while it is down.
TEST_F(EditKeys, CursorWalkLeavesAtKeyUpOnly)
{
    grid->Navigation()->SetCursorWalkEditor(true);
    struct Case {
        Word edge, walk;
        Integer to;
    } cases[] = {{VK_HOME, VK_LEFT, 1}, {VK_END, VK_RIGHT, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to);
        Fill();
        grid->FocusCell(2, 2);
        TestInput::PressKey(grid, VK_F2);
        TestInput::PressKey(Focused(), k.edge);
        TestInput::KeyDown(Focused(), k.walk);
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(Focused(), grid->GetNormalEdit());
        TestInput::KeyUp(Focused(), k.walk);
        EXPECT_EQ(grid->Col(), k.to);
        // CursorWalkAlwaysEdit: the next cell's editor is open, its text selected.
        ASSERT_EQ(Focused(), grid->GetNormalEdit());
        TestInput::TypeText(Focused(), QStringLiteral("X"));
        TestInput::PressKey(Focused(), VK_RETURN, {}, QStringLiteral("\r"));
        EXPECT_EQ(grid->Cells(k.to, 2), QStringLiteral("X"));
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("Rule22"));
    }
}
