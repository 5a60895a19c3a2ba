#pragma once
// Grouping the string grid's rows by a column, with summary rows, a part
// the grid derives from. Columns are real. Grouping sorts by the column
// (AutoSortForGrouping), puts a header node above every run of equal
// values, takes the column out and adds summary rows with Grouping.Summary.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridGrouping {
public:
    virtual void Group(Integer Colindex);
    virtual void UnGroup();
    virtual void SubGroup(Integer Colindex);
    virtual void SubUnGroup(Integer Colindex);
    // -1 ungroups, above 0 groups by that column, 0 does nothing.
    void SetGroupColumn(Integer Value);
    // One aggregate per expanded group into its summary row (header row
    // without summaries): 1 sum, 2 average, 3 minimum, 4 maximum, 5 count,
    // 6 OnGroupCalc, 7 distinct texts, 8 standard deviation.
    void GroupCalc(Integer ACol, Integer Method);
    void GroupSum(Integer Colindex);
    void GroupAvg(Integer Colindex);
    void GroupMin(Integer Colindex);
    void GroupMax(Integer Colindex);
    void GroupCount(Integer Colindex);
    void GroupCustomCalc(Integer Colindex);
    void GroupDistinct(Integer Colindex);
    void GroupStdDev(Integer Colindex);

protected:
    ~TExGridGrouping() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
