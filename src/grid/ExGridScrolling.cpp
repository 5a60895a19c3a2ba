// TExStringGrid: the grid's reaction to its scroll bars (position hints,
// following the thumb), scrolling while something is dragged near its
// edges, column stretching, proportional sizing after the user sized a
// column or row, the row, column and fixed counts, and the registration
// lists through which other objects follow the grid.

#include "grid/ExGrid.h"
#include "grid/features/ExGridPanels.h"

#include <cmath>

#include "grid/ExGridEditors.h"
#include "grid/PictureContainer.h"
#include "grid/esgcheck.h"
#include "platform/Form.h"
#include "platform/HintWindow.h"
#include "platform/ImageList.h"
#include "platform/Messages.h"
#include "platform/Timer.h"

TExStringGrid& TExGridScrolling::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridScrolling::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Passing -1 makes StretchColumn resolve the index to ColCount() - 1, so the last column at the
// time of the call is the one stretched.
void TExGridScrolling::StretchRightColumn() { StretchColumn(-1); }

// Empty virtual hook, so a derived grid can react before its column headers change.
void TExGridScrolling::ColumnHeadersChanging() {}

// The grid holds a single selection listener, so registering a new one replaces any earlier one.
void TExGridScrolling::RegisterSelListener(std::shared_ptr<ITExStringGridSelect> AListener)
{
    Grid().FISelect = std::move(AListener);
}

// The argument is not compared: whatever listener is held is dropped.
void TExGridScrolling::UnRegisterSelListener(const std::shared_ptr<ITExStringGridSelect>&) { Grid().FISelect.reset(); }

// The timer exists only while a drag sits in a scroll margin, because StopDragTimer deletes it and
// sets the pointer to null.
bool TExGridScrolling::DragScrollTimerRunning() const { return Grid().FDragTmr != nullptr; }

// This is the width of column 0 alone, whatever the number of fixed columns.
Integer TExGridScrolling::FixedColWidth() const { return Grid().ColWidths(0); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TScrollSteps {
    // The target of a dragged thumb: first scrollable column or row.
    static Integer ThumbTarget(const TExStringGrid& G, bool Vertical, Integer Pos);
    static void ShowScrollHint(TExStringGrid& G, const QString& Text);
    static void StopDragTimer(TExStringGrid& G);
    static bool LastRowAboveSearchPanel(TExStringGrid& G);
    static void FooterRowMoved(TExStringGrid& G, Integer OldCount);
};

// ------------------------------------------------------------ scroll messages

Integer TExStringGrid::TScrollSteps::ThumbTarget(const TExStringGrid& G, bool Vertical, Integer Pos)
{
    // The platform grid's bars run over the scrollable rows and columns
    // themselves: the thumb position is the first one shown.
    const Integer fixed = Vertical ? G.FixedRows() : G.FixedCols();
    // The upper bound is max(fixed, count - 1), so the range stays valid when every row or column
    // is fixed. For example, FixedRows 1 and RowCount 1 give the bounds 1..1, and std::clamp never
    // gets a high bound below its low one. With 1 fixed row and 50 rows, a Pos of 0 gives 1 and a
    // Pos of 80 gives 49.
    const Integer count = Vertical ? G.RowCount() : G.ColCount();
    return std::clamp(Pos, fixed, std::max(fixed, count - 1));
}

void TExStringGrid::TScrollSteps::ShowScrollHint(TExStringGrid& G, const QString& Text)
{
    // The window is created on first use and owned by the grid. Later hints reuse it, and
    // Notification sets the pointer to null if the window is removed.
    G.FScrollHintText = Text;
    if (G.FScrollHintWnd == nullptr)
        G.FScrollHintWnd = new THintWindow(&G);
    G.FScrollHintWnd->SetColor(G.HintColor());
    TRect r = G.FScrollHintWnd->CalcHintRect(100, Text, nullptr);
    const TPoint cursor = GetCursorPos();
    // The hint keeps the size the window computed and is placed 10 pixels right of the cursor,
    // level with it. A cursor at (300,200) and an 80x18 hint give (310,200,390,218).
    r = TRect{cursor.X + 10, cursor.Y, cursor.X + 10 + r.Width(), cursor.Y + r.Height()};
    G.FScrollHintWnd->ActivateHint(r, Text);
    G.FScrollHintShow = true;
}

// Only the window's handle is released and the window object is kept for the next hint. The shown
// flag is cleared even when no window was ever made.
void TExStringGrid::ReleaseScrollHint()
{
    if (FScrollHintWnd != nullptr)
        FScrollHintWnd->ReleaseHandle();
    FScrollHintShow = false;
}

LRESULT TExStringGrid::WMHScroll(Word Code, Integer Pos)
{
    // The hint follows only horizontal thumb drags, and only when ScrollHints names this bar.
    // Ending the scroll removes it.
    if (ScrollHints() == shHorizontal || ScrollHints() == shBoth) {
        if (Code == SB_ENDSCROLL) {
            ReleaseScrollHint();
        } else if (Code == SB_THUMBTRACK) {
            const Integer target = TExStringGrid::TScrollSteps::ThumbTarget(*this, false, Pos);
            // The default text "Col : n" can be rewritten by OnScrollHint before it is shown,
            // because the handler gets the target column and the hint string.
            QString hint = QStringLiteral("Col : %1").arg(target);
            if (OnScrollHint)
                OnScrollHint(this, target, hint);
            TExStringGrid::TScrollSteps::ShowScrollHint(*this, hint);
        }
    }
    // This target is computed again outside the hint branch, because the synch and edit checks
    // below need it even when hints are off.
    const Integer target = TExStringGrid::TScrollSteps::ThumbTarget(*this, false, Pos);
    // With ScrollSynch the left column follows the thumb while it is dragged, instead of only when
    // it is released.
    if (Code == SB_THUMBTRACK && ScrollSynch())
        SetLeftCol(target);
    // Without fixed columns, a target at or past the current column scrolls that column away, so
    // its inplace edit is hidden first.
    if (FixedCols() == 0 && target >= Col())
        HideInplaceEdit();
    // The message is rebuilt for the base grid: code in the low word and position (cut to 16 bits)
    // in the high word of wParam, with the full position in lParam.
    TMessage m{WM_HSCROLL, MAKEWPARAM(Code, Word(Pos)), LPARAM(Pos)};
    TBaseGrid::WndProc(m);
    // A grid with a single column is repainted in full once the scroll ends.
    if (Code == SB_ENDSCROLL && ColCount() == 1)
        Invalidate();
    // An editor left open on a checkbox cell is hidden after every scroll step.
    if (HasCheckBox(RealColIndex(Col()), Row()))
        HideEditor();
    // The footer is refreshed because the scroll changes which columns are shown.
    UpdateFooter();
    return 0;
}

LRESULT TExStringGrid::WMVScroll(Word Code, Integer Pos)
{
    // Vertical hints work as in WMHScroll, with the text "Row : n".
    if (ScrollHints() == shVertical || ScrollHints() == shBoth) {
        if (Code == SB_ENDSCROLL) {
            ReleaseScrollHint();
        } else if (Code == SB_THUMBTRACK) {
            const Integer target = TExStringGrid::TScrollSteps::ThumbTarget(*this, true, Pos);
            QString hint = QStringLiteral("Row : %1").arg(target);
            if (OnScrollHint)
                OnScrollHint(this, target, hint);
            TExStringGrid::TScrollSteps::ShowScrollHint(*this, hint);
        }
    }
    if (Code == SB_THUMBTRACK && ScrollSynch())
        SetTopRow(TExStringGrid::TScrollSteps::ThumbTarget(*this, true, Pos));
    // While the search footer shows and the last row already ends above it, a line-down or
    // end-scroll is swallowed. Returning 1 without the base grid's step keeps the view from moving
    // further down.
    if ((Code == SB_ENDSCROLL || Code == SB_LINEDOWN) && TExStringGrid::TScrollSteps::LastRowAboveSearchPanel(*this))
        return 1;
    TMessage m{WM_VSCROLL, MAKEWPARAM(Code, Word(Pos)), LPARAM(Pos)};
    TBaseGrid::WndProc(m);
    // After the base grid's step, with the view ending at the last row (for example TopRow 80 of
    // 100 rows with 20 visible), a line-up moves one more row up to 79. A line-down or end-scroll
    // instead lets KeepRowsAboveSearchPanel push rows up.
    if (FSearchFooter->Visible()) {
        if (Code == SB_LINEUP && TopRow() == RowCount() - VisibleRowCount())
            SetTopRow(TopRow() - 1);
        else if ((Code == SB_ENDSCROLL || Code == SB_LINEDOWN) && TopRow() == RowCount() - VisibleRowCount())
            KeepRowsAboveSearchPanel();
    }
    if (HasCheckBox(RealColIndex(Col()), Row()))
        HideEditor();
    return 0;
}

// With 0 here, KeepRowsAboveSearchPanel returns at its first check, and LastRowAboveSearchPanel
// compares the last row's bottom against ClientHeight() + 2.
Integer TExStringGrid::SearchPanelHeight() const
{
    // What of the cells the search bar covers: nothing, it lies below them.
    return 0;
}

bool TExStringGrid::TScrollSteps::LastRowAboveSearchPanel(TExStringGrid& G)
{
    // False unless the footer is visible and the view reaches at least the row before the last.
    // For example, TopRow 70 with 20 visible rows of 100 gives 90 < 99, so the result is false.
    if (!G.FSearchFooter->Visible() || G.TopRow() + G.VisibleRowCount() < G.RowCount() - 1)
        return false;
    const TRect r = G.CellRect(0, G.RowCount() - 1);
    // The last row must be in view and end above the panel's top, with a 2-pixel tolerance.
    return G.CellInView(0, G.RowCount() - 1) && r.Bottom < G.ClientHeight() - G.SearchPanelHeight() + 2;
}

void TExStringGrid::KeepRowsAboveSearchPanel()
{
    // Nothing is done unless the client area holds more than one default row plus the panel.
    // Otherwise no amount of scrolling can bring the last row above it.
    if (!FSearchFooter->Visible() || SearchPanelHeight() == 0
        || ClientHeight() <= DefaultRowHeight() + SearchPanelHeight())
        return;
    // The view moves one row at a time until the last row ends above the panel.
    for (;;) {
        const TRect r = CellRect(0, RowCount() - 1);
        const bool below = !CellInView(0, RowCount() - 1) || r.Bottom >= ClientHeight() - SearchPanelHeight() + 2;
        if (!below || Row() >= RowCount() || TopRow() >= RowCount() - 1)
            return;
        const Integer before = TopRow();
        SetTopRow(TopRow() + 1);
        // If SetTopRow could not move the view, the loop stops, so it cannot spin forever at the
        // scroll limit.
        if (TopRow() == before)
            return;
    }
}

// Nothing to do here: the thumbs need no extra sizing.
void TExGridScrolling::UpdateProportionalHScroll()
{
    // The platform grid's thumbs are sized to the visible part already.
}

void TExGridScrolling::UpdateProportionalVScroll() {}

// ------------------------------------------------------------ drag scrolling

void TExStringGrid::TScrollSteps::StopDragTimer(TExStringGrid& G)
{
    // Calling this with no timer does nothing. The timer is disabled before it is deleted so no
    // further tick fires, and the null pointer is what DragScrollTimerRunning reports.
    if (G.FDragTmr == nullptr)
        return;
    G.FDragTmr->SetEnabled(false);
    delete G.FDragTmr;
    G.FDragTmr = nullptr;
}

void TExStringGrid::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    const TDragScrollOptions* o = FDragScrollOptions.get();
    // Leaving the grid, or drag scrolling being switched off, ends any running scroll.
    if (!o->Active || State == dsDragLeave) {
        TExStringGrid::TScrollSteps::StopDragTimer(*this);
    } else {
        const TDragScrollDirection previous = FDragScrollDirection;
        const TDragScrollMargins* m = o->Margins();
        TDragScrollDirection dirs = 0;
        // The else-if chains allow at most one vertical and one horizontal direction, for example
        // up and left together. With Height 300 and BottomMargin 20, Y 290 is past 280 and gives
        // down.
        if (Y < m->TopMargin)
            dirs |= dsdUp;
        else if (Y > Height() - m->BottomMargin)
            dirs |= dsdDown;
        if (X < m->LeftMargin)
            dirs |= dsdLeft;
        else if (X > Width() - m->RightMargin)
            dirs |= dsdRight;
        // Stored for DragScrollTick, which reads the directions on each tick instead of taking
        // them from the event.
        FDragScrollDirection = dirs;
        // Moving back out of every margin stops the scroll at once.
        if (dirs == 0) {
            TExStringGrid::TScrollSteps::StopDragTimer(*this);
        } else if (FDragTmr == nullptr) {
            // The first entry into a margin starts the timer with InitialDelay, raised to at least
            // 1, and each tick runs DragScrollTick.
            FDragTmr = new TTimer(this);
            FDragTmr->SetInterval(Cardinal(std::max<Integer>(o->Delays()->InitialDelay, 1)));
            FDragTmr->OnTimer = [this](TObject*) { DragScrollTick(); };
            FDragTmr->SetEnabled(true);
        } else if (previous != 0) {
            FDragTmr->SetInterval(Cardinal(std::max<Integer>(o->Delays()->InitialDelay, 1)));
        }
    }
    // The base grid still decides Accept on every call, scrolling or not.
    TBaseGrid::DragOver(Source, X, Y, State, Accept);
}

Integer TExGridScrolling::DragScrollInterval() const
{
    const TExStringGrid& G = Grid();
    // The value is 0 when no drag scroll is running.
    return G.FDragTmr != nullptr ? Integer(G.FDragTmr->Interval()) : 0;
}

void TExGridScrolling::DragScrollTick()
{
    TExStringGrid& G = Grid();
    // Options switched off during a drag end the scroll on the next tick.
    if (!G.FDragScrollOptions->Active) {
        TExStringGrid::TScrollSteps::StopDragTimer(G);
        return;
    }
    // From the first tick on, the timer runs at RepeatDelay, raised to at least 1.
    if (G.FDragTmr != nullptr)
        G.FDragTmr->SetInterval(Cardinal(std::max<Integer>(G.FDragScrollOptions->Delays()->RepeatDelay, 1)));
    TDragScrollDirection dirs = G.FDragScrollDirection;
    // The handler sees the current top row, left column and directions. Clearing allow skips this
    // tick only; the timer keeps running.
    if (G.OnDragScroll) {
        bool allow = true;
        G.OnDragScroll(&G, G.TopRow(), G.LeftCol(), dirs, allow);
        if (!allow)
            return;
    }
    // Each tick moves at most one row and one column, so a corner margin scrolls diagonally. Up
    // stops at the first scrollable row, and down stops once the last row is in view.
    if ((dirs & dsdUp) && G.TopRow() > G.FixedRows())
        G.SetTopRow(G.TopRow() - 1);
    if ((dirs & dsdDown) && G.TopRow() + G.VisibleRowCount() < G.RowCount())
        G.SetTopRow(G.TopRow() + 1);
    // Left stops at the first scrollable column, and right stops once the last column is in view.
    if ((dirs & dsdLeft) && G.LeftCol() > G.FixedCols())
        G.SetLeftCol(G.LeftCol() - 1);
    if ((dirs & dsdRight) && G.VisibleColCount() + G.LeftCol() < G.ColCount())
        G.SetLeftCol(G.LeftCol() + 1);
}

// ------------------------------------------------------------ sizes

void TExStringGrid::SizeChanged(Integer OldColCount, Integer OldRowCount)
{
    // Without a parent, or while loading, no stretching happens because client sizes are not yet
    // meaningful.
    if (Parent() == nullptr || HasState(csLoading)) {
        TBaseGrid::SizeChanged(OldColCount, OldRowCount);
        return;
    }
    // The stretch runs before the base grid handles the size change, so the base sees the final
    // widths.
    if (FColumnSize->Stretch())
        StretchColumn(FColumnSize->StretchColumn());
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
}

void TExGridScrolling::StretchColumn(Integer Index)
{
    TExStringGrid& G = Grid();
    // Widths are left alone while loading or being destroyed.
    if (G.HasState(csLoading) || G.IsDestroying())
        return;
    if (Index == -1)
        Index = G.ColCount() - 1;
    // Any index outside 0..ColCount()-1 after the -1 mapping raises DOzeDidoRivar.
    if (Index < 0 || Index >= G.ColCount())
        throw DOzeDidoRivar(QStringLiteral("Stretch column index out of range"));
    // FIsColChanging blocks re-entry, because each SetColWidths below calls back into
    // ColWidthsChanged.
    if (G.ColCount() == 0 || !G.FColumnSize->Stretch() || G.FIsColChanging)
        return;
    G.FIsColChanging = true;
    // Clearing ColchgFlg also keeps ColWidthsChanged from starting another stretch while widths
    // are set here.
    G.ColchgFlg = false;
    if (G.ColCount() == 1) {
        G.SetColWidths(0, G.ClientWidth());
    } else {
        // The stretched column takes the client width left over by every other column, less 1.
        // With ClientWidth 500 and other widths 120 and 200, it becomes 179.
        Integer sum = 0;
        for (Integer c = 0; c < G.ColCount(); ++c)
            if (c != Index)
                sum += G.ColWidths(c);
        if (sum < G.ClientWidth())
            G.SetColWidths(Index, G.ClientWidth() - sum - 1);
        else if (G.LeftCol() == G.FixedCols())
            G.SetColWidths(Index, G.DefaultColWidth());
    }
    G.ColchgFlg = true;
    G.FIsColChanging = false;
}

void TExStringGrid::ColWidthsChanged()
{
    // Automatic stretching is skipped during StretchColumn's own changes and while a user-sized
    // column is being handled.
    if (ColchgFlg && FColumnSize->Stretch() && !FIsColChanging && !ColSized)
        StretchColumn(FColumnSize->StretchColumn());
    TBaseGrid::ColWidthsChanged();
    ColSizeFlg = true;
    // After the user sizes a column, every other scrollable column is scaled by the same factor. A
    // column taken from 100 to 150 gives 1.5, so a 60-wide column becomes 90.
    if (ColSized && FMouseActions->AllColumnSize() && Colclickedsize > 0 && Colclicked >= 0
        && Colclicked < ColCount()) {
        const double factor = double(ColWidths(Colclicked)) / double(Colclickedsize);
        // ColSized is cleared during the loop so the nested ColWidthsChanged calls neither scale
        // again nor end the sizing. It is restored so the block below runs.
        ColSized = false;
        for (Integer c = FixedCols(); c < ColCount(); ++c)
            if (c != Colclicked)
                SetColWidths(c, Integer(std::lround(ColWidths(c) * factor)));
        ColSized = true;
    }
    // At the end of a user sizing, OnEndColumnSize fires. UpdateColumnSize then lets
    // OnUpdateColumnSize change the width, and a changed width is applied with ColSized cleared so
    // the nested call does not repeat this.
    if (ColSized && Colclicked >= 0) {
        if (OnEndColumnSize)
            OnEndColumnSize(this, Colclicked);
        Integer width = ColWidths(Colclicked);
        const Integer before = width;
        UpdateColumnSize(Colclicked, width);
        if (width != before) {
            ColSized = false;
            SetColWidths(Colclicked, width);
        }
        Colclicked = -1;
        Rowclicked = -1;
    }
    // Cleared in every case, so a later width change is not taken for a user sizing.
    ColSized = false;
    if (HasCheckBox(RealColIndex(Col()), Row()))
        HideEditor();
    UpdateFooter();
}

void TExStringGrid::RowHeightsChanged()
{
    // Unlike the column case, the base grid is told first and no stretching applies.
    TBaseGrid::RowHeightsChanged();
    // Row heights scale as columns do. A row taken from 20 to 30 gives 1.5, so an 18-high row
    // becomes 27.
    if (Rowsized && FMouseActions->AllRowSize() && Rowclickedsize > 0 && Rowclicked >= 0 && Rowclicked < RowCount()) {
        const double factor = double(RowHeights(Rowclicked)) / double(Rowclickedsize);
        Rowsized = false;
        for (Integer r = FixedRows(); r < RowCount(); ++r)
            if (r != Rowclicked)
                SetRowHeights(r, Integer(std::lround(RowHeights(r) * factor)));
        Rowsized = true;
    }
    // The end-of-size event fires once, then both clicked indices are reset.
    if (Rowsized && Rowclicked >= 0) {
        if (OnEndRowSize)
            OnEndRowSize(this, Rowclicked);
        Colclicked = -1;
        Rowclicked = -1;
    }
    Rowsized = false;
    if (HasCheckBox(RealColIndex(Col()), Row()))
        HideEditor();
}

void TExGridScrolling::UpdateColumnSize(Integer ACol, Integer& AWidth)
{
    TExStringGrid& G = Grid();
    if (G.OnUpdateColumnSize)
        G.OnUpdateColumnSize(&G, ACol, AWidth);
}

// This reports through the same OnUpdateColumnSize event as UpdateColumnSize. The width is passed
// by reference so the handler's value reaches the caller.
void TExGridScrolling::UpdateAutoColumnSize(Integer ACol, Integer& AWidth)
{
    TExStringGrid& G = Grid();
    if (G.OnUpdateColumnSize)
        G.OnUpdateColumnSize(&G, ACol, AWidth);
}

void TExStringGrid::SetEditLink(TEditLink* Value)
{
    FEditLink = Value;
    // Registering a free notification lets Notification set the pointer to null when the link is
    // removed.
    if (Value != nullptr)
        FreeNotification(Value);
}

void TExStringGrid::SetPictureContainer(TPictureContainer* Value)
{
    FContainer = Value;
    if (Value != nullptr)
        FreeNotification(Value);
}

void TExStringGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    // On removal, each pointer naming the removed component is set to null, and a removed notifier
    // leaves the notifier list.
    if (Operation == opRemove) {
        if (AComponent == FCellChecker)
            FCellChecker = nullptr;
        if (AComponent == static_cast<TComponent*>(FContainer))
            FContainer = nullptr;
        if (AComponent == static_cast<TComponent*>(FEditLink))
            FEditLink = nullptr;
        if (AComponent == FDragTmr)
            FDragTmr = nullptr;
        if (AComponent == FScrollHintWnd)
            FScrollHintWnd = nullptr;
        if (auto* n = dynamic_cast<TGridChangeNotifier*>(AComponent))
            FNotifierList->Remove(n);
    }
    TBaseGrid::Notification(AComponent, Operation);
}

// ------------------------------------------------------------ counts and fixed cells

void TExStringGrid::SetRowCount(Integer Value)
{
    RowsAboutToMove(Value, Value, RowCount() - Value);
    const Integer old = RowCount();
    TCustomGrid::SetRowCount(Value);
    // With FixedRowAlways, fixed rows are brought back up to FFixedRowsMin once the count again
    // exceeds that minimum.
    if (FixedRowAlways() && FFixedRowsMin > 0 && RowCount() > FFixedRowsMin && TCustomGrid::FixedRows() < FFixedRowsMin)
        TCustomGrid::SetFixedRows(FFixedRowsMin);
    // FMaxRowCount only grows, so it records the largest count ever set.
    FMaxRowCount = std::max(FMaxRowCount, RowCount());
    FNormalRowCount = RowCount();
    UpdateScrollBars(false);
    // The footer row is moved only when there were rows before and the count really changed.
    if (FFloatingFooter->Visible() && old != RowCount() && old > 0)
        TExStringGrid::TScrollSteps::FooterRowMoved(*this, old);
    // The rows dropped go with their cells: a later row in their place
    // (AddRow, a higher count) starts empty.
    if (RowCount() < old) {
        // Graphics are freed over every column for the dropped rows. Going from 10 rows to 7 frees
        // rows 7 to 9.
        FreeCellGraphics(0, RowCount(), TotalColCount() - 1, old - 1);
        for (Integer r = RowCount(); r < old; ++r)
            ResetRow(r);
    }
}

void TExStringGrid::TScrollSteps::FooterRowMoved(TExStringGrid& G, Integer OldCount)
{
    // The footer row stays the last row: its cells move with it.
    const Integer to = G.RowCount() - 1, from = OldCount - 1;
    // Nothing moves when no rows remain or the last row stays the same.
    if (to < 0 || from == to)
        return;
    for (Integer c = 0; c < G.TotalColCount(); ++c) {
        // Text and object move together. Going from 10 rows to 12, row 9's cells go to row 11 and
        // row 9 is left empty.
        G.SetGridCell(c, to, G.GetGridCell(c, from));
        G.SetGridObject(c, to, G.GetGridObject(c, from));
        G.SetGridCell(c, from, QString());
        G.SetGridObject(c, from, nullptr);
    }
    // Footer values are recomputed after the move.
    G.CalcFooter(-1);
}

void TExStringGrid::SetColCount(Integer Value)
{
    // The columns dropped go with their cells, as rows do: a later column
    // in their place (a higher count) starts empty.
    std::vector<Integer> dropped;
    // The dropped columns are collected as real indices before the base grid shrinks, while
    // RealColIndex can still map them.
    if (Value < ColCount()) {
        ColumnsAboutToMove(RealColIndex(std::max(Value, 0)), RealColIndex(std::max(Value, 0)), MAX_COLUMNS);
        for (Integer d = std::max(Value, 0); d < ColCount(); ++d)
            dropped.push_back(RealColIndex(d));
    }
    TCustomGrid::SetColCount(Value);
    for (const Integer c : dropped) {
        // Each dropped column loses its graphics over every held row, its held cells are reset,
        // and its entry in every grid item's string list is blanked.
        FreeCellGraphics(c, 0, c, HeldRowCount() - 1);
        if (c < HeldColCount())
            for (Integer r = 0; r < HeldRowCount(); ++r)
                ResetCell(c, r);
        for (Integer i = 0; i < FGridItems->Count(); ++i)
            if (TStringList* cells = FGridItems->ItemsAs<TGridItem>(i)->Items(); c < cells->Count())
                cells->SetStrings(c, QString());
    }
    if (FixedColAlways() && FFixedColsMin > 0 && ColCount() > FFixedColsMin && TCustomGrid::FixedCols() < FFixedColsMin)
        TCustomGrid::SetFixedCols(FFixedColsMin);
    // Hidden columns count toward FMaxColCount.
    FMaxColCount = std::max(FMaxColCount, ColCount() + FNumHidden);
    // The stretch is redone only when the grid has a parent, so the client width is known.
    if (FColumnSize->Stretch() && Parent() != nullptr)
        StretchColumn(FColumnSize->StretchColumn());
    UpdateScrollBars(false);
}

Integer TExGridScrolling::GetFixedRows() const
{
    const TExStringGrid& G = Grid();
    const Integer n = G.TCustomGrid::FixedRows();
    // FixedRowAlways makes the grid report at least one fixed row even when the base grid holds
    // none.
    return n == 0 && G.FixedRowAlways() ? 1 : n;
}

void TExStringGrid::SetFixedRows(Integer Value)
{
    // The cells change their kind and the current cell may move: an open
    // edit ends where it is.
    if (Value != TCustomGrid::FixedRows())
        CellsAboutToChange();
    TCustomGrid::SetFixedRows(Value);
}

void TExStringGrid::SetFixedCols(Integer Value)
{
    if (Value != TCustomGrid::FixedCols())
        CellsAboutToChange();
    TCustomGrid::SetFixedCols(Value);
}

void TExGridScrolling::SetFixedRowsEx(Integer Value)
{
    TExStringGrid& G = Grid();
    // With FixedRowAlways, the value is capped at RowCount() - 1 so one scrollable row stays. For
    // example, 3 rows and a value of 5 give 2.
    if (G.FixedRowAlways() && Value >= G.RowCount())
        Value = G.RowCount() - 1;
    G.SetFixedRows(std::max(Value, 0));
    // Outside loading, the value becomes the minimum that SetRowCount restores.
    if (!G.HasState(csLoading))
        G.FFixedRowsMin = Value;
}

Integer TExGridScrolling::GetFixedCols() const
{
    const TExStringGrid& G = Grid();
    const Integer n = G.TCustomGrid::FixedCols();
    return n == 0 && G.FixedColAlways() ? 1 : n;
}

void TExGridScrolling::SetFixedColsEx(Integer Value)
{
    TExStringGrid& G = Grid();
    // Capped as in SetFixedRowsEx, and remembered outside loading for SetColCount to restore.
    if (G.FixedColAlways() && Value >= G.ColCount())
        Value = G.ColCount() - 1;
    G.SetFixedCols(std::max(Value, 0));
    if (!G.HasState(csLoading))
        G.FFixedColsMin = Value;
}

void TExGridScrolling::SetFixedColWidth(Integer Value)
{
    TExStringGrid& G = Grid();
    // A value equal to the default column width changes nothing, and neither does any value while
    // loading.
    if (G.HasState(csLoading) || Value == G.DefaultColWidth())
        return;
    for (Integer c = 0; c < G.TCustomGrid::FixedCols(); ++c)
        G.SetColWidths(c, Value);
}

void TExGridScrolling::SetFixedRowHeight(Integer Value)
{
    TExStringGrid& G = Grid();
    // The value is stored even while loading. Only applying it to rows waits.
    G.FFixedRowHeight = Value;
    if (G.HasState(csLoading))
        return;
    // A height equal to the default goes through SetDefaultRowHeightEx instead of setting the
    // fixed rows one by one.
    if (Value == G.DefaultRowHeight()) {
        SetDefaultRowHeightEx(Value);
        return;
    }
    for (Integer r = 0; r < G.TCustomGrid::FixedRows(); ++r)
        G.SetRowHeights(r, Value);
}

void TExGridScrolling::SetDefaultRowHeightEx(Integer Value)
{
    TExStringGrid& G = Grid();
    G.TCustomGrid::SetDefaultRowHeight(Value);
    // At design time the fixed row height follows the default height.
    if (G.IsDesigning())
        G.FFixedRowHeight = Value;
    // The footer strip follows the row height; a shown strip takes it.
    G.FFloatingFooter->FollowRowHeight(Value);
}

void TExGridScrolling::SetFixedFooters(Integer Value)
{
    TExStringGrid& G = Grid();
    G.FFixedFooters = Value;
    G.Invalidate();
}

void TExGridScrolling::SetFixedRightCols(Integer Value)
{
    TExStringGrid& G = Grid();
    G.FFixedRightCols = Value;
    G.Invalidate();
}

void TExGridScrolling::SetDefaultAlignment(TAlignment Value)
{
    TExStringGrid& G = Grid();
    // The grid repaints only when the alignment changes.
    if (G.FDefaultAlignment == Value)
        return;
    G.FDefaultAlignment = Value;
    G.Invalidate();
}

void TExStringGrid::SetWordWrap(bool Value)
{
    TBaseGrid::SetWordWrap(Value);
    FWordWrapEx = Value;
    if (TExInplaceEdit* edit = GetNormalEdit())
        (void)edit;
    // While updates are pending, the repaint is left to the end of the update.
    if (FUpdateCount == 0)
        Invalidate();
}

void TExGridScrolling::SetLookupItems(const TStrings* Value)
{
    TExStringGrid& G = Grid();
    // A null list leaves the lookup items as they are. Otherwise the items are copied in.
    if (Value != nullptr)
        G.FLookupItems->Assign(Value);
}

TColor TExGridScrolling::ArrowColor() const
{
    const TExStringGrid& G = Grid();
    // The result is clNone when arrows are not wanted, whatever color is stored.
    return G.FArrowsWanted ? G.FArrowColor : clNone;
}

void TExGridScrolling::SetArrowColor(TColor Value)
{
    TExStringGrid& G = Grid();
    // The color is kept only when arrows are wanted, but arrow windows that exist take it in
    // either case.
    if (G.FArrowsWanted)
        G.FArrowColor = Value;
    for (TArrowWindow* a : {G.ArwU, G.ArwD, G.ArwL, G.ArwR})
        if (a != nullptr)
            a->SetColor(Value);
}

// ------------------------------------------------------------ notifiers

void TExGridScrolling::RegisterNotifier(TGridChangeNotifier* Item)
{
    TExStringGrid& G = Grid();
    // Null and duplicate notifiers are ignored. The free notification lets Notification remove a
    // notifier that is destroyed.
    if (Item == nullptr || G.FNotifierList->IndexOf(Item) >= 0)
        return;
    G.FNotifierList->Add(Item);
    Item->FreeNotification(&G);
}

void TExGridScrolling::UnRegisterNotifier(TGridChangeNotifier* ANotifier)
{
    TExStringGrid& G = Grid();
    // The free notification is removed only if the notifier was in the list.
    if (G.FNotifierList->Remove(ANotifier) >= 0)
        ANotifier->RemoveFreeNotification(&G);
}

Integer TExGridScrolling::NotifierCount() const
{
    const TExStringGrid& G = Grid();
    return G.FNotifierList->Count();
}

void TExStringGrid::CellsChanged(TRect R)
{
    // The event fires first, then each notifier in registration order, then the footers are
    // recalculated.
    if (OnCellsChanged)
        OnCellsChanged(this, R);
    for (Integer i = 0; i < FNotifierList->Count(); ++i)
        static_cast<TGridChangeNotifier*>(FNotifierList->Items(i))->CellsChanged(R);
    CalcFooter(-1);
}

void TExStringGrid::DisableEditing(TObject* Sender)
{
    // Only goEditing is cleared, and the other options stay as they were.
    SetOptions(Options() & ~TGridOptions(goEditing));
}

void TExStringGrid::FilterDone()
{
    if (OnFilterDone)
        OnFilterDone(this);
}
