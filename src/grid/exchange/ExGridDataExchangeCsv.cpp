// CSV files and streams of the string grid.

#include "grid/ExGrid.h"

#include <optional>

#include "grid/exchange/ExchangeUtil.h"
#include "platform/FileSystem.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace {
const QChar Quote(u'"');
const QString Candidates = QStringLiteral(",;#\t|@*-+&");
} // namespace

void TExGridDataExchange::WriteCSVFile(const QString& FileName, bool Append, bool Unicode)
{
    TExStringGrid& G = Grid();
    const QChar D = G.Delimiter().isNull() ? QChar(u',') : G.Delimiter();
    const Integer H = G.SaveHiddenCells() ? G.NumHiddenColumns() : 0;
    // The lines go to the file as they are made, after those of the file
    // appended to: UTF-8 for Unicode, else the appended file's encoding or
    // the 8-bit code page (UTF-8 where the text does not fit it).
    TStringList lines;
    if (Append && FileExists(FileName))
        LoadExchangeLines(lines, FileName);
    TExchangeWriter out(FileName, Unicode ? TTextEncoding::UTF8 : lines.Encoding(), Unicode);
    for (Integer i = 0; i < lines.Count(); ++i)
        out.Line(lines.Strings(i));
    lines.Clear();
    G.ExportNotification(esExportStart, G.SaveStartRow());
    G.FLastProgress = -1;
    for (Integer r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(esExportNextRow, r);
        QString line;
        for (Integer c = G.SaveStartCol(); c <= G.SaveEndCol() + H; ++c) {
            if (c > G.SaveStartCol())
                line += D;
            QString t;
            G.SaveCell(G.SaveHiddenCells() ? c : G.RealColIndex(c), r, t);
            t.replace(Quote, QStringLiteral("\"\""));
            if (G.OemConvert())
                StringToOem(t);
            bool q = false;
            if (G.AlwaysQuotes()) {
                t = Quote + t + Quote;
                q = true;
            } else if (!t.contains(D) && (t.contains(Quote) || t.startsWith(u' '))) {
                // Leading blanks are quoted too: reading drops them from a
                // bare field.
                t = Quote + t + Quote;
                q = true;
            }
            if (t.isEmpty()) {
                if (G.JavaCSV())
                    t = QStringLiteral("^");
                else if (G.QuoteEmptyCells())
                    t = QStringLiteral("\"\"");
            }
            // CR LF, CR and LF alone count alike as a line break: inside a
            // field already quoted it is a bare LF, else character 11 in a
            // quoted field, which reading turns back into a line break.
            if (t.contains(D) || HasLineBreak(t)) {
                if (G.JavaCSV())
                    LinesToTilde(t);
                else if (q)
                    t = LineBreaksTo(t, QStringLiteral("\n"));
                else
                    QuoteCSVLines(t);
            }
            line += t;
        }
        out.Line(line);
        if (G.OnFileProgress)
            FileProgress(qRound(double(r) / std::max(1, G.RowCount() - 1) * 100));
    }
    G.ExportNotification(esExportDone, -1);
    out.Commit();
}

void TExGridDataExchange::ReadCSVFile(const QString& FileName, bool Insert, Integer MaxRows)
{
    TFileStream fs(FileName, fmOpenRead | fmShareDenyNone);
    if (fs.Size() == 0)
        return;
    ReadCSVStream(&fs, Insert, MaxRows);
}

namespace {

// The delimiter that the first two lines agree on; QChar(0) for none.
QChar DetectDelimiter(const QStringList& Lines)
{
    const QString L1 = Lines.value(0), L2 = Lines.value(1);
    QChar best;
    Integer bestCount = 0;
    for (QChar c : Candidates) {
        const Integer a = CountClosingQuotes(c, L1), b = CountClosingQuotes(c, L2);
        if (a == b && a > bestCount) {
            best = c;
            bestCount = a;
        }
    }
    if (best.isNull())
        for (QChar c : Candidates) {
            const Integer a = CountChar(c, L1), b = CountChar(c, L2);
            if (a == b && a > bestCount) {
                best = c;
                bestCount = a;
            }
        }
    if (best.isNull())
        for (QChar c : Candidates) {
            const Integer m = std::max(CountChar(c, L1), CountChar(c, L2));
            if (m > bestCount) {
                best = c;
                bestCount = m;
            }
        }
    return best;
}

} // namespace

namespace {

// The field of a record that starts at I: its text in Field (when given)
// and where the next field starts, -1 after the last. A field whose first
// character after blanks is a double quote is quoted: its text runs to the
// closing quote ("" inside for one quote), and what follows that quote up
// to the delimiter is dropped; without a closing quote the field is empty
// and reading goes on after the next delimiter. The last field is all that
// follows its opening quote, less a quote at its very end. A bare field
// keeps its blanks.
qsizetype CsvField(const QString& Line, qsizetype I, QChar D, TQuoteFinder& Quotes, QString* Field)
{
    const qsizetype n = Line.size();
    qsizetype k = I;
    while (k < n && Line.at(k) == u' ')
        ++k;
    qsizetype next;  // the delimiter after the field, -1 for none
    if (k < n && Line.at(k) == Quote) {
        const qsizetype close = Quotes.Closing(k + 1);
        next = D.isNull() ? -1 : Line.indexOf(D, close >= 0 ? close + 1 : k + 1);
        if (Field != nullptr) {
            Field->clear();
            if (next < 0) {
                *Field = Line.mid(k + 1);
                if (Field->endsWith(Quote))
                    Field->chop(1);
            } else if (close >= 0) {
                *Field = Line.mid(k + 1, close - k - 1);
            }
            Field->replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
    } else {
        next = D.isNull() ? -1 : Line.indexOf(D, I);
        if (Field != nullptr)
            *Field = Line.mid(I, next < 0 ? -1 : next - I);
    }
    return next < 0 ? -1 : next + 1;
}

} // namespace

void TExGridDataExchange::ReadCSVStream(TStream* Stream, bool Insert, Integer MaxRows)
{
    TExStringGrid& G = Grid();
    const Int64 size = std::max<Int64>(0, Stream->Size() - Stream->Position());
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    Stream->ReadBuffer(bytes.data(), bytes.size());
    const QString text = DecodeExchangeText(bytes);
    bytes.clear();
    // The delimiter is detected on the first two records, cut where any
    // candidate could end a field; the records are then cut at the one found.
    const QChar D = G.Delimiter().isNull() ? DetectDelimiter(DelimitedRecords(text, Candidates, 2)) : G.Delimiter();
    QStringList lines = DelimitedRecords(text, D.isNull() ? QString() : QString(D));
    if (lines.isEmpty())
        throw std::runtime_error("File is empty");
    const Integer first = G.LoadFirstRow() ? 0 : 1;
    Integer toRead = std::max<Integer>(0, Integer(lines.size()) - first);
    if (MaxRows > 0)
        toRead = std::min(toRead, MaxRows);
    if (G.OemConvert())
        for (Integer li = first; li < first + toRead; ++li)
            OemToString(lines[li]);

    // The extent the records ask for is known before the grid changes: a
    // file asking for more than a grid may hold is refused as it stands.
    const bool keepFooter = Insert && G.FFloatingFooter->Visible();
    const Integer H = G.SaveHiddenCells() ? G.NumHiddenColumns() : 0;
    qsizetype widest = 0;
    for (Integer li = first; li < first + toRead; ++li) {
        const QString& line = lines[li];
        TQuoteFinder quotes(line);
        qsizetype fields = 0;
        for (qsizetype i = 0; !line.isEmpty() && i >= 0; i = CsvField(line, i, D, quotes, nullptr))
            ++fields;
        widest = std::max(widest, fields);
    }
    Integer W = Insert ? (keepFooter ? G.RowCount() - 1 : G.RowCount()) : G.SaveStartRow();
    // The shown footer row is the fixed footer: counted once.
    const Integer footerRows = std::max<Integer>(G.FixedFooters(), keepFooter ? 1 : 0);
    const Int64 need = Int64(W) + toRead + footerRows;
    const Int64 progressRows = G.OnFileProgress ? (Insert ? Int64(G.RowCount()) + lines.size()
                                                          : Int64(G.SaveStartRow()) + lines.size() + G.FixedFooters())
                                                : 0;
    RequireGridExtent(G, std::max<Int64>(G.ColCount(), Int64(G.SaveStartCol()) + widest - H),
                      std::max({Int64(G.RowCount()), need, progressRows}), QStringLiteral("The CSV text"));

    const QChar oldDelimiter = G.Delimiter();
    QStringList footer;
    if (keepFooter) {
        for (Integer c = 0; c < G.ColCount() + G.NumHiddenColumns(); ++c)
            footer << G.GetGridCell(c, G.RowCount() - 1);
        G.ResetRow(G.RowCount() - 1);
        for (Integer c = 0; c < G.ColCount() + G.NumHiddenColumns(); ++c)
            G.SetGridCell(c, G.RowCount() - 1, QString());
    }
    G.SetDelimiter(D);
    struct TRestore {
        TExStringGrid* G;
        QChar D;
        ~TRestore() { G->SetDelimiter(D); }
    } restore{&G, oldDelimiter};

    const Integer N = Integer(lines.size()) - first;
    if (G.OnFileProgress)
        G.SetRowCount(Integer(progressRows));
    // Rows for every line to be read, made at once: a visible footer row
    // then moves once, before any row is written.
    if (G.RowCount() < need)
        G.SetRowCount(Integer(need));
    G.FLastProgress = -1;
    Integer read = 0;
    auto convert = [this](QString F) {
        if (Grid().JavaCSV()) {
            F.replace(QChar(u'~'), QStringLiteral("\r\n"));
            if (F == QLatin1String("^"))
                F.clear();
        } else {
            VTabToCRLF(F);
        }
        // A quoted field's line breaks come as the file has them.
        return NormalizeLineBreaks(F);
    };
    // The columns grow in steps, trimmed to the widest record read when
    // the reading ends.
    std::optional<TGridGrowth> growth(std::in_place, G);
    auto grow = [&growth, H](Integer C) { growth->NeedCols(C + 1 - H); };
    QString field;
    for (Integer li = first; li < first + toRead; ++li) {
        const QString& line = lines[li];
        if (W >= G.RowCount() - G.FixedFooters())
            G.SetRowCount(W + 1000);
        // The record's fields, left to right.
        Integer C = G.SaveStartCol();
        TQuoteFinder quotes(line);
        for (qsizetype i = 0; !line.isEmpty() && i >= 0; ++C) {
            i = CsvField(line, i, D, quotes, &field);
            G.LoadCell(C, W, convert(field));
            grow(C);
        }
        ++W;
        ++read;
        if (G.OnFileProgress)
            FileProgress(N > 0 ? qRound(double(read) / N * 100) : 100);
    }
    growth.reset();
    // The footer kept aside gets a row of its own after the new ones; the
    // rows grown in steps are gone.
    G.SetRowCount(W + footerRows);
    G.FMaxRowCount = G.RowCount();
    if (keepFooter) {
        for (qsizetype c = 0; c < footer.size(); ++c)
            G.SetGridCell(Integer(c), G.RowCount() - 1, footer[c]);
    }
    G.CellsChanged(TRect(0, 0, G.ColCount(), G.RowCount()));
    G.RecalcFooters();
}
