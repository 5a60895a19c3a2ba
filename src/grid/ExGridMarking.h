#pragma once
// Text marking and highlighting, cell checks, fills, row and column
// selection, row marks, moving to cells and repainting them, a part the
// string grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridMarking {
public:
    static QString HilightText(bool DoCase, const QString& S, const QString& Text);
    static QString MarkText(bool DoCase, const QString& S, const QString& Text);
    static QString UnHilightText(const QString& S);
    static QString UnMarkText(const QString& S);
    // A cell's text as a highlight of Text shows it: escaped, so that it
    // reads as it is, with every match tagged; unchanged without a match.
    static QString HilightedCellText(const QString& Cell, const QString& Text, bool DoCase);
    void HilightInCell(Integer Col, Integer Row, const QString& HiText, bool DoCase);
    void HilightInCol(Integer Col, const QString& HiText, bool DoFixed, bool DoCase);
    void HilightInRow(Integer Row, const QString& HiText, bool DoFixed, bool DoCase);
    void HilightInGrid(const QString& HiText, bool DoFixed, bool DoCase);
    void UnHilightInCell(Integer Col, Integer Row);
    void UnHilightInCol(Integer Col, bool DoFixed);
    void UnHilightInRow(Integer Row, bool DoFixed);
    void UnHilightInGrid(bool DoFixed);
    void MarkInCell(Integer Col, Integer Row, const QString& HiText, bool DoCase);
    void MarkInCol(Integer Col, const QString& HiText, bool DoFixed, bool DoCase);
    void MarkInRow(Integer Row, const QString& HiText, bool DoFixed, bool DoCase);
    void MarkInGrid(const QString& HiText, bool DoFixed, bool DoCase);
    void UnMarkInCell(Integer Col, Integer Row);
    void UnMarkInCol(Integer Col, bool DoFixed);
    void UnMarkInRow(Integer Row, bool DoFixed);
    void UnMarkInGrid(bool DoFixed);
    void SetCellChecker(DAriViziveVudaDodav* Value);
    // True when no cell was changed by the checker.
    bool CheckCell(Integer Col, Integer Row);
    bool CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
    bool CheckCol(Integer Col, bool DoFixed);
    bool CheckRow(Integer Row, bool DoFixed);
    bool CheckGrid(bool DoFixed);
    void TextFill(bool DoFixed, const QString& Txt);
    void FormatFill(bool DoFixed, const QString& Fmt);
    void RandomFill(bool DoFixed, Integer Rnd);
    void LinearFill(bool DoFixed);
    bool RowSelect(Integer ARow);
    void SetRowSelect(Integer ARow, bool Value);
    bool ColSelect(Integer ACol);
    void SetColSelect(Integer ACol, bool Value);
    // Whole rows from RowIndex (cut to the rows there are): the selection,
    // or with DisjunctRowSelect each row's flag.
    void SelectRows(Integer RowIndex, Integer RCount);
    void UnSelectRows(Integer RowIndex, Integer RCount);
    void SelectCols(Integer ColIndex, Integer CCount);
    void UnSelectCols(Integer ColIndex, Integer CCount);
    void SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow);
    void ClearRowSelect();
    void ClearColSelect();
    void SelectionToRowSelect(bool AllRows);
    void SelectionToColSelect(bool AllCols);
    Integer RowSelectCount();
    Integer ColSelectCount();
    bool RowModified(Integer ARow) const;
    void SetRowModified(Integer ARow, bool Value);
    Integer ModifiedRowCount() const;
    bool RowEnabled(Integer ARow) const;
    void SetRowEnabled(Integer ARow, bool Value);
    void GotoCell(Integer ACol, Integer ARow);
    void MoveToCell(Integer ACol, Integer ARow);
    void EditCell(Integer ACol, Integer ARow);
    void SwapCells(TPoint FromCell, TPoint ToCell);
    void RepaintRow(Integer ARow);
    void RepaintCol(Integer ACol);
    void RepaintRect(TRect R);

protected:
    ~TExGridMarking() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
