#include "platform/Metafile.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include "platform/Canvas.h"
#include "platform/Modules.h"

namespace {

quint32 Dword(const QByteArray& d, qsizetype at)
{
    if (d.size() < at + 4)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

bool IsEmf(const QByteArray& d)
{
    // The header record (type 1) with the " EMF" signature at offset 40.
    return Dword(d, 0) == 1 && Dword(d, 40) == 0x464D4520;
}

bool IsWmf(const QByteArray& d)
{
    if (Dword(d, 0) == 0x9AC6CDD7)  // the placeable header's key
        return true;
    // A bare header: type 1 (memory) or 2 (disk), nine words long, version 1 or 3.
    if (d.size() < 18)
        return false;
    const auto word = [&](qsizetype at) { return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8); };
    return (word(0) == 1 || word(0) == 2) && word(2) == 9 && (word(4) == 0x0100 || word(4) == 0x0300);
}

} // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::Assign(const TPersistent* Source)
{
    if (auto* m = dynamic_cast<const TMetafile*>(Source)) {
        // The decoded picture is shared: it is never changed once made.
        FData = m->FData;
        FPicture = m->FPicture;
        FError = m->FError;
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

bool TMetafile::IsMetafile(const QByteArray& Data)
{
    return IsEmf(Data) || IsWmf(Data);
}

Integer TMetafile::Width() const
{
    return FPicture ? FPicture->Size().width() : 0;
}

Integer TMetafile::Height() const
{
    return FPicture ? FPicture->Size().height() : 0;
}

bool TMetafile::LoadFromBytes(const QByteArray& Data)
{
    const bool emf = IsEmf(Data);
    if (!emf && !IsWmf(Data)) {
        FError = QStringLiteral("The file is not a metafile");
        return false;
    }
    QString error;
    auto decode = reinterpret_cast<TMetafileDecode>(ModuleSymbol(MetafileModule, MetafileDecodeSymbol, &error));
    if (decode == nullptr) {
        FError = QStringLiteral("Metafiles cannot be read here: %1").arg(error);
        return false;
    }
    std::shared_ptr<TMetafileRenderer> picture(decode(Data, emf ? mkEmf : mkWmf, error));
    if (!picture) {
        FError = error;
        return false;
    }
    // The header names the picture's size: a metafile is held to the bound
    // of a raster file, as it is made into pixels of that size when shown.
    const QSize size = picture->Size();
    if (!PictureSizeAllowed(size.width(), size.height())) {
        FError = QStringLiteral("The metafile names a picture of %1 x %2 pixels, larger than a picture can be")
                     .arg(size.width())
                     .arg(size.height());
        return false;
    }
    FData = Data;
    FPicture = std::move(picture);
    FError.clear();
    Changed();
    return true;
}

QByteArray TMetafile::SaveToBytes(const char*) const
{
    return FData;
}

const char* TMetafile::DefaultFormat(const QString&) const
{
    return "WMF";
}

void TMetafile::Draw(TCanvas* Canvas, const TRect& Rect)
{
    if (!FPicture || Canvas == nullptr || !Canvas->RequireHandle())
        return;
    // Drawn upright: in paper units (y upward) and in a mirrored canvas the
    // box is taken in the canvas's upright frame.
    const bool flipped = Canvas->Flipped();
    const TRect r = flipped ? Canvas->UprightRect(Rect) : Rect;
    if (flipped)
        Canvas->SetUpright(true);
    QPainter* p = Canvas->Painter();
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    FPicture->Render(p, QRectF(r.Left, r.Top, r.Width(), r.Height()));
    p->restore();
    if (flipped)
        Canvas->SetUpright(false);
}

QImage TMetafile::ToImage() const
{
    if (!FPicture || Width() <= 0 || Height() <= 0)
        return {};
    QImage img(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    FPicture->Render(&p, QRectF(0, 0, Width(), Height()));
    return img;
}
