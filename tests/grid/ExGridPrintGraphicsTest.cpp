// Cell graphics on paper and metafile pictures: icons, image-list images,
// node boxes, radio groups, progress bars and pies, self-drawing cells and
// file pictures print as they look on screen, rich text prints with its
// formats, and WMF and EMF files (written here byte by byte, as a drawing
// program writes them) are read and drawn wherever pictures are.
#include "grid/ExGrid.h"

#include "grid/PictureContainer.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/Metafile.h"
#include "platform/Printers.h"
#include "platform/StringList.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

#include "PdfReader.h"
#include "QtPrint.h"
#include "platform/LittleEndian.h"

using namespace testsupport;

namespace {

// A placeable WMF of 200 x 100 pixels: a red square on the left, a blue
// ellipse on the right.
QByteArray SquareAndEllipseWmf()
{
    QByteArray recs;
    auto rec = [&](int function, std::initializer_list<int> words, const QByteArray& raw = {}) {
        Put32(recs, quint32(3 + int(words.size()) + raw.size() / 2));
        Put16(recs, function);
        for (int w : words)
            Put16(recs, w);
        recs.append(raw);
    };
    QByteArray brushRed, brushBlue, nullPen;
    Put16(brushRed, 0), Put32(brushRed, 0x0000FF), Put16(brushRed, 0);
    Put16(brushBlue, 0), Put32(brushBlue, 0xFF0000), Put16(brushBlue, 0);
    Put16(nullPen, 5), Put16(nullPen, 0), Put16(nullPen, 0), Put32(nullPen, 0);
    rec(0x020B, {0, 0});       // window origin
    rec(0x020C, {100, 200});   // window extent
    rec(0x02FC, {}, brushRed);
    rec(0x012D, {0});
    rec(0x02FA, {}, nullPen);
    rec(0x012D, {1});
    rec(0x041B, {100, 100, 0, 0});  // rectangle: bottom, right, top, left
    rec(0x02FC, {}, brushBlue);
    rec(0x012D, {2});
    rec(0x0418, {100, 200, 0, 100});  // ellipse
    rec(0, {});
    return PlaceableWmf(recs, 200, 100, 96, 3, 12);  // one unit a screen pixel
}

// The same picture as an EMF.
QByteArray SquareAndEllipseEmf()
{
    QByteArray body;
    auto rec = [&](quint32 type, std::initializer_list<qint32> v) {
        Put32(body, type);
        Put32(body, quint32(8 + 4 * v.size()));
        for (qint32 x : v)
            Put32(body, quint32(x));
    };
    rec(39, {1, 0, 0x0000FF, 0});          // brush red
    rec(37, {1});
    rec(37, {qint32(0x80000008)});         // the stock null pen
    rec(43, {0, 0, 100, 100});             // rectangle
    rec(39, {2, 0, 0xFF0000, 0});          // brush blue
    rec(37, {2});
    rec(42, {100, 0, 200, 100});           // ellipse
    rec(14, {0, 16, 20});                  // end of file
    QByteArray head;
    const int records = 9;
    Put32(head, 1), Put32(head, 88);
    for (qint32 v : {0, 0, 199, 99, 0, 0, 5292, 2646})
        Put32(head, quint32(v));
    Put32(head, 0x464D4520), Put32(head, 0x10000), Put32(head, quint32(88 + body.size())), Put32(head, records);
    Put16(head, 3), Put16(head, 0);
    for (qint32 v : {0, 0, 0, 1024, 768, 271, 203})
        Put32(head, quint32(v));
    return head + body;
}

bool Near(QRgb a, QColor b, int tol = 40)
{
    return std::abs(qRed(a) - b.red()) <= tol && std::abs(qGreen(a) - b.green()) <= tol && std::abs(qBlue(a) - b.blue()) <= tol;
}

// Pixels of a colour inside a rectangle of an image.
int CountNear(const QImage& img, const QRect& r, QColor c)
{
    int n = 0;
    const QRect in = r & img.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (Near(img.pixel(x, y), c))
                ++n;
    return n;
}

// A self-drawing cell: a magenta box.
class TMagentaCell : public ICellDraw {
public:
    Integer Width() const override { return 30; }
    Integer Height() const override { return 14; }
    void Draw(TCanvas* C, const TRect& R, Integer, Integer, bool, TExStringGrid*) override
    {
        C->Brush()->SetColor(clFuchsia);
        C->FillRect(R);
    }
};

} // namespace

TEST(Metafile, WmfAndEmfAreReadAndDrawnScaled)
{
    for (const auto& [name, data] : {std::pair{"wmf", SquareAndEllipseWmf()}, std::pair{"emf", SquareAndEllipseEmf()}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TMetafile::IsMetafile(data));
        TMetafile m;
        ASSERT_TRUE(m.LoadFromBytes(data)) << m.LastError().toStdString();
        EXPECT_NEAR(m.Width(), 200, 2);
        EXPECT_NEAR(m.Height(), 100, 2);
        // Drawn twice as large on a bitmap: red left, blue right.
        TBitmap bmp;
        bmp.SetSize(400, 200);
        bmp.Canvas()->Brush()->SetColor(clWhite);
        bmp.Canvas()->FillRect(TRect(0, 0, 400, 200));
        bmp.Canvas()->StretchDraw(TRect(0, 0, 400, 200), &m);
        const QImage img = bmp.Image();
        EXPECT_TRUE(Near(img.pixel(100, 100), Qt::red));
        EXPECT_TRUE(Near(img.pixel(300, 100), Qt::blue));
        EXPECT_TRUE(Near(img.pixel(205, 5), Qt::white));  // outside the ellipse
        SaveScreenshot(img, QStringLiteral("TMetafile-%1-drawn").arg(QLatin1String(name)));
    }
    // Bytes that only start like a metafile are refused, the picture kept.
    TMetafile m;
    QByteArray broken = SquareAndEllipseWmf().left(40);
    EXPECT_FALSE(m.LoadFromBytes(broken));
    EXPECT_TRUE(m.Empty());
    EXPECT_FALSE(m.LoadFromBytes(QByteArray("not a picture at all")));

    // A picture file and a mini-HTML picture take metafiles too.
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/shapes.emf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SquareAndEllipseEmf());
    f.close();
    TPicture pic;
    ASSERT_TRUE(pic.LoadFromFile(file));
    EXPECT_NE(dynamic_cast<TMetafile*>(pic.Graphic()), nullptr);
    THTMLPicture html;
    ASSERT_TRUE(html.LoadFromBytes(SquareAndEllipseWmf()));
    EXPECT_NEAR(html.Width(), 200, 2);
}

class PrintGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto* p = new TPrinter();
        p->SetResolution(300);
        p->SetOutputFileName(Pdf());
        SetPrinter(p);
        grid = std::make_unique<TExStringGrid>(nullptr);
        grid->Font()->SetName(QStringLiteral("DejaVu Sans"));
        grid->FixedFont()->SetName(QStringLiteral("DejaVu Sans"));
    }
    void TearDown() override { SetPrinter(new TPrinter()); }
    QString Pdf() const { return dir.path() + QStringLiteral("/graphics.pdf"); }
    QTemporaryDir dir;
    std::unique_ptr<TExStringGrid> grid;
};

TEST_F(PrintGraphicsTest, EveryCellGraphicAndRichTextReachThePaper)
{
    grid->SetColCount(3);
    grid->SetRowCount(11);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetColWidths(1, 160);
    grid->SetColWidths(2, 120);
    grid->SetDefaultRowHeight(28);
    grid->PrintSettings()->PrintGraphics = true;
    const char* const labels[] = {"", "progress", "pie", "radio", "image", "icon", "self", "wmf", "rich", "node", "bitmap"};
    for (Integer r = 1; r < 11; ++r)
        grid->SetCells(0, r, QString::fromLatin1(labels[r]));

    grid->SetCells(1, 1, QStringLiteral("60"));
    grid->AddProgress(1, 1, clRed, clWhite);
    grid->AddProgressPie(1, 2, clBlue, 75);
    TStringList options;
    options.Add(QStringLiteral("Off"));
    options.Add(QStringLiteral("Low"));
    options.Add(QStringLiteral("High"));
    grid->AddRadio(1, 3, 1, 1, &options);
    TCustomImageList images(16, 16);
    TBitmap green;
    green.SetSize(16, 16);
    green.Canvas()->Brush()->SetColor(clLime);
    green.Canvas()->FillRect(TRect(0, 0, 16, 16));
    images.Add(&green, nullptr);
    grid->SetGridImages(&images);
    grid->AddImageIdx(1, 4, 0, haLeft, vaTop);
    TIcon icon;
    icon.Assign(&green);
    {
        TBitmap yellow;
        yellow.SetSize(16, 16);
        yellow.Canvas()->Brush()->SetColor(clYellow);
        yellow.Canvas()->FillRect(TRect(0, 0, 16, 16));
        icon.Assign(&yellow);
    }
    grid->AddIcon(1, 5, &icon, haLeft, vaTop);
    TMagentaCell magenta;
    grid->AddInterfacedCell(1, 6, &magenta);
    const QString wmf = dir.path() + QStringLiteral("/shapes.wmf");
    {
        QFile f(wmf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SquareAndEllipseWmf());
    }
    grid->CreateFilePicture(1, 7, false, noStretch, 0, haLeft, vaTop)->SetFilename(wmf);
    grid->SetCells(1, 8,
                   QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 Plain \\b Boldword\\b0 end\\par}"));
    grid->SetCells(2, 8, QStringLiteral("after"));
    grid->AddNode(9, 1);
    // A picture before its cell's text (no higher than the text: beside a
    // text a picture does not make the row higher).
    TBitmap cyan;
    cyan.SetSize(40, 12);
    cyan.Canvas()->Brush()->SetColor(clAqua);
    cyan.Canvas()->FillRect(TRect(0, 0, 40, 12));
    grid->SetCells(1, 10, QStringLiteral("Beside"));
    grid->AddBitmap(1, 10, &cyan, false, haBeforeText, vaTop);

    grid->Print();
    const QString text = PdfText(Pdf());
    // Rich text keeps its words; the radio group and the progress bar stand
    // for their cells' values, which print no second time.
    EXPECT_TRUE(text.contains(QStringLiteral("Boldword"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("{\\rtf1")));
    EXPECT_FALSE(text.contains(QStringLiteral("60")));
    const QImage page = PdfPageScreenshot(Pdf(), 1, QStringLiteral("TExStringGrid-print-cell-graphics"), 100);
    ASSERT_FALSE(page.isNull());
    const std::vector<TPdfWord> words = PdfWords(Pdf());
    // The row of a label: from its top to the next label's top, right of it.
    auto rowOf = [&](const char* label) {
        const double k = 100.0 / 72.0;
        for (const TPdfWord& w : words)
            if (w.Text == QLatin1String(label))
                return QRect(int(w.XMax * k) + 2, int(w.YMin * k) - 8, 300, int((w.YMax - w.YMin) * k) + 16);
        ADD_FAILURE() << label;
        return QRect();
    };
    EXPECT_GT(CountNear(page, rowOf("progress"), Qt::red), 40);
    EXPECT_GT(CountNear(page, rowOf("pie"), Qt::blue), 10);
    EXPECT_GT(CountNear(page, rowOf("image"), Qt::green), 20);
    EXPECT_GT(CountNear(page, rowOf("icon"), Qt::yellow), 20);
    EXPECT_GT(CountNear(page, rowOf("self"), Qt::magenta), 20);
    EXPECT_GT(CountNear(page, rowOf("wmf"), Qt::red), 10);
    EXPECT_GT(CountNear(page, rowOf("wmf"), Qt::blue), 10);
    // The radio group's buttons: dark rings right of its label.
    const QRect radio = rowOf("radio");
    int dark = 0;
    for (int y = radio.top(); y <= radio.bottom(); ++y)
        for (int x = radio.left(); x <= radio.right(); ++x)
            if (page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 140)
                ++dark;
    EXPECT_GT(dark, 30);
    auto word = [&](const char* Text) -> const TPdfWord* {
        for (const TPdfWord& w : words)
            if (w.Text == QLatin1String(Text))
                return &w;
        return nullptr;
    };
    // The node's box stands left of its text, the text moved right of it.
    const TPdfWord* node = word("node");
    const TPdfWord* image = word("image");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(node->XMin, image->XMin + 3);
    // The metafile is printed whole in its row, its cell as high as the
    // picture: the red square and the blue disc each as high as wide and
    // as wide as each other, nothing of them below the row.
    const TPdfWord* wmfLabel = word("wmf");
    const TPdfWord* rich = word("Plain");
    const TPdfWord* beside = word("Beside");
    ASSERT_NE(wmfLabel, nullptr);
    ASSERT_NE(rich, nullptr);
    const double k = 100.0 / 72.0;
    auto bounds = [&](const QRect& r, QColor c) {
        QRect b;
        const QRect in = r & page.rect();
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                if (Near(page.pixel(x, y), c))
                    b |= QRect(x, y, 1, 1);
        return b;
    };
    const QRect wmfRow(int(wmfLabel->XMax * k) + 2, int(wmfLabel->YMin * k) - 6, page.width(),
                       int((rich->YMin - wmfLabel->YMin) * k));
    const QRect square = bounds(wmfRow, Qt::red), disc = bounds(wmfRow, Qt::blue);
    ASSERT_FALSE(square.isEmpty());
    ASSERT_FALSE(disc.isEmpty());
    // 100 pixels of the screen at 96 dpi on a page seen at 100 dpi.
    EXPECT_NEAR(square.width(), 104, 6);
    EXPECT_NEAR(square.height(), square.width(), 3);
    EXPECT_NEAR(disc.height(), disc.width(), 3);
    EXPECT_NEAR(disc.width(), square.width(), 3);
    EXPECT_LT(disc.bottom(), int(rich->YMin * k));
    const QRect below(0, int(node->YMax * k) + 12, page.width(), 150);
    EXPECT_EQ(CountNear(page, below, Qt::blue), 0);
    // The text beside a picture is printed, right of the whole picture.
    ASSERT_NE(beside, nullptr) << text.toStdString();
    const QRect besideRow(0, int(beside->YMin * k) - 6, page.width(), int((beside->YMax - beside->YMin) * k) + 30);
    const QRect picture = bounds(besideRow, Qt::cyan);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_NEAR(picture.width(), 42, 4);
    EXPECT_NEAR(picture.height(), 12, 2);
    EXPECT_LT(picture.right(), int(beside->XMin * k));
    // The grid goes before the pictures and lists its cells point to.
    grid.reset();
}
