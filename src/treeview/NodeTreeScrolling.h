#pragma once
// How the view moves: the scroll offsets and bars, the area last marked
// for repaint, automatic scrolling, wheel panning and the toggle animation.

#include <algorithm>
#include <optional>

#include <QString>

#include "treeview/NodeTreeTypes.h"

class TNodeTreeScrolling {
public:
    // One toggle's animation: the areas of the window that move, how, and
    // by how many pixels in all.
    enum TToggleScrollDirection { tsdUp, tsdDown, tsdNone };
    struct TToggleScrollData {
        TRect Area1, Area2;
        TToggleScrollDirection Direction1 = tsdNone, Direction2 = tsdNone;
        Integer Amount1 = 0, Amount2 = 0;
        double StepRatio = 0;
        double CarriedFraction = 0;
    };
    Integer OffsetX() const { return FOffsetX; }
    Integer OffsetY() const { return FOffsetY; }
    TPoint OffsetXY() const { return {FOffsetX, FOffsetY}; }
    Integer EffectiveOffsetX() const { return FEffectiveOffsetX; }
    bool VertScrollBarShown() const { return FVertBarShown; }
    bool HorzScrollBarShown() const { return FHorzBarShown; }
    Cardinal AutoScrollDelay() const { return FAutoScrollDelay; }
    void SetAutoScrollDelay(Cardinal Value) { FAutoScrollDelay = Value; }
    Word AutoScrollInterval() const { return FAutoScrollInterval; }
    void SetAutoScrollInterval(Word Value) { FAutoScrollInterval = std::clamp<Word>(Value, 1, 1000); }
    Cardinal AnimationDuration() const { return FAnimationDuration; }
    Cardinal AutoExpandDelay() const { return FAutoExpandDelay; }
    void SetAutoExpandDelay(Cardinal Value) { FAutoExpandDelay = Value; }
    const QString& PanningCursor() const { return FPanningCursor; }

protected:
    // What InvalidateToBottom last marked for repaint, a row's top down to the
    // window's bottom, at these offsets; until the next paint, a row below
    // that top has nothing more to mark.
    struct TInvalidBottom {
        TRect Area;
        Integer OffsetX = 0;
        Integer OffsetY = 0;
        bool Valid = false;
        // The whole control is marked: whatever moves, nothing more to mark.
        bool Whole = false;
    };
    TInvalidBottom FInvalidBottom;
    Integer FOffsetX = 0;
    Integer FOffsetY = 0;
    Integer FEffectiveOffsetX = 0;
    // Width of a scroll bar, known once the window exists.
    Integer FBarExtent = 0;
    bool FVertBarShown = false;
    bool FHorzBarShown = false;
    // Everything a scroll bar update reads, as the last update of each bar
    // (0 horizontal, 1 vertical) left it: the same again would set the same
    // bars, and a tree growing out of view asks after every node.
    struct TBarInputs {
        Cardinal RangeX, RangeY;
        Integer OffsetX, OffsetY, EffectiveOffsetX, Width, Height, HeaderInset, BarExtent;
        TBorderStyle Border;
        TScrollStyle Style;
        bool VertShown, HorzShown, Always, RightToLeft, UsesColumns;
        const void* Frame;
        bool operator==(const TBarInputs&) const = default;
    };
    std::optional<TBarInputs> FBarInputs[2];
    bool FUpdatingScrollBars = false;
    // What a measurement asked of the view (a row's height measured as a walk
    // passed it, or the rows a paint measured): the scroll bars, an offset
    // clamped to the shorter range or set by a handler while measuring, and
    // the owner's events that come with them wait until no step of the tree
    // runs any more (FStepDepth: its messages, and the settling itself), so
    // that no walk has its nodes changed under it.
    Cardinal FMeasuring = 0;
    Cardinal FStepDepth = 0;
    bool FSettlePending = false;
    bool FSettlePosted = false;
    // The owner's structure change and change reported once settled.
    bool FSettleStructureChange = false;
    bool FSettleChange = false;
    std::optional<TPoint> FWantedOffset;
    Cardinal FAutoScrollDelay = 1000;
    Word FAutoScrollInterval = 1;
    Cardinal FScrollDirections = 0;
    DWORD FDragScrollStart = 0;
    QString FPanningCursor;
    Cardinal FAnimationDuration = 200;
    Cardinal FAutoExpandDelay = 1000;
};
