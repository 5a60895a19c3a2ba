#pragma once
// The list of user-interface texts, taken by number: filled with the
// built-in English texts and then overwritten, entry by entry, from the
// language file the user chose (LANGUAGE/<language>.lng). Text n of every
// window is Language_Texts->Strings(n).

#include "platform/Types.h"

#include <QString>
#include <QStringList>
#include <memory>

class TStringList;

// The texts, 6400 entries after any load. Created by the main window at
// start-up (Load_Default_Texts creates it when nobody has).
extern std::unique_ptr<TStringList> Language_Texts;
// Number of slots (6400) once the built-in texts are in place.
extern Integer Max_Text_Index;

// Empties the list and puts the built-in English texts in it.
void Load_Default_Texts();

// Overwrites entries from a language file; lines that set nothing are
// skipped. False (and Error) when the file cannot be read, the texts then
// staying as they were.
bool Load_Language_File(const QString& FileName, QString* Error = nullptr);

// The folders languages are read from: the user's own first, then the
// program's (Language_Folder), each once.
QStringList Language_Folders();

// The language files Options lists, with their folders: one a language
// (the name without ".lng", in any letter case), the user's own where its
// folder has a file that may be listed, else the program's. A folder, a
// link or a read-only file of the user's folder is not listed; the
// install's own files are, also where the install is read-only.
QStringList Listed_Language_Files();

// The file of a language: the one Options lists for it (Name + ".lng", the
// extension and, where no file has the name exactly, the whole name in any
// letter case); where none is listed, a file of that name in the user's
// own folder, else in the program's; empty when there is none. So the
// file read for a language chosen in Options is the one listed.
QString Language_File(const QString& Name);

// The built-in texts, then the file of Language_Name (Language_File).
// Without that file the language becomes "English" and English.lng is read
// when present. A file that is there but cannot be read is said in an error
// box; the built-in texts then stay.
void Load_Language();

// Reads one line of a language file, "STR" + number + " =" + text. True, with
// the number and the text, when the line sets an entry below Max; false for
// any other line (comments, blank lines, bad numbers, empty texts).
bool Parse_Language_Line(const QString& Line, Integer Max, Integer& Index, QString& Text);

// Text n of the list; empty beyond it or before the list exists.
QString Lang_Text(Integer n);
