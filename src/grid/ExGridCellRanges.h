#pragma once
// Clearing, trimming, colouring, merging and splitting ranges of the
// string grid's cells, a part the grid derives from. Rows go with every
// real column, columns over every row.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridCellRanges {
public:
    // Rows with every real column, columns over every row.
    void ClearRows(Integer RowIndex, Integer RCount);
    void ClearCols(Integer ColIndex, Integer CCount);
    // The same without fixed columns and rows (footer rows and right columns).
    void ClearNormalRows(Integer RowIndex, Integer RCount);
    void ClearNormalCols(Integer ColIndex, Integer CCount);
    void ClearNormalCells();
    void Clear();
    // Clear, and the texts kept for hidden rows too.
    void ClearAll();
    void ClearSelection();
    virtual void TrimRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
    void TrimColumn(Integer ACol);
    void TrimRow(Integer ARow);
    void TrimAll();
    void ColorRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2, TColor AColor);
    // Runs of equal texts in a column (row) become merged areas; without
    // MainMerge a run stops where the neighbours are merged differently.
    void MergeColumnCells(Integer ColIndex, bool MainMerge);
    void MergeRowCells(Integer RowIndex, bool MainMerge);
    void SplitColumnCells(Integer ColIndex);
    void SplitRowCells(Integer RowIndex);
    void SplitAllCells();
    // Every column split; the MergedColumns merged again.
    void SplitAllColumnCells();
    void RemergeColumnCells();
    // Column 2's texts appended to column 1's (with Separator); column 2 goes.
    void MergeCols(Integer ColIndex1, Integer ColIndex2, const QString& Separator);
    // The first cell whose stored text is SubStr.
    bool IsCell(const QString& SubStr, Integer& ACol, Integer& ARow);
    bool IsWideCell(Integer ACol, Integer ARow);
    // The number in a cell (0 when empty); raises DOzeDidoRivar
    // "Error at position: ..." for a text that is no number.
    double CellToReal(Integer ACol, Integer ARow);
    // The fixed and active-cell fonts follow a rescale by M / D.
    virtual void ChangeScale(Integer M, Integer D);

protected:
    ~TExGridCellRanges() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
