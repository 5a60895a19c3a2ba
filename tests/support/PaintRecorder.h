#pragma once
// The areas of a control that the window system was asked to paint again:
// what a change shows on screen without anything repainting the whole
// control (a grab paints it whole, whatever was asked).
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include "platform/Control.h"
#include "platform/Types.h"
#include "platform/WidgetBridge.h"

namespace testsupport {

class TPaintRecorder : public QObject {
public:
    // Records the paints of Control's window (and the windows inside it)
    // from now on, in Control's client coordinates.
    explicit TPaintRecorder(const TControl* Control) : FWidget(TWidgetBridge::Widget(Control))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TPaintRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    void Clear() { FPainted = QRegion(); }
    const QRegion& Painted() const { return FPainted; }
    // The whole of R (client coordinates) was painted.
    bool Covers(const TRect& R) const
    {
        const QRect r(R.Left, R.Top, R.Width(), R.Height());
        return !r.isEmpty() && FPainted.intersected(r) == QRegion(r);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && FWidget != nullptr) {
            auto* w = qobject_cast<QWidget*>(Watched);
            if (w != nullptr && (w == FWidget || FWidget->isAncestorOf(w)))
                FPainted += static_cast<QPaintEvent*>(Event)->region().translated(w->mapTo(FWidget, QPoint(0, 0)));
        }
        return false;
    }

private:
    QWidget* FWidget;
    QRegion FPainted;
};

} // namespace testsupport
