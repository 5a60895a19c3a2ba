// How the string grid's cells look: the colours a selected cell mixes, a
// cell's font, the size of its text and of its graphic, the check boxes and
// radio groups drawn in cells, the sort indicator and the xor guide lines
// shown while a column or row is sized.

#include "grid/ExGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/ExXPVS.h"
#include "grid/EsgHTMLE.h"
#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridEditors.h"
#include "grid/ExObjLists.h"
#include "grid/ExUtil.h"
#include "grid/painting/ExGridPaintState.h"
#include "grid/painting/GridGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/StringList.h"

// The cell look is only ever part of the grid, so this downcast of this to TExStringGrid is valid
// only while the object really is a TExStringGrid; the protected destructor keeps the look from
// being created or deleted on its own.
TExStringGrid& TExGridCellLook::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCellLook::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Limits a percentage to 0..100, so 120 gives 100 and -5 gives 0.
double TExGridCellLook::ClampPercent(double X) { return std::clamp(X, 0.0, 100.0); }

// The checks run in this order: mixing off or a factor of 100 or more returns Sel unchanged, even
// when Sel is clNone; a factor below 1 or no selection colour returns the cell colour; no cell
// colour returns Sel. Only 1..99 with both colours set is blended.
TColor TExGridCellLook::MixSelectionColor(TColor Sel, TColor Cell, bool Mixer, Integer Factor)
{
    if (!Mixer || Factor >= 100)
        return Sel;
    if (Factor < 1 || Sel == clNone)
        return Cell;
    if (Cell == clNone)
        return Sel;
    // Each channel is weighted by p = Factor/100. With Factor 25, a selection channel of 200 and a
    // cell channel of 100 give 0.25*200 + 0.75*100 = 125.
    const double p = Factor / 100.0;
    const Cardinal s = Cardinal(ColorToRGB(Sel)), c = Cardinal(ColorToRGB(Cell));
    Cardinal result = 0;
    // Shifts 0, 8 and 16 cover the three low bytes of the ColorToRGB values; the top byte of the
    // result stays zero.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = p * ((s >> shift) & 0xFF) + (1 - p) * ((c >> shift) & 0xFF);
        // Rounded to the nearest integer and capped at 255 before it is shifted back into its
        // byte.
        result |= Cardinal(std::min(255L, std::lround(v))) << shift;
    }
    return TColor(result);
}

// ACol is the display column and decides whether the cell counts as fixed; RCol is the real column
// whose properties and colours are read. Remap is not used.
void TExGridCellLook::GetFontProperties(Integer ACol, Integer RCol, bool Remap, TBrush* ABrush, TFont* AFont,
                                      TGridDrawState& AState, Integer ARow)
{
    TExStringGrid& G = Grid();
    (void)Remap;
    // A fixed cell, or any cell in the fixed columns or rows, starts from the fixed font; every
    // other cell starts from the grid's font.
    if (G.IsFixed(ACol, ARow) || ACol < G.FixedCols() || ARow < G.FixedRows())
        AFont->Assign(G.FFixedFont.get());
    else
        AFont->Assign(G.Font());
    // Per-cell font properties override the starting font, and GetCellColor runs last, so it can
    // still change both the brush and the font.
    if (const TCellProperties* p = G.PropsOf(RCol, ARow)) {
        p->ApplyFont(AFont);
    }
    G.GetCellColor(RCol, ARow, AState, ABrush, AFont);
}

TPoint TExGridCellLook::GetCellTextSize(Integer ACol, Integer ARow, bool WithButton, bool LimitWidth)
{
    TExStringGrid& G = Grid();
    // Turns the real column into its display column and measures there.
    return CalcCellTextSize(ACol, G.RealToDisplCol(ACol), WithButton, LimitWidth, ARow);
}

TPoint TExGridCellLook::CalcCellTextSize(Integer ACol, Integer DisplCol, bool WithButton, bool LimitWidth, Integer ARow)
{
    TExStringGrid& G = Grid();
    TCanvas* canvas = G.Canvas();
    QString text = G.GetFormattedCell(ACol, ARow);
    Integer kind = GetTextKind(text, G.EnableHTML());
    // The brush and state are only filled in to satisfy GetFontProperties; the measurement uses
    // only the font it writes into the canvas.
    TGridDrawState state = 0;
    TBrush brush;
    // Writes the cell's font straight into the grid canvas's font, so the canvas font is left
    // changed after measuring.
    GetFontProperties(DisplCol, ACol, true, &brush, canvas->Font(), state, ARow);
    // Every fixed cell is measured bold whenever FActiveCellShow is on and the active-cell font is
    // bold, whether or not it is the active header.
    if (G.FActiveCellShow && (DisplCol < G.FixedCols() || ARow < G.FixedRows())
        && G.FActiveCellFont->Style().Contains(fsBold))
        canvas->Font()->SetStyle(canvas->Font()->Style() | fsBold);
    // The zoom is added to the point size here and again in DrawGridCell, so the measured size and
    // the painted size agree.
    canvas->Font()->SetSize(canvas->Font()->Size() + G.ZoomFactor());
    // A formula cell is measured by the text its formula gives, and that text is classified again,
    // because it can be HTML or wide text itself.
    if (kind == kFormula) {
        text = G.GetFormulaCellText(ACol, ARow);
        kind = GetTextKind(text, G.EnableHTML());
    }
    if (kind == kWide)
        text = DecodeWideCellText(text);

    TRect R = G.CellRect(DisplCol, ARow);
    // The offset either moves only the top-left corner or shrinks all four sides.
    if (G.XYOffsetTopLeftOnly()) {
        R.Left += G.XYOffset().X;
        R.Top += G.XYOffset().Y;
    } else {
        InflateRect(R, -G.XYOffset().X, -G.XYOffset().Y);
    }
    // With WithButton, 17 pixels are kept free on the right for an editor button.
    if (WithButton)
        R.Right -= 17;

    // HTML gets an open-ended height of 65535. Without LimitWidth it also gets an open-ended width
    // and does not wrap, so the result is the natural size, plus 2 pixels each way.
    if (kind == kHTML) {
        R.Bottom = 65535;
        if (!LimitWidth)
            R.Right = 65535;
        TMiniHTMLRequest request;
        request.MeasureOnly = true;
        request.Images = G.FGridImages;
        request.WordWrap = LimitWidth;
        request.PictureContainer = G.FContainer;
        request.PictureCache = G.FImageCache.get();
        TMiniHTMLResult result;
        RenderMiniHTML(canvas, text, R, request, result);
        return {result.Width + 2, result.Height + 2};
    }
    TExRichEdit* rich = nullptr;
    if (kind == kRich && !G.IsDesigning()) {
        // Measured as its formatted text: the plain text in the font it starts with.
        rich = G.RichEdit();
        // The editor is emptied, given no size and set not to wrap before the cell is loaded, so
        // nothing from an earlier cell or width carries over.
        rich->Clear();
        rich->SetBounds(0, 0, 0, 0);
        rich->SetWordWrap(false);
        G.CellToRich(ACol, ARow, rich);
        canvas->Font()->SetName(rich->SelAttributes()->Name());
        canvas->Font()->SetSize(rich->SelAttributes()->Size());
        canvas->Font()->SetStyle(rich->SelAttributes()->Style());
        text = rich->Text();
    }
    Integer angle = 0;
    const bool rotated = G.IsRotated(ACol, ARow, angle);
    Integer width = 0, height = 0;
    // With a limited width, the width is the cell's width less 2 pixels per side. Only the height
    // is measured, word-wrapped, or on a single line when the text is rotated.
    if (LimitWidth) {
        InflateRect(R, -2, -2);
        // While this very cell is being edited and its text ends in a line feed, a character is
        // appended, so the empty line after the line feed is measured with text in it.
        if (G.EditMode && G.FEditing && G.RealColIndex(G.Col()) == ACol && G.Row() == ARow && text.endsWith(QChar(10)))
            text += QLatin1Char('w');
        width = R.Width();
        TRect calc = R;
        height = DrawText(canvas, text, calc,
                          DT_CALCRECT | DT_NOPREFIX | DT_EDITCONTROL | DT_EXPANDTABS
                              | (rotated ? DT_SINGLELINE : DT_WORDBREAK));
    } else {
        // Without a width limit, each line is measured on its own. Width is the widest line and
        // height is the number of lines times the height of "gh". Because the loop runs at least
        // once, empty text still counts one line.
        QString rest = text;
        Integer lines = 0;
        do {
            QString line = G.MultilineCells() ? ExtractLine(rest, true) : ExtractLine(rest, false);
            // When URLs are shown without their protocol, the line is measured as it will be
            // drawn, without that prefix.
            if (G.URLShow() && !G.URLFull() && IsURL(line))
                StripURLProtocol(line);
            width = std::max(width, canvas->TextWidth(line));
            ++lines;
        } while (!rest.isEmpty());
        height = canvas->TextHeight(QStringLiteral("gh")) * lines;
    }
    // The box is rotated by the cell's angle, with 12 pixels added each way. At 90 degrees with w
    // = 100 and h = 20: width = |20 - 0| + 12 = 32, and height = |0 - 100| + 12 = 112.
    if (rotated) {
        const double a = angle * std::numbers::pi / 180.0;
        const auto term = [](double V) { return std::abs(std::lround(V)); };
        const Integer w = width, h = height;
        width = Integer(std::abs(term(h * std::sin(a)) - term(w * std::cos(a)))) + 12;
        height = Integer(std::abs(term(h * std::cos(a)) - term(w * std::sin(a)))) + 12;
    }
    // For rich text the result is the rich edit's own required size at the cell's rectangle, with
    // 4 pixels added to the height; the canvas measurement above is not returned.
    if (rich != nullptr) {
        // The size the rich edit asks for at the cell's width.
        rich->SetBounds(0, 0, R.Width(), R.Height());
        rich->SetWordWrap(true);
        rich->SetWordWrap(false);
        rich->SetWordWrap(G.WordWrap());
        return {rich->ReqWidth(), rich->ReqHeight() + 4};
    }
    return {width, height};
}

// All outputs are set even when there is no graphic: zero size, text shown, left and top
// alignment. The alignments are overwritten by the graphic's own values only once a graphic
// exists.
TCellGraphic* TExGridCellLook::GetCellGraphicInfo(Integer ACol, Integer ARow, TCellVAlign& VA, TCellHAlign& HA,
                                                bool& ShowText, Integer& H, Integer& W)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    W = 0;
    H = 0;
    ShowText = true;
    HA = haLeft;
    VA = vaTop;
    if (g == nullptr)
        return nullptr;
    switch (g->CellType) {
    case ctBitmap:
        // If the stored object is not a bitmap, the size stays 0 by 0.
        if (const auto* bmp = dynamic_cast<const TBitmap*>(g->CellBitmap())) {
            W = bmp->Width();
            H = bmp->Height();
        }
        break;
    case ctIcon:
        if (const auto* icon = dynamic_cast<const TIcon*>(g->CellIcon())) {
            W = icon->Width();
            H = icon->Height();
        }
        break;
    case ctImageList:
    case ctDataImage:
        // Both image kinds take the size of the grid's image list; without a list the size stays
        // zero and the text stays visible.
        if (G.FGridImages != nullptr) {
            W = G.FGridImages->Width();
            H = G.FGridImages->Height();
            if (g->CellType == ctDataImage)
                ShowText = false;
        }
        break;
    case ctCheckBox:
    case ctTriStateCheckBox:
        W = H = G.FControlLook->CheckSize();
        break;
    // These check-box kinds take the text's place, so no text is drawn beside them.
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        W = H = G.FControlLook->CheckSize();
        ShowText = false;
        break;
    // These kinds report no size and hide the text.
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
        ShowText = false;
        break;
    case ctImages:
        // The cell stores a list of image indexes. With CellBoolean set they form a row; otherwise
        // they form a column. Three 16-by-16 images give 48 by 16 in a row and 16 by 48 in a
        // column.
        if (const auto* list = dynamic_cast<const TIntList*>(g->CellBitmap()); list != nullptr && G.FGridImages) {
            if (g->CellBoolean) {
                W = list->Count() * G.FGridImages->Width();
                H = G.FGridImages->Height();
            } else {
                W = G.FGridImages->Width();
                H = list->Count() * G.FGridImages->Height();
            }
        }
        break;
    case ctPicture:
    case ctFilePicture: {
        // The cell's size at its display column is the starting size, which GetPictureSize may
        // change.
        const TPoint cell = G.CellSize(G.RealToDisplCol(ACol), ARow);
        W = cell.X;
        H = cell.Y;
        g->GetPictureSize(W, H);
        break;
    }
    case ctButton:
    case ctBitButton:
        // CellIndex packs the button's width in its low 16 bits and its height in the high 16;
        // 0x00140050 gives W 80 and H 20.
        W = Integer(Cardinal(g->CellIndex) & 0xFFFF);
        H = Integer(Cardinal(g->CellIndex) >> 16);
        break;
    case ctProgressPie:
        W = H = 20;
        break;
    case ctInterface:
        if (const ICellDraw* d = g->CellInterface()) {
            W = d->Width();
            H = d->Height();
        }
        break;
    case ctRadioButton:
        // The radio button's size is RadioSize plus a 4-pixel margin.
        W = H = G.FControlLook->RadioSize() + 4;
        break;
    case ctShape:
        // The shape is a square whose side is the row height minus the top and bottom offsets.
        W = H = G.RowHeights(ARow) - 2 * G.XYOffset().Y;
        break;
    case ctRating:
        // CellAngle is used as the count of rating marks, each 18 pixels wide, so 5 gives 90 by
        // 16.
        W = g->CellAngle * 18;
        H = 16;
        ShowText = false;
        break;
    default:
        break;
    }
    HA = g->CellHAlign;
    VA = g->CellVAlign;
    return g;
}

void TExGridCellLook::DrawCheckBox(TRect R, bool Checked, bool Enabled, bool Grayed, TGridControlStyle Style,
                                 bool TriState, TCheckBoxState State)
{
    TExStringGrid& G = Grid();
    TCanvas* C = G.Canvas();
    // Read right to left the box stands at its mirrored place but keeps its
    // look: every style draws it upright there.
    if (C->Flipped() && C->MapMode() == MM_TEXT) {
        const TRect u = C->UprightRect(R);
        C->SetUpright(true);
        DrawCheckBox(u, Checked, Enabled, Grayed, Style, TriState, State);
        C->SetUpright(false);
        return;
    }
    // Either control-look setting makes disabled check boxes look enabled.
    if (G.FControlLook->NoDisabledCheckRadioLook() || G.FControlLook->CheckAlwaysActive)
        Enabled = true;
    // For a tri-state box, State alone decides: cbUnchecked clears both Checked and Grayed.
    if (TriState) {
        Checked = State == cbChecked;
        Grayed = State == cbGrayed;
    }
    // The themed look needs both version 6 common controls and an active theme; otherwise the
    // classic frame control is drawn.
    if (Style == csTheme && !(G.FIsComCtl6 && ThemeActive(ExXPVS())))
        Style = csClassic;
    // The square side used by the Borland check mark, the themed box and the centred frame-control
    // box.
    const Integer size = G.FControlLook->CheckSize();
    switch (Style) {
    // Bitmap glyphs are picked by checked and enabled only and drawn at the top-left corner
    // without centring; Grayed plays no part here.
    case csWinXP:
        DrawGridGlyph(C, Checked ? (Enabled ? QStringLiteral("ESGCHK05") : QStringLiteral("ESGCHK07"))
                                 : (Enabled ? QStringLiteral("ESGCHK06") : QStringLiteral("ESGCHK08")),
                      R.Left, R.Top);
        break;
    case csKavro:
        DrawGridGlyph(C, Checked ? (Enabled ? QStringLiteral("ESGCHK01") : QStringLiteral("ESGCHK03"))
                                 : (Enabled ? QStringLiteral("ESGCHK02") : QStringLiteral("ESGCHK04")),
                      R.Left, R.Top);
        break;
    // A face-coloured box is drawn, or shadow-coloured when disabled, with a highlight on the top
    // and left and a shadow on the right and bottom.
    case csBorland: {
        C->Brush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
        C->Pen()->SetColor(clBtnFace);
        C->Rectangle(R);
        C->Pen()->SetColor(clBtnHighlight);
        C->MoveTo(R.Left, R.Bottom - 1);
        C->LineTo(R.Left, R.Top);
        C->LineTo(R.Right - 1, R.Top);
        C->Pen()->SetColor(clBtnShadow);
        C->LineTo(R.Right - 1, R.Bottom - 1);
        C->LineTo(R.Left, R.Bottom - 1);
        if (Checked) {
            C->Pen()->SetColor(Enabled ? G.FControlLook->Color() : clGray);
            C->Pen()->SetWidth(1);
            // The tick is drawn two pixels wide from half-way down the box to near its bottom,
            // then up to the upper right. With R.Top 10 and size 13, top is 9 and mid is 15.
            const Integer top = R.Top - 1, bottom = R.Bottom - 1;
            const Integer mid = top + size / 2;
            C->MoveTo(R.Left + 2, mid);
            C->LineTo(R.Left + 2, bottom - 1);
            C->MoveTo(R.Left + 3, mid);
            C->LineTo(R.Left + 3, bottom - 2);
            C->MoveTo(R.Left + 2, bottom - 1);
            C->LineTo(R.Right - 2, top + 3);
            C->MoveTo(R.Left + 3, bottom - 1);
            C->LineTo(R.Right - 1, top + 3);
        }
        break;
    }
    case csGlyph: {
        TBitmap* glyph = Checked ? G.FControlLook->CheckedGlyph() : G.FControlLook->UnCheckedGlyph();
        if (!glyph->Empty()) {
            glyph->SetTransparent(true);
            C->Draw(R.Left, R.Top, glyph);
        }
        break;
    }
    case csTheme: {
        // Grayed wins over Checked. Each disabled state is the matching normal state plus 3.
        const Integer state = Grayed ? (Enabled ? CBS_MIXEDNORMAL : CBS_MIXEDNORMAL + 3)
                              : Checked ? (Enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDNORMAL + 3)
                                        : (Enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDNORMAL + 3);
        const TRect box(R.Left, R.Top, R.Left + size, R.Top + size);
        // If the themed draw fails, control falls through to the frame-control drawing below.
        if (DrawThemed(C, G.Handle(), "button", BP_CHECKBOX, state, box))
            break;
        [[fallthrough]];
    }
    default: {
        Cardinal flags = DFCS_BUTTONCHECK;
        if (Checked)
            flags |= DFCS_CHECKED;
        // Grayed is shown as checked with the three-state flag, even when Checked is false.
        if (Grayed)
            flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
        if (Style == csFlat)
            flags |= DFCS_FLAT;
        if (!Enabled)
            flags |= DFCS_INACTIVE;
        // The box is centred in R: with a width of 20 and a size of 13, it starts 3 pixels in from
        // the left.
        TRect box(R.Left + (R.Width() - size) / 2, R.Top + (R.Height() - size) / 2, 0, 0);
        box.Right = box.Left + size;
        box.Bottom = box.Top + size;
        DrawFrameControl(C, box, DFC_BUTTON, flags);
        break;
    }
    }
}

void TExGridCellLook::DrawRadioGroup(TCanvas* C, TRect R, Integer Count, Integer Index, bool Horizontal, bool Disabled,
                                   TStrings* Items, bool Selected, Integer ACol, Integer ARow,
                                   TGridControlStyle Style, double Scale, bool Print)
{
    TExStringGrid& G = Grid();
    // Either setting makes disabled radio buttons look enabled.
    if (G.FControlLook->NoDisabledCheckRadioLook() || G.FControlLook->RadioAlwaysActive)
        Disabled = false;
    // When printing, each following item's vertical offset is negated, so items step the other
    // way.
    const Integer step = Print ? -1 : 1;
    // The caption widths drawn so far, which push each later horizontal button to the right.
    Integer extra = 0;
    // The background mode is set before the count check, so it stays transparent even when nothing
    // is drawn.
    C->SetBkMode(TRANSPARENT);
    if (Count <= 0)
        return;
    if (Style == csTheme && !ThemeActive(ExXPVS()))
        Style = csClassic;
    const QString cellText = G.Cells(ACol, ARow);
    const Integer lineHeight = C->TextHeight(QStringLiteral("gh"));
    const Integer radio = G.FControlLook->RadioSize();
    for (Integer i = 1; i <= Count; ++i) {
        QString text;
        // An item has a caption only when Items exists and reaches index i-1; the other buttons
        // are drawn without text.
        const bool hasText = Items != nullptr && i - 1 < Items->Count();
        if (hasText) {
            text = Items->Strings(i - 1);
            // Once set for a selected cell, the caption colour stays for the later items too.
            if (Selected && G.ShowSelection())
                C->Font()->SetColor(G.FSelectionTextColor);
        }
        // With Index -1, the button whose caption equals the cell's text is on; otherwise the
        // zero-based Index marks button Index+1, so Index 2 turns on the third button.
        const bool on = (Index == -1 && text == cellText && hasText) || i == Index + 1;
        // The classic and flat styles are frame controls scaled by Scale, with flat buttons two
        // pixels larger. The loop continues to the next item, so the switch below only serves the
        // other styles.
        if (Style == csClassic || Style == csFlat) {
            const Integer rs = Style == csFlat ? radio + 2 : radio;
            const Integer side = Integer(std::lround(Scale * rs));
            Integer left, top;
            if (Horizontal) {
                // Spacing uses the unscaled radio size. With radio 13, i = 3 and earlier captions
                // 30 and 40 pixels wide, left = R.Left + 2 + 26 + 70.
                left = R.Left + 2 + (i - 1) * radio + extra;
                top = R.Top + (R.Height() - radio) / 2;
                if (hasText) {
                    C->TextOut(left + Integer(std::lround(Scale * radio)), top - 2, text);
                    extra += C->TextWidth(text);
                }
            } else if (hasText) {
                left = R.Left + 2;
                top = R.Top + (i - 1) * lineHeight * step + 2;
                C->TextOut(left + Integer(std::lround(Scale * (radio + 4))), top - 2, text);
            } else {
                // A vertical button without a caption is centred across the cell.
                left = R.Left + (R.Width() - side) / 2;
                top = R.Top + (i - 1) * lineHeight * step + 2;
            }
            TRect box(left, top, left + side, top + side);
            Cardinal flags = DFCS_BUTTONRADIO;
            if (Style == csFlat)
                flags |= DFCS_FLAT;
            if (Disabled)
                flags |= DFCS_INACTIVE;
            if (on)
                flags |= DFCS_CHECKED;
            DrawFrameControl(C, box, DFC_BUTTON, flags);
            continue;
        }
        // The other styles use a fixed 16-pixel button, so each line is at least 16 pixels high.
        const Integer lh = std::max(16, lineHeight);
        Integer left, top;
        if (Horizontal) {
            // The first button starts 2 pixels in and each next one 16 further, plus the widths of
            // the captions before it: i = 2 gives R.Left + extra + 18.
            left = R.Left + extra + i * 16 - 14;
            top = R.Top + (R.Height() - 16) / 2;
        } else {
            left = hasText ? R.Left + 2 : R.Left + (R.Width() - 16) / 2;
            top = R.Top + (i - 1) * lh * step + 2;
        }
        const bool bitmapStyle = Style == csWinXP || Style == csKavro || Style == csGlyph;
        if (hasText) {
            // Captions sit one pixel below the top for the bitmap styles and two above it for the
            // drawn styles.
            const TPoint at = bitmapStyle ? (Horizontal ? TPoint(left + 16, top + 1) : TPoint(R.Left + 18, top + 1))
                                          : (Horizontal ? TPoint(left + 16, top - 2) : TPoint(R.Left + 20, top - 2));
            C->TextOut(at.X, at.Y, text);
            if (Horizontal)
                extra += C->TextWidth(text);
        }
        switch (Style) {
        // A 12-pixel diamond is drawn whose upper edges are gray and lower edges white when on,
        // and the reverse when off. A small inner diamond in the control-look colour marks the on
        // state.
        case csBorland: {
            C->Brush()->SetColor(clBtnFace);
            C->Pen()->SetColor(clBtnFace);
            C->Polygon({TPoint(left + 2, top + 8), TPoint(left + 8, top + 2), TPoint(left + 14, top + 8),
                        TPoint(left + 8, top + 14)});
            C->Pen()->SetColor(on ? clGray : clWhite);
            C->Polyline({TPoint(left + 2, top + 8), TPoint(left + 8, top + 2), TPoint(left + 14, top + 8)});
            C->Pen()->SetColor(on ? clWhite : clGray);
            C->Polyline({TPoint(left + 14, top + 8), TPoint(left + 8, top + 14), TPoint(left + 2, top + 8)});
            if (on) {
                C->Brush()->SetColor(G.FControlLook->Color());
                C->Pen()->SetColor(G.FControlLook->Color());
                C->Polygon({TPoint(left + 6, top + 8), TPoint(left + 8, top + 6), TPoint(left + 10, top + 8),
                            TPoint(left + 8, top + 10)});
            }
            break;
        }
        case csTheme: {
            // Each disabled state is the matching normal state plus 3.
            const Integer state = on ? (Disabled ? RBS_CHECKEDNORMAL + 3 : RBS_CHECKEDNORMAL)
                                     : (Disabled ? RBS_UNCHECKEDNORMAL + 3 : RBS_UNCHECKEDNORMAL);
            DrawThemed(C, G.Handle(), "button", BP_RADIOBUTTON, state, {left, top, left + 16, top + 16});
            break;
        }
        case csWinXP:
            DrawGridGlyph(C, on ? (Disabled ? QStringLiteral("ESGRAD07") : QStringLiteral("ESGRAD05"))
                                : (Disabled ? QStringLiteral("ESGRAD08") : QStringLiteral("ESGRAD06")),
                          left, top);
            break;
        case csKavro:
            DrawGridGlyph(C, on ? (Disabled ? QStringLiteral("ESGRAD03") : QStringLiteral("ESGRAD01"))
                                : (Disabled ? QStringLiteral("ESGRAD04") : QStringLiteral("ESGRAD02")),
                          left, top);
            break;
        case csGlyph: {
            TBitmap* glyph = on ? G.FControlLook->RadioOnGlyph() : G.FControlLook->RadioOffGlyph();
            if (!glyph->Empty()) {
                glyph->SetTransparent(true);
                C->Draw(left, top, glyph);
            }
            break;
        }
        // For any other style only the caption is drawn.
        default:
            break;
        }
    }
}

void TExGridCellLook::DrawSortIndicator(TCanvas* Canvas, Integer ACol, Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    const TSortSettings* sort = G.FSortSettings.get();
    const TPenKeeper keep(Canvas);
    Canvas->Pen()->SetWidth(1);
    // Custom glyphs are used only when both glyphs of a pair are set; otherwise triangles are
    // drawn.
    const bool indexGlyphs = !sort->IndexUpGlyph()->Empty() && !sort->IndexDownGlyph()->Empty();
    const bool sortGlyphs = !sort->UpGlyph()->Empty() && !sort->DownGlyph()->Empty();
    // With sort indexes shown, a column outside the index list gets no indicator at all. The
    // number is one-based, so index 0 shows "1", in a 6-point black font.
    if (sort->IndexShow) {
        const Integer index = G.FSortIndexes->FindIndex(ACol);
        if (index < 0)
            return;
        Canvas->Brush()->SetColor(sort->IndexColor);
        Canvas->Pen()->SetColor(clBlack);
        Canvas->SetBkMode(TRANSPARENT);
        Canvas->Font()->SetColor(clBlack);
        Canvas->Font()->SetSize(6);
        // A false direction takes the up glyph or a triangle pointing down. The number's position
        // differs by 2 pixels between the two directions.
        if (!G.FSortIndexes->SortDirections(index)) {
            if (indexGlyphs) {
                sort->IndexUpGlyph()->SetTransparent(true);
                Canvas->Draw(X - 7, Y - 7, sort->IndexUpGlyph());
            } else {
                Canvas->Polygon({TPoint(X - 7, Y - 5), TPoint(X + 7, Y - 5), TPoint(X, Y + 8)});
            }
            Canvas->TextOut(X - 2, Y - 4, QString::number(index + 1));
        } else {
            if (indexGlyphs) {
                sort->IndexDownGlyph()->SetTransparent(true);
                Canvas->Draw(X - 7, Y - 7, sort->IndexDownGlyph());
            } else {
                Canvas->Polygon({TPoint(X - 6, Y + 8), TPoint(X + 6, Y + 8), TPoint(X, Y - 4)});
            }
            Canvas->TextOut(X - 2, Y - 2, QString::number(index + 1));
        }
        return;
    }
    // With a single sort, descending draws the down glyph or a triangle pointing down, and
    // ascending draws the up glyph or one pointing up. Each is drawn with white and gray strokes
    // around (X, Y).
    if (sort->Direction == sdDescending) {
        if (sortGlyphs) {
            sort->DownGlyph()->SetTransparent(true);
            Canvas->Draw(X - 4, Y - 4, sort->DownGlyph());
            // After a glyph, the brush is set back to the fixed colour.
            Canvas->Brush()->SetColor(G.FixedColor());
            return;
        }
        Canvas->Pen()->SetColor(clWhite);
        Canvas->MoveTo(X + 4, Y - 4);
        Canvas->LineTo(X, Y + 4);
        Canvas->Pen()->SetColor(clGray);
        Canvas->LineTo(X - 4, Y - 4);
        Canvas->LineTo(X + 4, Y - 4);
        Canvas->Pen()->SetColor(clBlack);
    } else {
        if (sortGlyphs) {
            sort->UpGlyph()->SetTransparent(true);
            Canvas->Draw(X - 4, Y - 4, sort->UpGlyph());
            Canvas->Brush()->SetColor(G.FixedColor());
            return;
        }
        Canvas->Pen()->SetColor(clWhite);
        Canvas->MoveTo(X - 4, Y + 4);
        Canvas->LineTo(X + 4, Y + 4);
        Canvas->LineTo(X, Y - 4);
        Canvas->Pen()->SetColor(clGray);
        Canvas->LineTo(X - 4, Y + 4);
    }
}

// A dotted xor guide from (X1, Y1) to (X2, Y2); drawn twice it is gone.
static void DrawXorGuide(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    const TPenKeeper keep(Canvas);
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetMode(pmXor);
    Canvas->Pen()->SetWidth(1);
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

void TExGridCellLook::DrawColSizingLine(Integer X)
{
    TExStringGrid& G = Grid();
    // The vertical guide runs from the top down to the control's height or the bottom of the last
    // row, whichever is lower on screen.
    DrawXorGuide(G.Canvas(), X, 0, X, std::max(G.Height(), G.CellRect(0, G.RowCount() - 1).Bottom));
}

void TExGridCellLook::DrawRowSizingLine(Integer Y)
{
    TExStringGrid& G = Grid();
    // The horizontal guide runs from the left to the control's width or the right edge of the last
    // column, whichever is further.
    DrawXorGuide(G.Canvas(), 0, Y, std::max(G.Width(), G.CellRect(G.ColCount() - 1, 0).Right), Y);
}
