// Controls without and with windows: bounds, alignment and anchors, parent
// font and colour, translated input in the order the handlers expect, focus
// events, timers, posted and registered messages, painting and grabbing.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ControlCanvas.h"
#include "platform/Dialogs.h"
#include "platform/StdControls.h"
#include "platform/ExtCtrls.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/HandleOnShow.h"
#include "platform/TestHooks.h"
#include "platform/ScrollFrame.h"
#include "platform/WidgetBridge.h"
#include "ReusedAddress.h"

namespace {

// Maps the message ids the tests look for to short labels; any other id gives an empty string,
// which TProbe::WndProc takes to mean the message is not logged.
QString MsgName(Cardinal msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN: return QStringLiteral("LDOWN");
    case WM_LBUTTONUP: return QStringLiteral("LUP");
    case WM_LBUTTONDBLCLK: return QStringLiteral("LDBL");
    case WM_RBUTTONDOWN: return QStringLiteral("RDOWN");
    case WM_RBUTTONUP: return QStringLiteral("RUP");
    case WM_MOUSEMOVE: return QStringLiteral("MOVE");
    case WM_MOUSEWHEEL: return QStringLiteral("WHEEL");
    case WM_KEYDOWN: return QStringLiteral("KEYDOWN");
    case WM_KEYUP: return QStringLiteral("KEYUP");
    case WM_CHAR: return QStringLiteral("CHAR");
    case WM_SETFOCUS: return QStringLiteral("SETFOCUS");
    case WM_KILLFOCUS: return QStringLiteral("KILLFOCUS");
    case WM_TIMER: return QStringLiteral("TIMER");
    case WM_SIZE: return QStringLiteral("SIZE");
    case WM_SHOWWINDOW: return QStringLiteral("SHOW");
    case CM_MOUSEENTER: return QStringLiteral("ENTER");
    case CM_MOUSELEAVE: return QStringLiteral("LEAVE");
    case CM_ENABLEDCHANGED: return QStringLiteral("ENABLEDCHANGED");
    case CM_FONTCHANGED: return QStringLiteral("FONTCHANGED");
    case CM_COLORCHANGED: return QStringLiteral("COLORCHANGED");
    case CM_VISIBLECHANGED: return QStringLiteral("VISIBLECHANGED");
    case CM_ENTER: return QStringLiteral("CM_ENTER");
    case CM_EXIT: return QStringLiteral("CM_EXIT");
    case WM_CAPTURECHANGED: return QStringLiteral("CAPTURECHANGED");
    case WM_CANCELMODE: return QStringLiteral("CANCELMODE");
    default: return QString();
    }
}

// Logs the messages it receives and paints itself in one colour.
class TProbe : public TCustomControl {
public:
    // The bounds set here are what later checks measure against: 100 by 50 placed at (10,10), so
    // BoundsRect is (10,10,110,60) and ClientRect is (0,0,100,50).
    explicit TProbe(TComponent* owner) : TCustomControl(owner)
    {
        SetBounds(10, 10, 100, 50);
        log.clear();  // the tests look at what comes after creation
    }
    // Labels in arrival order; key, char and timer entries carry WParam after a colon, so pressing
    // 'A' logs "KEYDOWN:65" and timer 5 logs "TIMER:5".
    QStringList log;
    // Colour Paint fills the client with; tests change it and invalidate to tell a fresh paint
    // from drawing left over from before.
    TColor fill = clRed;
    // Counts Paint calls, so a grab can be shown to have painted at least once.
    Integer paints = 0;
    // A registered message id to log as "CUSTOM:<wparam>"; zero means none, because the check
    // skips a zero id.
    Cardinal custom = 0;

    // The entry is logged before the base WndProc runs, so a message's entry comes before any
    // message its handling brings about, as LUP comes before the CAPTURECHANGED of the release.
    void WndProc(TMessage& m) override
    {
        const QString n = MsgName(m.Msg);
        if (!n.isEmpty())
            log << (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR || m.Msg == WM_KEYUP || m.Msg == WM_TIMER ? n + u':' + QString::number(m.WParam) : n);
        if (custom != 0 && m.Msg == custom)
            log << QStringLiteral("CUSTOM:%1").arg(m.WParam);
        TCustomControl::WndProc(m);
    }

protected:
    // Each paint fills the whole client rect with fill, so any pixel of a grab shows that colour
    // unless something drew over it.
    void Paint() override
    {
        ++paints;
        Canvas()->Brush()->SetColor(fill);
        Canvas()->FillRect(ClientRect());
    }
};

// Each fixture test gets a fresh 300 by 200 form with no window yet; TearDown deletes it, and with
// it every control the test created with the form as owner, so tests need not free those controls.
struct TFormFixture : ::testing::Test {
    TForm* form = nullptr;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(300, 200);
    }
    void TearDown() override { delete form; }
};

TEST(ControlModel, ConfiguredWithoutAWindow)
{
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    // Everything below is set before any window exists; the checks show caption, bounds and parent
    // form are kept by the control without one.
    p->SetParent(&form);
    p->SetCaption(QStringLiteral("Hello"));
    p->SetHint(QStringLiteral("A hint"));
    p->SetTag(7);
    p->SetEnabled(false);
    EXPECT_EQ(p->Text(), QStringLiteral("Hello"));
    EXPECT_FALSE(p->HandleAllocated());
    EXPECT_FALSE(form.HandleAllocated());
    EXPECT_EQ(p->BoundsRect(), Rect(10, 10, 110, 60));
    EXPECT_EQ(p->ClientRect(), Rect(0, 0, 100, 50));
    // The parent form is found through the parent chain, here one step up.
    EXPECT_EQ(p->GetParentForm(), &form);
    // Asking for the window makes the form's first.
    p->HandleNeeded();
    EXPECT_TRUE(form.HandleAllocated());
    EXPECT_TRUE(p->HandleAllocated());
    // The window exists but the form is not shown yet, so the control is not showing either.
    EXPECT_FALSE(p->Showing());
    // Shown with its form, hidden with its own Visible.
    form.Show();
    EXPECT_TRUE(p->Showing());
    p->SetVisible(false);
    EXPECT_FALSE(p->Showing());
    // At least one SHOW reached the probe between the form being shown and the control being
    // hidden.
    EXPECT_TRUE(p->log.contains(QStringLiteral("SHOW")));
}

// A hidden control whose window waits: the form's window is made without
// it; showing it makes its window, stacked between its siblings as the child
// list orders them, and asking for the window makes it too. A control that
// goes is forgotten, so that a new one at its address waits for nothing.
TEST(ControlModel, AWindowMadeWhenFirstShown)
{
    TForm form(nullptr);
    auto* below = new TProbe(&form);
    below->SetParent(&form);
    auto* waiting = new TProbe(&form);
    waiting->SetParent(&form);
    waiting->SetVisible(false);
    // Marks the control to get its window only when it becomes visible; a control that is merely
    // hidden still gets one when the form is shown, as below and above show.
    Set_Handle_On_Show(waiting, true);
    auto* above = new TProbe(&form);
    above->SetParent(&form);
    auto* asked = new TProbe(&form);
    asked->SetParent(&form);
    asked->SetVisible(false);
    Set_Handle_On_Show(asked, true);

    // Showing the form makes windows for the unmarked children only.
    form.Show();
    EXPECT_TRUE(below->HandleAllocated());
    EXPECT_TRUE(above->HandleAllocated());
    EXPECT_FALSE(waiting->HandleAllocated());
    EXPECT_FALSE(asked->HandleAllocated());

    waiting->SetVisible(true);
    ASSERT_TRUE(waiting->HandleAllocated());
    EXPECT_TRUE(waiting->Showing());
    // The form widget's Qt child list gives the stacking order; place returns a control's index in
    // it, or -1 when its widget is not there.
    const QObjectList& stack = TWidgetBridge::Widget(&form)->children();
    const auto place = [&](TControl* c) { return stack.indexOf(TWidgetBridge::Widget(c)); };
    EXPECT_LT(place(below), place(waiting));
    EXPECT_LT(place(waiting), place(above));

    // Asking for the window directly makes it even while hidden; the control stays not showing.
    asked->HandleNeeded();
    EXPECT_TRUE(asked->HandleAllocated());
    EXPECT_FALSE(asked->Showing());

    // Made again at the same address, a control waits only when told to.
    delete waiting;
    // The freed control's mark does not pass to this one even if it lands at the same address, so
    // being hidden alone does not stop it getting a window as it joins a form whose window exists.
    auto* next = new TProbe(&form);
    next->SetVisible(false);
    next->SetParent(&form);
    EXPECT_TRUE(next->HandleAllocated());

    // Told before it joins a form whose window exists, it waits there too.
    auto* late = new TProbe(&form);
    late->SetVisible(false);
    Set_Handle_On_Show(late, true);
    late->SetParent(&form);
    EXPECT_FALSE(late->HandleAllocated());
    late->SetVisible(true);
    EXPECT_TRUE(late->HandleAllocated());
}

TEST(ControlModel, AlignFillsTheClientAreaAndAnchorsFollowResizing)
{
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* top = new TProbe(&form);
    top->SetParent(&form);
    top->SetHeight(30);
    // Align is set after the height, so alTop keeps the 30 rows and stretches the width to the
    // form's client.
    top->SetAlign(alTop);
    auto* bottom = new TProbe(&form);
    bottom->SetParent(&form);
    bottom->SetHeight(40);
    bottom->SetAlign(alBottom);
    auto* client = new TProbe(&form);
    client->SetParent(&form);
    client->SetAlign(alClient);
    auto* ok = new TProbe(&form);
    ok->SetParent(client);
    ok->SetBounds(300, 180, 80, 20);
    ok->SetAnchors(akRight | akBottom);
    auto* stretch = new TProbe(&form);
    stretch->SetParent(client);
    stretch->SetBounds(10, 10, 100, 20);
    stretch->SetAnchors(akLeft | akTop | akRight);

    // Worked for a 400 by 300 client: top takes rows 0 to 30, bottom its 40 rows at the foot (260
    // to 300), and client the 230 rows between, all full width.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 260, 400, 300));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 400, 260));

    // Growing by 100 across and 50 down: the aligned controls stretch; ok, anchored right and
    // bottom, moves by (100,50) from (300,180) to (400,230) and keeps 80 by 20; stretch keeps its
    // left edge and widens from 100 to 200.
    form.SetClientSize(500, 350);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 310, 500, 350));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 500, 310));
    EXPECT_EQ(ok->BoundsRect(), Rect(400, 230, 480, 250));
    EXPECT_EQ(stretch->BoundsRect(), Rect(10, 10, 210, 30));
    // Hiding an aligned control gives its room to the others.
    top->SetVisible(false);
    // With top hidden, client starts at row 0 and runs down to bottom's top edge at 310.
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 500, 310));
}

TEST(ControlModel, ParentFontAndColourFlowDownUntilSetOnTheChild)
{
    TForm form(nullptr);
    auto* panel = new TProbe(&form);
    panel->SetParent(&form);
    auto* child = new TProbe(&form);
    child->SetParent(panel);
    // The child is told to take the panel's colour; the font follows the parent without being
    // told.
    child->SetParentColor(true);
    form.Font()->SetName(QStringLiteral("Verdana"));
    form.Font()->SetSize(8);
    EXPECT_EQ(panel->Font()->Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(child->Font()->Size(), 8);
    EXPECT_TRUE(child->ParentFont());
    panel->SetColor(clYellow);
    EXPECT_EQ(child->Color(), clYellow);

    // Changing the child's own font turns ParentFont off, so later changes to the form's font stop
    // at the panel.
    child->Font()->SetStyle(fsBold);
    EXPECT_FALSE(child->ParentFont());
    form.Font()->SetSize(12);
    EXPECT_EQ(panel->Font()->Size(), 12);
    EXPECT_EQ(child->Font()->Size(), 8);
    // Setting a colour directly clears ParentColor, so the panel's later colour no longer reaches
    // the child.
    child->SetColor(clLime);
    EXPECT_FALSE(child->ParentColor());
    panel->SetColor(clAqua);
    EXPECT_EQ(child->Color(), clLime);
}

TEST(ControlModel, PropertyChangesArriveAsComponentMessages)
{
    TForm form(nullptr);
    auto* p = new TProbe(&form);
    p->SetParent(&form);
    p->SetEnabled(false);
    p->SetColor(clBlue);
    p->Font()->SetSize(14);
    p->SetVisible(false);
    p->SetWidth(140);
    p->SetLeft(20);  // a move alone is no size change
    // Exactly one entry per change, in the order made, and none for the move alone.
    EXPECT_EQ(p->log, (QStringList{QStringLiteral("ENABLEDCHANGED"), QStringLiteral("COLORCHANGED"), QStringLiteral("FONTCHANGED"),
                                   QStringLiteral("VISIBLECHANGED"), QStringLiteral("SIZE")}));
}

TEST_F(TFormFixture, MouseInputReachesHandlersInOrder)
{
    auto* p = new TProbe(form);
    p->SetParent(form);
    QStringList events;
    // The button is written as an int, and in the expected strings left shows as 0 and right as 1;
    // " dbl" and " shift" mark the shift state.
    p->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, Integer x, Integer y) {
        events << QStringLiteral("down %1 %2,%3%4%5").arg(int(b)).arg(x).arg(y).arg(s.Contains(ssDouble) ? " dbl" : "").arg(s.Contains(ssShift) ? " shift" : "");
    };
    p->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, Integer x, Integer y) { events << QStringLiteral("up %1 %2,%3").arg(int(b)).arg(x).arg(y); };
    p->OnClick = [&](TObject*) { events << QStringLiteral("click"); };
    p->OnDblClick = [&](TObject*) { events << QStringLiteral("dblclick"); };
    p->OnMouseMove = [&](TObject*, TShiftState, Integer x, Integer y) { events << QStringLiteral("move %1,%2").arg(x).arg(y); };
    // The log is cleared after showing so only the input below is compared.
    form->Show();
    p->log.clear();

    // A move, a shift-left click and a right click, all in client coordinates.
    TestInput::MouseMove(p, {5, 6});
    TestInput::Click(p, {20, 10}, mbLeft, ssShift);
    TestInput::Click(p, {20, 10}, mbRight);
    // The left release fires OnClick before OnMouseUp; the right click fires no click at all.
    EXPECT_EQ(events, (QStringList{QStringLiteral("move 5,6"), QStringLiteral("down 0 20,10 shift"), QStringLiteral("click"),
                                   QStringLiteral("up 0 20,10"), QStringLiteral("down 1 20,10"), QStringLiteral("up 1 20,10")}));
    // The left press held the mouse: its release lets it go.
    EXPECT_EQ(p->log, (QStringList{QStringLiteral("MOVE"), QStringLiteral("LDOWN"), QStringLiteral("LUP"), QStringLiteral("CAPTURECHANGED"),
                                   QStringLiteral("RDOWN"), QStringLiteral("RUP")}));

    events.clear();
    p->log.clear();
    // The first press and release are an ordinary click; the second press arrives as LDBL, which
    // fires OnDblClick and then OnMouseDown with ssDouble; each left release also gives up the
    // capture.
    TestInput::DblClick(p, {3, 4});
    EXPECT_EQ(p->log, (QStringList{QStringLiteral("LDOWN"), QStringLiteral("LUP"), QStringLiteral("CAPTURECHANGED"), QStringLiteral("LDBL"),
                                   QStringLiteral("LUP"), QStringLiteral("CAPTURECHANGED")}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("down 0 3,4"), QStringLiteral("click"), QStringLiteral("up 0 3,4"), QStringLiteral("dblclick"),
                                   QStringLiteral("down 0 3,4 dbl"), QStringLiteral("up 0 3,4")}));

    // A release outside the control is no click.
    events.clear();
    // The release at x 500 is past the 100-wide control; the control still gets the up, since its
    // own press holds the mouse, but no click.
    TestInput::MouseDown(p, mbLeft, {5, 5});
    TestInput::MouseUp(p, mbLeft, {500, 5});
    EXPECT_EQ(events, (QStringList{QStringLiteral("down 0 5,5"), QStringLiteral("up 0 500,5")}));
}

TEST_F(TFormFixture, APressHoldsTheMouseUntilReleasedAndCodeCanCaptureIt)
{
    auto* a = new TProbe(form);
    a->SetParent(form);
    auto* b = new TProbe(form);
    b->SetParent(form);
    // b stands at (150,10), to the right of a, which spans x 10 to 110.
    b->SetBounds(150, 10, 100, 50);
    QStringList events;
    a->OnMouseMove = [&](TObject*, TShiftState, Integer x, Integer y) { events << QStringLiteral("a move %1,%2").arg(x).arg(y); };
    a->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer x, Integer y) { events << QStringLiteral("a up %1,%2").arg(x).arg(y); };
    a->OnClick = [&](TObject*) { events << QStringLiteral("a click"); };
    b->OnMouseMove = [&](TObject*, TShiftState, Integer x, Integer y) { events << QStringLiteral("b move %1,%2").arg(x).arg(y); };
    form->Show();
    EXPECT_FALSE(a->MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);

    // A left press captures; the moves and the release over b still go to a.
    TestInput::RoutedMouse(a, TestInput::rmDown, {10, 10});
    EXPECT_TRUE(a->MouseCapture());
    EXPECT_EQ(GetCapture(), a->Handle());
    // With the capture held, a point beyond a's right edge still goes to a in a's coordinates.
    TestInput::RoutedMouse(a, TestInput::rmMove, {160, 20});
    TestInput::RoutedMouse(a, TestInput::rmUp, {160, 20});
    EXPECT_FALSE(a->MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(events, (QStringList{QStringLiteral("a move 160,20"), QStringLiteral("a up 160,20")}));
    events.clear();
    // Released, the same point reaches b: a's (160,20) is the form's (170,30), which is b's
    // (20,20).
    TestInput::RoutedMouse(a, TestInput::rmMove, {160, 20});
    EXPECT_EQ(events, QStringList{QStringLiteral("b move 20,20")});

    // Code captures without a press and gives the capture up; the loser hears of it.
    events.clear();
    // Capture taken by code, with no button down.
    a->SetMouseCapture(true);
    EXPECT_TRUE(a->MouseCapture());
    TestInput::RoutedMouse(a, TestInput::rmMove, {170, 30});
    EXPECT_EQ(events, QStringList{QStringLiteral("a move 170,30")});
    a->log.clear();
    // SetCapture hands the capture to b and returns the handle that held it; a hears
    // CAPTURECHANGED.
    EXPECT_EQ(SetCapture(b->Handle()), a->Handle());
    EXPECT_FALSE(a->MouseCapture());
    EXPECT_TRUE(b->MouseCapture());
    EXPECT_EQ(a->log, QStringList{QStringLiteral("CAPTURECHANGED")});
    // ReleaseCapture returned true here, while b held the capture.
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_FALSE(b->MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);

    // A capture ends when its control is disabled, hidden or destroyed, and
    // when a modal window or menu opens (a press in progress is cancelled).
    a->SetMouseCapture(true);
    a->SetEnabled(false);
    EXPECT_EQ(GetCapture(), nullptr);
    a->SetEnabled(true);
    a->SetMouseCapture(true);
    a->SetVisible(false);
    EXPECT_EQ(GetCapture(), nullptr);
    a->SetVisible(true);
    events.clear();
    a->log.clear();
    TestInput::RoutedMouse(a, TestInput::rmDown, {10, 10});
    // Opening a modal window during a press cancels it: the control gets CANCELMODE, loses the
    // capture and gets a made-up LUP, whose OnMouseUp carries (-1,-1) rather than a real point.
    Application->ModalStarted();
    Application->ModalFinished();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(a->log, (QStringList{QStringLiteral("LDOWN"), QStringLiteral("CANCELMODE"), QStringLiteral("CAPTURECHANGED"), QStringLiteral("LUP")}));
    EXPECT_EQ(events, QStringList{QStringLiteral("a up -1,-1")});
    // The release of the cancelled press still arrives afterwards.
    TestInput::RoutedMouse(a, TestInput::rmUp, {10, 10});
    // Destroying the capture holder clears the capture, and a later move must find no holder at
    // the freed control.
    b->SetMouseCapture(true);
    delete b;
    EXPECT_EQ(GetCapture(), nullptr);
    TestInput::RoutedMouse(a, TestInput::rmMove, {170, 30});
}

TEST_F(TFormFixture, ARegisteredWindowHandsDragsToItsHandler)
{
    auto* target = new TProbe(form);
    target->SetParent(form);
    form->Show();
    // Two payloads: text, which the handler takes, and data with no text, which it refuses.
    QMimeData text;
    text.setText(QStringLiteral("Gamma"));
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), QByteArray("png"));

    QStringList events;
    // Like a drop target: text is taken (copied), anything else refused.
    auto handler = [&](QEvent* e, TPoint origin) {
        // The event position is relative to origin; adding origin mapped to target's client gives
        // the point in target's client coordinates.
        const TPoint client = target->ScreenToClient(origin);
        if (e->type() == QEvent::DragLeave) {
            events << QStringLiteral("leave");
            return true;
        }
        auto* de = static_cast<QDropEvent*>(e);
        const QPoint p = de->position().toPoint() + QPoint(client.X, client.Y);
        const QString kind = e->type() == QEvent::DragEnter ? QStringLiteral("enter") : e->type() == QEvent::DragMove ? QStringLiteral("move") : QStringLiteral("drop");
        events << QStringLiteral("%1 %2,%3 %4").arg(kind).arg(p.x()).arg(p.y()).arg(de->mimeData()->text());
        if (de->mimeData()->hasText()) {
            de->setDropAction(Qt::CopyAction);
            de->accept();
        } else {
            de->ignore();
        }
        return true;
    };
    // Not registered: the control's window takes no drops.
    EXPECT_FALSE(TestInput::RoutedDrag(target, TestInput::rdEnter, {20, 10}, &text));
    // A null handle is refused, and so is a second registration on a window that already has a
    // handler.
    EXPECT_FALSE(RegisterDragDrop(nullptr, handler));
    ASSERT_TRUE(RegisterDragDrop(target->Handle(), handler));
    EXPECT_FALSE(RegisterDragDrop(target->Handle(), handler));

    // The handler gets the events at the client points where they happen.
    EXPECT_TRUE(TestInput::RoutedDrag(target, TestInput::rdEnter, {20, 10}, &text));
    EXPECT_TRUE(TestInput::RoutedDrag(target, TestInput::rdMove, {30, 15}, &text));
    EXPECT_TRUE(TestInput::RoutedDrag(target, TestInput::rdDrop, {30, 15}, &text));
    // A drag refused where it enters still reaches the handler as it moves and leaves.
    EXPECT_FALSE(TestInput::RoutedDrag(target, TestInput::rdEnter, {5, 5}, &picture));
    EXPECT_FALSE(TestInput::RoutedDrag(target, TestInput::rdMove, {6, 6}, &picture));
    TestInput::RoutedDrag(target, TestInput::rdLeave, {}, &picture);
    EXPECT_EQ(events, (QStringList{QStringLiteral("enter 20,10 Gamma"), QStringLiteral("move 30,15 Gamma"), QStringLiteral("drop 30,15 Gamma"),
                                   QStringLiteral("enter 5,5 "), QStringLiteral("move 6,6 "), QStringLiteral("leave")}));

    // Revoked, the window takes no drops again; a new window starts unregistered.
    EXPECT_TRUE(RevokeDragDrop(target->Handle()));
    EXPECT_FALSE(RevokeDragDrop(target->Handle()));
    events.clear();
    EXPECT_FALSE(TestInput::RoutedDrag(target, TestInput::rdEnter, {20, 10}, &text));
    ASSERT_TRUE(RegisterDragDrop(target->Handle(), handler));
    // The window made again starts unregistered even though the old one had a handler, and the
    // empty event list shows the handler was never called.
    target->RecreateWnd();
    EXPECT_FALSE(TestInput::RoutedDrag(target, TestInput::rdEnter, {20, 10}, &text));
    EXPECT_TRUE(events.isEmpty());

    // A drop that frees the control ends well.
    ASSERT_TRUE(RegisterDragDrop(target->Handle(), [&](QEvent* e, TPoint) {
        if (e->type() == QEvent::Drop)
            delete target;
        e->accept();
        return true;
    }));
    TestInput::RoutedDrag(target, TestInput::rdEnter, {20, 10}, &text);
    TestInput::RoutedDrag(target, TestInput::rdDrop, {20, 10}, &text);
    EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(TFormFixture, KeysReachThePreviewingFormThenTheControlAndAZeroKeyStops)
{
    auto* p = new TProbe(form);
    p->SetParent(form);
    QStringList events;
    form->SetKeyPreview(true);
    // The previewing form zeroes F2, which keeps the key down from the control.
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState s) {
        events << QStringLiteral("form down %1%2").arg(key).arg(s.Contains(ssCtrl) ? " ctrl" : "");
        if (key == VK_F2)
            key = 0;
    };
    form->OnKeyPress = [&](TObject*, QChar& key) { events << QStringLiteral("form press ") + key; };
    p->OnKeyDown = [&](TObject*, Word& key, TShiftState) { events << QStringLiteral("down %1").arg(key); };
    p->OnKeyPress = [&](TObject*, QChar& key) { events << QStringLiteral("press ") + key; };
    p->OnKeyUp = [&](TObject*, Word& key, TShiftState) { events << QStringLiteral("up %1").arg(key); };
    form->Show();
    p->log.clear();

    // 'A' with the text "a", so a character follows the key down.
    TestInput::PressKey(p, 'A', {}, QStringLiteral("a"));
    TestInput::PressKey(p, VK_F2);
    TestInput::PressKey(p, VK_DOWN, ssCtrl);
    // Traced: 'A' goes to the form first, then the control, and its character likewise; F2, zeroed
    // by the form, reaches the control only as its key up (113); Ctrl+Down reaches both with the
    // ctrl flag seen by the form.
    EXPECT_EQ(events, (QStringList{QStringLiteral("form down 65"), QStringLiteral("down 65"), QStringLiteral("form press a"),
                                   QStringLiteral("press a"), QStringLiteral("up 65"), QStringLiteral("form down 113"), QStringLiteral("up 113"),
                                   QStringLiteral("form down 40 ctrl"), QStringLiteral("down 40"), QStringLiteral("up 40")}));
    // The form's preview leaves no entry in the probe's log, so the probe's first message is still
    // the key down; 97 is the character code of 'a'.
    EXPECT_EQ(p->log.first(), QStringLiteral("KEYDOWN:65"));
    EXPECT_TRUE(p->log.contains(QStringLiteral("CHAR:97")));
    // Enter and Backspace type their control characters too.
    events.clear();
    // Return, with no text given, still types its control character.
    TestInput::PressKey(p, VK_RETURN);
    EXPECT_TRUE(events.contains(QStringLiteral("press \r")));
}

TEST_F(TFormFixture, WheelGoesToTheFormFirstWithTheScreenPoint)
{
    auto* p = new TProbe(form);
    p->SetParent(form);
    form->Show();
    QStringList events;
    bool formHandles = true;
    TPoint formPoint;
    // The form records the point it was given and decides through formHandles whether the control
    // hears the wheel at all.
    form->OnMouseWheel = [&](TObject*, TShiftState, Integer delta, TPoint pos, bool& handled) {
        events << QStringLiteral("form %1").arg(delta);
        formPoint = pos;
        handled = formHandles;
    };
    p->OnMouseWheel = [&](TObject*, TShiftState, Integer delta, TPoint, bool& handled) {
        events << QStringLiteral("control %1").arg(delta);
        handled = true;
    };
    TestInput::Wheel(p, 120, {7, 8});
    // The form gets the screen point, equal to the control's (7,8) mapped to screen.
    EXPECT_EQ(formPoint, p->ClientToScreen({7, 8}));
    formHandles = false;
    TestInput::Wheel(p, -120, {7, 8});
    // The first turn is handled by the form and stops there; the second is not, so the control
    // gets it with the same delta.
    EXPECT_EQ(events, (QStringList{QStringLiteral("form 120"), QStringLiteral("form -120"), QStringLiteral("control -120")}));
}

TEST_F(TFormFixture, FocusRunsExitAndEnterInOrder)
{
    auto* a = new TProbe(form);
    a->SetParent(form);
    a->SetTabStop(true);
    auto* b = new TProbe(form);
    b->SetParent(form);
    b->SetTabStop(true);
    // b is placed below a so the two do not overlap.
    b->SetTop(80);
    QStringList events;
    a->OnEnter = [&](TObject*) { events << QStringLiteral("a enter"); };
    a->OnExit = [&](TObject*) { events << QStringLiteral("a exit"); };
    b->OnEnter = [&](TObject*) { events << QStringLiteral("b enter"); };
    b->OnExit = [&](TObject*) { events << QStringLiteral("b exit"); };
    form->Show();  // the first tab stop takes the focus
    EXPECT_EQ(form->ActiveControl(), a);
    b->SetFocus();
    a->SetFocus();
    // a enters when the form is shown; each SetFocus runs the old control's exit before the new
    // one's enter.
    EXPECT_EQ(events, (QStringList{QStringLiteral("a enter"), QStringLiteral("a exit"), QStringLiteral("b enter"), QStringLiteral("b exit"),
                                   QStringLiteral("a enter")}));
    EXPECT_EQ(form->ActiveControl(), a);
    // Tab order decides the walk.
    b->SetTabOrder(0);
    EXPECT_EQ(form->FindNextControl(nullptr, true, true, false), b);
    EXPECT_EQ(form->FindNextControl(b, true, true, false), a);
    b->SetEnabled(false);
    EXPECT_FALSE(b->CanFocus());
    // A disabled b is skipped and the walk wraps round to a itself.
    EXPECT_EQ(form->FindNextControl(a, true, true, false), a);
}

// A control that takes Tab itself, as a grid with tabbing between cells does.
class TTabTaker : public TProbe {
public:
    // Wanting Tab and the arrows keeps the form from using them for moving focus away from this
    // control.
    explicit TTabTaker(TComponent* owner) : TProbe(owner) { FDlgCode = DLGC_WANTTAB | DLGC_WANTARROWS; }
};

TEST_F(TFormFixture, TabWalksTheTabOrderUnlessTheControlTakesIt)
{
    std::vector<TProbe*> p;
    for (int i = 0; i < 3; ++i) {
        // Only the third control takes Tab itself.
        p.push_back(i == 2 ? new TTabTaker(form) : new TProbe(form));
        p[i]->SetParent(form);
        p[i]->SetTabStop(true);
        p[i]->SetTop(i * 60);
    }
    p[1]->SetTabOrder(0);  // order: p1, p0, p2
    form->Show();
    // Showing the form focuses the first control in tab order, p1.
    EXPECT_EQ(form->ActiveControl(), p[1]);
    TestInput::PressKey(p[1], VK_TAB);
    EXPECT_EQ(form->ActiveControl(), p[0]);
    // The form uses Tab to move on, so p1 never sees its key down.
    EXPECT_FALSE(p[1]->log.contains(QStringLiteral("KEYDOWN:9")));
    TestInput::PressKey(p[0], VK_TAB, ssShift);
    EXPECT_EQ(form->ActiveControl(), p[1]);
    // Arrows move among siblings for controls that do not take them.
    TestInput::PressKey(p[1], VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), p[0]);
    TestInput::PressKey(p[0], VK_TAB);
    EXPECT_EQ(form->ActiveControl(), p[2]);
    // p2 takes Tab and Right itself: focus stays and both key downs reach it.
    TestInput::PressKey(p[2], VK_TAB);
    TestInput::PressKey(p[2], VK_RIGHT);
    EXPECT_EQ(form->ActiveControl(), p[2]);
    EXPECT_TRUE(p[2]->log.contains(QStringLiteral("KEYDOWN:9")));
    EXPECT_TRUE(p[2]->log.contains(QStringLiteral("KEYDOWN:39")));
}

// An edit that draws a frame of its own over the Qt widget's face.
class TFramedEdit : public TEdit {
public:
    // The canvas is bound to this control and draws on its face.
    explicit TFramedEdit(TComponent* owner) : TEdit(owner), canvas(this) {}
    TControlCanvas canvas;

protected:
    // Every message but WM_PAINT passes through unchanged.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg != WM_PAINT) {
            TEdit::Dispatch(m);
            return;
        }
        TEdit::Dispatch(m);  // the widget paints itself first
        // The frame is drawn after the widget's own paint, so it lies over the widget's edges.
        canvas.Brush()->SetColor(clRed);
        canvas.FrameRect(ClientRect());
    }
};

TEST_F(TFormFixture, AHandlerDrawsOverAQtWidgetsOwnPaint)
{
    auto* e = new TFramedEdit(form);
    e->SetParent(form);
    e->SetText(QStringLiteral("WWWW"));
    // Checks: the left and right edge pixels on row 5 are the red frame, a pixel inside near the
    // right is white, and over ten dark pixels in columns 2 to 39 come from the text "WWWW".
    const QImage img = GrabControl(e);
    EXPECT_EQ(img.pixelColor(0, 5), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(e->Width() - 1, 5), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(e->Width() - 10, 10), QColor(255, 255, 255));
    int dark = 0;
    for (int x = 2; x < 40; ++x)
        for (int y = 3; y < e->Height() - 3; ++y)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);  // the edit's own text is there
}

// A drop-down list window: no parent, placed in screen coordinates.
class TPopupProbe : public TProbe {
public:
    using TProbe::TProbe;

protected:
    // The style flags are replaced whole by popup and border, so the window has no parent and its
    // bounds are screen coordinates.
    void CreateParams(TCreateParams& p) override
    {
        TProbe::CreateParams(p);
        p.Style = WS_POPUP | WS_BORDER;
    }
};

TEST(ControlModel, APopupWindowShowsWhereItIsPutAndAControlWithoutParentDoesNot)
{
    TPopupProbe popup(nullptr);
    popup.SetBounds(200, 150, 80, 40);
    popup.HandleNeeded();
    // The client origin stands on the screen where the bounds put it.
    EXPECT_TRUE(popup.ClientToScreen({0, 0}) == Point(200, 150));
    QImage img = GrabControl(&popup);
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
    // Hiding and showing the popup again must run through.
    popup.SetVisible(false);
    popup.SetVisible(true);

    // A control with no parent and no popup style gets a window when asked but does not show.
    TProbe lone(nullptr);
    lone.HandleNeeded();
    EXPECT_FALSE(lone.Showing());
    EXPECT_EQ(GrabControl(&lone).pixelColor(10, 10), QColor(255, 0, 0));  // still paints for a grab
}

TEST_F(TFormFixture, EnterAndLeaveFireTheMouseEvents)
{
    // The form is not shown here; entering and leaving still fire the handlers.
    auto* p = new TProbe(form);
    p->SetParent(form);
    QStringList events;
    p->OnMouseEnter = [&](TObject*) { events << QStringLiteral("enter"); };
    p->OnMouseLeave = [&](TObject*) { events << QStringLiteral("leave"); };
    TestInput::MouseEnter(p);
    TestInput::MouseLeave(p);
    EXPECT_EQ(events, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
}

TEST_F(TFormFixture, WindowTimersPostedAndRegisteredMessages)
{
    auto* p = new TProbe(form);
    p->SetParent(form);
    // Timer id 5 every 10 ms on the probe's window; zero would mean it was not set.
    ASSERT_NE(SetTimer(p->Handle(), 5, 10), 0u);
    QElapsedTimer t;
    t.start();
    // The loop pumps messages for up to five seconds until the first tick arrives.
    while (!p->log.contains(QStringLiteral("TIMER:5")) && t.elapsed() < 5000)
        Application->ProcessMessages();
    EXPECT_TRUE(p->log.contains(QStringLiteral("TIMER:5")));
    // Killing works once; the second call finds no timer with that id.
    EXPECT_TRUE(KillTimer(p->Handle(), 5));
    EXPECT_FALSE(KillTimer(p->Handle(), 5));

    const Cardinal id = RegisterWindowMessage(QStringLiteral("GridEditDone"));
    // Registered ids are expected at 0xC000 or above; the same name gives the same id, another
    // name a different one.
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("GridEditDone")), id);
    EXPECT_NE(RegisterWindowMessage(QStringLiteral("DTPShiftFocus")), id);
    p->custom = id;
    p->log.clear();
    // A posted message waits in the queue: the log stays empty until the loop runs, then holds
    // only the custom entry, since MsgName has no label for this id.
    EXPECT_TRUE(PostMessage(p->Handle(), id, 42, 0));
    EXPECT_TRUE(p->log.isEmpty());
    Application->ProcessMessages();
    EXPECT_EQ(p->log, QStringList{QStringLiteral("CUSTOM:42")});
    // WM_NULL sent to the window answers 0.
    EXPECT_EQ(SendMessage(p->Handle(), WM_NULL), 0);
    // A message posted to a window that then goes is dropped.
    EXPECT_TRUE(PostMessage(p->Handle(), id, 43, 0));
    delete p;
    Application->ProcessMessages();
    // Posting to a null handle is refused.
    EXPECT_FALSE(PostMessage(static_cast<HWND>(nullptr), id, 1, 0));
}

// Records on which thread each of its messages arrived.
class TThreadProbe : public TCustomControl {
public:
    // FMsg is the one message this probe handles itself.
    explicit TThreadProbe(TComponent* owner, Cardinal msg) : TCustomControl(owner), FMsg(msg) {}
    std::vector<WPARAM> got;
    bool offThread = false;
    // The message is handled without the base WndProc: it records WParam, notes whether it ran off
    // the application's thread, and answers twice WParam.
    void WndProc(TMessage& m) override
    {
        if (m.Msg == FMsg) {
            got.push_back(m.WParam);
            offThread = offThread || QThread::currentThread() != qApp->thread();
            // Touches the window, as a handler would.
            Invalidate();
            m.Result = LRESULT(m.WParam * 2);
            return;
        }
        TCustomControl::WndProc(m);
    }

private:
    Cardinal FMsg;
};

TEST_F(TFormFixture, MessagesFromAnotherThreadAreHandledOnTheWindowsThread)
{
    const Cardinal msg = RegisterWindowMessage(QStringLiteral("ArvintoWorkerState"));
    auto* p = new TThreadProbe(form, msg);
    p->SetParent(form);
    form->Show();
    const HWND wnd = p->Handle();
    // The worker posts, then sends and waits for the answer, while this
    // thread runs its loop.
    std::atomic<bool> done{false};
    LRESULT answer = 0;
    bool posted = true;
    // The worker posts 1 to 50 and then sends 51; posted stays true only if every post succeeded.
    std::thread worker([&] {
        for (WPARAM i = 1; i <= 50; ++i)
            posted = PostMessage(wnd, msg, i, 0) && posted;
        answer = SendMessage(wnd, msg, 51, 0);
        done = true;
    });
    QElapsedTimer t;
    t.start();
    // This thread pumps messages until the worker is done; the worker's send waits until the
    // message is handled here.
    while (!done && t.elapsed() < 5000)
        Application->ProcessMessages();
    worker.join();
    EXPECT_TRUE(posted);
    // 102 is 51 doubled by the probe's WndProc.
    EXPECT_EQ(answer, 102);
    ASSERT_EQ(p->got.size(), 51u);
    // The posts arrive in order and the sent message after them, all on this thread.
    for (size_t i = 0; i < p->got.size(); ++i)
        EXPECT_EQ(p->got[i], WPARAM(i + 1));
    EXPECT_FALSE(p->offThread);

    // Once the window is gone, the worker's messages go nowhere.
    delete p;
    // Both calls target the freed window: the post is refused and the send answers 0.
    std::thread late([&] {
        posted = PostMessage(wnd, msg, 1, 0);
        answer = SendMessage(wnd, msg, 2, 0);
    });
    late.join();
    Application->ProcessMessages();
    EXPECT_FALSE(posted);
    EXPECT_EQ(answer, 0);
}

// What befell a form: the messages of one kind it received, whether it went.
struct TFormNote {
    // Counts the messages of the id the form was given.
    int Received = 0;
    // Set by the form's destructor; the note outlives the form, so it can be read after the form
    // is freed.
    bool Gone = false;
};
class TNotedForm : public TForm {
public:
    // The note is held by reference, so the caller keeps it alive as long as the form.
    TNotedForm(Cardinal counted, TFormNote& note) : TForm(nullptr), FCounted(counted), FNote(note) {}
    ~TNotedForm() override { FNote.Gone = true; }
    // The count is taken before the form handles the message.
    void WndProc(TMessage& m) override
    {
        if (m.Msg == FCounted)
            ++FNote.Received;
        TForm::WndProc(m);
    }

private:
    Cardinal FCounted;
    TFormNote& FNote;
};

TEST(PostedMessages, AWindowMadeWhereAGoneOneStoodGetsNoneOfItsMessages)
{
    // Skipped where freed addresses are never handed out again, since then no new window can stand
    // where the gone one stood.
    if (!Freed_Addresses_Come_Back)
        GTEST_SKIP() << "freed addresses are held back in this build";
    const Cardinal msg = RegisterWindowMessage(QStringLiteral("ArvintoPostedBeforeGoing"));
    // A form posts to itself from this thread and another, then releases
    // itself (CM_RELEASE); it is freed before the loop comes to them.
    TFormNote leavingNote;
    auto* leaving = new TNotedForm(msg, leavingNote);
    const HWND gone = leaving->Handle();
    // One post from this thread and one from another, both accepted while the form still lives.
    ASSERT_TRUE(PostMessage(gone, msg, 1, 0));
    bool postedThere = false;
    std::thread([&] { postedThere = PostMessage(gone, msg, 2, 0); }).join();
    ASSERT_TRUE(postedThere);
    // Release posts CM_RELEASE, and the form is deleted at once, so three messages for the gone
    // window are still queued.
    leaving->Release();
    delete leaving;

    // New forms until one's window stands where the gone one stood.
    std::vector<std::unique_ptr<TFormNote>> notes;
    std::vector<TNotedForm*> made;
    // Make_Until_At calls the maker until a window's handle equals the gone one; each form gets
    // its own note so every form is checked.
    ASSERT_TRUE(Make_Until_At(gone, [&] {
        notes.push_back(std::make_unique<TFormNote>());
        made.push_back(new TNotedForm(msg, *notes.back()));
        return made.back()->Handle();
    })) << "no window was made at the freed address";
    // Running the loop delivers what is queued; none of it may reach the new forms.
    Application->ProcessMessages();
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(notes[i]->Received, 0) << "a form made later received the gone form's messages";
        EXPECT_FALSE(notes[i]->Gone) << "a form made later was released by the gone form's CM_RELEASE";
        // A form released by a stray CM_RELEASE has freed itself already, so only the others are
        // deleted here.
        if (!notes[i]->Gone)
            delete made[i];
    }
}

TEST_F(TFormFixture, PaintedFaceAndDrawingOutsideAPaintAreGrabbed)
{
    auto* p = new TProbe(form);
    p->SetParent(form);
    p->fill = clRed;
    QImage img = GrabControl(p);
    // The grab is the size of the client, 100 by 50.
    ASSERT_EQ(img.size(), QSize(100, 50));
    EXPECT_EQ(img.pixelColor(50, 25), QColor(255, 0, 0));
    EXPECT_GE(p->paints, 1);

    // Drawn now, shown at the next paint over what Paint draws.
    p->Canvas()->Brush()->SetColor(clBlue);
    p->Canvas()->FillRect(Rect(0, 0, 10, 10));
    img = GrabControl(p);
    // The blue square stays in the corner while the rest keeps Paint's red.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(50, 25), QColor(255, 0, 0));
    // An invalidation drops it: the next paint is Paint's alone.
    p->fill = clLime;
    // Invalidating drops the drawing made outside Paint, so (2,2) now shows the new lime fill.
    p->Invalidate();
    img = GrabControl(p);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 255, 0));
}
} // namespace

// A control whose painting fails: the failure reaches the user in a box,
// the canvas lets go of the painter, and the control paints again and goes
// away cleanly afterwards.
TEST(ControlModel, APaintThatFailsLetsGoOfThePainter)
{
    // Paint sets the brush and saves the canvas state, then throws before filling while Fail is
    // set, so a failure leaves a saved state and an active painter behind.
    struct TFailing : TCustomControl {
        using TCustomControl::TCustomControl;
        bool Fail = true;
        void Paint() override
        {
            Canvas()->Brush()->SetColor(clRed);
            Canvas()->SaveDC();
            if (Fail)
                throw std::runtime_error("no such cell");
            Canvas()->FillRect(TRect(0, 0, Width(), Height()));
        }
    };
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientSize(100, 60);
    auto* c = new TFailing(form.get());
    c->SetParent(form.get());
    c->SetBounds(0, 0, 100, 60);
    form->Show();
    // Recorded boxes are cleared, and IDOK is queued as the answer so the error box returns
    // without anyone clicking.
    DialogSeam::Clear();
    DialogSeam::QueueAnswer(IDOK);
    GrabControl(c);
    ASSERT_FALSE(DialogSeam::Shown().empty());
    // The box shows the exception's text with a full stop added.
    EXPECT_EQ(DialogSeam::Shown().back().Text, QStringLiteral("no such cell."));
    c->Fail = false;
    const QImage shot = GrabControl(c);
    // Red at the centre shows painting works again once Fail is off.
    EXPECT_EQ(QColor(shot.pixel(50, 30)), QColor(Qt::red));
    // Gone right after a failed paint.
    c->Fail = true;
    DialogSeam::QueueAnswer(IDOK);
    GrabControl(c);
    // The form and the control go right after a failed paint.
    form.reset();
}

TEST_F(TFormFixture, AFreedWindowForgetsTheWidgetsRoutedToItAndNoOthers)
{
    // A helper widget routed first to one control, then to another: freeing
    // the first leaves the helper with the second, whose press it still
    // delivers.
    auto* a = new TProbe(form);
    a->SetParent(form);
    auto* b = new TProbe(form);
    b->SetParent(form);
    b->SetBounds(120, 10, 100, 50);
    form->Show();
    // sub is a Qt child of b's widget, so Qt deletes it with b's widget.
    QWidget* sub = new QWidget(TWidgetBridge::Widget(b));
    sub->setGeometry(0, 0, 20, 20);
    sub->show();
    // sub is routed to a and then to b.
    TWidgetBridge::AddSubWidget(a, sub, true);
    TWidgetBridge::AddSubWidget(b, sub, true);
    const QObject* aWidget = TWidgetBridge::Widget(a);
    delete a;
    // Freeing a drops the mapping of a's widget only; sub keeps pointing at b.
    EXPECT_EQ(TWidgetBridge::ControlOf(aWidget), nullptr);
    EXPECT_EQ(TWidgetBridge::ControlOf(sub), b);
    EXPECT_EQ(TWidgetBridge::ControlOf(TWidgetBridge::Widget(b)), b);
    b->log.clear();
    // A press and release sent straight to sub reach b as its own mouse messages.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), sub->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), sub->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &release);
    EXPECT_TRUE(b->log.contains(QStringLiteral("LDOWN")));
    const QObject* bWidget = TWidgetBridge::Widget(b);
    // The raw pointers serve only as keys for ControlOf once their objects are gone.
    const QObject* subGone = sub;
    delete b;
    EXPECT_EQ(TWidgetBridge::ControlOf(bWidget), nullptr);
    // Freeing b takes sub with it and drops both mappings.
    EXPECT_EQ(TWidgetBridge::ControlOf(subGone), nullptr);
}

namespace {

// A control that points at another through FreeNotification and says, when it
// goes, whether it still pointed at it.
class TWatcher : public TCustomControl {
public:
    TWatcher(TComponent* owner, QStringList& log) : TCustomControl(owner), Log(log) {}
    // Logs whether Notification cleared Target before the watcher went.
    ~TWatcher() override { Log << (Target == nullptr ? QStringLiteral("watcher goes, target forgotten") : QStringLiteral("watcher goes, still pointing")); }
    // Records the target and links it by FreeNotification so the watcher hears when it goes.
    void Watch(TControl* c)
    {
        Target = c;
        c->FreeNotification(this);
    }
    TControl* Target = nullptr;
    QStringList& Log;

protected:
    // Only a removal of the watched control clears Target; other notifications pass to the base.
    void Notification(TComponent* c, TOperation op) override
    {
        TCustomControl::Notification(c, op);
        if (op == opRemove && c == Target) {
            Target = nullptr;
            Log << QStringLiteral("target heard");
        }
    }
};

class TNamedButton : public TButton {
public:
    // Names itself for the log; the destructor body logs before the base destructors run, so "free
    // X" comes before the notices its going sends.
    TNamedButton(TComponent* owner, QStringList& log, const QString& name) : TButton(owner), Log(log) { SetName(name); }
    ~TNamedButton() override { Log << QStringLiteral("free ") + Name(); }
    QStringList& Log;
};

} // namespace

TEST(ControlModel, ControlsFreedWithTheirParentGoLastFirstAndWhatPointsAtThemHears)
{
    // Who owns the controls on the panel, and what is freed: the panel alone
    // (its owner lives on) or the whole form.
    struct TCase {
        const char* Name;
        // True when the form, not the panel, owns the watcher and the buttons.
        bool FormOwns;
        // True when the whole form is freed rather than the panel alone.
        bool FreeForm;
    };
    const TCase cases[] = {
        {"the panel owns them, the panel is freed", false, false},
        {"the form owns them, the panel is freed", true, false},
        {"the panel owns them, the form is freed", false, true},
        {"the form owns them, the form is freed", true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList log;
        auto* form = new TForm(nullptr);
        form->SetClientSize(300, 200);
        auto* panel = new TPanel(form);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 300, 200);
        // The static_cast gives both sides of the choice the same type.
        TComponent* owner = c.FormOwns ? static_cast<TComponent*>(form) : panel;
        auto* watcher = new TWatcher(owner, log);
        watcher->SetParent(panel);
        auto* first = new TNamedButton(owner, log, QStringLiteral("First"));
        first->SetParent(panel);
        auto* target = new TNamedButton(owner, log, QStringLiteral("Target"));
        target->SetParent(panel);
        target->SetBounds(0, 40, 60, 20);
        watcher->Watch(target);
        auto* last = new TNamedButton(owner, log, QStringLiteral("Last"));
        last->SetParent(panel);
        last->SetBounds(0, 80, 60, 20);
        form->Show();
        QWidget* window = TWidgetBridge::Widget(form);
        ASSERT_NE(window, nullptr);
        const QPointer<QWidget> targetWidget = TWidgetBridge::Widget(target);
        ASSERT_FALSE(targetWidget.isNull());
        // The target is made the active control, so freeing it must also clear the form's
        // ActiveControl.
        form->SetActiveControl(target);
        // Counts every widget under the form's window before the freeing.
        const qsizetype widgetsBefore = window->findChildren<QWidget*>().size();
        if (c.FreeForm) {
            delete form;
        } else {
            delete panel;
            EXPECT_EQ(form->ControlCount(), 0);
            EXPECT_EQ(form->ComponentCount(), 0);
            // Every window of the panel went with it; the form's stays.
            EXPECT_LT(window->findChildren<QWidget*>().size(), widgetsBefore - 4);
            EXPECT_EQ(form->ActiveControl(), nullptr);
            // The form is shown again and events run with the panel gone.
            form->Show();
            QApplication::processEvents();
            delete form;
        }
        EXPECT_TRUE(targetWidget.isNull());
        // Whoever owns them, the controls go in reverse order of creation: Last, then Target,
        // which the watcher hears, then First, and the watcher, made first, last of all.
        EXPECT_EQ(log, (QStringList{QStringLiteral("free Last"), QStringLiteral("free Target"), QStringLiteral("target heard"),
                                    QStringLiteral("free First"), QStringLiteral("watcher goes, target forgotten")}));
    }
}

namespace {

// A control that frees another when its window goes, as an editor that ends
// when it loses its window does.
class TFreesOnWindowGone : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // The control freed when this one's window is destroyed.
    TControl* Victim = nullptr;

protected:
    void DestroyWnd() override
    {
        // Victim is cleared as it is freed, so a later DestroyWnd, as when a recreated window goes
        // with the form, deletes nothing twice.
        delete std::exchange(Victim, nullptr);
        TCustomControl::DestroyWnd();
    }
};

} // namespace

TEST(ControlModel, AControlFreedWhileItsParentsWindowsGoLeavesTheWalkWhole)
{
    // The roads that take a parent's windows down with its children's: the
    // parent taken off the form, the parent's window made again, the parent
    // freed, the form freed; and the control freed on the way: the one
    // before or the last one.
    enum TRoad { TakenOff, Recreated, PanelFreed, FormFreed };
    // Four roads, each with the freed button before freer in the panel's list (first) or after it
    // (last).
    for (TRoad road : {TakenOff, Recreated, PanelFreed, FormFreed})
        for (bool victimFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << "road " << road << (victimFirst ? ", the first freed" : ", the last freed"));
            auto* form = new TForm(nullptr);
            form->SetClientSize(300, 200);
            auto* panel = new TPanel(form);
            panel->SetParent(form);
            panel->SetBounds(0, 0, 300, 200);
            auto* first = new TButton(form);
            first->SetParent(panel);
            auto* freer = new TFreesOnWindowGone(form);
            freer->SetParent(panel);
            auto* middle = new TButton(form);
            middle->SetParent(panel);
            middle->SetBounds(0, 60, 60, 20);
            auto* last = new TButton(form);
            last->SetParent(panel);
            last->SetBounds(0, 90, 60, 20);
            // kept is whichever outer button is not freed.
            TButton* kept = victimFirst ? last : first;
            freer->Victim = victimFirst ? first : last;
            form->Show();
            const QPointer<QWidget> middleWidget = TWidgetBridge::Widget(middle);
            const QPointer<QWidget> keptWidget = TWidgetBridge::Widget(kept);
            ASSERT_FALSE(middleWidget.isNull());
            ASSERT_FALSE(keptWidget.isNull());
            switch (road) {
            case TakenOff:
                // Taking the panel off destroys its children's windows: three controls remain once
                // the victim is freed, and neither kept nor middle has a window.
                panel->SetParent(nullptr);
                EXPECT_EQ(panel->ControlCount(), 3);
                EXPECT_FALSE(kept->HandleAllocated());
                EXPECT_FALSE(middle->HandleAllocated());
                EXPECT_TRUE(keptWidget.isNull());
                delete panel;
                break;
            case Recreated:
                // Recreating destroys the children's windows, freeing the victim on the way, and
                // makes new ones; kept's old widget is gone while it and middle have fresh
                // windows.
                panel->RecreateWnd();
                EXPECT_EQ(panel->ControlCount(), 3);
                EXPECT_TRUE(keptWidget.isNull());
                EXPECT_TRUE(kept->HandleAllocated());
                EXPECT_TRUE(middle->HandleAllocated());
                EXPECT_NE(TWidgetBridge::Widget(middle), nullptr);
                break;
            case PanelFreed:
                delete panel;
                // The buttons are owned by the form, yet freeing the panel frees them as its
                // children, leaving the form owning nothing.
                EXPECT_EQ(form->ComponentCount(), 0);
                break;
            case FormFreed: break;
            }
            delete form;
            // However the road went, freeing the form leaves no widget of middle or kept.
            EXPECT_TRUE(middleWidget.isNull());
            EXPECT_TRUE(keptWidget.isNull());
        }
}

// A window's client scrolled whole (as a tree scrolls its rows) moves its
// child windows: each child's place follows where it now stands, in
// left-to-right coordinates for a mirrored client, so that the next size
// change keeps it there. A hidden client moves nothing.
TEST_F(TFormFixture, ChildWindowsKeepTheirPlacesThroughAScrollOfTheirParent)
{
    struct TCase {
        const char* Name;
        bool Mirrored;
        bool Shown;
        // Worked: (10,30) moved by (12,-7) is (22,23); mirrored, x moves the other way, 10 - 12 =
        // -2; hidden, it stays at (10,30).
        TPoint Moved;  // the child's place after the scroll by (12, -7)
    };
    const TCase cases[] = {
        {"left to right", false, true, {22, 23}},
        {"mirrored", true, true, {-2, 23}},
        {"hidden", false, false, {10, 30}},
    };
    form->Show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* parent = new TProbe(form);
        parent->SetParent(form);
        parent->SetBounds(0, 0, 200, 150);
        parent->SetMirroredClient(c.Mirrored);
        parent->SetVisible(c.Shown);
        auto* child = new TEdit(form);
        child->SetParent(parent);
        child->SetBounds(10, 30, 60, 20);
        QWidget* shown = TWidgetBridge::Widget(child);
        ASSERT_NE(shown, nullptr);
        // Pending messages are run so the child's widget is in place before the scroll.
        Application->ProcessMessages();
        // The whole client scrolls by (12,-7); the empty rect asks for no clipping region.
        ScrollClientRect(parent, 12, -7, TRect());
        EXPECT_EQ(child->Left(), c.Moved.X);
        EXPECT_EQ(child->Top(), c.Moved.Y);
        // The place it keeps is where it stands, before and after a resize.
        for (Integer width : {60, 80}) {
            child->SetWidth(width);
            TRect at(child->Left(), child->Top(), child->Left() + width, child->Top() + 20);
            if (c.Mirrored)
                at = MirroredRect(parent->ClientWidth(), at);
            EXPECT_EQ(shown->geometry(), QRect(at.Left, at.Top, at.Width(), at.Height())) << width;
        }
        // Freeing the parent frees the child with it.
        delete parent;
    }
}

// Every road that takes a child out of its parent's lists or moves it in
// them, at the front, in the middle and at the end: the children, the tab
// order and the owned components stay in the order they had, less or with
// the child moved, and each child knows its place.
TEST(ControlModel, EveryRoadThatTakesOutOrMovesAChildKeepsTheListsInOrder)
{
    enum TRoad { Freed, Unparented, Reparented, ToFront, ToBack, FirstInTabOrder, OtherOwner };
    const std::pair<TRoad, const char*> roads[] = {
        {Freed, "freed"},
        {Unparented, "taken off its parent"},
        {Reparented, "put on another panel"},
        {ToFront, "brought to the front"},
        {ToBack, "sent to the back"},
        {FirstInTabOrder, "first in the tab order"},
        {OtherOwner, "given to another owner"},
    };
    // Seven children, so positions 0 and 6 are the ends and 1, 3 and 5 fall in the middle.
    constexpr int count = 7;
    for (const auto& [road, name] : roads)
        for (const int at : {0, 1, 3, 5, 6}) {
            SCOPED_TRACE(testing::Message() << name << ", child " << at);
            TForm form(nullptr);
            form.SetClientSize(300, 200);
            auto* panel = new TPanel(&form);
            panel->SetParent(&form);
            panel->SetBounds(0, 0, 150, 200);
            auto* other = new TPanel(&form);
            other->SetParent(&form);
            other->SetBounds(150, 0, 150, 200);
            // Windowed and windowless children in turn.
            std::vector<TControl*> children;
            for (int i = 0; i < count; ++i) {
                // Even positions are buttons, which have windows and tab order; odd ones are
                // labels, which have neither.
                TControl* c = i % 2 == 0 ? static_cast<TControl*>(new TButton(panel)) : new TLabel(panel);
                c->SetParent(panel);
                c->SetBounds(0, i * 20, 60, 18);
                children.push_back(c);
            }
            form.Show();
            TControl* child = children[size_t(at)];
            auto* windowed = dynamic_cast<TWinControl*>(child);
            // Expected lists start in creation order; the tab list holds only the buttons.
            std::vector<TControl*> controls = children, components = children;
            std::vector<TControl*> tabs;
            for (TControl* c : children)
                if (dynamic_cast<TWinControl*>(c))
                    tabs.push_back(c);
            // Removes the moved child from an expected list; the child is always in the list it is
            // taken from.
            auto without = [child](std::vector<TControl*>& list) { list.erase(std::find(list.begin(), list.end(), child)); };
            switch (road) {
            case Freed:
                delete child;
                without(controls);
                without(components);
                if (windowed)
                    without(tabs);
                break;
            case Unparented:
            case Reparented:
                // Leaving the panel takes the child out of its controls and tab order, but the
                // panel still owns it.
                child->SetParent(road == Unparented ? nullptr : other);
                without(controls);
                if (windowed)
                    without(tabs);
                break;
            case ToFront:
                // Brought to the front, a child moves to the end of the controls list; sent to the
                // back, to its start.
                child->BringToFront();
                without(controls);
                controls.push_back(child);
                break;
            case ToBack:
                child->SendToBack();
                without(controls);
                controls.insert(controls.begin(), child);
                break;
            case FirstInTabOrder:
                // A label has no tab order, so this road is skipped for it with nothing checked.
                if (!windowed)
                    continue;
                windowed->SetTabOrder(0);
                without(tabs);
                tabs.insert(tabs.begin(), child);
                break;
            case OtherOwner:
                // Changing the owner moves the child only in the owned components; the controls
                // and the tab order stay as they were.
                panel->RemoveComponent(child);
                other->InsertComponent(child);
                without(components);
                break;
            }
            std::vector<TControl*> seen;
            for (int i = 0; i < panel->ControlCount(); ++i)
                seen.push_back(panel->Controls(i));
            EXPECT_EQ(seen, controls);
            seen.clear();
            for (int i = 0; i < panel->ComponentCount(); ++i) {
                seen.push_back(static_cast<TControl*>(panel->Components(i)));
                // Each component's index must equal its place after the list closed up.
                EXPECT_EQ(panel->Components(i)->ComponentIndex(), i);
            }
            EXPECT_EQ(seen, components);
            // Tab orders stay numbered 0 upward with no gaps, in the expected order.
            for (size_t i = 0; i < tabs.size(); ++i)
                EXPECT_EQ(static_cast<TWinControl*>(tabs[i])->TabOrder(), Integer(i));
            const std::vector<TWinControl*> order = panel->GetTabOrderList();
            EXPECT_EQ(std::vector<TControl*>(order.begin(), order.end()), tabs);
            if (road == Reparented) {
                ASSERT_EQ(other->ControlCount(), 1);
                EXPECT_EQ(other->Controls(0), child);
            }
            if (road == OtherOwner) {
                ASSERT_EQ(other->ComponentCount(), 1);
                EXPECT_EQ(other->Components(0), child);
                EXPECT_EQ(child->ComponentIndex(), 0);
            }
        }
}
