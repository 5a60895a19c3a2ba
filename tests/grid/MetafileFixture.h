#pragma once
// The metafiles of tests/data/grid/metafile (README.md there says how each
// was made) and how the tests look at what they draw.

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Metafile.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <cstdlib>

inline QString MetafileFixturePath(const char* Name)
{
    return QStringLiteral(TEST_DATA_DIR "/grid/metafile/") + QLatin1String(Name);
}

inline QByteArray MetafileFixture(const char* Name)
{
    QFile f(MetafileFixturePath(Name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The metafile drawn at W x H on white.
inline QImage MetafileDrawn(TMetafile& M, Integer W, Integer H)
{
    TBitmap bmp;
    bmp.SetSize(W, H);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(TRect(0, 0, W, H));
    bmp.Canvas()->StretchDraw(TRect(0, 0, W, H), &M);
    return bmp.Image();
}

// A pixel of about that colour (a drawing's edges are smoothed).
inline bool ColourNear(QRgb P, QColor C)
{
    return std::abs(qRed(P) - C.red()) < 40 && std::abs(qGreen(P) - C.green()) < 40 && std::abs(qBlue(P) - C.blue()) < 40;
}
