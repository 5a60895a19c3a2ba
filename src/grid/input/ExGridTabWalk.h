#pragma once
// The Tab walk over the string grid's cells that may be entered, a part
// the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridTabWalk {
public:
    // One Tab (or with Backwards a Shift+Tab) step over the cells that may be
    // entered; false when Tab went on to the parent form.
    bool TabToNextCell(bool Backwards);
    // Closes the open editor, gives the grid the focus and tabs on.
    void TabOutOfEditor(bool Backwards);
    // Right fixed columns that are shown.
    Integer VisibleFixedRightCols() const;
    // Editable (editing grid) or not fixed, as OnSelectCell leaves it.
    bool CanEnterCell(Integer ACol, Integer ARow);
    // First (last) column of the row that CanEnterCell accepts, -1 for none.
    Integer FirstEnterableCol(Integer ARow);
    Integer LastEnterableCol(Integer ARow);
    virtual void GotoFirstRow();
    // A click on the cell that the program's mouse events do not see.
    void SimulateCellClick(Integer ACol, Integer ARow);

protected:
    ~TExGridTabWalk() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
