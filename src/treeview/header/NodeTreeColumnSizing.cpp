// Column sizing: the auto-size column, spring columns, fitting columns to
// their content, spreading a width change over a range of columns, and the
// tree's reaction to every width change.

#include <cmath>

#include "platform/ImageList.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

// ---------------------------------------------------------------- auto-size and springs

void TNodeTreeColumns::FitAutoSizeColumn(TColumnIndex, bool Force)
{
    if (Count() == 0)
        return;
    TBaseNodeTree* tree = FHeader->Treeview();
    TColumnIndex index = FHeader->FAutoSizeIndex;
    if (!IsValidColumn(index))
        index = Count() - 1;
    // Before the window handle exists the client width is not known, so the control's outer width
    // is used instead.
    Integer w = tree->HandleAllocated() ? tree->ClientWidth() : tree->Width();
    // Every visible column except the auto-size one is subtracted. Hidden columns take no room.
    // Example: client width 500 with other visible columns of 120 and 200 leaves 180.
    for (Integer i = 0; i < Count(); ++i)
        if (i != index && (Items(i)->FOptions & coVisible))
            w -= Items(i)->FWidth;
    TNodeTreeColumn* column = Items(index);
    // The limits can win over the leftover room, so the columns may end up wider or narrower than
    // the client area. Example: 180 with a maximum of 150 gives 150.
    w = std::max(std::min(w, column->FMaxWidth), column->FMinWidth);
    // Force skips the no-change shortcut, so the layout and the tree's reaction run even when the
    // width already matches.
    if (!Force && w == column->FWidth)
        return;
    // Under hoAutoResize, SetWidth does not store a width for the auto-size column. So the field
    // is written here directly, and the layout and DoColumnResize follow by hand.
    column->FWidth = w;
    RecomputeLayout(false);
    tree->DoColumnResize(index);
}

void TNtHeader::ApplySpringResize()
{
    // Spreads the change in header strip width since the last call evenly over the visible spring
    // columns. Each column carries its fractional pixel in FSpringRest so that rounding is made up
    // on later calls.
    const Integer stripWidth = FOwner->FHeaderRect.Width();
    // FLastWidth of zero means no earlier width is known, so that call only records the current
    // width.
    if ((FOptions & hoAutoSpring) && FLastWidth != 0) {
        const float delta = float(stripWidth - FLastWidth);
        const Integer sign = delta >= 0 ? 1 : -1;
        if (delta != 0) {
            float rest = std::fabs(delta);
            Integer n = 0;
            for (Integer i = 0; i < FColumns->Count(); ++i)
                if ((FColumns->Items(i)->FOptions & (coAutoSpring | coVisible)) == (coAutoSpring | coVisible))
                    ++n;
            if (n > 0) {
                // Example: the strip grows by 5 with 2 spring columns, so share is 2.5. A column
                // whose rest is 0 gets 2 pixels and keeps 0.5. On the next growth of 5 it gets 3
                // (0.5 + 2.5) and keeps 0.
                const float share = rest / float(n);
                for (Integer i = 0; i < FColumns->Count() && rest >= 0; ++i) {
                    TNodeTreeColumn* c = FColumns->Items(i);
                    if ((c->FOptions & (coAutoSpring | coVisible)) != (coAutoSpring | coVisible))
                        continue;
                    const float r = c->FSpringRest + share;
                    if (r >= 1)
                        c->SetWidth(c->FWidth + sign * Integer(std::trunc(r)));
                    c->FSpringRest = r - std::trunc(r);
                    rest -= share;
                }
            }
        }
    }
    // The width is recorded on every call, even with hoAutoSpring off, so turning springs on later
    // measures from the current strip width.
    FLastWidth = stripWidth;
}

// ---------------------------------------------------------------- fitting to content

void TNtHeader::AutoFitColumns(bool Animated, TSmartAutoFitType SmartAutoFitType, Integer RangeStartCol, Integer RangeEndCol)
{
    // The range is in display positions. A negative start means position 0, and a negative end
    // means the last position. An end beyond the columns is cut to the last position.
    if (RangeStartCol < 0)
        RangeStartCol = 0;
    if (RangeEndCol < 0)
        RangeEndCol = FColumns->Count() - 1;
    else
        RangeEndCol = std::min(RangeEndCol, FColumns->Count() - 1);
    if (RangeStartCol > RangeEndCol)
        return;
    // The local object's destructor closes the operation bracket, so it ends even when a handler
    // throws.
    FOwner->BeginOperation(okAutoFitColumns);
    struct End {
        TBaseNodeTree* T;
        ~End() { T->EndOperation(okAutoFitColumns); }
    } end{FOwner};
    if (FOwner->OnBeforeAutoFitColumns)
        FOwner->OnBeforeAutoFitColumns(this, SmartAutoFitType);
    // The columns of the range, by identity: a handler may delete columns
    // (a deleted one is not fitted, nor the one that takes its index) or
    // move them; each is found again after every event.
    std::vector<Integer> ids;
    // The bound is checked against the current count again, because the before-handler may have
    // deleted columns.
    for (Integer p = RangeStartCol; p <= std::min(RangeEndCol, FColumns->Count() - 1); ++p) {
        const TColumnIndex column = FColumns->ColumnFromPosition(TColumnPosition(p));
        if (FColumns->IsValidColumn(column))
            ids.push_back(FColumns->Items(column)->ID());
    }
    // Turns a column ID back into its current index, or NoColumn once the column is gone.
    auto indexOf = [this](Integer Id) {
        const TCollectionItem* item = FColumns->FindItemID(Id);
        return item ? TColumnIndex(item->Index()) : NoColumn;
    };
    for (const Integer id : ids) {
        TColumnIndex column = indexOf(id);
        if (column < 0)
            continue;
        const TNodeTreeColumn* c = FColumns->Items(column);
        // Only columns that are both visible and resizable are fitted.
        if ((c->FOptions & (coResizable | coVisible)) != (coResizable | coVisible))
            continue;
        TSmartAutoFitType type = SmartAutoFitType;
        // The per-column handler can veto the column or change its smart type. After it, a
        // cancelled operation or a deleted column skips the column.
        if (!DoBeforeAutoFitColumn(column, type) || FOwner->OperationCanceled() || (column = indexOf(id)) < 0)
            continue;
        // Smart measuring takes only the rows in view. smaUseColumnOption asks for it only on
        // columns that carry coSmartResize.
        const bool useSmart = type == smaAllColumns || (type == smaUseColumnOption && (FColumns->Items(column)->FOptions & coSmartResize));
        const Integer newWidth = FOwner->GetMaxColumnWidth(column, useSmart);
        // Measuring runs handlers too, so the column's index is looked up again before the resize,
        // and once more after it.
        if ((column = indexOf(id)) < 0)
            continue;
        if (Animated)
            FColumns->AnimatedResize(column, newWidth);
        else
            FColumns->Items(column)->SetWidth(newWidth);
        if ((column = indexOf(id)) >= 0)
            DoAfterAutoFitColumn(column);
    }
    if (FOwner->OnAfterAutoFitColumns)
        FOwner->OnAfterAutoFitColumns(this);
}

Integer TBaseNodeTree::GetMaxColumnWidth(TColumnIndex Column, bool UseSmartColumnWidth)
{
    TNodeTreeColumns* columns = FHeader->Columns();
    // A cancelled operation returns the column's current width (0 for an invalid column) without
    // walking any nodes.
    if (OperationCanceled())
        return columns->IsValidColumn(Column) ? columns->Items(Column)->Width() : 0;
    Integer result = 0;
    // The removal counter taken before the handler shows afterwards whether the handler deleted
    // any column.
    const Cardinal removedBefore = columns->RemovedCount();
    BeginOperation(okGetMaxColumnWidth);
    struct End {
        TBaseNodeTree* T;
        ~End() { T->EndOperation(okGetMaxColumnWidth); }
    } end{this};
    // The events' handlers may delete columns: the column measured may be gone.
    if (OnBeforeGetMaxColumnWidth)
        OnBeforeGetMaxColumnWidth(FHeader.get(), Column, UseSmartColumnWidth);
    // After any deletion a real column gives 0, since its index may now name another column.
    // NoColumn is still measured.
    if (columns->RemovedCount() != removedBefore && Column != NoColumn)
        return 0;
    // Each image kind reserves its width plus a 2-pixel gap.
    const Integer stateW = FStateImages ? FStateImages->Width() + 2 : 0;
    const Integer checkW = FCheckImages ? FCheckImages->Width() + 2 : 0;
    // Smart measuring starts at the top node in view. Otherwise the walk starts at the first
    // visible node and covers every visible node.
    PDataNode node = UseSmartColumnWidth ? TopNode() : GetFirstVisible(nullptr, true);
    const bool isMain = Column == FHeader->MainColumn();
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    Integer indent = 0;
    bool withCheck = false;
    // Only the main column carries the tree indent and check boxes. Example: with FIndent 18, a
    // node at level 2 gives 54 with toShowRoot, 36 without it, and always 18 with toFixedIndent.
    if (isMain && node) {
        if (paint & toFixedIndent)
            indent = Integer(FIndent);
        else if (paint & toShowRoot)
            indent = Integer(GetNodeLevel(node) + 1) * Integer(FIndent);
        else
            indent = Integer(GetNodeLevel(node)) * Integer(FIndent);
        withCheck = (FOptions->FMiscOptions & toCheckSupport) && FCheckImages;
    }
    indent += FMargin;
    PDataNode stop = nullptr;
    if (UseSmartColumnWidth) {
        PDataNode bottom = BottomNode();
        // The walk stops at the node after the bottom one. With no bottom node, stop stays null
        // and the walk runs to the last visible node.
        stop = bottom ? GetNextVisible(bottom, true) : nullptr;
    }
    bool imagesSeen = false;
    while (node && !OperationCanceled()) {
        Integer x = indent;
        if (withCheck && node->CheckType != ctNone)
            x += checkW;
        // Once one node has had a normal image, every later node reserves image width without
        // asking HasImage again.
        if (FImages && (imagesSeen || HasImage(node, ikNormal, Column))) {
            x += FImages->Width() + 2;
            imagesSeen = true;
        }
        if (FStateImages && HasImage(node, ikState, Column))
            x += stateW;
        x += GetNodeWidth(node, Column) + GetNodeExtraWidth(node, Column) + DoGetCellContentMargin(node, Column, ccmtAllSides).X;
        result = std::max(result, x);
        PDataNode next = GetNextVisible(node, true);
        if (next == stop || next == nullptr)
            break;
        // The indent follows the level difference between consecutive visible nodes rather than
        // recomputing each node's level.
        if (isMain && !(paint & toFixedIndent))
            indent += CountLevelDifference(node, next) * Integer(FIndent);
        node = next;
    }
    // One more pixel is added for the vertical grid line.
    if (paint & toShowVertGridLines)
        result += 1;
    if (OnAfterGetMaxColumnWidth)
        OnAfterGetMaxColumnWidth(FHeader.get(), Column, result);
    return result;
}

// ---------------------------------------------------------------- spreading a change

Integer TNtHeader::ResizeColumns(Integer ChangeBy, TColumnIndex RangeStartCol, TColumnIndex RangeEndCol, TNtColumnOptions Options)
{
    // Spreads ChangeBy pixels over the columns with indexes RangeStartCol to RangeEndCol that
    // carry every bit of Options, within their width limits. Returns the signed change actually
    // made. A zero change or an empty collection does nothing.
    if (ChangeBy == 0 || FColumns->Count() == 0)
        return 0;
    RangeStartCol = std::max(RangeStartCol, 0);
    RangeEndCol = std::min(RangeEndCol, FColumns->Count() - 1);
    if (RangeStartCol > RangeEndCol)
        return 0;
    const bool grow = ChangeBy > 0;
    const Integer sign = grow ? 1 : -1;
    // Leftover single pixels are handed out from start: from the range start when growing, and
    // from the range end when shrinking.
    const Integer start = grow ? RangeStartCol : RangeEndCol;
    const Integer n = RangeEndCol - RangeStartCol + 1;
    // The spread works on local copies of the widths and of the limit in the direction of change
    // (maximum when growing, minimum when shrinking). Columns are touched only at the end.
    std::vector<Integer> widths(static_cast<size_t>(n), 0), limits(static_cast<size_t>(n), 0);
    auto column = [&](Integer i) { return FColumns->Items(RangeStartCol + i); };
    auto qualifies = [&](Integer i) { return (column(i)->FOptions & Options) == Options; };
    for (Integer i = 0; i < n; ++i) {
        widths[size_t(i)] = column(i)->FWidth;
        limits[size_t(i)] = grow ? column(i)->FMaxWidth : column(i)->FMinWidth;
    }
    // A column takes part while it qualifies and still has room before its limit.
    auto canMove = [&](Integer i) { return qualifies(i) && (grow ? widths[size_t(i)] < limits[size_t(i)] : widths[size_t(i)] > limits[size_t(i)]); };
    Integer remaining = std::abs(ChangeBy);
    for (;;) {
        const Integer before = remaining;
        Integer room = 0, count = 0;
        // Totals the room of the movable columns. Limits are lowered only when shrinking while the
        // header scales and the room falls short.
        for (;;) {
            room = 0;
            count = 0;
            for (Integer i = 0; i < n; ++i)
                if (canMove(i)) {
                    room += std::abs(limits[size_t(i)] - widths[size_t(i)]);
                    ++count;
                }
            if (room >= std::abs(ChangeBy) || grow || !(FStates & hsScaling))
                break;
            // Shrinking under the constraints may go below the minimum widths.
            Integer widest = -1;
            // Each round lowers the minimum of the widest qualifying column whose limit is above
            // 10 by a tenth, in integers (50 becomes 45), then counts the room again. The loop
            // ends when the room suffices or no limit above 10 is left.
            for (Integer i = 0; i < n; ++i)
                if (qualifies(i) && limits[size_t(i)] > 10 && (widest < 0 || widths[size_t(i)] > widths[size_t(widest)]))
                    widest = i;
            if (widest < 0)
                break;
            limits[size_t(widest)] -= limits[size_t(widest)] / 10;
        }
        // With no movable column left, the rest of the change is dropped.
        if (count == 0)
            break;
        // A change larger than the room is cut to the room, and remaining becomes the part that
        // can still be placed in this round.
        const Integer amount = std::min(remaining, room);
        remaining = amount;
        // Example: 7 pixels over 3 movable columns gives 2 each, and 1 pixel is left for the pass
        // below.
        const Integer per = amount / count;
        if (per > 0) {
            for (Integer i = 0; i < n; ++i)
                if (canMove(i)) {
                    const Integer give = std::min(per, std::abs(limits[size_t(i)] - widths[size_t(i)]));
                    widths[size_t(i)] += sign * give;
                    remaining -= give;
                }
        }
        // Leftover pixels go one at a time from the start end to columns whose FBonusPixel differs
        // from the direction, and each column given one is marked with the direction.
        Integer rest = amount % count;
        Integer guard = 0;
        while (rest > 0 && guard++ < 4 * n + 4) {
            bool gaveAny = false;
            for (Integer k = 0; k < n && rest > 0; ++k) {
                const Integer i = grow ? (start - RangeStartCol) + k : (start - RangeStartCol) - k;
                if (i < 0 || i >= n)
                    break;
                // Example: growing 2 columns by 5 gives 2 each and the extra pixel to the first,
                // which gets marked. Shrinking them by 5 later takes 2 each plus one from the
                // column still marked, so both return to their old widths.
                if (canMove(i) && column(i)->FBonusPixel != grow) {
                    widths[size_t(i)] += sign;
                    column(i)->FBonusPixel = grow;
                    --rest;
                    --remaining;
                    gaveAny = true;
                }
            }
            // If pixels are still left, every qualifying column's mark flips so the next pass
            // finds takers. The guard caps the passes at 4n+4.
            if (rest > 0)
                for (Integer i = 0; i < n; ++i)
                    if (qualifies(i))
                        column(i)->FBonusPixel = !column(i)->FBonusPixel;
            if (!gaveAny && count == 0)
                break;
        }
        // The outer loop repeats while pixels remain and the last round placed some, for example
        // after a column reached its limit before taking its full share.
        if (remaining <= 0 || remaining == before)
            break;
    }
    Integer result = 0;
    // hsResizing stops SetWidth from clearing the bonus marks. It also keeps DoColumnResize from
    // calling Update and OnColumnResize for each column set.
    FStates |= hsResizing;
    for (Integer i = 0; i < n; ++i) {
        if (!qualifies(i))
            continue;
        const Integer old = column(i)->FWidth;
        // SetWidth may clamp again, so the result adds up the widths actually set.
        column(i)->SetWidth(widths[size_t(i)]);
        result += column(i)->FWidth - old;
    }
    FStates &= ~hsResizing;
    return result;
}

void TNodeTreeColumns::AnimatedResize(TColumnIndex Column, Integer NewWidth)
{
    if (!IsValidColumn(Column))
        return;
    TNodeTreeColumn* c = Items(Column);
    // The width is clamped here so that the no-change test sees the width SetWidth would keep. An
    // invalid index does nothing.
    NewWidth = std::min(std::max(NewWidth, c->FMinWidth), c->FMaxWidth);
    if (NewWidth == c->FWidth)
        return;
    // The change is shown at once: the strip and the rows repaint from the setter.
    c->SetWidth(NewWidth);
}

void TNtHeader::RestoreColumns()
{
    // Walks display positions from last to first, and returns each visible, resizable column to
    // its width before its last change.
    const auto& map = FColumns->FPositionToIndex;
    for (auto it = map.rbegin(); it != map.rend(); ++it) {
        TNodeTreeColumn* c = FColumns->Items(*it);
        if ((c->FOptions & (coResizable | coVisible)) == (coResizable | coVisible))
            c->RestoreLastWidth();
    }
}

// ---------------------------------------------------------------- after a width change

void TBaseNodeTree::DoColumnResize(TColumnIndex Column)
{
    // Nothing happens while the tree loads or before its window exists.
    if (HasState(csLoading) || !HandleAllocated())
        return;
    // Multiline row heights depend on the column width, so the measured flag is cleared on every
    // initialized node.
    for (PDataNode node = GetFirstInitialized(); node; node = GetNextInitialized(node))
        if (node->States & vsMultiline)
            node->States &= ~vsHeightMeasured;
    UpdateHorizontalScrollBar(true);
    TNodeTreeColumns* columns = FHeader->Columns();
    if (Column >= 0 && columns->IsValidColumn(Column)) {
        TRect r = ClientRect();
        // Without column spanning, only the client area from the column's left edge rightwards is
        // repainted. With spanning, the whole client area is repainted.
        if (!(FOptions->FAutoOptions & toAutoSpanColumns))
            r.Left = columns->Items(Column)->Left();
        InvalidateRectangle(r);
        FHeader->Invalidate(columns->Items(Column), true);
    }
    // With width tracking on, the tree repaints at once. While ResizeColumns sets widths
    // (hsResizing), neither Update nor OnColumnResize runs.
    if ((FHeader->FStates & hsColumnWidthTracking) && !(FHeader->FStates & hsResizing))
        Update();
    if (!(FHeader->FStates & hsResizing) && OnColumnResize)
        OnColumnResize(FHeader.get(), Column);
    if (HasTreeState(tsEditing))
        UpdateEditBounds();
}
