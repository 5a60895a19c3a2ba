// The grid's model: counts, sizes, the current cell and the selection,
// scrolling and its scroll bars, geometry, and the grid's window (a client
// widget that the grid paints, with a frame and scroll bars beside it).

#include "platform/DrawGrid.h"

#include <functional>

#include "platform/Canvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include "platform/DrawGridWalk.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/InplaceEdit.h"
#include "platform/ScopeExit.h"
#include "platform/WidgetBridge.h"

// ------------------------------------------------------------ the window

namespace {

// The border and the scroll bars around the grid's client area. It lies
// under the client widget (a sibling of it in the parent's window), so that
// the client widget keeps client coordinates, as children and the mouse
// expect them.
class TGridFrameWidget : public QWidget {
public:
    explicit TGridFrameWidget(QWidget* parent) : QWidget(parent) {}
    // Width in pixels of the edge around the grid; the sunken edge is painted only at 2 or more,
    // and BorderWidth gives only 2 or 0.
    Integer Border = 0;
    // The grid's own drawing over the edge.
    std::function<void(QPainter*)> PaintOver;

protected:
    // Fills the whole frame with the button face colour, then the two-pixel sunken edge, then the
    // grid's own drawing, so PaintOver paints on top of the edge.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, ToQColor(ColorToRGB(clBtnFace)));
        if (Border >= 2) {
            // A sunken edge two pixels deep. At one device pixel a logical
            // one, each side is filled as a one-pixel band, its end points
            // included: the pixels of the line, for a fraction of the
            // painter's stroking. Scaled, the lines are stroked as ever.
            const bool unscaled = p.device()->devicePixelRatio() == 1;
            auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
                if (unscaled) {
                    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), ToQColor(ColorToRGB(c)));
                    return;
                }
                p.setPen(ToQColor(ColorToRGB(c)));
                p.drawLine(x1, y1, x2, y2);
            };
            // For a frame 100 wide and 50 high, the outer shadow runs along the top from x 0 to 98
            // and the outer highlight along the bottom from 0 to 99, so the light lines own the
            // bottom right corner; the inner pair sits one pixel further in.
            const int w = r.width(), h = r.height();
            line(clBtnShadow, 0, 0, w - 2, 0);
            line(clBtnShadow, 0, 0, 0, h - 2);
            line(clBtnHighlight, 0, h - 1, w - 1, h - 1);
            line(clBtnHighlight, w - 1, 0, w - 1, h - 1);
            line(cl3DDkShadow, 1, 1, w - 3, 1);
            line(cl3DDkShadow, 1, 1, 1, h - 3);
            line(cl3DLight, 1, h - 2, w - 2, h - 2);
            line(cl3DLight, w - 2, 1, w - 2, h - 2);
        }
        // PaintOver is set in CreateWnd and lets the grid draw over its frame through a canvas on
        // this same painter.
        if (PaintOver)
            PaintOver(&p);
    }
    // A press on the frame is the grid's, not the parent's.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

} // namespace

// Owns the frame and its two scroll bars; the QPointers become null if Qt deletes a widget first,
// for example together with its parent.
struct TGridWindowParts {
    QPointer<TGridFrameWidget> Frame;
    QPointer<QScrollBar> VBar;
    QPointer<QScrollBar> HBar;

    // Deleting the frame also deletes the bars, which makeBar creates as its children; a frame
    // already gone leaves a null pointer, and deleting null does nothing.
    ~TGridWindowParts() { delete Frame.data(); }
};

namespace {

// The one message shared by every index check in the grid.
QString IndexError()
{
    return QStringLiteral("Grid index out of range");
}

} // namespace

// ------------------------------------------------------------ construction

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The default sizes are set before the counts, and the grid starts with five columns and five
    // rows.
    FColWidths.SetDefaultSize(64);
    FRowHeights.SetDefaultSize(24);
    FColWidths.SetCount(5);
    FRowHeights.SetCount(5);
    FControlStyle |= csOpaque | csDoubleClicks;
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
    // No window exists yet, so this only works out the bars and the top left cell; LayoutWindow
    // returns at once without FWindow.
    UpdateScrollRange();
}

TCustomGrid::~TCustomGrid()
{
    Destroying();
    // The editor goes while the grid is whole (it calls back into it).
    delete FInplaceEdit;
    FInplaceEdit = nullptr;
    // Resetting the parts deletes the frame widget and, with it, both scroll bars.
    FWindow.reset();
}

// ------------------------------------------------------------ counts and sizes

void TCustomGrid::SetColCount(Integer Value)
{
    if (Value != ColCount())
        ChangeSize(Value, RowCount());
}

void TCustomGrid::SetRowCount(Integer Value)
{
    if (Value != RowCount())
        ChangeSize(ColCount(), Value);
}

// Negative counts become zero. Any edit on a cell that will vanish is cancelled before the sizes
// change, the editor is hidden if its cell goes, and the fixed counts, the current cell and the
// scroll range are fitted to the new counts in that order.
void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount)
{
    NewColCount = std::max<Integer>(NewColCount, 0);
    NewRowCount = std::max<Integer>(NewRowCount, 0);
    const Integer oldCols = ColCount(), oldRows = RowCount();
    // The edited cell goes: its edit ends first, cancelled (the cell keeps
    // the text it had before the edit).
    if (Integer col = 0, row = 0; (FCurrent.X >= NewColCount || FCurrent.Y >= NewRowCount) && GatedEdit(col, row)) {
        // FEndingEdit stays true only while the edit ends, and ScopedValue restores it even if
        // ending the edit throws.
        const auto ending = ScopedValue(FEndingEdit, true);
        EndEditBeforeChange(true);
    }
    if (FInplaceCol >= NewColCount || FInplaceRow >= NewRowCount)
        HideEdit();
    FColWidths.SetCount(NewColCount);
    FRowHeights.SetCount(NewRowCount);
    // With 3 fixed columns and a new count of 2, all 2 columns become fixed.
    FFixedCols = std::min(FFixedCols, NewColCount);
    FFixedRows = std::min(FFixedRows, NewRowCount);
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    InvalidateGeometry();
    // The descendant's hook sees the old counts after the new ones are in force.
    SizeChanged(oldCols, oldRows);
    UpdateScrollRange();
    Invalidate();
    if (FEditorMode)
        UpdateEdit();
}

// Keeps the current cell, the anchor and the top left cell inside the
// scrollable part of the grid (on the first scrollable index when there is
// none, so that the grid recovers once there is).
void TCustomGrid::SetCurrentRaw(Integer ACol, Integer ARow)
{
    // The max is applied last, so a grid with no scrollable cells still clamps to the first
    // scrollable index. For example, fixed 1 and count 1 give max(1, min(v, 0)) = 1, while v 7
    // with fixed 1 and count 5 gives 4.
    auto clampIndex = [](Integer v, Integer fixed, Integer count) { return std::max(fixed, std::min(v, count - 1)); };
    FCurrent = {clampIndex(ACol, FFixedCols, ColCount()), clampIndex(ARow, FFixedRows, RowCount())};
    FAnchor = {clampIndex(FAnchor.X, FFixedCols, ColCount()), clampIndex(FAnchor.Y, FFixedRows, RowCount())};
    FTopLeft = {clampIndex(FTopLeft.X, FFixedCols, ColCount()), clampIndex(FTopLeft.Y, FFixedRows, RowCount())};
    InvalidateGeometry();
    // During a layout hold, pulling the top left cell back is left to EndLayout.
    if (FLayoutHold > 0) {
        FScrollRangeStale = true;  // EndLayout keeps the top left cell in range
        return;
    }
    // Pulls the top left cell back so that scrolling never leaves empty room after the last cell.
    const TGridCoord maxTL = CalcMaxTopLeft(FTopLeft, DrawInfo());
    if (maxTL.X != FTopLeft.X || maxTL.Y != FTopLeft.Y) {
        FTopLeft = maxTL;
        InvalidateGeometry();
    }
}

void TCustomGrid::SetFixedCols(Integer Value)
{
    // A value equal to the count is allowed and leaves no scrollable columns; SetCurrentRaw then
    // keeps the current cell on index Value.
    if (Value < 0 || Value > ColCount())
        throw EInvalidGridOperation(QStringLiteral("Fixed column count must not exceed the column count"));
    if (Value == FFixedCols)
        return;
    // The editor is hidden before the fixed count changes, because its cell may become fixed or
    // move.
    HideEdit();
    FFixedCols = Value;
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    UpdateScrollRange();
    Invalidate();
    if (FEditorMode)
        UpdateEdit();
}

void TCustomGrid::SetFixedRows(Integer Value)
{
    if (Value < 0 || Value > RowCount())
        throw EInvalidGridOperation(QStringLiteral("Fixed row count must not exceed the row count"));
    if (Value == FFixedRows)
        return;
    HideEdit();
    FFixedRows = Value;
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    UpdateScrollRange();
    Invalidate();
    if (FEditorMode)
        UpdateEdit();
}

void TCustomGrid::SetDefaultColWidth(Integer Value)
{
    FColWidths.SetDefaultSize(Value);
    InvalidateGeometry();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value)
{
    FRowHeights.SetDefaultSize(Value);
    InvalidateGeometry();
    RowHeightsChanged();
}

Integer TCustomGrid::ColWidths(Integer Index) const
{
    if (Index < 0 || Index >= ColCount())
        throw EInvalidGridOperation(IndexError());
    return FColWidths.Size(Index);
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value)
{
    if (Index < 0 || Index >= ColCount())
        throw EInvalidGridOperation(IndexError());
    // The value is compared after clamping to zero, so any negative width on a column that is
    // already zero wide changes nothing and fires no ColWidthsChanged.
    if (std::max<Integer>(Value, 0) == FColWidths.Size(Index))
        return;
    FColWidths.SetSize(Index, Value);
    InvalidateGeometry();
    ColWidthsChanged();
}

Integer TCustomGrid::RowHeights(Integer Index) const
{
    if (Index < 0 || Index >= RowCount())
        throw EInvalidGridOperation(IndexError());
    return FRowHeights.Size(Index);
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value)
{
    if (Index < 0 || Index >= RowCount())
        throw EInvalidGridOperation(IndexError());
    if (std::max<Integer>(Value, 0) == FRowHeights.Size(Index))
        return;
    FRowHeights.SetSize(Index, Value);
    InvalidateGeometry();
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(Integer Value)
{
    Value = std::max<Integer>(Value, 0);
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    InvalidateGeometry();
    UpdateScrollRange();
    InvalidateEditor();
    Invalidate();
}

Integer TCustomGrid::GridWidth() const
{
    // This is where the last drawn column ends, limited to the client width, not the width of
    // every column together.
    return DrawInfo().Horz.GridBoundary;
}

Integer TCustomGrid::GridHeight() const
{
    return DrawInfo().Vert.GridBoundary;
}

void TCustomGrid::ColWidthsChanged()
{
    // A size change can move the top left cell's limit, so the cells are clamped again before the
    // scroll range and the editor follow.
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    UpdateScrollRange();
    InvalidateEditor();
    Invalidate();
}

void TCustomGrid::RowHeightsChanged()
{
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    UpdateScrollRange();
    InvalidateEditor();
    Invalidate();
}

// Empty hook for descendants, called after the counts change, with the counts from before.
void TCustomGrid::SizeChanged(Integer OldColCount, Integer OldRowCount)
{
}

// ------------------------------------------------------------ look

void TCustomGrid::SetOptions(TGridOptions Value)
{
    // Row select and an always shown editor exclude each other, so row select wins.
    if (Value & goRowSelect)
        Value &= ~TGridOptions(goAlwaysShowEditor);
    if (Value == FOptions)
        return;
    const TGridOptions old = FOptions;
    FOptions = Value;
    // The editor goes when row select is on or editing is off; it appears only when
    // goAlwaysShowEditor has just been switched on.
    if ((Value & goRowSelect) || !(Value & goEditing))
        HideEditor();
    else if ((Value & goAlwaysShowEditor) && !(old & goAlwaysShowEditor))
        ShowEditor();
    InvalidateGeometry();
    UpdateScrollRange();
    InvalidateEditor();
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    if (Value == FFixedColor)
        return;
    FFixedColor = Value;
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    UpdateScrollRange();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    // Any style other than bsNone is treated as bsSingle.
    if (Value != bsNone)
        Value = bsSingle;
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    InvalidateGeometry();
    UpdateScrollRange();
    LayoutWindow();
}

void TCustomGrid::SetDefaultDrawing(bool Value)
{
    if (Value == FDefaultDrawing)
        return;
    FDefaultDrawing = Value;
    Invalidate();
}

// ------------------------------------------------------------ geometry

Integer TCustomGrid::BorderWidth() const
{
    // Two pixels, matching the depth of the sunken edge the frame paints.
    return FBorderStyle == bsSingle ? 2 : 0;
}

Integer TCustomGrid::ScrollBarExtent() const
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// For a 320 by 120 grid with a border and a 16 pixel vertical bar, the width is 320 - 4 - 16 =
// 300. The height loses both borders, the horizontal bar if shown, and the bottom reserve; it
// never goes below zero.
TRect TCustomGrid::ClientRect() const
{
    const Integer b = BorderWidth();
    const Integer sb = ScrollBarExtent();
    const Integer w = Width() - 2 * b - (FVertBarShown ? sb : 0);
    const Integer h = Height() - 2 * b - (FHorzBarShown ? sb : 0) - FBottomReserve;
    return {0, 0, std::max<Integer>(w, 0), std::max<Integer>(h, 0)};
}

void TCustomGrid::InvalidateGeometry()
{
    // FLastRowInView gets the largest Integer until DrawInfo works it out again.
    FDrawInfoValid = false;
    FLastRowInView = std::numeric_limits<Integer>::max();
}

// Works out the geometry only when needed and keeps it until InvalidateGeometry. FLastRowInView
// becomes the row after the last whole visible row, but never less than the last fixed row.
const TGridDrawInfo& TCustomGrid::DrawInfo() const
{
    if (!FDrawInfoValid) {
        CalcDrawInfo(FDrawInfoCache);
        FDrawInfoValid = true;
        const TGridAxisDrawInfo& v = FDrawInfoCache.Vert;
        FLastRowInView = std::max(v.LastFullVisibleCell + 1, v.FixedCellCount - 1);
    }
    return FDrawInfoCache;
}

namespace {

// Lays out one axis: the fixed cells from 0, each followed by its line, then the scrollable cells
// from `first`. The fixed part is capped at half of INT32_MAX so that later Integer sums stay in
// range.
void CalcAxis(TGridAxisDrawInfo& A, const TGridAxisSizes& sizes, Integer lineWidth, Integer extent, Integer fixed, Integer first)
{
    A.Sizes = &sizes;
    A.EffectiveLineWidth = lineWidth;
    A.GridExtent = extent;
    A.FixedCellCount = fixed;
    A.FirstGridCell = first;
    A.GridCellCount = sizes.Count();
    const Int64 fixedEnd = sizes.Sum(0, fixed) + Int64(fixed) * lineWidth;
    A.FixedBoundary = Integer(std::min<Int64>(fixedEnd, Int64(INT32_MAX / 2)));
    A.GridBoundary = A.FixedBoundary;
    A.FullVisBoundary = A.FixedBoundary;
    A.LastFullVisibleCell = first;
    // When the fixed cells alone overflow the view, no scrollable cell is laid out;
    // LastFullVisibleCell is still `first`.
    if (A.FixedBoundary > extent) {
        A.GridBoundary = extent;
        return;
    }
    Int64 pos = A.FixedBoundary;
    for (Integer i = first; i < A.GridCellCount; ++i) {
        pos += sizes.Size(i) + lineWidth;
        if (pos > Int64(extent) + lineWidth) {
            A.GridBoundary = extent;
            return;
        }
        A.LastFullVisibleCell = i;
        A.FullVisBoundary = Integer(pos);
        A.GridBoundary = Integer(pos);
    }
}

// Start of a cell in view; false for a cell scrolled out of view or beyond it.
bool CellStart(const TGridAxisDrawInfo& A, Integer index, Integer& start)
{
    if (index < 0 || index >= A.GridCellCount)
        return false;
    const Integer lw = A.EffectiveLineWidth;
    Int64 s;
    if (index < A.FixedCellCount)
        s = A.Sizes->Sum(0, index) + Int64(index) * lw;
    else if (index < A.FirstGridCell)
        return false;
    else
        s = A.FixedBoundary + A.Sizes->Sum(A.FirstGridCell, index) + Int64(index - A.FirstGridCell) * lw;
    if (s >= A.GridExtent)
        return false;
    start = Integer(s);
    return true;
}

// Returns -1 for a position before 0, past the grid boundary, or with no cell. A position in the
// fixed band is looked up from cell 0; any other is looked up from the top left cell, with an
// offset taken from the fixed boundary.
Integer CellAt(const TGridAxisDrawInfo& A, Integer pos)
{
    if (pos < 0)
        return -1;
    const Integer lw = A.EffectiveLineWidth;
    if (pos < A.FixedBoundary) {
        const Integer i = A.Sizes->IndexAt(0, pos, lw);
        return i < A.FixedCellCount ? i : -1;
    }
    if (pos >= A.GridBoundary)
        return -1;
    const Integer i = A.Sizes->IndexAt(A.FirstGridCell, Int64(pos) - A.FixedBoundary, lw);
    return i < A.GridCellCount ? i : -1;
}

// Screen span of cells [lo, hi] in view, lines included; false when none is.
bool AxisSpan(const TGridAxisDrawInfo& A, Integer lo, Integer hi, Integer& s, Integer& e)
{
    // The range is cut to the cells that exist and then taken in two pieces, the fixed part and
    // the scrolled part from the top left cell. The span is the union of the pieces that are in
    // view.
    lo = std::max<Integer>(lo, 0);
    hi = std::min<Integer>(hi, A.GridCellCount - 1);
    if (lo > hi)
        return false;
    bool any = false;
    auto take = [&](Integer a, Integer b) {
        Integer sa = 0, sb = 0;
        if (!CellStart(A, a, sa))
            return;
        // When the last cell of a piece starts past the view, the span runs to the edge of the
        // view.
        if (!CellStart(A, b, sb)) {
            sb = A.GridExtent;
        } else {
            sb += A.Sizes->Size(b) + A.EffectiveLineWidth;
        }
        s = any ? std::min(s, sa) : sa;
        e = any ? std::max(e, sb) : sb;
        any = true;
    };
    if (lo < A.FixedCellCount)
        take(lo, std::min(hi, A.FixedCellCount - 1));
    const Integer a = std::max(lo, A.FirstGridCell);
    if (a <= hi)
        take(a, hi);
    // The end is capped at the extent because a whole cell plus its line can reach past it.
    if (any)
        e = std::min(e, A.GridExtent);
    return any && e > s;
}

} // namespace

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const
{
    const TRect cr = ClientRect();
    // Columns are divided by vertical lines and rows by horizontal ones; an axis counts the line
    // width only when at least one of its two line options is set.
    const Integer hLine = (FOptions & (goFixedVertLine | goVertLine)) ? FGridLineWidth : 0;
    const Integer vLine = (FOptions & (goFixedHorzLine | goHorzLine)) ? FGridLineWidth : 0;
    CalcAxis(DrawInfo.Horz, FColWidths, hLine, cr.Width(), FFixedCols, FTopLeft.X);
    CalcAxis(DrawInfo.Vert, FRowHeights, vLine, cr.Height(), FFixedRows, FTopLeft.Y);
}

// Gives the same geometry but with no scrollable cells, so that only the fixed band is laid out on
// each axis, ending at the fixed boundary or the view's edge.
void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) const
{
    CalcDrawInfo(DrawInfo);
    for (TGridAxisDrawInfo* A : {&DrawInfo.Horz, &DrawInfo.Vert}) {
        A->FirstGridCell = A->FixedCellCount;
        A->GridCellCount = A->FixedCellCount;
        A->GridBoundary = std::min(A->FixedBoundary, A->GridExtent);
        A->FullVisBoundary = A->GridBoundary;
        A->LastFullVisibleCell = A->FixedCellCount - 1;
    }
}

// Gives an empty rectangle for a cell that is not in view. The right and bottom exclude the grid
// line and are clipped to the view.
TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) const
{
    const TGridDrawInfo& di = DrawInfo();
    Integer x = 0, y = 0;
    if (!CellStart(di.Horz, ACol, x) || !CellStart(di.Vert, ARow, y))
        return {};
    const Integer r = std::min(x + FColWidths.Size(ACol), di.Horz.GridExtent);
    const Integer b = std::min(y + FRowHeights.Size(ARow), di.Vert.GridExtent);
    return {x, y, r, b};
}

// The corners may come in any order. The box includes the grid lines and is empty when either axis
// has no cell of the range in view.
TRect TCustomGrid::BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) const
{
    const TGridDrawInfo& di = DrawInfo();
    Integer l = 0, r = 0, t = 0, b = 0;
    if (!AxisSpan(di.Horz, std::min(ALeft, ARight), std::max(ALeft, ARight), l, r)
        || !AxisSpan(di.Vert, std::min(ATop, ABottom), std::max(ATop, ABottom), t, b))
        return {};
    return {l, t, r, b};
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const
{
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

// Either coordinate is -1 when the point is on no cell of that axis.
TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) const
{
    const TGridDrawInfo& di = DrawInfo();
    return {CellAt(di.Horz, X), CellAt(di.Vert, Y)};
}

Integer TCustomGrid::VisibleColCount() const
{
    const TGridAxisDrawInfo& h = DrawInfo().Horz;
    // Counts only the scrollable cells that are whole in view; because LastFullVisibleCell starts
    // at FirstGridCell, a top left cell too large to fit still counts as one.
    return h.FirstGridCell < h.GridCellCount ? h.LastFullVisibleCell - h.FirstGridCell + 1 : 0;
}

Integer TCustomGrid::VisibleRowCount() const
{
    const TGridAxisDrawInfo& v = DrawInfo().Vert;
    return v.FirstGridCell < v.GridCellCount ? v.LastFullVisibleCell - v.FirstGridCell + 1 : 0;
}

namespace {

// The first scrollable cell that shows cells up to `last` wholly (last
// itself when even it does not fit).
Integer FirstShowing(const TGridAxisDrawInfo& A, Integer last)
{
    const Int64 room = Int64(A.GridExtent) - A.FixedBoundary + A.EffectiveLineWidth;
    Integer first = last;
    Int64 used = 0;
    for (Integer i = last; i >= A.FixedCellCount; --i) {
        used += A.Sizes->Size(i) + A.EffectiveLineWidth;
        if (used > room)
            break;
        first = i;
    }
    return std::max(first, A.FixedCellCount);
}

} // namespace

// Only lowers a coordinate, down to the first cell from which the last cell shows whole. An axis
// with no scrollable cells is left as given.
TGridCoord TCustomGrid::CalcMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DI) const
{
    TGridCoord r = Coord;
    if (DI.Horz.GridCellCount > DI.Horz.FixedCellCount)
        r.X = std::min(r.X, FirstShowing(DI.Horz, DI.Horz.GridCellCount - 1));
    if (DI.Vert.GridCellCount > DI.Vert.FixedCellCount)
        r.Y = std::min(r.Y, FirstShowing(DI.Vert, DI.Vert.GridCellCount - 1));
    return r;
}

// ------------------------------------------------------------ current cell and selection

TGridRect TCustomGrid::Selection() const
{
    TGridRect r = GridRect(FAnchor, FCurrent);
    // With row select, the selection spans every scrollable column, whatever the anchor and the
    // current cell are.
    if (FOptions & goRowSelect) {
        r.Left = FFixedCols;
        r.Right = ColCount() - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value)
{
    const TGridRect v = GridRect(Value.TopLeft(), Value.BottomRight());
    auto inside = [this](Integer c, Integer r) { return c >= 0 && r >= 0 && c < ColCount() && r < RowCount(); };
    if (!inside(v.Left, v.Top) || !inside(v.Right, v.Bottom))
        throw EInvalidGridOperation(IndexError());
    // Moving the current cell to the new bottom right corner ends any edit on the cell being left.
    CurrentCellGate(v.BottomRight());
    // Ending the edit told the application, which may have changed the grid.
    if (!inside(v.Left, v.Top) || !inside(v.Right, v.Bottom))
        throw EInvalidGridOperation(IndexError());
    const TGridRect old = Selection();
    // The current cell lands on the bottom right corner of the selection. Unlike MoveCurrent, this
    // asks SelectCell nothing and does not scroll.
    FAnchor = v.TopLeft();
    FCurrent = v.BottomRight();
    SelectionMoved(old);
    if (FEditorMode)
        UpdateEdit();
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel)
{
    // Without a window there is nothing to repaint. Otherwise only the old and the new boxes are
    // invalidated.
    if (!HandleAllocated())
        return;
    const TGridRect sel = Selection();
    if (sel == OldSel)
        return;
    InvalidateRect(OldSel);
    InvalidateRect(sel);
}

void TCustomGrid::SetCol(Integer Value)
{
    if (Value != Col())
        FocusCell(Value, Row(), true);
}

void TCustomGrid::SetRow(Integer Value)
{
    if (Value != Row())
        FocusCell(Col(), Value, true);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor)
{
    // Moves and scrolls the cell into view, refreshes the editor, then raises Click, even when
    // SelectCell refused the move.
    MoveColRow(ACol, ARow, MoveAnchor, true);
    InvalidateEditor();
    Click();
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show)
{
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

// Order matters: the index check, then SelectCell's veto (a refusal returns without notice), then
// ending the edit, then checking again, because the application's handlers may have shrunk the
// grid.
void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        throw EInvalidGridOperation(IndexError());
    if (!SelectCell(ACol, ARow))
        return;
    // Leaving the cell ends its edit (an editor that always shows comes
    // back on the new cell).
    CurrentCellGate({ACol, ARow});
    if (ACol >= ColCount() || ARow >= RowCount())
        return;  // the grid changed while the edit ended
    const TGridRect oldSel = Selection();
    const TGridCoord oldCur = FCurrent;
    const bool moved = ACol != FCurrent.X || ARow != FCurrent.Y;
    FCurrent = {ACol, ARow};
    // The anchor follows the current cell unless range select is on and MoveAnchor is false, which
    // extends the selection.
    if (MoveAnchor || !(FOptions & goRangeSelect))
        FAnchor = FCurrent;
    if (Show)
        ClampInView(FCurrent);
    SelectionMoved(oldSel);
    if (moved) {
        InvalidateCell(oldCur.X, oldCur.Y);
        InvalidateCell(ACol, ARow);
    }
    if (FEditorMode)
        UpdateEdit();
}

// Without range select, moving the anchor moves the current cell. With it, only the anchor moves,
// and it is scrolled into view; the current cell stays put.
void TCustomGrid::MoveAnchor(TGridCoord NewAnchor)
{
    if (!(FOptions & goRangeSelect)) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
        return;
    }
    const TGridRect old = Selection();
    FAnchor = NewAnchor;
    ClampInView(NewAnchor);
    SelectionMoved(old);
}

bool TCustomGrid::SelectCell(Integer ACol, Integer ARow)
{
    // Every cell may be selected unless a descendant says otherwise.
    return true;
}

void TCustomGrid::ClampInView(TGridCoord Coord)
{
    // Before the window exists and while the grid has no width, there is no geometry to scroll by.
    if (!HandleAllocated() && Width() <= 0)
        return;
    const TGridDrawInfo& di = DrawInfo();
    TGridCoord tl = FTopLeft;
    // A fixed or outside coordinate leaves its axis alone. A cell before the top left cell becomes
    // the top left cell, and one past the last whole cell becomes the last whole cell. For
    // example, top row 1, last whole row 4 and target 7 give FirstShowing(7).
    if (Coord.X >= FFixedCols && Coord.X < ColCount()) {
        if (Coord.X < tl.X)
            tl.X = Coord.X;
        else if (Coord.X > di.Horz.LastFullVisibleCell)
            tl.X = FirstShowing(di.Horz, Coord.X);
    }
    if (Coord.Y >= FFixedRows && Coord.Y < RowCount()) {
        if (Coord.Y < tl.Y)
            tl.Y = Coord.Y;
        else if (Coord.Y > di.Vert.LastFullVisibleCell)
            tl.Y = FirstShowing(di.Vert, Coord.Y);
    }
    MoveTopLeft(tl.X, tl.Y);
}

// ------------------------------------------------------------ scrolling

void TCustomGrid::SetLeftCol(Integer Value)
{
    MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(Integer Value)
{
    MoveTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop)
{
    // The target is clamped to the scrollable cells and then capped by CalcMaxTopLeft; an
    // unchanged result does nothing and fires no TopLeftChanged.
    ALeft = std::max(FFixedCols, std::min(ALeft, ColCount() - 1));
    ATop = std::max(FFixedRows, std::min(ATop, RowCount() - 1));
    const TGridCoord target = CalcMaxTopLeft({ALeft, ATop}, DrawInfo());
    if (target == FTopLeft)
        return;
    FTopLeft = target;
    // The cache is dropped before UpdateScrollPos, so the bars read the geometry at the new top
    // left cell.
    InvalidateGeometry();
    UpdateScrollPos();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::TopLeftChanged()
{
    if (FEditorMode && FInplaceEdit != nullptr)
        InvalidateEditor();
}

// Turns a scroll code into a new top left index on one axis and leaves any overshoot to
// MoveTopLeft. For example, top row 3 with 5 whole rows in view and SB_PAGEDOWN gives 8, which is
// then capped so the last row still fills the view.
void TCustomGrid::ScrollMessage(bool Vertical, Word Code, Integer Pos)
{
    const Integer fixed = Vertical ? FFixedRows : FFixedCols;
    const Integer page = std::max<Integer>(Vertical ? VisibleRowCount() : VisibleColCount(), 1);
    const Integer cur = Vertical ? FTopLeft.Y : FTopLeft.X;
    Integer next = cur;
    switch (Code) {
    case SB_LINEUP: next = cur - 1; break;
    case SB_LINEDOWN: next = cur + 1; break;
    case SB_PAGEUP: next = cur - page; break;
    case SB_PAGEDOWN: next = cur + page; break;
    case SB_THUMBTRACK:
        // Dragging the thumb scrolls live only with goThumbTracking; otherwise only
        // SB_THUMBPOSITION on release moves the grid.
        if (!(FOptions & goThumbTracking))
            return;
        next = Pos;
        break;
    case SB_THUMBPOSITION: next = Pos; break;
    case SB_TOP: next = fixed; break;
    case SB_BOTTOM: next = Vertical ? RowCount() - 1 : ColCount() - 1; break;
    default: return;
    }
    next = std::max(next, fixed);
    if (Vertical)
        MoveTopLeft(FTopLeft.X, next);
    else
        MoveTopLeft(next, FTopLeft.Y);
}

void TCustomGrid::EndLayout()
{
    // Calls while the hold is already zero are ignored. Only the call that ends the last hold
    // brings the scroll range up to date, and only if something marked it stale.
    if (FLayoutHold > 0 && --FLayoutHold == 0 && FScrollRangeStale)
        UpdateScrollRange();
}

void TCustomGrid::UpdateScrollRange()
{
    // While layout is held, the work is only marked as stale and left for EndLayout.
    if (FLayoutHold > 0) {
        InvalidateGeometry();
        FScrollRangeStale = true;
        return;
    }
    FScrollRangeStale = false;
    // From no bars on: a shown bar narrows the client area, which may call
    // for the other one (bars are only added, so this settles).
    FVertBarShown = false;
    FHorzBarShown = false;
    // For example, a vertical bar narrows the view, which may call for a horizontal bar, which
    // lowers the view. Three passes cover both being added and a final pass that finds nothing
    // new.
    for (int pass = 0; pass < 3; ++pass) {
        InvalidateGeometry();
        const TGridDrawInfo& di = DrawInfo();
        const TGridCoord maxTL = CalcMaxTopLeft({ColCount() - 1, RowCount() - 1}, di);
        // A bar is needed when the top left cell could go past the fixed cells, that is, when the
        // scrollable cells do not all fit. A bar once shown stays shown within the loop.
        const bool needV = FVertBarShown || ((FScrollBars == ssVertical || FScrollBars == ssBoth) && maxTL.Y > FFixedRows);
        const bool needH = FHorzBarShown || ((FScrollBars == ssHorizontal || FScrollBars == ssBoth) && maxTL.X > FFixedCols);
        if (needV == FVertBarShown && needH == FHorzBarShown)
            break;
        FVertBarShown = needV;
        FHorzBarShown = needH;
    }
    InvalidateGeometry();
    // The new bars can shrink the view, so the top left cell is capped again.
    const TGridCoord clamped = CalcMaxTopLeft(FTopLeft, DrawInfo());
    if (!(clamped == FTopLeft)) {
        FTopLeft = clamped;
        InvalidateGeometry();
        Invalidate();
        TopLeftChanged();
    }
    LayoutWindow();
}

void TCustomGrid::UpdateScrollPos()
{
    if (!FWindow)
        return;
    const TGridDrawInfo& di = DrawInfo();
    const TGridCoord maxTL = CalcMaxTopLeft({ColCount() - 1, RowCount() - 1}, di);
    // The bars' handlers return at once while this flag is set, so setting the range and the value
    // here is not taken as a scroll by the user.
    FUpdatingScrollBars = true;
    if (QScrollBar* v = FWindow->VBar) {
        // The range runs from the first scrollable index to the largest top left cell, and never
        // drops below that first index.
        v->setRange(FFixedRows, std::max(maxTL.Y, FFixedRows));
        v->setPageStep(std::max<Integer>(VisibleRowCount(), 1));
        v->setValue(FTopLeft.Y);
    }
    if (QScrollBar* h = FWindow->HBar) {
        h->setRange(FFixedCols, std::max(maxTL.X, FFixedCols));
        h->setPageStep(std::max<Integer>(VisibleColCount(), 1));
        h->setValue(FTopLeft.X);
    }
    FUpdatingScrollBars = false;
}

// ------------------------------------------------------------ the window

void TCustomGrid::CreateWnd()
{
    // The frame and bars need the client widget's parent; a widget without one gets no frame, and
    // LayoutWindow and UpdateScrollPos then do nothing.
    TCustomControl::CreateWnd();
    QWidget* client = TWidgetBridge::Widget(this);
    QWidget* parent = client != nullptr ? client->parentWidget() : nullptr;
    if (parent == nullptr)
        return;
    FWindow = std::make_unique<TGridWindowParts>();
    auto* frame = new TGridFrameWidget(parent);
    FWindow->Frame = frame;
    // The lambda keeps `this`; the frame is owned through FWindow, which the grid resets in
    // DestroyWnd and in its destructor.
    frame->PaintOver = [this](QPainter* p) {
        TCanvas canvas;
        canvas.BeginPaint(p);
        PaintWindowFrame(&canvas);
        canvas.EndPaint();
    };
    auto makeBar = [&](Qt::Orientation o, bool vertical) {
        auto* bar = new QScrollBar(o, frame);
        bar->setFocusPolicy(Qt::NoFocus);
        // Each slider action becomes a scroll code and is sent to the grid as a scroll message,
        // with the position also cut to 16 bits in the word. The slider is then put back to the
        // grid's real top left cell, so a capped move or a drag without thumb tracking snaps back.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, vertical](int action) {
            if (FUpdatingScrollBars)
                return;
            Word code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            TWidgetBridge::Guard(this, [&] {
                Perform(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, Word(bar->sliderPosition())), bar->sliderPosition());
            });
            // The slider shows where the grid really is.
            bar->setSliderPosition(vertical ? FTopLeft.Y : FTopLeft.X);
        });
        // On release the position is sent as SB_THUMBPOSITION, which moves the grid even without
        // thumb tracking; the value is then set under the flag so it is not taken as a new action.
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar, vertical] {
            TWidgetBridge::Guard(this, [&] {
                Perform(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, Word(bar->sliderPosition())), bar->sliderPosition());
            });
            FUpdatingScrollBars = true;
            bar->setValue(vertical ? FTopLeft.Y : FTopLeft.X);
            FUpdatingScrollBars = false;
        });
        return bar;
    };
    FWindow->VBar = makeBar(Qt::Vertical, true);
    FWindow->HBar = makeBar(Qt::Horizontal, false);
    // The frame lies below the client widget, so the client paints over the inside of the frame.
    frame->stackUnder(client);
    UpdateScrollRange();
}

void TCustomGrid::DestroyWnd()
{
    FWindow.reset();
    TCustomControl::DestroyWnd();
}

// Puts the client widget inside the border and the scroll bars, the frame
// under it. Runs after anything that set the widget's geometry.
void TCustomGrid::LayoutWindow()
{
    QWidget* client = TWidgetBridge::Widget(this);
    if (client == nullptr || !FWindow || !FWindow->Frame)
        return;
    TGridFrameWidget* frame = FWindow->Frame;
    const Integer b = BorderWidth();
    const Integer sb = ScrollBarExtent();
    const TRect cr = ClientRect();
    // The frame is shown only when it has a border, a bar or a bottom reserve, and only while the
    // grid is visible.
    const bool framed = b > 0 || FVertBarShown || FHorzBarShown || FBottomReserve > 0;
    frame->Border = b;
    frame->setGeometry(Left(), Top(), std::max<Integer>(Width(), 0), std::max<Integer>(Height(), 0));
    frame->setVisible(framed && Visible());
    // Read right to left, the vertical bar stands at the left edge and the
    // horizontal one starts at the right.
    const Integer cx = b + (MirroredClient() && FVertBarShown ? sb : 0);
    // Right to left with a vertical bar, the client moves right by the bar's width: with a border
    // of 2 and a 16 pixel bar, it starts 18 pixels in.
    client->setGeometry(Left() + cx, Top() + b, cr.Width(), cr.Height() + FBottomReserve);
    if (QScrollBar* v = FWindow->VBar) {
        v->setGeometry(MirroredClient() ? b : b + cr.Width(), b, sb, cr.Height());
        v->setVisible(FVertBarShown);
    }
    if (QScrollBar* h = FWindow->HBar) {
        h->setLayoutDirection(MirroredClient() ? Qt::RightToLeft : Qt::LeftToRight);
        // The horizontal bar lies below the bottom reserve, not directly under the cells.
        h->setGeometry(cx, b + cr.Height() + FBottomReserve, cr.Width(), sb);
        h->setVisible(FHorzBarShown);
    }
    frame->update();
    UpdateScrollPos();
    if (MirroredClient())
        PlaceChildren();
    // The reserve is passed in client coordinates, as the band below the cells, or as an empty
    // rectangle when there is none.
    LayoutBottomReserve(FBottomReserve > 0 ? TRect{0, cr.Height(), cr.Width(), cr.Height() + FBottomReserve} : TRect{});
}

void TCustomGrid::SetBottomReserve(Integer Value)
{
    // Negative values become zero; a change drops the geometry cache and recomputes the bars,
    // since the reserve takes height from the cells.
    Value = std::max<Integer>(Value, 0);
    if (Value == FBottomReserve)
        return;
    FBottomReserve = Value;
    InvalidateGeometry();
    UpdateScrollRange();
    LayoutWindow();
}

// Unlike the rectangle given to LayoutBottomReserve, this one is in control coordinates and
// includes the border. For example, border 2, cell height 100 and a reserve of 20 give top 102 and
// bottom 122.
TRect TCustomGrid::BottomReserveRect() const
{
    if (FBottomReserve == 0)
        return {};
    const Integer b = BorderWidth();
    const TRect cr = ClientRect();
    const Integer cx = b + (MirroredClient() && FVertBarShown ? ScrollBarExtent() : 0);
    return {cx, b + cr.Height(), cx + cr.Width(), b + cr.Height() + FBottomReserve};
}

void TCustomGrid::InvalidateFrame()
{
    if (FWindow && FWindow->Frame)
        FWindow->Frame->update();
}

// Grabs the parent's pixels under the frame, so the client widget stacked above it is in the
// image; a hidden frame gives an empty image.
QImage TCustomGrid::GrabWindow() const
{
    if (!FWindow || !FWindow->Frame || !FWindow->Frame->isVisible())
        return {};
    QWidget* frame = FWindow->Frame;
    QWidget* parent = frame->parentWidget();
    return parent->grab(frame->geometry()).toImage();
}

void TCustomGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // A new size can change which bars are needed, so it recomputes them, which also lays out the
    // window; a mere move only lays it out.
    const bool sized = AWidth != Width() || AHeight != Height();
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (sized)
        UpdateScrollRange();
    else
        LayoutWindow();
}

void TCustomGrid::SetVisible(bool value)
{
    TCustomControl::SetVisible(value);
    LayoutWindow();
}

void TCustomGrid::SetEnabled(bool value)
{
    TCustomControl::SetEnabled(value);
    LayoutWindow();
}

void TCustomGrid::UpdateView()
{
    TCustomControl::UpdateView();
    LayoutWindow();
}

void TCustomGrid::Resize()
{
    // The cached geometry depends on the size, so it is dropped before the base class runs.
    InvalidateGeometry();
    TCustomControl::Resize();
}

void TCustomGrid::Loaded()
{
    TCustomControl::Loaded();
    UpdateScrollRange();
}

bool TCustomGrid::IsActiveControl() const
{
    TWinControl* active = nullptr;
    if (TCustomForm* form = GetParentForm())
        active = form->ActiveControl();
    else if (Focused())
        return true;
    return active != nullptr && (active == this || (FInplaceEdit != nullptr && active == static_cast<const TWinControl*>(FInplaceEdit)));
}

// ------------------------------------------------------------ invalidation

void TCustomGrid::PermuteRowHeights(Integer From, const std::vector<Integer>& Order)
{
    FRowHeights.Permute(From, Order);
    InvalidateGeometry();
}

void TCustomGrid::InvalidateRect(const TGridRect& ARect)
{
    // Grid cells are turned into pixels through BoxRect and mirrored for right to left; an empty
    // box repaints nothing.
    QWidget* w = TWidgetBridge::Widget(this);
    if (w == nullptr)
        return;
    TRect r = BoxRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
    if (MirroredClient())
        r = MirroredRect(ClientWidth(), r);
    if (!r.IsEmpty()) {
        EndDrawNow();
        TWidgetBridge::DropBacking(this);
        w->update(r.Left, r.Top, r.Width(), r.Height());
    }
}

void TCustomGrid::InvalidateCellInView(Integer ACol, Integer ARow)
{
    if (!HandleAllocated())
        return;
    const TGridDrawInfo& di = DrawInfo();
    // Fixed rows and columns always pass. Scrolled cells pass only from the top left cell to the
    // one after the last whole cell, because that one can show in part.
    if ((ARow >= di.Vert.FixedCellCount && (ARow < di.Vert.FirstGridCell || ARow > di.Vert.LastFullVisibleCell + 1)) ||
        (ACol >= di.Horz.FixedCellCount && (ACol < di.Horz.FirstGridCell || ACol > di.Horz.LastFullVisibleCell + 1)))
        return;
    InvalidateRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateRow(Integer ARow)
{
    // The row is repainted across every column, the fixed ones included.
    InvalidateRect({0, ARow, ColCount() - 1, ARow});
}

void TCustomGrid::InvalidateCol(Integer ACol)
{
    InvalidateRect({ACol, 0, ACol, RowCount() - 1});
}

// ------------------------------------------------------------ moving and deleting

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex)
{
    MoveLine(true, FromIndex, ToIndex);
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex)
{
    MoveLine(false, FromIndex, ToIndex);
}

// Moves a column (row) with its size; the current cell and the anchor travel
// with their cells, and the descendant moves its data (ColumnMoved, RowMoved).
void TCustomGrid::MoveLine(bool Cols, Integer FromIndex, Integer ToIndex)
{
    // The editor is hidden before anything moves. The sizes move first, then the current cell and
    // the anchor follow, then the descendant moves its data, and then the scroll range is updated.
    const Integer count = Cols ? ColCount() : RowCount();
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= count || ToIndex >= count)
        throw EInvalidGridOperation(IndexError());
    if (FromIndex == ToIndex)
        return;
    HideEdit();
    (Cols ? FColWidths : FRowHeights).Move(FromIndex, ToIndex);
    InvalidateGeometry();
    if (Cols) {
        FCurrent.X = MovedIndex(FCurrent.X, FromIndex, ToIndex);
        FAnchor.X = MovedIndex(FAnchor.X, FromIndex, ToIndex);
    } else {
        FCurrent.Y = MovedIndex(FCurrent.Y, FromIndex, ToIndex);
        FAnchor.Y = MovedIndex(FAnchor.Y, FromIndex, ToIndex);
    }
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    if (Cols)
        ColumnMoved(FromIndex, ToIndex);
    else
        RowMoved(FromIndex, ToIndex);
    UpdateScrollRange();
    Invalidate();
    if (FEditorMode)
        UpdateEdit();
}

void TCustomGrid::ColumnMoved(Integer FromIndex, Integer ToIndex)
{
}

void TCustomGrid::RowMoved(Integer FromIndex, Integer ToIndex)
{
}

void TCustomGrid::DeleteColumn(Integer ACol)
{
    // The column is moved to the end and then cut off. For example, with 5 columns, deleting
    // column 1 moves it to 4 and then leaves 4 columns; ColumnMoved lets the descendant shift its
    // data too.
    MoveColumn(ACol, ColCount() - 1);
    SetColCount(ColCount() - 1);
}

void TCustomGrid::DeleteRow(Integer ARow)
{
    MoveRow(ARow, RowCount() - 1);
    SetRowCount(RowCount() - 1);
}

void TCustomGrid::InsertRowsAt(Integer ARow, Integer Count)
{
    // ARow may equal RowCount, which appends rows. Bad arguments are ignored without an error.
    if (Count > 0 && ARow >= 0 && ARow <= RowCount())
        SpliceRows(ARow, Count);
}

void TCustomGrid::DeleteRowsAt(Integer ARow, Integer Count)
{
    // The count is capped to the rows from ARow on. For example, 10 rows, ARow 8 and Count 5
    // delete 2.
    Count = std::min(Count, RowCount() - ARow);
    if (Count > 0 && ARow >= 0)
        SpliceRows(ARow, -Count);
}

// A positive Delta inserts rows at ARow, and a negative one erases -Delta rows from there; the
// current cell, the anchor and the descendant's data follow.
void TCustomGrid::SpliceRows(Integer ARow, Integer Delta)
{
    // The editor's cell moves or goes: its text goes back first.
    if (FInplaceRow >= ARow)
        HideEdit();
    const Integer oldRows = RowCount();
    if (Delta > 0)
        FRowHeights.Insert(ARow, Delta);
    else
        FRowHeights.Erase(ARow, -Delta);
    // A row that went leaves the current cell (the anchor) on the last row.
    auto follow = [&](Integer& Y) {
        // For example, inserting 2 at row 3 moves row 3 to 5 and row 5 to 7. Deleting 2 at row 3
        // moves row 6 to 4, puts a deleted row 4 on the new last row, and leaves row 2 alone.
        if (Y >= ARow - std::min<Integer>(Delta, 0))
            Y += Delta;
        else if (Y >= ARow && Delta < 0)
            Y = RowCount() - 1;
    };
    follow(FCurrent.Y);
    follow(FAnchor.Y);
    if (Delta > 0)
        RowsInserted(ARow, Delta);
    else
        RowsDeleted(ARow, -Delta);
    SetCurrentRaw(FCurrent.X, FCurrent.Y);
    // Only the row count changed, so the column count passed is the current one.
    SizeChanged(ColCount(), oldRows);
    UpdateScrollRange();
    Invalidate();
    if (FEditorMode)
        UpdateEdit();
}

// ------------------------------------------------------------ TCustomDrawGrid

void TCustomDrawGrid::DrawCell(Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState)
{
    // Without a handler the cell gets nothing from this method.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomDrawGrid::SelectCell(Integer ACol, Integer ARow)
{
    // The cell may be selected unless the handler sets the flag to false.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomDrawGrid::ColumnMoved(Integer FromIndex, Integer ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(Integer FromIndex, Integer ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::TopLeftChanged()
{
    // The base runs first, so the editor is refreshed before the application hears of the scroll.
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

QString TCustomDrawGrid::GetEditMask(Integer ACol, Integer ARow)
{
    // The mask stays default-constructed unless the handler fills it.
    QString mask;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

QString TCustomDrawGrid::GetEditText(Integer ACol, Integer ARow)
{
    // The text stays default-constructed unless the handler fills it.
    QString text;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TCustomDrawGrid::SetEditText(Integer ACol, Integer ARow, const QString& Value)
{
    // Without a handler the edited text is dropped.
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}
