// TBaseGrid: cell rectangles, the common cell painter (hover and active
// rows, selection frames, grid lines, gradients) and the navigation that
// keeps the current cell on the base cell of a merged area.

#include "grid/BaseGrid.h"

#include <algorithm>

#include "grid/ExUtil.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Messages.h"

// ------------------------------------------------------------------ geometry

Integer TBaseGrid::FixedColsWidth() const
{
    // Sums the widths of the fixed columns, which is the x at which the first scrolled column
    // starts; with no fixed columns it is 0.
    Integer w = 0;
    for (Integer c = 0; c < FixedCols(); ++c)
        w += ColWidths(c);
    return w;
}

// Sums the heights of the fixed rows, the y at which the first scrolled row starts; 0 when there
// are none.
Integer TBaseGrid::FixedRowsHeight() const
{
    Integer h = 0;
    for (Integer r = 0; r < FixedRows(); ++r)
        h += RowHeights(r);
    return h;
}

// Sum of the sizes of [From, To) as a signed distance (negative when To < From).
template <class SizeOf>
static Integer SpanBetween(Integer From, Integer To, SizeOf sizeOf)
{
    // The walk always runs from the smaller index up, and the sign is put back at the end. For
    // example, From 5 and To 3 add the sizes of 3 and 4 and return their negative, so a cell
    // before the first one in view gets a negative offset.
    Integer sum = 0;
    for (Integer i = std::min(From, To); i < std::max(From, To); ++i)
        sum += sizeOf(i);
    return To >= From ? sum : -sum;
}

// Gives the box of one single cell in client coordinates, whether or not it is in view, and
// ignores any merging. For example, with one fixed column 20 wide and LeftCol 4, column 6 starts
// at 20 + width(4) + width(5). Column 2 starts at 20 - width(2) - width(3), which lies left of the
// view.
TRect TBaseGrid::CalcCellRect(Integer ACol, Integer ARow) const
{
    const auto width = [this](Integer i) { return ColWidths(i); };
    const auto height = [this](Integer i) { return RowHeights(i); };
    Integer x, y;
    // Only the scrolled part is summed: the fixed cells start at the origin
    // and the others at the first cell in view.
    if (ACol < FixedCols())
        x = SpanBetween(0, ACol, width);
    else
        x = FixedColsWidth() + SpanBetween(LeftCol(), ACol, width);
    if (ARow < FixedRows())
        y = SpanBetween(0, ARow, height);
    else
        y = FixedRowsHeight() + SpanBetween(TopRow(), ARow, height);
    return {x, y, x + ColWidths(ACol), y + RowHeights(ARow)};
}

// Maps the real columns BaseCol..BaseCol+SpanX to displayed indexes and keeps the smallest and
// largest displayed index that is shown. When none is found, First stays ColCount and Last stays
// -1, so callers test First > Last. The Int64 counter keeps BaseCol + SpanX from overflowing.
void TBaseGrid::AreaDisplayCols(Integer BaseCol, Integer SpanX, Integer& First, Integer& Last) const
{
    First = ColCount();
    Last = -1;
    // Columns past the grid's last are not looked at, however far the span.
    for (Int64 c = BaseCol; c <= Int64(BaseCol) + SpanX; ++c) {
        const Integer d = DisplColIndex(Integer(c));
        if (d >= ColCount())
            break;
        // A hidden column takes the place of the next shown one.
        if (d >= 0 && DisplColIndex(Integer(c) + 1) > d) {
            First = std::min(First, d);
            Last = std::max(Last, d);
            if (d == ColCount() - 1)
                break;
        }
    }
}

// For a merged cell, returns the union of two boxes: the area's first shown column on its base
// row, and its last shown column on its last row. Any cell of the area therefore yields the box of
// the whole area.
TRect TBaseGrid::CellRect(Integer ACol, Integer ARow) const
{
    const Integer rc = RealColumnOf(ACol);
    if (const TCellProperties* p = PropsOf(rc, ARow)) {
        if (p->CellSpanX() != -1 || p->CellSpanY() != -1) {
            const TPoint b = BaseCell(rc, ARow);
            const TPoint span = CellSpan(rc, ARow);
            // The area's shown columns, and its rows as far as the grid goes (an
            // area reaching past the grid: a block dropped near its end, a span
            // a file gave).
            Integer first = ACol, last = ACol;
            AreaDisplayCols(b.X, span.X, first, last);
            if (first > last)
                first = last = ACol;
            // The last row is clamped into 0..RowCount-1, and the base row into 0..lastRow, so
            // that CalcCellRect is only asked about rows that exist.
            const Integer lastRow = Integer(std::clamp<Int64>(Int64(b.Y) + span.Y, 0, std::max<Int64>(RowCount() - 1, 0)));
            TRect r1 = CalcCellRect(first, std::clamp(b.Y, 0, lastRow));
            TRect r2 = CalcCellRect(last, lastRow);
            // An edge column of zero width is widened by one pixel, so that it still adds to the
            // union.
            if (r1.Width() == 0)
                ++r1.Right;
            if (r2.Width() == 0)
                --r2.Left;
            return {std::min(r1.Left, r2.Left), std::min(r1.Top, r2.Top), std::max(r1.Right, r2.Right),
                    std::max(r1.Bottom, r2.Bottom)};
        }
        // A cell that holds a control gets its box even when it is out of view, since CalcCellRect
        // does not depend on the visible range.
        if (p->Control() != nullptr)
            return CalcCellRect(ACol, ARow);
    }
    // Keeps the base class's top-left corner but takes the size from the current column width and
    // row height.
    const TRect r = TCustomGrid::CellRect(ACol, ARow);
    return {r.Left, r.Top, r.Left + ColWidths(ACol), r.Top + RowHeights(ARow)};
}

// The cell counts as in view when any part of FullCell's box is left after BoxRect.
bool TBaseGrid::CellInView(Integer ACol, Integer ARow) const
{
    const TRect full = FullCell(ACol, ARow);
    return !TCustomGrid::BoxRect(full.Left, full.Top, full.Right, full.Bottom).IsEmpty();
}

// Merged cells report the size of their whole area; every other cell reports its own column width
// and row height.
TPoint TBaseGrid::CellSize(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(RealColumnOf(ACol), ARow);
    const TRect r = (p != nullptr && (p->CellSpanX() != -1 || p->CellSpanY() != -1)) ? CellRect(ACol, ARow)
                                                                                      : CalcCellRect(ACol, ARow);
    return {r.Width(), r.Height()};
}

// While FRepaintsHeld is above zero, repaints are dropped. ReleaseRepaints makes up for them with
// one full invalidate.
void TBaseGrid::RepaintCell(Integer ACol, Integer ARow)
{
    if (!HandleAllocated() || IsDestroying() || FRepaintsHeld > 0)
        return;
    InvalidateCell(ACol, ARow);
    const TCellProperties* p = PropsOf(ACol, ARow);
    if (p != nullptr && (p->CellSpanX() > 0 || p->CellSpanY() > 0)) {
        // The whole area is painted through its base cell: the part of its
        // box in view, in one step, however far the area reaches.
        const TRect full = FullCell(ACol, ARow);
        InvalidateRect({full.Left, full.Top, full.Right, full.Bottom});
    }
}

// Each release undoes one hold. Only the release that brings the count to zero invalidates the
// control, and a release made at zero does nothing.
void TBaseGrid::ReleaseRepaints()
{
    if (FRepaintsHeld > 0 && --FRepaintsHeld == 0 && HandleAllocated() && !IsDestroying())
        Invalidate();
}

// ------------------------------------------------------------------ painting

void TBaseGrid::GetDefaultCellProperties(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                         TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& Alignment,
                                         TVAlignment& VAlignment, bool& WordWrap,
                                         TCellGradientDirection& GradientDirection)
{
    // The defaults are the grid's own font and colour, no gradient or mirror colours (clNone), a
    // vertical gradient direction, left and top alignment, and word wrap as the grid sets it.
    AFont->Assign(Font());
    ABrush->SetColor(Color());
    ColorTo = clNone;
    MirrorColor = clNone;
    MirrorColorTo = clNone;
    GradientDirection = GradientVertical;
    WordWrap = FWordWrap;
    VAlignment = vtaTop;
    Alignment = taLeftJustify;
}

void TBaseGrid::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State)
{
    // A clear brush lets the background painted earlier show behind the text, and the brush is set
    // back to solid afterwards. DT_NOPREFIX shows "&" as written.
    Canvas->Brush()->SetStyle(bsClear);
    DrawText(Canvas, Cells(ACol, ARow), Rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    Canvas->Brush()->SetStyle(bsSolid);
}

void TBaseGrid::Paint()
{
    // FPaintID changes after each paint cycle. PaintCellFrame stamps a merged area's base cell
    // with it, so the area is painted once per cycle.
    TObjStringGrid::Paint();
    ++FPaintID;
}

void TBaseGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    // With Full set, PaintCellFrame replaces ARect with CellRect, so a merged area covers its
    // whole box and its text is drawn.
    PaintCellFrame(Canvas(), ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCell(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    PaintCellFrame(ACanvas, ACol, ARow, ARect, AState, true);
}

void TBaseGrid::PaintCellExt(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    // Without Full, the given rect is used as it is and no text is drawn, only background and grid
    // lines.
    PaintCellFrame(ACanvas, ACol, ARow, ARect, AState, false);
}

void TBaseGrid::PaintCellAt(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    // A placed cell is painted exactly at ARect with its text. The hidden-footer blanking, the
    // merge redirection and the fixed-cell clipping are all skipped.
    PaintCellFrame(ACanvas, ACol, ARow, ARect, AState, false, true);
}

namespace {

// The fields follow the colour parameters that DrawSelectionFrame passes on to DrawButtonFrame.
struct TFrameColors {
    TColor Fill, FillTo, Corner, Outer, InnerLower, InnerUpper, LowerFrom, LowerTo;
};

// The selection looks: fill, corners, frame and inner lines per style.
TFrameColors SelectionColors(TGridSelectionStyle Style, bool Focused)
{
    // Without focus, one set of colours is used for every style.
    if (!Focused)
        return {0xF8F8F8, 0xE5E5E5, 0xEFEFEF, 0xD9D9D9, 0xF0F0F0, 0xFBFAFA, clNone, clNone};
    switch (Style) {
    case ssWin7:
        return {0xFCEBDC, 0xFCDBC1, 0xE0C5AE, 0xCEA27D, 0xFDEADB, 0xFDF4EB, clNone, clNone};
    case ssOffice2007:
        return {0xD7FFFD, 0x58D4FC, 0xC3D9DF, 0x8DD7D3, 0xCAF8FF, 0xF4FEFF, 0x58D4FC, 0xB3F1FC};
    default:
        return {0xFDF8F1, 0xFCEFD5, 0xFCEDCB, 0xFDDE99, 0xFDF5E7, 0xFDFBF6, clNone, clNone};
    }
}

} // namespace

void TBaseGrid::DrawSelectionFrame(TCanvas* Canvas, Integer ACol, const TRect& R)
{
    // The frame shape depends on where ACol sits in the selection, whichever way the selection was
    // dragged. For example, with Left 2 and Right 4, column 2 gets shape 1, column 3 gets 3 and
    // column 4 gets 2. A one-column selection gets 0.
    const TGridRect sel = Selection();
    const Integer L = std::min(sel.Left, sel.Right);
    const Integer Rt = std::max(sel.Left, sel.Right);
    Integer shape = 0;
    if (ACol == L && L < Rt)
        shape = 1;
    else if (ACol == Rt && Rt > L)
        shape = 2;
    else if (L < ACol && ACol < Rt)
        shape = 3;
    TRect fr = R;
    // Where a grid line is switched off, the frame grows by one pixel, so it also covers the pixel
    // the line would have used.
    if ((Options() & goHorzLine) == 0)
        ++fr.Bottom;
    if ((Options() & goVertLine) == 0)
        ++fr.Right;
    // goDrawFocusSelected keeps the focused colours when the grid has no focus.
    const bool focused = Focused() || (Options() & goDrawFocusSelected) != 0;
    const TFrameColors c = SelectionColors(FSelectionStyle, focused);
    // With a lower half, the mirror colours fill it.
    DrawButtonFrame(Canvas, c.Fill, c.FillTo, c.LowerFrom, c.LowerTo, c.InnerUpper, c.InnerLower, c.Outer, c.Corner,
                    Color(), fr, shape);
}

void TBaseGrid::PaintCellFrame(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState,
                               bool Full, bool Placed)
{
    // 1. The hidden footer row is blank.
    if (FHideLastRow && ARow == RowCount() - 1 && !Placed) {
        // The footer row is filled with the grid colour, pen and brush alike, so nothing of it
        // shows.
        Canvas->Brush()->SetColor(Color());
        Canvas->Pen()->SetColor(Color());
        Canvas->Rectangle(ARect);
        return;
    }
    // 2. A merged area paints once per cycle, through the cell that shows
    // first in its base row: the base cell, or the first shown column of
    // the area when the base's column is hidden.
    if (TCellProperties* p = PropsOf(RealColumnOf(ACol), ARow);
        p != nullptr && (p->CellSpanX() > 0 || p->CellSpanY() > 0) && !Placed) {
        // When the cell being painted is not the area's painting cell, the area is painted once
        // through PaintCell at (first, base row), and this call then returns. The PaintID stamp
        // stops every other cell of the area from painting it again in the same cycle.
        const TPoint b = p->GetBaseCell(RealColumnOf(ACol), ARow);
        TCellProperties* base = PropsOf(b.X, b.Y);
        Integer first = 0, last = -1;
        // With no properties on the base cell, first stays above last, and the cell falls through
        // and paints itself.
        if (base != nullptr)
            AreaDisplayCols(b.X, base->CellSpanX(), first, last);
        if (first <= last && (ACol != first || ARow != b.Y)) {
            if (base->PaintID() != FPaintID && b.Y >= 0 && b.Y < RowCount()) {
                base->SetPaintID(FPaintID);
                PaintCell(Canvas, first, b.Y, ARect, AState);
            }
            return;
        }
    }

    TRect R = ARect;
    if (Full) {
        // Fixed cells never draw as selected.
        if (IsFixed(ACol, ARow))
            AState = (AState & ~TGridDrawState(gdSelected)) | gdFixed;
        R = CellRect(ACol, ARow);
    }
    const bool fixed = (AState & gdFixed) != 0;
    const bool selected = (AState & gdSelected) != 0;

    // Keep a merged area scrolled under the fixed cells off them.
    const Integer XL = ACol < FixedCols() ? 0 : FixedColsWidth();
    const Integer YT = ARow < FixedRows() ? 0 : FixedRowsHeight();
    Integer saved = 0;
    // A merged area whose base is scrolled away can start left of, or above, the scrolled region,
    // for example at a negative x. Clipping to x >= XL and y >= YT keeps it from painting over the
    // fixed cells. SaveDC and RestoreDC enclose the clip.
    const bool clip = !Placed && ((ACol >= FixedCols() && FixedCols() > 0 && R.Left < XL)
                                  || (ARow >= FixedRows() && FixedRows() > 0 && R.Top < YT));
    if (clip) {
        saved = Canvas->SaveDC();
        Canvas->IntersectClipRect({XL, YT, Width(), Height()});
    }

    Canvas->Pen()->SetWidth(1);
    Canvas->Font()->Assign(Font());
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment alignment = taLeftJustify;
    TVAlignment valignment = vtaTop;
    bool wordWrap = FWordWrap;
    TCellGradientDirection direction = GradientVertical;
    // GetVisualProperties fills the brush, font, gradient colours, alignment and wrap for this
    // cell. The pen then takes the brush colour, so outlines blend into the fill.
    GetVisualProperties(ACol, ARow, AState, false, true, true, Canvas->Brush(), colorTo, mirror, mirrorTo,
                        Canvas->Font(), alignment, valignment, wordWrap, direction);
    Canvas->Pen()->SetColor(Canvas->Brush()->Color());

    // The hover row colours apply unless FHoverRowCells leaves out selected or fixed cells. They
    // give a vertical gradient without mirror colours.
    if (ARow == FHoverRowIdx && FHoverRow && !(selected && (FHoverRowCells & hcSelected) == 0)
        && !(fixed && (FHoverRowCells & hcFixed) == 0)) {
        Canvas->Brush()->SetColor(FHoverRowColor);
        colorTo = FHoverRowColorTo;
        mirror = clNone;
        mirrorTo = clNone;
        direction = GradientVertical;
    }
    // The active row runs across the current row, fixed columns excluded. It skips the current
    // cell while the selection shows, and it also colours selected cells in non-Full painting.
    // Because it comes after the hover block, it wins over the hover colours.
    if ((FActiveRowShow && ARow == Row() && ACol >= FixedCols() && (ACol != Col() || !FShowSel))
        || (!Full && selected)) {
        Canvas->Brush()->SetColor(FActiveRowColor);
        colorTo = FActiveRowColorTo;
        mirror = FActiveRowMirrorColor;
        mirrorTo = FActiveRowMirrorColorTo;
    }
    Canvas->Pen()->SetColor(Canvas->Brush()->Color());

    // Background.
    if (selected && FSelectionStyle != ssDefault && FShowSel) {
        DrawSelectionFrame(Canvas, ACol, R);
    } else if (!(UsesVCLStyles() && (fixed || selected))) {
        // Without mirror colours the background is a plain two-colour gradient; otherwise
        // DrawCellBackground paints it with the mirror pair as well.
        if (mirrorTo == clNone)
            DrawGradient(Canvas, Canvas->Brush()->Color(), colorTo, 64, R, direction == GradientHorizontal);
        else
            DrawCellBackground(Canvas, R, Canvas->Brush()->Color(), colorTo, mirror, mirrorTo, true, clNone, false,
                               true);
    }

    // Grid lines, drawn inside the cell.
    Integer w;
    // Fixed cells always get a one-pixel line in the fixed line colour.
    if (fixed) {
        Canvas->Pen()->SetColor(FGridFixedLineColor);
        Canvas->Pen()->SetWidth(1);
        w = 1;
    } else {
        if (FGridLineWidth > 0)
            Canvas->Pen()->SetColor(FGridLineColor);
        Canvas->Pen()->SetWidth(FGridLineWidth);
        // w is half the line width rounded up, so the lines are drawn w pixels inside the bottom
        // and right edges and thick lines stay in the cell. For example, width 3 gives w = 2 and a
        // horizontal line at Bottom - 2.
        w = (FGridLineWidth + 1) / 2;
    }
    const TGridOptions opt = Options();
    // A scrolled cell with a line width of 0 draws no grid lines.
    const bool lineWidthOk = fixed || FGridLineWidth > 0;
    // The horizontal line is left out in column 0 when the grid has nodes.
    if (lineWidthOk && ((((opt & goHorzLine) != 0) && !fixed) || (((opt & goFixedHorzLine) != 0) && fixed))
        && !(ACol == 0 && HasNodes())) {
        Canvas->MoveTo(R.Left - w + 1, R.Bottom - w);
        Canvas->LineTo(R.Right - w + 1, R.Bottom - w);
    }
    if (lineWidthOk && ((((opt & goVertLine) != 0) && !fixed) || (((opt & goFixedVertLine) != 0) && fixed))) {
        Canvas->MoveTo(R.Right - w, R.Bottom - w);
        Canvas->LineTo(R.Right - w, R.Top - w);
    }

    // Content.
    TRect content = R;
    // Fixed cells are inset by 1 on the right and 2 at the bottom. Other cells are inset by the
    // line width on every side.
    if (fixed) {
        content.Right -= 1;
        content.Bottom -= 2;
    } else {
        content.Left += FGridLineWidth;
        content.Top += FGridLineWidth;
        content.Right -= FGridLineWidth;
        content.Bottom -= FGridLineWidth;
    }
    if (Full || Placed)
        DrawGridCell(Canvas, ACol, ARow, content, AState);

    // RestoreDC removes the clip set for the fixed cells; brush and pen styles are then set back
    // to solid for the next cell.
    if (clip)
        Canvas->RestoreDC(saved);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Pen()->SetStyle(psSolid);
}

// ---------------------------------------------------------------- navigation

bool TBaseGrid::SelectCell(Integer ACol, Integer ARow)
{
    // Both the old and the new current cell are repainted, even when the base class turns the move
    // down.
    RepaintCell(Col(), Row());
    const bool result = TObjStringGrid::SelectCell(ACol, ARow);
    RepaintCell(ACol, ARow);
    return result;
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // With the footer row hidden, PageDown stops on the row before it once the view reaches the
    // last row.
    if (Key == VK_NEXT && FHideLastRow && RowCount() > 1
        && RowCount() == VisibleRowCount() + TopRow() - FixedRows() + 1)
        SetRow(RowCount() - 2);
    const bool inGrid = Col() < ColCount() && Row() < RowCount();
    // For a cell that has properties, the current cell first moves to the edge of its merged area
    // in the direction of the key. The base class step then leaves the area instead of landing
    // inside it.
    if (TCellProperties* p = inGrid ? PropsOf(RealColumnOf(Col()), Row()) : nullptr) {
        (void)p;
        // The area's base and extent in displayed columns.
        TPoint b = BaseCell(RealColumnOf(Col()), Row());
        TPoint ext = CellSpan(b.X, b.Y);
        // The span is turned into displayed columns. The last shown column of the area is one
        // before the displayed index of the first column after it, so hidden columns inside the
        // area do not count.
        const Integer last = DisplColIndex(b.X + ext.X + 1) - 1;
        b.X = DisplColIndex(b.X);
        ext.X = last - b.X;
        switch (Key) {
        case VK_LEFT:
            if (b.X < Col() && Col() > FixedCols() && b.X > 0 && b.X >= FixedCols())
                SetCol(b.X);
            break;
        case VK_UP:
            if (b.Y < Row() && Row() > FixedRows() && b.Y > 0 && b.Y >= FixedRows())
                SetRow(b.Y);
            break;
        case VK_RIGHT:
            if (b.X + ext.X >= Col() && Col() < ColCount() - 1 && b.X < ColCount() - 1 && b.X + ext.X < ColCount())
                SetCol(b.X + ext.X);
            break;
        case VK_DOWN:
            if (b.Y + ext.Y >= Row() && Row() < RowCount() - 1 && b.Y < RowCount() - 1)
                SetRow(b.Y + ext.Y);
            break;
        default:
            break;
        }
    }
    // After the base class has moved, GotoBaseCell puts the current cell back on the base cell of
    // any merged area it landed in.
    TObjStringGrid::KeyDown(Key, Shift);
    GotoBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    const bool result = TObjStringGrid::DoMouseWheelDown(Shift, MousePos);
    // With the footer hidden, the top row moves down one when the current row runs past the
    // visible rows.
    if (FHideLastRow && Row() < RowCount() - 1 && Row() - TopRow() > VisibleRowCount())
        SetTopRow(TopRow() + 1);
    GotoBaseCell();
    return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    const bool result = TObjStringGrid::DoMouseWheelUp(Shift, MousePos);
    GotoBaseCell();
    return result;
}

// After a scroll, merged cells in the fixed columns (over the visible rows) and in the fixed rows
// (over the visible columns) are repainted. Their areas are then drawn against the new scroll
// position.
void TBaseGrid::TopLeftChanged()
{
    TObjStringGrid::TopLeftChanged();
    // The end is capped at the last row, so no index past the grid is tested.
    const Integer lastRow = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
    for (Integer c = 0; c < FixedCols(); ++c)
        for (Integer r = TopRow(); r <= lastRow; ++r)
            if (IsMergedCell(c, r))
                RepaintCell(c, r);
    const Integer lastCol = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
    for (Integer r = 0; r < FixedRows(); ++r)
        for (Integer c = LeftCol(); c <= lastCol; ++c)
            if (IsMergedCell(c, r))
                RepaintCell(c, r);
}
