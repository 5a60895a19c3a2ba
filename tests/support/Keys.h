#pragma once
// Keys and clicks as a person makes them. A key's down and its up are two
// events, each sent to the widget that holds the focus at that moment, with
// the event loop turned between them: whatever the down did (a box closed,
// a window shown, the focus moved) has happened when the up arrives. A click
// is a press and a release with the event loop turned between.
//
// A window just shown has the keys once the event loop has turned (the
// window system activates it then): Turn before the first key.

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

class TControl;

namespace keys {

// Runs what is posted and due: messages, zero timers, and what they post.
inline void Turn()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline void Down(Word vk, TShiftState shift = {}, const QString& text = QString())
{
    EXPECT_TRUE(TestInput::FocusKeyDown(vk, shift, text)) << "no window has the focus";
}

inline void Up(Word vk, TShiftState shift = {})
{
    EXPECT_TRUE(TestInput::FocusKeyUp(vk, shift)) << "no window has the focus";
}

// Down, the event loop, up.
inline void Press(Word vk, TShiftState shift = {}, const QString& text = QString())
{
    Down(vk, shift, text);
    Turn();
    Up(vk, shift);
}

inline void Enter() { Press(VK_RETURN, {}, QStringLiteral("\r")); }

// A key pressed inside a modal loop (from a timer of the test) that may end
// that loop: the down now, the up posted, so that the loop first sees what
// the down did (the dialog closes, the window under it is active again).
// The caller turns the event loop once the modal call is back.
inline void PressInModal(Word vk, TShiftState shift = {}, const QString& text = QString())
{
    Down(vk, shift, text);
    QTimer::singleShot(0, QCoreApplication::instance(), [vk, shift] {
        Turn();
        Up(vk, shift);
    });
}

// Each character as a key press; a character outside the Basic
// Multilingual Plane is one key typing both of its UTF-16 units.
inline void Type(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size()) {
            Press(0, {}, text.mid(i, 2));
            ++i;
            continue;
        }
        Press(TestInput::KeyOfChar(ch), ch.isUpper() ? TShiftState(ssShift) : TShiftState(), QString(ch));
    }
}

// Words of every script a user types, each starting with a letter of its
// script: Latin-1, Latin Extended, Greek, Cyrillic, CJK, and a character
// outside the Basic Multilingual Plane (two UTF-16 units, one key).
struct TScriptWord {
    const char* Script;
    QString Word;
};
inline const std::vector<TScriptWord>& EveryScript()
{
    static const std::vector<TScriptWord> words = {
        {"Latin-1", QStringLiteral("Öl")},
        {"Latin Extended", QStringLiteral("łódź")},
        {"Greek", QStringLiteral("Ωμέγα")},
        {"Cyrillic", QStringLiteral("Жук")},
        {"CJK", QStringLiteral("中文")},
        {"emoji", QStringLiteral("😀ab")},
    };
    return words;
}

// Press and release at pos in the control's client coordinates (its centre
// by default). The press gives the focus first, as the window system's
// does; a right button's press also asks for the context menu.
inline void Click(TControl* control, TPoint pos = {-1, -1}, TMouseButton button = mbLeft)
{
    TestInput::PressFocus(control, pos);
    TestInput::MouseDown(control, button, pos);
    if (button == mbRight)
        TestInput::ContextMenu(control, pos);
    Turn();
    TestInput::MouseUp(control, button, pos);
    Turn();
}

// A quick click, as a window system may deliver one (a touchpad tap, a
// scripted click, a busy machine): the press (with the focus it gives) and
// the release reach the control under the point one after the other, with
// no turn of the event loop between; what the press posted is run after the
// release. A right button's press also asks for the context menu.
inline void QuickClick(TControl* control, TPoint pos = {-1, -1}, TMouseButton button = mbLeft)
{
    TestInput::PressFocus(control, pos);
    TestInput::MouseDown(control, button, pos);
    if (button == mbRight)
        TestInput::ContextMenu(control, pos);
    TestInput::MouseUp(control, button, pos);
    Turn();
}

// A double click as the window system delivers one: press, release, the
// double-click press, release, each routed by Qt to the widget under the
// point (pos in the control's client coordinates, its centre by default),
// with the event loop turned between them; Quick sends them one after the
// other and turns the loop once at the end.
inline void DoubleClick(TControl* control, TPoint pos = {-1, -1}, bool Quick = false)
{
    if (pos.X < 0)
        pos = {control->Width() / 2, control->Height() / 2};
    const TPoint screen = control->ClientToScreen(pos);
    const QPoint global(screen.X, screen.Y);
    QWidget* under = QApplication::widgetAt(global);
    if (under == nullptr || under->window()->windowHandle() == nullptr) {
        ADD_FAILURE() << "no window under the double click";
        return;
    }
    QWidget* top = under->window();
    const QPointF at(top->mapFromGlobal(global));
    const struct {
        QEvent::Type Type;
        bool Held;
    } steps[] = {{QEvent::MouseButtonPress, true},
                 {QEvent::MouseButtonRelease, false},
                 {QEvent::MouseButtonDblClick, true},
                 {QEvent::MouseButtonRelease, false}};
    for (const auto& s : steps) {
        QMouseEvent e(s.Type, at, at, QPointF(global), Qt::LeftButton, s.Held ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(top->windowHandle(), &e);
        if (!Quick)
            Turn();
    }
    Turn();
}

// What an input method commits (a word of Chinese, Japanese, Korean or any
// other script composed outside the keyboard), sent where the platform
// sends it: to the widget that holds the focus. False when none does.
inline bool Commit(const QString& text)
{
    if (!TestInput::FocusCommitText(text))
        return false;
    Turn();
    return true;
}

// Text put on the clipboard (as another program puts it) and pasted with
// Ctrl+V into what holds the focus.
inline void Paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Press('V', TShiftState(ssCtrl));
}

// The next box is confirmed with Enter: it closes on Enter's down (its
// default button), and Enter's up reaches whatever holds the focus once the
// box is gone.
inline void EnterOnNextBox() { DialogSeam::QueueKey(VK_RETURN); }

} // namespace keys
