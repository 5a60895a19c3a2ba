/*
 * Gives a control's canvas a painter from one of three sources. StartPaint and StopPaint bracket
 * the control's own paint. CreateHandle either joins a paint already under way, ending when that
 * paint ends, or draws now into the backing image until EndDrawNow. FPainting, FJoined and
 * FDrawNow record which source is held. Each entry point ends any draw-now first, and the token
 * lets a joined paint that ends late skip a canvas that is gone.
 */
#include "platform/ControlCanvas.h"

#include <QPainter>

#include "platform/WidgetBridge.h"

TControlCanvas::~TControlCanvas()
{
    EndDrawNow();
    if (FJoined || FPainting)
        EndPaint();
    // Dropping the token expires every weak copy held by join callbacks, so a joined paint that
    // ends after this point calls nothing here.
    FToken.reset();
}

void TControlCanvas::SetControl(TControl* control)
{
    EndDrawNow();
    FControl = control;
}

void TControlCanvas::StartPaint(QPainter* painter)
{
    EndDrawNow();
    BeginPaint(painter);
    MirrorLikeControl();
    FPainting = true;
}

void TControlCanvas::MirrorLikeControl()
{
    SetMirrorWidth(FControl != nullptr && FControl->MirroredClient() ? FControl->ClientWidth() : 0);
}

void TControlCanvas::StopPaint()
{
    EndPaint();
    FPainting = false;
}

void TControlCanvas::EndDrawNow()
{
    if (FDrawNow) {
        EndPaint();
        FDrawNow = false;
    }
}

void TControlCanvas::CreateHandle()
{
    // Does nothing without a control or while any of the three sources already holds a painter.
    if (FControl == nullptr || FPainting || FDrawNow || FJoined)
        return;
    // Inside the control's paint: its painter, for as long as the paint lasts.
    if (QPainter* p = TWidgetBridge::CurrentPainter(FControl)) {
        std::weak_ptr<int> alive = FToken;
        if (TWidgetBridge::JoinPaint(FControl, [this, alive] {
                if (alive.expired())
                    return;
                EndPaint();
                FJoined = false;
            })) {
            BeginPaint(p);
            MirrorLikeControl();
            FJoined = true;
            return;
        }
    }
    if (QPainter* p = TWidgetBridge::BackingPainter(FControl)) {
        BeginPaint(p);
        MirrorLikeControl();
        FDrawNow = true;
    }
}
