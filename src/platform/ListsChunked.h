#pragma once
// A sequence kept in chunks of a few hundred entries: an entry goes into or
// out of any place, the middle included, by moving only the entries of its
// chunk, and the n-th entry is found through a tree of the chunks' sizes.
// Both cost the logarithm of the length and the chunk's size, where one
// array would move everything after the place.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

template <class T>
class TChunkedList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](std::size_t i) const
    {
        const auto [c, o] = Locate(i);
        return chunks_[c][o];
    }

    void insert(std::size_t i, T value)
    {
        if (chunks_.empty()) {
            // A first chunk grows as its entries come: a short list takes
            // the room of its entries, not of a chunk.
            chunks_.emplace_back();
            chunks_.back().push_back(std::move(value));
            size_ = 1;
            Rebuild();
            return;
        }
        std::size_t c, o;
        if (i >= size_) {
            c = chunks_.size() - 1;
            o = chunks_[c].size();
        } else {
            std::tie(c, o) = Locate(i);
        }
        std::vector<T>& chunk = chunks_[c];
        chunk.insert(chunk.begin() + std::ptrdiff_t(o), std::move(value));
        ++size_;
        if (chunk.size() < kMax) {
            Add(c, 1);
            if (o + 1 == chunk.size())
                lasts_[c] = chunk.back();
            return;
        }
        // A full chunk splits in two halves.
        std::vector<T> back;
        back.reserve(kMax / 2 + 1);
        std::move(chunk.begin() + std::ptrdiff_t(kMax / 2), chunk.end(), std::back_inserter(back));
        chunk.erase(chunk.begin() + std::ptrdiff_t(kMax / 2), chunk.end());
        chunks_.insert(chunks_.begin() + std::ptrdiff_t(c) + 1, std::move(back));
        Rebuild();
    }
    void push_back(T value) { insert(size_, std::move(value)); }

    // Changes entry i in place (Change gets it as T&).
    template <class F>
    void update(std::size_t i, F&& Change)
    {
        const auto [c, o] = Locate(i);
        Change(chunks_[c][o]);
        if (o + 1 == chunks_[c].size())
            lasts_[c] = chunks_[c][o];
    }
    void set(std::size_t i, T value)
    {
        update(i, [&](T& v) { v = std::move(value); });
    }
    void swap(std::size_t i, std::size_t j)
    {
        T a = (*this)[i];
        set(i, (*this)[j]);
        set(j, std::move(a));
    }

    void erase(std::size_t i)
    {
        const auto [c, o] = Locate(i);
        std::vector<T>& chunk = chunks_[c];
        chunk.erase(chunk.begin() + std::ptrdiff_t(o));
        --size_;
        if (!chunk.empty()) {
            Add(c, -1);
            if (o == chunk.size())
                lasts_[c] = chunk.back();
            return;
        }
        chunks_.erase(chunks_.begin() + std::ptrdiff_t(c));
        Rebuild();
    }

    void clear()
    {
        chunks_.clear();
        lasts_.clear();
        tree_.clear();
        size_ = 0;
    }

    // Every entry in order.
    template <class F>
    void for_each(F&& f) const
    {
        for (const std::vector<T>& chunk : chunks_)
            for (const T& v : chunk)
                f(v);
    }

    // In a list kept in order: the place of the first entry for which
    // Before (entry comes before the one sought) is false, or size(). The
    // chunks are searched by their last entries (kept side by side, so that
    // a step of the search reads one entry of its own), then the one chunk.
    template <class F>
    std::size_t partition_point(F&& Before) const
    {
        std::size_t lo = 0, hi = chunks_.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (Before(lasts_[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == chunks_.size())
            return size_;
        const std::vector<T>& chunk = chunks_[lo];
        return Prefix(lo) + std::size_t(std::partition_point(chunk.begin(), chunk.end(), Before) - chunk.begin());
    }

    // The entries as one array (the list is left empty), and back.
    std::vector<T> take()
    {
        std::vector<T> all;
        all.reserve(size_);
        for (std::vector<T>& chunk : chunks_)
            std::move(chunk.begin(), chunk.end(), std::back_inserter(all));
        clear();
        return all;
    }
    void assign(std::vector<T>&& all)
    {
        clear();
        for (std::size_t i = 0; i < all.size(); i += kMax / 2) {
            const std::size_t end = std::min(all.size(), i + kMax / 2);
            chunks_.emplace_back();
            chunks_.back().reserve(end - i);
            std::move(all.begin() + std::ptrdiff_t(i), all.begin() + std::ptrdiff_t(end), std::back_inserter(chunks_.back()));
        }
        size_ = all.size();
        Rebuild();
    }
    // n copies of value.
    void assign(std::size_t n, const T& value) { assign(std::vector<T>(n, value)); }

private:
    static constexpr std::size_t kMax = 512;

    // The chunk holding entry i and i's place in it: the tree of sizes (a
    // Fenwick tree) is walked down from its top.
    std::pair<std::size_t, std::size_t> Locate(std::size_t i) const
    {
        std::size_t pos = 0, rest = i;
        for (std::size_t step = top_; step != 0; step >>= 1)
            if (pos + step <= tree_.size() && tree_[pos + step - 1] <= rest) {
                pos += step;
                rest -= tree_[pos - 1];
            }
        return {pos, rest};
    }
    // The entries before chunk c.
    std::size_t Prefix(std::size_t c) const
    {
        std::size_t sum = 0;
        for (std::size_t k = c; k > 0; k -= k & (~k + 1))
            sum += tree_[k - 1];
        return sum;
    }
    void Add(std::size_t c, std::ptrdiff_t d)
    {
        for (std::size_t k = c + 1; k <= tree_.size(); k += k & (~k + 1))
            tree_[k - 1] = std::size_t(std::ptrdiff_t(tree_[k - 1]) + d);
    }
    // The tree (and the last entries) made again after chunks came or went
    // (once per half a chunk's worth of changes at the most).
    void Rebuild()
    {
        const std::size_t n = chunks_.size();
        lasts_.resize(n);
        for (std::size_t c = 0; c < n; ++c)
            lasts_[c] = chunks_[c].back();
        tree_.assign(n, 0);
        for (std::size_t k = 1; k <= n; ++k) {
            tree_[k - 1] += chunks_[k - 1].size();
            const std::size_t up = k + (k & (~k + 1));
            if (up <= n)
                tree_[up - 1] += tree_[k - 1];
        }
        top_ = 1;
        while (top_ * 2 <= n)
            top_ *= 2;
        if (n == 0)
            top_ = 0;
    }

    std::vector<std::vector<T>> chunks_;
    // The last entry of each chunk.
    std::vector<T> lasts_;
    std::vector<std::size_t> tree_;
    std::size_t top_ = 0;
    std::size_t size_ = 0;
};
