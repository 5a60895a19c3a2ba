// The size each kind of cell graphic takes: pictures, icons and bitmaps by
// their own size, beside a text or alone; pictures fitted into their cell;
// image strips, radio groups, self-drawing cells and full-width buttons by
// what they show. Auto-sizing a column makes room for the graphic and the
// text beside it.
#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Stands in for a self-drawing cell. It reports the width and height it was built with and draws
// nothing, so any size the grid gives the cell can only come from Width and Height. The case built
// with width 0 expects the cell's own size instead.
class TBox : public ICellDraw {
public:
    TBox(Integer W, Integer H) : FW(W), FH(H) {}
    Integer Width() const override { return FW; }
    Integer Height() const override { return FH; }
    void Draw(TCanvas*, const TRect&, Integer, Integer, bool, TExStringGrid*) override {}

private:
    Integer FW, FH;
};

// Returns a bitmap of W by H filled red, owned by the caller. Where it is only assigned into an
// icon or picture, the caller passes .get() of the returned pointer, so that bitmap lives only
// until the end of that statement.
std::unique_ptr<TBitmap> Filled(Integer W, Integer H)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->FillRect(TRect(0, 0, W, H));
    return b;
}

} // namespace

// Each case starts from a bare cell (1, 1) with its text set, adds one graphic and compares
// GetCellGraphicSize with the expected point. The cell is 120 wide and 40 high, and the stretched
// pictures are measured against that.
TEST(CellGraphicSize, EveryKindTakesTheSizeItShows)
{
    TExStringGrid g(nullptr);
    g.Font()->SetName(QStringLiteral("DejaVu Sans"));
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetColWidths(1, 120);
    g.SetRowHeights(1, 40);
    const auto bitmap = Filled(30, 20);
    TIcon icon;
    icon.Assign(Filled(16, 16).get());
    TCustomImageList images(16, 12);
    images.Add(Filled(16, 12).get(), nullptr);
    g.SetGridImages(&images);
    TPicture picture;
    picture.Assign(Filled(50, 30).get());
    TBox reported(30, 14), unsized(0, 14);
    TStringList choices;
    choices.Add(QStringLiteral("Off"));
    choices.Add(QStringLiteral("Low"));
    choices.Add(QStringLiteral("High"));
    TCanvas* canvas = g.Canvas();
    canvas->Font()->Assign(g.Font());
    // The radio group expects each of its three choices to take the larger of 16 and this text
    // height. With a text height of 15 that is 16 * 3 = 48.
    const Integer gh = canvas->TextHeight(QStringLiteral("gh"));
    // "High" is the widest of the three choices, and the group's expected width is its text width
    // plus 12.
    const Integer widest = canvas->TextWidth(QStringLiteral("High")) + 12;
    // The full-width button expects its caption's text width plus 4 across, and the 18 passed to
    // AddButton down.
    const Integer caption = canvas->TextWidth(QStringLiteral("Open")) + 4;
    // A stretched picture expects the cell less this margin and one more pixel on each axis. A
    // margin of (2, 2) gives 120 - 2 - 1 = 117 by 40 - 2 - 1 = 37.
    const TPoint margin = g.XYOffset();
    // Three images of the list, across (0) or down (1).
    auto strip = [&](Integer Dir) {
        // The graphic's CellBitmap is taken as the list of image indexes. Adding index 0 three
        // times puts three 16 by 12 images of the grid's list in the strip: 48 by 12 across, 16 by
        // 36 down.
        g.AddMultiImage(1, 1, Dir, haLeft, vaTop);
        auto* list = dynamic_cast<TIntList*>(g.GetCellGraphic(1, 1)->CellBitmap());
        for (Integer i = 0; i < 3; ++i)
            list->Add(0);
    };

    // With the text "t" in the cell, the expected point holds only what the graphic adds on each
    // axis. A bitmap before the text gives {30, 0} and above it {0, 20}. The shape-keeping stretch
    // fills the cell's height and scales the width by 50/30, rounded: a height of 37 gives
    // round(61.67) = 62.
    const struct {
        const char* what;
        const char* text;
        std::function<void()> add;
        TPoint size;
    } cases[] = {
        {"bitmap alone", "", [&] { g.AddBitmap(1, 1, bitmap.get(), false, haLeft, vaTop); }, {30, 20}},
        {"bitmap over a text", "t", [&] { g.AddBitmap(1, 1, bitmap.get(), false, haLeft, vaTop); }, {0, 0}},
        {"bitmap before a text", "t", [&] { g.AddBitmap(1, 1, bitmap.get(), false, haBeforeText, vaTop); }, {30, 0}},
        {"bitmap above a text", "t", [&] { g.AddBitmap(1, 1, bitmap.get(), false, haLeft, vaAboveText); }, {0, 20}},
        {"icon alone", "", [&] { g.AddIcon(1, 1, &icon, haLeft, vaTop); }, {16, 16}},
        {"icon over a text", "t", [&] { g.AddIcon(1, 1, &icon, haLeft, vaTop); }, {0, 16}},
        {"icon after a text", "t", [&] { g.AddIcon(1, 1, &icon, haAfterText, vaTop); }, {16, 16}},
        {"picture as it is", "", [&] { g.AddPicture(1, 1, &picture, false, noStretch, 0, haLeft, vaTop); }, {50, 30}},
        {"picture stretched into the cell", "",
         [&] { g.AddPicture(1, 1, &picture, false, Stretch, 0, haLeft, vaTop); },
         {120 - margin.X - 1, 40 - margin.Y - 1}},
        {"picture stretched keeping its shape", "",
         [&] { g.AddPicture(1, 1, &picture, false, StretchWithAspectRatio, 0, haLeft, vaTop); },
         {Integer(std::nearbyint(50 * double(40 - margin.Y - 1) / 30)), 40 - margin.Y - 1}},
        {"image strip across", "", [&] { strip(0); }, {48, 12}},
        {"image strip down", "", [&] { strip(1); }, {16, 36}},
        {"radio group down", "", [&] { g.AddRadio(1, 1, 0, 0, &choices); }, {widest, std::max<Integer>(16, gh) * 3}},
        {"self-drawing cell", "", [&] { g.AddInterfacedCell(1, 1, &reported); }, {30, 14}},
        {"self-drawing cell without a width", "", [&] { g.AddInterfacedCell(1, 1, &unsized); }, g.CellSize(1, 1)},
        {"full-width button", "", [&] { g.AddButton(1, 1, 40, 18, QStringLiteral("Open"), haFull, vaTop); },
         {caption, 18}},
        {"rating of five", "", [&] { g.AddRating(1, 1, 5, clYellow, clGray); }, {90, 16}},
    };
    // The previous case's graphic is removed first, so each case measures only the graphic it
    // adds. SCOPED_TRACE names the case in any failure.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        g.RemoveCellGraphic(1, 1);
        g.SetCells(1, 1, QString::fromLatin1(k.text));
        k.add();
        EXPECT_EQ(g.GetCellGraphicSize(1, 1), k.size);
    }
    // The image list and the other graphic sources are declared after g and are destroyed before
    // it. These lines clear the cell's graphic and the grid's image list ahead of that.
    g.RemoveCellGraphic(1, 1);
    g.SetGridImages(nullptr);
}

// Column 1 has "Pump" with a 60-wide bitmap before it, and column 2 the same text alone. After
// auto-sizing, column 1 must hold both and be exactly 60 wider than column 2, so the bitmap adds
// its width and nothing more.
TEST(CellGraphicSize, AutoSizeMakesRoomForAPictureBesideItsText)
{
    TExStringGrid g(nullptr);
    g.Font()->SetName(QStringLiteral("DejaVu Sans"));
    g.SetColCount(3);
    g.SetRowCount(3);
    const auto bitmap = Filled(60, 20);
    g.SetCells(1, 1, QStringLiteral("Pump"));
    g.AddBitmap(1, 1, bitmap.get(), false, haBeforeText, vaCenter);
    g.SetCells(2, 1, QStringLiteral("Pump"));
    g.AutoSizeColumns(false, 0);
    // The canvas takes the grid's font before measuring, so the text width matches the font the
    // auto-size used.
    g.Canvas()->Font()->Assign(g.Font());
    const Integer text = g.Canvas()->TextWidth(QStringLiteral("Pump"));
    EXPECT_GE(g.ColWidths(1), 60 + text);
    EXPECT_EQ(g.ColWidths(1) - g.ColWidths(2), 60);
}
