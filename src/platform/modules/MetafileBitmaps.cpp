#include "MetafileBitmaps.h"
#include "platform/LittleEndian.h"

#include <QBuffer>
#include <QImageReader>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace metafile_bitmaps {

namespace {

quint16 U16(const uchar* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 U32(const uchar* p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 I32(const uchar* p)
{
    return qFromLittleEndian<qint32>(p);
}

void Set32(QByteArray& B, qsizetype At, quint32 V)
{
    qToLittleEndian(V, B.data() + At);
}

// The first of the cells [0, To) that a nearest-neighbour sampling of From
// cells onto To takes from cell S or later: To cell d samples d * From / To.
qint64 FirstSampling(qint64 S, qint64 From, qint64 To)
{
    return (S * To + From - 1) / From;
}

enum TCompression : quint32 { biRGB = 0, biRLE8 = 1, biRLE4 = 2, biBitfields = 3, biJPEG = 4, biPNG = 5 };

// A bitmap's header as the decoder needs it.
struct THeader {
    qint64 Width = 0, Height = 0;  // Height > 0
    bool TopDown = false;
    int BitCount = 0;
    quint32 Compression = biRGB;
    quint32 Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    QVector<QRgb> Palette;
};

// The colour masks' shift and width.
struct TChannel {
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(quint32 Mask)
    {
        if (Mask == 0)
            return;
        while (!(Mask & 1u)) {
            Mask >>= 1;
            ++Shift;
        }
        while (Mask & 1u) {
            Mask >>= 1;
            ++Bits;
        }
    }
    int Value(quint32 Pixel) const
    {
        if (Bits == 0)
            return 0;
        const quint64 top = (quint64(1) << Bits) - 1;
        const quint64 v = (quint64(Pixel) >> Shift) & top;
        return Bits >= 8 ? int(v >> (Bits - 8)) : int(v * 255 / top);
    }
};

std::optional<THeader> ReadHeader(const TDibData& Dib)
{
    if (Dib.Info == nullptr || Dib.InfoSize < 12)
        return std::nullopt;
    const uchar* p = Dib.Info;
    const quint32 size = U32(p);
    THeader h;
    qsizetype paletteAt = 0;
    int entrySize = 4;
    quint32 used = 0;
    if (size == 12) {
        h.Width = U16(p + 4);
        h.Height = U16(p + 6);
        h.BitCount = U16(p + 10);
        paletteAt = 12;
        entrySize = 3;
    } else if (size >= 40 && qsizetype(size) <= Dib.InfoSize) {
        h.Width = I32(p + 4);
        const qint64 height = I32(p + 8);
        h.TopDown = height < 0;
        h.Height = height < 0 ? -height : height;
        h.BitCount = U16(p + 14);
        h.Compression = U32(p + 16);
        used = U32(p + 32);
        paletteAt = size;
        if (h.Compression == biBitfields) {
            // The masks close a longer header, or follow a short one.
            qsizetype at = 40;
            if (size < 52) {
                at = size;
                paletteAt = size + 12;
            }
            if (at + 12 > Dib.InfoSize)
                return std::nullopt;
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = U32(p + at + 4 * i);
            if (size >= 56)
                h.Masks[3] = U32(p + 52);
        }
    } else {
        return std::nullopt;
    }
    if (h.Width <= 0 || h.Height <= 0 || h.Width > std::numeric_limits<qint32>::max())
        return std::nullopt;
    switch (h.Compression) {
    case biRGB:
        if (h.BitCount != 1 && h.BitCount != 4 && h.BitCount != 8 && h.BitCount != 16 && h.BitCount != 24
            && h.BitCount != 32)
            return std::nullopt;
        break;
    case biRLE8:
        if (h.BitCount != 8 || h.TopDown)
            return std::nullopt;
        break;
    case biRLE4:
        if (h.BitCount != 4 || h.TopDown)
            return std::nullopt;
        break;
    case biBitfields:
        if (h.BitCount != 16 && h.BitCount != 32)
            return std::nullopt;
        break;
    case biJPEG:
    case biPNG:
        return h;
    default:
        return std::nullopt;
    }
    if (h.BitCount <= 8) {
        // Colours the palette's bytes do not hold are black.
        const int full = 1 << h.BitCount;
        const int count = used > 0 && used < quint32(full) ? int(used) : full;
        h.Palette.fill(qRgb(0, 0, 0), full);
        const int step = Dib.PaletteIndexes ? 2 : entrySize;
        for (int i = 0; i < count && paletteAt + qsizetype(i + 1) * step <= Dib.InfoSize; ++i) {
            const uchar* e = p + paletteAt + qsizetype(i) * step;
            // Indexes into the metafile's palette, which is not kept: a
            // grey of the index's place stands for the colour.
            h.Palette[i] = Dib.PaletteIndexes ? qRgb(i * 255 / (full - 1), i * 255 / (full - 1), i * 255 / (full - 1))
                                              : qRgb(e[2], e[1], e[0]);
        }
    }
    return h;
}

// The size a bitmap of Width x Height is decoded at within Limit, its
// aspect kept: never larger than it is.
QSize OutputSize(qint64 Width, qint64 Height, const QSize& Limit)
{
    const double s = std::min({1.0, double(Limit.width()) / double(Width), double(Limit.height()) / double(Height)});
    const auto side = [s](qint64 n) { return int(std::clamp<qint64>(std::llround(double(n) * s), 1, n)); };
    return QSize(side(Width), side(Height));
}

// Reads pixel X of a row of uncompressed bits (alpha as the bits have it).
class TPixelReader {
public:
    explicit TPixelReader(const THeader& H) : FH(H), FRed(Mask(H, 0)), FGreen(Mask(H, 1)), FBlue(Mask(H, 2)), FAlpha(Mask(H, 3)) {}

    QRgb Pixel(const uchar* Row, qint64 X) const
    {
        switch (FH.BitCount) {
        case 1: return FH.Palette[(Row[X >> 3] >> (7 - (X & 7))) & 1];
        case 4: return FH.Palette[(Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 15];
        case 8: return FH.Palette[Row[X]];
        case 24: return qRgb(Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]);
        case 16: return Masked(U16(Row + 2 * X));
        default: return Masked(U32(Row + 4 * X));
        }
    }
    // Whether the pixels carry an alpha of their own.
    bool HasAlpha() const { return FAlpha.Bits > 0; }

private:
    static quint32 Mask(const THeader& H, int I)
    {
        if (H.Compression == biBitfields)
            return H.Masks[I];
        // The default layouts: 5-5-5 in 16 bits, B-G-R-A bytes in 32.
        static constexpr quint32 m16[4] = {0x7C00, 0x03E0, 0x001F, 0};
        static constexpr quint32 m32[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        return H.BitCount == 16 ? m16[I] : m32[I];
    }
    QRgb Masked(quint32 V) const
    {
        return qRgba(FRed.Value(V), FGreen.Value(V), FBlue.Value(V), FAlpha.Bits > 0 ? FAlpha.Value(V) : 255);
    }

    const THeader& FH;
    TChannel FRed, FGreen, FBlue, FAlpha;
};

QImage DecodeUncompressed(const THeader& H, const TDibData& Dib, const QSize& Out)
{
    const qint64 stride = (H.Width * H.BitCount + 31) / 32 * 4;
    // The bits must fill the size the header names.
    if (Dib.Bits == nullptr || stride <= 0 || Dib.BitsSize / stride < H.Height)
        return {};
    QImage image(Out, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const TPixelReader reader(H);
    bool anyAlpha = false;
    for (int y = 0; y < Out.height(); ++y) {
        const qint64 sy = qint64(y) * H.Height / Out.height();
        const uchar* row = Dib.Bits + (H.TopDown ? sy : H.Height - 1 - sy) * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Out.width(); ++x) {
            line[x] = reader.Pixel(row, qint64(x) * H.Width / Out.width());
            anyAlpha = anyAlpha || qAlpha(line[x]) != 0;
        }
    }
    // 32-bit pixels whose fourth byte is unused (all zero) are opaque.
    if (reader.HasAlpha() && !anyAlpha)
        for (int y = 0; y < Out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < Out.width(); ++x)
                line[x] |= 0xFF000000u;
        }
    return image;
}

// Run-length code (bottom-up rows): each run written to the pixels of the
// output that sample it, so that the cost follows the code's bytes and the
// output, not the size the header names. Pixels the code skips stay clear.
QImage DecodeRunLength(const THeader& H, const TDibData& Dib, const QSize& Out)
{
    QImage image(Out, QImage::Format_ARGB32);
    if (image.isNull() || Dib.Bits == nullptr)
        return {};
    image.fill(Qt::transparent);
    const bool four = H.Compression == biRLE4;
    const uchar* b = Dib.Bits;
    const qsizetype n = Dib.BitsSize;
    qint64 x = 0, y = 0;  // y counts rows from the bottom
    // Source pixels [From, To) of the current row take the colour Index(i)
    // of their place i in the run.
    auto span = [&](qint64 From, qint64 To, const auto& Index) {
        To = std::min(To, H.Width);
        if (From >= To || y >= H.Height)
            return;
        const qint64 row = H.Height - 1 - y;
        const qint64 y0 = FirstSampling(row, H.Height, Out.height()), y1 = FirstSampling(row + 1, H.Height, Out.height());
        const qint64 x0 = FirstSampling(From, H.Width, Out.width()), x1 = FirstSampling(To, H.Width, Out.width());
        for (qint64 oy = y0; oy < y1; ++oy) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(oy)));
            for (qint64 ox = x0; ox < x1; ++ox)
                line[ox] = H.Palette[Index(ox * H.Width / Out.width() - From) & (four ? 15 : 255)];
        }
    };
    qsizetype at = 0;
    while (at + 2 <= n && y < H.Height) {
        const uchar count = b[at], value = b[at + 1];
        at += 2;
        if (count > 0) {
            // An encoded run: one index, or two alternating in 4 bits.
            span(x, x + count, [&](qint64 i) { return four ? (i & 1 ? value & 15 : value >> 4) : value; });
            x += count;
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > n)
                break;
            x += b[at];
            y += b[at + 1];
            at += 2;
        } else {
            // An absolute run of Value indexes, padded to a 16-bit word.
            const qsizetype bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > n)
                break;
            const uchar* run = b + at;
            span(x, x + value, [&](qint64 i) { return four ? (i & 1 ? run[i / 2] & 15 : run[i / 2] >> 4) : run[i]; });
            x += value;
            at += bytes + (bytes & 1);
        }
    }
    return image;
}

// A JPEG or PNG in a bitmap record: bounded as a picture file is (the image
// reader's allocation limit) before it is decoded, and read at the output size.
QImage DecodeEmbedded(const TDibData& Dib, bool Png, const QSize& Out)
{
    if (Dib.Bits == nullptr || Dib.BitsSize <= 0)
        return {};
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Dib.Bits), Dib.BitsSize);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the format the header names is tried.
    QImageReader reader(&buffer, Png ? "png" : "jpeg");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    reader.setScaledSize(Out);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != Out)
        image = image.scaled(Out, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A packed bitmap (header, masks, palette, bits in one block, as WMF
// records carry it) split into its header part and its bits.
std::optional<TDibData> SplitPacked(const uchar* P, qsizetype Size, bool PaletteIndexes)
{
    if (Size < 12)
        return std::nullopt;
    TDibData dib{P, Size, nullptr, 0, PaletteIndexes};
    const std::optional<THeader> h = ReadHeader(dib);
    if (!h)
        return std::nullopt;
    const quint32 size = U32(P);
    qsizetype info = size;
    if (size >= 40 && h->Compression == biBitfields && size < 52)
        info += 12;
    if (h->BitCount <= 8 && h->Compression != biJPEG && h->Compression != biPNG) {
        const quint32 used = size >= 40 ? U32(P + 32) : 0;
        const qsizetype full = qsizetype(1) << h->BitCount;
        const qsizetype count = used > 0 && used < quint32(full) ? qsizetype(used) : full;
        info += count * (PaletteIndexes ? 2 : size == 12 ? 3 : 4);
    }
    if (info > Size)
        return std::nullopt;
    dib.InfoSize = info;
    dib.Bits = P + info;
    dib.BitsSize = Size - info;
    return dib;
}

// A bitmap decoded for a record, with the scale of its source rectangle.
struct TDecoded {
    QImage Image;
    double ScaleX = 1, ScaleY = 1;
};

// What the bitmaps of one picture may still take: the limit of each and
// the pixels left of the picture's whole.
struct TBitmapBound {
    QSize Limit;
    qint64 Pixels = 0;
    explicit TBitmapBound(const QSize& L) : Limit(L), Pixels(4 * qint64(L.width()) * L.height()) {}
};

std::optional<TDecoded> Decode(const TDibData& Dib, TBitmapBound& Bound)
{
    const std::optional<THeader> h = ReadHeader(Dib);
    if (!h)
        return std::nullopt;
    // Within the pixels left: the bitmap's aspect kept, one pixel at least.
    QSize limit = OutputSize(h->Width, h->Height, Bound.Limit);
    const qint64 area = qint64(limit.width()) * limit.height();
    if (area > Bound.Pixels) {
        const double f = std::sqrt(double(std::max<qint64>(Bound.Pixels, 1)) / double(area));
        limit = QSize(std::max(1, int(limit.width() * f)), std::max(1, int(limit.height() * f)));
    }
    QSize declared;
    TDecoded d;
    d.Image = DecodeDib(Dib, limit, declared);
    Bound.Pixels = std::max<qint64>(0, Bound.Pixels - qint64(d.Image.width()) * d.Image.height());
    if (d.Image.isNull())
        return std::nullopt;
    d.ScaleX = double(d.Image.width()) / declared.width();
    d.ScaleY = double(d.Image.height()) / declared.height();
    return d;
}

qint32 Scaled(qint64 V, double S)
{
    return qint32(std::clamp<qint64>(std::llround(double(V) * S), std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

qint16 Scaled16(qint64 V, double S)
{
    return qint16(std::clamp<qint32>(Scaled(V, S), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

} // namespace

QSize BitmapLimit(const QSizeF& FramePixels)
{
    const auto side = [](double frame) {
        if (!(frame > 0))
            return Max_Bitmap_Side;
        return int(std::clamp(std::ceil(2 * frame), 16.0, double(Max_Bitmap_Side)));
    };
    return QSize(side(FramePixels.width()), side(FramePixels.height()));
}

QImage DecodeDib(const TDibData& Dib, const QSize& Limit, QSize& Declared)
{
    const std::optional<THeader> h = ReadHeader(Dib);
    if (!h || Limit.isEmpty())
        return {};
    Declared = QSize(int(h->Width), int(std::min<qint64>(h->Height, std::numeric_limits<int>::max())));
    const QSize out = OutputSize(h->Width, h->Height, Limit);
    switch (h->Compression) {
    case biRLE8:
    case biRLE4: return DecodeRunLength(*h, Dib, out);
    case biJPEG:
    case biPNG: return DecodeEmbedded(Dib, h->Compression == biPNG, out);
    default: return DecodeUncompressed(*h, Dib, out);
    }
}

QByteArray DibHeader(const QImage& Image)
{
    QByteArray h;
    Put32(h, 40);
    Put32(h, quint32(Image.width()));
    Put32(h, quint32(Image.height()));
    Put16(h, 1);
    Put16(h, 32);
    Put32(h, biRGB);
    Put32(h, quint32(Image.width()) * quint32(Image.height()) * 4u);
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);
    return h;
}

QByteArray DibBits(const QImage& Image)
{
    const QImage img = Image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bits;
    bits.reserve(qsizetype(img.width()) * img.height() * 4);
    for (int y = img.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            Put32(bits, line[x]);
    }
    return bits;
}

// ---------------------------------------------------------------- WMF

namespace {

constexpr quint16 MetaEOF = 0x0000, MetaBitBlt = 0x0922, MetaStretchBlt = 0x0B23, MetaDibBitBlt = 0x0940,
                  MetaDibStretchBlt = 0x0B41, MetaStretchDib = 0x0F43, MetaSetDibToDev = 0x0D33,
                  MetaDibCreatePatternBrush = 0x0142, MetaCreatePatternBrush = 0x01F9,
                  MetaCreateBrushIndirect = 0x02FC;
constexpr quint32 SrcCopy = 0x00CC0020;

// A record of Function with Params (whole words), its size in front.
QByteArray WmfRecord(quint16 Function, const QByteArray& Params)
{
    QByteArray r;
    Put32(r, quint32(3 + Params.size() / 2));
    Put16(r, Function);
    return r + Params;
}

// A hollow brush: an object record that cannot be read still makes an
// object, so that the objects after it keep their numbers.
QByteArray WmfHollowBrush()
{
    QByteArray p;
    Put16(p, 1);  // BS_NULL
    Put32(p, 0);
    Put16(p, 0);
    return WmfRecord(MetaCreateBrushIndirect, p);
}

// A stretched blit of a decoded bitmap: the source rectangle (in the
// bitmap's pixels as the file names them) scaled to the decoded size.
QByteArray WmfStretchDib(quint32 Rop, qint64 SrcX, qint64 SrcY, qint64 SrcW, qint64 SrcH, quint16 DstX, quint16 DstY,
                         quint16 DstW, quint16 DstH, const TDecoded& D)
{
    QByteArray p;
    Put32(p, Rop);
    Put16(p, 0);  // DIB_RGB_COLORS
    Put16(p, quint16(Scaled16(SrcH, D.ScaleY)));
    Put16(p, quint16(Scaled16(SrcW, D.ScaleX)));
    Put16(p, quint16(Scaled16(SrcY, D.ScaleY)));
    Put16(p, quint16(Scaled16(SrcX, D.ScaleX)));
    Put16(p, DstH);
    Put16(p, DstW);
    Put16(p, DstY);
    Put16(p, DstX);
    return WmfRecord(MetaStretchDib, p + DibHeader(D.Image) + DibBits(D.Image));
}

// The record in place of a bitmap record: the same bitmap decoded within
// Limit, nothing when it cannot be read, or the record as it is.
QByteArray WmfBitmapRecord(const uchar* R, qsizetype Size, quint16 Function, TBitmapBound& Bound)
{
    const uchar* p = R + 6;
    const qsizetype params = Size - 6;
    const auto s16 = [&](qsizetype at) { return qint64(qint16(U16(p + at))); };
    const auto packed = [&](qsizetype at, bool indexes) -> std::optional<TDecoded> {
        if (at > params)
            return std::nullopt;
        const std::optional<TDibData> dib = SplitPacked(p + at, params - at, indexes);
        return dib ? Decode(*dib, Bound) : std::nullopt;
    };
    // Without a bitmap a blit record is as long as its parameters say.
    const bool withBitmap = Size / 2 != qsizetype(Function >> 8) + 3;
    switch (Function) {
    case MetaDibBitBlt: {
        if (!withBitmap)
            return QByteArray(reinterpret_cast<const char*>(R), Size);
        const auto d = params >= 16 ? packed(16, false) : std::nullopt;
        if (!d)
            return {};
        const quint16 h = U16(p + 8), w = U16(p + 10);
        return WmfStretchDib(U32(p), s16(6), s16(4), qint16(w), qint16(h), U16(p + 14), U16(p + 12), w, h, *d);
    }
    case MetaDibStretchBlt: {
        if (!withBitmap)
            return QByteArray(reinterpret_cast<const char*>(R), Size);
        const auto d = params >= 20 ? packed(20, false) : std::nullopt;
        if (!d)
            return {};
        return WmfStretchDib(U32(p), s16(10), s16(8), s16(6), s16(4), U16(p + 18), U16(p + 16), U16(p + 14),
                             U16(p + 12), *d);
    }
    case MetaStretchDib: {
        const auto d = params >= 22 ? packed(22, U16(p + 4) == 1) : std::nullopt;
        if (!d)
            return {};
        return WmfStretchDib(U32(p), s16(12), s16(10), s16(8), s16(6), U16(p + 20), U16(p + 18), U16(p + 16),
                             U16(p + 14), *d);
    }
    case MetaSetDibToDev: {
        const auto d = params >= 18 ? packed(18, U16(p) == 1) : std::nullopt;
        if (!d)
            return {};
        const quint16 h = U16(p + 10), w = U16(p + 12);
        return WmfStretchDib(SrcCopy, s16(8), s16(6), qint16(w), qint16(h), U16(p + 16), U16(p + 14), w, h, *d);
    }
    case MetaDibCreatePatternBrush: {
        // Style 3 (BS_PATTERN) carries a device-dependent bitmap, not read.
        const auto d = params >= 4 && U16(p) != 3 ? packed(4, U16(p + 2) == 1) : std::nullopt;
        if (!d)
            return WmfHollowBrush();
        QByteArray q;
        Put16(q, 5);  // BS_DIBPATTERN
        Put16(q, 0);
        return WmfRecord(MetaDibCreatePatternBrush, q + DibHeader(d->Image) + DibBits(d->Image));
    }
    case MetaCreatePatternBrush:
        return WmfHollowBrush();
    case MetaBitBlt:
    case MetaStretchBlt:
        // The device-dependent bitmaps of the oldest files are left out.
        if (withBitmap)
            return {};
        return QByteArray(reinterpret_cast<const char*>(R), Size);
    default:
        return QByteArray(reinterpret_cast<const char*>(R), Size);
    }
}

bool IsWmfBitmapRecord(quint16 Function)
{
    switch (Function) {
    case MetaBitBlt:
    case MetaStretchBlt:
    case MetaDibBitBlt:
    case MetaDibStretchBlt:
    case MetaStretchDib:
    case MetaSetDibToDev:
    case MetaDibCreatePatternBrush:
    case MetaCreatePatternBrush: return true;
    default: return false;
    }
}

} // namespace

QByteArray BoundWmfBitmaps(const QByteArray& Data)
{
    const auto* d = reinterpret_cast<const uchar*>(Data.constData());
    const qsizetype size = Data.size();
    const bool placeable = size >= 22 && U32(d) == 0x9AC6CDD7u;
    const qsizetype head = placeable ? 22 : 0;
    if (size < head + 18)
        return Data;
    const qsizetype first = head + 2 * qsizetype(U16(d + head + 2));
    if (first < head + 18 || first > size)
        return Data;
    // The frame a placeable file names bounds its bitmaps.
    QSizeF frame;
    if (placeable && U16(d + 14) != 0) {
        const double inch = U16(d + 14);
        frame = QSizeF(std::abs(int(qint16(U16(d + 10))) - int(qint16(U16(d + 6)))) * 96.0 / inch,
                       std::abs(int(qint16(U16(d + 12))) - int(qint16(U16(d + 8)))) * 96.0 / inch);
    }
    TBitmapBound bound(BitmapLimit(frame));
    QByteArray out = Data.left(first);
    qsizetype at = first;
    bool ended = false;
    while (at + 6 <= size) {
        const qint64 bytes = 2 * qint64(U32(d + at));
        const quint16 function = U16(d + at + 4);
        // A record that runs past the file: the file is cut short or broken.
        if (bytes < 6 || at + bytes > size)
            return {};
        if (IsWmfBitmapRecord(function))
            out += WmfBitmapRecord(d + at, bytes, function, bound);
        else
            out.append(Data.constData() + at, bytes);
        at += bytes;
        if (function == MetaEOF) {
            ended = true;
            break;
        }
    }
    // Without its end record the file is cut short too.
    if (!ended)
        return {};
    // The header counts the file's words and its longest record.
    quint32 longest = 3;
    for (qsizetype r = first; r + 6 <= out.size();) {
        const quint32 words = U32(reinterpret_cast<const uchar*>(out.constData()) + r);
        longest = std::max(longest, words);
        r += 2 * qsizetype(words);
    }
    Set32(out, head + 6, quint32((out.size() - head) / 2));
    Set32(out, head + 12, longest);
    return out;
}

// ---------------------------------------------------------------- EMF

namespace {

constexpr quint32 EmrHeader = 1, EmrEOF = 14, EmrCreateBrushIndirect = 39, EmrBitBlt = 76, EmrStretchBlt = 77,
                  EmrMaskBlt = 78, EmrPlgBlt = 79, EmrSetDIBitsToDevice = 80, EmrStretchDIBits = 81,
                  EmrCreateMonoBrush = 93, EmrCreateDIBPatternBrushPt = 94, EmrAlphaBlend = 114,
                  EmrTransparentBlt = 116;

bool IsEmfBitmapRecord(quint32 Type)
{
    switch (Type) {
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrMaskBlt:
    case EmrPlgBlt:
    case EmrSetDIBitsToDevice:
    case EmrStretchDIBits:
    case EmrCreateMonoBrush:
    case EmrCreateDIBPatternBrushPt:
    case EmrAlphaBlend:
    case EmrTransparentBlt: return true;
    default: return false;
    }
}

// The bitmap of a record whose header and bits the record places by the
// offsets and sizes at At (offBmi, cbBmi, offBits, cbBits); none when they
// leave the record.
std::optional<TDibData> EmfDib(const uchar* R, qsizetype Size, qsizetype At, bool PaletteIndexes)
{
    if (At + 16 > Size)
        return std::nullopt;
    const qint64 offInfo = U32(R + At), info = U32(R + At + 4), offBits = U32(R + At + 8), bits = U32(R + At + 12);
    if (info == 0 || offInfo + info > Size || offBits + bits > Size)
        return std::nullopt;
    return TDibData{R + offInfo, qsizetype(info), R + offBits, qsizetype(bits), PaletteIndexes};
}

QByteArray EmfHollowBrush(quint32 Handle)
{
    QByteArray r;
    Put32(r, EmrCreateBrushIndirect);
    Put32(r, 24);
    Put32(r, Handle);
    Put32(r, 1);  // BS_NULL
    Put32(r, 0);
    Put32(r, 0);
    return r;
}

// The record with its fixed part Fixed (the first Head bytes, patched) and
// the decoded bitmap after it, its place written at InfoAt.
QByteArray EmfWithBitmap(quint32 Type, QByteArray Fixed, qsizetype InfoAt, const TDecoded& D)
{
    const QByteArray header = DibHeader(D.Image), bits = DibBits(D.Image);
    const qsizetype head = Fixed.size();
    Set32(Fixed, 0, Type);
    Set32(Fixed, 4, quint32(head + header.size() + bits.size()));
    Set32(Fixed, InfoAt, quint32(head));
    Set32(Fixed, InfoAt + 4, quint32(header.size()));
    Set32(Fixed, InfoAt + 8, quint32(head + header.size()));
    Set32(Fixed, InfoAt + 12, quint32(bits.size()));
    return Fixed + header + bits;
}

// Whether any pixel of a decoded bitmap shows. The converter takes a 32-bit
// bitmap whose pixels are all clear for one without alpha (as many writers
// leave the fourth byte unused), so such a bitmap is drawn as nothing here.
bool AnyShown(const QImage& Image)
{
    for (int y = 0; y < Image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return true;
    }
    return false;
}

QByteArray EmfBitmapRecord(const uchar* R, qsizetype Size, quint32 Type, TBitmapBound& Bound)
{
    const QByteArray record(reinterpret_cast<const char*>(R), Size);
    const auto i32 = [&](qsizetype at) { return qint64(I32(R + at)); };
    switch (Type) {
    case EmrStretchDIBits:
    case EmrSetDIBitsToDevice: {
        if (Size < (Type == EmrStretchDIBits ? 80 : 76))
            return {};
        const auto dib = EmfDib(R, Size, 48, U32(R + 64) == 1);
        const auto d = dib ? Decode(*dib, Bound) : std::nullopt;
        if (!d || !AnyShown(d->Image))
            return {};
        QByteArray fixed = record.left(80);
        if (Type == EmrSetDIBitsToDevice) {
            // Drawn as a stretch of the source rectangle onto as many units.
            fixed = record.left(48) + QByteArray(32, '\0');
            Set32(fixed, 68, SrcCopy);
            Set32(fixed, 72, quint32(I32(R + 40)));
            Set32(fixed, 76, quint32(I32(R + 44)));
        }
        Set32(fixed, 32, quint32(Scaled(i32(32), d->ScaleX)));
        Set32(fixed, 36, quint32(Scaled(i32(36), d->ScaleY)));
        Set32(fixed, 40, quint32(Scaled(i32(40), d->ScaleX)));
        Set32(fixed, 44, quint32(Scaled(i32(44), d->ScaleY)));
        Set32(fixed, 64, 0);
        return EmfWithBitmap(EmrStretchDIBits, fixed, 48, *d);
    }
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrAlphaBlend:
    case EmrTransparentBlt: {
        if (Size < (Type == EmrBitBlt ? 100 : 108))
            return {};
        // A blit without a source bitmap paints with the brush alone.
        if (U32(R + 88) == 0)
            return record;
        const auto dib = EmfDib(R, Size, 84, U32(R + 80) == 1);
        const auto d = dib ? Decode(*dib, Bound) : std::nullopt;
        if (!d || !AnyShown(d->Image))
            return {};
        QByteArray fixed = record.left(100);
        // A bit blit's source is as large as its destination: the decoded
        // bitmap's is not, so it becomes a stretched blit.
        const qint64 w = Type == EmrBitBlt ? i32(32) : i32(100), h = Type == EmrBitBlt ? i32(36) : i32(104);
        Put32(fixed, quint32(Scaled(w, d->ScaleX)));
        Put32(fixed, quint32(Scaled(h, d->ScaleY)));
        Set32(fixed, 44, quint32(Scaled(i32(44), d->ScaleX)));
        Set32(fixed, 48, quint32(Scaled(i32(48), d->ScaleY)));
        Set32(fixed, 80, 0);
        return EmfWithBitmap(Type == EmrBitBlt ? EmrStretchBlt : Type, fixed, 84, *d);
    }
    case EmrCreateMonoBrush:
    case EmrCreateDIBPatternBrushPt: {
        if (Size < 32)
            return {};
        const auto dib = EmfDib(R, Size, 16, U32(R + 12) == 1);
        const auto d = dib ? Decode(*dib, Bound) : std::nullopt;
        if (!d || !AnyShown(d->Image))
            return EmfHollowBrush(U32(R + 8));
        QByteArray fixed = record.left(32);
        Set32(fixed, 12, 0);
        return EmfWithBitmap(EmrCreateDIBPatternBrushPt, fixed, 16, *d);
    }
    default:
        // A masked or parallelogram blit is left out.
        return {};
    }
}

} // namespace

QByteArray BoundEmfBitmaps(const QByteArray& Data)
{
    const auto* d = reinterpret_cast<const uchar*>(Data.constData());
    const qsizetype size = Data.size();
    if (size < 88 || U32(d) != EmrHeader)
        return Data;
    const qint64 headSize = U32(d + 4);
    if (headSize < 88 || headSize > size || headSize % 4 != 0)
        return Data;
    // The frame (in hundredths of a millimetre) bounds the bitmaps.
    const QSizeF frame((double(I32(d + 32)) - I32(d + 24)) * 96.0 / 2540.0,
                       (double(I32(d + 36)) - I32(d + 28)) * 96.0 / 2540.0);
    TBitmapBound bound(BitmapLimit(frame));
    QByteArray out = Data.left(headSize);
    quint32 records = 1;
    qsizetype at = headSize;
    bool ended = false;
    while (at + 8 <= size) {
        const quint32 type = U32(d + at);
        const qint64 bytes = U32(d + at + 4);
        // A record that runs past the file: the file is cut short or broken.
        if (bytes < 8 || bytes % 4 != 0 || at + bytes > size)
            return {};
        const QByteArray r = IsEmfBitmapRecord(type) ? EmfBitmapRecord(d + at, bytes, type, bound)
                                                     : QByteArray(Data.constData() + at, bytes);
        if (!r.isEmpty()) {
            out += r;
            ++records;
        }
        at += bytes;
        if (type == EmrEOF) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return {};
    Set32(out, 48, quint32(out.size()));
    Set32(out, 52, records);
    return out;
}

} // namespace metafile_bitmaps
