// Column and row statistics of the string grid.

#include "grid/ExGrid.h"

#include <QStringList>
#include <cmath>

#include "grid/ExObjLists.h"

void TExStringGrid::StatRange(Integer& FromRow, Integer& ToRow, bool& RealRows) const
{
    if (FromRow == -1 || ToRow == -1) {
        FromRow = FixedRows();
        ToRow = RowCount() - FixedFooters() - 1;
    }
    // The footer calculation says so itself: with hidden rows counted, its
    // last data row can be the footer row's display index.
    RealRows = FFooterRealRows || (FFloatingFooter->Visible() ? ToRow > RowCount() - 1 : ToRow > RowCount());
}

bool TExStringGrid::StatRowCounts(Integer ACol, Integer R, bool RealRows, std::unique_ptr<TIntList>& Hidden)
{
    const Integer d = RealRows ? DisplRowIndex(R) : R;
    const bool grouped = GroupColumn() != -1;
    if (grouped && (IsNodeRow(d) || IsSummaryRow(d)) && !IsHiddenRow(R, Hidden))
        return false;
    return IsBaseCell(ACol, d);
}

double TExGridDataExchange::ColumnSum(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    bool realRows = false;
    G.StatRange(FromRow, ToRow, realRows);
    std::unique_ptr<TIntList> hidden;
    double sum = 0;
    G.ExportNotification(esExportStart, FromRow);
    for (Integer r = FromRow; r <= ToRow; ++r) {
        if (!G.StatRowCounts(ACol, r, realRows, hidden))
            continue;
        G.ExportNotification(esExportNextRow, r);
        try {
            sum += realRows ? G.AllFloats(ACol, r) : G.Floats(ACol, r);
        } catch (const DOzeDidoRivar&) {
        }
    }
    G.ExportNotification(esExportDone, -1);
    return sum;
}

double TExGridDataExchange::ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    Integer from = FromRow, to = ToRow;
    bool realRows = false;
    G.StatRange(from, to, realRows);
    const Integer n = to - from + 1;
    return n > 0 ? ColumnSum(ACol, FromRow, ToRow) / n : 0;
}

namespace {
// The smaller (Min) or larger of the running value and the row's.
bool Better(bool Min, double Value, double Current)
{
    return Min ? Value < Current : Value > Current;
}

// A cell's number for the extremes: as the float getters read it, but a
// text that holds no number raises instead of counting as 0, so that the
// extremes pass over it (an empty cell or "-" still counts as 0).
double NumberOf(TExStringGrid* G, Integer ACol, Integer ARow, bool RealRows)
{
    const double v = RealRows ? G->AllFloats(ACol, ARow) : G->Floats(ACol, ARow);
    if (v == 0) {
        const QString t = (RealRows ? G->AllCells(ACol, ARow) : G->StrippedCells(ACol, ARow)).trimmed();
        if (!t.isEmpty() && t != QLatin1String("-") && ExtractNumber(t).isEmpty())
            throw DOzeDidoRivar(QStringLiteral("Cell does not contain a float value"));
    }
    return v;
}
} // namespace

// The smallest (Min) or largest number of a column's counted rows. The
// first cell of the range is read before any test: with FirstRaises a text
// there raises, as the column functions do; without it (the footer) it is
// passed over like any other text. 0 when no cell holds a number.
double ColumnExtreme(TExStringGrid* G, Integer ACol, Integer FromRow, Integer ToRow, bool Min, bool FirstRaises,
                     const std::function<bool(Integer, bool, std::unique_ptr<TIntList>&)>& Counts,
                     const std::function<void(Integer&, Integer&, bool&)>& Range)
{
    bool realRows = false;
    Range(FromRow, ToRow, realRows);
    bool found = false;
    double v = 0;
    try {
        v = NumberOf(G, ACol, FromRow, false);
        found = true;
    } catch (const DOzeDidoRivar&) {
        if (FirstRaises)
            throw;
    }
    std::unique_ptr<TIntList> hidden;
    G->ExportNotification(esExportStart, FromRow);
    for (Integer r = FromRow; r <= ToRow; ++r) {
        if (!Counts(r, realRows, hidden))
            continue;
        G->ExportNotification(esExportNextRow, r);
        try {
            const double x = NumberOf(G, ACol, r, realRows);
            if (!found || Better(Min, x, v))
                v = x;
            found = true;
        } catch (const DOzeDidoRivar&) {
        }
    }
    G->ExportNotification(esExportDone, -1);
    return v;
}

double TExGridDataExchange::ColumnMin(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    return ColumnExtreme(
        &G, ACol, FromRow, ToRow, true, true,
        [&](Integer r, bool real, std::unique_ptr<TIntList>& h) { return G.StatRowCounts(ACol, r, real, h); },
        [this](Integer& f, Integer& t, bool& real) { Grid().StatRange(f, t, real); });
}

double TExGridDataExchange::ColumnMax(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    return ColumnExtreme(
        &G, ACol, FromRow, ToRow, false, true,
        [&](Integer r, bool real, std::unique_ptr<TIntList>& h) { return G.StatRowCounts(ACol, r, real, h); },
        [this](Integer& f, Integer& t, bool& real) { Grid().StatRange(f, t, real); });
}

double TExGridDataExchange::ColumnStdDev(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    Integer from = FromRow, to = ToRow;
    bool realRows = false;
    G.StatRange(from, to, realRows);
    const Integer n = to - from + 1;
    if (n <= 0)
        return 0;
    const double avg = ColumnAvg(ACol, FromRow, ToRow);
    double sq = 0;
    // A text raises here: the deviation has no value to pass over.
    for (Integer r = from; r <= to; ++r) {
        const double d = NumberOf(&G, ACol, r, realRows) - avg;
        sq += d * d;
    }
    return std::sqrt(sq / n);
}

double TExGridDataExchange::ColumnDistinct(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    bool realRows = false;
    G.StatRange(FromRow, ToRow, realRows);
    TStringList seen;
    seen.SetSorted(true);
    seen.SetDuplicates(dupIgnore);
    G.ExportNotification(esExportStart, FromRow);
    try {
        for (Integer r = FromRow; r <= ToRow; ++r) {
            G.ExportNotification(esExportNextRow, r);
            seen.Add(realRows ? G.AllCells(ACol, r) : G.Cells(ACol, r));
        }
    } catch (...) {
        G.ExportNotification(esExportDone, -1);
        throw;
    }
    G.ExportNotification(esExportDone, -1);
    return seen.Count();
}

double TExGridDataExchange::ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    double res = 0;
    if (G.OnColumnCalc)
        G.OnColumnCalc(&G, ACol, FromRow, ToRow, res);
    return res;
}

double TExGridDataExchange::CalcGroupRange(Integer ACol, Integer FromRow, Integer ToRow)
{
    TExStringGrid& G = Grid();
    double res = 0;
    if (G.OnGroupCalc)
        G.OnGroupCalc(&G, ACol, FromRow, ToRow, res);
    return res;
}

double TExGridDataExchange::RowSum(Integer ARow, Integer FromCol, Integer ToCol)
{
    TExStringGrid& G = Grid();
    double sum = 0;
    for (Integer c = FromCol; c <= ToCol; ++c) {
        if (!G.IsBaseCell(c, ARow))
            continue;
        try {
            sum += G.Floats(c, ARow);
        } catch (const DOzeDidoRivar&) {
        }
    }
    return sum;
}

double TExGridDataExchange::RowAvg(Integer ARow, Integer FromCol, Integer ToCol)
{
    const Integer n = ToCol - FromCol + 1;
    return n > 0 ? RowSum(ARow, FromCol, ToCol) / n : 0;
}

// The smallest (Min) or largest number of the row's base cells, starting
// from the first cell's.
static double RowExtreme(TExStringGrid* G, Integer ARow, Integer FromCol, Integer ToCol, bool Min)
{
    double v = NumberOf(G, FromCol, ARow, false);
    for (Integer c = FromCol; c <= ToCol; ++c) {
        if (!G->IsBaseCell(c, ARow))
            continue;
        try {
            const double x = NumberOf(G, c, ARow, false);
            if (Better(Min, x, v))
                v = x;
        } catch (const DOzeDidoRivar&) {
        }
    }
    return v;
}

double TExGridDataExchange::RowMin(Integer ARow, Integer FromCol, Integer ToCol)
{
    TExStringGrid& G = Grid();
    return RowExtreme(&G, ARow, FromCol, ToCol, true);
}

double TExGridDataExchange::RowMax(Integer ARow, Integer FromCol, Integer ToCol)
{
    TExStringGrid& G = Grid();
    return RowExtreme(&G, ARow, FromCol, ToCol, false);
}
