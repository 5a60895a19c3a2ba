/*
 * Implements the form, application and screen objects over Qt widgets. Building a form can be
 * deferred: while deferral is on, each constructor registers its form as pending, Form_Build_Step
 * queues steps instead of running them, and the steps and OnCreate run when the form first needs
 * its window or is shown. Showing places the window, then FitOnScreen shrinks it to the work area.
 * If shrinking would push more controls outside their parents or make more siblings overlap, the
 * original layout is restored and moved onto a QScrollArea surface. TApplication pumps Qt events
 * for its main loop and for ShowModal, and drives hints with two single-shot timers. TScreen keeps
 * the form list.
 */
#include "platform/Form.h"

#include <QApplication>
#include <QPointer>
#include <QCursor>
#include <QPixmap>
#include <QEventLoop>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <set>
#include <unordered_map>

#include "platform/Bitmap.h"
#include "platform/FormBuild.h"
#include "platform/Dialogs.h"
#include "platform/DrawGrid.h"
#include "platform/ExtCtrls.h"
#include "platform/Graphics.h"
#include "platform/HintWindow.h"
#include "platform/WidgetBridge.h"
#include "platform/WindowPos.h"

namespace {
// The screen outlives the application, whose forms leave the screen's list.
TScreen g_screen(nullptr);
// Defined after g_screen in the same unit, so it is built after it and destroyed before it; forms
// it destroys can still leave the screen's list.
TApplication g_application(nullptr);
} // namespace

TApplication* Application = &g_application;
TScreen* Screen = &g_screen;
// The hint window factory used unless a control's CM_HINTSHOW handler picks another.
THintWindowClass HintWindowClass = &HintWindowClassOf<THintWindow>;

TPoint GetCursorPos()
{
    const QPoint p = QCursor::pos();
    // Screen coordinates of the mouse, as Qt reports them.
    return {p.x(), p.y()};
}

// ------------------------------------------------------------ TCustomForm

namespace {

// The forms whose controls wait for their first show: the building steps
// of their constructors and whether their creation event waits too.
struct TPendingBuild {
    std::vector<std::function<void()>> Steps;
    bool Create = false;
};
// Read only by the TCustomForm constructor, so turning deferral on or off affects only forms made
// afterwards.
bool g_defer_build = false;
// Counters read through Form_Builds_Made and Form_Builds_Refused.
int g_builds_made = 0;
int g_builds_refused = 0;
// A function-local static is made on first use, so forms constructed during static initialization
// still find the map.
std::unordered_map<const TCustomForm*, TPendingBuild>& Pending_Builds()
{
    static std::unordered_map<const TCustomForm*, TPendingBuild> pending;
    return pending;
}

// A control's place, taken before a window is sized down, so that the
// layout of its own size can be put back.
struct TPlace {
    TControl* Control;
    TRect Bounds;
};

// Every control of Parent, each before its own controls.
void Take_Places(const TWinControl* Parent, std::vector<TPlace>& Places)
{
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        Places.push_back({c, c->BoundsRect()});
        if (const auto* w = dynamic_cast<const TWinControl*>(c))
            Take_Places(w, Places);
    }
}

// What a layout does not show whole: the shown controls that stand outside
// their parent's area (the window's client area for the window's own), and
// the pairs of shown siblings that overlap. The controls of a scroll box
// are left out: it scrolls them itself.
struct TLayoutFaults {
    std::set<const TControl*> Outside;
    std::set<std::pair<const TControl*, const TControl*>> Overlapping;
};

// Area is in Parent's client coordinates. Each shown child is tested against Area and against its
// later siblings, and then its own children are tested against the child's own size.
void Find_Faults(const TWinControl* Parent, const TRect& Area, TLayoutFaults& Faults)
{
    std::vector<const TControl*> shown;
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        const TControl* c = Parent->Controls(i);
        // Hidden and zero-sized controls take no part.
        if (c->Visible() && c->Width() > 0 && c->Height() > 0)
            shown.push_back(c);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const TRect r = shown[i]->BoundsRect();
        // Right and Bottom are exclusive: in an area of width 100, a control with Right 100 fits,
        // and one with Right 101 is outside.
        if (r.Left < Area.Left || r.Top < Area.Top || r.Right > Area.Right || r.Bottom > Area.Bottom)
            Faults.Outside.insert(shown[i]);
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const TRect o = shown[j]->BoundsRect();
            // The tests are strict, so controls that only share an edge (one's Right equal to the
            // other's Left) do not overlap.
            if (r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom)
                Faults.Overlapping.insert({shown[i], shown[j]});
        }
        const auto* w = dynamic_cast<const TWinControl*>(shown[i]);
        // A nested parent is measured by its full width and height, not by a client area.
        if (w != nullptr && dynamic_cast<const TScrollingWinControl*>(w) == nullptr)
            Find_Faults(w, {0, 0, w->Width(), w->Height()}, Faults);
    }
}

TLayoutFaults Layout_Faults(const TCustomForm* Form)
{
    TLayoutFaults faults;
    const TRect cr = Form->ClientRect();
    Find_Faults(Form, cr, faults);
    return faults;
}

// Faults of After that Before did not have.
bool New_Faults(const TLayoutFaults& Before, const TLayoutFaults& After)
{
    // std::includes needs sorted ranges, which std::set provides. Faults present before the shrink
    // are forgiven, so a control already outside its parent does not keep the window from
    // shrinking.
    return !std::includes(Before.Outside.begin(), Before.Outside.end(), After.Outside.begin(), After.Outside.end())
           || !std::includes(Before.Overlapping.begin(), Before.Overlapping.end(), After.Overlapping.begin(),
                             After.Overlapping.end());
}

// Moves the widgets of controls from one Qt parent to another, in their
// stacking order, each as shown or hidden as it was.
void Move_Control_Widgets(QWidget* From, QWidget* To)
{
    // Taken as a copy, because setParent below changes From's list of children during the loop.
    const QObjectList children = From->children();
    for (QObject* o : children) {
        auto* child = qobject_cast<QWidget*>(o);
        // Only widgets that belong to controls move; top-level windows and widgets without a
        // control stay.
        if (child == nullptr || child->isWindow() || TWidgetBridge::ControlOf(child) == nullptr)
            continue;
        const bool hidden = child->isHidden();
        // Qt hides a widget when it changes parent, hence the show for those that were shown
        // before.
        child->setParent(To);
        if (!hidden)
            child->show();
    }
}

} // namespace

// Present only while the form scrolls. Area becomes null by itself if the scroll area is destroyed
// along with the window's widget.
struct TCustomForm::TScroller {
    // Owned by the window's widget, as its controls' widgets are.
    QPointer<QScrollArea> Area;
    // The client size the controls were laid out for: the surface's.
    TSize Surface;
};

void Defer_Form_Build(bool Value)
{
    g_defer_build = Value;
}

// Runs Step at once unless the form is pending, in which case Step waits for Ensure_Form_Built.
void Form_Build_Step(TCustomForm* Form, std::function<void()> Step)
{
    auto it = Pending_Builds().find(Form);
    if (it != Pending_Builds().end())
        it->second.Steps.push_back(std::move(Step));
    else
        Step();
}

void Ensure_Form_Built(TCustomForm* Form)
{
    // A form never deferred, or already built, has no entry and returns here.
    auto it = Pending_Builds().find(Form);
    if (it == Pending_Builds().end())
        return;
    // A form being destroyed is never built; its entry stays until the destructor erases it.
    if (Form->HasState(csDestroying)) {
        ++g_builds_refused;
        return;
    }
    // Moved out and erased before any step runs, so a step that reaches Ensure_Form_Built again,
    // through CreateWnd or SetVisible, finds nothing; the steps run once.
    TPendingBuild build = std::move(it->second);
    Pending_Builds().erase(it);
    ++g_builds_made;
    for (const auto& step : build.Steps)
        step();
    // A creation event held back while the form was pending runs now, after every step; the
    // qualified call goes to TCustomForm's own version.
    if (build.Create)
        Form->TCustomForm::AfterConstruction();
}

bool Form_Built(const TCustomForm* Form)
{
    // True also for forms that were never deferred.
    return Pending_Builds().find(Form) == Pending_Builds().end();
}

int Form_Builds_Made()
{
    return g_builds_made;
}

int Form_Builds_Refused()
{
    return g_builds_refused;
}

void Ensure_Forms_Built()
{
    if (Screen == nullptr)
        return;
    // Builds each pending form the screen lists, in the order the forms were added.
    for (Integer i = 0; i < Screen->FormCount(); ++i)
        Ensure_Form_Built(Screen->Forms(i));
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    // operator[] inserts an empty entry, which marks the form pending until something needs it
    // built.
    if (g_defer_build)
        Pending_Builds()[this];
    FVisible = false;
    SetColor(clBtnFace);
    SetParentFont(false);
    // A form starts hidden, 320 by 240 pixels including its frame, with the button-face colour and
    // a font of its own.
    SetBounds(0, 0, 320, 240);
    if (Screen != nullptr)
        Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // Erased first, so no pending step can run on a form being torn down.
    Pending_Builds().erase(this);
    Destroying();
    // OnDestroy fires only for a form whose OnCreate stage ran, and its exceptions go to the
    // application instead of leaving the destructor.
    if (FCreated && OnDestroy) {
        try {
            OnDestroy(this);
        } catch (const std::exception& e) {
            Application->HandleException(this, e);
        }
    }
    if (Screen != nullptr)
        Screen->RemoveForm(this);
    // Children go while the form's own parts still exist; their windows go
    // first, as a control's do.
    DestroyHandle();
    // Deletes the last child on each pass; the loop ends only because each deleted child leaves
    // the control list.
    while (ControlCount() > 0)
        delete Controls(ControlCount() - 1);
    DestroyHandle();
}

void TCustomForm::AfterConstruction()
{
    // Runs once, because FCreated stays set.
    if (FCreated)
        return;
    if (auto it = Pending_Builds().find(this); it != Pending_Builds().end()) {
        // A pending form postpones its OnCreate until Ensure_Form_Built, which calls back here.
        it->second.Create = true;
        return;
    }
    FCreated = true;
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (const std::exception& e) {
            Application->HandleException(this, e);
        }
    }
}

TSize TCustomForm::FrameSize() const
{
    // Uses a fixed frame model rather than the window manager's: 16 by 39 for ordinary frames, 16
    // by 31 for tool windows, and none without a border.
    switch (FBorderStyle) {
    case bsNone: return {0, 0};
    case bsToolWindow:
    case bsSizeToolWin: return {16, 31};
    default: return {16, 39};
    }
}

TRect TCustomForm::ClientRect() const
{
    const TSize f = FrameSize();
    // With a 16 by 39 frame, a 320 by 240 form has a 304 by 201 client area. A form smaller than
    // its frame gives zero, never a negative size.
    return {0, 0, std::max(Width() - f.cx, 0), std::max(Height() - f.cy, 0)};
}

void TCustomForm::SetClientSize(Integer w, Integer h)
{
    const TSize f = FrameSize();
    // The reverse of ClientRect: a 400 by 300 client area with a 16 by 39 frame makes the form 416
    // by 339.
    SetBounds(Left(), Top(), w + f.cx, h + f.cy);
}

void TCustomForm::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    // The client area keeps its size; the frame around it changes.
    const TRect cr = ClientRect();
    FBorderStyle = value;
    SetClientSize(cr.Width(), cr.Height());
    ApplyWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons value)
{
    FBorderIcons = value;
    ApplyWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState value)
{
    FWindowState = value;
    // A hidden window only stores the state; SetVisible applies it when the window shows.
    if (QWidget* w = TWidgetBridge::Widget(this); w != nullptr && w->isVisible()) {
        if (value == wsMaximized) w->showMaximized();
        else if (value == wsMinimized) w->showMinimized();
        else w->showNormal();
    }
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // A form is a top-level popup with no parent window, whatever the base class set.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    Params.WndParent = nullptr;
}

void TCustomForm::CreateWnd()
{
    // Pending building steps run before the window is made.
    Ensure_Form_Built(this);
    TWinControl::CreateWnd();
    QWidget* w = TWidgetBridge::Widget(this);
    w->setWindowTitle(Text());
    // Closing the window never deletes the widget; the form's own lifetime decides, through
    // Release.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle)
        return;
    FFormStyle = value;
    ApplyWindowFlags();
}

void TCustomForm::ApplyWindowFlags()
{
    QWidget* w = TWidgetBridge::Widget(this);
    if (w == nullptr)
        return;
    // Dialog and tool borders replace the base window flag instead of adding to it. A titled,
    // customizable frame is requested in every case.
    Qt::WindowFlags f = Qt::Window;
    switch (FBorderStyle) {
    case bsNone: f |= Qt::FramelessWindowHint; break;
    case bsDialog: f = Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: f = Qt::Tool; break;
    default: break;
    }
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FFormStyle == fsStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    if (FBorderIcons & biSystemMenu) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Dialog borders never get minimize or maximize buttons, and neither button appears
        // without the system menu.
        if ((FBorderIcons & biMinimize) && FBorderStyle != bsDialog) f |= Qt::WindowMinimizeButtonHint;
        if ((FBorderIcons & biMaximize) && FBorderStyle != bsDialog) f |= Qt::WindowMaximizeButtonHint;
    }
    if (FStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    if (FNoActivate)
        f = (f & ~Qt::Window) | Qt::Tool | Qt::FramelessWindowHint | (FStayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget);
    const bool visible = w->isVisible();
    // setWindowFlags hides a widget, so a window that was shown is shown again at the end.
    w->setWindowFlags(f);
    w->setAttribute(Qt::WA_ShowWithoutActivating, FNoActivate);
    // The 0 to 255 value maps to opacity: 128 gives about 0.5.
    w->setWindowOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
    const bool fixed = FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin;
    w->setProperty("arvintoFixedSize", fixed);
    // Sizeable borders drop any size limits. For fixed borders the limits are left to ApplyState,
    // and the property records which case applies.
    if (!fixed) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TWidgetBridge::ApplyState(this);
    if (visible)
        w->show();
}

void TCustomForm::SetStayOnTop(bool value)
{
    FStayOnTop = value;
    ApplyWindowFlags();
}

void TCustomForm::SetNoActivate(bool value)
{
    FNoActivate = value;
    ApplyWindowFlags();
}

void TCustomForm::SetAlphaBlend(bool value)
{
    FAlphaBlend = value;
    ApplyWindowFlags();
}

void TCustomForm::SetAlphaBlendValue(Byte value)
{
    FAlphaBlendValue = value;
    ApplyWindowFlags();
}

void TCustomForm::PlaceOnScreen()
{
    // Placed once per form; later showings keep the position.
    if (FPlaced)
        return;
    FPlaced = true;
    TRect area = Screen->WorkAreaRect();
    TCustomForm* ref = nullptr;
    if (FPosition == poMainFormCenter)
        ref = Application->MainForm();
    else if (FPosition == poOwnerFormCenter)
        ref = dynamic_cast<TCustomForm*>(Owner());
    // The reference form counts only when it is another form and is visible; otherwise the work
    // area is used.
    if (ref != nullptr && ref != this && ref->Visible())
        area = ref->BoundsRect();
    // Centred in the area: a 320 by 240 form in a 1920 by 1040 area at 0,0 goes to 800, 400. A
    // chosen but hidden reference still centres, on the work area. poOwnerFormCenter without a
    // form as owner keeps the position.
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter || ref != nullptr) {
        SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
    }
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->move(Left(), Top());
}

void TCustomForm::FitOnScreen()
{
    // Only a window in its normal state is fitted.
    if (FWindowState != wsNormal)
        return;
    QWidget* w = TWidgetBridge::Widget(this);
    // Only a top-level window is fitted.
    if (w == nullptr || w->parentWidget() != nullptr)
        return;
    // The frame a window manager draws may be larger than the one the form
    // counts; once shown, the window knows it.
    const TSize model = FrameSize();
    const QSize drawn = w->frameGeometry().size() - w->geometry().size();
    const Integer extra_w = std::max<Integer>(drawn.width() - model.cx, 0);
    const Integer extra_h = std::max<Integer>(drawn.height() - model.cy, 0);
    const TRect area = WorkAreaFromPoint({Left() + Width() / 2, Top() + Height() / 2});
    Integer left = Left(), top = Top();
    Integer width = Width(), height = Height();
    // Moved in first; what is still too large is sized down to the area.
    auto fit = [](Integer& pos, Integer& size, Integer extra, Integer low, Integer high) {
        if (pos + size + extra > high)
            pos = high - size - extra;
        if (pos < low)
            pos = low;
        if (pos + size + extra > high)
            size = std::max<Integer>(high - pos - extra, 1);
    };
    fit(left, width, extra_w, area.Left, area.Right);
    fit(top, height, extra_h, area.Top, area.Bottom);
    // Shrunk on either axis: the layout is checked before and after the shrink.
    if (width < Width() || height < Height()) {
        std::vector<TPlace> places;
        // Places are taken first, so the old layout can be restored control by control.
        Take_Places(this, places);
        const TLayoutFaults before = Layout_Faults(this);
        const Integer own_width = Width(), own_height = Height();
        SetBounds(left, top, width, height);
        if (New_Faults(before, Layout_Faults(this))) {
            // Back to the layout of its own size, each control exactly
            // where it was (parents first), on a surface that scrolls.
            SetBounds(left, top, own_width, own_height);
            for (const TPlace& p : places)
                if (p.Control->BoundsRect() != p.Bounds)
                    p.Control->SetBounds(p.Bounds.Left, p.Bounds.Top, p.Bounds.Width(), p.Bounds.Height());
            // The window is back at its own size here, so the surface StartScrolling makes has the
            // client size the controls were laid out for. The window then shrinks around it.
            StartScrolling();
            SetBounds(left, top, width, height);
        }
    } else if (left != Left() || top != Top()) {
        // Only moved, since the size fits.
        SetBounds(left, top, width, height);
    }
    w->move(Left(), Top());
}

bool TCustomForm::Scrolling() const
{
    // Area is a QPointer, so a scroll area destroyed with the widget ends scrolling.
    return FScroller != nullptr && FScroller->Area != nullptr;
}

TRect TCustomForm::AlignRect() const
{
    if (!Scrolling())
        return TWinControl::AlignRect();
    // Uses the surface size fixed when scrolling began; the window's own client size does not
    // count while it scrolls.
    return {0, 0, FScroller->Surface.cx, FScroller->Surface.cy};
}

void TCustomForm::StartScrolling()
{
    QWidget* w = TWidgetBridge::Widget(this);
    if (w == nullptr || Scrolling())
        return;
    const TRect cr = ClientRect();
    auto* area = new QScrollArea(w);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    // The surface keeps the size it is given, and the area scrolls over it.
    area->setWidgetResizable(false);
    area->viewport()->setBackgroundRole(QPalette::Window);
    // The surface takes the window's colour from its palette, as the
    // window's own background does.
    auto* surface = new QWidget;
    surface->setBackgroundRole(QPalette::Window);
    surface->setAutoFillBackground(true);
    surface->resize(cr.Width(), cr.Height());
    // Existing control widgets move onto the surface before the surface goes into the area.
    Move_Control_Widgets(w, surface);
    area->setWidget(surface);
    // The area covers the window's whole widget.
    area->setGeometry(0, 0, w->width(), w->height());
    area->show();
    FScroller = std::make_unique<TScroller>();
    FScroller->Area = area;
    FScroller->Surface = {cr.Width(), cr.Height()};
    // Controls made from now on go onto the surface too.
    TWidgetBridge::SetClient(this, surface);
}

void TCustomForm::StopScrolling()
{
    if (FScroller == nullptr)
        return;
    QWidget* w = TWidgetBridge::Widget(this);
    // The controls' widgets go back to the window first. Deleting the area then also deletes the
    // surface it holds, now empty of controls.
    if (QScrollArea* area = FScroller->Area; area != nullptr && w != nullptr) {
        if (QWidget* surface = area->widget())
            Move_Control_Widgets(surface, w);
        delete area;
    }
    TWidgetBridge::SetClient(this, nullptr);
    // FScroller is reset even when the area is already gone.
    FScroller.reset();
}

void TCustomForm::SetVisible(bool value)
{
    // Nothing to do when hiding a hidden form, or when showing one already showing.
    if (value == Visible() && (!value || FShowing))
        return;
    if (value) {
        Ensure_Form_Built(this);
        HandleNeeded();
        // A window that scrolled at its last showing opens at its own size
        // again: what it shows and the screen may differ this time.
        if (Scrolling())
            SetClientSize(FScroller->Surface.cx, FScroller->Surface.cy);
        // Back on the window's own widget before placing and fitting, which may start scrolling
        // again.
        StopScrolling();
        PlaceOnScreen();
        FVisible = true;
        DoShow();
        if (!FVisible)
            return;  // hidden again by OnShow
        QWidget* w = TWidgetBridge::Widget(this);
        if (w == nullptr)
            return;
        // After OnShow, which may size the window.
        FitOnScreen();
        FShowing = true;
        // The stored window state decides how the window first appears.
        if (FWindowState == wsMaximized) w->showMaximized();
        else if (FWindowState == wsMinimized) w->showMinimized();
        else w->show();
        w->raise();
        w->activateWindow();
        // Focus goes to the active control if it can take focus, else to the first control in tab
        // order.
        TWinControl* focus = FActiveControl;
        if (focus == nullptr || !focus->CanFocus())
            focus = FindNextControl(nullptr, true, true, false);
        if (focus != nullptr)
            FocusControl(focus);
        // Sends 1 for shown and 0 for hidden, only on a real change.
        Perform(CM_SHOWINGCHANGED, 1);
    } else {
        FVisible = false;
        if (FShowing) {
            FShowing = false;
            DoHide();
            if (QWidget* w = TWidgetBridge::Widget(this))
                w->hide();
            Perform(CM_SHOWINGCHANGED, 0);
        }
    }
}

bool TCustomForm::Showing() const
{
    // The same as Visible for a form, which keeps FVisible itself.
    return Visible();
}

void TCustomForm::Show()
{
    SetVisible(true);
    if (QWidget* w = TWidgetBridge::Widget(this))
        w->raise();
}

bool TCustomForm::Active() const
{
    QWidget* w = TWidgetBridge::Widget(this);
    return w != nullptr && w->isActiveWindow();
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

bool TCustomForm::CloseQuery()
{
    // Closing is allowed unless OnCloseQuery sets canClose to false.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::SetModalResult(TModalResult value)
{
    FModalResult = value;
    // A queued empty call ends the wait in HandleMessage, so the modal loop sees the new result.
    if (FModal && value != mrNone)
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);  // wakes the modal loop
}

void TApplication::ModalStarted()
{
    // Any mouse capture ends when a modal window starts; FModalLevel counts nested modal loops.
    TWidgetBridge::CancelCapture();
    ++FModalLevel;
}

TModalResult TCustomForm::ShowModal()
{
    // A form that is already modal cannot start a second loop.
    if (FModal)
        throw std::runtime_error("Cannot make a visible window modal");
    Application->CancelHint();
    Ensure_Form_Built(this);
    // Reset, so a result left from an earlier showing does not end the loop at once.
    FModalResult = mrNone;
    HandleNeeded();
    QWidget* w = TWidgetBridge::Widget(this);
    // While shown this way, the window blocks input to every other window of the application.
    w->setWindowModality(Qt::ApplicationModal);
    FModal = true;
    Application->ModalStarted();
    // The window system gives the activation back to the window that had
    // it when the dialog closes.
    const QPointer<QWidget> before = QApplication::activeWindow();
    try {
        Show();
        do {
            Application->HandleMessage();
            // Termination forces a cancel that no handler can refuse.
            if (Application->Terminated())
                FModalResult = mrCancel;
            if (FModalResult != mrNone) {
                // Closing a modal form asks CloseQuery and OnClose like any close.
                TCloseAction action = caNone;
                if (CloseQuery()) {
                    // caHide is the default a handler may change: caNone keeps the form open with
                    // its result cleared, and caFree also releases it.
                    action = caHide;
                    DoClose(action);
                }
                // A refused CloseQuery also leaves action at caNone.
                if (action == caNone && !Application->Terminated())
                    FModalResult = mrNone;
                else if (action == caFree)
                    Release();
            }
        } while (FModalResult == mrNone);
    } catch (...) {
        // On any exception, the modal state is undone and the form hidden before the exception
        // goes on.
        FModal = false;
        Application->ModalFinished();
        if (TWidgetBridge::Widget(this) != nullptr)
            TWidgetBridge::Widget(this)->setWindowModality(Qt::NonModal);
        SetVisible(false);
        throw;
    }
    const TModalResult result = FModalResult;
    FModal = false;
    Application->ModalFinished();
    SetVisible(false);
    if (QWidget* ww = TWidgetBridge::Widget(this))
        ww->setWindowModality(Qt::NonModal);
    // The QPointer is null if the previous window was deleted meanwhile; the window is reactivated
    // only if it is still visible.
    if (before != nullptr && before->isVisible())
        before->activateWindow();
    return result;
}

void TCustomForm::Close()
{
    if (FModal) {
        // A modal form's close goes through the loop in ShowModal, which asks CloseQuery and
        // OnClose there.
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    // The main form defaults to caFree, other forms to caHide.
    TCloseAction action = (Application->MainForm() == this) ? caFree : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form hides it and ends the application whatever action the handler chose,
    // unless that action is caNone.
    if (Application->MainForm() == this) {
        SetVisible(false);
        Application->Terminate();
        return;
    }
    // caMinimize hides the form just as caHide does.
    if (action == caHide || action == caMinimize)
        SetVisible(false);
    else if (action == caFree)
        Release();
}

void TCustomForm::Release()
{
    SetVisible(false);
    // The form is hidden now and deleted when Dispatch receives CM_RELEASE.
    PostMessage(Handle(), CM_RELEASE);
}

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CLOSE:
        Close();
        break;
    case CM_RELEASE:
        // Returns at once, since nothing may touch the form after delete this.
        delete this;
        return;
    case CM_ACTIVATE:
        if (OnActivate)
            OnActivate(this);
        break;
    case CM_DEACTIVATE:
        if (OnDeactivate)
            OnDeactivate(this);
        break;
    case WM_SIZE:
        if (Scrolling()) {
            // The controls keep the layout of the surface: nothing follows
            // the window's edges while it scrolls.
            const TRect cr = ClientRect();
            // FLastClientSize is recorded, and the scroll area takes the new client size while the
            // surface keeps its own.
            FLastClientSize = {cr.Width(), cr.Height()};
            FScroller->Area->setGeometry(0, 0, cr.Width(), cr.Height());
        }
        TWinControl::Dispatch(Message);
        break;
    case CM_DIALOGKEY: {
        // Tab walks the tab order; the arrows move among the focused
        // control's siblings; other keys go to the controls (default and
        // cancel buttons).
        const Word key = Word(Message.WParam);
        if (GetKeyState(VK_MENU) >= 0) {
            if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
                // A non-negative key state is taken as released: Tab is handled only without Alt
                // or Ctrl, and Shift turns the walk backwards.
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            // VK_LEFT to VK_DOWN covers all four arrows; right and down move forwards. An arrow is
            // never passed on, even when no control is focused.
            if (key >= VK_LEFT && key <= VK_DOWN) {
                if (FActiveControl != nullptr && FActiveControl->Parent() != nullptr) {
                    FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
                    Message.Result = 1;
                }
                return;
            }
        }
        TWinControl::Dispatch(Message);
        break;
    }
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    // A control of another form is ignored.
    if (control != nullptr && !ContainsControl(control))
        return;
    FActiveControl = control;
    // A hidden form only remembers the control; SetVisible focuses it when the form shows.
    if (control != nullptr && Visible())
        FocusControl(control);
}

void TCustomForm::CommitEdits()
{
    std::vector<TCustomGrid*> grids;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* parent) {
        for (Integer i = 0; i < parent->ControlCount(); ++i)
            if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) {
                if (auto* g = dynamic_cast<TCustomGrid*>(w))
                    grids.push_back(g);
                collect(w);
            }
    };
    collect(this);
    // All grids are collected before any commit, so the walk is finished before a commit runs.
    for (TCustomGrid* g : grids)
        g->CommitEdit();
}

void TCustomForm::FocusControl(TWinControl* control)
{
    FActiveControl = control;
    if (!Visible() || control == nullptr)
        return;
    // The control's window is made first if needed, so that Qt has a widget to focus.
    control->HandleNeeded();
    QWidget* w = TWidgetBridge::Widget(control);
    if (w == nullptr)
        return;
    w->setFocus(Qt::OtherFocusReason);
    // Without an active window Qt moves no focus: run the same steps.
    if (FFocusedControl != control)
        SetFocusedControl(control);
    else
        ScrollIntoView(control);
}

void TCustomForm::ScrollIntoView(TWinControl* control)
{
    // Whole where it fits, else from its top left corner.
    QWidget* focused = control != nullptr ? TWidgetBridge::Widget(control) : nullptr;
    if (!Scrolling() || focused == nullptr || FScroller->Area->widget() == nullptr)
        return;
    const QPoint at = focused->mapTo(FScroller->Area->widget(), QPoint(0, 0));
    FScroller->Area->ensureVisible(at.x() + focused->width(), at.y() + focused->height(), 0, 0);
    FScroller->Area->ensureVisible(at.x(), at.y(), 0, 0);
}

TWinControl* TCustomForm::FocusHolder() const
{
    QWidget* f = QApplication::focusWidget();
    if (f == nullptr)
        return FActiveControl;
    // Walks up from Qt's focus widget to the first widget that has a control; that control counts
    // only when it is this form or lies inside it.
    for (QWidget* w = f; w != nullptr; w = w->parentWidget())
        if (auto* c = dynamic_cast<TWinControl*>(TWidgetBridge::ControlOf(w)))
            return c == this || ContainsControl(c) ? c : nullptr;
    return nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* control)
{
    // Same control: nothing is sent, and the result is true.
    if (control == FFocusedControl)
        return true;
    TWinControl* old = FFocusedControl;
    FFocusedControl = control;
    FActiveControl = control;
    // CM_EXIT goes from the old control up to, but not including, the nearest parent that also
    // contains the new one.
    for (TWinControl* c = old; c != nullptr && c != this && !c->ContainsControl(control); c = c->Parent())
        c->Perform(CM_EXIT);
    std::vector<TWinControl*> enter;
    for (TWinControl* c = control; c != nullptr && c != this && !(old != nullptr && c->ContainsControl(old)); c = c->Parent())
        enter.push_back(c);
    // CM_ENTER goes from the outermost new parent down. When focus moves from an edit in panel A
    // to an edit in panel B of the same form: exit the edit, then panel A; enter panel B, then its
    // edit.
    for (auto it = enter.rbegin(); it != enter.rend(); ++it)
        (*it)->Perform(CM_ENTER);
    TMessage m{CM_FOCUSCHANGED, 0, LPARAM(control), 0};
    Broadcast(m);
    if (FFocusedControl == control)
        ScrollIntoView(control);
    // False when a handler of these messages moved the focus elsewhere.
    return FFocusedControl == control;
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing)
{
    // Forgets the remembered controls when they lie within control.
    if (FActiveControl != nullptr && control->ContainsControl(FActiveControl))
        FActiveControl = nullptr;
    if (FFocusedControl != nullptr && control->ContainsControl(FFocusedControl))
        FFocusedControl = nullptr;
}

// ------------------------------------------------------------ TApplication

struct TApplication::TTimers {
    QTimer pause;
    QTimer hide;
};

namespace {
std::unique_ptr<QApplication>& OwnApp()
{
    // Made only when no Qt application exists; one made elsewhere is used and never destroyed
    // here.
    static std::unique_ptr<QApplication> app;
    return app;
}
} // namespace

void TApplication::Initialize(int& argc, char** argv)
{
    if (QCoreApplication::instance() == nullptr)
        OwnApp() = std::make_unique<QApplication>(argc, argv);
}

void TApplication::Finalize()
{
    // Hints and their timers go before the components, and the QApplication goes last, after every
    // object that uses it.
    CancelHint();
    FTimers.reset();
    DestroyComponents();
    OwnApp().reset();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
}

TApplication::~TApplication()
{
    // The pointer is cleared before DestroyComponents runs.
    FHintWindow = nullptr;
    DestroyComponents();
}

QString TApplication::ExeName() const
{
    return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath() : QString();
}

void TApplication::FormCreated(TCustomForm* form)
{
    // The first form registered becomes the main form.
    if (FMainForm == nullptr)
        FMainForm = form;
    form->AfterConstruction();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only removals matter: the main form and hint window pointers are cleared when those
    // components go.
    if (Operation != opRemove)
        return;
    if (AComponent == FMainForm)
        FMainForm = nullptr;
    if (AComponent == FHintWindow)
        FHintWindow = nullptr;
}

void TApplication::Run()
{
    FTerminated = false;
    if (FMainForm != nullptr)
        FMainForm->Show();
    // Each pass waits for at least one event; Terminate wakes the wait so the loop sees
    // FTerminated.
    while (!FTerminated)
        HandleMessage();
}

void TApplication::ProcessMessages()
{
    // Handles pending events without waiting, then deletes objects queued by deleteLater, which a
    // plain processEvents call leaves waiting.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::Terminate()
{
    FTerminated = true;
    // The queued empty call ends a wait in HandleMessage.
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
}

void TApplication::HandleException(TObject* Sender, const std::exception& E)
{
    if (OnException)
        OnException(Sender, E);
    else
        ShowException(E);
}

void TApplication::ShowException(const std::exception& E)
{
    QString text = QString::fromUtf8(E.what()).trimmed();
    // Adds a final period: Disk full becomes Disk full. with the dot.
    if (!text.isEmpty() && !text.endsWith(u'.'))
        text += u'.';
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

Integer TApplication::MessageBox(const QString& Text, const QString& Caption, Cardinal Flags)
{
    return ShowMessageBox(Text, Caption, Flags);
}

void TApplication::SetShowHint(bool value)
{
    FShowHint = value;
    if (!value)
        CancelHint();
}

static TControl* FindHintControl(TControl* c)
{
    // The nearest control, itself or a parent, that has hint text and ShowHint set; null when
    // there is none.
    while (c != nullptr && (c->Hint().isEmpty() || !c->ShowHint()))
        c = c->Parent();
    return c;
}

void TApplication::StartHintTimer(Integer ms)
{
    if (!FTimers) {
        FTimers = std::make_unique<TTimers>();
        FTimers->pause.setSingleShot(true);
        FTimers->hide.setSingleShot(true);
        // One pause timer before showing and one hide timer, both single-shot and made on first
        // need.
        QObject::connect(&FTimers->pause, &QTimer::timeout, [this] { TWidgetBridge::Guard(this, [this] { HintTimerExpired(); }); });
        QObject::connect(&FTimers->hide, &QTimer::timeout, [this] { CancelHint(); });
    }
    // A negative delay starts the timer at 0.
    FTimers->pause.start(std::max(ms, 0));
}

void TApplication::StopHintTimer()
{
    if (FTimers) {
        FTimers->pause.stop();
        FTimers->hide.stop();
    }
}

void TApplication::HintMouseMessage(TControl* Control, TPoint ClientPos)
{
    if (!FShowHint || Control == nullptr)
        return;
    TControl* target = FindHintControl(Control);
    if (target == nullptr && Control->ShowHint())
        target = Control;  // a control with a hint of its own making (CM_HINTSHOW)
    if (target == nullptr) {
        if (FHintControl != nullptr)
            CancelHint();
        return;
    }
    const TPoint screen = Control->ClientToScreen(ClientPos);
    if (target != FHintControl) {
        const bool wasActive = FHintActive;
        CancelHint();
        FHintControl = target;
        target->FreeNotification(this);
        FHintCursor = screen;
        // When a hint was showing, the next one appears after the short pause, so moving across
        // hinted controls is quick.
        StartHintTimer(wasActive ? FHintShortPause : FHintPause);
        return;
    }
    FHintCursor = screen;
    // Moving within the same control restarts the wait only if no hint shows and none is pending.
    if (!FHintActive && FTimers && !FTimers->pause.isActive())
        StartHintTimer(FHintPause);
}

void TApplication::HintTimerExpired()
{
    if (FHintControl != nullptr)
        ActivateHint(FHintCursor);
}

void TApplication::ActivateHint(TPoint CursorPos)
{
    TControl* control = FHintControl;
    if (control == nullptr)
        return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = HintWindowClass;
    // The hint goes 20 pixels below the cursor and is at most as wide as the primary screen.
    info.HintPos = {CursorPos.X, CursorPos.Y + 20};
    info.HintMaxWidth = Screen->Width();
    info.HintColor = FHintColor;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.HideTimeout = FHintHidePause;
    // Only the text before the first | is used: Save|Saves the file gives Save.
    info.HintStr = control->Hint().section(u'|', 0, 0);
    const LRESULT refused = control->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    // A non-zero result from CM_HINTSHOW refuses the hint. So does text the handler emptied, or a
    // hint control that changed during the handler.
    if (refused != 0 || info.HintStr.isEmpty() || FHintControl != control)
        return;
    THintWindowClass cls = info.HintWindowClass != nullptr ? info.HintWindowClass : HintWindowClass;
    // A window of another class is replaced.
    if (FHintWindow != nullptr && FHintWindow->WindowClass() != cls) {
        delete FHintWindow;
        FHintWindow = nullptr;
    }
    if (FHintWindow == nullptr) {
        FHintWindow = cls(this);
        FHintWindow->SetWindowClass(cls);
    }
    FHintWindow->SetColor(info.HintColor);
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
    FHintActive = true;
    // The hide timer runs only with a positive timeout.
    if (FTimers && info.HideTimeout > 0)
        FTimers->hide.start(info.HideTimeout);
}

void TApplication::CancelHint()
{
    StopHintTimer();
    // The hint window is kept for reuse; only its window handle is released.
    if (FHintWindow != nullptr)
        FHintWindow->ReleaseHandle();
    if (FHintControl != nullptr)
        FHintControl->RemoveFreeNotification(this);
    FHintControl = nullptr;
    FHintActive = false;
}

THintWindow* TApplication::CurrentHintWindow() const
{
    return FHintActive ? FHintWindow : nullptr;
}

// ------------------------------------------------------------ TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner)
{
}

Integer TScreen::Width() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 by 768 is assumed.
    return s != nullptr ? s->geometry().width() : 1024;
}

Integer TScreen::Height() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry().height() : 768;
}

TRect TScreen::WorkAreaRect() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr)
        return {0, 0, Width(), Height()};
    const QRect r = s->availableGeometry();
    // Qt's available geometry, which leaves out panels and docks, turned into a left, top, right,
    // bottom rectangle.
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

void TScreen::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    // Qt keeps override cursors on a stack; the old cursor is popped before a new one is pushed,
    // so at most one is set from here.
    if (FCursor != crDefault)
        QApplication::restoreOverrideCursor();
    FCursor = value;
    if (value != crDefault)
        QApplication::setOverrideCursor(QCursor(CursorShape(value)));
}

void TScreen::SetCursorImage(TCursor Index, const TBitmap* Image, TPoint HotSpot)
{
    if (Image == nullptr)
        return;
    RegisterCursor(Index, QCursor(QPixmap::fromImage(Image->ToImage()), HotSpot.X, HotSpot.Y));
}

TCustomForm* TScreen::ActiveForm() const
{
    QWidget* active = QApplication::activeWindow();
    // A form counts when its widget is Qt's active window; with no active window, the result is
    // null.
    for (TCustomForm* f : FForms)
        if (TWidgetBridge::Widget(f) == active && active != nullptr)
            return f;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const
{
    TCustomForm* f = ActiveForm();
    return f != nullptr ? f->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* form)
{
    FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form)
{
    // Removes every occurrence of the form.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}
