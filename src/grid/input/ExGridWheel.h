#pragma once
// Zoom, column sizes kept in step with the width and the controls placed
// in cells, a part the string grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridWheel {
public:
    // Adds Delta to every column width and row height (ZoomFactor stays
    // within -10 .. 10).
    void Zoom(Integer Delta);
    void InitOrigColSizes();
    // With ColumnSize.SynchWithGrid: the columns recorded by InitOrigColSizes
    // take the grid's width in the proportions they had at FOldSize.
    void SynchColumnsWithWidth();
    // The control placed in a cell (real column, displayed row); nil when none.
    TControl* CellControls(Integer ACol, Integer ARow) const;
    void SetCellControls(Integer ACol, Integer ARow, TControl* Value);
    // Places every cell control over its cell, hidden out of view.
    void CellControlsUpdate(bool RebuildList);
    virtual void MouseWheelDone(Integer RowDelta, bool& Handled);

protected:
    ~TExGridWheel() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
