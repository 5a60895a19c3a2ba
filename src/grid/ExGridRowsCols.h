#pragma once
// Inserting, removing and hiding rows and columns of the string grid, a
// part the grid derives from. Rows are display rows; columns are real
// (hidden ones counted).

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridRowsCols {
public:
    // Display rows; columns are real (hidden ones counted).
    virtual void RemoveRows(Integer RowIndex, Integer RCount);
    virtual void DoRemoveRows(Integer RowIndex, Integer RCount);
    virtual void InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls = true);
    virtual void InsertCols(Integer ColIndex, Integer CCount);
    virtual void RemoveCols(Integer ColIndex, Integer CCount);
    void AddColumn();
    void RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked);
    void RemoveDuplicates(Integer ACol, bool DoCase);
    void RemoveSelectedRows();
    void RemoveUnSelectedRows();
    void RemoveSelectedCols();
    void RemoveUnSelectedCols();
    void HideSelectedRows();
    void HideUnSelectedRows();

protected:
    ~TExGridRowsCols() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
