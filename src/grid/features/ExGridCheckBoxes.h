#pragma once
// Check boxes, radio buttons and radio groups in the string grid's cells,
// a part the grid derives from. Data check boxes keep their state in the
// cell text (CheckTrue or CheckFalse). Columns are real; rows are display
// rows, except that the state getters and setters take the real row while
// rows are hidden.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridCheckBoxes {
public:
    void AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data);
    void AddCheckBoxColumn(Integer ACol, bool DefaultState, bool DataCheckBox);
    void RemoveCheckBox(Integer ACol, Integer ARow);
    void RemoveCheckBoxColumn(Integer ACol);
    bool HasDataCheckBox(Integer ACol, Integer ARow);
    bool GetCheckBoxState(Integer ACol, Integer ARow, bool& State);
    bool SetCheckBoxState(Integer ACol, Integer ARow, bool State);
    bool SetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState State);
    bool IsChecked(Integer ACol, Integer ARow);
    // A program's toggle: read-only cells toggle too.
    bool ToggleCheckBox(Integer ACol, Integer ARow);
    virtual bool DoToggleCheckBox(Integer ACol, Integer ARow, bool CheckCanEdit);
    bool ChangeCheckBoxState(Integer ACol, Integer ARow, bool State);
    void CheckAll(Integer ACol);
    void UnCheckAll(Integer ACol);
    // Whether the client point lies in the cell's check box.
    bool IsInCheckBox(Integer ACol, Integer ARow, Integer X, Integer Y);
    bool HasDataGraphic(Integer ACol, Integer ARow);
    void AddRadioButton(Integer ACol, Integer ARow, bool State);
    void RemoveRadioButton(Integer ACol, Integer ARow);
    bool HasRadioButton(Integer ACol, Integer ARow);
    bool IsRadioButtonChecked(Integer ACol, Integer ARow);
    bool SetRadioButtonState(Integer ACol, Integer ARow, bool State);
    void AddRadioButtonColumn(Integer ACol);
    void RemoveRadioButtonColumn(Integer ACol);
    void SetRadioButtonColumnIndex(Integer ACol, Integer Index);
    Integer GetRadioButtonColumnIndex(Integer ACol);
    virtual bool DoSelectRadioButton(Integer ACol, Integer ARow, bool CheckCanEdit);
    void AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* Options);
    TStrings* CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio);
    void RemoveRadio(Integer ACol, Integer ARow);
    bool IsRadio(Integer ACol, Integer ARow);
    bool GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio);
    bool SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio);
    TStrings* GetRadioStrings(Integer ACol, Integer ARow);
    void AdvanceRadio(Integer ACol, Integer ARow, bool CheckCanEdit);
    virtual void CheckBoxChange(Integer ACol, Integer ARow, bool State);
    static TCheckBoxState BoolToCheckBoxState(bool Value);
    // Raises DOzeDidoRivar "Invalid cell" outside the real grid.
    void AddCheckBox(Integer ACol, Integer ARow, TCheckBoxState State);
    void AddTriStateCheckBoxColumn(Integer ACol, TCheckBoxState State);
    bool GetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState& State);
    // Check box (any kind), radio or button in the base cell.
    bool IsControlCell(Integer ACol, Integer ARow);
    bool HasCheckBox(Integer ACol, Integer ARow);

protected:
    ~TExGridCheckBoxes() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
