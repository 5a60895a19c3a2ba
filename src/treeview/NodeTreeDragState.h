#pragma once
// The settings and the state of dragging and pasting: the drag's kind,
// effects and picture, the drop target, the paste mode and the data
// objects made.

#include <vector>

#include "platform/DragDrop.h"
#include "treeview/NodeTreeTypes.h"

class TNtDataObject;

class TNodeTreeDragState {
public:
    TNtDragType DragType() const { return FDragType; }
    void SetDragType(TNtDragType Value) { FDragType = Value; }
    // Empty offers copy, move and link.
    TDragOperations DragOperations() const { return FDragOperations; }
    void SetDragOperations(TDragOperations Value) { FDragOperations = Value; }
    PDataNode DropTargetNode() const { return FDropTargetNode; }
    TDropMode LastDropMode() const { return FLastDropMode; }
    // The effect the tree's last drag ended with.
    Integer LastDragEffect() const { return FLastDragEffect; }
    TNtDragImageKind DragImageKind() const { return FDragImageKind; }
    void SetDragImageKind(TNtDragImageKind Value) { FDragImageKind = Value; }
    Integer DragWidth() const { return FDragWidth; }
    void SetDragWidth(Integer Value) { FDragWidth = Value; }
    Integer DragHeight() const { return FDragHeight; }
    void SetDragHeight(Integer Value) { FDragHeight = Value; }
    TNtNodeAttachMode DefaultPasteMode() const { return FDefaultPasteMode; }
    void SetDefaultPasteMode(TNtNodeAttachMode Value) { FDefaultPasteMode = Value; }

protected:
    PDataNode FDropTargetNode = nullptr;
    TNtNodeAttachMode FDefaultPasteMode = amAddChildLast;
    bool FDropTargetRegistered = false;
    TDropMode FLastDropMode = dmOnNode;
    Integer FLastDragEffect = DROPEFFECT_NONE;
    Integer FDragThreshold = 0;
    PDataNode FLastVCLDragTarget = nullptr;
    Integer FVCLDragEffect = DROPEFFECT_NONE;
    TNtDragType FDragType = dtOLE;
    TDragOperations FDragOperations = doCopy | doMove;
    TNtDragImageKind FDragImageKind = diComplete;
    Integer FDragWidth = 200;
    Integer FDragHeight = 350;
    // Data objects that still point at this tree; told when it goes.
    std::vector<TNtDataObject*> FDataObjects;
};
