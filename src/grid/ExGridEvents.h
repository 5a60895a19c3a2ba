/*
 * Declares the grid's callback types as std::function aliases and gathers one slot per event in
 * the aggregate TExGridEvents. Each alias fixes what a handler receives: the sender, usually a
 * cell's column and row (in an order that differs from alias to alias), and often reference or
 * pointer parameters through which the handler hands a result back, such as an Allow flag, a
 * rewritten string or a brush changed in place. Many slots share one alias, so the type alone does
 * not tell their events apart. Nothing in this header fires a handler; it only stores them.
 */
#pragma once
// The string grid's events: the handler types, and the record of the
// handlers a grid holds (TExGridEvents, one of the grid's bases). An
// unassigned handler is empty.

#include <QString>
#include <functional>

#include "grid/ExGridDefs.h"
#include "platform/DrawGrid.h"
#include "platform/Text.h"

// These four classes appear in the signatures below only as pointers, so declarations are enough
// here. A handler that calls into them must include their full headers itself.
class TCanvas;
class TEditLink;
class TPen;
class TStrings;

using TRowChangedEvent = std::function<void(TObject* Sender, Integer OldRow, Integer NewRow)>;
using TClickCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TDblClickCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TGridHintEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, QString& HintStr)>;
// The selection before a resizer drag and the one the drag left.
using TSelectionResizeEvent = std::function<void(TObject* Sender, TGridRect OrigSelection, TGridRect NewSelection)>;
using TEditCellDoneEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TComboChangeEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex, const QString& ASelection)>;
using TCheckBoxClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State)>;
using TGetEditorTypeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TEditorType& AEditor)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, TRect R)>;
using TCellValidateEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, QString& Value, bool& Valid)>;
using TEllipsClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, QString& S)>;
using TGetCellColorEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState,
                                              TBrush* ABrush, TFont* AFont)>;
using TGetCellBorderEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TPen* APen, TCellBorders& Borders)>;
using TGetAlignmentEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TGetFormatEvent =
    std::function<void(TObject* Sender, Integer ACol, TSortStyle& AStyle, QString& APrefix, QString& ASuffix)>;
using TColRowBoolEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& Value)>;
using TRowColBoolEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& Value)>;
using TGetCheckEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, QString& Value)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, Integer Column, TStrings* Filter)>;
using TGetCellCursorEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer X, Integer Y, TCursor& ACursor)>;
using TSearchFooterActionEvent = std::function<void(TObject* Sender, const QString& Value, Integer ACol, Integer ARow,
                                                    TSearchFooterAction SearchAction)>;
using TColRowEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TRowColEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TExpandClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool Expanded)>;
// The balloon of a cell: title, text and icon (0 none, 1 info, 2 warning, 3 error) may be changed.
using TCellBalloonEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, QString& ATitle,
                                             QString& AText, Integer& AIcon)>;
using TDateTimeChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime ADateTime)>;
using TEditChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const QString& Value)>;
using TGetEditorPropEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TEditLink* AEditLink)>;
using TComboObjectChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex,
                                                   const QString& ASelection, TObject* AObject)>;
using TCheckBoxClickStateEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TCheckBoxState State)>;
using TScrollHintEvent = std::function<void(TObject* Sender, Integer ARowOrCol, QString& Hint)>;
using TDragScrollEvent = std::function<void(TObject* Sender, Integer TopRow, Integer LeftCol,
                                            TDragScrollDirection& Directions, bool& Allow)>;
using TIndexEvent = std::function<void(TObject* Sender, Integer Index)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, Integer ACol, Integer& AWidth)>;
using TFooterCalcEvent = std::function<void(TObject* Sender, Integer ACol, QString& Value, Integer ARow)>;
using TCellChangingEvent = std::function<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer NewRow,
                                              Integer NewCol, bool& Allow)>;
using TLineChangingEvent = std::function<void(TObject* Sender, Integer OldIndex, Integer NewIndex, bool& Allow)>;
using TAutoAdvanceEvent = std::function<void(TObject* Sender, Integer FromRow, Integer FromCol, Integer& ToRow,
                                             Integer& ToCol, bool& Allow)>;
using TAllowEvent = std::function<void(TObject* Sender, bool& Allow)>;
using TRowDisjunctSelectEvent = std::function<void(TObject* Sender, Integer ARow, bool Value, bool& Allow)>;
using TCustomFilterEvent = std::function<void(TObject* Sender, Integer ARow, bool& Allow)>;
using TFilterSelectEvent = std::function<void(TObject* Sender, Integer Column, Integer ItemIndex,
                                              const QString& FriendlyName, QString& FilterCondition)>;
using TFilterCheckEvent =
    std::function<void(TObject* Sender, Integer Column, Integer ItemIndex, const QString& FriendlyName,
                       QString& FilterCondition, TStrings* CheckList)>;

using TCheckBoxChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State)>;
using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                TGridDrawState AState, TRect ARect, bool Printing)>;
using TGetCellBorderPropEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TPen* LeftPen,
                                                   TPen* TopPen, TPen* RightPen, TPen* BottomPen)>;
using TGetCellGradientEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TColor& Color,
                                                 TColor& ColorTo, TColor& ColorMirror, TColor& ColorMirrorTo,
                                                 TCellGradientDirection& GD)>;
using TGetFloatFormatEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat, QString& FloatFormat)>;
using TSelectionChangedEvent =
    std::function<void(TObject* Sender, Integer ALeft, Integer ATop, Integer ARight, Integer ABottom)>;
using TSaveCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, QString& Value)>;
using TCanInsertRowEvent = std::function<void(TObject* Sender, Integer ARow, bool& CanInsert)>;
using TRatingChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, double Value, bool& Allow)>;
using TColorSelectEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor Color, const QString& ColorText)>;
using TImageSelectEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer ItemIndex)>;

// The special editors' events.
using TSpinClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AValue, bool UpDown)>;
using TFloatSpinClickEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, double AValue, bool UpDown)>;
using TDateSpinClickEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime AValue, bool UpDown)>;
using TUnitChangedEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const QString& NewUnit)>;
using TCustomStrToDateEvent = std::function<void(TObject* Sender, const QString& Value, TDateTime& ADate)>;
using TDropDownButtonClickEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer ButtonIndex)>;
using TColorSelectedEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor& Color, QString& Value)>;
using TImageSelectedEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer& Index)>;
using TCellControlEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& CtrlID,
                                             const QString& CtrlType, const QString& CtrlVal)>;
using TCellComboControlEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& CtrlID, const QString& CtrlType,
                       const QString& CtrlVal, TStrings* Values, bool& Edit, Integer& DropCount)>;
using TCellComboControlSelectEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, Integer ItemIndex,
                                                        const QString& CtrlID, const QString& CtrlValue)>;
using TFixedEditEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor, TStrings* Values)>;

using TGridClipboardEvent = std::function<void(TObject* Sender, bool& Allow)>;
using TGridClipboardPasteCellEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, QString& Value, bool& Allow)>;
using TGridClipboardAfterPasteCellEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, const QString& Value)>;

using TFileProgressEvent = std::function<void(TObject* Sender, Integer Progress)>;
using TColumnCalcEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer FromRow, Integer ToRow, double& Res)>;
using TOleDragDropEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& Data, bool& Allow)>;
using TOleDragOverEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& Allow)>;
using TOleDragStartEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, Integer OLEEffect)>;
using TOleDropColEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, Integer DropCol)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, TGridRect ARect)>;

// Every member is a default-constructed std::function. Calling an empty one throws
// std::bad_function_call, so a caller tests the slot first, as in if (OnClickCell)
// OnClickCell(...). Assigning a lambda of the matching signature fills a slot, and assigning
// nullptr or {} empties it again. Copying the record copies each handler it holds.
struct TExGridEvents {
    // Shares TRowChangedEvent with OnRowChanged. Both get the old and the new row by value, so the
    // handler can look but cannot redirect the move.
    TRowChangedEvent OnRowUpdate;
    // TClickCellEvent and TDblClickCellEvent have the same row-then-column signature, so one
    // lambda can serve OnClickCell, OnRightClickCell and OnDblClickCell.
    TClickCellEvent OnClickCell;
    TClickCellEvent OnRightClickCell;
    TDblClickCellEvent OnDblClickCell;
    // HintStr arrives by reference, so the handler replaces the hint text in place. OnGridWideHint
    // has the same type.
    TGridHintEvent OnGridHint;
    TEditCellDoneEvent OnEditCellDone;
    // Column before row, then the item index and its text. OnComboObjectChange has the same
    // arguments plus the item's TObject pointer.
    TComboChangeEvent OnComboChange;
    // Takes a bool State, while OnCheckBoxClickState takes a TCheckBoxState. OnCheckBoxChange and
    // OnCheckBoxMouseUp have this same bool signature.
    TCheckBoxClickEvent OnCheckBoxClick;
    // AEditor is a reference, so the handler chooses the cell's editor kind by assigning to it.
    // Leaving it untouched keeps the value it arrived with.
    TGetEditorTypeEvent OnGetEditorType;
    TCellsChangedEvent OnCellsChanged;
    // Value and Valid are both references, so a handler can correct the text as well as refuse it.
    // OnCellValidateWide has the same type.
    TCellValidateEvent OnCellValidate;
    TCellValidateEvent OnCellValidateWide;
    // S is a reference, so the handler can hand back a new text for the cell.
    TEllipsClickEvent OnEllipsClick;
    TNotifyEvent OnFilterDone;
    TNotifyEvent OnEditingDone;
    TNotifyEvent OnPainted;
    TNotifyEvent OnSearchFooterClose;
    TNotifyEvent OnRichEditSelectionChange;
    // the special editors
    TSpinClickEvent OnSpinClick;
    TFloatSpinClickEvent OnFloatSpinClick;
    // The spin types carry the value as Integer, double or TDateTime, plus an UpDown bool. Date
    // and time spins share TDateSpinClickEvent, so only the slot tells them apart.
    TDateSpinClickEvent OnDateSpinClick;
    TDateSpinClickEvent OnTimeSpinClick;
    TUnitChangedEvent OnUnitChanged;
    // Value comes in read-only, and the handler writes its parsed result into ADate.
    TCustomStrToDateEvent OnCustomStrToDate;
    // Header and footer buttons share one type and differ only by slot. ButtonIndex names the
    // pressed button.
    TDropDownButtonClickEvent OnDropDownHeaderButtonClick;
    TDropDownButtonClickEvent OnDropDownFooterButtonClick;
    // Color and Value are references here, so the handler may change the chosen color and its
    // text. OnColorSelect receives both by value.
    TColorSelectedEvent OnColorSelected;
    // Index is a reference here, so the handler can substitute another image. OnImageSelect gets
    // its ItemIndex by value.
    TImageSelectedEvent OnImageSelected;
    TCellControlEvent OnControlEditDone;
    // The handler fills the Values list through the pointer, and sets Edit and DropCount through
    // their references.
    TCellComboControlEvent OnControlComboList;
    TCellComboControlSelectEvent OnControlComboSelect;
    // AEditor is a reference and Values a list pointer, so the handler picks the fixed cell's
    // editor and fills its items.
    TFixedEditEvent OnFixedEdit;
    TNotifyEvent OnCreatedFloatingFooter;
    TNotifyEvent OnCreatedSearchFooter;
    // appearance and editing hooks
    TGetCellColorEvent OnGetCellColor;
    // Same type as OnGetCellColor: row before column, then the draw state. The brush and font come
    // as pointers, and the handler changes them in place rather than returning new ones.
    TGetCellColorEvent OnGetCellPrintColor;
    TGetCellBorderEvent OnGetCellBorder;
    // Same type as OnGetCellBorder. The handler styles the pen through the pointer and sets which
    // sides to draw through Borders.
    TGetCellBorderEvent OnGetCellPrintBorder;
    // Both alignments are references, so the handler overwrites whichever it wants to change.
    TGetAlignmentEvent OnGetAlignment;
    // Gets a column but no row, so one style, prefix and suffix apply to the whole column.
    TGetFormatEvent OnGetFormat;
    // TColRowBoolEvent takes the column first, while OnIsFixedCell and the next two take the row
    // first (TRowColBoolEvent). Both aliases have the identical signature (TObject*, Integer,
    // Integer, bool&), so a lambda written for one compiles for the other with its indices
    // silently swapped.
    TColRowBoolEvent OnHasComboBox;
    TColRowBoolEvent OnHasSpinEdit;
    TRowColBoolEvent OnIsFixedCell;
    TRowColBoolEvent OnCanEditCell;
    TRowColBoolEvent OnIsPasswordCell;
    TColRowBoolEvent OnGetWordWrap;
    // Value is a reference, so the handler supplies the text that stands for the checked state.
    // OnGetCheckFalse does the same for the unchecked one.
    TGetCheckEvent OnGetCheckTrue;
    TGetCheckEvent OnGetCheckFalse;
    // The handler fills the column's filter entries into the TStrings it is given.
    TGetColumnFilterEvent OnGetColumnFilter;
    TGridHintEvent OnGridWideHint;
    // X and Y are the mouse position, and ACursor is a reference the handler overwrites to pick
    // the cursor.
    TGetCellCursorEvent OnGetCellCursor;
    TSearchFooterActionEvent OnSearchFooterAction;
    // TColRowEvent is column-first, while the TRowColEvent slots below (OnComboCloseUp and the
    // rest) are row-first. These two aliases also share one signature.
    TColRowEvent OnButtonClick;
    TExpandClickEvent OnExpandClick;
    TRowColEvent OnComboCloseUp;
    TRowColEvent OnComboDropDown;
    TRowColEvent OnDatePickerCloseUp;
    TRowColEvent OnDatePickerDropDown;
    // The new date and time arrive by value, so the handler can only observe the change.
    TDateTimeChangeEvent OnDateTimeChange;
    TCellBalloonEvent OnCellBalloon;
    // Value is const, so the handler reads the editor's text but cannot alter it.
    TEditChangeEvent OnEditChange;
    // editors
    TGetEditorPropEvent OnGetEditorProp;
    // Column-first TColRowEvent. Unlike OnGetEditorProp, it receives no TEditLink pointer.
    TColRowEvent OnGetEditorPropInt;
    TComboObjectChangeEvent OnComboObjectChange;
    TCheckBoxClickStateEvent OnCheckBoxClickState;
    // cell objects, check boxes and painting
    TCheckBoxChangeEvent OnCheckBoxChange;
    // The background and foreground custom draws share one type. The Printing flag lets a single
    // handler serve both screen and page, and ARect comes by value.
    TCustomCellDrawEvent OnCustomCellBkgDraw;
    TCustomCellDrawEvent OnCustomCellDraw;
    // Four separate pens, one per side, each changed through its pointer.
    TGetCellBorderPropEvent OnGetCellBorderProp;
    // Four colors and the direction, all references, so the handler fills in the gradient.
    TGetCellGradientEvent OnGetCellGradient;
    // The handler sets IsFloat and supplies the format string through the references.
    TGetFloatFormatEvent OnGetFloatFormat;
    // The selection comes as four separate Integers (left, top, right, bottom), not as a
    // TGridRect.
    TSelectionChangedEvent OnSelectionChanged;
    // Before and after the copied cells fill the selection a resizer drag made.
    TSelectionResizeEvent OnSelectionResize;
    // Both selections arrive by value, so neither this nor OnSelectionResize can alter the drag's
    // rectangle.
    TSelectionResizeEvent OnSelectionResized;
    // TIndexEvent carries a single Integer, and it serves many slots below, such as
    // OnEndColumnSize, OnFilterProgress and OnClickSort. The slot alone says what the index means.
    TIndexEvent OnAutoDeleteRow;
    // OnSaveCell and OnLoadCell share TSaveCellEvent. Value is a reference in both, so the handler
    // can rewrite the text on its way out as well as on its way in.
    TSaveCellEvent OnSaveCell;
    TSaveCellEvent OnLoadCell;
    TCanInsertRowEvent OnCanInsertRow;
    // The new rating comes as a double, and setting Allow through its reference is the handler's
    // only say.
    TRatingChangeEvent OnRatingChange;
    TColorSelectEvent OnColorSelect;
    TImageSelectEvent OnImageSelect;
    // selection
    TRowDisjunctSelectEvent OnRowDisjunctSelect;
    // Gets only the row index, without the Allow flag of OnRowDisjunctSelect.
    TIndexEvent OnRowDisjunctSelected;
    // sizing, scrolling and footer
    TFooterCalcEvent OnFooterCalc;
    // Paints a footer cell (Sender the strip, displayed column, canvas and
    // rectangle) in place of the grid's cell painter.
    std::function<void(TObject* Sender, Integer ACol, TCanvas* Canvas, TRect R)> OnFooterPaint;
    // One index covers a row or a column, and Hint is a reference the handler fills.
    TScrollHintEvent OnScrollHint;
    // The in-cell scroll bar moved: the cell (displayed column), the new
    // position and the bar's range.
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer Position, Integer Min, Integer Max)>
        OnScrollCell;
    // The handler can narrow Directions through its reference as well as deny the scroll through
    // Allow.
    TDragScrollEvent OnDragScroll;
    TIndexEvent OnEndColumnSize;
    TIndexEvent OnEndRowSize;
    // AWidth is a reference, so the handler can replace the width computed for the column.
    TUpdateColumnSizeEvent OnUpdateColumnSize;
    // navigation
    TCellChangingEvent OnCellChanging;
    // Row and column changes share TLineChangingEvent, so a handler can serve both. OnCellChanging
    // instead passes the old row and column, then the new row and column, row first each time.
    TLineChangingEvent OnRowChanging;
    TLineChangingEvent OnColChanging;
    TRowChangedEvent OnRowChanged;
    // ToRow and ToCol are references, so the handler can redirect the advance to another cell, or
    // stop it through Allow.
    TAutoAdvanceEvent OnAutoAdvance;
    TIndexEvent OnAutoAddRow;
    TIndexEvent OnAutoInsertCol;
    // TAllowEvent carries nothing but the flag, so the handler cannot tell which row would be
    // added.
    TAllowEvent OnCanAddRow;
    // filters
    TCustomFilterEvent OnCustomFilter;
    TIndexEvent OnFilterProgress;
    // OnFilterCheck has the same arguments as OnFilterSelect plus a CheckList pointer.
    // FilterCondition is a reference in both.
    TFilterSelectEvent OnFilterSelect;
    TFilterCheckEvent OnFilterCheck;
    // clipboard
    TGridClipboardEvent OnClipboardCopy;
    // Copy, cut and paste share TGridClipboardEvent, whose only argument is Allow.
    TGridClipboardEvent OnClipboardCut;
    TGridClipboardEvent OnClipboardPaste;
    // The before-paste types pass Value by reference together with Allow, so a handler can change
    // or skip each cell. The after-paste types pass Value as const.
    TGridClipboardPasteCellEvent OnClipboardBeforePasteCell;
    TGridClipboardAfterPasteCellEvent OnClipboardAfterPasteCell;
    TGridClipboardPasteCellEvent OnClipboardBeforePasteWideCell;
    TGridClipboardAfterPasteCellEvent OnClipboardAfterPasteWideCell;
    // rows added and removed by keys
    TIndexEvent OnAutoInsertRow;
    // Shares TCanInsertRowEvent with OnCanInsertRow, so its flag is the parameter named CanInsert.
    TCanInsertRowEvent OnCanDeleteRow;
    // the header's dropdown button
    std::function<void(TObject* Sender, Integer ACol, bool& Allow)> OnCanShowFixedDropDown;
    // AMenu is a pointer taken by reference, so the handler can supply its own menu. The second
    // reference sets KeepFixedCellHighlighted.
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TPopupMenu*& AMenu,
                       bool& KeepFixedCellHighlighted)>
        OnFixedDropDownClick;
    // wheel
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)> OnMouseWheelDown;
    // Handled is a reference. MousePos comes as a TPoint by value.
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)> OnMouseWheelUp;
    // moving columns and rows by their headers, block focus
    std::function<void(TObject* Sender, Integer ACol, bool& Allow)> OnColumnMoving;
    std::function<void(TObject* Sender, Integer ARow, bool& Allow)> OnRowMoving;
    TNotifyEvent OnStartBlockFocus;
    TNotifyEvent OnEndBlockFocus;
    // nodes
    std::function<void(TObject* Sender, Integer ARow, Integer ARowReal, bool& Allow)> OnBeforeExpandNode;
    std::function<void(TObject* Sender, Integer ARow, Integer ARowReal, bool& Allow)> OnBeforeContractNode;
    std::function<void(TObject* Sender, Integer ARow, Integer ARowReal)> OnExpandNode;
    std::function<void(TObject* Sender, Integer ARow, Integer ARowReal)> OnContractNode;
    // search footer
    std::function<void(TObject* Sender, const QString& Value, bool& DefaultSearch)> OnSearchEditChange;
    // sorting
    std::function<void(TObject* Sender, const QString& Str1, const QString& Str2, Integer& Res)> OnCustomCompare;
    // Compares rows by index rather than by text as OnCustomCompare does. Both write their result
    // into Res.
    std::function<void(TObject* Sender, Integer ACol, Integer Row1, Integer Row2, Integer& Res)> OnRawCompare;
    // DoSort is a reference, so the handler can cancel the sort for that column.
    std::function<void(TObject* Sender, Integer ACol, bool& DoSort)> OnCanSort;
    TIndexEvent OnClickSort;
    // mouse: cells, radio buttons, sizing, moving, links and controls
    TRowColBoolEvent OnCanClickCell;
    // Column-first with no radio index, while OnRadioClick and OnRadioMouseUp add AIdx.
    TColRowEvent OnRadioButtonClick;
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)> OnRadioClick;
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)> OnRadioMouseUp;
    TCheckBoxClickEvent OnCheckBoxMouseUp;
    // The Size and Move slots only ask through Allow. OnColumnSizing and OnRowSizing report a size
    // by value and cannot veto it.
    std::function<void(TObject* Sender, Integer ACol, bool& Allow)> OnColumnSize;
    std::function<void(TObject* Sender, Integer ARow, bool& Allow)> OnRowSize;
    std::function<void(TObject* Sender, Integer ACol, Integer ColumnSize)> OnColumnSizing;
    std::function<void(TObject* Sender, Integer ARow, Integer RowSize)> OnRowSizing;
    std::function<void(TObject* Sender, Integer ACol, bool& Allow)> OnColumnMove;
    std::function<void(TObject* Sender, Integer ARow, bool& Allow)> OnRowMove;
    // AutoHandle is a reference, so the handler can take over the anchor's default handling.
    // OnAnchorHint below gets Anchor itself by reference, and the enter and exit slots get it as
    // const.
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& Anchor, bool& AutoHandle)>
        OnAnchorClick;
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, QString& Anchor)> OnAnchorHint;
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& Anchor)> OnAnchorEnter;
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& Anchor)> OnAnchorExit;
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const QString& CtrlID, const QString& CtrlType,
                       const QString& CtrlVal)>
        OnControlClick;
    // data exchange, statistics and drag and drop
    TFileProgressEvent OnFileProgress;
    // Column and group totals share one type. The handler receives the row range FromRow to ToRow
    // and writes its figure into Res.
    TColumnCalcEvent OnColumnCalc;
    TColumnCalcEvent OnGroupCalc;
    TOleDragOverEvent OnOleDragOver;
    // Several drop slots and OnOleDrag share TOleDragDropEvent: Data arrives as const text and
    // Allow is the handler's answer. OnOleDropped gets only the rectangle by value.
    TOleDragDropEvent OnOleDrop;
    TOleDragDropEvent OnOleDropURL;
    TOleDragDropEvent OnOleDropFile;
    TOleDropColEvent OnOleDropCol;
    TOleDroppedEvent OnOleDropped;
    TOleDragDropEvent OnOleDrag;
    TOleDragStartEvent OnOleDragStart;
    TOleDragStopEvent OnOleDragStop;
    // printing
    std::function<void(TObject* Sender, Integer NrOfPages, Integer& FromPage, Integer& ToPage)> OnPrintStart;
    // Width is a reference, so the handler overrides the column's printed width.
    // OnPrintSetRowHeight does the same for row heights.
    std::function<void(TObject* Sender, Integer ACol, Integer& Width)> OnPrintSetColumnWidth;
    // ScaleFactor and Allow are both references, so the handler can change the scale or refuse the
    // fit.
    std::function<void(TObject* Sender, double& ScaleFactor, bool& Allow)> OnFitToPage;
    std::function<void(TObject* Sender, Integer ARow, Integer& Height)> OnPrintSetRowHeight;
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer PageNr, Integer PageXSize, Integer PageYSize)>
        OnPrintPage;
    // NewPage is a reference the handler sets to start a new page before ARow.
    std::function<void(TObject* Sender, Integer ARow, bool& NewPage)> OnPrintNewPage;
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer LastRow, Integer LastRowOffset, Integer LastPage,
                       Integer PageXSize, Integer PageYSize)>
        OnPrintPageDone;
    // Cancel is a reference the handler sets to stop printing at PageNr.
    std::function<void(TObject* Sender, Integer PageNr, bool& Cancel)> OnPrintCancel;
    // PageNumString is a reference the handler fills with the text shown for that page.
    std::function<void(TObject* Sender, Integer PageNum, Integer PageColNum, QString& PageNumString)>
        OnPrintGetPageNum;
    // ASize is a TPoint taken by reference, which the handler fills with the cell's size. The
    // Printing flag says whether the cell is being measured for the page.
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow, TPoint& ASize, bool Printing)>
        OnCustomCellSize;
};
