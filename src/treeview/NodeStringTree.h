#pragma once
// The string tree: a tree whose cells show the texts its owner gives.

#include "treeview/BaseNodeTree.h"

class QFont;
class QPainter;
class TShapedLine;
class TStringList;

// ---------------------------------------------------------------- string and draw trees

enum TNSTTextType { ttNormal, ttStatic };

struct TNSTGetCellTextEventArgs {
    PDataNode Node = nullptr;
    TColumnIndex Column = NoColumn;
    QString CellText;
    QString StaticText;
    TNtExportType ExportType = etNone;
};

using TNSTGetTextEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TNSTTextType TextType, QString& CellText)>;
using TNSTGetCellTextEvent = std::function<void(TBaseNodeTree* Sender, TNSTGetCellTextEventArgs& E)>;
using TNSTPaintTextEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TColumnIndex Column, TNSTTextType TextType)>;
using TNSTNewTextEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, const QString& NewText)>;
using TNSTShortenStringEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TColumnIndex Column, const QString& S, Integer TextSpace, QString& Result, bool& Done)>;
using TNSTMeasureTextEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TColumnIndex Column, const QString& Text, Integer& Extent)>;
using TNSTGetHintEvent = std::function<void(TBaseNodeTree* Sender, PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle, QString& HintText)>;
using TNSTDrawTextEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* TargetCanvas, PDataNode Node, TColumnIndex Column, const QString& Text, const TRect& CellRect, bool& DefaultDraw)>;

class TCustomNodeStringTree : public TBaseNodeTree {
    friend class TNodeTreeHintWindow;
    friend class TNodeTreeExport;

public:
    explicit TCustomNodeStringTree(TComponent* AOwner);
    ~TCustomNodeStringTree() override;
    QString ClassName() const override { return QStringLiteral("TCustomNodeStringTree"); }

    QString GetText(PDataNode Node, TColumnIndex Column);
    QString GetStaticText(PDataNode Node, TColumnIndex Column);
    QString GetTextInfo(PDataNode Node, TColumnIndex Column) override { return GetText(Node, Column); }
    // The text that stands for a node's image of a kind (OnGetImageText).
    QString GetImageText(PDataNode Node, TNtImageKind Kind, TColumnIndex Column);
    void SetText(PDataNode Node, TColumnIndex Column, const QString& Value);
    QString Path(PDataNode Node, TColumnIndex Column, QChar Delimiter);
    bool SaveToCSVFile(const QString& FileNameWithPath, bool IncludeHeading);
    // Exports of the nodes Source names: an HTML table, an RTF document,
    // text with a separator (CSV with a comma), or only the export events.
    QString ContentToHTML(TNSTTextSourceType Source, const QString& Caption = QString());
    QByteArray ContentToRTF(TNSTTextSourceType Source);
    QString ContentToText(TNSTTextSourceType Source, const QString& Separator);
    QString ContentToText(TNSTTextSourceType Source, QChar Separator) { return ContentToText(Source, QString(Separator)); }
    QString ContentToUnicode(TNSTTextSourceType Source, QChar Separator) { return ContentToText(Source, QString(Separator)); }
    void ContentToCustom(TNSTTextSourceType Source);
    // The clipboard block of a format the string tree renders, named by its
    // description ("Plain text", "Unicode text", "CSV", "Rich Text Format",
    // "Rich Text Format Without Objects", "HTML Format"); empty for another.
    QByteArray ContentToClipboard(const QString& Format, TNSTTextSourceType Source);
    // The first node of a source and the walk to its next one.
    PDataNode StartNodeForSource(TNSTTextSourceType Source, std::function<PDataNode(PDataNode)>& Next);
    // Whether the HTML, RTF and custom exports take the node (ExportMode).
    bool IsNodeExported(PDataNode Node);
    // The text formats are rendered through the export.
    bool RenderOLEData(const QString& Format, QByteArray& Data, bool ForClipboard) override;
    Integer ComputeNodeHeight(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, QString S = QString());
    const QString& DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString& Value);
    TNtStringOptions StringOptions() const;
    void SetStringOptions(TNtStringOptions Value);
    TRect InvalidateNode(PDataNode Node) override;
    void ReinitNode(PDataNode Node, bool Recursive) override;
    void SetChildCount(PDataNode Node, Cardinal NewChildCount) override;
    void AddToSelection(PDataNode Node) override;
    using TBaseNodeTree::AddToSelection;
    void RemoveFromSelection(PDataNode Node) override;
    Integer GetNodeWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas = nullptr) override;
    Integer GetNodeExtraWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas = nullptr) override;
    // Forgets every node's measured text width (font or main column changed).
    void ClearCachedWidths();

protected:
    // The caption chunk: the main column's text.
    void WriteChunks(TStream* Stream, PDataNode Node) override;
    bool ReadChunk(TStream* Stream, Integer Version, PDataNode Node, Integer ChunkType, Integer ChunkSize) override;
    // The captions read go to OnNewText once the node and its subtree are
    // whole in the tree: the owner may reload it on a new text.
    void LoadNodeFromStream(TStream* Stream, Integer Version, PDataNode Node) override;
    // The captions of the nodes being read (a node freed meanwhile leaves a
    // gap), inside the reading they were read in.
    struct TReadCaptions;
    TReadCaptions* FReadCaptions = nullptr;

public:

    TNSTGetTextEvent OnGetText;
    TNSTGetCellTextEvent OnGetCellText;
    TNSTPaintTextEvent OnPaintText;
    TNSTNewTextEvent OnNewText;
    TNSTShortenStringEvent OnShortenString;
    TNSTMeasureTextEvent OnMeasureTextWidth;
    TNSTMeasureTextEvent OnMeasureTextHeight;
    TNSTDrawTextEvent OnDrawText;
    TNSTGetHintEvent OnGetHint;

    QString DoGetNodeHint(PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle) override;
    QString DoGetNodeTooltip(PDataNode Node, TColumnIndex Column, TNtTooltipLineBreakStyle& LineBreakStyle) override;

protected:
    using TBaseNodeTree::GetText; // the control's caption, beside a node's text
    PNtEditLink DoCreateEditor(PDataNode Node, TColumnIndex Column) override;
    TCustomNodeTreeOptions* GetOptionsClass() override;
    void FontChanged() override;
    void PaintNodeContent(TNtPaintInfo& PaintInfo) override;
    // With toAutoSpanColumns a left-to-right cell spans the empty
    // left-to-right cells that follow it.
    TColumnIndex DetermineNextColumn(TNtPaintInfo& PaintInfo) override;
    bool DoGetCellIsEmpty(PDataNode Node, TColumnIndex Column) override;
    Integer DoIncrementalSearch(PDataNode Node, const QString& Text) override;
    virtual void PaintNormalText(TNtPaintInfo& PaintInfo, Integer TextOutFlags, QString Text);
    virtual void PaintStaticText(const TNtPaintInfo& PaintInfo, Integer TextOutFlags, const QString& Text);
    virtual Integer GetStaticTextWidth(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& Text);
    virtual Integer GetNormalTextWidth(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& Text);
    virtual void DoGetText(TNSTGetCellTextEventArgs& E);
    virtual void DoNewText(PDataNode Node, TColumnIndex Column, const QString& Text);
    virtual void DoPaintText(PDataNode Node, TCanvas* Canvas, TColumnIndex Column, TNSTTextType TextType);
    virtual QString DoShortenString(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& S, Integer Width, Integer EllipsisWidth = 0);
    virtual void DoDrawText(TNtPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect, Cardinal DrawFormat);
    virtual TSize DoMeasureText(TCanvas* Canvas, PDataNode Node, TColumnIndex Column, const QString& Text);
    PDataNode AddChildFullRoad(PDataNode Parent, void* UserData) override;
    // What AddChild does after the node is made: the parent's width
    // forgotten, a previously selected text selected again.
    PDataNode ChildAdded(PDataNode Node);
    void RestoreSelectionOf(PDataNode Node);
    Integer* CachedWidthOf(PDataNode Node) const
    {
        if (Node == nullptr || Node == FRoot || FInternalDataOffset == 0)
            return nullptr;
        return reinterpret_cast<Integer*>(reinterpret_cast<Byte*>(Node) + FInternalDataOffset + std::max<Integer>(FNodeDataSize, 0));
    }
    void MeasureFont();

    Cardinal FInternalDataOffset = 0;
    QString FDefaultText = QStringLiteral("Node");
    Integer FTextHeight = 0;
    Integer FEllipsisWidth = 0;
    std::unique_ptr<TStringList> FPreviouslySelected;
    // The tree font as measured, for drawing plain lines directly.
    std::unique_ptr<QFont> FPlainFont;
    Integer FTextAscent = 0;

private:
    // The width of a main-column caption in the plain font, shaped and kept
    // for drawing when the row is in view; -1 when it is not such a caption.
    Integer MeasureCaption(TCanvas* Canvas, PDataNode Node, const QString& Text);
    // Draws a caption measured in view from its shaping; false when it has
    // none for this text and painter.
    bool DrawShapedCaption(QPainter* Painter, PDataNode Node, const QString& Text, Integer X, Integer Baseline) const;
    // The node whose caption GetNodeWidth measures in view, until measured.
    PDataNode FShapeFor = nullptr;
    struct TCaptionShapes;
    std::unique_ptr<TCaptionShapes> FCaptionShapes;
};

class TNodeStringTree : public TCustomNodeStringTree {
public:
    explicit TNodeStringTree(TComponent* AOwner) : TCustomNodeStringTree(AOwner) { ReplaceOptions(); }
    ~TNodeStringTree() override { StopCacheValidation(); }
    QString ClassName() const override { return QStringLiteral("TNodeStringTree"); }
    TStringTreeOptions* TreeOptions() const { return static_cast<TStringTreeOptions*>(FOptions.get()); }

protected:
    TCustomNodeTreeOptions* GetOptionsClass() override;
};
