// Drag and drop over Qt: drop targets fed from Qt's drag events, the drag
// loop of a source, the picture the desktop shows under the pointer, and
// the test seam that replaces the drag loop.

#include "platform/DragDrop.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <deque>

#include "platform/WidgetBridge.h"

namespace {
// The queued drag courses, taken front first, and the strict flag and handler used for drags
// nobody queued.
struct TSeam {
    std::deque<DragSeam::TDragScript> Scripts;
    bool Strict = false;
    std::function<void()> Unqueued;
};

TSeam& Seam()
{
    static TSeam seam;
    return seam;
}

// The first queued course run on the drag's data (it may queue another).
Integer RunQueued(TSeam& seam, QMimeData* DataObject, Integer AllowedEffects)
{
    // The script is popped before it runs, so a script that queues or starts another drag sees a
    // queue without itself.
    const DragSeam::TDragScript script = std::move(seam.Scripts.front());
    seam.Scripts.pop_front();
    // Masking keeps the answer within the allowed effects: a script answering MOVE when only COPY
    // is allowed gives DROPEFFECT_NONE.
    return script(DataObject, AllowedEffects) & AllowedEffects;
}

void ReportUnqueued(const TSeam& seam)
{
    if (seam.Unqueued)
        seam.Unqueued();
    else
        std::fprintf(stderr, "A drag nobody queued\n");
}

// Properties on the data object that carry SetDragImage's picture and hot spot to DoDragDrop.
const char* const PictureProperty = "arvintoDragPicture";
const char* const HotSpotProperty = "arvintoDragHotSpot";

bool HeadlessDesktop()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}
} // namespace

WPARAM DragKeyStateOf(int QtButtons, int QtModifiers)
{
    WPARAM k = 0;
    if (QtButtons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (QtButtons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (QtButtons & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (QtModifiers & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (QtModifiers & Qt::ControlModifier)
        k |= MK_CONTROL;
    if (QtModifiers & Qt::AltModifier)
        k |= MK_ALT;
    return k;
}

// Picks one action when several effects are set: COPY|MOVE gives MoveAction. No copy, move or link
// bit gives IgnoreAction.
int QtActionOf(Integer Effect)
{
    if (Effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (Effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (Effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// Only copy, move and link cross between the two bit sets; DROPEFFECT_SCROLL and other bits are
// dropped.
Integer DropEffectsOf(int QtActions)
{
    Integer e = 0;
    if (QtActions & Qt::CopyAction)
        e |= DROPEFFECT_COPY;
    if (QtActions & Qt::MoveAction)
        e |= DROPEFFECT_MOVE;
    if (QtActions & Qt::LinkAction)
        e |= DROPEFFECT_LINK;
    return e;
}

int QtActionsOf(Integer Effects)
{
    int a = 0;
    if (Effects & DROPEFFECT_COPY)
        a |= Qt::CopyAction;
    if (Effects & DROPEFFECT_MOVE)
        a |= Qt::MoveAction;
    if (Effects & DROPEFFECT_LINK)
        a |= Qt::LinkAction;
    return a;
}

bool RegisterDropTarget(HWND Wnd, std::shared_ptr<IDropTarget> Target)
{
    if (!Target)
        return false;
    return RegisterDragDrop(Wnd, [Target](QEvent* Event, TPoint Origin) {
        // A leave event is not a QDropEvent in Qt, so it is handled before the cast below.
        if (Event->type() == QEvent::DragLeave) {
            Target->DragLeave();
            return true;
        }
        auto* e = static_cast<QDropEvent*>(Event);
        const QPoint p = e->position().toPoint();
        // The event's position is relative to the window; adding Origin gives the screen
        // coordinates the target expects.
        const TPoint screen(Origin.X + p.x(), Origin.Y + p.y());
        const Integer keys = Integer(DragKeyStateOf(int(e->buttons()), int(e->modifiers())));
        // Effect goes in as the source's possible actions and comes back as the target's choice.
        Integer effect = DropEffectsOf(e->possibleActions());
        HRESULT hr = S_OK;
        switch (Event->type()) {
        case QEvent::DragEnter: hr = Target->DragEnter(e->mimeData(), keys, screen, effect); break;
        case QEvent::DragMove: hr = Target->DragOver(keys, screen, effect); break;
        default: hr = Target->Drop(e->mimeData(), keys, screen, effect); break;
        }
        // Any result other than S_OK refuses the drop; the scroll bit is masked off before one
        // action is chosen.
        const auto action = Qt::DropAction(hr == S_OK ? QtActionOf(effect & ~DROPEFFECT_SCROLL) : Qt::IgnoreAction);
        e->setDropAction(action);
        if (action == Qt::IgnoreAction)
            e->ignore();
        else
            e->accept();
        return true;
    });
}

bool DragImageHelperAvailable()
{
    TSeam& seam = Seam();
    // False whenever no real drag loop would run: headless, strict, or with a script queued.
    return !HeadlessDesktop() && !seam.Strict && seam.Scripts.empty();
}

bool SetDragImage(QMimeData* DataObject, const QImage& Picture, TPoint HotSpot)
{
    if (DataObject == nullptr || Picture.isNull() || !DragImageHelperAvailable())
        return false;
    DataObject->setProperty(PictureProperty, Picture);
    DataObject->setProperty(HotSpotProperty, QPoint(HotSpot.X, HotSpot.Y));
    return true;
}

HRESULT DoDragDrop(TWinControl* Control, QMimeData* DataObject, IDropSource* Source, Integer AllowedEffects, Integer& Effect)
{
    // Effect is reset first, so every early return reports DROPEFFECT_NONE.
    Effect = DROPEFFECT_NONE;
    if (DataObject == nullptr)
        return E_FAIL;
    TSeam& seam = Seam();
    if (!seam.Scripts.empty()) {
        // The data is freed when the script returns, so a script must not keep the pointer.
        std::unique_ptr<QMimeData> data(DataObject);
        Effect = RunQueued(seam, data.get(), AllowedEffects);
        return Effect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    }
    QWidget* widget = Control != nullptr ? TWidgetBridge::Widget(Control) : nullptr;
    // No real drag is possible, so the data is freed here. Only a missing widget is E_FAIL, and
    // only strict mode reports the drag.
    if (seam.Strict || HeadlessDesktop() || widget == nullptr) {
        delete DataObject;
        if (seam.Strict)
            ReportUnqueued(seam);
        return widget == nullptr ? E_FAIL : DRAGDROP_S_CANCEL;
    }
    QPointer<QDrag> drag = new QDrag(widget);
    const QImage picture = DataObject->property(PictureProperty).value<QImage>();
    if (!picture.isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(DataObject->property(HotSpotProperty).toPoint());
    }
    // QDrag takes ownership of the mime data from here.
    drag->setMimeData(DataObject);
    // The source is asked while the loop runs whether the drag goes on
    // (both buttons pressed cancel it; Escape ends it in the loop itself).
    QTimer ask;
    // Polls the source every 50 ms with EscapePressed false; its cancel ends the running exec.
    if (Source != nullptr) {
        QObject::connect(&ask, &QTimer::timeout, [Source] {
            const Integer keys = Integer(DragKeyStateOf(int(QGuiApplication::mouseButtons()), int(QGuiApplication::queryKeyboardModifiers())));
            if (Source->QueryContinueDrag(false, keys) == DRAGDROP_S_CANCEL)
                QDrag::cancel();
        });
        ask.start(50);
    }
    // Prefers move, then copy; with neither allowed, link is preferred.
    const Qt::DropAction preferred = (AllowedEffects & DROPEFFECT_MOVE) ? Qt::MoveAction : (AllowedEffects & DROPEFFECT_COPY) ? Qt::CopyAction : Qt::LinkAction;
    const Qt::DropAction result = drag->exec(Qt::DropActions(QtActionsOf(AllowedEffects)), preferred);
    ask.stop();
    delete drag.data();
    // A drop action outside AllowedEffects counts as a cancel.
    Effect = DropEffectsOf(result) & AllowedEffects;
    return Effect != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

namespace DragSeam {
void QueueDrag(TDragScript Script)
{
    Seam().Scripts.push_back(std::move(Script));
}

Integer PendingDrags()
{
    return Integer(Seam().Scripts.size());
}

// Strict mode and the unqueued handler survive Clear.
void Clear()
{
    Seam().Scripts.clear();
}

void SetStrict(bool Strict)
{
    Seam().Strict = Strict;
}

void SetUnqueuedHandler(std::function<void()> Handler)
{
    Seam().Unqueued = std::move(Handler);
}

bool TakesNextDrag()
{
    const TSeam& seam = Seam();
    // Unlike DoDragDrop, a headless desktop alone does not make the seam take the drag.
    return !seam.Scripts.empty() || seam.Strict;
}

Integer RunNextDrag(QMimeData* DataObject, Integer AllowedEffects)
{
    TSeam& seam = Seam();
    if (!seam.Scripts.empty())
        return RunQueued(seam, DataObject, AllowedEffects);
    if (seam.Strict)
        ReportUnqueued(seam);
    return DROPEFFECT_NONE;
}
} // namespace DragSeam
