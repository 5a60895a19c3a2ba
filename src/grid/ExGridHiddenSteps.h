#pragma once
// The hidden-row store of the string grid and the steps of hiding and
// showing rows, shared by the sources that hide, show, sort and expand.

#include "grid/ExGrid.h"
#include "grid/ExGridHelpers.h"

#include <functional>
#include <utility>
#include <vector>

// The records of the hidden rows (TGridItem), and whether they stand in
// rising order of their real rows, each row once: lookups search them by
// halves then. Whatever may break the order clears it; a lookup that finds
// the order back sets it.
class THiddenRecords : public TCollection {
public:
    THiddenRecords() : TCollection([](TCollection* c) { return new TGridItem(c); }) {}
    bool InOrder = true;
};

// The steps of hiding and showing rows, for the sources that do.
struct TExStringGrid::THiddenSteps {
    // Copies the cells and height of display row From to display row To,
    // hidden columns included.
    static void CopyRow(TExStringGrid& G, Integer From, Integer To);
    // A hidden-row record from display row ARow (cells, objects, height).
    static void StoreRow(TExStringGrid& G, TGridItem* Item, Integer ARow);
    static void RestoreRow(TExStringGrid& G, TGridItem* Item, Integer ARow);
    // Items with FIdx below ARow.
    static Integer HiddenRowsBelow(const TExStringGrid& G, Integer ARow);
    // Shows the hidden row of real index ARow again, without mending the
    // merged areas (the caller does, once).
    static void UnHideOne(TExStringGrid& G, Integer ARow);
    // Shows the rows of Items again as UnHideOne would one after another in
    // that order, in one pass over the rows, and takes their records out;
    // areas are not mended. False, with nothing done, where one pass cannot
    // tell the places: the order before sorting kept for some rows only, or
    // a record that would go before the first row.
    static bool UnHideMany(TExStringGrid& G, const std::vector<TGridItem*>& Items);
    // Shows Items again (in that order), in one pass where it can.
    static void UnHideItems(TExStringGrid& G, const std::vector<TGridItem*>& Items);
    // The records in list order.
    static std::vector<TGridItem*> Records(const TExStringGrid& G);
    // Whether the records stand in rising order of their real rows, each
    // row once, told by a walk over them (and noted for the lookups).
    static bool CheckOrder(const TExStringGrid& G);
    // In a list in rising order: the number of records below ARow.
    static Integer OrderedBelow(const TExStringGrid& G, Integer ARow);
    // The store of G's records.
    static THiddenRecords& Store(const TExStringGrid& G);
    // The records' real rows were set anew: their order is to be checked.
    static void OrderChanged(const TExStringGrid& G);
    // Deletes the records Gone picks, in one pass.
    static void DropRecords(TExStringGrid& G, const std::function<bool(const TGridItem*)>& Gone);
    // Shows, from the top, the first hidden record of each real row of the
    // ranges (From, To), all in one pass, and mends the areas once.
    static void UnHideRowsIn(TExStringGrid& G, const std::vector<std::pair<Integer, Integer>>& Ranges);
    // After rows came back: the areas their hiding split are merged again
    // where all their cells stand together as before, and forgotten once no
    // row is hidden.
    static void MendAreas(TExStringGrid& G);
};
