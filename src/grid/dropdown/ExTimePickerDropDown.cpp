/*
 * A time-of-day drop-down editor in which FTime holds the time and the edit text, the popup clock
 * and the optional time picker are kept in step with it. SetTime writes the formatted text with
 * FInternalCall set, so Change skips its own writes. It also pushes the time to the clock and
 * picker while dropped down, or records FOldText as the cancel baseline while closed. Typed text
 * returns to FTime through Change and ParseTime, and clock moves through WatchChange. Closing the
 * popup takes the clock's time, or on cancel sets the clock back. The key overrides keep Up, Down,
 * PgUp and PgDn inside the popup unless Alt is held.
 */
#include "grid/dropdown/ExTimePickerDropDown.h"

#include <QStringList>
#include <cmath>

#include "grid/dropdown/ExWatch.h"
#include "platform/DateTimePicker.h"
#include "platform/ExtCtrls.h"
#include "platform/Locale.h"

namespace {

// These are the part selectors for WithPart and SetPart; any value other than the hour or minute
// one means seconds.
enum { PartHour, PartMinute, PartSecond };

// Two decimal digits, or none: the fields a typed time may hold.
bool IsTimeField(const QString& Field)
{
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Only the first two characters are checked. Example: "", "7" and "07" pass and "1a" fails. A
    // longer field such as "123" passes here and is rejected later by TryEncodeTime.
    return (Field.size() < 1 || digit(Field[0])) && (Field.size() < 2 || digit(Field[1]));
}

Integer FieldValue(const QString& Field)
{
    // An empty field reads 0.
    return Field.isEmpty() ? 0 : Field.toInt();
}

} // namespace

TExTimePickerDropDown::TExTimePickerDropDown(TComponent* AOwner)
    : TExCustomDropDown(AOwner), FWatchAppearance(std::make_unique<TWatchAppearance>()),
      FWatchSettings(std::make_unique<TWatchSettings>())
{
    FWatchAppearance->OnChange = [](TObject*) {};
    // The base constructor made the popup and applied the default style
    // before this class existed.
    if (!HasState(csDesigning))
        CreateDropDownForm();
    SetComponentStyle(tsOffice2007Luna);
    FShowTimePicker = false;
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    FShowSeconds = true;
    // The flag keeps Change from parsing the mask and initial text set here.
    FInternalCall = true;
    SetEditMask(TimeMask());
    SetRawText(FormatTime(0, 0, 0));
    FInternalCall = false;
    // The initial text "00:00:00" becomes the text a cancel restores.
    FOldText = GetText();
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
}

TExTimePickerDropDown::~TExTimePickerDropDown() = default;

void TExTimePickerDropDown::SetWatchAppearance(const TWatchAppearance* Value)
{
    FWatchAppearance->Assign(Value);
}

void TExTimePickerDropDown::SetWatchSettings(const TWatchSettings* Value)
{
    FWatchSettings->Assign(Value);
}

QString TExTimePickerDropDown::FormatTime(Word H, Word M, Word S) const
{
    const QChar sep = FormatSettings().TimeSeparator;
    // Example: H 9, M 5, S 7 with ':' gives "09:05:07", or "09:05" without seconds.
    auto two = [](Word v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString t = two(H) + sep + two(M);
    if (FShowSeconds)
        t += sep + two(S);
    return t;
}

QString TExTimePickerDropDown::TimeMask() const
{
    const QChar sep = FormatSettings().TimeSeparator;
    // In the edit-mask syntax the hour's first digit is optional and every other digit is
    // required. The separators are kept in the text, and blanks show as spaces, which ParseTime
    // strips.
    return FShowSeconds ? QStringLiteral("!90") + sep + QStringLiteral("00") + sep + QStringLiteral("00;1; ")
                        : QStringLiteral("!90") + sep + QStringLiteral("00;1; ");
}

void TExTimePickerDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    // This can run more than once, so the panel and clock are made only on the first call. The
    // panel height is reset to 180 on every call.
    if (FPanelCtrl == nullptr) {
        FPanelCtrl = new TPanel(this);
        FPanelCtrl->SetParent(DropDownForm());
        FPanelCtrl->SetBorderWidth(0);
        FPanelCtrl->SetBevelInner(bvNone);
        FPanelCtrl->SetShowCaption(false);
    }
    FPanelCtrl->SetBounds(0, 0, FPanelCtrl->Width(), 180);
    if (FExWatch == nullptr) {
        FExWatch = new TExWatch(this);
        FExWatch->SetParent(FPanelCtrl);
        FExWatch->SetAlign(alClient);
    }
    SetControl(FPanelCtrl);
}

void TExTimePickerDropDown::SetComponentStyle(TKavroStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    SetWatchAppearanceStyle(FWatchAppearance.get(), AStyle);
}

void TExTimePickerDropDown::DoBeforeDropDown()
{
    TExCustomDropDown::DoBeforeDropDown();
    TDropDownForm* f = DropDownForm();
    // The clock area is fixed at 170 by 170 on each opening.
    FPanelCtrl->SetBounds(FPanelCtrl->Left(), FPanelCtrl->Top(), 170, 170);
    f->SetWidth(f->Width() + 1);
    f->SetWidth(f->Width() - 1);
    f->SetCancelOnDeActivate(false);
    FPanelCtrl->SetColor(DropDownColor());
    FExWatch->SetAppearance(FWatchAppearance.get());
    FExWatch->SetSettings(FWatchSettings.get());
    FExWatch->SetShowAMPM(FShowWatchAMPM);
    FExWatch->SetShowNumbers(FShowWatchNumbers);
    FExWatch->SetAnimation(FAnimation);
    FExWatch->SetAnimationFactor(FAnimationFactor);
    // The handler is detached while the clock takes FTime so that this assignment does not reach
    // WatchChange, and it is reattached afterwards. When the settings' Auto is on, the clock keeps
    // its own time.
    FExWatch->OnChange = nullptr;
    if (!FWatchSettings->Auto())
        FExWatch->SetTime(FTime);
    FExWatch->OnChange = [this](TObject*) { WatchChange(); };
    // The picker is hidden rather than freed when it is not wanted, and it is made only on the
    // first opening that shows it.
    if (!FShowTimePicker) {
        if (FDateTimePicker != nullptr)
            FDateTimePicker->SetVisible(false);
        return;
    }
    if (FDateTimePicker == nullptr) {
        FDateTimePicker = new TDateTimePicker(this);
        FDateTimePicker->SetParent(FPanelCtrl);
        FDateTimePicker->SetKind(dtkTime);
    }
    // The handler is detached for the same reason as the clock's, while the picker takes FTime.
    FDateTimePicker->OnChange = nullptr;
    FDateTimePicker->SetAlign(alBottom);
    FDateTimePicker->SetVisible(true);
    FDateTimePicker->SetTime(FTime);
    FDateTimePicker->BringToFront();
    FDateTimePicker->OnChange = [this](TObject*) { PickerChange(); };
    FDateTimePicker->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { ControlKeyDown(Key, Shift); };
    FDateTimePicker->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) { ControlKeyUp(Key, Shift); };
    FDateTimePicker->OnKeyPress = [this](TObject*, QChar& Key) { ControlKeyPress(Key); };
    FDateTimePicker->SetFormat(FShowSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    // The panel grows by the picker's height so the clock keeps its 170.
    FPanelCtrl->SetHeight(170 + FDateTimePicker->Height());
}

void TExTimePickerDropDown::DoHideDropDown(bool Cancel)
{
    // A closed popup has no time to give (Enter in the edit asks it too).
    if (DropDownForm() == nullptr || !DropDownForm()->Visible()) {
        TExCustomDropDown::DoHideDropDown(Cancel);
        return;
    }
    TExCustomDropDown::DoHideDropDown(Cancel);
    // Cancel sets the clock back to FTime; otherwise the clock's time becomes the editor's time.
    if (Cancel) {
        FExWatch->SetTime(FTime);
    } else {
        SetTime(FExWatch->Time());
        // A later cancel comes back to the time taken now.
        FOldText = GetText();
    }
}

void TExTimePickerDropDown::DropDownFormHide()
{
    TExCustomDropDown::DropDownFormHide();
    // SetTime may overwrite FOldText, as it does whenever the drop-down is not reported dropped
    // down. The saved value is put back so the cancel baseline stays as it was.
    const QString oldText = FOldText;
    SetTime(FExWatch->Time());
    FOldText = oldText;
}

void TExTimePickerDropDown::SetTime(TDateTime Value)
{
    // An equal time rewrites nothing.
    if (Value == FTime)
        return;
    FTime = Value;
    Word h, m, s, ms;
    // The text shows only hours, minutes and seconds; milliseconds and the date part stay in FTime
    // unseen.
    DecodeTime(Value, h, m, s, ms);
    FInternalCall = true;
    SetRawText(FormatTime(h, m, s));
    FInternalCall = false;
    if (DroppedDown()) {
        FExWatch->SetTime(Value);
        if (FShowTimePicker && FDateTimePicker != nullptr)
            FDateTimePicker->SetTime(Value);
    } else {
        // A time set while the popup is closed is what a cancel restores.
        FOldText = GetText();
    }
}

void TExTimePickerDropDown::SetShowSeconds(bool Value)
{
    if (Value == FShowSeconds)
        return;
    FShowSeconds = Value;
    const TDateTime t = FTime;
    FInternalCall = true;
    // The mask and text are cleared before the new mask goes in, so the old text is not forced
    // into the new layout.
    SetEditMask(QString());
    SetRawText(QString());
    SetEditMask(TimeMask());
    FInternalCall = false;
    // Adding one day changes only the date, so SetTime's equality test fails and the text is
    // rewritten in the new format. Example: t 0.5 (12:00) sets FTime to 1.5, then SetTime(0.5)
    // writes "12:00".
    FTime = t + 1;
    SetTime(t);
}

TDateTime TExTimePickerDropDown::WithPart(Integer Part, Word Value) const
{
    Word h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    if (Part == PartHour)
        h = Value;
    else if (Part == PartMinute)
        m = Value;
    else
        s = Value;
    // The date part is kept by truncation and the milliseconds are kept too. Example: FTime 2.25
    // (06:00 on day 2) with minute 30 gives 2 plus 06:30.
    return std::trunc(FTime) + EncodeTime(h, m, s, ms);
}

void TExTimePickerDropDown::SetPart(Integer Part, Integer Value, Integer Limit)
{
    Word h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    const Integer current = Part == PartHour ? h : Part == PartMinute ? m : s;
    // An unchanged or out-of-range value does nothing and raises no OnTimeChange.
    if (Value == current || Value < 0 || Value > Limit)
        return;
    SetTime(WithPart(Part, Word(Value)));
    if (OnTimeChange)
        OnTimeChange(this);
}

void TExTimePickerDropDown::SetHourPart(Integer Value)
{
    SetPart(PartHour, Value, 23);
}

void TExTimePickerDropDown::SetMinutePart(Integer Value)
{
    SetPart(PartMinute, Value, 59);
}

void TExTimePickerDropDown::SetSecondPart(Integer Value)
{
    SetPart(PartSecond, Value, 59);
}

void TExTimePickerDropDown::KeyDown(Word& Key, TShiftState Shift)
{
    TExCustomDropDown::KeyDown(Key, Shift);
    // Alt or Ctrl with Up or Down does not step a field here.
    if (GetKeyState(VK_MENU) < 0 || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl))
        return;
    if (Key != VK_UP && Key != VK_DOWN)
        return;
    const Integer p = SelStart();
    const QString t = GetText();
    const QString sep(FormatSettings().TimeSeparator);
    const Integer q1 = Pos(sep, t);
    Word h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    // Up steps down and Down steps up, and values wrap. Example: hour 0 with Up gives (-1 + 24) %
    // 24 = 23, and minute 59 with Down gives 0.
    const Integer step = Key == VK_UP ? -1 : 1;
    auto wrap = [](Integer v, Integer n) { return (v + n) % n; };
    // A caret left of the first separator picks the hour. Otherwise the second separator is
    // searched for from q1 on, a caret at or past it picks seconds (when shown), and anything else
    // picks minutes.
    if (p < q1) {
        SetHourPart(wrap(h + step, 24));
    } else {
        const Integer q2 = Pos(sep, t.mid(q1));
        if (p - q1 >= q2 && q2 > 0 && FShowSeconds)
            SetSecondPart(wrap(s + step, 60));
        else
            SetMinutePart(wrap(m + step, 60));
    }
    // The caret position is restored, since SetTime rewrites the text.
    SetSelStart(p);
}

bool TExTimePickerDropDown::IsValidTimeText(const QString& Text) const
{
    const Integer separators = Integer(Text.count(FormatSettings().TimeSeparator));
    // Seconds shown need two separators; otherwise one.
    return separators == (FShowSeconds ? 2 : 1);
}

bool TExTimePickerDropDown::ParseTime(const QString& Text, Word& H, Word& M, Word& S) const
{
    // The trimmed text must be 8 characters long with seconds, or 5 without.
    if (Text.trimmed().size() != (FShowSeconds ? 8 : 5) || !IsValidTimeText(Text))
        return false;
    // A field's blanks are the places not typed yet: "4 " and " 4" read 4
    // (a blank read as 0 would make the first 40).
    const QStringList parts = Text.split(FormatSettings().TimeSeparator);
    auto field = [&parts](int i) { return QString(parts.value(i)).remove(u' '); };
    const QString hour = field(0), minute = field(1), second = FShowSeconds ? field(2) : QString();
    if (!IsTimeField(hour) || !IsTimeField(minute) || !IsTimeField(second))
        return false;
    H = Word(FieldValue(hour));
    M = Word(FieldValue(minute));
    S = Word(FieldValue(second));
    // An hour above 23 or a minute or second above 59 is no time.
    TDateTime v = 0;
    // TryEncodeTime only checks the ranges here; the encoded value is discarded.
    return TryEncodeTime(H, M, S, 0, v);
}

bool TExTimePickerDropDown::TypedTime(QString& Normal) const
{
    Word h = 0, m = 0, s = 0;
    if (!ParseTime(GetText(), h, m, s))
        return false;
    // Example: " 9:05" gives "09:05".
    Normal = FormatTime(h, m, s);
    return true;
}

void TExTimePickerDropDown::Change()
{
    TExCustomDropDown::Change();
    // The editor's own text writes are not parsed.
    if (FInternalCall)
        return;
    Word h = 0, m = 0, s = 0;
    if (!ParseTime(GetText(), h, m, s))
        return;
    // A typed time replaces FTime without its date part and raises no OnTimeChange.
    FTime = EncodeTime(h, m, s, 0);
    const QString normal = FormatTime(h, m, s);
    // The text is normalised only when minutes and seconds are both zero. Example: "9 :00:00"
    // becomes "09:00:00", while "9 :30:00" stays as typed.
    if (normal != GetText() && m == 0 && s == 0) {
        FInternalCall = true;
        SetRawText(normal);
        FInternalCall = false;
    }
}

void TExTimePickerDropDown::WatchChange()
{
    const TDateTime t = FExWatch->Time();
    // The picker is compared with the clock's time part and updated only when they differ.
    if (FDateTimePicker != nullptr && FShowTimePicker && FDateTimePicker->Time() != t - std::trunc(t))
        FDateTimePicker->SetTime(t);
    // The change is computed before SetTime updates FTime, so OnTimeChange fires only when the
    // clock's time differs from FTime.
    const bool changed = t != FTime;
    SetTime(t);
    if (changed && OnTimeChange)
        OnTimeChange(this);
}

void TExTimePickerDropDown::PickerChange()
{
    // When the clock's settings are Auto, picker changes do not move the clock.
    if (FDateTimePicker != nullptr && FExWatch != nullptr && !FWatchSettings->Auto())
        FExWatch->SetTime(FDateTimePicker->Time());
}

namespace {

// The keys that step the clock and the picker stay in the popup unless Alt
// goes with them (Alt+Up and Alt+Down close it).
bool KeptInPopup(Word Key, TShiftState Shift)
{
    return (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
}

} // namespace

void TExTimePickerDropDown::DropDownFormKeyDown(Word& Key, TShiftState Shift)
{
    // The kept keys skip the base handler, but the clock gets every key while the popup is
    // visible, the kept ones included.
    if (!KeptInPopup(Key, Shift))
        TExCustomDropDown::DropDownFormKeyDown(Key, Shift);
    if (DropDownForm()->Visible() && FExWatch != nullptr)
        FExWatch->HandleKey(Key);
}

void TExTimePickerDropDown::DropDownFormKeyUp(Word& Key, TShiftState Shift)
{
    if (!KeptInPopup(Key, Shift))
        TExCustomDropDown::DropDownFormKeyUp(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    if (!KeptInPopup(Key, Shift))
        TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    if (!KeptInPopup(Key, Shift))
        TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyPress(QChar& Key)
{
    const char16_t c = Key.unicode();
    // These four character codes are swallowed while Alt is up; with Alt down, and for any other
    // character, the base handler runs.
    if ((c == 33 || c == 34 || c == 38 || c == 40) && GetKeyState(VK_MENU) >= 0)
        return;
    TExCustomDropDown::ControlKeyPress(Key);
}
