// TExStringGrid: highlighting and error marks in cell texts, cell checks
// through a linked checker, range fills, row and column selection (the
// rectangle and, with disjunct selection, one flag per row and column),
// modified and disabled rows, moving the current cell and repaints.

#include "grid/ExGrid.h"

#include <QRandomGenerator>

#include "grid/EsgHTMLE.h"
#include "grid/esgcheck.h"
#include "platform/Text.h"

namespace {

const QString kHighlightTag = QStringLiteral("hi");
const QString kMarkTag = QStringLiteral("e");

QString EscapeMarkText(const QString& Text)
{
    return EscapeHTML(Text, false);
}

// The exact inverse of EscapeMarkText: each entity it writes, read once.
QString UnescapeMarkText(const QString& Text)
{
    // Each entity is decoded once, so "a&lt;b&amp;lt;" gives "a<b&lt;" and not "a<b<".
    static const std::pair<QLatin1String, QChar> entities[] = {{QLatin1String("&amp;"), QLatin1Char('&')},
                                                               {QLatin1String("&quot;"), QLatin1Char('"')},
                                                               {QLatin1String("&lt;"), QLatin1Char('<')},
                                                               {QLatin1String("&gt;"), QLatin1Char('>')}};
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size();) {
        bool read = false;
        if (Text[i] == QLatin1Char('&'))
            for (const auto& [entity, ch] : entities)
                if (QStringView(Text).mid(i).startsWith(entity)) {
                    out += ch;
                    i += entity.size();
                    read = true;
                    break;
                }
        // An '&' that starts no known entity is copied as it is.
        if (!read)
            out += Text[i++];
    }
    return out;
}

} // namespace

// ------------------------------------------------------------ text marks

QString TExStringGrid::HilightText(bool DoCase, const QString& S, const QString& Text)
{
    // S is the text searched and Text is what is found and tagged.
    return HighlightHTMLText(S, Text, kHighlightTag, DoCase);
}

QString TExStringGrid::MarkText(bool DoCase, const QString& S, const QString& Text)
{
    return HighlightHTMLText(S, Text, kMarkTag, DoCase);
}

QString TExStringGrid::UnHilightText(const QString& S)
{
    return UnhighlightHTMLText(S, kHighlightTag);
}

QString TExStringGrid::UnMarkText(const QString& S)
{
    return UnhighlightHTMLText(S, kMarkTag);
}

// R's bounds are inclusive.
void TExStringGrid::MarkRange(const TRect& R, const std::function<QString(QString)>& Fn)
{
    for (Integer r = R.Top; r <= R.Bottom; ++r)
        for (Integer c = R.Left; c <= R.Right; ++c) {
            // Only base cells are marked.
            if (!IsBaseCell(c, r))
                continue;
            // With OnGetDisplText assigned, the displayed text is marked. Otherwise the stored
            // text is marked.
            const QString text = OnGetDisplText ? Cells(c, r) : GetGridCell(c, r);
            // A cell is written only when the function changed its text, so unchanged cells are
            // not set again.
            if (const QString marked = Fn(text); marked != text)
                SetCells(c, r, marked);
        }
}

void TExStringGrid::HiMark(const TRect& R, const QString& Text, const QString& Tag, bool DoCase)
{
    // Only a cell the text is found in changes: its text escaped (so that
    // it shows as it is between the tags) and the matches tagged.
    const QString search = EscapeMarkText(Text);
    MarkRange(R, [&](const QString& t) {
        const QString escaped = EscapeMarkText(t);
        const QString marked = HighlightHTMLText(escaped, search, Tag, DoCase);
        // Without a match the cell keeps its original, unescaped text.
        return marked == escaped ? t : marked;
    });
}

void TExStringGrid::UnHiMark(const TRect& R, const QString& Tag)
{
    // Only a cell holding the tag was marked: its tags go, then the
    // escaping the mark added, once.
    const QString open = QLatin1Char('<') + Tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + Tag + QLatin1Char('>');
    MarkRange(R, [&](const QString& t) {
        // The tag is looked up without regard to case, and a cell without it is left untouched.
        if (!t.contains(open, Qt::CaseInsensitive))
            return t;
        QString s = t;
        s.remove(open, Qt::CaseInsensitive);
        s.remove(close, Qt::CaseInsensitive);
        // Unescaping exactly once undoes the single escaping HiMark added.
        return UnescapeMarkText(s);
    });
}

TRect TExStringGrid::ColumnRange(Integer Col, bool DoFixed) const
{
    // Without fixed cells, the range runs from the first scrollable row to LastNormalRow(), not to
    // the last row.
    return {Col, DoFixed ? 0 : FixedRows(), Col, DoFixed ? RowCount() - 1 : LastNormalRow()};
}

TRect TExStringGrid::RowRange(Integer Row, bool DoFixed, bool Hidden) const
{
    // Hidden adds FNumHidden columns past the last. With 5 columns, 1 fixed and 2 hidden, and
    // fixed cells included, the range is 0 to 6.
    const Integer last = (DoFixed ? ColCount() - 1 : LastNormalCol()) + (Hidden ? FNumHidden : 0);
    return {DoFixed ? 0 : FixedCols(), Row, last, Row};
}

TRect TExStringGrid::GridRange(bool DoFixed, bool Hidden) const
{
    const TRect cols = RowRange(0, DoFixed, Hidden);
    const TRect rows = ColumnRange(0, DoFixed);
    return {cols.Left, rows.Top, cols.Right, rows.Bottom};
}

void TExStringGrid::HilightInCell(Integer Col, Integer Row, const QString& HiText, bool DoCase)
{
    HiMark({Col, Row, Col, Row}, HiText, kHighlightTag, DoCase);
}

void TExStringGrid::HilightInCol(Integer Col, const QString& HiText, bool DoFixed, bool DoCase)
{
    HiMark(ColumnRange(Col, DoFixed), HiText, kHighlightTag, DoCase);
}

void TExStringGrid::HilightInRow(Integer Row, const QString& HiText, bool DoFixed, bool DoCase)
{
    HiMark(RowRange(Row, DoFixed, false), HiText, kHighlightTag, DoCase);
}

void TExStringGrid::HilightInGrid(const QString& HiText, bool DoFixed, bool DoCase)
{
    // Without the fixed cells the hidden columns are highlighted too.
    HiMark(GridRange(DoFixed, !DoFixed), HiText, kHighlightTag, DoCase);
}

void TExStringGrid::UnHilightInCell(Integer Col, Integer Row)
{
    UnHiMark({Col, Row, Col, Row}, kHighlightTag);
}

void TExStringGrid::UnHilightInCol(Integer Col, bool DoFixed)
{
    UnHiMark(ColumnRange(Col, DoFixed), kHighlightTag);
}

void TExStringGrid::UnHilightInRow(Integer Row, bool DoFixed)
{
    // Unlike HilightInRow, the hidden columns are included.
    UnHiMark(RowRange(Row, DoFixed, true), kHighlightTag);
}

void TExStringGrid::UnHilightInGrid(bool DoFixed)
{
    UnHiMark(GridRange(DoFixed, true), kHighlightTag);
}

void TExStringGrid::MarkInCell(Integer Col, Integer Row, const QString& HiText, bool DoCase)
{
    HiMark({Col, Row, Col, Row}, HiText, kMarkTag, DoCase);
}

void TExStringGrid::MarkInCol(Integer Col, const QString& HiText, bool DoFixed, bool DoCase)
{
    HiMark(ColumnRange(Col, DoFixed), HiText, kMarkTag, DoCase);
}

void TExStringGrid::MarkInRow(Integer Row, const QString& HiText, bool DoFixed, bool DoCase)
{
    HiMark(RowRange(Row, DoFixed, false), HiText, kMarkTag, DoCase);
}

void TExStringGrid::MarkInGrid(const QString& HiText, bool DoFixed, bool DoCase)
{
    HiMark(GridRange(DoFixed, false), HiText, kMarkTag, DoCase);
}

void TExStringGrid::UnMarkInCell(Integer Col, Integer Row)
{
    UnHiMark({Col, Row, Col, Row}, kMarkTag);
}

void TExStringGrid::UnMarkInCol(Integer Col, bool DoFixed)
{
    UnHiMark(ColumnRange(Col, DoFixed), kMarkTag);
}

void TExStringGrid::UnMarkInRow(Integer Row, bool DoFixed)
{
    UnHiMark(RowRange(Row, DoFixed, true), kMarkTag);
}

void TExStringGrid::UnMarkInGrid(bool DoFixed)
{
    UnHiMark(GridRange(DoFixed, true), kMarkTag);
}

// ------------------------------------------------------------ cell checks

void TExStringGrid::SetCellChecker(DAriViziveVudaDodav* Value)
{
    // Setting the same checker again does nothing. The old checker's free notification is removed
    // and the new one is registered, so Notification can set the pointer to null.
    if (FCellChecker == Value)
        return;
    if (FCellChecker != nullptr)
        FCellChecker->RemoveFreeNotification(this);
    FCellChecker = Value;
    if (Value != nullptr)
        Value->FreeNotification(this);
}

bool TExStringGrid::CheckCell(Integer Col, Integer Row)
{
    // With no checker, every cell passes.
    if (FCellChecker == nullptr)
        return true;
    // Earlier error marks are removed before checking, so marks do not pile up.
    const QString unmarked = UnMarkText(Cells(Col, Row));
    // With GotoCell, the current cell moves to each checked cell, using its display column.
    if (FCellChecker->GotoCell()) {
        SetRow(Row);
        SetCol(RealToDisplCol(Col));
    }
    QString text = unmarked;
    // MarkError gets the unmarked text, not the corrected one, so when both are on the marked text
    // is what is written.
    if (FCellChecker->UseCorrect())
        text = FCellChecker->Correct(Col, Row, unmarked);
    if (FCellChecker->UseMarkError())
        text = FCellChecker->MarkError(Col, Row, unmarked);
    // The cell is written even when its text did not change.
    SetCells(Col, Row, text);
    // True when neither correcting nor marking changed the text.
    return text == unmarked;
}

bool TExStringGrid::CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow)
{
    if (FCellChecker == nullptr)
        return true;
    // StartCheck and StopCheck bracket the whole range.
    FCellChecker->StartCheck();
    const Integer row = Row(), col = Col();
    bool all = true;
    for (Integer r = FromRow; r <= ToRow; ++r)
        for (Integer c = FromCol; c <= ToCol; ++c)
            all = CheckCell(c, r) && all;
    FCellChecker->StopCheck();
    // The current cell goes back to where it was before the check.
    if (FCellChecker->GotoCell()) {
        SetRow(row);
        SetCol(col);
    }
    return all;
}

bool TExStringGrid::CheckRange(const TRect& R)
{
    return CheckCells(R.Left, R.Top, R.Right, R.Bottom);
}

bool TExStringGrid::CheckCol(Integer Col, bool DoFixed)
{
    return CheckRange(ColumnRange(Col, DoFixed));
}

bool TExStringGrid::CheckRow(Integer Row, bool DoFixed)
{
    return CheckRange(RowRange(Row, DoFixed, false));
}

bool TExStringGrid::CheckGrid(bool DoFixed)
{
    return CheckRange(GridRange(DoFixed, false));
}

// ------------------------------------------------------------ fills

void TExStringGrid::FillRange(bool DoFixed, const std::function<void(Integer C, Integer R)>& Fn)
{
    const TRect R = GridRange(DoFixed, false);
    for (Integer r = R.Top; r <= R.Bottom; ++r)
        for (Integer c = R.Left; c <= R.Right; ++c)
            Fn(c, r);
    // Footers are recalculated once, after every cell is filled.
    RecalcFooters();
}

void TExStringGrid::TextFill(bool DoFixed, const QString& Txt)
{
    FillRange(DoFixed, [&](Integer c, Integer r) { SetCells(c, r, Txt); });
}

void TExStringGrid::FormatFill(bool DoFixed, const QString& Fmt)
{
    FillRange(DoFixed, [&](Integer c, Integer r) { SetCells(c, r, Format(Fmt, {c, r})); });
}

void TExStringGrid::RandomFill(bool DoFixed, Integer Rnd)
{
    FillRange(DoFixed, [&](Integer c, Integer r) {
        // A Rnd of 0 or less fills zeros. Otherwise values lie from 0 up to Rnd - 1.
        SetInts(c, r, Rnd > 0 ? Integer(QRandomGenerator::global()->bounded(Rnd)) : 0);
    });
}

void TExStringGrid::LinearFill(bool DoFixed)
{
    // Each cell gets "column:row", for example "3:7".
    FillRange(DoFixed, [&](Integer c, Integer r) { SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r)); });
}

// ------------------------------------------------------------ row selection

bool TExStringGrid::RowSelect(Integer ARow)
{
    // An out-of-range row raises DOzeDidoRivar only when row selection is not persistent.
    if (!FMouseActions->RowSelectPersistent() && (ARow < 0 || ARow >= TotalRowCount()))
        throw DOzeDidoRivar(QStringLiteral("Invalid row %1 accessed").arg(ARow));
    if (FMouseActions->DisjunctRowSelect()) {
        if (ARow < 0)
            return false;
        // The flag list grows on read, so a row past its end reads as not selected.
        if (FRowSelect->Count() <= ARow)
            FRowSelect->SetCount(ARow + 1);
        return FRowSelect->Items(ARow) != nullptr;
    }
    const TGridRect sel = Selection();
    // Rows between the selection's top and bottom count, in either order.
    return ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
}

void TExStringGrid::SetRowSelect(Integer ARow, bool Value)
{
    // A row past the total is accepted only while the grid has no scrollable rows.
    if (ARow < 0 || (ARow >= TotalRowCount() && RowCount() > FixedRows()))
        throw DOzeDidoRivar(QStringLiteral("Invalid row accessed"));
    const bool was = ARow < FRowSelect->Count() && FRowSelect->Items(ARow) != nullptr;
    // A row the list does not reach yet counts as changed, so the handler is asked.
    const bool changed = ARow >= FRowSelect->Count() || was != Value;
    if (changed && OnRowDisjunctSelect) {
        bool allow = true;
        // The handler can veto the change by clearing allow.
        OnRowDisjunctSelect(this, ARow, Value, allow);
        if (!allow)
            return;
    }
    if (FRowSelect->Count() <= ARow)
        FRowSelect->SetCount(ARow + 1);
    // The address of this static char is the non-null flag for a selected row. Only null or
    // non-null matters.
    static char marker;
    if (Value) {
        // The row is repainted only when its state actually changes, at its display index.
        if (!was)
            RepaintRow(DisplRowIndex(ARow));
        FRowSelect->SetItems(ARow, &marker);
        // FSelectedRows keeps each selected scrollable row once. Fixed rows are flagged but never
        // listed.
        if (!FSelectedRows->HasValue(ARow) && ARow >= FixedRows())
            FSelectedRows->Add(ARow);
    } else {
        if (was)
            RepaintRow(DisplRowIndex(ARow));
        FRowSelect->SetItems(ARow, nullptr);
        FSelectedRows->DeleteValue(ARow);
    }
    // The event fires after every call that passed the veto, even when the value was already set.
    if (OnRowDisjunctSelected)
        OnRowDisjunctSelected(this, ARow);
}

void TExStringGrid::SelectRows(Integer RowIndex, Integer RCount)
{
    // The count is clipped to the grid. Index 8 and count 5 with 10 rows give 2.
    if (RowIndex + RCount > RowCount())
        RCount = RowCount() - RowIndex;
    if (RCount <= 0 || RowIndex < 0)
        return;
    if (!FMouseActions->DisjunctRowSelect()) {
        // Without disjunct selection, the selection becomes these rows, from the first scrollable
        // column to the last column.
        SetSelection({FixedCols(), RowIndex, ColCount() - 1, RowIndex + RCount - 1});
    } else {
        for (Integer r = RowIndex; r < RowIndex + RCount && r < RowCount(); ++r)
            SetRowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r, true);
    }
    // The row indicator column is repainted to show the new state.
    if (!FRowIndicator->Empty())
        RepaintCol(0);
    FSelChange = false;
}

void TExStringGrid::UnSelectRows(Integer RowIndex, Integer RCount)
{
    // Without disjunct row selection there are no flags to clear.
    if (!FMouseActions->DisjunctRowSelect())
        return;
    if (RowIndex + RCount > RowCount())
        RCount = RowCount() - RowIndex;
    for (Integer r = RowIndex; r < RowIndex + RCount && r < RowCount(); ++r)
        if (r >= 0)
            SetRowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r, false);
}

void TExStringGrid::SelectionToRowSelect(bool AllRows)
{
    TGridRect sel = Selection();
    // The selection's bottom is capped at LastNormalRow().
    sel.Bottom = std::min(sel.Bottom, LastNormalRow());
    for (Integer r = FixedRows(); r < RowCount(); ++r) {
        const bool inside = r >= sel.Top && r <= sel.Bottom;
        // Rows inside the selection are flagged. Rows outside are cleared only when AllRows is
        // set.
        if (inside || AllRows)
            SetRowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r, inside);
    }
    if (NumHiddenRows() > 0)
        Invalidate();
}

Integer TExStringGrid::RowSelectCount()
{
    if (!FMouseActions->DisjunctRowSelect()) {
        const TGridRect sel = Selection();
        // Without disjunct selection, this is the height of the selection rectangle.
        return sel.Bottom - sel.Top + 1;
    }
    Integer n = 0;
    // Flags past the total row count are not counted.
    const Integer limit = std::min(FRowSelect->Count(), TotalRowCount());
    for (Integer i = 0; i < limit; ++i)
        if (FRowSelect->Items(i) != nullptr)
            ++n;
    return n;
}

void TExStringGrid::ClearRowSelect()
{
    for (Integer i = 0; i < FRowSelect->Count(); ++i)
        if (FRowSelect->Items(i) != nullptr) {
            FRowSelect->SetItems(i, nullptr);
            // Every flag is cleared, but only rows within the row count are repainted.
            if (i < RowCount())
                RepaintRow(i);
        }
    FSelectedRows->Clear();
}

// ------------------------------------------------------------ column selection

bool TExStringGrid::ColSelect(Integer ACol)
{
    // Unlike RowSelect, an out-of-range column always raises DOzeDidoRivar.
    if (ACol < 0 || ACol >= ColCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid column accessed"));
    if (FMouseActions->DisjunctColSelect()) {
        if (FColSelect->Count() <= ACol)
            FColSelect->SetCount(ACol + 1);
        return FColSelect->Items(ACol) != nullptr;
    }
    const TGridRect sel = Selection();
    return ACol >= sel.Left && ACol <= sel.Right;
}

void TExStringGrid::SetColSelect(Integer ACol, bool Value)
{
    if (ACol < 0 || ACol >= ColCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid column accessed"));
    if (FColSelect->Count() <= ACol)
        FColSelect->SetCount(ACol + 1);
    // A non-null address marks a selected column, as in SetRowSelect.
    static char marker;
    const bool was = FColSelect->Items(ACol) != nullptr;
    FColSelect->SetItems(ACol, Value ? &marker : nullptr);
    // The column is repainted only when its state changes.
    if (was != Value)
        RepaintCol(ACol);
}

void TExStringGrid::SelectCols(Integer ColIndex, Integer CCount)
{
    if (CCount <= 0 || ColIndex < 0)
        return;
    if (!FMouseActions->DisjunctColSelect()) {
        // The last column is clipped to the grid. Index 3 and count 10 with 6 columns give columns
        // 3 to 5.
        SetSelection({ColIndex, FixedRows(), std::min(ColIndex + CCount, ColCount()) - 1, RowCount() - 1});
        return;
    }
    for (Integer c = ColIndex; c < ColIndex + CCount && c < ColCount(); ++c)
        SetColSelect(c, true);
}

void TExStringGrid::UnSelectCols(Integer ColIndex, Integer CCount)
{
    if (!FMouseActions->DisjunctColSelect())
        return;
    // A negative start index is raised to 0, but the end stays ColIndex + CCount.
    for (Integer c = std::max(ColIndex, 0); c < ColIndex + CCount && c < ColCount(); ++c)
        SetColSelect(c, false);
}

void TExStringGrid::SelectionToColSelect(bool AllCols)
{
    const TGridRect sel = Selection();
    for (Integer c = FixedCols(); c < ColCount(); ++c) {
        const bool inside = c >= sel.Left && c <= sel.Right;
        // Columns outside the selection are cleared only when AllCols is set.
        if (inside || AllCols)
            SetColSelect(c, inside);
    }
}

Integer TExStringGrid::ColSelectCount()
{
    if (!FMouseActions->DisjunctColSelect()) {
        const TGridRect sel = Selection();
        // Without disjunct selection, this is the width of the selection rectangle.
        return sel.Right - sel.Left + 1;
    }
    Integer n = 0;
    for (Integer i = 0; i < FColSelect->Count() && i < ColCount(); ++i)
        if (FColSelect->Items(i) != nullptr)
            ++n;
    return n;
}

void TExStringGrid::ClearColSelect()
{
    for (Integer i = 0; i < FColSelect->Count(); ++i)
        if (FColSelect->Items(i) != nullptr) {
            FColSelect->SetItems(i, nullptr);
            if (i < ColCount())
                RepaintCol(i);
        }
}

void TExStringGrid::SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow)
{
    // The current cell moves to the To corner first, so the selection set next is not replaced by
    // that move.
    SetRow(ToRow);
    SetCol(ToCol);
    SetSelection({FromCol, FromRow, ToCol, ToRow});
}

// ------------------------------------------------------------ row marks

bool TExStringGrid::RowModified(Integer ARow) const
{
    // 1 marks a modified row, and rows past the list are unmodified.
    return ARow >= 0 && ARow < FModifiedRows->Count() && FModifiedRows->Items(ARow) == 1;
}

void TExStringGrid::SetRowModified(Integer ARow, bool Value)
{
    if (ARow < 0)
        return;
    // The list grows with zeros, meaning unmodified, up to the row.
    while (FModifiedRows->Count() <= ARow)
        FModifiedRows->Add(0);
    FModifiedRows->SetInteger(ARow, Value ? 1 : 0);
    // Only the cell in column 0 is repainted.
    RepaintCell(0, ARow);
}

Integer TExStringGrid::ModifiedRowCount() const
{
    Integer n = 0;
    for (Integer i = 0; i < FModifiedRows->Count(); ++i)
        if (FModifiedRows->Items(i) == 1)
            ++n;
    return n;
}

bool TExStringGrid::RowEnabled(Integer ARow) const
{
    // The storage is inverted: 0 or no entry means enabled, and 1 means disabled.
    return ARow < 0 || ARow >= FEnabledRows->Count() || FEnabledRows->Items(ARow) == 0;
}

void TExStringGrid::SetRowEnabled(Integer ARow, bool Value)
{
    if (ARow < 0)
        return;
    // Disabling the current row moves it to the first other enabled scrollable row. If there is
    // none, it stays.
    if (ARow == Row() && !Value) {
        for (Integer r = FixedRows(); r < RowCount(); ++r)
            if (r != ARow && RowEnabled(r)) {
                SetRow(r);
                break;
            }
    }
    // Once a row's state is set, FUseEnabledRows is switched on.
    FUseEnabledRows = true;
    while (FEnabledRows->Count() <= ARow)
        FEnabledRows->Add(0);
    FEnabledRows->SetInteger(ARow, Value ? 0 : 1);
    RepaintRow(ARow);
}

// ------------------------------------------------------------ cell movement

void TExStringGrid::GotoCell(Integer ACol, Integer ARow)
{
    // The row is set before the column.
    SetRow(ARow);
    SetCol(ACol);
}

void TExStringGrid::MoveToCell(Integer ACol, Integer ARow)
{
    MoveColRow(ACol, ARow, true, true);
}

void TExStringGrid::EditCell(Integer ACol, Integer ARow)
{
    // Focus comes first, then the move, and the inplace edit opens last.
    if (CanFocus())
        SetFocus();
    GotoCell(ACol, ARow);
    ShowInplaceEdit();
}

void TExStringGrid::FocusCell(Integer ACol, Integer ARow)
{
    // Only the selection changes.
    SetSelection({ACol, ARow, ACol, ARow});
}

void TExStringGrid::SwapCells(TPoint FromCell, TPoint ToCell)
{
    // Stored text and objects are swapped, not displayed text.
    const QString text = GetGridCell(FromCell.X, FromCell.Y);
    TObject* obj = GetGridObject(FromCell.X, FromCell.Y);
    SetGridCell(FromCell.X, FromCell.Y, GetGridCell(ToCell.X, ToCell.Y));
    SetGridObject(FromCell.X, FromCell.Y, GetGridObject(ToCell.X, ToCell.Y));
    SetGridCell(ToCell.X, ToCell.Y, text);
    SetGridObject(ToCell.X, ToCell.Y, obj);
}

// ------------------------------------------------------------ repaints

void TExStringGrid::RepaintRow(Integer ARow)
{
    // Rows outside the grid are ignored.
    if (ARow >= 0 && ARow < RowCount())
        InvalidateRow(ARow);
}

void TExStringGrid::RepaintCol(Integer ACol)
{
    if (ACol >= 0 && ACol < ColCount())
        InvalidateCol(ACol);
}

void TExStringGrid::RepaintRect(TRect R)
{
    // A range with any negative bound repaints nothing.
    if (R.Left < 0 || R.Top < 0 || R.Right < 0 || R.Bottom < 0)
        return;
    const TRect a = CellRect(R.Left, R.Top);
    // The right edge is clipped to the visible columns.
    const TRect b = CellRect(std::min(R.Right, VisibleColCount() + FixedCols()), R.Bottom);
    // If either corner cell has an empty rectangle, the whole grid is invalidated.
    if (a.IsEmpty() || b.IsEmpty()) {
        Invalidate();
        return;
    }
    // Otherwise only the range's area is invalidated, clipped to the last column and row.
    InvalidateRect(GridRect({R.Left, R.Top}, {std::min(R.Right, ColCount() - 1), std::min(R.Bottom, RowCount() - 1)}));
}
