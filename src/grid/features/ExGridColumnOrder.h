#pragma once
// The recorded order of the string grid's columns, a part the grid
// derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridColumnOrder {
public:
    // Records the present order: FColumnOrder = 0 .. total - 1.
    void SetColumnOrder();
    // Shows every column and moves the columns to the recorded order.
    void ResetColumnOrder();
    // Present display position of the column first at ACol (ACol when no
    // order is recorded or the column is not in it).
    Integer ColumnPosition(Integer ACol) const;
    // First-order index of the column at display position ACol (records
    // the order when none is); a position outside the record raises the
    // list's index error.
    Integer ColumnAtPosition(Integer ACol);
    // The first column whose row-0 text equals AValue exactly, -1 for none.
    Integer ColumnByHeader(const QString& AValue) const;

protected:
    ~TExGridColumnOrder() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
