// The stores behind a grid's rows, each against a plain vector through
// random edits at any place and sweeps along them: the gap array (with the
// slots it tells of), the sizes with their sums and pixel lookups as cells
// go in and out, the cell table's rows, and the grid's own row splicing
// (texts, heights, the current cell and the anchor).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/DrawGrid.h"
#include "platform/Form.h"
#include "platform/GapArray.h"
#include "platform/GridCellTable.h"

namespace {

// Where an edit goes: anywhere, or one step on from the last place (a sweep).
struct TPlaces {
    // Each seed gives a repeatable sequence, so a failing seed and step can be rerun exactly.
    std::mt19937 Rng;
    size_t Last = 0;
    explicit TPlaces(uint32_t Seed) : Rng(Seed) {}
    size_t Next(size_t Count)
    {
        // Half the time the place is anywhere in [0, Count], so the end itself can be chosen.
        // Otherwise it moves 0 to 2 on from the last place, clamped to Count. For example, Last 5,
        // Count 6 and a step of 2 give 6.
        if (Rng() % 2 == 0)
            Last = Count == 0 ? 0 : Rng() % (Count + 1);
        else
            Last = std::min(Last + Rng() % 3, Count);
        return Last;
    }
};

// An item that keeps the slot its array said it stands in.
struct TSlotted {
    int Value = -1;
    // Slot -1 marks an item whose array never reported where it stands.
    size_t Slot = size_t(-1);
    bool AfterGap = false;
};
struct TSlotNote {
    // TSlotNote is the observer the gap array calls. Placed and Moved record the slot and the side
    // of the gap, while Dropped and Rebuilt need no record here.
    void Placed(TSlotted& Item, size_t Slot, bool AfterGap)
    {
        Item.Slot = Slot;
        Item.AfterGap = AfterGap;
    }
    void Moved(TSlotted& Item, size_t, size_t To, bool AfterGap) { Placed(Item, To, AfterGap); }
    void Dropped(TSlotted&, size_t) {}
    void Rebuilt(size_t) {}
};

TEST(GapArray, KeepsTheOrderAndTellsEverySlotThroughEditsAnywhere)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        TGapArray<TSlotted, TSlotNote> a;
        std::vector<int> model;
        TPlaces at(seed);
        int next = 0;
        for (int step = 0; step < 400; ++step) {
            // Kinds 0 and 1 insert, 2 erases and 3 moves. An empty model always inserts, since
            // erase and move need an item.
            const unsigned kind = at.Rng() % 4;
            if (kind <= 1 || model.empty()) {
                const size_t i = at.Next(model.size()), n = 1 + at.Rng() % 3;
                for (size_t k = 0; k < n; ++k) {
                    // Inserting one item at a time at i + k keeps the run of new values in order
                    // at i.
                    a.Insert(i + k, 1, TSlotted{next});
                    model.insert(model.begin() + std::ptrdiff_t(i + k), next++);
                }
            } else if (kind == 2) {
                // Next may return Count, one past the last item, so i is clamped to a real item; n
                // is cut so the erase stays inside the array.
                const size_t i = std::min(at.Next(model.size()), model.size() - 1);
                const size_t n = std::min<size_t>(1 + at.Rng() % 4, model.size() - i);
                a.Erase(i, n);
                model.erase(model.begin() + std::ptrdiff_t(i), model.begin() + std::ptrdiff_t(i + n));
            } else {
                // to is drawn from the Count - 1 places left once the item is taken out, matching
                // the model's erase-then-insert.
                const size_t from = at.Rng() % model.size(), to = at.Next(model.size() - 1);
                a.Move(from, to);
                const int v = model[from];
                model.erase(model.begin() + std::ptrdiff_t(from));
                model.insert(model.begin() + std::ptrdiff_t(to), v);
            }
            ASSERT_EQ(a.Count(), model.size()) << "seed " << seed << " step " << step;
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(a[i].Value, model[i]) << "seed " << seed << " step " << step << " item " << i;
                // Each item's recorded slot must equal what the array reports now, so any shift of
                // items the note was not told about shows up here.
                ASSERT_EQ(a[i].Slot, a.Slot(i)) << "seed " << seed << " step " << step << " item " << i;
                ASSERT_EQ(a[i].AfterGap, i >= a.GapAt()) << "seed " << seed << " step " << step << " item " << i;
            }
        }
    }
}

TEST(GridAxisSizes, SumsAndLookupsHoldAsCellsGoInAndOutAnywhere)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        TGridAxisSizes a;
        a.SetDefaultSize(10);
        a.SetCount(40);
        // The model starts as the store is set up: 40 cells of the default size 10.
        std::vector<Integer> model(40, 10);
        TPlaces at(seed);
        for (int step = 0; step < 300; ++step) {
            const unsigned kind = at.Rng() % 5;
            if (kind == 0) {
                const size_t i = at.Next(model.size()), n = 1 + at.Rng() % 3;
                a.Insert(Integer(i), Integer(n));
                model.insert(model.begin() + std::ptrdiff_t(i), n, 10);
            } else if (kind == 1 && !model.empty()) {
                const size_t i = std::min(at.Next(model.size()), model.size() - 1);
                const size_t n = std::min<size_t>(1 + at.Rng() % 3, model.size() - i);
                a.Erase(Integer(i), Integer(n));
                model.erase(model.begin() + std::ptrdiff_t(i), model.begin() + std::ptrdiff_t(i + n));
            } else if (kind == 2 && !model.empty()) {
                const size_t i = at.Rng() % model.size();
                // Sizes run from 0 to 29, so zero-size cells are covered.
                const Integer v = Integer(at.Rng() % 30);
                a.SetSize(Integer(i), v);
                model[i] = v;
            } else if (kind == 3 && model.size() > 1) {
                const size_t from = at.Rng() % model.size(), to = at.Next(model.size() - 1);
                a.Move(Integer(from), Integer(to));
                const Integer v = model[from];
                model.erase(model.begin() + std::ptrdiff_t(from));
                model.insert(model.begin() + std::ptrdiff_t(to), v);
            } else {
                // This branch also catches the kinds that could not run on a too-small model, and
                // grows both by two default-size cells.
                a.SetCount(Integer(model.size() + 2));
                model.resize(model.size() + 2, 10);
            }
            const Integer n = Integer(model.size());
            ASSERT_EQ(a.Count(), n);
            // prefix[i] is the sum of the first i sizes, so the sum over [from, to) is prefix[to]
            // - prefix[from].
            std::vector<Int64> prefix(model.size() + 1, 0);
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(a.Size(Integer(i)), model[i]) << "seed " << seed << " step " << step;
                prefix[i + 1] = prefix[i] + model[i];
            }
            // Both strides are at least 1, so the loops end. They sample pairs across the whole
            // range, including to == n.
            for (Integer from = 0; from <= n; from += 1 + n / 7)
                for (Integer to = from; to <= n; to += 1 + n / 5)
                    ASSERT_EQ(a.Sum(from, to), prefix[size_t(to)] - prefix[size_t(from)]) << "seed " << seed << " step " << step;
            // The cell whose span (its size and a line of 1) holds each offset.
            for (Integer from = 0; from < n; from += 1 + n / 4)
                for (Int64 offset = 0; offset < prefix.back() + n + 5; offset += 7) {
                    // want stays n when the offset lies past every span from `from`. For example,
                    // sizes 10, 10 with lines of 1 end at 11 and 22: offset 11 gives cell 1, and
                    // offset 25 gives 2, which is n. The loop limit runs past the total so this
                    // case is checked.
                    Integer want = n;
                    Int64 end = 0;
                    for (Integer i = from; i < n; ++i)
                        if ((end += model[size_t(i)] + 1) > offset) {
                            want = i;
                            break;
                        }
                    ASSERT_EQ(a.IndexAt(from, offset, 1), want) << "seed " << seed << " step " << step << " from " << from;
                }
        }
    }
}

TEST(GridCellTable, RowsGoInAndOutWithTheirTextsAndObjects)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        TGridCellTable t;
        // Grow(3, 5) makes 3 columns and 5 rows, matching the model. KeepObjects turns on the
        // object store that the checks read through Object(0, r).
        t.Grow(3, 5);
        t.KeepObjects();
        std::vector<std::vector<QString>> model(5, std::vector<QString>(3));
        std::vector<TObject*> objects(5, nullptr);
        TPlaces at(seed);
        int next = 0;
        // The object pointers are distinct, non-null made-up values that are only compared, never
        // followed.
        auto objectOf = [](int V) { return reinterpret_cast<TObject*>(std::intptr_t(16 * (V + 1))); };
        for (int step = 0; step < 300; ++step) {
            const unsigned kind = at.Rng() % 5;
            const size_t rows = model.size();
            if (kind == 0) {
                const size_t i = at.Next(rows), n = 1 + at.Rng() % 3;
                t.InsertRows(i, n);
                // New rows are empty texts as wide as the current stride.
                model.insert(model.begin() + std::ptrdiff_t(i), n, std::vector<QString>(t.Stride()));
                objects.insert(objects.begin() + std::ptrdiff_t(i), n, nullptr);
            } else if (kind == 1 && rows > 0) {
                const size_t i = std::min(at.Next(rows), rows - 1), n = std::min<size_t>(1 + at.Rng() % 3, rows - i);
                t.EraseRows(i, n);
                model.erase(model.begin() + std::ptrdiff_t(i), model.begin() + std::ptrdiff_t(i + n));
                objects.erase(objects.begin() + std::ptrdiff_t(i), objects.begin() + std::ptrdiff_t(i + n));
            } else if (kind == 2 && rows > 1) {
                const size_t from = at.Rng() % rows, to = at.Next(rows - 1);
                t.MoveRow(from, to);
                auto row = model[from];
                model.erase(model.begin() + std::ptrdiff_t(from));
                model.insert(model.begin() + std::ptrdiff_t(to), row);
                TObject* o = objects[from];
                objects.erase(objects.begin() + std::ptrdiff_t(from));
                objects.insert(objects.begin() + std::ptrdiff_t(to), o);
            } else if (kind == 3) {
                // Held rows grow at the end, wider at times.
                const size_t cols = t.Stride() + (at.Rng() % 4 == 0 ? 1 : 0);
                // Grow adds one row at the end and sometimes one column. Every model row is
                // widened to match, with new cells empty.
                t.Grow(cols, rows + 1);
                for (auto& r : model)
                    r.resize(cols);
                model.emplace_back(cols);
                objects.push_back(nullptr);
            } else if (rows > 0) {
                const size_t r = at.Rng() % rows, c = at.Rng() % t.Stride();
                const QString text = QStringLiteral("t%1").arg(next);
                *t.Text(c, r) = text;
                model[r][c] = text;
                // Objects are set only together with column 0 texts, and only column 0 objects are
                // checked.
                if (c == 0) {
                    *t.Object(0, r) = objectOf(next);
                    objects[r] = objectOf(next);
                }
                ++next;
            }
            ASSERT_EQ(t.RowsHeld(), model.size()) << "seed " << seed << " step " << step;
            for (size_t r = 0; r < model.size(); ++r) {
                for (size_t c = 0; c < t.Stride(); ++c)
                    ASSERT_EQ(*t.Text(c, r), model[r][c]) << "seed " << seed << " step " << step << " cell " << c << "," << r;
                ASSERT_EQ(*t.Object(0, r), objects[r]) << "seed " << seed << " step " << step << " row " << r;
            }
            // Past the rows held there is no cell.
            ASSERT_EQ(t.Text(0, model.size()), nullptr);
        }
    }
}

TEST(DrawGrid, RowsSplicedInOneStepTakeTheirTextsHeightsAndTheCurrentCell)
{
    TForm form(nullptr);
    auto* g = new TStringGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 300, 200);
    g->SetColCount(2);
    g->SetRowCount(10);
    for (Integer r = 0; r < 10; ++r) {
        g->SetCells(1, r, QStringLiteral("r%1").arg(r));
        g->SetRowHeights(r, 20 + r);
    }
    // Trace: inserting 2 rows at 3 moves rows 3 to 9 down by two. The current row goes from 7 to 9
    // and the anchor from 6 to 8, and the new rows are empty with the default height.
    g->SetSelection(TGridRect{1, 6, 1, 7});  // anchor on row 6, current cell on row 7
    auto texts = [g] {
        QString s;
        for (Integer r = 0; r < g->RowCount(); ++r)
            s += (g->Cells(1, r).isEmpty() ? QStringLiteral("-") : g->Cells(1, r)) + QStringLiteral(":")
                 + QString::number(g->RowHeights(r)) + QStringLiteral(" ");
        return s;
    };

    g->InsertRowsAt(3, 2);
    EXPECT_EQ(texts(), QStringLiteral("r0:20 r1:21 r2:22 -:%1 -:%1 r3:23 r4:24 r5:25 r6:26 r7:27 r8:28 r9:29 ")
                           .arg(g->DefaultRowHeight()));
    EXPECT_EQ(g->Row(), 9);
    EXPECT_EQ(g->Anchor().Y, 8);

    // Out: rows below move up; the anchor's row goes, so it lands on the last row.
    g->DeleteRowsAt(6, 3);
    EXPECT_EQ(texts(), QStringLiteral("r0:20 r1:21 r2:22 -:%1 -:%1 r3:23 r7:27 r8:28 r9:29 ").arg(g->DefaultRowHeight()));
    EXPECT_EQ(g->Row(), 6);
    EXPECT_EQ(g->Anchor().Y, 8);

    // Past the last row nothing goes; at the end, rows are added.
    g->DeleteRowsAt(7, 100);
    g->InsertRowsAt(g->RowCount(), 1);
    EXPECT_EQ(texts(), QStringLiteral("r0:20 r1:21 r2:22 -:%1 -:%1 r3:23 r7:27 -:%1 ").arg(g->DefaultRowHeight()));
}

} // namespace
