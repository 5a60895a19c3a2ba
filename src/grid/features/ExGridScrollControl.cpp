// The grid's own thin scroll controls (ScrollType ssMetro).

#include "grid/ExGrid.h"

#include <cmath>

#include "grid/features/ExGridPanels.h"
#include "platform/Canvas.h"

TScrollControl::TScrollControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(false);
}

void TScrollControl::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    Invalidate();
}

void TScrollControl::SetScrollWidth(Integer Value)
{
    FScrollWidth = Value;
    Invalidate();
}

void TScrollControl::SetDirection(TScrollDirection Value)
{
    FDirection = Value;
    Invalidate();
}

// Parent() is cast with dynamic_cast, so this gives nullptr when the control sits on anything
// other than a TExStringGrid. Extents and SetFirst use the result without checking, so callers
// check it first.
TExStringGrid* TScrollControl::Grid() const
{
    return dynamic_cast<TExStringGrid*>(Parent());
}

// Reads the scroll position, the fixed count, the visible count and the total count from the grid.
// Columns are used for a horizontal control and rows for a vertical one, so one set of code serves
// both directions.
void TScrollControl::Extents(Integer& First, Integer& Fixed, Integer& Visible, Integer& Count) const
{
    TExStringGrid* g = Grid();
    if (FDirection == sdHorizontal) {
        First = g->LeftCol();
        Fixed = g->FixedCols();
        Visible = g->VisibleColCount();
        Count = g->ColCount();
    } else {
        First = g->TopRow();
        Fixed = g->FixedRows();
        Visible = g->VisibleRowCount();
        Count = g->RowCount();
    }
}

// Worked example for a horizontal control: Width 400, one fixed column 50 wide, no right-fixed
// columns, count 21, visible 5, first 6. The track is 350. Pos is 50 + lround(350·5/20) = 50 + 88
// = 138. Size is max(lround(350·5/21), 20) = 83.
bool TScrollControl::ThumbExtent(Integer& Pos, Integer& Size) const
{
    TExStringGrid* g = Grid();
    if (g == nullptr)
        return false;
    Integer first = 0, fixed = 0, visible = 0, count = 0;
    Extents(first, fixed, visible, count);
    // Nothing to scroll: no thumb.
    if (visible + fixed >= count || count <= fixed)
        return false;
    const bool horz = FDirection == sdHorizontal;
    const Integer length = horz ? Width() : Height();
    Integer fixedPart = 0, endPart = 0;
    for (Integer i = 0; i < fixed; ++i)
        fixedPart += horz ? g->ColWidths(i) : g->RowHeights(i);
    const Integer ends = horz ? g->FixedRightCols() : g->FixedFooters();
    // std::max keeps the start at 0 or more when there are more right-fixed columns or footers
    // than the count.
    for (Integer i = std::max(count - ends, 0); i < count; ++i)
        endPart += horz ? g->ColWidths(i) : g->RowHeights(i);
    const double track = length - fixedPart - endPart;
    Pos = fixedPart + Integer(std::lround(track * double(first - fixed) / double(count - fixed)));
    // The thumb is never shorter than 20 pixels, even for a very long grid.
    Size = std::max<Integer>(Integer(std::lround(track * double(visible) / double(count))), 20);
    // The 20-pixel minimum can push the thumb past the end of the control, so it is pulled back to
    // end exactly at the edge.
    if (Pos + Size > length)
        Pos = length - Size;
    return true;
}

void TScrollControl::Paint()
{
    Integer pos = 0, size = 0;
    if (!ThumbExtent(pos, size))
        return;
    // Only the thumb is drawn. It is a solid rectangle FScrollWidth thick, placed across the
    // control's direction. When there is nothing to scroll, nothing is painted.
    TCanvas* c = Canvas();
    c->Pen()->SetColor(FColor);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    if (FDirection == sdHorizontal)
        c->Rectangle(pos, 0, pos + size, FScrollWidth);
    else
        c->Rectangle(0, pos, FScrollWidth, pos + size);
}

void TScrollControl::SetFirst(Integer Value)
{
    TExStringGrid* g = Grid();
    // Scrolls the grid itself. The invalidate that follows redraws the thumb at the position the
    // grid now reports.
    if (FDirection == sdHorizontal)
        g->SetLeftCol(Value);
    else
        g->SetTopRow(Value);
    Invalidate();
}

void TScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    Integer pos = 0, size = 0;
    if (Grid() == nullptr || !ThumbExtent(pos, size))
        return;
    Integer first = 0, fixed = 0, visible = 0, count = 0;
    Extents(first, fixed, visible, count);
    // A press before the thumb pages back by one screen, but never below the fixed count. A press
    // after the thumb pages forward, capped at count - visible. A press on the thumb, ends
    // included, starts a drag from this point and this first row or column.
    const Integer at = FDirection == sdHorizontal ? X : Y;
    if (at < pos) {
        SetFirst(std::max(fixed, first - visible));
    } else if (at > pos + size) {
        SetFirst(std::min(first + visible, count - visible));
    } else {
        FDownOnScroller = true;
        FDownPos = at;
        FDownRow = first;
    }
}

void TScrollControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    TExStringGrid* g = Grid();
    if (!FDownOnScroller || g == nullptr)
        return;
    Integer first = 0, fixed = 0, visible = 0, count = 0;
    Extents(first, fixed, visible, count);
    const bool horz = FDirection == sdHorizontal;
    // The drag span is the control's length minus the size of column or row 0.
    const Integer span = (horz ? Width() - g->ColWidths(0) : Height() - g->RowHeights(0));
    if (span <= 0)
        return;
    const Integer at = horz ? X : Y;
    // Example: span 300, count 60, pointer moved 25 pixels. lround(25/300·60) = 5, so the target
    // is 5 past the first row or column at the press.
    Integer target = Integer(std::lround(double(at - FDownPos) / double(span) * count)) + FDownRow;
    // The upper clamp is applied first. If count - visible is below fixed, the result is fixed.
    target = std::max(std::min(target, count - visible), fixed);
    if (target != first)
        SetFirst(target);
}

void TScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Any button release ends a drag.
    FDownOnScroller = false;
}

// ============================================================ the grid's side

void TExStringGrid::FreeScrollControls()
{
    // Each pointer is set to nullptr after delete, so a second call deletes nothing.
    delete vscrlctrl;
    vscrlctrl = nullptr;
    delete hscrlctrl;
    hscrlctrl = nullptr;
}
