// Every window of the program opens whole inside the screen's available
// area, each of its controls to be seen, also on a laptop's screen smaller
// than some windows are designed.
#include "AppFixture.h"
#include "ScreenFit.h"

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
    const int shown = screenfit::Show_Every_Window(*app, [&](TForm* form) {
        screenfit::Expect_Whole_On_Screen(form, area);
        if (form->ClassName() == QLatin1String("TFBACnetAccess")) {
            // Designed 1305 wide for screens wider than 1270: here as wide as the screen.
            EXPECT_EQ(form->BoundsRect().Width(), area.Width());
            EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TFBACnetAccess-1280-screen")).isEmpty());
        }
    });
    EXPECT_EQ(shown, 49);
}

} // namespace
