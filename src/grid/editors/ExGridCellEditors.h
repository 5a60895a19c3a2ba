#pragma once
// Showing, finishing and reaching the string grid's cell editors: the
// special editor of a cell, the combo list, the special editors made on
// first use, rich-text cells, the controls of mini-HTML cells and the
// fixed cells' editors; a part the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TEditLink;
class TExInplaceEdit;
class TGridSpin;
class TGridDatePicker;
class TGridDateTimePicker;
class TGridEditBtn;
class TGridUnitEditBtn;
class TGridButton;
class TGridTransEdit;
class TGridTransCombo;
class TControlEdit;
class TControlCombo;
class TExRichEdit;
class TRichEdit;
class TGridTrackbarDropDown;
class TGridMemoDropDown;
class TGridCalculatorDropDown;
class TGridTimepickerDropDown;
class TGridDetailPickerDropDown;
class TGridGridDropDown;
class TGridExGridDropDown;
class TGridColorDropDown;
class TGridImageDropDown;
class TExStringGrid;

class TExGridCellEditors {
public:
    // The special editor of the displayed cell: placed, filled and shown.
    void ShowCellEditor(Integer ACol, Integer ARow);
    // Closes the special editor and writes its value (displayed column).
    void FinishCellEdit(Integer ACol, Integer ARow);
    void HideCellEdit();
    // Starts editing as F2 does.
    void ShowCellEdit();
    // Closes whichever editor is open, writing its value back.
    void HideInplaceEdit();
    // Closes whichever editor is open as Escape does: the cell keeps the
    // text it had before the edit.
    void CancelInplaceEdit();
    // Opens the editor of the current cell.
    void ShowInplaceEdit();
    bool IsEditable(Integer ACol, Integer ARow);
    bool IsCellEditable(Integer ACol, Integer ARow);
    bool CellIsPassword(Integer ACol, Integer ARow);
    virtual void SetEditorCellValue(Integer ACol, Integer ARow, const QString& Value);
    // An editor's text into the edited cell (its base cell): the edit's own
    // write, which the grid's gate for changes under an edit lets pass.
    void SetEditedCellText(const QString& Value);
    virtual void RestoreCellFromCache();
    bool EditorWantsTab() const;
    void ClearComboString();
    void AddComboString(const QString& S);
    void AddComboStringObject(const QString& S, TObject* AObject);
    bool RemoveComboString(const QString& S);
    bool SetComboSelectionString(const QString& S);
    void SetComboSelection(Integer Index);
    Integer GetComboCount() const;
    Integer GetComboIndex(Integer ACol, Integer ARow);
    void SetComboIndex(Integer ACol, Integer ARow, Integer Index);
    TExInplaceEdit* GetNormalEdit() const;
    virtual void GetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink);
    // The kinds that the normal in-place edit serves.
    static bool IsTextEditor(TEditorType Kind);
    // The special editors made on first use (and kept by the grid).
    TGridSpin* SpinEdit();
    TGridDatePicker* DateTimePicker();
    TGridDateTimePicker* DateAndTimePicker();
    // The hidden rich edit that measures and renders rich-text cells, and
    // the editor of edRichEdit cells.
    TExRichEdit* RichEdit();
    TExRichEdit* InplaceRichEdit();
    TGridTrackbarDropDown* TrackbarDropDown();
    TGridMemoDropDown* MemoDropDown();
    TGridCalculatorDropDown* CalculatorDropDown();
    TGridTimepickerDropDown* TimePickerDropDown();
    TGridDetailPickerDropDown* DetailPickerDropDown();
    TGridGridDropDown* GridDropDown();
    TGridExGridDropDown* ExGridDropDown();
    TGridColorDropDown* ColorPickerDropDown();
    TGridImageDropDown* ImagePickerDropDown();
    // The other special editors, each made hidden the first time it is
    // needed (a cell opens it, or it is asked for).
    TGridEditBtn* BtnEdit();
    TGridUnitEditBtn* BtnUnitEdit();
    TGridButton* Btn();
    TGridTransEdit* FixedCellEdit();
    TGridTransCombo* FixedCellCombo();
    TControlEdit* CellControlEdit();
    TControlCombo* CellControlCombo();
    // The row or column of the edited cell grows with what is typed.
    void SetSizeWhileTyping(const TSizeWhileTyping* Value);
    // Rich-text cells: the cell's source loaded into a rich edit (an empty
    // cell clears it), a rich edit's content as a cell's source, and both.
    void CellToRich(Integer ACol, Integer ARow, TRichEdit* RichEdit);
    QString RichToString(TRichEdit* RichEdit);
    void RichToCell(Integer ACol, Integer ARow, TRichEdit* RichEdit);
    // Renders the rich-text cell into R (a screen's or a printer's canvas).
    void DrawRichCell(Integer ACol, Integer ARow, TRect R, TCanvas* Canvas);
    // The controls of mini-HTML cells: the edit or combo over one control
    // (CtrlRect in client coordinates, ACol displayed, RealCol real), its
    // end, and the combo's choice.
    void StartControlEdit(const QString& HTML, const QString& CtrlType, const QString& CtrlID,
                          const QString& CtrlValue, TRect CtrlRect, Integer ACol, Integer RealCol, Integer ARow);
    void EndControlEdit(TObject* Sender);
    void ControlComboSelect(TObject* Sender);
    // Opens the next editable control of a mini-HTML cell after the one
    // with ControlID (the first when it is empty); focuses the grid when none.
    void EditHTMLControl(Integer ACol, Integer ARow, const QString& ControlID);
    // The edit box or combo box of a fixed cell (displayed column).
    void StartFixedCellEdit(Integer ACol, Integer ARow);
    // OnEditChange with the fixed cell being edited.
    void FixedEditChange(TObject* Sender);
    // Fires OnFixedEdit; the kind and values it leaves are used.
    virtual void FixedEdit(Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor, TStrings* Values);
    // The dropdown editors' header and footer buttons, for the current cell.
    void DropDownHeaderButtonClick(TObject* Sender, Integer ButtonIndex);
    void DropDownFooterButtonClick(TObject* Sender, Integer ButtonIndex);

protected:
    ~TExGridCellEditors() = default;
    // The gate is ending the open edit (see TCustomGrid::EndEditBeforeChange).
    bool FEditEnding = false;

private:
    // Each special editor kind's opening and closing, side by side
    // (editors/ExGridCellEditorKinds.h).
    class TEditorKind;

    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
