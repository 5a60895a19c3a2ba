// The tree's slot allocator: zeroed slots below 4 GiB, reuse of freed ones,
// the refusal to change the slot size under live nodes, and the root's
// block with its owner.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

#include "treeview/NodePool.h"

namespace {

bool AllZero(const void* p, std::size_t n)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

// A size that is a multiple of 8 gets slots on 8 bytes (user data holds
// pointers); a record with 4 bytes of internal data only needs 4.
TEST(NodePool, SlotsAreDistinctAlignedAndZeroedAlsoWhenReused)
{
    for (const std::size_t size : {std::size_t(52), std::size_t(72)}) {
        SCOPED_TRACE(size);
        TNodePool pool;
        std::vector<void*> slots;
        // Enough to span several growing blocks.
        for (int i = 0; i < 1000; ++i) {
            void* p = pool.Allocate(size);
            ASSERT_TRUE(AllZero(p, size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (size % 8 == 0 ? 8 : 4), 0u);
            // A node links to another through the low 32 bits of its address.
            ASSERT_LT(reinterpret_cast<std::uintptr_t>(p) + size, std::uintptr_t(1) << 32);
            std::memset(p, 0xAB, size);
            slots.push_back(p);
        }
        EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
        for (std::size_t i = 1; i < slots.size(); ++i)
            ASSERT_TRUE(static_cast<char*>(slots[i]) >= static_cast<char*>(slots[i - 1]) + size ||
                        static_cast<char*>(slots[i]) + size <= static_cast<char*>(slots[i - 1]));
        EXPECT_EQ(pool.Live(), 1000u);

        // Freed slots come back zeroed, though they were written and linked.
        for (int i = 0; i < 500; ++i)
            pool.Free(slots[std::size_t(i) * 2]);
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(AllZero(pool.Allocate(size), size));
        EXPECT_EQ(pool.Live(), 1000u);
    }
}

TEST(NodePool, SizeChangesOnlyWhenEmpty)
{
    TNodePool pool;
    void* a = pool.Allocate(64);
    EXPECT_THROW(pool.Allocate(200), std::logic_error);
    EXPECT_EQ(pool.Live(), 1u);
    pool.Free(a);
    EXPECT_EQ(pool.Live(), 0u);
    void* b = pool.Allocate(200);
    EXPECT_TRUE(AllZero(b, 200));
    pool.Free(b);
}

} // namespace

namespace {
// A fresh slot is offered only for the size in use and only while no freed
// slot waits: taking it never passes a freed slot by, so memory stays reused.
TEST(NodePool, FreshSlotsOnlyForTheSizeInUseAndNoFreedSlotWaiting)
{
    TNodePool pool;
    EXPECT_FALSE(pool.HasFreshSlot(72));  // nothing carved yet
    void* a = pool.Allocate(72);
    ASSERT_TRUE(pool.HasFreshSlot(72));
    EXPECT_FALSE(pool.HasFreshSlot(200));
    void* b = pool.TakeFreshSlot();
    EXPECT_NE(a, b);
    EXPECT_TRUE(AllZero(b, 72));
    EXPECT_EQ(pool.Live(), 2u);
    pool.Free(a);
    EXPECT_FALSE(pool.HasFreshSlot(72));
    EXPECT_EQ(pool.Allocate(72), a);
    EXPECT_TRUE(pool.HasFreshSlot(72));
    pool.Free(a);
    pool.Free(b);
}
} // namespace

namespace {
// The root's block keeps its owner in front and its bytes when it grows
// past its page (it may move); the bytes it gains come zeroed, also after a
// shorter size left old bytes behind.
TEST(NodePool, RootKeepsItsOwnerAndContentAsItGrows)
{
    TNodePool pool;
    int owner = 0;
    auto* root = static_cast<unsigned char*>(pool.Root(48, &owner));
    ASSERT_LT(reinterpret_cast<std::uintptr_t>(root) + 48, std::uintptr_t(1) << 32);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(root) % 16, 0u);
    EXPECT_TRUE(AllZero(root, 48));
    EXPECT_EQ(TNodePool::OwnerOfRoot(root), &owner);
    std::memset(root, 0x5A, 48);
    std::memset(root + 48, 0x77, 16);  // past the size asked: bytes a later size gains

    auto* grown = static_cast<unsigned char*>(pool.Root(3 * 4096, &owner));
    EXPECT_EQ(TNodePool::OwnerOfRoot(grown), &owner);
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(grown[i], 0x5A) << i;
    EXPECT_TRUE(AllZero(grown + 48, 3 * 4096 - 48));
}

// Mappings given back are taken again, so that trees made and freed one
// after another do not walk through the low 4 GiB.
TEST(NodePool, LowMemoryGivenBackIsReused)
{
    const std::size_t bytes = 1 << 20;
    void* a = TNodePool::MapLow(bytes);
    ASSERT_LT(reinterpret_cast<std::uintptr_t>(a) + bytes, std::uintptr_t(1) << 32);
    EXPECT_TRUE(AllZero(a, bytes));
    std::memset(a, 1, bytes);
    TNodePool::UnmapLow(a, bytes);
    // Given back, a's range (or one given back before it, lower down) is
    // taken first.
    void* b = TNodePool::MapLow(bytes / 2);
    EXPECT_LE(b, a);
    EXPECT_TRUE(AllZero(b, bytes / 2));
    TNodePool::UnmapLow(b, bytes / 2);
}
} // namespace
