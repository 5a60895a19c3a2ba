// Expanding and collapsing (with the scrolling toggle animation), node
// visibility and filtering, the walks over the nodes the user sees, the
// hidden-children flag, the line image of a row, and unlinking a node.

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/Form.h"
#include "platform/ScrollFrame.h"
#include "platform/Accessibility.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

// ---------------------------------------------------------------- predicates

bool TBaseNodeTree::IsEffectivelyFiltered(PDataNode Node) const
{
    // True only for a non-null node that carries vsFiltered while the paint options leave
    // toShowFilteredNodes off; with that option on, no node counts as filtered here, so a filtered
    // node is handled like any other.
    return Node && (Node->States & vsFiltered) && !(FOptions->FPaintOptions & toShowFilteredNodes);
}

bool TBaseNodeTree::IsEffectivelyVisible(PDataNode Node) const
{
    // A node passes when its own vsVisible flag is set and it is not filtered out; its ancestors
    // are not looked at here (FullyVisible adds them). Node must not be null.
    return (Node->States & vsVisible) && !IsEffectivelyFiltered(Node);
}

bool TBaseNodeTree::VisiblePath(PDataNode Node) const
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameters.");
    // Climbs from the parent up to, but not including, the root, and each ancestor on the way must
    // carry both vsExpanded and vsVisible. The node's own flags are not tested, and a top-level
    // node has an empty climb and yields true.
    for (PDataNode run = Node->Parent; run != FRoot; run = run->Parent)
        if ((run->States & (vsExpanded | vsVisible)) != (vsExpanded | vsVisible))
            return false;
    return true;
}

bool TBaseNodeTree::FullyVisible(PDataNode Node) const
{
    TREE_ASSERT(Node != nullptr, "Invalid parameter.");
    // Adds the node's own vsVisible flag to the ancestor test; the root passes whenever its
    // vsVisible is set, since it is not handed to VisiblePath, which asserts against it.
    if (!(Node->States & vsVisible))
        return false;
    return Node == FRoot || VisiblePath(Node);
}

bool TBaseNodeTree::IsVisible(PDataNode Node)
{
    // A null Node means the root. An uninitialised node is initialised before vsVisible is read,
    // so the flag seen is the one InitNode leaves; this is why the method is not const.
    if (Node == nullptr)
        Node = FRoot;
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    return (Node->States & vsVisible) != 0;
}

// A collapsed node contributes no rows below it, whatever its children's flags; only an expanded
// Node has its subtree walked.
Cardinal TBaseNodeTree::CountVisibleDescendants(PDataNode Node) const
{
    if (!(Node->States & vsExpanded))
        return 0;
    // The visible children, and below those that are expanded, theirs; walked
    // without recursion, so that a tree of any depth is counted.
    const bool hideFiltered = !(FOptions->FPaintOptions & toShowFilteredNodes);
    Cardinal result = 0;
    PDataNode run = Node->FirstChild;
    while (run) {
        const TDataNodeStates states = run->States;
        // A visible child counts as a row unless it is filtered out, but its expanded children are
        // entered either way, so a filtered node takes away only its own row.
        if (states & vsVisible) {
            if (!(hideFiltered && (states & vsFiltered)))
                ++result;
            if ((states & vsExpanded) && run->FirstChild) {
                run = run->FirstChild;
                continue;
            }
        }
        // Climbs back past each last child until a node with a next sibling is found; reaching
        // Node again ends the walk, so it never leaves Node's subtree. Example: Node has A
        // (expanded, child A1) and B: A counts 1, A1 counts 2, A1 has no sibling so the climb
        // reaches A and takes B, which counts 3; B has no sibling, the climb reaches Node and the
        // walk stops.
        while (run != Node && run->NextSibling == nullptr)
            run = run->Parent;
        run = run == Node ? nullptr : run->NextSibling;
    }
    return result;
}

void TBaseNodeTree::UpdateHiddenChildrenFlag(PDataNode Node)
{
    // Null and the root are skipped, so the flag is never changed on the root here.
    if (Node == nullptr || Node == FRoot)
        return;
    bool hidden;
    // With children loaded, the flag is set only when none of them is effectively visible; a
    // single visible, unfiltered child clears it.
    if (Node->ChildCount > 0) {
        hidden = true;
        for (PDataNode run = Node->FirstChild; run; run = run->NextSibling)
            if (IsEffectivelyVisible(run)) {
                hidden = false;
                break;
            }
    } else {
        // Without loaded children the flag follows vsHasChildren: a node that expects children not
        // yet created is not marked, while a leaf is.
        hidden = !(Node->States & vsHasChildren);
    }
    if (hidden)
        Node->States |= vsAllChildrenHidden;
    else
        Node->States &= ~vsAllChildrenHidden;
}

bool TBaseNodeTree::HasVisibleNextSibling(PDataNode Node) const
{
    // The sibling tests here all go by IsEffectivelyVisible, so a hidden or filtered-out sibling
    // counts for nothing; BuildLineImage chooses its line pieces from them.
    for (PDataNode run = Node->NextSibling; run; run = run->NextSibling)
        if (IsEffectivelyVisible(run))
            return true;
    return false;
}

bool TBaseNodeTree::HasVisiblePreviousSibling(PDataNode Node) const
{
    for (PDataNode run = Node->PrevSibling; run; run = run->PrevSibling)
        if (IsEffectivelyVisible(run))
            return true;
    return false;
}

bool TBaseNodeTree::IsFirstVisibleChild(PDataNode Parent, PDataNode Node) const
{
    // Stops at the first effectively visible child and answers whether it is Node; a Parent with
    // no such child gives false.
    for (PDataNode run = Parent->FirstChild; run; run = run->NextSibling)
        if (IsEffectivelyVisible(run))
            return run == Node;
    return false;
}

bool TBaseNodeTree::IsLastVisibleChild(PDataNode Parent, PDataNode Node) const
{
    // The same test from the last child backwards: true only when Node is the last effectively
    // visible child.
    for (PDataNode run = Parent->LastChild; run; run = run->PrevSibling)
        if (IsEffectivelyVisible(run))
            return run == Node;
    return false;
}

// ---------------------------------------------------------------- events

bool TBaseNodeTree::DoExpanding(PDataNode Node)
{
    // The change is allowed unless the OnExpanding handler clears the flag; with no handler it
    // always is.
    bool allowed = true;
    if (OnExpanding)
        OnExpanding(this, Node, allowed);
    return allowed;
}

bool TBaseNodeTree::DoCollapsing(PDataNode Node)
{
    // As with expanding: allowed unless the OnCollapsing handler clears the flag.
    bool allowed = true;
    if (OnCollapsing)
        OnCollapsing(this, Node, allowed);
    return allowed;
}

void TBaseNodeTree::DoExpanded(PDataNode Node)
{
    if (OnExpanded)
        OnExpanded(this, Node);
    // The state change is announced for accessibility even when no OnExpanded handler is assigned.
    NotifyAccessible({EVENT_OBJECT_STATECHANGE});
}

void TBaseNodeTree::DoCollapsed(PDataNode Node)
{
    if (OnCollapsed)
        OnCollapsed(this, Node);
    NotifyAccessible({EVENT_OBJECT_STATECHANGE});
    // With toAlwaysSelectNode, a first selected node hidden by the collapse is deselected and its
    // nearest fully visible, unfiltered ancestor selected instead; when that ancestor is the root,
    // nothing is selected by this step and EnsureNodeSelected is called once the selection count
    // is zero.
    if (FOptions->FSelectionOptions & toAlwaysSelectNode) {
        PDataNode sel = GetFirstSelected(false);
        if (sel && !FullyVisible(sel)) {
            SetSelected(sel, false);
            PDataNode parent = GetVisibleParent(sel, false);
            if (parent && parent != FRoot)
                SetSelected(parent, true);
        }
        if (FSelectionCount == 0)
            EnsureNodeSelected();
    }
}

void TBaseNodeTree::SetAnimationDuration(Cardinal Value)
{
    // The duration and the toAnimatedToggle option are kept in step: any nonzero value turns the
    // animation on and zero turns it off. ToggleNode checks the duration again before it animates.
    FAnimationDuration = Value;
    if (Value != 0)
        FOptions->FAnimationOptions |= toAnimatedToggle;
    else
        FOptions->FAnimationOptions &= ~toAnimatedToggle;
}

// ---------------------------------------------------------------- toggling

// The toggle animation: one or two areas of the window move, each by its
// amount in all, spread over AnimationDuration; area 1 is the one that moves
// farther, and area 2 keeps pace with it by the ratio of their amounts.
void TBaseNodeTree::RunToggleScroll(TToggleScrollData& Data)
{
    // When both areas move, the one with the larger amount becomes area 1, so that it sets the
    // number of steps and area 2's ratio is at most 1. Example: amounts 30 and 120 are swapped to
    // 120 and 30, giving a ratio of 0.25.
    if (Data.Direction1 != tsdNone && Data.Direction2 != tsdNone && Data.Amount1 < Data.Amount2) {
        std::swap(Data.Area1, Data.Area2);
        std::swap(Data.Direction1, Data.Direction2);
        std::swap(Data.Amount1, Data.Amount2);
    }
    if (Data.Direction1 != tsdNone && Data.Direction2 != tsdNone && Data.Amount1 > 0)
        Data.StepRatio = double(Data.Amount2) / double(Data.Amount1);
    Data.CarriedFraction = 0;
    // Animate gets area 1's amount as its number of steps, or area 2's when area 1 has no
    // direction; a zero or negative amount ends the call with nothing moved.
    const Integer steps = Data.Direction1 == tsdNone ? Data.Amount2 : Data.Amount1;
    if (steps <= 0)
        return;
    // An upward move scrolls by a negative DY; an area without a direction, or a step of zero, is
    // left alone.
    auto move = [this](const TRect& Area, TToggleScrollDirection Direction, Integer N) {
        if (Direction != tsdNone && N > 0)
            MoveToggleArea(Area, Direction == tsdUp ? -N : N);
    };
    Animate(Cardinal(steps), FAnimationDuration, [&](Integer, Integer StepSize, void*) {
        if (StepSize <= 0)
            return true;
        Integer step2 = 0;
        // Only area 2 moves: it takes each step in full, with no ratio.
        if (Data.Direction1 == tsdNone) {
            step2 = StepSize;
        } else {
            move(Data.Area1, Data.Direction1, StepSize);
            if (Data.Direction2 != tsdNone && Data.StepRatio > 0) {
                // Halves to even; the part of a pixel owed is carried to the next step.
                step2 = Integer(std::nearbyint((StepSize + Data.CarriedFraction) * Data.StepRatio));
                // Example: ratio 0.25, a step of 3 and nothing carried: 0.75 rounds to 1 pixel for
                // area 2, and -0.25 is carried into the next step.
                Data.CarriedFraction = StepSize * Data.StepRatio + Data.CarriedFraction - step2;
            }
        }
        move(Data.Area2, Data.Direction2, step2);
        return true;
    }, nullptr);
}

void TBaseNodeTree::MoveToggleArea(const TRect& Area, Integer DY)
{
    // The area is scrolled by DY inside the client area and the window is updated right away, so
    // each step of the animation is painted before the next one.
    ScrollClientRect(this, 0, DY, Area);
    Update();
}

// What expanding Node adds: the total height of its visible children
// (measured first with variable heights) and the rows they show, counted in
// one pass over the children.
void TBaseNodeTree::MeasureChildrenToShow(PDataNode Node, Integer& HeightDelta, Cardinal& Rows)
{
    Integer height = 0;
    Cardinal rows = 0;
    // A filtered child is no row unless filtered nodes are shown.
    const TDataNodeStates notARow = (FOptions->FPaintOptions & toShowFilteredNodes) ? TDataNodeStates(0) : TDataNodeStates(vsFiltered);
    // One loop for each kind of height, so that the test is not made per child.
    auto sum = [&](auto variable) {
        // The canvas is fetched only for variable heights, where MeasureItemHeight is given it.
        TCanvas* canvas = variable ? Canvas() : nullptr;
        for (PDataNode child = Node->FirstChild; child; child = child->NextSibling) {
            TDataNodeStates states = child->States;
            if (!(states & vsVisible))
                continue;
            if constexpr (decltype(variable)::value) {
                // Each visible child is measured and its states read again, since the measuring
                // may change them.
                MeasureItemHeight(canvas, child);
                states = child->States;
            } else {
                // Fixed heights: the child is only marked as measured, and its TotalHeight is used
                // as it stands.
                states |= vsHeightMeasured;
                child->States = states;
            }
            // TotalHeight is added whole, so an expanded child's shown descendants are in the
            // height, while CountVisibleDescendants adds their rows. Example: one collapsed child
            // of height 18 and one expanded child of total 54 with two rows below it give a height
            // of 72 and 4 rows.
            height += Integer(child->TotalHeight);
            rows += (states & notARow) ? 0 : 1;
            if ((states & vsExpanded) && child->FirstChild)
                rows += CountVisibleDescendants(child);
        }
    };
    if (FOptions->FMiscOptions & toVariableNodeHeight)
        sum(std::true_type{});
    else
        sum(std::false_type{});
    HeightDelta = height;
    Rows = rows;
}

void TBaseNodeTree::ToggleNode(PDataNode Node)
{
    // -1: whether the node is shown is asked of FullyVisible when the count needs it.
    ToggleNode(Node, -1);
}

// KnownShown: whether Node is fully visible, when the caller knows (1 or 0),
// so that a walk down a deep chain need not climb it for each node; -1
// asks the tree.
void TBaseNodeTree::ToggleNode(PDataNode Node, Integer KnownShown)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    // The road appends to a collapsed parent whose children's heights are
    // not measured.
    ForgetHeldAppend();
    // Whether a caller already holds tsToggling is remembered, so that a nested toggle does not
    // clear the state its caller still relies on.
    const bool wasToggling = HasTreeState(tsToggling);
    // A node being deleted or already in a toggle is left alone; this also stops a handler from
    // toggling the same node again inside its own toggle.
    if (Node->States & (vsDeleting | vsToggling))
        return;
    DoStateChange(tsToggling);
    Node->States |= vsToggling;
    // The owner may delete the node, or reload the tree, in the toggle's
    // events: the toggle then ends there.
    // Watched whatever handlers are assigned: the scrolling and the repaint
    // after the toggle raise events of their own (a scroll, a hot change).
    const TKeptNode kept(this, Node);
    // Leave runs on every return from here on: it clears the node's vsToggling if the node still
    // exists, and clears tsToggling only when this call set it.
    struct Leave {
        TBaseNodeTree* T;
        const TKeptNode& N;
        bool Was;
        ~Leave()
        {
            if (N)
                N->States &= ~vsToggling;
            if (!Was)
                T->DoStateChange(0, tsToggling);
        }
    } leave{this, kept, wasToggling};
    StopCacheValidation();
    // The node's own height and those below it are read whole.
    SettleHeightsToward(Node);
    // Evaluated only when the visible count is about to change, not up front.
    auto shown = [&] { return KnownShown >= 0 ? KnownShown != 0 : FullyVisible(Node); };
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    const TNtAnimationOptions animation = FOptions->FAnimationOptions;
    const TNtAutoOptions autoOptions = FOptions->FAutoOptions;
    const bool above = (paint & toChildrenAbove) != 0;
    const bool advanced = (animation & toAdvancedAnimatedToggle) != 0;
    const bool autoScroll = (autoOptions & toAutoScrollOnExpand) != 0;
    // The animation needs the window on screen; nothing moves without one.
    const bool canAnimate = FUpdateCount == 0 && (animation & toAnimatedToggle) && HandleAllocated() && Showing() && FAnimationDuration > 0;
    bool changed = false;
    bool fullRepaint = false;
    Integer heightDelta = 0;
    // Client height and vertical range are read once, before anything changes, and every layout
    // decision below uses these values.
    const Integer clientHeight = ClientHeight();
    const Integer rangeY = Integer(FRangeY);
    bool fits = false, fitsAll = false, roomAbove = false, rowInView = false;
    // A shown hint is cancelled and pending painting is done first, so that the animation scrolls
    // what is actually on screen.
    auto prepareAnimation = [&] {
        if (HasTreeState(tsHint) && Application)
            Application->CancelHint();
        Update();
    };
    if (Node->States & vsExpanded) {
        const bool allowed = DoCollapsing(Node);
        if (!kept)
            return;
        if (allowed) {
            changed = true;
            // The node's own height minus its total, so zero or negative: the height its children
            // take away. Example: a node of 20 with a total of 100 gives -80.
            heightDelta = Integer(NodeHeight(Node)) - Integer(Node->TotalHeight);
            // No animation while a full collapse runs (tsCollapsing is set by FullCollapse).
            if (canAnimate && !HasTreeState(tsCollapsing)) {
                prepareAnimation();
                const TRect row = GetDisplayRect(Node, NoColumn, false);
                const Integer nodeHeight = Integer(NodeHeight(Node));
                TToggleScrollData data;
                data.Area1 = TRect(0, row.Top, ClientWidth(), row.Bottom);
                if (!above) {
                    // Taken when the range after the collapse would end above the window bottom,
                    // the range is now taller than the window, the view is scrolled, and advanced
                    // animation is on.
                    if (rangeY + FOffsetY + heightDelta < clientHeight && clientHeight < rangeY && FOffsetY != 0 && advanced) {
                        // The end of the tree would come up into the window:
                        // the rows above move down instead, the node with them.
                        data.Direction1 = tsdDown;
                        // Example: client height 300, range 500, offset -250, delta -80: 500 - 250
                        // - 80 = 170 is below 300, so the rows above move down by min(300 - 500 +
                        // 250 + 80, 250) = 130.
                        data.Amount1 = std::min(clientHeight - rangeY - FOffsetY - heightDelta, -FOffsetY);
                        data.Area1.Top = 0;
                        data.Area1.Bottom = std::min(clientHeight, row.Bottom + data.Amount1);
                        fullRepaint = true;
                    } else {
                        data.Direction1 = tsdUp;
                        data.Area1.Top = row.Top + nodeHeight;
                        data.Area1.Bottom = clientHeight;
                        // The rows below the node move up into the space the children leave, at
                        // most to one pixel past the window bottom. Example: row top 100, node
                        // height 20, client height 300, delta -80: the area starts at 120 and
                        // moves up min(80, 181) = 80.
                        data.Amount1 = std::min(-heightDelta, clientHeight - data.Area1.Top + 1);
                    }
                } else if (row.Top < clientHeight) {
                    const Integer childrenHeight = Integer(Node->TotalHeight) - nodeHeight;
                    // True when the children's whole height lies above the window top, the offset
                    // being at most minus that height.
                    const bool scrolledPast = childrenHeight + FOffsetY <= 0;
                    if (!scrolledPast && advanced) {
                        data.Direction1 = tsdUp;
                        data.Area1 = TRect(0, std::max(0, row.Top + heightDelta), ClientWidth(), clientHeight);
                        data.Amount1 = FOffsetY - heightDelta;
                    } else {
                        data.Direction1 = tsdDown;
                        data.Area1 = TRect(0, 0, ClientWidth(), row.Top);
                        // The rows above the node move down by the children's height, capped at
                        // the row's top plus one.
                        data.Amount1 = std::min(childrenHeight, row.Top + 1);
                    }
                }
                // Nothing runs when no direction was chosen or area 1 starts below the window.
                if (data.Direction1 != tsdNone && data.Area1.Top < clientHeight)
                    RunToggleScroll(data);
            }
            // Given the node's own height, or 0 when it is filtered out, with false, where the
            // expanding path passes a difference with true.
            PropagateTotalHeight(Node, IsEffectivelyFiltered(Node) ? 0 : Integer(NodeHeight(Node)), false);
            // Counted before vsExpanded is cleared, since CountVisibleDescendants returns 0 for a
            // collapsed node.
            if (shown())
                FVisibleCount -= CountVisibleDescendants(Node);
            Node->States &= ~vsExpanded;
            DoCollapsed(Node);
            if (!kept)
                return;
            // With toAutoFreeOnCollapse the children are deleted and vsHasChildren is set again,
            // so the next expansion finds a node with children expected but none loaded and calls
            // InitChildren.
            if ((autoOptions & toAutoFreeOnCollapse) && Node->ChildCount > 0) {
                DeleteChildren(Node, false);
                Node->States |= vsHasChildren;
            }
        }
    } else if (const bool allowed = DoExpanding(Node); kept && allowed) {
        changed = true;
        if (!(Node->States & vsInitialized))
            InitNode(Node);
        // A node that expects children but has none loaded gets them here; if InitChildren creates
        // none, the node is not expanded below.
        if ((Node->States & vsHasChildren) && Node->ChildCount == 0)
            InitChildren(Node);
        Cardinal rows = 0;
        if (Node->ChildCount > 0) {
            MeasureChildrenToShow(Node, heightDelta, rows);
            // The room the node's children find decides the animation and
            // the scrolling after it, neither of which an update has.
            if (FUpdateCount == 0) {
                const TRect row = GetDisplayRect(Node, NoColumn, false);
                const Integer nodeHeight = Integer(NodeHeight(Node));
                // fits: node and children fit the window height together; with children above,
                // fitsAll also asks that the range already fills the window.
                fits = nodeHeight + heightDelta <= clientHeight;
                bool roomBelow = false;
                if (above) {
                    fitsAll = fits && rangeY >= clientHeight;
                    // roomAbove: the children fit above the row's top; rowInView: the row's bottom
                    // is inside the window.
                    roomAbove = row.Top - heightDelta >= 0;
                    rowInView = row.Bottom <= clientHeight;
                } else {
                    fitsAll = fits;
                    roomBelow = row.Bottom + heightDelta <= clientHeight;
                }
                // No animation during a full expansion (tsExpanding) or while painting, and none
                // for a row below the window.
                if (canAnimate && row.Top < clientHeight && !HasTreeState(tsExpanding | tsPainting)) {
                    prepareAnimation();
                    TToggleScrollData data;
                    data.Area1 = TRect(0, row.Top, ClientWidth(), clientHeight);
                    if (!above) {
                        // The plain move is used when everything fits below the row, or
                        // auto-scroll or advanced animation is off, or the row starts at or above
                        // the window top.
                        if ((fitsAll && roomBelow) || !autoScroll || !advanced || row.Top <= 0) {
                            // The rows below the node move down.
                            data.Direction1 = tsdDown;
                            data.Area1.Top = row.Top + nodeHeight;
                            // Example: row top 100, node height 20, client height 300, delta 120:
                            // the area 120 to 300 moves down min(180, 120) = 120.
                            data.Amount1 = std::min(data.Area1.Bottom - data.Area1.Top, heightDelta);
                        } else {
                            // The node and the rows above it move up while the
                            // rows below it move down: the children come into view.
                            data.Direction1 = tsdUp;
                            data.Direction2 = tsdDown;
                            data.Area1 = TRect(0, 0, ClientWidth(), row.Top + nodeHeight + 1);
                            data.Area2 = TRect(0, data.Area1.Bottom, ClientWidth(), clientHeight);
                            // Example: row top 200, node 20, client 300, delta 150: area 1 is 0 to
                            // 221 and area 2 is 221 to 300, so Amount1 = min(150 - 79, 201) = 71
                            // and Amount2 = 79; RunToggleScroll then swaps them, 79 being the
                            // larger.
                            data.Amount1 = std::min(heightDelta - (clientHeight - data.Area2.Top), data.Area1.Bottom - nodeHeight);
                            data.Amount2 = clientHeight - data.Area2.Top;
                        }
                    } else if (!advanced || (fitsAll && ((roomAbove && rowInView) || !autoScroll))) {
                        data.Direction1 = tsdUp;
                        data.Area1 = TRect(0, 0, ClientWidth(), row.Top);
                        // Capped at the row's top, the height of what lies above it.
                        data.Amount1 = std::min(heightDelta, row.Top);
                    } else {
                        data.Direction1 = tsdDown;
                        data.Direction2 = tsdUp;
                        data.Area2 = TRect(0, 0, ClientWidth(), row.Top);
                        if (autoScroll) {
                            // With auto-scroll, area 1's amount depends on how the grown range
                            // meets the window; when the range still fits, only area 1 moves, by
                            // the whole height.
                            if (fits && rowInView && clientHeight < rangeY + heightDelta)
                                data.Amount1 = heightDelta < row.Top ? clientHeight - rangeY : std::abs(row.Top - heightDelta);
                            else if (clientHeight < rangeY + heightDelta)
                                data.Amount1 = clientHeight - row.Top - nodeHeight;
                            else {
                                data.Direction2 = tsdNone;
                                data.Amount1 = heightDelta;
                            }
                            if (data.Direction2 != tsdNone) {
                                // When area 1 would move less than one pixel, it is dropped and
                                // only the rows above move, by at most the height.
                                if (data.Amount1 < 1) {
                                    data.Direction1 = tsdNone;
                                    data.Amount2 = std::min(heightDelta, data.Area1.Bottom);
                                } else {
                                    data.Amount2 = std::min(row.Top, heightDelta - data.Amount1);
                                }
                            }
                        } else {
                            // overflow: how far the grown range would pass the window height; only
                            // that part moves the rows above, the rest moves area 1.
                            const Integer overflow = rangeY + heightDelta - clientHeight;
                            data.Amount1 = heightDelta - FOffsetY - std::max(0, overflow);
                            if (overflow > 0)
                                data.Amount2 = std::min(overflow, data.Area2.Bottom);
                            else
                                data.Direction2 = tsdNone;
                        }
                    }
                    // Runs only when area 1 starts at most at the window bottom.
                    if (data.Area1.Top <= clientHeight)
                        RunToggleScroll(data);
                }
                // Sorted after the animation, by the header's sort column and direction, so the
                // children are measured again below.
                if (AutoSortWanted()) {
                    Sort(Node, FHeader->SortColumn(), FHeader->SortDirection(), false);
                    if (!kept)
                        return;
                    // The sort's events may have added or deleted children.
                    MeasureChildrenToShow(Node, heightDelta, rows);
                }
            }
        }
        // A node left with no children (none created, or removed by the sort's handlers) does not
        // become expanded, though the toggle still counts as a change.
        if (Node->ChildCount > 0) {
            Node->States |= vsExpanded;
            // The height is added and the rows counted after vsExpanded is set; the rows go into
            // FVisibleCount only when the node is shown.
            PropagateTotalHeight(Node, heightDelta, true);
            if (shown())
                FVisibleCount += rows;
            DoExpanded(Node);
            if (!kept)
                return;
        }
    }
    // A refused toggle changes nothing and repaints nothing.
    if (!changed)
        return;
    InvalidatePositionCache();
    // Inside an update only the vertical range is refreshed here; scroll bars, scrolling and
    // painting are skipped.
    if (FUpdateCount > 0) {
        // The widest row is measured once, when the update ends.
        UpdateVerticalRange();
        return;
    }
    RequestCacheValidation();
    // A node that ends with no children needs only its own row repainted.
    if (Node->ChildCount == 0) {
        InvalidateNode(Node);
        return;
    }
    UpdateRanges();
    UpdateScrollBars(true);
    // A handler of the scrolling may have freed the node.
    if (!kept) {
        Invalidate();
        return;
    }
    // No scrolling after the toggle during a full expansion or while painting.
    if (!HasTreeState(tsExpanding | tsPainting)) {
        if ((Node->States & vsExpanded) && (autoScroll || above)) {
            if (above) {
                fullRepaint = true;
                // Children above: when everything fits and stays in view, or auto-scroll is off,
                // the view is shifted by the added height.
                if ((fitsAll && roomAbove && rowInView) || !autoScroll) {
                    SetOffsetY(FOffsetY - heightDelta);
                } else if (fits && rowInView) {
                    // Otherwise, when the node fits and its row is in view, the first shown row
                    // inside the node is brought to the window top.
                    if (PDataNode first = GetFirstVisible(Node, true, false))
                        SetOffsetY(FOffsetY - GetDisplayRect(first, NoColumn, false).Top);
                } else {
                    // Too tall, or out of view: the node is scrolled to the window bottom.
                    SetBottomNode(Node);
                }
            } else if (fitsAll) {
                // Children below that fit: the last shown descendant is scrolled into view, and
                // the whole window is repainted only when ScrollIntoView returns true.
                fullRepaint = ScrollIntoView(GetLastVisible(Node, true, false), false, false);
            } else {
                // Too tall to fit: the node goes to the top of the window.
                SetTopNode(Node);
                fullRepaint = true;
            }
        } else if (above) {
            // A collapse with children above: the offset follows the height that was removed.
            SetOffsetY(FOffsetY - heightDelta);
            fullRepaint = true;
        }
    }
    // Otherwise only from the node's row down is repainted, since the rows above it did not move.
    if (fullRepaint || !kept)
        Invalidate();
    else
        InvalidateToBottom(Node);
}

void TBaseNodeTree::SetExpanded(PDataNode Node, bool Value)
{
    // Toggles only on a real change; null and the root are ignored.
    if (Node && Node != FRoot && bool(Node->States & vsExpanded) != Value)
        ToggleNode(Node);
}

void TBaseNodeTree::FullExpand(PDataNode Node)
{
    // Counts are brought up to date first, since the root's TotalCount decides whether there is
    // anything to do: under 2, the call returns at once.
    CatchUpCounts();
    if (FRoot->TotalCount < 2)
        return;
    DoStateChange(tsExpanding);
    // The owner may delete the node, or reload the tree, as it hears the
    // operation start: the expansion then starts from what is left.
    const TKeptNode start(this, Node);
    BeginOperation(okExpand);
    BeginUpdate();
    // End runs on every return: it ends the operation, then the update, then clears tsExpanding.
    struct End {
        TBaseNodeTree* T;
        ~End()
        {
            T->EndOperation(okExpand);
            T->EndUpdate();
            T->DoStateChange(0, tsExpanding);
        }
    } end{this};
    if (start.Freed() || FRoot->FirstChild == nullptr)
        return;
    // With the owner's handlers in the toggles (which may change the tree)
    // each toggle finds out for itself whether its node is shown, and the
    // walk ends when its node or its end is freed.
    const bool watch = OnExpanding || OnExpanded;
    // stopAt: the first next sibling met going up from Node, which follows Node's subtree in
    // document order; the walk stops there. With none, it stays null and the walk runs to the end
    // of the tree.
    PDataNode stopAt = nullptr;
    if (Node) {
        for (PDataNode run = Node; run != FRoot; run = run->Parent)
            if (run->NextSibling) {
                stopAt = run->NextSibling;
                break;
            }
    } else {
        // A null Node means the whole tree, starting at the first top-level node.
        Node = FRoot->FirstChild;
    }
    const TKeptNode stop(this, stopAt, watch);
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    // One pass in document order. Inside the update the heights wait on
    // their way up, so that each toggle costs its own node; whether a node
    // is shown is known from the walk (a level's children are shown when
    // the node above them is shown and expanded), not climbed for.
    PDataNode parent = Node->Parent;
    // The starting level's value is found with one climb; after that the walk keeps it up to date
    // as it goes down and up.
    bool parentShown = parent == FRoot || ((parent->States & vsExpanded) && FullyVisible(parent));
    std::vector<char> levelsAbove;  // parentShown of each level above the current one
    do {
        // A leaf has nothing to show: it is initialised by the walk, never toggled.
        TDataNodeStates states = Node->States;
        // Only collapsed nodes that have or expect children are toggled.
        if (((states & vsHasChildren) || Node->ChildCount > 0) && !(states & vsExpanded)) {
            const TKeptNode toggled(this, Node, watch);
            // Without handlers the walk passes whether the node is shown: visible, with its
            // parent's children shown.
            ToggleNode(Node, watch ? -1 : (states & vsVisible) && parentShown ? 1 : 0);
            // The walk ends when the toggled node or the stop node was freed.
            if (!toggled || stop.Freed())
                return;
            states = Node->States;
        }
        // The next node in document order, initialised as GetNext does; walked
        // here since it runs once for every node of the tree.
        if ((states & vsHasChildren) && Node->ChildCount == 0)
            InitChildren(Node);
        PDataNode next = Node->FirstChild;
        if (next == nullptr) {
            next = Node->NextSibling;
            if (next == nullptr) {
                // Going up: each level left pops one saved value, restoring parentShown for the
                // sibling found. Example: top-level A with one child B: at A true is pushed; at B
                // the climb reaches A, pops true and takes A's next sibling.
                for (PDataNode run = Node->Parent; run != FRoot; run = run->Parent) {
                    if (!levelsAbove.empty()) {
                        parentShown = levelsAbove.back() != 0;
                        levelsAbove.pop_back();
                    }
                    next = run->NextSibling;
                    if (next != nullptr)
                        break;
                }
            }
        } else {
            // Going down: the current value is saved, and the children count as shown only when
            // this node is visible and expanded after its toggle.
            levelsAbove.push_back(parentShown);
            parentShown = parentShown && (Node->States & (vsVisible | vsExpanded)) == (vsVisible | vsExpanded);
        }
        if (next && !(next->States & vsInitialized))
            InitNode(next);
        Node = next;
    } while (Node != nullptr && Node != stop && !FOperationCanceled); // inside its own operation: OperationCanceled
}

void TBaseNodeTree::FullCollapse(PDataNode Node)
{
    CatchUpCounts();
    if (FRoot->TotalCount < 2)
        return;
    // The root stands for the whole tree.
    if (Node == FRoot)
        Node = nullptr;
    DoStateChange(tsCollapsing);
    BeginUpdate();
    struct End {
        TBaseNodeTree* T;
        ~End()
        {
            T->EndUpdate();
            T->DoStateChange(0, tsCollapsing);
        }
    } end{this};
    // The walk starts at the last shown row under Node and moves backwards through nodes without
    // initialising any.
    PDataNode run = GetLastVisibleNoInit(Node, true, false);
    if (run == nullptr)
        return;
    // Whether a node's children are shown, found once per parent: the walk
    // goes backwards, so a parent is collapsed only after all its children,
    // and a deep chain is not climbed for each of its nodes.
    std::unordered_map<PDataNode, bool> childrenShown;
    // Example: for a chain A, B, C with nothing cached, shownUnder(C) climbs C, B and A, then from
    // A down stores whether each shows its children; a later call for C, or for anything below C,
    // stops at the cached entry.
    auto shownUnder = [&](PDataNode Parent) {
        std::vector<PDataNode> climbed;
        bool shown = true;
        for (PDataNode p = Parent; p != FRoot; p = p->Parent) {
            if (auto it = childrenShown.find(p); it != childrenShown.end()) {
                shown = it->second;
                break;
            }
            climbed.push_back(p);
        }
        // From the top down: a level shows its children when it is shown
        // itself, visible and expanded.
        for (auto it = climbed.rbegin(); it != climbed.rend(); ++it) {
            shown = shown && ((*it)->States & (vsVisible | vsExpanded)) == (vsVisible | vsExpanded);
            childrenShown[*it] = shown;
        }
        return shown;
    };
    // With the owner's handlers in the toggles (which may change the tree)
    // each toggle finds out for itself whether its node is shown, and the
    // walk ends when its node or its end is freed.
    const bool watch = OnCollapsing || OnCollapsed;
    const TKeptNode last(this, Node, watch);
    auto collapse = [&](PDataNode N) {
        // Only nodes that are expanded and have children are toggled; the rest are passed over and
        // the walk goes on.
        if ((N->States & (vsExpanded | vsHasChildren)) != (vsExpanded | vsHasChildren))
            return true;
        const TKeptNode toggled(this, N, watch);
        ToggleNode(N, watch ? -1 : (N->States & vsVisible) && shownUnder(N->Parent) ? 1 : 0);
        // False ends the walk: the toggled node, or Node itself, was freed.
        return toggled && !last.Freed();
    };
    // Node itself is not part of the backward walk; it is collapsed last, after all its
    // descendants.
    while (run && run != Node) {
        if (!collapse(run))
            return;
        run = GetPreviousNoInit(run, true);
    }
    if (Node)
        collapse(Node);
}

// ---------------------------------------------------------------- visibility

void TBaseNodeTree::SetVisible(PDataNode Node, bool Value)
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    // Asked before the state is compared, so that what waits keeps its order.
    if (HidingWaits(Node, false, Value))
        return;
    // No change, no work.
    if (bool(Node->States & vsVisible) == Value)
        return;
    StopCacheValidation();
    SettleHeightsToward(Node);
    bool countChanged = false;
    PDataNode parent = Node->Parent;
    if (Value) {
        Node->States |= vsVisible;
        // The parent's height changes only while it is expanded; a collapsed parent's total does
        // not include its children.
        if (parent->States & vsExpanded)
            PropagateTotalHeight(parent, Integer(Node->TotalHeight), true);
        // Rows change only when the path to the node is open: the node itself unless filtered out,
        // plus its shown descendants.
        if (VisiblePath(Node)) {
            FVisibleCount += CountVisibleDescendants(Node) + (IsEffectivelyVisible(Node) ? 1 : 0);
            countChanged = true;
        }
        // A visible, unfiltered node means the parent now has a visible child.
        if (!IsEffectivelyFiltered(Node))
            parent->States &= ~vsAllChildrenHidden;
    } else {
        // Hiding: height and rows are taken off while vsVisible is still set, since
        // IsEffectivelyVisible reads it.
        if (parent->States & vsExpanded)
            PropagateTotalHeight(parent, -Integer(Node->TotalHeight), true);
        if (VisiblePath(Node)) {
            FVisibleCount -= CountVisibleDescendants(Node) + (IsEffectivelyVisible(Node) ? 1 : 0);
            countChanged = true;
        }
        Node->States &= ~vsVisible;
        // Inside an update the parent's flag is marked for later instead of being recomputed on
        // each call.
        if (FUpdateCount > 0)
            DoStateChange(tsUpdateHiddenChildrenNeeded);
        else
            UpdateHiddenChildrenFlag(parent);
    }
    InvalidatePositionCache();
    if (countChanged && FUpdateCount == 0) {
        RequestCacheValidation();
        UpdateScrollBars(true);
        Invalidate();
    }
}

void TBaseNodeTree::SetFiltered(PDataNode Node, bool Value)
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    if (HidingWaits(Node, true, Value))
        return;
    // Initialised before the comparison, since InitNode may change vsFiltered.
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    if (bool(Node->States & vsFiltered) == Value)
        return;
    StopCacheValidation();
    bool countChanged = false;
    const bool showFiltered = (FOptions->FPaintOptions & toShowFilteredNodes) != 0;
    // Measured before the flag changes: a height measured now goes into the
    // totals as they stand, and the same height is taken out or put back
    // (what the measuring's handlers show, hide or filter waits).
    const Integer height = Integer(NodeHeight(Node));
    if (Value) {
        Node->States |= vsFiltered;
        // With filtered nodes shown, filtering changes neither heights nor counts, only the flag.
        if (!showFiltered) {
            // A node still in its own initialisation and without children is passed with 0 and
            // false instead of a height difference.
            if ((Node->States & vsInitializing) && !(Node->States & vsHasChildren))
                PropagateTotalHeight(Node, 0, false);
            else
                PropagateTotalHeight(Node, -height, true);
            // The node's own row leaves the count; its descendants keep theirs.
            if (FullyVisible(Node)) {
                --FVisibleCount;
                countChanged = true;
            }
        }
        if (FUpdateCount > 0)
            DoStateChange(tsUpdateHiddenChildrenNeeded);
        else
            UpdateHiddenChildrenFlag(Node->Parent);
    } else {
        Node->States &= ~vsFiltered;
        if (!showFiltered) {
            PropagateTotalHeight(Node, height, true);
            if (FullyVisible(Node)) {
                ++FVisibleCount;
                countChanged = true;
            }
        }
        // Unfiltering a visible node gives the parent a visible child.
        if (Node->States & vsVisible)
            Node->Parent->States &= ~vsAllChildrenHidden;
    }
    InvalidatePositionCache();
    if (countChanged && FUpdateCount == 0) {
        RequestCacheValidation();
        UpdateScrollBars(true);
        Invalidate();
    }
}

void TBaseNodeTree::SetVisiblePath(PDataNode Node, bool Value)
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    if (Value)
        OpenPathTo(Node, false);
}

bool TBaseNodeTree::OpenPathTo(PDataNode Node, bool Show)
{
    // The owner may delete, move or reload nodes in the events an expansion
    // raises: after each one the node is checked, and so is the parent just
    // expanded; when that parent is gone the walk starts again from the node
    // (a bounded number of times: an owner could free one on every turn).
    const TKeptNode kept(this, Node);
    int walks = 0;
    PDataNode run = Node->Parent;
    while (run != FRoot && run != nullptr) {
        // A parent already expanded, and visible when Show is asked, is passed over.
        if ((run->States & vsExpanded) && (!Show || (run->States & vsVisible))) {
            run = run->Parent;
            continue;
        }
        const TKeptNode keptRun(this, run);
        if (!(run->States & vsExpanded))
            ToggleNode(run);
        if (!kept)
            return false;
        // With Show, a parent that is still hidden is made visible after its expansion.
        if (keptRun && Show && !(run->States & vsVisible)) {
            SetVisible(run, true);
            if (!kept)
                return false;
        }
        // When the parent just handled was freed, the walk restarts from Node's current parent.
        if (keptRun)
            run = run->Parent;
        else if (++walks > 64)
            break;
        else
            run = Node->Parent;
    }
    return true;
}

void TBaseNodeTree::SetFullyVisible(PDataNode Node, bool Value)
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter");
    const TKeptNode kept(this, Node);
    SetVisible(Node, Value);
    // The path is opened only when making the node visible and it survived SetVisible's handlers.
    if (Value && kept)
        OpenPathTo(Node, true);
}

// ---------------------------------------------------------------- visible walks

PDataNode TBaseNodeTree::GetVisibleParent(PDataNode Node, bool IncludeFiltered) const
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    PDataNode result = Node->Parent;
    // Climbs past ancestors that are not fully visible and, unless IncludeFiltered, past
    // filtered-out ones; returns the root when none qualifies.
    while (result != FRoot && (!FullyVisible(result) || (!IncludeFiltered && IsEffectivelyFiltered(result))))
        result = result->Parent;
    return result;
}

PDataNode TBaseNodeTree::GetNextVisibleSiblingNoInit(PDataNode Node, bool IncludeFiltered) const
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    // Raw sibling links: nothing is initialised on the way.
    do
        Node = Node->NextSibling;
    while (Node && (!(Node->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(Node))));
    return Node;
}

PDataNode TBaseNodeTree::GetNextVisibleSibling(PDataNode Node, bool IncludeFiltered)
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    // The same test as the raw form, but each step goes through GetNextSibling instead of the
    // link.
    do
        Node = GetNextSibling(Node);
    while (Node && (!(Node->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(Node))));
    return Node;
}

PDataNode TBaseNodeTree::GetPreviousVisibleSiblingNoInit(PDataNode Node, bool IncludeFiltered) const
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    do
        Node = Node->PrevSibling;
    while (Node && (!(Node->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(Node))));
    return Node;
}

PDataNode TBaseNodeTree::GetPreviousVisibleSibling(PDataNode Node, bool IncludeFiltered)
{
    TREE_ASSERT(Node && Node != FRoot, "Invalid parameter.");
    do
        Node = GetPreviousSibling(Node);
    while (Node && (!(Node->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(Node))));
    return Node;
}

PDataNode TBaseNodeTree::GetFirstVisibleChild(PDataNode Node, bool IncludeFiltered)
{
    // A null Node means the root; the first child is kept when it passes, otherwise the search
    // goes on among its siblings.
    PDataNode c = GetFirstChild(Node == nullptr ? FRoot : Node);
    if (c && (!(c->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(c))))
        c = GetNextVisibleSibling(c, IncludeFiltered);
    return c;
}

PDataNode TBaseNodeTree::GetFirstVisibleChildNoInit(PDataNode Node, bool IncludeFiltered) const
{
    PDataNode c = GetFirstChildNoInit(Node == nullptr ? FRoot : Node);
    if (c && (!(c->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(c))))
        c = GetNextVisibleSiblingNoInit(c, IncludeFiltered);
    return c;
}

PDataNode TBaseNodeTree::GetLastVisibleChild(PDataNode Node, bool IncludeFiltered)
{
    PDataNode c;
    // For a node other than the root, its children count only when it is fully visible and
    // expanded.
    if (Node == nullptr || Node == FRoot)
        c = GetLastChild(FRoot);
    else
        c = (FullyVisible(Node) && (Node->States & vsExpanded)) ? GetLastChild(Node) : nullptr;
    if (c && (!(c->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(c))))
        c = GetPreviousVisibleSibling(c, IncludeFiltered);
    // Only the result is initialised, not the siblings passed over.
    if (c && !(c->States & vsInitialized))
        InitNode(c);
    return c;
}

PDataNode TBaseNodeTree::GetLastVisibleChildNoInit(PDataNode Node, bool IncludeFiltered) const
{
    PDataNode c;
    if (Node == nullptr || Node == FRoot)
        c = FRoot->LastChild;
    else
        c = (FullyVisible(Node) && (Node->States & vsExpanded)) ? Node->LastChild : nullptr;
    if (c && (!(c->States & vsVisible) || (!IncludeFiltered && IsEffectivelyFiltered(c))))
        c = GetPreviousVisibleSiblingNoInit(c, IncludeFiltered);
    return c;
}

PDataNode TBaseNodeTree::GetFirstVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove, bool IncludeFiltered) const
{
    if (Node == nullptr)
        Node = FRoot;
    // A node without vsHasChildren gives null even when children are linked.
    if (!(Node->States & vsHasChildren) || Node->FirstChild == nullptr)
        return nullptr;
    PDataNode r = Node->FirstChild;
    // Children above: the first row is the deepest first visible child down expanded nodes; when a
    // level has no visible child, its parent is the first row, or null at the top level.
    if (ConsiderChildrenAbove && (FOptions->FPaintOptions & toChildrenAbove)) {
        for (;;) {
            if (!(r->States & vsVisible)) {
                if (r->NextSibling)
                    r = r->NextSibling;
                else
                    return r->Parent == FRoot ? nullptr : r->Parent;
            } else if ((r->States & vsExpanded) && r->FirstChild) {
                r = r->FirstChild;
            } else {
                break;
            }
        }
    } else {
        // Otherwise hidden nodes are skipped forward, climbing to an ancestor's next sibling when
        // a level runs out.
        while (r && !(r->States & vsVisible)) {
            if (r->NextSibling)
                r = r->NextSibling;
            else {
                PDataNode up = r->Parent;
                r = nullptr;
                while (up != FRoot) {
                    if (up->NextSibling) {
                        r = up->NextSibling;
                        break;
                    }
                    up = up->Parent;
                }
            }
        }
    }
    // A filtered-out result is replaced by the next shown row.
    if (r && !IncludeFiltered && IsEffectivelyFiltered(r))
        r = GetNextVisibleNoInit(r, true);
    return r;
}

PDataNode TBaseNodeTree::GetFirstVisible(PDataNode Node, bool ConsiderChildrenAbove, bool IncludeFiltered)
{
    if (Node == nullptr)
        Node = FRoot;
    if (Node != FRoot && !(Node->States & vsInitialized))
        InitNode(Node);
    // Children are created first, so the raw search below finds them.
    if ((Node->States & vsHasChildren) && Node->ChildCount == 0)
        InitChildren(Node);
    PDataNode r = GetFirstVisibleNoInit(Node, ConsiderChildrenAbove, true);
    if (r && !(r->States & vsInitialized))
        InitNode(r);
    if (r && !IncludeFiltered && IsEffectivelyFiltered(r))
        r = GetNextVisible(r, true);
    return r;
}

PDataNode TBaseNodeTree::GetNextVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove) const
{
    return NextVisibleNoInit(Node, ConsiderChildrenAbove, false);
}

// KnownShown: Node itself is shown (visible, its ancestors expanded), as
// in a walk over the shown rows; that spares the walk up to the root.
PDataNode TBaseNodeTree::NextVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove, bool KnownShown) const
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    const TDataNodeStates notARow = (FOptions->FPaintOptions & toShowFilteredNodes) ? TDataNodeStates(0) : TDataNodeStates(vsFiltered);
    // In normal order the next row comes from NextShownRow, starting at the node or, when it is
    // hidden, at its nearest fully visible ancestor.
    if (!(ConsiderChildrenAbove && (FOptions->FPaintOptions & toChildrenAbove))) {
        if (!KnownShown && !FullyVisible(Node))
            Node = GetVisibleParent(Node, true);
        return Node == FRoot ? nullptr : NextShownRow(Node, notARow);
    }
    // Children above: a parent comes after its children, so the next row is the deepest first
    // visible child down the next visible sibling, or, after the last sibling, the parent.
    for (;;) {
        PDataNode candidate = nullptr;
        if (Node->NextSibling) {
            PDataNode s = Node->NextSibling;
            if (!(s->States & vsVisible)) {
                Node = s;
                continue;
            }
            while ((s->States & vsExpanded) && s->FirstChild && (s->FirstChild->States & vsVisible))
                s = s->FirstChild;
            candidate = s;
        } else {
            PDataNode s = Node->Parent;
            if (s == FRoot)
                return nullptr;
            if (!(s->States & vsVisible)) {
                Node = s;
                continue;
            }
            candidate = s;
        }
        // A candidate that is no row (filtered out while filtered nodes are hidden) becomes the
        // new start and the search goes on.
        if (!(candidate->States & notARow))
            return candidate;
        Node = candidate;
    }
}

PDataNode TBaseNodeTree::GetNextVisible(PDataNode Node, bool ConsiderChildrenAbove)
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    // Children asked for on the way: an expanded node gets them before the walk descends.
    if ((Node->States & vsExpanded) && (Node->States & vsHasChildren) && Node->ChildCount == 0)
        InitChildren(Node);
    PDataNode result = GetNextVisibleNoInit(Node, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetPreviousVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove) const
{
    if (Node == nullptr)
        return nullptr;
    TREE_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
    const bool above = ConsiderChildrenAbove && (FOptions->FPaintOptions & toChildrenAbove);
    for (;;) {
        PDataNode candidate = nullptr;
        // For a shown node in normal order: the last shown row under the previous visible sibling,
        // or that sibling, or the parent; with children above: its last visible child, or the
        // nearest previous visible sibling of the node or an ancestor.
        if (FullyVisible(Node)) {
            if (above) {
                PDataNode run = Node;
                if ((run->States & vsExpanded) && run->LastChild) {
                    run = run->LastChild;
                    while (run && !(run->States & vsVisible))
                        run = run->PrevSibling;
                    candidate = run;
                }
                if (candidate == nullptr) {
                    for (PDataNode up = Node; up != FRoot; up = up->Parent) {
                        PDataNode sib = up->PrevSibling;
                        while (sib && !(sib->States & vsVisible))
                            sib = sib->PrevSibling;
                        if (sib) {
                            candidate = sib;
                            break;
                        }
                    }
                }
            } else {
                PDataNode s = Node->PrevSibling;
                while (s && !(s->States & vsVisible))
                    s = s->PrevSibling;
                if (s) {
                    PDataNode last = GetLastVisibleNoInit(s, true, true);
                    candidate = last ? last : s;
                } else {
                    candidate = Node->Parent == FRoot ? nullptr : Node->Parent;
                }
            }
        } else {
            // A hidden node: the last shown row under its nearest fully visible ancestor, or that
            // ancestor itself.
            PDataNode p = GetVisibleParent(Node, true);
            if (p == FRoot)
                p = nullptr;
            PDataNode last = p ? GetLastVisibleNoInit(p, true, false) : nullptr;
            candidate = last ? last : p;
        }
        // Filtered-out candidates are stepped over one at a time.
        if (candidate == nullptr || !IsEffectivelyFiltered(candidate))
            return candidate;
        Node = candidate;
    }
}

PDataNode TBaseNodeTree::GetPreviousVisible(PDataNode Node, bool ConsiderChildrenAbove)
{
    PDataNode result = GetPreviousVisibleNoInit(Node, ConsiderChildrenAbove);
    if (result && !(result->States & vsInitialized))
        InitNode(result);
    return result;
}

PDataNode TBaseNodeTree::GetLastVisibleNoInit(PDataNode Node, bool ConsiderChildrenAbove, bool IncludeFiltered) const
{
    // The deepest last shown descendant: down the last visible children of expanded nodes.
    PDataNode start = Node == nullptr ? FRoot : Node;
    // Children above: the last node in document order under Node, stepped back until one is fully
    // visible and, if asked, not filtered out.
    if (ConsiderChildrenAbove && (FOptions->FPaintOptions & toChildrenAbove)) {
        PDataNode r = GetLastNoInit(Node, true);
        while (r && r != Node && (!FullyVisible(r) || (!IncludeFiltered && IsEffectivelyFiltered(r))))
            r = GetPreviousNoInit(r, true);
        return r == Node ? nullptr : r;
    }
    // A collapsed node shows no children.
    if (start != FRoot && !(start->States & vsExpanded))
        return nullptr;
    PDataNode r = nullptr;
    PDataNode parent = start;
    for (;;) {
        PDataNode c = parent->LastChild;
        while (c && !(c->States & vsVisible))
            c = c->PrevSibling;
        if (c == nullptr)
            break;
        r = c;
        if (!(c->States & vsExpanded))
            break;
        parent = c;
    }
    // A filtered-out result is stepped back in document order to the nearest fully visible,
    // unfiltered node, but not to start itself.
    if (r && !IncludeFiltered && IsEffectivelyFiltered(r)) {
        while (r && r != start && (IsEffectivelyFiltered(r) || !FullyVisible(r)))
            r = GetPreviousNoInit(r, false);
        if (r == start || r == FRoot)
            r = nullptr;
    }
    return r;
}

PDataNode TBaseNodeTree::GetLastVisible(PDataNode Node, bool ConsiderChildrenAbove, bool IncludeFiltered)
{
    PDataNode result = GetLastVisibleNoInit(Node, ConsiderChildrenAbove, IncludeFiltered);
    // Initialises the result and every uninitialised ancestor up to Node or the root.
    for (PDataNode run = result; run && run != FRoot && run != Node; run = run->Parent)
        if (!(run->States & vsInitialized))
            InitNode(run);
    return result;
}

// ---------------------------------------------------------------- line image

Integer TBaseNodeTree::BuildLineImage(PDataNode Node, TLineImage& LineImage)
{
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    // One column per ancestor level, plus one for the top level when toShowRoot is on. Example: a
    // grandchild of a top-level node, with toShowRoot, gets 1 + 2 = 3 columns.
    Integer indent = (paint & toShowRoot) ? 1 : 0;
    // Counted on the way up and returned whether or not lines are drawn.
    Integer selectedAncestors = 0;
    for (PDataNode run = Node->Parent; run != FRoot; run = run->Parent) {
        ++indent;
        if (run->States & vsSelected)
            ++selectedAncestors;
    }
    LineImage.assign(std::size_t(std::max(indent, 0)), ltNone);
    const Integer pos = indent - 1;
    // Without tree lines, or when themed and toHideTreeLinesIfThemed is on, the columns stay
    // ltNone.
    if (!(paint & toShowTreeLines) || ((paint & toHideTreeLinesIfThemed) && HasTreeState(tsUseThemes)))
        return selectedAncestors;
    if (paint & toChildrenAbove) {
        if (pos >= 0) {
            // Children above: the node's own column joins upwards to previous siblings and
            // downwards to later siblings or, below the top level, the parent row beneath.
            const bool more = Node->Parent != FRoot || HasVisibleNextSibling(Node);
            LineImage[std::size_t(pos)] = HasVisiblePreviousSibling(Node) ? (more ? ltTopDownRight : ltTopRight) : (more ? ltBottomRight : ltRight);
            Integer p = pos - 1;
            for (PDataNode run = Node->Parent; run != FRoot && p >= 0; run = run->Parent, --p)
                LineImage[std::size_t(p)] = HasVisiblePreviousSibling(run) ? ltTopDown : ltNone;
        }
        return selectedAncestors;
    }
    PDataNode run = Node;
    if (Node->Parent != FRoot) {
        // The node's own column: ltTopDownRight when a visible sibling follows, else ltTopRight.
        LineImage[std::size_t(indent - 1)] = HasVisibleNextSibling(Node) ? ltTopDownRight : ltTopRight;
        run = Node->Parent;
        Integer p = indent - 2;
        // Each ancestor column below the top level carries a vertical line only while that
        // ancestor has a visible sibling after it.
        while (run->Parent != FRoot) {
            if (p >= 0)
                LineImage[std::size_t(p)] = HasVisibleNextSibling(run) ? ltTopDown : ltNone;
            --p;
            run = run->Parent;
        }
    }
    // The top-level column: for a top-level node its piece depends on being first or last visible;
    // for a deeper node it is a vertical line when its top-level ancestor has a visible sibling
    // after it.
    if ((paint & toShowRoot) && !LineImage.empty()) {
        if (run == Node) {
            if (IsFirstVisibleChild(FRoot, Node))
                LineImage[0] = IsLastVisibleChild(FRoot, Node) ? ltRight : ltBottomRight;
            else
                LineImage[0] = IsLastVisibleChild(FRoot, Node) ? ltTopRight : ltTopDownRight;
        } else {
            LineImage[0] = HasVisibleNextSibling(run) ? ltTopDown : ltNone;
        }
    }
    return selectedAncestors;
}

// ---------------------------------------------------------------- unlinking

void TBaseNodeTree::InternalDisconnectNode(PDataNode Node, bool KeepFocus, bool Reindex, bool ParentClearing)
{
    TREE_ASSERT(Node && Node != FRoot, "Node must neither be nil nor the root node.");
    // The node leaves its parent: no count or height may wait on the way it
    // had, and its own count is taken off whole.
    CatchUpCounts();
    CatchUpHeights();
    if (Node == FFocusedNode && !KeepFocus) {
        // Reported once the node is gone (ReportFocusLost): the owner's
        // handler must not find it half unlinked.
        FFocusedNode = nullptr;
        FFocusLostPending = true;
    }
    if (Node == FRangeAnchor)
        ResetRangeAnchor();
    PDataNode parent = Node->Parent;
    // The parent's flag is left alone when ParentClearing is set.
    if (parent != FRoot && !ParentClearing) {
        if (FUpdateCount > 0)
            DoStateChange(tsUpdateHiddenChildrenNeeded);
        else
            UpdateHiddenChildrenFlag(parent);
    }
    // A node already marked vsDeleting returns here, before any count or link changes.
    if (Node->States & vsDeleting)
        return;
    ++FOrderStamp;
    Node->States &= ~vsChecking;
    // Shown state and rows are read before any link or count changes.
    const bool wasShown = FullyVisible(Node);
    const Cardinal rows = CountVisibleDescendants(Node) + (IsEffectivelyVisible(Node) ? 1 : 0);
    // The node keeps the index it had among its siblings (the owner reads it
    // as the node is freed); the siblings after it move up.
    if (Node->NextSibling == nullptr)
        NumberWaitingChildren(parent);
    else if (Reindex)
        NoteIndexGap(parent, Node);
    --parent->ChildCount;
    const bool adjustHeight = (parent->States & vsExpanded) && (Node->States & vsVisible);
    // With the last child gone, the parent loses vsHasChildren and vsAllChildrenHidden and, unless
    // it is the root, vsExpanded.
    if (parent->ChildCount == 0) {
        Node->Index = 0;
        ForgetIndexRepair(parent);
        parent->States &= ~(vsAllChildrenHidden | vsHasChildren);
        if (parent != FRoot)
            parent->States &= ~vsExpanded;
    }
    PropagateTotalCount(parent, -Integer(Node->TotalCount), true);
    if (adjustHeight)
        PropagateTotalHeight(parent, -Integer(Node->TotalHeight), true);
    if (wasShown)
        FVisibleCount -= std::min(rows, FVisibleCount);
    // The sibling links close over the node; the node keeps its own links and parent.
    if (Node->PrevSibling)
        Node->PrevSibling->NextSibling = Node->NextSibling;
    else
        parent->FirstChild = Node->NextSibling;
    if (Node->NextSibling) {
        Node->NextSibling->PrevSibling = Node->PrevSibling;
    } else {
        parent->LastChild = Node->PrevSibling;
    }
}
