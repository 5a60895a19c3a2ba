// Selection queries, the selected text for drags, and swapping rows and
// columns with everything that belongs to them.

#include "grid/ExGrid.h"

#include "grid/ExObjLists.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/StringList.h"

// The arguments go to the rectangle in the order left column, top row, right column, bottom row.
void TExGridDataExchange::SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow)
{
    TExStringGrid& G = Grid();
    G.SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

bool TExGridDataExchange::IsSelected(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Fixed cells are never reported as selected. After that the first disjunct mode that is on
    // decides, checked in the order cell, row, column; only when none is on does the selection
    // rectangle answer.
    if (ARow < G.FixedRows() || ACol < G.FixedCols())
        return false;
    if (G.FMouseActions->DisjunctCellSelect())
        return G.CellListed(ACol, ARow);
    // With RowSelectPersistent the row flag is looked up under RealRowIndex of the row, not under
    // its display index.
    if (G.FMouseActions->DisjunctRowSelect())
        return G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(ARow) : ARow);
    if (G.FMouseActions->DisjunctColSelect())
        return G.ColSelect(ACol);
    return G.Selection().Contains(ACol, ARow);
}

QString TExGridDataExchange::SelectedText()
{
    // Builds the selected cells as rows of tab-separated fields, with CR LF between rows.
    TExStringGrid& G = Grid();
    TGridRect R = G.Selection();
    // With goRowSelect and OleEntireRows every column is taken, not only the selected range.
    if ((G.Options() & goRowSelect) != 0 && G.FDragDropSettings->OleEntireRows) {
        R.Left = 0;
        R.Right = G.ColCount() - 1;
    }
    std::vector<Integer> rows;
    // In disjunct row mode every non-fixed row whose flag is set is taken. Otherwise the rows are
    // Top through Bottom of the rectangle.
    if (G.FMouseActions->DisjunctRowSelect()) {
        for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
            if (G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r))
                rows.push_back(r);
    } else {
        for (Integer r = R.Top; r <= R.Bottom; ++r)
            rows.push_back(r);
    }
    QString s;
    for (Integer r : rows) {
        for (Integer c = R.Left; c <= R.Right; ++c) {
            // The column goes through RealColIndex; the row is read as displayed.
            QString t = G.Cells(G.RealColIndex(c), r);
            // A text holding "{\" is treated as rich text and sent as plain text.
            if (t.contains(QLatin1String("{\\")))
                t = RichTextToPlain(t);
            // Quoted as the clipboard's text, so that a drop finds one cell.
            const bool excel = LineCount(t, G.Multilinecells()) > 1 && G.ExcelClipboardFormat();
            // With ExcelClipboardFormat, a multi-line cell gets character 11 as its break inside
            // the quotes; every other cell gets LF. ClipTextRows turns character 11 back through
            // VTabToCRLF.
            s += ClipField(t, excel ? QChar(11) : QChar(10));
            if (c < R.Right)
                s += u'\t';
        }
        if (r != R.Bottom)
            s += QStringLiteral("\r\n");
    }
    return s;
}

void TExGridDataExchange::SwapColumns(Integer ACol1, Integer ACol2)
{
    TExStringGrid& G = Grid();
    // Both indexes are checked before anything moves: a column outside the
    // grid would take the other's cells with it.
    for (Integer c : {ACol1, ACol2})
        if (c < 0 || c >= G.ColCount() + G.NumHiddenColumns())
            throw DOzeDidoRivar(QStringLiteral("Invalid column %1 accessed").arg(c));
    if (ACol1 == ACol2)
        return;
    G.ColumnsAboutToMove(std::min(ACol1, ACol2));
    // An area over several columns cannot follow one of them elsewhere.
    G.SplitWideMerges(ACol1, ACol1);
    G.SplitWideMerges(ACol2, ACol2);
    G.HiddenRowCellsExchanged(ACol1, ACol2);
    // The buffer is the first index past all columns, hidden ones included. In the example above
    // that is 7, and the count grows by one to make room for it.
    const Integer buffer = G.ColCount() + G.NumHiddenColumns();
    G.SetColCount(G.ColCount() + 1);
    auto moveCol = [this](Integer From, Integer To) {
        for (Integer r = 0; r < Grid().RowCount(); ++r) {
            Grid().SetGridCell(To, r, Grid().GetGridCell(From, r));
            Grid().SetGridObject(To, r, Grid().GetGridObject(From, r));
        }
    };
    // The three moves rotate through the buffer, so neither column's cells and objects are
    // overwritten before they are copied.
    moveCol(ACol1, buffer);
    moveCol(ACol2, ACol1);
    moveCol(buffer, ACol2);
    // The buffer still holds the objects that ACol2 now holds as well. They are cleared with
    // FNilObjects raised only for this loop, before the count drops back.
    G.FNilObjects = true;
    for (Integer r = 0; r < G.RowCount(); ++r) {
        G.SetGridObject(buffer, r, nullptr);
        G.SetGridCell(buffer, r, QString());
    }
    G.FNilObjects = false;
    G.SetColCount(G.ColCount() - 1);
    const Integer w = G.ColWidths(ACol1);
    G.SetColWidths(ACol1, G.ColWidths(ACol2));
    G.SetColWidths(ACol2, w);
    // The sort column and the controls' X positions follow the swap; cells in other columns keep
    // theirs.
    if (G.FSortSettings->Column == ACol1)
        G.FSortSettings->Column = ACol2;
    else if (G.FSortSettings->Column == ACol2)
        G.FSortSettings->Column = ACol1;
    for (Integer i = 0; i < G.FControlList->Count(); ++i) {
        TControlItem* item = G.FControlList->Control(i);
        if (item->X() == ACol1)
            item->SetX(ACol2);
        else if (item->X() == ACol2)
            item->SetX(ACol1);
    }
    G.Invalidate();
}

void TExGridDataExchange::SwapRows(Integer ARow1, Integer ARow2)
{
    TExStringGrid& G = Grid();
    // Unlike columns, the row bound is RowCount alone. Each moved row still spans the hidden
    // columns too.
    for (Integer r : {ARow1, ARow2})
        if (r < 0 || r >= G.RowCount())
            throw DOzeDidoRivar(QStringLiteral("Invalid row %1 accessed").arg(r));
    if (ARow1 == ARow2)
        return;
    G.RowsAboutToMove(std::min(ARow1, ARow2));
    // An area over several rows cannot follow one of them elsewhere.
    G.SplitTallMerges(ARow1, ARow1);
    G.SplitTallMerges(ARow2, ARow2);
    // The buffer row is RowCount before the grow, the first index past the last row.
    const Integer buffer = G.RowCount();
    const Integer cols = G.ColCount() + G.NumHiddenColumns();
    G.SetRowCount(G.RowCount() + 1);
    auto moveRow = [this, cols](Integer From, Integer To) {
        for (Integer c = 0; c < cols; ++c) {
            Grid().SetGridCell(c, To, Grid().GetGridCell(c, From));
            Grid().SetGridObject(c, To, Grid().GetGridObject(c, From));
        }
    };
    moveRow(ARow1, buffer);
    moveRow(ARow2, ARow1);
    moveRow(buffer, ARow2);
    G.FNilObjects = true;
    for (Integer c = 0; c < cols; ++c) {
        G.SetGridObject(c, buffer, nullptr);
        G.SetGridCell(c, buffer, QString());
    }
    G.FNilObjects = false;
    G.SetRowCount(G.RowCount() - 1);
    const Integer h = G.RowHeights(ARow1);
    G.SetRowHeights(ARow1, G.RowHeights(ARow2));
    G.SetRowHeights(ARow2, h);
    for (Integer i = 0; i < G.FControlList->Count(); ++i) {
        TControlItem* item = G.FControlList->Control(i);
        if (item->Y() == ARow1)
            item->SetY(ARow2);
        else if (item->Y() == ARow2)
            item->SetY(ARow1);
    }
    G.Invalidate();
}

