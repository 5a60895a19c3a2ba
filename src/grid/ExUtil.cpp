// Colour mixing and banded gradients.
#include "ExUtil.h"

#include "platform/Canvas.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Round to nearest, halves to even.
Integer RoundHalfEven(double v)
{
    return Integer(std::nearbyint(v));
}

Integer Clamp255(Integer v)
{
    return std::clamp(v, 0, 255);
}


// The bands of a gradient over extent + 1 pixels: band k starts Offset(k)
// pixels in, is Length() pixels long (cut at the far edge) and has
// Color(k); a later band paints over an earlier one where they meet.
class TGradientBands {
public:
    TGradientBands(TColor From, TColor To, Integer Steps, Integer Extent)
        : FSteps(Steps), FBand(double(Extent) / Steps), FR0(GetRValue(From)), FG0(GetGValue(From)),
          FB0(GetBValue(From)), FDR(GetRValue(To) - FR0), FDG(GetGValue(To) - FG0), FDB(GetBValue(To) - FB0)
    {
    }
    Integer Offset(Integer k) const { return Integer(std::trunc(k * FBand)); }
    Integer Length() const { return Integer(std::trunc(FBand + 1)); }
    TColor Color(Integer k) const
    {
        return RGB(Byte(FR0 + RoundHalfEven(double(k) * FDR / FSteps)), Byte(FG0 + RoundHalfEven(double(k) * FDG / FSteps)),
                   Byte(FB0 + RoundHalfEven(double(k) * FDB / FSteps)));
    }
    Integer Steps() const { return FSteps; }

private:
    Integer FSteps;
    double FBand;
    Integer FR0, FG0, FB0, FDR, FDG, FDB;
};

// Gradients painted once as images and copied from there: a grid paints
// the same few (one per fixed-cell size and colour pair) in every frame.
// Bounded in count and in the size of each image; the colours are part of
// the key, so a changed colour never finds an old picture.
class TGradientCache {
public:
    struct TKey {
        TColor From, To;
        Integer Steps, Width, Height;
        bool Horizontal;
        bool operator==(const TKey&) const = default;
    };

    static constexpr qsizetype MaxPixels = 64 * 1024;
    static constexpr std::size_t MaxEntries = 64;

    // The picture of key, painted by Paint when it is not kept yet.
    template <class F>
    QImage Find(const TKey& Key, F&& Paint)
    {
        std::lock_guard<std::mutex> lock(FMutex);
        ++FTick;
        for (TEntry& e : FEntries)
            if (e.Key == Key) {
                e.Used = FTick;
                return e.Image;
            }
        QImage image = Paint();
        if (FEntries.size() < MaxEntries) {
            FEntries.push_back({Key, image, FTick});
        } else {
            auto oldest = std::min_element(FEntries.begin(), FEntries.end(),
                                           [](const TEntry& a, const TEntry& b) { return a.Used < b.Used; });
            *oldest = {Key, image, FTick};
        }
        return image;
    }

private:
    struct TEntry {
        TKey Key;
        QImage Image;
        quint64 Used;
    };
    std::mutex FMutex;
    std::vector<TEntry> FEntries;
    quint64 FTick = 0;
};

TGradientCache& GradientCache()
{
    static TGradientCache cache;
    return cache;
}

// The bands as one image of Rect's size, copied onto the canvas where it can
// take a copy pixel for pixel; false where it cannot (nothing drawn).
bool BlitGradient(TCanvas* Canvas, const TGradientBands& Bands, const TRect& Rect, bool Horizontal)
{
    const Integer w = Rect.Width(), h = Rect.Height();
    if (qsizetype(w) * h > TGradientCache::MaxPixels)
        return false;
    const TGradientCache::TKey key{Bands.Color(0), Bands.Color(Bands.Steps()), Bands.Steps(), w, h, Horizontal};
    const QImage image = GradientCache().Find(key, [&] {
        // The colour of each pixel along the gradient: that of the last band
        // over it. The bands leave no pixel out: each starts at most one
        // band length after the one before, and the last reaches the far edge.
        const Integer length = Horizontal ? w : h;
        std::vector<QRgb> along(std::size_t(length), 0);
        for (Integer k = 0; k <= Bands.Steps(); ++k) {
            const TColor c = Bands.Color(k);
            const QRgb rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
            const Integer a = Bands.Offset(k), b = std::min(a + Bands.Length(), length);
            for (Integer i = std::max(a, 0); i < b; ++i)
                along[std::size_t(i)] = rgb;
        }
        QImage img(w, h, QImage::Format_RGB32);
        for (Integer y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            if (Horizontal)
                std::copy(along.begin(), along.end(), line);
            else
                std::fill(line, line + w, along[std::size_t(y)]);
        }
        return img;
    });
    return Canvas->BlitOpaqueImage(Rect.Left, Rect.Top, image);
}

} // namespace

TColor HalfColor(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    return RGB(GetRValue(c) >> 1, GetGValue(c) >> 1, GetBValue(c) >> 1);
}

TColor ColorBrighten(TColor Color, Integer Percent)
{
    const TColor c = ColorToRGB(Color);
    auto f = [Percent](Integer v) { return Byte(Clamp255(RoundHalfEven(v + v * Percent / 100.0))); };
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

TColor InterpolateColor(TColor Color, TColor ColorTo, Integer Min, Integer Max, Integer Pos)
{
    if (ColorTo == clNone)
        return Color;
    const TColor c0 = ColorToRGB(Color);
    if (Max == Min)
        return c0;
    const TColor c1 = ColorToRGB(ColorTo);
    auto f = [&](Integer a, Integer b) { return Byte(Clamp255(a + RoundHalfEven(double(b - a) / (Max - Min) * Pos))); };
    return RGB(f(GetRValue(c0), GetRValue(c1)), f(GetGValue(c0), GetGValue(c1)), f(GetBValue(c0), GetBValue(c1)));
}

QString ColorToHTMLHex(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    return IntToHex(GetRValue(c), 2) + IntToHex(GetGValue(c), 2) + IntToHex(GetBValue(c), 2);
}

void FillRectColor(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(Rect);
}

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, TRect Rect, bool Horizontal)
{
    if (Rect.Top == Rect.Bottom)
        return;
    if (Rect.Bottom < Rect.Top)
        std::swap(Rect.Top, Rect.Bottom);
    if (FromColor == clNone || ToColor == clNone) {
        const TColor solid = FromColor == clNone ? ToColor : FromColor;
        if (solid == clNone)
            return;
        Canvas->Pen()->SetColor(solid);
        Canvas->Brush()->SetColor(solid);
        // A thin solid pen of the brush's colour outlines exactly what a
        // fill covers, and the fill is far cheaper.
        TPen* pen = Canvas->Pen();
        if (pen->Width() <= 1 && pen->Style() == psSolid && pen->Mode() == pmCopy && Canvas->Brush()->Style() == bsSolid)
            Canvas->FillRect(Rect);
        else
            Canvas->Rectangle(Rect);
        return;
    }
    const TColor from = ColorToRGB(FromColor);
    const TColor to = ColorToRGB(ToColor);
    const Integer extent = (Horizontal ? Rect.Width() : Rect.Height()) - 1;
    Steps = std::max(std::min(Steps, extent), 1);
    const TGradientBands bands(from, to, Steps, extent);
    // A band outlined in its own colour covers what a plain fill covers;
    // the fill is far cheaper, so it is used whenever the brush is solid.
    const bool fill = Canvas->Brush()->Style() == bsSolid;
    if (fill && Canvas->Brush()->Bitmap() == nullptr && Rect.Width() > 0 && Rect.Height() > 0
        && BlitGradient(Canvas, bands, Rect, Horizontal)) {
        // The canvas is left in the last band's colours, as the fills leave it.
        Canvas->Pen()->SetColor(bands.Color(Steps));
        Canvas->Brush()->SetColor(bands.Color(Steps));
        return;
    }
    const Integer farEdge = Horizontal ? Rect.Right : Rect.Bottom;
    const Integer nearEdge = Horizontal ? Rect.Left : Rect.Top;
    for (Integer k = 0; k <= Steps; ++k) {
        const TColor c = bands.Color(k);
        Canvas->Pen()->SetColor(c);
        Canvas->Brush()->SetColor(c);
        const Integer a = nearEdge + bands.Offset(k);
        const Integer b = std::min(a + bands.Length(), farEdge);
        if (b <= a)
            continue;
        const TRect bandRect = Horizontal ? TRect(a, Rect.Top, b, Rect.Bottom) : TRect(Rect.Left, a, Rect.Right, b);
        if (fill)
            Canvas->FillRect(bandRect);
        else
            Canvas->Rectangle(bandRect);
    }
}
