// TBaseGrid: cell properties made on first use, cell text access with
// merged-cell redirection and display hooks, merging and splitting, and the
// undo/redo component.

#include "grid/BaseGrid.h"

#include <typeinfo>

#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "platform/Canvas.h"

// ============================================================ TCellProperties

TCellProperties::TCellProperties(TBaseGrid* AOwner, Integer ACol, Integer ARow)
    : FOwnerGrid(AOwner), FOwnerCol(ACol), FOwnerRow(ARow)
{
    // Properties made for a grid start from the grid's word wrap. They also mark the grid as
    // holding properties, which FreeCellGraphics needs before it sweeps.
    if (AOwner != nullptr) {
        FWordWrap = AOwner->FWordWrap;
        AOwner->FHasCellProps = true;
    }
}

void TCellProperties::Assign(const TPersistent* Source)
{
    // Any other source goes to TPersistent::Assign. The owner grid is not taken from the source,
    // though its owner column and row are, and no repaint is made.
    const auto* src = dynamic_cast<const TCellProperties*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FIsBaseCell = src->FIsBaseCell;
    FCellSpanX = src->FCellSpanX;
    FCellSpanY = src->FCellSpanY;
    FOwnerRow = src->FOwnerRow;
    FOwnerCol = src->FOwnerCol;
    FObject = src->FObject;
    FAlignment = src->FAlignment;
    FBorderColor = src->FBorderColor;
    FBorderWidth = src->FBorderWidth;
    FBrushColor = src->FBrushColor;
    FBrushStyle = src->FBrushStyle;
    FFontColor = src->FFontColor;
    FFontStyle = src->FFontStyle;
    FFontName = src->FFontName;
    FFontSize = src->FFontSize;
    FReadOnly = src->FReadOnly;
    FEditor = src->FEditor;
    FVAlignment = src->FVAlignment;
    FWordWrap = src->FWordWrap;
    FNodeLevel = src->FNodeLevel;
    FControl = src->FControl;
}

void TCellProperties::ApplyFont(TFont* AFont) const
{
    // Each value changes the font only when set. A clNone colour, an empty style, size 0 and an
    // empty name leave the font's own value.
    if (FFontColor != clNone)
        AFont->SetColor(FFontColor);
    if (!FFontStyle.Empty())
        AFont->SetStyle(FFontStyle);
    if (FFontSize != 0)
        AFont->SetSize(FFontSize);
    if (!FFontName.isEmpty())
        AFont->SetName(FFontName);
}

TPoint TCellProperties::GetBaseCell(Integer ACol, Integer ARow) const
{
    // A non-base cell of an area holds its offset from the base, so cell (5,3) with spans (2,1)
    // resolves to (3,2). Base cells and cells with a span of -1 resolve to themselves.
    if (!FIsBaseCell && FCellSpanX != -1 && FCellSpanY != -1)
        return {ACol - FCellSpanX, ARow - FCellSpanY};
    return {ACol, ARow};
}

void TCellProperties::RepaintOwnerCell()
{
    if (FOwnerGrid != nullptr)
        FOwnerGrid->RepaintCell(FOwnerCol, FOwnerRow);
}

// These setters store and repaint without comparing with the old value.
void TCellProperties::SetBrushColor(TColor Value)
{
    FBrushColor = Value;
    RepaintOwnerCell();
}

void TCellProperties::SetBrushColorTo(TColor Value)
{
    FBrushColorTo = Value;
    RepaintOwnerCell();
}

void TCellProperties::SetVAlignment(TVAlignment Value)
{
    FVAlignment = Value;
    RepaintOwnerCell();
}

void TCellProperties::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    RepaintOwnerCell();
}

// ================================================================== TBaseGrid

TBaseGrid::TBaseGrid(TComponent* AOwner) : TObjStringGrid(AOwner)
{
    // The painter draws the lines and fills the cells itself.
    TCustomGrid::SetDefaultDrawing(false);
    // The qualified call sets the inherited line width and leaves FGridLineWidth, which
    // TBaseGrid::SetGridLineWidth keeps, untouched.
    TCustomGrid::SetGridLineWidth(0);
}

TBaseGrid::~TBaseGrid()
{
    // Destroying() comes first so that IsDestroying() holds while the properties are freed, making
    // SetGraphicObjectEx ignore calls in that time.
    Destroying();
    FreeStoredCellProperties();
    // The undo component is unlinked so it no longer points at this grid or waits for its free
    // notification.
    if (FUndoRedo != nullptr) {
        FUndoRedo->FGrid = nullptr;
        FUndoRedo->RemoveFreeNotification(this);
    }
}

void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TObjStringGrid::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FUndoRedo)
        FUndoRedo = nullptr;
}

// The link runs both ways. The component's FGrid points here and each side gets the other's free
// notification, so destroying either clears the other's pointer. The old component is unlinked
// first; setting the same one again does nothing.
void TBaseGrid::SetUndoRedo(TExGridUndoRedo* Value)
{
    if (FUndoRedo == Value)
        return;
    if (FUndoRedo != nullptr) {
        FUndoRedo->FGrid = nullptr;
        FUndoRedo->RemoveFreeNotification(this);
    }
    FUndoRedo = Value;
    if (Value != nullptr) {
        Value->FGrid = this;
        Value->FreeNotification(this);
    }
}

void TBaseGrid::SetColorField(TColor& Field, TColor Value)
{
    // Only a change invalidates, unlike the line width and line colour setters, which invalidate
    // on every call.
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

void TBaseGrid::SetGridLineWidth(Integer Value)
{
    FGridLineWidth = Value;
    Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor Value)
{
    FGridLineColor = Value;
    Invalidate();
}

void TBaseGrid::SetGridFixedLineColor(TColor Value)
{
    FGridFixedLineColor = Value;
    Invalidate();
}

void TBaseGrid::SetActiveRowShow(bool Value)
{
    if (FActiveRowShow == Value)
        return;
    FActiveRowShow = Value;
    Invalidate();
}

void TBaseGrid::SetSelectionStyle(TGridSelectionStyle Value)
{
    if (FSelectionStyle == Value)
        return;
    FSelectionStyle = Value;
    Invalidate();
}

// ---------------------------------------------------------------- cell access

TCellProperties* TBaseGrid::PropsOf(Integer ACol, Integer ARow) const
{
    // Negative cells, empty slots and slots holding another kind of object give null; properties
    // are never made here.
    if (ACol < 0 || ARow < 0)
        return nullptr;
    return dynamic_cast<TCellProperties*>(GetGridObject(ACol, ARow));
}

bool TBaseGrid::HasCellProperties(Integer ACol, Integer ARow) const
{
    // Unlike PropsOf, this checks the column and row counts and counts an object of any kind.
    return ACol >= 0 && ACol < TotalColCount() && ARow >= 0 && ARow < RowCount()
           && GetGridObject(ACol, ARow) != nullptr;
}

QString TBaseGrid::GetCellEx(Integer ACol, Integer ARow) const
{
    // A cell inside a merged area reads its base cell's text. For example, (4,2) in an area based
    // at (2,1) reads (2,1).
    if (const TCellProperties* p = PropsOf(ACol, ARow)) {
        const TPoint b = p->GetBaseCell(ACol, ARow);
        ACol = b.X;
        ARow = b.Y;
    }
    QString result = GetGridCell(ACol, ARow);
    // Only rows below FNormalRowCount pass through the display hooks. The wide hook gets the text
    // decoded, and its result is encoded again.
    if (ARow < FNormalRowCount) {
        GetDisplText(ACol, ARow, result);
        if (OnGetDisplWideText) {
            QString wide = DecodeWideCellText(result);
            GetDisplWideText(ACol, ARow, wide);
            result = EncodeWideCellText(wide);
        }
    }
    return result;
}

// A merged cell's text goes to its base cell.
template <class TextArg>
void TBaseGrid::StoreCellEx(Integer ACol, Integer ARow, TextArg&& Value)
{
    // The slot is looked up only when the grid holds any object. A cell with properties stores at
    // its base, updates the scroll bar range for it, and repaints the cell asked for while the
    // grid has a parent. A plain cell gets none of that.
    if (const TCellProperties* p = AnyObject() ? PropsOf(ACol, ARow) : nullptr) {
        const TPoint b = p->GetBaseCell(ACol, ARow);
        SetGridCell(b.X, b.Y, std::forward<TextArg>(Value));
        UpdateAutoRangeScrollBar(b.X, b.Y);
        if (HasParent())
            RepaintCell(ACol, ARow);
    } else {
        SetGridCell(ACol, ARow, std::forward<TextArg>(Value));
    }
    // The test uses the row asked for, not the base row.
    if (FHideLastRow && ARow == RowCount() - 1)
        LastRowChanged();
}

void TBaseGrid::SetCellEx(Integer ACol, Integer ARow, const QString& Value)
{
    StoreCellEx(ACol, ARow, Value);
}

void TBaseGrid::SetCellEx(Integer ACol, Integer ARow, QString&& Value)
{
    StoreCellEx(ACol, ARow, std::move(Value));
}

void TBaseGrid::GetDisplText(Integer ACol, Integer ARow, QString& Value) const
{
    // The handlers take a non-const grid, so the const is cast away.
    if (OnGetDisplText)
        OnGetDisplText(const_cast<TBaseGrid*>(this), ACol, ARow, Value);
}

void TBaseGrid::GetDisplWideText(Integer ACol, Integer ARow, QString& Value) const
{
    if (OnGetDisplWideText)
        OnGetDisplWideText(const_cast<TBaseGrid*>(this), ACol, ARow, Value);
}

TCellProperties* TBaseGrid::CreateCellProperties(Integer ACol, Integer ARow)
{
    // The new properties go into the slot without checking what it held. GetCellProperties calls
    // this only for an empty slot.
    auto* props = new TCellProperties(this, ACol, ARow);
    SetGridObject(ACol, ARow, props);
    // The extents outlive later drops in ColCount or RowCount, so FreeStoredCellProperties can
    // reach every cell that was ever given properties.
    FPropsColExtent = std::max(FPropsColExtent, ACol + 1);
    FPropsRowExtent = std::max(FPropsRowExtent, ARow + 1);

    // Start from the colours and font the cell has now.
    TFont font;
    TBrush brush;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment alignment = taLeftJustify;
    TVAlignment valignment = vtaTop;
    bool wordWrap = FWordWrap;
    TCellGradientDirection direction = GradientVertical;
    // The locals start from the grid's defaults, and the call may change any of them before they
    // are copied into the new properties.
    GetDefaultCellProperties(ACol, ARow, &font, &brush, colorTo, mirror, mirrorTo, alignment, valignment, wordWrap,
                             direction);
    props->FCalcType = acNONE;
    props->FAlignment = alignment;
    props->FVAlignment = valignment;
    props->FWordWrap = wordWrap;
    props->FFontName = font.Name();
    props->FFontSize = font.Size();
    props->FFontStyle = font.Style();
    props->FFontColor = font.Color();
    props->FBrushColor = brush.Color();
    props->FBrushColorTo = colorTo;
    props->FGradientDirection = direction;
    return props;
}

TCellProperties* TBaseGrid::GetCellProperties(Integer ACol, Integer ARow)
{
    // There are three outcomes. Existing properties are returned, a slot holding another kind of
    // object gives null, and an empty slot gets new properties. Negative cells give null.
    if (ACol < 0 || ARow < 0)
        return nullptr;
    if (TObject* slot = GetGridObject(ACol, ARow))
        if (auto* props = dynamic_cast<TCellProperties*>(slot))
            return props;
    if (GetGridObject(ACol, ARow) != nullptr)
        return nullptr;  // a raw object of another kind stays where it is
    return CreateCellProperties(ACol, ARow);
}

void TBaseGrid::SetCellProperties(Integer ACol, Integer ARow, TCellProperties* Value)
{
    TObject* old = GetGridObject(ACol, ARow);
    // Returning on the same pointer keeps the delete below from freeing the new value.
    if (old == Value)
        return;
    SetGridObject(ACol, ARow, Value);
    // Only properties are deleted; an object of another kind is dropped from the slot but not
    // freed. A null Value clears the slot and leaves FHasCellProps as it was.
    delete dynamic_cast<TCellProperties*>(old);
    if (Value != nullptr) {
        FHasCellProps = true;
        FPropsColExtent = std::max(FPropsColExtent, ACol + 1);
        FPropsRowExtent = std::max(FPropsRowExtent, ARow + 1);
    }
}

TObject* TBaseGrid::GetObjectEx(Integer ACol, Integer ARow) const
{
    // Neither getter makes properties; a cell without them gives null.
    const TCellProperties* p = PropsOf(ACol, ARow);
    return p != nullptr ? p->CellObject() : nullptr;
}

TObject* TBaseGrid::GetGraphicObjectEx(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    return p != nullptr ? p->GraphicObject() : nullptr;
}

void TBaseGrid::SetObjectEx(Integer ACol, Integer ARow, TObject* Value)
{
    // A blank text keeps an empty row's storage from being skipped while the
    // properties are made; the cell's text ends as it was.
    const bool empty = GetGridCell(ACol, ARow).isEmpty();
    if (empty)
        SetGridCell(ACol, ARow, QStringLiteral(" "));
    // A slot holding another kind of object gives null here, and Value is then not stored.
    if (TCellProperties* p = GetCellProperties(ACol, ARow))
        p->SetCellObject(Value);
    if (empty)
        SetGridCell(ACol, ARow, QString());
}

void TBaseGrid::SetGraphicObjectEx(Integer ACol, Integer ARow, TObject* Value)
{
    // The flag is set in the destructor, so freeing the cells there cannot make new properties.
    if (IsDestroying())
        return;
    const bool empty = GetGridCell(ACol, ARow).isEmpty();
    if (empty)
        SetGridCell(ACol, ARow, QStringLiteral(" "));
    if (TCellProperties* p = GetCellProperties(ACol, ARow))
        p->SetGraphicObject(Value);
    if (empty)
        SetGridCell(ACol, ARow, QString());
}

void TBaseGrid::ResetCell(Integer ACol, Integer ARow)
{
    // The slot is cleared without deleting what it held. FreeCellProperties and FreeCellGraphics
    // are the calls that delete.
    SetGridObject(ACol, ARow, nullptr);
    SetGridCell(ACol, ARow, QString());
}

void TBaseGrid::ResetColumn(Integer ACol)
{
    for (Integer r = 0; r < RowCount(); ++r)
        ResetCell(ACol, r);
}

void TBaseGrid::ResetRow(Integer ARow)
{
    for (Integer c = 0; c < TotalColCount(); ++c)
        ResetCell(c, ARow);
}

void TBaseGrid::FreeCellProperties(Integer ACol, Integer ARow)
{
    TObject* slot = GetGridObject(ACol, ARow);
    if (slot == nullptr)
        return;
    // The slot is emptied before the delete. An object of another kind is detached but not
    // deleted, and the graphic object of deleted properties is not freed here.
    SetGridObject(ACol, ARow, nullptr);
    delete dynamic_cast<TCellProperties*>(slot);
}

void TBaseGrid::FreePropertiesObject(TCellProperties* Props)
{
    if (Props == nullptr)
        return;
    TObject* g = Props->GraphicObject();
    // Only a graphic whose dynamic type is exactly TCellGraphic is deleted; a subclass or any
    // other kind is left alone.
    if (g != nullptr && typeid(*g) == typeid(TCellGraphic))
        delete g;
    delete Props;
}

void TBaseGrid::FreeCellGraphics(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow)
{
    // Without FHasCellProps the whole sweep is skipped. The ranges are inclusive, negative starts
    // are raised to 0, and each non-null slot is emptied, with only properties deleted.
    if (!FHasCellProps)
        return;
    for (Integer c = std::max(FromCol, 0); c <= ToCol; ++c)
        for (Integer r = std::max(FromRow, 0); r <= ToRow; ++r) {
            TObject* slot = GetGridObject(c, r);
            if (slot == nullptr)
                continue;
            SetGridObject(c, r, nullptr);
            FreePropertiesObject(dynamic_cast<TCellProperties*>(slot));
        }
}

void TBaseGrid::FreeAllCellProperties()
{
    // This covers only ColCount x RowCount; FreeStoredCellProperties also reaches cells past the
    // present counts.
    FreeCellGraphics(0, 0, ColCount() - 1, RowCount() - 1);
}

void TBaseGrid::FreeStoredCellProperties()
{
    // Beyond ColCount x RowCount too: lowering a count keeps the cells. A
    // clearing of the whole grid may have reset FHasCellProps while such
    // cells still hold properties.
    if (FPropsColExtent == 0)
        return;
    // FHasCellProps is forced true so FreeCellGraphics does not return before sweeping. For
    // example, properties made in column 9 before ColCount fell to 5 leave an extent of 10, so
    // columns 0..9 are swept.
    FHasCellProps = true;
    const Integer cols = std::max({ColCount(), TotalColCount(), FPropsColExtent});
    const Integer rows = std::max(RowCount(), FPropsRowExtent);
    FreeCellGraphics(0, 0, cols - 1, rows - 1);
}

// ---------------------------------------------------------------- merged cells

void TBaseGrid::MergeCells(Integer ACol, Integer ARow, Integer SpanX, Integer SpanY)
{
    ++FMergeCount;
    if (SpanX <= 0 || SpanY <= 0)
        return;
    for (Integer i = ACol; i < ACol + SpanX; ++i)
        for (Integer j = ARow; j < ARow + SpanY; ++j) {
            // Every covered cell gets properties, made when missing. A cell holding another kind
            // of object is left out of the area.
            TCellProperties* p = GetCellProperties(i, j);
            if (p == nullptr)
                continue;
            const bool base = i == ACol && j == ARow;
            p->SetRestingArea(nullptr);  // the cell takes this area
            p->SetIsBaseCell(base);
            // The base keeps its extent less one, and every other cell keeps its offset from the
            // base. MergeCells(2,1,3,2) gives the base (2,1) spans (2,1), cell (3,1) spans (1,0)
            // and cell (4,2) spans (2,1). GetBaseCell turns (4,2) back into (2,1). Only IsBaseCell
            // tells the base from the far corner.
            p->SetCellSpanX(base ? SpanX - 1 : i - ACol);
            p->SetCellSpanY(base ? SpanY - 1 : j - ARow);
        }
    // Repainting after the loop lets each cell paint with the whole area already set.
    for (Integer i = ACol; i < ACol + SpanX; ++i)
        for (Integer j = ARow; j < ARow + SpanY; ++j)
            RepaintCell(i, j);
}

void TBaseGrid::SplitCells(Integer ACol, Integer ARow)
{
    // Any cell of the area leads to its base and the base's spans, so splitting (4,2) of the area
    // above resets cells (2..4,1..2). An unmerged cell gives span (0,0), so only that cell is
    // touched, and it is given properties if it had none.
    const TPoint b = BaseCell(ACol, ARow);
    const TPoint span = CellSpan(b.X, b.Y);
    // The count tells whether any area is left: only a real area lowers it.
    if (IsMergedCell(b.X, b.Y) && FMergeCount > 0)
        --FMergeCount;
    for (Integer i = b.X; i <= b.X + span.X; ++i)
        for (Integer j = b.Y; j <= b.Y + span.Y; ++j) {
            TCellProperties* p = GetCellProperties(i, j);
            if (p == nullptr)
                continue;
            p->SetIsBaseCell(true);
            p->SetCellSpanX(-1);
            p->SetCellSpanY(-1);
            RepaintCell(i, j);
        }
}

bool TBaseGrid::IsMergedCell(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    // Every non-base cell of an area has a non-zero offset, so this is true for all of them. The
    // base of a 1x1 area, with spans (0,0), is not merged.
    return p != nullptr && (p->CellSpanX() > 0 || p->CellSpanY() > 0);
}

bool TBaseGrid::IsMergedNonBaseCell(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    return p != nullptr && (p->CellSpanX() > 0 || p->CellSpanY() > 0) && !p->IsBaseCell();
}

bool TBaseGrid::IsXMergedCell(Integer ACol, Integer ARow) const
{
    // Both this and IsYMergedCell look at the base's spans, so any cell of an area gives the same
    // answer.
    const TPoint b = BaseCell(ACol, ARow);
    const TCellProperties* p = PropsOf(b.X, b.Y);
    return p != nullptr && p->CellSpanX() > 0;
}

bool TBaseGrid::IsYMergedCell(Integer ACol, Integer ARow) const
{
    const TPoint b = BaseCell(ACol, ARow);
    const TCellProperties* p = PropsOf(b.X, b.Y);
    return p != nullptr && p->CellSpanY() > 0;
}

bool TBaseGrid::IsBaseCell(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    // A cell without properties counts as its own base.
    return p == nullptr || p->IsBaseCell();
}

TPoint TBaseGrid::BaseCell(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    return p != nullptr ? p->GetBaseCell(ACol, ARow) : TPoint{ACol, ARow};
}

bool TBaseGrid::ResolveBaseCell(Integer ACol, Integer ARow, Integer& BaseCol, Integer& BaseRow) const
{
    const TPoint b = BaseCell(ACol, ARow);
    BaseCol = b.X;
    BaseRow = b.Y;
    // True when the cell is its own base; the base is returned either way.
    return b.X == ACol && b.Y == ARow;
}

TPoint TBaseGrid::CellSpan(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    // Spans are read from the base, so every cell of an area gives the full extent; split or
    // unmerged cells give (0,0).
    if (p == nullptr || p->CellSpanX() == -1 || p->CellSpanY() == -1)
        return {0, 0};
    const TPoint b = p->GetBaseCell(ACol, ARow);
    const TCellProperties* base = PropsOf(b.X, b.Y);
    if (base == nullptr)
        return {0, 0};
    return {base->CellSpanX(), base->CellSpanY()};
}

TPoint TBaseGrid::CellExt(Integer ACol, Integer ARow) const
{
    const TCellProperties* p = PropsOf(ACol, ARow);
    if (p == nullptr || p->CellSpanX() == -1 || p->CellSpanY() == -1)
        return {0, 0};
    const TPoint b = p->GetBaseCell(ACol, ARow);
    const TPoint span = CellSpan(ACol, ARow);
    // This is the distance to the area's far corner. In the area based at (2,1) with spans (2,1),
    // cell (3,1) gives (1,1) and cell (4,2) gives (0,0).
    return {b.X + span.X - ACol, b.Y + span.Y - ARow};
}

TRect TBaseGrid::FullCell(Integer ACol, Integer ARow) const
{
    const TPoint b = BaseCell(ACol, ARow);
    const TPoint span = CellSpan(ACol, ARow);
    // The corners are inclusive, e.g. (2,1,4,2) for any cell of that area.
    return {b.X, b.Y, b.X + span.X, b.Y + span.Y};
}

Integer TBaseGrid::MinRowSpan(Integer ARow) const
{
    // The result is the smallest positive row span among the row's cells, or RowCount when none
    // spans rows. MaxRowSpan gives 0 in that case.
    Integer result = RowCount();
    for (Integer c = 0; c < TotalColCount(); ++c) {
        const Integer y = CellSpan(c, ARow).Y;
        if (y > 0 && y < result)
            result = y;
    }
    return result;
}

Integer TBaseGrid::MaxRowSpan(Integer ARow) const
{
    Integer result = 0;
    for (Integer c = 0; c < TotalColCount(); ++c)
        result = std::max(result, CellSpan(c, ARow).Y);
    return result;
}

bool TBaseGrid::RowSpanIdentical(Integer ARow1, Integer ARow2) const
{
    // True only when at least one column spans rows in both rows and every such column has the
    // same base row in both. No such column gives false; ColSpanIdentical works the same way over
    // rows.
    bool found = false;
    for (Integer c = 0; c < TotalColCount(); ++c) {
        if (CellSpan(c, ARow1).Y > 0 && CellSpan(c, ARow2).Y > 0) {
            found = true;
            if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y)
                return false;
        }
    }
    return found;
}

bool TBaseGrid::ColSpanIdentical(Integer ACol1, Integer ACol2) const
{
    bool found = false;
    for (Integer r = 0; r < RowCount(); ++r) {
        if (CellSpan(ACol1, r).X > 0 && CellSpan(ACol2, r).X > 0) {
            found = true;
            if (BaseCell(ACol1, r).X != BaseCell(ACol2, r).X)
                return false;
        }
    }
    return found;
}

void TBaseGrid::GotoBaseCell()
{
    // Cells are kept by real column; the current cell is a displayed one,
    // when there is one. A base in a fixed row or column, or hidden, is not
    // gone to: the current cell stays in the area.
    if (Col() >= ColCount() || Row() >= RowCount())
        return;
    // Properties are kept by real column, so the displayed column is turned into a real one before
    // the lookup and back with DisplColIndex.
    const Integer rc = RealColumnOf(Col());
    if (PropsOf(rc, Row()) == nullptr)
        return;
    const TPoint b = BaseCell(rc, Row());
    const Integer bc = DisplColIndex(b.X);
    if (bc != Col() && bc >= FixedCols() && bc < ColCount())
        SetCol(bc);
    if (b.Y != Row() && b.Y >= FixedRows())
        SetRow(b.Y);
}

QString TBaseGrid::GetEditText(Integer ACol, Integer ARow)
{
    return TObjStringGrid::GetEditText(ACol, ARow);
}

void TBaseGrid::SetEditText(Integer ACol, Integer ARow, const QString& Value)
{
    TObjStringGrid::SetEditText(ACol, ARow, Value);
}

// ============================================================ TExGridUndoRedo

TExGridUndoRedo::TExGridUndoRedo(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TUndoRedoCollection>())
{
}

TExGridUndoRedo::~TExGridUndoRedo()
{
    // Unlinking goes through the grid so its pointer and free notification are cleared too.
    if (FGrid != nullptr)
        FGrid->SetUndoRedo(nullptr);
}

void TExGridUndoRedo::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FGrid)
        FGrid = nullptr;
}

void TExGridUndoRedo::RegisterChange(Integer ACol, Integer ARow, const QString& NewValue, const QString& OldValue)
{
    // With FMaxLevel above 0, the oldest item is dropped when the list is full, which can drop a
    // sequence's start marker; 0 keeps every item. FLevel ends past the newest item.
    if (FMaxLevel > 0 && FItems->Count() >= FMaxLevel)
        FItems->Delete(0);
    auto* item = static_cast<TUndoRedoItem*>(FItems->Add());
    item->Col = ACol;
    item->Row = ARow;
    item->Value = NewValue;
    item->OrigValue = OldValue;
    FLevel = FItems->Count();
}

void TExGridUndoRedo::AddMarker(bool Start)
{
    auto* item = static_cast<TUndoRedoItem*>(FItems->Add());
    // Markers carry column and row -1 and no values. A sequence is Start, its changes, then Stop,
    // and Undo and Redo take it as one step.
    item->Col = -1;
    item->Row = -1;
    item->SequenceStart = Start;
    item->SequenceStop = !Start;
    FLevel = FItems->Count();
}

void TExGridUndoRedo::StartSequence()
{
    AddMarker(true);
}

void TExGridUndoRedo::StopSequence()
{
    AddMarker(false);
}

void TExGridUndoRedo::Apply(const TUndoRedoItem* Item, bool UndoIt)
{
    // The handler gets the present and the target text before the target is written. The item's
    // real column is turned into a displayed one to make it current.
    const QString present = FGrid->GetCellEx(Item->Col, Item->Row);
    const QString& target = UndoIt ? Item->OrigValue : Item->Value;
    const TExGridUndoRedoEvent& event = UndoIt ? OnUndo : OnRedo;
    if (event)
        event(this, FGrid, Item->Col, Item->Row, present, target);
    FGrid->SetCellEx(Item->Col, Item->Row, target);
    FGrid->SetCol(FGrid->DisplColIndex(Item->Col));
    FGrid->SetRow(Item->Row);
}

void TExGridUndoRedo::Undo()
{
    // FLevel is the count of items now applied, so item FLevel - 1 is the next to undo.
    if (FGrid == nullptr || FLevel == 0 || FLevel > FItems->Count())
        return;
    // A stop marker undoes back to its start. With [Start, A, B, Stop] and FLevel 4, the marker is
    // passed (3), B and A are undone (2, 1), the loop halts at Start and FLevel ends at 0.
    if (FItems->Item(FLevel - 1)->SequenceStop) {
        --FLevel;
        while (FLevel > 0 && !FItems->Item(FLevel - 1)->SequenceStart) {
            Apply(FItems->Item(FLevel - 1), true);
            --FLevel;
        }
        // Over the start marker, unless trimming dropped it.
        if (FLevel > 0)
            --FLevel;
        FGrid->Invalidate();
        return;
    }
    const TUndoRedoItem* item = FItems->Item(FLevel - 1);
    Apply(item, true);
    FGrid->RepaintCell(FGrid->Col(), item->Row);
    --FLevel;
}

void TExGridUndoRedo::Redo()
{
    if (FGrid == nullptr || FLevel >= FItems->Count())
        return;
    // Raising FLevel first makes item FLevel - 1 the next to redo.
    ++FLevel;
    if (FItems->Item(FLevel - 1)->SequenceStart) {
        // From [Start, A, B, Stop] at FLevel 0, the start is passed, A and B are applied, and
        // FLevel stops at 4 on the Stop item.
        ++FLevel;
        while (FLevel <= FItems->Count() && !FItems->Item(FLevel - 1)->SequenceStop) {
            Apply(FItems->Item(FLevel - 1), false);
            ++FLevel;
        }
        // A sequence with no stop marker runs to the end and leaves FLevel at Count + 1, which
        // this brings back to Count.
        FLevel = std::min(FLevel, FItems->Count());
        FGrid->Invalidate();
        return;
    }
    Apply(FItems->Item(FLevel - 1), false);
}

void TExGridUndoRedo::Reset()
{
    FItems->Clear();
    // Nothing is left to undo: CanUndo must not answer true.
    FLevel = 0;
}
