// TCanvas over a QPainter: pixel rules of shapes, lines and fills, pen modes,
// text, clipping and origins, and the painter hooks.
#include "platform/Canvas.h"
#include "platform/GraphicsQt.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A canvas painting on a white image for the length of one test.
struct ImageCanvas {
    // The 32-bit RGB target that the checks read back. It is declared first so it exists before
    // the painter and canvas use it, and members are destroyed in reverse order: canvas, then
    // painter, then image.
    QImage image;
    QPainter painter;
    TCanvas canvas;
    // Fills the whole image with bg before painting starts, so any pixel a test does not draw
    // keeps bg. Then it begins the painter on the image and hands that painter to the canvas. The
    // default is 40 by 30 pixels on white.
    explicit ImageCanvas(int w = 40, int h = 30, QColor bg = Qt::white)
        : image(w, h, QImage::Format_RGB32)
    {
        image.fill(bg);
        painter.begin(&image);
        canvas.BeginPaint(&painter);
    }
    // Reads a raw device pixel and converts it to TColor so it compares with the canvas colours.
    // The canvas window origin is not applied here.
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }
    // Number of pixels in r that differ from colour c.
    int CountNot(const TRect& r, TColor c) const
    {
        // Right and Bottom are exclusive. For example, Rect(5, 4, 15, 10) checks x 5..14 and y
        // 4..9, which is 60 pixels. An empty or inverted rect counts 0.
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += At(x, y) != c;
        return n;
    }
};

} // namespace

// FillRect leaves out the right column and bottom row, so Rect(5, 4, 15, 10) paints x 5..14 and y
// 4..9. The test expects clBtnFace to give RGB(212, 208, 200) here.
TEST(Canvas, FillRectCoversExactlyTheRectangle)
{
    ImageCanvas c;
    c.canvas.Brush()->SetColor(clBtnFace);
    c.canvas.FillRect(Rect(5, 4, 15, 10));
    EXPECT_EQ(c.At(5, 4), RGB(212, 208, 200));
    EXPECT_EQ(c.At(14, 9), RGB(212, 208, 200));
    EXPECT_EQ(c.At(15, 9), clWhite);
    EXPECT_EQ(c.At(14, 10), clWhite);
    EXPECT_EQ(c.At(4, 4), clWhite);
    EXPECT_EQ(c.CountNot(Rect(5, 4, 15, 10), RGB(212, 208, 200)), 0);
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrush)
{
    ImageCanvas c;
    c.canvas.Pen()->SetColor(clRed);
    c.canvas.Brush()->SetColor(clBlue);
    // With a pen, the outline lies on x 2 and 11 and on y 3 and 9, so it covers the last pixels
    // inside right and bottom. The brush fills x 3..10 and y 4..8, and x 12 and y 10 stay white.
    c.canvas.Rectangle(2, 3, 12, 10);
    EXPECT_EQ(c.At(2, 3), clRed);
    EXPECT_EQ(c.At(11, 3), clRed);
    EXPECT_EQ(c.At(11, 9), clRed);
    EXPECT_EQ(c.At(2, 9), clRed);
    EXPECT_EQ(c.At(12, 5), clWhite);
    EXPECT_EQ(c.At(5, 10), clWhite);
    EXPECT_EQ(c.CountNot(Rect(3, 4, 11, 9), clBlue), 0);

    // Without a pen the filled area ends one pixel before right and bottom.
    c.canvas.Pen()->SetStyle(psClear);
    c.canvas.Brush()->SetColor(clLime);
    // With a clear pen, Rectangle(20, 3, 30, 10) fills x 20..28 and y 3..8.
    c.canvas.Rectangle(20, 3, 30, 10);
    EXPECT_EQ(c.CountNot(Rect(20, 3, 29, 9), clLime), 0);
    EXPECT_EQ(c.At(29, 5), clWhite);
    EXPECT_EQ(c.At(25, 9), clWhite);

    // A clear brush leaves the inside alone.
    c.canvas.Pen()->SetStyle(psSolid);
    c.canvas.Brush()->SetStyle(bsClear);
    // The outline is still red but nothing is drawn in its interior, which stays white.
    c.canvas.Rectangle(2, 15, 12, 25);
    EXPECT_EQ(c.At(2, 15), clRed);
    EXPECT_EQ(c.CountNot(Rect(3, 16, 11, 24), clWhite), 0);
}

TEST(Canvas, FrameRectDrawsOnePixelBorderInBrushColour)
{
    ImageCanvas c;
    c.canvas.Brush()->SetColor(clGreen);
    // The border uses the brush colour, not the pen. For Rect(4, 4, 14, 12) it lies on x 4 and 13
    // and on y 4 and 11; x 14 stays white.
    c.canvas.FrameRect(Rect(4, 4, 14, 12));
    EXPECT_EQ(c.At(4, 4), clGreen);
    EXPECT_EQ(c.At(13, 11), clGreen);
    EXPECT_EQ(c.At(13, 4), clGreen);
    EXPECT_EQ(c.At(4, 11), clGreen);
    EXPECT_EQ(c.CountNot(Rect(5, 5, 13, 11), clWhite), 0);
    EXPECT_EQ(c.At(14, 4), clWhite);
}

TEST(Canvas, LineToLeavesOutTheEndPointAndMovesThePen)
{
    ImageCanvas c;
    // The default pen is black. The line covers x 2..9 and leaves the end point (10, 5) out, yet
    // PenPos moves to it. The next LineTo therefore starts there and paints (10, 5).
    c.canvas.MoveTo(2, 5);
    c.canvas.LineTo(10, 5);
    EXPECT_EQ(c.At(2, 5), clBlack);
    EXPECT_EQ(c.At(9, 5), clBlack);
    EXPECT_EQ(c.At(10, 5), clWhite);
    EXPECT_EQ(c.canvas.PenPos(), Point(10, 5));
    c.canvas.LineTo(10, 12);
    EXPECT_EQ(c.At(10, 5), clBlack);
    EXPECT_EQ(c.At(10, 11), clBlack);
    EXPECT_EQ(c.At(10, 12), clWhite);
}

// Lines along an axis in a plain one-pixel pen are filled as spans: they must
// cover exactly the pixels that Qt's line drawing covers, in either
// direction, at zero length, under a window origin and a clip of one
// rectangle or of many (a frame round a hole).
TEST(Canvas, AxisLinesCoverTheLineDrawingsPixels)
{
    struct Line {
        int x1, y1, x2, y2;
    };
    // The lines run in both directions along each axis and include a zero-length line and lines of
    // one step. The last one is diagonal, so it takes the general path and gives a control case.
    const Line lines[] = {{2, 3, 20, 3}, {20, 6, 2, 6}, {4, 2, 4, 25}, {8, 25, 8, 2}, {12, 12, 12, 12},
                          {30, 9, 31, 9}, {35, 9, 34, 9}, {25, 20, 25, 21}, {27, 21, 27, 20}, {14, 14, 22, 22}};
    // Each of the two origins is tried with no clip, one clip rectangle and a frame-shaped clip.
    for (const TPoint org : {Point(0, 0), Point(-3, 5)}) {
        for (const int clip : {0, 1, 2}) {
            ImageCanvas ours(40, 30);
            QImage expected(40, 30, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QPainter qt(&expected);
            // The reference pen has width 0 (cosmetic, one pixel) and a flat cap, which is the
            // behaviour the canvas spans must match.
            QPen pen(QColor(20, 90, 160));
            pen.setWidth(0);
            pen.setCapStyle(Qt::FlatCap);
            qt.setPen(pen);
            // Translating by minus the origin mirrors SetWindowOrg. With org (-3, 5), logical (2,
            // 3) lands on device (5, -2).
            qt.translate(-org.X, -org.Y);
            ours.canvas.SetWindowOrg(org);
            if (clip == 1) {
                // The Qt rect is given as left, top, width, height, so width 20 and height 12
                // match Right = left + 20 and Bottom = top + 12. Both are in logical coordinates.
                qt.setClipRect(QRect(org.X + 5, org.Y + 4, 20, 12));
                ours.canvas.IntersectClipRect(Rect(org.X + 5, org.Y + 4, org.X + 25, org.Y + 16));
            } else if (clip == 2) {
                // The frame is (1, 1, 37, 28) minus the hole (3, 8, 26, 18), built on both sides
                // from one intersect and one exclude.
                qt.setClipRegion(QRegion(org.X + 1, org.Y + 1, 36, 27) - QRegion(org.X + 3, org.Y + 8, 23, 10));
                ours.canvas.IntersectClipRect(Rect(org.X + 1, org.Y + 1, org.X + 37, org.Y + 28));
                ours.canvas.ExcludeClipRect(Rect(org.X + 3, org.Y + 8, org.X + 26, org.Y + 18));
            }
            ours.canvas.Pen()->SetColor(RGB(20, 90, 160));
            for (const Line& l : lines) {
                ours.canvas.MoveTo(l.x1, l.y1);
                ours.canvas.LineTo(l.x2, l.y2);
                qt.drawLine(l.x1, l.y1, l.x2, l.y2);
            }
            qt.end();
            // Comparing the whole image makes any stray or missing pixel fail; the message names
            // the origin and clip case.
            EXPECT_EQ(ours.image, expected) << "origin " << org.X << "," << org.Y << " clip " << clip;
        }
    }
}

TEST(Canvas, XorLineDrawnTwiceRestoresThePicture)
{
    ImageCanvas c;
    c.canvas.Brush()->SetColor(RGB(10, 100, 200));
    c.canvas.FillRect(Rect(0, 0, 20, 30));
    // The copy is taken before the XOR drawing so both passes can be compared with it.
    const QImage before = c.image.copy();
    c.canvas.Pen()->SetMode(pmXor);
    c.canvas.Pen()->SetStyle(psDot);
    c.canvas.Pen()->SetColor(clWhite);
    for (int pass = 0; pass < 2; ++pass) {
        c.canvas.MoveTo(15, 0);
        c.canvas.LineTo(15, 30);
        c.canvas.MoveTo(0, 7);
        c.canvas.LineTo(40, 7);
        if (pass == 0) {
            EXPECT_NE(c.image, before);
            // XOR with white inverts each channel of (10, 100, 200): 255 - 10 = 245, 255 - 100 =
            // 155, 255 - 200 = 55. Pixel (15, 0) is the first pixel of the dotted line, so it is
            // painted.
            EXPECT_EQ(c.At(15, 0), RGB(245, 155, 55)); // the colour inverted by white
            // Here x 30 lies past the filled columns, so the horizontal line crosses white there.
            EXPECT_EQ(c.At(30, 7), clBlack);           // white over white
        }
    }
    // The second pass XORs the same pixels again, which requires the dot pattern to fall on the
    // same pixels each time.
    EXPECT_EQ(c.image, before);
}

TEST(Canvas, PenModesCombineWithTheDestination)
{
    // Each case starts with an image of colour dest, draws one line in row 4 and expects result at
    // (5, 4). For pmMask, 0xF0 & 0x3C = 0x30, 0x0F & 0x3C = 0x0C and 0xFF & 0x3C = 0x3C. For
    // pmNotXor, the inverse of 0xFF ^ 0x0F = 0xF0 is 0x0F. pmNot ignores the pen and inverts (0,
    // 255, 0) to (255, 0, 255).
    struct Case { TPenMode mode; TColor pen; TColor dest; TColor result; };
    const Case cases[] = {
        {pmCopy, RGB(1, 2, 3), clWhite, RGB(1, 2, 3)},
        {pmNot, clRed, RGB(0, 255, 0), RGB(255, 0, 255)},
        {pmMask, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x3C), RGB(0x30, 0x0C, 0x3C)},
        {pmMerge, RGB(0xF0, 0x00, 0x01), RGB(0x0F, 0x10, 0x02), RGB(0xFF, 0x10, 0x03)},
        {pmXor, RGB(0xFF, 0x0F, 0x00), RGB(0x0F, 0x0F, 0x0F), RGB(0xF0, 0x00, 0x0F)},
        {pmNotXor, RGB(0xFF, 0x0F, 0x00), RGB(0x0F, 0x0F, 0x0F), RGB(0x0F, 0xFF, 0xF0)},
        {pmBlack, clRed, clWhite, clBlack},
        {pmWhite, clRed, clBlack, clWhite},
        {pmNop, clRed, clBlue, clBlue},
    };
    for (const Case& k : cases) {
        ImageCanvas c(10, 10, ToQColor(k.dest));
        c.canvas.Pen()->SetColor(k.pen);
        c.canvas.Pen()->SetMode(k.mode);
        c.canvas.MoveTo(0, 4);
        c.canvas.LineTo(10, 4);
        EXPECT_EQ(c.At(5, 4), k.result) << "mode " << k.mode;
        // Row 3 must keep dest, which shows the pen touches only its own row.
        EXPECT_EQ(c.At(5, 3), k.dest) << "mode " << k.mode;
    }
}

TEST(Canvas, EllipsePolygonAndRoundRectStayInsideTheirBox)
{
    ImageCanvas c(60, 30);
    c.canvas.Brush()->SetColor(clRed);
    c.canvas.Pen()->SetColor(clRed);
    c.canvas.Ellipse(0, 0, 20, 20);
    EXPECT_EQ(c.At(10, 10), clRed);
    EXPECT_EQ(c.At(0, 0), clWhite); // corners of the box stay free
    EXPECT_EQ(c.At(19, 19), clWhite);
    EXPECT_EQ(c.CountNot(Rect(20, 0, 60, 30), clWhite), 0);

    c.canvas.Polygon({Point(25, 0), Point(35, 0), Point(30, 10)}); // triangle pointing down
    EXPECT_EQ(c.At(30, 3), clRed);
    // At y 9 the triangle has narrowed to near x 30, so (25, 9) is outside it.
    EXPECT_EQ(c.At(25, 9), clWhite);

    // The 10 by 10 corner rounding frees corner (40, 0), while the middle of the top edge (50, 0)
    // is painted.
    c.canvas.RoundRect(40, 0, 60, 20, 10, 10);
    EXPECT_EQ(c.At(50, 10), clRed);
    EXPECT_EQ(c.At(40, 0), clWhite);
    EXPECT_EQ(c.At(50, 0), clRed);
}

TEST(Canvas, TextOutDrawsAtTopLeftWithOpaqueOrClearBackground)
{
    ImageCanvas c(120, 40);
    c.canvas.Font()->SetColor(clBlack);
    c.canvas.Brush()->SetColor(clYellow);
    // TextWidth and TextHeight must agree with the two parts of TextExtent.
    const TSize ext = c.canvas.TextExtent("Hello");
    EXPECT_GT(ext.cx, 15);
    EXPECT_GT(ext.cy, 8);
    EXPECT_EQ(c.canvas.TextWidth("Hello"), ext.cx);
    EXPECT_EQ(c.canvas.TextHeight("Hello"), ext.cy);
    EXPECT_GT(c.canvas.TextWidth("Hello world"), ext.cx);
    c.canvas.TextOut(10, 5, "Hello");
    // TextOut moves PenPos right by the text width and keeps y.
    EXPECT_EQ(c.canvas.PenPos(), Point(10 + ext.cx, 5));
    // Opaque: the whole text cell takes the brush colour around the glyphs.
    EXPECT_EQ(c.At(10, 5), clYellow);
    EXPECT_EQ(c.At(9, 5), clWhite);
    EXPECT_GT(c.CountNot(Rect(10, 5, 10 + ext.cx, 5 + ext.cy), clYellow), 10);
    EXPECT_EQ(c.CountNot(Rect(0, 5 + ext.cy, 120, 40), clWhite), 0);

    // Clear brush: glyphs only.
    c.canvas.Brush()->SetStyle(bsClear);
    c.canvas.TextOut(60, 5, "Hello");
    // With a clear brush the cell's corner pixel stays white, while the glyphs still mark the
    // cell.
    EXPECT_EQ(c.At(60, 5), clWhite);
    EXPECT_GT(c.CountNot(Rect(60, 5, 60 + ext.cx, 5 + ext.cy), clWhite), 10);
    // SetBkMode overrides until the next brush change.
    c.canvas.SetBkMode(OPAQUE);
    EXPECT_EQ(c.canvas.BkMode(), OPAQUE);
    c.canvas.Brush()->SetStyle(bsClear);
    EXPECT_EQ(c.canvas.BkMode(), OPAQUE);
    c.canvas.Brush()->SetColor(clRed);
    EXPECT_EQ(c.canvas.BkMode(), OPAQUE);
    c.canvas.Brush()->SetStyle(bsClear);
    EXPECT_EQ(c.canvas.BkMode(), TRANSPARENT);
}

TEST(Canvas, RotatedTextRunsUpwards)
{
    ImageCanvas c(60, 120);
    c.canvas.Brush()->SetStyle(bsClear);
    c.canvas.Font()->SetOrientation(900); // base line turned 90 degrees counter-clockwise
    // The text reads upwards from (10, 100). All ink must lie at y 100 or above and at x below 30.
    c.canvas.TextOut(10, 100, "Vertical");
    // The text stands above (10, 100) in a column about one line high.
    EXPECT_GT(c.CountNot(Rect(10, 40, 30, 100), clWhite), 20);
    EXPECT_EQ(c.CountNot(Rect(0, 101, 60, 120), clWhite), 0);
    EXPECT_EQ(c.CountNot(Rect(30, 0, 60, 120), clWhite), 0);
}

TEST(Canvas, TextRectFillsAndClipsToItsRectangle)
{
    ImageCanvas c(120, 30);
    c.canvas.Brush()->SetColor(clAqua);
    // The text starts at (12, 6), inside the rect. The whole rect takes the brush colour, and the
    // long text is cut at x 30 and y 20.
    c.canvas.TextRect(Rect(10, 5, 30, 20), 12, 6, "A long text that is cut");
    EXPECT_EQ(c.At(10, 5), clAqua);
    EXPECT_EQ(c.At(29, 19), clAqua);
    EXPECT_GT(c.CountNot(Rect(10, 5, 30, 20), clAqua), 5);
    EXPECT_EQ(c.CountNot(Rect(30, 0, 120, 30), clWhite), 0);
    EXPECT_EQ(c.CountNot(Rect(0, 20, 120, 30), clWhite), 0);
}

TEST(Canvas, ClipRegionsSaveRestoreAndOrigin)
{
    ImageCanvas c(40, 40);
    // With no clip region, ClipRect is the whole image.
    EXPECT_EQ(c.canvas.ClipRect(), Rect(0, 0, 40, 40));
    const TRegion rgn = TRegion::FromRect(Rect(10, 10, 20, 20));
    // The returned value is what RestoreDC takes to drop the clip region selected after this
    // point.
    const Integer saved = c.canvas.SaveDC();
    c.canvas.SelectClipRgn(&rgn);
    EXPECT_EQ(c.canvas.ClipRect(), Rect(10, 10, 20, 20));
    // Excluding the left half shrinks the clip to (15, 10, 20, 20), so a fill of the whole image
    // paints only that 5 by 10 block.
    c.canvas.ExcludeClipRect(Rect(10, 10, 15, 20));
    EXPECT_EQ(c.canvas.ClipRect(), Rect(15, 10, 20, 20));
    c.canvas.Brush()->SetColor(clRed);
    c.canvas.FillRect(Rect(0, 0, 40, 40));
    EXPECT_EQ(c.CountNot(Rect(15, 10, 20, 20), clRed), 0);
    EXPECT_EQ(c.At(12, 12), clWhite);
    EXPECT_EQ(c.At(25, 25), clWhite);

    c.canvas.RestoreDC(saved);
    TRegion none;
    // After the restore no clip region is selected, so GetClipRgn returns false.
    EXPECT_FALSE(c.canvas.GetClipRgn(none));
    EXPECT_EQ(c.canvas.ClipRect(), Rect(0, 0, 40, 40));

    // Window origin: logical (100, 100) lands on device (0, 0); clip
    // regions stay in device terms.
    c.canvas.SetWindowOrg(Point(100, 100));
    EXPECT_EQ(c.canvas.LPtoDP(Point(105, 106)), Point(5, 6));
    // The window origin subtracts (100, 100), so (105, 106) maps to (5, 6), and ClipRect is
    // reported in logical terms as (100, 100, 140, 140).
    EXPECT_EQ(c.canvas.ClipRect(), Rect(100, 100, 140, 140));
    // The clip is given in logical coordinates and lands on device x and y 30..34.
    c.canvas.IntersectClipRect(Rect(130, 130, 135, 135));
    c.canvas.Brush()->SetColor(clBlue);
    c.canvas.FillRect(Rect(100, 100, 140, 140));
    EXPECT_EQ(c.CountNot(Rect(30, 30, 35, 35), clBlue), 0);
    EXPECT_EQ(c.At(29, 30), clWhite);
    // Pixels takes logical coordinates, so (132, 132) reads device (32, 32).
    EXPECT_EQ(c.canvas.Pixels(132, 132), clBlue);
}

TEST(Canvas, RoundAndEllipticRegionsClip)
{
    ImageCanvas c(40, 40);
    const TRegion ell = TRegion::FromEllipse(Rect(0, 0, 40, 40));
    // The elliptic region limits the fill to the inscribed ellipse, so points near the corners
    // stay white.
    c.canvas.SelectClipRgn(&ell);
    c.canvas.Brush()->SetColor(clBlack);
    c.canvas.FillRect(Rect(0, 0, 40, 40));
    EXPECT_EQ(c.At(20, 20), clBlack);
    EXPECT_EQ(c.At(1, 1), clWhite);
    EXPECT_EQ(c.At(38, 38), clWhite);
    // For the rounded rect region, the edge midpoints are inside and the corners are outside.
    // Removing its left half leaves bounds (10, 0, 20, 20).
    const TRegion rr = TRegion::FromRoundRect(Rect(0, 0, 20, 20), 10, 10);
    EXPECT_TRUE(rr.Contains(Point(10, 0)));
    EXPECT_TRUE(rr.Contains(Point(0, 10)));
    EXPECT_FALSE(rr.Contains(Point(0, 0)));
    EXPECT_FALSE(rr.Contains(Point(19, 19)));
    EXPECT_TRUE((rr - TRegion::FromRect(Rect(0, 0, 10, 20))).Bounds() == Rect(10, 0, 20, 20));
}

TEST(Canvas, PixelsAndFloodFill)
{
    ImageCanvas c(30, 30);
    c.canvas.SetPixels(3, 4, clRed);
    EXPECT_EQ(c.canvas.Pixels(3, 4), clRed);
    EXPECT_EQ(c.canvas.Pixels(4, 4), clWhite);
    // A point outside the image reads as clNone.
    EXPECT_EQ(c.canvas.Pixels(-1, 4), clNone);
    // A closed frame: the fill from inside stops at it.
    c.canvas.Pen()->SetColor(clBlack);
    c.canvas.Brush()->SetStyle(bsClear);
    c.canvas.Rectangle(10, 10, 20, 20);
    c.canvas.Brush()->SetColor(clLime);
    // fsBorder spreads with the brush colour until it meets black. Inside the frame, x and y
    // 11..18 turn lime while the frame itself stays black.
    c.canvas.FloodFill(15, 15, clBlack, fsBorder);
    EXPECT_EQ(c.CountNot(Rect(11, 11, 19, 19), clLime), 0);
    EXPECT_EQ(c.At(10, 15), clBlack);
    EXPECT_EQ(c.At(5, 5), clWhite);
    // Surface fill replaces the white around the frame but not inside it.
    c.canvas.Brush()->SetColor(clYellow);
    // fsSurface recolours the white area connected to (0, 0). The frame keeps the lime inside
    // apart, and the red pixel is not white, so both survive.
    c.canvas.FloodFill(0, 0, clWhite, fsSurface);
    EXPECT_EQ(c.At(29, 29), clYellow);
    EXPECT_EQ(c.At(15, 15), clLime);
    EXPECT_EQ(c.At(3, 4), clRed);
}

namespace {

// A canvas that attaches its own painter on demand, as a bitmap's or a
// control's canvas does.
class OnDemandCanvas : public TCanvas {
public:
    QImage image{20, 20, QImage::Format_RGB32};
    QPainter painter;
    // Counts the calls to CreateHandle, which the canvas makes when it needs a painter it does not
    // have.
    int created = 0;
    // When attach is false, CreateHandle returns without attaching a painter, which simulates a
    // refused handle.
    bool attach = true;
    OnDemandCanvas() { image.fill(Qt::white); }
    // EndPaint runs in this body, before the painter and image members are destroyed.
    ~OnDemandCanvas() override { EndPaint(); }

protected:
    void CreateHandle() override
    {
        ++created;
        if (!attach)
            return;
        painter.begin(&image);
        BeginPaint(&painter);
    }
};

} // namespace

TEST(Canvas, DrawingWithoutPainterAsksCreateHandleAndNeverCrashes)
{
    // A plain canvas never gets a painter. Drawing does nothing, Pixels gives clNone, and LineTo
    // still moves PenPos. TextOut without a painter leaves PenPos at (5, 5), but measuring text
    // still works.
    TCanvas bare;
    EXPECT_FALSE(bare.HandleAllocated());
    EXPECT_EQ(bare.Painter(), nullptr);
    bare.FillRect(Rect(0, 0, 10, 10));
    bare.Rectangle(0, 0, 10, 10);
    bare.LineTo(5, 5);
    bare.TextOut(0, 0, "x");
    bare.FloodFill(1, 1, clBlack, fsBorder);
    EXPECT_EQ(bare.Pixels(1, 1), clNone);
    EXPECT_EQ(bare.PenPos(), Point(5, 5));
    EXPECT_GT(bare.TextWidth("abc"), 0); // measuring needs no painter

    OnDemandCanvas refused;
    refused.attach = false;
    refused.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(refused.created, 1);
    // CreateHandle was asked once, but since it attached nothing, no handle exists.
    EXPECT_FALSE(refused.HandleAllocated());

    OnDemandCanvas c;
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(0, 0, 5, 5));
    c.FillRect(Rect(5, 5, 10, 10));
    // The first fill attaches the painter; the second reuses it without calling CreateHandle
    // again.
    EXPECT_EQ(c.created, 1);
    EXPECT_TRUE(c.HandleAllocated());
    EXPECT_EQ(c.Painter(), &c.painter);
    EXPECT_EQ(c.DeviceImage(), &c.image);
    c.EndPaint();
    // Painting on the image is ended before its pixel (7, 7) is read back.
    c.painter.end();
    EXPECT_EQ(FromQColor(c.image.pixelColor(7, 7)), clRed);
}

TEST(Canvas, EndPaintGivesThePainterBackAsItWas)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QColor(Qt::green));
    // These pen and clip settings are the owner's painter state, and it must survive lending the
    // painter to the canvas.
    painter.setClipRect(0, 0, 5, 5);
    {
        TCanvas canvas;
        canvas.BeginPaint(&painter);
        // The owner's clip still holds inside the canvas.
        EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 5, 5));
        // The canvas changes its origin and its pen, and draws, so EndPaint has state to undo.
        canvas.SetWindowOrg(Point(3, 3));
        canvas.Pen()->SetColor(clRed);
        canvas.LineTo(1, 1);
        canvas.EndPaint();
        EXPECT_FALSE(canvas.HandleAllocated());
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    // After EndPaint the world transform is back to identity even though SetWindowOrg was called.
    EXPECT_TRUE(painter.worldTransform().isIdentity());
    EXPECT_EQ(painter.clipRegion().boundingRect(), QRect(0, 0, 5, 5));
}

TEST(Canvas, LockSerialisesUse)
{
    TCanvas c;
    c.Lock();
    // A second Lock from the same thread must not block. Each Lock needs its own Unlock before
    // TryLock succeeds.
    c.Lock(); // the owning thread may nest
    c.Unlock();
    c.Unlock();
    EXPECT_TRUE(c.TryLock());
    c.Unlock();
}
