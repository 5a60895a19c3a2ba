/*
 * Implements file and folder helpers over POSIX calls and Qt: existence tests, folder creation
 * whose error text is built from errno, path strings split on '/', whole-file reading and writing,
 * and a wildcard folder listing. Writes never change a target in place. WriteWholeFile goes
 * through QSaveFile, which writes a temporary file and renames it on commit. WriteWholeFiles
 * writes all temporaries first, links the old files aside, then renames each temporary and rolls
 * back on a failed rename. FindFirst reads, filters and sorts a whole folder into a TSearchState
 * shared by the TSearchRec. FindNext then hands the entries out one by one, and FindClose drops
 * them.
 */
#include "FileSystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// 0 = found, 2 = nothing matches, 3 = no such folder, 18 = no more entries:
// the codes the system's own listing gives.
constexpr Integer kFileNotFound = 2;
constexpr Integer kPathNotFound = 3;
constexpr Integer kNoMoreFiles = 18;

// Only the owner's write bit counts: a file with mode 0464 (owner read, group write) is read-only
// here.
bool IsReadOnly(const QFileInfo& info)
{
    // The permission bits, not the caller's access: a privileged user may
    // write anywhere, but a file marked read-only still counts as such.
    return !(info.permissions() & QFileDevice::WriteOwner);
}

// Counts whole days from the epoch date given in the code, plus the local time of day as a
// fraction. Two days after that date at 06:00 local time gives 2.25.
TDateTime ToDateTime(const QDateTime& d)
{
    const QDateTime local = d.toLocalTime();
    return double(local.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay())
        + local.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// One listing, filtered and sorted in full by FindFirst; next is the index of the entry that
// FindNext hands out next.
struct TSearchState {
    std::vector<TSearchRec> entries;
    size_t next = 0;
};

bool FileExists(const QString& FileName)
{
    const QFileInfo info(FileName);
    // True for any existing entry that is not a folder, devices and pipes included. QFileInfo
    // follows symbolic links, so a link counts as what it points to, and a dangling link counts as
    // missing.
    return !FileName.isEmpty() && info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& Directory)
{
    return !Directory.isEmpty() && QFileInfo(Directory).isDir();
}

namespace {

// Why the folder Level could not be made, from the system's error: the
// folder it was to be made in, where that folder cannot be written or is
// missing, else the system's own reason (naming Level where it is not the
// folder asked for, Target).
QString Make_Dir_Failure(const QString& Level, const QString& Target, int Error)
{
    // The folder that Level was to be made in. For Level /a/b/c and EACCES, the message says that
    // the folder "/a/b" cannot be written, followed by the system's text.
    const QString parent = QFileInfo(Level).absolutePath();
    const QString reason = QString::fromLocal8Bit(std::strerror(Error));
    switch (Error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("the folder \"%1\" cannot be written (%2)").arg(parent, reason);
    case ENOENT:
        return QStringLiteral("the folder \"%1\" does not exist").arg(parent);
    default:
        // Level differs from Target when ForceDirectories fails at an intermediate level, so the
        // message names that level: making /a/b/c and failing at /a/b with ENOTDIR gives "/a/b":
        // followed by the reason.
        return Level == Target ? reason : QStringLiteral("\"%1\": %2").arg(Level, reason);
    }
}

} // namespace

bool CreateDir(const QString& Dir, QString* Error)
{
    if (Dir.isEmpty()) {
        if (Error)
            *Error = QStringLiteral("No folder name");
        return false;
    }
    // mkdir is called with mode 0777, narrowed by the process umask. An existing folder fails with
    // EEXIST and ends in the default branch of Make_Dir_Failure.
    if (::mkdir(QFile::encodeName(Dir).constData(), 0777) == 0)
        return true;
    // errno is taken before cleanPath and absolutePath run, since those calls may change it.
    const int error = errno;
    if (Error) {
        // Level and Target are the same absolute path here, so a default-branch failure gives the
        // system's reason alone.
        const QString path = QDir::cleanPath(QDir(Dir).absolutePath());
        *Error = Make_Dir_Failure(path, path, error);
    }
    return false;
}

bool ForceDirectories(const QString& Dir, QString* Error)
{
    if (Dir.isEmpty()) {
        if (Error)
            *Error = QStringLiteral("No folder name");
        return false;
    }
    // Each missing level in turn, so that the reason of a failure is the
    // system's own.
    const QString path = QDir::cleanPath(QDir(Dir).absolutePath());
    // An absolute path splits with an empty first part: /a/b gives "", "a", "b". The empty first
    // value of current is skipped, and current then grows to /a and then /a/b.
    const QStringList parts = path.split(QLatin1Char('/'));
    QString current;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        current += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (current.isEmpty() || DirectoryExists(current))
            continue;
        if (::mkdir(QFile::encodeName(current).constData(), 0777) != 0) {
            // Taken before anything else can change it.
            const int error = errno;
            // An EEXIST from a folder made between the check and mkdir is not treated as a
            // failure.
            if (DirectoryExists(current))
                continue;  // made meanwhile by someone else
            if (Error)
                *Error = Make_Dir_Failure(current, path, error);
            return false;
        }
    }
    // The final answer checks Dir as given, with a relative path resolved against the working
    // folder.
    return DirectoryExists(Dir);
}

QString FolderWriteFailure(const QString& Dir)
{
    const QString path = QDir::cleanPath(QDir(Dir).absolutePath());
    QString standing = path;
    // Climbs to the nearest existing ancestor. At the root, absolutePath returns the same path,
    // which ends the loop.
    while (!DirectoryExists(standing) && standing != QFileInfo(standing).absolutePath())
        standing = QFileInfo(standing).absolutePath();
    // The probe is a hidden folder with a random suffix. mkdtemp fills the XXXXXX inside probe's
    // own buffer and creates the folder, which is removed at once.
    QByteArray probe = QFile::encodeName(IncludeTrailingPathDelimiter(standing) + QStringLiteral(".write-test-XXXXXX"));
    QString why;
    if (::mkdtemp(probe.data()) != nullptr) {
        ::rmdir(probe.constData());
    } else {
        const int error = errno;
        const QString name = QFile::decodeName(probe);
        why = Make_Dir_Failure(name, name, error);
    }
    // When Dir stands, only the probe's result is returned. Otherwise, with /srv existing and Dir
    // /srv/x/y, the text says that /srv/x/y does not exist, and adds why /srv cannot be written
    // when the probe failed.
    if (standing == path)
        return why;
    const QString missing = QStringLiteral("the folder \"%1\" does not exist").arg(path);
    return why.isEmpty() ? missing : missing + QStringLiteral(" and cannot be made: ") + why;
}

bool DirectoryWritable(const QString& Dir)
{
    if (!DirectoryExists(Dir))
        return false;
    // The probe file is removed when the QTemporaryFile goes out of scope.
    QTemporaryFile probe(IncludeTrailingPathDelimiter(Dir) + QStringLiteral(".write-test-XXXXXX"));
    return probe.open();
}

bool RemoveDir(const QString& Dir)
{
    // QDir::rmdir removes only an empty folder.
    return !Dir.isEmpty() && QDir().rmdir(Dir);
}

bool DeleteFile(const QString& FileName)
{
    // FileExists refuses folders before any removal is tried.
    return FileExists(FileName) && QFile::remove(FileName);
}

bool RenameFile(const QString& OldName, const QString& NewName)
{
    // QFile::rename does not overwrite: it fails when NewName already exists.
    return QFile::rename(OldName, NewName);
}

bool CopyFile(const QString& ExistingFileName, const QString& NewFileName, bool FailIfExists, QString* Error)
{
    if (FailIfExists && QFileInfo::exists(NewFileName)) {
        if (Error)
            *Error = QStringLiteral("The file \"%1\" already exists.").arg(NewFileName);
        return false;
    }
    // The whole source is held in memory and written through WriteWholeFile. A failed copy
    // therefore leaves the target as it was, and a read-only target is refused.
    QByteArray data;
    return ReadWholeFile(ExistingFileName, data, Error) && WriteWholeFile(NewFileName, data, Error);
}

QString ExtractFilePath(const QString& FileName)
{
    const qsizetype p = FileName.lastIndexOf(PathDelim);
    // /a/b.txt gives /a/; b.txt gives an empty string.
    return p < 0 ? QString() : FileName.left(p + 1);
}

QString ExtractFileName(const QString& FileName)
{
    // Without a separator, lastIndexOf gives -1 and mid(0) returns the whole name.
    return FileName.mid(FileName.lastIndexOf(PathDelim) + 1);
}

QString ExtractFileExt(const QString& FileName)
{
    const QString name = ExtractFileName(FileName);
    const qsizetype p = name.lastIndexOf(QLatin1Char('.'));
    // Uses only the last dot of the name part: a.tar.gz gives .gz, .profile gives the whole name,
    // and dir.v2/file gives an empty string.
    return p < 0 ? QString() : name.mid(p);
}

QString ChangeFileExt(const QString& FileName, const QString& Extension)
{
    const QString ext = ExtractFileExt(FileName);
    // Drops the old extension's length from the end: ChangeFileExt("a/b.txt", ".md") gives a/b.md,
    // and a name without an extension simply gets Extension appended.
    return FileName.left(FileName.size() - ext.size()) + Extension;
}

QString IncludeTrailingPathDelimiter(const QString& S)
{
    return S.endsWith(PathDelim) ? S : S + PathDelim;
}

QString ExcludeTrailingPathDelimiter(const QString& S)
{
    QString r = S;
    // Stops at one character, so / stays /, and a// becomes a.
    while (r.size() > 1 && r.endsWith(PathDelim))
        r.chop(1);
    return r;
}

QString ExeFolder()
{
    return ExcludeTrailingPathDelimiter(QCoreApplication::applicationDirPath());
}

QString UserDataFolder(const QString& AppName)
{
    // Any trailing separator of Qt's location is dropped before one is added, so exactly one
    // separator stands before AppName.
    return ExcludeTrailingPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
           + PathDelim + AppName;
}

bool ReadWholeFile(const QString& FileName, QByteArray& Data, QString* Error)
{
    QFile f(FileName);
    // A folder is refused before any open is tried.
    if (QFileInfo(FileName).isDir() || !f.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString());
        return false;
    }
    QByteArray bytes = f.readAll();
    // readAll reports no failure by itself; the device's error state shows a read that stopped
    // early.
    if (f.error() != QFileDevice::NoError) {
        if (Error)
            *Error = QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, f.errorString());
        return false;
    }
    // Data changes only on success; on any failure the caller's buffer is left as it was.
    Data = std::move(bytes);
    return true;
}

bool ReadRegularFile(const QString& FileName, qint64 Max_Size, QByteArray& Data)
{
    if (FileName.isEmpty())
        return false;
    // Without O_NONBLOCK, opening a named pipe waits for a writer; the type
    // is then taken from the opened file itself, so that what was checked
    // is what is read.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    // The type and size come from the opened descriptor. A negative Max_Size refuses every file.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= Max_Size;
    QByteArray bytes;
    if (ok) {
        // One byte more than its size tells a file that grows while read,
        // which is refused rather than read without bound.
        bytes.resize(qsizetype(st.st_size) + 1);
        // A 100-byte file gets a 101-byte buffer. If all 101 bytes arrive, the file grew while
        // being read, got exceeds the size, and the result is false.
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            // A read interrupted by a signal is retried.
            if (n < 0 && errno == EINTR)
                continue;
            // A zero return is end of file and counts as success; a negative return is an error.
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += n;
        }
        ok = ok && got <= qsizetype(st.st_size);
        bytes.resize(got);
    }
    ::close(fd);
    // Data changes only on success.
    if (ok)
        Data = std::move(bytes);
    return ok;
}

bool WriteWholeFile(const QString& FileName, const QByteArray& Data, QString* Error)
{
    const QFileInfo target(FileName);
    auto fail = [&](const QString& why) {
        if (Error)
            *Error = QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, why);
        return false;
    };
    if (target.isDir())
        return fail(QStringLiteral("It is a folder."));
    // Judged by permission bits only, so even a privileged process is refused such a file.
    if (target.exists() && IsReadOnly(target))
        return fail(QStringLiteral("Access is denied: the file is read-only."));
    // Unbuffered, so that a short write (no room, a size limit) is seen here
    // and not lost in a later flush that reports success.
    QSaveFile f(FileName);
    // QSaveFile writes to a temporary file beside FileName and touches FileName only in commit.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(f.errorString());
    if (f.write(Data) != Data.size()) {
        const QString why = f.errorString();
        // After cancelWriting, the temporary is discarded when f goes out of scope, and the target
        // is never replaced.
        f.cancelWriting();
        return fail(why);
    }
    // commit closes the temporary and renames it over FileName. If commit fails, the old file
    // stays.
    if (!f.commit())
        return fail(f.errorString());
    return true;
}

bool WriteWholeFiles(const std::vector<TFileContent>& Files, QString* Error)
{
    namespace fs = std::filesystem;
    // Turns a name into a std::filesystem path through QFile's local 8-bit name encoding, the same
    // encoding QFile uses for its own calls.
    const auto P = [](const QString& name) { return fs::path(QFile::encodeName(name).toStdString()); };
    // Renamed marks a step whose temporary has become the target, so neither clean-up nor rollback
    // treats it as a temporary any more.
    struct TStep {
        QString Target;
        QString Temp;    // the new content, beside the target
        QString Backup;  // the old content while the renames run ("" when none)
        bool Renamed = false;
    };
    std::vector<TStep> steps;
    // Removes every temporary not yet renamed and every backup that still exists under its name. A
    // renamed temporary is now the target itself and stays.
    const auto clean_up = [&steps] {
        for (const TStep& s : steps) {
            if (!s.Temp.isEmpty() && !s.Renamed)
                QFile::remove(s.Temp);
            if (!s.Backup.isEmpty())
                QFile::remove(s.Backup);
        }
    };
    const auto fail = [&](const QString& FileName, const QString& why) {
        clean_up();
        if (Error)
            *Error = QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, why);
        return false;
    };

    // Every new file whole beside its target; nothing old is touched yet.
    for (const TFileContent& f : Files) {
        const QFileInfo target(f.FileName);
        if (target.isDir())
            return fail(f.FileName, QStringLiteral("It is a folder."));
        if (target.exists() && IsReadOnly(target))
            return fail(f.FileName, QStringLiteral("Access is denied: the file is read-only."));
        // The temporary lies in the target's folder, so the later rename stays on one file system,
        // where rename replaces the target in one step.
        QTemporaryFile temp(f.FileName + QStringLiteral(".XXXXXX"));
        // The temporary must outlive temp, which is destroyed at the end of each loop pass.
        temp.setAutoRemove(false);
        if (!temp.open())
            return fail(f.FileName, temp.errorString());
        // Recorded before writing, so any failure below also removes this temporary.
        steps.push_back({f.FileName, temp.fileName(), QString()});
        if (temp.write(f.Data) != f.Data.size() || !temp.flush()) {
            const QString why = temp.errorString();
            temp.close();
            return fail(f.FileName, why);
        }
        // A temporary file is private; the new file takes the old one's
        // permissions, or those of a plain new file.
        temp.setPermissions(target.exists() ? target.permissions()
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther);
        temp.close();
        // An error raised by close is caught here as well.
        if (temp.error() != QFileDevice::NoError)
            return fail(f.FileName, temp.errorString());
    }

    // The old files are linked aside so that a failed rename can put them back.
    for (TStep& s : steps) {
        if (!QFileInfo::exists(s.Target))
            continue;
        s.Backup = s.Temp + QStringLiteral(".old");
        std::error_code ec;
        // A hard link keeps the old content under a second name without copying, and after the
        // rename it still holds the old file. Where no link can be made, a copy is taken instead.
        fs::create_hard_link(P(s.Target), P(s.Backup), ec);
        if (ec && !QFile::copy(s.Target, s.Backup)) {
            // Cleared so that clean-up does not remove a backup that was never made.
            s.Backup.clear();
            return fail(s.Target, QStringLiteral("Its old content cannot be kept aside."));
        }
    }
    for (TStep& s : steps) {
        std::error_code ec;
        // std::filesystem::rename replaces an existing target.
        fs::rename(P(s.Temp), P(s.Target), ec);
        if (!ec) {
            s.Renamed = true;
            continue;
        }
        // Rollback: each target already replaced gets its backup renamed back over it, and a
        // target that did not exist before is removed.
        for (const TStep& done : steps) {
            if (!done.Renamed)
                continue;
            std::error_code ignored;
            if (done.Backup.isEmpty())
                fs::remove(P(done.Target), ignored);
            else
                fs::rename(P(done.Backup), P(done.Target), ignored);
        }
        for (TStep& done : steps)
            if (done.Renamed && !done.Backup.isEmpty())
                done.Backup.clear();  // moved back over its target
        return fail(s.Target, QString::fromStdString(ec.message()));
    }
    // On success every temporary has become its target, so clean-up removes only the backups.
    clean_up();
    return true;
}

// ---------------------------------------------------------------------------
// Folder listing

Integer FindFirst(const QString& Path, Integer Attr, TSearchRec& F)
{
    // Drops any earlier listing held by F, so F can be reused without calling FindClose first.
    FindClose(F);
    QString folder = ExtractFilePath(Path);
    QString mask = ExtractFileName(Path);
    // A bare mask such as *.txt lists the working folder.
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        mask = QStringLiteral("*");
    const QDir dir(folder);
    if (!dir.exists())
        return kPathNotFound;

    // Only "*" and "?" are wildcards; every other character stands for itself.
    QString pattern;
    // Example: a?.txt becomes a. followed by the escaped .txt; anchored and case-insensitive, it
    // matches AB.TXT but not abc.txt.
    for (QChar c : mask)
        pattern += c == QLatin1Char('*') ? QStringLiteral(".*") : c == QLatin1Char('?') ? QStringLiteral(".") : QRegularExpression::escape(QString(c));
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
    // Entries carrying one of these bits are listed only when asked for.
    const Integer excluded = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);

    // With Attr faAnyFile, excluded is 0, because that value holds all four bits, so no entry is
    // dropped. With Attr 0, hidden, system and folder entries are dropped, leaving plain visible
    // files. The read-only, archive and link bits never exclude an entry.
    auto state = std::make_shared<TSearchState>();
    // Hidden and system entries are always fetched; the excluded mask decides which ones stay.
    const QFileInfoList infos = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        const QString name = info.fileName();
        if (!anchored.match(name).hasMatch())
            continue;
        TSearchRec rec;
        rec.Name = name;
        if (info.isSymLink())
            rec.Attr |= faSymLink;
        // isDir follows the link, so a link to a folder carries both faSymLink and faDirectory.
        if (info.isDir())
            rec.Attr |= faDirectory;
        else if (info.isFile())
            rec.Attr |= faArchive;
        else
            rec.Attr |= faSysFile; // devices, sockets, pipes
        if (name.startsWith(QLatin1Char('.')))
            rec.Attr |= faHidden;
        if (IsReadOnly(info))
            rec.Attr |= faReadOnly;
        if ((rec.Attr & excluded) != 0)
            continue;
        rec.Size = info.isDir() ? 0 : info.size();
        rec.Time = ToDateTime(info.lastModified());
        state->entries.push_back(std::move(rec));
    }
    // Letter case is ignored first, and a case-sensitive tie-break then gives one fixed order: b,
    // A, a sort as A, a, b.
    std::stable_sort(state->entries.begin(), state->entries.end(), [](const TSearchRec& a, const TSearchRec& b) {
        const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.Name < b.Name;
    });
    // With no entry, F keeps no state, so a following FindNext returns kNoMoreFiles.
    if (state->entries.empty())
        return kFileNotFound;
    F.State = state;
    return FindNext(F);
}

Integer FindNext(TSearchRec& F)
{
    if (!F.State || F.State->next >= F.State->entries.size())
        return kNoMoreFiles;
    // Copying F copies the shared pointer, so all copies of a record advance one shared position.
    const TSearchRec& rec = F.State->entries[F.State->next++];
    F.Name = rec.Name;
    F.Attr = rec.Attr;
    F.Size = rec.Size;
    F.Time = rec.Time;
    return 0;
}

void FindClose(TSearchRec& F)
{
    // Releases the listing; a later FindNext on F returns kNoMoreFiles.
    F.State.reset();
}
