#pragma once
// What the tree keeps of updates held, its states, the change and the
// operation under way, the check being propagated, the window timers that
// run and whether the tree is being destroyed.

#include <atomic>

#include "treeview/NodeTreeTypes.h"

class TNodeTreeUpdateState {
public:
    Cardinal UpdateCount() const { return FUpdateCount; }
    TNodeTreeStates TreeStates() const { return FStates.load(std::memory_order_relaxed); }
    void SetTreeStates(TNodeTreeStates Value) { FStates.store(Value, std::memory_order_relaxed); }
    bool HasTreeState(TNodeTreeStates s) const { return (TreeStates() & s) != 0; }
    Cardinal ChangeDelay() const { return FChangeDelay; }
    void SetChangeDelay(Cardinal Value) { FChangeDelay = Value; }
    bool OperationCanceled() const { return FOperationCount > 0 && FOperationCanceled; }
    Cardinal OperationCount() const { return FOperationCount; }

protected:
    Cardinal FUpdateCount = 0;
    Cardinal FSynchUpdateCount = 0;
    std::atomic<TNodeTreeStates> FStates{0};
    TChangeReason FLastStructureChangeReason = crIgnore;
    PDataNode FLastStructureChangeNode = nullptr;
    PDataNode FLastChangedNode = nullptr;
    Cardinal FChangeDelay = 0;
    Cardinal FStartIndex = 0;
    Cardinal FOperationCount = 0;
    bool FOperationCanceled = false;

    PDataNode FCheckNode = nullptr;
    TCheckState FPendingCheckState = csUncheckedNormal;
    Cardinal FCheckPropagationCount = 0;

    bool FDestroying = false;
    // The window timers that run, one bit per id.
    Cardinal FRunningTimers = 0;
};
