#include "platform/Library.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

struct TLibrary::TImpl {
    void* Handle = nullptr;
    QString Error;
};

namespace {

// Opens one file through the system's loader; its own words on a failure.
void* Open(const QString& File, QString& Error)
{
    void* handle = dlopen(QFile::encodeName(File).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        Error = reason ? QString::fromLocal8Bit(reason) : File + QStringLiteral(": cannot be loaded");
    }
    return handle;
}

} // namespace

TLibrary::TLibrary() : F(std::make_unique<TImpl>()) {}

TLibrary::~TLibrary()
{
    Unload();
}

bool TLibrary::Load(const QString& Name, const QString& Folder)
{
    Unload();
    F->Error.clear();
    // The file name with the platform's prefix and extension. Each place is
    // tried once, so that the error tells what was found there: a missing
    // file, or the loader's reason for refusing the file that stands there.
    const QString file = QStringLiteral("lib") + Name + QStringLiteral(".so");
    QStringList tried;
    QString error;
    if (!Folder.isEmpty()) {
        const QString path = QDir(Folder).filePath(file);
        if (QFileInfo::exists(path) && (F->Handle = Open(path, error)) != nullptr)
            return true;
        tried << (QFileInfo::exists(path) ? error : QStringLiteral("%1: no such file").arg(QDir::toNativeSeparators(path)));
    }
    if ((F->Handle = Open(file, error)) != nullptr)
        return true;
    tried << QStringLiteral("On the system's library path: ") + error;
    F->Error = tried.join(QLatin1Char('\n'));
    return false;
}

bool TLibrary::Loaded() const
{
    return F->Handle != nullptr;
}

void* TLibrary::Proc(const char* Name) const
{
    return F->Handle != nullptr ? dlsym(F->Handle, Name) : nullptr;
}

void TLibrary::Unload()
{
    if (F->Handle != nullptr)
        dlclose(F->Handle);
    F->Handle = nullptr;
}

QString TLibrary::ErrorString() const
{
    return F->Error;
}
