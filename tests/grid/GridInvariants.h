#pragma once
// What must hold of a grid's cells after any row operation: every merged
// area lies inside the grid and every cell of it names its base, every
// covered cell lies inside its base's area, the HTML export writes a whole
// table of them, and every cell a row shows (not covered by an area) is
// that row's own.
#include "grid/ExGrid.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace gridcheck {

// An empty text when every merged area holds, else the first fault.
inline std::string MergeFaults(TExStringGrid* G)
{
    const Integer cols = G->AllColCount(), rows = G->RowCount();
    auto at = [](Integer c, Integer r) { return "(" + std::to_string(c) + "," + std::to_string(r) + ")"; };
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c) {
            if (!G->IsMergedCell(c, r))
                continue;
            const TPoint b = G->BaseCell(c, r);
            if (b.X < 0 || b.Y < 0 || b.X >= cols || b.Y >= rows)
                return "cell " + at(c, r) + " names a base outside the grid " + at(b.X, b.Y);
            if (!G->IsBaseCell(b.X, b.Y) || !G->IsMergedCell(b.X, b.Y))
                return "cell " + at(c, r) + " names " + at(b.X, b.Y) + ", which is no area's base";
            const TPoint span = G->CellSpan(b.X, b.Y);
            if (b.X + span.X >= cols || b.Y + span.Y >= rows)
                return "the area of " + at(b.X, b.Y) + " runs past the grid";
            if (c > b.X + span.X || r > b.Y + span.Y)
                return "cell " + at(c, r) + " lies outside the area of its base " + at(b.X, b.Y);
            if (c == b.X && r == b.Y)
                for (Integer j = b.Y; j <= b.Y + span.Y; ++j)
                    for (Integer i = b.X; i <= b.X + span.X; ++i)
                        if (G->BaseCell(i, j) != b)
                            return "cell " + at(i, j) + " inside the area of " + at(b.X, b.Y) + " names another base";
        }
    return {};
}

// The table the HTML export writes: an empty text when every row of it
// covers the same columns, its cells and the spans of the rows above side
// by side, none over another and none past the last row; else the first
// fault.
inline std::string HtmlFaults(TExStringGrid* G)
{
    const QStringList lines = G->SaveToHTMLString(QString()).split(QStringLiteral("\r\n"));
    auto spanOf = [](const QString& Line, const QString& Name) {
        const QString key = Name + QStringLiteral("=\"");
        const qsizetype at = Line.indexOf(key);
        return at < 0 ? 1 : Line.mid(at + key.size()).section(u'"', 0, 0).toInt();
    };
    std::vector<std::vector<bool>> taken;  // by table row, by table column
    Integer row = -1, col = 0;
    auto take = [&taken](Integer R, Integer C) {
        if (Integer(taken.size()) <= R)
            taken.resize(size_t(R) + 1);
        auto& line = taken[size_t(R)];
        if (Integer(line.size()) <= C)
            line.resize(size_t(C) + 1, false);
        const bool was = line[size_t(C)];
        line[size_t(C)] = true;
        return !was;
    };
    auto isTaken = [&taken](Integer R, Integer C) {
        return R < Integer(taken.size()) && C < Integer(taken[size_t(R)].size()) && taken[size_t(R)][size_t(C)];
    };
    for (const QString& l : lines) {
        if (l == QStringLiteral("<TR>")) {
            ++row;
            col = 0;
            if (Integer(taken.size()) <= row)
                taken.resize(size_t(row) + 1);
        } else if (l.startsWith(QStringLiteral("<TD "))) {
            while (isTaken(row, col))
                ++col;
            const Integer w = spanOf(l, QStringLiteral("COLSPAN")), h = spanOf(l, QStringLiteral("ROWSPAN"));
            for (Integer j = row; j < row + h; ++j)
                for (Integer i = col; i < col + w; ++i)
                    if (!take(j, i))
                        return "the HTML table's cell " + std::to_string(i) + " of row " + std::to_string(j)
                               + " is written twice";
            col += w;
        }
    }
    if (Integer(taken.size()) > row + 1)
        return "an HTML cell spans past the table's last row";
    for (size_t j = 0; j < taken.size(); ++j) {
        const size_t width = taken[0].size();
        const auto filled = std::count(taken[j].begin(), taken[j].end(), true);
        if (taken[j].size() != width || size_t(filled) != width)
            return "the HTML table's row " + std::to_string(j) + " covers " + std::to_string(filled) + " of "
                   + std::to_string(width) + " columns";
    }
    return {};
}

// Rows whose cells are named "<label>.<column>" (the label in column 0):
// an empty text when every such cell a row shows outside merged areas
// carries that row's label.
inline std::string RowFaults(TExStringGrid* G, Integer FirstCol = 1)
{
    for (Integer r = 0; r < G->RowCount(); ++r) {
        const QString label = G->GridCells(0, r);
        if (label.isEmpty())
            continue;
        for (Integer c = FirstCol; c < G->AllColCount(); ++c) {
            if (!G->IsBaseCell(c, r) || G->IsMergedCell(c, r))
                continue;
            // Texts without a dot are no row's own (keys shared by rows).
            const QString t = G->Cells(c, r);
            if (t.contains(u'.') && !t.startsWith(label + u'.'))
                return "row " + std::to_string(r) + " (" + label.toStdString() + ") shows \"" + t.toStdString()
                       + "\" in column " + std::to_string(c);
        }
    }
    return {};
}

} // namespace gridcheck
