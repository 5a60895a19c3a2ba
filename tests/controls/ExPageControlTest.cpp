// The owner-drawn tab control: tab texts, page and tab indexes, page
// switching by mouse and Ctrl+Tab, refusals, default colours, closing and
// reopening pages, and the painting of the strip, frame and tabs.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <functional>

#include "Keys.h"
#include "Screenshot.h"
#include "controls/ExPageControl.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawGrid.h"
#include "platform/ExtCtrls.h"
#include "platform/Form.h"
#include "platform/Lists.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"
#include "platform/WidgetBridge.h"

namespace {

const TColor SkyBlue = RGB(166, 202, 240);
const TColor Cream = RGB(248, 247, 237);

QColor Q(TColor c)
{
    c = ColorToRGB(c);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A shown form with a tab control and the given pages.
struct TTabForm {
    TForm form{nullptr};
    TExPageControl* tabs;
    std::vector<TExTabSheet*> pages;
    explicit TTabForm(std::initializer_list<const char*> captions, bool show = true)
    {
        form.SetClientSize(400, 260);
        tabs = new TExPageControl(&form);
        tabs->SetParent(&form);
        tabs->SetBounds(10, 10, 380, 240);
        for (const char* c : captions) {
            auto* p = new TExTabSheet(&form);
            p->SetName(QString::fromLatin1(c).trimmed());
            p->SetPageControl(tabs);
            p->SetCaption(QString::fromLatin1(c));
            pages.push_back(p);
        }
        if (show)
            form.Show();
    }
};

// The tab control the network editor shows: tabs on the left, flat style.
void EditorLook(TExPageControl* t)
{
    t->SetTabPosition(tpLeft);
    t->SetTabStyle(tsDotNet);
    t->SetMultiLine(true);
    t->SetDefaultTabColor(Cream);
    t->SetTabBackGroundColor(Cream);
    t->SetActiveColor(SkyBlue);
    TTabMargin m;
    m.SetTopMargin(10);
    m.SetRightMargin(20);
    t->SetTabMargin(&m);
    t->SetTabOverlap(0);
    t->SetLowerActive(0);
    t->Font()->SetName(QStringLiteral("Verdana"));
    t->Font()->SetHeight(-13);
    t->ActiveFont()->SetName(QStringLiteral("Verdana"));
    t->ActiveFont()->SetHeight(-13);
}

TEST(ExPageControl, TabTextIsTheCaptionLessTwoCharactersOrWithABlankForACloseButton)
{
    TTabForm t({"Nodes     "}, false);
    TExTabSheet* p = t.pages[0];
    EXPECT_EQ(p->Caption(), QStringLiteral("Nodes     "));
    EXPECT_EQ(p->TabCaption(), QStringLiteral("Nodes   "));
    EXPECT_EQ(t.tabs->TabText(0), QStringLiteral("Nodes   "));
    struct Row {
        const char* caption;
        bool close;
        const char* tab;
    };
    const Row rows[] = {{"ab", false, ""}, {"ab", true, "ab "}, {"a", false, ""}, {"", false, ""}, {"Variables     ", false, "Variables   "}};
    for (const Row& r : rows) {
        p->SetShowClose(r.close);
        p->SetCaption(QString::fromLatin1(r.caption));
        EXPECT_EQ(p->TabCaption(), QString::fromLatin1(r.tab)) << r.caption << r.close;
        EXPECT_EQ(t.tabs->TabText(0), QString::fromLatin1(r.tab));
    }
}

TEST(ExPageControl, HiddenTabsShiftTabIndexesAndTabRects)
{
    TTabForm t({"A  ", "B  ", "C  "}, false);
    t.pages[0]->SetTabVisible(false);
    EXPECT_EQ(t.pages[0]->TabIndex(), -1);
    EXPECT_EQ(t.pages[2]->TabIndex(), 1);
    EXPECT_EQ(t.tabs->PageIndexOfTab(1), 2);
    EXPECT_EQ(t.tabs->PageTabRect(2), t.tabs->PageTabRect(1).Right <= t.tabs->PageTabRect(2).Left ? t.tabs->PageTabRect(2) : TRect());
    const TRect c = t.tabs->PageTabRect(2);
    EXPECT_EQ(t.tabs->PageAt(CenterPoint(c)), 2);
    // The hidden page was active: the tab at its place (B) became active.
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    EXPECT_EQ(t.tabs->TabIndex(), 0);
    // Moving C before B moves its tab too.
    t.pages[2]->SetPageIndex(1);
    EXPECT_EQ(t.tabs->TabText(0), QStringLiteral("C"));
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    EXPECT_EQ(t.tabs->TabIndex(), 1);
    try {
        t.pages[2]->SetPageIndex(3);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "3 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
    }
}

TEST(ExPageControl, ClickAndCtrlTabSwitchPagesSkippingHiddenTabs)
{
    TTabForm t({"One  ", "Two  ", "Three  ", "Four  "});
    int changes = 0;
    t.tabs->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[0]);
    EXPECT_TRUE(t.pages[0]->Visible());
    TestInput::Click(t.tabs, CenterPoint(t.tabs->PageTabRect(2)));
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[2]);
    EXPECT_TRUE(t.pages[2]->Visible());
    EXPECT_FALSE(t.pages[0]->Visible());
    EXPECT_EQ(changes, 1);
    // The page fills the area inside the frame.
    EXPECT_EQ(t.pages[2]->BoundsRect(), TRect(4, t.tabs->PageTabRect(0).Bottom + 4, 376, 236));

    t.pages[1]->SetTabVisible(false);
    t.tabs->SetFocus();
    TestInput::PressKey(t.tabs, VK_TAB, ssCtrl);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[3]);
    TestInput::PressKey(t.tabs, VK_TAB, ssCtrl);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[0]);  // wraps, skipping Two
    TestInput::PressKey(t.tabs, VK_TAB, ssCtrl | ssShift);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[3]);
    // From a control on the page as well.
    auto* field = new TCustomControl(&t.form);
    field->SetParent(t.pages[3]);
    field->SetTabStop(true);
    field->SetFocus();
    TestInput::PressKey(field, VK_TAB, ssCtrl);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[0]);

    // A refusing handler keeps the page; it is told where the change would go.
    Integer from = -2, to = -2;
    t.tabs->OnCanChange = [&](TObject*, Integer f, Integer tt, bool& allow) {
        from = f;
        to = tt;
        allow = false;
    };
    TestInput::Click(t.tabs, CenterPoint(t.tabs->PageTabRect(2)));
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[0]);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
}

TEST(ExPageControl, KeysTurnThePagesFromAControlThatTakesTabsAndArrowsWalkTheFocusedStrip)
{
    TTabForm t({"One  ", "Two  ", "Three  "});
    TestInput::ActivateWindow(&t.form);
    // A grid that takes Tab itself (its cells) on the first page.
    auto* grid = new TStringGrid(&t.form);
    grid->SetParent(t.pages[0]);
    grid->SetAlign(alClient);
    grid->SetOptions(grid->Options() | goTabs);
    grid->SetFocus();
    keys::Turn();
    keys::Press(VK_TAB, ssCtrl, QStringLiteral("\t"));
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    keys::Press(VK_NEXT, ssCtrl);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[2]);
    keys::Press(VK_PRIOR, ssCtrl);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    // The strip with the focus: the arrows walk its tabs, asking first, and
    // stop at its ends.
    keys::Click(t.tabs, CenterPoint(t.tabs->PageTabRect(0)));
    ASSERT_TRUE(t.tabs->Focused());
    Integer asked = 0;
    t.tabs->OnCanChange = [&](TObject*, Integer, Integer, bool&) { ++asked; };
    keys::Press(VK_RIGHT);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    keys::Press(VK_DOWN);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[2]);
    keys::Press(VK_RIGHT);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[2]);
    keys::Press(VK_LEFT);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(t.tabs->Focused());
}

// A multi-line strip changed a page at a time (pages added, a caption
// changed, a page taken out, another put in front, the control narrowed, its
// font made larger, a tab hidden) lays its tabs and its page out as a twin
// given the same pages at once.
TEST(ExPageControl, AStripChangedPageByPageLaysOutAsOneBuiltAtOnce)
{
    struct TStep {
        const char* what;
        std::function<void(TExPageControl*, std::vector<TExTabSheet*>&, TForm*)> change;
    };
    const auto add = [](TExPageControl* t, std::vector<TExTabSheet*>& pages, TForm* f, const QString& caption) {
        auto* p = new TExTabSheet(f);
        p->SetPageControl(t);
        p->SetCaption(caption);
        pages.push_back(p);
    };
    const TStep steps[] = {
        {"pages added", [&](TExPageControl* t, std::vector<TExTabSheet*>& pages, TForm* f) {
             for (int i = 0; i < 30; ++i)
                 add(t, pages, f, QStringLiteral("Page %1  ").arg(i));
         }},
        {"a caption in the middle made longer", [](TExPageControl*, std::vector<TExTabSheet*>& pages, TForm*) {
             pages[7]->SetCaption(QStringLiteral("A much longer caption  "));
         }},
        {"a page in the middle taken out", [](TExPageControl*, std::vector<TExTabSheet*>& pages, TForm*) {
             pages[3]->SetPageControl(nullptr);
             pages.erase(pages.begin() + 3);
         }},
        {"a page moved to the front", [](TExPageControl*, std::vector<TExTabSheet*>& pages, TForm*) {
             pages[20]->SetPageIndex(0);
             std::rotate(pages.begin(), pages.begin() + 20, pages.begin() + 21);
         }},
        {"the control narrowed", [](TExPageControl* t, std::vector<TExTabSheet*>&, TForm*) { t->SetBounds(10, 10, 250, 240); }},
        {"a larger font", [](TExPageControl* t, std::vector<TExTabSheet*>&, TForm*) { t->Font()->SetSize(12); }},
        {"a tab hidden", [](TExPageControl*, std::vector<TExTabSheet*>& pages, TForm*) { pages[5]->SetTabVisible(false); }},
        {"the last page chosen", [](TExPageControl* t, std::vector<TExTabSheet*>& pages, TForm*) { t->SetActivePage(pages.back()); }},
    };
    TTabForm stepped({});
    stepped.tabs->SetMultiLine(true);
    std::vector<TExTabSheet*> pages;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(stepped.tabs, pages, &stepped.form);
        // The twin: the same control made again, its pages given at once,
        // each with its caption and tab as they stand.
        TTabForm twin({});
        twin.tabs->SetBounds(stepped.tabs->Left(), stepped.tabs->Top(), stepped.tabs->Width(), stepped.tabs->Height());
        twin.tabs->Font()->Assign(stepped.tabs->Font());
        twin.tabs->SetMultiLine(true);
        for (TExTabSheet* p : pages) {
            auto* copy = new TExTabSheet(&twin.form);
            copy->SetCaption(p->Caption());
            copy->SetTabVisible(p->TabVisible());
            copy->SetPageControl(twin.tabs);
        }
        twin.tabs->SetActivePageIndex(stepped.tabs->ActivePageIndex());
        ASSERT_EQ(twin.tabs->PageCount(), stepped.tabs->PageCount());
        for (Integer i = 0; i < stepped.tabs->PageCount(); ++i)
            ASSERT_EQ(stepped.tabs->PageTabRect(i), twin.tabs->PageTabRect(i)) << i;
        ASSERT_NE(stepped.tabs->ActivePage(), nullptr);
        EXPECT_EQ(stepped.tabs->ActivePage()->BoundsRect(), twin.tabs->ActivePage()->BoundsRect());
        EXPECT_EQ(GrabControl(stepped.tabs), GrabControl(twin.tabs));
    }
    testsupport::SaveScreenshot(GrabControl(stepped.tabs), QStringLiteral("TExPageControl-multiline-changed-page-by-page"));
}

// The page lies 4 pixels inside the tab strip on every side, one row of
// tabs or several (the page's place is found before any tab is measured).
TEST(ExPageControl, PageLiesBesideTheTabStripOnEverySide)
{
    for (bool multi : {false, true})
        for (TTabPosition pos : {tpTop, tpBottom, tpLeft, tpRight}) {
            TTabForm t({"Alpha  ", "Beta  ", "Longer_caption_here  ", "Delta  "}, false);
            t.tabs->SetMultiLine(multi);
            t.tabs->SetTabPosition(pos);
            t.form.Show();
            TRect strip = t.tabs->PageTabRect(0);
            for (Integer i = 1; i < 4; ++i) {
                const TRect r = t.tabs->PageTabRect(i);
                strip = TRect(std::min(strip.Left, r.Left), std::min(strip.Top, r.Top), std::max(strip.Right, r.Right),
                              std::max(strip.Bottom, r.Bottom));
            }
            const TRect page = t.pages[0]->BoundsRect();
            const TRect want = pos == tpTop      ? TRect(4, strip.Bottom + 4, 376, 236)
                               : pos == tpBottom ? TRect(4, 4, 376, strip.Top - 4)
                               : pos == tpLeft   ? TRect(strip.Right + 4, 4, 375, 235)
                                                 : TRect(5, 4, strip.Left - 4, 235);
            EXPECT_EQ(page, want) << multi << " " << int(pos);
        }
}

TEST(ExPageControl, DisabledTabsAndTheirRefusals)
{
    TTabForm t({"One  ", "Two  "});
    t.pages[1]->SetTabEnable(false);
    t.tabs->SetActivePage(t.pages[1]);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[0]);
    try {
        t.pages[0]->SetTabEnable(false);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Can not disable active tab.");
    }
    EXPECT_TRUE(t.pages[0]->TabEnable());
    t.tabs->SetTabStyle(tsDotNet);
    EXPECT_THROW(t.tabs->SetTabSplitLine(true), std::runtime_error);
    EXPECT_FALSE(t.tabs->TabSplitLine());
    // A sheet of another control is ignored.
    TTabForm other({"X  "}, false);
    t.tabs->SetActivePage(other.pages[0]);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[0]);
    EXPECT_EQ(t.tabs->Version(), QStringLiteral("1.4.0.0"));
}

TEST(ExPageControl, DefaultColoursRecolourOnlyPagesThatStillCarryThem)
{
    TTabForm t({"One  ", "Two  "}, false);
    EXPECT_EQ(t.pages[0]->TabColor(), clBtnFace);
    t.pages[1]->SetTabColor(clRed);
    t.tabs->SetDefaultTabColor(Cream);
    EXPECT_EQ(t.pages[0]->TabColor(), Cream);
    EXPECT_EQ(t.pages[1]->TabColor(), clRed);
    t.tabs->SetDefaultTextColor(clNavy);
    EXPECT_EQ(t.pages[0]->TextColor(), clNavy);
    // A page attached later takes the defaults.
    auto* p = new TExTabSheet(&t.form);
    p->SetPageControl(t.tabs);
    EXPECT_EQ(p->TabColor(), Cream);
    EXPECT_EQ(p->TextColor(), clNavy);
}

TEST(ExPageControl, CloseButtonClosesUnlessRefusedAndClosedPagesReopen)
{
    TTabForm t({"One  ", "Two  ", "Three  "});
    t.tabs->SetActivePage(t.pages[1]);
    t.pages[1]->SetShowClose(true);
    bool allow = false;
    int closed = 0;
    t.pages[1]->OnCanClose = [&](TObject*, bool& can) { can = allow; };
    t.pages[1]->OnClose = [&](TObject*) { ++closed; };
    const TPoint x = TPoint(t.tabs->PageTabRect(1).Left + 8, t.tabs->PageTabRect(1).Top + 8);
    TestInput::Click(t.tabs, x);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[1]);
    EXPECT_EQ(t.tabs->PageCount(), 3);
    EXPECT_EQ(closed, 0);

    allow = true;
    TestInput::Click(t.tabs, x);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(t.tabs->PageCount(), 2);
    EXPECT_EQ(t.tabs->ActivePage(), t.pages[2]);
    EXPECT_EQ(t.pages[1]->PageControl(), nullptr);
    EXPECT_EQ(t.tabs->ClosedTabList()->IndexOf(QStringLiteral("Two")), 0);
    EXPECT_FALSE(t.tabs->OpenClosedTab(QStringLiteral("Nine")));
    EXPECT_TRUE(t.tabs->OpenClosedTab(QStringLiteral("Two")));
    EXPECT_EQ(t.tabs->PageCount(), 3);
    EXPECT_EQ(t.pages[1]->PageIndex(), 2);

    // A closed page that its owner frees leaves the list: reopening it later is safe.
    TestInput::Click(t.tabs, CenterPoint(t.tabs->PageTabRect(2)));
    const TRect r = t.tabs->PageTabRect(2);
    TestInput::Click(t.tabs, TPoint(r.Left + 8, r.Top + 8));
    EXPECT_EQ(t.pages[1]->PageControl(), nullptr);
    delete t.pages[1];
    EXPECT_EQ(t.tabs->ClosedTabList()->IndexOf(QStringLiteral("Two")), -1);
    EXPECT_FALSE(t.tabs->OpenClosedTab(QStringLiteral("Two")));
    t.tabs->OpenAllClosedTabs();
    EXPECT_EQ(t.tabs->PageCount(), 2);
}

TEST(ExPageControl, PagesBelongToTheirOwnerAndOutliveTheControl)
{
    TForm form(nullptr);
    auto* tabs = new TExPageControl(&form);
    tabs->SetParent(&form);
    auto* a = new TExTabSheet(&form);
    a->SetPageControl(tabs);
    auto* b = new TExTabSheet(&form);
    b->SetPageControl(tabs);
    delete b;
    EXPECT_EQ(tabs->PageCount(), 1);
    delete tabs;
    EXPECT_EQ(a->PageControl(), nullptr);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(ExPageControl, GradientFillBandsRoundHalvesToEven)
{
    TBitmap bmp(16, 4);
    TabGradientFill(bmp.Canvas(), RGB(0, 0, 0), RGB(160, 0, 0), true, TRect(0, 0, 16, 4), 16);
    const QImage img = bmp.Image();
    // Sixteen one-pixel bands stepping by 10 in red.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(img.pixelColor(x, 2).red(), 10 * x) << x;
    TabGradientFill(bmp.Canvas(), RGB(0, 0, 0), RGB(0, 0, 5), false, TRect(0, 0, 16, 4), 2);
    // Step 2.5: band 1 is round(2.5) = 2.
    EXPECT_EQ(bmp.Image().pixelColor(3, 0).blue(), 0);
    EXPECT_EQ(bmp.Image().pixelColor(3, 3).blue(), 2);
}

TEST(ExPageControl, EditorLookPaintsASkyBlueActiveTabOpenTowardsThePage)
{
    TTabForm t({"Nodes     ", "Variables     ", "Scan     "});
    t.form.SetClientSize(400, 460);
    t.tabs->SetHeight(440);
    EditorLook(t.tabs);
    for (TExTabSheet* p : t.pages)
        p->SetColor(Cream);
    t.tabs->SetActivePage(t.pages[1]);
    const QImage img = GrabControl(t.tabs);
    EXPECT_FALSE(testsupport::SaveScreenshot(img, QStringLiteral("TExPageControl-left-dotnet")).isEmpty());

    const TRect a = t.tabs->PageTabRect(1);
    const TRect above = t.tabs->PageTabRect(0);
    const TRect below = t.tabs->PageTabRect(2);
    EXPECT_EQ(above.Bottom, a.Top);
    // The active tab: sky blue inside, grey on top, left and bottom, open to the right.
    EXPECT_EQ(img.pixelColor(a.Left + 4, a.Top + 4), Q(SkyBlue));
    EXPECT_EQ(img.pixelColor(a.Left - 1, (a.Top + a.Bottom) / 2), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(a.Left + 4, a.Top), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(a.Left + 4, a.Bottom - 1), QColor(128, 128, 128));
    EXPECT_NE(img.pixelColor(a.Right, a.Top + 5), QColor(128, 128, 128));
    // Inactive tabs: cream, a grey line towards the page; the one below the
    // active tab has a two-pixel sky-blue separator at its bottom, the one
    // above does not.
    EXPECT_EQ(img.pixelColor(below.Left + 4, below.Top + 4), Q(Cream));
    EXPECT_EQ(img.pixelColor(below.Right, below.Top + 5), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(below.Left + 5, below.Bottom - 2), Q(SkyBlue));
    EXPECT_EQ(img.pixelColor(below.Left + 5, below.Bottom - 3), Q(SkyBlue));
    EXPECT_EQ(img.pixelColor(above.Left + 5, above.Bottom - 2), Q(Cream));
    // The caption runs upwards from 14 pixels above the tab's bottom.
    bool ink = false, inkBelow = false;
    for (int x = a.Left; x < a.Right; ++x) {
        for (int y = a.Bottom - 60; y < a.Bottom - 14; ++y)
            ink |= img.pixelColor(x, y).lightness() < 80;
        for (int y = a.Bottom - 12; y < a.Bottom - 1; ++y)
            inkBelow |= img.pixelColor(x, y).lightness() < 80;
    }
    EXPECT_TRUE(ink);
    EXPECT_FALSE(inkBelow);
    // The strip is cream; the page frame grey.
    EXPECT_EQ(img.pixelColor(5, 435), Q(Cream));
    EXPECT_EQ(img.pixelColor(a.Right, 435), QColor(128, 128, 128));
}

TEST(ExPageControl, ActiveTabColoursAndTheEmptyControl)
{
    TTabForm t({"One  ", "Two  "});
    t.tabs->SetTabStyle(tsClassic);
    t.pages[0]->SetTabColor(RGB(0, 128, 0));
    t.tabs->SetActiveColor(clNone);
    QImage img = GrabControl(t.tabs);
    const TRect a = t.tabs->PageTabRect(0);
    EXPECT_EQ(img.pixelColor(a.Left + 3, a.Top + 3), QColor(0, 128, 0));
    // An end colour gives a 16-band gradient from top to bottom.
    t.tabs->SetActiveColor(RGB(0, 0, 0));
    t.tabs->SetActiveColorTo(RGB(0, 0, 255));
    img = GrabControl(t.tabs);
    EXPECT_LT(img.pixelColor(a.Left + 3, a.Top + 1).blue(), img.pixelColor(a.Left + 3, a.Bottom - 3).blue());
    EXPECT_EQ(img.pixelColor(a.Left + 3, a.Top + 1).red(), 0);
    testsupport::SaveScreenshot(img, QStringLiteral("TExPageControl-top-classic"));

    TTabForm empty({});
    empty.tabs->SetTabBackGroundColor(Cream);
    const QImage e = GrabControl(empty.tabs);
    // The strip is two pixels high, the frame line below it.
    EXPECT_EQ(e.pixelColor(100, 1), Q(Cream));
    EXPECT_EQ(e.pixelColor(100, 2), QColor(128, 128, 128));
    EXPECT_EQ(e.pixelColor(0, 100), QColor(128, 128, 128));
}

TEST(ExPageControl, HoverColourAndCloseButtonStates)
{
    TTabForm t({"One  ", "Two  "});
    t.tabs->SetTabHoverColor(RGB(255, 255, 0));
    t.pages[0]->SetShowClose(true);
    const TRect r1 = t.tabs->PageTabRect(1);
    TestInput::MouseMove(t.tabs, CenterPoint(r1));
    EXPECT_EQ(t.tabs->HoverTab(), 1);
    EXPECT_EQ(GrabControl(t.tabs).pixelColor(r1.Right - 3, r1.Top + 3), QColor(255, 255, 0));
    TestInput::MouseLeave(t.tabs);
    EXPECT_EQ(t.tabs->HoverTab(), -1);
    EXPECT_NE(GrabControl(t.tabs).pixelColor(r1.Right - 3, r1.Top + 3), QColor(255, 255, 0));
    // The close box: white with a grey frame; pressed, silver with a black frame.
    const TRect r0 = t.tabs->PageTabRect(0);
    const int bx = r0.Left, by = r0.Top + 2;  // LowerActive 2 for the active tab
    QImage img = GrabControl(t.tabs);
    EXPECT_EQ(img.pixelColor(bx + 2, by + 6), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(bx + 3, by + 8), QColor(255, 255, 255));
    TestInput::MouseDown(t.tabs, mbLeft, TPoint(r0.Left + 8, r0.Top + 8));
    img = GrabControl(t.tabs);
    EXPECT_EQ(img.pixelColor(bx + 3, by + 8), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(bx + 2, by + 6), QColor(0, 0, 0));
    // Released elsewhere: nothing closes.
    TestInput::MouseUp(t.tabs, mbLeft, TPoint(200, 200));
    EXPECT_EQ(t.tabs->PageCount(), 2);
}

} // namespace

namespace {

// Every road that switches the page: the page switched to is the one seen,
// above a page then shown beside it by code, and above a control that
// stands on the tab control beside the pages.
TEST(ExPageControl, ThePageSwitchedToLiesAboveAPageShownBesideItAndAboveOtherChildren)
{
    struct TRoad {
        const char* Name;
        int To;  // the page shown after the switch
        std::function<void(TTabForm&)> Switch;
    };
    const TRoad roads[] = {
        {"a click on its tab", 2, [](TTabForm& t) { keys::Click(t.tabs, CenterPoint(t.tabs->PageTabRect(2))); }},
        {"a quick click on its tab", 2, [](TTabForm& t) { keys::QuickClick(t.tabs, CenterPoint(t.tabs->PageTabRect(2))); }},
        {"Ctrl+Tab",
         1,
         [](TTabForm& t) {
             t.tabs->SetFocus();
             TestInput::PressKey(t.tabs, VK_TAB, ssCtrl);
         }},
        {"its index set", 2, [](TTabForm& t) { t.tabs->SetActivePageIndex(2); }},
        {"the page shown freed", 1, [](TTabForm& t) { delete t.pages[0]; }},
        {"the tab of the page shown hidden", 1, [](TTabForm& t) { t.pages[0]->SetTabVisible(false); }},
    };
    for (const bool panel : {false, true})
        for (const TRoad& road : roads) {
            SCOPED_TRACE(testing::Message() << road.Name << (panel ? ", with a panel on the tab control" : ""));
            TTabForm t({"One  ", "Two  ", "Three  ", "Four  "});
            ASSERT_EQ(t.tabs->ActivePage(), t.pages[0]);
            QWidget* strip = TWidgetBridge::Widget(t.tabs);
            ASSERT_NE(strip, nullptr);
            const TRect area = t.pages[0]->BoundsRect();
            const QPoint middle((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
            TPanel* beside = nullptr;
            if (panel) {
                beside = new TPanel(&t.form);
                beside->SetParent(t.tabs);
                beside->SetBounds(area.Left, area.Top, area.Width(), area.Height());
                QApplication::processEvents();
                ASSERT_EQ(strip->childAt(middle), TWidgetBridge::Widget(beside));
            }
            road.Switch(t);
            TExTabSheet* shown = t.pages[size_t(road.To)];
            ASSERT_EQ(t.tabs->ActivePage(), shown);
            EXPECT_TRUE(shown->Visible());
            QWidget* page = TWidgetBridge::Widget(shown);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(strip->childAt(middle), page);
            // The last page shown by code beside it stays beneath it.
            t.pages[3]->SetVisible(true);
            QApplication::processEvents();
            EXPECT_TRUE(t.pages[3]->Visible());
            EXPECT_EQ(strip->childAt(middle), page);
            const auto place = [&](TControl* c) {
                for (int i = 0; i < t.tabs->ControlCount(); ++i)
                    if (t.tabs->Controls(i) == c)
                        return i;
                return -1;
            };
            EXPECT_GT(place(shown), place(t.pages[3]));
            if (beside) {
                EXPECT_GT(place(shown), place(beside));
            }
        }
}

} // namespace
