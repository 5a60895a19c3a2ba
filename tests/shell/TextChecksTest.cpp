/*
 * Tests the text-checking helpers: integer reading in three notations and two widths, splitting
 * and converting IPv4 address text, KNX, OID and SNMP checks, the decimal separator, float reading
 * and the serial port list. Most tests are case tables run in a loop, with SCOPED_TRACE naming the
 * input. Each Try_ form is checked for its success flag, and the matching fallback form for its
 * value or the fallback. Tests that change process-wide state, the regional separator or the
 * serial device folder, restore it at their end.
 */
#include "shell/TextChecks.h"

#include "platform/Locale.h"
#include "platform/SerialPorts.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(IntegerReading, AcceptsOnlyTheWholeTextAsANumber)
{
    // ok tells whether the whole text is a number; value is checked only when ok is true.
    struct Case { const char* text; bool ok; Integer value; };
    // Leading spaces are skipped, but trailing spaces and tabs are not. $, 0x, 0X, x and X mark
    // hexadecimal, read as 32 unsigned bits, so $FFFFFFFF gives -1 and $80000000 gives INT32_MIN.
    // Extra leading zeros are fine, as 0x000000001 shows, but a ninth significant hex digit or a
    // decimal beyond the Integer range fails.
    const Case cases[] = {
        {"12", true, 12},           {"  12", true, 12},         {"+7", true, 7},
        {"-7", true, -7},           {"$FF", true, 255},         {"0x1f", true, 31},
        {"0X1F", true, 31},         {"x10", true, 16},          {"X10", true, 16},
        {"-$10", true, -16},        {"$FFFFFFFF", true, -1},    {"$80000000", true, INT32_MIN},
        {"0x000000001", true, 1},   {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},                       {"0", true, 0},
        {"007", true, 7},
        // failures
        {"", false, 0},             {"   ", false, 0},          {"12 ", false, 0},
        {"1.5", false, 0},          {"\t12", false, 0},         {"+", false, 0},
        {"$", false, 0},            {"0x", false, 0},           {"$1FFFFFFFF", false, 0},
        {"2147483648", false, 0},   {"-2147483649", false, 0},  {"99999999999999999999", false, 0},
        {"12a", false, 0},          {"- 1", false, 0},          {"+-1", false, 0},
        {"$G1", false, 0},          {"0b101", false, 0},        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no case expects, so the check on success shows the output was actually
        // written.
        Integer v = 12345;
        EXPECT_EQ(Try_Text_To_Int(QString::fromUtf8(c.text), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
        // Text_To_Int must agree: the parsed value on success, otherwise the fallback unchanged.
        EXPECT_EQ(Text_To_Int(QString::fromUtf8(c.text), -99), c.ok ? c.value : -99);
    }
    // Only ASCII digits count: full-width or Arabic-Indic digits do not.
    EXPECT_EQ(Text_To_Int(QString::fromUtf8("\xef\xbc\x91"), -1), -1);
    EXPECT_EQ(Text_To_Int(QString::fromUtf8("\xd9\xa1"), -1), -1);
}

TEST(IntegerReading, SixtyFourBitsTakeTheStorageNumbersAndAddresses)
{
    struct Case { const char* text; Int64 value; };
    // Decimals beyond 32 bits are read in full, and hex is read as 64 unsigned bits, so
    // 0xFFFFFFFFFFFFFFFF gives -1. $FFFFFFFF gives 4294967295 here rather than -1 as in the 32-bit
    // reading. Each failure yields the fallback -7.
    const Case cases[] = {
        {"4294967295", 4294967295LL},        {"4294967296", 4294967296LL},   {"-1", -1},
        {"$FFFFFFFF", 4294967295LL},         {"0xFFFFFFFFFFFFFFFF", -1},     {"$8000000000000000", INT64_MIN},
        {"9223372036854775807", INT64_MAX},  {"-9223372036854775808", INT64_MIN},
        {"  +12", 12},
        // failures read as the fallback
        {"9223372036854775808", -7},         {"$1FFFFFFFFFFFFFFFF", -7},     {"", -7},
        {"12 ", -7},                         {"0x", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text_To_Int64(QString::fromUtf8(c.text), -7), c.value);
    }
}

TEST(IntegerReading, TheDecimalReadingRefusesTheHexadecimalForms)
{
    struct Case { const char* text; bool ok; Integer value; };
    // Decimal only: any hex marker fails, with or without a sign. Leading spaces, a sign and
    // leading zeros are allowed, as +007 gives 7.
    const Case cases[] = {
        {"12", true, 12},           {"  -7", true, -7},         {"+007", true, 7},
        {"2147483647", true, INT32_MAX},                        {"-2147483648", true, INT32_MIN},
        {"$10", false, 0},          {"0x10", false, 0},         {"x10", false, 0},
        {"-$10", false, 0},         {"2147483648", false, 0},   {"12 ", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        Integer v = 0;
        EXPECT_EQ(Try_Decimal_To_Int(text, v), c.ok);
        EXPECT_EQ(Decimal_To_Int(text, -99), c.ok ? c.value : -99);
    }
    // The 64-bit decimal reading takes a value just past INT32_MAX and the full INT64_MIN, still
    // refusing hex markers.
    Int64 w = 0;
    EXPECT_TRUE(Try_Decimal_To_Int64(QStringLiteral("2147483648"), w));
    EXPECT_EQ(w, 2147483648LL);
    EXPECT_TRUE(Try_Decimal_To_Int64(QStringLiteral("-9223372036854775808"), w));
    EXPECT_EQ(w, INT64_MIN);
    EXPECT_FALSE(Try_Decimal_To_Int64(QStringLiteral("$FFFFFFFF"), w));
    EXPECT_FALSE(Try_Decimal_To_Int64(QStringLiteral("0x1"), w));
}

TEST(IntegerReading, TheDescriptionFileReadingTakesDecimalOr0xOnly)
{
    struct Case { const char* text; bool ok; Integer value; };
    // Only 0x or 0X marks hex here; $ and a bare x fail. A sign may precede 0x, so -0x10 gives
    // -16. 0xFFFFFFFF wraps to -1, while 0x100000000 fails for exceeding 32 bits.
    const Case cases[] = {
        {"12", true, 12},           {" -7", true, -7},          {"0x1F", true, 31},
        {"0XfF", true, 255},        {"0xFFFFFFFF", true, -1},   {"-0x10", true, -16},
        {"$10", false, 0},          {"x10", false, 0},          {"X10", false, 0},
        {"0x", false, 0},           {"0x1G", false, 0},         {"0x100000000", false, 0},
        {"12 ", false, 0},          {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        Integer v = 0;
        EXPECT_EQ(Try_Decimal_Or_0x_To_Int(text, v), c.ok);
        EXPECT_EQ(Decimal_Or_0x_To_Int(text, -99), c.ok ? c.value : -99);
    }
    Int64 w = 0;
    // At 64 bits the same 0xFFFFFFFF is read as its unsigned value 4294967295.
    EXPECT_TRUE(Try_Decimal_Or_0x_To_Int64(QStringLiteral("0xFFFFFFFF"), w));
    EXPECT_EQ(w, 4294967295LL);
    EXPECT_EQ(Decimal_Or_0x_To_Int64(QStringLiteral("-9223372036854775808"), 0), INT64_MIN);
    EXPECT_EQ(Decimal_Or_0x_To_Int64(QStringLiteral("$FF"), -5), -5);
}

TEST(SplitIpAddress, ChecksFourTrimmedParts)
{
    struct Case { const char* text; bool ok; };
    // Exactly four dot-separated parts, each trimmed and read as a number from 0 to 255. Hex parts
    // such as 0x10 and $10 pass, and surrounding tabs and newlines are trimmed away.
    const Case cases[] = {
        {" 192 . 168 . 1 . 10 ", true}, {"192.168.1", false},   {"192.168.1.10.5", false},
        {"192.168.001.010", true},      {"192.168..1", false},  {"256.1.1.1", false},
        {"0x10.0.0.1", true},           {"$10.0.0.1", true},    {"0.0.0.0", true},
        {"255.255.255.255", true},      {"1.2.3.-1", false},    {"", false},
        {"a.b.c.d", false},             {"\t10.0.0.1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString p1, p2, p3, p4;
        EXPECT_EQ(Split_IP_Address(QString::fromUtf8(c.text), p1, p2, p3, p4), c.ok);
    }
    QString p1, p2, p3, p4;
    ASSERT_TRUE(Split_IP_Address(" 192 . 168 . 1 . 10 ", p1, p2, p3, p4));
    EXPECT_EQ(QStringList({p1, p2, p3, p4}), QStringList({"192", "168", "1", "10"}));

    // The parts are handed out as they are found.
    p1 = p2 = p3 = p4 = "old";
    // With two parts only p1 is expected to be set, to 10; p2 to p4 keep old.
    EXPECT_FALSE(Split_IP_Address("10.20", p1, p2, p3, p4));
    EXPECT_EQ(QStringList({p1, p2, p3, p4}), QStringList({"10", "old", "old", "old"}));
    // With five parts the fourth output takes all the rest, 10.5, which is not a valid part.
    EXPECT_FALSE(Split_IP_Address("192.168.1.10.5", p1, p2, p3, p4));
    EXPECT_EQ(p4, "10.5");
}

TEST(IpTextToBytes, SetsEachByteAndReportsErrors)
{
    // error is the call's return, true on failure. b holds the expected bytes even then: in these
    // cases a part that reads sets its byte, and a failing part gives 0.
    struct Case { const char* text; bool error; Byte b[4]; };
    const Case cases[] = {
        {"10.0.0.1", false, {10, 0, 0, 1}},
        {"10.0.0", true, {10, 0, 0, 0}},        // third part empty, fourth "0"
        {"10 .0.0.1", true, {0, 0, 0, 1}},      // trailing blank on byte 1
        {" 10.0.0.1", false, {10, 0, 0, 1}},
        {"300.1.2.3", true, {0, 1, 2, 3}},
        {"1.2.3.4.5", true, {1, 2, 3, 0}},      // fourth part "4.5"
        {"$C0.$A8.1.1", false, {192, 168, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 marks a byte the call left untouched; every case expects all four bytes written.
        Byte b[4] = {99, 99, 99, 99};
        EXPECT_EQ(IP_Text_To_Bytes(QString::fromUtf8(c.text), b[0], b[1], b[2], b[3]), c.error);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b[i], c.b[i]) << "byte " << i + 1;
    }
    Byte b1 = 7, b2 = 8, b3 = 9, b4 = 10;
    // An empty text reports an error yet leaves the four bytes alone, checked here by their
    // unchanged sum of 34.
    EXPECT_TRUE(IP_Text_To_Bytes("", b1, b2, b3, b4));
    EXPECT_EQ(b1 + b2 + b3 + b4, 7 + 8 + 9 + 10);
}

TEST(ParseIpPort, ReadsAddressAndPort)
{
    // The address must pass the four-part check, and the trimmed text after the colon must be a
    // port from 0 to 65535. On any failure the four bytes and the port all come back as 0.
    struct Case { const char* text; bool ok; Byte b[4]; Word port; };
    const Case cases[] = {
        {"192.168.1.10:502", true, {192, 168, 1, 10}, 502},
        {"192.168.1.10: 80 ", true, {192, 168, 1, 10}, 80},
        {" 10 . 0 . 0 . 1 : 0", true, {10, 0, 0, 1}, 0},
        {"1.2.3.4:65535", true, {1, 2, 3, 4}, 65535},
        {"192.168.1.10", false, {0, 0, 0, 0}, 0},
        {"192.168.1.10:", false, {0, 0, 0, 0}, 0},
        {"192.168.1.10:65536", false, {0, 0, 0, 0}, 0},
        {"192.168.1.256:80", false, {0, 0, 0, 0}, 0},
        {"192.168.1:80", false, {0, 0, 0, 0}, 0},
        {"", false, {0, 0, 0, 0}, 0},
        {"1.2.3.4:-1", false, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at 9 shows that a failed parse resets the outputs to 0 rather than leaving
        // them.
        Byte b[4] = {9, 9, 9, 9};
        Word port = 9;
        EXPECT_EQ(Parse_IP_Port(QString::fromUtf8(c.text), b[0], b[1], b[2], b[3], port), c.ok);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b[i], c.b[i]) << "byte " << i + 1;
        EXPECT_EQ(port, c.port);
    }
}

TEST(HasNonAlnumChar, AsciiLettersAndDigitsOnly)
{
    // Only ASCII letters and digits pass. A space, an underscore or a non-ASCII letter gives true,
    // and the empty text gives false.
    EXPECT_FALSE(Has_Non_Alnum_Char("Device01"));
    EXPECT_FALSE(Has_Non_Alnum_Char(""));
    EXPECT_TRUE(Has_Non_Alnum_Char("Device 01"));
    EXPECT_TRUE(Has_Non_Alnum_Char("Dev_01"));
    EXPECT_TRUE(Has_Non_Alnum_Char(QString::fromUtf8("Ger\xc3\xa4t")));
}

TEST(CheckKnxAddress, GroupAndIndividualForms)
{
    struct Case { const char* text; bool group; bool allowZero; bool error; };
    // Group forms: three parts up to 31/7/255, two parts up to 31/2047, or one number up to 65535,
    // with all-zero forms errors even when zero is allowed. Individual forms: three parts up to
    // 15.15.255, area up to 15 with a second part up to 4095, or one number; 0.0.0 and 0.0 pass
    // only with allowZero, while a bare 0 always fails.
    const Case cases[] = {
        // group addresses
        {"31/7/255", true, true, false}, {"32/0/1", true, true, true},   {"0/0/0", true, true, true},
        {"0/0", true, true, true},       {"0/1", true, true, false},     {"31/2047", true, true, false},
        {"31/2048", true, true, true},   {"1/8/0", true, true, true},    {"1/2/3/4", true, true, true},
        {"1.2", true, true, true},       {"4660", true, true, false},    {"0", true, true, true},
        {"65536", true, true, true},     {"1 / 2 / 3", true, true, false}, {"a/1", true, true, true},
        // individual addresses
        {"15.15.255", false, true, false}, {"16.1.1", false, true, true},  {"1.16.1", false, true, true},
        {"1.1.256", false, true, true},    {"0.0.0", false, true, false},  {"0.0.0", false, false, true},
        {"1/1", false, true, true},        {"1.2.3.4", false, true, true}, {"65535", false, true, false},
        {"0", false, true, true},          {"1.1.20", false, false, false},
        // two-part individual addresses: area, then line and device together
        {"1.2", false, true, false},       {"15.4095", false, true, false}, {"a.b", false, true, true},
        {"16.1", false, true, true},       {"1.4096", false, true, true},   {"1.", false, true, true},
        {"0.0", false, true, false},       {"0.0", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.group ? " group" : " individual")
                                        << (c.allowZero ? " zero allowed" : ""));
        // Check_KNX_Address returns true for an error, so it is compared against error.
        EXPECT_EQ(Check_KNX_Address(QString::fromUtf8(c.text), c.group, c.allowZero), c.error);
    }
    // Is_KNX_Group_Address accepts the slash and single-number forms and rejects the dotted
    // individual form.
    EXPECT_TRUE(Is_KNX_Group_Address("1/2/3"));
    EXPECT_TRUE(Is_KNX_Group_Address("4660"));
    EXPECT_FALSE(Is_KNX_Group_Address("1.1.20"));
}

TEST(CheckOid, FirstFaultGivesTheCode)
{
    struct Case { QString text; Integer code; };
    // Check_OID gives 0 when valid, else the first fault: 1 for over 128 characters, 2 for a
    // character other than digit or dot (also empty text and a leading blank), 3 a leading dot, 4
    // a trailing dot, 5 an empty part, 6 a part above 4294967295. Length comes first, so 129 ones
    // give 1, while 128 ones give 6 as one oversize part.
    const Case cases[] = {
        {"1.3.6.1.2.1.1.1.0", 0},  {QString(129, u'1'), 1}, {QString(128, u'1'), 6},
        {"1.3.a", 2},              {".1.3", 3},              {"1.3.", 4},
        {"1..3", 5},               {"1.4294967296", 6},      {"1.4294967295", 0},
        {"", 2},                   {" 1.3", 2},              {".", 3},
        {"1." + QString(126, u'0'), 0},                    {"99999999999999999999.1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Check_OID(c.text), c.code);
    }
    // 128 characters of valid identifier pass; 129 do not.
    const QString ok128 = QStringLiteral("1.").repeated(63) + "11";
    ASSERT_EQ(ok128.size(), 128);
    EXPECT_EQ(Check_OID(ok128), 0);
    EXPECT_EQ(Check_OID(ok128 + "1"), 1);
}

TEST(SnmpSecurityLevel, Codes)
{
    // Case and outer blanks are ignored, as the first two show. An empty or blank text gives -1.
    EXPECT_EQ(SNMP_Security_Level_Code(" auth priv "), 3);
    EXPECT_EQ(SNMP_Security_Level_Code("Auth NoPriv"), 1);
    EXPECT_EQ(SNMP_Security_Level_Code("   "), -1);
    EXPECT_EQ(SNMP_Security_Level_Code(""), -1);
    EXPECT_EQ(SNMP_Security_Level_Code("AUTHPRIV"), 0);
    EXPECT_EQ(SNMP_Security_Level_Code("NOAUTH NOPRIV"), 0);
}

TEST(DecimalSeparator, FromTheRegionalSetting)
{
    // Only a regional setting starting with '.' gives '.'. Anything else, including empty, blank
    // or ';', gives ','.
    const struct { const char* regional; char expected; } cases[] = {
        {"", ','}, {".", '.'}, {",", ','}, {";", ','}, {".,x", '.'}, {" ", ','}};
    for (const auto& c : cases) {
        SetRegionalDecimalSeparator(QString::fromLatin1(c.regional));
        EXPECT_EQ(Get_Decimal_Separator(), QChar(c.expected)) << '"' << c.regional << '"';
    }
    // Restores the format settings so that later tests do not inherit the changed separator.
    ResetFormatSettings();
}

TEST(TextToFloat, EitherSeparatorIsTurnedIntoTheRegionalOne)
{
    struct Case { const char* text; bool ok; float value; };
    // Both '.' and ',' are taken as the decimal point, and an exponent and outer blanks are
    // allowed. A thousands group, an incomplete exponent, a float overflow such as 1e40, hex, inf
    // and nan fail, and v is then expected at 1.0.
    const Case cases[] = {
        {"3,5", true, 3.5f},    {"3.5", true, 3.5f},    {"-0.25", true, -0.25f}, {"+2", true, 2.0f},
        {"1e3", true, 1000.0f}, {"1,5E-2", true, 0.015f}, {" 7 ", true, 7.0f},   {".5", true, 0.5f},
        {"1.234,5", false, 1.0f}, {"abc", false, 1.0f},  {"", false, 1.0f},      {"1e", false, 1.0f},
        {"1e40", false, 1.0f},  {"1 000", false, 1.0f},  {"-", false, 1.0f},     {"0x10", false, 1.0f},
        {"inf", false, 1.0f},   {"nan", false, 1.0f},
    };
    // The separator the callers pass is the regional one; every setting must
    // work, also a region whose own separator is neither (Arabic U+066B).
    for (const char* regional : {".", ",", "\u066B"}) {
        SetRegionalDecimalSeparator(QString::fromUtf8(regional));
        const QChar sep = Get_Decimal_Separator();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " with regional " << regional);
            float v = -42.0f;
            // The same cases run under all three regional separators, so the result must not
            // depend on which one is set.
            EXPECT_EQ(Text_To_Float(QString::fromLatin1(c.text), sep, v), c.ok);
            EXPECT_FLOAT_EQ(v, c.value);
        }
    }
    ResetFormatSettings();
}

TEST(ComPortList, NumbersOfThePresentDevicesInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Empty files named like serial devices, created out of order; the list is expected in
    // ascending order.
    for (const char* name : {"ttyS2", "ttyS0", "ttyUSB11"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SetSerialDeviceFolder(dir.path());
    const std::unique_ptr<TStringList> ports = Get_COM_Port_List();
    // The device folder is reset before the assertions, so a failing check does not leave it
    // pointing at the temporary folder.
    SetSerialDeviceFolder("/dev");
    ASSERT_TRUE(ports);
    EXPECT_EQ(ports->CommaText(), "1,3,76");

    SetSerialDeviceFolder(dir.filePath("missing"));
    // A folder that does not exist gives an empty list, not a null pointer, since Count is called
    // directly.
    EXPECT_EQ(Get_COM_Port_List()->Count(), 0);
    SetSerialDeviceFolder("/dev");
}

} // namespace
