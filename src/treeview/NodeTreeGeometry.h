#pragma once
// The tree's sizes: node height, indent and margins, the ranges, the rows
// shown, the header's place and the position cache.

#include <atomic>
#include <vector>

#include "treeview/NodeTreeTypes.h"

class TNodeTreeGeometry {
public:
    Cardinal DefaultNodeHeight() const { return FDefaultNodeHeight; }
    Cardinal Indent() const { return FIndent; }
    Integer Margin() const { return FMargin; }
    Integer TextMargin() const { return FTextMargin; }
    TAlignment Alignment() const { return FAlignment; }
    TNtNodeAlignment NodeAlignment() const { return FNodeAlignment; }
    Cardinal BottomSpace() const { return FBottomSpace; }
    Cardinal RangeX() const { return FRangeX; }
    Cardinal RangeY() const { return FRangeY; }
    Cardinal VisibleCount() const { return FVisibleCount; }
    const std::vector<TCacheEntry>& PositionCache() const { return FPositionCache; }
    // Counts the changes that outdated the position cache: it stays the
    // same while the rows shown, their order and their heights do.
    Cardinal PositionCacheGeneration() const { return FCacheGeneration; }
    const TRect& HeaderRect() const { return FHeaderRect; }

protected:
    Cardinal FDefaultNodeHeight = 18;
    TNodeStart FNodeStart{FDefaultNodeHeight};  // a new node's start at that height
    Cardinal FIndent = 18;
    Integer FMargin = 4;
    Integer FTextMargin = 4;
    TAlignment FAlignment = taLeftJustify;
    TNtNodeAlignment FNodeAlignment = naProportional;
    Cardinal FBottomSpace = 0;
    Cardinal FRangeX = 0;
    Cardinal FRangeY = 0;
    // The widest row extent in view as last measured, with the view it was
    // measured in. An AddChild that shows no new row leaves the ranges alone
    // while it is current (WidestExtentCurrent).
    struct TWidestExtent {
        bool Valid = false;
        Integer OffsetY = 0;
        Integer Height = 0;
        Cardinal VisibleCount = 0;
        Cardinal Indent = 0;
        Integer Margin = 0;
        Integer Value = 0;
        // Set while the ranges are updated after a row was appended below
        // the rows measured (AppendedBelowView): a current measure stands.
        bool Kept = false;
    };
    TWidestExtent FWidestExtent;
    // Set while a scroll measures the rows it brings into view and while
    // rows are painted: what a tree measures then it is about to draw, so it
    // may keep what it measured for drawing.
    bool FMeasuringInView = false;
    struct TInViewMeasure {
        explicit TInViewMeasure(TNodeTreeGeometry& Tree) : FTree(Tree), FWas(Tree.FMeasuringInView) { Tree.FMeasuringInView = true; }
        ~TInViewMeasure() { FTree.FMeasuringInView = FWas; }
        TInViewMeasure(const TInViewMeasure&) = delete;
        TInViewMeasure& operator=(const TInViewMeasure&) = delete;

    private:
        TNodeTreeGeometry& FTree;
        bool FWas;
    };
    std::vector<TCacheEntry> FPositionCache;
    Cardinal FCacheGeneration = 0;
    // Queued on the worker or being validated there.
    std::atomic<bool> FQueuedForValidation{false};
    // A validation asked for, to start once the event loop turns (a run of
    // changes made in one turn, such as adds one by one, starts it once);
    // and whether that turn's call is posted.
    bool FValidationWanted = false;
    bool FValidationPosted = false;
    // The row GetNodeAt last found while the position cache was in use, at
    // its top and the cache's generation: the next look-up at or below it
    // walks on from there instead of from a cache entry up to 2000 rows above.
    struct TRowFound {
        PDataNode Node = nullptr;
        Cardinal Top = 0;
        Cardinal Generation = 0;
    };
    TRowFound FLastRowFound;
    Cardinal FVisibleCount = 0;
    TRect FHeaderRect;
    // The header strip's height above the client area (0 while hidden).
    Integer FHeaderInset = 0;
};
