// Hints: the tree's answer to the application's hint request (header
// column hints, per-cell hints and tooltips for clipped cell text), and the
// tree's hint window, which lays out and paints the text itself or lets the
// owner draw it.

#include <QPainter>

#include "platform/Bitmap.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/HintWindow.h"
#include "platform/Timer.h"
#include "platform/WindowPicture.h"
#include "platform/GraphicsQt.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/NodeTreesUtils.h"
#include "treeview/header/NodeTreeHintWindow.h"
#include "treeview/NodeStringTree.h"

namespace {
// CMHintShow uses this to decide who supplies the text. The tree's own window fetches it later in
// CalcHintRect, so the application only gets a placeholder; any other window class needs the text
// in HintStr straight away.
bool IsNodeTreeHintWindow(THintWindowClass Class)
{
    return Class == &HintWindowClassOf<TNodeTreeHintWindow>;
}

TAlignment Mirror(TAlignment A)
{
    // Swaps left and right justification and leaves centring as it is. CalcHintRect applies it for
    // any bidi mode other than left-to-right.
    return A == taLeftJustify ? taRightJustify : A == taRightJustify ? taLeftJustify : A;
}

// Ends hint animations at their next step: raised while no hint window
// exists, when one goes and when the animating tree's window goes; cleared
// by a new hint window and whenever one hides.
bool g_hintAnimationAbort = true;
} // namespace

// The flag makes HintAnimationStep return false, so the next timer tick ends the animation. The
// final full paint is skipped as well, because that call also goes through HintAnimationStep.
void RaiseHintAnimationAbort()
{
    g_hintAnimationAbort = true;
}

// ---------------------------------------------------------------- the tree's side

THintWindowClass TBaseNodeTree::GetHintWindowClass()
{
    // CMHintShow stores this class in the hint info. It also compares against it to decide whether
    // text is fetched now or later by the window.
    return &HintWindowClassOf<TNodeTreeHintWindow>;
}

THintAnimationType TBaseNodeTree::GetEffectiveHintAnimation()
{
    // hatSystemDefault is resolved from the desktop's tool-tip settings: animation off gives
    // hatNone, and animation on gives hatFade or hatSlide depending on the fade setting. A fade on
    // a CPU without MMX becomes a slide.
    THintAnimationType result = FHintAnimation;
    // The system default follows the desktop's tool-tip effects.
    if (result == hatSystemDefault) {
        if (!SystemParametersInfo(SPI_GETTOOLTIPANIMATION))
            result = hatNone;
        else
            result = SystemParametersInfo(SPI_GETTOOLTIPFADE) ? hatFade : hatSlide;
    }
    if (result == hatFade && !CpuHasMMX())
        result = hatSlide;
    return result;
}

QString TBaseNodeTree::DoGetNodeHint(PDataNode, TColumnIndex, TNtTooltipLineBreakStyle& LineBreakStyle)
{
    // The base version answers with the control's whole Hint() string and the default line-break
    // style. CMHintShow, by contrast, uses only the part before the first '|'.
    LineBreakStyle = hlbDefault;
    return Hint();
}

QString TBaseNodeTree::DoGetNodeTooltip(PDataNode, TColumnIndex, TNtTooltipLineBreakStyle& LineBreakStyle)
{
    LineBreakStyle = hlbDefault;
    return Hint();
}

QString TCustomNodeStringTree::DoGetNodeHint(PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle)
{
    // The base answer is handed to OnGetHint by reference, so the handler can replace both the
    // text and the line-break style.
    QString result = TBaseNodeTree::DoGetNodeHint(Node, Column, LineBreakStyle);
    if (OnGetHint)
        OnGetHint(this, Node, Column, LineBreakStyle, result);
    return result;
}

QString TCustomNodeStringTree::DoGetNodeTooltip(PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle)
{
    // Without an OnGetHint handler, a tooltip shows the cell's own text rather than the control's
    // hint.
    QString result = TBaseNodeTree::DoGetNodeTooltip(Node, Column, LineBreakStyle);
    if (OnGetHint)
        OnGetHint(this, Node, Column, LineBreakStyle, result);
    else
        result = GetText(Node, Column);
    return result;
}

void TBaseNodeTree::DoGetHintKind(PDataNode Node, TColumnIndex Column, TNtHintKind& Kind)
{
    // Text is the default kind. The handler may switch it to owner draw, in which case
    // DoGetHintSize and DoDrawHint take over sizing and painting.
    Kind = vhkText;
    if (OnGetHintKind)
        OnGetHintKind(this, Node, Column, Kind);
}

void TBaseNodeTree::DoGetHintSize(PDataNode Node, TColumnIndex Column, TRect& R)
{
    // Without a handler R stays as passed in. CMHintShow passes an empty rect, so an owner-draw
    // hint with no size handler is never shown.
    if (OnGetHintSize)
        OnGetHintSize(this, Node, Column, R);
}

void TBaseNodeTree::DoDrawHint(TCanvas* HintCanvas, PDataNode Node, TRect R, TColumnIndex Column)
{
    if (OnDrawHint)
        OnDrawHint(this, HintCanvas, Node, R, Column);
}

void TBaseNodeTree::CMHintShowPause(TMessage& Message)
{
    // LParam points at the delay before the hint appears. It is set to zero in tooltip mode, and
    // over the header's columns while the abort flag is raised, which is the case whenever no hint
    // window is showing.
    auto* pause = reinterpret_cast<Integer*>(Message.LParam);
    if (pause == nullptr)
        return;
    const TPoint p = ScreenToClient(GetCursorPos());
    if (FHintMode == hmTooltip || (g_hintAnimationAbort && FHeader->UseColumns() && (FHeader->Options() & hoShowHint) && FHeader->InHeader(p)))
        *pause = 0;
}

void TBaseNodeTree::CMHintShow(TMessage& Message)
{
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    // A result of 1 tells the application not to show a hint. Each branch below sets it to 0 only
    // when something is to be shown.
    Message.Result = 1;
    if (info == nullptr)
        return;
    // The hint data is created once and reused. Its address is handed to the hint window through
    // info->HintData, and CalcHintRect copies it.
    if (!FHintData)
        FHintData = std::make_unique<TNtHintData>();
    const TPoint cursor = info->CursorPos;
    // While the cursor stays inside the area of the last shown hint, no new hint is built.
    // FLastHintRect and the tsHint state are left as they are.
    if (!FLastHintRect.IsEmpty() && PtInRect(FLastHintRect, cursor))
        return;
    THitInfo hit;
    GetHitTestInfoAt(cursor.X, cursor.Y, true, hit);
    bool allowed;
    // While editing, hints are allowed only for nodes other than the focused one being edited.
    // Otherwise the tree must be focused or belong to the active form, unless there is no form,
    // screen or active form to compare.
    if (HasTreeState(tsEditing))
        allowed = hit.HitNode != FFocusedNode;
    else {
        TCustomForm* form = GetParentForm();
        allowed = Focused() || form == nullptr || Screen == nullptr || Screen->ActiveForm() == nullptr || Screen->ActiveForm() == form;
    }
    bool show = false;
    // Rubber-band selection, scrolling or any header state suppresses hints.
    if (ShowHint() && !IsMouseSelecting() && !HasTreeState(tsScrolling) && FHeader->States() == 0 && allowed) {
        Message.Result = 0;
        TNodeTreeColumns* columns = FHeader->Columns();
        const bool ownWindow = IsNodeTreeHintWindow(GetHintWindowClass());
        // The own window receives a single space only as a non-empty placeholder. Other windows
        // get the first '|' section of Hint().
        info->HintStr = ownWindow ? QStringLiteral(" ") : Hint().section(u'|', 0, 0);
        if (FHeader->UseColumns() && (FHeader->Options() & hoShowHint) && FHeader->InHeader(cursor)) {
            // A column's hint, shown below the strip.
            Integer left = 0, right = 0;
            // The returned left and right are the column's bounds. The cursor rect becomes the
            // header strip, which lies above client row 0. The hint position is pushed down to at
            // least the client's top edge on screen.
            const TColumnIndex column = columns->GetColumnAtX(cursor.X, left, true, right);
            info->CursorRect = TRect(left, -FHeader->Height(), right, 0);
            hit.HitColumn = column;
            hit.HitNode = nullptr;
            info->HintPos.Y = std::max(info->HintPos.Y, ClientToScreen(TPoint(0, 0)).Y);
            // No column under the cursor, or the left button held down, means no column hint.
            if (column < 0 || GetKeyState(VK_LBUTTON) < 0) {
                Message.Result = 1;
            } else {
                // CalcHintRect later shows DefaultHint, since it takes priority there over asking
                // the tree. An empty column hint shows nothing.
                FHintData->DefaultHint = columns->Items(column)->Hint();
                show = !FHintData->DefaultHint.isEmpty();
                if (!show)
                    Message.Result = 1;
                else if (!ownWindow)
                    info->HintStr = FHintData->DefaultHint;
            }
        } else if (FHintMode != hmDefault) {
            // HitColumn >= NoColumn also admits NoColumn itself, so trees without columns still
            // get node hints.
            if (hit.HitNode && hit.HitColumn >= NoColumn) {
                TNtHintKind kind = vhkText;
                DoGetHintKind(hit.HitNode, hit.HitColumn, kind);
                // The size is reset so that a size left over from an earlier owner-draw hint
                // cannot reach CalcHintRect, which returns a non-empty HintRect unchanged.
                FHintData->HintRect = TRect();
                if (kind == vhkOwnerDraw) {
                    DoGetHintSize(hit.HitNode, hit.HitColumn, FHintData->HintRect);
                    show = !FHintData->HintRect.IsEmpty();
                } else {
                    show = true;
                }
                // The span starts as the whole client width and narrows to the hit column. With
                // toAutoSpanColumns it then extends right across following visible columns with
                // empty cells. For example, if columns 2 and 3 are empty after column 1 and column
                // 4 is not, right becomes column 3's right edge.
                Integer left = 0, right = ClientWidth();
                if (show) {
                    if (hit.HitColumn >= 0 && columns->IsValidColumn(hit.HitColumn)) {
                        columns->GetColumnBounds(hit.HitColumn, left, right);
                        if (FOptions->FAutoOptions & toAutoSpanColumns)
                            for (TColumnIndex next = columns->GetNextVisibleColumn(hit.HitColumn);
                                 next >= 0 && DoGetCellIsEmpty(hit.HitNode, next); next = columns->GetNextVisibleColumn(next)) {
                                Integer l = 0;
                                columns->GetColumnBounds(next, l, right);
                            }
                    }
                    // DefaultHint is cleared so CalcHintRect asks the tree for the node's text
                    // instead of reusing an earlier column or control hint.
                    FHintData->DefaultHint.clear();
                }
                if (FHintMode == hmTooltip) {
                    TRect r;
                    // A single-line tooltip appears only when the cursor is over the text (one
                    // pixel of slack on the right) within the column span, and the text plus its
                    // margin is clipped. For example, a text right of 180 plus a margin of 4
                    // against a column right of 150 gives min(149, ClientWidth) < 184, so the text
                    // counts as clipped.
                    if (show && !(hit.HitNode->States & vsMultiline)) {
                        r = GetDisplayRect(hit.HitNode, hit.HitColumn, true, true, true);
                        const TPoint margin = DoGetCellContentMargin(hit.HitNode, hit.HitColumn, ccmtBottomRightOnly);
                        const bool inside = PtInRect(TRect(r.Left, r.Top, r.Right + 1, r.Bottom), cursor) && left <= cursor.X && cursor.X <= right;
                        const bool clipped = std::min(right - 1, ClientWidth()) < r.Right + margin.X || r.Left < std::max(left, 0) ||
                                             ClientHeight() < r.Bottom + margin.Y || r.Top < 0;
                        show = inside && clipped;
                    } else if (show) {
                        // A multiline node shows its tooltip whenever the cursor is on the label,
                        // without any clipping test.
                        show = (hit.HitPositions & hiOnItemLabel) != 0;
                        r = GetDisplayRect(hit.HitNode, hit.HitColumn, true);
                    }
                    if (show) {
                        // The tooltip is placed exactly over the cell's text so that it continues
                        // the clipped text.
                        info->HintPos = ClientToScreen(r.TopLeft());
                        info->CursorRect = r;
                    } else {
                        Message.Result = 1;
                    }
                } else if (show) {
                    // In hint mode the cursor rect is the node's row across the column span. The
                    // hint goes 2 pixels below the lower of the row's bottom and the proposed
                    // position.
                    TRect r = GetDisplayRect(hit.HitNode, hit.HitColumn, false);
                    r.Left = left;
                    r.Right = right;
                    info->CursorRect = r;
                    info->HintPos.Y = std::max(ClientToScreen(TPoint(0, r.Bottom)).Y, info->HintPos.Y) + 2;
                }
                // Only a foreign window needs the text here. The own window fetches it in
                // CalcHintRect.
                if (!show)
                    Message.Result = 1;
                else if (!ownWindow)
                    info->HintStr = FHintMode == hmTooltip ? DoGetNodeTooltip(hit.HitNode, hit.HitColumn, FHintData->LineBreakStyle)
                                                           : DoGetNodeHint(hit.HitNode, hit.HitColumn, FHintData->LineBreakStyle);
            } else if (FHintMode == hmHintAndDefault) {
                // Off a node in hmHintAndDefault, the control's own hint is shown. It stays valid
                // anywhere in the client area.
                FHintData->DefaultHint = Hint().section(u'|', 0, 0);
                show = !FHintData->DefaultHint.isEmpty();
                if (!show)
                    Message.Result = 1;
                else
                    info->CursorRect = ClientRect();
            } else {
                Message.Result = 1;
            }
        } else {
            // In hmDefault the application shows the plain hint with Result 0. Because show stays
            // false, no hint data or window class is attached and FLastHintRect is cleared.
            info->HintStr = Hint().section(u'|', 0, 0);
        }
    }
    // Window class and data are attached only for a hint this tree builds. FLastHintRect then
    // drives the early return above on the next request.
    if (!show || Message.Result != 0) {
        FLastHintRect = TRect();
    } else {
        info->HintWindowClass = GetHintWindowClass();
        FHintData->Tree = this;
        FHintData->Column = hit.HitColumn;
        FHintData->Node = hit.HitNode;
        FLastHintRect = info->CursorRect;
        info->HintData = FHintData.get();
    }
    // tsHint follows the answer: it is set whenever the application is told to show something and
    // cleared otherwise.
    if (Message.Result != 0)
        DoStateChange(0, tsHint);
    else
        DoStateChange(tsHint);
}

// ---------------------------------------------------------------- the hint window

TNodeTreeHintWindow::TNodeTreeHintWindow(TComponent* AOwner)
    : THintWindow(AOwner), FAnimationTimer(std::make_unique<TTimer>(nullptr))
{
    // The timer runs only between ActivateHintData starting an animation and EndAnimation.
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->OnTimer = [this](TObject*) { AnimationTimer(); };
    SetDoubleBuffered(false);
    // A new hint window lowers the abort flag so its animations may run.
    g_hintAnimationAbort = false;
}

TNodeTreeHintWindow::~TNodeTreeHintWindow()
{
    // The handler is removed first so the timer no longer calls back into a window that is being
    // destroyed.
    FAnimationTimer->OnTimer = nullptr;
    EndAnimation();
    WatchTree(nullptr);
    // No window remains, so the flag is raised again, and CMHintShowPause shows header hints
    // without delay.
    g_hintAnimationAbort = true;
}

void TNodeTreeHintWindow::WatchTree(TBaseNodeTree* Tree)
{
    // Only one tree is watched at a time. Switching trees drops the free notification on the old
    // one, and nullptr stops watching altogether.
    if (FWatchedTree == Tree)
        return;
    if (FWatchedTree)
        FWatchedTree->RemoveFreeNotification(this);
    FWatchedTree = Tree;
    if (Tree)
        Tree->FreeNotification(this);
}

void TNodeTreeHintWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    THintWindow::Notification(AComponent, Operation);
    // EndAnimation is not called here, because it would call DoStateChange on the tree being
    // freed. Clearing FTarget and FHintData makes Paint fall back to the base window's painting.
    if (Operation == opRemove && AComponent != nullptr && AComponent == FWatchedTree) {
        // The tree goes: nothing of it may be touched any more.
        FAnimationTimer->SetEnabled(false);
        FAnimatedTree = nullptr;
        FWatchedTree = nullptr;
        FHintData = TNtHintData();
        FTarget = QImage();
    }
}

TRect TNodeTreeHintWindow::CalcHintRect(Integer MaxWidth, const QString& AHint, void* AData)
{
    // A hint without data comes from elsewhere and is sized by the base class. The tree's data is
    // copied by value, so later requests do not change this hint.
    if (AData == nullptr)
        return THintWindow::CalcHintRect(MaxWidth, AHint, AData);
    FHintData = *static_cast<TNtHintData*>(AData);
    TBaseNodeTree* tree = FHintData.Tree;
    if (tree == nullptr)
        return TRect();
    // An owner-draw size from DoGetHintSize is used as given.
    if (FHintData.Node && !FHintData.HintRect.IsEmpty())
        return FHintData.HintRect;
    TNodeTreeColumns* columns = tree->Header()->Columns();
    // Bidi mode and alignment come from the hint's column when it is valid, otherwise from the
    // tree. The alignment is mirrored for any mode other than left-to-right.
    if (FHintData.Column < 0 || !columns->IsValidColumn(FHintData.Column)) {
        FHintData.BidiMode = tree->BiDiMode();
        FHintData.Alignment = tree->Alignment();
    } else {
        FHintData.BidiMode = columns->Items(FHintData.Column)->BiDiMode();
        FHintData.Alignment = columns->Items(FHintData.Column)->Alignment();
    }
    if (FHintData.BidiMode != bdLeftToRight)
        FHintData.Alignment = Mirror(FHintData.Alignment);
    TCanvas* canvas = Canvas();
    const bool tooltip = FHintData.Node && tree->HintMode() == hmTooltip;
    // Tooltips take the tree's font, adjusted by the string tree's DoPaintText just as for the
    // cell. It is then copied into the window's font, which DrawHint paints with.
    if (tooltip) {
        canvas->SetFont(tree->Font());
        if (auto* stringTree = dynamic_cast<TCustomNodeStringTree*>(tree))
            stringTree->DoPaintText(FHintData.Node, canvas, FHintData.Column, ttNormal);
        Font()->Assign(canvas->Font());
    } else {
        Font()->SetColor(clInfoText);
        canvas->SetFont(Font());
    }
    // "Wg" gives a line height that covers ascenders and descenders.
    FTextHeight = canvas->TextHeight(QStringLiteral("Wg"));
    // The style is reset before the tree is asked, so a style from an earlier hint cannot carry
    // over. The text comes from DefaultHint first, then from the tooltip or the node hint
    // according to the tree's mode.
    FHintData.LineBreakStyle = hlbDefault;
    if (!FHintData.DefaultHint.isEmpty())
        FHintData.HintText = FHintData.DefaultHint;
    else if (tree->HintMode() == hmTooltip)
        FHintData.HintText = tree->DoGetNodeTooltip(FHintData.Node, FHintData.Column, FHintData.LineBreakStyle);
    else
        FHintData.HintText = tree->DoGetNodeHint(FHintData.Node, FHintData.Column, FHintData.LineBreakStyle);
    // An empty rect makes ActivateHintData cancel the hint.
    if (FHintData.HintText.isEmpty())
        return TRect();
    // Hints wrap to MaxWidth, then get 6 pixels more height and text margin plus one line height
    // more width. For example, a measured 200×30 with margin 4 and line height 16 gives
    // 0,0,220,36.
    if (!tooltip) {
        TRect r(0, 0, MaxWidth, FTextHeight);
        DrawText(canvas, FHintData.HintText, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        r.Bottom += 6;
        r.Right += tree->TextMargin() + FTextHeight;
        return r;
    }
    // The default style follows the node's multiline state.
    if (FHintData.LineBreakStyle == hlbDefault)
        FHintData.LineBreakStyle = (FHintData.Node->States & vsMultiline) ? hlbForceMultiLine : hlbForceSingleLine;
    TRect r;
    // The text is wrapped to the cell's width. The rect is extended to the text plus margin on the
    // reading side and down to the text's bottom. If the result fits the cell, within 2 pixels,
    // and lies inside the client area, within 3 pixels, nothing is hidden and no tooltip is shown.
    if (FHintData.LineBreakStyle == hlbForceMultiLine) {
        r = tree->GetDisplayRect(FHintData.Node, FHintData.Column, true);
        TRect t = r;
        DrawText(canvas, FHintData.HintText, t, DT_CALCRECT | DT_WORDBREAK);
        if (FHintData.BidiMode != bdLeftToRight)
            r.Left = t.Left - tree->TextMargin() + 1;
        else
            r.Right = t.Right + tree->TextMargin();
        r.Bottom = t.Bottom;
        r.Right += 1;
        if (tree->Header()->UseColumns() && columns->IsValidColumn(FHintData.Column) &&
            Integer(tree->NodeHeight(FHintData.Node)) + 2 >= r.Height() && columns->Items(FHintData.Column)->Width() + 2 >= r.Width() &&
            r.Left >= 0 && r.Top >= 0 && r.Right <= tree->ClientWidth() + 3 && r.Bottom <= tree->ClientHeight() + 3)
            return TRect();
    } else {
        // Single-line tooltips reuse the cell rect CMHintShow stored as the cursor rect. It is one
        // row shorter when horizontal grid lines are painted.
        r = tree->LastHintRect();
        if (tree->TreeOptions()->PaintOptions() & toShowHorzGridLines)
            --r.Bottom;
    }
    // One pixel of border is added on each side, then the rect is moved so Left and Top are -1.
    // For example, a 100×18 cell becomes (-1,-1)-(101,19).
    InflateRect(r, 1, 1);
    OffsetRect(r, -1 - r.Left, -1 - r.Top);
    return r;
}

void TNodeTreeHintWindow::ActivateHintData(const TRect& Rect, const QString& AHint, void* AData)
{
    TBaseNodeTree* tree = FHintData.Tree;
    // An empty rect from CalcHintRect, or no tree, cancels the hint.
    if (Rect.IsEmpty() || tree == nullptr) {
        if (Application)
            Application->CancelHint();
        return;
    }
    // A newer hint ends the animation of the one before.
    EndAnimation();
    // The tree's animation state is cleared here as well, so the test below does not refuse the
    // new hint's animation.
    tree->DoStateChange(0, tsInAnimation);
    TRect r = Rect;
    // Bottom and right are clamped before top and left, so a hint larger than the work area keeps
    // its top-left corner visible.
    if (Screen) {
        const TRect desktop = Screen->WorkAreaRect();
        if (r.Bottom > desktop.Bottom)
            OffsetRect(r, 0, desktop.Bottom - r.Bottom);
        if (r.Right > desktop.Right)
            OffsetRect(r, desktop.Right - r.Right, 0);
        if (r.Top < desktop.Top)
            OffsetRect(r, 0, desktop.Top - r.Top);
        if (r.Left < desktop.Left)
            OffsetRect(r, desktop.Left - r.Left, 0);
    }
    // What the screen shows under the window, for the animation to start from.
    tree->Update();
    FBackground = ScreenPicture(r).convertToFormat(QImage::Format_RGB32);
    if (FBackground.size() != QSize(r.Width(), r.Height())) {
        FBackground = QImage(std::max<Integer>(r.Width(), 1), std::max<Integer>(r.Height(), 1), QImage::Format_RGB32);
        FBackground.fill(ToQColor(tree->Color()));
    }
    WatchTree(tree);
    THintWindow::ActivateHintData(r, AHint, AData);
    FAnimation = tree->GetEffectiveHintAnimation();
    const bool fade = FAnimation == hatFade;
    // A fade runs 255 alpha steps over twice the duration, and a slide runs one step per row over
    // the duration. For example, a 40-row hint with duration 200 slides in 40 steps over 200.
    const Cardinal steps = fade ? 255u : Cardinal(std::max<Integer>(Height(), 0));
    const Cardinal duration = fade ? 2 * tree->AnimationDuration() : tree->AnimationDuration();
    // Without time or rows to animate the hint simply shows.
    if ((FAnimation != hatFade && FAnimation != hatSlide) || steps == 0 || duration == 0 || tree->HasTreeState(tsInAnimation))
        return;
    tree->DoStateChange(tsInAnimation);
    // Recording the tree lets EndAnimation clear both tsInAnimation and tsCancelHintAnimation on
    // it.
    FAnimatedTree = tree;
    FPace = TNtAnimationPace(steps, duration);
    // The first step is painted at once. If it fails because of the abort flag, a hidden window or
    // a cancel request on the tree, the animation ends immediately.
    if (!HintAnimationStep(FPace.Step, FPace.StepSize)) {
        EndAnimation();
        return;
    }
    // The clock measures the real time between ticks for FPace.StepTook. The interval never drops
    // below 1.
    FStepClock.start();
    FAnimationTimer->SetInterval(Cardinal(std::max<Integer>(FPace.Interval(), 1)));
    FAnimationTimer->SetEnabled(true);
}

bool TNodeTreeHintWindow::Animating() const
{
    return FAnimationTimer->Enabled();
}

void TNodeTreeHintWindow::AnimationTimer()
{
    // The public entry point does nothing unless the timer is running.
    if (!Animating())
        return;
    FPace.StepTook(Integer(FStepClock.restart()));
    const bool terminating = Application != nullptr && Application->Terminated();
    // Stepping continues while the pace runs, the application is not terminating and each step
    // paints. Otherwise the finished hint is painted with step size 0, unless the application is
    // terminating, and the animation ends.
    if (FPace.Running() && !terminating && HintAnimationStep(FPace.Step, FPace.StepSize)) {
        FAnimationTimer->SetInterval(Cardinal(std::max<Integer>(FPace.Interval(), 1)));
        return;
    }
    if (!terminating)
        HintAnimationStep(0, 0);
    EndAnimation();
}

bool TNodeTreeHintWindow::HintAnimationStep(Integer Step, Integer StepSize)
{
    TBaseNodeTree* tree = FHintData.Tree;
    // All of these conditions end the animation, and the caller sees false.
    if (g_hintAnimationAbort || !IsShowing() || tree == nullptr || tree->HasTreeState(tsCancelHintAnimation))
        return false;
    PaintHint(Step, StepSize);
    return true;
}

void TNodeTreeHintWindow::EndAnimation()
{
    // Repeated calls are harmless. Clearing FTarget makes Paint show the finished hint.
    FAnimationTimer->SetEnabled(false);
    if (FAnimatedTree) {
        FAnimatedTree->DoStateChange(0, tsCancelHintAnimation | tsInAnimation);
        FAnimatedTree = nullptr;
    }
    FTarget = QImage();
    FShownStep = 0;
}

void TNodeTreeHintWindow::PaintHint(Integer Step, Integer StepSize)
{
    // The hint is redrawn into the buffer on step 0 or after a size change. Other steps reuse the
    // buffer.
    const Integer w = std::max<Integer>(Width(), 1), h = std::max<Integer>(Height(), 1);
    if (Step == 0 || FDrawBuffer.size() != QSize(w, h)) {
        TBitmap buffer(w, h);
        buffer.SetPixelFormat(pf32bit);
        DrawHint(buffer.Canvas(), TRect(0, 0, w, h));
        FDrawBuffer = buffer.Image().convertToFormat(QImage::Format_RGB32);
    }
    if (StepSize == 0) {
        // The end of an animation, or a plain paint: the finished hint.
        FTarget = QImage();
    } else {
        // Each frame starts from the captured screen, or from the hint itself if the sizes differ.
        FTarget = FBackground.size() == FDrawBuffer.size() ? FBackground.copy() : FDrawBuffer.copy();
        if (FAnimation == hatFade) {
            // MulDiv rescales the step from 0–255 to 0–256, so step 255 becomes 256.
            AlphaBlendRect(&FDrawBuffer, &FTarget, TRect(0, 0, w, h), TPoint(0, 0), BlendConstant, MulDiv(Step, 256, 255), 0);
        } else {
            // The bottom Step rows of the hint at the top, the screen below.
            const Integer rows = std::clamp<Integer>(Step, 0, h);
            QPainter p(&FTarget);
            p.drawImage(QPoint(0, 0), FDrawBuffer, QRect(0, h - rows, w, rows));
        }
    }
    // A plain paint leaves AnimationStep at 0.
    FShownStep = StepSize == 0 ? 0 : Step;
    Repaint();
}

void TNodeTreeHintWindow::ReleaseHandle()
{
    EndAnimation();
    FHintData = TNtHintData();
    WatchTree(nullptr);
    // Hiding lowers the abort flag so the next hint's animation can run.
    g_hintAnimationAbort = false;
    THintWindow::ReleaseHandle();
}

void TNodeTreeHintWindow::Paint()
{
    // An animation frame takes priority, then the base painting for hints without tree data, then
    // the tree's own drawing.
    if (!FTarget.isNull()) {
        // An animation step: its picture, not the hint.
        TBitmap frame;
        frame.SetImage(FTarget);
        Canvas()->Draw(0, 0, &frame);
        return;
    }
    if (FHintData.Tree == nullptr) {
        THintWindow::Paint();
        return;
    }
    DrawHint(Canvas(), ClientRect());
}

void TNodeTreeHintWindow::DrawHint(TCanvas* canvas, TRect r)
{
    // The kind is asked again at paint time. Owner draw receives the whole rect.
    TBaseNodeTree* tree = FHintData.Tree;
    if (tree == nullptr)
        return;
    const bool tooltip = FHintData.Node && tree->HintMode() == hmTooltip;
    TNtHintKind kind = vhkText;
    if (FHintData.Node)
        tree->DoGetHintKind(FHintData.Node, FHintData.Column, kind);
    if (kind == vhkOwnerDraw) {
        tree->DoDrawHint(canvas, FHintData.Node, r, FHintData.Column);
        return;
    }
    // Tooltips keep the font colour set in CalcHintRect. Hints use the info text colour on the
    // info background with a black border.
    canvas->SetFont(Font());
    if (!tooltip)
        canvas->Font()->SetColor(clInfoText);
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetColor(clInfoBk);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(r);
    // Hints start text 2 pixels down. Multi-line tooltips start at 1, and single-line tooltips are
    // centred: a height of 20 with text 16 high gives a top of 2.
    Integer textTop = 2;
    if (tooltip) {
        const Integer textHeight = canvas->TextHeight(QStringLiteral("Wg"));
        textTop = FHintData.LineBreakStyle == hlbForceMultiLine ? 1 : (r.Height() - textHeight) / 2;
    }
    // The text sits inside the border, 3 pixels in from the left. Top is then set absolutely, not
    // relative to the border.
    InflateRect(r, -1, -1);
    r.Top = textTop;
    r.Left += 3;
    canvas->SetBkMode(TRANSPARENT);
    // Ampersands are drawn literally. Only single-line tooltips skip word wrapping.
    Cardinal format = DT_NOPREFIX;
    if (FHintData.LineBreakStyle == hlbForceMultiLine || !tooltip)
        format |= DT_WORDBREAK;
    DrawText(canvas, FHintData.HintText, r, format);
}
