/*
 * Reads and writes an INI file by loading it whole into a TStringList on each call and, for
 * changes, saving it back at once, so nothing is kept between calls. IniText finds a section as
 * the first header line "[name]" matching without regard to case, and a key as the first
 * "key=value" line of that section. Reads fall back to the caller's default when the section, key
 * or number is missing. Writes are first checked by Writable, then either rewrite the key's line
 * in place or add the line after the section's last non-blank line, creating the section at the
 * file's end when needed. ReadIntegers and WriteIntegers treat many keys with one load and one
 * save.
 */
#include "IniFile.h"

#include <QHash>

#include "FileSystem.h"
#include "StringList.h"
#include "Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

namespace {

// The file's lines and where its sections and keys are.
struct IniText {
    // One entry per line of the file. It is empty when the file does not exist, so reads give
    // defaults and writes start from nothing.
    TStringList lines;

    explicit IniText(const QString& fileName)
    {
        if (FileExists(fileName))
            lines.LoadFromFile(fileName);
    }

    // A header is a trimmed line that starts with '[' and holds a ']'. Text after the ']' is
    // ignored. For example, "  [ Main ] ;x" names "Main".
    static bool IsHeader(const QString& line, QString* name = nullptr)
    {
        const QString t = Trim(line);
        if (!t.startsWith(QLatin1Char('[')))
            return false;
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        if (name)
            *name = Trim(t.mid(1, close - 1));
        return true;
    }

    // The key of a "key=value" line, empty for any other line.
    static QString KeyOf(const QString& line)
    {
        const QString t = TrimLeft(line);
        // Comment lines (';'), headers and lines without '=' have no key. The key is the trimmed
        // text before the first '=', so "a = b=c" has the key "a".
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
            return QString();
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : Trim(t.left(eq));
    }

    // Only the first section of a name is found, so later sections with the same name are never
    // read or written.
    Integer SectionLine(const QString& section) const
    {
        QString name;
        for (Integer i = 0; i < lines.Count(); ++i)
            if (IsHeader(lines[i], &name) && AnsiSameText(name, section))
                return i;
        return -1;
    }

    // One past the section's last line.
    Integer SectionEnd(Integer header) const
    {
        // A section runs to the next header or to the end of the file, including its trailing
        // blank and comment lines.
        Integer i = header + 1;
        while (i < lines.Count() && !IsHeader(lines[i]))
            ++i;
        return i;
    }

    Integer KeyLine(const QString& section, const QString& key) const
    {
        const Integer h = SectionLine(section);
        if (h < 0)
            return -1;
        const Integer end = SectionEnd(h);
        // Only the first line of a repeated key is found.
        for (Integer i = h + 1; i < end; ++i) {
            const QString k = KeyOf(lines[i]);
            if (!k.isEmpty() && AnsiSameText(k, key))
                return i;
        }
        return -1;
    }

    // The first line of each key of the section [Header, End), by its key
    // without regard to letter case.
    QHash<QString, Integer> KeyLines(Integer header, Integer end) const
    {
        QHash<QString, Integer> keys;
        for (Integer i = header + 1; i < end; ++i)
            if (const QString k = KeyOf(lines[i]).toCaseFolded(); !k.isEmpty() && !keys.contains(k))
                keys.insert(k, i);  // the first copy of a key is the one read
        return keys;
    }

    static QString ValueOf(const QString& line)
    {
        // The value is the trimmed text after the first '='. One pair of surrounding double quotes
        // is removed, so ` "a b" ` reads as `a b`.
        QString v = Trim(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        return v;
    }
};

bool HasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// A line break, a "=" in a key or a "]" in a section would change the
// file's structure: such writes are refused.
bool Writable(const QString& Section, const QString& Ident, const QString& Value)
{
    // A section or key that is empty after trimming is also refused.
    return !(Trim(Section).isEmpty() || Trim(Ident).isEmpty() || HasLineBreak(Section) || HasLineBreak(Ident)
             || HasLineBreak(Value) || Ident.contains(QLatin1Char('=')) || Section.contains(QLatin1Char(']')));
}

// A decimal number, or hexadecimal after "$" or "0x"; Default for anything else.
Integer ToInteger(const QString& t, Integer Default)
{
    // An optional sign comes first, then "$" or "0x" for hexadecimal. At most 8 hexadecimal or 10
    // decimal ASCII digits are allowed. Empty text fails, which is how a missing key yields
    // Default.
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    int base = 10;
    if (t.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (t.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    const QString digits = t.mid(i);
    const bool valid = !digits.isEmpty() && digits.size() <= (base == 16 ? 8 : 10)
        && std::all_of(digits.begin(), digits.end(), [&](QChar c) { return base == 16 ? isxdigit(c.unicode()) && c.unicode() < 128 : c.isDigit() && c.unicode() < 128; });
    if (!valid)
        return Default;
    qint64 v = digits.toLongLong(nullptr, base);
    // For example, "$FFFFFFFF" reads as -1, and "-$1" also reads as -1.
    if (base == 16)
        v = qint64(std::int32_t(std::uint32_t(v))); // up to FFFFFFFF, as a bit pattern
    v = negative ? -v : v;
    // Decimal text outside the 32-bit range, such as "4294967295", gives Default.
    if (v < INT32_MIN || v > INT32_MAX)
        return Default;
    return Integer(v);
}

} // namespace

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const IniText ini(fileName_);
    const Integer i = ini.KeyLine(Section, Ident);
    return i < 0 ? Default : IniText::ValueOf(ini.lines[i]);
}

Integer TIniFile::ReadInteger(const QString& Section, const QString& Ident, Integer Default) const
{
    // A missing key reads as empty text, which ToInteger turns into Default.
    return ToInteger(ReadString(Section, Ident, QString()), Default);
}

bool TIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    // Any non-zero number is true. A value that is not a number gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // A refused write returns false and leaves the file untouched.
    if (!Writable(Section, Ident, Value))
        return false;
    IniText ini(fileName_);
    const Integer k = ini.KeyLine(Section, Ident);
    if (k >= 0) {
        // The line keeps the key as spelled in the file, and the value is written without quotes.
        ini.lines.SetStrings(k, IniText::KeyOf(ini.lines[k]) + QLatin1Char('=') + Value);
    } else {
        const Integer h = ini.SectionLine(Section);
        const QString line = Trim(Ident) + QLatin1Char('=') + Value;
        if (h < 0) {
            // A new section gets a blank line before it, unless the file is empty or already ends
            // with a blank line.
            if (ini.lines.Count() > 0 && !Trim(ini.lines[ini.lines.Count() - 1]).isEmpty())
                ini.lines.Add(QString());
            ini.lines.Add(QLatin1Char('[') + Trim(Section) + QLatin1Char(']'));
            ini.lines.Add(line);
        } else {
            // After the section's last non-blank line.
            Integer at = ini.SectionEnd(h);
            // Blank lines at the end of the section stay between the new key and the next header.
            while (at > h + 1 && Trim(ini.lines[at - 1]).isEmpty())
                --at;
            ini.lines.Insert(at, line);
        }
    }
    return ini.lines.SaveToFile(fileName_);
}

bool TIniFile::WriteInteger(const QString& Section, const QString& Ident, Integer Value)
{
    return WriteString(Section, Ident, IntToStr(Value));
}

std::vector<Integer> TIniFile::ReadIntegers(const QString& Section, const QStringList& Idents,
                                         const std::vector<Integer>& Defaults) const
{
    // Values start as Defaults, padded with 0 or cut to the number of Idents, and stay that way
    // when the section is missing.
    std::vector<Integer> values(Defaults);
    values.resize(std::size_t(Idents.size()), 0);
    const IniText ini(fileName_);
    const Integer h = ini.SectionLine(Section);
    if (h < 0)
        return values;
    const QHash<QString, Integer> keys = ini.KeyLines(h, ini.SectionEnd(h));
    for (qsizetype i = 0; i < Idents.size(); ++i)
        if (const auto at = keys.constFind(Idents[i].toCaseFolded()); at != keys.cend())
            values[std::size_t(i)] = ToInteger(IniText::ValueOf(ini.lines[*at]), values[std::size_t(i)]);
    return values;
}

bool TIniFile::WriteIntegers(const QString& Section, const QStringList& Idents, const std::vector<Integer>& Values)
{
    // Writing no keys succeeds without touching the file.
    if (Idents.isEmpty())
        return true;
    // Every key is checked before anything changes, so a short Values or one bad key writes
    // nothing.
    for (qsizetype i = 0; i < Idents.size(); ++i)
        if (std::size_t(i) >= Values.size() || !Writable(Section, Idents[i], QString()))
            return false;
    IniText ini(fileName_);
    Integer h = ini.SectionLine(Section);
    if (h < 0) {
        if (ini.lines.Count() > 0 && !Trim(ini.lines[ini.lines.Count() - 1]).isEmpty())
            ini.lines.Add(QString());
        ini.lines.Add(QLatin1Char('[') + Trim(Section) + QLatin1Char(']'));
        h = ini.lines.Count() - 1;
    }
    const Integer end = ini.SectionEnd(h);
    QHash<QString, Integer> keys = ini.KeyLines(h, end);
    // The keys the section lacks go after its last non-blank line, in the
    // order written; a key written twice keeps its last value, in one line.
    QStringList added;
    QHash<QString, qsizetype> addedAt;
    for (qsizetype i = 0; i < Idents.size(); ++i) {
        const QString key = Idents[i].toCaseFolded();
        const QString value = IntToStr(Values[std::size_t(i)]);
        // A key the section already holds is rewritten in place, so when a key is repeated in
        // Idents, the last value wins in that line.
        if (const auto at = keys.constFind(key); at != keys.cend())
            ini.lines.SetStrings(*at, IniText::KeyOf(ini.lines[*at]) + QLatin1Char('=') + value);
        else if (const auto a = addedAt.constFind(key); a != addedAt.cend())
            added[*a] = added[*a].left(added[*a].indexOf(QLatin1Char('=')) + 1) + value;
        else {
            addedAt.insert(key, added.size());
            added.append(Trim(Idents[i]) + QLatin1Char('=') + value);
        }
    }
    if (!added.isEmpty()) {
        Integer at = end;
        while (at > h + 1 && Trim(ini.lines[at - 1]).isEmpty())
            --at;
        // The lines after the place come off the end and go back after the
        // new ones: each line moves once (the file's encoding and line
        // breaks stay those it was read with).
        QStringList tail;
        for (Integer i = at; i < ini.lines.Count(); ++i)
            tail.append(ini.lines[i]);
        ini.lines.BeginUpdate();
        // Lines are deleted from the end back to the insertion point, so the indices still to be
        // deleted do not shift.
        for (Integer i = ini.lines.Count(); i-- > at;)
            ini.lines.Delete(i);
        for (const QString& line : added)
            ini.lines.Add(line);
        for (const QString& line : tail)
            ini.lines.Add(line);
        ini.lines.EndUpdate();
    }
    // The result is that of the save.
    return ini.lines.SaveToFile(fileName_);
}

bool TIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    return WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& Section) const
{
    return IniText(fileName_).SectionLine(Section) >= 0;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return IniText(fileName_).KeyLine(Section, Ident) >= 0;
}

void TIniFile::ReadSections(TStrings* Strings) const
{
    const IniText ini(fileName_);
    // Section names are listed in file order, duplicates included.
    Strings->BeginUpdate();
    Strings->Clear();
    QString name;
    for (Integer i = 0; i < ini.lines.Count(); ++i)
        if (IniText::IsHeader(ini.lines[i], &name))
            Strings->Add(name);
    Strings->EndUpdate();
}

namespace {
// Fills Strings with one line per key of the section, made by `line`.
void ListKeys(const QString& fileName, const QString& section, TStrings* strings,
              const std::function<QString(const QString& key, const QString& line)>& line)
{
    const IniText ini(fileName);
    strings->BeginUpdate();
    strings->Clear();
    const Integer h = ini.SectionLine(section);
    // A missing section leaves Strings empty. Comment and blank lines are skipped, and repeated
    // keys are each listed.
    if (h >= 0)
        for (Integer i = h + 1, end = ini.SectionEnd(h); i < end; ++i)
            if (const QString k = IniText::KeyOf(ini.lines[i]); !k.isEmpty())
                strings->Add(line(k, ini.lines[i]));
    strings->EndUpdate();
}
} // namespace

void TIniFile::ReadSection(const QString& Section, TStrings* Strings) const
{
    // Keys are listed as spelled in the file.
    ListKeys(fileName_, Section, Strings, [](const QString& key, const QString&) { return key; });
}

void TIniFile::ReadSectionValues(const QString& Section, TStrings* Strings) const
{
    // Values are listed as ValueOf reads them, without their surrounding quotes.
    ListKeys(fileName_, Section, Strings,
             [](const QString& key, const QString& line) { return key + QLatin1Char('=') + IniText::ValueOf(line); });
}

bool TIniFile::EraseSection(const QString& Section)
{
    IniText ini(fileName_);
    const Integer h = ini.SectionLine(Section);
    // A missing section counts as success, and the file is not saved.
    if (h < 0)
        return true;
    const Integer end = ini.SectionEnd(h);
    // The first section of the name is removed from its header to the next header, trailing blank
    // lines included.
    for (Integer i = end - 1; i >= h; --i)
        ini.lines.Delete(i);
    return ini.lines.SaveToFile(fileName_);
}

bool TIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    IniText ini(fileName_);
    const Integer k = ini.KeyLine(Section, Ident);
    if (k < 0)
        return true;
    // Only the first line of a repeated key is removed.
    ini.lines.Delete(k);
    return ini.lines.SaveToFile(fileName_);
}

// Builds the keys Prefix + 0 up to Prefix + (Count - 1). For example, ("Col", 3) gives Col0, Col1
// and Col2. A count of zero or less gives an empty list.
QStringList NumberedKeys(const QString& Prefix, Integer Count)
{
    QStringList keys;
    keys.reserve(std::max<Integer>(Count, 0));
    for (Integer n = 0; n < Count; ++n)
        keys.append(Prefix + QString::number(n));
    return keys;
}
