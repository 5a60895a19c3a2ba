// A metafile names its own picture size in a few bytes: a placeable WMF of
// 80 bytes a frame of 250 inches, an EMF of 132 bytes 12,000 x 12,000
// pixels. Made into pixels, such a picture takes gigabytes; it is refused
// as a raster file of that size is, and a grid showing it (a mini-HTML
// picture, a file picture) sizes no column by it.
#include "grid/ExGrid.h"

#include "platform/Bitmap.h"
#include "platform/Metafile.h"
#include "platform/LittleEndian.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A placeable WMF whose frame is Units x Units at UnitsPerInch, drawing one
// rectangle over it: 80 bytes.
QByteArray FramedWmf(quint16 Units, quint16 UnitsPerInch)
{
    QByteArray recs;
    auto rec = [&](quint16 function, std::initializer_list<quint16> params) {
        Put32(recs, quint32(3 + params.size()));
        Put16(recs, function);
        for (quint16 p : params)
            Put16(recs, p);
    };
    rec(0x020B, {0, 0});                   // window origin
    rec(0x020C, {Units, Units});           // window extent
    rec(0x041B, {Units, Units, 0, 0});     // rectangle: bottom, right, top, left
    rec(0, {});
    return PlaceableWmf(recs, Units, Units, UnitsPerInch, 0, 7);
}

// An EMF whose header names a picture of Pixels x Pixels at 96 pixels an
// inch, drawing one rectangle in its corner: 132 bytes.
QByteArray SquareEmf(qint32 Pixels)
{
    QByteArray body;
    auto rec = [&](quint32 type, std::initializer_list<qint32> v) {
        Put32(body, type);
        Put32(body, quint32(8 + 4 * v.size()));
        for (qint32 x : v)
            Put32(body, quint32(x));
    };
    rec(43, {0, 0, 100, 100});  // rectangle
    rec(14, {0, 16, 20});       // end of file
    const qint32 hundredthsOfMm = qint32(qint64(Pixels) * 2540 / 96);
    QByteArray head;
    Put32(head, 1), Put32(head, 88);
    for (qint32 v : {0, 0, Pixels - 1, Pixels - 1, 0, 0, hundredthsOfMm, hundredthsOfMm})
        Put32(head, quint32(v));
    Put32(head, 0x464D4520), Put32(head, 0x10000), Put32(head, quint32(88 + body.size())), Put32(head, 3);
    Put16(head, 1), Put16(head, 0);
    for (qint32 v : {0, 0, 0, 1024, 768, 271, 203})
        Put32(head, quint32(v));
    return head + body;
}

} // namespace

TEST(ClaimedPictureSize, AMetafileNamingMorePixelsThanAPictureMayHaveIsRefused)
{
    ASSERT_EQ(FramedWmf(250, 1).size(), 80);
    ASSERT_EQ(SquareEmf(12000).size(), 132);
    const struct {
        const char* what;
        QByteArray bytes;
        Integer side;  // 0: refused
    } cases[] = {
        {"WMF, 250 inches", FramedWmf(250, 1), 0},
        {"WMF, 150 inches", FramedWmf(150, 1), 0},
        {"EMF, 12000 pixels", SquareEmf(12000), 0},
        {"WMF, 2 inches", FramedWmf(2, 1), 192},
        {"EMF, 300 pixels", SquareEmf(300), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMetafile m;
        EXPECT_EQ(m.LoadFromBytes(c.bytes), c.side > 0) << m.LastError().toStdString();
        EXPECT_EQ(m.Empty(), c.side == 0);
        EXPECT_NEAR(m.Width(), c.side, 2);
        EXPECT_NEAR(m.Height(), c.side, 2);
        if (c.side == 0) {
            EXPECT_FALSE(m.LastError().isEmpty());
        }
    }
    // The bound is the one a raster file of that size meets.
    EXPECT_TRUE(PictureSizeAllowed(4000, 4000));
    EXPECT_FALSE(PictureSizeAllowed(24000, 24000));
    EXPECT_FALSE(PictureSizeAllowed(12000, 12000));
    EXPECT_FALSE(PictureSizeAllowed(1, qint64(1) << 40));
    EXPECT_FALSE(PictureSizeAllowed(0, 10));
}

TEST(ClaimedPictureSize, AGridSizesNoColumnByARefusedMetafile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wmf = dir.filePath(QStringLiteral("frame.wmf")), emf = dir.filePath(QStringLiteral("square.emf"));
    for (const auto& [path, bytes] : {std::pair{wmf, FramedWmf(250, 1)}, std::pair{emf, SquareEmf(12000)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TExStringGrid g(nullptr);
    g.SetColCount(5);
    g.SetRowCount(2);
    // A picture in a cell text (typed into a cell) and as a file picture.
    g.SetCells(1, 1, QStringLiteral("<IMG src=\"file://%1\">").arg(wmf));
    g.SetCells(2, 1, QStringLiteral("<IMG src=\"file://%1\">").arg(emf));
    g.CreateFilePicture(3, 1, false, noStretch, 0, haLeft, vaTop)->SetFilename(wmf);
    g.CreateFilePicture(4, 1, false, noStretch, 0, haLeft, vaTop)->SetFilename(emf);
    EXPECT_EQ(g.GetFilePicture(3, 1)->Width(), 0);
    EXPECT_EQ(g.GetFilePicture(4, 1)->Width(), 0);
    g.AutoSizeColumns(false, 0);
    for (Integer c = 1; c < 5; ++c)
        EXPECT_LT(g.ColWidths(c), 100) << c;
}
