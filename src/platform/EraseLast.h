#pragma once
// Removes the last element equal to Value from a list of distinct elements.
// Lists of children and components are freed from their ends, so searching
// from the back keeps freeing n of them linear in n.

#include <algorithm>
#include <vector>

template <class T, class U>
bool EraseLast(std::vector<T>& List, const U& Value)
{
    auto it = std::find(List.rbegin(), List.rend(), Value);
    if (it == List.rend())
        return false;
    List.erase(std::next(it).base());
    return true;
}
