// Painting of the tab control: the strip, the page frame, every tab with its
// colours, gradient or picture, outline, close button, image, caption and
// focus, the hover border; and the gradient background of a sheet.

#include <algorithm>
#include <cmath>
#include <memory>
#include <QImage>

#include "controls/ExPageControl.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"

namespace {

// Nearest integer, halves to even.
Integer RoundEven(double v)
{
    // std::nearbyint follows the current floating-point rounding mode. Under the default mode it
    // rounds to the nearest integer with ties to even, so 2.5 gives 2 and 3.5 gives 4.
    return Integer(std::nearbyint(v));
}

// MoveTo first, so each segment starts afresh and is not joined to wherever the pen last stopped.
void Line(TCanvas* c, Integer x1, Integer y1, Integer x2, Integer y2)
{
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// The bitmap as an image with its bottom-left colour left out.
QImage Keyed(TBitmap* bmp)
{
    // Converting to ARGB32 lets each pixel be read and written as one QRgb word and gives it an
    // alpha channel. A null image returns at once because it has no bottom-left pixel to read.
    QImage img = bmp->Image().convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return img;
    // The key ignores alpha by masking to the low 24 bits. Every pixel with the same RGB, wherever
    // it lies, becomes fully transparent (0).
    const QRgb key = img.pixel(0, img.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        // The non-const scanLine detaches a shared image, so only this copy is changed and the
        // bitmap keeps its own pixels.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return img;
}

} // namespace

void TabGradientFill(TCanvas* Canvas, TColor From, TColor To, bool Horizontal, const TRect& Rect, Integer Steps)
{
    // A step count of zero or less would divide by zero below, so it is raised to one band of the
    // From colour.
    if (Steps <= 0)
        Steps = 1;
    // System colours are resolved to plain RGB first, because their channels cannot be split
    // otherwise.
    const TColor f = ColorToRGB(From), t = ColorToRGB(To);
    // The per-band change of each channel is fractional and may be negative. Band n takes From
    // plus the rounded n*delta, so rounding never accumulates. Example: red 0 to 255 in 16 steps
    // gives delta 15.9375, band 8 has 128 and the last band 239; To itself is never reached.
    const double dr = double(GetRValue(t) - GetRValue(f)) / Steps;
    const double dg = double(GetGValue(t) - GetGValue(f)) / Steps;
    const double db = double(GetBValue(t) - GetBValue(f)) / Steps;
    // Band thickness along the gradient, fractional; each band's start is rounded from n*w, not
    // summed.
    const double w = double(Rect.Right - Rect.Left) / Steps;
    const double h = double(Rect.Bottom - Rect.Top) / Steps;
    // The pen takes each band's colour as well as the brush, so Rectangle's outline merges into
    // the fill.
    Canvas->Pen()->SetStyle(psSolid);
    for (Integer n = 0; n < Steps; ++n) {
        // The sum stays within 0..255 because n never exceeds Steps-1, so each channel moves at
        // most (Steps-1)/Steps of the way from From to To.
        const TColor c = RGB(Byte(GetRValue(f) + RoundEven(n * dr)), Byte(GetGValue(f) + RoundEven(n * dg)), Byte(GetBValue(f) + RoundEven(n * db)));
        Canvas->Pen()->SetColor(c);
        Canvas->Brush()->SetColor(c);
        if (Horizontal) {
            const Integer l = Rect.Left + RoundEven(n * w);
            // Each band is one pixel wider than its rounded width, so neighbours overlap instead
            // of leaving a gap. Example: width 100 in 16 steps gives w 6.25. Band 2 starts at 12
            // and ends at 19, where band 3 starts.
            Canvas->Rectangle(l, Rect.Top, l + RoundEven(w) + 1, Rect.Bottom);
        } else {
            const Integer top = Rect.Top + RoundEven(n * h);
            Canvas->Rectangle(Rect.Left, top, Rect.Right, top + RoundEven(h) + 1);
        }
    }
}

void DrawBitmapStretchedH(TBitmap* Bitmap, TCanvas* Canvas, Integer X, Integer Length, Integer Y)
{
    // With no bitmap, or an empty one, nothing is drawn.
    if (Bitmap == nullptr || Bitmap->Empty())
        return;
    const QImage img = Keyed(Bitmap);
    // half is rounded down, so for an odd width the right part is one column wider than the left.
    const Integer w = img.width(), h = img.height(), half = w / 2;
    Canvas->StretchImage(TRect(X, Y, X + half, Y + h), img, TRect(0, 0, half, h));
    // The two columns on either side of the middle are stretched over the extra length. Example: w
    // 20, Length 50: columns 0..9 go to X..X+10, the stretched middle to X+10..X+40, columns
    // 10..19 to X+40..X+50. When Length is not above w, the middle is skipped and the picture
    // keeps its own width.
    if (Length - w > 0 && half >= 1)
        Canvas->StretchImage(TRect(X + half, Y, X + half + Length - w, Y + h), img, TRect(half - 1, 0, half + 1, h));
    // The right half starts after the stretched middle, or right after the left half when there is
    // no middle.
    const Integer right = X + half + std::max<Integer>(Length - w, 0);
    Canvas->StretchImage(TRect(right, Y, right + w - half, Y + h), img, TRect(half, 0, w, h));
}

void DrawBitmapStretchedV(TBitmap* Bitmap, TCanvas* Canvas, Integer X, Integer Length, Integer Y)
{
    if (Bitmap == nullptr || Bitmap->Empty())
        return;
    const QImage img = Keyed(Bitmap);
    const Integer w = img.width(), h = img.height(), half = h / 2;
    Canvas->StretchImage(TRect(X, Y, X + w, Y + half), img, TRect(0, 0, w, half));
    // The same as the horizontal version, rows instead of columns: the two middle rows are
    // stretched over Length minus the height.
    if (Length - h > 0 && half >= 1)
        Canvas->StretchImage(TRect(X, Y + half, X + w, Y + half + Length - h), img, TRect(0, half - 1, w, half + 1));
    const Integer bottom = Y + half + std::max<Integer>(Length - h, 0);
    Canvas->StretchImage(TRect(X, bottom, X + w, bottom + h - half), img, TRect(0, half, w, h));
}

// ------------------------------------------------------------ the sheet

void TExTabSheet::Paint()
{
    // The base paint comes first. With ColorTo set, 64 bands from Color down to ColorTo then cover
    // the whole client area, top to bottom.
    TCustomControl::Paint();
    if (FColorTo != clNone)
        TabGradientFill(Canvas(), Color(), FColorTo, false, ClientRect(), 64);
}

// ------------------------------------------------------------ the control

struct TExPageControl::TPaintState {
    // The union of the visible tabs' rectangles. It is used as the edge between the strip and the
    // page, and it is set to a 2-pixel band when no tab is shown.
    Integer StripTop = 0, StripLeft = 0, StripRight = 0, StripBottom = 0;
    // Set by DrawFrame when the band around the page took the active page's colour; it changes
    // which frame lines and which joining colour are drawn.
    bool PageColoured = false;
    // 1 once the line between the page and the strip is painted over; tabs touching the strip then
    // reach one pixel into the frame.
    Integer FrameExt = 0;
    // The page whose active-tab picture is drawn after every other tab (-1: none), with its
    // rectangle and caption origin kept below.
    Integer Deferred = -1;
    TRect DeferredRect;
    Integer DeferredX = 0, DeferredY = 0;
    // One scratch bitmap for the paint, into which each tab's background picture is copied before
    // it is drawn.
    std::unique_ptr<TBitmap> Work;
};

// TabBorder3D selects raised, platform-looking tabs; otherwise the tabs are fully owner-drawn.
void TExPageControl::Paint()
{
    if (FTabBorder3D)
        Paint3D();
    else
        PaintTabs();
}

void TExPageControl::PaintTabs()
{
    TCanvas* c = Canvas();
    const Integer W = Width(), H = Height();
    TPaintState ps;
    // Created once here and handed to DrawTab and DrawDeferredTab through ps.
    ps.Work = std::make_unique<TBitmap>();

    // 1. Parent's colour, control's font.
    const TColor back = Parent() != nullptr ? Parent()->Color() : clBtnFace;
    // Each tab's surroundings are erased with the parent's colour in step 2.
    c->Brush()->SetColor(back);
    c->Font()->Assign(Font());
    c->Pen()->SetStyle(psSolid);

    // 2. Strip extent; the platform's tab drawing is erased. The tabs are
    // laid out once for the whole paint.
    const std::vector<TRect> tabs = TabRects();
    // Indexed by page; a hidden tab's entry is an empty rectangle and is skipped below.
    const std::vector<TRect> rects = PageTabRects(tabs);
    // The top starts at the first laid-out tab (0 with no laid tabs, H with no pages). Left starts
    // at W so that the minimum works; right and bottom start at 0.
    ps.StripTop = PageCount() > 0 ? (tabs.empty() ? 0 : tabs[0].Top) : H;
    ps.StripLeft = W;
    bool anyTab = false;
    // For each visible tab, the tab plus 2 pixels on the three sides away from the page is erased.
    // Example, tabs on top: (10,2,60,22) erases (8,0,62,22).
    for (Integer i = PageCount() - 1; i >= 0; --i) {
        if (!FPages[size_t(i)]->FTabVisible)
            continue;
        const TRect R = rects[size_t(i)];
        anyTab = true;
        ps.StripTop = std::min(ps.StripTop, R.Top);
        ps.StripLeft = std::min(ps.StripLeft, R.Left);
        ps.StripRight = std::max(ps.StripRight, R.Right);
        ps.StripBottom = std::max(ps.StripBottom, R.Bottom);
        TRect e = R;
        switch (FTabPosition) {
        case tpTop: e.Left -= 2; e.Right += 2; e.Top -= 2; break;
        case tpBottom: e.Left -= 2; e.Right += 2; e.Bottom += 2; break;
        case tpLeft: e.Left -= 2; e.Top -= 2; e.Bottom += 2; break;
        case tpRight: e.Right += 2; e.Top -= 2; e.Bottom += 2; break;
        }
        c->FillRect(e);
    }
    // With no visible tab the strip becomes a 2-pixel band on its side, so the frame still has an
    // edge to stand on.
    if (!anyTab) {
        switch (FTabPosition) {
        case tpTop: ps.StripBottom = 2; break;
        case tpBottom: ps.StripTop = H - 2; break;
        case tpLeft: ps.StripRight = 2; break;
        case tpRight: ps.StripLeft = W - 2; break;
        }
    }

    // 3. Single line at the top or bottom: the corner where scroll arrows would be.
    if (!FMultiLine && Horizontal()) {
        // In a single row, a 35-pixel corner at the right gets the control's colour.
        c->Brush()->SetColor(Color());
        const bool top = FTabPosition == tpTop;
        c->FillRect(top ? TRect(W - 35, 0, W, ps.StripBottom) : TRect(W - 35, ps.StripTop, W, H));
        c->Pen()->SetColor(top ? clWhite : cl3DDkShadow);
        const Integer y = top ? ps.StripBottom : ps.StripTop - 1;
        // The edge line under (or over) that corner never starts left of the last tab's end.
        Line(c, std::max(W - 35, ps.StripRight), y, W, y);
    }

    // 4. Strip background.
    c->Brush()->SetColor(FTabBackGroundColor);
    // The strip side is filled across the whole width (or height) in the strip background colour.
    // For side tabs the bottom row is left out.
    switch (FTabPosition) {
    case tpTop: c->FillRect(TRect(0, 0, W, ps.StripBottom)); break;
    case tpBottom: c->FillRect(TRect(0, ps.StripTop, W, H)); break;
    case tpLeft: c->FillRect(TRect(0, 0, ps.StripRight, H - 1)); break;
    case tpRight: c->FillRect(TRect(ps.StripLeft, 0, W, H - 1)); break;
    }

    // 5, 6. Page-coloured band and frame.
    DrawFrame(ps);

    // 7, 8. The tabs, the deferred one last. Each tab's follower is the
    // next page with a visible tab, the first such page after the last.
    const TExTabSheet* firstShown = nullptr;
    // The first page with a visible tab follows the last one, closing the circle as FindNextPage
    // does.
    for (TExTabSheet* p : FPages)
        if (p->FTabVisible) {
            firstShown = p;
            break;
        }
    const TExTabSheet* next = firstShown;
    // Walking backwards lets each tab get its follower without a search. Tabs with lower indexes
    // are painted later, over their neighbours where they overlap.
    for (Integer i = PageCount() - 1; i >= 0; --i)
        if (FPages[size_t(i)]->FTabVisible) {
            DrawTab(ps, i, rects[size_t(i)], next);
            next = FPages[size_t(i)];
        }
    // The active tab's own picture, if one was deferred, is drawn last so that it lies over its
    // neighbours.
    DrawDeferredTab(ps);

    // 9. Hover border, open towards the page.
    if (FHoverTab >= 0 && FHoverTab < PageCount() && FHoverTab != ActivePageIndex() && FTabHoverBorder != clNone) {
        // Hover is tracked by page index, and the active page never gets the hover border.
        TRect R = PageTabRect(FHoverTab);
        // A tab reaching within 5 pixels of the far edge is shortened by one, so its closing line
        // stays inside the control.
        if (Horizontal() && R.Right > W - 5)
            --R.Right;
        if (!Horizontal() && R.Bottom > H - 5)
            --R.Bottom;
        c->Pen()->SetColor(FTabHoverBorder);
        c->Brush()->SetStyle(bsClear);
        // Three sides are drawn, with the side facing the page left open.
        switch (FTabPosition) {
        case tpTop: c->Polyline({{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom}}); break;
        case tpBottom: c->Polyline({{R.Left, R.Top - 1}, {R.Left, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1}, {R.Right - 1, R.Top - 1}}); break;
        case tpLeft: c->Polyline({{R.Right, R.Top}, {R.Left, R.Top}, {R.Left, R.Bottom - 1}, {R.Right, R.Bottom - 1}}); break;
        case tpRight: c->Polyline({{R.Left - 1, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left - 1, R.Bottom - 1}}); break;
        }
    }
}

void TExPageControl::DrawFrame(TPaintState& ps)
{
    TCanvas* c = Canvas();
    const Integer W = Width(), H = Height();
    // The band around the page is 3 pixels thick on the strip side with a 3D sheet, 4 otherwise.
    // Example, tabs on top, W 200, H 150, strip bottom 24, flat: outer (1,24,199,149) less inner
    // (4,28,196,146).
    const Integer strip = FTabSheet3D ? 3 : 4;
    TRect outer, inner, topBand;
    switch (FTabPosition) {
    case tpTop:
        outer = TRect(1, ps.StripBottom, W - 1, H - 1);
        inner = TRect(4, ps.StripBottom + strip, W - 4, H - 4);
        topBand = TRect(1, ps.StripBottom + 1, W - 1, ps.StripBottom + 4);
        break;
    case tpBottom:
        outer = TRect(1, 1, W - 1, ps.StripTop);
        inner = TRect(4, 4, W - 4, ps.StripTop - strip);
        topBand = TRect(1, 1, W - 1, 4);
        break;
    case tpLeft:
        outer = TRect(ps.StripRight, 1, W - 2, H - 2);
        inner = TRect(ps.StripRight + strip, 4, W - 5, H - 5);
        topBand = TRect(ps.StripRight, 1, W - 2, 4);
        break;
    case tpRight:
        outer = TRect(2, 1, ps.StripLeft, H - 2);
        inner = TRect(5, 4, ps.StripLeft - strip, H - 5);
        topBand = TRect(2, 1, ps.StripLeft, 4);
        break;
    }

    // 5. The active page's colour in the band around it.
    TExTabSheet* page = FActivePage;
    // Coloured only when the active page has a gradient or a colour other than the control's.
    if (page != nullptr && (page->FColorTo != clNone || page->Color() != Color())) {
        const TRegion band = TRegion::FromRect(outer) - TRegion::FromRect(inner);
        // Clipping to the band lets the fills below cover the whole outer rectangle while touching
        // only the band.
        c->SelectClipRgn(&band);
        if (page->FColorTo == clNone) {
            c->Brush()->SetColor(page->Color());
            c->FillRect(outer);
        } else {
            // The gradient spans the whole client area, so the band shows the part of the page's
            // gradient at each height. The top band is then set back to the page's plain colour.
            TabGradientFill(c, page->Color(), page->FColorTo, false, ClientRect(), 16);
            c->Brush()->SetColor(page->Color());
            c->FillRect(topBand);
        }
        // The clip is cleared before the frame lines, which may lie outside the band.
        c->SelectClipRgn(nullptr);
        ps.PageColoured = true;
    }

    // 6. Frame lines.
    if (FTabSheet3D) {
        // The raised edge covers the page side only, from the strip edge outwards.
        TRect f = FTabPosition == tpTop ? TRect(0, ps.StripBottom, W, H)
                  : FTabPosition == tpBottom ? TRect(0, 0, W, ps.StripTop)
                  : FTabPosition == tpLeft ? TRect(ps.StripRight, 0, W, H)
                                           : TRect(0, 0, ps.StripLeft, H);
        DrawEdge(c, f, EDGE_RAISED, BF_RECT);
    } else {
        // Four lines in the sheet border colour surround the page.
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetColor(FTabSheetBorderColor);
        switch (FTabPosition) {
        case tpTop:
            Line(c, 0, ps.StripBottom, 0, H);
            Line(c, 0, H - 1, W, H - 1);
            Line(c, W - 1, ps.StripBottom, W - 1, H);
            Line(c, 0, ps.StripBottom, W, ps.StripBottom);
            // Without a coloured band, an inner line in the control's colour is drawn along the
            // bottom and the right. Side positions below always draw their outer lines in the
            // control's colour.
            if (!ps.PageColoured) {
                c->Pen()->SetColor(Color());
                Line(c, 1, H - 2, W - 1, H - 2);
                Line(c, W - 2, ps.StripBottom + 1, W - 2, H - 1);
            }
            break;
        case tpBottom:
            Line(c, 0, 0, 0, ps.StripTop);
            Line(c, 0, 0, W, 0);
            Line(c, W - 1, 0, W - 1, ps.StripTop);
            Line(c, 0, ps.StripTop - 1, W, ps.StripTop - 1);
            if (!ps.PageColoured) {
                c->Pen()->SetColor(Color());
                Line(c, 1, 1, W - 1, 1);
                Line(c, W - 2, 1, W - 2, ps.StripTop - 1);
            }
            break;
        case tpLeft:
            Line(c, ps.StripRight, 0, ps.StripRight, H);
            Line(c, ps.StripRight, H - 2, W - 1, H - 2);
            Line(c, W - 2, 0, W - 2, H - 1);
            Line(c, ps.StripRight, 0, W - 1, 0);
            c->Pen()->SetColor(Color());
            Line(c, ps.StripRight, H - 1, W, H - 1);
            Line(c, W - 1, 0, W - 1, H);
            break;
        case tpRight:
            Line(c, ps.StripLeft - 1, 0, ps.StripLeft - 1, H);
            Line(c, 1, H - 2, ps.StripLeft, H - 2);
            Line(c, 1, 0, 1, H - 1);
            Line(c, 1, 0, ps.StripLeft, 0);
            c->Pen()->SetColor(Color());
            Line(c, 0, H - 1, ps.StripLeft, H - 1);
            Line(c, 0, 0, 0, H);
            break;
        }
        if (FRoundEdges) {
            // Corners away from the strip, given for tabs at the top and on the
            // left; the bottom and right positions mirror them.
            struct TSeg {
                // Each segment is two strokes from point 1 through point 2 to point 3. Segments
                // with border false use the control's colour and wipe out the square corner; those
                // with border true draw the rounded corner in the border colour.
                Integer x1, y1, x2, y2, x3, y3;
                bool border;
            };
            const bool vertical = FTabPosition == tpLeft || FTabPosition == tpRight;
            std::vector<TSeg> segs;
            // For tabs on top, the two bottom corners; for tabs on the left, the two right
            // corners.
            if (!vertical)
                segs = {{0, H - 4, 0, H - 1, 4, H - 1, false}, {W - 4, H - 1, W - 1, H - 1, W - 1, H - 5, false},
                        {1, H - 4, 1, H - 2, 1, H - 2, true},  {2, H - 2, 4, H - 2, 4, H - 2, true},
                        {W - 4, H - 2, W - 2, H - 2, W - 2, H - 2, true}, {W - 2, H - 3, W - 2, H - 5, W - 2, H - 5, true}};
            else
                segs = {{W - 5, H - 2, W - 2, H - 2, W - 2, H - 6, false}, {W - 2, 3, W - 2, 0, W - 6, 0, false},
                        {W - 5, H - 3, W - 3, H - 3, W - 3, H - 3, true},  {W - 3, H - 4, W - 3, H - 6, W - 3, H - 6, true},
                        {W - 3, 3, W - 3, 1, W - 3, 1, true},              {W - 4, 1, W - 6, 1, W - 6, 1, true}};
            const bool mirror = FTabPosition == tpBottom || FTabPosition == tpRight;
            // Bottom tabs mirror y and right tabs mirror x. Example: H 150, y 146 becomes 3.
            auto X = [&](Integer x) { return mirror && vertical ? W - 1 - x : x; };
            auto Y = [&](Integer y) { return mirror && !vertical ? H - 1 - y : y; };
            for (const TSeg& s : segs) {
                c->Pen()->SetColor(s.border ? FTabSheetBorderColor : Color());
                c->MoveTo(X(s.x1), Y(s.y1));
                c->LineTo(X(s.x2), Y(s.y2));
                c->LineTo(X(s.x3), Y(s.y3));
            }
        }
    }

    // The page and its tabs meet without a line.
    if (!FTabSplitLine && PageCount() > 0) {
        // The strip edge is painted over in the page's colour, from x 2 to the end of the last tab
        // plus the overlap.
        TColor lineColor = Color();
        if (ps.PageColoured && page != nullptr)
            lineColor = FTabPosition == tpBottom && page->FColorTo != clNone ? page->FColorTo : page->Color();
        c->Pen()->SetColor(lineColor);
        switch (FTabPosition) {
        case tpTop: Line(c, 2, ps.StripBottom, ps.StripRight + FTabOverlap, ps.StripBottom); break;
        case tpBottom: Line(c, 2, ps.StripTop - 1, ps.StripRight + FTabOverlap, ps.StripTop - 1); break;
        case tpLeft: {
            const Integer more = !FTabBackGround->Empty() && FTabStyle == tsClassic ? 2 : 0;
            Line(c, ps.StripRight, 2, ps.StripRight, ps.StripBottom + FTabOverlap + more);
            break;
        }
        case tpRight: Line(c, ps.StripLeft - 1, 2, ps.StripLeft - 1, ps.StripBottom + FTabOverlap); break;
        }
        // Tells DrawTab that tabs touching the strip may reach one pixel into the frame.
        ps.FrameExt = 1;
    }
}

void TExPageControl::DrawTab(TPaintState& ps, Integer pageIndex, TRect R, const TExTabSheet* Next)
{
    TCanvas* c = Canvas();
    TExTabSheet* page = FPages[size_t(pageIndex)];
    const bool active = page == FActivePage;
    const Integer W = Width(), H = Height();
    const bool horizontal = Horizontal();
    const TTabMargin& m = *FTabMargin;

    // 1. Colours.
    TColor color, colorTo;
    TGradientDirection dir;
    // The active colour wins over hover, and hover wins over the tab's own colours. Hover applies
    // once either hover colour is set. The active tab keeps its own gradient direction.
    if (active && FActiveColor != clNone) {
        color = FActiveColor;
        colorTo = FActiveColorTo;
        dir = page->FTabGradientDirection;
    } else if (pageIndex == FHoverTab && (FTabHoverColor != clNone || FTabHoverColorTo != clNone)) {
        color = FTabHoverColor;
        colorTo = FTabHoverColorTo;
        dir = page->FHoverGradientDirection;
    } else {
        color = page->FTabColor;
        colorTo = page->FTabColorTo;
        dir = page->FTabGradientDirection;
    }
    c->Brush()->SetColor(color);

    // 2. Caption origin.
    const bool withClose = page->FShowClose;
    // With a close button the caption starts 18 pixels in (17 on the side tabs), otherwise 4. The
    // active tab is lowered by LowerActive. Example, top, R (10,2,..), close button, active,
    // LowerActive 2: x 28, y 5.
    Integer x = 0, y = 0;
    switch (FTabPosition) {
    case tpTop:
        x = R.Left + (withClose ? 18 : 4);
        y = R.Top + 1 + (active ? FLowerActive : 0);
        break;
    case tpBottom:
        // Bottom tabs are one pixel longer towards the page.
        ++R.Bottom;
        x = R.Left + (withClose ? 18 : 4);
        y = active ? R.Top + FLowerActive + 1 : R.Top;
        break;
    case tpLeft:
        x = R.Left + 1 + (active ? FLowerActive : 0);
        y = R.Bottom - (withClose ? 17 : 4);
        break;
    case tpRight:
        x = R.Right - 1 - (active ? FLowerActive : 0);
        y = R.Top + (withClose ? 17 : 4);
        break;
    }

    // Without a background picture, the tab gets a fill and an outline.
    if (FTabBackGround->Empty()) {
        // 3. Background and outline.
        switch (FTabPosition) {
        // Top and left tabs grow one pixel away from the page before filling.
        case tpTop: --R.Top; break;
        case tpLeft: --R.Left; break;
        default: break;
        }
        // The gradient rectangle is trimmed by a pixel on the sides that the outline will cover,
        // depending on position and direction. 16 bands run left to right when the direction is
        // horizontal.
        if (colorTo != clNone) {
            TRect g = R;
            const bool h = dir == gdHorizontal;
            switch (FTabPosition) {
            case tpTop: --g.Bottom; if (h) --g.Right; break;
            case tpBottom: if (h) --g.Right; else --g.Bottom; break;
            case tpLeft: --g.Right; if (!h) --g.Bottom; break;
            case tpRight: if (!active && !h) --g.Bottom; break;
            }
            TabGradientFill(c, color, colorTo, h, g, 16);
        } else if (color != clNone) {
            c->Brush()->SetColor(color);
            c->FillRect(R);
        }
        // Right tabs are widened by one only after the fill, so that the outline lands on the
        // outer edge.
        if (FTabPosition == tpRight)
            ++R.Right;
        c->Brush()->SetStyle(bsClear);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetColor(FTabBorderColor);
        // True when the tab's page side lies on the strip edge, as only tabs in the row next to
        // the page can.
        const bool touches = (FTabPosition == tpTop && R.Bottom == ps.StripBottom) || (FTabPosition == tpBottom && R.Top == ps.StripTop)
                             || (FTabPosition == tpLeft && R.Right == ps.StripRight)
                             || (FTabPosition == tpRight && R.Left == ps.StripLeft);
        if (active) {
            // Three sides, open towards the page.
            switch (FTabPosition) {
            // The side strokes run one pixel past the page edge so that they join the frame.
            case tpTop: c->MoveTo(R.Left, R.Bottom); c->LineTo(R.Left, R.Top); c->LineTo(R.Right - 1, R.Top); c->LineTo(R.Right - 1, R.Bottom + 1); break;
            case tpBottom: c->MoveTo(R.Left, R.Top - 1); c->LineTo(R.Left, R.Bottom - 1); c->LineTo(R.Right - 1, R.Bottom - 1); c->LineTo(R.Right - 1, R.Top - 2); break;
            case tpLeft: c->MoveTo(R.Right, R.Top); c->LineTo(R.Left, R.Top); c->LineTo(R.Left, R.Bottom - 1); c->LineTo(R.Right + 1, R.Bottom - 1); break;
            case tpRight: c->MoveTo(R.Left - 1, R.Top); c->LineTo(R.Right - 1, R.Top); c->LineTo(R.Right - 1, R.Bottom - 1); c->LineTo(R.Left - 2, R.Bottom - 1); break;
            }
        } else if (FTabStyle == tsDotNet) {
            switch (FTabPosition) {
            case tpTop: Line(c, R.Left, R.Bottom, R.Right, R.Bottom); break;
            case tpBottom: Line(c, R.Left, R.Top - 1, R.Right, R.Top - 1); break;
            case tpLeft: Line(c, R.Right, R.Top, R.Right, R.Bottom); break;
            case tpRight: Line(c, R.Left - 1, R.Top, R.Left - 1, R.Bottom); break;
            }
            // Separator at the far end, except before the active tab.
            const bool last = horizontal ? R.Right >= ps.StripRight - 3 : R.Bottom >= ps.StripBottom - 3;
            // No separator is drawn just before the active tab unless this is the last tab.
            const bool beforeActive = Next != nullptr && Next == FActivePage && !last;
            // The separator is two lines of the active colour, inset from both ends, and is only
            // drawn when an active colour is set.
            if (!beforeActive && FActiveColor != clNone) {
                c->Pen()->SetColor(FActiveColor);
                if (horizontal) {
                    Line(c, R.Right - 2, R.Bottom - 3, R.Right - 2, R.Top + 2);
                    Line(c, R.Right - 3, R.Bottom - 3, R.Right - 3, R.Top + 2);
                } else {
                    Line(c, R.Left + 2, R.Bottom - 2, R.Right - 2, R.Bottom - 2);
                    Line(c, R.Left + 2, R.Bottom - 3, R.Right - 2, R.Bottom - 3);
                }
            }
        } else {
            // A box touching the strip reaches into the frame by FrameExt. Within 5 pixels of the
            // far edge it is not lengthened by one.
            const Integer ext = touches ? ps.FrameExt : 0;
            const bool atEdge = horizontal ? R.Right > W - 5 : R.Bottom > H - 5;
            const Integer longer = atEdge ? 0 : 1;
            switch (FTabPosition) {
            case tpTop: c->Rectangle(R.Left, R.Top, R.Right + longer, R.Bottom + ext); break;
            // Captions of bottom boxes drop 2 pixels.
            case tpBottom: c->Rectangle(R.Left, R.Top - ext, R.Right + longer, R.Bottom); y += 2; break;
            case tpLeft: c->Rectangle(R.Left, R.Top, R.Right + ext, R.Bottom + longer); break;
            case tpRight: c->Rectangle(R.Left - ext, R.Top, R.Right, R.Bottom + longer); break;
            }
        }
    } else {
        // 4. A picture behind every tab.
        switch (FTabPosition) {
        case tpLeft: x -= 2; y -= 3; break;
        // Right captions move left by a third of the tab thickness to sit on the picture.
        case tpRight: x -= TabThickness() / 3; y -= 3; break;
        case tpBottom: y += 3; break;
        default: break;
        }
        // The picture covers the tab plus the overlap plus 2 (3 on the sides). Example: tab from
        // 10 to 70 with overlap 4 gives 66.
        const Integer along = horizontal ? R.Right + FTabOverlap - R.Left + 2 : R.Bottom + FTabOverlap - R.Top + 3;
        // Only the active page defers, so at most one tab is drawn later. Its caption, image and
        // focus are all left to DrawDeferredTab.
        if (active && !FTabBackGroundActive->Empty()) {
            ps.Work->Assign(FTabBackGroundActive.get());
            ps.Deferred = pageIndex;
            ps.DeferredRect = R;
            ps.DeferredX = x;
            ps.DeferredY = y;
            return;
        }
        ps.Work->Assign(FTabBackGround.get());
        switch (FTabPosition) {
        // Each position places the picture 1 or 2 pixels out from the tab rectangle.
        case tpTop: DrawBitmapStretchedH(ps.Work.get(), c, R.Left - 1, along, R.Top - 2); break;
        case tpBottom: DrawBitmapStretchedH(ps.Work.get(), c, R.Left - 2, along, R.Top - 1); break;
        case tpLeft: DrawBitmapStretchedV(ps.Work.get(), c, R.Left, along, R.Top); break;
        case tpRight: DrawBitmapStretchedV(ps.Work.get(), c, R.Left - 1, along, R.Top - 2); break;
        }
    }

    // 5. Side tabs write upwards (left) or downwards (right).
    TFont font;
    // Inactive tabs copy the canvas font, which is why step 11 puts the control's font back after
    // a tab that changed it.
    font.Assign(active ? FActiveFont.get() : c->Font());
    if (!horizontal) {
        // Only side tabs put the rotated font on the canvas here. Top and bottom tabs get theirs
        // at step 9.
        font.SetOrientation(FTabPosition == tpLeft ? -2700 : -900);
        c->Font()->Assign(&font);
    }

    // 6. Margins.
    x += m.LeftMargin();
    if (FTabPosition == tpLeft) {
        y -= m.TopMargin();
        if (!FTabBackGroundActive->Empty())
            y += FTabOverlap + 3;
    } else {
        y += m.TopMargin();
    }

    // 7, 8. Close button and image.
    if (withClose)
        DrawCloseButton(c, R, cbNormal, active);
    // The image is drawn at the caption origin and moves x (y on the sides) past itself, so the
    // caption follows it.
    DrawTabImage(page, x, y);

    // 9, 10. Caption.
    if (active && horizontal)
        c->Font()->Assign(FActiveFont.get());
    else
        c->Font()->SetColor(page->FTextColor);
    // A disabled tab's caption is grey whatever colour it had.
    if (!page->FTabEnable)
        c->Font()->SetColor(RGB(128, 128, 128));
    c->Brush()->SetStyle(bsClear);
    if (horizontal) {
        TRect tr(x, y, R.Right, R.Bottom);
        // DT_NOCLIP lets a long caption run past the tab.
        DrawText(c, page->Caption(), tr, DT_SINGLELINE | DT_NOCLIP);
    } else {
        // Side captions use TextOut at the rotated origin.
        c->TextOut(x, y, page->Caption());
    }

    // 11. Back to the control's font; the focus frame.
    if (!horizontal || active)
        c->Font()->Assign(Font());
    // Only the active tab shows the focus frame, with no overlap trimmed.
    if (active)
        DrawTabFocus(R, 0);
}

void TExPageControl::DrawDeferredTab(TPaintState& ps)
{
    // Nothing is drawn unless DrawTab deferred the active tab's picture.
    if (ps.Deferred < 0)
        return;
    TCanvas* c = Canvas();
    TExTabSheet* page = FPages[size_t(ps.Deferred)];
    const TRect R = ps.DeferredRect;
    const bool horizontal = Horizontal();
    const Integer along = horizontal ? R.Right + FTabOverlap - R.Left + 2 : R.Bottom + FTabOverlap - R.Top + 3;
    // A LowerActive below 1 places the active picture where an inactive one would be. Otherwise it
    // moves 1 or 2 pixels. Example, top, R.Top 2: y 0 when low, 1 otherwise.
    const bool low = FLowerActive < 1;
    switch (FTabPosition) {
    case tpTop: DrawBitmapStretchedH(ps.Work.get(), c, R.Left - 2, along, low ? R.Top - 2 : R.Top - 1); break;
    case tpBottom: DrawBitmapStretchedH(ps.Work.get(), c, R.Left - 2, along, low ? R.Top - 1 : R.Top - 3); break;
    case tpLeft: DrawBitmapStretchedV(ps.Work.get(), c, low ? R.Left : R.Left + 1, along, R.Top); break;
    case tpRight: DrawBitmapStretchedV(ps.Work.get(), c, low ? R.Left - 1 : R.Left - 3, along, R.Top - 2); break;
    }
    Integer x = ps.DeferredX, y = ps.DeferredY;
    TFont font;
    font.Assign(FActiveFont.get());
    if (!horizontal) {
        font.SetOrientation(FTabPosition == tpLeft ? -2700 : -900);
        c->Font()->Assign(&font);
    } else {
        c->Font()->Assign(FActiveFont.get());
    }
    x += FTabMargin->LeftMargin();
    // An active picture exists here, so the left caption always moves down by the overlap plus 3.
    if (FTabPosition == tpLeft)
        y += -FTabMargin->TopMargin() + FTabOverlap + 3;
    else
        y += FTabMargin->TopMargin();
    if (page->FShowClose)
        DrawCloseButton(c, R, cbNormal, true);
    DrawTabImage(page, x, y);
    // Unlike DrawTab, the active caption here always takes the page's TextColor over the active
    // font's.
    c->Font()->SetColor(page->FTextColor);
    if (!page->FTabEnable)
        c->Font()->SetColor(RGB(128, 128, 128));
    c->Brush()->SetStyle(bsClear);
    if (horizontal) {
        // Bottom captions move 2 pixels up from the origin DrawTab stored.
        TRect tr(x, FTabPosition == tpBottom ? y - 2 : y, R.Right, R.Bottom);
        DrawText(c, page->Caption(), tr, DT_SINGLELINE | DT_NOCLIP);
    } else {
        c->TextOut(x, y, page->Caption());
    }
    c->Font()->Assign(Font());
    // The focus frame is shortened at its far end by the overlap that the picture covers.
    DrawTabFocus(R, FTabOverlap);
}

void TExPageControl::DrawTabImage(TExTabSheet* page, Integer& x, Integer& y)
{
    // With no image list, or an image index below 0, nothing is drawn and x and y stay as they
    // were.
    if (FImages == nullptr || page->FImageIndex < 0)
        return;
    TCanvas* c = Canvas();
    switch (FTabPosition) {
    case tpLeft:
        // Left captions grow upwards, so the image sits 14 pixels above y and y moves up by its
        // height. Example: height 16, y 100 becomes 84.
        FImages->Draw(c, x, y - 14, page->FImageIndex, true);
        y -= FImages->Height();
        break;
    case tpRight:
        FImages->Draw(c, x - 14, y, page->FImageIndex, true);
        y += FImages->Height();
        break;
    default:
        // On top and bottom tabs the image starts 2 pixels left of x, and x moves right by its
        // width.
        FImages->Draw(c, x - 2, y, page->FImageIndex, true);
        x += FImages->Width();
        break;
    }
}

void TExPageControl::DrawTabFocus(const TRect& R, Integer overlap)
{
    // Drawn only when ShowFocus is set, the control has the focus and it is not being designed.
    if (!FShowFocus || !Focused() || HasState(csDesigning))
        return;
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psDot);
    const bool horizontal = Horizontal();
    // A dotted rectangle, 5 pixels in along the tab and 3 across, shortened by the overlap along
    // the strip. The pen goes back to solid for the following drawing.
    c->Rectangle(R.Left + 5, R.Top + 3, R.Right - 5 - (horizontal ? overlap : 0), R.Bottom - 3 - (horizontal ? 0 : overlap));
    c->Pen()->SetStyle(psSolid);
}

void TExPageControl::DrawCloseButton(TCanvas* c, TRect R, TCloseState state, bool active)
{
    const TTabMargin& m = *FTabMargin;
    // The button drops by LowerActive on the active tab, or when it is hovered or pressed.
    const Integer shift = (state != cbNormal || active) ? FLowerActive : 0;
    Integer bx, by;
    if (FTabPosition == tpLeft) {
        // Left tabs carry the button at their bottom end, where their upward caption starts, 15
        // pixels above it after the top margin.
        Integer b = R.Bottom - m.TopMargin();
        if (!FTabBackGroundActive->Empty())
            b += FTabOverlap;
        bx = R.Left + m.LeftMargin() + shift;
        by = b - 15;
    } else if (FTabPosition == tpRight) {
        // Drawn where its hit box is.
        bx = R.Left + m.LeftMargin();
        by = R.Top + m.TopMargin();
    } else {
        bx = R.Left + m.LeftMargin();
        by = R.Top + m.TopMargin() + shift;
    }
    // A close glyph is drawn unscaled, at most 12 by 11 pixels from its top-left, with its
    // bottom-left colour transparent.
    if (!FCloseGlyph->Empty()) {
        const QImage img = Keyed(FCloseGlyph.get());
        const Integer w = std::min(12, img.width()), h = std::min(11, img.height());
        c->StretchImage(TRect(bx + 2, by + 2, bx + 2 + w, by + 2 + h), img, TRect(0, 0, w, h));
        return;
    }
    // A pressed button is filled silver, otherwise white. The normal state has a grey frame, other
    // states a black one. Hover draws a grey cross, other states a black one.
    const TColor fill = state == cbPressed ? clSilver : clWhite;
    const TColor frame = state == cbNormal ? clGray : clBlack;
    const TColor cross = state == cbHover ? clGray : clBlack;
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(frame);
    c->Brush()->SetColor(fill);
    // The drawn box covers the same 12 by 11 area as the glyph.
    c->Rectangle(bx + 2, by + 2, bx + 14, by + 13);
    c->Pen()->SetColor(cross);
    // Each diagonal of the cross is two one-pixel lines side by side.
    Line(c, bx + 5, by + 9, bx + 11, by + 4);
    Line(c, bx + 6, by + 9, bx + 10, by + 4);
    Line(c, bx + 5, by + 5, bx + 11, by + 10);
    Line(c, bx + 6, by + 5, bx + 10, by + 10);
}

// Tabs drawn by the platform: raised boxes, the selected one larger.
void TExPageControl::Paint3D()
{
    TCanvas* c = Canvas();
    const Integer W = Width(), H = Height();
    // The frame lies 4 pixels outside the page area, clamped to the control.
    const TRect page = AlignRect();
    TRect frame(page.Left - 4, page.Top - 4, page.Right + 4, page.Bottom + 4);
    frame = TRect(std::max(frame.Left, 0), std::max(frame.Top, 0), std::min(frame.Right, W), std::min(frame.Bottom, H));
    DrawEdge(c, frame, EDGE_RAISED, BF_RECT);
    // These rectangles follow tab indexes, so FTabs and FTabIndex are used here, not pages.
    const std::vector<TRect> rects = TabRects();
    for (Integer i = 0; i < Integer(rects.size()); ++i) {
        TRect R = rects[size_t(i)];
        const bool selected = i == FTabIndex;
        // The selected tab grows 2 pixels on every side so it stands out over its neighbours.
        if (selected)
            InflateRect(R, 2, 2);
        // Highlighted tabs get the highlight colour, and their text the highlight text colour.
        c->Brush()->SetColor(FTabs[size_t(i)].Highlighted ? clHighlight : Color());
        c->FillRect(R);
        // The edge is drawn on the three sides away from the page.
        Cardinal sides = BF_RECT;
        switch (FTabPosition) {
        case tpTop: sides = BF_LEFT | BF_TOP | BF_RIGHT; break;
        case tpBottom: sides = BF_LEFT | BF_BOTTOM | BF_RIGHT; break;
        case tpLeft: sides = BF_LEFT | BF_TOP | BF_BOTTOM; break;
        case tpRight: sides = BF_RIGHT | BF_TOP | BF_BOTTOM; break;
        }
        TRect e = R;
        DrawEdge(c, e, EDGE_RAISED, sides);
        TFont font;
        font.Assign(Font());
        if (FTabs[size_t(i)].Highlighted)
            font.SetColor(clHighlightText);
        if (!Horizontal())
            font.SetOrientation(FTabPosition == tpLeft ? 900 : -900);
        c->Font()->Assign(&font);
        c->Brush()->SetStyle(bsClear);
        Integer x = R.Left + 6, y = R.Top + 3;
        // Goes through the virtual GetImageIndex, not the sheet's ImageIndex.
        const Integer image = GetImageIndex(i);
        if (FImages != nullptr && FImages->Count() > 0 && image >= 0) {
            FImages->Draw(c, x, y, image, true);
            // Only top and bottom tabs move their text past the image. Side tabs write at fixed
            // offsets.
            if (Horizontal())
                x += FImages->Width() + 3;
        }
        // The laid-out tab texts are drawn, not the captions. Left text starts near the bottom,
        // right text near the top.
        if (FTabPosition == tpLeft)
            c->TextOut(R.Left + 3, R.Bottom - 6, FTabs[size_t(i)].Text);
        else if (FTabPosition == tpRight)
            c->TextOut(R.Right - 3, R.Top + 6, FTabs[size_t(i)].Text);
        else
            c->TextOut(x, y, FTabs[size_t(i)].Text);
    }
    // The canvas goes back to the control's font after the rotated or highlighted ones.
    c->Font()->Assign(Font());
}
