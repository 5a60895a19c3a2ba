/*
 * Implements a page control that lays out, orders and hit-tests its tabs itself. TExTabSheet pages
 * join through SetPageControl, which appends them to FPages. A page with a visible tab also has a
 * TTabItem in FTabs, kept in page order; FTabIndex indexes FTabs, while FActivePage names the page
 * on show. Tab lengths and rows are cached in the items and laid out lazily by LayTabs from FLaid
 * onward, and TabsChangedFrom lowers FLaid whenever tabs change. Closed pages can wait in
 * FClosedTabList, where free notifications drop them if they are destroyed, and can be reopened by
 * name.
 */
#include "controls/ExPageControl.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Lists.h"
#include "platform/StringList.h"

// ------------------------------------------------------------ TTabMargin

void TTabMargin::Assign(const TPersistent* Source)
{
    // The three margins are copied directly, bypassing Change, so no margin event fires.
    if (auto* m = dynamic_cast<const TTabMargin*>(Source)) {
        FLeftMargin = m->FLeftMargin;
        FTopMargin = m->FTopMargin;
        FRightMargin = m->FRightMargin;
        return;
    }
    TPersistent::Assign(Source);
}

void TTabMargin::Change(Integer& field, Integer value, Integer index)
{
    // An unchanged value raises no event.
    if (field == value)
        return;
    // The handler runs before the field is written. It gets the new value, the old one and the
    // index (MarginChanged reads 0 as left, 1 as top and 2 as right), while the field still holds
    // the old value.
    if (FOnMarginChange)
        FOnMarginChange(value, field, index);
    field = value;
}

// ------------------------------------------------------------ TExTabSheet

TExTabSheet::TExTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Sheets fill the client area and start hidden until they are switched to.
    SetAlign(alClient);
    TCustomControl::SetVisible(false);
}

TExTabSheet::~TExTabSheet()
{
    // The undocking pointer is cleared so it does not name a destroyed sheet.
    if (FExPageControl != nullptr && FExPageControl->FUndockingPage == this)
        FExPageControl->FUndockingPage = nullptr;
    if (FExPageControl != nullptr)
        FExPageControl->RemovePage(this);
    // The parent's sheet count and its shown list lose this sheet.
    if (auto* pc = dynamic_cast<TExPageControl*>(Parent()))
        pc->SheetLeaves(this);
}

void TExTabSheet::SetParent(TWinControl* AParent)
{
    auto* from = dynamic_cast<TExPageControl*>(Parent());
    auto* to = dynamic_cast<TExPageControl*>(AParent);
    // Reparenting to the same parent passes straight through, leaving the sheet counts alone.
    if (AParent == Parent()) {
        TCustomControl::SetParent(AParent);
        return;
    }
    // Counted as a sheet child before the new parent aligns its children.
    if (to != nullptr)
        to->SheetJoins(this);
    TCustomControl::SetParent(AParent);
    // The old parent drops the sheet only after it has moved.
    if (from != nullptr)
        from->SheetLeaves(this);
}

void TExTabSheet::SetPageControl(TExPageControl* value)
{
    if (value == FExPageControl)
        return;
    // The page leaves its old control, moves, and only then registers, so InsertPage appends it at
    // the end of the new control's pages.
    if (FExPageControl != nullptr)
        FExPageControl->RemovePage(this);
    SetParent(value);
    if (value != nullptr)
        value->InsertPage(this);
}

void TExTabSheet::SetCaption(const QString& value)
{
    // FTabCaption is the text that flat tabs show; tabs with a 3D border use the caption itself.
    FTabCaption = FShowClose ? value + QLatin1Char(' ') : value.left(std::max<qsizetype>(0, value.size() - 2));
    SetText(value);
    if (FExPageControl != nullptr)
        FExPageControl->RefreshTabText(this);
}

Integer TExTabSheet::PageIndex() const
{
    // A page without a control has no index, and neither has a page the control does not list.
    if (FExPageControl == nullptr)
        return -1;
    const auto& pages = FExPageControl->FPages;
    auto it = FindFromEnds(pages, this);
    return it == pages.end() ? -1 : Integer(it - pages.begin());
}

void TExTabSheet::SetPageIndex(Integer value)
{
    if (FExPageControl == nullptr)
        return;
    const Integer last = FExPageControl->PageCount() - 1;
    // Example: with 3 pages, SetPageIndex(3) throws, naming the range 0 to 2.
    if (value < 0 || value > last)
        throw EListError(QStringLiteral("%1 is an invalid PageIndex value.  PageIndex must be between 0 and %2").arg(value).arg(last));
    FExPageControl->MovePage(this, value);
}

Integer TExTabSheet::TabIndex() const
{
    // A page without a showing tab has no tab index.
    if (!FTabShowing || FExPageControl == nullptr)
        return -1;
    // The tabs asked for most need no count: the last one, the selected
    // one, and that of the last page, which goes after every other tab.
    const auto& tabs = FExPageControl->FTabs;
    const Integer selected = FExPageControl->FTabIndex;
    if (!tabs.empty() && tabs.back().Sheet == this)
        return Integer(tabs.size()) - 1;
    if (selected >= 0 && selected < Integer(tabs.size()) && tabs[size_t(selected)].Sheet == this)
        return selected;
    // The last page's tab comes after every other tab. So when that tab is not yet the last item,
    // its index is the current count, which is the slot it will take.
    if (FExPageControl->FPages.back() == this)
        return Integer(tabs.size());
    // Otherwise the showing tabs of earlier pages are counted. Example: pages A, B with a hidden
    // tab, and C give C the tab index 1.
    Integer n = 0;
    for (TExTabSheet* p : FExPageControl->FPages) {
        if (p == this)
            return n;
        if (p->FTabShowing)
            ++n;
    }
    return -1;
}

void TExTabSheet::SetTabVisible(bool value)
{
    if (value == FTabVisible)
        return;
    FTabVisible = value;
    if (FExPageControl != nullptr)
        FExPageControl->ShowTab(this, value);
}

void TExTabSheet::SetTabEnable(bool value)
{
    if (value == FTabEnable)
        return;
    // The active page's tab cannot be disabled. The check comes before the field changes, so a
    // refusal leaves the page as it was.
    if (FExPageControl != nullptr && FExPageControl->FActivePage == this)
        throw std::runtime_error("Can not disable active tab.");
    FTabEnable = value;
    RepaintControl();
}

void TExTabSheet::SetHighlighted(bool value)
{
    // While loading only the field is stored; Loaded applies it to the tab item.
    if (!HasState(csLoading) && FExPageControl != nullptr) {
        const Integer i = TabIndex();
        if (i >= 0) {
            FExPageControl->FTabs[size_t(i)].Highlighted = value;
            FExPageControl->Invalidate();
        }
    }
    FHighlighted = value;
}

void TExTabSheet::SetShowClose(bool value)
{
    FShowClose = value;
    // Setting the caption again makes the tab text follow the new close-button setting.
    SetCaption(Caption());
    RepaintControl();
}

void TExTabSheet::SetImageIndex(Integer value)
{
    // A negative index is stored as -1, while FImageIndexDummy, which GetImageIndex hands out,
    // falls back to 0.
    if (value < 0) {
        FImageIndex = -1;
        FImageIndexDummy = 0;
    } else {
        FImageIndex = value;
        FImageIndexDummy = value;
    }
    SetCaption(Caption());
}

void TExTabSheet::SetTextColor(TColor value)
{
    FTextColor = value;
    RepaintControl();
}

void TExTabSheet::SetTabColor(TColor value)
{
    FTabColor = value;
    // The tab is drawn by the page control.
    RepaintControl();
}

void TExTabSheet::SetTabColorTo(TColor value)
{
    FTabColorTo = value;
    RepaintControl();
}

void TExTabSheet::SetColorTo(TColor value)
{
    FColorTo = value;
    Invalidate();
    RepaintControl();
}

void TExTabSheet::SetTabGradientDirection(TGradientDirection value)
{
    if (value == FTabGradientDirection)
        return;
    FTabGradientDirection = value;
    RepaintControl();
}

void TExTabSheet::RepaintControl()
{
    if (FExPageControl != nullptr)
        FExPageControl->Invalidate();
}

void TExTabSheet::SetVisible(bool value)
{
    // Showing decides, not Visible: OnShow and OnHide fire only when the page actually appears or
    // disappears.
    const bool was = Showing();
    TCustomControl::SetVisible(value);
    if (Showing() == was)
        return;
    try {
        if (Showing())
            FireShow();
        else
            FireHide();
    } catch (const std::exception& e) {
        // A failing handler does not stop the page switch.
        if (Application != nullptr)
            Application->HandleException(this, e);
    }
}

void TExTabSheet::FireHide()
{
    if (OnHide)
        OnHide(this);
}

void TExTabSheet::FireShow()
{
    if (OnShow)
        OnShow(this);
}

void TExTabSheet::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        // The parent keeps its list of shown sheets up to date from this message.
        if (auto* pc = dynamic_cast<TExPageControl*>(Parent()))
            pc->SheetShown(this, Message.WParam != 0);
        break;
    case CM_TEXTCHANGED:
        // A caption change reaches the tab only while the tab is showing.
        if (FExPageControl != nullptr && FTabShowing)
            FExPageControl->RefreshTabText(this);
        break;
    case CM_COLORCHANGED:
        RepaintControl();
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

// ------------------------------------------------------------ TExPageControl

TExPageControl::TExPageControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTabMargin(std::make_unique<TTabMargin>()),
      FClosedTabList(std::make_unique<TStringList>()),
      FDummyImages(std::make_unique<TImageList>(0, 0)),
      FTabBackGround(std::make_unique<TBitmap>()),
      FTabBackGroundActive(std::make_unique<TBitmap>()),
      FActiveFont(std::make_unique<TFont>()),
      FCloseGlyph(std::make_unique<TBitmap>())
{
    // Double clicks are wanted for undocking clients from their tabs.
    FControlStyle |= csDoubleClicks;
    Font()->SetName(QStringLiteral("Tahoma"));
    FActiveFont->SetName(QStringLiteral("Tahoma"));
    FActiveFont->OnChange = [this](TObject*) {
        PadActiveTabText(FActivePage);
        Invalidate();
    };
    // The dummy list stands in until a real list is set. Its size alone adds the margins' spacing
    // to the tabs.
    FImages = FDummyImages.get();
    // Arrow keys reach KeyDown instead of moving focus.
    FDlgCode |= DLGC_WANTARROWS;
    FTabMargin->FOnMarginChange = [this](Integer n, Integer o, Integer i) { MarginChanged(n, o, i); };
    SetTabStop(true);
    // A new control starts 289 by 193.
    SetBounds(Left(), Top(), 289, 193);
}

TExPageControl::~TExPageControl()
{
    // The handlers are cleared first so the owned objects cannot call back during destruction.
    FActiveFont->OnChange = nullptr;
    FTabMargin->FOnMarginChange = nullptr;
    // The pages belong to their owner: they are let go, not destroyed.
    std::vector<TExTabSheet*> pages(FPages.begin(), FPages.end());
    FPages.clear();
    FActivePage = nullptr;
    for (TExTabSheet* p : pages) {
        // Each page forgets the control and its tab before it is unparented.
        p->FExPageControl = nullptr;
        p->FTabShowing = false;
        p->SetParent(nullptr);
    }
    // Free notifications on closed pages are removed so they cannot reach a destroyed control.
    for (Integer i = 0; i < FClosedTabList->Count(); ++i)
        if (auto* p = dynamic_cast<TExTabSheet*>(FClosedTabList->Objects(i)))
            RemoveFreeNotification(p);
}

void TExPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // A closed page destroyed by its owner leaves the list.
    for (Integer i = FClosedTabList->Count() - 1; i >= 0; --i)
        if (FClosedTabList->Objects(i) == AComponent)
            FClosedTabList->Delete(i);
}

TExTabSheet* TExPageControl::GetPage(Integer index) const
{
    // Out-of-range indexes give null rather than failing.
    return index >= 0 && index < PageCount() ? FPages[size_t(index)] : nullptr;
}

Integer TExPageControl::ActivePageIndex() const
{
    return FActivePage != nullptr ? FActivePage->PageIndex() : -1;
}

void TExPageControl::SetActivePageIndex(Integer index)
{
    SetActivePage(GetPage(index));
}

QString TExPageControl::Version() const
{
    // The packed value is split into four byte fields, highest first, joined with dots.
    constexpr Cardinal version = 0x01040000;
    return QStringLiteral("%1.%2.%3.%4").arg(version >> 24).arg((version >> 16) & 0xFF).arg((version >> 8) & 0xFF).arg(version & 0xFF);
}

// ---- pages

void TExPageControl::InsertPage(TExTabSheet* page)
{
    page->FExPageControl = this;
    FPages.push_back(page);
    // Text still black and tab colours still clNone take the control's defaults.
    if (page->FTextColor == clBlack)
        page->FTextColor = FDefaultTextColor;
    if (page->FTabColor == clNone)
        page->FTabColor = FDefaultTabColor;
    if (page->FTabColorTo == clNone)
        page->FTabColorTo = FDefaultTabColorTo;
    // A page whose tab is visible gets its tab item now.
    if (page->FTabVisible)
        ShowTab(page, true);
    Invalidate();
}

void TExPageControl::RemovePage(TExTabSheet* page)
{
    if (FindFromEnds(FPages, page) == FPages.end())
        return;
    // The next page is found while the page is still in FPages, so the search can start from it.
    // Tab visibility counts only outside the designer, and the page itself comes back only when no
    // other page qualifies.
    TExTabSheet* next = FindNextPage(page, true, !HasState(csDesigning));
    if (next == page)
        next = nullptr;
    // ShowTab runs while the page still points here, because TabIndex needs the control to find
    // the tab.
    ShowTab(page, false);
    page->FExPageControl = nullptr;
    EraseFromEnds(FPages, page);
    // A removed active page is hidden and forgotten, so SetActivePage below switches from no page.
    if (FActivePage == page) {
        FActivePage = nullptr;
        page->SetVisible(false);
    }
    // A hover index past the new end is cleared.
    if (FHoverTab >= PageCount())
        FHoverTab = -1;
    SetActivePage(next);
    TabsChanged();
}

void TExPageControl::MovePage(TExTabSheet* page, Integer index)
{
    const Integer from = page->PageIndex();
    if (from < 0 || from == index)
        return;
    // The tab item is lifted out before FPages changes, because TabIndex counts tabs by page
    // order.
    const Integer oldTab = page->TabIndex();
    TTabItem item;
    if (oldTab >= 0) {
        item = FTabs[size_t(oldTab)];
        FTabs.erase(FTabs.begin() + oldTab);
    }
    FPages.erase(FPages.begin() + from);
    FPages.insert(FPages.begin() + index, page);
    if (oldTab >= 0) {
        // The new tab slot comes from the new page order. Example: pages A, B and C with tabs, C
        // moved to 0: oldTab is 2, newTab is 0, and layout restarts from tab 0.
        const Integer newTab = page->TabIndex();
        FTabs.insert(FTabs.begin() + newTab, item);
        TabsChangedFrom(std::min(oldTab, newTab));
        // The selection follows the active page's tab to its new place.
        if (FActivePage != nullptr)
            FTabIndex = FActivePage->TabIndex();
    }
    TabsChanged();
}

void TExPageControl::ShowTab(TExTabSheet* page, bool show)
{
    // A tab shows only for a page of this control whose tab is visible.
    show = show && page->FExPageControl == this && page->FTabVisible;
    if (show == page->FTabShowing)
        return;
    if (show) {
        // FTabShowing is set first, so TabIndex counts this page and gives the slot to insert at.
        page->FTabShowing = true;
        InsertTabItem(page->TabIndex(), page);
        // The selection may now name another tab, so the active page is synced to it.
        SyncActivePage();
    } else {
        // The index is read while the flag is still set.
        const Integer index = page->TabIndex();
        const bool wasActive = page == FActivePage;
        DeleteTabItem(index);
        page->FTabShowing = false;
        if (wasActive) {
            // Once the active page's tab is gone, the selection moves to the tab now in its place,
            // or to the last tab when it was at the end. Example: with 3 tabs, removing the active
            // one at 2 gives min(2, 1) = 1. With no tabs left the result is -1, and SyncActivePage
            // clears the active page.
            FTabIndex = std::min<Integer>(index, Integer(FTabs.size()) - 1);
            SyncActivePage();
        }
    }
}

void TExPageControl::InsertTabItem(Integer index, TExTabSheet* page)
{
    TTabItem item;
    // Tabs with a 3D border show the caption; flat tabs show FTabCaption.
    item.Text = FTabBorder3D ? page->Caption() : page->FTabCaption;
    item.Sheet = page;
    item.Highlighted = page->FHighlighted;
    const bool first = FTabs.empty();
    FTabs.insert(FTabs.begin() + index, item);
    TabsChangedFrom(index);
    // The first tab of an empty strip is selected, later ones move the selection along.
    if (first)
        FTabIndex = 0;
    else if (FTabIndex >= index)
        ++FTabIndex;
    TabsChanged();
}

void TExPageControl::DeleteTabItem(Integer index)
{
    // Out-of-range indexes are ignored.
    if (index < 0 || index >= Integer(FTabs.size()))
        return;
    FTabs.erase(FTabs.begin() + index);
    TabsChangedFrom(index);
    // Deleting the selected tab leaves nothing selected; a selection after it shifts down one.
    if (FTabIndex == index)
        FTabIndex = -1;
    else if (FTabIndex > index)
        --FTabIndex;
    TabsChanged();
}

void TExPageControl::SetTabItemText(Integer index, const QString& text)
{
    // Unchanged text returns early, so nothing is laid out again.
    if (index < 0 || index >= Integer(FTabs.size()) || FTabs[size_t(index)].Text == text)
        return;
    FTabs[size_t(index)].Text = text;
    // -1 makes LayTabs measure this tab again.
    FTabs[size_t(index)].Length = -1;
    TabsChangedFrom(index);
    TabsChanged();
}

QString TExPageControl::TabText(Integer TabIndex) const
{
    return TabIndex >= 0 && TabIndex < Integer(FTabs.size()) ? FTabs[size_t(TabIndex)].Text : QString();
}

bool TExPageControl::TabHighlighted(Integer TabIndex) const
{
    return TabIndex >= 0 && TabIndex < Integer(FTabs.size()) && FTabs[size_t(TabIndex)].Highlighted;
}

bool TExPageControl::CanShowTab(Integer PageIndex) const
{
    const TExTabSheet* p = GetPage(PageIndex);
    return p != nullptr && p->Enabled();
}

void TExPageControl::TabsChanged()
{
    Realign();
    Invalidate();
}

void TExPageControl::SetActivePage(TExTabSheet* page)
{
    // A page of another control is ignored.
    if (page != nullptr && page->FExPageControl != this)
        return;
    SwitchPage(page);
    if (page == nullptr) {
        // No page without a tab stays on show.
        if (FActivePage != nullptr)
            FActivePage->SetVisible(false);
        FTabIndex = -1;
        FActivePage = nullptr;
    } else if (page == FActivePage) {
        // After a successful switch, or when the page was already active, the selection is synced
        // to its tab. If SwitchPage refused, FActivePage differs and FTabIndex stays as it was.
        FTabIndex = page->TabIndex();
    }
    Invalidate();
}

void TExPageControl::SwitchPage(TExTabSheet* page)
{
    if (page == nullptr || page == FActivePage)
        return;
    // Outside the designer, a page with a disabled tab cannot be switched to.
    if (!HasState(csDesigning) && !page->FTabEnable)
        return;
    TCustomForm* form = GetParentForm();
    // When focus is inside the old page, it is first moved to the page itself. If the form does
    // not accept that, the switch is abandoned and the selection put back on the old tab.
    if (form != nullptr && FActivePage != nullptr && form->ActiveControl() != nullptr
        && FActivePage->ContainsControl(form->ActiveControl())) {
        form->SetActiveControl(FActivePage);
        if (form->ActiveControl() != FActivePage) {
            FTabIndex = FActivePage->TabIndex();
            return;
        }
    }
    // When the control holds only sheets and no sheet but the active one is shown, the new page is
    // not raised but remembered in FActiveUnraised; SheetShown raises it only if another sheet
    // shows later.
    const bool alone = ControlCount() == FSheetChildren
                       && std::all_of(FShownSheets.begin(), FShownSheets.end(), [this](TExTabSheet* p) { return p == FActivePage; });
    FActiveUnraised = alone ? page : nullptr;
    if (!alone)
        page->BringToFront();
    // The new page is shown before the old one is hidden.
    page->SetVisible(true);
    // Focus that sat on the old page goes to the new page, or to the control itself when the page
    // cannot take it.
    if (form != nullptr && FActivePage != nullptr && form->ActiveControl() == FActivePage) {
        if (page->CanFocus())
            form->SetActiveControl(page);
        else
            form->SetActiveControl(this);
    }
    TExTabSheet* old = FActivePage;
    if (old != nullptr)
        old->SetVisible(false);
    FActivePage = page;
    // Both tabs are padded again, because only the active tab carries padding for the active font.
    if (old != nullptr)
        PadActiveTabText(old);
    PadActiveTabText(page);
    // Focus that landed on the page goes on to its first tab-stop control.
    if (form != nullptr && form->ActiveControl() == page)
        if (TWinControl* first = page->FindNextControl(nullptr, true, true, false))
            first->SetFocus();
}

void TExPageControl::SyncActivePage()
{
    // An out-of-range selection means no page.
    if (FTabIndex < 0 || FTabIndex >= Integer(FTabs.size()))
        SetActivePage(nullptr);
    else
        SetActivePage(FTabs[size_t(FTabIndex)].Sheet);
}

void TExPageControl::PadActiveTabText(TExTabSheet* page)
{
    if (page == nullptr || FTabBorder3D || !page->FTabShowing)
        return;
    QString text = page->FTabCaption;
    const TFontStyles st = FActiveFont->Style();
    // Only the active tab gets blanks, and only with a bold or italic active font. Every other tab
    // gets its bare FTabCaption, which also drops the padding when a page stops being active.
    if (page == FActivePage && (st.Contains(fsBold) || st.Contains(fsItalic))) {
        TCanvas active, normal;
        active.SetFont(FActiveFont.get());
        normal.SetFont(Font());
        const Integer diff = active.TextWidth(page->FTabCaption) - normal.TextWidth(page->FTabCaption);
        QString blanks;
        // Blanks are added until their width in the normal font covers the difference, so a tab
        // measured in the normal font is wide enough for the active font. Example: active width
        // 58, normal 50, a blank 3 wide: diff 8, three blanks (9).
        while (normal.TextWidth(blanks) < diff)
            blanks += QLatin1Char(' ');
        text += blanks;
    }
    SetTabItemText(page->TabIndex(), text);
}

void TExPageControl::RefreshTabText(TExTabSheet* page)
{
    // Only a showing tab has an item whose text can be set.
    if (page->FTabShowing)
        SetTabItemText(page->TabIndex(), FTabBorder3D ? page->Caption() : page->FTabCaption);
}

TExTabSheet* TExPageControl::FindNextPage(TExTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    const Integer n = PageCount();
    if (n == 0)
        return nullptr;
    auto it = FindFromEnds(FPages, CurPage);
    // When CurPage is not listed, forward starts before page 0 and backward before the last page.
    Integer i = it != FPages.end() ? Integer(it - FPages.begin()) : (GoForward ? n - 1 : 0);
    for (Integer k = 0; k < n; ++k) {
        // Steps wrap at both ends. After n steps the search is back at CurPage, which is returned
        // if it alone qualifies. Example: n 4, i 3 forward gives 0; i 0 backward gives 3.
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TExTabSheet* p = FPages[size_t(i)];
        if (!CheckTabVisible || p->FTabVisible)
            return p;
    }
    return nullptr;
}

void TExPageControl::SelectTab(Integer tabIndex)
{
    // No veto is asked here; UserSelectsTab asks first.
    FTabIndex = tabIndex;
    Change();
}

void TExPageControl::SelectNextPage(bool GoForward)
{
    TExTabSheet* page = FindNextPage(FActivePage, GoForward, true);
    // With no other page found, nothing changes.
    if (page == nullptr || page == FActivePage)
        return;
    UserSelectsTab(page->TabIndex());
}

void TExPageControl::UserSelectsTab(Integer tabIndex)
{
    bool allow = true;
    // OnCanChange sees the current and target page indexes and can clear allow. CanChange then
    // asks OnChanging, but only when that first check passed.
    if (OnCanChange)
        OnCanChange(this, ActivePageIndex(), PageIndexOfTab(tabIndex), allow);
    if (allow && CanChange())
        SelectTab(tabIndex);
}

bool TExPageControl::CanChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TExPageControl::Change()
{
    // The page for the new selection is shown before OnChange fires.
    SyncActivePage();
    if (OnChange)
        OnChange(this);
    Invalidate();
}

Integer TExPageControl::GetImageIndex(Integer TabIndex)
{
    Integer index = 0;
    // A handler wins over the page's own index. Without a tab or a page the index is 0.
    if (OnGetImageIndex) {
        OnGetImageIndex(this, TabIndex, index);
        return index;
    }
    const TExTabSheet* p = TabIndex >= 0 && TabIndex < Integer(FTabs.size()) ? FTabs[size_t(TabIndex)].Sheet : nullptr;
    return p != nullptr ? p->FImageIndexDummy : 0;
}

bool TExPageControl::OpenClosedTab(const QString& Name)
{
    // Returns true whenever the name is listed. The page goes back at the end of the pages.
    const Integer i = FClosedTabList->IndexOf(Name);
    if (i < 0)
        return false;
    if (auto* p = dynamic_cast<TExTabSheet*>(FClosedTabList->Objects(i)))
        p->SetPageControl(this);
    return true;
}

void TExPageControl::OpenAllClosedTabs()
{
    for (Integer i = 0; i < FClosedTabList->Count(); ++i)
        if (auto* p = dynamic_cast<TExTabSheet*>(FClosedTabList->Objects(i)))
            p->SetPageControl(this);
}

void TExPageControl::ClosePage(TExTabSheet* page)
{
    // The next page is found before the events run, while the page is still here.
    TExTabSheet* next = FindNextPage(page, true, true);
    bool allow = true;
    if (page->OnCanClose)
        page->OnCanClose(page, allow);
    // A veto repaints, clearing the pressed close button, and leaves the page in place.
    if (!allow) {
        Invalidate();
        return;
    }
    if (page->OnClose)
        page->OnClose(page);
    SetActivePage(next == page ? nullptr : next);
    // With FFreeOnClose the page is destroyed. Otherwise it enters FClosedTabList once, with a
    // free notification so that Notification drops the entry if the page's owner destroys it, and
    // then it is detached.
    if (FFreeOnClose) {
        delete page;
    } else {
        if (FClosedTabList->IndexOfObject(page) < 0) {
            FClosedTabList->AddObject(page->Name(), page);
            FreeNotification(page);
        }
        page->SetPageControl(nullptr);
    }
    Invalidate();
}

// ---- properties

void TExPageControl::SetTabPosition(TTabPosition value)
{
    if (value == FTabPosition)
        return;
    FTabPosition = value;
    // The dummy list's axis depends on the tab side, so it is sized again.
    SizeDummyImages();
    TabsChanged();
}

void TExPageControl::SetTabStyle(TExTabStyle value)
{
    SetLook(FTabStyle, value);
}

void TExPageControl::SetTabHeight(Integer value)
{
    if (value == FTabHeight)
        return;
    FTabHeight = value;
    TabsChanged();
}

void TExPageControl::SetTabWidth(Integer value)
{
    if (value == FTabWidth)
        return;
    FTabWidth = value;
    TabsChanged();
}

void TExPageControl::SetMultiLine(bool value)
{
    if (value == FMultiLine)
        return;
    FMultiLine = value;
    TabsChanged();
}

void TExPageControl::SetRaggedRight(bool value)
{
    if (value == FRaggedRight)
        return;
    FRaggedRight = value;
    TabsChanged();
}

void TExPageControl::SetTabOverlap(Integer value)
{
    // The overlap is kept between 0 and 15.
    SetLook(FTabOverlap, std::clamp<Integer>(value, 0, 15));
}

void TExPageControl::SetTabMargin(const TTabMargin* value)
{
    // Copying goes through the setters, so each changed margin raises MarginChanged.
    if (value == nullptr)
        return;
    FTabMargin->SetLeftMargin(value->LeftMargin());
    FTabMargin->SetTopMargin(value->TopMargin());
    FTabMargin->SetRightMargin(value->RightMargin());
}

void TExPageControl::MarginChanged(Integer NewValue, Integer OldValue, Integer Index)
{
    // Windows built in code are never loaded: only a batch set-up waits for Loaded.
    if (HasState(csLoading))
        return;
    // The field being changed still holds its old value, so Index picks NewValue for it. Example:
    // horizontal tabs, 16-wide images, left 4, right changing from 4 to 6: dummy width 16 + 6 + 4
    // = 26.
    const bool horizontal = Horizontal();
    const Integer base = FImages != nullptr && FImages != FDummyImages.get() ? (horizontal ? FImages->Width() : FImages->Height()) : 0;
    const Integer left = Index == 0 ? NewValue : FTabMargin->LeftMargin();
    const Integer top = Index == 1 ? NewValue : FTabMargin->TopMargin();
    const Integer right = Index == 2 ? NewValue : FTabMargin->RightMargin();
    if (horizontal)
        FDummyImages->SetWidth(base + right + left);
    else
        FDummyImages->SetHeight(base + right + top);
    TabsChanged();
}

void TExPageControl::SizeDummyImages()
{
    // The dummy list's size is the real images' size plus the margins along the tab, so tabs
    // measured through it leave room for both. Across the tab it keeps the images' size.
    const Integer w = FImages != nullptr && FImages != FDummyImages.get() ? FImages->Width() : 0;
    const Integer h = FImages != nullptr && FImages != FDummyImages.get() ? FImages->Height() : 0;
    if (Horizontal()) {
        FDummyImages->SetWidth(w + FTabMargin->RightMargin() + FTabMargin->LeftMargin());
        FDummyImages->SetHeight(h);
    } else {
        FDummyImages->SetHeight(h + FTabMargin->RightMargin() + FTabMargin->TopMargin());
        FDummyImages->SetWidth(w);
    }
}

void TExPageControl::Loaded()
{
    TCustomControl::Loaded();
    // Highlights stored during loading reach the tab items now.
    for (TExTabSheet* p : FPages)
        p->SetHighlighted(p->FHighlighted);
    SizeDummyImages();
    TabsChanged();
}

void TExPageControl::SetImages(TCustomImageList* value)
{
    // No list means the dummy list, so FImages is never null after this call.
    if (value == nullptr)
        value = FDummyImages.get();
    if (value == FImages)
        return;
    FImages = value;
    SizeDummyImages();
    TabsChanged();
}

void TExPageControl::SetDefaultTextColor(TColor value)
{
    // Pages still on the old default follow the new one; pages with their own colour keep it.
    for (TExTabSheet* p : FPages)
        if (p->FTextColor == FDefaultTextColor)
            p->FTextColor = value;
    FDefaultTextColor = value;
    Invalidate();
}

void TExPageControl::SetDefaultTabColor(TColor value)
{
    for (TExTabSheet* p : FPages)
        if (p->FTabColor == FDefaultTabColor)
            p->FTabColor = value;
    FDefaultTabColor = value;
    Invalidate();
}

void TExPageControl::SetDefaultTabColorTo(TColor value)
{
    for (TExTabSheet* p : FPages)
        if (p->FTabColorTo == FDefaultTabColorTo)
            p->FTabColorTo = value;
    FDefaultTabColorTo = value;
    Invalidate();
}

void TExPageControl::SetTabBorder3D(bool value)
{
    if (value == FTabBorder3D)
        return;
    FTabBorder3D = value;
    // Every tab switches between caption and FTabCaption.
    for (Integer i = PageCount() - 1; i >= 0; --i)
        RefreshTabText(FPages[size_t(i)]);
    PadActiveTabText(FActivePage);
    TabsChanged();
}

void TExPageControl::SetTabSplitLine(bool value)
{
    // The split line is refused for the tsDotNet style, and the look stays unchanged.
    if (value && FTabStyle == tsDotNet)
        throw std::runtime_error("TabSplitLine must be false when TabStyle is tsDotNet");
    SetLook(FTabSplitLine, value);
}

namespace {
// A copy of the picture, or no picture for none or an empty one.
void CopyPicture(TBitmap& target, const TBitmap* value)
{
    // Setting the height to 0 empties the picture when there is none or it is empty.
    if (value != nullptr && !value->Empty())
        target.Assign(value);
    else
        target.SetHeight(0);
}
} // namespace

void TExPageControl::SetTabBackGround(const TBitmap* value)
{
    CopyPicture(*FTabBackGround, value);
    // In the designer the tab height follows the picture: its height less 3, or its width less 3
    // for side tabs.
    if (HasState(csDesigning) && !FTabBackGround->Empty())
        SetTabHeight(Horizontal() ? FTabBackGround->Height() - 3 : FTabBackGround->Width() - 3);
    Invalidate();
}

void TExPageControl::SetTabBackGroundActive(const TBitmap* value)
{
    CopyPicture(*FTabBackGroundActive, value);
    Invalidate();
}

void TExPageControl::SetCloseGlyph(const TBitmap* value)
{
    CopyPicture(*FCloseGlyph, value);
    Invalidate();
}

void TExPageControl::SetActiveFont(const TFont* value)
{
    // A null font is ignored.
    if (value != nullptr)
        FActiveFont->Assign(value);
}

// ---- layout

Integer TExPageControl::TabThickness() const
{
    // Example: a font whose text is 13 high gives tabs 19 deep when FTabHeight is 0 or less.
    if (FTabHeight > 0)
        return FTabHeight;
    TCanvas measure;
    measure.SetFont(Font());
    return measure.TextHeight(QStringLiteral("Wg")) + 6;
}

void TExPageControl::SheetJoins(TExTabSheet* sheet)
{
    // FSheetChildren counts sheet children. SwitchPage and AlignControls compare it with
    // ControlCount to tell whether other controls sit on the page control.
    ++FSheetChildren;
    if (sheet->Visible())
        SheetShown(sheet, true);
}

void TExPageControl::SheetLeaves(TExTabSheet* sheet)
{
    --FSheetChildren;
    SheetShown(sheet, false);
}

void TExPageControl::SheetShown(TExTabSheet* sheet, bool shown)
{
    if (sheet == FActiveUnraised) {
        if (!shown)
            FActiveUnraised = nullptr;
    } else if (shown && FActiveUnraised != nullptr) {
        // Another page shows: the page shown before lies above it, as
        // though it had gone to the front when it was switched to.
        std::exchange(FActiveUnraised, nullptr)->BringToFront();
    }
    // FShownSheets holds each shown sheet once.
    auto it = std::find(FShownSheets.begin(), FShownSheets.end(), sheet);
    if (shown && it == FShownSheets.end())
        FShownSheets.push_back(sheet);
    else if (!shown && it != FShownSheets.end())
        FShownSheets.erase(it);
}

void TExPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // Only when every child is a sheet and all shown sheets are client-aligned does the control
    // size them itself, each to the whole rect with sizes kept non-negative. Anything else goes to
    // the platform's alignment.
    const bool sheetsOnly = ControlCount() <= FSheetChildren
                            && std::all_of(FShownSheets.begin(), FShownSheets.end(), [](TExTabSheet* p) { return p->Align() == alClient; });
    if (!sheetsOnly) {
        TCustomControl::AlignControls(AControl, Rect);
        return;
    }
    // A copy is walked, so a sheet shown or hidden during SetBounds cannot disturb the loop.
    for (TExTabSheet* p : std::vector<TExTabSheet*>(FShownSheets))
        p->SetBounds(Rect.Left, Rect.Top, std::max<Integer>(Rect.Width(), 0), std::max<Integer>(Rect.Height(), 0));
}

void TExPageControl::TabsChangedFrom(Integer index)
{
    // This only ever lowers FLaid, not below 0, so the next LayTabs lays out again from the first
    // changed tab while the tabs before it keep their places.
    FLaid = std::clamp<Integer>(index, 0, FLaid);
}

void TExPageControl::LayTabs() const
{
    const bool horizontal = Horizontal();
    const TCustomImageList* images = FTabBorder3D ? FImages : FDummyImages.get();
    TTabLayKey key;
    key.TabWidth = FTabWidth;
    key.Image = images != nullptr ? (horizontal ? images->Width() : images->Height()) : 0;
    key.FontName = Font()->Name();
    key.FontHeight = Font()->Height();
    key.FontStyle = Font()->Style();
    key.Avail = std::max<Integer>((horizontal ? Width() : Height()) - 4, 1);
    key.MultiLine = FMultiLine;
    // A key whose length inputs differ clears every cached length. A new available width or line
    // mode alone keeps the lengths but lays out from the start.
    if (!key.SameLengths(FLayKey)) {
        for (const TTabItem& t : FTabs)
            t.Length = -1;
        FLaid = 0;
    } else if (key.Avail != FLayKey.Avail || key.MultiLine != FLayKey.MultiLine) {
        FLaid = 0;
    }
    FLayKey = key;
    const Integer n = Integer(FTabs.size());
    if (FLaid >= n)
        return;
    // Rows of tabs along the strip, each tab after the one before it.
    std::unique_ptr<TCanvas> measure;
    Integer row = 0, used = 0;
    // Laying resumes after the last laid tab, from its row and its end.
    if (FLaid > 0) {
        const TTabItem& last = FTabs[size_t(FLaid) - 1];
        row = last.Row;
        used = last.Along + last.Length;
    }
    for (Integer i = FLaid; i < n; ++i) {
        const TTabItem& t = FTabs[size_t(i)];
        if (t.Length < 0) {
            if (FTabWidth > 0) {
                t.Length = FTabWidth;
            } else {
                if (!measure) {
                    measure = std::make_unique<TCanvas>();
                    measure->SetFont(Font());
                }
                // Example: text 40 wide with 16-pixel images gives 40 + 12 + 19 = 71.
                t.Length = measure->TextWidth(t.Text) + 12 + (key.Image > 0 ? key.Image + 3 : 0);
            }
        }
        // A tab wraps only in multiline mode and never as the first of its row, so a tab wider
        // than the strip still gets a row of its own.
        if (FMultiLine && used > 0 && used + t.Length > key.Avail) {
            ++row;
            used = 0;
        }
        t.Row = row;
        t.Along = used;
        used += t.Length;
    }
    FLaid = n;
}

Integer TExPageControl::TabRows() const
{
    if (FTabs.empty())
        return 0;
    // One row of tabs is one row whatever the captions: their text is
    // measured only where the tabs themselves are wanted (paint, hit tests).
    if (!FMultiLine)
        return 1;
    LayTabs();
    return FTabs.back().Row + 1;
}

std::vector<TRect> TExPageControl::TabRects() const
{
    const Integer n = Integer(FTabs.size());
    if (n == 0)
        return {};
    LayTabs();
    const Integer T = TabThickness();
    const Integer avail = FLayKey.Avail;
    std::vector<Integer> length(static_cast<size_t>(n));
    std::vector<Integer> rowOf(static_cast<size_t>(n));
    // rowStart collects the first tab index of each row; n is appended later as the end of the
    // last row.
    std::vector<Integer> rowStart{0};
    for (Integer i = 0; i < n; ++i) {
        length[size_t(i)] = FTabs[size_t(i)].Length;
        rowOf[size_t(i)] = FTabs[size_t(i)].Row;
        if (i > 0 && rowOf[size_t(i)] != rowOf[size_t(i) - 1])
            rowStart.push_back(i);
    }
    const Integer rows = Integer(rowStart.size());
    rowStart.push_back(n);
    // Several rows without ragged right are stretched to fill the strip: the spare space is split
    // evenly and the remainder goes to the row's last tab. Example: avail 100 and lengths 30, 30,
    // 30: extra 10 gives 33, 33, 34.
    if (rows > 1 && !FRaggedRight)
        for (Integer r = 0; r < rows; ++r) {
            Integer sum = 0;
            for (Integer i = rowStart[size_t(r)]; i < rowStart[size_t(r) + 1]; ++i)
                sum += length[size_t(i)];
            const Integer count = rowStart[size_t(r) + 1] - rowStart[size_t(r)];
            const Integer extra = avail - sum;
            if (extra <= 0)
                continue;
            for (Integer i = rowStart[size_t(r)]; i < rowStart[size_t(r) + 1]; ++i)
                length[size_t(i)] += extra / count + (i == rowStart[size_t(r) + 1] - 1 ? extra % count : 0);
        }
    // The row of the selected tab lies next to the page; the others follow it in turn.
    const Integer activeRow = FTabIndex >= 0 && FTabIndex < n ? rowOf[size_t(FTabIndex)] : 0;
    std::vector<TRect> rects(static_cast<size_t>(n));
    // Each row starts 2 pixels in from the edge.
    Integer along = 2;
    for (Integer i = 0; i < n; ++i) {
        if (i > 0 && rowOf[size_t(i)] != rowOf[size_t(i) - 1])
            along = 2;
        // d counts how many rows a row lies from the selected row, wrapping. Example: tabs on top,
        // 3 rows, the selection in row 1, T 20: row 1 has d 0 and y 42 next to the page, row 2 has
        // y 22, and row 0 has y 2.
        const Integer d = (rowOf[size_t(i)] - activeRow + rows) % rows;
        const Integer len = length[size_t(i)];
        switch (FTabPosition) {
        case tpTop: {
            const Integer y = 2 + (rows - 1 - d) * T;
            rects[size_t(i)] = TRect(along, y, along + len, y + T);
            break;
        }
        case tpBottom: {
            // At the bottom, d 0 is the top row of the strip, which again lies next to the page.
            const Integer y = Height() - 2 - rows * T + d * T;
            rects[size_t(i)] = TRect(along, y, along + len, y + T);
            break;
        }
        case tpLeft: {
            const Integer x = 2 + (rows - 1 - d) * T;
            rects[size_t(i)] = TRect(x, along, x + T, along + len);
            break;
        }
        case tpRight: {
            const Integer x = Width() - 2 - rows * T + d * T;
            rects[size_t(i)] = TRect(x, along, x + T, along + len);
            break;
        }
        }
        along += len;
    }
    return rects;
}

Integer TExPageControl::PageIndexOfTab(Integer TabIndex) const
{
    // Hidden-tab pages up to the result push it along. Example: pages A, B with a hidden tab, and
    // C: tab 1 gives page 2.
    Integer result = TabIndex;
    for (Integer i = 0; i <= result && i < PageCount(); ++i)
        if (!FPages[size_t(i)]->FTabVisible)
            ++result;
    return result;
}

std::vector<TRect> TExPageControl::PageTabRects(const std::vector<TRect>& Tabs) const
{
    // Pages with hidden tabs get an empty rectangle.
    std::vector<TRect> pages(FPages.size());
    size_t tab = 0;
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i]->FTabVisible && tab < Tabs.size())
            pages[i] = Tabs[tab++];
    return pages;
}

TRect TExPageControl::PageTabRect(Integer PageIndex) const
{
    // Each hidden tab before the page moves it one tab back.
    Integer tab = PageIndex;
    for (Integer i = 0; i < PageIndex && i < PageCount(); ++i)
        if (!FPages[size_t(i)]->FTabVisible)
            --tab;
    const std::vector<TRect> rects = TabRects();
    return tab >= 0 && tab < Integer(rects.size()) ? rects[size_t(tab)] : TRect();
}

Integer TExPageControl::TabAt(TPoint p) const
{
    const std::vector<TRect> rects = TabRects();
    // The first rectangle containing the point wins; -1 means no tab.
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p))
            return Integer(i);
    return -1;
}

Integer TExPageControl::PageAt(TPoint p) const
{
    const Integer tab = TabAt(p);
    return tab < 0 ? -1 : PageIndexOfTab(tab);
}

TRect TExPageControl::AlignRect() const
{
    const Integer W = Width(), H = Height();
    // How far the tabs reach in from the edge they stand on, the frame
    // included: their rows, each one tab deep.
    const Integer rows = TabRows();
    // Example: one row 20 deep gives reach 22, and with tabs on top the pages start at y 26.
    const Integer reach = 2 + (rows > 0 ? rows * TabThickness() : 0);
    TRect r;
    switch (FTabPosition) {
    case tpTop: r = TRect(4, reach + 4, W - 4, H - 4); break;
    case tpBottom: r = TRect(4, 4, W - 4, H - reach - 4); break;
    // The frame of side tabs lies one pixel further in on the far sides.
    case tpLeft: r = TRect(reach + 4, 4, W - 5, H - 5); break;
    case tpRight: r = TRect(5, 4, W - reach - 4, H - 5); break;
    }
    // A control too small for its tabs gets an empty rectangle rather than a reversed one.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

void TExPageControl::Resize()
{
    TCustomControl::Resize();
    Invalidate();
}

TRect TExPageControl::CloseButtonRect(Integer pageIndex) const
{
    const TRect R = PageTabRect(pageIndex);
    const TTabMargin& m = *FTabMargin;
    // Left tabs put the button at the bottom end, lifted by the top margin; an active background
    // picture moves it 2 right and FTabOverlap down. On other sides it sits at the top left,
    // offset by the margins. The button is 12 wide and 11 high in both cases.
    if (FTabPosition == tpLeft) {
        Integer x = R.Left + m.LeftMargin() + 2;
        Integer b = R.Bottom - m.TopMargin();
        if (!FTabBackGroundActive->Empty()) {
            x += 2;
            b += FTabOverlap;
        }
        return TRect(x, b - 13, x + 12, b - 2);
    }
    return TRect(R.Left + m.LeftMargin() + 2, R.Top + m.TopMargin() + 2, R.Left + m.LeftMargin() + 14, R.Top + m.TopMargin() + 13);
}

// ---- input

void TExPageControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // The tabs take other lengths, and perhaps other rows: the page moves.
        TCustomControl::Dispatch(Message);
        TabsChanged();
        return;
    case CM_CHILDKEY:
        // Its pages turn with Ctrl+Tab and Ctrl+Page Down / Up, whichever
        // of its controls has the focus (and whatever that one does with Tab).
        if (const Integer step = PageStepOfKey(Word(Message.WParam), KeyDataToShiftState()); step != 0) {
            SelectNextPage(step > 0);
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGKEY: {
        TCustomForm* form = GetParentForm();
        TWinControl* focused = form != nullptr ? form->ActiveControl() : nullptr;
        // Ctrl+Tab turns pages when the control or a control inside it has focus, and Shift turns
        // them back. Message.Result 1 marks the key as handled.
        if (Word(Message.WParam) == VK_TAB && KeyDataToShiftState().Contains(ssCtrl)
            && (Focused() || (focused != nullptr && ContainsControl(focused)))) {
            SelectNextPage(!KeyDataToShiftState().Contains(ssShift));
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_DOCKCLIENT:
        CMDockClient(Message);
        return;
    case CM_UNDOCKCLIENT:
        CMUnDockClient(Message);
        return;
    case CM_DOCKNOTIFICATION:
        CMDockNotification(Message);
        break;
    case WM_LBUTTONDOWN: {
        TCustomControl::Dispatch(Message);
        // A press on a docked control's tab drags the control once the
        // pointer has moved far enough.
        if (DockSite())
            if (TControl* client = GetDockClientFromMousePos(PointFromLParam(Message.LParam)))
                client->BeginDrag(false, -1);
        return;
    }
    case WM_LBUTTONDBLCLK: {
        TCustomControl::Dispatch(Message);
        // Double-clicking a docked client's tab passes the client to ManualDock with no target.
        if (TControl* client = GetDockClientFromMousePos(PointFromLParam(Message.LParam)))
            client->ManualDock(nullptr);
        return;
    }
    case CM_MOUSELEAVE:
        // LParam 0 or this means the mouse left the control itself, not a child.
        if (Message.LParam == 0 || Message.LParam == LPARAM(this)) {
            // A hover is only drawn without a background picture, so only then does its end
            // repaint.
            if (FTabBackGround->Empty() && FHoverTab >= 0)
                Invalidate();
            FHoverTab = -1;
        }
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

void TExPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const TPoint p(X, Y);
    if (Button == mbLeft) {
        const Integer tab = TabAt(p);
        if (tab >= 0) {
            // Clicking a tab takes focus first, so the arrow keys then walk the tabs.
            if (CanFocus())
                SetFocus();
            // Clicking the selected tab changes nothing.
            if (tab != FTabIndex)
                UserSelectsTab(tab);
        }
    }
    // A press on the active page's close button is remembered and drawn pressed at once.
    if (!FTabBorder3D && !HasState(csDesigning) && FActivePage != nullptr && FActivePage->FShowClose) {
        const Integer active = ActivePageIndex();
        if (CloseButtonRect(active).Contains(p)) {
            FClosePressed = active;
            DrawCloseButton(Canvas(), PageTabRect(active), cbPressed, true);
        }
    }
}

void TExPageControl::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const Integer step = TabStepOfArrow(Key, Shift);
    if (step == 0)
        return;
    // The row's ends stop the walk.
    const Integer to = FTabIndex + step;
    // The walk ends at the strip's ends. Example: with 4 tabs and the last one selected, a forward
    // step to 4 is ignored, but the key is still consumed.
    if (FTabIndex >= 0 && to >= 0 && to < Integer(FTabs.size()))
        UserSelectsTab(to);
    Key = 0;
}

void TExPageControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Hover is tracked only with a hover colour set, in flat tabs, outside the designer.
    if (HasState(csDesigning) || FTabBorder3D || FTabHoverColor == clNone)
        return;
    const TPoint p(X, Y);
    const Integer page = PageAt(p);
    // Hovering repaints only when the tab under the mouse changes and no background picture is
    // set.
    if (FTabBackGround->Empty() && page != FHoverTab) {
        FHoverTab = page;
        Invalidate();
    }
    if (FActivePage != nullptr && FActivePage->FShowClose) {
        const Integer active = ActivePageIndex();
        const bool over = CloseButtonRect(active).Contains(p);
        // The close button is drawn again only when the mouse crosses its edge.
        if (over != FHoverClosedButton) {
            FHoverClosedButton = over;
            DrawCloseButton(Canvas(), PageTabRect(active), over ? cbHover : cbNormal, true);
        }
    }
}

void TExPageControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // The press is cleared on every release, so a release anywhere ends it.
    const Integer pressed = FClosePressed;
    FClosePressed = -1;
    if (Button != mbLeft || FTabBorder3D || HasState(csDesigning) || FActivePage == nullptr || !FActivePage->FShowClose)
        return;
    // Closing needs the press and the release on the same active page's close button. A release
    // elsewhere repaints to drop the pressed look.
    if (pressed == ActivePageIndex() && CloseButtonRect(pressed).Contains(TPoint(X, Y)))
        ClosePage(FActivePage);
    else if (pressed >= 0)
        Invalidate();
}
