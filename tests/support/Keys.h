#pragma once
// Keys and clicks as a person makes them. A key's down and its up are two
// events, each sent to the widget that holds the focus at that moment, with
// the event loop turned between them: whatever the down did (a box closed,
// a window shown, the focus moved) has happened when the up arrives. A click
// is a press and a release with the event loop turned between.
//
// A window just shown has the keys once the event loop has turned (the
// window system activates it then): Turn before the first key.

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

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
// release.
inline void QuickClick(TControl* control, TPoint pos = {-1, -1})
{
    TestInput::PressFocus(control, pos);
    TestInput::MouseDown(control, mbLeft, pos);
    TestInput::MouseUp(control, mbLeft, pos);
    Turn();
}

// The next box is confirmed with Enter: it closes on Enter's down (its
// default button), and Enter's up reaches whatever holds the focus once the
// box is gone.
inline void EnterOnNextBox() { DialogSeam::QueueKey(VK_RETURN); }

} // namespace keys
