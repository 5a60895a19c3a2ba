/*
 * Declares the flag sets, enumerations and small records the node tree shares: tree states as
 * single bits of a 64-bit mask, option sets as unsigned masks with default combinations, column
 * index sentinels, hit-test positions, paint records and window timer ids. Nearly everything is a
 * value type or a forward declaration; behaviour lives in TBaseNodeTree, which stores these masks
 * in its fields and tests them with bitwise AND. TNtDataNodeEnumeration is the one piece with
 * logic: it turns a step function into a range a for loop can walk.
 */
#pragma once
// The tree's states, option flags and the small types of its drag and drop,
// header, geometry, painting and searching.

#include <functional>

#include <QStringList>

#include "platform/BiDiMode.h"
#include "platform/Control.h"
#include "treeview/NodeTreeNode.h"

// Only pointers to these are used here, so their full definitions are not needed.
class TCanvas;
class TCustomImageList;

// Drag and drop: the mechanism a tree's drags use, the effects its drags
// offer, and where a drop lands relative to the node under the pointer.
enum TNtDragType { dtOLE, dtVCL };
using TDragOperations = Byte;
// Bits, so a drag can offer several effects at once: doCopy | doMove is 3.
constexpr TDragOperations doCopy = 1u << 0;
constexpr TDragOperations doMove = 1u << 1;
constexpr TDragOperations doLink = 1u << 2;
enum TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };
// The formats a dropped data object offers (MIME types).
using TFormatArray = QStringList;
class INtDragManager;

// The tree keeps the last reason in FLastStructureChangeReason, which starts as crIgnore.
enum TChangeReason { crIgnore, crAccumulated, crChildAdded, crChildDeleted, crNodeAdded, crNodeCopied, crNodeMoved };
enum TNtUpdateState { usBegin, usBeginSynch, usSynch, usUpdate, usEnd, usEndSynch };
// BeginOperation and EndOperation take one of these; OperationCanceled reads true only while at
// least one operation is open.
enum TNtOperationKind { okAutoFitColumns, okGetMaxColumnWidth, okSortNode, okSortTree, okExport, okExpand };

// ---------------------------------------------------------------- tree states

using TNodeTreeStates = UInt64;
// Shifts a 64-bit one, so bits 32 and up are valid: TreeState(40) is 2 to the 40th, which a shift
// of a plain 32-bit int could not hold.
constexpr TNodeTreeStates TreeState(int bit) { return TNodeTreeStates(1) << bit; }
// One bit per state; states combine with | and are tested with & as HasTreeState does, so no two
// states may share a bit number.
constexpr TNodeTreeStates tsCancelHintAnimation = TreeState(0);
constexpr TNodeTreeStates tsChangePending = TreeState(1);
constexpr TNodeTreeStates tsCheckPropagation = TreeState(2);
constexpr TNodeTreeStates tsCollapsing = TreeState(3);
constexpr TNodeTreeStates tsToggleFocusedSelection = TreeState(4);
constexpr TNodeTreeStates tsClearPending = TreeState(5);
constexpr TNodeTreeStates tsClipboardFlushing = TreeState(6);
constexpr TNodeTreeStates tsCopyPending = TreeState(7);
constexpr TNodeTreeStates tsCutPending = TreeState(8);
constexpr TNodeTreeStates tsDrawSelPending = TreeState(9);
constexpr TNodeTreeStates tsDrawSelecting = TreeState(10);
constexpr TNodeTreeStates tsEditing = TreeState(11);
constexpr TNodeTreeStates tsEditPending = TreeState(12);
constexpr TNodeTreeStates tsExpanding = TreeState(13);
constexpr TNodeTreeStates tsNodeHeightTracking = TreeState(14);
constexpr TNodeTreeStates tsNodeHeightTrackPending = TreeState(15);
constexpr TNodeTreeStates tsHint = TreeState(16);
constexpr TNodeTreeStates tsInAnimation = TreeState(17);
constexpr TNodeTreeStates tsIncrementalSearching = TreeState(18);
constexpr TNodeTreeStates tsIncrementalSearchPending = TreeState(19);
constexpr TNodeTreeStates tsIterating = TreeState(20);
constexpr TNodeTreeStates tsKeyCheckPending = TreeState(21);
constexpr TNodeTreeStates tsLeftButtonDown = TreeState(22);
constexpr TNodeTreeStates tsLeftDblClick = TreeState(23);
constexpr TNodeTreeStates tsMouseCheckPending = TreeState(24);
constexpr TNodeTreeStates tsMiddleButtonDown = TreeState(25);
constexpr TNodeTreeStates tsMiddleDblClick = TreeState(26);
constexpr TNodeTreeStates tsNeedRootCountUpdate = TreeState(27);
constexpr TNodeTreeStates tsOLEDragging = TreeState(28);
constexpr TNodeTreeStates tsOLEDragPending = TreeState(29);
constexpr TNodeTreeStates tsPainting = TreeState(30);
constexpr TNodeTreeStates tsRightButtonDown = TreeState(31);
constexpr TNodeTreeStates tsRightDblClick = TreeState(32);
constexpr TNodeTreeStates tsPopupMenuShown = TreeState(33);
constexpr TNodeTreeStates tsScrolling = TreeState(34);
constexpr TNodeTreeStates tsScrollPending = TreeState(35);
constexpr TNodeTreeStates tsSizing = TreeState(36);
constexpr TNodeTreeStates tsStopValidation = TreeState(37);
constexpr TNodeTreeStates tsStructureChangePending = TreeState(38);
constexpr TNodeTreeStates tsSynchMode = TreeState(39);
constexpr TNodeTreeStates tsThumbTracking = TreeState(40);
constexpr TNodeTreeStates tsToggling = TreeState(41);
constexpr TNodeTreeStates tsUpdateHiddenChildrenNeeded = TreeState(42);
constexpr TNodeTreeStates tsUpdating = TreeState(43);
constexpr TNodeTreeStates tsUseCache = TreeState(44);
constexpr TNodeTreeStates tsUserDragObject = TreeState(45);
constexpr TNodeTreeStates tsUseThemes = TreeState(46);
constexpr TNodeTreeStates tsValidating = TreeState(47);
constexpr TNodeTreeStates tsPreviouslySelectedLocked = TreeState(48);
constexpr TNodeTreeStates tsValidationNeeded = TreeState(49);
constexpr TNodeTreeStates tsVCLDragging = TreeState(50);
constexpr TNodeTreeStates tsVCLDragPending = TreeState(51);
constexpr TNodeTreeStates tsVCLDragFinished = TreeState(52);
constexpr TNodeTreeStates tsWheelPanning = TreeState(53);
constexpr TNodeTreeStates tsWheelScrolling = TreeState(54);
constexpr TNodeTreeStates tsWindowCreating = TreeState(55);
constexpr TNodeTreeStates tsUseExplorerTheme = TreeState(56);

// The state-change message the worker thread sends (4 bits each way).
constexpr Cardinal WM_CHANGESTATE = 0x8020;
// Asks for a node's rectangle: LParam points to a buffer that holds the node
// on entry and receives Left, Top, Right, Bottom; WParam non-zero: text only.
constexpr Cardinal TVM_GETITEMRECT = 0x1104;

// Window timers of the tree.
constexpr UINT_PTR ExpandTimer = 1;
// Ids run from 1 to 8; the tree records a running timer as bit 1u << id in FRunningTimers, so
// StructureChangeTimer (6) is bit value 64 and ids must stay below 32.
constexpr UINT_PTR EditTimer = 2;
constexpr UINT_PTR HeaderTimer = 3;
constexpr UINT_PTR ScrollTimer = 4;
constexpr UINT_PTR ChangeTimer = 5;
constexpr UINT_PTR StructureChangeTimer = 6;
constexpr UINT_PTR SearchTimer = 7;
constexpr UINT_PTR ThemeChangedTimer = 8;

// ---------------------------------------------------------------- options

using TNtPaintOptions = Cardinal;
// Every option set is a plain unsigned mask with one flag per bit; the options object stores the
// whole mask and its setter receives the whole mask at once.
constexpr TNtPaintOptions toHideFocusRect = 1u << 0;
constexpr TNtPaintOptions toHideSelection = 1u << 1;
constexpr TNtPaintOptions toHotTrack = 1u << 2;
constexpr TNtPaintOptions toPopupMode = 1u << 3;
constexpr TNtPaintOptions toShowBackground = 1u << 4;
constexpr TNtPaintOptions toShowButtons = 1u << 5;
constexpr TNtPaintOptions toShowDropmark = 1u << 6;
constexpr TNtPaintOptions toShowHorzGridLines = 1u << 7;
constexpr TNtPaintOptions toShowRoot = 1u << 8;
constexpr TNtPaintOptions toShowTreeLines = 1u << 9;
constexpr TNtPaintOptions toShowVertGridLines = 1u << 10;
constexpr TNtPaintOptions toThemeAware = 1u << 11;
constexpr TNtPaintOptions toUseBlendedImages = 1u << 12;
constexpr TNtPaintOptions toGhostedIfUnfocused = 1u << 13;
constexpr TNtPaintOptions toFullVertGridLines = 1u << 14;
constexpr TNtPaintOptions toAlwaysHideSelection = 1u << 15;
constexpr TNtPaintOptions toUseBlendedSelection = 1u << 16;
constexpr TNtPaintOptions toStaticBackground = 1u << 17;
constexpr TNtPaintOptions toChildrenAbove = 1u << 18;
constexpr TNtPaintOptions toFixedIndent = 1u << 19;
constexpr TNtPaintOptions toUseExplorerTheme = 1u << 20;
constexpr TNtPaintOptions toHideTreeLinesIfThemed = 1u << 21;
constexpr TNtPaintOptions toShowFilteredNodes = 1u << 22;
// A combination of the flags above, the mask FPaintOptions starts with.
constexpr TNtPaintOptions DefaultPaintOptions = 0x1B60;

using TNtAnimationOptions = Cardinal;
constexpr TNtAnimationOptions toAnimatedToggle = 1u << 0;
constexpr TNtAnimationOptions toAdvancedAnimatedToggle = 1u << 1;

using TNtAutoOptions = Cardinal;
constexpr TNtAutoOptions toAutoDropExpand = 1u << 0;
constexpr TNtAutoOptions toAutoExpand = 1u << 1;
constexpr TNtAutoOptions toAutoScroll = 1u << 2;
constexpr TNtAutoOptions toAutoScrollOnExpand = 1u << 3;
constexpr TNtAutoOptions toAutoSort = 1u << 4;
constexpr TNtAutoOptions toAutoSpanColumns = 1u << 5;
constexpr TNtAutoOptions toAutoTristateTracking = 1u << 6;
constexpr TNtAutoOptions toAutoHideButtons = 1u << 7;
constexpr TNtAutoOptions toAutoDeleteMovedNodes = 1u << 8;
constexpr TNtAutoOptions toDisableAutoscrollOnFocus = 1u << 9;
constexpr TNtAutoOptions toAutoChangeScale = 1u << 10;
constexpr TNtAutoOptions toAutoFreeOnCollapse = 1u << 11;
constexpr TNtAutoOptions toDisableAutoscrollOnEdit = 1u << 12;
constexpr TNtAutoOptions toAutoBidiColumnOrdering = 1u << 13;
// The mask FAutoOptions starts with.
constexpr TNtAutoOptions DefaultAutoOptions = 0x0559;

using TNtSelectionOptions = Cardinal;
// Selection options have no default mask: FSelectionOptions starts at 0, every flag off.
constexpr TNtSelectionOptions toDisableDrawSelection = 1u << 0;
constexpr TNtSelectionOptions toExtendedFocus = 1u << 1;
constexpr TNtSelectionOptions toFullRowSelect = 1u << 2;
constexpr TNtSelectionOptions toLevelSelectConstraint = 1u << 3;
constexpr TNtSelectionOptions toMiddleClickSelect = 1u << 4;
constexpr TNtSelectionOptions toMultiSelect = 1u << 5;
constexpr TNtSelectionOptions toRightClickSelect = 1u << 6;
constexpr TNtSelectionOptions toSiblingSelectConstraint = 1u << 7;
constexpr TNtSelectionOptions toCenterScrollIntoView = 1u << 8;
constexpr TNtSelectionOptions toSimpleDrawSelection = 1u << 9;
constexpr TNtSelectionOptions toAlwaysSelectNode = 1u << 10;
constexpr TNtSelectionOptions toRestoreSelection = 1u << 11;

using TNtMiscOptions = Cardinal;
constexpr TNtMiscOptions toAcceptOLEDrop = 1u << 0;
constexpr TNtMiscOptions toCheckSupport = 1u << 1;
constexpr TNtMiscOptions toEditable = 1u << 2;
constexpr TNtMiscOptions toFullRepaintOnResize = 1u << 3;
constexpr TNtMiscOptions toGridExtensions = 1u << 4;
constexpr TNtMiscOptions toInitOnSave = 1u << 5;
constexpr TNtMiscOptions toReportMode = 1u << 6;
constexpr TNtMiscOptions toToggleOnDblClick = 1u << 7;
constexpr TNtMiscOptions toWheelPanning = 1u << 8;
constexpr TNtMiscOptions toReadOnly = 1u << 9;
constexpr TNtMiscOptions toVariableNodeHeight = 1u << 10;
constexpr TNtMiscOptions toFullRowDrag = 1u << 11;
constexpr TNtMiscOptions toNodeHeightResize = 1u << 12;
constexpr TNtMiscOptions toNodeHeightDblClickResize = 1u << 13;
constexpr TNtMiscOptions toEditOnClick = 1u << 14;
constexpr TNtMiscOptions toEditOnDblClick = 1u << 15;
constexpr TNtMiscOptions toReverseFullExpandHotKey = 1u << 16;
// The mask FMiscOptions starts with.
constexpr TNtMiscOptions DefaultMiscOptions = 0x41A9;

using TNtStringOptions = Byte;
// Three bits, so a Byte holds them; the string options start at toSaveCaptions |
// toAutoAcceptEditChange.
constexpr TNtStringOptions toSaveCaptions = 1u << 0;
constexpr TNtStringOptions toShowStaticText = 1u << 1;
constexpr TNtStringOptions toAutoAcceptEditChange = 1u << 2;

// FExportMode starts at emAll; the HTML, RTF and custom exports consult it to decide which nodes
// to take.
enum TNtExportMode { emAll, emChecked, emUnchecked, emVisibleDueToExpansion, emSelected };
enum TNtExportType { etNone, etRTF, etHTML, etText, etExcel, etWord, etCustom };
// Which nodes an export takes.
enum TNSTTextSourceType { tstAll, tstInitialized, tstSelected, tstCutCopySet, tstVisible, tstChecked };

// ---------------------------------------------------------------- header

using TColumnIndex = Integer;
using TColumnPosition = Cardinal;
// Column indices are signed so these negatives stay apart from real columns counted from 0;
// NoColumn is the one column the tree has before columns are given to it.
constexpr TColumnIndex NoColumn = -1;
constexpr TColumnIndex InvalidColumn = -2;
// Aliases with the same values, so ColumnNone equals NoColumn and ColumnNotFound equals
// InvalidColumn.
constexpr TColumnIndex ColumnNone = NoColumn;
constexpr TColumnIndex ColumnNotFound = InvalidColumn;

using TNtHeaderOptions = Cardinal;
// Header options follow the same one-bit-per-flag pattern; 18 flags, bits 0 to 17, fit in the
// Cardinal.
constexpr TNtHeaderOptions hoAutoResize = 1u << 0;
constexpr TNtHeaderOptions hoColumnResize = 1u << 1;
constexpr TNtHeaderOptions hoDblClickResize = 1u << 2;
constexpr TNtHeaderOptions hoDrag = 1u << 3;
constexpr TNtHeaderOptions hoHotTrack = 1u << 4;
constexpr TNtHeaderOptions hoOwnerDraw = 1u << 5;
constexpr TNtHeaderOptions hoRestrictDrag = 1u << 6;
constexpr TNtHeaderOptions hoShowHint = 1u << 7;
constexpr TNtHeaderOptions hoShowImages = 1u << 8;
constexpr TNtHeaderOptions hoShowSortGlyphs = 1u << 9;
constexpr TNtHeaderOptions hoVisible = 1u << 10;
constexpr TNtHeaderOptions hoAutoSpring = 1u << 11;
constexpr TNtHeaderOptions hoFullRepaintOnResize = 1u << 12;
constexpr TNtHeaderOptions hoDisableAnimatedResize = 1u << 13;
constexpr TNtHeaderOptions hoHeightResize = 1u << 14;
constexpr TNtHeaderOptions hoHeightDblClickResize = 1u << 15;
constexpr TNtHeaderOptions hoHeaderClickAutoSort = 1u << 16;
constexpr TNtHeaderOptions hoAutoColumnPopupMenu = 1u << 17;

enum TSortDirection { sdAscending, sdDescending };

// What the picture of dragged nodes shows.
enum TNtDragImageKind { diComplete, diMainColumnOnly, diNoImage };
class TNtDragImage;

// The header with its columns lives in treeview/header/NodeTreeHeader.h.
class TNtHeader;
class TNodeTreeColumn;
class TNodeTreeColumns;
struct TNtHeaderHitInfo;
struct THeaderPaintInfo;
// An opaque declaration with a fixed int underlying type makes the enum complete here, so it can
// be passed by value before its enumerators are defined.
enum TNtDropMarkMode : int;
enum TSmartAutoFitType : int;

// ---------------------------------------------------------------- geometry and paint types

using THitPositions = Cardinal;
// A mask, so one hit test can report several positions together, for example hiOnItem |
// hiOnItemLabel = 8 | 256 = 264.
constexpr THitPositions hiAbove = 1u << 0;
constexpr THitPositions hiBelow = 1u << 1;
constexpr THitPositions hiNowhere = 1u << 2;
constexpr THitPositions hiOnItem = 1u << 3;
constexpr THitPositions hiOnItemButton = 1u << 4;
constexpr THitPositions hiOnItemButtonExact = 1u << 5;
constexpr THitPositions hiOnItemCheckbox = 1u << 6;
constexpr THitPositions hiOnItemIndent = 1u << 7;
constexpr THitPositions hiOnItemLabel = 1u << 8;
constexpr THitPositions hiOnItemLeft = 1u << 9;
constexpr THitPositions hiOnItemRight = 1u << 10;
constexpr THitPositions hiOnNormalIcon = 1u << 11;
constexpr THitPositions hiOnStateIcon = 1u << 12;
constexpr THitPositions hiToLeft = 1u << 13;
constexpr THitPositions hiToRight = 1u << 14;
constexpr THitPositions hiUpperSplitter = 1u << 15;
constexpr THitPositions hiLowerSplitter = 1u << 16;

// Filled by GetHitTestInfoAt; the defaults (no node, no positions, NoColumn) remain in any field
// the test does not set.
struct THitInfo {
    PDataNode HitNode = nullptr;
    THitPositions HitPositions = 0;
    TColumnIndex HitColumn = NoColumn;
    TPoint HitPoint;
};

// An entry of the position cache: a node and the vertical position where its row starts. Entries
// are searched by bisection, so they must stay in order of their tops.
struct TCacheEntry {
    PDataNode Node = nullptr;
    Cardinal AbsoluteTop = 0;
};

enum TNtImageKind { ikNormal, ikSelected, ikState, ikOverlay };
enum TNtLineType { ltNone, ltBottomRight, ltTopDown, ltTopDownRight, ltRight, ltTopRight, ltLeft, ltLeftBottom };
using TLineImage = std::vector<TNtLineType>;
enum TNtButtonStyle { bsRectangle, bsTriangle };
enum TNtButtonFillMode { fmTreeColor, fmWindowColor, fmShaded, fmTransparent };
enum TNtLineStyle { lsCustomStyle, lsDotted, lsSolid };
enum TNtLineMode { lmNormal, lmBands };
enum TNtDrawSelectionMode { smDottedRectangle, smBlendedRectangle };
enum TNtNodeAlignment { naFromBottom, naFromTop, naProportional };
enum TItemEraseAction { eaColor, eaDefault, eaNone };
enum TNtCellPaintMode { cpmPaint, cpmGetContentMargin };
// Which sides of a cell's content margin are asked for.
enum TNtCellContentMarginType { ccmtAllSides, ccmtTopLeftOnly, ccmtBottomRightOnly };

using TNtInternalPaintOptions = Word;
// Flags for one PaintTree call rather than stored options; nine flags fit in a Word.
constexpr TNtInternalPaintOptions poBackground = 1u << 0;
constexpr TNtInternalPaintOptions poColumnColor = 1u << 1;
constexpr TNtInternalPaintOptions poDrawFocusRect = 1u << 2;
constexpr TNtInternalPaintOptions poDrawSelection = 1u << 3;
constexpr TNtInternalPaintOptions poDrawDropMark = 1u << 4;
constexpr TNtInternalPaintOptions poGridLines = 1u << 5;
constexpr TNtInternalPaintOptions poMainOnly = 1u << 6;
constexpr TNtInternalPaintOptions poSelectedOnly = 1u << 7;
constexpr TNtInternalPaintOptions poUnbuffered = 1u << 8;

// Indexes TNtPaintInfo::ImageInfo, whose four entries match these four slots; a new slot needs a
// larger array.
enum TNtImageSlot { slotNormal, slotState, slotCheck, slotOverlay };

// Index starts at -1, below the first valid list index, and Images at nullptr, so an unfilled slot
// names no image.
struct TNtImageInfo {
    Integer Index = -1;
    Integer XPos = 0;
    Integer YPos = 0;
    bool Ghosted = false;
    TCustomImageList* Images = nullptr;
};

// The per-cell record that painting passes along; it starts with no canvas, no node and NoColumn.
struct TNtPaintInfo {
    TCanvas* Canvas = nullptr;
    TNtInternalPaintOptions PaintOptions = 0;
    PDataNode Node = nullptr;
    TColumnIndex Column = NoColumn;
    TColumnPosition Position = 0;
    TRect CellRect;
    TRect ContentRect;
    Integer NodeWidth = 0;
    TAlignment Alignment = taLeftJustify;
    TAlignment CaptionAlignment = taLeftJustify;
    TBiDiMode BidiMode = bdLeftToRight;
    TPoint BrushOrigin;
    // One TNtImageInfo per TNtImageSlot value.
    TNtImageInfo ImageInfo[4];
};

// The tree keeps these as FIncrementalSearch (starting at isNone), FSearchDirection (sdForward)
// and FSearchStart (ssFocusedNode).
enum TNtIncrementalSearch { isAll, isNone, isInitializedOnly, isVisibleOnly };
enum TNtSearchDirection { sdForward, sdBackward };
enum TNtSearchStart { ssAlwaysStartOver, ssLastHit, ssFocusedNode };

// ---------------------------------------------------------------- enumerations

// A for-in walk over nodes: begin() and end() step with the walk's next.
class TNtDataNodeEnumeration {
public:
    using TStep = std::function<PDataNode(PDataNode)>;
    // The step gets the current node and returns the next; given nullptr it must return the first
    // node, and returning nullptr ends the walk.
    explicit TNtDataNodeEnumeration(TStep Step) : FStep(std::move(Step)) {}
    class Iterator {
    public:
        // Holds the address of the enumeration's step, so the enumeration must outlive its
        // iterators; a range-for over a temporary keeps it alive for the whole loop.
        Iterator(const TStep* step, PDataNode node) : FStep(step), FNode(node) {}
        PDataNode operator*() const { return FNode; }
        // Each increment runs one step, so the walk is lazy and asks for the next node only as the
        // loop reaches it.
        Iterator& operator++() { FNode = (*FStep)(FNode); return *this; }
        // Compares nodes only; end holds nullptr, so the loop stops at the first nullptr the step
        // returns.
        bool operator!=(const Iterator& o) const { return FNode != o.FNode; }

    private:
        const TStep* FStep;
        PDataNode FNode;
    };
    // For an empty walk the step answers nullptr at once, begin equals end and the loop body never
    // runs; each call to begin starts the walk again.
    Iterator begin() const { return Iterator(&FStep, FStep(nullptr)); }
    Iterator end() const { return Iterator(&FStep, nullptr); }

private:
    // Moved in at construction; begin and end reach it through its address.
    TStep FStep;
};
