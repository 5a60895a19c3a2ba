// The string grid's print engine: column widths on paper, fitting to the
// page width, pages across (columns) and down (rows), repeated fixed rows
// and columns, the header and footer texts and the page lines.

#include "grid/printing/ExGridPrintingRun.h"

#include <QStringList>
#include <cmath>

#include "grid/EsgHTMLE.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Printers.h"
#include "platform/Text.h"

namespace {

// True for the three header positions; CalcPageAreas and DrawPageTexts use it to decide whether
// the header band holds any text.
bool AtTop(TPrintPosition P) { return P == ppTopLeft || P == ppTopRight || P == ppTopCenter; }
// True for the three footer positions, the counterpart of AtTop.
bool AtBottom(TPrintPosition P) { return P == ppBottomLeft || P == ppBottomRight || P == ppBottomCenter; }

// Sets a font's height on paper from its point size.
void MapFont(TExStringGrid* G, TFont* F)
{
    // Printing draws in paper units, so the point size goes through the grid's own height mapping;
    // each font taken from the grid or the settings in this file is followed by this call.
    F->SetHeight(G->MapFontHeight(F->Size()));
}

// The body font of the print: the grid's own or the print settings'.
void BodyFont(TExStringGrid* G, TFont* Out)
{
    // UseDisplayFont picks the grid's screen font, otherwise the font held in the print settings;
    // Out takes on its attributes.
    Out->Assign(G->PrintSettings()->UseDisplayFont ? G->Font() : G->PrintSettings()->Font());
}

} // namespace

// ------------------------------------------------------------ selected only

bool TExGridPrinting::IsPrintedRow(Integer ARow)
{
    // Every row prints unless a run is active with SelectedOnly. Fixed rows pass when
    // FixedCellsAlways is set. With disjunct row selection the row's own RowSelect flag decides,
    // looked up by RealRowIndex only when RowSelectPersistent is on. Otherwise the row must lie in
    // the selection's Top..Bottom, both ends included.
    TExStringGrid& G = Grid();
    if (!FPrintRun || !FPrintRun->SelectedOnly)
        return true;
    if (ARow < G.FixedRows() && G.FPrintSettings->FixedCellsAlways)
        return true;
    if (G.FMouseActions->DisjunctRowSelect()) {
        const Integer r = G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(ARow) : ARow;
        return G.RowSelect(r);
    }
    const TGridRect sel = G.Selection();
    return ARow >= sel.Top && ARow <= sel.Bottom;
}

bool TExGridPrinting::IsPrintedCol(Integer ACol)
{
    // Mirrors IsPrintedRow for columns, with one difference in order: under disjunct row selection
    // every column prints, and that test comes before the fixed-column test. With disjunct column
    // selection each column's ColSelect flag decides, otherwise the selection's Left..Right,
    // inclusive.
    TExStringGrid& G = Grid();
    if (!FPrintRun || !FPrintRun->SelectedOnly)
        return true;
    if (G.FMouseActions->DisjunctRowSelect())
        return true;
    if (ACol < G.FixedCols() && G.FPrintSettings->FixedCellsAlways)
        return true;
    if (G.FMouseActions->DisjunctColSelect())
        return G.ColSelect(ACol);
    const TGridRect sel = G.Selection();
    return ACol >= sel.Left && ACol <= sel.Right;
}

// ------------------------------------------------------------ column widths

void TExGridPrinting::CalcPrintColumnWidths()
{
    // Fills MaxWidths with each printed column's paper width, then may scale the widths to the
    // page and let OnPrintSetColumnWidth override each. FPrintRun must be set, since IsPrintedCol
    // and run.S, run.W and run.ScreenToPrint come from it; PrintGridPages calls this once, before
    // it cuts pages.
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    // Columns past MAX_COLUMNS - 1 are never measured or laid out, so the right edge is clamped.
    const Integer last = std::min(G.FPrintRect.Right, MAX_COLUMNS - 1);
    for (Integer c = 0; c <= MAX_COLUMNS; ++c)
        G.MaxWidths[size_t(c)] = 0;
    G.Fontscalefactor = 1.0;
    const auto measure = [&](Integer c) {
        if (!IsPrintedCol(c))
            return;
        // NoAutoSize takes the screen column width in paper units, e.g. 96 pixels at 96 ppi times
        // 254/96 gives 254, one inch in tenths of a millimetre.
        if (G.FPrintSettings->NoAutoSize) {
            G.MaxWidths[size_t(c)] = Integer(std::lround(G.ColWidths(c) * run.ScreenToPrint));
            return;
        }
        Integer widest = 0;
        const auto row = [&](Integer r) {
            // With UseFixedWidth each visited row yields FixedWidth, so the column gets FixedWidth
            // whatever its contents.
            if (G.FPrintSettings->UseFixedWidth) {
                widest = std::max(widest, G.FPrintSettings->FixedWidth);
                return;
            }
            // Spans and cell sizes are looked up by the real column index, while MaxWidths stays
            // indexed by the displayed column c.
            const Integer rc = G.RealColIndex(c);
            if (G.CellSpan(rc, r).X > 0 || !G.IsBaseCell(rc, r))
                return; // cells of a wider merged area are not measured
            TPoint size;
            CalcPrintCellSize(rc, r, size);
            widest = std::max(widest, size.X);
        };
        // Fixed rows above the print range are measured too when they repeat on each page, so a
        // wide header cell widens its column.
        if (G.FPrintSettings->RepeatFixedRows)
            for (Integer r = 0; r < G.FixedRows() && r < G.FPrintRect.Top; ++r)
                row(r);
        // Only rows that will print count, so unselected rows do not widen a column in a
        // SelectedOnly run.
        for (Integer r = G.FPrintRect.Top; r <= G.FPrintRect.Bottom; ++r)
            if (IsPrintedRow(r))
                row(r);
        G.MaxWidths[size_t(c)] = widest;
    };
    // Fixed columns left of the print range are measured when they repeat on every strip.
    if (G.FPrintSettings->RepeatFixedCols)
        for (Integer c = 0; c < G.FixedCols() && c < G.FPrintRect.Left; ++c)
            measure(c);
    for (Integer c = G.FPrintRect.Left; c <= last; ++c)
        measure(c);

    // Fit to the page width.
    run.Scale = 1.0;
    // The factor is the page width left after margins and spacing, divided by the content width
    // without spacing; spacing S is not scaled. Example: W 2000, margins 100 each, three columns
    // of 500 with S 40: sum 1620, v 120, f = (2000-200-120)/(1620-120) = 1.12.
    if (G.FPrintSettings->FitToPage != fpNever) {
        Integer sum = 0;
        for (Integer c = G.FPrintRect.Left; c <= last; ++c)
            if (IsPrintedCol(c))
                sum += G.MaxWidths[size_t(c)] + run.S;
        const Integer v = (last - G.FPrintRect.Left + 1) * run.S;
        // When every column in range prints, sum equals v only if all widths are zero; the test
        // keeps the division from having a zero divisor.
        if (sum != v) {
            double f = double(run.W - G.FPrintSettings->RightSize - G.FPrintSettings->LeftSize - v) / double(sum - v);
            // fpShrink only ever reduces and fpGrow only ever enlarges; a factor in the other
            // direction falls back to 1.
            if ((f > 1 && G.FPrintSettings->FitToPage == fpShrink) || (f < 1 && G.FPrintSettings->FitToPage == fpGrow))
                f = 1;
            // fpCustom hands the factor to OnFitToPage, which may change f or veto scaling through
            // allow.
            if (G.FPrintSettings->FitToPage == fpCustom && f != 1) {
                bool allow = true;
                if (G.OnFitToPage)
                    G.OnFitToPage(&G, f, allow);
                if (!allow)
                    f = 1;
            }
            // A factor of zero or less is ignored. Widths are truncated, so scaled columns may
            // total a little less than the page; columns before FPrintRect.Left, such as repeated
            // fixed columns, keep their unscaled widths.
            if (f != 1 && f > 0) {
                for (Integer c = G.FPrintRect.Left; c <= last; ++c)
                    G.MaxWidths[size_t(c)] = Integer(std::trunc(G.MaxWidths[size_t(c)] * f));
                run.Scale = f;
            }
        }
    }
    // The handler sees each width after fitting and may replace it; it is offered the same range
    // as fitting, so columns before FPrintRect.Left are not passed to it.
    if (G.OnPrintSetColumnWidth)
        for (Integer c = G.FPrintRect.Left; c <= last; ++c) {
            Integer w = G.MaxWidths[size_t(c)];
            G.OnPrintSetColumnWidth(&G, c, w);
            G.MaxWidths[size_t(c)] = w;
        }
}

// ------------------------------------------------------------ page areas

void TExGridPrinting::CalcPageAreas(bool MeasureTitle)
{
    // Sets run.T, the height above the body taken by header texts and title, and run.Bt, the
    // height kept free for the footer. E8 (an eighth of a body line), Hh and Hf (header and footer
    // line heights) must already be set by PrintGridPages. TitleHeight is reset on each call and
    // measured only when MeasureTitle is true, so later pages reserve no HTML title space.
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    const TPrintSettings* ps = G.FPrintSettings.get();
    const Integer lines = ps->TitleLines()->Count();
    const bool top = AtTop(ps->Time) || AtTop(ps->Date) || AtTop(ps->PageNr) || AtTop(ps->Title);
    const bool bottom = AtBottom(ps->Time) || AtBottom(ps->Date) || AtBottom(ps->PageNr) || AtBottom(ps->Title);
    run.TitleHeight = 0;
    if (top) {
        run.T = run.E8 + run.Hh + ps->HeaderSize;
        // Extra title space is reserved only when the title comes from TitleLines, that is
        // TitleText is empty, and sits in the header; TitleText is joined into the single header
        // line instead.
        if (lines > 0 && AtTop(ps->Title) && ps->TitleText.isEmpty()) {
            if (run.TitleIsHTML) {
                if (MeasureTitle) {
                    // The title's height in the header font, laid out across the page.
                    TFont* f = run.Canvas->Font();
                    // The canvas font is saved and restored around the measurement so the caller's
                    // font survives it.
                    TFont keep;
                    keep.Assign(f);
                    f->Assign(ps->HeaderFont());
                    MapFont(&G, f);
                    TMiniHTMLRequest request;
                    request.MeasureOnly = true;
                    request.Printing = true;
                    TMiniHTMLResult result;
                    run.Canvas->SetUpright(true);
                    RenderMiniHTML(run.Canvas,
                                   ps->TitleLines()->Text().remove(QLatin1Char('\r')).remove(QLatin1Char('\n')),
                                   TRect(ps->LeftSize, 0, run.W, 65535), request, result);
                    run.Canvas->SetUpright(false);
                    f->Assign(&keep);
                    run.TitleHeight = result.Height;
                    // HeaderSize is added a second time, as space below the measured title.
                    run.T += run.TitleHeight + ps->HeaderSize;
                }
            } else {
                // Plain title lines: the first shares the header line and each further line adds
                // one header line, e.g. 3 lines with Hh 40 add 80.
                run.T += (lines - 1) * run.Hh;
            }
        }
    } else {
        run.T = ps->HeaderSize;
    }
    if (bottom) {
        // With footer texts, two footer lines with padding plus FooterSize are reserved, e.g. E8
        // 6, Hf 40, FooterSize 50 give 2*(6+40)+50 = 142; without footer texts only one line.
        run.Bt = 2 * (run.E8 + run.Hf) + ps->FooterSize;
        // Each title line after the first adds one footer line height when the title is at the
        // bottom.
        if (AtBottom(ps->Title) && ps->TitleText.isEmpty() && lines > 1)
            run.Bt += (lines - 1) * run.Hf;
    } else {
        run.Bt = run.E8 + run.Hf + ps->FooterSize;
    }
}

// ------------------------------------------------------------ page numbers and texts

QString TExGridPrinting::GetPageNumberText()
{
    // Once some strip cannot hold all columns (TwoPartNumbers), pages are numbered down-across,
    // e.g. "2-3" for the second page down in the third strip. Otherwise the page number is shifted
    // by PageNumberOffset and followed by the separator and the total, e.g. page 4 of 10 with
    // separator " / " and no offsets gives "4 / 10".
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    QString text;
    if (run.TwoPartNumbers) {
        text = QString::number(run.PageDown) + QLatin1Char('-') + QString::number(run.PageAcross);
        // PrintGetPageNum receives both parts and can replace the text.
        PrintGetPageNum(run.PageDown, run.PageAcross, text);
        return text;
    }
    text = QString::number(run.PageNr() + G.FPrintSettings->PageNumberOffset);
    // Pages is the total passed in by the caller; with 0 or 1 only the page's own number is shown.
    if (!G.FPrintSettings->PageNumSep.isEmpty() && run.Pages > 1)
        text += G.FPrintSettings->PageNumSep + QString::number(run.Pages + G.FPrintSettings->MaxPagesOffset);
    PrintGetPageNum(run.PageNr(), run.PageAcross, text);
    return text;
}

// Writes time, date, page number and title into the header and footer slots and returns the height
// an HTML title took, which PrintGridPages subtracts from the body's start y. Colour and fonts are
// switched for header and footer, then restored to the body font and solid brush set up by
// PrintGridPages.
Integer TExGridPrinting::DrawPageTexts()
{
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    const Integer nr = run.PageNr();
    if (!run.Drawing() || nr < G.FPrintPageFrom || nr > G.FPrintPageTo)
        return run.PageDown == 1 && run.PageAcross == 1 ? run.TitleHeight : 0;
    const TPrintSettings* ps = G.FPrintSettings.get();
    TCanvas* C = run.Canvas;
    // One text per position (index = TPrintPosition).
    QString texts[7];
    const auto add = [&](TPrintPosition P, const QString& Piece) {
        if (P == ppNone)
            return;
        QString& t = texts[P];
        // Left slots put each new piece in front, the others after; the joining space is added
        // even to an empty slot, so the time alone at top left reads like "12:30 ".
        if (P == ppTopLeft || P == ppBottomLeft)
            t = Piece + QLatin1Char(' ') + t;
        else
            t = t + QLatin1Char(' ') + Piece;
    };
    // One time stamp serves both time and date, so the two agree.
    const TDateTime now = Now();
    add(ps->Time, FormatDateTime(QStringLiteral("hh:nn"), now));
    add(ps->Date, FormatDateTime(ps->DateFormat, now));
    // Prefix and suffix are joined with spaces even when they are empty.
    add(ps->PageNr, ps->PagePrefix + QLatin1Char(' ') + GetPageNumberText() + QLatin1Char(' ') + ps->PageSuffix);
    if (!ps->TitleText.isEmpty())
        add(ps->Title, ps->TitleText);

    Integer htmlHeight = 0;
    const bool titleTop = AtTop(ps->Title);
    QStringList furtherLines;
    // TitleLines are used only when TitleText is empty and the title has a position.
    if (ps->TitleText.isEmpty() && ps->Title != ppNone && ps->TitleLines()->Count() > 0) {
        if (run.TitleIsHTML) {
            // The concatenated lines as one mini-HTML title band.
            QString html;
            for (Integer i = 0; i < ps->TitleLines()->Count(); ++i)
                html += ps->TitleLines()->Strings(i);
            C->Font()->Assign(ps->HeaderFont());
            MapFont(&G, C->Font());
            // The header band starts HeaderSize below the top edge, since y values fall going down
            // the page; the footer band sits between the body end run.B and FooterSize above it.
            const TRect band = titleTop ? TRect(ps->LeftSize, -ps->HeaderSize, run.W, -ps->HeaderSize - 65535)
                                        : TRect(ps->LeftSize, run.B + ps->FooterSize, run.W, run.B);
            TMiniHTMLRequest request;
            request.Printing = true;
            request.Images = G.FGridImages;
            TMiniHTMLResult result;
            C->SetUpright(true);
            RenderMiniHTML(C, html, C->UprightRect(band), request, result);
            C->SetUpright(false);
            // Only the very first page reports the height, matching CalcPageAreas, which measures
            // the title only there.
            htmlHeight = run.PageDown == 1 && run.PageAcross == 1 ? result.Height : 0;
        } else {
            // Plain title: the first line merges into its slot's text like the other pieces, and
            // each later line is written on its own line below it.
            QString& t = texts[ps->Title];
            const QString first = ps->TitleLines()->Strings(0);
            if (!t.isEmpty() && !first.isEmpty())
                t = (ps->Title == ppTopLeft || ps->Title == ppBottomLeft) ? first + QLatin1Char(' ') + t
                                                                          : t + QLatin1Char(' ') + first;
            else if (t.isEmpty())
                t = first;
            for (Integer i = 1; i < ps->TitleLines()->Count(); ++i)
                furtherLines << ps->TitleLines()->Strings(i);
        }
    }

    C->Brush()->SetStyle(bsClear);
    // Right slots end RightSize plus a further 20 units from the page width; centred slots centre
    // on the whole page width, not between the margins.
    const auto xOf = [&](TPrintPosition P, const QString& Text) {
        const Integer w = C->TextWidth(Text);
        switch (P) {
        case ppTopLeft:
        case ppBottomLeft: return ps->LeftSize;
        case ppTopRight:
        case ppBottomRight: return run.W - w - ps->RightSize - 20;
        default: return (run.W - w) / 2;
        }
    };
    const auto write = [&](TPrintPosition P, Integer Y) {
        if (!texts[P].isEmpty())
            C->TextOut(xOf(P, texts[P]), Y, texts[P]);
    };
    C->Font()->Assign(ps->HeaderFont());
    MapFont(&G, C->Font());
    // Header texts share one baseline; extra title lines step down by Hh each.
    const Integer topY = -ps->HeaderSize;
    for (TPrintPosition P : {ppTopLeft, ppTopRight, ppTopCenter})
        write(P, topY);
    if (titleTop)
        for (qsizetype i = 0; i < furtherLines.size(); ++i)
            C->TextOut(xOf(ps->Title, furtherLines[i]), topY - Integer(i + 1) * run.Hh, furtherLines[i]);
    C->Font()->Assign(ps->FooterFont());
    MapFont(&G, C->Font());
    // Footer texts sit a line above the footer band's bottom edge; extra title lines step down by
    // Hf each.
    const Integer bottomY = run.B + ps->FooterSize + run.E8 + run.Hf;
    for (TPrintPosition P : {ppBottomLeft, ppBottomRight, ppBottomCenter})
        write(P, bottomY);
    if (AtBottom(ps->Title))
        for (qsizetype i = 0; i < furtherLines.size(); ++i)
            C->TextOut(xOf(ps->Title, furtherLines[i]), bottomY - Integer(i + 1) * run.Hf, furtherLines[i]);
    BodyFont(&G, C->Font());
    MapFont(&G, C->Font());
    C->Brush()->SetStyle(bsSolid);
    return htmlHeight;
}

// ------------------------------------------------------------ lines and page turns

void TExGridPrinting::DrawPageBorders(Integer FromCol, Integer ToCol, Integer Y)
{
    // Draws the frame and lines chosen by Borders for the current page: from the body top (below
    // the header and TitleSpacing) to half of E8 under y, the end of the last printed row, and
    // across the indents of this strip's columns. Pages outside the requested range and runs that
    // do not draw get none.
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    const Integer nr = run.PageNr();
    if (!run.Drawing() || nr < G.FPrintPageFrom || nr > G.FPrintPageTo)
        return;
    TCanvas* C = run.Canvas;
    const TPrintBorders b = G.FPrintSettings->Borders;
    // With repeated fixed columns the frame starts at the first fixed column's indent, otherwise
    // at the strip's first column.
    const Integer left = run.RepeatCols ? G.Indents[0] : G.Indents[size_t(FromCol)];
    const Integer right = G.Indents[size_t(ToCol + 1)];
    const Integer top = -run.T - G.FPrintSettings->TitleSpacing;
    const Integer bottom = Y + run.E8 / 2;
    C->Pen()->SetColor(G.FPrintSettings->BorderColor);
    C->Pen()->SetStyle(G.FPrintSettings->BorderStyle);
    // pbDouble uses a pen of 10, the other styles 2, the same widths set at the start of the run.
    C->Pen()->SetWidth(b == pbDouble ? 10 : 2);
    if (b == pbAround || b == pbAroundVertical || b == pbAroundHorizontal) {
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(left, top, right, bottom);
        C->Brush()->SetStyle(bsSolid);
    }
    if (b == pbDouble || b == pbHorizontal || b == pbAroundHorizontal) {
        C->MoveTo(left, bottom);
        C->LineTo(right, bottom);
    }
    // Vertical lines are drawn only at the edges of the repeated fixed columns, indents
    // 0..FixedCols, so they mark where the fixed part ends.
    if ((b == pbDouble || b == pbVertical || b == pbAroundVertical) && run.RepeatCols)
        for (Integer c = 0; c <= G.FixedCols(); ++c) {
            C->MoveTo(G.Indents[size_t(c)], top);
            C->LineTo(G.Indents[size_t(c)], bottom);
        }
}

// Asks for a new sheet only when printing for real (Mode 1 with a printer) and both the finished
// and the next page lie in the requested range, so pages skipped before or after the range produce
// no blank sheets. The map mode is set after each call, whether or not a sheet was started.
void TExGridPrinting::StartNextPage()
{
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    const Integer finished = run.PageNr(), next = finished + 1;
    if (next >= G.FPrintPageFrom && next <= G.FPrintPageTo && run.Mode == 1 && run.Printer != nullptr
        && finished >= G.FPrintPageFrom && finished <= G.FPrintPageTo)
        run.Printer->NewPage();
    run.Canvas->SetMapMode(MM_LOMETRIC);
}

// ------------------------------------------------------------ the run

Integer TExGridPrinting::PrintGridPages(TCanvas* Canvas, Byte Mode, bool SelectedOnly, Integer Pages)
{
    // Lays out the print range in strips of columns that fit across a page, each strip split into
    // pages down, draws them in drawing modes and returns the page count. run lives on the stack
    // and FPrintRun points to it for the whole call; TRunScope puts the previous pointer back and
    // resets the font scale and row cache on any exit, including an exception.
    TExStringGrid& G = Grid();
    TPrintRun run;
    run.Canvas = Canvas;
    run.Mode = Mode;
    run.SelectedOnly = SelectedOnly;
    run.Pages = Pages;
    // 254 tenths of a millimetre make an inch, so this turns screen pixels into paper units.
    run.ScreenToPrint = 254.0 / ScreenPixelsPerInch;
    // Page turns go to the printer only when drawing on the printer's own canvas during a job.
    if (Mode == 1 && Canvas == Printer()->Canvas() && Printer()->Printing())
        run.Printer = Printer();
    struct TRunScope {
        TExStringGrid* G;
        TPrintRun* Saved;
        ~TRunScope()
        {
            G->FPrintRun = Saved;
            G->Fontscalefactor = 1.0;
            G->FPrintRowCacheRow = -1;
        }
    } scope{&G, FPrintRun};
    FPrintRun = &run;
    G.FPrintRowCacheRow = -1;
    G.Fontscalefactor = 1.0;

    // Page size in tenths of a millimetre.
    switch (Mode) {
    case 1: {
        const TRect clip = Canvas->ClipRect();
        run.W = clip.Right;
        run.B = clip.Bottom;
        break;
    }
    case 2:
        run.W = G.PrevRect.Right;
        // B is negative, as y falls down the page; in mode 2 both the bottom and top of the
        // preview rectangle enter it.
        run.B = -G.PrevRect.Bottom - G.PrevRect.Top;
        break;
    default: {
        // Other modes turn device pixels into tenths of a millimetre, e.g. 600 dpi gives kx 2.362,
        // so a width of 4724 pixels becomes 2000.
        const double kx = Canvas->DeviceDPIX() / 254.0, ky = Canvas->DeviceDPIY() / 254.0;
        run.W = Integer(std::lround(G.PrevRect.Width() / kx));
        run.B = -Integer(std::lround(G.PrevRect.Height() / ky));
        break;
    }
    }
    G.FPrintPageRect = TRect(0, 0, run.W, run.B);

    const TPrintSettings* ps = G.FPrintSettings.get();
    // Column spacing is zero with UseFixedWidth, otherwise ColumnSpacing plus 20.
    run.S = ps->UseFixedWidth ? 0 : ps->ColumnSpacing + 20;
    TFont* font = Canvas->Font();
    font->Assign(ps->HeaderFont());
    MapFont(&G, font);
    run.Hh = Canvas->TextHeight(QStringLiteral("gh"));
    font->Assign(ps->FooterFont());
    MapFont(&G, font);
    run.Hf = Canvas->TextHeight(QStringLiteral("gh"));
    BodyFont(&G, font);
    MapFont(&G, font);
    // E8 is an eighth of the body line height, e.g. 48 gives 6, and M is half the width of "g";
    // both serve as padding in later steps.
    run.E8 = Canvas->TextHeight(QStringLiteral("gh")) >> 3;
    run.M = Canvas->TextWidth(QStringLiteral("g")) / 2;
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Pen()->SetStyle(ps->BorderStyle);
    Canvas->Pen()->SetWidth(ps->Borders == pbDouble ? 10 : 2);
    // The title counts as HTML only when the grid has HTML enabled and GetTextKind recognises the
    // joined TitleLines as such.
    if (ps->TitleText.isEmpty() && ps->TitleLines()->Count() > 0 && G.EnableHTML()) {
        QString joined;
        for (Integer i = 0; i < ps->TitleLines()->Count(); ++i)
            joined += ps->TitleLines()->Strings(i);
        run.TitleIsHTML = GetTextKind(joined, true) == 1;
    }

    // Widths must be known before the strips are cut below.
    CalcPrintColumnWidths();

    // allRows picks the notification sent for each row: a new row when the range covers all rows
    // from the fixed ones to the footers, else a selected row.
    const bool allRows =
        G.FPrintRect.Top <= G.FixedRows() && G.FPrintRect.Bottom >= G.RowCount() - G.FixedFooters() - 1;
    const Integer rowState = allRows ? esExportNewRow : esExportSelRow;
    const Integer lastCol = std::min(G.FPrintRect.Right, MAX_COLUMNS - 1);
    const TPrintSettings& s = *ps;
    // Whether a printed row is left at or after R.
    const auto printedRowFrom = [&](Integer R) {
        for (; R <= G.FPrintRect.Bottom; ++R)
            if (IsPrintedRow(R))
                return true;
        return false;
    };

    Integer c0 = G.FPrintRect.Left;
    while (c0 <= lastCol && !run.Cancelled) {
        // ---- one page across
        ++run.PageAcross;
        run.PageDown = 1;
        // Fixed columns repeat on every strip except the first when the print range already starts
        // within them.
        run.RepeatCols =
            G.FixedCols() >= 1 && s.RepeatFixedCols && !(run.PageAcross == 1 && G.FPrintRect.Left <= G.FixedCols());
        Integer fw = 0;
        if (run.RepeatCols)
            for (Integer c = 0; c < G.FixedCols(); ++c)
                fw += G.MaxWidths[size_t(c)] + run.S;
        Integer used = fw;
        Integer last = c0 - 1;
        for (Integer c = c0; c <= lastCol; ++c) {
            const Integer w = IsPrintedCol(c) ? G.MaxWidths[size_t(c)] + run.S : 0;
            // Columns are added while the total stays within W less RightSize; unprinted columns
            // take no width and fw already counts the repeated fixed columns.
            if (used + w > run.W - s.RightSize)
                break;
            used += w;
            last = c;
        }
        if (last < c0) {
            // Not even the first column fits: it makes a page of its own.
            last = c0;
            used += IsPrintedCol(c0) ? G.MaxWidths[size_t(c0)] + run.S : 0;
        }
        // Once any strip stops short of the last column, numbering switches to down-across for the
        // rest of the run.
        if (last < lastCol)
            run.TwoPartNumbers = true;
        G.SetPrintPageWidth(used);
        // Centred pages start at 0 and are shifted by half the spare width, e.g. W 2000 and used
        // 1600 give a shift of 200.
        const Integer first = s.Centered ? 0 : s.LeftSize;
        Integer x = first;
        if (run.RepeatCols) {
            for (Integer c = 0; c < G.FixedCols(); ++c) {
                G.Indents[size_t(c)] = x;
                x += G.MaxWidths[size_t(c)] + run.S;
            }
            G.Indents[size_t(G.FixedCols())] = x;
        }
        // The strip's columns also start at first and are shifted right by fw below, so they
        // follow the fixed columns.
        x = first;
        for (Integer c = c0; c <= last; ++c) {
            // Unprinted columns get an indent but no width, so they collapse onto the next
            // column's start.
            G.Indents[size_t(c)] = x;
            if (IsPrintedCol(c))
                x += G.MaxWidths[size_t(c)] + run.S;
        }
        // Indents[last + 1] is the strip's right edge, which DrawPageBorders uses.
        G.Indents[size_t(last + 1)] = x;
        const Integer shift = s.Centered && used < run.W ? (run.W - used) / 2 : 0;
        if (run.RepeatCols)
            for (Integer c = 0; c <= G.FixedCols(); ++c)
                G.Indents[size_t(c)] += shift;
        for (Integer c = c0; c <= last + 1; ++c)
            G.Indents[size_t(c)] += shift + fw;
        G.SetPrintColStart(c0);
        G.SetPrintColEnd(last);

        // The HTML title is measured only for the first strip; its later pages and other strips
        // reserve no title height.
        CalcPageAreas(run.PageAcross == 1);
        Integer R = G.FPrintRect.Top;
        if (run.Drawing() && G.OnPrintPage)
            G.OnPrintPage(&G, Canvas, run.PageNr(), run.W, run.B);

        bool bordersDrawn = false;
        Integer y = 0;
        bool rowsDone = false;
        while (!rowsDone && !run.Cancelled) {
            // ---- one page down
            bordersDrawn = false;
            // The body starts below the header, TitleSpacing and any HTML title height this page
            // returned.
            y = -run.T - s.TitleSpacing - DrawPageTexts();
            // Fixed rows repeat at the top of every page after the first, and on the first as well
            // when the range starts below them; R > 0 skips this when the range starts at row 0.
            if (R > 0 && s.RepeatFixedRows && G.FixedRows() > 0
                && (run.PageDown > 1 || G.FPrintRect.Top >= G.FixedRows()))
                for (Integer fr = 0; fr < G.FixedRows(); ++fr) {
                    if (run.RepeatCols)
                        PrintRowCells(y, 0, G.FixedCols() - 1, fr);
                    y -= PrintRowCells(y, c0, last, fr);
                }
            bool newPage = false;
            Integer rowsOnPage = 0;
            while (R <= G.FPrintRect.Bottom && !newPage) {
                // Every row in range is announced, whether it prints or not.
                G.ExportNotification(rowState, R);
                if (IsPrintedRow(R)) {
                    // y values are negative, so a row whose bottom would reach B + Bt, the footer
                    // reserve above the page end, moves to the next page.
                    const Integer h = GetPrintRowHeight(R);
                    // A row taller than an empty page still gets that page.
                    if (!(y - h > run.B + run.Bt) && rowsOnPage > 0)
                        break;
                    if (run.RepeatCols)
                        PrintRowCells(y, 0, G.FixedCols() - 1, R);
                    y -= PrintRowCells(y, c0, last, R);
                    ++rowsOnPage;
                }
                // OnPrintNewPage can force a page break after any row, including an unprinted one.
                ++R;
                if (G.OnPrintNewPage)
                    G.OnPrintNewPage(&G, R, newPage);
            }
            if (run.Drawing()) {
                if (G.OnPrintPageDone)
                    G.OnPrintPageDone(&G, Canvas, R, y, run.PageNr(), run.W, run.B);
                if (G.OnPrintCancel)
                    G.OnPrintCancel(&G, run.PageNr(), run.Cancelled);
            }
            // The strip ends once no printed row remains at or after R, so no empty page is
            // started.
            if (run.Cancelled || !printedRowFrom(R)) {
                rowsDone = true;
                break;
            }
            // A fast run lays out two pages beyond the first one asked for.
            if (G.FastPrint() && run.PageNr() > G.FPrintPageFrom + 1) {
                run.Cancelled = true;
                break;
            }
            // Borders close the finished page before the turn; bordersDrawn keeps the strip's last
            // page from getting them twice.
            DrawPageBorders(c0, last, y);
            bordersDrawn = true;
            StartNextPage();
            ++run.PageCount;
            ++run.PageDown;
            // Later pages are measured without the title.
            CalcPageAreas(false);
            if (run.Drawing() && G.OnPrintPage)
                G.OnPrintPage(&G, Canvas, run.PageNr(), run.W, run.B);
        }
        // The last page of a strip leaves the loop before its borders are drawn, so they are drawn
        // here.
        if (!bordersDrawn)
            DrawPageBorders(c0, last, y);
        c0 = last + 1;
        // No page turn follows the final strip, so no blank sheet is left at the end.
        if (c0 <= lastCol && !run.Cancelled)
            StartNextPage();
        // This counts the strip's last page; its earlier pages were counted at each turn down.
        ++run.PageCount;
    }
    return run.PageCount;
}
