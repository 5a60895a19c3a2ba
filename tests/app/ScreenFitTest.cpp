// Every window of the program opens whole inside the screen's available
// area, also on a laptop's screen smaller than some windows are designed.
#include "AppFixture.h"

#include "ScreenRun.h"
#include "Screenshot.h"
#include "platform/TestHooks.h"
#include "platform/WidgetBridge.h"

#include <QWidget>

namespace {

class ScreenFit : public AppTest {};

TEST_F(ScreenFit, EveryWindowOpensWholeOnALaptopScreen)
{
    if (!testsupport::OnScreenOf(1280, 800))
        return;
    // This process runs this test alone: the boxes some windows show when
    // they open without a configuration are let pass.
    DialogSeam::SetUnansweredHandler([](const TShownDialog&) {});
    const TRect area = Screen->WorkAreaRect();
    int shown = 0;
    for (Integer i = 0; i < app->ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(app->Components(i));
        if (form == nullptr)
            continue;
        SCOPED_TRACE(form->ClassName().toStdString());
        form->Show();
        Application->ProcessMessages();
        const TRect bounds = form->BoundsRect();
        EXPECT_GE(bounds.Left, area.Left);
        EXPECT_GE(bounds.Top, area.Top);
        EXPECT_LE(bounds.Right, area.Right);
        EXPECT_LE(bounds.Bottom, area.Bottom);
        const QRect frame = TWidgetBridge::Widget(form)->frameGeometry();
        EXPECT_TRUE(QRect(area.Left, area.Top, area.Width(), area.Height()).contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (form->ClassName() == QLatin1String("TFBACnetAccess")) {
            // Designed 1305 wide for screens wider than 1270: here as wide as the screen.
            EXPECT_EQ(bounds.Width(), area.Width());
            EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TFBACnetAccess-1280-screen")).isEmpty());
        }
        form->Hide();
        ++shown;
    }
    EXPECT_EQ(shown, 49);
}

} // namespace
