// TExStringGrid: the paint cycle and the per-cell drawing that follows the
// base grid's cell painter: fixed-cell gradients with their hover and
// pressed looks, row indicator, modified marker, always-visible editor
// buttons, text, borders, fixed-cell edges, the cell graphic, the cell
// events and the focus rectangle; and the background beyond the cells.

#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "grid/painting/ExGridPaintState.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"

// The grid's helpers that only this source uses.
struct TExStringGrid::TPaintSteps {
    static void DrawCellBorders(TExStringGrid& G, TCanvas* Canvas, TCellPaint& P, TRect R);
    // Only this helper takes the rectangle by reference, because a fixed-cell drop-down button
    // narrows its right edge for the caller's later steps.
    static void DrawFixedCellBackground(TExStringGrid& G, TCanvas* Canvas, TCellPaint& P, TRect& R);
    static void DrawFixedCellEdges(TExStringGrid& G, TCanvas* Canvas, TCellPaint& P, TRect R);
    static void PaintBackgroundFixed(TExStringGrid& G, const TRect& R);
    static void PaintBackgroundTiled(TExStringGrid& G, const TRect& R);
};

namespace {

void Line(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

// These five looks get the gradient fixed-cell background in DrawGridCell.
bool IsGradientLook(TGridLook Look)
{
    return Look == glKavro || Look == glXP || Look == glVista || Look == glWin7 || Look == glOffice2007;
}

} // namespace

// ------------------------------------------------------------------ paint cycle

void TExStringGrid::Paint()
{
    TCanvas* canvas = Canvas();
    // Solid pen and brush are set before the base paint, so every cell starts from them.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
    TBaseGrid::Paint();
    if (FEditing) {
        // The cell under the in-place editor is framed in the grid-line colour.
        TColor pen = GridLineWidth() < 1 ? Color() : GridLineColor();
        if ((Options() & (goVertLine | goHorzLine)) == 0)
            pen = Color();
        canvas->Pen()->SetColor(pen);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(CellRect(Col(), Row()));
        canvas->Brush()->SetStyle(bsSolid);
    }
    canvas->Pen()->SetColor(clBlack);
    // The background is painted only when there is a bitmap or a second gradient colour.
    if (!FBackGround->Bitmap()->Empty() || FBackGround->ColorTo != clNone)
        PaintBackground();
    PaintDesignHelper();
    // OnPainted fires last, after the background and the design helper.
    if (OnPainted)
        OnPainted(this);
}

void TExStringGrid::PaintBackground()
{
    const Integer visibleRows = VisibleRowCount(), visibleCols = VisibleColCount();
    // When rows and columns both run past the view, there is no empty area to fill: with 10 of 20
    // rows and 5 of 8 columns visible from 0, it returns here.
    if (TopRow() + visibleRows < RowCount() && LeftCol() + visibleCols < ColCount())
        return;
    const bool gradient = FBackGround->Display == bdGradientHorz || FBackGround->Display == bdGradientVert;
    // A gradient needs its second colour.
    if (gradient && FBackGround->ColorTo == clNone)
        return;
    const TRect client = ClientRect();
    TRegion region;
    bool any = false;
    // Without rows or columns nothing is painted; the CellRect calls below need valid indexes.
    if (RowCount() == 0 || ColCount() == 0)
        return;
    // With the fixed rows only, the top row is past the last one.
    const TRect lastCol = CellRect(ColCount() - 1, std::clamp(TopRow(), 0, RowCount() - 1));
    // The strip right of the last column is added only when that column is in view and a gap
    // remains past it and its grid line.
    if (LeftCol() + visibleCols >= ColCount() && !lastCol.IsEmpty() && lastCol.Right + GridLineWidth() < client.Right) {
        region = region | TRegion::FromRect({lastCol.Right + GridLineWidth(), 0, client.Right, client.Bottom});
        any = true;
    }
    const TRect lastRow = CellRect(std::clamp(LeftCol(), 0, ColCount() - 1), RowCount() - 1);
    // The strip below the last row follows the same rule.
    if (TopRow() + visibleRows >= RowCount() && !lastRow.IsEmpty()
        && lastRow.Bottom + GridLineWidth() < client.Bottom) {
        region = region | TRegion::FromRect({0, lastRow.Bottom + GridLineWidth(), client.Right, client.Bottom});
        any = true;
    }
    if (!any)
        return;
    TRect paint = client;
    // A visible search footer keeps its 32 pixels at the bottom free of the background.
    if (FSearchFooter->Visible())
        paint.Bottom -= 32;
    TCanvas* canvas = Canvas();
    // The clip region is set between SaveDC and RestoreDC, so later drawing is not clipped to the
    // empty strips.
    const Integer saved = canvas->SaveDC();
    canvas->SelectClipRgn(&region);
    if (FBackGround->Bitmap()->Empty()) {
        if (gradient)
            DrawGradient(canvas, FBackGround->Color, FBackGround->ColorTo, 128, paint,
                         FBackGround->Display == bdGradientHorz);
    } else if (FBackGround->Display != bdTile) {
        TExStringGrid::TPaintSteps::PaintBackgroundFixed(*this, paint);
    } else {
        TRect tile = client;
        // bcNormal starts the tiles at the first non-fixed cell; otherwise they start at the
        // client's corner. bcFixed draws no tiles.
        if (FBackGround->Cells == bcNormal) {
            const TRect first = CellRect(FixedCols(), FixedRows());
            tile.Left = first.Left;
            tile.Top = first.Top;
        }
        tile.Left += XYOffset().X;
        tile.Top += XYOffset().Y;
        if (FBackGround->Cells != bcFixed)
            TExStringGrid::TPaintSteps::PaintBackgroundTiled(*this, tile);
    }
    canvas->RestoreDC(saved);
}

void TExStringGrid::TPaintSteps::PaintBackgroundFixed(TExStringGrid& G, const TRect& R)
{
    TBitmap* bmp = G.FBackGround->Bitmap();
    const TRect pic(G.FBackGround->Left, G.FBackGround->Top, G.FBackGround->Left + bmp->Width(),
                    G.FBackGround->Top + bmp->Height());
    // Only the overlap of the placed bitmap and the target is copied. A 100-by-50 bitmap at (10,
    // 10) over (0, 0, 80, 200) copies source (0, 0, 70, 50) to (10, 10, 80, 60).
    const TRect meet(std::max(R.Left, pic.Left), std::max(R.Top, pic.Top), std::min(R.Right, pic.Right),
                     std::min(R.Bottom, pic.Bottom));
    // Without any overlap nothing is drawn.
    if (meet.Left >= meet.Right || meet.Top >= meet.Bottom)
        return;
    G.Canvas()->SetBkMode(TRANSPARENT);
    G.Canvas()->CopyRect(meet, bmp->Canvas(),
                       {meet.Left - pic.Left, meet.Top - pic.Top, meet.Right - pic.Left, meet.Bottom - pic.Top});
}

void TExStringGrid::TPaintSteps::PaintBackgroundTiled(TExStringGrid& G, const TRect& R)
{
    TBitmap* bmp = G.FBackGround->Bitmap();
    const Integer w = bmp->Width(), h = bmp->Height();
    // An empty bitmap would step by zero, so it returns first.
    if (w <= 0 || h <= 0)
        return;
    // Tiles start one pixel before R and the last ones are cut to R. With w = 50 over 0..120, x is
    // -1, 49 and 99, and the last tile is 21 wide.
    for (Integer y = R.Top - 1; y < R.Bottom; y += h)
        for (Integer x = R.Left - 1; x < R.Right; x += w) {
            const Integer cw = std::min(w, R.Right - x), ch = std::min(h, R.Bottom - y);
            G.Canvas()->CopyRect({x, y, x + cw, y + ch}, bmp->Canvas(), {0, 0, cw, ch});
        }
}

// ------------------------------------------------------------------ one cell

void TExStringGrid::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    // The check-box editor shows the cell's text as its caption; the text
    // is not drawn under it a second time.
    if (EditMode && EditControl == edCheckBox && ACol == Col() && ARow == Row())
        return;
    // P holds this cell's paint state and FCellPaint points at it during the call. TRestore puts
    // the previous pointer back on every exit, including early returns and exceptions, so a nested
    // cell paint cannot leave it dangling.
    TCellPaint P;
    TCellPaint* outer = FCellPaint;
    FCellPaint = &P;
    struct TRestore {
        TExStringGrid* G;
        TCellPaint* Outer;
        ~TRestore() { G->FCellPaint = Outer; }
    } restore{this, outer};

    P.ACol = ACol;
    P.ARow = ARow;
    // RCol is the real column used for data, events and graphics; ACol stays the display column
    // for the fixed-cell tests.
    P.RCol = RealColIndex(ACol);
    // The real row is used only when disjunct row selection is persistent.
    P.SelRow = FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent() ? RealRowIndex(ARow) : ARow;
    TRect R = ARect;

    // 3. The filter row shows a filter button where a column filter exists.
    if (ARow == FFilterRow && (FFilterDropDownAuto || OnGetColumnFilter))
        P.FilterButton = GetColumnFilter(P.RCol);

    // 4. In-cell scroll bar at the right edge.
    if (HasScrollBar(P.RCol, ARow)) {
        const TScrollProp prop = GetScrollProp(P.RCol, ARow);
        P.ScrollPos = GetScrollPosition(P.RCol, ARow);
        // The bar is drawn only when the page is smaller than the range. The thumb is proportional
        // and at least 8 pixels: with a height of 100, range 200 and page 50 it is 25, and
        // position 100 puts it 37 pixels down. R is narrowed so the text avoids the bar.
        if (prop.PageSize < prop.Range) {
            const Integer bw = GetSystemMetrics(SM_CXVSCROLL);
            const TRect track(R.Right - bw, R.Top, R.Right, R.Bottom);
            Canvas->Brush()->SetColor(clBtnFace);
            Canvas->FillRect(track);
            const Integer span = std::max(1, track.Height());
            const Integer thumb = std::max(8, prop.Range > 0 ? span * std::max(prop.PageSize, 1) / prop.Range : span);
            const Integer top = track.Top
                                + (prop.Range > prop.PageSize
                                       ? (span - thumb) * std::clamp(P.ScrollPos, 0, prop.Range) / prop.Range
                                       : 0);
            TRect knob(track.Left, top, track.Right, std::min(track.Bottom, top + thumb));
            DrawEdge(Canvas, knob, EDGE_RAISED, BF_RECT | BF_MIDDLE);
            R.Right -= bw;
        }
    }

    // 5. The cell's look without the selection colours.
    P.WW = WordWrap();
    GetVisualProperties(ACol, ARow, AState, false, false, true, Canvas->Brush(), P.ColorTo, P.MirrorColor,
                        P.MirrorColorTo, Canvas->Font(), P.HA, P.VA, P.WW, P.GD);
    P.State = AState;

    // 6. The graphic and the room it takes.
    P.Graphic = GetCellGraphicInfo(P.RCol, ARow, P.GVA, P.GHA, P.ShowText, P.GH, P.GW);
    // In column 0 of a node row, the graphic width becomes the node indent: level 2 gives 2*12 + 4
    // = 28.
    if (P.RCol == 0 && IsNodeRow(ARow))
        if (const TCellProperties* props = PropsOf(0, ARow))
            P.GW = props->NodeLevel() * 12 + 4;

    // 7.-8.
    if ((AState & gdSelected) != 0 && (AState & gdFocused) == 0 && FSelectionColor == clNone) {
        // No selection colour: the cell shows the system highlight, which
        // the background painted with the unset colour did not.
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->FillRect(R);
    }
    // The zoom is added to the font size just as in CalcCellTextSize, so the drawn text matches
    // the measured text.
    Canvas->Font()->SetSize(Canvas->Font()->Size() + ZoomFactor());
    // These colours are put back after the header, marker and text steps change the brush and
    // font.
    P.BrushColor = Canvas->Brush()->Color();
    P.FontColor = Canvas->Font()->Color();

    // 9. Fixed look.
    P.FixedLook = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
    // With hcFixed, the hovered row's fixed cells are drawn as normal cells.
    if (ARow == HoverRowIdx() && (FHoverRowCells & hcFixed) != 0)
        P.FixedLook = false;

    // 11. Fixed-cell background of the gradient looks.
    if (P.FixedLook && IsGradientLook(FLook))
        TExStringGrid::TPaintSteps::DrawFixedCellBackground(*this, Canvas, P, R);

    // 12. Row indicator.
    const bool indicator = P.RCol == 0 && ARow == Row() && FixedCols() > 0 && !FRowIndicator->Empty()
                           && !(RowCount() == FixedRows() && FixedRowAlways());
    if (indicator) {
        const Integer gh = FRowIndicator->Height();
        const Integer y = VAlignment() == vtaCenter ? R.Top + (R.Height() - gh) / 2
                          : VAlignment() == vtaBottom ? R.Bottom - gh
                                                      : R.Top;
        FRowIndicator->SetTransparent(true);
        Canvas->Draw(R.Left + 2, y, FRowIndicator.get());
        R.Left += FRowIndicator->Width() + 2;
    }

    // 13. List-view header (drawn without the platform's header theme).
    if (P.FixedLook && FLook == glListView && !Flat()) {
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->Pen()->SetColor(clWhite);
        Canvas->Rectangle(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
        Canvas->Pen()->SetColor(clBtnShadow);
        Line(Canvas, R.Right, R.Top + 2, R.Right, R.Bottom - 1);
        Canvas->Brush()->SetColor(P.BrushColor);
    }

    // 14. Modified marker.
    if (ACol == 0 && FShowModified->Enabled() && RowModified(RealRowIndex(ARow))) {
        Canvas->Brush()->SetColor(FShowModified->Color());
        Canvas->Pen()->SetColor(FShowModified->Color());
        Canvas->Rectangle(R.Right - 4, R.Top, R.Right, R.Bottom);
        Canvas->Brush()->SetColor(P.BrushColor);
    }

    // 15.
    if (OnCustomCellBkgDraw)
        OnCustomCellBkgDraw(this, Canvas, P.RCol, ARow, AState, R, false);

    // 16. Always-visible editor buttons.
    const Integer rightBefore = R.Right;
    const bool fixedCell = (AState & gdFixed) != 0 || P.FixedLook;
    if (!fixedCell && (FControlLook->DropDownAlwaysVisible() || FControlLook->SpinButtonsAlwaysVisible())) {
        // Button style 2 is flat, 1 is drawn when not on XP, and 0 is used otherwise; a flat grid
        // with a tone background uses 3. A cell that cannot be edited gets state 3.
        Integer style = FControlLook->FlatButton() ? 2 : !FIsWinXP ? 1 : 0;
        if (Flat() && FTones.Background.BrushColor != clNone)
            style = 3;
        bool canEdit = true;
        DoCanEditCell(P.RCol, ARow, canEdit);
        const Integer state = canEdit ? 0 : 3;
        if (FControlLook->DropDownAlwaysVisible() && HasComboBox(P.RCol, ARow)) {
            DrawComboButton(Canvas, Handle(), {R.Left - 2, R.Top - 1, R.Right + 1, R.Bottom}, style, state, FTones);
            R.Right -= 16;
        }
        if (FControlLook->SpinButtonsAlwaysVisible() && HasSpinEdit(P.RCol, ARow)) {
            DrawSpinButtons(Canvas, Handle(), R, style, state, FTones);
            R.Right -= 16;
        }
    }

    // 17. An interfaced cell that draws under the text.
    ICellDraw* iface =
        P.Graphic != nullptr && P.Graphic->CellType == ctInterface ? P.Graphic->CellInterface() : nullptr;
    // Interfaces that draw first get R grown by one pixel; the others are drawn after the borders
    // at 1068.
    if (iface != nullptr && iface->DrawFirst()) {
        TRect ir = R;
        InflateRect(ir, 1, 1);
        iface->Draw(Canvas, ir, P.RCol, ARow, (AState & gdSelected) != 0, this);
    }

    // 18. Text.
    const bool eventsDraw = (OnDrawCell || OnCustomCellDraw) && NoDefaultDraw();
    // The text is skipped when the cell events draw with NoDefaultDraw, or when a graphic is set
    // and NoImageAndText is on.
    if (!(P.Graphic != nullptr && NoImageAndText()) && !eventsDraw)
        DrawCellText(Canvas, P, R);

    // 19.-20.
    R.Right = rightBefore;
    Canvas->Brush()->SetColor(P.BrushColor);
    Canvas->Font()->SetColor(P.FontColor);
    // The restored rectangle is grown by one pixel; the borders, edges, tree lines, graphic,
    // events and focus rectangle all use this larger rectangle.
    InflateRect(R, 1, 1);
    TExStringGrid::TPaintSteps::DrawCellBorders(*this, Canvas, P, R);
    if (indicator)
        R.Left -= FRowIndicator->Width() + 2;

    // 21. Fixed-cell edges.
    if (P.FixedLook)
        TExStringGrid::TPaintSteps::DrawFixedCellEdges(*this, Canvas, P, R);

    // 22. Right fixed columns of a flat grid.
    if (FFixedRightCols > 0 && FFixedRightCols >= ColCount() + FNumHidden - P.RCol && FLook != glClassic && Flat()) {
        Canvas->Pen()->SetColor(clGray);
        Canvas->Pen()->SetWidth(1);
        if ((Options() & goFixedHorzLine) != 0) {
            Line(Canvas, R.Left - 1, R.Top - 1, R.Right + 1, R.Top - 1);
            Line(Canvas, R.Left - 1, R.Bottom + 1, R.Right + 1, R.Bottom + 1);
        }
        if ((Options() & goFixedVertLine) != 0) {
            Line(Canvas, R.Left - 1, R.Top - 1, R.Left - 1, R.Bottom + 1);
            Line(Canvas, R.Right + 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
        }
    }

    // 23. Node tree lines.
    if (FNumNodes > 0 && P.RCol == 0 && ARow >= FixedRows() && FCellNode->ShowTree())
        DrawNodeTreeLines(Canvas, P, R);

    // 24. Graphic.
    if (iface != nullptr && !iface->DrawFirst()) {
        iface->Draw(Canvas, R, P.RCol, ARow, (AState & gdSelected) != 0, this);
    } else if (P.Graphic != nullptr && iface == nullptr) {
        TRect gr = R;
        // In fixed cells the graphic starts one pixel lower.
        if (P.FixedLook)
            ++gr.Top;
        DrawCellGraphic(Canvas, P, gr);
    }

    // 25.-26. Cell events.
    if (OnDrawCell) {
        // OnDrawCell gets the cell's inside, without the grid lines.
        const TRect er(R.Left + 1, R.Top + 1, R.Right - GridLineWidth(), R.Bottom - GridLineWidth());
        OnDrawCell(this, P.RCol, ARow, er, AState);
    }
    if (OnCustomCellDraw)
        OnCustomCellDraw(this, Canvas, P.RCol, ARow, AState, R, false);

    // 27. Focus rectangle.
    if (!HideFocusRect()) {
        const TPoint base = BaseCell(ACol, ARow);
        // Only the base cell of the current (possibly merged) cell gets the rectangle, and only
        // with focus, without row select and in the data area.
        if (base.X == Col() && base.Y == Row() && Focused() && (Options() & goRowSelect) == 0
            && Row() >= FixedRows() && Col() >= FixedCols()) {
            TRect fr = R;
            // With a line width of 1 there is no inflating, only the right and bottom edges come
            // in by one.
            InflateRect(fr, GridLineWidth() - 1, GridLineWidth() - 1);
            --fr.Right;
            --fr.Bottom;
            DrawFocusRect(Canvas, fr);
        }
    }

    // 28. Column numbers at design time.
    if (IsDesigning() && FShowColNrs && ShowDesignHelper() && ARow == 0) {
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Font()->SetSize(8);
        Canvas->Font()->SetStyle({});
        Canvas->Font()->SetColor(clGray);
        TRect nr = R;
        nr.Right -= 2;
        DrawText(Canvas, QString::number(P.RCol), nr, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
        Canvas->Brush()->SetStyle(bsSolid);
    }
}

// The fixed-cell background of the gradient looks: hovered, active-cell,
// sort and normal header cells.
void TExStringGrid::TPaintSteps::DrawFixedCellBackground(TExStringGrid& G, TCanvas* Canvas, TCellPaint& P, TRect& R)
{
    const Integer ACol = P.ACol, ARow = P.ARow;
    // HoverFixedCells decides which fixed cells can show the hover look at all.
    bool admits = false;
    switch (G.HoverFixedCells()) {
    case hfAll:
        admits = ACol < G.FixedCols() || ARow < G.FixedRows();
        break;
    case hfFixedRows:
        admits = ARow < G.FixedRows();
        break;
    case hfFixedColumns:
        admits = ACol < G.FixedCols();
        break;
    default:
        break;
    }
    const bool colMoving = G.GridState() == gsColMoving;
    // The hovered cell is the fixed cell under the mouse, or the column being moved during a
    // column move.
    const bool hovered = admits && !G.IsDesigning()
                         && ((ACol == G.FHoverFixedX && ARow == G.FHoverFixedY && !colMoving)
                             || (colMoving && ACol == G.FMoveColInd));
    if (hovered) {
        TRect r = R;
        ++r.Bottom;
        // Pressed means a mouse-down or a column move in progress.
        const bool pressed = G.FMouseDownMove || (colMoving && G.FMoveColInd >= 0);
        const bool dropButton = G.FControlLook->FixedDropDownButton
                                && (G.FFixedDropDownMenu != nullptr || G.OnFixedDropDownClick)
                                && G.CanShowFixedDropDown(P.RCol);
        const auto hover = [&](TRect Part) {
            DrawCellBackground(Canvas, Part, G.KavroGradientHoverFrom(), G.KavroGradientHoverTo(),
                               G.KavroGradientHoverMirrorFrom(), G.KavroGradientHoverMirrorTo(), true,
                               G.KavroGradientHoverBorder(), false, true);
        };
        const auto down = [&](TRect Part) {
            DrawCellBackground(Canvas, Part, G.KavroGradientDownFrom(), G.KavroGradientDownTo(),
                               G.KavroGradientDownMirrorFrom(), G.KavroGradientDownMirrorTo(), true,
                               G.KavroGradientDownBorder(), false, true);
        };
        // When pressed with a drop-down button, the 16-pixel button and the rest are split;
        // FDropDownDown chooses which part looks pressed and which looks hovered.
        if (!pressed) {
            hover(r);
        } else if (dropButton) {
            TRect button = r, rest = r;
            button.Left = r.Right - 16;
            rest.Right = r.Right - 16;
            if (G.FDropDownDown) {
                down(button);
                hover(rest);
            } else {
                down(rest);
                hover(button);
            }
        } else {
            down(r);
        }
        if (dropButton) {
            Canvas->Pen()->SetColor(pressed ? G.KavroGradientDownBorder() : G.KavroGradientHoverBorder());
            Line(Canvas, R.Right - 16, R.Top, R.Right - 16, R.Bottom);
            DrawDownTriangle(Canvas, R.Right - 8, R.Top + 8, clBlack);
            // R is narrowed through the reference, so the caller's text avoids the button.
            R.Right -= 16;
        }
        return;
    }
    // The active header is the last fixed column on the current row, or the last fixed row above
    // the current column.
    if (G.FActiveCellShow
        && ((ARow == G.Row() && ACol == G.FixedCols() - 1 && G.FixedCols() > 0)
            || (ACol == G.Col() && ARow == G.FixedRows() - 1 && G.FixedRows() > 0))) {
        DrawCellBackground(Canvas, R, G.FActiveCellColor, G.FActiveCellColorTo, clNone, clNone, true, clNone, false,
                           true);
        return;
    }
    const TSortSettings* sort = G.FSortSettings.get();
    // The sort header is the last fixed row over the sorted real column. It covers fixed columns
    // only when sort->FixedCols is set.
    if (sort->Column != -1 && sort->HeaderColor != clNone && sort->Column == P.RCol && ARow == G.FixedRows() - 1
        && (ACol >= G.FixedCols() || sort->FixedCols)) {
        DrawCellBackground(Canvas, R, sort->HeaderColor, sort->HeaderColorTo, sort->HeaderMirrorColor,
                           sort->HeaderMirrorColorTo, true, clNone, false, true);
        return;
    }
    if (G.Flat())
        return;
    // The base cell painter has just filled the cell with this very
    // gradient unless it took the hover or active row colour instead; the
    // same bands are not painted twice.
    const bool hoverRow = G.FHoverRow && ARow == G.FHoverRowIdx && (G.FHoverRowCells & hcFixed) != 0;
    const bool activeRow = G.FActiveRowShow && ARow == G.Row() && ACol >= G.FixedCols();
    // Otherwise only the Vista look, the hovered row and the active row are repainted here.
    if (G.FLook != glVista && !hoverRow && !activeRow)
        return;
    // Vista adds a white border and its own flag; the brush is then put back to the saved colour.
    DrawCellBackground(Canvas, R, Canvas->Brush()->Color(), P.ColorTo, P.MirrorColor, P.MirrorColorTo, true,
                       G.FLook == glVista ? clWhite : clNone, G.FLook == glVista, true);
    Canvas->Brush()->SetColor(P.BrushColor);
}

void TExStringGrid::TPaintSteps::DrawFixedCellEdges(TExStringGrid& G, TCanvas* Canvas, TCellPaint& P, TRect R)
{
    // Flat grids get no fixed edges; P is not used.
    if (G.Flat())
        return;
    (void)P;
    const TGridOptions opt = G.Options();
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    switch (G.FLook) {
    case glClassic: {
        // The classic look shifts R by one pixel, draws raised edges and closes the right and
        // bottom sides with a black line.
        ++R.Top;
        ++R.Bottom;
        ++R.Left;
        TRect e = R;
        DrawEdge(Canvas, e, BDR_RAISEDINNER, BF_LEFT);
        e = R;
        DrawEdge(Canvas, e, BDR_RAISEDINNER, BF_TOP);
        e = R;
        DrawEdge(Canvas, e, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
        Canvas->Pen()->SetColor(clBlack);
        Canvas->MoveTo(R.Right - 1, R.Top);
        Canvas->LineTo(R.Right - 1, R.Bottom - 1);
        Canvas->LineTo(R.Left - 1, R.Bottom - 1);
        break;
    }
    case glKavro:
    case glXP:
        ++R.Bottom;
        // With fixed horizontal lines, Kavro and XP draw a half-tone bottom line and a white top
        // and left.
        if ((opt & goFixedHorzLine) != 0) {
            Canvas->Pen()->SetColor(HalfColor(G.FixedColor()));
            Line(Canvas, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
            Canvas->Pen()->SetColor(clWhite);
            Canvas->MoveTo(R.Right - 2, R.Top + 1);
            Canvas->LineTo(R.Left + 1, R.Top + 1);
            Canvas->LineTo(R.Left + 1, R.Bottom - 1);
        }
        break;
    case glSoft:
        ++R.Right;
        ++R.Bottom;
        if ((opt & goFixedHorzLine) != 0) {
            Canvas->Pen()->SetColor(HalfColor(G.FixedColor()));
            Line(Canvas, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
            Canvas->Pen()->SetColor(clWhite);
            Canvas->MoveTo(R.Right, R.Top + 1);
            Canvas->LineTo(R.Left + 1, R.Top + 1);
            Canvas->LineTo(R.Left + 1, R.Bottom - 1);
        }
        // The soft look also draws a half-tone and white pair of vertical lines when fixed
        // vertical lines are on.
        if ((opt & goFixedVertLine) != 0) {
            Canvas->Pen()->SetColor(HalfColor(G.FixedColor()));
            Line(Canvas, R.Right - 2, R.Top, R.Right - 2, R.Bottom - 1);
            Canvas->Pen()->SetColor(clWhite);
            Line(Canvas, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
        }
        break;
    default:
        break;
    }
}

void TExStringGrid::TPaintSteps::DrawCellBorders(TExStringGrid& G, TCanvas* Canvas, TCellPaint& P, TRect R)
{
    const TPenKeeper keep(Canvas);
    TCellBorders borders = 0;
    G.GetCellBorder(P.RCol, P.ARow, Canvas->Pen(), borders);
    // Without borders or a border event, it returns before any pens are copied.
    if (borders == 0 && !G.OnGetCellBorderProp)
        return;
    // Each side's pen starts as a copy of the cell's pen and the event can change each one. The
    // event runs even when no border bit is set, but then nothing is drawn.
    TPen left, top, right, bottom;
    left.Assign(Canvas->Pen());
    top.Assign(Canvas->Pen());
    right.Assign(Canvas->Pen());
    bottom.Assign(Canvas->Pen());
    if (G.OnGetCellBorderProp)
        G.OnGetCellBorderProp(&G, P.ARow, P.RCol, &left, &top, &right, &bottom);
    if (borders == 0)
        return;
    // Half the pen width, rounded up (3 gives 2), moves the borders inward only on the sides where
    // grid lines are shown.
    const Integer half = (Canvas->Pen()->Width() + 1) / 2;
    const Integer shiftX = (G.Options() & goVertLine) != 0 ? half : 0;
    const Integer shiftY = (G.Options() & goHorzLine) != 0 ? half : 0;
    R.Left += shiftX;
    R.Bottom -= shiftY;
    R.Right -= shiftX;
    if ((borders & CellBorderBit(cbLeft)) != 0) {
        Canvas->Pen()->Assign(&left);
        Line(Canvas, std::max(0, R.Left), R.Top, std::max(0, R.Left), R.Bottom);
    }
    if ((borders & CellBorderBit(cbRight)) != 0) {
        Canvas->Pen()->Assign(&right);
        Line(Canvas, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
    }
    if ((borders & CellBorderBit(cbTop)) != 0) {
        Canvas->Pen()->Assign(&top);
        R.Top += shiftY;
        // The top border sits one grid-line width above the top, clamped at 0, or one pixel below
        // the top when there are no grid lines.
        const Integer y = G.GridLineWidth() > 0 ? std::max(0, R.Top - G.GridLineWidth()) : R.Top + 1;
        Line(Canvas, R.Left, y, R.Right, y);
    }
    if ((borders & CellBorderBit(cbBottom)) != 0) {
        Canvas->Pen()->Assign(&bottom);
        // The bottom border reaches left past the grid line by its width plus one pixel.
        Line(Canvas, R.Left - G.GridLineWidth() - 1, R.Bottom - 1, R.Right, R.Bottom - 1);
    }
}

