/*
 * Picture objects over QImage. The TGraphic base loads through a size-capped file read and byte
 * decoding, and saves by encoding to bytes and writing them with QSaveFile. TBitmap keeps device
 * pixels at a pixel ratio in one of two storage formats. Its canvas opens a painter on those
 * pixels when something is drawn and is released before any direct read or change of them. TIcon
 * keeps premultiplied ARGB pixels. TPicture owns a single graphic, copies incoming graphics by
 * their concrete kind, and passes the graphic's change events on as its own.
 */
#include "Bitmap.h"
#include "Canvas.h"
#include "Metafile.h"
#include "FileSystem.h"
#include "GraphicsQt.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>
#include <limits>

// The test is 4 bytes a pixel within QImageReader's allocation limit, which is given in megabytes.
// Dividing rather than multiplying Width*Height*4 avoids overflow. Example: a 256 MB limit gives
// 67108864 pixels, so a height of 8192 allows widths up to 8192. A limit of 0 or less allows any
// positive int size.
bool PictureSizeAllowed(qint64 Width, qint64 Height)
{
    if (Width <= 0 || Height <= 0 || Width > std::numeric_limits<int>::max() || Height > std::numeric_limits<int>::max())
        return false;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit <= 0 || Width <= limit / 4 / Height;
}

// ----------------------------------------------------------------- graphic

void TGraphic::SetTransparent(bool value)
{
    // Setting the same value raises no OnChange.
    if (value == transparent_)
        return;
    transparent_ = value;
    Changed();
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(this);
}

const char* TGraphic::DefaultFormat(const QString& fileName) const
{
    // The suffix is matched case-insensitively; any other suffix, or none, gives BMP.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("png"))
        return "PNG";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "JPG";
    if (ext == QLatin1String("ico"))
        return "ICO";
    return "BMP";
}

bool TGraphic::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    // The file is read with a cap of Max_Picture_File_Size, and decoding runs only when that read
    // succeeds.
    return ReadRegularFile(fileName, Max_Picture_File_Size, data) && LoadFromBytes(data);
}

bool TGraphic::SaveToFile(const QString& fileName) const
{
    const QByteArray data = SaveToBytes(DefaultFormat(fileName));
    // A null image or a failed encoding returns false before the target file is opened.
    if (data.isEmpty())
        return false;
    // Written beside the target and renamed over it: never half a file.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // On a short write the temporary is dropped, so the existing target stays as it was.
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// An empty array means failure, both for a null image and for a failed save; callers treat empty
// as an error.
static QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray data;
    if (image.isNull())
        return data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, format))
        data.clear();
    return data;
}

static bool QImageWriterHasIco()
{
    return QImageWriter::supportedImageFormats().contains("ico");
}

// loadFromData detects the format from the bytes themselves; failure leaves a null image.
static QImage Decode(const QByteArray& data)
{
    QImage img;
    img.loadFromData(data);
    return img;
}

// ---------------------------------------------------------- bitmap canvas

// The canvas of a bitmap: makes a painter on the bitmap's pixels whenever
// something is drawn, and gives it up when the bitmap itself is touched.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* owner) : owner_(owner) {}
    ~TBitmapCanvas() override { Release(); }

    // Ends the canvas's painting and then the painter, so that everything drawn is in the pixels
    // before they are read, reallocated or converted. With no handle it does nothing.
    void Release()
    {
        if (!HandleAllocated())
            return;
        EndPaint();
        painter_.end();
    }

protected:
    // The painter works on the bitmap's QImage object itself. SetSize and the other setters assign
    // into that object rather than replace it, and they release the canvas first. A null image, or
    // a failed begin, leaves the canvas without a handle.
    void CreateHandle() override
    {
        QImage* img = owner_->image_.get();
        if (img->isNull() || !painter_.begin(img))
            return;
        BeginPaint(&painter_);
    }

private:
    TBitmap* owner_;
    QPainter painter_;
};

// ------------------------------------------------------------------ bitmap

namespace {

QImage::Format StorageFormat(TPixelFormat pf)
{
    // pf32bit keeps alpha as premultiplied ARGB; every other pixel format is stored as opaque
    // RGB32.
    return pf == pf32bit ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}

TBitmap::TBitmap(Integer width, Integer height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::TBitmap(Integer width, Integer height, double PixelRatio) : TBitmap()
{
    // A ratio of zero or below falls back to 1.
    pixelRatio_ = PixelRatio > 0 ? PixelRatio : 1;
    SetSize(width, height);
}

double ScreenPixelRatio()
{
    // Never below 1, and 1 when no GUI application exists.
    return qGuiApp != nullptr ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

TBitmap::~TBitmap()
{
    // The canvas is destroyed in the destructor body, before any member, so its painter ends while
    // the image it paints on still exists.
    canvas_.reset();
}

void TBitmap::ReleaseCanvas() const
{
    if (canvas_)
        canvas_->Release();
}

TCanvas* TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TBitmapCanvas>(this);
    return canvas_.get();
}

bool TBitmap::Empty() const { return image_->isNull() || image_->width() == 0 || image_->height() == 0; }
// Width and height are logical: device pixels divided by the ratio and rounded. Example: 300
// device pixels at ratio 2 give 150.
Integer TBitmap::Width() const { return qRound(image_->width() / pixelRatio_); }
Integer TBitmap::Height() const { return qRound(image_->height() / pixelRatio_); }
double TBitmap::PixelRatio() const { return pixelRatio_; }
void TBitmap::SetWidth(Integer value) { SetSize(value, Height()); }
void TBitmap::SetHeight(Integer value) { SetSize(Width(), value); }

// Negative sizes clamp to 0. An unchanged size does nothing and raises no OnChange, and a size of
// 0 in either direction leaves a null image. The old pixels are copied to the top-left corner with
// Source composition, so their alpha is kept exactly. New area is transparent for pf32bit and
// white otherwise. Example: ratio 1.5 and width 101 give floor(151.5 + 0.5) = 152 device pixels.
void TBitmap::SetSize(Integer width, Integer height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    ReleaseCanvas();
    QImage next;
    if (width > 0 && height > 0) {
        // Device pixels are counted wide: a ratio above 1 must not wrap a
        // large size round to a small one.
        const double deviceWidth = std::floor(width * pixelRatio_ + 0.5);
        const double deviceHeight = std::floor(height * pixelRatio_ + 0.5);
        if (deviceWidth <= std::numeric_limits<int>::max() && deviceHeight <= std::numeric_limits<int>::max())
            next = QImage(int(deviceWidth), int(deviceHeight), StorageFormat(pixelFormat_));
        // If the image cannot be allocated, the exception leaves the old image and size unchanged.
        if (next.isNull())
            throw EOutOfResources(QStringLiteral("Out of system resources: a picture of %1 x %2 pixels cannot be made.")
                                      .arg(width)
                                      .arg(height)
                                      .toStdString());
        next.setDevicePixelRatio(pixelRatio_);
        next.fill(pixelFormat_ == pf32bit ? QColor(Qt::transparent) : QColor(Qt::white));
        if (!image_->isNull()) {
            QPainter p(&next);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, *image_);
        }
    }
    *image_ = next;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    if (value == pixelFormat_)
        return;
    ReleaseCanvas();
    if (!image_->isNull()) {
        // A failed conversion throws before pixelFormat_ changes, so the format and pixels stay
        // consistent.
        QImage converted = image_->convertToFormat(StorageFormat(value));
        if (converted.isNull())
            throw EOutOfResources(QStringLiteral("Out of system resources: a picture of %1 x %2 pixels cannot be converted.")
                                      .arg(image_->width())
                                      .arg(image_->height())
                                      .toStdString());
        *image_ = std::move(converted);
    }
    pixelFormat_ = value;
    Changed();
}

Byte* TBitmap::ScanLine(Integer y)
{
    // y counts device rows. A row out of range gives nullptr. The canvas is released so that
    // earlier drawing is already in the row.
    if (y < 0 || y >= image_->height())
        return nullptr;
    ReleaseCanvas();
    return image_->scanLine(y);
}

TColor TBitmap::TransparentColor() const
{
    // A fixed colour wins. Otherwise the colour is that of the bottom-left pixel (x 0, last row),
    // and an empty bitmap gives clDefault.
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault)
        return transparentColor_;
    if (Empty())
        return clDefault;
    ReleaseCanvas();
    return FromQColor(image_->pixelColor(0, image_->height() - 1));
}

void TBitmap::SetTransparentColor(TColor value)
{
    transparentColor_ = value;
    // Setting clDefault returns to automatic mode.
    transparentMode_ = value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    if (value == transparentMode_)
        return;
    transparentMode_ = value;
    if (value == tmAuto)
        transparentColor_ = clDefault;
    Changed();
}

QImage TBitmap::Image() const
{
    ReleaseCanvas();
    return *image_;
}

void TBitmap::SetImage(const QImage& image)
{
    ReleaseCanvas();
    // An image with alpha switches to pf32bit, and an opaque image drops pf32bit to pfDevice; any
    // other format stays as set. The pixel ratio comes from the image, or 1 for a null one.
    const bool alpha = image.hasAlphaChannel();
    if (alpha)
        pixelFormat_ = pf32bit;
    else if (pixelFormat_ == pf32bit)
        pixelFormat_ = pfDevice;
    *image_ = image.isNull() ? QImage() : image.convertToFormat(StorageFormat(pixelFormat_));
    pixelRatio_ = image.isNull() ? 1 : image.devicePixelRatio();
    Changed();
}

QImage TBitmap::ToImage() const
{
    ReleaseCanvas();
    if (Empty())
        return {};
    QImage out = image_->convertToFormat(QImage::Format_ARGB32);
    // Every pixel whose RGB matches the transparent colour, whatever its alpha, is made fully
    // transparent (0). The other pixels are left as they are.
    if (transparent_) {
        const QRgb key = ToQColor(TransparentColor()).rgb() & 0xFFFFFF;
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    return out;
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    if (!canvas || Empty())
        return;
    // The whole of the stored pixels, however fine, into rect.
    const TRect all(0, 0, image_->width(), image_->height());
    if (transparent_)
        canvas->StretchImage(rect, ToImage(), all);
    else
        canvas->StretchImage(rect, Image(), all);
}

bool TBitmap::LoadFromBytes(const QByteArray& data)
{
    const QImage img = Decode(data);
    if (img.isNull())
        return false;
    SetImage(img);
    return true;
}

QByteArray TBitmap::SaveToBytes(const char* format) const
{
    // The canvas is released so that any drawing still pending is part of the encoded bytes.
    ReleaseCanvas();
    // BMP keeps 24 bits a pixel unless the bitmap carries alpha.
    if (qstrcmp(format, "BMP") == 0 && pixelFormat_ != pf32bit)
        return Encode(image_->convertToFormat(QImage::Format_RGB888), format);
    return Encode(*image_, format);
}

const char* TBitmap::DefaultFormat(const QString& fileName) const
{
    const char* f = TGraphic::DefaultFormat(fileName);
    // Bitmaps are never written as ICO; a .ico name gives BMP.
    return qstrcmp(f, "ICO") == 0 ? "BMP" : f;
}

void TBitmap::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    // From another bitmap every field is copied. b->Image() releases the source's canvas, so its
    // pending drawing comes along.
    if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
        ReleaseCanvas();
        pixelFormat_ = b->pixelFormat_;
        transparent_ = b->transparent_;
        transparentMode_ = b->transparentMode_;
        transparentColor_ = b->transparentColor_;
        *image_ = b->Image();
        pixelRatio_ = b->pixelRatio_;
        Changed();
        return;
    }
    // The flattened image has no alpha, so SetImage keeps pfDevice. The transparency settings of
    // this bitmap are left unchanged.
    if (auto* g = dynamic_cast<const TGraphic*>(Source)) {
        // Another kind of graphic: its pixels, transparent ones blended on white.
        QImage img = g->ToImage();
        if (!img.isNull()) {
            QImage flat(img.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, img);
            img = flat;
        }
        pixelFormat_ = pfDevice;
        SetImage(img);
        return;
    }
    if (auto* pic = dynamic_cast<const TPicture*>(Source)) {
        if (pic->Graphic())
            Assign(pic->Graphic());
        else
            SetSize(0, 0);
        return;
    }
    TGraphic::Assign(Source);
}

// -------------------------------------------------------------------- icon

TIcon::TIcon() : image_(std::make_unique<QImage>())
{
    // Icons start transparent.
    transparent_ = true;
}

TIcon::~TIcon() = default;

bool TIcon::Empty() const { return image_->isNull(); }
Integer TIcon::Width() const { return image_->width(); }
Integer TIcon::Height() const { return image_->height(); }

// Only the width is scaled and the height is kept, so the aspect ratio can change. Zero, negative
// or unchanged widths are ignored.
void TIcon::SetWidth(Integer value)
{
    if (value > 0 && value != Width())
        SetImage(Empty() ? QImage() : image_->scaled(value, Height()));
}

void TIcon::SetHeight(Integer value)
{
    if (value > 0 && value != Height())
        SetImage(Empty() ? QImage() : image_->scaled(Width(), value));
}

void TIcon::SetImage(const QImage& image)
{
    *image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Changed();
}

bool TIcon::LoadFromBytes(const QByteArray& data)
{
    const QImage img = Decode(data);
    if (img.isNull())
        return false;
    SetImage(img);
    return true;
}

QByteArray TIcon::SaveToBytes(const char* format) const
{
    return Encode(*image_, format);
}

const char* TIcon::DefaultFormat(const QString& fileName) const
{
    const char* f = TGraphic::DefaultFormat(fileName);
    // Without an icon writer in Qt's plugins, PNG keeps the transparency.
    if (qstrcmp(f, "ICO") == 0 && !QImageWriterHasIco())
        return "PNG";
    return f;
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect)
{
    if (canvas && !Empty())
        canvas->StretchImage(rect, *image_, TRect(0, 0, Width(), Height()));
}

QImage TIcon::ToImage() const
{
    return image_->convertToFormat(QImage::Format_ARGB32);
}

void TIcon::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (auto* g = dynamic_cast<const TGraphic*>(Source)) {
        SetImage(g->ToImage());
        return;
    }
    if (auto* pic = dynamic_cast<const TPicture*>(Source)) {
        SetImage(pic->Graphic() ? pic->Graphic()->ToImage() : QImage());
        return;
    }
    TGraphic::Assign(Source);
}

// ----------------------------------------------------------------- picture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> graphic)
{
    // Replacing the graphic destroys the old one. The new graphic's OnChange is hooked to re-raise
    // as the picture's, and the swap itself raises OnChange once, even for nullptr.
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->OnChange = [this](TObject*) {
            if (OnChange)
                OnChange(this);
        };
    if (OnChange)
        OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* value)
{
    if (!value) {
        Take(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy;
    // The copy is made by concrete kind: an icon, a metafile, or otherwise a bitmap. Any other
    // graphic becomes a bitmap through TBitmap::Assign. The caller keeps value.
    if (dynamic_cast<const TIcon*>(value))
        copy = std::make_unique<TIcon>();
    else if (dynamic_cast<const TMetafile*>(value))
        copy = std::make_unique<TMetafile>();
    else
        copy = std::make_unique<TBitmap>();
    copy->Assign(value);
    Take(std::move(copy));
}

void TPicture::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    // A null source empties the picture. Sources that are neither pictures nor graphics go to the
    // base Assign.
    if (!Source) {
        Take(nullptr);
        return;
    }
    if (auto* pic = dynamic_cast<const TPicture*>(Source)) {
        SetGraphic(pic->Graphic());
        return;
    }
    if (auto* g = dynamic_cast<const TGraphic*>(Source)) {
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(Source);
}

TBitmap* TPicture::Bitmap()
{
    // If the current graphic is not a bitmap, it is replaced by an empty one and its contents are
    // lost. Icon() below does the same for icons.
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get()))
        return b;
    Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

TIcon* TPicture::Icon()
{
    if (auto* i = dynamic_cast<TIcon*>(graphic_.get()))
        return i;
    Take(std::make_unique<TIcon>());
    return static_cast<TIcon*>(graphic_.get());
}

Integer TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
Integer TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

bool TPicture::LoadFromFile(const QString& fileName)
{
    QByteArray data;
    if (!ReadRegularFile(fileName, Max_Picture_File_Size, data))
        return false;
    std::unique_ptr<TGraphic> g;
    // A metafile is recognised from the bytes. An icon is chosen only by a .ico suffix, and
    // everything else loads as a bitmap. On failure the current graphic is kept unchanged.
    if (TMetafile::IsMetafile(data))
        g = std::make_unique<TMetafile>();
    else if (QFileInfo(fileName).suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0)
        g = std::make_unique<TIcon>();
    else
        g = std::make_unique<TBitmap>();
    if (!g->LoadFromBytes(data))
        return false;
    Take(std::move(g));
    return true;
}

bool TPicture::SaveToFile(const QString& fileName) const
{
    // With no graphic there is nothing to save, and the result is false.
    return graphic_ && graphic_->SaveToFile(fileName);
}
