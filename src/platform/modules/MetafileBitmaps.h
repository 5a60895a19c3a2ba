#pragma once
// The bitmaps inside metafiles. A bitmap record names its bitmap's size in
// its header, and a few bytes of run-length code can name any size; the
// readers behind the module make every bitmap into pixels of the size it
// names. So each metafile passes here first: every bitmap record's bitmap
// is decoded by this code, no larger than the picture's frame can show
// (and never larger than a raster file may be), and handed on as a plain
// 32-bit bitmap of that size, its source rectangle scaled to match. A
// bitmap that cannot be read (a size its bytes do not fill, a format no
// reader knows) leaves its record out and the rest of the picture is drawn.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

namespace metafile_bitmaps {

// The largest side of a bitmap made from a record, whatever the frame.
constexpr int Max_Bitmap_Side = 4096;

// The largest size a bitmap of a picture of FramePixels (its size at 96
// pixels an inch; empty when the file names none) is decoded at: twice the
// frame, for finer screens and print, and at least 16 pixels a side. The
// bitmaps of one picture together take at most four times as many pixels
// (overlapping ones too); past that each is decoded at the few pixels
// left, so that a file of many records costs what its bytes and its frame
// hold, not what each record names.
QSize BitmapLimit(const QSizeF& FramePixels);

// A bitmap as a record holds it: its header (with the colour masks and the
// palette after it) and its bits. PaletteIndexes: the palette holds indexes
// into the metafile's own palette (DIB_PAL_COLORS), not colours.
struct TDibData {
    const uchar* Info = nullptr;
    qsizetype InfoSize = 0;
    const uchar* Bits = nullptr;
    qsizetype BitsSize = 0;
    bool PaletteIndexes = false;
};

// The bitmap decoded within Limit (its aspect kept), as 32-bit pixels with
// alpha; pixels that run-length code leaves out stay clear. Declared is the
// size the header names. A null image when the bitmap cannot be read.
QImage DecodeDib(const TDibData& Dib, const QSize& Limit, QSize& Declared);

// A decoded bitmap as a record carries it: a BITMAPINFOHEADER of a 32-bit
// bottom-up bitmap without compression, and its bits.
QByteArray DibHeader(const QImage& Image);
QByteArray DibBits(const QImage& Image);

// The metafile with each bitmap record's bitmap decoded as above (records
// that cannot be read left out, an object record replaced by a plain brush
// so that the objects after it keep their numbers); its header counts the
// records' bytes and the longest record as they are, whatever the file's
// header said (the readers make buffers of those sizes). Nothing for a file
// cut short or broken (a record running past its end, no end record); the
// bytes as they are when not even the header can be read.
QByteArray BoundWmfBitmaps(const QByteArray& Data);
QByteArray BoundEmfBitmaps(const QByteArray& Data);

} // namespace metafile_bitmaps
