// Printing of the tree: the tree (and its header) as the window shows it,
// cut into pages of the printer's size at the printer's text scale, and
// drawn page by page straight onto the printer, so that memory stays that
// of one page whatever the length of the tree, and texts stay texts.

#include "treeview/BaseNodeTree.h"
#include "treeview/NodeTreesUtils.h"
#include "treeview/header/NodeTreeHeader.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Printers.h"

void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& DestRect, TBitmap* Bitmap)
{
    if (Canvas == nullptr || Bitmap == nullptr || Bitmap->Empty())
        return;
    const TCopyMode mode = Canvas->CopyMode();
    Canvas->SetCopyMode(cmSrcCopy);
    Canvas->StretchImage(DestRect, Bitmap->Image(), TRect(0, 0, Bitmap->Width(), Bitmap->Height()));
    Canvas->SetCopyMode(mode);
}

void TBaseNodeTree::Print(TPrinter* APrinter, bool PrintHeader)
{
    if (APrinter == nullptr)
        return;
    BeginUpdate();
    TFont savedFont;
    savedFont.Assign(Font());
    const TColor savedColor = Color();
    try {
        const bool header = PrintHeader && (Header()->Options() & hoVisible) != 0;
        const Integer headerHeight = header ? Header()->Height() : 0;
        // The picture printed: the header strip above the whole tree.
        const TRect treeRect = GetTreeRect();
        const Integer width = treeRect.Width();
        const Integer height = treeRect.Height() + headerHeight;
        // Each page looks up its first row: by bisection in the cache.
        ValidatePositionCacheNow();

        APrinter->BeginDoc();
        TCanvas* pc = APrinter->Canvas();
        pc->Font()->Assign(Font());
        const double scale = double(pc->TextHeight(QStringLiteral("Tj"))) / double(std::max(1, Canvas()->TextHeight(QStringLiteral("Tj"))));
        const Integer pageHeight = std::max(1, Integer(std::lround(APrinter->PageHeight() / scale)));
        const Integer pageWidth = std::max(1, Integer(std::lround(APrinter->PageWidth() / scale)));
        // Whole pages only: a picture exactly one page wide or high is one
        // page, not one and an empty one.
        const Integer pagesX = std::max(0, (width - 1) / pageWidth);
        // Down the picture a page ends above the row its edge would cut, so
        // that each row is printed once, whole, on one page (a row higher
        // than a page is cut where the page ends).
        std::vector<std::pair<Integer, Integer>> bands;
        for (Integer top = 0; top < height;) {
            Integer bottom = std::min(height, top + pageHeight);
            if (bottom < height && bottom > headerHeight) {
                Integer rowTop = 0;
                if (GetNodeAt(0, bottom - headerHeight, false, rowTop) != nullptr && rowTop + headerHeight > top &&
                    rowTop + headerHeight < bottom)
                    bottom = rowTop + headerHeight;
            }
            bands.emplace_back(top, bottom);
            top = bottom;
        }
        // Rendered on white.
        SetColor(clWhite);
        for (std::size_t y = 0; y < bands.size(); ++y)
            for (Integer x = 0; x <= pagesX; ++x) {
                // The page's part of the picture (the last ones are cut short).
                const TRect part(x * pageWidth, bands[y].first, std::min(width, (x + 1) * pageWidth), bands[y].second);
                PrintPage(APrinter, scale, part, headerHeight);
                if (x < pagesX || y + 1 < bands.size())
                    APrinter->NewPage();
            }
        SetColor(savedColor);
        Font()->Assign(&savedFont);
        APrinter->EndDoc();
    } catch (...) {
        SetColor(savedColor);
        Font()->Assign(&savedFont);
        if (APrinter->Printing())
            APrinter->Abort();
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// One page: the part Page of the picture (header strip on top of the tree,
// in screen pixels) drawn straight onto the printer's page at Scale, rows
// as the window shows them, with their text as text; the rest of the page
// stays blank.
void TBaseNodeTree::PrintPage(TPrinter* APrinter, double Scale, const TRect& Page, Integer HeaderHeight)
{
    QPainter* painter = APrinter->Canvas()->Painter();
    if (painter == nullptr)
        return;
    painter->save();
    painter->setWorldTransform(QTransform::fromScale(Scale, Scale));
    TCanvas page;
    page.BeginPaint(painter);
    struct TEnd {
        TCanvas& Page;
        QPainter* Painter;
        TPrinter* Printer;
        ~TEnd()
        {
            Page.EndPaint();
            Painter->restore();
            // The printer's canvas set the painter up before; it does again.
            Printer->Canvas()->Refresh();
        }
    } end{page, painter, APrinter};
    page.IntersectClipRect(TRect(0, 0, Page.Width(), Page.Height()));
    if (Page.Top < HeaderHeight)
        Header()->Columns()->PaintHeader(&page, TRect(Page.Left, 0, Page.Right, HeaderHeight), TPoint(0, -Page.Top));
    const Integer treeTop = std::max(0, Page.Top - HeaderHeight);
    const Integer treeBottom = Page.Bottom - HeaderHeight;
    if (treeBottom > treeTop)
        PaintTree(&page, TRect(Page.Left, treeTop, Page.Right, treeBottom), TPoint(0, std::max(0, HeaderHeight - Page.Top)),
                  poGridLines | poUnbuffered);
}
