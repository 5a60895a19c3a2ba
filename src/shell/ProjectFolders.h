#pragma once
// The configuration folders under Projects_Folder: creating a new one and
// listing those that exist. The new and open dialogs stand on these.

#include "platform/Types.h"

#include <QString>
#include <QStringList>

class TStringList;

// Places the program's folders and makes those that are missing. A program
// that runs from an installed layout (Installed_Data_Folder stands) keeps
// what it writes in UserFolder, the per-user data folder, whether or not
// its prefix can be written: a bin folder holds programs. Otherwise (a
// build or a portable folder) Data_Folder is Exe_Folder where that can be
// written, else UserFolder. Where UserFolder is to be used and does not
// stand yet, the per-user folder of an earlier version, OldUserFolder, is
// moved to it; where that move fails, OldUserFolder is used as it stands.
// PROJECTS goes into Data_Folder. MASTER and LANGUAGE are those of the
// install's data folder when the install brought them, where they may only
// be read; outside an install those beside the program when they stand
// there; else they are made in Data_Folder. User_Language_Folder is the
// LANGUAGE of Data_Folder (made only where it is Language_Folder).
// Returns a message for each folder that could not be made, naming it and
// the reason; empty when all stand.
QStringList Make_Program_Folders(const QString& UserFolder, const QString& OldUserFolder = QString());

// The message for something that cannot be made at Path, of the kind Kind
// ("folder", "settings file"): it names Path, then Why, the folder that
// cannot be written and the system's reason as FolderWriteFailure and
// ForceDirectories say it. Every such message of the program reads alike.
QString Cannot_Make_Text(const QString& Kind, const QString& Path, const QString& Why);

// The install's data folder as seen from Exe_Folder (share/arvinto beside
// the program's bin folder); it exists only in an installed layout.
QString Installed_Data_Folder();

// Creates the folder of a new configuration named Name (exactly as typed)
// with its bin sub-folder, makes it the open configuration and sets every
// file path. Returns 0 on success, else the number of the text to show:
// 107 for an empty name or one of blanks alone, 106 when a folder of that
// name exists already, in any letter case or with trailing blanks or dots
// (a name that reads the same), 105 when the name is not one folder inside
// Projects_Folder ("." or "..", a path separator) or the folder cannot be
// created. Where the fault lies not in the name but in Projects_Folder
// (missing, or not to be written), Why, when given, names the folder and
// the system's reason, to be shown instead of text 105.
Integer Create_Project_Folder(const QString& Name, QString* Why = nullptr);

// Name is one folder inside Projects_Folder, as a new configuration's name
// must be (not empty, not "." or "..", no path separator): what a name read
// from the settings file must be too.
bool Project_Name_Allowed(const QString& Name);

// Fills List with the names of the visible folders in Projects_Folder, in
// the order the folder listing gives them. An absent folder gives no names.
void List_Project_Folders(TStringList& List);

// Index of the name in List equal to Name; without one, of the first name
// equal to it with the letters a to z compared without regard to case
// (other characters exactly); -1 when none.
Integer Find_Project_Name(const TStringList& List, const QString& Name);
