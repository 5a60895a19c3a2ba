// TExStringGrid: the hint of the cell under the mouse (comment, link title,
// cell text, oversized text or the application's text, in that order of
// strength) and THTMLHintWindow, which shows mini-HTML and wide hint texts.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/input/HTMLHintWindow.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/Messages.h"

// Builds the hint for the grid cell under the mouse, and supplies THTMLHintWindow, a hint window
// that measures and paints mini-HTML or single-line wide text. PrepareCellHint resolves the
// hovered cell to its base cell and lets each later source overwrite the hint string and its
// position. It records the cell in FLastHintPos and, when the final string needs it, selects
// THTMLHintWindow with the grid as the hint data. ActivateHintData takes images and pictures from
// that grid, ActivateHint sizes the window to the measured text, and Paint draws it. HintFontName
// is shared state: the grid stores its font name there, and the window applies that name to wide
// text.
QString& HintFontName()
{
    static QString name;
    return name;
}

// ------------------------------------------------------------- cell hints

bool TExStringGrid::HitTestMiniHTML(const QString& Text, const TRect& R, TPoint P, TMiniHTMLResult& Hit)
{
    // Laid out as it is painted: read right to left, upright in the
    // mirrored box, where the point is taken as the screen has it.
    TRect box = R;
    if (MirroredClient()) {
        box = MirroredRect(ClientWidth(), R);
        P.X = MirroredX(ClientWidth(), P.X);
    }
    TMiniHTMLRequest req;
    req.PointX = P.X;
    req.PointY = P.Y;
    req.TestAgain = true;  // measures and tests, draws nothing
    req.AnchorColor = URLColor();
    req.ShadowColor = clGray;
    req.PictureContainer = PictureContainer();
    req.PictureCache = ImageCache();
    req.Images = GridImages();
    req.BiDiMode = BiDiMode();
    // The canvas takes the grid's font before the layout, so link positions are measured in the
    // same font the cell uses.
    Canvas()->Font()->Assign(Font());
    return RenderMiniHTML(Canvas(), Text, box, req, Hit);
}

void TExStringGrid::CMHintShow(TMessage& Msg)
{
    // LParam carries the hint request. A null request is ignored, and the message reports 0 in
    // every case.
    auto* info = reinterpret_cast<THintInfo*>(Msg.LParam);
    if (info != nullptr) {
        bool canShow = true;
        PrepareCellHint(info->HintStr, canShow, *info);
    }
    Msg.Result = 0;
}

void TExStringGrid::PrepareCellHint(QString& HintStr, bool& CanShow, THintInfo& HintInfo)
{
    Integer ACol = -1, ARow = -1;
    MouseToCell(HintInfo.CursorPos.X, HintInfo.CursorPos.Y, ACol, ARow);
    if (ControlLook()->HintMaxWidth > 0)
        HintInfo.HintMaxWidth = ControlLook()->HintMaxWidth;
    // Shared with THTMLHintWindow, which applies this name when it measures and paints wide text.
    HintFontName() = Font()->Name();
    if (ACol >= 0 && ARow >= 0) {
        const TPoint b = BaseCell(RealColIndex(ACol), ARow);
        ACol = RealToDisplCol(b.X);
        ARow = b.Y;
        // Recorded so that MouseMove can cancel the hint once the mouse reaches a different base
        // cell.
        FLastHintPos = {ACol, ARow};
        const TRect R = CellRect(ACol, ARow);
        const Integer rc = b.X;
        TPoint pos;
        QString comment;
        // A comment becomes the hint, placed at the cell's top-right corner. Otherwise the hint is
        // placed 6 pixels below the cell, at the mouse's x.
        if (IsComment(rc, ARow, comment)) {
            HintStr = comment;
            pos = {R.Right, R.Top};
        } else {
            pos = {HintInfo.CursorPos.X, R.Bottom + 6};
        }

        const QString s = Cells(rc, ARow);
        if (GetTextKind(s, EnableHTML()) == 1 && AnchorHint()) {
            TMiniHTMLResult hit;
            // Only a link actually under the mouse counts. Its title is preferred over its target,
            // OnAnchorHint may replace it, and the hint moves to 8 pixels right of and 16 pixels
            // above the cursor.
            if (HitTestMiniHTML(s, R, HintInfo.CursorPos, hit) && !hit.AnchorUnderPoint.isEmpty()) {
                QString t = hit.AnchorTitle.isEmpty() ? hit.AnchorUnderPoint : hit.AnchorTitle;
                if (OnAnchorHint)
                    OnAnchorHint(this, ARow, rc, t);
                FLastAnchorHint = t;
                HintStr = t;
                pos = {HintInfo.CursorPos.X + 8, HintInfo.CursorPos.Y - 16};
            }
        }

        const Integer kind = GetTextKind(s, EnableHTML());
        // Kind-5 text and HTML hints keep the raw cell text. Any other text has its tags stripped.
        auto cellText = [&] { return kind == 5 || HTMLHint() ? s : StrippedCells(rc, ARow); };
        // Only normal cells show their own text as the hint; fixed rows and columns, right fixed
        // columns and footers do not. This text overrides a comment or link hint.
        if (HintShowCells() && ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && ARow >= FixedRows()
            && ARow < RowCount() - FixedFooters()) {
            pos.Y = R.Top;
            HintStr = cellText();
        }
        if (HintShowLargeText()) {
            const bool enh = EnhTextSize();
            // Enhanced text sizing is switched off only for this measurement and then restored, so
            // the oversize check uses the plain text size.
            SetEnhTextSize(false);
            const TPoint size = GetCellTextSize(rc, ARow, false, true);
            SetEnhTextSize(enh);
            // Text wider or taller than the cell replaces the hint. With hpCell placement the hint
            // sits at the cell's top-left corner.
            if (size.X > R.Width() || size.Y > R.Height()) {
                if (HintShowLargeTextPos() == hpCell)
                    pos = {R.Left, R.Top};
                HintStr = kind == 1 && !HTMLHint() ? StrippedCells(rc, ARow) : s;
            }
        }
        // GridHint may change the final hint string, except over the last row while the floating
        // footer is visible. The wide-text output it produces is dropped.
        if (!(FFloatingFooter->Visible() && ARow == RowCount() - 1)) {
            QString wide;
            GridHint(ACol, ARow, HintStr, wide);
        }
        // The window class is chosen from the final string, which is always tested with HTML
        // enabled, whatever the grid's own setting is.
        const Integer hintKind = GetTextKind(HintStr, true);
        if ((hintKind == 1 || hintKind == 5) && UseInternalHintClass()) {
            HintInfo.HintWindowClass = &HintWindowClassOf<THTMLHintWindow>;
            HintInfo.HintData = this;
        }
        // The position is built in client coordinates and converted here. Off any cell, neither
        // the position nor the string is touched, and only the color is set.
        HintInfo.HintPos = ClientToScreen(pos);
    }
    HintInfo.HintColor = HintColor();
    (void)CanShow;
}

void TExStringGrid::SetUseHTMLHints(bool Value)
{
    FUseHTMLHints = Value;
    // Every hint of the application takes the window of this class from
    // its next showing on.
    HintWindowClass = Value ? &HintWindowClassOf<THTMLHintWindow> : &HintWindowClassOf<THintWindow>;
}

// --------------------------------------------------------- hint window

THTMLHintWindow::THTMLHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void THTMLHintWindow::RenderHint(TCanvas* Canvas, const QString& AHint, const TRect& R, bool Measure,
                                 TMiniHTMLResult& Result)
{
    TMiniHTMLRequest req;
    req.MeasureOnly = Measure;
    req.WordWrap = true;
    req.PictureContainer = FPictureContainer;
    req.Images = FImages;
    req.AnchorColor = clBlue;
    req.ShadowColor = clGray;
    RenderMiniHTML(Canvas, AHint, R, req, Result);
}

void THTMLHintWindow::CreateParams(TCreateParams& Params)
{
    THintWindow::CreateParams(Params);
    // The standard border is removed because Paint draws its own raised edge.
    Params.Style &= ~WS_BORDER;
}

TPoint THTMLHintWindow::MeasureText(const QString& AHint, TRect R)
{
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // Kind-5 text is decoded here and kept in FWideCaption for Paint. Its size comes from a
    // single-line calculation in which TextRect resizes R to fit the text.
    if (GetTextKind(AHint, true) == 5) {
        if (!HintFontName().isEmpty())
            c->Font()->SetName(HintFontName());
        FWideCaption = DecodeWideCellText(AHint);
        c->TextRect(R, FWideCaption, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return {R.Right - R.Left, R.Bottom - R.Top};
    }
    TMiniHTMLResult res;
    // Any other text is laid out as wrapped mini-HTML within R's width, without drawing.
    RenderHint(c, AHint, R, true, res);
    return {res.Width, res.Height};
}

TRect THTMLHintWindow::CalcHintRect(Integer MaxWidth, const QString& AHint, void*)
{
    // Measured within a box MaxWidth wide; the result is returned at the origin.
    const TPoint size = MeasureText(AHint, TRect{0, 0, MaxWidth, 0});
    return TRect{0, 0, size.X, size.Y};
}

void THTMLHintWindow::ActivateHintData(const TRect& Rect, const QString& AHint, void* AData)
{
    // The grid puts itself into the request's data.
    if (auto* grid = dynamic_cast<TExStringGrid*>(static_cast<TObject*>(AData))) {
        FImages = grid->GridImages();
        FPictureContainer = grid->PictureContainer();
    }
    ActivateHint(Rect, AHint);
}

void THTMLHintWindow::ActivateHint(const TRect& Rect, const QString& AHint)
{
    SetCaption(AHint);
    TRect R = Rect;
    // Measurement uses a fixed box of 1008 by 4096 pixels from the given corner, whatever size was
    // passed in. The window is then shrunk to the text plus a margin of 8 pixels for wide text or
    // 16 otherwise, and 4 pixels in height.
    R.Right = R.Left + 1008;
    R.Bottom = R.Top + 4096;
    const bool wide = GetTextKind(AHint, true) == 5;
    const TPoint size = MeasureText(AHint, R);
    const Integer margin = wide ? 8 : 16;
    FTextWidth = size.X;
    FTextHeight = size.Y;
    R.Right = R.Left + size.X + margin;
    R.Bottom = R.Top + size.Y + 4;
    // The window stays on the screen at its right and bottom edges.
    if (Screen != nullptr) {
        // For example, a window 300 pixels wide requested at x 1800 on a 1920-pixel screen moves
        // to 1920 - 300 - 2 = 1618.
        if (R.Right > Screen->Width()) {
            R.Left = Screen->Width() - (R.Right - R.Left) - 2;
            R.Right = R.Left + size.X + margin;
        }
        // A window overflowing the bottom is pinned 2 pixels above the screen's bottom edge,
        // keeping its measured height.
        if (R.Bottom > Screen->Height()) {
            R.Bottom = Screen->Height() - 2;
            R.Top = R.Bottom - size.Y - 4;
        }
    }
    THintWindow::ActivateHint(R, AHint);
}

void THTMLHintWindow::Paint()
{
    TCanvas* c = Canvas();
    const TRect C = ClientRect();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(C);
    // A light line on the left and top and a dark line on the bottom and right give the window a
    // raised edge.
    c->Pen()->SetColor(cl3DLight);
    c->MoveTo(C.Left, C.Bottom - 2);
    c->LineTo(C.Left, C.Top);
    c->LineTo(C.Right - 1, C.Top);
    c->Pen()->SetColor(cl3DDkShadow);
    c->MoveTo(C.Left, C.Bottom - 1);
    c->LineTo(C.Right - 1, C.Bottom - 1);
    c->LineTo(C.Right - 1, C.Top - 1);
    // The text box is 4 pixels in from each side and centred vertically on FTextHeight, the height
    // measured by ActivateHint.
    TRect T{C.Left + 4, C.Top + (C.Bottom - C.Top - FTextHeight) / 2, C.Right - 4, 0};
    T.Bottom = T.Top + FTextHeight + 8;
    c->SetFont(Font());
    if (GetTextKind(Caption(), true) == 5) {
        if (!HintFontName().isEmpty())
            c->Font()->SetName(HintFontName());
        c->Brush()->SetStyle(bsClear);
        // A clear brush draws only the glyphs, over the background filled above.
        c->TextRect(T, FWideCaption, DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    TMiniHTMLResult res;
    RenderHint(c, Caption(), T, false, res);
}
