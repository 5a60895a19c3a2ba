// The tree's slot allocator for node records, and the low memory its
// blocks come from.

#include "treeview/NodePool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>

#ifdef NODE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
// A freed slot is poisoned until it is handed out again.
#define NODE_POOL_POISON(At, Bytes) ASAN_POISON_MEMORY_REGION(At, Bytes)
#define NODE_POOL_UNPOISON(At, Bytes) ASAN_UNPOISON_MEMORY_REGION(At, Bytes)
#else
#define NODE_POOL_POISON(At, Bytes) ((void)(At), (void)(Bytes))
#define NODE_POOL_UNPOISON(At, Bytes) ((void)(At), (void)(Bytes))
#endif

namespace {
constexpr std::size_t kAlign = 4;
constexpr std::size_t kRootHeader = 16;
// Blocks double from a page (most trees are small) up to 1 MiB.
constexpr std::size_t kLargestBlock = std::size_t(1) << 20;

std::size_t PageSize()
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t RoundUp(std::size_t Value, std::size_t To)
{
    return (Value + To - 1) / To * To;
}

// The low 4 GiB as this process's trees use them. Mappings are asked for at
// an address (a hint, which the system takes when the range is free): first
// where a mapping of the trees was returned, then past the last one; only
// when both fail is the whole range searched. The range starts above where
// a program's own heap grows.
class TLowMemory {
public:
    void* Map(std::size_t Bytes)
    {
        std::lock_guard<std::mutex> lock(FLock);
        for (auto it = FReturned.begin(); it != FReturned.end(); ++it) {
            if (it->second < Bytes)
                continue;
            const std::uintptr_t at = it->first;
            const std::size_t rest = it->second - Bytes;
            FReturned.erase(it);
            if (void* p = MapAt(at, Bytes)) {
                if (rest != 0)
                    FReturned.emplace(at + Bytes, rest);
                return p;
            }
            // Taken by someone else since: forget it and look further.
            return MapElsewhere(Bytes);
        }
        return MapElsewhere(Bytes);
    }

    void Unmap(void* Block, std::size_t Bytes)
    {
        std::lock_guard<std::mutex> lock(FLock);
#ifdef NODE_POOL_ASAN
        __lsan_unregister_root_region(Block, Bytes);
#endif
        // The range may be mapped again: it must not stay poisoned.
        NODE_POOL_UNPOISON(Block, Bytes);
        munmap(Block, Bytes);
        std::uintptr_t at = reinterpret_cast<std::uintptr_t>(Block);
        std::size_t size = Bytes;
        // Joined with returned neighbours, so that a larger block fits later.
        auto next = FReturned.lower_bound(at);
        if (next != FReturned.end() && next->first == at + size) {
            size += next->second;
            next = FReturned.erase(next);
        }
        if (next != FReturned.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == at) {
                at = prev->first;
                size += prev->second;
                FReturned.erase(prev);
            }
        }
        FReturned.emplace(at, size);
    }

private:
    static constexpr std::uintptr_t kStart = std::uintptr_t(1) << 28;
    static constexpr std::uintptr_t kEnd = std::uintptr_t(1) << 32;
    // Steps of the search when the system's own mappings stand in the way.
    static constexpr std::uintptr_t kStep = std::uintptr_t(1) << 24;

    // Bytes mapped at At, or nowhere (the system gave another place).
    static void* MapAt(std::uintptr_t At, std::size_t Bytes)
    {
        void* p = mmap(reinterpret_cast<void*>(At), Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return nullptr;
        if (reinterpret_cast<std::uintptr_t>(p) != At) {
            munmap(p, Bytes);
            return nullptr;
        }
#ifdef NODE_POOL_ASAN
        // Node data may hold the only pointer to the owner's objects.
        __lsan_register_root_region(p, Bytes);
#endif
        return p;
    }

    void* MapElsewhere(std::size_t Bytes)
    {
        if (FCursor + Bytes <= kEnd)
            if (void* p = MapAt(FCursor, Bytes)) {
                FCursor += Bytes;
                return p;
            }
        for (std::uintptr_t at = kStart; at + Bytes <= kEnd; at += kStep)
            if (void* p = MapAt(at, Bytes)) {
                FCursor = at + Bytes;
                return p;
            }
        throw std::bad_alloc();
    }

    std::mutex FLock;
    std::uintptr_t FCursor = kStart;
    // Ranges this process's trees returned, by address.
    std::map<std::uintptr_t, std::size_t> FReturned;
};

TLowMemory& LowMemory()
{
    static TLowMemory* memory = new TLowMemory;  // kept to the end: trees may outlive static destruction
    return *memory;
}
} // namespace

void* TNodePool::MapLow(std::size_t Bytes)
{
    return LowMemory().Map(Bytes);
}

void TNodePool::UnmapLow(void* Block, std::size_t Bytes)
{
    LowMemory().Unmap(Block, Bytes);
}

TNodePool::~TNodePool()
{
    Release();
    if (FRoot.At != nullptr)
        UnmapLow(FRoot.At, FRoot.Bytes);
}

void TNodePool::Fit(std::size_t Size)
{
    CountFresh();
    if (Size > FSlot || (FLive == 0 && Size != FSlot))
        Resize(Size);
    FAsked = RoundUp(Size, kAlign) == FSlot ? Size : 0;
}

void TNodePool::Resize(std::size_t Size)
{
    if (FLive != 0)
        throw std::logic_error("TNodePool: the node size changed while nodes exist");
    Release();
    FSlot = RoundUp(Size, kAlign);
}

void* TNodePool::TakeFree()
{
    ++FLive;
    void* slot = FFree;
    NODE_POOL_UNPOISON(slot, FSlot);
    std::memcpy(&FFree, slot, sizeof FFree);  // a slot may lie on 4 bytes only
    std::memset(slot, 0, FSlot);
    return slot;
}

void TNodePool::Poison(void* Slot, std::size_t Bytes)
{
    NODE_POOL_POISON(Slot, Bytes);
}

void TNodePool::Grow()
{
    std::size_t bytes = FBlockBytes == 0 ? PageSize() : FBlockBytes;
    if (bytes < FSlot)
        bytes = RoundUp(FSlot, PageSize());
    FBlocks.reserve(FBlocks.size() + 1);
    // Fresh pages come zeroed: nothing to clear.
    char* block = static_cast<char*>(MapLow(bytes));
    CountFresh();
    FBlocks.push_back({block, bytes});
    FNext = FCounted = block;
    FEnd = block + bytes / FSlot * FSlot;
    FBlockBytes = bytes * 2 <= kLargestBlock ? bytes * 2 : bytes;
}

void TNodePool::Release()
{
    for (const TBlock& block : FBlocks)
        UnmapLow(block.At, block.Bytes);
    FBlocks.clear();
    FBlocks.shrink_to_fit();
    FBlockBytes = 0;
    FNext = FEnd = FCounted = nullptr;
    FFree = nullptr;
}

void* TNodePool::Root(std::size_t Size, void* Owner)
{
    const std::size_t bytes = RoundUp(kRootHeader + Size, PageSize());
    if (FRoot.At == nullptr || bytes > FRoot.Bytes) {
        char* block = static_cast<char*>(MapLow(bytes));
        if (FRoot.At != nullptr) {
            std::memcpy(block, FRoot.At, FRoot.Bytes);
            UnmapLow(FRoot.At, FRoot.Bytes);
        }
        FRoot = {block, bytes};
    }
    char* root = FRoot.At + kRootHeader;
    if (Size > FRootSize)
        std::memset(root + FRootSize, 0, Size - FRootSize);
    FRootSize = Size;
    std::memcpy(FRoot.At, &Owner, sizeof Owner);
    return root;
}

void* TNodePool::OwnerOfRoot(const void* Root)
{
    void* owner;
    std::memcpy(&owner, static_cast<const char*>(Root) - kRootHeader, sizeof owner);
    return owner;
}
