// The string grid read right to left, worked by the mouse as a user works
// it: the columns, the selection, the cells' text and graphics and the open
// editor appear as the mirror image of the left-to-right grid, and a press
// lands on the cell drawn under it. Also the selection resizer, the in-cell
// scroll bar, columns that follow the grid's width and the application's
// HTML hints.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/editors/GridSpecialEditors.h"
#include "grid/input/HTMLHintWindow.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/Messages.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"
#include "platform/WidgetBridge.h"

#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <vector>

#include "Keys.h"
#include "Screenshot.h"

namespace {

// A rule table: fixed column "#", then Name, Value, Unit; column 2 holds
// check boxes; columns are 40, 90, 70 and 60 pixels wide.
struct MirrorGrid : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(320, 170);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 320, 170);
        grid->SetBorderStyle(bsNone);
        grid->SetScrollBars(ssNone);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetOptions(grid->Options() | goEditing);
        const Integer widths[] = {40, 90, 70, 60};
        for (Integer c = 0; c < 4; ++c)
            grid->SetColWidths(c, widths[c]);
        grid->SetDefaultRowHeight(24);
        grid->SetCells(1, 0, QStringLiteral("Name"));
        grid->SetCells(2, 0, QStringLiteral("Value"));
        grid->SetCells(3, 0, QStringLiteral("Unit"));
        for (Integer r = 1; r < 5; ++r) {
            grid->SetCells(0, r, QString::number(r));
            grid->SetCells(1, r, QStringLiteral("Rule %1").arg(r));
            grid->SetCells(3, r, QStringLiteral("kW"));
        }
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    // A point as the screen shows it, in the grid's window: mirrored in the
    // width once the grid reads right to left.
    TPoint Screen(TPoint Logical) const
    {
        return grid->MirroredClient() ? TPoint{grid->ClientWidth() - 1 - Logical.X, Logical.Y} : Logical;
    }
    TPoint Center(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
};

// Columns of pixels of one colour in a row of the image.
bool SameColour(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The leftmost and rightmost x at which a row of pixels differs from Back.
std::pair<int, int> InkSpan(const QImage& img, int y, int x0, int x1, QRgb Back)
{
    int lo = -1, hi = -1;
    for (int x = x0; x < x1; ++x)
        if (!SameColour(img.pixel(x, y), Back, 60)) {
            if (lo < 0)
                lo = x;
            hi = x;
        }
    return {lo, hi};
}

} // namespace

TEST_F(MirrorGrid, RightToLeftMirrorsCellsSelectionAndEditorAndHitsWhatItShows)
{
    grid->AddCheckBox(2, 1, true, false);
    const QImage ltr = GrabControl(grid);
    const QRgb white = qRgb(255, 255, 255);
    grid->SetBiDiMode(bdRightToLeft);
    ASSERT_TRUE(grid->MirroredClient());
    const QImage rtl = GrabControl(grid);
    testsupport::SaveScreenshot(rtl, QStringLiteral("TExStringGrid-right-to-left"));

    // Row 2 reads "Rule 2" left to right inside its cell, at the cell's
    // start, which is now its right edge: the ink is the left-to-right
    // ink mirrored, and as wide (the text is not turned over).
    const TRect name = grid->CellRect(1, 2);
    const int y = name.Top + 8;
    const auto ltrInk = InkSpan(ltr, y, name.Left + 1, name.Right - 1, white);
    const auto rtlInk = InkSpan(rtl, y, 319 - name.Right + 2, 319 - name.Left, white);
    ASSERT_GE(ltrInk.first, 0);
    ASSERT_GE(rtlInk.first, 0);
    EXPECT_NEAR(rtlInk.second, 319 - ltrInk.first, 2);
    EXPECT_NEAR(rtlInk.second - rtlInk.first, ltrInk.second - ltrInk.first, 3);
    // The area past the last column is at the left; the fixed column's
    // number reads at the right.
    EXPECT_TRUE(SameColour(rtl.pixel(10, y), ltr.pixel(300, y), 4));
    EXPECT_GE(InkSpan(rtl, y, 280, 319, qRgb(255, 255, 255)).first, 0);
    // The check box is mirrored with its column.
    const TRect check = grid->CellRect(2, 1);
    bool inkLtr = false, inkRtl = false;
    for (int x = check.Left; x < check.Right; ++x) {
        inkLtr = inkLtr || !SameColour(ltr.pixel(x, (check.Top + check.Bottom) / 2), ltr.pixel(check.Right - 2, check.Top + 3), 40);
        inkRtl = inkRtl || !SameColour(rtl.pixel(319 - x, (check.Top + check.Bottom) / 2), rtl.pixel(319 - check.Right + 2, check.Top + 3), 40);
    }
    EXPECT_TRUE(inkLtr);
    EXPECT_TRUE(inkRtl);
    // The box sits at the mirrored place but is drawn upright: its mark is
    // the left-to-right one moved, not turned over.
    const auto inkBox = [&](const QImage& img, int x0, int x1) {
        QRect box;
        for (int yy = check.Top + 1; yy < check.Bottom - 1; ++yy)
            for (int x = x0; x < x1; ++x)
                if (!SameColour(img.pixel(x, yy), white, 60))
                    box |= QRect(x, yy, 1, 1);
        return box;
    };
    const QRect boxLtr = inkBox(ltr, check.Left + 1, check.Right - 1);
    const QRect boxRtl = inkBox(rtl, 319 - check.Right + 2, 319 - check.Left);
    ASSERT_EQ(boxLtr.size(), boxRtl.size());
    int same = 0, turned = 0;
    for (int yy = 0; yy < boxLtr.height(); ++yy)
        for (int x = 0; x < boxLtr.width(); ++x) {
            const QRgb a = ltr.pixel(boxLtr.left() + x, boxLtr.top() + yy);
            same += SameColour(a, rtl.pixel(boxRtl.left() + x, boxRtl.top() + yy), 40) ? 0 : 1;
            turned += SameColour(a, rtl.pixel(boxRtl.right() - x, boxRtl.top() + yy), 40) ? 0 : 1;
        }
    EXPECT_EQ(same, 0);
    EXPECT_GT(turned, 0);

    // A press where the screen shows "Value" of row 3 selects that cell.
    TestInput::Click(grid, Screen(Center(2, 3)));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    // The arrows move the way they point on screen: left is the next column.
    TestInput::PressKey(grid, VK_LEFT);
    EXPECT_EQ(grid->Col(), 3);
    TestInput::PressKey(grid, VK_RIGHT);
    TestInput::PressKey(grid, VK_RIGHT);
    EXPECT_EQ(grid->Col(), 1);
    // A drag from the screen's Name cell of row 1 leftwards spans columns 1..3.
    TestInput::MouseDown(grid, mbLeft, Screen(Center(1, 1)));
    TestInput::MouseMove(grid, Screen(Center(3, 2)), TShiftState(ssLeft));
    TestInput::MouseUp(grid, mbLeft, Screen(Center(3, 2)));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 2}));
    const QImage selected = GrabControl(grid);
    testsupport::SaveScreenshot(selected, QStringLiteral("TExStringGrid-right-to-left-selection"));
    // The selection's colour fills the screen cells of column 3 (at the left).
    const TPoint sel = Screen(Center(3, 2));
    EXPECT_FALSE(SameColour(selected.pixel(sel.X, sel.Y), rtl.pixel(sel.X, sel.Y), 4));

    // The editor opens over the cell the screen shows, its text upright.
    TestInput::Click(grid, Screen(Center(1, 4)));
    TestInput::PressKey(grid, VK_F2);
    TInplaceEdit* ed = grid->InplaceEditor();
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(ed->Visible());
    const TRect cell = grid->CellRect(1, 4);
    const TPoint edScreen = ed->ClientToScreen({0, 0});
    const TPoint gridScreen = grid->ClientToScreen({grid->ClientWidth() - 1, 0});
    // Its left edge sits where the cell's right edge is mirrored to.
    EXPECT_NEAR(edScreen.X - gridScreen.X, grid->ClientWidth() - cell.Right, 2);
    EXPECT_EQ(ed->Text(), QStringLiteral("Rule 4"));
    // Its text starts at the right, where the cell showed it.
    const QImage edImg = GrabControl(ed);
    const auto edInk = InkSpan(edImg, edImg.height() / 2, 0, edImg.width(), qRgb(255, 255, 255));
    ASSERT_GE(edInk.first, 0);
    EXPECT_GT(edInk.first, edImg.width() / 3);
    EXPECT_GE(edInk.second, edImg.width() - 8);
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-right-to-left-editor"));

    // A multi-line editor too.
    TestInput::PressKey(ed, VK_ESCAPE);
    grid->SetMultilineCells(true);
    TestInput::Click(grid, Screen(Center(1, 3)));
    TestInput::PressKey(grid, VK_F2);
    ed = grid->InplaceEditor();
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(ed->MultiLine());
    const QImage linesImg = GrabControl(ed);
    const auto linesInk = InkSpan(linesImg, 8, 0, linesImg.width(), qRgb(255, 255, 255));
    ASSERT_GE(linesInk.first, 0);
    EXPECT_GT(linesInk.first, linesImg.width() / 3);

    // Back to left to right: the first press hits the first column again.
    TestInput::PressKey(ed, VK_ESCAPE);
    grid->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(grid->MirroredClient());
    TestInput::Click(grid, Center(3, 2));
    EXPECT_EQ(grid->Col(), 3);
}

TEST_F(MirrorGrid, TheCaretWalksOutOfAnEditorTheWayTheArrowPointsAndItsButtonsSitLeft)
{
    TEditorType kind = edNormal;
    grid->OnGetEditorType = [&](TObject*, Integer, Integer, TEditorType& E) { E = kind; };
    grid->SetBiDiMode(bdRightToLeft);
    grid->Navigation()->SetCursorWalkEditor(true);
    TestInput::ActivateWindow(grid);
    keys::Turn();
    // Value is drawn left of Name and right of Unit.
    for (TEditorType k : {edNormal, edEditBtn}) {
        SCOPED_TRACE(k == edNormal ? "text" : "edit-button");
        kind = k;
        grid->SetCells(2, 2, QStringLiteral("12"));
        // The digits read left to right in the cell. At their start, Left
        // walks on to the cell on the left on screen: Unit.
        grid->FocusCell(2, 2);
        keys::Press(VK_F2);
        ASSERT_TRUE(grid->InEditMode());
        keys::Press(VK_HOME);
        keys::Press(VK_LEFT);
        EXPECT_EQ(grid->Col(), 3);
        grid->HideInplaceEdit();
        // At their end, Right walks to the cell on the right: Name.
        grid->FocusCell(2, 2);
        keys::Press(VK_F2);
        keys::Press(VK_END);
        keys::Press(VK_RIGHT);
        EXPECT_EQ(grid->Col(), 1);
        grid->HideInplaceEdit();
    }
    // The spin and edit-button editors have their buttons at the left.
    auto screenX = [](TControl* c) { return TWidgetBridge::Widget(c)->mapToGlobal(QPoint(0, 0)).x(); };
    kind = edSpinEdit;
    grid->FocusCell(2, 3);
    keys::Press(VK_F2);
    TGridSpin* spin = grid->SpinEdit();
    ASSERT_TRUE(spin->Visible());
    EXPECT_LT(screenX(spin->Button()) + spin->Button()->Width() / 2, screenX(spin) + spin->Width() / 2);
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-right-to-left-spin-editor"));
    grid->HideInplaceEdit();
    kind = edEditBtn;
    grid->FocusCell(2, 3);
    keys::Press(VK_F2);
    TGridEditBtn* edit = grid->BtnEdit();
    ASSERT_TRUE(edit->Visible());
    EXPECT_LT(screenX(edit->Button()) + edit->Button()->Width() / 2, screenX(edit) + edit->Width() / 2);
    grid->HideInplaceEdit();
    // The date picker's drop button is at its left edge: a click there opens the calendar.
    kind = edDateEdit;
    grid->FocusCell(2, 3);
    keys::Press(VK_F2);
    TGridDatePicker* dp = grid->DateTimePicker();
    ASSERT_TRUE(dp->Visible());
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExStringGrid-right-to-left-date-editor"));
    // Its fields are drawn from the right: the selected first one is in the right half.
    const QImage picker = GrabControl(dp);
    const QRgb highlight = TWidgetBridge::Widget(dp)->palette().color(QPalette::Highlight).rgb();
    int first = picker.width();
    for (int x = 0; x < picker.width(); ++x)
        if (SameColour(picker.pixel(x, picker.height() / 2), highlight, 30))
            first = std::min(first, x);
    EXPECT_GT(first, picker.width() / 2);
    keys::Click(dp, {5, dp->Height() / 2});
    EXPECT_TRUE(dp->DroppedDown());
    dp->SetDroppedDown(false);
    grid->HideInplaceEdit();
}

TEST_F(MirrorGrid, SelectionResizerDragsTheCornerAndFillsTheNewSelection)
{
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->Navigation()->SetAllowSmartClipboard(true);
    grid->SetCells(2, 1, QStringLiteral("7"));
    grid->SetSelection({2, 1, 2, 1});
    std::vector<QString> events;
    grid->OnSelectionResize = [&](TObject*, TGridRect From, TGridRect To) {
        events.push_back(QStringLiteral("resize %1,%2-%3,%4 to %5,%6-%7,%8")
                             .arg(From.Left).arg(From.Top).arg(From.Right).arg(From.Bottom)
                             .arg(To.Left).arg(To.Top).arg(To.Right).arg(To.Bottom));
    };
    grid->OnSelectionResized = [&](TObject*, TGridRect, TGridRect) { events.push_back(QStringLiteral("resized")); };

    // The mouse over the handle (the cell's bottom right corner) shows the
    // resize mode; beside it not.
    const TRect c = grid->CellRect(2, 1);
    TestInput::MouseMove(grid, {c.Right - 3, c.Bottom - 3});
    EXPECT_EQ(grid->MouseSelectMode(), msResize);
    TestInput::MouseMove(grid, {c.Right - 12, c.Bottom - 3});
    EXPECT_EQ(grid->MouseSelectMode(), msNormal);

    TestInput::MouseMove(grid, {c.Right - 3, c.Bottom - 3});
    TestInput::MouseDown(grid, mbLeft, {c.Right - 3, c.Bottom - 3});
    TestInput::MouseMove(grid, Center(2, 4), TShiftState(ssLeft));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 2, 4}));
    const QImage resizing = GrabControl(grid);
    testsupport::SaveScreenshot(resizing, QStringLiteral("TExStringGrid-selection-resizing"));
    // On screen: the cells taken in show the selection's colour, and the
    // handle now stands at the new bottom right corner, not at the old one.
    const QRgb white = qRgb(255, 255, 255);
    for (Integer r = 2; r <= 4; ++r)
        EXPECT_FALSE(SameColour(resizing.pixel(Center(2, r).X, Center(2, r).Y), white, 4)) << r;
    const TColor handle = ColorToRGB(grid->SelectionRectangleColor());
    const QRgb handleRgb = qRgb(GetRValue(handle), GetGValue(handle), GetBValue(handle));
    const auto handlePixel = [&](Integer r) {
        const TRect cr = grid->CellRect(2, r);
        return resizing.pixel(cr.Right - 5, cr.Bottom - 4);
    };
    EXPECT_TRUE(SameColour(handlePixel(4), handleRgb, 16));
    EXPECT_FALSE(SameColour(handlePixel(1), handleRgb, 16));
    TestInput::MouseUp(grid, mbLeft, Center(2, 4));
    EXPECT_EQ(grid->GridState(), gsNormal);
    EXPECT_EQ(events, (std::vector<QString>{"resize 2,1-2,1 to 2,1-2,4", "resized"}));
    // The copied cell fills the new selection.
    for (Integer r = 1; r <= 4; ++r)
        EXPECT_EQ(grid->Cells(2, r), QStringLiteral("7")) << r;

    // A selection made upwards (its current cell at the bottom right)
    // keeps its top left corner too: only the far corner moves.
    grid->SetCells(3, 1, QStringLiteral("a"));
    grid->SetCells(3, 2, QStringLiteral("b"));
    TestInput::MouseDown(grid, mbLeft, Center(3, 2));
    TestInput::MouseMove(grid, Center(3, 1), TShiftState(ssLeft));
    TestInput::MouseUp(grid, mbLeft, Center(3, 1));
    ASSERT_EQ(grid->Selection(), (TGridRect{3, 1, 3, 2}));
    const TRect corner = grid->CellRect(3, 2);
    TestInput::MouseMove(grid, {corner.Right - 3, corner.Bottom - 3});
    TestInput::MouseDown(grid, mbLeft, {corner.Right - 3, corner.Bottom - 3});
    TestInput::MouseMove(grid, Center(3, 4), TShiftState(ssLeft));
    TestInput::MouseUp(grid, mbLeft, Center(3, 4));
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 1, 3, 4}));
    EXPECT_EQ(grid->Cells(3, 1), QStringLiteral("a"));
    EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("b"));

    // Read right to left the handle is the bottom left corner on screen.
    grid->SetBiDiMode(bdRightToLeft);
    grid->SetSelection({1, 2, 1, 2});
    const TRect n = grid->CellRect(1, 2);
    TestInput::MouseMove(grid, Screen({n.Right - 3, n.Bottom - 3}));
    EXPECT_EQ(grid->MouseSelectMode(), msResize);
    const TPoint onScreen = Screen({n.Right - 3, n.Bottom - 3});
    EXPECT_LT(onScreen.X, grid->ClientWidth() - 1 - n.Left - 40) << "near the cell's left edge on screen";
}

TEST_F(MirrorGrid, InCellScrollBarFollowsTheMouseAndScrollsTheCellText)
{
    grid->SetRowHeights(2, 100);
    grid->SetCells(1, 2, QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven\ntwelve"));
    grid->SetMultilineCells(true);
    grid->AddScrollBar(1, 2, true);
    const TScrollProp prop = grid->GetScrollProp(1, 2);
    ASSERT_LT(prop.PageSize, prop.Range);
    std::vector<Integer> moved;
    grid->OnScrollCell = [&](TObject*, Integer C, Integer R, Integer Pos, Integer, Integer) {
        EXPECT_EQ(C, 1);
        EXPECT_EQ(R, 2);
        moved.push_back(Pos);
    };
    // Over the cell the bar stands at its right edge; elsewhere it goes.
    TestInput::MouseMove(grid, Center(1, 2));
    TScrollBar* bar = nullptr;
    for (Integer i = 0; i < grid->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TScrollBar*>(grid->Controls(i)))
            bar = b;
    ASSERT_NE(bar, nullptr);
    const TRect cell = grid->CellRect(1, 2);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Left() + bar->Width(), cell.Right - grid->GridLineWidth());
    EXPECT_EQ(bar->Top(), cell.Top + grid->GridLineWidth());
    const QImage before = GrabControl(grid);

    // A click on its down arrow scrolls the text by ten pixels; dragging the
    // thumb to the bottom shows the last lines.
    TestInput::Click(bar, {bar->Width() / 2, bar->Height() - 3});
    EXPECT_EQ(grid->GetScrollPosition(1, 2), 10);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), 10);
    // The thumb where the bar's style draws it.
    auto* qbar = qobject_cast<QScrollBar*>(TWidgetBridge::Widget(bar));
    ASSERT_NE(qbar, nullptr);
    QStyleOptionSlider opt;
    opt.initFrom(qbar);
    opt.orientation = Qt::Vertical;
    opt.minimum = qbar->minimum();
    opt.maximum = qbar->maximum();
    opt.sliderPosition = qbar->sliderPosition();
    opt.sliderValue = qbar->value();
    opt.pageStep = qbar->pageStep();
    opt.singleStep = qbar->singleStep();
    opt.subControls = QStyle::SC_All;
    const QRect thumb = qbar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, qbar);
    ASSERT_FALSE(thumb.isEmpty());
    // Dragged with the button held, as the window system routes it.
    TestInput::RoutedMouse(bar, TestInput::rmDown, {thumb.center().x(), thumb.center().y()});
    TestInput::RoutedMouse(bar, TestInput::rmMove, {thumb.center().x(), thumb.center().y() + 20});
    TestInput::RoutedMouse(bar, TestInput::rmMove, {thumb.center().x(), bar->Height() + 30});
    TestInput::RoutedMouse(bar, TestInput::rmUp, {thumb.center().x(), bar->Height() + 30});
    // Dragged past the bar's end: the cell's text stands at its last page.
    EXPECT_EQ(grid->GetScrollPosition(1, 2), prop.Range - prop.PageSize + 1);
    EXPECT_EQ(moved.back(), grid->GetScrollPosition(1, 2));
    const QImage after = GrabControl(grid);
    testsupport::SaveScreenshot(after, QStringLiteral("TExStringGrid-incell-scrollbar-dragged"));
    // The cell shows other lines now.
    bool differs = false;
    for (int x = cell.Left + 2; x < cell.Right - 20 && !differs; ++x)
        for (int yy = cell.Top + 2; yy < cell.Bottom - 2 && !differs; ++yy)
            differs = before.pixel(x, yy) != after.pixel(x, yy);
    EXPECT_TRUE(differs);

    TestInput::MouseMove(grid, Center(3, 4));
    EXPECT_FALSE(bar->Visible());
}

TEST_F(MirrorGrid, ColumnsFollowTheGridsWidthInTheirProportions)
{
    grid->ColumnSize()->SetSynchWithGrid(true);
    grid->InitOrigColSizes();
    grid->SetBounds(0, 0, 640, 170);
    EXPECT_EQ(grid->ColWidths(0), 80);
    EXPECT_EQ(grid->ColWidths(1), 180);
    EXPECT_EQ(grid->ColWidths(3), 120);
    // Back and forth: no drift; the same width keeps the columns.
    grid->SetBounds(0, 0, 160, 170);
    grid->SetBounds(0, 0, 320, 170);
    EXPECT_EQ(grid->ColWidths(1), 90);
    grid->SetBounds(0, 0, 320, 100);
    EXPECT_EQ(grid->ColWidths(1), 90);
    // Normal cells only: the fixed column keeps its width.
    grid->ColumnSize()->SetSynchNormalCellsOnly(true);
    grid->SetBounds(0, 0, 480, 100);
    EXPECT_EQ(grid->ColWidths(0), 40);
    EXPECT_EQ(grid->ColWidths(2), 105);
    // Without the setting the widths stay.
    grid->ColumnSize()->SetSynchWithGrid(false);
    grid->SetBounds(0, 0, 320, 100);
    EXPECT_EQ(grid->ColWidths(2), 105);
}

TEST_F(MirrorGrid, UseHtmlHintsSwitchesTheApplicationsHintWindow)
{
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 140, 100, 22);
    edit->SetHint(QStringLiteral("<b>Bold</b> word"));
    edit->SetShowHint(true);
    auto hintFor = [&] {
        TestInput::MouseMove(edit, {5, 5});
        Application->ActivateHint(edit->ClientToScreen({5, 5}));
        return Application->CurrentHintWindow();
    };
    grid->SetUseHTMLHints(true);
    THintWindow* w = hintFor();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(dynamic_cast<THTMLHintWindow*>(w), nullptr);
    const QImage html = GrabControl(w);
    testsupport::SaveScreenshot(html, QStringLiteral("TExStringGrid-html-hints-on"));
    Application->CancelHint();
    grid->SetUseHTMLHints(false);
    w = hintFor();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dynamic_cast<THTMLHintWindow*>(w), nullptr);
    // The plain window shows the tags as text; the HTML one reads them.
    const QImage plain = GrabControl(w);
    testsupport::SaveScreenshot(plain, QStringLiteral("TExStringGrid-html-hints-off"));
    EXPECT_LT(html.width() + 20, plain.width());
    Application->CancelHint();
}
