#include "ScreenRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
const char* const Child_Mark = "ARVINTO_SCREEN_CHILD";
}

bool OnScreenOf(int Width, int Height)
{
    if (qEnvironmentVariableIsSet(Child_Mark)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) {
            EXPECT_EQ(screen->geometry().size(), QSize(Width, Height));
        }
        return true;
    }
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

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QString::fromLatin1(Child_Mark), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    const bool ended = child.waitForFinished(110000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(ended) << "the child did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // It ran this very test, and the test passed there.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    return false;
}

} // namespace testsupport
