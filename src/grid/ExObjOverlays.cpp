/*
 * Builds the small floating windows the grid shows above its cells and the bitmaps that shape its
 * focus glow. An arrow window paints a seven-point polygon over its owner's colour; the focus
 * window is a disabled, topmost, layered popup. A glow is made in three steps: CreateRoundRectMask
 * draws a rounded rectangle and blurs it, MergeMask folds it into a TGridAlphaMask, and
 * ApplyAlphaMask pushes those pixels to the window.
 */
#include "ExObjOverlays.h"

#include "platform/Canvas.h"
#include "platform/LayeredWindow.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

// ------------------------------------------------------------ arrow window

TArrowWindow::TArrowWindow(TWinControl* AOwner, TArrowDirection Direction)
    : TPanel(AOwner), FDir(Direction), FArrow(ArrowPoints(Direction))
{
    // The colour is the arrow's fill in Paint; the window starts hidden at 11 by 11, the size the
    // point tables span from 0 to 10.
    SetColor(RGB(0, 255, 0));
    SetParent(AOwner);
    SetVisible(false);
    // As large as the arrow: it stands over the cells it points between.
    SetBounds(0, 0, 11, 11);
}

std::array<TPoint, 7> TArrowWindow::ArrowPoints(TArrowDirection Direction)
{
    switch (Direction) {
    case arrUp: return {{{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}}};
    case arrDown: return {{{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}}};
    case arrLeft: return {{{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}}};
    // Any direction not listed above, arrRight included, takes this table.
    default: return {{{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}}};
    }
}

void TArrowWindow::CreateParams(TCreateParams& Params)
{
    TPanel::CreateParams(Params);
    // The style is replaced, not added to, so the panel becomes a top-level popup rather than a
    // child drawn inside its owner.
    Params.Style = WS_POPUP;
}

void TArrowWindow::Paint()
{
    TCanvas* c = Canvas();
    // Without a parent, the area around the arrow uses clBtnFace.
    const TColor back = Parent() ? Parent()->Color() : clBtnFace;
    c->Brush()->SetColor(back);
    c->FillRect(ClientRect());
    c->Pen()->SetColor(Color());
    c->Brush()->SetColor(Color());
    c->Polygon(std::span<const TPoint>(FArrow.data(), FArrow.size()));
}

// ----------------------------------------------------------- focus window

TGridFocusWindow::TGridFocusWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 0, 0);
    SetColor(RGB(255, 0, 0));
    SetVisible(false);
}

void TGridFocusWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Disabled so it takes no mouse or keyboard input, a tool window so it stays off the taskbar,
    // topmost above other windows, and layered so UpdateLayeredWindow can set its pixels.
    Params.Style = WS_POPUP | WS_DISABLED;
    Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED;
}

void ApplyAlphaMask(TWinControl* Window, TGridAlphaMask* Mask)
{
    if (Window == nullptr || Mask == nullptr || Mask->Empty())
        return;
    // The layered update needs a window handle, so one is created here if it does not exist yet.
    Window->HandleNeeded();
    // A window that cannot be layered stays unshaped but is still shown.
    UpdateLayeredWindow(Window, Mask, Mask->Opacity(), ULW_ALPHA);
}

// -------------------------------------------------------------- alpha mask

TGridAlphaMask::TGridAlphaMask()
{
    SetPixelFormat(pf32bit);
}

void TGridAlphaMask::Assign(const TPersistent* Source)
{
    if (auto* src = dynamic_cast<const TGridAlphaMask*>(Source)) {
        FOpacity = src->FOpacity;
        // Row by row over this bitmap's own size, 4 bytes a pixel.
        auto* from = const_cast<TGridAlphaMask*>(src);
        SetPixelFormat(pf32bit);
        // Only the overlap is copied, and this bitmap keeps its size: a 10 by 5 mask given an 8 by
        // 7 source copies 5 rows of 32 bytes. ScanLine needs a non-const bitmap, hence the
        // const_cast.
        const Integer rows = std::min(Height(), from->Height());
        const Integer bytes = 4 * std::min(Width(), from->Width());
        for (Integer y = 0; y < rows; ++y)
            std::copy_n(from->ScanLine(y), bytes, ScanLine(y));
        Changed();
        return;
    }
    // Any other source goes to the bitmap's own Assign, and the format is then forced back to 32
    // bits.
    TBitmap::Assign(Source);
    SetPixelFormat(pf32bit);
}

void TGridAlphaMask::MergeMask(TBitmap* Mask, TBitmap* Bitmap, TColor)
{
    if (!Mask || !Bitmap || Bitmap->PixelFormat() != pf24bit)
        return;
    SetPixelFormat(pf32bit);
    SetSize(Bitmap->Width(), Bitmap->Height());
    for (Integer y = 0; y < Height(); ++y) {
        const Byte* src = Bitmap->ScanLine(y);
        const Byte* mask = y < Mask->Height() ? Mask->ScanLine(y) : nullptr;
        Byte* dst = ScanLine(y);
        for (Integer x = 0; x < Width(); ++x) {
            // Pixels beyond Mask's height or width get alpha 0 and become transparent black. A
            // colour byte of 200 under alpha 128 becomes lround(200 * 128 / 255) = 100.
            const Integer a = mask && x < Mask->Width() ? mask[4 * x + 2] : 0;
            for (int c = 0; c < 3; ++c)
                dst[4 * x + c] = Byte(std::lround(src[4 * x + c] * a / 255.0));
            dst[4 * x + 3] = Byte(a);
        }
    }
    Changed();
}

void CreateRoundRectMask(TBitmap* Bitmap, Integer Width, Integer Height, Integer BlurRadius, Integer CornerSize,
                         Integer PenWidth)
{
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Width, Height);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetColor(clBlack);
    c->FillRect(TRect(0, 0, Width, Height));
    c->Pen()->SetColor(clWhite);
    if (PenWidth < 1) {
        c->Pen()->SetWidth(1);
        c->Brush()->SetColor(clWhite);
    } else {
        c->Pen()->SetWidth(PenWidth);
        c->Brush()->SetColor(clBlack);
    }
    // Keeps the pen's stroke inside the bitmap. PenWidth 4 gives inset 4, drawing from (4, 4) to
    // (Width - 4, Height - 4); PenWidth 0 gives inset 2 and a filled shape.
    const Integer inset = PenWidth / 2 + 2;
    c->RoundRect(inset, inset, Width - inset, Height - inset, CornerSize, CornerSize);
    // The pen goes back to width 1 for later drawing on this canvas.
    c->Pen()->SetWidth(1);
    if (BlurRadius > 0)
        BlurBitmap(Bitmap, BlurRadius);
}

void BlurBitmap(TBitmap* Bitmap, Integer Radius)
{
    if (!Bitmap || Bitmap->PixelFormat() != pf24bit)
        throw std::invalid_argument("Blur only works for 24-bit bitmaps");
    if (Radius <= 0)
        return;
    // Gaussian weights around the centre 10, the faint tails dropped.
    double w[21];
    double sum = 0;
    // The weight for offset k - 10 is exp(-d*d/2), with d the offset divided by Radius, so Radius
    // acts as the standard deviation; all 21 weights are then scaled to sum to 1.
    for (int k = 0; k <= 20; ++k) {
        const double d = double(k - 10) / Radius;
        w[k] = std::exp(-d * d / 2);
        sum += w[k];
    }
    for (double& v : w)
        v /= sum;
    int m = 10;
    double dropped = 0;
    // Outer pairs are dropped until the dropped weight reaches 1/510 (0.5/255), keeping at least
    // offsets -1..1; the pair that crosses the limit is dropped too. For Radius 1 the pairs out to
    // ±3 go, about 0.009 in all, leaving m = 2.
    while (dropped < 1.0 / 510 && m > 1) {
        dropped += 2 * w[10 + m];
        --m;
    }
    sum = 0;
    // The kept weights are scaled again to sum to 1, so flat areas keep their value.
    for (int k = 10 - m; k <= 10 + m; ++k)
        sum += w[k];
    for (int k = 10 - m; k <= 10 + m; ++k)
        w[k] /= sum;

    // One pass over a line of pixels (4 bytes each, colour bytes 0..2).
    auto pass = [&](std::vector<Byte*>& line) {
        const int n = int(line.size());
        // Results go to a separate buffer so that each sum reads unblurred neighbours; reading
        // past either end repeats the edge pixel.
        std::vector<Byte> out(std::size_t(n) * 3);
        for (int x = 0; x < n; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                double acc = 0;
                for (int k = -m; k <= m; ++k)
                    acc += w[10 + k] * line[std::size_t(std::clamp(x - k, 0, n - 1))][ch];
                // Sums are clamped to 0..255 and truncated.
                out[std::size_t(x) * 3 + std::size_t(ch)] = acc >= 255 ? 255 : acc <= 0 ? 0 : Byte(acc);
            }
        for (int x = 0; x < n; ++x)
            for (int ch = 0; ch < 3; ++ch)
                line[std::size_t(x)][ch] = out[std::size_t(x) * 3 + std::size_t(ch)];
    };

    const Integer width = Bitmap->Width(), height = Bitmap->Height();
    std::vector<Byte*> line;
    // Rows: the middle ones of a tall bitmap repeat row 15.
    for (Integer r = 0; r < height; ++r) {
        // For height 100, rows 0..20 and 80..99 are blurred and rows 21..79 become copies of row
        // 15; at height 41 or less every row is blurred. Rows run in order, so row 15 is finished
        // before any copy is taken from it.
        if (r > 20 && r < height - 20) {
            std::copy_n(Bitmap->ScanLine(15), 4 * width, Bitmap->ScanLine(r));
            continue;
        }
        line.clear();
        Byte* row = Bitmap->ScanLine(r);
        for (Integer x = 0; x < width; ++x)
            line.push_back(row + 4 * x);
        pass(line);
    }
    // Columns: the middle ones of a wide bitmap repeat column 15.
    std::vector<Byte*> rows;
    for (Integer y = 0; y < height; ++y)
        rows.push_back(Bitmap->ScanLine(y));
    for (Integer c = 0; c < width; ++c) {
        // Columns work the same way, copying the three colour bytes of column 15 once it is done.
        // The row pass must come first so that the copies carry both passes.
        if (c > 20 && c < width - 20) {
            for (Byte* row : rows)
                std::copy_n(row + 4 * 15, 3, row + 4 * c);
            continue;
        }
        line.clear();
        for (Byte* row : rows)
            line.push_back(row + 4 * c);
        pass(line);
    }
}
