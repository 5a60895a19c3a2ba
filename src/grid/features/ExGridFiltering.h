#pragma once
// Row filters of the string grid and the filter dropdowns of its header,
// a part the grid derives from.

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridFiltering {
public:
    TFilter* Filter() const;
    virtual bool MatchFilterRow(Integer ARow);
    void FilterRow(Integer ARow);
    void ApplyFilter();
    bool RemoveLastFilter();
    void RemoveAllFilters();
    void NarrowDown(const QString& ACondition, Integer AColumn);
    void RemoveColumnFilter(Integer ACol);
    virtual void FilterSelect(Integer ItemIndex);
    virtual void FilterCheck();
    void SetFilterActive(bool Value);
    void SetFilterDropDownRow(Integer Value);
    void SetFilterDropDownAuto(bool Value);
    // The dropdown lists (features/ExGridFilterDropDown.h), made on first use.
    TDropList* DropList();
    TDropCheckList* FilterCheckList();
    bool FilterChecked(Integer Index);
    void SetFilterChecked(Integer Index, bool Value);
    void SetFilterDropDown(const TFilterDropDown* Value);
    // A release at (X, Y) over the filter glyph of displayed cell (ACol,
    // ARow) of the filter row opens that column's dropdown; false otherwise.
    bool OpenFilterDropDown(Integer ACol, Integer ARow, Integer X, Integer Y);
    void CloseFilterDropDown();

protected:
    ~TExGridFiltering() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
