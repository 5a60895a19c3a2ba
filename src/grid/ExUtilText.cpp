// Text and string routines on cell texts.
#include "ExUtil.h"

#include "platform/Locale.h"
#include "platform/StringList.h"

#include <array>
#include <limits>

namespace {

const QChar CR(13);
const QChar LF(10);

// Code page 850, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> Oem850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The Windows-1252 character of each byte.
const std::array<QChar, 256>& AnsiChars()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t;
        for (int b = 0; b < 256; ++b) {
            const QString s = DecodeText(QByteArray(1, char(b)));
            t[std::size_t(b)] = s.isEmpty() ? QChar(b) : s.at(0);
        }
        return t;
    }();
    return table;
}

// Builds a new string instead of replacing in place because To may be longer than one character;
// the reserve covers only the case where nothing grows.
QString ReplaceChar(const QString& Text, QChar From, const QString& To)
{
    QString r;
    r.reserve(Text.size());
    for (QChar c : Text) {
        if (c == From)
            r += To;
        else
            r += c;
    }
    return r;
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The integers of a date text split at its separator: first, second, third.
bool SplitDate(const QString& Text, Integer& A, Integer& B, Integer& C)
{
    // The separator is picked by priority, not by position: '/' is tried before '.', and '.'
    // before '-'. For "1.2-3" the separator is '.', no second '.' follows, and the split fails.
    QChar sep;
    for (QChar s : {QLatin1Char('/'), QLatin1Char('.'), QLatin1Char('-')})
        if (Text.contains(s)) {
            sep = s;
            break;
        }
    if (sep.isNull())
        return false;
    const qsizetype p1 = Text.indexOf(sep);
    const qsizetype p2 = Text.indexOf(sep, p1 + 1);
    if (p2 < 0)
        return false;
    // Everything after the second separator goes to C, so "1/2/3/4" fails because "3/4" is no
    // integer; TextToInteger trims each part first.
    return TextToInteger(Text.left(p1), A) && TextToInteger(Text.mid(p1 + 1, p2 - p1 - 1), B)
           && TextToInteger(Text.mid(p2 + 1), C);
}

// Worked cases: year 25 becomes 2025, 26 becomes 1926, and 100 stays 100. Month and Day are only
// checked to fit a Word; whether they form a real date is left to EncodeDate.
TDateTime EncodeParsedDate(Integer Year, Integer Month, Integer Day)
{
    // Two-digit years: 0..25 in this century, the rest in the last; longer
    // years stand as written.
    if (Year >= 0 && Year < 100)
        Year += Year <= 25 ? 2000 : 1900;
    // The range check comes before the Word casts so that no value is silently narrowed.
    if (Year < 1 || Year > 9999 || Month < 0 || Month > 0xFFFF || Day < 0 || Day > 0xFFFF)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return EncodeDate(Word(Year), Word(Month), Word(Day));
}

} // namespace

// ----------------------------------------------------------- locale, chars

QChar LocaleTimeSeparator() { return FormatSettings().TimeSeparator; }
QChar LocaleDateSeparator() { return FormatSettings().DateSeparator; }
QChar LocaleThousandSeparator() { return FormatSettings().ThousandSeparator; }
QChar LocaleDecimalSeparator() { return FormatSettings().DecimalSeparator; }
QString LocaleShortDateFormat() { return FormatSettings().ShortDateFormat; }

// Below 128 only '0'..'9' count; above that, any character Qt classes as a number counts, not only
// decimal digits.
bool IsNumericChar(QChar Ch)
{
    if (Ch.unicode() < 128)
        return IsAsciiDigit(Ch);
    return Ch.isNumber();
}

bool IsDigitOrMinus(QChar Ch)
{
    return IsNumericChar(Ch) || Ch == QLatin1Char('-');
}

// Uses the locale's separators and excludes signs, so ExtractNumber strips a leading '-' or '+' as
// a non-start character and notes the minus separately.
bool IsNumberStartChar(QChar Ch)
{
    return IsNumericChar(Ch) || Ch == LocaleThousandSeparator() || Ch == LocaleDecimalSeparator()
           || Ch == QLatin1Char('e') || Ch == QLatin1Char('E');
}

// Uses a literal '.', not the locale decimal separator, because ExtractNumber has already turned
// the locale separator into '.' before it asks this.
bool IsNumberBodyChar(QChar Ch)
{
    return IsNumericChar(Ch) || Ch == QLatin1Char('-') || Ch == QLatin1Char('.') || Ch == QLatin1Char('e')
           || Ch == QLatin1Char('E') || Ch == QLatin1Char('+');
}

bool IsExponentFormChar(QChar Ch)
{
    return IsNumberStartChar(Ch) || Ch == QLatin1Char('+') || Ch == QLatin1Char('-');
}

bool IsWordBreakChar(QChar Ch)
{
    return Ch == QLatin1Char(' ') || Ch == QLatin1Char('\'') || Ch == QLatin1Char(',') || Ch == QLatin1Char('-')
           || Ch == QLatin1Char('.');
}

// ------------------------------------------------------------- small ones

Integer Max(Integer A, Integer B) { return A > B ? A : B; }
Integer Min(Integer A, Integer B) { return A < B ? A : B; }

// Equal bounds, including both zero, mean no limit at all. A bound of zero or less leaves that
// side open. Example: Value 50 with MinSize 10 and MaxSize 40 gives 40.
Integer LimitAutoSize(Integer Value, Integer MinSize, Integer MaxSize)
{
    if (MinSize == MaxSize)
        return Value;
    if (MaxSize > 0 && Value > MaxSize)
        return MaxSize;
    if (MinSize > 0 && Value < MinSize)
        return MinSize;
    return Value;
}

// Only Text is upper-cased, so SubText must already be in upper case to match regardless of case.
Integer PosIgnoreCase(const QString& SubText, const QString& Text)
{
    return Pos(SubText, AnsiUpperCase(Text));
}

// Position is written only when the character is found; otherwise the caller's value is kept.
Integer CharPos(QChar Ch, const QString& Text, Integer& Position)
{
    const Integer p = CharPosFirst(Ch, Text);
    if (p > 0)
        Position = p;
    return p;
}

// Turns Qt's 0-based index into a 1-based one, so a missing character gives 0 (-1 + 1).
Integer CharPosFirst(QChar Ch, const QString& Text)
{
    return Integer(Text.indexOf(Ch) + 1);
}

Integer VarPos(const QString& SubText, const QString& Text, Integer& Position)
{
    Position = Pos(SubText, Text);
    return Position;
}

Integer WidePos(const QString& SubText, const QString& Text)
{
    return Pos(SubText, Text);
}

Integer CountChar(QChar Ch, const QString& Text)
{
    return Integer(Text.count(Ch));
}

// A character counts only while an even number of '"' has been seen, that is, outside quotes.
// Example: Chars "," and Text "a,b",c skips the first comma (one quote seen) and gives Position 6.
// When nothing is found, Position is -1 and the NUL character is returned.
QChar FirstOfOutsideQuotes(const QString& Chars, const QString& Text, Integer& Position)
{
    Integer quotes = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == QLatin1Char('"'))
            ++quotes;
        if (Chars.contains(c) && quotes % 2 == 0) {
            Position = Integer(i + 1);
            return c;
        }
    }
    Position = -1;
    return QChar(0);
}

// The opening quote is assumed already consumed. Doubled quotes form escaped pairs: a run of Q
// ends the span only when its length is odd and a non-Q follows it. A Q as the very last character
// always closes. Example: ab""c"d gives 6, the 1-based index of the lone quote. Returns 0 and sets
// Position 0 when there is none.
Integer FindClosingQuote(QChar Q, const QString& Text, Integer& Position)
{
    Integer run = 0;
    const Integer len = Integer(Text.size());
    for (Integer i = 1; i <= len; ++i) {
        if (Text.at(i - 1) == Q) {
            if (i == len) {
                Position = i;
                return i;
            }
            ++run;
        } else if (run % 2 == 1) {
            Position = i - 1;
            return i - 1;
        } else {
            run = 0;
        }
    }
    Position = 0;
    return 0;
}

// Example: a"b""c" counts the quote after a, skips the even pair, and then returns 2 at the final
// quote.
Integer CountClosingQuotes(QChar Q, const QString& Text)
{
    // FindClosingQuote again and again from just after the last quote found,
    // in one pass: a search starts there with its run of quotes at zero.
    Integer count = 0, run = 0;
    const qsizetype len = Text.size();
    for (qsizetype i = 0; i < len; ++i) {
        if (Text.at(i) == Q) {
            if (i == len - 1)
                return count + 1;
            ++run;
        } else {
            if (run % 2 == 1)
                ++count;
            run = 0;
        }
    }
    return count;
}

// Returns the text before Delimiter and removes it, together with the delimiter, from Text. With
// no match or an empty Delimiter, it returns an empty string and leaves Text untouched. That
// result looks the same as a delimiter at the very start.
QString SplitOff(QString& Text, const QString& Delimiter)
{
    const qsizetype p = Delimiter.isEmpty() ? -1 : Text.indexOf(Delimiter);
    if (p < 0)
        return {};
    const QString head = Text.left(p);
    Text.remove(0, p + Delimiter.size());
    return head;
}

// A null list gives an empty string.
QString ConcatStrings(const TStrings* Strings)
{
    QString r;
    if (Strings)
        for (Integer i = 0; i < Strings->Count(); ++i)
            r += Strings->Strings(i);
    return r;
}

void FillWithChar(QString& Text, QChar Ch)
{
    // Keeps the length and overwrites every character.
    Text.fill(Ch);
}

// ------------------------------------------------------------ line breaks

bool HasLineBreak(const QString& Text)
{
    return Text.contains(CR) || Text.contains(LF);
}

// CR, LF and CR LF each become one Break, while LF CR becomes two. Text without breaks is handed
// back unchanged.
QString LineBreaksTo(const QString& Text, const QString& Break)
{
    if (!HasLineBreak(Text))
        return Text;
    QString r;
    r.reserve(Text.size() + Break.size() * 4);
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (c == CR) {
            r += Break;
            if (i + 1 < n && Text.at(i + 1) == LF)
                ++i;
        } else if (c == LF) {
            r += Break;
        } else {
            r += c;
        }
    }
    return r;
}

QString NormalizeLineBreaks(const QString& Text)
{
    return LineBreaksTo(Text, QStringLiteral("\r\n"));
}

QString LineBreaksToHTML(const QString& Text)
{
    return LineBreaksTo(Text, QStringLiteral("<br>\n"));
}

QString BackslashNToCR(const QString& Text)
{
    // Most texts have no line break: they are handed back shared, uncopied.
    if (!Text.contains(QLatin1Char('\\')))
        return Text;
    QString r = Text;
    // Only the pair backslash-n is replaced; other backslashes stay as they are.
    r.replace(QLatin1String("\\n"), QString(CR));
    return r;
}

// A CR becomes the two characters \n and every LF is dropped. So CR LF becomes one \n and a lone
// LF disappears; BackslashNToCR later brings back only a CR.
QString CRToBackslashN(const QString& Text)
{
    QString r = ReplaceChar(Text, CR, QStringLiteral("\\n"));
    r.remove(LF);
    return r;
}

void QuoteCSVLines(QString& Text)
{
    // Turns each line break into a vertical tab (character 11), so the quoted field stays on one
    // physical line. VTabToCRLF turns these back.
    Text = QLatin1Char('"') + LineBreaksTo(Text, QString(QChar(11))) + QLatin1Char('"');
}

void CRLFToLF(QString& Text)
{
    Text.replace(QLatin1String("\r\n"), QString(LF));
}

void VTabToCRLF(QString& Text)
{
    if (Text.contains(QChar(11)))
        Text = ReplaceChar(Text, QChar(11), QStringLiteral("\r\n"));
}

void LinesToTilde(QString& Text)
{
    Text = LineBreaksTo(Text, QStringLiteral("~"));
}

// Replaces first, then checks, so a lone "^", which has no tilde, stands for an empty text.
void TildeToLines(QString& Text)
{
    Text = ReplaceChar(Text, QLatin1Char('~'), QStringLiteral("\r\n"));
    if (Text == QLatin1String("^"))
        Text.clear();
}

QString EncodeLineBreaks(const QString& Text)
{
    // Every line break is written as CR LF, so that a reader always finds
    // the character 8 that tells it to decode.
    if (!HasLineBreak(Text))
        return Text;
    // Normalizing first makes every break end in LF, which becomes character 8. CR becomes 9 and
    // NUL becomes 1, so the encoded text holds no NUL.
    QString r = NormalizeLineBreaks(Text);
    for (QChar& c : r) {
        if (c == CR)
            c = QChar(9);
        else if (c == LF)
            c = QChar(8);
        else if (c == QChar(0))
            c = QChar(1);
    }
    return r;
}

QString DecodeLineBreaks(const QString& Text, bool MultiLine)
{
    QString r = Text;
    // Decodes only when character 8 is present, matching EncodeLineBreaks, which writes 8 for
    // every break.
    if (r.contains(QChar(8)))
        for (QChar& c : r) {
            if (c == QChar(9))
                c = CR;
            else if (c == QChar(8))
                c = LF;
            else if (c == QChar(1))
                c = QChar(0);
        }
    // In single-line mode only the first line is kept, through ExtractLine.
    if (MultiLine)
        return r;
    return ExtractLine(r, false);
}

// Returns the text up to the first CR or LF and treats CR LF as one break. KeepRest leaves the
// remainder in Text; otherwise Text is emptied. Without any break, the whole text is returned and
// Text is cleared.
QString ExtractLine(QString& Text, bool KeepRest)
{
    qsizetype p = 0;
    while (p < Text.size() && Text.at(p) != CR && Text.at(p) != LF)
        ++p;
    if (p == Text.size()) {
        const QString whole = Text;
        Text.clear();
        return whole;
    }
    const QString line = Text.left(p);
    qsizetype cut = p + 1;
    if (Text.at(p) == CR && cut < Text.size() && Text.at(cut) == LF)
        ++cut;
    if (KeepRest)
        Text.remove(0, cut);
    else
        Text.clear();
    return line;
}

// Example: "a\r\nb\rc" has 2 CR, 1 LF and 1 CR LF, so 2 + 1 - 1 + 1 gives 3 lines.
Integer LineCount(const QString& Text, bool MultiLine)
{
    if (!MultiLine)
        return 1;
    // CR LF is one line break, as are CR and LF alone.
    return Integer(Text.count(CR) + Text.count(LF) - Text.count(QLatin1String("\r\n"))) + 1;
}

QString RemoveCR(const QString& Text)
{
    QString r = Text;
    r.remove(CR);
    return r;
}

QString CRToLF(const QString& Text)
{
    QString r = Text;
    r.replace(CR, LF);
    return r;
}

QString DoubleQuoteChars(const QString& Text)
{
    QString r = Text;
    r.replace(QLatin1String("\""), QLatin1String("\"\""));
    return r;
}

QString UndoubleChar(QChar Ch, const QString& Text)
{
    if (!Text.contains(Ch))
        return Text;
    QString r = Text;
    // Pairs are replaced left to right without overlap, so "aaa" becomes "aa".
    r.replace(QString(2, Ch), QString(Ch));
    return r;
}

// Each character gets its OEM byte: ASCII stays, and others are found by a linear search of Oem850
// (128 + index), with '?' when absent. The byte is then stored as its Windows-1252 character, so
// encoding the result as ANSI yields the OEM bytes.
void StringToOem(QString& Text)
{
    const auto& ansi = AnsiChars();
    QString r;
    r.reserve(Text.size());
    for (QChar c : Text) {
        int b = c.unicode() < 128 ? c.unicode() : -1;
        for (int i = 0; b < 0 && i < 128; ++i)
            if (Oem850[std::size_t(i)] == c.unicode())
                b = 128 + i;
        r += ansi[std::size_t(b < 0 ? '?' : b)];
    }
    Text = r;
}

// Reverse of StringToOem: the ANSI bytes of Text are read as OEM 850 bytes.
void OemToString(QString& Text)
{
    const QByteArray bytes = EncodeText(Text, TTextEncoding::ANSI, false);
    QString r;
    r.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        r += b < 128 ? QChar(b) : QChar(Oem850[b - 128u]);
    }
    Text = r;
}

// ------------------------------------------------------- cell text kinds

QString EncodeWideCellText(const QString& WideText)
{
    QString r = QStringLiteral("|\\");
    r.reserve(2 + WideText.size() * 2);
    for (QChar c : WideText) {
        r += QChar(c.unicode() >> 8);
        r += QChar(c.unicode() & 0xFF);
    }
    return r;
}

QString DecodeWideCellText(const QString& Text)
{
    if (!Text.startsWith(QLatin1String("|\\")))
        return Text;
    QString r;
    // Reads characters in pairs after the prefix and uses only the low byte of each. An odd
    // trailing character is dropped.
    for (qsizetype i = 2; i + 1 < Text.size(); i += 2)
        r += QChar(char16_t((Text.at(i + 1).unicode() & 0xFF) + 256 * (Text.at(i).unicode() & 0xFF)));
    return r;
}

// Returns 0 for empty or plain text, 3 for a leading '=', 5 for a wide text, 2 for a "{\" prefix
// and 1 for markup. The '=' test comes first, so it wins over every other kind.
Integer GetTextKind(const QString& Text, bool AllowHTML)
{
    const qsizetype n = Text.size();
    if (n == 0)
        return 0;
    const QChar* s = Text.constData();
    if (s[0] == u'=')
        return 3;
    if (n >= 2 && s[1] == u'\\') {
        if (s[0] == u'|')
            // A stored formula is a wide text whose first character is "=".
            return DecodeWideCellText(Text).startsWith(QLatin1Char('=')) ? 3 : 5;
        if (s[0] == u'{')
            return 2;
    }
    // Markup: a closing tag or a bold, italic or colour tag, in exact case.
    if (AllowHTML)
        for (qsizetype i = 0; i + 1 < n; ++i)
            if (s[i] == u'<') {
                const char16_t c = s[i + 1].unicode();
                if (c == u'/' || c == u'B' || c == u'I' || c == u'C')
                    return 1;
            }
    return 0;
}

namespace {

// What one walk over a number text finds: its kind (NumericTextKind) and
// whether it is a plain number (IsPlainNumber).
struct TNumberShape {
    Integer Kind;
    bool Plain;
};

// Returns kind 0 for digits with at most a leading minus, kind 1 for a decimal with well-spaced
// thousand separators, kind 5 for exponent form and kind 2 otherwise. With ',' as thousand and '.'
// as decimal separator, "1,234.5" gives 1, "12e3" gives 5, and "1-2" gives 2 because it has no
// exponent.
TNumberShape NumberShape(const QString& Text)
{
    if (Text.isEmpty())
        return {2, false};
    const QChar thousand = LocaleThousandSeparator();
    const QChar decimal = LocaleDecimalSeparator();
    bool integer = true, dec = true, expSeen = false, expForm = true;
    // A plain number: a sign first, then decimal digits (one at least) and
    // the decimal separator, nothing else.
    bool plain = true, plainDigits = false;
    Integer minus = 0, decimals = 0, exps = 0;
    qsizetype lastThousand = -1;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        const bool digit = IsNumericChar(c);
        const bool isMinus = c == QLatin1Char('-');
        const bool isExp = c == QLatin1Char('e') || c == QLatin1Char('E');
        if (isMinus)
            ++minus;
        if (c == decimal)
            ++decimals;
        if (isExp) {
            expSeen = true;
            ++exps;
        }
        if (!digit && !(isMinus && i == 0))
            integer = false;
        if (isMinus && i != 0)
            dec = false;
        else if (!digit && !isMinus) {
            if (c == thousand) {
                // Two thousand separators at most 3 apart enclose fewer than three digits.
                // "1,23,456" has them at 1 and 4, so it is not decimal. Only the gaps between
                // separators are checked.
                if (lastThousand >= 0 && i - lastThousand <= 3)
                    dec = false;
                lastThousand = i;
            } else if (c != decimal) {
                dec = false;
            }
        }
        if (!(digit || c == decimal || isExp || c == QLatin1Char('+') || isMinus))
            expForm = false;
        // Plain uses QChar::isDigit, a narrower test than IsNumericChar, so other Unicode number
        // characters make the text not plain.
        if (c.isDigit())
            plainDigits = true;
        else if (c != decimal && !(i == 0 && (isMinus || c == QLatin1Char('+'))))
            plain = false;
    }
    const QChar first = Text.at(0), last = Text.at(n - 1);
    if (first == QLatin1Char('e') || first == QLatin1Char('E'))
        expForm = false;
    if (last == QLatin1Char('+') || last == QLatin1Char('-') || last == QLatin1Char('e') || last == QLatin1Char('E'))
        expForm = false;
    if (exps > 1)
        expForm = false;
    plain = plain && plainDigits && decimals <= 1;

    if (integer)
        return {0, plain};
    // Exponent form overrides the decimal kind. More than one minus outside exponent form, or more
    // than one decimal separator, then forces kind 2.
    Integer kind = dec && !expSeen ? 1 : 2;
    if (expForm && expSeen)
        kind = 5;
    if ((minus > 1 && kind != 5) || decimals > 1)
        kind = 2;
    return {kind, plain};
}

} // namespace

Integer NumericTextKind(const QString& Text)
{
    return NumberShape(Text).Kind;
}

bool IsNumberText(const QString& Text)
{
    // Surrounding spaces are ignored; integer, decimal and exponent kinds all count as numbers.
    const Integer kind = NumericTextKind(Text.trimmed());
    return kind == 0 || kind == 1 || kind == 5;
}

bool IsPlainNumber(const QString& Text)
{
    return NumberShape(Text.trimmed()).Plain;
}

bool IsDateText(const QString& Text)
{
    const QChar sep = LocaleDateSeparator();
    // The first separator must not be at the start, and a second one must follow at least two
    // characters later. "1/2/3" passes, while "1//" fails.
    const qsizetype p = Text.indexOf(sep);
    if (p < 1)
        return false;
    return Text.indexOf(sep, p + 2) >= 0;
}

// ------------------------------------------------- numbers, dates, names

QString ExtractNumber(const QString& Text)
{
    QString s = Text.trimmed();
    if (s.isEmpty())
        return {};
    // A text enclosed in parentheses counts as negative. Leading characters that cannot start a
    // number are stripped, down to a single remaining character, and a '-' among them also marks
    // the result negative.
    bool negative = s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'));
    while (s.size() >= 2 && !IsNumberStartChar(s.at(0))) {
        if (s.at(0) == QLatin1Char('-'))
            negative = true;
        s.remove(0, 1);
    }
    const QChar thousand = LocaleThousandSeparator();
    const QChar decimal = LocaleDecimalSeparator();
    QString r;
    // Thousand separators are dropped and the decimal separator becomes '.'. Copying stops at the
    // first character that is not part of a number. Example: "($1,234.50)" gives "-1234.50".
    for (QChar c : s) {
        if (c == thousand)
            continue;
        if (c == decimal)
            r += QLatin1Char('.');
        else if (IsNumberBodyChar(c))
            r += c;
        else
            break;
    }
    return negative ? QLatin1Char('-') + r : r;
}

TDateTime ParseDateMDY(const QString& Text)
{
    Integer m = 0, d = 0, y = 0;
    // Returns 0 when the text does not split into three integers. An out-of-range year makes
    // EncodeParsedDate throw EConvertError.
    if (!SplitDate(Text, m, d, y))
        return 0;
    return EncodeParsedDate(y, m, d);
}

TDateTime ParseDateDMY(const QString& Text)
{
    Integer d = 0, m = 0, y = 0;
    if (!SplitDate(Text, d, m, y))
        return 0;
    return EncodeParsedDate(y, m, d);
}

TDateTime IncDateStep(Word Years, Word Months, Word Days, TDateTime Date, TDateTime Step)
{
    // A calendar step applies only when exactly one of Years, Months and Days is nonzero;
    // otherwise the plain Step is added. The Days path ignores Step.
    const int set = (Years != 0) + (Months != 0) + (Days != 0);
    if (set != 1)
        return Date + Step;
    if (Days != 0)
        return Date + Days;
    Word y = 0, m = 0, d = 0;
    DecodeDate(Date, y, m, d);
    // Keeps the time of day, which EncodeDate would otherwise drop.
    const TDateTime time = Date - std::floor(Date);
    if (Years != 0)
        return EncodeDate(Word(y + Years), m, d) + time;
    // Only one year of wrap is applied: month 11 plus 3 becomes month 2 of the next year. The day
    // is kept as it is, and EncodeDate decides on a day the new month lacks.
    Integer month = m + Months;
    Integer year = y;
    if (month == 0) {
        month = 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    return EncodeDate(Word(year), Word(month), d) + time;
}

QString ToMixedCase(const QString& Text)
{
    QString s = Text;
    const Integer len = Integer(s.size());
    bool start = true;
    // The letter after a space, apostrophe, comma, hyphen or period is upper-cased, and every
    // other letter is lowered. The checks for "Mc", " Mc", " I" and " II" set start again, so the
    // following letter is also capitalized, as in "McDonald".
    for (Integer i = 1; i <= len; ++i) {
        QChar& c = s[i - 1];
        if (IsWordBreakChar(c)) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        } else {
            c = c.toLower();
        }
        if (i == 2 && s.left(2) == QLatin1String("Mc"))
            start = true;
        if (i > 2 && Pos(QStringLiteral(" Mc"), s) == i - 2)
            start = true;
        if (i >= len - 2
            && (Copy(s, i - 1, 2) == QLatin1String(" I") || Copy(s, i - 2, 3) == QLatin1String(" II")))
            start = true;
    }
    return s;
}

bool TextToInteger(const QString& Text, Integer& Value)
{
    const QString t = Text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // A single leading sign is allowed, but a sign alone or an empty text fails. Only ASCII digits
    // are accepted.
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return false;
    Int64 v = 0;
    for (; i < t.size(); ++i) {
        if (!IsAsciiDigit(t.at(i)))
            return false;
        v = v * 10 + (t.at(i).unicode() - '0');
        // The magnitude may reach max + 1 so that the most negative Integer parses. The final
        // check then rejects +max + 1.
        if (v > Int64(std::numeric_limits<Integer>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<Integer>::max() || v < std::numeric_limits<Integer>::min())
        return false;
    Value = Integer(v);
    return true;
}

// --------------------------------------------------- URLs and clipboard

bool IsURL(const QString& Text)
{
    // Both tests are case-sensitive and look anywhere in the text.
    return Text.contains(QLatin1String("://")) || Text.contains(QLatin1String("mailto:"));
}

void StripURLProtocol(QString& Text)
{
    // Removes everything up to and including the first "://". Only when there is none is "mailto:"
    // tried, so "://" wins when both appear.
    qsizetype p = Text.indexOf(QLatin1String("://"));
    if (p >= 0) {
        Text.remove(0, p + 3);
        return;
    }
    p = Text.indexOf(QLatin1String("mailto:"));
    if (p >= 0)
        Text.remove(0, p + 7);
}

bool ParseRCReference(const QString& Text, Integer& Col, Integer& Row)
{
    // Accepts R<row>C<col> in any case, such as "r12c3", which gives row 12 and column 3. Empty
    // parts such as "RC" fail, and Col and Row are written only on success.
    const QString t = Text.toUpper();
    if (t.size() < 4 || t.at(0) != QLatin1Char('R'))
        return false;
    const qsizetype c = t.indexOf(QLatin1Char('C'), 1);
    if (c < 0)
        return false;
    Integer row = 0, col = 0;
    if (!TextToInteger(t.mid(1, c - 1), row) || !TextToInteger(t.mid(c + 1), col))
        return false;
    Row = row;
    Col = col;
    return true;
}

bool LinkURLInText(const QString& Text, const QString& Prefix, QString& Dest)
{
    // Prefix is compared against upper-cased text, so it must be in upper case itself.
    if (Prefix.isEmpty() || !AnsiUpperCase(Text).contains(Prefix))
        return false;
    QString t = Text;
    // Angle brackets are escaped before the search, so the link is built in escaped text. Only the
    // first occurrence of Prefix is linked.
    t.replace(QLatin1String("<"), QLatin1String("&lt;"));
    t.replace(QLatin1String(">"), QLatin1String("&gt;"));
    const qsizetype p = AnsiUpperCase(t).indexOf(Prefix);
    if (p < 0)
        return false;
    static const QString urlChars = QStringLiteral("%()-./:@\\_{}");
    qsizetype e = p;
    // The URL runs over ASCII letters and digits and the listed punctuation, and stops at anything
    // else, such as a space.
    while (e < t.size()) {
        const QChar c = t.at(e);
        const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || urlChars.contains(c);
        if (!ok)
            break;
        ++e;
    }
    const QString url = t.mid(p, e - p);
    Dest = t.left(p) + QStringLiteral("<a href=\"") + url + QStringLiteral("\">") + url + QStringLiteral("</a>")
           + t.mid(e);
    return true;
}

void WrapClipboardHTML(QString& Fragment)
{
    const Integer len = Integer(Fragment.size());
    // Each offset is zero-padded to eight digits, so every header line keeps its length. The fixed
    // numbers match the header and wrapper texts only as long as those texts keep their current
    // lengths.
    auto num = [](const char* label, Integer v) { return Format(QStringLiteral("%s%.8d"), {label, v}); };
    Fragment = QStringLiteral("Version:1.0\r\n") + num("StartHTML:", 97) + QStringLiteral("\r\n")
               + num("EndHTML:", len + 306) + QStringLiteral("\r\n") + num("StartFragment:", 274)
               + QStringLiteral("\r\n") + num("EndFragment:", len + 274) + QStringLiteral("\r\n")
               + QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">")
               + QStringLiteral("<html><head><META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">"
                                "</head><body><!--StartFragment-->")
               + Fragment + QStringLiteral("<!--EndFragment--></body></html>");
}
