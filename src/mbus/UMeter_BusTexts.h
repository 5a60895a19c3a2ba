#pragma once
// What the network editor and its paste dialog share: text n of the
// language list, error boxes, and the making of their controls.

#include "platform/Component.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "shell/ULanguage.h"

#include <QStringList>

namespace mbus_editor {

// The language list's text n (Lang_Text), by the short name these windows use.
inline constexpr auto& Lang = Lang_Text;

// Texts First..Last of the language list as they stand when made: the scan
// dialogs take their texts once, at the program's start.
class TStart_Texts {
public:
    TStart_Texts(Integer First, Integer Last) : FFirst(First)
    {
        for (Integer n = First; n <= Last; ++n)
            FTexts << Lang(n);
    }
    const QString& operator()(Integer n) const { return FTexts[n - FFirst]; }

private:
    Integer FFirst;
    QStringList FTexts;
};

// An error box (error icon, one OK button).
inline void Error_Box(const QString& Text)
{
    MessageDlg(Text, mtError, mbOK);
}
inline void Error_Box(Integer n)
{
    Error_Box(Lang(n));
}

// A control owned by Owner, named and placed on Parent.
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const QString& Name)
{
    T* c = new T(Owner);
    c->SetName(Name);
    c->SetParent(Parent);
    return c;
}

} // namespace mbus_editor
