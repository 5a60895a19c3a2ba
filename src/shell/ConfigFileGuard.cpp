/*
 * Records what a window's last load of its configuration file could not take, and acts on it
 * through TConfig_File_Guard. Begin resets the path and state for a new load. Set_Failed and
 * Left_Out note a failed read and the rows that did not fit. Report_Left_Out then shows every
 * noted table in one warning, and Confirm_Replace asks before a failed file is overwritten,
 * copying it to a free .bad name first. Two free helpers check a file's root element and count the
 * rows a table reader left.
 */
#include "shell/ConfigFileGuard.h"

#include "shell/ULanguage.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Form.h"
#include "platform/XmlDocument.h"

namespace {

// A language text with its %1, %2 ... put in (a translation may leave one out).
QString Fill(Integer Text, std::initializer_list<QString> Values)
{
    // Placeholders are numbered from 1 in the order of Values: with {"3", "Colours"}, %1 becomes 3
    // and %2 becomes Colours, and a placeholder the text lacks is simply not replaced.
    QString s = Lang_Text(Text);
    Integer n = 1;
    for (const QString& v : Values)
        s.replace(QLatin1Char('%') + QString::number(n++), v);
    return s;
}

} // namespace

void TConfig_File_Guard::Begin(const QString& Path)
{
    FPath = Path;
    FFailed = false;
    FLeft_Out.clear();
}

void TConfig_File_Guard::Set_Failed()
{
    FFailed = true;
}

void TConfig_File_Guard::Left_Out(const QString& Table, Integer Rows, Integer Capacity)
{
    // A count of zero or less adds no line, so a table that lost nothing never appears in the
    // warning.
    if (Rows > 0)
        FLeft_Out << Fill(1109, {QString::number(Rows), Table, ExtractFileName(FPath), QString::number(Capacity)});
}

void TConfig_File_Guard::Report_Left_Out()
{
    if (!FLeft_Out.isEmpty())
        Application->MessageBox(FLeft_Out.join(QLatin1Char('\n')), Application->Title(), MB_OK | MB_ICONWARNING);
    // Emptied after showing, so a second call reports nothing twice.
    FLeft_Out.clear();
}

QString TConfig_File_Guard::Keep_Name(const QString& Path)
{
    QString name = Path + QStringLiteral(".bad");
    // With cfg.xml.bad and cfg.xml.bad2 both taken, this yields cfg.xml.bad3; a directory of that
    // name counts as taken too.
    for (Integer n = 2; FileExists(name) || DirectoryExists(name); ++n)
        name = Path + QStringLiteral(".bad") + QString::number(n);
    return name;
}

bool TConfig_File_Guard::Confirm_Replace()
{
    // Only the file that failed to load is at stake; one that is gone since
    // holds nothing to keep.
    if (!FFailed || !FileExists(FPath))
        return true;
    const QString keep = Keep_Name(FPath);
    if (Application->MessageBox(Fill(1106, {ExtractFileName(FPath), ExtractFileName(keep)}), Application->Title(),
                                MB_YESNO | MB_ICONWARNING)
        != IDYES)
        return false;
    QString error;
    if (!CopyFile(FPath, keep, true, &error)) {
        // The copy's error text is appended after the message, and false keeps OK from writing
        // over the unread file.
        Application->MessageBox(Fill(1107, {ExtractFileName(FPath), ExtractFileName(keep)}) + error,
                                Application->Title(), MB_OK | MB_ICONERROR);
        return false;
    }
    // The original is safe beside the file: later writes need no question.
    FFailed = false;
    return true;
}

QString Other_Kind_Of_File(const TXMLDocument& XML, const QString& Path, const QString& Root)
{
    const QString name = XML.Root().NodeName();
    if (name == Root)
        return QString();
    return QStringLiteral("%1 holds <%2>, not the <%3> this window reads.").arg(Path, name, Root);
}

Integer Count_Elements_From(TXMLNode Node)
{
    Integer n = 0;
    // Only element nodes add one; text or comment siblings count zero.
    for (; Node; Node = Node.NextSibling())
        n += Node.NodeType() == ntElement;
    return n;
}
