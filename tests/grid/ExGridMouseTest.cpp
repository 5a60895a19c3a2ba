// The grid worked by mouse as a user works a rule table: clicks select and
// fire OnClickCell, a press on an "Y"/"N" check box flips it, header
// borders size and auto-size columns, double clicks and the right button
// fire their events, the editor opens on the current cell, hover rows
// follow the mouse, and cell hints show the cell's text or the
// application's, and go as soon as the mouse reaches another cell.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/columns/ExColumnGrid.h"
#include "grid/input/HTMLHintWindow.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "Keys.h"
#include "Screenshot.h"

namespace {

// A rule table: 0 the row number, 1 Enable ("Y"/"N" data check box),
// 2 Mnemonic (text), 3 Type (fixed list), 4 Unit (editable list), 5 Note.
struct MouseTable : ::testing::Test {
    // TearDown deletes only the form. The grid is created with the form as its owner and parent,
    // and the test never deletes it itself.
    TForm* form = nullptr;
    TExColumnGrid* grid = nullptr;
    // Records the OnCanClickCell, OnClickCell, OnCheckBoxClick and OnDblClickCell calls in the
    // order they fire, each as a kind and "col,row". Tests can then compare the whole sequence,
    // such as {"can 2,3", "click 2,3"}.
    std::vector<QString> events;
    // Builds a 520 by 200 form with the grid filling it: six columns and five rows. Row 0 serves
    // as the header that the tests press on, and rows 1 to 4 hold data.
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(520, 200);
        grid = new TExColumnGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 520, 200);
        grid->SetColCount(6);
        grid->SetRowCount(5);
        // Editing is needed for the editor tests and column sizing for the header border tests.
        // Both flags are added to the grid's existing options.
        grid->SetOptions(grid->Options() | goEditing | goColSizing);
        TGridColumnCollection* cols = grid->Columns();
        const char* const heads[] = {"#", "Enable", "Mnemonic", "Type", "Unit", "Note"};
        // The widths add up to 500 pixels, inside the grid's 520. Column 0's width of 30 is also
        // the x of the fixed-column border used later.
        const Integer widths[] = {30, 60, 120, 90, 90, 110};
        for (Integer c = 0; c < 6; ++c) {
            cols->Items(c)->SetHeader(QString::fromLatin1(heads[c]));
            cols->Items(c)->SetWidth(widths[c]);
        }
        // In column 1 the cell text is the check state: "Y" is checked, "N" is not. The box is
        // centred in the cell.
        cols->Items(1)->SetEditor(edDataCheckBox);
        cols->Items(1)->SetAlignment(taCenter);
        // Column 3 offers only its four list entries. Column 4's list can also be typed into.
        cols->Items(3)->SetEditor(edComboList);
        for (const char* t : {"BOOL", "UINT8", "UINT16", "FLOAT"})
            cols->Items(3)->ComboItems()->Add(QString::fromLatin1(t));
        cols->Items(4)->SetEditor(edComboEdit);
        for (const char* t : {"W", "kW", "MW"})
            cols->Items(4)->ComboItems()->Add(QString::fromLatin1(t));
        // Odd rows get "Y" and even rows get "N": rows 1 and 3 start checked, rows 2 and 4
        // unchecked. The check box test relies on this when it expects row 1 to become "N" and row
        // 2 "Y".
        for (Integer r = 1; r < 5; ++r) {
            grid->SetCells(0, r, QString::number(r));
            grid->SetCells(1, r, r % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
            grid->SetCells(2, r, QStringLiteral("Rule %1").arg(r));
            grid->SetCells(3, r, QStringLiteral("UINT16"));
            grid->SetCells(4, r, QStringLiteral("kW"));
            grid->SetCells(5, r, QStringLiteral("note"));
        }
        // The handlers receive the row before the column but record the column first.
        // OnCheckBoxClick takes the column first. This handler leaves Allow as it is, so presses
        // go through.
        grid->OnCanClickCell = [this](TObject*, Integer R, Integer C, bool&) {
            events.push_back(QStringLiteral("can %1,%2").arg(C).arg(R));
        };
        grid->OnClickCell = [this](TObject*, Integer R, Integer C) {
            events.push_back(QStringLiteral("click %1,%2").arg(C).arg(R));
        };
        // The state is written as 0 or 1, which is the form the expectations use.
        grid->OnCheckBoxClick = [this](TObject*, Integer C, Integer R, bool State) {
            events.push_back(QStringLiteral("check %1,%2 %3").arg(C).arg(R).arg(State));
        };
        grid->OnDblClickCell = [this](TObject*, Integer R, Integer C) {
            events.push_back(QStringLiteral("dbl %1,%2").arg(C).arg(R));
        };
        // The form is shown before SetFocus so that key presses sent later reach the grid.
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    TGridColumnItem* Item(Integer i) const { return grid->Columns()->Items(i); }
    // Uses the integer midpoint of the cell's rectangle. For example, a cell spanning x 90 to 210
    // and y 20 to 40 gives (150, 30).
    TPoint Center(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // Counts either the in-place editor or a visible combo box as an open editor, so the list
    // columns 3 and 4 are covered too.
    bool EditorShown() const
    {
        return grid->EditorMode() || (grid->Combobox() != nullptr && grid->Combobox()->Visible());
    }
};

} // namespace

TEST_F(MouseTable, ClickSelectsTheCellAfterAskingAndReportsIt)
{
    // The cell is not current before the press, so one click only selects it. The test expects no
    // editor.
    TestInput::Click(grid, Center(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(events, (std::vector<QString>{"can 2,3", "click 2,3"}));
    EXPECT_FALSE(EditorShown());
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExColumnGrid-mouse-cell-selected"));

    // A refusal swallows the press: no selection, no click.
    events.clear();
    // The replacing handler refuses every press and records nothing itself. An empty list
    // therefore shows that OnClickCell did not fire, and the unchanged Col and Row show the press
    // selected nothing.
    grid->OnCanClickCell = [](TObject*, Integer, Integer, bool& Allow) { Allow = false; };
    TestInput::Click(grid, Center(4, 1));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(MouseTable, PressOnCheckCellFlipsYesNoAndReportsTheCheckBoxOnly)
{
    // Grabbed before any press, so the check box of row 1 can be compared as it was drawn while
    // still "Y".
    const QImage before = GrabControl(grid);
    // Row 1 goes from "Y" to "N", and the event carries state 0. No "click" entry is expected: the
    // check box press reports only itself after OnCanClickCell.
    TestInput::Click(grid, Center(1, 1));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("N"));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(events, (std::vector<QString>{"can 1,1", "check 1,1 0"}));
    // Row 2 goes from "N" to "Y", reported with state 1.
    TestInput::Click(grid, Center(1, 2));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Y"));
    EXPECT_EQ(events.back(), QStringLiteral("check 1,2 1"));
    const QImage after = GrabControl(grid);
    testsupport::SaveScreenshot(after, QStringLiteral("TExColumnGrid-mouse-check-flipped"));
    // The box of row 1 is drawn differently now.
    const TRect r = grid->CellRect(1, 1);
    // Both images are grabbed from the grid, so cell coordinates index them directly. Both loops
    // stop at the first pixel that differs.
    bool differs = false;
    for (Integer x = r.Left; x < r.Right && !differs; ++x)
        for (Integer y = r.Top; y < r.Bottom && !differs; ++y)
            differs = before.pixel(x, y) != after.pixel(x, y);
    EXPECT_TRUE(differs);

    // A read-only column selects the cell and reports a plain click.
    events.clear();
    // With the column read-only, row 3 keeps its "Y". The press instead takes the ordinary path of
    // asking, selecting and clicking.
    Item(1)->SetReadOnly(true);
    TestInput::Click(grid, Center(1, 3));
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("Y"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(events, (std::vector<QString>{"can 1,3", "click 1,3"}));
}

TEST_F(MouseTable, HeaderPressNearABorderSizesAndIsNoClick)
{
    // The header cell of column 2, which is 120 pixels wide.
    const TRect r = grid->CellRect(2, 0);
    struct Case {
        Integer x;
        bool sizing;
        bool click;
    };
    // Presses 2 and 3 pixels inside a border count as sizing while goColSizing is on. A press 5
    // pixels inside counts as a click. With sizing off, the same near-border presses are plain
    // clicks.
    const Case cases[] = {{r.Right - 2, true, false}, {r.Left + 3, true, false}, {r.Right - 5, true, true},
                          {r.Right - 2, false, true}, {r.Left + 3, false, true}};
    // Each case sets or clears goColSizing before its press, so the cases do not depend on one
    // another's order.
    for (const Case& c : cases) {
        // Clears only the sizing flag and leaves the other options as they are.
        grid->SetOptions(c.sizing ? grid->Options() | goColSizing : grid->Options() & ~TGridOptions(goColSizing));
        events.clear();
        TestInput::Click(grid, {c.x, (r.Top + r.Bottom) / 2});
        // Checks the last entry because "can" may be recorded before "click". An empty list counts
        // as no click.
        const bool clicked = !events.empty() && events.back().startsWith(QLatin1String("click"));
        EXPECT_EQ(clicked, c.click) << "x " << c.x << " sizing " << c.sizing;
    }
}

TEST_F(MouseTable, DraggingAHeaderBorderSizesTheColumnUnlessRefused)
{
    std::vector<Integer> sizing;
    // Records each width reported while the border is being dragged.
    grid->OnColumnSizing = [&](TObject*, Integer, Integer Size) { sizing.push_back(Size); };
    // Turns on the hint that shows the column width during the drag.
    grid->SetHintShowSizing(true);
    const TRect r = grid->CellRect(2, 0);
    const Integer y = (r.Top + r.Bottom) / 2;
    // Pressing exactly on the right border of column 2 and moving 30 pixels right should take it
    // from 120 to 150.
    TestInput::MouseDown(grid, mbLeft, {r.Right, y});
    TestInput::MouseMove(grid, {r.Right + 30, y}, TShiftState(ssLeft));
    // The hint is expected to show the last width reported. If nothing was reported, -1 is used,
    // which no hint text matches, so the check fails.
    EXPECT_EQ(grid->ScrollHintText(), QStringLiteral("cw=<b>%1</b>").arg(sizing.empty() ? -1 : sizing.back()));
    TestInput::MouseUp(grid, mbLeft, {r.Right + 30, y});
    EXPECT_EQ(grid->ColWidths(2), 150);
    ASSERT_FALSE(sizing.empty());
    EXPECT_EQ(sizing.back(), 150);
    EXPECT_FALSE(grid->ScrollHintShowing());

    // OnColumnSize says no: the border does not move.
    grid->OnColumnSize = [](TObject*, Integer ACol, bool& Allow) { Allow = ACol != 3; };
    const TRect r3 = grid->CellRect(3, 0);
    TestInput::MouseDown(grid, mbLeft, {r3.Right, y});
    TestInput::MouseMove(grid, {r3.Right + 30, y}, TShiftState(ssLeft));
    TestInput::MouseUp(grid, mbLeft, {r3.Right + 30, y});
    EXPECT_EQ(grid->ColWidths(3), 90);
}

TEST_F(MouseTable, DoubleClicksReportTheCellAndAutoSizeAtHeaderBorders)
{
    // Only the last entry is checked, because the presses of the double click may record "can" and
    // "click" first.
    TestInput::DblClick(grid, Center(2, 2));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), QStringLiteral("dbl 2,2"));

    // Text longer than column 2's 120 pixels, so auto-sizing has to widen it.
    grid->SetCells(2, 3, QStringLiteral("A much longer mnemonic text"));
    std::vector<Integer> ended;
    grid->OnEndColumnSize = [&](TObject*, Integer ACol) { ended.push_back(ACol); };
    const TRect r = grid->CellRect(2, 0);
    // A double click one pixel inside the right border of header cell 2 auto-sizes that column.
    // The test expects OnEndColumnSize exactly once, for column 2.
    TestInput::DblClick(grid, {r.Right - 1, (r.Top + r.Bottom) / 2});
    const Integer sized = grid->ColWidths(2);
    EXPECT_GT(sized, 120);
    EXPECT_EQ(ended, std::vector<Integer>{2});
    // Auto-sizing directly again must give the same width. This shows the width the double click
    // left is the auto-sized one.
    grid->AutoSizeCol(2, 0);
    EXPECT_EQ(grid->ColWidths(2), sized);  // the release took nothing back
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExColumnGrid-mouse-autosized-column"));

    // Near the left border of header cell 4 the column on its left is sized;
    // a refusal leaves it.
    grid->OnColumnSize = [](TObject*, Integer, bool& Allow) { Allow = false; };
    grid->SetCells(3, 2, QStringLiteral("A very long type name indeed"));
    const TRect r4 = grid->CellRect(4, 0);
    TestInput::DblClick(grid, {r4.Left + 1, (r4.Top + r4.Bottom) / 2});
    EXPECT_EQ(grid->ColWidths(3), 90);
    grid->OnColumnSize = nullptr;
    // Reads the header rectangle again, so the press follows column 4's left border as it now
    // lies.
    TestInput::DblClick(grid, {grid->CellRect(4, 0).Left + 1, (r4.Top + r4.Bottom) / 2});
    EXPECT_GT(grid->ColWidths(3), 90);
}

TEST_F(MouseTable, EditorOpensOnTheCurrentCellOrAtOnceWithDirectEdit)
{
    // The first click makes (2, 1) current without opening the editor. The second click on the
    // now-current cell opens it.
    TestInput::Click(grid, Center(2, 1));
    EXPECT_FALSE(EditorShown());
    TestInput::Click(grid, Center(2, 1));
    EXPECT_TRUE(grid->EditorMode());
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExColumnGrid-mouse-editor-open"));
    // Escape is sent to the in-place edit, so the next part starts with no edit in progress.
    TestInput::PressKey(grid->GetNormalEdit(), VK_ESCAPE);

    // With direct editing, one click on a cell that was not current opens the editor at once, as
    // row 3 shows.
    grid->MouseActions()->SetDirectEdit(true);
    TestInput::Click(grid, Center(2, 3));
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 3);
    TestInput::PressKey(grid->GetNormalEdit(), VK_ESCAPE);
    // Makes sure no editor is left open before the edge press.
    grid->HideInplaceEdit();
    // Within 4 pixels of the cell's edge the press only selects.
    const TRect r = grid->CellRect(2, 4);
    // Two pixels from the left edge of (2, 4), which is inside the 4-pixel band, so only the
    // selection follows.
    TestInput::Click(grid, {r.Left + 2, (r.Top + r.Bottom) / 2});
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(MouseTable, RightButtonReportsAndSelectsOnRequest)
{
    std::vector<QString> right;
    grid->OnRightClickCell = [&](TObject*, Integer R, Integer C) { right.push_back(QStringLiteral("%1,%2").arg(C).arg(R)); };
    // The right-button press reports (3, 2) to OnRightClickCell. The current row stays 1, the row
    // the fixture started on.
    TestInput::Click(grid, Center(3, 2), mbRight);
    EXPECT_EQ(right, std::vector<QString>{"3,2"});
    EXPECT_EQ(grid->Row(), 1);  // not selected without SelectOnRightClick

    // With SelectOnRightClick, the right-button press also moves the current cell to (3, 4).
    grid->MouseActions()->SetSelectOnRightClick(true);
    TestInput::Click(grid, Center(3, 4), mbRight);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    // With no handler the grid's own press and release select, without
    // the press handler's events.
    grid->OnRightClickCell = nullptr;
    events.clear();
    // The events list stays empty: the right button's own selecting does not go through
    // OnCanClickCell or OnClickCell.
    TestInput::Click(grid, Center(2, 2), mbRight);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(MouseTable, HoverRowFollowsTheMouseAndLeavesWithIt)
{
    // A red hover colour is chosen so that one pixel can show which row is drawn hovered.
    grid->SetHoverRow(true);
    grid->SetHoverRowColor(clRed);
    // Moving over any cell of row 3 makes row 3 the hover row.
    TestInput::MouseMove(grid, Center(2, 3));
    EXPECT_EQ(grid->HoverRowIdx(), 3);
    const QImage shot = GrabControl(grid);
    testsupport::SaveScreenshot(shot, QStringLiteral("TExColumnGrid-mouse-hover-row"));
    const TRect r = grid->CellRect(5, 3);
    // The sample point sits 3 pixels in from the lower left corner of the Note cell. Row 3 must be
    // red there, and the same point in row 2 must not.
    EXPECT_EQ(QColor(shot.pixel(r.Left + 3, r.Bottom - 3)), QColor(Qt::red));
    const TRect other = grid->CellRect(5, 2);
    EXPECT_NE(QColor(shot.pixel(other.Left + 3, other.Bottom - 3)), QColor(Qt::red));
    // Leaving the grid resets the hover row to -1.
    TestInput::MouseLeave(grid);
    EXPECT_EQ(grid->HoverRowIdx(), -1);
}

TEST_F(MouseTable, FixedCellHoverAndFixedColumnBorder)
{
    // Only fixed rows hover here, so the header cell (2, 0) is reported and leaving resets it to
    // (-1, -1).
    grid->SetHoverFixedCells(hfFixedRows);
    TestInput::MouseMove(grid, Center(2, 0));
    EXPECT_EQ(grid->HoverFixedCell(), (TPoint{2, 0}));
    TestInput::MouseLeave(grid);
    EXPECT_EQ(grid->HoverFixedCell(), (TPoint{-1, -1}));

    grid->MouseActions()->SetSizeFixedCol(true);
    const Integer border = grid->ColWidths(0);  // 30
    // Moves across x 27 to 33 around the border at 30. The border state must be on for x 28 to 32,
    // where the distance is under 3, and off at 27 and 33.
    for (Integer dx = -3; dx <= 3; ++dx) {
        TestInput::MouseMove(grid, {border + dx, Center(1, 2).Y});
        EXPECT_EQ(grid->SizeFixedBorder(), std::abs(dx) < 3) << dx;
    }
    // Dragging that border sizes the fixed column to the mouse.
    std::vector<Integer> ended;
    grid->OnEndColumnSize = [&](TObject*, Integer ACol) { ended.push_back(ACol); };
    const Integer y = Center(1, 2).Y;
    // Moving onto the border first puts the grid in the border state, so the following press
    // starts a sizing drag.
    TestInput::MouseMove(grid, {border, y});
    TestInput::MouseDown(grid, mbLeft, {border, y});
    TestInput::MouseMove(grid, {55, y}, TShiftState(ssLeft));
    // Released at x 55 with the column's left edge at 0, the fixed column is expected to be 55
    // wide. OnEndColumnSize is expected to name column 0 once.
    TestInput::MouseUp(grid, mbLeft, {55, y});
    EXPECT_EQ(grid->ColWidths(0), 55);
    EXPECT_EQ(ended, std::vector<Integer>{0});
    EXPECT_EQ(grid->Row(), 1);  // no cell was selected by it
}

TEST_F(MouseTable, CellHintShowsTheTextAndTheApplicationsWord)
{
    // Both ShowHint and HintShowCells are switched on, so a resting mouse brings up the cell's own
    // text as the hint.
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    grid->SetCells(2, 2, QStringLiteral("<b>Temp</b> sensor"));
    std::vector<QString> seen;
    // The handler sees the hint with its tags already removed, as the expected "2,2 Temp sensor"
    // shows. It replaces the text only for column 4.
    grid->OnGridHint = [&](TObject*, Integer R, Integer C, QString& Hint) {
        seen.push_back(QStringLiteral("%1,%2 %3").arg(C).arg(R).arg(Hint));
        if (C == 4)
            Hint = QStringLiteral("Unit of the value");
    };
    const TPoint p = Center(2, 2);
    TestInput::MouseMove(grid, p);
    // Asks the application to show the hint at the mouse's screen point, as its timer would after
    // the mouse rests.
    Application->ActivateHint(grid->ClientToScreen(p));
    THintWindow* w = Application->CurrentHintWindow();
    ASSERT_NE(w, nullptr);
    // The bold tags are gone from the caption: "<b>Temp</b> sensor" shows as "Temp sensor".
    EXPECT_EQ(w->Caption(), QStringLiteral("Temp sensor"));
    EXPECT_EQ(w->Color(), clInfoBk);
    // Placed at the cell's top edge, at the cursor's X.
    const TPoint top = grid->ClientToScreen({p.X, grid->CellRect(2, 2).Top});
    EXPECT_EQ(w->Left(), top.X);
    EXPECT_EQ(w->Top(), top.Y);
    EXPECT_EQ(seen, std::vector<QString>{"2,2 Temp sensor"});
    testsupport::SaveScreenshot(GrabControl(w), QStringLiteral("TExStringGrid-cell-hint"));

    // Moving within the cell keeps it; the next cell withdraws it at once.
    TestInput::MouseMove(grid, {p.X + 3, p.Y});
    EXPECT_NE(Application->CurrentHintWindow(), nullptr);
    // Moving to (4, 2) removes the hint at once and resets the last hint position to (-1, -1).
    TestInput::MouseMove(grid, Center(4, 2));
    EXPECT_EQ(Application->CurrentHintWindow(), nullptr);
    EXPECT_EQ(grid->LastHintPos(), (TPoint{-1, -1}));
    // The next rest of the mouse brings the new cell's hint.
    TestInput::MouseMove(grid, {Center(4, 2).X + 1, Center(4, 2).Y});
    Application->ActivateHint(grid->ClientToScreen(Center(4, 2)));
    ASSERT_NE(Application->CurrentHintWindow(), nullptr);
    EXPECT_EQ(Application->CurrentHintWindow()->Caption(), QStringLiteral("Unit of the value"));
    // Closes the hint so that no hint window outlives the test.
    Application->CancelHint();
}

TEST_F(MouseTable, HintRequestKeepsTagsForTheHtmlWindowAndGivesDisplayedColumns)
{
    grid->SetHintShowCells(true);
    grid->SetCells(4, 3, QStringLiteral("<b>kWh</b>"));
    Integer hintCol = -1;
    grid->OnGridHint = [&](TObject*, Integer, Integer C, QString&) { hintCol = C; };
    // Fills a hint request as the platform would, with "platform" as its text. The request is sent
    // straight to the grid, and the returned copy shows what the grid changed.
    auto ask = [&](Integer c, Integer r) {
        THintInfo info;
        info.HintControl = grid;
        info.CursorPos = Center(c, r);
        info.HintStr = QStringLiteral("platform");
        grid->Perform(CM_HINTSHOW, 0, LPARAM(&info));
        return info;
    };
    THintInfo plain = ask(4, 3);
    // Without HTML hints, the tags are stripped and no window class is named, so the platform's
    // default window is used.
    EXPECT_EQ(plain.HintStr, QStringLiteral("kWh"));
    EXPECT_EQ(plain.HintWindowClass, nullptr);
    grid->SetHTMLHint(true);
    // With HTML hints, the tags stay. The request names a hint window class and carries the grid
    // as its hint data.
    THintInfo html = ask(4, 3);
    EXPECT_EQ(html.HintStr, QStringLiteral("<b>kWh</b>"));
    EXPECT_NE(html.HintWindowClass, nullptr);
    EXPECT_EQ(html.HintData, static_cast<void*>(grid));
    // Hiding column 2 moves the cell to displayed column 3.
    grid->HideColumn(2);
    ask(3, 3);
    EXPECT_EQ(hintCol, 3);
    // No HintShowCells: the platform's text stays and goes below the cell.
    grid->SetHintShowCells(false);
    // With cell hints off, the platform text is left alone. The hint goes to the cursor's x, 6
    // pixels below the cell's bottom, in screen coordinates, with the info background colour.
    THintInfo kept = ask(3, 3);
    EXPECT_EQ(kept.HintStr, QStringLiteral("platform"));
    EXPECT_EQ(kept.HintPos, grid->ClientToScreen({Center(3, 3).X, grid->CellRect(3, 3).Bottom + 6}));
    EXPECT_EQ(kept.HintColor, clInfoBk);

    // The HTML window draws the tag bold and adds its margins.
    THTMLHintWindow w(nullptr);
    // Measures the HTML text within a maximum width of 300 pixels. The window shown from that size
    // must come out 16 pixels wider and 4 taller.
    const TRect bare = w.CalcHintRect(300, html.HintStr, nullptr);
    w.ActivateHintData({100, 100, 100 + bare.Width(), 100 + bare.Height()}, html.HintStr, grid);
    EXPECT_EQ(w.Width(), bare.Width() + 16);
    EXPECT_EQ(w.Height(), bare.Height() + 4);
    testsupport::SaveScreenshot(GrabControl(&w), QStringLiteral("THTMLHintWindow-bold"));
    // Releases the window's handle before the stack object goes out of scope.
    w.ReleaseHandle();
}

TEST_F(MouseTable, HeadersSelectWholeColumnsAndRows)
{
    // Column and row selection from the headers, with range select, so the presses select whole
    // columns and rows.
    grid->MouseActions()->SetColSelect(true);
    grid->MouseActions()->SetRowSelect(true);
    grid->SetOptions(grid->Options() | goRangeSelect);
    // Over a column header the mode becomes column selection and the cursor an up arrow. Clicking
    // selects column 2 from row 1 to row 4, given as left, top, right, bottom.
    TestInput::MouseMove(grid, Center(2, 0));
    EXPECT_EQ(grid->MouseSelectMode(), msColumn);
    EXPECT_EQ(grid->Cursor(), crUpArrow);
    TestInput::Click(grid, Center(2, 0));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 2, 4}));

    TestInput::MouseMove(grid, Center(0, 2));
    EXPECT_EQ(grid->MouseSelectMode(), msRow);
    // Pressing on row header 2 selects columns 1 to 5 of that row. Dragging with the button held
    // down to row 4 extends the selection to rows 2 to 4.
    TestInput::MouseDown(grid, mbLeft, Center(0, 2));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 5, 2}));
    TestInput::MouseMove(grid, Center(0, 4), TShiftState(ssLeft));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 5, 4}));
    TestInput::MouseUp(grid, mbLeft, Center(0, 4));
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExColumnGrid-mouse-row-selection"));
    // Over a normal cell the cursor is the grid's own again.
    TestInput::MouseMove(grid, Center(3, 3));
    EXPECT_EQ(grid->MouseSelectMode(), msNormal);
    EXPECT_EQ(grid->Cursor(), crDefault);
}

TEST_F(MouseTable, ComboCellOpensItsListOnTheSecondClick)
{
    // As with text cells, the first click only selects. The second click on the current list cell
    // shows its combo box.
    TestInput::Click(grid, Center(3, 2));
    EXPECT_FALSE(EditorShown());
    TestInput::Click(grid, Center(3, 2));
    ASSERT_NE(grid->Combobox(), nullptr);
    EXPECT_TRUE(grid->Combobox()->Visible());
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExColumnGrid-mouse-combo-open"));
}

// Every road that selects rows one by one or lets them go (clicks, keys,
// check boxes, the search and the grid's own calls), from rows 2 and 4
// selected: the selected-row list holds each selected row once and no
// other. The same after the program replaced an entry of the list itself:
// no row enters it twice.
TEST_F(MouseTable, EveryRoadThatSelectsRowsKeepsTheSelectedRowListWhole)
{
    // Focuses the grid again before each key, so the key reaches it whatever the previous road did
    // to focus.
    const auto key = [this](Word vk, TShiftState shift) {
        grid->SetFocus();
        TestInput::PressKey(grid, vk, shift);
    };
    // Holds Control down around the click, and also passes it in the click's shift state.
    const auto ctrlClick = [this](TPoint at) {
        TestInput::KeyDown(grid, VK_CONTROL);
        TestInput::Click(grid, at, mbLeft, TShiftState(ssCtrl));
        TestInput::KeyUp(grid, VK_CONTROL);
    };
    // Each road starts from rows 2 and 4 selected, with (2, 1) current. For example, Down moves to
    // row 2 and keeps only it, and UnSelectRows(2, 2) leaves only row 4.
    const struct {
        const char* what;
        std::function<void()> road;
        std::vector<Integer> selected;  // the rows selected after it
        // Roads marked true turn on a check box per row in column 0 and a check-all box in its
        // header.
        bool checkBoxes = false;        // column 0 holds each row's check box
    } roads[] = {
        {"a quick click", [&] { TestInput::Click(grid, Center(2, 3)); }, {3}},
        {"a slow click", [&] { keys::Click(grid, Center(2, 3)); }, {3}},
        {"Ctrl+click on a row not selected", [&] { ctrlClick(Center(2, 3)); }, {2, 3, 4}},
        {"Ctrl+click on a selected row", [&] { ctrlClick(Center(2, 4)); }, {2}},
        {"Down", [&] { key(VK_DOWN, {}); }, {2}},
        {"Ctrl+Down", [&] { key(VK_DOWN, TShiftState(ssCtrl)); }, {1, 2, 4}},
        {"Shift+Down", [&] { key(VK_DOWN, TShiftState(ssShift)); }, {1, 2}},
        {"Space", [&] { key(VK_SPACE, {}); }, {1, 2, 4}},
        {"Ctrl+A", [&] { key('A', TShiftState(ssCtrl)); }, {1, 2, 3, 4}},
        {"a row's check box", [&] { TestInput::Click(grid, Center(0, 3)); }, {2, 3, 4}, true},
        {"a row's check box clicked slowly", [&] { keys::Click(grid, Center(0, 3)); }, {2, 3, 4}, true},
        {"a selected row's check box", [&] { TestInput::Click(grid, Center(0, 2)); }, {4}, true},
        {"the header's check box", [&] { TestInput::Click(grid, Center(0, 0)); }, {1, 2, 3, 4}, true},
        {"the search", [&] { grid->FindFirst(QStringLiteral("Rule 3"), FindParam(fnAutoGoto)); }, {3}},
        {"SelectRows", [&] { grid->SelectRows(1, 3); }, {1, 2, 3, 4}},
        {"UnSelectRows", [&] { grid->UnSelectRows(2, 2); }, {4}},
        {"SelectionToRowSelect",
         [&] {
             grid->SetSelection(TGridRect{1, 3, 2, 4});
             grid->SelectionToRowSelect(true);
         },
         {3, 4}},
        {"ClearRowSelect", [&] { grid->ClearRowSelect(); }, {}},
    };
    // The second pass starts from a list whose first entry was overwritten. Listing and marks
    // disagree from the outset, so only the no-duplicate check applies to it.
    for (const bool edited : {false, true})
        for (const auto& r : roads) {
            SCOPED_TRACE(testing::Message() << r.what << (edited ? ", the list replaced in part" : ""));
            // Every option a road may depend on is set again before each road, because roads such
            // as the check box ones change them.
            grid->MouseActions()->SetDisjunctRowSelect(true);
            grid->MouseActions()->SetHotmailRowSelect(r.checkBoxes);
            grid->MouseActions()->SetCheckAllCheck(r.checkBoxes);
            grid->SetOptions(grid->Options() | goRangeSelect);
            grid->FocusCell(2, 1);
            grid->ClearRowSelect();
            grid->SetRowSelect(2, true);
            grid->SetRowSelect(4, true);
            if (edited)
                grid->SelectedRows()->SetInteger(0, 3);  // "3,4": row 2 stays marked, row 3 is listed
            r.road();
            // Listed rows come from the selected-row list. Marked rows come from asking RowSelect
            // about each row below the fixed rows.
            std::vector<Integer> listed, marked;
            for (Integer i = 0; i < grid->SelectedRows()->Count(); ++i)
                listed.push_back(grid->SelectedRows()->Items(i));
            for (Integer row = grid->FixedRows(); row < grid->RowCount(); ++row)
                if (grid->RowSelect(row))
                    marked.push_back(row);
            std::vector<Integer> once = listed;
            std::sort(once.begin(), once.end());
            // Sorting puts duplicates side by side, so adjacent_find finds any row listed twice.
            // For example, [4, 3, 3] sorts to [3, 3, 4] and is caught at the first 3.
            EXPECT_EQ(std::adjacent_find(once.begin(), once.end()), once.end()) << "a row listed twice";
            if (!edited) {
                EXPECT_EQ(marked, r.selected);
                // Together with the check above, this means each marked row is listed exactly once
                // and nothing else is listed.
                EXPECT_EQ(once, marked);
            }
        }
}

// Every road that selects cells one by one or lets them go (clicks with
// and without Ctrl and Shift, a drag, keys, the grid's own calls), from
// cells (2, 2) and (3, 4) selected: the cells listed are those selected,
// each once, and every cell of the grid answers as the list says.
TEST_F(MouseTable, EveryRoadThatSelectsCellsAnswersAsItsListSays)
{
    // Holds Control down around the click, and also passes it in the click's shift state.
    const auto ctrlClick = [this](TPoint at) {
        TestInput::KeyDown(grid, VK_CONTROL);
        TestInput::Click(grid, at, mbLeft, TShiftState(ssCtrl));
        TestInput::KeyUp(grid, VK_CONTROL);
    };
    using TCells = std::vector<std::pair<Integer, Integer>>;
    const struct {
        const char* what;
        std::function<void()> road;
        // Pairs are (col, row), the same order the listed cells are sorted in.
        TCells selected;  // the cells selected after it
    } roads[] = {
        {"a cell selected", [&] { grid->SetSelectedCells(3, 3, true); }, {{2, 2}, {3, 3}, {3, 4}}},
        {"a cell let go", [&] { grid->SetSelectedCells(2, 2, false); }, {{3, 4}}},
        {"a quick click", [&] { TestInput::Click(grid, Center(4, 1)); }, {{4, 1}}},
        {"a slow click", [&] { keys::Click(grid, Center(4, 1)); }, {{4, 1}}},
        {"Ctrl+click on a cell not selected", [&] { ctrlClick(Center(4, 1)); }, {{2, 2}, {3, 4}, {4, 1}}},
        {"Ctrl+click on a selected cell", [&] { ctrlClick(Center(3, 4)); }, {{2, 2}}},
        {"a drag over a block",
         [&] {
             TestInput::MouseDown(grid, mbLeft, Center(2, 1));
             // The move carries no button state. The expected list still covers the whole block
             // from (2, 1) to (3, 2).
             TestInput::MouseMove(grid, Center(3, 2));
             TestInput::MouseUp(grid, mbLeft, Center(3, 2));
         },
         {{2, 1}, {2, 2}, {3, 1}, {3, 2}}},
        {"ClearSelectedCells", [&] { grid->ClearSelectedCells(); }, {}},
        {"the cells of a block counted without disjunct cells",
         [&] {
             // With disjunct cells off, the block (4, 2) to (5, 3) counts 4 cells. Afterwards the
             // list is expected to hold exactly those four, in place of (2, 2) and (3, 4).
             grid->MouseActions()->SetDisjunctCellSelect(false);
             grid->SetSelection(TGridRect{4, 2, 5, 3});
             EXPECT_EQ(grid->SelectedCellsCount(), 4);
             grid->MouseActions()->SetDisjunctCellSelect(true);
         },
         {{4, 2}, {4, 3}, {5, 2}, {5, 3}}},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.what);
        // Disjunct cell mode is turned on again before each road, and every road starts from (2,
        // 2) current with (2, 2) and (3, 4) listed.
        grid->MouseActions()->SetDisjunctCellSelect(true);
        grid->ClearSelectedCells();
        grid->FocusCell(2, 2);
        grid->SetSelectedCells(2, 2, true);
        grid->SetSelectedCells(3, 4, true);
        r.road();
        TCells listed;
        for (Integer i = 0; i < grid->SelectedCellsCount(); ++i) {
            const TGridCoord c = grid->SelectedCell(i);
            listed.emplace_back(c.X, c.Y);
        }
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, r.selected);
        // Checks every cell, fixed ones included. Each must answer as selected exactly when a
        // binary search of the sorted list finds it.
        for (Integer row = 0; row < grid->RowCount(); ++row)
            for (Integer col = 0; col < grid->ColCount(); ++col)
                EXPECT_EQ(grid->SelectedCells(col, row), std::binary_search(listed.begin(), listed.end(), std::make_pair(col, row)))
                    << col << "," << row;
    }
}

TEST_F(MouseTable, CtrlClicksCollectDisjunctRows)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    // A plain click selects row 1. Control held over row 3 adds it without taking in row 2.
    TestInput::Click(grid, Center(2, 1));
    TestInput::KeyDown(grid, VK_CONTROL);
    TestInput::Click(grid, Center(2, 3), mbLeft, TShiftState(ssCtrl));
    TestInput::KeyUp(grid, VK_CONTROL);
    EXPECT_TRUE(grid->RowSelect(1));
    EXPECT_TRUE(grid->RowSelect(3));
    EXPECT_FALSE(grid->RowSelect(2));
    // Ctrl on a selected row takes it out on the release.
    TestInput::KeyDown(grid, VK_CONTROL);
    // A Control press on row 1 in a different column still takes row 1 out. Row 3 stays selected.
    TestInput::Click(grid, Center(4, 1), mbLeft, TShiftState(ssCtrl));
    TestInput::KeyUp(grid, VK_CONTROL);
    EXPECT_FALSE(grid->RowSelect(1));
    EXPECT_TRUE(grid->RowSelect(3));
    // A plain click starts anew.
    TestInput::Click(grid, Center(2, 4));
    EXPECT_FALSE(grid->RowSelect(3));
    EXPECT_TRUE(grid->RowSelect(4));
}

namespace {

// A plain string grid on a shown form, editing on.
struct MouseStringGrid : ::testing::Test {
    // TearDown deletes only the form. The grid is created with the form as its owner and parent.
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(480, 200);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 480, 200);
        grid->SetColCount(5);
        grid->SetRowCount(5);
        // Five columns of 90 pixels: 450 of the grid's 480.
        grid->SetDefaultColWidth(90);
        grid->SetOptions(grid->Options() | goEditing);
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    // The cell's integer midpoint, computed the same way as Center in the rule table.
    TPoint Mid(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
};

} // namespace

// A grid past 65,536 rows in the disjunct cell mode. The cell list keeps a
// row in 16 bits, so a cell of a row past that is never listed: on no road
// does it answer for the cell 65,536 rows above, nor that cell for it. A
// row that fits but sets the entry's top bit (past 32,767) is listed and
// read back on every road. Each road starts from (2, 1) listed and the
// current cell one row above the cell it takes.
TEST_F(MouseStringGrid, EveryRoadThatTakesACellPastTheListsRowsTakesNoOtherCell)
{
    // far is 65537, which is 1 above 65536. high is 40000, which fits in 16 bits but is above
    // 32767.
    constexpr Integer far = 65537, high = 40000;
    // 65540 rows, so the rows far - 1 and far, and the top row far - 2, all exist.
    grid->SetRowCount(far + 3);
    grid->SetOptions((grid->Options() & ~goEditing) | goRangeSelect);
    grid->MouseActions()->SetDisjunctCellSelect(true);
    // Scrolls so the top row is row - 2 and puts the current cell on (2, row - 1). For example,
    // row 40000 gives top row 39998 and current cell (2, 39999).
    const auto show = [this](Integer row) {
        grid->SetTopRow(row - 2);
        grid->FocusCell(2, row - 1);
    };
    // Holds the given key down for the whole of the click.
    const auto withKey = [this](Word vk, const std::function<void()>& click) {
        TestInput::KeyDown(grid, vk);
        click();
        TestInput::KeyUp(grid, vk);
    };
    using TCells = std::vector<std::pair<Integer, Integer>>;
    const struct {
        const char* what;
        std::function<void(Integer)> road;
        // The cells expected when every row fits. Rows above 0xFFFF are removed from this before
        // the comparison.
        std::function<TCells(Integer)> listed;  // when the row fits
    } roads[] = {
        {"SetSelectedCells", [&](Integer at) { grid->SetSelectedCells(2, at, true); },
         [](Integer at) { return TCells{{2, 1}, {2, at}}; }},
        {"a quick click", [&](Integer at) { TestInput::Click(grid, Mid(2, at)); },
         [](Integer at) { return TCells{{2, at}}; }},
        {"a slow click", [&](Integer at) { keys::Click(grid, Mid(2, at)); }, [](Integer at) { return TCells{{2, at}}; }},
        {"Ctrl+click",
         [&](Integer at) {
             withKey(VK_CONTROL, [&] { TestInput::Click(grid, Mid(2, at), mbLeft, TShiftState(ssCtrl)); });
         },
         [](Integer at) { return TCells{{2, 1}, {2, at}}; }},
        {"Shift+click",
         [&](Integer at) {
             withKey(VK_SHIFT, [&] { TestInput::Click(grid, Mid(2, at), mbLeft, TShiftState(ssShift)); });
         },
         [](Integer at) { return TCells{{2, at}}; }},
        {"a drag",
         [&](Integer at) {
             TestInput::MouseDown(grid, mbLeft, Mid(2, at - 1));
             TestInput::MouseMove(grid, Mid(2, at), TShiftState(ssLeft));
             TestInput::MouseUp(grid, mbLeft, Mid(2, at));
         },
         [](Integer at) { return TCells{{2, at - 1}, {2, at}}; }},
        {"Down, then Space",
         [&](Integer) {
             // Down moves from row - 1 to the target row, and Space then selects the cell there.
             TestInput::PressKey(grid, VK_DOWN, {});
             TestInput::PressKey(grid, VK_SPACE, {});
         },
         [](Integer at) { return TCells{{2, at}}; }},
        {"Shift+Down", [&](Integer) { TestInput::PressKey(grid, VK_DOWN, TShiftState(ssShift)); },
         [](Integer at) { return TCells{{2, 1}, {2, at}}; }},
        {"a block counted without disjunct cells",
         [&](Integer at) {
             grid->MouseActions()->SetDisjunctCellSelect(false);
             grid->SetSelection(TGridRect{2, at - 1, 2, at});
             // The count is called only for its effect on the list. The expectation is the two
             // block cells.
             grid->SelectedCellsCount();
             grid->MouseActions()->SetDisjunctCellSelect(true);
         },
         [](Integer at) { return TCells{{2, at - 1}, {2, at}}; }},
    };
    for (const Integer at : {high, far})
        for (const auto& r : roads) {
            SCOPED_TRACE(testing::Message() << r.what << " at row " << at);
            // Each road starts with only (2, 1) listed.
            grid->ClearSelectedCells();
            grid->SetSelectedCells(2, 1, true);
            show(at);
            r.road(at);
            TCells listed;
            for (Integer i = 0; i < grid->SelectedCellsCount(); ++i) {
                const TGridCoord c = grid->SelectedCell(i);
                listed.emplace_back(c.X, c.Y);
            }
            std::sort(listed.begin(), listed.end());
            TCells expected = r.listed(at);
            // 0xFFFF is 65535. At far, 65537 is dropped, and so is the drag's 65536. A quick click
            // at far is then expected to list nothing, and SetSelectedCells only (2, 1).
            std::erase_if(expected, [](const auto& c) { return c.second > 0xFFFF; });
            EXPECT_EQ(listed, expected);
            // At far, at - 65536 is 1, which repeats the check of row 1 against the far row. At
            // high it is negative and is skipped.
            for (const Integer row : {1, at - 1, at, at - 65536})
                if (row > 0) {
                    const bool isListed = std::binary_search(listed.begin(), listed.end(), std::make_pair(2, row));
                    EXPECT_EQ(grid->SelectedCells(2, row), isListed) << "row " << row;
                    // Both the per-cell list query and the general selection query must agree with
                    // the list.
                    EXPECT_EQ(grid->IsSelected(2, row), isListed) << "row " << row;
                }
        }

    // Painted: with row 1's cell listed, the far row's cell is drawn as the
    // one beside it, not selected.
    grid->ClearSelectedCells();
    // Lists (2, 1), and (2, 40000), which sets the top bit of a 16-bit entry.
    grid->SetSelectedCells(2, 1, true);
    grid->SetSelectedCells(2, high, true);
    show(far);
    // Moves the current cell to column 1, so neither of the compared cells in columns 2 and 3 is
    // the current one.
    grid->FocusCell(1, far - 1);
    const QImage shot = GrabControl(grid);
    testsupport::SaveScreenshot(shot, QStringLiteral("TExStringGrid-disjunct-cell-far-row"));
    const TPoint cell = Mid(2, far), beside = Mid(3, far);
    // The centre of (2, 65537) must look like its unselected neighbour (3, 65537), even though (2,
    // 1) is listed.
    EXPECT_EQ(shot.pixel(cell.X, cell.Y), shot.pixel(beside.X, beside.Y));
    show(high + 1);
    // At the high row, the listed (2, 40000) must look different from the unlisted (3, 40000).
    grid->FocusCell(1, high);
    const QImage highShot = GrabControl(grid);
    testsupport::SaveScreenshot(highShot, QStringLiteral("TExStringGrid-disjunct-cell-high-row"));
    const TPoint listedCell = Mid(2, high), unlisted = Mid(3, high);
    EXPECT_NE(highShot.pixel(listedCell.X, listedCell.Y), highShot.pixel(unlisted.X, unlisted.Y)) << "the listed cell is drawn selected";
}

TEST_F(MouseStringGrid, FormControlAndCellLinkInMiniHtmlCells)
{
    // The control tag's WIDTH of 16 puts the box's middle 8 pixels inside the cell's text offset.
    // That is where the press lands.
    grid->SetCells(1, 1, QStringLiteral("<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"16\">"));
    std::vector<QString> clicks;
    grid->OnControlClick = [&](TObject*, Integer, Integer, const QString& ID, const QString& Type,
                               const QString& Val) { clicks.push_back(ID + QLatin1Char(' ') + Type + QLatin1Char(' ') + Val); };
    const TRect r = grid->CellRect(1, 1);
    TestInput::Click(grid, {r.Left + grid->XYOffset().X + 8, r.Top + grid->XYOffset().Y + 8});
    ASSERT_EQ(clicks.size(), 1u);
    // The click reports the value TRUE, and the cell text is then rewritten with VALUE="FALSE".
    EXPECT_EQ(clicks[0], QStringLiteral("c1 CHECK TRUE"));
    EXPECT_TRUE(grid->Cells(1, 1).contains(QLatin1String("VALUE=\"FALSE\"")));

    // A cell link jumps to the cell it names; the handler may stop that.
    grid->SetCells(2, 2, QStringLiteral("<A HREF=\"cell://R3C4\">go to</A>"));
    std::vector<QString> anchors;
    // The handler leaves Allow alone, so the jump to column 4, row 3 named by the link goes ahead.
    grid->OnAnchorClick = [&](TObject*, Integer, Integer, const QString& A, bool&) { anchors.push_back(A); };
    const TRect l = grid->CellRect(2, 2);
    // Six pixels into the text at mid height, which lands on the link text.
    TestInput::Click(grid, {l.Left + grid->XYOffset().X + 6, (l.Top + l.Bottom) / 2});
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(MouseStringGrid, RatingTakesHalfStepsOfNinePixels)
{
    // A five-step rating in (2, 2), drawn in yellow on silver.
    grid->AddRating(2, 2, 5, clYellow, clSilver);
    std::vector<double> asked;
    grid->OnRatingChange = [&](TObject*, Integer, Integer, double V, bool&) { asked.push_back(V); };
    const TRect r = grid->CellRect(2, 2);
    // The expected values match half of dx divided by 9 in whole numbers: 26 gives 2 and so 1.0,
    // 27 gives 3 and so 1.5, 8 gives 0 and so 0.0, and 9 gives 1 and so 0.5.
    for (Integer dx : {26, 27, 8, 9}) {
        TestInput::Click(grid, {r.Left + dx, (r.Top + r.Bottom) / 2});
    }
    EXPECT_EQ(asked, (std::vector<double>{1.0, 1.5, 0.0, 0.5}));
    EXPECT_EQ(grid->Floats(2, 2), 0.5);
    // A refusing handler: the press at 30, which would give 1.5, leaves the stored 0.5.
    grid->OnRatingChange = [](TObject*, Integer, Integer, double, bool& Allow) { Allow = false; };
    TestInput::Click(grid, {r.Left + 30, (r.Top + r.Bottom) / 2});
    EXPECT_EQ(grid->Floats(2, 2), 0.5);
}

TEST_F(MouseStringGrid, CellButtonClicksOnReleaseOverIt)
{
    // A 40 by 18 button with the caption "...", at the right of (3, 2) and centred vertically.
    grid->AddButton(3, 2, 40, 18, QStringLiteral("..."), haRight, vaCenter);
    std::vector<QString> pressed;
    grid->OnButtonClick = [&](TObject*, Integer C, Integer R) { pressed.push_back(QStringLiteral("%1,%2").arg(C).arg(R)); };
    GrabControl(grid);  // painting places the button in its cell
    const TRect b = grid->GetButtonRect(3, 2);
    // A zero width would mean painting did not place the button, so the press points below would
    // be meaningless.
    ASSERT_GT(b.Width(), 0);
    const TPoint mid{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    // The screenshot is taken between press and release, so it shows the pushed button.
    TestInput::MouseDown(grid, mbLeft, mid);
    testsupport::SaveScreenshot(GrabControl(grid), QStringLiteral("TExStringGrid-cell-button-pushed"));
    TestInput::MouseUp(grid, mbLeft, mid);
    EXPECT_EQ(pressed, std::vector<QString>{"3,2"});
    // Released away from the button: no click.
    TestInput::MouseDown(grid, mbLeft, mid);
    // Released 30 pixels left of the button, so the count stays at 1.
    TestInput::MouseUp(grid, mbLeft, {b.Left - 30, mid.Y});
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MouseStringGrid, LinksChangeTheCursorAndReportEnteringAndLeaving)
{
    // The application's cursor, which the grid must restore once off links.
    grid->SetCursor(crIBeam);  // the application's own cursor
    grid->SetCells(1, 1, QStringLiteral("<A HREF=\"first\">one</A> and <A HREF=\"second\">two</A>"));
    grid->SetURLShow(true);
    grid->SetCells(3, 3, QStringLiteral("http://example.invalid/"));
    std::vector<QString> seen;
    grid->OnAnchorEnter = [&](TObject*, Integer, Integer, const QString& A) { seen.push_back(QStringLiteral("enter ") + A); };
    grid->OnAnchorExit = [&](TObject*, Integer, Integer, const QString& A) { seen.push_back(QStringLiteral("exit ") + A); };
    const TRect r = grid->CellRect(1, 1);
    // Six pixels below the cell's text origin, on the first line of text. x0 is 4 pixels in, on
    // "one".
    const Integer y = r.Top + grid->XYOffset().Y + 6;
    const Integer x0 = r.Left + grid->XYOffset().X + 4;
    grid->Canvas()->SetFont(grid->Font());
    // Measured with the grid's font. Adding the width of "one and t" lands x1 inside "two", the
    // second link.
    const Integer x1 = x0 + grid->Canvas()->TextWidth(QStringLiteral("one and t"));
    TestInput::MouseMove(grid, {x0, y});
    EXPECT_EQ(grid->Cursor(), crHandPoint);
    TestInput::MouseMove(grid, {x1, y});
    TestInput::MouseMove(grid, {r.Right - 3, r.Bottom - 2});
    // Passing straight from the first link to the second records only "enter second". Leaving at
    // the cell's lower right corner records "exit second".
    EXPECT_EQ(seen, (std::vector<QString>{"enter first", "enter second", "exit second"}));
    EXPECT_EQ(grid->Cursor(), crIBeam);
    // With URLShow on, the URL-like text in (3, 3) gives the hand cursor. A plain cell gives the
    // application's cursor again.
    TestInput::MouseMove(grid, Mid(3, 3));
    EXPECT_EQ(grid->Cursor(), crHandPoint);
    TestInput::MouseMove(grid, Mid(2, 2));
    EXPECT_EQ(grid->Cursor(), crIBeam);

    // The application picks a cell's cursor; the fixed-column border splits.
    grid->OnGetCellCursor = [](TObject*, Integer C, Integer, Integer, Integer, TCursor& Cur) {
        if (C == 4)
            Cur = crCross;
    };
    TestInput::MouseMove(grid, Mid(4, 2));
    EXPECT_EQ(grid->Cursor(), crCross);
    grid->MouseActions()->SetSizeFixedCol(true);
    // With SizeFixedCol on, x equal to column 0's width of 90 is the fixed-column border, which
    // gives the split cursor.
    TestInput::MouseMove(grid, {grid->ColWidths(0), Mid(1, 2).Y});
    EXPECT_EQ(grid->Cursor(), crHSplit);
    TestInput::MouseMove(grid, Mid(2, 2));
    EXPECT_EQ(grid->Cursor(), crIBeam);
}

// A press on the covered part of a merged cell is taken as one on the merged
// cell: it selects it and a second press there opens the editor on it. A
// cell the program declares fixed reports the click and is not selected.
TEST_F(MouseStringGrid, MergedAndDeclaredFixedCellsTakeThePressAsTheirs)
{
    // Taken before merging, so it is the middle of (2, 2) as it stood, which the merge then
    // covers.
    const TPoint covered = Mid(2, 2);
    grid->MergeCells(1, 1, 2, 2);
    std::vector<QString> clicks;
    grid->OnClickCell = [&](TObject*, Integer R, Integer C) { clicks.push_back(QStringLiteral("%1,%2").arg(C).arg(R)); };
    // Makes (4, 4) current first, so the press on the covered part has to move the selection.
    TestInput::Click(grid, Mid(4, 4));
    ASSERT_EQ(TPoint(grid->Col(), grid->Row()), TPoint(4, 4));
    clicks.clear();
    TestInput::Click(grid, covered);
    EXPECT_EQ(TPoint(grid->Col(), grid->Row()), TPoint(1, 1));
    EXPECT_FALSE(grid->EditorMode());
    TestInput::Click(grid, covered);
    EXPECT_TRUE(grid->EditorMode());
    // Both presses report the merged cell (1, 1), not the covered (2, 2).
    EXPECT_EQ(clicks, (std::vector<QString>{"1,1", "1,1"}));
    // Closes the editor the second press opened, before the fixed-cell part.
    grid->HideInplaceEdit();

    // Declares only (3, 3) fixed. Its press is reported, but (1, 1) stays current and no editor
    // opens.
    grid->OnIsFixedCell = [](TObject*, Integer R, Integer C, bool& Fixed) { Fixed = C == 3 && R == 3; };
    clicks.clear();
    TestInput::Click(grid, Mid(3, 3));
    EXPECT_EQ(clicks, std::vector<QString>{"3,3"});
    EXPECT_EQ(TPoint(grid->Col(), grid->Row()), TPoint(1, 1));
    EXPECT_FALSE(grid->EditorMode());
}
