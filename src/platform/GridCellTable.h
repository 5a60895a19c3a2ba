#pragma once
// The cells of a string grid: a text and an object per cell, kept in one
// block of rows, each row Stride() cells long. Rows are reached through a
// row map (logical row to stored row), so that moving or reordering rows
// moves indices, never texts; the map keeps a gap where rows last went in
// or out, so that rows taken out of or put into the middle move no others
// (a stored row taken out waits, empty, for the next row put in). The
// block only grows: cells past the grid's counts keep what they hold.
// Objects take room only once a cell has held one.
//
// A long grid is filled once and then read: its block is taken zero-filled
// (a null text is all zero bits, checked once at run time) and texts move
// to a larger block by their bytes, as Qt moves its own relocatable types,
// so that growing costs no work per cell.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

#include <QString>

#include "platform/GapArray.h"

class TObject;

static_assert(QTypeInfo<QString>::isRelocatable, "texts move to a new block by their bytes");

class TGridCellTable {
public:
    TGridCellTable() = default;
    TGridCellTable(const TGridCellTable&) = delete;
    TGridCellTable& operator=(const TGridCellTable&) = delete;
    ~TGridCellTable()
    {
        std::destroy_n(FTexts, FCapacity);
        std::free(FTexts);
    }

    std::size_t Stride() const { return FStride; }
    std::size_t RowsHeld() const { return FRows; }
    bool HasObjects() const { return FObjectsKept; }

    // The slot of a held cell, else null. Indices are taken unsigned, so a
    // negative one lies beyond any table.
    QString* Text(std::size_t Col, std::size_t Row)
    {
        if (Col >= FStride || Row >= FRows)
            return nullptr;
        return FTexts + std::size_t(FRowMap[Row]) * FStride + Col;
    }
    const QString* Text(std::size_t Col, std::size_t Row) const { return const_cast<TGridCellTable*>(this)->Text(Col, Row); }
    // Null also while no cell has held an object.
    TObject** Object(std::size_t Col, std::size_t Row)
    {
        if (!FObjectsKept || Col >= FStride || Row >= FRows)
            return nullptr;
        return FObjects.data() + std::size_t(FRowMap[Row]) * FStride + Col;
    }
    TObject* const* Object(std::size_t Col, std::size_t Row) const { return const_cast<TGridCellTable*>(this)->Object(Col, Row); }

    // Holds at least Cols columns and Rows rows, in one step. Throws
    // std::bad_alloc, the table unchanged, when the room cannot be had.
    void Grow(std::size_t Cols, std::size_t Rows)
    {
        const std::size_t rows = std::max(FRows, Rows);
        if (rows == FRows && Cols <= FStride)
            return;
        Room(Cols, rows - FRows);
        AppendRows(rows - FRows);
    }

    // N empty rows go in before row At (0 .. RowsHeld()), the rows from At
    // on moving down by N.
    void InsertRows(std::size_t At, std::size_t N)
    {
        if (N == 0)
            return;
        Room(0, N);
        FRowMap.Reserve(FRows + N);
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint32_t stored = TakeStoredRow();
            FRowMap.Insert(At + i, 1, stored);
        }
        FRows += N;
    }
    // Takes rows At .. At + N - 1 (all held) out, emptied, the rows after
    // them moving up by N. Their objects are the caller's to have freed.
    void EraseRows(std::size_t At, std::size_t N)
    {
        if (N == 0)
            return;
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t stored = FRowMap[At + i];
            std::fill_n(FTexts + stored * FStride, FStride, QString());
            if (FObjectsKept)
                std::fill_n(FObjects.begin() + std::ptrdiff_t(stored * FStride), FStride, nullptr);
            FFree.push_back(std::uint32_t(stored));
        }
        FRowMap.Erase(At, N);
        FRows -= N;
    }

    // Gives every held cell an object slot.
    void KeepObjects()
    {
        if (FObjectsKept)
            return;
        FObjects.assign(FCapacity, nullptr);
        FObjectsKept = true;
    }

    // Row From goes to To, the rows between shifting by one (both held).
    void MoveRow(std::size_t From, std::size_t To) { FRowMap.Move(From, To); }

    // Row From + i takes what row From + Order[i] held (all held).
    template <class TIndex>
    void PermuteRows(std::size_t From, const std::vector<TIndex>& Order)
    {
        std::vector<std::uint32_t> moved(Order.size());
        for (std::size_t i = 0; i < Order.size(); ++i)
            moved[i] = FRowMap[From + std::size_t(Order[i])];
        for (std::size_t i = 0; i < Order.size(); ++i)
            FRowMap[From + i] = moved[i];
    }

    // Column From goes to To in every row (both below the stride).
    void MoveColumn(std::size_t From, std::size_t To)
    {
        for (std::size_t r = 0; r < FStored; ++r) {
            MoveWithin(FTexts + r * FStride, From, To);
            if (FObjectsKept)
                MoveWithin(FObjects.begin() + std::ptrdiff_t(r * FStride), From, To);
        }
    }

private:
    // Room for Cols columns and N more rows: the stride widened (every
    // stored row moved to a block of the new width), and stored rows for
    // those of the N that no row taken out can serve. All room is taken
    // before any text moves: past it, nothing fails.
    void Room(std::size_t Cols, std::size_t N)
    {
        const std::size_t stride = std::max(FStride, Cols);
        const std::size_t fresh = N > FFree.size() ? N - FFree.size() : 0;
        const std::size_t stored = FStored + fresh;
        if (stride != 0 && stored > std::size_t(PTRDIFF_MAX) / sizeof(QString) / stride)
            throw std::bad_alloc();
        FRowMap.Reserve(FRows + N);
        FFree.reserve(FStored + fresh);
        const std::size_t cells = stored * stride;
        if (stride == FStride) {
            if (cells > FCapacity) {
                // The block grows by half again at least, as the row map
                // does, so that rows added one at a time cost one each.
                const std::size_t capacity =
                    std::max(cells, std::min(FCapacity + FCapacity / 2, std::size_t(PTRDIFF_MAX) / sizeof(QString)));
                if (FObjectsKept)
                    FObjects.resize(capacity, nullptr);
                QString* texts = NewTexts(capacity);
                Relocate(texts, FTexts, FCapacity);
                std::free(FTexts);
                FTexts = texts;
                FCapacity = capacity;
            }
            return;
        }
        std::vector<TObject*> objects(FObjectsKept ? cells : 0, nullptr);
        QString* texts = NewTexts(cells);
        for (std::size_t r = 0; r < FStored; ++r) {
            Relocate(texts + r * stride, FTexts + r * FStride, FStride);
            if (FObjectsKept)
                std::copy_n(FObjects.begin() + std::ptrdiff_t(r * FStride), FStride, objects.begin() + std::ptrdiff_t(r * stride));
        }
        // What lies past the stored rows holds no text.
        std::destroy_n(FTexts + FStored * FStride, FCapacity - FStored * FStride);
        std::free(FTexts);
        FTexts = texts;
        FCapacity = cells;
        FObjects.swap(objects);
        FStride = stride;
    }

    // A stored row for a row that goes in: one taken out before, else a new
    // one of the block (Room made it).
    std::uint32_t TakeStoredRow()
    {
        if (!FFree.empty()) {
            const std::uint32_t r = FFree.back();
            FFree.pop_back();
            return r;
        }
        return std::uint32_t(FStored++);
    }

    void AppendRows(std::size_t N)
    {
        for (std::size_t i = 0; i < N; ++i)
            FRowMap.Add(TakeStoredRow());
        FRows += N;
    }

    // Item From of the run at First goes to To, the items between shifting.
    template <class It>
    static void MoveWithin(It First, std::size_t From, std::size_t To)
    {
        const auto f = std::ptrdiff_t(From), t = std::ptrdiff_t(To);
        if (From < To)
            std::rotate(First + f, First + f + 1, First + t + 1);
        else if (From > To)
            std::rotate(First + t, First + f, First + f + 1);
    }

    static bool NullTextIsZero()
    {
        static const bool zero = [] {
            alignas(QString) unsigned char bytes[sizeof(QString)];
            std::memset(bytes, 0xA5, sizeof bytes);
            QString* text = ::new (static_cast<void*>(bytes)) QString();
            const bool allZero = std::all_of(bytes, bytes + sizeof bytes, [](unsigned char b) { return b == 0; });
            text->~QString();
            return allZero;
        }();
        return zero;
    }

    // N null texts in a block of their own.
    static QString* NewTexts(std::size_t N)
    {
        auto* texts = static_cast<QString*>(std::calloc(std::max<std::size_t>(N, 1), sizeof(QString)));
        if (texts == nullptr)
            throw std::bad_alloc();
        if (!NullTextIsZero())
            std::uninitialized_value_construct_n(texts, N);
        return texts;
    }

    // Moves N texts by their bytes over null texts at To.
    static void Relocate(QString* To, const QString* From, std::size_t N)
    {
        if (N != 0)
            std::memcpy(static_cast<void*>(To), static_cast<const void*>(From), N * sizeof(QString));
    }

    QString* FTexts = nullptr;
    std::size_t FCapacity = 0;  // texts in the block, all of them live
    std::vector<TObject*> FObjects;  // as many as FCapacity once kept
    TGapArray<std::uint32_t> FRowMap;
    std::size_t FRows = 0;  // FRowMap.Count()
    std::size_t FStored = 0;  // rows of the block in use, in the map or free
    std::vector<std::uint32_t> FFree;  // stored rows out of the map, empty
    std::size_t FStride = 0;
    bool FObjectsKept = false;
};
