// The grid dropdown: its column and item collections, the list grid of its
// popup and the dropdown itself.
#include "grid/dropdown/ExGridDropDown.h"

#include <cstdint>

#include "grid/ExObjTypes.h"
#include "grid/ExSearchFooter.h"
#include "grid/ExObjSettings.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace ExGridDropDown {

namespace {
// A list row keeps the item it shows in the object of its first cell.
TObject* IndexObject(Integer Index)
{
    return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Index));
}

Integer ObjectIndex(const TObject* Object)
{
    return Integer(reinterpret_cast<std::intptr_t>(Object));
}
} // namespace

// ------------------------------------------------------------ collections

TDropDownColumns::TDropDownColumns(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return new TDropDownColumn(c); }), FOwner(AOwner)
{
}

TDropDownItems::TDropDownItems(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return static_cast<TDropDownItems*>(c)->GetItemClass(c); }), FOwner(AOwner)
{
}

// ------------------------------------------------------------ the list grid

TExColGrid::TExColGrid(TComponent* AOwner)
    : TExListGrid<TExStringGrid>(AOwner), FColumns(std::make_unique<TDropDownColumns>(this))
{
    // The list shows one fixed header row and no fixed columns. Whole rows are selected but range
    // selection is off, and only horizontal lines are drawn.
    SetFixedRowAlways(true);
    SetFixedRowsEx(1);
    SetFixedCols(0);
    SetOptions((Options() & ~goRangeSelect) | goHorzLine | goRowSelect);
    SetBorderStyle(bsNone);
    SetLineWidth(1);
}

TExColGrid::~TExColGrid() = default;

// The width is kept in FLineWidth while the grid's own line width is set to zero.
void TExColGrid::SetLineWidth(Integer Value)
{
    FLineWidth = Value;
    SetGridLineWidth(0);
}

// Copies the dropdown's columns, look, hover colours, row heights and sizing or moving permissions
// onto the list grid. DoBeforeDropDown calls it at the start of each opening, so changes made to
// the dropdown while it is closed appear the next time it opens.
void TExColGrid::ApplyDropDown()
{
    TCustomExGridDropDown* dd = FExDropDown;
    if (dd == nullptr)
        return;
    FColumns->Assign(dd->Columns());
    // The column count is only raised here; LoadItems later sets it to the exact number of
    // columns.
    if (ColCount() < FColumns->Count())
        SetColCount(FColumns->Count());
    if (dd->UseItems())
        SetRowCount(dd->Items()->Count() + 1);
    for (Integer c = 0; c < FColumns->Count(); ++c)
        SetColWidths(c, FColumns->Items(c)->Width());
    TakeLook(dd);
    SetHoverRow(dd->HoverRow());
    SetHoverRowColor(dd->HoverRowColor());
    SetHoverRowColorTo(dd->HoverRowColorTo());
    SetDefaultRowHeightEx(dd->DropDownRowHeight());
    // Row 0 is the header, so it gets its own height after the default height has been applied to
    // every row.
    SetRowHeights(0, FHeaderHeight);
    // All four flags are cleared first so that a permission turned off since the last opening is
    // removed and not just left as it was.
    TGridOptions o = Options() & ~(goColSizing | goColMoving | goRowSizing | goRowMoving);
    if (dd->ColumnSizing())
        o |= goColSizing;
    if (dd->ColumnMoving())
        o |= goColMoving;
    if (dd->RowSizing())
        o |= goRowSizing;
    if (dd->RowMoving())
        o |= goRowMoving;
    SetOptions(o);
    // Measured from the items; a grid filled by the caller keeps its widths.
    if (dd->AutoSizeColumns() && dd->UseItems())
        ExMultiColumnDropDown::AutoSizeItemColumns(this, FColumns.get(), dd->Columns(), dd->Items(), FImages);
    // Word-wrap heights are updated even when automatic column sizing is off.
    ExMultiColumnDropDown::UpdateWordWrapHeights(this, FColumns.get(), dd->Items(), FImages);
}

// Writes each column header into row 0 and each item's lines into the rows below. Column 0 of
// every item row is tagged with the item's index, and header cells are tagged with -1. ItemOfRow
// and RowOfItem read these tags to map rows back to items once rows change order.
void TExColGrid::LoadItems()
{
    TCustomExGridDropDown* dd = FExDropDown;
    if (dd == nullptr)
        return;
    // With no columns defined, the grid still keeps one column.
    const Integer cols = std::max<Integer>(FColumns->Count(), 1);
    if (ColCount() != cols)
        SetColCount(cols);
    for (Integer c = 0; c < FColumns->Count(); ++c) {
        SetCells(c, 0, FColumns->Items(c)->Header());
        SetObjectEx(c, 0, IndexObject(-1));
    }
    TDropDownItems* items = dd->Items();
    // Item rows start at row 1, under the header row. With no items the row count is left as it
    // was.
    if (items->Count() > 0)
        SetRowCount(FixedRows() + items->Count());
    for (Integer i = 0; i < items->Count(); ++i) {
        const TDropDownItem* item = items->Items(i);
        for (Integer c = 0; c < ColCount(); ++c)
            SetCells(c, i + 1, item->Line(c));
        // Only column 0 carries the tag, and it is the one ItemOfRow and RowOfItem read.
        SetObjectEx(0, i + 1, IndexObject(i));
    }
}

void TExColGrid::KeyDown(Word& Key, TShiftState Shift)
{
    // A key ConfirmKey takes for the dropdown ends here and never reaches the grid.
    if (ConfirmKey(Key, Shift, FExDropDown))
        return;
    if (Key == VK_RETURN) {
        // The grid itself does nothing with it: Enter chooses the row.
        Key = 0;
        // The base handler sees key 0, so it does nothing with Enter, and DoSelect then reports
        // the choice.
        TExStringGrid::KeyDown(Key, Shift);
        DoSelect();
        return;
    }
    TExStringGrid::KeyDown(Key, Shift);
}

void TExColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TExStringGrid::MouseUp(Button, Shift, X, Y);
    // Only a left-button release can choose a row; the base handler has already seen every button.
    if (Button != mbLeft)
        return;
    // Both start at -1, so a point outside every cell fails the checks below.
    Integer col = -1, row = -1;
    MouseToCell(X, Y, col, row);
    // A click on a check box toggles it and leaves the choice alone.
    if (col >= 0 && row >= 0 && HasCheckBox(col, row))
        return;
    // Releases on the header row do not choose anything.
    if (row >= FixedRows() && row <= RowCount() - 1)
        DoSelect();
}

void TExColGrid::WndProc(TMessage& Message)
{
    // Enter is the choice, not a character for the grid.
    if (ListMessage(Message) || (Message.Msg == WM_CHAR && Message.WParam == VK_RETURN))
        return;
    TExStringGrid::WndProc(Message);
}

// ------------------------------------------------------------ the dropdown

TCustomExGridDropDown::TCustomExGridDropDown(TComponent* AOwner)
    : TExLookupDropDown(AOwner), FBands(std::make_unique<TBands>()), FColumns(std::make_unique<TDropDownColumns>(this)),
      FMouseActions(std::make_unique<TMouseActions>(this)), FNavigation(std::make_unique<TNavigation>()),
      FSearchFooter(std::make_unique<TSearchFooter>(this, false))
{
    // The item collection comes from CreateItems, so the item type is decided there and not by the
    // collection constructor.
    FItems.reset(CreateItems(this));
    // The base constructor made the popup before this class existed.
    if (!HasState(csDesigning))
        CreateDropDownForm();
    // Home and End jump to the first and last row. The same navigation settings are copied onto
    // the list grid at each opening.
    FNavigation->SetHomeEndKey(heFirstLastRow);
}

TCustomExGridDropDown::~TCustomExGridDropDown() = default;

Integer TCustomExGridDropDown::GetVersionNr() const
{
    return 0x06000101;  // 6.0.1.1
}

void TCustomExGridDropDown::SetStyle(TDropDownStyle Value)
{
    FStyle = Value;
    // Only the dsDropDown style leaves the editor enabled; every other style makes it read-only.
    SetEditorEnabled(Value == dsDropDown);
}

void TCustomExGridDropDown::SetGridImages(TCustomImageList* Value)
{
    // The grid gets the new list at once if it exists. DoBeforeDropDown also hands it over at each
    // opening.
    FGridImages = Value;
    if (FGrid != nullptr)
        FGrid->SetGridImages(Value);
}

void TCustomExGridDropDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TExLookupDropDown::Notification(AComponent, Operation);
    // When the image list is being removed, the reference is cleared so the dropdown and its grid
    // do not keep pointing to it.
    if (Operation == opRemove && AComponent == reinterpret_cast<TComponent*>(FGridImages))
        SetGridImages(nullptr);
}

Integer TCustomExGridDropDown::LookupItemCount() const
{
    return FItems->Count();
}

QString TCustomExGridDropDown::LookupLine(Integer Index) const
{
    // Gives the base lookup the text of the item's lookup column.
    return FItems->Items(Index)->Line(LookupColumn());
}

Integer TCustomExGridDropDown::GetItemCount() const
{
    // In grid mode the count is the grid's rows minus its fixed rows: 11 rows with 1 fixed give
    // 10. Without a grid the count is 0.
    if (FUseItems)
        return FItems->Count();
    return FGrid != nullptr ? FGrid->RowCount() - FGrid->FixedRows() : 0;
}

TStringGrid* TCustomExGridDropDown::ListGrid() const
{
    return FGrid;
}

bool TCustomExGridDropDown::KeptInList(Word Key, TShiftState Shift) const
{
    // The range VK_PRIOR to VK_DOWN is PageUp, PageDown, End, Home and the four arrows. Removing
    // Left and Right leaves six keys, and none of them counts while Alt is held.
    return Key >= VK_PRIOR && Key <= VK_DOWN && Key != VK_LEFT && Key != VK_RIGHT && !Shift.Contains(ssAlt);
}

QString TCustomExGridDropDown::GridLookupCell(Integer Row) const
{
    // Any row or lookup column outside the grid gives an empty string, so callers may pass rows
    // without checking them.
    if (FGrid == nullptr || LookupColumn() < 0 || LookupColumn() >= FGrid->ColCount() || Row < 0 ||
        Row >= FGrid->RowCount())
        return QString();
    return FGrid->Cells(LookupColumn(), Row);
}

void TCustomExGridDropDown::Loaded()
{
    TExLookupDropDown::Loaded();
    // After the component has been read in, the grid is filled from the loaded items.
    if (FGrid != nullptr)
        FGrid->LoadItems();
}

void TCustomExGridDropDown::SetItemIndex(Integer Value)
{
    // Items mode: an index at or past the item count is ignored. Setting the same index again
    // still refreshes the text.
    if (FUseItems) {
        if (Value >= FItems->Count())
            return;
        FItemIndex = Value;
        SetText(Value < 0 || LookupColumn() < 0 ? QString() : LookupLine(Value));
        return;
    }
    // With no grid yet, only the index is stored and the text is left untouched.
    if (FGrid == nullptr) {
        FItemIndex = Value;
        return;
    }
    if (Value == FItemIndex || Value >= FGrid->RowCount())
        return;
    FItemIndex = Value;
    // A row index past the grid's last row shows no text.
    SetText(Value < 0 ? QString() : GridLookupCell(Value + 1));
}

Integer TCustomExGridDropDown::ItemOfRow(Integer Row) const
{
    // Inside the grid, the row's column-0 tag is returned, which is -1 for the header row. Outside
    // it, the row number comes back unchanged.
    if (FGrid != nullptr && Row >= 0 && Row < FGrid->RowCount())
        return ObjectIndex(FGrid->GetObjectEx(0, Row));
    return Row;
}

// Scans the data rows for the row tagged with Index. When Index is negative, there is no grid or
// no row matches, FItemIndex is returned, so callers check the result with IsDataRow.
Integer TCustomExGridDropDown::RowOfItem(Integer Index) const
{
    if (Index < 0 || FGrid == nullptr)
        return FItemIndex;
    for (Integer r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r)
        if (ObjectIndex(FGrid->GetObjectEx(0, r)) == Index)
            return r;
    return FItemIndex;
}

bool TCustomExGridDropDown::LookupText(const QString& Value, QString& Full, Integer& Row) const
{
    Row = -1;
    Full.clear();
    // Items mode leaves the search to LookupInItems.
    if (FUseItems)
        return LookupInItems(Value, Full, Row);
    if (FGrid == nullptr)
        return false;
    // A case-insensitive search upper-cases both sides, so "ab" matches "Abc".
    const QString v = CaseSensitive() ? Value : AnsiUpperCase(Value);
    for (Integer r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r) {
        const QString cell = GridLookupCell(r);
        // The first row in current grid order that starts with the value wins. Row is a grid row
        // including the fixed rows, so callers subtract FixedRows.
        if ((CaseSensitive() ? cell : AnsiUpperCase(cell)).startsWith(v)) {
            Full = cell;
            Row = r;
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------ the popup

void TCustomExGridDropDown::CreateDropDownForm()
{
    // The base class builds the popup form before the grid is placed on it.
    TExCustomDropDown::CreateDropDownForm();
    PlaceListGrid(FGrid, this);
    FGrid->Navigation()->SetHomeEndKey(heFirstLastRow);
}

void TCustomExGridDropDown::AttachDropDownControl()
{
    // The grid becomes the popup's control before the base class attaches it.
    SetControl(FGrid);
    TExCustomDropDown::AttachDropDownControl();
}

template <class F>
void TCustomExGridDropDown::Blocking(F&& Handler)
{
    // While the handler runs, the popup form ignores activation changes, so a dialog the handler
    // shows does not close the popup.
    DropDownForm()->SetBlockActivate(true);
    // The guard turns blocking off again when the scope ends, including when the handler throws.
    struct TUnblock {
        TCustomExGridDropDown* D;
        ~TUnblock() { D->DropDownForm()->SetBlockActivate(false); }
    } unblock{this};
    Handler();
}

template <class F>
void TCustomExGridDropDown::Guarded(F&& Handler)
{
    // An exception leaving the handler first ends any block-focus phase, then propagates
    // unchanged.
    try {
        Handler();
    } catch (...) {
        // The phase that held the popup open ends with the handler.
        if (FBlockFocus) {
            FBlockFocus = false;
            DropDownForm()->SetBlockActivate(false);
        }
        throw;
    }
}

// Connects every grid event to the dropdown's matching handler. DoBeforeDropDown calls this at
// each opening. PASS checks the dropdown's handler each time the event fires, so a handler
// assigned while the list is open is still reached.
void TCustomExGridDropDown::BindGridEvents()
{
    TExColGrid* g = FGrid;
    // Passes an event on unchanged when the dropdown's handler is assigned;
    // a handler that throws inside a block-focus phase ends it.
#define PASS(GridEvent, OwnEvent)                                                                                      \
    g->GridEvent = [this](auto&&... a) {                                                                               \
        if (OwnEvent)                                                                                                  \
            Guarded([&] { OwnEvent(std::forward<decltype(a)>(a)...); });                                               \
    }
    // Anchor, button and ellipsis clicks run inside Blocking because their handlers may open
    // dialogs.
    g->OnAnchorClick = [this](TObject* S, Integer R, Integer C, const QString& Anchor, bool& AutoHandle) {
        Blocking([&] {
            if (OnGridAnchorClick)
                OnGridAnchorClick(S, R, C, Anchor, AutoHandle);
        });
    };
    PASS(OnAnchorEnter, OnGridAnchorEnter);
    PASS(OnAnchorExit, OnGridAnchorExit);
    PASS(OnAnchorHint, OnGridAnchorHint);
    PASS(OnColumnSize, OnGridColumnSize);
    PASS(OnColumnSizing, OnGridColumnSizing);
    PASS(OnRowSize, OnGridRowSize);
    PASS(OnRowSizing, OnGridRowSizing);
    PASS(OnRowMove, OnGridRowMove);
    PASS(OnColumnMove, OnGridColumnMove);
    PASS(OnColumnMoving, OnGridColumnMoving);
    PASS(OnRowMoving, OnGridRowMoving);
    // While the list moves a column or row, or drags cells, a dialog a
    // handler shows must not close the popup.
    g->OnStartBlockFocus = [this](TObject*) {
        FBlockFocus = true;
        DropDownForm()->SetBlockActivate(true);
    };
    g->OnEndBlockFocus = [this](TObject*) {
        FBlockFocus = false;
        DropDownForm()->SetBlockActivate(false);
    };
    g->OnButtonClick = [this](TObject* S, Integer C, Integer R) {
        Blocking([&] {
            if (OnGridButtonClick)
                OnGridButtonClick(S, C, R);
        });
    };
    g->OnEllipsClick = [this](TObject* S, Integer C, Integer R, QString& Text) {
        Blocking([&] {
            if (OnGridEllipsClick)
                OnGridEllipsClick(S, C, R, Text);
        });
    };
    PASS(OnEndColumnSize, OnGridEndColumnSize);
    PASS(OnEndRowSize, OnGridEndRowSize);
    PASS(OnRowMoved, OnGridRowMoved);
    PASS(OnColumnMoved, OnGridColumnMoved);
    // Unlike the other events, the draw events stay unset on the grid when the dropdown has no
    // handler at binding time. A draw handler set while the list is open takes effect at the next
    // opening.
    g->OnCustomCellDraw = nullptr;
    if (OnGridCustomCellDraw)
        PASS(OnCustomCellDraw, OnGridCustomCellDraw);
    g->OnCustomCellBkgDraw = nullptr;
    if (OnGridCustomCellBkgDraw)
        PASS(OnCustomCellBkgDraw, OnGridCustomCellBkgDraw);
    // The column's alignment is the default; the dropdown's handler may still override it. Columns
    // past the defined ones keep the grid's alignment.
    g->OnGetAlignment = [this](TObject* S, Integer R, Integer C, TAlignment& H, TVAlignment& V) {
        if (C < FColumns->Count())
            H = FColumns->Items(C)->Alignment();
        if (OnGridGetAlignment)
            OnGridGetAlignment(S, R, C, H, V);
    };
    // The column's colour is the default background, and the handler may change it afterwards.
    g->OnGetCellColor = [this](TObject* S, Integer R, Integer C, TGridDrawState St, TBrush* B, TFont* F) {
        if (C < FColumns->Count())
            B->SetColor(FColumns->Items(C)->Color());
        if (OnGridGetCellColor)
            OnGridGetCellColor(S, R, C, St, B, F);
    };
    PASS(OnGetCellGradient, OnGridGetCellGradient);
    PASS(OnCellBalloon, OnGridCellBalloon);
    g->OnGetFloatFormat = [this](TObject* S, Integer C, Integer R, bool& IsFloat, QString& Format) {
        // A handler that does not set Format leaves it empty.
        Format.clear();
        if (OnGridGetFloatFormat)
            OnGridGetFloatFormat(S, C, R, IsFloat, Format);
    };
    PASS(OnGetEditorType, OnGridGetEditorType);
    PASS(OnGetEditorPropInt, OnGridGetEditorProp);
    PASS(OnCanEditCell, OnGridCanEditCell);
    PASS(OnGetDisplText, OnGridGetDiplText);
    PASS(OnGetFormat, OnGridGetFormat);
    PASS(OnGridHint, OnGridHint);
    // FBalloonInit is cleared in DoBeforeDropDown, so the balloon reset below runs on the first
    // mouse move of each opening.
    g->OnMouseMove = [this](TObject* S, TShiftState Shift, Integer X, Integer Y) {
        // The balloons of the list start anew once per opening.
        if (!FBalloonInit && FGrid->Balloon()->Enable()) {
            FGrid->Balloon()->SetEnable(false);
            FGrid->Balloon()->SetEnable(true);
        }
        FBalloonInit = true;
        if (OnGridMouseMove)
            OnGridMouseMove(S, Shift, X, Y);
    };
    PASS(OnMouseDown, OnGridMouseDown);
    PASS(OnMouseUp, OnGridMouseUp);
    PASS(OnRightClickCell, OnGridRightClickCell);
    PASS(OnScrollHint, OnGridScrollHint);
    PASS(OnSearchEditChange, OnGridSearchEditChange);
    // The handler receives the dropdown as sender, not the grid.
    g->OnTopLeftChanged = [this](TObject*) {
        if (OnGridTopLeftChanged)
            OnGridTopLeftChanged(this);
    };
    PASS(OnAutoAddRow, OnGridAutoAddRow);
    PASS(OnAutoInsertRow, OnGridInsertRow);
    PASS(OnAutoInsertCol, OnGridInsertCol);
    PASS(OnAutoDeleteRow, OnGridDeleteRow);
    PASS(OnCanAddRow, OnGridCanAddRow);
    PASS(OnCanInsertRow, OnGridCanInsertRow);
    PASS(OnCanDeleteRow, OnGridCanDeleteRow);
    PASS(OnCheckBoxClick, OnGridCheckBoxClick);
#undef PASS
}

// Prepares the list before it shows: grid settings, event bindings, copied sub-settings, options,
// then the items, the sort and the starting row. The base DoBeforeDropDown runs exactly once on
// each path. In items mode with a grid it runs before the items are loaded; otherwise it runs at
// the end.
void TCustomExGridDropDown::DoBeforeDropDown()
{
    // Losing activation does not cancel the popup.
    DropDownForm()->SetCancelOnDeActivate(false);
    TExColGrid* g = FGrid;
    if (g != nullptr) {
        g->ApplyDropDown();
        g->SetColor(DropDownColor());
        TSortSettings* sort = g->SortSettings();
        sort->Show = FSorting != gsNone;
        sort->IndexShow = FSorting == gsMultiColumn;
        FBalloonInit = false;
        // No cell-selection handler is set while the grid is being reconfigured, so those changes
        // do not report a selected cell. It is connected again further down, before the starting
        // row is chosen.
        g->OnSelectCell = nullptr;
        g->OnSelect = [this](TObject*) { GridSelect(); };
        BindGridEvents();
        g->SearchFooter()->Assign(FSearchFooter.get());
        g->MouseActions()->Assign(FMouseActions.get());
        g->Navigation()->Assign(FNavigation.get());
        g->Bands()->Assign(FBands.get());
        // Thumb tracking is always on; row selection and editing follow the dropdown's settings
        // each time.
        TGridOptions o = g->Options() | goThumbTracking;
        o = FRowSelect ? o | goRowSelect : o & ~goRowSelect;
        o = FGridEditable ? o | goEditing : o & ~goEditing;
        g->SetOptions(o);
        g->SetGridImages(FGridImages);
        // A click sort keeps the chosen item selected in its new row.
        g->OnCanSort = [this](TObject* S, Integer ACol, bool& DoSort) {
            FTempItemIndex = FItemIndex;
            if (OnGridCanSort)
                OnGridCanSort(S, ACol, DoSort);
        };
        g->OnClickSort = [this](TObject* S, Integer ACol) {
            if (const Integer r = RowOfItem(FTempItemIndex); IsDataRow(r))
                FGrid->SetRow(r);
            if (OnGridClickSort)
                OnGridClickSort(S, ACol);
        };
        g->OnSelectCell = [this](TObject*, Integer, Integer ARow, bool&) { GridSelectCell(ARow); };
        g->SetComponentStyle(GetComponentStyle());
        if (FUseItems) {
            // The handler may still change the items.
            TExCustomDropDown::DoBeforeDropDown();
            // The rows are one header row plus one per item, and exactly one row is fixed before
            // LoadItems writes them.
            g->SetRowCount(FItems->Count() + 1);
            g->SetFixedRowsEx(1);
            g->LoadItems();
        }
        // The list opens in the order the user last sorted it by; the
        // chosen row is looked for in that order.
        if (sort->Column >= 0 && sort->Show)
            g->QSort();
        if (FUseItems) {
            if (const Integer r = RowOfItem(FItemIndex); IsDataRow(r))
                g->SetRow(r);
        } else {
            QString full;
            Integer row = -1;
            // Grid mode starts on the first row whose lookup cell begins with the current text.
            // Without a match it starts on the first data row, if there is one.
            if (LookupText(GetText(), full, row))
                g->SetRow(row);
            else if (g->RowCount() > g->FixedRows())
                g->SetRow(g->FixedRows());
        }
    }
    // The index and text at opening are what a cancelled close restores.
    FOldItemIndex = FItemIndex;
    FOpenText = GetText();
    if (!FUseItems || g == nullptr)
        TExCustomDropDown::DoBeforeDropDown();
}

// Runs once the popup is shown: it fits the columns, scrolls the current row into view and gives
// the grid the focus.
void TCustomExGridDropDown::DoShowDropDown()
{
    TExCustomDropDown::DoShowDropDown();
    TExColGrid* g = FGrid;
    if (g == nullptr)
        return;
    // Grid mode adds column settings until every grid column has one.
    if (!FUseItems)
        while (FColumns->Count() < g->ColCount())
            FColumns->Add();
    if (DroppedDown())
        SizeColumnsToDropDown();
    // The grid scrolls only when not all rows fit and the current row is outside the visible
    // window. With 20 rows, 10 visible, TopRow 1 and Row 15, 10 + 1 < 15, so row 15 becomes the
    // top row.
    if (g->VisibleRowCount() + g->FixedRows() < g->RowCount() &&
        (g->VisibleRowCount() + g->TopRow() < g->Row() || g->Row() < g->TopRow()))
        g->SetTopRow(g->Row());
    // Enter on the row the list opened at chooses that row.
    FSelRow = g->Row();
    g->SetTabStop(true);
    if (DroppedDown() && g->CanFocus())
        g->SetFocus();
}

void TCustomExGridDropDown::DoHideDropDown(bool Cancel)
{
    TExColGrid* g = FGrid;
    // The index and text change only when the popup was actually visible with a grid; the base
    // hide always runs.
    if (DropDownForm() != nullptr && DropDownForm()->Visible() && g != nullptr) {
        if (Cancel) {
            // A cancel in grid mode, or after opening with a chosen item, restores the index and
            // its text.
            if (FOldItemIndex >= 0 || !FUseItems) {
                SetItemIndex(FOldItemIndex);
            } else {
                // Opened without an item: the text of the opening comes back.
                FItemIndex = FOldItemIndex;
                SetText(FOpenText);
            }
        } else if (g->ConfirmSelection() && IsDataRow(FSelRow)) {
            // In grid mode the index is the row minus the fixed rows.
            SetItemIndex(FUseItems ? ItemOfRow(FSelRow) : FSelRow - g->FixedRows());
        }
        // The next cancel returns to this choice, and the Enter flag is cleared so it cannot carry
        // into the next close.
        FOldItemIndex = FItemIndex;
        g->SetConfirmSelection(false);
    }
    TExCustomDropDown::DoHideDropDown(Cancel);
}

bool TCustomExGridDropDown::IsDataRow(Integer Row) const
{
    // With 1 fixed row and 5 rows, only rows 1 to 4 count as data rows.
    return FGrid != nullptr && Row >= FGrid->FixedRows() && Row < FGrid->RowCount();
}

void TCustomExGridDropDown::GridSelectCell(Integer ARow)
{
    // FSelRow always follows the cell, even when the choice below is skipped.
    FSelRow = ARow;
    // Moves caused by the mouse wheel or by the incremental search do not change the chosen item.
    if (FGrid->MouseWheelSelection() || FSearching)
        return;
    if (FUseItems) {
        SetItemIndex(ItemOfRow(ARow));
    } else {
        // In grid mode SetItemIndex writes the text again from its own row arithmetic.
        SetText(GridLookupCell(ARow));
        SetItemIndex(ARow - FGrid->FixedRows());
    }
}

void TCustomExGridDropDown::GridSelect()
{
    TExColGrid* g = FGrid;
    // A list narrowed down to no row chooses nothing.
    if (g->ConfirmSelection() && IsDataRow(g->Row())) {
        FSelRow = g->Row();
        SetItemIndex(FUseItems ? ItemOfRow(g->Row()) : g->Row() - 1);
    }
    // An editable list stays open after a choice; OnSelect fires in both cases.
    if (!FGridEditable)
        DoHideDropDown(false);
    if (OnSelect)
        OnSelect(this);
}

// ------------------------------------------------------------ search

Integer TCustomExGridDropDown::IncrementalLookup(const QString& C)
{
    if (FLookupMethod == lmNone)
        return -1;
    if (C == QLatin1String("\b")) {
        LookupBackspace();
        return -1;
    }
    // A tab never becomes part of the entry.
    if (C != QLatin1String("\t"))
        FLookupEntry += C;
    const QString key = FLookupEntry.trimmed();
    TExColGrid* g = FGrid;
    // Selects the completed part after the typed entry. With no prefix, entry "ab" and full text
    // "abcd", the selection starts at 2 and is 2 long.
    auto selectTail = [this](const QString& Full) {
        SetSelStart(Integer(Prefix().size() + FLookupEntry.size()));
        SetSelLength(Integer(Full.size() - FLookupEntry.size()));
    };
    if (FLookupMethod == lmNarrowDown) {
        if (g == nullptr)
            return -1;
        // An empty entry shows the full list again; otherwise only rows whose lookup column
        // matches are kept.
        if (key.isEmpty()) {
            g->RemoveAllFilters();
        } else {
            g->SetFixedRowAlways(true);
            g->NarrowDown(key, LookupColumn());
            // In dsDropDown style the first remaining row fills the editor.
            if (FStyle == dsDropDown && g->RowCount() > g->FixedRows()) {
                const QString full = GridLookupCell(g->FixedRows());
                SetText(full);
                selectTail(full);
            }
        }
        // The first data row is reported, whether or not any row remains.
        return g->FixedRows();
    }
    QString full;
    Integer found = -1;
    if (LookupText(key, full, found)) {
        // In grid mode, found is a grid row, so the fixed rows are subtracted to get the item
        // index.
        FItemIndex = FUseItems ? found : found - (g != nullptr ? g->FixedRows() : 0);
        SetText(full);
        if (FStyle == dsDropDown)
            selectTail(full);
        return found;
    }
    // The typed editor keeps its entry when nothing matches.
    if (FStyle == dsDropDown)
        return -1;
    // A list not typed into starts a new search with this character alone.
    if (LookupText(C, full, found)) {
        FItemIndex = FUseItems ? found : found - (g != nullptr ? g->FixedRows() : 0);
        SetText(full);
        FLookupEntry = C;
        return found;
    }
    // Nothing matched either way, so the next character starts a new entry.
    FLookupEntry.clear();
    return -1;
}

// ------------------------------------------------------------ keys

void TCustomExGridDropDown::KeyDown(Word& Key, TShiftState Shift)
{
    TExColGrid* g = FGrid;
    if (g != nullptr && (g->Options() & goEditing) && g->InEditMode() && Key == VK_RETURN && !Shift.Contains(ssShift)) {
        // Enter in an edited list cell takes that row's lookup cell.
        g->HideInplaceEdit();
        SetText(GridLookupCell(g->Row()));
        SetItemIndex(g->Row() - g->FixedRows());
        Key = 0;
        return;
    }
    // The range from VK_PRIOR to VK_DOWN here also includes Left and Right, unlike KeptInList.
    if (Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN))
        FLookupEntry.clear();
    TExLookupDropDown::KeyDown(Key, Shift);
}

void TCustomExGridDropDown::KeyUp(Word& Key, TShiftState Shift)
{
    // When Enter acts as Tab, the base class does not see its release.
    if (!(Key == VK_RETURN && ReturnIsTab()))
        TExCustomDropDown::KeyUp(Key, Shift);
    TExColGrid* g = FGrid;
    if (g != nullptr && (g->Options() & goEditing) && g->InEditMode() && Key == VK_RETURN && !Shift.Contains(ssShift)) {
        // Enter after editing the lookup column closes the popup with a choice, while other
        // columns only end the edit.
        if (g->Col() == LookupColumn())
            HideDropDown(false);
        else
            g->HideInplaceEdit();
    }
    // FinishCompletion runs after every key release.
    FinishCompletion();
}

void TCustomExGridDropDown::Dispatch(TMessage& Message)
{
    // For typed characters, the character is read before the base class handles the message. It is
    // then searched for, and the popup opens when auto-show is on.
    if (Message.Msg == WM_CHAR) {
        const QString ch = TypedCharacter(QChar(char16_t(Message.WParam)));
        TExLookupDropDown::Dispatch(Message);
        if (!ch.isEmpty())
            IncrementalLookup(ch);
        if (FAutoShowDropDown)
            ShowDropDown();
        return;
    }
    if (Message.Msg != WM_KEYDOWN) {
        TExLookupDropDown::Dispatch(Message);
        return;
    }
    const Word key = Word(Message.WParam);
    // Enter arms ConfirmSelection before dispatch, so a close it causes counts as a choice in
    // DoHideDropDown.
    if (key == VK_RETURN && FGrid != nullptr)
        FGrid->SetConfirmSelection(true);
    TExLookupDropDown::Dispatch(Message);
    // A negative GetKeyState means the key is down, so nothing more happens while Alt is held or
    // the control is disabled.
    if (!Enabled() || GetKeyState(VK_MENU) < 0)
        return;
    if (KeptInList(key, {}))
        FLookupEntry.clear();
    switch (key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    case VK_END:
    case VK_HOME:
        // Home and End move the selection only in dsDropDownList style and only without Shift.
        if (FStyle == dsDropDownList && GetKeyState(VK_SHIFT) >= 0)
            key == VK_END ? SelectLast() : SelectFirst();
        break;
    default: break;
    }
}

void TCustomExGridDropDown::DoEnter()
{
    TExLookupDropDown::DoEnter();
    // Each time the control is entered, the list starts unfiltered with an empty search entry.
    if (FGrid != nullptr)
        FGrid->RemoveAllFilters();
    FLookupEntry.clear();
}

void TCustomExGridDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    TExLookupDropDown::ControlKeyDown(Key, Shift);
    // OnGridKeyDown receives the dropdown as sender.
    if (OnGridKeyDown)
        OnGridKeyDown(this, Key, Shift);
}

void TCustomExGridDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    // List navigation keys clear the search entry and are not passed to the base handler.
    if (KeptInList(Key, Shift))
        FLookupEntry.clear();
    else
        TExCustomDropDown::ControlKeyUp(Key, Shift);
    if (OnGridKeyUp)
        OnGridKeyUp(this, Key, Shift);
}

void TCustomExGridDropDown::ControlKeyPress(QChar& Key)
{
    TExColGrid* g = FGrid;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Enter or Escape without Alt, a missing grid or an editable list clears the entry and runs no
    // search.
    if (g == nullptr || ((Key == u'\r' || Key == QChar(27)) && !alt) || (g->Options() & goEditing)) {
        FLookupEntry.clear();
    } else if (const QString ch = TypedCharacter(Key); !ch.isEmpty()) {
        Integer r = IncrementalLookup(ch);
        // Items lookup returns an item index, so the fixed rows are added to make it a row: item 2
        // becomes row 3.
        if (r >= 0 && FUseItems && FLookupMethod == lmLookup)
            r += g->FixedRows();
        if (r < g->FixedRows() || r > g->RowCount() - 1) {
            // Backspace keeps the shortened entry for the next character.
            if (Key != u'\b')
                FLookupEntry.clear();
        } else {
            // The list scrolls only when not all rows fit.
            if (g->VisibleRowCount() + g->FixedRows() < g->RowCount())
                g->SetTopRow(r);
            // The row follows the search, which set the text already.
            FSearching = true;
            // FSearching makes GridSelectCell only record the row, since the search has already
            // set the text and index.
            g->SetRow(r);
            g->SetCol(0);
            FSearching = false;
            g->RepaintRow(r);
        }
    }
    // OnGridKeyPress sees the key in every case, with the dropdown as sender.
    if (OnGridKeyPress)
        OnGridKeyPress(this, Key);
}

} // namespace ExGridDropDown
