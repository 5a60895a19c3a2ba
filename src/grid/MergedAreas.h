#pragma once
// Merged areas as whole rectangles, for the row and column operations that
// move cells: which areas a range of rows or columns touches, and how an
// area grows with rows put into it or shrinks with rows taken out.

#include <vector>

#include "platform/Types.h"

class TBaseGrid;

// A merged area: its base cell and its size in cells.
struct TMergeArea {
    Integer Col, Row, Cols, Rows;
};

// The merged areas with a cell in rows (Rows) or real columns From .. To.
std::vector<TMergeArea> MergesIn(TBaseGrid* G, bool Rows, Integer From, Integer To);
// The areas that Count rows (columns) inserted at At fell into grow by them,
// as a spreadsheet's do.
void GrowMerges(TBaseGrid* G, bool Rows, const std::vector<TMergeArea>& Areas, Integer At, Integer Count);
// The areas that lost rows (columns) At .. At + Count - 1 shrink by them:
// what is left begins at the area's first remaining row, and a single cell
// left is merged no more.
void ShrinkMerges(TBaseGrid* G, bool Rows, const std::vector<TMergeArea>& Areas, Integer At, Integer Count);
