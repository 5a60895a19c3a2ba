// Test entry point: every test executable runs inside one QApplication so that
// windows and controls can be created, painted and driven headless. Message
// boxes and file dialogs never wait: each one a test did not answer through
// DialogSeam fails that test at once, and so does a drag whose course no
// test queued with DragSeam.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/DragDrop.h"
#include "platform/Form.h"
#include "platform/Modules.h"

namespace {
// Each test starts with no queued answers and no boxes shown.
class TSeamReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        DialogSeam::Clear();
        DragSeam::Clear();
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Headless, on a common desktop's screen (1920 x 1080) on which every
    // window of the program fits as designed; Qt's bare offscreen screen is
    // 800 x 800. A test that wants another screen runs in a child process
    // (ScreenRun.h).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_DESKTOP);
    QApplication app(argc, argv);
    // The HTTP and print modules stand beside the program, not beside the tests.
    ModuleSeam::SetFolder(QStringLiteral(ARVINTO_MODULE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    DialogSeam::SetStrict(true);
    DialogSeam::SetUnansweredHandler([](const TShownDialog& d) {
        ADD_FAILURE() << "A dialog nobody answered: \"" << d.Caption.toStdString() << "\" " << d.Text.toStdString()
                      << " (queue its answer with DialogSeam)";
    });
    // Drags never wait for a mouse either: each one runs the course a test queued.
    DragSeam::SetStrict(true);
    DragSeam::SetUnqueuedHandler([] { ADD_FAILURE() << "A drag nobody queued (queue its course with DragSeam)"; });
    ::testing::UnitTest::GetInstance()->listeners().Append(new TSeamReset);
    const int rc = RUN_ALL_TESTS();
    // Forms go while Qt is still there.
    Application->DestroyComponents();
    return rc;
}
