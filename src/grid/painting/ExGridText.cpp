// TExStringGrid: the text step of the cell drawing (selection text colours,
// background picture and gradient, filter button, selection rectangle,
// mini-HTML, URLs, word wrap, ellipsis, password masking, error underline
// and sort indicator).

#include "grid/ExGrid.h"
#include "grid/ExGridEditors.h"

#include <cmath>
#include <numbers>

#include "grid/EsgHTMLE.h"
#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "grid/painting/ExGridPaintState.h"
#include "grid/painting/GridGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"

// Runs after the earlier steps of DrawGridCell have filled P. It sets selection colours, resolves
// the shown text, and paints the background picture or gradient, filter button and selection
// rectangle. It then renders the text as mini-HTML, rich text or plain text. It returns early when
// P.ShowText is false and after the HTML and rich branches, so the closing sort indicator block
// and font-style restore run only for plain text.
void TExStringGrid::DrawCellText(TCanvas* Canvas, TCellPaint& P, TRect R)
{
    const Integer RCol = P.RCol, ARow = P.ARow;
    // Fixed look comes from the cell properties or from the draw state; it decides the grid-line
    // inset, whether selection colours apply and which background kind matches.
    const bool fixed = P.FixedLook || (P.State & gdFixed) != 0;
    // A column between the left fixed columns and the FFixedRightCols right fixed columns, so
    // disjunct row selection never colours fixed columns.
    const bool normalCol = RCol >= FixedCols() && RCol < ColCount() - FFixedRightCols;

    // 1. Selection colours of the text.
    TColor linkColor = FURLColor;
    // With goRowSelect and disjunct row selection, a row marked by RowSelect paints as selected
    // even when the draw state lacks gdSelected.
    const bool disjunctRowSel = FMouseActions->DisjunctRowSelect() && (Options() & goRowSelect) != 0 && normalCol
                                && RowSelect(P.SelRow);
    if (((P.State & gdSelected) != 0 || disjunctRowSel) && !fixed) {
        if (ShowSelection()) {
            if (FSelectionColor != clNone)
                Canvas->Brush()->SetColor(FSelectionColor);
            if (FSelectionTextColor != clNone && Enabled())
                Canvas->Font()->SetColor(FSelectionTextColor);
            // linkColor follows FSelectionTextColor even when that is clNone or the grid is
            // disabled, while the font colour is set only otherwise.
            linkColor = FSelectionTextColor;
        } else if (!Focused() || HasCheckBox(RCol, ARow)) {
            // With selection hidden, an unfocused grid or a checkbox cell goes back to the colours
            // DrawGridCell found.
            Canvas->Brush()->SetColor(P.BrushColor);
            Canvas->Font()->SetColor(P.FontColor);
        }
    }

    // 2. The text to show.
    QString text = GetFormattedCell(RCol, ARow);
    Integer kind = GetTextKind(text, EnableHTML());
    // A formula cell shows its computed text, which is classified again, so a formula yielding
    // HTML renders as HTML.
    if (kind == kFormula) {
        text = GetFormulaCellText(RCol, ARow);
        kind = GetTextKind(text, EnableHTML());
    }
    if (kind == kWide) {
        text = DecodeWideCellText(text);
        kind = kPlain;
    }
    Integer errFrom = 0, errLen = 0;
    // errFrom and errLen stay 0 unless GetMarker fills them; errLen 0 means no error underline.
    GetMarker(RCol, ARow, errFrom, errLen);
    if (CellIsPassword(RCol, ARow)) {  // the real column, as every cell hook takes
        FillWithChar(text, PasswordChar());
    } else if (const QString shown = FooterHighlighted(RCol, ARow, text); shown != text) {
        // The search bar's highlight is shown, never stored.
        text = shown;
        // The highlighted text may carry markup, so it is classified again; a masked password
        // keeps the kind found before masking.
        kind = GetTextKind(text, EnableHTML());
    }

    // 3. Text rectangle; an in-cell scroll bar scrolls the text up.
    TRect TR = R;
    if (fixed) {
        TR.Left += GridLineWidth();
        TR.Top += GridLineWidth();
    }
    // saved stays -1 when nothing was saved; TClip restores the DC on every exit below, including
    // the early returns.
    Integer saved = -1;
    if (P.ScrollPos > 0) {
        saved = Canvas->SaveDC();
        // Clipping to the whole cell stops text shifted up by ScrollPos from drawing over the cell
        // above; ScrollPos 20 with R.Top 100 starts the text at 80.
        Canvas->IntersectClipRect(R);
        TR.Top -= P.ScrollPos;
    }
    struct TClip {
        TCanvas* C;
        Integer& Saved;
        ~TClip()
        {
            if (Saved >= 0)
                C->RestoreDC(Saved);
        }
    } clip{Canvas, saved};

    // 4. Filter button.
    if (P.FilterButton)
        DrawGridGlyph(Canvas, QStringLiteral("ESGFILT"), TR.Right - 16, TR.Top);

    // 5. Cells outside a disjunct selection keep their own colours.
    if (RCol >= FixedCols() && ARow >= FixedRows() && !FMouseDown
        && ((FMouseActions->DisjunctRowSelect() && !RowSelect(P.SelRow))
            || (FMouseActions->DisjunctColSelect() && !ColSelect(P.ACol)))) {
        // Cells outside the disjunct selection take the grid's base colours, then GetCellColor's
        // overrides, then the zoom added to the font size.
        linkColor = FURLColor;
        Canvas->Brush()->SetColor(Color());
        Canvas->Font()->SetColor(Font()->Color());
        GetCellColor(RCol, ARow, P.State, Canvas->Brush(), Canvas->Font());
        Canvas->Font()->SetSize(Canvas->Font()->Size() + ZoomFactor());
    }

    // 6.-7. Background picture or gradient under cells without a colour.
    const TCellProperties* props = PropsOf(RCol, ARow);
    const bool ownColor = props != nullptr && props->BrushColor() != clNone;
    const bool kindMatches = FBackGround->Cells == bcAll || (FBackGround->Cells == bcFixed) == fixed;
    const bool inSelectionColor = (P.State & gdSelected) != 0 && ShowSelection();
    // The picture shows only under cells without their own brush colour, of the matching kind
    // (all, fixed only or normal only), and not in a shown selection colour.
    if (!FBackGround->Bitmap()->Empty() && !ownColor && kindMatches && !inSelectionColor) {
        TRect br = TR;
        // With GridLineWidth 1 there is no shift; wider lines move the box up and left so the
        // picture covers the grid line.
        OffsetRect(br, -(GridLineWidth() - 1), -(GridLineWidth() - 1));
        TBitmap* bmp = FBackGround->Bitmap();
        if (FBackGround->Display == bdTile && bmp->Width() > 0 && bmp->Height() > 0) {
            const Integer first = FBackGround->Cells == bcNormal ? FixedCols() : 0;
            const Integer firstRow = FBackGround->Cells == bcNormal ? FixedRows() : 0;
            Integer ox = 0, oy = 0;
            // ox and oy are the pixel distance from the first covered column and row to this cell,
            // modulo the bitmap size, so tiles run on across cells; widths 64 and 64 with a
            // 50-pixel bitmap give ox 128 % 50 = 28.
            for (Integer c = first; c < P.ACol; ++c)
                ox += ColWidths(c);
            for (Integer r = firstRow; r < ARow; ++r)
                oy += RowHeights(r);
            ox %= bmp->Width();
            oy %= bmp->Height();
            // Each run starts with the rest of a tile from sx or sy, then whole tiles from 0; w
            // and h trim the last copy at the cell edge.
            for (Integer y = br.Top - 1, sy = oy; y < br.Bottom; y += bmp->Height() - sy, sy = 0)
                for (Integer x = br.Left - 1, sx = ox; x < br.Right; x += bmp->Width() - sx, sx = 0) {
                    const Integer w = std::min(bmp->Width() - sx, br.Right - x);
                    const Integer h = std::min(bmp->Height() - sy, br.Bottom - y);
                    Canvas->CopyRect({x, y, x + w, y + h}, bmp->Canvas(), {sx, sy, sx + w, sy + h});
                }
        } else {
            // Untiled, the picture sits at FBackGround Left and Top in canvas coordinates; only
            // its overlap with the cell is copied, from the same offset inside the bitmap, and
            // nothing is copied when they do not meet.
            const TRect pic(FBackGround->Left, FBackGround->Top, FBackGround->Left + bmp->Width(),
                            FBackGround->Top + bmp->Height());
            const TRect meet(std::max(br.Left, pic.Left), std::max(br.Top, pic.Top), std::min(br.Right, pic.Right),
                             std::min(br.Bottom, pic.Bottom));
            if (meet.Left < meet.Right && meet.Top < meet.Bottom)
                Canvas->CopyRect(meet, bmp->Canvas(), {meet.Left - pic.Left, meet.Top - pic.Top,
                                                       meet.Right - pic.Left, meet.Bottom - pic.Top});
        }
    }
    const bool gradientDisplay = FBackGround->Display == bdGradientHorz || FBackGround->Display == bdGradientVert;
    const TCellType type = P.Graphic != nullptr ? P.Graphic->CellType : ctEmpty;
    const bool controlKind = type == ctCheckBox || type == ctDataCheckBox || type == ctRadio || type == ctButton
                             || type == ctRadioButton;
    const bool showsSelColor = ShowSelection() && (P.State & gdSelected) != 0
                               && ((P.State & gdFocused) == 0 || (Options() & goDrawFocusSelected) != 0);
    // The gradient skips cells with their own colour, except checkbox, radio and button cells,
    // which get it anyway.
    if (gradientDisplay && FBackGround->ColorTo != clNone && (!ownColor || controlKind) && kindMatches
        && !showsSelColor) {
        const TRect gr(TR.Left - 1, TR.Top - GridLineWidth(), TR.Right, TR.Bottom + GridLineWidth() - 1);
        const bool horz = FBackGround->Display == bdGradientHorz;
        const Integer extent = horz ? Width() : Height();
        // Each edge asks InterpolateColor for its position within 0 to Width() or Height(), so
        // with Width() 400 a cell from 100 to 200 takes the values at 100 and 200, and
        // neighbouring cells join into one gradient.
        const TColor from = InterpolateColor(FBackGround->Color, FBackGround->ColorTo, 0, extent,
                                             horz ? gr.Left : gr.Top);
        const TColor to = InterpolateColor(FBackGround->Color, FBackGround->ColorTo, 0, extent,
                                           horz ? gr.Right : gr.Bottom);
        DrawGradient(Canvas, from, to, 128, gr, horz);
        // Pen and brush are left at the end colour so later fills in this cell match the gradient.
        Canvas->Pen()->SetColor(to);
        Canvas->Brush()->SetColor(to);
    }

    // 8. Selection rectangle and its resize handle.
    const TGridRect sel = Selection();
    // Each cell draws only the edges it shares with the selection border, so the cells together
    // outline the whole selection; the right edge is pulled in one pixel for the two-pixel pen.
    if (SelectionRectangle() && !fixed && sel.Contains(P.ACol, ARow)) {
        const Integer LW = GridLineWidth();
        Canvas->Pen()->SetColor(SelectionRectangleColor());
        Canvas->Pen()->SetWidth(2);
        const bool rightmost = P.ACol == sel.Right;
        const auto line = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
            Canvas->MoveTo(x1, y1);
            Canvas->LineTo(x2, y2);
        };
        if (P.ACol == sel.Left)
            line(TR.Left - LW + 1, TR.Bottom, TR.Left - LW + 1, TR.Top - LW);
        if (rightmost)
            line(TR.Right - 1, TR.Bottom, TR.Right - 1, TR.Top - LW);
        if (ARow == sel.Top)
            line(TR.Left - LW, TR.Top - LW + 1, rightmost ? TR.Right - 1 : TR.Right, TR.Top - LW + 1);
        if (ARow == sel.Bottom)
            line(TR.Left - LW, TR.Bottom, rightmost ? TR.Right - 1 : TR.Right, TR.Bottom);
        // The resize handle is a square from 4 pixels inside TR to the cell rect corner, only on
        // the selection's bottom-right cell.
        if (SelectionResizer() && rightmost && ARow == sel.Bottom) {
            const TRect cell = CellRect(P.ACol, ARow);
            Canvas->Brush()->SetColor(SelectionRectangleColor());
            Canvas->FillRect({TR.Right - 4, TR.Bottom - 4, cell.Right, cell.Bottom});
        }
        Canvas->Pen()->SetWidth(1);
    }

    // 9. A graphic that leaves no room for text.
    if (!P.ShowText)
        return;

    // 10. Room for the margins and the graphic.
    if (!XYOffsetTopLeftOnly())
        TR.Right -= XYOffset().X;
    TR.Left += XYOffset().X;
    TR.Top += XYOffset().Y;
    // A graphic before the text takes GW on the left for any alignment, through this line or the
    // one below; a graphic after the text takes it on the right.
    if (P.HA == taLeftJustify && P.GHA == haBeforeText)
        TR.Left += P.GW;
    if (P.GHA == haAfterText)
        TR.Right -= P.GW;
    if (P.HA != taLeftJustify && P.GHA == haBeforeText)
        TR.Left += P.GW;
    if (P.GVA == vaAboveText)
        TR.Top += P.GH;
    if (P.GVA == vaUnderText)
        TR.Bottom -= P.GH;
    // gShift is the graphic width the sort indicator must clear after left-side text.
    const Integer gShift = P.GHA == haLeft || (P.HA == taLeftJustify && P.GHA == haBeforeText) ? P.GW : 0;
    // In the tree column, rows that are not node rows indent by GetNodeIndent.
    if (RCol == 0 && HasNodes() && !IsNodeRow(ARow))
        TR.Left += GetNodeIndent(ARow);

    // The sort indicator of the sort header.
    const TSortSettings* sort = FSortSettings.get();
    const Integer sortIndex = FSortIndexes->FindIndex(RCol);
    const bool showsSort = IsSortIndicatorCell(P.ACol, ARow) && (RCol == sort->Column || sortIndex >= 0)
                           && FixedRows() > 0 && (RCol >= FixedCols() || sort->FixedCols)
                           && (sortIndex < 1 || sort->IndexShow);
    // The indicator sits at the middle, 8 pixels above the bottom or 8 below the top, following
    // VA.
    const auto sortY = [&](const TRect& Box) {
        return P.VA == vtaCenter ? Box.Top + (Box.Bottom - Box.Top) / 2
               : P.VA == vtaBottom ? Box.Bottom - 8
                                   : Box.Top + 8;
    };

    if (kind == kHTML) {
        // 11. Mini-HTML.
        if (P.FilterButton)
            TR.Right -= 18;
        TR.Left -= 1;
        if (showsSort)
            TR.Right -= 10;
        TMiniHTMLRequest request;
        request.Images = FGridImages;
        request.AnchorColor = linkColor;
        // Only the hovered cell passes its hovered anchor; every other cell passes -1.
        request.HoverAnchor = P.ACol == FHoverCell.X && ARow == FHoverCell.Y ? FHoverlink : -1;
        request.HoverOnly = URLUnderlineOnHover();
        request.BlinkOn = FGridBlink;
        request.WordWrap = P.WW;
        request.PictureContainer = FContainer;
        request.PictureCache = FImageCache.get();
        request.BiDiMode = BiDiMode();
        TMiniHTMLResult result;
        // Read right to left, the text is laid out upright in the mirrored box.
        const bool upright = Canvas->Flipped() && Canvas->MapMode() == MM_TEXT;
        // Upright mode is on only for the render call and switched off right after it.
        if (upright)
            Canvas->SetUpright(true);
        RenderMiniHTML(Canvas, text, upright ? Canvas->UprightRect(TR) : TR, request, result);
        if (upright)
            Canvas->SetUpright(false);
        if (showsSort)
            DrawSortIndicator(Canvas, RCol, TR.Right + 2, sortY(TR));
        P.TextWidth = result.Width + 2;
        return;
    }

    if (kind == kRich) {
        // 12. Rich text, rendered with its formats.
        const bool unpainted = (P.State & gdSelected) != 0 && !Focused() && FSelectionColor == clNone;
        if (!unpainted) {
            Canvas->Pen()->SetColor(Canvas->Brush()->Color());
            Canvas->FillRect(TR);
        }
        Canvas->Brush()->SetStyle(bsClear);
        DrawRichCell(RCol, ARow, TR, Canvas);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Font()->SetColor(clBlack);
        return;
    }

    // 13. Plain text.
    if (P.HA == taCenter && ARow == sort->Row && sort->Show && RCol == sort->Column)
        TR.Left += 10;
    const bool url = URLShow() && IsURL(text);
    const TFontStyles styleBefore = Canvas->Font()->Style();
    if (url) {
        if (!URLFull())
            StripURLProtocol(text);
        Canvas->Font()->SetStyle(styleBefore | fsUnderline);
        Canvas->Font()->SetColor(linkColor);
    }
    Cardinal flags = DT_EDITCONTROL;
    // Single-line text without word wrap draws only its first line, with an ellipsis when
    // EnhTextSize is on.
    if (LineCount(text, MultilineCells()) == 1 && !P.WW) {
        QString rest = text;
        text = ExtractLine(rest, false);
        flags = DT_SINGLELINE;
        if (EnhTextSize())
            flags |= DT_END_ELLIPSIS;
    }
    if (P.WW && !MultilineCells() && EnhTextSize())
        flags |= DT_END_ELLIPSIS;
    flags |= DT_EXPANDTABS | DT_NOPREFIX;
    flags |= P.HA == taRightJustify ? DT_RIGHT : P.HA == taCenter ? DT_CENTER : 0;
    const Cardinal vflag = P.VA == vtaCenter ? DT_VCENTER : P.VA == vtaBottom ? DT_BOTTOM : 0;
    flags |= vflag;
    // FVAlign keeps the vertical flag beyond this call.
    FVAlign = vflag;
    flags |= P.WW || MultilineCells() ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
    if (UseRightToLeftReading())
        flags |= DT_RTLREADING;
    Canvas->SetBkMode(TRANSPARENT);
    Canvas->Brush()->SetStyle(bsClear);
    if (P.FilterButton)
        TR.Right -= 16;
    if (P.Graphic != nullptr && !text.isEmpty()) {
        TRect calc = TR;
        // DT_CALCRECT only measures; TextWidth counts from TR.Left plus 2 so a graphic after the
        // text can be placed beside it.
        DrawText(Canvas, text, calc, flags | DT_CALCRECT);
        P.TextWidth = calc.Right - TR.Left + 2;
    }
    TRect drawn = TR;
    DrawText(Canvas, text, drawn, flags);
    // The error underline is drawn only in cells without a graphic or with a value graphic.
    if (errLen > 0 && (type == ctEmpty || type == ctValue))
        DrawErrorUnderline(this, Canvas, text, TR, Canvas->TextHeight(QStringLiteral("hg")) - 2, errFrom, errLen);
    Canvas->Brush()->SetStyle(bsSolid);

    // 13.8 Sort indicator beside the text.
    TR = R;
    if (P.FilterButton)
        TR.Right -= 16;
    if (showsSort) {
        // p is the text width clamped to 0..width-16; width 100 and text 120 give p 84, so
        // right-justified x = Right - 94.
        const Integer p = std::max(0, std::min(TR.Width() - 16, Canvas->TextWidth(text)));
        const Integer x = P.HA == taRightJustify ? TR.Right - p - 10
                          : P.HA == taCenter     ? TR.Left + 8
                                                 : TR.Left + p + gShift + 10;
        DrawSortIndicator(Canvas, RCol, x, sortY(TR));
    }
    // Only the URL branch changed the style, so only it restores styleBefore.
    if (url)
        Canvas->Font()->SetStyle(styleBefore);
}
