// The HTML export of the string grid and its settings.

#include "grid/ExGrid.h"

#include <QDesktopServices>
#include <QImage>
#include <QHash>
#include <QPainter>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <functional>

#include "grid/EsgHTMLE.h"
#include "grid/ExObjLists.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Bitmap.h"
#include "platform/FileSystem.h"
#include "platform/ImageList.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/Text.h"

// Writes the string grid as an HTML table that uses one CSS class per distinct cell style, and
// holds the options that shape that table. WriteHTMLTable walks the saved rows and columns and
// hands each table line to a callback. It returns the head: the optional XHTML prolog, the prefix
// tag and a style block of the classes the cells used. That style block is complete only after the
// last cell, so both callers place the returned head before the lines they gathered.
// SaveToHTMLString gathers them in memory; WriteHTMLFile gathers them in a temporary file and adds
// header and footer files, the chosen encoding and an optional preview.
THTMLSettings::THTMLSettings() : FColWidths(std::make_unique<TIntList>(0, 0)) {}

THTMLSettings::~THTMLSettings() = default;

void THTMLSettings::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const THTMLSettings*>(Source);
    // A source of another type, a null source or this same object leaves every value unchanged.
    if (s == nullptr || s == this)
        return;
    BorderSize = s->BorderSize;
    CellSpacing = s->CellSpacing;
    CellPadding = s->CellPadding;
    SaveColor = s->SaveColor;
    SaveFonts = s->SaveFonts;
    FooterFile = s->FooterFile;
    HeaderFile = s->HeaderFile;
    TableStyle = s->TableStyle;
    PrefixTag = s->PrefixTag;
    SuffixTag = s->SuffixTag;
    Summary = s->Summary;
    Width = s->Width;
    XHTML = s->XHTML;
    ConvertSpecialChars = s->ConvertSpecialChars;
    AutoPreview = s->AutoPreview;
    NonBreakingText = s->NonBreakingText;
}

namespace {

// Ends every line written, both in the table lines and in the head.
const QString CRLF = QStringLiteral("\r\n");
const QChar Q(u'"');

// Turns an address in a text into a link.
QString AnchorURL(const QString& Text, bool Full)
{
    QString s = Text;
    auto link = [&](const QString& marker) {
        const qsizetype p = Text.indexOf(marker);
        // A text that already holds a closing tag is left as it is.
        if (p < 0 || Text.contains(QLatin1String("</")))
            return;
        const QString shown = Full ? Text : Text.mid(p + marker.size()).left(255);
        s = QStringLiteral("<a href=") + Text + u'>' + shown + QStringLiteral("</a>");
    };
    link(QStringLiteral("://"));
    link(QStringLiteral("mailto:"));
    return s;
}

// Seven-bit text: each character beyond it a character reference.
QByteArray CharacterReferences(const QString& Text)
{
    QByteArray ascii;
    ascii.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // A high surrogate with a unit after it is read as a pair, and the loop then skips the
        // second unit. U+1F600 becomes "&#128512;" and "é" becomes "&#233;". A high surrogate in
        // the last place stands alone.
        const char32_t cp = Text[i].isHighSurrogate() && i + 1 < Text.size()
                                ? QChar::surrogateToUcs4(Text[i], Text[i + 1])
                                : char32_t(Text[i].unicode());
        if (cp > 0xFFFF)
            ++i;
        if (cp < 0x80)
            ascii += char(cp);
        else
            ascii += QStringLiteral("&#%1;").arg(uint(cp)).toLatin1();
    }
    return ascii;
}

} // namespace

QString TExGridDataExchange::SaveToHTMLString(const QString& Dir)
{
    QString body;
    // Lines are appended to body as they arrive. The head is complete only when WriteHTMLTable
    // returns, so it is put in front afterwards.
    const QString head = WriteHTMLTable(Dir, [&body](const QString& Line) { body += Line + CRLF; });
    return head + body;
}

QString TExGridDataExchange::WriteHTMLTable(const QString& Dir, const std::function<void(const QString&)>& TableLine)
{
    TExStringGrid& G = Grid();
    THTMLSettings* hs = G.FHTMLSettings.get();
    // S is the first display column written: 0 when fixed cells or fixed columns are saved, else
    // the fixed column count. firstRow follows the same rule for rows.
    const Integer S = G.SaveFixedCells() || G.SaveFixedCols() ? 0 : G.FixedCols();
    const Integer firstRow = G.SaveFixedCells() || G.SaveFixedRows() ? 0 : G.FixedRows();

    QString prolog;
    if (hs->XHTML)
        prolog += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + CRLF
                  + QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"") + CRLF
                  + QStringLiteral("\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">") + CRLF
                  + QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">")
                  + CRLF;
    prolog += hs->PrefixTag;

    // Each attribute value is quoted with Q; WIDTH is a percentage.
    QString tag = QStringLiteral("<TABLE BORDER=%1%2%1 CELLSPACING=%1%3%1 CELLPADDING=%1%4%1 ")
                      .arg(Q)
                      .arg(hs->BorderSize)
                      .arg(hs->CellSpacing)
                      .arg(hs->CellPadding);
    if (!hs->Summary.isEmpty())
        tag += QStringLiteral("SUMMARY=") + Q + hs->Summary + Q + u' ';
    if (!hs->TableStyle.isEmpty())
        tag += u' ' + hs->TableStyle + u' ';
    tag += QStringLiteral(" WIDTH=") + Q + QString::number(hs->Width) + QStringLiteral("%") + Q + u'>';
    TableLine(tag);

    // The style classes the cells use, in the order first used, and each
    // one's number.
    QStringList classes;
    QHash<QString, Integer> classOf;
    // Images are numbered within one call, so a later export into the same folder overwrites
    // img1.jpg onward.
    Integer imageNr = 0;
    TIntList* widths = hs->ColWidths();
    // When fixed rows exist and are saved, row 0 becomes a header row written with Head set, and
    // the body then starts at row 1.
    const bool header = G.FixedRows() > 0 && (G.SaveFixedCells() || G.SaveFixedRows());

    auto imageTag = [&](const QImage& Image) {
        if (Image.isNull())
            return QString();
        const QString folder = Dir + QStringLiteral("images");
        if (!DirectoryExists(folder) && !ForceDirectories(folder))
            throw std::runtime_error(QStringLiteral("Cannot create %1").arg(folder).toStdString());
        ++imageNr;
        const QString path = Dir + QStringLiteral("images/img%1.jpg").arg(imageNr);
        // JPG keeps no transparency, so the image is first drawn onto a white RGB canvas. The
        // painter's scope closes before the canvas is saved.
        QImage flat(Image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            QPainter p(&flat);
            p.drawImage(0, 0, Image);
        }
        if (!flat.save(path, "JPG"))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(path));
        return QStringLiteral("<img src= ") + Q + QStringLiteral("file://") + path + Q + u'>';
    };
    auto listImage = [&](Integer Index) {
        TCustomImageList* il = G.GridImages();
        // A missing image list, or an index outside it, yields no image rather than an error.
        if (il == nullptr || Index < 0 || Index >= il->Count())
            return QString();
        TBitmap bmp;
        il->GetBitmap(Index, &bmp);
        return imageTag(bmp.Image());
    };

    auto cellLine = [&](Integer C, Integer R, bool Head) -> QString {
        Integer rc = G.RealColIndex(C), row = R;
        QString spans;
        if (G.IsMergedCell(rc, R)) {
            // A merged area is one cell of the table over the part of it the
            // table shows: its shown columns and its rows from the first
            // ones written. That cell stands where the part begins and
            // shows the area's base.
            const TPoint b = G.BaseCell(rc, R);
            const TPoint span = G.CellSpan(b.X, b.Y);
            const Integer left = std::max(G.RealToDisplCol(b.X), S);
            // span counts the columns and rows beyond the base. A base at real column 2, row 3
            // with span (1, 2) covers columns 2 to 3 and rows 3 to 5. right is one before the
            // display column that follows the area, clipped to the grid. With firstRow 4, top is 4
            // and bottom 5, giving ROWSPAN 2.
            const Integer right = std::min(G.RealToDisplCol(b.X + span.X + 1) - 1, G.ColCount() - 1);
            const Integer top = std::max(b.Y, firstRow), bottom = std::min(b.Y + span.Y, G.RowCount() - 1);
            // Every other cell of the area returns an empty string, which the row loops skip.
            if (C != left || R != top)
                return QString();
            if (right > left)
                spans += QStringLiteral(" COLSPAN=%1%2%1").arg(Q).arg(right - left + 1);
            if (bottom > top)
                spans += QStringLiteral(" ROWSPAN=%1%2%1").arg(Q).arg(bottom - top + 1);
            rc = b.X;
            row = b.Y;
        }
        QString t;
        G.SaveCell(rc, row, t);
        // Header texts get no escaping and no non-breaking spaces; every text gets HTML line
        // breaks.
        if (!Head) {
            if (hs->ConvertSpecialChars)
                t = EscapeHTML(t, true);
            if (hs->NonBreakingText)
                t = SpacesToNbsp(t);
        }
        t = LineBreaksToHTML(t);
        if (G.URLShow())
            t = AnchorURL(t, G.URLFull());
        // A blank cell gets a non-breaking space so that it is still written with content.
        if (t.trimmed().isEmpty())
            t = QStringLiteral("&nbsp;");

        TFont font;
        TBrush brush;
        // The font color starts at a marker value and the brush at clNone. A color still equal to
        // these after GetVisualProperties writes no color rule.
        font.SetColor(TColor(0x7FFFFFFF));
        font.SetStyle(TFontStyles());
        brush.SetColor(clNone);
        TGridDrawState state;
        TColor to = clNone, mirror = clNone, mirrorTo = clNone;
        TAlignment ha = taLeftJustify;
        TVAlignment va = vtaTop;
        bool wrap = false;
        TCellGradientDirection gd = GradientVertical;
        G.GetVisualProperties(C, R, state, false, false, true, &brush, to, mirror, mirrorTo, &font, ha, va, wrap, gd);
        // Header and fixed cells take the grid's fixed color, whatever GetVisualProperties gave.
        if (Head || G.IsFixed(C, R))
            brush.SetColor(G.FixedColor());
        QStringList css;
        if (brush.Color() != clNone && hs->SaveColor)
            css << QStringLiteral("background-color: #") + ColorToHTMLHex(brush.Color());
        if (font.Color() != TColor(0x7FFFFFFF) && font.Color() != clNone && hs->SaveColor)
            css << QStringLiteral("color: #") + ColorToHTMLHex(font.Color());
        css << QStringLiteral("font-size:%1pt").arg(font.Size());
        if (font.Style().Contains(fsItalic))
            css << QStringLiteral("font-style: italic");
        if (font.Style().Contains(fsBold))
            css << QStringLiteral("font-weight: bold");
        css << QStringLiteral("font-family: ") + font.Name();
        if (ha == taRightJustify)
            css << QStringLiteral("text-align: right");
        else if (ha == taCenter)
            css << QStringLiteral("text-align: center");
        css << (va == vtaTop      ? QStringLiteral("vertical-align: top")
                : va == vtaCenter ? QStringLiteral("vertical-align: middle")
                                  : QStringLiteral("vertical-align: bottom"));
        const QString cssText = css.join(u';');
        // Identical style text shares one class. value returns the number already recorded, or the
        // next free one, which is then recorded. The first style seen is c0, a cell with the same
        // rules is c0 again, and the next different style is c1.
        const Integer cls = classOf.value(cssText, Integer(classes.size()));
        if (cls == classes.size()) {
            classes << cssText;
            classOf.insert(cssText, cls);
        }
        QString width;
        // Header cells take the width at their column index. Body cells shift that index by S and
        // get a width only when there is no header row: with S 1, column 3 uses item 2.
        if (Head && C < widths->Count())
            width = QStringLiteral(" WIDTH=%1").arg(widths->Items(C));
        else if (!Head && C - S < widths->Count() && !header)
            width = QStringLiteral(" width=%1").arg(widths->Items(C - S));

        QString content = t;
        if (hs->ExportImages)
            if (const TCellGraphic* g = G.GetCellGraphic(rc, row)) {
                // Bitmaps and pictures follow the text and list images precede it. A data image
                // replaces the text with the image whose index the cell text gives, and with
                // nothing when that text is not a number. A node gets a leading plus.
                switch (g->CellType) {
                case ctBitmap:
                    if (const auto* b = dynamic_cast<const TBitmap*>(g->CellBitmap()))
                        content = t + imageTag(b->Image());
                    break;
                case ctImageList:
                    content = listImage(g->CellIndex) + t;
                    break;
                case ctDataImage: {
                    Integer idx = -1;
                    content = TextToInteger(G.Cells(rc, row), idx) ? listImage(idx) : QString();
                    break;
                }
                case ctNode:
                    content = QStringLiteral("+") + t;
                    break;
                case ctImages: {
                    QString imgs;
                    if (const auto* l = dynamic_cast<const TIntList*>(g->CellBitmap()); l && G.GridImages())
                        for (Integer i = 0; i < l->Count(); ++i)
                            imgs += listImage(l->Items(i));
                    content = imgs + t;
                    break;
                }
                case ctPicture:
                case ctInterface:
                    if (const auto* p = dynamic_cast<const TPicture*>(g->CellBitmap()); p && p->Graphic())
                        content = t + imageTag(p->Graphic()->ToImage());
                    break;
                default:
                    break;
                }
            }
        // A cell that does not wrap is marked nowrap.
        return QStringLiteral("<TD class=") + Q + u'c' + QString::number(cls) + Q + spans
               + (wrap ? QString() : QStringLiteral(" nowrap")) + width + u'>' + content + QStringLiteral("</td>");
    };

    Integer bodyStart = firstRow;
    if (header) {
        TableLine(QStringLiteral("<TR>"));
        for (Integer c = S; c < G.ColCount(); ++c)
            if (const QString l = cellLine(c, 0, true); !l.isEmpty())
                TableLine(l);
        TableLine(QStringLiteral("</TR>"));
        bodyStart = 1;
    }
    // The header row is written before esExportStart and gets no row notification. Each body row
    // gets one, and esExportDone carries -1.
    G.ExportNotification(esExportStart, bodyStart);
    for (Integer r = bodyStart; r < G.RowCount(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        TableLine(QStringLiteral("<TR>"));
        for (Integer c = S; c < G.ColCount(); ++c)
            if (const QString l = cellLine(c, r, false); !l.isEmpty())
                TableLine(l);
        TableLine(QStringLiteral("</TR>"));
    }
    G.ExportNotification(esExportDone, -1);
    TableLine(QStringLiteral("</TABLE>"));
    if (!hs->SuffixTag.isEmpty())
        TableLine(hs->SuffixTag);
    if (hs->XHTML)
        TableLine(QStringLiteral("</HTML>"));

    // The head holds only the prolog and the style classes; the TABLE tag already went to
    // TableLine as the first line.
    QString head = prolog + QStringLiteral("<style>") + CRLF;
    for (qsizetype i = 0; i < classes.size(); ++i)
        head += QStringLiteral(".c%1 {%2}").arg(i).arg(classes[i]) + CRLF;
    head += QStringLiteral("</style>") + CRLF;
    return head;
}

void TExGridDataExchange::SaveToHTML(const QString& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(FileName, false, Unicode, Show);
}

void TExGridDataExchange::AppendToHTML(const QString& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(FileName, true, Unicode, Show);
}

void TExGridDataExchange::WriteHTMLFile(const QString& FileName, bool Append, bool Unicode, bool Show)
{
    TExStringGrid& G = Grid();
    // UTF-16 with byte-order mark for Unicode, else seven-bit text whose
    // characters beyond it become character references, so that nothing is
    // lost.
    TExchangeWriter out(FileName, Unicode ? TTextEncoding::UTF16LE : TTextEncoding::ANSI, true, Unicode);
    // Every piece passes through the chosen encoding on its way to the writer, so header, table
    // and footer share one encoding.
    auto put = [&out, Unicode](const QString& Text) {
        out.Raw(Unicode ? EncodeText(Text, TTextEncoding::UTF16LE, false) : CharacterReferences(Text));
    };
    auto putLines = [&put](const TStringList& Lines) {
        for (Integer i = 0; i < Lines.Count(); ++i)
            put(Lines.Strings(i) + CRLF);
    };
    auto putFile = [&putLines](const QString& Name) {
        if (Name.isEmpty())
            return;
        TStringList part;
        LoadExchangeLines(part, Name);
        putLines(part);
    };
    // When appending, the lines already in the file are written out again first, so they stand
    // before the new table.
    if (Append) {
        TStringList before;
        before.LoadFromFile(FileName);  // a file that cannot be read starts empty
        putLines(before);
    }
    putFile(G.FHTMLSettings->HeaderFile);
    // The file's folder, with forward slashes and a trailing slash, is where the images folder is
    // made. An empty folder leaves the image paths relative.
    QString dir = ExtractFilePath(FileName);
    dir.replace(u'\\', u'/');
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    // The table's lines wait in a file of their own while the style classes
    // they use, which come before them, are collected.
    QTemporaryFile table;
    if (!table.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, table.errorString()));
    QString failed;
    // Only the first failed write is kept, and the lines after it are not written. The error is
    // raised once the whole table has been walked.
    const QString head = WriteHTMLTable(dir, [&table, &failed](const QString& Line) {
        const QByteArray b = (Line + CRLF).toUtf8();
        if (failed.isEmpty() && table.write(b) != b.size())
            failed = table.errorString();
    });
    if (!failed.isEmpty())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, failed));
    put(head);
    table.seek(0);
    // The decoder keeps its state across reads, so a character split at a 64 KiB boundary still
    // decodes whole.
    QStringDecoder utf8(QStringConverter::Utf8);
    for (QByteArray chunk = table.read(1 << 16); !chunk.isEmpty(); chunk = table.read(1 << 16))
        put(utf8.decode(chunk));
    // The table was one line of the text written.
    put(CRLF);
    putFile(G.FHTMLSettings->FooterFile);
    out.Commit();
    // The preview opens after Commit, either when asked or when AutoPreview is set.
    if (Show || G.FHTMLSettings->AutoPreview)
        QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
}
