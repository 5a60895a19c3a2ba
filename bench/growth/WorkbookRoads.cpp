// The grid's workbook exchange through the office suite: writing n rows of
// 10 cells to a new workbook and reading such a workbook back, and writing
// them as a table of a new word-processor document. Each call
// opens and closes a workbook in the office suite, which is most of a small
// exchange's cost; the office suite's own CPU time is counted.

#include "Growth.h"

#include <QFileInfo>

#include "grid/ExGrid.h"

namespace growth {

namespace {

constexpr Integer Fields = 10;

const bool workbook = Register({"workbook-read", 100, 20, 1 << 16, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/read%1.xlsx").arg(n);
    if (!QFileInfo::exists(file))
        FilledGrid(n, Fields)->SaveToXLS(file);
    auto g = NewGrid();
    return TStep([g, file, n] {
        g->LoadFromXLS(file);
        Require(g->RowCount() >= n && g->Cells(Fields - 1, g->RowCount() - 1) == Field(n - 1, Fields - 1), "workbook-read",
                "the last cell read is in place");
    });
}}) && Register({"workbook-write", 100, 20, 1 << 16, [](Integer n) {
    auto g = FilledGrid(n, Fields);
    const QString file = Folder() + QStringLiteral("/write.xlsx");
    return TStep([g, file] {
        g->SaveToXLS(file);
        Require(QFileInfo(file).size() > 0, "workbook-write", "the workbook is written");
    });
}}) && Register({"document-write", 20, 4, 1 << 12, [](Integer n) {
    auto g = FilledGrid(n, Fields);
    const QString file = Folder() + QStringLiteral("/write.docx");
    return TStep([g, file] {
        g->SaveToDOC(file);
        Require(QFileInfo(file).size() > 0, "document-write", "the document is written");
    });
}});

} // namespace

} // namespace growth
