#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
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
    static std::map<std::string, QLibrary*> loaded;  // kept for the process's life
    const std::lock_guard<std::mutex> guard(lock);
    QLibrary*& lib = loaded[Name];
    if (lib == nullptr) {
        const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(Name));
        const QStringList folders = ModuleFolders();
        QString why = QStringLiteral("%1 was not found in %2").arg(file, folders.join(QStringLiteral(", ")));
        for (const QString& folder : folders) {
            const QString path = folder + QLatin1Char('/') + file;
            if (!QFileInfo::exists(path))
                continue;
            auto* candidate = new QLibrary(path);
            if (candidate->load()) {
                lib = candidate;
                break;
            }
            why = candidate->errorString();
            delete candidate;
        }
        if (lib == nullptr) {
            loaded.erase(Name);
            if (Error != nullptr)
                *Error = why;
            return nullptr;
        }
    }
    void* entry = reinterpret_cast<void*>(lib->resolve(Symbol));
    if (entry == nullptr && Error != nullptr)
        *Error = lib->errorString();
    return entry;
}
