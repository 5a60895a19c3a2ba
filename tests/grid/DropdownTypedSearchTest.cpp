// The picker dropdowns' incremental search takes the character a key types,
// whatever the script of the keyboard's layout, also when an input method
// typed it.
#include "DropdownOpenShot.h"

#include <QKeyEvent>

#include "grid/dropdown/ExDetailDropDown.h"
#include "platform/WidgetBridge.h"

namespace {

class TTypedSearch : public TDropDownForm_ {};

} // namespace

TEST_F(TTypedSearch, ALetterOfAnyScriptFindsTheRowItBegins)
{
    struct TCase {
        const char* typed;
        int qtKey;       // as a national layout names the key; 0: no key code
        const char* found;
    };
    const TCase cases[] = {
        {"ö", Qt::Key_Odiaeresis, "Öl"},
        {"ж", 0x416, "Жук"},
        {"ω", 0x3A9, "Ωμέγα"},
        {"中", 0, "中文"},
        {"\xF0\x9F\x98\x80", 0, "\xF0\x9F\x98\x80 smile"},
        {"r", Qt::Key_R, "Riga"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.found);
        auto* dd = new TExDetailDropDown(form);
        dd->SetParent(form);
        dd->SetBounds(20, 20, 200, 21);
        for (const char* caption : {"Riga", "Öl", "Rome", "Жук", "Ωμέγα", "中文", "\xF0\x9F\x98\x80 smile"})
            dd->Items()->Add()->SetCaption(QString::fromUtf8(caption));
        dd->SetEditorEnabled(false);
        dd->SetFocus();
        dd->ShowDropDown();
        RunFor(600);
        const QString typed = QString::fromUtf8(c.typed);
        // The key's down and up as Qt gives them: the key's code (a
        // layout's letter is its character; none for text with no key) and
        // the text it types.
        QWidget* w = TWidgetBridge::Widget(dd);
        ASSERT_NE(w, nullptr);
        QKeyEvent down(QEvent::KeyPress, c.qtKey, Qt::NoModifier, typed);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, c.qtKey, Qt::NoModifier, typed);
        QApplication::sendEvent(w, &up);
        EXPECT_EQ(dd->CurSearch(), typed.toUpper());
        ASSERT_GE(dd->ItemIndex(), 0);
        EXPECT_EQ(dd->Items()->Items(dd->ItemIndex())->Caption(), QString::fromUtf8(c.found));
        dd->HideDropDown(true);
        delete dd;
    }
}
