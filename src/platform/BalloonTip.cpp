// The balloon tip window over Qt: a frameless tool-tip window drawn by hand
// (rounded box, stem, icon, title, text), with the delays of a tip tool.

#include "platform/BalloonTip.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "platform/Control.h"
#include "platform/GraphicsQt.h"
#include "platform/WidgetBridge.h"

namespace {

// Pixels between the box's edge and its contents on every side; Layout adds it twice to the width
// and once above and below the text block.
constexpr int Margin = 8;
constexpr int Stem = 12;       // height of the stem
constexpr int StemAt = 20;     // the stem's tip, from the window's left edge
constexpr int IconSize = 16;
// Auto-hide in milliseconds when AutoHideDelay is -1: a tool's tip uses it as it stands, and
// ShowAt doubles it to 10000.
constexpr Integer SystemAutoHide = 5000;

// clNone takes the role's colour from the application palette; any other value goes through
// ColorToRGB first, so a system colour constant resolves before it becomes a QColor.
QColor Colour(TColor C, QPalette::ColorRole Role)
{
    return C == clNone ? QApplication::palette().color(Role) : ToQColor(ColorToRGB(C));
}

// The warning icon is a yellow triangle whose "!" is moved 3 px down into its wider lower part.
// Any other icon is a circle: red with "x" for btiError, blue with "i" otherwise. The painter
// state is saved and restored, so the caller's pen, brush and font come back unchanged.
void DrawIcon(QPainter& p, const QRect& r, Integer Icon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    if (Icon == btiWarning) {
        QPainterPath tri;
        // QRect's right() and bottom() are one pixel inside the edge, so +1 makes the triangle
        // reach the rectangle's outer border.
        tri.moveTo(r.center().x() + 0.5, r.top());
        tri.lineTo(r.right() + 1, r.bottom() + 1);
        tri.lineTo(r.left(), r.bottom() + 1);
        tri.closeSubpath();
        p.setBrush(QColor(0xF0, 0xC0, 0x20));
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(0, 3, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    } else {
        p.setBrush(Icon == btiError ? QColor(0xD0, 0x30, 0x30) : QColor(0x30, 0x70, 0xD0));
        p.drawEllipse(r);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, Icon == btiError ? QStringLiteral("x") : QStringLiteral("i"));
    }
    p.restore();
}

} // namespace

class TBalloonTipWindow : public QWidget {
public:
    // With no parent and Qt::ToolTip, the tip is its own top-level window.
    // WA_ShowWithoutActivating and NoFocus leave the keyboard focus where it was. FRest starts a
    // tool's tip when it fires, and FHide pops whatever is shown.
    explicit TBalloonTipWindow(TBalloonTip* Tip)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FTip(Tip)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        FRest.setSingleShot(true);
        FHide.setSingleShot(true);
        QObject::connect(&FRest, &QTimer::timeout, this, [this] { FTip->ShowTool(); });
        QObject::connect(&FHide, &QTimer::timeout, this, [this] { FTip->Pop(); });
    }

    // Size and place for the texts, the stem's tip at Spot.
    void Place(TPoint Spot)
    {
        // FBelow is reset before each placement, so the box sits below Spot with its stem pointing
        // up. It moves above only when it would pass the bottom of the screen and fits above it.
        // Example: Spot.Y 1000, height 80, available bottom 1050: 1080 > 1050 and 920 >= top, so y
        // becomes 920.
        FBelow = true;
        const QSize s = Layout();
        QPoint at(Spot.X - StemAt, Spot.Y);
        if (QScreen* screen = QGuiApplication::screenAt(QPoint(Spot.X, Spot.Y))) {
            const QRect avail = screen->availableGeometry();
            if (at.y() + s.height() > avail.bottom() && Spot.Y - s.height() >= avail.top()) {
                FBelow = false;
                at.setY(Spot.Y - s.height());
            }
            // The stem's tip is StemAt px in from the left edge, so x starts at Spot.X - 20 and is
            // clamped onto the screen. std::max keeps the upper bound at least avail.left() when
            // the tip is wider than the screen.
            at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - s.width())));
        }
        setGeometry(QRect(at, s));
    }

    QSize Layout()
    {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics fb(bold), fm(font());
        // The text wraps at the maximum width less both margins, and never narrower than 60 px;
        // with FMaxWidth 300 that is 284. The 4000 px height only gives boundingRect room to grow
        // downwards.
        const int maxText = std::max(60, int(FTip->FMaxWidth) - 2 * Margin);
        FTextRect = fm.boundingRect(QRect(0, 0, maxText, 4000), Qt::TextWordWrap, FTip->FText);
        // There is a heading row when the title is not blank or an icon is set. Its height is the
        // taller of the icon and the bold line, plus 4.
        const bool head = !FTip->FTitle.trimmed().isEmpty() || FTip->FIcon != btiNone;
        const int iconW = FTip->FIcon != btiNone ? IconSize + 6 : 0;
        FHeadHeight = head ? std::max(IconSize, fb.height()) + 4 : 0;
        const int headW = head ? iconW + fb.horizontalAdvance(FTip->FTitle) : 0;
        // Example: a 200x40 text block with no heading gives w = 200 + 16 = 216 and h = 12 + 8 + 0
        // + 40 + 8 = 68. StemAt + 10 keeps the box wide enough for the stem's base.
        const int w = std::max({headW, FTextRect.width(), StemAt + 10}) + 2 * Margin;
        const int h = Stem + Margin + FHeadHeight + FTextRect.height() + Margin;
        return {w, h};
    }

    TBalloonTip* FTip;
    QTimer FRest, FHide;
    // A QPointer turns null if the tool's widget is destroyed, so the destructor and ShowTool
    // check it before use.
    QPointer<QWidget> FTool;
    bool FBelow = true;
    bool FTracking = false;  // shown by ShowAt: any key or click ends it
    QRect FTextRect;
    int FHeadHeight = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor back = Colour(FTip->FBackgroundColor, QPalette::ToolTipBase);
        const QColor ink = Colour(FTip->FTextColor, QPalette::ToolTipText);
        // Half-pixel offsets put the 1 px border on whole pixels. The box leaves the Stem strip
        // free at the top when the tip is below the spot, and at the bottom when it is above.
        const QRectF box = FBelow ? QRectF(0.5, Stem + 0.5, width() - 1, height() - Stem - 1)
                                  : QRectF(0.5, 0.5, width() - 1, height() - Stem - 1);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        QPainterPath stem;
        // The stem runs from its tip at the window's edge into the box, 1 px past the box's
        // border. After united(), the border is stroked around box and stem as one outline, with
        // no line between them.
        if (FBelow) {
            stem.moveTo(StemAt, 0.5);
            stem.lineTo(StemAt + 14, box.top() + 1);
            stem.lineTo(StemAt, box.top() + 1);
        } else {
            stem.moveTo(StemAt, height() - 0.5);
            stem.lineTo(StemAt + 14, box.bottom() - 1);
            stem.lineTo(StemAt, box.bottom() - 1);
        }
        stem.closeSubpath();
        path = path.united(stem);
        p.setPen(QPen(QColor(0x64, 0x64, 0x64), 1));
        p.setBrush(back);
        p.drawPath(path);

        const int top = int(box.top()) + Margin;
        int x = Margin;
        if (FTip->FIcon != btiNone) {
            DrawIcon(p, QRect(x, top, IconSize, IconSize), FTip->FIcon);
            x += IconSize + 6;
        }
        p.setPen(ink);
        if (FHeadHeight > 0) {
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(QRect(x, top, width() - x - Margin, std::max(IconSize, QFontMetrics(bold).height())),
                       Qt::AlignLeft | Qt::AlignVCenter, FTip->FTitle);
            p.setFont(font());
        }
        // The text starts below the heading row at the left margin and wraps within the size
        // Layout measured.
        p.drawText(QRect(Margin, top + FHeadHeight, FTextRect.width() + 1, FTextRect.height()), Qt::TextWordWrap,
                   FTip->FText);
    }

    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        // While ShowAt's tip is up, the filter sits on the whole application, so a key or button
        // press anywhere pops it. Returning false lets the event still reach its target. While
        // tracking, the tool's own events skip the rest logic below.
        if (FTracking) {
            if (E->type() == QEvent::KeyPress || E->type() == QEvent::MouseButtonPress)
                FTip->Pop();
            return false;
        }
        if (Watched != FTool.data())
            return false;
        switch (E->type()) {
        case QEvent::MouseMove: {
            const QPoint pos = static_cast<QMouseEvent*>(E)->position().toPoint();
            // Each move while the tip is hidden restarts the rest timer, so the tip appears only
            // once the mouse has stood still for the delay. Moves while it is shown leave it in
            // place.
            if (!isVisible())
                FTip->Rested({pos.x(), pos.y()});
            break;
        }
        // Leaving the tool, clicking it or hiding it cancels a pending rest and hides a tip that
        // is shown.
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            FRest.stop();
            if (isVisible())
                FTip->Pop();
            break;
        default:
            break;
        }
        return false;
    }
};

// Mouse tracking makes the tool send move events with no button held, which Rested needs. With no
// owner, or an owner without a widget, only ShowAt can show the tip.
TBalloonTip::TBalloonTip(TWinControl* Owner) : FWindow(std::make_unique<TBalloonTipWindow>(this))
{
    if (Owner != nullptr) {
        if (QWidget* w = TWidgetBridge::Widget(Owner)) {
            FWindow->FTool = w;
            w->setMouseTracking(true);
            w->installEventFilter(FWindow.get());
        }
    }
}

// The filters this tip installed are removed before the window is destroyed.
TBalloonTip::~TBalloonTip()
{
    if (FWindow->FTool)
        FWindow->FTool->removeEventFilter(FWindow.get());
    if (FWindow->FTracking)
        qApp->removeEventFilter(FWindow.get());
}

void TBalloonTip::SetTitle(Integer Icon, const QString& Title)
{
    // Any icon outside 0..3 becomes 0, btiNone.
    FIcon = Icon >= 0 && Icon <= 3 ? Icon : 0;
    FTitle = Title;
}

void TBalloonTip::SetInitialDelay(Integer Ms) { FInitialDelay = Ms; }
void TBalloonTip::SetReshowDelay(Integer Ms) { FReshowDelay = Ms; }
void TBalloonTip::SetAutoHideDelay(Integer Ms) { FAutoHideDelay = Ms; }

void TBalloonTip::SetTextColor(TColor Value)
{
    FTextColor = Value;
    FWindow->update();
}

void TBalloonTip::SetBackgroundColor(TColor Value)
{
    FBackgroundColor = Value;
    FWindow->update();
}

void TBalloonTip::SetMaxTipWidth(Integer Value) { FMaxWidth = Value; }

void TBalloonTip::SetAlpha(Byte Value)
{
    FAlpha = Value;
    // The byte maps linearly to opacity: 255 gives 1.0, 128 about 0.5.
    FWindow->setWindowOpacity(Value / 255.0);
}

// Each delay is the tip's own value, or a system value when it is -1: the style's wake-up delay
// for the first, and a fifth of the initial delay for the reshow. Example: 700 gives a 140 ms
// reshow. Once any tip has been popped, later rests use the reshow delay.
void TBalloonTip::Rested(TPoint ClientPos)
{
    FRestPos = ClientPos;
    const Integer initial =
        FInitialDelay >= 0 ? FInitialDelay : QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    const Integer reshow = FReshowDelay >= 0 ? FReshowDelay : initial / 5;
    FWindow->FRest.start(FPopped ? reshow : initial);
}

void TBalloonTip::FireInitialDelay()
{
    // Acts only when a rest is pending; otherwise nothing happens.
    if (!FWindow->FRest.isActive())
        return;
    FWindow->FRest.stop();
    ShowTool();
}

// OnNeedText edits copies. They are stored only when the text it returns is not empty, so an empty
// answer shows nothing and keeps the previous title and icon. The rest point is in the tool's
// client coordinates and is mapped to the screen for Place.
void TBalloonTip::ShowTool()
{
    QWidget* tool = FWindow->FTool.data();
    if (tool == nullptr || !tool->isVisible())
        return;
    QString title = FTitle, text;
    Integer icon = FIcon;
    if (OnNeedText)
        OnNeedText(FRestPos, title, text, icon);
    if (text.isEmpty())
        return;
    const QPoint spot = tool->mapToGlobal(QPoint(FRestPos.X, FRestPos.Y));
    FTitle = title;
    FText = text;
    FIcon = icon >= 0 && icon <= 3 ? icon : 0;
    FWindow->Place({spot.x(), spot.y()});
    FWindow->show();
    FWindow->update();
    FWindow->FHide.start(FAutoHideDelay >= 0 ? FAutoHideDelay : SystemAutoHide);
}

void TBalloonTip::ShowAt(TPoint Spot, const QString& Title, const QString& Text, Integer Icon)
{
    // The rest timer is stopped so that a pending tool tip cannot replace this one. FTracking
    // keeps the application filter from being installed twice.
    FWindow->FRest.stop();
    FTitle = Title;
    FText = Text;
    FIcon = Icon >= 0 && Icon <= 3 ? Icon : 0;
    FWindow->Place(Spot);
    if (!FWindow->FTracking) {
        FWindow->FTracking = true;
        qApp->installEventFilter(FWindow.get());
    }
    FWindow->show();
    FWindow->update();
    FWindow->FHide.start(FAutoHideDelay >= 0 ? FAutoHideDelay : 2 * SystemAutoHide);
}

// Both timers are stopped and the application-wide filter comes off. FPopped is set only if a tip
// was actually visible, which switches later rests to the reshow delay.
void TBalloonTip::Pop()
{
    FWindow->FHide.stop();
    FWindow->FRest.stop();
    if (FWindow->FTracking) {
        FWindow->FTracking = false;
        qApp->removeEventFilter(FWindow.get());
    }
    if (FWindow->isVisible()) {
        FPopped = true;
        FWindow->hide();
    }
}

bool TBalloonTip::Showing() const
{
    return FWindow->isVisible();
}

// Right and bottom lie just past the window. Example: a geometry at (100, 200) of 216x68 gives
// (100, 200, 316, 268).
TRect TBalloonTip::ScreenRect() const
{
    if (!FWindow->isVisible())
        return {};
    const QRect g = FWindow->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

QImage TBalloonTip::Grab() const
{
    // grab() renders the widget even while it is hidden.
    return FWindow->grab().toImage();
}
