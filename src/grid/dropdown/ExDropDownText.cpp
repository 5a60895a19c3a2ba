// The typed value of the dropdown edit: formatting by edit type, the
// character and key rules around prefix and suffix, the mouse caret rules,
// the clipboard, and the edit window's own typing and caret keys.
#include "grid/dropdown/ExDropDown.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grid/ExUtil.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

QChar Dec()
{
    return FormatSettings().DecimalSeparator;
}

QChar Thou()
{
    return FormatSettings().ThousandSeparator;
}

bool IsNumericType(TDropDownEditType t)
{
    return t == etNumeric || t == etFloat || t == etMoney;
}

bool IsRangeSeparator(QChar c)
{
    return c == u',' || c == u'-' || c == u';';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text with Delete's rule: Count characters from the 1-based Index; an
// index below 1 deletes nothing.
QString Deleted(QString S, Integer Index, Integer Count)
{
    // Index is 1-based and turned into QString's 0-based remove; an index past the end also
    // deletes nothing, and a Count running past the end is cut short by QString::remove.
    if (Index >= 1 && Index <= S.size() && Count > 0)
        S.remove(Index - 1, Count);
    return S;
}

// A character that is not a hex digit counts as 0, so a '-' in hex text adds nothing to the value.
Integer HexDigitValue(QChar c)
{
    if (IsDigit(c)) return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return 0;
}

// The hex edit's value in the width it is written with (IntToHex of a
// 64-bit value), so that a value set reads back the same.
Int64 HexToInt(const QString& S)
{
    // Summed in unsigned arithmetic, so sixteen digits wrap rather than overflow:
    // "FFFFFFFFFFFFFFFF" reads back as -1, and "1A" gives 1*16 + 10 = 26. After sixteen digits the
    // weight has wrapped to 0, so any higher digits add nothing.
    std::uint64_t v = 0, weight = 1;
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        v += std::uint64_t(HexDigitValue(S.at(i))) * weight;
        weight *= 16;
    }
    return Int64(v);
}

// X truncated into the 64-bit range, 0 for a NaN: the conversion of a
// double outside it is undefined.
Int64 TruncToInt64(double X)
{
    if (std::isnan(X))
        return 0;
    // 2^63 is exact as a double; every double below it truncates in range.
    constexpr double limit = 9223372036854775808.0;
    if (X >= limit)
        return std::numeric_limits<Int64>::max();
    // Exactly -2^63 is in range and falls through to the truncation below.
    if (X < -limit)
        return std::numeric_limits<Int64>::min();
    return Int64(std::trunc(X));
}

// The integer digits of a money value regrouped as text: no conversion
// through a double, so every typed digit stays. Leading zeros go, as a
// number's would; an integer part that is not all digits reads as 0.
QString MoneyIntegerPart(const QString& Digits, bool Grouped, QChar Separator)
{
    qsizetype first = 0;
    while (first < Digits.size() && Digits.at(first) == u'0')
        ++first;
    QString d = Digits.mid(first);
    // A string of zeros such as "000" is left empty here and so reads as "0".
    if (d.isEmpty() || !std::all_of(d.begin(), d.end(), [](QChar c) { return IsDigit(c); }))
        return QStringLiteral("0");
    if (!Grouped)
        return d;
    QString g;
    g.reserve(d.size() + d.size() / 3);
    for (qsizetype i = 0; i < d.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" gets one before index 1 (six left) and one before index 4 (three left), giving
        // "1,234,567".
        if (i > 0 && (d.size() - i) % 3 == 0)
            g += Separator;
        g += d.at(i);
    }
    return g;
}

QString NumberFormat(QChar Type, Integer Precision)
{
    // Builds a printf-style pattern: a negative precision gives "%g", and Type 'f' with precision
    // 2 gives "%.2f".
    return Precision < 0 ? QStringLiteral("%g") : QStringLiteral("%.") + QString::number(Precision) + Type;
}

} // namespace

// Sorts text into 0 (only digits and '-'), 1 (number-like with ',', '.', '-' and digits), 5 (hex
// digits that are not plain integer text) and 2 (anything else, including empty text). The
// characters for isFloat are literal, while the separator counts use the locale's.
Integer ClassifyText(const QString& Text)
{
    if (Text.isEmpty())
        return 2;
    const QChar dec = Dec(), thou = Thou();
    bool isInt = true, isFloat = true, isHex = true;
    Integer minus = 0, decimals = 0, lastThou = -1;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        const Integer k = Integer(i) + 1;
        if (!(c == u'-' || IsDigit(c)))
            isInt = false;
        if (!(c == u',' || c == u'-' || c == u'.' || IsDigit(c)))
            isFloat = false;
        if (c == thou) {
            // lastThou starts at -1, so a thousand separator at position 1 fails (1 - -1 = 2) and
            // one at position 2 passes; each later one must come at least three positions after
            // the one before.
            if (k - lastThou < 3)
                isFloat = false;
            lastThou = k;
        }
        if (!(c == u'-' || IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            isHex = false;
        if (c == u'-')
            ++minus;
        if (c == dec)
            ++decimals;
    }
    Integer result = 2;
    // Integer text wins over hex: "12" is 0 though it is also valid hex, and "1F" is 5. More than
    // one '-' or decimal separator, as in "1.2.3", forces 2 whatever came before.
    if (isHex && !isInt)
        result = 5;
    if (isInt)
        result = 0;
    else if (isFloat)
        result = 1;
    if (minus > 1 || decimals > 1)
        result = 2;
    return result;
}

double TextToFloat(QString Text)
{
    if (Text.contains(Thou()))
        Text.remove(Thou());
    Text = Text.trimmed();
    if (Dec() != u'.') {
        if (Text.contains(u'.'))
            return 0;
        Text.replace(Dec(), u'.');
    }
    bool ok = false;
    const double v = Text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// ------------------------------------------------------------ value and text

QString TExCustomDropDown::GetText() const
{
    // The prefix is stripped only while the window text still begins with it.
    QString t = WindowText();
    if (!FPrefix.isEmpty() && t.startsWith(FPrefix))
        t.remove(0, FPrefix.size());
    // A raw text set without the suffix keeps its end.
    if (!FSuffix.isEmpty() && t.endsWith(FSuffix))
        t.chop(FSuffix.size());
    return t;
}

void TExCustomDropDown::SetTextValue(const QString& Value)
{
    SetText(Value);
}

// Stores the value between prefix and suffix and records it as FOldText with the modified flag
// cleared. Empty numeric or hex text becomes "0". With a positive precision, float and money text
// is re-read through TextToFloat and reformatted, so for a float with precision 2, "3.14159"
// becomes "3.14". The text "Error" is kept as it stands.
void TExCustomDropDown::SetText(const QString& Value)
{
    QString v = Value;
    if (v.isEmpty() && (FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney || FEditType == etHex))
        v = QStringLiteral("0");
    if (FPrecision > 0 && !v.isEmpty() && v != QLatin1String("Error")) {
        if (FEditType == etMoney)
            v = Format(NumberFormat(u'n', FPrecision), {TextToFloat(v)});
        else if (FEditType == etFloat)
            v = Format(NumberFormat(u'f', FPrecision), {TextToFloat(v)});
    }
    if (FEditType == etHex)
        v = v.toUpper();
    TCustomMaskEdit::SetTextValue(FPrefix + v + FSuffix);
    FOldText = v;
    SetModified(false);
}

// Writes the window text exactly as given: no prefix or suffix is added, and FOldText and the
// modified flag are left alone.
void TExCustomDropDown::SetRawText(const QString& Value)
{
    TCustomMaskEdit::SetTextValue(Value);
}

void TExCustomDropDown::Change()
{
    // FBlockChange swallows one change notification and then clears itself, so the next change
    // goes through.
    if (FBlockChange) {
        FBlockChange = false;
        return;
    }
    TCustomMaskEdit::Change();
}

// Caret is a window position with the prefix counted. Unlike SetText, nothing is reformatted and
// FOldText and the modified flag stay as they are.
void TExCustomDropDown::SetValueText(const QString& Value, Integer Caret)
{
    TCustomMaskEdit::SetTextValue(FPrefix + Value + FSuffix);
    SetSelStart(Caret);
}

double TExCustomDropDown::GetFloatValue() const
{
    const QString v = GetText();
    switch (FEditType) {
    case etString: {
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    case etNumeric:
    case etFloat:
        if (v.isEmpty() || v == QLatin1String("Error") || v == QLatin1String("-"))
            return 0;
        return TextToFloat(v);
    case etMoney: {
        if (v.isEmpty())
            return 0;
        QString s = v;
        // Separators are stripped and a trailing decimal separator is dropped, so "1,234." reads
        // as 1234. A lone "-" reads as 0.
        s.remove(Thou());
        if (s.endsWith(Dec()))
            s.chop(1);
        if (s.isEmpty() || s == QLatin1String("-"))
            return 0;
        return TextToFloat(s);
    }
    case etHex:
        // The hex text is read as a 64-bit value and widened to a double: "FF" gives 255.
        return v.isEmpty() ? 0 : HexToInt(v);
    default:
        return 0;
    }
}

void TExCustomDropDown::SetFloatValue(double X)
{
    switch (FEditType) {
    case etString:
    // SetText clears the modified flag, so it is set again after the switch. For float and money,
    // SetText reformats once more when the precision is positive.
    case etFloat: SetText(Format(NumberFormat(u'f', FPrecision), {X})); break;
    case etNumeric: SetText(Format(NumberFormat(u'n', FPrecision), {X})); break;
    case etMoney:
        // Money is first written with a fixed pattern, and then FormatMoney regroups its integer
        // digits.
        SetText(Format(NumberFormat(u'f', FPrecision), {X}));
        FormatMoney();
        break;
    // The double is truncated to 64 bits before it is written as hex.
    case etHex: SetText(IntToHex(TruncToInt64(X), 0)); break;
    default: break;
    }
    SetModified(true);
}

void TExCustomDropDown::SetIntValue(Integer N)
{
    // String and the other text types fall to default, so they ignore an integer value.
    switch (FEditType) {
    case etNumeric:
    case etFloat: SetText(IntToStr(N)); break;
    case etMoney:
        SetText(IntToStr(N));
        FormatMoney();
        break;
    case etHex: SetText(IntToHex(N, 0)); break;
    default: break;
    }
    SetModified(true);
}

void TExCustomDropDown::FormatMoney()
{
    // Regroups the money text in place, keeping the sign and the fraction exactly as typed. The
    // caret moves by the change in length: with "1234" and the caret at its end, "1,234" is one
    // character longer, so the caret moves one right and stays at the end.
    QString v = GetText();
    if (v.isEmpty())
        return;
    const Integer l0 = Integer(v.size());
    const Integer c = SelStart();
    QString sign;
    if (v.startsWith(u'-')) {
        sign = QStringLiteral("-");
        v.remove(0, 1);
    }
    const qsizetype d = v.indexOf(Dec());
    // The fraction is kept from the separator onward, at most 255 characters.
    const QString frac = d >= 0 ? v.mid(d, 255) : QString();
    QString digits = d >= 0 ? v.left(d) : v;
    digits.remove(Thou());
    const QString g = MoneyIntegerPart(digits, FAutoThousandSeparator, Thou());
    const SmallInt precision = FPrecision;
    // The precision is held at zero while the base setter runs, and restored after.
    FPrecision = 0;
    const QString value = sign + g + frac;
    // FBlockChange is set only when the text will actually differ, so exactly one resulting change
    // notification is swallowed. It is cleared right after, in case the write raised none.
    FBlockChange = GetText() != value;
    TCustomMaskEdit::SetTextValue(FPrefix + value + FSuffix);
    FBlockChange = false;
    FPrecision = precision;
    SetSelStart(std::max(0, c + Integer(value.size()) - l0));
}

void TExCustomDropDown::SetEditType(TDropDownEditType Value)
{
    if (Value == FEditType)
        return;
    FEditType = Value;
    // Password typing shows '*' and turns undo off, and the window is recreated for the new style.
    if (Value == etPassword) {
        SetPasswordChar(u'*');
        FCanUndo = false;
        RecreateWnd();
    } else {
        SetPasswordChar(QChar());
    }
    // The current text must suit the new type, or the value resets to 0. Numeric needs integer
    // text, float and money take integer or float text, and hex takes integer or hex text.
    const Integer kind = ClassifyText(GetText());
    if (Value == etNumeric && kind != 0)
        SetIntValue(0);
    else if ((Value == etFloat || Value == etMoney) && kind != 0 && kind != 1)
        SetFloatValue(0);
    else if (Value == etHex && kind != 0 && kind != 5)
        SetIntValue(0);
    // At design time, a float edit with precision 0 starts with two decimals.
    if (HasState(csDesigning) && Value == etFloat && FPrecision == 0)
        FPrecision = 2;
}

void TExCustomDropDown::SetPrecision(SmallInt Value)
{
    if (Value == FPrecision)
        return;
    // Precision applies only to string, float and money edits; for other types the call does
    // nothing.
    if (FEditType != etString && FEditType != etFloat && FEditType != etMoney)
        return;
    FPrecision = Value;
    // Text that is not number-like resets to 0. Otherwise the value is written again, so it takes
    // the new number of decimals. Both paths go through SetFloatValue, which marks the edit
    // modified.
    const Integer kind = ClassifyText(GetText());
    if (kind != 0 && kind != 1)
        SetFloatValue(0);
    else
        SetFloatValue(GetFloatValue());
}

void TExCustomDropDown::SelectAll()
{
    // Selects only the value, between the prefix and the suffix: with prefix "$" and value
    // "12.50", the anchor is 1 and the caret is 6.
    SetCaret(Integer(FPrefix.size()), Integer(FPrefix.size() + GetText().size()));
}

void TExCustomDropDown::SelectAfterDecimal()
{
    // The caret goes just after the decimal separator, or to the start of the value when there is
    // none. The position is a window position, with the prefix counted.
    const qsizetype d = GetText().indexOf(Dec());
    SetSelStart(Integer(FPrefix.size() + (d >= 0 ? d + 1 : 0)));
}

void TExCustomDropDown::SelectBeforeDecimal()
{
    const qsizetype d = GetText().indexOf(Dec());
    SetSelStart(Integer(FPrefix.size() + (d >= 0 ? d : 0)));
}

void TExCustomDropDown::SetModified(bool Value)
{
    // Ignored while loading, when the editor is disabled and when read-only, so FIsModified keeps
    // in step with the base flag.
    if (HasState(csLoading) || !FEditorEnabled || ReadOnly())
        return;
    TCustomMaskEdit::SetModified(Value);
    FIsModified = Value;
}

// ------------------------------------------------------------ helpers of the rules

bool TExCustomDropDown::IsSignKey(QChar Ch) const
{
    // '-' counts as a sign key only in a signed numeric, float or money edit.
    return Ch == u'-' && FSigned && IsNumericType(FEditType);
}

// Gives the number of integer digits plus one. For "-1,234.5" the ',' goes, the separator sits at
// index 5 giving 6, and the sign takes one off for 5, that is 4 digits + 1. Against FLengthLimit,
// typing stops once the digits reach the limit.
Integer TExCustomDropDown::GetIntegerPartLength(QString S) const
{
    S.remove(Thou());
    const qsizetype d = S.indexOf(Dec());
    Integer n = d >= 0 ? Integer(d) + 1 : Integer(S.size()) + 1;
    if (FSigned && IsNumericType(FEditType) && S.contains(u'-'))
        --n;
    return n;
}

// Gives the 1-based window position of the decimal separator. So a 0-based SelStart below it means
// the caret is at or before the separator. Without a separator the result lies one past the whole
// window text.
Integer TExCustomDropDown::GetDecimalPos() const
{
    const QString v = GetText();
    const qsizetype d = v.indexOf(Dec());
    if (d >= 0)
        return Integer(d + 1 + FPrefix.size());
    return Integer(FPrefix.size() + v.size() + FSuffix.size()) + 1;
}

// True when the caret stands after the decimal separator and the fraction already has FPrecision
// digits. With precision 2 and "1.23", caret 3 gives true, while caret 1 has three characters
// after it and gives false.
bool TExCustomDropDown::PrecisionReached(const QString& S, Integer SelStart) const
{
    const Integer p = SelStart - Integer(FPrefix.size());
    if (FPrecision <= 0 || Integer(S.size()) - p > FPrecision)
        return false;
    const qsizetype d = S.indexOf(Dec());
    if (d < 0)
        return false;
    const Integer pos = Integer(d) + 1;
    return p >= pos && Integer(S.size()) - pos >= FPrecision;
}

// Each pass finds the next thousand separator by its 1-based position t and cuts the text up to
// it. The caret is moved into the same frame so that distances stay relative. A caret within two
// of any separator is misplaced. Otherwise the text is misplaced when even the nearest separator
// is more than three away. For "1,234", caret 5 is three from the ',' and passes, while caret 1 is
// refused.
bool TExCustomDropDown::SeparatorMisplaced(QString S, Integer SelStart) const
{
    Integer p = SelStart - Integer(FPrefix.size());
    if (!S.contains(Thou()))
        return false;
    Integer m = Integer(S.size());
    for (qsizetype i = S.indexOf(Thou()); i >= 0; i = S.indexOf(Thou())) {
        const Integer t = Integer(i) + 1;
        m = std::min(m, std::abs(t - p));
        if (std::abs(t - p) < 3)
            return true;
        if (p > t)
            p -= t;
        S.remove(0, t);
    }
    return m > 3;
}

QString TExCustomDropDown::SelectedValuePart() const
{
    // A selection that starts inside the prefix is read from the start of the value.
    return GetText().mid(std::max(0, SelStart() - Integer(FPrefix.size())), SelLength());
}

// ------------------------------------------------------------ typing

void TExCustomDropDown::NumericSignToggle(bool HoldPrecision)
{
    QString v = GetText();
    const Integer plen = Integer(FPrefix.size());
    const Integer p = SelStart();
    const SmallInt precision = FPrecision;
    if (HoldPrecision)
        FPrecision = 0;
    // When the value holds a '-', its first character is dropped and the caret steps back one, but
    // never into the prefix. Otherwise '-' goes in front and the caret steps forward one.
    if (v.contains(u'-')) {
        v.remove(0, 1);
        SetValueText(v, p > plen ? p - 1 : plen);
        if (HoldPrecision)
            SetModified(true);
    } else {
        SetValueText(QStringLiteral("-") + v, p + 1);
        SetModified(true);
    }
    FPrecision = precision;
    SetSelLength(0);
}

void TExCustomDropDown::ValueCharRules(TMessage& Message)
{
    QChar ch(char16_t(Message.WParam));
    const QString v = GetText();
    const Integer plen = Integer(FPrefix.size());
    // When the whole value is selected, the key will replace it all, and the change this raises is
    // swallowed.
    const bool wholeSelected = !v.isEmpty() && SelStart() == plen && SelLength() == Integer(v.size());
    auto refuse = [&] {
        // A refused key changes nothing, so no change is to be swallowed.
        FBlockChange = false;
        Message.WParam = 0;
    };
    if (wholeSelected)
        FBlockChange = true;
    // With Excel-style separators, a '.' or ',' from the keypad's decimal key becomes the locale's
    // decimal separator. The flag is cleared for each character, so only that one key is affected.
    if (FExcelStyleDecimalSeparator && FKeypadDecimal && (ch == u'.' || ch == u',')) {
        ch = Dec();
        Message.WParam = ch.unicode();
    }
    FKeypadDecimal = false;
    // Backspace with the caret at the end of the prefix would eat into the prefix.
    if (ch == u'\b' && !FPrefix.isEmpty() && SelStart() <= plen && SelLength() == 0)
        return refuse();
    // Inside the integer part, digits stop once GetIntegerPartLength passes the limit. Backspace,
    // the decimal separator and the sign are still let through.
    if (FLengthLimit > 0 && GetIntegerPartLength(v) > FLengthLimit && SelLength() == 0 && SelStart() < GetDecimalPos() &&
        ch != u'\b' && ch != Dec() && !IsSignKey(ch))
        return refuse();
    if (ch == u'\b') {
        // rest is the text the key is expected to leave. If the window ends up empty when rest is
        // not, Change is raised here.
        const QString rest = SelLength() > 0 ? Deleted(v, SelStart() - plen, SelLength()) : Deleted(v, SelStart() - plen, 1);
        TCustomMaskEdit::Dispatch(Message);
        if (GetText().isEmpty() && !rest.isEmpty())
            Change();
        return;
    }
    if (ch == u'\n')
        return refuse();
    if (ch == u'-' && IsNumericType(FEditType) && !FSigned)
        return refuse();
    TypeByEditType(Message, ch);
    // The typed key may have set the base flag; re-setting it keeps FIsModified in step.
    if (Modified())
        SetModified(true);
}

void TExCustomDropDown::TypeByEditType(TMessage& Message, QChar Ch)
{
    const QString v = GetText();
    const Integer plen = Integer(FPrefix.size());
    const QChar dec = Dec(), thou = Thou();
    // Any Control key held down lets a numeric edit accept non-digit characters, such as those of
    // shortcuts.
    const bool ctrlKey = GetKeyState(VK_LCONTROL) < 0 || GetKeyState(VK_RCONTROL) < 0 || GetKeyState(VK_CONTROL) < 0;
    auto refuse = [&] {
        FBlockChange = false;
        Message.WParam = 0;
    };
    auto inherited = [&] { TCustomMaskEdit::Dispatch(Message); };
    const bool control = Ch == u'\b' || Ch == u'\t' || Ch == u'\r';
    switch (FEditType) {
    case etString:
    case etPassword:
        SetModified(true);
        inherited();
        return;
    case etUppercase:
    case etLowerCase:
        Message.WParam = (FEditType == etUppercase ? Ch.toUpper() : Ch.toLower()).unicode();
        inherited();
        return;
    case etMixedCase: {
        const Integer p = SelStart();
        inherited();
        if (Message.WParam == 0)
            return;
        // After the key is taken, the whole value is recased and the caret is put one past where
        // it was.
        SetValueText(ToMixedCase(GetText()), p + 1);
        return;
    }
    case etAlphaNumeric:
    case etHex:
    case etValidChars: {
        bool ok = false;
        if (FEditType == etValidChars)
            ok = Ch == u'\b' || FValidChars.contains(Ch);
        else if (FEditType == etHex)
            ok = control || Ch == u'-' || IsDigit(Ch) || (Ch >= u'A' && Ch <= u'F') || (Ch >= u'a' && Ch <= u'f');
        else
            ok = control || IsDigit(Ch) || (Ch >= u'A' && Ch <= u'Z') || (Ch >= u'a' && Ch <= u'z');
        if (!ok)
            return refuse();
        SetModified(true);
        inherited();
        return;
    }
    case etRange: {
        const bool accepted = control || IsDigit(Ch) || IsRangeSeparator(Ch);
        if (!accepted)
            return refuse();
        SetModified(true);
        if (IsRangeSeparator(Ch)) {
            const QString w = WindowText() + u' ';
            const Integer s = SelStart();
            // A range separator is refused at the start of the value, and right after or right
            // before another separator. The trailing space lets the character at the caret be read
            // even at the end: for "1-" with the caret at 2, the '-' before it refuses a second
            // one.
            if (s <= plen || (s >= 1 && IsRangeSeparator(w.at(s - 1))) || IsRangeSeparator(w.at(std::min<qsizetype>(s, w.size() - 1))))
                return refuse();
        }
        inherited();
        return;
    }
    case etNumeric:
        if (Ch == u'-') {
            // With the whole value selected, '-' replaces it with a lone "-" and puts the caret
            // after it.
            if (!v.isEmpty() && SelStart() == plen && SelLength() == Integer(v.size())) {
                SetValueText(QStringLiteral("-"), plen + 1);
                return;
            }
            NumericSignToggle(false);
            return;
        }
        if (control || IsDigit(Ch) || ctrlKey)
            inherited();
        else
            refuse();
        return;
    case etFloat:
    case etMoney: {
        const bool money = FEditType == etMoney;
        const QString sel = SelectedValuePart();
        if (!money) {
            // A ',' or '.' is refused when the locale uses it neither as decimal nor as thousand
            // separator.
            if ((Ch == u',' && dec != u',' && thou != u',') || (Ch == u'.' && dec != u'.' && thou != u'.'))
                return refuse();
            if (!(control || Ch == u',' || Ch == u'-' || Ch == u'.' || IsDigit(Ch)))
                return refuse();
            // A second decimal separator, or any separator at precision 0, is refused unless the
            // selection being replaced holds the existing one. With decimals, the caret jumps
            // after the existing separator instead.
            if (Ch == dec && !sel.contains(dec) && (v.contains(dec) || FPrecision == 0)) {
                refuse();
                if (FPrecision > 0)
                    SelectAfterDecimal();
                return;
            }
            if (Ch == u',' && v.contains(u',') && !sel.contains(u',') && thou != u',')
                return refuse();
            if ((Ch == thou || Ch == dec) && SeparatorMisplaced(v, SelStart()))
                return refuse();
        } else {
            if (Ch == dec && (v.contains(dec) || FPrecision == 0)) {
                refuse();
                if (FPrecision > 0) {
                    // Typing the decimal separator over a fully selected money value resets it to
                    // "0" + separator + "0", then moves the caret after the separator.
                    if (!v.isEmpty() && SelStart() == plen && SelLength() == Integer(v.size()))
                        SetText(QStringLiteral("0") + dec + QStringLiteral("0"));
                    SelectAfterDecimal();
                }
                return;
            }
            if (!(control || Ch == u'-' || IsDigit(Ch) || Ch == dec))
                return refuse();
            if (Ch == dec && SeparatorMisplaced(v, SelStart()))
                return refuse();
        }
        // With the fraction full, a digit overwrites the next fraction digit instead of being
        // refused. With precision 2, "1.23" and the caret after '.', one character is selected, so
        // '9' gives "1.93".
        if ((IsDigit(Ch) || Ch == dec) && SelLength() == 0 && PrecisionReached(v, SelStart())) {
            const qsizetype d = v.indexOf(dec);
            const Integer vp = SelStart() - plen;
            if (IsDigit(Ch) && d >= 0 && vp > d && vp < v.size()) {
                SetSelLength(1);
            } else {
                return refuse();
            }
        }
        // A decimal separator typed into an empty edit, with the caret at the window start, gives
        // "0" + separator, with the caret after it.
        if (v.isEmpty() && SelStart() == 0 && Ch == dec) {
            SetValueText(QStringLiteral("0") + dec, 2);
            SetModified(true);
            return;
        }
        if (Ch == u'-' && SelLength() == 0) {
            NumericSignToggle(true);
            if (money)
                FormatMoney();
            return;
        }
        inherited();
        if (money && Message.WParam != 0) {
            const QString now = GetText();
            // Money is regrouped after each accepted key, except when the text is empty, a lone
            // "-", or the key was the decimal separator.
            if (!now.isEmpty() && now != QLatin1String("-") && Ch != dec) {
                if (Modified())
                    SetModified(true);
                FormatMoney();
            }
        }
        return;
    }
    }
}

// ------------------------------------------------------------ caret keys

bool TExCustomDropDown::ValueKeyRules(TMessage& Message)
{
    // Returns false when the key is consumed here, whether refused or already acted on; otherwise
    // the key goes on.
    const Word key = Word(Message.WParam);
    const Integer plen = Integer(FPrefix.size());
    const QString v = GetText();
    const Integer e = plen + Integer(v.size());
    const Integer selEnd = SelStart() + SelLength();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    auto refuse = [&] {
        Message.WParam = 0;
        Message.Result = 0;
        return false;
    };
    switch (key) {
    case VK_RIGHT:
        // Right arrow may not step into the suffix. Without Shift this holds whenever the
        // selection reaches the end of the value, and with Shift whenever the caret is at that
        // end.
        if (!FSuffix.isEmpty() && selEnd >= e && !shift)
            return refuse();
        if (!FSuffix.isEmpty() && CaretPos() >= e)
            return refuse();
        break;
    case VK_LEFT:
        if (!FPrefix.isEmpty() && CaretPos() <= plen)
            return refuse();
        break;
    case VK_END:
        if (!FSuffix.isEmpty()) {
            // Shift+End extends the selection to the end of the value from its anchor. The anchor
            // is FAnchor while a selection exists whose anchor is not its start, otherwise the
            // selection start.
            if (shift)
                SetCaret(SelLength() > 0 && FAnchor != SelStart() ? FAnchor : SelStart(), e);
            else
                SetCaret(e, e);
            Message.WParam = 0;
            return false;
        }
        break;
    case VK_HOME:
        if (!FPrefix.isEmpty()) {
            // Shift+Home selects the whole value, anchored at its end.
            if (shift)
                SetCaret(e, plen);
            else
                SetCaret(plen, plen);
            Message.WParam = 0;
            return false;
        }
        break;
    case VK_BACK:
        if (!FPrefix.isEmpty() && SelStart() <= plen + 1)
            return refuse();
        SetModified(true);
        break;
    case VK_DELETE: {
        if (!FSuffix.isEmpty() && selEnd >= e && SelLength() == 0)
            return refuse();
        if (SelStart() >= plen) {
            // Delete removes the character after the caret, so the length check is made on the
            // text as it would be after the key.
            const QString after = SelLength() > 0 ? Deleted(v, SelStart() - plen + 1, SelLength())
                                                  : Deleted(v, SelStart() - plen + 1, 1);
            if (FLengthLimit > 0 && GetIntegerPartLength(after) - 1 > FLengthLimit)
                return refuse();
        }
        SetModified(true);
        break;
    }
    default:
        break;
    }
    return true;
}

// ------------------------------------------------------------ mouse

void TExCustomDropDown::LeftButtonDown(TMessage& Message)
{
    if (!FEditorEnabled) {
        TCustomMaskEdit::Dispatch(Message);
        DropDownButtonClick();
        return;
    }
    // The low word of EM_CHARFROMPOS is the character index under the mouse.
    const Integer p = LOWORD(Perform(EM_CHARFROMPOS, 0, Message.LParam));
    // A press inside the focused control's selection is held back, so the selection stays; the
    // release then places the caret at the point.
    if (SelLength() > 0 && p >= SelStart() && p <= SelStart() + SelLength() && Focused()) {
        FButtonDown = true;
        return;
    }
    TCustomMaskEdit::Dispatch(Message);
}

void TExCustomDropDown::LeftButtonUp(TMessage& Message)
{
    if (!FEditorEnabled || ReadOnly()) {
        TCustomMaskEdit::Dispatch(Message);
        PaintFocusedText();
        return;
    }
    if (FButtonDown) {
        const Integer p = LOWORD(Perform(EM_CHARFROMPOS, 0, Message.LParam));
        SetCaret(p, p);
    }
    FButtonDown = false;
    TCustomMaskEdit::Dispatch(Message);
    const Integer plen = Integer(FPrefix.size());
    // After the release, a caret inside the prefix selects the whole value, and a selection
    // running into the suffix is clipped to the end of the value.
    if (!FPrefix.isEmpty() && SelStart() < plen) {
        SetCaret(plen, plen + Integer(GetText().size()));
    }
    if (!FSuffix.isEmpty()) {
        const Integer e = plen + Integer(GetText().size());
        if (SelStart() > e)
            SetCaret(e, e);
        else if (SelStart() + SelLength() > e)
            SetCaret(SelStart(), e);
    }
}

// ------------------------------------------------------------ focus

void TExCustomDropDown::KillFocusMessage(TMessage& Message)
{
    if (HasState(csLoading))
        return;
    const QString v = GetText();
    // On leaving, float and money values with decimals are rewritten to their full precision. The
    // modified flag is kept, as it was before the rewrite.
    if (FPrecision > 0 && (FEditType == etFloat || FEditType == etMoney) && (!v.isEmpty() || !FAllowNumericNullValue)) {
        const bool modified = Modified();
        SetFloatValue(GetFloatValue());
        SetModified(modified);
    }
    // Empty numbers become 0 on leaving unless null values are allowed.
    if (FEditType == etNumeric && v.isEmpty() && !FAllowNumericNullValue)
        SetText(QStringLiteral("0"));
    if ((FEditType == etFloat || FEditType == etMoney) && v.isEmpty() && !FAllowNumericNullValue)
        SetFloatValue(0);
    TCustomMaskEdit::Dispatch(Message);
    if (!FEditorEnabled)
        Invalidate();
}

// ------------------------------------------------------------ clipboard

void TExCustomDropDown::CutMessage(TMessage& Message)
{
    if (!FEditorEnabled || ReadOnly())
        return;
    bool allow = true;
    // While FBlockCopy is set, CopyMessage does not raise OnClipboardCopy, so a cut raises only
    // its own event.
    FBlockCopy = true;
    QString part = SelectedValuePart();
    if (OnClipboardCut)
        OnClipboardCut(this, part, allow);
    if (allow)
        DefaultHandler(Message);
    FBlockCopy = false;
}

void TExCustomDropDown::CopyMessage(TMessage& Message)
{
    bool allow = true;
    QString part = SelectedValuePart();
    if (OnClipboardCopy && !FBlockCopy)
        OnClipboardCopy(this, part, allow);
    FBlockCopy = false;
    if (allow)
        DefaultHandler(Message);
}

void TExCustomDropDown::PasteMessage(TMessage&)
{
    if (ReadOnly() || !Clipboard()->HasText())
        return;
    const QString clip = Clipboard()->AsText();
    const Integer plen = Integer(FPrefix.size());
    const QString v = GetText();
    // The selection is clipped to the value, so the paste replaces only value text: with value
    // "12", caret 1 and clip "34", the result is "1342" and the caret ends at 3.
    const Integer vs = std::clamp(SelStart() - plen, 0, Integer(v.size()));
    const Integer vl = std::min(SelLength(), Integer(v.size()) - vs);
    QString pasted = v;
    pasted.replace(vs, vl, clip);
    const bool hadSelection = SelLength() > 0;
    const Integer restoreStart = plen + vs, restoreEnd = plen + vs + Integer(clip.size());
    bool allow = true;
    // The handler sees the text the paste would give and can veto the paste through allow.
    if (OnClipboardPaste)
        OnClipboardPaste(this, pasted, allow);
    if (!allow)
        return;
    if (MaxLength() > 0 && Integer(clip.size() + v.size()) - SelLength() > MaxLength())
        return;
    const Integer kind = ClassifyText(pasted);
    auto allOf = [&pasted](auto test) { return std::all_of(pasted.begin(), pasted.end(), test); };
    switch (FEditType) {
    case etString:
    case etPassword: SetText(pasted); break;
    case etNumeric:
        if (kind == 0 && (FSigned || !pasted.contains(u'-'))) {
            SetText(pasted);
            SetModified(true);
        }
        break;
    case etFloat:
    case etMoney:
        // Float and money take only number-like text, and no decimal separator at precision 0. The
        // value is then written again, so it takes its precision.
        if ((kind == 0 || kind == 1) && !(FPrecision == 0 && clip.contains(Dec())) && (FSigned || !pasted.contains(u'-'))) {
            SetText(pasted);
            SetFloatValue(GetFloatValue());
            SetModified(true);
        }
        break;
    case etUppercase: SetText(pasted.toUpper()); break;
    case etLowerCase: SetText(pasted.toLower()); break;
    case etMixedCase: SetText(ToMixedCase(pasted)); break;
    case etAlphaNumeric:
        if (allOf([](QChar c) { return IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); })) {
            SetText(pasted);
            SetModified(true);
        }
        break;
    case etValidChars:
        if (allOf([this](QChar c) { return FValidChars.contains(c); })) {
            SetText(pasted);
            SetModified(true);
        }
        break;
    case etRange:
    // Range and hex edits ignore pasted text.
    case etHex: break;
    }
    // A money value longer than three characters is selected whole. Otherwise the pasted text is
    // reselected, or the caret goes after it.
    if (FEditType == etMoney && GetText().size() > 3)
        SelectAll();
    else if (hadSelection)
        SetCaret(restoreStart, restoreEnd);
    else
        SetCaret(restoreEnd, restoreEnd);
    if (FEditType == etString || FEditType == etUppercase || FEditType == etMixedCase || FEditType == etLowerCase ||
        FEditType == etPassword)
        SetModified(true);
}

// ------------------------------------------------------------ the edit window's own input

Integer TExCustomDropDown::CaretPos() const
{
    // The caret is the moving end of the selection: the end when FAnchor is at its start,
    // otherwise the start.
    if (SelLength() == 0)
        return SelStart();
    return FAnchor == SelStart() ? SelStart() + SelLength() : SelStart();
}

void TExCustomDropDown::SetCaret(Integer Anchor, Integer Caret)
{
    // Both ends are clipped to the window text, and the anchor is kept for later Shift moves.
    // SetCaret(5, 2) selects from 2 with length 3, and CaretPos is then 2.
    const Integer len = Integer(WindowText().size());
    Anchor = std::clamp(Anchor, 0, len);
    Caret = std::clamp(Caret, 0, len);
    SetSelStart(std::min(Anchor, Caret));
    SetSelLength(std::abs(Caret - Anchor));
    FAnchor = Anchor;
}

void TExCustomDropDown::SetEditedText(const QString& Text, Integer Caret)
{
    // Masked text is written straight to the base, with a collapsed caret.
    if (IsMasked()) {
        TCustomMaskEdit::SetTextValue(Text);
        SetCaret(Caret, Caret);
        return;
    }
    FAnchor = Caret;
    // FTypedChange marks the text as typed for as long as SetTypedText runs.
    FTypedChange = true;
    SetTypedText(Text, Caret);
    FTypedChange = false;
}

// The UTF-16 units of the character that ends at (Before) or starts at
// position P of T: two for a character outside the Basic Multilingual Plane,
// whose halves never part.
static Integer DropDownCharUnits(const QString& T, Integer P, bool Before)
{
    if (Before)
        return P >= 2 && T[P - 1].isLowSurrogate() && T[P - 2].isHighSurrogate() ? 2 : 1;
    return P + 1 < T.size() && T[P].isHighSurrogate() && T[P + 1].isLowSurrogate() ? 2 : 1;
}

void TExCustomDropDown::EditChar(const QString& Ch)
{
    if (Ch.isEmpty())
        return;
    // Characters 3, 22 and 24 are those of Ctrl+C, Ctrl+V and Ctrl+X, and are sent on as copy,
    // paste and cut messages.
    if (Ch == QChar(3)) {
        Perform(WM_COPY);
        return;
    }
    if (Ch == QChar(22)) {
        Perform(WM_PASTE);
        return;
    }
    if (Ch == QChar(24)) {
        Perform(WM_CUT);
        return;
    }
    if (ReadOnly() || Ch.front().isNull())
        return;
    QString t = WindowText();
    Integer s = SelStart(), l = SelLength();
    if (Ch == QChar(u'\b')) {
        // Backspace removes the selection, or else the character before the caret, both halves of
        // a surrogate pair at once: with "ab" and the caret at 2, the result is "a" with the caret
        // at 1.
        if (l == 0) {
            if (s == 0)
                return;
            l = DropDownCharUnits(t, s, true);
            s -= l;
        }
        t.remove(s, l);
    } else {
        // Other control characters are dropped. The length limit counts UTF-16 units.
        if (Ch.front().unicode() < 32)
            return;
        if (MaxLength() > 0 && Integer(t.size()) - l + Integer(Ch.size()) > MaxLength())
            return;
        t.replace(s, l, Ch);
        s += Integer(Ch.size());
    }
    TCustomMaskEdit::SetModified(true);
    SetEditedText(t, s);
}

void TExCustomDropDown::EditKey(Word Key, TShiftState Shift)
{
    const Integer len = Integer(WindowText().size());
    const Integer caret = CaretPos();
    // The anchor is FAnchor only while a selection exists; otherwise a Shift move starts from the
    // caret.
    const Integer anchor = SelLength() > 0 ? FAnchor : caret;
    auto move = [&](Integer to) {
        if (Shift.Contains(ssShift))
            SetCaret(anchor, to);
        else
            SetCaret(to, to);
    };
    switch (Key) {
    case VK_LEFT:
        // Without Shift, Left and Right collapse a selection to its near end instead of moving.
        if (!Shift.Contains(ssShift) && SelLength() > 0)
            move(SelStart());
        else
            move(std::max(0, caret - DropDownCharUnits(WindowText(), caret, true)));
        break;
    case VK_RIGHT:
        if (!Shift.Contains(ssShift) && SelLength() > 0)
            move(SelStart() + SelLength());
        else
            move(std::min(len, caret + DropDownCharUnits(WindowText(), caret, false)));
        break;
    case VK_HOME: move(0); break;
    case VK_END: move(len); break;
    case VK_DELETE:
        // Shift+Delete cuts. Otherwise the selection, or the character at the caret, is removed,
        // and nothing happens at the end of the text.
        if (Shift.Contains(ssShift)) {
            Perform(WM_CUT);
        } else if (!ReadOnly()) {
            QString t = WindowText();
            const Integer s = SelStart();
            const Integer l = SelLength() > 0 ? SelLength() : (s < len ? DropDownCharUnits(t, s, false) : 0);
            if (l == 0)
                return;
            t.remove(s, l);
            TCustomMaskEdit::SetModified(true);
            SetEditedText(t, s);
        }
        break;
    case VK_INSERT:
        if (Shift.Contains(ssShift))
            Perform(WM_PASTE);
        else if (Shift.Contains(ssCtrl))
            Perform(WM_COPY);
        break;
    default: break;
    }
}

void TExCustomDropDown::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CHAR:
        // Typing and editing keys are handled here only while the editor is enabled.
        if (FEditorEnabled)
            EditChar(CharOfMessage(Message));
        return;
    case WM_KEYDOWN:
        if (FEditorEnabled)
            EditKey(Word(Message.WParam), KeyDataToShiftState());
        return;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK: {
        if (!FEditorEnabled)
            return;
        // Double-click selects the whole value. Shift+click extends the selection from its anchor.
        // A drag moves the caret while FMouseSelecting is set, and the button release clears it.
        const Integer p = LOWORD(Perform(EM_CHARFROMPOS, 0, Message.LParam));
        if (Message.Msg == WM_LBUTTONDBLCLK) {
            SelectAll();
        } else if (Message.Msg == WM_LBUTTONDOWN) {
            if (Message.WParam & MK_SHIFT)
                SetCaret(SelLength() > 0 ? FAnchor : CaretPos(), p);
            else
                SetCaret(p, p);
            FMouseSelecting = true;
        } else if (FMouseSelecting && (Message.WParam & MK_LBUTTON)) {
            SetCaret(FAnchor, p);
        }
        return;
    }
    case WM_LBUTTONUP:
        FMouseSelecting = false;
        return;
    // Right-button messages and the context menu are swallowed.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        return;
    case WM_COPY:
        // Nothing is copied or cut while a password character is set.
        if (SelLength() > 0 && PasswordChar().isNull())
            Clipboard()->SetAsText(WindowText().mid(SelStart(), SelLength()));
        return;
    case WM_CUT:
        if (SelLength() > 0 && PasswordChar().isNull() && !ReadOnly()) {
            Clipboard()->SetAsText(WindowText().mid(SelStart(), SelLength()));
            // The cut text is removed as a backspace over the selection.
            EditChar(QStringLiteral("\b"));
        }
        return;
    default:
        TCustomMaskEdit::DefaultHandler(Message);
        return;
    }
}
