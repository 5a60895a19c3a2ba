#pragma once
// The memory of one tree's node records: slots of one size carved from
// blocks that grow with the tree, handed out zeroed. A large tree costs a
// few mappings instead of one allocation per node, and freed slots are
// reused. The blocks go back to the system when the last node is freed.
//
// Every block, and the block of the tree's hidden root, lies in the lowest
// 4 GiB of the address space, so that a node links to another in 32 bits
// (TNodeLink): all trees of the process share those 4 GiB, and a block that
// finds no room there is refused with std::bad_alloc.

#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NODE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_POOL_ASAN 1
#endif
#endif

class TNodePool {
public:
    TNodePool() = default;
    TNodePool(const TNodePool&) = delete;
    TNodePool& operator=(const TNodePool&) = delete;
    ~TNodePool();

    // A zeroed slot of at least Size bytes rounded up to 4: on a multiple of
    // 8 bytes when the rounded size is one, else of 4. The size of a slot is
    // fixed while any slot is handed out; asking for a larger one then
    // throws std::logic_error.
    void* Allocate(std::size_t Size)
    {
        if (Size != FAsked)
            Fit(Size);
        if (FFree != nullptr)
            return TakeFree();
        if (FNext == FEnd)
            Grow();
        void* slot = FNext;
        FNext += FSlot;
        return slot;
    }

    void Free(void* Slot)
    {
        CountFresh();
        std::memcpy(Slot, &FFree, sizeof FFree);  // a slot may lie on 4 bytes only
        FFree = Slot;
#ifdef NODE_POOL_ASAN
        Poison(Slot, FSlot);
#endif
        if (--FLive == 0)
            Release();
    }

    std::size_t Live() const
    {
        CountFresh();
        return FLive;
    }

    // Whether a slot of Size is at hand without growing or reusing a freed
    // one; TakeFreshSlot then takes it (zeroed, as every fresh slot is).
    bool HasFreshSlot(std::size_t Size) const { return Size == FAsked && FFree == nullptr && FNext != FEnd; }
    // Whether the block at hand has a slot left for the size asked last
    // (whether a freed slot waits is the caller's to know).
    bool HasFreshSlotInBlock() const { return FNext != FEnd; }
    void* TakeFreshSlot()
    {
        void* slot = FNext;
        FNext += FSlot;
        return slot;
    }
    // Where the next fresh slot stands, and how many fresh slots were taken
    // since that mark (with no slot allocated otherwise and no block grown
    // in between).
    const char* FreshMark() const { return FNext; }
    std::size_t TakenSince(const char* Mark) const { return std::size_t(FNext - Mark) / FSlot; }

    // The hidden root's block of Size bytes, on a multiple of 16 bytes, with
    // Owner kept in front of it: zeroed when first made; asked again with
    // another size, its content stays and bytes it gains come zeroed (it may
    // move). It lives as long as the pool; slots come and go around it.
    void* Root(std::size_t Size, void* Owner);
    // The owner kept in front of a root block.
    static void* OwnerOfRoot(const void* Root);

    // Zeroed pages below 4 GiB (Bytes a multiple of the page size), and
    // their return.
    static void* MapLow(std::size_t Bytes);
    static void UnmapLow(void* Block, std::size_t Bytes);

private:
    // Fresh slots are counted in FLive only when the count is needed: all
    // taken from the block at hand since FCounted.
    void CountFresh() const
    {
        if (FCounted != FNext) {
            FLive += std::size_t(FNext - FCounted) / FSlot;
            FCounted = FNext;
        }
    }
    void Fit(std::size_t Size);
    void Resize(std::size_t Size);
    void* TakeFree();
    // Marks a freed slot for AddressSanitizer: a node used after it was
    // freed is reported where it is used.
    static void Poison(void* Slot, std::size_t Bytes);
    void Grow();
    void Release();

    struct TBlock {
        char* At;
        std::size_t Bytes;
    };

    std::size_t FSlot = 0;
    // The last size asked for that needed no change of FSlot: asked again, it needs none.
    std::size_t FAsked = 0;
    mutable std::size_t FLive = 0;
    std::size_t FBlockBytes = 0;
    char* FNext = nullptr;
    char* FEnd = nullptr;
    mutable char* FCounted = nullptr;
    void* FFree = nullptr;
    std::vector<TBlock> FBlocks;
    TBlock FRoot{nullptr, 0};
    std::size_t FRootSize = 0;
};
