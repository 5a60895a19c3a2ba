// The tree's incremental search starts for a letter of any script, by every
// road a user types it: a key Qt knows only by its text, a national
// layout's key (its Qt code is the character) and an input method's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <vector>

#include "Keys.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "treeview/NodeStringTree.h"

namespace {

enum TRoad { rdNoKeyCode, rdLayoutKey, rdInputMethod };

QWidget* FocusWidget()
{
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr && QApplication::activeWindow() != nullptr)
        w = QApplication::activeWindow()->focusWidget();
    return w;
}

// One character by the road: its key down, the event loop, its key up (or
// the input method's one event).
void TypeCharacter(TRoad road, const QString& ch)
{
    if (road == rdInputMethod) {
        EXPECT_TRUE(TestInput::FocusCommitText(ch));
        keys::Turn();
        return;
    }
    const int code = road == rdNoKeyCode ? 0
                     : ch.size() == 2   ? int(QChar::surrogateToUcs4(ch[0], ch[1]))
                                        : int(ch[0].toUpper().unicode());
    QWidget* w = FocusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, ch);
    QApplication::sendEvent(w, &down);
    keys::Turn();
    QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, ch);
    QApplication::sendEvent(FocusWidget(), &up);
    keys::Turn();
}

TEST(TreeScriptSearch, ALetterOfAnyScriptFindsTheNodeItBeginsByEveryRoad)
{
    // Each word of every script is a node; before them a node that begins
    // with the same first UTF-16 unit as the emoji (another emoji), so that
    // only the whole character finds the right one.
    std::vector<QString> texts{QStringLiteral("apple"), QStringLiteral("\U0001F642 smile")};
    for (const keys::TScriptWord& w : keys::EveryScript())
        texts.push_back(w.Word);
    auto form = std::make_unique<TForm>(Application);
    form->SetClientSize(320, 400);
    auto* tree = new TNodeStringTree(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 300, 380);
    tree->OnGetText = [&](TBaseNodeTree* t, PDataNode n, TColumnIndex, TNSTTextType, QString& text) {
        text = texts[size_t(n->Index)];
    };
    tree->SetRootNodeCount(Cardinal(texts.size()));
    tree->SetIncrementalSearch(isAll);
    form->Show();
    TestInput::ActivateWindow(form.get());
    tree->SetFocus();
    keys::Turn();
    for (TRoad road : {rdNoKeyCode, rdLayoutKey, rdInputMethod}) {
        for (const keys::TScriptWord& w : keys::EveryScript()) {
            SCOPED_TRACE(std::string(w.Script) + (road == rdNoKeyCode ? ", no key code" : road == rdLayoutKey ? ", layout key" : ", input method"));
            // A fresh search from the first node.
            tree->SetIncrementalSearch(isNone);
            tree->SetIncrementalSearch(isAll);
            tree->SetFocusedNode(tree->GetFirst());
            const QString first = w.Word.left(w.Word[0].isHighSurrogate() ? 2 : 1);
            TypeCharacter(road, first);
            ASSERT_NE(tree->FocusedNode(), nullptr);
            EXPECT_EQ(texts[size_t(tree->FocusedNode()->Index)], w.Word);
            EXPECT_EQ(tree->SearchBuffer(), first);
            // The next letter narrows the search on the same node.
            const QString second = w.Word.mid(first.size(), 1);
            TypeCharacter(road, second);
            EXPECT_EQ(texts[size_t(tree->FocusedNode()->Index)], w.Word);
            EXPECT_EQ(tree->SearchBuffer(), first + second);
            // Backspace takes the last character off whole.
            keys::Press(VK_BACK, {}, QStringLiteral("\b"));
            keys::Press(VK_BACK, {}, QStringLiteral("\b"));
            EXPECT_EQ(tree->SearchBuffer(), QString());
        }
    }
}

// The characters *, +, - and / expand and collapse as the numeric pad's
// keys do, whichever key of the layout types them (a German layout types *
// and / with Shift on the + and 7 keys; Qt names the key by the character).
TEST(TreeScriptSearch, TheCharactersOfThePadsKeysWorkAsThePadsKeysWhateverKeyTypesThem)
{
    auto form = std::make_unique<TForm>(Application);
    form->SetClientSize(320, 300);
    auto* tree = new TNodeStringTree(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 300, 280);
    tree->OnGetText = [](TBaseNodeTree*, PDataNode n, TColumnIndex, TNSTTextType, QString& text) { text = QString::number(n->Index); };
    PDataNode top = tree->AddChild(nullptr);
    PDataNode child = tree->AddChild(top);
    tree->AddChild(tree->AddChild(child));
    tree->AddChild(nullptr);
    form->Show();
    TestInput::ActivateWindow(form.get());
    tree->SetFocus();
    tree->SetFocusedNode(top);
    keys::Turn();
    struct TStep {
        int QtKey;
        const char* Text;
        bool TopExpanded, ChildExpanded;
    };
    const TStep steps[] = {
        {Qt::Key_Asterisk, "*", true, true},   // the whole branch
        {Qt::Key_Slash, "/", false, false},    // the whole branch closed
        {Qt::Key_Plus, "+", true, false},      // one level
        {Qt::Key_Minus, "-", false, false},
        {0, "+", true, false},                 // a layout's key Qt knows only by its text
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Text);
        QWidget* w = FocusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent down(QEvent::KeyPress, step.QtKey, Qt::NoModifier, QString::fromLatin1(step.Text));
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, step.QtKey, Qt::NoModifier, QString::fromLatin1(step.Text));
        QApplication::sendEvent(w, &up);
        keys::Turn();
        EXPECT_EQ(tree->Expanded(top), step.TopExpanded);
        EXPECT_EQ(tree->Expanded(child), step.ChildExpanded);
    }
}

} // namespace
