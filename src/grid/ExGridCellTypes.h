#pragma once
// Cell types and graphics, typed cell access and the header texts of the
// string grid, a part the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridCellTypes {
public:
    // The cell's TCellGraphic (real column); with HotmailRowSelect, column 0
    // answers the grid's shared row check box.
    virtual TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow);
    TCellGraphic* CellGraphics(Integer ACol, Integer ARow);
    // The shared descriptor lent to a cell of real row ARow that has none of
    // its own (the row check box; the column grid's data check boxes), nil
    // when the cell gets none. Reached for hidden rows.
    virtual TCellGraphic* LentCellGraphic(Integer ACol, Integer ARow);
    virtual TCellType GetCellType(Integer ACol, Integer ARow);
    TCellType CellTypes(Integer ACol, Integer ARow);
    TCellGraphic* CreateCellGraphic(Integer ACol, Integer ARow);
    bool RemoveCellGraphic(Integer ACol, Integer ARow);
    bool RemoveCellGraphicOfType(Integer ACol, Integer ARow, TCellType CellType);
    // Width (X) and height (Y) of the cell's graphic.
    TPoint GetCellGraphicSize(Integer ACol, Integer ARow);
    virtual TPoint CalcCellGraphicSize(Integer ACol, Integer ARow, Integer FreeHeight);
    // The graphic's size when measured in Width x Height at Scale (printing).
    virtual TPoint CalcCellGraphicSizeAt(Integer ACol, Integer ARow, Integer Width, Integer Height, double Scale);
    // The picture, icon or image-list index of a bitmap, icon or image-list
    // cell (a sort key of picture columns), -1 for the others.
    Integer GetCellImageKey(Integer ACol, Integer ARow);
    bool IsSortIndicatorCell(Integer ACol, Integer ARow);
    // Typed views of the cell text; the getters raise DOzeDidoRivar for a
    // text that is no number, the date and time getters EConvertError.
    Integer Ints(Integer ACol, Integer ARow);
    void SetInts(Integer ACol, Integer ARow, Integer Value);
    Integer AllInts(Integer ACol, Integer ARow);
    void SetAllInts(Integer ACol, Integer ARow, Integer Value);
    double Floats(Integer ACol, Integer ARow);
    void SetFloats(Integer ACol, Integer ARow, double Value);
    double AllFloats(Integer ACol, Integer ARow);
    void SetAllFloats(Integer ACol, Integer ARow, double Value);
    TDateTime Dates(Integer ACol, Integer ARow);
    void SetDates(Integer ACol, Integer ARow, TDateTime Value);
    TDateTime Times(Integer ACol, Integer ARow);
    void SetTimes(Integer ACol, Integer ARow, TDateTime Value);
    QString CtrlVal(Integer ACol, Integer ARow, const QString& ID);
    void SetCtrlVal(Integer ACol, Integer ARow, const QString& ID, const QString& Value);
    virtual void GetFloatFormat(Integer ACol, Integer ARow, QString& Format);
    QString Version() const;
    Integer GetPrintColWidth(Integer ACol) const;
    Integer GetPrintColOffset(Integer ACol) const;
    void SetColumnHeaders(const TStrings* Value);
    void SetRowHeaders(const TStrings* Value);
    void ShowColumnHeaders();
    void ClearColumnHeaders();
    void ShowRowHeaders();
    void ClearRowHeaders();

protected:
    ~TExGridCellTypes() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
