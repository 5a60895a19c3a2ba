// Painting: PaintTree composes each visible row in a row bitmap (erase,
// selection, lines, button, check image, images, content) and copies it to
// the target; only the rows inside the requested window are visited.

#include <QPainter>

#include "platform/Bitmap.h"
#include "platform/DrawText.h"
#include "platform/GraphicsQt.h"
#include "platform/ImageList.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {
// Converts a TColor to a QColor by resolving it to RGB with ColorToRGB first, so a TColor that is
// not already RGB still yields a concrete colour.
QColor Q(TColor c)
{
    return ToQColor(ColorToRGB(c));
}

// Reserves room for one image at the leading edge of ContentRect and records where it goes. Left
// to right, XPos is one pixel left of the content and the content's Left moves past the image plus
// 2 pixels. For example, Left 20 and width 16 give XPos 19 and a new Left of 38. Right to left,
// the image sits at the right edge and Right shrinks by the same amount. A null list leaves both
// Info and ContentRect unchanged.
void PlaceImage(TCustomImageList* List, TNtImageInfo& Info, TRect& ContentRect, Integer VAlign, TBiDiMode BidiMode)
{
    if (List == nullptr)
        return;
    if (BidiMode == bdLeftToRight) {
        Info.XPos = ContentRect.Left - 1;
        ContentRect.Left += List->Width() + 2;
    } else {
        Info.XPos = ContentRect.Right - List->Width();
        ContentRect.Right -= List->Width() + 2;
    }
    // VAlign is the row-relative vertical centre line, so the image is centred on it; for example,
    // Top 0, VAlign 9 and height 16 give YPos 1.
    Info.YPos = ContentRect.Top + VAlign - List->Height() / 2;
}
} // namespace

// What only this file's painting asks of the tree.
struct TBaseNodeTree::TPaintSteps {
    // The background picture over R of a canvas; Offset turns canvas into
    // client coordinates (the picture does not scroll with the rows).
    static void TileBackgroundPicture(const TBaseNodeTree& T, TCanvas* Canvas, const TRect& R, TPoint Offset);
    static void DrawBackgroundPicture(const TBaseNodeTree& T, TCanvas* Canvas, const TRect& R, TPoint Offset);
    // Runs OnBeforeCellPaint in margin-query mode with window redraw switched off for the duration
    // of the handler.
    [[gnu::noinline]] static void AskContentMargin(TBaseNodeTree& T, TCanvas* Canvas, PDataNode Node, TColumnIndex Column, TRect CellRect,
                                                   TRect& ContentRect);
    // Erases one row through the item-erase handlers, the background picture, the full-row
    // selection fill or the tree colour. Translate moves R to row-local coordinates.
    static void EraseRow(TBaseNodeTree& T, TNtPaintInfo& PaintInfo, bool UseBackground, TRect R, bool Translate);
};

// ---------------------------------------------------------------- properties

void TBaseNodeTree::SetEmptyListMessage(const QString& Value)
{
    // Equal values return early, so setting the same text never causes a repaint.
    if (Value == FEmptyListMessage)
        return;
    FEmptyListMessage = Value;
    Invalidate();
}

void TBaseNodeTree::SetLineStyle(TNtLineStyle Value)
{
    if (Value == FLineStyle)
        return;
    FLineStyle = Value;
    // While loading, neither the paint resources nor the window are touched; only the field
    // changes.
    if (!HasState(csLoading)) {
        // A line style change rebuilds paint resources with only the second flag set, while button
        // changes below set only the first.
        BuildPaintResources(false, true);
        if (HandleAllocated())
            Invalidate();
    }
}

void TBaseNodeTree::SetLineMode(TNtLineMode Value)
{
    if (Value == FLineMode)
        return;
    FLineMode = Value;
    // The line mode needs no resource rebuild, only a repaint, and only once a handle exists.
    if (HandleAllocated() && !HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetButtonStyle(TNtButtonStyle Value)
{
    if (Value == FButtonStyle)
        return;
    FButtonStyle = Value;
    if (!HasState(csLoading)) {
        BuildPaintResources(true, false);
        if (HandleAllocated())
            Invalidate();
    }
}

void TBaseNodeTree::SetButtonFillMode(TNtButtonFillMode Value)
{
    if (Value == FButtonFillMode)
        return;
    FButtonFillMode = Value;
    if (!HasState(csLoading)) {
        BuildPaintResources(true, false);
        if (HandleAllocated())
            Invalidate();
    }
}

void TBaseNodeTree::SetBackground(const TPicture* Value)
{
    // The picture is assigned into the tree's own FBackground object. With no equality check,
    // every call repaints.
    FBackground->Assign(Value);
    Invalidate();
}

void TBaseNodeTree::SetBackgroundOffset(Integer Index, Integer Value)
{
    // Index 0 selects the X offset and any other index selects Y. Binding a reference lets one
    // body update either field.
    Integer& field = Index == 0 ? FBackgroundOffsetX : FBackgroundOffsetY;
    if (field == Value)
        return;
    field = Value;
    Invalidate();
}

// Covers R with repeated copies of the picture, in bands of rows and then tiles across. The tiling
// phase comes from the canvas position plus Offset plus the background offsets, so separately
// painted rows continue one seamless pattern.
void TBaseNodeTree::TPaintSteps::TileBackgroundPicture(const TBaseNodeTree& T, TCanvas* Canvas, const TRect& R, TPoint Offset)
{
    const QImage pic = T.FBackground->Graphic()->ToImage();
    // A null picture or an empty R draws nothing. A non-null QImage has positive width and height,
    // so the modulo below never divides by zero.
    if (pic.isNull() || R.IsEmpty())
        return;
    QPainter* p = Canvas->Painter();
    const Integer pw = pic.width(), ph = pic.height();
    // This is a non-negative modulo, because plain % keeps the sign of v; for example, wrap(-5,
    // 32) is 27, where -5 % 32 is -5.
    auto wrap = [](Integer v, Integer m) { return ((v % m) + m) % m; };
    Integer y = R.Top;
    // y0 is the picture row where the first band starts.
    Integer y0 = wrap(R.Top + Offset.Y + T.FBackgroundOffsetY, ph);
    while (y < R.Bottom) {
        // Only the first band can start mid-picture. With ph 32, y0 27 and R 10 rows high, the
        // first band is 5 rows from picture row 27, and the next band is 5 rows from picture row
        // 0.
        const Integer bandH = std::min(R.Bottom - y, ph - y0);
        Integer x = R.Left;
        Integer x0 = wrap(R.Left + Offset.X + T.FBackgroundOffsetX, pw);
        while (x < R.Right) {
            // Tiles across use the same scheme: the first tile is partial from x0, and every later
            // tile starts at picture column 0.
            const Integer tileW = std::min(R.Right - x, pw - x0);
            p->drawImage(QPoint(x, y), pic, QRect(x0, y0, tileW, bandH));
            x += tileW;
            x0 = 0;
        }
        y += bandH;
        y0 = 0;
    }
}

// Fills R with the control colour and then draws a single, unrepeated copy of the picture. The
// picture's top-left sits at (FBackgroundOffsetX, FBackgroundOffsetY) in the coordinates that
// Offset converts R into, so it stays put while rows scroll.
void TBaseNodeTree::TPaintSteps::DrawBackgroundPicture(const TBaseNodeTree& T, TCanvas* Canvas, const TRect& R, TPoint Offset)
{
    QPainter* p = Canvas->Painter();
    p->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ToQColor(ColorToRGB(T.Color())));
    const QImage pic = T.FBackground->Graphic()->ToImage();
    if (pic.isNull())
        return;
    const TRect picRect = Bounds(T.FBackgroundOffsetX, T.FBackgroundOffsetY, pic.width(), pic.height());
    TRect area = R;
    // area is R in the picture's coordinate space. Only its overlap with the picture's bounds is
    // drawn.
    OffsetRect(area, Offset.X, Offset.Y);
    TRect d;
    if (!IntersectRect(d, picRect, area))
        return;
    // The overlap goes back to canvas coordinates for the destination, and the source rectangle is
    // the same overlap relative to the picture's own origin.
    p->drawImage(QPoint(d.Left - Offset.X, d.Top - Offset.Y), pic, QRect(d.Left - picRect.Left, d.Top - picRect.Top, d.Width(), d.Height()));
}

void TBaseNodeTree::SetSelectionCurveRadius(Cardinal Value)
{
    if (Value == FSelectionCurveRadius)
        return;
    FSelectionCurveRadius = Value;
    // The radius only affects painting, so a changed value just repaints once a handle exists.
    if (HandleAllocated() && !HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::FontChanged()
{
    TCustomControl::FontChanged();
    // The cached widest extent depends on the font, so it is marked stale even while loading.
    FWidestExtent.Valid = false;
    if (!HasState(csLoading)) {
        // Outside loading, the default node height is fitted to the new font before paint
        // resources are rebuilt and the window repainted.
        FitDefaultNodeHeightToFont();
        BuildPaintResources(true, false);
        Invalidate();
    }
}

// ---------------------------------------------------------------- window painting

void TBaseNodeTree::Paint()
{
    // FInvalidBottom is cleared at the start of every paint pass.
    FInvalidBottom = {};
    TCanvas* canvas = Canvas();
    const TRect update = canvas->ClipRect();
    const TRect client = ClientRect();
    TRect r;
    // Only the part of the update region inside the client area is painted. No overlap means
    // nothing is painted.
    if (!IntersectRect(r, update, client))
        return;
    TRect window = r;
    // Window becomes the same rectangle in tree coordinates: it is shifted by FEffectiveOffsetX
    // horizontally and by -FOffsetY vertically. The target point stays in client coordinates.
    OffsetRect(window, FEffectiveOffsetX, -FOffsetY);
    // Neither poUnbuffered, poSelectedOnly nor poMainOnly is passed, so on screen every row is
    // composed in the row buffer and all columns are drawn.
    PaintTree(canvas, window, r.TopLeft(), poBackground | poColumnColor | poDrawFocusRect | poDrawSelection | poDrawDropMark | poGridLines);
}

void TBaseNodeTree::RepaintNode(PDataNode Node)
{
    // The root, a null node, or a window without a handle has nothing on screen to invalidate.
    if (Node == nullptr || Node == FRoot || !HandleAllocated())
        return;
    InvalidateRectangle(GetDisplayRect(Node, NoColumn, false));
    // Update makes the invalidated rectangle repaint now instead of waiting for the next paint
    // message.
    Update();
}

// ---------------------------------------------------------------- images and cells

TCustomImageList* TBaseNodeTree::DoGetImageIndex(PDataNode Node, TNtImageKind Kind, TColumnIndex Column, bool& Ghosted, Integer& Index)
{
    // The extended handler receives the default list (state images for ikState, otherwise normal
    // images) and may replace it. Whatever it leaves is returned.
    if (OnGetImageIndexEx) {
        TCustomImageList* list = Kind == ikState ? FStateImages : FImages;
        OnGetImageIndexEx(this, Node, Kind, Column, Ghosted, Index, list);
        return list;
    }
    if (OnGetImageIndex)
        OnGetImageIndex(this, Node, Kind, Column, Ghosted, Index);
    // The plain handler cannot choose a list. Returning null tells GetImageIndex to use its
    // default.
    return nullptr;
}

void TBaseNodeTree::GetImageIndex(TNtPaintInfo& Info, TNtImageKind Kind, TNtImageSlot Slot, TCustomImageList* DefaultImages)
{
    TNtImageInfo& slot = Info.ImageInfo[Slot];
    // The slot is reset first, so with no handler the index stays -1 and no image is drawn for it.
    slot.Index = -1;
    slot.Ghosted = false;
    TCustomImageList* list = DoGetImageIndex(Info.Node, Kind, Info.Column, slot.Ghosted, slot.Index);
    slot.Images = list ? list : DefaultImages;
}

bool TBaseNodeTree::DoGetCellIsEmpty(PDataNode Node, TColumnIndex Column)
{
    // A cell counts as empty unless a handler says otherwise.
    bool isEmpty = true;
    if (OnGetCellIsEmpty)
        OnGetCellIsEmpty(this, Node, Column, isEmpty);
    return isEmpty;
}

void TBaseNodeTree::DoBeforeCellPaint(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, TNtCellPaintMode Mode, TRect CellRect, TRect& ContentRect)
{
    if (!OnBeforeCellPaint)
        return;
    // Margin queries are diverted so that the handler runs with window redraw turned off.
    if (Mode == cpmGetContentMargin) {
        TPaintSteps::AskContentMargin(*this, Canvas, Node, Column, CellRect, ContentRect);
        return;
    }
    // The control font is restored before every handler call, so earlier drawing cannot leave a
    // different font on the canvas.
    Canvas->SetFont(Font());
    OnBeforeCellPaint(this, Canvas, Node, Column, Mode, CellRect, ContentRect);
}

// Asked for its margins only, a handler that draws must not show: the
// window is not redrawn meanwhile.
void TBaseNodeTree::TPaintSteps::AskContentMargin(TBaseNodeTree& T, TCanvas* Canvas, PDataNode Node, TColumnIndex Column, TRect CellRect,
                                                 TRect& ContentRect)
{
    // Redraw is switched off only for a visible window with a handle and a zero FUpdateCount. In
    // any other case it is left alone, and the guard below does not switch it on again.
    const bool quiet = T.Visible() && T.HandleAllocated() && T.FUpdateCount == 0;
    if (quiet)
        T.Perform(WM_SETREDRAW, 0, 0);
    // The guard's destructor turns redraw back on when the function ends, including when the
    // handler throws.
    struct TRedraw {
        TBaseNodeTree* T;
        bool On;
        ~TRedraw()
        {
            if (On)
                T->Perform(WM_SETREDRAW, 1, 0);
        }
    } redraw{&T, quiet};
    Canvas->SetFont(T.Font());
    T.OnBeforeCellPaint(&T, Canvas, Node, Column, cpmGetContentMargin, CellRect, ContentRect);
}

TPoint TBaseNodeTree::DoGetCellContentMargin(PDataNode Node, TColumnIndex Column, TNtCellContentMarginType CellContentMarginType, TCanvas* Canvas)
{
    // Without OnBeforeCellPaint no margins can exist, so zero is returned without measuring.
    if (!OnBeforeCellPaint)
        return TPoint(0, 0);
    // The handler receives the cell rectangle and shrinks its copy, content. The margins are the
    // differences between the two.
    const TRect r = GetDisplayRect(Node, Column, false, false, true);
    TRect content = r;
    DoBeforeCellPaint(Canvas ? Canvas : this->Canvas(), Node, Column, cpmGetContentMargin, r, content);
    // For example, with r (0,0,100,20) and content (4,2,96,18), the top-left and bottom-right
    // cases each give (4,2) and all sides gives (8,4). Any unknown type is treated as all sides.
    switch (CellContentMarginType) {
    case ccmtTopLeftOnly: return TPoint(content.Left - r.Left, content.Top - r.Top);
    case ccmtBottomRightOnly: return TPoint(r.Right - content.Right, r.Bottom - content.Bottom);
    case ccmtAllSides:
    default: return TPoint(content.Left - r.Left + r.Right - content.Right, content.Top - r.Top + r.Bottom - content.Bottom);
    }
}

void TBaseNodeTree::DoGetImageText(PDataNode Node, TNtImageKind Kind, TColumnIndex Column, QString& ImageText)
{
    if (OnGetImageText)
        OnGetImageText(this, Node, Kind, Column, ImageText);
}

void TBaseNodeTree::TPaintSteps::EraseRow(TBaseNodeTree& T, TNtPaintInfo& PaintInfo, bool UseBackground, TRect R, bool Translate)
{
    TColor color = T.FColors->TreeBackgroundColor();
    TItemEraseAction action = eaDefault;
    TPoint backgroundOffset;
    // The row is moved to top 0 for the row canvas, while its original top and the horizontal
    // scroll are kept as the background offset, so the picture still lines up with neighbouring
    // rows.
    if (Translate) {
        backgroundOffset = TPoint(-T.FEffectiveOffsetX, R.Top);
        OffsetRect(R, 0, -R.Top);
    }
    // The handler may change both the colour and the action before anything is drawn.
    if (T.OnBeforeItemErase)
        T.OnBeforeItemErase(&T, PaintInfo.Canvas, PaintInfo.Node, R, color, action);
    QPainter* p = PaintInfo.Canvas->Painter();
    // Only eaColor and eaDefault draw anything. Any other action leaves the row as it is, apart
    // from the after-erase handler.
    if (action == eaColor) {
        p->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Q(color));
    } else if (action == eaDefault && UseBackground) {
        if (T.FOptions->FPaintOptions & toStaticBackground)
            DrawBackgroundPicture(T, PaintInfo.Canvas, R, backgroundOffset);
        else
            TileBackgroundPicture(T, PaintInfo.Canvas, R, backgroundOffset);
    } else if (action == eaDefault) {
        // A selected node under full-row select gets its fill here across the whole row, unless
        // blended selection is on. PaintCellSelection draws no cell fill in full-row mode.
        const TNtSelectionOptions sel = T.FOptions->FSelectionOptions;
        if ((PaintInfo.PaintOptions & poDrawSelection) && (sel & toFullRowSelect) && (PaintInfo.Node->States & vsSelected) &&
            !(T.FOptions->FPaintOptions & toUseBlendedSelection)) {
            // Popup mode paints the focused selection colours even when the control lacks focus.
            const bool focused = T.Focused() || (T.FOptions->FPaintOptions & toPopupMode);
            const TColor fill = T.FColors->GetColor(focused ? TNtColors::FocusedSelectionColor : TNtColors::UnfocusedSelectionColor);
            const TColor frame = T.FColors->GetColor(focused ? TNtColors::FocusedSelectionBorderColor : TNtColors::UnfocusedSelectionBorderColor);
            p->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Q(fill));
            p->setPen(Q(frame));
            p->setBrush(Qt::NoBrush);
            // Width and height are reduced by one so that the one-pixel frame stays inside R.
            p->drawRect(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
        } else {
            p->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Q(color));
        }
    }
    // The after-erase handler runs whatever action was chosen, including when nothing was drawn.
    if (T.OnAfterItemErase)
        T.OnAfterItemErase(&T, PaintInfo.Canvas, PaintInfo.Node, R);
}

void TBaseNodeTree::PaintCellSelection(TNtPaintInfo& PaintInfo, Integer WindowOrgX, Integer MaxWidth)
{
    // The cell handler paints first, so the selection and focus rectangle are drawn over its
    // output.
    DoBeforeCellPaint(PaintInfo.Canvas, PaintInfo.Node, PaintInfo.Column, cpmPaint, PaintInfo.CellRect, PaintInfo.ContentRect);
    TRect inner = PaintInfo.ContentRect;
    const TNtMiscOptions misc = FOptions->FMiscOptions;
    const TNtSelectionOptions selOpts = FOptions->FSelectionOptions;
    // Without grid extensions, the highlight shrinks to the node's width, placed by alignment. For
    // example, with content 10..110 and width 40: left gives 10..50, right gives 70..110, and
    // centre gives (110+10-40)/2 = 40, so 40..80.
    if (!(misc & toGridExtensions)) {
        const Integer w = PaintInfo.NodeWidth;
        switch (PaintInfo.Alignment) {
        case taLeftJustify:
            if (inner.Left + w < inner.Right)
                inner.Right = inner.Left + w;
            break;
        case taRightJustify:
            // A node at least as wide as the content keeps the full content rectangle.
            if (w < inner.Width())
                inner.Left = inner.Right - w;
            break;
        case taCenter:
            if (w < inner.Width()) {
                inner.Left = (inner.Right + inner.Left - w) / 2;
                inner.Right = inner.Left + w;
            }
            break;
        }
    }
    PDataNode node = PaintInfo.Node;
    QPainter* p = PaintInfo.Canvas->Painter();
    const bool focused = Focused() || (FOptions->FPaintOptions & toPopupMode);
    const bool columnOk = PaintInfo.Column == FFocusedColumn || (selOpts & toFullRowSelect);
    const bool dropTarget = node == FDropTargetNode;
    // The drop-target highlight replaces the selection highlight. It applies to the drop target
    // node in drop-on-node mode, or when that node is selected.
    if ((PaintInfo.PaintOptions & poDrawSelection) && columnOk && dropTarget && (FLastDropMode == dmOnNode || (node->States & vsSelected))) {
        // The node a drop would land on.
        if ((misc & toGridExtensions) || (selOpts & toFullRowSelect))
            inner = PaintInfo.CellRect;
        if (!inner.IsEmpty()) {
            const TColor fill = FColors->GetColor(TNtColors::DropTargetColor);
            const TColor frame = FColors->GetColor(TNtColors::DropTargetBorderColor);
            p->setPen(Q(frame));
            p->setBrush(Q(fill));
            // The configured radius is halved because QPainter takes a radius per corner.
            if (FSelectionCurveRadius > 0)
                p->drawRoundedRect(QRect(inner.Left, inner.Top, inner.Width() - 1, inner.Height() - 1), FSelectionCurveRadius / 2.0,
                                   FSelectionCurveRadius / 2.0);
            else
                p->drawRect(QRect(inner.Left, inner.Top, inner.Width() - 1, inner.Height() - 1));
        }
    } else if ((PaintInfo.PaintOptions & poDrawSelection) && columnOk && !dropTarget && (node->States & vsSelected)) {
        if ((misc & toGridExtensions) || (selOpts & toFullRowSelect))
            inner = PaintInfo.CellRect;
        // Under full-row select no cell fill is drawn here, since EraseRow fills the row instead
        // when blended selection is off.
        if (!inner.IsEmpty() && !(selOpts & toFullRowSelect)) {
            const TColor fill = FColors->GetColor(focused ? TNtColors::FocusedSelectionColor : TNtColors::UnfocusedSelectionColor);
            const TColor frame = FColors->GetColor(focused ? TNtColors::FocusedSelectionBorderColor : TNtColors::UnfocusedSelectionBorderColor);
            p->setPen(Q(frame));
            p->setBrush(Q(fill));
            if (FSelectionCurveRadius > 0) {
                p->setRenderHint(QPainter::Antialiasing, false);
                p->drawRoundedRect(QRect(inner.Left, inner.Top, inner.Width() - 1, inner.Height() - 1), FSelectionCurveRadius / 2.0,
                                   FSelectionCurveRadius / 2.0);
            } else {
                p->fillRect(QRect(inner.Left, inner.Top, inner.Width(), inner.Height()), Q(fill));
                // The frame is drawn only when its colour differs from the fill, which would
                // otherwise hide it.
                if (frame != fill) {
                    p->setBrush(Qt::NoBrush);
                    p->drawRect(QRect(inner.Left, inner.Top, inner.Width() - 1, inner.Height() - 1));
                }
            }
        }
    }
    // The focus rectangle goes only on the focused node's focused column, and only while the
    // control has focus or is in popup mode.
    if (columnOk && (PaintInfo.PaintOptions & poDrawFocusRect) && focused && node == FFocusedNode && PaintInfo.Column == FFocusedColumn) {
        // With grid extensions the focus rectangle frames the whole cell rather than the narrowed
        // highlight.
        const TRect focusRect = (misc & toGridExtensions) ? PaintInfo.CellRect : inner;
        if (!focusRect.IsEmpty())
            DrawFocusRect(PaintInfo.Canvas, focusRect);
    }
}

// ---------------------------------------------------------------- PaintTree

TColumnIndex TBaseNodeTree::DetermineNextColumn(TNtPaintInfo& PaintInfo)
{
    // Returns the next visible column after the current one, in display order.
    return FHeader->Columns()->GetNextVisibleColumn(PaintInfo.Column);
}

void TBaseNodeTree::PaintTree(TCanvas* TargetCanvas, TRect Window, TPoint Target, TNtInternalPaintOptions PaintOptions)
{
    // Painting is not re-entrant. A nested call while tsPainting is set returns at once, as does
    // one without a usable target canvas.
    if (HasTreeState(tsPainting) || TargetCanvas == nullptr || !TargetCanvas->RequireHandle())
        return;
    // Leave's destructor clears tsPainting on every exit after this point.
    DoStateChange(tsPainting);
    TRowBuffer& buffer = *FRowBuffer;
    struct Leave {
        TBaseNodeTree* T;
        ~Leave() { T->DoStateChange(0, tsPainting); }
    } leave{this};
    if (OnBeforePaint)
        OnBeforePaint(this, TargetCanvas);
    const TNtPaintOptions paint = FOptions->FPaintOptions;
    // Selection is dropped when it is always hidden, or when the control is unfocused and
    // hide-selection is on.
    if ((paint & toAlwaysHideSelection) || (!Focused() && (paint & toHideSelection)))
        PaintOptions &= ~poDrawSelection;
    if (paint & toHideFocusRect)
        PaintOptions &= ~poDrawFocusRect;
    const Integer windowWidth = Window.Width();
    // targetRight and maximumBottom are the window's right and bottom edges in target coordinates.
    // For example, Window (30,100,330,400) with Target (0,0) gives 300 and 300.
    const Integer targetRight = Window.Right - Window.Left + Target.X;
    const Integer maximumBottom = Window.Bottom - Window.Top + Target.Y;
    QPainter* target = TargetCanvas->Painter();
    TargetCanvas->SetFont(Font());

    Integer nodeTop = Window.Top;
    // nodeTop receives the top of the node under Window.Top, which may lie above the window when
    // that row is only partly visible.
    PDataNode node = GetNodeAt(0, Window.Top, false, nodeTop);
    // With no node, nodeTop is reset so dest starts exactly at Target.Y, and the row loop never
    // runs.
    if (node == nullptr)
        nodeTop = Window.Top;
    // dest starts above Target.Y by the part of the first row above the window. For example,
    // nodeTop 90 and Window.Top 100 put dest.Top at Target.Y - 10, so that row is cut at the top.
    TRect dest(Target.X, Target.Y - (Window.Top - nodeTop), targetRight, Target.Y - (Window.Top - nodeTop));
    const bool showImages = FImages != nullptr;
    const bool showStateImages = FStateImages != nullptr;
    const bool showChecks = ShowCheckImages();
    const bool showButtons = (paint & toShowButtons) != 0;
    // The picture is used only when the caller asks for a background, the option is on and the
    // picture is not empty.
    const bool useBackground = (PaintOptions & poBackground) && (paint & toShowBackground) && !FBackground->Empty();
    const bool showLines = (paint & toShowTreeLines) && !((paint & toHideTreeLinesIfThemed) && HasTreeState(tsUseThemes));
    Integer buttonX = 0;
    const Integer plusWidth = FPlusBM->Width();
    TNodeTreeColumns* columns = FHeader->Columns();
    const bool useColumns = FHeader->UseColumns();
    const TColumnIndex mainColumn = FHeader->MainColumn();
    TNtPaintInfo info;
    TLineImage lineImage;
    lineImage.reserve(16);
    const TInViewMeasure inView(*this);
    // Unbuffered, each row is drawn straight onto the target with its origin
    // and clipping moved to the row (a printer page: its text stays text).
    const bool unbuffered = (PaintOptions & poUnbuffered) != 0;
    TCanvas* rowCanvas = unbuffered ? TargetCanvas : &buffer.Canvas;
    // TRowState saves the target's device context before each unbuffered row changes its origin
    // and clipping, and restores it afterwards. The destructor restores it if the loop is left
    // early.
    struct TRowState {
        TCanvas* Canvas = nullptr;
        Integer Saved = 0;
        void Save(TCanvas* C)
        {
            Canvas = C;
            Saved = C->SaveDC();
        }
        void Restore()
        {
            if (Canvas)
                Canvas->RestoreDC(Saved);
            Canvas = nullptr;
        }
        ~TRowState() { Restore(); }
    } rowState;
    // Rows are painted until the nodes run out or the next row would start at or below the bottom
    // edge.
    while (node && dest.Top < maximumBottom) {
        // BuildLineImage gives one lineImage entry per level. Its returned level, raised for a
        // selected node, decides with poSelectedOnly whether the row is drawn.
        Integer selectLevel = BuildLineImage(node, lineImage);
        const Integer indentSize = Integer(lineImage.size());
        // The button is centred in the indent column of the node's last level. For example,
        // FIndent 18, plus width 9 and 3 levels give lround(4.5) = 5, plus 36, plus 1, which is
        // 42. A fixed indent drops the level term.
        buttonX = Integer(std::lround(double(Integer(FIndent) - plusWidth) / 2.0)) + ((paint & toFixedIndent) ? 0 : (indentSize - 1) * Integer(FIndent)) + 1;
        // A node is initialised before it is measured, so its height and states are current.
        if (!(node->States & vsInitialized))
            InitNode(node);
        if ((node->States & vsSelected) && !(paint & toChildrenAbove))
            ++selectLevel;
        // Measuring may change the node height, so it happens before the height is read.
        MeasureItemHeight(rowCanvas, node);
        const Integer rowHeight = Integer(GetNodeHeight(node));
        // Only the parity of the window's left and the row's top feed the brush origin, so dotted
        // patterns stay continuous across rows and scroll positions.
        info.BrushOrigin = TPoint(Window.Left & 1, nodeTop & 1);
        // nodeTop advances for every row, including rows skipped below.
        nodeTop += rowHeight;
        dest.Bottom = dest.Top + rowHeight;
        // Zero-height rows and, under poSelectedOnly, rows with a zero selection level are
        // skipped. dest still advances by the row height.
        if (rowHeight > 0 && (selectLevel > 0 || !(PaintOptions & poSelectedOnly))) {
            if (unbuffered) {
                rowState.Save(TargetCanvas);
                // The window origin maps tree x Window.Left to dest.Left and row y 0 to dest.Top.
                // The clip keeps drawing inside the window width and the remaining height.
                TargetCanvas->SetWindowOrg(TPoint(Window.Left - dest.Left, -dest.Top));
                TargetCanvas->IntersectClipRect(TRect(Window.Left, 0, Window.Right, std::min(rowHeight, maximumBottom - dest.Top)));
                TargetCanvas->SetBrushOrg(info.BrushOrigin);
            } else {
                // The buffer is sized to this row. With origin Window.Left, tree x coordinates
                // land at buffer column 0.
                buffer.Resize(windowWidth, rowHeight);
                buffer.Canvas.SetWindowOrg(TPoint(Window.Left, 0));
                buffer.Canvas.SetBrushOrg(info.BrushOrigin);
                buffer.Painter.setBrushOrigin(0, info.BrushOrigin.Y);
            }
            QPainter* p = rowCanvas->Painter();
            info.Canvas = rowCanvas;
            info.Node = node;
            // itemRect is row-local and spans the full tree width, or the client width when that
            // is larger.
            const TRect itemRect(0, 0, std::max<Integer>(Integer(FRangeX), ClientWidth()), rowHeight);
            Integer vAlign = 0, buttonY = 0;
            ComputeRowAlignment(showImages, showStateImages, node, vAlign, buttonY);
            bool customDraw = false;
            // A handler that sets customDraw suppresses all default drawing for the row. In
            // buffered mode the row is still copied to the target.
            if (OnBeforeItemPaint)
                OnBeforeItemPaint(this, rowCanvas, node, itemRect, customDraw);
            if (!customDraw) {
                info.PaintOptions = PaintOptions;
                TPaintSteps::EraseRow(*this, info, useBackground, TRect(Window.Left, dest.Top, Window.Right, dest.Bottom), true);
                // While the focused node is being edited, its row's cells are painted without
                // selection.
                if (HasTreeState(tsEditing) && node == FFocusedNode)
                    info.PaintOptions &= ~poDrawSelection;
                // Without columns the whole row is one cell of the tree column;
                // with columns each visible column in display order is a cell,
                // and none at all when every column is hidden.
                TColumnIndex column = useColumns ? columns->GetFirstVisibleColumn() : NoColumn;
                // Without columns the loop body runs once, for the whole row, and leaves through
                // the break at its end.
                while (!useColumns || column >= 0) {
                    const bool isMain = !useColumns || column == mainColumn;
                    // The cell options are saved, so changes made while painting one cell do not
                    // carry into the next.
                    const TNtPaintOptions cellOptions = info.PaintOptions;
                    if (useColumns) {
                        const TNodeTreeColumn* c = columns->Items(column);
                        Integer left = 0, right = 0;
                        c->GetColumnSpan(left, right);
                        // Columns come in display order, so the first one starting at or past the
                        // window's right edge ends the row.
                        if (left >= Window.Right)
                            break;
                        info.CellRect = TRect(left, 0, right, rowHeight);
                        info.Column = column;
                        info.Position = c->Position();
                        info.BidiMode = c->BiDiMode();
                        info.Alignment = c->Alignment();
                        // Each column gets its own colour unless coParentColor makes it use the
                        // row background.
                        if ((PaintOptions & poColumnColor) && !(c->Options() & coParentColor)) {
                            const QRect cell(left, 0, right - left, rowHeight);
                            p->fillRect(cell, Q(c->Color()));
                        }
                    } else {
                        info.CellRect = itemRect;
                        info.Column = NoColumn;
                        info.Position = 0;
                        info.BidiMode = FBiDiMode;
                        info.Alignment = FAlignment;
                    }
                    // Right-to-left cells swap left and right alignment. Centred alignment is
                    // kept.
                    if (info.BidiMode != bdLeftToRight) {
                        if (info.Alignment == taLeftJustify)
                            info.Alignment = taRightJustify;
                        else if (info.Alignment == taRightJustify)
                            info.Alignment = taLeftJustify;
                    }
                    // The next column to paint; a cell may span empty cells after it.
                    const bool skipped = (PaintOptions & poMainOnly) && !isMain;
                    // The next column is fixed before this cell is painted. Under poMainOnly,
                    // non-main columns are skipped using the plain next visible column.
                    const TColumnIndex nextColumn = !useColumns ? ColumnNotFound
                                                    : skipped   ? columns->GetNextVisibleColumn(column)
                                                                : DetermineNextColumn(info);
                    // Cells that end at or left of the window's left edge are not painted.
                    if (!skipped && info.CellRect.Right > Window.Left) {
                        info.NodeWidth = GetNodeWidth(node, info.Column, rowCanvas);
                        // The margin goes on the leading side: the left for left-to-right,
                        // otherwise the right.
                        info.ContentRect = info.CellRect;
                        if (info.BidiMode == bdLeftToRight)
                            info.ContentRect.Left += FMargin;
                        else
                            info.ContentRect.Right -= FMargin;
                        // Images take leading space in this order: check, then state, then normal,
                        // each one pushing the content further in.
                        TNtImageInfo& check = info.ImageInfo[slotCheck];
                        check.Index = -1;
                        // Check images appear only in the main column. A negative index from
                        // GetCheckImage means no check is drawn.
                        if (showChecks && isMain) {
                            check.Index = GetCheckImage(node);
                            if (check.Index >= 0) {
                                check.Images = FCheckImages;
                                PlaceImage(FCheckImages, check, info.ContentRect, vAlign, info.BidiMode);
                                check.Ghosted = false;
                            }
                        }
                        info.ImageInfo[slotState].Index = -1;
                        if (showStateImages) {
                            GetImageIndex(info, ikState, slotState, FStateImages);
                            if (info.ImageInfo[slotState].Index >= 0)
                                PlaceImage(info.ImageInfo[slotState].Images, info.ImageInfo[slotState], info.ContentRect, vAlign, info.BidiMode);
                        }
                        info.ImageInfo[slotNormal].Index = -1;
                        if (showImages) {
                            // Selected nodes ask for their ikSelected image instead of the normal
                            // one.
                            GetImageIndex(info, (node->States & vsSelected) ? ikSelected : ikNormal, slotNormal, FImages);
                            if (info.ImageInfo[slotNormal].Index >= 0)
                                PlaceImage(info.ImageInfo[slotNormal].Images, info.ImageInfo[slotNormal], info.ContentRect, vAlign, info.BidiMode);
                        }
                        if (isMain)
                            ShiftContentByIndent(info, (paint & toFixedIndent) ? 1 : indentSize);
                        // The horizontal grid line takes the cell's last pixel row. The cell and
                        // content rectangles then lose that row, so later drawing leaves it
                        // intact.
                        if ((PaintOptions & poGridLines) && (paint & toShowHorzGridLines)) {
                            // The grid colour is set as the row canvas font colour before each
                            // pattern line.
                            rowCanvas->Font()->SetColor(FColors->GetColor(TNtColors::GridLineColor));
                            DrawHorzPatternLine(info, info.CellRect.Left, info.CellRect.Right, info.CellRect.Bottom - 1);
                            --info.CellRect.Bottom;
                            --info.ContentRect.Bottom;
                        }
                        // Vertical grid lines are drawn only with columns. They take the last
                        // pixel column the same way.
                        if (useColumns && (PaintOptions & poGridLines) && (paint & toShowVertGridLines)) {
                            rowCanvas->Font()->SetColor(FColors->GetColor(TNtColors::GridLineColor));
                            DrawVertPatternLine(info, info.CellRect.Top, info.CellRect.Bottom, info.CellRect.Right - 1, false);
                            --info.CellRect.Right;
                            --info.ContentRect.Right;
                        }
                        // Selection is painted after the grid lines and before tree lines,
                        // buttons, images and content, so all of those appear over the highlight.
                        PaintCellSelection(info, Window.Left, windowWidth);
                        if (isMain) {
                            if (showLines)
                                DrawTreeLines(info, vAlign, (paint & toFixedIndent) ? 1 : indentSize, lineImage);
                            // A button appears for a node with children, unless all of them are
                            // hidden and buttons are auto-hidden.
                            if (showButtons && (node->States & vsHasChildren) &&
                                !((node->States & vsAllChildrenHidden) && (FOptions->FAutoOptions & toAutoHideButtons)))
                                DrawNodeButton(rowCanvas, node, info.Column, info.CellRect, buttonX, buttonY, info.BidiMode);
                        }
                        if (check.Index >= 0)
                            PaintCheckImage(rowCanvas, check, (node->States & vsSelected) != 0);
                        if (info.ImageInfo[slotState].Index >= 0)
                            DrawNodeImage(info, slotState, false);
                        if (info.ImageInfo[slotNormal].Index >= 0)
                            DrawNodeImage(info, slotNormal, true);
                        // The cell being edited gets no content, so the editor is not drawn over
                        // stale text.
                        if (!(HasTreeState(tsEditing) && node == FFocusedNode && info.Column == FEditColumn))
                            PaintNodeContent(info);
                        if (OnAfterCellPaint)
                            OnAfterCellPaint(this, rowCanvas, node, info.Column, info.CellRect);
                    }
                    info.PaintOptions = cellOptions;
                    if (!useColumns)
                        break;
                    column = nextColumn;
                }
                if (OnAfterItemPaint)
                    OnAfterItemPaint(this, rowCanvas, node, itemRect);
                // The drop mark is drawn last, over the item handler's output.
                if (node == FDropTargetNode && (paint & toShowDropmark) && (PaintOptions & poDrawDropMark))
                    DrawDropMark(rowCanvas, node, itemRect);
            }
            if (unbuffered) {
                rowState.Restore();
            } else {
                // The row, composed off screen, goes to the target in one copy.
                buffer.Canvas.SetWindowOrg(TPoint(0, 0));
                const QPainter::CompositionMode mode = target->compositionMode();
                // Source mode replaces target pixels, including alpha, instead of blending the row
                // over them. The previous mode is restored after the copy.
                target->setCompositionMode(QPainter::CompositionMode_Source);
                // The last row is cut at the bottom edge. For example, a 20-pixel row starting 12
                // pixels above maximumBottom copies 12 rows.
                const Integer h = std::min<Integer>(rowHeight, maximumBottom - dest.Top);
                target->drawImage(QPoint(dest.Left, dest.Top), buffer.Image, QRect(0, 0, windowWidth, h));
                target->setCompositionMode(mode);
            }
        }
        dest.Top += rowHeight;
        if (dest.Top >= maximumBottom)
            break;
        // The next visible node is fetched only when another row still fits.
        node = GetNextVisible(node, true);
    }
    // Below the last row: the background.
    if (dest.Top < maximumBottom) {
        const TRect below(Target.X, dest.Top, targetRight, maximumBottom);
        bool handled = false;
        // A handler that sets handled takes over the area below the rows entirely.
        if (OnPaintBackground)
            OnPaintBackground(this, TargetCanvas, below, handled);
        if (!handled && useBackground) {
            // In client coordinates, as the rows above.
            const TPoint offset(Window.Left - Target.X - FEffectiveOffsetX, 0);
            if (paint & toStaticBackground)
                TPaintSteps::DrawBackgroundPicture(*this, TargetCanvas, below, offset);
            else
                TPaintSteps::TileBackgroundPicture(*this, TargetCanvas, below, offset);
        } else if (!handled) {
            // With no handler and no picture, the area below the rows gets the tree background
            // colour.
            target->fillRect(QRect(below.Left, below.Top, below.Width(), below.Height()), Q(FColors->TreeBackgroundColor()));
        }
    }
    // The message is shown only when the root has no children and the message is not empty. It is
    // drawn word-wrapped in gray, without a background, inset by 2 pixels and shifted by FOffsetX.
    if (FRoot->ChildCount == 0 && !FEmptyListMessage.isEmpty()) {
        TargetCanvas->SetBkMode(TRANSPARENT);
        TargetCanvas->Font()->SetColor(clGrayText);
        TRect r(FOffsetX + 2, 2, Width() + FOffsetX - 2, Height() - 2);
        DrawText(TargetCanvas, FEmptyListMessage, r, DT_LEFT | DT_NOCLIP | DT_WORDBREAK);
    }
    if (IsMouseSelecting() && HasTreeState(tsDrawSelecting)) {
        TRect sel = FNewSelRect;
        // The selection rectangle is normalised so that Left <= Right and Top <= Bottom, whichever
        // way the mouse was dragged.
        sel = TRect(std::min(sel.Left, sel.Right), std::min(sel.Top, sel.Bottom), std::max(sel.Left, sel.Right), std::max(sel.Top, sel.Bottom));
        // The normalised rectangle moves from tree to target coordinates, and the rubber band is
        // clipped to the painted area.
        OffsetRect(sel, -Window.Left + Target.X, -Window.Top + Target.Y);
        DrawRubberBand(TargetCanvas, 0, sel, TRect(Target.X, Target.Y, targetRight, maximumBottom));
    }
    if (OnAfterPaint)
        OnAfterPaint(this, TargetCanvas);
}
