// What a stale parent's child indexes wait for (TNodeIndex): for each such
// parent, the stored numbers of the children deleted since they were last
// numbered, counted in a Fenwick tree, so that a child's index is its
// stored number less the deletions below it, read in the logarithm of the
// children; a parent marked stale without deletions noted (an insertion
// came in front) has its children numbered again at the next read. Trees
// live on the main thread, so the table is one for the process.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "treeview/NodeTreeNode.h"

namespace {

struct TIndexGaps {
    // Over the stored numbers 0 .. Counts.size() - 2, one-based inside.
    std::vector<Cardinal> Counts;
    Cardinal Total = 0;

    explicit TIndexGaps(Cardinal Numbers) : Counts(std::size_t(Numbers) + 1, 0) {}
    bool Holds(Cardinal Stored) const { return std::size_t(Stored) + 1 < Counts.size(); }
    void Add(Cardinal Stored)
    {
        for (std::size_t i = std::size_t(Stored) + 1; i < Counts.size(); i += i & (~i + 1))
            ++Counts[i];
        ++Total;
    }
    void Remove(Cardinal Stored)
    {
        for (std::size_t i = std::size_t(Stored) + 1; i < Counts.size(); i += i & (~i + 1))
            --Counts[i];
        --Total;
    }
    // The largest number noted (Total > 0).
    Cardinal Largest() const
    {
        Cardinal k = Total;
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < Counts.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (pos + step < Counts.size() && Counts[pos + step] < k) {
                pos += step;
                k -= Counts[pos];
            }
        return Cardinal(pos);
    }
    // The deletions noted below Stored.
    Cardinal Below(Cardinal Stored) const
    {
        if (!Holds(Stored))
            return Total;
        Cardinal n = 0;
        for (std::size_t i = Stored; i > 0; i -= i & (~i + 1))
            n += Counts[i];
        return n;
    }
};

std::unordered_map<const TDataNode*, TIndexGaps>& Gaps()
{
    static std::unordered_map<const TDataNode*, TIndexGaps> gaps;
    return gaps;
}

// Numbers the children of Parent from 0 in the order of their chain.
void NumberChildren(TDataNode* Parent)
{
    Cardinal index = 0;
    for (TDataNode* run = Parent->FirstChild; run; run = run->NextSibling)
        run->Index = index++;
}

} // namespace

Cardinal RepairedIndex(const TDataNode* Node)
{
    TDataNode* parent = Node->Parent;
    const auto it = Gaps().find(parent);
    if (it == Gaps().end()) {
        NumberChildren(parent);
        parent->States &= ~vsIndexStale;
        return Node->Index.Stored();
    }
    const Cardinal stored = Node->Index.Stored();
    return stored - it->second.Below(stored);
}

void NoteIndexGap(TDataNode* Parent, const TDataNode* Node)
{
    auto& gaps = Gaps();
    auto it = gaps.find(Parent);
    // Numbered again first (Node still among them) where the deletions
    // noted outnumber the children left, or Node's number lies past the
    // ones the notes cover, or the children wait to be numbered anyway:
    // each numbering is paid for by the deletions before it.
    const bool stale = (Parent->States & vsIndexStale) != 0;
    if (it != gaps.end() && (it->second.Total >= Parent->ChildCount || !it->second.Holds(Node->Index.Stored()))) {
        gaps.erase(it);
        it = gaps.end();
        NumberChildren(Parent);
    } else if (it == gaps.end() && stale) {
        NumberChildren(Parent);
    }
    if (it == gaps.end())
        it = gaps.emplace(Parent, TIndexGaps(Parent->LastChild->Index.Stored() + 1)).first;
    it->second.Add(Node->Index.Stored());
    Parent->States |= vsIndexStale;
}

Cardinal NumberAfterLast(TDataNode* Parent)
{
    const Cardinal last = Parent->LastChild->Index.Stored();
    const auto it = Gaps().find(Parent);
    if (it == Gaps().end())
        return last + 1;
    // Deletions noted above the last child stood before children that went
    // since (from the end, without a note): the child appended takes the
    // number after the last, where they would count below it. Whatever was
    // unlinked with them has been told its index by now.
    TIndexGaps& gaps = it->second;
    const Cardinal keep = gaps.Below(last);
    while (gaps.Total > keep)
        gaps.Remove(gaps.Largest());
    if (gaps.Total == 0) {
        Gaps().erase(it);
        Parent->States &= ~vsIndexStale;
    }
    return last + 1;
}

void NumberWaitingChildren(TDataNode* Parent)
{
    if ((Parent->States & vsIndexStale) && Gaps().find(Parent) == Gaps().end()) {
        NumberChildren(Parent);
        Parent->States &= ~vsIndexStale;
    }
}

void MarkIndexesStale(TDataNode* Parent)
{
    if (Parent->States & vsIndexStale)
        Gaps().erase(Parent);
    Parent->States |= vsIndexStale;
}

void ForgetIndexRepair(TDataNode* Parent)
{
    if (!(Parent->States & vsIndexStale))
        return;
    Gaps().erase(Parent);
    Parent->States &= ~vsIndexStale;
}
