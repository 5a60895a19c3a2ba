// Printed cells: the size a cell needs on paper, the height of a printed
// row, one row's cells drawn with their lines, background, text and
// graphics, and the placement of rotated text.

#include "grid/printing/ExGridPrintingRun.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cmath>
#include <functional>
#include <numbers>

#include "grid/EsgHTMLE.h"
#include "grid/ExObjTypes.h"
#include "grid/ExObjLists.h"
#include "grid/ExObjFiles.h"
#include "grid/painting/ExGridPaintState.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/GraphicsQt.h"
#include "platform/ImageList.h"
#include "platform/Printers.h"

namespace {

// Cells whose text is the data of their graphic print no text.
bool PrintsNoText(TCellType T)
{
    // Check boxes bound to data, virtual or row check boxes, and data images show their value
    // through their graphic, so they are measured and printed without text.
    return T == ctDataCheckBox || T == ctDataImage || T == ctVirtCheckBox || T == ctRowCheckBox;
}

// Graphics whose drawing shows the cell's value: printed, they stand for
// the text as they do on screen.
bool GraphicIsTheText(TCellType T)
{
    return T == ctRadio || T == ctProgress;
}

// A drawing made in screen pixels (Paint on a canvas of Size pixels, over
// Back unless that is clNone) put on paper into Box, rendered at the
// paper's resolution so that it stays sharp.
void PrintScreenDrawing(TCanvas* C, const TRect& Box, TSize Size, TColor Back,
                        const std::function<void(TCanvas*)>& Paint)
{
    // An empty size draws nothing.
    if (Size.cx <= 0 || Size.cy <= 0)
        return;
    const TPoint a = C->LPtoDP(Box.TopLeft()), b = C->LPtoDP(Box.BottomRight());
    const double dw = std::abs(b.X - a.X), dh = std::abs(b.Y - a.Y);
    // The render scale is the device size of Box divided by the screen size, clamped to the range
    // 1 to 8. For example, a 100×40 drawing bound for 1000×400 printer pixels gets scale 10,
    // clamped to 8. It is rendered at 800×320 and stretched into Box.
    const double scale = std::clamp(std::max(dw / Size.cx, dh / Size.cy), 1.0, 8.0);
    QImage img(int(std::ceil(Size.cx * scale)), int(std::ceil(Size.cy * scale)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Back == clNone ? QColor(Qt::transparent) : ToQColor(ColorToRGB(Back)));
    {
        // The painter is scaled so that Paint draws in screen pixels. The scope ends the painter
        // before the image is stretched onto C.
        QPainter p(&img);
        p.scale(scale, scale);
        TCanvas canvas;
        canvas.BeginPaint(&p);
        Paint(&canvas);
        canvas.EndPaint();
    }
    C->StretchImage(Box, img, TRect(0, 0, img.width(), img.height()));
}

bool IsCheckBoxType(TCellType T)
{
    return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox
           || T == ctTriStateCheckBox;
}

// Keeps a canvas font and puts it back.
class TFontKeeper {
public:
    // The font is copied at construction and assigned back when the keeper is destroyed, on any
    // way out.
    explicit TFontKeeper(TCanvas* C) : FCanvas(C) { FFont.Assign(C->Font()); }
    ~TFontKeeper() { FCanvas->Font()->Assign(&FFont); }

private:
    TCanvas* FCanvas;
    TFont FFont;
};

// A cell's look in its print form; the font is set to its size on paper.
struct TPrintLook {
    TBrush Brush;
    TColor ColorTo = clNone, Mirror = clNone, MirrorTo = clNone;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = false;
    TCellGradientDirection GD = GradientVertical;
    TGridDrawState State = 0;
};

// WW starts from the grid's setting, because GetVisualProperties overwrites it only for cells with
// properties. Printing is true and Flag false, so no selection colours apply, and RCol is taken as
// a real column. The font height is mapped with the current Fontscalefactor, so callers set that
// factor first.
void PrintLookOf(TExStringGrid* G, Integer RCol, Integer ARow, TFont* Font, TPrintLook& L)
{
    L.WW = G->WordWrap();
    G->GetVisualProperties(RCol, ARow, L.State, true, false, false, &L.Brush, L.ColorTo, L.Mirror, L.MirrorTo, Font,
                           L.HA, L.VA, L.WW, L.GD);
    G->GetCellWordWrap(RCol, ARow, L.WW);
    Font->SetHeight(G->MapFontHeight(Font->Size()));
}

} // namespace

// ------------------------------------------------------------ rotated text

void TExGridPrinting::PlaceRotatedText(TRect& R, Byte HAlign, Byte VAlign, Integer Yc, Integer Xs, Integer Ys,
                                       Integer Xc, Integer Angle)
{
    // The quadrant comes from the angle: up to 90 is 0, up to 180 is 1, up to 270 is 2, and the
    // rest is 3. Negative angles fall in quadrant 0. Only Left and Top move, and y grows downward
    // here. For example, at 90° with top alignment, y = T + text width, so the text rises from
    // there up to T. With centring in a box 100 high and a width of 40, K = −60 and y = 70, so the
    // text spans 30 to 70.
    const Integer q = Angle <= 90 ? 0 : Angle <= 180 ? 1 : Angle <= 270 ? 2 : 3;
    const Integer L = R.Left, Rt = R.Right, T = R.Top, Bm = R.Bottom;
    Integer x = L, y = T;
    switch (q) {
    case 0: x = HAlign == 0 ? L : HAlign == 1 ? Rt - Xc - Ys : L + (Rt - L - Ys - Xc) / 2; break;
    case 1: x = HAlign == 0 ? L + Xc : HAlign == 1 ? Rt - Ys : Rt - (Ys + Rt - L - Xc) / 2; break;
    case 2: x = HAlign == 0 ? L + Ys + Xc : HAlign == 1 ? Rt : Rt - (Rt - L - Ys - Xc) / 2; break;
    default: x = HAlign == 0 ? L + Ys : HAlign == 1 ? Rt - Xc : L + (Ys + Rt - L - Xc) / 2; break;
    }
    const Integer K = Xs + T + Yc - Bm;
    switch (q) {
    case 0: y = VAlign == 0 ? T + Xs : VAlign == 2 ? Bm - Yc : T + Xs - K / 2; break;
    case 1: y = VAlign == 0 ? T + Yc + Xs : VAlign == 2 ? Bm : T + Yc + Xs - K / 2; break;
    case 2: y = VAlign == 0 ? T + Yc : VAlign == 2 ? Bm - Xs : T + Yc - K / 2; break;
    default: y = VAlign == 0 ? T : VAlign == 2 ? Bm - Yc - Xs : T - K / 2; break;
    }
    R.Left = x;
    R.Top = y;
}

void TExGridPrinting::DrawRotatedText(TCanvas* Canvas, TRect& R, Integer Angle, Integer VAlign, Integer HAlign,
                                    const QString& Text)
{
    const TSize ext = Canvas->TextExtent(Text);
    // The box shrinks by 2 on each side before the text is placed.
    InflateRect(R, -2, -2);
    const double a = Angle * std::numbers::pi / 180.0;
    // The text's width and height are projected onto the axes, truncated and made positive. For
    // example, at 90°, Xc = 0 and Xs is the full width.
    const Integer Xc = std::abs(Integer(std::trunc(std::cos(a) * ext.cx)));
    const Integer Xs = std::abs(Integer(std::trunc(std::sin(a) * ext.cx)));
    const Integer Yc = std::abs(Integer(std::trunc(std::cos(a) * ext.cy)));
    const Integer Ys = std::abs(Integer(std::trunc(std::sin(a) * ext.cy)));
    PlaceRotatedText(R, Byte(HAlign), Byte(VAlign), Yc, Xs, Ys, Xc, Angle);
}

// ------------------------------------------------------------ measuring

void TExGridPrinting::CalcPrintCellSize(Integer ACol, Integer ARow, TPoint& Size)
{
    // During a run, the run's canvas, ratio and E8 are used. Outside a run, the grid canvas is
    // used with 254 / ScreenPixelsPerInch, for example 2.6458 at 96 pixels per inch. The size is
    // in paper units and is computed before the OnCustomCellSize handler can change it.
    TExStringGrid& G = Grid();
    TPrintRun* run = FPrintRun;
    TCanvas* C = run ? run->Canvas : G.Canvas();
    const double stp = run ? run->ScreenToPrint : 254.0 / ScreenPixelsPerInch;
    const Integer e8 = run ? run->E8 : 0;
    // Measuring changes the canvas font. The keeper puts it back on return.
    TFontKeeper keepFont(C);
    const TCellType type = G.GetCellType(ACol, ARow);
    QString text = PrintsNoText(type) ? QString() : G.GetFormattedCell(ACol, ARow);
    Size = TPoint(0, 0);

    TPrintLook look;
    PrintLookOf(&G, ACol, ARow, C->Font(), look);
    const bool ww = look.WW;

    const Integer kind = GetTextKind(text, G.EnableHTML());
    // HTML is measured with the print font, not the cell's font. Its width is bounded by the
    // column's screen width plus 12 converted to paper when NoAutoSize is set, and is otherwise
    // left open. The eighth margin E8 is taken off the height, but never below 0.
    if (kind == 1) {
        C->Font()->Assign(G.FPrintSettings->Font());
        C->Font()->SetHeight(MapFontHeight(G.FPrintSettings->Font()->Size()));
        const Integer dc = G.DisplColIndex(ACol);
        const Integer width = G.FPrintSettings->NoAutoSize ? Integer(std::lround((G.ColWidths(dc) + 12) * stp)) : 65535;
        TMiniHTMLRequest request;
        request.MeasureOnly = true;
        request.Printing = true;
        request.Images = G.FGridImages;
        TMiniHTMLResult result;
        C->SetUpright(true);
        RenderMiniHTML(C, text, TRect(0, 0, width, 65535), request, result);
        C->SetUpright(false);
        Size = TPoint(result.Width, std::max(0, result.Height - e8));
    } else {
        if (kind == 2)
            text = StripHTMLTags(text);
        else if (kind == 3)
            text = G.GetFormulaCellText(ACol, ARow);
        Integer angle = 0;
        const bool rotated = G.IsRotated(ACol, ARow, angle);
        if (rotated)
            C->Font()->SetOrientation(angle * 10);
        TPoint g(0, 0);
        if (G.FPrintSettings->PrintGraphics) {
            const TPoint gs = G.GetCellGraphicSize(ACol, ARow);
            g = TPoint(Integer(std::lround(gs.X * G.Fontscalefactor * stp)),
                       Integer(std::lround(gs.Y * G.Fontscalefactor * stp)));
        }
        // Empty text is measured as "gh", so even an empty cell gets one line's height.
        if (text.isEmpty())
            text = QStringLiteral("gh");
        Integer widest = 0, lines = 0;
        // Wrapping applies only when column widths are fixed (NoAutoSize) and the text is not
        // rotated. The same rule is used when printing the text.
        const bool wrap = ww && G.FPrintSettings->NoAutoSize && !rotated;
        if (!wrap) {
            QString rest = text;
            do {
                QString line = ExtractLine(rest, G.MultilineCells());
                if (G.URLShow() && !G.URLFull() && IsURL(line))
                    StripURLProtocol(line);
                // Each line is measured separately. The width is the widest line, and the height
                // is one "gh" height times the number of lines.
                widest = std::max(widest, C->TextWidth(line));
                ++lines;
            } while (!rest.isEmpty());
            Size = TPoint(widest + g.X, C->TextHeight(QStringLiteral("gh")) * lines);
        } else {
            const Integer dc = G.DisplColIndex(ACol);
            // Wrapped text is laid out in the column's print width. Spanned cells and columns
            // beyond MAX_COLUMNS get an open width of 65535.
            const Integer width = G.CellSpan(ACol, ARow).X > 0 || dc > MAX_COLUMNS ? 65535 : G.MaxWidths[size_t(dc)];
            TRect r(0, 0, width, 0);
            C->SetUpright(true);
            const Integer h = DrawText(C, text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            C->SetUpright(false);
            Size = TPoint(width, h);
        }
        if (rotated) {
            const double a = angle * std::numbers::pi / 180.0;
            const Integer x = Size.X, y = Size.Y;
            // The size becomes the bounding box of the rotated text. For example, a 100×20 text at
            // 90° becomes 20 wide and 100 high. The height uses the widest line, without the
            // graphic width.
            Size =
                TPoint(Integer(std::abs(std::lround(std::cos(a) * x)) + std::abs(std::lround(std::sin(a) * y))),
                       Integer(std::abs(std::lround(std::sin(a) * widest)) + std::abs(std::lround(std::cos(a) * y))));
        }
        // A printed graphic sets the minimum size of the cell.
        Size.X = std::max(Size.X, g.X);
        Size.Y = std::max(Size.Y, g.Y);
    }
    if (G.OnCustomCellSize)
        G.OnCustomCellSize(&G, C, ACol, ARow, Size, true);
}

Integer TExGridPrinting::GetPrintRowHeight(Integer ARow)
{
    TExStringGrid& G = Grid();
    // One row's height is cached in the grid. Repeated calls for the same row skip measuring.
    if (G.FPrintRowCacheRow == ARow)
        return G.FPrintRowCacheHeight;
    TPrintRun* run = FPrintRun;
    const double stp = run ? run->ScreenToPrint : 254.0 / ScreenPixelsPerInch;
    Integer height = 0;
    if (G.FPrintSettings->NoAutoSizeRow) {
        // With a ratio of 2.6458, a 20 pixel screen row gives lround(52.92) − 4 = 49.
        height = Integer(std::lround(G.RowHeights(ARow) * stp)) - 4;
    } else if (G.FPrintSettings->UseFixedHeight) {
        height = G.FPrintSettings->FixedHeight;
    } else {
        const double keep = G.Fontscalefactor;
        // Cells are measured at the page's scale for the run, and the grid's factor is put back
        // afterwards.
        G.Fontscalefactor = run ? run->Scale : 1.0;
        Integer h = 0, lastMeasured = 0;
        const Integer lastCol = std::min(G.FPrintRect.Right, MAX_COLUMNS - 1);
        for (Integer c = G.FPrintRect.Left; c <= lastCol; ++c) {
            if (!IsPrintedCol(c))
                continue;
            const Integer rc = G.RealColIndex(c);
            if (G.CellSpan(rc, ARow).Y > 0 || G.IsYMergedCell(rc, ARow))
                continue; // cells of a taller merged area do not size the row
            TPoint size;
            CalcPrintCellSize(rc, ARow, size);
            h = std::max(h, size.Y);
            lastMeasured = size.Y;
        }
        G.Fontscalefactor = keep;
        // When every measured height is 0, the last measured size is used.
        if (h == 0)
            h = lastMeasured;
        // An eighth is added for spacing. For example, 48 becomes 54. The OnPrintSetRowHeight
        // handler may still change the value, and the cache holds the final result.
        height = h + h / 8;
        if (G.OnPrintSetRowHeight)
            G.OnPrintSetRowHeight(&G, ARow, height);
    }
    G.FPrintRowCacheRow = ARow;
    G.FPrintRowCacheHeight = height;
    return height;
}

// ------------------------------------------------------------ drawing a row

void TExGridPrinting::PrintCellGraphic(TCanvas* C, Integer ACol, Integer ARow, TCellGraphic* CG, TRect& Box,
                                       TRect& TextBox)
{
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    // The cell's background colour is kept so that image drawings can be rendered over it.
    const TColor back = C->Brush()->Color();
    // Graphics that take the whole cell on screen (radio groups, progress
    // bars, node boxes) are drawn as on screen at the cell's screen size
    // and put on paper: a bar across the box, the others at their own
    // proportions from its top left corner.
    if (CG->CellType == ctRadio || CG->CellType == ctProgress || CG->CellType == ctNode) {
        const Integer dc = G.RealToDisplCol(ACol);
        const TSize cell{G.ColWidths(dc), G.RowHeights(ARow)};
        TRect dest = Box;
        if (CG->CellType != ctProgress && cell.cx > 0 && cell.cy > 0) {
            // The drawing keeps its proportions. For example, a cell 80×20 on screen in a box 400
            // wide and 60 high gives s = min(5, 3) = 3, so the drawing is 240×60. Box's height is
            // Top − Bottom because y grows upward.
            const double s = std::min(double(Box.Right - Box.Left) / cell.cx, double(Box.Top - Box.Bottom) / cell.cy);
            dest = TRect(Box.Left, Box.Top, Box.Left + Integer(std::lround(cell.cx * s)),
                         Box.Top - Integer(std::lround(cell.cy * s)));
        }
        PrintScreenDrawing(C, dest, cell, clNone, [&](TCanvas* c) {
            c->Font()->Assign(G.Font());
            TExStringGrid::TCellPaint P;
            P.ACol = dc;
            P.RCol = ACol;
            P.ARow = ARow;
            P.Graphic = CG;
            P.ShowText = false;
            const auto align = G.CalcCellAlignment(ACol, ARow);
            P.HA = align.first;
            P.VA = align.second;
            G.DrawCellGraphic(c, P, TRect(0, 0, cell.cx, cell.cy));
        });
        // The text box shrinks to zero width, so the row printer skips the text, which the drawing
        // already shows.
        if (GraphicIsTheText(CG->CellType))
            TextBox = TRect(Box.Left, Box.Top, Box.Left, Box.Top);
        // A node's text stands right of its box, as on screen.
        if (CG->CellType == ctNode && cell.cx > 0)
            TextBox.Left =
                std::max(TextBox.Left, dest.Left + (G.GetNodeIndent(ARow) + 6) * (dest.Right - dest.Left) / cell.cx);
        return;
    }
    TPoint gs = G.GetCellGraphicSize(ACol, ARow);
    // A zero size from the graphic falls back to the size the screen drawing reports.
    if (gs.X <= 0 || gs.Y <= 0) {
        // The size the screen gives the graphic (icons, self-drawing cells,
        // file pictures).
        TCellVAlign va;
        TCellHAlign ha;
        bool showText = true;
        Integer h = 0, w = 0;
        G.GetCellGraphicInfo(ACol, ARow, va, ha, showText, h, w);
        gs = {w, h};
    }
    // Screen pixels become paper units with the same scale the fonts use.
    const Integer gw = Integer(std::lround(gs.X * G.Fontscalefactor * run.ScreenToPrint));
    const Integer gh = Integer(std::lround(gs.Y * G.Fontscalefactor * run.ScreenToPrint));
    if (gw <= 0 || gh <= 0)
        return;
    // The graphic's box on paper (y upward: Top > Bottom).
    const Integer margin = Integer(std::lround(G.XYOffset().X * run.ScreenToPrint));
    Integer left = Box.Left + margin;
    TCellHAlign ha = CG->CellHAlign;
    TAlignment cellHA = taLeftJustify;
    // An empty check box takes the cell's own horizontal alignment instead of its graphic's.
    if (IsCheckBoxType(CG->CellType) && G.GetFormattedCell(ACol, ARow).isEmpty()) {
        cellHA = G.CalcCellAlignment(ACol, ARow).first;
        ha = cellHA == taCenter ? haCenter : cellHA == taRightJustify ? haRight : ha;
    }
    switch (ha) {
    case haRight: left = Box.Right - margin - gw; break;
    case haCenter: left = (Box.Left + Box.Right - gw) / 2; break;
    case haFull: left = Box.Left; break;
    default: break;
    }
    // y grows upward, so Top − E8 lies inside the box. For example, a box from −100 down to −200
    // with gh = 40 and centred alignment gives top = −130, so the graphic spans −130 to −170.
    Integer top = Box.Top - run.E8;
    switch (CG->CellVAlign) {
    case vaBottom: top = Box.Bottom + run.E8 + gh; break;
    case vaCenter: top = (Box.Top + Box.Bottom + gh) / 2; break;
    default: break;
    }
    TRect g(left, top, left + gw, top - gh);
    // Box is used only when both directions are full. A single full direction keeps the computed
    // rectangle.
    if (ha == haFull || CG->CellVAlign == vaFull)
        g = ha == haFull && CG->CellVAlign == vaFull ? Box : g;
    // The text gives way beside the graphic.
    if (ha == haLeft || ha == haBeforeText)
        TextBox.Left = std::max(TextBox.Left, g.Right + margin);
    else if (ha == haRight || ha == haAfterText)
        TextBox.Right = std::min(TextBox.Right, g.Left - margin);

    // A graphic larger than its cell is cut at the cell's edges, as on screen.
    const Integer savedClip = C->SaveDC();
    C->IntersectClipRect(Box);
    struct TClipBack {
        TCanvas* C;
        Integer Saved;
        ~TClipBack() { C->RestoreDC(Saved); }
    } clipBack{C, savedClip};
    switch (CG->CellType) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox: {
        bool checked = false;
        G.GetCheckBoxState(ACol, ARow, checked);
        Cardinal state = DFCS_BUTTONCHECK | DFCS_FLAT;
        if (CG->CellType == ctTriStateCheckBox && CG->CellCheckBoxState == cbGrayed)
            state = DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT;
        else if (checked)
            state |= DFCS_CHECKED;
        TRect r = g;
        DrawFrameControl(C, r, DFC_BUTTON, state);
        break;
    }
    case ctBitmap:
        if (TBitmap* bmp = G.GetBitmap(ACol, ARow))
            C->StretchDraw(g, bmp);
        break;
    case ctPicture:
        if (TPicture* pic = G.GetPicture(ACol, ARow))
            if (pic->Graphic())
                C->StretchDraw(g, pic->Graphic());
        break;
    case ctIcon:
        if (auto* icon = dynamic_cast<TIcon*>(CG->CellIcon()))
            C->StretchDraw(g, icon);
        break;
    case ctImageList:
    case ctDataImage:
    case ctImages: {
        if (G.FGridImages == nullptr)
            break;
        std::vector<Integer> images;
        if (CG->CellType == ctImageList) {
            images.push_back(CG->CellIndex);
        } else if (CG->CellType == ctDataImage) {
            bool ok = false;
            // The image index is the cell's number plus CellIndex. Text that is not a number, or
            // an index outside the list, prints nothing.
            const Integer index = G.Cells(ACol, ARow).trimmed().toInt(&ok) + CG->CellIndex;
            if (ok && index >= 0 && index < G.FGridImages->Count())
                images.push_back(index);
        } else if (const auto* list = dynamic_cast<const TIntList*>(CG->CellBitmap())) {
            for (Integer i = 0; i < list->Count(); ++i)
                images.push_back(list->Items(i));
        }
        // The images on the cell's colour, side by side or stacked.
        PrintScreenDrawing(C, g, TSize{gs.X, gs.Y}, back, [&](TCanvas* c) {
            Integer x = 0, y = 0;
            for (const Integer i : images) {
                G.FGridImages->Draw(c, x, y, i, true);
                // CellBoolean lays the images side by side, and otherwise they are stacked.
                if (CG->CellBoolean)
                    x += G.FGridImages->Width();
                else
                    y += G.FGridImages->Height();
            }
        });
        break;
    }
    case ctProgressPie:
        // The pie is drawn at a fixed 20×20 screen size and stretched into the graphic's box.
        PrintScreenDrawing(C, g, TSize{20, 20}, clNone, [&](TCanvas* c) {
            DrawProgressPie(c, {0, 0, 20, 20}, CG->CellBitmapColor, CG->CellAngle, false);
        });
        break;
    case ctInterface:
        if (ICellDraw* iface = CG->CellInterface())
            PrintScreenDrawing(C, g, TSize{gs.X, gs.Y}, back,
                               [&](TCanvas* c) { iface->Draw(c, TRect(0, 0, gs.X, gs.Y), ACol, ARow, false, &G); });
        break;
    case ctFilePicture:
        // Read from its file now.
        if (const auto* picture = dynamic_cast<const TFilePicture*>(CG->CellBitmap()))
            picture->DrawPicture(C, g);
        // The picture is drawn straight onto the print canvas, with no screen rendering.
        break;
    default: break;
    }
}

// BCol and BRow name the cell whose rotation, rich text and span are used. Box is in paper units
// with y upward. The inner area takes M off each side and E8 off the top and the bottom.
void TExGridPrinting::PrintCellText(TCanvas* C, Integer ACol, Integer ARow, Integer BCol, Integer BRow,
                                    const QString& Text, TRect Box, Integer RowH, TAlignment HA, TVAlignment VA,
                                    bool WW)
{
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    const Integer M = run.M;
    // The text area: the box less the margin across and an eighth down.
    TRect inner(Box.Left + M, Box.Top - run.E8, Box.Right - M, Box.Bottom + run.E8);
    // HTML is rendered in the upright form of the inner area, at the same scale the fonts use.
    if (GetTextKind(Text, G.EnableHTML()) == 1) {
        TMiniHTMLRequest request;
        request.Printing = true;
        request.PrintScale = run.ScreenToPrint * G.Fontscalefactor;
        request.Images = G.FGridImages;
        request.PictureContainer = G.FContainer;
        request.PictureCache = G.FImageCache.get();
        TMiniHTMLResult result;
        C->SetUpright(true);
        RenderMiniHTML(C, Text, C->UprightRect(inner), request, result);
        C->SetUpright(false);
        return;
    }
    if (GetTextKind(Text, G.EnableHTML()) == 2) {
        // Rich text with its formats, laid out in device pixels.
        const TPoint a = C->LPtoDP(inner.TopLeft()), b = C->LPtoDP(inner.BottomRight());
        // Rich text is drawn in device pixels. The rectangle is normalised because the flipped y
        // axis would turn it upside down. The mapping is put back afterwards.
        const Integer mode = C->MapMode();
        const TPoint org = C->WindowOrg();
        C->SetMapMode(MM_TEXT);
        C->SetWindowOrg(TPoint(0, 0));
        G.DrawRichCell(BCol, BRow,
                       TRect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)), C);
        C->SetMapMode(mode);
        C->SetWindowOrg(org);
        return;
    }
    QString text = Text;
    Integer angle = 0;
    const bool rotated = G.IsRotated(BCol, BRow, angle);
    const Cardinal hFlag = HA == taRightJustify ? DT_RIGHT : HA == taCenter ? DT_CENTER : DT_LEFT;
    // Wrapped text is drawn in one DrawText call under the same rule used when measuring, so it
    // fits the measured height.
    if (WW && G.FPrintSettings->NoAutoSize && !rotated) {
        DrawText(C, text, inner, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL | hFlag);
        return;
    }
    QStringList lines;
    {
        QString rest = text;
        do {
            QString line = ExtractLine(rest, G.MultilineCells());
            if (G.URLShow() && !G.URLFull() && IsURL(line))
                StripURLProtocol(line);
            lines << line;
        } while (!rest.isEmpty());
    }
    if (lines.size() == 1) {
        if (rotated) {
            const Integer orientation = C->Font()->Orientation();
            Integer tenths = angle * 10;
            // With the driver fix on, when printing (not previewing) on a printer that turns
            // landscape pages by 270°, the angle is negated.
            if (run.Mode == 1 && G.PrinterDriverFix() && GetPrinterLandscapeAngle() == 270)
                tenths = -tenths;
            C->Font()->SetOrientation(tenths);
            // Rotated text is placed in the upright form of the full box, not the inner area, and
            // the font's own orientation is put back afterwards.
            TRect u = C->UprightRect(Box);
            DrawRotatedText(C, u, angle, VA == vtaCenter ? 1 : VA == vtaBottom ? 2 : 0,
                            HA == taRightJustify ? 1 : HA == taCenter ? 2 : 0, lines[0]);
            C->SetUpright(true);
            C->TextOut(u.Left, u.Top, lines[0]);
            C->SetUpright(false);
            C->Font()->SetOrientation(orientation);
            return;
        }
        // With enhanced text sizing and fixed columns, a single line is cut with an ellipsis and
        // indented by the screen offset. This ignores the cell's alignment.
        if (G.EnhTextSize() && G.FPrintSettings->NoAutoSize) {
            TRect r = inner;
            r.Left += Integer(std::lround(G.XYOffset().X * run.ScreenToPrint));
            DrawText(C, lines[0], r, DT_END_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX | DT_SINGLELINE);
            return;
        }
        const Cardinal vFlag = VA == vtaCenter ? DT_VCENTER : VA == vtaBottom ? DT_BOTTOM : DT_TOP;
        DrawText(C, lines[0], inner, DT_EDITCONTROL | DT_NOPREFIX | DT_SINGLELINE | hFlag | vFlag);
        return;
    }
    // Several lines, each placed by the alignment.
    Integer lineH = C->TextHeight(QStringLiteral("gh")) + G.FPrintSettings->RowSpacing;
    // Each line advances by the text height plus RowSpacing plus an eighth. For example, a height
    // of 40 with no spacing gives 45.
    lineH += lineH / 8;
    const Integer textH = C->TextHeight(QStringLiteral("gh"));
    Integer y = inner.Top;
    const bool merged = G.CellSpan(BCol, BRow).Y > 0;
    // Merged cells always start at the top. For example, with RowH 200 and two lines of 45,
    // centring gives y = Top − 55. Bottom alignment gives Bottom + 85, which puts the last line's
    // top one text height above the bottom.
    if (!merged && VA == vtaCenter)
        y = inner.Top - (RowH - (lineH - G.FPrintSettings->RowSpacing) * Integer(lines.size())) / 2;
    else if (!merged && VA == vtaBottom)
        y = inner.Bottom + lineH * Integer(lines.size()) - (lineH - textH);
    const Integer saved = C->SaveDC();
    // Lines that overflow are cut at the cell box, not at the inner area.
    C->IntersectClipRect(Box);
    for (const QString& line : lines) {
        const Integer w = C->TextWidth(line);
        const Integer x = HA == taRightJustify ? inner.Right - w : HA == taCenter ? (inner.Left + inner.Right - w) / 2
                                                                                   : inner.Left;
        C->TextOut(x, y, line);
        y -= lineH;
    }
    C->RestoreDC(saved);
    (void)ACol;
    (void)ARow;
}

Integer TExGridPrinting::PrintRowCells(Integer Y, Integer FromCol, Integer ToCol, Integer ARow)
{
    TExStringGrid& G = Grid();
    TPrintRun& run = *FPrintRun;
    const TPrintSettings& ps = *G.FPrintSettings;
    const Integer h = GetPrintRowHeight(ARow);
    // The advance is returned even when nothing is drawn, so the counting passes and the skipped
    // pages lay out exactly as the drawn ones.
    const Integer result = 2 * run.E8 + h + ps.RowSpacing;
    const Integer nr = run.PageNr();
    if (!run.Drawing() || nr < G.FPrintPageFrom || nr > G.FPrintPageTo)
        return result;
    TCanvas* C = run.Canvas;
    // Fonts and graphics are scaled to the page for the whole row, and the factor is left at 1.0
    // when the row is done.
    G.Fontscalefactor = run.Scale;
    const Integer lastCol = std::min(ToCol, MAX_COLUMNS - 1);
    for (Integer c = FromCol; c <= lastCol; ++c) {
        if (!IsPrintedCol(c))
            continue;
        const Integer rc = G.RealColIndex(c);
        // Cells covered by a merged area are skipped, so each area is drawn once from its base
        // cell.
        if (!G.IsBaseCell(rc, ARow))
            continue; // drawn with the base cell of its merged area
        const TPoint span = G.CellSpan(rc, ARow);
        // The right edge adds the print width and spacing of each printed column in the span,
        // starting from the indent of display column c.
        Integer right = G.Indents[size_t(c)];
        for (Integer cc = c; cc <= std::min(c + span.X, MAX_COLUMNS - 1); ++cc)
            if (IsPrintedCol(cc))
                right += G.MaxWidths[size_t(cc)] + run.S;
        Integer bottom = Y - result;
        for (Integer r = ARow + 1; r <= ARow + span.Y && r < G.RowCount(); ++r) {
            // Rows below in a merged area are sized from their screen height, using the same
            // formula as NoAutoSizeRow plus the row spacing.
            const Integer rh = Integer(std::lround((G.RowHeights(r) - 4) * run.ScreenToPrint));
            bottom -= rh + rh / 8 + 2 * run.E8 + ps.RowSpacing;
        }
        bool bottomLine = true;
        // A merged area that would reach into the footer is cut to this row, and its bottom line
        // is left out.
        if (bottom < run.B + ps.FooterSize && span.Y > 0) {
            bottom = Y - result;
            bottomLine = false;
        }
        const TRect box(G.Indents[size_t(c)], Y, right, bottom);

        // Background and font in their print form.
        TPrintLook look;
        PrintLookOf(&G, rc, ARow, C->Font(), look);
        const TColor colorTo = look.ColorTo;
        const TAlignment ha = look.HA;
        const TVAlignment va = look.VA;
        const bool ww = look.WW;
        C->Brush()->SetStyle(bsSolid);
        const TColor color = look.Brush.Color();
        // A clNone colour leaves the background unpainted. Without ColorTo, the gradient is a
        // solid fill of 64 steps.
        if (color != clNone)
            DrawGradient(C, color, colorTo == clNone ? color : colorTo, 64, box, look.GD == GradientHorizontal);

        // Lines.
        TCellBorders sides = 0;
        switch (ps.Borders) {
        case pbSingle:
        case pbDouble:
            sides = CellBorderBit(cbLeft) | CellBorderBit(cbTop) | CellBorderBit(cbRight) | CellBorderBit(cbBottom);
            break;
        case pbHorizontal:
        case pbAroundHorizontal: sides = CellBorderBit(cbTop) | CellBorderBit(cbBottom); break;
        case pbVertical:
        case pbAroundVertical: sides = CellBorderBit(cbLeft) | CellBorderBit(cbRight); break;
        default: break;
        }
        TPen* pen = C->Pen();
        pen->SetColor(ps.BorderColor);
        pen->SetStyle(ps.BorderStyle);
        pen->SetWidth(1);
        // The border hook may change both the pen and the sides. On paper, its width is then
        // scaled to the printer, with a minimum of 1.
        G.GetCellPrintBorder(rc, ARow, pen, sides);
        if (run.Mode == 1)
            pen->SetWidth(std::max(1, Integer(std::lround(pen->Width() * run.ScreenToPrint))));
        if (!bottomLine)
            sides &= ~CellBorderBit(cbBottom);
        // For every column after the first printed one, the top, bottom and left lines start one
        // pen width left of the box.
        const Integer left = c > G.PrintColStart() ? box.Left - pen->Width() : box.Left;
        const auto line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
            C->MoveTo(X1, Y1);
            C->LineTo(X2, Y2);
        };
        if (sides & CellBorderBit(cbTop))
            line(left, box.Top, box.Right, box.Top);
        if (sides & CellBorderBit(cbBottom))
            line(left, box.Bottom, box.Right, box.Bottom);
        if (sides & CellBorderBit(cbLeft))
            line(left, box.Top, left, box.Bottom);
        if (sides & CellBorderBit(cbRight))
            line(box.Right, box.Top, box.Right, box.Bottom);

        // Graphic and text.
        const TCellType type = G.GetCellType(rc, ARow);
        QString text = PrintsNoText(type) ? QString() : G.GetFormattedCell(rc, ARow);
        // Formula cells print their computed text.
        if (text.startsWith(QLatin1Char('=')))
            text = G.GetFormulaCellText(rc, ARow);
        TRect textBox = box;
        if (ps.PrintGraphics)
            if (TCellGraphic* g = G.GetCellGraphic(rc, ARow)) {
                TRect graphicBox = box;
                PrintCellGraphic(C, rc, ARow, g, graphicBox, textBox);
            }
        C->Brush()->SetStyle(bsClear);
        // A graphic that takes the text's place leaves a zero-width text box, and then no text is
        // printed. The row height passed on is the box's height, merged rows included.
        if (!text.isEmpty() && textBox.Right > textBox.Left)
            PrintCellText(C, rc, ARow, rc, ARow, text, textBox, box.Top - box.Bottom, ha, va, ww);
        C->Brush()->SetStyle(bsSolid);

        if (G.OnCustomCellDraw) {
            // Device units and the print font size while the handler draws.
            const TPoint tl = C->LPtoDP(box.TopLeft()), br = C->LPtoDP(box.BottomRight());
            // The handler gets device pixels, the caller's mapping, and the print font at its
            // point size. The font and the mapping are put back after it returns.
            const Integer mode = C->MapMode();
            const TPoint org = C->WindowOrg();
            TFontKeeper keep(C);
            C->SetMapMode(MM_TEXT);
            C->SetWindowOrg(TPoint(0, 0));
            C->Font()->SetSize(ps.Font()->Size());
            G.OnCustomCellDraw(&G, C, rc, ARow, look.State, TRect(tl.X, tl.Y, br.X, br.Y), true);
            C->SetMapMode(mode);
            C->SetWindowOrg(org);
        }
    }
    G.Fontscalefactor = 1.0;
    return result;
}
