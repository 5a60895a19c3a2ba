// Cell-text routines: classification, conversions, escapes, numbers, dates,
// names, URLs and the HTML clipboard header.
#include "grid/ExUtil.h"

#include "platform/Locale.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

// Shared by ExtractLineKeepsOrDropsTheRest to put a Windows line break between two lines, which
// ExtractLine must treat as a single break.
const QString CRLF = QStringLiteral("\r\n");

// Separators set for one test and the system's restored afterwards.
class Separators {
public:
    // Writes all three separators into the shared FormatSettings that the routines under test
    // read; the date separator defaults to a slash, so tests that only set number separators still
    // parse dates against a known one.
    Separators(QChar thousand, QChar decimal, QChar date = QLatin1Char('/'))
    {
        FormatSettings().ThousandSeparator = thousand;
        FormatSettings().DecimalSeparator = decimal;
        FormatSettings().DateSeparator = date;
    }
    // Restores the settings through ResetFormatSettings when the object leaves scope, so a loop
    // that builds one per case starts each case from the system's values before setting its own.
    ~Separators() { ResetFormatSettings(); }
};

// Builds a QString from UTF-8 bytes so that literals holding accented, CJK or other non-ASCII
// characters keep them intact.
QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The same text can give different kinds depending on the flag: "<B>x</B>" gives 1 with the html
// flag set and 0 without it, while "=A1" gives 3 and "{\\" gives 2 with the flag off, so only the
// tag kind depends on it.
TEST(ExUtilText, TextKinds)
{
    struct Case { QString text; bool html; Integer kind; };
    // A '<' counts as a tag opener only when a letter or '/' follows it ("a<" and "< B" give 0,
    // "a</" and "<C" give 1). A leading prefix outranks tags ("=<B>" gives 3). A wide-encoded text
    // that holds a formula still gives 3, while other encoded texts and the bare "|\\" prefix give
    // 5.
    const Case cases[] = {
        {"", true, 0},
        {"plain", true, 0},
        {"=A1", false, 3},
        {"{\\rtf1}", true, 2},
        {"<B>x</B>", true, 1},
        {"<B>x</B>", false, 0},
        {"<b>x", true, 0},             // tags match in exact case only
        {"a<Cx", true, 1},
        {EncodeWideCellText("=SUM(A1)"), true, 3},
        {EncodeWideCellText(S("Grüße €")), true, 5},
        // Prefixes and tags cut short at either end of the text.
        {"=", true, 3},
        {"|", true, 0},
        {"{", true, 0},
        {"|\\", true, 5},
        {"{\\", false, 2},
        {"x\\", true, 0},
        {"<", true, 0},
        {"a<", true, 0},
        {"<C", true, 1},
        {"a</", true, 1},
        {"<<I", true, 1},
        {"< B", true, 0},
        {"=<B>", true, 3},
        {"{\\<B>", true, 2},
    };
    // The text goes into the failure message so that a failing row of the table can be told apart
    // from the others.
    for (const Case& c : cases)
        EXPECT_EQ(GetTextKind(c.text, c.html), c.kind) << c.text.toStdString();
}

// Only the decimal separator may split the digits: "3,5" with a comma decimal gives 1, while
// "1.5.5" and "1,2,3" give 2. A lone minus gives the same kind as "-12", but a leading plus or
// space gives 2. An exponent needs digits on both sides and may appear only once.
TEST(ExUtilText, NumericKindsFollowTheLocaleSeparators)
{
    struct Case { QString text; QChar thousand, decimal; Integer kind; };
    const QChar dot = QLatin1Char('.'), comma = QLatin1Char(',');
    const Case cases[] = {
        {"", comma, dot, 2},
        {"-12", comma, dot, 0},
        {"-", comma, dot, 0},
        {"1-2", comma, dot, 2},
        {"3,5", dot, comma, 1},
        {"1,2,3", dot, comma, 2},
        {"1e5", comma, dot, 5},
        {"-1e-5", comma, dot, 5},
        {"2.5E+3", comma, dot, 5},
        {"e5", comma, dot, 2},
        {"1e", comma, dot, 2},
        {"1e5e5", comma, dot, 2},
        {"+5", comma, dot, 2},
        {" 5", comma, dot, 2},
        {"1.000", dot, comma, 1},
        {"1.000.000", dot, comma, 1},
        {"1.00.000", dot, comma, 2},   // thousand separators too close
        {"1.5.5", comma, dot, 2},
        {"--5", comma, dot, 2},
    };
    // The Separators object is declared inside the loop body, so each case sets its own separators
    // and they are restored before the next case.
    for (const Case& c : cases) {
        Separators sep(c.thousand, c.decimal);
        EXPECT_EQ(NumericTextKind(c.text), c.kind) << c.text.toStdString();
    }
}

// A number text (what a cell paints as a number) against a plain number (what
// a column's float format applies to): where the two part.
TEST(ExUtilText, NumberAndPlainNumberTexts)
{
    // Spaces around the text are accepted by both checks (" -3.5 "), but a space between digits
    // ("1 000") or a trailing sign ("5-") fails both. A decimal separator at either end (".5",
    // "5.") is still a number.
    struct Case { QString text; QChar thousand, decimal; bool number, plain; };
    const QChar dot = QLatin1Char('.'), comma = QLatin1Char(',');
    const Case cases[] = {
        {"12", comma, dot, true, true},
        {" -3.5 ", comma, dot, true, true},
        {"3,5", dot, comma, true, true},
        {".5", comma, dot, true, true},
        {"5.", comma, dot, true, true},
        {"+7", comma, dot, false, true},       // a plus sign only in a plain number
        {"1,000", comma, dot, true, false},    // thousand separators only in a number
        {"1e5", comma, dot, true, false},
        {"-", comma, dot, true, false},        // a sign alone is no plain number
        {"", comma, dot, false, false},
        {"   ", comma, dot, false, false},
        {"1.5.5", comma, dot, false, false},
        {"--5", comma, dot, false, false},
        {"1 000", comma, dot, false, false},
        {"5-", comma, dot, false, false},
        {S("\u0663"), comma, dot, true, true}, // decimal digits of other scripts
        {S("\u00bd"), comma, dot, true, false}, // a fraction sign is no decimal digit
    };
    // Both checks run under the same separators, so any difference between them comes from the
    // checks themselves.
    for (const Case& c : cases) {
        Separators sep(c.thousand, c.decimal);
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text.toStdString();
        EXPECT_EQ(IsPlainNumber(c.text), c.plain) << c.text.toStdString();
    }
}

TEST(ExUtilText, ExtractNumber)
{
    // In "(1.234,5)" the parentheses become a leading minus, the dot thousand separators are
    // dropped and the comma decimal comes out as '.', giving "-1234.5". Text before or after the
    // number ("$ ", " kg") is skipped. A minus right after a letter still counts ("x-3"). Text
    // with no digit gives an empty result.
    struct Case { QString text; QChar thousand, decimal; QString number; };
    const QChar dot = QLatin1Char('.'), comma = QLatin1Char(',');
    const Case cases[] = {
        {"(1.234,5)", dot, comma, "-1234.5"},
        {"abc", comma, dot, ""},
        {" -7 kg", comma, dot, "-7"},
        {"", comma, dot, ""},
        {"$ 1,250.75", comma, dot, "1250.75"},
        {"EUR 5", comma, dot, "E"}, // "E" starts a number (exponent)
        {"x-3", comma, dot, "-3"},
    };
    for (const Case& c : cases) {
        Separators sep(c.thousand, c.decimal);
        EXPECT_EQ(ExtractNumber(c.text), c.number) << c.text.toStdString();
    }
}

TEST(ExUtilText, WideCellTextRoundTrip)
{
    // The NUL and U+FFFF check that both a zero and the largest 16-bit unit survive the
    // two-characters-per-unit encoding.
    const QString wide = S("A\u00e9\u20ac\u4e2d") + QChar(0) + QChar(0xFFFF);
    const QString enc = EncodeWideCellText(wide);
    // Each UTF-16 unit becomes two characters after the two-character "|\\" prefix: six units give
    // 2 + 12 = 14.
    ASSERT_EQ(enc.size(), 2 + 2 * wide.size());
    EXPECT_EQ(enc.left(2), QStringLiteral("|\\"));
    // The euro sign is unit 2 of the text, so its pair sits at 2 + 2*2 = 6 and 7, and 0x20AC
    // splits into 0x20 and then 0xAC.
    EXPECT_EQ(enc.at(6).unicode(), 0x20); // high byte of the euro sign first
    EXPECT_EQ(enc.at(7).unicode(), 0xAC);
    EXPECT_EQ(DecodeWideCellText(enc), wide);
    EXPECT_EQ(DecodeWideCellText(enc + QLatin1Char('x')), wide); // odd last character ignored
    // Text without the prefix is returned as it stands.
    EXPECT_EQ(DecodeWideCellText("plain"), QStringLiteral("plain"));
}

TEST(ExUtilText, LineBreakConversions)
{
    // Each case carries a name because the function object in it cannot be printed in the failure
    // message.
    struct Case { const char* name; QString in; std::function<QString(QString)> fn; QString out; };
    // Adapts a function that changes its argument in place into one that returns the changed copy,
    // so in-place and value-returning converters can share one table.
    auto inplace = [](void (*f)(QString&)) { return [f](QString s) { f(s); return s; }; };
    // NormalizeLineBreaks reads "\n\r" as two breaks (d\n\re gives an empty line).
    // EncodeLineBreaks turns CRLF, a lone LF and a lone CR alike into tab plus backspace, and NUL
    // into character 1, while a tab on its own is kept. CRToLF maps CR and LF separately, so CRLF
    // becomes two LFs. With false, DecodeLineBreaks keeps only the first line, even in text that
    // has no encoded breaks.
    const Case cases[] = {
        {"LineBreaksToHTML", "a\r\nb", LineBreaksToHTML, "a<br>\nb"},
        {"LineBreaksToHTML LF and CR alone", "a\nb\rc", LineBreaksToHTML, "a<br>\nb<br>\nc"},
        {"NormalizeLineBreaks", "a\nb\rc\r\nd\n\re", NormalizeLineBreaks, "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {"BackslashNToCR", "a\\nb\\n", BackslashNToCR, "a\rb\r"},
        {"CRToBackslashN", "a\r\nb", CRToBackslashN, "a\\nb"},
        {"QuoteCSVLines", "a\r\nb\nc", inplace(QuoteCSVLines), "\"a\x0b" "b\x0b" "c\""},
        {"CRLFToLF", "a\r\nb\rc", inplace(CRLFToLF), "a\nb\rc"},
        {"VTabToCRLF", "a\x0b" "b", inplace(VTabToCRLF), "a\r\nb"},
        {"LinesToTilde", "a\r\nb\rc\nd", inplace(LinesToTilde), "a~b~c~d"},
        {"TildeToLines", "a~b", inplace(TildeToLines), "a\r\nb"},
        {"TildeToLines caret", "^", inplace(TildeToLines), ""},
        {"EncodeLineBreaks", QString("a\r\nb") + QChar(0), EncodeLineBreaks, QString("a\t\bb") + QChar(1)},
        {"EncodeLineBreaks LF alone", "a\nb", EncodeLineBreaks, "a\t\bb"},
        {"EncodeLineBreaks CR alone", "a\rb", EncodeLineBreaks, "a\t\bb"},
        {"EncodeLineBreaks tab only", "a\tb", EncodeLineBreaks, "a\tb"},
        {"DecodeLineBreaks multi", QString("a\t\bb") + QChar(1), [](QString s) { return DecodeLineBreaks(s, true); },
         QString("a\r\nb") + QChar(0)},
        {"DecodeLineBreaks first line", "a\t\bb", [](QString s) { return DecodeLineBreaks(s, false); }, "a"},
        {"DecodeLineBreaks without 8", "one\r\ntwo", [](QString s) { return DecodeLineBreaks(s, false); }, "one"},
        {"RemoveCR", "a\r\nb\r", RemoveCR, "a\nb"},
        {"CRToLF", "a\r\nb", CRToLF, "a\n\nb"},
        {"DoubleQuoteChars", "say \"hi\"", DoubleQuoteChars, "say \"\"hi\"\""},
        {"UndoubleChar", "a''b'''c", [](QString s) { return UndoubleChar(QLatin1Char('\''), s); }, "a'b''c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.in), c.out) << c.name;

    // With true, CR, LF and CRLF each end one line: "a\r\nb\nc\rd" counts 4. With false the count
    // stays 1 whatever breaks the text holds.
    EXPECT_EQ(LineCount("a\rb\rc", true), 3);
    EXPECT_EQ(LineCount("a\r\nb\nc\rd", true), 4);
    EXPECT_EQ(LineCount("a\rb\rc", false), 1);
}

TEST(ExUtilText, ExtractLineKeepsOrDropsTheRest)
{
    // CRLF is one break, so what is left after the first call is "b", not "\nb".
    QString t = "a" + CRLF + "b";
    EXPECT_EQ(ExtractLine(t, true), QStringLiteral("a"));
    EXPECT_EQ(t, QStringLiteral("b"));
    // Taking the last line leaves the text empty.
    EXPECT_EQ(ExtractLine(t, true), QStringLiteral("b"));
    EXPECT_TRUE(t.isEmpty());

    // With false only the first line is returned, and the remaining lines are dropped as well.
    t = "a\rb\rc";
    EXPECT_EQ(ExtractLine(t, false), QStringLiteral("a"));
    EXPECT_TRUE(t.isEmpty());

    // A lone LF and a CRLF both end a line; the text after the last break stays behind.
    t = "a\nb\r\nc";
    EXPECT_EQ(ExtractLine(t, true), QStringLiteral("a"));
    EXPECT_EQ(ExtractLine(t, true), QStringLiteral("b"));
    EXPECT_EQ(t, QStringLiteral("c"));
}

TEST(ExUtilText, OemCodePageRoundTrip)
{
    QString t = S("Caffè ÄÖÜ ½ é");
    const QString original = t;
    StringToOem(t);
    // "è" is byte 0x8A in code page 850, kept as the Windows-1252 character of that byte.
    EXPECT_EQ(t.at(4), QChar(0x0160));
    // The ASCII characters before the first converted one pass through unchanged.
    EXPECT_EQ(t.left(4), QStringLiteral("Caff"));
    // Every character the code page holds maps back, so the round trip restores the original
    // exactly.
    OemToString(t);
    EXPECT_EQ(t, original);

    // A character the code page lacks becomes '?', which the reverse mapping cannot undo.
    QString missing = S("\u4e2d");
    StringToOem(missing);
    EXPECT_EQ(missing, QStringLiteral("?"));
}

TEST(ExUtilText, SearchAndQuotes)
{
    // Starts at 99 so the test can show which calls write the out parameter.
    Integer p = 99;
    // Positions are 1-based, and 0 means not found; CharPos reports the first match ('c' in "abcc"
    // is 3).
    EXPECT_EQ(CharPos(QLatin1Char('x'), "abc", p), 0);
    EXPECT_EQ(p, 99); // written only when found
    EXPECT_EQ(CharPos(QLatin1Char('c'), "abcc", p), 3);
    EXPECT_EQ(p, 3);
    // Unlike CharPos, VarPos also writes the out parameter on a miss, setting it to 0.
    EXPECT_EQ(VarPos("cd", "abcd", p), 3);
    EXPECT_EQ(VarPos("zz", "abcd", p), 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(PosIgnoreCase("WORLD", "Hello world"), 7);
    EXPECT_EQ(CountChar(QLatin1Char(';'), "a;b;;c"), 3);

    // Returns the first character from the set that lies outside double quotes, and writes its
    // 1-based position: ';' in "\"a,b\";c" is at 6. When nothing matches it returns QChar(0) and
    // sets the position to -1.
    EXPECT_EQ(FirstOfOutsideQuotes(",;", "\"a,b\";c", p), QLatin1Char(';'));
    EXPECT_EQ(p, 6);
    EXPECT_EQ(FirstOfOutsideQuotes(",", "\"a,b\"", p), QChar(0));
    EXPECT_EQ(p, -1);

    // The result is the 1-based position of the closing quote; "abc\"" gives 4.
    EXPECT_EQ(FindClosingQuote(QLatin1Char('"'), "abc\"", p), 4);      // a quote at the end
    EXPECT_EQ(FindClosingQuote(QLatin1Char('"'), "ab\"\"c\"d", p), 6); // a doubled quote is skipped
    EXPECT_EQ(p, 6);
    EXPECT_EQ(FindClosingQuote(QLatin1Char('"'), "abc", p), 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(CountClosingQuotes(QLatin1Char('"'), "a\"b\"c\""), 3);
    // The count is how often FindClosingQuote finds one, each search from
    // just after the last.
    for (const QString text : {"", "\"", "\"\"", "\"\"\"", "a\"\"b", "a\"\"\"b\"", "\"a\"", "x\"\"\"\"y\"z\"\"", "\"\"\"\"\"",
                               "a,\"b\"\"c\",d\"", "no quotes"}) {
        Integer count = 0, at = 0;
        // Because the position is 1-based, mid(at) drops everything up to and including the quote
        // just found, so the next search starts right after it.
        for (QString rest = text; FindClosingQuote(QLatin1Char('"'), rest, at) > 0; rest = rest.mid(at))
            ++count;
        EXPECT_EQ(CountClosingQuotes(QLatin1Char('"'), text), count) << text.toStdString();
    }

    // Returns the text before the first delimiter and keeps what follows it. With no delimiter it
    // returns an empty string and leaves the text as it was.
    QString t = "key=value=x";
    EXPECT_EQ(SplitOff(t, "="), QStringLiteral("key"));
    EXPECT_EQ(t, QStringLiteral("value=x"));
    t = "nodelim";
    EXPECT_TRUE(SplitOff(t, "=").isEmpty());
    EXPECT_EQ(t, QStringLiteral("nodelim"));

    TStringList l;
    l.Add("ab");
    l.Add("cd");
    // The strings are joined with no separator between them.
    EXPECT_EQ(ConcatStrings(&l), QStringLiteral("abcd"));
    QString pw = "secret";
    // Every character is replaced and the length stays the same.
    FillWithChar(pw, QLatin1Char('*'));
    EXPECT_EQ(pw, QStringLiteral("******"));

    // The upper limit applies only when it is greater than the lower one: with 10/10 or 10/0 a
    // large value passes through, while with 10/40 it is cut to 40. A value below a nonzero lower
    // limit is raised to that limit.
    EXPECT_EQ(LimitAutoSize(50, 10, 10), 50);
    EXPECT_EQ(LimitAutoSize(50, 10, 40), 40);
    EXPECT_EQ(LimitAutoSize(5, 10, 40), 10);
    EXPECT_EQ(LimitAutoSize(5, 0, 0), 5);
    EXPECT_EQ(LimitAutoSize(500, 10, 0), 500);
    // The rectangle's right edge counts as inside: x = 3 is in, x = 4 is out.
    EXPECT_TRUE(PointInGridRect(TRect(1, 1, 3, 3), 3, 1));
    EXPECT_FALSE(PointInGridRect(TRect(1, 1, 3, 3), 4, 1));
}

TEST(ExUtilText, CharacterClasses)
{
    // Dot thousands with a comma decimal make both separators count as number starts, and
    // LocaleDecimalSeparator returns the comma set here.
    Separators sep(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_TRUE(IsNumericChar(QLatin1Char('7')));
    EXPECT_TRUE(IsNumericChar(QChar(0x0663))); // Arabic-Indic three
    EXPECT_FALSE(IsNumericChar(QLatin1Char('a')));
    EXPECT_TRUE(IsNumberStartChar(QLatin1Char(',')));
    EXPECT_TRUE(IsNumberStartChar(QLatin1Char('.')));
    // A minus cannot start a number on its own, yet IsDigitOrMinus accepts it.
    EXPECT_FALSE(IsNumberStartChar(QLatin1Char('-')));
    EXPECT_TRUE(IsExponentFormChar(QLatin1Char('+')));
    EXPECT_TRUE(IsNumberBodyChar(QLatin1Char('E')));
    EXPECT_TRUE(IsDigitOrMinus(QLatin1Char('-')));
    // An apostrophe breaks words but an underscore does not, so "o'abc" splits into two words in
    // MixedCase.
    EXPECT_TRUE(IsWordBreakChar(QLatin1Char('\'')));
    EXPECT_FALSE(IsWordBreakChar(QLatin1Char('_')));
    EXPECT_EQ(LocaleDecimalSeparator(), QLatin1Char(','));
}

TEST(ExUtilText, DatesParseAndStep)
{
    // Two-digit years map as 99 to 1999, 25 to 2025 and 26 to 1926. '.' and '-' are accepted as
    // separators here just as '/' is.
    EXPECT_EQ(ParseDateMDY("12/31/99"), EncodeDate(1999, 12, 31));
    EXPECT_EQ(ParseDateMDY("1.2.25"), EncodeDate(2025, 1, 2));
    EXPECT_EQ(ParseDateMDY("1-2-26"), EncodeDate(1926, 1, 2));
    // A missing year or non-digit parts give 0 rather than an error; a month out of range (13)
    // throws instead.
    EXPECT_EQ(ParseDateMDY("12/31"), 0);
    EXPECT_EQ(ParseDateMDY("a/b/c"), 0);
    EXPECT_EQ(ParseDateDMY("31/12/99"), EncodeDate(1999, 12, 31));
    // A four-digit year stands as written.
    EXPECT_EQ(ParseDateDMY("2/1/2024"), EncodeDate(2024, 1, 2));
    EXPECT_THROW(ParseDateMDY("13/1/20"), EConvertError);

    {
        // Dates are checked against the slash separator set here; an empty leading part or an
        // empty middle part is rejected.
        Separators sep(QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'));
        EXPECT_TRUE(IsDateText("1/2/2024"));
        EXPECT_FALSE(IsDateText("/1/2"));
        EXPECT_FALSE(IsDateText("1//2"));
    }

    const TDateTime d = EncodeDate(2024, 1, 31);
    // The arguments are years, months, days, the start date and a plain step; exactly one nonzero
    // unit steps by that unit alone.
    EXPECT_EQ(IncDateStep(0, 0, 3, d, 99), d + 3);
    EXPECT_EQ(IncDateStep(1, 0, 0, d, 99), EncodeDate(2025, 1, 31));
    EXPECT_EQ(IncDateStep(0, 12, 0, EncodeDate(2024, 3, 5), 99), EncodeDate(2025, 3, 5));
    EXPECT_EQ(IncDateStep(0, 1, 1, d, 7), d + 7); // two units set: the plain step
    EXPECT_EQ(IncDateStep(0, 0, 0, d, 7), d + 7);
    // The day of the month is kept as it is, not clamped: January 31 plus two months is March 31.
    EXPECT_EQ(IncDateStep(0, 2, 0, d, 0), EncodeDate(2024, 3, 31));
    EXPECT_THROW(IncDateStep(0, 3, 0, d, 0), EConvertError); // no 31 April
}

TEST(ExUtilText, MixedCase)
{
    // Each word is capitalised after its text is lowered ("ABC" becomes "Abc"). The letter after
    // "Mc", after an apostrophe or after a hyphen is also capitalised, and roman numerals such as
    // II and III stay in capitals.
    struct Case { QString in, out; };
    const Case cases[] = {
        {"o'abc mcdef iii", "O'Abc McDef III"},
        {"ABC DEF II", "Abc Def II"},
        {"mcdonald", "McDonald"},
        {"jean-luc", "Jean-Luc"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToMixedCase(c.in), c.out) << c.in.toStdString();
}

TEST(ExUtilText, UrlsAndReferences)
{
    // The protocol may appear anywhere in the text, but the match is case-sensitive: "MAILTO:" is
    // not recognised.
    EXPECT_TRUE(IsURL("see http://x"));
    EXPECT_TRUE(IsURL("mailto:a@b"));
    EXPECT_FALSE(IsURL("MAILTO:a@b"));
    QString u = "http://host/p";
    StripURLProtocol(u);
    EXPECT_EQ(u, QStringLiteral("host/p"));
    u = "mailto:a@b";
    StripURLProtocol(u);
    EXPECT_EQ(u, QStringLiteral("a@b"));

    // The 'r' and 'c' are matched in any case, and both numbers are required. A failed parse
    // returns false.
    Integer col = -1, row = -1;
    EXPECT_TRUE(ParseRCReference("r12c3", col, row));
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 3);
    EXPECT_FALSE(ParseRCReference("RC3", col, row));
    EXPECT_FALSE(ParseRCReference("R1C", col, row));
    EXPECT_FALSE(ParseRCReference("X1C2", col, row));

    QString dest = "untouched";
    // The protocol is given in capitals yet matches lowercase text. The link ends before '?',
    // which follows the anchor as plain text.
    EXPECT_TRUE(LinkURLInText("a ftp://files/x?y", "FTP://", dest));
    EXPECT_EQ(dest, QStringLiteral("a <a href=\"ftp://files/x\">ftp://files/x</a>?y"));
    dest = "untouched";
    // When no URL is found the call returns false and the destination is left untouched.
    EXPECT_FALSE(LinkURLInText("a<b", "HTTP://", dest));
    EXPECT_EQ(dest, QStringLiteral("untouched"));
    EXPECT_TRUE(LinkURLInText("<Www.site.org>", "WWW.", dest));
    EXPECT_EQ(dest, QStringLiteral("&lt;<a href=\"Www.site.org\">Www.site.org</a>&gt;"));
}

TEST(ExUtilText, ClipboardHtmlHeaderOffsetsPointAtTheFragment)
{
    const QString fragment = "<table><tr><td>1</td></tr></table>";
    QString wrapped = fragment;
    WrapClipboardHTML(wrapped);
    // Offsets are written as eight zero-padded digits; the 97-character header ends where
    // StartHTML points, and the test checks that this is the "<!DOCTYPE".
    EXPECT_TRUE(wrapped.startsWith("Version:1.0\r\nStartHTML:00000097\r\nEndHTML:"));
    // Reads the eight digits that follow a label in the header.
    auto number = [&](const QString& label) {
        const qsizetype p = wrapped.indexOf(label) + label.size();
        return wrapped.mid(p, 8).toInt();
    };
    const int startHtml = number("StartHTML:"), endHtml = number("EndHTML:");
    const int startFrag = number("StartFragment:"), endFrag = number("EndFragment:");
    EXPECT_EQ(wrapped.mid(startHtml, 9), QStringLiteral("<!DOCTYPE"));
    // EndHTML equals the total length, so nothing follows the HTML part.
    EXPECT_EQ(endHtml, wrapped.size());
    EXPECT_EQ(wrapped.mid(startFrag, endFrag - startFrag), fragment);
    // Since the fragment lies exactly between its two offsets, this means StartFragment is at 274.
    EXPECT_EQ(endFrag, int(fragment.size()) + 274);
}
