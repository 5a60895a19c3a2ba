/*
 * Checks the string, number-formatting, date-time and byte-encoding helpers against fixed expected
 * texts. A fixture puts the process-wide format settings into a known invariant state before each
 * test and resets them after, so a test may change separators without affecting the next one. The
 * single test outside the fixture resets the settings itself at its end. Case tables are looped
 * over with the case streamed into the failure message, so a failing entry names itself.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

// Restores the process-wide format settings after each test.
class TextTest : public ::testing::Test {
protected:
    // Forcing the invariant settings makes the '.' decimal separator and the '/' day-month-year
    // dates the expectations rely on independent of the machine's locale.
    void SetUp() override { FormatSettings() = TFormatSettings::Invariant(); }
    // Without this reset, a test that sets a comma separator would change the results of every
    // later test in the process.
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(TextTest, TrimRemovesEveryCharacterUpToSpaceAtBothEnds)
{
    // Every character at or below U+0020 counts as blank, including control characters such as
    // \x01 and \x1f. Only the two ends are cut, so the inner \x1f and the space after it survive
    // because the right-hand cut stops at the last character above U+0020.
    const QString s = QString::fromUtf8("\t\r\n \x01 a b\x1f \x7f") + QChar(0x00A0);
    // DEL and the no-break space are above U+0020 and stay.
    EXPECT_EQ(Trim(s), QString::fromUtf8("a b\x1f \x7f") + QChar(0x00A0));
    // Leading \x01 and \x02 go as well as spaces; the trailing \x1f is blank too, which leaves
    // just "x".
    EXPECT_EQ(Trim(QStringLiteral("\x01\x02 x \x1f")), QStringLiteral("x"));
    EXPECT_EQ(TrimLeft(QStringLiteral("  x  ")), QStringLiteral("x  "));
    EXPECT_EQ(TrimRight(QStringLiteral("  x \t")), QStringLiteral("  x"));
    // Text made only of blanks trims to the empty string.
    EXPECT_EQ(Trim(QStringLiteral(" \t ")), QString());
}

TEST_F(TextTest, CaseChangesOnlyAsciiLettersUnlessAnsi)
{
    // Only a-z change here; every letter outside ASCII comes back as it went in.
    const QString s = QString::fromUtf8("abzAZ äöü ß é");
    EXPECT_EQ(UpperCase(s), QString::fromUtf8("ABZAZ äöü ß é"));
    EXPECT_EQ(LowerCase(QString::fromUtf8("ABZ ÄÖÜ")), QString::fromUtf8("abz ÄÖÜ"));
    // The first letter to change may stand anywhere; text without one stays.
    EXPECT_EQ(UpperCase(QStringLiteral("M3 x")), QStringLiteral("M3 X"));
    // The first letter to change, Z, is the last character, after an untouched digit.
    EXPECT_EQ(LowerCase(QStringLiteral("ab1Z")), QStringLiteral("ab1z"));
    EXPECT_EQ(UpperCase(QStringLiteral("AB 12")), QStringLiteral("AB 12"));
    EXPECT_EQ(UpperCase(QString()), QString());
    // The Ansi variants use full Unicode case mapping, so letters outside ASCII change too.
    EXPECT_EQ(AnsiUpperCase(QString::fromUtf8("äé")), QString::fromUtf8("ÄÉ"));
    EXPECT_TRUE(SameText(QStringLiteral("Hello"), QStringLiteral("hELLO")));
    // SameText folds only ASCII case, so two forms of a non-ASCII letter differ here, while
    // AnsiSameText on the next line treats them as equal.
    EXPECT_FALSE(SameText(QString::fromUtf8("Ä"), QString::fromUtf8("ä")));
    EXPECT_TRUE(AnsiSameText(QString::fromUtf8("Ä"), QString::fromUtf8("ä")));
    // CompareText ignores case, so "abc" against "ABD" is decided by c before d and the result is
    // negative.
    EXPECT_LT(CompareText(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
    // CompareStr is case-sensitive and compares character codes: 'a' is 0x61 and 'B' is 0x42, so
    // "a" sorts after "B".
    EXPECT_GT(CompareStr(QStringLiteral("a"), QStringLiteral("B")), 0);
}

TEST_F(TextTest, CaseBlindComparisonOrdersAsQtDoes)
{
    // Every pair in both orders: the sign is Qt's case-insensitive one.
    const QString texts[] = {
        QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("ab"), QStringLiteral("aB"),
        QStringLiteral("Item 00000123"), QStringLiteral("item 00000124"), QStringLiteral("_"), QStringLiteral("["),
        QStringLiteral("Z"), QStringLiteral("z"), QString::fromUtf8("\xc3\x84pfel"), QString::fromUtf8("\xc3\xa4PFEL"),
        QString::fromUtf8("apfel"), QString::fromUtf8("Stra\xc3\x9f" "e"), QString::fromUtf8("STRASSE"),
        QString::fromUtf8("\xce\xa9mega"), QString::fromUtf8("\xcf\x89MEGA"), QString::fromUtf8("\xd0\x96" "a"),
        QString::fromUtf8("x\xf0\x9d\x90\x80"), QString::fromUtf8("x\xf0\x9d\x90\x81"), QString::fromUtf8("x\xf0\x90\x90\x80"),
        QString::fromUtf8("x\xf0\x90\x90\xa8"), QString::fromUtf8("x\xef\xbf\xbd"), QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87"),
        QString::fromUtf8("\xe2\x84\xaa" "elvin"), QStringLiteral("kelvin"), QStringLiteral("Kelvim"),
    };
    // Only the sign has to match. For example, v = 5 gives (1) - (0) = 1, and v = -3 gives 0 - 1 =
    // -1, so the sizes of the two results may differ.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    // The outer and inner loops go over the same list, which covers both orders of each pair and
    // each text against itself. The list includes the null string and characters outside the basic
    // plane.
    for (const QString& s1 : texts)
        for (const QString& s2 : texts)
            EXPECT_EQ(sign(AnsiCompareText(s1, s2)), sign(s1.compare(s2, Qt::CaseInsensitive)))
                << qPrintable(s1) << " against " << qPrintable(s2);
}

TEST_F(TextTest, PositionsCountFromOne)
{
    // Positions count from one. In "STR18 = x" the characters S, T, R, 1, 8 and the space take
    // positions 1 to 6, so '=' is found at 7.
    EXPECT_EQ(Pos(QStringLiteral("="), QStringLiteral("STR18 = x")), 7);
    EXPECT_EQ(Pos(QStringLiteral("q"), QStringLiteral("abc")), 0);
    // An empty search text is never found and gives 0.
    EXPECT_EQ(Pos(QString(), QStringLiteral("abc")), 0);
    // The search starts at offset 2, which skips the leading 'a', so the match is the 'a' at 4.
    // Starting at 5, past the end, finds nothing.
    EXPECT_EQ(PosEx(QStringLiteral("a"), QStringLiteral("abca"), 2), 4);
    EXPECT_EQ(PosEx(QStringLiteral("a"), QStringLiteral("abca"), 5), 0);

    // Copy clamps a start index below 1 to 1, so both 0 and -5 read from 'a'. A count running past
    // the end is cut to what remains, for example 3,100 gives "cde". A start just past the end, or
    // a count of 0 or less, gives the empty string.
    struct { int index, count; const char* expected; } cases[] = {
        {1, 3, "abc"}, {2, 2, "bc"}, {0, 2, "ab"}, {-5, 1, "a"}, {5, 3, "e"}, {6, 1, ""}, {2, 0, ""}, {2, -1, ""}, {3, 100, "cde"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy(QStringLiteral("abcde"), c.index, c.count), QString::fromLatin1(c.expected)) << c.index << "," << c.count;

    QString s = QStringLiteral("abcdef");
    // Delete at 2 for 3 removes b, c and d from "abcdef", leaving "aef".
    Delete(s, 2, 3);
    EXPECT_EQ(s, QStringLiteral("aef"));
    // Unlike Copy, Delete does not clamp an index of 0: nothing is removed.
    Delete(s, 0, 1);
    EXPECT_EQ(s, QStringLiteral("aef"));
    // The inserted text is placed before position 2, so it lands between 'a' and 'e'.
    Insert(QStringLiteral("XY"), s, 2);
    EXPECT_EQ(s, QStringLiteral("aXYef"));
    // An insertion index past the end appends to the text.
    Insert(QStringLiteral("!"), s, 99);
    EXPECT_EQ(s, QStringLiteral("aXYef!"));
}

TEST_F(TextTest, IntegerTexts)
{
    // IntToStr takes 64-bit values; both the 32-bit minimum and the 64-bit maximum print in full.
    EXPECT_EQ(IntToStr(-2147483648LL), QStringLiteral("-2147483648"));
    EXPECT_EQ(IntToStr(9223372036854775807LL), QStringLiteral("9223372036854775807"));
    // The digit count is a minimum width: 255 is padded with zeros to 4 digits, and 0x1ABCDEF is
    // not cut to 2.
    EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
    EXPECT_EQ(IntToHex(0x1ABCDEF, 2), QStringLiteral("1ABCDEF"));
}

TEST_F(TextTest, GeneralFloatTexts)
{
    // FloatToStr keeps 15 significant digits. So 0.1+0.2 rounds to 0.3, 2/3 ends ...667, and
    // 123456789012345678 becomes 1.23456789012346E17. Fixed notation holds down to 0.0001 and up
    // to 15 integer digits; 1E-5 and 1E15, which has 16 digits, switch to an exponent with no plus
    // sign or leading zeros.
    const std::pair<long double, const char*> cases[] = {
        {0.042L, "0.042"},           {1230, "1230"},
        {-53412, "-53412"},          {0.1L + 0.2L, "0.3"},
        {0.0001L, "0.0001"},         {0.00001L, "1E-5"},
        {-1.5e-7L, "-1.5E-7"},       {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},             {123456789012345678.0L, "1.23456789012346E17"},
        {2.0L / 3, "0.666666666666667"}, {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStr(value), QString::fromLatin1(text)) << text;
    // Infinity and NaN have fixed spellings rather than digits.
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(FloatToStr(std::nanl("")), QStringLiteral("NAN"));
    // The decimal separator comes from the shared settings and also applies in exponent form.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(FloatToStr(0.042L), QStringLiteral("0,042"));
    EXPECT_EQ(FloatToStr(1.5e20L), QStringLiteral("1,5E20"));
}

TEST_F(TextTest, FormatSpecifiers)
{
    // The argument vector is built from int, double, C string and QString values, so TVarRec must
    // be constructible from each of them.
    struct Case { QString fmt; std::vector<TVarRec> args; QString expected; };
    const Case cases[] = {
        {QStringLiteral("Error row %d!!"), {12}, QStringLiteral("Error row 12!!")},
        {QStringLiteral("%s-%s"), {QStringLiteral("a"), "b"}, QStringLiteral("a-b")},
        {QStringLiteral("padding-left: %dpx; padding-right: %0:dpx;"), {4}, QStringLiteral("padding-left: 4px; padding-right: 4px;")},
        {QStringLiteral("%s%.8d"), {"StartHTML:", 97}, QStringLiteral("StartHTML:00000097")},
        {QStringLiteral("%.3d"), {-7}, QStringLiteral("-007")},
        {QStringLiteral("%x|%.4x|%X"), {255, 10, 48879}, QStringLiteral("FF|000A|BEEF")},
        {QStringLiteral("%x"), {-1}, QStringLiteral("FFFFFFFF")},
        {QStringLiteral("%u"), {-1}, QStringLiteral("4294967295")},
        {QStringLiteral("%.2f"), {3.14159}, QStringLiteral("3.14")},
        {QStringLiteral("%f"), {2.5}, QStringLiteral("2.50")},
        {QStringLiteral("%.0f"), {-0.4}, QStringLiteral("0")},
        {QStringLiteral("%.1f"), {-1.26}, QStringLiteral("-1.3")},
        {QStringLiteral("%n"), {1234567.891}, QStringLiteral("1,234,567.89")},
        {QStringLiteral("%e"), {1234.5}, QStringLiteral("1.23450000000000E+003")},
        {QStringLiteral("%.3e"), {-0.000123}, QStringLiteral("-1.23E-004")},
        {QStringLiteral("%g"), {0.5}, QStringLiteral("0.5")},
        {QStringLiteral("%g"), {1e20}, QStringLiteral("1E20")},
        {QStringLiteral("%g"), {1e-7}, QStringLiteral("1E-7")},
        {QStringLiteral("[%5d][%-5d][%5s][%.2s]"), {42, 42, "ab", "abcdef"}, QStringLiteral("[   42][42   ][   ab][ab]")},
        {QStringLiteral("[%*d][%-*.*f]"), {4, 7, 6, 1, 2.26}, QStringLiteral("[   7][2.3   ]")},
        {QStringLiteral("100%% %s"), {"done"}, QStringLiteral("100% done")},
        {QStringLiteral("%1:s %0:s %s"), {"a", "b"}, QStringLiteral("b a b")},
        {QStringLiteral("{\\f%d %s;}"), {0, "Arial"}, QStringLiteral("{\\f0 Arial;}")},
        {QStringLiteral("unused %d"), {1, 2, "x"}, QStringLiteral("unused 1")},
    };
    for (const Case& c : cases) {
        // Format takes an initializer list; rebuild one per arity.
        QString got;
        // A case with no arguments, or with more than five, fails the test at once, and the cases
        // after it are not run.
        switch (c.args.size()) {
        case 1: got = Format(c.fmt, {c.args[0]}); break;
        case 2: got = Format(c.fmt, {c.args[0], c.args[1]}); break;
        case 3: got = Format(c.fmt, {c.args[0], c.args[1], c.args[2]}); break;
        case 4: got = Format(c.fmt, {c.args[0], c.args[1], c.args[2], c.args[3]}); break;
        case 5: got = Format(c.fmt, {c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]}); break;
        // FAIL() returns from the test body, so the cases after this one are skipped.
        default: FAIL() << "arity";
        }
        // Examples from the table. %.3d pads to 3 digits after the sign (-7 gives -007). %x and %u
        // treat -1 as 32 bits. Plain %f gives 2 decimals, and %.0f of -0.4 drops the minus sign.
        // %e gives 15 significant digits and a signed 3-digit exponent, while its precision counts
        // significant digits (-1.23E-004). In "%1:s %0:s %s" the bare %s takes the argument after
        // the last index used, 0, so it prints "b". Unused extra arguments are ignored.
        EXPECT_EQ(got, c.expected) << c.fmt.toStdString();
    }
}

TEST_F(TextTest, FormatUsesTheDecimalAndThousandSeparators)
{
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ThousandSeparator = QLatin1Char('.');
    // Both %f and %g use the decimal separator from the settings.
    EXPECT_EQ(Format(QStringLiteral("%.2f"), {1.5}), QStringLiteral("1,50"));
    // %n groups the integer part in threes with the thousand separator, 9.876.543, and the
    // decimals follow the comma.
    EXPECT_EQ(Format(QStringLiteral("%n"), {-9876543.21}), QStringLiteral("-9.876.543,21"));
    EXPECT_EQ(Format(QStringLiteral("%g"), {0.25}), QStringLiteral("0,25"));
}

TEST_F(TextTest, FormatMismatchRaisesInsteadOfGuessing)
{
    // The call counts as bad only if it throws EConvertError with that message; a call that
    // returns normally, or throws something else, does not count.
    const auto bad = [](auto&& call) {
        try {
            call();
        } catch (const EConvertError& e) {
            return QString::fromStdString(e.what()).contains(QStringLiteral("invalid or incompatible"));
        }
        return false;
    };
    // The cases cover a missing argument, an argument of the wrong kind for its letter, an int
    // given to %f, an unknown letter, a lone trailing %, an index past the arguments, and a width
    // '*' given a string.
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%d"), {}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%d %d"), {1}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%d"), {"12"}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%s"), {12}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%f"), {12}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%x"), {1.5}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%q"), {1}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("50%"), {}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%5:d"), {1}); }));
    EXPECT_TRUE(bad([] { Format(QStringLiteral("%*d"), {"w", 1}); }));
}

TEST_F(TextTest, DateAndTimeRoundTrip)
{
    // Dates are day counts and the time is the fraction of a day, so adding the two values
    // combines a date with a time of day.
    const TDateTime d = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 42);
    // Day 0 is 30 December 1899, so 1 January 1900 falls two days later.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    Word y, m, dd, h, n, s, ms;
    DecodeDate(d, y, m, dd);
    DecodeTime(d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, dd, h, n, s, ms}), (std::vector<int>{2024, 2, 29, 13, 5, 9, 42}));
    // With Thursday as 5, the numbering runs from Sunday as 1.
    EXPECT_EQ(DayOfWeek(d), 5); // a Thursday
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);

    // After hh, "mm" means minutes, not months. Single d and m print without padding. "am/pm" and
    // "AMPM" switch the hour to the 12-hour clock, so 13 becomes 1. Quoted text is copied as
    // written. "ddddd", "c" and "tt" expand to the settings' short date and long time in the
    // invariant day/month/year order.
    struct { const char* fmt; const char* expected; } cases[] = {
        {"hh:nn", "13:05"},
        {"yyyy-mm-dd hh:mm:ss.zzz", "2024-02-29 13:05:09.042"},
        {"d/m/yy", "29/2/24"},
        {"ddd dddd mmm mmmm", "Thu Thursday Feb February"},
        {"h:nn am/pm", "1:05 pm"},
        {"h AMPM", "1 PM"},
        {"'d' \"m\" d", "d m 29"},
        {"ddddd", "29/02/2024"},
        {"c", "29/02/2024 13:05:09"},
        {"tt", "13:05:09"},
        // A letter repeated past its longest form starts over.
        {"hhh", "1313"},
        {"nnnnn", "05055"},
        {"yyyyyyy", "2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.fmt), d), QString::fromLatin1(c.expected)) << c.fmt;

    FormatSettings().DateSeparator = QLatin1Char('.');
    FormatSettings().ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    // The '/' in the short date format is replaced by the date separator, so the month comes first
    // and is joined with dots. StrToDate reads the same form back.
    EXPECT_EQ(DateToStr(d), QStringLiteral("02.29.2024"));
    EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("02.29.2024")), EncodeDate(2024, 2, 29));
}

TEST_F(TextTest, ReadingDatesAndTimes)
{
    TDateTime v = -1;
    // Surrounding spaces are allowed. The invariant settings put the day first, so 5/3 is 5 March.
    EXPECT_TRUE(TryStrToDate(QStringLiteral(" 5/3/2021 "), v));
    EXPECT_DOUBLE_EQ(v, EncodeDate(2021, 3, 5));
    EXPECT_TRUE(TryStrToTime(QStringLiteral("7:08"), v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(7, 8, 0, 0));
    // 12 am is hour 0, so 12:30:15 am becomes 00:30:15.
    EXPECT_TRUE(TryStrToTime(QStringLiteral("12:30:15 am"), v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(0, 30, 15, 0));
    // The digits after the dot are a fraction of a second: .5 is 500 ms.
    EXPECT_TRUE(TryStrToTime(QStringLiteral("1:02:03.5 PM"), v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(13, 2, 3, 500));
    EXPECT_TRUE(TryStrToDateTime(QStringLiteral("31/12/1999 23:59:59"), v));
    EXPECT_DOUBLE_EQ(v, EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 0));
    // A text holding only a time gives a date part of 0.
    EXPECT_TRUE(TryStrToDateTime(QStringLiteral("10:00"), v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(10, 0, 0, 0));

    // A two-digit year lands within the century window around this year.
    Word y, m, d;
    DecodeDate(Date(), y, m, d);
    // arg(y % 100, 2, 10, '0') writes this year's last two digits, zero-padded, as a two-digit
    // year.
    ASSERT_TRUE(TryStrToDate(QStringLiteral("1/1/%1").arg(y % 100, 2, 10, QLatin1Char('0')), v));
    Word y2;
    DecodeDate(v, y2, m, d);
    EXPECT_EQ(y2, y);

    // 123 is a marker: each failing parse must leave the output untouched.
    v = 123;
    // The bad texts include an empty text, 31 February, month 13, a lone number, too many parts,
    // trailing junk, hour 25, minute 60, 13 with pm, and letters.
    for (const char* bad : {"", "31/2/2020", "1/13/2020", "12", "1/2/3/4", "1/2/2020x", "25:00", "10:60", "13:00 pm", "a:b"}) {
        EXPECT_FALSE(TryStrToDateTime(QString::fromLatin1(bad), v)) << bad;
        EXPECT_DOUBLE_EQ(v, 123) << bad;
    }
    EXPECT_THROW(StrToDate(QStringLiteral("x")), EConvertError);
    EXPECT_THROW(StrToTime(QStringLiteral("x")), EConvertError);
}

TEST_F(TextTest, NowIsToday)
{
    const TDateTime before = Now();
    // Date() is the whole-day part of the current moment.
    EXPECT_DOUBLE_EQ(Date(), std::trunc(before));
    // Time() is only the fraction of a day, so it lies in [0, 1).
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
    EXPECT_GT(before, EncodeDate(2020, 1, 1));
}

TEST_F(TextTest, TextBytesByByteOrderMark)
{
    const QString sample = QString::fromUtf8("Grüße € ") + QChar(0x4E2D);
    struct { TTextEncoding enc; const char* bom; } cases[] = {
        {TTextEncoding::UTF8, "\xEF\xBB\xBF"},
        {TTextEncoding::UTF16LE, "\xFF\xFE"},
        {TTextEncoding::UTF16BE, "\xFE\xFF"},
    };
    // Each encoding is written with a byte-order mark, and DecodeText must recognise that mark and
    // report the encoding back.
    for (const auto& c : cases) {
        const QByteArray bytes = EncodeText(sample, c.enc, true);
        EXPECT_TRUE(bytes.startsWith(c.bom));
        // found starts at a different value so that the check after the decode proves DecodeText
        // wrote to it.
        TTextEncoding found = TTextEncoding::ANSI;
        EXPECT_EQ(DecodeText(bytes, &found), sample);
        EXPECT_EQ(found, c.enc);
    }
    // No mark: Windows-1252, where 0x80 is the euro sign and 0xFC is ü.
    TTextEncoding found = TTextEncoding::UTF8;
    // 0x81, which has no character in that page, comes back as U+0081.
    EXPECT_EQ(DecodeText(QByteArray("Gr\xFC\xDF" "e \x80\x81", 8), &found), QString::fromUtf8("Grüße €") + QChar(0x81));
    EXPECT_EQ(found, TTextEncoding::ANSI);
    // The mark is requested but ANSI has none, so no mark is written. A character that cannot be
    // written in the code page becomes '?'.
    EXPECT_EQ(EncodeText(QString::fromUtf8("ü€") + QChar(0x4E2D), TTextEncoding::ANSI, true), QByteArray("\xFC\x80?"));
    EXPECT_TRUE(FitsAnsi(QString::fromUtf8("Grüße €")));
    EXPECT_FALSE(FitsAnsi(QString(QChar(0x4E2D))));
    // An odd trailing byte of UTF-16 is no character.
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE" "A\0B", 5)), QStringLiteral("A"));
}

TEST(LocaleTest, RegionalDecimalSeparatorIsSettable)
{
    // This test is not part of the fixture, so it starts from whatever settings are in place and
    // resets them itself at its end.
    SetRegionalDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(RegionalDecimalSeparator(), QStringLiteral(","));
    EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(Format(QStringLiteral("%.1f"), {0.5}), QStringLiteral("0,5"));
    // Only the first three characters are kept: "abcd" is stored as "abc".
    SetRegionalDecimalSeparator(QStringLiteral("abcd"));
    EXPECT_EQ(RegionalDecimalSeparator(), QStringLiteral("abc"));
    SetRegionalDecimalSeparator(QString());
    EXPECT_EQ(RegionalDecimalSeparator(), QString());
    ResetFormatSettings();
    // After a reset the separator is the system's, not the invariant one.
    EXPECT_EQ(FormatSettings().DecimalSeparator, TFormatSettings::FromSystem().DecimalSeparator);
}

} // namespace
