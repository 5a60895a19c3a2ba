// The frame widget with its scroll bars, and client-area invalidation.

#include "platform/ScrollFrame.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <unordered_map>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/Control.h"
#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/WidgetBridge.h"

namespace {

// Lies under the client window in the parent's window: paints the border
// (a sunken edge when two pixels wide) and holds the bars.
class TFrameWidget : public QWidget {
public:
    explicit TFrameWidget(QWidget* parent) : QWidget(parent) {}
    // Border width in pixels; at most two of them are drawn as rings, the rest is face.
    Integer Border = 0;
    // The client window's place, once laid out.
    QRect Client;
    // False until Layout has set Client; before that the whole widget is painted as frame.
    bool LaidOut = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height();
        if (!LaidOut || Client.isEmpty()) {
            PaintRows(p, rect());
            return;
        }
        // Above and below the client window the rows differ; beside it each
        // row is the same, filled from one row of pixels: a span per side
        // and row, where the face and each ring strip would take one each.
        PaintRows(p, QRect(0, 0, w, Client.top()));
        // QRect::bottom() is top + height - 1, so this band starts just under the client window
        // and runs to the frame's bottom edge.
        PaintRows(p, QRect(0, Client.bottom() + 1, w, h - Client.bottom() - 1));
        const QBrush row(RowBeside());
        p.fillRect(QRect(0, Client.top(), Client.left(), Client.height()), row);
        p.fillRect(QRect(Client.right() + 1, Client.top(), w - Client.right() - 1, Client.height()), row);
    }
    // Presses on the frame are accepted so they do not reach the parent window.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    struct TRing {
        QColor TopLeft, BottomRight;
    };
    // The rings of the border, outermost first.
    std::vector<TRing> Rings() const
    {
        static const TColor colours[2][2] = {{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}};
        std::vector<TRing> rings;
        // Border 1 gives one ring, Border 2 or more gives both.
        for (int i = 0; i < std::min<int>(Border, 2); ++i)
            rings.push_back({ToQColor(ColorToRGB(colours[i][0])), ToQColor(ColorToRGB(colours[i][1]))});
        return rings;
    }

    // The frame over the rows of Band: the face outside the client window,
    // then one-pixel ring strips, the top and left in the first colour, the
    // bottom and right (and the corners they share) in the second.
    void PaintRows(QPainter& p, const QRect& Band) const
    {
        if (Band.isEmpty())
            return;
        const int w = width(), h = height();
        const QColor face = ToQColor(ColorToRGB(clBtnFace));
        // Only the part outside the client window takes the face colour.
        const QRegion uncovered = LaidOut ? QRegion(rect()) - QRegion(Client) : QRegion(rect());
        for (const QRect& r : uncovered)
            if (const QRect part = r & Band; !part.isEmpty())
                p.fillRect(part, face);
        const std::vector<TRing> rings = Rings();
        for (int i = 0; i < int(rings.size()); ++i) {
            // The top and left strips stop one pixel short, so the bottom-left and top-right
            // corner pixels come from the bottom and right strips; with w = 10 and i = 0 the top
            // strip covers x 0..8 and the right strip x = 9.
            const QRect strips[4] = {QRect(i, i, w - 2 * i - 1, 1), QRect(i, i, 1, h - 2 * i - 1), QRect(i, h - 1 - i, w - 2 * i, 1),
                                     QRect(w - 1 - i, i, 1, h - 2 * i)};
            for (int k = 0; k < 4; ++k)
                if (const QRect part = strips[k] & Band; !part.isEmpty())
                    p.fillRect(part, k < 2 ? rings[i].TopLeft : rings[i].BottomRight);
        }
    }

    // A row beside the client window, as PaintRows leaves it: the face with
    // the rings' left and right strips, in the order they are drawn.
    QImage RowBeside() const
    {
        const int w = width();
        // Width at least 1 so the image is never null; the brush repeats the row down each side
        // band.
        QImage row(std::max(w, 1), 1, QImage::Format_RGB32);
        row.fill(ToQColor(ColorToRGB(clBtnFace)));
        auto* px = reinterpret_cast<QRgb*>(row.scanLine(0));
        const std::vector<TRing> rings = Rings();
        for (int i = 0; i < int(rings.size()); ++i) {
            // Index checks keep narrow frames in bounds; the right pixel is written after the
            // left, so where they meet the second colour wins, as in PaintRows.
            if (i < w)
                px[i] = rings[i].TopLeft.rgb();
            if (w - 1 - i >= 0)
                px[w - 1 - i] = rings[i].BottomRight.rgb();
        }
        return row;
    }
};

// Slider actions become scroll codes; any other action gives SB_ENDSCROLL, which the bar handler
// does not pass on.
Word CodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}

// Hands the mouse on a bar to the control as non-client messages; the
// bar sees the input only when the control left it to the default.
class TBarFilter : public QObject {
public:
    TBarFilter(TWinControl* Control, QScrollBar* Vertical) : FControl(Control), FVertical(Vertical) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Cardinal msg = 0;
        QPoint global;
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            global = me->globalPosition().toPoint();
            // Every move is passed on; a press, double-click or release is passed on only for the
            // left button, and other buttons go straight to the bar.
            if (event->type() == QEvent::MouseMove)
                msg = WM_NCMOUSEMOVE;
            else if (me->button() != Qt::LeftButton)
                return false;
            else
                msg = event->type() == QEvent::MouseButtonPress    ? WM_NCLBUTTONDOWN
                      : event->type() == QEvent::MouseButtonDblClick ? WM_NCLBUTTONDBLCLK
                                                                     : WM_NCLBUTTONUP;
            break;
        }
        case QEvent::Leave:
            msg = WM_NCMOUSELEAVE;
            global = QCursor::pos();
            break;
        default:
            return false;
        }
        // The hit-test code tells the bars apart; the screen position is packed as two signed
        // 16-bit halves.
        TMessage m{msg, WPARAM(watched == FVertical ? HTVSCROLL : HTHSCROLL),
                   LPARAM(MAKELPARAM(Word(SmallInt(global.x())), Word(SmallInt(global.y())))), 0};
        // When DeliverNative returns false the event stops here; a leave always goes on to the
        // bar.
        return !TWidgetBridge::DeliverNative(FControl, m) && msg != WM_NCMOUSELEAVE;
    }

private:
    TWinControl* FControl;
    QScrollBar* FVertical;
};

std::unordered_map<const TWinControl*, TScrollFrame*>& Frames()
{
    // Maps each control to its frame for the free functions below; filled by the constructor.
    static std::unordered_map<const TWinControl*, TScrollFrame*> frames;
    return frames;
}

} // namespace

struct TScrollFrame::TImpl {
    TWinControl* Control = nullptr;
    QPointer<TFrameWidget> Frame;
    // Bars, Pos, Min, Max and Page are indexed by the vertical flag, 0 horizontal and 1 vertical.
    QPointer<QScrollBar> Bars[2];  // 0 horizontal, 1 vertical
    Integer Pos[2] = {0, 0};
    Integer Min[2] = {0, 0}, Max[2] = {0, 0}, Page[2] = {0, 0};
    // True while this code moves a bar itself, so the bar's own signals are ignored.
    bool Setting = false;
    std::unique_ptr<TBarFilter> Filter;
    // The frame and its child bars are deleted in the body, before Filter is destroyed; a frame
    // its parent has already deleted leaves a null pointer and nothing happens.
    ~TImpl() { delete Frame.data(); }
};

TScrollFrame::TScrollFrame(TWinControl* Control) : FImpl(std::make_unique<TImpl>())
{
    FImpl->Control = Control;
    // The control is registered even without a parent, so the scroll-info calls still work,
    // storing values with no bars to show them.
    Frames()[Control] = this;
    QWidget* client = TWidgetBridge::Widget(Control);
    QWidget* parent = client != nullptr ? client->parentWidget() : nullptr;
    if (parent == nullptr)
        return;
    auto* frame = new TFrameWidget(parent);
    FImpl->Frame = frame;
    for (int v = 0; v < 2; ++v) {
        auto* bar = new QScrollBar(v ? Qt::Vertical : Qt::Horizontal, frame);
        bar->setFocusPolicy(Qt::NoFocus);
        // The control hears the mouse moving over a bar, buttons up too.
        bar->setMouseTracking(true);
        bar->hide();
        FImpl->Bars[v] = bar;
        const bool vertical = v == 1;
        // During a user action the control gets the code and the slider's proposed position; its
        // handler may call SetBar, and the slider is then put back to the stored Pos.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, vertical](int action) {
            if (FImpl->Setting)
                return;
            const Word code = CodeOf(action);
            if (code != SB_ENDSCROLL && OnScroll)
                OnScroll(vertical, code, bar->sliderPosition());
            // The slider shows where the control really is.
            FImpl->Setting = true;
            bar->setSliderPosition(FImpl->Pos[vertical]);
            FImpl->Setting = false;
        });
        // The end of a drag reports the stored position, not the slider's.
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, vertical] {
            if (OnScroll)
                OnScroll(vertical, SB_ENDSCROLL, FImpl->Pos[vertical]);
        });
    }
    // The filter is given the vertical bar so it can tell the two apart.
    FImpl->Filter = std::make_unique<TBarFilter>(Control, FImpl->Bars[1]);
    for (QScrollBar* bar : FImpl->Bars)
        bar->installEventFilter(FImpl->Filter.get());
    frame->stackUnder(client);
}

TScrollFrame::~TScrollFrame()
{
    auto& frames = Frames();
    auto it = frames.find(FImpl->Control);
    // The entry is removed only if it is still this frame, since a later frame for the same
    // control replaces it.
    if (it != frames.end() && it->second == this)
        frames.erase(it);
}

Integer TScrollFrame::BarExtent()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void TScrollFrame::Layout(Integer Border, bool ShowVertical, bool ShowHorizontal, Integer Top, bool LeftScrollBar)
{
    QWidget* client = TWidgetBridge::Widget(FImpl->Control);
    TFrameWidget* frame = FImpl->Frame;
    if (client == nullptr || frame == nullptr)
        return;
    TWinControl* c = FImpl->Control;
    const Integer sb = BarExtent();
    // Client sizes subtract both borders, the top band and any bar, clamped at 0: width 100,
    // Border 2 and a 16-pixel bar give 80.
    const Integer cw = std::max<Integer>(c->Width() - 2 * Border - (ShowVertical ? sb : 0), 0);
    Top = std::max<Integer>(Top, 0);
    const Integer ch = std::max<Integer>(c->Height() - 2 * Border - Top - (ShowHorizontal ? sb : 0), 0);
    // The client window starts right of a vertical bar at the left edge.
    const Integer cx = Border + (ShowVertical && LeftScrollBar ? sb : 0);
    frame->Border = Border;
    frame->Client = QRect(cx, Border + Top, cw, ch);
    frame->LaidOut = true;
    // The frame covers the control's whole rectangle in parent coordinates, and the client window
    // sits inside it at (cx, Border + Top).
    frame->setGeometry(c->Left(), c->Top(), std::max<Integer>(c->Width(), 0), std::max<Integer>(c->Height(), 0));
    // The frame is hidden when it has nothing to draw or the control is hidden.
    frame->setVisible((Border > 0 || Top > 0 || ShowVertical || ShowHorizontal) && c->Visible());
    client->setGeometry(c->Left() + cx, c->Top() + Border + Top, cw, ch);
    if (QScrollBar* v = FImpl->Bars[1]) {
        v->setGeometry(LeftScrollBar ? Border : Border + cw, Border + Top, sb, ch);
        v->setVisible(ShowVertical);
    }
    if (QScrollBar* h = FImpl->Bars[0]) {
        // The horizontal bar is as wide as the client window, so the corner next to a vertical bar
        // stays frame face.
        h->setGeometry(cx, Border + Top + ch, cw, sb);
        h->setVisible(ShowHorizontal);
    }
    frame->update();
}

void TScrollFrame::SetBar(bool Vertical, Integer Min, Integer Max, Integer Page, Integer Pos)
{
    // Values are stored even with no bar, so Position and Info still answer.
    FImpl->Pos[Vertical] = Pos;
    FImpl->Min[Vertical] = Min;
    FImpl->Max[Vertical] = Max;
    FImpl->Page[Vertical] = Page;
    QScrollBar* bar = FImpl->Bars[Vertical];
    if (bar == nullptr)
        return;
    FImpl->Setting = true;
    // Qt's maximum is the last position, the platform's the end of the range.
    const Integer last = std::max(Min, Max - std::max<Integer>(Page - 1, 0));
    bar->setRange(Min, last);
    // A bar shown with nothing to scroll is disabled.
    bar->setEnabled(last > Min);
    bar->setPageStep(std::max<Integer>(Page, 1));
    // The line step is fixed at 20.
    bar->setSingleStep(20);
    bar->setValue(Pos);
    FImpl->Setting = false;
}

Integer TScrollFrame::Position(bool Vertical) const
{
    return FImpl->Pos[Vertical];
}

Integer TScrollFrame::TrackPosition(bool Vertical) const
{
    QScrollBar* bar = FImpl->Bars[Vertical];
    // During a drag the slider runs ahead of Pos; without a bar the stored position is returned.
    return bar ? bar->sliderPosition() : FImpl->Pos[Vertical];
}

bool TScrollFrame::IsShown(bool Vertical) const
{
    QScrollBar* bar = FImpl->Bars[Vertical];
    // isHidden reflects the bar's own setVisible, not whether its parents are shown.
    return bar != nullptr && !bar->isHidden();
}

namespace {
TScrollFrame* FrameOf(const TWinControl* Control)
{
    auto& frames = Frames();
    auto it = frames.find(Control);
    return it == frames.end() ? nullptr : it->second;
}
} // namespace

bool TScrollFrame::Info(bool Vertical, TScrollInfo& Info) const
{
    // Only the fields named in fMask are filled; a negative page reads as 0, and the result is
    // always true.
    if (Info.fMask & SIF_RANGE) {
        Info.nMin = FImpl->Min[Vertical];
        Info.nMax = FImpl->Max[Vertical];
    }
    if (Info.fMask & SIF_PAGE)
        Info.nPage = Cardinal(std::max<Integer>(FImpl->Page[Vertical], 0));
    if (Info.fMask & SIF_POS)
        Info.nPos = FImpl->Pos[Vertical];
    if (Info.fMask & SIF_TRACKPOS)
        Info.nTrackPos = TrackPosition(Vertical);
    return true;
}

bool TScrollFrame::BarInfo(bool Vertical, TScrollBarInfo& Info) const
{
    QScrollBar* bar = FImpl->Bars[Vertical];
    if (bar == nullptr)
        return false;
    Info = TScrollBarInfo();
    const QPoint g = bar->mapToGlobal(QPoint(0, 0));
    Info.rcScrollBar = TRect(g.x(), g.y(), g.x() + bar->width(), g.y() + bar->height());
    // A bar of a hidden control counts as invisible too.
    if (bar->isHidden() || !FImpl->Control->Visible())
        Info.rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!bar->isEnabled())
        Info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    // The option copies the bar's state so the style reports where the line button and thumb lie;
    // a horizontal bar is mirrored in right-to-left layouts.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = Vertical ? bar->invertedAppearance() : bar->invertedAppearance() != (opt.direction == Qt::RightToLeft);
    if (!Vertical)
        opt.state |= QStyle::State_Horizontal;
    QStyle* style = bar->style();
    const QRect line = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar);
    Info.dxyLineButton = Vertical ? line.height() : line.width();
    const QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    // The thumb's edges are given in the control's client coordinates.
    const TPoint a = FImpl->Control->ScreenToClient(TPoint(g.x() + slider.left(), g.y() + slider.top()));
    Info.xyThumbTop = Vertical ? a.Y : a.X;
    Info.xyThumbBottom = Info.xyThumbTop + (Vertical ? slider.height() : slider.width());
    return true;
}

bool GetScrollInfo(TWinControl* Control, int Bar, TScrollInfo& Info)
{
    TScrollFrame* frame = FrameOf(Control);
    // Only SB_VERT and SB_HORZ are served; a control with no frame gives false.
    return frame != nullptr && (Bar == SB_VERT || Bar == SB_HORZ) && frame->Info(Bar == SB_VERT, Info);
}

Integer SetScrollInfo(TWinControl* Control, int Bar, const TScrollInfo& Info, bool)
{
    TScrollFrame* frame = FrameOf(Control);
    if (frame == nullptr || (Bar != SB_VERT && Bar != SB_HORZ))
        return 0;
    const bool vertical = Bar == SB_VERT;
    TScrollInfo now;
    // The current values are read first so the fields not in Info's mask stay as they were.
    now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    frame->Info(vertical, now);
    if (Info.fMask & SIF_RANGE) {
        now.nMin = Info.nMin;
        now.nMax = Info.nMax;
    }
    if (Info.fMask & SIF_PAGE)
        now.nPage = Info.nPage;
    if (Info.fMask & SIF_POS)
        now.nPos = Info.nPos;
    frame->SetBar(vertical, now.nMin, now.nMax, Integer(now.nPage), now.nPos);
    // The position returned is the one passed to SetBar, not clamped to the range.
    return now.nPos;
}

bool GetScrollBarInfo(TWinControl* Control, LPARAM IdObject, TScrollBarInfo& Info)
{
    TScrollFrame* frame = FrameOf(Control);
    // Only the vertical and horizontal bar objects are answered.
    return frame != nullptr && (IdObject == OBJID_VSCROLL || IdObject == OBJID_HSCROLL) && frame->BarInfo(IdObject == OBJID_VSCROLL, Info);
}

void InvalidateClientRect(TControl* Control, const TRect& R)
{
    QWidget* w = TWidgetBridge::Widget(Control);
    // No widget or an empty rectangle does nothing.
    if (w == nullptr || R.IsEmpty())
        return;
    // The control's backing is dropped before the repaint is queued.
    TWidgetBridge::DropBacking(Control);
    w->update(R.Left, R.Top, R.Width(), R.Height());
}

bool ScrollClientRect(TControl* Control, Integer DX, Integer DY, const TRect& Clip)
{
    QWidget* w = TWidgetBridge::Widget(Control);
    if (w == nullptr)
        return false;
    TWidgetBridge::DropBacking(Control);
    // An empty clip scrolls the whole client with its children and returns that call's result; a
    // clip scrolls only that area and returns false.
    if (Clip.IsEmpty())
        return TWidgetBridge::ScrollWithChildren(Control, DX, DY);
    w->scroll(DX, DY, QRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height()));
    return false;
}
