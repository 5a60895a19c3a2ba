// Sorting: a table of keys per sort style checked on whole rows, rows that
// keep their hidden cells, cell properties, objects and check states, the
// unsort, the sort settings' text form, and the header click that sorts
// and shows the indicator.
#include "grid/ExGrid.h"

#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "platform/Text.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "Screenshot.h"

namespace {

// One header row; column 1 the key, column 2 the row's tag, column 3 the
// tag again with a suffix, so that a row torn apart shows at once.
std::unique_ptr<TExStringGrid> KeyGrid(const std::vector<QString>& Keys)
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(4);
    g->SetRowCount(Integer(Keys.size()) + 1);
    for (size_t i = 0; i < Keys.size(); ++i) {
        const Integer r = Integer(i) + 1;
        const QString tag = QString(QChar(u'a' + int(i)));
        g->SetCells(1, r, Keys[i]);
        g->SetCells(2, r, tag);
        g->SetCells(3, r, tag + QStringLiteral("-x"));
    }
    return g;
}

// The tags top to bottom; "!" where a row's cells no longer belong together.
QString Tags(TExStringGrid& g)
{
    QString s;
    for (Integer r = 1; r < g.RowCount(); ++r) {
        const QString tag = g.Cells(2, r);
        s += g.Cells(3, r) == tag + QStringLiteral("-x") ? tag : QStringLiteral("!");
    }
    return s;
}

} // namespace

TEST(ExGridSort, KeysOfEveryStyleOrderWholeRows)
{
    // The dates go through DateToStr, so they are written in the locale's own format; d2 is the
    // earliest, then d1, then d3, which gives the expected "bac".
    const QString d1 = DateToStr(EncodeDate(2024, 3, 9)), d2 = DateToStr(EncodeDate(2023, 12, 31)),
                  d3 = DateToStr(EncodeDate(2024, 11, 2));
    struct Case {
        const char* Name;
        std::vector<QString> Keys;
        TSortStyle Style;  // ssAutomatic: no OnGetFormat
        TSortDirection Dir;
        bool AutoFormat, IgnoreBlanks, Full;
        TSortBlankPosition BlankPos;
        QString Expected;
    };
    // Each row is traced by its tag. For example, "numbers read as numbers" orders -2.5 (d), 9
    // (b), 10 (a), 100 (c) into "dbac". Without AutoFormat the same digits compare as text, "10" <
    // "100" < "9", which gives "acb". In the mixed case the empty cell (b) comes first, then 3 (e)
    // and 12 (c), then "Fan" (d) and "pump" (a).
    const Case cases[] = {
        {"numbers read as numbers", {"10", "9", "100", "-2.5"}, ssAutomatic, sdAscending, true, false, true, blFirst,
         "dbac"},
        {"numbers as texts without AutoFormat", {"10", "9", "100"}, ssAutomatic, sdAscending, false, false, true,
         blFirst, "acb"},
        {"numbers descending", {"10", "9", "100"}, ssAutomatic, sdDescending, true, false, true, blFirst, "cab"},
        {"dates of the locale", {d1, d2, d3}, ssAutomatic, sdAscending, true, false, true, blFirst, "bac"},
        {"day-month-year dates", {"09/03/2024", "31-12-2023", "02.11.2024"}, ssShortDateEU, sdAscending, true,
         false, true, blFirst, "bac"},
        {"month-day-year dates", {"03/09/2024", "12/31/2023", "11/02/2024"}, ssShortDateUS, sdAscending, true,
         false, true, blFirst, "bac"},
        {"mixed: empty, numbers, then texts", {"pump", "", "12", "Fan", "3"}, ssAutomatic, sdAscending, true, false,
         true, blFirst, "becda"},
        {"empty cells last in both directions (ascending)", {"b", "", "a", ""}, ssAlphabetic, sdAscending, true, true,
         true, blLast, "cabd"},
        // Ties go to the next column, in the same direction.
        {"empty cells last in both directions (descending)", {"b", "", "a", ""}, ssAlphabetic, sdDescending, true,
         true, true, blLast, "acdb"},
        {"case: ordinal puts capitals first", {"beta", "Alpha", "alpha", "Beta"}, ssAlphabetic, sdAscending, true,
         false, false, blFirst, "bdca"},
        {"case ignored keeps ties in order", {"beta", "Alpha", "alpha", "Beta"}, ssAlphaNoCase, sdAscending, true,
         false, false, blFirst, "bcad"},
        {"financial with thousands and prefix", {"$1,200.50", "$99", "$12,000"}, ssFinancial, sdAscending, true, false,
         true, blFirst, "bac"},
        {"alphanumeric: numbers when both are", {"20", "100", "x1", "3"}, ssAlphaNumeric, sdAscending, true, false,
         true, blFirst, "dabc"},
        {"HTML compares the text only", {"<b>zeta</b>", "eta", "<i>beta</i>"}, ssHTML, sdAscending, true, false, true,
         blFirst, "cba"},
        {"stable ties without Full", {"1", "2", "1", "2", "1"}, ssNumeric, sdAscending, true, false, false, blFirst,
         "acebd"},
        {"stable ties descending", {"1", "2", "1", "2", "1"}, ssNumeric, sdDescending, true, false, false, blFirst,
         "bdace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto g = KeyGrid(c.Keys);
        TSortSettings* s = g->SortSettings();
        s->AutoFormat = c.AutoFormat;
        s->IgnoreBlanks = c.IgnoreBlanks;
        s->BlankPos = c.BlankPos;
        s->Full = c.Full;
        // The automatic cases set no handler, so every column keeps the grid's own style choice;
        // the others set the style for the key column only.
        if (c.Style != ssAutomatic)
            g->OnGetFormat = [&c](TObject*, Integer ACol, TSortStyle& Style, QString& Prefix, QString&) {
                if (ACol == 1) {
                    Style = c.Style;
                    // The financial case also passes "$" as the prefix, and the expected "bac"
                    // orders 99, 1,200.50 and 12,000 by amount.
                    if (c.Style == ssFinancial)
                        Prefix = QStringLiteral("$");
                }
            };
        g->Sort(1, c.Dir);
        EXPECT_EQ(Tags(*g), c.Expected);
    }
}

TEST(ExGridSort, CustomAndRawComparesDecide)
{
    auto g = KeyGrid({QStringLiteral("ccc"), QStringLiteral("a"), QStringLiteral("bb")});
    g->OnGetFormat = [](TObject*, Integer, TSortStyle& Style, QString&, QString&) { Style = ssCustom; };
    // The result is positive when A is shorter, so under an ascending sort the longer texts come
    // first: "ccc" (a), "bb" (c), "a" (b).
    g->OnCustomCompare = [](TObject*, const QString& A, const QString& B, Integer& Res) {
        Res = A.size() < B.size() ? 1 : (A.size() > B.size() ? -1 : 0);  // longest first
    };
    g->Sort(1, sdAscending);
    EXPECT_EQ(Tags(*g), QStringLiteral("acb"));

    g->OnGetFormat = [](TObject*, Integer, TSortStyle& Style, QString&, QString&) { Style = ssRaw; };
    // The raw comparison receives row numbers rather than texts, so it reads the grid through g
    // during the sort. Negating the tag comparison yields "cba" whatever the key column holds.
    g->OnRawCompare = [&g](TObject*, Integer, Integer R1, Integer R2, Integer& Res) {
        // by the tag column, descending
        Res = -QString::compare(g->Cells(2, R1), g->Cells(2, R2));
    };
    g->Sort(1, sdAscending);
    EXPECT_EQ(Tags(*g), QStringLiteral("cba"));
}

TEST(ExGridSort, RowsKeepHiddenCellsPropertiesObjectsAndCheckStates)
{
    // Column 1 key, 2 coloured and bold, 3 hidden, 4 check box, 5 object.
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(6);
    g->SetRowCount(5);
    const char* const keys[] = {"delta", "alpha", "charlie", "bravo"};
    // The vector keeps one object per row so the test can compare the exact pointers after each
    // sort.
    std::vector<std::unique_ptr<TObject>> objects;
    for (Integer r = 1; r <= 4; ++r) {
        const QString k = QString::fromLatin1(keys[r - 1]);
        g->SetCells(1, r, k);
        g->SetCells(2, r, k + QStringLiteral("-2"));
        g->SetCells(3, r, k + QStringLiteral("-hidden"));
        // Each row gets a colour of 0x100 times its number, so original row o must still show
        // 0x100*o after it moves; bold goes on even rows and a checked box on odd rows.
        g->SetColors(2, r, TColor(0x100 * r));
        if (r % 2 == 0)
            g->SetFontStyles(2, r, TFontStyles{fsBold});
        g->AddCheckBox(4, r, r % 2 == 1, false);
        objects.push_back(std::make_unique<TObject>());
        g->SetObjects(5, r, objects.back().get());
    }
    // Hiding column 3 drops the visible count from 6 to 5. The hidden cells must still travel with
    // their rows, and AllCells and AllObjects read them by real column.
    g->HideColumn(3);
    ASSERT_EQ(g->ColCount(), 5);

    // Each row as it was: key, its original row.
    auto checkRows = [&](const std::vector<Integer>& OriginalRowOf) {
        for (Integer r = 1; r <= 4; ++r) {
            const Integer o = OriginalRowOf[size_t(r - 1)];
            const QString k = QString::fromLatin1(keys[o - 1]);
            SCOPED_TRACE(k.toStdString());
            EXPECT_EQ(g->Cells(1, r), k);
            EXPECT_EQ(g->AllCells(2, r), k + QStringLiteral("-2"));
            EXPECT_EQ(g->AllCells(3, r), k + QStringLiteral("-hidden"));
            EXPECT_EQ(g->Colors(2, r), TColor(0x100 * o));
            EXPECT_EQ(g->FontStyles(2, r) == TFontStyles{fsBold}, o % 2 == 0);
            bool state = false;
            EXPECT_TRUE(g->GetCheckBoxState(4, r, state));
            EXPECT_EQ(state, o % 2 == 1);
            EXPECT_EQ(g->AllObjects(5, r), objects[size_t(o - 1)].get());
        }
    };
    g->Sort(1, sdAscending);
    // Ascending by key: alpha (2), bravo (4), charlie (3), delta (1).
    checkRows({2, 4, 3, 1});
    g->Sort(2, sdDescending);  // real column 2, with the hidden one behind it
    // Descending by the "-2" texts: delta, charlie, bravo, alpha, that is rows 1, 3, 4, 2.
    checkRows({1, 3, 4, 2});
    // After two sorts the unsort still restores the rows as first filled.
    g->QUnSort();
    checkRows({1, 2, 3, 4});

    g->UnHideColumn(3);
    // With the column shown again, the first sort gives the same order as before.
    g->Sort(1, sdAscending);
    checkRows({2, 4, 3, 1});
}

TEST(ExGridSort, NothingToSortAndTheSettingsTextForm)
{
    auto g = KeyGrid({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    // The keys are b, c, a with no sort column chosen, so the test expects the rows untouched
    // ("abc"). The indexed sort with no indexes added is expected to throw DOzeDidoRivar.
    g->QSort();  // Column -1
    EXPECT_EQ(Tags(*g), QStringLiteral("abc"));
    EXPECT_THROW(g->QSortIndexed(), DOzeDidoRivar);

    g->Sort(1, sdDescending);
    // The text form encodes the direction letter and the column: a descending sort on column 1
    // saves as "d1".
    EXPECT_EQ(g->SortSettings()->SaveToString(), QStringLiteral("d1"));
    // Loading "u1" both turns Show on and re-sorts ascending by column 1: a (c), b (a), c (b),
    // which is "cab".
    g->SortSettings()->LoadFromString(QStringLiteral("u1"));
    EXPECT_TRUE(g->SortSettings()->Show);
    EXPECT_EQ(Tags(*g), QStringLiteral("cab"));
    // A text with no column and setting the row to 1 are both expected to be rejected with the
    // same exception.
    EXPECT_THROW(g->SortSettings()->LoadFromString(QStringLiteral("x")), DOzeDidoRivar);
    EXPECT_THROW(g->SortSettings()->SetRow(1), DOzeDidoRivar);

    // A grid with only its header row has nothing to sort, so the sort column stays at -1.
    auto one = KeyGrid({});
    one->SortByColumn(1);
    EXPECT_EQ(one->SortSettings()->Column, -1);
}

TEST(ExGridSort, IndexedSortTakesEachColumnsDirection)
{
    auto g = KeyGrid({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")});
    g->SetCells(3, 1, QStringLiteral("a-x"));
    // Column 1 sorts ascending and column 2 descending. Keys 2, 1, 2, 1 put the key-1 rows b and d
    // first; the tag column, descending, orders them d, b and the key-2 rows c, a, giving "dbca".
    g->SortIndexes()->AddIndex(1, true);
    g->SortIndexes()->AddIndex(2, false);
    g->QSortIndexed();
    EXPECT_EQ(Tags(*g), QStringLiteral("dbca"));
}

namespace {

// A long table of few distinct keys: column 1 the key, column 2 the row's
// first position; every row ties with many others.
std::unique_ptr<TExStringGrid> TiedGrid(Integer Rows, Integer Seed)
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(3);
    g->SetRowCount(Rows + 1);
    for (Integer i = 0; i < Rows; ++i) {
        // The key (i*7919 + Seed) % 37 takes at most 37 values, so 1000 rows share each key about
        // 27 times. For example, with Seed 5, row 0 gets key 5 and row 1 gets key 6. Column 2
        // records the row's first position so the final order can be traced.
        g->SetCells(1, i + 1, QString::number((i * 7919 + Seed) % 37));
        g->SetCells(2, i + 1, QString::number(i));
    }
    return g;
}

// The positions a stable sort by the numeric key gives, against the grid's.
void ExpectStableOrder(TExStringGrid& g, Integer Rows, Integer Seed, bool Descending)
{
    std::vector<Integer> want(static_cast<size_t>(Rows));
    std::iota(want.begin(), want.end(), 0);
    auto key = [Seed](Integer i) { return (i * 7919 + Seed) % 37; };
    // The reference order comes from std::stable_sort over positions, so tied rows keep their
    // original order.
    std::stable_sort(want.begin(), want.end(),
                     [&](Integer a, Integer b) { return Descending ? key(a) > key(b) : key(a) < key(b); });
    // Mismatches are counted rather than asserted one by one, so a broken sort reports a single
    // failure instead of one per row. A row counts as wrong if either its position or its key
    // differs.
    Integer wrong = 0;
    for (Integer r = 0; r < Rows; ++r)
        if (g.Cells(2, r + 1).toInt() != want[size_t(r)] || g.Cells(1, r + 1).toInt() != key(want[size_t(r)]))
            ++wrong;
    EXPECT_EQ(wrong, 0);
}

} // namespace

// Long tables go through every road of the sort (flat keys, the general
// comparison, the indexed sort, again and again with the room one sort
// leaves to the next), and each keeps tied rows in their order. A sort
// started from inside a comparison sorts its own table with room of its own.
TEST(ExGridSort, LongTablesSortStablyOnEveryRoad)
{
    constexpr Integer rows = 1000;
    struct Case {
        const char* Name;
        TSortStyle Style;
        bool Descending;
        bool Indexed;
        Integer Rows;
    };
    const Case cases[] = {
        {"numbers by their keys", ssNumeric, false, false, rows},
        {"numbers by their keys, descending", ssNumeric, true, false, rows},
        {"a shorter table after a longer one", ssNumeric, false, false, rows / 3},
        {"the general comparison", ssCustom, false, false, rows},
        {"the indexed sort", ssNumeric, true, true, rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto g = TiedGrid(c.Rows, 5);
        g->OnGetFormat = [&c](TObject*, Integer, TSortStyle& Style, QString&, QString&) { Style = c.Style; };
        // This numeric comparison takes effect only in the ssCustom case; the other cases compare
        // by their own style.
        g->OnCustomCompare = [](TObject*, const QString& A, const QString& B, Integer& Res) {
            Res = A.toInt() < B.toInt() ? -1 : (A.toInt() > B.toInt() ? 1 : 0);
        };
        // With Full off, tied rows are not handed on to column 2, which is what lets the stable
        // reference order apply.
        g->SortSettings()->Full = false;
        if (c.Indexed) {
            // The second argument is true for ascending, matching its use in the indexed test
            // above.
            g->SortIndexes()->AddIndex(1, !c.Descending);
            g->QSortIndexed();
        } else {
            g->Sort(1, c.Descending ? sdDescending : sdAscending);
        }
        ExpectStableOrder(*g, c.Rows, 5, c.Descending);
    }

    auto outer = TiedGrid(rows, 3);
    auto inner = TiedGrid(rows, 11);
    bool innerSorted = false;
    outer->OnGetFormat = [](TObject*, Integer, TSortStyle& Style, QString&, QString&) { Style = ssCustom; };
    // The first comparison call of the outer sort starts a full sort of the inner grid.
    // innerSorted stops that from happening again, and both tables must still come out stable.
    outer->OnCustomCompare = [&](TObject*, const QString& A, const QString& B, Integer& Res) {
        if (!innerSorted) {
            innerSorted = true;
            inner->SortSettings()->Full = false;
            inner->Sort(1, sdAscending);
        }
        Res = A.toInt() < B.toInt() ? -1 : (A.toInt() > B.toInt() ? 1 : 0);
    };
    outer->SortSettings()->Full = false;
    outer->Sort(1, sdAscending);
    ASSERT_TRUE(innerSorted);
    ExpectStableOrder(*outer, rows, 3, false);
    ExpectStableOrder(*inner, rows, 11, false);
}

TEST(ExGridSort, HeaderClicksSortToggleAndShowTheIndicator)
{
    TForm form(nullptr);
    form.SetClientSize(360, 170);
    auto* g = new TExStringGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 360, 170);
    g->SetColCount(4);
    g->SetRowCount(6);
    // Column 0 is left without a heading, so only columns 1 to 3 are filled.
    const char* const heads[] = {"", "Name", "Value", "Unit"};
    const char* const rows[][3] = {{"Pump", "12", "kW"}, {"Fan", "7", "W"}, {"Heater", "120", "kW"},
                                   {"Valve", "-3", "%"}, {"Boiler", "55", "kW"}};
    for (Integer c = 1; c < 4; ++c)
        g->SetCells(c, 0, QString::fromLatin1(heads[c]));
    for (Integer r = 1; r < 6; ++r)
        for (Integer c = 1; c < 4; ++c)
            g->SetCells(c, r, QString::fromLatin1(rows[r - 1][c - 1]));
    g->SortSettings()->SetShow(true);
    // UndoSort lets the third click on the same header return the rows to their first order.
    g->SortSettings()->UndoSort = true;
    std::vector<Integer> clicked;
    g->OnClickSort = [&](TObject*, Integer Col) { clicked.push_back(Col); };
    // This image of the unsorted grid is the baseline for every header-pixel comparison below.
    const QImage unsorted = GrabControl(g);

    auto column = [&](Integer C) {
        QStringList s;
        for (Integer r = 1; r < g->RowCount(); ++r)
            s << g->Cells(C, r);
        return s.join(u',');
    };
    const TRect head = g->CellRect(2, 0);
    // Clicks land at the centre of column 2's header cell, "Value".
    const TPoint at{(head.Left + head.Right) / 2, (head.Top + head.Bottom) / 2};
    TestInput::Click(g, at);
    // The first click sorts numerically ascending, and the Name column follows its rows: Valve
    // (-3), Fan (7), Pump (12), Boiler (55), Heater (120).
    EXPECT_EQ(column(2), QStringLiteral("-3,7,12,55,120"));
    EXPECT_EQ(column(1), QStringLiteral("Valve,Fan,Pump,Boiler,Heater"));
    const QImage ascending = GrabControl(g);
    // The indicator is drawn in the clicked header cell and nowhere else in the header.
    const QRect headRect(head.Left, head.Top, head.Right - head.Left, head.Bottom - head.Top);
    EXPECT_NE(ascending.copy(headRect), unsorted.copy(headRect));
    const TRect other = g->CellRect(3, 0);
    const QRect otherRect(other.Left, other.Top, other.Right - other.Left, other.Bottom - other.Top);
    // The "Unit" header must be pixel-identical to the baseline, which shows the indicator is
    // drawn only in the clicked column.
    EXPECT_EQ(ascending.copy(otherRect), unsorted.copy(otherRect));
    testsupport::SaveScreenshot(ascending, QStringLiteral("TExStringGrid-sorted-ascending"));

    // A second click on the same header reverses the direction.
    TestInput::Click(g, at);
    EXPECT_EQ(column(2), QStringLiteral("120,55,12,7,-3"));
    const QImage descending = GrabControl(g);
    EXPECT_NE(descending.copy(headRect), ascending.copy(headRect));  // the glyph turned
    testsupport::SaveScreenshot(descending, QStringLiteral("TExStringGrid-sorted-descending"));

    TestInput::Click(g, at);  // the third click undoes the sort
    EXPECT_EQ(column(1), QStringLiteral("Pump,Fan,Heater,Valve,Boiler"));
    EXPECT_EQ(g->SortSettings()->Column, -1);
    // OnClickSort reports column 2 for the two sorting clicks and -1 for the undo.
    EXPECT_EQ(clicked, (std::vector<Integer>{2, 2, -1}));
}

// The sort orders rows by flat keys of one column at a time (the ties by the
// next column); whatever the texts (long shared beginnings, units past
// Latin-1, a zero unit, blanks, numbers of every sign, classes mixed in one
// column) and the settings (direction, blanks placed, ties decided or not,
// case, a column ignored, one compared by the application), it gives the
// order a stable sort by the cell comparison gives.
TEST(ExGridSort, FlatKeysOrderRowsAsTheCellComparisonDoes)
{
    // The pool mixes long shared prefixes, non-Latin-1 texts, embedded zero units, an empty
    // string, 0 and -0, and several number forms.
    const QString pool[] = {QStringLiteral("abcdefghij1"), QStringLiteral("abcdefghij2"), QStringLiteral("abcdefgh"),
                            QStringLiteral("abcd"), QStringLiteral("ABCD"), QStringLiteral("abc"),
                            QStringLiteral("\u03A9mega"), QStringLiteral("\u4E2D\u6587\u4E2D\u6587x"),
                            QStringLiteral("\u4E2D\u6587\u4E2D\u6587y"), QString::fromUtf16(u"ab\0c", 4),
                            QString::fromUtf16(u"ab\0", 3), QStringLiteral("ab"), QString(), QStringLiteral("0"),
                            QStringLiteral("-0"), QStringLiteral("12"), QStringLiteral("-3.5"), QStringLiteral("7e3"),
                            QStringLiteral("12.0")};
    constexpr Integer kRowsN = 300, kCols = 5;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        auto g = std::make_unique<TExStringGrid>(nullptr);
        g->SetColCount(kCols);
        g->SetRowCount(kRowsN + 1);
        // Few values per column, so that ties go on to the next columns.
        for (Integer r = 1; r <= kRowsN; ++r) {
            // Column 0 labels each row with its first position; it is never a sort key and only
            // serves to trace where each row went.
            g->SetCells(0, r, QStringLiteral("t%1").arg(r));
            for (Integer c = 1; c < kCols; ++c)
                g->SetCells(c, r, pool[rng() % (3 + 4 * c) % std::size(pool)]);
        }
        TSortSettings* s = g->SortSettings();
        const TSortDirection dir = rng() % 2 ? sdDescending : sdAscending;
        s->IgnoreBlanks = rng() % 2;
        s->BlankPos = rng() % 2 ? blLast : blFirst;
        s->Full = rng() % 4 != 0;
        s->IgnoreCase = rng() % 2;
        s->AutoFormat = rng() % 3 != 0;
        if (rng() % 3 == 0)
            g->IgnoreColumns()->Add(2 + Integer(rng() % 2));
        // In about a third of the runs column 3 is compared by the application, by text length.
        const Integer custom = rng() % 3 == 0 ? 3 : -1;
        g->OnGetFormat = [custom](TObject*, Integer ACol, TSortStyle& Style, QString&, QString&) {
            if (ACol == custom)
                Style = ssCustom;
        };
        g->OnCustomCompare = [](TObject*, const QString& A, const QString& B, Integer& Res) {
            Res = A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
        };
        // The key column is 1 or 2, so that later columns, including the ignored or custom one,
        // decide the ties.
        const Integer col = 1 + Integer(rng() % 2);
        // The direction is stored before the reference order is built, so CompareRows runs under
        // the same settings Sort will use.
        s->Direction = dir;
        std::vector<Integer> want(kRowsN);
        std::iota(want.begin(), want.end(), 1);
        // The reference multiplies CompareRows by -1 for a descending sort, then sorts stably over
        // rows 1 to 300.
        const Integer sign = dir == sdDescending ? -1 : 1;
        std::stable_sort(want.begin(), want.end(), [&](Integer a, Integer b) { return sign * g->CompareRows(col, a, b) < 0; });
        g->Sort(col, dir);
        for (Integer r = 1; r <= kRowsN; ++r)
            ASSERT_EQ(g->Cells(0, r), QStringLiteral("t%1").arg(want[size_t(r - 1)])) << "seed " << seed << " row " << r;
    }
}
