#pragma once
// A picture drawn from its file and a string list read and written line by line.

#include <QString>

#include "platform/Object.h"
#include "platform/StringList.h"
#include "platform/Types.h"

class TCanvas;

// A picture file drawn stretched into cells; the picture is loaded only
// while it is measured or drawn.
class TFilePicture : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TFilePicture"); }
    void Assign(const TPersistent* Source) override;

    const QString& Filename() const { return FFilename; }
    // Stores the name and takes the picture's width and height (0 when the
    // file cannot be read).
    void SetFilename(const QString& Value);
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    // Loads the file and draws it stretched into Rect; nothing without a name
    // or when the file cannot be read.
    void DrawPicture(TCanvas* Canvas, const TRect& Rect) const;

private:
    QString FFilename;
    Integer FWidth = 0;
    Integer FHeight = 0;
};

// A string list read and written line by line.
class TFileStringList : public TStringList {
public:
    QString ClassName() const override { return QStringLiteral("TFileStringList"); }
    // Back to the first line; the pending text is dropped.
    void Reset();
    bool Eof() const { return fp >= Count(); }
    void ReadLn(QString& S);
    // Adds to the line being written.
    void Write(const QString& S);
    // Completes the line being written with S.
    void WriteLn(const QString& S);

private:
    Integer fp = 0;
    QString cache;
};
