/*
 * Implements the pointer lists and the collections. TList keeps raw pointers in a two-ended array
 * and counts every change in changes_. It reports additions, extractions and deletions of non-null
 * entries through the virtual Notify, which TObjectList uses to delete owned objects. TCollection
 * owns its items and keeps their order in items_. An item joins in its constructor or through
 * InsertItem, and leaves in its destructor through RemoveItem, so deleting an item is how it
 * leaves. Update runs after each change unless BeginUpdate calls are outstanding.
 */
#include "Lists.h"

#include <algorithm>
#include <utility>
#include <iterator>

// ---------------------------------------------------------------------------
// TList

TList::~TList()
{
    // No Notify is heard here: in the base destructor, calls reach only TList's own empty Notify.
    // A derived list that must see its entries leave, as TObjectList does, clears itself in its
    // own destructor.
    items_.clear();
}

void TList::Error(Integer Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TList::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count())
        Error(Index);
}

Integer TList::Add(void* Item)
{
    items_.push_back(Item);
    // A nullptr entry still counts as a change but is never notified.
    ++changes_;
    if (Item)
        Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(Integer Index, void* Item)
{
    // Index may equal Count, which appends; anything beyond raises EListError.
    if (Index < 0 || Index > Count())
        Error(Index);
    items_.insert(items_.begin() + Index, Item);
    ++changes_;
    if (Item)
        Notify(Item, lnAdded);
}

void TList::Delete(Integer Index)
{
    CheckIndex(Index);
    void* item = items_[size_t(Index)];
    items_.erase(items_.begin() + Index);
    ++changes_;
    if (item)
        Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item)
{
    const Integer i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

void* TList::Extract(void* Item)
{
    const Integer i = IndexOf(Item);
    if (i < 0)
        return nullptr;
    // Erased directly rather than through Delete, so Notify hears lnExtracted and an owning list
    // does not free the object.
    items_.erase(items_.begin() + i);
    ++changes_;
    if (Item)
        Notify(Item, lnExtracted);
    return Item;
}

void TList::Clear()
{
    // Entries leave one by one from the end, so Notify sees a consistent list.
    while (!items_.empty())
        Delete(Count() - 1);
}

void TList::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(items_[size_t(Index1)], items_[size_t(Index2)]);
    ++changes_;
}

void TList::Move(Integer CurIndex, Integer NewIndex)
{
    // Equal indices return before the checks, so Move(k, k) raises nothing even for an
    // out-of-range k and counts no change.
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    void* item = items_[size_t(CurIndex)];
    items_.erase(items_.begin() + CurIndex);
    // NewIndex is a place in the list after the removal: moving 0 to 2 in [a,b,c,d] gives
    // [b,c,a,d].
    items_.insert(items_.begin() + NewIndex, item);
    ++changes_;
}

Integer TList::IndexOf(const void* Item) const
{
    const auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : Integer(it - items_.begin());
}

void* TList::First() const
{
    return Items(0);
}

void* TList::Last() const
{
    return Items(Count() - 1);
}

void TList::Pack()
{
    // Only nullptr entries go, and Notify never hears of those, so none is called.
    items_.resize(std::size_t(std::remove(items_.begin(), items_.end(), nullptr) - items_.begin()));
    ++changes_;
}

void TList::Sort(const std::function<int(void*, void*)>& Compare)
{
    if (Compare)
        std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
    ++changes_;
}

void TList::SetCount(Integer NewCount)
{
    if (NewCount < 0)
        Error(NewCount);
    // Shrinking goes through Delete, so each non-null entry removed is notified and an owning list
    // frees it. Growing pads with nullptr silently.
    while (Count() > NewCount)
        Delete(Count() - 1);
    items_.resize(size_t(NewCount), nullptr);
    ++changes_;
}

void* TList::Items(Integer Index) const
{
    CheckIndex(Index);
    return items_[size_t(Index)];
}

void TList::SetItems(Integer Index, void* Item)
{
    CheckIndex(Index);
    void* old = items_[size_t(Index)];
    // Storing the same pointer again is no change. An owning list therefore does not delete an
    // object it keeps.
    if (old == Item)
        return;
    items_[size_t(Index)] = Item;
    ++changes_;
    // The old entry is reported deleted before the new one is reported added.
    if (old)
        Notify(old, lnDeleted);
    if (Item)
        Notify(Item, lnAdded);
}

// ---------------------------------------------------------------------------
// TObjectList

TObjectList::~TObjectList()
{
    // Cleared here, while Notify still frees owned objects.
    Clear();
}

void TObjectList::Notify(void* Ptr, TListNotification Action)
{
    // Only lnDeleted frees; lnExtracted hands the object back alive.
    if (ownsObjects_ && Action == lnDeleted)
        delete static_cast<TObject*>(Ptr);
}

// ---------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    // Joins quietly: the collection notifies once the whole item is made
    // (TCollection::Add), never while only this base part exists.
    if (Collection) {
        collection_ = Collection;
        // IDs come from a counter that only grows, so an ID is never given twice within one
        // collection.
        id_ = Collection->nextID_++;
        Collection->items_.push_back(this);
    }
}

TCollectionItem::~TCollectionItem()
{
    // The collection's destructor nulls collection_ before deleting each item, so RemoveItem never
    // reaches a collection being torn down.
    if (collection_ && !collection_->destroying_)
        collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    if (Value == collection_)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

Integer TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto& v = collection_->items_;
    const auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : Integer(it - v.begin());
}

void TCollectionItem::SetIndex(Integer Value)
{
    const Integer cur = Index();
    if (cur < 0 || Value == cur)
        return;
    auto& v = collection_->items_;
    // Targets are clamped: SetIndex(99) in a five-item collection moves the item to 4.
    // Changed(true) reports every item, since all indices in between shifted.
    Value = std::clamp<Integer>(Value, 0, Integer(v.size()) - 1);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + Value, this);
    Changed(true);
}

void TCollectionItem::Changed(bool AllItems)
{
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
// TCollection

TCollection::TCollection(TItemFactory ItemClass) : factory_(std::move(ItemClass)) {}

TCollection::~TCollection()
{
    destroying_ = true;
    std::vector<TCollectionItem*> items;
    items.swap(items_);
    for (TCollectionItem* item : items) {
        item->collection_ = nullptr;
        delete item;
    }
}

TCollectionItem* TCollection::MakeItem()
{
    TCollectionItem* item = factory_ ? factory_(this) : new TCollectionItem(this);
    // The item may already have joined through its TCollectionItem constructor; joining again
    // would list it twice.
    if (item->collection_ != this) {
        // A factory that made its item without this collection.
        item->collection_ = this;
        item->id_ = nextID_++;
        items_.push_back(item);
    }
    return item;
}

TCollectionItem* TCollection::Add()
{
    TCollectionItem* item = MakeItem();
    Notify(item, cnAdded);
    Changed();
    return item;
}

TCollectionItem* TCollection::Insert(Integer Index)
{
    TCollectionItem* item = MakeItem();
    const Integer last = Count() - 1;
    // Insert(-3) puts the item first, and an index past the end leaves it last. MakeItem has
    // already appended it, so only a place before the end needs a move.
    const Integer at = std::clamp<Integer>(Index, 0, last);
    if (at != last) {
        items_.pop_back();
        items_.insert(items_.begin() + at, item);
    }
    Notify(item, cnAdded);
    Changed();
    return item;
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    Item->collection_ = this;
    Item->id_ = nextID_++;
    items_.push_back(Item);
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    Notify(Item, cnExtracting);
    // When Delete is taking out this very item, its known index spares the search.
    if (deletingAt_ >= 0 && deletingAt_ < Integer(items_.size()) && items_[size_t(deletingAt_)] == Item) {
        items_.erase(items_.begin() + deletingAt_);
    } else {
        // Sought from the back: a collection cleared, or emptied from its
        // end, finds each item at once.
        const auto it = std::find(items_.rbegin(), items_.rend(), Item);
        if (it != items_.rend())
            items_.erase(std::next(it).base());
    }
    Item->collection_ = nullptr;
    Changed();
}

void TCollection::Delete(Integer Index)
{
    TCollectionItem* item = Items(Index);
    Notify(item, cnDeleting);
    // Saved and restored, so a Delete run from inside an item's destructor leaves the outer
    // Delete's index intact.
    const Integer outer = std::exchange(deletingAt_, Index);
    delete item; // takes itself out
    deletingAt_ = outer;
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    BeginUpdate();
    // Deleted from the end, where RemoveItem's fast path finds each item at once; BeginUpdate
    // holds Update to a single run.
    while (!items_.empty())
        Delete(Count() - 1);
    EndUpdate();
}

TCollectionItem* TCollection::Items(Integer Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return items_[size_t(Index)];
}

void TCollection::SetItems(Integer Index, const TCollectionItem* Value)
{
    Items(Index)->Assign(Value);
}

TCollectionItem* TCollection::FindItemID(Integer ID) const
{
    for (TCollectionItem* item : items_)
        if (item->id_ == ID)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++updateCount_;
}

void TCollection::EndUpdate()
{
    // An unmatched EndUpdate is ignored rather than driving the count below zero.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::Assign(const TPersistent* Source)
{
    if (auto src = dynamic_cast<const TCollection*>(Source)) {
        // Assigning a collection to itself returns early; Clear would otherwise empty the source
        // before copying.
        if (src == this)
            return;
        BeginUpdate();
        // Nested within BeginUpdate, so Clear and all the Adds produce a single Update at the
        // final EndUpdate.
        Clear();
        for (TCollectionItem* item : src->items_)
            Add()->Assign(item);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}
