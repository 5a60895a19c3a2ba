// Standard controls driven as a user works them: typing with key filters,
// picking from lists, clicking boxes and buttons, and what they paint.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <functional>
#include <vector>

#include <QScreen>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include "Keys.h"
#include "Screenshot.h"
#include "platform/Clipboard.h"
#include "platform/Bitmap.h"
#include "platform/Buttons.h"
#include "platform/Canvas.h"
#include "platform/CategoryPanel.h"
#include "platform/ExtCtrls.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/HintWindow.h"
#include "platform/MaskEdit.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/WidgetBridge.h"
#include "platform/TestHooks.h"
#include "platform/Timer.h"

namespace {

// Fixture for tests that need a live window: SetUp makes a fresh 400 x 300 form and shows it
// before the test body runs, and TearDown deletes it. Tests that must set up controls before any
// window exists use a plain TEST with their own TForm instead.
struct TShownForm : ::testing::Test {
    TForm* form = nullptr;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(400, 300);
        form->Show();
    }
    void TearDown() override { delete form; }
    // Creates a control with the form as owner and parent and moves only its top-left corner to
    // (l, t), so its width and height stay at the control's defaults until a test calls SetBounds.
    template <class T>
    T* Add(Integer l, Integer t)
    {
        auto* c = new T(form);
        c->SetParent(form);
        c->SetLeft(l);
        c->SetTop(t);
        return c;
    }
};

// Colours that count as "text drawn here": clearly darker than the background.
int DarkPixels(const QImage& img)
{
    // Counts pixels whose qGray value is below 100 on the 0 to 255 scale. White and light grey
    // fall above that line, so a control showing only greyed text gives 0; navy text, with a qGray
    // of about 20, counts.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++n;
    return n;
}

// The key filter rejects a character by setting it to QChar(0). Typing "1a2b3" therefore keeps
// "123", and only the three digits that got through raise OnChange.
TEST_F(TShownForm, EditTypesThroughKeyFiltersAndReportsChanges)
{
    auto* e = Add<TEdit>(10, 10);
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    // A per-key filter: digits and Backspace only.
    e->OnKeyPress = [](TObject*, QChar& key) {
        // Backspace comes through as '\b' and must pass the filter too, or the VK_BACK press below
        // would be cancelled and the text would stay "123".
        if (!key.isDigit() && key != u'\b')
            key = QChar(0);
    };
    e->SetFocus();
    TestInput::TypeText(e, QStringLiteral("1a2b3"));
    EXPECT_EQ(e->Text(), QStringLiteral("123"));
    // Five keys but three changes: each rejected letter leaves the text unchanged and raises
    // nothing.
    EXPECT_EQ(changes, 3);
    TestInput::PressKey(e, VK_BACK);
    EXPECT_EQ(e->Text(), QStringLiteral("12"));
    EXPECT_TRUE(e->Modified());

    e->SetText(QStringLiteral("99"));
    // Backspace made it 4, and SetText from code counts as a change as well, making 5; the edit
    // does not tell code changes apart from typed ones.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(e->Text(), QStringLiteral("99"));
}

// Case and length limits apply to both roads: typed "ab12cd" stops at four characters and is
// upper-cased to "AB12", and SetText("abcdef") is cut and upper-cased to "ABCD" in the same way.
TEST_F(TShownForm, EditCaseLengthReadOnlyAndPassword)
{
    auto* e = Add<TEdit>(10, 10);
    e->SetCharCase(ecUpperCase);
    e->SetMaxLength(4);
    TestInput::TypeText(e, QStringLiteral("ab12cd"));
    EXPECT_EQ(e->Text(), QStringLiteral("AB12"));
    e->SetText(QStringLiteral("abcdef"));
    EXPECT_EQ(e->Text(), QStringLiteral("ABCD"));
    // Once read-only, typing leaves the text as it was.
    e->SetReadOnly(true);
    TestInput::TypeText(e, QStringLiteral("x"));
    EXPECT_EQ(e->Text(), QStringLiteral("ABCD"));

    // With a password character set, Text still returns the real characters; only the painted
    // window shows the mask character, which the screenshot records.
    auto* pw = Add<TEdit>(10, 40);
    pw->SetPasswordChar(u'*');
    pw->SetText(QStringLiteral("secret"));
    EXPECT_EQ(pw->Text(), QStringLiteral("secret"));
    testsupport::SaveScreenshot(GrabControl(pw), QStringLiteral("TEdit-password"));
}

// Six ways of putting "aB" into an edit run in both upper- and lower-case mode, twelve runs in
// all, each on a new edit that is deleted at the end so the next starts at the same place.
TEST_F(TShownForm, EditCaseAppliesToEveryRoadTextTakesIntoTheEdit)
{
    // Each road puts "ab" (or "aB") between "x" and "y" of an edit in upper
    // and in lower case; what the edit then holds is in its case, the caret
    // behind what came in.
    struct TRoad {
        const char* what;
        std::function<void(TEdit*)> put;
        bool caretAfter = true;  // a menu gives the focus back (the edit selects all); a drop selects
    };
    // Opens the edit's own context menu and triggers the entry whose caption, with accelerator
    // ampersands removed, begins with "Paste". An ASSERT inside this lambda only leaves the
    // lambda, so the checks that follow the call still run and report.
    const auto menuPaste = [](TEdit* e) {
        TestInput::ContextMenu(e);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the edit shows its own menu";
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&').startsWith(QStringLiteral("Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // The menu is closed after the action runs so the next road does not find a popup still
        // active.
        menu->close();
    };
    const TRoad roads[] = {
        {"typed keys", [](TEdit*) { keys::Type(QStringLiteral("aB")); }},
        {"input method", [](TEdit*) { EXPECT_TRUE(TestInput::FocusCommitText(QStringLiteral("aB"))); }},
        {"Ctrl+V", [](TEdit*) { keys::Press(Word('V'), ssCtrl, QStringLiteral("\x16")); }},
        {"the edit's menu", menuPaste, false},
        {"a drop", [](TEdit* e) {
             QMimeData data;
             data.setText(QStringLiteral("aB"));
             // Between the x and the y: the drop lands where the pointer is.
             const TPoint at{Integer(LOWORD(std::uintptr_t(e->Perform(EM_POSFROMCHAR, 1)))) - 1, e->Height() / 2};
             // Enter, move and drop are sent in the order a real drag produces; only the drop's
             // result is checked, since the drop is where text is inserted.
             TestInput::RoutedDrag(e, TestInput::rdEnter, at, &data);
             TestInput::RoutedDrag(e, TestInput::rdMove, at, &data);
             EXPECT_TRUE(TestInput::RoutedDrag(e, TestInput::rdDrop, at, &data));
         }, false},
        {"code", [](TEdit* e) { e->SetSelText(QStringLiteral("aB")); }},
    };
    // Each case starts from "xY" so the case mode is seen to apply to code-set text as well: upper
    // case turns it into "XY", lower case into "xy".
    for (TEditCharCase charCase : {ecUpperCase, ecLowerCase}) {
        for (const TRoad& road : roads) {
            SCOPED_TRACE(std::string(road.what) + (charCase == ecUpperCase ? ", upper case" : ", lower case"));
            auto* e = Add<TEdit>(10, 10);
            e->SetCharCase(charCase);
            e->SetText(QStringLiteral("xY"));
            const QString xy = charCase == ecUpperCase ? QStringLiteral("XY") : QStringLiteral("xy");
            EXPECT_EQ(e->Text(), xy);
            // Keys and input-method text go to the focused widget of the active window, so both
            // are set before every road.
            TestInput::ActivateWindow(form);
            e->SetFocus();
            // The caret sits after the first character so whatever comes in lands between "x" and
            // "y".
            e->SetSelStart(1);
            // The clipboard is filled for the paste roads; the other roads never read it.
            Clipboard()->SetAsText(QStringLiteral("aB"));
            Integer changes = 0;
            // OnChange is attached only now so the SetText above is not counted and the tally
            // holds just the road's own changes.
            e->OnChange = [&](TObject*) { ++changes; };
            road.put(e);
            keys::Turn();
            const QString ab = charCase == ecUpperCase ? QStringLiteral("AB") : QStringLiteral("ab");
            // For upper case this expects "X" + "AB" + "Y" = "XABY", for lower case "xaby"; the
            // incoming "aB" is converted whatever road it took.
            EXPECT_EQ(e->Text(), xy.left(1) + ab + xy.mid(1));
            EXPECT_EQ(TWidgetBridge::WidgetAs<QLineEdit>(e)->text(), e->Text()) << "the window shows what the edit holds";
            // At least one change, not exactly one: a road may raise more than one change on its
            // way in.
            EXPECT_GE(changes, 1);
            if (road.caretAfter)
                EXPECT_EQ(e->SelStart(), 3);
            delete e;
        }
    }
}

// Text and selection set before the form is shown must survive the window being made: "hello" with
// 3 characters selected from index 1 gives "ell", replaced by "ipp" gives "hippo".
TEST(StdControls, EditConfiguredWithoutAWindowKeepsItsStateWhenShown)
{
    TForm form(nullptr);
    auto* e = new TEdit(&form);
    e->SetParent(&form);
    e->SetText(QStringLiteral("hello"));
    e->SetSelStart(1);
    e->SetSelLength(3);
    EXPECT_EQ(e->SelText(), QStringLiteral("ell"));
    e->SetSelText(QStringLiteral("ipp"));
    EXPECT_EQ(e->Text(), QStringLiteral("hippo"));
    form.Show();
    EXPECT_EQ(e->Text(), QStringLiteral("hippo"));
    // End then "s" checks that the made window holds both the text and a working caret: "hippo"
    // becomes "hippos".
    TestInput::PressKey(e, VK_END);
    TestInput::TypeText(e, QStringLiteral("s"));
    EXPECT_EQ(e->Text(), QStringLiteral("hippos"));
}

TEST_F(TShownForm, ComboBoxPicksFireSelectOrChangeButSettingsDoNot)
{
    auto* cb = Add<TComboBox>(10, 10);
    cb->SetStyle(csDropDownList);
    // The tags are plain objects kept beside each entry; Objects(ItemIndex()) must return the
    // second one's address after the pick.
    TObject tag1, tag2;
    cb->Items()->AddObject(QStringLiteral("BACnet/IP"), &tag1);
    cb->Items()->AddObject(QStringLiteral("BACnet MS/TP"), &tag2);
    QStringList events;
    cb->OnChange = [&](TObject*) { events << QStringLiteral("change %1").arg(cb->ItemIndex()); };
    // Picking by code raises no OnChange, so the event list is still empty.
    cb->SetItemIndex(0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(cb->Text(), QStringLiteral("BACnet/IP"));
    // The Down key moves from entry 0 to entry 1 and reports that pick through OnChange.
    TestInput::PressKey(cb, VK_DOWN);
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(cb->Items()->Objects(cb->ItemIndex()), &tag2);
    EXPECT_EQ(events, QStringList{QStringLiteral("change 1")});
    // With OnSelect assigned, the Up key adds exactly one event, "select 0", and no change event,
    // so the list ends with two entries.
    cb->OnSelect = [&](TObject*) { events << QStringLiteral("select %1").arg(cb->ItemIndex()); };
    TestInput::PressKey(cb, VK_UP);
    EXPECT_EQ(events.last(), QStringLiteral("select 0"));
    EXPECT_EQ(events.size(), 2);
    // Setting the text of a list picks the matching entry; an unknown text picks none.
    cb->SetText(QStringLiteral("BACnet MS/TP"));
    EXPECT_EQ(cb->ItemIndex(), 1);
    cb->SetText(QStringLiteral("nothing"));
    EXPECT_EQ(cb->ItemIndex(), -1);
    cb->SetItemIndex(1);
    // Clearing the entries drops the pick: the index goes back to -1 and the text to empty.
    cb->Items()->Clear();
    EXPECT_EQ(cb->ItemIndex(), -1);
    EXPECT_EQ(cb->Text(), QString());
}

// Without an activated window no completion happens here, so typing "EU" keeps the text as typed,
// raises one change per key and matches no entry, leaving the index at -1.
TEST_F(TShownForm, EditableComboBoxTypesAndDropsDown)
{
    auto* cb = Add<TComboBox>(10, 10);
    cb->Items()->SetText(QStringLiteral("AS923\nAU915\nEU868"));
    QStringList events;
    cb->OnChange = [&](TObject*) { events << QStringLiteral("change ") + cb->Text(); };
    cb->OnDropDown = [&](TObject*) { events << QStringLiteral("dropdown"); };
    cb->OnCloseUp = [&](TObject*) { events << QStringLiteral("closeup"); };
    TestInput::TypeText(cb, QStringLiteral("EU"));
    EXPECT_EQ(cb->Text(), QStringLiteral("EU"));
    EXPECT_EQ(cb->ItemIndex(), -1);
    // Opening and closing the list from code each raise their event once, in that order, after the
    // two typed changes.
    cb->SetDroppedDown(true);
    EXPECT_TRUE(cb->DroppedDown());
    cb->SetDroppedDown(false);
    EXPECT_FALSE(cb->DroppedDown());
    EXPECT_EQ(events, (QStringList{QStringLiteral("change E"), QStringLiteral("change EU"), QStringLiteral("dropdown"), QStringLiteral("closeup")}));
}

// The entries hold "Gamma" twice, at indexes 2 and 3, so the tests can show which of two equal
// entries completion and code pick.
TEST_F(TShownForm, EditableComboBoxReportsTheCompletionItShows)
{
    auto* cb = Add<TComboBox>(10, 10);
    cb->Items()->SetText(QStringLiteral("Alpha\nBeta\nGamma\nGamma"));
    QStringList events;
    cb->OnChange = [&](TObject*) { events << QStringLiteral("%1 %2").arg(cb->Text()).arg(cb->ItemIndex()); };
    // Qt completes only in an edit that has the focus, in the active window.
    TestInput::ActivateWindow(form);
    cb->SetFocus();
    ASSERT_TRUE(cb->Focused());
    // "G" completes to "Gamma" (the first of the equal entries); "a" keeps it.
    TestInput::TypeText(cb, QStringLiteral("Ga"));
    EXPECT_EQ(cb->Text(), QStringLiteral("Gamma"));
    EXPECT_EQ(cb->ItemIndex(), 2);
    EXPECT_EQ(events, QStringList{QStringLiteral("Gamma 2")});
    testsupport::SaveScreenshot(GrabControl(cb), QStringLiteral("TComboBox-completed"));
    // Backspace takes the completed tail away and completes nothing.
    TestInput::PressKey(cb, VK_BACK);
    EXPECT_EQ(cb->Text(), QStringLiteral("Ga"));
    EXPECT_EQ(cb->ItemIndex(), -1);
    // Typing on past every entry keeps the text as typed; lower case completes too.
    TestInput::TypeText(cb, QStringLiteral("x"));
    EXPECT_EQ(cb->Text(), QStringLiteral("Gax"));
    // Clearing the text from code adds no event: the final list holds only the four typed changes.
    cb->SetText(QString());
    // Completion ignores case but keeps the typed letter: "b" completes to "beta", pointing at
    // entry 1 "Beta".
    TestInput::TypeText(cb, QStringLiteral("b"));
    EXPECT_EQ(cb->Text(), QStringLiteral("beta"));
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Gamma 2"), QStringLiteral("Ga -1"), QStringLiteral("Gax -1"), QStringLiteral("beta 1")}));
    // Code that sets an entry with a twin keeps the index it set.
    cb->SetItemIndex(3);
    EXPECT_EQ(cb->ItemIndex(), 3);
    EXPECT_EQ(cb->Text(), QStringLiteral("Gamma"));
}

// Each control shows "MMMMMMMM" in bold navy so that an enabled one shows well over 20 dark
// pixels; when disabled, the text must become light enough that none are left.
TEST_F(TShownForm, DisabledEditsAndCombosGreyTheirText)
{
    auto* edit = Add<TEdit>(10, 10);
    auto* typed = Add<TComboBox>(10, 40);
    auto* list = Add<TComboBox>(10, 70);
    list->SetStyle(csDropDownList);
    for (TComboBox* cb : {typed, list}) {
        cb->Items()->SetText(QStringLiteral("MMMMMMMM"));
        cb->SetItemIndex(0);
    }
    edit->SetText(QStringLiteral("MMMMMMMM"));
    for (TWinControl* c : std::initializer_list<TWinControl*>{edit, typed, list}) {
        c->Font()->SetStyle(TFontStyles(fsBold));
        c->Font()->SetColor(clNavy);
    }
    // Enabled, the text is in the font's colour; disabled, nothing of it stays dark.
    for (TWinControl* c : std::initializer_list<TWinControl*>{edit, typed, list})
        EXPECT_GT(DarkPixels(GrabControl(c)), 20) << c->ClassName().toStdString();
    for (TWinControl* c : std::initializer_list<TWinControl*>{edit, typed, list})
        c->SetEnabled(false);
    EXPECT_EQ(DarkPixels(GrabControl(edit)), 0);
    EXPECT_EQ(DarkPixels(GrabControl(typed)), 0);
    EXPECT_EQ(DarkPixels(GrabControl(list)), 0);
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TEdit-TComboBox-disabled"));
    // Enabled again, the font's colour comes back.
    edit->SetEnabled(true);
    EXPECT_GT(DarkPixels(GrabControl(edit)), 20);
}

// A dropped-list width and a frameless edit are set before any window exists and must outlast the
// remaking of the window: the style change on the combo and RecreateWnd on the edit both make new
// windows.
TEST(StdControls, ListWidthAndEditFrameSetBeforeTheWindowLastThroughItsRemaking)
{
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* cb = new TComboBox(&form);
    cb->SetParent(&form);
    cb->SetBounds(10, 10, 100, 22);
    cb->Items()->SetText(QStringLiteral("EU868\nUS915"));
    auto* framed = new TEdit(&form);
    framed->SetParent(&form);
    framed->SetBounds(10, 50, 100, 22);
    auto* bare = new TEdit(&form);
    bare->SetParent(&form);
    bare->SetBounds(10, 80, 100, 22);
    // Before any setting, the dropped width equals the combo's own width of 100.
    EXPECT_EQ(cb->Perform(CB_GETDROPPEDWIDTH), 100);
    SetComboDroppedWidth(cb, 260);
    SetEditFrame(bare, false);
    form.Show();
    cb->SetStyle(csDropDownList);  // a new window
    EXPECT_EQ(ComboDroppedWidth(cb), 260);
    cb->SetDroppedDown(true);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The open list is at least the 260 pixels asked for.
    EXPECT_GE(QApplication::activePopupWidget()->width(), 260);
    cb->SetDroppedDown(false);
    // Right-aligned, the wide list reaches leftwards from the box's right edge.
    cb->SetLeft(250);
    SetComboDropRightAligned(cb, true);
    cb->SetDroppedDown(true);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QWidget* box = TWidgetBridge::Widget(cb);
    EXPECT_EQ(QApplication::activePopupWidget()->geometry().right(), box->mapToGlobal(QPoint(box->width() - 1, 0)).x());
    cb->SetDroppedDown(false);
    // A list wider than the screen opens as wide as the screen, inside it.
    SetComboDropRightAligned(cb, false);
    // A width of 5000 cannot fit, so the popup is limited to the screen's available area: wider
    // than the screen width less 40 and wholly inside it.
    SetComboDroppedWidth(cb, 5000);
    cb->SetDroppedDown(true);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_GT(QApplication::activePopupWidget()->width(), screen.width() - 40);
    EXPECT_TRUE(screen.contains(QApplication::activePopupWidget()->geometry()))
        << QApplication::activePopupWidget()->geometry().x() << " " << QApplication::activePopupWidget()->width();
    cb->SetDroppedDown(false);
    // The limit applies only to the popup; the stored width is still 5000.
    EXPECT_EQ(ComboDroppedWidth(cb), 5000);
    // Setting 0 through the message answers 100, the box's own width.
    EXPECT_EQ(cb->Perform(CB_SETDROPPEDWIDTH, 0), 100);
    // The frame is the dark line at the edit's left edge.
    bare->RecreateWnd();
    const QImage withFrame = GrabControl(framed), without = GrabControl(bare);
    EXPECT_LT(qGray(withFrame.pixel(0, 11)), 200);
    EXPECT_GT(qGray(without.pixel(0, 11)), 200);
}

// A deferred fit sizes the list when it first drops down (or its width is
// read), with the items it has then, and only once; a width set before it
// runs wins over it.
TEST(StdControls, ListWidthFitRunsWhenTheListFirstOpens)
{
    // The fit sets the width to 100 plus 20 per entry, so five entries give 200 and an empty list
    // gives 100, and counts its calls in fits.
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* cb = new TComboBox(&form);
    cb->SetParent(&form);
    cb->SetBounds(10, 10, 100, 22);
    int fits = 0;
    const auto fit = [&](TCustomComboBox* c) {
        ++fits;
        SetComboDroppedWidth(c, 100 + 20 * c->Items()->Count());
    };
    SetComboDropDownFit(cb, fit);
    cb->Items()->SetText(QStringLiteral("a\nb\nc\nd\ne"));
    form.Show();
    // Showing the form does not run the fit; only the first drop does.
    EXPECT_EQ(fits, 0);
    cb->SetDroppedDown(true);
    EXPECT_EQ(fits, 1);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_GE(QApplication::activePopupWidget()->width(), 200);
    // A second open and close leaves fits at 1 and the width at 200: the fit runs once.
    cb->SetDroppedDown(false);
    cb->SetDroppedDown(true);
    cb->SetDroppedDown(false);
    EXPECT_EQ(ComboDroppedWidth(cb), 200);
    EXPECT_EQ(fits, 1);

    auto* other = new TComboBox(&form);
    other->SetParent(&form);
    other->SetBounds(10, 40, 100, 22);
    SetComboDropDownFit(other, fit);
    // Reading the width through CB_GETDROPPEDWIDTH also runs the fit, here with no entries, giving
    // 100 and a second call.
    EXPECT_EQ(other->Perform(CB_GETDROPPEDWIDTH), 100);  // no items yet
    EXPECT_EQ(fits, 2);
    // With a new fit set again, a width set by code before any drop or read wins: 150 is kept and
    // the fit does not run.
    SetComboDropDownFit(other, fit);
    SetComboDroppedWidth(other, 150);
    EXPECT_EQ(ComboDroppedWidth(other), 150);
    EXPECT_EQ(fits, 2);
}

// An exception thrown from a handler of a user action must reach Application->OnException, not the
// caller; the handler records the sender's class name with the message.
TEST_F(TShownForm, AnErrorInAHandlerOfTheUsersActionIsShownNotThrown)
{
    QStringList shown;
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        shown << QStringLiteral("%1: %2").arg(static_cast<TComponent*>(sender)->ClassName(), QString::fromUtf8(e.what()));
    };
    const auto fail = [](TObject*) { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); };
    auto* button = Add<TButton>(10, 10);
    button->OnClick = fail;
    auto* check = Add<TCheckBox>(10, 40);
    check->OnClick = fail;
    auto* radio = Add<TRadioButton>(10, 60);
    radio->OnClick = fail;
    auto* edit = Add<TEdit>(10, 80);
    edit->OnChange = fail;
    auto* list = Add<TComboBox>(10, 110);
    list->SetStyle(csDropDownList);
    list->Items()->SetText(QStringLiteral("a\nb"));
    list->OnChange = fail;
    auto* box = Add<TListBox>(200, 10);
    box->Items()->SetText(QStringLiteral("a\nb"));
    box->OnClick = fail;
    // Each entry drives one control the way a user would; the name is both the label in failure
    // messages and the class name the handler should record.
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"TButton", [&] { TestInput::Click(button); }},
        {"TCheckBox", [&] { TestInput::Click(check, {6, 8}); }},
        {"TRadioButton", [&] { TestInput::Click(radio, {6, 8}); }},
        {"TEdit", [&] { TestInput::TypeText(edit, QStringLiteral("x")); }},
        {"TComboBox", [&] { TestInput::PressKey(list, VK_DOWN); }},
        {"TListBox", [&] { TestInput::Click(box, {5, 5}); }},
    };
    for (const auto& [name, act] : actions) {
        shown.clear();
        // The action must not throw, and exactly one message is recorded, formatted "class: text".
        EXPECT_NO_THROW(act()) << name;
        EXPECT_EQ(shown, QStringList{QStringLiteral("%1: 'x' is not a valid integer value").arg(QLatin1String(name))}) << name;
    }
    // Application is global, so the handler, which captures this test's local list, is removed
    // before the test ends.
    Application->OnException = nullptr;
}

TEST_F(TShownForm, CheckBoxClicksFromCodeAndUserAndPaintsItsState)
{
    auto* cb = Add<TCheckBox>(10, 10);
    cb->SetCaption(QStringLiteral("DHCP"));
    int clicks = 0;
    cb->OnClick = [&](TObject*) { ++clicks; };
    // The unchecked image is kept to compare with the image after the user unchecks again.
    const QImage off = GrabControl(cb);
    // Checking from code fires OnClick once; setting the same state again fires nothing.
    cb->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    cb->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    const QImage on = GrabControl(cb);
    EXPECT_NE(on, off);
    // A click at (6, 8) falls on the box; it unchecks, counts as the second click and paints
    // exactly the first image again.
    TestInput::Click(cb, {6, 8});
    EXPECT_FALSE(cb->Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(GrabControl(cb), off);
    // With grayed allowed, user clicks cycle unchecked to grayed to checked.
    cb->SetAllowGrayed(true);
    TestInput::Click(cb, {6, 8});
    EXPECT_EQ(cb->State(), cbGrayed);
    TestInput::Click(cb, {6, 8});
    EXPECT_EQ(cb->State(), cbChecked);
    testsupport::SaveScreenshot(on, QStringLiteral("TCheckBox-checked"));
}

TEST_F(TShownForm, RadioButtonsOfOneParentExcludeEachOther)
{
    auto* a = Add<TRadioButton>(10, 10);
    auto* b = Add<TRadioButton>(10, 30);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // Checking a from code and then clicking b leaves only b checked, since both share the form as
    // parent; b's click counts once.
    a->SetChecked(true);
    TestInput::Click(b, {6, 8});
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(clicks, 1);
    // Clicking b when it is already checked neither unchecks it nor raises another click.
    TestInput::Click(b, {6, 8});
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST(StdControls, ButtonsGiveTheirModalResultAndAnswerEnterAndEscape)
{
    TForm dlg(nullptr);
    dlg.SetClientSize(300, 120);
    auto* edit = new TEdit(&dlg);
    edit->SetParent(&dlg);
    auto* ok = new TButton(&dlg);
    ok->SetParent(&dlg);
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TButton(&dlg);
    cancel->SetParent(&dlg);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetLeft(100);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };

    // OK clicked slowly and quickly (press and release in one turn).
    QTimer::singleShot(0, [&] { TestInput::Click(ok); });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(okClicks, 1);
    QTimer::singleShot(0, [&] { keys::QuickClick(ok); });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(okClicks, 2);
    // Enter in the edit reaches the default OK button and runs its OnClick, making 3 clicks;
    // Escape reaches the cancel button, giving mrCancel.
    QTimer::singleShot(0, [&] { TestInput::PressKey(edit, VK_RETURN); });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(okClicks, 3);
    QTimer::singleShot(0, [&] { TestInput::PressKey(edit, VK_ESCAPE); });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

TEST_F(TShownForm, LabelSizesToItsTextAndPaintsIt)
{
    form->SetColor(clWhite);
    auto* l = Add<TLabel>(10, 10);
    l->SetCaption(QStringLiteral("Set Communication"));
    // The auto-sized label gets its width from its caption, so the longer caption below must be
    // wider.
    const Integer w1 = l->Width();
    EXPECT_GT(w1, 40);
    EXPECT_GT(l->Height(), 8);
    l->SetCaption(QStringLiteral("Set Communication parameters"));
    EXPECT_GT(l->Width(), w1);
    const QImage img = GrabControl(l);
    EXPECT_GT(DarkPixels(img), 20);
    // The top-right pixel is the form's white: the label paints no background of its own colour
    // there.
    EXPECT_EQ(img.pixelColor(img.width() - 1, 0), QColor(255, 255, 255));

    // Autosize is off while the 200-wide bounds are set, then on again; with right alignment the
    // resized label keeps its right edge at 100 + 200 = 300 for a one-letter caption.
    auto* r = Add<TLabel>(0, 40);
    r->SetAutoSize(false);
    r->SetBounds(100, 40, 200, 20);
    r->SetAlignment(taRightJustify);
    r->SetAutoSize(true);
    r->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(r->Left() + r->Width(), 300);
}

// A label on a window that was never shown sizes itself when its bounds are
// read. Whether they are read after every change or only at the end, each
// sequence of changes must leave the same bounds.
TEST(Label, SizeIsTheSameWhenReadLateAsWhenReadAtOnce)
{
    using TStep = std::function<void(TLabel*)>;
    // Each step is one change to a label; a case is a list of steps applied in order.
    const auto caption = [](const char* t) { return TStep([t](TLabel* l) { l->SetCaption(QString::fromLatin1(t)); }); };
    const TStep bounds = [](TLabel* l) { l->SetBounds(30, 12, 90, 20); };
    const TStep right = [](TLabel* l) { l->SetAlignment(taRightJustify); };
    const TStep left = [](TLabel* l) { l->SetAlignment(taLeftJustify); };
    const TStep wrap = [](TLabel* l) { l->SetWordWrap(true); };
    const TStep fixed = [](TLabel* l) { l->SetAutoSize(false); };
    const TStep sized = [](TLabel* l) { l->SetAutoSize(true); };
    const TStep bold = [](TLabel* l) { l->Font()->SetStyle(fsBold); };
    const TStep big = [](TLabel* l) { l->Font()->SetSize(16); };
    const TStep moved = [](TLabel* l) { l->SetLeft(50); };
    const TStep noAccel = [](TLabel* l) { l->SetShowAccelChar(false); };
    // Cases mix captions, explicit bounds, alignment, word wrap, auto-size toggles, font changes,
    // a move and accelerator display, which all take part in the label's size and position.
    const std::vector<std::vector<TStep>> cases = {
        {caption("Set Communication"), bold},
        {bounds, caption("Port"), big},
        {caption("Port"), bounds},                          // explicit bounds win
        {right, bounds, caption("Address"), caption("Address of the node")},
        {bounds, caption("Address of the node"), right},    // right edge kept under the old alignment
        {right, bounds, caption("x"), moved, caption("a longer text")},
        {caption("A long caption that wraps somewhere"), wrap},
        {bounds, wrap, caption("A long caption that wraps somewhere in two")},
        {caption("Measured once"), fixed, caption("Then a much longer caption")},
        {fixed, bounds, caption("Not sized"), sized},
        {caption("&Accel && more"), noAccel},
        {right, bounds, caption("Two\nlines"), left, caption("Two\nlines, longer")},
    };
    // The form is never shown, so each label sizes itself only when its bounds are read.
    TForm form(nullptr);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Two labels per case: eager has its bounds read after every step, lazy only at the end;
        // both must end with the same rectangle.
        auto* eager = new TLabel(&form);
        auto* lazy = new TLabel(&form);
        eager->SetParent(&form);
        lazy->SetParent(&form);
        for (const TStep& step : cases[i]) {
            step(eager);
            (void)eager->BoundsRect();
            step(lazy);
        }
        const TRect e = eager->BoundsRect();
        const TRect z = lazy->BoundsRect();
        EXPECT_EQ(z.Left, e.Left) << "case " << i;
        EXPECT_EQ(z.Top, e.Top) << "case " << i;
        EXPECT_EQ(z.Width(), e.Width()) << "case " << i;
        EXPECT_EQ(z.Height(), e.Height()) << "case " << i;
    }
    // And the size is the text's: a longer caption is wider, a second line taller.
    auto* l = new TLabel(&form);
    l->SetParent(&form);
    l->SetCaption(QStringLiteral("Port"));
    const Integer w = l->Width(), h = l->Height();
    l->SetCaption(QStringLiteral("Port number"));
    EXPECT_GT(l->Width(), w);
    l->SetCaption(QStringLiteral("Port\nnumber"));
    EXPECT_GT(l->Height(), h);
}

TEST_F(TShownForm, PanelShapeAndImagePaintTheirColours)
{
    form->SetColor(clWhite);
    auto* p = Add<TPanel>(10, 10);
    p->SetBounds(10, 10, 120, 40);
    p->SetColor(RGB(248, 247, 237));
    p->SetCaption(QStringLiteral("Panel"));
    QImage img = GrabControl(p);
    // (5, 20) is inside the bevel, so it shows the panel colour exactly, while the corner pixel
    // belongs to the raised bevel and differs; the caption supplies the dark pixels.
    EXPECT_EQ(img.pixelColor(5, 20), QColor(248, 247, 237));
    EXPECT_NE(img.pixelColor(0, 0), QColor(248, 247, 237));  // the raised bevel
    EXPECT_GT(DarkPixels(img), 10);

    auto* s = Add<TShape>(150, 10);
    s->SetBounds(150, 10, 60, 30);
    s->Pen()->SetColor(clSilver);
    s->Brush()->SetStyle(bsClear);
    img = GrabControl(s);
    // With a clear brush, the 60 x 30 shape shows its silver pen at the left edge (x 0) and the
    // form's white at its middle (30, 15); a solid red brush then fills the middle.
    EXPECT_EQ(img.pixelColor(0, 15), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(30, 15), QColor(255, 255, 255));
    s->Brush()->SetStyle(bsSolid);
    s->Brush()->SetColor(clRed);
    EXPECT_EQ(GrabControl(s).pixelColor(30, 15), QColor(255, 0, 0));

    auto* im = Add<TImage>(220, 10);
    im->SetBounds(220, 10, 20, 20);
    // A 10 x 10 blue bitmap in a 20 x 20 image: unstretched, (5, 5) is blue and (15, 15) is the
    // form's white; stretched, the blue covers (15, 15) too.
    TBitmap bmp;
    bmp.SetSize(10, 10);
    bmp.Canvas()->Brush()->SetColor(clBlue);
    bmp.Canvas()->FillRect(Rect(0, 0, 10, 10));
    im->Picture()->Assign(&bmp);
    img = GrabControl(im);
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(15, 15), QColor(255, 255, 255));
    im->SetStretch(true);
    EXPECT_EQ(GrabControl(im).pixelColor(15, 15), QColor(0, 0, 255));
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TPanel-TShape-TImage"));
}

TEST_F(TShownForm, PageControlShowsOnePageAndSkipsHiddenTabs)
{
    auto* pc = Add<TPageControl>(0, 0);
    pc->SetBounds(0, 0, 300, 200);
    auto* a = new TTabSheet(form);
    a->SetCaption(QStringLiteral("Nodes"));
    // a and b join through SetPageControl, c only through SetParent; all three count as pages, and
    // the first added is active and the only visible one.
    a->SetPageControl(pc);
    auto* b = new TTabSheet(form);
    b->SetCaption(QStringLiteral("Variables"));
    b->SetPageControl(pc);
    auto* c = new TTabSheet(form);
    c->SetCaption(QStringLiteral("Hidden"));
    c->SetParent(pc);
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(pc->ActivePage(), a);
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    // The active page fills exactly the control's display rectangle.
    EXPECT_EQ(a->BoundsRect(), pc->DisplayRect());
    c->SetTabVisible(false);
    // With its tab hidden, c has no tab index, and FindNextPage from b going forward over visible
    // tabs skips c and wraps round to a.
    EXPECT_EQ(c->TabIndex(), -1);
    EXPECT_EQ(pc->FindNextPage(b, true, true), a);

    bool allow = false;
    int changes = 0;
    // OnChanging can refuse a page change through its bool; while allow is false SelectNextPage
    // stays on a and OnChange is not raised.
    pc->OnChanging = [&](TObject*, bool& ok) { ok = allow; };
    pc->OnChange = [&](TObject*) { ++changes; };
    pc->SelectNextPage(true);
    EXPECT_EQ(pc->ActivePage(), a);
    allow = true;
    pc->SelectNextPage(true);
    EXPECT_EQ(pc->ActivePage(), b);
    EXPECT_EQ(changes, 1);
    pc->SetActivePage(c);
    // SetActivePage reaches c even though no tab is selected for it; ActivePageIndex counts all
    // pages, hidden tabs included, so it is 2.
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    c->SetTabVisible(true);
    // Deleting a page takes it out of the control, so the count drops from 3 to 2.
    delete b;
    EXPECT_EQ(pc->PageCount(), 2);
    testsupport::SaveScreenshot(GrabControl(pc), QStringLiteral("TPageControl"));
}

TEST_F(TShownForm, ListBoxSelectsByClickAndByCode)
{
    auto* lb = Add<TListBox>(10, 10);
    lb->Items()->SetText(QStringLiteral("English\nItaliano\nDeutsch"));
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    // Picking by code raises no OnClick.
    lb->SetItemIndex(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(lb->Selected(2));
    const Integer row = lb->ItemHeight();
    // Half a row down plus two pixels lands inside row 0, well clear of the row borders; the click
    // picks entry 0 and fires OnClick once.
    TestInput::Click(lb, {10, row / 2 + 2});
    EXPECT_EQ(lb->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    // Half a row into the second row gives entry 1.
    EXPECT_EQ(lb->ItemAtPos({10, row + row / 2 + 2}), 1);
}

TEST_F(TShownForm, ListBoxMarksAndCheckMarksByTheUserAndByCode)
{
    auto* lb = Add<TListBox>(10, 10);
    lb->SetBounds(10, 10, 150, 200);
    lb->SetMultiSelect(true);
    lb->Items()->SetText(QStringLiteral("a\nb\nc\nd"));
    Integer clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    const Integer row = lb->ItemHeight();
    // The middle of row i, at x 20.
    const auto at = [&](Integer i) { return TPoint{20, i * row + row / 2}; };
    // The user marks b, then d with Ctrl, then c with Shift (the block
    // from d); the list's marks are what the window shows.
    TestInput::Click(lb, at(1));
    TestInput::Click(lb, at(3), mbLeft, ssCtrl);
    EXPECT_EQ(lb->SelCount(), 2);
    EXPECT_TRUE(lb->Selected(1) && lb->Selected(3) && !lb->Selected(2));
    EXPECT_EQ(lb->ItemIndex(), 3);
    // Shift-click on c marks from the anchor d to c, so b, c and d are marked, a is not, the
    // focused entry is 2 and each of the three clicks raised OnClick.
    TestInput::Click(lb, at(2), mbLeft, ssShift);
    EXPECT_EQ(lb->SelCount(), 3);
    EXPECT_TRUE(lb->Selected(1) && lb->Selected(2) && lb->Selected(3) && !lb->Selected(0));
    EXPECT_EQ(lb->ItemIndex(), 2);
    EXPECT_EQ(clicks, 3);
    // By code; a change of the items leaves no mark but the choice stays.
    lb->SetSelected(0, true);
    EXPECT_EQ(lb->SelCount(), 4);
    // Inserting an entry removes every mark, yet the list now has 5 entries; the middle of row 4
    // is entry 4 and a point five pixels into a sixth row hits none, -1. No click was raised.
    lb->Items()->Insert(0, QStringLiteral("top"));
    EXPECT_EQ(lb->SelCount(), 0);
    EXPECT_EQ(lb->Count(), 5);
    EXPECT_EQ(lb->ItemAtPos(at(4)), 4);
    EXPECT_EQ(lb->ItemAtPos({20, 5 * row + 5}), -1);
    EXPECT_EQ(clicks, 3);

    // The check marks: the user's click on a box ticks it (and tells), code
    // ticks silently; the marks stay by position when items come in front.
    auto* cl = Add<TCheckListBox>(200, 10);
    cl->SetBounds(200, 10, 150, 200);
    cl->Items()->SetText(QStringLiteral("one\ntwo\nthree"));
    Integer ticks = 0;
    cl->OnClickCheck = [&](TObject*) { ++ticks; };
    // Ticking by code is silent: the tick count stays 0.
    cl->SetChecked(2, true);
    EXPECT_EQ(ticks, 0);
    const QImage before = GrabControl(cl);
    const Integer crow = cl->ItemHeight();
    // A click at x 10 falls on row 0's check box; it ticks it, raises OnClickCheck once and
    // changes the painted image.
    TestInput::Click(cl, {10, crow / 2});
    EXPECT_TRUE(cl->Checked(0));
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(GrabControl(cl), before);
    testsupport::SaveScreenshot(GrabControl(cl), QStringLiteral("TCheckListBox-ticked"));
    // Ticks stay with positions, not entries: after inserting "zero" in front, indexes 0 and 2 are
    // ticked, the same indexes as before.
    cl->Items()->Insert(0, QStringLiteral("zero"));
    EXPECT_TRUE(cl->Checked(0) && !cl->Checked(1) && cl->Checked(2) && !cl->Checked(3));
}

// Two twins per list kind: one changed item by item while shown, one filled with the final text at
// once; the choice, marks and pixels of both must match.
TEST_F(TShownForm, ListsChangedItemByItemShowWhatAFillOfTheirItemsShows)
{
    // Each list is changed one item at a time while shown (added, inserted,
    // deleted, renamed, with a choice made between), then compared with a
    // twin given the same items at once: the same choice, marks and pixels.
    // The choice stays at its index, as a change of the items leaves it.
    struct TCase {
        const char* what;
        std::function<TWinControl*(Integer)> make;
        std::function<TStrings*(TWinControl*)> items;
        std::function<Integer(TWinControl*)> index;
        std::function<void(TWinControl*, Integer)> setIndex;
        bool sorted;
    };
    const auto listItems = [](TWinControl* c) { return static_cast<TListBox*>(c)->Items(); };
    const auto listIndex = [](TWinControl* c) { return static_cast<TListBox*>(c)->ItemIndex(); };
    const auto listSet = [](TWinControl* c, Integer i) { static_cast<TListBox*>(c)->SetItemIndex(i); };
    const auto comboItems = [](TWinControl* c) { return static_cast<TComboBox*>(c)->Items(); };
    const auto comboIndex = [](TWinControl* c) { return static_cast<TComboBox*>(c)->ItemIndex(); };
    const auto comboSet = [](TWinControl* c, Integer i) { static_cast<TComboBox*>(c)->SetItemIndex(i); };
    const TCase cases[] = {
        {"TListBox", [&](Integer x) { return Add<TListBox>(x, 10); }, listItems, listIndex, listSet, false},
        {"TListBox sorted", [&](Integer x) {
             auto* l = Add<TListBox>(x, 10);
             l->SetSorted(true);
             return l;
         }, listItems, listIndex, listSet, true},
        {"TCheckListBox", [&](Integer x) { return Add<TCheckListBox>(x, 10); }, listItems, listIndex, listSet, false},
        {"TComboBox", [&](Integer x) {
             auto* c = Add<TComboBox>(x, 10);
             c->SetStyle(csDropDownList);
             return c;
         }, comboItems, comboIndex, comboSet, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWinControl* stepped = c.make(10);
        TWinControl* filled = c.make(200);
        // Unsorted trace: delta, alpha; tick and choose index 1; add charlie; insert bravo in
        // front; delete index 3 (charlie); rename index 2 to echo, giving bravo, delta, echo. The
        // choice stays at index 1, now delta.
        TStrings* items = c.items(stepped);
        items->Add(QStringLiteral("delta"));
        items->Add(QStringLiteral("alpha"));
        if (auto* check = dynamic_cast<TCheckListBox*>(stepped))
            check->SetChecked(1, true);
        c.setIndex(stepped, 1);
        items->Add(QStringLiteral("charlie"));
        // Sorted trace: alpha, delta; choose 1 (delta); charlie and bravo are sorted in, giving
        // alpha, bravo, charlie, delta; deleting index 3 removes delta, yet the choice stays at
        // index 1.
        if (c.sorted) {
            items->Add(QStringLiteral("bravo"));
            items->Delete(3);
            EXPECT_EQ(items->Text(), QStringLiteral("alpha\r\nbravo\r\ncharlie\r\n"));
        } else {
            items->Insert(0, QStringLiteral("bravo"));
            items->Delete(3);
            items->SetStrings(2, QStringLiteral("echo"));
            EXPECT_EQ(items->Text(), QStringLiteral("bravo\r\ndelta\r\necho\r\n"));
        }
        EXPECT_EQ(c.index(stepped), 1);
        // The filled twin takes the same text, then the same tick and choice, so any difference
        // left is in how item-by-item changes are shown.
        c.items(filled)->SetText(items->Text());
        if (auto* check = dynamic_cast<TCheckListBox*>(filled))
            check->SetChecked(1, true);
        c.setIndex(filled, 1);
        // For the list kinds only index 1 may be marked, and for the checked list only index 1
        // ticked.
        if (auto* list = dynamic_cast<TListBox*>(stepped)) {
            for (Integer i = 0; i < 3; ++i)
                EXPECT_EQ(list->Selected(i), i == 1) << i;
        }
        if (auto* check = dynamic_cast<TCheckListBox*>(stepped)) {
            for (Integer i = 0; i < 3; ++i)
                EXPECT_EQ(check->Checked(i), i == 1) << i;
        }
        const QImage shown = GrabControl(stepped);
        EXPECT_EQ(shown, GrabControl(filled));
        testsupport::SaveScreenshot(shown, QString::fromLatin1(c.what).replace(u' ', u'-') + QStringLiteral("-changed-by-item"));
        // A click on the first row's text picks what the list holds there.
        if (auto* list = dynamic_cast<TListBox*>(stepped)) {
            TestInput::Click(list, {40, list->ItemHeight() / 2 + 2});
            EXPECT_EQ(list->ItemIndex(), 0);
        }
    }
}

TEST(MaskEdit, EngineFormatsChecksAndStripsText)
{
    // Each case: a mask, the text put in, the edit text shown, the text read back out and whether
    // it is complete.
    struct TCase {
        const char* mask;
        const char* text;
        const char* editText;
        const char* back;
        bool valid;
    };
    // The middle field of a mask is 1 or 0: 1 keeps literals such as "/" in the text read back, 0
    // drops them ("123.456" reads back as "123456"); blanks read back as spaces and make the text
    // invalid.
    const TCase cases[] = {
        {"!99/99/0000;1;_", "12/05/2024", "12/05/2024", "12/05/2024", true},
        {"!99/99/0000;1;_", "12/05", "12/05/____", "12/05/    ", false},
        {"000.000;0;_", "123456", "123.456", "123456", true},
        {">LL-00;1;_", "ab-12", "AB-12", "AB-12", true},
        {">LL-00;1;_", "a1-12", "A_-12", "A -12", false},
        {"\\A00;1;*", "A42", "A42", "A42", true},
    };
    for (const TCase& c : cases) {
        const TEditMask m(QString::fromUtf8(c.mask));
        const QString edit = m.EditTextFor(QString::fromUtf8(c.text));
        EXPECT_EQ(edit, QString::fromUtf8(c.editText)) << c.mask;
        EXPECT_EQ(m.TextFor(edit), QString::fromUtf8(c.back)) << c.mask;
        EXPECT_EQ(m.FirstInvalid(edit) < 0, c.valid) << c.mask;
    }
}

TEST_F(TShownForm, MaskEditTypesIntoTheMaskAndValidates)
{
    auto* e = Add<TMaskEdit>(10, 10);
    // An IP-style mask shows its blanks and dots before anything is typed.
    e->SetEditMask(QStringLiteral("000.000.000.000;1;_"));
    EXPECT_EQ(e->EditText(), QStringLiteral("___.___.___.___"));
    e->SetFocus();
    e->SetSelStart(0);
    // The x is refused and the dot after "192" is stepped over, so "19x2168" fills the first two
    // groups; ValidateEdit then throws because the remaining groups are blank.
    TestInput::TypeText(e, QStringLiteral("19x2168"));
    EXPECT_EQ(e->EditText(), QStringLiteral("192.168.___.___"));
    EXPECT_THROW(e->ValidateEdit(), EDBEditError);
    TestInput::TypeText(e, QStringLiteral("002205"));
    EXPECT_NO_THROW(e->ValidateEdit());
    // With literals kept (";1"), Text includes the dots.
    EXPECT_EQ(e->Text(), QStringLiteral("192.168.002.205"));
    // Backspace blanks the last digit again instead of shifting the text.
    TestInput::PressKey(e, VK_BACK);
    EXPECT_EQ(e->EditText(), QStringLiteral("192.168.002.20_"));
}

TEST_F(TShownForm, CategoryPanelsStackWithoutGapsAndScrollByLines)
{
    auto* g = Add<TCategoryPanelGroup>(0, 0);
    g->SetBounds(0, 0, 300, 200);
    // Panels of heights 100, 110, 120 and 130 stack from 0 with no gap: tops 0, 100, 100 + 110 =
    // 210 and 210 + 120 = 330, whatever Top each was given.
    EXPECT_EQ(g->HeaderHeight(), 24);
    std::vector<TCategoryPanel*> panels;
    for (int i = 0; i < 4; ++i) {
        auto* p = new TCategoryPanel(form);
        p->SetParent(g);
        p->SetCaption(QStringLiteral("%1. Panel").arg(i + 1));
        p->SetBounds(0, i * 1000, 200, 100 + i * 10);
        panels.push_back(p);
    }
    EXPECT_EQ(panels[0]->Top(), 0);
    EXPECT_EQ(panels[1]->Top(), 100);
    EXPECT_EQ(panels[2]->Top(), 210);
    EXPECT_EQ(panels[3]->Top(), 330);
    // Panel 1's client area is its 110 height less the 24-pixel header, 86.
    EXPECT_EQ(panels[1]->ClientRect(), Rect(0, 0, panels[1]->Width(), 86));
    // A hidden panel takes no room: panel 2 moves up to 100, and back to 210 when panel 1 shows
    // again.
    panels[1]->SetVisible(false);
    EXPECT_EQ(panels[2]->Top(), 100);
    panels[1]->SetVisible(true);
    EXPECT_EQ(panels[2]->Top(), 210);
    // A control in a panel lies below its header.
    auto* e = new TEdit(form);
    e->SetParent(panels[0]);
    e->SetBounds(191, 9, 100, 21);
    // Child coordinates start under the header: the edit lies 9 pixels below the panel's client
    // origin, which is 24 below the group's.
    EXPECT_EQ(e->ClientToScreen({0, 0}).Y - panels[0]->ClientToScreen({0, 0}).Y, 9);
    EXPECT_EQ(panels[0]->ClientToScreen({0, 0}).Y - g->ClientToScreen({0, 0}).Y, 24);

    EXPECT_EQ(g->VertScrollBar()->Position(), 0);
    // One line down moves by exactly the scroll increment; two lines up stop at 0; SB_BOTTOM goes
    // to the maximum, above 0 because 460 pixels of panels do not fit in 200.
    g->Perform(WM_VSCROLL, SB_LINEDOWN);
    g->Perform(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(g->VertScrollBar()->Position(), g->VertScrollBar()->Increment());
    g->Perform(WM_VSCROLL, SB_LINEUP);
    g->Perform(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(g->VertScrollBar()->Position(), 0);
    g->Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(g->VertScrollBar()->Position(), g->VertScrollBar()->MaxPosition());
    EXPECT_GT(g->VertScrollBar()->MaxPosition(), 0);
    // Collapsed, a panel shrinks to its 24-pixel header and regains 100 + 3 x 10 = 130 when
    // expanded.
    panels[3]->SetCollapsed(true);
    EXPECT_EQ(panels[3]->Height(), 24);
    panels[3]->SetCollapsed(false);
    EXPECT_EQ(panels[3]->Height(), 130);
    g->Perform(WM_VSCROLL, SB_TOP);
    testsupport::SaveScreenshot(GrabControl(g), QStringLiteral("TCategoryPanelGroup"));
}

// The child sits at y 300 in a 100-high box, so it is only in view after scrolling; both passes,
// at 0 and at 200, must report the same child coordinates.
TEST_F(TShownForm, AScrolledBoxHasOneSetOfClientCoordinates)
{
    // Scrolled or not, the points a scroll box gives and takes are those of
    // the surface its children lie on: a child's bounds, ScreenToClient, the
    // mouse messages and the part in view (ClientRect).
    auto* box = Add<TScrollBox>(10, 10);
    box->SetBounds(10, 10, 200, 100);
    auto* e = new TEdit(form);
    e->SetParent(box);
    e->SetBounds(5, 300, 80, 21);
    TPoint pressed{-1, -1};
    Integer clicks = 0;
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { pressed = {X, Y}; };
    box->OnClick = [&](TObject*) { ++clicks; };
    for (Integer scrolled : {0, 200}) {
        SCOPED_TRACE(scrolled);
        box->VertScrollBar()->SetPosition(scrolled);
        ASSERT_EQ(box->VertScrollBar()->Position(), scrolled);
        const TRect view = box->ClientRect();
        // ClientRect is the part in view in surface coordinates: its top equals the scroll
        // position and its height stays 100.
        EXPECT_EQ(view.Top, scrolled);
        EXPECT_EQ(view.Height(), 100);
        EXPECT_EQ(box->ScreenToClient(e->ClientToScreen({0, 0})), TPoint(5, 300));
        EXPECT_EQ(box->ClientToScreen({5, 300}), e->ClientToScreen({0, 0}));
        // A point 20 pixels below the top of the part in view.
        const TPoint below_top = box->ScreenToClient(box->ClientToScreen({150, view.Top + 20}));
        EXPECT_TRUE(PtInRect(view, below_top));
        // A click 20 pixels below the top of the view arrives as y 220 when scrolled by 200,
        // inside the view, and counts as one click each pass.
        TestInput::Click(box, {150, 20});
        EXPECT_EQ(pressed, TPoint(150, scrolled + 20));
        EXPECT_TRUE(PtInRect(view, pressed));
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(TShownForm, AListOrSliderTurnsWithTheWheelOnlyWhileItHasTheFocus)
{
    // Unfocused, a list (editable or not) keeps its item and the wheel goes
    // on to the box under it; focused, the list turns and keeps the wheel.
    auto* box = Add<TScrollBox>(0, 0);
    box->SetBounds(0, 0, 200, 100);
    // Both the list style and the editable style are checked unfocused; only the list style goes
    // on to the focused half.
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(int(style));
        auto* list = new TComboBox(form);
        list->SetParent(box);
        list->SetStyle(style);
        list->SetBounds(5, 5, 100, 22);
        for (const char* t : {"a", "b", "c"})
            list->Items()->Add(QString::fromLatin1(t));
        list->SetItemIndex(0);
        auto* edit = new TEdit(form);
        edit->SetParent(box);
        edit->SetBounds(5, 40, 50, 21);
        TestInput::ActivateWindow(form);
        edit->SetFocus();
        Integer changes = 0, below = 0;
        list->OnChange = [&](TObject*) { ++changes; };
        // The box's wheel handler counts what reaches it and claims it, so a count of 1 means the
        // unfocused list passed the wheel on.
        box->OnMouseWheel = [&](TObject*, TShiftState, Integer, TPoint, bool& Handled) {
            ++below;
            Handled = true;
        };
        // -120 is one notch down; unfocused, the list stays on entry 0.
        TestInput::Wheel(list, -120);
        EXPECT_EQ(list->ItemIndex(), 0);
        EXPECT_EQ(below, 1);
        if (style != csDropDownList) {
            delete list;
            delete edit;
            continue;
        }
        list->SetFocus();
        ASSERT_TRUE(list->Focused());
        // Focused, the same notch moves to entry 1 ("b"), raises one change and no longer reaches
        // the box.
        TestInput::Wheel(list, -120);
        EXPECT_EQ(list->ItemIndex(), 1);
        EXPECT_EQ(list->Text(), "b");
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(below, 1);
        delete list;
        delete edit;
    }
    // A slider the same.
    auto* slider = new TTrackBar(form);
    slider->SetParent(box);
    slider->SetBounds(5, 5, 150, 40);
    slider->SetMax(10);
    slider->SetPosition(5);
    auto* edit = new TEdit(form);
    edit->SetParent(box);
    edit->SetBounds(5, 60, 50, 21);
    edit->SetFocus();
    Integer below = 0;
    box->OnMouseWheel = [&](TObject*, TShiftState, Integer, TPoint, bool& Handled) {
        ++below;
        Handled = true;
    };
    // The slider follows the same rule: it keeps 5 and passes the wheel on while the edit has the
    // focus, then moves once focused.
    TestInput::Wheel(slider, -120);
    EXPECT_EQ(slider->Position(), 5);
    EXPECT_EQ(below, 1);
    slider->SetFocus();
    ASSERT_TRUE(slider->Focused());
    TestInput::Wheel(slider, -120);
    EXPECT_NE(slider->Position(), 5);
    EXPECT_EQ(below, 1);
}

TEST_F(TShownForm, HiddenCategoryPanelKeepsItsPlaceInTheStack)
{
    auto* g = Add<TCategoryPanelGroup>(0, 0);
    g->SetBounds(0, 0, 300, 200);
    std::vector<TCategoryPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        auto* p = new TCategoryPanel(form);
        p->SetParent(g);
        p->SetBounds(0, i * 100, 200, 100);
        panels.push_back(p);
    }
    // The last one hidden, the first grows past its old place: shown again,
    // it still comes last.
    panels[2]->SetVisible(false);
    panels[0]->SetHeight(250);
    EXPECT_EQ(panels[1]->Top(), 250);
    panels[2]->SetVisible(true);
    EXPECT_EQ(g->Panels(), panels);
    EXPECT_EQ(panels[2]->Top(), 350);
    // One in the middle hidden and shown again keeps its place too.
    panels[1]->SetVisible(false);
    EXPECT_EQ(panels[2]->Top(), 250);
    panels[1]->SetVisible(true);
    EXPECT_EQ(g->Panels(), panels);
    EXPECT_EQ(panels[2]->Top(), 350);
}

TEST_F(TShownForm, TrackBarAndScrollBarKeepTheirRanges)
{
    auto* t = Add<TTrackBar>(10, 10);
    int changes = 0;
    t->OnChange = [&](TObject*) { ++changes; };
    // A position past the maximum is clamped to 5 and still counts as one change; the Left key
    // then steps to 4.
    t->SetMax(5);
    t->SetPosition(9);
    EXPECT_EQ(t->Position(), 5);
    EXPECT_EQ(changes, 1);
    TestInput::PressKey(t, VK_LEFT);
    EXPECT_EQ(t->Position(), 4);
    EXPECT_EQ(changes, 2);

    auto* sb = Add<TScrollBar>(10, 80);
    // SetParams(150, 0, 100) gives a position beyond the range, which is held at 100; Home jumps
    // to 0, reported as scTop and as one change.
    sb->SetParams(150, 0, 100);
    EXPECT_EQ(sb->Position(), 100);
    TScrollCode last = scEndScroll;
    sb->OnScroll = [&](TObject*, TScrollCode code, Integer&) { last = code; };
    int sbChanges = 0;
    sb->OnChange = [&](TObject*) { ++sbChanges; };
    TestInput::PressKey(sb, VK_HOME);
    EXPECT_EQ(last, scTop);
    EXPECT_EQ(sb->Position(), 0);
    EXPECT_EQ(sbChanges, 1);
}

TEST_F(TShownForm, TimerTicksWhileTheLoopRuns)
{
    // A 5 ms timer stops itself from inside its own handler on the second tick; the loop processes
    // messages until it is disabled or five seconds pass, and exactly two ticks must have come.
    TTimer timer(nullptr);
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 2)
            timer.SetEnabled(false);
    };
    QElapsedTimer t;
    t.start();
    while (timer.Enabled() && t.elapsed() < 5000)
        Application->ProcessMessages();
    EXPECT_EQ(ticks, 2);
}

TEST_F(TShownForm, PopupMenuOnRightClickRunsTheChosenItem)
{
    auto* p = Add<TPanel>(10, 10);
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(menu);
    item->SetCaption(QStringLiteral("Scan Cyclic"));
    menu->Items()->Add(item);
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    p->SetPopupMenu(menu);
    // The choice is queued by caption before the menu opens, so the popup picks "Scan Cyclic"
    // without waiting for a user; WM_CONTEXTMENU carries the screen point.
    PopupSeam::QueueChoice(QStringLiteral("Scan Cyclic"));
    p->Perform(WM_CONTEXTMENU, 0, PointToLParam(p->ClientToScreen({5, 5})));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PopupSeam::LastShown(), menu);
    // The menu records the panel it was opened for.
    EXPECT_EQ(menu->PopupComponent(), p);
    // Deleting the menu clears the panel's reference to it.
    delete menu;
    EXPECT_EQ(p->PopupMenu(), nullptr);
}

TEST_F(TShownForm, LinkLabelReportsTheClickedLink)
{
    auto* l = Add<TLinkLabel>(10, 10);
    l->SetCaption(QStringLiteral("<a href=\"http://example.invalid/Home/download/download.asp#HD59D16\">New Version Available</a>"));
    l->SetBounds(10, 10, 300, 20);
    QString link;
    l->OnLinkClick = [&](TObject*, const QString& target, TSysLinkType type) {
        link = target;
        EXPECT_EQ(type, sltURL);
    };
    // A click at (20, 8) lands on the link text; the handler receives the href and the URL type.
    TestInput::Click(l, {20, 8});
    EXPECT_EQ(link, QStringLiteral("http://example.invalid/Home/download/download.asp#HD59D16"));
}

// A hint window of the program's own, put in place of the standard one.
class TTestHint : public THintWindow {
public:
    using THintWindow::THintWindow;
    static int shown;
    void ActivateHint(const TRect& Rect, const QString& AHint) override
    {
        ++shown;
        THintWindow::ActivateHint(Rect, AHint);
    }
};
// The count is never reset, so a value of 1 holds only while this is the one test that shows this
// class.
int TTestHint::shown = 0;

TEST_F(TShownForm, HintShowsAfterThePauseInTheApplicationsHintWindow)
{
    auto* b = Add<TPanel>(10, 10);
    b->SetHint(QStringLiteral("Open the options|long text"));
    b->SetShowHint(true);
    const THintWindowClass saved = HintWindowClass;
    // The global class is swapped for the test's own and restored at the end, so later tests get
    // the standard hint window.
    HintWindowClass = &HintWindowClassOf<TTestHint>;
    Application->SetHintPause(10);
    TestInput::MouseMove(b, {5, 5});
    // The 10 ms pause has not passed yet right after the move, so no hint window exists.
    EXPECT_EQ(Application->CurrentHintWindow(), nullptr);
    QElapsedTimer t;
    t.start();
    while (Application->CurrentHintWindow() == nullptr && t.elapsed() < 5000)
        Application->ProcessMessages();
    THintWindow* hw = Application->CurrentHintWindow();
    ASSERT_NE(hw, nullptr);
    EXPECT_NE(dynamic_cast<TTestHint*>(hw), nullptr);
    EXPECT_EQ(TTestHint::shown, 1);
    // Only the part of the hint before "|" is shown.
    EXPECT_EQ(hw->Caption(), QStringLiteral("Open the options"));
    EXPECT_TRUE(hw->IsShowing());
    testsupport::SaveScreenshot(GrabControl(hw), QStringLiteral("THintWindow"));
    // A click withdraws it.
    TestInput::MouseDown(b, mbLeft, {5, 5});
    EXPECT_EQ(Application->CurrentHintWindow(), nullptr);
    TestInput::MouseUp(b, mbLeft, {5, 5});
    Application->CancelHint();
    HintWindowClass = saved;
    // The pause is set back to 500 for later tests.
    Application->SetHintPause(500);
}

} // namespace

namespace {

TEST_F(TShownForm, MemoLinesAndTextStayInStep)
{
    auto* m = Add<TMemo>(10, 10);
    int changes = 0;
    m->OnChange = [&](TObject*) { ++changes; };
    m->Lines()->Add(QStringLiteral("first"));
    m->Lines()->Add(QStringLiteral("second"));
    // The text keeps the platform's line breaks.
    EXPECT_EQ(m->Text(), QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(changes, 2);
    // Ctrl+End puts the caret at the end, Enter starts a new line and typing fills it, giving
    // three lines.
    TestInput::PressKey(m, VK_END, ssCtrl);
    TestInput::PressKey(m, VK_RETURN, {}, QStringLiteral("\r"));
    TestInput::TypeText(m, QStringLiteral("third"));
    ASSERT_EQ(m->Lines()->Count(), 3);
    EXPECT_EQ(m->Lines()->Strings(2), QStringLiteral("third"));
    // Enter in a memo is a new line, not the form's default button.
    EXPECT_EQ(m->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

TEST_F(TShownForm, GroupBoxHoldsItsControlsBelowTheCaption)
{
    auto* g = Add<TGroupBox>(10, 10);
    g->SetCaption(QStringLiteral("Ethernet"));
    auto* inner = new TPanel(form);
    inner->SetParent(g);
    inner->SetAlign(alClient);
    // An alClient child is placed under the caption and is shorter than the box; horizontally its
    // Left already matches the screen offset from the box's client origin.
    EXPECT_GT(inner->Top(), 5);
    EXPECT_LT(inner->Height(), g->Height());
    EXPECT_EQ(inner->ClientToScreen({0, 0}).X - g->ClientToScreen({0, 0}).X, inner->Left());
}

TEST(Screen, SizeAndCursor)
{
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
    // The system-metric answers agree with Screen, and a vertical scroll bar is 17 pixels wide.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Screen->Width());
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

} // namespace

namespace {

TEST_F(TShownForm, EditAnswersTheEditMessages)
{
    auto* e = Add<TEdit>(10, 10);
    e->SetText(QStringLiteral("0123456789"));
    // The end of EM_SETSEL is exclusive: 2 to 5 selects "234"; EM_GETSEL writes both ends through
    // the pointers it is given.
    e->Perform(EM_SETSEL, 2, 5);
    EXPECT_EQ(e->SelText(), QStringLiteral("234"));
    Integer start = -1, end = -1;
    e->Perform(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    // An end of -1 selects everything, all 10 characters.
    e->Perform(EM_SETSEL, 0, -1);
    EXPECT_EQ(e->SelLength(), 10);
    // A text rectangle that leaves room at the right (for an embedded button).
    const TRect text(0, 0, e->ClientWidth() - 20, e->ClientHeight());
    e->Perform(EM_SETRECTNP, 0, LPARAM(&text));
    TRect back;
    e->Perform(EM_GETRECT, 0, LPARAM(&back));
    EXPECT_EQ(back, text);
    // The low word of EM_POSFROMCHAR is the x of a character, so character 3 is right of character
    // 1, and EM_CHARFROMPOS one pixel right of that x gives 3 back.
    const Integer x3 = LOWORD(e->Perform(EM_POSFROMCHAR, 3));
    EXPECT_GT(x3, LOWORD(e->Perform(EM_POSFROMCHAR, 1)));
    EXPECT_EQ(e->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(Word(x3 + 1), 5)), 3);
    e->Perform(EM_SETREADONLY, 1);
    EXPECT_TRUE(e->ReadOnly());
}

} // namespace

namespace {

TEST_F(TShownForm, SpeedButtonsClickAndKeepAGroupDown)
{
    form->SetColor(clWhite);
    auto* a = Add<TSpeedButton>(10, 10);
    auto* b = Add<TSpeedButton>(40, 10);
    int clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    // Without a group a click raises OnClick but leaves the button up.
    TestInput::Click(a, {5, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(a->Down());
    // Released outside: no click.
    TestInput::MouseDown(a, mbLeft, {5, 5});
    EXPECT_EQ(a->State(), bsDown);
    TestInput::MouseUp(a, mbLeft, {100, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(a->State(), bsUp);

    // Sharing group 1, the buttons behave like radio buttons: clicking b puts it down and a up;
    // clicking b again keeps it down unless AllowAllUp is set.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    TestInput::Click(a, {5, 5});
    EXPECT_TRUE(a->Down());
    TestInput::Click(b, {5, 5});
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    TestInput::Click(b, {5, 5});
    EXPECT_TRUE(b->Down());  // one of the group stays down
    b->SetAllowAllUp(true);
    TestInput::Click(b, {5, 5});
    EXPECT_FALSE(b->Down());
}

TEST_F(TShownForm, SpeedButtonDrawsItsGlyphTransparentlyAndFlatOnlyWhenHot)
{
    form->SetColor(clWhite);
    auto* s = Add<TSpeedButton>(10, 10);
    s->SetBounds(10, 10, 30, 30);
    TBitmap glyph;
    // Two 10 x 10 cells side by side: a blue square on the first, a grey square on the second,
    // both on fuchsia.
    glyph.SetSize(20, 10);  // two 10 x 10 cells: normal, disabled
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(Rect(0, 0, 20, 10));
    glyph.Canvas()->Brush()->SetColor(clBlue);
    glyph.Canvas()->FillRect(Rect(2, 2, 8, 8));
    glyph.Canvas()->Brush()->SetColor(clGray);
    glyph.Canvas()->FillRect(Rect(12, 2, 18, 8));
    s->SetGlyph(&glyph);
    EXPECT_EQ(s->NumGlyphs(), 2);
    QImage img = GrabControl(s);
    // The 10 x 10 glyph is centred in the 30 x 30 button, from 10 to 20, so (15, 15) is inside its
    // blue square and (10, 10) is its fuchsia corner, which must not be drawn.
    EXPECT_EQ(img.pixelColor(15, 15), QColor(0, 0, 255));
    EXPECT_NE(img.pixelColor(10, 10), QColor(255, 0, 255));  // the cell's corner colour is left out
    s->SetEnabled(false);
    // Disabled, the button draws the second cell, so the middle becomes grey (128, 128, 128).
    EXPECT_EQ(GrabControl(s).pixelColor(15, 15), QColor(128, 128, 128));
    s->SetEnabled(true);

    s->SetFlat(true);
    const QImage flat = GrabControl(s);
    // Flat, the button draws no edge at (0, 0) while the mouse is away; entering draws one, and
    // leaving brings back exactly the first flat image.
    EXPECT_EQ(flat.pixelColor(0, 0), QColor(255, 255, 255));  // no edge while the mouse is away
    TestInput::MouseEnter(s);
    EXPECT_NE(GrabControl(s).pixelColor(0, 0), QColor(255, 255, 255));
    TestInput::MouseLeave(s);
    EXPECT_EQ(GrabControl(s), flat);
}

} // namespace
