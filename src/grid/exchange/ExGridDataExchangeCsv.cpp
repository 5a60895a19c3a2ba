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
    TStringList lines;
    if (Append && FileExists(FileName))
        LoadExchangeLines(lines, FileName);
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
        lines.Add(line);
        if (G.OnFileProgress)
            FileProgress(qRound(double(r) / std::max(1, G.RowCount() - 1) * 100));
    }
    G.ExportNotification(esExportDone, -1);
    if (Unicode) {
        QString err;
        if (!lines.SaveToFile(FileName, TTextEncoding::UTF8, &err))
            throw EFCreateError(err);
    } else {
        SaveExchangeLines(lines, FileName, false);
    }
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
    const QChar D0 = G.Delimiter().isNull() ? DetectDelimiter(DelimitedRecords(text, Candidates, 2)) : G.Delimiter();
    const QStringList lines = DelimitedRecords(text, D0.isNull() ? QString() : QString(D0));
    if (lines.isEmpty())
        throw std::runtime_error("File is empty");
    const QChar oldDelimiter = G.Delimiter();
    Integer W = Insert ? G.RowCount() : G.SaveStartRow();
    QStringList footer;
    const bool keepFooter = Insert && G.FFloatingFooter->Visible();
    if (keepFooter) {
        for (Integer c = 0; c < G.ColCount() + G.NumHiddenColumns(); ++c)
            footer << G.GetGridCell(c, G.RowCount() - 1);
        G.ResetRow(G.RowCount() - 1);
        for (Integer c = 0; c < G.ColCount() + G.NumHiddenColumns(); ++c)
            G.SetGridCell(c, G.RowCount() - 1, QString());
        W = G.RowCount() - 1;
    }
    G.SetDelimiter(D0);
    const QChar D = G.Delimiter();
    struct TRestore {
        TExStringGrid* G;
        QChar D;
        ~TRestore() { G->SetDelimiter(D); }
    } restore{&G, oldDelimiter};

    const Integer first = G.LoadFirstRow() ? 0 : 1;
    const Integer N = Integer(lines.size()) - first;
    if (G.OnFileProgress)
        G.SetRowCount(Insert ? G.RowCount() + Integer(lines.size())
                             : G.SaveStartRow() + Integer(lines.size()) + G.FixedFooters());
    // Rows for every line to be read, made at once: a visible footer row
    // then moves once, before any row is written.
    {
        Integer toRead = Integer(lines.size()) - first;
        if (MaxRows > 0)
            toRead = std::min(toRead, MaxRows);
        // The shown footer row is the fixed footer: counted once.
        const Integer need = W + toRead + std::max<Integer>(G.FixedFooters(), keepFooter ? 1 : 0);
        if (G.RowCount() < need)
            G.SetRowCount(need);
    }
    G.FLastProgress = -1;
    Integer read = 0;
    const Integer H = G.SaveHiddenCells() ? G.NumHiddenColumns() : 0;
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
    for (Integer li = first; li < Integer(lines.size()); ++li) {
        if (MaxRows > 0 && read >= MaxRows)
            break;
        QString line = lines[li];
        if (G.OemConvert())
            OemToString(line);
        if (W >= G.RowCount() - G.FixedFooters())
            G.SetRowCount(W + 1000);
        // The record's fields, left to right. A field whose first character
        // after blanks is a double quote is quoted: its text runs to the
        // closing quote ("" inside for one quote), and what follows that
        // quote up to the delimiter is dropped; without a closing quote
        // the field is empty and reading goes on after the next delimiter.
        // The last field is all that follows its opening quote, less a
        // quote at its very end. A bare field keeps its blanks.
        Integer C = G.SaveStartCol();
        const qsizetype n = line.size();
        TQuoteFinder quotes(line);
        qsizetype i = 0;
        while (n > 0) {
            qsizetype k = i;
            while (k < n && line.at(k) == u' ')
                ++k;
            QString field;
            qsizetype next;  // the delimiter after the field, -1 for none
            if (k < n && line.at(k) == Quote) {
                const qsizetype close = quotes.Closing(k + 1);
                next = D.isNull() ? -1 : line.indexOf(D, close >= 0 ? close + 1 : k + 1);
                if (next < 0) {
                    field = line.mid(k + 1);
                    if (field.endsWith(Quote))
                        field.chop(1);
                } else if (close >= 0) {
                    field = line.mid(k + 1, close - k - 1);
                }
                field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            } else {
                next = D.isNull() ? -1 : line.indexOf(D, i);
                field = line.mid(i, next < 0 ? -1 : next - i);
            }
            G.LoadCell(C, W, convert(field));
            grow(C);
            ++C;
            if (next < 0)
                break;
            i = next + 1;
        }
        ++W;
        ++read;
        if (G.OnFileProgress)
            FileProgress(N > 0 ? qRound(double(read) / N * 100) : 100);
    }
    growth.reset();
    // The footer kept aside gets a row of its own after the new ones; the
    // rows grown in steps are gone.
    G.SetRowCount(W + std::max<Integer>(G.FixedFooters(), keepFooter ? 1 : 0));
    G.FMaxRowCount = G.RowCount();
    if (keepFooter) {
        for (qsizetype c = 0; c < footer.size(); ++c)
            G.SetGridCell(Integer(c), G.RowCount() - 1, footer[c]);
    }
    G.CellsChanged(TRect(0, 0, G.ColCount(), G.RowCount()));
    G.RecalcFooters();
}
