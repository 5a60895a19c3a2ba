// Accessibility over Qt: the accessible objects that controls answer
// WM_GETOBJECT with are served to Qt's accessibility (and through it to the
// desktop's assistive programs) by an interface for the window and one for
// each item; NotifyWinEvent becomes Qt's accessibility events.

#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "platform/WidgetBridge.h"

namespace {

// Only the two outline roles map to tree roles. Every other role, ROLE_SYSTEM_CLIENT included,
// becomes Qt's Client role.
QAccessible::Role RoleOf(Cardinal Role)
{
    switch (Role) {
    case ROLE_SYSTEM_OUTLINE: return QAccessible::Tree;
    case ROLE_SYSTEM_OUTLINEITEM: return QAccessible::TreeItem;
    default: return QAccessible::Client;
    }
}

// Translates the bits flag by flag. Checkable is set by STATE_CHECKABLE or by either check state,
// so a checked item counts as checkable even without that bit. Expandable is set by either the
// expanded bit or the collapsed bit.
QAccessible::State StateOf(Cardinal S)
{
    QAccessible::State q;
    q.disabled = (S & STATE_SYSTEM_UNAVAILABLE) != 0;
    q.selected = (S & STATE_SYSTEM_SELECTED) != 0;
    q.focused = (S & STATE_SYSTEM_FOCUSED) != 0;
    q.checkable = (S & (STATE_CHECKABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED)) != 0;
    q.checked = (S & STATE_SYSTEM_CHECKED) != 0;
    q.checkStateMixed = (S & STATE_SYSTEM_MIXED) != 0;
    q.expanded = (S & STATE_SYSTEM_EXPANDED) != 0;
    q.collapsed = (S & STATE_SYSTEM_COLLAPSED) != 0;
    q.expandable = (S & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED)) != 0;
    q.invisible = (S & STATE_SYSTEM_INVISIBLE) != 0;
    q.offscreen = (S & STATE_SYSTEM_OFFSCREEN) != 0;
    q.focusable = (S & STATE_SYSTEM_FOCUSABLE) != 0;
    q.selectable = (S & STATE_SYSTEM_SELECTABLE) != 0;
    q.multiSelectable = (S & STATE_SYSTEM_MULTISELECTABLE) != 0;
    return q;
}

QRect RectOf(const TRect& R)
{
    // TRect keeps edges while QRect wants an origin and a size: Left 10, Top 20, Right 110, Bottom
    // 50 gives QRect(10, 20, 100, 30).
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

class TAccessibleWindow;

// One item of a window's accessible object, known by its key.
class TAccessibleItem : public QAccessibleInterface {
public:
    // The item keeps a key, not a child number, because numbers shift as items come and go. Every
    // query turns the key back into a number through ChildOfKey.
    TAccessibleItem(TAccessibleWindow* Window, const void* Key) : FWindow(Window), FKey(Key) {}
    const void* Key() const { return FKey; }
    // An item stays valid only while its key still maps to a child number of 1 or more.
    bool isValid() const override { return Child() > 0; }
    // Items have no QObject; Qt's registry holds them by id, and the window finds them again
    // through that id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override { return {}; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    Integer Child() const;
    IAccessible* Object() const;
    TAccessibleWindow* FWindow;
    const void* FKey;
};

// A control's window whose control answered WM_GETOBJECT with an object.
class TAccessibleWindow : public QAccessibleWidget {
public:
    // Registers under the object in the shared map, so AccessibleItemGone reaches every window
    // serving that object. The window's role is the object's own CHILDID_SELF role.
    TAccessibleWindow(QWidget* Widget, std::shared_ptr<IAccessible> Object)
        : QAccessibleWidget(Widget, RoleOf(Object->Role(CHILDID_SELF))), FObject(std::move(Object))
    {
        Windows().emplace(FObject.get(), this);
    }
    ~TAccessibleWindow() override
    {
        // Only this window's entry is erased, so other windows serving the same object keep
        // theirs. Then each item interface it created is deleted through Qt, so readers holding
        // one see it gone.
        auto range = Windows().equal_range(FObject.get());
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == this) {
                Windows().erase(it);
                break;
            }
        for (const auto& [key, id] : FItems)
            QAccessible::deleteAccessibleInterface(id);
    }
    IAccessible* Object() const { return FObject.get(); }
    // The windows serving each object, so that an item gone reaches them.
    static std::unordered_multimap<const IAccessible*, TAccessibleWindow*>& Windows()
    {
        // A function-local static, so the map exists before the first window registers.
        static std::unordered_multimap<const IAccessible*, TAccessibleWindow*> windows;
        return windows;
    }
    // An unknown key does nothing. Otherwise the entry is removed before the delete, so a later
    // item with the same key gets a fresh interface.
    void DropItem(const void* Key)
    {
        auto it = FItems.find(Key);
        if (it == FItems.end())
            return;
        const QAccessible::Id id = it->second;
        FItems.erase(it);
        QAccessible::deleteAccessibleInterface(id);
    }

    // A negative ChildCount is reported as no children.
    int childCount() const override { return std::max<Integer>(FObject->ChildCount(), 0); }
    // Qt counts children from 0 and the object counts them from 1, so Qt's index 0 is item 1.
    QAccessibleInterface* child(int Index) const override { return Item(Index + 1); }
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* focusChild() const override
    {
        // A Focus of -1 (none) or CHILDID_SELF gives no child; only an item number gives one.
        const Integer c = FObject->Focus();
        return c > 0 ? Item(c) : nullptr;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        // A point on the window itself (0) or outside it (-1) gives no child interface.
        const Integer c = FObject->HitTest(TPoint(X, Y));
        return c > 0 ? Item(c) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        QString s;
        switch (t) {
        case QAccessible::Name: s = FObject->Name(CHILDID_SELF); break;
        case QAccessible::Value: s = FObject->Value(CHILDID_SELF); break;
        case QAccessible::Description: s = FObject->Description(CHILDID_SELF); break;
        default: break;
        }
        // Name, value and description come from the object. An empty answer, or any other kind of
        // text, falls back to what the widget reports.
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }
    QAccessible::State state() const override
    {
        // Only multiSelectable is taken from the object; every other state comes from the widget.
        QAccessible::State s = QAccessibleWidget::state();
        const QAccessible::State own = StateOf(FObject->State(CHILDID_SELF));
        s.multiSelectable = own.multiSelectable;
        return s;
    }
    // The interface of item Child (1..n), kept for the item's life.
    QAccessibleInterface* Item(Integer Child) const
    {
        // Numbers outside 1..ChildCount, and items without a key, give no interface.
        if (Child < 1 || Child > FObject->ChildCount())
            return nullptr;
        const void* key = FObject->ChildKey(Child);
        if (key == nullptr)
            return nullptr;
        // An interface is reused while Qt still knows its id. A key whose interface Qt has already
        // deleted gets a new one, and the new id overwrites the map entry.
        auto it = FItems.find(key);
        if (it != FItems.end())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second))
                return known;
        auto* item = new TAccessibleItem(const_cast<TAccessibleWindow*>(this), key);
        // Registering hands the item to Qt. From then on it is deleted through
        // deleteAccessibleInterface, by DropItem or by the window's destructor.
        FItems[key] = QAccessible::registerAccessibleInterface(item);
        return item;
    }

private:
    std::shared_ptr<IAccessible> FObject;
    mutable std::unordered_map<const void*, QAccessible::Id> FItems;
};

int TAccessibleWindow::indexOfChild(const QAccessibleInterface* Child) const
{
    // Only items this window created get an index. The object's 1-based number becomes Qt's
    // 0-based index, and an item that is gone gives -1.
    const auto* item = dynamic_cast<const TAccessibleItem*>(Child);
    if (item == nullptr || FItems.count(item->Key()) == 0)
        return -1;
    const Integer c = FObject->ChildOfKey(item->Key());
    return c > 0 ? c - 1 : -1;
}

QWindow* TAccessibleItem::window() const
{
    return FWindow->window();
}

QAccessibleInterface* TAccessibleItem::parent() const
{
    return FWindow;
}

IAccessible* TAccessibleItem::Object() const
{
    return FWindow->Object();
}

Integer TAccessibleItem::Child() const
{
    // Every item query starts here. A result of 0 or -1 means the item is gone, so text and rect
    // come back empty, role is NoRole and state is invalid.
    return Object()->ChildOfKey(FKey);
}

QString TAccessibleItem::text(QAccessible::Text t) const
{
    const Integer c = Child();
    if (c <= 0)
        return QString();
    switch (t) {
    case QAccessible::Name: return Object()->Name(c);
    case QAccessible::Value: return Object()->Value(c);
    case QAccessible::Description: return Object()->Description(c);
    default: return QString();
    }
}

QRect TAccessibleItem::rect() const
{
    const Integer c = Child();
    return c > 0 ? RectOf(Object()->Location(c)) : QRect();
}

QAccessible::Role TAccessibleItem::role() const
{
    const Integer c = Child();
    return c > 0 ? RoleOf(Object()->Role(c)) : QAccessible::NoRole;
}

QAccessible::State TAccessibleItem::state() const
{
    const Integer c = Child();
    QAccessible::State s;
    if (c <= 0) {
        s.invalid = true;
        return s;
    }
    return StateOf(Object()->State(c));
}

// Qt asks here for the interface of each object; controls with an
// accessible object of their own get the window interface above.
QAccessibleInterface* Factory(const QString&, QObject* Object)
{
    // Qualifies only a widget that is its control's own widget. The control must also answer
    // WM_GETOBJECT for its client area with non-zero and have stored an object, which
    // LresultFromObject does.
    auto* widget = qobject_cast<QWidget*>(Object);
    TControl* control = widget != nullptr ? TWidgetBridge::ControlOf(widget) : nullptr;
    if (control == nullptr || TWidgetBridge::Widget(control) != widget)
        return nullptr;
    TWinHandle* handle = TWidgetBridge::HandleOf(control);
    if (handle == nullptr || control->Perform(WM_GETOBJECT, 0, OBJID_CLIENT) == 0 || !handle->Accessible)
        return nullptr;
    // The window interface holds its own shared reference to the stored object.
    return new TAccessibleWindow(widget, handle->Accessible);
}
// Qt passes events on only while a reader listens; tests see them here.
void Send(QAccessibleEvent& Event)
{
    // The observer runs before Qt, whatever Qt then does with the event.
    if (AccessibleEventSeam::Observer)
        AccessibleEventSeam::Observer(Event);
    QAccessible::updateAccessibility(&Event);
}
} // namespace

namespace AccessibleEventSeam {
std::function<void(QAccessibleEvent&)> Observer;
}

void InstallAccessibleFactory()
{
    // Installing only once keeps Factory from being registered with Qt twice.
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(Factory);
    }
}

LRESULT LresultFromObject(HWND Wnd, std::shared_ptr<IAccessible> Object)
{
    // A null window or object is answered with 0. Otherwise the object replaces any object stored
    // before.
    if (Wnd == nullptr || !Object)
        return 0;
    Wnd->Accessible = std::move(Object);
    return 1;
}

void AccessibleItemGone(const IAccessible* Object, const void* Key)
{
    auto& windows = TAccessibleWindow::Windows();
    if (windows.empty())
        return;
    // Every window serving this object drops its interface for Key.
    auto range = windows.equal_range(Object);
    for (auto it = range.first; it != range.second; ++it)
        it->second->DropItem(Key);
}

void NotifyWinEvent(Cardinal Event, HWND Wnd, LPARAM IdObject, Integer IdChild)
{
    // Events pass on only for the client area of a window that still has a widget. Qt's interface
    // for that widget must also be a TAccessibleWindow, which means the control had an object when
    // Qt asked.
    if (Wnd == nullptr || Wnd->Widget.isNull() || IdObject != OBJID_CLIENT)
        return;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Wnd->Widget.data());
    auto* own = dynamic_cast<TAccessibleWindow*>(window);
    if (own == nullptr)
        return;
    Integer child = IdChild;
    // A focus event for the object itself goes to the focused item: a Focus of 3 makes item 3 the
    // target. A Focus of -1 is raised to CHILDID_SELF, which keeps the event on the window.
    if (Event == EVENT_OBJECT_FOCUS && child == CHILDID_SELF)
        child = std::max<Integer>(own->Object()->Focus(), CHILDID_SELF);
    // An item number that Item cannot resolve falls back to the window.
    QAccessibleInterface* target = child > 0 ? own->Item(child) : window;
    if (target == nullptr)
        target = window;
    switch (Event) {
    case EVENT_OBJECT_FOCUS: {
        QAccessibleEvent e(target, QAccessible::Focus);
        Send(e);
        break;
    }
    case EVENT_OBJECT_SELECTION: {
        QAccessibleEvent e(target, QAccessible::Selection);
        Send(e);
        break;
    }
    case EVENT_OBJECT_STATECHANGE: {
        QAccessible::State changed;
        // The Win event does not say which states changed, so every state that can flip is marked
        // and readers re-read them all.
        changed.checked = changed.checkStateMixed = changed.expanded = changed.collapsed = changed.selected = changed.focused = true;
        QAccessibleStateChangeEvent e(target, changed);
        Send(e);
        break;
    }
    case EVENT_OBJECT_LOCATIONCHANGE: {
        QAccessibleEvent e(target, QAccessible::LocationChanged);
        Send(e);
        break;
    }
    case EVENT_OBJECT_NAMECHANGE: {
        QAccessibleEvent e(target, QAccessible::NameChanged);
        Send(e);
        break;
    }
    case EVENT_OBJECT_VALUECHANGE: {
        // The value event carries the target's current value text.
        QAccessibleValueChangeEvent e(target, target->text(QAccessible::Value));
        Send(e);
        break;
    }
    default: break;
    }
}
