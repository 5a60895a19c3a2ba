// Fuzz target of the metafile reader (WMF with or without its placeable
// header, and EMF, read through the metafile module): any bytes end read or
// refused. A picture read names a size a picture may have and is drawn; a
// refused one leaves the picture that was loaded before as it was.
#include "FuzzSupport.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Metafile.h"
#include "platform/Modules.h"

namespace {

// A small WMF of one rectangle, loaded before each input.
QByteArray Before()
{
    static const QByteArray wmf = QByteArray::fromHex(
        "0100090000031d0000000000070000000000050000000b0200000000050000000c0214001400070000001b04"
        "1400140000000000030000000000");
    return wmf;
}

} // namespace

void Fuzz::SetUp()
{
    ModuleSeam::SetFolder(QStringLiteral(ARVINTO_MODULE_DIR));
}

void Fuzz::TestInput(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    TMetafile m;
    Fuzz::Require(m.LoadFromBytes(Before()), "the picture before loads");
    const Integer w = m.Width(), h = m.Height();
    if (!m.LoadFromBytes(bytes)) {
        Fuzz::Require(m.Width() == w && m.Height() == h && !m.LastError().isEmpty(),
                      "a refused file leaves the picture as it was and says why");
        return;
    }
    Fuzz::Require(PictureSizeAllowed(m.Width(), m.Height()), "a picture read names a size a picture may have");
    TBitmap bmp;
    bmp.SetSize(64, 48);
    bmp.Canvas()->StretchDraw(TRect(0, 0, 64, 48), &m);
}
