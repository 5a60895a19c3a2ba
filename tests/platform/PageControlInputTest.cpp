// The page control worked as a user works it: its pages turned by clicks,
// keys and the wheel, and by the program, with a cell being edited on the
// page it leaves.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <QTabBar>
#include <QWidget>

#include <functional>

#include "Keys.h"
#include "Screenshot.h"
#include "platform/DrawGrid.h"
#include "platform/Form.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"
#include "platform/WidgetBridge.h"

namespace {

// A window as the LoRaWAN rules window is made: a page control with an
// Uplink and a Downlink page, each holding an editable grid, and an edit
// beside them.
struct TPagesWindow : ::testing::Test {
    TForm* form = nullptr;
    TPageControl* pages = nullptr;
    TTabSheet* up = nullptr;
    TTabSheet* down = nullptr;
    TStringGrid* upGrid = nullptr;
    TStringGrid* downGrid = nullptr;
    TEdit* edit = nullptr;
    void SetUp() override
    {
        form = new TForm(Application);
        form->SetClientSize(420, 300);
        pages = new TPageControl(form);
        pages->SetParent(form);
        pages->SetBounds(0, 0, 400, 240);
        for (const char* name : {"Uplink", "Downlink"}) {
            auto* sheet = new TTabSheet(form);
            sheet->SetPageControl(pages);
            sheet->SetCaption(QString::fromLatin1(name));
            auto* grid = new TStringGrid(form);
            grid->SetParent(sheet);
            grid->SetAlign(alClient);
            grid->SetOptions(grid->Options() | goEditing);
            (up == nullptr ? up : down) = sheet;
            (upGrid == nullptr ? upGrid : downGrid) = grid;
        }
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 260, 100, 21);
        pages->SetActivePage(up);
        form->Show();
        TestInput::ActivateWindow(form);
        keys::Turn();
    }
    void TearDown() override { delete form; }
    // The centre of a tab, in the page control's client coordinates.
    TPoint TabCentre(Integer Index) const
    {
        auto* bar = TWidgetBridge::Widget(pages)->findChild<QTabBar*>();
        const QPoint c = bar->mapTo(TWidgetBridge::Widget(pages), bar->tabRect(int(Index)).center());
        return {c.x(), c.y()};
    }
};

TEST_F(TPagesWindow, APageSwitchByAnyRoadEndsTheEditOfThePageItLeaves)
{
    // "ab" typed into an Uplink cell, the page switched, then "cd" and
    // Enter: the Uplink cell holds "ab", its editor closed; the keys went
    // where the focus went (the Downlink grid, or the tab row).
    struct TRoad {
        const char* what;
        std::function<void()> turn;
    };
    const TRoad roads[] = {
        {"a click on the tab", [&] { keys::Click(pages, TabCentre(1)); }},
        {"a quick click on the tab", [&] { keys::QuickClick(pages, TabCentre(1)); }},
        {"Ctrl+Tab", [&] { keys::Press(VK_TAB, ssCtrl, QStringLiteral("\t")); }},
        {"Ctrl+Page Down", [&] { keys::Press(VK_NEXT, ssCtrl); }},
        {"the program's ActivePage", [&] { pages->SetActivePage(down); }},
        {"the program's ActivePageIndex", [&] { pages->SetActivePageIndex(1); }},
        {"the program's SelectNextPage", [&] { pages->SelectNextPage(true); }},
        {"the Uplink tab hidden", [&] { up->SetTabVisible(false); }},
    };
    // No other control of the window takes the focus when the page with
    // the editor hides (as in the rules window).
    delete edit;
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.what);
        up->SetTabVisible(true);
        pages->SetActivePage(up);
        upGrid->SetCells(1, 1, QString());
        downGrid->SetCells(1, 1, QString());
        upGrid->SetFocus();
        keys::Turn();
        keys::Type(QStringLiteral("ab"));
        ASSERT_TRUE(upGrid->EditorMode());
        road.turn();
        keys::Turn();
        EXPECT_EQ(pages->ActivePage(), down);
        EXPECT_FALSE(upGrid->EditorMode());
        EXPECT_EQ(upGrid->Cells(1, 1), QStringLiteral("ab"));
        keys::Type(QStringLiteral("cd"));
        keys::Enter();
        EXPECT_EQ(upGrid->Cells(1, 1), QStringLiteral("ab")) << "the keys of the Downlink page reach no Uplink cell";
        EXPECT_TRUE(downGrid->Cells(1, 1).isEmpty() || downGrid->Cells(1, 1) == QStringLiteral("cd"));
        EXPECT_TRUE(pages->Focused() || downGrid->Focused() || downGrid->EditorMode()) << "the focus went with the page";
    }
}

TEST_F(TPagesWindow, TheWheelOverTheTabsTurnsThePagesOnlyWhileTheyHaveTheFocus)
{
    // The window hears the wheel and leaves it to the controls.
    Integer heard = 0;
    form->OnMouseWheel = [&](TObject*, TShiftState, Integer, TPoint, bool&) { ++heard; };
    Integer changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    keys::Turn();
    TestInput::Wheel(pages, -120, TabCentre(0));
    EXPECT_EQ(pages->ActivePage(), up);
    EXPECT_EQ(changes, 0);
    EXPECT_GE(heard, 1);
    // A click beside the tabs (the row's empty end, the frame) leaves the
    // focus where it is; a click on a tab gives the row the focus, and the
    // wheel then turns it.
    keys::Click(pages, {pages->Width() - 3, TabCentre(0).Y});
    keys::Click(pages, {pages->Width() - 2, pages->Height() / 2});
    EXPECT_TRUE(edit->Focused());
    keys::Click(pages, TabCentre(0));
    ASSERT_TRUE(pages->Focused());
    form->OnMouseWheel = nullptr;
    TestInput::Wheel(pages, -120, TabCentre(0));
    EXPECT_EQ(pages->ActivePage(), down);
    EXPECT_EQ(changes, 1);
}

TEST_F(TPagesWindow, TheKeysTurnThePagesFromInsideAPageAndTheArrowsWalkAFocusedRow)
{
    // A third page, and the middle one's tab hidden: the keys skip it.
    auto* third = new TTabSheet(form);
    third->SetPageControl(pages);
    third->SetCaption(QStringLiteral("Third"));
    down->SetTabVisible(false);
    bool allow = true;
    Integer changes = 0;
    pages->OnChanging = [&](TObject*, bool& Allow) { Allow = allow; };
    pages->OnChange = [&](TObject*) { ++changes; };
    upGrid->SetFocus();
    keys::Turn();
    struct TStep {
        Word key;
        TShiftState shift;
        TTabSheet* expected;
    };
    const TStep steps[] = {
        {VK_TAB, ssCtrl, third},
        {VK_TAB, ssCtrl, up},               // round to the first
        {VK_TAB, TShiftState(ssCtrl) | ssShift, third},
        {VK_PRIOR, ssCtrl, up},
        {VK_NEXT, ssCtrl, third},
    };
    for (const TStep& s : steps) {
        keys::Press(s.key, s.shift, s.key == VK_TAB ? QStringLiteral("\t") : QString());
        EXPECT_EQ(pages->ActivePage(), s.expected) << s.key;
    }
    EXPECT_EQ(changes, 5);
    allow = false;
    keys::Press(VK_NEXT, ssCtrl);
    EXPECT_EQ(pages->ActivePage(), third) << "OnChanging refused";
    allow = true;
    // The row with the focus: the arrows walk its visible tabs and stop at its ends.
    keys::Click(pages, TabCentre(2));
    ASSERT_TRUE(pages->Focused());
    testsupport::SaveScreenshot(GrabControl(pages), QStringLiteral("TPageControl-focused-tabs"));
    keys::Press(VK_RIGHT);
    EXPECT_EQ(pages->ActivePage(), third);
    keys::Press(VK_LEFT);
    EXPECT_EQ(pages->ActivePage(), up);
    keys::Press(VK_LEFT);
    EXPECT_EQ(pages->ActivePage(), up);
    keys::Press(VK_DOWN);
    EXPECT_EQ(pages->ActivePage(), third);
    EXPECT_TRUE(pages->Focused()) << "the arrows keep the focus on the row";
}

} // namespace
