// The date-time picker edits its fields itself (Qt's date edit commits a
// field at its first digit and moves on by itself, which a picker that
// advances only when told cannot use); its window is a widget that paints
// the fields, and its drop-down is Qt's calendar in a popup window.

#include "platform/DateTimePicker.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "platform/WidgetBridge.h"

namespace {

// Field kinds read from the picker pattern; fkLiteral (fixed text) and fkDayName (shown only) are
// the two that TField::Editable rejects.
enum TFieldKind { fkLiteral, fkDay, fkDayName, fkMonth, fkMonthName, fkYear, fkHour12, fkHour24, fkMinute, fkSecond, fkAmPm };

// Side in pixels of the check box square; Layout places it 4 pixels in and leaves 4 pixels after
// it.
constexpr Integer CheckSize = 13;

QDate ToQDate(TDateTime v)
{
    // Whole days counted from the day-zero date, rounded down with floor; a value of 2.0 gives the
    // second day after it.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(v)));
}

TDateTime FromQDate(const QDate& d)
{
    // Inverse of ToQDate for whole days: the day after the day-zero date gives 1.0.
    return TDateTime(QDate(1899, 12, 30).daysTo(d));
}

Word DaysIn(Word year, Word month)
{
    // Month length from Qt; February of a leap year gives 29.
    return Word(QDate(year, month, 1).daysInMonth());
}

TDateTime Compose(Integer y, Integer m, Integer d, Integer h, Integer n, Integer s)
{
    TDateTime date = 0, time = 0;
    // Any part out of range yields NaN, which Clamp turns into "keep the current value", so
    // UserSet then changes nothing.
    if (!TryEncodeDate(Word(y), Word(m), Word(d), date) || !TryEncodeTime(Word(h), Word(n), Word(s), 0, time))
        return std::nan("");
    // On a negative day the time is subtracted, keeping the fraction as a magnitude: day -1 at
    // 06:00 gives -1.25.
    return date < 0 ? date - time : date + time;
}

Integer Wrap(Integer v, Integer lo, Integer hi)
{
    const Integer range = hi - lo + 1;
    // Adding range before the second modulo keeps C++'s signed remainder non-negative: Wrap(0, 1,
    // 12) is ((-1 % 12) + 12) % 12 + 1 = 12, and Wrap(13, 1, 12) is 1.
    return ((v - lo) % range + range) % range + lo;
}

QString Quoted(const QString& s)
{
    // Embedded quotes are doubled, matching BuildFields, which reads '' inside quotes as one
    // quote: it's becomes 'it''s'.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A pattern of the format settings (FormatDateTime's letters, "/" and ":"
// for the separators) in the picker's letters.
QString PickerPattern(const QString& f)
{
    const TFormatSettings& fs = FormatSettings();
    const QString lower = f.toLower();
    // Any AM/PM marker anywhere in the format makes every hour field 12-hour (h rather than H).
    const bool twelve = lower.contains(QStringLiteral("am/pm")) || lower.contains(QStringLiteral("a/p")) || lower.contains(QStringLiteral("ampm"));
    QString out;
    QString text;  // literal text waiting to be quoted as one
    // Flushes the literal text gathered so far as one quoted run before the field letters, so
    // neighbouring literal characters end up as a single literal field.
    auto field = [&](const QString& letters) {
        if (!text.isEmpty())
            out += Quoted(text);
        text.clear();
        out += letters;
    };
    // An m run that follows an h run reads as minutes instead of months. d, n, y and a minute m
    // clear the flag, so h:m gives minutes while d/m gives months.
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        // Text in either quote kind is copied verbatim up to the matching quote, or to the end
        // when the quote is never closed.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = f.indexOf(c, i + 1);
            if (j < 0)
                j = f.size();
            text += f.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        // Multi-letter AM/PM markers are matched case-insensitively before single letters, so
        // their m and p are never read as a month or minute.
        if (lower.mid(i, 5) == QLatin1String("am/pm") || lower.mid(i, 4) == QLatin1String("ampm")) {
            field(QStringLiteral("tt"));
            i += lower.mid(i, 5) == QLatin1String("am/pm") ? 5 : 4;
            continue;
        }
        if (lower.mid(i, 3) == QLatin1String("a/p")) {
            field(QStringLiteral("t"));
            i += 3;
            continue;
        }
        const QChar lc = c.toLower();
        qsizetype n = 1;
        // n is the length of the run of this letter, ignoring case; MM and mm both count as 2.
        while (i + n < f.size() && f[i + n].toLower() == lc)
            ++n;
        switch (lc.unicode()) {
        // One to three d's pass through; four or more become dddd, the long day name.
        case 'd': field(n >= 4 ? QStringLiteral("dddd") : QString(n, QLatin1Char('d'))); afterHour = false; break;
        case 'm':
            if (afterHour) {
                field(n >= 2 ? QStringLiteral("mm") : QStringLiteral("m"));
                afterHour = false;
            } else {
                field(n >= 4 ? QStringLiteral("MMMM") : QString(n, QLatin1Char('M')));
            }
            break;
        case 'n': field(n >= 2 ? QStringLiteral("mm") : QStringLiteral("m")); afterHour = false; break;
        // Two or fewer y's give a two-digit year; yyy and longer give four digits.
        case 'y': field(n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy")); afterHour = false; break;
        // Hours never take more than two letters, so hhh becomes hh (or HH).
        case 'h': field(QString(std::min<qsizetype>(n, 2), twelve ? QLatin1Char('h') : QLatin1Char('H'))); afterHour = true; break;
        case 's': field(n >= 2 ? QStringLiteral("ss") : QStringLiteral("s")); break;
        // Milliseconds are dropped: the picker has no field for them.
        case 'z': break;
        // The separator placeholders become the locale's separators, as literal text.
        case '/': text += QString(n, fs.DateSeparator); break;
        case ':': text += QString(n, fs.TimeSeparator); break;
        default: text += QString(n, c); break;
        }
        i += n;
    }
    // An empty field flushes any trailing literal text.
    field(QString());
    return out;
}

// The drop-down: a calendar in a popup window that reports its choice and
// its closing until it is detached.
class TCalendarPopup : public QWidget {
public:
    // Popup-flagged window under owner. A calendar click, a calendar activation and the Today
    // button all go through Pick. The button takes no focus, so focus stays in the calendar.
    TCalendarPopup(QWidget* owner, std::function<void(QDate)> picked, std::function<void()> closed)
        : QWidget(owner, Qt::Popup), FPicked(std::move(picked)), FClosed(std::move(closed))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        Calendar = new QCalendarWidget(this);
        layout->addWidget(Calendar);
        TodayLine = new QPushButton(this);
        TodayLine->setFlat(true);
        TodayLine->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(TodayLine);
        QObject::connect(Calendar, &QCalendarWidget::clicked, [this](QDate d) { Pick(d); });
        QObject::connect(Calendar, &QCalendarWidget::activated, [this](QDate d) { Pick(d); });
        QObject::connect(TodayLine, &QPushButton::clicked, [this] { Pick(QDate::currentDate()); });
    }
    // The month calendar's styles: week numbers, the "today" line under the
    // month, and today's date marked.
    void SetStyle(bool weekNumbers, bool showToday, bool showTodayCircle)
    {
        Calendar->setVerticalHeaderFormat(weekNumbers ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
        const QDate today = QDate::currentDate();
        TodayLine->setText(QStringLiteral("Today: ") + QLocale().toString(today, QLocale::ShortFormat));
        TodayLine->setVisible(showToday);
        // With the mark off, today gets a default format, replacing any bold red underline set by
        // an earlier call.
        QTextCharFormat mark;
        if (showTodayCircle) {
            mark.setFontWeight(QFont::Bold);
            mark.setFontUnderline(true);
            mark.setUnderlineColor(Qt::red);
        }
        Calendar->setDateTextFormat(today, mark);
        // Resizes the popup so showing or hiding the Today line changes its height.
        adjustSize();
    }
    // Clears both callbacks; the picker calls this from its destructor and DestroyWnd, so any
    // later click or hide reaches nothing.
    void Detach()
    {
        FPicked = nullptr;
        FClosed = nullptr;
    }
    QCalendarWidget* Calendar;
    QPushButton* TodayLine;

protected:
    // Every hide reports closing, whether the picker hid the popup, a pick did, or the popup
    // closed by itself.
    void hideEvent(QHideEvent* e) override
    {
        QWidget::hideEvent(e);
        if (FClosed)
            FClosed();
    }

private:
    void Pick(QDate d)
    {
        if (FPicked)
            FPicked(d);
    }
    std::function<void(QDate)> FPicked;
    std::function<void()> FClosed;
};

} // namespace

// The picker's window: it paints what the picker tells it.
class TPickerWidget : public QWidget {
public:
    TPickerWidget(QWidget* parent, TDateTimePicker* picker) : QWidget(parent), FPicker(picker)
    {
        // With input methods off, the picker gets plain key presses for its own digit editing.
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TDateTimePicker* FPicker;
};

// Width is the run length from the pattern. FieldText pads numbers to two digits at width 2 or
// more and uses short names at width 3. Literal is used only by fkLiteral.
struct TDateTimePicker::TField {
    TFieldKind Kind = fkLiteral;
    Integer Width = 1;  // letters in the pattern
    QString Literal;
    bool Editable() const { return Kind != fkLiteral && Kind != fkDayName; }
};

// Rects in unmirrored widget coordinates. Fields matches FFields by index. Button is set only in
// combo-box date mode, and Up/Down only otherwise; whichever is unset stays null.
struct TDateTimePicker::TLayout {
    std::vector<QRect> Fields;
    QRect Check;
    QRect Button;
    QRect Up;
    QRect Down;
};

void TPickerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FPicker->Paint(p, *this);
}

// ------------------------------------------------------------ TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), FDateTime(Now())
{
    // Asks for arrows and characters so dialog navigation leaves them to the field editor. The
    // control keeps no caption and starts at Now.
    FDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    FControlStyle &= ~csSetCaption;
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetColor(clWindow);
    BuildFields();
}

TDateTimePicker::~TDateTimePicker()
{
    // Only detaches the popup: it is a child of the picker's widget, not owned by this object.
    if (FPopup != nullptr)
        static_cast<TCalendarPopup*>(FPopup)->Detach();
}

void TDateTimePicker::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new TPickerWidget(TWidgetBridge::ParentWidget(this), this);
    // Tab-stop pickers take focus by tab or click; others only by click.
    w->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    TWidgetBridge::Attach(this, w);
}

void TDateTimePicker::DestroyWnd()
{
    // The calendar goes with the window.
    if (FPopup != nullptr) {
        // Detaching before forgetting means the popup's later hide cannot reach CalendarClosed.
        // FDropped is then cleared without a DTN_CLOSEUP.
        static_cast<TCalendarPopup*>(FPopup)->Detach();
        FPopup = nullptr;
    }
    FDropped = false;
    TWinControl::DestroyWnd();
}

// ---- properties

void TDateTimePicker::SetKind(TDateTimeKind v)
{
    FKind = v;
    BuildFields();
    Invalidate();
}

void TDateTimePicker::SetDateTime(TDateTime v)
{
    // A cleared picker keeps the value without taking a check.
    if (Checked())
        Perform(DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&v));
    else
        FDateTime = Clamp(v);
    Invalidate();
}

TDateTime TDateTimePicker::Date() const
{
    // trunc drops the fraction toward zero, so -1.25 gives day -1.
    return std::trunc(FDateTime);
}

void TDateTimePicker::SetDate(TDateTime v)
{
    // The time is kept as a positive magnitude and put back on the new day with that day's sign:
    // day -2 and 0.25 give -2.25.
    const double time = std::fabs(FDateTime - std::trunc(FDateTime));
    const double date = std::trunc(v);
    SetDateTime(date < 0 ? date - time : date + time);
}

TDateTime TDateTimePicker::Time() const
{
    // Fraction magnitude: both 3.75 and -3.75 give 0.75.
    return std::fabs(FDateTime - std::trunc(FDateTime));
}

void TDateTimePicker::SetTime(TDateTime v)
{
    const double date = std::trunc(FDateTime);
    // Only the fraction of v is used: 3.75 sets 18:00 on the current day.
    const double time = std::fabs(v - std::trunc(v));
    SetDateTime(date < 0 ? date - time : date + time);
}

void TDateTimePicker::SetFormat(const QString& v)
{
    FFormat = v;
    BuildFields();
    Invalidate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat v)
{
    FDateFormat = v;
    BuildFields();
    Invalidate();
}

void TDateTimePicker::SetDateMode(TDTDateMode v)
{
    // Only the button layout depends on the mode, so the fields are not rebuilt.
    FDateMode = v;
    Invalidate();
}

void TDateTimePicker::SetShowCheckbox(bool v)
{
    FShowCheckbox = v;
    Invalidate();
}

void TDateTimePicker::SetChecked(bool v)
{
    // FChecked is set first, so unchecking holds even when Dispatch ignores GDT_NONE because no
    // check box is shown.
    FChecked = v;
    TDateTime value = FDateTime;
    Perform(DTM_SETSYSTEMTIME, v ? GDT_VALID : GDT_NONE, LPARAM(&value));
    Invalidate();
}

void TDateTimePicker::SetMinDate(TDateTime v)
{
    FMinDate = v;
    // The current value is clamped into the new range without any change notification.
    FDateTime = Clamp(FDateTime);
    Invalidate();
}

void TDateTimePicker::SetMaxDate(TDateTime v)
{
    FMaxDate = v;
    FDateTime = Clamp(FDateTime);
    Invalidate();
}

TDateTime TDateTimePicker::Clamp(TDateTime v) const
{
    // NaN, which Compose returns for impossible parts, keeps the current value.
    if (std::isnan(v))
        return FDateTime;
    // A bound of 0 means no bound, so day zero itself cannot be a bound. With a minimum of 45000,
    // 44999.5 becomes 45000.
    if (FMinDate != 0 && v < FMinDate)
        return FMinDate;
    if (FMaxDate != 0 && v > FMaxDate)
        return FMaxDate;
    return v;
}

// ---- fields

void TDateTimePicker::BuildFields() const
{
    const TFormatSettings& fs = FormatSettings();
    QString pattern = FFormat;
    if (pattern.isEmpty())
        pattern = PickerPattern(FKind == dtkTime ? fs.LongTimeFormat : FDateFormat == dfLong ? fs.LongDateFormat : fs.ShortDateFormat);
    // The pattern is recomputed on every call, so a locale change is picked up; the list is
    // rebuilt only when the pattern differs or was never built.
    if (pattern == FFieldPattern && !FFields.empty())
        return;
    FFieldPattern = pattern;
    FFields.clear();
    // Consecutive literal pieces merge into one field, so quoted text next to a separator stays a
    // single literal.
    auto literal = [this](const QString& text) {
        if (!FFields.empty() && FFields.back().Kind == fkLiteral)
            FFields.back().Literal += text;
        else
            FFields.push_back({fkLiteral, 1, text});
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        // Inside quotes '' gives one quote; an unclosed quote runs to the end of the pattern.
        if (c == QLatin1Char('\'')) {
            QString text;
            qsizetype j = i + 1;
            for (; j < pattern.size(); ++j) {
                if (pattern[j] == QLatin1Char('\'')) {
                    if (j + 1 < pattern.size() && pattern[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                text += pattern[j];
            }
            literal(text);
            i = j + 1;
            continue;
        }
        qsizetype n = 1;
        // Runs here are case-sensitive: M is month and m is minute, H is 24-hour and h is 12-hour.
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        const Integer w = Integer(n);
        switch (c.unicode()) {
        // One or two d's give a numeric day; three or more give the day name, which is display
        // only.
        case 'd': FFields.push_back({n <= 2 ? fkDay : fkDayName, w, {}}); break;
        case 'M': FFields.push_back({n <= 2 ? fkMonth : fkMonthName, w, {}}); break;
        // Year width is normalised to 2 or 4: yyy gives 4.
        case 'y': FFields.push_back({fkYear, n <= 2 ? 2 : 4, {}}); break;
        case 'h': FFields.push_back({fkHour12, w, {}}); break;
        case 'H': FFields.push_back({fkHour24, w, {}}); break;
        case 'm': FFields.push_back({fkMinute, w, {}}); break;
        case 's': FFields.push_back({fkSecond, w, {}}); break;
        case 't': FFields.push_back({fkAmPm, w, {}}); break;
        // Any other character, including unknown letters, becomes literal text.
        default: literal(QString(n, c)); break;
        }
        i += n;
    }
    // Typed digits belonged to a field that may no longer exist. The index is clamped to the new
    // editable count, or to 0 when there are none.
    FPending.clear();
    FFieldIndex = std::clamp<Integer>(FFieldIndex, 0, std::max<Integer>(EditableCount() - 1, 0));
}

Integer TDateTimePicker::EditableCount() const
{
    return Integer(std::count_if(FFields.begin(), FFields.end(), [](const TField& f) { return f.Editable(); }));
}

// The index counts editable fields only: in [day, "/", month], index 1 is the month. A negative
// index or one past the end gives nullptr.
const TDateTimePicker::TField* TDateTimePicker::Editable(Integer index) const
{
    for (const TField& f : FFields)
        if (f.Editable() && index-- == 0)
            return &f;
    return nullptr;
}

QString TDateTimePicker::FieldText(const TField& f, bool withPending) const
{
    // The current field shows the raw typed digits while an entry is in progress.
    if (withPending && !FPending.isEmpty() && &f == Editable(FFieldIndex))
        return FPending;
    const TFormatSettings& fs = FormatSettings();
    Word y, m, d, h, n, s, ms;
    DecodeDate(FDateTime, y, m, d);
    DecodeTime(FDateTime, h, n, s, ms);
    auto num = [&](Integer v) { return f.Width >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v); };
    switch (f.Kind) {
    case fkLiteral: return f.Literal;
    case fkDay: return num(d);
    // Width 3 picks the short name and width 4 the long one, indexed by DayOfWeek less one.
    case fkDayName: return (f.Width == 3 ? fs.ShortDayNames : fs.LongDayNames)[size_t(DayOfWeek(FDateTime) - 1)];
    case fkMonth: return num(m);
    case fkMonthName: return (f.Width == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[size_t(m - 1)];
    // A two-digit year shows y % 100 zero-padded: 2005 gives 05.
    case fkYear: return f.Width <= 2 ? QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')) : QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    // Hours 0 and 12 show as 12, and 13 shows as 1.
    case fkHour12: return num(h % 12 == 0 ? 12 : h % 12);
    case fkHour24: return num(h);
    case fkMinute: return num(n);
    case fkSecond: return num(s);
    case fkAmPm: {
        const QString t = h < 12 ? fs.TimeAMString : fs.TimePMString;
        // A single t shows only the first letter of the AM/PM string.
        return f.Width == 1 ? t.left(1) : t;
    }
    }
    return {};
}

QString TDateTimePicker::GetText() const
{
    // Shows the stored value only, without any digits still being typed.
    BuildFields();
    QString out;
    for (const TField& f : FFields)
        out += FieldText(f, false);
    return out;
}

// ---- looks

TDateTimePicker::TLayout TDateTimePicker::Layout() const
{
    // Fields are laid out left to right from x = 4, after the check box if shown. Each is as wide
    // as its displayed text, pending digits included, so positions shift while typing.
    BuildFields();
    TLayout l;
    const QFontMetrics& fm = FontMetricsOf(*Font());
    const Integer W = Width(), H = Height();
    Integer x = 4;
    if (FShowCheckbox) {
        l.Check = QRect(x, (H - CheckSize) / 2, CheckSize, CheckSize);
        x += CheckSize + 4;
    }
    for (const TField& f : FFields) {
        const Integer w = fm.horizontalAdvance(FieldText(f, true));
        l.Fields.push_back(QRect(x, 0, w, H));
        x += w;
    }
    // Buttons are as wide as a vertical scroll bar and sit 2 pixels in from the right edge.
    const Integer bw = GetSystemMetrics(SM_CXVSCROLL);
    if (FKind == dtkDate && FDateMode == dmComboBox) {
        l.Button = QRect(W - 2 - bw, 2, bw, H - 4);
    } else {
        l.Up = QRect(W - 2 - bw, 2, bw, (H - 4) / 2);
        // The down button takes the remainder: height 21 leaves 17, giving 8 for up and 9 for
        // down.
        l.Down = QRect(W - 2 - bw, 2 + (H - 4) / 2, bw, H - 4 - (H - 4) / 2);
    }
    return l;
}

void TDateTimePicker::Paint(QPainter& p, const QWidget& w) const
{
    QStyle* style = w.style();
    TLayout l = Layout();
    // A mirrored client area is painted as the mirror image of the layout,
    // as its mouse input is mapped (each part's place; the text upright).
    if (MirroredClient()) {
        const auto mirror = [&w](QRect& r) {
            if (!r.isNull())
                r.moveLeft(w.width() - r.left() - r.width());
        };
        for (QRect* r : {&l.Check, &l.Button, &l.Up, &l.Down})
            mirror(*r);
        for (QRect& r : l.Fields)
            mirror(r);
    }
    QStyleOptionFrame frame;
    frame.initFrom(&w);
    frame.rect = w.rect();
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, &w);
    const QPalette& pal = w.palette();
    const bool enabled = Enabled();
    if (FShowCheckbox) {
        QStyleOptionButton cb;
        cb.initFrom(&w);
        cb.rect = l.Check;
        cb.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        cb.state |= FChecked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cb, &p, &w);
    }
    // Field text is clipped so it never runs under the buttons.
    const Integer textRight = (l.Button.isNull() ? l.Up.left() : l.Button.left()) - 1;
    p.save();
    if (MirroredClient()) {
        // Mirrored, the buttons are at the left, so the text area runs from just right of them to
        // 2 pixels short of the right edge.
        const Integer textLeft = (l.Button.isNull() ? l.Up.right() : l.Button.right()) + 2;
        p.setClipRect(QRect(textLeft, 2, std::max(w.width() - 2 - textLeft, 0), w.height() - 4));
    } else {
        p.setClipRect(QRect(2, 2, std::max(textRight - 2, 0), w.height() - 4));
    }
    // Text is grey when the picker is disabled or not checked.
    const QColor text = enabled && Checked() ? pal.color(QPalette::Text) : ToQColor(ColorToRGB(clGrayText));
    const TField* current = Editable(FFieldIndex);
    for (size_t i = 0; i < FFields.size(); ++i) {
        const TField& f = FFields[i];
        QRect r = l.Fields[i];
        // The highlight shows only with focus and while enabled; the current field is found by
        // address, through Editable.
        const bool selected = &f == current && w.hasFocus() && enabled;
        if (selected) {
            p.fillRect(r.adjusted(0, 3, 0, -3), pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
        } else {
            p.setPen(text);
        }
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, FieldText(f, true));
    }
    p.restore();
    // Null rects are skipped, so only the buttons that exist in the current mode are drawn.
    auto button = [&](const QRect& r, QStyle::PrimitiveElement arrow) {
        if (r.isNull())
            return;
        QStyleOptionButton b;
        b.initFrom(&w);
        b.rect = r;
        b.state &= ~QStyle::State_HasFocus;
        b.state |= QStyle::State_Raised;
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &b, &p, &w);
        QStyleOption a;
        a.initFrom(&w);
        a.rect = r.adjusted(3, 2, -3, -2);
        style->drawPrimitive(arrow, &a, &p, &w);
    };
    button(l.Button, QStyle::PE_IndicatorArrowDown);
    button(l.Up, QStyle::PE_IndicatorArrowUp);
    button(l.Down, QStyle::PE_IndicatorArrowDown);
}

// ---- editing

void TDateTimePicker::MoveField(Integer delta)
{
    // Moving stops at the first and last editable fields; it does not wrap.
    SetFieldIndex(FFieldIndex + delta);
}

void TDateTimePicker::SetFieldIndex(Integer Index)
{
    // Typed digits are committed to the field being left. The fields are rebuilt so the clamp uses
    // the current editable count.
    CommitPending();
    BuildFields();
    FFieldIndex = std::clamp<Integer>(Index, 0, std::max<Integer>(EditableCount() - 1, 0));
    Invalidate();
}

void TDateTimePicker::StepField(Integer delta)
{
    // Committing first makes the step start from whatever was typed.
    CommitPending();
    const TField* f = Editable(FFieldIndex);
    if (f == nullptr)
        return;
    Word y, m, d, h, n, s, ms;
    DecodeDate(FDateTime, y, m, d);
    DecodeTime(FDateTime, h, n, s, ms);
    Integer Y = y, M = m, D = d, Hr = h, N = n, S = s;
    switch (f->Kind) {
    // The day wraps within the current month's length: stepping up from 30 in a 30-day month gives
    // 1.
    case fkDay: D = Wrap(D + delta, 1, DaysIn(y, m)); break;
    case fkMonth:
    case fkMonthName: M = Wrap(M + delta, 1, 12); break;
    // The year is clamped, not wrapped, to 1..9999.
    case fkYear: Y = std::clamp<Integer>(Y + delta, 1, 9999); break;
    case fkHour12:
    // Both hour kinds step through all 24 hours, so stepping up from 11 AM gives 12 PM.
    case fkHour24: Hr = Wrap(Hr + delta, 0, 23); break;
    case fkMinute: N = Wrap(N + delta, 0, 59); break;
    case fkSecond: S = Wrap(S + delta, 0, 59); break;
    // AM/PM flips by 12 hours in either direction.
    case fkAmPm: Hr = (Hr + 12) % 24; break;
    default: return;
    }
    // A month or year change pulls the day into range: January 31 stepped to February becomes 28
    // or 29.
    D = std::min<Integer>(D, DaysIn(Word(Y), Word(M)));
    // Stepping any field turns the check box on.
    if (FShowCheckbox && !FChecked)
        FChecked = true;
    UserSet(Compose(Y, M, D, Hr, N, S));
}

// Home and End set the current field to its first or last value. Year and AM/PM fields are left
// unchanged.
void TDateTimePicker::SetFieldValue(bool toEnd)
{
    CommitPending();
    const TField* f = Editable(FFieldIndex);
    if (f == nullptr)
        return;
    Word y, m, d, h, n, s, ms;
    DecodeDate(FDateTime, y, m, d);
    DecodeTime(FDateTime, h, n, s, ms);
    Integer D = d, M = m, Hr = h, N = n, S = s;
    switch (f->Kind) {
    case fkDay: D = toEnd ? DaysIn(y, m) : 1; break;
    case fkMonth:
    case fkMonthName: M = toEnd ? 12 : 1; break;
    case fkHour12:
    case fkHour24: Hr = toEnd ? 23 : 0; break;
    case fkMinute: N = toEnd ? 59 : 0; break;
    case fkSecond: S = toEnd ? 59 : 0; break;
    default: return;
    }
    D = std::min<Integer>(D, DaysIn(y, Word(M)));
    UserSet(Compose(y, M, D, Hr, N, S));
}

void TDateTimePicker::TypeDigit(Integer digit)
{
    const TField* f = Editable(FFieldIndex);
    // AM/PM takes letters, not digits; CharMessage handles it.
    if (f == nullptr || f->Kind == fkAmPm)
        return;
    if (FShowCheckbox && !FChecked)
        FChecked = true;
    FPending += QChar(u'0' + digit);
    Word y, m, d;
    DecodeDate(FDateTime, y, m, d);
    // Minutes and seconds fall to the default limit of 59.
    Integer max = 59, digits = 2;
    switch (f->Kind) {
    case fkDay: max = DaysIn(y, m); break;
    case fkMonth:
    case fkMonthName: max = 12; break;
    case fkYear:
        digits = f->Width <= 2 ? 2 : 4;
        max = digits == 2 ? 99 : 9999;
        break;
    case fkHour12: max = 12; break;
    case fkHour24: max = 23; break;
    default: break;
    }
    // A field is complete with all its digits, or when no further digit
    // could follow (a day starting with 4).
    if (FPending.size() >= digits || FPending.toInt() * 10 > max)
        CommitPending();
    Invalidate();
}

void TDateTimePicker::CommitPending()
{
    if (FPending.isEmpty())
        return;
    // Length and value are taken, then the digits are cleared before checks, so an invalid entry
    // is dropped with only a repaint.
    const Integer typed = Integer(FPending.size());
    const Integer v = FPending.toInt();
    FPending.clear();
    const TField* f = Editable(FFieldIndex);
    if (f == nullptr)
        return;
    Word y, m, d, h, n, s, ms;
    DecodeDate(FDateTime, y, m, d);
    DecodeTime(FDateTime, h, n, s, ms);
    Integer Y = y, M = m, D = d, Hr = h, N = n, S = s;
    switch (f->Kind) {
    case fkDay:
        if (v < 1)
            return Invalidate();
        // A day past the month's end is clamped: 31 in a 30-day month gives 30.
        D = std::min<Integer>(v, DaysIn(y, m));
        break;
    case fkMonth:
    case fkMonthName:
        if (v < 1 || v > 12)
            return Invalidate();
        M = v;
        break;
    case fkYear:
        // Two-digit entries use the window: with pivot P, the year lands in P..P+99. Pivot 1980
        // and 45 give 1945, which is below the pivot and becomes 2045.
        if (f->Width <= 2 || typed <= 2) {
            // Two digits name the year within the century window.
            Word cy, cm, cd;
            DecodeDate(Now(), cy, cm, cd);
            const Integer pivot = cy - FormatSettings().TwoDigitYearCenturyWindow;
            Y = pivot - pivot % 100 + v % 100;
            if (Y < pivot)
                Y += 100;
        } else {
            Y = v;
        }
        if (Y < 1)
            return Invalidate();
        break;
    case fkHour12:
        if (v < 1 || v > 12)
            return Invalidate();
        // The AM/PM half is kept: 12 in the afternoon gives hour 12, and in the morning gives 0.
        Hr = v % 12 + (h >= 12 ? 12 : 0);
        break;
    case fkHour24:
        if (v > 23)
            return Invalidate();
        Hr = v;
        break;
    case fkMinute:
        if (v > 59)
            return Invalidate();
        N = v;
        break;
    case fkSecond:
        if (v > 59)
            return Invalidate();
        S = v;
        break;
    default: return;
    }
    // A year change can shorten February, so the day is clamped again.
    D = std::min<Integer>(D, DaysIn(Word(Y), Word(M)));
    UserSet(Compose(Y, M, D, Hr, N, S));
    Invalidate();
}

void TDateTimePicker::UserSet(TDateTime v)
{
    // Clamping turns NaN from Compose into the current value. An unchanged value returns early, so
    // no change event fires.
    v = Clamp(v);
    if (v == FDateTime)
        return;
    FDateTime = v;
    Invalidate();
    NotifyChange();
}

void TDateTimePicker::UserCheck(bool v)
{
    // Notifies even when the state does not change.
    FChecked = v;
    Invalidate();
    NotifyChange();
}

void TDateTimePicker::NotifyChange()
{
    TNMDateTimeChange rec;
    // Date and time parts are filled in only when checked. The record goes to the parent as
    // WM_NOTIFY and to this control as CN_NOTIFY, which Dispatch turns into Change.
    rec.hdr.hwndFrom = HandleAllocated() ? Handle() : nullptr;
    rec.hdr.code = DTN_DATETIMECHANGE;
    rec.dwFlags = Checked() ? GDT_VALID : GDT_NONE;
    if (rec.dwFlags == GDT_VALID) {
        DecodeDate(FDateTime, rec.st.wYear, rec.st.wMonth, rec.st.wDay);
        DecodeTime(FDateTime, rec.st.wHour, rec.st.wMinute, rec.st.wSecond, rec.st.wMilliseconds);
    }
    if (TWinControl* parent = Parent())
        parent->Perform(WM_NOTIFY, 0, LPARAM(&rec));
    Perform(CN_NOTIFY, 0, LPARAM(&rec));
}

void TDateTimePicker::Notify(Cardinal code)
{
    TNMHdr hdr;
    hdr.hwndFrom = HandleAllocated() ? Handle() : nullptr;
    hdr.code = code;
    // Sent only to this control; Dispatch maps DTN_DROPDOWN and DTN_CLOSEUP to the drop-down and
    // close-up events.
    Perform(CN_NOTIFY, 0, LPARAM(&hdr));
}

void TDateTimePicker::KeyMessage(TMessage& Message)
{
    const Word key = Word(Message.WParam);
    // Only date pickers in combo-box mode have a calendar to drop.
    const bool canDrop = FKind == dtkDate && FDateMode == dmComboBox;
    switch (key) {
    case VK_LEFT: MoveField(-1); break;
    case VK_RIGHT: MoveField(1); break;
    case VK_UP: StepField(1); break;
    case VK_DOWN:
        // A negative key state means Alt is held; Alt+Down opens the calendar instead of stepping.
        if (canDrop && GetKeyState(VK_MENU) < 0)
            SetDroppedDown(true);
        else
            StepField(-1);
        break;
    case VK_HOME: SetFieldValue(false); break;
    case VK_END: SetFieldValue(true); break;
    case VK_F4:
        if (canDrop)
            SetDroppedDown(!DroppedDown());
        break;
    case VK_SPACE:
        // Space toggles the check only when the check box is shown.
        if (FShowCheckbox)
            UserCheck(!FChecked);
        break;
    default:
        TWinControl::DefaultHandler(Message);
        break;
    }
}

void TDateTimePicker::CharMessage(TMessage& Message)
{
    const QChar c(char16_t(Message.WParam));
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        TypeDigit(c.unicode() - u'0');
        return;
    }
    if (c == u'\b') {
        // Backspace removes only the last typed digit; the stored value is unchanged until a
        // commit.
        FPending.chop(1);
        Invalidate();
        return;
    }
    const TField* f = Editable(FFieldIndex);
    if (f == nullptr)
        return;
    if (f->Kind == fkAmPm) {
        const QChar lc = c.toLower();
        Word h, n, s, ms;
        DecodeTime(FDateTime, h, n, s, ms);
        const QString am = FormatSettings().TimeAMString.toLower(), pm = FormatSettings().TimePMString.toLower();
        // Typing the first letter of the other half flips it; typing the current half's letter
        // does nothing.
        if ((lc == am.left(1) && h >= 12) || (lc == pm.left(1) && h < 12))
            StepField(1);
        return;
    }
    // The separator after the field moves on to the next one.
    for (size_t i = 0; i + 1 < FFields.size(); ++i)
        if (&FFields[i] == f && FFields[i + 1].Kind == fkLiteral && FFields[i + 1].Literal.trimmed().startsWith(c)) {
            MoveField(1);
            return;
        }
}

void TDateTimePicker::MouseDownMessage(TMessage& Message)
{
    const TPoint pt = PointFromLParam(Message.LParam);
    const QPoint p(pt.X, pt.Y);
    // Focus is taken before handling the click, so the highlight follows it.
    if (CanFocus() && !Focused())
        SetFocus();
    const TLayout l = Layout();
    // The check box's hit area reaches 2 pixels beyond its square on each side.
    if (FShowCheckbox && l.Check.adjusted(-2, -2, 2, 2).contains(p)) {
        CommitPending();
        UserCheck(!FChecked);
        return;
    }
    if (!l.Button.isNull() && l.Button.contains(p)) {
        SetDroppedDown(!DroppedDown());
        return;
    }
    if (!l.Up.isNull() && l.Up.contains(p)) {
        StepField(1);
        return;
    }
    if (!l.Down.isNull() && l.Down.contains(p)) {
        StepField(-1);
        return;
    }
    // The editable index is counted while scanning. Clicks on literals or day names select
    // nothing.
    Integer editable = 0;
    for (size_t i = 0; i < FFields.size(); ++i) {
        if (!FFields[i].Editable())
            continue;
        if (l.Fields[i].contains(p)) {
            CommitPending();
            FFieldIndex = editable;
            Invalidate();
            return;
        }
        ++editable;
    }
}

void TDateTimePicker::DefaultHandler(TMessage& Message)
{
    // Fields are rebuilt before any input so keys and clicks work on the current pattern.
    BuildFields();
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyMessage(Message);
        break;
    case WM_CHAR: CharMessage(Message); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDownMessage(Message);
        break;
    default: TWinControl::DefaultHandler(Message); break;
    }
}

void TDateTimePicker::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_NOTIFY: {
        const auto* hdr = reinterpret_cast<const TNMHdr*>(Message.LParam);
        if (hdr == nullptr)
            break;
        // CN_NOTIFY is consumed here; each DTN code fires its event handler.
        if (hdr->code == DTN_DATETIMECHANGE)
            Change();
        else if (hdr->code == DTN_DROPDOWN)
            DropDown();
        else if (hdr->code == DTN_CLOSEUP)
            CloseUp();
        return;
    }
    case DTM_GETSYSTEMTIME:
        if (Message.LParam != 0)
            *reinterpret_cast<TDateTime*>(Message.LParam) = FDateTime;
        // The value is written even when unchecked; the result tells which applies.
        Message.Result = Checked() ? GDT_VALID : GDT_NONE;
        return;
    case DTM_SETSYSTEMTIME:
        FPending.clear();
        // GDT_NONE clears the check only when a check box is shown. Any other flag with a value
        // stores it clamped and sets the check.
        if (Message.WParam == GDT_NONE) {
            if (FShowCheckbox)
                FChecked = false;
        } else if (Message.LParam != 0) {
            FDateTime = Clamp(*reinterpret_cast<const TDateTime*>(Message.LParam));
            FChecked = true;
        }
        Message.Result = 1;
        Invalidate();
        return;
    case WM_KILLFOCUS:
        // Losing focus commits typed digits before the base class sees the message. Both focus
        // changes repaint to move the highlight.
        CommitPending();
        [[fallthrough]];
    case WM_SETFOCUS:
        TWinControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_FONTCHANGED:
    // Falls through to the base class after the repaint.
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}

void TDateTimePicker::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDateTimePicker::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TDateTimePicker::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

// ---- calendar

bool TDateTimePicker::DroppedDown() const
{
    return FDropped;
}

void TDateTimePicker::SetDroppedDown(bool v)
{
    // Hiding triggers the popup's hideEvent, which reaches CalendarClosed and clears FDropped
    // there.
    if (v == FDropped)
        return;
    if (v) {
        ShowCalendar();
    } else if (FPopup != nullptr) {
        FPopup->hide();
    }
}

void TDateTimePicker::ShowCalendar()
{
    // Typed digits are committed so the calendar opens on the committed day.
    CommitPending();
    QWidget* w = TWidgetBridge::Widget(this);
    if (w == nullptr) {
        HandleNeeded();
        w = TWidgetBridge::Widget(this);
    }
    if (w == nullptr)
        return;
    // The popup is made once and kept until DestroyWnd detaches it; its callbacks go through
    // TWidgetBridge::Guard.
    if (FPopup == nullptr)
        FPopup = new TCalendarPopup(
            w, [this](QDate d) { TWidgetBridge::Guard(this, [&] { CalendarPicked(FromQDate(d)); }); },
            [this] { TWidgetBridge::Guard(this, [this] { CalendarClosed(); }); });
    auto* popup = static_cast<TCalendarPopup*>(FPopup);
    // A bound of 0 leaves the range open, here years 100 through 9999.
    popup->Calendar->setMinimumDate(FMinDate != 0 ? ToQDate(FMinDate) : QDate(100, 1, 1));
    popup->Calendar->setMaximumDate(FMaxDate != 0 ? ToQDate(FMaxDate) : QDate(9999, 12, 31));
    popup->Calendar->setSelectedDate(ToQDate(FDateTime));
    popup->SetStyle(FCalWeekNumbers, FCalShowToday, FCalShowTodayCircle);
    popup->adjustSize();
    // The popup opens just below the picker, in screen coordinates.
    popup->move(w->mapToGlobal(QPoint(0, w->height())));
    FDropped = true;
    Notify(DTN_DROPDOWN);
    // The DTN_DROPDOWN handler may destroy the window, which sets FPopup to null; in that case
    // nothing is shown.
    if (FPopup == nullptr)
        return;
    popup->show();
    popup->Calendar->setFocus();
}

void TDateTimePicker::SetCalendarStyle(bool WeekNumbers, bool ShowToday, bool ShowTodayCircle)
{
    FCalWeekNumbers = WeekNumbers;
    FCalShowToday = ShowToday;
    FCalShowTodayCircle = ShowTodayCircle;
    // Stored for the next drop-down and applied now if a popup exists.
    if (FPopup != nullptr) {
        auto* popup = static_cast<TCalendarPopup*>(FPopup);
        popup->SetStyle(WeekNumbers, ShowToday, ShowTodayCircle);
    }
}

void TDateTimePicker::CalendarPicked(TDateTime date)
{
    // The picked day keeps the current time of day, with the sign handling of SetDate.
    const double time = std::fabs(FDateTime - std::trunc(FDateTime));
    if (FShowCheckbox && !FChecked)
        FChecked = true;
    UserSet(date < 0 ? date - time : date + time);
    // Hiding leads to CalendarClosed through hideEvent, which sends DTN_CLOSEUP.
    if (FPopup != nullptr)
        FPopup->hide();
}

void TDateTimePicker::CalendarClosed()
{
    // Sends DTN_CLOSEUP at most once per drop-down, even if more hides arrive.
    if (!FDropped)
        return;
    FDropped = false;
    Invalidate();
    Notify(DTN_CLOSEUP);
}

// ------------------------------------------------------------ TMonthCalendar

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner), FDate(std::trunc(Now()))
{
    FDlgCode = DLGC_WANTARROWS;
    SetBounds(0, 0, 225, 160);
    SetTabStop(true);
    SetColor(clWindow);
}

void TMonthCalendar::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QCalendarWidget(TWidgetBridge::ParentWidget(this));
    // Clicks and activations both report through UserPicked.
    QObject::connect(w, &QCalendarWidget::clicked, [this](QDate d) { TWidgetBridge::Guard(this, [&] { UserPicked(FromQDate(d)); }); });
    QObject::connect(w, &QCalendarWidget::activated, [this](QDate d) { TWidgetBridge::Guard(this, [&] { UserPicked(FromQDate(d)); }); });
    TWidgetBridge::Attach(this, w);
}

void TMonthCalendar::CreateWnd()
{
    TWinControl::CreateWnd();
    if (auto* w = TWidgetBridge::WidgetAs<QCalendarWidget>(this)) {
        // Signals are blocked while the stored state is copied into the new widget.
        const QSignalBlocker block(w);
        w->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        w->setMinimumDate(FMinDate != 0 ? ToQDate(FMinDate) : QDate(100, 1, 1));
        w->setMaximumDate(FMaxDate != 0 ? ToQDate(FMaxDate) : QDate(9999, 12, 31));
        w->setVerticalHeaderFormat(FWeekNumbers ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
        w->setSelectedDate(ToQDate(FDate));
    }
}

void TMonthCalendar::SetDate(TDateTime v)
{
    // The value is truncated to a day, then clamped; a bound of 0 means no bound.
    v = std::trunc(v);
    if (FMinDate != 0 && v < FMinDate)
        v = FMinDate;
    if (FMaxDate != 0 && v > FMaxDate)
        v = FMaxDate;
    FDate = v;
    if (auto* w = TWidgetBridge::WidgetAs<QCalendarWidget>(this)) {
        // The widget is updated quietly; a programmatic set does not fire Click.
        const QSignalBlocker block(w);
        w->setSelectedDate(ToQDate(v));
    }
}

void TMonthCalendar::SetMinDate(TDateTime v)
{
    FMinDate = std::trunc(v);
    // The window is rebuilt so CreateWnd applies the new range, then the date is clamped into it.
    if (HandleAllocated())
        RecreateWnd();
    SetDate(FDate);
}

void TMonthCalendar::SetMaxDate(TDateTime v)
{
    FMaxDate = std::trunc(v);
    if (HandleAllocated())
        RecreateWnd();
    SetDate(FDate);
}

void TMonthCalendar::SetWeekNumbers(bool v)
{
    FWeekNumbers = v;
    if (auto* w = TWidgetBridge::WidgetAs<QCalendarWidget>(this))
        w->setVerticalHeaderFormat(v ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
}

void TMonthCalendar::UserPicked(TDateTime v)
{
    // Stores the day the user picked, then fires Click.
    FDate = v;
    Click();
}
