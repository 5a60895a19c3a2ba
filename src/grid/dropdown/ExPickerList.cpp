/*
 * Helpers for drop-down pickers whose popup holds an item selector list: they move, page and size
 * the list and route the picker's keys. While the popup is open, keys change the list's selection,
 * and the caller's InternalCall flag is held true for each such change. While it is closed, keys
 * go to the picker's Steps callbacks instead. TPickerSearch collects typed characters into a
 * search string that is looked up in the list, and a 500 ms timer clears that string. The item
 * setters raise the owning TPickerItems collection's OnChange, but only when a value actually
 * changes.
 */
#include "grid/dropdown/ExPickerList.h"

#include "grid/dropdown/ExDropDown.h"
#include "grid/dropdown/ExItemSelector.h"
#include "platform/Bitmap.h"
#include "platform/Timer.h"

// Selects Target and scrolls it into view. An index outside 0..Count-1 is ignored, and on an empty
// list every index is, so callers may pass unclamped targets such as ItemIndex - Columns.
void MovePickerList(TExCustomItemSelector* List, Integer Target, bool& InternalCall)
{
    if (List == nullptr || Target < 0 || Target >= List->Items()->Count())
        return;
    // The caller's flag is true only while the selection and scroll happen, and is false again on
    // return.
    InternalCall = true;
    List->SetItemIndex(Target);
    List->ScrollItemInView(List->ItemIndex());
    InternalCall = false;
}

void PagePickerList(TExCustomItemSelector* List, bool Down, Integer ItemCount, bool& InternalCall)
{
    if (List == nullptr)
        return;
    // One page is the number of items the list shows at once. With fewer than one there is no
    // step, and paging down on an empty list would give the target -1.
    const Integer page = List->GetVisibleItemCount();
    if (page < 1 || (Down && ItemCount == 0))
        return;
    // The target is clamped by ItemCount, not by the list's own count. Example: ItemIndex 3, page
    // 5, ItemCount 7 gives min(8, 6) = 6 going down and max(-2, 0) = 0 going up. With no selection
    // (-1), Down gives 4.
    const Integer target = Down ? std::min(List->ItemIndex() + page, ItemCount - 1) : std::max(List->ItemIndex() - page, 0);
    MovePickerList(List, target, InternalCall);
}

void FitPickerList(TExCustomDropDown* Dd, TExCustomItemSelector* List)
{
    // Alignment is cleared first so the width and height set below are not overridden by the
    // list's alignment.
    List->SetAlign(alNone);
    const TSize panel = List->GetPanelSize();
    // The panel's size is used only in each dimension the drop-down leaves unset (zero or less).
    if (Dd->DropDownWidth() <= 0)
        List->SetWidth(panel.cx);
    if (Dd->DropDownHeight() <= 0)
        List->SetHeight(panel.cy);
}

// The width is the panel width plus both borders when the drop-down has no width set, otherwise
// the form's current width. A vertical scrollbar's width is added when the list's share of the
// form is shorter than the panel.
void WidenPickerPopup(TExCustomDropDown* Dd, TExCustomItemSelector* List)
{
    TDropDownForm* f = Dd->DropDownForm();
    const TSize panel = List->GetPanelSize();
    const Integer border = 2 * Dd->DropDownBorderWidth();
    Integer w = f->Width();
    if (Dd->DropDownWidth() <= 0)
        w = panel.cx + border;
    // Example: form height 200, border width 1 (so 2 in all), visible header 20 and hidden footer
    // gives 178. A panel 250 high then adds SM_CXVSCROLL to the width.
    Integer listHeight = f->Height() - border;
    if (Dd->DropDownHeader()->Visible())
        listHeight -= Dd->DropDownHeader()->Height();
    if (Dd->DropDownFooter()->Visible())
        listHeight -= Dd->DropDownFooter()->Height();
    if (listHeight < panel.cy)
        w += GetSystemMetrics(SM_CXVSCROLL);
    f->SetWidth(w);
}

bool ChooseHotItem(TExCustomDropDown* Dd, TExCustomItemSelector* List, Word Key)
{
    // This acts only on Enter in an enabled, open drop-down whose list has a hot item. It returns
    // whether it selected that item.
    if (!Dd->Enabled() || !Dd->DroppedDown() || Key != VK_RETURN || List == nullptr || List->ItemHot() < 0)
        return false;
    List->SetItemIndex(List->ItemHot());
    return true;
}

void PickerListKey(TExCustomDropDown* Dd, TExCustomItemSelector* List, Word Key, Integer ItemCount, Integer Columns,
                   const TPickerSteps& Steps, bool Chosen, const TNotifyEvent& OnSelect, bool& InternalCall,
                   TPickerSearch& Search)
{
    // A negative GetKeyState means the key is down, so no key is handled while Alt is held.
    if (!Dd->Enabled() || GetKeyState(VK_MENU) < 0)
        return;
    const bool open = Dd->DroppedDown();
    // A selection the picker makes in its list leaves the popup open.
    auto inList = [&](void (TExCustomItemSelector::*Step)()) {
        InternalCall = true;
        (List->*Step)();
        InternalCall = false;
    };
    switch (Key) {
    case VK_RETURN:
        // Enter raises OnSelect only when the caller reports that nothing was chosen yet.
        if (!Chosen && OnSelect)
            OnSelect(Dd);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (List != nullptr) {
            // The steps are reloaded first when the list's count differs from ItemCount, the count
            // paging clamps by.
            if (List->Items()->Count() != ItemCount)
                Steps.Reload();
            PagePickerList(List, Key == VK_NEXT, ItemCount, InternalCall);
        }
        break;
    case VK_END:
    case VK_HOME:
        // Home and End act in the list when the popup is open and through Steps when it is closed.
        // With the popup open but no list, they do nothing.
        if (open && List != nullptr)
            inList(Key == VK_END ? &TExCustomItemSelector::SelectLast : &TExCustomItemSelector::SelectFirst);
        else if (!open)
            Key == VK_END ? Steps.Last() : Steps.First();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Left and Right move in the list only when the popup's editor is disabled; otherwise they
        // do nothing here.
        if (open && !Dd->EditorEnabled() && List != nullptr)
            inList(Key == VK_LEFT ? &TExCustomItemSelector::SelectPrevious : &TExCustomItemSelector::SelectNext);
        break;
    case VK_UP:
    case VK_DOWN:
        if (open && List != nullptr)
            MovePickerList(List, List->ItemIndex() < 0 ? 0 : List->ItemIndex() + (Key == VK_UP ? -Columns : Columns),
                           InternalCall);
        else if (!open)
            Key == VK_UP ? Steps.Previous() : Steps.Next();
        break;
    default:
        // Any other key extends the incremental search, unless Ctrl is held.
        if (GetKeyState(VK_CONTROL) >= 0 && List != nullptr)
            Search.AddKey(Key, List, InternalCall);
        break;
    }
}

TPickerSearch::TPickerSearch(TComponent* Owner) : FKeyTimer(new TTimer(Owner))
{
    // The timer starts idle, and when it fires it ends the current search series.
    FKeyTimer->SetEnabled(false);
    FKeyTimer->SetInterval(500);
    FKeyTimer->OnTimer = [this](TObject*) { Clear(); };
}

void TPickerSearch::AddKey(Word Key, TExCustomItemSelector* List, bool& InternalCall)
{
    if (List == nullptr)
        return;
    // The character the key types, a letter in its capital (as the key's
    // code gives A to Z), whatever the layout's script; the key's code where
    // the key types none.
    const QString typed = KeyDownCharacter();
    // Characters below 0x20 are control characters, so for them the key's code is appended
    // instead. Example: A then B within the series gives "AB", and the list looks that string up.
    FCurSearch += typed.isEmpty() || typed[0].unicode() < 0x20 ? QString(QChar(char16_t(Key))) : typed.toUpper();
    InternalCall = true;
    List->LookupItem(FCurSearch);
    InternalCall = false;
    // A running timer is not restarted: the series ends 500 ms after its first key.
    FKeyTimer->SetEnabled(true);
}

void TPickerSearch::Clear()
{
    // With the timer stopped and the string empty, the next key starts a new series.
    FKeyTimer->SetEnabled(false);
    FCurSearch.clear();
}

// ------------------------------------------------------------ items

void TCaptionItem::Changed()
{
    // Only a TPickerItems collection is notified, and only when it has an OnChange handler.
    auto* c = dynamic_cast<TPickerItems*>(Collection());
    if (c != nullptr && c->OnChange)
        c->OnChange(c);
}

void TCaptionItem::SetCaption(const QString& Value)
{
    // An unchanged caption raises no change notification.
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed();
}

TPickerImageItem::TPickerImageItem(TCollection* Collection) : TCaptionItem(Collection), FImage(std::make_unique<TPicture>())
{
}

TPickerImageItem::~TPickerImageItem() = default;

void TPickerImageItem::SetImageIndex(Integer Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Changed();
}

void TPickerImageItem::SetImage(const TPicture* Value)
{
    // The picture is copied through Assign and raises no change notification.
    FImage->Assign(Value);
}

void TPickerImageItem::AssignPicture(const TPickerImageItem* Source)
{
    // Caption and index go through their setters, each notifying only if it differs, while the
    // image is assigned directly.
    SetCaption(Source->FCaption);
    SetImageIndex(Source->FImageIndex);
    FImage->Assign(Source->FImage.get());
}
