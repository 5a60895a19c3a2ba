#pragma once
// The node states a tree works out on its own on any touch, which a check
// that a tree was left as it was leaves out: initialised, height measured,
// all children hidden (worked out again for a childless node whenever a
// child of it goes), and children's indexes to be numbered again (after a
// child came and went).

#include "treeview/NodeTreeNode.h"

inline constexpr Cardinal TreeOwnStates = vsAllChildrenHidden | vsInitialized | vsHeightMeasured | vsIndexStale;
