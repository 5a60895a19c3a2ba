// The building blocks of a row: the expand buttons (prepared once as
// bitmaps), the dotted tree and grid lines (a cached 8 x 8 pattern), the
// vertical placement inside a row, node images and the rubber band.

#include <QPainter>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/GraphicsQt.h"
#include "platform/ImageList.h"
#include "treeview/NodeTreesPrivate.h"

namespace {
// Converts a tree colour for Qt in two steps, ColorToRGB first and then ToQColor; every Qt paint
// call in this file takes its colours through it.
QColor Q(TColor c)
{
    return ToQColor(ColorToRGB(c));
}

} // namespace

// Fills the paint caches that later row drawing only reads: six button bitmaps and the rows of
// FDottedBrush. Either part can be rebuilt alone through its flag.
void TBaseNodeTree::BuildPaintResources(bool NeedButtons, bool NeedLines)
{
    if (NeedButtons) {
        const int size = 9;
        // Draws one 9 x 9 button on a transparent image. The triangle style draws a filled
        // triangle without antialiasing. The other styles fill according to FButtonFillMode (any
        // other mode leaves the image transparent), then draw a frame and a bar.
        auto make = [&](bool plus) {
            QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            if (FButtonStyle == bsTriangle) {
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(Qt::black);
                p.setBrush(Qt::black);
                if (plus) {
                    const QPoint pts[3] = {{2, 0}, {6, 4}, {2, 8}};
                    p.drawPolygon(pts, 3);
                } else {
                    const QPoint pts[3] = {{0, 2}, {8, 2}, {4, 6}};
                    p.drawPolygon(pts, 3);
                }
            } else {
                // Only these three fill modes paint a background; with any other mode the frame
                // and bars sit on transparent pixels.
                if (FButtonFillMode == fmTreeColor)
                    p.fillRect(0, 0, size, size, Q(FColors->TreeBackgroundColor()));
                else if (FButtonFillMode == fmWindowColor)
                    p.fillRect(0, 0, size, size, Q(clWindow));
                else if (FButtonFillMode == fmShaded) {
                    QLinearGradient g(0, 0, size, size);
                    g.setColorAt(0, Qt::white);
                    g.setColorAt(1, QColor(0xC6, 0xC6, 0xBD));
                    p.fillRect(0, 0, size, size, g);
                }
                p.setPen(Q(FColors->GetColor(TNtColors::TreeLineColor)));
                p.setBrush(Qt::NoBrush);
                // The size - 1 keeps the one-pixel outline on pixels 0 to 8, inside the 9-pixel
                // image.
                p.drawRect(0, 0, size - 1, size - 1);
                p.setPen(Q(FColors->TreeFontColor()));
                // With size 9, size / 2 is 4: the bar runs from x 2 to 6 on row 4, and the plus
                // bar from y 2 to 6 on column 4. Both are centred in the frame.
                p.drawLine(2, size / 2, size - 3, size / 2);
                if (plus)
                    p.drawLine(size / 2, 2, size / 2, size - 3);
            }
            // Ends the painter before the image is returned, so the drawing is complete before the
            // image is copied.
            p.end();
            return img;
        };
        // All three plus bitmaps get the same image, and the same goes for the three minus
        // bitmaps. DrawNodeButton's hot and selected choices therefore look alike here.
        const QImage plus = make(true);
        const QImage minus = make(false);
        FPlusBM->SetImage(plus);
        FHotPlusBM->SetImage(plus);
        FSelectedHotPlusBM->SetImage(plus);
        FMinusBM->SetImage(minus);
        FHotMinusBM->SetImage(minus);
        FSelectedHotMinusBM->SetImage(minus);
    }
    if (NeedLines) {
        // Eight rows of two bytes, the first byte of a row its pixels.
        static const Byte dotted[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
        static const Byte solid[16] = {};
        // The solid table is all clear bits, and clear bits show the line (see TLineBrush), so
        // every pixel becomes ink.
        const void* bits = FLineStyle == lsSolid ? solid : dotted;
        // A handler may replace Bits. If it leaves them null, the dotted table is used instead.
        if (FLineStyle == lsCustomStyle)
            DoGetLineStyle(bits);
        const Byte* rows = static_cast<const Byte*>(bits ? bits : dotted);
        for (int y = 0; y < 8; ++y)
            FDottedBrush->Bits[y] = rows[2 * y];
        // Forces For to rebuild the texture even when the ink and background colours have not
        // changed.
        FDottedBrush->Valid = false;
    }
}

void TBaseNodeTree::DoGetLineStyle(const void*& Bits)
{
    if (OnGetLineStyle)
        OnGetLineStyle(this, Bits);
}

void TBaseNodeTree::DoBeforeDrawTreeLine(PDataNode Node, Integer Level, Integer& PosX)
{
    if (OnBeforeDrawTreeLine)
        OnBeforeDrawTreeLine(this, Node, Level, PosX);
}

// Yields VAlign, the row's middle line measured from the row top, and ButtonY, the top of the
// button. naFromTop counts Align down from the top, naFromBottom counts it up from the bottom, and
// naProportional treats it as a percentage of the free height.
void TBaseNodeTree::ComputeRowAlignment(bool ShowImages, bool ShowStateImages, PDataNode Node, Integer& VAlign, Integer& ButtonY)
{
    const Integer h = Integer(GetNodeHeight(Node));
    const Integer a = Node->Align;
    const Integer ph = FPlusBM->Height();
    switch (FNodeAlignment) {
    case naFromBottom: VAlign = h - a; break;
    case naFromTop: VAlign = a; break;
    case naProportional:
        if (ShowImages || ShowStateImages) {
            const Integer ih = ShowImages ? FImages->Height() : FStateImages->Height();
            // Worked example: h 18, image height 16, Align 50 gives MulDiv(2, 50, 100) = 1, plus 8
            // = 9.
            VAlign = MulDiv(h - ih, a, 100) + ih / 2;
        } else if (FOptions->FPaintOptions & toShowButtons) {
            VAlign = MulDiv(h - ph, a, 100) + ph / 2;
        } else {
            // With no images and no buttons, the percentage applies to the node's stored
            // NodeHeight directly.
            VAlign = MulDiv(Node->NodeHeight, a, 100);
        }
        break;
    }
    // For an odd height one more pixel is taken. With ph 9 and VAlign 9, ButtonY is 9 - 4 - 1 = 4,
    // so the button's middle pixel is row 8, which is the VAlign - 1 row that the tree lines are
    // drawn on.
    ButtonY = VAlign - ph / 2 - (ph & 1);
}

// Moves the content's near edge inward by Levels indents: the right edge in right-to-left mode,
// the left edge otherwise. The normal, state and check images move by the same amount; for
// example, 2 levels with an indent of 18 shift everything 36 pixels.
void TBaseNodeTree::ShiftContentByIndent(TNtPaintInfo& PaintInfo, Integer Levels)
{
    const Integer d = Levels * Integer(FIndent);
    Integer offset;
    if (PaintInfo.BidiMode != bdLeftToRight) {
        PaintInfo.ContentRect.Right -= d;
        offset = -d;
    } else {
        PaintInfo.ContentRect.Left += d;
        offset = d;
    }
    for (TNtImageSlot s : {slotNormal, slotState, slotCheck})
        PaintInfo.ImageInfo[s].XPos += offset;
}

void TBaseNodeTree::DrawNodeButton(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const TRect& R, Integer ButtonX, Integer ButtonY, TBiDiMode BidiMode)
{
    // A button is hot only when its node is the hot node and the button itself was hit. Selection
    // only chooses between the hot variants.
    const bool hot = Node == FCurrentHotNode && FHotNodeButtonHit;
    const bool selected = (Node->States & vsSelected) != 0;
    // In right-to-left mode ButtonX is measured from the right edge, and the button's width is
    // taken off so the bitmap ends there.
    const Integer x = BidiMode == bdLeftToRight ? R.Left + ButtonX : R.Right - ButtonX - FPlusBM->Width();
    const Integer y = R.Top + ButtonY;
    TBitmap* bm;
    if (Node->States & vsExpanded)
        bm = hot ? (selected ? FSelectedHotMinusBM.get() : FHotMinusBM.get()) : FMinusBM.get();
    else
        bm = hot ? (selected ? FSelectedHotPlusBM.get() : FHotPlusBM.get()) : FPlusBM.get();
    Canvas->Draw(x, y, bm);
}

void TBaseNodeTree::DrawTreeLines(TNtPaintInfo& PaintInfo, Integer VAlignment, Integer IndentSize, const TLineImage& LineImage)
{
    const bool rtl = PaintInfo.BidiMode != bdLeftToRight;
    const Integer step = rtl ? -Integer(FIndent) : Integer(FIndent);
    // In right-to-left mode, drawing starts one indent inside the right edge and steps leftwards.
    Integer x = rtl ? PaintInfo.CellRect.Right + step : PaintInfo.CellRect.Left;
    // The row's height, measured by PaintTree before the row was drawn.
    const Integer h = Integer(PaintInfo.Node->NodeHeight);
    // Band mode draws grid bands only, and only when grid lines are asked for.
    if (FLineMode == lmBands) {
        if (!(PaintInfo.PaintOptions & poGridLines))
            return;
        TLineImage bands(LineImage.size(), ltNone);
        // Walks from the last level to the first, so that an entry can copy its right neighbour's
        // band, which is already decided. An expanded node with shown children gets ltLeft on
        // every level.
        for (Integer i = Integer(LineImage.size()) - 1; i >= 0; --i) {
            if ((PaintInfo.Node->States & vsExpanded) && !(PaintInfo.Node->States & vsAllChildrenHidden)) {
                bands[std::size_t(i)] = ltLeft;
                continue;
            }
            switch (LineImage[std::size_t(i)]) {
            case ltBottomRight:
            case ltTopDownRight:
            case ltRight:
            case ltTopRight: bands[std::size_t(i)] = ltLeftBottom; break;
            case ltNone:
            case ltTopDown: {
                // For example, an ltTopDown level followed by ltTopRight inherits that neighbour's
                // band. If no neighbour qualifies, the level gets ltLeft.
                const bool nextNone = std::size_t(i + 1) < LineImage.size() &&
                                      (LineImage[std::size_t(i + 1)] == ltNone || LineImage[std::size_t(i + 1)] == ltTopRight);
                bands[std::size_t(i)] = nextNone && std::size_t(i + 1) < bands.size() ? bands[std::size_t(i + 1)] : ltLeft;
                break;
            }
            default: bands[std::size_t(i)] = ltNone; break;
            }
        }
        PaintInfo.Canvas->Font()->SetColor(FColors->GetColor(TNtColors::GridLineColor));
        for (Integer i = 0; i < IndentSize && std::size_t(i) < bands.size(); ++i, x += step)
            DrawLineElement(PaintInfo, x, PaintInfo.CellRect.Top, h - 1, VAlignment - 1, bands[std::size_t(i)], rtl);
        return;
    }
    PaintInfo.Canvas->Font()->SetColor(FColors->GetColor(TNtColors::TreeLineColor));
    // A handler may move each level's line; the next level steps on from there.
    const Integer firstLevel = (FOptions->FPaintOptions & toShowRoot) ? 0 : 1;
    for (Integer i = 0; i < IndentSize && std::size_t(i) < LineImage.size(); ++i, x += step) {
        // The handler may change x. The loop's x += step then continues from the changed value, so
        // later levels follow the move.
        DoBeforeDrawTreeLine(PaintInfo.Node, i + firstLevel, x);
        DrawLineElement(PaintInfo, x, PaintInfo.CellRect.Top, h, VAlignment - 1, LineImage[std::size_t(i)], rtl);
    }
}

void TBaseNodeTree::DrawLineElement(TNtPaintInfo& PaintInfo, Integer X, Integer Y, Integer H, Integer VAlign, TNtLineType Style, bool Reverse)
{
    // Worked example: an indent of 18 gives 9, and 17 gives 8.5, which lround rounds to 9.
    // Vertical branches run through this middle column.
    const Integer half = Integer(std::lround(double(FIndent) / 2.0));
    // Horizontal branches run from the middle to the cell's far edge, or back to X itself in
    // reverse.
    const Integer targetX = Reverse ? 0 : Integer(FIndent);
    switch (Style) {
    case ltBottomRight:
        DrawVertPatternLine(PaintInfo, Y + VAlign, Y + H, X + half, false);
        DrawHorzPatternLine(PaintInfo, X + half, X + targetX, Y + VAlign);
        break;
    case ltTopDown: DrawVertPatternLine(PaintInfo, Y, Y + H, X + half, false); break;
    case ltTopDownRight:
        DrawVertPatternLine(PaintInfo, Y, Y + H, X + half, false);
        DrawHorzPatternLine(PaintInfo, X + half, X + targetX, Y + VAlign);
        break;
    case ltRight: DrawHorzPatternLine(PaintInfo, X + half, X + targetX, Y + VAlign); break;
    case ltTopRight:
        DrawVertPatternLine(PaintInfo, Y, Y + VAlign, X + half, false);
        DrawHorzPatternLine(PaintInfo, X + half, X + targetX, Y + VAlign);
        break;
    // In reverse, the left-edge band line sits at X + FIndent, the mirrored edge.
    case ltLeft: DrawVertPatternLine(PaintInfo, Y, Y + H, Reverse ? X + Integer(FIndent) : X, false); break;
    case ltLeftBottom:
        DrawVertPatternLine(PaintInfo, Y, Y + H, Reverse ? X + Integer(FIndent) : X, false);
        DrawHorzPatternLine(PaintInfo, X, X + Integer(FIndent), Y + H);
        break;
    case ltNone: break;
    }
}

void TBaseNodeTree::DrawHorzPatternLine(TNtPaintInfo& PaintInfo, Integer Left, Integer Right, Integer Top)
{
    QPainter* p = PaintInfo.Canvas->Painter();
    if (p == nullptr)
        return;
    // The ink is the canvas font colour that DrawTreeLines set, and the background is the tree's
    // colour. The brush is rebuilt only when either colour changes.
    const QBrush& brush = FDottedBrush->For(Q(PaintInfo.Canvas->Font()->Color()).rgba(), Q(FColors->TreeBackgroundColor()).rgba());
    // The width is the absolute span plus one, so both ends are filled whichever way Left and
    // Right are ordered.
    p->fillRect(QRect(std::min(Left, Right), Top, std::abs(Right - Left) + 1, 1), brush);
}

void TBaseNodeTree::DrawVertPatternLine(TNtPaintInfo& PaintInfo, Integer Top, Integer Bottom, Integer Left, bool UseSelectedBkColor)
{
    QPainter* p = PaintInfo.Canvas->Painter();
    if (p == nullptr)
        return;
    TColor back = FColors->TreeBackgroundColor();
    if (UseSelectedBkColor)
        back = FColors->GetColor((Focused() || (FOptions->FPaintOptions & toPopupMode)) ? TNtColors::FocusedSelectionColor
                                                                                         : TNtColors::UnfocusedSelectionColor);
    const QBrush& brush = FDottedBrush->For(Q(PaintInfo.Canvas->Font()->Color()).rgba(), Q(back).rgba());
    const QRect line(Left, std::min(Top, Bottom), 1, std::abs(Bottom - Top) + 1);
    // Under scaling or rotation the pattern cannot be copied pixel for pixel, so the brush fill is
    // used instead.
    if (p->transform().type() > QTransform::TxTranslate) {
        p->fillRect(line, brush);
        return;
    }
    // The pattern's pixels as the fill would take them: from the brush
    // origin, in the painter's own coordinates.
    const QPoint origin = p->brushOrigin();
    // Adding 8 before the second modulo keeps the phase between 0 and 7 for lines left of the
    // origin. For example, -3 % 8 is -3, and (-3 + 8) % 8 is 5.
    const int x = ((line.left() - origin.x()) % 8 + 8) % 8, y = ((line.top() - origin.y()) % 8 + 8) % 8;
    // The column is asked for y + height rows, so that rows y to y + height - 1 exist to be
    // copied.
    p->drawImage(line.topLeft(), FDottedBrush->Column(x, y + line.height()), QRect(0, y, 1, line.height()));
}

void TBaseNodeTree::DrawNodeImage(TNtPaintInfo& PaintInfo, TNtImageSlot Slot, bool DoOverlay)
{
    const TNtImageInfo& info = PaintInfo.ImageInfo[Slot];
    if (info.Images == nullptr)
        return;
    PDataNode node = PaintInfo.Node;
    const bool enabled = !(node->States & vsDisabled) && Enabled();
    const bool cutNode = (node->States & vsCutOrCopy) && HasTreeState(tsCutPending);
    const bool paintFocused = Focused() || (FOptions->FPaintOptions & toGhostedIfUnfocused);
    // Blending needs the option and focus (or ghosting when unfocused). It also needs one of: a
    // ghosted image, a cut node, or a selected node whose selection highlight is not spread across
    // the row or grid.
    const bool blend = (FOptions->FPaintOptions & toUseBlendedImages) && paintFocused &&
                       (info.Ghosted || ((node->States & vsSelected) && !(FOptions->FSelectionOptions & toFullRowSelect) &&
                                         !(FOptions->FMiscOptions & toGridExtensions)) ||
                        cutNode);
    // A selected image blends with the highlight (the list's default blend
    // colour), a ghosted or cut one with the tree's colour.
    const TColor blendColor = ((node->States & vsSelected) && !info.Ghosted) ? clHighlight : Color();
    // A disabled node is never blended; it is drawn disabled instead.
    if (blend && enabled)
        info.Images->DrawBlended(PaintInfo.Canvas, info.XPos, info.YPos, info.Index, ColorToRGB(blendColor));
    else
        info.Images->Draw(PaintInfo.Canvas, info.XPos, info.YPos, info.Index, enabled);
    if (DoOverlay) {
        // The overlay is looked up in a copy, so the caller's PaintInfo keeps its own overlay slot
        // unchanged.
        TNtPaintInfo overlay = PaintInfo;
        GetImageIndex(overlay, ikOverlay, slotOverlay, FImages);
        const TNtImageInfo& o = overlay.ImageInfo[slotOverlay];
        // An overlay identical to the image already drawn is skipped, so it is not drawn twice.
        // The overlay is placed at the normal image's position.
        if (o.Index >= 0 && o.Images && !(o.Index == info.Index && o.Images == info.Images))
            o.Images->Draw(PaintInfo.Canvas, info.XPos, info.YPos, o.Index, enabled);
    }
}

void TBaseNodeTree::DrawRubberBand(TCanvas* Canvas, Integer WindowOrgX, TRect SelectionRect, TRect TargetRect)
{
    QPainter* p = Canvas->Painter();
    if (p == nullptr)
        return;
    // Only the horizontal window origin is taken off; the vertical position stays as given.
    OffsetRect(SelectionRect, -WindowOrgX, 0);
    if (FDrawSelectionMode == smBlendedRectangle) {
        TRect r;
        // The tint covers only the part of the band inside TargetRect, with FSelectionBlendFactor
        // as its alpha. The border is drawn on the whole band.
        if (IntersectRect(r, SelectionRect, TargetRect)) {
            QColor c = Q(FColors->GetColor(TNtColors::SelectionRectangleBlendColor));
            c.setAlpha(FSelectionBlendFactor);
            p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), c);
        }
        p->setPen(Q(FColors->GetColor(TNtColors::SelectionRectangleBorderColor)));
        p->setBrush(Qt::NoBrush);
        // Width - 1 and Height - 1 keep the outline on the band's last pixels instead of one
        // beyond them.
        p->drawRect(QRect(SelectionRect.Left, SelectionRect.Top, SelectionRect.Width() - 1, SelectionRect.Height() - 1));
    } else {
        DrawFocusRect(Canvas, SelectionRect);
    }
}

void TBaseNodeTree::DrawDropMark(TCanvas* Canvas, PDataNode, TRect R)
{
    // Only drops above or below a node draw a mark; any other drop mode returns before the canvas
    // is touched.
    if (FLastDropMode != dmAbove && FLastDropMode != dmBelow)
        return;
    // The pen style and the brush colour and style are saved here and restored at the end, so the
    // caller's canvas is left as it was.
    const TPenStyle penStyle = Canvas->Pen()->Style();
    const TColor brushColor = Canvas->Brush()->Color();
    const TBrushStyle brushStyle = Canvas->Brush()->Style();
    // A clear pen leaves the polygon without an outline, filled in the drop-mark colour only.
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(FColors->GetColor(TNtColors::DropMarkColor));
    // The above mark lies along the top edge and reaches 6 pixels down at its ends. The below mark
    // mirrors it along the bottom edge, 7 pixels up.
    if (FLastDropMode == dmAbove)
        Canvas->Polygon({TPoint(R.Left + 2, R.Top), TPoint(R.Right - 2, R.Top), TPoint(R.Right - 2, R.Top + 6), TPoint(R.Right - 6, R.Top + 2),
                         TPoint(R.Left + 6, R.Top + 2), TPoint(R.Left + 2, R.Top + 6)});
    else
        Canvas->Polygon({TPoint(R.Left + 2, R.Bottom - 1), TPoint(R.Right - 2, R.Bottom - 1), TPoint(R.Right - 2, R.Bottom - 8),
                         TPoint(R.Right - 7, R.Bottom - 3), TPoint(R.Left + 7, R.Bottom - 3), TPoint(R.Left + 2, R.Bottom - 8)});
    Canvas->Brush()->SetColor(brushColor);
    Canvas->Brush()->SetStyle(brushStyle);
    Canvas->Pen()->SetStyle(penStyle);
}
