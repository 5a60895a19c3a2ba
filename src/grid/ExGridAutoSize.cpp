// TExStringGrid: columns and rows sized to their contents, columns scaled
// to fill the grid's width, the client area sized to the cells, running
// numbers written into a column or a row.

#include "grid/ExGrid.h"

#include <cmath>

#include "grid/ExGridCellGraphic.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

// Sizes the string grid's columns and rows to the text and graphics in their cells, stretches
// columns to fill the grid's width, fits the client area to the cells and writes running numbers.
// Every method works by calling back into the grid that derives from this part, which Grid()
// reaches by a static downcast. DoAutoSizeCol and DoAutoSizeRow measure one column or row, keep
// the largest cell, add padding and grid lines, and clamp the result with LimitAutoSize.
// AutoSizeCol and AutoSizeRow wrap them with the grid's grow-only setting and an extra padding,
// and the plural methods loop over them. Row and cell measuring set the grid canvas's font and
// colours for each cell, so the canvas is left holding the last measured cell's font.
TExStringGrid& TExGridAutoSize::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridAutoSize::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Horizontal padding is XYOffset.X once when the offset applies only at the top-left, and twice
// otherwise, once for each side; with an offset of 3 that is 3 or 6.
Integer TExGridAutoSize::GetXPadding() const
{
    const TExStringGrid& G = Grid();
    return G.XYOffsetTopLeftOnly() ? G.XYOffset().X : 2 * G.XYOffset().X;
}

Integer TExGridAutoSize::GetYPadding() const
{
    const TExStringGrid& G = Grid();
    return G.XYOffsetTopLeftOnly() ? G.XYOffset().Y : 2 * G.XYOffset().Y;
}

// ------------------------------------------------------------- columns

void TExGridAutoSize::DoAutoSizeCol(Integer ACol, bool GrowOnly)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ACol >= G.ColCount())
        return;
    // R, the real column, is used for cell contents, graphics and merges. ACol, the displayed
    // column, is used for widths, text measuring, the filter and the sort indicator.
    const Integer R = G.DisplToRealCol(ACol);
    Integer from = 0, to = G.RowCount() - 1;
    // The column's row mode picks the rows to measure: arNormal takes only the body rows between
    // the fixed header and the footers, arFixed takes only the fixed header rows, and any other
    // mode takes every row. Under arFixed with no fixed rows, to is -1, nothing is measured and M
    // stays 0.
    switch (G.FColumnSize->Rows()) {
    case arNormal:
        from = G.FixedRows();
        to = G.RowCount() - G.FixedFooters() - 1;
        break;
    case arFixed:
        to = G.FixedRows() - 1;
        break;
    default:
        break;
    }
    Integer M = 0;
    for (Integer r = std::max(from, 0); r <= to; ++r) {
        // A horizontally merged cell is skipped so that the width of its whole span does not widen
        // this one column.
        if (G.IsXMergedCell(R, r))
            continue;
        // A cell's need is its graphic width plus its text width, plus fixed extras: 16 for an
        // always-visible combo arrow, 12 for the automatic filter drop-down on the filter row, and
        // 10 for the sort indicator of the sorted column.
        Integer W = G.GetCellGraphicSize(R, r).X + G.CalcCellTextSize(R, ACol, false, false, r).X;
        if (G.HasComboBox(R, r) && G.ControlLook()->DropDownAlwaysVisible())
            W += 16;
        if (G.FilterDropDownAuto() && r == G.FilterDropDownRow() && G.GetColumnFilter(ACol))
            W += 12;
        if (G.IsSortIndicatorCell(ACol, r) && ACol == G.FSortSettings->Column)
            W += 10;
        // A graphic aligned haFull replaces the whole sum, including the extras, with the graphic
        // width less two times (line width + 1) and one X offset.
        if (const TCellGraphic* g = G.GetCellGraphic(R, r); g != nullptr && g->CellHAlign == haFull)
            W = G.GetCellGraphicSize(R, r).X - 2 * (G.GridLineWidth() + 1) - G.XYOffset().X;
        M = std::max(M, W);
    }
    // Worked example: M = 50, X padding 6, grid line width 1 gives 50 + 6 + 2 + 2 = 60.
    Integer width = M + GetXPadding() + 2 * G.GridLineWidth() + 2;
    // Grow-only compares the current width with the unclamped width, so a column that is already
    // wide enough is left as it is.
    if (GrowOnly && G.ColWidths(ACol) >= width)
        return;
    // The grid is told the unclamped width before SetColWidths stores the clamped one.
    G.UpdateAutoColumnSize(ACol, width);
    G.SetColWidths(ACol, LimitAutoSize(width, G.MinColWidth(), G.MaxColWidth()));
}

void TExGridAutoSize::AutoSizeCol(Integer ACol, Integer Padding)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ACol >= G.ColCount())
        return;
    DoAutoSizeCol(ACol, G.SizeGrowOnly());
    // Padding is added after auto-sizing and clamped again. It is added even when grow-only left
    // the width unchanged.
    if (Padding != 0)
        G.SetColWidths(ACol, LimitAutoSize(G.ColWidths(ACol) + Padding, G.MinColWidth(), G.MaxColWidth()));
}

void TExGridAutoSize::AutoSizeColumns(bool DoFixedCols, Integer Padding)
{
    TExStringGrid& G = Grid();
    // Without DoFixedCols, both the left fixed columns and the fixed right columns are skipped.
    const Integer from = DoFixedCols ? 0 : G.FixedCols();
    const Integer to = DoFixedCols ? G.ColCount() - 1 : G.ColCount() - G.FixedRightCols() - 1;
    for (Integer c = from; c <= to; ++c)
        AutoSizeCol(c, Padding);
}

// ----------------------------------------------------------------- rows

void TExGridAutoSize::DoAutoSizeRow(Integer ARow, bool GrowOnly, Integer Padding)
{
    TExStringGrid& G = Grid();
    if (ARow < 0 || ARow >= G.RowCount())
        return;
    TCanvas* canvas = G.Canvas();
    Integer M = 0;
    for (Integer c = 0; c < G.ColCount(); ++c) {
        const Integer R = G.DisplToRealCol(c);
        if (G.IsYMergedCell(R, ARow) || G.IsIgnoredColumn(R))
            continue;
        // The font is chosen per cell (FixedFont for fixed rows or columns), GetCellColor may
        // adjust it, and the zoom factor is added to its size. The measured height therefore
        // follows the font the cell is drawn with.
        canvas->SetFont(ARow < G.FixedRows() || c < G.FixedCols() ? G.FixedFont() : G.Font());
        G.GetCellColor(c, ARow, TGridDrawState(), canvas->Brush(), canvas->Font());
        canvas->Font()->SetSize(canvas->Font()->Size() + G.ZoomFactor());
        Integer T = G.GetCellTextSize(R, ARow, false, G.WordWrap()).Y;
        Integer Gh = G.CalcCellGraphicSize(R, ARow, Padding).Y;
        const TCellGraphic* g = G.GetCellGraphic(R, ARow);
        if (g != nullptr) {
            // A graphic aligned vaFull contributes DefaultRowHeight only when the cell has no
            // text; otherwise it contributes nothing and the text decides.
            if (g->CellVAlign == vaFull)
                Gh = T == 0 ? G.DefaultRowHeight() : 0;
            // Data and virtual check boxes with a graphic height drop their text height, so only
            // the box counts.
            if ((g->CellType == ctDataCheckBox || g->CellType == ctVirtCheckBox) && Gh > 0)
                T = 0;
        }
        Integer H = T + Gh;
        // A merged cell that is not the base of its merge contributes no height.
        if (G.IsMergedNonBaseCell(R, ARow))
            H = 0;
        // Any check box or radio button cell yields exactly DefaultRowHeight. This comes last, so
        // it overrides the measured and merged cases above.
        if (g != nullptr
            && (g->CellType == ctCheckBox || g->CellType == ctDataCheckBox || g->CellType == ctVirtCheckBox
                || g->CellType == ctRadioButton))
            H = G.DefaultRowHeight();
        M = std::max(M, H);
    }
    // Worked example: M = 16, Y offset 2, line width 1. When the offset applies only at the
    // top-left: 16 + 2 + 2 + 2 = 22. Otherwise: 16 + 4 + 2 + 0 = 22.
    Integer height = M + GetYPadding() + 2 * G.GridLineWidth() + (G.XYOffsetTopLeftOnly() ? 2 : 0);
    if (GrowOnly && G.RowHeights(ARow) >= height)
        return;
    G.SetRowHeights(ARow, LimitAutoSize(height, G.MinRowHeight(), G.MaxRowHeight()));
}

void TExGridAutoSize::AutoSizeRow(Integer ARow, Integer Padding)
{
    TExStringGrid& G = Grid();
    if (ARow < 0 || ARow >= G.RowCount())
        return;
    DoAutoSizeRow(ARow, G.SizeGrowOnly(), Padding);
    if (Padding != 0)
        G.SetRowHeights(ARow, LimitAutoSize(G.RowHeights(ARow) + Padding, G.MinRowHeight(), G.MaxRowHeight()));
}

Integer TExGridAutoSize::GetRowLineCount(Integer ARow)
{
    TExStringGrid& G = Grid();
    // Without multiline cells, or with no columns, every row counts as one line. Otherwise the row
    // takes the most lines of any displayed column, and never fewer than 1.
    if (G.ColCount() <= 0 || !G.MultilineCells())
        return 1;
    Integer n = 1;
    for (Integer c = 0; c < G.ColCount(); ++c)
        n = std::max(n, LineCount(G.Cells(G.DisplToRealCol(c), ARow), true));
    return n;
}

void TExGridAutoSize::SizeRowToLines(Integer ARow, Integer Lines, Integer Extra)
{
    TExStringGrid& G = Grid();
    TCanvas* canvas = G.Canvas();
    // GetCellColor for the first non-fixed column sets the canvas font, so the sample text's
    // height is one line in that column's font.
    G.GetCellColor(G.FixedCols(), ARow, TGridDrawState(), canvas->Brush(), canvas->Font());
    const Integer L = canvas->TextHeight(QStringLiteral("gh"));
    // Each line gets its text height plus an eighth. With L = 16, three lines and Extra 4, that
    // gives 4 + 3 × 18 = 58 before clamping.
    G.SetRowHeights(ARow, LimitAutoSize(Extra + Lines * (L + L / 8), G.MinRowHeight(), G.MaxRowHeight()));
}

void TExGridAutoSize::AutoSizeRows(bool DoFixedRows, Integer Padding)
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0)
        return;
    for (Integer r = DoFixedRows ? 0 : G.FixedRows(); r < G.RowCount(); ++r) {
        // With word wrap, each cell is measured and Padding is added afterwards. Without it, the
        // height follows from the line count, with Padding as the fixed extra.
        if (G.WordWrap()) {
            AutoSizeRow(r, 0);
            if (Padding != 0)
                G.SetRowHeights(r, LimitAutoSize(G.RowHeights(r) + Padding, G.MinRowHeight(), G.MaxRowHeight()));
        } else {
            SizeRowToLines(r, GetRowLineCount(r), Padding);
        }
    }
    // Scroll bars are updated once, after every row height has changed.
    G.UpdateScrollBars(true);
}

// ------------------------------------------------------------ all cells

void TExGridAutoSize::AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY)
{
    TExStringGrid& G = Grid();
    TCanvas* canvas = G.Canvas();
    // The catch pairs EndUpdate with BeginUpdate when measuring throws, then rethrows, so the grid
    // never stays in update mode.
    G.BeginUpdate();
    try {
        for (Integer c = DoFixedCells ? 0 : G.FixedCols(); c < G.ColCount(); ++c) {
            const Integer R = G.DisplToRealCol(c);
            // With grow-only, C starts at the current width, so the column can only widen.
            // Otherwise C starts at 0, and the first cell's need may narrow the column before
            // later cells widen it.
            Integer C = G.SizeGrowOnly() ? G.ColWidths(c) : 0;
            for (Integer r = DoFixedCells ? 0 : G.FixedRows(); r < G.RowCount(); ++r) {
                canvas->SetFont(c < G.FixedCols() || r < G.FixedRows() ? G.FixedFont() : G.Font());
                G.GetCellColor(c, r, TGridDrawState(), canvas->Brush(), canvas->Font());
                const TPoint g = G.GetCellGraphicSize(R, r);
                const TPoint t = G.GetCellTextSize(R, r, false, false);
                // Unlike GetXPadding, the X and Y offsets are added only once here, alongside the
                // caller's padding.
                const Integer w = t.X + g.X + PaddingX + G.XYOffset().X;
                const Integer h = t.Y + g.Y + PaddingY + G.XYOffset().Y;
                if (!G.IsXMergedCell(R, r) && w > C) {
                    // The clamped width is compared again because MaxColWidth can cap it at or
                    // below the width already set.
                    const Integer w2 = LimitAutoSize(w, G.MinColWidth(), G.MaxColWidth());
                    if (w2 > C) {
                        G.SetColWidths(c, w2);
                        C = w2;
                    }
                }
                // Row heights only ever grow here, whatever the grow-only setting: each cell is
                // compared with the row's current height.
                if (!G.IsYMergedCell(R, r) && h > G.RowHeights(r)) {
                    const Integer h2 = LimitAutoSize(h, G.MinRowHeight(), G.MaxRowHeight());
                    if (h2 > G.RowHeights(r))
                        G.SetRowHeights(r, h2);
                }
            }
        }
    } catch (...) {
        G.EndUpdate();
        throw;
    }
    G.EndUpdate();
}

// ---------------------------------------------------------- fit to width

void TExGridAutoSize::AutoFitColumns(bool DoFixedCells)
{
    TExStringGrid& G = Grid();
    // The vertical scroll bar's width is reserved when that bar is forced or when there are more
    // rows than fit.
    const Integer S = (G.ScrollBarAlways() == saVert
                       || (G.ScrollBars() != ssNone && G.VisibleRowCount() + G.FixedRows() < G.RowCount()))
                          ? GetSystemMetrics(SM_CXVSCROLL)
                          : 0;
    const Integer B = G.BorderStyle() == bsSingle ? 4 : 0;
    Integer from = 0, to = G.ColCount() - 1, A = G.Width();
    // Without fixed cells, the widths of the left and right fixed columns are taken out of the
    // room A, and only the columns between them are scaled.
    if (!DoFixedCells) {
        from = G.FixedCols();
        to = G.ColCount() - G.FixedRightCols() - 1;
        for (Integer c = 0; c < G.FixedCols(); ++c)
            A -= G.ColWidths(c);
        for (Integer c = to + 1; c < G.ColCount(); ++c)
            A -= G.ColWidths(c);
    }
    // Grid lines take one line width per non-fixed column. When fixed cells are included and
    // goFixedVertLine is set, one more pixel is taken per fixed column.
    Integer lines =
        (G.Options() & goVertLine) != 0 ? G.GridLineWidth() * (G.ColCount() - G.FixedCols() - G.FixedRightCols()) : 0;
    if ((G.Options() & goFixedVertLine) != 0 && DoFixedCells)
        lines += G.FixedCols() + G.FixedRightCols();
    if (G.ColCount() < 2) {
        // A single column takes the whole width, less the scroll bar and 5.
        G.SetColWidths(0, std::max(0, G.Width() - S - 5));
    } else {
        Integer sum = 0;
        for (Integer c = from; c <= to; ++c)
            sum += G.ColWidths(c);
        // Nothing to scale in proportion: the room is shared out evenly.
        if (sum <= 0) {
            const Integer n = to - from + 1;
            if (n <= 0)
                return;
            for (Integer c = from; c <= to; ++c)
                G.SetColWidths(c, std::max(0, (A - S - B - lines) / n));
            // sum becomes the new total of the evenly shared widths, and at least 1, so the
            // division below cannot be by zero.
            sum = std::max(1, n * std::max(0, (A - S - B - lines) / n));
        }
        // The early exit compares with the room before grid lines, while the scale below uses the
        // room after them.
        if (sum == A - S - B)
            return;
        // Worked example: widths 100 and 50 (sum 150) with 300 to fill give f = 2 and T = 300.
        // Each column then becomes width × T / sum, giving 200 and 100.
        const double f = double(A - S - B - lines) / sum;
        double T = 0;
        for (Integer c = from; c <= to; ++c)
            T += std::nearbyint(G.ColWidths(c) * f);
        for (Integer c = from; c <= to; ++c)
            G.SetColWidths(c, Integer(std::nearbyint(G.ColWidths(c) * T / sum)));
    }
    // With no columns between the fixed ones, there is nothing to hand the leftover to.
    if (from > to)
        return;
    Integer newSum = 0, widest = from;
    for (Integer c = from; c <= to; ++c) {
        newSum += G.ColWidths(c);
        if (G.ColWidths(c) > G.ColWidths(widest))
            widest = c;
    }
    // rest is what rounding left over, and can be negative. Grid lines are not subtracted here, so
    // their room is given back to the columns. Worked example: rest 7 over N = 3 columns gives
    // each column 2, and the last 1 goes to the widest.
    Integer rest = A - (newSum + S + B);
    const Integer N = to - from + 1;
    if (N >= 2 && N < rest) {
        const Integer each = rest / N;
        for (Integer c = from; c <= to; ++c)
            G.SetColWidths(c, G.ColWidths(c) + each);
        rest -= N * each;
    }
    // The widest column takes the remainder, but its width never drops below 0.
    G.SetColWidths(widest, std::max(0, G.ColWidths(widest) + rest));
}

// ------------------------------------------------------- client to cells

void TExGridAutoSize::SizeToCols()
{
    TExStringGrid& G = Grid();
    Integer w = 0;
    for (Integer c = 0; c < G.ColCount(); ++c)
        w += G.ColWidths(c);
    // The client width becomes the plain sum of all column widths. Grid lines are not added.
    G.SetClientWidth(w);
}

void TExGridAutoSize::SizeToRows()
{
    TExStringGrid& G = Grid();
    Integer h = 0;
    for (Integer r = 0; r < G.RowCount(); ++r)
        h += G.RowHeights(r);
    G.SetClientHeight(h);
}

void TExGridAutoSize::SizeToCells()
{
    TExStringGrid& G = Grid();
    const TScrollStyle bars = G.ScrollBars();
    // Scroll bars are switched off while the client is resized and are restored afterwards.
    G.SetScrollBars(ssNone);
    SizeToCols();
    SizeToRows();
    G.SetScrollBars(bars);
}

// -------------------------------------------------------------- numbering

void TExGridAutoSize::AutoNumberCol(Integer ACol)
{
    TExStringGrid& G = Grid();
    if (G.RowCount() <= 0)
        return;
    // Footer rows are left out of the numbering.
    const Integer last = G.RowCount() - G.FixedFooters() - 1;
    // Numbering starts AutoNumberStart rows into the body, and n counts body rows from 1, plus the
    // offset. Worked example: 1 fixed row, last = 5, start 0, offset 0 gives rows 1..5 numbered
    // 1..5. Descending writes to the mirrored row, so row 5 gets 1.
    for (Integer i = G.FixedRows() + G.AutoNumberStart(); i <= last; ++i) {
        const Integer n = i - G.FixedRows() + 1 + G.AutoNumberOffset();
        G.SetInts(ACol, G.AutoNumberDirection() == sdAscending ? i : G.FixedRows() + last - i, n);
    }
}

void TExGridAutoSize::AutoNumberRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.ColCount() <= 0)
        return;
    // Fixed right columns are left out. The numbering follows the same scheme as AutoNumberCol,
    // across columns.
    const Integer last = G.ColCount() - G.FixedRightCols() - 1;
    for (Integer i = G.FixedCols() + G.AutoNumberStart(); i <= last; ++i) {
        const Integer n = i - G.FixedCols() + 1 + G.AutoNumberOffset();
        G.SetInts(G.AutoNumberDirection() == sdAscending ? i : G.FixedCols() + last - i, ARow, n);
    }
}

Integer TExGridAutoSize::MaxColumnLineLength(Integer ACol)
{
    TExStringGrid& G = Grid();
    Integer longest = 0;
    for (Integer r = 0; r < G.RowCount(); ++r) {
        QString s = G.Cells(ACol, r);
        // SaveCell is given the cell text before it is split into lines.
        G.SaveCell(ACol, r, s);
        // Each pass measures the line ExtractLine returns. For multiline cells the loop repeats
        // until s is empty; otherwise only one line is measured. The result is a QString length in
        // UTF-16 units, not pixels.
        do {
            longest = std::max(longest, Integer(ExtractLine(s, true).length()));
        } while (G.MultilineCells() && !s.isEmpty());
    }
    return longest;
}
