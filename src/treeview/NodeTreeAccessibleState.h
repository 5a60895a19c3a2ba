#pragma once
// What the tree keeps for assistive programs: its accessible objects, its
// name and the item handles it gave out.

#include <memory>
#include <unordered_map>

#include <QString>

#include "platform/Messages.h"
#include "treeview/NodeTreeNode.h"

class IAccessible;

class TNodeTreeAccessibleState {
public:
    const QString& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const QString& Value) { FAccessibleName = Value; }
    // The objects made on the first WM_GETOBJECT (none without providers).
    const std::shared_ptr<IAccessible>& AccessibleObject() const { return FAccessible; }
    const std::shared_ptr<IAccessible>& AccessibleItemObject() const { return FAccessibleItem; }

protected:
    // Item handles given to clients of the item messages: numbers never
    // used twice, each standing for its node until the node is freed.
    std::unordered_map<PDataNode, LPARAM> FItemHandles;
    std::unordered_map<LPARAM, PDataNode> FItemHandleNodes;
    LPARAM FNextItemHandle = 0x10;
    std::shared_ptr<IAccessible> FAccessible;
    std::shared_ptr<IAccessible> FAccessibleItem;
    QString FAccessibleName;
};
