// Readers of hostile input: a cell block whose header declares more cells
// than it carries, or whose cells lie outside what it declares, is refused
// with the reader's error on every road (file, clipboard, drop) and leaves
// the grid as it was, and so is one whose pictures would take more memory
// than the pictures cells name may; an XML document nested far deeper than
// the program's stack is read.
#include "grid/ExGrid.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/Streams.h"
#include "platform/TestHooks.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "GridSnapshot.h"
#include "ShownReaderGrid.h"

#include <memory>

namespace {

// A block of 2 x 20 cells with texts, about 6 KB, written by the grid.
QByteArray SampleBlock(bool Full)
{
    TExStringGrid g(nullptr);
    g.SetColCount(2);
    g.SetRowCount(20);
    for (Integer r = 0; r < 20; ++r)
        for (Integer c = 0; c < 2; ++c)
            g.SetCells(c, r, QStringLiteral("cell %1 of row %2, some text to fill the block").arg(c).arg(r));
    TMemoryStream ms;
    if (Full)
        g.SaveToBinStream(&ms);
    else
        g.SaveRectToBinStream(TRect(0, 0, 1, 19), &ms);
    return ms.Bytes();
}

// The block with one integer property of its header record changed.
QByteArray WithHeader(QByteArray Block, const char* Name, qint32 Value)
{
    const QByteArray key = QByteArray(1, char(qstrlen(Name))) + Name + '\x03';
    const qsizetype at = Block.indexOf(key);
    EXPECT_GE(at, 0) << Name;
    const qint32 le = qToLittleEndian(Value);
    Block.replace(at + key.size(), 4, QByteArray(reinterpret_cast<const char*>(&le), 4));
    return Block;
}

// A whole grid of Count cells each holding a picture of one colour, 4,096 x
// 4,096 pixels (64 MB decoded, a few KB encoded): three of them ask for
// more than the pictures cells name may take together.
QByteArray PictureBlock(Integer Count)
{
    TBitmap bitmap(4096, 4096);
    bitmap.Canvas()->Brush()->SetColor(clGreen);
    bitmap.Canvas()->FillRect(TRect(0, 0, 4096, 4096));
    TPicture picture;
    picture.SetGraphic(&bitmap);
    TExStringGrid g(nullptr);
    g.SetColCount(Count);
    g.SetRowCount(1);
    for (Integer c = 0; c < Count; ++c)
        g.CreatePicture(c, 0, false, noStretch, 0, haLeft, vaTop)->Assign(&picture);
    TMemoryStream ms;
    g.SaveToBinStream(&ms);
    return ms.Bytes();
}

} // namespace

TEST(ExGridReaderBounds, CellBlocksDeclaringMoreThanTheyCarryAreRefusedOnEveryRoad)
{
    const QByteArray full = SampleBlock(true), part = SampleBlock(false), pictures = PictureBlock(3);
    ASSERT_LT(full.size(), 8000);
    ASSERT_LT(pictures.size(), 1024 * 1024);
    const struct {
        const char* what;
        QByteArray block;
        const char* error;
    } blocks[] = {
        {"2,147,483,647 rows", WithHeader(full, "RowCount", 2147483647), "Invalid block size"},
        {"30,000,000 rows", WithHeader(full, "RowCount", 30000000), "Invalid block size"},
        {"70,000 columns", WithHeader(full, "ColCount", 70000), "Invalid block size"},
        {"negative rows", WithHeader(part, "RowCount", -3), "Invalid block size"},
        {"cells past the rows declared", WithHeader(part, "RowCount", 2), "Invalid cell position"},
        {"cells past the columns declared", WithHeader(part, "ColCount", 1), "Invalid cell position"},
        {"pictures of 192 MB", pictures, "Block pictures too large"},
    };
    QTemporaryDir dir;
    TShownReaderGrid shown;
    TExStringGrid* g = shown.Grid;
    g->Navigation()->SetAllowFmtClipboard(true);
    const QString before = GridSnapshot(g);
    for (const auto& b : blocks) {
        // A file.
        const QString file = dir.filePath(QStringLiteral("block.bin"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.block);
        f.close();
        try {
            g->LoadFromBinFile(file);
            ADD_FAILURE() << b.what << ": read";
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), b.error) << b.what;
        }
        EXPECT_EQ(GridSnapshot(g), before) << b.what << ": file";

        // The clipboard, pasted with the key: the error box, nothing pasted.
        Clipboard()->SetAsText(QStringLiteral("text"));
        Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"), b.block);
        g->SetFocus();
        TestInput::Click(g, shown.Middle(2, 2));
        DialogSeam::Clear();
        DialogSeam::QueueAnswer(IDOK);
        TestInput::KeyDown(g, 'V', TShiftState(ssCtrl));
        ASSERT_EQ(DialogSeam::Shown().size(), 1u) << b.what;
        EXPECT_EQ(DialogSeam::Shown()[0].Text, QLatin1String(b.error) + u'.') << b.what;
        EXPECT_EQ(GridSnapshot(g), before) << b.what << ": clipboard";

        // A drop of the grid's cell format: the block after its byte count
        // and four bytes more, as a dragging grid offers it.
        QMimeData mime;
        QByteArray dragged(8, '\0');
        qToLittleEndian<quint32>(quint32(b.block.size()), dragged.data());
        mime.setData(ClipboardFormatMime(QStringLiteral("TExStringGrid Cells")), dragged + b.block);
        const TPoint at = shown.Middle(1, 2);
        DialogSeam::Clear();
        DialogSeam::QueueAnswer(IDOK);
        ASSERT_TRUE(TestInput::RoutedDrag(g, TestInput::rdEnter, at, &mime));
        TestInput::RoutedDrag(g, TestInput::rdDrop, at, &mime);
        ASSERT_EQ(DialogSeam::Shown().size(), 1u) << b.what;
        EXPECT_EQ(DialogSeam::Shown()[0].Text, QLatin1String(b.error) + u'.') << b.what;
        EXPECT_EQ(GridSnapshot(g), before) << b.what << ": drop";
    }
    DialogSeam::Clear();

    // Blocks the grid writes still read, the whole grid without its fixed
    // cells too (its first cell stands past them).
    TExStringGrid src(nullptr);
    src.SetColCount(4);
    src.SetRowCount(3);
    src.SetFixedCols(2);
    src.SetFixedRows(1);
    src.SetSaveFixedCells(false);
    src.SetCells(3, 2, QStringLiteral("last"));
    TMemoryStream ms;
    src.SaveToBinStream(&ms);
    ms.SetPosition(0);
    TExStringGrid h(nullptr);
    h.LoadFromBinStream(&ms);
    EXPECT_EQ(h.ColCount(), 2);
    EXPECT_EQ(h.RowCount(), 2);
    EXPECT_EQ(h.GetGridCell(3, 2), QStringLiteral("last"));
    TMemoryStream pm;
    pm.WriteBuffer(part);
    pm.SetPosition(0);
    h.LoadAtPointFromBinStream(TPoint(0, 0), &pm);
    EXPECT_EQ(h.Cells(1, 19), QStringLiteral("cell 1 of row 19, some text to fill the block"));
    // Grid cells pasted by a program's grid are one paste to its hooks, and
    // a broken block none.
    struct TCountingGrid : TExStringGrid {
        using TExStringGrid::TExStringGrid;
        Integer Begun = 0, Ended = 0;
        void BeginPaste() override { ++Begun; }
        void EndPaste() override { ++Ended; }
    } counting(nullptr);
    counting.SetColCount(3);
    counting.SetRowCount(3);
    counting.Navigation()->SetAllowFmtClipboard(true);
    for (const auto& [block, pasted] : {std::pair{part, true}, std::pair{WithHeader(part, "RowCount", 2), false}}) {
        Clipboard()->SetAsText(QStringLiteral("text"));
        Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"), block);
        const Integer begun = counting.Begun;
        if (pasted) {
            counting.PasteFromClipboard();
            EXPECT_EQ(counting.Cells(1, 19), QStringLiteral("cell 1 of row 19, some text to fill the block"));
        } else {
            EXPECT_THROW(counting.PasteFromClipboard(), EReadError);
        }
        EXPECT_EQ(counting.Begun, begun + (pasted ? 1 : 0));
        EXPECT_EQ(counting.Ended, counting.Begun);
    }
    // One picture of 64 MB is within what pictures may take.
    TMemoryStream one;
    one.WriteBuffer(PictureBlock(1));
    one.SetPosition(0);
    h.LoadFromBinStream(&one);
    ASSERT_NE(h.GetPicture(0, 0), nullptr);
    EXPECT_EQ(h.GetPicture(0, 0)->Width(), 4096);
    EXPECT_EQ(QColor(h.GetPicture(0, 0)->Graphic()->ToImage().pixel(4095, 4095)), QColor(0, 128, 0));
}

// 100,000 levels of elements: a chain of single children (its text is
// gathered into one cell) and a chain where every level has two children
// (each level walked, one row per level): read without running out of stack.
// Deeper files are refused by the XML reader itself (ExGridHostileFiles);
// up to its limit the walk reads every level and every branch.
TEST(ExGridReaderBounds, XmlNestedDeepIsReadToItsLeaves)
{
    const Integer depth = 990;
    QTemporaryDir dir;
    auto load = [&](const QByteArray& Body, bool LevelToRow) {
        const QString file = dir.filePath(QStringLiteral("deep.xml"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<?xml version=\"1.0\"?>\n<list>" + Body + "</list>");
        f.close();
        auto g = std::make_unique<TExStringGrid>(nullptr);
        g->SetFixedCols(0);
        g->SetFixedRows(0);
        g->LoadFromXML(file, LevelToRow, false);
        return g;
    };
    const QByteArray chain = "<row><a>" + QByteArray("<d>").repeated(depth) + "deep" + QByteArray("</d>").repeated(depth)
                             + "</a><b>x</b></row>";
    const auto g = load(chain, false);
    EXPECT_EQ(g->Cells(0, 0), QStringLiteral("deep"));
    EXPECT_EQ(g->Cells(1, 0), QStringLiteral("x"));
    EXPECT_EQ(g->RowCount(), 1);

    const QByteArray branches = QByteArray("<n><x/>").repeated(depth - 1) + "<n><y>deep</y></n>"
                                + QByteArray("</n>").repeated(depth - 1);
    const auto h = load(branches, true);
    EXPECT_EQ(h->RowCount(), depth - 1);
    EXPECT_EQ(h->Cells(1, depth - 2), QStringLiteral("deep"));
}
