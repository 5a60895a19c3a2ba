// Column widths and row heights of a grid. While every size is the default
// nothing is stored and lookups are arithmetic; once one size differs, the
// sizes live in a gap array with a Fenwick tree over its slots beside it,
// so sums and the cell at a pixel offset take O(log n) for grids of any
// length, and cells go in or out where the last ones did at O(log n) each.

#include "platform/DrawGridWalk.h"

namespace {

Integer HighestPowerOfTwo(Integer n)
{
    Integer p = 1;
    while (p <= n / 2)
        p *= 2;
    return p;
}

} // namespace

void TGridAxisSizes::SetCount(Integer Value)
{
    Value = std::max<Integer>(Value, 0);
    if (Value == FCount)
        return;
    if (FStored)
        FSizes.Resize(size_t(Value), FDefault);
    FCount = Value;
}

void TGridAxisSizes::SetDefaultSize(Integer Value)
{
    FDefault = std::max<Integer>(Value, 0);
    FStored = false;
    FSizes.Clear();
    FTree.clear();
}

void TGridAxisSizes::Store()
{
    if (FStored)
        return;
    FSizes.Clear();
    FSizes.Insert(0, size_t(FCount), FDefault);
    FStored = true;
}

void TGridAxisSizes::SetSize(Integer Index, Integer Value)
{
    Value = std::max<Integer>(Value, 0);
    if (Index < 0 || Index >= FCount || Value == Size(Index))
        return;
    Store();
    Integer& size = FSizes[size_t(Index)];
    AddAt(FSizes.Slot(size_t(Index)), Int64(Value) - size);
    size = Value;
}

void TGridAxisSizes::AddAt(size_t Slot, Int64 Delta)
{
    for (size_t i = Slot + 1; i < FTree.size(); i += i & (~i + 1))
        FTree[i] += Delta;
}

Int64 TGridAxisSizes::SlotPrefix(size_t Slot) const
{
    Int64 sum = 0;
    for (size_t i = std::min(Slot, FTree.size() - 1); i > 0; i -= i & (~i + 1))
        sum += FTree[i];
    return sum;
}

Int64 TGridAxisSizes::Prefix(Integer End) const
{
    if (!FStored)
        return Int64(FDefault) * End;
    return End <= 0 ? 0 : SlotPrefix(FSizes.Slot(size_t(End)));
}

Int64 TGridAxisSizes::Sum(Integer From, Integer To) const
{
    From = std::clamp<Integer>(From, 0, FCount);
    To = std::clamp<Integer>(To, 0, FCount);
    if (To <= From)
        return 0;
    return Prefix(To) - Prefix(From);
}

Integer TGridAxisSizes::IndexAt(Integer From, Int64 Offset, Integer LineWidth) const
{
    if (From < 0 || From >= FCount || Offset < 0)
        return FCount;
    if (!FStored) {
        const Int64 step = Int64(FDefault) + LineWidth;
        if (step <= 0)
            return FCount;
        const Int64 k = From + Offset / step;
        return k >= FCount ? FCount : Integer(k);
    }
    // The last slot m with the sizes and lines of the cells before it at
    // most the target holds the offset (sizes are never negative, so that
    // sum only grows; the gap's slots add nothing).
    const Int64 target = Offset + Prefix(From) + Int64(From) * LineWidth;
    const size_t last = FTree.size() - 1;
    size_t pos = 0;
    Int64 acc = 0;
    for (size_t step = size_t(HighestPowerOfTwo(Integer(std::max<size_t>(last, 1)))); step > 0; step /= 2) {
        const size_t next = pos + step;
        if (next <= last && acc + FTree[next] + Int64(FSizes.ItemsBefore(next)) * LineWidth <= target) {
            pos = next;
            acc += FTree[next];
        }
    }
    const Integer k = Integer(FSizes.ItemsBefore(pos));
    return k >= FCount ? FCount : k;
}

void TGridAxisSizes::Move(Integer From, Integer To)
{
    if (!FStored || From == To || From < 0 || To < 0 || From >= FCount || To >= FCount)
        return;
    FSizes.Move(size_t(From), size_t(To));
}

void TGridAxisSizes::Permute(Integer From, const std::vector<Integer>& Order)
{
    const Integer n = Integer(Order.size());
    if (!FStored || From < 0 || From + n > FCount)
        return;
    std::vector<Integer> moved(Order.size());
    for (Integer i = 0; i < n; ++i)
        moved[size_t(i)] = FSizes[size_t(From + Order[size_t(i)])];
    for (Integer i = 0; i < n; ++i) {
        Integer& size = FSizes[size_t(From + i)];
        AddAt(FSizes.Slot(size_t(From + i)), Int64(moved[size_t(i)]) - size);
        size = moved[size_t(i)];
    }
}

void TGridAxisSizes::Insert(Integer At, Integer N)
{
    if (N <= 0 || At < 0 || At > FCount)
        return;
    if (FStored)
        FSizes.Insert(size_t(At), size_t(N), FDefault);
    FCount += N;
}

void TGridAxisSizes::Erase(Integer At, Integer N)
{
    N = std::min(N, FCount - At);
    if (N <= 0 || At < 0)
        return;
    if (FStored)
        FSizes.Erase(size_t(At), size_t(N));
    FCount -= N;
}
