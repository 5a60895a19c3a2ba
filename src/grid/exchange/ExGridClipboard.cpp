// Clipboard copy and cut of the string grid.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Clipboard.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace {
// The same names as the cell and RTF formats used for drags.
const QString GridCellsFormat = QStringLiteral("TExStringGrid Cells");
const QString RTFFormat = QStringLiteral("Rich Text Format");
const QString HTMLFormat = QStringLiteral("HTML Format");
} // namespace

// Turns RTF into plain text. For example, "{\rtf1 Hi\par}" gives "Hi", because the trailing line
// break is trimmed.
QString RichTextToPlain(const QString& Rtf)
{
    QString out;
    // Groups whose text is no content: tables, pictures, starred destinations.
    std::vector<bool> skip{false};
    qsizetype i = 0;
    const qsizetype n = Rtf.size();
    Integer ucSkip = 0;
    while (i < n) {
        const QChar c = Rtf[i];
        if (c == u'{') {
            skip.push_back(skip.back());
            ++i;
        } else if (c == u'}') {
            // The bottom entry is never popped, so unbalanced closing braces cannot empty the
            // stack.
            if (skip.size() > 1)
                skip.pop_back();
            ++i;
        } else if (c == u'\\') {
            ++i;
            if (i >= n)
                break;
            const QChar d = Rtf[i];
            // Escaped braces and backslashes are literal text.
            if (d == u'\\' || d == u'{' || d == u'}') {
                if (!skip.back())
                    out += d;
                ++i;
            } else if (d == u'*') {
                // A starred destination marks the whole current group as skipped.
                skip.back() = true;
                ++i;
            } else if (d == u'\'') {
                bool ok = false;
                const ushort v = Rtf.mid(i + 1, 2).toUShort(&ok, 16);
                if (ok && !skip.back()) {
                    if (ucSkip > 0)
                        --ucSkip;
                    else
                        out += QString::fromLatin1(QByteArray(1, char(v)));
                }
                // Steps over the quote and the two hex digits.
                i += 3;
            } else if (d.isLetter()) {
                qsizetype j = i;
                while (j < n && Rtf[j].isLetter())
                    ++j;
                const QString word = Rtf.mid(i, j - i);
                qsizetype k = j;
                // An optional signed number follows the word as its parameter.
                if (k < n && (Rtf[k] == u'-' || Rtf[k].isDigit())) {
                    ++k;
                    while (k < n && Rtf[k].isDigit())
                        ++k;
                }
                const QString param = Rtf.mid(j, k - j);
                // One space after a control word is its delimiter and is consumed, not copied.
                if (k < n && Rtf[k] == u' ')
                    ++k;
                i = k;
                // These table and picture words mark their group as skipped.
                if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl")
                    || word == QLatin1String("stylesheet") || word == QLatin1String("info")
                    || word == QLatin1String("pict"))
                    skip.back() = true;
                else if (skip.back())
                    continue;
                else if (word == QLatin1String("par") || word == QLatin1String("line"))
                    out += QStringLiteral("\r\n");
                else if (word == QLatin1String("tab"))
                    out += u'\t';
                else if (word == QLatin1String("u")) {
                    const int v = param.toInt();
                    out += QChar(ushort(v < 0 ? v + 65536 : v));
                    ucSkip = 1;
                }
            } else {
                // Any other control symbol is skipped along with its character.
                ++i;
            }
        } else {
            // Raw line breaks in RTF source are not content; only \par and \line produce breaks.
            if (!skip.back() && c != u'\r' && c != u'\n') {
                if (ucSkip > 0)
                    --ucSkip;
                else
                    out += c;
            }
            ++i;
        }
    }
    // Trailing paragraph breaks are trimmed so the cell text does not end in an empty line.
    while (out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    return out;
}

QString TExStringGrid::ClipCellText(Integer C, Integer R)
{
    QString t;
    // SaveCell uses the real column index, so hidden or moved columns give the stored text.
    SaveCell(RealColIndex(C), R, t);
    // Text starting with "|\" is in the wide cell encoding and is decoded before any other check.
    if (t.startsWith(QLatin1String("|\\")))
        t = DecodeWideCellText(t);
    // Text made from mini-HTML or rich text takes the spreadsheet form with
    // ExcelClipboardFormat; every other text keeps its line breaks as LF.
    bool converted = false;
    // The conversions read Cells() again and not t, starting from the displayed cell text.
    if (!FNavigation->CopyHTMLTagsToClipboard() && t.contains(QLatin1String("</"))) {
        t = StripHTMLTags(Cells(RealColIndex(C), R));
        converted = true;
    } else if (t.contains(QLatin1String("{\\"))) {
        t = RichTextToPlain(Cells(RealColIndex(C), R));
        converted = true;
    }
    // A field holding a line break, a tab or a leading quote is quoted, so
    // that a paste (here or in a spreadsheet) finds one cell in it.
    const bool excel = converted && ExcelClipboardFormat() && LineCount(t, Multilinecells()) > 1;
    // Converted multi-line text is passed to ClipField with character 11 instead of 10.
    return ClipField(t, excel ? QChar(11) : QChar(10));
}

QString TExStringGrid::GetRangeAsText(const TGridRect& ARect, bool Disjunct)
{
    // Records where the copied range started.
    FClipTopLeft = TPoint(ARect.Left, ARect.Top);
    ExportNotification(esExportStart, -1);
    QString s;
    try {
        // Rows wholly outside the fixed and footer rows are announced as new rows; otherwise they
        // are announced as selected rows.
        const bool all = ARect.Top >= FixedRows() && ARect.Bottom <= RowCount() - FixedFooters() - 1;
        for (Integer r = ARect.Top; r <= ARect.Bottom; ++r)
            ExportNotification(all ? esExportNewRow : esExportSelRow, r);
        const bool persistent = FMouseActions->RowSelectPersistent();
        for (Integer r = ARect.Top; r <= ARect.Bottom; ++r) {
            // With persistent row selection, the selection is kept by real row, so the display row
            // is mapped before testing RowSelect.
            const Integer R = persistent ? RealRowIndex(r) : r;
            // In disjunct row mode, unselected rows are left out entirely.
            if (Disjunct && FMouseActions->DisjunctRowSelect() && !FMouseActions->DisjunctColSelect() && !RowSelect(R))
                continue;
            ExportNotification(esExportNewRow, r);
            for (Integer c = ARect.Left; c <= ARect.Right; ++c) {
                // An unselected column in disjunct column mode leaves an empty field, but the tab
                // is still written. For example, with the middle of three columns unselected, the
                // row gives "a\t\tc".
                if (!(Disjunct && FMouseActions->DisjunctColSelect() && !ColSelect(c)))
                    s += ClipCellText(c, r);
                if (c != ARect.Right)
                    s += u'\t';
            }
            // Only a range of more than one row gets line ends, and then every row, the last one
            // included, ends in CRLF.
            if (ARect.Bottom > ARect.Top)
                s += QStringLiteral("\r\n");
        }
    } catch (...) {
        // The done notification is also sent when the export throws, so listeners always see the
        // start and end paired.
        ExportNotification(esExportDone, -1);
        throw;
    }
    ExportNotification(esExportDone, -1);
    return s;
}

void TExStringGrid::CopyRangeToClipboard(const TGridRect& ARect, bool Disjunct)
{
    Clipboard()->SetAsText(GetRangeAsText(ARect, Disjunct));
    // Only the top-left cell of the range is offered as RTF, and only when it holds rich text.
    if (FNavigation->AllowRTFClipboard())
        CopyCellAsRTF(ARect.Left, ARect.Top);
    if (FNavigation->AllowFmtClipboard())
        CopyRangeAsCells(ARect);
}

void TExStringGrid::CopyCellAsRTF(Integer ACol, Integer ARow)
{
    const QString s = Cells(RealColIndex(ACol), ARow);
    if (!s.contains(QLatin1String("{\\")))
        return;
    // RTF is taken as Latin-1 with a zero terminator, the layout the drop reader's RTF() reads up
    // to.
    QByteArray bytes = s.toLatin1();
    bytes.append('\0');
    Clipboard()->AddFormat(RTFFormat, bytes);
}

void TExStringGrid::CopyRangeAsCells(const TGridRect& ARect)
{
    TMemoryStream ms;
    SaveRectToBinStream(TRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom), &ms);
    Clipboard()->AddFormat(GridCellsFormat, ms.Bytes());
}

bool TExStringGrid::AllowFmtClipboard()
{
    return FNavigation->AllowFmtClipboard();
}

void TExStringGrid::ExtendSelectionToMergedCells()
{
    TGridRect s = Selection();
    const TGridRect old = s;
    // A merged cell at the top-left moves the corner to its base cell.
    if (IsMergedCell(RealColIndex(s.Left), s.Top)) {
        const TPoint b = BaseCell(RealColIndex(s.Left), s.Top);
        s.Left = std::min(s.Left, RealToDisplCol(b.X));
        s.Top = std::min(s.Top, b.Y);
    }
    if (IsMergedCell(RealColIndex(s.Right), s.Bottom)) {
        const TPoint b = BaseCell(RealColIndex(s.Right), s.Bottom);
        const TPoint span = CellSpan(b.X, b.Y);
        // A merged cell at the bottom-right extends the range to the end of its span, with
        // negative spans taken as 0. For example, base column 2, row 3 and span (1, 2) give Right
        // at least 3 and Bottom at least 5.
        s.Right = std::max(s.Right, RealToDisplCol(b.X) + std::max(0, span.X));
        s.Bottom = std::max(s.Bottom, b.Y + std::max(0, span.Y));
    }
    // The selection is set only when it changed.
    if (!(s == old))
        SetSelection(s);
}

void TExStringGrid::CopySelectionToClipboard()
{
    ExtendSelectionToMergedCells();
    // The disjunct modes apply only without the formatted clipboard. Disjunct rows copy every
    // non-fixed column between the fixed left and right columns.
    if (FMouseActions->DisjunctRowSelect() && !FNavigation->AllowFmtClipboard())
        CopyRangeToClipboard(TGridRect{FixedCols(), SaveStartRow(), ColCount() - FixedRightCols() - 1, SaveEndRow()}, true);
    else if (FMouseActions->DisjunctColSelect() && !FNavigation->AllowFmtClipboard())
        CopyRangeToClipboard(TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, true);
    else
        CopyRangeToClipboard(Selection(), false);
    FClipLastOp = coCopy;
}

void TExStringGrid::CopyToClipBoard()
{
    CopyRangeToClipboard(TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, false);
    FClipLastOp = coCopy;
}

void TExStringGrid::CutToClipboard()
{
    // The copy is made before clearing, so the clipboard holds the old values.
    CopyRangeToClipboard(TGridRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, false);
    const bool always = FNavigation->AllowClipboardAlways();
    // Without AllowClipboardAlways, only editable cells are cleared. Every row of the range is
    // still marked modified.
    for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        for (Integer c = SaveStartCol(); c <= SaveEndCol(); ++c)
            if (always || IsEditable(c, r))
                SetCells(RealColIndex(c), r, QString());
        if (FShowModified->Enabled())
            SetRowModified(r, true);
    }
    FClipLastOp = coCut;
}

void TExStringGrid::CutSelectionToClipboard()
{
    // Taken before the copy extends the selection to merged cells, so OnCellsChanged reports the
    // rectangle as it was before extension.
    const TGridRect S = Selection();
    CopySelectionToClipboard();
    const bool always = FNavigation->AllowClipboardAlways();
    // In the disjunct modes, whole selected rows or columns are cleared without the editable
    // check.
    if (FMouseActions->DisjunctRowSelect()) {
        for (Integer r = FixedRows(); r < RowCount(); ++r)
            if (RowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(r) : r)) {
                ClearRows(r, 1);
                if (FShowModified->Enabled())
                    SetRowModified(r, true);
            }
    } else if (FMouseActions->DisjunctColSelect()) {
        for (Integer c = FixedCols(); c < ColCount(); ++c)
            if (ColSelect(c))
                ClearCols(c, 1);
    } else {
        // Read after the copy, so the clearing covers the range as extended to merged cells.
        const TGridRect sel = Selection();
        if (UndoRedo() != nullptr)
            UndoRedo()->StartSequence();
        for (Integer c = sel.Left; c <= sel.Right; ++c)
            for (Integer r = sel.Top; r <= sel.Bottom; ++r) {
                // Maps the display column to its real index for Cells and SetCells.
                const Integer R = RealColIndex(c);
                if (always || IsEditable(c, r)) {
                    if (UndoRedo() != nullptr)
                        UndoRedo()->RegisterChange(R, r, QString(), Cells(R, r));
                    SetCells(R, r, QString());
                }
            }
        if (FShowModified->Enabled())
            for (Integer r = sel.Top; r <= sel.Bottom; ++r)
                SetRowModified(r, true);
        if (UndoRedo() != nullptr)
            UndoRedo()->StopSequence();
        // Cell graphics are freed only when formatted cells went to the clipboard.
        if (FNavigation->AllowFmtClipboard())
            FreeCellGraphics(sel.Left, sel.Top, sel.Right, sel.Bottom);
    }
    FClipLastOp = coCut;
    if (OnCellsChanged)
        OnCellsChanged(this, TRect(S.Left, S.Top, S.Right, S.Bottom));
    // A repaint is forced when columns are hidden.
    if (NumHiddenColumns() > 0)
        Invalidate();
}

void TExStringGrid::CopyToClipBoardAsHTML()
{
    QString html = SaveToHTMLString(QString());
    WrapClipboardHTML(html);
    // The HTML is put on the clipboard twice: as plain text and as ANSI bytes under the HTML
    // format.
    const QByteArray bytes = EncodeText(html, TTextEncoding::ANSI, false);
    Clipboard()->SetAsText(html);
    Clipboard()->AddFormat(HTMLFormat, bytes);
}
