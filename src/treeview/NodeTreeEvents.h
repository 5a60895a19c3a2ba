/*
 * Gathers the callback types of the trees and their header as std::function aliases, each taking
 * its sender first and handing answers back through reference arguments such as Allowed, Result,
 * Effect or a rectangle. Beside them stand the edit-link interface a cell editor implements, the
 * hint data and hint enums, and a pacing record for animations. TNodeTreeEvents then holds one
 * slot per event, and several slots share one alias, so events of the same shape take the same
 * kind of handler. Tree events name a TBaseNodeTree as sender and header events a TNtHeader,
 * except three column events that take the tree.
 */
#pragma once
// The event types of the trees and their header, the edit link and hint
// data they use, and the event slots every tree carries.

#include <functional>
#include <memory>

#include <QStringList>

#include "platform/Control.h"
#include "platform/DragDrop.h"
#include "treeview/NodeTreeTypes.h"

// Only declared: the event types below take these by pointer or reference, so a handler's own file
// includes the headers it needs to use them.
class QByteArray;
class QMimeData;
class TPopupMenu;
class TStream;

// ---------------------------------------------------------------- events

class TBaseNodeTree;
using TNtInitNodeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode ParentNode, PDataNode Node, TDataNodeInitStates& InitialStates)>;
using TNtInitChildrenEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, Cardinal& ChildCount)>;
using TNtFreeNodeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node)>;
using TNtGetNodeDataSizeEvent = std::function<void(TBaseNodeTree* Sender, Integer& NodeDataSize)>;
using TNtChangeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node)>;
using TNtChangingEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, bool& Allowed)>;
using TNtNodeMovingEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, PDataNode Target, bool& Allowed)>;
using TNtStructureChangeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TChangeReason Reason)>;
using TNtStateChangeEvent = std::function<void(TBaseNodeTree* Sender, TNodeTreeStates Enter, TNodeTreeStates Leave)>;
using TNtUpdatingEvent = std::function<void(TBaseNodeTree* Sender, TNtUpdateState State)>;
using TNtOperationEvent = std::function<void(TBaseNodeTree* Sender, TNtOperationKind OperationKind)>;
using TNtCheckChangingEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TCheckState& NewState, bool& Allowed)>;
using TNtFocusChangingEvent = std::function<void(TBaseNodeTree* Sender, PDataNode OldNode, PDataNode NewNode, TColumnIndex OldColumn, TColumnIndex NewColumn, bool& Allowed)>;
using TNtFocusChangeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column)>;
using TNtMeasureItemEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, Integer& NodeHeight)>;
using TNtGetImageEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TNtImageKind Kind, TColumnIndex Column, bool& Ghosted, Integer& ImageIndex)>;
using TNtGetImageExEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TNtImageKind Kind, TColumnIndex Column, bool& Ghosted, Integer& ImageIndex, TCustomImageList*& ImageList)>;
using TNtPaintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas)>;
using TNtBeforeItemPaintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TRect ItemRect, bool& CustomDraw)>;
using TNtAfterItemPaintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TRect ItemRect)>;
using TNtBeforeItemEraseEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TRect ItemRect, TColor& ItemColor, TItemEraseAction& EraseAction)>;
using TNtBeforeCellPaintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TColumnIndex Column, TNtCellPaintMode CellPaintMode, TRect CellRect, TRect& ContentRect)>;
using TNtAfterCellPaintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TColumnIndex Column, TRect CellRect)>;
using TNtBackgroundPaintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, TRect R, bool& Handled)>;
using TNtGetCellIsEmptyEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, bool& IsEmpty)>;
// The text that stands for a node's image (what a screen reader reads of it).
using TNtGetImageTextEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TNtImageKind Kind, TColumnIndex Column, QString& ImageText)>;
// The line pattern of lsCustomStyle: Bits may be pointed at 16 bytes, eight
// rows of two bytes whose first byte holds the row's eight pixels (a set bit
// shows the background, a clear one the line).
using TNtGetLineStyleEvent = std::function<void(TBaseNodeTree* Sender, const void*& Bits)>;
// Before each level's tree line of a row is drawn: PosX may move it.
using TNtBeforeDrawLineImageEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, Integer Level, Integer& PosX)>;
using TNtSelectionEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node)>;
using TNtScrollEvent = std::function<void(TBaseNodeTree* Sender, Integer DeltaX, Integer DeltaY)>;
using TNtHotNodeChangeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode OldNode, PDataNode NewNode)>;
using TNtIncrementalSearchEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, const QString& SearchText, Integer& Result)>;
using TNtKeyActionEvent = std::function<void(TBaseNodeTree* Sender, Word& CharCode, TShiftState& Shift, bool& DoDefault)>;
using TNtNodeClickEvent = std::function<void(TBaseNodeTree* Sender, const THitInfo& HitInfo)>;
using TNtGetCursorEvent = std::function<void(TBaseNodeTree* Sender, TCursor& Cursor)>;
using TNtCanSplitterResizeNodeEvent = std::function<void(TBaseNodeTree* Sender, TPoint P, PDataNode Node, TColumnIndex Column, bool& Allowed)>;
using TNtNodeHeightTrackingEvent =
    std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TShiftState Shift, TPoint& TrackPoint, TPoint P, bool& Allowed)>;
using TNtNodeHeightDblClickResizeEvent =
    std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TShiftState Shift, TPoint P, bool& Allowed)>;
using TNtGetHelpContextEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, Integer& HelpContext)>;
using TNtGetPopupMenuEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TPoint P, bool& AskParent, TPopupMenu*& PopupMenu)>;
using TNtIterateCallback = std::function<void(TBaseNodeTree* Sender, PDataNode Node, void* Data, bool& Abort)>;
using TNtAnimationCallback = std::function<bool(Integer Step, Integer StepSize, void* Data)>;

// The pacing of an animation of Steps steps over Duration milliseconds: the
// step to show next, how far one step moves, and the time to the next; the
// steps grow when the time left per step falls below a millisecond.
struct TNtAnimationPace {
    // Default-built, every count is zero, so Running is false and Interval is 0.
    TNtAnimationPace() = default;
    TNtAnimationPace(Cardinal ASteps, Cardinal Duration);
    // Both counts must stay above zero: once either the step count or the remaining time reaches
    // zero, Running is false even if the other is still positive.
    bool Running() const { return NumberOfSteps > 0 && RemainingTime > 0; }
    // Milliseconds the coming step has.
    Integer Interval() const { return NumberOfSteps > 0 ? RemainingTime / NumberOfSteps : 0; }
    // The last step took Elapsed milliseconds: what is left, and the next step.
    void StepTook(Integer Elapsed);
    // Running and Interval read NumberOfSteps, not Steps; for example RemainingTime 200 over
    // NumberOfSteps 4 gives an Interval of 50 ms, and 10 over 4 gives 2 by integer division.
    Cardinal Steps = 0;
    // Milliseconds left for the whole animation; Interval shares them out evenly over the steps
    // left.
    Integer RemainingTime = 0;
    Integer StepSize = 0;
    Integer NumberOfSteps = 0;
    Integer Step = 0;
};

// ---------------------------------------------------------------- header events

using TNtHeaderClickEvent = std::function<void(TNtHeader* Sender, const TNtHeaderHitInfo& HitInfo)>;
using TNtHeaderMouseEvent = std::function<void(TNtHeader* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TNtHeaderMouseMoveEvent = std::function<void(TNtHeader* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TNtColumnClickEvent = std::function<void(TBaseNodeTree* Sender, TColumnIndex Column, TShiftState Shift)>;
using TNtHeaderDraggingEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, bool& Allowed)>;
using TNtHeaderDraggedEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, Integer OldPosition)>;
using TNtHeaderDraggedOutEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, TPoint DropPosition)>;
using TNtColumnShiftEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, TShiftState Shift)>;
using TNtColumnWidthTrackingEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, TShiftState Shift, TPoint& TrackPoint, TPoint P, bool& Allowed)>;
using TNtColumnNotifyEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column)>;
using TNtColumnWidthDblClickResizeEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, TShiftState Shift, TPoint P, bool& Allowed)>;
using TNtHeaderNotifyEvent = std::function<void(TNtHeader* Sender)>;
using TNtHeaderShiftEvent = std::function<void(TNtHeader* Sender, TShiftState Shift)>;
using TNtHeaderHeightTrackingEvent = std::function<void(TNtHeader* Sender, TPoint& P, TShiftState Shift, bool& Allowed)>;
using TNtCanSplitterResizeColumnEvent = std::function<void(TNtHeader* Sender, TPoint P, TColumnIndex Column, bool& Allowed)>;
using TNtCanSplitterResizeHeaderEvent = std::function<void(TNtHeader* Sender, TPoint P, bool& Allowed)>;
using TNtGetHeaderCursorEvent = std::function<void(TNtHeader* Sender, TCursor& Cursor)>;
using TNtColumnVisibilityChangedEvent = std::function<void(TBaseNodeTree* Sender, TColumnIndex Column, bool Visible)>;
using TNtHeaderDrawEvent = std::function<void(TNtHeader* Sender, TCanvas* HeaderCanvas, TNodeTreeColumn* Column, TRect R, bool Hover, bool Pressed, TNtDropMarkMode DropMark)>;
using TNtHeaderDrawQueryElementsEvent = std::function<void(TNtHeader* Sender, THeaderPaintInfo& PaintInfo, Byte& Elements)>;
using TNtAdvancedHeaderPaintEvent = std::function<void(TNtHeader* Sender, THeaderPaintInfo& PaintInfo, Byte Elements)>;
using TNtBeforeAutoFitColumnsEvent = std::function<void(TNtHeader* Sender, TSmartAutoFitType& SmartAutoFitType)>;
using TNtBeforeAutoFitColumnEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, TSmartAutoFitType& SmartAutoFitType, bool& Allowed)>;
using TNtBeforeGetMaxColumnWidthEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, bool& UseSmartColumnWidth)>;
using TNtAfterGetMaxColumnWidthEvent = std::function<void(TNtHeader* Sender, TColumnIndex Column, Integer& MaxWidth)>;

// ---------------------------------------------------------------- sorting, editing, hints

using TNtCompareEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node1, PDataNode Node2, TColumnIndex Column, Integer& Result)>;

// The editor of one cell, as the tree sees it; every call answers whether
// it was done. The tree holds one reference while the edit runs.
class INtEditLink {
public:
    // Virtual, so a link destroyed through an INtEditLink pointer also runs its own class's
    // destructor.
    virtual ~INtEditLink() = default;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    // The only call that names a tree, node and column; the other calls name no cell, so they act
    // on the one given here.
    virtual bool PrepareEdit(TBaseNodeTree* Tree, PDataNode Node, TColumnIndex Column) = 0;
    // The editor's rectangle as the link reports it; SetBounds takes a new one by value.
    virtual TRect GetBounds() = 0;
    // The message comes by reference, so the link may change it in place.
    virtual void ProcessMessage(TMessage& Message) = 0;
    virtual void SetBounds(TRect R) = 0;
};
using PNtEditLink = std::shared_ptr<INtEditLink>;

using TNtCreateEditorEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, PNtEditLink& EditLink)>;
using TNtEditChangingEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, bool& Allowed)>;
using TNtEditChangeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column)>;
using TNtEditCancelEvent = std::function<void(TBaseNodeTree* Sender, TColumnIndex Column)>;

// Enumerators count from 0 in the order written, so inserting one shifts the values of those after
// it.
enum TNtHintMode { hmDefault, hmHint, hmHintAndDefault, hmTooltip };
enum THintAnimationType { hatNone, hatFade, hatSlide, hatSystemDefault };
// hlbDefault is what TNtHintData starts with; the string tree's OnGetHint receives the style by
// reference and may force a single line or several.
enum TNtTooltipLineBreakStyle { hlbDefault, hlbForceSingleLine, hlbForceMultiLine };
// OnGetHintKind picks one of these through its Kind reference; OnGetHintSize hands a rectangle to
// size and OnDrawHint a canvas to draw on.
enum TNtHintKind { vhkText, vhkOwnerDraw };

// What the tree hands its hint window for one hint.
struct TNtHintData {
    // Tree, Node and Column start as null, null and NoColumn, so a record never filled names no
    // cell.
    TBaseNodeTree* Tree = nullptr;
    PDataNode Node = nullptr;
    TColumnIndex Column = NoColumn;
    TRect HintRect;
    QString DefaultHint;
    QString HintText;
    // Layout starts left-to-right and left-justified unless the tree fills these otherwise.
    TBiDiMode BidiMode = bdLeftToRight;
    TAlignment Alignment = taLeftJustify;
    TNtTooltipLineBreakStyle LineBreakStyle = hlbDefault;
};

using TNtSaveNodeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TStream* Stream)>;
using TNtSaveTreeEvent = std::function<void(TBaseNodeTree* Sender, TStream* Stream)>;
using TNtGetUserClipboardFormatsEvent = std::function<void(TBaseNodeTree* Sender, QStringList& Formats)>;
// Format is a MIME type; Rendered starts false and says whether Data holds the format.
using TNtRenderOLEDataEvent = std::function<void(TBaseNodeTree* Sender, const QString& Format, bool ForClipboard, QByteArray& Data, bool& Rendered)>;
using TNtDragAllowedEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, bool& Allowed)>;
using TNtDragOverEvent = std::function<void(TBaseNodeTree* Sender, TObject* Source, TShiftState Shift, TDragState State, TPoint Pt, TDropMode Mode,
                                            Integer& Effect, bool& Accept)>;
using TNtDragDropEvent = std::function<void(TBaseNodeTree* Sender, TObject* Source, const QMimeData* DataObject, const TFormatArray& Formats,
                                            TShiftState Shift, TPoint Pt, Integer& Effect, TDropMode Mode)>;
using TNtCreateDragManagerEvent = std::function<void(TBaseNodeTree* Sender, std::shared_ptr<INtDragManager>& DragManager)>;
// The object handed out is the drag's (it is freed when the drag ends).
using TNtCreateDataObjectEvent = std::function<void(TBaseNodeTree* Sender, QMimeData*& DataObject)>;
using TNtTreeExportEvent = std::function<void(TBaseNodeTree* Sender, TNtExportType aExportType)>;
using TNtColumnExportEvent = std::function<void(TBaseNodeTree* Sender, TNtExportType aExportType, TNodeTreeColumn* Column)>;
// HTML and RTF skip the node when OnBeforeNodeExport answers false.
using TNtNodeExportEvent = std::function<bool(TBaseNodeTree* Sender, TNtExportType aExportType, PDataNode Node)>;
using TNtGetHintKindEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TNtHintKind& Kind)>;
using TNtGetHintSizeEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TRect& R)>;
using TNtDrawHintEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* HintCanvas, PDataNode Node, TRect R, TColumnIndex Column)>;

// The events every tree fires; unassigned is empty. The drag-over and
// drop events hide the control's own (TBaseNodeTree names them).
struct TNodeTreeEvents {
    // InitialStates comes by reference, so the handler sets the states the node starts with;
    // ParentNode names the node it hangs under.
    TNtInitNodeEvent OnInitNode;
    // ChildCount is by reference: the handler writes how many children the node gets.
    TNtInitChildrenEvent OnInitChildren;
    TNtFreeNodeEvent OnFreeNode;
    // The size comes back through a reference; the string tree places its cached text width after
    // FNodeDataSize bytes of user data, counting a negative size as 0.
    TNtGetNodeDataSizeEvent OnGetNodeDataSize;
    TNtChangeEvent OnResetNode;
    // Allowed by reference lets the handler refuse a move to Target; OnNodeCopying has the same
    // shape for copies.
    TNtNodeMovingEvent OnNodeMoving;
    TNtChangeEvent OnNodeMoved;
    TNtNodeMovingEvent OnNodeCopying;
    TNtChangeEvent OnNodeCopied;
    TNtSaveNodeEvent OnSaveNode;
    // Loading reuses the save event's type: the stream passed is the one being read.
    TNtSaveNodeEvent OnLoadNode;
    TNtSaveTreeEvent OnSaveTree;
    TNtSaveTreeEvent OnLoadTree;
    TNtGetUserClipboardFormatsEvent OnGetUserClipboardFormats;
    TNtRenderOLEDataEvent OnRenderOLEData;
    // Drag and drop (these hide the control's own drag-over and drop events).
    TNtDragAllowedEvent OnDragAllowed;
    // Effect and Accept come by reference, so the handler answers how a drop at Pt would act and
    // whether it is taken at all; Mode is the drop mode at that point.
    TNtDragOverEvent OnDragOver;
    // The drop sees the data as QMimeData with its formats listed, and writes the effect it took
    // back through Effect.
    TNtDragDropEvent OnDragDrop;
    TNtCreateDragManagerEvent OnCreateDragManager;
    TNtCreateDataObjectEvent OnCreateDataObject;
    // Export (fired by the string tree's exports).
    TNtTreeExportEvent OnBeforeTreeExport;
    TNtTreeExportEvent OnAfterTreeExport;
    TNtTreeExportEvent OnBeforeHeaderExport;
    TNtTreeExportEvent OnAfterHeaderExport;
    TNtColumnExportEvent OnBeforeColumnExport;
    TNtColumnExportEvent OnColumnExport;
    TNtColumnExportEvent OnAfterColumnExport;
    TNtNodeExportEvent OnBeforeNodeExport;
    TNtNodeExportEvent OnNodeExport;
    TNtNodeExportEvent OnAfterNodeExport;
    // Enter and Leave are sets of states, so one call can report several states begun and ended
    // together.
    TNtStateChangeEvent OnStateChange;
    TNtChangeEvent OnChange;
    TNtStructureChangeEvent OnStructureChange;
    TNtUpdatingEvent OnUpdating;
    TNtOperationEvent OnStartOperation;
    TNtOperationEvent OnEndOperation;
    // NewState is by reference, so a handler may change the state the node moves to as well as
    // refuse the change through Allowed.
    TNtCheckChangingEvent OnChecking;
    TNtChangeEvent OnChecked;
    TNtChangingEvent OnExpanding;
    TNtChangingEvent OnCollapsing;
    TNtChangeEvent OnExpanded;
    TNtChangeEvent OnCollapsed;
    // NodeHeight is by reference; the handler writes the row height to use.
    TNtMeasureItemEvent OnMeasureItem;
    TNtGetImageEvent OnGetImageIndex;
    // Like OnGetImageIndex, but ImageList is by reference too, so the handler can take the image
    // from another list for each node.
    TNtGetImageExEvent OnGetImageIndexEx;
    TNtPaintEvent OnBeforePaint;
    TNtPaintEvent OnAfterPaint;
    TNtBeforeItemPaintEvent OnBeforeItemPaint;
    TNtAfterItemPaintEvent OnAfterItemPaint;
    // ItemColor and EraseAction come by reference, letting the handler choose the colour and how
    // the row's background is erased.
    TNtBeforeItemEraseEvent OnBeforeItemErase;
    TNtAfterItemPaintEvent OnAfterItemErase;
    // CellRect is a copy while ContentRect is by reference: a handler can change the area the
    // content is painted in but not the cell.
    TNtBeforeCellPaintEvent OnBeforeCellPaint;
    TNtAfterCellPaintEvent OnAfterCellPaint;
    // Handled by reference: set, it reports that the handler painted the background R itself.
    TNtBackgroundPaintEvent OnPaintBackground;
    TNtGetCellIsEmptyEvent OnGetCellIsEmpty;
    TNtGetImageTextEvent OnGetImageText;
    TNtGetLineStyleEvent OnGetLineStyle;
    TNtBeforeDrawLineImageEvent OnBeforeDrawTreeLine;
    TNtSelectionEvent OnAddToSelection;
    TNtSelectionEvent OnRemoveFromSelection;
    // Gets both the old and the new node and column, so a handler can refuse a change of column
    // alone through Allowed.
    TNtFocusChangingEvent OnFocusChanging;
    TNtFocusChangeEvent OnFocusChanged;
    TNtScrollEvent OnScroll;
    TNtHotNodeChangeEvent OnHotChange;
    TNtIncrementalSearchEvent OnIncrementalSearch;
    // CharCode and Shift are by reference, so a handler can swap the key as well as stop the
    // default action through DoDefault.
    TNtKeyActionEvent OnKeyAction;
    TNtNodeClickEvent OnNodeClick;
    TNtNodeClickEvent OnNodeDblClick;
    TNtGetCursorEvent OnGetCursor;
    TNtCanSplitterResizeNodeEvent OnCanSplitterResizeNode;
    TNtNodeHeightTrackingEvent OnNodeHeightTracking;
    TNtNodeHeightDblClickResizeEvent OnNodeHeightDblClickResize;
    TNtGetHelpContextEvent OnGetHelpContext;
    // AskParent and PopupMenu both come by reference: a handler can hand back a menu for the cell
    // at P and say whether the parent is asked.
    TNtGetPopupMenuEvent OnGetPopupMenu;
    // Header.
    TNtHeaderClickEvent OnHeaderClick;
    TNtHeaderClickEvent OnHeaderDblClick;
    TNtHeaderMouseEvent OnHeaderMouseDown;
    TNtHeaderMouseEvent OnHeaderMouseUp;
    TNtHeaderMouseMoveEvent OnHeaderMouseMove;
    // OnColumnClick, OnColumnDblClick and OnColumnVisibilityChanged name the tree as sender, while
    // the other header events name the header.
    TNtColumnClickEvent OnColumnClick;
    TNtColumnClickEvent OnColumnDblClick;
    TNtHeaderDraggingEvent OnHeaderDragging;
    TNtHeaderDraggedEvent OnHeaderDragged;
    TNtHeaderDraggedOutEvent OnHeaderDraggedOut;
    TNtColumnShiftEvent OnBeforeColumnWidthTracking;
    // TrackPoint is by reference, so the handler can change the tracked point; P comes as a copy.
    TNtColumnWidthTrackingEvent OnColumnWidthTracking;
    TNtColumnNotifyEvent OnAfterColumnWidthTracking;
    TNtColumnWidthDblClickResizeEvent OnColumnWidthDblClickResize;
    TNtHeaderShiftEvent OnBeforeHeaderHeightTracking;
    TNtHeaderHeightTrackingEvent OnHeaderHeightTracking;
    TNtHeaderNotifyEvent OnAfterHeaderHeightTracking;
    // Shares the height-tracking type, so P comes by reference here too and Allowed answers
    // whether the resize goes ahead.
    TNtHeaderHeightTrackingEvent OnHeaderHeightDblClickResize;
    TNtCanSplitterResizeColumnEvent OnCanSplitterResizeColumn;
    TNtCanSplitterResizeHeaderEvent OnCanSplitterResizeHeader;
    TNtGetHeaderCursorEvent OnGetHeaderCursor;
    TNtColumnNotifyEvent OnColumnResize;
    TNtColumnVisibilityChangedEvent OnColumnVisibilityChanged;
    TNtHeaderDrawEvent OnHeaderDraw;
    // Elements is a Byte written through a reference; OnAdvancedHeaderDraw receives a Byte of the
    // same type by value.
    TNtHeaderDrawQueryElementsEvent OnHeaderDrawQueryElements;
    TNtAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
    // SmartAutoFitType by reference lets the handler change how all columns are fitted;
    // OnBeforeAutoFitColumn does the same per column and may refuse through Allowed.
    TNtBeforeAutoFitColumnsEvent OnBeforeAutoFitColumns;
    TNtBeforeAutoFitColumnEvent OnBeforeAutoFitColumn;
    TNtColumnNotifyEvent OnAfterAutoFitColumn;
    TNtHeaderNotifyEvent OnAfterAutoFitColumns;
    TNtBeforeGetMaxColumnWidthEvent OnBeforeGetMaxColumnWidth;
    // MaxWidth comes by reference, so the handler can change the width found for the column.
    TNtAfterGetMaxColumnWidthEvent OnAfterGetMaxColumnWidth;
    // Sorting, editing, hints.
    TNtCompareEvent OnCompareNodes;
    // EditLink is a shared pointer by reference: the handler makes the link and stores it there.
    TNtCreateEditorEvent OnCreateEditor;
    TNtEditChangingEvent OnEditing;
    TNtEditChangeEvent OnEdited;
    // Names only the column, no node, unlike OnEditing and OnEdited.
    TNtEditCancelEvent OnEditCancelled;
    TNtGetHintKindEvent OnGetHintKind;
    TNtGetHintSizeEvent OnGetHintSize;
    // R is a copy: the handler draws inside it on HintCanvas.
    TNtDrawHintEvent OnDrawHint;
};
