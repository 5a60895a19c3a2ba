// Files the fuzz targets made that broke the grid's readers
// (tests/data/grid/hostile/): counts asking for more cells than a file may,
// and an import that lowers the column count below a hidden column. Each is
// refused, or read, leaving a grid that works on.
#include "grid/ExGrid.h"

#include "grid/exchange/ExchangeUtil.h"
#include "platform/Clipboard.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "platform/Streams.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString Hostile = QStringLiteral(TEST_DATA_DIR "/grid/hostile/");

// 6 columns, the last hidden, 5 rows, one fixed row and column.
std::unique_ptr<TExStringGrid> Grid()
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(6);
    g->SetRowCount(5);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    for (Integer r = 0; r < 5; ++r)
        for (Integer c = 0; c < 6; ++c)
            g->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    g->HideColumn(5);
    return g;
}

QString Snapshot(TExStringGrid* g)
{
    QString s = QStringLiteral("%1x%2+%3|").arg(g->ColCount()).arg(g->RowCount()).arg(g->NumHiddenColumns());
    for (Integer r = 0; r < g->RowCount(); ++r)
        for (Integer c = 0; c < g->TotalColCount(); ++c)
            s += g->GetGridCell(c, r) + u'|';
    return s;
}

// A cell list stream: its lines in UTF-16, each ended by CR LF.
std::unique_ptr<TMemoryStream> CellList(const QStringList& Lines)
{
    auto ms = std::make_unique<TMemoryStream>();
    for (const QString& line : Lines)
        for (QChar c : line + QStringLiteral("\r\n")) {
            const quint16 u = qToLittleEndian(c.unicode());
            ms->WriteBuffer(&u, 2);
        }
    ms->SetPosition(0);
    return ms;
}

// The grid a fuzzer's cell list stream reads into (its first byte, which
// chose the fuzz target's road, left out): multi-line cells, the fixed ones
// not saved. Stopped, when given, takes where reading stopped.
std::unique_ptr<TExStringGrid> ReadFoundCellList(const QString& Name, Int64* Stopped = nullptr)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/grid/fuzz-grid-cell-list/found/") + Name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    const QByteArray list = f.readAll().mid(1);
    auto g = Grid();
    g->SetMultilineCells(true);
    g->SetSaveFixedCells(false);
    TMemoryStream ms;
    ms.Write(list.constData(), list.size());
    ms.SetPosition(0);
    g->LoadFromStream(&ms);
    if (Stopped)
        *Stopped = ms.Position();
    return g;
}

// A fuzzer's cell list file (its first byte, which chose the fuzz target's
// road, left out), written into Dir; its path.
QString FoundCellListFile(const QString& Name, const QTemporaryDir& Dir)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/grid/fuzz-grid-cell-list/found/") + Name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    const QString file = Dir.filePath(Name + QStringLiteral(".cls"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.readAll().mid(1));
    return file;
}

// The list a grid of ReadFoundCellList writes, read into a new grid of the
// same settings.
std::unique_ptr<TExStringGrid> WrittenAndReadBack(TExStringGrid* g)
{
    TMemoryStream out;
    g->SaveToStream(&out);
    out.SetPosition(0);
    auto copy = std::make_unique<TExStringGrid>(nullptr);
    copy->SetFixedRows(1);
    copy->SetFixedCols(1);
    copy->SetMultilineCells(true);
    copy->SetSaveFixedCells(false);
    copy->LoadFromStream(&out);
    return copy;
}

} // namespace

TEST(ExGridHostileFiles, CellListsAskingForMoreCellsThanAFileMayAreRefused)
{
    auto g = Grid();
    const QString before = Snapshot(g.get());
    // The fuzzer's file: a row count of 2,147,483,647.
    EXPECT_THROW(g->LoadFromFile(Hostile + QStringLiteral("huge-row-count.cls")), DOzeDidoRivar);
    EXPECT_EQ(Snapshot(g.get()), before);
    for (const QString& size : {QStringLiteral("3,4194305"), QStringLiteral("4194305,1"), QStringLiteral("2147483647,1"),
                                QStringLiteral("3000,3000"), QStringLiteral("65537,1")}) {
        auto ms = CellList({size, QStringLiteral("1,1,x")});
        EXPECT_THROW(g->LoadFromStream(ms.get()), EConvertError) << size.toStdString();
        EXPECT_EQ(Snapshot(g.get()), before) << size.toStdString();
    }
    // A long list the size line asks for is taken whole.
    auto ms = CellList({QStringLiteral("3,20000"), QStringLiteral("1,19999,last")});
    g->LoadFromStream(ms.get());
    EXPECT_EQ(g->RowCount(), 20000);
    EXPECT_EQ(g->Cells(1, 19999), QStringLiteral("last"));
}

TEST(ExGridHostileFiles, CellListFilesOfAFewBytesAskingForMoreCellsThanAFileMayAreRefused)
{
    // The fuzzer's files, read into a grid of 5 shown columns (one fixed)
    // and one hidden:
    // - "444444", a size line of 444,446 columns (the fixed ones added) and
    //   no row, within the cells a file may ask for but not the columns;
    // - a size line of 5 columns (bytes follow the digit) and 696,666 rows:
    //   6 x 696,667 cells as shown, 7 x 696,667 held with the hidden column,
    //   more than a file may ask for. Read, the grid wrote a list no reader
    //   took back.
    QTemporaryDir dir;
    for (const char* name : {"wide-size-line", "size-past-the-hidden-column"}) {
        SCOPED_TRACE(name);
        const QString file = FoundCellListFile(QLatin1String(name), dir);
        auto g = Grid();
        g->SetMultilineCells(true);
        g->SetSaveFixedCells(false);
        const QString before = Snapshot(g.get());
        EXPECT_THROW(g->LoadFromFile(file), DOzeDidoRivar);
        EXPECT_EQ(Snapshot(g.get()), before);
    }
    EXPECT_FALSE(File_Grid_Allowed(444446, 1));
    EXPECT_TRUE(File_Grid_Allowed(Max_File_Cols, 64));
    // Without the hidden column the second file reads, and its list reads
    // back.
    auto g = Grid();
    g->SetSaveFixedCells(false);
    g->UnHideColumnsAll();
    g->SetColCount(5);
    g->LoadFromFile(FoundCellListFile(QStringLiteral("size-past-the-hidden-column"), dir));
    EXPECT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->RowCount(), 696667);
    EXPECT_EQ(WrittenAndReadBack(g.get())->RowCount(), 696667);
}

TEST(ExGridHostileFiles, CellsOutsideACellListsGridAreNotTaken)
{
    // A cell far beyond the counts would make the grid hold every row up to
    // it: the list's size line says which cells are the grid's.
    auto g = Grid();
    auto ms = CellList({QStringLiteral("3,2"), QStringLiteral("0,2147483646,far"), QStringLiteral("2147483646,0,wide"),
                        QStringLiteral("1,1,near")});
    g->LoadFromStream(ms.get());
    EXPECT_EQ(g->ColCount(), 3);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("near"));
}

TEST(ExGridHostileFiles, ACellListsSizeLineSetsTheCountsThoughNoCellFollows)
{
    // The fuzzer's stream: the size line 5,64, then a line with one comma,
    // at which reading stops. The counts are the size line's (plus the fixed
    // row and column, which are not saved), the cells stay, and the list
    // written again reads back to the same grid.
    Int64 stopped = 0;
    auto g = ReadFoundCellList(QStringLiteral("size-line-without-cells"), &stopped);
    EXPECT_EQ(stopped, 12); // the start of the line it stopped at
    EXPECT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->RowCount(), 65);
    EXPECT_EQ(g->Cells(4, 4), QStringLiteral("4.4"));
    auto copy = WrittenAndReadBack(g.get());
    EXPECT_EQ(copy->ColCount(), 6);
    EXPECT_EQ(copy->RowCount(), 65);
    for (Integer r = 1; r < 5; ++r)
        for (Integer c = 1; c < 5; ++c)
            EXPECT_EQ(copy->Cells(c, r), g->Cells(c, r)) << c << ',' << r;
}

TEST(ExGridHostileFiles, ACellListTextWithATabAndALineBreakComesBackWithACRForTheTab)
{
    // The fuzzer's stream: cell 4,2 reads with a tab, NULs and a bare LF.
    // Written again, its line break goes out as characters 9 and 8, so the
    // reader takes the tab for a CR: the one change the list makes.
    auto g = ReadFoundCellList(QStringLiteral("tab-beside-line-break"));
    const QString text = g->Cells(4, 2);
    ASSERT_TRUE(text.startsWith(QStringLiteral("a,b;c\td"))) << text.toStdString();
    ASSERT_TRUE(text.contains(QChar(0)) && text.contains(QChar(10)));
    auto copy = WrittenAndReadBack(g.get());
    QString expected = text;
    expected.replace(QChar(9), QChar(13)).replace(QChar(10), QStringLiteral("\r\n"));
    EXPECT_EQ(copy->Cells(4, 2), expected);
    EXPECT_EQ(copy->Cells(1, 2), g->Cells(1, 2));
}

TEST(ExGridHostileFiles, ACellListTabBeforeALineBreakComesBackAsALineBreakOfItsOwn)
{
    // The fuzzer's stream: cell 2,2 reads as "1.1", a tab, a bare LF. The
    // list writes the LF as characters 9 and 8 beside the tab's 9, so the
    // reader takes the tab for a CR before the CR LF: two line breaks, the
    // format's loss for a tab in a text with a line break.
    auto g = ReadFoundCellList(QStringLiteral("tab-before-line-break"));
    ASSERT_EQ(g->Cells(2, 2), QStringLiteral("1.1\t\n2,1,2.1"));
    auto copy = WrittenAndReadBack(g.get());
    EXPECT_EQ(copy->Cells(2, 2), QStringLiteral("1.1\r\r\n2,1,2.1"));
    EXPECT_EQ(copy->Cells(1, 1), g->Cells(1, 1));
    EXPECT_EQ(copy->Cells(4, 2), g->Cells(4, 2));
}

TEST(ExGridHostileFiles, ACellListOfTextsWithCommasNulsAndEncodedBreaksReadsBackAsWritten)
{
    // The fuzzer's stream: a 5 x 5 list whose texts hold commas, NULs, a tab
    // and an encoded line break, and a width line with a stray character.
    auto g = ReadFoundCellList(QStringLiteral("texts-with-commas-and-nuls"));
    ASSERT_EQ(g->ColCount(), 6);
    ASSERT_EQ(g->RowCount(), 6);
    EXPECT_TRUE(g->Cells(1, 1).contains(u','));
    auto copy = WrittenAndReadBack(g.get());
    ASSERT_EQ(copy->ColCount(), g->ColCount());
    ASSERT_EQ(copy->RowCount(), g->RowCount());
    for (Integer r = 1; r < g->RowCount(); ++r)
        for (Integer c = 1; c < g->ColCount(); ++c)
            EXPECT_EQ(copy->Cells(c, r), g->Cells(c, r)) << c << ',' << r;
}

TEST(ExGridHostileFiles, CellBlocksAskingForMoreCellsThanAFileMayAreRefused)
{
    auto g = Grid();
    const QString before = Snapshot(g.get());
    // The fuzzer's block: a column count of 16,121,861.
    EXPECT_THROW(g->LoadFromBinFile(Hostile + QStringLiteral("huge-col-count.cells")), EReadError);
    EXPECT_EQ(Snapshot(g.get()), before);
    EXPECT_FALSE(File_Grid_Allowed(16121861, 5));
    EXPECT_TRUE(File_Grid_Allowed(4, 1048576));
    EXPECT_FALSE(File_Grid_Allowed(4, 1048577));
    EXPECT_FALSE(File_Grid_Allowed(-1, 1));
}

TEST(ExGridHostileFiles, ABrokenCellBlockPastedIsRefusedBeforeTheGridGrows)
{
    // The fuzzer's clipboard blocks, pasted at 1,1 into a grid that grows
    // and inserts rows: a 5 x 5 grid whose last cell record breaks off, and
    // 35 bytes that declare 30,063 columns and no row.
    for (const char* name : {"paste-grows-before-refusal", "columns-without-rows"}) {
        SCOPED_TRACE(name);
        QFile f(QStringLiteral(TEST_DATA_DIR "/grid/fuzz-grid-cell-block/found/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray block = f.readAll().mid(1);
        auto g = Grid();
        g->Navigation()->SetAllowFmtClipboard(true);
        g->Navigation()->SetAllowClipboardRowGrow(true);
        g->Navigation()->SetAllowClipboardColGrow(true);
        g->Navigation()->SetClipboardPasteAction(paInsert);
        Clipboard()->Clear();
        Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"), block);
        const QString before = Snapshot(g.get());
        Integer rows = 0, cols = 0;
        EXPECT_THROW(g->PasteFromClipboardAt(1, 1, rows, cols), EReadError);
        EXPECT_EQ(Snapshot(g.get()), before);
        Clipboard()->Clear();
    }
}

namespace {

// No merged area of the grid reaches past its last column or row.
void ExpectAreasInsideTheGrid(TExStringGrid* G)
{
    for (Integer r = 0; r < G->RowCount(); ++r)
        for (Integer c = 0; c < G->TotalColCount(); ++c) {
            if (!G->HasCellProperties(c, r))
                continue;
            const TPoint span = G->CellSpan(c, r);
            // -1 for no area, else a count of cells.
            EXPECT_GE(span.X, -1) << c << ',' << r;
            EXPECT_GE(span.Y, -1) << c << ',' << r;
            EXPECT_LT(c + std::max<Integer>(span.X, 0), G->TotalColCount()) << c << ',' << r;
            EXPECT_LT(r + std::max<Integer>(span.Y, 0), G->RowCount()) << c << ',' << r;
        }
}

} // namespace

TEST(ExGridHostileFiles, ACellBlockWhoseAreasReachFarPastItIsReadWithThoseAreasSplit)
{
    // The fuzzer's blocks (read from a file, and dropped): a 5 x 5 grid in
    // which one base cell spans 8,388,610 rows and a covered cell names a
    // base 262,144 columns to its left; and a covered cell whose column span
    // is -2,147,483,647, so that its base's column, worked out in 32 bits,
    // wraps (the sanitizer run stops on it); and a covered cell whose column
    // span is that, below the -1 of no area, and whose row span is not,
    // which the cell's base was worked out from as its text was stored.
    // Read on every road, the cells come in (the last block may be refused)
    // and no area reaches past the grid.
    const struct {
        const char* name;
        bool read;
        bool sample;  // the 5 x 5 grid the fuzzer's blocks came from
    } cases[] = {{"spans-far-past-the-grid", true, true},
                 {"spans-far-past-the-grid-dropped", true, true},
                 {"span-past-the-integer-range", false, true},
                 {"span-below-none-dropped", true, false}};
    // Every road into the block reader: a stream, a file, a block at a
    // point by code, a paste and a drop on a shown grid.
    TForm form(nullptr);
    form.SetBounds(0, 0, 420, 220);
    form.Show();
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(QStringLiteral(TEST_DATA_DIR "/grid/fuzz-grid-cell-block/found/") + QLatin1String(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray block = f.readAll().mid(1);
        const QString file = dir.filePath(QStringLiteral("block.bin"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(block);
        out.close();
        const auto streamOf = [&block] {
            auto ms = std::make_unique<TMemoryStream>();
            ms->Write(block.constData(), block.size());
            ms->SetPosition(0);
            return ms;
        };
        auto g = Grid(), fromFile = Grid(), atPoint = Grid(), pasted = Grid(), dropped = Grid();
        pasted->Navigation()->SetAllowFmtClipboard(true);
        dropped->SetParent(&form);
        dropped->SetBounds(0, 0, 400, 200);
        dropped->SetOptions(dropped->Options() | goEditing);
        dropped->DragDropSettings()->SetOleDropTarget(true);
        Clipboard()->Clear();
        Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"), block);
        Integer rows = 0, cols = 0;
        for (const std::function<void()>& road : std::initializer_list<std::function<void()>>{
                 [&] { g->LoadFromBinStream(streamOf().get()); },
                 [&] { fromFile->LoadFromBinFile(file); },
                 [&] { atPoint->LoadAtPointFromBinStream(TPoint(1, 1), streamOf().get()); },
                 [&] { pasted->PasteFromClipboardAt(1, 1, rows, cols); }})
            try {
                road();
            } catch (const EReadError&) {
                EXPECT_FALSE(c.read);
            }
        Clipboard()->Clear();
        // As a grid's drag carries it: the byte count in 8 bytes, then the block.
        QByteArray carried(8, '\0');
        qToLittleEndian<quint32>(quint32(block.size()), carried.data());
        QMimeData data;
        data.setData(ClipboardFormatMime(QStringLiteral("TExStringGrid Cells")), carried + block);
        const TRect cell = dropped->CellRect(2, 2);
        const TPoint at(cell.Left + 2, cell.Top + 2);
        for (TestInput::TRoutedDrag step : {TestInput::rdEnter, TestInput::rdMove, TestInput::rdDrop})
            TestInput::RoutedDrag(dropped.get(), step, at, &data);
        if (c.read) {
            EXPECT_NE(Snapshot(dropped.get()), Snapshot(Grid().get())) << "the drop brought nothing";
            EXPECT_NE(Snapshot(atPoint.get()), Snapshot(Grid().get())) << "the block brought nothing";
        }
        if (c.read && c.sample) {
            EXPECT_EQ(g->ColCount(), 5);
            EXPECT_EQ(g->RowCount(), 5);
            EXPECT_EQ(g->Cells(3, 4), QStringLiteral("Привет ±5 °C"));
        }
        for (TExStringGrid* read : {g.get(), fromFile.get(), atPoint.get(), pasted.get(), dropped.get()})
            ExpectAreasInsideTheGrid(read);
    }
}

TEST(ExGridHostileFiles, ARefusedVisualPropertiesFileLeavesTheLookAsItWas)
{
    // The fuzzer's file: no key at all, so the look's empty value is taken
    // before a colour's empty value is refused.
    QFile f(QStringLiteral(TEST_DATA_DIR "/grid/fuzz-grid-settings/found/look-applied-before-refusal"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("look.txt")), saved = dir.filePath(QStringLiteral("saved.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.readAll().mid(1));
    out.close();
    const auto look = [&saved](TExStringGrid* g) {
        g->SaveVisualProps(saved);
        QFile in(saved);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    auto g = Grid();
    g->SetLook(glOffice2007);
    g->SetGridLineColor(clRed);
    const QByteArray before = look(g.get());
    EXPECT_ANY_THROW(g->LoadVisualProps(file));
    EXPECT_EQ(look(g.get()), before);
}

TEST(ExGridHostileFiles, AnXMLFileNestedTooDeepIsRefused)
{
    // 100,000 levels overflowed the stack of the import's walk.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<list>" + QByteArray("<a>").repeated(100000) + "x" + QByteArray("</a>").repeated(100000) + "</list>");
    f.close();
    auto g = Grid();
    const QString before = Snapshot(g.get());
    for (bool levelToRow : {false, true})
        EXPECT_THROW(g->LoadFromXML(path, levelToRow, true), std::runtime_error);
    EXPECT_EQ(Snapshot(g.get()), before);
}

TEST(ExGridHostileFiles, AColumnHiddenBeyondALoweredCountComesBackLast)
{
    // Column 5 hidden, then the count lowered to 4: the column's place is
    // past the end when it is shown again.
    auto g = Grid();
    g->SetColWidths(2, 50);
    g->SetColCount(4);
    g->UnHideColumnsAll();
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->NumHiddenColumns(), 0);
    EXPECT_EQ(g->ColWidths(2), 50);

    // The fuzzer's import: field names and fixed cells read, fewer columns
    // than the hidden one's place. The grid is freed afterwards (it shows
    // its hidden columns first), which ended the program.
    auto h = Grid();
    h->SetSaveFixedCells(true);
    h->SetSaveFixedRows(true);
    h->LoadFromXML(Hostile + QStringLiteral("fewer-columns.xml"), false, true);
    EXPECT_LT(h->ColCount(), 5);
    EXPECT_EQ(h->NumHiddenColumns(), 1);
    h->UnHideColumnsAll();
    EXPECT_EQ(h->NumHiddenColumns(), 0);
    h.reset();
}
