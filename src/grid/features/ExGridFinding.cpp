// TExStringGrid: finding text in cells (in rows or in columns, forwards or
// backwards, with the match options), replacing it, the type-ahead lookup
// in the sort column, and the handlers the search footer calls.

#include "grid/ExGrid.h"

#include <algorithm>

#include "grid/EsgHTMLE.h"
#include "grid/ExUtil.h"

// Finds text in the grid's cells, replaces it, looks rows up by prefix and drives the search
// footer. Find and FindWide wrap DoFind in export notifications. DoFind stores the options and the
// search text on the grid (FFindParams, SearchCache, SearchCacheWide) before any cell is tested,
// because MatchFindCell reads them from there. SearchCell keeps the last hit, and FindNext resumes
// one cell after it with the cached text and options. The footer handlers build options from the
// footer's settings, call Find, and set FFooterHighlight, which FooterHighlighted reads when cells
// are painted.
TExStringGrid& TExGridFinding::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridFinding::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TFindSteps {
    // Tests one cell against the text and options that DoFind stored on the grid, so it is only
    // valid while a DoFind scan is running.
    static bool MatchFindCell(TExStringGrid& G, Integer ACol, Integer ARow, bool Wide);
    // Scans the range the options allow, one cell at a time, and returns the first hit; with
    // fnAutoGoto it also moves the current cell there.
    static TPoint DoFind(TExStringGrid& G, TPoint StartCell, const QString& S, TFindParameters FindParams, bool Wide);
    static TFindParameters FooterFindParams(const TExStringGrid& G, bool Highlight, bool MatchCase);
    static void FooterHighlight(TExStringGrid& G, const QString& Text, bool MatchCase);
    static void SearchStep(TExStringGrid& G, const QString& Text, bool MatchCase, bool Highlight, bool Backward);
};

namespace {

// True when flag F is set in P.
bool Has(TFindParameters P, TFindParameter F)
{
    return (P & FindParam(F)) != 0;
}

} // namespace

bool TExStringGrid::TFindSteps::MatchFindCell(TExStringGrid& G, Integer ACol, Integer ARow, bool Wide)
{
    const TFindParameters p = G.FFindParams;
    // DoFind passes displayed columns unless hidden columns are included, in which case ACol is
    // already a real index.
    const Integer c = Has(p, fnIncludeHiddenColumns) ? ACol : G.RealColIndex(ACol);
    QString text;
    // Wide reads WideCells; otherwise the cell is read with GetCellsEx when hidden rows are
    // included and with Cells when they are not.
    if (Wide)
        text = G.WideCells(c, ARow);
    else if (Has(p, fnIncludeHiddenRows))
        text = G.GetCellsEx(c, ARow);
    else
        text = G.Cells(c, ARow);
    if (Has(p, fnIgnoreHTMLTags))
        text = StripHTMLTags(text);
    // DoFind upper-cased this text unless fnMatchCase is set, which is why the cell text is
    // upper-cased at the same condition below.
    const QString& what = Wide ? G.SearchCacheWide : G.SearchCache;
    // Regular matching gets the unconverted cell text and the case flag, and skips the plain
    // matching below.
    if (Has(p, fnMatchRegular))
        return MatchFilter(what, text, Has(p, fnMatchCase));
    if (!Has(p, fnMatchCase))
        text = text.toUpper();
    // The two-character text "" (two double quotes) matches only empty cells.
    if (what == QLatin1String("\"\""))
        return text.isEmpty();
    const qsizetype pos = text.indexOf(what);
    // Example: "AB" in "XAB" gives pos 1, so it is found without fnMatchStart and missed with it.
    bool found = Has(p, fnMatchStart) ? pos == 0 : pos >= 0;
    // fnMatchFull also requires whole equality, so "AB" does not match "ABC" even though pos is 0.
    if (Has(p, fnMatchFull))
        found = found && text == what;
    return found;
}

TPoint TExStringGrid::TFindSteps::DoFind(TExStringGrid& G, TPoint StartCell, const QString& S,
                                         TFindParameters FindParams, bool Wide)
{
    TPoint result{-1, -1};
    G.FFindParams = FindParams;
    // The text is cached before the empty check, so FindNext reuses whatever was passed here.
    G.SearchCache = Has(FindParams, fnMatchCase) ? S : S.toUpper();
    G.SearchCacheWide = G.SearchCache;
    // An empty text is in every cell: it finds nothing.
    if (S.isEmpty())
        return result;
    // With no normal columns, or no rows even when hidden rows are counted, there is nothing to
    // scan.
    if (G.ColCount() == G.FixedCols() || G.ColCount() == 0 || G.RowCount() + G.NumHiddenRows() == G.FixedRows()
        || G.RowCount() == 0)
        return result;
    Integer c0, c1, r0, r1;
    // All bounds are inclusive. Example without fnIncludeFixed: ColCount 10, FixedCols 1 and
    // FixedRightCols 1 give columns 1 to 8.
    if (Has(FindParams, fnIncludeFixed)) {
        c0 = 0;
        c1 = G.ColCount() - 1;
        r0 = 0;
        r1 = G.RowCount() - 1;
    } else {
        c0 = G.FixedCols();
        c1 = G.ColCount() - G.FixedRightCols() - 1;
        r0 = G.FixedRows();
        r1 = G.RowCount() - G.FixedFooters() - 1;
    }
    // A selection replaces the bounds set above, fixed cells included.
    if (Has(FindParams, fnSelectedCells)) {
        const TGridRect s = G.Selection();
        c0 = s.Left;
        c1 = s.Right;
        r0 = s.Top;
        r1 = s.Bottom;
    }
    // Real indices run past the displayed ones by the number of hidden items, so only the upper
    // bound grows.
    if (Has(FindParams, fnIncludeHiddenColumns))
        c1 += G.NumHiddenColumns();
    if (Has(FindParams, fnIncludeHiddenRows))
        r1 += G.NumHiddenRows();
    const bool backward = Has(FindParams, fnBackward);
    const bool byRow = Has(FindParams, fnDirectionLeftRight);
    // Fixed rows and columns: the preset or the current ones.
    auto fixRow = [&](Integer r) {
        r0 = r1 = r;
    };
    auto fixCol = [&](Integer c) {
        c0 = c1 = c;
    };
    if (Has(FindParams, fnFindInCurrentRow))
        fixRow(G.Row());
    if (Has(FindParams, fnFindInPresetRow))
        fixRow(G.FindRow());
    if (Has(FindParams, fnFindInCurrentCol))
        fixCol(G.Col());
    if (Has(FindParams, fnFindInPresetCol))
        fixCol(G.FindCol());
    // An empty range, such as an inverted selection, finds nothing.
    if (c1 < c0 || r1 < r0)
        return result;

    // The first cell tested: one cell on from StartCell in the scan order.
    Integer x, y;
    // From (-1, -1) the first cell in scan order is tested itself; from any other cell, the scan
    // starts at the next one.
    if (StartCell.X == -1 && StartCell.Y == -1) {
        x = backward ? c1 : c0;
        y = backward ? r1 : r0;
    } else {
        x = StartCell.X;
        y = StartCell.Y;
        // Example by rows, forwards, with c0 1 and c1 3: StartCell (3, 2) goes on to (1, 3).
        if (byRow) {
            if (!backward) {
                if (++x > c1) {
                    x = c0;
                    ++y;
                }
            } else if (--x < c0) {
                x = c1;
                --y;
            }
        } else {
            if (!backward) {
                if (++y > r1) {
                    y = r0;
                    ++x;
                }
            } else if (--y < r0) {
                y = r1;
                --x;
            }
        }
    }
    G.FFindBusy = true;
    const Integer step = backward ? -1 : 1;
    for (;;) {
        // Leaving the range ends the scan, which is why a search never wraps around.
        if (x < c0 || x > c1 || y < r0 || y > r1)
            break;
        // Notification 1 is sent with the row of each cell tested; Find sends 0 before the scan
        // and 4 (hit) or 2 (miss) after it.
        G.ExportNotification(1, y);
        const Integer realX = Has(FindParams, fnIncludeHiddenColumns) ? x : G.RealColIndex(x);
        // A merged area is one cell: only its base cell is tested.
        const bool covered = !Has(FindParams, fnIncludeHiddenRows) && y < G.RowCount() && !G.IsBaseCell(realX, y);
        if (!G.IsIgnoredColumn(realX) && !covered && TExStringGrid::TFindSteps::MatchFindCell(G, x, y, Wide)) {
            result = {x, y};
            break;
        }
        // Steps the same way as the start-cell step above, wrapping to the start of the next row
        // or column.
        if (byRow) {
            x += step;
            if (x < c0 || x > c1) {
                x = backward ? c1 : c0;
                y += step;
            }
        } else {
            y += step;
            if (y < r0 || y > r1) {
                y = backward ? r1 : r0;
                x += step;
            }
        }
    }
    if (result.X < 0) {
        G.FFindBusy = false;
        return result;
    }
    G.SearchCell = result;
    if (Has(FindParams, fnAutoGoto)) {
        Integer row = result.Y;
        // With hidden rows included, result.Y is a real row index and must be mapped to a
        // displayed row before it can be focused.
        if (Has(FindParams, fnIncludeHiddenRows) && G.NumHiddenRows() > 0) {
            // A row hidden inside a contracted node comes back first.
            if (G.IsHiddenRow(row)) {
                for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
                    if (G.IsNode(r) && G.GetNodeState(r)) {
                        const Integer real = G.RealRowIndex(r);
                        const Integer span = G.GetNodeSpan(r);
                        // A node's span covers the real rows after it; a span of zero or less
                        // covers every row after it. Example: a node at real row 5 with span 4
                        // covers rows 6 to 8.
                        if (row > real && (span <= 0 || row < real + span)) {
                            G.ExpandNode(real);
                            break;
                        }
                    }
            }
            row = G.DisplRowIndex(row);
        }
        // With hidden columns included, the real column is mapped back to a displayed one.
        const Integer col = Has(FindParams, fnIncludeHiddenColumns) ? G.RealToDisplCol(result.X) : result.X;
        // A hit that still maps outside the displayed grid is returned but not focused.
        if (row >= 0 && row < G.RowCount() && col >= 0 && col < G.ColCount()) {
            // In disjunct row selection the hit's row becomes the only selected row instead of
            // focusing the cell.
            if (G.FMouseActions->DisjunctRowSelect()) {
                G.ClearRowSelect();
                G.SetRowSelect(row, true);
                G.SetRow(row);
            } else {
                G.FocusCell(col, row);
            }
        }
    }
    return result;
}

TPoint TExGridFinding::Find(TPoint StartCell, const QString& S, TFindParameters FindParams)
{
    TExStringGrid& G = Grid();
    G.ExportNotification(0, -1);
    const TPoint result = TExStringGrid::TFindSteps::DoFind(G, StartCell, S, FindParams, false);
    G.ExportNotification(result.X >= 0 ? 4 : 2, -1);
    // Keeps the focused row clear of the footer. Example: TopRow 1, VisibleRowCount 10 and a
    // visible floating footer (a = 2): a row above 7 moves TopRow to 4, but only if there are more
    // than 10 + FixedRows + 2 rows.
    if (Has(FindParams, fnAutoGoto)) {
        const Integer a = G.FFloatingFooter->Visible() ? 2 : 0;
        if (G.Row() > G.TopRow() + G.VisibleRowCount() - a - 2
            && G.RowCount() > G.VisibleRowCount() + G.FixedRows() + a)
            G.SetTopRow(std::min(G.TopRow() + a + 1, G.RowCount() - 1));
    }
    return result;
}

// Like Find, but matches against WideCells and does not adjust the top row.
TPoint TExGridFinding::FindWide(TPoint StartCell, const QString& S, TFindParameters FindParams)
{
    TExStringGrid& G = Grid();
    G.ExportNotification(0, -1);
    const TPoint result = TExStringGrid::TFindSteps::DoFind(G, StartCell, S, FindParams, true);
    G.ExportNotification(result.X >= 0 ? 4 : 2, -1);
    return result;
}

TPoint TExGridFinding::FindFirst(const QString& S, TFindParameters FindParams)
{
    TExStringGrid& G = Grid();
    // Stored so that FindNext can continue from this hit.
    G.SearchCell = Find({-1, -1}, S, FindParams);
    return G.SearchCell;
}

TPoint TExGridFinding::FindNext()
{
    TExStringGrid& G = Grid();
    // Past the last match nothing is found again: the scan does not wrap.
    if (G.SearchCell.X < 0)
        return G.SearchCell;
    G.SearchCell = Find(G.SearchCell, G.SearchCache, G.FFindParams);
    return G.SearchCell;
}

// Replaces every occurrence in each hit cell, ignoring case whatever the options say, and counts
// changed cells, not occurrences.
Integer TExGridFinding::Replace(const QString& OrigStr, const QString& NewStr, TFindParameters FindParams)
{
    TExStringGrid& G = Grid();
    if (OrigStr.isEmpty())
        return 0;
    Integer count = 0;
    TPoint start{-1, -1};
    for (;;) {
        const TPoint hit = Find(start, OrigStr, FindParams);
        if (hit.X < 0)
            break;
        const Integer c = Has(FindParams, fnIncludeHiddenColumns) ? hit.X : G.RealColIndex(hit.X);
        if (Has(FindParams, fnIncludeHiddenRows)) {
            QString text = G.GetCellsEx(c, hit.Y);
            G.SetCellsEx(c, hit.Y, text.replace(OrigStr, NewStr, Qt::CaseInsensitive));
        } else {
            QString text = G.Cells(c, hit.Y);
            G.SetCells(c, hit.Y, text.replace(OrigStr, NewStr, Qt::CaseInsensitive));
        }
        if (G.FShowModified->Enabled())
            G.SetRowModified(hit.Y, true);
        ++count;
        // Continuing one cell past the hit means a replacement that still contains OrigStr is
        // never found in the same cell again.
        start = hit;
    }
    return count;
}

Integer TExGridFinding::Search(const QString& Text)
{
    TExStringGrid& G = Grid();
    // Returns -1 when the grid has fewer than 2 rows.
    if (G.RowCount() < 2)
        return -1;
    Integer col = G.FixedCols();
    // With the index-style sort header the first sort column is used, or FixedCols when nothing is
    // sorted yet.
    if (G.FSortSettings->Show) {
        if (G.FSortSettings->IndexShow)
            col = G.FSortIndexes->Count() > 0 ? G.FSortIndexes->SortColumns(0) : G.FixedCols();
        else
            col = G.FSortSettings->Column;
    }
    if (col < 0)
        return -1;
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        if (StripHTMLTags(G.Cells(col, r)).left(Text.size()).toUpper() == Text)
            return r;
    return -1;
}

// ------------------------------------------------------------ search footer

TFindParameters TExStringGrid::TFindSteps::FooterFindParams(const TExStringGrid& G, bool Highlight, bool MatchCase)
{
    // Footer searches always go to the hit. Highlighting adds fnIgnoreHTMLTags, so tags in a
    // cell's text are stripped before matching.
    TFindParameters p = FindParam(fnAutoGoto);
    if (Highlight)
        p |= FindParam(fnIgnoreHTMLTags);
    if (MatchCase)
        p |= FindParam(fnMatchCase);
    if (G.FSearchFooter->SearchActiveColumnOnly())
        p |= FindParam(fnFindInCurrentCol);
    if (G.FSearchFooter->SearchMatchStart())
        p |= FindParam(fnMatchStart);
    return p;
}

void TExStringGrid::TFindSteps::FooterHighlight(TExStringGrid& G, const QString& Text, bool MatchCase)
{
    const Integer col = G.FSearchFooter->SearchColumn();
    // A column of -1 means the highlight covers all normal columns.
    G.FFooterHighlight = {true, Text, MatchCase, col >= 0 && col < G.ColCount() ? col : -1};
    G.Invalidate();
}

void TExStringGrid::FooterUnHighlight()
{
    // Clearing an absent highlight does not trigger a repaint.
    if (!FFooterHighlight.On)
        return;
    FFooterHighlight = {};
    Invalidate();
}

QString TExStringGrid::FooterHighlighted(Integer RCol, Integer ARow, const QString& Text) const
{
    const TFooterHighlight& h = FFooterHighlight;
    // Only normal rows get highlighted; an empty highlight text leaves every cell unchanged.
    if (!h.On || h.Text.isEmpty() || ARow < FixedRows() || ARow > LastNormalRow())
        return Text;
    // With a footer column set, only that column is highlighted; otherwise only the normal columns
    // up to LastNormalCol are.
    if (h.Col >= 0 ? RCol != h.Col : RCol < FixedCols() || RealToDisplCol(RCol) > LastNormalCol())
        return Text;
    return HilightedCellText(Text, h.Text, h.MatchCase);
}

TColor TExGridFinding::SearchEditChange(const QString& Text, bool MatchCase, bool Highlight)
{
    TExStringGrid& G = Grid();
    bool defaultSearch = true;
    // The handler can clear defaultSearch to do its own searching, and the edit then stays
    // clWindow.
    if (G.OnSearchEditChange)
        G.OnSearchEditChange(&G, Text, defaultSearch);
    if (!defaultSearch || !G.FSearchFooter->AutoSearch())
        return clWindow;
    TFindParameters p = TExStringGrid::TFindSteps::FooterFindParams(G, Highlight, MatchCase);
    if (G.FSearchFooter->SearchFixedCells())
        p |= FindParam(fnIncludeFixed);
    if (G.FSearchFooter->SearchHiddenRows())
        p |= FindParam(fnIncludeHiddenRows);
    if (G.FSearchFooter->SearchDirection() == sdLeftRight)
        p |= FindParam(fnDirectionLeftRight);
    const Integer searchCol = G.FSearchFooter->SearchColumn();
    if (searchCol >= 0 && searchCol < G.ColCount()) {
        p |= FindParam(fnFindInPresetCol);
        G.SetFindCol(searchCol);
    }
    G.FFindParams = p;
    const bool highlight = Highlight || G.FSearchFooter->AlwaysHighLight();
    // The old highlight goes before each new search, so an emptied edit leaves no highlight
    // behind.
    if (highlight)
        G.FooterUnHighlight();
    if (Text.isEmpty())
        return clWindow;
    G.CellsAboutToChange();
    // Each change of the text searches again from the first cell.
    G.SearchCell = Find({-1, -1}, Text, G.FFindParams);
    G.SearchFooterAction(Text, G.SearchCell.X, G.SearchCell.Y, saFindFirst);
    if (G.SearchCell.X < 0)
        return clRed;
    G.ScrollInView(G.SearchCell.X, G.SearchCell.Y);
    if (highlight)
        TExStringGrid::TFindSteps::FooterHighlight(G, Text, MatchCase);
    return clWindow;
}

void TExStringGrid::TFindSteps::SearchStep(TExStringGrid& G, const QString& Text, bool MatchCase, bool Highlight,
                                           bool Backward)
{
    // The search moves the current cell: an open edit ends where it is.
    G.CellsAboutToChange();
    // Without auto search, typing new text restarts the scan from the first cell instead of
    // continuing from the last hit.
    if (!G.FSearchFooter->AutoSearch() && Text != G.FSearchFooter->LastSearch()) {
        G.SearchCell = {-1, -1};
        G.FSearchFooter->SetLastSearch(Text);
    }
    TFindParameters p = TExStringGrid::TFindSteps::FooterFindParams(G, Highlight, MatchCase);
    // Backward search never adds fnDirectionLeftRight, so it always steps through columns.
    if (Backward)
        p |= FindParam(fnBackward);
    else if (G.FSearchFooter->SearchDirection() == sdLeftRight)
        p |= FindParam(fnDirectionLeftRight);
    const Integer searchCol = G.FSearchFooter->SearchColumn();
    if (searchCol >= 0 && searchCol < G.ColCount()) {
        p |= FindParam(fnFindInPresetCol);
        G.SetFindCol(searchCol);
    }
    G.SearchCell = G.Find(G.SearchCell, Text, p);
    if (!Backward && G.SearchCell.X >= 0)
        G.ScrollInView(G.SearchCell.X, G.SearchCell.Y);
    // Example with the floating footer hidden (footer = 1), TopRow 1 and VisibleRowCount 10: a row
    // above 9 moves TopRow up by 2, capped at RowCount - VisibleRowCount but never below
    // FixedRows.
    const Integer footer = G.FFloatingFooter->Visible() ? 0 : 1;
    if (G.Row() > G.TopRow() + G.VisibleRowCount() + footer - 3
        && G.RowCount() > G.VisibleRowCount() + G.FixedRows() + 1 - footer)
        G.SetTopRow(std::min(G.TopRow() + 2, std::max(G.FixedRows(), G.RowCount() - G.VisibleRowCount())));
    // A backward hit is scrolled into view after the top-row step; a forward hit is scrolled
    // before it.
    if (Backward && G.SearchCell.X >= 0)
        G.ScrollInView(G.SearchCell.X, G.SearchCell.Y);
    G.SearchFooterAction(Text, G.SearchCell.X, G.SearchCell.Y, Backward ? saFindPrevious : saFindNext);
    G.Invalidate();
}

void TExGridFinding::SearchBackward(const QString& Text, bool MatchCase, bool Highlight)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TFindSteps::SearchStep(G, Text, MatchCase, Highlight, true);
}

void TExGridFinding::SearchForward(const QString& Text, bool MatchCase, bool Highlight)
{
    TExStringGrid& G = Grid();
    TExStringGrid::TFindSteps::SearchStep(G, Text, MatchCase, Highlight, false);
}

void TExGridFinding::SearchFooterClose()
{
    TExStringGrid& G = Grid();
    // The handler runs while the footer is still visible.
    if (G.OnSearchFooterClose)
        G.OnSearchFooterClose(&G);
    G.FSearchFooter->SetVisible(false);
}

void TExGridFinding::HiliteButtonClick(const QString& Text, bool Down, bool MatchCase)
{
    TExStringGrid& G = Grid();
    if (Down)
        TExStringGrid::TFindSteps::FooterHighlight(G, Text, MatchCase);
    else
        G.FooterUnHighlight();
}
