/*
 * Implements the standard controls (label, link label, edit, memo, combo box, button, check box,
 * radio button, list box, check list box, group box and scroll bar) on Qt widgets. Each control
 * keeps its own state in fields, so it works before its widget exists. For most windowed controls,
 * CreateWindowHandle builds the widget and wires its signals, and CreateWnd copies the stored
 * state onto it. Setters update the field and, when a widget is there, push the value with its
 * signals blocked. User actions come back through TWidgetBridge::Guard, often as a CN_COMMAND
 * notification that Dispatch turns into Click, Change or Select. Item lists are reporting string
 * lists that announce each single insert, delete or replace before and after it happens, so a
 * TItemRows model can tell Qt exactly which row changed.
 */
#include "platform/StdControls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QScreen>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/StringList.h"
#include "platform/WidgetBridge.h"

namespace {

// Label text as shown: "&x" underlines x, "&&" is one "&".
QString StripAccel(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // A '&' followed by any character emits that character and skips past it, so "&&" yields one
    // '&' and "&F" yields "F". A '&' that is the last character has nothing after it and is
    // dropped. Example: "Save &As&" becomes "Save As". The output is never longer than the input,
    // which is why the reserve above is enough.
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            out.append(s[i]);
        } else if (s[i] != u'&') {
            out.append(s[i]);
        }
    }
    return out;
}

void SetTabFocus(QWidget* w, bool tabStop)
{
    // A tab stop takes focus from both Tab and a click. Any other control still takes focus when
    // clicked, but Tab passes it by.
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// A combo box that tells its control when the list opens and closes.
class TQComboBox : public QComboBox {
public:
    // The notify callback is told true just before the list opens and false just after it closes.
    TQComboBox(QWidget* parent, std::function<void(bool)> notify) : QComboBox(parent), FNotify(std::move(notify)) {}
    void showPopup() override
    {
        // Notifying before the width is worked out matters: the control's CBN_DROPDOWN handling
        // runs a pending drop-down fit, which may set DroppedWidth through SetComboDroppedWidth,
        // and the width computed below must see that value.
        FNotify(true);
        // The list opens at least DroppedWidth wide, but never wider than
        // the screen the box is on.
        if (view() != nullptr) {
            int wanted = DroppedWidth;
            // As wide as the widest item needs, with the scroll bar a long
            // list shows beside it.
            if (ToContents) {
                // The needed width is the widest item's size hint plus the view's frame on both
                // sides plus 4 pixels of slack. Example: items 150 wide and a frame of 1 give 156.
                // With more items than maxVisibleItems, the list scrolls, so the scroll bar's
                // width (for example 16) is added, giving 172.
                int needed = view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + 4;
                if (count() > maxVisibleItems())
                    needed += view()->verticalScrollBar()->sizeHint().width();
                wanted = std::max(wanted, needed);
            }
            const QScreen* s = screen();
            // (less a few pixels for the popup's frame)
            const int room = s != nullptr ? s->availableGeometry().width() - 8 : wanted;
            // Example: wanted 1500 on a screen whose available width is 1280 gives room 1272, so
            // the minimum width becomes 1272. The outer max keeps a negative room from becoming a
            // negative width.
            view()->setMinimumWidth(std::max(std::min(wanted, room), 0));
        }
        QComboBox::showPopup();
        // A list wider than the box may open leftwards, its right edge on the box's.
        QWidget* popup = view() != nullptr ? view()->window() : nullptr;
        // This runs only after the base showPopup has placed the popup. The popup != window() test
        // skips the case where the view has no popup window of its own. Example: the box's right
        // edge is at global x 500 and the popup is 300 wide, so the popup moves to x 200 and keeps
        // its y.
        if (RightAligned && popup != nullptr && popup != window())
            popup->move(mapToGlobal(QPoint(width(), 0)).x() - popup->width(), popup->y());
    }
    void hidePopup() override
    {
        // The list is hidden first and the control is told afterwards, so CBN_CLOSEUP handlers see
        // the list already closed.
        QComboBox::hidePopup();
        FNotify(false);
    }

    // These three settings are copied in by CreateWnd and the SetComboDrop* functions, and are
    // read on each showPopup.
    bool RightAligned = false;
    int DroppedWidth = 0;
    bool ToContents = false;

private:
    std::function<void(bool)> FNotify;
};

// The line edit of an editable combo box. Qt completes the typed text inside
// the key's own handling, after it reported the edit; the control hears when
// a key (or an input-method entry) begins and ends, so that it reports the
// text the user sees once the completion is done.
class TQComboEdit : public QLineEdit {
public:
    // The editing callback brackets each key and each input-method event: true before the base
    // handling, false after it.
    TQComboEdit(QWidget* parent, std::function<void(bool)> editing) : QLineEdit(parent), FEditing(std::move(editing)) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        FEditing(true);
        // Both textEdited and the completion's textChanged are emitted inside this call, so they
        // arrive while the combo box's key depth is above zero (see KeyEditing).
        QLineEdit::keyPressEvent(e);
        FEditing(false);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        FEditing(true);
        QLineEdit::inputMethodEvent(e);
        FEditing(false);
    }

private:
    std::function<void(bool)> FEditing;
};

// The rows a list's window shows, read from the control's own items (and
// check marks) as they are painted: a change of one item is told to the
// window as that row coming, going or changing, whatever the list's length.
class TItemRows : public QAbstractListModel {
public:
    // The model does not own the items. It reads them live from the control's string list each
    // time Qt asks, so it holds no copy that could go stale.
    TItemRows(QObject* parent, TStrings* items) : QAbstractListModel(parent), FItems(items) {}
    // Check marks beside the rows: whether row i is ticked, the user ticking it.
    std::function<bool(Integer)> Checked;
    std::function<void(Integer, bool)> UserChecked;

    // Child indexes get zero rows, which keeps the model a flat list of one column.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FItems->Count()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A paint in the middle of a batch of changes may ask for rows gone.
        if (!index.isValid() || index.row() >= FItems->Count())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return FItems->Strings(index.row());
        // Check states are offered only when a Checked callback is installed, which the list box
        // does only when it shows checks.
        if (role == Qt::CheckStateRole && Checked)
            return Checked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // Rows become user-checkable only when Checked is set, so a plain list or combo box never
        // shows check boxes.
        if (Checked && index.isValid())
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only the check-state role is accepted. Returning false for anything else tells Qt the
        // edit did not happen.
        if (role != Qt::CheckStateRole || !UserChecked || !index.isValid() || index.row() >= FItems->Count())
            return false;
        UserChecked(index.row(), value.toInt() == Qt::Checked);
        // dataChanged is emitted after UserChecked has stored the new value, so the repaint reads
        // the mark back through Checked.
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    // A change of the items, told before it is made and after.
    void Changing(const TItemChange& c)
    {
        // Each begin call here must be paired with the matching end call in Changed for the same
        // change, as Qt's model rules require. A Replaced change needs no begin call.
        if (c.Kind == TItemChange::Inserted)
            beginInsertRows({}, int(c.Index), int(c.Index));
        else if (c.Kind == TItemChange::Deleted)
            beginRemoveRows({}, int(c.Index), int(c.Index));
        else if (c.Kind == TItemChange::Reset)
            beginResetModel();
    }
    void Changed(const TItemChange& c)
    {
        // Any kind other than Inserted, Deleted or Reset is handled as one row whose content
        // changed.
        if (c.Kind == TItemChange::Inserted)
            endInsertRows();
        else if (c.Kind == TItemChange::Deleted)
            endRemoveRows();
        else if (c.Kind == TItemChange::Reset)
            endResetModel();
        else
            RowChanged(c.Index);
    }
    void RowChanged(Integer Row)
    {
        // A dataChanged with no roles listed makes the view re-read every role of the row: its
        // text and its check mark.
        const QModelIndex i = index(int(Row));
        emit dataChanged(i, i);
    }

private:
    TStrings* FItems;
};

// The list box's window: a view of its rows that an input method serves
// (its text picks a row as typed letters do; Qt's view serves one only
// while its current row can be edited).
class TQListView : public QListView {
public:
    // QAbstractItemView recomputes this attribute from whether the current row is editable, and
    // these rows never are. Each override therefore sets it again after the base handling, so an
    // input method keeps working.
    explicit TQListView(QWidget* parent) : QListView(parent) { setAttribute(Qt::WA_InputMethodEnabled); }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QListView::currentChanged(current, previous);
        setAttribute(Qt::WA_InputMethodEnabled);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QListView::focusInEvent(e);
        setAttribute(Qt::WA_InputMethodEnabled);
    }
};

TItemRows* RowsOf(QAbstractItemModel* model)
{
    // Both the combo box and the list box install a TItemRows in CreateWindowHandle, which is what
    // lets their callers use the result without a null check.
    return dynamic_cast<TItemRows*>(model);
}

} // namespace

namespace {

// A string list that says, before and after each change, which string the
// change touches.
class TReportingList : public TStringList {
public:
    // Before runs ahead of a change and Report after it. Both run only outside a
    // BeginUpdate/EndUpdate batch (update count zero).
    std::function<void(const TItemChange&)> Before;
    std::function<void(const TItemChange&)> Report;

    void InsertObject(Integer Index, const QString& S, TObject* AObject) override
    {
        // TPending records the change for the Changing and Changed hooks that the base call runs.
        // Its destructor clears the record when the call returns, even when it returns by
        // exception.
        const TPending p(this, {TItemChange::Inserted, Index});
        TStringList::InsertObject(Index, S, AObject);
    }
    Integer AddObject(const QString& S, TObject* AObject) override
    {
        // The list says where it puts the string (the end, or its place in
        // a sorted list) as it does so.
        const TPending p(this, {TItemChange::Inserted, -1});
        // An index of -1 marks "not known yet". Pending replaces it with InsertingAt when the
        // hooks run.
        return TStringList::AddObject(S, AObject);
    }
    void Delete(Integer Index) override
    {
        const TPending p(this, {TItemChange::Deleted, Index});
        TStringList::Delete(Index);
    }
    void Put(Integer Index, const QString& S) override
    {
        const TPending p(this, {TItemChange::Replaced, Index});
        TStringList::Put(Index, S);
    }
    void PutObject(Integer Index, TObject* AObject) override
    {
        const TPending p(this, {TItemChange::Replaced, Index});
        TStringList::PutObject(Index, AObject);
    }

protected:
    void Changing() override
    {
        // Before is called ahead of the base Changing, so the model's begin call comes before
        // anything the base notification triggers.
        if (UpdateCount() == 0 && Before)
            Before(Pending());
        TStringList::Changing();
    }
    void Changed() override
    {
        // Report runs before the base Changed, so the model has finished its end call by the time
        // the list's own change handlers run.
        if (UpdateCount() == 0 && Report)
            Report(Pending());
        TStringList::Changed();
    }

private:
    // The change under way; any other change (or the end of a batch) is a reset.
    struct TPending {
        // The copy operations are deleted so that only one guard restores FPending for each
        // recorded change.
        TPending(TReportingList* L, TItemChange C) : List(L) { List->FPending = C; }
        ~TPending() { List->FPending = {}; }
        TPending(const TPending&) = delete;
        TPending& operator=(const TPending&) = delete;
        TReportingList* List;
    };
    TItemChange FPending;
    TItemChange Pending() const
    {
        TItemChange c = FPending;
        // Example: AddObject on a sorted list places the new string at index 3. Pending then
        // reports {Inserted, 3} in place of the recorded -1.
        if (c.Kind == TItemChange::Inserted && c.Index < 0)
            c.Index = InsertingAt();
        return c;
    }
};

} // namespace

TItemList::TItemList(std::function<void()> changed)
    : TItemList(std::function<void(const TItemChange&)>([changed = std::move(changed)](const TItemChange&) { changed(); }))
{
}

// No before-change callback is installed, so only the after-change report reaches the owner.
TItemList::TItemList(std::function<void(const TItemChange&)> changed) : TItemList(nullptr, std::move(changed)) {}

TItemList::TItemList(std::function<void(const TItemChange&)> changing, std::function<void(const TItemChange&)> changed)
{
    // The item list takes ownership of the reporting list. The two callbacks usually capture the
    // owning control.
    auto list = std::make_unique<TReportingList>();
    list->Before = std::move(changing);
    list->Report = std::move(changed);
    FList = std::move(list);
}

TItemList::~TItemList()
{
    // The callbacks are cleared first, so anything the list reports while it is being destroyed
    // reaches no callback into the control that owns it.
    static_cast<TReportingList*>(FList.get())->Before = nullptr;
    static_cast<TReportingList*>(FList.get())->Report = nullptr;
}

// ------------------------------------------------------------ TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // The label is replicatable, starts at 65 by 17 pixels, and takes its parent's color until a
    // color of its own is set.
    FControlStyle |= csReplicatable;
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

// The setters below change how the text is measured: a size still pending is
// worked out first under the settings it was asked with.

void TLabel::SetAutoSize(bool v)
{
    SettleBounds();
    FAutoSize = v;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment v)
{
    SettleBounds();
    FAlignment = v;
    // Alignment changes only where the text is drawn, so a repaint is enough here. ResolveBounds
    // uses it to keep the right edge only on the next measurement.
    Invalidate();
}

void TLabel::SetWordWrap(bool v)
{
    SettleBounds();
    FWordWrap = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v)
{
    SettleBounds();
    FShowAccelChar = v;
    AdjustBounds();
    Invalidate();
}

Cardinal TLabel::TextFlags() const
{
    Cardinal f = DT_EXPANDTABS;
    // Example: right-justified, no word wrap, layout centered, ShowAccelChar on gives
    // DT_EXPANDTABS | DT_RIGHT | DT_SINGLELINE | DT_VCENTER. tlTop adds no flag.
    f |= FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    if (FWordWrap)
        f |= DT_WORDBREAK;
    else
        f |= DT_SINGLELINE;
    if (FLayout == tlCenter) f |= DT_VCENTER;
    else if (FLayout == tlBottom) f |= DT_BOTTOM;
    if (!FShowAccelChar)
        f |= DT_NOPREFIX;
    return f;
}

void TLabel::AdjustBounds()
{
    // Nothing happens with AutoSize off or while the label is loading. A loading label's bounds
    // are the ones that were stored.
    if (!FAutoSize || HasState(csLoading))
        return;
    // Measuring is deferred: the size is only marked pending here and is worked out when the
    // bounds are settled.
    SetBoundsPending();
    // A label with a view shows its bounds at once.
    if (FView)
        SettleBounds();
}

void TLabel::ResolveBounds()
{
    const QFontMetrics& fm = FontMetricsOf(*Font());
    const QString text = FShowAccelChar ? StripAccel(Caption()) : Caption();
    Integer w, h;
    if (FWordWrap) {
        FShaped.reset();
        // With word wrap, the width stays as it is and only the height follows the text. The
        // layout rectangle is at least one pixel wide and 100000 tall, so nothing is cut off. The
        // height is at least one line, so an empty caption keeps one line's height.
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, text);
        w = Width();
        h = std::max(r.height(), fm.height());
    } else {
        Integer widest = 0;
        const QStringList lines = text.split(u'\n');
        // One line is shaped once, for its width and for its paint.
        FShaped = lines.size() == 1 ? ShapeLine(*Font(), text) : nullptr;
        if (FShaped)
            widest = FShaped->Width();
        else
            for (const QString& line : lines)
                widest = std::max<Integer>(widest, fm.horizontalAdvance(line));
        w = widest;
        // Example: caption "ab\ncd" with a 15-pixel line height gives two lines, so h is 30 and w
        // is the wider of the two advances.
        h = fm.height() * Integer(lines.size());
    }
    // A right-aligned label keeps its right edge.
    const Integer left = FAlignment == taRightJustify ? Left() + Width() - w : Left();
    SetBounds(left, Top(), w, h);
}

void TLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        // A new text or font makes the shaped line stale. It is dropped before measuring again, so
        // Paint never draws with an old shape.
        FShaped.reset();
        AdjustBounds();
        Invalidate();
        break;
    default:
        TGraphicControl::Dispatch(Message);
        break;
    }
}

void TLabel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // Only an opaque label fills its background. The clear brush set next keeps DrawText from
    // drawing a box behind the glyphs.
    if (!FTransparent) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(r);
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    if (!Enabled())
        c->Font()->SetColor(clGrayText);
    // FShaped is passed so that a single line is not shaped a second time. It is null when the
    // text has several lines or wraps.
    DrawText(c, Caption(), r, TextFlags(), FShaped);
}

// ------------------------------------------------------------ TLinkLabel

TLinkLabel::TLinkLabel(TComponent* AOwner) : TWinControl(AOwner)
{
    // Click events are off, so clicks are reported through OnLinkClick and not as a generic Click.
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 53, 17);
    SetParentColor(true);
}

void TLinkLabel::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QLabel(TWidgetBridge::ParentWidget(this));
    w->setTextFormat(Qt::RichText);
    w->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Qt does not open links itself, so every activation reaches linkActivated and the control
    // decides what the link means.
    w->setOpenExternalLinks(false);
    w->setText(FText);
    w->setFocusPolicy(Qt::NoFocus);
    // The link text is handed on exactly as written in the markup.
    QObject::connect(w, &QLabel::linkActivated, [this](const QString& link) { TWidgetBridge::Guard(this, [&] { DoLinkClick(link); }); });
    TWidgetBridge::Attach(this, w);
}

void TLinkLabel::SetTextValue(const QString& value)
{
    // The text is stored even without a widget, so CreateWindowHandle can show it later.
    FText = value;
    if (auto* w = TWidgetBridge::WidgetAs<QLabel>(this))
        w->setText(value);
}

void TLinkLabel::DoLinkClick(const QString& link)
{
    if (OnLinkClick)
        OnLinkClick(this, link, link.contains(QStringLiteral("://")) || link.contains(u'.') ? sltURL : sltID);
}

// ------------------------------------------------------------ TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    // An edit asks for the arrow keys and characters in dialog navigation. It starts 121 by 21
    // pixels, is a tab stop and uses the window color.
    FDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

namespace {

// A multi-line edit keeps CR LF line ends in its text; its window shows each
// as one line break. These map indexes between the two.
QString WidgetTextOf(const QString& text)
{
    QString t = text;
    // CR LF is replaced before a lone CR, so a pair becomes a single break and not two. Example:
    // "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Integer WidgetIndexOf(const QString& text, Integer index)
{
    Integer w = 0;
    // Every CR that is directly followed by LF is skipped, so the pair counts as one widget
    // character. Example: in "ab\r\ncd", text index 4 ('c') gives widget index 3. An index past
    // the end stops at the text's end.
    for (Integer i = 0; i < index && i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
            ++w;
    return w;
}

Integer TextIndexOf(const QString& text, Integer widgetIndex)
{
    Integer i = 0;
    // This is the inverse walk: each widget character advances one text character, or two over a
    // CR LF pair. Example: widget index 3 in "ab\r\ncd" gives text index 4. The result never
    // passes the text's length.
    for (Integer w = 0; w < widgetIndex && i < text.size(); ++w)
        i += text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    return i;
}

QPlainTextEdit* LinesWidget(const TCustomEdit* edit)
{
    // The result is null for a one-line edit and for an edit that has no widget yet.
    return edit->MultiLine() ? dynamic_cast<QPlainTextEdit*>(TWidgetBridge::Widget(edit)) : nullptr;
}

// The edit's alignment on its window. Left and right are the reading
// sides: in a right-to-left window (an editor over a mirrored grid) text
// aligned "left" starts at the right edge, as the cell under it shows it.
void ApplyAlignment(const TCustomEdit* edit, TAlignment v)
{
    QWidget* w = TWidgetBridge::Widget(edit);
    if (w == nullptr)
        return;
    const Qt::Alignment h = v == taRightJustify ? Qt::AlignRight : v == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    // Qt's text layouts would go by the direction of the text itself; the
    // window's direction decides here, so the side is given as it stands.
    const Qt::Alignment visual = QStyle::visualAlignment(w->layoutDirection(), h) | Qt::AlignAbsolute;
    if (auto* line = dynamic_cast<QLineEdit*>(w))
        line->setAlignment(visual | Qt::AlignVCenter);
    if (QPlainTextEdit* lines = LinesWidget(edit)) {
        QTextOption o = lines->document()->defaultTextOption();
        o.setAlignment(visual);
        // The default text direction also follows the window, so the order of a paragraph's runs
        // matches the side chosen above.
        o.setTextDirection(w->layoutDirection());
        lines->document()->setDefaultTextOption(o);
    }
}

// Lines before a block of the window's document, wrapped lines counted.
Integer LinesBefore(const QTextBlock& block)
{
    Integer n = 0;
    for (QTextBlock b = block.document()->begin(); b.isValid() && b != block; b = b.next())
        n += std::max(1, b.layout() != nullptr ? b.layout()->lineCount() : 1);
    return n;
}

} // namespace

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // Auto horizontal scroll is on by default. A descendant that removes it after this call gets a
    // wrapping multi-line window (see FWrapLines).
    Params.Style |= ES_AUTOHSCROLL;
}

void TCustomEdit::CreateWindowHandle(const TCreateParams& Params)
{
    // ES_MULTILINE alone (a one-line edit that wants a formatting rectangle)
    // keeps the one-line window; the line editing styles make it multi-line.
    FMultiLine = (Params.Style & ES_MULTILINE) != 0 && (Params.Style & (ES_WANTRETURN | ES_AUTOVSCROLL)) != 0;
    // Lines wrap only when the edit is multi-line and ES_AUTOHSCROLL was removed from the style.
    FWrapLines = FMultiLine && (Params.Style & ES_AUTOHSCROLL) == 0;
    FWantReturn = FMultiLine && (Params.Style & ES_WANTRETURN) != 0;
    if (FMultiLine) {
        auto* w = new QPlainTextEdit(TWidgetBridge::ParentWidget(this));
        QObject::connect(w, &QPlainTextEdit::textChanged, [this, w] {
            QString t = w->toPlainText();
            // textChanged also fires for text set by code. Turning LF back into CR LF and
            // comparing with FText keeps text that already matches the stored value from being
            // reported as an edit.
            t.replace(u'\n', QStringLiteral("\r\n"));
            if (t != FText)
                TWidgetBridge::Guard(this, [&] { TextEdited(t); });
        });
        TWidgetBridge::Attach(this, w);
        TWidgetBridge::AddSubWidget(this, w->viewport(), true);
        return;
    }
    auto* w = new QLineEdit(TWidgetBridge::ParentWidget(this));
    // textEdited fires only for the user's changes, so setText from code never comes back here.
    QObject::connect(w, &QLineEdit::textEdited, [this](const QString& t) { TWidgetBridge::Guard(this, [&] { TextEdited(t); }); });
    TWidgetBridge::Attach(this, w);
}

Integer TCustomEdit::LineFromChar(Integer Index) const
{
    // A negative index stands for the caret's position (SelStart). The index is clamped to 0 ..
    // the text's length.
    const Integer index = std::clamp<Integer>(Index < 0 ? SelStart() : Index, 0, Integer(FText.size()));
    if (QPlainTextEdit* w = LinesWidget(this)) {
        const Integer wi = WidgetIndexOf(FText, index);
        const QTextBlock block = w->document()->findBlock(wi);
        if (block.isValid()) {
            Integer line = 0;
            if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
                const QTextLine l = layout->lineForTextPosition(wi - block.position());
                // The line inside the block comes from the block's layout. A position the layout
                // cannot place counts as the block's last line.
                line = l.isValid() ? l.lineNumber() : layout->lineCount() - 1;
            }
            return LinesBefore(block) + line;
        }
    }
    Integer line = 0;
    for (Integer i = 0; i < index; ++i)
        if (FText[i] == u'\n' || (FText[i] == u'\r' && (i + 1 >= FText.size() || FText[i + 1] != u'\n')))
            ++line;
    return line;
}

Integer TCustomEdit::LineCount() const
{
    if (QPlainTextEdit* w = LinesWidget(this)) {
        const QTextBlock last = w->document()->lastBlock();
        // The last block counts at least one line, so an empty document reports 1.
        return LinesBefore(last) + std::max(1, last.layout() != nullptr ? last.layout()->lineCount() : 1);
    }
    return LineFromChar(Integer(FText.size())) + 1;
}

void TCustomEdit::TypeLineBreak()
{
    const Integer start = SelStart();
    QString t = FText;
    // The selection is replaced by CR LF. Example: "ab" with the caret at 1 and no selection
    // becomes "a\r\nb" with the caret at 3, just past both characters.
    t.replace(start, SelLength(), QStringLiteral("\r\n"));
    // The break comes from the user's key, so the text counts as modified. SetTypedText then
    // stores it, places the caret and fires OnChange.
    FModified = true;
    SetTypedText(t, start + 2);
}

void TCustomEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    if (QPlainTextEdit* w = LinesWidget(this)) {
        // Signals stay blocked while the stored state is pushed, so setPlainText does not reach
        // TextEdited as if the user had typed.
        const QSignalBlocker block(w);
        SetTabFocus(w, TabStop());
        // Tab moves the focus instead of inserting a tab character into the text.
        w->setTabChangesFocus(true);
        w->setReadOnly(FReadOnly);
        w->setLineWrapMode(FWrapLines ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setFrameShape(FFramed ? QFrame::StyledPanel : QFrame::NoFrame);
        // Without a frame (a cell's editor) the lines use the whole height.
        if (!FFramed)
            w->document()->setDocumentMargin(1);
        ApplyAlignment(this, FAlignmentValue);
        w->setPlainText(WidgetTextOf(FText));
        SetSelStart(FSelStart);
        SetSelLength(FSelLength);
        return;
    }
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this))) {
        const QSignalBlocker block(w);
        SetTabFocus(w, TabStop());
        // A maximum length of 0 means no limit. It is given as 32767, QLineEdit's own default.
        w->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
        w->setReadOnly(FReadOnly);
        // Any non-null password character switches to password echo. The widget shows its own mask
        // character, not the one stored.
        w->setEchoMode(FPasswordChar.isNull() ? QLineEdit::Normal : QLineEdit::Password);
        ApplyAlignment(this, FAlignmentValue);
        w->setText(FText);
        w->setSelection(FSelStart, FSelLength);
        w->setFrame(FFramed);
        if (!FTextRect.IsEmpty()) {
            const TRect cr = ClientRect();
            // The margins are the distances from the client edges to a text rectangle stored by
            // EM_SETRECT before the widget existed. Example: a 100 by 21 client with rectangle
            // (2,1,90,20) gives margins 2, 1, 10 and 1.
            w->setTextMargins(FTextRect.Left, FTextRect.Top, std::max(0, cr.Right - FTextRect.Right), std::max(0, cr.Bottom - FTextRect.Bottom));
        }
    }
}

QString TCustomEdit::ApplyCase(const QString& s) const
{
    if (FCharCase == ecNormal)
        return s;
    // Character by character, so that the text keeps its length and the
    // caret its place.
    const bool upper = FCharCase == ecUpperCase;
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A surrogate pair is mapped as one code point. The result is written only when it also
        // needs a pair, so the length never changes. A pair whose mapping is a single unit is left
        // as it was.
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(out[i], out[i + 1]);
            const char32_t m = upper ? QChar::toUpper(c) : QChar::toLower(c);
            if (QChar::requiresSurrogates(m)) {
                out[i] = QChar(QChar::highSurrogate(m));
                out[i + 1] = QChar(QChar::lowSurrogate(m));
            }
            ++i;
            continue;
        }
        // QChar's own mapping returns one unit, so the length stays the same. A character whose
        // full case mapping needs several characters keeps its single-unit mapping.
        out[i] = upper ? out[i].toUpper() : out[i].toLower();
    }
    return out;
}

QString TCustomEdit::GetText() const
{
    return FText;
}

void TCustomEdit::StoreText(const QString& value)
{
    QString v = ApplyCase(value);
    // Text longer than the maximum length is cut to it, except in a memo, whose text is not cut.
    if (FMaxLength > 0 && v.size() > FMaxLength && !dynamic_cast<const TMemo*>(this))
        v.truncate(FMaxLength);
    FText = v;
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this))) {
        // The widget is updated with signals blocked, so it sends no EN_CHANGE. Callers that want
        // OnChange call Change themselves.
        const QSignalBlocker block(w);
        w->setText(v);
    } else if (QPlainTextEdit* m = LinesWidget(this)) {
        const QSignalBlocker block(m);
        m->setPlainText(WidgetTextOf(v));
    }
}

void TCustomEdit::ShowCased(const QString& cased)
{
    // The case keeps the text's length: the caret and the selection stay.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this))) {
        const QSignalBlocker block(w);
        const int cursor = w->cursorPosition();
        const int start = w->selectionStart(), length = w->selectionLength();
        w->setText(cased);
        if (length > 0)
            w->setSelection(start == cursor ? start + length : start, start == cursor ? -length : length);
        else
            w->setCursorPosition(cursor);
    } else if (QPlainTextEdit* m = LinesWidget(this)) {
        const QSignalBlocker block(m);
        QTextCursor c = m->textCursor();
        const int anchor = c.anchor(), position = c.position();
        m->setPlainText(WidgetTextOf(cased));
        c = m->textCursor();
        // Setting the anchor first and then moving the position with KeepAnchor restores both ends
        // of the selection and its direction.
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

void TCustomEdit::SetTextValue(const QString& value)
{
    // A value set by code leaves FModified as it is, but still fires OnChange.
    StoreText(value);
    Change();
}

void TCustomEdit::SetTypedText(const QString& value, Integer caret)
{
    StoreText(value);
    // The caret is placed before OnChange, so handlers see where the typed text ends.
    SetSelStart(caret);
    Change();
}

void TCustomEdit::TextEdited(const QString& text)
{
    // Whatever the window changed (a paste, a drop, its menu, an undo)
    // takes the edit's case, as typed keys and code do.
    const QString cased = ApplyCase(text);
    // The widget is rewritten only when the case actually changed something, which keeps its
    // caret, selection and undo steps otherwise untouched.
    if (cased != text)
        ShowCased(cased);
    FText = cased;
    FModified = true;
    // The notification goes through Dispatch's CN_COMMAND case, which calls Change and so fires
    // OnChange.
    Perform(CN_COMMAND, MAKEWPARAM(0, EN_CHANGE));
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::SetMaxLength(Integer v)
{
    // Negative values become 0, meaning no limit. Text already longer than the new maximum is not
    // cut here.
    FMaxLength = std::max<Integer>(v, 0);
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        w->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TCustomEdit::SetCharCase(TEditCharCase v)
{
    FCharCase = v;
    // The text is rewritten only when the new case changes it. Going through SetTextValue makes
    // OnChange fire.
    if (ApplyCase(FText) != FText)
        SetTextValue(FText);
}

void TCustomEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    // Both widget kinds get the read-only flag. Without a widget, CreateWnd applies the stored
    // value later.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        w->setReadOnly(v);
    else if (auto* m = dynamic_cast<QPlainTextEdit*>(TWidgetBridge::Widget(this)))
        m->setReadOnly(v);
}

void TCustomEdit::SetPasswordChar(QChar v)
{
    FPasswordChar = v;
    // Only the one-line widget has an echo mode. A multi-line window ignores the password
    // character.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        w->setEchoMode(v.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TCustomEdit::SetAlignment(TAlignment v)
{
    FAlignmentValue = v;
    ApplyAlignment(this, v);
}

Integer TCustomEdit::SelStart() const
{
    // With text selected, the start is the selection's start; otherwise it is the cursor.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        return w->hasSelectedText() ? w->selectionStart() : w->cursorPosition();
    if (QPlainTextEdit* m = LinesWidget(this))
        return TextIndexOf(FText, m->textCursor().selectionStart());
    // Without a widget, the stored start is clamped to the current text's length.
    return std::min<Integer>(FSelStart, FText.size());
}

Integer TCustomEdit::SelLength() const
{
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        return w->selectionLength();
    if (QPlainTextEdit* m = LinesWidget(this)) {
        const QTextCursor c = m->textCursor();
        // Both ends are converted separately, so each CR LF inside the selection counts as two
        // characters of the length.
        return TextIndexOf(FText, c.selectionEnd()) - TextIndexOf(FText, c.selectionStart());
    }
    // Without a widget, the stored length is limited to the text left after the start.
    return std::clamp<Integer>(FSelLength, 0, Integer(FText.size()) - SelStart());
}

void TCustomEdit::SetSelStart(Integer v)
{
    // Moving the start always drops the selection's length.
    FSelStart = std::clamp<Integer>(v, 0, Integer(FText.size()));
    FSelLength = 0;
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this))) {
        w->setCursorPosition(FSelStart);
    } else if (QPlainTextEdit* m = LinesWidget(this)) {
        QTextCursor c = m->textCursor();
        c.setPosition(WidgetIndexOf(FText, FSelStart));
        m->setTextCursor(c);
    }
}

void TCustomEdit::SetSelLength(Integer v)
{
    FSelStart = SelStart();
    // The start is read back first, from the widget when there is one. The length is then limited
    // to the text left after it. Example: 10 characters, start 7, v 5 gives a length of 3.
    FSelLength = std::clamp<Integer>(v, 0, Integer(FText.size()) - FSelStart);
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this))) {
        w->setSelection(FSelStart, FSelLength);
    } else if (QPlainTextEdit* m = LinesWidget(this)) {
        QTextCursor c = m->textCursor();
        c.setPosition(WidgetIndexOf(FText, FSelStart));
        c.setPosition(WidgetIndexOf(FText, FSelStart + FSelLength), QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

QString TCustomEdit::SelText() const
{
    return FText.mid(SelStart(), SelLength());
}

void TCustomEdit::SetSelText(const QString& v)
{
    const Integer start = SelStart();
    QString t = FText;
    // The selection is replaced in a copy of the text. SetTextValue stores it (cased and limited)
    // and fires OnChange before the caret moves past the inserted text.
    t.replace(start, SelLength(), v);
    SetTextValue(t);
    SetSelStart(start + Integer(v.size()));
}

void TCustomEdit::SelectAll()
{
    // The stored range is updated together with the widget's, so SelStart and SelLength agree even
    // before a widget exists.
    FSelStart = 0;
    FSelLength = Integer(FText.size());
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        w->selectAll();
    else if (QPlainTextEdit* m = LinesWidget(this))
        m->selectAll();
}

bool TCustomEdit::CanUndo() const
{
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        return w->isUndoAvailable();
    if (QPlainTextEdit* m = LinesWidget(this))
        return m->document()->isUndoAvailable();
    // Without a widget there is no undo history.
    return false;
}

void TCustomEdit::Undo()
{
    // The widget reports the text it shows then, as after a typed key.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        w->undo();
    else if (QPlainTextEdit* m = LinesWidget(this))
        m->undo();
}

void TCustomEdit::Dispatch(TMessage& Message)
{
    if (FMultiLine) {
        switch (Message.Msg) {
        // A key reaches the window only when DoKeyDown returns true. Enter never does: its line
        // break is typed from WM_CHAR, where ES_WANTRETURN and read-only decide.
        case WM_KEYDOWN:
            // The line break is typed by the Enter character, not by the window.
            if (DoKeyDown(Message) && Message.WParam != VK_RETURN)
                DefaultHandler(Message);
            return;
        case WM_CHAR:
            // CR or LF is typed only when the key handlers let it through, ES_WANTRETURN is set
            // and the edit is not read-only. Either way the character never reaches the window.
            if (Message.WParam == u'\r' || Message.WParam == u'\n') {
                if (DoKeyPress(Message) && FWantReturn && !FReadOnly)
                    TypeLineBreak();
                return;
            }
            break;
        case EM_LINEFROMCHAR:
            // The index is read as an Integer. A negative value asks for the caret's line, as
            // LineFromChar does.
            Message.Result = LineFromChar(Integer(Message.WParam));
            return;
        case EM_CHARFROMPOS:
            if (QPlainTextEdit* m = LinesWidget(this)) {
                const TPoint p = PointFromLParam(Message.LParam);
                // The point goes to the widget, and the character it finds is turned back into a
                // text index where CR LF counts two.
                Message.Result = TextIndexOf(FText, m->cursorForPosition(QPoint(p.X, p.Y)).position());
                return;
            }
            break;
        case EM_POSFROMCHAR:
            if (QPlainTextEdit* m = LinesWidget(this)) {
                QTextCursor c = m->textCursor();
                c.setPosition(WidgetIndexOf(FText, Integer(Message.WParam)));
                const QRect r = m->cursorRect(c);
                // The caret rectangle comes from QPlainTextEdit in its viewport's coordinates. Its
                // left and top are packed as x in the low word and y in the high word.
                Message.Result = LRESULT(MAKELONG(Word(r.left()), Word(r.top())));
                return;
            }
            break;
        default:
            break;
        }
    }
    switch (Message.Msg) {
    case WM_CHAR:
        // The handlers see the key first; the edit then types it in its case
        // (so that the window's undo keeps the key; what the window changes
        // by itself takes the case when it is told, TextEdited).
        if (DoKeyPress(Message)) {
            // Letters typed into a writable edit take the edit's case before the window sees them,
            // so the window's undo records the cased character.
            const QChar ch(char16_t(Message.WParam));
            if (!FReadOnly && ch.isLetter())
                Message.WParam = (FCharCase == ecUpperCase ? ch.toUpper() : FCharCase == ecLowerCase ? ch.toLower() : ch).unicode();
            DefaultHandler(Message);
        }
        break;
    case WM_SETFOCUS:
        TWinControl::Dispatch(Message);
        // AutoSelect selects all only in a one-line edit, and only after the base focus handling
        // has run.
        if (FAutoSelect && dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)) != nullptr)
            SelectAll();
        break;
    case CN_COMMAND:
        // EN_CHANGE is sent by TextEdited after the user changes the text, so OnChange fires once
        // for each change.
        if (HIWORD(Message.WParam) == EN_CHANGE)
            Change();
        break;
    case EM_SETSEL: {
        const Integer start = Integer(Message.WParam);
        const Integer end = Integer(Message.LParam) < 0 ? Integer(FText.size()) : Integer(Message.LParam);
        // Example: WParam 5 and LParam 2 select from 2 with length 3. An LParam of -1 runs to the
        // end of the text. SetSelStart goes first because it clears the length.
        SetSelStart(std::min(start, end));
        SetSelLength(std::abs(end - start));
        break;
    }
    case EM_GETSEL: {
        const Integer start = SelStart(), end = SelStart() + SelLength();
        // The two pointers receive full Integer positions when they are non-null. The packed
        // result holds each position in 16 bits.
        if (Message.WParam != 0) *reinterpret_cast<Integer*>(Message.WParam) = start;
        if (Message.LParam != 0) *reinterpret_cast<Integer*>(Message.LParam) = end;
        Message.Result = LRESULT(MAKELONG(Word(start), Word(end)));
        break;
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
        // The text lies inside the rectangle: the rest of the client area is margin.
        const TRect cr = ClientRect();
        // A null rectangle means the whole client area, which leaves no margins. A multi-line
        // window only stores the rectangle.
        FTextRect = Message.LParam != 0 ? *reinterpret_cast<const TRect*>(Message.LParam) : cr;
        if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
            w->setTextMargins(FTextRect.Left, FTextRect.Top, std::max(0, cr.Right - FTextRect.Right), std::max(0, cr.Bottom - FTextRect.Bottom));
        break;
    }
    case EM_GETRECT:
        if (Message.LParam != 0)
            *reinterpret_cast<TRect*>(Message.LParam) = FTextRect.IsEmpty() ? ClientRect() : FTextRect;
        break;
    case EM_SETREADONLY: SetReadOnly(Message.WParam != 0); Message.Result = 1; break;
    case EM_SETPASSWORDCHAR: SetPasswordChar(QChar(char16_t(Message.WParam))); break;
    case EM_LINEFROMCHAR: Message.Result = 0; break;
    case EM_POSFROMCHAR: {
        // The edit's own left margin (frame and padding) comes before the text.
        const Integer x = FTextRect.Left + 3 + FontMetricsOf(*Font()).horizontalAdvance(FText.left(int(Message.WParam)));
        // Example: a text rectangle with left 0, and 20 pixels for the first three characters,
        // gives x 23 for index 3. The y is the text rectangle's top.
        Message.Result = LRESULT(MAKELONG(Word(x), Word(FTextRect.Top)));
        break;
    }
    case EM_CHARFROMPOS: {
        const TPoint p = PointFromLParam(Message.LParam);
        if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
            Message.Result = w->cursorPositionAt(QPoint(p.X, p.Y));
        else {
            const QFontMetrics& fm = FontMetricsOf(*Font());
            Integer i = 0;
            // Without a line edit, characters are counted while the width of the text up to and
            // including them fits left of the point. Example: 7-pixel characters and p.X 24 with
            // left 0 fit three characters, so the answer is 3.
            while (i < FText.size() && fm.horizontalAdvance(FText.left(i + 1)) <= p.X - FTextRect.Left)
                ++i;
            Message.Result = i;
        }
        break;
    }
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

// ------------------------------------------------------------ TMemo

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines([this] { LinesChanged(); })
{
    // A memo starts 185 by 89 pixels. It does not select everything on focus.
    SetBounds(0, 0, 185, 89);
    FAutoSelect = false;
}

TStrings* TMemo::Lines() const
{
    // The lines are the memo's text. GetText and SetTextValue both go through them.
    return FLines.get();
}

void TMemo::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QPlainTextEdit(TWidgetBridge::ParentWidget(this));
    QObject::connect(w, &QPlainTextEdit::textChanged, [this, w] {
        // FSyncing stays set while Lines takes the widget's text, so LinesChanged neither pushes
        // it back (which would reset the caret) nor fires a second Change.
        if (FSyncing)
            return;
        FSyncing = true;
        FLines->SetText(w->toPlainText());
        FSyncing = false;
        FModified = true;
        TWidgetBridge::Guard(this, [this] { Change(); });
    });
    TWidgetBridge::Attach(this, w);
    TWidgetBridge::AddSubWidget(this, w->viewport(), true);
}

void TMemo::CreateWnd()
{
    // TWinControl's CreateWnd is called directly, which skips TCustomEdit's setup of its own
    // windows. The memo's settings are applied here instead.
    TWinControl::CreateWnd();
    if (auto* w = TWidgetBridge::WidgetAs<QPlainTextEdit>(this)) {
        SetTabFocus(w, TabStop());
        FSyncing = true;
        // CR LF becomes LF for the widget. FSyncing keeps the resulting textChanged from rewriting
        // Lines.
        w->setPlainText(QString(GetText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        FSyncing = false;
        w->setReadOnly(FReadOnly);
        w->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Bars are either always on or always off. There is no as-needed setting.
        const bool h = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
        const bool v = FScrollBars == ssVertical || FScrollBars == ssBoth;
        w->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        w->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

QString TMemo::GetText() const
{
    QString t = FLines->Text();
    // The memo's text has no line break after its last line.
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    // Whatever line ends the list's Text puts after the last line are chopped, CR and LF alike,
    // however many there are.
    return t;
}

void TMemo::SetTextValue(const QString& value)
{
    // Changing Lines reaches LinesChanged, which updates the widget and fires OnChange.
    FLines->SetText(value);
}

void TMemo::LinesChanged()
{
    // The change came from the widget itself (see CreateWindowHandle), so there is nothing to push
    // back.
    if (FSyncing)
        return;
    if (auto* w = TWidgetBridge::WidgetAs<QPlainTextEdit>(this)) {
        FSyncing = true;
        w->setPlainText(QString(GetText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        FSyncing = false;
    }
    Change();
}

void TMemo::SetScrollBars(TScrollStyle v)
{
    FScrollBars = v;
    // Scroll-bar policies are applied only in CreateWnd, so the window is rebuilt.
    RecreateWnd();
}

void TMemo::SetWordWrap(bool v)
{
    FWordWrap = v;
    if (auto* w = TWidgetBridge::WidgetAs<QPlainTextEdit>(this))
        w->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Arrows and characters are always wanted. Tab is wanted with WantTabs, and every key with
        // WantReturns.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FWantTabs ? DLGC_WANTTAB : 0) | (FWantReturns ? DLGC_WANTALLKEYS : 0);
        return;
    }
    if (Message.Msg == WM_CHAR) {
        // No case change or single-line filtering: the memo takes keys as typed.
        if (DoKeyPress(Message))
            DefaultHandler(Message);
        // The memo returns before TCustomEdit's WM_CHAR handling, so its Enter, case and read-only
        // filtering do not apply to the memo's typed characters.
        return;
    }
    TCustomEdit::Dispatch(Message);
}

// ------------------------------------------------------------ TComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems([this](const TItemChange& c) { ItemsChanging(c); }, [this](const TItemChange& c) { ItemsChanged(c); })
{
    // The item list reports each change both before and after it, so the window's model can frame
    // it. The box starts 145 by 22 pixels.
    FDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 145, 22);
    SetTabStop(true);
    SetColor(clWindow);
}

TStrings* TCustomComboBox::Items() const
{
    return FItems.get();
}

Integer TCustomComboBox::ItemCount() const
{
    return FItems->Count();
}

void TCustomComboBox::Clear()
{
    // Clearing the items is reported as it happens. The index and text are then reset, and
    // PushItems makes the window read everything again and show the empty choice.
    FItems->Clear();
    FItemIndex = -1;
    FText.clear();
    PushItems();
}

void TCustomComboBox::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new TQComboBox(TWidgetBridge::ParentWidget(this), [this](bool open) {
        // Opening and closing the list become CBN_DROPDOWN and CBN_CLOSEUP notifications, handled
        // in Dispatch.
        TWidgetBridge::Guard(this, [&] { Perform(CN_COMMAND, MAKEWPARAM(0, open ? CBN_DROPDOWN : CBN_CLOSEUP)); });
    });
    // csDropDown and csSimple get a typed-in edit that reports key boundaries. csDropDownList
    // stays a pick-only list.
    if (FStyle == csDropDown || FStyle == csSimple)
        w->setLineEdit(new TQComboEdit(w, [this](bool begins) { TWidgetBridge::Guard(this, [&] { KeyEditing(begins); }); }));
    // NoInsert keeps Qt from adding typed text to the list when Enter is pressed.
    w->setInsertPolicy(QComboBox::NoInsert);
    // The widget is the model's parent, so the model lives and dies with the widget.
    w->setModel(new TItemRows(w, FItems.get()));
    // An input method serves a list too: its text picks an item as typed letters do.
    w->setAttribute(Qt::WA_InputMethodEnabled);
    // activated fires only when the user chooses an item, never for setCurrentIndex from code.
    QObject::connect(w, &QComboBox::activated, [this](int i) { TWidgetBridge::Guard(this, [&] { UserPicked(i); }); });
    if (QLineEdit* e = w->lineEdit()) {
        // Every change the user makes counts, the completion Qt adds included.
        QObject::connect(e, &QLineEdit::textEdited, [this](const QString& t) { TWidgetBridge::Guard(this, [&] { UserTyped(t); }); });
        // textChanged is counted only inside a key, where it carries the completion Qt adds. Text
        // set by code outside a key is not reported.
        QObject::connect(e, &QLineEdit::textChanged, [this](const QString& t) {
            if (FKeyDepth > 0)
                UserTyped(t);
        });
        TWidgetBridge::AddSubWidget(this, e, true);
    }
    TWidgetBridge::Attach(this, w);
}

void TCustomComboBox::CreateWnd()
{
    TWinControl::CreateWnd();
    if (auto* w = TWidgetBridge::WidgetAs<QComboBox>(this)) {
        SetTabFocus(w, TabStop());
        // The list shows at least one row, even when the stored count is zero or negative.
        w->setMaxVisibleItems(std::max<Integer>(FDropDownCount, 1));
        if (auto* q = dynamic_cast<TQComboBox*>(w)) {
            q->RightAligned = FDropRightAligned;
            q->DroppedWidth = FDroppedWidth;
            q->ToContents = FDropToContents;
        }
        if (QLineEdit* e = w->lineEdit())
            e->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
        // The items are pushed last, so the window reads them and shows the choice after every
        // other setting is in place.
        PushItems();
    }
}

void TCustomComboBox::PushItems()
{
    // The window reads every item again.
    ItemsChanging({});
    // Both calls run with a default change, the same path a change reported by the item list
    // takes.
    ItemsChanged({});
}

void TCustomComboBox::ShowChoice()
{
    auto* w = TWidgetBridge::WidgetAs<QComboBox>(this);
    // The index is set only when it differs, which leaves the widget alone otherwise.
    if (w->currentIndex() != FItemIndex)
        w->setCurrentIndex(FItemIndex);
    // An editable box shows the chosen item's text, or the typed text when no item is chosen.
    if (w->isEditable())
        w->setEditText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : FText);
    // A choice made by code leaves the completion of typed text empty: Qt
    // sets it to the item's text, and would match it against every item at
    // each change of the items. The user's next key sets it again.
    if (QCompleter* c = w->completer(); c != nullptr && FKeyDepth == 0 && !c->completionPrefix().isEmpty())
        c->setCompletionPrefix(QString());
}

void TCustomComboBox::ItemsChanging(const TItemChange& Change)
{
    if (auto* w = TWidgetBridge::WidgetAs<QComboBox>(this)) {
        const QSignalBlocker block(w);
        // FPushing stays set from the model's begin call until ItemsChanged, so any activated
        // signal in between is ignored by UserPicked.
        FPushing = true;
        RowsOf(w->model())->Changing(Change);
    }
}

void TCustomComboBox::ItemsChanged(const TItemChange& Change)
{
    // The index is not moved with the rows, only dropped when it falls past the end. Example:
    // three items, index 2, one deleted, gives -1.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    // A pick-only list always shows its chosen item's text, or none.
    if (FStyle == csDropDownList)
        FText = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString();
    auto* w = TWidgetBridge::WidgetAs<QComboBox>(this);
    if (w == nullptr)
        return;
    // The window's list is told of the one item changed (or to read them
    // all again), and shows the same choice and text as a fill would.
    const QSignalBlocker block(w);
    // The widget's signals stay blocked while the model ends its change and the choice is shown,
    // so none of it comes back as a user action.
    FPushing = true;
    RowsOf(w->model())->Changed(Change);
    ShowChoice();
    FPushing = false;
}

void TCustomComboBox::SetStyle(TComboBoxStyle v)
{
    if (v == FStyle)
        return;
    FStyle = v;
    if (FStyle == csDropDownList)
        FText = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString();
    // Whether the box is editable is decided when its window is made, so the window is rebuilt.
    RecreateWnd();
}

void TCustomComboBox::SetItemIndex(Integer v)
{
    // Any index out of range means no choice. An editable box then keeps its typed text.
    if (v < -1 || v >= FItems->Count())
        v = -1;
    FItemIndex = v;
    if (v >= 0)
        FText = FItems->Strings(v);
    else if (FStyle == csDropDownList)
        FText.clear();
    if (auto* w = TWidgetBridge::WidgetAs<QComboBox>(this)) {
        // Signals are blocked, so choosing by code sends no CBN_SELCHANGE and fires no OnChange.
        const QSignalBlocker block(w);
        w->setCurrentIndex(v);
        if (w->isEditable())
            w->setEditText(FText);
    }
}

QString TCustomComboBox::GetText() const
{
    // A pick-only list takes its text from the chosen item, never from FText.
    if (FStyle == csDropDownList)
        return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString();
    return FText;
}

void TCustomComboBox::SetTextValue(const QString& value)
{
    if (FStyle == csDropDownList) {
        // A pick-only list can only show an item, so the text selects the item that equals it, or
        // no item when none does.
        SetItemIndex(FItems->IndexOf(value));
        return;
    }
    FText = value;
    // An editable box keeps the text even when no item matches. The index follows the match or
    // becomes -1.
    const Integer i = FItems->IndexOf(value);
    FItemIndex = i;
    if (auto* w = TWidgetBridge::WidgetAs<QComboBox>(this)) {
        const QSignalBlocker block(w);
        w->setCurrentIndex(i);
        w->setEditText(value);
    }
}

void TCustomComboBox::UserPicked(int index)
{
    // Choices the window reports while items are being pushed are ignored.
    if (FPushing)
        return;
    FItemIndex = index >= 0 && index < FItems->Count() ? index : -1;
    if (FItemIndex >= 0)
        FText = FItems->Strings(FItemIndex);
    // CBN_SELCHANGE leads Dispatch to call Click and then Select.
    Perform(CN_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE));
}

void TCustomComboBox::UserTyped(const QString& text)
{
    FText = text;
    // The index follows an exact match of the typed text, so typing an item's text chooses it.
    FItemIndex = FItems->IndexOf(text);
    // Within a key the change is told once the key is done (Qt may still
    // complete the text); a paste or a drop is told at once.
    if (FKeyDepth == 0)
        Perform(CN_COMMAND, MAKEWPARAM(0, CBN_EDITCHANGE));
}

void TCustomComboBox::KeyEditing(bool begins)
{
    if (begins) {
        // Only the outermost begin takes a snapshot of the text, so nested begins (a key that
        // starts an input-method entry) share one snapshot.
        if (FKeyDepth++ == 0)
            FTextBeforeKey = FText;
        return;
    }
    // Example: FText "ab" and the key 'c' bring textEdited "abc" and then completion "abcde", both
    // at depth 1, so neither is told. At depth 0, "abcde" differs from "ab" and one CBN_EDITCHANGE
    // is sent.
    if (--FKeyDepth == 0 && FText != FTextBeforeKey)
        Perform(CN_COMMAND, MAKEWPARAM(0, CBN_EDITCHANGE));
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    // Without an OnSelect handler, a choice fires OnChange.
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

bool TCustomComboBox::DroppedDown() const
{
    auto* w = TWidgetBridge::WidgetAs<QComboBox>(this);
    // The list counts as dropped down while its view is visible.
    return w != nullptr && w->view() != nullptr && w->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool v)
{
    // The window is made first if needed, so the list can open even when no widget existed yet.
    HandleNeeded();
    auto* w = TWidgetBridge::WidgetAs<QComboBox>(this);
    if (w == nullptr)
        return;
    if (v)
        w->showPopup();
    else
        w->hidePopup();
}

void TCustomComboBox::SetDropDownCount(Integer v)
{
    FDropDownCount = v;
    // The stored value is kept as given. The widget shows at least one row.
    if (auto* w = TWidgetBridge::WidgetAs<QComboBox>(this))
        w->setMaxVisibleItems(std::max<Integer>(v, 1));
}

void TCustomComboBox::SetMaxLength(Integer v)
{
    FMaxLength = std::max<Integer>(v, 0);
    if (auto* w = TWidgetBridge::WidgetAs<QComboBox>(this); w != nullptr && w->lineEdit() != nullptr)
        w->lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TCustomComboBox::SetSorted(bool v)
{
    FSorted = v;
    // The chosen item's text is remembered, the items are sorted, and the text is found again.
    // Example: "b","a" with index 0 ("b") sorted gives "a","b" and index 1. With duplicates,
    // IndexOf finds the first.
    const QString current = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString();
    FItems->SetSorted(v);
    if (FItemIndex >= 0)
        FItemIndex = FItems->IndexOf(current);
    PushItems();
}

void TCustomComboBox::DefaultHandler(TMessage& Message)
{
    // A list the user has not focused keeps its item under the wheel.
    if (PassWheelUnfocused(Message))
        return;
    // Every other message takes the normal default path.
    TWinControl::DefaultHandler(Message);
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    if (Message.Msg == CB_SETDROPPEDWIDTH || Message.Msg == CB_GETDROPPEDWIDTH) {
        if (Message.Msg == CB_SETDROPPEDWIDTH)
            SetComboDroppedWidth(this, Integer(Message.WParam));
        // Both messages answer the width in effect, which runs any pending drop-down fit first and
        // is never less than the box's width.
        Message.Result = ComboDroppedWidth(this);
        return;
    }
    if (Message.Msg == CB_GETEDITSEL || Message.Msg == CB_SETEDITSEL) {
        auto* w = dynamic_cast<QComboBox*>(TWidgetBridge::Widget(this));
        QLineEdit* edit = w != nullptr ? w->lineEdit() : nullptr;
        if (edit == nullptr) {
            // Without a line edit (a pick-only list), reading gives 0 and setting gives -1.
            Message.Result = Message.Msg == CB_GETEDITSEL ? 0 : -1;
            return;
        }
        if (Message.Msg == CB_SETEDITSEL) {
            // The two ends are read as signed 16-bit values, so 0xFFFF means -1, the end of the
            // text. Example: start 2, end -1 on a 6-character text selects 2..6.
            const Integer start = SmallInt(LOWORD(Message.LParam)), end = SmallInt(HIWORD(Message.LParam));
            const Integer len = Integer(edit->text().size());
            const Integer from = start < 0 ? len : std::min(start, len);
            const Integer to = end < 0 ? len : std::min(end, len);
            // An end before the start gives a negative length, which QLineEdit takes as a
            // selection that runs backwards.
            edit->setSelection(from, to - from);
            Message.Result = 1;
        } else {
            const Integer start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            Message.Result = LRESULT(MAKELONG(Word(start), Word(start + edit->selectionLength())));
        }
        return;
    }
    if (Message.Msg != CN_COMMAND) {
        // Messages other than CN_COMMAND get the usual control handling.
        TWinControl::Dispatch(Message);
        return;
    }
    switch (HIWORD(Message.WParam)) {
    case CBN_DROPDOWN:
        // A pending fit runs before OnDropDown and before showPopup measures the list, so the
        // width it sets is the one used.
        RunDropDownFit();
        DropDown();
        break;
    case CBN_CLOSEUP: CloseUp(); break;
    case CBN_SELCHANGE:
        // A choice is reported as Click first, then as Select.
        Click();
        Select();
        break;
    case CBN_EDITCHANGE: Change(); break;
    default: break;
    }
}

void SetComboDroppedWidth(TCustomComboBox* Combo, Integer Width)
{
    // An explicit width cancels any pending fit, so a later drop-down cannot override it.
    Combo->FDropDownFit = nullptr;
    // Negative widths become 0, which leaves the list's width to the box and its contents.
    Combo->FDroppedWidth = std::max<Integer>(Width, 0);
    // Applied, within the screen, when the list opens.
    if (auto* w = dynamic_cast<TQComboBox*>(TWidgetBridge::Widget(Combo)))
        w->DroppedWidth = Combo->FDroppedWidth;
}

void SetComboDropRightAligned(TCustomComboBox* Combo, bool RightAligned)
{
    Combo->FDropRightAligned = RightAligned;
    if (auto* w = dynamic_cast<TQComboBox*>(TWidgetBridge::Widget(Combo)))
        w->RightAligned = RightAligned;
}

void SetComboDropToContents(TCustomComboBox* Combo, bool ToContents)
{
    Combo->FDropToContents = ToContents;
    if (auto* w = dynamic_cast<TQComboBox*>(TWidgetBridge::Widget(Combo)))
        w->ToContents = ToContents;
}

void SetComboDropDownFit(TCustomComboBox* Combo, std::function<void(TCustomComboBox*)> Fit)
{
    // The fit is kept until the next drop-down or width query, then runs once.
    Combo->FDropDownFit = std::move(Fit);
}

void TCustomComboBox::RunDropDownFit()
{
    if (!FDropDownFit)
        return;
    // The fit is moved out and cleared before it runs. If it calls SetComboDroppedWidth or
    // ComboDroppedWidth, it is not run a second time.
    auto fit = std::move(FDropDownFit);
    FDropDownFit = nullptr;
    fit(this);
}

Integer ComboDroppedWidth(const TCustomComboBox* Combo)
{
    const_cast<TCustomComboBox*>(Combo)->RunDropDownFit();
    // Example: dropped width 0 on a 145-pixel box gives 145.
    return std::max(Combo->FDroppedWidth, Combo->Width());
}

void SetEditFrame(TCustomEdit* Edit, bool Framed)
{
    Edit->FFramed = Framed;
    // Only the one-line widget changes here. A multi-line window takes the frame setting in
    // CreateWnd.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(Edit)))
        w->setFrame(Framed);
}

// ------------------------------------------------------------ TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    // Click events are off, so clicks arrive as BN_CLICKED through Dispatch. The button starts 75
    // by 25 pixels.
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TButton::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QPushButton(FText, TWidgetBridge::ParentWidget(this));
    // Without autoDefault, focusing a button does not make it the default button. Only FDefault
    // does.
    w->setAutoDefault(false);
    w->setDefault(FDefault);
    SetTabFocus(w, TabStop());
    // Qt's clicked becomes BN_CLICKED, so clicks from the widget and from code take the same path
    // through Dispatch.
    QObject::connect(w, &QPushButton::clicked, [this] { TWidgetBridge::Guard(this, [this] { Perform(CN_COMMAND, MAKEWPARAM(0, BN_CLICKED)); }); });
    TWidgetBridge::Attach(this, w);
}

void TButton::SetTextValue(const QString& value)
{
    FText = value;
    if (auto* w = TWidgetBridge::WidgetAs<QPushButton>(this))
        w->setText(value);
}

void TButton::SetDefault(bool v)
{
    FDefault = v;
    if (auto* w = TWidgetBridge::WidgetAs<QPushButton>(this))
        w->setDefault(v);
}

void TButton::Click()
{
    // The parent form gets the modal result before OnClick (the base Click) runs, so OnClick can
    // still change it.
    if (FModalResult != 0)
        if (TCustomForm* form = GetParentForm())
            form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_COMMAND) {
        // Every CN_COMMAND is consumed, even one that is not BN_CLICKED.
        if (HIWORD(Message.WParam) == BN_CLICKED)
            Click();
        return;
    }
    if (Message.Msg == CM_DIALOGKEY) {
        const Word key = Word(Message.WParam);
        // Enter clicks the default button and Escape clicks the cancel button, but only when the
        // button is visible and enabled. A Result of 1 marks the key as handled.
        if (((key == VK_RETURN && FDefault) || (key == VK_ESCAPE && FCancel)) && Visible() && Enabled()) {
            Click();
            Message.Result = 1;
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

// ------------------------------------------------------------ TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    // A check box starts 97 by 17 pixels and takes its parent's color.
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QCheckBox(FText, TWidgetBridge::ParentWidget(this));
    // The widget allows a third state when graying is allowed, or when the box is grayed now, so
    // it can show a grayed state set by code.
    w->setTristate(FAllowGrayed || FState == cbGrayed);
    w->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    // With taLeftJustify, the widget's direction is mirrored, which puts the text to the left of
    // the box.
    w->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    SetTabFocus(w, TabStop());
    // Qt has already toggled its own state by the time clicked arrives. UserClicked overrides it
    // with the next state by the control's rule.
    QObject::connect(w, &QCheckBox::clicked, [this] { TWidgetBridge::Guard(this, [this] { UserClicked(); }); });
    TWidgetBridge::Attach(this, w);
}

void TCheckBox::SetTextValue(const QString& value)
{
    FText = value;
    if (auto* w = TWidgetBridge::WidgetAs<QCheckBox>(this))
        w->setText(value);
}

void TCheckBox::SetAllowGrayed(bool v)
{
    FAllowGrayed = v;
    if (auto* w = TWidgetBridge::WidgetAs<QCheckBox>(this))
        w->setTristate(v || FState == cbGrayed);
}

void TCheckBox::SetState(TCheckBoxState v)
{
    // Setting the same state does nothing, and no Click fires.
    if (v == FState)
        return;
    FState = v;
    if (auto* w = TWidgetBridge::WidgetAs<QCheckBox>(this)) {
        const QSignalBlocker block(w);
        w->setTristate(FAllowGrayed || v == cbGrayed);
        w->setCheckState(v == cbChecked ? Qt::Checked : v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    // Click fires for changes made by code as well as by the user.
    Click();
}

void TCheckBox::UserClicked()
{
    // Unchecked goes to checked (grayed when allowed), checked to unchecked,
    // grayed to checked.
    TCheckBoxState next = cbChecked;
    if (FState == cbUnchecked)
        next = FAllowGrayed ? cbGrayed : cbChecked;
    else if (FState == cbChecked)
        next = cbUnchecked;
    // Example: unchecked with AllowGrayed goes to grayed, and a later click from grayed goes to
    // checked.
    SetState(next);
}

// ------------------------------------------------------------ TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner)
{
    // A radio button starts 113 by 17 pixels, takes its parent's color, and is a tab stop only
    // while it is checked.
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 113, 17);
    SetParentColor(true);
}

void TRadioButton::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QRadioButton(FText, TWidgetBridge::ParentWidget(this));
    // Qt's own exclusivity is off. SetChecked unchecks the sibling radio buttons instead.
    w->setAutoExclusive(false);
    w->setChecked(FChecked);
    SetTabFocus(w, TabStop());
    QObject::connect(w, &QRadioButton::clicked, [this, w] {
        // Clicking an unchecked button checks it through SetChecked, which also unchecks its
        // siblings and fires Click.
        if (!FChecked)
            TWidgetBridge::Guard(this, [this] { SetChecked(true); });
        else {
            const QSignalBlocker block(w);
            w->setChecked(true);  // clicking a checked radio button leaves it checked
        }
    });
    TWidgetBridge::Attach(this, w);
}

void TRadioButton::SetTextValue(const QString& value)
{
    FText = value;
    if (auto* w = TWidgetBridge::WidgetAs<QRadioButton>(this))
        w->setText(value);
}

void TRadioButton::SetChecked(bool v)
{
    if (v == FChecked)
        return;
    FChecked = v;
    // Only the checked button of a group is a tab stop, so Tab reaches the group once.
    SetTabStop(v);
    if (auto* w = TWidgetBridge::WidgetAs<QRadioButton>(this)) {
        const QSignalBlocker block(w);
        w->setChecked(v);
    }
    if (!v)
        return;
    // Every TRadioButton child of the same parent is unchecked. Each of those calls returns before
    // this loop because its v is false.
    if (Parent() != nullptr)
        for (Integer i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* sib = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sib != nullptr && sib != this)
                sib->SetChecked(false);
    // Click fires only for the button that became checked.
    Click();
}

// ------------------------------------------------------------ TListBox

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems([this](const TItemChange& c) { ItemsChanging(c); }, [this](const TItemChange& c) { ItemsChanged(c); })
{
    // The item list reports each change both before and after it, so the view's model can frame
    // it. The box starts 121 by 97 pixels.
    FDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
}

TStrings* TListBox::Items() const
{
    return FItems.get();
}

Integer TListBox::Count() const
{
    return FItems->Count();
}

void TListBox::Clear()
{
    // Clearing goes through the item list, whose report resets the rows and the marks.
    FItems->Clear();
}

namespace {
QListView* ViewOf(const TListBox* List)
{
    return TWidgetBridge::WidgetAs<QListView>(List);
}
} // namespace

void TListBox::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new TQListView(TWidgetBridge::ParentWidget(this));
    auto* rows = new TItemRows(w, FItems.get());
    // Check marks are wired only when ShowsChecks says so. UserChecked then goes through Guard
    // like other user actions.
    if (ShowsChecks()) {
        rows->Checked = [this](Integer i) { return ItemChecked(i); };
        rows->UserChecked = [this](Integer i, bool v) { TWidgetBridge::Guard(this, [&] { UserChecked(i, v); }); };
    }
    w->setModel(rows);
    // The user's marks come back as the rows they changed.
    QObject::connect(w->selectionModel(), &QItemSelectionModel::selectionChanged, [this, w](const QItemSelection& on, const QItemSelection& off) {
        // Selection changes caused by pushing state from code are ignored.
        if (FPushing)
            return;
        // Rows deselected are unmarked before rows selected are marked, so a row that appears in
        // both ends up marked.
        for (const QItemSelectionRange& r : off)
            MarksFromWidget(r.top(), r.bottom(), false);
        for (const QItemSelectionRange& r : on)
            MarksFromWidget(r.top(), r.bottom(), true);
        FItemIndex = w->currentIndex().isValid() ? w->currentIndex().row() : -1;
        // Marks now come from the widget and may be anywhere, so they count as not settled.
        FSelectionSettled = false;
        TWidgetBridge::Guard(this, [this] { Click(); });
    });
    TWidgetBridge::Attach(this, w);
    TWidgetBridge::AddSubWidget(this, w->viewport(), true);
}

void TListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    QListView* w = ViewOf(this);
    if (w == nullptr)
        return;
    SetTabFocus(w, TabStop());
    w->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // The marks set before the window was made, as runs of rows.
    FPushing = true;
    // Example: marks 0,1,1,0,1 give the runs 1..2 and 4..4. A run starts at the first marked row
    // and closes at the row before the next unmarked one.
    QItemSelection marks;
    if (FSelectedCount > 0) {
        Integer row = 0, start = -1;
        const auto close = [&](Integer end) {
            if (start >= 0)
                marks.select(w->model()->index(int(start), 0), w->model()->index(int(end), 0));
            start = -1;
        };
        FSelected.for_each([&](unsigned char m) {
            if (m != 0 && start < 0)
                start = row;
            else if (m == 0)
                close(row - 1);
            ++row;
        });
        // A run still open at the end closes at the last row.
        close(row - 1);
    }
    // ClearAndSelect replaces whatever the widget had with exactly the stored marks, and
    // PushSelection then sets the current row.
    w->selectionModel()->select(marks, QItemSelectionModel::ClearAndSelect);
    FPushing = false;
    PushSelection();
}

void TListBox::SetMark(Integer Index, bool v)
{
    // The count changes by the new mark minus the old one, so marking a row twice changes it by 0.
    FSelectedCount += Integer(v) - Integer(FSelected[size_t(Index)] != 0);
    FSelected.set(size_t(Index), v ? 1 : 0);
}

void TListBox::ClearMarks()
{
    // The marks vector is resized to the item count, every entry cleared.
    FSelected.assign(size_t(FItems->Count()), 0);
    FSelectedCount = 0;
}

// Unsettled marks may be anywhere, so all of them are cleared. Settled single-choice marks sit
// only at ItemIndex, so clearing that one is enough.
void TListBox::ClearSingleMark()
{
    // Settled, a single-choice list has no mark but ItemIndex's.
    if (!FSelectionSettled)
        ClearMarks();
    else if (FItemIndex >= 0 && FItemIndex < Integer(FSelected.size()))
        SetMark(FItemIndex, false);
}

void TListBox::MarksFromWidget(Integer From, Integer To, bool Selected)
{
    // The range is clamped to the marks vector, so rows the vector lacks are skipped.
    for (Integer i = std::max<Integer>(From, 0); i <= To && i < Integer(FSelected.size()); ++i)
        SetMark(i, Selected);
}

void TListBox::ItemsChanging(const TItemChange& Change)
{
    if (QListView* w = ViewOf(this)) {
        // FPushing is set only around the model's begin call, which keeps a selection signal it
        // causes from being taken as the user's.
        FPushing = true;
        RowsOf(w->model())->Changing(Change);
        FPushing = false;
    }
}

void TListBox::ItemsChanged(const TItemChange& Change)
{
    // A change of the items leaves ItemIndex where it is (or none past the
    // end) and no other mark.
    const Integer before = FItemIndex;
    // The index is not moved with the rows, only dropped when it falls past the end.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    if (QListView* w = ViewOf(this)) {
        FPushing = true;
        RowsOf(w->model())->Changed(Change);
        FPushing = false;
    }
    // After a reset, or when marks are unsettled, the marks are rebuilt from scratch: none in a
    // multi-choice list, only ItemIndex's in a single-choice list.
    if (Change.Kind == TItemChange::Reset || !FSelectionSettled) {
        ClearMarks();
        if (FItemIndex >= 0 && !FMultiSelect)
            SetMark(FItemIndex, true);
        FSelectionSettled = true;
        PushSelection();
        return;
    }
    // One item changed and the marks are as a change leaves them: the one
    // mark of a single-choice list moves back to ItemIndex, the rest stays.
    const Integer i = Change.Index;
    // The marks vector follows the rows: a new row gets an unmarked entry, and a deleted row's
    // entry, and its count, go with it. A replaced row keeps its mark.
    if (Change.Kind == TItemChange::Inserted) {
        FSelected.insert(size_t(i), 0);
    } else if (Change.Kind == TItemChange::Deleted) {
        FSelectedCount -= Integer(FSelected[size_t(i)] != 0);
        FSelected.erase(size_t(i));
    }
    if (!FMultiSelect) {
        Integer moved = before;
        // Example: ItemIndex 3 and an insert at 1 move the old mark to row 4, which is cleared,
        // and row 3 is marked. Deleting row 1 leaves the old mark at 2. Deleting row 3 itself
        // removes its mark, so there is nothing to clear.
        if (Change.Kind == TItemChange::Inserted && i <= before)
            ++moved;
        else if (Change.Kind == TItemChange::Deleted && i <= before)
            moved = i < before ? before - 1 : -1;
        if (moved >= 0)
            SetMark(moved, false);
        if (FItemIndex >= 0)
            SetMark(FItemIndex, true);
    }
    PushSelection();
}

void TListBox::ItemLooksChanged(Integer Index)
{
    // Only rows in range are repainted, for example after a check mark changed.
    if (QListView* w = ViewOf(this); w != nullptr && Index >= 0 && Index < Count())
        RowsOf(w->model())->RowChanged(Index);
}

void TListBox::PushSelection()
{
    QListView* w = ViewOf(this);
    if (w == nullptr)
        return;
    QItemSelectionModel* sm = w->selectionModel();
    const QModelIndex current = FItemIndex >= 0 ? w->model()->index(int(FItemIndex), 0) : QModelIndex();
    FPushing = true;
    if (FMultiSelect) {
        // In a multi-choice list, the widget's selection is cleared only when nothing is marked.
        // The current row moves without touching the selection.
        if (FSelectedCount == 0 && sm->hasSelection())
            sm->clearSelection();
        if (sm->currentIndex() != current)
            sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    } else if (current.isValid()) {
        const QModelIndexList shown = sm->selectedIndexes();
        // A single choice is set only when the widget does not already show exactly that one row,
        // so a push that matches sends nothing.
        if (sm->currentIndex() != current || shown.size() != 1 || shown.front() != current)
            sm->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    } else {
        // With no current row, the selection is cleared and the current index is unset.
        sm->clearSelection();
        sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    FPushing = false;
}

Integer TListBox::ItemIndex() const
{
    return FItemIndex;
}

void TListBox::SetItemIndex(Integer v)
{
    // Any index out of range means no item.
    if (v < -1 || v >= FItems->Count())
        v = -1;
    // In a single-choice list, the old mark moves to the new index. In a multi-choice list, only
    // the current row moves and the marks stay.
    if (!FMultiSelect) {
        ClearSingleMark();
        if (v >= 0)
            SetMark(v, true);
        FSelectionSettled = true;
    }
    FItemIndex = v;
    PushSelection();
}

void TListBox::SetMultiSelect(bool v)
{
    FMultiSelect = v;
    // After the mode changes, the marks no longer fit its rule, so the next items change rebuilds
    // them.
    FSelectionSettled = false;
    if (QListView* w = ViewOf(this))
        w->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(Integer index) const
{
    // Indexes outside the marks vector read as unmarked.
    return index >= 0 && index < Integer(FSelected.size()) && FSelected[size_t(index)] != 0;
}

void TListBox::SetSelected(Integer index, bool v)
{
    if (index < 0 || index >= FItems->Count())
        return;
    if (!FMultiSelect && v)
        ClearSingleMark();
    SetMark(index, v);
    if (FMultiSelect) {
        // A multi-choice list pushes just this one row to the widget, and its marks count as
        // unsettled.
        FSelectionSettled = false;
        if (QListView* w = ViewOf(this)) {
            FPushing = true;
            w->selectionModel()->select(w->model()->index(int(index), 0), v ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
            FPushing = false;
        }
        return;
    }
    // Selecting makes the item ItemIndex. Deselecting the ItemIndex item leaves no item chosen.
    // Deselecting any other item leaves ItemIndex as it is.
    FItemIndex = v ? index : (FItemIndex == index ? -1 : FItemIndex);
    if (v)
        FSelectionSettled = true;
    PushSelection();
}

Integer TListBox::SelCount() const
{
    // A single-choice list answers -1.
    return FMultiSelect ? FSelectedCount : -1;
}

Integer TListBox::TopIndex() const
{
    if (QListView* w = ViewOf(this)) {
        // The top row is the one under a point just inside the view's top-left corner. An empty
        // view answers 0.
        const QModelIndex top = w->indexAt(QPoint(2, 2));
        return top.isValid() ? top.row() : 0;
    }
    return FTopIndex;
}

void TListBox::SetTopIndex(Integer v)
{
    // The stored value is never negative. The view scrolls only when the row exists.
    FTopIndex = std::max<Integer>(v, 0);
    if (QListView* w = ViewOf(this); w != nullptr && v >= 0 && v < Count())
        w->scrollTo(w->model()->index(int(v), 0), QAbstractItemView::PositionAtTop);
}

void TListBox::SetSorted(bool v)
{
    FSorted = v;
    FItems->SetSorted(v);
}

Integer TListBox::ItemHeight() const
{
    if (QListView* w = ViewOf(this); w != nullptr && Count() > 0)
        return w->sizeHintForRow(0);
    return FontMetricsOf(*Font()).height() + 2;
}

Integer TListBox::ItemAtPos(TPoint Pos, bool Existing) const
{
    if (QListView* w = ViewOf(this)) {
        // Pos is in the control's coordinates and is mapped into the viewport before the lookup.
        const QModelIndex at = w->indexAt(w->viewport()->mapFrom(w, QPoint(Pos.X, Pos.Y)));
        if (at.isValid())
            return at.row();
        // With Existing false, a point below the rows answers Count(), one past the last row.
        return Existing ? -1 : Count();
    }
    // Without a widget, the row is the top index plus the full row heights above the point.
    // Example: top 5, height 16, y 40 gives 7.
    const Integer i = TopIndex() + Pos.Y / std::max<Integer>(ItemHeight(), 1);
    if (i < Count())
        return i;
    return Existing ? -1 : Count();
}

// ------------------------------------------------------------ TCheckListBox

bool TCheckListBox::Checked(Integer index) const
{
    // The checked vector may be shorter than the item list. Missing entries read as unchecked.
    return index >= 0 && index < Integer(FChecked.size()) && FChecked[size_t(index)];
}

void TCheckListBox::SetChecked(Integer index, bool v)
{
    if (index < 0 || index >= Count())
        return;
    // The vector grows, filled with unchecked entries, up to this index.
    if (Integer(FChecked.size()) <= index)
        FChecked.resize(size_t(index) + 1, false);
    FChecked[size_t(index)] = v;
    // Code that checks an item only repaints its row and fires no OnClickCheck.
    ItemLooksChanged(index);
}

void TCheckListBox::UserChecked(Integer Index, bool v)
{
    // A click that leaves the value as it was fires nothing.
    if (Checked(Index) == v)
        return;
    if (Integer(FChecked.size()) <= Index)
        FChecked.resize(size_t(Index) + 1, false);
    FChecked[size_t(Index)] = v;
    // OnClickCheck fires only for the user's clicks.
    if (OnClickCheck)
        OnClickCheck(this);
}

// ------------------------------------------------------------ TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

void TGroupBox::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QGroupBox(FText, TWidgetBridge::ParentWidget(this));
    // The group box itself never takes focus, only its children do.
    w->setFocusPolicy(Qt::NoFocus);
    TWidgetBridge::Attach(this, w);
}

void TGroupBox::SetTextValue(const QString& value)
{
    FText = value;
    if (auto* w = TWidgetBridge::WidgetAs<QGroupBox>(this))
        w->setTitle(value);
}

TRect TGroupBox::AlignRect() const
{
    TRect r = ClientRect();
    // Example: a 185 by 105 client with a 15-pixel font gives a rectangle from (2,15) to
    // (183,103).
    const Integer caption = FontMetricsOf(*Font()).height();
    r.Top += caption;
    InflateRect(r, -2, 0);
    r.Bottom -= 2;
    return r;
}

// ------------------------------------------------------------ TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner)
{
    // The scroll bar wants the arrow keys, is a tab stop, and starts as a 121 by 17 horizontal
    // bar.
    FDlgCode = DLGC_WANTARROWS;
    FControlStyle &= ~csClickEvents;
    SetBounds(0, 0, 121, 17);
    SetTabStop(true);
}

void TScrollBar::CreateWindowHandle(const TCreateParams&)
{
    auto* w = new QScrollBar(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical, TWidgetBridge::ParentWidget(this));
    // Qt emits actionTriggered before the action takes effect, with sliderPosition already set to
    // the position the action leads to. That position is what Scroll receives.
    QObject::connect(w, &QScrollBar::actionTriggered, [this, w](int action) {
        if (FPushing)
            return;
        TScrollCode code = scPosition;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
        case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
        case QAbstractSlider::SliderToMinimum: code = scTop; break;
        case QAbstractSlider::SliderToMaximum: code = scBottom; break;
        case QAbstractSlider::SliderMove: code = scTrack; break;
        // Any other action, such as SliderNoAction, is reported as scPosition.
        default: break;
        }
        // Ignored while FPushing is set, so values pushed by UpdateView never come back as user
        // scrolling.
        TWidgetBridge::Guard(this, [&] { Scroll(code, w->sliderPosition()); });
    });
    TWidgetBridge::Attach(this, w);
}

void TScrollBar::UpdateView()
{
    TWinControl::UpdateView();
    if (auto* w = TWidgetBridge::WidgetAs<QScrollBar>(this)) {
        FPushing = true;
        w->setOrientation(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
        // Qt's value marks the top of the page, so its maximum is FMax less the page plus one,
        // never below FMin. Example: min 0, max 100, page 10 gives 0..91.
        w->setRange(FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
        w->setSingleStep(FSmallChange);
        // A page step is never smaller than the page size.
        w->setPageStep(std::max(FLargeChange, FPageSize));
        w->setValue(FPosition);
        FPushing = false;
    }
}

void TScrollBar::SetKind(TScrollBarKind v)
{
    if (v == FKind)
        return;
    FKind = v;
    // The width and height swap, so a 121 by 17 horizontal bar becomes a 17 by 121 vertical one.
    SetBounds(Left(), Top(), Height(), Width());
    UpdateView();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax)
{
    // A maximum below the minimum is raised to it, and the position is clamped into the range.
    // Example: SetParams(150, 0, 100) gives position 100.
    if (AMax < AMin)
        AMax = AMin;
    APosition = std::clamp(APosition, AMin, AMax);
    const bool moved = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    UpdateView();
    // OnChange fires only when the position actually moved.
    if (moved && OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, Integer pos)
{
    if (OnScroll)
        OnScroll(this, code, pos);
    // OnScroll sees the position the action asked for. The stored position is then clamped to
    // FMin..FMax.
    pos = std::clamp(pos, FMin, FMax);
    if (pos != FPosition) {
        FPosition = pos;
        if (OnChange)
            OnChange(this);
    }
    // The stored state is pushed back to the widget even when the position did not change.
    UpdateView();
}

void TScrollBar::Dispatch(TMessage& Message)
{
    // Every message takes the base control's handling.
    TWinControl::Dispatch(Message);
}
