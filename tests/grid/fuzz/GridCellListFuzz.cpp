// Fuzz target of the grid's cell list (the counts, "cw" column widths and
// "column,row,text" lines in UTF-16), read from a stream and from a file:
// any bytes end read or refused; a refused list leaves the grid as it was, a
// read one is no bigger than its size line asks for and a file may hold, and
// what reads is written again and reads back to the same cells.
#include "CellListRoundTrip.h"
#include "GridFuzz.h"

#include "FuzzSupport.h"
#include "platform/Streams.h"

#include <exception>

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the road and the grid's settings.
    auto g = GridFuzz::Sample();
    g->SetMultilineCells(how & 2);
    g->SetSaveFixedCells(how & 4);
    const Integer rows = g->RowCount(), cols = g->ColCount();
    const QString before = GridFuzz::Snapshot(g.get());
    try {
        if (how & 1) {
            g->LoadFromFile(Fuzz::WriteFile(QStringLiteral("fuzz.cls"), data, size));
        } else {
            TMemoryStream in;
            in.Write(data, Int64(size));
            in.SetPosition(0);
            g->LoadFromStream(&in);
        }
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g.get()) == before, "a refused list leaves the grid as it was");
        return;
    }
    // The size line sets the counts, however few cells follow it (a list of
    // empty cells is only that line), up to what a file may hold; cells
    // outside them are not taken, so without it the counts stay.
    Fuzz::Require(File_Grid_Allowed(g->TotalColCount(), g->TotalRowCount())
                      || (g->ColCount() == cols && g->RowCount() == rows),
                  "no bigger grid than the size line asks for");

    // Written again, it reads back as the grid saved it.
    Fuzz::Require(GridFuzz::CellListRoundTripFault(g.get()).empty(), "a written list reads back to the same cells");
}
