// Fuzz target of the grid's CSV reader: any file, read or inserted with the
// delimiter found or given, ends read or refused; a refused file leaves the
// grid as it was, and a read one makes no more rows or columns than the
// file has lines and fields.
#include "GridFuzz.h"

#include "FuzzSupport.h"

#include <exception>

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses how the grid reads.
    auto g = GridFuzz::Sample();
    if (how & 1)
        g->SetDelimiter(QChar(u';'));
    g->SetJavaCSV(how & 2);
    g->SetLoadFirstRow(!(how & 4));
    g->SetSaveHiddenCells(how & 8);
    const bool insert = how & 0x10;
    const Integer maxRows = (how & 0x20) ? Integer(how >> 6) + 1 : -1;
    const Integer rows = g->RowCount(), cols = g->TotalColCount();
    const QString before = GridFuzz::Snapshot(g.get());

    const QString path = Fuzz::WriteFile(QStringLiteral("fuzz.csv"), data, size);
    try {
        if (insert)
            g->InsertFromCSV(path, maxRows);
        else
            g->LoadFromCSV(path, maxRows);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g.get()) == before, "a refused file leaves the grid as it was");
        return;
    }
    Fuzz::Require(g->Delimiter() == ((how & 1) ? QChar(u';') : QChar(0)), "the grid's delimiter is kept");
    const Integer lines = Integer(size) + 1;
    Fuzz::Require(g->RowCount() <= rows + lines + 1, "no more rows than lines");
    Fuzz::Require(g->TotalColCount() <= cols + lines + 1, "no more columns than fields");
}
