// The windows on a screen scaled to twice the size (QT_SCALE_FACTOR=2, set by
// CTest for this program): the main window's step and corner glyphs and the
// buttons of a table window are drawn at the screen's finer grain, as sharp
// as its text. A picture drawn at the window's own size and then enlarged is
// made of 2 x 2 blocks of one colour: no edge falls inside such a block.
// On a 1280 x 1024 screen (640 x 512 to the program) a window larger than
// that is shrunk to it, and then lays out its controls for the size it got
// (the main window) or scrolls them, so that each can be seen.
#include "AppFixture.h"

#include "ScreenFit.h"
#include "ScreenRun.h"
#include "Screenshot.h"
#include "controls/FxButton.h"
#include "bacnet/UBACnetAccess.h"
#include "platform/Bitmap.h"
#include "platform/ExtCtrls.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

#include <QGuiApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class HighDensityTest : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        AppTest::SetUp();
    }
};

// Aligned 2 x 2 cells of the image (a control's own grab, which starts on an
// even device pixel) that the picture's colour covers only in part: edges
// drawn at the finer grain. A picture enlarged from its own size has none.
int Split_Cells(const QImage& Image, const QColor& Color)
{
    int split = 0;
    for (int y = 0; y + 1 < Image.height(); y += 2)
        for (int x = 0; x + 1 < Image.width(); x += 2) {
            int in = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    in += Image.pixelColor(x + dx, y + dy) == Color ? 1 : 0;
            split += in > 0 && in < 4 ? 1 : 0;
        }
    return split;
}

int Pixels_Of(const QImage& Image, const QColor& Color)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += Image.pixelColor(x, y) == Color ? 1 : 0;
    return n;
}

} // namespace

TEST_F(HighDensityTest, TheMainWindowsGlyphsAreDrawnForTheScreen)
{
    main->Show();
    const QImage window = GrabControl(main);
    EXPECT_EQ(window.size(), QSize(2 * 694, 2 * 440));
    EXPECT_FALSE(testsupport::SaveScreenshot(window, "TFArvintoFirmWare-scale-2").isEmpty());

    // Each button's picture by a colour of its own.
    const struct { TFxButton* button; QColor color; Integer size; } glyphs[] = {
        {main->Btn_Info, QColor(40, 110, 190), 32},
        {main->Btn_Opz, QColor(90, 90, 90), 32},
        {main->Btn_Close, QColor(200, 50, 45), 32},
        {main->Btn_New, QColor(30, 150, 60), 20},
        {main->Btn_Prm_Gen, QColor(40, 90, 160), 20},
        {main->Btn_LoRaWAN_Access, QColor(30, 120, 120), 20},
        {main->Btn_BACnet_SetAccess, QColor(110, 70, 150), 20},
        {main->Btn_CreateBin, QColor(30, 150, 60), 20},
    };
    for (const auto& g : glyphs) {
        SCOPED_TRACE(g.button->Name().toStdString());
        // Its size in the window is what it was; its pixels are twice as many.
        EXPECT_EQ(g.button->Glyph()->Height(), g.size);
        EXPECT_EQ(g.button->Glyph()->Image().height(), 2 * g.size);
        const QImage shot = GrabControl(g.button);
        ASSERT_EQ(shot.size(), QSize(2 * g.button->Width(), 2 * g.button->Height()));
        EXPECT_GT(Pixels_Of(shot, g.color), 20);
        EXPECT_GT(Split_Cells(shot, g.color), 4);
    }
    // The captions beside them, for comparison: text is drawn at the finer grain too.
    EXPECT_GT(Split_Cells(GrabControl(main->Btn_New), QColor(0, 0, 0)), 4);
}

TEST_F(HighDensityTest, ATableWindowsButtonsAreDrawnForTheScreen)
{
    TFBACnetAccess* w = FBACnetAccess;
    // Without a configuration it says the BACnet type is not chosen yet.
    DialogSeam::QueueAnswer(IDOK);
    w->Show();
    const QImage window = GrabControl(w);
    EXPECT_EQ(window.size(), QSize(2 * w->ClientWidth(), 2 * w->ClientHeight()));
    EXPECT_FALSE(testsupport::SaveScreenshot(window, "TFBACnetAccess-scale-2").isEmpty());
    for (TFxButton* b : {w->Btn_OK, w->Btn_Cancel}) {
        SCOPED_TRACE(b->Name().toStdString());
        const QImage shot = GrabControl(b);
        EXPECT_GT(Split_Cells(shot, QColor(0, 0, 0)), 4);
    }
    w->Hide();

    // A push button's own picture (the OK kind's check mark) is drawn for the screen too.
    TFxButton ok(w);
    ok.SetParent(w);
    ok.SetBounds(8, 8, 90, 30);
    ok.SetKind(bkOK);
    DialogSeam::QueueAnswer(IDOK);
    w->Show();
    EXPECT_EQ(ok.Glyph()->Height(), 18);
    EXPECT_EQ(ok.Glyph()->Image().height(), 36);
    const QImage shot = GrabControl(&ok);
    EXPECT_GT(Pixels_Of(shot, QColor(0, 128, 0)), 20);
    EXPECT_GT(Split_Cells(shot, QColor(0, 128, 0)), 4);
    EXPECT_FALSE(testsupport::SaveScreenshot(shot, "TFxButton-kind-OK-scale-2").isEmpty());
    w->Hide();
}

TEST_F(HighDensityTest, AButtonRedrawnBetweenPaintsIsAsSharpAsItsPaint)
{
    // Focus makes the step button hot: it draws its face at once, between
    // the window's paints, and that drawing is what the next paint shows.
    main->Show();
    main->Btn_Prm_Gen->SetFocus();
    const QImage between = GrabControl(main->Btn_Prm_Gen);
    const QImage painted = GrabControl(main->Btn_Prm_Gen);
    EXPECT_EQ(between.size(), painted.size());
    EXPECT_TRUE(between == painted) << "the face drawn between paints differs from the painted one";
    EXPECT_GT(Split_Cells(between, QColor(0, 0, 0)), 4);
}

TEST_F(HighDensityTest, TheMainWindowLaysOutItsCornerButtonsForTheWidthItGot)
{
    if (!testsupport::OnScreenOf(1280, 1024))
        return;
    main->Show();
    Application->ProcessMessages();
    const TRect area = Screen->WorkAreaRect();
    ASSERT_LT(area.Width(), 694) << "the window is not shrunk on this screen";
    screenfit::Expect_Whole_On_Screen(main, area);
    EXPECT_EQ(screenfit::Scroller(main), nullptr);

    // The corner buttons keep their order and their gaps, clear of the
    // second step button; the separator line and the maker's address end
    // inside the window too.
    const Integer width = main->ClientWidth();
    EXPECT_LE(main->Btn_Close->Left() + main->Btn_Close->Width(), width);
    EXPECT_EQ(main->Btn_Opz->Left() - main->Btn_Info->Left(), 58);
    EXPECT_EQ(main->Btn_Close->Left() - main->Btn_Opz->Left(), 58);
    EXPECT_GT(main->Btn_Info->Left(), main->Btn_Open->Left() + main->Btn_Open->Width());
    EXPECT_LE(main->Shape1->Left() + main->Shape1->Width(), width);
    EXPECT_LE(main->L_Velmora->Left() + main->L_Velmora->Width(), width);

    // The user sees the close button's cross and closes the program with it.
    const QImage window = GrabControl(main);
    EXPECT_FALSE(testsupport::SaveScreenshot(window, "TFArvintoFirmWare-scale-2-1280x1024").isEmpty());
    EXPECT_GT(Pixels_Of(window, QColor(200, 50, 45)), 20);
    TestInput::Click(main->Btn_Close);
    EXPECT_FALSE(main->Visible());
}

TEST_F(HighDensityTest, EveryWindowShowsOrScrollsToEachOfItsControls)
{
    if (!testsupport::OnScreenOf(1280, 1024))
        return;
    // This process runs this test alone: the boxes some windows show when
    // they open without a configuration are let pass.
    DialogSeam::SetUnansweredHandler([](const TShownDialog&) {});
    const TRect area = Screen->WorkAreaRect();
    int scrolled = 0;
    const int shown = screenfit::Show_Every_Window(*app, [&](TForm* form) {
        screenfit::Expect_Whole_On_Screen(form, area);
        QScrollArea* scroller = screenfit::Scroller(form);
        if (scroller == nullptr)
            return;
        ++scrolled;
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(form), form->ClassName() + "-scale-2-1280x1024").isEmpty());
        // Scrolled to its end, the window shows its bottom right corner.
        scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
        scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
        const QRect seen(scroller->widget()->mapFrom(scroller->viewport(), QPoint(0, 0)), scroller->viewport()->size());
        EXPECT_TRUE(seen.contains(scroller->widget()->rect().bottomRight()));
    });
    EXPECT_EQ(shown, 49);
    EXPECT_GT(scrolled, 0);
}
