#pragma once
// The steps of hiding and showing rows, shared by the sources that hide,
// show, sort and expand; the records of the hidden rows are THiddenRecords
// (ExGridHelpers.h).

#include "grid/ExGrid.h"
#include "grid/ExGridHelpers.h"

#include <functional>
#include <utility>
#include <vector>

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
    // merged areas; the display row it came back at, -1 for none.
    static Integer UnHideOne(TExStringGrid& G, Integer ARow);
    // Shows the rows of Items again as UnHideOne would one after another in
    // that order, in one pass over the rows, and takes their records out;
    // areas are not mended. False, with nothing done, where one pass cannot
    // tell the places: the order before sorting kept for some rows only, or
    // a record that would go before the first row.
    static bool UnHideMany(TExStringGrid& G, const std::vector<TGridItem*>& Items);
    // Shows Items again (in that order) and mends the areas: in one pass
    // over the grid for many, row by row for a few.
    static void UnHideItems(TExStringGrid& G, const std::vector<TGridItem*>& Items);
    // The records in list order.
    static std::vector<TGridItem*> Records(const TExStringGrid& G);
    // Whether the records' real rows rise strictly, each row once.
    static bool CheckOrder(const TExStringGrid& G);
    // Deletes the records Gone picks, in one pass.
    static void DropRecords(TExStringGrid& G, const std::function<bool(const TGridItem*)>& Gone);
    // Shows, from the top, the first hidden record of each real row of the
    // ranges (From, To), and mends the areas.
    static void UnHideRowsIn(TExStringGrid& G, const std::vector<std::pair<Integer, Integer>>& Ranges);
    // After rows came back all over the grid: the areas torn are split, and
    // those their hiding split are merged again where all their cells stand
    // together as before (forgotten once no row is hidden).
    static void MendAreas(TExStringGrid& G);
    // The same after one row came back at display row ARow, looking only
    // there and at the row above.
    static void MendAreasAt(TExStringGrid& G, Integer ARow);
    // The areas hiding split with a cell in rows From .. To merged again
    // where whole.
    static void MendRestingAreas(TExStringGrid& G, Integer From, Integer To);
    // Merges the area the resting cell (ACol, ARow) belongs to again when
    // all its cells stand in place.
    static bool Remerge(TExStringGrid& G, Integer ACol, Integer ARow, const TCellProperties::TRestingArea& A);
};
