#pragma once
// The string grid's plain state, grouped by the concern it serves: what the
// grid's steps leave for each other (the current edit, the mouse's press,
// sizing and moving, scrolling, hints, filters), its editors and the
// windows it made (owned through the component owner list, so only named
// here), with what the grid's users read of it. A record of its own
// (TExGridState, one of the grid's bases); the objects the grid owns
// outright are in ExGridOwned.h.

#include <vector>

#include <QString>

#include "grid/ExGridDefs.h"
#include "grid/ExStyleIF.h"
#include "platform/BiDiMode.h"
#include "platform/DrawGrid.h"

class DAriViziveVudaDodav;
class TArrowWindow;
class TControlCombo;
class TControlEdit;
class TCustomImageList;
class TDropCheckList;
class TDropList;
class TEditLink;
class TExRichEdit;
class TFooterPanel;
class TForm;
class TGridButton;
class TGridCalculatorDropDown;
class TGridCheckBox;
class TGridColorDropDown;
class TGridCombo;
class TGridDatePicker;
class TGridDateTimePicker;
class TGridDetailPickerDropDown;
class TGridEditBtn;
class TGridExGridDropDown;
class TGridFocusWindow;
class TGridGridDropDown;
class TGridImageDropDown;
class TGridMemoDropDown;
class TGridSpin;
class TGridTimepickerDropDown;
class TGridTrackbarDropDown;
class TGridTransCombo;
class TGridTransEdit;
class TGridUnitEditBtn;
class THeaderDragButton;
class THintWindow;
class TListBox;
class TPictureContainer;
class TPopupMenu;
class TScrollBar;
class TScrollControl;
class TSearchPanel;
class TTimer;
class TWinControl;

class TExGridState {
public:
    // What the grid's users read (and a few set) of that state.
    Integer MaxRowCount() const { return FMaxRowCount; }
    Integer MaxColCount() const { return FMaxColCount; }
    Integer NumHiddenColumns() const { return FNumHidden; }
    Integer FilterLevel() const { return FFilterLevel; }
    void SetFilterLevel(Integer Value) { FFilterLevel = Value; }
    Integer PaintCount() const { return FPaintCount; }
    bool EditPending() const { return FEditing; }
    QString OldCellText() const { return FOldCellText; }
    bool LastValidation() const { return FLastValidation; }
    Integer SelectionColorMixerFactor() const { return FSelectionColorMixerFactor; }
    bool URLShow() const { return FURLShow; }
    bool URLShowInText() const { return FURLShowInText; }
    bool URLFull() const { return FURLFull; }
    DAriViziveVudaDodav* CellChecker() const { return FCellChecker; }
    TGridCombo* Combobox() const { return EditCombo; }
    TGridCheckBox* CheckBoxEditor() const { return EditCheck; }
    TWinControl* EditCtrlNow() const { return EditCtrl; }
    TEditorType EditControlKind() const { return EditControl; }
    bool InEditMode() const { return EditMode; }
    TEditLink* EditLink() const { return FEditLink; }
    QString CellCache() const { return FCellCache; }
    bool ControlEditing() const { return FCtrlEditing; }
    // The cell (real column) and the ID of the control being edited.
    TPoint ControlEditCell() const { return FCtrlXY; }
    const QString& ControlEditID() const { return FCtrlID; }
    bool VertScrollBarShown() const { return FVertBarVisible; }
    bool VertScrollBarEnabled() const { return FVertBarEnabled; }
    bool HorzScrollBarShown() const { return FHorzBarVisible; }
    bool HorzScrollBarEnabled() const { return FHorzBarEnabled; }
    void SetScrollColor(TColor Value) { FScrollColor = Value; }
    void SetScrollWidth(Integer Value) { FScrollWidth = Value; }
    TFooterPanel* FooterPanel() const { return FFooterPanel; }
    TScrollControl* VertScrollControl() const { return vscrlctrl; }
    TScrollControl* HorzScrollControl() const { return hscrlctrl; }
    TGridFocusWindow* FocusWindow() const { return FFocusWindow; }
    bool ShowColNrs() const { return FShowColNrs; }
    Integer LastDesignChoice() const { return FLastDesignChoice; }
    bool ScrollHintShowing() const { return FScrollHintShow; }
    QString ScrollHintText() const { return FScrollHintText; }
    Integer FixedRowHeight() const { return FFixedRowHeight; }
    bool DisableChange() const { return FDisableChange; }
    void SetDisableChange(bool Value) { FDisableChange = Value; }
    // Characters an edValidChars cell takes when ValidChars is empty (0-255).
    QString ValidCharSet() const { return FValidCharSet; }
    void SetValidCharSet(const QString& Value) { FValidCharSet = Value; }
    TEditorType CurrentEditor() const { return EditControl; }
    bool FilterActive() const { return FFilterActive; }
    Integer FilterDropDownRow() const { return FFilterRow; }
    bool FilterDropDownAuto() const { return FFilterDropDownAuto; }
    // The column whose filter dropdown is open (-1: none) and the dropdown's
    // check list, as the header painting opens them.
    Integer FilterCol() const { return FFilterCol; }
    void SetFilterCol(Integer Value) { FFilterCol = Value; }
    TPopupMenu* FixedDropDownMenu() const { return FFixedDropDownMenu; }
    void SetFixedDropDownMenu(TPopupMenu* Value) { FFixedDropDownMenu = Value; }
    bool Panning() const { return wheelpan; }
    Integer NumNodes() const { return FNumNodes; }
    TPoint LastSearchCell() const { return SearchCell; }
    Integer GroupColumn() const { return FGroupColumn; }
    // The comparisons and row moves of the last sorts, and the milliseconds
    // the last header-click sort took.
    Integer SortCompareCount() const { return Compares; }
    Integer SortSwapCount() const { return Swaps; }
    Cardinal SortTimeMs() const { return SortTime; }
    TPoint LastBalloonPos() const { return FLastBalloonPos; }
    TMouseSelectMode MouseSelectMode() const { return FMouseSelectMode; }
    TPoint LastHintPos() const { return FLastHintPos; }
    bool SizeFixedBorder() const { return FSizeFixed; }
    bool SelectionHidden() const { return FSelHidden; }
    TPoint ClipTopLeft() const { return FClipTopLeft; }
    TClipOperation ClipLastOp() const { return FClipLastOp; }
    bool OleDropTargetRegistered() const { return FOleDropTargetAssigned; }
    TGridRect DropSelection() const { return FDropSelection; }
    TGridLook Look() const { return FLook; }
    Cardinal VAlignFlag() const { return FVAlign; }
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    TColor SelectionColor() const { return FSelectionColor; }
    TColor SelectionColorTo() const { return FSelectionColorTo; }
    TColor SelectionMirrorColor() const { return FSelectionMirrorColor; }
    TColor SelectionMirrorColorTo() const { return FSelectionMirrorColorTo; }
    TColor SelectionTextColor() const { return FSelectionTextColor; }
    TColor ActiveCellColor() const { return FActiveCellColor; }
    TColor ActiveCellColorTo() const { return FActiveCellColorTo; }
    bool ActiveCellShow() const { return FActiveCellShow; }
    TColor URLColor() const { return FURLColor; }
    TColor HighlightColor() const { return FHighlightColor; }
    TColor HighlightTextColor() const { return FHighLightTextColor; }
    TColor ScrollColor() const { return FScrollColor; }
    Integer ScrollWidth() const { return FScrollWidth; }
    TScrollType ScrollType() const { return FScrollType; }
    QString IncrSearchText() const { return SearchInc; }
    void SetIncrSearchText(const QString& Value) { SearchInc = Value; }
    TPictureContainer* PictureContainer() const { return FContainer; }
    TCustomImageList* GridImages() const { return FGridImages; }
    void SetGridImages(TCustomImageList* Value) { FGridImages = Value; }
    Integer GridTimerID() const { return FGridTimerID; }
    Integer TimerTicks() const { return FTimerTicks; }
    bool GridBlink() const { return FGridBlink; }
    bool Loaded_() const { return FLoaded; }
    bool IsWinXP() const { return FIsWinXP; }
    bool IsThemed() const { return FIsComCtl6; }
    TOfficeTheme OldOfficeTheme() const { return FOldOfficeTheme; }
    TColorTones Tones() const { return FTones; }
    Integer PrevSizeX() const { return PrevSizeX_; }
    Integer PrevSizeY() const { return PrevSizeY_; }
    bool ResizeAssigned() const { return ResizeAssigned_; }
    TRect PrintPageRect() const { return FPrintPageRect; }
    Integer PrintPageTo() const { return FPrintPageTo; }
    double FontScaleFactor() const { return Fontscalefactor; }
protected:
    // ---- style and own scroll controls
    TKavroStyle FStyle = tsWindowsXP;
    // ---- filter, move and grouping state
    TPoint FLastKeyCell;
    Integer FFilterLevel = 0;
    QString FLastFilter;
    bool FForceSel = false;
    Integer FMoveColInd = 0;
    Integer FMoveRowInd = 0;
    QString FGroupCaption;
    QString FGroupFooter;
    Integer FGroupWidth = 0;
    bool FLoaded = false;
    bool FDeselectState = false;
    bool FSelectionClick = false;
    bool FMouseDown = false;
    bool FSelChange = false;
    bool FDoOnClick = false;
    bool FMouseKeepDown = false;
    bool FCtrlDown = false;
    bool FMouseResize = false;
    bool FMouseDownMove = false;
    // ---- hints, highlighting, indicator, background, move arrows
    TColor FHighlightColor = clHighlight;
    TColor FHighLightTextColor = clHighlightText;
    TPoint FLastHintPos{-1, -1};
    TPoint FLastBalloonPos{-1, -1};
    TGridRect FDropSelection;
    bool FOleDropTargetAssigned = false;
    // The move and drop arrows, made when first shown (never while designing).
    TArrowWindow* ArwU = nullptr;  // owned through the component owner list
    TArrowWindow* ArwD = nullptr;
    TArrowWindow* ArwL = nullptr;
    TArrowWindow* ArwR = nullptr;
    bool FArrowsWanted = false;
    TColor FArrowColor = RGB(0, 255, 0);
    // ---- owned settings objects and border
    TOfficeTheme FOldOfficeTheme = otUnknown;
    TGridFocusWindow* FFocusWindow = nullptr;  // owned through the owner list
    TColor FBorderColor = TColor(0xB99D7F);
    // ---- column visibility and widths
    TBoolArray FVisibleCol;
    TWidthArray FAllColWidths{};
    // ---- counters, selection appearance, links, scroll bars
    Integer FUpdateCount = 0;
    bool FLastValidation = true;
    Integer FNumNodes = 0;
    Integer FNumHidden = 0;
    TColor FSelectionColor = TColor(0xEACAB6);
    TColor FSelectionColorTo = clNone;
    TColor FSelectionMirrorColor = clNone;
    TColor FSelectionMirrorColorTo = clNone;
    TColor FSelectionTextColor = clBlack;
    Cardinal FVAlign = 0;
    TColor FURLColor = TColor(0xFF0000);
    TCustomImageList* FGridImages = nullptr;
    TScrollType FScrollType = ssNormal;
    TColor FScrollColor = clNone;
    Integer FScrollWidth = 0;
    // ---- scroll hints, rich text, fixed cells, headers
    bool FIsFlat = false;
    TPopupMenu* FFixedDropDownMenu = nullptr;
    bool FFixedCellPushed = false;
    TRect FPushedFixedCell;
    TPoint FPushedCellButton{-1, -1};
    Integer FFixedRowsMin = 0;
    Integer FFixedColsMin = 0;
    Integer FFixedColEdit = 0;
    Integer FFixedRowEdit = 0;
    bool FPuttingColumnHeader = false;  // PutColumnHeader: the list's change is not a rewrite
    // ---- text, file and editing options
    QString FLastAnchorHint;
    bool FWordWrapEx = true;
    bool FEditDisable = false;
    bool FEditChange = false;
    bool FNoMouseLeave = false;
    bool FDropDownDown = false;
    // ---- editing, mouse, search, wheel and printing state
    Integer FHoverFixedX = -1;
    Integer FHoverFixedY = -1;
    QString FOldCellText;
    QString FNewCellText;
    QString FOldCellTextWide;
    // The character that started the edit, whole (two UTF-16 units for one
    // outside the Basic Multilingual Plane); empty for none.
    QString FStartEditChar;
    Integer FOldCol = 0;
    Integer FOldRow = 0;
    Integer FOldRowSel = -1;
    bool FOldModifiedValue = false;
    TCursor FOldCursor = crDefault;
    bool FBlockFocus = false;
    bool FBlockKill = false;
    bool FDblClk = false;
    TGridRect FOldSelection;
    TGridRect FSizeSelection;
    TGridRect FMoveSelection;
    bool FEntered = false;
    bool FEditing = false;
    bool FSpecialEditor = false;
    bool FValidating = false;
    Integer FComboIdx = -1;
    Integer SortDir = 0;
    Integer SortRow = 0;
    TPoint SearchCell{-1, -1};
    bool ResizeAssigned_ = true;
    TGridRect FPrintRect;
    QString SearchCache;
    QString SearchCacheWide;
    QString SearchInc;
    Integer SearchTics = 0;
    bool FIsColChanging = false;
    bool ColchgFlg = true;
    bool ColMoveFlg = false;
    bool ColSizeFlg = false;
    bool ColSized = false;
    bool Rowsized = false;
    Integer Colclicked = -1;
    Integer Rowclicked = -1;
    Integer Colclickedsize = 0;
    Integer Rowclickedsize = 0;
    Integer Movecell = 0;
    Integer MoveOfsX = 0;
    Integer MoveOfsY = 0;
    Integer Clickposx = 0;
    Integer Clickposy = 0;
    Integer Clickposdx = 0;
    Integer Clickposdy = 0;
    bool Invokedchange = false;
    bool InvokedFocusChange = false;
    Cardinal wheelmsg = 0;
    Integer wheelscrl = 0;
    bool wheelpan = false;
    TPoint wheelpanpos;
    TMouseSelectMode FMouseSelectMode = msNormal;
    Integer FMouseSelectStart = -1;
    TRect PrevRect;
    double Fontscalefactor = 1.0;
    TRect FPrintPageRect;
    Integer FPrintPageTo = 1;
    Integer FGridTimerID = 0;
    bool FGridBlink = false;
    TGridLook FLook = glXP;
    TPictureContainer* FContainer = nullptr;
    TPoint FCtrlXY;
    QString FCtrlID;
    QString FCtrlType;
    bool FCtrlEditing = false;
    bool FPasteAll = false;
    bool FSpinUpClick = false;
    bool FSpinDnClick = false;
    // ---- editors
    TEditorType EditControl = edNormal;
    // ---- hidden rows and filtering
    Integer FFilterCol = -1;
    Integer FFilterFixedRows = 0;
    // ---- active cell, sizing state, options, settings objects, platform flags
    bool FActiveCellShow = false;
    Integer FOldSize = -1;
    bool FSizeFixed = false;
    Integer FSizingFixedCol = 0;
    bool FSizingFixed = false;
    Integer FSizingFixedRow = 0;
    bool FSizeFixedR = false;
    bool FSizingFixedR = false;
    Integer FSizeFixedX = 0;
    Integer FSizeFixedY = 0;
    bool FDisableChange = false;
    bool FNilObjects = false;
    // Owned through the component owner list.
    TFooterPanel* FFooterPanel = nullptr;
    TSearchPanel* FSearchPanel = nullptr;
    bool FSearchPanelStale = false;  // footer settings changed before the bar was made
    TBiDiMode FBiDiMode = bdLeftToRight;
    TScrollControl* vscrlctrl = nullptr;
    TScrollControl* hscrlctrl = nullptr;
    // The footer calculation counts real rows (hidden ones included).
    bool FFooterRealRows = false;
    bool FIsWinXP = true;
    bool FIsWin7 = true;
    bool FIsWinVista = true;
    bool FIsComCtl6 = true;
    // ---- editing, size and drawing state
    TColor FActiveCellColor = clGray;
    TColor FActiveCellColorTo = clNone;
    // ---- column order, numbering, scrolling, cell controls, balloons
    Integer FFixedRowHeight = 22;
    bool FSelHidden = false;
    Integer FOldLeftCol = 0;
    Integer FOldKeepLeftCol = 0;
    Integer FOldTopRow = 0;
    Integer FNumCellControls = 0;
    bool FDisableSize = false;
    TPoint FHotFixedCell;
    bool FCellSelectorMode = false;
    Integer FAECol = 0;
    Integer FAERow = 0;
    bool FShowEditProcess = false;
    bool FEditStart = false;
    // An editor closed by a press on the grid left its edit to validate.
    bool FPressValidates = false;
    // ---- footer, drag scrolling, limits, validation, synchronisation, sorting
    Integer FTimerTicks = 0;
    Integer FMaxRowCount = 0;
    Integer FMaxColCount = 0;
    bool FUseEnabledRows = false;
    Integer FLastTabCol = -1;
    Integer FLastTabRow = -1;
    bool FScrollLock = false;
    Integer FPaintCount = 0;
    QString FEditText;
    QString FEditWideText;
    bool FNoEditChange = false;
    bool FNoAutoAdvance = false;
    // The scroll bar laid over the cell under the mouse whose graphic is an
    // in-cell scroll bar (made when first needed), and that cell.
    TScrollBar* FScrollBar = nullptr;
    Integer FScrollCol = 0;
    Integer FScrollRow = 0;
    bool FBlockCellChange = false;
    Integer FLastDesignChoice = -1;
    TPoint FHoverCell;
    TPoint FHoverButton;
    Integer FHoverlink = -1;
    Integer FOleDragCol = -1;
    Integer FOleDragIndex = 0;
    TColorTones FTones;
    bool FShowColNrs = true;
    bool FUseVCLStyles = false;
    TPoint FClipTopLeft{-1, -1};
    TClipOperation FClipLastOp = coNone;
    bool FScrollHintShow = false;
    bool FVirtualCells = false;
    bool FNoRTLOrientation = false;
    bool FIsGrouping = false;
    bool FIsDBVersion = false;
    bool FSyncedMove = false;
    bool LButFlg = false;
    Integer Compares = 0;
    Integer Swaps = 0;
    Cardinal SortTime = 0;
    Integer PrevSizeX_ = 0;
    Integer PrevSizeY_ = 0;
    bool EditMode = false;
    // ---- marking, checking and editors
    DAriViziveVudaDodav* FCellChecker = nullptr;
    TEditLink* FEditLink = nullptr;
    TGridCombo* EditCombo = nullptr;      // owned through the component owner list
    TGridCheckBox* EditCheck = nullptr;   // owned through the component owner list
    TWinControl* EditCtrl = nullptr;
    // The other special editors, owned through the component owner list:
    // made on first use (null until then).
    TGridEditBtn* EditBtn = nullptr;
    TGridUnitEditBtn* UnitEditBtn = nullptr;
    TGridButton* GridButton = nullptr;
    TGridTransEdit* EditTrans = nullptr;
    TGridTransCombo* ComboTrans = nullptr;
    TControlEdit* FEditControl = nullptr;
    TControlCombo* FComboControl = nullptr;
    TGridSpin* FEditSpin = nullptr;
    TGridDatePicker* FEditDate = nullptr;
    TGridDateTimePicker* FEditDateTime = nullptr;
    TExRichEdit* FRichEdit = nullptr;
    TExRichEdit* FInplaceRichEdit = nullptr;
    TGridTrackbarDropDown* FEditTrackBar = nullptr;
    TGridMemoDropDown* FEditMemo = nullptr;
    TGridCalculatorDropDown* FEditCalculator = nullptr;
    TGridTimepickerDropDown* FEditTimePicker = nullptr;
    TGridDetailPickerDropDown* FEditDetailPicker = nullptr;
    TGridGridDropDown* FEditGridPicker = nullptr;
    TGridExGridDropDown* FEditExGridPicker = nullptr;
    TGridColorDropDown* FEditColorPicker = nullptr;
    TGridImageDropDown* FEditImagePicker = nullptr;
    // The value a date-and-time edit started with.
    TDateTime FOriginalDateTime = 0;
    // The date or time editor opened on a text that is no value of its kind
    // (or on none), showing FEditOpenValue in its place: left unchanged, it
    // writes nothing and the cell keeps its text.
    bool FEditNoValue = false;
    TDateTime FEditOpenValue = 0;
    // What the calculator showed when its edit began: left so, with no
    // calculation pending, the cell keeps its text.
    QString FEditOpenText;
    // Escape ends the edit being closed: its editor writes nothing back.
    bool FCancelEdit = false;
    // The edit ends because rows or columns move: its report is delivered
    // at once.
    bool FLinesMoving = false;
    // The edit-done reports posted and not yet arrived, in posting order;
    // Told: CommitEdit delivered it already, and its message is dropped.
    struct TEditDoneReport {
        Integer Col;
        Integer Row;
        bool Told;
    };
    std::vector<TEditDoneReport> FEditDones;
    QString FCellCache;
    // ---- scroll bars as UpdateScrollBars left them
    bool FVertBarVisible = true;
    bool FVertBarEnabled = true;
    bool FHorzBarVisible = true;
    bool FHorzBarEnabled = true;
    // ---- scroll hints, drag scrolling, listeners
    THintWindow* FScrollHintWnd = nullptr;  // owned through the component owner list
    QString FScrollHintText;
    TTimer* FDragTmr = nullptr;             // owned through the component owner list
    TDragScrollDirection FDragScrollDirection = 0;
    // ---- cell objects and painting
    bool FURLShow = false;
    bool FURLShowInText = false;
    bool FURLFull = false;
    Integer FSelectionColorMixerFactor = 50;
    // ---- data exchange
    TListBox* FOleDragList = nullptr;
    Integer FLastProgress = -1;
    // ---- in-place editing
    QString FValidCharSet;
    // ---- Tab walk
    Integer FTabSteps = 0;
    TPoint FTabStart;
    // ---- looks and moving
    THeaderDragButton* FMoveButton = nullptr;  // owned through the component owner list
    TForm* MoveForm = nullptr;                 // owned through the component owner list
    // ---- wheel and panning
    TCursor prevcurs = crDefault;
    bool FPanHints = true;
    bool FSyncedScroll = false;
    // ---- grouping
    Integer FGroupColumn = -1;
    // The column holding the group headers' values while grouped: -1 when
    // Group did not say, -2 once a column removal took it.
    Integer FGroupHeaderCol = -1;
    // ---- find
    TFindParameters FFindParams = 0;
    // The search bar's highlight: shown over the cells as they are painted,
    // never written into them. Col is the search column, -1 for the grid.
    struct TFooterHighlight {
        bool On = false;
        QString Text;
        bool MatchCase = false;
        Integer Col = -1;
    } FFooterHighlight;
    // ---- filters
    bool FFilterActive = false;
    Integer FFilterRow = 0;
    bool FFilterDropDownAuto = false;
    TDropList* FDropList = nullptr;            // owned through the component owner list
    TDropCheckList* FDropCheckList = nullptr;  // owned through the component owner list
    // ---- mouse: the cursor shown is one the grid chose itself
    bool FCursorSetByGrid = false;
};
