#include "shell/ULanguage.h"
#include "platform/FormBuild.h"

#include "shell/BuiltinTexts.h"
#include "shell/ProjectFolders.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Form.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <QSet>
#include <QtGlobal>
#include <string>

std::unique_ptr<TStringList> Language_Texts;
Integer Max_Text_Index = 0;

namespace {

constexpr QChar kPilcrow = QChar(0x00B6);
constexpr Integer kTextSlots = 6400;

} // namespace

bool Parse_Language_Line(const QString& Line, Integer Max, Integer& Index, QString& Text)
{
    const QString l = Trim(Line);
    if (!l.startsWith(QLatin1String("STR")))
        return false;
    const qsizetype eq = l.indexOf(u'=');
    if (eq < 0)
        return false;
    // The number stands between "STR" and the character before the first
    // "=", which files keep for a blank.
    const QString number = eq - 4 > 0 ? Trim(l.mid(3, eq - 4)) : QString();
    const Integer index = Text_To_Int(number, -1);
    if (index < 0 || index >= Max)
        return false;

    QString t = Trim(l.mid(eq + 1));
    if (t.isEmpty())
        return false;
    const qsizetype comment = t.indexOf(QLatin1String("/#/"));
    if (comment >= 0) {
        t = Trim(t.left(comment));
        // Nothing but a comment: the entry keeps its text.
        if (t.isEmpty())
            return false;
    }
    // "¶" quotes a text whose blanks must survive; a lone "¶" is the empty text.
    if (t.startsWith(kPilcrow))
        t.remove(0, 1);
    const qsizetype end = t.indexOf(kPilcrow);
    if (end >= 0)
        t.truncate(end);
    Index = index;
    Text = t;
    return true;
}

void Load_Default_Texts()
{
    if (!Language_Texts)
        Language_Texts = std::make_unique<TStringList>();
    TStringList& texts = *Language_Texts;
    texts.BeginUpdate();
    texts.Clear();
    const QString filler = QStringLiteral(" ");
    for (Integer i = 0; i < kTextSlots; ++i)
        texts.Add(filler);
    // The built-in texts stay in the program's data: the list refers to them
    // instead of copying each one.
    for (std::size_t i = 0; i < Builtin_Texts_Count; ++i) {
        const std::u16string_view text = Builtin_Texts[i].Text;
        texts.SetStrings(Builtin_Texts[i].Index,
                         QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size())));
    }
    texts.EndUpdate();
    Max_Text_Index = kTextSlots;
}

bool Load_Language_File(const QString& FileName, QString* Error)
{
    TStringList lines;
    QString error;
    if (!lines.LoadFromFile(FileName, &error)) {
        qWarning("Language file %s not read: %s", qUtf8Printable(FileName), qUtf8Printable(error));
        if (Error)
            *Error = error;
        return false;
    }
    if (!Language_Texts)
        Load_Default_Texts();
    const Integer count = std::min(Max_Text_Index, Language_Texts->Count());
    Integer index = 0;
    QString text;
    for (Integer i = 0; i < lines.Count(); ++i)
        if (Parse_Language_Line(lines.Strings(i), count, index, text))
            Language_Texts->SetStrings(index, text);
    return true;
}

QStringList Language_Folders()
{
    QStringList folders;
    for (const QString& folder : {User_Language_Folder, Language_Folder})
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    return folders;
}

namespace {

// Entries of a language folder that are listed: hidden, system, archive,
// normal, sparse and not-content-indexed files; nothing else (no folder,
// link or read-only file).
constexpr Integer Listed_Attributes = 0x22A6;

// The ".lng" files of Folder, with their attributes, in the order the
// folder gives them.
template <class Each>
void Each_Language_File(const QString& Folder, Each&& each)
{
    TSearchRec F;
    if (FindFirst(Folder + PathDelim + QStringLiteral("*.lng"), faAnyFile, F) == 0) {
        do
            each(F);
        while (FindNext(F) == 0);
    }
    FindClose(F);
}

// The language of a file name: without its extension, as compared (in any
// letter case).
QString Language_Key(const QString& FileName)
{
    return FileName.left(FileName.size() - 4).toCaseFolded();
}

} // namespace

QStringList Listed_Language_Files()
{
    // The install's own files are the program's and always listed, also
    // where an administrator made the whole install read-only; in a folder
    // of the user's own a read-only file is left out. A language the user's
    // folder lists is not listed again from the install's.
    const QString installed = Installed_Data_Folder() + PathDelim + QStringLiteral("LANGUAGE");
    QStringList files;
    QSet<QString> listed;
    for (const QString& folder : Language_Folders()) {
        const Integer allowed = folder == installed ? Listed_Attributes | faReadOnly : Listed_Attributes;
        Each_Language_File(folder, [&](const TSearchRec& F) {
            if ((F.Attr & ~allowed) == 0 && !listed.contains(Language_Key(F.Name))) {
                listed.insert(Language_Key(F.Name));
                files << folder + PathDelim + F.Name;
            }
        });
    }
    return files;
}

QString Language_File(const QString& Name)
{
    const QString wanted = Name + QStringLiteral(".lng");
    // The file Options lists for the language: the one whose name is the
    // language exactly, else one in another letter case.
    const QStringList listed = Listed_Language_Files();
    QString found;
    for (const QString& path : listed) {
        const QString file = ExtractFileName(path);
        if (file == wanted)
            return path;
        if (found.isEmpty() && CompareText(file, wanted) == 0)
            found = path;
    }
    if (!found.isEmpty())
        return found;
    // A language Options does not list (a read-only file of the user's own
    // alone) is still read when chosen: the user's file first.
    for (const QString& folder : Language_Folders()) {
        const QString exact = folder + PathDelim + wanted;
        if (FileExists(exact))
            return exact;
        Each_Language_File(folder, [&](const TSearchRec& F) {
            if (found.isEmpty() && (F.Attr & faDirectory) == 0 && CompareText(F.Name, wanted) == 0)
                found = folder + PathDelim + F.Name;
        });
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

namespace {

// Reads a language file; one that cannot be read is said in an error box,
// and the texts stay as they were (the built-in ones at least).
void Load_Or_Report(const QString& FileName)
{
    QString error;
    if (!Load_Language_File(FileName, &error))
        MessageDlg(QStringLiteral("The language file \"%1\" cannot be read: %2").arg(FileName, error), mtError, mbOK);
}

} // namespace

void Load_Language()
{
    // Windows that put off making their controls make them now, under the
    // texts they were created with, as if they had been made at start.
    Ensure_Forms_Built();
    Load_Default_Texts();
    const QString chosen = Language_File(Language_Name);
    if (!chosen.isEmpty()) {
        Load_Or_Report(chosen);
        return;
    }
    Language_Name = QStringLiteral("English");
    const QString english = Language_File(Language_Name);
    if (!english.isEmpty())
        Load_Or_Report(english);
}

QString Lang_Text(Integer n)
{
    return Language_Texts && n >= 0 && n < Language_Texts->Count() ? Language_Texts->Strings(n) : QString();
}
