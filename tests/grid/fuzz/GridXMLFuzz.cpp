// Fuzz target of the grid's XML import: any file, read with or without a
// row per level and the field names, ends read or refused; a refused file
// leaves the grid as it was, and a read one makes no more rows or columns
// than the file has elements and attributes.
#include "GridFuzz.h"

#include "FuzzSupport.h"

#include <exception>

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses how the grid reads.
    auto g = GridFuzz::Sample();
    g->SetSaveFixedCells(how & 4);
    g->SetSaveFixedRows(how & 8);
    g->SetQuoteEmptyCells(how & 0x10);
    const Integer rows = g->RowCount(), cols = g->TotalColCount();
    const QString before = GridFuzz::Snapshot(g.get());
    const QString path = Fuzz::WriteFile(QStringLiteral("fuzz.xml"), data, size);
    try {
        g->LoadFromXML(path, how & 1, how & 2);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g.get()) == before, "a refused file leaves the grid as it was");
        return;
    }
    // Every cell comes from an element or an attribute, each several bytes.
    const Integer most = Integer(size) / 2 + 2;
    Fuzz::Require(g->RowCount() <= rows + most, "no more rows than elements");
    Fuzz::Require(g->TotalColCount() <= cols + most, "no more columns than elements and attributes");
}
