// TExStringGrid: what the grid does when its view changes. The wheel (rows
// moved or only scrolled, Ctrl+wheel zoom), middle-button panning, Zoom,
// the column widths kept in step with the grid's width, the top-left
// change, and the controls placed in cells, which follow their cells as the
// grid scrolls.

#include "grid/ExGrid.h"
#include "platform/StdControls.h"
#include "grid/features/ExGridPanels.h"

#include <cmath>

#include "grid/ExGridEditors.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"

// The static_cast compiles only because TExStringGrid derives from TExGridWheel, and it is correct
// only when this part belongs to a TExStringGrid object; the helpers below reach the grid's state
// only through it.
TExStringGrid& TExGridWheel::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridWheel::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Does nothing: Handled keeps the value its caller gave. GridWheelMessage passes true, so its
// OnMouseWheelDown/Up notice still goes out unless code that changes Handled runs here instead.
void TExGridWheel::MouseWheelDone(Integer RowDelta, bool& Handled) {}

// The grid's helpers that only this source uses.
struct TExStringGrid::TWheelSteps {
    // The common body of DoMouseWheelDown and DoMouseWheelUp; Down picks which program event and
    // which base grid method are used.
    static bool WheelStep(TExStringGrid& G, bool Down, TShiftState Shift, TPoint MousePos);
    static void StartPanning(TExStringGrid& G, TPoint At);
    static void StopPanning(TExStringGrid& G);
    static void PanStep(TExStringGrid& G);
    static void DrawPanMark(TExStringGrid& G);
    static void InvalidatePanMark(TExStringGrid& G);
};

namespace {

// The id of the panning timer. StartPanning sets it, PanMessage answers WM_TIMER only for this
// WParam, and StopPanning kills it.
constexpr UINT_PTR kPanTimer = 999;
// The slot of the neutral panning cursor. PanStep draws a new image only into the other slots.
constexpr TCursor kPanCursor = 8000;

// The panning cursors 8000 .. 8008: a ring with the arrows of the
// directions it scrolls in (V, H as the panning step reads them).
void InstallPanCursor(TCursor Index, Integer V, Integer H)
{
    // A 32 by 32 image whose fuchsia background is made transparent, so only the ring and the
    // arrows show.
    TBitmap image;
    image.SetWidth(32);
    image.SetHeight(32);
    TCanvas* c = image.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect(0, 0, 32, 32));
    image.SetTransparentColor(clFuchsia);
    image.SetTransparent(true);
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    // The ring, of radius 4 around the centre point (16, 16).
    c->Ellipse(TRect(12, 12, 20, 20));
    c->Brush()->SetColor(clBlack);
    // Draws a filled triangle whose centre lies 11 pixels from the middle in the direction (dx,
    // dy). For (0, -1): x = 16 and y = 5, with the base at y 9 and the tip at y 3, so the arrow
    // points up.
    auto arrow = [&](Integer dx, Integer dy) {
        const Integer x = 16 + dx * 11, y = 16 + dy * 11;
        if (dx == 0)
            c->Polygon({TPoint(x - 4, y - dy * 4), TPoint(x + 4, y - dy * 4), TPoint(x, y + dy * 2)});
        else if (dy == 0)
            c->Polygon({TPoint(x - dx * 4, y - 4), TPoint(x - dx * 4, y + 4), TPoint(x + dx * 2, y)});
        else
            c->Polygon({TPoint(x - dx * 5, y), TPoint(x, y - dy * 5), TPoint(x + dx * 2, y + dy * 2)});
    };
    // The neutral cursor (no direction) shows all four arrows.
    if (V == 0 && H == 0) {
        arrow(0, -1);
        arrow(0, 1);
        arrow(-1, 0);
        arrow(1, 0);
    } else {
        // H is passed as dx and V as dy. A negative V is upward, which matches PanStep, where v is
        // -1 when the pointer is above the origin.
        arrow(H, V);
    }
    // The hot spot is the ring's centre.
    Screen->SetCursorImage(Index, &image, {16, 16});
}

// Maps the signs of the panning step to a cursor slot. For example, (V 1, H 0) gives 8001 and (V
// -1, H 1) gives 8005. Slot 8000 is returned only when both are zero.
TCursor PanCursorFor(Integer V, Integer H)
{
    if (V == 0)
        return H == 0 ? 8000 : (H > 0 ? 8003 : 8002);
    if (H == 0)
        return V > 0 ? 8001 : 8004;
    if (V < 0)
        return H > 0 ? 8005 : 8006;
    return H > 0 ? 8007 : 8008;
}

} // namespace

// ------------------------------------------------------------ wheel

bool TExStringGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    return TExStringGrid::TWheelSteps::WheelStep(*this, true, Shift, MousePos);
}

bool TExStringGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    return TExStringGrid::TWheelSteps::WheelStep(*this, false, Shift, MousePos);
}

// In scroll mode, or with the wheel off, only the program's handler runs, and its Handled is the
// result; the base grid never moves. Otherwise the base grid moves the cell unless the handler
// claims the turn.
bool TExStringGrid::TWheelSteps::WheelStep(TExStringGrid& G, bool Down, TShiftState Shift, TPoint MousePos)
{
    if (G.FMouseActions->WheelAction() == waScroll || !G.EnableWheel()) {
        bool handled = false;
        if (Down ? bool(G.OnMouseWheelDown) : bool(G.OnMouseWheelUp))
            (Down ? G.OnMouseWheelDown : G.OnMouseWheelUp)(&G, Shift, MousePos, handled);
        return handled;
    }
    // Entering the next cell opens no editor while the wheel turns.
    const bool directEdit = G.FMouseActions->DirectEdit();
    // The DirectEdit setting is restored on the normal path and before the exception is passed on.
    G.FMouseActions->SetDirectEdit(false);
    bool result = true;
    // The program's handler has first say. The base grid's wheel handling runs only when the
    // handler leaves handled false. Otherwise result stays true.
    auto base = [&] {
        bool handled = false;
        if (Down ? bool(G.OnMouseWheelDown) : bool(G.OnMouseWheelUp))
            (Down ? G.OnMouseWheelDown : G.OnMouseWheelUp)(&G, Shift, MousePos, handled);
        if (!handled)
            result =
                Down ? G.TBaseGrid::DoMouseWheelDown(Shift, MousePos) : G.TBaseGrid::DoMouseWheelUp(Shift, MousePos);
    };
    try {
        // With row select and KeepHorizScroll, the left column is put back after the base step, so
        // the wheel moves rows without scrolling sideways. StartUpdate/ResetUpdate hide the step
        // in between.
        if ((G.Options() & goRowSelect) != 0 && G.FNavigation->KeepHorizScroll()) {
            G.StartUpdate();
            const Integer left = G.LeftCol();
            base();
            G.SetLeftCol(left);
            G.ResetUpdate();
        } else {
            const bool editing = G.EditMode;
            // An upward turn goes to the base grid only while the current cell is inside the grid;
            // a downward turn always does.
            if (Down || (G.Row() < G.RowCount() && G.Col() < G.ColCount()))
                base();
            // When the editor was open as the wheel turned, the focus comes back to the grid.
            if (editing && G.CanFocus())
                G.SetFocus();
        }
    } catch (...) {
        G.FMouseActions->SetDirectEdit(directEdit);
        throw;
    }
    G.FMouseActions->SetDirectEdit(directEdit);
    return result;
}

bool TExStringGrid::GridWheelMessage(TMessage& Message)
{
    // Returns false to leave the message to others: with wheelmsg zero, or while panning is on.
    if (wheelmsg == 0 || wheelpan)
        return false;
    const Integer delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    const TShiftState shift = KeysToShiftState(LOWORD(Message.WParam));
    // Ctrl plus the wheel zooms. A turn toward the user (negative delta) widens cells by
    // wheelscrl, and the other way narrows them; the cells are then sized to their content again.
    if (shift.Contains(ssCtrl) && IntelliZoom()) {
        Zoom(delta < 0 ? wheelscrl : -wheelscrl);
        AutoSizeCells(true, 4, 4);
        Message.Result = 1;
        return true;
    }
    // The message is taken (true) but nothing moves when the wheel is off or only a fixed row is
    // left.
    if (!EnableWheel() || (FixedRowAlways() && RowCount() == 1))
        return true;
    const TGridRect sel0 = Selection();
    // With every normal column (or row) hidden or gone there is no cell to
    // move to: the wheel only scrolls.
    const bool noCell = FixedCols() >= ColCount() || FixedRows() >= RowCount() - FixedFooters();
    const bool scroll = FMouseActions->WheelAction() == waScroll || noCell;
    // A WheelIncrement below 1 falls back to wheelscrl, and to at least 1. For example, increment
    // 0 and wheelscrl 3 give a step of 3.
    Integer step = FMouseActions->WheelIncrement();
    if (step < 1)
        step = std::max(wheelscrl, 1);
    Integer target = Row();
    // Scroll mode moves only the view. Down: with 100 rows, 20 visible and TopRow 78, a step of 3
    // stops at 80. Up: the step is cut to TopRow - FixedRows, so TopRow 2 with 1 fixed row goes to
    // 1.
    if (scroll) {
        if (delta < 0) {
            if (TopRow() < RowCount() - VisibleRowCount())
                SetTopRow(std::min(TopRow() + step, RowCount() - VisibleRowCount()));
        } else {
            step = std::min(step, TopRow() - FixedRows());
            if (TopRow() > FixedRows())
                SetTopRow(TopRow() - step);
        }
    } else {
        target = delta < 0 ? Row() + step : Row() - step;
    }
    // Keeps the target among the normal rows above the footers. With 1 fixed row, 10 rows and 1
    // footer the range is 1..8, so Row 7 plus 3 gives 8. The max keeps the bound valid when no
    // normal row is left.
    target = std::clamp(target, FixedRows(), std::max(FixedRows(), RowCount() - FixedFooters() - 1));
    // A current column left outside the grid (for example after columns went away) or among the
    // fixed columns is brought back to a normal column before rows move.
    if (!noCell && Col() > ColCount() - 1) {
        if (Row() > RowCount() - 1)
            FocusCell(ColCount() - 1, RowCount() - 1);
        else
            SetCol(ColCount() - 1);
    } else if (!noCell && Col() < FixedCols()) {
        SetCol(FixedCols());
    }
    Integer rowDelta = 0;
    // Paired with ResetUpdate below, so the row moves and view changes paint once, through
    // Invalidate.
    StartUpdate();
    if (target >= 0 && target < RowCount()) {
        if (FMouseActions->DisjunctRowSelect() && !scroll)
            ClearRowSelect();
        // Measured before SetRow, so it is the intended step. In scroll mode target starts at
        // Row(), so it stays zero unless the clamp moved it.
        rowDelta = target - Row();
        const Integer left = LeftCol();
        if (!scroll) {
            SetRow(target);
            // The row refused the move. Half the distance is tried, rounded to nearest (ties to
            // even under the default mode). Row 4 with target 8 tries 6; a target one row away
            // gives 0.5, which rounds to 0, so no second try is made.
            if (Row() != target) {
                // A refused row: move half the way and bring the view along.
                const Integer half = Integer(std::nearbyint((target - Row()) / 2.0));
                if (half != 0)
                    SetRow(Row() + half);
                if (TopRow() > FixedRows())
                    SetTopRow(TopRow() - 1);
            }
        }
        // As in WheelStep, row select with KeepHorizScroll keeps the left column where it was.
        if ((Options() & goRowSelect) != 0 && FNavigation->KeepHorizScroll())
            SetLeftCol(left);
    }
    ResetUpdate();
    Invalidate();
    bool handled = true;
    // The hook sees the row step and may clear handled to hold back the program's wheel event.
    MouseWheelDone(rowDelta, handled);
    // The program's wheel event fires here only when WheelIncrement is non-zero or disjunct row
    // select is on. Only with disjunct select does it get the real shift state and the mouse
    // position; otherwise it gets an empty shift and (0, 0). The h it returns is not read.
    if ((FMouseActions->WheelIncrement() != 0 || FMouseActions->DisjunctRowSelect()) && handled) {
        Message.Result = 1;
        const bool disjunct = FMouseActions->DisjunctRowSelect();
        const TShiftState s = disjunct ? shift : TShiftState();
        const TPoint pos = disjunct ? PointFromLParam(Message.LParam) : TPoint{0, 0};
        bool h = false;
        if (delta < 0 ? bool(OnMouseWheelDown) : bool(OnMouseWheelUp))
            (delta < 0 ? OnMouseWheelDown : OnMouseWheelUp)(this, s, pos, h);
    }
    const TGridRect sel = Selection();
    // SelectionChanged fires once, and only when the selection differs from the one before the
    // turn.
    if (!(sel == sel0))
        SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
    // With the search footer shown and the view at its last page, the bottom rows are kept above
    // the search panel.
    if (FSearchFooter->Visible() && TopRow() == RowCount() - VisibleRowCount())
        KeepRowsAboveSearchPanel();
    return true;
}

// ------------------------------------------------------------ panning

bool TExStringGrid::PanMessage(TMessage& Message)
{
    // Routes the messages that start, feed and end panning. True means the message was used up.
    switch (Message.Msg) {
    // The middle button toggles panning. It starts only with a wheel message in place, IntelliPan
    // not ipNone, and at least one normal row.
    case WM_MBUTTONDOWN:
        if (wheelpan) {
            TExStringGrid::TWheelSteps::StopPanning(*this);
            return true;
        }
        if (wheelmsg != 0 && IntelliPan() != ipNone && RowCount() > FixedRows()) {
            TExStringGrid::TWheelSteps::StartPanning(*this, PointFromLParam(Message.LParam));
            return true;
        }
        return false;
    case WM_LBUTTONDOWN:
    // Any other click or key press while panning ends it, and that message is swallowed.
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
        if (wheelpan) {
            TExStringGrid::TWheelSteps::StopPanning(*this);
            return true;
        }
        return false;
    case WM_TIMER:
        if (wheelpan && Message.WParam == WPARAM(kPanTimer)) {
            TExStringGrid::TWheelSteps::PanStep(*this);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Sets up what StopPanning undoes: the cursor saved in prevcurs, the timer (about every 10 ms,
// only with a window handle), the mouse capture, and the application's hint setting saved in
// FPanHints.
void TExStringGrid::TWheelSteps::StartPanning(TExStringGrid& G, TPoint At)
{
    InstallPanCursor(kPanCursor, 0, 0);
    G.prevcurs = G.Cursor();
    G.TControl::SetCursor(kPanCursor);
    G.wheelpan = true;
    if (G.HandleAllocated())
        SetTimer(G.Handle(), kPanTimer, 10);
    G.wheelpanpos = At;
    G.SetMouseCapture(true);
    if (Application != nullptr) {
        Application->CancelHint();
        G.FPanHints = Application->ShowHint();
        Application->SetShowHint(false);
    }
    // The mark is painted straight onto the canvas rather than in a paint cycle, so
    // InvalidatePanMark is needed to wipe it.
    TWheelSteps::DrawPanMark(G);
}

void TExStringGrid::TWheelSteps::StopPanning(TExStringGrid& G)
{
    // Undoes StartPanning in reverse, then repaints the cells under the mark to remove it.
    G.SetMouseCapture(false);
    if (G.HandleAllocated())
        KillTimer(G.Handle(), kPanTimer);
    G.TControl::SetCursor(G.prevcurs);
    if (Application != nullptr)
        Application->SetShowHint(G.FPanHints);
    G.wheelpan = false;
    TWheelSteps::InvalidatePanMark(G);
}

void TExStringGrid::TWheelSteps::InvalidatePanMark(TExStringGrid& G)
{
    // The same 32 by 32 square from wheelpanpos that DrawPanMark paints into (its ring spans
    // 4..28).
    const TRect r(G.wheelpanpos.X, G.wheelpanpos.Y, G.wheelpanpos.X + 32, G.wheelpanpos.Y + 32);
    // Only cells from LeftCol/TopRow up to one column and one row past the visible count are
    // tested. Each cell that overlaps the square, edges excluded, is invalidated.
    for (Integer c = G.LeftCol(); c < std::min(G.ColCount(), G.LeftCol() + G.VisibleColCount() + 1); ++c)
        for (Integer row = G.TopRow(); row < std::min(G.RowCount(), G.TopRow() + G.VisibleRowCount() + 1); ++row) {
            const TRect cr = G.CellRect(c, row);
            if (cr.Left < r.Right && r.Left < cr.Right && cr.Top < r.Bottom && r.Top < cr.Bottom)
                G.InvalidateCell(c, row);
        }
}

void TExStringGrid::TWheelSteps::DrawPanMark(TExStringGrid& G)
{
    // The origin mark: a ring with the arrows of the directions panned.
    TCanvas* c = G.Canvas();
    // wheelpanpos, the point of the middle click, is the top-left corner of the mark, so the mark
    // sits below and to the right of it.
    const Integer x = G.wheelpanpos.X, y = G.wheelpanpos.Y;
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(clWhite);
    c->Ellipse(TRect(x + 4, y + 4, x + 28, y + 28));
    c->Brush()->SetColor(clBlack);
    // The vertical pair of arrows is drawn unless panning is horizontal only, and the horizontal
    // pair unless it is vertical only.
    const bool vert = G.IntelliPan() != ipHorizontal, horz = G.IntelliPan() != ipVertical;
    if (vert) {
        c->Polygon({TPoint(x + 12, y + 12), TPoint(x + 20, y + 12), TPoint(x + 16, y + 7)});
        c->Polygon({TPoint(x + 12, y + 20), TPoint(x + 20, y + 20), TPoint(x + 16, y + 25)});
    }
    if (horz) {
        c->Polygon({TPoint(x + 12, y + 12), TPoint(x + 12, y + 20), TPoint(x + 7, y + 16)});
        c->Polygon({TPoint(x + 20, y + 12), TPoint(x + 20, y + 20), TPoint(x + 25, y + 16)});
    }
}

void TExStringGrid::TWheelSteps::PanStep(TExStringGrid& G)
{
    if (G.IntelliPan() == ipNone)
        return;
    const TPoint p = G.ScreenToClient(GetCursorPos());
    // A dead zone of 5 pixels around the origin. With an origin Y of 100, a pointer at 94 gives v
    // = -1, at 103 gives 0, and at 106 gives 1.
    Integer v = p.Y < G.wheelpanpos.Y - 5 ? -1 : (p.Y > G.wheelpanpos.Y + 5 ? 1 : 0);
    Integer h = p.X < G.wheelpanpos.X - 5 ? -1 : (p.X > G.wheelpanpos.X + 5 ? 1 : 0);
    if (G.IntelliPan() == ipHorizontal)
        v = 0;
    if (G.IntelliPan() == ipVertical)
        h = 0;
    const TCursor cursor = PanCursorFor(v, h);
    // A direction's image is drawn into its slot again on every tick that moves.
    if (cursor != kPanCursor)
        InstallPanCursor(cursor, v, h);
    const TGridRect sel0 = G.Selection();
    // The last normal row above the footers and the last normal column left of the right fixed
    // columns. The max keeps each at least the first normal one.
    const Integer lastRow = std::max(G.FixedRows(), G.RowCount() - G.FixedFooters() - 1);
    const Integer lastCol = std::max(G.FixedCols(), G.ColCount() - G.FixedRightCols() - 1);
    // A current cell outside the normal area is pulled into it first, so the step starts from a
    // valid cell.
    if (G.Row() < G.FixedRows() || G.Row() > lastRow)
        G.SetRow(std::clamp(G.Row(), G.FixedRows(), lastRow));
    if (G.Col() < G.FixedCols() || G.Col() > lastCol)
        G.SetCol(std::clamp(G.Col(), G.FixedCols(), lastCol));
    // The old mark is wiped before the view moves under it; it is drawn again below.
    if (v != 0 || h != 0)
        TWheelSteps::InvalidatePanMark(G);
    // Scroll mode moves the view by one column or row per tick, never past the last full page.
    // Otherwise the current cell moves one step per tick within the normal area.
    if (G.FMouseActions->WheelAction() == waScroll) {
        if (h != 0)
            G.SetLeftCol(std::clamp(G.LeftCol() + h, G.FixedCols(),
                                    std::max(G.FixedCols(), G.ColCount() - G.VisibleColCount())));
        if (v != 0)
            G.SetTopRow(
                std::clamp(G.TopRow() + v, G.FixedRows(), std::max(G.FixedRows(), G.RowCount() - G.VisibleRowCount())));
    } else {
        if (h != 0)
            G.SetCol(std::clamp(G.Col() + h, G.FixedCols(), lastCol));
        if (v != 0)
            G.SetRow(std::clamp(G.Row() + v, G.FixedRows(), lastRow));
    }
    G.TControl::SetCursor(cursor);
    TWheelSteps::DrawPanMark(G);
    const TGridRect sel = G.Selection();
    if (!(sel == sel0))
        G.SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
}

// ------------------------------------------------------------ zoom

void TExGridWheel::Zoom(Integer Delta)
{
    TExStringGrid& G = Grid();
    // The zoom factor stays within -10..10. A step that would leave that range is dropped whole: a
    // factor of 9 with Delta 3 changes nothing.
    const Integer next = G.ZoomFactor() + Delta;
    if (next < -10 || next > 10)
        return;
    G.FScrollLock = true;
    G.SetZoomFactor(next);
    // Every column width and row height changes by Delta pixels. Zero sizes (hidden) are skipped,
    // as are sizes that would fall to 0 or below, so those stop growing in step.
    for (Integer c = 0; c < G.ColCount(); ++c)
        if (G.ColWidths(c) > 0 && G.ColWidths(c) + Delta > 0)
            G.SetColWidths(c, G.ColWidths(c) + Delta);
    for (Integer r = 0; r < G.RowCount(); ++r)
        if (G.RowHeights(r) > 0 && G.RowHeights(r) + Delta > 0)
            G.SetRowHeights(r, G.RowHeights(r) + Delta);
    G.FScrollLock = false;
    // Proportional scroll bars are brought up to date only after all sizes have changed.
    if (G.ScrollProportional()) {
        G.UpdateProportionalVScroll();
        G.UpdateProportionalHScroll();
    }
    G.Invalidate();
}

// Records the base that SynchColumnsWithWidth scales from. Until it has run (empty record or
// FOldSize not above 0), synching does nothing.
void TExGridWheel::InitOrigColSizes()
{
    TExStringGrid& G = Grid();
    G.FOrigColSizes->Clear();
    for (Integer c = 0; c < G.ColCount(); ++c)
        G.FOrigColSizes->Add(G.ColWidths(c));
    G.FOldSize = G.Width();
}

void TExGridWheel::SynchColumnsWithWidth()
{
    TExStringGrid& G = Grid();
    if (G.FOldSize <= 0 || !G.FColumnSize->SynchWithGrid() || G.FOrigColSizes->Count() == 0)
        return;
    G.HideInplaceEdit();
    // The widths recorded with FOldSize scaled to the new width; taken from
    // the record each time, so that sizes going back and forth do not drift
    // and a size message that keeps the width keeps the columns.
    const double factor = double(G.Width()) / double(G.FOldSize);
    const bool normalOnly = G.FColumnSize->SynchNormalCellsOnly();
    const Integer from = normalOnly ? G.FixedCols() : 0;
    // With SynchNormalCellsOnly, the fixed columns on the left and on the right keep their widths.
    const Integer to = normalOnly ? G.ColCount() - G.FixedRightCols() - 1 : G.ColCount() - 1;
    G.BeginLayout();
    // The loop is also bounded by the record, so columns added after InitOrigColSizes keep their
    // widths. Negative recorded widths are skipped.
    for (Integer c = std::max<Integer>(from, 0); c <= to && c < G.FOrigColSizes->Count(); ++c) {
        const Integer recorded = G.FOrigColSizes->Items(c);
        if (recorded >= 0)
            G.SetColWidths(c, Integer(std::trunc(recorded * factor)));
    }
    G.EndLayout();
}

// ------------------------------------------------------------ top-left change

void TExStringGrid::TopLeftChanged()
{
    // The base grid's handling comes first; the steps below react to the new top-left.
    TBaseGrid::TopLeftChanged();
    // The thin scroll controls show where the view went.
    if (vscrlctrl != nullptr)
        vscrlctrl->Invalidate();
    if (hscrlctrl != nullptr)
        hscrlctrl->Invalidate();
    // A selection rectangle spanning several rows is drawn over many cells, so the whole grid is
    // repainted.
    if (SelectionRectangle() && Selection().Top != Selection().Bottom)
        Invalidate();
    // A fixed or tiled background bitmap, or a gradient, does not move with the cells, so the
    // whole grid is repainted.
    if (FBackGround != nullptr && !FBackGround->Bitmap()->Empty()
        && (FBackGround->Display == bdFixed || FBackGround->Display == bdTile))
        Invalidate();
    else if ((FBackGround->Display == bdGradientHorz || FBackGround->Display == bdGradientVert)
             && FBackGround->ColorTo != clNone)
        Invalidate();
    // Non-text in-place editors are hidden when the view scrolls.
    if (EditMode && EditControl != edNormal && !IsTextEditor(EditControl))
        HideInplaceEdit();
    if (FFloatingFooter->Visible())
        UpdateFooter();
    // Moves the cell controls to their cells' new places without rebuilding the list.
    CellControlsUpdate(false);
    FOldLeftCol = LeftCol();
    FOldTopRow = TopRow();
    // FSyncedScroll on the other grid makes its own TopLeftChanged skip this block, so the two
    // grids do not echo scrolls back and forth. A position beyond the other grid's size is not
    // passed on.
    if (auto* other = dynamic_cast<TExStringGrid*>(FSyncGrid->Grid()); other != nullptr && !FSyncedScroll) {
        other->FSyncedScroll = true;
        if (FSyncGrid->ScrollVertical() && TopRow() < other->RowCount())
            other->SetTopRow(TopRow());
        if (FSyncGrid->ScrollHorizontal() && LeftCol() < other->ColCount())
            other->SetLeftCol(LeftCol());
        other->FSyncedScroll = false;
    }
}

// ------------------------------------------------------------ cell controls

TControl* TExGridWheel::CellControls(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    // Reads only existing properties; a cell without them has no control, and none are created.
    const TCellProperties* p = G.PropsOf(ACol, ARow);
    return p != nullptr ? p->Control() : nullptr;
}

void TExGridWheel::SetCellControls(Integer ACol, Integer ARow, TControl* Value)
{
    TExStringGrid& G = Grid();
    // The control list is keyed by the real row index, while the cell properties are looked up by
    // ARow.
    const Integer real = G.RealRowIndex(ARow);
    const Integer at = G.FControlList->ControlIndex(ACol, real);
    // Properties are created only when a control is set; clearing uses the existing ones.
    TCellProperties* props = Value != nullptr ? G.GetCellProperties(ACol, ARow) : G.PropsOf(ACol, ARow);
    if (Value == nullptr) {
        if (at >= 0)
            G.FControlList->RemoveControl(at);
        if (props != nullptr)
            props->SetControl(nullptr);
        return;
    }
    // Any earlier entry for the cell is removed, so the list holds one entry per cell.
    if (at >= 0)
        G.FControlList->RemoveControl(at);
    // The count grows only when the cell had no control before.
    if (props->Control() == nullptr)
        ++G.FNumCellControls;
    G.FControlList->AddControl(ACol, real, Value);
    props->SetControl(Value);
    Value->SetParent(&G);
    const TRect r = G.CellRect(G.RealToDisplCol(ACol), ARow);
    // The control starts one pixel up and to the left of the cell and is one pixel larger each
    // way. A cell rect of (100, 20, 180, 40) gives left 99, top 19, width 81 and height 21.
    Value->SetBounds(r.Left - 1, r.Top - 1, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
}

void TExGridWheel::CellControlsUpdate(bool RebuildList)
{
    TExStringGrid& G = Grid();
    if (!G.HandleAllocated())
        return;
    // A rebuild scans every cell, hidden columns included (ColCount + FNumHidden), and fills the
    // list again from the cell properties.
    if (RebuildList) {
        G.FControlList->Clear();
        for (Integer r = 0; r < G.RowCount(); ++r)
            for (Integer c = 0; c < G.ColCount() + G.FNumHidden; ++c)
                if (TControl* ctl = CellControls(c, r))
                    G.FControlList->AddControl(c, G.RealRowIndex(r), ctl);
    }
    // The in-cell scroll bar stays on its cell's right edge, or goes with
    // the cell out of view.
    if (G.FScrollBar != nullptr && G.FScrollBar->Visible()) {
        const TRect R = G.CellRect(G.FScrollCol, G.FScrollRow);
        const Integer lw = G.GridLineWidth();
        // Out of view, the scroll bar keeps its place but gets zero height. In view, it is set
        // inside the grid lines.
        if (!G.CellInView(G.FScrollCol, G.FScrollRow))
            G.FScrollBar->SetBounds(G.FScrollBar->Left(), G.FScrollBar->Top(), G.FScrollBar->Width(), 0);
        else
            G.FScrollBar->SetBounds(R.Right - G.FScrollBar->Width() - lw, R.Top + lw, G.FScrollBar->Width(),
                                    R.Bottom - R.Top - 2 * lw);
    }
    // Nothing more to do when no cell has a control.
    if (G.FNumCellControls == 0 && G.FControlList->Count() == 0)
        return;
    for (Integer i = 0; i < G.FControlList->Count(); ++i) {
        const TControlItem* it = G.FControlList->Control(i);
        TControl* ctl = it->Object();
        if (ctl == nullptr)
            continue;
        const bool hidden = G.IsHiddenColumn(it->X()) || G.IsHiddenRow(it->Y());
        // The list holds real column and real row indices; they are turned into display positions
        // here.
        const Integer c = G.RealToDisplCol(it->X());
        const Integer r = G.DisplRowIndex(it->Y());
        const bool normal = c >= G.FixedCols() && r >= G.FixedRows();
        // The bounds allow one column and one row past the visible count, so a partly shown
        // control still gets placed.
        const bool outside = hidden || c < G.LeftCol() || c > G.LeftCol() + G.VisibleColCount() || r < G.TopRow()
                             || r > G.TopRow() + G.VisibleRowCount() || r >= G.RowCount() || c >= G.ColCount();
        if (outside) {
            // A control out of view in a fixed cell is hidden only when its row or column is
            // hidden; otherwise it is left as it was.
            if (normal || hidden)
                ctl->SetVisible(false);
            continue;
        }
        const TRect cr = G.CellRect(c, r);
        ctl->SetBounds(cr.Left - 1, cr.Top - 1, cr.Right - cr.Left + 1, cr.Bottom - cr.Top + 1);
        ctl->SetVisible(true);
        if (normal) {
            // One pixel wider and back: the control lays itself out again.
            ctl->SetWidth(ctl->Width() + 1);
            ctl->SetWidth(ctl->Width() - 1);
            ctl->Invalidate();
        }
    }
}

// The page size is the row's height and the range is the text's height. For example, a 20-pixel
// row holding 60 pixels of text scrolls through three pages.
void TExStringGrid::UpdateAutoRangeScrollBar(Integer ACol, Integer ARow)
{
    if (!HasAutoRangeScrollBar(ACol, ARow))
        return;
    TScrollProp prop;
    prop.PageSize = RowHeights(ARow);
    prop.Range = GetCellTextSize(ACol, ARow, true, true).Y;
    SetScrollProp(ACol, ARow, prop);
}
