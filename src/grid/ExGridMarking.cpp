// TExStringGrid: highlighting and error marks in cell texts, cell checks
// through a linked checker, range fills, row and column selection (the
// rectangle and, with disjunct selection, one flag per row and column),
// modified and disabled rows, moving the current cell and repaints.

#include "grid/ExGrid.h"

#include <QRandomGenerator>

#include "grid/EsgHTMLE.h"
#include "grid/esgcheck.h"
#include "platform/Text.h"

// Grid() downcasts this part to the string grid it is a base of; every member below reaches the
// grid's fields and methods through it.
TExStringGrid& TExGridMarking::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridMarking::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TSelectionSteps {
    // Ranges (left, top, right, bottom cells) of a column, a row or the
    // grid: the normal cells, or all with DoFixed; Hidden adds the hidden
    // columns.
    static TRect ColumnRange(const TExStringGrid& G, Integer Col, bool DoFixed);
    static TRect RowRange(const TExStringGrid& G, Integer Row, bool DoFixed, bool Hidden);
    static TRect GridRange(const TExStringGrid& G, bool DoFixed, bool Hidden);
    // Marking: every base cell of a range gets Fn(its display or raw text).
    static void MarkRange(TExStringGrid& G, const TRect& R, const std::function<QString(QString)>& Fn);
    static void HiMark(TExStringGrid& G, const TRect& R, const QString& Text, const QString& Tag, bool DoCase);
    static void UnHiMark(TExStringGrid& G, const TRect& R, const QString& Tag);
    static bool CheckRange(TExStringGrid& G, const TRect& R);
    static void FillRange(TExStringGrid& G, bool DoFixed, const std::function<void(Integer C, Integer R)>& Fn);
};

namespace {

// The tag each highlight match is wrapped in; UnHiMark builds its opening and closing strings from
// the same value, so the two stay in step.
const QString kHighlightTag = QStringLiteral("hi");
// Error marks use a tag of their own, so removing highlights leaves error marks in place, and the
// reverse.
const QString kMarkTag = QStringLiteral("e");

QString EscapeMarkText(const QString& Text)
{
    // All escaping of cell and search text goes through this one call, which is what lets
    // UnescapeMarkText undo it.
    return EscapeHTML(Text, false);
}

// The exact inverse of EscapeMarkText: each entity it writes, read once.
QString UnescapeMarkText(const QString& Text)
{
    // The list order does not change the result, because each position is tested against every
    // entity and the read position then moves past the whole entity.
    static const std::pair<QLatin1String, QChar> entities[] = {{QLatin1String("&amp;"), QLatin1Char('&')},
                                                               {QLatin1String("&quot;"), QLatin1Char('"')},
                                                               {QLatin1String("&lt;"), QLatin1Char('<')},
                                                               {QLatin1String("&gt;"), QLatin1Char('>')}};
    QString out;
    out.reserve(Text.size());
    // i advances by one character or by one whole entity, so an entity's own text is never read
    // again: "&amp;lt;" becomes "&lt;", not "<".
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
        // A lone & or any other entity, such as "&nbsp;", is copied as it stands.
        if (!read)
            out += Text[i++];
    }
    return out;
}

// Cell with every match of Search tagged Tag, escaped first; Cell itself
// when nothing matches.
QString TaggedCellText(const QString& Cell, const QString& Search, const QString& Tag, bool DoCase)
{
    // The cell is escaped before tagging so that a < or & already in it is shown as text, not read
    // as markup.
    const QString escaped = EscapeMarkText(Cell);
    // The search text gets the same escaping so that it matches inside the escaped cell: searching
    // "<" looks for "&lt;".
    const QString marked = HighlightHTMLText(escaped, EscapeMarkText(Search), Tag, DoCase);
    // With no match the raw text comes back, not the escaped one. A cell "a<b" that the search
    // misses stays "a<b" rather than "a&lt;b", so MarkRange sees no change and writes nothing.
    return marked == escaped ? Cell : marked;
}

} // namespace

// ------------------------------------------------------------ text marks

QString TExGridMarking::HilightedCellText(const QString& Cell, const QString& Text, bool DoCase)
{
    // Same tagging as HilightInCell, for a text that is not stored in a cell.
    return TaggedCellText(Cell, Text, kHighlightTag, DoCase);
}

// Unlike HilightedCellText, S is not escaped here; the text is tagged as given.
QString TExGridMarking::HilightText(bool DoCase, const QString& S, const QString& Text)
{
    return HighlightHTMLText(S, Text, kHighlightTag, DoCase);
}

// MarkText and UnMarkText are the error-mark counterparts; CheckCell uses UnMarkText to strip
// earlier marks.
QString TExGridMarking::MarkText(bool DoCase, const QString& S, const QString& Text)
{
    return HighlightHTMLText(S, Text, kMarkTag, DoCase);
}

QString TExGridMarking::UnHilightText(const QString& S)
{
    return UnhighlightHTMLText(S, kHighlightTag);
}

// CheckCell calls this before the checker sees a cell.
QString TExGridMarking::UnMarkText(const QString& S)
{
    return UnhighlightHTMLText(S, kMarkTag);
}

void TExStringGrid::TSelectionSteps::MarkRange(TExStringGrid& G, const TRect& R,
                                               const std::function<QString(QString)>& Fn)
{
    // Each cell is written from its text: an edit open in one ends first.
    G.CellsAboutToChange(R);
    // R includes all four of its edges; a rectangle with Left > Right or Top > Bottom visits no
    // cell.
    for (Integer r = R.Top; r <= R.Bottom; ++r)
        for (Integer c = R.Left; c <= R.Right; ++c) {
            // A merged block is reached only through its base cell, so its text is changed once
            // and not once for each covered cell.
            if (!G.IsBaseCell(c, r))
                continue;
            // With OnGetDisplText set, the displayed text is what gets searched and written back;
            // otherwise the stored text is used.
            const QString text = G.OnGetDisplText ? G.Cells(c, r) : G.GetGridCell(c, r);
            // Only texts that changed are written, so a cell with nothing to mark never goes
            // through SetCells.
            if (const QString marked = Fn(text); marked != text)
                G.SetCells(c, r, marked);
        }
}

void TExStringGrid::TSelectionSteps::HiMark(TExStringGrid& G, const TRect& R, const QString& Text, const QString& Tag,
                                            bool DoCase)
{
    // Only a cell the text is found in changes: its text escaped (so that
    // it shows as it is between the tags) and the matches tagged.
    TExStringGrid::TSelectionSteps::MarkRange(
        G, R, [&](const QString& t) { return TaggedCellText(t, Text, Tag, DoCase); });
}

void TExStringGrid::TSelectionSteps::UnHiMark(TExStringGrid& G, const TRect& R, const QString& Tag)
{
    // Only a cell holding the tag was marked: its tags go, then the
    // escaping the mark added, once.
    const QString open = QLatin1Char('<') + Tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + Tag + QLatin1Char('>');
    TExStringGrid::TSelectionSteps::MarkRange(G, R, [&](const QString& t) {
        // Only the opening tag decides, and case is ignored, so "<HI>" counts too; a cell that
        // holds only a closing tag is left as it is.
        if (!t.contains(open, Qt::CaseInsensitive))
            return t;
        QString s = t;
        // Every pair is removed, not just the first one.
        s.remove(open, Qt::CaseInsensitive);
        s.remove(close, Qt::CaseInsensitive);
        // Example: "a<hi>&lt;</hi>b" loses its tags to become "a&lt;b", and unescaping gives
        // "a<b", the text HiMark started from.
        return UnescapeMarkText(s);
    });
}

TRect TExStringGrid::TSelectionSteps::ColumnRange(const TExStringGrid& G, Integer Col, bool DoFixed)
{
    // Example: with RowCount 10 and FixedRows 1, DoFixed gives rows 0 to 9; without it the rows
    // run from 1 to LastNormalRow.
    return {Col, DoFixed ? 0 : G.FixedRows(), Col, DoFixed ? G.RowCount() - 1 : G.LastNormalRow()};
}

TRect TExStringGrid::TSelectionSteps::RowRange(const TExStringGrid& G, Integer Row, bool DoFixed, bool Hidden)
{
    // Hidden columns are counted past the last column index: ColCount 5, FNumHidden 2, with
    // DoFixed and Hidden set, gives columns 0 to 6.
    const Integer last = (DoFixed ? G.ColCount() - 1 : G.LastNormalCol()) + (Hidden ? G.FNumHidden : 0);
    return {DoFixed ? 0 : G.FixedCols(), Row, last, Row};
}

TRect TExStringGrid::TSelectionSteps::GridRange(const TExStringGrid& G, bool DoFixed, bool Hidden)
{
    // Row 0 and column 0 are placeholders; only the column span of the row range and the row span
    // of the column range are kept.
    const TRect cols = TExStringGrid::TSelectionSteps::RowRange(G, 0, DoFixed, Hidden);
    const TRect rows = TExStringGrid::TSelectionSteps::ColumnRange(G, 0, DoFixed);
    return {cols.Left, rows.Top, cols.Right, rows.Bottom};
}

void TExGridMarking::HilightInCell(Integer Col, Integer Row, const QString& HiText, bool DoCase)
{
    TExStringGrid& G = Grid();
    // A one-cell rectangle: if the cell is covered by a merge but is not its base, MarkRange skips
    // it and nothing changes.
    TExStringGrid::TSelectionSteps::HiMark(G, {Col, Row, Col, Row}, HiText, kHighlightTag, DoCase);
}

void TExGridMarking::HilightInCol(Integer Col, const QString& HiText, bool DoFixed, bool DoCase)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::HiMark(G, TExStringGrid::TSelectionSteps::ColumnRange(G, Col, DoFixed), HiText,
                                           kHighlightTag, DoCase);
}

void TExGridMarking::HilightInRow(Integer Row, const QString& HiText, bool DoFixed, bool DoCase)
{
    TExStringGrid& G = Grid();
    // A row highlight stops at the visible columns, while UnHilightInRow clears the hidden ones as
    // well.
    TExStringGrid::TSelectionSteps::HiMark(G, TExStringGrid::TSelectionSteps::RowRange(G, Row, DoFixed, false), HiText,
                                           kHighlightTag, DoCase);
}

void TExGridMarking::HilightInGrid(const QString& HiText, bool DoFixed, bool DoCase)
{
    TExStringGrid& G = Grid();
    // Without the fixed cells the hidden columns are highlighted too.
    TExStringGrid::TSelectionSteps::HiMark(G, TExStringGrid::TSelectionSteps::GridRange(G, DoFixed, !DoFixed), HiText,
                                           kHighlightTag, DoCase);
}

void TExGridMarking::UnHilightInCell(Integer Col, Integer Row)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, {Col, Row, Col, Row}, kHighlightTag);
}

void TExGridMarking::UnHilightInCol(Integer Col, bool DoFixed)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, TExStringGrid::TSelectionSteps::ColumnRange(G, Col, DoFixed),
                                             kHighlightTag);
}

void TExGridMarking::UnHilightInRow(Integer Row, bool DoFixed)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, TExStringGrid::TSelectionSteps::RowRange(G, Row, DoFixed, true),
                                             kHighlightTag);
}

void TExGridMarking::UnHilightInGrid(bool DoFixed)
{
    TExStringGrid& G = Grid();
    // Removal always reaches the hidden columns, so it also clears marks that HilightInGrid set
    // without DoFixed.
    TExStringGrid::TSelectionSteps::UnHiMark(G, TExStringGrid::TSelectionSteps::GridRange(G, DoFixed, true),
                                             kHighlightTag);
}

void TExGridMarking::MarkInCell(Integer Col, Integer Row, const QString& HiText, bool DoCase)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::HiMark(G, {Col, Row, Col, Row}, HiText, kMarkTag, DoCase);
}

void TExGridMarking::MarkInCol(Integer Col, const QString& HiText, bool DoFixed, bool DoCase)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::HiMark(G, TExStringGrid::TSelectionSteps::ColumnRange(G, Col, DoFixed), HiText,
                                           kMarkTag, DoCase);
}

void TExGridMarking::MarkInRow(Integer Row, const QString& HiText, bool DoFixed, bool DoCase)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::HiMark(G, TExStringGrid::TSelectionSteps::RowRange(G, Row, DoFixed, false), HiText,
                                           kMarkTag, DoCase);
}

void TExGridMarking::MarkInGrid(const QString& HiText, bool DoFixed, bool DoCase)
{
    TExStringGrid& G = Grid();
    // Unlike HilightInGrid, error marks over the whole grid never include the hidden columns.
    TExStringGrid::TSelectionSteps::HiMark(G, TExStringGrid::TSelectionSteps::GridRange(G, DoFixed, false), HiText,
                                           kMarkTag, DoCase);
}

void TExGridMarking::UnMarkInCell(Integer Col, Integer Row)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, {Col, Row, Col, Row}, kMarkTag);
}

void TExGridMarking::UnMarkInCol(Integer Col, bool DoFixed)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, TExStringGrid::TSelectionSteps::ColumnRange(G, Col, DoFixed), kMarkTag);
}

void TExGridMarking::UnMarkInRow(Integer Row, bool DoFixed)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, TExStringGrid::TSelectionSteps::RowRange(G, Row, DoFixed, true),
                                             kMarkTag);
}

void TExGridMarking::UnMarkInGrid(bool DoFixed)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::UnHiMark(G, TExStringGrid::TSelectionSteps::GridRange(G, DoFixed, true), kMarkTag);
}

// ------------------------------------------------------------ cell checks

void TExGridMarking::SetCellChecker(DAriViziveVudaDodav* Value)
{
    TExStringGrid& G = Grid();
    // Setting the same checker again returns here, so the grid does not register with it a second
    // time.
    if (G.FCellChecker == Value)
        return;
    // The grid's registration with the old checker is removed before the pointer changes.
    if (G.FCellChecker != nullptr)
        G.FCellChecker->RemoveFreeNotification(&G);
    G.FCellChecker = Value;
    // A null Value only unlinks the old checker; with a new one, the grid registers for its free
    // notification.
    if (Value != nullptr)
        Value->FreeNotification(&G);
}

bool TExGridMarking::CheckCell(Integer Col, Integer Row)
{
    TExStringGrid& G = Grid();
    // With no checker, every cell passes.
    if (G.FCellChecker == nullptr)
        return true;
    // Earlier error marks are stripped first, so they neither count as a change nor pile up over
    // repeated runs.
    const QString unmarked = UnMarkText(G.Cells(Col, Row));
    // When the checker asks for it, the checked cell becomes current; SetCol takes a display
    // column, hence RealToDisplCol on the real Col.
    if (G.FCellChecker->GotoCell()) {
        G.SetRow(Row);
        G.SetCol(G.RealToDisplCol(Col));
    }
    QString text = unmarked;
    if (G.FCellChecker->UseCorrect())
        text = G.FCellChecker->Correct(Col, Row, unmarked);
    if (G.FCellChecker->UseMarkError())
        text = G.FCellChecker->MarkError(Col, Row, unmarked);
    // The cell is written back even when the checker left it unchanged, and that write also drops
    // the marks stripped above.
    G.SetCells(Col, Row, text);
    // True only when the checker returned the unmarked text; a corrected or newly marked cell
    // gives false.
    return text == unmarked;
}

bool TExGridMarking::CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow)
{
    TExStringGrid& G = Grid();
    if (G.FCellChecker == nullptr)
        return true;
    // StartCheck and StopCheck bracket the whole run, even for an empty range, where the loops do
    // nothing and the result is true.
    G.FCellChecker->StartCheck();
    // The current cell is saved because CheckCell may move it onto each cell it checks.
    const Integer row = G.Row(), col = G.Col();
    bool all = true;
    for (Integer r = FromRow; r <= ToRow; ++r)
        for (Integer c = FromCol; c <= ToCol; ++c)
            all = CheckCell(c, r) && all;
    G.FCellChecker->StopCheck();
    // The saved cell is restored under the same GotoCell condition under which CheckCell moved it.
    if (G.FCellChecker->GotoCell()) {
        G.SetRow(row);
        G.SetCol(col);
    }
    return all;
}

bool TExStringGrid::TSelectionSteps::CheckRange(TExStringGrid& G, const TRect& R)
{
    // R's corners map straight onto CheckCells' from and to arguments.
    return G.CheckCells(R.Left, R.Top, R.Right, R.Bottom);
}

bool TExGridMarking::CheckCol(Integer Col, bool DoFixed)
{
    TExStringGrid& G = Grid();
    return TExStringGrid::TSelectionSteps::CheckRange(G, TExStringGrid::TSelectionSteps::ColumnRange(G, Col, DoFixed));
}

bool TExGridMarking::CheckRow(Integer Row, bool DoFixed)
{
    TExStringGrid& G = Grid();
    return TExStringGrid::TSelectionSteps::CheckRange(G,
                                                      TExStringGrid::TSelectionSteps::RowRange(G, Row, DoFixed, false));
}

bool TExGridMarking::CheckGrid(bool DoFixed)
{
    TExStringGrid& G = Grid();
    // Checks never include the hidden columns.
    return TExStringGrid::TSelectionSteps::CheckRange(G, TExStringGrid::TSelectionSteps::GridRange(G, DoFixed, false));
}

// ------------------------------------------------------------ fills

void TExStringGrid::TSelectionSteps::FillRange(TExStringGrid& G, bool DoFixed,
                                               const std::function<void(Integer C, Integer R)>& Fn)
{
    // Fills never include the hidden columns; DoFixed adds the fixed rows and columns.
    const TRect R = TExStringGrid::TSelectionSteps::GridRange(G, DoFixed, false);
    for (Integer r = R.Top; r <= R.Bottom; ++r)
        for (Integer c = R.Left; c <= R.Right; ++c)
            Fn(c, r);
    // Footers are recalculated once, after the last cell has been written.
    G.RecalcFooters();
}

void TExGridMarking::TextFill(bool DoFixed, const QString& Txt)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::FillRange(G, DoFixed, [&](Integer c, Integer r) { G.SetCells(c, r, Txt); });
}

void TExGridMarking::FormatFill(bool DoFixed, const QString& Fmt)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::FillRange(G, DoFixed, [&](Integer c, Integer r) {
        // Format receives the column and the row, in that order, as its two arguments.
        G.SetCells(c, r, Format(Fmt, {c, r}));
    });
}

void TExGridMarking::RandomFill(bool DoFixed, Integer Rnd)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TSelectionSteps::FillRange(G, DoFixed, [&](Integer c, Integer r) {
        // bounded(Rnd) yields 0 to Rnd - 1, so Rnd 6 gives values 0 to 5; a bound of zero or less
        // fills zeros instead of calling it.
        G.SetInts(c, r, Rnd > 0 ? Integer(QRandomGenerator::global()->bounded(Rnd)) : 0);
    });
}

void TExGridMarking::LinearFill(bool DoFixed)
{
    TExStringGrid& G = Grid();
    // Each cell gets "column:row", so column 2, row 3 gets "2:3".
    TExStringGrid::TSelectionSteps::FillRange(
        G, DoFixed, [&](Integer c, Integer r) { G.SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r)); });
}

// ------------------------------------------------------------ row selection

bool TExGridMarking::RowSelect(Integer ARow)
{
    TExStringGrid& G = Grid();
    // In persistent mode ARow is not bounds-checked, so row indices beyond the displayed rows can
    // still be queried.
    if (!G.FMouseActions->RowSelectPersistent() && (ARow < 0 || ARow >= G.TotalRowCount()))
        throw DOzeDidoRivar(QStringLiteral("Invalid row %1 accessed").arg(ARow));
    if (G.FMouseActions->DisjunctRowSelect()) {
        // A negative row is never flagged.
        if (ARow < 0)
            return false;
        // The flag list is grown to reach ARow before it is read, so even this query can enlarge
        // it.
        if (G.FRowSelect->Count() <= ARow)
            G.FRowSelect->SetCount(ARow + 1);
        // A row is flagged when its item is non-null; SetRowSelect stores a pointer to a static
        // char for selected and nullptr for not.
        return G.FRowSelect->Items(ARow) != nullptr;
    }
    const TGridRect sel = G.Selection();
    // min and max accept a selection dragged upward: Top 5, Bottom 2 covers rows 2 to 5.
    return ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
}

void TExGridMarking::SetRowSelect(Integer ARow, bool Value)
{
    TExStringGrid& G = Grid();
    // Rows past TotalRowCount are accepted only while the grid has no normal rows, that is, while
    // RowCount is not above FixedRows.
    if (ARow < 0 || (ARow >= G.TotalRowCount() && G.RowCount() > G.FixedRows()))
        throw DOzeDidoRivar(QStringLiteral("Invalid row accessed"));
    // A row past the end of the flag list counts as not selected.
    const bool was = ARow < G.FRowSelect->Count() && G.FRowSelect->Items(ARow) != nullptr;
    // Such a row also counts as a change, so OnRowDisjunctSelect is asked even when Value is
    // false.
    const bool changed = ARow >= G.FRowSelect->Count() || was != Value;
    if (changed && G.OnRowDisjunctSelect) {
        bool allow = true;
        // The handler may clear allow to veto the change; then nothing is touched, not even the
        // length of the flag list.
        G.OnRowDisjunctSelect(&G, ARow, Value, allow);
        if (!allow)
            return;
    }
    if (G.FRowSelect->Count() <= ARow)
        G.FRowSelect->SetCount(ARow + 1);
    // Only the marker's address is used: it gives a stable non-null pointer for every flag.
    static char marker;
    if (Value) {
        // Rows are repainted only when their flag flips; DisplRowIndex turns the real row into the
        // row that is painted.
        if (!was)
            RepaintRow(G.DisplRowIndex(ARow));
        G.FRowSelect->SetItems(ARow, &marker);
        // Fixed rows get a flag but never an entry in FSelectedRows, and a row is added only once.
        if (ARow >= G.FixedRows() && !G.FSelectedRowIndex.Has(*G.FSelectedRows, ARow))
            G.FSelectedRowIndex.Add(*G.FSelectedRows, ARow);
    } else {
        if (was)
            RepaintRow(G.DisplRowIndex(ARow));
        G.FRowSelect->SetItems(ARow, nullptr);
        // Delete runs even when the row had no entry.
        G.FSelectedRowIndex.Delete(*G.FSelectedRows, ARow);
    }
    // OnRowDisjunctSelected fires after every accepted call, whether or not the flag changed.
    if (G.OnRowDisjunctSelected)
        G.OnRowDisjunctSelected(&G, ARow);
}

void TExGridMarking::SelectRows(Integer RowIndex, Integer RCount)
{
    TExStringGrid& G = Grid();
    // The count is cut to the rows there are: RowCount 10, RowIndex 8 and RCount 5 give rows 8 and
    // 9.
    if (RowIndex + RCount > G.RowCount())
        RCount = G.RowCount() - RowIndex;
    // A count of zero or less, or a start before row 0, selects nothing.
    if (RCount <= 0 || RowIndex < 0)
        return;
    if (!G.FMouseActions->DisjunctRowSelect()) {
        // Without disjunct selection, the rectangle covers every column from FixedCols to the last
        // column of those rows.
        G.SetSelection({G.FixedCols(), RowIndex, G.ColCount() - 1, RowIndex + RCount - 1});
    } else {
        for (Integer r = RowIndex; r < RowIndex + RCount && r < G.RowCount(); ++r)
            SetRowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r, true);
    }
    // Column 0 is repainted only while FRowIndicator is not empty.
    if (!G.FRowIndicator->Empty())
        RepaintCol(0);
    G.FSelChange = false;
}

void TExGridMarking::UnSelectRows(Integer RowIndex, Integer RCount)
{
    TExStringGrid& G = Grid();
    // In rectangle mode there are no flags to clear, so the call does nothing.
    if (!G.FMouseActions->DisjunctRowSelect())
        return;
    if (RowIndex + RCount > G.RowCount())
        RCount = G.RowCount() - RowIndex;
    for (Integer r = RowIndex; r < RowIndex + RCount && r < G.RowCount(); ++r)
        if (r >= 0)
            SetRowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r, false);
}

void TExGridMarking::SelectionToRowSelect(bool AllRows)
{
    TExStringGrid& G = Grid();
    TGridRect sel = G.Selection();
    // This call never flags rows past LastNormalRow.
    sel.Bottom = std::min(sel.Bottom, G.LastNormalRow());
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r) {
        const bool inside = r >= sel.Top && r <= sel.Bottom;
        // With AllRows, rows outside the selection are unflagged too; otherwise their flags stay
        // as they were.
        if (inside || AllRows)
            SetRowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r, inside);
    }
    // When there are hidden rows, the whole grid is invalidated on top of the per-row repaints.
    if (G.NumHiddenRows() > 0)
        G.Invalidate();
}

Integer TExGridMarking::RowSelectCount()
{
    TExStringGrid& G = Grid();
    if (!G.FMouseActions->DisjunctRowSelect()) {
        const TGridRect sel = G.Selection();
        // In rectangle mode the count is the selection's height: Top 2 and Bottom 5 give 4.
        return sel.Bottom - sel.Top + 1;
    }
    Integer n = 0;
    // Flags beyond TotalRowCount are left out of the count.
    const Integer limit = std::min(G.FRowSelect->Count(), G.TotalRowCount());
    for (Integer i = 0; i < limit; ++i)
        if (G.FRowSelect->Items(i) != nullptr)
            ++n;
    return n;
}

void TExGridMarking::ClearRowSelect()
{
    TExStringGrid& G = Grid();
    // Every flag is cleared, including any past RowCount, but only rows within RowCount are
    // repainted.
    for (Integer i = 0; i < G.FRowSelect->Count(); ++i)
        if (G.FRowSelect->Items(i) != nullptr) {
            G.FRowSelect->SetItems(i, nullptr);
            if (i < G.RowCount())
                RepaintRow(i);
        }
    // FSelectedRows is emptied in one step, after the flags are cleared.
    G.FSelectedRowIndex.Clear(*G.FSelectedRows);
}

// ------------------------------------------------------------ column selection

bool TExGridMarking::ColSelect(Integer ACol)
{
    TExStringGrid& G = Grid();
    // Unlike RowSelect there is no persistent mode here: any column outside 0 to ColCount - 1
    // throws.
    if (ACol < 0 || ACol >= G.ColCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid column accessed"));
    if (G.FMouseActions->DisjunctColSelect()) {
        // The flag list is grown to reach ACol, even on a query.
        if (G.FColSelect->Count() <= ACol)
            G.FColSelect->SetCount(ACol + 1);
        return G.FColSelect->Items(ACol) != nullptr;
    }
    const TGridRect sel = G.Selection();
    // In rectangle mode, every column from Left to Right, both included, counts as selected.
    return ACol >= sel.Left && ACol <= sel.Right;
}

void TExGridMarking::SetColSelect(Integer ACol, bool Value)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ACol >= G.ColCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid column accessed"));
    // No event is raised for columns, unlike SetRowSelect.
    if (G.FColSelect->Count() <= ACol)
        G.FColSelect->SetCount(ACol + 1);
    static char marker;
    const bool was = G.FColSelect->Items(ACol) != nullptr;
    // Columns use the same marker scheme as rows: a non-null address for selected, nullptr for
    // not.
    G.FColSelect->SetItems(ACol, Value ? &marker : nullptr);
    // The column is repainted only when its flag flips.
    if (was != Value)
        RepaintCol(ACol);
}

void TExGridMarking::SelectCols(Integer ColIndex, Integer CCount)
{
    TExStringGrid& G = Grid();
    if (CCount <= 0 || ColIndex < 0)
        return;
    if (!G.FMouseActions->DisjunctColSelect()) {
        // The right edge is cut to the last column: ColCount 6, ColIndex 4 and CCount 5 give
        // columns 4 to 5; the rows run from FixedRows to the last row.
        G.SetSelection({ColIndex, G.FixedRows(), std::min(ColIndex + CCount, G.ColCount()) - 1, G.RowCount() - 1});
        return;
    }
    // Columns past ColCount are dropped.
    for (Integer c = ColIndex; c < ColIndex + CCount && c < G.ColCount(); ++c)
        SetColSelect(c, true);
}

void TExGridMarking::UnSelectCols(Integer ColIndex, Integer CCount)
{
    TExStringGrid& G = Grid();
    if (!G.FMouseActions->DisjunctColSelect())
        return;
    // The start is clamped to 0, so negative indices are skipped but still count against CCount.
    for (Integer c = std::max(ColIndex, 0); c < ColIndex + CCount && c < G.ColCount(); ++c)
        SetColSelect(c, false);
}

void TExGridMarking::SelectionToColSelect(bool AllCols)
{
    TExStringGrid& G = Grid();
    const TGridRect sel = G.Selection();
    // Columns are flagged from FixedCols to the very last one, with no cut at a last normal column
    // as rows have.
    for (Integer c = G.FixedCols(); c < G.ColCount(); ++c) {
        const bool inside = c >= sel.Left && c <= sel.Right;
        if (inside || AllCols)
            SetColSelect(c, inside);
    }
}

Integer TExGridMarking::ColSelectCount()
{
    TExStringGrid& G = Grid();
    if (!G.FMouseActions->DisjunctColSelect()) {
        const TGridRect sel = G.Selection();
        return sel.Right - sel.Left + 1;
    }
    Integer n = 0;
    // Flags past ColCount are left out of the count.
    for (Integer i = 0; i < G.FColSelect->Count() && i < G.ColCount(); ++i)
        if (G.FColSelect->Items(i) != nullptr)
            ++n;
    return n;
}

void TExGridMarking::ClearColSelect()
{
    TExStringGrid& G = Grid();
    // Every flag is cleared, but only columns still in the grid are repainted.
    for (Integer i = 0; i < G.FColSelect->Count(); ++i)
        if (G.FColSelect->Items(i) != nullptr) {
            G.FColSelect->SetItems(i, nullptr);
            if (i < G.ColCount())
                RepaintCol(i);
        }
}

void TExGridMarking::SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    // The current cell moves to the (ToCol, ToRow) corner first; the selection is written last, so
    // it is the rectangle this call leaves.
    G.SetRow(ToRow);
    G.SetCol(ToCol);
    G.SetSelection({FromCol, FromRow, ToCol, ToRow});
}

// ------------------------------------------------------------ row marks

bool TExGridMarking::RowModified(Integer ARow) const
{
    const TExStringGrid& G = Grid();
    // Stored as integers: 1 means modified, while any other value, a negative row or a row past
    // the list means not modified.
    return ARow >= 0 && ARow < G.FModifiedRows->Count() && G.FModifiedRows->Items(ARow) == 1;
}

void TExGridMarking::SetRowModified(Integer ARow, bool Value)
{
    TExStringGrid& G = Grid();
    if (ARow < 0)
        return;
    // The list is grown with 0 (not modified) until it reaches ARow.
    while (G.FModifiedRows->Count() <= ARow)
        G.FModifiedRows->Add(0);
    G.FModifiedRows->SetInteger(ARow, Value ? 1 : 0);
    // Only column 0 of the row is repainted.
    G.RepaintCell(0, ARow);
}

Integer TExGridMarking::ModifiedRowCount() const
{
    const TExStringGrid& G = Grid();
    Integer n = 0;
    for (Integer i = 0; i < G.FModifiedRows->Count(); ++i)
        if (G.FModifiedRows->Items(i) == 1)
            ++n;
    return n;
}

bool TExGridMarking::RowEnabled(Integer ARow) const
{
    const TExStringGrid& G = Grid();
    // The flags are inverted: 0 or no entry means enabled and 1 means disabled, so rows never set,
    // and negative rows, count as enabled.
    return ARow < 0 || ARow >= G.FEnabledRows->Count() || G.FEnabledRows->Items(ARow) == 0;
}

void TExGridMarking::SetRowEnabled(Integer ARow, bool Value)
{
    TExStringGrid& G = Grid();
    if (ARow < 0)
        return;
    // Disabling the current row moves it to the first other enabled normal row, and if none is
    // found it stays. ARow is skipped by index because its flag has not been written yet.
    if (ARow == G.Row() && !Value) {
        for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
            if (r != ARow && RowEnabled(r)) {
                G.SetRow(r);
                break;
            }
    }
    // From here on SelectCell consults these flags whenever SkipDisabledRows is set.
    G.FUseEnabledRows = true;
    // The list is grown with 0 (enabled) until it reaches ARow.
    while (G.FEnabledRows->Count() <= ARow)
        G.FEnabledRows->Add(0);
    G.FEnabledRows->SetInteger(ARow, Value ? 0 : 1);
    RepaintRow(ARow);
}

// ------------------------------------------------------------ cell movement

void TExGridMarking::GotoCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // The row is set before the column.
    G.SetRow(ARow);
    G.SetCol(ACol);
}

void TExGridMarking::MoveToCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    G.MoveColRow(ACol, ARow, true, true);
}

void TExGridMarking::EditCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Focus is taken only when the grid can accept it; the move and the editor happen either way.
    if (G.CanFocus())
        G.SetFocus();
    GotoCell(ACol, ARow);
    G.ShowInplaceEdit();
}

void TExStringGrid::FocusCell(Integer ACol, Integer ARow)
{
    // The selection is set to the single cell (ACol, ARow), with left equal to right and top equal
    // to bottom.
    SetSelection({ACol, ARow, ACol, ARow});
}

void TExGridMarking::SwapCells(TPoint FromCell, TPoint ToCell)
{
    TExStringGrid& G = Grid();
    // Each cell is written from the other's text: an edit open in either
    // ends first.
    G.CellsAboutToChange(TRect{FromCell.X, FromCell.Y, FromCell.X, FromCell.Y});
    G.CellsAboutToChange(TRect{ToCell.X, ToCell.Y, ToCell.X, ToCell.Y});
    // From's text and object are saved before To's values overwrite them.
    const QString text = G.GetGridCell(FromCell.X, FromCell.Y);
    TObject* obj = G.GetGridObject(FromCell.X, FromCell.Y);
    // The raw stored text is swapped, not the display text, and each cell's object moves along
    // with its text.
    G.SetGridCell(FromCell.X, FromCell.Y, G.GetGridCell(ToCell.X, ToCell.Y));
    G.SetGridObject(FromCell.X, FromCell.Y, G.GetGridObject(ToCell.X, ToCell.Y));
    G.SetGridCell(ToCell.X, ToCell.Y, text);
    G.SetGridObject(ToCell.X, ToCell.Y, obj);
}

// ------------------------------------------------------------ repaints

void TExGridMarking::RepaintRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    // Rows outside 0 to RowCount - 1 are ignored without error.
    if (ARow >= 0 && ARow < G.RowCount())
        G.InvalidateRow(ARow);
}

void TExGridMarking::RepaintCol(Integer ACol)
{
    TExStringGrid& G = Grid();
    // Columns outside 0 to ColCount - 1 are ignored without error.
    if (ACol >= 0 && ACol < G.ColCount())
        G.InvalidateCol(ACol);
}

void TExGridMarking::RepaintRect(TRect R)
{
    TExStringGrid& G = Grid();
    // Any negative coordinate makes the call do nothing.
    if (R.Left < 0 || R.Top < 0 || R.Right < 0 || R.Bottom < 0)
        return;
    const TRect a = G.CellRect(R.Left, R.Top);
    // The right corner that is probed is limited to the visible columns plus the fixed ones.
    const TRect b = G.CellRect(std::min(R.Right, G.VisibleColCount() + G.FixedCols()), R.Bottom);
    // If either probed corner gives an empty CellRect, the whole grid is invalidated instead.
    if (a.IsEmpty() || b.IsEmpty()) {
        G.Invalidate();
        return;
    }
    // The area invalidated is cut to the grid's last column and last row.
    G.InvalidateRect(
        GridRect({R.Left, R.Top}, {std::min(R.Right, G.ColCount() - 1), std::min(R.Bottom, G.RowCount() - 1)}));
}
