/*
 * Keeps a tree of nodes in the control and mirrors it into a one-column QTreeWidget while the
 * control has a window. Changes made through the TTreeNodes and TTreeNode setters call the view's
 * Node... methods, which update the matching item found through TLink's node-to-item map.
 * CreateWnd rebuilds every item from the nodes, so nodes built before the window appear in it.
 * Each item stores its node's address in column 0 under Qt::UserRole, which is how the signal
 * handlers and the delegate find the node again. TLink::Pushing is set while the control changes
 * the window, so the connected signals ignore those changes and only the user's own selection
 * reaches UserSelected and OnChange.
 */
#include "platform/TreeView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <unordered_map>

#include "platform/Canvas.h"
#include "platform/GraphicsQt.h"
#include "platform/ImageList.h"
#include "platform/WidgetBridge.h"

namespace {

// The node whose address NodeAdded stored in the item's column 0 under Qt::UserRole; nullptr for
// no item, such as when currentItemChanged reports no current item.
TTreeNode* NodeOf(const QTreeWidgetItem* item)
{
    return item != nullptr ? reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

// The window's items of the nodes, and the signal connections to undo when
// the control goes before its window.
struct TTreeView::TLink {
    // Each node that has an item in the window, mapped to it; empty while there is no window, so
    // lookups then give nullptr and node changes touch nothing.
    std::unordered_map<const TTreeNode*, QTreeWidgetItem*> Items;
    // The connections made in CreateWindowHandle; their lambdas hold this TLink and the control,
    // so they are cut in DestroyWnd and the destructor.
    std::vector<QMetaObject::Connection> Connections;
    // True while the control itself changes the window (its signals are ours).
    bool Pushing = false;

    QTreeWidgetItem* ItemOf(const TTreeNode* node) const
    {
        auto it = Items.find(node);
        return it != Items.end() ? it->second : nullptr;
    }
    // Drops the node and its whole subtree from Items; it walks the children, so it must run
    // before the node is freed.
    void Forget(const TTreeNode* node)
    {
        Items.erase(node);
        for (Integer i = 0; i < node->Count(); ++i)
            Forget(node->Item(i));
    }
    void Disconnect()
    {
        for (auto& c : Connections)
            QObject::disconnect(c);
        Connections.clear();
    }
    // The pictures of the image list as the window draws them, made on
    // first use and forgotten when the list changes.
    std::unordered_map<Integer, QIcon> Icons;
    // The window's painter of the items; it must not reach the control
    // once the control has gone.
    TItemDelegate* Delegate = nullptr;
};

// Paints the items of the window: each with its node's picture, and with
// the font and colours the tree's custom-draw handler gives it.
class TTreeView::TItemDelegate : public QStyledItemDelegate {
public:
    TItemDelegate(TTreeView* tree, QObject* parent) : QStyledItemDelegate(parent), FTree(tree) {}
    // Called when the control or its window goes; after that every paint falls back to the default
    // look.
    void Forget() { FTree = nullptr; }

protected:
    // Adds the node's picture: SelectedIndex while the row is selected, else ImageIndex; an index
    // the list doesn't have leaves the item without one.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TTreeNode* node = NodeOf(index);
        if (FTree == nullptr || node == nullptr || FTree->FImages == nullptr)
            return;
        const bool selected = (option->state & QStyle::State_Selected) != 0;
        const Integer image = selected ? node->SelectedIndex() : node->ImageIndex();
        const QIcon icon = IconOf(image);
        if (icon.isNull())
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = icon;
        option->decorationSize = QSize(FTree->FImages->Width(), FTree->FImages->Height());
    }

    // Without a tree, a node or a handler, the item is drawn as Qt would draw it; otherwise the
    // handler runs first on the tree's canvas.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TTreeNode* node = NodeOf(index);
        if (FTree == nullptr || node == nullptr || !FTree->OnCustomDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Only the selected and focused states are reported to the handler.
        TCustomDrawState state = 0;
        if (option.state & QStyle::State_Selected)
            state |= cdsSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= cdsFocused;
        // The canvas starts with the look the item would have by default;
        // what the handler changes replaces the window's own look.
        TCanvas* canvas = FTree->FCanvas.get();
        const TColor text_color = (state & cdsSelected) ? clHighlightText : FTree->Font()->Color();
        const TColor back_color = (state & cdsSelected) ? clHighlight : FTree->Color();
        canvas->Font()->Assign(FTree->Font());
        canvas->Font()->SetColor(text_color);
        canvas->Brush()->SetColor(back_color);
        bool defaultDraw = true;
        // The painter's state is saved around the handler so whatever it draws or sets on the
        // painter does not carry into the default drawing below.
        painter->save();
        canvas->BeginPaint(painter);
        FTree->OnCustomDrawItem(FTree, node, state, defaultDraw);
        canvas->EndPaint();
        painter->restore();
        // The handler cleared DefaultDraw: it drew the item itself, so nothing more is painted.
        if (!defaultDraw)
            return;
        QStyleOptionViewItem look(option);
        look.font = ToQFont(*canvas->Font());
        // Only colours the handler changed override the palette; comparing with the prepared
        // values tells them apart, so a handler that sets only the font keeps the window's own
        // colours.
        if (canvas->Font()->Color() != text_color) {
            const QColor text = ToQColor(canvas->Font()->Color());
            look.palette.setColor(QPalette::Text, text);
            look.palette.setColor(QPalette::HighlightedText, text);
        }
        if (canvas->Brush()->Color() != back_color) {
            const QColor back = ToQColor(canvas->Brush()->Color());
            // A selected row shows its background through the Highlight colour, so a changed brush
            // goes there; other rows take it as the item's background brush.
            if (state & cdsSelected)
                look.palette.setColor(QPalette::Highlight, back);
            else
                look.backgroundBrush = back;
        }
        QStyledItemDelegate::paint(painter, look, index);
    }

    // The window's picture of image Index; null for none.
    QIcon IconOf(Integer Index) const
    {
        // Each index is drawn once and then served from Icons until ImagesChanged clears the
        // cache.
        if (FTree->FImages == nullptr || Index < 0 || Index >= FTree->FImages->Count())
            return QIcon();
        auto found = FTree->FLink->Icons.find(Index);
        if (found != FTree->FLink->Icons.end())
            return found->second;
        // The list draws the picture with its own transparency onto a clear one.
        QImage image(FTree->FImages->Width(), FTree->FImages->Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            TCanvas canvas;
            canvas.BeginPaint(&painter);
            FTree->FImages->Draw(&canvas, 0, 0, Index);
            canvas.EndPaint();
        }
        // Selected rows show the picture as it is, not tinted.
        const QPixmap pixmap = QPixmap::fromImage(image);
        QIcon icon(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected);
        FTree->FLink->Icons.emplace(Index, icon);
        return icon;
    }

private:
    static TTreeNode* NodeOf(const QModelIndex& index)
    {
        // Column 0 is the only column, so the index's own UserRole data is the node address
        // NodeAdded stored.
        return reinterpret_cast<TTreeNode*>(index.data(Qt::UserRole).value<quintptr>());
    }
    TTreeView* FTree;
};

// ------------------------------------------------------------ TTreeNode

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent, const QString& text)
    : FOwner(owner), FParent(parent), FText(text)
{
}

TTreeNode::~TTreeNode() = default;

TTreeView* TTreeNode::TreeView() const
{
    return FOwner->Owner();
}

TTreeNode* TTreeNode::Parent() const
{
    // Top-level nodes hang under the hidden root, which is never shown as a parent.
    return FParent == FOwner->FRoot.get() ? nullptr : FParent;
}

void TTreeNode::SetText(const QString& value)
{
    // Equal text changes nothing; otherwise the view updates the node's item if it has one.
    if (FText == value)
        return;
    FText = value;
    TreeView()->NodeTextChanged(this);
}

void TTreeNode::SetImageIndex(Integer value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    // Both picture setters only ask for a repaint; the delegate reads the indexes anew when it
    // paints.
    TreeView()->NodeImageChanged(this);
}

void TTreeNode::SetSelectedIndex(Integer value)
{
    if (FSelectedIndex == value)
        return;
    FSelectedIndex = value;
    TreeView()->NodeImageChanged(this);
}

TTreeNode* TTreeNode::getNextSibling() const
{
    // Only the hidden root has no parent; top-level nodes find their siblings among its children.
    if (FParent == nullptr)
        return nullptr;
    const Integer i = Index() + 1;
    return i < FParent->Count() ? FParent->Item(i) : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const
{
    if (FParent == nullptr)
        return nullptr;
    const Integer i = Index() - 1;
    return i >= 0 ? FParent->Item(i) : nullptr;
}

Integer TTreeNode::Index() const
{
    // FIndex is kept by Attach and Delete; the hidden root reports -1.
    return FParent == nullptr ? -1 : FIndex;
}

Integer TTreeNode::Level() const
{
    Integer level = 0;
    // Parent() stops below the hidden root, so a top-level node gets 0 and its children 1.
    for (const TTreeNode* p = Parent(); p != nullptr; p = p->Parent())
        ++level;
    return level;
}

Integer TTreeNode::AbsoluteIndex() const
{
    // Every node before this one top-down: the parent, the parent's earlier
    // children with their subtrees.
    std::function<Integer(const TTreeNode*)> size = [&](const TTreeNode* n) {
        Integer s = 1;
        for (const auto& c : n->FChildren)
            s += size(c.get());
        return s;
    };
    // For top-level A with children A1 and A2, then B: A2 counts A1 (1) plus A (1) for 2; B counts
    // A's subtree of 3 for 3, matching TTreeNodes::Item.
    Integer index = 0;
    const TTreeNode* node = this;
    while (node->FParent != nullptr) {
        const TTreeNode* p = node->FParent;
        for (Integer i = 0, n = node->Index(); i < n; ++i)
            index += size(p->Item(i));
        if (p->FParent != nullptr)
            index += 1;  // the parent itself (the hidden root is not counted)
        node = p;
    }
    return index;
}

bool TTreeNode::IsChildOf(const TTreeNode* Node) const
{
    // Any ancestor matches, not only the direct parent; a node is not a child of itself, and the
    // hidden root never matches since Parent() stops below it.
    for (const TTreeNode* p = Parent(); p != nullptr; p = p->Parent())
        if (p == Node)
            return true;
    return false;
}

void TTreeNode::SetExpanded(bool value)
{
    // Unchanged state does nothing; otherwise the view pushes it to the item with Pushing set, so
    // the window's expand signal is not taken back.
    if (FExpanded == value)
        return;
    FExpanded = value;
    TreeView()->NodeExpandedChanged(this);
}

void TTreeNode::Expand(bool Recurse)
{
    SetExpanded(true);
    // Nodes are set one at a time, parent before children, each pushing its own change to the
    // window.
    if (Recurse)
        for (const auto& c : FChildren)
            c->Expand(true);
}

void TTreeNode::Collapse(bool Recurse)
{
    SetExpanded(false);
    if (Recurse)
        for (const auto& c : FChildren)
            c->Collapse(true);
}

bool TTreeNode::Selected() const
{
    return TreeView()->Selected() == this;
}

void TTreeNode::SetSelected(bool value)
{
    // Clearing only acts when this node is the selected one, so unselecting another node keeps the
    // selection.
    if (value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

void TTreeNode::Delete()
{
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren()
{
    // Deleting from the back means no remaining child changes position, so Delete renumbers
    // nothing; each deletion frees that child's subtree.
    while (!FChildren.empty())
        FOwner->Delete(FChildren.back().get());
}

TRect TTreeNode::DisplayRect(bool TextOnly) const
{
    TTreeView* tree = TreeView();
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(tree);
    // Needs both the window and the node's item; without either the rect is empty.
    QTreeWidgetItem* item = tree->FLink->ItemOf(this);
    if (w == nullptr || item == nullptr)
        return TRect();
    QRect r = w->visualItemRect(item);
    if (r.isEmpty())
        return TRect();
    // TextOnly narrows the row to the text's advance plus 6, never wider than the row; otherwise
    // the row is widened to start at the viewport's left edge.
    if (TextOnly)
        r.setWidth(std::min(r.width(), w->fontMetrics().horizontalAdvance(FText) + 6));
    else
        r.setLeft(0);
    // visualItemRect is in viewport coordinates; mapping into the tree widget gives the client
    // coordinates that GetNodeAt takes back.
    const QPoint topLeft = w->viewport()->mapTo(w, r.topLeft());
    return Bounds(topLeft.x(), topLeft.y(), r.width(), r.height());
}

// ------------------------------------------------------------ TTreeNodes

TTreeNodes::TTreeNodes(TTreeView* owner) : FOwner(owner), FRoot(new TTreeNode(this, nullptr, QString()))
{
    // The hidden root counts as expanded; it has no item in the window.
    FRoot->FExpanded = true;
}

TTreeNodes::~TTreeNodes() = default;

Integer TTreeNodes::Count() const
{
    // Counts the children of each node down from the hidden root, so the root itself is left out;
    // the tree of A, A1, A2, B gives 4.
    std::function<Integer(const TTreeNode*)> size = [&](const TTreeNode* n) {
        Integer s = n->Count();
        for (Integer i = 0; i < n->Count(); ++i)
            s += size(n->Item(i));
        return s;
    };
    return size(FRoot.get());
}

TTreeNode* TTreeNodes::Item(Integer AbsoluteIndex) const
{
    Integer left = AbsoluteIndex;
    // Walks top-down, a parent before its children, counting left down to the wanted node; an
    // index past the end gives nullptr.
    std::function<TTreeNode*(const TTreeNode*)> walk = [&](const TTreeNode* n) -> TTreeNode* {
        for (Integer i = 0; i < n->Count(); ++i) {
            if (left == 0)
                return n->Item(i);
            --left;
            if (TTreeNode* found = walk(n->Item(i)))
                return found;
        }
        return nullptr;
    };
    // A negative index gives nullptr without a walk.
    return AbsoluteIndex >= 0 ? walk(FRoot.get()) : nullptr;
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    return FRoot->getFirstChild();
}

TTreeNode* TTreeNodes::Attach(TTreeNode* parent, Integer index, const QString& s, void* data)
{
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, parent, s));
    node->FData = data;
    TTreeNode* raw = node.get();
    // Callers pass an index from 0 to the parent's Count; positions from it on are renumbered, so
    // inserting at 1 into a, b, c puts the node at 1, b at 2 and c at 3.
    parent->FChildren.insert(parent->FChildren.begin() + index, std::move(node));
    for (size_t i = size_t(index); i < parent->FChildren.size(); ++i)
        parent->FChildren[i]->FIndex = Integer(i);
    // The node is placed and numbered before the view is told, since NodeAdded inserts its item at
    // node->Index().
    FOwner->NodeAdded(raw);
    return raw;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const QString& S)
{
    return AddObject(Sibling, S, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const QString& S, void* Data)
{
    // A top-level sibling's parent is the hidden root, so the new node is top-level too.
    TTreeNode* parent = Sibling != nullptr ? Sibling->FParent : FRoot.get();
    return Attach(parent, parent->Count(), S, Data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const QString& S)
{
    return AddChildObject(Parent, S, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const QString& S, void* Data)
{
    TTreeNode* parent = Parent != nullptr ? Parent : FRoot.get();
    return Attach(parent, parent->Count(), S, Data);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const QString& S)
{
    if (Sibling == nullptr)
        return Add(nullptr, S);
    // The new node takes Sibling's position, and Attach moves Sibling and those after it down by
    // one.
    return Attach(Sibling->FParent, Sibling->Index(), S, nullptr);
}

void TTreeNodes::Delete(TTreeNode* Node)
{
    // A null node, a node of another tree, or the hidden root is ignored.
    if (Node == nullptr || Node->FOwner != this || Node == FRoot.get())
        return;
    // The selection moves first while the node and its siblings are still in place, and the item
    // goes before the node is freed, since NodeRemoving walks its children.
    FOwner->SelectionLeaving(Node);
    FOwner->NodeRemoving(Node);
    TTreeNode* parent = Node->FParent;
    const Integer i = Node->Index();
    // Erasing frees the node and its whole subtree; Node must not be used afterwards.
    parent->FChildren.erase(parent->FChildren.begin() + i);
    for (size_t k = size_t(i); k < parent->FChildren.size(); ++k)
        parent->FChildren[k]->FIndex = Integer(k);
}

void TTreeNodes::Clear()
{
    // The selection is dropped with no OnChange, and the window is emptied with Pushing set so its
    // current-item signal is not taken as the user's.
    FOwner->FSelected = nullptr;
    if (auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(FOwner)) {
        FOwner->FLink->Pushing = true;
        w->clear();
        FOwner->FLink->Pushing = false;
    }
    // Items is emptied before the nodes are freed, so no key outlives its node.
    FOwner->FLink->Items.clear();
    FRoot->FChildren.clear();
}

void TTreeNodes::BeginUpdate()
{
    // Only the outermost pair toggles painting: Begin, Begin, End, End disables it at the first
    // call and enables it at the last; an EndUpdate with no BeginUpdate is ignored.
    if (FUpdateCount++ == 0)
        if (auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(FOwner))
            w->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        if (auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(FOwner))
            w->setUpdatesEnabled(true);
}

// ------------------------------------------------------------ TTreeView

TTreeView::TTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)), FLink(std::make_unique<TLink>()),
      FCanvas(std::make_unique<TCanvas>()), FImageChangeLink(std::make_unique<TChangeLink>())
{
    FDlgCode = DLGC_WANTARROWS;
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    // The image list calls this link when it changes, which drops the cached pictures and
    // repaints.
    FImageChangeLink->OnChange = [this](TObject*) { ImagesChanged(); };
}

TTreeView::~TTreeView()
{
    // The window may outlive the nodes for a moment: it must not call back.
    FLink->Disconnect();
    FLink->Items.clear();
    if (FLink->Delegate != nullptr)
        FLink->Delegate->Forget();
    // The list is not owned but holds the change link, so it is told the link is going.
    if (FImages != nullptr)
        FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TTreeView::SetImages(TCustomImageList* value)
{
    if (FImages == value)
        return;
    // The old list is left before the new one is joined, and the icon cache is cleared even when
    // the images are set to nullptr.
    if (FImages != nullptr)
        FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = value;
    if (FImages != nullptr)
        FImages->RegisterChanges(FImageChangeLink.get());
    ImagesChanged();
}

void TTreeView::ImagesChanged()
{
    // Cached icons were drawn from the list as it was; they are drawn again on the next paint.
    FLink->Icons.clear();
    if (auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this))
        w->viewport()->update();
}


void TTreeView::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QTreeWidget(TWidgetBridge::ParentWidget(this));
    w->setColumnCount(1);
    w->setHeaderHidden(true);
    w->header()->setStretchLastSection(true);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is parented to the widget and goes with it; the control keeps the pointer only
    // to tell it to forget the control.
    FLink->Delegate = new TItemDelegate(this, w);
    w->setItemDelegate(FLink->Delegate);
    TLink* link = FLink.get();
    // Only changes the user makes reach UserSelected; the control's own setCurrentItem and clear
    // run with Pushing set.
    link->Connections.push_back(QObject::connect(w, &QTreeWidget::currentItemChanged, [this, link](QTreeWidgetItem* current) {
        if (link->Pushing)
            return;
        TWidgetBridge::Guard(this, [this, current] { UserSelected(NodeOf(current)); });
    }));
    link->Connections.push_back(QObject::connect(w, &QTreeWidget::itemExpanded, [link](QTreeWidgetItem* item) {
        // The user's expand or collapse is written straight to FExpanded, not through SetExpanded,
        // so it is not pushed back to the window.
        if (TTreeNode* n = NodeOf(item); n != nullptr && !link->Pushing)
            n->FExpanded = true;
    }));
    link->Connections.push_back(QObject::connect(w, &QTreeWidget::itemCollapsed, [link](QTreeWidgetItem* item) {
        if (TTreeNode* n = NodeOf(item); n != nullptr && !link->Pushing)
            n->FExpanded = false;
    }));
    TWidgetBridge::Attach(this, w);
    TWidgetBridge::AddSubWidget(this, w->viewport(), true);
}

void TTreeView::CreateWnd()
{
    TWinControl::CreateWnd();
    // Nodes may exist before the window, so the settings and then every item, with the selection,
    // are pushed into the new window.
    PushLook();
    PushAll();
}

void TTreeView::DestroyWnd()
{
    // Nothing may reach the control through a window that is going; Items is emptied since its
    // items go with the window.
    FLink->Disconnect();
    FLink->Items.clear();
    if (FLink->Delegate != nullptr)
        FLink->Delegate->Forget();
    FLink->Delegate = nullptr;  // goes with the window
    TWinControl::DestroyWnd();
}

void TTreeView::PushLook()
{
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this);
    if (w == nullptr)
        return;
    w->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    w->setRootIsDecorated(FShowRoot);
    w->setAllColumnsShowFocus(FRowSelect);
    w->setSelectionBehavior(FRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TTreeView::PushAll()
{
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this);
    if (w == nullptr)
        return;
    // Pushing stays set through the whole rebuild; NodeAdded restores the value it found, so it
    // does not clear it midway.
    FLink->Pushing = true;
    w->clear();
    FLink->Items.clear();
    std::function<void(TTreeNode*)> add = [&](TTreeNode* n) {
        // Each parent is added before its children, so ItemOf(parent) already has the item a child
        // goes into.
        NodeAdded(n);
        for (Integer i = 0; i < n->Count(); ++i)
            add(n->Item(i));
    };
    for (Integer i = 0; i < FItems->TopCount(); ++i)
        add(FItems->TopItem(i));
    FLink->Pushing = false;
    PushSelection();
}

void TTreeView::NodeAdded(TTreeNode* node)
{
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this);
    if (w == nullptr)
        return;
    // Saves the caller's Pushing so a call from PushAll leaves it set.
    const bool was = FLink->Pushing;
    FLink->Pushing = true;
    auto* item = new QTreeWidgetItem(QStringList{node->Text()});
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(node)));
    if (TTreeNode* parent = node->Parent()) {
        if (QTreeWidgetItem* p = FLink->ItemOf(parent))
            p->insertChild(node->Index(), item);
    } else {
        w->insertTopLevelItem(node->Index(), item);
    }
    FLink->Items[node] = item;
    item->setExpanded(node->Expanded());
    // The parent's expanded state is applied again now that it has this child, so an expanded
    // parent shows it.
    if (TTreeNode* parent = node->Parent(); parent != nullptr && parent->Expanded())
        FLink->ItemOf(parent)->setExpanded(true);
    FLink->Pushing = was;
}

void TTreeView::NodeRemoving(TTreeNode* node)
{
    QTreeWidgetItem* item = FLink->ItemOf(node);
    // The subtree's entries are dropped even without a window, before the nodes go.
    FLink->Forget(node);
    if (item == nullptr)
        return;
    FLink->Pushing = true;
    delete item;  // takes its children and leaves the tree
    FLink->Pushing = false;
    // Shows the selection SelectionLeaving already chose; the removal ran with Pushing set, so it
    // raised no OnChange.
    PushSelection();
}

void TTreeView::NodeTextChanged(TTreeNode* node)
{
    if (QTreeWidgetItem* item = FLink->ItemOf(node))
        item->setText(0, node->Text());
}

void TTreeView::NodeImageChanged(TTreeNode* node)
{
    // The window paints what is in view when it next paints: asking where
    // the node's row lies would lay out every row above it, for each node
    // a build gives its picture. Within an update, its end repaints.
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this);
    if (w != nullptr && FItems->FUpdateCount == 0 && FLink->ItemOf(node) != nullptr)
        w->viewport()->update();
}

void TTreeView::NodeExpandedChanged(TTreeNode* node)
{
    if (QTreeWidgetItem* item = FLink->ItemOf(node)) {
        FLink->Pushing = true;
        item->setExpanded(node->Expanded());
        FLink->Pushing = false;
    }
}

void TTreeView::SelectionLeaving(TTreeNode* node)
{
    // Acts only when the selected node is this node or under it: deleting A while A2 is selected
    // moves the selection to B, A's next sibling; deleting the only top-level node leaves none,
    // since its Parent() is nullptr.
    if (FSelected == nullptr || (FSelected != node && !FSelected->IsChildOf(node)))
        return;
    if (TTreeNode* next = node->getNextSibling())
        FSelected = next;
    else if (TTreeNode* prev = node->getPrevSibling())
        FSelected = prev;
    else
        FSelected = node->Parent();
}

void TTreeView::PushSelection()
{
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this);
    if (w == nullptr)
        return;
    FLink->Pushing = true;
    // ItemOf(nullptr) finds nothing, so no selection, or a node without an item, clears the
    // window's current item.
    if (QTreeWidgetItem* item = FLink->ItemOf(FSelected)) {
        w->setCurrentItem(item);
    } else {
        w->setCurrentItem(nullptr);
        w->clearSelection();
    }
    FLink->Pushing = false;
}

void TTreeView::SetSelected(TTreeNode* Node)
{
    // A node of another tree is ignored, and the same node again raises no OnChange.
    if (Node != nullptr && Node->Owner() != FItems.get())
        return;
    if (Node == FSelected)
        return;
    FSelected = Node;
    PushSelection();
    Change(Node);
}

void TTreeView::UserSelected(TTreeNode* node)
{
    if (node == FSelected)
        return;
    FSelected = node;
    Change(node);
}

void TTreeView::Change(TTreeNode* Node)
{
    if (OnChange)
        OnChange(this, Node);
}

TTreeNode* TTreeView::GetNodeAt(Integer X, Integer Y) const
{
    auto* w = TWidgetBridge::WidgetAs<QTreeWidget>(this);
    if (w == nullptr)
        return nullptr;
    // itemAt takes viewport coordinates, so the client point is mapped from the tree widget into
    // its viewport first.
    const QPoint vp = w->viewport()->mapFrom(w, QPoint(X, Y));
    return NodeOf(w->itemAt(vp));
}

void TTreeView::FullExpand()
{
    for (Integer i = 0; i < FItems->TopCount(); ++i)
        FItems->TopItem(i)->Expand(true);
}

void TTreeView::FullCollapse()
{
    for (Integer i = 0; i < FItems->TopCount(); ++i)
        FItems->TopItem(i)->Collapse(true);
}

void TTreeView::SetRowSelect(bool value)
{
    // Each flag is pushed at once when there is a window; otherwise CreateWnd pushes it later.
    FRowSelect = value;
    PushLook();
}

void TTreeView::SetShowRoot(bool value)
{
    FShowRoot = value;
    PushLook();
}
