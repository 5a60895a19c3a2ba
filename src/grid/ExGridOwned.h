#pragma once
// The objects a string grid owns outright (settings, lists, caches) and its
// print state: a record of its own (TExGridOwned, the last of the grid's
// bases, so that these go before the other records as the grid goes), made
// in the grid's constructor and freed after its destructor has run.

#include <array>
#include <memory>

#include "grid/ExGridDefs.h"
#include "grid/ExObjLists.h"

class TBackGround;
class TBalloonSettings;
class TBalloonTip;
class TBands;
class TBitmap;
class TCellGraphic;
class TCellNode;
class TCollection;
class TColumnSize;
class TControlList;
class TControlLook;
class TDragDropSettings;
class TDragScrollOptions;
class TFilter;
class TFilterDropDown;
class TFloatingFooter;
class TFocusHelper;
class TFont;
class TGridDropTarget;
class TGridProgressAppearance;
class TGrouping;
class THiddenRecords;
class TRowIntList;
class TRowMarkList;
class THTMLPictureCache;
class THTMLSettings;
class TIntList;
class TList;
class TMouseActions;
class TNavigation;
class TPrintSettings;
class TSearchFooter;
class TShowModified;
class TSizeWhileTyping;
class TSortIndexList;
class TSortSettings;
class TStringList;
class TSyncGrid;

class TExGridOwned {
public:
    THiddenRecords* GridItems() const { return FGridItems.get(); }
    TIntList* IgnoreColumns() const { return FIgnoreColumns.get(); }
    TIntList* ColumnOrder() const { return FColumnOrder.get(); }
    TShowModified* ShowModified() const { return FShowModified.get(); }
    TGridProgressAppearance* ProgressAppearance() const { return FProgressAppearance.get(); }
    TIntList* SelectedRows() const { return FSelectedRows.get(); }
    TSizeWhileTyping* SizeWhileTyping() const { return FSizeWhileTyping.get(); }
    TFilterDropDown* FilterDropDown() const { return FFilterDropDown.get(); }
    TCellNode* CellNode() const { return FCellNode.get(); }
    TRowIntList* SortRowXRef() const { return FSortRowXRef.get(); }
    TSearchFooter* SearchFooter() const { return FSearchFooter.get(); }
    TPrintSettings* PrintSettings() const { return FPrintSettings.get(); }
    TSortSettings* SortSettings() const { return FSortSettings.get(); }
    TControlLook* ControlLook() const { return FControlLook.get(); }
    TNavigation* Navigation() const { return FNavigation.get(); }
    TColumnSize* ColumnSize() const { return FColumnSize.get(); }
    TBands* Bands() const { return FBands.get(); }
    TMouseActions* MouseActions() const { return FMouseActions.get(); }
    TGrouping* Grouping() const { return FGrouping.get(); }
    TStringList* ColumnHeaders() const { return FColumnHeaders.get(); }
    TStringList* RowHeaders() const { return FRowHeaders.get(); }
    TStringList* LookupItems() const { return FLookupItems.get(); }
    TFont* FixedFont() const { return FFixedFont.get(); }
    TFont* ActiveCellFont() const { return FActiveCellFont.get(); }
    TBitmap* RowIndicator() const { return FRowIndicator.get(); }
    TBackGround* BackGround() const { return FBackGround.get(); }
    TBalloonSettings* Balloon() const { return FBalloonSettings.get(); }
    // The warning balloon of a refused entry, once shown.
    TBalloonTip* EntryBalloon() const { return FEntryBalloon.get(); }
    TSyncGrid* SyncGrid() const { return FSyncGrid.get(); }
    TFocusHelper* FocusHelper() const { return FFocusHelper.get(); }
    TSortIndexList* SortIndexes() const { return FSortIndexes.get(); }
    TIntList* MergedColumns() const { return FMergedColumns.get(); }
    TStringList* FilterList() const { return FFilterList.get(); }
    THTMLPictureCache* ImageCache() const { return FImageCache.get(); }
    TControlList* ControlList() const { return FControlList.get(); }
    THTMLSettings* HTMLSettings() const { return FHTMLSettings.get(); }
    TDragDropSettings* DragDropSettings() const { return FDragDropSettings.get(); }
    TDragScrollOptions* DragScrollOptions() const { return FDragScrollOptions.get(); }
    TGridDropTarget* OleDropTargetObject() const { return FOleDropTarget.get(); }

protected:
    Integer FPrintPageFrom = 1;
    Integer FPrintRowCacheRow = -1;
    Integer FPrintRowCacheHeight = 0;
    // ---- index lists (owned, created empty)
    std::unique_ptr<TRowIntList> FSortRowXRef;
    std::unique_ptr<TIntList> FUnSortRowXRef;
    std::unique_ptr<TIntList> FMergedColumns;
    std::unique_ptr<TIntList> FSelectedCells;
    std::unique_ptr<TIntList> FSelectedRows;
    // Their values, so that a cell or row selected or let go by itself is
    // looked up, not searched for.
    TListValueIndex FSelectedCellIndex;
    TListValueIndex FSelectedRowIndex;
    std::unique_ptr<TRowIntList> FModifiedRows;
    std::unique_ptr<TRowIntList> FEnabledRows;
    // ---- hints, highlighting, indicator, background, move arrows
    std::unique_ptr<TBalloonTip> FBalloonTip, FEntryBalloon;
    std::unique_ptr<TBitmap> FRowIndicator;
    std::unique_ptr<TSortIndexList> FSortIndexes;
    std::unique_ptr<TBackGround> FBackGround;
    std::unique_ptr<TShowModified> FShowModified;
    // ---- owned settings objects and border
    std::unique_ptr<TPrintSettings> FPrintSettings;
    std::unique_ptr<TBands> FBands;
    std::unique_ptr<TNavigation> FNavigation;
    std::unique_ptr<TColumnSize> FColumnSize;
    std::unique_ptr<TMouseActions> FMouseActions;
    std::unique_ptr<TGrouping> FGrouping;
    // ---- scroll hints, rich text, fixed cells, headers
    std::unique_ptr<TFont> FFixedFont;
    std::unique_ptr<TStringList> FColumnHeaders;
    std::unique_ptr<TStringList> FRowHeaders;
    std::unique_ptr<TStringList> FLookupItems;
    std::unique_ptr<TRowMarkList> FRowSelect;
    std::unique_ptr<TList> FColSelect;
    // ---- editing, mouse, search, wheel and printing state
    std::unique_ptr<TFont> cf;
    std::unique_ptr<THTMLPictureCache> FImageCache;
    std::array<Integer, MAX_COLUMNS + 1> MaxWidths{};
    std::array<Integer, MAX_COLUMNS + 1> Indents{};
    // ---- hidden rows and filtering
    std::unique_ptr<THiddenRecords> FGridItems;
    std::unique_ptr<TStringList> FFilterList;
    std::unique_ptr<TList> FNotifierList;
    // ---- active cell, sizing state, options, settings objects, platform flags
    std::unique_ptr<TFont> FActiveCellFont;
    std::unique_ptr<TIntList> FOrigColSizes;
    std::unique_ptr<TSortSettings> FSortSettings;
    std::unique_ptr<TControlLook> FControlLook;
    std::unique_ptr<TSearchFooter> FSearchFooter;
    std::unique_ptr<TFloatingFooter> FFloatingFooter;
    // ---- column order, numbering, scrolling, cell controls, balloons
    std::unique_ptr<TIntList> FColumnOrder;
    std::unique_ptr<TControlList> FControlList;
    std::unique_ptr<TBalloonSettings> FBalloonSettings;
    // ---- footer, drag scrolling, limits, validation, synchronisation, sorting
    std::unique_ptr<TCellGraphic> FCellGraphic;
    std::unique_ptr<TIntList> FIgnoreColumns;
    std::unique_ptr<TSyncGrid> FSyncGrid;
    std::unique_ptr<TFocusHelper> FFocusHelper;
    std::unique_ptr<TStringList> Sortlist;
    // ---- the owner form's resize chain
    std::shared_ptr<struct TResizeLink> FResizeLink;
    // ---- marking, checking and editors
    std::unique_ptr<TSizeWhileTyping> FSizeWhileTyping;
    // ---- scroll hints, drag scrolling, listeners
    std::shared_ptr<ITExStringGridSelect> FISelect;
    // ---- cell objects and painting
    std::unique_ptr<TGridProgressAppearance> FProgressAppearance;
    std::unique_ptr<THTMLSettings> FHTMLSettings;
    std::unique_ptr<TDragDropSettings> FDragDropSettings;
    std::unique_ptr<TDragScrollOptions> FDragScrollOptions;
    std::unique_ptr<TGridDropTarget> FOleDropTarget;
    // ---- nodes
    std::unique_ptr<TCellNode> FCellNode;
    // ---- filters
    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TFilterDropDown> FFilterDropDown;
};
