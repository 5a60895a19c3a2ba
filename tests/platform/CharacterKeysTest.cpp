// Characters of every script reach every control that takes text, by each
// road a user types them: a key Qt knows only by its text (no key code),
// a key of a national layout (Qt's code is the character), and the text an
// input method commits. Each control sees a key down with a code and the
// character, and does with it what it does with a typed letter.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

#include "Keys.h"
#include "Screenshot.h"
#include "platform/DrawGrid.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/RichEdit.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"
#include "platform/WidgetBridge.h"

namespace {

enum TRoad { rdNoKeyCode, rdLayoutKey, rdInputMethod };

const char* RoadName(TRoad r)
{
    return r == rdNoKeyCode ? "key with text, no key code" : r == rdLayoutKey ? "national layout's key" : "input method";
}

QWidget* FocusWidget()
{
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr && QApplication::activeWindow() != nullptr)
        w = QApplication::activeWindow()->focusWidget();
    return w;
}

// A key's down and up as Qt gives them for a national layout: the key's
// code is the character (upper case for a letter), the text what it types.
void LayoutKey(const QString& ch)
{
    const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : char32_t(ch[0].toUpper().unicode());
    QWidget* w = FocusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent down(QEvent::KeyPress, int(code), Qt::NoModifier, ch);
    QApplication::sendEvent(w, &down);
    keys::Turn();
    w = FocusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent up(QEvent::KeyRelease, int(code), Qt::NoModifier, ch);
    QApplication::sendEvent(w, &up);
}

void TypeBy(TRoad road, const QString& word)
{
    switch (road) {
    case rdNoKeyCode:
        // Every character as a key without a code, text only.
        for (qsizetype i = 0; i < word.size(); ++i) {
            const qsizetype n = word[i].isHighSurrogate() ? 2 : 1;
            keys::Press(0, {}, word.mid(i, n));
            i += n - 1;
        }
        break;
    case rdLayoutKey:
        for (qsizetype i = 0; i < word.size(); ++i) {
            const qsizetype n = word[i].isHighSurrogate() ? 2 : 1;
            LayoutKey(word.mid(i, n));
            i += n - 1;
        }
        break;
    case rdInputMethod:
        EXPECT_TRUE(TestInput::FocusCommitText(word));
        break;
    }
    keys::Turn();
}

struct TKeyWatch {
    Integer ZeroDowns = 0;
    Integer Downs = 0;
    QString Pressed;
    void Watch(TWinControl* c)
    {
        c->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
            ++Downs;
            if (Key == 0)
                ++ZeroDowns;
        };
        c->OnKeyPress = [this](TObject*, QChar& Key) { Pressed += Key; };
    }
};

struct TCharacterKeys : ::testing::Test {
    TForm* form = nullptr;
    void SetUp() override
    {
        form = new TForm(Application);
        form->SetClientSize(400, 300);
        form->Show();
        TestInput::ActivateWindow(form);
    }
    void TearDown() override { delete form; }
};

TEST_F(TCharacterKeys, EveryControlThatTakesTextTakesEveryScriptByEveryRoad)
{
    // What each control does with a typed word: an edit holds it, a list
    // picks the item it begins, a grid opens its cell's editor with it.
    struct TCase {
        const char* Control;
        std::function<TWinControl*(TForm*, const QString& Word)> Make;
        std::function<void(TWinControl*)> Finish;
        std::function<QString(TWinControl*)> Result;
        bool WordIsItem;
    };
    const auto items = [](TStrings* list, const QString& word) {
        list->Add(QStringLiteral("apple"));
        list->Add(word);
        list->Add(QStringLiteral("zebra"));
    };
    const TCase cases[] = {
        {"TEdit", [](TForm* f, const QString&) -> TWinControl* {
             auto* e = new TEdit(f);
             e->SetParent(f);
             return e;
         }, nullptr, [](TWinControl* c) { return c->Text(); }, false},
        {"TMemo", [](TForm* f, const QString&) -> TWinControl* {
             auto* m = new TMemo(f);
             m->SetParent(f);
             return m;
         }, nullptr, [](TWinControl* c) { return c->Text(); }, false},
        {"TRichEdit", [](TForm* f, const QString&) -> TWinControl* {
             auto* r = new TRichEdit(f);
             r->SetParent(f);
             return r;
         }, nullptr, [](TWinControl* c) { return static_cast<TRichEdit*>(c)->PlainText(); }, false},
        {"TComboBox editable", [](TForm* f, const QString&) -> TWinControl* {
             auto* c = new TComboBox(f);
             c->SetParent(f);
             return c;
         }, nullptr, [](TWinControl* c) { return c->Text(); }, false},
        {"TComboBox list", [&](TForm* f, const QString& word) -> TWinControl* {
             auto* c = new TComboBox(f);
             c->SetParent(f);
             c->SetStyle(csDropDownList);
             items(c->Items(), word);
             c->SetItemIndex(0);
             return c;
         }, nullptr, [](TWinControl* c) { return c->Text(); }, true},
        {"TListBox", [&](TForm* f, const QString& word) -> TWinControl* {
             auto* l = new TListBox(f);
             l->SetParent(f);
             items(l->Items(), word);
             l->SetItemIndex(0);
             return l;
         }, nullptr, [](TWinControl* c) {
             auto* l = static_cast<TListBox*>(c);
             return l->ItemIndex() >= 0 ? l->Items()->Strings(l->ItemIndex()) : QString();
         }, true},
        {"TStringGrid", [](TForm* f, const QString&) -> TWinControl* {
             auto* g = new TStringGrid(f);
             g->SetParent(f);
             g->SetBounds(0, 0, 300, 150);
             g->SetOptions(g->Options() | goEditing);
             return g;
         }, [](TWinControl*) { keys::Enter(); }, [](TWinControl* c) {
             auto* g = static_cast<TStringGrid*>(c);
             return g->Cells(g->Col(), g->Row());
         }, false},
    };
    for (const TCase& c : cases) {
        for (const keys::TScriptWord& w : keys::EveryScript()) {
            for (TRoad road : {rdNoKeyCode, rdLayoutKey, rdInputMethod}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(QLatin1String(c.Control), QLatin1String(w.Script), QLatin1String(RoadName(road))).toStdString());
                TWinControl* control = c.Make(form, w.Word);
                control->SetFocus();
                keys::Turn();
                // An input method serves the control: Qt asks before it sends one's text.
                if (road == rdInputMethod) {
                    QWidget* focus = FocusWidget();
                    ASSERT_NE(focus, nullptr);
                    QInputMethodQueryEvent query(Qt::ImEnabled);
                    QApplication::sendEvent(focus, &query);
                    EXPECT_TRUE(focus->testAttribute(Qt::WA_InputMethodEnabled));
                    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
                }
                TKeyWatch watch;
                watch.Watch(control);
                TypeBy(road, w.Word);
                if (c.Finish)
                    c.Finish(control);
                EXPECT_EQ(c.Result(control), w.Word);
                // The control's own key handlers saw each character come,
                // with a key code (the grid's editor took all but the first).
                EXPECT_GE(watch.Downs, 1);
                EXPECT_EQ(watch.ZeroDowns, 0);
                EXPECT_TRUE(w.Word.startsWith(watch.Pressed.left(1))) << watch.Pressed.toStdString();
                delete control;
            }
        }
    }
}

TEST_F(TCharacterKeys, CommittedTextPassesTheEditsKeyHandlersAndOpensTheGridsEditorOnce)
{
    // The key handlers filter what an input method commits as they filter
    // keys: a digits-only edit keeps the digits of mixed text.
    auto* digits = new TEdit(form);
    digits->SetParent(form);
    digits->OnKeyPress = [](TObject*, QChar& Key) {
        if (!Key.isDigit())
            Key = QChar(0);
    };
    digits->SetFocus();
    keys::Turn();
    ASSERT_TRUE(TestInput::FocusCommitText(QStringLiteral("中1文２")));
    EXPECT_EQ(digits->Text(), QStringLiteral("1２"));
    // A grid with no editor open: the text opens one editor that holds all
    // of it, as typed characters do.
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 40, 300, 150);
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetFocus();
    keys::Turn();
    ASSERT_TRUE(TestInput::FocusCommitText(QStringLiteral("Жук")));
    keys::Turn();
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->Text(), QStringLiteral("Жук"));
    testsupport::SaveScreenshot(GrabControl(grid), QStringLiteral("TStringGrid-input-method-commit"));
    keys::Enter();
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Жук"));
}

TEST(CharacterKeys, KeysWithoutANamedCodeThatTypeACharacterAreCharacterKeys)
{
    struct TCase {
        int QtKey;
        const char* Text;
        Word Expected;
    };
    const TCase cases[] = {
        {Qt::Key_A, "a", Word('A')},
        {Qt::Key_Odiaeresis, "ö", VK_PACKET},
        {0x416, "ж", VK_PACKET},           // Cyrillic Zhe
        {0x416, "", VK_PACKET},            // its release without text
        {0, "中", VK_PACKET},               // text with no key
        {0, "\xF0\x9F\x98\x80", VK_PACKET},  // a character beyond the BMP
        {Qt::Key_unknown, "ł", VK_PACKET},
        {Qt::Key_F2, "", VK_F2},
        {Qt::Key_Shift, "", VK_SHIFT},
        {0, "", 0},
        {0, "\x01", 0},                    // a control character is no character key
        {Qt::Key_Dead_Acute, "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.QtKey);
        EXPECT_EQ(TWidgetBridge::VirtualKey(c.QtKey, 0, QString::fromUtf8(c.Text)), c.Expected);
    }
}

} // namespace
