/*
 * Builds a tabbed page control on a Qt tab bar, with TTabSheet children kept in FPages in tab
 * order and at most one of them active. A sheet joins or leaves through its SetParent, which calls
 * InsertPage or RemovePage. Changes to pages, captions, tab visibility or tab position rebuild the
 * whole bar in UpdateTabs, and FUpdatingTabs mutes the bar's currentChanged signal while that
 * runs. Tab clicks, arrow keys and Ctrl+Tab or Ctrl+Page keys from child controls go through
 * UserSelects, where OnChanging may refuse. SetActivePage fires no events, but it does move the
 * focus out of the page it leaves.
 */
#include "platform/PageControl.h"

#include <algorithm>
#include <QFontMetrics>
#include <QTabBar>

#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/WidgetBridge.h"

namespace {
// Looks only among the widget's direct children, so it returns null until CreateWindowHandle has
// made the bar.
QTabBar* TabBarOf(const TPageControl* pc)
{
    QWidget* w = TWidgetBridge::Widget(pc);
    return w != nullptr ? w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

// Ctrl is required and Alt rules the key out. Shift sets the direction only for Tab, so
// Ctrl+Shift+Tab gives -1 but Ctrl+Shift+Page Down still gives 1.
Integer PageStepOfKey(Word Key, TShiftState Shift)
{
    if (!Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
        return 0;
    if (Key == VK_TAB)
        return Shift.Contains(ssShift) ? -1 : 1;
    if (Key == VK_NEXT || Key == VK_PRIOR)
        return Key == VK_NEXT ? 1 : -1;
    return 0;
}

// Shift is allowed here, but Ctrl or Alt is not, so Ctrl+Right gives 0. Right gives 1, Up gives -1
// and Home gives 0.
Integer TabStepOfArrow(Word Key, TShiftState Shift)
{
    if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
        return 0;
    return Key == VK_RIGHT || Key == VK_DOWN ? 1 : Key == VK_LEFT || Key == VK_UP ? -1 : 0;
}

// ------------------------------------------------------------ TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    // A new sheet stays hidden until InsertPage or ShowActive finds it is the active page.
    SetVisible(false);
    SetParentColor(true);
}

TTabSheet::~TTabSheet()
{
    Destroying();
    // Leaving the control lets RemovePage choose another active page, unless the control itself is
    // being destroyed.
    if (FPageControl != nullptr)
        FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* APageControl)
{
    SetParent(APageControl);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    auto* pc = dynamic_cast<TPageControl*>(AParent);
    // The FPageControl != pc tests keep a sheet that is parented again to the same control from
    // being inserted twice. A parent that is not a page control only removes the sheet.
    if (FPageControl != nullptr && FPageControl != pc)
        FPageControl->RemovePage(this);
    TWinControl::SetParent(AParent);
    if (pc != nullptr && FPageControl != pc)
        pc->InsertPage(this);
}

Integer TTabSheet::PageIndex() const
{
    if (FPageControl == nullptr)
        return -1;
    const auto& p = FPageControl->FPages;
    // Linear search; hidden tabs are counted.
    return Integer(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(Integer v)
{
    if (FPageControl == nullptr)
        return;
    auto& p = FPageControl->FPages;
    // The sheet is removed first, so the clamp uses the size without it. With 3 pages and v = 10,
    // the clamp gives 2 and the sheet goes last; a negative v puts it first. The active page does
    // not change.
    p.erase(std::find(p.begin(), p.end(), this));
    v = std::clamp<Integer>(v, 0, Integer(p.size()));
    p.insert(p.begin() + v, this);
    FPageControl->UpdateTabs();
}

Integer TTabSheet::TabIndex() const
{
    if (FPageControl == nullptr || !FTabVisible)
        return -1;
    // Only visible tabs before this sheet are counted. With A visible, B hidden and C visible, C
    // gets 1.
    Integer i = 0;
    for (TTabSheet* s : FPageControl->FPages) {
        if (s == this)
            return i;
        if (s->FTabVisible)
            ++i;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool v)
{
    // An unchanged value returns early, so the tab row is not rebuilt.
    if (v == FTabVisible)
        return;
    FTabVisible = v;
    if (FPageControl == nullptr)
        return;
    // Hiding the active tab shows the next visible one.
    if (!v && FPageControl->FActivePage == this)
        FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
    FPageControl->UpdateTabs();
}

void TTabSheet::SetTextValue(const QString& value)
{
    FText = value;
    if (FPageControl != nullptr)
        FPageControl->UpdateTabs();
}

// ------------------------------------------------------------ TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner)
{
    // Asks for the arrow keys, so KeyDown can walk the tabs with them.
    FDlgCode = DLGC_WANTARROWS;
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    SetColor(clBtnFace);
}

TPageControl::~TPageControl()
{
    Destroying();
    for (TTabSheet* s : FPages)
        s->FPageControl = nullptr;
    FPages.clear();
}

void TPageControl::CreateWindowHandle(const TCreateParams& Params)
{
    TWinControl::CreateWindowHandle(Params);
    QWidget* w = TWidgetBridge::Widget(this);
    auto* bar = new QTabBar(w);
    bar->setDrawBase(true);
    bar->setExpanding(false);
    // The bar takes no focus by click on its own. MouseDown focuses the control instead, and the
    // focus proxy below hands that focus on to the bar.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->show();
    // The tab row is the control as the user meets it: its clicks, wheel
    // and keys are the control's, and it shows the control's focus.
    TWidgetBridge::AddSubWidget(this, bar, false);
    w->setFocusProxy(bar);
    QObject::connect(bar, &QTabBar::currentChanged, [this, bar](int index) {
        // Rebuilding the bar emits this signal for every removeTab and addTab, and an emptied bar
        // reports -1; both cases are ignored.
        if (FUpdatingTabs || index < 0)
            return;
        // The pointer comes from the tab data that UpdateTabs stores, and tab indices match page
        // indices.
        auto* page = static_cast<TTabSheet*>(bar->tabData(index).value<void*>());
        bool taken = false;
        TWidgetBridge::Guard(this, [&] { taken = UserSelects(page); });
        if (!taken)
            UpdateTabs();  // refused: the tab row goes back
    });
}

void TPageControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // The bar did not exist before this point, so every earlier UpdateTabs returned early; this
    // fills it now.
    UpdateTabs();
}

Integer TPageControl::TabHeight() const
{
    if (FTabHeight > 0)
        return FTabHeight;
    // With no explicit height, the font height plus 8 is used; a 16-pixel font gives 24.
    return FontMetricsOf(*Font()).height() + 8;
}

TRect TPageControl::DisplayRect() const
{
    TRect r = ClientRect();
    const Integer th = TabHeight();
    switch (FTabPosition) {
    case tpTop: r.Top += th; break;
    case tpBottom: r.Bottom -= th; break;
    case tpLeft: r.Left += th; break;
    case tpRight: r.Right -= th; break;
    }
    // With client 289x193, tab height 24 and tabs on top: (0,24,289,193) becomes (4,28,285,189)
    // here, then (4,26,285,189) after the line below.
    InflateRect(r, -4, -4);
    if (FTabPosition == tpTop) r.Top -= 2;
    return r;
}

void TPageControl::SetTabPosition(TTabPosition v)
{
    FTabPosition = v;
    Realign();
    UpdateTabs();
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    const TRect d = DisplayRect();
    for (TTabSheet* s : FPages)
        s->SetBounds(d.Left, d.Top, std::max<Integer>(d.Width(), 0), std::max<Integer>(d.Height(), 0));
    TWinControl::AlignControls(AControl, Rect);
}

void TPageControl::Resize()
{
    Realign();
    UpdateTabs();
    TWinControl::Resize();
}

void TPageControl::InsertPage(TTabSheet* page)
{
    page->FPageControl = this;
    // A new page always becomes the last tab.
    FPages.push_back(page);
    Realign();
    // The first page with a visible tab becomes active; any other new page is hidden.
    if (FActivePage == nullptr && page->FTabVisible)
        SetActivePage(page);
    else
        page->SetVisible(page == FActivePage);
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    // The next page is found before the erase, because FindNextPage needs this page's index.
    TTabSheet* next = FActivePage == page ? FindNextPage(page, true, true) : FActivePage;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    page->FPageControl = nullptr;
    // FindNextPage goes all the way around and can land on the page itself when no other tab is
    // visible. That case leaves no active page.
    if (next == page)
        next = nullptr;
    if (FActivePage == page) {
        FActivePage = nullptr;
        if (!HasState(csDestroying))
            SetActivePage(next);
    }
    UpdateTabs();
}

Integer TPageControl::ActivePageIndex() const
{
    return FActivePage != nullptr ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(Integer v)
{
    // An index out of range clears the active page instead of being ignored.
    SetActivePage(v >= 0 && v < PageCount() ? FPages[size_t(v)] : nullptr);
}

Integer TPageControl::TabIndex() const
{
    return FActivePage != nullptr ? FActivePage->TabIndex() : -1;
}

void TPageControl::SetTabIndex(Integer v)
{
    for (TTabSheet* s : FPages)
        if (s->TabIndex() == v && v >= 0) {
            SetActivePage(s);
            return;
        }
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // Sheets of other controls are ignored; null is accepted and clears the selection.
    if (page != nullptr && page->FPageControl != this)
        return;
    // A control of the page left gives up the focus first, so that what it
    // was editing ends (a grid's open editor takes no keys of the page that
    // shows next); when it keeps the focus, the page stays.
    TCustomForm* form = GetParentForm();
    TTabSheet* old = FActivePage;
    if (page != old && old != nullptr && form != nullptr && form->ActiveControl() != nullptr
        && old->ContainsControl(form->ActiveControl())) {
        // Asks the focus to move onto the old sheet itself. If a control refuses to let go, the
        // bar is reset to the old page and nothing else changes.
        form->SetActiveControl(old);
        if (form->ActiveControl() != old) {
            UpdateTabs();
            return;
        }
    }
    // The page shown takes the focus from the page left (before that one
    // hides, which would send the focus anywhere), else the tab row does.
    FActivePage = page;
    if (page != nullptr) {
        // The new page is shown before ShowActive hides the old one.
        page->BringToFront();
        page->SetVisible(true);
    }
    // True only when the focus now sits on the old sheet itself, either after the step above or
    // because it was already there.
    const bool focusMoves = page != old && old != nullptr && form != nullptr && form->ActiveControl() == old;
    if (focusMoves) {
        if (page != nullptr && page->CanFocus())
            form->SetActiveControl(page);
        else if (CanFocus())
            form->SetActiveControl(this);
    }
    ShowActive();
    UpdateTabs();
    // On the page, the focus goes to its first control.
    if (focusMoves && page != nullptr && form->ActiveControl() == page)
        if (TWinControl* first = page->FindNextControl(nullptr, true, true, false))
            first->SetFocus();
}

void TPageControl::ShowActive()
{
    // Hides every sheet except the active one; with no active page, all are hidden.
    for (TTabSheet* s : FPages)
        s->SetVisible(s == FActivePage);
    if (FActivePage != nullptr)
        FActivePage->BringToFront();
}

bool TPageControl::UserSelects(TTabSheet* page)
{
    // Picking the page that is already active reports success and fires no events.
    if (page == FActivePage)
        return true;
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (!allow)
        return false;
    // SetActivePage fires no events, so OnChange is raised here instead.
    SetActivePage(page);
    if (OnChange)
        OnChange(this);
    return true;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    const Integer n = PageCount();
    if (n == 0)
        return nullptr;
    Integer start = CurPage != nullptr ? CurPage->PageIndex() : -1;
    // With no page, or one that is not here, the start is set so that the first step lands on page
    // 0 going forward, or on the last page going back.
    if (start < 0 || start >= n)
        start = GoForward ? n - 1 : 0;
    Integer i = start;
    for (Integer k = 0; k < n; ++k) {
        // Wraps around. With 3 pages, going forward from index 2 gives (2+1)%3 = 0, and going back
        // from 0 gives (0-1+3)%3 = 2.
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TTabSheet* s = FPages[size_t(i)];
        if (!CheckTabVisible || s->FTabVisible)
            return s;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible)
{
    if (TTabSheet* p = FindNextPage(FActivePage, GoForward, CheckTabVisible))
        UserSelects(p);
}

void TPageControl::Dispatch(TMessage& Message)
{
    // A key pressed in a child control; Ctrl+Tab and the Ctrl+Page keys turn the page, skipping
    // hidden tabs, before the base handler sees the message.
    if (Message.Msg == CM_CHILDKEY) {
        if (const Integer step = PageStepOfKey(Word(Message.WParam), KeyDataToShiftState()); step != 0) {
            SelectNextPage(step > 0);
            Message.Result = 1;
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

void TPageControl::DefaultHandler(TMessage& Message)
{
    if (PassWheelUnfocused(Message))
        return;
    TWinControl::DefaultHandler(Message);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    // A press on a tab (not on the row's empty end, nor on the frame).
    QTabBar* bar = TabBarOf(this);
    // Maps the click into the bar's own coordinates; tabAt gives -1 over the bar's empty end.
    if (Button != mbLeft || bar == nullptr || bar->tabAt(bar->mapFromParent(QPoint(X, Y))) < 0)
        return;
    if (!Focused() && CanFocus())
        SetFocus();
}

void TPageControl::KeyDown(Word& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    const Integer step = TabStepOfArrow(Key, Shift);
    if (step == 0 || FActivePage == nullptr)
        return;
    // To the next visible tab that way; the row's ends stop the walk.
    const Integer from = FActivePage->PageIndex();
    // Unlike FindNextPage, this walk does not wrap. With pages 0 to 3, page 1 active and page 2
    // hidden, Right selects page 3.
    for (Integer i = from + step; i >= 0 && i < PageCount(); i += step)
        if (FPages[size_t(i)]->FTabVisible) {
            UserSelects(FPages[size_t(i)]);
            break;
        }
    // The key is consumed even when the walk reached an end and selected nothing.
    Key = 0;
}

void TPageControl::UpdateTabs()
{
    QTabBar* bar = TabBarOf(this);
    if (bar == nullptr)
        return;
    FUpdatingTabs = true;
    // Every call rebuilds the bar from scratch. Hidden tabs stay in the bar, only invisible, so
    // bar indices equal page indices.
    while (bar->count() > 0)
        bar->removeTab(0);
    for (TTabSheet* s : FPages) {
        const int i = bar->addTab(s->Caption());
        bar->setTabData(i, QVariant::fromValue(static_cast<void*>(s)));
        bar->setTabVisible(i, s->FTabVisible);
    }
    bar->setShape(FTabPosition == tpBottom ? QTabBar::RoundedSouth : FTabPosition == tpLeft ? QTabBar::RoundedWest
                                           : FTabPosition == tpRight ? QTabBar::RoundedEast : QTabBar::RoundedNorth);
    if (FActivePage != nullptr)
        bar->setCurrentIndex(FActivePage->PageIndex());
    const TRect cr = ClientRect();
    const Integer th = TabHeight();
    switch (FTabPosition) {
    // The bar is inset 2 pixels at each end of its row and is TabHeight thick.
    case tpTop: bar->setGeometry(2, 0, cr.Width() - 4, th); break;
    case tpBottom: bar->setGeometry(2, cr.Height() - th, cr.Width() - 4, th); break;
    case tpLeft: bar->setGeometry(0, 2, th, cr.Height() - 4); break;
    case tpRight: bar->setGeometry(cr.Width() - th, 2, th, cr.Height() - 4); break;
    }
    // Keeps the bar above the sheets, which BringToFront raises whenever a page is shown.
    bar->raise();
    FUpdatingTabs = false;
}
