// Printing the tree: the rendered tree cut into pages at the printer's text
// scale (a small tree on one page, a long one down several), the header
// printed or left out, no printer doing nothing, and the tree left as it was.
#include "treeview/NodeStringTree.h"
#include "treeview/NodeTreesUtils.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Printers.h"

#include <QFile>
#include <QHash>
#include <cstring>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "HeaderFixture.h"
#include "PdfReader.h"

using namespace testsupport;

namespace {

class TreePrintTest : public THeaderTreeFixture {
protected:
    void SetUp() override
    {
        THeaderTreeFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        printer.SetResolution(150);
        printer.SetOutputFileName(Pdf());
    }
    QString Pdf() const { return dir.path() + QStringLiteral("/tree.pdf"); }

    // Dark pixels in rows [From, To) of a page picture.
    static int InkRows(const QImage& Img, int From, int To)
    {
        int n = 0;
        for (int y = std::max(0, From); y < std::min(To, Img.height()); ++y)
            for (int x = 0; x < Img.width(); ++x)
                n += qGray(Img.pixel(x, y)) < 128;
        return n;
    }

    // Light grey pixels (a header face) in the first Rows rows.
    static int Grey(const QImage& Img, int Rows)
    {
        int n = 0;
        for (int y = 0; y < std::min(Rows, Img.height()); ++y)
            for (int x = 0; x < Img.width(); ++x) {
                const int g = qGray(Img.pixel(x, y));
                n += g > 180 && g < 240;
            }
        return n;
    }

    QTemporaryDir dir;
    TPrinter printer;
};

TEST_F(TreePrintTest, SmallTreePrintsOnePageWithItsHeader)
{
    Fill();
    ShowForm();
    const TColor color = tree->Color();
    tree->Print(&printer, true);
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
    EXPECT_EQ(tree->Color(), color);
    EXPECT_FALSE(printer.Printing());
    const QImage withHeader = PdfPageScreenshot(Pdf(), 1, QStringLiteral("TNodeStringTree-print-page1"), 100);
    ASSERT_FALSE(withHeader.isNull());
    // The picture is stretched by the text scale: the tree's 400 pixels
    // take 400 / 96 inches of paper, at 100 dots per inch about 417 dots.
    int right = 0;
    for (int x = 0; x < withHeader.width(); ++x)
        for (int y = 0; y < withHeader.height(); ++y)
            if (qGray(withHeader.pixel(x, y)) < 250)
                right = std::max(right, x);
    EXPECT_NEAR(right, tree->ClientWidth() * 100 / 96, 12);

    tree->Print(&printer, false);
    const QImage without = PdfPageScreenshot(Pdf(), 1, QStringLiteral("TNodeStringTree-print-noheader"), 100);
    // The header strip's grey face fills the top rows only with the header.
    const int headerRows = header->Height() * 100 / 96;
    EXPECT_GT(Grey(withHeader, headerRows), 20 * Grey(without, headerRows) + 1000);
}

TEST_F(TreePrintTest, LongTreeRunsDownSeveralPagesAndNoPrinterDoesNothing)
{
    for (Integer i = 0; i < 400; ++i)
        Add(nullptr, i, i);
    ShowForm();
    tree->Print(nullptr, true);
    EXPECT_FALSE(QFile::exists(Pdf()));
    tree->Print(&printer, false);
    // 400 rows of the default height, pages of the printable height at the
    // printer's text scale (about 96 screen pixels an inch).
    const double rows = 400.0 * tree->DefaultNodeHeight();
    const double pageRows = printer.PageHeight() * 96.0 / printer.Resolution();
    const int pages = PdfPageCount(Pdf());
    EXPECT_NEAR(pages, std::ceil(rows / pageRows), 1);
    EXPECT_GE(pages, 2);
    const QImage last = PdfPageScreenshot(Pdf(), pages, QStringLiteral("TNodeStringTree-print-lastpage"), 50);
    EXPECT_GT(InkRows(last, 0, last.height()), 0);
}

TEST_F(TreePrintTest, TreeExactlyOnePageHighPrintsOnePage)
{
    // The page height in screen pixels, as the printing works it out.
    TCanvas probe;
    probe.SetFontPixelsPerInch(printer.Resolution());
    probe.Font()->Assign(tree->Font());
    const double scale = double(probe.TextHeight(QStringLiteral("Tj"))) / tree->Canvas()->TextHeight(QStringLiteral("Tj"));
    const Integer pageHeight = Integer(std::lround(printer.PageHeight() / scale));
    ASSERT_GT(pageHeight, 300);
    tree->SetBounds(10, 10, 300, 100);
    tree->SetBounds(10, 10, 300, pageHeight + tree->Height() - tree->ClientHeight());
    ASSERT_EQ(tree->GetTreeRect().Height(), pageHeight);
    tree->Print(&printer, false);
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
}

// Resident memory of the process, and its peak since the last reset (KiB).
long StatusKiB(const char* Field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(Field))
            return line.mid(int(std::strlen(Field))).trimmed().split(' ').value(0).toLong();
    return -1;
}
bool ResetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// A tree hundreds of pages long prints page by page: every row's text is
// on paper as text, the pages follow one another, and the memory taken is
// that of a page, not of a picture of the whole tree (which for this tree
// would be some 400 MB).
TEST_F(TreePrintTest, ATreeOfHundredsOfPagesPrintsEveryRowWithBoundedMemory)
{
    constexpr Integer rows = 18000;
    tree->BeginUpdate();
    for (Integer i = 0; i < rows; ++i)
        Add(nullptr, i, 2 * i);
    tree->EndUpdate();
    ShowForm();
    const long before = StatusKiB("VmRSS:");
    ASSERT_TRUE(ResetPeakMemory());
    tree->Print(&printer, true);
    const long growth = StatusKiB("VmHWM:") - before;
    EXPECT_LT(growth, 64 * 1024) << "KiB over the resident memory before printing";

    // The page height in screen pixels, as the printing works it out.
    TCanvas probe;
    probe.SetFontPixelsPerInch(printer.Resolution());
    probe.Font()->Assign(tree->Font());
    const double scale = double(probe.TextHeight(QStringLiteral("Tj"))) / tree->Canvas()->TextHeight(QStringLiteral("Tj"));
    const Integer pageHeight = Integer(std::lround(printer.PageHeight() / scale));
    // Each page holds the whole rows that fit on it, the first one below
    // the header.
    const Integer rowHeight = Integer(tree->DefaultNodeHeight());
    const Integer firstRows = (pageHeight - header->Height()) / rowHeight;
    const Integer pageRows = pageHeight / rowHeight;
    const int pages = PdfPageCount(Pdf());
    EXPECT_EQ(pages, 1 + (rows - firstRows + pageRows - 1) / pageRows);
    EXPECT_GE(pages, 250);
    // Every row, in order: the names in the text of the whole document.
    const QString text = PdfText(Pdf(), 0, false);
    qsizetype at = 0;
    Integer missing = 0;
    for (Integer i = 0; i < rows; ++i) {
        const qsizetype found = text.indexOf(QStringLiteral("Item %1\n").arg(i), at);
        if (found < 0)
            ++missing;
        else
            at = found;
    }
    EXPECT_EQ(missing, 0) << "rows whose text is not in the document in order";
    // And once each: no row cut by a page's edge is written on both pages.
    QHash<QString, Integer> times;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QString row = line.trimmed(); row.startsWith(QLatin1String("Item ")))  // a page starts with a form feed
            ++times[row];
    Integer twice = 0;
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        twice += it.value() > 1;
    EXPECT_EQ(twice, 0) << "rows printed on two pages";
    EXPECT_TRUE(PdfText(Pdf(), 1).contains(QStringLiteral("Name")));
    EXPECT_TRUE(PdfText(Pdf(), pages).contains(QStringLiteral("Item %1").arg(rows - 1)));
    PdfPageScreenshot(Pdf(), pages, QStringLiteral("TNodeStringTree-print-long-lastpage"), 50);
}

TEST(TreePrintUtils, StretchBitmapToCanvasScalesTheWholeBitmap)
{
    TBitmap src(2, 2);
    src.Canvas()->Brush()->SetColor(clRed);
    src.Canvas()->FillRect(TRect(0, 0, 1, 2));
    src.Canvas()->Brush()->SetColor(clBlue);
    src.Canvas()->FillRect(TRect(1, 0, 2, 2));
    TBitmap dst(20, 10);
    StretchBitmapToCanvas(dst.Canvas(), TRect(0, 0, 20, 10), &src);
    const QImage img = dst.Image();
    EXPECT_EQ(QColor(img.pixel(3, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(16, 5)), QColor(Qt::blue));
}

} // namespace
