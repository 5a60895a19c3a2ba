#include "fieldbus/UEtherNetIP_Master_AccessConfig.h"

#include <algorithm>

#include <QHash>

#include "fieldbus/UEtherNetIP_EDS.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "shell/TextChecks.h"

QString TTC_ParamObj::GetEnumString() const
{
    for (const TTC_EnumObj& e : ListEnum)
        if (e.Value == Value)
            return e.Description;
    return QString();
}

Int64 TTC_ParamObj::SetValueFromEnum(const QString& Text) const
{
    for (const TTC_EnumObj& e : ListEnum)
        if (e.Description == Text)
            return e.Value;
    return Default;
}

QStringList Split_Config_Fields(const QString& Text)
{
    QString text = Trim(Text);
    if (text.endsWith(u';'))
        text = Trim(text.chopped(1));
    QStringList items;
    if (text.isEmpty())
        return items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (true) {
        bool quoted = false;
        if (i < n && text[i] == u'"') {
            QString value;
            for (++i; i < n; ++i) {
                if (text[i] != u'"') {
                    value += text[i];
                } else if (i + 1 < n && text[i + 1] == u'"') {
                    value += u'"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            items.append(value);
            quoted = true;
        }
        // Up to the next comma; after a quoted string only what stands there.
        const qsizetype comma = text.indexOf(u',', i);
        const QString rest = text.mid(i, comma < 0 ? -1 : comma - i);
        if (!quoted || !rest.isEmpty())
            items.append(rest);
        if (comma < 0)
            break;
        i = comma + 1;
        if (i == n) {
            items.append(QString());
            break;
        }
    }
    return items;
}

namespace {

// A line that opens the next section ends a section's search. (A bracket
// inside an entry, as in a name "Time [ms]", does not.)
bool Section_End(const QString& Line)
{
    return Line.startsWith(u'[') && Line.contains(u']');
}

// The text after a line's first "=", trimmed.
QString After_Equals(const QString& Line)
{
    return Trim(Line.mid(Line.indexOf(u'=') + 1));
}

// The key a line opens an entry with: the text before its first "=" when
// that is one word ("Param5 = ..." opens Param5); empty for any other line
// (a continued entry, whose quoted texts may hold an "=" of their own).
QString Line_Key(const QString& Line)
{
    const qsizetype equals = Line.indexOf(u'=');
    if (equals <= 0)
        return QString();
    const QString key = Trim(Line.left(equals));
    for (const QChar c : key)
        if (c == u' ' || c == u'\t' || c == u'"' || c == u',' || c == u';')
            return QString();
    return key;
}

// Closing rules of the entries: assemblies and named values end on a line
// holding ";", parameters on one whose first ";" is its last character.
bool Closes_List(const QString& Text)
{
    return Text.contains(u';');
}

bool Closes_Param(const QString& Text)
{
    const qsizetype semicolon = Text.indexOf(u';');
    return semicolon >= 0 && semicolon == Text.size() - 1;
}

// One section of an EDS file (from the first line containing its header up
// to the next section), indexed once by the keys of its entries, so that any
// number of look-ups reads each line once. An entry is the text after the
// "=" of the line that opens it, followed directly by the lines after it, up
// to the line that closes it; an entry that does not close before the next
// entry opens ends there (its ";" is missing). A key given twice: the first
// entry counts.
class TEDS_Section {
public:
    TEDS_Section(const QStringList& Lines, const QString& Header)
    {
        bool inside = false;
        for (const QString& raw : Lines) {
            const QString line = EDS_Line(raw);
            if (!inside) {
                inside = line.contains(Header);
                continue;
            }
            if (Section_End(line))
                break;
            const QString key = Line_Key(line);
            FOpens.push_back(!key.isEmpty());
            if (!key.isEmpty() && !FFirst.contains(key))
                FFirst.insert(key, FLines.size());
            FLines.append(line);
        }
    }

    // The entry Key (trailing blanks of the key left out); empty when the
    // section has none. Blank keys name nothing.
    QString Entry(const QString& Key, bool (*Closes)(const QString&)) const
    {
        QString key = Key;
        while (key.endsWith(u' '))
            key.chop(1);
        const auto first = FFirst.constFind(key);
        if (key.isEmpty() || first == FFirst.cend())
            return QString();
        // Read once under each closing rule.
        const QString read_as = (Closes == Closes_Param ? QStringLiteral("P ") : QStringLiteral("L ")) + key;
        const auto cached = FEntries.constFind(read_as);
        if (cached != FEntries.cend())
            return *cached;
        qsizetype i = *first;
        QString text = After_Equals(FLines[i]);
        if (!Closes(text))
            for (++i; i < FLines.size() && !FOpens[size_t(i)]; ++i) {
                text += FLines[i];
                if (Closes(FLines[i]))
                    break;
            }
        FEntries.insert(read_as, text);
        return text;
    }

private:
    QStringList FLines;          // the section's lines, as searches read them
    std::vector<bool> FOpens;    // per line: it opens an entry
    QHash<QString, qsizetype> FFirst;  // key -> the line that opens its entry
    // Entries read so far: a key looked up again costs nothing.
    mutable QHash<QString, QString> FEntries;
};

// Without a final ";", trimmed.
QString Without_Semicolon(const QString& Text)
{
    const QString t = Trim(Text);
    return t.endsWith(u';') ? Trim(t.chopped(1)) : t;
}

void Find_In_Params(const QString& Reference, const TEDS_Section& Params, QString& Param, QString& Enum)
{
    // Param12 has its named values under Enum12.
    Param = Params.Entry(Reference, Closes_Param);
    Enum = Params.Entry(QStringLiteral("Enum") + Reference.mid(5), Closes_List);
}

// The trimmed item as a 64-bit number (decimal, or hexadecimal after "0x";
// 0 when it is neither); Current when the item is empty.
Int64 Number_Item(const QString& Item, Int64 Current)
{
    const QString t = Trim(Item);
    return t.isEmpty() ? Current : Decimal_Or_0x_To_Int64(t, 0);
}

// A member without a reference: padding of its bit size (none given is no
// bits). Padding members in a row share their bytes: each takes the whole
// bytes its bits complete, counted from Run_Bits (the bits of the padding
// members just before it, updated here), so that 4 and 4 bits make one
// byte. The bits of a partial byte at the end of the run go with the member
// that shares it.
TTC_ParamObj Padding(const QString& BitSize, const QString& Format, const QString& FileName, Int64& Run_Bits)
{
    TTC_ParamObj p;
    p.BitSize = BitSize;
    Integer bits = 0;
    if (!Trim(BitSize).isEmpty() && (!Try_Decimal_Or_0x_To_Int(Trim(BitSize), bits) || bits < 0))
        throw EConvertError(QStringLiteral("The padding member of the assembly %1 in %2 has the size \"%3\", "
                                           "which is no number of bits")
                                .arg(Format, FileName, BitSize));
    const Int64 before = Run_Bits;
    Run_Bits += bits;
    p.DataSizeByte = Integer(Run_Bits / 8 - before / 8);
    return p;
}

} // namespace

QString TTargetConfig::Find_Assembly_Object(const QStringList& Lines, const QString& Format)
{
    return TEDS_Section(Lines, QStringLiteral("[Assembly]")).Entry(Format, Closes_List);
}

void TTargetConfig::find_Param_Enum_Object(const QString& Reference, const QStringList& Lines, QString& Param,
                                           QString& Enum)
{
    Find_In_Params(Reference, TEDS_Section(Lines, QStringLiteral("[Params]")), Param, Enum);
}

void TTargetConfig::DecodeAssemblyObj(const QString& Entry, const QStringList& Lines)
{
    const QStringList items = Split_Config_Fields(Entry);
    if (items.size() <= 6)
        return;
    AO_Name = items[0];
    AO_SizeBit = items[2];
    const qsizetype pairs = (items.size() - 6) / 2;
    if (pairs > Max_Assembly_Members)
        throw EConvertError(QStringLiteral("The assembly %1 has more than %2 members").arg(Format).arg(Max_Assembly_Members)
                                );
    // The section is read once for all members.
    const TEDS_Section params(Lines, QStringLiteral("[Params]"));
    Int64 run_bits = 0;
    for (qsizetype k = 0; k < pairs; ++k) {
        // An empty reference is how the file writes padding: never another
        // member's parameter.
        if (Trim(items[7 + 2 * k]).isEmpty()) {
            ListParamObject.push_back(Padding(items[6 + 2 * k], Format, FileName, run_bits));
            continue;
        }
        run_bits = 0;
        TTC_ParamObj p;
        p.BitSize = items[6 + 2 * k];
        p.ParamName = items[7 + 2 * k];
        // A member named before takes that member's settings.
        const auto earlier = std::find_if(ListParamObject.begin(), ListParamObject.end(),
                                          [&](const TTC_ParamObj& o) { return o.ParamName == p.ParamName; });
        if (earlier != ListParamObject.end()) {
            TTC_ParamObj copy = *earlier;
            copy.BitSize = p.BitSize;
            ListParamObject.push_back(std::move(copy));
            continue;
        }
        QString entry, named;
        Find_In_Params(p.ParamName, params, entry, named);
        entry = Without_Semicolon(entry);
        named = Without_Semicolon(named);
        const QStringList fields = Split_Config_Fields(entry);
        if (entry.isEmpty())
            throw EConvertError(QStringLiteral("The parameter \"%1\" of the assembly %2 is missing from [Params] of %3")
                                    .arg(p.ParamName, Format, FileName)
                                    );
        if (fields.size() < 12)
            throw EConvertError(QStringLiteral("The parameter \"%1\" of %2 has %3 fields, not 12")
                                    .arg(p.ParamName, FileName)
                                    .arg(fields.size())
                                    );
        p.Name = fields[6];
        p.DataSizeByte = Integer(Number_Item(fields[5], p.DataSizeByte));
        p.DataType = Integer(Number_Item(fields[4], p.DataType));
        p.Min = Number_Item(fields[9], p.Min);
        p.Max = Number_Item(fields[10], p.Max);
        p.Default = Number_Item(fields[11], p.Default);
        p.Value = p.Default;
        p.Enum = !named.isEmpty();
        if (p.Enum) {
            const QStringList values = Split_Config_Fields(named);
            for (qsizetype v = 0; v + 1 < values.size(); v += 2) {
                const TTC_EnumObj e{Decimal_Or_0x_To_Int(Trim(values[v]), 0), Trim(values[v + 1])};
                p.ListEnum.push_back(e);
                p.EnumString.append(e.Description);
            }
        }
        ListParamObject.push_back(std::move(p));
    }
}

void TTargetConfig::DecodeTargetConf()
{
    QStringList lines;
    if (!Load_EDS_Lines(FileName, lines))
        return;
    DecodeAssemblyObj(Find_Assembly_Object(lines, Format), lines);
}

QString TTargetConfig::GetConfigStrData() const
{
    QStringList items;
    auto add = [&](Byte b) {
        items.append(QStringLiteral("0x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
        return items.size() < Max_Config_Bytes;
    };
    bool room = true;
    for (const TTC_ParamObj& p : ListParamObject) {
        for (Integer j = 0; room && j < p.DataSizeByte; ++j)
            room = add(j < 8 ? Byte(UInt64(p.Value) >> (8 * j)) : 0);
        if (!room)
            break;
    }
    const Integer size = Decimal_Or_0x_To_Int(Trim(Size), -1);
    while (room && items.size() < size)
        room = add(0);
    return items.join(u',');
}
