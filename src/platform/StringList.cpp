/*
 * Keeps a list of text lines, each with an optional object pointer. TStrings builds searching,
 * name=value access, whole text, delimited text and file and stream input and output on a few
 * virtual storage calls. TStringList supplies that storage over a chunked item list and adds
 * sorting, duplicate rules, case sensitivity and optional ownership of objects. Each TStringList
 * change is bracketed by Changing and Changed, which fire OnChanging and OnChange only while the
 * update count is zero. BeginUpdate and EndUpdate nest, so a batch of changes is reported once at
 * its start and once at its end.
 */
#include "StringList.h"

#include "FileSystem.h"
#include "Streams.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TStrings

void TStrings::Error(const QString& Message, Integer Index) const
{
    // The index is put into the message only when the message holds a %1 placeholder; otherwise
    // the message is thrown as it stands.
    throw EStringListError(Message.contains(QLatin1String("%1")) ? Message.arg(Index) : Message);
}

void TStrings::Put(Integer Index, const QString& S)
{
    // The object is read before Delete removes the line and is given back to the new string at the
    // same index; the update bracket makes the delete and the insert one reported change.
    TObject* obj = GetObject(Index);
    BeginUpdate();
    Delete(Index);
    InsertObject(Index, S, obj);
    EndUpdate();
}

TObject* TStrings::GetObject(Integer) const
{
    return nullptr;
}

void TStrings::PutObject(Integer, TObject*) {}

void TStrings::InsertObject(Integer Index, const QString& S, TObject* AObject)
{
    // In the base class PutObject does nothing, so objects are only kept by lists that override
    // it.
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Exchange(Integer Index1, Integer Index2)
{
    BeginUpdate();
    // The string and object of the first line are saved before Put and PutObject overwrite that
    // slot.
    const QString s1 = Get(Index1);
    TObject* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
    EndUpdate();
}

Integer TStrings::Add(const QString& S)
{
    // Appending is inserting at the current count, which is also the new line's index: with 3
    // lines the string goes to index 3.
    const Integer at = GetCount();
    Insert(at, S);
    return at;
}

Integer TStrings::AddObject(const QString& S, TObject* AObject)
{
    const Integer at = Add(S);
    PutObject(at, AObject);
    return at;
}

void TStrings::AddStrings(const TStrings* Strings)
{
    if (Strings == nullptr)
        return;
    // One update bracket covers the whole copy, so many lines give one pair of notifications; a
    // null source is ignored.
    BeginUpdate();
    for (Integer i = 0; i < Strings->GetCount(); ++i)
        AddObject(Strings->Get(i), Strings->GetObject(i));
    EndUpdate();
}

void TStrings::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    BeginUpdate();
    const QString s = Get(CurIndex);
    TObject* obj = GetObject(CurIndex);
    // The object is detached first so that an owning list keeps it alive.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    // NewIndex counts in the list after the delete: moving index 0 to 2 in a, b, c gives b, c, a.
    InsertObject(NewIndex, s, obj);
    EndUpdate();
}

int TStrings::CompareStrings(const QString& S1, const QString& S2) const
{
    return AnsiCompareText(S1, S2);
}

Integer TStrings::IndexOf(const QString& S) const
{
    for (Integer i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

Integer TStrings::IndexOfName(const QString& Name) const
{
    // A line without the separator has no name and never matches; "a=b=c" has the name "a", split
    // at the first separator only.
    for (Integer i = 0; i < GetCount(); ++i) {
        const QString s = Get(i);
        const qsizetype p = s.indexOf(nameValueSeparator_);
        if (p >= 0 && CompareStrings(s.left(p), Name) == 0)
            return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(const TObject* AObject) const
{
    for (Integer i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

bool TStrings::Equals(const TStrings* Strings) const
{
    // Lines are compared exactly, letter case included, and objects are not compared; a null list
    // is never equal.
    if (Strings == nullptr || Strings->GetCount() != GetCount())
        return false;
    for (Integer i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

void TStrings::Assign(const TPersistent* Source)
{
    if (auto src = dynamic_cast<const TStrings*>(Source)) {
        // Without this return, the Clear below would empty the source before copying it.
        if (src == this)
            return;
        BeginUpdate();
        Clear();
        // The delimiter, quote, separator, strict flag and line break come with the lines; the
        // encoding and the byte-order-mark flag stay as they are.
        delimiter_ = src->delimiter_;
        quoteChar_ = src->quoteChar_;
        nameValueSeparator_ = src->nameValueSeparator_;
        strictDelimiter_ = src->strictDelimiter_;
        lineBreak_ = src->lineBreak_;
        AddStrings(src);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::BeginUpdate()
{
    // The state hook runs while the count is still 0, so that it reports.
    if (updateCount_ == 0)
        SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate leaves the count at zero and reports nothing.
    if (updateCount_ > 0 && --updateCount_ == 0)
        SetUpdateState(false);
}

QString TStrings::Names(Integer Index) const
{
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(nameValueSeparator_);
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& Name) const
{
    const Integer i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStrings::SetValues(const QString& Name, const QString& Value)
{
    const Integer i = IndexOfName(Name);
    // An empty value deletes the line of that name, or does nothing when there is none.
    if (Value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    // For the name "a" and the value "1" the line is "a=1"; it replaces the old line in place or
    // is appended at the end.
    const QString line = Name + nameValueSeparator_ + Value;
    if (i >= 0)
        Put(i, line);
    else
        Add(line);
}

QString TStrings::ValueFromIndex(Integer Index) const
{
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(nameValueSeparator_);
    // Everything after the first separator, so "a=b=c" gives "b=c".
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(Integer Index, const QString& Value)
{
    if (Value.isEmpty()) {
        Delete(Index);
        return;
    }
    // The name is kept and only the value changes; a line without a separator has an empty name,
    // so the value "x" turns it into "=x".
    Put(Index, Names(Index) + nameValueSeparator_ + Value);
}

QString TStrings::Text() const
{
    QString r;
    // Each line, the last one included, is followed by the line break: "a" and "b" give
    // "a\r\nb\r\n" by default, and an empty list gives an empty string.
    for (Integer i = 0; i < GetCount(); ++i)
        r += Get(i) + lineBreak_;
    return r;
}

void TStrings::SetText(const QString& Value)
{
    BeginUpdate();
    Clear();
    const qsizetype n = Value.size();
    qsizetype start = 0;
    // Each CR, LF or CR LF pair ends a line, so "a\r\nb" gives two lines and "a\n\nb" gives three,
    // the middle one empty.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Value[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        Add(Value.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && Value[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last break becomes a final line; a trailing break adds none, so "a\n" gives
    // one line and "\n" gives one empty line.
    if (start < n)
        Add(Value.mid(start));
    EndUpdate();
}

QString TStrings::DelimitedText() const
{
    const Integer n = GetCount();
    // A single empty line is written as two quote characters, so it reads back as one empty item
    // and not as an empty list.
    if (n == 1 && Get(0).isEmpty())
        return QString(2, quoteChar_);
    QString r;
    const QString doubled(2, quoteChar_);
    for (Integer i = 0; i < n; ++i) {
        QString s = Get(i);
        // With the defaults, the line a b is written as "a b" because of the blank, and x"y is
        // written as "x""y".
        const bool quote = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == delimiter_ || c == quoteChar_ || (!strictDelimiter_ && c.unicode() <= 0x20);
        });
        if (quote)
            s = quoteChar_ + s.replace(quoteChar_, doubled) + quoteChar_;
        if (i > 0)
            r += delimiter_;
        r += s;
    }
    return r;
}

void TStrings::SetDelimitedText(const QString& Value)
{
    BeginUpdate();
    Clear();
    const qsizetype n = Value.size();
    // Blanks are the characters from 1 to U+0020; with a strict delimiter nothing is blank and
    // only the delimiter splits.
    auto isBlank = [&](qsizetype i) { return !strictDelimiter_ && Value[i].unicode() >= 1 && Value[i].unicode() <= 0x20; };
    qsizetype i = 0;
    while (i < n && isBlank(i))
        ++i;
    while (i < n) {
        QString item;
        // With the defaults, a, "b ""c""" , gives three items: a, then b "c", then an empty one
        // from the final comma.
        if (Value[i] == quoteChar_) {
            // Quoted: doubled quote characters stand for one; the item ends at
            // the closing quote (or at the end of the text).
            ++i;
            while (i < n) {
                if (Value[i] == quoteChar_) {
                    if (i + 1 < n && Value[i + 1] == quoteChar_) {
                        item += quoteChar_;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Value[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && Value[i] != delimiter_ && !(strictDelimiter_ ? false : Value[i].unicode() <= 0x20))
                ++i;
            item = Value.mid(start, i - start);
        }
        Add(item);
        // After an item, blanks are skipped and at most one delimiter is consumed, so "a,,b"
        // yields an empty item between a and b, and without a strict delimiter "a b" yields two
        // items.
        while (i < n && isBlank(i))
            ++i;
        if (i < n && Value[i] == delimiter_) {
            if (i + 1 == n)
                Add(QString());
            ++i;
            while (i < n && isBlank(i))
                ++i;
        }
    }
    EndUpdate();
}

QString TStrings::CommaText() const
{
    // Works on a copy of the settings so that the list's own stay as they are.
    TStringList tmp;
    // The temporary list starts with comma and double quote, and the strict flag is set off, so
    // the result does not depend on this list's settings.
    tmp.SetStrictDelimiter(false);
    for (Integer i = 0; i < GetCount(); ++i)
        tmp.Add(Get(i));
    return tmp.DelimitedText();
}

void TStrings::SetCommaText(const QString& Value)
{
    // The list's own delimiter, quote and strict flag are saved, replaced for the parse, then put
    // back.
    const QChar d = delimiter_, q = quoteChar_;
    const bool strict = strictDelimiter_;
    delimiter_ = QLatin1Char(',');
    quoteChar_ = QLatin1Char('"');
    strictDelimiter_ = false;
    SetDelimitedText(Value);
    delimiter_ = d;
    quoteChar_ = q;
    strictDelimiter_ = strict;
}

void TStrings::SetTextFromBytes(const QByteArray& Bytes)
{
    TTextEncoding found = TTextEncoding::ANSI;
    const QString text = DecodeText(Bytes, &found);
    SetText(text);
    // The detected encoding is stored only after the lines are replaced, so a later save without
    // an encoding writes the same encoding.
    encoding_ = found;
}

bool TStrings::LoadFromFile(const QString& FileName, QString* Error)
{
    QByteArray bytes;
    // On a read failure nothing is decoded, and the lines and the stored encoding stay unchanged.
    if (!ReadWholeFile(FileName, bytes, Error))
        return false;
    SetTextFromBytes(bytes);
    return true;
}

QByteArray TStrings::EncodedText(TTextEncoding Encoding, bool Explicit) const
{
    const QString text = Text();
    // Only the implicit case falls back: text that ANSI cannot hold becomes UTF-8 with a
    // byte-order mark whatever WriteBOM says; an explicit encoding is used as given, with WriteBOM
    // deciding the mark.
    if (!Explicit && Encoding == TTextEncoding::ANSI && !FitsAnsi(text))
        return EncodeText(text, TTextEncoding::UTF8, true);
    return EncodeText(text, Encoding, writeBOM_);
}

bool TStrings::SaveToFile(const QString& FileName, QString* Error) const
{
    return WriteWholeFile(FileName, EncodedText(encoding_, false), Error);
}

bool TStrings::SaveToFile(const QString& FileName, TTextEncoding Encoding, QString* Error) const
{
    return WriteWholeFile(FileName, EncodedText(Encoding, true), Error);
}

void TStrings::LoadFromStream(TStream* Stream)
{
    const Int64 n = Stream->Size() - Stream->Position();
    // A position past the end gives zero bytes rather than a negative size.
    QByteArray bytes(qsizetype(std::max<Int64>(n, 0)), Qt::Uninitialized);
    Stream->ReadBuffer(bytes.data(), bytes.size());
    SetTextFromBytes(bytes);
}

void TStrings::SaveToStream(TStream* Stream) const
{
    Stream->WriteBuffer(EncodedText(encoding_, false));
}

void TStrings::SaveToStream(TStream* Stream, TTextEncoding Encoding) const
{
    Stream->WriteBuffer(EncodedText(Encoding, true));
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::TStringList() = default;

TStringList::TStringList(bool OwnsObjects) : ownsObjects_(OwnsObjects) {}

TStringList::~TStringList()
{
    // Both handlers are dropped first, so nothing done during destruction calls back into them.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (ownsObjects_)
        items_.for_each([](const Item& it) { delete it.object; });
}

void TStringList::CheckIndex(Integer Index, bool AllowEnd) const
{
    // AllowEnd admits Index == count, the slot that insertion needs: with 3 lines, 0 to 2 are
    // valid for reading and 0 to 3 for inserting.
    const Integer limit = GetCount() + (AllowEnd ? 1 : 0);
    if (Index < 0 || Index >= limit)
        Error(QStringLiteral("List index out of bounds (%1)"), Index);
}

Integer TStringList::GetCount() const
{
    return Integer(items_.size());
}

QString TStringList::Get(Integer Index) const
{
    CheckIndex(Index);
    return items_[size_t(Index)].text;
}

void TStringList::Put(Integer Index, const QString& S)
{
    if (sorted_)
        Error(QStringLiteral("Operation not allowed on sorted list"), Index);
    CheckIndex(Index);
    Changing();
    items_.update(size_t(Index), [&](Item& it) { it.text = S; });
    Changed();
}

TObject* TStringList::GetObject(Integer Index) const
{
    CheckIndex(Index);
    return items_[size_t(Index)].object;
}

void TStringList::PutObject(Integer Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    // Only the pointer is replaced; the previous object is not deleted, even by an owning list.
    items_.update(size_t(Index), [&](Item& it) { it.object = AObject; });
    Changed();
}

void TStringList::Insert(Integer Index, const QString& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(Integer Index, const QString& S, TObject* AObject)
{
    if (sorted_)
        Error(QStringLiteral("Operation not allowed on sorted list"), Index);
    CheckIndex(Index, true);
    // Add and AddObject reach InsertItem directly, so they can place strings in a sorted list that
    // this method refuses.
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(Integer Index, const QString& S, TObject* AObject)
{
    // insertingAt_ holds the target index only between the two notifications, so a Changing or
    // Changed override can see where the string goes.
    insertingAt_ = Index;
    Changing();
    items_.insert(size_t(Index), Item{S, AObject});
    Changed();
    insertingAt_ = -1;
}

void TStringList::Delete(Integer Index)
{
    CheckIndex(Index);
    Changing();
    // The pointer is taken before the erase and deleted after it, so the item is already out of
    // the list when its owned object is destroyed.
    TObject* obj = items_[size_t(Index)].object;
    items_.erase(size_t(Index));
    if (ownsObjects_)
        delete obj;
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    Changing();
    // All items are moved out at once, leaving the list empty before owned objects are deleted; an
    // empty list sends no notifications.
    std::vector<Item> old = items_.take();
    if (ownsObjects_)
        for (Item& it : old)
            delete it.object;
    Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    // Strings and objects move together, with one pair of notifications.
    items_.swap(size_t(Index1), size_t(Index2));
    Changed();
}

Integer TStringList::Add(const QString& S)
{
    return AddObject(S, nullptr);
}

Integer TStringList::AddObject(const QString& S, TObject* AObject)
{
    Integer at = GetCount();
    if (sorted_) {
        // In a sorted list Find replaces at with the string's place; dupAccept falls through and
        // inserts before the first equal string, while dupIgnore returns the existing index
        // without inserting.
        if (Find(S, at)) {
            if (duplicates_ == dupIgnore)
                return at;
            if (duplicates_ == dupError)
                Error(QStringLiteral("String list does not allow duplicates"), at);
        }
    }
    InsertItem(at, S, AObject);
    return at;
}

Integer TStringList::IndexOf(const QString& S) const
{
    if (!sorted_)
        return TStrings::IndexOf(S);
    Integer at = -1;
    return Find(S, at) ? at : -1;
}

bool TStringList::Find(const QString& S, Integer& Index) const
{
    // The first string not before S: the first of equal strings when S is there.
    const size_t at = items_.partition_point([&](const Item& it) { return CompareStrings(it.text, S) < 0; });
    // For a, b, b, c and S = "b", Index is 1 and the result is true; for S = "bb", Index is 3 and
    // the result is false. The search holds only while the items are in CompareStrings order.
    Index = Integer(at);
    return at < items_.size() && CompareStrings(items_[at].text, S) == 0;
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const
{
    // CompareStr compares exactly; AnsiCompareText ignores letter case, which is the default for a
    // new list.
    return caseSensitive_ ? CompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::SortItems(const std::function<bool(const Item&, const Item&)>& Less)
{
    Changing();
    std::vector<Item> all = items_.take();
    // stable_sort keeps equal strings in their previous relative order.
    std::stable_sort(all.begin(), all.end(), Less);
    items_.assign(std::move(all));
    Changed();
}

void TStringList::Sort()
{
    if (items_.size() < 2)
        return;
    SortItems([this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    if (items_.size() < 2 || !Compare)
        return;
    // The comparer sees indexes into the list: sort a permutation, then apply it.
    std::vector<Integer> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = Integer(i);
    // The comparisons run while the list is intact, so Compare can read strings and objects by
    // index; the permutation is applied only afterwards.
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
    std::vector<Item> all = items_.take();
    std::vector<Item> sorted;
    sorted.reserve(all.size());
    for (Integer i : order)
        sorted.push_back(std::move(all[size_t(i)]));
    Changing();
    items_.assign(std::move(sorted));
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    // The list is sorted before the flag is set; switching sorting off leaves the current order
    // alone.
    if (Value)
        Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (caseSensitive_ == Value)
        return;
    caseSensitive_ = Value;
    // Case sensitivity changes the order, so a sorted list is sorted again under the new
    // comparison.
    if (sorted_)
        Sort();
}

void TStringList::SetUpdateState(bool Updating)
{
    // BeginUpdate calls this while its count is still 0, and EndUpdate calls it once the count is
    // back to 0, so these two notifications reach the handlers while the changes between them do
    // not.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}
