// Typed text entry of the dropdown edit: what each edit type lets the user
// type and how it formats the value, under English and European separators;
// prefix and suffix keys, the mouse, the clipboard and the change events.
#include "DropdownFixture.h"

#include "platform/Clipboard.h"

#include <limits>

namespace {

// Types Keys into the edit: "\b" is Backspace, "D" the locale's decimal
// separator, every other character itself.
void Type(TExCustomDropDown* dd, const QString& Keys)
{
    // Backspace is sent as VK_BACK with its control character, and the separator as key code 0
    // plus the locale's character, so the edit sees the separator only as typed text; every other
    // character goes through TypeText.
    for (QChar ch : Keys) {
        if (ch == u'\b')
            TestInput::PressKey(dd, VK_BACK, {}, QStringLiteral("\b"));
        else if (ch == u'D')
            TestInput::PressKey(dd, 0, {}, QString(FormatSettings().DecimalSeparator));
        else
            TestInput::TypeText(dd, QString(ch));
    }
}

// "D" and "T" stand for the locale's decimal and thousand separators.
QString Localised(QString Text)
{
    // Each case is written once and checked under both separator settings by substituting here, so
    // no case text may hold a capital D or T that is meant literally.
    Text.replace(u'D', FormatSettings().DecimalSeparator);
    Text.replace(u'T', FormatSettings().ThousandSeparator);
    return Text;
}

// One typing scenario: the edit gets Type, Precision, Signed and LengthLimit, is focused, is given
// Start, has its caret placed, then receives Keys; Expected is compared with Text(), the value
// without prefix or suffix.
struct TTypingCase {
    const char* Name;
    TDropDownEditType Type;
    SmallInt Precision;
    bool Signed;
    SmallInt LengthLimit;
    const char* Start;   // set with SetText, localised
    Integer Caret;       // -1: at the end
    const char* Keys;
    const char* Expected;  // localised
};

// An empty Start is formatted to zero before typing, so "12a3" on a numeric edit ends as "0123"
// and the float row with no keys reads 0D00. With LengthLimit 3, "123" becomes "123D00": caret 3
// sits before the separator, so a fourth integer digit is refused; caret 4 sits on the first
// decimal, so "5" overwrites it and gives "123D50".
const TTypingCase TypingCases[] = {
    {"numeric drops letters", etNumeric, 0, false, 0, "", -1, "12a3", "0123"},
    {"numeric refuses minus unsigned", etNumeric, 0, false, 0, "12", -1, "-", "12"},
    {"numeric sign toggles", etNumeric, 0, true, 0, "12", -1, "-", "-12"},
    {"numeric sign toggles back", etNumeric, 0, true, 0, "12", -1, "--", "12"},
    {"float empty is zero", etFloat, 2, false, 0, "", -1, "", "0D00"},
    {"float all decimals refuse more", etFloat, 2, false, 0, "1D23", -1, "4", "1D23"},
    {"float digit overwrites a decimal", etFloat, 2, false, 0, "1D23", 2, "9", "1D93"},
    {"float second separator refused", etFloat, 2, false, 0, "1D23", 1, "D", "1D23"},
    {"float letters dropped", etFloat, -1, false, 0, "", -1, "x", "0"},
    {"money groups thousands", etMoney, 0, false, 0, "", -1, "1234", "1T234"},
    {"money groups millions", etMoney, 0, false, 0, "", -1, "1234567", "1T234T567"},
    // Regrouped as typed: past a double's 15 digits and past 64 bits.
    {"money keeps seventeen digits", etMoney, 0, false, 0, "", -1, "12345678901234567", "12T345T678T901T234T567"},
    {"money keeps twenty nines", etMoney, 0, false, 0, "", -1, "99999999999999999999", "99T999T999T999T999T999T999"},
    {"money drops leading zeros", etMoney, 0, false, 0, "", -1, "0012345", "12T345"},
    {"length limit refuses an integer digit", etFloat, 2, false, 3, "123", 3, "4", "123D00"},
    {"length limit takes decimals", etFloat, 2, false, 3, "123", 4, "5", "123D50"},
    {"upper case", etUppercase, 0, false, 0, "", -1, "abC", "ABC"},
    {"lower case", etLowerCase, 0, false, 0, "", -1, "AbC", "abc"},
    {"mixed case", etMixedCase, 0, false, 0, "", -1, "hello world", "Hello World"},
    {"hex takes hex digits as typed", etHex, 0, false, 0, "", -1, "1fz", "01f"},
    {"alphanumeric", etAlphaNumeric, 0, false, 0, "", -1, "a-b 1", "ab1"},
    {"range separator after a number", etRange, 0, false, 0, "1-3,5", -1, ";7", "1-3,5;7"},
    {"range separator after a separator", etRange, 0, false, 0, "1-3,", -1, ",", "1-3,"},
    {"range separator at the start", etRange, 0, false, 0, "", -1, ",1", "1"},
};

} // namespace

// The bool parameter chooses the separators: true switches to comma decimal and dot thousands,
// false keeps the fixture's own, which the failure message calls English.
class TDropDownTyping : public TDropDownForm_, public ::testing::WithParamInterface<bool> {};

TEST_P(TDropDownTyping, EachEditTypeTakesWhatItAllows)
{
    if (GetParam())
        UseSeparators(u',', u'.');
    // A fresh dropdown per case, deleted at the end, so no edit type, precision or limit from one
    // case carries into the next.
    for (const TTypingCase& c : TypingCases) {
        TExCustomDropDown* dd = AddDropDown();
        dd->SetEditType(c.Type);
        dd->SetPrecision(c.Precision);
        dd->SetSigned(c.Signed);
        dd->SetLengthLimit(c.LengthLimit);
        dd->SetFocus();
        dd->SetText(Localised(QString::fromUtf8(c.Start)));
        // A caret of -1 means the end of the shown text; with no prefix or suffix set, WindowText
        // has the same length as the formatted value.
        dd->SetSelStart(c.Caret < 0 ? Integer(dd->WindowText().size()) : c.Caret);
        Type(dd, QString::fromUtf8(c.Keys));
        EXPECT_EQ(dd->Text(), Localised(QString::fromUtf8(c.Expected))) << c.Name << (GetParam() ? " (European)" : " (English)");
        delete dd;
    }
}

// Runs the whole table twice, once for false and once for true.
INSTANTIATE_TEST_SUITE_P(Separators, TDropDownTyping, ::testing::Bool());

// With "xy" as the alphabet, "z" is refused and the Backspace removes the last "x", leaving "xy".
TEST_F(TDropDownTyping, ValidCharsTakeOnlyTheirAlphabet)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetEditType(etValidChars);
    dd->SetValidChars(QStringLiteral("xy"));
    dd->SetFocus();
    Type(dd, QStringLiteral("xyzx\b"));
    EXPECT_EQ(dd->Text(), QStringLiteral("xy"));
}

TEST_F(TDropDownTyping, FormattingKeepsErrorTextAndUsesTheLocale)
{
    // "Error" is kept as typed rather than formatted to zero, even for a float edit.
    TExCustomDropDown* dd = AddDropDown();
    dd->SetEditType(etFloat);
    dd->SetPrecision(2);
    dd->SetText(QStringLiteral("Error"));
    EXPECT_EQ(dd->Text(), QStringLiteral("Error"));
    // From here the comma is the decimal separator, so "1234,5" parses as 1234.5 and money groups
    // it as "1.234,50".
    UseSeparators(u',', u'.');
    dd->SetText(QStringLiteral("1234,5"));
    EXPECT_EQ(dd->Text(), QStringLiteral("1234,50"));
    EXPECT_DOUBLE_EQ(dd->GetFloatValue(), 1234.5);
    dd->SetEditType(etMoney);
    dd->SetText(QStringLiteral("1234,5"));
    EXPECT_EQ(dd->Text(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(dd->GetFloatValue(), 1234.5);
    // A value that is no number becomes 0 when the type changes.
    dd->SetEditType(etString);
    dd->SetText(QStringLiteral("abc"));
    // Switching from string to numeric reformats the held "abc", which is no number, to "0"; hex
    // then shows "ff" in capitals and reads it as 255.
    dd->SetEditType(etNumeric);
    EXPECT_EQ(dd->Text(), QStringLiteral("0"));
    dd->SetEditType(etHex);
    dd->SetText(QStringLiteral("ff"));
    EXPECT_EQ(dd->Text(), QStringLiteral("FF"));
    EXPECT_DOUBLE_EQ(dd->GetFloatValue(), 255);
}

// 1e30 and infinity clamp to the largest signed 64-bit value, -1e30 to the smallest, NaN gives 0,
// -1 gives all sixteen Fs, and 4886718345 is 0x123456789, past 32 bits.
TEST_F(TDropDownTyping, HexValuesAreSixtyFourBitsBothWaysAndClamped)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetEditType(etHex);
    const struct {
        const char* name;
        double value;
        const char* text;
    } sets[] = {
        {"above the range", 1e30, "7FFFFFFFFFFFFFFF"},
        {"below the range", -1e30, "8000000000000000"},
        {"infinite", std::numeric_limits<double>::infinity(), "7FFFFFFFFFFFFFFF"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "0"},
        {"minus one", -1, "FFFFFFFFFFFFFFFF"},
        {"beyond 32 bits", 4886718345.0, "123456789"},
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.name);
        dd->SetFloatValue(c.value);
        EXPECT_EQ(dd->Text(), QString::fromLatin1(c.text));
        // What is written reads back to the same text.
        dd->SetFloatValue(dd->GetFloatValue());
        EXPECT_EQ(dd->Text(), QString::fromLatin1(c.text));
    }
    dd->SetText(QStringLiteral("123456789"));
    EXPECT_DOUBLE_EQ(dd->GetFloatValue(), 4886718345.0);
    // A negative integer written through SetIntValue reads back unchanged, matching the signed
    // reading above.
    dd->SetIntValue(-2);
    EXPECT_DOUBLE_EQ(dd->GetFloatValue(), -2);
}

TEST_F(TDropDownTyping, CaretKeysAndClicksStayBetweenPrefixAndSuffix)
{
    // The caret counts in WindowText "$12 kg": the value "12" spans positions 1 to 3, so End stops
    // at 3, Home at 1, and Right and Left cannot pass those bounds.
    TExCustomDropDown* dd = AddDropDown();
    dd->SetPrefix(QStringLiteral("$"));
    dd->SetSuffix(QStringLiteral(" kg"));
    dd->SetText(QStringLiteral("12"));
    EXPECT_EQ(dd->WindowText(), QStringLiteral("$12 kg"));
    EXPECT_EQ(dd->Text(), QStringLiteral("12"));
    dd->SetFocus();
    TestInput::PressKey(dd, VK_END);
    EXPECT_EQ(dd->SelStart(), 3);
    TestInput::PressKey(dd, VK_RIGHT);
    EXPECT_EQ(dd->SelStart(), 3);
    TestInput::PressKey(dd, VK_HOME);
    EXPECT_EQ(dd->SelStart(), 1);
    TestInput::PressKey(dd, VK_LEFT);
    EXPECT_EQ(dd->SelStart(), 1);
    // Backspace at the prefix deletes nothing; Delete at the suffix neither.
    TestInput::PressKey(dd, VK_BACK, {}, QStringLiteral("\b"));
    TestInput::PressKey(dd, VK_END);
    TestInput::PressKey(dd, VK_DELETE);
    EXPECT_EQ(dd->WindowText(), QStringLiteral("$12 kg"));
    // A click into the suffix puts the caret back behind the value.
    const Integer x = LOWORD(dd->Perform(EM_POSFROMCHAR, 5));
    TestInput::Click(dd, {x, 10});
    EXPECT_EQ(dd->SelStart(), 3);
    EXPECT_EQ(dd->SelLength(), 0);
    // Typing goes into the value.
    Type(dd, QStringLiteral("3"));
    EXPECT_EQ(dd->Text(), QStringLiteral("123"));
}

// The prefix and the suffix are taken off a raw text only where they stand.
TEST_F(TDropDownTyping, RawTextReadsBackWithoutPrefixAndSuffixOnlyWhereTheyStand)
{
    // Only a full prefix at the start and a full suffix at the end are removed: "Wh" is a partial
    // suffix and stays, while " kWh" alone leaves an empty value.
    struct TCase {
        const char* Prefix;
        const char* Suffix;
        const char* Raw;
        const char* Value;
    };
    const TCase cases[] = {
        {"", " kWh", "12", "12"},
        {"", " kWh", "12 kWh", "12"},
        {"", " kWh", "Wh", "Wh"},
        {"", " kWh", " kWh", ""},
        {"$", " kWh", "$12", "12"},
        {"$", " kWh", "12 kWh", "12"},
        {"$", " kWh", "$12 kWh", "12"},
    };
    TExCustomDropDown* dd = AddDropDown();
    // One dropdown is reused; prefix and suffix are set before each raw text so the stripping uses
    // the current pair.
    for (const TCase& c : cases) {
        dd->SetPrefix(QLatin1String(c.Prefix));
        dd->SetSuffix(QLatin1String(c.Suffix));
        dd->SetRawText(QLatin1String(c.Raw));
        EXPECT_EQ(dd->Text(), QLatin1String(c.Value)) << c.Prefix << "|" << c.Raw << "|" << c.Suffix;
    }
}

TEST_F(TDropDownTyping, PasteTakesOnlyWhatTheTypeAllows)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetEditType(etNumeric);
    dd->SetText(QStringLiteral("12345"));
    dd->SetFocus();
    // The caret is at 1; "abc" is refused entirely, yet the caret moves to 1 + 3 = 4.
    dd->SetSelStart(1);
    Clipboard()->SetAsText(QStringLiteral("abc"));
    dd->Perform(WM_PASTE);
    EXPECT_EQ(dd->Text(), QStringLiteral("12345"));
    // The caret goes to where the pasted text would have ended.
    EXPECT_EQ(dd->SelStart(), 4);
    dd->SetText(QStringLiteral("12"));
    Clipboard()->SetAsText(QStringLiteral("34"));
    dd->SetSelStart(2);
    // Ctrl+V arrives with character 22, the control code of V, and appends "34" at the caret.
    TestInput::PressKey(dd, 'V', ssCtrl, QString(QChar(22)));
    EXPECT_EQ(dd->Text(), QStringLiteral("1234"));
    // Copy takes the selected part of the value; the event may refuse it.
    QString offered;
    // The handler gets the selected value without prefix or suffix; setting allow to false keeps
    // the clipboard at "before".
    dd->OnClipboardCopy = [&](TObject*, QString& v, bool& allow) {
        offered = v;
        allow = false;
    };
    Clipboard()->SetAsText(QStringLiteral("before"));
    dd->SelectAll();
    dd->Perform(WM_COPY);
    EXPECT_EQ(offered, QStringLiteral("1234"));
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("before"));
}

TEST_F(TDropDownTyping, ReplacingTheWholeValueFiresNoChangeUntilBackspaceEmptiesIt)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetText(QStringLiteral("abc"));
    Integer changes = 0;
    dd->OnChange = [&](TObject*) { ++changes; };
    dd->SetFocus();
    dd->SelectAll();
    // Typing over a fully selected value fires no OnChange; the following "y" fires the first, and
    // a Backspace that empties the value fires again.
    Type(dd, QStringLiteral("x"));
    EXPECT_EQ(dd->Text(), QStringLiteral("x"));
    EXPECT_EQ(changes, 0);
    Type(dd, QStringLiteral("y"));
    EXPECT_EQ(changes, 1);
    dd->SelectAll();
    Type(dd, QStringLiteral("\b"));
    EXPECT_EQ(dd->Text(), QString());
    EXPECT_EQ(changes, 2);
    // A refused key swallows no later change.
    dd->SetEditType(etNumeric);
    dd->SelectAll();
    Type(dd, QStringLiteral("a5"));
    EXPECT_EQ(dd->Text(), QStringLiteral("5"));
}

TEST_F(TDropDownTyping, LeavingTheEditReformatsNumbers)
{
    TExCustomDropDown* dd = AddDropDown();
    // A second dropdown only gives the focus somewhere to go, so dd is left and reformats its
    // value.
    auto* other = new TExCustomDropDown(form);
    other->SetParent(form);
    other->SetTop(60);
    dd->SetEditType(etFloat);
    dd->SetPrecision(2);
    dd->SetFocus();
    // SetRawText skips formatting, so "3.5" stays unformatted until the edit loses focus and shows
    // "3.50".
    dd->SetRawText(QStringLiteral("3.5"));
    other->SetFocus();
    EXPECT_EQ(dd->Text(), QStringLiteral("3.50"));
    dd->SetFocus();
    dd->SetRawText(QString());
    other->SetFocus();
    EXPECT_EQ(dd->Text(), QStringLiteral("0.00"));
    // With null values allowed, an empty float edit stays empty on exit instead of becoming
    // "0.00".
    dd->SetAllowNumericNullValue(true);
    dd->SetFocus();
    dd->SetRawText(QString());
    other->SetFocus();
    EXPECT_EQ(dd->Text(), QString());
}
