#pragma once
// The shown cells of a grid as one text with its counts, to see that an
// operation that failed changed nothing.
#include "grid/ExGrid.h"

#include <QString>

inline QString GridSnapshot(TExStringGrid* G)
{
    QString s = QStringLiteral("%1x%2|").arg(G->ColCount()).arg(G->RowCount());
    for (Integer r = 0; r < G->RowCount(); ++r)
        for (Integer c = 0; c < G->ColCount(); ++c)
            s += G->Cells(c, r) + u'|';
    return s;
}
