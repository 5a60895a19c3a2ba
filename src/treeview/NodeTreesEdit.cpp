// Node editing: starting an edit (EditNode, F2, click and wait, double
// click), ending and cancelling it, keeping the editor over its cell, and
// the string tree's edit link with its edit control.

#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "treeview/NodeTreesEditLink.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

// ---------------------------------------------------------------- the tree

bool TBaseNodeTree::DoCanEdit(PDataNode Node, TColumnIndex Column)
{
    bool allowed = true;
    if (OnEditing)
        OnEditing(this, Node, Column, allowed);
    return allowed;
}

bool TBaseNodeTree::CanEdit(PDataNode Node, TColumnIndex Column)
{
    TNodeTreeColumns* columns = FHeader->Columns();
    bool allowed = (FOptions->FMiscOptions & toEditable) && Enabled() && !(FOptions->FMiscOptions & toReadOnly) &&
                   (Column < 0 || (columns->IsValidColumn(Column) && (columns->Items(Column)->Options() & coEditable)));
    if (!allowed)
        return false;
    return DoCanEdit(Node, Column);
}

bool TBaseNodeTree::EditNode(PDataNode Node, TColumnIndex Column)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    TREE_ASSERT(Column >= NoColumn && Column < FHeader->Columns()->Count(), "Column must be a valid column index (-1 if no header is shown).");
    if (HasTreeState(tsEditing) || (FOptions->FMiscOptions & toReadOnly))
        return IsEditing();
    // The node is kept so that events raised by focusing it cannot leave a freed pointer. The
    // check after focusing confirms that the node still exists and still has focus, since a focus
    // handler may move the focus elsewhere.
    const TKeptNode node(this, Node);
    SetFocusedNode(Node);
    if (node && FFocusedNode == node && CanEdit(node, Column) && node && FFocusedNode == node) {
        FEditColumn = Column;
        // A node that is not yet initialized is initialized before the edit starts, so the editor
        // always gets an initialized node.
        if (!(node->States & vsInitialized))
            InitNode(node);
        DoEdit();
    }
    return IsEditing();
}

PNtEditLink TBaseNodeTree::DoCreateEditor(PDataNode Node, TColumnIndex Column)
{
    PNtEditLink link;
    if (OnCreateEditor)
        OnCreateEditor(this, Node, Column, link);
    return link;
}

void TBaseNodeTree::DoEdit()
{
    // The hint, the scroll and edit timers, and any pending edit are stopped first, so a delayed
    // edit or scroll cannot fire while this edit starts.
    if (Application)
        Application->CancelHint();
    KillTreeTimer(ScrollTimer);
    KillTreeTimer(EditTimer);
    DoStateChange(0, tsEditPending);
    // No edit starts for a missing or disabled focused node, for a read-only tree, or while an
    // edit link already exists.
    if (!FFocusedNode || (FFocusedNode->States & vsDisabled) || (FOptions->FMiscOptions & toReadOnly) || FEditLink)
        return;
    // The node comes into view before its edit begins: expanding its parents
    // may sort their children, which ends an edit, and the owner may change
    // the tree in the expanding events or when it makes the editor.
    const TKeptNode node(this, FFocusedNode);
    ScrollIntoView(node, (FOptions->FSelectionOptions & toCenterScrollIntoView) != 0, !(FOptions->FAutoOptions & toDisableAutoscrollOnEdit));
    // Checked again after each call that can run owner code. The node must still exist, still have
    // focus and not be disabled, and no other edit may have started in the meantime.
    auto stillWanted = [&] { return node && node == FFocusedNode && !(node->States & vsDisabled) && !HasTreeState(tsEditing); };
    if (!stillWanted() || FEditLink)
        return;
    PNtEditLink link = DoCreateEditor(node, FEditColumn);
    // A null link from the factory means that no edit takes place.
    if (!link || !stillWanted() || FEditLink)
        return;
    // Held here: an editor may drop its own reference while it starts.
    FEditLink = link;
    FEditNode = node;
    // Entering the edit state clears the pending mouse, drag-select, drag and scroll states, so
    // that a mouse action already under way does not carry on into the editor.
    DoStateChange(tsEditing, tsToggleFocusedSelection | tsClearPending | tsDrawSelPending | tsDrawSelecting | tsMouseCheckPending | tsOLEDragging |
                                 tsOLEDragPending | tsScrolling | tsScrollPending);
    // PrepareEdit may run code that ends the edit or frees the node, so both are checked before
    // the bounds are set and BeginEdit is called. A false result from either step leaves the edit
    // state.
    if (link->PrepareEdit(this, node, FEditColumn) && HasTreeState(tsEditing) && node) {
        UpdateEditBounds();
        InvalidateNode(node);
        if (!link->BeginEdit())
            DoStateChange(0, tsEditing);
    } else {
        DoStateChange(0, tsEditing);
    }
    // On failure the link is released here, but only if it is still the one stored, so a link set
    // by a nested edit stays in place.
    if (!HasTreeState(tsEditing) && FEditLink == link) {
        FEditLink.reset();
        FEditNode = nullptr;
    }
}

bool TBaseNodeTree::DoEndEdit()
{
    KillTreeTimer(EditTimer);
    bool result = false;
    if (HasTreeState(tsEditing) && FEditLink) {
        // This local copy keeps the link alive while EndEdit runs, even if that code resets
        // FEditLink.
        PNtEditLink link = FEditLink;
        result = link->EndEdit();
        // Only a link that accepts the end clears the edit state. A link that refuses keeps the
        // edit running and makes the result false, and the pending state is dropped in both cases.
        if (result) {
            DoStateChange(0, tsEditing);
            FEditLink.reset();
            FEditNode = nullptr;
            // FEditNode has already been cleared by this point, so OnEdited receives the focused
            // node.
            if (OnEdited)
                OnEdited(this, FFocusedNode, FEditColumn);
        }
    }
    DoStateChange(0, tsEditPending);
    return result;
}

bool TBaseNodeTree::DoCancelEdit()
{
    KillTreeTimer(EditTimer);
    // Unlike DoEndEdit, this clears the pending state before asking the link, so the pending state
    // is gone while CancelEdit runs.
    DoStateChange(0, tsEditPending);
    bool result = false;
    if (HasTreeState(tsEditing) && FEditLink) {
        PNtEditLink link = FEditLink;
        result = link->CancelEdit();
        if (result) {
            DoStateChange(0, tsEditing);
            FEditNode = nullptr;
            if (OnEditCancelled)
                OnEditCancelled(this, FEditColumn);
            // While the tree is being destroyed, the link is left in FEditLink instead of being
            // reset.
            if (!FDestroying)
                FEditLink.reset();
        }
    }
    return result;
}

// The edited node is about to be freed: its edit is cancelled, with or
// without a window, and a link that refuses is let go all the same, so that
// neither the tree nor the editor's keys reach the node again.
void TBaseNodeTree::ForgetEditedNode()
{
    FEditNode = nullptr;
    if (!HasTreeState(tsEditing))
        return;
    DoCancelEdit();
    // If the link refused to cancel, the edit state is forced off and the link is dropped anyway.
    if (HasTreeState(tsEditing)) {
        DoStateChange(0, tsEditing);
        FEditLink.reset();
    }
}

bool TBaseNodeTree::EndEditNode()
{
    // With nothing running or pending, the result is true. With only a pending edit there is no
    // link, so DoEndEdit clears the pending state and returns false.
    if (HasTreeState(tsEditing | tsEditPending))
        return DoEndEdit();
    return true;
}

bool TBaseNodeTree::CancelEditNode()
{
    // Cancelling needs a window handle. Without one, the call reports true and leaves the states
    // as they are.
    if (HandleAllocated() && HasTreeState(tsEditing | tsEditPending))
        return DoCancelEdit();
    return true;
}

void TBaseNodeTree::UpdateEditBounds()
{
    // Bounds follow only an edit running on the focused node, from the main thread, with a column
    // below the header's count. NoColumn (-1) passes this test.
    auto editing = [this] { return HasTreeState(tsEditing) && FFocusedNode && FEditLink && FEditColumn < FHeader->Columns()->Count(); };
    if (!editing() || !IsMainThread())
        return;
    // Measuring the rows may raise the owner's events, which may end the
    // edit or free the node: the bounds follow only an edit that goes on.
    const TKeptNode node(this, FFocusedNode);
    const PNtEditLink link = FEditLink;
    TRect r = GetDisplayRect(node, FEditColumn, true, !(node->States & vsMultiline), false);
    if (node.Freed() || node != FFocusedNode || link != FEditLink || !editing())
        return;
    // With grid extensions the editor reaches the column edge: a left-aligned editor stretches to
    // the column's right bound, and any other alignment starts at the column's left bound. A
    // right-to-left mode swaps left and right alignment but leaves centred alignment alone.
    if (FOptions->FMiscOptions & toGridExtensions) {
        TNodeTreeColumns* columns = FHeader->Columns();
        TAlignment alignment = FAlignment;
        TBiDiMode bidi = FBiDiMode;
        if (columns->IsValidColumn(FEditColumn)) {
            alignment = columns->Items(FEditColumn)->Alignment();
            bidi = columns->Items(FEditColumn)->BiDiMode();
        }
        if (bidi != bdLeftToRight)
            alignment = alignment == taLeftJustify ? taRightJustify : alignment == taRightJustify ? taLeftJustify : alignment;
        Integer left = 0, right = 0;
        columns->GetColumnBounds(FEditColumn, left, right);
        if (alignment == taLeftJustify)
            r.Right = right;
        else
            r.Left = left;
    }
    // With horizontal grid lines the bottom is pulled up by one pixel.
    if (FOptions->FPaintOptions & toShowHorzGridLines)
        --r.Bottom;
    const TRect current = FEditLink->GetBounds();
    // The editor never gets shorter than it already is. For example, a 18-pixel text rectangle
    // over a 21-pixel editor keeps the editor 21 pixels high.
    r.Bottom = r.Top + std::max(r.Height(), current.Height());
    FEditLink->SetBounds(r);
}

PNtEditLink TCustomNodeStringTree::DoCreateEditor(PDataNode Node, TColumnIndex Column)
{
    PNtEditLink link = TBaseNodeTree::DoCreateEditor(Node, Column);
    // When the owner supplies no editor, the string tree falls back to a string edit link.
    if (!link)
        link = std::make_shared<TStringEditLink>();
    return link;
}

// ---------------------------------------------------------------- the edit control

TNtEdit::TNtEdit(TStringEditLink* Link) : TCustomEdit(nullptr), FLink(Link)
{
    // The control is created hidden and only becomes visible in BeginEdit.
    SetShowHint(false);
    SetParentShowHint(false);
    SetVisible(false);
    SetAutoSelect(false);
}

TNtEdit::~TNtEdit()
{
    // The link's pointer is cleared only while it still refers to this control.
    if (FLink && FLink->FEdit == this)
        FLink->FEdit = nullptr;
    FLink = nullptr;
}

void TNtEdit::DropLink()
{
    // FRefLink is the control's owning reference to the link. Resetting it may free the link if
    // nothing else holds it.
    FLink = nullptr;
    FRefLink.reset();
}

void TNtEdit::Release()
{
    // With a handle and a parent, the control is hidden and deleted later through CM_RELEASE, not
    // inside the current message. Without a parent it is deleted at once. With a parent but no
    // handle, nothing happens.
    if (HandleAllocated() && Parent() != nullptr) {
        SetVisible(false);
        PostMessage(Handle(), CM_RELEASE);
    } else if (Parent() == nullptr) {
        delete this;
    }
}

void TNtEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_RELEASE: delete this; return;
    case WM_GETDLGCODE:
        TCustomEdit::Dispatch(Message);
        // The added codes ask for arrows, Tab and all other keys to be passed to the control, so
        // Tab, Return and Escape reach KeyDown.
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
        return;
    case WM_DESTROY:
        // If the window is destroyed while the link is not stopping, modified text is stored when
        // toAutoAcceptEditChange is set, and then the link is dropped.
        if (FLink && !FLink->FStopping) {
            TCustomNodeStringTree* tree = FLink->FTree;
            if (tree && (tree->StringOptions() & toAutoAcceptEditChange) && Modified())
                tree->SetText(FLink->FNode, FLink->FColumn, Text());
            DropLink();
        }
        break;
    default: break;
    }
    TCustomEdit::Dispatch(Message);
}

void TNtEdit::KeyPress(QChar& Key)
{
    // The Tab and Escape characters are swallowed so they are not typed into the text; KeyDown
    // acts on these keys instead.
    if (Key == QChar(9) || Key == QChar(27)) {
        Key = QChar(0);
        return;
    }
    TCustomEdit::KeyPress(Key);
}

void TNtEdit::KeyDown(Word& Key, TShiftState Shift)
{
    if (FLink == nullptr || FLink->FTree == nullptr) {
        TCustomEdit::KeyDown(Key, Shift);
        return;
    }
    TCustomNodeStringTree* tree = FLink->FTree;
    PDataNode node = FLink->FNode;
    const bool multiline = node && (node->States & vsMultiline);
    switch (Key) {
    case VK_TAB:
        if (tree->IsEditing()) {
            tree->InvalidateNode(node);
            // Storing the text may free the next node.
            const TKeptNodes kept(tree, {tree->GetNextVisible(node, true)});
            tree->EndEditNode();
            Key = 0;
            if (PDataNode next = kept[0]) {
                tree->SetFocusedNode(next);
                // The edit moves on only if the newly focused node can be edited in the focused
                // column; otherwise only the focus moves.
                if (tree->CanEdit(tree->FocusedNode(), tree->FocusedColumn())) {
                    tree->FEditColumn = tree->FocusedColumn();
                    tree->DoEdit();
                }
            }
        }
        Key = 0;
        return;
    case VK_RETURN:
        // In a multiline node only Ctrl+Return ends the edit. Return is consumed in either case.
        if (!multiline || Shift.Contains(ssCtrl)) {
            tree->InvalidateNode(node);
            tree->DoEndEdit();
            tree->SetFocus();
        }
        Key = 0;
        return;
    case VK_ESCAPE:
        tree->DoCancelEdit();
        tree->SetFocus();
        Key = 0;
        return;
    case VK_UP:
    case VK_DOWN:
        // In a single-line editor Up and Down become Left and Right, so they move the caret.
        if (!multiline)
            Key = Key == VK_UP ? VK_LEFT : VK_RIGHT;
        break;
    case 'A':
        // Ctrl+A without Shift or Alt selects the whole text.
        if (tree->IsEditing() && Shift.Contains(ssCtrl) && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt)) {
            SelectAll();
            Key = 0;
            return;
        }
        break;
    default: break;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

void TNtEdit::DoExit()
{
    TCustomEdit::DoExit();
    // Losing focus ends the edit when toAutoAcceptEditChange is set and cancels it otherwise.
    // Nothing happens once the link is stopping.
    if (FLink == nullptr || FLink->FStopping || FLink->FTree == nullptr)
        return;
    TCustomNodeStringTree* tree = FLink->FTree;
    if (tree->StringOptions() & toAutoAcceptEditChange)
        tree->DoEndEdit();
    else
        tree->DoCancelEdit();
}

void TNtEdit::Change()
{
    TCustomEdit::Change();
    // Only single-line editors resize as the text changes.
    if (FLink && FLink->FNode && !(FLink->FNode->States & vsMultiline))
        AutoAdjustSize();
}

void TNtEdit::AutoAdjustSize()
{
    if (FLink == nullptr || FLink->FTree == nullptr || FLink->FNode == nullptr)
        return;
    TCustomNodeStringTree* tree = FLink->FTree;
    if ((FLink->FNode->States & vsMultiline) || (tree->TreeOptions()->MiscOptions() & toGridExtensions))
        return;
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(Font());
    // Two extra letters are measured with the text, so the width leaves room past the last
    // character and the height covers those glyphs even when the text is empty.
    const TSize extent = measure.Canvas()->TextExtent(Text() + QStringLiteral("yG"));
    const Integer margin = tree->TextMargin();
    const Integer width = extent.cx + 2 * margin;
    const Integer height = std::max(Height(), extent.cy + 2 * margin);
    // When the editor shrinks, the tree is repainted so that the area it uncovers gets redrawn.
    if (width < Width())
        tree->Invalidate();
    TRect r = BoundsRect();
    // A right-aligned editor keeps its right edge and grows or shrinks on the left.
    if (FLink->FAlignment == taRightJustify)
        r.Left = r.Right - width;
    else
        r.Right = r.Left + width;
    r.Bottom = r.Top + height;
    FLink->SetBounds(r);
}

// ---------------------------------------------------------------- the string link

TStringEditLink::TStringEditLink()
{
    FEdit = new TNtEdit(this);
}

TStringEditLink::~TStringEditLink()
{
    if (FEdit) {
        TNtEdit* edit = FEdit;
        FEdit = nullptr;
        // The control is detached before it is released, so its destructor and handlers no longer
        // reach this link.
        edit->FLink = nullptr;
        edit->Release();
    }
}

void TStringEditLink::SetEdit(TNtEdit* Value)
{
    if (Value == FEdit)
        return;
    if (FEdit) {
        // The old control is detached and released before the new one is stored.
        FEdit->FLink = nullptr;
        FEdit->Release();
    }
    FEdit = Value;
}

bool TStringEditLink::PrepareEdit(TBaseNodeTree* Tree, PDataNode Node, TColumnIndex Column)
{
    auto* tree = dynamic_cast<TCustomNodeStringTree*>(Tree);
    if (tree == nullptr)
        return false;
    // A link whose control has been destroyed gets a new control.
    if (FEdit == nullptr)
        FEdit = new TNtEdit(this);
    FTree = tree;
    FNode = Node;
    FColumn = Column;
    FEdit->FLink = this;
    // shared_from_this requires the link to be owned by a shared_ptr, as DoCreateEditor makes it.
    // This reference keeps the link alive for as long as the control holds it.
    FEdit->FRefLink = shared_from_this();
    FTextBounds = tree->GetDisplayRect(Node, Column, true);
    FEdit->Font()->Assign(tree->Font());
    FEdit->Font()->SetColor(clWindowText);
    FEdit->SetParent(tree);
    // The window is created before the text is set, and the modified flag is cleared afterwards,
    // so the original text does not count as a change.
    FEdit->HandleNeeded();
    FEdit->SetText(tree->GetText(Node, Column));
    FEdit->SetModified(false);
    TNodeTreeColumns* columns = tree->Header()->Columns();
    TBiDiMode bidi = tree->BiDiMode();
    FAlignment = tree->Alignment();
    if (Column >= 0 && columns->IsValidColumn(Column)) {
        bidi = columns->Items(Column)->BiDiMode();
        FAlignment = columns->Items(Column)->Alignment();
    }
    // The same right-to-left swap as in the tree's bounds update is applied, so the control's
    // alignment matches the side SetBounds grows from.
    if (bidi != bdLeftToRight)
        FAlignment = FAlignment == taLeftJustify ? taRightJustify : FAlignment == taRightJustify ? taLeftJustify : FAlignment;
    FEdit->SetAlignment(FAlignment);
    return true;
}

bool TStringEditLink::BeginEdit()
{
    if (FStopping || FEdit == nullptr)
        return false;
    FEdit->SetVisible(true);
    FEdit->SelectAll();
    FEdit->SetFocus();
    // Sizing runs after the control is shown and focused, so it measures the loaded text.
    FEdit->AutoAdjustSize();
    return true;
}

bool TStringEditLink::EndEdit()
{
    if (FStopping)
        return false;
    // The link stays alive while SetText runs owner code that may drop other references to it.
    auto self = shared_from_this();
    // FStopping is set before the text is stored, so DoExit, WM_DESTROY and SetBounds triggered
    // meanwhile do nothing. If an exception is thrown it is reset, so the edit can be ended again.
    // After success it stays set, so a second EndEdit or CancelEdit returns false.
    FStopping = true;
    try {
        if (FEdit && FEdit->Modified() && FTree)
            FTree->SetText(FNode, FColumn, FEdit->Text());
    } catch (...) {
        FStopping = false;
        throw;
    }
    if (FEdit) {
        FEdit->SetVisible(false);
        // The control drops its reference here; the local copy keeps the link until this method
        // returns.
        FEdit->FRefLink.reset();
    }
    return true;
}

bool TStringEditLink::CancelEdit()
{
    if (FStopping)
        return false;
    auto self = shared_from_this();
    FStopping = true;
    if (FEdit)
        FEdit->SetVisible(false);
    // When the tree's DoCancelEdit calls back into this link, FStopping makes that inner call
    // return false. The tree state is then left to the outer DoCancelEdit, which receives true
    // from here.
    if (FTree)
        FTree->CancelEditNode();
    if (FEdit)
        FEdit->FRefLink.reset();
    return true;
}

TRect TStringEditLink::GetBounds()
{
    return FEdit ? FEdit->BoundsRect() : TRect();
}

void TStringEditLink::ProcessMessage(TMessage& Message)
{
    // Messages are forwarded to the control synchronously.
    if (FEdit)
        FEdit->Perform(Message.Msg, Message.WParam, Message.LParam);
}

void TStringEditLink::SetBounds(TRect R)
{
    if (FStopping || FEdit == nullptr || FTree == nullptr)
        return;
    // The left edge is clamped to 0 and the width is raised to at least 30, growing from the
    // aligned side. For example, a right-aligned rectangle from 100 to 110 becomes 80 to 110. The
    // right edge is then cut at the tree's client width.
    if (R.Left < 0)
        R.Left = 0;
    if (R.Width() < 30) {
        if (FAlignment == taRightJustify)
            R.Left = R.Right - 30;
        else
            R.Right = R.Left + 30;
    }
    R.Right = std::min(R.Right, FTree->ClientWidth());
    FEdit->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}
