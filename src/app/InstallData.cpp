// Makes the files the install brings that come from the sources:
//   arvinto_data language <file>             the English language file
//   arvinto_data icon <svg> <size> <file>    the icon as a PNG of size pixels
#include "shell/ULanguage.h"

#include "platform/FileSystem.h"
#include "platform/StringList.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// One line per built-in text, quoted with "¶" so that its blanks stay. A
// text the file format cannot carry (a line break, a comment mark) is left
// out: its built-in text stays when the file is read. Every line is read
// back through the program's own reader before it is kept, so reading the
// file changes no text.
int Write_Language(const QString& File)
{
    Load_Default_Texts();
    const QString filler = QStringLiteral(" ");
    TStringList lines;
    for (Integer i = 0; i < Language_Texts->Count(); ++i) {
        const QString text = Language_Texts->Strings(i);
        if (text == filler)
            continue;
        const QString line = QStringLiteral("STR%1 = %2%3%2").arg(i).arg(QChar(0x00B6)).arg(text);
        Integer index = -1;
        QString back;
        if (Parse_Language_Line(line, Max_Text_Index, index, back) && index == i && back == text)
            lines.Add(line);
    }
    QString error;
    if (!ForceDirectories(ExtractFilePath(File), &error) || !lines.SaveToFile(File, TTextEncoding::UTF8, &error)) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(File), qUtf8Printable(error));
        return 1;
    }
    return 0;
}

int Write_Icon(const QString& Svg, int Size, const QString& File)
{
    QSvgRenderer svg(Svg);
    if (!svg.isValid() || Size <= 0) {
        std::fprintf(stderr, "%s: not a picture\n", qUtf8Printable(Svg));
        return 1;
    }
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    QString error;
    if (!ForceDirectories(ExtractFilePath(File), &error) || !image.save(File, "PNG")) {
        std::fprintf(stderr, "%s: cannot be written %s\n", qUtf8Printable(File), qUtf8Printable(error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("language"))
        return Write_Language(args[2]);
    if (args.size() == 5 && args[1] == QLatin1String("icon"))
        return Write_Icon(args[2], args[3].toInt(), args[4]);
    std::fprintf(stderr, "usage: arvinto_data language <file> | icon <svg> <size> <file>\n");
    return 2;
}
