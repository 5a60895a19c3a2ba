// Fuzz target of the grid's CSV reader: any file, read or inserted with the
// delimiter found or given, ends read or refused; a refused file leaves the
// grid as it was, and a read one makes no more rows or columns than the
// file has lines and fields.
#include "GridFuzz.h"

#include "FuzzSupport.h"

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
    // The first byte chooses how the grid reads.
    const std::uint8_t how = data[0];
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

    const QString path = Fuzz::WriteFile(QStringLiteral("fuzz.csv"), data + 1, size - 1);
    try {
        if (insert)
            g->InsertFromCSV(path, maxRows);
        else
            g->LoadFromCSV(path, maxRows);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g.get()) == before, "a refused file leaves the grid as it was");
        return 0;
    }
    Fuzz::Require(g->Delimiter() == ((how & 1) ? QChar(u';') : QChar(0)), "the grid's delimiter is kept");
    const Integer lines = Integer(size) + 1;
    Fuzz::Require(g->RowCount() <= rows + lines + 1, "no more rows than lines");
    Fuzz::Require(g->TotalColCount() <= cols + lines + 1, "no more columns than fields");
    return 0;
}
