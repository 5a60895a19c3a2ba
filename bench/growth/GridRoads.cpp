// The string grid's roads: its text files (CSV, XML, the cell list), the
// cell block, paste and drop, word-wrapped cells painted and auto-sized,
// mini-HTML and the search bar's highlight painted, and what a caller does
// to rows: hide and show them (by selection too), filter, expand and
// contract nodes, group, sort, move, insert and delete them (duplicates and
// by selection too), and sum a grouped column. Each works on a grid shown in
// the window.

#include "Growth.h"

#include <memory>
#include <vector>

#include <QMimeData>

#include "grid/ExGrid.h"
#include "grid/ExGridHelpers.h"
#include "grid/ExObjLists.h"
#include "platform/Clipboard.h"
#include "platform/Streams.h"
#include "platform/TestHooks.h"

namespace growth {

namespace {

constexpr Integer Fields = 10;

std::shared_ptr<TExStringGrid> SourceGrid(Integer Rows)
{
    return FilledGrid(Rows, Fields);
}

QByteArray Lines(Integer Rows, Integer Cols, QChar Delimiter)
{
    QString text;
    for (Integer r = 0; r < Rows; ++r) {
        for (Integer c = 0; c < Cols; ++c) {
            if (c > 0)
                text += Delimiter;
            text += Field(r, c);
        }
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QByteArray XmlRecords(Integer Rows, Integer Cols)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<LIST>\r\n");
    for (Integer r = 0; r < Rows; ++r) {
        text += QStringLiteral("<RECORD>\r\n");
        for (Integer c = 0; c < Cols; ++c)
            text += QStringLiteral("<FIELD%1>%2</FIELD%1>\r\n").arg(c).arg(Field(r, c));
        text += QStringLiteral("</RECORD>\r\n");
    }
    text += QStringLiteral("</LIST>\r\n");
    return text.toUtf8();
}

// The grid's place of the last cell read, its text as the road expects.
void RequireCell(const char* Road, TExStringGrid* G, Integer C, Integer R, const QString& Text)
{
    Require(C < G->ColCount() && R < G->RowCount() && G->Cells(C, R) == Text, Road, "the last cell read is in place");
}

// Reads (a file made for the size) into a fresh grid on the window, then
// checks what it read.
TStep ReadRoad(std::function<void(TExStringGrid*)> Read, std::function<void(TExStringGrid*)> Check)
{
    auto g = NewGrid();
    return [=] {
        Read(g.get());
        Check(g.get());
    };
}

const bool csv = Register({"csv-read", 2000, 200, MaxTallRead(Fields), [](Integer n) {
    const QString file = Folder() + QStringLiteral("/read.csv");
    WriteFile(file, Lines(n, Fields, u','));
    return ReadRoad(
        [file](TExStringGrid* g) { g->LoadFromCSV(file); },
        [n](TExStringGrid* g) { RequireCell("csv-read", g, Fields - 1, n - 1, Field(n - 1, Fields - 1)); });
}}) && Register({"csv-read-wide", 2000, 200, MaxWideRead, [](Integer n) {
    // One record of n fields.
    const QString file = Folder() + QStringLiteral("/wide.csv");
    WriteFile(file, Lines(1, n, u','));
    return ReadRoad(
        [file](TExStringGrid* g) { g->LoadFromCSV(file); },
        [n](TExStringGrid* g) { RequireCell("csv-read-wide", g, n - 1, 0, Field(0, n - 1)); });
}}) && Register({"csv-write", 2000, 200, 1 << 20, [](Integer n) {
    auto g = SourceGrid(n);
    const QString file = Folder() + QStringLiteral("/write.csv");
    return TStep([g, file] { g->SaveToCSV(file); });
}});

const bool xml = Register({"xml-read", 1000, 100, MaxTallRead(Fields), [](Integer n) {
    const QString file = Folder() + QStringLiteral("/read.xml");
    WriteFile(file, XmlRecords(n, Fields));
    return ReadRoad(
        [file](TExStringGrid* g) { g->LoadFromXML(file); },
        [n](TExStringGrid* g) { RequireCell("xml-read", g, Fields - 1, n - 1, Field(n - 1, Fields - 1)); });
}}) && Register({"xml-read-wide", 2000, 200, MaxWideRead, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/wide.xml");
    WriteFile(file, XmlRecords(1, n));
    return ReadRoad(
        [file](TExStringGrid* g) { g->LoadFromXML(file); },
        [n](TExStringGrid* g) { RequireCell("xml-read-wide", g, n - 1, 0, Field(0, n - 1)); });
}}) && Register({"xml-write", 1000, 100, 1 << 20, [](Integer n) {
    auto g = SourceGrid(n);
    const QString file = Folder() + QStringLiteral("/write.xml");
    return TStep([g, file] { g->SaveToXML(file, QStringLiteral("LIST"), QStringLiteral("RECORD"), nullptr, true); });
}});

const bool cellList = Register({"cell-list-read", 1000, 100, MaxTallRead(Fields), [](Integer n) {
    const QString file = Folder() + QStringLiteral("/read.cells");
    SourceGrid(n)->SaveToFile(file);
    return ReadRoad(
        [file](TExStringGrid* g) { g->LoadFromFile(file); },
        [n](TExStringGrid* g) { RequireCell("cell-list-read", g, Fields - 1, n - 1, Field(n - 1, Fields - 1)); });
}}) && Register({"cell-list-write", 1000, 100, 1 << 20, [](Integer n) {
    auto g = SourceGrid(n);
    const QString file = Folder() + QStringLiteral("/write.cells");
    return TStep([g, file] { g->SaveToFile(file); });
}});

// The other text writers: column-aligned, fixed-width and HTML.
const bool textWriters = Register({"ascii-write", 1000, 100, 1 << 20, [](Integer n) {
    auto g = SourceGrid(n);
    const QString file = Folder() + QStringLiteral("/write.asc");
    return TStep([g, file] { g->SaveToASCII(file); });
}}) && Register({"fixed-write", 1000, 100, 1 << 20, [](Integer n) {
    auto g = SourceGrid(n);
    const QString file = Folder() + QStringLiteral("/write.fix");
    return TStep([g, file] {
        TIntList widths(0, 0);
        g->SaveToFixed(file, &widths);
    });
}}) && Register({"html-write", 500, 50, 1 << 19, [](Integer n) {
    auto g = SourceGrid(n);
    const QString file = Folder() + QStringLiteral("/write.html");
    return TStep([g, file] { g->SaveToHTML(file, false, false); });
}});

// A block of n rows x 10 cells of a larger grid, each coloured, with column
// 1 merged over every row from row 1 (a tall merged cell, as a copied table
// may hold).
QByteArray Block(Integer Rows)
{
    auto g = SourceGrid(Rows + 1);
    g->SetColCount(Fields + 1);
    for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Fields; ++c)
            g->GetCellProperties(c, r)->SetBrushColor(TColor(0x00E0F0F0));
    if (Rows > 2)
        g->MergeCells(1, 1, 1, Rows - 1);
    TMemoryStream ms;
    g->SaveRectToBinStream(TRect(0, 0, Fields - 1, Rows - 1), &ms);
    return ms.Bytes();
}

std::unique_ptr<TMemoryStream> StreamOf(const QByteArray& Bytes)
{
    auto ms = std::make_unique<TMemoryStream>();
    ms->WriteBuffer(Bytes);
    ms->SetPosition(0);
    return ms;
}

// A drag of Data entering the grid and dropped on cell (1, 1), routed as
// the window system's drags are.
void DropOn(TExStringGrid* G, const QMimeData* Data)
{
    const TRect r = G->CellRect(1, 1);
    const TPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    TestInput::RoutedDrag(G, TestInput::rdEnter, at, Data);
    TestInput::RoutedDrag(G, TestInput::rdDrop, at, Data);
}

const bool block = Register({"cell-block-read", 500, 50, MaxTallRead(Fields), [](Integer n) {
    const QByteArray bytes = Block(n);
    auto g = NewGrid();
    g->SetColCount(Fields);
    g->SetRowCount(n);
    return TStep([g, bytes, n] {
        auto ms = StreamOf(bytes);
        g->LoadFromBinStream(ms.get());
        RequireCell("cell-block-read", g.get(), Fields - 1, n - 1, Field(n - 1, Fields - 1));
    });
}}) && Register({"cell-block-write", 500, 50, 1 << 18, [](Integer n) {
    auto g = SourceGrid(n);
    for (Integer r = 0; r < n; ++r)
        g->GetCellProperties(1, r)->SetBrushColor(TColor(0x00E0F0F0));
    return TStep([g, n] {
        TMemoryStream ms;
        g->SaveRectToBinStream(TRect(0, 0, Fields - 1, n - 1), &ms);
        Require(ms.Size() > n, "cell-block-write", "the block holds the cells");
    });
}});

// Drop: a block of cells and a text of n lines of 10 tab-separated fields,
// each dropped on cell (1, 1) of a grid that takes drops.
std::shared_ptr<TExStringGrid> DropGrid()
{
    auto g = NewGrid();
    g->SetOptions(g->Options() | goEditing);  // a drop writes into cells a user may edit
    g->DragDropSettings()->SetOleDropTarget(true);
    Require(g->OleDropTargetRegistered(), "drop", "the grid takes drops");
    return g;
}

const bool drop = Register({"drop-block", 500, 50, MaxTallRead(Fields), [](Integer n) {
    const QByteArray bytes = Block(n);
    auto g = DropGrid();
    g->SetColCount(Fields + 1);
    g->SetRowCount(n + 1);
    // As a grid's drag carries it: the byte count in 8 bytes, then the block.
    QByteArray medium(8, '\0');
    const quint32 size = quint32(bytes.size());
    for (int i = 0; i < 4; ++i)
        medium[i] = char(size >> (8 * i));
    auto data = std::make_shared<QMimeData>();
    data->setData(ClipboardFormatMime(QStringLiteral("TExStringGrid Cells")), medium + bytes);
    return TStep([g, data, n] {
        DropOn(g.get(), data.get());
        RequireCell("drop-block", g.get(), Fields, n, Field(n - 1, Fields - 1));
    });
}}) && Register({"drop-text", 1000, 100, MaxTallRead(Fields), [](Integer n) {
    const QString text = QString::fromUtf8(Lines(n, Fields, u'\t'));
    auto g = DropGrid();
    g->DragDropSettings()->OleInsertRows = true;
    auto data = std::make_shared<QMimeData>();
    data->setText(text);
    return TStep([g, data, n] {
        DropOn(g.get(), data.get());
        Require(g->RowCount() > n, "drop-text", "the dropped lines are rows");
    });
}});

// Paste: the clipboard's cells of another grid (the block the drop takes),
// and a text, each at the grid's first saved cell.

// A grid without fixed cells whose cells a user may edit, which a text
// pasted at its first cell fills.
std::shared_ptr<TExStringGrid> PasteGrid()
{
    auto g = NewGrid();
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetOptions(g->Options() | goEditing);
    return g;
}
const bool paste = Register({"paste-block", 500, 50, MaxTallRead(Fields), [](Integer n) {
    Clipboard()->Clear();
    Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"), Block(n));
    auto g = NewGrid();
    g->Navigation()->SetAllowFmtClipboard(true);
    return TStep([g, n] {
        g->PasteFromClipboard();
        RequireCell("paste-block", g.get(), Fields - 1, n - 1, Field(n - 1, Fields - 1));
    });
}}) && Register({"paste-text-wide", 2000, 200, MaxWideRead, [](Integer n) {
    // One line of n fields.
    Clipboard()->SetAsText(QString::fromUtf8(Lines(1, n, u'\t')));
    auto g = PasteGrid();
    return TStep([g, n] {
        g->PasteFromClipboard();
        RequireCell("paste-text-wide", g.get(), n - 1, 0, Field(0, n - 1));
    });
}}) && Register({"paste-text", 1000, 100, MaxTallRead(Fields), [](Integer n) {
    Clipboard()->SetAsText(QString::fromUtf8(Lines(n, Fields, u'\t')));
    auto g = PasteGrid();
    return TStep([g, n] {
        g->PasteFromClipboard();
        RequireCell("paste-text", g.get(), Fields - 1, n - 1, Field(n - 1, Fields - 1));
    });
}});

// A text of N characters: words of 1 to 8 letters between blanks, or one
// word.
QString Words(Integer N, bool OneWord)
{
    QString s;
    s.reserve(N);
    Integer k = 0;
    while (s.size() < N) {
        if (OneWord) {
            s += QChar(u'a' + k++ % 26);
            continue;
        }
        const Integer len = 1 + k++ % 8;
        for (Integer i = 0; i < len && s.size() < N; ++i)
            s += QChar(u'a' + (k + i) % 26);
        if (s.size() < N)
            s += u' ';
    }
    return s;
}

// A word-wrapped cell 200 pixels wide holding the text, in a tall row.
std::shared_ptr<TExStringGrid> WrapGrid(const QString& Text)
{
    auto g = NewGrid();
    g->SetWordWrap(true);
    g->SetColWidths(1, 200);
    g->SetRowHeights(1, 500);
    g->SetCells(1, 1, Text);
    return g;
}

const bool wrap = Register({"wrap-paint", 2000, 500, 1 << 22, [](Integer n) {
    auto g = WrapGrid(Words(n, false));
    return TStep([g] { Render(); });
}}) && Register({"wrap-paint-one-word", 2000, 500, 1 << 22, [](Integer n) {
    auto g = WrapGrid(Words(n, true));
    return TStep([g] { Render(); });
}}) && Register({"wrap-autosize", 2000, 500, 1 << 22, [](Integer n) {
    auto g = WrapGrid(Words(n, false));
    return TStep([g, n] {
        g->AutoSizeRow(1, 0);
        Require(g->RowHeights(1) >= n / 40 * 10, "wrap-autosize", "the row holds every wrapped line");
    });
}});

// ----------------------------------------------------------------- rows

// A grid on the window of N normal rows under a fixed one, three columns:
// the row's label "r<R>", a key of 16 values and a number falling as the
// rows go down.
std::shared_ptr<TExStringGrid> RowGrid(Integer N)
{
    auto g = NewGrid();
    g->SetColCount(3);
    g->SetRowCount(N + 1);
    for (Integer r = 1; r <= N; ++r) {
        g->SetCells(0, r, QStringLiteral("r%1").arg(r));
        g->SetCells(1, r, QStringLiteral("k%1").arg(r % 16));
        g->SetCells(2, r, QString::number(N - r));
    }
    return g;
}

// The rows shown hold their labels in order from the first normal row, and
// Hidden rows are hidden.
void RequireRows(const char* Road, TExStringGrid* G, Integer Shown, Integer Hidden)
{
    Require(G->RowCount() == Shown + 1 && G->NumHiddenRows() == Hidden, Road, "the rows shown and hidden are counted");
}

// Every K-th normal row hidden in one step (a filter's way), so that what
// is timed is only what comes after.
void HideEveryKth(TExStringGrid* G, Integer N, Integer K)
{
    TIntList rows(0, 0);
    for (Integer r = K; r <= N; r += K)
        rows.Add(r);
    G->HideRowList(&rows);
}

std::shared_ptr<TExStringGrid> EveryKthHidden(Integer N, Integer K)
{
    auto g = RowGrid(N);
    HideEveryKth(g.get(), N, K);
    return g;
}

std::shared_ptr<TExStringGrid> HalfHidden(Integer N)
{
    return EveryKthHidden(N, 2);
}

const bool hiding = Register({"rows-hide-each", 2000, 200, 1 << 20, [](Integer n) {
    // Every other row hidden one HideRow call at a time, from the top.
    auto g = RowGrid(n);
    return TStep([g, n] {
        for (Integer r = 2; r <= n; r += 2)
            g->HideRow(r);
        RequireRows("rows-hide-each", g.get(), n - n / 2, n / 2);
        Require(g->Cells(0, 2) == QStringLiteral("r3"), "rows-hide-each", "the second row shown is the third");
    });
}}) && Register({"rows-unhide-all", 2000, 200, 1 << 20, [](Integer n) {
    auto g = HalfHidden(n);
    return TStep([g, n] {
        g->UnHideRowsAll();
        RequireRows("rows-unhide-all", g.get(), n, 0);
        Require(g->Cells(0, n) == QStringLiteral("r%1").arg(n), "rows-unhide-all", "the last row is back in place");
    });
}}) && Register({"rows-unhide-range", 2000, 200, 1 << 20, [](Integer n) {
    auto g = HalfHidden(n);
    return TStep([g, n] {
        g->UnHideRows(2, n);
        RequireRows("rows-unhide-range", g.get(), n, 0);
        Require(g->Cells(0, n) == QStringLiteral("r%1").arg(n), "rows-unhide-range", "the last row is back in place");
    });
}}) && Register({"rows-unhide-each", 2000, 200, 1 << 20, [](Integer n) {
    // Each hidden row shown by its own call, from the top.
    auto g = HalfHidden(n);
    return TStep([g, n] {
        for (Integer r = 2; r <= n; r += 2)
            g->UnHideRow(r);
        RequireRows("rows-unhide-each", g.get(), n, 0);
        Require(g->Cells(0, n) == QStringLiteral("r%1").arg(n), "rows-unhide-each", "the last row is back in place");
    });
}});

// A filter that keeps the rows whose number ends in 0 to 4 (half of them).
void FilterHalf(TExStringGrid* G)
{
    G->Filter()->Clear();
    TFilterData* f = G->Filter()->Add();
    f->Column = 2;
    f->Condition = QStringLiteral("*0|*1|*2|*3|*4");
    G->ApplyFilter();
}

const bool filtering = Register({"filter-apply", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        FilterHalf(g.get());
        Require(g->NumHiddenRows() >= n / 2 - 1 && g->RowCount() < n, "filter-apply", "half the rows are filtered out");
    });
}}) && Register({"filter-remove", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    FilterHalf(g.get());
    return TStep([g, n] {
        g->RemoveLastFilter();
        RequireRows("filter-remove", g.get(), n, 0);
        Require(g->Cells(0, n) == QStringLiteral("r%1").arg(n), "filter-remove", "the last row is back in place");
    });
}});

// Nodes of four rows each, the first under the fixed row.
std::shared_ptr<TExStringGrid> NodeGrid(Integer N)
{
    auto g = RowGrid(N);
    for (Integer r = 1; r + 3 <= N; r += 4)
        g->AddNode(r, 4);
    return g;
}

const bool nodes = Register({"nodes-contract-all", 2000, 200, 1 << 20, [](Integer n) {
    auto g = NodeGrid(n);
    return TStep([g, n] {
        g->ContractAll();
        Require(g->RowCount() <= n / 4 + 2, "nodes-contract-all", "only the node rows show");
    });
}}) && Register({"nodes-expand-all", 2000, 200, 1 << 20, [](Integer n) {
    auto g = NodeGrid(n);
    g->ContractAll();
    return TStep([g, n] {
        g->ExpandAll();
        RequireRows("nodes-expand-all", g.get(), n, 0);
    });
}});

// Every third row hidden (a filter's way) before the grid is grouped.
std::shared_ptr<TExStringGrid> ThirdHidden(Integer N)
{
    return EveryKthHidden(N, 3);
}

// Grouped by Column (1 holds 16 keys; 2 a value a row, so that the header
// rows grow with the rows) with a third of the rows hidden, and ungrouped.
TStep GroupHiddenRoad(Integer N, Integer Column, const char* Road)
{
    auto g = ThirdHidden(N);
    return TStep([g, N, Column, Road] {
        g->Group(Column);
        Require(g->GroupColumn() == Column && g->NumHiddenRows() == N / 3 && g->RowCount() > N - N / 3, Road,
                "grouped, header rows among the rows shown, the rows still hidden");
    });
}

TStep UngroupHiddenRoad(Integer N, Integer Column, const char* Road)
{
    auto g = ThirdHidden(N);
    g->Group(Column);
    return TStep([g, N, Road] {
        g->UnGroup();
        Require(g->GroupColumn() <= 0 && g->RowCount() + g->NumHiddenRows() == N + 1, Road,
                "the rows are back without headers");
    });
}

const bool groupingHidden = Register({"group-hidden", 2000, 200, 1 << 20, [](Integer n) {
    return GroupHiddenRoad(n, 1, "group-hidden");
}}) && Register({"ungroup-hidden", 2000, 200, 1 << 20, [](Integer n) {
    return UngroupHiddenRoad(n, 1, "ungroup-hidden");
}}) && Register({"group-keys-hidden", 2000, 200, 1 << 20, [](Integer n) {
    return GroupHiddenRoad(n, 2, "group-keys-hidden");
}}) && Register({"ungroup-keys-hidden", 2000, 200, 1 << 20, [](Integer n) {
    return UngroupHiddenRoad(n, 2, "ungroup-keys-hidden");
}});

const bool nodesEach = Register({"nodes-expand-each", 2000, 200, 1 << 20, [](Integer n) {
    // Every node expanded by its own call, from the top.
    auto g = NodeGrid(n);
    g->ContractAll();
    return TStep([g, n] {
        for (Integer r = 1; r + 3 <= n; r += 4)
            g->ExpandNode(r);
        RequireRows("nodes-expand-each", g.get(), n, 0);
    });
}}) && Register({"nodes-click-each", 1000, 100, 1 << 18, [](Integer n) {
    // Every node's button clicked once, each scrolled to the top first.
    auto g = NodeGrid(n);
    g->ContractAll();
    return TStep([g, n] {
        for (Integer d = 1; d < g->RowCount(); ++d) {
            if (!g->IsNode(d))
                continue;
            g->SetTopRow(d);
            const TRect r = g->CellRect(0, d);
            TestInput::Click(g.get(), TPoint(r.Left + 10, (r.Top + r.Bottom) / 2));
        }
        RequireRows("nodes-click-each", g.get(), n, 0);
    });
}});

const bool grouping = Register({"group", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->Group(1);
        Require(g->GroupColumn() == 1 && g->RowCount() == n + 17, "group", "a header row above each of the 16 keys");
    });
}}) && Register({"ungroup", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    g->Group(1);
    return TStep([g, n] {
        g->UnGroup();
        Require(g->GroupColumn() <= 0 && g->RowCount() == n + 1, "ungroup", "the rows are back without headers");
    });
}});

const bool sorting = Register({"sort", 2000, 200, 1 << 20, [](Integer n) {
    // By the number, which falls as the rows go down: the last row comes first.
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->SortByColumn(2);
        Require(g->Cells(0, 1) == QStringLiteral("r%1").arg(n) && g->Cells(2, 1) == QStringLiteral("0"), "sort",
                "the row of the least number comes first");
    });
}});

// The rows of RowGrid in a shuffled order (a fixed one), filled in that
// order as a file read would: the label column holds texts of differing
// length, the key column runs of equal keys.
std::shared_ptr<TExStringGrid> ShuffledRowGrid(Integer N)
{
    std::vector<Integer> order(static_cast<size_t>(N));
    for (Integer i = 0; i < N; ++i)
        order[size_t(i)] = i + 1;
    uint32_t x = 12345;
    for (Integer i = N - 1; i > 0; --i) {
        x = x * 1103515245u + 12345u;
        std::swap(order[size_t(i)], order[size_t((x >> 8) % uint32_t(i + 1))]);
    }
    auto g = NewGrid();
    g->SetColCount(3);
    g->SetRowCount(N + 1);
    for (Integer r = 1; r <= N; ++r) {
        const Integer k = order[size_t(r - 1)];
        g->SetCells(0, r, QStringLiteral("r%1").arg(k));
        g->SetCells(1, r, QStringLiteral("k%1").arg(k % 16));
        g->SetCells(2, r, QString::number(N - k));
    }
    return g;
}

const bool sortingMore = Register({"sort-text", 2000, 200, 1 << 20, [](Integer n) {
    auto g = ShuffledRowGrid(n);
    return TStep([g, n] {
        g->Sort(0, sdAscending);
        Require(g->Cells(0, 1) == QStringLiteral("r1") && g->Cells(0, 2) == QStringLiteral("r10")
                    && g->Cells(0, n - 1) < g->Cells(0, n),
                "sort-text", "the labels are in order");
    });
}}) && Register({"sort-ties", 2000, 200, 1 << 20, [](Integer n) {
    // By the key of 16 values, ties broken by the number after it.
    auto g = ShuffledRowGrid(n);
    return TStep([g, n] {
        g->Sort(1, sdAscending);
        Require(g->Cells(1, 1) == QStringLiteral("k0") && g->Cells(1, n) == QStringLiteral("k9"), "sort-ties",
                "the keys are in order");
    });
}}) && Register({"sort-filtered", 2000, 200, 1 << 20, [](Integer n) {
    // With half the rows filtered out, which keep their places.
    auto g = ShuffledRowGrid(n);
    FilterHalf(g.get());
    return TStep([g, n] {
        g->Sort(2, sdAscending);
        Require(g->NumHiddenRows() >= n / 2 - 1, "sort-filtered", "the rows filtered out stay hidden");
    });
}});

const bool deleting = Register({"rows-delete-top", 2000, 200, 1 << 20, [](Integer n) {
    // Every row deleted one call at a time, the first normal row each time.
    auto g = RowGrid(n);
    return TStep([g, n] {
        for (Integer r = 1; r < n; ++r)
            g->RemoveRows(1, 1);
        Require(g->RowCount() == 2 && g->Cells(0, 1) == QStringLiteral("r%1").arg(n), "rows-delete-top",
                "the last row is left");
    });
}}) && Register({"rows-delete-top-sorted", 2000, 200, 1 << 20, [](Integer n) {
    // The same after a sort, with rows marked modified and disabled: the
    // order before the sort and the marks follow every row.
    auto g = RowGrid(n);
    g->SortByColumn(2);
    g->ShowModified()->SetEnabled(true);
    g->SetRowModified(n, true);
    g->SetRowEnabled(n, false);
    return TStep([g, n] {
        for (Integer r = 1; r < n; ++r)
            g->RemoveRows(1, 1);
        g->QUnSort();
        Require(g->RowCount() == 2 && g->Cells(0, 1) == QStringLiteral("r1"), "rows-delete-top-sorted",
                "the first row is left");
    });
}}) && Register({"rows-delete-top-filtered", 2000, 200, 1 << 20, [](Integer n) {
    // The same under a filter that hid half the rows: every hidden row
    // keeps its place below the rows deleted.
    auto g = RowGrid(n);
    FilterHalf(g.get());
    return TStep([g, n] {
        while (g->RowCount() > 2)
            g->RemoveRows(1, 1);
        g->RemoveLastFilter();
        Require(g->Cells(0, g->RowCount() - 1) == QStringLiteral("r%1").arg(n), "rows-delete-top-filtered",
                "the rows hidden come back after the row left");
    });
}});

// ------------------------------------------------------ blocks of rows

// Each a single call over half the rows (or a quarter), as a program that
// deletes, inserts, hides or moves a block does.
bool RowLabelsFrom(TExStringGrid* G, Integer From, Integer First, Integer Count)
{
    for (Integer i = 0; i < Count; ++i)
        if (G->Cells(0, From + i) != QStringLiteral("r%1").arg(First + i))
            return false;
    return true;
}

const bool blocks = Register({"rows-remove-block", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->RemoveRows(1, n / 2);
        Require(g->RowCount() == n - n / 2 + 1 && g->Cells(0, 1) == QStringLiteral("r%1").arg(n / 2 + 1),
                "rows-remove-block", "the rows after the block move up");
    });
}}) && Register({"rows-remove-ex-block", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->RemoveRowsEx(1, n / 2);
        Require(g->RowCount() == n - n / 2 + 1 && g->Cells(0, 1) == QStringLiteral("r%1").arg(n / 2 + 1),
                "rows-remove-ex-block", "the rows after the block move up");
    });
}}) && Register({"rows-insert-block", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->InsertRows(1, n);
        Require(g->RowCount() == 2 * n + 1 && g->Cells(0, n + 1) == QStringLiteral("r1"), "rows-insert-block",
                "the rows after the new ones move down");
    });
}}) && Register({"rows-hide-block", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->HideRows(1, n / 2);
        RequireRows("rows-hide-block", g.get(), n - n / 2, n / 2);
        Require(g->Cells(0, 1) == QStringLiteral("r%1").arg(n / 2 + 1), "rows-hide-block",
                "the first row shown follows the block");
    });
}}) && Register({"rows-remove-selected", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    g->SetSelection(TGridRect{1, 1, 2, n / 2});
    return TStep([g, n] {
        g->RemoveSelectedRows();
        Require(g->RowCount() == n - n / 2 + 1 && g->Cells(0, 1) == QStringLiteral("r%1").arg(n / 2 + 1),
                "rows-remove-selected", "the rows after the selection move up");
    });
}}) && Register({"rows-select-each", 2000, 200, 1 << 20, [](Integer n) {
    // Every other row selected by itself, as a program selects the rows
    // matching a condition.
    auto g = RowGrid(n);
    g->MouseActions()->SetDisjunctRowSelect(true);
    return TStep([g, n] {
        for (Integer r = 1; r <= n; r += 2)
            g->SetRowSelect(r, true);
        Require(g->SelectedRows()->Count() == (n + 1) / 2 && g->RowSelect(n - (n % 2 == 0 ? 1 : 0)), "rows-select-each",
                "every other row is selected");
    });
}}) && Register({"rows-unselect-each", 2000, 200, 1 << 20, [](Integer n) {
    // Every other row selected by itself, then each let go by itself in the
    // order selected (the first of the list goes each time), then the same
    // from the last selected.
    auto g = RowGrid(n);
    g->MouseActions()->SetDisjunctRowSelect(true);
    return TStep([g, n] {
        for (const bool firstFirst : {true, false}) {
            for (Integer r = 1; r <= n; r += 2)
                g->SetRowSelect(r, true);
            for (Integer i = 0; i < (n + 1) / 2; ++i)
                g->SetRowSelect(firstFirst ? 1 + 2 * i : 1 + 2 * ((n + 1) / 2 - 1 - i), false);
            Require(g->SelectedRows()->Count() == 0 && !g->RowSelect(1), "rows-unselect-each", "no row is left selected");
        }
    });
}}) && Register({"cells-select-each", 1000, 200, 8000, [](Integer n) {
    // Every other cell of the first column selected by itself, each asked
    // after, then each let go by itself in the order selected (a selected
    // cell is kept by a row of 16 bits: 8n stays within 65,535 rows).
    auto g = RowGrid(n);
    g->MouseActions()->SetDisjunctCellSelect(true);
    return TStep([g, n] {
        for (Integer r = 1; r <= n; r += 2)
            g->SetSelectedCells(1, r, true);
        Integer asked = 0;
        for (Integer r = 1; r <= n; ++r)
            asked += g->SelectedCells(1, r) ? 1 : 0;
        const Integer selected = g->SelectedCellsCount();
        for (Integer r = 1; r <= n; r += 2)
            g->SetSelectedCells(1, r, false);
        Require(asked == (n + 1) / 2 && selected == asked && g->SelectedCellsCount() == 0, "cells-select-each",
                "every other cell was selected, then none");
    });
}}) && Register({"cells-selected-count", 1000, 200, 8000, [](Integer n) {
    // The cells of a selected block counted (their list is made; 8n rows
    // stay within the 65,535 a selected cell keeps).
    auto g = RowGrid(n);
    g->SetSelection(TGridRect{1, 1, 2, n});
    return TStep([g, n] {
        Require(g->SelectedCellsCount() == 2 * n, "cells-selected-count", "every cell of the block is counted");
    });
}}) && Register({"rows-remove-selected-disjunct", 2000, 200, 1 << 20, [](Integer n) {
    // Every other row selected by itself.
    auto g = RowGrid(n);
    g->MouseActions()->SetDisjunctRowSelect(true);
    for (Integer r = 1; r <= n; r += 2)
        g->SetRowSelect(r, true);
    return TStep([g, n] {
        g->RemoveSelectedRows();
        Require(g->RowCount() == n / 2 + 1 && g->Cells(0, 1) == QStringLiteral("r2"), "rows-remove-selected-disjunct",
                "the rows not selected are left");
    });
}}) && Register({"rows-move-block", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        // A quarter of the rows from the top to the middle.
        g->MoveRows(1, n / 2, n / 4);
        Require(RowLabelsFrom(g.get(), n / 2 - n / 4, 1, n / 4) && g->Cells(0, 1) == QStringLiteral("r%1").arg(n / 4 + 1),
                "rows-move-block", "the block stands before the middle row");
    });
}});

// Every other row selected by itself, for the roads that hide or remove
// by selection (made row by row from the bottom, as clicks would add them).
std::shared_ptr<TExStringGrid> OddRowsSelected(Integer N)
{
    auto g = RowGrid(N);
    g->MouseActions()->SetDisjunctRowSelect(true);
    for (Integer r = N - (N % 2 == 0 ? 1 : 0); r >= 1; r -= 2)
        g->SetRowSelect(r, true);
    return g;
}

const bool bySelection = Register({"rows-remove-unselected", 2000, 200, 1 << 20, [](Integer n) {
    auto g = OddRowsSelected(n);
    return TStep([g, n] {
        g->RemoveUnSelectedRows();
        Require(g->RowCount() == n - n / 2 + 1 && g->Cells(0, 2) == QStringLiteral("r3"), "rows-remove-unselected",
                "the rows selected are left");
    });
}}) && Register({"rows-hide-selected", 2000, 200, 1 << 20, [](Integer n) {
    auto g = OddRowsSelected(n);
    return TStep([g, n] {
        g->HideSelectedRows();
        RequireRows("rows-hide-selected", g.get(), n / 2, n - n / 2);
        Require(g->Cells(0, 1) == QStringLiteral("r2"), "rows-hide-selected", "the rows not selected show");
    });
}}) && Register({"rows-hide-unselected", 2000, 200, 1 << 20, [](Integer n) {
    auto g = OddRowsSelected(n);
    return TStep([g, n] {
        g->HideUnSelectedRows();
        RequireRows("rows-hide-unselected", g.get(), n - n / 2, n / 2);
        Require(g->Cells(0, 2) == QStringLiteral("r3"), "rows-hide-unselected", "the rows selected show");
    });
}}) && Register({"rows-delete-top-marked", 2000, 200, 1 << 20, [](Integer n) {
    // Every row deleted one call at a time from the top, with rows selected
    // one by one: the marks go with their rows.
    auto g = OddRowsSelected(n);
    return TStep([g, n] {
        for (Integer r = 1; r < n; ++r)
            g->RemoveRows(1, 1);
        Require(g->RowCount() == 2 && g->Cells(0, 1) == QStringLiteral("r%1").arg(n)
                    && g->RowSelect(1) == (n % 2 == 1),
                "rows-delete-top-marked", "the last row is left with its mark");
    });
}}) && Register({"rows-remove-checked", 2000, 200, 1 << 20, [](Integer n) {
    // Every other row's box checked; the checked rows removed in one call.
    auto g = RowGrid(n);
    for (Integer r = 1; r <= n; ++r)
        g->AddCheckBox(1, r, r % 2 == 1, false);
    return TStep([g, n] {
        g->RemoveCheckedRows(1, true);
        Require(g->RowCount() == n / 2 + 1 && g->Cells(0, 1) == QStringLiteral("r2"), "rows-remove-checked",
                "the rows not checked are left");
    });
}}) && Register({"rows-hide-ex-block", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        g->HideRowsEx(1, n / 2);
        RequireRows("rows-hide-ex-block", g.get(), n - n / 2, n / 2);
        Require(g->Cells(0, 1) == QStringLiteral("r%1").arg(n / 2 + 1), "rows-hide-ex-block",
                "the first row shown follows the block");
    });
}}) && Register({"rows-remove-duplicates", 2000, 200, 1 << 20, [](Integer n) {
    // Half the labels twice (the second half repeats the first).
    auto g = RowGrid(n);
    for (Integer r = n / 2 + 1; r <= n; ++r)
        g->SetCells(0, r, QStringLiteral("R%1").arg(r - n / 2));
    return TStep([g, n] {
        g->RemoveDuplicates(0, false);
        Require(g->RowCount() == n / 2 + 1 && g->Cells(0, n / 2) == QStringLiteral("r%1").arg(n / 2),
                "rows-remove-duplicates", "each label is left once");
    });
}}) && Register({"rows-move-each", 2000, 200, 1 << 20, [](Integer n) {
    // The first row walked down to the last one, a row a call.
    auto g = RowGrid(n);
    return TStep([g, n] {
        for (Integer r = 1; r < n; ++r)
            g->MoveRow(r, r + 1);
        Require(g->Cells(0, n) == QStringLiteral("r1") && g->Cells(0, 1) == QStringLiteral("r2"), "rows-move-each",
                "the first row stands last");
    });
}}) && Register({"rows-insert-top-each", 2000, 200, 1 << 20, [](Integer n) {
    auto g = RowGrid(n);
    return TStep([g, n] {
        for (Integer r = 0; r < n; ++r)
            g->InsertRows(1, 1);
        Require(g->RowCount() == 2 * n + 1 && g->Cells(0, n + 1) == QStringLiteral("r1"), "rows-insert-top-each",
                "the rows after the new ones move down");
    });
}}) && Register({"nodes-contract-each", 2000, 200, 1 << 20, [](Integer n) {
    // Every node contracted by its own call, from the top.
    auto g = NodeGrid(n);
    return TStep([g, n] {
        for (Integer r = 1; r + 3 <= n; r += 4)
            g->ContractNode(r);
        Require(g->RowCount() <= n / 4 + 2, "nodes-contract-each", "only the node rows show");
    });
}}) && Register({"filter-row-each", 2000, 200, 1 << 20, [](Integer n) {
    // Each row put to the filter by its own call, from the top, as a program
    // does for the rows it changes.
    auto g = RowGrid(n);
    g->Filter()->Clear();
    TFilterData* f = g->Filter()->Add();
    f->Column = 2;
    f->Condition = QStringLiteral("*0|*1|*2|*3|*4");
    return TStep([g, n] {
        for (Integer r = 1; r < g->RowCount();) {
            const Integer before = g->RowCount();
            g->FilterRow(r);
            if (g->RowCount() == before)
                ++r;
        }
        Require(g->NumHiddenRows() == n / 2 && g->RowCount() == n - n / 2 + 1, "filter-row-each",
                "half the rows are filtered out");
    });
}}) && Register({"stats-sum-grouped", 2000, 200, 1 << 20, [](Integer n) {
    // A column summed over a grid grouped by a column of n values (a node
    // row over each row), every node contracted.
    auto g = RowGrid(n);
    g->Group(2);
    g->ContractAll();
    return TStep([g, n] {
        const double sum = g->ColumnSum(1, 1, g->RowCount() - 1);
        Require(sum >= 0 && g->NumHiddenRows() == n, "stats-sum-grouped", "the node rows are summed, their rows hidden");
    });
}}) && Register({"filter-remove-all", 2000, 200, 1 << 20, [](Integer n) {
    // Two filters, each hiding a part of the rows.
    auto g = RowGrid(n);
    FilterHalf(g.get());
    g->Filter()->Clear();
    TFilterData* f = g->Filter()->Add();
    f->Column = 1;
    f->Condition = QStringLiteral("k1*");
    g->ApplyFilter();
    return TStep([g, n] {
        g->RemoveAllFilters();
        RequireRows("filter-remove-all", g.get(), n, 0);
        Require(g->Cells(0, n) == QStringLiteral("r%1").arg(n), "filter-remove-all", "the last row is back in place");
    });
}});

// Rows of their own height (every fourth one taller), hidden and shown
// one by one: their heights go and come with them.
std::shared_ptr<TExStringGrid> TallRowGrid(Integer N)
{
    auto g = RowGrid(N);
    for (Integer r = 1; r <= N; r += 4)
        g->SetRowHeights(r, 31);
    return g;
}

const bool tall = Register({"rows-hide-each-tall", 2000, 200, 1 << 20, [](Integer n) {
    auto g = TallRowGrid(n);
    return TStep([g, n] {
        for (Integer r = 2; r <= n; r += 2)
            g->HideRow(r);
        RequireRows("rows-hide-each-tall", g.get(), n - n / 2, n / 2);
    });
}}) && Register({"rows-unhide-each-tall", 2000, 200, 1 << 20, [](Integer n) {
    auto g = TallRowGrid(n);
    HideEveryKth(g.get(), n, 2);
    return TStep([g, n] {
        for (Integer r = 2; r <= n; r += 2)
            g->UnHideRow(r);
        RequireRows("rows-unhide-each-tall", g.get(), n, 0);
        Require(g->RowHeights(1) == 31 && g->RowHeights(5) == 31 && g->RowHeights(2) != 31, "rows-unhide-each-tall",
                "each row keeps its height");
    });
}}) && Register({"rows-unhide-each-merged", 2000, 200, 1 << 20, [](Integer n) {
    // One merged area anywhere (over the first two rows' last columns).
    auto g = HalfHidden(n);
    g->MergeCells(1, 1, 2, 1);
    return TStep([g, n] {
        for (Integer r = 2; r <= n; r += 2)
            g->UnHideRow(r);
        RequireRows("rows-unhide-each-merged", g.get(), n, 0);
        Require(g->IsMergedCell(2, 1), "rows-unhide-each-merged", "the area stays merged");
    });
}});

// ------------------------------------------------------------- mini-HTML

QString Repeated(const QString& Unit, Integer N)
{
    QString s;
    s.reserve(N + Unit.size());
    while (s.size() < N)
        s += Unit;
    return s;
}

const bool html = Register({"html-tags-paint", 4000, 1000, 1 << 22, [](Integer n) {
    // Tags all along and a single blank, at the end.
    auto g = WrapGrid(Repeated(QStringLiteral("<b>ab</b><i>cd</i><u>ef</u>gh<font color=\"clRed\">ij</font>"), n)
                      + QStringLiteral(" end"));
    return TStep([g] { Render(); });
}}) && Register({"html-entities-paint", 4000, 1000, 1 << 22, [](Integer n) {
    // A run of entities without a blank nor a tag.
    auto g = WrapGrid(QStringLiteral("<b>x</b>") + Repeated(QStringLiteral("&amp;&quot;&lt;&copy;&gt;&nbsp;"), n));
    return TStep([g] { Render(); });
}});

// The search bar's highlight of "ab" in one cell holding it N / 3 times.
const bool highlight = Register({"highlight-paint", 4000, 1000, 1 << 22, [](Integer n) {
    auto g = WrapGrid(Repeated(QStringLiteral("ab "), n));
    return TStep([g, n] {
        g->HiliteButtonClick(QStringLiteral("ab"), true, false);
        Render();
        // The cell's text as the paint shows it.
        const QString shown = TExStringGrid::HilightedCellText(g->Cells(1, 1), QStringLiteral("ab"), false);
        Require(shown.count(QStringLiteral("<hi>ab</hi>")) == (n + 2) / 3, "highlight-paint", "every match is tagged");
    });
}});

} // namespace

} // namespace growth
