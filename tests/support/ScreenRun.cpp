/*
 * Runs a test again in a child process on a headless screen of a chosen size. In the parent,
 * OnScreenOf writes an offscreen-platform configuration naming one Width x Height screen, marks
 * the child's environment and hands off to Run_In_Child. In the child, the mark makes it check the
 * primary screen and return true, so the test body runs there.
 */
#include "ScreenRun.h"
#include "ChildRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
const char* const Child_Mark = "ARVINTO_SCREEN_CHILD";
}

bool OnScreenOf(int Width, int Height)
{
    // The environment mark alone tells the child from the parent.
    if (In_Child(Child_Mark)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        EXPECT_NE(screen, nullptr);
        // In device pixels: a scaled screen (QT_SCALE_FACTOR) is smaller to
        // the program by its factor.
        if (screen != nullptr) {
            EXPECT_EQ(screen->geometry().size() * screen->devicePixelRatio(), QSize(Width, Height));
        }
        return true;
    }
    // config lives until this function returns, so its file still exists while Run_In_Child runs.
    QTemporaryFile config(QStringLiteral("screen-XXXXXX.json"));
    if (!config.open()) {
        ADD_FAILURE() << "no configuration file for the screen";
        return false;
    }
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1.0}], "
                                "\"windowFrameMargins\": true}")
                     .arg(Width)
                     .arg(Height)
                     .toUtf8());
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QString::fromLatin1(Child_Mark), QStringLiteral("1"));
    Run_In_Child(env, 110000);
    // The parent skips the body; the child's outcome is reported through Run_In_Child.
    return false;
}

} // namespace testsupport
