#pragma once
// A sequence kept in one block with a gap where it was last changed: items
// go in or out there without moving the items after it, and the gap
// travels to the next place of change over the items between. Changes that
// walk along the sequence (row after row from the top, or from the bottom)
// cost what they change; reading an item costs one compare more than a
// plain array. The slots of the gap hold T().
//
// Whoever keeps something by slot (sums over the slots, a side of the gap
// kept in the item) gives a Note, told of every change of slot:
//   Placed(Item, Slot, AfterGap)   an item put in a slot (a new one, or
//                                  every item once the block was made anew)
//   Moved(Item, From, To, AfterGap)  an item moved across the gap
//   Dropped(Item, Slot)            an item about to be taken out
//   Rebuilt(Slots)                 a new block of that many slots, before
//                                  its items are placed

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

struct TNoGapNote {
    template <class T> void Placed(T&, std::size_t, bool) {}
    template <class T> void Moved(T&, std::size_t, std::size_t, bool) {}
    template <class T> void Dropped(T&, std::size_t) {}
    void Rebuilt(std::size_t) {}
};

template <class T, class Note = TNoGapNote>
class TGapArray {
public:
    TGapArray() = default;
    explicit TGapArray(Note N) : FNote(std::move(N)) {}

    std::size_t Count() const { return FItems.size() - (FGapEnd - FGapStart); }
    bool Empty() const { return Count() == 0; }

    T& operator[](std::size_t Index) { return FItems[Slot(Index)]; }
    const T& operator[](std::size_t Index) const { return FItems[Slot(Index)]; }

    // The slots of the block, the gap's included, and what one holds.
    std::size_t Slots() const { return FItems.size(); }
    const T& AtSlot(std::size_t Slot) const { return FItems[Slot]; }
    // The slot of the item at Index (Count() gives the end of the block).
    std::size_t Slot(std::size_t Index) const { return Index < FGapStart ? Index : Index + (FGapEnd - FGapStart); }
    // Where the gap stands: the items from this index on lie after it.
    std::size_t GapAt() const { return FGapStart; }
    // The items in the slots before Slot.
    std::size_t ItemsBefore(std::size_t Slot) const
    {
        return Slot <= FGapStart ? Slot : Slot - std::min(Slot - FGapStart, FGapEnd - FGapStart);
    }

    // N copies of Value before the item at At (0 .. Count()).
    void Insert(std::size_t At, std::size_t N, const T& Value)
    {
        if (N == 0)
            return;
        Room(At, N);
        for (std::size_t i = 0; i < N; ++i)
            Place(Value);
    }
    void Add(const T& Value) { Insert(Count(), 1, Value); }
    // Takes the N items from At out (At + N <= Count()).
    void Erase(std::size_t At, std::size_t N)
    {
        if (N == 0)
            return;
        MoveGapTo(At);
        for (std::size_t i = 0; i < N; ++i) {
            FNote.Dropped(FItems[FGapEnd + i], FGapEnd + i);
            FItems[FGapEnd + i] = T();
        }
        FGapEnd += N;
    }
    // The item at From goes to To, the items between shifting by one.
    void Move(std::size_t From, std::size_t To)
    {
        if (From == To)
            return;
        T item = std::move((*this)[From]);
        Erase(From, 1);
        Insert(To, 1, item);
    }
    // Grows with copies of Value, or drops items from the end.
    void Resize(std::size_t N, const T& Value = T())
    {
        const std::size_t count = Count();
        if (N > count)
            Insert(count, N - count, Value);
        else if (N < count)
            Erase(N, count - N);
    }
    void Clear()
    {
        FItems.clear();
        FGapStart = FGapEnd = 0;
        FNote.Rebuilt(0);
    }
    // Room for N items in all without another block; the gap stays.
    void Reserve(std::size_t N)
    {
        if (N > Count())
            Room(FGapStart, N - Count());
    }
    // The gap to the place before the item at At: the items from At on lie
    // after it.
    void MoveGapTo(std::size_t At)
    {
        if (At < FGapStart) {
            // The items At .. gap go to the end of the gap, last first.
            const std::size_t n = FGapStart - At;
            for (std::size_t i = 0; i < n; ++i)
                Cross(FGapStart - 1 - i, FGapEnd - 1 - i, true);
            FGapStart -= n;
            FGapEnd -= n;
        } else if (At > FGapStart) {
            const std::size_t n = At - FGapStart;
            for (std::size_t i = 0; i < n; ++i)
                Cross(FGapEnd + i, FGapStart + i, false);
            FGapStart += n;
            FGapEnd += n;
        }
    }

    Note& Notes() { return FNote; }

private:
    // An item crossing the gap (from one slot to another, or staying in
    // its slot where the gap is empty).
    void Cross(std::size_t From, std::size_t To, bool AfterGap)
    {
        if (From != To) {
            FItems[To] = std::move(FItems[From]);
            FItems[From] = T();
        }
        FNote.Moved(FItems[To], From, To, AfterGap);
    }

    void Place(const T& Value)
    {
        FItems[FGapStart] = Value;
        FNote.Placed(FItems[FGapStart], FGapStart, false);
        ++FGapStart;
    }

    // The gap at At, N slots long at least.
    void Room(std::size_t At, std::size_t N)
    {
        if (FGapEnd - FGapStart >= N) {
            MoveGapTo(At);
            return;
        }
        // A new block with the gap at At, half again as long at least, so
        // that items added one at a time cost one each.
        const std::size_t count = Count();
        const std::size_t room = std::max(count + N, FItems.size() + FItems.size() / 2 + 8);
        std::vector<T> items(room);
        const std::size_t gapEnd = At + (room - count);
        for (std::size_t i = 0; i < count; ++i)
            items[i < At ? i : i - At + gapEnd] = std::move(FItems[Slot(i)]);
        FItems.swap(items);
        FGapStart = At;
        FGapEnd = gapEnd;
        FNote.Rebuilt(room);
        for (std::size_t s = 0; s < FItems.size(); ++s)
            if (s < FGapStart || s >= FGapEnd)
                FNote.Placed(FItems[s], s, s >= FGapEnd);
    }

    std::vector<T> FItems;  // the items and the gap, slot by slot
    std::size_t FGapStart = 0, FGapEnd = 0;
    Note FNote;
};
