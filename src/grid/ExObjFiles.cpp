/*
 * Keeps a picture's file name and size without holding the picture, loading it again for each
 * draw, and gives a string list a read position and a pending line. Reading runs from Reset
 * through ReadLn while Eof is false. Writing gathers Write pieces until WriteLn adds them as one
 * line.
 */
#include "ExObjFiles.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

// ------------------------------------------------------------- TFilePicture

void TFilePicture::Assign(const TPersistent* Source)
{
    if (auto* src = dynamic_cast<const TFilePicture*>(Source)) {
        FFilename = src->FFilename;
        FWidth = src->FWidth;
        FHeight = src->FHeight;
        return;
    }
    TPersistent::Assign(Source);
}

void TFilePicture::SetFilename(const QString& Value)
{
    FFilename = Value;
    TPicture pic;
    // A name that cannot be loaded is still kept; only the size falls to 0.
    if (!Value.isEmpty() && pic.LoadFromFile(Value)) {
        FWidth = pic.Width();
        FHeight = pic.Height();
    } else {
        FWidth = FHeight = 0;
    }
}

void TFilePicture::DrawPicture(TCanvas* Canvas, const TRect& Rect) const
{
    if (FFilename.isEmpty())
        return;
    TPicture pic;
    if (pic.LoadFromFile(FFilename))
        Canvas->StretchDraw(Rect, pic.Graphic());
}

// ---------------------------------------------------------- TFileStringList

void TFileStringList::Reset()
{
    fp = 0;
    cache.clear();
}

void TFileStringList::ReadLn(QString& S)
{
    S = Strings(fp);
    ++fp;
}

void TFileStringList::Write(const QString& S)
{
    cache += S;
}

void TFileStringList::WriteLn(const QString& S)
{
    Add(cache + S);
    cache.clear();
}
