// The string tree: cells show the text the owner supplies through events;
// the main column's text width is cached per node in 4 bytes of internal
// node data, so that painting and hit tests do not measure it again, and
// the captions of the rows measured in view keep their shaping, so that
// painting them does not shape them again.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <deque>
#include <unordered_map>

#include "platform/DrawText.h"
#include "platform/GraphicsQt.h"
#include "platform/StringList.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/NodeTreesUtils.h"
#include "treeview/NodeStringTree.h"

// The shaped captions of the rows last measured in view, by node: the
// oldest go once there are more than two screens of rows, and a node's goes
// when the node is freed, as its record's address is reused at once.
struct TCustomNodeStringTree::TCaptionShapes final : INodeWatcher {
    // Registers with FTree so that NodeFreed is called for each node the tree frees while this
    // object lives. The destructor uses FTree again, so the tree must still exist when this object
    // is destroyed.
    explicit TCaptionShapes(TBaseNodeTree* Tree) : FTree(Tree) { FTree->AddNodeWatcher(this); }
    ~TCaptionShapes() { FTree->RemoveNodeWatcher(this); }
    // Copying is barred: a copy would never be registered, yet its destructor would unregister it.
    TCaptionShapes(const TCaptionShapes&) = delete;
    TCaptionShapes& operator=(const TCaptionShapes&) = delete;

    // Erasing the entry keeps a node later created at the same address from finding this node's
    // shape. The node's entries in FOrder stay behind, and Keep later skips them because the map
    // no longer holds a matching stamp. The emptiness test spares a hash lookup for each freed
    // node while nothing is kept, as when a large tree is cleared.
    void NodeFreed(TBaseNodeTree*, PDataNode Node) override
    {
        if (!FShapes.empty())
            FShapes.erase(Node);
    }

    // The pointer is not owned. It stays valid until Keep replaces or evicts the entry, or until
    // NodeFreed or Clear removes it.
    const TShapedLine* Find(PDataNode Node) const
    {
        const auto it = FShapes.find(Node);
        return it == FShapes.end() ? nullptr : it->second.Line.get();
    }

    // Each call pushes one order entry, even for a node already kept, so FOrder never holds fewer
    // entries than FShapes and Capacity bounds both. For example, with Capacity 64 a 65th entry
    // pops the oldest one. Its node is erased only if the map still carries that exact stamp, so a
    // node kept again since survives with its newer entry.
    void Keep(PDataNode Node, std::unique_ptr<TShapedLine> Line, std::size_t Capacity)
    {
        // operator[] creates an empty entry for a node not yet kept and reuses the existing entry
        // otherwise, so the old shape is released by the move below.
        TEntry& entry = FShapes[Node];
        entry.Line = std::move(Line);
        // The stamp is raised before use, so the first stamp is 1 and never equals the default 0
        // of a fresh TEntry.
        entry.Stamp = ++FStamp;
        FOrder.emplace_back(Node, entry.Stamp);
        // An order entry whose node was kept again since, or freed, is stale.
        while (FOrder.size() > Capacity) {
            const auto [old, stamp] = FOrder.front();
            FOrder.pop_front();
            const auto it = FShapes.find(old);
            if (it != FShapes.end() && it->second.Stamp == stamp)
                FShapes.erase(it);
        }
    }

    // The map and the order are cleared together so no order entry outlives the shapes it could
    // evict.
    void Clear()
    {
        FShapes.clear();
        FOrder.clear();
    }

private:
    // Stamp is the stamp of the node's latest Keep. Only the FOrder entry carrying the same stamp
    // may evict it.
    struct TEntry {
        std::unique_ptr<TShapedLine> Line;
        std::uint64_t Stamp = 0;
    };
    TBaseNodeTree* FTree;
    std::unordered_map<PDataNode, TEntry> FShapes;
    // Entries may name nodes already erased or kept again later; these are dropped when they reach
    // the front.
    std::deque<std::pair<PDataNode, std::uint64_t>> FOrder;  // oldest first
    std::uint64_t FStamp = 0;
};

// FCaptionShapes is built in the initialiser list, so it exists before MeasureFont clears it. The
// 4-byte internal area is reserved per node, and its offset is kept in FInternalDataOffset.
TCustomNodeStringTree::TCustomNodeStringTree(TComponent* AOwner)
    : TBaseNodeTree(AOwner), FCaptionShapes(std::make_unique<TCaptionShapes>(this))
{
    // ReplaceOptions runs first, so StringOptions can later cast FOptions to the string tree's
    // options class.
    ReplaceOptions();
    FInternalDataOffset = AllocateInternalDataArea(4);
    MeasureFont();
}

// The body runs before this class's members, FCaptionShapes among them, are destroyed.
TCustomNodeStringTree::~TCustomNodeStringTree()
{
    StopCacheValidation();
}

TCustomNodeTreeOptions* TCustomNodeStringTree::GetOptionsClass()
{
    return new TCustomStringTreeOptions(this);
}

TCustomNodeTreeOptions* TNodeStringTree::GetOptionsClass()
{
    return new TStringTreeOptions(this);
}

TNtStringOptions TCustomNodeStringTree::StringOptions() const
{
    // The constructor made the options a string tree's.
    return static_cast<const TCustomStringTreeOptions*>(FOptions.get())->StringOptions();
}

// The same cast as in StringOptions, which depends on GetOptionsClass having created a
// TCustomStringTreeOptions.
void TCustomNodeStringTree::SetStringOptions(TNtStringOptions Value)
{
    static_cast<TCustomStringTreeOptions*>(FOptions.get())->SetStringOptions(Value);
}

// A cached width of 0 means "not measured", so GetNodeWidth measures each node again on its next
// read. The NoInit walk resets the widths without initialising any node.
void TCustomNodeStringTree::ClearCachedWidths()
{
    FWidestExtent.Valid = false;
    FCaptionShapes->Clear();
    for (PDataNode run = GetFirstNoInit(); run; run = GetNextNoInit(run))
        if (Integer* w = CachedWidthOf(run))
            *w = 0;
}

// The height comes from a capital and a letter with a descender, so it covers the full line.
// FPlainFont keeps a copy of the canvas font; DoDrawText and MeasureCaption compare the canvas
// font with it to choose the direct path.
void TCustomNodeStringTree::MeasureFont()
{
    TCanvas* c = Canvas();
    c->SetFont(Font());
    FTextHeight = c->TextHeight(QStringLiteral("Tg"));
    FEllipsisWidth = c->TextWidth(QStringLiteral("..."));
    FPlainFont = std::make_unique<QFont>(c->QtFont());
    FTextAscent = QFontMetrics(*FPlainFont).ascent();
    // Shapes made with the previous font are no longer valid.
    FCaptionShapes->Clear();
}

// The base runs first, then the metrics are taken again. Every cached width was measured with the
// old font, so all of them are dropped.
void TCustomNodeStringTree::FontChanged()
{
    TBaseNodeTree::FontChanged();
    MeasureFont();
    ClearCachedWidths();
}

// An equal value returns early and causes no repaint. While loading, only the value is stored.
void TCustomNodeStringTree::SetDefaultText(const QString& Value)
{
    if (Value == FDefaultText)
        return;
    FDefaultText = Value;
    if (!HasState(csLoading))
        Invalidate();
}

// ---------------------------------------------------------------- texts

void TCustomNodeStringTree::DoGetText(TNSTGetCellTextEventArgs& E)
{
    // The owner's text handlers only ever see an initialised node.
    if (!(E.Node->States & vsInitialized))
        InitNode(E.Node);
    // Raised inside walks (painting, searching, sorting): what the handler
    // deletes waits until the step is over.
    const TAskingOwner asking(*this);
    // OnGetCellText takes precedence over OnGetText. The latter is called twice, first for the
    // normal text and then for the static text. With neither handler set, CellText keeps whatever
    // the caller preset.
    if (OnGetCellText) {
        OnGetCellText(this, E);
    } else if (OnGetText) {
        OnGetText(this, E.Node, E.Column, ttNormal, E.CellText);
        OnGetText(this, E.Node, E.Column, ttStatic, E.StaticText);
    }
}

QString TCustomNodeStringTree::GetText(PDataNode Node, TColumnIndex Column)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    // CellText is preset with FDefaultText, so a handler that leaves it alone yields the default
    // text.
    TNSTGetCellTextEventArgs e;
    e.Node = Node;
    e.Column = Column;
    e.CellText = FDefaultText;
    DoGetText(e);
    return e.CellText;
}

QString TCustomNodeStringTree::GetStaticText(PDataNode Node, TColumnIndex Column)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    // No default is preset here, so the static text is empty unless a handler fills it.
    TNSTGetCellTextEventArgs e;
    e.Node = Node;
    e.Column = Column;
    DoGetText(e);
    return e.StaticText;
}

QString TCustomNodeStringTree::GetImageText(PDataNode Node, TNtImageKind Kind, TColumnIndex Column)
{
    TREE_ASSERT(Node != nullptr, "Node must not be nil.");
    if (!(Node->States & vsInitialized))
        InitNode(Node);
    QString text;
    DoGetImageText(Node, Kind, Column, text);
    return text;
}

void TCustomNodeStringTree::DoNewText(PDataNode Node, TColumnIndex Column, const QString& Text)
{
    if (OnNewText)
        OnNewText(this, Node, Column, Text);
    // Inside an update the scroll bar is not updated here.
    if (FUpdateCount == 0)
        UpdateHorizontalScrollBar(true);
}

void TCustomNodeStringTree::SetText(PDataNode Node, TColumnIndex Column, const QString& Value)
{
    // The owner may reload its tree on a new text.
    const TKeptNode kept(this, Node);
    // InvalidateNode runs only for a node that survived the handler. This class's override of it
    // also drops the cached width, so the new text is measured.
    DoNewText(Node, Column, Value);
    if (kept)
        InvalidateNode(kept);
}

void TCustomNodeStringTree::DoPaintText(PDataNode Node, TCanvas* Canvas, TColumnIndex Column, TNSTTextType TextType)
{
    if (OnPaintText)
        OnPaintText(this, Canvas, Node, Column, TextType);
}

QString TCustomNodeStringTree::DoShortenString(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& S, Integer Width, Integer EllipsisWidth)
{
    QString result;
    bool done = false;
    // A handler that sets done supplies the shortened text itself. Otherwise the ellipsis helper
    // runs with the given ellipsis width, which PaintNormalText passes as 0 after OnPaintText
    // changed the font.
    if (OnShortenString)
        OnShortenString(this, Canvas, Node, Column, S, Width, result, done);
    if (!done)
        result = ShortenWithEllipsis(Canvas, S, Width, EllipsisWidth);
    return result;
}

void TCustomNodeStringTree::DoDrawText(TNtPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect, Cardinal DrawFormat)
{
    bool defaultDraw = true;
    if (OnDrawText)
        OnDrawText(this, PaintInfo.Canvas, PaintInfo.Node, PaintInfo.Column, Text, CellRect, defaultDraw);
    if (!defaultDraw)
        return;
    TCanvas* canvas = PaintInfo.Canvas;
    const Cardinal plain = DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE;
    // The direct path needs all of these: the plain single-line format, a transparent background,
    // the canvas font equal to FPlainFont, and a cell at least as wide as the text part of
    // NodeWidth.
    if (FPlainFont && DrawFormat == plain && canvas->BkMode() == TRANSPARENT && canvas->QtFont() == *FPlainFont &&
        PaintInfo.NodeWidth - 2 * FTextMargin <= CellRect.Width()) {
        // Its width is the cached one and it fits: no layout, no clipping.
        QPainter* p = canvas->Painter();
        p->setPen(ToQColor(canvas->Font()->Color()));
        // For example, a cell with Top 10 and height 20, with FTextHeight 14 and ascent 11, gives
        // baseline 10 + 3 + 11 = 24, which centres the line vertically.
        const Integer baseline = CellRect.Top + (CellRect.Height() - FTextHeight) / 2 + FTextAscent;
        // A shape kept by MeasureCaption is drawn as it is; otherwise the text is drawn at the
        // same baseline in the plain font.
        if (!DrawShapedCaption(p, PaintInfo.Node, Text, CellRect.Left, baseline)) {
            p->setFont(*FPlainFont);
            p->drawText(CellRect.Left, baseline, Text);
        }
        return;
    }
    TRect r = CellRect;
    DrawText(canvas, Text, r, DrawFormat);
}

Integer TCustomNodeStringTree::MeasureCaption(TCanvas* Canvas, PDataNode Node, const QString& Text)
{
    // Only the node GetNodeWidth named while measuring in view is shaped, and only when it is
    // single-line and drawn in the plain font. A return of -1 tells DoMeasureText to measure
    // through the canvas.
    if (Node != FShapeFor || !FPlainFont || (Node->States & vsMultiline) || !(Canvas->QtFont() == *FPlainFont))
        return -1;
    // FShapeFor is cleared at once, so one naming serves a single measurement.
    FShapeFor = nullptr;
    // Shaped as a fresh painter reads it, as the row's painter draws it.
    std::unique_ptr<TShapedLine> line = TShapedLine::Shape(Text, *FPlainFont, Qt::LayoutDirectionAuto);
    if (!line)
        return -1;
    const Integer width = line->Width();
    // For example, a client height of 600 with rows 18 high gives 33 + 1 = 34 rows, so 68 shapes
    // are kept. A height of 300 gives 18 rows and 36, which is raised to the floor of 64.
    const Integer rows = ClientHeight() / std::max<Integer>(Integer(FDefaultNodeHeight), 1) + 1;
    FCaptionShapes->Keep(Node, std::move(line), std::size_t(std::max<Integer>(64, 2 * rows)));
    return width;
}

bool TCustomNodeStringTree::DrawShapedCaption(QPainter* Painter, PDataNode Node, const QString& Text, Integer X, Integer Baseline) const
{
    const TShapedLine* line = FCaptionShapes->Find(Node);
    // The text and direction must match the drawing now, because the owner's text may have changed
    // since it was shaped. False sends the caller to plain drawing.
    if (line == nullptr || line->Direction() != Painter->layoutDirection() || line->Text() != Text)
        return false;
    line->Draw(Painter, X, Baseline);
    return true;
}

TSize TCustomNodeStringTree::DoMeasureText(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& Text)
{
    const Integer shaped = MeasureCaption(Canvas, Node, Text);
    // A shaped width takes the line height FTextHeight; otherwise the canvas measures both sides.
    TSize size = shaped >= 0 ? TSize(shaped, FTextHeight) : Canvas->TextExtent(Text);
    if (Node->States & vsMultiline) {
        // The single-line width is the wrapping limit, and the largest int height does not
        // constrain the calculation. DT_CALCRECT makes DrawText return the wrapped rectangle
        // without painting.
        TRect r(0, 0, size.cx, 2147483647);
        Cardinal flags = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
        if (UseRightToLeftReading())
            flags |= DT_RTLREADING;
        DrawText(Canvas, Text, r, flags);
        size.cx = r.Width();
    }
    // The owner's handlers may overwrite either side of the measured size.
    if (OnMeasureTextWidth)
        OnMeasureTextWidth(this, Canvas, Node, Column, Text, size.cx);
    if (OnMeasureTextHeight)
        OnMeasureTextHeight(this, Canvas, Node, Column, Text, size.cy);
    return size;
}

Integer TCustomNodeStringTree::GetNormalTextWidth(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& Text)
{
    // Both margins count even for empty text. For example, a margin of 4 and a text 50 wide give
    // 58.
    Integer result = 2 * FTextMargin;
    if (!Text.isEmpty()) {
        if (!(*Canvas->Font() == *Font()))
            Canvas->SetFont(Font());
        // OnPaintText runs before measuring, so a font it sets is the font the width is measured
        // in.
        DoPaintText(Node, Canvas, Column, ttNormal);
        result += DoMeasureText(Canvas, Node, Column, Text).cx;
    }
    return result;
}

Integer TCustomNodeStringTree::GetStaticTextWidth(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& Text)
{
    // Empty, centred or multiline nodes get no static text width, matching the cases in which
    // PaintNodeContent skips painting it.
    if (Text.isEmpty() || FAlignment == taCenter || (Node->States & vsMultiline))
        return 0;
    DoPaintText(Node, Canvas, Column, ttStatic);
    // One margin separates the static text from the normal text, the same gap PaintStaticText
    // leaves.
    return FTextMargin + DoMeasureText(Canvas, Node, Column, Text).cx;
}

Integer TCustomNodeStringTree::GetNodeWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas)
{
    if (Canvas == nullptr)
        Canvas = this->Canvas();
    // Only the main column, or NoColumn, uses the cached width. Other columns are measured on
    // every call.
    if (Column == FHeader->MainColumn() || Column == NoColumn) {
        Integer* cached = CachedWidthOf(Node);
        if (cached == nullptr)
            return 0;
        if (*cached == 0) {
            // The guard resets FShapeFor on every exit, including an exception from the owner's
            // handlers, so no later measurement keeps a shape for this node.
            struct TShapeFor {
                PDataNode& For;
                ~TShapeFor() { For = nullptr; }
            } shapeFor{FShapeFor};
            if (FMeasuringInView)
                FShapeFor = Node;
            *cached = GetNormalTextWidth(Canvas, Node, Column, GetText(Node, Column));
            if (Node == FHeldAppendParent)
                ForgetHeldAppend();
        }
        return *cached;
    }
    return GetNormalTextWidth(Canvas, Node, Column, GetText(Node, Column));
}

Integer TCustomNodeStringTree::GetNodeExtraWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas)
{
    // Static text adds width only when toShowStaticText is set.
    if (!(StringOptions() & toShowStaticText))
        return 0;
    return GetStaticTextWidth(Canvas ? Canvas : this->Canvas(), Node, Column, GetStaticText(Node, Column));
}

TRect TCustomNodeStringTree::InvalidateNode(PDataNode Node)
{
    const TRect r = TBaseNodeTree::InvalidateNode(Node);
    // Both the width and the measured height are dropped, so the next paint measures the node
    // again.
    if (Integer* w = CachedWidthOf(Node)) {
        *w = 0;
        Node->States &= ~vsHeightMeasured;
    }
    return r;
}

void TCustomNodeStringTree::ReinitNode(PDataNode Node, bool Recursive)
{
    TBaseNodeTree::ReinitNode(Node, Recursive);
    // The width is reset after the base reinitialisation, which may have changed what the text
    // handlers return.
    if (Integer* w = CachedWidthOf(Node))
        *w = 0;
}

void TCustomNodeStringTree::SetChildCount(PDataNode Node, Cardinal NewChildCount)
{
    // The owner may delete the node, or reload the tree, in the events the
    // change reports.
    const TKeptNode kept(this, Node);
    TBaseNodeTree::SetChildCount(Node, NewChildCount);
    // Only a node that survived the base call has its cached width reset.
    if (Integer* w = CachedWidthOf(kept.Freed() ? nullptr : Node))
        *w = 0;
}

bool TCustomNodeStringTree::DoGetCellIsEmpty(PDataNode Node, TColumnIndex Column)
{
    // Any non-empty text makes the cell non-empty. Only empty text defers to the base, whose
    // answer lets DetermineNextColumn span over the cell.
    if (!GetText(Node, Column).isEmpty())
        return false;
    return TBaseNodeTree::DoGetCellIsEmpty(Node, Column);
}

Integer TCustomNodeStringTree::DoIncrementalSearch(PDataNode Node, const QString& Text)
{
    if (OnIncrementalSearch)
        return TBaseNodeTree::DoIncrementalSearch(Node, Text);
    // Returns 0 when the focused column's text starts with Text, compared case-sensitively, and 1
    // otherwise.
    return GetText(Node, FFocusedColumn).startsWith(Text, Qt::CaseSensitive) ? 0 : 1;
}

// ---------------------------------------------------------------- painting

void TCustomNodeStringTree::PaintNodeContent(TNtPaintInfo& PaintInfo)
{
    const Integer flags = ETO_CLIPPED | (PaintInfo.BidiMode != bdLeftToRight ? ETO_RTLREADING : 0);
    TNSTGetCellTextEventArgs e;
    e.Node = PaintInfo.Node;
    e.Column = PaintInfo.Column;
    // One DoGetText call supplies both texts for the cell.
    DoGetText(e);
    if (!e.CellText.isEmpty())
        PaintNormalText(PaintInfo, flags, e.CellText);
    // The static text is painted under the same conditions in which GetStaticTextWidth gives it
    // width, plus toShowStaticText.
    if (FAlignment != taCenter && !(PaintInfo.Node->States & vsMultiline) && (StringOptions() & toShowStaticText) && !e.StaticText.isEmpty())
        PaintStaticText(PaintInfo, flags, e.StaticText);
}

void TCustomNodeStringTree::PaintNormalText(TNtPaintInfo& PaintInfo, Integer TextOutFlags, QString Text)
{
    TCanvas* canvas = PaintInfo.Canvas;
    PDataNode node = PaintInfo.Node;
    // The text font: the tree's, in the colour of the node's state.
    if (!(*canvas->Font() == *Font()))
        canvas->SetFont(Font());
    // Colour precedence: the tree's colour, or the disabled colour when the tree is disabled; then
    // the hot colour for the hot node; then the selection text colour. A disabled node or tree
    // overrides all of these further down.
    TColor color = Enabled() ? FColors->TreeFontColor() : FColors->GetColor(TNtColors::DisabledColor);
    if ((FOptions->PaintOptions() & toHotTrack) && node == FCurrentHotNode) {
        canvas->Font()->SetStyle(canvas->Font()->Style() | fsUnderline);
        color = FColors->GetColor(TNtColors::HotColor);
    }
    const bool focused = Focused() || (FOptions->PaintOptions() & toPopupMode);
    if ((PaintInfo.PaintOptions & poDrawSelection) && (PaintInfo.Column == FFocusedColumn || (FOptions->SelectionOptions() & toFullRowSelect))) {
        const bool dropTarget = node == FDropTargetNode;
        // A drop target takes the selection colour whether focused or not; any other selected node
        // takes it only while the tree has focus or is in popup mode.
        if ((dropTarget && (FLastDropMode == dmOnNode || (node->States & vsSelected))) || (!dropTarget && (node->States & vsSelected) && focused))
            color = FColors->GetColor(TNtColors::SelectionTextColor);
    }
    TRect r = PaintInfo.ContentRect;
    r.Left += FTextMargin;
    r.Right -= FTextMargin;
    canvas->SetTextFlags(0);
    Cardinal format;
    if (node->States & vsMultiline) {
        DoPaintText(node, canvas, PaintInfo.Column, ttNormal);
        // The height is measured with the font OnPaintText just set.
        const Integer h = ComputeNodeHeight(canvas, node, PaintInfo.Column);
        if ((node->States & vsDisabled) || !Enabled())
            color = FColors->GetColor(TNtColors::DisabledColor);
        format = (PaintInfo.Alignment == taRightJustify ? DT_RIGHT : PaintInfo.Alignment == taCenter ? DT_CENTER : DT_LEFT) | DT_WORDBREAK |
                 DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;
        if (h < r.Height()) {
            // A shorter text is centred vertically. For example, a rect 60 high with text 30 high
            // moves both edges in by 15.
            const Integer d = (r.Height() - h) / 2;
            r.Top += d;
            r.Bottom -= d;
        }
    } else {
        if (canvas->Font()->Color() != color)
            canvas->Font()->SetColor(color);
        // A changed revision shows that OnPaintText changed the font. NodeWidth, measured with the
        // tree's font, is then measured again, and the cached ellipsis width is not passed on.
        const Cardinal before = canvas->Font()->Revision();
        DoPaintText(node, canvas, PaintInfo.Column, ttNormal);
        Integer ellipsisWidth = FEllipsisWidth;
        if (canvas->Font()->Revision() != before) {
            ellipsisWidth = 0;
            PaintInfo.NodeWidth = 2 * FTextMargin + canvas->TextWidth(Text);
            color = canvas->Font()->Color();
        }
        if ((node->States & vsDisabled) || !Enabled())
            color = FColors->GetColor(TNtColors::DisabledColor);
        format = DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE;
        const Cardinal align = PaintInfo.Alignment == taRightJustify ? DT_RIGHT : PaintInfo.Alignment == taCenter ? DT_CENTER : DT_LEFT;
        // Without columns the text is never shortened. Otherwise it is shortened when the content
        // is narrower than its text: for example, NodeWidth 108 with margin 4 needs 100, so a
        // width of 80 shortens it. A shortened text drops centring.
        if (PaintInfo.Column < 0) {
            format |= align;
        } else if (r.Width() < PaintInfo.NodeWidth - 2 * FTextMargin) {
            Text = DoShortenString(canvas, node, PaintInfo.Column, Text, r.Width(), ellipsisWidth);
            if (PaintInfo.Alignment == taRightJustify)
                format |= DT_RIGHT;
        } else {
            format |= align;
        }
    }
    if (PaintInfo.BidiMode != bdLeftToRight)
        format |= DT_RTLREADING;
    if (canvas->Font()->Color() != color)
        canvas->Font()->SetColor(color);
    // Text flags were set to 0 above, so the background is transparent unless OnPaintText set
    // ETO_OPAQUE. Transparency is one of DoDrawText's conditions for the direct path.
    canvas->SetBkMode((canvas->TextFlags() & ETO_OPAQUE) ? OPAQUE : TRANSPARENT);
    DoDrawText(PaintInfo, Text, r, format);
}

void TCustomNodeStringTree::PaintStaticText(const TNtPaintInfo& PaintInfo, Integer TextOutFlags, const QString& Text)
{
    TCanvas* canvas = PaintInfo.Canvas;
    canvas->SetFont(Font());
    canvas->SetTextFlags(0);
    DoPaintText(PaintInfo.Node, canvas, PaintInfo.Column, ttStatic);
    if ((PaintInfo.Node->States & vsDisabled) || !Enabled())
        canvas->Font()->SetColor(FColors->GetColor(TNtColors::DisabledColor));
    TRect r = PaintInfo.ContentRect;
    // The static text starts past the normal text and one margin: on the left side for
    // right-justified cells, on the right side otherwise.
    if (PaintInfo.Alignment == taRightJustify)
        r.Right -= PaintInfo.NodeWidth + FTextMargin;
    else
        r.Left += PaintInfo.NodeWidth + FTextMargin;
    canvas->SetBkMode((canvas->TextFlags() & ETO_OPAQUE) ? OPAQUE : TRANSPARENT);
    DrawText(canvas, Text, r, DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
}

Integer TCustomNodeStringTree::ComputeNodeHeight(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, QString S)
{
    // An empty S is replaced by the node's own text.
    if (S.isEmpty())
        S = GetText(Node, Column);
    Cardinal format = (Node->States & vsMultiline) ? (DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL) : (DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
    format |= DT_CALCRECT;
    if (UseRightToLeftReading())
        format |= DT_RTLREADING | DT_RIGHT;
    TRect r(0, 0, 0, 0);
    TBiDiMode bidi = FBiDiMode;
    TNodeTreeColumns* columns = FHeader->Columns();
    // Without a valid column the client width is the wrapping width. Otherwise the column's width,
    // less the margins, is used.
    if (Column < 0 || !columns->IsValidColumn(Column)) {
        r.Right = ClientWidth();
    } else {
        TNodeTreeColumn* c = columns->Items(Column);
        bidi = c->BiDiMode();
        r.Right = c->Width() - FTextMargin;
        r.Left = FTextMargin + FMargin;
        if (Column == FHeader->MainColumn()) {
            TLineImage lineImage;
            BuildLineImage(Node, lineImage);
            // The main column loses one indent per level of the line image, or a single indent
            // with toFixedIndent. For example, FIndent 18 with three levels takes 54.
            r.Left += Integer(FIndent) * ((FOptions->PaintOptions() & toFixedIndent) ? 1 : Integer(lineImage.size()));
        }
        // The text may run on over empty cells beside it.
        TNtPaintInfo info;
        info.Node = Node;
        info.Column = Column;
        info.BidiMode = bidi;
        info.CellRect = r;
        // DetermineNextColumn widens the rect over empty neighbour cells that the text may run on
        // into.
        DetermineNextColumn(info);
        r = info.CellRect;
    }
    if (bidi != bdLeftToRight && !(format & DT_RTLREADING))
        format |= DT_RTLREADING | DT_RIGHT;
    DrawText(Canvas, S, r, format);
    // DT_CALCRECT makes DrawText set the rect's height to the wrapped text's height.
    return r.Height();
}

TColumnIndex TCustomNodeStringTree::DetermineNextColumn(TNtPaintInfo& PaintInfo)
{
    TNodeTreeColumns* columns = FHeader->Columns();
    TColumnIndex next = columns->GetNextVisibleColumn(PaintInfo.Column);
    // Spanning needs toAutoSpanColumns, columns in use and a left-to-right cell; otherwise the
    // next visible column is returned unchanged.
    if (!(FOptions->AutoOptions() & toAutoSpanColumns) || !FHeader->UseColumns() || PaintInfo.BidiMode != bdLeftToRight)
        return next;
    // Each empty left-to-right neighbour adds its width to CellRect. The result is the first
    // visible column not spanned, or a negative index when none is left.
    while (next >= 0 && DoGetCellIsEmpty(PaintInfo.Node, next) && columns->Items(next)->BiDiMode() == bdLeftToRight) {
        PaintInfo.CellRect.Right += columns->Items(next)->Width();
        next = columns->GetNextVisibleColumn(next);
    }
    return next;
}

// ---------------------------------------------------------------- selection by text

void TCustomNodeStringTree::AddToSelection(PDataNode Node)
{
    // The owner may delete the node, or reload the tree, as it is selected.
    const TKeptNode kept(this, Node, bool(OnAddToSelection) || bool(OnChange));
    TBaseNodeTree::AddToSelection(Node);
    if (!kept)
        return;
    // Column 0's normal text is recorded in a sorted, case-insensitive list that ignores
    // duplicates. The list restarts when this is the only selected node, and nothing is recorded
    // while RestoreSelectionOf holds the lock.
    if ((FOptions->SelectionOptions() & toRestoreSelection) && OnGetText && (Node->States & vsSelected) && !HasTreeState(tsPreviouslySelectedLocked)) {
        if (!FPreviouslySelected) {
            FPreviouslySelected = std::make_unique<TStringList>();
            FPreviouslySelected->SetDuplicates(dupIgnore);
            FPreviouslySelected->SetSorted(true);
            FPreviouslySelected->SetCaseSensitive(false);
        }
        if (FSelectionCount == 1)
            FPreviouslySelected->Clear();
        QString text;
        OnGetText(this, Node, 0, ttNormal, text);
        FPreviouslySelected->Add(text);
    }
    UpdateNextNodeToSelect(Node);
}

void TCustomNodeStringTree::RemoveFromSelection(PDataNode Node)
{
    // The owner may delete the node, or reload the tree, as it leaves the selection.
    const TKeptNode kept(this, Node, bool(OnRemoveFromSelection) || bool(OnChange));
    TBaseNodeTree::RemoveFromSelection(Node);
    if (kept.Freed())
        return;
    // When no node stays selected the list empties; otherwise only this node's text leaves it.
    if ((FOptions->SelectionOptions() & toRestoreSelection) && FPreviouslySelected && !(Node->States & vsSelected)) {
        if (FSelectionCount == 0) {
            FPreviouslySelected->Clear();
        } else if (OnGetText) {
            QString text;
            OnGetText(this, Node, 0, ttNormal, text);
            const Integer index = FPreviouslySelected->IndexOf(text);
            if (index >= 0)
                FPreviouslySelected->Delete(index);
        }
    }
}

// What the string tree does for each node the full road adds.
[[gnu::always_inline]] inline PDataNode TCustomNodeStringTree::ChildAdded(PDataNode Node)
{
    // A null node from AddChildFully passes straight through.
    if (Node == nullptr)
        return nullptr;
    // The parent's children changed: its width is measured again (as SetChildCount does).
    if (Integer* w = CachedWidthOf(Node->Parent))
        *w = 0;
    if ((FOptions->SelectionOptions() & toRestoreSelection) && FPreviouslySelected && OnGetText) {
        // Selecting it tells the owner, who may delete it.
        const TKeptNode kept(this, Node);
        // The node is returned through kept, so the caller receives nothing usable once selecting
        // it has freed it.
        RestoreSelectionOf(Node);
        return kept;
    }
    return Node;
}

// The full road of AddChild here also forgets the parent's width and
// selects a previously selected text again; the short road needs neither,
// as the width was forgotten by the append that noted the parent, and a
// width measured for it since forgets the note.
PDataNode TCustomNodeStringTree::AddChildFullRoad(PDataNode Parent, void* UserData)
{
    PDataNode result = ChildAdded(AddChildFully(Parent, UserData));
    // The parent is noted only when a child was added and toRestoreSelection is off.
    if (result != nullptr && !(FOptions->SelectionOptions() & toRestoreSelection))
        NoteHeldAppend(Parent);
    return result;
}

// Selects Node, just added, when its text was selected before the tree was cleared.
void TCustomNodeStringTree::RestoreSelectionOf(PDataNode Node)
{
    // The lookup uses column 0's normal text, the same text AddToSelection recorded.
    QString text;
    OnGetText(this, Node, 0, ttNormal, text);
    if (FPreviouslySelected->IndexOf(text) < 0)
        return;
    // The lock keeps AddToSelection from recording into, or clearing, the list it is restoring
    // from. Both exits release it again.
    SetTreeStates(TreeStates() | tsPreviouslySelectedLocked);
    try {
        SetSelected(Node, true);
    } catch (...) {
        SetTreeStates(TreeStates() & ~tsPreviouslySelectedLocked);
        throw;
    }
    SetTreeStates(TreeStates() & ~tsPreviouslySelectedLocked);
    // Inside an update the view is not scrolled.
    if (FUpdateCount == 0)
        if (PDataNode first = GetFirstSelected())
            ScrollIntoView(first, true, false);
}

// ---------------------------------------------------------------- paths and CSV

QString TCustomNodeStringTree::Path(PDataNode Node, TColumnIndex Column, QChar Delimiter)
{
    // Both null and the root give the delimiter alone.
    if (Node == nullptr || Node == FRoot)
        return QString(Delimiter);
    QString result;
    // The path is built from the node up to a top-level node, and each text is followed by the
    // delimiter. For example, node "c" under "b" under "a" with '/' gives "a/b/c/".
    for (PDataNode run = Node; run != FRoot; run = run->Parent)
        result = GetText(run, Column) + Delimiter + result;
    return result;
}

bool TCustomNodeStringTree::SaveToCSVFile(const QString& FileNameWithPath, bool IncludeHeading)
{
    // An empty path writes nothing and returns false. A failed write throws with the error text,
    // so true is returned only after a successful save.
    if (FileNameWithPath.isEmpty())
        return false;
    // Each field is wrapped in quotes, and inner quotes are doubled: a"b becomes "a""b".
    auto quoted = [](QString S) { return QLatin1Char('"') + S.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    TNodeTreeColumns* columns = FHeader->Columns();
    const Integer count = columns->Count();
    TStringList lines;
    // Every column in index order, hidden ones included.
    if (IncludeHeading) {
        QStringList titles;
        for (Integer c = 0; c < count; ++c)
            titles.append(quoted(columns->Items(c)->Text()));
        lines.Add(titles.join(QLatin1Char(',')));
    }
    // The top-level nodes only; an empty cell is written as one blank. A
    // tree without columns writes each node's text.
    for (PDataNode run = GetFirst(); run; run = GetNextSibling(run)) {
        QStringList cells;
        for (Integer c = count > 0 ? 0 : NoColumn; c < std::max<Integer>(count, 0); ++c) {
            QString text = GetText(run, c);
            cells.append(quoted(text.isEmpty() ? QStringLiteral(" ") : text));
        }
        lines.Add(cells.join(QLatin1Char(',')));
    }
    // The desktop's code page: UTF-8, without a byte-order mark.
    lines.SetWriteBOM(false);
    QString error;
    if (!lines.SaveToFile(FileNameWithPath, TTextEncoding::UTF8, &error))
        throw std::runtime_error(error.toStdString());
    return true;
}
