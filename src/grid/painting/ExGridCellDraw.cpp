// TExStringGrid: drawing the object a cell carries, placed beside the text:
// check boxes, radio buttons and groups, pictures, icons, images, progress
// bars, comments, buttons, shapes and ratings.

#include "grid/ExGrid.h"

#include <cmath>

#include "grid/ExGridCellGraphic.h"
#include "grid/ExObjTypes.h"
#include "grid/ExObjLists.h"
#include "grid/ExObjFiles.h"
#include "grid/ExUtil.h"
#include "grid/painting/ExGridPaintState.h"
#include "grid/painting/GridGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/ImageList.h"
#include "platform/StringList.h"
#include "controls/ExXPVS.h"

namespace {

// Reports whether visual themes are active according to the shared theme services; only the
// progress bar uses it to choose between the themed bar and the drawn one.
bool ThemesOn()
{
    TThemeServices& ts = ExXPVS();
    return ThemeActive(ts);
}

// Parses the text that ExtractNumber returns as a double. Text that does not parse counts as 0, so
// a progress bar, range indicator or rating over text like "abc" draws as empty.
double CellNumber(const QString& Text)
{
    bool ok = false;
    const double v = ExtractNumber(Text).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

// Works out Rp, the cell rectangle the graphic may use, then the graphic's own rectangle G from
// CellHAlign and CellVAlign, then draws according to the cell type. Several types give fields like
// CellAngle, CellIndex or CellBoolean a meaning of their own, such as a colour, a count or a flag.
void TExStringGrid::DrawCellGraphic(TCanvas* C, TCellPaint& P, TRect R)
{
    TCellGraphic* g = P.Graphic;
    const Integer RCol = P.RCol, ARow = P.ARow;
    const TCellType type = g->CellType;
    TRect Rp = R;
    // Node, progress, range indicator and XP progress graphics keep the full cell. The others
    // change by 1 - XYOffset on each side: an offset of 2 gives InflateRect a -1 and shrinks the
    // rectangle by one pixel on every side.
    if (type != ctNode && type != ctProgress && type != ctRangeIndicator && type != ctXPProgress)
        InflateRect(Rp, 1 - XYOffset().X, 1 - XYOffset().Y);
    const Integer W = P.GW, H = P.GH;
    // TW is the text width plus a 2-pixel gap, or 0 when there is no text. With no text, the
    // before-text and after-text placements fall back to the cell edges.
    const Integer TW = P.TextWidth > 0 ? P.TextWidth + 2 : 0;
    const Integer width = Rp.Width();

    // Placement of the graphic rectangle G.
    TRect G;
    // One pixel in from the left edge. This holds for any alignment not handled below, and for
    // before-text placement beside left-justified text.
    Integer left = Rp.Left + 1;
    switch (g->CellHAlign) {
    case haRight:
        left = Rp.Right - 1 - W;
        break;
    case haCenter:
        // A 16-pixel graphic in a 100-pixel cell starts at Rp.Left + 42. A graphic as wide as the
        // cell or wider starts at Rp.Left + 1.
        left = W < width ? Rp.Left + (width - W) / 2 : Rp.Left + 1;
        break;
    case haBeforeText:
        // Puts the graphic just ahead of right-justified or centred text. With width 100, TW 30
        // and W 16 centred, (100 - 30 - 16) / 2 = 27, and the text begins at 43. The max keeps the
        // graphic inside the left edge.
        if (P.HA == taRightJustify)
            left = std::max(Rp.Right - TW - W, Rp.Left + 1);
        else if (P.HA == taCenter)
            left = std::max(Rp.Left + (width - TW - W) / 2, Rp.Left + 1);
        break;
    case haAfterText:
        // After centred text, the same 27-pixel example gives 30 + 27 = 57. After left-justified
        // text, the graphic starts right where the text block ends.
        if (P.HA == taRightJustify)
            left = Rp.Right - 1 - W;
        else if (P.HA == taCenter)
            left = std::max(Rp.Left + TW + (width - TW - W) / 2, Rp.Left + 1);
        else
            left = Rp.Left + TW;
        break;
    case haFull:
        left = Rp.Left;
        break;
    default:
        break;
    }
    G.Left = left;
    // haFull stretches G to the right edge of Rp; every other placement makes G exactly W wide.
    G.Right = g->CellHAlign == haFull ? Rp.Right : left + W;

    const bool checkLike = type == ctCheckBox || type == ctDataCheckBox || type == ctVirtCheckBox
                           || type == ctRowCheckBox || type == ctRadioButton || type == ctTriStateCheckBox;
    TCellVAlign va = g->CellVAlign;
    // Check boxes and radio buttons follow the cell's own vertical text alignment when it differs
    // from the grid's VAlignment(), so they stay level with their text.
    if (checkLike && P.VA != VAlignment())
        va = P.VA == vtaCenter ? vaCenter : P.VA == vtaBottom ? vaBottom : vaTop;
    switch (va) {
    case vaBottom:
        G.Top = Rp.Bottom - 1 - H;
        break;
    case vaCenter:
        G.Top = H < Rp.Height() ? Rp.Top + (Rp.Height() - H) / 2 : Rp.Top + 1;
        break;
    // Sits flush on the bottom edge, without the one-pixel margin that vaBottom keeps.
    case vaUnderText:
        G.Top = Rp.Bottom - H;
        break;
    case vaFull:
        G.Top = Rp.Top;
        break;
    default:
        G.Top = Rp.Top + 1;
        break;
    }
    G.Bottom = va == vaFull ? Rp.Bottom : G.Top + H;

    // Read once by real column. Data images, data check boxes, rotated text, progress bars, range
    // indicators and ratings all draw from this text.
    const QString cellText = Cells(RCol, ARow);
    const TGridControlStyle style = FControlLook->ControlStyle();
    switch (type) {
    case ctBitmap:
        if (auto* bmp = dynamic_cast<TBitmap*>(g->CellBitmap())) {
            bmp->SetTransparent(g->CellTransparent);
            C->Draw(G.Left, G.Top, bmp);
        }
        break;
    case ctIcon:
        if (auto* icon = dynamic_cast<TIcon*>(g->CellIcon()))
            C->Draw(G.Left, G.Top, icon);
        break;
    case ctImageList:
        if (FGridImages != nullptr)
            FGridImages->Draw(C, G.Left, G.Top, g->CellIndex, true);
        break;
    case ctDataImage:
        if (FGridImages != nullptr) {
            bool ok = false;
            // The cell text as an integer, offset by CellIndex: text "2" with CellIndex 3 draws
            // image 5. Text that does not parse, or an index outside the list, draws nothing.
            const Integer index = cellText.trimmed().toInt(&ok) + g->CellIndex;
            if (ok && index >= 0 && index < FGridImages->Count())
                FGridImages->Draw(C, G.Left, G.Top, index, true);
        }
        break;
    case ctImages:
        // CellBitmap holds a list of image indexes. A true CellBoolean lays the images out left to
        // right; a false one lays them top to bottom.
        if (const auto* list = dynamic_cast<const TIntList*>(g->CellBitmap()); list != nullptr && FGridImages) {
            Integer x = G.Left, y = G.Top;
            for (Integer i = 0; i < list->Count(); ++i) {
                FGridImages->Draw(C, x, y, list->Items(i), true);
                if (g->CellBoolean)
                    x += FGridImages->Width();
                else
                    y += FGridImages->Height();
            }
        }
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
    case ctRadioButton: {
        // The text alignment places check boxes and radio buttons.
        const bool dataKind = type == ctDataCheckBox || type == ctVirtCheckBox || type == ctRowCheckBox;
        // Check boxes and radio buttons drop the CellHAlign placement and are placed from the text
        // alignment instead. Data kinds ignore TW. Centred with width 100, TW 30 and W 16, a plain
        // box starts at 35 - 16 = 19, ending where the centred text starts.
        if (P.HA == taLeftJustify) {
            G.Left = Rp.Left + 1;
        } else if (P.HA == taRightJustify) {
            G.Left = Rp.Right - (dataKind ? 0 : TW) - W - 1;
        } else if (dataKind || TW < 1) {
            G.Left = Rp.Left + std::max(0, width - W) / 2;
        } else {
            G.Left = Rp.Left + std::max(0, width - TW) / 2 - W;
        }
        // However the box was placed, it never starts left of the one-pixel margin.
        G.Left = std::max(G.Left, Rp.Left + 1);
        G.Right = G.Left + W;
        bool enabled = true;
        // Enabled starts true, and DoCanEditCell may clear it, which draws the control greyed.
        DoCanEditCell(RCol, ARow, enabled);
        if (type == ctCheckBox || type == ctRowCheckBox) {
            DrawCheckBox(G, g->CellBoolean, enabled, g->CellAngle > 0, style, false, cbUnchecked);
        } else if (type == ctDataCheckBox || type == ctVirtCheckBox) {
            QString yes;
            // A data check box is checked exactly when the cell text equals the string
            // GetCheckTrue gives for that cell.
            GetCheckTrue(RCol, ARow, yes);
            DrawCheckBox(G, cellText == yes, enabled, false, style, false, cbUnchecked);
        } else if (type == ctTriStateCheckBox) {
            // A tri-state box draws from CellCheckBoxState rather than from the Boolean.
            DrawCheckBox(G, false, enabled, g->CellAngle > 0, style, true, g->CellCheckBoxState);
        } else {
            // A single radio button is drawn as a one-item group: item 0 is selected when
            // CellBoolean is true, and -1 selects none. The box is resized to RadioSize.
            G.Left += XYOffset().X;
            G.Right = G.Left + FControlLook->RadioSize();
            G.Bottom = G.Top + FControlLook->RadioSize();
            DrawRadioGroup(C, G, 1, g->CellBoolean ? 0 : -1, false, !enabled, nullptr, false, RCol, ARow, style, 1.0,
                           false);
        }
        break;
    }
    case ctRotated: {
        // The text turned about its placement point.
        const TRect box = R;
        const Integer angle = g->CellAngle;
        const Integer tw = C->TextWidth(cellText), th = C->TextHeight(cellText);
        const double a = angle * 3.14159265358979323846 / 180.0;
        // The rotated text's bounding box is centred in the cell.
        const double cx = box.Left + box.Width() / 2.0, cy = box.Top + box.Height() / 2.0;
        // Chooses the start point so the centre of the rotated text's box lands on the cell
        // centre. At angle 0 this gives (cx - tw/2, cy - th/2). At 90 degrees it gives (cx - th/2,
        // cy + tw/2), and the text runs upward from below the centre.
        const double px = cx - (tw * std::cos(a) + th * std::sin(a)) / 2.0;
        const double py = cy + (tw * std::sin(a) - th * std::cos(a)) / 2.0;
        // The saved device context is restored after drawing, which drops the clip, inset 2
        // pixels, that keeps the turned text inside the cell.
        const Integer saved = C->SaveDC();
        TRect clip = box;
        InflateRect(clip, -2, -2);
        C->IntersectClipRect(clip);
        C->Brush()->SetStyle(bsClear);
        const Integer orientation = C->Font()->Orientation();
        // The font orientation is in tenths of a degree. The previous value is put back right
        // after the text is drawn.
        C->Font()->SetOrientation(angle * 10);
        C->TextOut(Integer(std::lround(px)), Integer(std::lround(py)), cellText);
        C->Font()->SetOrientation(orientation);
        C->Brush()->SetStyle(bsSolid);
        C->RestoreDC(saved);
        // The sort indicator of a rotated sort header.
        const TSortSettings* sort = FSortSettings.get();
        const Integer sortIndex = FSortIndexes->FindIndex(RCol);
        // Draws the sort indicator only if all of these hold: the cell is a sort-indicator cell,
        // its column is the sort column or in the sort indexes, there is a fixed row, the column
        // is not fixed unless sorting covers fixed columns, and the column is the primary sort or
        // index numbers are shown.
        if (IsSortIndicatorCell(P.ACol, ARow) && (RCol == sort->Column || sortIndex >= 0) && FixedRows() >= 1
            && (RCol >= FixedCols() || sort->FixedCols) && (sortIndex < 1 || sort->IndexShow))
            DrawSortIndicator(C, RCol, G.Right - 10, G.Top + 8);
        break;
    }
    case ctRadio: {
        bool enabled = true;
        DoCanEditCell(RCol, ARow, enabled);
        auto* items = dynamic_cast<TStrings*>(g->CellBitmap());
        // The options come from a string list held in CellBitmap. If it holds no string list, the
        // group has no items. The selected item is CellIndex.
        DrawRadioGroup(C, Rp, items != nullptr ? items->Count() : 0, g->CellIndex, g->CellBoolean, !enabled, items,
                       (P.State & gdSelected) != 0, RCol, ARow, style, 1.0, false);
        break;
    }
    case ctPicture:
        if (auto* picture = dynamic_cast<TPicture*>(g->CellBitmap()); picture != nullptr && picture->Graphic()) {
            // A non-zero CellAngle stretches the picture into G; zero draws it at its own size.
            if (g->CellAngle != 0)
                C->StretchDraw(G, picture->Graphic());
            else
                C->Draw(G.Left, G.Top, picture->Graphic());
        }
        break;
    case ctFilePicture:
        if (const auto* picture = dynamic_cast<const TFilePicture*>(g->CellBitmap()))
            picture->DrawPicture(C, G);
        break;
    case ctProgress: {
        const double value = CellNumber(cellText);
        // The themed bar is used only for the WinXP or Theme style with themes active and
        // ProgressXP set. The chunk is the value's percentage of the inner bar: a value of 40 on
        // an inner width of 90 gives 36 pixels.
        if ((style == csWinXP || style == csTheme) && ThemesOn() && FControlLook->ProgressXP()) {
            TRect bar = Rp;
            InflateRect(bar, -FControlLook->ProgressMarginX(), -FControlLook->ProgressMarginY());
            DrawThemed(C, Handle(), "Progress", PP_BAR, 0, bar);
            InflateRect(bar, -2, -2);
            bar.Right = bar.Left + Integer(std::lround(ClampPercent(value) * bar.Width() / 100.0));
            DrawThemed(C, Handle(), "Progress", PP_CHUNK, 1, bar);
        } else {
            TRect bar = Rp;
            InflateRect(bar, -2, -2);
            // A true CellBoolean takes the two text colours from CellIndex and CellAngle.
            // Otherwise each text colour is its area's colour with the low 24 bits inverted.
            const TColor barText = g->CellBoolean ? TColor(g->CellIndex) : TColor(g->CellBitmapColor ^ 0x00FFFFFF);
            const TColor restText = g->CellBoolean ? TColor(g->CellAngle) : TColor(g->CellIconColor ^ 0x00FFFFFF);
            DrawProgressBar(C, bar, g->CellBitmapColor, barText, g->CellIconColor, restText, value,
                            FControlLook->ProgressMarginX(), FControlLook->ProgressMarginY(), g->CellErrFrom,
                            g->CellErrLen, g->CellText, FControlLook->ProgressBorderColor, false);
        }
        break;
    }
    case ctComment:
        // Draws a small triangle in the top-right corner, filled with the colour in CellIndex. The
        // brush goes back to the grid colour afterwards.
        if (FControlLook->CommentColor() != clNone) {
            C->Pen()->SetColor(TColor(g->CellIndex));
            C->Brush()->SetColor(TColor(g->CellIndex));
            const Integer x = Rp.Right + XYOffset().X, y = Rp.Top - XYOffset().Y;
            C->Polygon({TPoint(x - 8, y + 1), TPoint(x - 3, y + 1), TPoint(x - 3, y + 6)});
            C->Brush()->SetColor(Color());
        }
        break;
    case ctButton:
    case ctBitButton:
    case ctExpand: {
        const TRect cell = R;
        if (type == ctExpand)
            G = {Rp.Right - 13, Rp.Top, Rp.Right, Rp.Top + 13};
        // Stores the offset of G within the cell: the top offset goes in the high 16 bits and the
        // left offset in the low 16. A top of 3 and a left of 40 give 3 * 65536 + 40 = 196648.
        g->CellValue = double(((G.Top - cell.Top) & 0xFFFF) * 65536 + ((G.Left - cell.Left) & 0xFFFF));
        bool enabled = true;
        if (!FControlLook->NoDisabledButtonLook())
            DoCanEditCell(RCol, ARow, enabled);
        // Look 2 is flat buttons, 1 is drawn without XP styling, and 0 is XP. A flat grid with a
        // background tone set overrides all of these with look 3.
        Integer look = FControlLook->FlatButton() ? 2 : !FIsWinXP ? 1 : 0;
        if (Flat() && FTones.Background.BrushColor != clNone)
            look = 3;
        // State 2 is pressed (CellBoolean), 1 is the hovered button, 0 is normal, and 3 is
        // disabled. Expand buttons never take the disabled state.
        Integer state = g->CellBoolean ? 2 : (FHoverButton.X == P.ACol && FHoverButton.Y == ARow) ? 1 : 0;
        if (!enabled && type != ctExpand)
            state = 3;
        DrawCellButton(C, Handle(), G, look, state, FTones);
        // A pressed button shifts its glyph and caption by one pixel down and right.
        if (g->CellBoolean)
            OffsetRect(G, 1, 1);
        if (type == ctExpand) {
            C->Pen()->SetColor(clBlack);
            C->Pen()->SetWidth(1);
            const Integer right = Rp.Right, top = Rp.Top;
            // The chevron is drawn from Rp, so the pressed shift does not move it. Which way it
            // points follows CellVar.Bool. Expand buttons stop here, without a caption.
            if (!g->CellVar.Bool)
                C->Polyline({TPoint(right - 10, top + 5), TPoint(right - 7, top + 8), TPoint(right - 3, top + 4)});
            else
                C->Polyline({TPoint(right - 10, top + 8), TPoint(right - 7, top + 5), TPoint(right - 3, top + 9)});
            break;
        }
        if (auto* glyph = type == ctBitButton ? dynamic_cast<TBitmap*>(g->CellBitmap()) : nullptr;
            glyph != nullptr && !glyph->Empty()) {
            glyph->SetTransparent(true);
            const Integer fw = G.Width() - glyph->Width();
            Integer dy = (G.Height() - glyph->Height()) / 2;
            // Glyphs taller than the button, and those that would sit flush to its top edge, get a
            // fixed 3-pixel top offset instead of being centred.
            if (dy < 1)
                dy = 3;
            // A glyph is centred only when it fits and there is no caption. Otherwise it sits 3
            // pixels in, and the caption starts 4 pixels past it.
            if (fw > 0 && g->CellText.isEmpty()) {
                C->Draw(G.Left + fw / 2, G.Top + dy, glyph);
            } else {
                C->Draw(G.Left + 3, G.Top + dy, glyph);
                G.Left += glyph->Width() + 4;
            }
        }
        // A caption containing a carriage return wraps; any other caption stays on one line with
        // an ellipsis.
        Cardinal flags = g->CellText.contains(QChar(13)) ? DT_WORDBREAK : DT_SINGLELINE;
        ++G.Left;
        C->SetBkMode(TRANSPARENT);
        // With look 3, the caption's colour comes from the tone that matches the button's state.
        if (look == 3) {
            const TColorTone& tone = state == 1 ? FTones.Hover : state == 2 ? FTones.Selected
                                     : state == 3 ? FTones.Disabled
                                                  : FTones.Background;
            C->Font()->SetColor(tone.TextColor);
        }
        C->Brush()->SetStyle(bsClear);
        DrawText(C, g->CellText, G, flags | DT_END_ELLIPSIS | DT_VCENTER | DT_CENTER);
        C->Brush()->SetStyle(bsSolid);
        break;
    }
    case ctProgressPie:
        // The pie is always 20 by 20 at G's top-left corner, whatever G's size.
        DrawProgressPie(C, {G.Left, G.Top, G.Left + 20, G.Top + 20}, g->CellBitmapColor, g->CellAngle, false);
        break;
    case ctRangeIndicator: {
        TRect box = Rp;
        InflateRect(box, -FControlLook->ProgressMarginX(), -FControlLook->ProgressMarginY());
        // The cell number is rounded to an integer before the indicator draws it.
        DrawRangeIndicator(C, box, Integer(std::lround(CellNumber(cellText))), g->CellIndex, g->CellBoolean,
                           g->CellBitmapColor, g->CellIconColor);
        break;
    }
    case ctXPProgress: {
        const TGridProgressAppearance* pa = FProgressAppearance.get();
        TProgressAppearanceRec rec;
        rec.Level0Color = pa->Level0Color();
        rec.Level0ColorTo = pa->Level0ColorTo();
        rec.Level1Color = pa->Level1Color();
        rec.Level1ColorTo = pa->Level1ColorTo();
        rec.Level2Color = pa->Level2Color();
        rec.Level2ColorTo = pa->Level2ColorTo();
        rec.Level3Color = pa->Level3Color();
        rec.Level3ColorTo = pa->Level3ColorTo();
        rec.Level1Perc = pa->Level1Perc();
        rec.Level2Perc = pa->Level2Perc();
        rec.ShowBorder = pa->ShowBorder();
        rec.BorderColor = pa->BorderColor();
        rec.Stacked = pa->Stacked();
        rec.ShowPercentage = pa->ShowPercentage();
        rec.CompletionSmooth = pa->CompletionSmooth();
        rec.ShowGradient = pa->ShowGradient();
        rec.Font = Font();
        rec.CompleteFontColor = pa->CompleteFontColor();
        rec.Steps = pa->Steps();
        // With no uncompleted colour set, the bar's background falls back to the grid colour.
        rec.BackgroundColor = pa->UnCompleteColor() != clNone ? pa->UnCompleteColor() : Color();
        TRect bar = Rp;
        InflateRect(bar, -FControlLook->ProgressMarginX(), -FControlLook->ProgressMarginY());
        // Shrinks the bar by one pixel on the right and bottom, after the margins are taken off.
        --bar.Right;
        --bar.Bottom;
        // The percentage is the cell value's distance from CellErrFrom over the span from
        // CellErrFrom to CellErrLen. With 10 and 60, text "35" gives 25 / 50 = 50 percent. An
        // empty span gives 0. The absolute value turns a value below CellErrFrom into a positive
        // distance.
        const Integer range = g->CellErrLen - g->CellErrFrom;
        const double value = std::abs(std::lround(CellNumber(cellText)) - g->CellErrFrom);
        const Integer percent = range != 0 ? Integer(std::lround(value / range * 100.0)) : 0;
        DrawCellProgress(C, bar, percent, rec);
        break;
    }
    case ctShape:
        // CellAngle supplies the shape kind; the rating below passes csStar in the same position.
        DrawShape(C, G.Left, G.Top, G.Width() - 1, G.Height() - 1, g->CellAngle, TColor(g->CellIndex),
                  g->CellBitmapColor);
        break;
    case ctRating: {
        // The value is rounded to the nearest half, so 3.3 becomes 3.5. CellAngle stars are drawn,
        // 16 pixels wide at 18-pixel steps. With 5 stars and 3.5: three stars in CellIndex's
        // colour, one in CellBitmapColor with a half star over it, and one plain.
        const double v = std::round(CellNumber(cellText) * 2) / 2;
        Integer x = G.Left;
        for (Integer i = 0; i < g->CellAngle; ++i) {
            DrawShape(C, x, G.Top, 16, 16, csStar, i + 1 > v ? g->CellBitmapColor : TColor(g->CellIndex),
                      clNone);
            if (i < v && v < i + 1)
                DrawShape(C, x, G.Top, 16, 16, csHalfStar, TColor(g->CellIndex), clNone);
            x += 18;
        }
        break;
    }
    case ctNode:
        // Nodes are excluded from the inflation, so Rp here is the full cell.
        DrawNodeGraphic(C, P, Rp);
        break;
    default:
        break;
    }
}
