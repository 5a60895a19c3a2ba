#pragma once
// Cell access by real column and real row (hidden rows included) and the
// per-cell look kept in the cell's properties, a part the string grid
// derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridCellAccess {
public:
    // By real row, hidden rows included; '' for a negative index.
    QString GetAllCells(Integer ACol, Integer ARow) const;
    // A hidden row's texts grow with empty entries until ACol exists.
    void SetAllCells(Integer ACol, Integer ARow, const QString& Value);
    // The raw stored text by real row (no hooks).
    QString AllGridCells(Integer ACol, Integer ARow) const;
    void SetAllGridCells(Integer ACol, Integer ARow, const QString& Value);
    QString AllWideCells(Integer ACol, Integer ARow) const;
    void SetAllWideCells(Integer ACol, Integer ARow, const QString& Value);
    // The user object by real row; a hidden row's object or the user object
    // of the properties kept in its slot.
    TObject* AllObjects(Integer ACol, Integer ARow) const;
    void SetAllObjects(Integer ACol, Integer ARow, TObject* Value);
    // The raw object slot by real row, hidden rows included.
    TObject* GetAllGridObjects(Integer ACol, Integer ARow) const;
    // The texts of a hidden row (one per real column), nullptr when shown.
    TStringList* HiddenRowStrings(Integer ARow) const;
    // Cells at the present position of the column first at ACol.
    QString OriginalCells(Integer ACol, Integer ARow) const;
    void SetOriginalCells(Integer ACol, Integer ARow, const QString& Value);
    QString StrippedCells(Integer ACol, Integer ARow) const;
    Integer LinesInCell(Integer ACol, Integer ARow) const;
    // The width of a real column 0 .. 512: the remembered width of a hidden
    // one; writing a shown one also sets its displayed width. Raises
    // DOzeDidoRivar for a column outside the table.
    Integer AllColWidths(Integer ACol) const;
    void SetAllColWidths(Integer ACol, Integer Value);
    Integer AllColCount() const;
    Integer AllRowCount() const;
    // Per-cell look kept in the cell's properties: the getters answer the
    // default and create nothing (WordWraps excepted), the setters create
    // the properties, store and repaint the cell.
    TColor Colors(Integer ACol, Integer ARow) const;
    void SetColors(Integer ACol, Integer ARow, TColor Value);
    TColor ColorsTo(Integer ACol, Integer ARow) const;
    void SetColorsTo(Integer ACol, Integer ARow, TColor Value);
    TCellGradientDirection Gradients(Integer ACol, Integer ARow) const;
    void SetGradients(Integer ACol, Integer ARow, TCellGradientDirection Value);
    TColor FontColors(Integer ACol, Integer ARow) const;
    void SetFontColors(Integer ACol, Integer ARow, TColor Value);
    TFontStyles FontStyles(Integer ACol, Integer ARow) const;
    void SetFontStyles(Integer ACol, Integer ARow, TFontStyles Value);
    Integer FontSizes(Integer ACol, Integer ARow) const;
    void SetFontSizes(Integer ACol, Integer ARow, Integer Value);
    QString FontNames(Integer ACol, Integer ARow) const;
    void SetFontNames(Integer ACol, Integer ARow, const QString& Value);
    // Name, size, style and colour of AFont.
    void SetFonts(Integer ACol, Integer ARow, const TFont* AFont);
    TAlignment Alignments(Integer ACol, Integer ARow) const;
    void SetAlignments(Integer ACol, Integer ARow, TAlignment Value);
    bool ReadOnly(Integer ACol, Integer ARow) const;
    void SetReadOnly(Integer ACol, Integer ARow, bool Value);
    bool WordWraps(Integer ACol, Integer ARow);
    void SetWordWraps(Integer ACol, Integer ARow, bool Value);
    // Row-wide colours over the columns FixedCols .. AllColCount - 1; clNone
    // takes that colour back (the cells keep their other settings) and frees
    // the properties left holding nothing.
    void SetRowColor(Integer ARow, TColor Value);
    void SetRowColorTo(Integer ARow, TColor Value);
    void SetRowFontColor(Integer ARow, TColor Value);
    // The wide text of a cell (cell texts are UTF-16 already).
    QString WideCells(Integer ACol, Integer ARow) const;
    void SetWideCells(Integer ACol, Integer ARow, const QString& Value);
    // Also remembered as the cursor restored after hover changes.
    void SetGridCursor(TCursor Value);
    // Stored, then the present bounds applied again (whole rows).
    void SetIntegralHeightEx(bool Value);

protected:
    ~TExGridCellAccess() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
