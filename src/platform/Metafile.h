#pragma once
// TMetafile: a Windows metafile picture, WMF (with or without its placeable
// header) or EMF. It keeps the file's bytes and draws the picture scaled to
// any rectangle; the reading is the metafile module's (platform/Modules.h),
// loaded with the first metafile.

#include "Bitmap.h"

#include <QByteArray>
#include <memory>

class TMetafileRenderer;

class TMetafile : public TGraphic {
public:
    TMetafile();
    ~TMetafile() override;
    QString ClassName() const override { return QStringLiteral("TMetafile"); }
    void Assign(const TPersistent* Source) override;

    // The bytes start like a WMF or an EMF file.
    static bool IsMetafile(const QByteArray& Data);

    bool Empty() const override { return !FPicture; }
    // The picture's own size in screen pixels.
    Integer Width() const override;
    Integer Height() const override;
    void SetWidth(Integer) override {}
    void SetHeight(Integer) override {}
    // False (the picture kept as it was) for bytes that are no metafile the
    // readers can draw; LastError then says why.
    bool LoadFromBytes(const QByteArray& Data) override;
    // The file's bytes as loaded, whatever format is asked for.
    QByteArray SaveToBytes(const char* Format) const override;
    // Scaled into Rect, upright on any canvas.
    void Draw(TCanvas* Canvas, const TRect& Rect) override;
    QImage ToImage() const override;
    const QString& LastError() const { return FError; }

protected:
    const char* DefaultFormat(const QString& FileName) const override;

private:
    QByteArray FData;
    std::shared_ptr<TMetafileRenderer> FPicture;
    QString FError;
};
