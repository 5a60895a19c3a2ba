// Clipboard paste and the smart fill of the selection.

#include "grid/ExGrid.h"

#include <optional>

#include "grid/ExObjTypes.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace {

bool TextToFloat(const QString& Text, double& Value)
{
    QString t = Text.trimmed();
    t.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    Value = t.toDouble(&ok);
    return ok;
}

// Clipboard format names. PasteFromClipboardAt looks for the grid's own binary cell block first
// and rich text second.
const QString GridCellsFormat = QStringLiteral("TExStringGrid Cells");
const QString RTFFormat = QStringLiteral("Rich Text Format");

} // namespace

Integer GridStreamID(const TExStringGrid* Grid);
void ReadBlockHeader(TStream* Stream, Integer& Cols, Integer& Rows, Integer& ID);

// Width is the most fields on any row. Height counts the breaks between rows and drops one for
// each Empty row. For example, rows of 2 and 1 fields followed by an Empty third row give X = 2
// and Y = 1.
void TExGridDataExchange::GetClipTextExtent(const QString& Text, TPoint& Extent)
{
    Extent = TPoint(0, 0);
    const std::vector<TClipRow> rows = ClipTextRows(Text);
    for (size_t i = 0; i < rows.size(); ++i) {
        Extent.X = std::max<Integer>(Extent.X, Integer(rows[i].Fields.size()));
        if (rows[i].Empty)
            --Extent.Y;
        if (i + 1 < rows.size())
            ++Extent.Y;
    }
}

// ACol is a display column; R is the real column that cell data is stored under. The undo entry is
// registered before the write so it captures the old text.
void TExGridDataExchange::PasteCellValue(Integer ACol, Integer ARow, const QString& Value)
{
    TExStringGrid& G = Grid();
    const Integer R = G.RealColIndex(ACol);
    if (G.UndoRedo() != nullptr)
        G.UndoRedo()->RegisterChange(ACol, ARow, Value, G.Cells(R, ARow));
    // A checkbox cell takes no text: it is checked only when the value equals CheckTrue, and any
    // other value unchecks it.
    if (G.HasCheckBox(R, ARow))
        G.SetCheckBoxState(R, ARow, Value == G.CheckTrue());
    else
        G.SetCells(R, ARow, Value);
    // SetCells addressed the real column, so the cell at its display position is repainted when
    // the two differ.
    if (R != ACol)
        G.RepaintCell(ACol, ARow);
}

void TExGridDataExchange::MarkRowsModified(TPoint FromCell, const TGridRect& Range, TClipOperation Op)
{
    TExStringGrid& G = Grid();
    // Nothing is marked unless the grid shows modified rows; otherwise every row from Top to
    // Bottom is flagged.
    if (!G.FShowModified->Enabled())
        return;
    for (Integer r = Range.Top; r <= Range.Bottom; ++r)
        G.SetRowModified(r, true);
}

// Splits the text into rows and fields and writes them from (ACol, ARow), growing or inserting
// rows and columns as the navigation settings allow. It returns the number of fields visited,
// written or not. RowsPasted counts the lines; ColsPasted ends as the field count of the last
// line.
Integer TExGridDataExchange::PasteTextAt(Integer ACol, Integer ARow, Integer& RowsPasted, Integer& ColsPasted,
                                   const QString& Text)
{
    TExStringGrid& G = Grid();
    // A negative anchor, or a grid without editing, refuses the paste. Clipboard-always or
    // range-select-and-edit lifts the editing requirement.
    if (ACol < 0 || ARow < 0
        || ((G.Options() & goEditing) == 0 && !G.FNavigation->AllowClipboardAlways()
            && !G.FMouseActions->RangeSelectAndEdit()))
        return 0;
    const std::vector<TClipRow> lines = ClipTextRows(Text);
    // What the text would grow the grid to is known before anything is
    // pasted: a text asking for more than a grid may hold is refused.
    {
        qsizetype widest = 0, filled = 0;
        for (const TClipRow& line : lines) {
            widest = std::max(widest, line.Fields.size());
            filled += line.Empty ? 0 : 1;
        }
        const TNavigation* nav = G.FNavigation.get();
        // Insert mode adds one row per non-empty line. Growth allows up to one row past the last
        // line.
        Int64 rows = G.RowCount() + (nav->ClipboardPasteAction() == paInsert ? filled : 0);
        if (nav->AllowClipboardRowGrow())
            rows = std::max<Int64>(rows, Int64(ARow) + Int64(lines.size()) + 1);
        const Int64 cols = nav->AllowClipboardColGrow() ? std::max<Int64>(G.ColCount(), Int64(ACol) + widest) : G.ColCount();
        RequireGridExtent(G, cols, rows, QStringLiteral("The pasted text"));
    }
    if (G.UndoRedo() != nullptr)
        G.UndoRedo()->StartSequence();
    RowsPasted = 0;
    ColsPasted = 0;
    Integer count = 0;
    TGridRect pasted{ACol, ARow, ACol, ARow};
    const bool always = G.FNavigation->AllowClipboardAlways();
    // The columns grow in steps, trimmed to the widest line pasted.
    std::optional<TGridGrowth> growth(std::in_place, G);
    Integer r = ARow;
    for (size_t li = 0; li < lines.size(); ++li) {
        const TClipRow& line = lines[li];
        const bool lastLine = li + 1 == lines.size();
        ++RowsPasted;
        // With FPasteAll set, each row is announced as a new import row; otherwise as a selected
        // row.
        G.ImportNotification(G.FPasteAll ? isImportNewRow : isImportSelRow, r);
        if (!line.Empty && G.FNavigation->ClipboardPasteAction() == paInsert)
            G.InsertRows(r, 1, true);
        const QStringList& fields = line.Fields;
        // Starts at 1 and gains one per field except the last, so "a\tb\tc" leaves 3.
        ColsPasted = 1;
        Integer c = ACol;
        for (qsizetype fi = 0; fi < fields.size(); ++fi) {
            const bool lastField = fi + 1 == fields.size();
            if (!lastField)
                ++ColsPasted;
            QString field = fields[fi];
            bool written = false;
            // A field is written only inside the grown columns and existing rows, in an editable
            // cell unless clipboard-always is on. The lone trailing field of a final empty line is
            // never written.
            if (c <= growth->Cols() && r <= G.RowCount() && (always || G.IsEditable(c, r))
                && !(lastField && lastLine && line.Empty)) {
                bool allow = true;
                // A field beginning with "|\" is wide-cell text. Its handler sees the decoded
                // form, and the possibly changed result is encoded again before it is stored.
                const bool wide = field.startsWith(QLatin1String("|\\"));
                if (wide) {
                    QString w = DecodeWideCellText(field);
                    if (G.OnClipboardBeforePasteWideCell)
                        G.OnClipboardBeforePasteWideCell(&G, c, r, w, allow);
                    field = EncodeWideCellText(w);
                } else if (G.OnClipboardBeforePasteCell) {
                    G.OnClipboardBeforePasteCell(&G, c, r, field, allow);
                }
                if (allow) {
                    PasteCellValue(c, r, field);
                    written = true;
                    pasted.Left = std::min(pasted.Left, c);
                    pasted.Right = std::max(pasted.Right, c);
                    pasted.Top = std::min(pasted.Top, r);
                    pasted.Bottom = std::max(pasted.Bottom, r);
                    if (wide && G.OnClipboardAfterPasteWideCell)
                        G.OnClipboardAfterPasteWideCell(&G, c, r, DecodeWideCellText(field));
                    else if (!wide && G.OnClipboardAfterPasteCell)
                        G.OnClipboardAfterPasteCell(&G, c, r, field);
                }
            }
            ++count;
            // The column moves on after every field except a last field that was refused or
            // skipped, and the growth is asked for more columns once c passes them.
            if (!lastField || written) {
                ++c;
                if (growth->Cols() < c && G.FNavigation->AllowClipboardColGrow())
                    growth->NeedCols(c);
            }
        }
        // Only text after the line break starts a further row.
        const bool more = !lastLine && !(li + 2 == lines.size() && lines.back().Empty);
        if (more) {
            ++r;
            const bool footerRow = G.FFloatingFooter->Visible() && G.FFloatingFooter->FooterStyle() == fsFixedLastRow;
            // When a fixed-last-row footer is shown, the row before it counts as the end, and
            // reaching that end adds one row when growth is allowed.
            if (r == (footerRow ? G.RowCount() - 1 : G.RowCount()) && G.FNavigation->AllowClipboardRowGrow())
                G.SetRowCount(G.RowCount() + 1);
        }
    }
    growth.reset();
    if (G.UndoRedo() != nullptr)
        G.UndoRedo()->StopSequence();
    MarkRowsModified(G.FClipTopLeft, pasted, G.FClipLastOp);
    // The pasted rectangle is clamped to the last column before being mapped to real columns.
    G.CellsChanged(TRect(G.RealColIndex(std::min(pasted.Left, G.ColCount() - 1)), pasted.Top,
                       G.RealColIndex(std::min(pasted.Right, G.ColCount() - 1)), pasted.Bottom));
    return count;
}

// Tries the grid's binary cell block (when formatted clipboard is allowed), then rich text, then
// plain text, and uses the first one present. It returns cells pasted for a block, 0 for rich
// text, and PasteTextAt's count for text.
Integer TExGridDataExchange::PasteFromClipboardAt(Integer ACol, Integer ARow, Integer& RowsPasted, Integer& ColsPasted)
{
    TExStringGrid& G = Grid();
    TClipboard* clip = Clipboard();
    if (AllowFmtClipboard() && clip->HasFormat(GridCellsFormat)) {
        TMemoryStream ms;
        ms.WriteBuffer(clip->AsFormat(GridCellsFormat));
        ms.SetPosition(0);
        Integer bc = 0, br = 0, id = 0;
        // Only the header's column count, row count and id are needed here. The stream is rewound
        // because CheckBinBlock and ReadBlock read it from the start.
        ReadBlockHeader(&ms, bc, br, id);
        ms.SetPosition(0);
        // A broken or oversized block is refused before the paste begins
        // and before the grid grows for it.
        CheckBinBlock(TPoint(ACol, ARow), &ms);
        // Size checks and growth happen only when rows or columns may grow or insert mode is on.
        const bool grow = G.FNavigation->AllowClipboardRowGrow() || G.FNavigation->AllowClipboardColGrow()
                          || G.FNavigation->ClipboardPasteAction() == paInsert;
        if (grow) {
            const TNavigation* nav = G.FNavigation.get();
            RequireGridExtent(
                G, nav->AllowClipboardColGrow() ? std::max<Int64>(G.ColCount(), Int64(ACol) + bc) : G.ColCount(),
                (nav->AllowClipboardRowGrow() ? std::max<Int64>(G.RowCount(), Int64(ARow) + br) : G.RowCount())
                    + (nav->ClipboardPasteAction() == paInsert ? br : 0),
                QStringLiteral("The pasted cells"));
        }
        BeginPaste();
        if (grow) {
            // For example, with 5 columns, ACol 3 and a 4-column block, the grid grows to 7
            // columns.
            if (ACol + bc >= G.ColCount() && G.FNavigation->AllowClipboardColGrow())
                G.SetColCount(ACol + bc);
            if (ARow + br >= G.RowCount() && G.FNavigation->AllowClipboardRowGrow())
                G.SetRowCount(ARow + br);
            // In this path the out values receive the grid's whole column and row counts after
            // growth, not the block's size. Without growth they stay as the caller set them.
            ColsPasted = G.ColCount();
            RowsPasted = G.RowCount();
            if (G.FNavigation->ClipboardPasteAction() == paInsert)
                G.InsertRows(ARow, br, true);
        }
        ReadBlock(TPoint(ACol, ARow), &ms, true);  // checked whole above
        const TGridRect range{ACol, ARow, ACol + bc - 1, ARow + br - 1};
        // The copy origin is passed only when the block's id equals the value GridStreamID gives
        // for this grid; otherwise (-1, -1) is passed.
        MarkRowsModified(id == GridStreamID(&G) ? G.FClipTopLeft : TPoint(-1, -1), range, G.FClipLastOp);
        EndPaste();
        return bc * br;
    }
    if (G.FNavigation->AllowRTFClipboard() && clip->HasFormat(RTFFormat)) {
        QByteArray b = clip->AsFormat(RTFFormat);
        // The rich text bytes are cut at the first NUL. What remains goes as Latin-1 text into the
        // one anchor cell.
        if (const qsizetype z = b.indexOf('\0'); z >= 0)
            b.truncate(z);
        if (!b.isEmpty()) {
            if (G.IsEditable(ACol, ARow))
                PasteCellValue(ACol, ARow, QString::fromLatin1(b));
            // One row and one column are reported even when the cell was not editable. The return
            // of 0 keeps the smart fill from treating this as a one-value paste.
            RowsPasted = 1;
            ColsPasted = 1;
        }
        return 0;
    }
    if (clip->HasText()) {
        const QString text = clip->AsText();
        // Empty text returns 0 and leaves RowsPasted and ColsPasted untouched.
        return text.isEmpty() ? 0 : PasteTextAt(ACol, ARow, RowsPasted, ColsPasted, text);
    }
    return 0;
}

void TExGridDataExchange::PasteFromClipboard()
{
    TExStringGrid& G = Grid();
    G.ImportNotification(isImportStart, -1);
    // The flag is set only around this paste, so PasteTextAt announces each row as a new import
    // row.
    G.FPasteAll = true;
    Integer rows = 0, cols = 0;
    PasteFromClipboardAt(G.SaveStartCol(), G.SaveStartRow(), rows, cols);
    G.FPasteAll = false;
    G.ImportNotification(isImportDone, -1);
    G.RecalcFooters();
}

// Pastes at the selection's top-left (the first non-fixed column in row-select mode). With smart
// clipboard on, it then extends the result over the rest of the selection. The fill depends on n
// (the fields pasted) and on the selection's shape.
void TExGridDataExchange::PasteSelectionFromClipboard()
{
    TExStringGrid& G = Grid();
    G.ImportNotification(isImportStart, -1);
    G.FPasteAll = false;
    ExtendSelectionToMergedCells();
    const TGridRect S = G.Selection();
    Integer rowsPasted = 0, colsPasted = 0;
    const Integer n = PasteFromClipboardAt((G.Options() & goRowSelect) != 0 ? G.FixedCols() : S.Left, S.Top, rowsPasted,
                                           colsPasted);
    if (!G.FNavigation->AllowSmartClipboard())
        return;
    // N is the number of selected cells; for example, a 3×2 selection gives 6.
    const Integer N = (S.Right - S.Left + 1) * (S.Bottom - S.Top + 1);
    if (n == N + 1)
        return;
    const bool always = G.FNavigation->AllowClipboardAlways();
    auto beforeCell = [&G](Integer c, Integer r, QString& v) {
        bool allow = true;
        if (G.OnClipboardBeforePasteCell)
            G.OnClipboardBeforePasteCell(&G, c, r, v, allow);
        return allow;
    };
    auto afterCell = [&G](Integer c, Integer r, const QString& v) {
        if (G.OnClipboardAfterPasteCell)
            G.OnClipboardAfterPasteCell(&G, c, r, v);
    };

    // One pasted value in a larger selection is copied into every editable cell. A checkbox source
    // is copied as CheckTrue or CheckFalse text. The top-left cell already ran its handlers during
    // the paste, so they are skipped for it.
    if (n == 1 && N > 1) {
        BeginPaste();
        QString V = G.Cells(G.RealColIndex(S.Left), S.Top);
        if (G.HasCheckBox(G.RealColIndex(S.Left), S.Top)) {
            bool state = false;
            G.GetCheckBoxState(G.RealColIndex(S.Left), S.Top, state);
            V = state ? G.CheckTrue() : G.CheckFalse();
        }
        for (Integer c = S.Left; c <= S.Right; ++c)
            for (Integer r = S.Top; r <= S.Bottom; ++r) {
                if (!always && !G.IsEditable(c, r))
                    continue;
                const bool topLeft = c == S.Left && r == S.Top;
                QString v = V;
                const bool allow = topLeft || beforeCell(c, r, v);
                if (allow)
                    PasteCellValue(c, r, v);
                // The row is marked even when the handler refused the value.
                MarkRowsModified(G.FClipTopLeft, TGridRect{c, r, c, r}, coCopy);
                if (!topLeft)
                    afterCell(c, r, v);
            }
        EndPaste();
    } else if (n > 1 && (S.Left == S.Right || S.Top == S.Bottom)) {
        const bool column = S.Left == S.Right;
        const QString V1 = G.Cells(G.RealColIndex(S.Left), S.Top);
        const QString V2 =
            column ? G.Cells(G.RealColIndex(S.Left), S.Top + 1) : G.Cells(G.RealColIndex(S.Left + 1), S.Top);
        // Walks S column by column, row by row, giving each cell the running
        // value; the value advances at every cell, written or not.
        auto series = [&](const std::function<QString(Integer)>& ValueAt, bool MarkRefused) {
            Integer k = 0;
            for (Integer c = S.Left; c <= S.Right; ++c)
                for (Integer r = S.Top; r <= S.Bottom; ++r, ++k) {
                    if (!G.IsEditable(c, r))
                        continue;
                    const bool topLeft = c == S.Left && r == S.Top;
                    QString v = ValueAt(k);
                    const bool allow = topLeft || beforeCell(c, r, v);
                    if (allow)
                        PasteCellValue(c, r, v);
                    if (allow || MarkRefused)
                        MarkRowsModified(G.FClipTopLeft, TGridRect{c, r, c, r}, coCopy);
                    if (!topLeft)
                        afterCell(c, r, v);
                }
            G.CellsChanged(TRect(S.Left, S.Top, S.Right, S.Bottom));
        };
        const QChar ds = FormatSettings().DateSeparator, ts = FormatSettings().TimeSeparator;
        // A value counts as date-like when it has at least two date separators after its first
        // character, or any time separator (for example "12:30" with ':').
        auto dateLike = [&](const QString& v) { return v.mid(1).count(ds) >= 2 || v.contains(ts); };
        double f1 = 0, f2 = 0;
        Integer i1 = 0, i2 = 0;
        if (dateLike(V1) && dateLike(V2)) {
            TDateTime d1 = 0, d2 = 0;
            if (!TryStrToDateTime(V1, d1) || !TryStrToDateTime(V2, d2))
                return;
            Word y1, m1, dd1, y2, m2, dd2;
            DecodeDate(d1, y1, m1, dd1);
            DecodeDate(d2, y2, m2, dd2);
            // The step is split into absolute year, month and day differences, and IncDateStep
            // also gets the raw difference d2 - d1.
            const Word dy = Word(std::abs(y2 - y1)), dm = Word(std::abs(m2 - m1)), dd = Word(std::abs(dd2 - dd1));
            // The series is written as dates when V1 holds a date separator, otherwise as times.
            const bool asDate = V1.contains(ds);
            TDateTime run = d1;
            Integer at = 0;
            series(
                [&](Integer k) {
                    // k only rises, so run is advanced one step at a time up to k. Cells that are
                    // skipped as not editable still consume their steps.
                    while (at < k) {
                        run = IncDateStep(dy, dm, dd, run, d2 - d1);
                        ++at;
                    }
                    return asDate ? DateToStr(run) : TimeToStr(run);
                },
                true);
            return;
        }
        if (V1.contains(FormatSettings().DecimalSeparator) || V2.contains(FormatSettings().DecimalSeparator)) {
            if (!TextToFloat(V1, f1) || !TextToFloat(V2, f2))
                return;
            // Linear in k: with V1 "1.5" and V2 "2.0" ('.' separator), k = 2 gives 2.5, written
            // with the grid's float format.
            series([&](Integer k) { return Format(G.FloatFormat(), {f1 + k * (f2 - f1)}); }, false);
            return;
        }
        if (TextToInteger(V1, i1) && TextToInteger(V2, i2)) {
            // 64-bit arithmetic: with 10 and 13, k = 3 gives 19.
            series([&](Integer k) { return QString::number(qint64(i1) + qint64(k) * (i2 - i1)); }, false);
            return;
        }
        // The pasted values repeat in cycles of n - 1.
        const Integer step = n - 1;
        // Each cell from step onward copies the cell step places back, which may itself already be
        // a copy. With step 2, row Top+2 takes Top, row Top+3 takes Top+1, and so on.
        if (column) {
            for (Integer r = S.Top + step; r <= S.Bottom; ++r)
                if (G.IsEditable(S.Left, r))
                    PasteCellValue(S.Left, r, G.Cells(G.RealColIndex(S.Left), r - step));
            MarkRowsModified(TPoint(S.Left, S.Top), TGridRect{S.Left, S.Top + step, S.Right, S.Bottom}, coCopy);
        } else {
            for (Integer c = S.Left + step; c <= S.Right; ++c)
                if (G.IsEditable(c, S.Top))
                    PasteCellValue(c, S.Top, G.Cells(G.RealColIndex(c - step), S.Top));
            MarkRowsModified(TPoint(S.Left, S.Top), TGridRect{S.Left + step, S.Top, S.Right, S.Bottom}, coCopy);
        }
    }
    // In a selection with several rows and columns, a paste of one row is repeated at each
    // following row. The current row is moved there first, and the selection is restored
    // afterwards because moving the row changes it.
    if (S.Bottom > S.Top && S.Right > S.Left && rowsPasted == 1) {
        for (Integer r = S.Top + 1; r <= S.Bottom; ++r) {
            G.SetRow(r);
            Integer a = 0, b = 0;
            PasteFromClipboardAt(S.Left, r, a, b);
        }
        G.SetSelection(S);
    } else if (S.Bottom > S.Top && S.Left < S.Right && colsPasted == 1) {
        for (Integer c = S.Left + 1; c <= S.Right; ++c) {
            G.SetCol(c);
            Integer a = 0, b = 0;
            PasteFromClipboardAt(c, S.Top, a, b);
        }
        G.SetSelection(S);
    }
    G.ImportNotification(isImportDone, -1);
    G.CellsChanged(TRect(S.Left, S.Top, S.Right, S.Bottom));
    G.RecalcFooters();
}

// Writes the text into the grid from the selection's top-left using SetGridCell only, without
// undo, paste handlers or checkbox handling. It grows columns as fields need them and rows one at
// a time.
void TExGridDataExchange::SetSelectionAsText(const QString& Value)
{
    TExStringGrid& G = Grid();
    const TGridRect S = G.Selection();
    const std::vector<TClipRow> lines = ClipTextRows(Value);
    Integer r = S.Top, maxC = S.Left;
    // A final line break ends the last row: the empty end is no row.
    const size_t count = lines.size() > 1 && lines.back().Empty ? lines.size() - 1 : lines.size();
    qsizetype widest = 0;
    for (size_t li = 0; li < count; ++li)
        widest = std::max(widest, lines[li].Fields.size());
    RequireGridExtent(G, std::max<Int64>(G.ColCount(), Int64(S.Left) + widest),
                      std::max<Int64>(G.RowCount(), Int64(S.Top) + Int64(count) + 1), QStringLiteral("The text"));
    for (size_t li = 0; li < count; ++li) {
        Integer c = S.Left;
        for (const QString& f : lines[li].Fields) {
            if (c >= G.ColCount())
                G.SetColCount(c + 1);
            G.SetGridCell(G.RealColIndex(c), r, f);
            maxC = std::max(maxC, c);
            ++c;
        }
        if (li + 1 < count) {
            const bool footerRow = G.FFloatingFooter->Visible() && G.FFloatingFooter->FooterStyle() == fsFixedLastRow;
            // A row is added before moving down when the next row would reach the end, or would
            // reach a fixed-last-row footer.
            if (r + 1 >= (footerRow ? G.RowCount() - 1 : G.RowCount()))
                G.SetRowCount(G.RowCount() + 1);
            ++r;
        }
    }
    // The repaint spans from the top-left to the widest column written and the last row reached.
    G.CellsChanged(TRect(G.RealColIndex(S.Left), S.Top, G.RealColIndex(maxC), r));
}
