#pragma once
// What the fuzz targets share: the check whose failure ends a run with a
// report, the headless application of readers that need one, a folder for
// the files a target hands its reader, and message boxes that take their
// cancel answer at once (a reader's error box is part of its road).

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/Dialogs.h"

namespace Fuzz {

// What a target defines for the shared entry points (FuzzStart.cpp): its
// set-up after the application started, if any, and either the handling of
// a whole input or that of an input whose first byte (How) chooses the road.
void SetUp();
void TestInput(const std::uint8_t* Data, std::size_t Size);
void TestRoad(std::uint8_t How, const std::uint8_t* Data, std::size_t Size);

// Ends the run with a report naming the check that failed.
inline void Require(bool Condition, const char* What)
{
    if (Condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    std::abort();
}

// The offscreen application, made once and never destroyed: the run ends
// in exit(), after Qt's own clean-up.
inline void StartApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
}

// Delivers what other threads posted to the user-interface thread and the
// deferred deletions, as the program's message loop does between two user
// actions: a target never runs that loop, and a tree's worker posts there.
inline void DrainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Boxes nobody answers take their cancel answer without waiting, and are
// forgotten before each input.
inline void AnswerBoxes()
{
    DialogSeam::SetStrict(true);
    DialogSeam::SetUnansweredHandler([](const TShownDialog&) {});
}

// The folder the target's files live in, for the whole run: in memory where
// the system has such a folder, since writers sync every file they write.
inline QTemporaryDir& Folder()
{
    static QTemporaryDir* dir = [] {
        auto* d = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                      ? new QTemporaryDir(QStringLiteral("/dev/shm/arvinto-fuzz-XXXXXX"))
                      : new QTemporaryDir();
        // Never destroyed (the run ends in exit()), so emptied at the end.
        std::atexit([] { Folder().remove(); });
        return d;
    }();
    return *dir;
}

// Writes Bytes as file Name of the folder and returns its path.
inline QString WriteFile(const QString& Name, const char* Bytes, qsizetype Size)
{
    const QString path = Folder().filePath(Name);
    QFile f(path);
    Require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "fuzz file written");
    Require(f.write(Bytes, Size) == Size, "fuzz file written whole");
    return path;
}

inline QString WriteFile(const QString& Name, const std::uint8_t* Data, std::size_t Size)
{
    return WriteFile(Name, reinterpret_cast<const char*>(Data), qsizetype(Size));
}

inline QByteArray ReadFile(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace Fuzz
