/*
 * Declares the part of the string grid that sizes columns and rows and numbers cells. Its
 * protected destructor prevents deletion through this base, and the private Grid() reaches the
 * grid that derives from it.
 */
#pragma once
// Sizing the string grid's columns and rows to their contents and
// numbering them, a part the grid derives from.

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridAutoSize {
public:
    void AutoSizeCol(Integer ACol, Integer Padding);
    void AutoSizeColumns(bool DoFixedCols, Integer Padding);
    void AutoSizeRow(Integer ARow, Integer Padding);
    void AutoSizeRows(bool DoFixedRows, Integer Padding);
    void AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY);
    void AutoFitColumns(bool DoFixedCells);
    void SizeToCols();
    void SizeToRows();
    void SizeToCells();
    void AutoNumberCol(Integer ACol);
    void AutoNumberRow(Integer ARow);
    // The Do variants take the grow-only flag explicitly; AutoSizeCol and AutoSizeRow pass the
    // grid's SizeGrowOnly to them and add padding afterwards.
    void DoAutoSizeCol(Integer ACol, bool GrowOnly);
    void DoAutoSizeRow(Integer ARow, bool GrowOnly, Integer Padding);
    void SizeRowToLines(Integer ARow, Integer Lines, Integer Extra);
    Integer GetRowLineCount(Integer ARow);
    Integer GetXPadding() const;
    Integer GetYPadding() const;
    Integer MaxColumnLineLength(Integer ACol);

protected:
    ~TExGridAutoSize() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
