// Colours, gradients and the cell painters, checked on the pixels that
// matter; a sheet of every painter is kept as a screenshot.
#include "grid/ExUtil.h"
#include "controls/ExXPVS.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/GraphicsQt.h"

#include "Pixels.h"
#include "Screenshot.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

namespace {

// Bundles an RGB32 image, a painter open on it and a TCanvas that paints through that painter. The
// image is filled before painting starts. Every reader below calls End first, so each test draws
// everything it needs before its first pixel read.
struct ImageCanvas {
    QImage image;
    QPainter painter;
    TCanvas canvas;
    // Each canvas starts on a uniform background (white unless given) with a fixed font family and
    // size. The text-width measurements in the error-underline test are taken on such a canvas.
    explicit ImageCanvas(int w, int h, QColor bg = Qt::white) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(bg);
        painter.begin(&image);
        canvas.BeginPaint(&painter);
        canvas.Font()->SetName("DejaVu Sans");
        canvas.Font()->SetSize(8);
    }
    ~ImageCanvas() { End(); }
    // Guarded by isActive, so the several calls from At, Count, Extent, the tests and the
    // destructor are harmless. The TCanvas is ended before its painter.
    void End()
    {
        if (painter.isActive()) {
            canvas.EndPaint();
            painter.end();
        }
    }
    TColor At(int x, int y)
    {
        // Reading ends painting first. Anything drawn on this canvas after a read is not part of
        // the checks that follow.
        End();
        return FromQColor(image.pixelColor(x, y));
    }
    // Number of pixels of the colour in r.
    int Count(const TRect& r, TColor c)
    {
        End();
        // The rectangle is half-open: TRect(2, 3, 102, 4) scans the 100 pixels of row 3 from
        // column 2 to 101.
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += FromQColor(image.pixelColor(x, y)) == c;
        return n;
    }
    // Bounds of the pixels of colour c (empty when none).
    TRect Extent(TColor c)
    {
        End();
        // Starts inverted (Left at the width, Right at 0), so the first match sets all four sides.
        // A single matching pixel at (5, 7) yields (5, 7, 6, 8), half-open like the drawing
        // rectangles.
        TRect b(image.width(), image.height(), 0, 0);
        bool any = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (FromQColor(image.pixelColor(x, y)) == c) {
                    any = true;
                    b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1), std::max(b.Bottom, y + 1)};
                }
        // The default TRect is returned when no pixel matches, so a test can compare against an
        // empty rectangle.
        return any ? b : TRect();
    }
};

TColorTones Tones()
{
    // Every colour across the four state tones is distinct, so one pixel check tells which state's
    // tone, and which of its three colours, was used.
    TColorTones t;
    t.Background = {0xEEEEEE, 0x888888, 0x111111};
    t.Hover = {0x00CCFF, 0x0099CC, 0x000000};
    t.Selected = {0x0080FF, 0x0060C0, 0xFFFFFF};
    t.Disabled = {0xDDDDDD, 0xAAAAAA, 0x999999};
    return t;
}

} // namespace

TEST(ExUtilColor, ConversionsAndMixing)
{
    struct Case { const char* name; TColor got, want; };
    // The expected results for the system colour are computed from its RGB value. Halving and an
    // empty interpolation range give plain RGB, not the system constant; only interpolating to
    // clNone returns clBtnFace itself.
    const TColor face = ColorToRGB(clBtnFace);
    // The brightening expectations fit channel × (100 + percent) / 100, rounded half to even and
    // capped at 255. For example, 10 × 1.25 = 12.5 gives 12, 30 × 1.25 = 37.5 gives 38, 128 × 0.5
    // = 64, and 255 × 1.07 stays 255. Interpolating black to white at 5 of 10 gives 127.5,
    // expected as 128; at 1 of 4 it gives 63.75, expected as 64.
    const Case cases[] = {
        {"half white", HalfColor(0xFFFFFF), 0x7F7F7F},
        {"half system colour", HalfColor(clBtnFace), RGB(GetRValue(face) >> 1, GetGValue(face) >> 1, GetBValue(face) >> 1)},
        {"brighten +50", ColorBrighten(0x808080, 50), 0xC0C0C0},
        {"brighten -50", ColorBrighten(0x808080, -50), 0x404040},
        {"white stays white", ColorBrighten(0xFFFFFF, 7), 0xFFFFFF},
        {"darken -20", ColorBrighten(RGB(100, 50, 10), -20), RGB(80, 40, 8)},
        {"brighten halves to even", ColorBrighten(RGB(10, 30, 0), 25), RGB(12, 38, 0)},
        {"interpolate to none", InterpolateColor(clBtnFace, clNone, 0, 100, 50), clBtnFace},
        {"interpolate half", InterpolateColor(clBlack, clWhite, 0, 10, 5), RGB(128, 128, 128)},
        {"interpolate quarter", InterpolateColor(clBlack, clWhite, 0, 4, 1), RGB(64, 64, 64)},
        {"interpolate down", InterpolateColor(clWhite, clBlack, 0, 10, 10), clBlack},
        {"interpolate empty range", InterpolateColor(clBtnFace, clBlack, 5, 5, 3), face},
    };
    // The case name is streamed into each failure so a failing row can be found without a separate
    // test per case.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(ExUtilColor, HtmlHexTexts)
{
    struct Case { TColor color; const char* hex; };
    // Red is in the low byte of a TColor, so 0x00FF8000 (red 0x00, green 0x80, blue 0xFF) is
    // written as "0080FF". clWindowText is expected as "000000", so system colours are resolved
    // before formatting.
    const Case cases[] = {
        {0x00FF8000, "0080FF"},
        {clRed, "FF0000"},
        {clWhite, "FFFFFF"},
        {RGB(1, 2, 3), "010203"},
        {clWindowText, "000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToHTMLHex(c.color), QString::fromLatin1(c.hex));
}

TEST(ExUtilColor, GradientEndsAndBands)
{
    {
        ImageCanvas c(100, 10);
        // With 128 steps across 100 pixels, the first and last columns must hold exactly the two
        // end colours. The middle column must carry a large share of both red and blue.
        DrawGradient(&c.canvas, clRed, clBlue, 128, TRect(0, 0, 100, 10), true);
        EXPECT_EQ(c.At(0, 5), clRed);
        EXPECT_EQ(c.At(99, 5), clBlue);
        const TColor mid = c.At(50, 5);
        EXPECT_GT(GetRValue(mid), 100);
        EXPECT_GT(GetBValue(mid), 100);
    }
    {
        // Vertical gradient: colour changes top to bottom, equal across.
        ImageCanvas c(10, 40);
        // Four steps give five bands over 40 rows. Rows 0 and 39 take the exact end colours, and
        // row 12 falls in the second band. Comparing columns 0 and 9 of row 20 shows the colour
        // does not change across.
        DrawGradient(&c.canvas, clBlack, clWhite, 4, TRect(0, 0, 10, 40), false);
        EXPECT_EQ(c.At(3, 0), clBlack);
        EXPECT_EQ(c.At(3, 39), clWhite);
        EXPECT_EQ(c.At(0, 20), c.At(9, 20));
        // Five bands of grey: 0, 64, 128, 191, 255.
        EXPECT_EQ(c.At(5, 12), RGB(64, 64, 64));
    }
    {
        // One pixel high: the band of FromColor, then the one of ToColor over it.
        ImageCanvas c(10, 3);
        // Only row 1 is inside the rectangle. The later, blue band covers it, and the rows above
        // and below stay white, so no band spills out of the rectangle.
        DrawGradient(&c.canvas, clRed, clBlue, 16, TRect(0, 1, 10, 2), false);
        EXPECT_EQ(c.At(5, 1), clBlue);
        EXPECT_EQ(c.At(5, 0), clWhite);
        EXPECT_EQ(c.At(5, 2), clWhite);
    }
    {
        ImageCanvas c(10, 10);
        // With clNone as the first colour, the green still covers exactly the bounds of the 6×6
        // rectangle.
        DrawGradient(&c.canvas, clNone, clGreen, 16, TRect(2, 2, 8, 8), true);
        EXPECT_EQ(c.Extent(clGreen), TRect(2, 2, 8, 8));
    }
    {
        ImageCanvas c(10, 10);
        DrawGradient(&c.canvas, clRed, clBlue, 16, TRect(2, 5, 8, 5), true); // empty height
        // A rectangle with Top equal to Bottom paints nothing: all 100 pixels stay white.
        EXPECT_EQ(c.Count(TRect(0, 0, 10, 10), clWhite), 100);
    }
}

// A gradient is painted from a picture kept per size and colours where the
// canvas can take a copy; what it paints must be what its bands paint. The
// reference: the same drawing recorded (a recording takes no copies, only
// the bands) and played back onto an image.
TEST(ExUtilColor, GradientFromItsPicturePaintsAsItsBands)
{
    // One drawing to compare. The origin and the clip are applied to the canvas before the
    // gradient, so the rectangle and the clip are both in logical coordinates.
    struct Case {
        const char* name;
        TColor from, to;
        Integer steps;
        TRect rect;
        bool horizontal;
        TPoint origin;  // window origin of the canvas
        TRect clip;     // logical; empty: none
    };
    // The cases vary size, step count, direction, a rectangle given bottom-up, a shifted window
    // origin and a clip. With 7 steps (eight bands, as 4 steps give five) over 64 columns, each
    // band is a whole 8 pixels wide.
    const Case cases[] = {
        {"a fixed cell's look", 0xF7F3EE, 0xE4D6CA, 64, {0, 0, 99, 29}, false, {}, {}},
        {"same size, other colours", clBlack, clWhite, 64, {0, 0, 99, 29}, false, {}, {}},
        {"same size, across", clBlack, clWhite, 64, {0, 0, 99, 29}, true, {}, {}},
        {"bands of 1.875 pixels meeting", clNavy, clAqua, 64, {3, 2, 124, 32}, true, {}, {}},
        {"few wide bands", clBlack, clWhite, 4, {1, 1, 11, 41}, false, {}, {}},
        {"system colours, one pixel wide", clBtnFace, clHighlight, 7, {5, 5, 6, 30}, false, {}, {}},
        {"one pixel high", clRed, clBlue, 16, {0, 1, 10, 2}, false, {}, {}},
        {"upside down", 0x102030, 0x405060, 3, {4, 40, 60, 10}, false, {}, {}},
        {"scrolled canvas", clMaroon, clYellow, 64, {30, 20, 129, 49}, false, {20, 10}, {}},
        {"clipped", clMaroon, clYellow, 64, {0, 0, 99, 29}, true, {}, {10, 5, 50, 20}},
        {"bands of whole pixels", clRed, clBlue, 7, {0, 0, 64, 10}, true, {}, {}},
    };
    // The same sequence of calls serves both the recording and the image, so any difference comes
    // from how DrawGradient paints, not from the setup.
    const auto paint = [](QPaintDevice* device, const Case& c) {
        QPainter painter(device);
        TCanvas canvas;
        canvas.BeginPaint(&painter);
        canvas.SetWindowOrg(c.origin);
        // An empty clip rectangle in a case means no clipping, not clipping to nothing.
        if (!c.clip.IsEmpty())
            canvas.IntersectClipRect(c.clip);
        DrawGradient(&canvas, c.from, c.to, c.steps, c.rect, c.horizontal);
        canvas.EndPaint();
    };
    for (const Case& c : cases) {
        // The reference is made per case: the recording is played onto a white 140×60 image, the
        // same size and format as the images it is compared with.
        QPicture recording;
        paint(&recording, c);
        QImage want(140, 60, QImage::Format_RGB32);
        want.fill(Qt::white);
        {
            QPainter player(&want);
            recording.play(&player);
        }
        // Twice: painted the first time, found the second.
        for (int pass = 0; pass < 2; ++pass) {
            // Each pass paints on a fresh white image, so the first pass cannot leave pixels
            // behind for the second. QImage equality compares every pixel.
            QImage got(140, 60, QImage::Format_RGB32);
            got.fill(Qt::white);
            paint(&got, c);
            EXPECT_EQ(got, want) << c.name << ", pass " << pass;
        }
    }
}

TEST(ExUtilDraw, CellBackgroundFillsAndBorders)
{
    {
        ImageCanvas c(20, 20);
        // With the last flag false, the inside of the rectangle stays white. The blue border is
        // checked on the first and last columns, 2 and 17.
        DrawCellBackground(&c.canvas, TRect(2, 2, 18, 18), clRed, clNone, clNone, clNone, false, clBlue, false, false);
        EXPECT_EQ(c.At(10, 10), clWhite); // no fill
        EXPECT_EQ(c.At(2, 10), clBlue);
        EXPECT_EQ(c.At(17, 10), clBlue);
    }
    {
        ImageCanvas c(20, 20);
        // With the last flag true and no border colour, the rectangle is filled with red. Its
        // left, top and right edges match the rectangle exactly.
        DrawCellBackground(&c.canvas, TRect(2, 2, 18, 18), clRed, clNone, clNone, clNone, false, clNone, false, true);
        EXPECT_EQ(c.Extent(clRed), TRect(2, 2, 18, 19)); // one pixel further down
    }
    {
        // Mirrored: top half Color -> ColorTo, bottom half ColorMirror -> ColorMirrorTo.
        ImageCanvas c(20, 40);
        // The 40 rows split at 20: row 19 ends the top gradient in yellow, and row 20 starts the
        // bottom one in blue. With the ninth argument true, the border shows on the side columns
        // but not across the top row.
        DrawCellBackground(&c.canvas, TRect(0, 0, 20, 40), clRed, clYellow, clBlue, clLime, true, clBlack, true, true);
        EXPECT_EQ(c.At(10, 0), clRed);
        EXPECT_EQ(c.At(10, 19), clYellow);
        EXPECT_EQ(c.At(10, 20), clBlue);
        EXPECT_EQ(c.At(10, 39), clLime);
        EXPECT_EQ(c.At(0, 10), clBlack);  // side lines only
        EXPECT_EQ(c.At(19, 10), clBlack);
        EXPECT_NE(c.At(10, 0), clBlack);
    }
}

TEST(ExUtilDraw, ButtonFrameEnds)
{
    {
        ImageCanvas c(40, 20);
        // With the last argument 3, neither corner colour (aqua or fuchsia) appears anywhere. The
        // fill reaches column 0 and column 38, and pixel (0, 0) holds the black top line.
        DrawButtonFrame(&c.canvas, clYellow, clNone, clNone, clNone, clSilver, clGray, clBlack, clAqua, clFuchsia,
                        TRect(0, 0, 40, 20), 3);
        EXPECT_EQ(c.Count(TRect(0, 0, 40, 20), clAqua), 0);    // no corner pixels
        EXPECT_EQ(c.Count(TRect(0, 0, 40, 20), clFuchsia), 0);
        EXPECT_EQ(c.At(0, 8), clYellow);                        // fill from the very left
        EXPECT_EQ(c.At(38, 8), clYellow);                       // to the right edge
        EXPECT_EQ(c.At(0, 0), clBlack);                         // top line without inset
    }
    {
        ImageCanvas c(40, 20);
        // With the last argument 0, fuchsia sits on the outer corners (0, 0) and (38, 18) and aqua
        // next to it at (1, 0). A black line fills column 0, and the fill starts at column 2.
        DrawButtonFrame(&c.canvas, clYellow, clNone, clNone, clNone, clSilver, clGray, clBlack, clAqua, clFuchsia,
                        TRect(0, 0, 40, 20), 0);
        EXPECT_EQ(c.At(0, 0), clFuchsia);
        EXPECT_EQ(c.At(38, 18), clFuchsia);
        EXPECT_EQ(c.At(1, 0), clAqua);
        EXPECT_EQ(c.At(0, 8), clBlack); // left end line
        EXPECT_EQ(c.At(2, 8), clYellow);
    }
}

TEST(ExUtilDraw, FlatButtonsTakeTheStateTone)
{
    const TColorTones t = Tones();
    {
        ImageCanvas c(60, 20);
        // Look 3 with state 1 fills the button, at the right of the 60-pixel cell, with the Hover
        // brush. The arrow and the border at column 45 still take the Background tone's text and
        // border colours.
        DrawComboButton(&c.canvas, nullptr, TRect(0, 0, 60, 20), 3, 1, t);
        EXPECT_EQ(c.At(48, 4), t.Hover.BrushColor);
        EXPECT_EQ(c.At(52, 10), t.Background.TextColor); // the arrow
        EXPECT_EQ(c.At(45, 10), t.Background.BorderColor);
    }
    {
        ImageCanvas c(60, 20);
        // Look 4 for the combo and cell buttons, and look -1 for the spin buttons, paint nothing:
        // all 1200 pixels stay white.
        DrawComboButton(&c.canvas, nullptr, TRect(0, 0, 60, 20), 4, 0, t);
        DrawCellButton(&c.canvas, nullptr, TRect(0, 0, 60, 20), 7, 0, t);
        DrawSpinButtons(&c.canvas, nullptr, TRect(0, 0, 60, 20), -1, 0, t);
        EXPECT_EQ(c.Count(TRect(0, 0, 60, 20), clWhite), 60 * 20);
    }
    {
        ImageCanvas c(40, 20);
        // State 2 takes the Selected tone: its brush at the centre and its border on column 0.
        DrawCellButton(&c.canvas, nullptr, TRect(0, 0, 40, 20), 3, 2, t);
        EXPECT_EQ(c.At(20, 10), t.Selected.BrushColor);
        EXPECT_EQ(c.At(0, 10), t.Selected.BorderColor);
    }
    {
        ImageCanvas c(40, 20);
        // State 3 fills with the Disabled brush. The arrows are expected in black, not in the
        // Disabled text colour. The up arrow is in the upper half of the 20 rows and the down
        // arrow in the lower half.
        DrawSpinButtons(&c.canvas, nullptr, TRect(0, 0, 40, 20), 3, 3, t);
        EXPECT_EQ(c.At(26, 2), t.Disabled.BrushColor);
        EXPECT_EQ(c.At(31, 3), clBlack);  // up arrow
        EXPECT_EQ(c.At(31, 12), clBlack); // down arrow
    }
}

TEST(ExUtilDraw, ThemedAndClassicButtonsDraw)
{
    // Look 0 goes through the style, look 1 through the classic frame
    // controls; both paint something inside the button's area.
    for (Integer look : {0, 1, 2}) {
        ImageCanvas c(60, 20);
        DrawCellButton(&c.canvas, nullptr, TRect(0, 0, 60, 20), look, 0, Tones());
        EXPECT_LT(c.Count(TRect(0, 0, 60, 20), clWhite), 60 * 20) << look;
        ImageCanvas d(60, 20);
        DrawComboButton(&d.canvas, nullptr, TRect(0, 0, 60, 20), look, 0, Tones());
        EXPECT_EQ(d.Count(TRect(0, 0, 40, 20), clWhite), 40 * 20) << look; // only at the right edge
        EXPECT_LT(d.Count(TRect(40, 0, 60, 20), clWhite), 20 * 20) << look;
    }
}

TEST(ExUtilDraw, ProgressBarFillFollowsTheValue)
{
    struct Case { double value; double min, max; QString format; int filledTo; };
    // Values outside the range are clamped: 150 fills all 100 pixels and -5 none. With the range
    // 20..40, the value 30 fills (30 - 20) / (40 - 20) = 50 %.
    const Case cases[] = {
        {150, 0, 100, "", 100},
        {-5, 0, 100, "", 0},
        {50, 0, 100, "", 50},
        {30, 20, 40, "%d units", 50}, // with a format the range counts
        {7, 5, 5, "%.1f", 100},       // empty range: full from Max on
        {50, 0, 100, "%s", 50},       // a format that does not fit the value
    };
    for (const Case& k : cases) {
        ImageCanvas c(104, 20);
        c.canvas.Brush()->SetColor(clWhite);
        // The 104-pixel rectangle with the two 2-pixel insets leaves a bar of 100 pixels, so each
        // percent is one pixel on the counted row.
        DrawProgressBar(&c.canvas, TRect(0, 0, 104, 20), clLime, clBlack, clSilver, clBlack, k.value, 2, 2, k.min, k.max,
                        k.format, clNone, false);
        // Bar from x 2 to 102: count lime on a row clear of the text.
        const int lime = c.Count(TRect(2, 3, 102, 4), clLime);
        EXPECT_EQ(lime, k.filledTo) << k.value << " " << k.format.toStdString();
        // Lime and silver together must make up the whole 100-pixel row: the part not filled is
        // painted in the silver colour.
        EXPECT_EQ(c.Count(TRect(2, 3, 102, 4), clSilver), 100 - k.filledTo) << k.value;
    }
}

TEST(ExUtilDraw, CellProgressAtZeroHalfAndFull)
{
    TProgressAppearanceRec a;
    // The three levels show as lime below 70 %, yellow to 90 % and orange above, with red from 100
    // %. So 0 and 50 are lime, and only 100 % turns the fill red.
    a.Level0Color = clLime;
    a.Level1Color = clYellow;
    a.Level2Color = 0x00A5FF;
    a.Level3Color = clRed;
    a.Level1Perc = 70;
    a.Level2Perc = 90;
    a.BorderColor = clBlack;
    a.ShowBorder = true;
    a.CompletionSmooth = true;
    a.BackgroundColor = clWhite;
    a.CompleteFontColor = clBlue;
    a.ShowPercentage = true;

    // The three bars are also drawn 25 rows apart on a shared sheet: at rows 5, 30 and 55, each 20
    // high, inside the 120×75 image.
    ImageCanvas sheet(120, 75);
    const int percents[] = {0, 50, 100};
    for (int i = 0; i < 3; ++i) {
        ImageCanvas c(102, 20);
        DrawCellProgress(&c.canvas, TRect(0, 0, 102, 20), percents[i], a);
        DrawCellProgress(&sheet.canvas, TRect(10, 5 + 25 * i, 112, 25 + 25 * i), percents[i], a);
        EXPECT_EQ(c.At(0, 10), clBlack); // border
        const TColor fill = percents[i] >= 100 ? clRed : clLime;
        // Row 2 between the one-pixel borders is 100 pixels wide (columns 1 to 100), so the filled
        // count equals the percentage with smooth completion.
        EXPECT_EQ(c.Count(TRect(1, 2, 101, 3), fill), percents[i]) << percents[i];
        if (percents[i] == 0)
            EXPECT_EQ(c.Count(TRect(0, 0, 102, 20), clBlue), 0); // no text at zero
        else
            EXPECT_GT(c.Count(TRect(30, 0, 72, 20), clBlue), 0);
    }
    // Painting must end before the image is scaled and saved, so the saved image is complete.
    sheet.End();
    testsupport::SaveScreenshot(sheet.image.scaled(sheet.image.size() * 2), "ExUtil-cell-progress-0-50-100");
}

TEST(ExUtilDraw, CellProgressBlocksAndStacks)
{
    // The same record is changed between the blocks below (Stacked on, then off with Vertical and
    // smooth completion), so their order matters.
    TProgressAppearanceRec a;
    a.Level0Color = clLime;
    a.Level1Color = clYellow;
    a.Level2Color = clAqua;
    a.Level3Color = clRed;
    a.Level1Perc = 50;
    a.Level2Perc = 80;
    a.BackgroundColor = clWhite;
    {
        // q = 100; 5 % in blocks: one block of 4 pixels, 2 in from the border.
        ImageCanvas c(102, 20);
        DrawCellProgress(&c.canvas, TRect(0, 0, 102, 20), 5, a);
        EXPECT_EQ(c.Extent(clLime), TRect(2, 2, 6, 18));
    }
    {
        // 30 %: t = 30: three blocks of 7 with gaps of 2, then one of 2.
        ImageCanvas c(102, 20);
        DrawCellProgress(&c.canvas, TRect(0, 0, 102, 20), 30, a);
        EXPECT_EQ(c.Count(TRect(0, 10, 102, 11), clLime), 7 * 3 + 2);
        EXPECT_EQ(c.At(9, 10), clWhite); // gap
        EXPECT_EQ(c.At(11, 10), clLime);
    }
    {
        // Stacked at 100 % splits the bar at the level boundaries: 50 lime, 80 - 50 = 30 yellow,
        // and 100 - 80 = 20 red. No aqua appears.
        a.Stacked = true;
        ImageCanvas c(102, 20);
        DrawCellProgress(&c.canvas, TRect(0, 0, 102, 20), 100, a);
        EXPECT_EQ(c.Count(TRect(1, 10, 101, 11), clLime), 50);
        EXPECT_EQ(c.Count(TRect(1, 10, 101, 11), clYellow), 30);
        EXPECT_EQ(c.Count(TRect(1, 10, 101, 11), clRed), 20);
    }
    {
        a.Stacked = false;
        a.CompletionSmooth = true;
        a.Vertical = true;
        ImageCanvas c(20, 102);
        // Vertical at 25 % fills 25 of the 100 inner rows, from row 100 up to row 76, across
        // columns 1 to 18.
        DrawCellProgress(&c.canvas, TRect(0, 0, 20, 102), 25, a);
        EXPECT_EQ(c.Extent(clLime), TRect(1, 76, 19, 101)); // from the bottom up
    }
}

TEST(ExUtilDraw, RangePieAndShapes)
{
    {
        ImageCanvas c(44, 10);
        // The centre is column 22 of 44, and each side spans 20 pixels inside a 2-pixel margin. So
        // -50 of 100 fills half a side to the left, columns 12 to 21, on rows 2 to 7.
        DrawRangeIndicator(&c.canvas, TRect(0, 0, 44, 10), -50, 100, false, clRed, clLime);
        EXPECT_EQ(c.Extent(clRed), TRect(12, 2, 22, 8));
        ImageCanvas d(44, 10);
        DrawRangeIndicator(&d.canvas, TRect(0, 0, 44, 10), 500, 100, false, clRed, clLime);
        // A value of 500 against a range of 100 fills the whole right side, columns 22 to 41, no
        // further.
        EXPECT_EQ(d.Extent(clLime), TRect(22, 2, 42, 8)); // limited to the range
        ImageCanvas e(44, 10);
        DrawRangeIndicator(&e.canvas, TRect(0, 0, 44, 10), 5, 0, true, clRed, clLime); // no range: nothing
        EXPECT_EQ(e.Count(TRect(0, 0, 44, 10), clWhite), 440);
    }
    {
        ImageCanvas c(41, 41);
        c.canvas.Brush()->SetColor(clWhite);
        // 25 % fills the upper right quarter of the circle. The sample points (12, 12) and (28,
        // 28) lie in the quarters that stay white.
        DrawProgressPie(&c.canvas, TRect(0, 0, 41, 41), clBlue, 25, false);
        EXPECT_EQ(c.At(28, 12), clBlue);  // upper right quarter
        EXPECT_EQ(c.At(12, 12), clWhite); // upper left stays
        EXPECT_EQ(c.At(28, 28), clWhite);
    }
    {
        ImageCanvas c(30, 20);
        // A 20×10 box gives a circle that fits the smaller side: a 10×10 extent at the origin.
        DrawShape(&c.canvas, 0, 0, 20, 10, csCircle, clRed, clRed);
        EXPECT_EQ(c.Extent(clRed), TRect(0, 0, 10, 10));
        ImageCanvas d(30, 20);
        // Shape number 19 paints nothing: all 600 pixels stay white.
        DrawShape(&d.canvas, 0, 0, 20, 10, 19, clRed, clRed);
        EXPECT_EQ(d.Count(TRect(0, 0, 30, 20), clWhite), 600);
        ImageCanvas e(30, 20);
        DrawShape(&e.canvas, 0, 0, 16, 16, csStar, clYellow, clYellow);
        EXPECT_EQ(e.Extent(clYellow).Top, 0); // the first point is the top tip
        EXPECT_EQ(e.At(8, 8), clYellow);
    }
}

TEST(ExUtilDraw, TransparentBitmapAndErrorUnderline)
{
    {
        // A 4×4 bitmap with a fuchsia ring and a blue 2×2 centre.
        TBitmap bmp(4, 4);
        bmp.Canvas()->Brush()->SetColor(clFuchsia);
        bmp.Canvas()->FillRect(TRect(0, 0, 4, 4));
        bmp.Canvas()->Brush()->SetColor(clBlue);
        bmp.Canvas()->FillRect(TRect(1, 1, 3, 3));
        ImageCanvas c(10, 10);
        // The bitmap is drawn at its own size from (3, 3). The fuchsia corner shows as the given
        // yellow, the centre stays blue, and (7, 7) inside the rectangle but outside the bitmap
        // stays white.
        DrawTransparentBitmap(&c.canvas, &bmp, clYellow, TRect(3, 3, 9, 9));
        EXPECT_EQ(c.At(3, 3), clYellow);
        EXPECT_EQ(c.At(4, 4), clBlue);
        EXPECT_EQ(c.At(2, 2), clWhite);
        EXPECT_EQ(c.At(7, 7), clWhite);
    }
    {
        ImageCanvas c(10, 10);
        // The named resource is expected to show lime at its corner and blue at (1, 1). An unknown
        // name throws EResNotFound rather than drawing nothing.
        DrawBitmapResource(&c.canvas, clLime, TRect(0, 0, 10, 10), "key.bmp");
        EXPECT_EQ(c.At(0, 0), clLime);
        EXPECT_EQ(c.At(1, 1), clBlue);
        EXPECT_THROW(DrawBitmapResource(&c.canvas, clLime, TRect(0, 0, 10, 10), "missing.bmp"), EResNotFound);
    }
    {
        ImageCanvas c(200, 30);
        const QString text = "Some wrod here";
        const int textW = c.canvas.TextWidth(text);
        // The start index 50 is past the 14 characters of the text. The mark is then expected to
        // begin 3 to 5 pixels right of the text's end.
        DrawErrorUnderline(nullptr, &c.canvas, text, TRect(0, 0, 200, 30), 12, 50, 4);
        const TRect red = c.Extent(clRed);
        EXPECT_GE(red.Left, textW + 3);
        EXPECT_LE(red.Left, textW + 5);

        ImageCanvas d(200, 30);
        const int from = d.canvas.TextWidth("Some ");
        // Index 5 with length 4 marks the characters starting at the sixth one, "wrod". The mark
        // starts where the width of "Some " ends, and it stops before the end of the text.
        DrawErrorUnderline(nullptr, &d.canvas, text, TRect(0, 0, 200, 30), 12, 5, 4);
        const TRect mark = d.Extent(clRed);
        EXPECT_NEAR(mark.Left, from, 1);
        EXPECT_LT(mark.Right, textW);
        EXPECT_GE(mark.Top, 11); // below the text line, around YOffset
    }
}

TEST(ExUtilDraw, ThemedCheckBoxStatesDiffer)
{
    TThemeServices& ts = ExXPVS();
    // The test cannot run without an active theme and button theme data, so these are assertions
    // that stop it rather than expectations.
    ASSERT_TRUE(ThemeActive(ts));
    HTHEME theme = ts.OpenThemeData(nullptr, "button");
    ASSERT_NE(theme, nullptr);
    const Integer states[] = {CBS_UNCHECKEDNORMAL, CBS_CHECKEDNORMAL, CBS_MIXEDNORMAL, CBS_CHECKEDNORMAL + 3};
    const char* names[] = {"unchecked", "checked", "mixed", "checked-disabled"};
    std::vector<QImage> images;
    // The sheet holds the four boxes side by side, 24 pixels apart, each 16 pixels square,
    // starting at x 4 and y 6.
    ImageCanvas sheet(4 * 24 + 4, 28);
    for (int i = 0; i < 4; ++i) {
        ImageCanvas c(16, 16);
        const TRect r(0, 0, 16, 16);
        EXPECT_EQ(ts.DrawThemeBackground(theme, &c.canvas, BP_CHECKBOX, states[i], &r, nullptr), S_OK) << names[i];
        c.End();
        EXPECT_LT(c.Count(r, clWhite), 16 * 16) << names[i];
        images.push_back(c.image);
        const TRect s(4 + 24 * i, 6, 20 + 24 * i, 22);
        ts.DrawThemeBackground(theme, &sheet.canvas, BP_CHECKBOX, states[i], &s, nullptr);
    }
    // Every pair of the four states must give different images, so no two states share one
    // drawing.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(images[std::size_t(i)], images[std::size_t(j)]) << names[i] << " vs " << names[j];
    const TRect r(0, 0, 16, 16);
    ImageCanvas bad(16, 16);
    // State value 13 is expected to be rejected with a result other than S_OK.
    EXPECT_NE(ts.DrawThemeBackground(theme, &bad.canvas, BP_CHECKBOX, 13, &r, nullptr), S_OK);
    // The theme handle is closed once all drawing with it is done, before the sheet is saved.
    ts.CloseThemeData(theme);
    sheet.End();
    testsupport::SaveScreenshot(sheet.image.scaled(sheet.image.size() * 3), "ExXPVS-check-box-states");
}

TEST(ExUtilDraw, SheetOfPainters)
{
    // A light grey background lets the white parts of the painters stand out in the saved sheet.
    ImageCanvas c(420, 260, QColor(240, 240, 240));
    TCanvas* k = &c.canvas;
    const TColorTones t = Tones();
    DrawGradient(k, clNavy, clAqua, 64, TRect(10, 10, 130, 40), true);
    DrawGradient(k, clMaroon, clYellow, 64, TRect(140, 10, 170, 70), false);
    DrawCellBackground(k, TRect(180, 10, 280, 40), 0xF0D0B0, 0xC08040, 0xB07030, 0xF0E0D0, true, clNavy, false, true);
    DrawButtonFrame(k, 0xFFF0E0, 0xF0D0B0, 0xE0B080, 0xF0E0C0, clWhite, 0xE0C0A0, 0x905020, 0xC09060, 0xE0D0C0,
                    TRect(290, 10, 400, 34), 0);
    // A 4×4 grid: one column block every 100 pixels per state and one row every 24 pixels per
    // look. Each block holds a 30-wide cell button, a 32-wide combo button and a 32-wide spin
    // button.
    for (Integer look = 0; look < 4; ++look)
        for (Integer state = 0; state < 4; ++state) {
            const Integer x = 10 + state * 100, y = 50 + look * 24;
            DrawCellButton(k, nullptr, TRect(x, y, x + 30, y + 20), look, state, t);
            DrawComboButton(k, nullptr, TRect(x + 30, y, x + 62, y + 21), look, state, t);
            DrawSpinButtons(k, nullptr, TRect(x + 62, y + 1, x + 94, y + 21), look, state, t);
        }
    k->Brush()->SetColor(clWhite);
    // With insets of 1, the bar has 118 inner columns starting at x 11. 62 % of that is about 73,
    // so x 20 lies in the fill and x 120 beyond it.
    DrawProgressBar(k, TRect(10, 150, 130, 170), clNavy, clWhite, clWhite, clNavy, 62, 1, 1, 0, 100, "", clGray, false);
    DrawProgressPie(k, TRect(140, 146, 166, 172), clGreen, 70, false);
    DrawRangeIndicator(k, TRect(180, 150, 280, 170), -40, 100, true, clRed, clGreen);
    DrawRangeIndicator(k, TRect(290, 150, 400, 170), 75, 100, true, clRed, clGreen);
    // Every shape number from 0 to csHalfStar is drawn 21 pixels apart, each in a 16×16 box.
    for (Integer s = 0; s <= csHalfStar; ++s)
        DrawShape(k, 10 + s * 21, 185, 16, 16, s, clYellow, clOlive);
    k->Font()->SetColor(clBlack);
    k->Brush()->SetStyle(bsClear);
    k->TextOut(10, 215, "Cell with a mispelled word");
    // In "Cell with a mispelled word", index 12 is the 'm', and 9 characters cover "mispelled".
    // The underline offset is the text height minus 3.
    DrawErrorUnderline(nullptr, k, "Cell with a mispelled word", TRect(10, 215, 300, 235), k->TextHeight("X") - 3, 12, 9);
    DrawDownTriangle(k, 330, 222, clBlack);
    DrawBitmapResource(k, clLime, TRect(350, 215, 360, 225), "key.bmp");
    c.End();
    // The screenshot is saved before any pixel check. The save is expected to return a non-empty
    // result.
    EXPECT_FALSE(testsupport::SaveScreenshot(c.image, "ExUtil-painters").isEmpty());
    // The sample matches when each channel is within the tolerance, strictly less. The wanted
    // colour is first turned into RGB so that system colour constants can be compared too.
    auto near = [&](int x, int y, TColor want, int tolerance = 24) {
        const QColor got = c.image.pixelColor(x, y);
        const TColor w = ColorToRGB(want);
        return std::abs(got.red() - GetRValue(w)) < tolerance && std::abs(got.green() - GetGValue(w)) < tolerance
               && std::abs(got.blue() - GetBValue(w)) < tolerance;
    };
    // The gradients run from their first colour to their second.
    EXPECT_TRUE(near(11, 25, clNavy));
    EXPECT_TRUE(near(128, 25, clAqua));
    EXPECT_TRUE(near(155, 11, clMaroon));
    // The vertical gradient runs from maroon at the top towards yellow. At row 46 of its 60 rows,
    // green must be more than 80 above the green at row 11.
    const QColor high = c.image.pixelColor(155, 11), low = c.image.pixelColor(155, 46);
    EXPECT_GT(low.green(), high.green() + 80);
    // The range indicators: a negative value in red, a positive one in green.
    EXPECT_GT(testsupport::CountColour(c.image, QRect(180, 150, 100, 20), QColor(255, 0, 0), 30), 100);
    EXPECT_GT(testsupport::CountColour(c.image, QRect(290, 150, 110, 20), QColor(0, 128, 0), 30), 200);
    // 62 % of the progress bar is filled.
    EXPECT_TRUE(near(20, 160, clNavy));
    EXPECT_TRUE(near(120, 160, clWhite));
    // The pie and the stars are drawn in their colours; the text is written.
    EXPECT_GT(testsupport::CountColour(c.image, QRect(140, 146, 26, 26), QColor(0, 128, 0), 30), 40);
    // The star row is 21 × (csHalfStar + 1) pixels wide, so the count covers every shape drawn in
    // the loop.
    EXPECT_GT(testsupport::CountColour(c.image, QRect(10, 185, 21 * (csHalfStar + 1), 16), QColor(255, 255, 0), 30), 40);
    // Dark pixels in the first 200 columns of the text row show that the text was written.
    EXPECT_GT(testsupport::CountDark(c.image, QRect(10, 215, 200, 16)), 40);
    // The misspelling is underlined in red.
    EXPECT_GT(testsupport::CountColour(c.image, QRect(10, 215, 300, 22), QColor(255, 0, 0), 40), 5);
}
