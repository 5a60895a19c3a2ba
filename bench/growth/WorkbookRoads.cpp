// The grid's workbook exchange through the office suite: writing n rows of
// 10 cells to a new workbook and reading such a workbook back. Each call
// opens and closes a workbook in the office suite, which is most of a small
// exchange's cost; the office suite's own CPU time is counted.

#include "Growth.h"

#include <QFileInfo>

#include "grid/ExGrid.h"

namespace growth {

namespace {

constexpr Integer Fields = 10;

std::shared_ptr<TExStringGrid> Filled(Integer Rows)
{
    auto g = std::make_shared<TExStringGrid>(nullptr);
    g->SetColCount(Fields);
    g->SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r)
        for (Integer c = 0; c < Fields; ++c)
            g->SetCells(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    return g;
}

const bool workbook = Register({"workbook-read", 100, 20, 1 << 16, [](Integer n) {
    const QString file = Folder() + QStringLiteral("/read%1.xlsx").arg(n);
    if (!QFileInfo::exists(file))
        Filled(n)->SaveToXLS(file);
    auto g = NewGrid();
    return TStep([g, file, n] {
        g->LoadFromXLS(file);
        Require(g->RowCount() >= n && g->Cells(Fields - 1, g->RowCount() - 1) == QStringLiteral("r%1c%2").arg(n - 1).arg(Fields - 1),
                "workbook-read", "the last cell read is in place");
    });
}}) && Register({"workbook-write", 100, 20, 1 << 16, [](Integer n) {
    auto g = Filled(n);
    const QString file = Folder() + QStringLiteral("/write.xlsx");
    return TStep([g, file] {
        g->SaveToXLS(file);
        Require(QFileInfo(file).size() > 0, "workbook-write", "the workbook is written");
    });
}});

} // namespace

} // namespace growth
