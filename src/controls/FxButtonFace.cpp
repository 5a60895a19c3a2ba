// Painting of one push-button face: background and edges of the six styles,
// hover blend, gradient, caption placement and cutting, glyph cell, popup arrow.

#include <algorithm>
#include <cmath>
#include <QImage>

#include "controls/FxButton.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"

// Both colours go through ColorToRGB first, so system colours blend as their current RGB. Each
// channel is weighted by Step/8 and truncated. For example, red 200 against hot-track red 0 at
// step 2 gives w = 0.25 and 200 × 0.75 = 150. Step 0 returns Color unchanged.
TColor BlendHotTrackColor(TColor Color, TColor HotTrackColor, Integer Step)
{
    const TColor a = ColorToRGB(Color);
    const TColor b = ColorToRGB(HotTrackColor);
    const double w = Step / 8.0;
    auto mix = [w](Byte x, Byte y) { return Byte(std::trunc(x * (1 - w) + y * w)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void FillGradient32(TCanvas* Canvas, TColor From, TColor To, Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    const TColor f = ColorToRGB(From);
    const TColor t = ColorToRGB(To);
    double r = GetRValue(f), g = GetGValue(f), b = GetBValue(f);
    // Each step is (to − from)/31, so band 0 has exactly From and band 31 has exactly To.
    const double dr = (GetRValue(t) - r) / 31.0;
    const double dg = (GetGValue(t) - g) / 31.0;
    const double db = (GetBValue(t) - b) / 31.0;
    // The pen style is saved and restored, so the caller's pen is left as it was.
    const TPenStyle oldPen = Canvas->Pen()->Style();
    Canvas->Pen()->SetStyle(psClear);
    // Each band is one pixel taller than the integer share, and its top comes from i × span / 31.
    // Neighbouring bands therefore overlap rather than leave rows unfilled; later bands overwrite
    // the shared rows, and Bottom caps each band.
    const Integer band = (Bottom - Top) / 31 + 1;
    for (Integer i = 0; i <= 31; ++i) {
        const Integer top = Top + i * (Bottom - Top) / 31;
        Canvas->Brush()->SetColor(RGB(Byte(std::trunc(r)), Byte(std::trunc(g)), Byte(std::trunc(b))));
        Canvas->FillRect(TRect(Left, top, Right, std::min(top + band, Bottom)));
        r += dr;
        g += dg;
        b += db;
    }
    Canvas->Pen()->SetStyle(oldPen);
}

void DrawGlyphCell(TCanvas* Canvas, TBitmap* Glyph, Integer X, Integer Y, Integer CellLeft, Integer CellHeight, Integer CellWidth,
                   Integer CellTop)
{
    // Nothing is drawn for a missing or empty strip, or for a cell of zero or negative size.
    if (Glyph == nullptr || Glyph->Empty() || CellWidth <= 0 || CellHeight <= 0)
        return;
    // A cell past the strip's end shows the first cell.
    if (CellLeft < 0 || CellLeft + CellWidth > Glyph->Width())
        CellLeft = 0;
    // The vertical bound gets the same fallback as the horizontal one: an out-of-strip cell reads
    // from the top.
    if (CellTop < 0 || CellTop + CellHeight > Glyph->Height())
        CellTop = 0;
    // The cell in the strip's own pixels, however fine they are.
    const double ratio = Glyph->PixelRatio();
    // The cell rectangle is scaled into device pixels, and the copy keeps the ratio, so Draw
    // places it at its logical size.
    QImage part = Glyph->Image().copy(QRectF(CellLeft * ratio, CellTop * ratio, CellWidth * ratio, CellHeight * ratio).toRect());
    part.setDevicePixelRatio(ratio);
    TBitmap cell;
    cell.SetImage(part);
    cell.SetTransparentMode(tmAuto);
    cell.SetTransparent(true);
    Canvas->Draw(X, Y, &cell);
}

namespace {

bool DrawsEdges(const TFxButtonFace& f, bool pressed)
{
    // An enabled button draws edges unless it is flat and neither hot nor pressed. A disabled one
    // draws them only when it is not flat.
    return (f.Enabled && (!f.Flat || f.Hot || pressed)) || (!f.Enabled && !f.Flat);
}

void Line(TCanvas* c, Integer x1, Integer y1, Integer x2, Integer y2)
{
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

} // namespace

void DrawFxButtonFace(TCanvas* Canvas, const TFxButtonFace& f)
{
    TCanvas* c = Canvas;
    const Integer W = f.W;
    const Integer H = f.H;
    // A press counts only on an enabled button. off shifts the content one pixel down and right
    // while pressed, except in bsEncarta, which bolds the caption instead.
    const bool pressed = f.Pressed && f.Enabled;
    const Integer off = (pressed && f.Style != bsEncarta) ? 1 : 0;

    // The hover blend applies only to an enabled button with a hot-track colour. A set
    // ColorWhenDown then replaces it while pressed.
    TColor face = f.Color;
    if (f.Enabled && f.HotTrackColor != clNone)
        face = BlendHotTrackColor(f.Color, f.HotTrackColor, f.HotTrackStep);
    if (pressed && f.ColorWhenDown != clNone)
        face = f.ColorWhenDown;

    // Background.
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(clBlack);
    switch (f.Style) {
    case bsShape:
        // The whole face is see-through: the canvas is left as it is.
        break;
    case bsNormal:
    case bsEncarta:
    case bsOld:
        c->Brush()->SetColor(face);
        // The rectangle reaches one pixel past every side, so its black outline falls outside the
        // canvas and only the fill shows.
        c->Rectangle(-1, -1, W + 1, H + 1);
        break;
    case bsModern:
        // The top quarter fades from LightColor to the face and the rest fades back. The 2-pixel
        // rim stays untouched. For example, with H = 24, unpressed: rows 2–6, then 6–23.
        FillGradient32(c, f.LightColor, face, 2, 2, W - 2, H / 4 + off);
        FillGradient32(c, face, f.LightColor, 2, H / 4 + off, W - 2, H - 1);
        break;
    case bsQuicken:
        break;
    }

    // Edges.
    c->Brush()->SetStyle(bsClear);
    switch (f.Style) {
    case bsNormal:
    case bsEncarta:
        if (DrawsEdges(f, pressed)) {
            // Raised look: light top-left and shadow bottom-right. A press swaps them.
            c->Pen()->SetColor(pressed ? f.ShadowColor : f.LightColor);
            c->MoveTo(0, H - 1);
            c->LineTo(0, 0);
            c->LineTo(W - 1, 0);
            c->Pen()->SetColor(pressed ? f.LightColor : f.ShadowColor);
            c->LineTo(W - 1, H - 1);
            c->LineTo(0, H - 1);
        }
        break;
    case bsOld:
        // An inner shadow line sits one pixel inside: bottom-right when raised, top-left when
        // pressed. The outer frame uses cl3DDkShadow on the shadowed side.
        if (DrawsEdges(f, pressed)) {
            c->Pen()->SetColor(f.ShadowColor);
            if (!pressed) {
                c->MoveTo(W - 2, 0);
                c->LineTo(W - 2, H - 2);
                c->LineTo(0, H - 2);
            } else {
                c->MoveTo(1, H - 3);
                c->LineTo(1, 1);
                c->LineTo(W - 2, 1);
            }
            c->Pen()->SetColor(pressed ? cl3DDkShadow : f.LightColor);
            c->MoveTo(0, H - 1);
            c->LineTo(0, 0);
            c->LineTo(W - 1, 0);
            c->Pen()->SetColor(pressed ? f.LightColor : cl3DDkShadow);
            c->LineTo(W - 1, H - 1);
            // LineTo leaves out its end pixel, so ending at −1 still paints the bottom-left
            // corner.
            c->LineTo(-1, H - 1);
        }
        break;
    case bsModern:
        // The inner outline takes the face colour when raised, so it blends in, and the shadow
        // colour when pressed, giving a sunken rim.
        c->Pen()->SetColor(pressed ? f.ShadowColor : face);
        c->Rectangle(1, 1, W - 1, H - 1);
        c->Pen()->SetColor(f.ShadowColor);
        c->RoundRect(0, 0, W, H, 6, 6);
        break;
    case bsQuicken:
        // The face is filled with no outline. Shadow lines then run along the top and bottom, 4
        // pixels in from each side, so the rounded corners stay bare.
        c->Pen()->SetStyle(psClear);
        c->Brush()->SetColor(face);
        c->RoundRect(0, 1, W, H, 4, 4);
        c->Brush()->SetStyle(bsClear);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetColor(f.ShadowColor);
        Line(c, 4, 0, W - 5, 0);
        Line(c, 4, H - 1, W - 5, H - 1);
        break;
    case bsShape:
        break;
    }

    // Font.
    if (f.Font != nullptr)
        c->Font()->Assign(f.Font);
    if (f.Style == bsEncarta && pressed)
        c->Font()->SetStyle(c->Font()->Style() | fsBold);

    // Glyph cell for the state.
    const bool hasGlyph = f.Glyph != nullptr && !f.Glyph->Empty() && f.NumGlyphs > 0;
    const Integer GH = hasGlyph ? f.Glyph->Height() : 0;
    // For example, a 72-pixel strip of 4 glyphs gives 18-pixel cells.
    const Integer CW = hasGlyph ? f.Glyph->Width() / f.NumGlyphs : 0;
    Integer cell = 0;
    if (!f.Enabled) {
        cell = 1;
    } else {
        if (f.Hot && f.NumGlyphs > 3)
            cell = 3;
        if (pressed && f.NumGlyphs > 2)
            cell = 2;
    }

    // Text format and width.
    Cardinal format;
    switch (f.Alignment) {
    case taLeftJustify: format = DT_WORDBREAK | DT_LEFT; break;
    case taRightJustify: format = DT_WORDBREAK | DT_RIGHT; break;
    case taCenter: format = DT_WORDBREAK | DT_CENTER; break;
    default: format = DT_SINGLELINE | DT_CENTER | DT_VCENTER; break;
    }
    // The text gets the width minus a 4-pixel margin on each side, and for side layouts also the
    // glyph and a 4-pixel gap. For example, W = 75 and CW = 18 give 45. It is never negative.
    Integer TW = W - 8;
    if (f.Style != bsShape && (f.Layout == blGlyphLeft || f.Layout == blGlyphRight) && CW > 0)
        TW -= CW + 4;
    TW = std::max(TW, 0);

    // Without word wrap, characters are dropped from the end until the caption fits TW. This can
    // leave it empty.
    QString caption = f.Caption;
    if (!f.WordWrap)
        while (!caption.isEmpty() && c->TextWidth(caption) > TW)
            caption.chop(1);
    // The cut or wrapped caption is measured once; its height and width place both text and glyph
    // below.
    TRect calc(0, 0, TW, 0);
    DrawText(c, caption, calc, DT_CALCRECT | DT_WORDBREAK);
    const Integer TH = calc.Height();
    const Integer TWm = calc.Width();

    if (f.Style == bsShape) {
        // bsShape centres the glyph on the whole face and centres the caption vertically over it,
        // over the full width.
        DrawGlyphCell(c, f.Glyph, (W - CW) / 2, (H - GH) / 2, cell * CW, GH, CW);
        TRect r(off, (H - TH) / 2 + off, W, H);
        DrawText(c, caption, r, DT_WORDBREAK | DT_CENTER);
    } else {
        Integer TT = 0, TL = off + 4, GT = 0, GL = 0;
        if (f.Layout == blGlyphLeft || f.Layout == blGlyphRight) {
            TT = (H - TH) / 2 + off;
            GT = (H - GH) / 2 + off;
            // G is the caption's width plus the gap, or 0 with no caption, so an aligned glyph
            // sits right beside its text.
            const Integer G = caption.isEmpty() ? 0 : TWm + 4;
            if (f.Layout == blGlyphLeft) {
                if (CW > 0)
                    TL += CW + 4;
                GL = off + 4;
                if (!f.WordWrap) {
                    switch (f.Alignment) {
                    case taLeftJustify: GL = off + 4; break;
                    case taRightJustify: GL = W - 4 - CW - G + off; break;
                    // Centred example: W = 75, CW = 18, caption 30 wide, so G = 34 and GL = 28 −
                    // 17 = 11.
                    case taCenter: GL = (W - CW) / 2 + off - G / 2; break;
                    }
                }
            } else {
                // With word wrap or left alignment, the right-hand glyph follows the text's start
                // plus its measured width.
                GL = TL + G;
                if (!f.WordWrap) {
                    switch (f.Alignment) {
                    case taLeftJustify: GL = TL + G; break;
                    case taRightJustify: GL = W - 4 + off - CW; break;
                    case taCenter: GL = (W - CW) / 2 + off + G / 2; break;
                    }
                }
            }
        } else {
            // For top and bottom layouts, the text and the glyph (plus a gap) form one block
            // centred vertically. For example, H = 40, TH = 13, GH = 18 gives B = 35: glyph at 2
            // and text at 20 (top layout).
            const Integer B = TH + (GH > 0 ? GH + 4 : 0);
            if (f.Layout == blGlyphTop) {
                GT = (H - B) / 2 + off;
                TT = (H - B) / 2 + GH + off;
            } else {
                TT = (H - B) / 2 + off;
                GT = (H - B) / 2 + TH + off;
            }
            switch (f.Alignment) {
            case taLeftJustify: GL = off + 4; break;
            case taRightJustify: GL = W - CW - 4 + off; break;
            default: GL = (W - CW) / 2 + off; break;
            }
        }
        // A disabled caption is drawn grey, whatever the font colour.
        if (!f.Enabled)
            c->Font()->SetColor(RGB(128, 128, 128));
        TRect r(TL, TT, TL + TW, TT + TH);
        DrawText(c, caption, r, format);
        DrawGlyphCell(c, f.Glyph, GL, GT, cell * CW, GH, CW);
    }

    // The popup arrow is loaded on each paint and drawn near the right edge at mid-height, with
    // its white background left out.
    if (f.HasPopupMenu) {
        const std::unique_ptr<TBitmap> arrow = LoadFxButtonBitmap(QStringLiteral("LBARROW"));
        arrow->SetTransparentColor(clWhite);
        arrow->SetTransparent(true);
        c->Draw(W - 11, H / 2 - 1, arrow.get());
    }
}
