// XML export and import of the string grid.

#include "grid/ExGrid.h"

#include <QRegularExpression>

#include <optional>

#include "grid/exchange/ExchangeUtil.h"
#include "platform/FileSystem.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/XmlDocument.h"

namespace {

QString EscapeXMLText(QString T)
{
    T.replace(u'&', QStringLiteral("$amp;"));
    T.replace(u'>', QStringLiteral("&gt;"));
    T.replace(u'<', QStringLiteral("&lt;"));
    T.replace(u'"', QStringLiteral("&quot;"));
    // A reader turns line ends into LF; the reference keeps the CR.
    T.replace(QChar(13), QStringLiteral("&#13;"));
    return T;
}

// The parser has resolved the entities already; replacing them once more
// would turn a text that holds an entity's name into another text.
QString UnescapeXMLText(QString T)
{
    T.replace(QStringLiteral("$amp;"), QStringLiteral("&"));
    return T;
}

// The bytes of the document in the encoding its declaration names; in a
// single-byte encoding the characters it lacks become character
// references, so that nothing is lost.
QByteArray EncodeXML(const QString& Text, const QString& Encoding)
{
    const QString e = Encoding.trimmed().toUpper();
    if (e == QLatin1String("UTF-8") || e == QLatin1String("UTF8"))
        return Text.toUtf8();
    QByteArray out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t cp = Text[i].unicode();
        if (Text[i].isHighSurrogate() && i + 1 < Text.size()) {
            cp = QChar::surrogateToUcs4(Text[i], Text[i + 1]);
            ++i;
        }
        if (cp < (e == QLatin1String("US-ASCII") ? 0x80u : 0x100u))
            out.append(char(cp));
        else
            out.append(QStringLiteral("&#%1;").arg(uint(cp)).toLatin1());
    }
    return out;
}

// The children of a node in order, each reached once: a child by index
// would walk the sibling list from its start every time.
std::vector<TXMLNode> Children(const TXMLNode& N)
{
    std::vector<TXMLNode> v;
    for (TXMLNode c = N.FirstChild(); !c.IsNull(); c = c.NextSibling())
        v.push_back(c);
    return v;
}

// All the text below a node, as the document object model gives it. The
// walk keeps its own stack, so that a document nested deeper than the
// program's stack reads as well as a flat one.
QString DeepText(const TXMLNode& N)
{
    QString s;
    std::vector<TXMLNode> stack{N};
    while (!stack.empty()) {
        const TXMLNode n = stack.back();
        stack.pop_back();
        if (n.NodeType() == ntText || n.NodeType() == ntCData) {
            s += n.Text();
            continue;
        }
        const std::vector<TXMLNode> children = Children(n);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return s;
}

} // namespace

void TExGridDataExchange::SaveToXML(const QString& FileName, const QString& ListDescr, const QString& RecordDescr,
                              TStrings* FieldDescr, bool ExportEmptyCells)
{
    TExStringGrid& G = Grid();
    const QString CRLF = QStringLiteral("\r\n");
    // Each record goes to the file as it is made, in the encoding the
    // declaration names.
    TExchangeWriter out(FileName, TTextEncoding::UTF8, true, false);
    const auto put = [&out, &G](const QString& Text) { out.Raw(EncodeXML(Text, G.XMLEncoding())); };
    put(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>").arg(G.XMLEncoding()) + CRLF);
    put(u'<' + ListDescr + u'>' + CRLF);
    const Integer H = G.SaveHiddenCells() ? G.NumHiddenColumns() : 0;
    G.ExportNotification(esExportStart, G.SaveStartRow());
    G.FLastProgress = -1;
    for (Integer r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        QString text = u'<' + RecordDescr + u'>' + CRLF;
        for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol() + H; ++c) {
            const Integer rc = G.SaveHiddenCells() ? c : G.RealColIndex(c);
            if (!G.IsBaseCell(rc, r))
                continue;
            QString t;
            G.SaveCell(rc, r, t);
            if (t.isEmpty() && !ExportEmptyCells)
                continue;
            if (t.isEmpty() && G.QuoteEmptyCells())
                t = QStringLiteral("\"\"");
            const Integer k = c - G.SaveStartCol();
            const QString name = FieldDescr != nullptr && k < FieldDescr->Count() ? FieldDescr->Strings(k)
                                                                                   : QStringLiteral("FIELD%1").arg(k);
            text += u'<' + name + u'>' + EscapeXMLText(t) + QStringLiteral("</") + name + u'>' + CRLF;
        }
        text += QStringLiteral("</") + RecordDescr + u'>' + CRLF;
        put(text);
        if (G.OnFileProgress)
            FileProgress(qRound(double(r) / std::max(1, G.SaveEndRow() - G.SaveStartRow()) * 100));
    }
    G.ExportNotification(esExportDone, -1);
    put(QStringLiteral("</") + ListDescr + u'>' + CRLF);
    try {
        out.Commit();
    } catch (const EStreamError&) {
        throw DOzeDidoRivar(QStringLiteral("Cannot Create file ") + FileName);
    }
}

void TExGridDataExchange::LoadFromXML(const QString& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    TExStringGrid& G = Grid();
    if (!FileExists(FileName))
        throw std::runtime_error("XML file not found");
    TXMLDocument doc;
    if (!doc.LoadFromFile(FileName)) {
        // The reader's own reason follows, so that the user learns what is
        // wrong with the file.
        const QString reason = doc.ErrorMessage();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("line (\\d+)")).match(reason);
        throw std::runtime_error(QStringLiteral("XMLDOM Parsing error %1 on line %2: %3")
                                     .arg(1)
                                     .arg(m.hasMatch() ? m.captured(1) : QStringLiteral("0"), reason)
                                     .toStdString());
    }
    TXMLNode root;
    for (Integer i = 0; i < doc.ChildCount(); ++i)
        if (doc.Child(i).NodeType() == ntElement) {
            root = doc.Child(i);
            break;
        }
    const bool fixedSaved = G.SaveFixedCells() || G.SaveFixedRows();
    const Integer SC = G.SaveStartCol();
    const Integer SR = fixedSaved && !LoadFieldDescr ? 0 : G.FixedRows();
    Integer maxC = SC, maxR = SR, row = 0, col = 0, level = 1;

    // The walk runs twice: once to learn the extent the document asks for
    // (where its texts go follows the document alone, not the grid), then,
    // when a grid may hold that, to fill the grid, which grows in steps
    // while the walk goes on; the counts are set to what was read at the end.
    bool apply = false;
    Int64 peakC = 0, peakR = 0;
    std::optional<TGridGrowth> growth;
    auto growTo = [&](Integer C, Integer R) {
        peakC = std::max<Int64>(peakC, Int64(C) + 1);
        peakR = std::max<Int64>(peakR, Int64(R) + 1);
        if (apply) {
            growth->NeedCols(C + 1);
            growth->NeedRows(R + 1);
        }
    };
    auto put = [&](Integer C, Integer R, const QString& T) {
        if (C < 0 || R < 0)
            return;
        // A parser hands line breaks over as LF: the grid's break is CR LF.
        if (apply)
            G.LoadCell(C, R, NormalizeLineBreaks(T));
        maxC = std::max(maxC, C);
        maxR = std::max(maxR, R);
    };
    // One node: its attributes, then its text or its children, which are
    // walked next in document order (the level grows and never shrinks, as
    // the walk goes down).
    std::vector<TXMLNode> pending;
    auto walk = [&](const TXMLNode& N) {
        Integer attrs = 0;
        if (N.NodeType() == ntElement) {
            attrs = N.AttributeCount();
            for (Integer k = 0; k < attrs; ++k) {
                growTo(SC + col, SR + row);
                if (apply && fixedSaved && G.GetGridCell(SC + col, 0).isEmpty())
                    G.LoadCell(SC + col, 0, N.AttributeName(k));
                put(SC + col, SR + row, UnescapeXMLText(N.AttributeValue(k)));
                ++col;
            }
            if (LevelToRow && attrs > 0) {
                ++row;
                col = level;
            }
        }
        const std::vector<TXMLNode> children = Children(N);
        const size_t K = children.size();
        if (K > 1) {
            if (LevelToRow && attrs == 0) {
                ++row;
                col = 0;
            }
            ++level;
            pending.insert(pending.end(), children.rbegin(), children.rend());
        } else if (K == 1) {
            growTo(SC + col, SR + row);
            if (apply && G.GetGridCell(SC + col, 0).isEmpty() && fixedSaved && LoadFieldDescr)
                G.LoadCell(SC + col, 0, N.NodeName());
            QString t = apply ? UnescapeXMLText(DeepText(N)) : QString();
            if (G.QuoteEmptyCells() && t == QLatin1String("\"\""))
                t.clear();
            put(SC + col, SR + row, t);
            ++col;
        } else {
            if (apply && SC + col < growth->Cols() + G.NumHiddenColumns() && SR + row < growth->Rows())
                G.LoadCell(SC + col, SR + row, QString());
            ++col;
        }
    };
    const std::vector<TXMLNode> top = root.IsNull() ? std::vector<TXMLNode>() : Children(root);
    auto walkAll = [&] {
        row = col = 0;
        level = 1;
        maxC = SC;
        maxR = SR;
        for (size_t i = 0; i < top.size(); ++i) {
            const TXMLNode& e = top[i];
            if (e.NodeType() != ntElement)
                continue;
            col = 0;
            level = 1;
            if (LevelToRow && i == 0 && e.AttributeCount() == 0)
                row = -1;
            pending.assign(1, e);
            while (!pending.empty()) {
                const TXMLNode n = pending.back();
                pending.pop_back();
                walk(n);
            }
            if (!LevelToRow)
                ++row;
        }
    };
    walkAll();
    RequireGridExtent(G, std::max({Int64(G.ColCount()), peakC, Int64(maxC) + 1}),
                      std::max({Int64(G.RowCount()), peakR, Int64(maxR) + 1}), QStringLiteral("The XML file"));
    struct TFooters {
        TExStringGrid* G;
        ~TFooters() { G->RecalcFooters(); }
    } footers{&G};
    apply = true;
    growth.emplace(G);
    walkAll();
    growth.reset();
    G.SetColCount(maxC + 1);
    G.SetRowCount(maxR + 1);
}
