/*
 * Implements Pascal-style string helpers over QString: 1-based positions, ASCII and Unicode case
 * handling, number formatting, a printf-like Format, date-time values, and the bytes of text
 * files. A TDateTime is a double whose whole part counts days from the day BaseJulianDay names and
 * whose fraction is the time of day. FormatDateTime walks a pattern and recurses into the named
 * patterns of FormatSettings(); the StrTo readers parse numbers in the order the short date
 * pattern gives. Separators and names come from FormatSettings() on each call, so a change there
 * shows in the next result. Failing Format, Encode and StrTo calls throw EConvertError, while the
 * Try forms answer false.
 */
#include "Text.h"

#include "Locale.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

// ---------------------------------------------------------------------------
// Trimming and case

QStringView TrimView(QStringView S)
{
    // Any code unit up to 0x20 counts as blank, so tabs, line breaks and other control characters
    // are trimmed too. b and e close in from both ends and never cross, so an all-blank string
    // gives an empty view.
    qsizetype b = 0, e = S.size();
    while (b < e && S[b].unicode() <= 0x20)
        ++b;
    while (e > b && S[e - 1].unicode() <= 0x20)
        --e;
    return S.sliced(b, e - b);
}

QString Trim(const QString& S)
{
    const QStringView t = TrimView(S);
    // When nothing was trimmed, S itself is returned and shares its storage instead of being
    // rebuilt from the view.
    return t.size() == S.size() ? S : t.toString();
}

QString TrimLeft(const QString& S)
{
    // Uses the same blank rule as TrimView; mid at the size gives an empty string when S is all
    // blank.
    qsizetype b = 0;
    while (b < S.size() && S[b].unicode() <= 0x20)
        ++b;
    return S.mid(b);
}

QString TrimRight(const QString& S)
{
    qsizetype e = S.size();
    while (e > 0 && S[e - 1].unicode() <= 0x20)
        --e;
    return S.left(e);
}

namespace {
// S with the ASCII letters from..to moved by shift; S itself, unshared
// storage untouched, when it has none of them.
QString ShiftAsciiCase(const QString& S, char16_t from, char16_t to, int shift)
{
    // The first letter in range is found before any copy is made, so a string with none costs no
    // allocation; the loop then resumes at the same offset in the copy.
    const auto first = std::find_if(S.cbegin(), S.cend(), [&](QChar c) { return c.unicode() >= from && c.unicode() <= to; });
    if (first == S.cend())
        return S;
    QString r = S;
    for (auto c = r.begin() + (first - S.cbegin()); c != r.end(); ++c)
        if (c->unicode() >= from && c->unicode() <= to)
            *c = QChar(c->unicode() + shift);
    return r;
}
} // namespace

QString UpperCase(const QString& S)
{
    // Only a..z change. Accented and other non-ASCII letters pass through unchanged, unlike
    // AnsiUpperCase, which uses Qt's Unicode mapping.
    return ShiftAsciiCase(S, u'a', u'z', -32);
}

QString LowerCase(const QString& S)
{
    return ShiftAsciiCase(S, u'A', u'Z', 32);
}

QString AnsiUpperCase(const QString& S) { return S.toUpper(); }
QString AnsiLowerCase(const QString& S) { return S.toLower(); }

int CompareStr(const QString& S1, const QString& S2)
{
    // An ordinal comparison of UTF-16 units; the sign of the result gives the order.
    return S1.compare(S2, Qt::CaseSensitive);
}

int CompareText(const QString& S1, const QString& S2)
{
    // Folds ASCII letters only, so 'abc' and 'ABC' compare equal but the two cases of an accented
    // letter do not.
    return CompareStr(UpperCase(S1), UpperCase(S2));
}

int AnsiCompareText(const QString& S1, const QString& S2)
{
    // Sorted lists compare their strings many times over, and Qt folds every
    // character through the Unicode tables: ASCII characters are folded here,
    // and from the first other character that differs Qt compares the rest.
    const QChar* a = S1.constData();
    const QChar* b = S2.constData();
    const qsizetype n = std::min(S1.size(), S2.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        // The first difference involves a non-ASCII unit, so from there Qt compares the rest with
        // full Unicode case folding.
        if (x >= 0x80 || y >= 0x80) {
            // (a pair of surrogates is compared whole)
            if (i > 0 && (QChar::isLowSurrogate(x) || QChar::isLowSurrogate(y)))
                --i;
            return QStringView(S1).mid(i).compare(QStringView(S2).mid(i), Qt::CaseInsensitive);
        }
        // ASCII letters fold to lower case before comparing. 'abc' against 'ABD' meets c and d at
        // index 2 and answers -1, and '_' (0x5F) sorts before 'a' (0x61).
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When all shared positions are equal, the shorter string sorts first, so 'ab' comes before
    // 'abc'.
    return S1.size() == S2.size() ? 0 : S1.size() < S2.size() ? -1 : 1;
}

bool SameText(const QString& S1, const QString& S2) { return CompareText(S1, S2) == 0; }
bool AnsiSameText(const QString& S1, const QString& S2) { return AnsiCompareText(S1, S2) == 0; }

// ---------------------------------------------------------------------------
// Positions

Integer Pos(const QString& Substr, const QString& S)
{
    // The search starts at the first character; 0 means not found.
    return PosEx(Substr, S, 1);
}

Integer PosEx(const QString& Substr, const QString& S, Integer Offset)
{
    // Offsets are 1-based. An empty Substr, or an Offset below 1 or past the last character,
    // answers 0, and indexOf's -1 for a miss also becomes 0 after the +1. Example: Pos("lo",
    // "hello") finds index 3 and answers 4.
    if (Substr.isEmpty() || Offset < 1 || Offset > S.size())
        return 0;
    return Integer(S.indexOf(Substr, Offset - 1, Qt::CaseSensitive) + 1);
}

QString Copy(const QString& S, Integer Index, Integer Count)
{
    // An Index below 1 counts as 1, and mid clips a Count that runs past the end. So Copy("abc",
    // 0, 10) gives "abc" and Copy("abc", 4, 1) gives an empty string.
    if (Index < 1)
        Index = 1;
    if (Count <= 0 || Index > S.size())
        return QString();
    return S.mid(Index - 1, Count);
}

void Delete(QString& S, Integer Index, Integer Count)
{
    // An out-of-range Index or a non-positive Count leaves S unchanged; a Count past the end
    // removes up to the end.
    if (Index < 1 || Index > S.size() || Count <= 0)
        return;
    S.remove(Index - 1, Count);
}

void Insert(const QString& Source, QString& S, Integer Index)
{
    // Index is clamped to 1..size+1 and made 0-based, so Index 0 inserts at the front and any
    // Index past the end appends.
    const qsizetype at = std::clamp<qsizetype>(Index, 1, S.size() + 1) - 1;
    S.insert(at, Source);
}

// ---------------------------------------------------------------------------
// Numbers as text

QString IntToStr(Int64 Value)
{
    return QString::number(Value);
}

QString IntToHex(Int64 Value, Integer Digits)
{
    // The value is read as unsigned, so a negative shows its 64-bit two's complement (-1 gives
    // sixteen F's). Digits is a minimum width and never truncates.
    QString r = QString::number(UInt64(Value), 16).toUpper();
    if (r.size() < Digits)
        r.prepend(QString(Digits - r.size(), QLatin1Char('0')));
    return r;
}

QString FloatToStr(long double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (Value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits: d.dddddddddddddde+X
    char buf[64];
    // One digit before the point and fourteen after give fifteen significant digits; the text is
    // then split into a digit string and a decimal exponent. Example: 1234.5 prints as
    // 1.23450000000000e+03, giving digits 123450000000000 and exponent 3.
    std::snprintf(buf, sizeof buf, "%.14Le", Value);
    const QString text = QString::fromLatin1(buf);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype ePos = text.indexOf(QLatin1Char('e'));
    QString digits = text.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0)).remove(QLatin1Char('.'));
    const int exponent = text.mid(ePos + 1).toInt();
    // Trailing zeros are dropped, so the example keeps 12345; at least one digit always stays.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const QChar sep = FormatSettings().DecimalSeparator;
    QString r;
    // Exponents of 15 and up, or below -4, use E notation: 1e15 gives 1E15 and 0.000015 gives
    // 1.5E-5.
    if (exponent >= 15 || exponent < -4) {
        r = digits.left(1);
        if (digits.size() > 1)
            r += sep + digits.mid(1);
        r += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // For a negative exponent the digits follow 0, the separator and -exponent-1 zeros, so
        // 0.001 (digits 1, exponent -3) gives 0.001.
        r = QLatin1Char('0') + QString(sep) + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        // The integer part is the first exponent+1 digits, padded with zeros when the digits run
        // out. 1234.5 splits into 1234 and 5; 1200 (digits 12, exponent 3) gives 1200.
        if (digits.size() <= exponent + 1)
            r = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        else
            r = digits.left(exponent + 1) + sep + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + r : r;
}

namespace {

[[noreturn]] void FormatError(const QString& fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

// Puts the thousand separator between groups of three integer digits.
QString GroupThousands(const QString& digits, QChar sep)
{
    QString r;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit whose remaining count is a multiple of three. For
        // 1234567 (n=7) that is before index 1 and index 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            r += sep;
        r += digits[i];
    }
    return r;
}

QString NonFinite(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Fixed notation with `decimals` decimals; thousands grouped on request.
QString FixedText(double v, int decimals, bool grouped)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    const TFormatSettings& fs = FormatSettings();
    // QString::number always uses '.', so the magnitude is formatted first and then split, letting
    // the locale's separators go in; the sign is added last.
    QString t = QString::number(std::fabs(v), 'f', decimals);
    QString intPart = t.section(QLatin1Char('.'), 0, 0);
    const QString frac = t.contains(QLatin1Char('.')) ? t.section(QLatin1Char('.'), 1) : QString();
    if (grouped)
        intPart = GroupThousands(intPart, fs.ThousandSeparator);
    QString r = intPart;
    if (!frac.isEmpty())
        r += fs.DecimalSeparator + frac;
    // A value that rounds to zero keeps no minus sign.
    const bool allZero = std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    // signbit also catches -0.0. -0.001 with two decimals prints 0.00, which is all zeros, and so
    // gets no sign.
    if (std::signbit(v) && !allZero)
        r.prepend(QLatin1Char('-'));
    return r;
}

// Scientific notation: `digits` significant digits, the exponent with a sign
// and at least `expDigits` digits; trailing zeros of the mantissa dropped on
// request.
QString ScientificText(double v, int digits, int expDigits, bool trimZeros, bool plusSign)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    char buf[64];
    // digits-1 decimals after the leading digit give `digits` significant digits; a count of 0 or
    // less still gives one.
    std::snprintf(buf, sizeof buf, "%.*e", std::max(0, digits - 1), v);
    QString t = QString::fromLatin1(buf);
    const qsizetype ePos = t.indexOf(QLatin1Char('e'));
    QString mant = t.left(ePos);
    int exp = t.mid(ePos + 1).toInt();
    // Trimming only touches a mantissa that has a point, so a lone 5 stays as it is. 1.50000
    // becomes 1.5 and 2.000 becomes 2.
    if (trimZeros && mant.contains(QLatin1Char('.'))) {
        while (mant.endsWith(QLatin1Char('0')))
            mant.chop(1);
        if (mant.endsWith(QLatin1Char('.')))
            mant.chop(1);
    }
    mant.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    // The exponent digits are padded to expDigits. 'e' asks for three, giving E+003 for 1234.5;
    // GeneralText asks for none, giving E-6.
    QString e = QString::number(std::abs(exp));
    if (e.size() < expDigits)
        e.prepend(QString(expDigits - e.size(), QLatin1Char('0')));
    QString sign = exp < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return mant + QLatin1Char('E') + sign + e;
}

QString GeneralText(double v, int digits)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    if (v == 0)
        return QStringLiteral("0");
    // A digit count outside 1..18 falls back to 15 significant digits.
    if (digits <= 0 || digits > 18)
        digits = 15;
    char buf[64];
    // The exponent is read from the rounded scientific form, so a value that rounds up to the next
    // power of ten is judged by its rounded exponent.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    const int exp = QString::fromLatin1(buf).section(QLatin1Char('e'), 1).toInt();
    // Exponents below -5, or at least `digits`, go scientific with no '+' and no zero padding, so
    // 1e-6 gives 1E-6. Otherwise fixed notation gets enough decimals for `digits` significant
    // digits: 0.0001 at 15 digits takes 15-1+4 = 18 decimals, which are then trimmed to 0.0001.
    if (exp < -5 || exp >= digits)
        return ScientificText(v, digits, 0, true, false);
    QString t = FixedText(v, std::max(0, digits - 1 - exp), false);
    const QChar dp = FormatSettings().DecimalSeparator;
    // Zeros are only trimmed after a decimal separator, so 100 keeps its zeros.
    if (t.contains(dp)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(dp))
            t.chop(1);
    }
    return t;
}

UInt64 UnsignedPattern(const TVarRec& a)
{
    if (a.kind() == TVarRec::Kind::Unsigned)
        return a.asUnsigned();
    const Int64 v = a.asInteger();
    // Negative values in the 32-bit range show their 32-bit pattern.
    if (v < 0 && v >= std::numeric_limits<std::int32_t>::min())
        return UInt64(std::uint32_t(std::int32_t(v)));
    return UInt64(v);
}

} // namespace

QString Format(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    // Walks Fmt once. Plain characters are copied, and each specifier, laid out as
    // %[index:][-][width][.precision]type, is replaced by the text of one argument. next is the
    // argument the following specifier consumes; an index moves it, and later specifiers go on
    // from there.
    const std::vector<TVarRec> args(Args);
    size_t next = 0;
    QString out;
    const qsizetype n = Fmt.size();
    // Running out of arguments throws rather than printing nothing.
    auto takeArg = [&]() -> const TVarRec& {
        if (next >= args.size())
            FormatError(Fmt);
        return args[next++];
    };
    auto takeCount = [&]() -> int {
        const TVarRec& a = takeArg();
        if (a.kind() != TVarRec::Kind::Integer && a.kind() != TVarRec::Kind::Unsigned)
            FormatError(Fmt);
        // A '*' count must be an integer argument. It is clamped to ±100000, so a huge width
        // cannot make an unbounded allocation.
        return int(std::clamp<Int64>(a.asInteger(), -100000, 100000));
    };
    // Reads a width or precision, either as '*' (taking the next argument in order) or as digits
    // capped at 100000; false when neither is present.
    auto readNumber = [&](qsizetype& i, int& value) -> bool {
        if (i < n && Fmt[i] == QLatin1Char('*')) {
            ++i;
            value = takeCount();
            return true;
        }
        if (i >= n || !Fmt[i].isDigit())
            return false;
        Int64 v = 0;
        while (i < n && Fmt[i].isDigit()) {
            v = std::min<Int64>(v * 10 + Fmt[i].digitValue(), 100000);
            ++i;
        }
        value = int(v);
        return true;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Fmt[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        ++i;
        if (i >= n)
            FormatError(Fmt);
        // %% gives one percent sign and consumes no argument.
        if (Fmt[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        // [index ":"], the index as digits or "*"
        {
            qsizetype j = i;
            while (j < n && Fmt[j].isDigit())
                ++j;
            // Digits directly followed by ':' set next to that 0-based index. So Format("%1:s %0:s
            // %s", {a, b}) gives "b a b": the plain %s goes on from index 1.
            if (j > i && j < n && Fmt[j] == QLatin1Char(':')) {
                next = size_t(std::min<qsizetype>(Fmt.mid(i, j - i).toLongLong(), 100000));
                i = j + 1;
            } else if (i + 1 < n && Fmt[i] == QLatin1Char('*') && Fmt[i + 1] == QLatin1Char(':')) {
                const int idx = takeCount();
                if (idx < 0)
                    FormatError(Fmt);
                next = size_t(idx);
                i += 2;
            }
        }
        bool left = false;
        if (i < n && Fmt[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        // A width or precision of -1 means none was given; a '.' with no number after it means
        // precision 0.
        int width = -1;
        readNumber(i, width);
        int precision = -1;
        if (i < n && Fmt[i] == QLatin1Char('.')) {
            ++i;
            if (!readNumber(i, precision))
                precision = 0;
        }
        if (i >= n)
            FormatError(Fmt);
        // The type letter is case-insensitive.
        const char type = char(Fmt[i].toLower().toLatin1());
        QString text;
        const TVarRec* arg = nullptr;
        auto need = [&](std::initializer_list<TVarRec::Kind> kinds) {
            arg = &takeArg();
            for (auto k : kinds)
                if (arg->kind() == k)
                    return;
            FormatError(Fmt);
        };
        // For integers, precision pads the digits on the left with zeros before the sign goes in,
        // so %.3d of -7 gives -007.
        auto padDigits = [&](QString digits) {
            if (precision > 0 && digits.size() < precision)
                digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
            return digits;
        };
        switch (type) {
        case 'd': {
            need({TVarRec::Kind::Integer, TVarRec::Kind::Unsigned});
            if (arg->kind() == TVarRec::Kind::Unsigned) {
                text = padDigits(QString::number(arg->asUnsigned()));
            } else {
                const Int64 v = arg->asInteger();
                // Subtracting in unsigned arithmetic also gives the magnitude of the most negative
                // Int64.
                const UInt64 mag = v < 0 ? UInt64(0) - UInt64(v) : UInt64(v);
                text = padDigits(QString::number(mag));
                if (v < 0)
                    text.prepend(QLatin1Char('-'));
            }
            break;
        }
        case 'u':
            need({TVarRec::Kind::Integer, TVarRec::Kind::Unsigned});
            text = padDigits(QString::number(UnsignedPattern(*arg)));
            break;
        case 'x':
            need({TVarRec::Kind::Integer, TVarRec::Kind::Unsigned});
            // Hex digits use the same 32-bit pattern rule as 'u' and are upper-case, so %x of -1
            // gives FFFFFFFF.
            text = padDigits(QString::number(UnsignedPattern(*arg), 16).toUpper());
            break;
        case 's':
            need({TVarRec::Kind::String});
            text = arg->asString();
            // For strings, precision is a maximum length: %.2s of "abc" gives "ab".
            if (precision >= 0 && text.size() > precision)
                text.truncate(precision);
            break;
        case 'f':
            need({TVarRec::Kind::Float});
            // Two decimals by default and at most 18; 'n' differs only in grouping the thousands.
            text = FixedText(arg->asFloat(), precision < 0 ? 2 : std::min(precision, 18), false);
            break;
        case 'n':
            need({TVarRec::Kind::Float});
            text = FixedText(arg->asFloat(), precision < 0 ? 2 : std::min(precision, 18), true);
            break;
        case 'e':
            need({TVarRec::Kind::Float});
            // For 'e', precision counts significant digits: at least 1, defaulting to 15 when
            // absent or above 18. The exponent always has a sign and three digits.
            text = ScientificText(arg->asFloat(), precision < 0 || precision > 18 ? 15 : std::max(precision, 1), 3, false, true);
            break;
        case 'g':
            need({TVarRec::Kind::Float});
            // A precision of 0 reaches GeneralText as 0 digits and becomes 15 there.
            text = GeneralText(arg->asFloat(), precision < 0 ? 15 : precision);
            break;
        default:
            FormatError(Fmt);
        }
        // Width is a minimum. Spaces pad on the left, or on the right after '-', and longer text
        // is never cut: %5d of 42 gives "   42" and %-5d gives "42   ".
        if (width > text.size()) {
            const QString pad(width - text.size(), QLatin1Char(' '));
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Dates and times

namespace {

constexpr Int64 kMSecsPerDay = 86400000;

qint64 BaseJulianDay()
{
    // The Julian day that TDateTime day 0 stands for; every conversion to and from QDate subtracts
    // or adds it.
    return QDate(1899, 12, 30).toJulianDay();
}

// Splits a date-time into whole days and milliseconds of the day (the time
// of a negative date-time counts forward from midnight, as for positive ones).
void SplitDateTime(TDateTime dt, Int64& days, Int64& msecs)
{
    // trunc moves toward zero and the fraction is taken as an absolute value. So -1.25 gives day
    // -1 and 21600000 ms, i.e. 06:00, the same time of day as 1.25. Rounding can reach a whole
    // day, and the clamp keeps it on the last millisecond instead of 24:00.
    days = Int64(std::trunc(dt));
    msecs = Int64(std::llround(std::fabs(dt - double(days)) * double(kMSecsPerDay)));
    if (msecs >= kMSecsPerDay)
        msecs = kMSecsPerDay - 1;
}

QDate DateOf(TDateTime dt)
{
    Int64 days, ms;
    SplitDateTime(dt, days, ms);
    return QDate::fromJulianDay(BaseJulianDay() + days);
}

TDateTime FromQDateTime(const QDateTime& d)
{
    const QTime t = d.time();
    // The time of day is added as milliseconds over milliseconds per day; Now passes the local
    // time that currentDateTime gives.
    return double(d.date().toJulianDay() - BaseJulianDay()) + t.msecsSinceStartOfDay() / double(kMSecsPerDay);
}

QString Pad(int v, int width)
{
    // Zero-pads to width, so Pad(5, 2) gives 05; a value wider than width is kept whole.
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// Compared in place: a format is walked character by character, and a copy
// per character would cost more than the formatting.
bool StartsWithCI(const QString& s, qsizetype at, QLatin1StringView token)
{
    return QStringView(s).sliced(at).left(token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

void FormatInto(QString& out, const QString& fmt, TDateTime dt, int depth);

void FormatInto(QString& out, const QString& fmt, TDateTime dt, int depth)
{
    const TFormatSettings& fs = FormatSettings();
    if (depth > 2)
        return; // named patterns that name each other
    // The date and time fields are decoded once here, and every token below reads them.
    Word y, mo, d, h, mi, s, ms;
    DecodeDate(dt, y, mo, d);
    DecodeTime(dt, h, mi, s, ms);
    // The 12-hour clock is chosen for the whole format when any marker spelling appears anywhere
    // in it, so an hh before a later am/pm already prints 1..12.
    const bool twelveHour = fmt.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive)
        || fmt.contains(QStringLiteral("a/p"), Qt::CaseInsensitive)
        || fmt.contains(QStringLiteral("ampm"), Qt::CaseInsensitive);
    // afterHour makes an m or mm following an hour token mean minutes. Separators, quoted text and
    // other literal characters leave it set, so h:mm reads minutes; every other token clears it.
    bool afterHour = false;
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        // The letter's repeats: a year takes them all, every other letter
        // at most 6, so a long run is counted once, not at every step.
        const qsizetype longest = lc == QLatin1Char('y') ? n : 6;
        qsizetype run = 1;
        while (i + run < n && run < longest && fmt[i + run].toLower() == lc)
            ++run;
        // Quoted text is copied as it stands; an unclosed quote runs to the end of the format.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = fmt.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (StartsWithCI(fmt, i, QLatin1StringView("am/pm"))) {
            // am/pm and a/p take the case of their first letter for the whole marker; ampm uses
            // the locale's strings.
            const bool upper = fmt[i].isUpper();
            out += h < 12 ? (upper ? QStringLiteral("AM") : QStringLiteral("am")) : (upper ? QStringLiteral("PM") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (StartsWithCI(fmt, i, QLatin1StringView("a/p"))) {
            const bool upper = fmt[i].isUpper();
            out += h < 12 ? (upper ? QStringLiteral("A") : QStringLiteral("a")) : (upper ? QStringLiteral("P") : QStringLiteral("p"));
            i += 3;
            continue;
        }
        if (StartsWithCI(fmt, i, QLatin1StringView("ampm"))) {
            out += h < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        switch (lc.toLatin1()) {
        case 'c':
            // 'c' prints the short date, plus the long time only when the value has a time part,
            // so a whole-day value prints the date alone.
            FormatInto(out, fs.ShortDateFormat, dt, depth + 1);
            if (std::fabs(dt - std::trunc(dt)) > 0) {
                out += QLatin1Char(' ');
                FormatInto(out, fs.LongTimeFormat, dt, depth + 1);
            }
            i += 1;
            afterHour = false;
            continue;
        case 'd': {
            // Runs of d: 1 and 2 give the day number, 3 and 4 the short and long day name (index 0
            // is Sunday, following DayOfWeek), 5 and 6 the short and long date formats. In a run
            // of 7, six are taken here and the seventh starts a new token.
            const int k = int(std::min<qsizetype>(run, 6));
            const int dow = DayOfWeek(dt) - 1;
            switch (k) {
            case 1: out += QString::number(d); break;
            case 2: out += Pad(d, 2); break;
            case 3: out += fs.ShortDayNames[dow]; break;
            case 4: out += fs.LongDayNames[dow]; break;
            case 5: FormatInto(out, fs.ShortDateFormat, dt, depth + 1); break;
            case 6: FormatInto(out, fs.LongDateFormat, dt, depth + 1); break;
            }
            i += k;
            afterHour = false;
            continue;
        }
        case 'm': {
            const int k = int(std::min<qsizetype>(run, 4));
            // Only m and mm become minutes after an hour; mmm after h is still a month name.
            if (afterHour && k <= 2) {
                out += k == 1 ? QString::number(mi) : Pad(mi, 2);
            } else {
                switch (k) {
                case 1: out += QString::number(mo); break;
                case 2: out += Pad(mo, 2); break;
                case 3: out += fs.ShortMonthNames[mo - 1]; break;
                case 4: out += fs.LongMonthNames[mo - 1]; break;
                }
            }
            i += k;
            afterHour = false;
            continue;
        }
        case 'y':
            // One or two y print the last two digits, and three or more print four. The whole run
            // is consumed, so yyyyy gives one four-digit year.
            if (run <= 2)
                out += Pad(y % 100, 2);
            else
                out += Pad(y, 4);
            i += run;
            afterHour = false;
            continue;
        case 'h': {
            const int k = int(std::min<qsizetype>(run, 2));
            int hh = h;
            if (twelveHour) {
                // On the 12-hour clock, 0 becomes 12 and 13 becomes 1.
                hh = h % 12;
                if (hh == 0)
                    hh = 12;
            }
            out += k == 1 ? QString::number(hh) : Pad(hh, 2);
            i += k;
            afterHour = true;
            continue;
        }
        case 'n': {
            const int k = int(std::min<qsizetype>(run, 2));
            out += k == 1 ? QString::number(mi) : Pad(mi, 2);
            i += k;
            afterHour = false;
            continue;
        }
        case 's': {
            const int k = int(std::min<qsizetype>(run, 2));
            out += k == 1 ? QString::number(s) : Pad(s, 2);
            i += k;
            afterHour = false;
            continue;
        }
        case 'z': {
            // z prints milliseconds unpadded and zzz pads them to three digits. A run of two takes
            // only one z, and the second then counts as its own token.
            const int k = run >= 3 ? 3 : 1;
            out += k == 1 ? QString::number(ms) : Pad(ms, 3);
            i += k;
            afterHour = false;
            continue;
        }
        case 't': {
            const int k = int(std::min<qsizetype>(run, 2));
            // t is the short time format and tt the long one.
            FormatInto(out, k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1);
            i += k;
            afterHour = false;
            continue;
        }
        // / and : stand for the locale's separators, not for the literal characters.
        case '/':
            out += fs.DateSeparator;
            ++i;
            continue;
        case ':':
            out += fs.TimeSeparator;
            ++i;
            continue;
        default:
            out += c;
            ++i;
            continue;
        }
    }
}

// Reads unsigned decimal numbers from `s` at `i`; false when there is none.
bool ReadUInt(const QString& s, qsizetype& i, int& value, int* digits = nullptr)
{
    const qsizetype start = i;
    Int64 v = 0;
    while (i < s.size() && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
        // Any value above 100000 fails at once, which keeps v from overflowing on a long run of
        // digits. The digit count lets callers tell 05 from 5.
        v = v * 10 + (s[i].unicode() - '0');
        if (v > 100000)
            return false;
        ++i;
    }
    if (digits)
        *digits = int(i - start);
    value = int(v);
    return i > start;
}

void SkipBlanks(const QString& s, qsizetype& i)
{
    // Only spaces are skipped; a tab stops the scan.
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
}

// Reads a date at `i` in the short date pattern's order.
bool ReadDate(const QString& s, qsizetype& i, TDateTime& value)
{
    const TFormatSettings& fs = FormatSettings();
    // The order of d, m and y comes from where each first appears in the short date pattern:
    // dd/mm/yyyy gives dmy and yyyy/mm/dd gives ymd. A pattern lacking any of the three falls back
    // to dmy.
    const QString order = [&] {
        QString o;
        for (QChar c : fs.ShortDateFormat.toLower()) {
            const char l = char(c.toLatin1());
            if ((l == 'd' || l == 'm' || l == 'y') && !o.contains(c))
                o += c;
        }
        return o.size() == 3 ? o : QStringLiteral("dmy");
    }();
    int nums[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    SkipBlanks(s, i);
    // Reads two or three numbers split by the date separator, with spaces allowed around it; no
    // separator is consumed after the third number.
    while (count < 3) {
        if (!ReadUInt(s, i, nums[count], &digits[count]))
            return false;
        ++count;
        SkipBlanks(s, i);
        if (i < s.size() && s[i] == fs.DateSeparator && count < 3) {
            ++i;
            SkipBlanks(s, i);
            continue;
        }
        break;
    }
    if (count < 2)
        return false;
    int y = 0, m = 0, d = 0;
    if (count == 2) {
        // Day and month in the pattern's order, this year.
        const QString dm = QString(order).remove(QLatin1Char('y'));
        // Example with order mdy: 3/14 gives month 3 and day 14.
        d = dm[0] == QLatin1Char('d') ? nums[0] : nums[1];
        m = dm[0] == QLatin1Char('d') ? nums[1] : nums[0];
        y = QDate::currentDate().year();
    } else {
        for (int k = 0; k < 3; ++k) {
            switch (order[k].toLatin1()) {
            case 'd': d = nums[k]; break;
            case 'm': m = nums[k]; break;
            default:
                y = nums[k];
                // A year written with one or two digits goes into the century window. The century
                // of the pivot is added, then 100 more when the result is below the pivot: with
                // pivot 1980, 85 gives 1985, and 05 gives 1905, which becomes 2005. A window of 0
                // only adds the current century.
                if (digits[k] <= 2) {
                    const int current = QDate::currentDate().year();
                    const int pivot = current - fs.TwoDigitYearCenturyWindow;
                    y += pivot / 100 * 100;
                    if (fs.TwoDigitYearCenturyWindow > 0 && y < pivot)
                        y += 100;
                }
            }
        }
    }
    // The ranges are checked before the Word casts so nothing wraps; TryEncodeDate then refuses
    // impossible days such as the 31st of a 30-day month.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    return TryEncodeDate(Word(y), Word(m), Word(d), value);
}

bool ReadTime(const QString& s, qsizetype& i, TDateTime& value)
{
    const TFormatSettings& fs = FormatSettings();
    int parts[3] = {0, 0, 0};
    int msec = 0;
    int count = 0;
    SkipBlanks(s, i);
    // Hours and minutes are required and seconds are optional; no spaces are allowed around the
    // time separator.
    while (count < 3) {
        if (!ReadUInt(s, i, parts[count]))
            return false;
        ++count;
        if (i < s.size() && s[i] == fs.TimeSeparator && count < 3) {
            ++i;
            continue;
        }
        break;
    }
    if (count < 2)
        return false;
    // Fractional seconds may follow only a full h:m:s and have at most three digits, scaled to
    // milliseconds: .5 gives 500 and .25 gives 250.
    if (count == 3 && i < s.size() && s[i] == fs.DecimalSeparator) {
        ++i;
        int digits = 0;
        if (!ReadUInt(s, i, msec, &digits) || digits > 3)
            return false;
        for (int k = digits; k < 3; ++k)
            msec *= 10;
    }
    SkipBlanks(s, i);
    int hour = parts[0];
    const QString rest = s.mid(i);
    // Tries the locale's marker first and then the English one, case-insensitively, and consumes
    // whichever matched.
    auto marker = [&](const QString& text, const char* fallback) {
        for (const QString& t : {text, QString::fromLatin1(fallback)})
            if (!t.isEmpty() && rest.startsWith(t, Qt::CaseInsensitive)) {
                i += t.size();
                return true;
            }
        return false;
    };
    // With a marker the hour must be 1..12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    // Without a marker the hour passes as read, and TryEncodeTime refuses 24 and above.
    if (marker(fs.TimeAMString, "AM")) {
        if (hour < 1 || hour > 12)
            return false;
        hour %= 12;
    } else if (marker(fs.TimePMString, "PM")) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + 12;
    }
    // The clamp to 65535 keeps a large value from wrapping into a valid-looking Word before
    // TryEncodeTime checks the ranges.
    return TryEncodeTime(Word(std::min(hour, 65535)), Word(std::min(parts[1], 65535)), Word(std::min(parts[2], 65535)), Word(msec), value);
}

bool AtEnd(const QString& s, qsizetype i)
{
    // i is a copy here, so skipping the trailing spaces leaves the caller's position alone.
    SkipBlanks(s, i);
    return i >= s.size();
}

} // namespace

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }
// Date is the whole-day part of Now, and Time its fraction.
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time()
{
    const TDateTime n = Now();
    return n - std::trunc(n);
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Result)
{
    // Years are limited to 1..9999, and QDate checks the month and the day, leap years included.
    if (Year < 1 || Year > 9999 || !QDate::isValid(Year, Month, Day))
        return false;
    Result = double(QDate(Year, Month, Day).toJulianDay() - BaseJulianDay());
    return true;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Result)
{
    // The limits are exclusive, so 23:59:59.999 is the last valid time. The result is a fraction
    // of a day: 12:00 gives 0.5.
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000)
        return false;
    Result = (((Hour * 60.0 + Min) * 60.0 + Sec) * 1000.0 + MSec) / double(kMSecsPerDay);
    return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day)
{
    TDateTime r;
    if (!TryEncodeDate(Year, Month, Day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec)
{
    TDateTime r;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

void DecodeDate(TDateTime DateTime, Word& Year, Word& Month, Word& Day)
{
    const QDate d = DateOf(DateTime);
    // A day count that QDate cannot show, or one before year 1, decodes as 0/0/0.
    if (!d.isValid() || d.year() < 1) {
        Year = Month = Day = 0;
        return;
    }
    Year = Word(d.year());
    Month = Word(d.month());
    Day = Word(d.day());
}

void DecodeTime(TDateTime DateTime, Word& Hour, Word& Min, Word& Sec, Word& MSec)
{
    Int64 days, ms;
    SplitDateTime(DateTime, days, ms);
    // Example: 45296789 ms gives 12:34:56.789.
    Hour = Word(ms / 3600000);
    Min = Word(ms / 60000 % 60);
    Sec = Word(ms / 1000 % 60);
    MSec = Word(ms % 1000);
}

Integer DayOfWeek(TDateTime DateTime)
{
    // Qt numbers Monday 1 to Sunday 7; % 7 + 1 makes Sunday 1 and Saturday 7.
    return DateOf(DateTime).dayOfWeek() % 7 + 1;
}

QString FormatDateTime(const QString& Fmt, TDateTime DateTime)
{
    QString out;
    // An empty format means 'c': the short date, with the time when there is one.
    FormatInto(out, Fmt.isEmpty() ? QStringLiteral("c") : Fmt, DateTime, 0);
    return out;
}

QString DateToStr(TDateTime DateTime) { return FormatDateTime(FormatSettings().ShortDateFormat, DateTime); }
QString TimeToStr(TDateTime DateTime) { return FormatDateTime(FormatSettings().LongTimeFormat, DateTime); }
QString DateTimeToStr(TDateTime DateTime) { return FormatDateTime(QStringLiteral("c"), DateTime); }

bool TryStrToDate(const QString& S, TDateTime& Value)
{
    qsizetype i = 0;
    TDateTime v;
    // The whole string must be read apart from trailing spaces, and Value is written only on
    // success.
    if (!ReadDate(S, i, v) || !AtEnd(S, i))
        return false;
    Value = v;
    return true;
}

bool TryStrToTime(const QString& S, TDateTime& Value)
{
    qsizetype i = 0;
    TDateTime v;
    if (!ReadTime(S, i, v) || !AtEnd(S, i))
        return false;
    Value = v;
    return true;
}

bool TryStrToDateTime(const QString& S, TDateTime& Value)
{
    qsizetype i = 0;
    TDateTime d = 0, t = 0;
    // Accepts a date alone or a date followed by a time. A string with no readable date is tried
    // as a time from its start, so 10:30 gives a time on day zero.
    if (ReadDate(S, i, d)) {
        if (AtEnd(S, i)) {
            Value = d;
            return true;
        }
        if (!ReadTime(S, i, t) || !AtEnd(S, i))
            return false;
        Value = d + t;
        return true;
    }
    return TryStrToTime(S, Value);
}

namespace {
TDateTime OrThrow(bool ok, TDateTime v, const QString& s, const char* what)
{
    // The message quotes the input and names what was expected, such as a date or a time.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(s, QString::fromLatin1(what)));
    return v;
}
} // namespace

TDateTime StrToDate(const QString& S)
{
    TDateTime v = 0;
    const bool ok = TryStrToDate(S, v);
    return OrThrow(ok, v, S, "date");
}

TDateTime StrToTime(const QString& S)
{
    TDateTime v = 0;
    const bool ok = TryStrToTime(S, v);
    return OrThrow(ok, v, S, "time");
}

TDateTime StrToDateTime(const QString& S)
{
    TDateTime v = 0;
    const bool ok = TryStrToDateTime(S, v);
    return OrThrow(ok, v, S, "date and time");
}

// ---------------------------------------------------------------------------
// Bytes of text files

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1
// control of the same value, as the system's converter does.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int AnsiByte(char16_t c)
{
    // Maps a UTF-16 unit to its Windows-1252 byte. ASCII and 0xA0..0xFF keep their value, the
    // 0x80..0x9F range is found by searching the table, and anything else answers -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == c)
            return 0x80 + k;
    return -1;
}

} // namespace

QString DecodeText(const QByteArray& Bytes, TTextEncoding* Found)
{
    auto report = [&](TTextEncoding e) {
        if (Found)
            *Found = e;
    };
    // A UTF-8 byte order mark is stripped and the rest is decoded as UTF-8.
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        report(TTextEncoding::UTF8);
        return QString::fromUtf8(Bytes.constData() + 3, Bytes.size() - 3);
    }
    // A UTF-16 mark chooses the byte order by its first byte.
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        const bool le = Bytes[0] == '\xFF';
        report(le ? TTextEncoding::UTF16LE : TTextEncoding::UTF16BE);
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // An odd last byte is no character and is dropped.
        const qsizetype len = (Bytes.size() - 2) / 2 * 2;
        return dec(QByteArrayView(Bytes.constData() + 2, len));
    }
    // With no mark the bytes are read as Windows-1252, one character per byte: 0x80..0x9F come
    // from the table and all others equal their byte value. UTF-8 without a mark is not detected.
    report(TTextEncoding::ANSI);
    QString r(Bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(Bytes[i]);
        r[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return r;
}

QByteArray EncodeText(const QString& S, TTextEncoding Encoding, bool WithBOM)
{
    QByteArray out;
    switch (Encoding) {
    // Characters with no Windows-1252 byte become '?', so this encoding can lose text; FitsAnsi
    // tells beforehand whether it would.
    case TTextEncoding::ANSI:
        out.reserve(S.size());
        for (QChar c : S) {
            const int b = AnsiByte(c.unicode());
            out += char(b < 0 ? '?' : b);
        }
        return out;
    case TTextEncoding::UTF8:
        // The byte order mark is written only when WithBOM asks for it.
        if (WithBOM)
            out = QByteArray("\xEF\xBB\xBF");
        return out + S.toUtf8();
    case TTextEncoding::UTF16LE:
    case TTextEncoding::UTF16BE: {
        const bool le = Encoding == TTextEncoding::UTF16LE;
        if (WithBOM)
            out = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        out.reserve(out.size() + S.size() * 2);
        // Each UTF-16 unit becomes two bytes in the chosen order, so a surrogate pair is written
        // as its two units.
        for (QChar c : S) {
            const char16_t u = c.unicode();
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            out += le ? lo : hi;
            out += le ? hi : lo;
        }
        return out;
    }
    }
    return out;
}

bool FitsAnsi(const QString& S)
{
    // True when every character has a Windows-1252 byte, so EncodeText with ANSI writes no '?' for
    // want of one; an empty string fits.
    for (QChar c : S)
        if (AnsiByte(c.unicode()) < 0)
            return false;
    return true;
}
