// TExColumnGrid: one column item per real column kept in step with the
// grid (count, headers, moves, widths), and the per-cell questions answered
// from the column before the string grid's own rules and events.

#include "grid/columns/ExColumnGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridEditors.h"
#include "grid/ExUtil.h"
#include "platform/Graphics.h"
#include "platform/Locale.h"
#include "platform/Menus.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace {

// "Display=condition": the part shown and the condition (the whole entry
// when it has no "=").
void SplitEntry(const QString& Entry, QString& Display, QString& Condition)
{
    const qsizetype eq = Entry.indexOf(u'=');
    Display = eq < 0 ? Entry : Entry.left(eq);
    Condition = eq < 0 ? Entry : Entry.mid(eq + 1);
}

} // namespace

TExColumnGrid::TExColumnGrid(TComponent* AOwner) : TExStringGrid(AOwner)
{
    FColumnCollection = CreateColumns();
    FSaveCol = std::make_unique<TGridColumnItem>(nullptr);
    FCellGraphic = std::make_unique<TCellGraphic>();
    // The first sync runs with the collection's update hook off, so appending items does not call
    // back into a grid that is still being built.
    WithoutUpdates([this] { SyncColumnCount(); });
}

TExColumnGrid::~TExColumnGrid()
{
    // Marks the component as destroying before members are freed. ColWidthsChanged, GetCellType,
    // GetCellGraphic and LentCellGraphic test IsDestroying and stop asking the items while they
    // go.
    TComponent::Destroying();
    FColumnCollection.reset();
    FCellGraphic.reset();
    FSaveCol.reset();
}

std::unique_ptr<TGridColumnCollection> TExColumnGrid::CreateColumns()
{
    return std::make_unique<TGridColumnCollection>(this);
}

void TExColumnGrid::WithoutUpdates(const std::function<void()>& Fn)
{
    // The previous flag is kept and restored on a normal return and on an exception, so nested
    // calls leave the outer caller's setting as it was.
    const bool old = FColumnCollection->FNoRecursiveUpdate;
    FColumnCollection->FNoRecursiveUpdate = true;
    try {
        Fn();
    } catch (...) {
        FColumnCollection->FNoRecursiveUpdate = old;
        throw;
    }
    FColumnCollection->FNoRecursiveUpdate = old;
}

TGridColumnItem* TExColumnGrid::ItemAt(Integer ACol) const
{
    // Returns nullptr for a negative index, an index past the last item, or a missing collection
    // (after the destructor has reset it). Every hook treats nullptr as "no column settings".
    if (!FColumnCollection || ACol < 0 || ACol >= FColumnCollection->Count())
        return nullptr;
    return FColumnCollection->Items(ACol);
}

bool TExColumnGrid::IsNonFixedZone(Integer ACol, Integer ARow) const
{
    // Excludes only the left fixed columns and the header rows. Right fixed columns and footer
    // rows still count as non-fixed here.
    return ItemAt(ACol) != nullptr && ACol >= FixedCols() && ARow >= FixedRows();
}

bool TExColumnGrid::IsNormalZone(Integer ACol, Integer ARow) const
{
    // The upper column bound adds hidden columns because ACol is an item (real) index. Example:
    // ColCount 5, one hidden column, FixedRightCols 1 gives ACol < 5. With FixedCols 1, items 1..4
    // are normal and item 5 is the right fixed column. With RowCount 10 and FixedFooters 1, rows
    // must be below 9.
    return IsNonFixedZone(ACol, ARow) && ACol < ColCount() + NumHiddenColumns() - FixedRightCols()
           && ARow < RowCount() - FixedFooters();
}

void TExColumnGrid::SetColumns(const TGridColumnCollection* Value)
{
    FColumnCollection->Assign(Value);
}

// ------------------------------------------------------- count and headers

void TExColumnGrid::SetColCount(Integer Value)
{
    // The base runs first, so ColCount() already holds the new value when the items are resized.
    // The null check lets the call pass when there is no collection.
    TExStringGrid::SetColCount(Value);
    if (FColumnCollection)
        WithoutUpdates([this] { SyncColumnCount(); });
}

void TExColumnGrid::SyncColumnCount()
{
    // Item i describes real column i, so hidden columns count. Example: ColCount 4 with 2 hidden
    // columns needs 6 items.
    const Integer target = ColCount() + NumHiddenColumns();
    while (FColumnCollection->Count() < target)
        FColumnCollection->Add();
    // Trimming from the end keeps the index of every surviving item, so each stays tied to the
    // same real column.
    while (FColumnCollection->Count() > target)
        FColumnCollection->Delete(FColumnCollection->Count() - 1);
    // At design time, the first non-fixed row gets placeholder text. For example, column 2 shows
    // "Column 2".
    if (IsDesigning())
        for (Integer i = 0; i < ColCount(); ++i)
            SetCells(i, FixedRows(), QStringLiteral("Column %1").arg(i));
}

void TExColumnGrid::SyncColumnHeaders()
{
    // Without a fixed row there is no header row to read from or write to.
    if (FixedRows() == 0)
        return;
    for (Integer i = 0; i < FColumnCollection->Count(); ++i) {
        TGridColumnItem* item = FColumnCollection->Items(i);
        // Only an empty item header is filled from row 0. An item's own header therefore wins over
        // the cell text, and row 0 supplies headers typed straight into the grid.
        if (item->Header().isEmpty() && !Cells(i, 0).isEmpty())
            item->StoreHeader(Cells(i, 0));
    }
    PutColumnHeaders(FColumnCollection.get());
}

void TExColumnGrid::PutColumnHeaders(const TCollection* Items)
{
    // Assumes every item of Items is a TGridColumnItem. The static_cast does not check this.
    auto header = [Items](Integer i) { return static_cast<const TGridColumnItem*>(Items->Items(i))->Header(); };
    TStringList* headers = ColumnHeaders();
    const Integer n = Items->Count();
    // Counted before any early return, so a caller comparing HeaderPuts before and after a change
    // notice sees every call, including calls that write nothing.
    ++FHeaderPuts;
    // The per-entry path needs the grid's own collection with a matching count. A carrier
    // collection read from a stream always takes the full comparison below.
    if (headers->Count() == n && Items == FColumnCollection.get()) {
        // The list has an entry per column already: only the entries (or
        // header cells) that differ are written, not every header again.
        for (Integer i = 0; i < n; ++i) {
            const QString h = header(i);
            // Example: the list holds "A","B","C" and item 1 now says "X". Only PutColumnHeader(1,
            // "X") runs. Row 0 is compared after BackslashNToCR, because that conversion is how
            // the header text is expected to appear in the cell.
            if (headers->Strings(i) != h
                || (FixedRows() > 0 && i < TotalColCount() && Cells(i, 0) != BackslashNToCR(h)))
                PutColumnHeader(i, h);
        }
        return;
    }
    // The list counts as shown only if its length and every entry match the items, and row 0
    // matches the list within the grid's total columns.
    bool shown = headers->Count() == n;
    for (Integer i = 0; shown && i < n; ++i)
        shown = headers->Strings(i) == header(i);
    if (FixedRows() > 0)
        for (Integer i = 0; shown && i < n && i < TotalColCount(); ++i)
            shown = Cells(i, 0) == BackslashNToCR(headers->Strings(i));
    if (shown)
        return;
    // BeginUpdate/EndUpdate make the list report one change for the whole rewrite rather than one
    // change per entry.
    headers->BeginUpdate();
    headers->Clear();
    for (Integer i = 0; i < n; ++i)
        headers->Add(header(i));
    headers->EndUpdate();
}

void TExColumnGrid::ColumnHeadersChanging()
{
    if (!FColumnCollection)
        return;
    const TStringList* headers = ColumnHeaders();
    // The list may hold more or fewer entries than there are items. Extra entries are dropped, and
    // items past the list keep their header. StoreHeader writes without touching the grid, so the
    // change being handled is not re-entered.
    const Integer n = std::min(FColumnCollection->Count(), headers->Count());
    for (Integer i = 0; i < n; ++i)
        FColumnCollection->Items(i)->StoreHeader(headers->Strings(i));
}

void TExColumnGrid::RecalcFooters()
{
    TExStringGrid::RecalcFooters();
    // Resyncs the item count after the base recalculation, with the update hook off.
    if (FColumnCollection)
        WithoutUpdates([this] { SyncColumnCount(); });
}

void TExColumnGrid::Loaded()
{
    TExStringGrid::Loaded();
    WithoutUpdates([this] { SyncColumnCount(); });
    // Runs after the count sync, so each item's DefIdx is recorded for the final item set.
    // ResetOrganization can later return the columns to this loaded order.
    FColumnCollection->SetOrganization();
}

TGridColumnItem* TExColumnGrid::GetColumnByName(const QString& AValue) const
{
    // Linear and case-sensitive. When names repeat, the lowest index wins.
    for (Integer i = 0; i < FColumnCollection->Count(); ++i)
        if (FColumnCollection->Items(i)->Name() == AValue)
            return FColumnCollection->Items(i);
    return nullptr;
}

QString TExColumnGrid::GetVersionString() const
{
    const Cardinal v = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4 Aug, 2012")
        .arg((v >> 24) & 0xFF)
        .arg((v >> 16) & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg(v & 0xFF);
}

void TExColumnGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TExStringGrid::Notification(AComponent, Operation);
    // Only removals matter here. All other notifications go to the base alone.
    if (Operation != opRemove || !FColumnCollection)
        return;
    for (Integer i = 0; i < FColumnCollection->Count(); ++i) {
        TGridColumnItem* item = FColumnCollection->Items(i);
        // A removed component that an item uses as editor link or column menu is cleared from that
        // item, so no item keeps a pointer to it.
        if (item->EditLink() != nullptr && static_cast<TComponent*>(item->EditLink()) == AComponent)
            item->SetEditLink(nullptr);
        if (item->ColumnPopup() != nullptr && static_cast<TComponent*>(item->ColumnPopup()) == AComponent)
            item->SetColumnPopup(nullptr);
    }
}

// ----------------------------------------------------------- moves, widths

void TExColumnGrid::ColumnMoved(Integer FromIndex, Integer ToIndex)
{
    // The hook is off so that the Add, Delete and Insert below do not call back into the grid
    // halfway through the move.
    FColumnCollection->FNoRecursiveUpdate = true;
    const Integer top = TopRow();
    // Both real indexes are read before the base moves the columns, so they map the displayed
    // positions as they stood before the move.
    const Integer realFrom = RealColIndex(FromIndex);
    const Integer realTo = RealColIndex(ToIndex);
    TExStringGrid::ColumnMoved(FromIndex, ToIndex);
    BeginUpdate();
    FColMoving = true;
    if (realFrom < FColumnCollection->Count() && realTo < FColumnCollection->Count()) {
        // The item is moved through a spare at the end. Example with items A,B,C,D moving 1→3: the
        // spare copies B, giving A,B,C,D,B'. Deleting 1 gives A,C,D,B'. Insert(3) adds a new item
        // giving A,C,D,n,B'. Assigning B' to it gives A,C,D,B,B'. Deleting the last item leaves
        // A,C,D,B.
        TGridColumnItem* spare = FColumnCollection->Add();
        spare->Assign(FColumnCollection->Items(realFrom));
        FColumnCollection->Delete(realFrom);
        FColumnCollection->Insert(realTo)->Assign(FColumnCollection->Items(FColumnCollection->Count() - 1));
        FColumnCollection->Delete(FColumnCollection->Count() - 1);
    }
    // Restores the top row read before the move, through the base setter.
    TExStringGrid::SetTopRow(top);
    FColMoving = false;
    EndUpdate();
    FColumnCollection->FNoRecursiveUpdate = false;
    // The event receives real indexes, not displayed ones.
    if (OnAfterColumnMoved)
        OnAfterColumnMoved(this, realFrom, realTo);
}

void TExColumnGrid::ColWidthsChanged()
{
    TExStringGrid::ColWidthsChanged();
    // Skipped while loading or destroying, so widths set during those phases do not overwrite the
    // items' width caches.
    if (!FColumnCollection || HasState(csLoading) || IsDestroying())
        return;
    for (Integer c = 0; c < ColCount(); ++c) {
        // Displayed column c is mapped to its item. Hidden columns are not visited, so they keep
        // their cached width.
        const Integer r = RealColIndex(c);
        if (r < FColumnCollection->Count())
            FColumnCollection->Items(r)->StoreWidth(ColWidths(c));
    }
}

void TExColumnGrid::UpdateColumnSize(Integer ACol, Integer& AWidth)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // A size of 0 means no limit. The minimum is applied before the maximum, so if MinSize
        // exceeds MaxSize the maximum wins. Example: MinSize 40 and MaxSize 120 turn a request of
        // 30 into 40 and a request of 200 into 120.
        if (item->MinSize() > 0 && AWidth < item->MinSize())
            AWidth = item->MinSize();
        if (item->MaxSize() > 0 && AWidth > item->MaxSize())
            AWidth = item->MaxSize();
    }
    TExStringGrid::UpdateColumnSize(ACol, AWidth);
}

void TExColumnGrid::UpdateAutoColumnSize(Integer ACol, Integer& AWidth)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // Same clamping for automatic sizing: 0 means no limit, and the maximum is applied last.
        if (item->AutoMinSize() > 0 && AWidth < item->AutoMinSize())
            AWidth = item->AutoMinSize();
        if (item->AutoMaxSize() > 0 && AWidth > item->AutoMaxSize())
            AWidth = item->AutoMaxSize();
    }
    TExStringGrid::UpdateAutoColumnSize(ACol, AWidth);
}

void TExColumnGrid::ChangeScale(Integer M, Integer D)
{
    TExStringGrid::ChangeScale(M, D);
    // Skipped at design time, for an unchanged scale (M == D), and for D == 0, which MulDiv would
    // divide by. Example: a size of 8 with M 144 and D 96 becomes 12.
    if (IsDesigning() || M == D || D == 0)
        return;
    // Only the first ColCount items are rescaled. Items beyond ColCount keep their font sizes.
    const Integer n = std::min(ColCount(), FColumnCollection->Count());
    for (Integer i = 0; i < n; ++i) {
        TGridColumnItem* item = FColumnCollection->Items(i);
        item->Font()->SetSize(MulDiv(item->Font()->Size(), M, D));
        item->HeaderFont()->SetSize(MulDiv(item->HeaderFont()->Size(), M, D));
    }
}

// ------------------------------------------------------------ per-cell hooks

void TExColumnGrid::GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    const TGridColumnItem* item = ItemAt(ACol);
    // Same bounds as IsNormalZone except that header rows are included, so header cells still get
    // the header font.
    if (item != nullptr && ACol >= FixedCols() && ACol < ColCount() + NumHiddenColumns() - FixedRightCols()
        && ARow < RowCount() - FixedFooters()) {
        // A fixed column takes the grid's fixed colour. A normal row takes the column colour
        // unless active bands are shown for the column.
        if (item->Fixed())
            ABrush->SetColor(FixedColor());
        else if (ARow >= FixedRows() && !(item->ShowBands() && Bands()->Active()))
            ABrush->SetColor(item->Color());
        AFont->Assign(ARow < FixedRows() ? item->HeaderFont() : item->Font());
        // Cell properties override only the brush and font colours, and only where they are not
        // clNone.
        if (HasCellProperties(ACol, ARow)) {
            const TCellProperties* p = PropsOf(ACol, ARow);
            if (p->BrushColor() != clNone)
                ABrush->SetColor(p->BrushColor());
            if (p->FontColor() != clNone)
                AFont->SetColor(p->FontColor());
        }
    }
    // The base runs last and may change the brush and font again.
    TExStringGrid::GetCellColor(ACol, ARow, AState, ABrush, AFont);
}

void TExColumnGrid::GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // Header rows, fixed columns and footers only get the printer settings' fixed font. The
        // brush is left unchanged.
        if (!IsNormalZone(ACol, ARow)) {
            AFont->Assign(PrintSettings()->FixedFont());
        } else {
            const TCellProperties* p = HasCellProperties(ACol, ARow) ? PropsOf(ACol, ARow) : nullptr;
            if (item->Fixed()) {
                ABrush->SetColor(FixedColor());
            } else {
                // With bands active, printed and shown for this column, the print colour is left
                // to the bands.
                if (!(item->ShowBands() && Bands()->Active() && Bands()->Print()))
                    ABrush->SetColor(item->PrintColor());
                if (p != nullptr && p->BrushColor() != clNone)
                    ABrush->SetColor(p->BrushColor());
            }
            // Cell properties adjust the font only when the column has its own print font.
            // Otherwise the printer settings' font is used as is.
            if (item->PrintFontCustom()) {
                AFont->Assign(item->PrintFont());
                if (p != nullptr) {
                    p->ApplyFont(AFont);
                }
            } else {
                AFont->Assign(PrintSettings()->Font());
            }
        }
    }
    TExStringGrid::GetCellPrintColor(ACol, ARow, AState, ABrush, AFont);
}

void TExColumnGrid::GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders)
{
    if (IsNonFixedZone(ACol, ARow)) {
        const TGridColumnItem* item = ItemAt(ACol);
        // Borders and pen are replaced wholesale for every non-fixed cell, including footers and
        // right fixed columns.
        Borders = item->Borders();
        APen->Assign(item->BorderPen());
    }
    TExStringGrid::GetCellBorder(ACol, ARow, APen, Borders);
}

void TExColumnGrid::GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders)
{
    // Only when PrintBorderCustom is set (true by default). Otherwise the base decides the printed
    // borders alone.
    if (IsNonFixedZone(ACol, ARow) && ItemAt(ACol)->PrintBorderCustom()) {
        const TGridColumnItem* item = ItemAt(ACol);
        Borders = item->PrintBorders();
        APen->Assign(item->PrintBorderPen());
    }
    TExStringGrid::GetCellPrintBorder(ACol, ARow, APen, Borders);
}

void TExColumnGrid::GetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // Cell properties replace the column alignment, in header rows too. VAlign is left to the
        // base.
        HAlign = ARow < FixedRows() ? item->HeaderAlignment() : item->Alignment();
        if (HasCellProperties(ACol, ARow))
            HAlign = PropsOf(ACol, ARow)->Alignment();
    }
    TExStringGrid::GetAlignment(ACol, ARow, HAlign, VAlign);
}

void TExColumnGrid::GetFormat(Integer ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // Sorting format is per column, so no row is involved.
        AStyle = item->SortStyle();
        Prefix = item->SortPrefix();
        Suffix = item->SortSuffix();
    }
    TExStringGrid::GetFormat(ACol, AStyle, Prefix, Suffix);
}

void TExColumnGrid::GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // The editor kind comes from the column only outside the header rows and left fixed
        // columns.
        if (IsNonFixedZone(ACol, ARow)) {
            AEditor = item->Editor();
            // While an editor is open the question only asks the kind (a
            // click elsewhere asks it): the open list, its items and the
            // editor link stay those of the cell being edited.
            if (!InEditMode()) {
                Combobox()->Items()->Assign(item->ComboItems());
                Combobox()->SetDropDownCount(item->DropDownCount());
                SetEditLink(item->EditLink());
                ControlLook()->DropDownCount = item->DropDownCount();
            }
        }
        // A non-empty column format becomes the grid's FloatFormat and stays so after the call,
        // including for later columns that fall back to it.
        if (!item->FloatFormat().isEmpty())
            SetFloatFormat(item->FloatFormat());
    }
    TExStringGrid::GetCellEditor(ACol, ARow, AEditor);
}

void TExColumnGrid::IsFixedCell(Integer ACol, Integer ARow, bool& IsFixed)
{
    // ACol is a displayed index: the item is found through its real index, while the zone test
    // uses the displayed value.
    const Integer r = RealColIndex(ACol);
    if (ItemAt(r) != nullptr && ACol >= FixedCols() && ARow >= FixedRows())
        IsFixed = ItemAt(r)->Fixed();
    TExStringGrid::IsFixedCell(ACol, ARow, IsFixed);
}

void TExColumnGrid::DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit)
{
    // Starts false, so cells while loading, cells in the header rows or left fixed columns, and
    // cells without an item stay read-only unless the final event allows them.
    CanEdit = false;
    if (!HasState(csLoading) && IsNonFixedZone(ACol, ARow)) {
        const TGridColumnItem* item = ItemAt(ACol);
        CanEdit = !(item->ReadOnly() || item->Fixed());
    }
    // Per-cell read-only can only narrow what the column allows.
    if (CanEdit && HasCellProperties(ACol, ARow))
        CanEdit = !GetReadOnly(ACol, ARow);
    // The final event is asked about the coordinates from BaseCell, not necessarily the cell
    // passed in.
    const TPoint b = BaseCell(ACol, ARow);
    CanEditCell(b.X, b.Y, CanEdit);
}

void TExColumnGrid::IsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword)
{
    // Applies to every row of the column, headers included, before the base has its say.
    if (const TGridColumnItem* item = ItemAt(ACol))
        IsPassword = item->Password();
    TExStringGrid::IsPasswordCell(ACol, ARow, IsPassword);
}

bool TExColumnGrid::HasComboBox(Integer ACol, Integer ARow)
{
    bool has = false;
    if (IsNonFixedZone(ACol, ARow)) {
        const TEditorType kind = ItemAt(ACol)->Editor();
        // Only edComboEdit and edComboList count. The event can override the answer either way.
        has = kind == edComboEdit || kind == edComboList;
    }
    if (OnHasComboBox)
        OnHasComboBox(this, ACol, ARow, has);
    return has;
}

void TExColumnGrid::GetCheckTrue(Integer ACol, Integer ARow, QString& Value)
{
    // The base answers first, and the column's text ("Y"/"N" by default) overrides it only in
    // normal cells.
    TExStringGrid::GetCheckTrue(ACol, ARow, Value);
    if (IsNormalZone(ACol, ARow))
        Value = ItemAt(ACol)->CheckTrue();
}

void TExColumnGrid::GetCheckFalse(Integer ACol, Integer ARow, QString& Value)
{
    TExStringGrid::GetCheckFalse(ACol, ARow, Value);
    if (IsNormalZone(ACol, ARow))
        Value = ItemAt(ACol)->CheckFalse();
}

QString TExColumnGrid::GetEditMask(Integer ACol, Integer ARow)
{
    const Integer r = RealColIndex(ACol);
    QString mask;
    if (ItemAt(r) != nullptr && ACol >= FixedCols())
        mask = ItemAt(r)->EditMask();
    // A non-empty grid mask wins. The column mask is only the fallback, and only for non-fixed
    // columns.
    const QString grid = TExStringGrid::GetEditMask(ACol, ARow);
    return grid.isEmpty() ? mask : grid;
}

Integer TExColumnGrid::GetEditLimit()
{
    // Uses the current column. For any non-fixed column with an item, the column's EditLength is
    // returned as is, including the default 0, and the base is not asked.
    const Integer r = RealColIndex(Col());
    if (ItemAt(r) != nullptr && Col() >= FixedCols())
        return ItemAt(r)->EditLength();
    return TExStringGrid::GetEditLimit();
}

void TExColumnGrid::GetFloatFormat(Integer ACol, Integer ARow, QString& Format)
{
    if (const TGridColumnItem* item = ItemAt(ACol)) {
        // An empty column format falls back to the grid's FloatFormat. The base is not asked when
        // an item exists.
        Format = item->FloatFormat().isEmpty() ? FloatFormat() : item->FloatFormat();
        return;
    }
    TExStringGrid::GetFloatFormat(ACol, ARow, Format);
}

QString TExColumnGrid::GetFormattedCell(Integer ACol, Integer ARow)
{
    const TGridColumnItem* item = ItemAt(ACol);
    if (item == nullptr)
        return Cells(ACol, ARow);
    QString fmt = item->FloatFormat();
    const QString text = Cells(ACol, ARow);
    // The event may change both the number flag and the format before formatting.
    bool isFloat = IsPlainNumber(text);
    if (OnGetFloatFormat)
        OnGetFloatFormat(this, ACol, ARow, isFloat, fmt);
    if (!fmt.isEmpty() && isFloat) {
        // A format that does not fit the value (say "%d" for a fraction)
        // shows the text as stored rather than failing every paint.
        try {
            return Format(fmt, {Floats(ACol, ARow)});
        } catch (const EConvertError&) {
            return text;
        }
    }
    return text;
}

TCellType TExColumnGrid::GetCellType(Integer ACol, Integer ARow)
{
    const TCellType type = TExStringGrid::GetCellType(ACol, ARow);
    // Only a cell the base reports as empty becomes a data check box. Any type the base chose
    // stays.
    if (!IsDestroying() && type == ctEmpty && IsNormalZone(ACol, ARow) && ItemAt(ACol)->Editor() == edDataCheckBox)
        return ctDataCheckBox;
    return type;
}

TCellGraphic* TExColumnGrid::GetCellGraphic(Integer ACol, Integer ARow)
{
    TCellGraphic* g = TExStringGrid::GetCellGraphic(ACol, ARow);
    if (g == nullptr && !IsDestroying() && IsNormalZone(ACol, ARow) && ItemAt(ACol)->Editor() == edDataCheckBox) {
        // One descriptor lent to every data check-box cell.
        g = FCellGraphic.get();
        g->CellType = ctVirtCheckBox;
        g->CellTransparent = ControlLook()->ControlStyle() == csFlat;
    }
    return g;
}

TCellGraphic* TExColumnGrid::LentCellGraphic(Integer ACol, Integer ARow)
{
    // A graphic lent by the base wins.
    if (TCellGraphic* g = TExStringGrid::LentCellGraphic(ACol, ARow))
        return g;
    // A normal cell of a data check-box column, ARow counted with the hidden rows.
    const TGridColumnItem* item = ItemAt(ACol);
    if (IsDestroying() || item == nullptr || item->Editor() != edDataCheckBox || ACol < FixedCols()
        || ACol >= ColCount() + NumHiddenColumns() - FixedRightCols() || ARow < FixedRows()
        || ARow >= TotalRowCount() - FixedFooters())
        return nullptr;
    TCellGraphic* g = FCellGraphic.get();
    g->CellType = ctVirtCheckBox;
    g->CellTransparent = ControlLook()->ControlStyle() == csFlat;
    return g;
}

void TExColumnGrid::GetDefaultCellProperties(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush,
                                             TColor& ColorTo, TColor& MirrorColor, TColor& MirrorColorTo,
                                             TAlignment& Alignment, TVAlignment& VAlignment, bool& WordWrap,
                                             TCellGradientDirection& GradientDirection)
{
    const TGridColumnItem* item = ItemAt(ACol);
    if (item == nullptr) {
        TExStringGrid::GetDefaultCellProperties(ACol, ARow, AFont, ABrush, ColorTo, MirrorColor, MirrorColorTo,
                                                Alignment, VAlignment, WordWrap, GradientDirection);
        return;
    }
    AFont->Assign(item->Font());
    ABrush->SetColor(item->Color());
    ColorTo = clNone;
    Alignment = ARow < FixedRows() ? item->HeaderAlignment() : item->Alignment();
    VAlignment = TExStringGrid::VAlignment();
    WordWrap = TExStringGrid::WordWrap();
    GradientDirection = TCellGradientDirection(0);
    // Fixed cells and banded columns get a clNone brush, so the grid's fixed or band colours show.
    // RealToDisplCol turns the item index into the displayed one that IsFixed expects.
    if (IsFixed(RealToDisplCol(ACol), ARow) || (Bands()->Active() && item->ShowBands())) {
        ABrush->SetColor(clNone);
        ColorTo = clNone;
    }
}

// ------------------------------------------------------------------ filters

bool TExColumnGrid::GetColumnFilter(Integer ACol)
{
    // Unsorted, so the position of each display text matches its Filter entry. FilterSelect uses
    // that position as ItemIndex.
    FilterList()->SetSorted(false);
    TExStringGrid::GetColumnFilter(ACol);
    const TGridColumnItem* item = ItemAt(ACol);
    // With no column filter, the list the base built stays and false is returned.
    if (item == nullptr || item->Filter()->Count() == 0)
        return false;
    FilterList()->Clear();
    for (Integer i = 0; i < item->Filter()->Count(); ++i) {
        QString display, condition;
        SplitEntry(item->Filter()->Strings(i), display, condition);
        // Only display texts are listed. FilterSelect fetches the condition again by index.
        FilterList()->Add(display);
    }
    return true;
}

void TExColumnGrid::FilterSelect(Integer ItemIndex)
{
    const Integer c = FilterCol();
    TGridColumnItem* item = ItemAt(c);
    // An out-of-range ItemIndex changes nothing, but FilterCol is still reset below.
    if (item != nullptr && ItemIndex >= 0 && ItemIndex < item->Filter()->Count()) {
        QString display, condition;
        SplitEntry(item->Filter()->Strings(ItemIndex), display, condition);
        if (FAutoFilterDisplay)
            item->SetHeader(display);
        // Filtering is switched off before the condition changes and on again afterwards, so the
        // new condition is applied when it is reactivated.
        if (AutoFilterUpdate())
            SetFilterActive(false);
        if (OnFilterSelect)
            OnFilterSelect(this, c, ItemIndex, display, condition);
        TFilterData* data = Filter()->GetColFilter(c);
        data->Condition = condition;
        data->CaseSensitive = item->FilterCaseSensitive();
        if (AutoFilterUpdate()) {
            SetFilterActive(true);
            // Moves the focus to the first non-fixed row, keeping Col unless it is a fixed column.
            // This is skipped when only fixed rows remain.
            if (RowCount() > FixedRows() && !(FixedRowAlways() && RowCount() == 1))
                MoveColRow(std::max(Col(), FixedCols()), FixedRows(), true, true);
            FilterDone();
        }
    }
    // Always reset, so each selection needs FilterCol to be set again.
    SetFilterCol(-1);
}

// ------------------------------------------------------------ column popups

void TExColumnGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TExStringGrid::MouseDown(Button, Shift, X, Y);
    Integer c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // Clicks outside any cell are ignored.
    if (c < 0 || r < 0)
        return;
    // The item of the clicked column's real index, so that hidden columns
    // before it do not shift the popup to another column.
    TGridColumnItem* item = ItemAt(RealColIndex(c));
    if (item == nullptr || item->ColumnPopup() == nullptr)
        return;
    const TColumnPopupType t = item->ColumnPopupType();
    TColumnPopupType fixedType, normalType, allType;
    // Each button maps to its three matching popup types. Any other button opens nothing.
    if (Button == mbLeft) {
        fixedType = cpFixedCellsLClick;
        normalType = cpNormalCellsLClick;
        allType = cpAllCellsLClick;
    } else if (Button == mbRight) {
        fixedType = cpFixedCellsRClick;
        normalType = cpNormalCellsRClick;
        allType = cpAllCellsRClick;
    } else {
        return;
    }
    if (t != fixedType && t != normalType && t != allType)
        return;
    const TRect cr = CellRect(c, r);
    // The menu opens at the bottom-left corner of the clicked cell, in screen coordinates.
    const TPoint anchor = ClientToScreen({cr.Left, cr.Bottom});
    TPopupMenu* menu = item->ColumnPopup();
    if (OnColumnPopup)
        OnColumnPopup(this, c, r, menu);
    const bool fixedRow = r < FixedRows();
    // Fixed types fire only for header rows, normal types only for other rows, and the all-cells
    // types for both. Example: cpFixedCellsRClick with a right click on row 3 of a grid with one
    // fixed row opens nothing.
    if ((fixedRow && (t == fixedType || t == allType)) || (!fixedRow && (t == normalType || t == allType)))
        menu->Popup(anchor.X, anchor.Y);
}
