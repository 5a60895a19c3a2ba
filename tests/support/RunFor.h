#pragma once
// Lets the message loop run for a while, for tests that wait on timers.

#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include "platform/Form.h"

// Runs the message loop for at least Ms milliseconds, and once more after
// they passed, so that a timer due by then has fired even when the process
// was held up in its last sleep.
inline void RunFor(int Ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        Application->ProcessMessages();
        if (t.elapsed() >= Ms)
            break;
        QThread::msleep(2);
    }
}

// Runs the message loop until Done holds or Ms milliseconds passed (a bound
// that only stops a hang: a loaded machine or a sanitizer is many times
// slower); whether Done holds.
inline bool RunUntil(const std::function<bool()>& Done, int Ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < Ms)
        Application->ProcessMessages();
    return Done();
}
