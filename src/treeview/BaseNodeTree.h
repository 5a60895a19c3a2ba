#pragma once
// The virtual tree view: TBaseNodeTree keeps one compact record per node with
// the owner's data behind it, asks its owner for each node's text, images and
// check state through events, and lays out, paints, scrolls, selects, expands
// and checks nodes itself. TNodeStringTree shows texts; TNodeDrawTree leaves
// the cell content to the owner. Until columns are given to it, the header
// is hidden and the tree has one column (NoColumn, -1).

#include <initializer_list>
#include <memory>
#include <vector>

#include <QStringList>

#include "platform/BiDiMode.h"
#include "platform/Control.h"
#include "platform/DragDrop.h"
#include "treeview/NodePool.h"
#include "treeview/NodeTreeAccessibleState.h"
#include "treeview/NodeTreeDragState.h"
#include "treeview/NodeTreeEnumerations.h"
#include "treeview/NodeTreeEvents.h"
#include "treeview/NodeTreeGeometry.h"
#include "treeview/NodeTreeInput.h"
#include "treeview/NodeTreeLook.h"
#include "treeview/NodeTreeOptions.h"
#include "treeview/NodeTreeScrolling.h"
#include "treeview/NodeTreeSelection.h"
#include "treeview/NodeTreeStore.h"
#include "treeview/NodeTreeUpdateState.h"
#include "treeview/NodeWatcher.h"

class IAccessible;
class TKeptNodes;
class TBitmap;
class TChangeLink;
class TClipboardFormats;
class TNtDataObject;
class TPicture;
class TPrinter;
class TShapedPopup;

// ---------------------------------------------------------------- the tree

// The fields of each concern, with their plain accessors, are records the
// tree derives from; the class itself declares what the tree does.
class TBaseNodeTree : public TCustomControl,
                      public TNodeTreeEvents,
                      public TNodeTreeStore,
                      public TNodeTreeUpdateState,
                      public TNodeTreeLook,
                      public TNodeTreeGeometry,
                      public TNodeTreeScrolling,
                      public TNodeTreeSelection,
                      public TNodeTreeInput,
                      public TNodeTreeDragState,
                      public TNodeTreeAccessibleState,
                      public TNodeTreeEnumerations,
                      public TNodeTreeWatchers {
    friend class TCustomNodeTreeOptions;
    friend class TNtColors;
    friend class TScrollBarOptions;
    friend struct TNodeTreeWorker;

public:
    explicit TBaseNodeTree(TComponent* AOwner);
    // Derived classes call StopCacheValidation first in their destructors:
    // the worker may be building the position cache from the tree.
    ~TBaseNodeTree() override;
    QString ClassName() const override { return QStringLiteral("TBaseNodeTree"); }
    // The tree's own drag-over and drop events hide the control's.
    using TNodeTreeEvents::OnDragDrop;
    using TNodeTreeEvents::OnDragOver;
    void AfterConstruction() override;
    void Assign(const TPersistent* Source) override;

    // ---- options and resources
    TCustomNodeTreeOptions* TreeOptions() const { return FOptions.get(); }
    void SetTreeOptions(const TCustomNodeTreeOptions* Value);
    TNtHeader* Header() const { return FHeader.get(); }
    TNtColors* Colors() const { return FColors.get(); }
    void SetColors(const TNtColors* Value);
    TScrollBarOptions* ScrollBarOptions() const { return FScrollBarOptions.get(); }
    void SetImages(TCustomImageList* Value);
    void SetStateImages(TCustomImageList* Value);
    void SetCustomCheckImages(TCustomImageList* Value);
    void SetCheckImageKind(TCheckImageKind Value);
    void SetBorderStyle(TBorderStyle Value);
    void SetBiDiMode(TBiDiMode Value);
    bool DoubleBuffered() const { return true; }
    // The rows' area: the window less its border, header and scroll bars.
    TRect ClientRect() const final;
    Integer ClientAreaHeight() const;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void SetVisible(bool Value) override;
    static TCustomImageList* GetCheckImageListFor(TCheckImageKind Kind);
    static TBaseNodeTree* TreeFromNode(PDataNode Node);

    // ---- node data and structure
    void SetNodeDataSize(Integer Value);
    void* GetNodeData(PDataNode Node);
    template <class T> T* GetNodeData(PDataNode Node) { return static_cast<T*>(GetNodeData(Node)); }
    void SetNodeData(PDataNode Node, void* Value);
    PDataNode RootNode() const;
    PDataNode AddChild(PDataNode Parent, void* UserData = nullptr);
    PDataNode InsertNode(PDataNode Node, TNtNodeAttachMode Mode, void* UserData = nullptr);
    virtual void SetChildCount(PDataNode Node, Cardinal NewChildCount);
    void SetRootNodeCount(Cardinal Value);
    void SetHasChildren(PDataNode Node, bool Value);
    bool ChildrenInitialized(PDataNode Node) const;
    PDataNode NodeParent(PDataNode Node) const;
    void SetNodeParent(PDataNode Node, PDataNode Value);
    Cardinal GetNodeLevel(PDataNode Node) const;
    bool HasAsParent(PDataNode Node, PDataNode PotentialParent) const;
    Cardinal TotalCount();
    void DeleteNode(PDataNode Node, bool Reindex = true);
    void DeleteChildren(PDataNode Node, bool ResetHasChildren = false);
    virtual void Clear();
    void MoveTo(PDataNode Source, PDataNode Target, TNtNodeAttachMode Mode, bool ChildrenOnly);
    void MoveTo(PDataNode Source, TBaseNodeTree* Tree, TNtNodeAttachMode Mode, bool ChildrenOnly);
    PDataNode CopyTo(PDataNode Source, PDataNode Target, TNtNodeAttachMode Mode, bool ChildrenOnly);
    PDataNode CopyTo(PDataNode Source, TBaseNodeTree* Tree, TNtNodeAttachMode Mode, bool ChildrenOnly);
    void ValidateNode(PDataNode Node, bool Recursive);
    void ValidateChildren(PDataNode Node, bool Recursive);
    virtual void ReinitNode(PDataNode Node, bool Recursive);
    virtual void ReinitChildren(PDataNode Node, bool Recursive);
    virtual void ResetNode(PDataNode Node);
    void InitRecursive(PDataNode Node, Cardinal Levels = ~0u, bool VisibleOnly = true);

    // ---- navigation
    PDataNode GetFirst(bool ConsiderChildrenAbove = false);
    PDataNode GetFirstNoInit(bool ConsiderChildrenAbove = false) const;
    PDataNode GetLast(PDataNode Node = nullptr, bool ConsiderChildrenAbove = false);
    PDataNode GetLastNoInit(PDataNode Node = nullptr, bool ConsiderChildrenAbove = false) const;
    PDataNode GetNext(PDataNode Node, bool ConsiderChildrenAbove = false);
    PDataNode GetNextNoInit(PDataNode Node, bool ConsiderChildrenAbove = false) const;
    PDataNode GetPrevious(PDataNode Node, bool ConsiderChildrenAbove = false);
    PDataNode GetPreviousNoInit(PDataNode Node, bool ConsiderChildrenAbove = false) const;
    PDataNode GetFirstChild(PDataNode Node);
    PDataNode GetFirstChildNoInit(PDataNode Node) const;
    PDataNode GetLastChild(PDataNode Node);
    PDataNode GetLastChildNoInit(PDataNode Node) const;
    PDataNode GetNextSibling(PDataNode Node);
    PDataNode GetNextSiblingNoInit(PDataNode Node) const { return Node ? Node->NextSibling : nullptr; }
    PDataNode GetPreviousSibling(PDataNode Node);
    PDataNode GetPreviousSiblingNoInit(PDataNode Node) const { return Node ? Node->PrevSibling : nullptr; }
    PDataNode GetFirstInitialized(bool ConsiderChildrenAbove = false) const;
    PDataNode GetNextInitialized(PDataNode Node, bool ConsiderChildrenAbove = false) const;
    PDataNode GetPreviousInitialized(PDataNode Node, bool ConsiderChildrenAbove = false) const;
    PDataNode GetLastInitialized(PDataNode Node = nullptr, bool ConsiderChildrenAbove = false) const;
    PDataNode GetFirstLeaf();
    PDataNode GetNextLeaf(PDataNode Node);
    PDataNode GetPreviousLeaf(PDataNode Node);
    PDataNode GetFirstLevel(Cardinal NodeLevel);
    PDataNode GetNextLevel(PDataNode Node, Cardinal NodeLevel);
    PDataNode GetPreviousLevel(PDataNode Node, Cardinal NodeLevel);
    PDataNode GetFirstChecked(TCheckState State = csCheckedNormal, bool ConsiderChildrenAbove = false);
    PDataNode GetNextChecked(PDataNode Node, TCheckState State = csCheckedNormal, bool ConsiderChildrenAbove = false);
    PDataNode GetPreviousChecked(PDataNode Node, TCheckState State = csCheckedNormal, bool ConsiderChildrenAbove = false);
    PDataNode GetFirstCutCopy(bool ConsiderChildrenAbove = false);
    PDataNode GetNextCutCopy(PDataNode Node, bool ConsiderChildrenAbove = false);
    PDataNode GetPreviousCutCopy(PDataNode Node, bool ConsiderChildrenAbove = false);
    Cardinal AbsoluteIndex(PDataNode Node);
    Integer CountLevelDifference(PDataNode Node1, PDataNode Node2) const;
    PDataNode IterateSubtree(PDataNode Node, const TNtIterateCallback& Callback, void* Data, TDataNodeStates Filter = 0,
                             bool DoInit = false, bool ChildNodesOnly = false);

    // ---- updates, states, notification
    virtual void BeginUpdate();
    virtual void EndUpdate();
    void BeginSynch();
    void EndSynch();
    virtual void DoStateChange(TNodeTreeStates Enter, TNodeTreeStates Leave = 0);
    [[gnu::noinline]] void ReportStateChange(TNodeTreeStates Old, TNodeTreeStates Enter, TNodeTreeStates Leave);
    void StoreStates(TNodeTreeStates Old, TNodeTreeStates Now);
    void BeginOperation(TNtOperationKind Kind);
    void EndOperation(TNtOperationKind Kind);
    void CancelOperation();
    virtual TRect InvalidateNode(PDataNode Node);
    void InvalidateToBottom(PDataNode Node);
    void InvalidateChildren(PDataNode Node, bool Recursive);

    // ---- check boxes
    TCheckState GetCheckState(PDataNode Node) const { return Node->CheckState; }
    TCheckType GetCheckType(PDataNode Node) const { return Node->CheckType; }
    void SetCheckState(PDataNode Node, TCheckState Value);
    void SetCheckType(PDataNode Node, TCheckType Value);
    void SetCheckStateForAll(TCheckState aCheckState, bool pSelectedOnly, bool pExcludeDisabled = true);
    void ClearChecked();
    Cardinal CheckedCount();

    // ---- geometry
    void SetDefaultNodeHeight(Cardinal Value);
    void SetIndent(Cardinal Value);
    void SetMargin(Integer Value);
    void SetTextMargin(Integer Value);
    void SetAlignment(TAlignment Value);
    void SetNodeAlignment(TNtNodeAlignment Value);
    void SetBottomSpace(Cardinal Value);
    Cardinal NodeHeight(PDataNode Node) { return GetNodeHeight(Node); }
    Cardinal GetNodeHeight(PDataNode Node);
    void SetNodeHeight(PDataNode Node, Cardinal Value);
    void SetMultiline(PDataNode Node, bool Value);
    Byte VerticalAlignment(PDataNode Node) const { return Node->Align; }
    void SetVerticalAlignment(PDataNode Node, Byte Value);
    PDataNode TopNode();
    void SetTopNode(PDataNode Node);
    PDataNode BottomNode();
    void SetBottomNode(PDataNode Node);
    PDataNode GetNodeAt(Integer X, Integer Y);
    PDataNode GetNodeAt(TPoint P) { return GetNodeAt(P.X, P.Y); }
    PDataNode GetNodeAt(Integer X, Integer Y, bool Relative, Integer& NodeTop);
    TRect GetDisplayRect(PDataNode Node, TColumnIndex Column, bool TextOnly, bool Unclipped = false, bool ApplyCellContentMargin = false);
    void GetHitTestInfoAt(Integer X, Integer Y, bool Relative, THitInfo& HitInfo);
    TRect GetTreeRect() const;
    virtual bool HasImage(PDataNode Node, TNtImageKind Kind, TColumnIndex Column);
    Integer CompareNodeOrder(PDataNode Node1, PDataNode Node2, bool ConsiderChildrenAbove = false);
    void MeasureItemHeight(TCanvas* Canvas, PDataNode Node);
    Integer PositionCacheEntryCount() const;
    // Builds an outdated position cache now (the worker lets go first), for
    // bisection until the next change; false when there are too few rows.
    bool ValidatePositionCacheNow();
    void InvalidatePositionCache();
    virtual void RequestCacheValidation();
    void StopCacheValidation();

    // ---- scrolling
    void SetOffsetX(Integer Value);
    void SetOffsetY(Integer Value);
    void SetOffsetXY(TPoint Value);
    virtual bool ScrollToOffset(TPoint Value, Cardinal Options, const TRect* ClipRect);
    virtual void UpdateScrollBars(bool DoRepaint);
    void UpdateVerticalScrollBar(bool DoRepaint);
    void UpdateHorizontalScrollBar(bool DoRepaint);
    bool ScrollIntoView(PDataNode Node, bool Center, bool Horizontally = false);
    bool ScrollIntoView(TColumnIndex Column, bool Center);

    // ---- expanding and visibility
    void ToggleNode(PDataNode Node);
    void ToggleNode(PDataNode Node, Integer KnownShown);
    bool Expanded(PDataNode Node) const { return Node && (Node->States & vsExpanded); }
    void SetExpanded(PDataNode Node, bool Value);
    void FullExpand(PDataNode Node = nullptr);
    void FullCollapse(PDataNode Node = nullptr);
    using TCustomControl::SetVisible;
    bool IsVisible(PDataNode Node);
    void SetVisible(PDataNode Node, bool Value);
    bool IsFiltered(PDataNode Node) const { return (Node->States & vsFiltered) != 0; }
    void SetFiltered(PDataNode Node, bool Value);
    bool IsEffectivelyFiltered(PDataNode Node) const;
    bool IsEffectivelyVisible(PDataNode Node) const;
    bool VisiblePath(PDataNode Node) const;
    void SetVisiblePath(PDataNode Node, bool Value);
    bool FullyVisible(PDataNode Node) const;
    void SetFullyVisible(PDataNode Node, bool Value);
    // Expands every collapsed parent of Node (and shows every hidden one,
    // with Show); false when the owner freed Node meanwhile.
    bool OpenPathTo(PDataNode Node, bool Show);
    void SetAnimationDuration(Cardinal Value);
    bool HasVisibleNextSibling(PDataNode Node) const;
    bool HasVisiblePreviousSibling(PDataNode Node) const;
    bool IsFirstVisibleChild(PDataNode Parent, PDataNode Node) const;
    bool IsLastVisibleChild(PDataNode Parent, PDataNode Node) const;
    PDataNode GetFirstVisible(PDataNode Node = nullptr, bool ConsiderChildrenAbove = true, bool IncludeFiltered = false);
    PDataNode GetFirstVisibleNoInit(PDataNode Node = nullptr, bool ConsiderChildrenAbove = true, bool IncludeFiltered = false) const;
    PDataNode GetNextVisible(PDataNode Node, bool ConsiderChildrenAbove = true);
    PDataNode GetNextVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove = true) const;
    PDataNode GetPreviousVisible(PDataNode Node, bool ConsiderChildrenAbove = true);
    PDataNode GetPreviousVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove = true) const;
    PDataNode GetLastVisible(PDataNode Node = nullptr, bool ConsiderChildrenAbove = true, bool IncludeFiltered = false);
    PDataNode GetLastVisibleNoInit(PDataNode Node = nullptr, bool ConsiderChildrenAbove = true, bool IncludeFiltered = false) const;
    PDataNode GetFirstVisibleChild(PDataNode Node, bool IncludeFiltered = false);
    PDataNode GetFirstVisibleChildNoInit(PDataNode Node, bool IncludeFiltered = false) const;
    PDataNode GetLastVisibleChild(PDataNode Node, bool IncludeFiltered = false);
    PDataNode GetLastVisibleChildNoInit(PDataNode Node, bool IncludeFiltered = false) const;
    PDataNode GetNextVisibleSibling(PDataNode Node, bool IncludeFiltered = false);
    PDataNode GetNextVisibleSiblingNoInit(PDataNode Node, bool IncludeFiltered = false) const;
    PDataNode GetPreviousVisibleSibling(PDataNode Node, bool IncludeFiltered = false);
    PDataNode GetPreviousVisibleSiblingNoInit(PDataNode Node, bool IncludeFiltered = false) const;
    PDataNode GetVisibleParent(PDataNode Node, bool IncludeFiltered = false) const;
    virtual Cardinal CountVisibleDescendants(PDataNode Node) const;
    virtual Integer BuildLineImage(PDataNode Node, TLineImage& LineImage);
    bool Animate(Cardinal Steps, Cardinal Duration, const TNtAnimationCallback& Callback, void* Data);

    // ---- painting
    virtual void PaintTree(TCanvas* TargetCanvas, TRect Window, TPoint Target, TNtInternalPaintOptions PaintOptions);
    void RepaintNode(PDataNode Node);
    // Prints the whole tree, with its header when PrintHeader and the header
    // is shown, across as many pages as it needs at the printer's text size.
    void Print(TPrinter* APrinter, bool PrintHeader);
    TPicture* Background() const { return FBackground.get(); }
    void SetBackground(const TPicture* Value);
    void SetBackgroundOffset(Integer Index, Integer Value);
    void SetEmptyListMessage(const QString& Value);
    void SetLineStyle(TNtLineStyle Value);
    void SetLineMode(TNtLineMode Value);
    void SetButtonStyle(TNtButtonStyle Value);
    void SetButtonFillMode(TNtButtonFillMode Value);
    void SetSelectionCurveRadius(Cardinal Value);
    TBitmap* PlusBitmap() const { return FPlusBM.get(); }
    TBitmap* MinusBitmap() const { return FMinusBM.get(); }

    // ---- selection and focus
    virtual void AddToSelection(PDataNode Node);
    virtual void AddToSelection(TNodeArray& NewItems, Integer NewLength, bool ForceInsert = false);
    virtual void RemoveFromSelection(PDataNode Node);
    void ClearSelection() { ClearSelection(true); }
    void SelectAll(bool VisibleOnly);
    void InvertSelection(bool VisibleOnly);
    bool Selected(PDataNode Node) const { return Node && (Node->States & vsSelected); }
    void SetSelected(PDataNode Node, bool Value);
    bool IsDisabledNode(PDataNode Node) const { return Node && (Node->States & vsDisabled); }
    void SetDisabled(PDataNode Node, bool Value);
    PDataNode GetFirstSelected(bool ConsiderChildrenAbove = false);
    PDataNode GetNextSelected(PDataNode Node, bool ConsiderChildrenAbove = false);
    PDataNode GetPreviousSelected(PDataNode Node, bool ConsiderChildrenAbove = false);
    TNodeArray GetSortedSelection(bool Resolve);
    void DeleteSelectedNodes();
    void EnsureNodeSelected();
    void SetFocusedNode(PDataNode Value);
    void SetFocusedColumn(TColumnIndex Value);
    bool IsMouseSelecting() const { return HasTreeState(tsDrawSelPending | tsDrawSelecting); }
    bool CanFocus() const override;

    // ---- input
    void SetIncrementalSearch(TNtIncrementalSearch Value);

    // ---- header and columns
    void SetHeader(const TNtHeader* Value);
    void InvalidateColumn(TColumnIndex Column);
    Integer GetMaxColumnWidth(TColumnIndex Column, bool UseSmartColumnWidth = false);
    void ToggleColumnCheckState(TColumnIndex Column);
    void UpdateHeaderRect();
    virtual void DoColumnResize(TColumnIndex Column);

    // ---- sorting
    virtual void Sort(PDataNode Node, TColumnIndex Column, TSortDirection Direction, bool DoInit = true);
    virtual void SortTree(TColumnIndex Column, TSortDirection Direction, bool DoInit = true);

    // ---- editing
    virtual bool CanEdit(PDataNode Node, TColumnIndex Column);
    virtual bool EditNode(PDataNode Node, TColumnIndex Column);
    bool EndEditNode();
    bool CancelEditNode();
    bool IsEditing() const { return HasTreeState(tsEditing); }
    INtEditLink* EditLink() const { return FEditLink.get(); }

    // ---- hints
    virtual THintAnimationType GetEffectiveHintAnimation();
    virtual QString DoGetNodeHint(PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle);
    virtual QString DoGetNodeTooltip(PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle);
    virtual void DoGetHintKind(PDataNode Node, TColumnIndex Column, TNtHintKind& Kind);
    virtual void DoGetHintSize(PDataNode Node, TColumnIndex Column, TRect& R);
    void DoDrawHint(TCanvas* HintCanvas, PDataNode Node, TRect R, TColumnIndex Column);
    virtual THintWindowClass GetHintWindowClass();

    // ---- drag and drop
    void BeginDrag(bool Immediate, Integer Threshold = -1) override;
    bool Dragging() const override;
    std::shared_ptr<INtDragManager> DragManager();

    // The window wheel panning shows at its origin; none while not panning.
    const TShapedPopup* PanningWindow() const { return FPanningWindow.get(); }

    // ---- nodes kept elsewhere
    // The tree-view item handle of a node, as the item messages answer it,
    // and the node of a handle: nullptr once that node is freed, whatever
    // node takes its address later.
    LPARAM ItemHandleOf(PDataNode Node);
    PDataNode NodeOfItemHandle(LPARAM Handle) const;

    // ---- accessibility
    // A node's caption as assistive programs read it; the string tree's text.
    virtual QString GetTextInfo(PDataNode Node, TColumnIndex Column);

    // Drag image: the picture of the selected nodes that follows the mouse.
    TNtDragImage* DragImage() const { return FDragImage.get(); }
    virtual bool DragImageWanted();
    // Builds the picture around HotSpot (client coordinates) and readies the image.
    void PrepareDragImage(TPoint HotSpot, QMimeData* DataObject);
    // Repaints TreeRect (client coordinates) into the background kept by
    // DragSource's image and then the tree itself.
    virtual void RefreshUnderDragImage(TBaseNodeTree* DragSource, TRect TreeRect, bool ReshowDragImage);

    // Streaming: the nodes with their states, check data and the owner's
    // data, in nested self-sized chunks behind a 12-byte header.
    virtual void SaveToStream(TStream* Stream, PDataNode Node = nullptr);
    void SaveToFile(const QString& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void LoadFromFile(const QString& FileName);
    void AddFromStream(TStream* Stream, PDataNode TargetNode);

    // Data objects: the formats the tree offers (MIME types) and their data.
    virtual void CollectClipboardFormats(QStringList& Formats);
    // The descriptions of the registry formats the tree offers; descriptions
    // the registry does not know or the tree's class cannot render are dropped.
    TClipboardFormats* ClipboardFormats() const { return FClipboardFormats.get(); }
    void SetClipboardFormats(const QStringList& Value);
    virtual bool RenderOLEData(const QString& Format, QByteArray& Data, bool ForClipboard);
    // The nodes marked for a cut or copy, in tree order; with Resolve none
    // is listed together with one of its descendants.
    TNodeArray GetSortedCutCopySet(bool Resolve);
    void CancelCutOrCopy();

    // Inserting what a data object carries: the tree of this process that
    // made it (nil for data from elsewhere), its nodes copied in, or moved
    // when Optimized (a cut or a move inside the process).
    virtual TBaseNodeTree* GetTreeFromDataObject(const QMimeData* DataObject);
    bool ProcessOLEData(TBaseNodeTree* Source, const QMimeData* DataObject, PDataNode TargetNode, TNtNodeAttachMode Mode, bool Optimized);
    // For drop handlers: moves or copies by Effect (DROPEFFECT_ values),
    // which is left DROPEFFECT_NONE after a move; never throws.
    bool ProcessDrop(const QMimeData* DataObject, PDataNode TargetNode, Integer& Effect, TNtNodeAttachMode Mode);

    // Clipboard: the selected nodes cut or copied through a data object;
    // marked nodes carry vsCutOrCopy until the clipboard lets them go.
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual bool PasteFromClipboard();
    // The standard edit actions (platform/ActnList.h) offered to the focused
    // tree: select all and copy, and, unless read-only, cut, paste, delete.
    bool ExecuteAction(TBasicAction* Action) override;
    void FlushClipboard();
    void FinishCutOrCopy();
    virtual void MarkCutCopySelection();
    Integer CutCopyCount();

protected:
    // Streaming, chunk by chunk; descendants add chunk types here.
    virtual void WriteNode(TStream* Stream, PDataNode Node);
    virtual void WriteChunks(TStream* Stream, PDataNode Node);
    virtual void FinishChunkHeader(TStream* Stream, Integer StartPos, Integer EndPos);
    virtual void ReadNode(TStream* Stream, Integer Version, PDataNode Node);
    virtual bool ReadChunk(TStream* Stream, Integer Version, PDataNode Node, Integer ChunkType, Integer ChunkSize);
    virtual void SkipNode(TStream* Stream);
    virtual void LoadNodeFromStream(TStream* Stream, Integer Version, PDataNode Node);
    virtual void DoSaveNode(PDataNode Node, TStream* Stream);
    virtual void DoLoadNode(PDataNode Node, TStream* Stream);
    virtual void DoGetUserClipboardFormats(QStringList& Formats);
    virtual bool DoRenderOLEData(const QString& Format, QByteArray& Data, bool ForClipboard);

    // ---- drag and drop
    virtual TDropMode DropModeAt(TPoint P, THitInfo& HitInfo, TRect NodeRect);
    virtual bool DoDragAllowed(PDataNode Node, TColumnIndex Column);
    virtual QMimeData* DoCreateDataObject();
    virtual std::shared_ptr<INtDragManager> DoCreateDragManager();
    virtual void StartOleDrag(TPoint P);
    virtual void ExpandDropTarget();
    virtual bool DoDragOver(TObject* Source, TShiftState Shift, TDragState State, TPoint Pt, TDropMode Mode, Integer& Effect);
    virtual void DoDragDrop(TObject* Source, const QMimeData* DataObject, const TFormatArray& Formats, TShiftState Shift, TPoint Pt, Integer& Effect,
                            TDropMode Mode);
    virtual void RunOleDragLoop(Integer AllowedEffects, QMimeData* DataObject, Integer& Effect);
    // The drop-target side; points are in screen coordinates.
    virtual HRESULT OleDrop(const QMimeData* DataObject, Integer KeyState, TPoint Pt, Integer& Effect);
    virtual HRESULT OleDragEnter(Integer KeyState, TPoint Pt, Integer& Effect);
    virtual void FinishDragStates();
    virtual void OleDragLeave();
    virtual HRESULT OleDragOver(TObject* Source, Integer KeyState, TDragState State, TPoint Pt, Integer& Effect);
    virtual Integer SuggestDropEffect(TObject* Source, TShiftState Shift, TPoint Pt, Integer AllowedEffects);
    void DoStartDrag(TDragObject*& DragObject) override;
    void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
    void DragCanceled() override;
    void CMDrag(TMessage& Message);
    struct TDragSteps;

    friend class TNtHeader;
    friend class TNodeTreeColumns;
    friend class TNodeTreeColumn;
    friend class TNtHeaderWindow;
    friend class TNodeTreeHintWindow;
    friend class TNtDragImage;
    friend class TNtDragManager;
    friend class TNtEdit;
    friend class TStringEditLink;

    // ---- header dispatchers
    virtual void DoHeaderClick(const TNtHeaderHitInfo& HitInfo);
    virtual void DoHeaderDblClick(const TNtHeaderHitInfo& HitInfo);
    virtual void DoHeaderMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void DoHeaderMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    virtual void DoHeaderMouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual bool DoHeaderDragging(TColumnIndex Column);
    virtual void DoHeaderDragged(TColumnIndex Column, Integer OldPosition);
    virtual void DoHeaderDraggedOut(TColumnIndex Column, TPoint DropPosition);
    virtual void DoGetHeaderCursor(TCursor& Cursor);
    virtual void DoColumnClick(TColumnIndex Column, TShiftState Shift);
    virtual void DoColumnDblClick(TColumnIndex Column, TShiftState Shift);
    void DoColumnVisibilityChanged(TColumnIndex Column, bool Visible);
    virtual void DoHeaderDrawQueryElements(THeaderPaintInfo& PaintInfo, Byte& Elements);
    virtual void DoAdvancedHeaderDraw(THeaderPaintInfo& PaintInfo, Byte Elements);
    virtual void DoHeaderDraw(TCanvas* Canvas, TNodeTreeColumn* Column, const TRect& R, bool Hover, bool Pressed, TNtDropMarkMode DropMark);
    virtual void MainColumnChanged();
    // The cell rectangle of a column in a row, in tree (unscrolled) coordinates.
    void GetCellSpan(TColumnIndex Column, Integer& Left, Integer& Right) const;

    // ---- sorting and editing
    bool AutoSortWanted() const;
    bool SortsByComparing() const;
    bool PrepareSort(PDataNode Node);
    bool SortChildren(PDataNode Node, TColumnIndex Column, TSortDirection Direction, bool DoInit);
    struct TAppendSort;
    struct TSortCompare;
    bool AppendSortHolds(PDataNode Node, TColumnIndex Column, TSortDirection Direction) const;
    bool SortInAppended(PDataNode Node, TColumnIndex Column, TSortDirection Direction);
    // Bumped by every change of a child chain but an append at its end.
    Cardinal FOrderStamp = 0;
    // Set while AddChild sorts the node it appended.
    bool FSortingAppend = false;
    std::unique_ptr<TAppendSort> FAppendSort;
    // What a sort's finish compares with: the tree as the sort began.
    struct TSortWatch {
        Cardinal Generation;
        Cardinal OwnChanges;
        std::size_t Freed;
        TNodeTreeStates States;
    };
    TSortWatch WatchSort();
    void EndSortUpdate(const TSortWatch& Watch);
    // The position cache outdated by sorts themselves (relinking children).
    Cardinal FSortOwnChanges = 0;
    virtual Integer DoCompare(PDataNode Node1, PDataNode Node2, TColumnIndex Column);
    virtual bool DoCanEdit(PDataNode Node, TColumnIndex Column);
    virtual PNtEditLink DoCreateEditor(PDataNode Node, TColumnIndex Column);
    virtual void DoEdit();
    virtual bool DoEndEdit();
    virtual bool DoCancelEdit();
    void CMHintShow(TMessage& Message);
    void CMHintShowPause(TMessage& Message);

    // ---- frame
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void CreateWnd() override;
    void CreateParams(TCreateParams& Params) override;
    void DestroyWnd() override;
    void UpdateView() override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoEnter() override;
    void Loaded() override;
    // The short road takes no designed tree's appends (CanAppendHeld).
    void DesigningChanged() override { ForgetHeldAppend(); }
    void FontChanged() override;
    virtual TCustomNodeTreeOptions* GetOptionsClass();
    virtual TNtHeader* GetHeaderClass();
    // A descendant's constructor swaps in its own options class.
    void ReplaceOptions();
    virtual void ImageListChange(TObject* Sender);
    void KillTreeTimer(UINT_PTR Id);
    void SetTreeTimer(UINT_PTR Id, Cardinal Interval);
    bool IsMainThread() const;
    void Assert(bool Condition, const char* Msg, int Line) const;
    [[noreturn]] void AssertFailed(const char* Msg, int Line) const;

    // ---- nodes
    Cardinal AllocateInternalDataArea(Cardinal Size);
    PDataNode MakeNewNode();
    void AppendChildren(PDataNode Node, Cardinal Count);
    PDataNode AppendChild(PDataNode Node);
    bool CanAppendHeld(PDataNode Parent) const;
    bool HeldAppendReady(PDataNode Parent, void* UserData) const;
    void NoteHeldAppend(PDataNode Parent);
    void ForgetHeldAppend() const;
    void EndHeldAppend() const;
    // Back at 0, an update the owner began and ended inside the count the
    // tree raised itself is settled once the step is over, unless the
    // caller settles it (SettlesHeld false: EndUpdate, a sort's end).
    void LowerUpdateCount(Cardinal By = 1, bool SettlesHeld = true);
    static PDataNode NoHeldAppend();
    PDataNode AppendHeld(PDataNode Parent);
    [[gnu::noinline]] PDataNode FinishHeldAppend(PDataNode Node, PDataNode Child);
    void ShowLinkedChild(PDataNode Node, PDataNode Child);
    bool StructureChangeUnheard() const;
    void ForgetStructureChange();
    PDataNode AddChildFully(PDataNode Parent, void* UserData);
    [[gnu::noinline]] virtual PDataNode AddChildFullRoad(PDataNode Parent, void* UserData);
    void LinkAsLastChild(PDataNode Node, PDataNode Child);
    void CountLinkedChild(PDataNode Node, PDataNode Child);
    void CatchUpCounts() const;
    void FlushPendingCounts() const;
    void AddPendingCount(PDataNode Node, Cardinal Count = 1);
    void MovePendingCount(PDataNode Node);
    [[gnu::noinline]] void MovePendingCountAlong(PDataNode Node);
    void LiftPendingCount() const;
    void CatchUpHeights() const;
    void FlushPendingHeights() const;
    void SettleHeightsToward(PDataNode Node) const;
    void SettlePendingHeights(PDataNode Node) const;
    [[gnu::noinline]] void DeferTotalHeight(PDataNode Node, Integer Value, bool Relative);
    void LiftPendingHeight() const;
    bool CarriesHeightUp(PDataNode Node) const;
    void MeasureChildrenToShow(PDataNode Node, Integer& HeightDelta, Cardinal& Rows);
    void MarkPositionCacheOutdated();
    // The end of a validation on the worker: the cache is used when it is
    // complete and was not outdated meanwhile.
    void FinishCacheValidation(bool Valid);
    // A row's height as the cache's validation reads it, measured when it
    // is not (on the main thread).
    Cardinal CacheRowHeight(PDataNode Node);
    // The node CacheRowHeight measures, while it does.
    PDataNode FCacheMeasuring = nullptr;
    void InterruptCacheValidation();
    PDataNode NextVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove, bool KnownShown) const;
    PDataNode NextShownRow(PDataNode Node, TDataNodeStates NotARow) const;
    bool RowStartsAtOrBelow(PDataNode Node, Cardinal Limit, Cardinal* Top = nullptr) const;
    void InitRootNode();
    virtual void InitNode(PDataNode Node);
    void ApplyInitStates(PDataNode Node, TDataNodeInitStates InitStates, bool WasFiltered);
    virtual void InitChildren(PDataNode Node);
    virtual void DoInitNode(PDataNode Parent, PDataNode Node, TDataNodeInitStates& InitStates);
    virtual bool DoInitChildren(PDataNode Node, Cardinal& ChildCount);
    virtual void DoFreeNode(PDataNode Node);
    virtual void DoGetNodeDataSize(Integer& Size);
    virtual void DoReset(PDataNode Node);
    virtual bool DoNodeMoving(PDataNode Node, PDataNode Target);
    virtual void DoNodeMoved(PDataNode Node);
    virtual bool DoNodeCopying(PDataNode Node, PDataNode Target);
    virtual void DoNodeCopied(PDataNode Node);
    void InternalConnectNode(PDataNode Node, PDataNode Destination, TBaseNodeTree* Target, TNtNodeAttachMode Mode);
    virtual void InternalDisconnectNode(PDataNode Node, bool KeepFocus, bool Reindex = true, bool ParentClearing = false);
    void InternalDeleteNode(PDataNode Node, bool Reindex, bool ParentClearing);
    // A deletion, a move or a sort asked for while the tree asks the owner
    // about a node (OnInitNode, OnInitChildren, OnMeasureItem, the text) or
    // paints waits: the walk that asked holds the nodes, their order and the
    // counts it made. Nodes (children of Parent when given) go, Source
    // moves, or Node's children (the tree's with WholeTree) are sorted once
    // the step is over; true when the change was put off.
    bool ChangeMustWait() const { return (FAskingOwner > 0 || HasTreeState(tsPainting)) && !FDestroying; }
    bool DeletionWaits(const TNodeArray& Nodes, PDataNode ResetParent = nullptr);
    bool MoveWaits(PDataNode Source, PDataNode Target, TNtNodeAttachMode Mode, bool ChildrenOnly);
    bool SortWaits(PDataNode Node, bool WholeTree, TColumnIndex Column, TSortDirection Direction, bool DoInit);
    bool HidingWaits(PDataNode Node, bool Filter, bool Value);
    void RunWaitingChanges();
    struct TAskingOwner;
    bool BeginNodeDeletion(PDataNode Node, bool ParentClearing);
    void FinishChildrenDeletion(PDataNode Node, Integer OldX, Integer OldY);
    void PropagateTotalCount(PDataNode Node, Integer Value, bool Relative);
    void PropagateTotalHeight(PDataNode Node, Integer Value, bool Relative);
    // A node of Target linked at Destination and filled, with its subtree,
    // from Source written to a node stream (the owner's data travels too).
    PDataNode CopyNodeThroughStream(PDataNode Source, TBaseNodeTree* Target, PDataNode Destination, TNtNodeAttachMode Mode);
    void FreeNodeMemory(PDataNode Node);
    bool ReadOnly() const;
    void PrintPage(TPrinter* APrinter, double Scale, const TRect& Page, Integer HeaderHeight);
    virtual void RunToggleScroll(TToggleScrollData& Data);
    // Moves the pixels of an area of the window by DY (negative: up), as
    // each step of a toggle animation does.
    virtual void MoveToggleArea(const TRect& Area, Integer DY);

    // ---- updates
    virtual void Change(PDataNode Node);
    virtual void DoChange(PDataNode Node);
    virtual void StructureChange(PDataNode Node, TChangeReason Reason);
    virtual void DoStructureChange(PDataNode Node, TChangeReason Reason);
    virtual void AdviseChangeEvent(bool IsStructureChange, PDataNode Node, TChangeReason Reason);
    virtual void DoUpdating(TNtUpdateState State);
    virtual void DetermineHiddenChildrenFlagAllNodes();
    virtual bool DoValidateCache();
    virtual void UpdateEditBounds();
    void InvalidateRectangle(const TRect& R);
    void SettleHeldUpdates(bool AfterSort);
    struct TUpdateSteps;

    // ---- checks
    virtual bool DoChecking(PDataNode Node, TCheckState& NewState);
    virtual void DoChecked(PDataNode Node);
    virtual void ApplyCheckState(PDataNode Node, TCheckState Value);
    bool PropagateCheckState(PDataNode Node, TCheckState Value);
    virtual bool CheckParentCheckState(PDataNode Node, TCheckState NewCheckState);
    virtual TCheckState DetermineNextCheckState(TCheckType CheckType, TCheckState CheckState);
    virtual Integer GetCheckImage(PDataNode Node, TCheckType ImgCheckType = ctNone, TCheckState ImgCheckState = csUncheckedNormal, bool ImgEnabled = true);
    virtual void PaintCheckImage(TCanvas* Canvas, const TNtImageInfo& ImageInfo, bool Selected);

    // ---- geometry
    virtual void DoMeasureItem(TCanvas* TargetCanvas, PDataNode Node, Integer& NodeHeight);
    virtual void FitDefaultNodeHeightToFont();
    void UpdateVerticalRange();
    void UpdateHorizontalRange();
    void UpdateRanges();
    virtual Integer GetWidestNodeExtent();
    struct TGeometrySteps;
    // The last cache entry at or before Node in tree order; -1 for none.
    Integer CacheIndexOfNode(PDataNode Node);
    virtual void HitTestCellLeftToRight(THitInfo& HitInfo, Integer Offset, Integer Right, TAlignment Alignment);
    virtual void HitTestCellRightToLeft(THitInfo& HitInfo, Integer Offset, Integer Right, TAlignment Alignment);
    Integer CheckImageWidth() const;
    bool ShowCheckImages() const;

    // ---- scrolling
    virtual void DoScroll(Integer DeltaX, Integer DeltaY);
    // Whether what the view would do now waits for the step to end: a
    // height is being measured, or the rows are being painted.
    bool SettleWaits() const { return FMeasuring > 0 || HasTreeState(tsPainting); }
    // The scroll bars, the offset and the events a measurement held back:
    // settled at the end of the running step, or once the event loop turns
    // when none runs.
    void RequestSettle();
    void PostSettle();
    // Fn once the event loop turns, however often asked before then (Posted
    // says whether it is asked), and not for a tree freed meanwhile.
    void PostOnce(bool& Posted, std::function<void()> Fn);
    void SettleMeasured();
    struct TMeasuring;
    struct TCountScope;
    struct TStepScope;
    void ScrollMessage(bool Vertical, Word Code, Integer TrackPos);
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    virtual bool AutoScrollAllowed() const;
    Cardinal ScrollDirectionsAt(Integer X, Integer Y);
    virtual void UpdateAutoScroll(Integer X, Integer Y);
    virtual void ScrollTimerStep();
    virtual void BeginWheelPanning(TPoint Position);
    virtual void EndWheelPanning();
    virtual void UpdatePanningCursor(Integer X, Integer Y);
    void LayoutWindow();

    // ---- expanding
    virtual bool DoExpanding(PDataNode Node);
    virtual bool DoCollapsing(PDataNode Node);
    virtual void DoExpanded(PDataNode Node);
    virtual void DoCollapsed(PDataNode Node);
    virtual void UpdateHiddenChildrenFlag(PDataNode Node);

    // ---- painting
    virtual void PaintNodeContent(TNtPaintInfo& PaintInfo) {}
    // The next visible column a row's painting goes on with after the
    // cell of PaintInfo; a descendant may widen the cell over empty ones.
    virtual TColumnIndex DetermineNextColumn(TNtPaintInfo& PaintInfo);
    virtual Integer GetNodeWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas = nullptr) { return 0; }
    virtual Integer GetNodeExtraWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas = nullptr) { return 0; }
    virtual TCustomImageList* DoGetImageIndex(PDataNode Node, TNtImageKind Kind, TColumnIndex Column, bool& Ghosted, Integer& Index);
    void GetImageIndex(TNtPaintInfo& Info, TNtImageKind Kind, TNtImageSlot Slot, TCustomImageList* DefaultImages);
    virtual bool DoGetCellIsEmpty(PDataNode Node, TColumnIndex Column);
    virtual void DoBeforeCellPaint(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, TNtCellPaintMode Mode, TRect CellRect, TRect& ContentRect);
    virtual void DoGetImageText(PDataNode Node, TNtImageKind Kind, TColumnIndex Column, QString& ImageText);
    // The room OnBeforeCellPaint leaves round a cell's content (by its
    // content-margin mode), on the sides asked for; a nil canvas is the tree's.
    virtual TPoint DoGetCellContentMargin(PDataNode Node, TColumnIndex Column, TNtCellContentMarginType CellContentMarginType = ccmtAllSides,
                                          TCanvas* Canvas = nullptr);
    virtual void DoGetLineStyle(const void*& Bits);
    virtual void DoBeforeDrawTreeLine(PDataNode Node, Integer Level, Integer& PosX);
    virtual void PaintCellSelection(TNtPaintInfo& PaintInfo, Integer WindowOrgX, Integer MaxWidth);
    struct TPaintSteps;
    void BuildPaintResources(bool NeedButtons, bool NeedLines);
    void ComputeRowAlignment(bool ShowImages, bool ShowStateImages, PDataNode Node, Integer& VAlign, Integer& ButtonY);
    void ShiftContentByIndent(TNtPaintInfo& PaintInfo, Integer Levels);
    virtual void DrawNodeButton(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const TRect& R, Integer ButtonX, Integer ButtonY, TBiDiMode BidiMode);
    virtual void DrawTreeLines(TNtPaintInfo& PaintInfo, Integer VAlignment, Integer IndentSize, const TLineImage& LineImage);
    void DrawLineElement(TNtPaintInfo& PaintInfo, Integer X, Integer Y, Integer H, Integer VAlign, TNtLineType Style, bool Reverse);
    void DrawHorzPatternLine(TNtPaintInfo& PaintInfo, Integer Left, Integer Right, Integer Top);
    virtual void DrawVertPatternLine(TNtPaintInfo& PaintInfo, Integer Top, Integer Bottom, Integer Left, bool UseSelectedBkColor);
    virtual void DrawNodeImage(TNtPaintInfo& PaintInfo, TNtImageSlot Slot, bool DoOverlay);
    virtual void DrawRubberBand(TCanvas* Canvas, Integer WindowOrgX, TRect SelectionRect, TRect TargetRect);
    // The mark between rows where a drop above or below Node would land.
    virtual void DrawDropMark(TCanvas* Canvas, PDataNode Node, TRect R);

    // ---- selection
    bool InternalAddToSelection(TNodeArray& NewItems, Integer NewLength, bool ForceInsert);
    bool InternalAddToSelection(PDataNode Node, bool ForceInsert);
    void InternalRemoveFromSelection(PDataNode Node);
    void InternalClearSelection();
    // The selection events of a change already made, fired once the
    // selection is whole, for the nodes the handlers leave alive.
    void ReportSelectionEvents(const TNtSelectionEvent& Event, TNodeArray Nodes);
    // The focused node was unlinked: OnFocusChanged with none, reported
    // once the deletion that unlinked it is over.
    void ReportFocusLost();
    bool FFocusLostPending = false;
    // The removals InternalRemoveFromSelection and InternalClearSelection
    // held back, reported now; the second keeps the temporary node cache to
    // the nodes the handlers leave alive.
    void ReportRemovedFromSelection();
    void ReportRemovedKeepingCache();
    virtual void ClearSelection(bool ReportChange);
    void InternalCacheNode(PDataNode Node);
    void ClearTempCache();
    void ResetRangeAnchor();
    void UpdateNextNodeToSelect(PDataNode Node);
    void EnsureNodeFocused();
    void ToggleRangeSelection(PDataNode StartNode, PDataNode EndNode);
    void CompactSelection();
    bool SelectionHolds(PDataNode Node) const;
    void ForgetSelectionEntry(PDataNode Node);
    bool CalculateSelectionRect(Integer X, Integer Y);
    bool HandleDrawSelection();
    struct TSelectionSteps;
    void InternalSetFocusedNode(PDataNode Node, bool Ask);
    virtual bool DoFocusChanging(PDataNode OldNode, PDataNode NewNode, TColumnIndex OldColumn, TColumnIndex NewColumn);
    virtual void DoFocusChange(PDataNode Node, TColumnIndex Column);
    void HandleClickSelection(PDataNode LastFocused, PDataNode NewNode, TShiftState Shift, bool DragPending);

    // ---- input
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    virtual void HandleMouseDown(TMessage& Message, THitInfo& HitInfo);
    virtual void HandleMouseUp(TMessage& Message, const THitInfo& HitInfo);
    virtual void HandleMouseDblClick(TMessage& Message, const THitInfo& HitInfo);
    virtual void HandleHotTrack(Integer X, Integer Y);
    // Node-height tracking with the mouse over a node's upper or lower edge.
    virtual void DoCanSplitterResizeNode(TPoint P, PDataNode Node, TColumnIndex Column, bool& Allowed);
    virtual bool DoNodeHeightTracking(PDataNode Node, TColumnIndex Column, TShiftState Shift, TPoint& TrackPoint, TPoint P);
    virtual bool DoNodeHeightDblClickResize(PDataNode Node, TColumnIndex Column, TShiftState Shift, TPoint P);
    virtual void DoGetCursor(TCursor& Cursor);
    // Trail: the second UTF-16 unit of a character beyond the Basic
    // Multilingual Plane (0 for the others).
    virtual void HandleIncrementalSearch(Word CharCode, Word Trail = 0);
    virtual Integer DoIncrementalSearch(PDataNode Node, const QString& Text);
    virtual bool DoKeyAction(Word& CharCode, TShiftState& Shift);
    virtual void DoHotChange(PDataNode Old, PDataNode New);
    virtual void DoNodeClick(const THitInfo& HitInfo);
    virtual void DoNodeDblClick(const THitInfo& HitInfo);
    virtual TPopupMenu* DoGetPopupMenu(PDataNode Node, TColumnIndex Column, TPoint Position);
    virtual void ShowNodePopupMenu(PDataNode Node, TColumnIndex Column, TPoint Position);
    virtual bool CanShowPopupMenu(PDataNode Node, TColumnIndex Column, TPoint Position);
    struct TInputSteps;

    bool MarkedToBottom(const TRect& R) const;
    void MarkRowsToBottom(PDataNode Node);
    bool WidestExtentCurrent(Cardinal RowsAdded = 0) const;
    bool AppendedBelowView(PDataNode Node) const;
    TBarInputs BarInputs() const;
    // Everything that keeps a node forgets it: called for each node freed.
    void ForgetNode(PDataNode Node);
    void ForgetEditedNode();
    void WMGetObject(TMessage& Message);
    void TVMGetItem(TMessage& Message);
    void TVMGetNextItem(TMessage& Message);
    // Tells assistive programs of changes once the item object exists.
    void NotifyAccessible(std::initializer_list<Cardinal> Events);
    void DisconnectAccessible();
    void UpdateDropTargetRegistration();
    void ReleaseClipboardData();
    struct TStreamReadFrame;
    void RunStreamReadFrames(TStream* Stream, Integer Version, std::vector<TStreamReadFrame>& Frames);
    struct TStreamSteps;
    friend class TNtDataObject;
    void DetachDataObjects();

    // ---- fields: what the tree owns and what no record holds
    std::unique_ptr<TCustomNodeTreeOptions> FOptions;
    std::unique_ptr<TNtHeader> FHeader;
    std::unique_ptr<TNtColors> FColors;
    std::unique_ptr<TScrollBarOptions> FScrollBarOptions;
    TNodePool FNodePool;
    // The short road of AddChild inside an update (NoteHeldAppend): the parent
    // as the last call passed it, forgotten by every change that could make
    // the road wrong (ForgetHeldAppend; also by a const reader catching up
    // the counts, hence mutable); the same for a shown parent, whose appends
    // take FinishHeldAppend; and the pool's mark from which fresh slots are
    // the road's appends, counted only when the road ends (CountHeldAppends;
    // null while no road is held).
    mutable PDataNode FHeldAppendArg = NoHeldAppend();
    mutable PDataNode FHeldShownArg = NoHeldAppend();
    PDataNode FHeldAppendParent = nullptr;
    mutable const char* FHeldAppendMark = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TChangeLink> FStateChangeLink;
    std::unique_ptr<TChangeLink> FCustomCheckChangeLink;
    std::unique_ptr<TShapedPopup> FPanningWindow;
    std::unique_ptr<TPicture> FBackground;
    std::unique_ptr<TBitmap> FPlusBM, FHotPlusBM, FMinusBM, FHotMinusBM, FSelectedHotPlusBM, FSelectedHotMinusBM;
    struct TLineBrush;
    std::unique_ptr<TLineBrush> FDottedBrush;
    struct TRowBuffer;
    std::unique_ptr<TRowBuffer> FRowBuffer;
    struct TScrollParts;
    std::unique_ptr<TScrollParts> FScrollParts;
    PNtEditLink FEditLink;
    // The node the running edit works on: the focus leaves it when the node
    // is unlinked, the edit must still end when it is freed.
    PDataNode FEditNode = nullptr;
    std::unique_ptr<TClipboardFormats> FClipboardFormats;
    // The nodes an OLE drag carries, in tree order (a node freed meanwhile
    // leaves a gap); none outside a drag.
    std::unique_ptr<TKeptNodes> FDragSelection;
    // Changes put off while the owner was asked about a node, in the order
    // asked: the nodes deleted, with the parent whose children flag goes once
    // they are gone (Other, or none); the node moved (Nodes), with its target
    // (Other; none: the root), where and whether only its children go; the
    // node whose children are sorted (none: the root) or the whole tree; or
    // the node shown, hidden or filtered.
    struct TWaitingChange {
        enum TKind { Deletion, Move, Sort, SortTree, Visible, Filter } Kind = Deletion;
        std::unique_ptr<TKeptNodes> Nodes;
        std::unique_ptr<TKeptNodes> Other;
        TNtNodeAttachMode Mode = amNoWhere;
        bool ChildrenOnly = false;
        TColumnIndex Column = NoColumn;
        TSortDirection Direction = sdAscending;
        bool DoInit = false;
        bool Value = false;  // shown or filtered
    };
    std::vector<TWaitingChange> FWaitingChanges;
    bool PutOff(TWaitingChange&& Change);
    Cardinal FAskingOwner = 0;
    std::shared_ptr<INtDragManager> FDragManager;
    // The walk that reads node chunks; base chunks hand it their children.
    std::vector<TStreamReadFrame>* FStreamReadFrames = nullptr;
    // The node whose base chunk the writing walk has opened, and where.
    PDataNode FStreamOpenBase = nullptr;
    Integer FStreamOpenBaseStart = 0;
    std::unique_ptr<TNtDragImage> FDragImage;
    std::unique_ptr<TNtHintData> FHintData;
    // Lives as long as the tree: a call posted for it, or a step that ran
    // the owner's handlers, sees whether the tree is still there.
    std::shared_ptr<const bool> FLive = std::make_shared<const bool>(true);
};

#include "treeview/BaseNodeTreeInline.h"
