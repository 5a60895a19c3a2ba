#pragma once
// Find and replace in the string grid and the search of its search
// footer, a part the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridFinding {
public:
    // The first matching cell from one cell after StartCell ((-1, -1): from
    // the first) in the order the options say, (-1, -1) when none; no
    // wrap-around. Columns are displayed (real with fnIncludeHiddenColumns),
    // rows displayed (real with fnIncludeHiddenRows). A merged area counts
    // as its base cell.
    TPoint Find(TPoint StartCell, const QString& S, TFindParameters FindParams);
    TPoint FindWide(TPoint StartCell, const QString& S, TFindParameters FindParams);
    TPoint FindFirst(const QString& S, TFindParameters FindParams);
    TPoint FindNext();
    // Every occurrence replaced (case ignored) in every matching cell;
    // the number of cells changed.
    Integer Replace(const QString& OrigStr, const QString& NewStr, TFindParameters FindParams);
    // The first normal row whose text in the sort column (FixedCols when the
    // sort header is not shown) starts with Text (upper case); -1 when none,
    // when not sorted, or with fewer than 2 rows.
    Integer Search(const QString& Text);
    // What the search footer's panel calls with its edit text, match-case
    // box and highlight button. SearchEditChange answers the colour of the
    // edit box (clRed when nothing was found).
    TColor SearchEditChange(const QString& Text, bool MatchCase, bool Highlight);
    void SearchBackward(const QString& Text, bool MatchCase, bool Highlight);
    void SearchForward(const QString& Text, bool MatchCase, bool Highlight);
    void SearchFooterClose();
    void HiliteButtonClick(const QString& Text, bool Down, bool MatchCase);

protected:
    ~TExGridFinding() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
