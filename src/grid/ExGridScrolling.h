#pragma once
// Proportional scrolling, column stretching, drag scrolling, listeners and
// change notifiers, fixed cells and counts of the string grid, a part the
// grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridScrolling {
public:
    void UpdateProportionalHScroll();
    void UpdateProportionalVScroll();
    // Raises DOzeDidoRivar "Stretch column index out of range".
    void StretchColumn(Integer Index);
    void StretchRightColumn();
    virtual void UpdateColumnSize(Integer ACol, Integer& AWidth);
    virtual void UpdateAutoColumnSize(Integer ACol, Integer& AWidth);
    virtual void ColumnHeadersChanging();
    void RegisterSelListener(std::shared_ptr<ITExStringGridSelect> AListener);
    void UnRegisterSelListener(const std::shared_ptr<ITExStringGridSelect>&);
    void RegisterNotifier(TGridChangeNotifier* Item);
    void UnRegisterNotifier(TGridChangeNotifier* ANotifier);
    Integer NotifierCount() const;
    bool DragScrollTimerRunning() const;
    Integer DragScrollInterval() const;
    // One tick of the drag-scroll timer.
    void DragScrollTick();
    Integer GetFixedRows() const;
    void SetFixedRowsEx(Integer Value);
    Integer GetFixedCols() const;
    void SetFixedColsEx(Integer Value);
    Integer FixedColWidth() const;
    void SetFixedColWidth(Integer Value);
    void SetFixedRowHeight(Integer Value);
    void SetDefaultRowHeightEx(Integer Value);
    void SetFixedFooters(Integer Value);
    void SetFixedRightCols(Integer Value);
    void SetDefaultAlignment(TAlignment Value);
    void SetLookupItems(const TStrings* Value);
    TColor ArrowColor() const;
    void SetArrowColor(TColor Value);

protected:
    ~TExGridScrolling() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
