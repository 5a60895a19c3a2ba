// The multi-column dropdown: its column and item collections, the list grid
// of its popup and the dropdown itself.
#include "grid/dropdown/ExMultiColumnDropDown.h"

#include "grid/dropdown/ExDropDownDraw.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/ImageList.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace ExMultiColumnDropDown {

// ------------------------------------------------------------ columns and items

TDropDownColumn::TDropDownColumn(TCollection* Collection)
    : TCollectionItem(Collection), FFont(std::make_unique<TFont>())
{
}

TDropDownColumn::~TDropDownColumn() = default;

// The column keeps its own font object; Value's settings are passed to that font's Assign, and
// Value itself is never stored.
void TDropDownColumn::SetFont(const TFont* Value)
{
    FFont->Assign(Value);
}

// Copies each of the column's settings from another TDropDownColumn, the font through the column's
// own font object; any other source type goes to the collection item's base Assign.
void TDropDownColumn::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDropDownColumn*>(Source);
    if (s == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    FWidth = s->FWidth;
    FColor = s->FColor;
    FAlignment = s->FAlignment;
    FEllipsis = s->FEllipsis;
    FFont->Assign(s->FFont.get());
    FColumnType = s->FColumnType;
    FHeader = s->FHeader;
    FWordwrap = s->FWordwrap;
    FAutoSize = s->FAutoSize;
}

// The collection's factory makes TDropDownColumn items, which is why Add, Insert and Items in the
// header can cast the base results to that type.
TDropDownColumns::TDropDownColumns(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return new TDropDownColumn(c); }), FOwner(AOwner)
{
}

TDropDownItem::TDropDownItem(TCollection* Collection)
    : TCollectionItem(Collection), FText(std::make_unique<TStringList>())
{
}

TDropDownItem::~TDropDownItem() = default;

// The item keeps its own string list; Value's lines are passed to that list's Assign.
void TDropDownItem::SetText(const TStrings* Value)
{
    FText->Assign(Value);
}

// Both bounds are checked, so Line returns an empty text for a negative column or one past the
// item's last line instead of indexing out of range.
bool TDropDownItem::HasLine(Integer Column) const
{
    return Column >= 0 && Column < FText->Count();
}

QString TDropDownItem::Line(Integer Column) const
{
    return HasLine(Column) ? FText->Strings(Column) : QString();
}

// Copies the image index and the lines from another TDropDownItem; any other source goes to the
// base Assign.
void TDropDownItem::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDropDownItem*>(Source);
    if (s == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    FImageIndex = s->FImageIndex;
    FText->Assign(s->FText.get());
}

TDropDownItems::TDropDownItems(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return new TDropDownItem(c); }), FOwner(AOwner)
{
}

// A linear scan where the first match wins among duplicates. An item with no line for Column never
// matches, even for an empty Value, unlike GetItemIndex, which reads a missing lookup line as an
// empty text.
Integer TDropDownItems::IndexInColumn(Integer Column, const QString& Value) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (Items(i)->HasLine(Column) && Items(i)->Line(Column) == Value)
            return i;
    return -1;
}

// ------------------------------------------------------------ the list grid

TExColGrid::TExColGrid(TComponent* AOwner)
    : TExListGrid<TStringGrid>(AOwner), FColumns(std::make_unique<TDropDownColumns>(this))
{
    // One fixed header row and no fixed column; whole rows are selected without range selection.
    // Default drawing is off, so DrawCell paints every cell. The base grid draws no lines (width
    // 0); DrawCell draws its own using FGridLineWidth.
    SetFixedRows(1);
    SetFixedCols(0);
    SetOptions((DefaultGridOptions & ~(goRangeSelect | goDrawFocusSelected)) | goHorzLine | goRowSelect);
    SetDefaultDrawing(false);
    SetGridLineWidth(0);
    SetBorderStyle(bsNone);
}

TExColGrid::~TExColGrid() = default;

// Without a dropdown nothing changes. The grid gets its own copy of the dropdown's columns and one
// row per item below the header: 3 items give 4 rows, with row 1 current.
void TExColGrid::ApplyDropDown()
{
    TExMultiColumnDropDown* dd = FExDropDown;
    if (dd == nullptr)
        return;
    FColumns->Assign(dd->Columns());
    const Integer items = dd->Items()->Count();
    // At least one column, even when the dropdown defines none.
    SetColCount(std::max<Integer>(FColumns->Count(), 1));
    SetRowCount(items + 1);
    if (RowCount() > 1) {
        SetFixedRows(1);
        SetRow(1);
        SetRowCount(items + 1);
    }
    for (Integer c = 0; c < FColumns->Count(); ++c)
        SetColWidths(c, FColumns->Items(c)->Width());
    TakeLook(dd);
    SetDefaultRowHeight(dd->DropDownRowHeight());
    SetRowHeights(0, FHeaderHeight);
    SetOptions(dd->ColumnSizing() ? Options() | goColSizing : Options() & ~goColSizing);
    // Auto-sizing runs after the fixed widths, so AutoSize columns replace the Width just applied.
    // Word-wrap heights come last because they measure with the final column widths.
    AutoSizeItemColumns(this, FColumns.get(), dd->Columns(), dd->Items(), FImages);
    UpdateWordWrapHeights(this, FColumns.get(), dd->Items(), FImages);
}

namespace {
// True only when the grid's parent is a popup form.
bool InPopup(const TStringGrid* Grid)
{
    return dynamic_cast<TDropDownForm*>(Grid->Parent()) != nullptr;
}

// An image is drawn only for an image column whose item also has a line for that column, a
// non-negative image index and an image list.
bool HasImagePart(const TDropDownColumn* Column, const TDropDownItem* Item, Integer Col, TCustomImageList* Images)
{
    return Column->ColumnType() == ctImage && Item->HasLine(Col) && Item->ImageIndex() >= 0 && Images != nullptr;
}
} // namespace

// Text is measured on the canvas of a 1×1 bitmap using each AutoSize column's font. Grid row r
// shows item r-1, and the loop stops at whichever runs out first. Each item's width is the image
// width plus 4 and the text width plus 6. For example, a 16-pixel image and 50 pixels of text give
// 76. A column whose items have neither ends with width 0.
void AutoSizeItemColumns(TStringGrid* Grid, TCollection* Columns, TCollection* OwnerColumns, const TCollection* Items,
                         TCustomImageList* Images)
{
    if (!InPopup(Grid))
        return;
    TBitmap measure(1, 1);
    TCanvas* c = measure.Canvas();
    for (Integer col = 0; col < Columns->Count(); ++col) {
        auto* column = Columns->ItemsAs<TDropDownColumn>(col);
        if (!column->AutoSize())
            continue;
        c->Font()->Assign(column->Font());
        Integer widest = 0;
        for (Integer r = 1; r < Grid->RowCount() && r - 1 < Items->Count(); ++r) {
            const auto* item = Items->ItemsAs<TDropDownItem>(r - 1);
            Integer w = HasImagePart(column, item, col, Images) ? Images->Width() + 4 : 0;
            if (!item->Line(col).isEmpty()) {
                // With DT_CALCRECT, DrawText only measures, and the rectangle returns the
                // single-line text's extent; the 1000×500 size is just a starting value.
                TRect t(0, 0, 1000, 500);
                DrawText(c, item->Line(col), t, DT_CALCRECT | DT_SINGLELINE);
                w += t.Width() + 6;
            }
            widest = std::max(widest, w);
        }
        // OwnerColumns may hold fewer columns than the grid; only the existing ones get the width.
        if (col < OwnerColumns->Count())
            OwnerColumns->ItemsAs<TDropDownColumn>(col)->SetWidth(widest);
        column->SetWidth(widest);
        Grid->SetColWidths(col, widest);
    }
}

// Returns at once unless at least one column wraps; in that case every item row gets a new height.
void UpdateWordWrapHeights(TStringGrid* Grid, const TCollection* Columns, const TCollection* Items,
                           TCustomImageList* Images)
{
    if (!InPopup(Grid))
        return;
    bool wrapping = false;
    for (Integer col = 0; col < Columns->Count(); ++col)
        wrapping = wrapping || Columns->ItemsAs<TDropDownColumn>(col)->Wordwrap();
    if (!wrapping)
        return;
    TBitmap measure(1, 1);
    TCanvas* c = measure.Canvas();
    for (Integer r = 1; r < Grid->RowCount() && r - 1 < Items->Count(); ++r) {
        const auto* item = Items->ItemsAs<TDropDownItem>(r - 1);
        // Rows never go below 24 pixels. Each wrapping column asks for the larger of image height
        // plus 6 and wrapped text height plus 6. Text wrapping to a bottom of 45 gives 51, and the
        // tallest column wins.
        Integer height = 24;
        for (Integer col = 0; col < Columns->Count(); ++col) {
            const auto* column = Columns->ItemsAs<TDropDownColumn>(col);
            if (!column->Wordwrap())
                continue;
            Integer part = HasImagePart(column, item, col, Images) ? Images->Height() + 6 : 0;
            if (!item->Line(col).isEmpty()) {
                c->Font()->Assign(column->Font());
                // The text is wrapped at the column's current width, so the measured height
                // matches how DrawCell will wrap it.
                TRect t(0, 0, Grid->ColWidths(col), 500);
                DrawText(c, item->Line(col), t, DT_CALCRECT | DT_WORDBREAK);
                part = std::max(part, t.Bottom + 6);
            }
            height = std::max(height, part);
        }
        Grid->SetRowHeights(r, height);
    }
}

// Keeps CellRect's top-left corner but takes the size from ColWidths and RowHeights.
TRect TExColGrid::GetCellArea(Integer ACol, Integer ARow) const
{
    const TRect r = CellRect(ACol, ARow);
    return TRect(r.Left, r.Top, r.Left + ColWidths(ACol), r.Top + RowHeights(ARow));
}

void TExColGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    TExMultiColumnDropDown* dd = FExDropDown;
    TCanvas* c = Canvas();
    // An OnDropDownDrawItem handler paints the whole cell, and nothing of the default drawing
    // follows.
    if (dd != nullptr && dd->OnDropDownDrawItem) {
        dd->OnDropDownDrawItem(dd, ACol, ARow, c, ARect);
        return;
    }
    TRect r = GetCellArea(ACol, ARow);
    // The cell's position for DrawSelectionBackground: 0 for a single column, 1 for the first
    // non-fixed column, 2 for the last and 3 for the others. With 3 columns and no fixed column,
    // columns 0, 1 and 2 give 1, 3 and 2.
    const Integer kind = ColCount() == 1 ? 0 : ACol == FixedCols() ? 1 : ACol == ColCount() - 1 ? 2 : 3;
    QString text = ARow >= 0 ? Cells(ACol, ARow) : QString();
    Integer imageIndex = -1;
    TColor background = Color();
    TAlignment alignment = taLeftJustify;
    bool wrap = false, ellipsis = false;
    // A cell counts as header when the grid marks it fixed or it lies in a fixed row.
    const bool fixed = (AState & gdFixed) != 0 || ARow < FixedRows();
    const bool column = ACol < FColumns->Count() && ACol >= FixedCols();
    if (column) {
        const TDropDownColumn* col = FColumns->Items(ACol);
        background = col->Color();
        alignment = col->Alignment();
        wrap = col->Wordwrap();
        ellipsis = col->Ellipsis();
        c->Font()->Assign(col->Font());
        // Only rows 1 to the item count map to items, and an item line replaces the grid cell's
        // own text. Cells beyond the defined columns keep the grid text and use the header font.
        if (dd != nullptr && ARow >= 1 && ARow <= dd->Items()->Count()) {
            const TDropDownItem* item = dd->Items()->Items(ARow - 1);
            if (col->ColumnType() == ctImage)
                imageIndex = item->ImageIndex();
            if (item->HasLine(ACol))
                text = item->Line(ACol);
        }
    } else {
        c->Font()->Assign(FHeaderFont.get());
    }
    // The handler may change any cell's text. In header cells of defined columns, though, the
    // column header below replaces whatever it set.
    if (dd != nullptr && dd->OnDropDownGetItemText)
        dd->OnDropDownGetItemText(dd, ACol, ARow, text);
    const bool selected = !fixed && (AState & gdSelected) != 0;
    if (fixed) {
        if (column) {
            text = FColumns->Items(ACol)->Header();
            imageIndex = -1;
        }
        // If either header colour is clNone, the header is filled solidly with FHeaderColor.
        // Otherwise it gets a vertical gradient, through the dropdown when there is one and the
        // shared helper when there is not.
        if (FHeaderColor == clNone || FHeaderColorTo == clNone) {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(FHeaderColor);
            c->FillRect(r);
        } else if (dd != nullptr) {
            dd->DrawGradient(c, FHeaderColor, FHeaderColorTo, 80, r, gdVertical);
        } else {
            DrawDropDownGradient(c, FHeaderColor, FHeaderColorTo, 80, r, false);
        }
    } else if (selected) {
        if (dd != nullptr) {
            dd->DrawSelectionBackground(c, r, background, Byte(kind));
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(clHighlight);
            c->FillRect(r);
        }
    } else {
        // Pen and brush share the background colour, so the rectangle's outline blends into the
        // fill.
        c->Pen()->SetColor(background);
        c->Pen()->SetWidth(1);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(background);
        c->Rectangle(r);
    }
    // The lines this grid draws itself.
    Integer lc = 0;
    // Header lines use the fixed line colour at width 1 with offset 1. Item lines use FLineColor
    // only when their width is positive, with an offset of half the width rounded up: width 1
    // gives 1, width 3 gives 2.
    if (fixed) {
        c->Pen()->SetColor(FFixedLineColor);
        c->Pen()->SetWidth(1);
        lc = 1;
    } else {
        if (FGridLineWidth > 0)
            c->Pen()->SetColor(FLineColor);
        c->Pen()->SetWidth(std::max<Integer>(FGridLineWidth, 1));
        lc = (FGridLineWidth + 1) / 2;
    }
    c->Pen()->SetStyle(psSolid);
    const TGridOptions o = Options();
    // With FGridLineWidth 0, item rows get no lines, while header cells still follow the
    // fixed-line options.
    if (FGridLineWidth > 0 || fixed) {
        if ((!fixed && (o & goHorzLine)) || (fixed && (o & goFixedHorzLine))) {
            c->MoveTo(r.Left - lc + 1, r.Bottom - lc);
            c->LineTo(r.Right - lc + 1, r.Bottom - lc);
        }
        if ((!fixed && (o & goVertLine)) || (fixed && (o & goFixedVertLine))) {
            c->MoveTo(r.Right - lc, r.Bottom - lc);
            c->LineTo(r.Right - lc, r.Top - lc);
        }
    }
    c->Pen()->SetWidth(1);
    // The content area shrinks by the line width on every side before the image and text are
    // placed.
    InflateRect(r, -FGridLineWidth, -FGridLineWidth);
    TCustomImageList* images = dd != nullptr ? dd->Images() : nullptr;
    if (images != nullptr && imageIndex >= 0) {
        // An image shorter than the cell is centred vertically; otherwise it starts at the top.
        // The text then begins 4 pixels past the image, or 2 pixels in when there is none.
        const Integer y = images->Height() < r.Height() ? r.Top + (r.Height() - images->Height()) / 2 : r.Top;
        images->Draw(c, r.Left + 2, y, imageIndex, true);
        r.Left += images->Width() + 4;
    } else {
        r.Left += 2;
    }
    // Background, lines and image are already drawn, so an empty text only skips the text.
    if (text.isEmpty())
        return;
    c->Brush()->SetStyle(bsClear);
    // A selected item's text takes the dropdown's selection colour. A header cell gets the header
    // font again, since defined columns had switched to their own font above.
    if (selected && dd != nullptr)
        c->Font()->SetColor(dd->SelectionTextColor());
    else if (fixed)
        c->Font()->Assign(FHeaderFont.get());
    Cardinal flags = DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX;
    flags |= wrap ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
    if (alignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (alignment == taCenter)
        flags |= DT_CENTER;
    if (ellipsis)
        flags |= DT_END_ELLIPSIS;
    DrawText(c, text, r, flags);
}

// Key is copied first because the base handler takes it by reference and may change it. Return
// then selects after the grid's own handling, unless ConfirmKey already took the key.
void TExColGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (ConfirmKey(Key, Shift, FExDropDown))
        return;
    const Word key = Key;
    TStringGrid::KeyDown(Key, Shift);
    if (key == VK_RETURN)
        DoSelect();
}

void TExColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TStringGrid::MouseUp(Button, Shift, X, Y);
    Integer col = -1, row = -1;
    // row stays -1 unless MouseToCell sets it, so only a release over an item row (not the header)
    // selects.
    MouseToCell(X, Y, col, row);
    if (row >= FixedRows() && row <= RowCount() - 1)
        DoSelect();
}

void TExColGrid::Dispatch(TMessage& Message)
{
    // The base grid sees only the messages that ListMessage does not take.
    if (!ListMessage(Message))
        TStringGrid::Dispatch(Message);
}

// ------------------------------------------------------------ the dropdown

TExMultiColumnDropDown::TExMultiColumnDropDown(TComponent* AOwner)
    : TExLookupDropDown(AOwner), FItems(std::make_unique<TDropDownItems>(this)),
      FColumns(std::make_unique<TDropDownColumns>(this))
{
    // The base constructor made the popup before this class existed.
    if (!HasState(csDesigning))
        CreateDropDownForm();
}

TExMultiColumnDropDown::~TExMultiColumnDropDown() = default;

Integer TExMultiColumnDropDown::LookupItemCount() const
{
    return FItems->Count();
}

// Index must be a valid item. An item without a line in the lookup column gives an empty text.
QString TExMultiColumnDropDown::LookupLine(Integer Index) const
{
    return FItems->Items(Index)->Line(LookupColumn());
}

TStringGrid* TExMultiColumnDropDown::ListGrid() const
{
    return FGrid;
}

Integer TExMultiColumnDropDown::GetItemIndex(const QString& Value) const
{
    // An item without a lookup line reads as an empty text.
    for (Integer i = 0; i < FItems->Count(); ++i)
        if (LookupLine(i) == Value)
            return i;
    return -1;
}

void TExMultiColumnDropDown::SetItemIndex(Integer Value)
{
    if (Value >= FItems->Count())
        return;
    FItemIndex = Value;
    SetText(Value < 0 || LookupColumn() < 0 ? QString() : LookupLine(Value));
}

// The base settings are copied first; the rest only when the source is also a multi-column
// dropdown.
void TExMultiColumnDropDown::Assign(const TPersistent* Source)
{
    TExCustomDropDown::Assign(Source);
    const auto* s = dynamic_cast<const TExMultiColumnDropDown*>(Source);
    if (s == nullptr)
        return;
    SetCaseSensitive(s->CaseSensitive());
    SetDropDownAutoWidth(s->DropDownAutoWidth());
    SetDropDownRowHeight(s->DropDownRowHeight());
    SetLineColor(s->LineColor());
    SetFixedLineColor(s->FixedLineColor());
    SetColumnSizing(s->ColumnSizing());
    SetColumnSizeWithDropDown(s->ColumnSizeWithDropDown());
    FColumns->Assign(s->Columns());
    SetHeaderColor(s->HeaderColor());
    SetHeaderColorTo(s->HeaderColorTo());
    SetHeaderHeight(s->HeaderHeight());
    SetHeaderFont(s->HeaderFont());
    SetLookupColumn(s->LookupColumn());
    SetSelectionTextColor(s->SelectionTextColor());
    FItems->Assign(s->Items());
    // Set directly rather than through SetItemIndex, so the text is not rewritten here.
    FItemIndex = s->ItemIndex();
}

void TExMultiColumnDropDown::CreateDropDownForm()
{
    // The popup form must exist before the list grid is placed in it.
    TExCustomDropDown::CreateDropDownForm();
    PlaceListGrid(FGrid, this);
}

void TExMultiColumnDropDown::AttachDropDownControl()
{
    // The grid becomes the popup's control before the base attaches it.
    SetControl(FGrid);
    TExCustomDropDown::AttachDropDownControl();
}

void TExMultiColumnDropDown::DoBeforeDropDown()
{
    TExCustomDropDown::DoBeforeDropDown();
    // Deactivating the popup does not cancel it.
    DropDownForm()->SetCancelOnDeActivate(false);
    // FShowing keeps the row changes made while opening from reaching GridSelectCell, so opening
    // does not change ItemIndex.
    FShowing = true;
    if (FGrid != nullptr) {
        FGrid->ApplyDropDown();
        FGrid->SetOptions(FGrid->Options() | goThumbTracking);
        FGrid->SetColor(DropDownColor());
        FGrid->OnSelectCell = [this](TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
            GridSelectCell(ACol, ARow, CanSelect);
        };
        FGrid->OnSelect = [this](TObject*) { GridSelect(); };
        // Item i sits in row i+1 below the header, with the first item row as the lowest.
        // ItemIndex -1 gives row 1, and 2 gives row 3.
        const Integer row = std::max(FItemIndex + 1, FGrid->FixedRows());
        if (row < FGrid->RowCount())
            FGrid->SetRow(row);
    }
    FOldItemIndex = FItemIndex;
    // Both values are remembered so that a cancelled popup can restore them.
    FOpenText = GetText();
}

void TExMultiColumnDropDown::DoShowDropDown()
{
    TExCustomDropDown::DoShowDropDown();
    // The columns are scaled only once the popup is shown, when its width is settled.
    SizeColumnsToDropDown();
    if (FGrid != nullptr && FGrid->RowCount() > 1) {
        // The row is clamped to the last item row.
        FGrid->SetRow(FItemIndex < 0 ? 1 : std::min(FItemIndex + 1, FGrid->RowCount() - 1));
        const TRect r = FGrid->GetCellArea(0, FGrid->Row());
        // When the row's area starts at or before the grid's origin on both axes, the top row is
        // set so the current row is the last one visible. Row 10 with 6 visible rows gives top row
        // 5, never above the first item row.
        if (r.Left <= 0 && r.Top <= 0)
            FGrid->SetTopRow(std::max(FGrid->Row() - FGrid->VisibleRowCount() + 1, FGrid->FixedRows()));
    }
    FShowing = false;
}

void TExMultiColumnDropDown::DoHideDropDown(bool Cancel)
{
    // A popup that is not visible only gets the base handling, with no item change.
    if (DropDownForm() == nullptr || !DropDownForm()->Visible()) {
        TExCustomDropDown::DoHideDropDown(Cancel);
        return;
    }
    TExCustomDropDown::DoHideDropDown(Cancel);
    if (Cancel) {
        if (FOldItemIndex >= 0) {
            SetItemIndex(FOldItemIndex);
        } else {
            // Opened without an item: the text of the opening comes back
            // (a typed text is not lost) and no item is chosen.
            FItemIndex = FOldItemIndex;
            SetText(FOpenText);
        }
    } else if (FGrid != nullptr && FGrid->ConfirmSelection()) {
        // A confirmed selection takes the current row's item, row minus the header.
        SetItemIndex(FGrid->Row() - 1);
    }
    FOldItemIndex = FItemIndex;
}

void TExMultiColumnDropDown::GridSelectCell(Integer, Integer ARow, bool&)
{
    // Row changes from the wheel, from opening or from the popup search do not choose an item.
    if (FGrid->MouseWheelSelection() || FShowing || FSearching)
        return;
    SetItemIndex(ARow - 1);
}

void TExMultiColumnDropDown::GridSelect()
{
    // The popup closes as not cancelled even without a confirmed selection, and OnSelect fires
    // after it closes.
    if (FGrid->ConfirmSelection())
        SetItemIndex(FGrid->Row() - 1);
    DoHideDropDown(false);
    if (OnSelect)
        OnSelect(this);
}

// ------------------------------------------------------------ keys

void TExMultiColumnDropDown::Dispatch(TMessage& Message)
{
    TExCustomDropDown::Dispatch(Message);
    // Only key-downs while the control is enabled and Alt is up step the list. End and Home do so
    // only when the editor is disabled, since an enabled editor keeps them for the caret.
    if (Message.Msg != WM_KEYDOWN || !Enabled() || GetKeyState(VK_MENU) < 0)
        return;
    switch (Word(Message.WParam)) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
        if (!EditorEnabled())
            SelectLast();
        break;
    case VK_HOME:
        if (!EditorEnabled())
            SelectFirst();
        break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    default: break;
    }
}

bool TExMultiColumnDropDown::LookupText(const QString& Value, QString& Full, Integer& Index) const
{
    // The outputs are cleared first, so a failed search leaves an empty text and -1; without a
    // grid there is no search.
    Full.clear();
    Index = -1;
    return FGrid != nullptr && LookupInItems(Value, Full, Index);
}

Integer TExMultiColumnDropDown::IncrementalLookup(const QString& C)
{
    if (C == QLatin1String("\b")) {
        LookupBackspace();
        return -1;
    }
    // A tab adds nothing but repeats the search for the current entry.
    if (C != QLatin1String("\t"))
        FLookupEntry += C;
    QString full;
    Integer index = -1;
    if (LookupText(FLookupEntry, full, index)) {
        FItemIndex = index;
        SetText(full);
        // The completed tail after the typed entry is selected. With no prefix, entry "ca" and
        // text "Canada" give start 2 and length 4.
        SetSelStart(Integer(Prefix().size() + FLookupEntry.size()));
        SetSelLength(Integer(full.size() - FLookupEntry.size()));
        return index;
    }
    // The entry leads nowhere: a new search with this character alone.
    if (LookupText(C, full, index)) {
        FItemIndex = index;
        SetText(full);
        FLookupEntry = C;
        return index;
    }
    FLookupEntry.clear();
    return -1;
}

void TExMultiColumnDropDown::ControlKeyPress(QChar& Key)
{
    if (FGrid == nullptr)
        return;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Return or Escape without Alt, or a grid in editing mode, ends the search instead of
    // extending it.
    if (((Key == u'\r' || Key == QChar(27)) && !alt) || (FGrid->Options() & goEditing)) {
        FLookupEntry.clear();
        return;
    }
    const QString ch = TypedCharacter(Key);
    if (ch.isEmpty())
        return;  // the first half of a character: the second comes next
    const Integer r = IncrementalLookup(ch);
    if (r == -1) {
        FLookupEntry.clear();
        return;
    }
    // Item index plus the fixed rows gives the grid row: item 4 with one header row is row 5. The
    // list scrolls only when that row falls outside the visible range.
    const Integer row = r + FGrid->FixedRows();
    if (row > FGrid->TopRow() + FGrid->VisibleRowCount() || row < FGrid->TopRow())
        FGrid->SetTopRow(row);
    // The row follows the search, which chose the item and selected the
    // rest of its text already.
    FSearching = true;
    FGrid->SetRow(row);
    FGrid->SetCol(0);
    FSearching = false;
}

} // namespace ExMultiColumnDropDown
