// Fuzz target of the grid's cell block stream on the three roads it comes
// in by: a file, the clipboard's "TExStringGrid Cells" format pasted at a
// cell, and a drop of that format on the grid's window. Whatever the block
// holds, it is read or refused with a stream error; a refused block leaves
// the grid as it was, a read one makes no more rows or columns than its
// bytes can describe, and what reads from a file is written again and reads
// back to the same cells.
#include "GridFuzz.h"

#include "FuzzSupport.h"
#include "grid/exchange/ExGridExchange.h"
#include "platform/Clipboard.h"
#include "platform/Form.h"
#include "platform/Streams.h"

#include <QMimeData>

#include <exception>
#include <memory>

namespace {

TForm* Window = nullptr;

// Each cell record takes at least this many bytes, so a block of N bytes
// may place at most N / this cells beyond the grid (and the full-grid
// header's counts are bounded the same way).
constexpr Integer Cell_Bytes = 8;

void CheckBounded(TExStringGrid* g, Integer Rows, Integer Cols, std::size_t Size)
{
    const Integer most = Integer(Size / Cell_Bytes) + 2;
    Fuzz::Require(g->RowCount() <= std::max(Rows, 2) * 2 + most, "no more rows than the block describes");
    Fuzz::Require(g->TotalColCount() <= std::max(Cols, 2) * 2 + most, "no more columns than the block describes");
}

void FromFile(const std::uint8_t* data, std::size_t size)
{
    static auto* kept = new GridFuzz::TKeptGrid([] { return GridFuzz::Sample(); });
    TExStringGrid* sample = kept->Get();
    const QString path = Fuzz::WriteFile(QStringLiteral("fuzz.cells"), data, size);
    try {
        sample->LoadFromBinFile(path);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(sample) == kept->Before(), "a refused file leaves the grid as it was");
        return;
    }
    const std::unique_ptr<TExStringGrid> g = kept->Take();
    CheckBounded(g.get(), 5, 6, size);
    // What was read is written whole and reads back to the same cells (a
    // record keeps 16 bits of its position).
    if (g->SaveStartCol() != 0 || g->SaveStartRow() != 0 || g->RowCount() > 0xFFFF || g->ColCount() > 0xFFFF)
        return;
    TMemoryStream out;
    g->SaveToBinStream(&out);
    out.SetPosition(0);
    TExStringGrid copy(nullptr);
    copy.LoadFromBinStream(&out);
    Fuzz::Require(copy.RowCount() == g->RowCount() && copy.ColCount() == g->ColCount(), "a written block keeps the counts");
    for (Integer r = 0; r < g->RowCount(); ++r)
        for (Integer c = 0; c < g->ColCount(); ++c)
            if (!g->IsMergedNonBaseCell(c, r))
                Fuzz::Require(copy.Cells(c, r) == g->Cells(c, r), "a written block reads back to the same cells");
}

void FromClipboard(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    static auto* kept = new GridFuzz::TKeptGrid([] { return GridFuzz::Sample(); });
    TExStringGrid* g = kept->Get();
    TNavigation* nav = g->Navigation();
    nav->SetAllowFmtClipboard(true);
    nav->SetAllowClipboardRowGrow(how & 4);
    nav->SetAllowClipboardColGrow(how & 8);
    nav->SetClipboardPasteAction((how & 0x10) ? paInsert : paReplace);
    Clipboard()->Clear();
    Clipboard()->AddFormat(QStringLiteral("TExStringGrid Cells"),
                           QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Integer rows = 0, cols = 0;
    try {
        g->PasteFromClipboardAt(1 + ((how >> 5) & 1), 1 + ((how >> 6) & 1), rows, cols);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g) == kept->Before(), "a refused paste leaves the grid as it was");
        return;
    }
    CheckBounded(kept->Take().get(), 5, 6, size);
}

// The sample's cells in a grid on the window that takes drops.
std::unique_ptr<TExStringGrid> DropGrid()
{
    auto g = std::make_unique<TExStringGrid>(Window);
    {
        auto sample = GridFuzz::Sample();
        TMemoryStream block;
        sample->SaveToBinStream(&block);
        block.SetPosition(0);
        g->LoadFromBinStream(&block);
    }
    g->SetParent(Window);
    g->SetBounds(0, 0, 400, 200);
    g->DragDropSettings()->SetOleDropTarget(true);
    return g;
}

void FromDrop(const std::uint8_t* data, std::size_t size)
{
    static auto* kept = new GridFuzz::TKeptGrid(DropGrid);
    TExStringGrid* g = kept->Get();
    QByteArray block(8, '\0');
    const std::uint32_t n = std::uint32_t(size);
    for (int i = 0; i < 4; ++i)
        block[i] = char((n >> (8 * i)) & 0xFF);
    block.append(reinterpret_cast<const char*>(data), qsizetype(size));
    QMimeData mime;
    mime.setData(ClipboardFormatMime(QStringLiteral("TExStringGrid Cells")), block);
    const TRect cell = g->CellRect(2, 2);
    const TPoint at = g->ClientToScreen(TPoint(cell.Left + 2, cell.Top + 2));
    Integer effect = DROPEFFECT_COPY;
    TGridDropTarget* target = g->OleDropTargetObject();
    Fuzz::Require(target != nullptr, "the grid takes drops");
    try {
        target->DragEnter(&mime, MK_LBUTTON, at, effect);
        target->Drop(&mime, 0, at, effect);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g) == kept->Before(), "a refused drop leaves the grid as it was");
        // The drag is over for the grid that is kept.
        target->DragLeave();
        return;
    }
    CheckBounded(kept->Take().get(), 5, 6, size);
}

} // namespace

void Fuzz::SetUp()
{
    Fuzz::AnswerBoxes();
    Window = new TForm(nullptr);
    Window->SetBounds(0, 0, 420, 220);
    Window->Show();
}

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the road and, for a paste, the grid's settings.
    switch (how & 3) {
    case 0:
    case 3: FromFile(data, size); break;
    case 1: FromClipboard(how, data, size); break;
    case 2: FromDrop(data, size); break;
    }
    DialogSeam::Clear();
}
