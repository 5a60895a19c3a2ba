/*
 * Drives the user interface from tests by turning input on controls into Qt events delivered
 * synchronously with QApplication::sendEvent. Each control is mapped to its widget through
 * TWidgetBridge after its window handle, or its parent's for a windowless control, has been
 * created. Mouse events go to the deepest child under the point, key events go to the focus proxy,
 * and the Focus functions go to whatever holds the focus. The routed functions send to the
 * top-level QWindow, so Qt picks the target as it does for window-system input. The grab functions
 * render one control, or all visible top-level windows, into images.
 */
#include "platform/TestHooks.h"

#include "platform/DragDrop.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <QWindow>

#include "platform/Control.h"
#include "platform/WidgetBridge.h"

namespace {

QWidget* WidgetFor(TControl* control)
{
    // A windowless control has no widget of its own, so its parent's handle is created; the bridge
    // can still return null, and the callers here allow for that.
    if (auto* wc = dynamic_cast<TWinControl*>(control))
        wc->HandleNeeded();
    else if (control->Parent() != nullptr)
        control->Parent()->HandleNeeded();
    return TWidgetBridge::Widget(control);
}

QPoint At(TControl* control, TPoint pos)
{
    // Both coordinates negative selects the centre, so a 100 by 40 control gives (50, 20); a
    // single negative coordinate is passed through as given.
    if (pos.X < 0 && pos.Y < 0)
        return QPoint(control->Width() / 2, control->Height() / 2);
    return QPoint(pos.X, pos.Y);
}

Qt::MouseButton QtButton(TMouseButton b)
{
    // Any button other than right or middle becomes the left button.
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::KeyboardModifiers QtMods(TShiftState s)
{
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

// A key event as the keyboard makes it: the numeric pad's keys come with
// the keypad modifier, which tells them from the main block's.
QKeyEvent KeyEvent(QEvent::Type type, Word vk, TShiftState shift, const QString& text = QString())
{
    Qt::KeyboardModifiers m = QtMods(shift);
    if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE)
        m |= Qt::KeypadModifier;
    return QKeyEvent(type, TWidgetBridge::QtKey(vk), m, text);
}

// The deepest visible child under pos (pos becomes local to it).
QWidget* Deepest(QWidget* w, QPoint& pos)
{
    QWidget* c = w->childAt(pos);
    if (c == nullptr)
        return w;
    pos = c->mapFrom(w, pos);
    return c;
}

// The deepest widget of the control under pos (the control's centre by
// default), and pos local to it; nullptr without a window.
QWidget* WidgetAt(TControl* control, TPoint pos, QPoint& local)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr)
        return nullptr;
    local = At(control, pos);
    return Deepest(w, local);
}

void SendMouse(TControl* control, QEvent::Type type, TMouseButton button, TPoint pos, TShiftState shift, bool held)
{
    // Like a real click: the deepest widget under the point gets it.
    QPoint local;
    QWidget* w = WidgetAt(control, pos, local);
    if (w == nullptr)
        return;
    // A move carries no changed button; held puts the button into the pressed set, so a press
    // reports it down and a release reports no buttons down.
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : QtButton(button);
    Qt::MouseButtons buttons = held ? Qt::MouseButtons(QtButton(button)) : Qt::MouseButtons();
    QMouseEvent e(type, QPointF(local), QPointF(w->mapTo(w->window(), local)), QPointF(w->mapToGlobal(local)), b, buttons, QtMods(shift));
    QApplication::sendEvent(w, &e);
}

// The widget that gets a control's keys (a helper inside it when Qt gives one the focus).
QWidget* KeyTarget(TControl* control)
{
    QWidget* w = WidgetFor(control);
    return w != nullptr && w->focusProxy() != nullptr ? w->focusProxy() : w;
}

} // namespace

namespace TestInput {

void MouseDown(TControl* control, TMouseButton button, TPoint pos, TShiftState shift)
{
    SendMouse(control, QEvent::MouseButtonPress, button, pos, shift, true);
}

void MouseUp(TControl* control, TMouseButton button, TPoint pos, TShiftState shift)
{
    SendMouse(control, QEvent::MouseButtonRelease, button, pos, shift, false);
}

void MouseMove(TControl* control, TPoint pos, TShiftState shift)
{
    SendMouse(control, QEvent::MouseMove, mbLeft, pos, shift, false);
}

void Click(TControl* control, TPoint pos, TMouseButton button, TShiftState shift)
{
    MouseDown(control, button, pos, shift);
    MouseUp(control, button, pos, shift);
}

void DblClick(TControl* control, TPoint pos)
{
    // Same order as a window system's double click: press, release, double-click event with the
    // button held, then release.
    MouseDown(control, mbLeft, pos);
    MouseUp(control, mbLeft, pos);
    SendMouse(control, QEvent::MouseButtonDblClick, mbLeft, pos, {}, true);
    MouseUp(control, mbLeft, pos);
}

void PressFocus(TControl* control, TPoint pos)
{
    QPoint local;
    // No event is sent: focus is set on the first enabled widget that accepts click focus, from
    // the hit widget up to its window; a null hit or no such widget changes nothing.
    QWidget* w = WidgetAt(control, pos, local);
    // As Qt gives it for a press from the window system.
    for (QWidget* f = w; f != nullptr; f = f->isWindow() ? nullptr : f->parentWidget())
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            return;
        }
}

void ContextMenu(TControl* control, TPoint pos)
{
    QPoint local;
    QWidget* w = WidgetAt(control, pos, local);
    if (w == nullptr)
        return;
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &e);
}

void Wheel(TControl* control, Integer delta, TPoint pos, TShiftState shift)
{
    QPoint local;
    QWidget* w = WidgetAt(control, pos, local);
    if (w == nullptr)
        return;
    // The delta becomes the vertical angle delta in Qt's eighths of a degree, where 120 is one
    // usual wheel notch; no pixel delta and no scroll phase are given.
    QWheelEvent e(QPointF(local), QPointF(w->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton, QtMods(shift),
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void MouseEnter(TControl* control)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr)
        return;
    // The pointer is placed at (1, 1) inside the widget, whatever the widget's size.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(w, &e);
}

void MouseLeave(TControl* control)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr)
        return;
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void KeyDown(TControl* control, Word vk, TShiftState shift, const QString& text)
{
    QWidget* w = KeyTarget(control);
    if (w == nullptr)
        return;
    QKeyEvent e = KeyEvent(QEvent::KeyPress, vk, shift, text);
    QApplication::sendEvent(w, &e);
}

void KeyUp(TControl* control, Word vk, TShiftState shift)
{
    QWidget* w = KeyTarget(control);
    if (w == nullptr)
        return;
    QKeyEvent e = KeyEvent(QEvent::KeyRelease, vk, shift);
    QApplication::sendEvent(w, &e);
}

void PressKey(TControl* control, Word vk, TShiftState shift, const QString& text)
{
    KeyDown(control, vk, shift, text);
    KeyUp(control, vk, shift);
}

Word KeyOfChar(QChar Ch)
{
    // Letters map to their capital's code, so 'a' and 'A' both give 65; digits give their own
    // code, a space gives VK_SPACE and anything else gives 0.
    const QChar up = Ch.toUpper();
    if ((up >= u'A' && up <= u'Z') || (Ch >= u'0' && Ch <= u'9'))
        return Word(up.unicode());
    return Ch == u' ' ? Word(VK_SPACE) : Word(0);
}

void TypeText(TControl* control, const QString& text)
{
    for (QChar ch : text)
        PressKey(control, KeyOfChar(ch), ch.isUpper() ? TShiftState(ssShift) : TShiftState(), QString(ch));
}

namespace {
QWidget* FocusNow()
{
    // Falls back to the active window, which may have no focused child.
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}
// A key from the window system comes after what it has already queued: when
// a window has just closed and the next one's activation is still waiting,
// that is delivered first, as it would be before the user's key.
QWidget* FocusTarget()
{
    if (QWidget* w = FocusNow())
        return w;
    QCoreApplication::processEvents();
    return FocusNow();
}
bool SendToFocus(QEvent::Type type, Word vk, TShiftState shift, const QString& text)
{
    QWidget* w = FocusTarget();
    if (w == nullptr)
        return false;
    QKeyEvent e = KeyEvent(type, vk, shift, text);
    QApplication::sendEvent(w, &e);
    return true;
}
} // namespace

bool FocusKeyDown(Word vk, TShiftState shift, const QString& text)
{
    return SendToFocus(QEvent::KeyPress, vk, shift, text);
}

bool FocusKeyUp(Word vk, TShiftState shift)
{
    return SendToFocus(QEvent::KeyRelease, vk, shift, QString());
}

bool FocusCommitText(const QString& text)
{
    QWidget* w = FocusTarget();
    if (w == nullptr)
        return false;
    // Qt gives the text to the focus object: the window's focus widget.
    if (w->isWindow() && w->focusWidget() != nullptr)
        w = w->focusWidget();
    // Only a commit string and no preedit, as for finished text from an input method.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
    return true;
}

void RoutedMouse(TControl* control, TRoutedMouse what, TPoint pos)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr || w->window()->windowHandle() == nullptr)
        return;
    QWidget* top = w->window();
    // The point is converted from the control's coordinates to the window's, because the window
    // receives the event; pos is used as given, with no centre default.
    const QPointF at(w->mapTo(top, QPoint(pos.X, pos.Y)));
    const QEvent::Type type = what == rmDown ? QEvent::MouseButtonPress : what == rmUp ? QEvent::MouseButtonRelease : QEvent::MouseMove;
    const Qt::MouseButton button = what == rmMove ? Qt::NoButton : Qt::LeftButton;
    // The held state lasts across calls: a down sets it, moves keep it and an up clears it, so
    // moves between a down and an up report the left button pressed.
    static bool down = false;
    down = what == rmDown || (what == rmMove && down);
    const Qt::MouseButtons held = down ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, at, at, top->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &e);
}

Integer RoutedDragEffect(TControl* control, TRoutedDrag what, TPoint pos, const QMimeData* data, Integer allowed, TShiftState shift)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr || w->window()->windowHandle() == nullptr)
        return DROPEFFECT_NONE;
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    const QPoint at = w->mapTo(top, QPoint(pos.X, pos.Y));
    // allowed holds DROPEFFECT values, which become Qt actions here; answer turns the chosen
    // action back into an effect.
    const Qt::DropActions offered(QtActionsOf(allowed));
    Qt::KeyboardModifiers keys;
    if (shift.Contains(ssShift))
        keys |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl))
        keys |= Qt::ControlModifier;
    if (shift.Contains(ssAlt))
        keys |= Qt::AltModifier;
    // A receiver that does not accept the event gives no effect, whatever action it set.
    auto answer = [](const QDropEvent& e) { return e.isAccepted() ? DropEffectsOf(e.dropAction()) : DROPEFFECT_NONE; };
    switch (what) {
    case rdEnter: {
        QDragEnterEvent e(at, offered, data, Qt::LeftButton, keys);
        QApplication::sendEvent(window, &e);
        return answer(e);
    }
    case rdMove: {
        QDragMoveEvent e(at, offered, data, Qt::LeftButton, keys);
        QApplication::sendEvent(window, &e);
        return answer(e);
    }
    case rdLeave: {
        QDragLeaveEvent e;
        QApplication::sendEvent(window, &e);
        return DROPEFFECT_NONE;
    }
    case rdDrop: {
        // The drop carries no button, while enter and move report the left button held.
        QDropEvent e(QPointF(at), offered, data, Qt::NoButton, keys);
        QApplication::sendEvent(window, &e);
        return answer(e);
    }
    }
    return DROPEFFECT_NONE;
}

bool RoutedDrag(TControl* control, TRoutedDrag what, TPoint pos, const QMimeData* data)
{
    // Offers copy and move together; true when the receiver accepted with any effect.
    return RoutedDragEffect(control, what, pos, data, DROPEFFECT_COPY | DROPEFFECT_MOVE) != DROPEFFECT_NONE;
}

void ActivateWindow(TControl* control)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr)
        return;
    w->window()->activateWindow();
    // Activation arrives through the event loop, so pending events are processed before returning.
    QApplication::processEvents();
}

} // namespace TestInput

namespace {
// What the widget paints over the area, as QWidget::grab renders it but on a
// pixmap filled with the widget's background first: a widget that paints
// its background itself (opaque) and leaves pixels untouched shows that
// colour there, not whatever memory the pixmap was made in.
QImage Grab(QWidget* w, const QRect& area)
{
    const qreal ratio = w->devicePixelRatioF();
    // The pixmap has the area's size in device pixels: a 100 by 50 area at ratio 2 gives 200 by
    // 100.
    QPixmap picture((QSizeF(area.size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(w->palette().color(w->backgroundRole()));
    w->render(&picture, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return picture.toImage();
}
} // namespace

QImage GrabControl(TControl* control)
{
    QWidget* w = WidgetFor(control);
    if (w == nullptr)
        return {};
    // Only a control without a window that has a parent takes this path; any other control is
    // grabbed from its own widget over its whole rect.
    if (auto* wc = dynamic_cast<TWinControl*>(control); wc == nullptr && control->Parent() != nullptr) {
        // A windowless control shows over its parent: grab that area of the parent.
        QWidget* p = TWidgetBridge::Widget(control->Parent());
        return Grab(p, QRect(control->Left(), control->Top(), control->Width(), control->Height()));
    }
    return Grab(w, w->rect());
}

QImage GrabScreen(const TRect& area)
{
    // The image is at least 1 by 1 and is white wherever no window covers it.
    QImage image(std::max(area.Width(), 1), std::max(area.Height(), 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Ordinary windows first, the active one last of them, then those that
    // stay on top.
    auto layer = [](QWidget* w) {
        if (w->windowType() == Qt::ToolTip || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return 2;
        return w == QApplication::activeWindow() ? 1 : 0;
    };
    // One pass per layer, so later layers paint over earlier ones; within a layer, the order of
    // topLevelWidgets decides.
    for (int pass = 0; pass < 3; ++pass)
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || layer(w) != pass)
                continue;
            const QRect g = w->geometry();
            if (!g.intersects(QRect(area.Left, area.Top, area.Width(), area.Height())))
                continue;
            // Each overlapping window is grabbed whole and drawn at its offset from the area's
            // top-left, and the image clips whatever falls outside it.
            const QPixmap shot = w->grab();
            const QPoint at(g.x() - area.Left, g.y() - area.Top);
            painter.drawPixmap(at, shot);
        }
    return image;
}
