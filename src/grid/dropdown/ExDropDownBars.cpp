// Header and footer bars of the dropdown popup and their buttons.
#include "grid/dropdown/ExDropDownBars.h"

#include "grid/EsgHTMLE.h"
#include "grid/dropdown/ExDropDown.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Timer.h"

// ------------------------------------------------------------ button items

THeaderButton::THeaderButton(TCollection* Collection) : TCollectionItem(Collection)
{
}

// Reaches the owning collection only when it is a TBarButtons. Each setter below calls this only
// after a real change, so ItemChanged fires once per actual edit.
void THeaderButton::NotifyCollection()
{
    if (auto* c = dynamic_cast<TBarButtons*>(Collection()))
        c->ItemChanged();
}

void THeaderButton::SetCaption(const QString& Value)
{
    // An equal value returns early, so no change notification fires.
    if (Value == FCaption)
        return;
    FCaption = Value;
    NotifyCollection();
}

void THeaderButton::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    NotifyCollection();
}

void THeaderButton::SetWidth(Integer Value)
{
    if (Value == FWidth)
        return;
    FWidth = Value;
    NotifyCollection();
}

void THeaderButton::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const THeaderButton*>(Source);
    // Fields are copied only when the exact dynamic types match. A THeaderButton source given to a
    // TFooterButton, or the reverse, goes to the base Assign instead of being copied in part.
    if (s == nullptr || typeid(*s) != typeid(*this)) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Only these five fields are copied. The item's place in its collection is left as it is.
    FCaption = s->FCaption;
    FImageIndex = s->FImageIndex;
    FEnabled = s->FEnabled;
    FWidth = s->FWidth;
    FHeight = s->FHeight;
}

void TFooterButton::Assign(const TPersistent* Source)
{
    // The base call copies the shared fields only on an exact type match. FModalResult is copied
    // whenever the source is any TFooterButton.
    THeaderButton::Assign(Source);
    if (const auto* s = dynamic_cast<const TFooterButton*>(Source))
        FModalResult = s->FModalResult;
}

// The factory lambda fixes the item class of each collection. Header collections make
// THeaderButton items and footer collections make TFooterButton items, which both derive from
// THeaderButton, so CreateButtons can read either through ItemsAs<THeaderButton>.
THeaderButtons::THeaderButtons(TPersistent* AOwner)
    : TBarButtons(AOwner, [](TCollection* c) { return new THeaderButton(c); })
{
}

TFooterButtons::TFooterButtons(TPersistent* AOwner)
    : TBarButtons(AOwner, [](TCollection* c) { return new TFooterButton(c); })
{
}

// ------------------------------------------------------------ appearances

TBarAppearance::TBarAppearance(TPersistent* AOwner, std::unique_ptr<TBarButtons> Buttons)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()), FButtons(std::move(Buttons))
{
    // Forwards collection changes to OnButtonsChanged, with the appearance as sender. The lambda
    // captures this, so the destructor has to unhook it.
    FButtons->OnChange = [this](TObject*) {
        if (OnButtonsChanged)
            OnButtonsChanged(this);
    };
}

TBarAppearance::~TBarAppearance()
{
    // Unhooks the callback before FButtons is destroyed, so the collection cannot call back into
    // an appearance that is being torn down.
    FButtons->OnChange = nullptr;
}

void TBarAppearance::SetFont(const TFont* Value)
{
    // Copies the font's settings into the font this appearance owns. The caller's font is not
    // kept.
    FFont->Assign(Value);
}

void TBarAppearance::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    // Only a real visibility change notifies. In TDropDownBar, OnChange runs AppearanceChanged,
    // which syncs the bar's Visible and Height.
    if (OnChange)
        OnChange(this);
}

void TBarAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TBarAppearance*>(Source);
    // A source of a different type is ignored without any fallback, unlike THeaderButton::Assign.
    if (s == nullptr || typeid(*s) != typeid(*this))
        return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FCaption = s->FCaption;
    FFont->Assign(s->FFont.get());
    FGradientDirection = s->FGradientDirection;
    FHeight = s->FHeight;
    FBorderColor = s->FBorderColor;
    FBorderWidth = s->FBorderWidth;
    FImageIndex = s->FImageIndex;
    FButtonAlignment = s->FButtonAlignment;
    // Lets a subclass copy its own fields; the footer copies FSizeGrip here. It runs after the
    // exact-type check, which is what makes the static_cast in TFooterAppearance::AssignExtra
    // valid.
    AssignExtra(s);
    // Goes through SetVisible so that OnChange fires. FHeight is already copied above, so
    // AppearanceChanged picks up the new height too.
    SetVisible(s->FVisible);
    FButtons->Assign(s->FButtons.get());
}

void TBarAppearance::AssignColors(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TBarAppearance*>(Source);
    if (s == nullptr || typeid(*s) != typeid(*this))
        return;
    // Copies only the look: colors, border color, font and gradient direction. Caption, height,
    // border width, visibility and buttons stay as they are.
    FColorTo = s->FColorTo;
    FColor = s->FColor;
    FBorderColor = s->FBorderColor;
    FFont->Assign(s->FFont.get());
    FGradientDirection = s->FGradientDirection;
}

THeaderAppearance::THeaderAppearance(TPersistent* AOwner)
    : TBarAppearance(AOwner, std::make_unique<THeaderButtons>(AOwner))
{
    Font()->SetName(QStringLiteral("Tahoma"));
}

// Copies the items into the collection this appearance already owns; the collection object itself
// is not replaced.
void THeaderAppearance::SetButtons(const THeaderButtons* Value)
{
    Buttons()->Assign(Value);
}

TFooterAppearance::TFooterAppearance(TPersistent* AOwner)
    : TBarAppearance(AOwner, std::make_unique<TFooterButtons>(AOwner))
{
}

void TFooterAppearance::SetButtons(const TFooterButtons* Value)
{
    Buttons()->Assign(Value);
}

void TFooterAppearance::AssignExtra(const TBarAppearance* Source)
{
    // The static_cast holds because Assign has already checked that both objects have the same
    // dynamic type.
    FSizeGrip = static_cast<const TFooterAppearance*>(Source)->FSizeGrip;
}

TExButtonAppearance::TExButtonAppearance() : FFont(std::make_unique<TFont>())
{
    // The checked colors are derived from fixed bases through AdjustColor with offsets -10, -10,
    // 0.
    FColorChecked = AdjustColor(0xF5F0E1, -10, -10, 0);
    FColorCheckedTo = AdjustColor(0xF9D2B2, -10, -10, 0);
    FFont->SetName(QStringLiteral("Tahoma"));
}

TExButtonAppearance::~TExButtonAppearance() = default;

void TExButtonAppearance::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Shared compare-and-notify for a color field passed by reference. An unchanged value does
// nothing.
void TExButtonAppearance::SetColorField(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TExButtonAppearance::SetGradient(TGradientDirection Value)
{
    if (Value == FGradient)
        return;
    FGradient = Value;
    Changed();
}

void TExButtonAppearance::SetFont(const TFont* Value)
{
    // Copies the font's settings without calling Changed, so a font change alone raises no
    // OnChange.
    FFont->Assign(Value);
}

void TExButtonAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TExButtonAppearance*>(Source);
    // A source that is not a button appearance is passed to TPersistent::Assign.
    if (s == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Each field goes through its setter, so OnChange can fire once for every field that differs.
    // The font is not copied here.
    SetBorderColor(s->FBorderColor);
    SetBorderColorHot(s->FBorderColorHot);
    SetBorderColorDown(s->FBorderColorDown);
    SetBorderColorDisabled(s->FBorderColorDisabled);
    SetBorderColorChecked(s->FBorderColorChecked);
    SetColor(s->FColor);
    SetColorTo(s->FColorTo);
    SetColorDown(s->FColorDown);
    SetColorDownTo(s->FColorDownTo);
    SetColorHot(s->FColorHot);
    SetColorHotTo(s->FColorHotTo);
    SetColorChecked(s->FColorChecked);
    SetColorCheckedTo(s->FColorCheckedTo);
    SetColorDisabled(s->FColorDisabled);
    SetColorDisabledTo(s->FColorDisabledTo);
    SetGradient(s->FGradient);
}

// ------------------------------------------------------------ TBoundedList

void TBoundedList::AssignList(const TList* ListA)
{
    // Clears first, so a null source leaves the list empty.
    Clear();
    if (ListA == nullptr)
        return;
    for (Integer i = 0; i < ListA->Count(); ++i)
        Add(ListA->Items(i));
}

void* TBoundedList::ItemsEx(Integer Index) const
{
    // Checks the index and raises EListError for an index below 0 or at or past Count().
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Index out of bounds in list read access"));
    return Items(Index);
}

void TBoundedList::SetItemsEx(Integer Index, void* Item)
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Index out of bounds in list write access"));
    SetItems(Index, Item);
}

// ------------------------------------------------------------ TExButton

TExButton::TExButton(TComponent* AOwner) : TCustomControl(AOwner), FUnHotTimer(std::make_unique<TTimer>(nullptr))
{
    // The default size is 22 by 23 before any AutoSizeButton call.
    SetBounds(0, 0, 22, 23);
    FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
    SetParentFont(true);
    Font()->SetName(QStringLiteral("Tahoma"));
    // The 1 ms timer polls the cursor while the button is hot. It is started on mouse enter and
    // stopped on leave, or when a tick finds the cursor outside.
    FUnHotTimer->SetInterval(1);
    FUnHotTimer->SetEnabled(false);
    FUnHotTimer->OnTimer = [this](TObject*) { UnHotTimerTick(); };
    SetShowHint(false);
    SetDoubleBuffered(true);
}

TExButton::~TExButton()
{
    // Unhooks the tick callback, which captures this, before the timer is destroyed.
    FUnHotTimer->OnTimer = nullptr;
}

void TExButton::Loaded()
{
    TCustomControl::Loaded();
    // SetDown only stores FInitialDown while loading; the stored value is applied here once
    // loading has finished.
    if (FInitialDown != FDown)
        SetDown(FInitialDown);
}

void TExButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
}

bool TExButton::InsideClient(Integer X, Integer Y) const
{
    // Uses half-open bounds, so X == ClientWidth() counts as outside.
    return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
}

void TExButton::Paint()
{
    // A disabled control is forced to absDisabled and any drag is cancelled. On re-enable, a down
    // button in a group returns to absExclusive and any other button to absUp.
    if (!Enabled()) {
        FState = absDisabled;
        FDragging = false;
    } else if (FState == absDisabled) {
        FState = FDown && FGroupIndex != 0 ? absExclusive : absUp;
    }
    // A check-style button that is down always paints as pressed.
    if (FStyle == tasCheck && FDown)
        FState = absDown;
    TCanvas* c = Canvas();
    // The bar shows wherever the button paints nothing.
    if (auto* bar = dynamic_cast<TDropDownBar*>(Parent())) {
        // The parent bar paints into this canvas with its origin moved to the button's position,
        // so the bar's gradient lines up under the button. The DC is saved and restored around the
        // call.
        const Integer saved = c->SaveDC();
        c->SetWindowOrg({Left(), Top()});
        bar->PaintBar(c);
        c->RestoreDC(saved);
    }
    DrawButton(c);
}

void TExButton::DrawButton(TCanvas* Canvas)
{
    if (FAppearance == nullptr)
        return;
    const TExButtonAppearance* a = FAppearance;
    // Color priority runs: disabled, then pressed with the mouse inside, then down, then hot or
    // focused, then normal. Only the normal state keeps a two-color gradient; the other states set
    // from and to to one solid color.
    TColor from = a->Color(), to = a->ColorTo(), border = a->BorderColor();
    if (FState == absDisabled || !Enabled()) {
        from = a->ColorDisabled();
        to = a->ColorDisabledTo();
        border = a->BorderColorDisabled();
    } else if (FMouseDownInControl && FMouseInControl) {
        from = to = a->ColorDown();
        border = a->BorderColorDown();
    } else if (FDown) {
        from = to = a->ColorChecked();
        border = a->BorderColorChecked();
    } else if (FMouseInControl || Focused()) {
        from = to = a->ColorHot();
        border = a->BorderColorHot();
    }
    const TRect r = ClientRect();
    DrawRectBackground(Canvas, r, from, to, border, 1, a->Gradient());
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->Assign(a->Font());
    DrawImageAndText(Canvas, r, Caption(), FImages, FImageIndex);
}

void TExButton::AutoSizeButton()
{
    if (FAppearance == nullptr)
        return;
    // A 1x1 bitmap is enough: it only gives a canvas with the button font for measuring text.
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(FAppearance->Font());
    TSize s = GetTextSize(measure.Canvas(), Caption());
    // The image counts only when an image list is set and the index is at least 0. Each axis takes
    // the larger of the text and image sizes.
    if (FImages != nullptr && FImageIndex >= 0) {
        s.cx = std::max(s.cx, FImages->Width());
        s.cy = std::max(s.cy, FImages->Height());
    }
    // Adds 8 px of width and 4 px of height; a 40x13 text extent gives a 48x17 button.
    SetBounds(Left(), Top(), s.cx + 8, s.cy + 4);
}

void TExButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled button at run time starts a press.
    if (Button != mbLeft || !Enabled() || HasState(csDesigning))
        return;
    FMouseDownInControl = true;
    // A button that is not down shows as pressed; a button that is already down keeps its current
    // look.
    if (!FDown) {
        FState = absDown;
        Invalidate();
    }
    if (FStyle == tasCheck) {
        FState = absDown;
        Repaint();
    }
    // FDragging records that the press started here. MouseMove and MouseUp act only while it is
    // set.
    FDragging = true;
}

void TExButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (HasState(csDesigning))
        return;
    if (FDragging) {
        // While dragging, a button that is down stays absExclusive. Otherwise it shows absDown
        // inside the client area and absUp outside. It repaints only when the state actually
        // changes.
        TExButtonState s = FDown ? absExclusive : (InsideClient(X, Y) ? absDown : absUp);
        if (FStyle == tasCheck && FDown)
            s = absDown;
        if (s != FState) {
            FState = s;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        // When no drag is active and the mouse is not yet known to be inside, the hover state is
        // resynced from the real cursor.
        UpdateTracking();
    }
}

void TExButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (HasState(csDesigning))
        return;
    // The press flag is cleared and the button repainted on every release, even one that did not
    // start here.
    FMouseDownInControl = false;
    Invalidate();
    if (FDragging) {
        FDragging = false;
        const bool inside = InsideClient(X, Y);
        // A group button toggles through SetDown only when released inside. SetDown can refuse to
        // raise it when FAllowAllUp is false. Releasing outside leaves a down button exclusive.
        if (FGroupIndex != 0) {
            if (inside) {
                SetDown(!FDown);
                if (FDown)
                    Repaint();
            } else if (FDown) {
                FState = absExclusive;
                Repaint();
            }
        } else {
            // An ungrouped button drops its hot state. The check style flips FDown directly, which
            // skips the rules in SetDown.
            FState = absUp;
            FMouseInControl = false;
            FHot = false;
            if (FStyle == tasCheck) {
                FDown = !FDown;
                FState = absUp;
            }
            if (inside && FState != absDown && FState != absExclusive)
                Invalidate();
        }
    }
    // Hover flags may have just been cleared, so they are rebuilt from the current cursor
    // position.
    UpdateTracking();
}

void TExButton::UpdateTracking()
{
    if (!Enabled())
        return;
    // Reads the real cursor position rather than event coordinates. It sends enter or leave to
    // itself with LParam set to this, so Dispatch accepts the message as its own.
    const TPoint p = GetCursorPos();
    const TPoint local = ScreenToClient(p);
    const bool over = Showing() && InsideClient(local.X, local.Y);
    Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, LPARAM(this));
}

void TExButton::UnHotTimerTick()
{
    const TPoint local = ScreenToClient(GetCursorPos());
    // The button stays hot while the cursor is still inside. Otherwise the timer stops and the
    // hover look is cleared.
    if (InsideClient(local.X, local.Y))
        return;
    FUnHotTimer->SetEnabled(false);
    FMouseInControl = false;
    FHot = false;
    if (Enabled())
        Invalidate();
}

void TExButton::SetDown(bool Value)
{
    // While loading, the value is only stored; Loaded applies it later.
    if (HasState(csLoading)) {
        FInitialDown = Value;
        return;
    }
    // An ungrouped push button can never stay down.
    if (FGroupIndex == 0 && FStyle == tasButton)
        Value = false;
    // The check style skips the group and FAllowAllUp rules entirely.
    if (FStyle == tasCheck) {
        FDown = Value;
        FState = Value ? absDown : absUp;
        Repaint();
        return;
    }
    // Nothing happens when the value is unchanged, or when a down button may not be raised because
    // FAllowAllUp is false.
    if (Value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = Value;
    if (Value) {
        if (FState == absUp)
            Invalidate();
        FState = absExclusive;
        // Once the button is down, the other buttons of its group are told so they can release.
        UpdateExclusive();
    } else {
        FState = absUp;
        Repaint();
    }
}

void TExButton::UpdateExclusive()
{
    if (FGroupIndex == 0 || Parent() == nullptr)
        return;
    // Broadcasts the group index and a pointer to the sender to every child of the parent. Each
    // sibling handles it under CM_BUTTONPRESSED in Dispatch.
    TMessage m{CM_BUTTONPRESSED, WPARAM(FGroupIndex), LPARAM(this), 0};
    Parent()->Broadcast(m);
}

void TExButton::Click()
{
    // Hands this button's modal result to the parent form before any dropdown handling.
    if (TCustomForm* form = GetParentForm(); form != nullptr)
        form->SetModalResult(FModalResult);
    if (FExDropDown != nullptr) {
        // Only the listed codes hide the dropdown. Codes 2, 3, 5, 7 and 13 hide it with cancel
        // true, and the rest with cancel false. Any other code leaves it open.
        switch (FModalResult) {
        case 1: case 3: case 6: case 12: case 14:
        case 2: case 5: case 7: case 13: {
            const bool cancel = FModalResult == 2 || FModalResult == 3 || FModalResult == 5 || FModalResult == 7 ||
                                FModalResult == 13;
            FExDropDown->DoHideDropDown(cancel);
            break;
        }
        default: break;
        }
    }
    // Keyboard activation sets FInternalClick, so it sets the modal result and hides the dropdown
    // but skips the inherited Click.
    if (!FInternalClick)
        TCustomControl::Click();
}

void TExButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TCustomControl::Dispatch(Message);
        // Enter and leave are acted on only when LParam points at this button, as UpdateTracking
        // sends them, and never at design time.
        if (Message.LParam == LPARAM(this) && !HasState(csDesigning)) {
            FMouseInControl = true;
            if (Enabled())
                Invalidate();
            // Starts polling, so a cursor that has left is noticed even without a leave message.
            FUnHotTimer->SetEnabled(true);
            if (OnMouseEnter)
                OnMouseEnter(this);
        }
        return;
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        if (Message.LParam == LPARAM(this) && !HasState(csDesigning)) {
            FUnHotTimer->SetEnabled(false);
            FMouseInControl = false;
            FHot = false;
            if (Enabled())
                Invalidate();
            if (OnMouseLeave)
                OnMouseLeave(this);
        }
        return;
    case CM_BUTTONPRESSED: {
        // LParam carries the sender pointer set by UpdateExclusive.
        auto* sender = reinterpret_cast<TExButton*>(Message.LParam);
        if (Integer(Message.WParam) == FGroupIndex && sender != this && sender != nullptr) {
            // When another button of the same group is down, this one is released directly,
            // without going through SetDown. It also takes the sender's FAllowAllUp, so the group
            // shares that setting.
            if (sender->FDown && FDown) {
                FDown = false;
                FState = absUp;
                Invalidate();
            }
            FAllowAllUp = sender->FAllowAllUp;
        }
        return;
    }
    case WM_KEYDOWN:
        // Enter and Space click an enabled button with FInternalClick set. The message then still
        // goes to the base class.
        if (Message.WParam == VK_RETURN || Message.WParam == VK_SPACE) {
            if (Enabled()) {
                FState = absDown;
                Invalidate();
                FInternalClick = true;
                Click();
                FInternalClick = false;
            }
        }
        TCustomControl::Dispatch(Message);
        return;
    case CM_DIALOGCHAR:
        // An accelerator key in the caption clicks the button. Result 1 marks the character as
        // handled.
        if (Enabled() && IsAccel(QChar(char16_t(Message.WParam)), Caption())) {
            Click();
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
        return;
    case WM_ERASEBKGND:
        // Erasing is suppressed because Paint covers the whole area, bar background included.
        Message.Result = 1;
        TCustomControl::Dispatch(Message);
        return;
    case CM_ENABLEDCHANGED:
    case CM_FOCUSCHANGED:
        TCustomControl::Dispatch(Message);
        // Repaints so DrawButton can pick the disabled or focused colors.
        Invalidate();
        return;
    default:
        TCustomControl::Dispatch(Message);
        return;
    }
}

// ------------------------------------------------------------ bars

TDropDownBar::TDropDownBar(TComponent* AOwner, std::unique_ptr<TBarAppearance> Appearance, bool Footer)
    : TCustomControl(AOwner), FAppearance(std::move(Appearance)), FButtonList(std::make_unique<TBoundedList>()),
      FFooter(Footer)
{
    // Appearance changes keep the bar's visibility and height in step with its appearance.
    FAppearance->OnChange = [this](TObject*) { AppearanceChanged(); };
    // Only the footer captures the mouse, which it needs for dragging the size grip.
    FControlStyle = csAcceptsControls | csClickEvents | csDoubleClicks | (Footer ? TControlStyle(csCaptureMouse) : 0);
    SetDoubleBuffered(true);
}

TDropDownBar::~TDropDownBar()
{
    // Unhooks the lambda that captures this before FAppearance is destroyed.
    FAppearance->OnChange = nullptr;
}

void TDropDownBar::AppearanceChanged()
{
    SetVisible(FAppearance->Visible());
    SetHeight(FAppearance->Height());
}

void TDropDownBar::SetExDropDown(TExCustomDropDown* Value)
{
    // Takes the dropdown's images and copies its header or footer appearance into the bar's own.
    // The visibility copy inside Assign also updates the bar's height.
    FExDropDown = Value;
    if (Value != nullptr) {
        FImages = Value->Images();
        FAppearance->Assign(DropDownAppearance());
    } else {
        FImages = nullptr;
    }
    Invalidate();
}

void TDropDownBar::InitButtons()
{
    if (FExDropDown != nullptr)
        CreateButtons();
}

void TDropDownBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
}

void TDropDownBar::ClearButtons()
{
    // Each TExButton is deleted, not just removed from the list, so the list must hold only
    // buttons made by CreateButtons.
    for (Integer i = FButtonList->Count() - 1; i >= 0; --i)
        delete static_cast<TExButton*>(FButtonList->Items(i));
    FButtonList->Clear();
}

void TDropDownBar::CreateButtons()
{
    if (FExDropDown == nullptr)
        return;
    // Items come from the dropdown's appearance, not from the bar's own copy.
    const TBarButtons* items = DropDownAppearance()->BarButtons();
    if (items == nullptr)
        return;
    ClearButtons();
    // The button area is the client height minus 5 in the base bar, or minus 4 in the footer. No
    // button may be taller than this.
    const Integer maxH = GetButtonArea().Height();
    for (Integer i = 0; i < items->Count(); ++i) {
        const auto* item = items->ItemsAs<THeaderButton>(i);
        auto* b = new TExButton(this);
        b->SetParent(this);
        // Only footer buttons get the dropdown, so only their Click can hide it.
        if (FFooter)
            b->SetExDropDown(FExDropDown);
        b->SetAppearance(FExDropDown->ButtonAppearance());
        b->SetCaption(item->Caption());
        b->SetImages(FImages);
        b->SetImageIndex(item->ImageIndex());
        b->SetEnabled(item->Enabled());
        if (const auto* f = dynamic_cast<const TFooterButton*>(item))
            b->SetModalResult(f->ModalResult());
        // Auto-size runs first. A positive item width or height then overrides it, and the result
        // is clamped to maxH.
        b->AutoSizeButton();
        if (item->Width() > 0)
            b->SetWidth(item->Width());
        if (item->Height() > 0)
            b->SetHeight(item->Height());
        if (b->Height() > maxH)
            b->SetHeight(maxH);
        // The tag stores the item index, which ButtonClick reports back.
        b->SetTag(i);
        b->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
        FButtonList->Add(b);
    }
    ArrangeButtons();
}

void TDropDownBar::UpdateButtons()
{
    if (FExDropDown == nullptr)
        return;
    // Updates the existing buttons by index. Buttons past the item count keep their old caption,
    // image and enabled state.
    const TBarButtons* items = DropDownAppearance()->BarButtons();
    for (Integer i = 0; i < FButtonList->Count(); ++i) {
        auto* b = static_cast<TExButton*>(FButtonList->Items(i));
        b->SetAppearance(FExDropDown->ButtonAppearance());
        b->SetImages(FImages);
        if (items != nullptr && i < items->Count()) {
            const auto* item = items->ItemsAs<THeaderButton>(i);
            b->SetCaption(item->Caption());
            b->SetImageIndex(item->ImageIndex());
            b->SetEnabled(item->Enabled());
        }
        b->AutoSizeButton();
    }
    ArrangeButtons();
}

TRect TDropDownBar::GetButtonArea() const
{
    const TRect r = ClientRect();
    // Insets the client rect by 2 on the left, top and right and by 3 at the bottom.
    return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 3};
}

void TDropDownBar::ArrangeButtons()
{
    if (FButtonList->Count() == 0)
        return;
    const TRect a = GetButtonArea();
    // With right alignment, layout starts at the right edge and goes leftward, so item 0 is the
    // rightmost. With an area right of 200 and widths 50 and 40, the buttons sit at 150..200 and
    // 110..150.
    Integer x = FAppearance->ButtonAlignment() == baRight ? a.Right : a.Left;
    for (Integer i = 0; i < FButtonList->Count(); ++i) {
        auto* b = static_cast<TExButton*>(FButtonList->Items(i));
        // Centers against a.Bottom alone and clamps to a.Top. For a client height of 30, a.Bottom
        // is 27, and a 17 px button gets top (27-17)/2 = 5.
        const Integer top = std::max(a.Top, (a.Bottom - b->Height()) / 2);
        if (FAppearance->ButtonAlignment() == baRight) {
            b->SetBounds(x - b->Width(), top, b->Width(), b->Height());
            x = b->Left();
        } else {
            b->SetBounds(x, top, b->Width(), b->Height());
            x += b->Width();
        }
    }
}

TRect TDropDownBar::GetCaptionLimit() const
{
    // Returns all -1 as a marker when there are no buttons.
    if (FButtonList->Count() == 0)
        return {-1, -1, -1, -1};
    TRect r = GetButtonArea();
    // The caption stops 2 px left of the last button. Under right alignment that button is the
    // leftmost.
    r.Right = static_cast<TExButton*>(FButtonList->Items(FButtonList->Count() - 1))->Left() - 2;
    return r;
}

void TDropDownBar::ButtonClick(TObject* Sender)
{
    if (auto* b = dynamic_cast<TExButton*>(Sender))
        FireButtonClick(b->Tag());
}

void TDropDownBar::Paint()
{
    PaintBar(Canvas());
}

void TDropDownBar::PaintBar(TCanvas* Canvas)
{
    const TRect R = ClientRect();
    // A handler replaces all bar painting, including image, caption and PaintExtra.
    // TExButton::Paint also reaches it through PaintBar.
    if (OnDrawBackGround) {
        OnDrawBackGround(this, Canvas, R);
        return;
    }
    const TBarAppearance* a = FAppearance.get();
    // When ColorTo is clNone, the bar gets a solid fill, or nothing when Color is also clNone.
    // Otherwise it gets a gradient.
    if (a->ColorTo() == clNone) {
        if (a->Color() != clNone) {
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(a->Color());
            Canvas->FillRect(R);
        }
    } else {
        DrawDropDownGradient(Canvas, a->Color(), a->ColorTo(), 80, R, a->GradientDirection() == gdHorizontal);
    }
    if (a->BorderColor() != clNone && a->BorderWidth() > 0) {
        TPen* pen = Canvas->Pen();
        pen->SetStyle(psSolid);
        pen->SetWidth(a->BorderWidth());
        pen->SetColor(a->BorderColor());
        // The outer edges are drawn only when the dropdown has no border of its own.
        const bool ownBorder = FExDropDown == nullptr || FExDropDown->DropDownBorderWidth() <= 0 ||
                               FExDropDown->DropDownBorderColor() == clNone;
        // The header draws its bottom line and the footer its top line. The optional polyline adds
        // the other three sides.
        if (!FFooter) {
            Canvas->MoveTo(R.Left, R.Bottom - 1);
            Canvas->LineTo(R.Right, R.Bottom - 1);
            if (ownBorder)
                Canvas->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom - 1}});
        } else {
            Canvas->MoveTo(R.Left, R.Top);
            Canvas->LineTo(R.Right, R.Top);
            if (ownBorder)
                Canvas->Polyline({{R.Left, R.Top}, {R.Left, R.Bottom}, {R.Right, R.Bottom}, {R.Right, R.Top}});
        }
        pen->SetWidth(1);
        // A lighter 1 px rectangle, blended from the border color, is inset by the border width on
        // the side facing the content.
        pen->SetColor(BlendColor(a->BorderColor(), clWhite, 20));
        Canvas->Brush()->SetStyle(bsClear);
        if (!FFooter)
            Canvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom - a->BorderWidth());
        else
            Canvas->Rectangle(R.Left, R.Top + a->BorderWidth(), R.Right, R.Bottom);
    }
    TRect t = R;
    // Image and caption are placed inside the border width.
    InflateRect(t, -a->BorderWidth(), -a->BorderWidth());
    if (a->ImageIndex() >= 0 && FImages != nullptr) {
        // The image sits 4 px from the left, centered vertically. The caption then moves right by
        // the image width plus 8.
        FImages->Draw(Canvas, t.Left + 4, t.Top + (t.Height() - FImages->Height()) / 2, a->ImageIndex(), true);
        t.Left = t.Left + FImages->Width() + 8;
    }
    QString caption = a->Caption();
    // The handler may replace the caption text before it is drawn.
    if (OnGetText)
        OnGetText(this, caption);
    if (!caption.isEmpty()) {
        // With buttons present, the caption is limited to the space left of them.
        if (FButtonList->Count() > 0)
            t.Right = GetCaptionLimit().Right;
        Canvas->Font()->Assign(a->Font());
        TMiniHTMLRequest request;
        request.Images = FImages;
        request.MeasureOnly = true;
        TMiniHTMLResult measured;
        // The first pass only measures. A shorter result moves the text down to center it, and the
        // second pass paints.
        RenderMiniHTML(Canvas, caption, t, request, measured);
        if (measured.Height < t.Height())
            t.Top += (t.Height() - measured.Height) / 2;
        request.MeasureOnly = false;
        TMiniHTMLResult painted;
        RenderMiniHTML(Canvas, caption, t, request, painted);
    }
    // A hook for subclasses; the footer draws its size grip here.
    PaintExtra(Canvas, R);
}

void TDropDownBar::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    // Buttons are laid out again after the base class has handled the new size.
    if (Message.Msg == WM_SIZE)
        ArrangeButtons();
}

// ------------------------------------------------------------ header

TExHeader::TExHeader(TComponent* AOwner) : TDropDownBar(AOwner, std::make_unique<THeaderAppearance>(AOwner), false)
{
}

THeaderButtons* TExHeader::Buttons() const
{
    // Returns the dropdown's header collection, or null when the bar is not attached to a
    // dropdown.
    return FExDropDown != nullptr ? FExDropDown->DropDownHeader()->Buttons() : nullptr;
}

TBarAppearance* TExHeader::DropDownAppearance() const
{
    return FExDropDown != nullptr ? FExDropDown->DropDownHeader() : nullptr;
}

void TExHeader::FireButtonClick(Integer Index)
{
    if (FExDropDown != nullptr && FExDropDown->OnDropDownHeaderButtonClick)
        FExDropDown->OnDropDownHeaderButtonClick(FExDropDown, Index);
}

// ------------------------------------------------------------ footer

TExFooter::TExFooter(TComponent* AOwner) : TDropDownBar(AOwner, std::make_unique<TFooterAppearance>(AOwner), true)
{
}

TFooterButtons* TExFooter::Buttons() const
{
    return FExDropDown != nullptr ? FExDropDown->DropDownFooter()->Buttons() : nullptr;
}

TBarAppearance* TExFooter::DropDownAppearance() const
{
    return FExDropDown != nullptr ? FExDropDown->DropDownFooter() : nullptr;
}

void TExFooter::FireButtonClick(Integer Index)
{
    if (FExDropDown != nullptr && FExDropDown->OnDropDownFooterButtonClick)
        FExDropDown->OnDropDownFooterButtonClick(FExDropDown, Index);
}

bool TExFooter::HasSizeGrip() const
{
    // The grip needs the appearance flag, an attached dropdown and a sizeable dropdown.
    return FooterAppearance()->SizeGrip() && FExDropDown != nullptr && FExDropDown->DropDownSizeable();
}

TRect TExFooter::GetButtonArea() const
{
    const TRect r = ClientRect();
    // With a grip, 14 px are kept free on the right for it. The bottom inset is 2, not the base 3.
    return {r.Left + 2, r.Top + 2, r.Right - (HasSizeGrip() ? 14 : 2), r.Bottom - 2};
}

void TExFooter::PaintExtra(TCanvas* Canvas, const TRect& R)
{
    if (!HasSizeGrip())
        return;
    const Integer bw = FAppearance->BorderWidth();
    // The grip box is 15 px wide and ends just inside the border width.
    DrawSizeGrip(Canvas, TRect(R.Right - bw - 16, 1, R.Right - bw - 1, R.Bottom), FAppearance->BorderColor());
}

bool TExFooter::InGrip(Integer X, Integer Y) const
{
    // The hit zone covers roughly the last 11 px across and the last 14 px down.
    return X > Width() - 12 && Y > Height() - 15;
}

void TExFooter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TDropDownBar::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && HasSizeGrip() && Parent() != nullptr && InGrip(X, Y)) {
        // The popup is resized from its bottom-right corner while the button is held.
        FSizing = true;
        // Saves the start point in screen coordinates and the popup's size, so MouseMove can
        // resize relative to them.
        FSizeStart = ClientToScreen({X, Y});
        FSizeFrom = {Parent()->Width(), Parent()->Height()};
    }
}

void TExFooter::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TDropDownBar::MouseMove(Shift, X, Y);
    if (FSizing && Parent() != nullptr) {
        const TPoint p = ClientToScreen({X, Y});
        TWinControl* popup = Parent();
        // New size is the start size plus the cursor's screen movement; 300x200 moved by (+20,
        // +10) gives 320x210. Screen coordinates are used because the footer moves as the popup
        // grows.
        popup->SetBounds(popup->Left(), popup->Top(), FSizeFrom.cx + p.X - FSizeStart.X, FSizeFrom.cy + p.Y - FSizeStart.Y);
        if (auto* form = dynamic_cast<TDropDownForm*>(popup); form != nullptr && form->OnSizing)
            form->OnSizing(form);
        return;
    }
    // Shows the resize cursor over the grip and otherwise puts back the saved cursor.
    if (HasSizeGrip() && InGrip(X, Y))
        Screen->SetCursor(crSizeNWSE);
    else
        Screen->SetCursor(FOldCursor);
}

void TExFooter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TDropDownBar::MouseUp(Button, Shift, X, Y);
    // Any release ends sizing and restores the cursor.
    FSizing = false;
    Screen->SetCursor(FOldCursor);
}

void TExFooter::Dispatch(TMessage& Message)
{
    if (Message.LParam == LPARAM(this)) {
        // On enter, the cursor is saved unless it is already the resize cursor, so it is never
        // restored to that. On leave, it is restored only when no resize drag is active.
        if (Message.Msg == CM_MOUSEENTER && Screen->Cursor() != crSizeNWSE)
            FOldCursor = Screen->Cursor();
        else if (Message.Msg == CM_MOUSELEAVE && !FSizing)
            Screen->SetCursor(FOldCursor);
    }
    TDropDownBar::Dispatch(Message);
}

void DrawSizeGrip(TCanvas* Canvas, TRect G, TColor Color)
{
    const Integer l = G.Left, b = G.Bottom;
    // Six dots 4 px apart: a bottom row of three, a right column reaching up to b - 12, and one
    // inner diagonal dot.
    const TPoint dots[] = {{l + 5, b - 4}, {l + 9, b - 4}, {l + 13, b - 4}, {l + 13, b - 8}, {l + 13, b - 12}, {l + 9, b - 8}};
    auto square = [Canvas](TPoint p, TColor c) {
        Canvas->Pen()->SetColor(c);
        Canvas->Pen()->SetWidth(1);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(c);
        Canvas->Rectangle(p.X, p.Y, p.X + 2, p.Y + 2);
    };
    // Light squares are drawn first. Squares in a color blended from Color then go one pixel up
    // and left of each, so every dot keeps a light edge at the bottom right.
    for (TPoint p : dots)
        square(p, BlendColor(clWhite, clWhite, 50));
    for (TPoint p : dots)
        square({p.X - 1, p.Y - 1}, BlendColor(Color, Color, 100));
}
