// The metafile module: Windows metafiles read into SVG by the libraries
// that know them (libwmf for WMF, libemf2svg for EMF) and drawn by Qt's SVG
// renderer. Loaded by TMetafile when the first metafile is decoded.

#include "platform/Modules.h"

#include "MetafileBitmaps.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <emf2svg.h>
}
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace {

// Bitmap records (the DIB blits and stretches): libwmf's own SVG image
// element scales a bitmap twice, so the module writes it itself, as an
// inline PNG placed as the SVG device places every other shape. The PNG is
// made here from the reader's pixels, their opacity kept: the pixels a
// run-length bitmap leaves out stay clear.
void DrawBitmap(wmfAPI* API, wmfBMP_Draw_t* Draw)
{
    wmf_svg_t* d = WMF_SVG_GetData(API);
    if (d->out == nullptr || Draw->bmp.data == nullptr || Draw->crop.w == 0 || Draw->crop.h == 0)
        return;
    const double bw = d->bbox.BR.x - d->bbox.TL.x, bh = d->bbox.BR.y - d->bbox.TL.y;
    if (bw <= 0 || bh <= 0)
        return;
    const double sx = d->width / bw, sy = d->height / bh;
    double x = (Draw->pt.x - d->bbox.TL.x) * sx, y = (Draw->pt.y - d->bbox.TL.y) * sy;
    double w = Draw->pixel_width * Draw->crop.w * sx, h = Draw->pixel_height * Draw->crop.h * sy;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    QImage pixels(Draw->crop.w, Draw->crop.h, QImage::Format_ARGB32);
    if (pixels.isNull())
        return;
    // The reader's rows count from the bitmap's bottom.
    for (int py = 0; py < pixels.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(pixels.height() - 1 - py));
        for (int px = 0; px < pixels.width(); ++px) {
            wmfRGB rgb{};
            const int opacity = wmf_ipa_bmp_color(API, &Draw->bmp, &rgb, Draw->crop.x + unsigned(px), Draw->crop.y + unsigned(py));
            line[px] = qRgba(rgb.r, rgb.g, rgb.b, std::clamp(opacity, 0, 255));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    // Formatted here and put as it is: the stream's own formatting reads
    // its arguments a second time for a long line.
    const QByteArray element = QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                              "preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,")
                                   .arg(x)
                                   .arg(y)
                                   .arg(w)
                                   .arg(h)
                                   .toLatin1()
                               + png.toBase64() + "\"/>\n";
    d->out->sputs(const_cast<char*>(element.constData()), d->out->context);
}

// The frame a placeable metafile names (in points, from its origin), or an
// empty one when it names none.
wmfD_Rect PlaceableFrame(const QByteArray& Data)
{
    wmfD_Rect frame{};
    if (Data.size() < 22 || qFromLittleEndian<quint32>(Data.constData()) != 0x9AC6CDD7u)
        return frame;
    const qint16 left = qFromLittleEndian<qint16>(Data.constData() + 6);
    const qint16 top = qFromLittleEndian<qint16>(Data.constData() + 8);
    const qint16 right = qFromLittleEndian<qint16>(Data.constData() + 10);
    const qint16 bottom = qFromLittleEndian<qint16>(Data.constData() + 12);
    const quint16 inch = qFromLittleEndian<quint16>(Data.constData() + 14);
    if (inch == 0 || right == left || bottom == top)
        return frame;
    frame.BR.x = float(std::abs(right - left) * 72.0 / inch);
    frame.BR.y = float(std::abs(bottom - top) * 72.0 / inch);
    return frame;
}

// The text alignment in force at each text record, stated again just
// before it. A metafile sets its alignment once and then saves and restores
// the device context around its drawing; the reader loses the alignment
// there and places a baseline-aligned text as if aligned at its top, one
// text height too low. Kept here as the device context keeps it: a restore
// takes back the alignment that was saved. A file whose records cannot be
// walked is given as it is.
QByteArray KeepTextAlignment(const QByteArray& Data)
{
    constexpr quint16 SaveDC = 0x001E, RestoreDC = 0x0127, SetTextAlign = 0x012E, TextOut = 0x0521,
                      ExtTextOut = 0x0A32;
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(Data.constData() + at); };
    if (Data.size() < 18)
        return Data;
    const qsizetype head = qFromLittleEndian<quint32>(Data.constData()) == 0x9AC6CDD7u ? 22 : 0;
    if (Data.size() < head + 18)
        return Data;
    const qsizetype first = head + 2 * qsizetype(word(head + 2));
    if (first > Data.size())
        return Data;
    QByteArray out = Data.left(first);
    quint16 align = 0;
    std::vector<quint16> saved;
    qsizetype added = 0;
    qsizetype at = first;
    while (at + 6 <= Data.size()) {
        const qsizetype size = 2 * qsizetype(qFromLittleEndian<quint32>(Data.constData() + at));
        const quint16 function = word(at + 4);
        if (size < 6 || at + size > Data.size())
            return Data;
        if (function == SetTextAlign && size >= 8) {
            align = word(at + 6);
        } else if (function == SaveDC) {
            saved.push_back(align);
        } else if (function == RestoreDC && size >= 8) {
            // Negative: that many saves back; positive: the n-th save.
            const qint16 n = qint16(word(at + 6));
            const qsizetype keep = n < 0 ? qsizetype(saved.size()) + n : qsizetype(n) - 1;
            if (keep >= 0 && keep < qsizetype(saved.size())) {
                align = saved[size_t(keep)];
                saved.resize(size_t(keep));
            }
        } else if (function == TextOut || function == ExtTextOut) {
            char record[8];
            qToLittleEndian<quint32>(4, record);
            qToLittleEndian<quint16>(SetTextAlign, record + 4);
            qToLittleEndian<quint16>(align, record + 6);
            out.append(record, sizeof record);
            added += 4;
        }
        out.append(Data.constData() + at, size);
        at += size;
        if (function == 0)
            break;
    }
    out.append(Data.constData() + at, Data.size() - at);
    // The header counts the file's words.
    if (added > 0)
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(Data.constData() + head + 6) + quint32(added), out.data() + head + 6);
    return out;
}

QByteArray WmfToSvg(const QByteArray& Data, QString& Error)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api != nullptr)
            wmf_api_destroy(api);
        Error = QStringLiteral("The metafile reader could not start");
        return {};
    }
    static_cast<wmfFunctionReference*>(api->function_reference)->bmp_draw = DrawBitmap;
    QByteArray svg;
    // The reader takes its input as it is; it only reads from it. Its
    // bitmaps are decoded here first, within what the frame shows.
    QByteArray input = KeepTextAlignment(metafile_bitmaps::BoundWmfBitmaps(Data));
    if (input.isEmpty()) {
        wmf_api_destroy(api);
        Error = QStringLiteral("The file is not a readable WMF metafile");
        return {};
    }
    wmf_error_t err = wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), long(input.size()));
    wmfD_Rect bbox{};
    if (err == wmf_E_None)
        err = wmf_scan(api, 0, &bbox);
    if (err == wmf_E_None) {
        wmf_svg_t* ddata = WMF_SVG_GetData(api);
        ddata->out = wmf_stream_create(api, nullptr);
        ddata->Description = const_cast<char*>("metafile");
        // The picture is the frame a placeable file names, whatever part of
        // it the drawing covers; a file without one (or whose window has no
        // extent) is as large as its drawing.
        const wmfD_Rect frame = PlaceableFrame(Data);
        unsigned int w = 0, h = 0;
        if (frame.BR.x > 0 && frame.BR.y > 0) {
            ddata->bbox = frame;
            w = unsigned(std::lround(frame.BR.x * 96.0 / 72.0));
            h = unsigned(std::lround(frame.BR.y * 96.0 / 72.0));
        } else {
            ddata->bbox = bbox;
            wmf_display_size(api, &w, &h, 96, 96);
            if (w == 0 || h == 0) {
                w = unsigned(std::lround((bbox.BR.x - bbox.TL.x) * 96.0 / 72.0));
                h = unsigned(std::lround((bbox.BR.y - bbox.TL.y) * 96.0 / 72.0));
            }
        }
        ddata->width = w;
        ddata->height = h;
        if (ddata->out != nullptr && w > 0 && h > 0) {
            err = wmf_play(api, 0, &bbox);
            char* buffer = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, ddata->out, &buffer, &length);
            ddata->out = nullptr;
            if (err == wmf_E_None && buffer != nullptr)
                svg = QByteArray(buffer, qsizetype(length));
            // The stream's buffer is the reader's own allocation.
            if (buffer != nullptr)
                wmf_free(api, buffer);
        } else {
            err = wmf_E_BadFormat;
        }
    }
    if (svg.isEmpty())
        Error = QStringLiteral("The file is not a readable WMF metafile");
    // The inline pictures name the link namespace, which the device's root
    // element does not declare, and their data is written in lines, which a
    // data address may not hold.
    if (!svg.isEmpty() && !svg.contains("xmlns:xlink"))
        svg.replace("<svg ", "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
    for (qsizetype at = svg.indexOf("base64,"); at >= 0; at = svg.indexOf("base64,", at + 1)) {
        const qsizetype end = svg.indexOf('"', at);
        if (end < 0)
            break;
        QByteArray data = svg.mid(at + 7, end - at - 7);
        data.replace('\n', QByteArray()).replace('\r', QByteArray()).replace(' ', QByteArray());
        svg.replace(at + 7, end - at - 7, data);
    }
    wmf_api_destroy(api);
    return svg;
}

QByteArray EmfToSvg(const QByteArray& Data, QString& Error)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    // The converter reads no run-length bitmap and makes any bitmap into
    // pixels of the size it names: its bitmaps are decoded here first.
    QByteArray input = metafile_bitmaps::BoundEmfBitmaps(Data);
    if (input.isEmpty()) {
        Error = QStringLiteral("The file is not a readable EMF metafile");
        return {};
    }
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
    QByteArray svg;
    if (ok != 0 && out != nullptr)
        svg = QByteArray(out, qsizetype(length));
    std::free(out);
    if (svg.isEmpty())
        Error = QStringLiteral("The file is not a readable EMF metafile");
    return svg;
}

// A drawing that lies wholly outside the picture its header names (a
// header in logical units where device units belong, as some writers of
// scaled files put it) is shown where it is: the picture becomes the
// drawing's own extent.
QByteArray FrameTheDrawing(const QByteArray& Svg)
{
    const qsizetype open = Svg.indexOf("<svg");
    const qsizetype body = open < 0 ? -1 : Svg.indexOf('>', open);
    const qsizetype close = Svg.lastIndexOf("</svg>");
    if (body < 0 || close < body)
        return Svg;
    QByteArray probe = Svg;
    probe.insert(close, "</g>");
    probe.insert(body + 1, "<g id=\"arvinto-drawing\">");
    QSvgRenderer renderer(probe);
    if (!renderer.isValid())
        return Svg;
    const QRectF drawn = renderer.boundsOnElement(QStringLiteral("arvinto-drawing"));
    const QSize size = renderer.defaultSize();
    if (drawn.isEmpty() || size.isEmpty() || drawn.intersects(QRectF(QPointF(0, 0), QSizeF(size))))
        return Svg;
    QString head = QString::fromUtf8(Svg.left(body));
    const QByteArray attrs = QStringLiteral(" width=\"%1\" height=\"%2\" viewBox=\"%3 %4 %5 %6\"")
                                 .arg(drawn.width())
                                 .arg(drawn.height())
                                 .arg(drawn.x())
                                 .arg(drawn.y())
                                 .arg(drawn.width())
                                 .arg(drawn.height())
                                 .toLatin1();
    head.remove(QRegularExpression(QStringLiteral("\\s(width|height|viewBox)=\"[^\"]*\"")));
    return head.toUtf8() + attrs + Svg.mid(body);
}

class TSvgMetafile : public TMetafileRenderer {
public:
    explicit TSvgMetafile(const QByteArray& Svg) : FRenderer(Svg) {}
    bool Valid() const { return FRenderer.isValid(); }
    QSize Size() const override { return FRenderer.defaultSize(); }
    void Render(QPainter* Painter, const QRectF& Bounds) override { FRenderer.render(Painter, Bounds); }

private:
    QSvgRenderer FRenderer;
};

} // namespace

extern "C" Q_DECL_EXPORT TMetafileRenderer* ArvintoMetafileDecode(const QByteArray& Data, TMetafileKind Kind, QString& Error)
{
    const QByteArray svg = Kind == mkEmf ? FrameTheDrawing(EmfToSvg(Data, Error)) : WmfToSvg(Data, Error);
    if (svg.isEmpty())
        return nullptr;
    auto picture = std::make_unique<TSvgMetafile>(svg);
    if (!picture->Valid() || picture->Size().isEmpty()) {
        Error = QStringLiteral("The metafile draws nothing that can be shown");
        return nullptr;
    }
    return picture.release();
}
