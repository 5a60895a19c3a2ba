/*
 * Parses and checks texts typed into fields: signed integers in decimal or hexadecimal sized to
 * their target, IPv4 addresses with or without a port, KNX addresses, SNMP object identifiers and
 * security levels, and decimal numbers with a chosen separator. All integer readers go through
 * Read_Integer via Read_As or Read_Or, and their THex argument decides which hexadecimal prefixes
 * count. The address checks keep a mixed convention: Split_IP_Address and Parse_IP_Port return
 * true on success, while IP_Text_To_Bytes and Check_KNX_Address return true on error.
 */
#include "shell/TextChecks.h"

#include "platform/Locale.h"
#include "platform/SerialPorts.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// The part of s before the first sep (all of s when there is none) and the
// part after it (empty when there is none).
QString Before(const QString& s, QChar sep)
{
    const qsizetype p = s.indexOf(sep);
    return p < 0 ? s : s.left(p);
}

QString After(const QString& s, QChar sep)
{
    const qsizetype p = s.indexOf(sep);
    return p < 0 ? QString() : s.mid(p + 1);
}

// Both bounds are inclusive.
bool InRange(Integer v, Integer lo, Integer hi)
{
    return v >= lo && v <= hi;
}

int HexDigit(QChar c)
{
    // Returns -1 for any character that is not a hexadecimal digit, which the caller treats as a
    // refusal.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads a decimal number written with the decimal separator sep: blanks
// around it, an optional sign, digits with at most one separator, and an
// optional exponent; no thousands separators.
bool ParseDecimal(const QString& text, QChar sep, double& result)
{
    const QString s = Trim(text);
    QByteArray c;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digit = [&](qsizetype k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    // c collects an ASCII copy for std::from_chars, with the separator turned into '.', so the
    // region's own separator never reaches the conversion.
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        c += char(s[i++].unicode());
    int digits = 0;
    while (digit(i)) {
        c += char(s[i++].unicode());
        ++digits;
    }
    if (i < n && s[i] == sep) {
        c += '.';
        ++i;
        while (digit(i)) {
            c += char(s[i++].unicode());
            ++digits;
        }
    }
    // Digits on either side of the separator count, so ".5" is taken but a lone sign or separator
    // is not.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            c += char(s[i++].unicode());
        // An exponent needs at least one digit: "1e" and "1e+" are refused.
        if (!digit(i))
            return false;
        while (digit(i))
            c += char(s[i++].unicode());
    }
    // Any character left over, such as a thousands separator or a second separator, refuses the
    // whole text.
    if (i != n)
        return false;
    // std::from_chars does not take a leading '+', so it is skipped. A value too large for a
    // double gives an error code and so false.
    const auto [end, ec] = std::from_chars(c.constData() + (c.startsWith('+') ? 1 : 0), c.constData() + c.size(), result);
    return ec == std::errc() && end == c.constData() + c.size();
}

} // namespace

namespace {

// Which hexadecimal prefixes a reading takes.
enum class THex { None, Only_0x, Any };

// The integer reading for a signed integer of Bits bits (32 or 64): decimal
// within the signed range, hexadecimal (after the prefixes Hex allows) as a
// bit pattern of that width.
bool Read_Integer(QStringView text, int Bits, qint64& value, THex Hex)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only leading blanks are skipped; a trailing blank is not a digit and refuses the text.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    // With THex::Any, "$", "x" or "X" alone introduce hexadecimal, as does "0x" below. The sign
    // comes before the prefix, so "-$1" is read but "$-1" is not.
    if (Hex == THex::Any && i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (Hex != THex::None && i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A text holding only blanks, a sign or a prefix has no digits and is refused.
    if (i >= n)
        return false;

    const quint64 mask = Bits >= 64 ? ~0ull : (1ull << Bits) - 1;
    if (hex) {
        quint64 pattern = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(text[i]);
            // A digit is refused once the pattern already uses the top four bits of the width, so
            // 32 bits take at most 8 significant hex digits; leading zeros are free.
            if (d < 0 || (pattern >> (Bits - 4)) != 0)
                return false;
            pattern = pattern * 16 + quint64(d);
        }
        // A minus negates the pattern in two's complement. With 32 bits, "$FFFFFFFF" and "-$1"
        // both become 0xFFFFFFFF and, sign-extended, -1.
        quint64 bits = (negative ? 0ull - pattern : pattern) & mask;
        // Sign-extend the pattern from its width.
        if (Bits < 64 && (bits >> (Bits - 1)) != 0)
            bits |= ~mask;
        value = qint64(bits);
        return true;
    }

    // For 32 bits the limit is 2147483648: "-2147483648" is taken, and "2147483648" is refused
    // below.
    const quint64 limit = (1ull << (Bits - 1));  // the magnitude of the lowest value
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        const quint64 d = u - u'0';
        // Checks magnitude*10+d <= limit before multiplying, so the unsigned sum never wraps.
        if (magnitude > (limit - d) / 10)
            return false;
        magnitude = magnitude * 10 + d;
    }
    if (!negative && magnitude > limit - 1)
        return false;
    // Negating in unsigned arithmetic keeps the lowest value, whose magnitude has no positive
    // counterpart, free of signed overflow.
    value = negative ? qint64(0ull - magnitude) : qint64(magnitude);
    return true;
}

// The reading into an integer of T's width; value is set only on success.
template <class T>
bool Read_As(QStringView text, T& value, THex Hex)
{
    qint64 v = 0;
    if (!Read_Integer(text, int(sizeof(T) * 8), v, Hex))
        return false;
    // Read_Integer already kept v within T's width, so the narrowing loses nothing.
    value = T(v);
    return true;
}

template <class T>
T Read_Or(QStringView text, T fallback, THex Hex)
{
    // On a failed reading v keeps fallback, because Read_As writes only on success.
    T v = fallback;
    Read_As(text, v, Hex);
    return v;
}

} // namespace

bool Try_Text_To_Int(const QString& text, Integer& value) { return Read_As(text, value, THex::Any); }
bool Try_Text_To_Int64(const QString& text, Int64& value) { return Read_As(text, value, THex::Any); }
Int64 Text_To_Int64(const QString& text, Int64 fallback) { return Read_Or(text, fallback, THex::Any); }
Integer Text_To_Int(QStringView text, Integer fallback) { return Read_Or(text, fallback, THex::Any); }
bool Try_Decimal_To_Int(const QString& text, Integer& value) { return Read_As(text, value, THex::None); }
bool Try_Decimal_To_Int64(const QString& text, Int64& value) { return Read_As(text, value, THex::None); }
Integer Decimal_To_Int(const QString& text, Integer fallback) { return Read_Or(text, fallback, THex::None); }
bool Try_Decimal_Or_0x_To_Int(const QString& text, Integer& value) { return Read_As(text, value, THex::Only_0x); }
Integer Decimal_Or_0x_To_Int(const QString& text, Integer fallback) { return Read_Or(text, fallback, THex::Only_0x); }
bool Try_Decimal_Or_0x_To_Int64(const QString& text, Int64& value) { return Read_As(text, value, THex::Only_0x); }
Int64 Decimal_Or_0x_To_Int64(const QString& text, Int64 fallback) { return Read_Or(text, fallback, THex::Only_0x); }

bool Split_IP_Address(const QString& text, QString& part1, QString& part2, QString& part3, QString& part4)
{
    // Takes the text apart at three dots. part4 gets everything after the third dot, so a fifth
    // part leaves a dot in it, which then fails as a number.
    QString s = Trim(text);
    QString* parts[3] = {&part1, &part2, &part3};
    for (QString* part : parts) {
        if (!s.contains(u'.'))
            return false;
        *part = Trim(Before(s, u'.'));
        s = Trim(After(s, u'.'));
    }
    part4 = s;
    // An empty or non-numeric part reads as the fallback 1000 and fails the range; true only when
    // all four parts are 0 .. 255.
    for (const QString* part : {&part1, &part2, &part3, &part4})
        if (!InRange(Text_To_Int(*part, 1000), 0, 255))
            return false;
    return true;
}

bool IP_Text_To_Bytes(const QString& text, Byte& b1, Byte& b2, Byte& b3, Byte& b4)
{
    // An empty text returns true and leaves all four bytes unchanged.
    if (text.isEmpty())
        return true;
    QString s = text;
    bool error = false;
    Byte* bytes[4] = {&b1, &b2, &b3, &b4};
    for (int i = 0; i < 4; ++i) {
        const qsizetype dot = s.indexOf(u'.');
        // A part with no dot after it reads as empty and so as an error. The fourth part is the
        // whole remaining text.
        const QString part = i == 3 ? s : (dot < 0 ? QString() : s.left(dot));
        const Integer v = Text_To_Int(part, -1);
        if (InRange(v, 0, 255)) {
            *bytes[i] = Byte(v);
        } else {
            *bytes[i] = 0;
            error = true;
        }
        if (dot >= 0)
            s = s.mid(dot + 1);
    }
    // True when any part was missing or outside 0 .. 255; those bytes are set to 0.
    return error;
}

bool Parse_IP_Port(const QString& text, Byte& b1, Byte& b2, Byte& b3, Byte& b4, Word& port)
{
    b1 = b2 = b3 = b4 = 0;
    port = 0;
    if (text.isEmpty())
        return false;
    // Taken apart in place: each part trimmed, up to its separator.
    Integer v[4] = {0, 0, 0, 0};
    QStringView s = text;
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = s.indexOf(u'.');
        if (dot < 0)
            return false;
        v[i] = Text_To_Int(TrimView(s.first(dot)), -1);
        s = TrimView(s.sliced(dot + 1));
        if (!InRange(v[i], 0, 255))
            return false;
    }
    const qsizetype colon = s.indexOf(u':');
    if (colon < 0)
        return false;
    v[3] = Text_To_Int(TrimView(s.first(colon)), -1);
    const Integer p = Text_To_Int(TrimView(s.sliced(colon + 1)), -1);
    if (!InRange(v[3], 0, 255) || !InRange(p, 0, 65535))
        return false;
    b1 = Byte(v[0]);
    b2 = Byte(v[1]);
    b3 = Byte(v[2]);
    b4 = Byte(v[3]);
    port = Word(p);
    return true;
}

bool Has_Non_Alnum_Char(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits count, so any accented letter is reported. An empty text
        // gives false.
        const bool alnum = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!alnum)
            return true;
    }
    return false;
}

bool Check_KNX_Address(const QString& text, bool group, bool allow_zero)
{
    // Group addresses are split at "/", individual ones at ".", and a text
    // holding the other kind's separator is never valid.
    const QChar sep = group ? u'/' : u'.';
    // True means the address is invalid.
    if (text.contains(group ? u'.' : u'/'))
        return true;
    if (!text.contains(sep))
        return !InRange(Text_To_Int(text, -1), 1, 65535);

    const Integer a = Text_To_Int(Trim(Before(text, sep)), -1);
    const QString rest = Trim(After(text, sep));

    if (!rest.contains(sep)) {
        // Two levels. Group: main/sub, 5 + 11 bits. Individual: area and
        // the line and device together, 4 + 12 bits.
        const Integer b = Text_To_Int(rest, -1);
        const bool inRange = group ? (InRange(a, 0, 31) && InRange(b, 0, 2047))
                                   : (InRange(a, 0, 15) && InRange(b, 0, 4095));
        if (!inRange)
            return true;
        const bool zero = a == 0 && b == 0;
        // An all-zero address is always invalid for a group, and valid for an individual one only
        // with allow_zero. For example, group "1/2/3" checks its three levels against 0 .. 31, 0
        // .. 7 and 0 .. 255 and is valid.
        return zero && (group || !allow_zero);
    }

    const QString c_text = Trim(After(rest, sep));
    // More than three levels are invalid.
    if (c_text.contains(sep))
        return true;
    const Integer b = Text_To_Int(Trim(Before(rest, sep)), -1);
    const Integer c = Text_To_Int(c_text, -1);
    const bool inRange = group ? (InRange(a, 0, 31) && InRange(b, 0, 7) && InRange(c, 0, 255))
                               : (InRange(a, 0, 15) && InRange(b, 0, 15) && InRange(c, 0, 255));
    if (!inRange)
        return true;
    const bool zero = a == 0 && b == 0 && c == 0;
    return zero && (group || !allow_zero);
}

bool Is_KNX_Group_Address(const QString& text)
{
    // Any text without a dot counts as a group address, a bare number included.
    return !text.contains(u'.');
}

Integer Check_OID(const QString& text)
{
    // The checks run in a fixed order, and each gives its own code: length above 128 is 1, an
    // empty text or a character other than a digit or '.' is 2, a leading dot 3, a trailing dot 4,
    // an empty component 5. The first failing check decides the code.
    if (text.size() > 128)
        return 1;
    if (text.isEmpty())
        return 2;
    for (const QChar c : text)
        if (c != u'.' && (c < u'0' || c > u'9'))
            return 2;
    if (text.front() == u'.')
        return 3;
    if (text.back() == u'.')
        return 4;
    if (text.contains(QStringLiteral("..")))
        return 5;
    quint64 component = 0;
    for (const QChar c : text) {
        if (c == u'.') {
            component = 0;
            continue;
        }
        component = component * 10 + quint64(c.unicode() - u'0');
        // A component above 4294967295 gives 6; it is reset at each dot. Zero means the text
        // passed.
        if (component > 4294967295ull)
            return 6;
    }
    return 0;
}

Integer SNMP_Security_Level_Code(const QString& text)
{
    // An empty or blank text gives -1. Only the two exact upper-case forms with one inner space
    // give 1 or 3; any other text gives 0.
    const QString u = Trim(UpperCase(text));
    if (u.isEmpty())
        return -1;
    if (u == QLatin1String("AUTH NOPRIV"))
        return 1;
    if (u == QLatin1String("AUTH PRIV"))
        return 3;
    return 0;
}

QChar Get_Decimal_Separator()
{
    const QString regional = RegionalDecimalSeparator();
    // Any separator other than '.' is treated as ',', including a missing one.
    if (regional.isEmpty())
        return u',';
    return regional[0] == u'.' ? u'.' : u',';
}

bool Text_To_Float(const QString& text, QChar separator, float& value)
{
    QString t = text;
    // Both '.' and ',' are taken as the separator: with ',' chosen, "1.5" becomes "1,5" and reads
    // as 1.5.
    if (separator == u'.')
        t.replace(u',', u'.');
    else
        t.replace(u'.', u',');
    // Read with the separator just put in, not with the region's own: a
    // region whose separator is neither (U+066B, say) would refuse them all.
    double d = 0;
    // Values beyond float range are refused rather than rounded to infinity.
    if (ParseDecimal(t, separator == u'.' ? u'.' : u',', d) && std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
        value = float(d);
        return true;
    }
    // On failure value is set to 1.0f, not left as it was.
    value = 1.0f;
    return false;
}

std::unique_ptr<TStringList> Get_COM_Port_List()
{
    // The caller owns the returned list; each entry is the decimal number of a port.
    auto list = std::make_unique<TStringList>();
    for (const Integer n : SerialPortNumbers())
        list->Add(IntToStr(n));
    return list;
}
