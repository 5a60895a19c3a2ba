// Metafiles as other programs write them (tests/data/grid/metafile/README.md
// says how each was made): an EMF drawn through window and viewport scaling,
// WMFs holding only a bitmap record, one on a whole page, and one without a
// frame or window extent. Each draws what it holds, where it holds it.
#include "platform/Metafile.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include "MetafileFixture.h"
#include "Screenshot.h"

namespace {

// The same WMF without its placeable header and with a window of no extent.
QByteArray WithoutFrame(const QByteArray& Placeable)
{
    QByteArray d = Placeable.mid(22);
    qsizetype at = 18;
    while (at + 6 <= d.size()) {
        const quint32 words = qFromLittleEndian<quint32>(d.constData() + at);
        const quint16 function = qFromLittleEndian<quint16>(d.constData() + at + 4);
        if (function == 0x020C)  // SetWindowExt
            d.replace(at + 6, 4, QByteArray(4, '\0'));
        if (function == 0 || words < 3)
            break;
        at += qsizetype(words) * 2;
    }
    return d;
}

} // namespace

TEST(MetafileFiles, AnEmfScaledThroughItsWindowDrawsItsShapes)
{
    TMetafile m;
    ASSERT_TRUE(m.LoadFromBytes(MetafileFixture("pstoedit-shapes.emf"))) << m.LastError().toStdString();
    // 200 x 100 points at 96 pixels an inch.
    EXPECT_NEAR(m.Width(), 267, 3);
    EXPECT_NEAR(m.Height(), 133, 3);
    const QImage img = MetafileDrawn(m, 400, 200);
    testsupport::SaveScreenshot(img, QStringLiteral("TMetafile-pstoedit-emf"));
    EXPECT_TRUE(ColourNear(img.pixel(100, 100), Qt::red));
    EXPECT_TRUE(ColourNear(img.pixel(300, 100), Qt::blue));
    EXPECT_TRUE(ColourNear(img.pixel(205, 5), Qt::white));  // outside the disc
    EXPECT_TRUE(ColourNear(img.pixel(300, 195), Qt::blue) || ColourNear(img.pixel(300, 190), Qt::blue));
}

TEST(MetafileFiles, AWmfOfOneBitmapDrawsTheBitmap)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QSize size;  // at 96 pixels an inch
    } cases[] = {
        {"the bitmap's own frame", MetafileFixture("libreoffice-bitmap.wmf"), {38, 18}},
        // Without a frame the picture is as large as its drawing, a unit a
        // point: the bitmap is stretched over 1058 x 529 units.
        {"no frame and a window of no extent", WithoutFrame(MetafileFixture("libreoffice-bitmap.wmf")), {1411, 705}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TMetafile m;
        ASSERT_TRUE(m.LoadFromBytes(k.bytes)) << m.LastError().toStdString();
        EXPECT_NEAR(m.Width(), k.size.width(), 2);
        EXPECT_NEAR(m.Height(), k.size.height(), 2);
        const QImage img = MetafileDrawn(m, 200, 100);
        EXPECT_TRUE(ColourNear(img.pixel(50, 50), Qt::red));
        EXPECT_TRUE(ColourNear(img.pixel(150, 50), Qt::blue));
        EXPECT_TRUE(ColourNear(img.pixel(20, 20), Qt::red));
        EXPECT_TRUE(ColourNear(img.pixel(180, 80), Qt::blue));
    }
}

TEST(MetafileFiles, AWmfPageShowsItsBitmapWhereThePageHoldsIt)
{
    TMetafile m;
    ASSERT_TRUE(m.LoadFromBytes(MetafileFixture("libreoffice-page.wmf"))) << m.LastError().toStdString();
    // An A4 page less LibreOffice's margins: 190 x 277 mm.
    EXPECT_NEAR(m.Width(), 718, 2);
    EXPECT_NEAR(m.Height(), 1047, 2);
    const QImage img = MetafileDrawn(m, m.Width(), m.Height());
    testsupport::SaveScreenshot(img, QStringLiteral("TMetafile-libreoffice-wmf-page"));
    // The bitmap of 14.1 x 7.05 mm, 87.9 mm from the left and 135 mm from
    // the top: 53 x 27 pixels at (332, 510).
    EXPECT_TRUE(ColourNear(img.pixel(345, 523), Qt::red));
    EXPECT_TRUE(ColourNear(img.pixel(372, 523), Qt::blue));
    EXPECT_TRUE(ColourNear(img.pixel(325, 523), Qt::white));
    EXPECT_TRUE(ColourNear(img.pixel(392, 523), Qt::white));
    EXPECT_TRUE(ColourNear(img.pixel(358, 500), Qt::white));
    EXPECT_TRUE(ColourNear(img.pixel(358, 545), Qt::white));
}

// A WMF LibreOffice wrote from an SVG holding a text, and its EMF twin
// (README.md): the text's pixels stand at the same place in both, inside
// the picture, with the picture's background below them as above.
TEST(MetafileFiles, AWmfsTextStandsWhereItsEmfTwinPutsIt)
{
    TMetafile wmf, emf;
    ASSERT_TRUE(wmf.LoadFromBytes(MetafileFixture("libreoffice-text.wmf"))) << wmf.LastError().toStdString();
    ASSERT_TRUE(emf.LoadFromBytes(MetafileFixture("libreoffice-text.emf"))) << emf.LastError().toStdString();
    const Integer W = 400, H = 200;
    const QImage w = MetafileDrawn(wmf, W, H), e = MetafileDrawn(emf, W, H);
    testsupport::SaveScreenshot(w, QStringLiteral("TMetafile-libreoffice-wmf-text"));
    testsupport::SaveScreenshot(e, QStringLiteral("TMetafile-libreoffice-emf-text"));
    // The box of the text's dark pixels.
    auto textBox = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect tw = textBox(w), te = textBox(e);
    ASSERT_FALSE(te.isEmpty());
    ASSERT_FALSE(tw.isEmpty());
    EXPECT_NEAR(tw.top(), te.top(), 2);
    EXPECT_NEAR(tw.bottom(), te.bottom(), 2);
    EXPECT_NEAR(tw.left(), te.left(), 2);
    const QRgb background = w.pixel(W - 2, H - 2);
    EXPECT_NE(background, qRgb(255, 255, 255));  // the picture covers the bitmap
    EXPECT_EQ(w.pixel(tw.center().x(), tw.top() - 4), background);
    EXPECT_EQ(w.pixel(tw.center().x(), tw.bottom() + 4), background);
    EXPECT_GT(tw.top(), 10);
    EXPECT_LT(tw.bottom(), H - 10);
}
