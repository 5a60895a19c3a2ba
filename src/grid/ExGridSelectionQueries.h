#pragma once
// Queries of the string grid's selection and the current cell's text, a
// part the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridSelectionQueries {
public:
    // In the disjunct cell selection (DisjunctCellSelect), else in the selected block.
    bool SelectedCells(Integer ACol, Integer ARow) const;
    void SetSelectedCells(Integer ACol, Integer ARow, bool Value);
    // Outside the disjunct mode the cell list is rebuilt from the block first.
    Integer SelectedCellsCount();
    TGridCoord SelectedCell(Integer Index) const;
    Integer SelectedRowCount();
    Integer SelectedColCount();
    // The I-th selected row, -1 past the last.
    Integer SelectedRow(Integer I);
    void ClearSelectedCells();
    void ClearModifiedRows();
    // The cell-selection check once more for the current cell.
    void Select();
    void InvalidateSelectionRect(const TGridRect& R);
    // The raw text of the current cell's base cell (real column).
    QString GetCurrentCell() const;
    void SetCurrentCell(const QString& Value);
    QString CurrentCell() const;
    // The same through the display hooks.
    virtual QString GetCurrentCellText();
    // Through the editing setter, at the base cell.
    virtual void SetCurrentCellEditText(const QString& Value);
    Cardinal VersionNr() const;
    QString VersionString() const;

protected:
    ~TExGridSelectionQueries() = default;
    // The disjunct cell list, through the one place that packs a cell into
    // its entry. A cell whose row or column does not fit 16 bits is never
    // listed: its entry would be another cell's.
    bool CellListed(Integer ACol, Integer ARow) const;
    // Adds the cell when it is missing and can be listed; true when added.
    bool ListCell(Integer ACol, Integer ARow);
    // Takes the cell out when listed; true when taken out.
    bool UnlistCell(Integer ACol, Integer ARow);
    void RepaintListedCells();
    // Lets every listed cell go, each repainted.
    void ClearListedCells();

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
