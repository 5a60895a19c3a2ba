// The owner's say in how rows are drawn and measured: the text of a node's
// image (what a screen reader reads of it), the room kept round a cell's
// content, the pattern of custom tree lines and where each level's line
// goes.

#include <QAccessible>
#include <algorithm>

#include "platform/Graphics.h"

#include "HeaderFixture.h"
#include "Screenshot.h"
#include "TreeFixture.h"
#include "platform/WidgetBridge.h"
#include "treeview/NodeTreeAccessibility.h"
#include "treeview/NodeDrawTree.h"

namespace {

// Pixels of one colour in a column of an image, over rows [Top, Bottom).
Integer ColourInColumn(const QImage& Img, int X, int Top, int Bottom, TColor Colour)
{
    const LongWord rgb = ColorToRGB(Colour);
    const QRgb q = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    Integer n = 0;
    for (int y = std::max(Top, 0); y < std::min(Bottom, Img.height()); ++y)
        n += (Img.pixel(X, y) & 0xFFFFFF) == (q & 0xFFFFFF);
    return n;
}

class TPaintParts : public TTreeFixture {
protected:
    void SetUp() override
    {
        TTreeFixture::SetUp();
        ConfigureAsScanWindow();
        FillThreeLevels();
        tree->FullExpand();
    }
    // The line of the top level runs down the middle of the first indent.
    Integer LinePixels(const QImage& Img, int X)
    {
        return ColourInColumn(Img, X, 0, Integer(tree->VisibleCount()) * Integer(tree->DefaultNodeHeight()),
                              tree->Colors()->GetColor(TNtColors::TreeLineColor));
    }
};

} // namespace

TEST_F(TPaintParts, AnImageTextIsAskedForTheNodeAndReadAsTheItemsDescription)
{
    std::vector<std::pair<PDataNode, TNtImageKind>> asked;
    tree->OnGetImageText = [&](TBaseNodeTree*, PDataNode n, TNtImageKind kind, TColumnIndex, QString& text) {
        asked.emplace_back(n, kind);
        text = kind == ikNormal ? QStringLiteral("meter") : QString();
    };
    PDataNode slave = tree->GetFirst();
    EXPECT_EQ(tree->GetImageText(slave, ikNormal, NoColumn), QStringLiteral("meter"));
    EXPECT_EQ(tree->GetImageText(slave, ikState, NoColumn), QString());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(slave, ikState));
    EXPECT_THROW(tree->GetImageText(nullptr, ikNormal, NoColumn), EAssertionFailed);
    // A node not yet initialised is initialised first.
    PDataNode fresh = Add(nullptr, 9);
    const int inits = initCalls;
    tree->GetImageText(fresh, ikNormal, NoColumn);
    EXPECT_EQ(initCalls, inits + 1);

    // A screen reader reads it as the item's description.
    auto provider = std::make_shared<TNtTreeAccessibleProvider>();
    TNtAccessibilityFactory::GetAccessibilityFactory()->RegisterAccessibleProvider(provider);
    ShowForm();
    QAccessibleInterface* outline = QAccessible::queryAccessibleInterface(TWidgetBridge::Widget(tree));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->child(0)->text(QAccessible::Description), QStringLiteral("meter"));
    TNtAccessibilityFactory::GetAccessibilityFactory()->UnRegisterAccessibleProvider(provider);
}

// Custom lines take the owner's pattern; without one they are dotted. (The
// expand buttons' frames, in the line colour too, cross the line's column:
// they are counted apart, with a pattern that draws no line.)
TEST_F(TPaintParts, CustomTreeLinesTakeTheOwnersPattern)
{
    ShowForm();
    const int x = Integer(std::lround(tree->Indent() / 2.0));
    static const Byte solid[16] = {};
    static const Byte blank[16] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    auto linePixels = [&](const Byte* bits, const char* screenshot = nullptr) {
        tree->OnGetLineStyle = bits ? TNtGetLineStyleEvent([bits](TBaseNodeTree*, const void*& b) { b = bits; }) : nullptr;
        tree->SetLineStyle(lsDotted);
        tree->SetLineStyle(lsCustomStyle);
        const QImage img = Grab();
        if (screenshot)
            testsupport::SaveScreenshot(img, QLatin1String(screenshot));
        return LinePixels(img, x);
    };
    const Integer buttons = linePixels(blank);
    const Integer dotted = linePixels(nullptr) - buttons;
    const Integer full = linePixels(solid, "TNodeStringTree-custom-lines") - buttons;
    EXPECT_GT(dotted, 10) << "no handler: the dotted pattern";
    EXPECT_NEAR(full, 2 * dotted, 3) << "a pattern of all line draws every pixel";
    tree->OnGetLineStyle = nullptr;
    tree->SetLineStyle(lsDotted);
    EXPECT_EQ(LinePixels(Grab(), x) - buttons, dotted);
    // The handler is asked only for the custom style.
    bool asked = false;
    tree->OnGetLineStyle = [&](TBaseNodeTree*, const void*&) { asked = true; };
    tree->SetLineStyle(lsSolid);
    EXPECT_FALSE(asked);
    tree->SetLineStyle(lsCustomStyle);
    EXPECT_TRUE(asked);
}

// Each level's line of a row can be moved by the owner; the levels after it
// follow on from where it went.
TEST_F(TPaintParts, TheOwnerMovesEachLevelsLine)
{
    ShowForm();
    std::vector<Integer> levels;
    tree->OnBeforeDrawTreeLine = [&](TBaseNodeTree*, PDataNode, Integer level, Integer& x) {
        levels.push_back(level);
        if (level == 0)
            x += 4;
    };
    tree->Invalidate();
    const QImage img = Grab();
    const int x = Integer(std::lround(tree->Indent() / 2.0));
    // Where the line was, only the buttons' frames are left.
    EXPECT_LE(LinePixels(img, x), 4) << "the top level's line moved away";
    EXPECT_GT(LinePixels(img, x + 4), 10);
    // A value row (level 2) was asked for its three levels, root level first.
    const Integer row[] = {0, 1, 2};
    EXPECT_TRUE(std::search(levels.begin(), levels.end(), std::begin(row), std::end(row)) != levels.end());
    // Without the root's lines the first level is 1.
    levels.clear();
    tree->TreeOptions()->SetPaintOptions(tree->TreeOptions()->PaintOptions() & ~toShowRoot);
    Grab();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 1);
}

namespace {

class TContentMargin : public THeaderTreeFixture {
protected:
    void SetUp() override
    {
        THeaderTreeFixture::SetUp();
        Fill();
        // Room round the name column's content: 10 left, 6 right, 2 above.
        tree->OnBeforeCellPaint = [this](TBaseNodeTree*, TCanvas*, PDataNode, TColumnIndex column, TNtCellPaintMode mode, TRect,
                                         TRect& content) {
            if (mode != cpmGetContentMargin)
                return;
            ++asked;
            if (column == 0) {
                content.Left += 10;
                content.Right -= 6;
                content.Top += 2;
            }
        };
    }
    int asked = 0;
};

} // namespace

TEST_F(TContentMargin, TheMarginNarrowsTheTextsPlaceAndWidensTheFittedColumn)
{
    ShowForm();
    const TRect plain = tree->GetDisplayRect(b, 0, true, true, false);
    const TRect kept = tree->GetDisplayRect(b, 0, true, true, true);
    EXPECT_EQ(kept.Left, plain.Left + 10);
    EXPECT_EQ(kept.Width(), plain.Width()) << "the text is as wide as it is";
    EXPECT_GT(asked, 0);
    // Fitting the column to its content counts the margin on both sides.
    const Integer without = [&] {
        auto handler = std::move(tree->OnBeforeCellPaint);
        tree->OnBeforeCellPaint = nullptr;
        const Integer w = tree->GetMaxColumnWidth(0);
        tree->OnBeforeCellPaint = std::move(handler);
        return w;
    }();
    header->SetOptions(header->Options() | hoDblClickResize);
    const TNodeTreeColumn* name = columns->Items(0);
    TestInput::DblClick(Strip(), TPoint(name->Left() + name->Width(), header->Height() / 2));
    EXPECT_EQ(columns->Items(0)->Width(), without + 16);
    // Other columns keep no room.
    EXPECT_EQ(tree->GetDisplayRect(b, 1, true, true, true), tree->GetDisplayRect(b, 1, true, true, false));
}

// The draw tree answers its margin through its own event, and without it
// keeps none, whatever OnBeforeCellPaint says.
TEST(TDrawTreeContentMargin, TheDrawTreesOwnEventGivesTheMargin)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* tree = new TNodeDrawTree(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 280, 180);
    tree->Header()->Columns()->Add()->SetWidth(100);
    tree->Header()->SetOptions(tree->Header()->Options() | hoVisible);
    tree->OnGetNodeWidth = [](TBaseNodeTree*, TCanvas*, PDataNode, TColumnIndex, Integer& width) { width = 40; };
    tree->OnBeforeCellPaint = [](TBaseNodeTree*, TCanvas*, PDataNode, TColumnIndex, TNtCellPaintMode, TRect, TRect& content) {
        content.Left += 30;
    };
    tree->SetRootNodeCount(3);
    const Integer plain = tree->GetMaxColumnWidth(0);
    std::vector<TNtCellContentMarginType> kinds;
    tree->OnGetCellContentMargin = [&](TBaseNodeTree*, TCanvas* canvas, PDataNode, TColumnIndex, TNtCellContentMarginType kind,
                                       TPoint& margin) {
        EXPECT_NE(canvas, nullptr);
        kinds.push_back(kind);
        margin = TPoint(12, 0);
    };
    EXPECT_EQ(tree->GetMaxColumnWidth(0), plain + 12);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), ccmtAllSides);
}
