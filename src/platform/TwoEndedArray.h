#pragma once
// A sequence in one block that gives up or takes in an item at either end
// without moving the others: an item leaves or comes in by moving the
// shorter side of it. Lists of children, of owned components, of pages and
// of tabs lose their first items as often as their last (a page control's
// first page freed, a form's first control deleted), so neither end costs
// the whole list. Iterators are plain pointers into the block; a change
// invalidates them, as a change of a vector does.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class TTwoEndedArray {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    std::size_t size() const { return FItems.size() - FHead; }
    bool empty() const { return size() == 0; }

    T* begin() { return FItems.data() + FHead; }
    T* end() { return FItems.data() + FItems.size(); }
    const T* begin() const { return FItems.data() + FHead; }
    const T* end() const { return FItems.data() + FItems.size(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    T& operator[](std::size_t Index) { return FItems[FHead + Index]; }
    const T& operator[](std::size_t Index) const { return FItems[FHead + Index]; }
    const T& at(std::size_t Index) const
    {
        if (Index >= size())
            throw std::out_of_range("TTwoEndedArray::at");
        return (*this)[Index];
    }
    T& front() { return FItems[FHead]; }
    T& back() { return FItems.back(); }
    const T& front() const { return FItems[FHead]; }
    const T& back() const { return FItems.back(); }

    void push_back(T Value)
    {
        // The slots freed at the front are given back before the block
        // grows, so the block stays within twice what it holds.
        if (FHead > 0 && FItems.size() == FItems.capacity())
            Compact();
        FItems.push_back(std::move(Value));
    }

    T* insert(const T* At, T Value)
    {
        const std::size_t i = std::size_t(At - begin());
        if (FHead > 0 && i < size() / 2) {
            --FHead;
            std::move(begin() + 1, begin() + 1 + i, begin());
            (*this)[i] = std::move(Value);
        } else {
            FItems.insert(FItems.begin() + std::ptrdiff_t(FHead + i), std::move(Value));
        }
        return begin() + i;
    }

    // Takes out the item at At; the item after it (or the end) is returned.
    T* erase(const T* At)
    {
        const std::size_t i = std::size_t(At - begin());
        if (i < size() / 2) {
            std::move_backward(begin(), begin() + i, begin() + i + 1);
            FItems[FHead] = T();
            ++FHead;
        } else {
            FItems.erase(FItems.begin() + std::ptrdiff_t(FHead + i));
        }
        if (empty())
            clear();
        return begin() + i;
    }

    void clear()
    {
        FItems.clear();
        FHead = 0;
    }

    // Items taken from the end, or Value added there.
    void resize(std::size_t Count, const T& Value = T())
    {
        FItems.resize(FHead + Count, Value);
        if (empty())
            clear();
    }

private:
    void Compact()
    {
        FItems.erase(FItems.begin(), FItems.begin() + std::ptrdiff_t(FHead));
        FHead = 0;
    }

    std::vector<T> FItems;
    std::size_t FHead = 0;  // the slots before it are free
};

// The item equal to Value in a list of distinct items, searched from both
// ends at once, so that finding it costs its distance from the nearer end;
// the end where there is none.
template <class List, class U>
auto FindFromEnds(List& Items, const U& Value) -> decltype(Items.begin())
{
    for (auto low = Items.begin(), high = Items.end(); low != high;) {
        if (*low == Value)
            return low;
        if (++low == high)
            break;
        if (*--high == Value)
            return high;
    }
    return Items.end();
}

// Takes Value out of a list of distinct items; false where it is not there.
template <class List, class U>
bool EraseFromEnds(List& Items, const U& Value)
{
    const auto it = FindFromEnds(Items, Value);
    if (it == Items.end())
        return false;
    Items.erase(it);
    return true;
}
