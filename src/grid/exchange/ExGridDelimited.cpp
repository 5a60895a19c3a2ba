// Delimited text shared by the CSV reader, the clipboard paste and drops:
// records and fields with quoted fields across line breaks.

#include "grid/exchange/ExchangeUtil.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include "grid/ExGrid.h"
#include "grid/ExUtil.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace {

const QChar Quote(u'"');

bool IsBreak(QChar C)
{
    return C == u'\r' || C == u'\n';
}

// Past the line break at Pos (CR LF counts as one).
qsizetype SkipBreak(const QString& Text, qsizetype Pos)
{
    // Pos must lie inside Text. A lone CR, a lone LF or LF CR each count as a break of their own,
    // so "\n\r" is two breaks.
    if (Text.at(Pos) == u'\r' && Pos + 1 < Text.size() && Text.at(Pos + 1) == u'\n')
        return Pos + 2;
    return Pos + 1;
}

} // namespace

bool GridExtentAllowed(const TExStringGrid& Grid, Int64 Cols, Int64 Rows)
{
    // Negative counts are refused. Hidden columns and rows are added before the limit is asked.
    return Cols >= 0 && Rows >= 0 && File_Grid_Allowed(Cols + Grid.NumHiddenColumns(), Rows + Grid.NumHiddenRows());
}

void RequireGridExtent(const TExStringGrid& Grid, Int64 Cols, Int64 Rows, const QString& What)
{
    // Only a grid that would grow is checked; a smaller or equal extent passes. For example, Cols
    // 10 against 12 columns but Rows 500 against 100 rows is checked.
    const bool grows = Cols > Grid.ColCount() || Rows > Grid.RowCount();
    if (grows && !GridExtentAllowed(Grid, Cols, Rows))
        throw DOzeDidoRivar(QStringLiteral("%1 asks for a grid of %2 columns and %3 rows, more than a grid may hold")
                                .arg(What)
                                .arg(Cols)
                                .arg(Rows));
}

// FCols and FRows start at the current counts and end as the largest count asked for.
TGridGrowth::TGridGrowth(TExStringGrid& Grid) : FGrid(Grid), FCols(Grid.ColCount()), FRows(Grid.RowCount()) {}

TGridGrowth::~TGridGrowth()
{
    // Only a count this object grew is trimmed back to what was asked for. For example, 10 rows
    // and NeedRows(11) grow the grid to 26; at destruction it becomes 11.
    if (FColsGrown && FGrid.ColCount() > FCols)
        FGrid.SetColCount(FCols);
    if (FRowsGrown && FGrid.RowCount() > FRows)
        FGrid.SetRowCount(FRows);
}

namespace {

// The next count after Have that holds Need: half as many again at least.
Integer GrownCount(Integer Have, Integer Need)
{
    // The step is at least 16. For example, 10 grows to 26 and 100 to 150. The result is capped at
    // Integer's maximum but never falls below Need.
    const Int64 grown = Int64(Have) + std::max<Int64>(16, Have / 2);
    return Integer(std::max<Int64>(Need, std::min<Int64>(grown, std::numeric_limits<Integer>::max())));
}

} // namespace

void TGridGrowth::NeedCols(Integer Count)
{
    FCols = std::max(FCols, Count);
    if (FGrid.ColCount() < Count) {
        FGrid.SetColCount(GrownCount(FGrid.ColCount(), Count));
        FColsGrown = true;
    }
}

void TGridGrowth::NeedRows(Integer Count)
{
    FRows = std::max(FRows, Count);
    if (FGrid.RowCount() < Count) {
        FGrid.SetRowCount(GrownCount(FGrid.RowCount(), Count));
        FRowsGrown = true;
    }
}

// From is the index just after an opening quote. The result is the index of the closing quote, or
// -1. A run of quotes holds doubled quotes; a run of odd length ends the field at its last quote,
// and so does a quote as the text's last character. For example, in a""b"c from 0 the run at 1–2
// is even, and the single quote at 4 is returned.
qsizetype TQuoteFinder::Closing(qsizetype From)
{
    const qsizetype n = FText.size();
    if (From >= FNoneFrom) {
        // Past a search that found nothing, only the run of quotes this
        // field starts with can differ from what that search saw.
        qsizetype k = From;
        while (k < n && FText.at(k) == Quote)
            ++k;
        // A run reaching the end closes at the last character; none there gives -1.
        if (k == n)
            return k > From ? n - 1 : -1;
        return (k - From) % 2 == 1 ? k - 1 : -1;
    }
    qsizetype run = 0;
    for (qsizetype i = From; i < n; ++i) {
        if (FText.at(i) == Quote) {
            if (i == n - 1)
                return i;
            ++run;
        } else if (run % 2 == 1) {
            return i - 1;
        } else {
            run = 0;
        }
    }
    // The lowest start that found nothing is kept for the shortcut above.
    FNoneFrom = std::min(FNoneFrom, From);
    return -1;
}

// Splits at line breaks that lie outside quoted fields and keeps each record's text as it stands,
// quotes included; a negative MaxRecords means no limit. For example, with "," the text
// a,"x\ny",b\nc gives the records a,"x\ny",b and c.
QStringList DelimitedRecords(const QString& Text, const QString& Delimiters, Integer MaxRecords)
{
    QStringList records;
    TQuoteFinder quotes(Text);
    const qsizetype n = Text.size();
    qsizetype start = 0;
    while (start < n && (MaxRecords < 0 || records.size() < MaxRecords)) {
        qsizetype i = start;
        bool fieldStart = true;
        for (;;) {
            if (fieldStart) {
                fieldStart = false;
                // Spaces before a quote are passed over, so that the quote still opens the field.
                while (i < n && Text.at(i) == u' ')
                    ++i;
                if (i < n && Text.at(i) == Quote) {
                    const qsizetype close = quotes.Closing(i + 1);
                    if (close >= 0)
                        i = close + 1;
                    else
                        ++i;  // no closing quote: the field is read as it stands
                }
            }
            while (i < n && !IsBreak(Text.at(i)) && !Delimiters.contains(Text.at(i)))
                ++i;
            if (i < n && !IsBreak(Text.at(i))) {
                ++i;
                fieldStart = true;
                continue;
            }
            break;
        }
        records << Text.mid(start, i - start);
        // A break at the very end gives no empty last record; a blank line in between gives one.
        start = i < n ? SkipBreak(Text, i) : n;
    }
    return records;
}

// Splits at tabs and line breaks. A field opened by a quote with a match is unquoted and its
// doubled quotes are collapsed; without a match the quote stays in the text. A row holding no
// characters is flagged Empty, so a text ending in a break, and an empty text, end with such a
// row.
std::vector<TClipRow> ClipTextRows(const QString& Text)
{
    std::vector<TClipRow> rows;
    TQuoteFinder quotes(Text);
    const qsizetype n = Text.size();
    TClipRow row;
    qsizetype rowStart = 0, i = 0;
    for (;;) {
        // One field from i.
        QString field;
        if (i < n && Text.at(i) == Quote) {
            const qsizetype close = quotes.Closing(i + 1);
            if (close >= 0) {
                field = Text.mid(i + 1, close - i - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                i = close + 1;
            }
        }
        const qsizetype bare = i;
        while (i < n && Text.at(i) != u'\t' && !IsBreak(Text.at(i)))
            ++i;
        // Text after a closing quote stays with its field.
        field += Text.mid(bare, i - bare);
        VTabToCRLF(field);
        row.Fields << NormalizeLineBreaks(field);
        if (i < n && Text.at(i) == u'\t') {
            ++i;
            continue;
        }
        row.Empty = i == rowStart;
        rows.push_back(std::move(row));
        row = TClipRow();
        if (i >= n)
            break;
        i = SkipBreak(Text, i);
        rowStart = i;
    }
    return rows;
}

QString ClipField(const QString& Text, QChar Break)
{
    // A field is quoted only when it holds a break or a tab, or starts with a quote. For example,
    // "a gives """a", while say "hi" stays as it is.
    if (!HasLineBreak(Text) && !Text.contains(u'\t') && !Text.startsWith(Quote))
        return Text;
    QString t = Text;
    t.replace(Quote, QStringLiteral("\"\""));
    return Quote + LineBreaksTo(t, QString(Break)) + Quote;
}

QString DecodeExchangeText(const QByteArray& Bytes)
{
    TTextEncoding found = TTextEncoding::ANSI;
    QString text = DecodeText(Bytes, &found);
    // When DecodeText settles on ANSI, the bytes are still tried as strict UTF-8. Pure ASCII reads
    // the same either way, and invalid UTF-8 keeps the ANSI reading.
    if (found != TTextEncoding::ANSI)
        return text;
    bool ascii = true;
    for (const char b : Bytes)
        ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    if (ascii)
        return text;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString u = utf8(Bytes);
    return utf8.hasError() ? text : u;
}

// ------------------------------------------------------------------ writer

struct TExchangeWriter::TSpill {
    // The temporary file sits beside the target under the target's name plus a random suffix.
    QTemporaryFile File;
    // Where the lines in UTF-8 start, when the 8-bit ones had to give way.
    qint64 Utf8From = -1;
    QString Error;
};

TExchangeWriter::TExchangeWriter(const QString& FileName, TTextEncoding Encoding, bool Explicit, bool WithBOM)
    : FFileName(FileName), FEncoding(Encoding), FExplicit(Explicit), FWithBOM(WithBOM), FSpill(std::make_unique<TSpill>())
{
    FSpill->File.setFileTemplate(FileName + QStringLiteral(".XXXXXX"));
    // A failure to open is recorded, not thrown, and surfaces in Commit.
    if (!FSpill->File.open())
        FSpill->Error = FSpill->File.errorString();
}

TExchangeWriter::~TExchangeWriter() = default;

void TExchangeWriter::Line(const QString& Text)
{
    if (!FSpill->Error.isEmpty())
        return;
    const QString line = Text + QStringLiteral("\r\n");
    // An ANSI writer that is not Explicit switches to UTF-8 at the first line that does not fit
    // ANSI, and stays with it for every line after; an Explicit one never switches.
    TTextEncoding encoding = FEncoding;
    if (FEncoding == TTextEncoding::ANSI && FSpill->Utf8From >= 0)
        encoding = TTextEncoding::UTF8;
    else if (FEncoding == TTextEncoding::ANSI && !FExplicit && !FitsAnsi(line)) {
        FSpill->Utf8From = FSpill->File.pos();
        encoding = TTextEncoding::UTF8;
    }
    const QByteArray bytes = EncodeText(line, encoding, false);
    // After the first failure every later Line and Raw call writes nothing.
    if (FSpill->File.write(bytes) != bytes.size())
        FSpill->Error = FSpill->File.errorString();
}

void TExchangeWriter::Raw(const QByteArray& Bytes)
{
    if (FSpill->Error.isEmpty() && FSpill->File.write(Bytes) != Bytes.size())
        FSpill->Error = FSpill->File.errorString();
}

void TExchangeWriter::Commit()
{
    const auto fail = [this](const QString& Why) {
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, Why));
    };
    if (!FSpill->Error.isEmpty())
        fail(FSpill->Error);
    const QFileInfo target(FFileName);
    if (target.isDir())
        fail(QStringLiteral("It is a folder."));
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        fail(QStringLiteral("Access is denied: the file is read-only."));
    // QSaveFile replaces the target only when commit succeeds, so a failure leaves any old file as
    // it was.
    QSaveFile out(FFileName);
    if (!out.open(QIODevice::WriteOnly))
        fail(out.errorString());
    const qint64 utf8From = FSpill->Utf8From;
    const TTextEncoding encoding = utf8From >= 0 ? TTextEncoding::UTF8 : FEncoding;
    // The first chunk is only the encoding's preamble, and may be empty. A byte-order mark goes
    // out when asked for or when the file switched to UTF-8.
    QByteArray chunk = EncodeText(QString(), encoding, FWithBOM || utf8From >= 0);
    // The 8-bit lines before a line that did not fit them go over in UTF-8
    // (decoded behind a plain character, which no byte-order mark starts).
    FSpill->File.seek(0);
    for (;;) {
        if (!chunk.isEmpty() && out.write(chunk) != chunk.size())
            fail(out.errorString());
        const qint64 at = FSpill->File.pos();
        // Chunks are 1 MiB, cut short at Utf8From so that none straddles it. For example, with
        // Utf8From at 3,000,000 the reads are 1,048,576, 1,048,576 and 902,848 bytes, all
        // re-encoded; later chunks are copied as they are.
        const qint64 take = utf8From > at ? std::min<qint64>(utf8From - at, 1 << 20) : 1 << 20;
        chunk = FSpill->File.read(take);
        if (chunk.isEmpty())
            break;
        if (at < utf8From)
            chunk = DecodeText(QByteArray(1, ' ') + chunk).mid(1).toUtf8();
    }
    if (!out.commit())
        fail(out.errorString());
}
