// TExStringGrid: the mouse moving over the grid and leaving it. Movement
// tracks the hover highlights (hover row, fixed cells, list-view header,
// cell buttons), extends row and column selections started from the fixed
// cells, sizes fixed columns and rows, chooses the select mode of the next
// press and the cursor, reports sizing and withdraws a cell hint when the
// mouse reaches another cell. CalcSizingState lets the application veto
// the sizing of a border.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGridCellGraphic.h"
#include "platform/Form.h"
#include "grid/input/HTMLHintWindow.h"
#include "platform/Messages.h"
#include "platform/StdControls.h"

// The grid's helpers that only this source uses.
struct TExStringGrid::THoverSteps {
    // Handles one mouse move in a fixed order. It updates hover highlights, the in-cell scroll
    // bar, drag selection and fixed-border sizing lines, then picks the next press mode and
    // cursor. It withdraws hints and balloons, then calls the base grid, then reports sizing and
    // any selection change. SetCursorByGrid saves the application's cursor in FOldCursor once and
    // sets FCursorSetByGrid; MouseMove restores that cursor when no step claims it. The in-cell
    // scroll bar is created on the first cell that needs one. FScrollCol and FScrollRow tell its
    // scroll handler which cell it drives. CMMouseLeave clears the hover state and repaints the
    // cells it marked.
    static void SetCursorByGrid(TExStringGrid& G, TCursor Value);
    // Lays the in-cell scroll bar over the cell (displayed column) when its
    // content is taller than the cell; hides it over a cell without one.
    static void PlaceCellScrollBar(TExStringGrid& G, Integer ACol, Integer ARow, bool Valid);
    // The bar dragged, stepped or paged: the cell's content follows.
    static void CellScrollBarScroll(TExStringGrid& G, TScrollCode Code, Integer& Pos);
};

void TExStringGrid::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // Under RangeSelectAndEdit, a move with the button down turns goEditing off, so the drag
    // selects instead of editing.
    if (FMouseDownMove && FMouseActions->RangeSelectAndEdit() && (Options() & goEditing) != 0 && !EditMode)
        SetOptions(Options() & ~TGridOptions(goEditing));
    // Snapshot taken for comparison at the end. Any change to the selection during this move is
    // reported once through SelectionChanged.
    const TGridRect sel0 = Selection();
    if (SelectionRectangle() && GridState() == gsSelecting && !(FSizeSelection == Selection()))
        FSizeSelection = Selection();

    // A press on the selection followed by a move starts an OLE drag.
    if (FSelectionClick && StartOleDragFromMouse(Shift, X, Y))
        return;
    Integer ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const bool valid = ACol >= 0 && ARow >= 0;
    const bool designing = IsDesigning();

    // Both the new and the previous hover row are repainted. The previous row is skipped when it
    // is -1 or no longer within the row count.
    if (valid && !designing && FHoverRow && ARow != FHoverRowIdx) {
        const Integer old = FHoverRowIdx;
        FHoverRowIdx = ARow;
        RepaintRow(ARow);
        if (old >= 0 && old < RowCount())
            RepaintRow(old);
    }
    if (!designing)
        THoverSteps::PlaceCellScrollBar(*this, ACol, ARow, valid);

    // A cell in a fixed row or fixed column. Negative coordinates, as off the grid, never count.
    auto inFixed = [this](Integer c, Integer r) {
        return c >= 0 && r >= 0 && (r < FixedRows() || c < FixedCols());
    };
    // The hovered position is stored even when it is not fixed. Leaving a fixed cell for a normal
    // one therefore still repaints the fixed cell once.
    if (HoverFixedCells() != hfNone && !FNoMouseLeave) {
        const TPoint old{FHoverFixedX, FHoverFixedY};
        FHoverFixedX = ACol;
        FHoverFixedY = ARow;
        if (old.X != ACol || old.Y != ARow) {
            if (inFixed(old.X, old.Y))
                RepaintCell(old.X, old.Y);
            if (inFixed(ACol, ARow))
                RepaintCell(ACol, ARow);
        }
    }
    // In the list-view look, a separate hot cell is tracked: the old and the new cell are each
    // repainted only if fixed.
    if (FLook == glListView && (FHotFixedCell.X != ACol || FHotFixedCell.Y != ARow)) {
        if (inFixed(FHotFixedCell.X, FHotFixedCell.Y))
            RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
        FHotFixedCell = {ACol, ARow};
        if (inFixed(ACol, ARow))
            RepaintCell(ACol, ARow);
    }

    // The cell button or expand glyph under the mouse.
    {
        const Integer rc = valid ? RealColIndex(ACol) : -1;
        // Counts as over a control only inside the button or expand rectangle of a cell that has
        // one. The checks use the real column and the rectangles use the displayed one.
        const bool over = valid
                          && ((HasButton(rc, ARow) && PtInRect(GetButtonRect(ACol, ARow), TPoint(X, Y)))
                              || (HasExpand(rc, ARow) && PtInRect(GetExpandRect(ACol, ARow), TPoint(X, Y))));
        // Only a change of the hovered button cell repaints, both the old cell and the new one.
        // Leaving every button repaints the last one and clears the mark.
        if (over) {
            if (FHoverButton.X != ACol || FHoverButton.Y != ARow) {
                if (FHoverButton.X != -1)
                    RepaintCell(FHoverButton.X, FHoverButton.Y);
                FHoverButton = {ACol, ARow};
                RepaintCell(ACol, ARow);
            }
        } else if (FHoverButton.X != -1) {
            RepaintCell(FHoverButton.X, FHoverButton.Y);
            FHoverButton = {-1, -1};
        }
    }

    // A row or column selection dragged from the fixed cells.
    bool scrolledUp = false;
    // A row drag anchored at FMouseSelectStart selects whole rows between the anchor and the
    // mouse, clamped to the rows after the fixed ones. For example, with 1 fixed row, anchor 5 and
    // the mouse over row 2, rows 2 to 5 are selected.
    if (FMouseSelectStart != -1 && FMouseActions->RowSelect() && FMouseSelectMode == msRow) {
        if (ARow >= FixedRows() && ARow <= RowCount() - FixedFooters()) {
            const Integer s = FMouseSelectStart;
            const Integer r = std::max(FixedRows(), std::min(ARow, RowCount() - 1));
            SetSelectionEx(r > s ? TGridRect{FixedCols(), s, ColCount() - 1, r}
                                 : TGridRect{FixedCols(), r, ColCount() - 1, s});
        }
        // Near the bottom edge each move scrolls one row down. Over the first row it scrolls up,
        // and scrolledUp keeps row mode available below although the mouse is then over a fixed
        // row.
        if (Y > Height() - 4 && TopRow() + VisibleRowCount() < RowCount())
            TCustomGrid::SetTopRow(TopRow() + 1);
        if (FixedRows() > 0 && RowCount() > 0 && Y < RowHeights(0) && TopRow() > FixedRows()) {
            TCustomGrid::SetTopRow(TopRow() - 1);
            scrolledUp = true;
        }
    }
    // Column drag: the columns between the anchor and the hovered one are selected, with the
    // hovered column raised to at least the first non-fixed column.
    if (FMouseSelectStart != -1 && FMouseActions->ColSelect() && FMouseSelectMode == msColumn && ACol >= 0) {
        const Integer s = FMouseSelectStart;
        const Integer c = std::max(FixedCols(), ACol);
        SetSelectionEx(ACol > s ? TGridRect{s, FixedRows(), c, RowCount() - 1}
                                : TGridRect{c, FixedRows(), s, RowCount() - 1});
    }

    // The right border of a fixed column, the bottom border of a fixed row.
    FSizeFixed = valid && !designing && FixedBorderAt(true, X) >= 0 && FMouseActions->SizeFixedCol();
    // While a fixed column is being resized, the line is drawn again at its old x before it is
    // drawn at the new one, and the new x is stored for the next move.
    if (FSizingFixed) {
        DrawColSizingLine(FSizeFixedX);
        FSizeFixedX = X;
        DrawColSizingLine(X);
    }
    // The same border test applies to the bottom edge of a fixed row, and it feeds the row sizing
    // line below.
    FSizeFixedR = valid && !designing && FixedBorderAt(false, Y) >= 0 && FMouseActions->SizeFixedRow();
    if (FSizingFixedR) {
        DrawRowSizingLine(FSizeFixedY);
        FSizeFixedY = Y;
        DrawRowSizingLine(Y);
    }

    bool cursorChosen = false;
    if (!designing) {
        // Sizing by the base grid is noted in ColSized and Rowsized. OnColumnMove or OnRowMove is
        // asked again on every move step and can cancel the move in progress.
        if (GridState() == gsColSizing)
            ColSized = true;
        if (GridState() == gsRowSizing)
            Rowsized = true;
        if (GridState() == gsColMoving && OnColumnMove) {
            bool allow = true;
            OnColumnMove(this, Movecell, allow);
            if (!allow)
                CancelTracking();
        }
        if (GridState() == gsRowMoving && OnRowMove) {
            bool allow = true;
            OnRowMove(this, Movecell, allow);
            if (!allow)
                CancelTracking();
        }
        // Enhanced move feedback starts only once the mouse has left the click point, and never
        // while a fixed border is being sized.
        if ((GridState() == gsRowMoving || GridState() == gsColMoving) && RowCount() > 1
            && (X != Clickposx || Y != Clickposy) && EnhRowColMove() && !FSizingFixed && !FSizingFixedR)
            EnhancedMoveFeedback(X, Y, ACol, ARow);
        // What a press here would do.
        FMouseSelectMode = msNormal;
        // Later checks win. All-select over the corner fixed cells overrides resize, column mode
        // over fixed rows overrides both, and row mode over fixed columns overrides every earlier
        // mode. The last two apply only away from a sizing border.
        if (SelectionResizer() && SelectionRectangle() && OnSelectionResizer(X, Y))
            FMouseSelectMode = msResize;
        if (valid && ARow < FixedRows() && ACol < FixedCols() && FMouseActions->AllSelect())
            FMouseSelectMode = msAll;
        if (ARow >= 0 && ARow < FixedRows() && ACol >= FixedCols() && FMouseActions->ColSelect()
            && !IsOnSizingBorder(X, Y))
            FMouseSelectMode = msColumn;
        // With a floating footer kept as the fixed last row, that row cannot start a row
        // selection: an f of 2 limits ARow to RowCount - 2.
        const Integer f = FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow ? 2 : 1;
        if (ACol >= 0 && ACol < FixedCols() && ARow >= 0 && ARow <= RowCount() - f
            && (ARow >= FixedRows() || scrolledUp) && FMouseActions->RowSelect() && !IsOnSizingBorder(X, Y))
            FMouseSelectMode = msRow;
        // A select mode shows its cursor, except while a column or row is being sized.
        if (FMouseSelectMode != msNormal && GridState() != gsColSizing && GridState() != gsRowSizing) {
            cursorChosen = true;
            Invokedchange = true;
            // The platform's nearest shapes stand for the grid's own select
            // cursors: an arrow for columns and rows, a cross for all.
            THoverSteps::SetCursorByGrid(*this, FMouseSelectMode == msAll || FMouseSelectMode == msResize ? crCross
                                                                                                          : crUpArrow);
        }
    }

    // The hand cursor over URLs and links; links report entering and leaving.
    if (valid && ACol < ColCount() && ARow < RowCount()) {
        // Cell text is read by real column, while hover positions stay in displayed columns.
        const Integer rc = DisplToRealCol(ACol);
        const QString s = Cells(rc, ARow);
        const Integer kind = GetTextKind(s, EnableHTML());
        auto handCursor = [&] {
            cursorChosen = true;
            Invokedchange = true;
            THoverSteps::SetCursorByGrid(*this, crHandPoint);
        };
        if (URLShow() && kind != 1 && IsURL(s)) {
            handCursor();
        } else if (kind == 1) {
            // The hit box is shrunk by the cell's text offset. When the cell has a check box, its
            // width is also taken off the left.
            TRect r = CellRect(ACol, ARow);
            r.Left += XYOffset().X + 1;
            r.Top += XYOffset().Y + 1;
            r.Right -= XYOffset().X;
            if (HasCheckBox(rc, ARow))
                r.Left += ControlLook()->CheckSize();
            TMiniHTMLResult hit;
            const QString anchor = HitTestMiniHTML(s, r, {X, Y}, hit) ? hit.AnchorUnderPoint : QString();
            const Integer link = anchor.isEmpty() ? -1 : hit.HoveredAnchor;
            // With underline-on-hover, the cell repaints when the hovered cell or link changes, or
            // while a link was or is hovered. The previous hover cell is repainted when it
            // differs.
            if (URLUnderlineOnHover()
                && (FHoverCell.X != ACol || FHoverCell.Y != ARow || FHoverlink != -1 || link != -1)) {
                if (FHoverCell.X >= 0 && FHoverCell.Y >= 0 && (FHoverCell.X != ACol || FHoverCell.Y != ARow))
                    RepaintCell(FHoverCell.X, FHoverCell.Y);
                FHoverCell = {ACol, ARow};
                FHoverlink = link;
                RepaintCell(ACol, ARow);
            }
            if (!anchor.isEmpty()) {
                QString anchorHint = hit.AnchorTitle;
                if (anchorHint.isEmpty() && OnAnchorHint)
                    OnAnchorHint(this, ARow, ACol, anchorHint);
                // An open hint is cancelled only when the mouse reaches a different link whose
                // hint differs from the last non-empty one. FLastAnchorHint changes only then.
                if (anchorHint != FLastAnchorHint && !FLastAnchorHint.isEmpty() && anchor != FAnchor) {
                    FLastAnchorHint = anchorHint;
                    if (Application != nullptr)
                        Application->CancelHint();
                }
                handCursor();
                // OnAnchorEnter fires once for each change of link, and OnAnchorExit once on
                // leaving all links. Both receive the displayed column.
                if (anchor != FAnchor) {
                    if (OnAnchorEnter)
                        OnAnchorEnter(this, ARow, ACol, anchor);
                    FAnchor = anchor;
                }
            } else if (!FAnchor.isEmpty()) {
                if (OnAnchorExit)
                    OnAnchorExit(this, ARow, ACol, FAnchor);
                FAnchor.clear();
            }
        } else if (URLUnderlineOnHover() && FHoverCell.X >= 0 && FHoverCell.Y >= 0
                   && (FHoverCell.X != ACol || FHoverCell.Y != ARow || FHoverlink != -1)) {
            // Leaving HTML text clears the underline state of the last hover cell.
            FHoverlink = -1;
            RepaintCell(FHoverCell.X, FHoverCell.Y);
            FHoverCell = {-1, -1};
        }
    }
    // The fixed-cell sizing border shows the split cursor; the application
    // may choose a cell's cursor.
    if (FSizeFixed || FSizingFixed || FSizeFixedR || FSizingFixedR) {
        cursorChosen = true;
        Invokedchange = true;
        THoverSteps::SetCursorByGrid(*this, FSizeFixedR || FSizingFixedR ? crVSplit : crHSplit);
    } else if (!cursorChosen && valid && OnGetCellCursor) {
        // The base is the application's cursor, which is the saved one while the grid shows its
        // own. OnGetCellCursor takes effect only when it returns a different cursor.
        const TCursor base = FCursorSetByGrid ? FOldCursor : Cursor();
        TCursor c = base;
        OnGetCellCursor(this, ACol, ARow, X, Y, c);
        if (c != base) {
            cursorChosen = true;
            Invokedchange = true;
            THoverSteps::SetCursorByGrid(*this, c);
        }
    }
    // Back to the application's cursor once the grid's own is no longer due.
    if (!cursorChosen && FCursorSetByGrid) {
        FCursorSetByGrid = false;
        if (Cursor() != FOldCursor) {
            Invokedchange = true;
            TControl::SetCursor(FOldCursor);
        }
    }

    // A hint shown for one cell goes as soon as the mouse reaches another.
    if (FLastHintPos.X >= 0 && FLastHintPos.Y >= 0) {
        // Compared by base cell, so moving within one merged area keeps the hint.
        const TPoint b = HoverBaseCell(ACol, ARow, valid);
        if (b.X != FLastHintPos.X || b.Y != FLastHintPos.Y) {
            if (Application != nullptr)
                Application->CancelHint();
            FLastHintPos = {-1, -1};
        }
    }

    PopBalloonOffCell(ACol, ARow, valid);

    // The base grid handles the move after all hover work. With KeepHorizScroll, any horizontal
    // scroll it caused while the button is held is then undone, except during a column move.
    TBaseGrid::MouseMove(Shift, X, Y);

    if (FNavigation->KeepHorizScroll() && FMouseKeepDown && GridState() != gsColMoving) {
        StartUpdate();
        SetLeftCol(FOldKeepLeftCol);
        ResetUpdate();
    }

    // Sizing events and the sizing hint.
    QString sizingHint;
    TPoint hintAt;
    if (GridState() == gsColSizing || FSizingFixed) {
        Integer size = 0, col = 0;
        TRect at;
        // A fixed column being sized reports the mouse x as its size, with column 0 and anchor
        // cell 0,0. A normal column reports the distance from the clicked column's left edge less
        // the click offset; for example, X 180, left 100 and offset 5 give 75.
        if (FSizingFixed) {
            size = FSizeFixedX;
            at = CellRect(0, 0);
        } else {
            col = Colclicked;
            // With no clicked column, the top cell of the last column anchors the hint.
            at = Colclicked != -1 ? CellRect(Colclicked, std::max(Rowclicked, 0)) : CellRect(ColCount() - 1, 0);
            size = X - at.Left - Clickposdx;
        }
        if (OnColumnSizing)
            OnColumnSizing(this, col, size);
        sizingHint = QStringLiteral("cw=<b>%1</b>").arg(size);
        hintAt = {at.Left, at.Top};
    }
    if (GridState() == gsRowSizing || FSizingFixedR) {
        Integer size = 0, row = 0;
        TRect at;
        if (FSizingFixedR) {
            size = FSizeFixedY;
            at = CellRect(0, 0);
        } else {
            row = Rowclicked;
            at = Rowclicked != -1 ? CellRect(std::max(Colclicked, 0), Rowclicked) : CellRect(0, RowCount() - 1);
            size = Y - at.Top - Clickposdy;
        }
        if (OnRowSizing)
            OnRowSizing(this, row, size);
        sizingHint = QStringLiteral("rh=<b>%1</b>").arg(size);
        hintAt = {at.Left, at.Top};
    }
    // The size is shown as a mini-HTML hint at the sizing cell's top-left corner: always at design
    // time, otherwise only with HintShowSizing. The window is created on first use and reused.
    if (!sizingHint.isEmpty() && (designing || HintShowSizing())) {
        if (FScrollHintWnd == nullptr)
            FScrollHintWnd = new THTMLHintWindow(this);
        FScrollHintWnd->SetColor(HintColor());
        TRect r = FScrollHintWnd->CalcHintRect(200, sizingHint, nullptr);
        const TPoint sp = ClientToScreen(hintAt);
        r = TRect{sp.X, sp.Y, sp.X + r.Width(), sp.Y + r.Height()};
        FScrollHintWnd->ActivateHint(r, sizingHint);
        FScrollHintText = sizingHint;
        FScrollHintShow = true;
    }

    const TGridRect s = Selection();
    if (!(s == sel0))
        SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
}

void TExStringGrid::THoverSteps::PlaceCellScrollBar(TExStringGrid& G, Integer ACol, Integer ARow, bool Valid)
{
    // Hovering off the grid, or over a cell without a scroll bar, hides a visible bar.
    if (!Valid || !G.HasScrollBar(G.RealColIndex(ACol), ARow)) {
        if (G.FScrollBar != nullptr && G.FScrollBar->Visible())
            G.FScrollBar->SetVisible(false);
        return;
    }
    const Integer rc = G.RealColIndex(ACol);
    const TScrollProp prop = G.GetScrollProp(rc, ARow);
    // Content that fits needs no bar: one set up before stays as it was.
    if (prop.PageSize >= prop.Range)
        return;
    // Created once, hidden and with no tab stop, with its scroll events routed to
    // CellScrollBarScroll.
    if (G.FScrollBar == nullptr) {
        G.FScrollBar = new TScrollBar(&G);
        G.FScrollBar->SetKind(sbVertical);
        G.FScrollBar->SetTabStop(false);
        G.FScrollBar->SetVisible(false);
        G.FScrollBar->SetParent(&G);
        G.FScrollBar->OnScroll = [Gp = &G](TObject*, TScrollCode Code, Integer& Pos) {
            CellScrollBarScroll(*Gp, Code, Pos);
        };
    }
    // Remembered so that the scroll handler knows which cell it drives.
    G.FScrollCol = ACol;
    G.FScrollRow = ARow;
    const TRect R = G.CellRect(ACol, ARow);
    const Integer lw = G.GridLineWidth();
    constexpr Integer BarWidth = 17;
    // A visible bar already on this cell's right edge only has its position refreshed, so its
    // range and bounds are not reset on every move.
    if (G.FScrollBar->Visible() && G.FScrollBar->Top() == R.Top + lw
        && G.FScrollBar->Left() == R.Right - G.FScrollBar->Width() - lw) {
        G.FScrollBar->SetPosition(G.GetScrollPosition(rc, ARow));
        return;
    }
    G.FScrollBar->SetPageSize(prop.PageSize);
    G.FScrollBar->SetParams(G.GetScrollPosition(rc, ARow), 0, prop.Range);
    // Placed 17 pixels wide inside the cell's right edge and grid lines. For example, a cell
    // spanning x 100 to 200 with 1-pixel lines puts the bar at x 182.
    G.FScrollBar->SetBounds(R.Right - BarWidth - lw, R.Top + lw, BarWidth, R.Bottom - R.Top - 2 * lw);
    G.FScrollBar->SetVisible(true);
}

void TExStringGrid::THoverSteps::CellScrollBarScroll(TExStringGrid& G, TScrollCode Code, Integer& Pos)
{
    // Line steps move 10 and page steps 100 from the current position. Track and position keep the
    // Pos they were given, and any other code keeps the old value.
    const Integer old = G.FScrollBar->Position();
    switch (Code) {
    case scLineUp: Pos = std::max(G.FScrollBar->Min(), old - 10); break;
    case scLineDown: Pos = std::min(G.FScrollBar->Max(), old + 10); break;
    case scPageUp: Pos = old - 100; break;
    case scPageDown: Pos = old + 100; break;
    case scTrack: case scPosition: break;
    default: Pos = old; break;
    }
    // Every result is clamped to the bar's range. An unchanged position does nothing, so pressing
    // at either end fires no event.
    Pos = std::clamp(Pos, G.FScrollBar->Min(), G.FScrollBar->Max());
    if (Pos == old)
        return;
    const Integer rc = G.RealColIndex(G.FScrollCol);
    // The cell's stored position is updated and the cell repainted before OnScrollCell reports the
    // position together with the range.
    G.SetScrollPosition(rc, G.FScrollRow, Pos);
    G.RepaintCell(G.FScrollCol, G.FScrollRow);
    if (G.OnScrollCell)
        G.OnScrollCell(&G, G.FScrollCol, G.FScrollRow, Pos, G.FScrollBar->Min(), G.FScrollBar->Max());
}

Integer TExStringGrid::FixedBorderAt(bool Cols, Integer Pos) const
{
    // Borders lie one grid line apart; the last match wins.
    Integer found = -1, s = 0;
    // For example, with two fixed columns 64 pixels wide the edges lie at 64 and 129, so Pos 128
    // returns 1 and Pos 100 returns -1.
    const Integer n = Cols ? FixedCols() : FixedRows();
    for (Integer i = 0; i < n; ++i) {
        const Integer size = Cols ? ColWidths(i) : RowHeights(i);
        if (std::abs(size + s - Pos) < 3)
            found = i;
        s += size + 1;
    }
    return found;
}

void TExStringGrid::THoverSteps::SetCursorByGrid(TExStringGrid& G, TCursor Value)
{
    // The application's cursor is kept to come back to.
    if (!G.FCursorSetByGrid)
        G.FOldCursor = G.Cursor();
    G.FCursorSetByGrid = true;
    G.Invokedchange = true;
    if (G.Cursor() != Value)
        G.TControl::SetCursor(Value);
}

void TExStringGrid::CMMouseLeave(TMessage& Msg)
{
    // The base handling runs first. A leave naming another control belongs to a child; only the
    // grid's own leave, or one with no sender, resets the state.
    TBaseGrid::WndProc(Msg);
    if (Msg.LParam != 0 && Msg.LParam != LPARAM(this))
        return;
    // The next press starts in plain mode, and no fixed border counts as under the mouse.
    FMouseSelectMode = msNormal;
    FSizeFixed = false;
    FSizeFixedR = false;
    if (!FNoMouseLeave && HoverFixedCells() != hfNone && (FHoverFixedX != -1 || FHoverFixedY != -1)) {
        const TPoint old{FHoverFixedX, FHoverFixedY};
        FHoverFixedX = FHoverFixedY = -1;
        if (old.X >= 0 && old.Y >= 0)
            RepaintCell(old.X, old.Y);
    }
    // The list-view hot cell is repainted while still fixed; its position is kept.
    if (FLook == glListView && FHotFixedCell.X >= 0 && FHotFixedCell.Y >= 0
        && (FHotFixedCell.X < FixedCols() || FHotFixedCell.Y < FixedRows()))
        RepaintCell(FHotFixedCell.X, FHotFixedCell.Y);
    if (FHoverRow && FHoverRowIdx != -1) {
        const Integer old = FHoverRowIdx;
        FHoverRowIdx = -1;
        // The old hover row is repainted only if it still exists.
        if (old < RowCount())
            RepaintRow(old);
    }
}

void TExStringGrid::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                    Integer& SizingOfs, TGridDrawInfo& FixedInfo)
{
    // Starts from the base grid's decision and then lets the application refuse it.
    TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    Integer c = -1, r = -1;
    // Probed 6 pixels left of the mouse, so a pointer just right of a column border names the
    // column to the left. Within the fixed rows OnColumnSize may refuse, which also clears
    // FSizeFixed.
    MouseToCell(X - 6, Y, c, r);
    if (r < FixedRows() && c >= 0 && OnColumnSize) {
        bool allow = true;
        OnColumnSize(this, c, allow);
        if (!allow) {
            State = gsNormal;
            FSizeFixed = false;
        }
    }
    // Likewise probed 6 pixels up for a row border. Any position over the fixed columns lets
    // OnRowSize refuse that row, which resets the state.
    MouseToCell(X, Y - 6, c, r);
    if (c < FixedCols() && OnRowSize) {
        bool allow = true;
        OnRowSize(this, r, allow);
        if (!allow)
            State = gsNormal;
    }
}
