#pragma once
// The cell list written and read back, as the cell-list fuzz target and the
// grid suite check it: a grid's list, written (hidden columns shown, so
// that every stored cell is written) and read into an empty grid of the
// same settings, gives the same counts and, cell by cell, the texts the
// grid saved.

#include "grid/ExGrid.h"
#include "grid/ExUtil.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Streams.h"

#include <QString>

#include <algorithm>
#include <string>

namespace GridFuzz {

// A cell's text as the list can give it back: the list writes a text's line
// breaks as characters 9 and 8 and its NULs as 1, and reads such a text by
// turning every 9, 8 and 1 back; so where a text has a line break, or a
// character 8, its tabs come back as CRs and its characters 1 as NULs. The
// line breaks are taken first: a tab before an LF comes back as a CR of its
// own, a line break more, not as half of a CR LF.
inline QString AsReadBack(const QString& Text)
{
    QString t = Text;
    if (HasLineBreak(t) || t.contains(QChar(8))) {
        t = NormalizeLineBreaks(t);
        for (QChar& c : t) {
            if (c == QChar(9))
                c = QChar(13);
            else if (c == QChar(8))
                c = QChar(10);
            else if (c == QChar(1))
                c = QChar(0);
        }
    }
    return NormalizeLineBreaks(t);
}

// An empty text when the list of G reads back as G saved it, else the
// first difference. The list carries each cell's text as the grid saves
// it, not its objects: a check box without text is written as its state's
// text (the grid's CheckTrue or CheckFalse). The cells a merged area covers
// are written with its text. The writer takes CR LF, CR and LF alike as a
// line break, and writes each as one. The cells are compared in the rows
// that hold the first 262,144 of them: a size line of a few bytes makes a
// grid of millions of empty cells, which the sanitizers take seconds to
// compare, and what a cell reads back as does not hang on its row.
inline std::string CellListRoundTripFault(TExStringGrid* G)
{
    constexpr Int64 ComparedCells = Int64(1) << 18;
    G->UnHideColumnsAll();
    TMemoryStream out;
    G->SaveToStream(&out);
    out.SetPosition(0);
    TExStringGrid copy(nullptr);
    copy.SetColCount(G->ColCount());
    copy.SetRowCount(G->RowCount());
    copy.SetFixedRows(G->FixedRows());
    copy.SetFixedCols(G->FixedCols());
    copy.SetMultilineCells(G->MultilineCells());
    copy.SetSaveFixedCells(G->SaveFixedCells());
    copy.LoadFromStream(&out);
    if (copy.RowCount() != G->RowCount() || copy.ColCount() != G->ColCount())
        return "a written list keeps the counts";
    const Int64 rowCells = std::max<Int64>(1, Int64(G->SaveEndCol()) - G->SaveStartCol() + 1);
    const Integer lastRow = Integer(std::min<Int64>(G->SaveEndRow(), G->SaveStartRow() + ComparedCells / rowCells));
    for (Integer r = G->SaveStartRow(); r <= lastRow; ++r)
        for (Integer c = G->SaveStartCol(); c <= G->SaveEndCol(); ++c) {
            if (G->IsMergedNonBaseCell(c, r))
                continue;
            QString saved;
            G->SaveCell(c, r, saved);
            if (AsReadBack(copy.GetGridCell(c, r)) != AsReadBack(saved))
                return "cell " + std::to_string(c) + "," + std::to_string(r) + " reads back as \""
                       + copy.GetGridCell(c, r).toStdString() + "\", saved as \"" + saved.toStdString() + "\"";
        }
    return {};
}

} // namespace GridFuzz
