/*
 * Implements panels, shapes, images, a scrolling container with its two scroll bars, a scroll box
 * and a track bar. TPanel and TShape paint on their canvas with DrawEdge, DrawText and the canvas
 * shape calls, and TImage draws its picture into a rectangle it computes from the stretch,
 * proportional and centre settings. TScrollingWinControl puts its children on a surface inside a
 * QScrollArea; each TControlScrollBar keeps a range and position and calls back UpdateScrollArea,
 * which pushes them into the Qt bars with FUpdating set so that the bars' signals do not write
 * back. TTrackBar mirrors its fields into a QSlider in the same way, guarded by FPushing.
 */
#include "platform/ExtCtrls.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/WidgetBridge.h"

// ------------------------------------------------------------ TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle |= csAcceptsControls | csOpaque;
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

// Realign comes first so that children move into the new AlignRect after a border or bevel change,
// and then the frame is repainted.
void TPanel::Changed()
{
    Realign();
    Invalidate();
}

// Children are placed inside the border width, each bevel that is not bvNone and the single frame.
// With BorderWidth 2, one bevel of width 1 and bsSingle, the inset is 4, so a 185x41 client gives
// a 177x33 rectangle at (4, 4).
TRect TPanel::AlignRect() const
{
    TRect r = ClientRect();
    Integer inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    if (FBorderStyle == bsSingle) inset += 1;
    InflateRect(r, -inset, -inset);
    return r;
}

// Insets r in the same order that AlignRect adds them up: the frame, the outer bevel, the border
// width, then the inner bevel. The caption is laid out in whatever is left.
void TPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (FBorderStyle == bsSingle) {
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(r);
        InflateRect(r, -1, -1);
    }
    // DrawEdge is called without BF_ADJUST, so each one-pixel ring is followed by an explicit
    // inset of 1. A bvSpace bevel only shrinks r, so every cut other than bvNone takes FBevelWidth
    // pixels from each side.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        for (Integer i = 0; i < FBevelWidth; ++i) {
            if (cut == bvRaised)
                DrawEdge(c, r, BDR_RAISEDINNER, BF_RECT);
            else if (cut == bvLowered)
                DrawEdge(c, r, BDR_SUNKENOUTER, BF_RECT);
            else
                InflateRect(r, -1, -1);
            if (cut != bvSpace)
                InflateRect(r, -1, -1);
        }
    };
    bevel(FBevelOuter);
    InflateRect(r, -FBorderWidth, -FBorderWidth);
    bevel(FBevelInner);
    if (FShowCaption && !Caption().isEmpty()) {
        // The face has already been filled above, so the caption is drawn over it with a clear
        // brush.
        c->Brush()->SetStyle(bsClear);
        c->Font()->Assign(Font());
        Cardinal f = DT_SINGLELINE | DT_EXPANDTABS;
        // Any alignment other than left or right justify is centred.
        f |= FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
        // DT_BOTTOM and DT_VCENTER take effect here because DT_SINGLELINE is set.
        f |= FVerticalAlignment == taAlignTop ? DT_TOP : FVerticalAlignment == taAlignBottom ? DT_BOTTOM : DT_VCENTER;
        DrawText(c, Caption(), r, f);
    }
}

// ------------------------------------------------------------ TShape

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    SetBounds(0, 0, 65, 65);
    // A change to the pen or the brush repaints the shape.
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

// Clears the callbacks before FPen and FBrush are destroyed, so that no notification from them
// reaches this shape once its destruction has begun.
TShape::~TShape()
{
    FPen->OnChange = nullptr;
    FBrush->OnChange = nullptr;
}

void TShape::Paint()
{
    TCanvas* c = Canvas();
    c->SetPen(FPen.get());
    c->SetBrush(FBrush.get());
    // The outline lies inside the bounds, whatever the pen width.
    const Integer pw = FPen->Width();
    // With a pen 3 wide on a 65-wide shape, x is 1 and w is 63, so the rectangle runs from 1 to
    // 64. Width 0 gives the same 0 to 65 as width 1.
    Integer x = pw / 2, y = pw / 2;
    Integer w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    // These three shapes take the shorter side and are centred along the longer one. For example,
    // w 63 and h 40 give s 40 and move x by 11.
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        const Integer s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: {
        // The corner ellipse is a quarter of the shorter side, so 63x40 gives 10.
        const Integer r = std::min(w, h) / 4;
        c->RoundRect(x, y, x + w, y + h, r, r);
        break;
    }
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}

// ------------------------------------------------------------ TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage()
{
    FPicture->OnChange = nullptr;
}

// With AutoSize set but an empty picture, the current bounds are kept.
void TImage::PictureChanged()
{
    if (FAutoSize && !FPicture->Empty())
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

// When stretched, or proportional with a picture larger than the client, a proportional image
// takes the smaller of the two scales and any other image fills the client. Otherwise the picture
// keeps its natural size. For example, a 200x100 picture in a proportional 105x105 image uses
// scale 0.525 and becomes 105x52, which centring offsets to (0, 26).
TRect TImage::DestRect() const
{
    Integer w = FPicture->Width(), h = FPicture->Height();
    const Integer cw = ClientWidth(), ch = ClientHeight();
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            const double scale = std::min(double(cw) / w, double(ch) / h);
            w = Integer(w * scale);
            h = Integer(h * scale);
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r(0, 0, w, h);
    if (FCenter)
        OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint()
{
    TGraphic* g = FPicture->Graphic();
    if (g == nullptr || g->Empty())
        return;
    // Transparency is set on the graphic at every paint, from the image's own setting.
    g->SetTransparent(FTransparent);
    Canvas()->StretchDraw(DestRect(), g);
}

// ------------------------------------------------------------ scroll box

TControlScrollBar::TControlScrollBar(TScrollingWinControl* owner, TScrollBarKind kind) : FOwner(owner), FKind(kind)
{
}

// A positive explicit range wins; 0 means the children's extent along this bar's axis.
Integer TControlScrollBar::Range() const
{
    if (FRange > 0)
        return FRange;
    const TSize s = FOwner->ContentSize();
    return FKind == sbVertical ? s.cy : s.cx;
}

void TControlScrollBar::SetRange(Integer v)
{
    // A negative value becomes 0, which returns the bar to the automatic range.
    FRange = std::max<Integer>(v, 0);
    FOwner->UpdateScrollArea();
}

// Content beyond the visible extent: a range of 300 with a client 200 high gives 100, and content
// smaller than the client gives 0.
Integer TControlScrollBar::MaxPosition() const
{
    const TRect cr = FOwner->ClientRect();
    return std::max<Integer>(0, Range() - (FKind == sbVertical ? cr.Height() : cr.Width()));
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    return FVisible && MaxPosition() > 0;
}

// The clamped value is compared first, so an unchanged position does not update the scroll area.
void TControlScrollBar::SetPosition(Integer v)
{
    v = std::clamp<Integer>(v, 0, MaxPosition());
    if (v == FPosition)
        return;
    FPosition = v;
    FOwner->UpdateScrollArea();
}

void TControlScrollBar::SetVisible(bool v)
{
    FVisible = v;
    FOwner->UpdateScrollArea();
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), FVert(std::make_unique<TControlScrollBar>(this, sbVertical)), FHorz(std::make_unique<TControlScrollBar>(this, sbHorizontal))
{
    SetBounds(0, 0, 185, 41);
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::CreateWindowHandle(const TCreateParams&)
{
    // The area does not resize its widget, so UpdateScrollArea sizes the surface itself; children
    // are parented to the surface through SetClient.
    auto* area = new QScrollArea(TWidgetBridge::ParentWidget(this));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    auto* surface = new QWidget;
    surface->setAutoFillBackground(true);
    area->setWidget(surface);
    area->setFocusPolicy(Qt::NoFocus);
    // Bars as wide as the layer's client area computation expects.
    area->verticalScrollBar()->setFixedWidth(GetSystemMetrics(SM_CXVSCROLL));
    area->horizontalScrollBar()->setFixedHeight(GetSystemMetrics(SM_CYHSCROLL));
    // The user scrolling the bars moves the same positions code reads.
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
        // While UpdateScrollArea resizes the surface and sets values, the bars can pass through
        // other values; the guard keeps those from overwriting the positions being pushed. Writing
        // FPosition directly avoids calling UpdateScrollArea again.
        if (!FUpdating)
            FVert->FPosition = v;
    });
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, [this](int v) {
        if (!FUpdating)
            FHorz->FPosition = v;
    });
    TWidgetBridge::Attach(this, area);
    TWidgetBridge::SetClient(this, surface);
    TWidgetBridge::AddSubWidget(this, area->viewport(), true);
    TWidgetBridge::AddSubWidget(this, surface, true);
    // A new window starts with the ranges and positions set so far.
    UpdateScrollArea();
}

// The vertical bar is decided from the height first, and the horizontal one then compares the
// width less the vertical bar's room. For example, with a 185x41 client, 150x100 content and a bar
// 17 wide, only the vertical bar is shown.
TRect TScrollingWinControl::AlignRect() const
{
    TRect r = TWinControl::ClientRect();
    // Room for a shown bar.
    const Integer bar = GetSystemMetrics(SM_CXVSCROLL);
    const TSize s = ContentSize();
    const bool v = FVert && FVert->FVisible && s.cy > r.Height();
    const bool h = FHorz && FHorz->FVisible && s.cx > r.Width() - (v ? bar : 0);
    if (v) r.Right -= bar;
    if (h) r.Bottom -= bar;
    return r;
}

// Offset by the scroll positions, so the rectangle is in surface coordinates: with the vertical
// position at 100, Top is 100.
TRect TScrollingWinControl::ClientRect() const
{
    TRect r = AlignRect();
    OffsetRect(r, FHorz ? FHorz->FPosition : 0, FVert ? FVert->FPosition : 0);
    return r;
}

// The farthest right and bottom edges of the visible children; a positive explicit range replaces
// that axis.
TSize TScrollingWinControl::ContentSize() const
{
    Integer w = 0, h = 0;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible())
            continue;
        w = std::max(w, c->Left() + c->Width());
        h = std::max(h, c->Top() + c->Height());
    }
    if (FHorz && FHorz->FRange > 0) w = FHorz->FRange;
    if (FVert && FVert->FRange > 0) h = FVert->FRange;
    return {w, h};
}

void TScrollingWinControl::UpdateScrollArea()
{
    auto* area = TWidgetBridge::WidgetAs<QScrollArea>(this);
    // Does nothing before the window exists, and returns at once when re-entered from its own
    // resize or setValue calls.
    if (area == nullptr || FUpdating)
        return;
    FUpdating = true;
    const TSize s = ContentSize();
    const TRect cr = ClientRect();
    area->setVerticalScrollBarPolicy(FVert->FVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(FHorz->FVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (QWidget* surface = area->widget())
        surface->resize(std::max(s.cx, cr.Width()), std::max(s.cy, cr.Height()));
    // Positions are clamped only after the size changes, against the new maximum.
    FVert->FPosition = std::clamp<Integer>(FVert->FPosition, 0, FVert->MaxPosition());
    FHorz->FPosition = std::clamp<Integer>(FHorz->FPosition, 0, FHorz->MaxPosition());
    area->verticalScrollBar()->setSingleStep(FVert->FIncrement);
    area->horizontalScrollBar()->setSingleStep(FHorz->FIncrement);
    area->verticalScrollBar()->setValue(FVert->FPosition);
    area->horizontalScrollBar()->setValue(FHorz->FPosition);
    FUpdating = false;
}

void TScrollingWinControl::UpdateView()
{
    TWinControl::UpdateView();
    UpdateScrollArea();
}

void TScrollingWinControl::ChildBoundsChanged(TControl*)
{
    UpdateScrollArea();
}

void TScrollingWinControl::Resize()
{
    // Scroll sizes and positions are brought up to date before the inherited Resize runs.
    UpdateScrollArea();
    TWinControl::Resize();
}

// Only the vertical position moves. For example, a child with Top 250 and Height 30, a position of
// 100 and a client 150 high give a new position of 130.
void TScrollingWinControl::ScrollInView(TControl* AControl)
{
    if (AControl == nullptr || !ContainsControl(AControl))
        return;
    const TRect cr = ClientRect();
    if (AControl->Top() < FVert->FPosition)
        FVert->SetPosition(AControl->Top());
    else if (AControl->Top() + AControl->Height() > FVert->FPosition + cr.Height())
        FVert->SetPosition(AControl->Top() + AControl->Height() - cr.Height());
}

void TScrollingWinControl::ScrollMessage(TMessage& Message, TControlScrollBar* bar)
{
    const TRect cr = ClientRect();
    // A page is the client extent along the bar's axis; SetPosition clamps any overshoot.
    const Integer page = bar == FVert.get() ? cr.Height() : cr.Width();
    Integer pos = bar->Position();
    switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: pos -= bar->Increment(); break;
    case SB_LINEDOWN: pos += bar->Increment(); break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
        // Dragging the thumb scrolls live only when the bar tracks; otherwise only the final
        // SB_THUMBPOSITION moves it.
        if (!bar->Tracking())
            return;
        pos = HIWORD(Message.WParam);
        break;
    case SB_THUMBPOSITION: pos = HIWORD(Message.WParam); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = bar->MaxPosition(); break;
    // Message.Result is left untouched for codes that are not handled.
    default: return;  // SB_ENDSCROLL
    }
    bar->SetPosition(pos);
    Message.Result = 0;
}

void TScrollingWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_VSCROLL: ScrollMessage(Message, FVert.get()); break;
    case WM_HSCROLL: ScrollMessage(Message, FHorz.get()); break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TScrollingWinControl::WndProc(TMessage& Message)
{
    if (Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MBUTTONDBLCLK) {
        // The window reports the point in the part in view; on the surface
        // it lies by the scroll positions further on.
        const TPoint p = PointFromLParam(Message.LParam);
        // For example, a click at (10, 5) with the vertical position at 100 arrives as (10, 105).
        Message.LParam = PointToLParam({p.X + FHorz->FPosition, p.Y + FVert->FPosition});
    }
    TWinControl::WndProc(Message);
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetTabStop(true);
}

// ------------------------------------------------------------ TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner)
{
    // Arrow keys go to the track bar, and no click events are raised.
    FDlgCode = DLGC_WANTARROWS;
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

void TTrackBar::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QSlider(FOrientation == trHorizontal ? Qt::Horizontal : Qt::Vertical, TWidgetBridge::ParentWidget(this));
    QObject::connect(w, &QSlider::valueChanged, [this](int v) {
        // FPushing drops the values UpdateView sets, and the equality test drops echoes of the
        // current position, so only user moves call Changed.
        if (FPushing || v == FPosition)
            return;
        FPosition = v;
        TWidgetBridge::Guard(this, [this] { Changed(); });
    });
    TWidgetBridge::Attach(this, w);
    // A window made after the range and position were set starts with them.
    UpdateView();
}

// Every field is pushed under FPushing. Ticks are hidden for tsNone; otherwise tmBoth puts them on
// both sides, tmTopLeft above, and any other value below.
void TTrackBar::UpdateView()
{
    TWinControl::UpdateView();
    if (auto* w = TWidgetBridge::WidgetAs<QSlider>(this)) {
        FPushing = true;
        w->setOrientation(FOrientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
        w->setRange(FMin, FMax);
        w->setValue(FPosition);
        w->setSingleStep(FLineSize);
        w->setPageStep(FPageSize);
        w->setTickInterval(FFrequency);
        QSlider::TickPosition tp = QSlider::NoTicks;
        if (FTickStyle != tsNone)
            tp = FTickMarks == tmBoth ? QSlider::TicksBothSides : FTickMarks == tmTopLeft ? QSlider::TicksAbove : QSlider::TicksBelow;
        w->setTickPosition(tp);
        FPushing = false;
    }
}

void TTrackBar::SetRange(Integer AMin, Integer AMax)
{
    FMin = AMin;
    // An AMax below AMin collapses the range, so SetRange(10, 5) gives 10..10.
    FMax = std::max(AMin, AMax);
    // The clamped position is applied through SetPosition after the range is pushed, so clamping
    // raises OnChange.
    const Integer p = std::clamp(FPosition, FMin, FMax);
    UpdateView();
    SetPosition(p);
}

void TTrackBar::SetPosition(Integer v)
{
    v = std::clamp(v, FMin, FMax);
    if (v == FPosition)
        return;
    FPosition = v;
    UpdateView();
    Changed();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v)
{
    if (v == FOrientation)
        return;
    FOrientation = v;
    // Width and height are swapped, so a 150x45 horizontal bar becomes 45x150.
    SetBounds(Left(), Top(), Height(), Width());
    UpdateView();
}

void TTrackBar::Changed()
{
    // Reached both from user moves and from SetPosition; nothing happens when OnChange is
    // unassigned.
    if (OnChange)
        OnChange(this);
}
