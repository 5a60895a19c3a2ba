// The style engine over Qt's styles: the active style, its scroll-bar
// elements, and the hooks of the controls of registered classes.

#include "platform/Themes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/WidgetBridge.h"

namespace {

// Shared state of the style engine. A null Style means the system style is active. Registry lists
// hook classes by control class name. Hooks holds at most one hook per control.
struct TEngine {
    std::unique_ptr<QStyle> Style;
    QString Name = SystemStyleName;
    std::map<QString, std::vector<TStyleHookClass>> Registry;
    // Filled by WindowCreated and emptied by WindowDestroyed and DropHooks; each entry owns its
    // hook.
    std::unordered_map<const TWinControl*, std::unique_ptr<TStyleHook>> Hooks;

    // A hook going destroys its covering windows, which report their own
    // end back here: the map is emptied before any hook goes.
    void DropHooks()
    {
        auto going = std::move(Hooks);
        // A moved-from map is only valid, not surely empty, so it is cleared explicitly before the
        // hooks in going are destroyed.
        Hooks.clear();
        going.clear();
    }
};

// A function-local static, built on first use, so every function here works on the same engine.
TEngine& Engine()
{
    static TEngine engine;
    return engine;
}

TCustomStyleServices g_services;

// What a part is: which element, in which state.
enum TKind { kArrowUp, kArrowDown, kArrowLeft, kArrowRight, kThumbHorz, kThumbVert, kTrackHorz, kTrackVert };
enum TState { sNormal, sHot, sPressed, sDisabled };

// The arithmetic takes the parts as runs of four states per element, starting at
// tsArrowBtnUpNormal, in TKind order. For example, an index of 5 gives 5 / 4 = 1, which is
// kArrowDown, and 5 % 4 = 1, which is sHot.
void Split(TThemedScrollBar Part, TKind& Kind, TState& State)
{
    const int index = int(Part) - int(tsArrowBtnUpNormal);
    Kind = TKind(index / 4);
    State = TState(index % 4);
}

QStyle::State StateFlags(TState State, bool Horizontal)
{
    // A disabled part gets no State_Enabled; hot adds State_MouseOver and pressed adds
    // State_Sunken, so each state sets at most one of these two.
    QStyle::State s = QStyle::State_None;
    if (State != sDisabled)
        s |= QStyle::State_Enabled;
    if (State == sHot)
        s |= QStyle::State_MouseOver;
    if (State == sPressed)
        s |= QStyle::State_Sunken;
    if (Horizontal)
        s |= QStyle::State_Horizontal;
    return s;
}

// A button over the option's rectangle, raised unless pressed; answers the
// option it was drawn with.
QStyleOption Bevel(QStyle* Style, const QStyleOption& Opt, TState State, QPainter* P)
{
    QStyleOption button;
    button.palette = Opt.palette;
    button.rect = Opt.rect;
    button.state = Opt.state;
    if (State != sPressed)
        button.state |= QStyle::State_Raised;
    Style->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, P);
    // The overlay is inset by 2 pixels so the bevel's edge stays visible; pressed uses alpha 140
    // and hot uses 70.
    if (State == sHot || State == sPressed) {
        // The style's highlight tells hot and pressed parts apart.
        QColor mark = Opt.palette.color(QPalette::Highlight);
        mark.setAlpha(State == sPressed ? 140 : 70);
        P->fillRect(Opt.rect.adjusted(2, 2, -2, -2), mark);
    }
    // The caller draws the arrow with this option, so the arrow takes the same palette and state
    // as its button.
    return button;
}

} // namespace

// ------------------------------------------------------------ style services

TCustomStyleServices* StyleServices()
{
    return &g_services;
}

bool TCustomStyleServices::Available() const
{
    // True only while SetStyle has installed a style other than the system one.
    return Engine().Style != nullptr;
}

QString TCustomStyleServices::Name() const
{
    return Engine().Name;
}

void TCustomStyleServices::DrawElement(TCanvas* Canvas, const TThemedElementDetails& Details, const TRect& R) const
{
    QStyle* style = Engine().Style.get();
    // Draws nothing for the system style, a null canvas, an empty rectangle, a part of
    // tsScrollBarDontCare, or a canvas without a handle.
    if (style == nullptr || Canvas == nullptr || R.IsEmpty() || Details.ScrollBar == tsScrollBarDontCare || !Canvas->RequireHandle())
        return;
    QPainter* p = Canvas->Painter();
    TKind kind;
    TState state;
    Split(Details.ScrollBar, kind, state);
    // The canvas's painter maps its logical coordinates already.
    const QRect rect(R.Left, R.Top, R.Width(), R.Height());
    const bool horizontal = kind == kArrowLeft || kind == kArrowRight || kind == kThumbHorz || kind == kTrackHorz;
    // The clip and drawing changes are undone by restore below, so they do not leak into the
    // canvas's later drawing.
    p->save();
    p->setClipRect(rect, Qt::IntersectClip);
    QStyleOptionSlider opt;
    // The colours come from the style's standard palette, not from any control's palette.
    opt.palette = style->standardPalette();
    // Styles take a part's colours from the palette's current group.
    if (state == sDisabled)
        opt.palette.setCurrentColorGroup(QPalette::Disabled);
    opt.rect = rect;
    opt.state = StateFlags(state, horizontal);
    opt.orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
    // An empty range of 0 .. 0 gives the style no slider position to draw.
    opt.minimum = 0;
    opt.maximum = 0;
    switch (kind) {
    case kArrowUp:
    case kArrowDown:
    case kArrowLeft:
    case kArrowRight: {
        // A bevelled button with its arrow.
        QStyleOption button = Bevel(style, opt, state, p);
        static constexpr QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                              QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
        // The arrow is inset by a quarter of the shorter side, but at least 2 pixels. For example,
        // a 16 x 16 button gives 4, and a 6 x 20 button gives max(2, 1) = 2.
        const int inset = std::max(2, std::min(rect.width(), rect.height()) / 4);
        button.rect = rect.adjusted(inset, inset, -inset, -inset);
        if (state == sPressed)
            button.rect.translate(1, 1);
        // Indexing by kind works because kArrowUp .. kArrowRight are 0 .. 3, in the order of
        // arrows.
        style->drawPrimitive(arrows[kind], &button, p);
        break;
    }
    case kThumbHorz:
    case kThumbVert: {
        // The thumb is a raised button filling its rectangle.
        Bevel(style, opt, state, p);
        break;
    }
    case kTrackHorz:
    case kTrackVert:
        // The groove of a bar that has nothing to show on it.
        opt.subControls = QStyle::SC_ScrollBarGroove | QStyle::SC_ScrollBarAddPage | QStyle::SC_ScrollBarSubPage;
        // A slightly darker window colour is painted first, so the track shows even where the
        // style draws little of the groove.
        p->fillRect(rect, opt.palette.color(QPalette::Window).darker(110));
        style->drawComplexControl(QStyle::CC_ScrollBar, &opt, p);
        break;
    }
    p->restore();
}

// ------------------------------------------------------------ style manager

QStringList TStyleManager::StyleNames()
{
    // The system style name is left out whatever its case, because SetStyle handles it apart from
    // the factory styles.
    QStringList names;
    for (const QString& key : QStyleFactory::keys())
        if (key.compare(SystemStyleName, Qt::CaseInsensitive) != 0)
            names << key;
    return names;
}

bool TStyleManager::SetStyle(const QString& Name)
{
    TEngine& e = Engine();
    // An empty name or the system name always succeeds. All hooks are dropped before the style
    // goes.
    if (Name.isEmpty() || Name.compare(SystemStyleName, Qt::CaseInsensitive) == 0) {
        e.DropHooks();
        e.Style.reset();
        e.Name = SystemStyleName;
        return true;
    }
    // A name the factory does not list, in any case, fails and leaves the current style in place.
    if (!StyleNames().contains(Name, Qt::CaseInsensitive))
        return false;
    std::unique_ptr<QStyle> style(QStyleFactory::create(Name));
    if (!style)
        return false;
    e.Style = std::move(style);
    // The style's own name is kept, which may differ in case from the name asked for.
    e.Name = e.Style->name();
    // Controls that already have hooks are repainted in the new style; their hooks stay as they
    // are.
    for (auto& [control, hook] : e.Hooks)
        const_cast<TWinControl*>(control)->Invalidate();
    // Windows made before the style came get their hooks now, as new ones do.
    if (!e.Registry.empty() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* control = dynamic_cast<TWinControl*>(TWidgetBridge::ControlOf(widget));
            // Only a control's own widget counts, so child widgets that map back to the same
            // control do not make a second hook.
            if (control != nullptr && TWidgetBridge::Widget(control) == widget && e.Hooks.count(control) == 0)
                WindowCreated(control);
        }
    return true;
}

QString TStyleManager::ActiveStyleName()
{
    return Engine().Name;
}

bool TStyleManager::IsCustomStyleActive()
{
    return Engine().Style != nullptr;
}

void TStyleManager::RegisterStyleHook(const QString& ControlClass, TStyleHookClass HookClass)
{
    // Registering the same pair twice keeps one entry; operator[] creates the class's list on
    // first use.
    auto& list = Engine().Registry[ControlClass];
    if (std::find(list.begin(), list.end(), HookClass) == list.end())
        list.push_back(HookClass);
}

void TStyleManager::UnRegisterStyleHook(const QString& ControlClass, TStyleHookClass HookClass)
{
    auto& registry = Engine().Registry;
    auto it = registry.find(ControlClass);
    if (it == registry.end())
        return;
    std::erase(it->second, HookClass);
    // Emptied lists are removed, so lookups never find a class without hook classes.
    if (it->second.empty())
        registry.erase(it);
}

bool TStyleManager::IsStyleHookRegistered(const QString& ControlClass, TStyleHookClass HookClass)
{
    const auto& registry = Engine().Registry;
    auto it = registry.find(ControlClass);
    return it != registry.end() && std::find(it->second.begin(), it->second.end(), HookClass) != it->second.end();
}

TStyleHook* TStyleManager::HookOf(const TWinControl* Control)
{
    const auto& hooks = Engine().Hooks;
    auto it = hooks.find(Control);
    return it == hooks.end() ? nullptr : it->second.get();
}

void TStyleManager::WindowCreated(TWinControl* Control)
{
    TEngine& e = Engine();
    // Nothing is done for the system style, an empty registry, a null control, or a control that
    // already has a hook.
    if (!e.Style || e.Registry.empty() || Control == nullptr || e.Hooks.count(Control))
        return;
    auto it = e.Registry.find(Control->ClassName());
    if (it == e.Registry.end() || it->second.empty())
        return;
    // The hook is in the map before it is made, so that the windows it
    // makes do not ask for hooks of their own for this control.
    auto& slot = e.Hooks[Control];
    // The hook class registered last for the control's class name makes the hook.
    slot.reset(it->second.back()(Control));
}

void TStyleManager::WindowDestroyed(TWinControl* Control)
{
    TEngine& e = Engine();
    if (e.Hooks.empty())
        return;
    auto it = e.Hooks.find(Control);
    if (it == e.Hooks.end())
        return;
    // The entry is erased before the hook is destroyed at the end of the function, so calls back
    // into WindowDestroyed during its destruction find no entry for this control.
    std::unique_ptr<TStyleHook> hook = std::move(it->second);
    e.Hooks.erase(it);
}

// ------------------------------------------------------------ hooks

TStyleHook::TStyleHook(TWinControl* AControl) : FControl(AControl)
{
    // The previous procedure is kept for CallDefaultProc and is put back by the destructor.
    FOldWindowProc = FControl->WindowProc;
    FControl->WindowProc = [this](TMessage& Message) { HandleMessage(Message); };
}

TStyleHook::~TStyleHook()
{
    FControl->WindowProc = FOldWindowProc;
}

void TStyleHook::HandleMessage(TMessage& Message)
{
    // The outer value is saved and restored because WndProc may cause nested messages. WndProc
    // sets FHandled to skip the default procedure.
    const bool handled = FHandled;
    FHandled = false;
    WndProc(Message);
    if (!FHandled)
        CallDefaultProc(Message);
    FHandled = handled;
}

void TStyleHook::CallDefaultProc(TMessage& Message)
{
    // Without a saved procedure, the control's own TControl::WndProc is called directly.
    if (FOldWindowProc)
        FOldWindowProc(Message);
    else
        static_cast<TControl*>(FControl)->WndProc(Message);
}

bool TStyleHook::HasBorder() const
{
    // A client edge alone also counts as a border.
    return (GetWindowLong(FControl, GWL_STYLE) & WS_BORDER) || HasClientEdge();
}

bool TStyleHook::HasClientEdge() const
{
    return (GetWindowLong(FControl, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

void TMouseTrackControlStyleHook::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // MouseEnter and MouseLeave run once per change, not on every move.
        if (!FMouseInControl) {
            FMouseInControl = true;
            MouseEnter();
        }
        break;
    // Any of the three leave messages ends tracking.
    case CM_MOUSELEAVE:
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        if (FMouseInControl) {
            FMouseInControl = false;
            MouseLeave();
        }
        break;
    default:
        break;
    }
}
