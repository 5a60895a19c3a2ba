/*
 * Stores integers in the pointer slots of the base list and passes the cell's column and row to
 * the change handler. On top of that it builds an index of value counts and a sort list that packs
 * a direction into each entry. TListValueIndex compares the list's change count with the one it
 * last matched and rebuilds its counts on any difference, so changes made straight on the list are
 * seen at its next call. TControlList pairs each control with a cell and removes its items when
 * destroyed.
 */
#include "ExObjLists.h"

#include "ExUtil.h"
#include "platform/StringList.h"

#include <QStringList>

#include <cstdint>
#include <stdexcept>

// ------------------------------------------------------------------ TIntList

Integer TIntList::GetInteger(Integer Index) const
{
    // The value passes through std::intptr_t both ways, so each Integer comes back as it was
    // stored.
    return Integer(reinterpret_cast<std::intptr_t>(TList::Items(Index)));
}

void TIntList::SetInteger(Integer Index, Integer Value)
{
    SetItems(Index, reinterpret_cast<void*>(std::intptr_t(Value)));
    Changed();
}

Integer TIntList::Add(Integer Value)
{
    const Integer i = TList::Add(reinterpret_cast<void*>(std::intptr_t(Value)));
    Changed();
    return i;
}

void TIntList::Delete(Integer Index)
{
    TList::Delete(Index);
    Changed();
}

void TIntList::Insert(Integer Index, Integer Value)
{
    TList::Insert(Index, reinterpret_cast<void*>(std::intptr_t(Value)));
}

void TIntList::DeleteValue(Integer Value)
{
    // Only the first match goes, so a value listed twice keeps its later copy.
    for (Integer i = 0; i < Count(); ++i)
        if (GetInteger(i) == Value) {
            Delete(i);
            return;
        }
}

bool TIntList::HasValue(Integer Value) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (GetInteger(i) == Value)
            return true;
    return false;
}

QString TIntList::StrValue() const
{
    QStringList parts;
    for (Integer i = 0; i < Count(); ++i)
        parts << QString::number(GetInteger(i));
    return parts.join(QLatin1Char(','));
}

void TIntList::SetStrValue(const QString& Value)
{
    TStringList parts;
    parts.SetCommaText(Value);
    // The list is cleared before parsing, so a bad part leaves the values before it in the list
    // and the exception stops the rest; each Add fires OnChange.
    Clear();
    for (Integer i = 0; i < parts.Count(); ++i) {
        Integer v = 0;
        if (!TextToInteger(parts[i], v))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(parts[i]));
        Add(v);
    }
}

void TIntList::Changed()
{
    if (OnChange)
        OnChange(this, FCol, FRow);
}

// ------------------------------------------------------------ TListValueIndex

void TListValueIndex::Bring(const TIntList& List)
{
    // Equal change counts mean the list has not changed since the counts were built.
    if (FAt == List.Changes())
        return;
    FCounts.clear();
    for (Integer i = 0; i < List.Count(); ++i)
        ++FCounts[List.Items(i)];
    FAt = List.Changes();
}

bool TListValueIndex::Has(const TIntList& List, Integer Value)
{
    Bring(List);
    return FCounts.count(Value) != 0;
}

void TListValueIndex::Add(TIntList& List, Integer Value)
{
    Bring(List);
    const std::uint64_t before = List.Changes();
    List.Add(Value);
    // What the change handler did (it may have come back here) is taken
    // from the list when next asked.
    if (List.Changes() == before + 1 && FAt == before) {
        ++FCounts[Value];
        FAt = before + 1;
    }
}

void TListValueIndex::Delete(TIntList& List, Integer Value)
{
    Bring(List);
    const auto it = FCounts.find(Value);
    if (it == FCounts.end())
        return;
    Integer at = -1;
    // With several copies, a forward search finds the first, which is the one taken out. With one
    // copy, low and high close in from both ends: in [4, 7, 9, 7], taking 9 checks indexes 0 and
    // 3, then finds it at index 2 on the second step.
    if (it->second > 1) {
        for (Integer i = 0; i < List.Count() && at < 0; ++i)
            if (List.Items(i) == Value)
                at = i;
    } else {
        for (Integer low = 0, high = List.Count() - 1; low <= high && at < 0; ++low, --high)
            at = List.Items(low) == Value ? low : List.Items(high) == Value ? high : -1;
    }
    if (at < 0)
        return;
    const std::uint64_t before = List.Changes();
    List.Delete(at);
    // Same rule as in Add: the value's count drops, and a value with no copies left leaves the
    // map.
    if (List.Changes() == before + 1 && FAt == before) {
        if (const auto left = FCounts.find(Value); left != FCounts.end() && --left->second == 0)
            FCounts.erase(left);
        FAt = before + 1;
    }
}

void TListValueIndex::Clear(TIntList& List)
{
    List.Clear();
    FCounts.clear();
    // Clearing fires no change handler, so the index can take the list's count afterwards as its
    // own.
    FAt = List.Changes();
}

// ------------------------------------------------------------ TSortIndexList

namespace {
constexpr Cardinal DescendingBit = 0x80000000u;
constexpr Cardinal ColumnBits = 0x7FFFFFFFu;
} // namespace

void TSortIndexList::AddIndex(Integer ColumnIndex, bool Ascending)
{
    // Column 3 descending stores 0x80000003, a negative Integer; column 3 ascending stores 3.
    Add(Integer(Cardinal(ColumnIndex) | (Ascending ? 0u : DescendingBit)));
}

Integer TSortIndexList::FindIndex(Integer ColumnIndex) const
{
    for (Integer i = 0; i < Count(); ++i)
        if ((Cardinal(GetInteger(i)) & ColumnBits) == (Cardinal(ColumnIndex) & ColumnBits))
            return i;
    return -1;
}

Integer TSortIndexList::SortColumns(Integer Index) const
{
    return Integer(Cardinal(GetInteger(Index)) & ColumnBits);
}

void TSortIndexList::SetSortColumns(Integer Index, Integer Value)
{
    const Cardinal v = Cardinal(GetInteger(Index));
    SetInteger(Index, Integer((v & DescendingBit) | (Cardinal(Value) & ColumnBits)));
}

bool TSortIndexList::SortDirections(Integer Index) const
{
    return (Cardinal(GetInteger(Index)) & DescendingBit) == 0;
}

void TSortIndexList::SetSortDirections(Integer Index, bool Value)
{
    const Cardinal v = Cardinal(GetInteger(Index));
    // True clears bit 31 (ascending), false sets it; the column bits stay.
    SetInteger(Index, Integer(Value ? v & ColumnBits : v | DescendingBit));
}

void TSortIndexList::ToggleIndex(Integer ColumnIndex)
{
    const Integer i = FindIndex(ColumnIndex);
    // Flips bit 31 of the first entry for the column through SetInteger, so OnChange fires; a
    // column not listed is left alone.
    if (i >= 0)
        SetInteger(i, Integer(Cardinal(GetInteger(i)) ^ DescendingBit));
}

QString TSortIndexList::SaveToString() const
{
    QStringList parts;
    for (Integer i = 0; i < Count(); ++i)
        parts << (SortDirections(i) ? QStringLiteral("u") : QStringLiteral("d"))
                     + QString::number(SortColumns(i));
    return parts.join(QLatin1Char(';'));
}

void TSortIndexList::LoadFromString(const QString& Value)
{
    Clear();
    for (const QString& part : Value.split(QLatin1Char(';'))) {
        // Parts shorter than a letter and a digit, such as the empty one after a trailing ';', are
        // skipped.
        if (part.size() < 2)
            continue;
        // The digits after the direction letter; what follows them is ignored.
        qsizetype end = 1;
        // Only ASCII digits count: "u12x" reads column 12.
        while (end < part.size() && part.at(end).isDigit() && part.at(end).unicode() < 128)
            ++end;
        Integer column = 0;
        // No digit right after the letter, as in "u" or "ux", skips the part.
        if (end == 1 || !TextToInteger(part.mid(1, end - 1), column))
            continue;
        // Any letter but 'u' means descending, so "x5" gives descending column 5.
        AddIndex(column, part.at(0) == QLatin1Char('u'));
    }
}

// ------------------------------------------------------------- TControlList

TControlList::~TControlList()
{
    // Each item goes through RemoveControl, taking the last one each time until none is left.
    while (Count() > 0)
        RemoveControl(Count() - 1);
}

void TControlList::AddControl(Integer X, Integer Y, TControl* AObject)
{
    Add(new TControlItem(X, Y, AObject));
}

Integer TControlList::ControlIndex(Integer X, Integer Y) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (Control(i)->X() == X && Control(i)->Y() == Y)
            return i;
    return -1;
}

void TControlList::RemoveControl(Integer Index)
{
    Delete(Index);
}

bool TControlList::HasHandle(HWND Handle) const
{
    for (Integer i = 0; i < Count(); ++i) {
        // Only controls whose window already exists are compared.
        auto* w = dynamic_cast<TWinControl*>(Control(i)->Object());
        if (w && w->HandleAllocated() && w->Handle() == Handle)
            return true;
    }
    return false;
}
