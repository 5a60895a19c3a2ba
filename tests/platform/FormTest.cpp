// Forms: creation through the application, showing, modal runs and their
// results, closing with its questions, resizing, placement; errors no handler
// caught; message boxes and file dialogs through their seam.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <QTimer>
#include <functional>

#include "ScreenRun.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/FormBuild.h"
#include "platform/TestHooks.h"
#include "platform/WidgetBridge.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

// A small dialog: clicking its OK area sets the modal result.
class TDialog : public TForm {
public:
    // The constructor wires every form event to append a word to events, so each test can check
    // both which events ran and their order.
    explicit TDialog(TComponent* owner) : TForm(owner)
    {
        SetCaption(QStringLiteral("Dialog"));
        SetClientSize(200, 100);
        ok = new TCustomControl(this);
        ok->SetParent(this);
        ok->SetBounds(10, 10, 80, 24);
        // Setting a modal result from the click is what ends a ShowModal run;
        // ShowModalReturnsTheResultAButtonSets expects mrOk back from one click.
        ok->OnClick = [this](TObject*) { SetModalResult(mrOk); };
        OnCreate = [this](TObject*) { events << QStringLiteral("create"); };
        OnShow = [this](TObject*) { events << QStringLiteral("show"); };
        OnHide = [this](TObject*) { events << QStringLiteral("hide"); };
        // The handler hands back whatever closeAction holds, so a test can switch a single dialog
        // between hiding on close (caHide) and refusing to close (caNone) without a new subclass.
        OnClose = [this](TObject*, TCloseAction& a) {
            events << QStringLiteral("close");
            a = closeAction;
        };
    }
    TCustomControl* ok;
    QStringList events;
    // caHide is the default, so a close hides the dialog and a modal run can end.
    TCloseAction closeAction = caHide;
};

// CreateForm fills the pointer passed to it. The first form made this way becomes MainForm. The
// form is owned by the application and is not shown, and its creation event has already run once.
TEST(Form, CreateFormRunsTheCreationEventOnceAndTheFirstIsTheMainForm)
{
    TApplication app(nullptr);
    TDialog* first = nullptr;
    TDialog* second = nullptr;
    app.CreateForm(first);
    app.CreateForm(second);
    EXPECT_EQ(app.MainForm(), first);
    EXPECT_EQ(first->events, QStringList{QStringLiteral("create")});
    EXPECT_EQ(first->Owner(), &app);
    EXPECT_FALSE(first->Visible());
    // Only a lower bound is checked, so forms already on the Screen do not upset the count.
    EXPECT_EQ(Screen->FormCount() >= 2, true);
}

// A window whose base and own constructor each build part of it.
class TBaseBuilt : public TForm {
public:
    explicit TBaseBuilt(TComponent* owner) : TForm(owner)
    {
        // Form_Build_Step either runs the lambda now or holds it until the form is built. The base
        // step makes panel, and TBuilt's step needs it.
        Form_Build_Step(this, [this] {
            events << QStringLiteral("base");
            panel = new TCustomControl(this);
            panel->SetParent(this);
        });
        // If OnCreate ran before the build steps, panel would still be null and "create-bare"
        // would be logged. The tests expect "create", so the creation event comes after every
        // step.
        OnCreate = [this](TObject*) { events << (panel ? QStringLiteral("create") : QStringLiteral("create-bare")); };
        OnShow = [this](TObject*) { events << QStringLiteral("show"); };
    }
    TCustomControl* panel = nullptr;
    QStringList events;
};

class TBuilt : public TBaseBuilt {
public:
    explicit TBuilt(TComponent* owner) : TBaseBuilt(owner)
    {
        // This step runs after the base step, so panel exists when ok is parented to it. The log
        // therefore reads "base" then "own".
        Form_Build_Step(this, [this] {
            events << QStringLiteral("own");
            ok = new TCustomControl(this);
            ok->SetParent(panel);
        });
    }
    TCustomControl* ok = nullptr;
};

TEST(Form, APutOffWindowBuildsInConstructorOrderThenRunsItsCreationAtItsFirstShow)
{
    // The same checks run twice: once with the build done at once, once with it held until the
    // first Show.
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred);
        TApplication app(nullptr);
        TBuilt* form = nullptr;
        // Deferral is switched on only around CreateForm and off again at once, so forms made
        // later, including in other tests, are built at once.
        Defer_Form_Build(deferred);
        app.CreateForm(form);
        Defer_Form_Build(false);
        const QStringList made = {QStringLiteral("base"), QStringLiteral("own"), QStringLiteral("create")};
        EXPECT_EQ(form->events, deferred ? QStringList() : made);
        EXPECT_EQ(Form_Built(form), !deferred);
        // One control, not two, because only panel is a direct child of the form; ok sits on
        // panel.
        EXPECT_EQ(form->ControlCount(), deferred ? 0 : 1);

        // With deferral, this first Show runs the held steps and the creation event, then OnShow.
        // Without deferral, only "show" is added. Both end with the same list.
        form->Show();
        EXPECT_EQ(form->events, made + QStringList{QStringLiteral("show")});
        ASSERT_NE(form->ok, nullptr);
        EXPECT_EQ(form->ok->Parent(), form->panel);
        // Hiding and showing again must not rerun the build; "own" stays at one entry.
        form->Hide();
        form->Show();
        EXPECT_EQ(form->events.count(QStringLiteral("own")), 1);
    }
}

// Whatever reaches a waiting window through its variable finds it whole,
// with its creation event run once: a control filled, a call, a copy of the
// pointer. Only Unbuilt leaves it waiting.
TEST(Form, AWindowReachedThroughItsVariableBeforeItsFirstShowIsMadeWhole)
{
    TApplication app(nullptr);
    // var-> and converting var to TBuilt* both finish a waiting form. Unbuilt hands out the raw
    // pointer without building, which is why the checks below use it.
    TFormVar<TBuilt> var;
    const struct {
        const char* road;
        std::function<void()> reach;
    } roads[] = {
        {"a control filled", [&] { var->ok->SetBounds(1, 2, 30, 40); }},
        {"a call", [&] { var->SetCaption(QStringLiteral("Waiting")); }},
        {"a copy of the pointer", [&] { TBuilt* copy = var; copy->ok->SetVisible(false); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        // Each road starts from a fresh waiting form, so each road is the first thing to reach it.
        var = Create_Deferred_Form<TBuilt>(&app);
        ASSERT_FALSE(Form_Built(var.Unbuilt()));
        EXPECT_EQ(var.Unbuilt()->ok, nullptr);
        r.reach();
        EXPECT_TRUE(Form_Built(var.Unbuilt()));
        // Only the first three entries are compared, because a road may add nothing more (none of
        // them shows the form).
        EXPECT_EQ(var.Unbuilt()->events.mid(0, 3), (QStringList{"base", "own", "create"}));
        // Reaching through var again here must find the form already built and must not raise the
        // creation event a second time.
        EXPECT_EQ(var->events.count(QStringLiteral("create")), 1);
        // Deleting through Unbuilt frees the form without reaching through the variable, so
        // nothing gets built on the way out.
        delete var.Unbuilt();
    }
}

// A window freed before its first show leaves nothing behind for a window
// made later, whatever address it gets.
TEST(Form, AWindowFreedUnshownIsForgotten)
{
    TApplication app(nullptr);
    // Eight rounds of freeing and allocating give the allocator chances to put plain at the
    // address unshown just gave up.
    for (int i = 0; i < 8; ++i) {
        Defer_Form_Build(true);
        auto* unshown = new TBuilt(&app);
        Defer_Form_Build(false);
        delete unshown;
        auto* plain = new TBuilt(&app);
        // Deferral is off by now, so plain must be built at once, even at an address once held by
        // a waiting form.
        EXPECT_TRUE(Form_Built(plain));
        EXPECT_NE(plain->ok, nullptr);
        delete plain;
    }
}

// A waiting window whose destructor reaches its own variable and another
// window's through the building road, as the program's windows do at its end.
class TReaching : public TBuilt {
public:
    // Own, Other and Log are references into the test's locals. They must outlive the form,
    // because the destructor reads and writes them.
    TReaching(TComponent* owner, TFormVar<TReaching>& own, TFormVar<TReaching>& other, QStringList& log)
        : TBuilt(owner), Own(own), Other(other), Log(log)
    {
    }
    ~TReaching() override
    {
        // This only compares the variable with this. The test expects that such a comparison
        // builds nothing.
        if (Own == this)
            Own = nullptr;
        // The Unbuilt check skips a neighbour whose variable is already null. The conversion on
        // the next line is the building road, and the counters tell whether it built or was
        // refused.
        if (Other.Unbuilt() != nullptr) {
            TReaching* other = Other;
            Log << (other->ok != nullptr ? QStringLiteral("other made") : QStringLiteral("other waiting"));
        }
        // ok is null exactly when this form's own build step never ran.
        Log << (ok != nullptr ? QStringLiteral("own made") : QStringLiteral("own waiting"));
    }
    TFormVar<TReaching>& Own;
    TFormVar<TReaching>& Other;
    QStringList& Log;
};

// Freeing the program's windows makes none of them: a destructor that
// compares its own variable builds nothing, and one that reaches a window
// still waiting finds it as it stands (each is going before the first goes).
// A window deleted on its own is not going for its neighbours: reaching one
// of them still makes it.
TEST(Form, WindowsFreedUnshownAreNotMadeByWhatTheirDestructorsReach)
{
    // Each road frees the two forms a different way. log is the expected destructor output, and
    // made and refused are the expected rises in Form_Builds_Made and Form_Builds_Refused.
    const struct {
        const char* road;
        std::function<void(TComponent*& owner, TReaching* first)> free;
        QStringList log;
        int made;
        int refused;
    } roads[] = {
        {"the application's end",
         [](TComponent*& owner, TReaching*) {
             delete owner;
             owner = nullptr;
         },
         {"other waiting", "own waiting", "own waiting"}, 0, 1},
        {"the program's Finalize",
         [](TComponent*& owner, TReaching*) { static_cast<TApplication*>(owner)->Finalize(); },
         {"other waiting", "own waiting", "own waiting"}, 0, 1},
        {"an owner freeing what it owns", [](TComponent*& owner, TReaching*) { owner->DestroyComponents(); },
         {"other waiting", "own waiting", "own waiting"}, 0, 1},
        {"the first deleted alone, then the second",
         [](TComponent*&, TReaching* first) { delete first; }, {"other made", "own waiting", "own made"}, 1, 0},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        TFormVar<TReaching> first;
        TFormVar<TReaching> second;
        QStringList log;
        // owner is held as a TComponent* reference target so a road can delete it and null it. The
        // delete at the loop's end is then a delete of null.
        TComponent* owner = new TApplication(nullptr);
        Defer_Form_Build(true);
        // Each form gets references to both variables before it is assigned to its own. It can
        // therefore reach either variable once the pair exists.
        first = new TReaching(owner, first, second, log);
        second = new TReaching(owner, second, first, log);
        Defer_Form_Build(false);
        // The counters are global, so they are read before freeing and only the differences are
        // checked.
        const int made = Form_Builds_Made();
        const int refused = Form_Builds_Refused();
        r.free(owner, first.Unbuilt());
        // Only the last road leaves second alive here; in the other roads its destructor has
        // already nulled the variable.
        if (second.Unbuilt() != nullptr)
            delete second.Unbuilt();
        EXPECT_EQ(log, r.log);
        EXPECT_EQ(first.Unbuilt(), nullptr);
        EXPECT_EQ(second.Unbuilt(), nullptr);
        EXPECT_EQ(Form_Builds_Made() - made, r.made);
        EXPECT_EQ(Form_Builds_Refused() - refused, r.refused);
        delete owner;
    }
}

TEST(Form, ShowModalReturnsTheResultAButtonSets)
{
    TDialog dlg(nullptr);
    // The dialog is not made through CreateForm, so AfterConstruction is called here; the expected
    // events list shows its leading "create".
    dlg.AfterConstruction();
    // ShowModal runs its own event loop. A zero-delay timer fires inside that loop, so the click
    // lands while the dialog is modal.
    QTimer::singleShot(0, [&] { TestInput::Click(dlg.ok); });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_FALSE(dlg.Visible());
    EXPECT_FALSE(dlg.Modal());
    // The close question comes before hiding: "close" is logged ahead of "hide".
    EXPECT_EQ(dlg.events, (QStringList{QStringLiteral("create"), QStringLiteral("show"), QStringLiteral("close"), QStringLiteral("hide")}));
    // Shown again, it starts with no result.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dlg.ModalResult(), mrNone);
        // With no result set, closing ends the run with mrCancel.
        dlg.Close();
    });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

TEST(Form, CloseQueryAndCloseActionCanKeepAModalFormOpen)
{
    TDialog dlg(nullptr);
    bool allow = false;
    int asked = 0;
    // Every attempt to end the run asks OnCloseQuery; the final count of 3 shows each
    // SetModalResult below asked once.
    dlg.OnCloseQuery = [&](TObject*, bool& can) {
        ++asked;
        can = allow;
    };
    // Each nested timer runs only after the previous step has been handled inside the modal loop,
    // so each check sees the outcome of the step before it.
    QTimer::singleShot(0, [&] {
        dlg.SetModalResult(mrOk);  // refused: stays open
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(dlg.Visible());
            // A refused close clears the result back to mrNone rather than keeping mrOk.
            EXPECT_EQ(dlg.ModalResult(), mrNone);
            allow = true;
            dlg.closeAction = caNone;
            dlg.SetModalResult(mrOk);  // refused by OnClose
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(dlg.Visible());
                dlg.closeAction = caHide;
                // The query allows and OnClose hides this time, so the run ends with mrCancel, the
                // last result set.
                dlg.SetModalResult(mrCancel);
            });
        });
    });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_EQ(asked, 3);
}

TEST(Form, ClosingTheWindowEndsAModalRunWithCancel)
{
    TDialog dlg(nullptr);
    // Perform sends the close message straight to the form, as the window's close button would. No
    // result is set, so the run ends with mrCancel.
    QTimer::singleShot(0, [&] { dlg.Perform(WM_CLOSE); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

TEST(Form, ClientSizeBorderAndCentredPlacement)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetClientSize(694, 440);
    EXPECT_EQ(form.ClientWidth(), 694);
    EXPECT_EQ(form.ClientHeight(), 440);
    // A bsSingle border adds a frame, so the whole width exceeds the client width.
    EXPECT_GT(form.Width(), 694);
    form.SetPosition(poScreenCenter);
    form.Show();
    const TRect area = Screen->WorkAreaRect();
    // The tolerance of 1 covers halving odd widths in integer arithmetic.
    EXPECT_NEAR(form.Left() + form.Width() / 2, area.Left + area.Width() / 2, 1);
    EXPECT_NEAR(form.Top() + form.Height() / 2, area.Top + area.Height() / 2, 1);
    // Dropping the border keeps the client size and shrinks the whole window to it.
    form.SetBorderStyle(bsNone);
    EXPECT_EQ(form.ClientWidth(), 694);
    EXPECT_EQ(form.Width(), 694);
}

TEST(Form, EveryWindowShowsInsideTheScreenMovedFirstThenSizedDown)
{
    // A laptop's screen of 1280 x 800.
    if (!testsupport::OnScreenOf(1280, 800))
        return;
    const TRect area = Screen->WorkAreaRect();
    // The bounds column holds client sizes, and the shown column holds whole windows. From the
    // table, every bordered style used here adds 16 to the width and 39 to the height.
    ASSERT_EQ(area, Bounds(0, 0, 1280, 800));
    struct {
        const char* name;
        TBorderStyle border;
        TPosition position;
        TRect bounds;  // left, top, client width, client height
        TRect shown;   // left, top, width, height of the whole window
    } cases[] = {
        {"too wide, centred", bsSizeable, poScreenCenter, Bounds(0, 0, 1305, 337), Bounds(0, 212, 1280, 376)},
        {"fixed, past the right edge", bsSingle, poDesigned, Bounds(1000, 100, 400, 300), Bounds(864, 100, 416, 339)},
        {"left of and below the screen", bsDialog, poDesigned, Bounds(-50, 700, 300, 200), Bounds(0, 561, 316, 239)},
        {"taller than the screen", bsSizeable, poDesigned, Bounds(100, 10, 400, 900), Bounds(100, 0, 416, 800)},
        {"larger both ways", bsSingle, poDesigned, Bounds(300, 300, 1400, 900), Bounds(0, 0, 1280, 800)},
        {"borderless, past the corner", bsNone, poDesigned, Bounds(1200, 780, 200, 100), Bounds(1080, 700, 200, 100)},
        {"already inside", bsSingle, poDesigned, Bounds(10, 20, 300, 200), Bounds(10, 20, 316, 239)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        form.SetBorderStyle(c.border);
        form.SetPosition(c.position);
        form.SetLeft(c.bounds.Left);
        form.SetTop(c.bounds.Top);
        form.SetClientSize(c.bounds.Width(), c.bounds.Height());
        form.Show();
        EXPECT_EQ(form.BoundsRect(), c.shown);
        // The underlying widget sits at the whole window's corner but has the client's size.
        EXPECT_EQ(TWidgetBridge::Widget(&form)->pos(), QPoint(c.shown.Left, c.shown.Top));
        EXPECT_EQ(TWidgetBridge::Widget(&form)->size(), QSize(form.ClientWidth(), form.ClientHeight()));
        // Every showing: moved off the screen while hidden, it comes back.
        form.Hide();
        // Placing the window off screen while hidden is undone at the next Show, which clamps it
        // again.
        form.SetLeft(-400);
        form.Show();
        EXPECT_EQ(form.Left(), 0);
        EXPECT_LE(form.BoundsRect().Right, area.Right);
        form.Hide();
    }
    // What OnShow makes of the window counts.
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    // OnShow widens the client past the screen. The clamp happens after OnShow, so the window ends
    // at left 0 and 1280 wide.
    form.OnShow = [&](TObject*) { form.SetClientWidth(1500); };
    form.Show();
    EXPECT_EQ(form.BoundsRect(), Bounds(0, form.Top(), 1280, form.Height()));
}

TEST(Form, AWindowSizedDownLaysOutItsControlsForTheSizeItGotOrScrollsThem)
{
    // A screen of 640 x 480 and windows 800 wide: a button at the left,
    // another at the far right, anchored to the right edge or not, the left
    // one as wide as given.
    if (!testsupport::OnScreenOf(640, 480))
        return;
    const struct {
        const char* name;
        bool anchored;
        Integer left_width;
        bool scrolls;
    } cases[] = {
        {"anchored: follows the right edge", true, 100, false},
        {"not anchored: cut off, so the window scrolls", false, 100, true},
        {"anchored onto its neighbour: the window scrolls", true, 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        form.SetBorderStyle(bsSingle);
        form.SetClientSize(800, 300);
        auto* left = new TButton(&form);
        left->SetParent(&form);
        left->SetBounds(8, 8, c.left_width, 30);
        auto* right = new TButton(&form);
        right->SetParent(&form);
        // The right button leaves an 8-pixel margin on an 800-wide client (800 - 692 - 100). An
        // anchored copy keeps that margin, so its Left becomes ClientWidth - 108.
        right->SetBounds(692, 8, 100, 30);
        int clicks = 0;
        right->OnClick = [&](TObject*) { ++clicks; };
        if (c.anchored)
            right->SetAnchors(akTop | akRight);
        // Shown twice: the second showing starts again from the window's own size.
        for (int show = 0; show < 2; ++show) {
            SCOPED_TRACE(show);
            form.Show();
            Application->ProcessMessages();
            EXPECT_LE(form.BoundsRect().Right, 640);
            QWidget* window = TWidgetBridge::Widget(&form);
            // A direct-child QScrollArea exists only when the form could not fit its controls and
            // switched to scrolling.
            QScrollArea* area = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_EQ(area != nullptr, c.scrolls);
            EXPECT_EQ(left->BoundsRect(), Bounds(8, 8, c.left_width, 30));
            if (!c.scrolls) {
                EXPECT_EQ(right->Left(), form.ClientWidth() - 108);
                // Anchored and not overlapping, the button stays wholly inside the shrunken
                // window.
                EXPECT_TRUE(window->rect().contains(TWidgetBridge::Widget(right)->geometry()));
            } else {
                // Laid out as for the window's own size, on a surface that size.
                EXPECT_EQ(right->Left(), 692);
                // When scrolling, the controls keep their 800 x 300 layout on a surface of that
                // size, and the window shows part of it.
                EXPECT_EQ(area->widget()->size(), QSize(800, 300));
                // The user scrolls to the right and clicks the button there.
                area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
                // Down and up are routed through the scrolled surface at a point inside the
                // button, with messages processed between them. Each showing adds one click, so
                // clicks equals show + 1.
                TestInput::RoutedMouse(right, TestInput::rmDown, {50, 15});
                Application->ProcessMessages();
                TestInput::RoutedMouse(right, TestInput::rmUp, {50, 15});
                EXPECT_EQ(clicks, show + 1);
                // Focus on the left button scrolls it into view.
                left->SetFocus();
                // A value of 8 or less means the left button, at x 8, is back in view.
                EXPECT_LE(area->horizontalScrollBar()->value(), 8);
            }
            form.Hide();
        }
    }
}

TEST(Form, OnResizeMayPutTheWidthBack)
{
    TForm form(nullptr);
    form.SetClientSize(460, 700);
    int resizes = 0;
    // OnResize puts the width back to 460. After SetClientSize(600, 500), only the height change
    // survives.
    form.OnResize = [&](TObject*) {
        ++resizes;
        form.SetClientWidth(460);
    };
    form.Show();
    form.SetClientSize(600, 500);
    EXPECT_EQ(form.ClientWidth(), 460);
    EXPECT_EQ(form.ClientHeight(), 500);
    // Only "at least once" is checked, because a single size change may raise more than one
    // resize.
    EXPECT_GE(resizes, 1);
}

TEST(Form, AnErrorNoHandlerCaughtShowsAnErrorBoxAndTheProgramGoesOn)
{
    TDialog dlg(nullptr);
    // The exception leaves OnClick uncaught. The application turns it into an error box, and the
    // box's text gains a closing full stop.
    dlg.ok->OnClick = [](TObject*) { throw std::runtime_error("File not well-formed"); };
    dlg.Show();
    // The answer is queued before the click because the box is raised during the click.
    DialogSeam::QueueAnswer(IDOK);
    TestInput::Click(dlg.ok);
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_EQ(DialogSeam::Shown()[0].Text, QStringLiteral("File not well-formed."));
    // Only the icon bits of the flags are compared.
    EXPECT_EQ(DialogSeam::Shown()[0].Flags & MB_ICONMASK, MB_ICONERROR);
    // Still working.
    dlg.ok->OnClick = [&](TObject*) { dlg.SetTag(1); };
    TestInput::Click(dlg.ok);
    // Tag is set only if the second handler runs, which shows the dialog still takes clicks after
    // the error.
    EXPECT_EQ(dlg.Tag(), 1);
}

TEST(Form, ReleaseFreesTheFormAfterTheCurrentMessage)
{
    auto* dlg = new TDialog(nullptr);
    bool gone = false;
    // gone is set only when the dialog is destroyed. The test never deletes it itself, so Release
    // must be what frees it.
    dlg->OnDestroy = [&](TObject*) { gone = true; };
    dlg->AfterConstruction();
    dlg->ok->OnClick = [dlg](TObject*) { dlg->Release(); };
    dlg->Show();
    TestInput::Click(dlg->ok);
    // Release asked for from inside the click handler has not freed the dialog yet; it goes only
    // once pending messages are processed.
    EXPECT_FALSE(gone);
    Application->ProcessMessages();
    EXPECT_TRUE(gone);
}

TEST(Dialogs, MessageBoxesTakeQueuedAnswersAndRecordWhatTheyShowed)
{
    struct TCase {
        Integer answer;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        Cardinal flags;
        QString caption;
    };
    const TCase cases[] = {
        {mrOk, mtError, mbOK, MB_OK | MB_ICONERROR, QStringLiteral("Error")},
        {mrYes, mtConfirmation, mbYesNo, MB_YESNO | MB_ICONQUESTION, QStringLiteral("Confirm")},
        {mrNo, mtWarning, mbYesNo, MB_YESNO | MB_ICONWARNING, QStringLiteral("Warning")},
        {mrCancel, mtConfirmation, mbYesNoCancel, MB_YESNOCANCEL | MB_ICONQUESTION, QStringLiteral("Confirm")},
        {mrOk, mtInformation, mbOK, MB_OK | MB_ICONINFORMATION, QStringLiteral("Information")},
    };
    for (const TCase& c : cases) {
        // Clearing before each case makes Shown()[0] this case's box.
        DialogSeam::Clear();
        DialogSeam::QueueAnswer(c.answer);
        // Each case pairs a dialog type with its icon flag and caption, and a button set with its
        // MB_ button flags. The queued answer is what MessageDlg returns.
        EXPECT_EQ(MessageDlg(QStringLiteral("Are you sure to delete the Row number 3"), c.type, c.buttons), c.answer);
        ASSERT_EQ(DialogSeam::Shown().size(), 1u);
        EXPECT_EQ(DialogSeam::Shown()[0].Flags, c.flags);
        EXPECT_EQ(DialogSeam::Shown()[0].Caption, c.caption);
        EXPECT_TRUE(DialogSeam::Shown()[0].Answered);
    }
    DialogSeam::QueueAnswer(IDYES);
    EXPECT_EQ(Application->MessageBox(QStringLiteral("Overwrite?"), QStringLiteral("EDE"), MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(DialogSeam::Shown().back().Caption, QStringLiteral("EDE"));
    // Every answer queued in this test has been taken by a box.
    EXPECT_EQ(DialogSeam::PendingAnswers(), 0);
}

TEST(Dialogs, AnUnansweredBoxFailsAtOnceWithItsCancelAnswer)
{
    std::vector<TShownDialog> reported;
    // The handler records unanswered boxes instead of failing, so each unanswered case below can
    // be counted.
    DialogSeam::SetUnansweredHandler([&](const TShownDialog& d) { reported.push_back(d); });
    // Unanswered, each box falls back to its cancel answer: mrNo for Yes/No, IDCANCEL for
    // Yes/No/Cancel, IDOK for a box with only OK.
    EXPECT_EQ(MessageDlg(QStringLiteral("Nobody answers"), mtWarning, mbYesNo), mrNo);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QStringLiteral("c"), MB_YESNOCANCEL), IDCANCEL);
    // An answer the box does not offer counts as unanswered too.
    DialogSeam::QueueAnswer(IDYES);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("only OK"), QStringLiteral("c"), MB_OK), IDOK);
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    // A handler that adds a test failure is put back, so an unanswered box elsewhere is not
    // silently accepted.
    DialogSeam::SetUnansweredHandler([](const TShownDialog& d) { ADD_FAILURE() << "unanswered " << d.Text.toStdString(); });
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0].Text, QStringLiteral("Nobody answers"));
    // The open dialog's Execute returning false is the fourth report.
    EXPECT_EQ(reported[3].Kind, TShownDialog::OpenDialog);
}

TEST(Dialogs, FileDialogsReturnQueuedNamesWithTheDefaultExtension)
{
    TSaveDialog save(nullptr);
    save.SetFilter(QStringLiteral("Generic Station Description (*.gsd)|*.gsd"));
    save.SetDefaultExt(QStringLiteral("gsd"));
    save.SetInitialDir(QStringLiteral("/tmp/proj"));
    DialogSeam::QueueFileName(QStringLiteral("station"));
    ASSERT_TRUE(save.Execute());
    // A bare name is joined to InitialDir and given DefaultExt: "station" becomes
    // "/tmp/proj/station.gsd".
    EXPECT_EQ(save.FileName(), QStringLiteral("/tmp/proj/station.gsd"));
    DialogSeam::QueueFileName(QStringLiteral("/data/out.txt"));
    ASSERT_TRUE(save.Execute());
    // A full path that already has an extension comes back unchanged.
    EXPECT_EQ(save.FileName(), QStringLiteral("/data/out.txt"));
    DialogSeam::QueueCancel();
    EXPECT_FALSE(save.Execute());
    // A cancelled run returns false and leaves the last chosen name in place.
    EXPECT_EQ(save.FileName(), QStringLiteral("/data/out.txt"));
    ASSERT_EQ(DialogSeam::Shown().size(), 3u);
    EXPECT_EQ(DialogSeam::Shown()[0].Kind, TShownDialog::SaveDialog);
    EXPECT_EQ(DialogSeam::Shown()[0].Filter, QStringLiteral("Generic Station Description (*.gsd)|*.gsd"));
    EXPECT_EQ(DialogSeam::Shown()[0].InitialDir, QStringLiteral("/tmp/proj"));
    // The cancelled run is recorded with Result 0.
    EXPECT_EQ(DialogSeam::Shown()[2].Result, 0);
}

} // namespace
