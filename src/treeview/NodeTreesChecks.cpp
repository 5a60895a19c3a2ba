// Check boxes: asking for, applying and reporting a check state change,
// tri-state propagation to children and parents, radio siblings, the bulk
// operations, and the choice and drawing of a check image.

#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/Accessibility.h"
#include "treeview/NodeTreesPrivate.h"

// Read-only trees refuse every change before OnChecking runs. The handler can veto the change by
// clearing allowed. It can also rewrite NewState through the reference, and callers then apply the
// rewritten value.
bool TBaseNodeTree::DoChecking(PDataNode Node, TCheckState& NewState)
{
    if (ReadOnly())
        return false;
    bool allowed = true;
    if (OnChecking)
        OnChecking(this, Node, NewState, allowed);
    return allowed;
}

// Runs only after the new state is stored. The owner's OnChecked comes first, then assistive
// clients get a state-change event.
void TBaseNodeTree::DoChecked(PDataNode Node)
{
    if (OnChecked)
        OnChecked(this, Node);
    NotifyAccessible({EVENT_OBJECT_STATECHANGE});
}

void TBaseNodeTree::ApplyCheckState(PDataNode Node, TCheckState Value)
{
    // A node freed on the way gets no OnChecked (PropagateCheckState is false).
    if (PropagateCheckState(Node, Value))
        DoChecked(Node);
}

// Gives the state a click moves to. Example: a check box at csMixedNormal toggles to
// csCheckedNormal, and at csCheckedNormal to csUncheckedNormal. A radio button always goes to
// checked and a button to unchecked. ctNone falls through to csMixedNormal.
TCheckState TBaseNodeTree::DetermineNextCheckState(TCheckType CheckType, TCheckState CheckState)
{
    switch (CheckType) {
    case ctTriStateCheckBox:
    case ctCheckBox: return GetToggled(CheckState);
    case ctRadioButton: return csCheckedNormal;
    case ctButton: return csUncheckedNormal;
    case ctNone: break;
    }
    return csMixedNormal;
}

void TBaseNodeTree::SetCheckState(PDataNode Node, TCheckState Value)
{
    // A node already in the asked state, or a node marked vsDisabled, is left alone and raises no
    // events.
    if (Node->CheckState == Value || (Node->States & vsDisabled))
        return;
    // The owner may delete the node, or reload the tree, when it is asked.
    const TKeptNode kept(this, Node, bool(OnChecking));
    // Value may have been rewritten by OnChecking, and that rewritten value is what gets applied.
    if (DoChecking(Node, Value) && kept)
        ApplyCheckState(Node, Value);
}

// Sets the node and carries the change down to tri-state children and up to a tri-state parent.
// Returns false when the node was already checking, already held Value, or was freed on the way,
// or when the parent's change was refused.
bool TBaseNodeTree::PropagateCheckState(PDataNode Node, TCheckState Value)
{
    // vsChecking marks a node whose propagation is running. This stops re-entry, and it also stops
    // each child set below from recomputing this node as its parent.
    if (Node->States & vsChecking)
        return false;
    Node->States |= vsChecking;
    // The owner's handlers, asked for the children and the parent, may free
    // the node or any other: the propagation then ends, false.
    const bool watch = OnChecking || OnChecked;
    const TKeptNode kept(this, Node, watch);
    // Whatever a handler does, the node and the propagation count end clean.
    struct Leave {
        TBaseNodeTree* T;
        const TKeptNode& N;
        bool Counted = false;
        ~Leave()
        {
            if (N)
                N->States &= ~vsChecking;
            if (Counted && --T->FCheckPropagationCount == 0)
                T->DoStateChange(0, tsCheckPropagation);
        }
    } leave{this, kept};
    // An uninitialized node is initialized and then always set. Only an initialized node is
    // compared with Value.
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    else if (Node->CheckState == Value)
        return false;
    // Only the outermost call raises tsCheckPropagation. Nested calls only add to the count, and
    // the Leave guard lowers the state when the count returns to zero.
    if (FCheckPropagationCount == 0)
        DoStateChange(tsCheckPropagation);
    ++FCheckPropagationCount;
    leave.Counted = true;
    const bool tracking = (FOptions->FAutoOptions & toAutoTristateTracking) != 0;
    // Children are pushed only toward a definite state, unchecked or checked, and only when auto
    // tri-state tracking is on. Each child goes through SetCheckState, so OnChecking can veto or
    // rewrite it.
    if (Node->CheckType == ctTriStateCheckBox && tracking && Node->ChildCount > 0 &&
        (Value == csUncheckedNormal || Value == csCheckedNormal)) {
        Cardinal unchecked = 0, checked = 0, mixed = 0;
        // Sets one child and counts the state it ended in; false once the
        // node itself is gone. Alive tells whether the child still is.
        auto visit = [&](PDataNode child, auto Alive) {
            if (child->CheckType != ctCheckBox && child->CheckType != ctTriStateCheckBox)
                return true;
            // Children whose check state is disabled are not set, but they are still counted below
            // by the state they hold.
            if (!IsDisabled(child->CheckState))
                SetCheckState(child, Value);
            if (!kept)
                return false;
            if (!Alive())
                return true;
            const TCheckState s = child->CheckState;
            // Going to unchecked, disabled children count by their value. Example: three children
            // with one csCheckedDisabled gives unchecked 2 and checked 1, so the node ends mixed.
            // Going to checked, disabled children are not counted at all.
            if (Value == csUncheckedNormal) {
                if (s == csUncheckedNormal || s == csUncheckedDisabled)
                    ++unchecked;
                else if (s == csCheckedNormal || s == csCheckedDisabled)
                    ++checked;
                else if (s == csMixedNormal)
                    ++mixed;
            } else {
                if (s == csUncheckedNormal)
                    ++unchecked;
                else if (s == csCheckedNormal)
                    ++checked;
                else if (s == csMixedNormal)
                    ++mixed;
            }
            return true;
        };
        if (watch) {
            // The children are kept in a list: one freed on the way is passed over.
            TNodeArray listed;
            listed.reserve(Node->ChildCount);
            for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
                listed.push_back(child);
            const TKeptNodes children(this, std::move(listed));
            for (std::size_t i = 0; i < children.Count(); ++i)
                if (children[i] && !visit(children[i], [&] { return children[i] != nullptr; }))
                    return false;
        } else {
            for (PDataNode child = Node->FirstChild; child; child = child->NextSibling)
                visit(child, [] { return true; });
        }
        // Any mixed child, or checked and unchecked children together, make the node mixed. Only
        // checked children make it checked. With no checked and no mixed child, Value stays as
        // asked.
        if (mixed > 0)
            Value = csMixedNormal;
        else if (checked > 0)
            Value = unchecked > 0 ? csMixedNormal : csCheckedNormal;
    } else if (Node->CheckType == ctRadioButton && Value == csCheckedNormal) {
        // Every radio sibling, this node included, is cleared directly, without OnChecking or
        // OnChecked. The node is then set at the assignment below.
        for (PDataNode sib = Node->Parent->FirstChild; sib; sib = sib->NextSibling)
            if (sib->CheckType == ctRadioButton)
                sib->CheckState = csUncheckedNormal;
        // The whole control is repainted, because the cleared siblings change too.
        Invalidate();
    }
    Node->CheckState = Value;
    PDataNode parent = Node->Parent;
    // The hidden root is never initialized.
    if (parent != FRoot && !(parent->States & vsInitialized))
        InitNode(parent);
    bool result = true;
    // The change goes upward only to a tri-state parent that is not the root, is enabled, and is
    // not itself pushing states down right now.
    if (tracking && !(parent->States & (vsChecking | vsDisabled)) && (Node->CheckType == ctCheckBox || Node->CheckType == ctTriStateCheckBox) &&
        parent != FRoot && parent->CheckType == ctTriStateCheckBox)
        result = CheckParentCheckState(Node, Value);
    // The node may have been freed by a handler even after its state was stored.
    if (!kept)
        return false;
    InvalidateNode(Node);
    return result;
}

// Recomputes the parent from its box-type children, using NewCheckState for Node. Example: three
// boxes with two checked give mixed, all three checked give checked, and none checked and none
// mixed give unchecked. The parent then goes through OnChecking and ApplyCheckState, which climbs
// further up.
bool TBaseNodeTree::CheckParentCheckState(PDataNode Node, TCheckState NewCheckState)
{
    Cardinal count = 0, checked = 0;
    bool mixed = false;
    for (PDataNode run = Node->Parent->FirstChild; run; run = run->NextSibling) {
        if (run->CheckType != ctCheckBox && run->CheckType != ctTriStateCheckBox)
            continue;
        const TCheckState s = run == Node ? NewCheckState : run->CheckState;
        ++count;
        // IsChecked also counts csCheckedPressed and csCheckedDisabled.
        if (IsChecked(s))
            ++checked;
        if (s == csMixedNormal)
            mixed = true;
    }
    TCheckState newState;
    if (checked > 0 || mixed)
        newState = checked < count ? csMixedNormal : csCheckedNormal;
    else
        newState = csUncheckedNormal;
    PDataNode parent = Node->Parent;
    const TKeptNode kept(this, parent, bool(OnChecking));
    const bool allowed = DoChecking(parent, newState);
    if (allowed && kept)
        ApplyCheckState(parent, newState);
    // Returns false when the parent's change was vetoed or the parent was freed.
    return allowed && kept;
}

void TBaseNodeTree::SetCheckType(PDataNode Node, TCheckType Value)
{
    if (Node->CheckType == Value || ReadOnly())
        return;
    Node->CheckType = Value;
    // Only a tri-state box may hold a mixed state, so any other type drops it to unchecked.
    if (Value != ctTriStateCheckBox && (Node->CheckState == csMixedNormal || Node->CheckState == csMixedPressed))
        Node->CheckState = csUncheckedNormal;
    PDataNode parent = Node->Parent;
    // With tracking on, a new box under a tri-state parent takes the parent's definite state. A
    // mixed parent leaves the box as it is.
    if ((FOptions->FAutoOptions & toAutoTristateTracking) && (Value == ctTriStateCheckBox || Value == ctCheckBox) && parent != FRoot) {
        if (!(parent->States & vsInitialized))
            InitNode(parent);
        if (parent->CheckType == ctTriStateCheckBox) {
            const TCheckState ps = parent->CheckState;
            if (ps == csUncheckedNormal || ps == csUncheckedDisabled)
                SetCheckState(Node, csUncheckedNormal);
            else if (ps == csCheckedNormal || ps == csCheckedDisabled)
                SetCheckState(Node, csCheckedNormal);
        }
    }
    InvalidateNode(Node);
}

void TBaseNodeTree::SetCheckStateForAll(TCheckState aCheckState, bool pSelectedOnly, bool pExcludeDisabled)
{
    // The End guard restores the cursor and balances BeginUpdate even when a handler throws.
    if (Screen)
        Screen->SetCursor(crHourGlass);
    BeginUpdate();
    struct End {
        TBaseNodeTree* T;
        ~End()
        {
            if (Screen)
                Screen->SetCursor(crDefault);
            T->EndUpdate();
        }
    } end{this};
    PDataNode node = pSelectedOnly ? GetFirstSelected() : GetFirst();
    while (node) {
        // Nodes whose check state is disabled are skipped only on request. SetCheckState still
        // skips nodes flagged vsDisabled.
        if (!(pExcludeDisabled && IsDisabled(node->CheckState)))
            SetCheckState(node, aCheckState);
        node = pSelectedOnly ? GetNextSelected(node) : GetNext(node);
    }
}

// Each node that is not plainly unchecked goes through SetCheckState, so OnChecking may keep some
// of them checked.
void TBaseNodeTree::ClearChecked()
{
    for (PDataNode node = GetFirstNoInit(); node; node = GetNextNoInit(node))
        if (node->CheckState != csUncheckedNormal)
            SetCheckState(node, csUncheckedNormal);
}

// Counts the nodes that the checked-node walk yields for csCheckedNormal.
Cardinal TBaseNodeTree::CheckedCount()
{
    Cardinal result = 0;
    for (PDataNode node = GetFirstChecked(csCheckedNormal); node; node = GetNextChecked(node, csCheckedNormal))
        ++result;
    return result;
}

// ---------------------------------------------------------------- images

void TBaseNodeTree::SetCheckImageKind(TCheckImageKind Value)
{
    if (Value == FCheckImageKind)
        return;
    FCheckImageKind = Value;
    // ckCustom, or shared lists not yet made, give nullptr, and then the custom list is used.
    FCheckImages = GetCheckImageListFor(Value);
    if (FCheckImages == nullptr)
        FCheckImages = FCustomCheckImages;
    // The repaint waits while the tree has no window, is inside BeginUpdate, or is loading.
    if (HandleAllocated() && FUpdateCount == 0 && !HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetCustomCheckImages(TCustomImageList* Value)
{
    if (Value == FCustomCheckImages)
        return;
    // The old list stops notifying this tree. If it was the active check list, FCheckImages no
    // longer points at it.
    if (FCustomCheckImages) {
        FCustomCheckImages->UnRegisterChanges(FCustomCheckChangeLink.get());
        if (FCheckImages == FCustomCheckImages)
            FCheckImages = nullptr;
    }
    FCustomCheckImages = Value;
    // The new list's changes repaint the tree through ImageListChange.
    if (FCustomCheckImages)
        FCustomCheckImages->RegisterChanges(FCustomCheckChangeLink.get());
    if (FCheckImageKind == ckCustom)
        FCheckImages = Value;
    if (!HasState(csLoading))
        Invalidate();
}

// Maps a check type and state to an index in the check strip. Radio images start at 1 and 5, box
// images at 9, 13 and 17, and button images at 21. Each base is followed by hot, pressed and
// disabled at +1, +2 and +3. When Node is given, its own type, state and enabled flag replace the
// parameters. Returns -1 for ctNone.
Integer TBaseNodeTree::GetCheckImage(PDataNode Node, TCheckType ImgCheckType, TCheckState ImgCheckState, bool ImgEnabled)
{
    bool hot = false;
    if (Node) {
        ImgCheckType = Node->CheckType;
        ImgCheckState = Node->CheckState;
        ImgEnabled = !(Node->States & vsDisabled) && Enabled();
        hot = Node == FCurrentHotNode;
    }
    // A disabled state is drawn as its enabled counterpart with the disabled offset. Example:
    // csCheckedDisabled gives 13 + 3 = 16.
    if (IsDisabled(ImgCheckState)) {
        ImgCheckState = GetEnabled(ImgCheckState);
        ImgEnabled = false;
    }
    if (ImgCheckType == ctTriStateCheckBox)
        ImgCheckType = ctCheckBox;
    if (ImgCheckType == ctNone)
        return -1;
    const bool mixed = ImgCheckState == csMixedNormal || ImgCheckState == csMixedPressed;
    // A mixed state always uses the box images, whatever the type. Disabled wins over pressed, and
    // pressed wins over hot. Example: an enabled csCheckedPressed box gives 13 + 2 = 15.
    if (mixed || ImgCheckType == ctCheckBox) {
        Integer base;
        switch (ImgCheckState) {
        case csUncheckedNormal:
        case csUncheckedPressed: base = 9; break;
        case csCheckedNormal:
        case csCheckedPressed: base = 13; break;
        default: base = 17; break;
        }
        const bool pressed = ImgCheckState == csUncheckedPressed || ImgCheckState == csCheckedPressed || ImgCheckState == csMixedPressed;
        return !ImgEnabled ? base + 3 : pressed ? base + 2 : hot ? base + 1 : base;
    }
    if (ImgCheckType == ctRadioButton) {
        const Integer base = (ImgCheckState == csCheckedNormal || ImgCheckState == csCheckedPressed) ? 5 : 1;
        const bool pressed = ImgCheckState == csUncheckedPressed || ImgCheckState == csCheckedPressed;
        return !ImgEnabled ? base + 3 : pressed ? base + 2 : hot ? base + 1 : base;
    }
    // Every other type uses the button images from 21 to 24.
    const bool pressed = ImgCheckState == csUncheckedPressed || ImgCheckState == csCheckedPressed;
    return !ImgEnabled ? 24 : pressed ? 23 : hot ? 22 : 21;
}

void TBaseNodeTree::PaintCheckImage(TCanvas* Canvas, const TNtImageInfo& ImageInfo, bool Selected)
{
    // Drawn transparent without a blend style: the selection colour that goes
    // with it leaves the image as it is, so a selected row's box stays clear.
    TCustomImageList* list = ImageInfo.Images ? ImageInfo.Images : FCheckImages;
    if (list != nullptr)
        list->Draw(Canvas, ImageInfo.XPos, ImageInfo.YPos, ImageInfo.Index, true);
}
