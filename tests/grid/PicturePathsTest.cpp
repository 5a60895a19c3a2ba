// A picture path in a cell may name anything, and a configuration written
// elsewhere can carry one: a named pipe, a device without end, a file far
// larger than a picture, a folder. Each is drawn as nothing, without waiting
// and without being read, on every road a path takes: a mini-HTML picture in
// a cell text, a file picture in a cell, the file pictures of a cell block
// read back. The roads run in a child process bounded in time and memory, so
// that a regression fails the test instead of hanging the suite or taking
// the machine's memory.
#include "grid/ExGrid.h"
#include "grid/ExObjFiles.h"

#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/Streams.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ChildRun.h"
#include "PictureGrid.h"

namespace {

const char* const Child_Mark = "ARVINTO_PICTURE_PATHS_CHILD";
const char* const Folder_Variable = "ARVINTO_PICTURE_PATHS_FOLDER";

// A 24-bit BMP of Width x Height whose pixels (all black) the file system
// keeps as a hole: a picture of Width * Height * 3 bytes on disk as a few.
bool Write_Sparse_BMP(const QString& Path, int Width, int Height)
{
    const quint32 pixels = quint32(Width) * quint32(Height) * 3;  // rows of 4n bytes
    QByteArray header;
    auto put = [&](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header += char(v >> (8 * i));
    };
    header += "BM";
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(quint32(Width), 4);
    put(quint32(Height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(header) == header.size() && f.resize(54 + qint64(pixels));
}

// The pixels inside a cell, as the grid drew them (its edges, which the
// fixed column's shadow touches, left out).
QImage Cell(const QImage& Shot, TExStringGrid* Grid, Integer Col, Integer Row)
{
    const TRect r = Grid->CellRect(Col, Row);
    return Shot.copy(r.Left + 3, r.Top + 2, r.Right - r.Left - 6, r.Bottom - r.Top - 4);
}

TEST(PicturePaths, WhatIsNoReadablePictureFileIsDrawnAsNothingWithoutWaiting)
{
    if (!testsupport::In_Child(Child_Mark)) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.bmp"))).constData(), 0600), 0);
        // Over the size a picture is read at, and a valid picture all the
        // same (6000 x 6000 pixels, 108 MB).
        ASSERT_TRUE(Write_Sparse_BMP(dir.filePath(QStringLiteral("large.bmp")), 6000, 6000));
        ASSERT_GT(QFileInfo(dir.filePath(QStringLiteral("large.bmp"))).size(), Max_Picture_File_Size);
        ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("folder.bmp"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/grid/key.bmp"), dir.filePath(QStringLiteral("key.bmp"))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(Child_Mark), QStringLiteral("1"));
        env.insert(QString::fromLatin1(Folder_Variable), dir.path());
        testsupport::Run_In_Child(env, 60000, qint64(3) << 30);
        return;
    }

    const QString dir = qEnvironmentVariable(Folder_Variable);
    const QString good = dir + QStringLiteral("/key.bmp");
    const QStringList paths = {dir + QStringLiteral("/pipe.bmp"), QStringLiteral("/dev/zero"),
                               dir + QStringLiteral("/large.bmp"), dir + QStringLiteral("/folder.bmp"),
                               dir + QStringLiteral("/missing.bmp")};

    // The platform's pictures, which every road takes.
    {
        TPicture picture;
        ASSERT_TRUE(picture.LoadFromFile(good));
        EXPECT_EQ(picture.Width(), 4);
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            TPicture p;
            EXPECT_FALSE(p.LoadFromFile(path));
            EXPECT_TRUE(p.Empty());
            TBitmap b;
            EXPECT_FALSE(b.LoadFromFile(path));
        }
    }

    // A grid of a table window: row 2 a mini-HTML picture, row 3 a file
    // picture, each in column 1 beside the same cell naming a missing file
    // in column 2, which draws nothing (row 1 holds the current cell, drawn
    // apart).
    TPictureGrid pg(3, 4, 400, 120);
    TExStringGrid* grid = pg.Grid;
    grid->SetDefaultColWidth(120);
    auto shows_nothing = [&](const QString& path) {
        grid->SetCells(1, 2, QStringLiteral("ab<IMG src=\"file://%1\">cd").arg(path));
        grid->SetCells(2, 2, QStringLiteral("ab<IMG src=\"file://%1\">cd").arg(dir + QStringLiteral("/none.bmp")));
        grid->CreateFilePicture(1, 3, false, noStretch, 0, haLeft, vaTop)->SetFilename(path);
        grid->CreateFilePicture(2, 3, false, noStretch, 0, haLeft, vaTop)->SetFilename(dir + QStringLiteral("/none.bmp"));
        const QImage shot = GrabControl(pg.Form.get());
        return Cell(shot, grid, 1, 2) == Cell(shot, grid, 2, 2) && Cell(shot, grid, 1, 3) == Cell(shot, grid, 2, 3);
    };
    // The fixture's own picture is drawn on both roads.
    EXPECT_FALSE(shows_nothing(good));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(shows_nothing(path));
        EXPECT_EQ(grid->GetFilePicture(1, 3)->Width(), 0);
    }

    // A cell block whose file picture names, when it is read back, a pipe:
    // saved while the path held a picture, read after it became a pipe.
    const QString moved = dir + QStringLiteral("/moved.bmp");
    ASSERT_TRUE(QFile::copy(good, moved));
    TExStringGrid source(nullptr);
    source.SetColCount(2);
    source.SetRowCount(2);
    source.CreateFilePicture(1, 1, false, noStretch, 0, haLeft, vaTop)->SetFilename(moved);
    ASSERT_EQ(source.GetFilePicture(1, 1)->Width(), 4);
    TMemoryStream block;
    source.SaveToBinStream(&block);
    ASSERT_TRUE(QFile::remove(moved));
    ASSERT_EQ(::mkfifo(QFile::encodeName(moved).constData(), 0600), 0);
    block.SetPosition(0);
    TExStringGrid target(nullptr);
    target.LoadFromBinStream(&block);
    ASSERT_NE(target.GetFilePicture(1, 1), nullptr);
    EXPECT_EQ(target.GetFilePicture(1, 1)->Filename(), moved);
    EXPECT_EQ(target.GetFilePicture(1, 1)->Width(), 0);
}

} // namespace
