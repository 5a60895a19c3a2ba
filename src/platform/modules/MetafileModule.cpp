// The metafile module: Windows metafiles read into SVG by the libraries
// that know them (libwmf for WMF, libemf2svg for EMF) and drawn by Qt's SVG
// renderer. Loaded by TMetafile when the first metafile is decoded.

#include "platform/Modules.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <emf2svg.h>
}
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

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
    QByteArray svg;
    // The reader takes its input as it is; it only reads from it.
    QByteArray input = Data;
    wmf_error_t err = wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), long(input.size()));
    wmfD_Rect bbox{};
    if (err == wmf_E_None)
        err = wmf_scan(api, 0, &bbox);
    if (err == wmf_E_None) {
        wmf_svg_t* ddata = WMF_SVG_GetData(api);
        ddata->out = wmf_stream_create(api, nullptr);
        ddata->Description = const_cast<char*>("metafile");
        ddata->bbox = bbox;
        unsigned int w = 0, h = 0;
        wmf_display_size(api, &w, &h, 96, 96);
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
    QByteArray input = Data;
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
    QByteArray svg;
    if (ok != 0 && out != nullptr)
        svg = QByteArray(out, qsizetype(length));
    std::free(out);
    if (svg.isEmpty())
        Error = QStringLiteral("The file is not a readable EMF metafile");
    return svg;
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
    const QByteArray svg = Kind == mkEmf ? EmfToSvg(Data, Error) : WmfToSvg(Data, Error);
    if (svg.isEmpty())
        return nullptr;
    auto picture = std::make_unique<TSvgMetafile>(svg);
    if (!picture->Valid() || picture->Size().isEmpty()) {
        Error = QStringLiteral("The metafile draws nothing that can be shown");
        return nullptr;
    }
    return picture.release();
}
