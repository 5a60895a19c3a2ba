#pragma once
// The selection and the focus: the selected nodes in order, the range
// anchor, the focused node and column and the rubber band's rectangles.

#include <unordered_map>

#include "treeview/NodeTreeTypes.h"

class TNodeTreeSelection {
public:
    Integer SelectedCount() const { return FSelectionCount; }
    bool SelectionLocked() const { return FSelectionLocked; }
    void SetSelectionLocked(bool Value) { FSelectionLocked = Value; }
    PDataNode FocusedNode() const { return FFocusedNode; }
    TColumnIndex FocusedColumn() const { return FFocusedColumn; }
    PDataNode RangeAnchor() const { return FRangeAnchor; }

protected:
    TNodeArray FSelection;
    Integer FSelectionCount = 0;
    bool FSelectionLocked = false;
    PDataNode FRangeAnchor = nullptr;
    Integer FLastSelectionLevel = -1;
    PDataNode FNextNodeToSelect = nullptr;
    // Nodes taken out of the selection whose event waits until the change
    // that took them out is over (ReportRemovedFromSelection), with their
    // places: a node freed meanwhile leaves a gap.
    TNodeArray FRemovedFromSelection;
    std::unordered_map<PDataNode, std::size_t> FRemovedFromSelectionAt;
    TNodeArray FSingletonNodeArray;
    TNodeArray FTempNodeCache;
    Cardinal FTempNodeCount = 0;
    PDataNode FFocusedNode = nullptr;
    TColumnIndex FFocusedColumn = NoColumn;
    TShiftState FDrawSelShiftState;
    TRect FNewSelRect;
    TRect FLastSelRect;
};
