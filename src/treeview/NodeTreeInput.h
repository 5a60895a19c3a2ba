/*
 * Stores input state as protected fields that a derived tree class updates, with read access for
 * callers. Only the search direction, search start, search timeout, hot cursor, edit delay, hint
 * mode and hint animation can also be set from outside, and each setter stores its value as given,
 * with no checks or side effects.
 */
#pragma once
// What keys and the mouse leave behind: the incremental search, the hot
// node, the last click, node-height tracking, the edited column and hints.

#include <QString>

#include "treeview/NodeTreeEvents.h"

class TNodeTreeInput {
public:
    // Null while no node is hot, which is also the starting value.
    PDataNode HotNode() const { return FCurrentHotNode; }
    TNtIncrementalSearch IncrementalSearch() const { return FIncrementalSearch; }
    TNtSearchDirection IncrementalSearchDirection() const { return FSearchDirection; }
    void SetIncrementalSearchDirection(TNtSearchDirection Value) { FSearchDirection = Value; }
    TNtSearchStart IncrementalSearchStart() const { return FSearchStart; }
    void SetIncrementalSearchStart(TNtSearchStart Value) { FSearchStart = Value; }
    Cardinal IncrementalSearchTimeout() const { return FSearchTimeout; }
    void SetIncrementalSearchTimeout(Cardinal Value) { FSearchTimeout = Value; }
    // Returns a reference to the live buffer, so it changes as the derived class edits it; copy it
    // to keep a snapshot.
    const QString& SearchBuffer() const { return FSearchBuffer; }
    TCursor HotCursor() const { return FHotCursor; }
    void SetHotCursor(TCursor Value) { FHotCursor = Value; }
    TColumnIndex EditColumn() const { return FEditColumn; }
    Cardinal EditDelay() const { return FEditDelay; }
    void SetEditDelay(Cardinal Value) { FEditDelay = Value; }
    TNtHintMode HintMode() const { return FHintMode; }
    void SetHintMode(TNtHintMode Value) { FHintMode = Value; }
    THintAnimationType HintAnimation() const { return FHintAnimation; }
    void SetHintAnimation(THintAnimationType Value) { FHintAnimation = Value; }
    const TRect& LastHintRect() const { return FLastHintRect; }

protected:
    TPoint FLastClickPos;
    TPoint FLastMousePos;
    PDataNode FHeightTrackNode = nullptr;
    TColumnIndex FHeightTrackColumn = 0;
    TPoint FHeightTrackPoint;
    // Starts at isNone and has no setter here, so only a derived class turns incremental search
    // on.
    TNtIncrementalSearch FIncrementalSearch = isNone;
    TNtSearchDirection FSearchDirection = sdForward;
    TNtSearchStart FSearchStart = ssFocusedNode;
    Cardinal FSearchTimeout = 1000;
    QString FSearchBuffer;
    PDataNode FLastSearchNode = nullptr;
    TCursor FHotCursor = crDefault;
    PDataNode FCurrentHotNode = nullptr;
    TColumnIndex FCurrentHotColumn = 0;
    bool FHotNodeButtonHit = false;
    // Editing.
    TColumnIndex FEditColumn = NoColumn;
    Cardinal FEditDelay = 1000;
    // Hints.
    TNtHintMode FHintMode = hmDefault;
    THintAnimationType FHintAnimation = hatSystemDefault;
    TRect FLastHintRect;
};
