#pragma once
// TExStringGrid: the program's string grid, on which every rule table is
// built. Its small types are in ExGridDefs.h, its event handlers in
// ExGridEvents.h, its stored-only properties in ExGridProps.h, its plain
// state in ExGridState.h and the objects it owns in ExGridOwned.h. Groups
// of members that use little of the rest are parts of their own the grid
// derives from, each reaching the grid through its Grid(). The part
// TExGridX is declared in ExGridX.h and written in ExGridX.cpp beside it (a
// large part also in ExGridX<topic>.cpp: ExGridDataExchangeCsv.cpp, ...);
// the grid's own members of the same concern are written there too:
//   ExGridCellAccess.h          cells by real row and the per-cell look
//   ExGridCellTypes.h           cell types and graphics, typed access, headers
//   ExGridCellRanges.h          clearing, trimming, merging and splitting
//   ExGridRowsCols.h            inserting, removing and hiding rows and columns
//   ExGridMarking.h             text marking, checks, fills, row and column
//                               selection, row marks, repaints
//   ExGridSelectionQueries.h    the selection and the current cell's text
//   ExGridStyling.h             looks, styles, colour tones, themes and the
//                               settings whose change repaints
//   ExGridAppearance.h          per-cell colour, border, alignment, editor-kind
//                               and editability hooks
//   ExGridFocusFrame.h          the frame around the edited cell
//   ExGridScrolling.h           proportional and drag scrolling, stretching,
//                               listeners, fixed cells and counts
//   ExGridSizing.h              scroll bars, the footer row, the search bar,
//                               save ranges and hit tests
//   ExGridAutoSize.h            auto-sizing and numbering
//   ExGridSettingsFiles.h       column, visual and print settings in files
//   painting/ExGridCellLook.h   fonts, selection colours, check boxes and
//                               radio groups, text sizes, guide lines
//   editors/ExGridCellEditors.h showing and finishing the cell editors, the
//                               combo list, the editors made on first use
//   input/ExGridTabWalk.h       the Tab walk
//   input/ExGridWheel.h         zoom, columns kept to the width, cell controls
//   features/ExGridCellObjects.h  pictures, progress bars, buttons, ... in cells
//   features/ExGridCheckBoxes.h check boxes and radio buttons in cells
//   features/ExGridFiltering.h  row filters and the filter dropdowns
//   features/ExGridNodes.h      node rows
//   features/ExGridFinding.h    find, replace and the search footer's search
//   features/ExGridGrouping.h   grouping
//   features/ExGridColumnOrder.h the recorded order of the columns
//   exchange/ExGridDataExchange.h files, clipboard, statistics, drag and drop
//   printing/ExGridPrinting.h   printing and print preview
// Helpers that one source uses are nested step structs defined there.
// The grid's other sources are split by concern:
//   ExGridData.cpp      counts, current cell, plain properties
//   ExGridCreate.cpp    construction, destruction, window set-up, loading,
//                       copying and the owner form's resize
//   ExGridHidden.cpp    hidden columns and rows, real and display indexes
//   ExGridNavigation.cpp moving the current cell, Enter advance, type-ahead
//   input/ExGridWndProc.cpp   window procedure, grid timer, focus, enter
//                       and exit, edit-done and combo notifications
//   input/ExGridValidate.cpp  validation of edits and change tracking
//   input/, painting/, features/ the keys, the mouse, hints, painting,
//                       sorting and the rest, each source saying what it holds
//   features/ExGridRecords.cpp background, modified marking, moved columns
//                       and rows
//
// Index spaces: cell storage and the cell accessors take the real column
// and the display row; Col, Row, widths, heights, painting and the mouse use
// display indexes; RealColIndex and RealRowIndex convert.

#include <QString>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "grid/BaseGrid.h"
#include "platform/BiDiMode.h"
#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridDefs.h"
#include "grid/ExGridEvents.h"
#include "grid/ExGridProps.h"
#include "grid/ExGridState.h"
#include "grid/ExGridOwned.h"
#include "grid/ExGridHelpers.h"
#include "grid/ExObj.h"
#include "grid/ExStyleIF.h"
#include "grid/ExUtil.h"
#include "grid/exchange/ExGridExchange.h"
#include "grid/input/ExGridWheel.h"
#include "grid/input/ExGridTabWalk.h"
#include "grid/features/ExGridColumnOrder.h"
#include "grid/ExGridSettingsFiles.h"
#include "grid/ExGridRowsCols.h"
#include "grid/painting/ExGridCellLook.h"
#include "grid/editors/ExGridCellEditors.h"
#include "grid/ExGridSizing.h"
#include "grid/ExGridScrolling.h"
#include "grid/ExGridFocusFrame.h"
#include "grid/ExGridAppearance.h"
#include "grid/ExGridSelectionQueries.h"
#include "grid/ExGridCellTypes.h"
#include "grid/features/ExGridFiltering.h"
#include "grid/ExGridMarking.h"
#include "grid/ExGridStyling.h"
#include "grid/ExGridAutoSize.h"
#include "grid/ExGridCellRanges.h"
#include "grid/exchange/ExGridDataExchange.h"
#include "grid/features/ExGridCellObjects.h"
#include "grid/features/ExGridCheckBoxes.h"
#include "grid/features/ExGridFinding.h"
#include "grid/features/ExGridGrouping.h"
#include "grid/features/ExGridNodes.h"
#include "grid/ExGridCellAccess.h"
#include "grid/printing/ExGridPrinting.h"

class TCellGraphic;
class TEditLink;
class TExInplaceEdit;
class TGridCheckBox;
class TGridCombo;
class TGridSpin;
class TGridDatePicker;
class TGridDateTimePicker;
class TGridEditBtn;
class TGridUnitEditBtn;
class TGridButton;
class TGridTransEdit;
class TGridTransCombo;
class TExRichEdit;
class TExCustomDropDown;
class TBalloonTip;
class TInplaceEdit;
class TForm;
class TExStringGrid;
struct TMiniHTMLResult;

class THeaderDragButton;

// The class lists what the grid does; its stored-only properties, its plain
// state, its event handlers and the objects it owns are records of their own
// it derives from.
class TExStringGrid : public TBaseGrid,
                      public TExGridStoredProps,
                      public TExGridState,
                      public TExGridEvents,
                      public TExGridOwned,
                      public TExGridPrinting,
                      public TExGridCellObjects,
                      public TExGridDataExchange,
                      public TExGridCellRanges,
                      public TExGridAutoSize,
                      public TExGridFiltering,
                      public TExGridStyling,
                      public TExGridCellAccess,
                      public TExGridMarking,
                      public TExGridNodes,
                      public TExGridFinding,
                      public TExGridGrouping,
                      public TExGridCheckBoxes,
                      public TExGridCellTypes,
                      public TExGridSelectionQueries,
                      public TExGridAppearance,
                      public TExGridFocusFrame,
                      public TExGridScrolling,
                      public TExGridSizing,
                      public TExGridCellEditors,
                      public TExGridCellLook,
                      public TExGridRowsCols,
                      public TExGridSettingsFiles,
                      public TExGridColumnOrder,
                      public TExGridTabWalk,
                      public TExGridWheel {
    friend class TExGridWheel;
    friend class TExGridTabWalk;
    friend class TExGridColumnOrder;
    friend class TExGridSettingsFiles;
    friend class TExGridRowsCols;
    friend class TExGridCellLook;
    friend class TExGridCellEditors;
    friend class TExGridSizing;
    friend class TExGridScrolling;
    friend class TExGridFocusFrame;
    friend class TExGridAppearance;
    friend class TExGridSelectionQueries;
    friend class TExGridPrinting;
    friend class TExGridCellObjects;
    friend class TExGridDataExchange;
    friend class TExGridCellRanges;
    friend class TExGridAutoSize;
    friend class TExGridFiltering;
    friend class TExGridStyling;
    friend class TExGridCellAccess;
    friend class TExGridMarking;
    friend class TExGridNodes;
    friend class TExGridFinding;
    friend class TExGridGrouping;
    friend class TExGridCheckBoxes;
    friend class TExGridCellTypes;
    friend class TGridResizeHandler;
    friend class TGridCombo;
    friend class TGridCheckBox;
    friend class TExInplaceEdit;
    friend class TGridSpin;
    friend class TGridDatePicker;
    friend class TGridDateTimePicker;
    friend class TGridEditBtn;
    friend class TGridUnitEditBtn;
    friend class TGridButton;
    friend class TGridTransEdit;
    friend class TGridTransCombo;
    friend class TExRichEdit;
    friend class TEditLink;
    template <class> friend class TGridDropDownEditor;

public:
    explicit TExStringGrid(TComponent* AOwner);
    ~TExStringGrid() override;
    QString ClassName() const override { return QStringLiteral("TExStringGrid"); }

    // ================================================ construction and copying
    // From another TExStringGrid only: settings, sizes, widths, heights and
    // the cells; any other source is ignored.
    void Assign(const TPersistent* Source) override;
    virtual void AssignCells(const TPersistent* Source);
    // The editor link and the picture container the grid uses; it lets go
    // of either when it is freed.
    void SetEditLink(TEditLink* Value);
    void SetPictureContainer(TPictureContainer* Value);

    // ====================================================== counts and cells
    Integer GetRowCount() const { return RowCount(); }
    // Also records the largest count and the rows that take display hooks.
    void SetRowCount(Integer Value);
    Integer GetColCount() const { return ColCount(); }
    // The column grid keeps its column items in step here.
    virtual void SetColCount(Integer Value);
    // A cell by real column and real row, hidden rows included.
    QString GetCellsEx(Integer ACol, Integer ARow) const;
    void SetCellsEx(Integer ACol, Integer ARow, const QString& Value);
    QString AllCells(Integer ACol, Integer ARow) const { return GetCellsEx(ACol, ARow); }
    // Empties the cells of a rectangle (real columns, or display ones with
    // SaveHiddenCells) and frees their properties unless ClearTextOnly.
    virtual void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
    // An edit open in the cells merged or split ends first.
    void MergeCells(Integer ACol, Integer ARow, Integer SpanX, Integer SpanY) override;
    void SplitCells(Integer ACol, Integer ARow) override;
    // The fixed counts: an open edit ends first.
    void SetFixedRows(Integer Value);
    void SetFixedCols(Integer Value);

    // ===================================================== current cell
    Integer GetCol() const { return Col(); }
    void SetCol(Integer Value) { TCustomGrid::SetCol(Value); }
    // The current display row; setting it fires OnRowUpdate on a change.
    Integer GetRowEx() const { return Row(); }
    void SetRowEx(Integer Value) { SetRow(Value); }
    void SetRow(Integer Value);
    // Accepted only for FixedRows <= Value <= RowCount - 1.
    void SetTopRow(Integer Value);
    Integer RealCol() const { return RealColIndex(Col()); }
    Integer RealRow() const { return RealRowIndex(Row()); }

    // ============================================== hidden columns and rows
    Integer RealToDisplCol(Integer RealCol) const;
    Integer DisplToRealCol(Integer DisplCol) const;
    Integer DisplColIndex(Integer RealCol) const override { return RealToDisplCol(RealCol); }
    Integer RealColumnOf(Integer DisplCol) const override { return DisplToRealCol(DisplCol); }
    Integer RealColIndex(Integer DisplCol) const { return DisplToRealCol(DisplCol); }
    Integer RealRowIndex(Integer DisplRow) const;
    Integer DisplRowIndex(Integer RealRow) const;
    void SetColVisible(Integer RealCol, bool Visible) { FVisibleCol[size_t(RealCol)] = Visible; }
    bool GetColVisible(Integer RealCol) const { return FVisibleCol[size_t(RealCol)]; }

    void HideColumn(Integer RealCol) { HideColumns(RealCol, RealCol); }
    void HideColumns(Integer FromCol, Integer ToCol);
    void UnHideColumn(Integer RealCol) { UnHideColumns(RealCol, RealCol); }
    void UnHideColumns(Integer FromCol, Integer ToCol);
    void UnHideColumnsAll() { UnHideColumns(0, ColCount() + FNumHidden); }
    bool IsHiddenColumn(Integer RealCol) const;
    Integer TotalColCount() const override { return ColCount() + FNumHidden; }

    void HideRow(Integer ARow) { HideRows(ARow, ARow); }
    void HideRows(Integer FromRow, Integer ToRow);
    void HideRowsEx(Integer FromRow, Integer ToRow);
    // Display rows, ascending; one filter level.
    void HideRowList(TIntList* RowList);
    void UnHideRow(Integer ARow);
    void UnHideRows(Integer FromRow, Integer ToRow);
    void UnHideRowsAll();
    // Shows the rows of the latest filter level again.
    void UnHideRowList();
    bool IsHiddenRow(Integer ARow) const;
    // The same with a cache the caller owns (made and filled when empty).
    bool IsHiddenRow(Integer ARow, std::unique_ptr<TIntList>& ListHidden) const;
    Integer NumHiddenRows() const;
    Integer TotalRowCount() const { return RowCount() + NumHiddenRows(); }
    bool IsIgnoredColumn(Integer ACol) const;

    // Row primitives the hiding relies on (display rows, hidden columns included).
    void DoDeleteRows(Integer ARow, Integer ACount, bool DropControls);
    void DoInsertRows(Integer ARow, Integer ACount);
    virtual void RemoveRowsEx(Integer RowIndex, Integer RCount);

    // ================================================= column order

    // ================================================= update locking
    // Counted lock on painting; BeginUpdate and EndUpdate act only while the
    // grid is visible and also stop and restart the window's redrawing.
    void BeginUpdate();
    // The last EndUpdate repaints the whole grid and its border once.
    void EndUpdate();
    // Counter only (also on a hidden grid).
    void StartUpdate() { ++FUpdateCount; }
    // Sets the counter to 0 (ends any outer lock's effect on painting).
    void ResetUpdate() { FUpdateCount = 0; }
    bool LockUpdate() const { return FUpdateCount > 0; }
    void SetLockUpdate(bool Value);
    Integer UpdateCount() const { return FUpdateCount; }

    // ========================================= window procedure and focus
    // The registered message the end of an edit posts to the grid: WParam
    // real column, LParam row.
    static Cardinal GridEditDoneMessage();
    // Posts "GridEditDone" for a cell; the window procedure fires OnEditCellDone.
    void PostEditDone(Integer ACol, Integer ARow);
    // Ends the open edit as the focus leaving the grid ends it, then fires
    // OnEditCellDone for it and for every edit whose report is still on its
    // way (each once: its message, when it comes, is dropped).
    void CommitEdit() override;
    bool IsHoverFixedCell(Integer ACol, Integer ARow) const;
    void ResetFixedCellHighlight();
    bool HasCellBorderEvent() override { return static_cast<bool>(OnGetCellBorder); }
    // The edit-button editors' ellipsis: S, or what OnEllipsClick leaves.
    virtual QString EllipsClick(const QString& S);
    virtual void InplaceEditKeyDown(Word& Key, TShiftState Shift) {}
    virtual void InplaceEditWMKeyDown(TMessage& Message) {}

    // ================================== validation and change tracking
    // Records the cell's state as editing begins (ACol displayed).
    virtual void StoreOldCellState(Integer ACol, Integer ARow);
    // Validates the pending edit's new text through OnCellValidate; true
    // when it was stored (or nothing needed validation). A refused value
    // puts the old text (or the handler's) back and reopens the editor.
    virtual bool ValidateCell(const QString& NewValue);
    virtual bool ValidateCellWide(const QString& NewValue);
    virtual void RecalcFooterColumn(Integer ACol) { CalcFooter(ACol); }

    // ================================================= settings files

    // ============================================ hooks for later work
    virtual void CellSelectorClick(Integer ACol, Integer ARow) {}
    virtual void MouseActionsChanged(TObject* Sender) {}
    virtual void NavigationChanged(TObject* Sender) {}
    virtual bool IsDesigning() const { return HasState(csDesigning); }
    virtual void RefreshGrid(TObject* Sender) { Invalidate(); }
    // Removes goEditing from the options.
    virtual void DisableEditing(TObject* Sender);
    // Fires OnCellsChanged, tells every registered notifier in order and
    // recomputes the footer values.
    virtual void CellsChanged(TRect R);
    virtual void RecalcFooters() { CalcFooter(-1); }
    // Fires OnFilterDone.
    virtual void FilterDone();
    virtual Cardinal GetVersionNr() const { return 0x06020103; }
    // The text of a cell as a formula would show it (no formulas here).
    virtual QString GetFormulaCellText(Integer ACol, Integer ARow) { return Cells(ACol, ARow); }
    QString GetEditMask(Integer ACol, Integer ARow) override;
    // Cell look for painting: cell properties, fixed and selected colours.
    void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& State, bool Printing, bool Flag,
                             bool MapColumn, TBrush* ABrush, TColor& ColorTo, TColor& MirrorColor,
                             TColor& MirrorColorTo, TFont* AFont, TAlignment& Alignment, TVAlignment& VAlignment,
                             bool& WordWrap, TCellGradientDirection& GradientDirection) override;
    // The cell's text at its real column, placed by its alignment.
    void DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect Rect, TGridDrawState State) override;
    void GetDefaultCellProperties(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                  TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& Alignment,
                                  TVAlignment& VAlignment, bool& WordWrap,
                                  TCellGradientDirection& GradientDirection) override;

    // ====================================== cell types and typed cell access
    bool HasNodes() override { return FNumNodes > 0; }
    Integer GetNodeIndent(Integer ARow) override;

    // ================================================= painting
    std::pair<TAlignment, TVAlignment> CalcCellAlignment(Integer ACol, Integer ARow);

    // ===================================== formatted cell text and hooks
    // The display text through the number format of OnGetFloatFormat.
    virtual QString GetFormattedCell(Integer ACol, Integer ARow);
    virtual void SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
    virtual void InplaceEditCaretChanged(const QString& Text, Integer CaretPos) {}
    virtual void AutoInsertRow(Integer ARow);
    virtual void AutoDeleteRow(Integer ARow);
    // The text written to files, and a read text stored raw.
    virtual void SaveCell(Integer ACol, Integer ARow, QString& Value);
    virtual void LoadCell(Integer ACol, Integer ARow, const QString& Value);
    virtual void ExportNotification(Integer AState, Integer ARow) {}
    virtual void ImportNotification(Integer AState, Integer ARow) {}

    // ================================================ moving the focus
    void FocusCell(Integer ACol, Integer ARow);

    // ======================================= appearance and editing hooks

    // ================================================ cell editors
    bool IsFixed(Integer ACol, Integer ARow) override;
    virtual void CheckBoxClick(Integer ACol, Integer ARow, TCheckBoxState State);

    // =========================== sizing, scroll bars, footer and save ranges
    void Invalidate() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void LastRowChanged() override { UpdateFooter(); }
    // Repaints the window's border in the new colour.
    void SetBorderColor(TColor Value);

    // ================================ focus frame and design-time box
    void SetSelectionEx(const TGridRect& Value);
    void SetAutoThemeAdapt(bool Value);
    bool UsesVCLStyles() override { return FUseVCLStyles; }
    void PaintWindowFrame(TCanvas* ACanvas) override;
    void LayoutBottomReserve(const TRect& R) override;

    // ================================ scrolling, counts and notifications
    // Scrolling while something is dragged near the grid's edges, as
    // DragScrollOptions says, then the platform's handling (OnDragOver).
    void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
    bool WordWrap() const { return FWordWrapEx; }
    void SetWordWrap(bool Value);

    // ===================== cell navigation, Enter advance and type-ahead
    void AdvanceToNextCell(Integer ACol, Integer ARow, bool ShowEditor, bool Nested, bool Forward, bool AutoEdit,
                           bool Force);
    virtual void CellChanging(Integer ACol, Integer ARow, bool& Allow);
    void RepaintTwoCells(Integer OldCol, Integer OldRow, Integer NewRow, Integer NewCol);

    Integer FirstNormalCol();
    virtual void CanAddRow(bool& Allow);
    // Appends an empty row (before the footer row when one is shown).
    void AddRow();

    // ========== in-place editing (editors/ExInplaceEdit.cpp and the cell editors' sources)
    // Tab is the editors' (to validate it) when goTabs is on or a validation event is set.
    bool HasCellValidation() const;
    // The text editor's length limit: MaxEditLength (0: none).
    Integer GetEditLimit() override { return MaxEditLength(); }
    // An editor left at its text's edge (CursorWalkEditor): onto the control
    // cell beside, else to the previous or next cell, its editor opened with
    // CursorWalkAlwaysEdit.
    // The caret walks out of an editor at the text's edge, towards the
    // neighbour the arrow points to on screen (Right: the arrow was Right).
    void CursorWalkOut(bool Right, const QString& EditorText);
    // Closes the editor because Key leaves the cell, then moves as Key says.
    void DoneInplaceEdit(Word Key, TShiftState Shift);
    // Hook for descendants: the text editor's text starts with "=".
    virtual void InplaceEditFormula(bool IsFormula) {}
    // Cells hold several lines: the text editor becomes a multi-line edit.
    // The other spelling of MultilineCells: one setting for editing and
    // painting alike.
    bool Multilinecells() const { return FMultilineCells; }
    void SetMultilinecells(bool Value) { FMultilineCells = Value; }

    // ======================================= keyboard input (input/ExGridKeys.cpp)
    // The current row is the last data row (the floating footer's row excluded).
    bool IsLastDataRow() const;
    // Appends one empty data row (before the floating footer), if OnCanAddRow allows.
    void AutoAppendRow();

    // ============================== fixed dropdown button (features/ExGridFilterDropDown.cpp)
    // Whether a header cell shows the fixed dropdown button (OnCanShowFixedDropDown).
    virtual bool CanShowFixedDropDown(Integer ACol);

    // ================ looks, scrolling into view, moving (features/ExGridLook.cpp)
    // The identifier and the display name of a look (glCustom: Text unchanged).
    // Scrolls a displayed cell into view, centring it.
    void ScrollInView(Integer ColIndex, Integer RowIndex);
    // Displayed indexes; the column order is recorded before the first
    // move, and controls placed in cells follow their columns and rows.
    void MoveColumn(Integer FromIndex, Integer ToIndex);
    void MoveRow(Integer FromIndex, Integer ToIndex);
    // Count rows from FromIndex (every real column) moved to ToIndex.
    void MoveRows(Integer FromIndex, Integer ToIndex, Integer Count);

    // ======= wheel, panning, zoom, cell controls (input/ExGridWheel.cpp)
    void UpdateAutoRangeScrollBar(Integer ACol, Integer ARow) override;

    // ==================== enhanced column and row moving (input/ExGridMove.cpp)
    THeaderDragButton* MoveButton();
    // Fire OnStartBlockFocus, OnEndBlockFocus.
    virtual void StartBlockFocus();
    virtual void EndBlockFocus();
    // A floating picture of the cells of ARect (displayed indexes) on a
    // form that never takes the activation; the caller owns the form.
    TForm* SelectionToForm(const TGridRect& ARect);

    // ================================================ sorting (features/ExGridSort.cpp)
    // Columns are real (hidden ones counted), rows displayed. A sort moves
    // whole rows (every real column, cell objects, heights, row marks) and
    // keeps rows that compare equal in their order.
    void Sort(Integer Column, TSortDirection Direction);
    // Only when RowCount > 1.
    void SortByColumn(Integer Col);
    // The data rows by SortSettings.Column (the following columns decide
    // ties with SortSettings.Full).
    virtual void QSort();
    // By SortIndexes; raises DOzeDidoRivar "No indexes specified for
    // indexed sort" when the list is empty.
    virtual void QSortIndexed();
    // Inside every expanded node of the deepest node level.
    virtual void QSortGroup();
    virtual void QSortGroupIndexed();
    // Back to the order recorded since the last InitSortXRef.
    virtual void QUnSort();
    // Rows Left .. Right only.
    void QuickSort(Integer Col, Integer Left, Integer Right);
    void QuickSortIndexed(Integer Left, Integer Right);
    // Swaps the two rows when they are in the wrong order for the present
    // direction, comparing from column Col on; true when they were swapped.
    bool SortLine(Integer Col, Integer Row1, Integer Row2);
    void InitSortXRef();
    Integer SortedRowIndex(Integer ARow) const;
    Integer UnSortedRowIndex(Integer ARow) const;
    QString UnSortedCells(Integer ACol, Integer ARow) const;
    // -1, 0 or 1: 1 when Row1's cell sorts after Row2's (ascending, blanks
    // placed as IgnoreBlanks and BlankPos say for Direction).
    Integer CompareCells(Integer ACol, Integer Row1, TSortDirection Direction, Integer Row2);
    // With SortSettings.Full equal cells go on to the next column.
    Integer CompareRows(Integer ACol, Integer Row1, Integer Row2);
    // From entry I of SortIndexes on, each entry in its own direction.
    Integer CompareRowsIndexed(Integer I, Integer Row1, Integer Row2);
    virtual void SortSwapRows(Integer ARow1, Integer ARow2);
    // Fires OnClickSort.
    virtual void ClickSort(Integer ACol);

    // ============================================== owned settings objects
    TFloatingFooter* FloatingFooter() const { return FFloatingFooter.get(); }
    // Makes the balloon tip of the grid's window (once; waits for the window).
    void BalloonInit();
    void BalloonDone();
    // The tip window while balloons are on, else nullptr.
    TBalloonTip* BalloonTip() const { return FBalloonTip.get(); }
    // What the balloon shows for a client point: the cell's plain text (or
    // its own balloon), then OnCellBalloon; the colours go to the tip.
    void BalloonText(TPoint ClientPos, QString& Title, QString& Text, Integer& Icon);
    TArrowWindow* ArrowWindow(TArrowDirection Dir) const;

    // ============================ mouse press, release, movement and hints
    // (input/ExGridMouse.cpp, input/ExGridHint.cpp)
    // Picks the option of a radio group under a press (real column; DX, DY
    // relative to the cell's top left corner).
    void RadioClickAt(Integer ACol, Integer ARow, Integer DX, Integer DY);
    // Called with the select-all rectangle before it becomes the selection.
    virtual void AdjustAllSelection(TGridRect& R) {}
    // Fills a hint request for the cell under HintInfo.CursorPos.
    void PrepareCellHint(QString& HintStr, bool& CanShow, THintInfo& HintInfo);
    void SetUseHTMLHints(bool Value);
    TPoint HoverFixedCell() const { return {FHoverFixedX, FHoverFixedY}; }
    // Lays a mini-HTML cell text out in R without painting and reports the
    // link or control under P; false when nothing is hit.
    bool HitTestMiniHTML(const QString& Text, const TRect& R, TPoint P, TMiniHTMLResult& Hit);
    // Moves the selection out of the grid and brings it back.
    void HideSelection();
    void UnHideSelection();
    // Runs the cell-selection check again for the current cell.
    void UpdateEditMode() { SelectCell(Col(), Row()); }

    // ============================ reading order, active cell, border, style
    // Reading order: right to left mirrors the floating footer's strip and
    // the search bar's controls.
    void SetBiDiMode(TBiDiMode Value);
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    void SetActiveCellShow(bool Value);
    TColor BorderColor() const { return FBorderColor; }
    TKavroStyle Style() const { return FStyle; }

protected:
    // Writes entry Index of ColumnHeaders and its header cell alone, without
    // the rewrite of every header that a change of the list makes.
    void PutColumnHeader(Integer Index, const QString& Text);
    void Paint() override;
    void CreateWnd() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    bool SelectCell(Integer ACol, Integer ARow) override;
    void KeyPress(QChar& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                         Integer& SizingOfs, TGridDrawInfo& FixedInfo) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void TopLeftChanged() override;
    // The grid's own handling of the mouse messages (input/ExGridMouse.cpp).
    void WMLButtonDown(TMessage& Msg);
    // The steps of a left press, in the order it takes them, by what the
    // press hits; a step returning true has ended the press.
    struct TLeftPress;
    void WMLButtonUp(TMessage& Msg);
    void WMLButtonDblClk(TMessage& Msg);
    void WMRButtonDown(TMessage& Msg);
    void WMRButtonUp(TMessage& Msg);
    void CMMouseLeave(TMessage& Msg);
    void CMHintShow(TMessage& Msg);
    // A date editor's change (OnDateTimeChange); the rest goes on.
    void WMNotify(TMessage& Msg);
    // The designer asks whether the mouse is over a line of the box.
    void CMDesignHitTest(TMessage& Msg);
    // The box's area and its line height.
    TRect DesignHelperRect(Integer& LH);
    // Editing shows the frame on the current cell (FocusHelper enabled);
    // a grid going away stops being the one that shows it.
    void ShowFocusFrameForEdit();
    void ForgetFocusFrame();
    void Resize() override;
    void SizeChanged(Integer OldColCount, Integer OldRowCount) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    // Cells move in the platform grid; everything kept by real column (the
    // visibility, the hidden rows' cells, the column order, the sort
    // column) follows the real column moved.
    void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
    // The hidden rows keep their places among the rows shown.
    void RowMoved(Integer FromIndex, Integer ToIndex) override;
    QString GetEditText(Integer ACol, Integer ARow) override;
    void SetEditText(Integer ACol, Integer ARow, const QString& Value) override;
    // Cells are kept by real column: a hidden one is not on screen, and those
    // after it stand one place further left for each hidden before them.
    Integer ShownCol(Integer StoredCol) const override
    {
        return FNumHidden == 0 ? StoredCol : IsHiddenColumn(StoredCol) ? -1 : RealToDisplCol(StoredCol);
    }
    // The text editor has closed with its text in the cell: the end of the
    // edit is told, whatever road ended it.
    void EditClosed(Integer ACol, Integer ARow) override;
    // The gate of changes under an open edit (the platform grid's): any
    // editor's edit, its cell the base of the current cell's area, ended as
    // a move of its line ends it, its report posted.
    bool EditedCell(Integer& StoredCol, Integer& StoredRow) const override;
    void EndEditBeforeChange(bool Gone) override;
    // Scroll bar messages (Code, thumb position); answer the message result.
    LRESULT WMHScroll(Word Code, Integer Pos);
    LRESULT WMVScroll(Word Code, Integer Pos);
    void GetDisplText(Integer ACol, Integer ARow, QString& Value) const override;

    // The owner form was resized (the handler chained in front of the form's).
    void FormResize(TObject* Sender);
    // The timer message of the grid's own 500 ms timer.
    void GridTimer();

private:
    // Helpers used by one source each, defined there.
    struct TPressSteps;
    struct TWndProcSteps;
    struct TValidateSteps;
    struct TSelectionSteps;
    struct TEditorSteps;
    struct TScrollSteps;
    struct THiddenSteps;
    struct TColumnOrderSteps;
    struct TOleSteps;
    struct TPaintSteps;
    struct TCheckBoxSteps;
    struct TAccessorSteps;
    struct TKeySteps;
    struct TTabSteps;
    struct TLookSteps;
    struct TWheelSteps;
    struct TGroupSteps;
    struct TFindSteps;
    struct TNodeSteps;
    struct TSortSteps;
    struct THoverSteps;

    // Rows are about to move: display rows from From on move or go, the
    // Gone rows from GoneFrom are removed. An edit open on such a row ends
    // first, where its row still is: committed, or cancelled when its row
    // is removed; its edit-done report goes out at once. Every row
    // operation calls it at its top.
    void RowsAboutToMove(Integer From, Integer GoneFrom = 0, Integer Gone = 0);
    // The same for columns, by real column: real columns from From on move
    // or go, the Gone columns from GoneFrom are removed. Every column
    // operation calls it at its top.
    void ColumnsAboutToMove(Integer From, Integer GoneFrom = 0, Integer Gone = 0);
    // Cells are about to change without moving: they are merged or split,
    // made fixed, or another one is made current by code. An edit open in
    // a cell of Area (real columns, display rows, both ends included)
    // ends first where its cell is: committed, or cancelled with Gone;
    // without an area, an edit in any cell ends committed. Every such
    // operation calls it at its top.
    void CellsAboutToChange(const TRect& Area, bool Gone = false);
    void CellsAboutToChange();
    void SetFocusMessage(TMessage& Message);
    void SetRepaint(TColor& Field, TColor Value);
    QString StrippedCell(Integer ACol, Integer ARow) const;
    // A special editor's leaving key: Text into the cell and validated;
    // true when it was taken. A refused text leaves the one to show in
    // FNewCellText and the editor open on the cell.
    bool CommitEditorText(TWinControl* Editor, const QString& Text);
    // The open special editor's text is a value its cell can take: a date
    // or time cell's editor holds a date or a time.
    bool EditorHoldsValue() const;
    // A date or time editor opened on a text that is no value of its kind
    // (or on none) and left showing the value it opened with: the cell
    // keeps its text.
    bool EditorLeftUntouched() const;
    // The text an edit of cell Base writes: Value, or the cell's text as the
    // edit began when Value is that text as the editor showed it, without
    // its mini-HTML tags (the edit left as it opened loses no tag).
    QString KeptEditText(const TPoint& Base, const QString& Value) const;
    // An editor holding no value: the cell keeps its text, the user is told
    // as a refused validation tells (the invalid-entry balloon).
    void RefuseEditorText();
    // The keys a special editor claims from the dialog: Enter, Escape, and
    // Tab when Tab says so.
    static bool EditorClaimsKey(WPARAM Key, bool Tab)
    {
        return Key == VK_RETURN || Key == VK_ESCAPE || (Key == VK_TAB && Tab);
    }
    // A special editor lost the focus: its edit ends, unless the grid is
    // closing it already.
    void SpecialEditorExit(TWinControl* Editor)
    {
        if (!FBlockKill && EditMode && EditCtrl == Editor)
            CloseEditorOnExit([this] { HideInplaceEdit(); });
    }
    // Closes an editor that lost the focus. When a press on the grid took
    // it, the edit stays pending with the value in the cell: the cell change
    // the press makes validates it as it does the text editor's, and a
    // refused value reopens the edit on its cell.
    void CloseEditorOnExit(const std::function<void()>& Close);
    // After a press: a pending edit the press did not validate by moving
    // is validated now.
    void ValidatePressedEdit();
    // The dropdown editor of the current kind: made, filled from the cell
    // and shown at R (null for another kind); and its value back into the cell.
    TExCustomDropDown* ShowDropDownEditor(Integer ACol, Integer ARow, const QString& EditText, TColor EditorColor,
                                          TRect R);
    void FinishDropDownEditor(Integer ACol, Integer ARow, bool Write);
    // Opens the custom editor link for the cell (real column); false when it made no editor.
    bool ShowEditLink(Integer ACol, Integer ARow, TRect R, const QString& EditText, TColor EditorColor, TFont* AFont);
    // What the grid's construction makes of its editors' settings.
    void CreateSpecialEditors();
    void ToggleDataCheckBox(Integer ACol, Integer ARow);
    Integer LastNormalRow() const { return RowCount() - FFixedFooters - 1; }
    Integer LastNormalCol() const { return ColCount() - FFixedRightCols - 1; }
    void ReleaseScrollHint();
    void KeepRowsAboveSearchPanel();
    void MakeSearchPanel();
    Integer SearchPanelHeight() const;
    // Index in FGridItems of the item with real index ARow, -1 when none.
    Integer FindHiddenRow(Integer ARow) const;
    // The hidden-row records follow ACount display rows from DisplRow
    // removed, or ACount rows inserted at display row DisplRow.
    void ShiftHiddenRowsForRemoval(Integer DisplRow, Integer ACount);
    void ShiftHiddenRowsForInsertion(Integer DisplRow, Integer ACount);
    // The order before sorting follows rows taken out of the grid (removed or
    // hidden) and rows put in: a new row takes the entry of the row above
    // it, so that unsorting keeps it there.
    void SortXRefRowsRemoved(Integer DisplRow, Integer ACount);
    void SortXRefRowsInserted(Integer DisplRow, Integer ACount);
    // A per-row list follows rows taken out at Index (Remove of them, as
    // far as the list reaches) and rows put in there (Add entries of
    // Value), each in one pass over the list.
    static void SpliceRowEntries(TRowMarkList* L, Integer Index, Integer Remove, Integer Add, void* Value = nullptr);
    static void SpliceRowEntries(TRowIntList* L, Integer Index, Integer Remove, Integer Add, Integer Value = 0);
    // A hidden row keeps its cells by column as the shown rows do: a column
    // inserted, removed or swapped does to the hidden rows' cells what it
    // does to the grid's (a moved column's do so in ColumnMoved).
    void HiddenRowCellsInserted(Integer ACol, Integer ACount);
    void HiddenRowCellsRemoved(Integer ACol, Integer ACount);
    void HiddenRowCellsExchanged(Integer ACol1, Integer ACol2);

    // ---- hints, highlighting, indicator, background, move arrows
    void BalloonEnableChanged();
    // The displayed base cell of the cell under the mouse (itself when not Valid).
    TPoint HoverBaseCell(Integer ACol, Integer ARow, bool Valid) const;
    // The balloon goes when the mouse reaches another cell.
    void PopBalloonOffCell(Integer ACol, Integer ARow, bool Valid);
    // The invalid-entry balloon on the editor, when a title or text is set.
    void ShowInvalidEntryBalloon();
    TArrowWindow* Arrow(TArrowDirection Dir);
    // ---- active cell, sizing state, options, settings objects, platform flags
    void SearchPanelEditChange(TObject* Sender);
    // The footer strip and the search bar (32 pixels while shown) take the
    // room below the cells.
    static constexpr Integer SearchBarHeight = 32;
    void UpdateBottomReserve();
    void FreeScrollControls();
    // ---- data exchange
    friend class TGridDropTarget;
    friend class TGridDropSource;
    friend class TDragDropSettings;
    // Column statistics: whether display or real rows are meant, and whether
    // a row counts.
    void StatRange(Integer& FromRow, Integer& ToRow, bool& RealRows) const;
    bool StatRowCounts(Integer ACol, Integer R, bool RealRows, std::unique_ptr<TIntList>& Hidden);
    // The cell DrawGridCell is drawing: what its steps hand to each other.
    struct TCellPaint;
    TCellPaint* FCellPaint = nullptr;
    void DrawCellText(TCanvas* Canvas, TCellPaint& P, TRect R);
    void DrawCellGraphic(TCanvas* Canvas, TCellPaint& P, TRect R);
    void DrawNodeGraphic(TCanvas* Canvas, TCellPaint& P, TRect R);
    void DrawNodeTreeLines(TCanvas* Canvas, TCellPaint& P, TRect R);
    void PaintBackground();
    bool IsNodeRow(Integer ARow);
    bool IsSummaryRow(Integer ARow);
    void RepaintRealCell(Integer ACol, Integer ARow);
    TCellGraphic* NewGraphic(Integer ACol, Integer ARow, TCellType Kind, TCellHAlign HAl, TCellVAlign VAl);
    // A user's toggle of the check box in a display cell (editability asked),
    // then OnCheckBoxClick; false when nothing changed.
    bool ClickCheckBox(Integer ACol, Integer ARow);
    // ---- keyboard input
    void WMKeyDown(TMessage& Message);
    void WMChar(TMessage& Message);
    // ---- Tab walk
    // ---- looks and moving
    // One step of the feedback of a column or row dragged by its header.
    void EnhancedMoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow);
    // The release of such a drag: moves the line; false when none was dragged.
    bool EndEnhancedMove(Integer ACol, Integer ARow);
    // A press on the dropdown button of a hovered header cell; true when a
    // menu or handler took it.
    bool FixedDropDownPress(Integer ACol, Integer ARow, Integer X);
    // The press on a node button (the header's or a row's); true when taken.
    bool PressNodeGlyph(Integer ACol, Integer ARow, Integer X, Integer Y);
    void ApplyLook(TGridLook Value);
    // Cell controls at real rows from FromRow on move by Delta rows.
    void MoveCellControlRows(Integer FromRow, Integer Delta);
    // ---- wheel and panning
    // The wheel message as the grid handles it; false leaves it to the platform.
    bool GridWheelMessage(TMessage& Message);
    // Middle-button panning: true when the message was taken.
    bool PanMessage(TMessage& Message);
    // ---- grouping
    // ---- find
    void FooterUnHighlight();
    // The text of a cell as the search bar's highlight shows it: Text with
    // the matches marked, when the highlight is on and reaches the cell.
    QString FooterHighlighted(Integer RCol, Integer ARow, const QString& Text) const;
    // ---- nodes
    TCellGraphic* NodeGraphic(Integer ARow);
    // ---- sorting
    struct TSortRun;
    friend struct TSortRun;
    // The header-click sort at the end of a left release.
    void HeaderClickSort(Integer X, Integer Y, Integer ACol, Integer ARow, bool MoveDone);
    // ---- mouse: the cursor shown is one the grid chose itself
    // The fixed column (row) whose right (bottom) border lies within 2
    // pixels of Pos; -1 for none.
    Integer FixedBorderAt(bool Cols, Integer Pos) const;
    // The point lies on the selection resizer's handle: the 6 by 6 square
    // at the far corner of the selection's last cell.
    bool OnSelectionResizer(Integer X, Integer Y) const;
    // ---- the grid's own of names the platform grid also uses
    QString FAnchor;
    TScrollStyle FScrollBars = ssBoth;

public:
    // Also the platform's: the grid's own handlers hide those.
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnResize;
};
