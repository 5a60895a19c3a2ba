// Accessibility of the tree: the provider factory, the accessible objects
// of this program's trees, the answers to WM_GETOBJECT and to the two
// tree-view item messages, and the change notifications.

#include <algorithm>

#include "treeview/NodeTreeAccessibility.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/NodeStringTree.h"

// ---------------------------------------------------------------- factory

TNtAccessibilityFactory* TNtAccessibilityFactory::GetAccessibilityFactory()
{
    // A function-local static gives one factory for the whole program, built on first use and
    // shared by every tree.
    static TNtAccessibilityFactory factory;
    return &factory;
}

// Null providers and providers already present are ignored, so each provider appears at most once
// and the registration order is kept.
void TNtAccessibilityFactory::RegisterAccessibleProvider(const PNtAccessibleProvider& AProvider)
{
    if (AProvider && std::find(FAccessibleProviders.begin(), FAccessibleProviders.end(), AProvider) == FAccessibleProviders.end())
        FAccessibleProviders.push_back(AProvider);
}

void TNtAccessibilityFactory::UnRegisterAccessibleProvider(const PNtAccessibleProvider& AProvider)
{
    auto it = std::find(FAccessibleProviders.begin(), FAccessibleProviders.end(), AProvider);
    if (it != FAccessibleProviders.end())
        FAccessibleProviders.erase(it);
}

// The first registered provider is the fallback: it builds the tree's object when the tree has
// none yet, and answers when no later provider does.
std::shared_ptr<IAccessible> TNtAccessibilityFactory::CreateIAccessible(TBaseNodeTree* ATree)
{
    if (ATree == nullptr || FAccessibleProviders.empty())
        return nullptr;
    if (!ATree->AccessibleObject())
        return FAccessibleProviders.front()->CreateIAccessible(ATree);
    // Once the tree holds an item object, further requests get that same object instead of
    // building another.
    if (ATree->AccessibleItemObject())
        return ATree->AccessibleItemObject();
    // Later providers are tried from the last registered back to the second, so the most recent
    // registration wins. With three providers the order is index 2, then 1, then the first at the
    // end. The loop runs only when the list is non-empty, which the check above ensures, so the
    // start index does not underflow.
    for (size_t i = FAccessibleProviders.size() - 1; i >= 1; --i)
        if (auto answer = FAccessibleProviders[i]->CreateIAccessible(ATree))
            return answer;
    return FAccessibleProviders.front()->CreateIAccessible(ATree);
}

// ---------------------------------------------------------------- the tree's object

namespace {

// The tree as an outline: its shown rows are the items. The rows are kept
// in an index, built once per change of the position cache (which every
// change of the rows outdates), so that a reader's every question is a
// look-up or a bisection, whatever the size of the tree.
class TNtAccessibleTree : public IAccessible, public INodeWatcher {
public:
    // Registering as a node watcher is what delivers NodeFreed; the destructor's Disconnect undoes
    // it.
    explicit TNtAccessibleTree(TBaseNodeTree* Tree) : FTree(Tree) { FTree->AddNodeWatcher(this); }
    ~TNtAccessibleTree() override { Disconnect(); }

    // After Disconnect, FTree is null and every question gets an empty, -1 or unavailable answer.
    Integer ChildCount() override { return FTree != nullptr ? Integer(Rows().size()) : 0; }
    QString Name(Integer Child) override
    {
        if (FTree == nullptr)
            return QString();
        if (Child == CHILDID_SELF)
            return FTree->AccessibleName().isEmpty() ? FTree->Name() : FTree->AccessibleName();
        PDataNode node = NodeOf(Child);
        return node ? FTree->GetTextInfo(node, FTree->Header()->MainColumn()) : QString();
    }
    QString Value(Integer Child) override
    {
        PDataNode node = Child == CHILDID_SELF ? nullptr : NodeOf(Child);
        // Child items report their nesting as the value, the node's level plus one.
        return node ? QString::number(FTree->GetNodeLevel(node) + 1) : QString();
    }
    // What the node's image stands for (OnGetImageText), for a string tree.
    QString Description(Integer Child) override
    {
        auto* strings = dynamic_cast<TCustomNodeStringTree*>(FTree);
        PDataNode node = Child == CHILDID_SELF || strings == nullptr ? nullptr : NodeOf(Child);
        return node ? strings->GetImageText(node, ikNormal, FTree->Header()->MainColumn()) : QString();
    }
    Cardinal Role(Integer Child) override { return Child == CHILDID_SELF ? ROLE_SYSTEM_OUTLINE : ROLE_SYSTEM_OUTLINEITEM; }
    Cardinal State(Integer Child) override
    {
        if (FTree == nullptr)
            return STATE_SYSTEM_UNAVAILABLE;
        // The multi-select flag is read once and reported both on the tree itself and on each
        // item.
        const bool multi = (FTree->TreeOptions()->SelectionOptions() & toMultiSelect) != 0;
        if (Child == CHILDID_SELF) {
            Cardinal s = STATE_SYSTEM_FOCUSABLE;
            if (!FTree->Enabled())
                s |= STATE_SYSTEM_UNAVAILABLE;
            if (FTree->Focused())
                s |= STATE_SYSTEM_FOCUSED;
            if (multi)
                s |= STATE_SYSTEM_MULTISELECTABLE;
            return s;
        }
        PDataNode node = NodeOf(Child);
        if (node == nullptr)
            return STATE_SYSTEM_UNAVAILABLE;
        Cardinal s = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        if (multi)
            s |= STATE_SYSTEM_MULTISELECTABLE;
        if (node->States & vsSelected)
            s |= STATE_SYSTEM_SELECTED;
        if (node == FTree->FocusedNode() && FTree->Focused())
            s |= STATE_SYSTEM_FOCUSED;
        if ((node->States & vsDisabled) || !FTree->Enabled())
            s |= STATE_SYSTEM_UNAVAILABLE;
        // Only nodes with children get an expanded or collapsed state; leaves get neither.
        if (node->States & vsHasChildren)
            s |= (node->States & vsExpanded) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
        if (node->CheckType != ctNone && node->CheckType != ctButton) {
            s |= STATE_CHECKABLE;
            // The disabled and pressed variants are folded to their plain forms first, so a
            // pressed or disabled checked box still reports as checked.
            const TCheckState c = GetUnpressed(GetEnabled(node->CheckState));
            if (c == csCheckedNormal)
                s |= STATE_SYSTEM_CHECKED;
            else if (c == csMixedNormal)
                s |= STATE_SYSTEM_MIXED;
        }
        // NodeOf succeeded above, so Child is a valid 1-based row for RowRect. A row is off screen
        // when it ends at or above the top of the client area, or starts at or below its bottom.
        const TRect r = RowRect(Child);
        if (r.Bottom <= 0 || r.Top >= FTree->ClientHeight())
            s |= STATE_SYSTEM_OFFSCREEN;
        return s;
    }
    TRect Location(Integer Child) override
    {
        if (FTree == nullptr)
            return TRect();
        TRect r;
        if (Child == CHILDID_SELF)
            r = FTree->ClientRect();
        else if (NodeOf(Child) != nullptr)
            r = RowRect(Child);
        else
            return TRect();
        // Only the top-left corner is converted; width and height carry over unchanged from the
        // client rectangle.
        const TPoint tl = FTree->ClientToScreen(TPoint(r.Left, r.Top));
        return TRect(tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height());
    }
    Integer Focus() override
    {
        if (FTree == nullptr || !FTree->Focused())
            return -1;
        const Integer c = FTree->FocusedNode() ? ChildOfKey(FTree->FocusedNode()) : -1;
        // Returns -1 when the tree lacks focus. When it has focus but the focused node has no
        // shown row, or there is none, the tree itself is reported.
        return c > 0 ? c : CHILDID_SELF;
    }
    Integer HitTest(TPoint P) override
    {
        if (FTree == nullptr)
            return -1;
        const TPoint c = FTree->ScreenToClient(P);
        if (c.X < 0 || c.Y < 0 || c.X >= FTree->ClientWidth() || c.Y >= FTree->ClientHeight())
            return -1;
        // The last row starting at or above the point, when the point is in it.
        const std::vector<TRow>& rows = Rows();
        // Converts to the coordinates of the row tops. For example, with OffsetY -40 and a click
        // at client Y 10, y is 50. With 18-pixel rows whose tops are 0, 18, 36 and 54, the search
        // stops at 54 and steps back to 36. Since 50 is below 36+18, the answer is child 3.
        const Int64 y = Int64(c.Y) - FTree->OffsetY();
        auto it = std::upper_bound(rows.begin(), rows.end(), y, [](Int64 Y, const TRow& R) { return Y < Int64(R.Top); });
        // A point above the first row, or below the end of the last row, falls on the tree itself.
        if (it == rows.begin())
            return CHILDID_SELF;
        --it;
        if (y >= Int64(it->Top) + Int64(FTree->NodeHeight(it->Node)))
            return CHILDID_SELF;
        return Integer(it - rows.begin()) + 1;
    }
    const void* ChildKey(Integer Child) override { return NodeOf(Child); }
    // A bisection over the rows in display order: a node that is not shown
    // is not found. A key stands for a live node: the layer forgets the key
    // of a node freed (NodeFreed).
    Integer ChildOfKey(const void* Key) override
    {
        if (FTree == nullptr || Key == nullptr)
            return -1;
        auto node = static_cast<PDataNode>(const_cast<void*>(Key));
        const std::vector<TRow>& rows = Rows();
        std::size_t low = 0, high = rows.size();
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            // Rows are in display order, so CompareNodeOrder gives a sorted sequence. The loop
            // finds the first row not before the key; it is a match only if it is the key itself.
            if (FTree->CompareNodeOrder(rows[mid].Node, node, true) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        // Children are 1-based, so row 0 is child 1.
        return low < rows.size() && rows[low].Node == node ? Integer(low) + 1 : -1;
    }
    void Disconnect() override
    {
        if (FTree != nullptr)
            FTree->RemoveNodeWatcher(this);
        FTree = nullptr;
        // shrink_to_fit releases the index memory, since a disconnected object never rebuilds it.
        FRows.clear();
        FRows.shrink_to_fit();
    }
    // The row index goes with any node, and the layer drops the item.
    void NodeFreed(TBaseNodeTree*, PDataNode Node) override
    {
        // Any freed node invalidates the whole index, so the next question rebuilds it.
        FRowsCurrent = false;
        AccessibleItemGone(this, Node);
    }

private:
    // Top is the row's offset from the top of the first shown row, before scrolling.
    struct TRow {
        PDataNode Node;
        Cardinal Top;
    };
    // The shown rows in display order with their tops, built again when the
    // position cache was outdated since (or cannot be kept for a tiny tree).
    const std::vector<TRow>& Rows()
    {
        if (FTree == nullptr) {
            FRows.clear();
            return FRows;
        }
        // The index is reused only when it was current, the position cache is valid, and its
        // generation is unchanged. When the tree does not use the cache, FRowsCurrent stays false
        // and every call rebuilds.
        const bool cached = FTree->ValidatePositionCacheNow();
        if (FRowsCurrent && cached && FRowsGeneration == FTree->PositionCacheGeneration())
            return FRows;
        FRows.clear();
        FRows.reserve(FTree->VisibleCount());
        Cardinal top = 0;
        // Walks shown rows without initializing nodes, summing heights. With heights 18, 24 and
        // 18, the tops are 0, 18 and 42.
        for (PDataNode node = FTree->GetFirstVisibleNoInit(nullptr, true); node; node = FTree->GetNextVisibleNoInit(node, true)) {
            FRows.push_back({node, top});
            top += FTree->NodeHeight(node);
        }
        FRowsGeneration = FTree->PositionCacheGeneration();
        FRowsCurrent = cached && FTree->HasTreeState(tsUseCache);
        return FRows;
    }
    PDataNode NodeOf(Integer Child)
    {
        // Child numbers start at 1; CHILDID_SELF and negative numbers give no node.
        if (FTree == nullptr || Child < 1)
            return nullptr;
        const std::vector<TRow>& rows = Rows();
        return std::size_t(Child) <= rows.size() ? rows[std::size_t(Child) - 1].Node : nullptr;
    }
    // The row of an item in client coordinates, as GetDisplayRect gives it.
    TRect RowRect(Integer Child)
    {
        const TRow& row = Rows()[std::size_t(Child) - 1];
        const Integer top = Integer(row.Top) + FTree->OffsetY();
        return TRect(-FTree->EffectiveOffsetX(), top, std::max<Integer>(FTree->ClientWidth(), Integer(FTree->RangeX())) - FTree->EffectiveOffsetX(),
                     top + Integer(FTree->NodeHeight(row.Node)));
    }

    TBaseNodeTree* FTree;
    std::vector<TRow> FRows;
    // Holds the position-cache generation the index was built from; a mismatch forces a rebuild.
    Cardinal FRowsGeneration = 0;
    bool FRowsCurrent = false;
};

} // namespace

std::shared_ptr<IAccessible> TNtTreeAccessibleProvider::CreateIAccessible(TBaseNodeTree* ATree)
{
    return ATree != nullptr ? std::make_shared<TNtAccessibleTree>(ATree) : nullptr;
}

// ---------------------------------------------------------------- the tree's answers

QString TBaseNodeTree::GetTextInfo(PDataNode, TColumnIndex)
{
    // The base tree has no text; trees that show text supply it through an override.
    return QString();
}

void TBaseNodeTree::WMGetObject(TMessage& Message)
{
    TNtAccessibilityFactory* factory = TNtAccessibilityFactory::GetAccessibilityFactory();
    // Both members are filled through the factory. The second call sees the first object already
    // in place and may therefore get a different provider's object.
    if (!FAccessible)
        FAccessible = factory->CreateIAccessible(this);
    if (!FAccessibleItem)
        FAccessibleItem = factory->CreateIAccessible(this);
    Message.Result = 0;
    // Only the client object is answered; any other object id leaves Result at 0.
    if (Message.LParam == OBJID_CLIENT && FAccessible)
        Message.Result = LresultFromObject(Handle(), FAccessible);
}

void TBaseNodeTree::TVMGetItem(TMessage& Message)
{
    auto* item = reinterpret_cast<TTVItemW*>(Message.LParam);
    // A handle of a node freed since is no item any more.
    PDataNode node = item != nullptr && (item->Mask & TVIF_HANDLE) ? NodeOfItemHandle(reinterpret_cast<LPARAM>(item->Item)) : nullptr;
    Message.Result = node != nullptr ? 1 : 0;
    if (node == nullptr)
        return;
    // The ghosted flag is fetched but dropped; -1 stays when no image is supplied.
    auto imageIndex = [&](TNtImageKind Kind) {
        bool ghosted = false;
        Integer index = -1;
        DoGetImageIndex(node, Kind, NoColumn, ghosted, index);
        return index;
    };
    if (item->Mask & TVIF_CHILDREN)
        item->Children = Integer(node->ChildCount);
    if (item->Mask & TVIF_IMAGE)
        item->Image = imageIndex(ikNormal);
    if (item->Mask & TVIF_SELECTEDIMAGE)
        item->SelectedImage = imageIndex(ikSelected);
    if (item->Mask & TVIF_STATE) {
        item->StateMask = 0xFF2F;
        Cardinal s = 0;
        if (node == FFocusedNode)
            s |= TVIS_FOCUSED;
        if (node->States & vsSelected)
            s |= TVIS_SELECTED;
        if (node->States & vsCutOrCopy)
            s |= TVIS_CUT;
        if (node == FDropTargetNode)
            s |= TVIS_DROPHILITED;
        if (node->States & vsExpanded)
            s |= TVIS_EXPANDED;
        // Image indices are stored plus one in four-bit fields, so -1 becomes 0. A state image 2
        // gives 3 << 12, or 0x3000; an overlay 0 gives 1 << 8.
        s |= (Cardinal(imageIndex(ikState) + 1) & 0xF) << 12;
        s |= (Cardinal(imageIndex(ikOverlay) + 1) & 0xF) << 8;
        item->State = s;
    }
    if ((item->Mask & TVIF_TEXT) && item->Text != nullptr && item->TextMax > 0) {
        const QString text = GetTextInfo(node, NoColumn);
        // Leaves room for the terminator. With TextMax 4, "Alpha" is copied as "Alp" followed by a
        // null character.
        const Integer n = std::min<Integer>(Integer(text.size()), item->TextMax - 1);
        std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, item->Text);
        item->Text[n] = u'\0';
    }
}

void TBaseNodeTree::TVMGetNextItem(TMessage& Message)
{
    PDataNode node = NodeOfItemHandle(Message.LParam);
    PDataNode answer = nullptr;
    switch (Message.WParam) {
    case TVGN_ROOT: answer = GetFirst(); break;
    case TVGN_NEXT: answer = node ? GetNextSibling(node) : nullptr; break;
    case TVGN_PREVIOUS: answer = node ? GetPreviousSibling(node) : nullptr; break;
    // The hidden root and top-level nodes get no parent, so the root never appears as an item.
    case TVGN_PARENT: answer = node && node != FRoot && node->Parent != FRoot ? node->Parent : nullptr; break;
    case TVGN_CHILD: answer = node ? GetFirstChild(node) : nullptr; break;
    case TVGN_FIRSTVISIBLE: answer = GetFirstVisible(nullptr, true); break;
    case TVGN_NEXTVISIBLE: answer = node ? GetNextVisible(node, true) : nullptr; break;
    case TVGN_PREVIOUSVISIBLE: answer = node ? GetPreviousVisible(node, true) : nullptr; break;
    case TVGN_DROPHILITE: answer = FDropTargetNode; break;
    case TVGN_CARET: answer = FFocusedNode; break;
    case TVGN_LASTVISIBLE: answer = GetLastVisible(nullptr, true); break;
    default: break;
    }
    Message.Result = ItemHandleOf(answer);
}

void TBaseNodeTree::NotifyAccessible(std::initializer_list<Cardinal> Events)
{
    // Events are raised only once an item object exists, the window has a handle, and the tree is
    // not being destroyed.
    if (!FAccessibleItem || !HandleAllocated() || FDestroying)
        return;
    for (Cardinal e : Events)
        NotifyWinEvent(e, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TBaseNodeTree::DisconnectAccessible()
{
    // Disconnect comes before reset because clients given the object through LresultFromObject may
    // still hold it. For the tree's own object, Disconnect stops the watching and empties the
    // answers.
    if (FAccessibleItem)
        FAccessibleItem->Disconnect();
    if (FAccessible)
        FAccessible->Disconnect();
    FAccessibleItem.reset();
    FAccessible.reset();
}
