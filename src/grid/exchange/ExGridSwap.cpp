// Selection queries, the selected text for drags, and swapping rows and
// columns with everything that belongs to them.

#include "grid/ExGrid.h"

#include "grid/ExObjLists.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/StringList.h"

// Selects rectangles, tells whether a cell is selected under each mouse-selection mode, builds the
// tab-separated text a drag carries, and swaps two columns or two rows. IsSelected and
// SelectedText agree on disjunct row selection: a row is tested through RealRowIndex when that
// selection is persistent, and such a row replaces the rectangle's rows. Each swap adds one spare
// line past every held one, including hidden columns. It moves the first line into the spare, the
// second into the first and the spare into the second, then clears and drops the spare. Last it
// swaps what belongs to the two lines: widths or heights, control positions and, for columns, the
// sort column.
void TExStringGrid::SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow)
{
    SetSelection(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

bool TExStringGrid::IsSelected(Integer ACol, Integer ARow)
{
    // Fixed cells are never selected, in any mode.
    if (ARow < FixedRows() || ACol < FixedCols())
        return false;
    if (FMouseActions->DisjunctCellSelect())
        return FSelectedCells->HasValue(ARow * 65536 + (ACol & 0xFFFF));
    if (FMouseActions->DisjunctRowSelect())
        return RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(ARow) : ARow);
    if (FMouseActions->DisjunctColSelect())
        return ColSelect(ACol);
    return Selection().Contains(ACol, ARow);
}

QString TExStringGrid::SelectedText()
{
    TGridRect R = Selection();
    // With row selection and OleEntireRows, each dragged row spans every column from 0, not only
    // the selected ones.
    if ((Options() & goRowSelect) != 0 && FDragDropSettings->OleEntireRows) {
        R.Left = 0;
        R.Right = ColCount() - 1;
    }
    std::vector<Integer> rows;
    // In disjunct row mode the rows are every selected row below the fixed ones, in grid order;
    // otherwise they are the selection's rows, Top to Bottom.
    if (FMouseActions->DisjunctRowSelect()) {
        for (Integer r = FixedRows(); r < RowCount(); ++r)
            if (RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r))
                rows.push_back(r);
    } else {
        for (Integer r = R.Top; r <= R.Bottom; ++r)
            rows.push_back(r);
    }
    QString s;
    for (Integer r : rows) {
        for (Integer c = R.Left; c <= R.Right; ++c) {
            // c counts displayed columns; RealColIndex maps it to the column whose text is read.
            QString t = Cells(RealColIndex(c), r);
            // Text holding "{\" is taken as rich text and sent as its plain text.
            if (t.contains(QLatin1String("{\\")))
                t = RichTextToPlain(t);
            // Quoted as the clipboard's text, so that a drop finds one cell.
            const bool excel = LineCount(t, Multilinecells()) > 1 && ExcelClipboardFormat();
            // A cell of more than one line in the spreadsheet clipboard form writes its breaks as
            // character 11; any other cell writes them as LF.
            s += ClipField(t, excel ? QChar(11) : QChar(10));
            if (c < R.Right)
                s += u'\t';
        }
        // A CR LF follows each row except the one whose index is the selection's Bottom.
        if (r != R.Bottom)
            s += QStringLiteral("\r\n");
    }
    return s;
}

void TExStringGrid::SwapColumns(Integer ACol1, Integer ACol2)
{
    // Both indexes are checked before anything moves: a column outside the
    // grid would take the other's cells with it.
    for (Integer c : {ACol1, ACol2})
        if (c < 0 || c >= ColCount() + NumHiddenColumns())
            throw DOzeDidoRivar(QStringLiteral("Invalid column %1 accessed").arg(c));
    // Equal indexes are valid but leave the grid untouched.
    if (ACol1 == ACol2)
        return;
    // The spare is the index just past all columns, hidden ones counted: with 5 columns and none
    // hidden, swapping 1 and 3 moves 1 to 5, 3 to 1 and 5 to 3.
    const Integer buffer = ColCount() + NumHiddenColumns();
    SetColCount(ColCount() + 1);
    auto moveCol = [this](Integer From, Integer To) {
        for (Integer r = 0; r < RowCount(); ++r) {
            SetGridCell(To, r, GetGridCell(From, r));
            // The object moves with the text, so a cell's graphic follows its column.
            SetGridObject(To, r, GetGridObject(From, r));
        }
    };
    moveCol(ACol1, buffer);
    moveCol(ACol2, ACol1);
    moveCol(buffer, ACol2);
    // FNilObjects is set only while the spare's objects are reset to null and its texts emptied,
    // and it is cleared before the spare column goes.
    FNilObjects = true;
    for (Integer r = 0; r < RowCount(); ++r) {
        SetGridObject(buffer, r, nullptr);
        SetGridCell(buffer, r, QString());
    }
    FNilObjects = false;
    SetColCount(ColCount() - 1);
    // Widths are swapped after the cells, so each width stays with its data.
    const Integer w = ColWidths(ACol1);
    SetColWidths(ACol1, ColWidths(ACol2));
    SetColWidths(ACol2, w);
    // A sort on either column follows that column's data to its new place.
    if (FSortSettings->Column == ACol1)
        FSortSettings->Column = ACol2;
    else if (FSortSettings->Column == ACol2)
        FSortSettings->Column = ACol1;
    // Controls placed in either column move with it; controls elsewhere keep their column.
    for (Integer i = 0; i < FControlList->Count(); ++i) {
        TControlItem* item = FControlList->Control(i);
        if (item->X() == ACol1)
            item->SetX(ACol2);
        else if (item->X() == ACol2)
            item->SetX(ACol1);
    }
    Invalidate();
}

void TExStringGrid::SwapRows(Integer ARow1, Integer ARow2)
{
    // Rows are checked against RowCount alone, before anything moves.
    for (Integer r : {ARow1, ARow2})
        if (r < 0 || r >= RowCount())
            throw DOzeDidoRivar(QStringLiteral("Invalid row %1 accessed").arg(r));
    if (ARow1 == ARow2)
        return;
    // RowsAboutToMove is told the first row the swap touches, before any row changes.
    RowsAboutToMove(std::min(ARow1, ARow2));
    const Integer buffer = RowCount();
    // Every held column, hidden ones too, moves with the row.
    const Integer cols = ColCount() + NumHiddenColumns();
    SetRowCount(RowCount() + 1);
    auto moveRow = [this, cols](Integer From, Integer To) {
        for (Integer c = 0; c < cols; ++c) {
            SetGridCell(c, To, GetGridCell(c, From));
            SetGridObject(c, To, GetGridObject(c, From));
        }
    };
    moveRow(ARow1, buffer);
    moveRow(ARow2, ARow1);
    moveRow(buffer, ARow2);
    // As for columns, the flag is raised only around clearing the spare row.
    FNilObjects = true;
    for (Integer c = 0; c < cols; ++c) {
        SetGridObject(c, buffer, nullptr);
        SetGridCell(c, buffer, QString());
    }
    FNilObjects = false;
    SetRowCount(RowCount() - 1);
    const Integer h = RowHeights(ARow1);
    SetRowHeights(ARow1, RowHeights(ARow2));
    SetRowHeights(ARow2, h);
    // Controls placed in either row move with it.
    for (Integer i = 0; i < FControlList->Count(); ++i) {
        TControlItem* item = FControlList->Control(i);
        if (item->Y() == ARow1)
            item->SetY(ARow2);
        else if (item->Y() == ARow2)
            item->SetY(ARow1);
    }
    Invalidate();
}

