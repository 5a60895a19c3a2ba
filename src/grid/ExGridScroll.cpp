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

// ------------------------------------------------------------ scroll messages

Integer TExStringGrid::ThumbTarget(bool Vertical, Integer Pos) const
{
    // The platform grid's bars run over the scrollable rows and columns
    // themselves: the thumb position is the first one shown.
    const Integer fixed = Vertical ? FixedRows() : FixedCols();
    // Clamps the thumb position to the range from the fixed count to count-1, and never below the
    // fixed count even when count-1 is smaller. For example, with FixedRows 1 and RowCount 50, Pos
    // 80 gives 49 and Pos 0 gives 1.
    const Integer count = Vertical ? RowCount() : ColCount();
    return std::clamp(Pos, fixed, std::max(fixed, count - 1));
}

void TExStringGrid::ShowScrollHint(const QString& Text)
{
    FScrollHintText = Text;
    // The hint window is created on first use and kept. Later calls only give it new text and a
    // new position.
    if (FScrollHintWnd == nullptr)
        FScrollHintWnd = new THintWindow(this);
    FScrollHintWnd->SetColor(HintColor());
    // Only the size of the computed rectangle is used. The hint is placed 10 pixels right of the
    // cursor, with its top level with the cursor.
    TRect r = FScrollHintWnd->CalcHintRect(100, Text, nullptr);
    const TPoint cursor = GetCursorPos();
    r = TRect{cursor.X + 10, cursor.Y, cursor.X + 10 + r.Width(), cursor.Y + r.Height()};
    FScrollHintWnd->ActivateHint(r, Text);
    FScrollHintShow = true;
}

void TExStringGrid::ReleaseScrollHint()
{
    // The window object is not deleted here, so the next ShowScrollHint reuses it.
    if (FScrollHintWnd != nullptr)
        FScrollHintWnd->ReleaseHandle();
    FScrollHintShow = false;
}

LRESULT TExStringGrid::WMHScroll(Word Code, Integer Pos)
{
    // Hints appear only while the thumb is dragged and are taken down at SB_ENDSCROLL.
    // OnScrollHint may rewrite the text, such as "Col : 5", before it is shown.
    if (ScrollHints() == shHorizontal || ScrollHints() == shBoth) {
        if (Code == SB_ENDSCROLL) {
            ReleaseScrollHint();
        } else if (Code == SB_THUMBTRACK) {
            const Integer target = ThumbTarget(false, Pos);
            QString hint = QStringLiteral("Col : %1").arg(target);
            if (OnScrollHint)
                OnScrollHint(this, target, hint);
            ShowScrollHint(hint);
        }
    }
    // The target is computed again outside the hint branch because synchronized scrolling and the
    // editor check below need it whether or not hints are on.
    const Integer target = ThumbTarget(false, Pos);
    // With ScrollSynch, the left column follows the thumb on each track message, before the base
    // grid handles the message.
    if (Code == SB_THUMBTRACK && ScrollSynch())
        SetLeftCol(target);
    // Without fixed columns, a target at or beyond the current column hides the inplace editor.
    if (FixedCols() == 0 && target >= Col())
        HideInplaceEdit();
    // The message is rebuilt with the low word of Pos in wParam and the full Pos in lParam, then
    // handed to the base grid.
    TMessage m{WM_HSCROLL, MAKEWPARAM(Code, Word(Pos)), LPARAM(Pos)};
    TBaseGrid::WndProc(m);
    // A single-column grid is repainted in full once the scroll ends.
    if (Code == SB_ENDSCROLL && ColCount() == 1)
        Invalidate();
    // If the current cell shows a check box, its editor is hidden after the scroll.
    if (HasCheckBox(RealColIndex(Col()), Row()))
        HideEditor();
    UpdateFooter();
    return 0;
}

LRESULT TExStringGrid::WMVScroll(Word Code, Integer Pos)
{
    if (ScrollHints() == shVertical || ScrollHints() == shBoth) {
        if (Code == SB_ENDSCROLL) {
            ReleaseScrollHint();
        } else if (Code == SB_THUMBTRACK) {
            const Integer target = ThumbTarget(true, Pos);
            QString hint = QStringLiteral("Row : %1").arg(target);
            if (OnScrollHint)
                OnScrollHint(this, target, hint);
            ShowScrollHint(hint);
        }
    }
    if (Code == SB_THUMBTRACK && ScrollSynch())
        SetTopRow(ThumbTarget(true, Pos));
    // When the search footer is visible and the last row already sits above it, end and line-down
    // messages return 1 without reaching the base grid. This stops further scrolling down.
    if ((Code == SB_ENDSCROLL || Code == SB_LINEDOWN) && LastRowAboveSearchPanel())
        return 1;
    TMessage m{WM_VSCROLL, MAKEWPARAM(Code, Word(Pos)), LPARAM(Pos)};
    TBaseGrid::WndProc(m);
    // After the base grid has scrolled, a visible search footer adjusts the view at the
    // bottom-most top row. A line-up steps one more row up, and an end or line-down tries to pull
    // the last rows above the panel.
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

Integer TExStringGrid::SearchPanelHeight() const
{
    // What of the cells the search bar covers: nothing, it lies below them.
    return 0;
}

bool TExStringGrid::LastRowAboveSearchPanel()
{
    // Returns false when the footer is hidden or more than one row remains below the visible ones.
    // For example, TopRow 10 with 20 visible rows and 40 rows gives 30 < 39, so false. Otherwise
    // the result is true only if the last row's rectangle is nonempty and its bottom is less than
    // 2 pixels past the panel's top.
    if (!FSearchFooter->Visible() || TopRow() + VisibleRowCount() < RowCount() - 1)
        return false;
    const TRect r = CellRect(0, RowCount() - 1);
    return !r.IsEmpty() && r.Bottom < ClientHeight() - SearchPanelHeight() + 2;
}

void TExStringGrid::KeepRowsAboveSearchPanel()
{
    // Returns at once when the footer is hidden, when the panel height is zero, or when the client
    // area cannot hold a default row above the panel.
    if (!FSearchFooter->Visible() || SearchPanelHeight() == 0 || ClientHeight() <= DefaultRowHeight() + SearchPanelHeight())
        return;
    // Moves the top row down one row at a time while the last row is still below the panel. The
    // loop also stops when the top row reaches the last row or when SetTopRow leaves it unchanged,
    // so it cannot spin.
    for (;;) {
        const TRect r = CellRect(0, RowCount() - 1);
        const bool below = r.IsEmpty() || r.Bottom >= ClientHeight() - SearchPanelHeight() + 2;
        if (!below || Row() >= RowCount() || TopRow() >= RowCount() - 1)
            return;
        const Integer before = TopRow();
        SetTopRow(TopRow() + 1);
        if (TopRow() == before)
            return;
    }
}

void TExStringGrid::UpdateProportionalHScroll()
{
    // The platform grid's thumbs are sized to the visible part already.
}

void TExStringGrid::UpdateProportionalVScroll() {}

// ------------------------------------------------------------ drag scrolling

void TExStringGrid::StopDragTimer()
{
    // Does nothing without a timer. After the delete the field is cleared, so the next DragOver
    // builds a fresh timer.
    if (FDragTmr == nullptr)
        return;
    FDragTmr->SetEnabled(false);
    delete FDragTmr;
    FDragTmr = nullptr;
}

void TExStringGrid::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)
{
    const TDragScrollOptions* o = FDragScrollOptions.get();
    if (!o->Active || State == dsDragLeave) {
        StopDragTimer();
    } else {
        const TDragScrollDirection previous = FDragScrollDirection;
        const TDragScrollMargins* m = o->Margins();
        // Vertical and horizontal margins are tested separately, so a corner yields two flags,
        // such as dsdUp|dsdLeft. Within one axis, up is tested before down and left before right.
        TDragScrollDirection dirs = 0;
        if (Y < m->TopMargin)
            dirs |= dsdUp;
        else if (Y > Height() - m->BottomMargin)
            dirs |= dsdDown;
        if (X < m->LeftMargin)
            dirs |= dsdLeft;
        else if (X > Width() - m->RightMargin)
            dirs |= dsdRight;
        FDragScrollDirection = dirs;
        // With no direction, scrolling stops. The first direction creates the timer with
        // InitialDelay, raised to at least 1.
        if (dirs == 0) {
            StopDragTimer();
        } else if (FDragTmr == nullptr) {
            FDragTmr = new TTimer(this);
            FDragTmr->SetInterval(Cardinal(std::max<Integer>(o->Delays()->InitialDelay, 1)));
            FDragTmr->OnTimer = [this](TObject*) { DragScrollTick(); };
            FDragTmr->SetEnabled(true);
        } else if (previous != 0) {
            FDragTmr->SetInterval(Cardinal(std::max<Integer>(o->Delays()->InitialDelay, 1)));
        }
    }
    // The base DragOver runs on every path, so it still sees every drag event and can set Accept.
    TBaseGrid::DragOver(Source, X, Y, State, Accept);
}

Integer TExStringGrid::DragScrollInterval() const
{
    return FDragTmr != nullptr ? Integer(FDragTmr->Interval()) : 0;
}

void TExStringGrid::DragScrollTick()
{
    // Options switched off during a drag stop the timer at its next tick.
    if (!FDragScrollOptions->Active) {
        StopDragTimer();
        return;
    }
    // From the first tick on, the interval becomes RepeatDelay, at least 1.
    if (FDragTmr != nullptr)
        FDragTmr->SetInterval(Cardinal(std::max<Integer>(FDragScrollOptions->Delays()->RepeatDelay, 1)));
    TDragScrollDirection dirs = FDragScrollDirection;
    // OnDragScroll receives the top row, the left column and the directions. It may change the
    // directions, or veto this tick by clearing allow.
    if (OnDragScroll) {
        bool allow = true;
        OnDragScroll(this, TopRow(), LeftCol(), dirs, allow);
        if (!allow)
            return;
    }
    // Each tick moves at most one row and one column, never into the fixed cells and never past
    // the last rows or columns.
    if ((dirs & dsdUp) && TopRow() > FixedRows())
        SetTopRow(TopRow() - 1);
    if ((dirs & dsdDown) && TopRow() + VisibleRowCount() < RowCount())
        SetTopRow(TopRow() + 1);
    if ((dirs & dsdLeft) && LeftCol() > FixedCols())
        SetLeftCol(LeftCol() - 1);
    if ((dirs & dsdRight) && VisibleColCount() + LeftCol() < ColCount())
        SetLeftCol(LeftCol() + 1);
}

// ------------------------------------------------------------ sizes

void TExStringGrid::SizeChanged(Integer OldColCount, Integer OldRowCount)
{
    // Without a parent, or while loading, only the base handler runs and nothing is stretched.
    if (Parent() == nullptr || HasState(csLoading)) {
        TBaseGrid::SizeChanged(OldColCount, OldRowCount);
        return;
    }
    if (FColumnSize->Stretch())
        StretchColumn(FColumnSize->StretchColumn());
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
}

void TExStringGrid::StretchColumn(Integer Index)
{
    // -1 selects the last column, so with ColCount 5 column 4 is stretched. An index out of range
    // throws even when stretching is off.
    if (HasState(csLoading) || IsDestroying())
        return;
    if (Index == -1)
        Index = ColCount() - 1;
    if (Index < 0 || Index >= ColCount())
        throw DOzeDidoRivar(QStringLiteral("Stretch column index out of range"));
    if (ColCount() == 0 || !FColumnSize->Stretch() || FIsColChanging)
        return;
    // FIsColChanging stops ColWidthsChanged from calling back into this method while widths are
    // being set here.
    FIsColChanging = true;
    ColchgFlg = false;
    if (ColCount() == 1) {
        SetColWidths(0, ClientWidth());
    } else {
        // The stretch column takes the width the others leave, minus 1. For example, client width
        // 500 and other columns 120 + 180 = 300 make column Index 199 wide. If the others already
        // fill the client area, the column goes back to DefaultColWidth, but only when the view is
        // scrolled fully left.
        Integer sum = 0;
        for (Integer c = 0; c < ColCount(); ++c)
            if (c != Index)
                sum += ColWidths(c);
        if (sum < ClientWidth())
            SetColWidths(Index, ClientWidth() - sum - 1);
        else if (LeftCol() == FixedCols())
            SetColWidths(Index, DefaultColWidth());
    }
    ColchgFlg = true;
    FIsColChanging = false;
}

void TExStringGrid::ColWidthsChanged()
{
    // Automatic stretching skips changes made by StretchColumn itself and changes made while
    // ColSized is set.
    if (ColchgFlg && FColumnSize->Stretch() && !FIsColChanging && !ColSized)
        StretchColumn(FColumnSize->StretchColumn());
    TBaseGrid::ColWidthsChanged();
    ColSizeFlg = true;
    // With AllColumnSize, the other non-fixed columns are scaled by the clicked column's width
    // over Colclickedsize. For example, 150 over 100 gives 1.5, so an 80 wide column becomes 120.
    // ColSized is cleared meanwhile so these widths do not scale again.
    if (ColSized && FMouseActions->AllColumnSize() && Colclickedsize > 0 && Colclicked >= 0 && Colclicked < ColCount()) {
        const double factor = double(ColWidths(Colclicked)) / double(Colclickedsize);
        ColSized = false;
        for (Integer c = FixedCols(); c < ColCount(); ++c)
            if (c != Colclicked)
                SetColWidths(c, Integer(std::lround(ColWidths(c) * factor)));
        ColSized = true;
    }
    // OnEndColumnSize fires first, then UpdateColumnSize may change the width. A changed width is
    // set with ColSized cleared so this step does not repeat, and then the clicked cell is
    // forgotten.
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
    // ColSized is cleared on every path, so the next width change does not count as user sizing.
    ColSized = false;
    if (HasCheckBox(RealColIndex(Col()), Row()))
        HideEditor();
    UpdateFooter();
}

void TExStringGrid::RowHeightsChanged()
{
    TBaseGrid::RowHeightsChanged();
    // Rows scale the same way as columns do in ColWidthsChanged, by the clicked row's height over
    // Rowclickedsize.
    if (Rowsized && FMouseActions->AllRowSize() && Rowclickedsize > 0 && Rowclicked >= 0 && Rowclicked < RowCount()) {
        const double factor = double(RowHeights(Rowclicked)) / double(Rowclickedsize);
        Rowsized = false;
        for (Integer r = FixedRows(); r < RowCount(); ++r)
            if (r != Rowclicked)
                SetRowHeights(r, Integer(std::lround(RowHeights(r) * factor)));
        Rowsized = true;
    }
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

void TExStringGrid::UpdateColumnSize(Integer ACol, Integer& AWidth)
{
    if (OnUpdateColumnSize)
        OnUpdateColumnSize(this, ACol, AWidth);
}

// Both hooks raise the same OnUpdateColumnSize event, which may change AWidth in place.
void TExStringGrid::UpdateAutoColumnSize(Integer ACol, Integer& AWidth)
{
    if (OnUpdateColumnSize)
        OnUpdateColumnSize(this, ACol, AWidth);
}

void TExStringGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    // When a referenced component is freed, the field that points to it is reset and a freed
    // notifier leaves the list.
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
    // RowsAboutToMove receives the new count twice plus the difference, so 10 rows cut to 7 passes
    // (7, 7, 3).
    RowsAboutToMove(Value, Value, RowCount() - Value);
    const Integer old = RowCount();
    TCustomGrid::SetRowCount(Value);
    // With FixedRowAlways, the fixed rows come back to FFixedRowsMin once there are more rows than
    // that.
    if (FixedRowAlways() && FFixedRowsMin > 0 && RowCount() > FFixedRowsMin && TCustomGrid::FixedRows() < FFixedRowsMin)
        TCustomGrid::SetFixedRows(FFixedRowsMin);
    // FMaxRowCount only grows, while FNormalRowCount follows the current count.
    FMaxRowCount = std::max(FMaxRowCount, RowCount());
    FNormalRowCount = RowCount();
    UpdateScrollBars(false);
    if (FFloatingFooter->Visible() && old != RowCount() && old > 0)
        FooterRowMoved(old);
    // The rows dropped go with their cells: a later row in their place
    // (AddRow, a higher count) starts empty.
    if (RowCount() < old) {
        // The graphics of the dropped rows are freed across all columns, then each of those rows
        // is reset.
        FreeCellGraphics(0, RowCount(), TotalColCount() - 1, old - 1);
        for (Integer r = RowCount(); r < old; ++r)
            ResetRow(r);
    }
}

void TExStringGrid::FooterRowMoved(Integer OldCount)
{
    // The footer row stays the last row: its cells move with it.
    const Integer to = RowCount() - 1, from = OldCount - 1;
    // Nothing moves for an empty grid or when the last row has not changed.
    if (to < 0 || from == to)
        return;
    // Text and objects are copied across every column, hidden ones included, and the old row is
    // cleared afterwards.
    for (Integer c = 0; c < TotalColCount(); ++c) {
        SetGridCell(c, to, GetGridCell(c, from));
        SetGridObject(c, to, GetGridObject(c, from));
        SetGridCell(c, from, QString());
        SetGridObject(c, from, nullptr);
    }
    CalcFooter(-1);
}

void TExStringGrid::SetColCount(Integer Value)
{
    TCustomGrid::SetColCount(Value);
    if (FixedColAlways() && FFixedColsMin > 0 && ColCount() > FFixedColsMin && TCustomGrid::FixedCols() < FFixedColsMin)
        TCustomGrid::SetFixedCols(FFixedColsMin);
    // The maximum adds FNumHidden to ColCount.
    FMaxColCount = std::max(FMaxColCount, ColCount() + FNumHidden);
    if (FColumnSize->Stretch() && Parent() != nullptr)
        StretchColumn(FColumnSize->StretchColumn());
    UpdateScrollBars(false);
}

Integer TExStringGrid::GetFixedRows() const
{
    const Integer n = TCustomGrid::FixedRows();
    // With FixedRowAlways, a grid with no fixed rows still reports one.
    return n == 0 && FixedRowAlways() ? 1 : n;
}

void TExStringGrid::SetFixedRowsEx(Integer Value)
{
    // With FixedRowAlways, the value is capped at RowCount-1, and a negative value is applied as
    // 0. Outside loading, the value becomes the minimum that SetRowCount restores.
    if (FixedRowAlways() && Value >= RowCount())
        Value = RowCount() - 1;
    TCustomGrid::SetFixedRows(std::max(Value, 0));
    if (!HasState(csLoading))
        FFixedRowsMin = Value;
}

Integer TExStringGrid::GetFixedCols() const
{
    const Integer n = TCustomGrid::FixedCols();
    return n == 0 && FixedColAlways() ? 1 : n;
}

void TExStringGrid::SetFixedColsEx(Integer Value)
{
    if (FixedColAlways() && Value >= ColCount())
        Value = ColCount() - 1;
    TCustomGrid::SetFixedCols(std::max(Value, 0));
    if (!HasState(csLoading))
        FFixedColsMin = Value;
}

void TExStringGrid::SetFixedColWidth(Integer Value)
{
    // When Value equals DefaultColWidth nothing changes. Otherwise only the fixed columns take the
    // width.
    if (HasState(csLoading) || Value == DefaultColWidth())
        return;
    for (Integer c = 0; c < TCustomGrid::FixedCols(); ++c)
        SetColWidths(c, Value);
}

void TExStringGrid::SetFixedRowHeight(Integer Value)
{
    // The value is stored even while loading. A value equal to the default height goes through
    // SetDefaultRowHeightEx instead.
    FFixedRowHeight = Value;
    if (HasState(csLoading))
        return;
    if (Value == DefaultRowHeight()) {
        SetDefaultRowHeightEx(Value);
        return;
    }
    for (Integer r = 0; r < TCustomGrid::FixedRows(); ++r)
        SetRowHeights(r, Value);
}

void TExStringGrid::SetDefaultRowHeightEx(Integer Value)
{
    TCustomGrid::SetDefaultRowHeight(Value);
    // At design time the fixed row height follows the default.
    if (IsDesigning())
        FFixedRowHeight = Value;
    // The footer strip follows the row height; a shown strip takes it.
    FFloatingFooter->FollowRowHeight(Value);
}

void TExStringGrid::SetFixedFooters(Integer Value)
{
    FFixedFooters = Value;
    Invalidate();
}

void TExStringGrid::SetFixedRightCols(Integer Value)
{
    FFixedRightCols = Value;
    Invalidate();
}

void TExStringGrid::SetDefaultAlignment(TAlignment Value)
{
    if (FDefaultAlignment == Value)
        return;
    FDefaultAlignment = Value;
    Invalidate();
}

void TExStringGrid::SetWordWrap(bool Value)
{
    TBaseGrid::SetWordWrap(Value);
    FWordWrapEx = Value;
    if (TExInplaceEdit* edit = GetNormalEdit())
        (void)edit;
    // The grid repaints only when FUpdateCount is 0.
    if (FUpdateCount == 0)
        Invalidate();
}

void TExStringGrid::SetLookupItems(const TStrings* Value)
{
    // A null list leaves the lookup items as they were.
    if (Value != nullptr)
        FLookupItems->Assign(Value);
}

TColor TExStringGrid::ArrowColor() const
{
    // Without FArrowsWanted, the color reads as clNone and a new value is not stored, but existing
    // arrow windows still take it.
    return FArrowsWanted ? FArrowColor : clNone;
}

void TExStringGrid::SetArrowColor(TColor Value)
{
    if (FArrowsWanted)
        FArrowColor = Value;
    for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR})
        if (a != nullptr)
            a->SetColor(Value);
}

// ------------------------------------------------------------ notifiers

void TExStringGrid::RegisterNotifier(TGridChangeNotifier* Item)
{
    // Null items and items already registered are ignored, so each notifier appears once.
    // FreeNotification makes its destruction reach Notification, which removes it from the list.
    if (Item == nullptr || FNotifierList->IndexOf(Item) >= 0)
        return;
    FNotifierList->Add(Item);
    Item->FreeNotification(this);
}

void TExStringGrid::UnRegisterNotifier(TGridChangeNotifier* ANotifier)
{
    // Free notification is removed only for a notifier that was in the list.
    if (FNotifierList->Remove(ANotifier) >= 0)
        ANotifier->RemoveFreeNotification(this);
}

Integer TExStringGrid::NotifierCount() const
{
    return FNotifierList->Count();
}

void TExStringGrid::CellsChanged(TRect R)
{
    if (OnCellsChanged)
        OnCellsChanged(this, R);
    // Each notifier receives the rectangle after OnCellsChanged, and the footer is recalculated
    // after that.
    for (Integer i = 0; i < FNotifierList->Count(); ++i)
        static_cast<TGridChangeNotifier*>(FNotifierList->Items(i))->CellsChanged(R);
    CalcFooter(-1);
}

void TExStringGrid::DisableEditing(TObject* Sender)
{
    // Only goEditing is cleared, and the other options are kept.
    SetOptions(Options() & ~TGridOptions(goEditing));
}

void TExStringGrid::FilterDone()
{
    if (OnFilterDone)
        OnFilterDone(this);
}
