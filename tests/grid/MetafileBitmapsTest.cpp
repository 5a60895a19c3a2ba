// The bitmap records of metafiles (tests/data/grid/metafile: make_hostile.py
// writes the hostile ones, LibreOffice the others; README.md says how). A
// bitmap's header names its size in a few bytes: such a record costs what
// the picture's frame can show, on every road a metafile takes; run-length
// bitmaps draw the pixels their code gives, the pixels it skips left clear;
// a record that cannot be read is left out and the rest of the picture
// drawn.
#include "grid/ExGrid.h"

#include "platform/Form.h"
#include "platform/TestHooks.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include "ChildRun.h"
#include "MetafileFixture.h"
#include "PictureGrid.h"
#include "Screenshot.h"

namespace {

const char* const Bitmaps_Child_Mark = "ARVINTO_METAFILE_BITMAPS_CHILD";

bool AllNearWhite(const QImage& Img)
{
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (!ColourNear(Img.pixel(x, y), Qt::white))
                return false;
    return true;
}

} // namespace

// A placeable WMF of 144 bytes whose one bitmap record names 8,000 x 8,000
// (or 20,000 x 20,000) pixels of run-length code and holds only its end,
// and the EMF twin of the first: each is read and drawn at once, in a
// child bounded to 30 s and 1 GB, through the platform's pictures and a
// grid's cells (a picture in a cell text, as a Mnemonic cell holds one, and
// a file picture), measured and painted.
TEST(MetafileBitmaps, ABitmapRecordCostsWhatItsFrameShowsOnEveryRoad)
{
    if (!testsupport::In_Child(Bitmaps_Child_Mark)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(Bitmaps_Child_Mark), QStringLiteral("1"));
        testsupport::Run_In_Child(env, 30000, qint64(1) << 30);
        return;
    }
    const char* files[] = {"rle-8000.wmf", "rle-20000.wmf", "rle-8000.emf"};
    TPictureGrid pg(3, 3, 400, 120);
    TExStringGrid* grid = pg.Grid;
    for (const char* name : files) {
        SCOPED_TRACE(name);
        TMetafile m;
        ASSERT_TRUE(m.LoadFromBytes(MetafileFixture(name))) << m.LastError().toStdString();
        // The bitmap's code ends at once: it draws nothing.
        EXPECT_TRUE(AllNearWhite(MetafileDrawn(m, 100, 100)));
        TPicture picture;
        EXPECT_TRUE(picture.LoadFromFile(MetafileFixturePath(name)));
        pg.Name(1, 1, QStringLiteral("file://") + MetafileFixturePath(name));
        grid->CreateFilePicture(2, 1, false, noStretch, 0, haLeft, vaTop)->SetFilename(MetafileFixturePath(name));
        grid->AutoSizeColumns(false, 0);
        GrabControl(pg.Form.get());
        EXPECT_GT(grid->GetFilePicture(2, 1)->Width(), 0);
    }
}

// A bitmap of 4 x 2 pixels in 8-bit run-length code over a frame of 40 x 20
// pixels: the bottom row red, red, blue, blue (two runs); the top row a
// delta over its first pixel, left clear, then green three times (an
// absolute run).
TEST(MetafileBitmaps, RunLengthBitmapsDrawThePixelsTheirCodeGives)
{
    for (const char* name : {"rle-known.wmf", "rle-known.emf"}) {
        SCOPED_TRACE(name);
        TMetafile m;
        ASSERT_TRUE(m.LoadFromBytes(MetafileFixture(name))) << m.LastError().toStdString();
        const QImage img = MetafileDrawn(m, 40, 20);
        const struct {
            int x, y;
            QColor colour;
        } pixels[] = {{5, 15, Qt::red},  {15, 15, Qt::red},  {25, 15, Qt::blue}, {35, 15, Qt::blue},
                      {5, 5, Qt::white}, {15, 5, Qt::green}, {25, 5, Qt::green}, {35, 5, Qt::green}};
        for (const auto& p : pixels)
            EXPECT_TRUE(ColourNear(img.pixel(p.x, p.y), p.colour)) << p.x << "," << p.y << " " << std::hex << img.pixel(p.x, p.y);
    }
}

// LibreOffice's EMF and WMF of a PNG with transparency (alpha.png: the left
// half red, the right half clear, a blue square in the middle) carry a mask
// bitmap (in the EMF an 8-bit run-length one) beside the colours: both are
// drawn, in the middle of their A4 page.
TEST(MetafileBitmaps, ATransparentPictureFromLibreOfficeIsDrawnWithItsMask)
{
    for (const char* name : {"libreoffice-alpha.emf", "libreoffice-alpha.wmf"}) {
        SCOPED_TRACE(name);
        TMetafile m;
        ASSERT_TRUE(m.LoadFromBytes(MetafileFixture(name))) << m.LastError().toStdString();
        EXPECT_NEAR(m.Width(), 718, 2);
        EXPECT_NEAR(m.Height(), 1047, 2);
        const QImage img = MetafileDrawn(m, m.Width(), m.Height());
        testsupport::SaveScreenshot(img.copy(300, 480, 120, 90), QStringLiteral("TMetafile-libreoffice-alpha-%1")
                                                                     .arg(QString::fromLatin1(name).section(u'.', -1)));
        // The picture of 53 x 40 pixels at (332, 503).
        EXPECT_TRUE(ColourNear(img.pixel(340, 510), Qt::red));
        EXPECT_TRUE(ColourNear(img.pixel(340, 538), Qt::red));
        EXPECT_TRUE(ColourNear(img.pixel(358, 523), Qt::blue));
        EXPECT_TRUE(ColourNear(img.pixel(378, 510), Qt::white));
        EXPECT_TRUE(ColourNear(img.pixel(320, 523), Qt::white));
    }
}

// A red box, a bitmap record whose bits do not fill the size its header
// names, a blue box: the boxes are drawn. Cut short within its last record
// the file is refused.
TEST(MetafileBitmaps, ARecordThatCannotBeReadIsLeftOutAndTheRestDrawn)
{
    for (const char* name : {"unreadable-bitmap.wmf", "unreadable-bitmap.emf"}) {
        SCOPED_TRACE(name);
        TMetafile m;
        ASSERT_TRUE(m.LoadFromBytes(MetafileFixture(name))) << m.LastError().toStdString();
        const QImage img = MetafileDrawn(m, 200, 100);
        EXPECT_TRUE(ColourNear(img.pixel(50, 50), Qt::red));
        EXPECT_TRUE(ColourNear(img.pixel(150, 50), Qt::blue));
        EXPECT_FALSE(ColourNear(img.pixel(100, 50), Qt::red) || ColourNear(img.pixel(100, 50), Qt::blue));
        TMetafile cut;
        EXPECT_FALSE(cut.LoadFromBytes(MetafileFixture(name).chopped(4)));
    }
}

// A WMF's header names its size and its longest record, of which the
// reader makes a buffer: LibreOffice's WMF of a text, its header saying the
// file is 2^31 words long and so is its longest record, is read as its
// records are, in a child bounded to 1 GB.
TEST(MetafileBitmaps, AHeaderNamingMoreThanTheFileHoldsIsCountedFromItsRecords)
{
    if (!testsupport::In_Child(Bitmaps_Child_Mark)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(Bitmaps_Child_Mark), QStringLiteral("1"));
        testsupport::Run_In_Child(env, 30000, qint64(1) << 30);
        return;
    }
    const QByteArray good = MetafileFixture("libreoffice-text.wmf");
    QByteArray wmf = good;
    for (const qsizetype at : {22 + 6, 22 + 12})
        qToLittleEndian<quint32>(0x7FFFFFFFu, wmf.data() + at);
    TMetafile m, g;
    ASSERT_TRUE(m.LoadFromBytes(wmf)) << m.LastError().toStdString();
    ASSERT_TRUE(g.LoadFromBytes(good)) << g.LastError().toStdString();
    EXPECT_EQ(MetafileDrawn(m, 200, 100), MetafileDrawn(g, 200, 100));
}
