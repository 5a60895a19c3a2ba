#include "shell/ProjectFolders.h"

#include "shell/UComon.h"

#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A name that would not stay one folder level inside Projects_Folder. The
// backslash is refused too, so that names keep meaning one folder wherever
// the configuration is copied.
bool Leaves_Projects_Folder(const QString& Name)
{
    return Name == QLatin1String(".") || Name == QLatin1String("..") || Name.contains(u'/') || Name.contains(u'\\')
           || Name.contains(QChar(0));
}

// A name as the user reads it in a list, and as the file systems that
// configurations are copied to store it: without its trailing blanks and
// dots, in any letter case.
QString Name_As_Read(const QString& Name)
{
    qsizetype end = Name.size();
    while (end > 0 && (Name[end - 1] == u' ' || Name[end - 1] == u'.'))
        --end;
    return Name.left(end).toCaseFolded();
}

// A folder of Projects_Folder whose name reads as Name: in some letter
// case, or with trailing blanks or dots. This file system tells "plant"
// from "Plant" and "plant." from "plant"; the user, the open dialog and the
// file systems configurations are copied to do not.
bool Folder_Read_Alike(const QString& Name)
{
    const QString wanted = Name_As_Read(Name);
    bool found = false;
    TSearchRec entry;
    if (FindFirst(Projects_Folder + PathDelim + QStringLiteral("*"), faDirectory | faHidden | faSysFile, entry) == 0) {
        do
            found = (entry.Attr & faDirectory) != 0 && Name_As_Read(entry.Name) == wanted;
        while (!found && FindNext(entry) == 0);
    }
    FindClose(entry);
    return found;
}

} // namespace

QString Cannot_Make_Text(const QString& Kind, const QString& Path, const QString& Why)
{
    return QStringLiteral("The %1 \"%2\" cannot be made: %3.").arg(Kind, Path, Why);
}

namespace {

QString Folder_Failure(const QString& Folder, const QString& Why)
{
    return Cannot_Make_Text(QStringLiteral("folder"), Folder, Why);
}

// The same folder under two names (a file system that ignores letter case).
bool Same_Folder(const QString& A, const QString& B)
{
    const QString a = QFileInfo(A).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(B).canonicalFilePath();
}

// The per-user data folder an earlier version used, moved to its new name
// at the first start that uses the user's data folder; where it cannot be
// moved it stays in use where it is. Returns the folder to use.
QString Move_Old_User_Folder(const QString& UserFolder, const QString& OldUserFolder)
{
    if (OldUserFolder.isEmpty() || DirectoryExists(UserFolder) || !DirectoryExists(OldUserFolder)
        || Same_Folder(OldUserFolder, Installed_Data_Folder()))
        return UserFolder;
    QDir().mkpath(QFileInfo(UserFolder).absolutePath());
    return QDir().rename(OldUserFolder, UserFolder) ? UserFolder : OldUserFolder;
}

} // namespace

QString Installed_Data_Folder()
{
    return QDir::cleanPath(Exe_Folder + PathDelim + QStringLiteral(ARVINTO_DATA_FROM_BINDIR));
}

QStringList Make_Program_Folders(const QString& UserFolder, const QString& OldUserFolder)
{
    const QString installed = Installed_Data_Folder();
    const bool from_install = DirectoryExists(installed);
    Data_Folder = !from_install && DirectoryWritable(Exe_Folder) ? Exe_Folder
                                                                 : Move_Old_User_Folder(UserFolder, OldUserFolder);
    // The install's own folder (read-only in a system-wide install); outside
    // an install the one beside the program; else one made in Data_Folder.
    auto place = [&](const char* Name) {
        const QString name = QLatin1String(Name);
        const QString own = (from_install ? installed : Exe_Folder) + PathDelim + name;
        return DirectoryExists(own) ? own : Data_Folder + PathDelim + name;
    };
    Master_Folder = place("MASTER");
    Projects_Folder = Data_Folder + PathDelim + QStringLiteral("PROJECTS");
    Language_Folder = place("LANGUAGE");
    User_Language_Folder = Data_Folder + PathDelim + QStringLiteral("LANGUAGE");
    QStringList failures;
    for (const QString& folder : {Master_Folder, Projects_Folder, Language_Folder}) {
        QString why;
        if (!DirectoryExists(folder) && !ForceDirectories(folder, &why))
            failures << Folder_Failure(folder, why);
    }
    return failures;
}

bool Project_Name_Allowed(const QString& Name)
{
    return !Name.isEmpty() && !Leaves_Projects_Folder(Name);
}

Integer Create_Project_Folder(const QString& Name, QString* Why)
{
    // A name of blanks alone shows as an empty entry: it is no name.
    if (Name.trimmed().isEmpty())
        return 107;
    if (Leaves_Projects_Folder(Name))
        return 105;
    const QString folder = Projects_Folder + PathDelim + Name;
    if (DirectoryExists(folder) || Folder_Read_Alike(Name))
        return 106;
    if (!CreateDir(folder)) {
        // Where the fault lies not in the name but in PROJECTS (missing, or
        // not to be written), the folder and the system's reason are said.
        const QString why = FolderWriteFailure(Projects_Folder);
        if (Why && !why.isEmpty())
            *Why = Folder_Failure(folder, why);
        return 105;
    }
    // A missing bin folder shows later, when the banks are written.
    ForceDirectories(folder + PathDelim + QStringLiteral("bin"));
    Project_Name = Name;
    Project_Folder = folder;
    Set_Files();
    return 0;
}

void List_Project_Folders(TStringList& List)
{
    List.Clear();
    TSearchRec entry;
    if (FindFirst(Projects_Folder + PathDelim + QStringLiteral("*"), faDirectory, entry) == 0) {
        do {
            if ((entry.Attr & faDirectory) != 0)
                List.Add(entry.Name);
        } while (FindNext(entry) == 0);
    }
    FindClose(entry);
}

Integer Find_Project_Name(const TStringList& List, const QString& Name)
{
    // The open configuration itself, when a name differing only in case
    // stands before it.
    for (Integer i = 0; i < List.Count(); ++i)
        if (List.Strings(i) == Name)
            return i;
    for (Integer i = 0; i < List.Count(); ++i)
        if (CompareText(List.Strings(i), Name) == 0)
            return i;
    return -1;
}
