/*
 * Checks the list containers: TList of raw pointers, TObjectList owning or borrowing its objects,
 * TCollection with its items' IDs, places and change notices, and TChunkedList and TTwoEndedArray,
 * each compared with a std::vector given the same random edits. Tracked counts live objects so
 * ownership shows as a number; LoggingCollection records every Update and Notify so the order of
 * notices can be compared as text.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/Lists.h"
#include "platform/ListsChunked.h"
#include "platform/TwoEndedArray.h"

namespace {

struct Tracked : TObject {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

TEST(ListTest, PointerListOperations)
{
    int a = 1, b = 2, c = 3;
    TList l;
    l.Add(&a);
    l.Add(&b);
    l.Insert(0, &c);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.First(), &c);
    EXPECT_EQ(l.Last(), &b);
    // [c, a, b] becomes [a, b, c] after Move(0, 2), then [b, a, c] after Exchange(0, 1); Remove
    // returns the index a had, 1, and -1 once it is gone.
    l.Move(0, 2);
    EXPECT_EQ(l.IndexOf(&c), 2);
    l.Exchange(0, 1);
    EXPECT_EQ(l.Items(0), &b);
    EXPECT_EQ(l.Remove(&a), 1);
    EXPECT_EQ(l.Remove(&a), -1);
    EXPECT_EQ(l.Extract(&b), &b);
    EXPECT_EQ(l.Count(), 1);

    // With one entry left, SetCount(4) adds three null entries and Pack removes them again.
    l.SetCount(4); // grows with empty entries
    EXPECT_EQ(l.Items(3), nullptr);
    l.Pack();
    EXPECT_EQ(l.Count(), 1);

    l.Add(&a);
    l.Add(&b);
    // The comparer subtracts the pointed-to ints (a=1, b=2, c=3), so [c, a, b] sorts to [a, b, c].
    l.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ(l.Items(0), &a);
    EXPECT_EQ(l.Items(2), &c);

    // With three entries the valid indexes are 0 to 2, so -1 and 3 throw; Insert at 4 lies past
    // the end position 3.
    for (Integer bad : {-1, 3}) {
        EXPECT_THROW(l.Items(bad), EListError);
        EXPECT_THROW(l.Delete(bad), EListError);
    }
    EXPECT_THROW(l.Insert(4, &a), EListError);
    EXPECT_THROW(l.SetCount(-1), EListError);
    l.Clear();
    EXPECT_THROW(l.First(), EListError);
}

TEST(ListTest, ObjectListOwnsWhatItHolds)
{
    Tracked::alive = 0;
    {
        TObjectList l;
        l.Add(new Tracked);
        l.Add(new Tracked);
        l.Add(new Tracked);
        // Three made, one freed by Delete: two alive. Extract hands the next one to taken without
        // freeing it, and SetItems frees the one it replaces, so the count stays at two.
        l.Delete(0);
        EXPECT_EQ(Tracked::alive, 2);
        std::unique_ptr<TObject> taken(l.Extract(l.Items(0)));
        EXPECT_EQ(Tracked::alive, 2);
        l.SetItems(0, new Tracked); // the replaced object is freed
        EXPECT_EQ(Tracked::alive, 2);
        l.SetCount(3);
        l.SetCount(0);
        // Shrinking to zero freed the one owned object, so only taken is left alive.
        EXPECT_EQ(Tracked::alive, 1);
        l.Add(new Tracked);
    }
    EXPECT_EQ(Tracked::alive, 0);

    Tracked kept;
    {
        // Constructed with false the list only borrows, so neither Remove nor its destruction
        // frees kept.
        TObjectList borrowed(false);
        borrowed.Add(&kept);
        borrowed.Remove(&kept);
        borrowed.Add(&kept);
    }
    EXPECT_EQ(Tracked::alive, 1);
}

// An item with a value, and a collection that records what it is told.
struct NamedItem : TCollectionItem {
    explicit NamedItem(TCollection* c) : TCollectionItem(c) {}
    QString Name;
    QString ClassName() const override { return QStringLiteral("NamedItem"); }
    // Falls back to the base display name while Name is empty; the lone item below shows that
    // fallback to be the class name.
    QString GetDisplayName() const override { return Name.isEmpty() ? TCollectionItem::GetDisplayName() : Name; }
    void Assign(const TPersistent* Source) override
    {
        if (auto s = dynamic_cast<const NamedItem*>(Source)) {
            Name = s->Name;
            // This is what puts "update <name>" in the log, as the Rename step of the first
            // collection test shows.
            Changed(false);
            return;
        }
        // The base Assign throws EConvertError when given a NamedItem, as the last collection test
        // shows.
        TCollectionItem::Assign(Source);
    }
    void Rename(const QString& n)
    {
        Name = n;
        Changed(false);
    }
};

struct LoggingCollection : TCollection {
    // The factory makes Add and Insert create NamedItem objects, which is what makes the
    // static_casts in the tests valid.
    LoggingCollection() : TCollection([](TCollection* c) { return new NamedItem(c); }) {}
    QStringList log;
    NamedItem* At(Integer i) const { return ItemsAs<NamedItem>(i); }

protected:
    void Update(TCollectionItem* item) override
    {
        // A null item means the whole collection changed.
        log << (item ? QStringLiteral("update ") + static_cast<NamedItem*>(item)->Name : QStringLiteral("update all"));
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        // The notification value indexes this table, so each entry reads added, extracting or
        // deleting followed by the item's ID.
        static const char* names[] = {"added", "extracting", "deleting"};
        log << QString::fromLatin1(names[action]) + QStringLiteral(" ") + QString::number(item->ID());
    }
};

QStringList Names(const LoggingCollection& c)
{
    QStringList r;
    for (Integer i = 0; i < c.Count(); ++i)
        r << c.At(i)->Name;
    return r;
}

TEST(CollectionTest, ItemsKnowTheirPlaceAndReportChanges)
{
    LoggingCollection c;
    auto* a = static_cast<NamedItem*>(c.Add());
    a->Name = QStringLiteral("a");
    auto* b = static_cast<NamedItem*>(c.Add());
    b->Name = QStringLiteral("b");
    auto* z = static_cast<NamedItem*>(c.Insert(0));
    z->Name = QStringLiteral("z");
    EXPECT_EQ(Names(c), QStringList({"z", "a", "b"}));
    // IDs follow creation order, not position: z was made third and inserted at index 0, so it has
    // ID 2.
    EXPECT_EQ((std::vector<int>{a->ID(), b->ID(), z->ID()}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(z->Index(), 0);
    EXPECT_EQ(c.FindItemID(1), b);
    EXPECT_EQ(c.FindItemID(7), nullptr);
    // Setting Name directly calls no Changed, so only the creation notices appear, each followed
    // by a full update.
    EXPECT_EQ(c.log, QStringList({"added 0", "update all", "added 1", "update all", "added 2", "update all"}));

    c.log.clear();
    b->Rename(QStringLiteral("B"));
    z->SetIndex(5); // clamped to the last place
    EXPECT_EQ(Names(c), QStringList({"a", "B", "z"}));
    c.Delete(0);
    // Delete(0) removes a (ID 0) and reports deleting before extracting, then one full update.
    EXPECT_EQ(c.log, QStringList({"update B", "update all", "deleting 0", "extracting 0", "update all"}));
    EXPECT_EQ(b->DisplayName(), QStringLiteral("B"));

    // Deleting an item directly takes it out of its collection.
    c.log.clear();
    delete b;
    EXPECT_EQ(Names(c), QStringList({"z"}));
    // Destroying b reports only extracting, with no deleting notice.
    EXPECT_EQ(c.log, QStringList({"extracting 1", "update all"}));

    // A batch reports once.
    c.log.clear();
    c.BeginUpdate();
    c.Add();
    z->Rename(QStringLiteral("zz"));
    c.EndUpdate();
    // Within the batch the Add is still announced, but the rename's update and the per-add update
    // fold into one update all; the new item gets ID 3 because 0 to 2 were used.
    EXPECT_EQ(c.log, QStringList({"added 3", "update all"}));
    EXPECT_THROW(c.Items(2), EListError);
}

TEST(CollectionTest, AssignCopiesAndItemsMoveBetweenCollections)
{
    LoggingCollection src, dst;
    for (const char* n : {"x", "y"})
        static_cast<NamedItem*>(src.Add())->Name = QString::fromLatin1(n);
    dst.Add();
    // Assign discards dst's own item and builds copies, so the names match while the objects
    // differ.
    dst.Assign(&src);
    EXPECT_EQ(Names(dst), QStringList({"x", "y"}));
    EXPECT_NE(dst.Items(0), src.Items(0));

    NamedItem* moved = src.At(0);
    moved->SetCollection(&dst);
    EXPECT_EQ(Names(src), QStringList({"y"}));
    EXPECT_EQ(Names(dst), QStringList({"x", "y", "x"}));
    EXPECT_EQ(moved->Collection(), &dst);

    // A lone item has no place; the plain item cannot be assigned from others.
    NamedItem lone(nullptr);
    EXPECT_EQ(lone.Index(), -1);
    EXPECT_EQ(lone.DisplayName(), QStringLiteral("NamedItem"));
    TCollection plain;
    // The plain collection makes base items, which refuse a NamedItem as source; a collection
    // likewise refuses a lone item.
    EXPECT_THROW(plain.Add()->Assign(&lone), EConvertError);
    EXPECT_THROW(dst.Assign(&lone), EConvertError);
    src.Clear();
    EXPECT_EQ(src.Count(), 0);
}

} // namespace

namespace {

// The chunked sequence against a plain array, through a long run of random
// changes that split chunks, empty them and put entries back, with the
// lookups of a kept order between.
TEST(ChunkedListTest, EveryChangeAndLookupAgreesWithAPlainArray)
{
    for (const unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TChunkedList<int> list;
        std::vector<int> plain;
        // pick(n) returns 0 to n inclusive: n = size gives an insert position, n = size - 1 an
        // existing entry.
        auto pick = [&](size_t n) { return size_t(random() % (n + 1)); };
        for (int step = 0; step < 20000; ++step) {
            // Ops 0 to 3 insert (0 at the front, 1 at the back), 4 to 6 erase (4 at the front), 7
            // sets, 8 swaps and 9 is a lookup on one step in fifty; an empty list always inserts.
            const unsigned op = random() % 10;
            if (op < 4 || plain.empty()) {
                // Most goes in at one end or the other, the rest anywhere.
                const size_t at = op == 0 ? 0 : op == 1 ? plain.size() : pick(plain.size());
                const int v = int(random() % 1000);
                list.insert(at, v);
                plain.insert(plain.begin() + std::ptrdiff_t(at), v);
            } else if (op < 7) {
                const size_t at = op == 4 ? 0 : pick(plain.size() - 1);
                list.erase(at);
                plain.erase(plain.begin() + std::ptrdiff_t(at));
            } else if (op == 7) {
                const size_t at = pick(plain.size() - 1);
                // Step 0 always inserts into the empty list, so -step is negative here and never
                // clashes with inserted values 0 to 999.
                list.set(at, -step);
                plain[at] = -step;
            } else if (op == 8) {
                const size_t a = pick(plain.size() - 1), b = pick(plain.size() - 1);
                list.swap(a, b);
                std::swap(plain[a], plain[b]);
            } else if (step % 50 == 9) {
                // A sorted copy: the first place not before each key.
                std::vector<int> sorted = plain;
                std::sort(sorted.begin(), sorted.end());
                TChunkedList<int> kept;
                for (int v : sorted)
                    kept.insert(kept.size(), v);
                // Set values can be negative, so the keys fall below, among, inside and above the
                // values present.
                for (const int key : {-1, 0, 250, 500, 999, 1000}) {
                    const size_t want = size_t(std::lower_bound(sorted.begin(), sorted.end(), key) - sorted.begin());
                    // partition_point with v < key must give the same index as std::lower_bound on
                    // the sorted copy.
                    ASSERT_EQ(kept.partition_point([&](int v) { return v < key; }), want) << key;
                }
            }
            ASSERT_EQ(list.size(), plain.size());
            if (step % 97 == 0) {
                std::vector<int> seen;
                list.for_each([&](int v) { seen.push_back(v); });
                ASSERT_EQ(seen, plain);
                for (size_t i = 0; i < plain.size(); i += 13)
                    ASSERT_EQ(list[i], plain[i]) << i;
            }
        }
        // Taken out whole and put back.
        std::vector<int> all = list.take();
        EXPECT_EQ(all, plain);
        EXPECT_TRUE(list.empty());
        list.assign(std::move(all));
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(list[i], plain[i]);
    }
}

} // namespace

namespace {

// The two-ended array against a plain array, through random changes at
// both ends and in the middle (items moved on either side), searches for
// items from both ends, cutting or growing at the end, and clearing. On a difference the steps that led
// to it are printed.
TEST(TwoEndedArrayTest, EveryChangeAndSearchAgreesWithAPlainArray)
{
    for (const unsigned seed : {1u, 7u, 2024u}) {
        std::mt19937 random(seed);
        TTwoEndedArray<QString> list;
        std::vector<QString> plain;
        QStringList steps;
        auto pick = [&](size_t n) { return size_t(random() % (n + 1)); };
        for (int step = 0; step < 4000; ++step) {
            // Ops 0 to 2 push at the back, 3 and 4 insert (3 at the front), 5 to 8 erase (5 and 6
            // at the front, 7 at the back), 9 and 10 search, and 11 resizes on every seventh step
            // or clears on one step in five hundred.
            const unsigned op = random() % 12;
            const QString item = QStringLiteral("i%1").arg(step);
            if (op < 3 || plain.empty()) {
                list.push_back(item);
                plain.push_back(item);
                steps << QStringLiteral("push_back");
            } else if (op < 5) {
                const size_t at = op == 3 ? 0 : pick(plain.size());
                EXPECT_EQ(*list.insert(list.begin() + at, item), item);
                plain.insert(plain.begin() + std::ptrdiff_t(at), item);
                steps << QStringLiteral("insert %1").arg(at);
            } else if (op < 9) {
                // Mostly from the front, as a page control's first pages go.
                const size_t at = op < 7 ? 0 : op == 7 ? plain.size() - 1 : pick(plain.size() - 1);
                // erase returns a pointer to the entry now at the erased place, or end when the
                // last was erased.
                const QString* next = list.erase(list.begin() + at);
                plain.erase(plain.begin() + std::ptrdiff_t(at));
                ASSERT_EQ(next - list.begin(), std::ptrdiff_t(at));
                steps << QStringLiteral("erase %1").arg(at);
            } else if (op < 11) {
                // Every item is distinct: each found where it stands, or not at all.
                const size_t at = pick(plain.size() - 1);
                const QString wanted = op == 9 ? plain[at] : QStringLiteral("none");
                const QString* found = FindFromEnds(list, wanted);
                const auto expected = std::find(plain.begin(), plain.end(), wanted);
                ASSERT_EQ(found - list.begin(), expected - plain.begin()) << wanted.toStdString();
                if (op == 9 && step % 2 == 0) {
                    EXPECT_TRUE(EraseFromEnds(list, wanted));
                    plain.erase(expected);
                    steps << QStringLiteral("erase found %1").arg(at);
                }
                EXPECT_FALSE(EraseFromEnds(list, QStringLiteral("none")));
            } else if (step % 7 == 0) {
                // Cut at the end, or grown there by one.
                const size_t to = pick(plain.size() + 1);
                list.resize(to, item);
                plain.resize(to, item);
                steps << QStringLiteral("resize %1").arg(to);
            } else if (step % 500 == 11) {
                list.clear();
                plain.clear();
                steps << QStringLiteral("clear");
            }
            const std::vector<QString> seen(list.begin(), list.end());
            ASSERT_EQ(seen, plain) << "seed " << seed << ": " << steps.join(QStringLiteral(", ")).toStdString();
            ASSERT_EQ(list.size(), plain.size());
            ASSERT_EQ(list.empty(), plain.empty());
            if (!plain.empty()) {
                ASSERT_EQ(list.front(), plain.front());
                ASSERT_EQ(list.back(), plain.back());
                ASSERT_EQ(list.at(plain.size() - 1), plain.back());
                ASSERT_EQ(*list.rbegin(), plain.back());
            }
            // at must throw just past the end, including at 0 on an empty list.
            ASSERT_THROW(list.at(plain.size()), std::out_of_range);
        }
    }
}

} // namespace
