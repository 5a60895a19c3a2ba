// Fuzz target of the grid's cell list (the counts, "cw" column widths and
// "column,row,text" lines in UTF-16), read from a stream and from a file:
// any bytes end read or refused; a refused list leaves the grid as it was, a
// read one makes no more rows or columns than its bytes describe, and what
// reads is written again and reads back to the same cells.
#include "GridFuzz.h"

#include "FuzzSupport.h"
#include "grid/ExUtil.h"
#include "platform/Streams.h"

#include <exception>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the road and the grid's settings.
    const std::uint8_t how = data[0];
    auto g = GridFuzz::Sample();
    g->SetMultilineCells(how & 2);
    g->SetSaveFixedCells(how & 4);
    const QString before = GridFuzz::Snapshot(g.get());
    try {
        if (how & 1) {
            g->LoadFromFile(Fuzz::WriteFile(QStringLiteral("fuzz.cls"), data + 1, size - 1));
        } else {
            TMemoryStream in;
            in.Write(data + 1, Int64(size - 1));
            in.SetPosition(0);
            g->LoadFromStream(&in);
        }
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g.get()) == before, "a refused list leaves the grid as it was");
        return 0;
    }
    // A line of the list takes at least four UTF-16 characters.
    const Integer most = Integer(size) / 8 + 2;
    Fuzz::Require(g->RowCount() <= 5 + most, "no more rows than the list describes");
    Fuzz::Require(g->TotalColCount() <= 6 + most, "no more columns than the list describes");

    // Written again (hidden columns shown, so that every stored cell is
    // written), it reads into an empty grid as the same cells.
    g->UnHideColumnsAll();
    TMemoryStream out;
    g->SaveToStream(&out);
    out.SetPosition(0);
    TExStringGrid copy(nullptr);
    copy.SetColCount(g->ColCount());
    copy.SetRowCount(g->RowCount());
    copy.SetFixedRows(g->FixedRows());
    copy.SetFixedCols(g->FixedCols());
    copy.SetMultilineCells(g->MultilineCells());
    copy.SetSaveFixedCells(g->SaveFixedCells());
    copy.LoadFromStream(&out);
    Fuzz::Require(copy.RowCount() == g->RowCount() && copy.ColCount() == g->ColCount(), "a written list keeps the counts");
    // The cells a merged area covers are written with its text. The writer
    // takes CR LF, CR and LF alike as a line break, and writes each as one.
    for (Integer r = g->SaveStartRow(); r <= g->SaveEndRow(); ++r)
        for (Integer c = g->SaveStartCol(); c <= g->SaveEndCol(); ++c)
            if (!g->IsMergedNonBaseCell(c, r))
                Fuzz::Require(NormalizeLineBreaks(copy.GetGridCell(c, r)) == NormalizeLineBreaks(g->GetGridCell(c, r)),
                              "a written list reads back to the same cells");
    return 0;
}
