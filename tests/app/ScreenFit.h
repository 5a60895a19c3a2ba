#pragma once
// Every window of the program shown in turn on the test's screen, and what
// must hold of each: it opens whole inside the screen's available area, and
// each of its controls can be seen there, in the window or by scrolling.

#include "platform/Form.h"
#include "platform/WidgetBridge.h"

#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace screenfit {

// Shows each window of the application as a user opens it, hands it to
// Check, hides it again; returns how many there were.
inline int Show_Every_Window(TApplication& App, const std::function<void(TForm*)>& Check)
{
    int shown = 0;
    for (Integer i = 0; i < App.ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(App.Components(i));
        if (form == nullptr)
            continue;
        SCOPED_TRACE(form->ClassName().toStdString());
        form->Show();
        Application->ProcessMessages();
        Check(form);
        form->Hide();
        ++shown;
    }
    return shown;
}

// The scroll area a shrunk window shows its controls in (not one of its
// controls); nullptr where it shows them as they are.
inline QScrollArea* Scroller(TControl* Form)
{
    for (auto* area : TWidgetBridge::Widget(Form)->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        if (TWidgetBridge::ControlOf(area) == nullptr)
            return area;
    return nullptr;
}

// The shown controls of the window that stand (partly) outside what can
// be seen of it: outside the window, or outside the surface of the scroll
// area they lie in (the window's own, or a control's such as a scroll box).
inline QStringList Out_Of_Reach(TControl* Form)
{
    QWidget* window = TWidgetBridge::Widget(Form);
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        TControl* c = TWidgetBridge::ControlOf(w);
        if (c == nullptr || TWidgetBridge::Widget(c) != w || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        QWidget* space = window;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
            QWidget* viewport = p->parentWidget();
            auto* area = qobject_cast<QScrollArea*>(viewport != nullptr ? viewport->parentWidget() : nullptr);
            if (area != nullptr && area->widget() == p) {
                space = p;
                break;
            }
        }
        const QRect r(w->mapTo(space, QPoint(0, 0)), w->size());
        if (!space->rect().contains(r))
            out << QStringLiteral("%1 at %2,%3 %4x%5").arg(c->Name()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out;
}

// The window and its frame lie inside Area, and every control can be seen.
inline void Expect_Whole_On_Screen(TForm* Form, const TRect& Area)
{
    const TRect bounds = Form->BoundsRect();
    EXPECT_GE(bounds.Left, Area.Left);
    EXPECT_GE(bounds.Top, Area.Top);
    EXPECT_LE(bounds.Right, Area.Right);
    EXPECT_LE(bounds.Bottom, Area.Bottom);
    const QRect frame = TWidgetBridge::Widget(Form)->frameGeometry();
    EXPECT_TRUE(QRect(Area.Left, Area.Top, Area.Width(), Area.Height()).contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QStringList out = Out_Of_Reach(Form);
    EXPECT_TRUE(out.isEmpty()) << out.join('\n').toStdString();
}

} // namespace screenfit
