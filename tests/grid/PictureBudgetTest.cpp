// The pictures cells name (mini-HTML IMG sources, as a Mnemonic cell holds
// one): one file is one picture however its address is spelled; a metafile
// stays a drawing, whatever size its frame names; the pictures of every
// grid share one budget of bytes, past which the least recently named are
// dropped and loaded again when named again.
#include "grid/ExGrid.h"
#include "grid/PictureContainer.h"

#include "platform/Form.h"
#include "platform/Metafile.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "PictureGrid.h"
#include "Screenshot.h"

namespace {

// The spellings of one file's address a configuration may hold: one to
// six slashes before the path, the scheme in capitals, a link to the file.
QStringList Spellings(const QString& Path, const QString& Link)
{
    QStringList s;
    for (int slashes = 1; slashes <= 6; ++slashes)
        s << QStringLiteral("file://") + QString(slashes, u'/') + Path.mid(1);
    s << QStringLiteral("FILE://") + Path << QStringLiteral("file://") + Link;
    return s;
}

bool WritePng(const QString& Path, int W, int H, QColor Colour)
{
    QImage img(W, H, QImage::Format_ARGB32);
    img.fill(Colour);
    return img.save(Path, "PNG");
}

} // namespace

// Eight cells name a WMF of 80 bytes whose frame is 59 inches a side
// (5,664 pixels, under what a picture may be) and eight a one-colour PNG of
// 2,000 x 2,000 pixels, each file by eight spellings: measured and painted,
// each file is one picture, the metafile holding no pixels and the PNG its
// own once.
TEST(PictureBudget, OneFileNamedManyWaysIsOnePictureAndAMetafileHoldsNoPixels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wmf = dir.filePath(QStringLiteral("frame.wmf")), png = dir.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/grid/metafile/frame-59in.wmf"), wmf));
    ASSERT_TRUE(WritePng(png, 2000, 2000, Qt::darkGreen));
    ASSERT_TRUE(QFile::link(wmf, dir.filePath(QStringLiteral("link.wmf"))));
    ASSERT_TRUE(QFile::link(png, dir.filePath(QStringLiteral("link.png"))));
    const struct {
        QString path, link;
        qint64 atMost;  // bytes the one picture holds
    } files[] = {{wmf, dir.filePath(QStringLiteral("link.wmf")), 64 * 1024},
                 {png, dir.filePath(QStringLiteral("link.png")), qint64(2000) * 2000 * 4 + 64 * 1024}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        TPictureGrid pg(2, 9, 400, 300);
        const QStringList spellings = Spellings(f.path, f.link);
        for (qsizetype i = 0; i < spellings.size(); ++i)
            pg.Name(1, Integer(i) + 1, spellings[i]);
        const qint64 before = THTMLPictureCache::HeldBytes();
        pg.Grid->AutoSizeColumns(false, 0);
        const QImage shot = GrabControl(pg.Form.get());
        EXPECT_EQ(pg.Grid->ImageCache()->Count(), 1);
        EXPECT_LE(THTMLPictureCache::HeldBytes() - before, f.atMost);
        // The column takes the picture's width, as it is drawn.
        EXPECT_GE(pg.Grid->ColWidths(1), f.path.endsWith(QLatin1String(".wmf")) ? 5664 : 2000);
        if (f.path.endsWith(QLatin1String(".png")))
            EXPECT_EQ(QColor(shot.pixel(pg.Grid->CellRect(1, 2).Left + 10, pg.Grid->CellRect(1, 2).Top + 5)),
                      QColor(Qt::darkGreen));
    }
}

// Forty pictures of 4 MB each, named by the cells of two grids, pass the
// budget of 128 MB: the pictures held stay within it (the one just named
// aside), the first ones are dropped, and a dropped picture named again is
// loaded again and drawn.
TEST(PictureBudget, PicturesPastTheBudgetDropTheLeastRecentlyNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int n = 40;
    const qint64 each = qint64(1024) * 1024 * 4;
    ASSERT_GT(n * each, Max_Picture_Cache_Bytes);
    QStringList files;
    for (int i = 0; i < n; ++i) {
        files << dir.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(WritePng(files.back(), 1024, 1024, i == 0 ? QColor(Qt::red) : QColor(Qt::blue)));
    }
    TPictureGrid a(2, n / 2 + 1, 400, 300), b(2, n / 2 + 1, 400, 300);
    for (int i = 0; i < n / 2; ++i) {
        a.Name(1, i + 1, QStringLiteral("file://") + files[i]);
        b.Name(1, i + 1, QStringLiteral("file://") + files[n / 2 + i]);
    }
    a.Grid->AutoSizeColumns(false, 0);
    b.Grid->AutoSizeColumns(false, 0);
    EXPECT_LE(THTMLPictureCache::HeldBytes(), Max_Picture_Cache_Bytes + each);
    EXPECT_LT(a.Grid->ImageCache()->Count() + b.Grid->ImageCache()->Count(), n);
    EXPECT_EQ(b.Grid->ImageCache()->Count(), n / 2);
    EXPECT_EQ(a.Grid->ImageCache()->FindPicture(QStringLiteral("file://") + files[0]), nullptr);
    // The first picture, dropped, is drawn again in a small cell of its own.
    a.Grid->SetRowCount(2);
    a.Grid->SetCells(1, 1, QStringLiteral("<IMG src=\"file://%1\" width=\"16\" height=\"16\">").arg(files[0]));
    const QImage shot = GrabControl(a.Form.get());
    testsupport::SaveScreenshot(shot, QStringLiteral("TExStringGrid-picture-named-again"));
    const TRect r = a.Grid->CellRect(1, 1);
    EXPECT_EQ(QColor(shot.pixel(r.Left + 8, r.Top + 8)), QColor(Qt::red));
    EXPECT_LE(THTMLPictureCache::HeldBytes(), Max_Picture_Cache_Bytes + each);
}
