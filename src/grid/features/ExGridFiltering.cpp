// TExStringGrid: row filters. The rows that fail the filter conditions are
// hidden as one level of hidden rows; levels stack, so a filter narrows step
// by step and widens again by dropping its last level. Conditions come from
// code, from incremental narrowing and from the header's filter dropdowns.

#include "grid/ExGrid.h"

#include <QStringList>
#include <cmath>

#include "grid/EsgHTMLE.h"
#include "grid/ExUtil.h"
#include "grid/features/ExGridFilterDropDown.h"
#include "platform/Canvas.h"

// The downcast is valid only because TExStringGrid derives from this part; every method here
// reaches the grid's fields (FFilter, FFilterLevel, FFilterCol and the rest) through it, and the
// protected destructor keeps the part from being deleted on its own.
TExStringGrid& TExGridFiltering::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridFiltering::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Gives a pointer into the grid's FFilter without passing ownership; the grid keeps the object.
TFilter* TExGridFiltering::Filter() const { return Grid().FFilter.get(); }

namespace {

// Splits a dropdown entry "name=condition" (or a bare value) in two.
void SplitFilterEntry(const QString& Entry, QString& Name, QString& Condition)
{
    // Only the first '=' splits: "Big=>100" gives name "Big" and condition ">100", "a=b=c" gives
    // "a" and "b=c", and "Paris" gives "Paris" for both.
    const qsizetype eq = Entry.indexOf(QLatin1Char('='));
    Name = eq >= 0 ? Entry.left(eq) : Entry;
    Condition = eq >= 0 ? Entry.mid(eq + 1) : Entry;
}

} // namespace

bool TExGridFiltering::MatchFilterRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    // Starting at true means a filter with no items passes every row, unless OnCustomFilter says
    // otherwise.
    bool result = true;
    // Items are combined strictly left to right with no precedence; each item's Operation folds
    // its own match into the result so far.
    for (Integer i = 0; i < G.FFilter->Count(); ++i) {
        const TFilterData* item = G.FFilter->Items(i);
        const Integer col = item->Column;
        QString text;
        // Data picks the text tested: displayed cell text, the raw grid cell, the cell without
        // HTML tags, the formula cell's text, or the whole row's cells joined with newlines.
        switch (item->Data) {
        case fcVirtual: text = G.Cells(col, ARow); break;
        case fcNormal: text = G.GetGridCell(col, ARow); break;
        case fcStripHTML: text = StripHTMLTags(G.Cells(col, ARow)); break;
        case fcCalculated: text = G.GetFormulaCellText(col, ARow); break;
        case fcRow: {
            QStringList parts;
            for (Integer c = 0; c < G.TotalColCount(); ++c)
                parts << G.Cells(c, ARow);
            text = parts.join(QLatin1Char('\n'));
            break;
        }
        }
        text = text.trimmed();
        // Text carrying the "|\" marker is decoded before matching, so conditions compare against
        // the decoded form.
        if (text.contains(QStringLiteral("|\\")))
            text = DecodeWideCellText(text);
        bool match = false;
        if (item->Data == fcRow) {
            // Whole-row items ignore Method, Prefix, Suffix and CaseSensitive: this is a
            // case-folded substring test, and an empty condition is contained in any text, so it
            // passes.
            match = text.toUpper().contains(item->Condition.toUpper());
        } else {
            // The prefix is cut only where the text starts with it.
            if (!item->Prefix.isEmpty() && text.startsWith(item->Prefix))
                text.remove(0, item->Prefix.size());
            if (!item->Suffix.isEmpty()) {
                const qsizetype at = text.indexOf(item->Suffix);
                // The suffix is cut only when its first occurrence ends the text: with suffix "
                // kg", "10 kg" becomes "10", but with suffix "kg", "kgkg" stays whole because the
                // first hit is at 0 and 0 + 2 is not 4.
                if (at >= 0 && at + item->Suffix.size() == text.size())
                    text.chop(item->Suffix.size());
            }
            // An item with no condition matches every row, so it never narrows the result.
            if (item->Condition.isEmpty()) {
                match = true;
            } else {
                try {
                    // Only fmExpression goes through MatchFilter and honours CaseSensitive; any
                    // other method is an exact, case-sensitive comparison.
                    match = item->Method == fmExpression ? MatchFilter(item->Condition, text, item->CaseSensitive)
                                                         : text == item->Condition;
                } catch (const std::exception&) {
                    // A condition that MatchFilter cannot evaluate and throws on counts as a miss
                    // instead of ending the scan.
                    match = false;
                }
            }
        }
        bool stop = false;
        // Example: A(foNONE)=true, B(foAND)=false, C(foOR)=true gives true, then false, then true;
        // foSHORT sets the result and ends the loop at its first miss, so later items are never
        // evaluated.
        switch (item->Operation) {
        case foSHORT:
            result = match;
            stop = !match;
            break;
        case foNONE: result = match; break;
        case foAND: result = result && match; break;
        case foXOR: result = result != match; break;
        case foOR: result = result || match; break;
        }
        if (stop)
            break;
    }
    // The handler runs after the item loop, including after a foSHORT stop, and receives the row
    // and the computed result.
    if (G.OnCustomFilter)
        G.OnCustomFilter(&G, ARow, result);
    return result;
}

void TExGridFiltering::FilterRow(Integer ARow)
{
    TExStringGrid& G = Grid();
    if (!MatchFilterRow(ARow)) {
        // A level of its own, as a filter applied makes: the fixed rows its
        // removal gives back are those of now.
        G.FFilterFixedRows = G.FixedRows();
        auto list = std::make_unique<TIntList>(0, 0);
        list->Add(ARow);
        // A passing row is left alone; only a failing row becomes a new one-row level.
        G.HideRowList(list.get());
    }
}

void TExGridFiltering::ApplyFilter()
{
    TExStringGrid& G = Grid();
    // Recorded before any row is hidden, so removing the level restores exactly this number of
    // fixed rows.
    G.FFilterFixedRows = G.FixedRows();
    auto failing = std::make_unique<TIntList>(0, 0);
    // Header rows and fixed footer rows are never tested or hidden.
    const Integer first = G.FixedRows(), last = G.RowCount() - G.FixedFooters() - 1;
    const Integer normal = last - first + 1;
    Integer tested = 0;
    Integer percent = 0;
    for (Integer r = first; r <= last; ++r) {
        // Node and summary rows come with grouping; every row is tested here.
        ++tested;
        // Failing rows are only collected here and hidden after the loop, so row indices stay
        // stable while the loop is still testing.
        if (!MatchFilterRow(r))
            failing->Add(r);
        if (normal > 0) {
            // Example: the 3rd of 8 rows gives 37.5, which rounds to 38. With no data rows, normal
            // is 0, no progress is reported in the loop, and the closing call reports 0.
            percent = Integer(std::lround(double(tested) / double(normal) * 100));
            if (G.OnFilterProgress)
                G.OnFilterProgress(&G, percent);
        }
    }
    // All failing rows go to HideRowList in a single call, so one ApplyFilter makes a single
    // hidden level that RemoveLastFilter can undo as a whole.
    G.HideRowList(failing.get());
    // Reported once more after hiding, with the last percentage (100 whenever rows were tested).
    if (G.OnFilterProgress)
        G.OnFilterProgress(&G, percent);
}

void TExGridFiltering::SetFilterActive(bool Value)
{
    TExStringGrid& G = Grid();
    // Setting the same state again does nothing except the footer recalculation at the end.
    if (Value != G.FFilterActive) {
        G.FFilterActive = Value;
        if (Value) {
            // A current cell outside the grid is moved to the first non-fixed cell before rows are
            // hidden.
            if (G.Row() >= G.RowCount() || G.Col() >= G.ColCount())
                G.MoveColRow(G.FixedCols(), G.FixedRows(), true, true);
            // ApplyFilter runs with FUpdateCount raised by one, and a single Invalidate follows
            // once the level is in place.
            ++G.FUpdateCount;
            ApplyFilter();
            --G.FUpdateCount;
            G.Invalidate();
            G.FSelHidden = false;
        } else {
            G.UnHideRowList();
            // Turning the filter off unhides a level and restores the fixed row count recorded
            // when it was applied.
            G.SetFixedRowsEx(G.FFilterFixedRows);
        }
        if (G.RowCount() > G.FixedRows())
            G.TCustomGrid::SetTopRow(G.FixedRows());
    }
    G.CalcFooter(-1);
}

bool TExGridFiltering::RemoveLastFilter()
{
    TExStringGrid& G = Grid();
    // Returns false at once when no level exists, and leaves the rows and the filter items
    // untouched.
    if (G.FFilterLevel <= 0)
        return false;
    G.UnHideRowList();
    G.SetFixedRowsEx(G.FFilterFixedRows);
    G.CalcFooter(-1);
    --G.FFilterLevel;
    // True while more levels remain, so a caller can loop until it gets false.
    return G.FFilterLevel > 0;
}

void TExGridFiltering::RemoveAllFilters()
{
    TExStringGrid& G = Grid();
    if (G.FFilterLevel > 0) {
        // Levels are peeled one at a time; the filter items are cleared only when no level existed
        // to begin with.
        while (G.FFilterLevel > 0)
            RemoveLastFilter();
    } else {
        G.FFilter->Clear();
    }
}

void TExGridFiltering::NarrowDown(const QString& ACondition, Integer AColumn)
{
    TExStringGrid& G = Grid();
    G.SetFixedRowAlways(true);
    // Replaces every filter item with one: AColumn -1 makes a whole-row substring item, and any
    // other column gets the condition wrapped in asterisks.
    auto itemFor = [&](const QString& Condition) {
        G.FFilter->Clear();
        TFilterData* item = G.FFilter->Add();
        item->Column = SmallInt(AColumn);
        item->CaseSensitive = false;
        if (AColumn == -1) {
            item->Data = fcRow;
            item->Condition = Condition;
        } else {
            item->Data = fcNormal;
            item->Condition = QLatin1Char('*') + Condition + QLatin1Char('*');
        }
    };
    // Exactly one character appended to the last text (for example "ab" to "abc") stacks a new
    // level over the rows already hidden, so only the remaining rows are narrowed.
    if (ACondition.size() == G.FLastFilter.size() + 1 && ACondition.startsWith(G.FLastFilter)) {
        itemFor(ACondition.contains(QLatin1Char(' ')) && AColumn != -1
                    ? QLatin1Char('"') + ACondition + QLatin1Char('"')
                    : ACondition);
        if (AColumn != -1 && ACondition.contains(QLatin1Char(' ')))
            G.FFilter->Items(0)->Condition = QStringLiteral("\"*") + ACondition + QStringLiteral("*\"");
        ApplyFilter();
    } else if (!ACondition.isEmpty() && ACondition.size() + 1 == G.FLastFilter.size()
               && G.FLastFilter.startsWith(ACondition)) {
        // Exactly one character deleted (for example "abc" to "ab") pops the last level instead of
        // filtering again. Emptying the text does not take this path because of the non-empty
        // test.
        RemoveLastFilter();
    } else {
        // Any other change starts over: every level goes, and a fresh filter is applied from the
        // full row set.
        RemoveAllFilters();
        if (!ACondition.isEmpty()) {
            itemFor(ACondition);
            ApplyFilter();
        }
    }
    // Kept so that the next call can tell whether the text grew or shrank by one character.
    G.FLastFilter = ACondition;
    if (ACondition.isEmpty())
        G.UnHideRowsAll();
}

void TExGridFiltering::RemoveColumnFilter(Integer ACol)
{
    TExStringGrid& G = Grid();
    // Walks backwards so that Delete does not shift items that have not been checked yet.
    // Filtering is not redone here.
    for (Integer i = G.FFilter->Count() - 1; i >= 0; --i)
        if (G.FFilter->Items(i)->Column == ACol)
            G.FFilter->Delete(i);
    if (G.FFilterRow < G.RowCount())
        G.RepaintCell(G.RealToDisplCol(ACol), G.FFilterRow);
}

void TExGridFiltering::FilterSelect(Integer ItemIndex)
{
    TExStringGrid& G = Grid();
    if (G.CanFocus())
        G.SetFocus();
    // Ignored unless a dropdown column is open and an item was picked; FFilterCol is cleared at
    // the end either way.
    if (G.FFilterCol >= 0 && G.FFilterCol < G.TotalColCount() && ItemIndex >= 0) {
        // Refills FFilterList for the column, so ItemIndex is checked against the column's current
        // entries.
        G.GetColumnFilter(G.FFilterCol);
        if (ItemIndex < G.FFilterList->Count()) {
            QString name, condition;
            SplitFilterEntry(G.FFilterList->Strings(ItemIndex), name, condition);
            if (G.AutoFilterUpdate())
                SetFilterActive(false);
            // The entry that equals FilterDropDownClear drops the column's condition.
            if (condition == G.FilterDropDownClear())
                condition.clear();
            if (G.OnFilterSelect)
                G.OnFilterSelect(&G, G.FFilterCol, ItemIndex, name, condition);
            if (!condition.isEmpty())
                G.FFilter->GetColFilter(G.FFilterCol)->Condition = condition;
            else
                RemoveColumnFilter(G.FFilterCol);
            // The filter was switched off above and is switched on again here, so the new
            // condition is applied to all rows instead of being stacked on the hidden ones.
            if (G.AutoFilterUpdate()) {
                G.SetFixedRowAlways(true);
                SetFilterActive(true);
                if (G.RowCount() > G.FixedRows() && !(G.FixedRowAlways() && G.RowCount() == 1))
                    G.MoveColRow(std::max(G.Col(), G.FixedCols()), G.FixedRows(), true, true);
                G.FilterDone();
            }
        }
    }
    // Marks no dropdown as open, which lets OpenFilterDropDown open this column again.
    G.FFilterCol = -1;
}

void TExGridFiltering::FilterCheck()
{
    TExStringGrid& G = Grid();
    if (G.FFilterCol < 0 || G.FFilterCol >= G.TotalColCount())
        return;
    G.GetColumnFilter(G.FFilterCol);
    // With AutoFilterUpdate the current level is dropped first, so the rebuilt filter is applied
    // from all rows.
    if (G.AutoFilterUpdate())
        SetFilterActive(false);
    // The column's conditions are replaced; those of other columns stay.
    // The checked values join with "or" among themselves and come first,
    // so that the other columns' conditions join the result with "and".
    for (Integer i = G.FFilter->Count() - 1; i >= 0; --i)
        if (G.FFilter->Items(i)->Column == G.FFilterCol)
            G.FFilter->Delete(i);
    // Example: with items [B(foNONE)] and X and Y checked, the list becomes [X(foNONE), Y(foOR),
    // B(foAND)], evaluated as (X or Y) and B. With nothing checked, B's foAND meets the starting
    // true.
    if (G.FFilter->Count() > 0
        && (G.FFilter->Items(0)->Operation == foNONE || G.FFilter->Items(0)->Operation == foSHORT))
        G.FFilter->Items(0)->Operation = foAND;
    Integer at = 0;
    TStrings* entries = FilterCheckList()->Items();
    for (Integer i = 0; i < entries->Count(); ++i) {
        if (!FilterChecked(i))
            continue;
        // The column's entry of that name gives the condition; a bare value
        // with a blank is quoted, as the list reads it back when it opens again.
        QString entry = entries->Strings(i);
        // The check list shows only the names, so the full "name=condition" entry is looked up
        // again by name.
        for (Integer k = 0; k < G.FFilterList->Count(); ++k) {
            const QString e = G.FFilterList->Strings(k);
            if (e == entry || e.startsWith(entry + QLatin1Char('='))) {
                entry = e;
                break;
            }
        }
        QString name, condition;
        SplitFilterEntry(entry, name, condition);
        // Example: the bare value New York becomes "New York" in quotes, the same form
        // OpenFilterDropDown compares against when it ticks items.
        if (!entry.contains(QLatin1Char('=')) && condition.contains(QLatin1Char(' ')))
            condition = QLatin1Char('"') + condition + QLatin1Char('"');
        if (condition == G.FilterDropDownClear())
            condition.clear();
        if (G.OnFilterCheck)
            G.OnFilterCheck(&G, G.FFilterCol, i, name, condition, entries);
        TFilterData* item = G.FFilter->Insert(at);
        item->Column = SmallInt(G.FFilterCol);
        item->Condition = condition;
        // The first checked item replaces the starting result and the rest join it with foOR.
        item->Operation = at == 0 ? foNONE : foOR;
        ++at;
    }
    SetFilterActive(true);
    FilterCheckList()->Invalidate();
}

void TExGridFiltering::SetFilterDropDownRow(Integer Value)
{
    TExStringGrid& G = Grid();
    // Only a fixed row can host the filter glyphs; any other value is ignored without a repaint.
    if (Value < G.FixedRows()) {
        G.FFilterRow = Value;
        G.Invalidate();
    }
}

void TExGridFiltering::SetFilterDropDownAuto(bool Value)
{
    TExStringGrid& G = Grid();
    G.FFilterDropDownAuto = Value;
    G.Invalidate();
}

// -------------------------------------------------------- the filter dropdowns

TDropList* TExGridFiltering::DropList()
{
    TExStringGrid& G = Grid();
    // Made on first use; its selection goes to FilterSelect.
    if (G.FDropList == nullptr) {
        G.FDropList = new TDropList(&G);
        G.FDropList->OnSelect = [this](TObject*, Integer Index) { FilterSelect(Index); };
    }
    return G.FDropList;
}

TDropCheckList* TExGridFiltering::FilterCheckList()
{
    TExStringGrid& G = Grid();
    // Made on first use; any check or select in it rebuilds the column's filter through
    // FilterCheck.
    if (G.FDropCheckList == nullptr) {
        G.FDropCheckList = new TDropCheckList(&G);
        G.FDropCheckList->OnSelect = [this](TObject*, Integer) { FilterCheck(); };
    }
    return G.FDropCheckList;
}

void TExGridFiltering::SetFilterDropDown(const TFilterDropDown* Value)
{
    TExStringGrid& G = Grid();
    G.FFilterDropDown->Assign(Value);
}

bool TExGridFiltering::FilterChecked(Integer Index)
{
    // Reading a check state creates the check list when it does not exist yet.
    return FilterCheckList()->Checked(Index);
}

void TExGridFiltering::SetFilterChecked(Integer Index, bool Value)
{
    FilterCheckList()->SetChecked(Index, Value);
}

bool TExGridFiltering::OpenFilterDropDown(Integer ACol, Integer ARow, Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    // Only clicks in the filter row are handled.
    if (ACol < 0 || ARow < 0 || ARow != G.FFilterRow)
        return false;
    const Integer realCol = G.RealColIndex(ACol);
    const TRect r = G.CellRect(ACol, ARow);
    // Example: for a cell with Right 200 and Top 0, X must lie between 184 and 197 (exclusive) and
    // Y below 19. A click on the column whose dropdown is already open is refused.
    if (realCol == G.FFilterCol || !(r.Right - 16 < X && X < r.Right - 3 && Y < r.Top + 19))
        return false;
    if (!G.GetColumnFilter(realCol))
        return false;
    G.FFilterCol = realCol;
    const bool check = G.FilterDropDownCheck();
    // FilterDropDownCheck picks the multi-select check list or the single-select list; both are
    // filled through the TListBox interface.
    TListBox* list = check ? static_cast<TListBox*>(FilterCheckList()) : static_cast<TListBox*>(DropList());
    list->SetColor(G.FFilterDropDown->Color);
    list->Font()->Assign(G.FFilterDropDown->Font());
    list->Items()->Clear();
    TCanvas* measure = G.Canvas();
    measure->Font()->Assign(G.FFilterDropDown->Font());
    Integer w = 0;
    for (Integer i = 0; i < G.FFilterList->Count(); ++i) {
        const QString entry = G.FFilterList->Strings(i);
        const qsizetype eq = entry.indexOf(u'=');
        const QString v = eq >= 0 ? entry.left(eq) : entry;
        // Only the name part before '=' is shown; the condition is looked up again on selection.
        list->Items()->Add(v);
        if (check) {
            // An entry is ticked when this column already has an item whose condition equals the
            // quoted name, so reopening shows the earlier choice.
            const QString q = v.contains(u' ') ? u'"' + v + u'"' : v;
            for (Integer k = 0; k < G.FFilter->Count(); ++k)
                if (G.FFilter->Items(k)->Condition == q && G.FFilter->Items(k)->Column == G.FFilterCol)
                    G.FDropCheckList->SetChecked(list->Count() - 1, true);
            // Width is the widest text plus 8 pixels; in check mode the quoted form is measured.
            w = std::max(w, measure->TextWidth(q) + 8);
        } else {
            w = std::max(w, measure->TextWidth(v) + 8);
            if (i == 0)
                list->SetItemIndex(0);
        }
    }
    Integer lw = G.FFilterDropDown->Width, lh = G.FFilterDropDown->Height;
    if (G.FFilterDropDown->AutoSize) {
        // Example: 5 items of 16 pixels with a 2-pixel edge give a height of 84.
        lh = list->Count() * list->ItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE);
        lw = w + 2 * GetSystemMetrics(SM_CXEDGE);
    }
    // The list opens 16 pixels below the cell's top, starting at the glyph.
    Integer top = r.Top + 16, left = r.Right - 16;
    if (G.FFilterDropDown->ColumnWidth) {
        lw = r.Right - r.Left;
        left = r.Left;
    }
    if (left + lw > G.Width())
        left = std::max(0, G.CellRect(ACol, 0).Right - lw);
    list->SetParent(&G);
    list->SetBounds(left, top, lw, lh);
    list->SetVisible(true);
    list->BringToFront();
    if (list->CanFocus())
        list->SetFocus();
    return true;
}

void TExGridFiltering::CloseFilterDropDown()
{
    TExStringGrid& G = Grid();
    if (G.FDropList != nullptr && G.FDropList->Visible())
        G.FDropList->SetVisible(false);
    // Clearing FFilterCol lets the same column's glyph open the dropdown again.
    G.FFilterCol = -1;
}
