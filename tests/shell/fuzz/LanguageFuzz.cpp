// Fuzz target of the language-file reader: any file is read over the
// built-in texts without changing how many there are, and every line it
// takes names an entry inside the list.
#include "shell/ULanguage.h"

#include "FuzzSupport.h"
#include "platform/StringList.h"

#include <cstdint>

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("Fuzz.lng"), data, size);
    // The built-in texts once; every file is read over what the last left.
    static const bool loaded = (Load_Default_Texts(), true);
    (void)loaded;
    const Integer count = Language_Texts->Count();
    QString error;
    Fuzz::Require(Load_Language_File(path, &error), "a readable file is read");
    Fuzz::Require(Language_Texts->Count() == count, "as many texts as before");

    TStringList lines;
    lines.LoadFromFile(path);
    for (Integer i = 0; i < lines.Count(); ++i) {
        Integer index = -1;
        QString text;
        if (Parse_Language_Line(lines.Strings(i), count, index, text))
            Fuzz::Require(index >= 0 && index < count, "entry inside the list");
    }
}
