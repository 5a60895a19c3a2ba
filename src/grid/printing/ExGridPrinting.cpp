// Printing entry points of the string grid: print on the program's printer,
// preview one page on a canvas, draw the range into a rectangle; the font
// height mapping to paper and the page-number hook.

#include "grid/printing/ExGridPrintingRun.h"

#include <climits>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Printers.h"

namespace {

// Saves a canvas's mapping mode and origin and puts them back, also when
// the run ends by an exception.
class TMapModeKeeper {
public:
    // The mapping mode and window origin are captured at construction and put back in the
    // destructor, in that order.
    explicit TMapModeKeeper(TCanvas* C) : FCanvas(C), FMode(C->MapMode()), FOrg(C->WindowOrg()) {}
    ~TMapModeKeeper()
    {
        FCanvas->SetMapMode(FMode);
        FCanvas->SetWindowOrg(FOrg);
    }

private:
    TCanvas* FCanvas;
    Integer FMode;
    TPoint FOrg;
};

// Puts the canvas in MM_LOMETRIC with the device point Corner at logical (0, 0).
void PageOrigin(TCanvas* C, TPoint Corner)
{
    // The origin is reset first, so that DPtoLP converts under the new mapping with a zero origin.
    // Setting the origin to the logical position of device point (−X, −Y) then makes logical (0,
    // 0) land on Corner. Since y grows upward, page content lies at negative y below the corner.
    C->SetWindowOrg(TPoint(0, 0));
    C->SetMapMode(MM_LOMETRIC);
    C->SetWindowOrg(C->DPtoLP(TPoint(-Corner.X, -Corner.Y)));
}

} // namespace

// The grid derives from this class, so the downcast reaches the grid's own fields.
TExStringGrid& TExGridPrinting::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridPrinting::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Setting both bounds to Value makes the preview's drawing pass draw just that page.
void TExGridPrinting::SetPreviewPage(Integer Value)
{
    TExStringGrid& G = Grid();
    G.FPrintPageFrom = Value;
    G.FPrintPageTo = Value;
}

Integer TExGridPrinting::PrintPageFrom() const { return Grid().FPrintPageFrom; }

// Points are converted to tenths of a millimetre (254/72 per point) and scaled. For example, 10 pt
// at scale 1.0 gives trunc(35.28) = 35, which is returned as −35.
Integer TExGridPrinting::MapFontHeight(Integer pointsize) const
{
    const TExStringGrid& G = Grid();
    return -Integer(std::trunc(pointsize * 254.0 / 72.0 * G.Fontscalefactor));
}

// This reverses the conversion without the scale factor or the sign. For example, 35 gives
// trunc(9.92) = 9, and a negative height gives a negative size.
Integer TExGridPrinting::MapFontSize(Integer Height)
{
    return Integer(std::trunc(Height * 72.0 / 254.0));
}

// With no handler, PageNumString stays as the caller built it.
void TExGridPrinting::PrintGetPageNum(Integer PageNum, Integer PageColNum, QString& PageNumString)
{
    TExStringGrid& G = Grid();
    if (G.OnPrintGetPageNum)
        G.OnPrintGetPageNum(&G, PageNum, PageColNum, PageNumString);
}

Integer TExGridPrinting::GetPrinterLandscapeAngle()
{
    return Printer()->LandscapeAngle();
}

// The full grid range, fixed rows and columns included, in grid indices.
TGridRect TExGridPrinting::AllCellsRect() const
{
    const TExStringGrid& G = Grid();
    return TGridRect{0, 0, G.ColCount() - 1, G.RowCount() - 1};
}

void TExGridPrinting::Print() { RunPrint(AllCellsRect(), false); }
void TExGridPrinting::PrintRect(const TGridRect& Gridrect) { RunPrint(Gridrect, false); }
void TExGridPrinting::PrintSelection() { RunPrint(Grid().Selection(), false); }
// The rows and the columns variant both pass the whole grid. SelectedOnly makes PrintGridPages
// keep only the selected rows or columns.
void TExGridPrinting::PrintSelectedRows() { RunPrint(AllCellsRect(), true); }
void TExGridPrinting::PrintSelectedCols() { RunPrint(AllCellsRect(), true); }

void TExGridPrinting::PrintPreview(TCanvas* Canvas, TRect Displayrect)
{
    RunPreview(Canvas, Displayrect, AllCellsRect(), false);
}
void TExGridPrinting::PrintPreviewRect(TCanvas* Canvas, TRect Displayrect, const TGridRect& Gridrect)
{
    RunPreview(Canvas, Displayrect, Gridrect, false);
}
void TExGridPrinting::PrintPreviewSelection(TCanvas* Canvas, TRect Displayrect)
{
    TExStringGrid& G = Grid();
    RunPreview(Canvas, Displayrect, G.Selection(), false);
}
void TExGridPrinting::PrintPreviewSelectedRows(TCanvas* Canvas, TRect Displayrect)
{
    RunPreview(Canvas, Displayrect, AllCellsRect(), true);
}
void TExGridPrinting::PrintPreviewSelectedCols(TCanvas* Canvas, TRect Displayrect)
{
    RunPreview(Canvas, Displayrect, AllCellsRect(), true);
}

void TExGridPrinting::PrintDraw(TCanvas* Canvas, TRect DrawRect) { RunPrintDraw(Canvas, DrawRect, AllCellsRect()); }
void TExGridPrinting::PrintDrawRect(TCanvas* Canvas, TRect DrawRect, const TGridRect& Gridrect)
{
    RunPrintDraw(Canvas, DrawRect, Gridrect);
}

// A print run has two passes. Mode 2 counts the pages, unless FastPrint skips counting and leaves
// INT_MAX. Mode 1 then prints the pages from FPrintPageFrom to FPrintPageTo.
void TExGridPrinting::RunPrint(const TGridRect& Range, bool SelectedOnly)
{
    TExStringGrid& G = Grid();
    G.ExportNotification(esExportStart, -1);
    G.FPrintRect = Range;
    TPrinter* P = Printer();
    if (!G.FPrintSettings->UseDefaultOrientation)
        P->SetOrientation(G.FPrintSettings->Orientation);
    const Integer dpiX = P->GetDeviceCaps(LOGPIXELSX), dpiY = P->GetDeviceCaps(LOGPIXELSY);
    // The page size is converted from printer pixels to tenths of a millimetre. For example, at
    // 600 dpi a page 4960 pixels wide gives lround(2099.7) = 2100.
    G.PrevRect = TRect(0, 0, Integer(std::lround(254.0 / dpiX * P->PageWidth())),
                     Integer(std::lround(254.0 / dpiY * P->PageHeight())));
    P->SetTitle(G.FPrintSettings->JobName);
    // The document is open before counting, because the counting pass measures text on the printer
    // canvas.
    P->BeginDoc();
    try {
        Integer pages = INT_MAX;
        if (!G.FastPrint()) {
            P->Canvas()->SetMapMode(MM_LOMETRIC);
            pages = PrintGridPages(P->Canvas(), 2, SelectedOnly, -1);
        }
        G.FPrintPageFrom = 1;
        G.FPrintPageTo = pages;
        G.SetPrintNrOfPages(pages);
        // With a handler, the counting document is dropped and a new one is begun after the
        // handler. A handler that sets a bound to 0, or To below From, ends the run without
        // printing anything.
        if (G.OnPrintStart) {
            P->Abort();
            G.OnPrintStart(&G, pages, G.FPrintPageFrom, G.FPrintPageTo);
            if (G.FPrintPageFrom == 0 || G.FPrintPageTo == 0 || G.FPrintPageTo < G.FPrintPageFrom)
                return;
            P->BeginDoc();
        }
        // The page count reported for the printed run is the last page to print, not the counted
        // total.
        G.SetPrintNrOfPages(G.FPrintPageTo);
        P->Canvas()->SetMapMode(MM_LOMETRIC);
        PrintGridPages(P->Canvas(), 1, SelectedOnly, pages);
        P->Canvas()->SetMapMode(MM_TEXT);
        P->EndDoc();
    } catch (...) {
        // A failed run leaves no document behind.
        if (P->Printing())
            P->Abort();
        // The exception is passed on to the caller after any open document has been aborted.
        throw;
    }
    G.ExportNotification(esExportDone, -1);
}

// A preview has a counting pass (mode 3, skipped by FastPrint, which keeps pages at 1) and a
// drawing pass (mode 0). The range that OnPrintStart returns is only checked for whether to draw
// at all. The page that is drawn is the one set in FPrintPageFrom and FPrintPageTo, for instance
// by SetPreviewPage.
void TExGridPrinting::RunPreview(TCanvas* Canvas, TRect Displayrect, const TGridRect& Range, bool SelectedOnly)
{
    TExStringGrid& G = Grid();
    G.ExportNotification(esExportStart, -1);
    G.FPrintRect = Range;
    // This clears the preview flag on every way out of the function, exceptions included.
    struct TPreviewEnd {
        TExStringGrid* G;
        ~TPreviewEnd() { G->SetIsPrintPreview(false); }
    } previewEnd{&G};
    {
        // The inner scope puts back the caller's mapping before the done notification goes out.
        TMapModeKeeper keep(Canvas);
        PageOrigin(Canvas, Displayrect.TopLeft());
        G.PrevRect = Displayrect;
        Integer pages = 1;
        if (!G.FastPrint()) {
            pages = PrintGridPages(Canvas, 3, SelectedOnly, -1);
            G.SetPrintNrOfPages(pages);
        }
        G.SetIsPrintPreview(true);
        Integer fromPage = 1, toPage = pages;
        if (G.OnPrintStart)
            G.OnPrintStart(&G, pages, fromPage, toPage);
        if (fromPage > 0 && toPage > 0 && toPage >= fromPage) {
            G.PrevRect = Displayrect;
            PrintGridPages(Canvas, 0, SelectedOnly, pages);
        }
    }
    G.ExportNotification(esExportDone, -1);
}

// A draw run prints one page into DrawRect with no events and no export notifications.
void TExGridPrinting::RunPrintDraw(TCanvas* Canvas, TRect DrawRect, const TGridRect& Range)
{
    TExStringGrid& G = Grid();
    G.FPrintRect = Range;
    G.PrevRect = DrawRect;
    G.FPrintPageFrom = 1;
    G.FPrintPageTo = 1;
    G.SetPrintNrOfPages(1);
    const Integer saved = Canvas->SaveDC();
    // The objects are destroyed in reverse order: RestoreDC runs first and the keeper's mapping
    // restore runs after it.
    TMapModeKeeper keep(Canvas);
    // The rectangle is the page: its corner is the origin and it clips.
    Canvas->IntersectClipRect(DrawRect);
    // The clip above was set in the caller's coordinates, before the mapping changes. DrawRect's
    // corner then becomes logical (0, 0).
    PageOrigin(Canvas, DrawRect.TopLeft());
    struct TRestore {
        TCanvas* C;
        Integer N;
        ~TRestore() { C->RestoreDC(N); }
    } restore{Canvas, saved};
    PrintGridPages(Canvas, 1, false, 1);
}
