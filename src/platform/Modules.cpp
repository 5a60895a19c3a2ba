/*
 * Loads optional shared libraries on first use and hands out their entry points. ModuleSymbol
 * keeps one QLibrary per module name in a map guarded by a mutex. It searches the folders from
 * ModuleFolders in order: the program's folder, the install folder relative to it, then any folder
 * set through ModuleSeam::SetFolder. A module that fails to load leaves no entry in the map, so a
 * later call searches again.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

QString& Test_Module_Folder()
{
    static QString folder;
    return folder;
}

QStringList ModuleFolders()
{
    QStringList folders;
    // Without a QCoreApplication the program's folder is unknown, so only the folder set through
    // the seam is searched.
    if (QCoreApplication::instance() != nullptr) {
        const QString exe = QCoreApplication::applicationDirPath();
        folders << exe << QDir::cleanPath(exe + QStringLiteral("/" ARVINTO_MODULES_FROM_BINDIR));
    }
    if (!Test_Module_Folder().isEmpty())
        folders << Test_Module_Folder();
    return folders;
}

} // namespace

void ModuleSeam::SetFolder(const QString& Folder)
{
    Test_Module_Folder() = Folder;
}

void* ModuleSymbol(const char* Name, const char* Symbol, QString* Error)
{
    static std::mutex lock;
    // The libraries stay loaded for the process's life, also when the
    // handles go at its end.
    static std::map<std::string, std::unique_ptr<QLibrary>> loaded;
    const std::lock_guard<std::mutex> guard(lock);
    // operator[] inserts an empty slot on first use; that slot is erased below when no folder
    // gives a loadable file, so a failed module is retried next time.
    std::unique_ptr<QLibrary>& lib = loaded[Name];
    if (lib == nullptr) {
        const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(Name));
        const QStringList folders = ModuleFolders();
        QString why = QStringLiteral("%1 was not found in %2").arg(file, folders.join(QStringLiteral(", ")));
        for (const QString& folder : folders) {
            const QString path = folder + QLatin1Char('/') + file;
            if (!QFileInfo::exists(path))
                continue;
            auto candidate = std::make_unique<QLibrary>(path);
            candidate->setLoadHints(QLibrary::PreventUnloadHint);
            if (candidate->load()) {
                lib = std::move(candidate);
                break;
            }
            // A file that exists but fails to load replaces the not-found message, and the search
            // goes on, so Error holds the last load failure.
            why = candidate->errorString();
        }
        if (lib == nullptr) {
            loaded.erase(Name);
            if (Error != nullptr)
                *Error = why;
            return nullptr;
        }
    }
    // A missing symbol leaves the module cached; only the symbol lookup fails.
    void* entry = reinterpret_cast<void*>(lib->resolve(Symbol));
    if (entry == nullptr && Error != nullptr)
        *Error = lib->errorString();
    return entry;
}
