#pragma once
// The per-cell colour, border, alignment, editor-kind, editability and
// check-text hooks of the string grid, which descendants override, a part
// the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridAppearance {
public:
    virtual void CanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
    virtual void SearchFooterAction(const QString& Value, Integer ACol, Integer ARow, TSearchFooterAction Action);
    virtual void ButtonClick(Integer ACol, Integer ARow);
    virtual void ExpandClick(Integer ACol, Integer ARow, bool Expanded);
    virtual void ComboCloseUp(Integer ACol, Integer ARow);
    virtual void ComboDropDown(Integer ACol, Integer ARow);
    virtual void GetCellCursor(Integer ACol, Integer ARow, Integer X, Integer Y);
    virtual void GridHint(Integer ACol, Integer ARow, QString& Hint, QString& WideHint);
    virtual void GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
    virtual void GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
    virtual void GetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void GetFormat(Integer ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix);
    virtual void GetCellEditorType(Integer ACol, Integer ARow, TEditorType& AEditor);
    virtual void GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor);
    virtual bool IsEditorNone(Integer ACol, Integer ARow);
    virtual void IsFixedCell(Integer ACol, Integer ARow, bool& IsFixed);
    virtual void DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
    virtual void IsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword);
    virtual void GetCellWordWrap(Integer ACol, Integer ARow, bool& WordWrap);
    virtual bool HasComboBox(Integer ACol, Integer ARow);
    virtual bool HasSpinEdit(Integer ACol, Integer ARow);
    virtual void GetCheckTrue(Integer ACol, Integer ARow, QString& Value);
    virtual void GetCheckFalse(Integer ACol, Integer ARow, QString& Value);
    // Fills FilterList with the values of a column's filter dropdown.
    virtual bool GetColumnFilter(Integer ACol);
    // The ReadOnly flag of the cell's properties (none: false).
    bool GetReadOnly(Integer ACol, Integer ARow) const;
    // The font a cell paints in (valid until the next call).
    TFont* GetCellFont(Integer ACol, Integer ARow);
    static TCustomForm* FindParentForm(TControl* Control);

protected:
    ~TExGridAppearance() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
    // The owner's OnGetEditorType, which both editor hooks ask.
    void AskEditorType(Integer ACol, Integer ARow, TEditorType& AEditor);
};
