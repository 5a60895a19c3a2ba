// Clipboard copy and cut of the string grid.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Clipboard.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace {
// Clipboard format names: GridCellsFormat carries the binary cell block from CopyRangeAsCells,
// RTFFormat the raw rich text of one cell, HTMLFormat the wrapped HTML of CopyToClipBoardAsHTML.
const QString GridCellsFormat = QStringLiteral("TExStringGrid Cells");
const QString RTFFormat = QStringLiteral("Rich Text Format");
const QString HTMLFormat = QStringLiteral("HTML Format");
} // namespace

// Reads the rich text in one pass with a stack of skip flags, one per open group; a new group
// starts with its parent's flag, so everything nested in a skipped group stays skipped. For
// example, "{\rtf1 Hello\par World}" gives "Hello", then CR LF, then "World": rtf1 and the space
// after it are consumed as a control word.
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
            if (skip.size() > 1)
                skip.pop_back();
            ++i;
        } else if (c == u'\\') {
            ++i;
            if (i >= n)
                break;
            const QChar d = Rtf[i];
            // An escaped backslash or brace is literal text.
            if (d == u'\\' || d == u'{' || d == u'}') {
                if (!skip.back())
                    out += d;
                ++i;
            } else if (d == u'*') {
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
                i += 3;
            } else if (d.isLetter()) {
                qsizetype j = i;
                while (j < n && Rtf[j].isLetter())
                    ++j;
                const QString word = Rtf.mid(i, j - i);
                qsizetype k = j;
                if (k < n && (Rtf[k] == u'-' || Rtf[k].isDigit())) {
                    ++k;
                    while (k < n && Rtf[k].isDigit())
                        ++k;
                }
                const QString param = Rtf.mid(j, k - j);
                if (k < n && Rtf[k] == u' ')
                    ++k;
                i = k;
                // These group words switch skipping on for the rest of their group; any other word
                // in a skipped group is ignored.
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
                // Any other control symbol is consumed and adds nothing.
                ++i;
            }
        } else {
            // Raw CR and LF in the source are formatting only; line breaks in the result come only
            // from \par and \line.
            if (!skip.back() && c != u'\r' && c != u'\n') {
                if (ucSkip > 0)
                    --ucSkip;
                else
                    out += c;
            }
            ++i;
        }
    }
    // Trailing breaks, such as those from a final \par, are removed.
    while (out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    return out;
}

// Builds the clipboard text of one cell. The saved form is decoded when it is wide text; the HTML
// and rich-text conversions read the cell's Cells value, not the saved form. The character passed
// to ClipField is the line-break character: 11 only for converted text of more than one line when
// ExcelClipboardFormat is set, else LF.
QString TExGridDataExchange::ClipCellText(Integer C, Integer R)
{
    TExStringGrid& G = Grid();
    QString t;
    G.SaveCell(G.RealColIndex(C), R, t);
    if (t.startsWith(QLatin1String("|\\")))
        t = DecodeWideCellText(t);
    // Text made from mini-HTML or rich text takes the spreadsheet form with
    // ExcelClipboardFormat; every other text keeps its line breaks as LF.
    bool converted = false;
    if (!G.FNavigation->CopyHTMLTagsToClipboard() && t.contains(QLatin1String("</"))) {
        t = StripHTMLTags(G.Cells(G.RealColIndex(C), R));
        converted = true;
    } else if (t.contains(QLatin1String("{\\"))) {
        t = RichTextToPlain(G.Cells(G.RealColIndex(C), R));
        converted = true;
    }
    // A field holding a line break, a tab or a leading quote is quoted, so
    // that a paste (here or in a spreadsheet) finds one cell in it.
    const bool excel = converted && G.ExcelClipboardFormat() && LineCount(t, G.Multilinecells()) > 1;
    return ClipField(t, excel ? QChar(11) : QChar(10));
}

// Records the range's top-left in FClipTopLeft and brackets the export with start and done
// notifications; done is also sent when a cell throws, before the exception passes on. Each row
// becomes tab-separated fields, e.g. a 2×2 range gives "a\tb\r\nc\td\r\n". A single-row range gets
// no CR LF. With Disjunct, unselected rows are left out entirely, while unselected columns keep an
// empty field and its tab so that columns stay aligned.
QString TExGridDataExchange::GetRangeAsText(const TGridRect& ARect, bool Disjunct)
{
    TExStringGrid& G = Grid();
    G.FClipTopLeft = TPoint(ARect.Left, ARect.Top);
    G.ExportNotification(esExportStart, -1);
    QString s;
    try {
        // True when the range lies within the data rows: with FixedRows 1, RowCount 10 and
        // FixedFooters 1, that means rows 1 to 8.
        const bool all = ARect.Top >= G.FixedRows() && ARect.Bottom <= G.RowCount() - G.FixedFooters() - 1;
        for (Integer r = ARect.Top; r <= ARect.Bottom; ++r)
            G.ExportNotification(all ? esExportNewRow : esExportSelRow, r);
        const bool persistent = G.FMouseActions->RowSelectPersistent();
        for (Integer r = ARect.Top; r <= ARect.Bottom; ++r) {
            // With persistent row selection the selection test uses the real row index, while
            // cells are still read by the displayed row r.
            const Integer R = persistent ? G.RealRowIndex(r) : r;
            if (Disjunct && G.FMouseActions->DisjunctRowSelect() && !G.FMouseActions->DisjunctColSelect()
                && !G.RowSelect(R))
                continue;
            G.ExportNotification(esExportNewRow, r);
            for (Integer c = ARect.Left; c <= ARect.Right; ++c) {
                if (!(Disjunct && G.FMouseActions->DisjunctColSelect() && !G.ColSelect(c)))
                    s += ClipCellText(c, r);
                if (c != ARect.Right)
                    s += u'\t';
            }
            if (ARect.Bottom > ARect.Top)
                s += QStringLiteral("\r\n");
        }
    } catch (...) {
        G.ExportNotification(esExportDone, -1);
        throw;
    }
    G.ExportNotification(esExportDone, -1);
    return s;
}

// Plain text is set first, since SetAsText starts the clipboard content, and the other formats are
// added to it. Rich text is offered only for the range's top-left cell.
void TExGridDataExchange::CopyRangeToClipboard(const TGridRect& ARect, bool Disjunct)
{
    TExStringGrid& G = Grid();
    Clipboard()->SetAsText(GetRangeAsText(ARect, Disjunct));
    if (G.FNavigation->AllowRTFClipboard())
        CopyCellAsRTF(ARect.Left, ARect.Top);
    // A range too large for a cell block goes as text only.
    if (G.FNavigation->AllowFmtClipboard() && CellBlockFits(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom))
        CopyRangeAsCells(ARect);
}

// Adds nothing unless the cell holds rich-text markup; the text goes as Latin-1 bytes with a
// terminating NUL.
void TExGridDataExchange::CopyCellAsRTF(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const QString s = G.Cells(G.RealColIndex(ACol), ARow);
    if (!s.contains(QLatin1String("{\\")))
        return;
    QByteArray bytes = s.toLatin1();
    bytes.append('\0');
    Clipboard()->AddFormat(RTFFormat, bytes);
}

void TExGridDataExchange::CopyRangeAsCells(const TGridRect& ARect)
{
    TMemoryStream ms;
    SaveRectToBinStream(TRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom), &ms);
    Clipboard()->AddFormat(GridCellsFormat, ms.Bytes());
}

bool TExGridDataExchange::AllowFmtClipboard()
{
    TExStringGrid& G = Grid();
    return G.FNavigation->AllowFmtClipboard();
}

// Widens the selection so that merged cells at its corners are taken whole. The top-left corner
// moves to the merge's base cell. The bottom-right corner reaches the base plus its span, so a
// base at column 3, row 5 with span (1,2) gives Right ≥ 4 and Bottom ≥ 7; negative spans count as
// 0. The selection is set only when it changed.
void TExGridDataExchange::ExtendSelectionToMergedCells()
{
    TExStringGrid& G = Grid();
    TGridRect s = G.Selection();
    const TGridRect old = s;
    if (G.IsMergedCell(G.RealColIndex(s.Left), s.Top)) {
        const TPoint b = G.BaseCell(G.RealColIndex(s.Left), s.Top);
        s.Left = std::min(s.Left, G.RealToDisplCol(b.X));
        s.Top = std::min(s.Top, b.Y);
    }
    if (G.IsMergedCell(G.RealColIndex(s.Right), s.Bottom)) {
        const TPoint b = G.BaseCell(G.RealColIndex(s.Right), s.Bottom);
        const TPoint span = G.CellSpan(b.X, b.Y);
        s.Right = std::max(s.Right, G.RealToDisplCol(b.X) + std::max(0, span.X));
        s.Bottom = std::max(s.Bottom, b.Y + std::max(0, span.Y));
    }
    if (!(s == old))
        G.SetSelection(s);
}

// The merged-cell widening runs first, so the selection copied includes whole merges. Without the
// format clipboard, disjunct row selection copies every non-fixed column of the saved rows and
// keeps only the selected rows, and disjunct column selection keeps only the selected columns of
// the saved range.
void TExGridDataExchange::CopySelectionToClipboard()
{
    TExStringGrid& G = Grid();
    ExtendSelectionToMergedCells();
    if (G.FMouseActions->DisjunctRowSelect() && !G.FNavigation->AllowFmtClipboard())
        CopyRangeToClipboard(
            TGridRect{G.FixedCols(), G.SaveStartRow(), G.ColCount() - G.FixedRightCols() - 1, G.SaveEndRow()}, true);
    else if (G.FMouseActions->DisjunctColSelect() && !G.FNavigation->AllowFmtClipboard())
        CopyRangeToClipboard(TGridRect{G.SaveStartCol(), G.SaveStartRow(), G.SaveEndCol(), G.SaveEndRow()}, true);
    else
        CopyRangeToClipboard(G.Selection(), false);
    G.FClipLastOp = coCopy;
}

void TExGridDataExchange::CopyToClipBoard()
{
    TExStringGrid& G = Grid();
    CopyRangeToClipboard(TGridRect{G.SaveStartCol(), G.SaveStartRow(), G.SaveEndCol(), G.SaveEndRow()}, false);
    G.FClipLastOp = coCopy;
}

// Copies the saved range, then clears each cell that is editable (or every cell when
// AllowClipboardAlways). Each row of the range is marked modified, even one where no cell was
// cleared; no undo steps are recorded here.
void TExGridDataExchange::CutToClipboard()
{
    TExStringGrid& G = Grid();
    // The cells copied are then cleared: an edit open in one ends first.
    G.CellsAboutToChange();
    CopyRangeToClipboard(TGridRect{G.SaveStartCol(), G.SaveStartRow(), G.SaveEndCol(), G.SaveEndRow()}, false);
    const bool always = G.FNavigation->AllowClipboardAlways();
    for (Integer r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol(); ++c)
            if (always || G.IsEditable(c, r))
                G.SetCells(G.RealColIndex(c), r, QString());
        if (G.FShowModified->Enabled())
            G.SetRowModified(r, true);
    }
    G.FClipLastOp = coCut;
}

void TExGridDataExchange::CutSelectionToClipboard()
{
    TExStringGrid& G = Grid();
    // The cells copied are then cleared: an edit open in one ends first.
    G.CellsAboutToChange();
    // Taken before the copy widens the selection to merged cells, so OnCellsChanged reports the
    // rectangle as it was before widening.
    const TGridRect S = G.Selection();
    CopySelectionToClipboard();
    const bool always = G.FNavigation->AllowClipboardAlways();
    // Under disjunct selection, whole selected rows or columns are cleared, without the
    // editability test.
    if (G.FMouseActions->DisjunctRowSelect()) {
        for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
            if (G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(r) : r)) {
                G.ClearRows(r, 1);
                if (G.FShowModified->Enabled())
                    G.SetRowModified(r, true);
            }
    } else if (G.FMouseActions->DisjunctColSelect()) {
        for (Integer c = G.FixedCols(); c < G.ColCount(); ++c)
            if (G.ColSelect(c))
                G.ClearCols(c, 1);
    } else {
        // Read after the copy, so it includes the merged-cell widening. Each cleared cell's old
        // text is registered before it is overwritten, all within one undo sequence, so a single
        // undo restores the whole cut.
        const TGridRect sel = G.Selection();
        if (G.UndoRedo() != nullptr)
            G.UndoRedo()->StartSequence();
        for (Integer c = sel.Left; c <= sel.Right; ++c)
            for (Integer r = sel.Top; r <= sel.Bottom; ++r) {
                const Integer R = G.RealColIndex(c);
                if (always || G.IsEditable(c, r)) {
                    if (G.UndoRedo() != nullptr)
                        G.UndoRedo()->RegisterChange(R, r, QString(), G.Cells(R, r));
                    G.SetCells(R, r, QString());
                }
            }
        if (G.FShowModified->Enabled())
            for (Integer r = sel.Top; r <= sel.Bottom; ++r)
                G.SetRowModified(r, true);
        if (G.UndoRedo() != nullptr)
            G.UndoRedo()->StopSequence();
        if (G.FNavigation->AllowFmtClipboard())
            G.FreeCellGraphics(sel.Left, sel.Top, sel.Right, sel.Bottom);
    }
    G.FClipLastOp = coCut;
    if (G.OnCellsChanged)
        G.OnCellsChanged(&G, TRect(S.Left, S.Top, S.Right, S.Bottom));
    // With hidden columns the whole grid is repainted.
    if (G.NumHiddenColumns() > 0)
        G.Invalidate();
}

// The same wrapped HTML goes both as plain text and, encoded as ANSI bytes, under the HTML format.
void TExGridDataExchange::CopyToClipBoardAsHTML()
{
    QString html = SaveToHTMLString(QString());
    WrapClipboardHTML(html);
    const QByteArray bytes = EncodeText(html, TTextEncoding::ANSI, false);
    Clipboard()->SetAsText(html);
    Clipboard()->AddFormat(HTMLFormat, bytes);
}
