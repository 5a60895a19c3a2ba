// The program as cmake --install ships it: staged with DESTDIR into a
// temporary prefix that is then made read-only (files and folders), started
// headless with a home of its own, it makes its per-user folders, lists and
// reads its language file from the install's data folder, loads its HTTP
// module from the install's library folder when the update check runs,
// shows its main window and writes its settings into the user's data
// folder. The desktop entry starts the installed program by its path and
// passes desktop-file-validate.
#include "Screenshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <climits>
#include <sys/inotify.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct TRun {
    int ExitCode = -1;
    bool Finished = false;
    QString Output;
};

TRun Run_Program(const QString& Program, const QStringList& Arguments, const QProcessEnvironment& Env,
         const std::function<void()>& InChild = {}, int TimeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(Env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (InChild)
        p.setChildProcessModifier(InChild);
    p.start(Program, Arguments);
    TRun r;
    r.Finished = p.waitForFinished(TimeoutMs);
    if (!r.Finished)
        p.kill(), p.waitForFinished();
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// In the started program's process, before it runs: root gives up every
// capability, so that file modes hold for it as for any user (only the
// installed-program run uses it).
[[maybe_unused]] void Without_Privilege()
{
    if (geteuid() != 0)
        return;
    // Nothing inherited, nothing in the bounding set: the program gets none.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) == 0) {
        data[0].inheritable = data[1].inheritable = 0;
        syscall(SYS_capset, &header, data);
    }
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    for (int cap = 0; cap < 64; ++cap)
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno == EINVAL)
            break;
}

// Names of the files opened in a folder while a watch stands.
class TOpenWatch {
public:
    explicit TOpenWatch(const QString& Folder)
    {
        fd_ = inotify_init1(IN_NONBLOCK);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(Folder).constData(), IN_OPEN);
    }
    ~TOpenWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    QStringList Opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        ssize_t n;
        while (fd_ >= 0 && (n = read(fd_, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len > 0)
                    names << QFile::decodeName(e->name);
                at += sizeof(inotify_event) + e->len;
            }
        return names;
    }

private:
    int fd_ = -1;
};

// As an administrator makes an install read-only (chmod -R a-w), and back.
void Set_Read_Only(const QString& Root, bool ReadOnly)
{
    QStringList folders{Root}, files;
    for (QDirIterator it(Root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            continue;
        (it.fileInfo().isDir() ? folders : files) << path;
    }
    const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto run = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString& f : folders)
        QFile::setPermissions(f, ReadOnly ? read | run : read | run | QFileDevice::WriteOwner);
    for (const QString& f : files) {
        const auto mode = QFile::permissions(f) & (read | run);
        QFile::setPermissions(f, ReadOnly ? mode : mode | QFileDevice::WriteOwner);
    }
}

// One install for the tests of the suite.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tmp = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", tmp->path() + "/stage");
        install = new TRun(Run_Program(ARVINTO_CMAKE, {"--install", TEST_BUILD_DIR, "--prefix", "/opt/arvinto"}, env));
    }
    static void TearDownTestSuite()
    {
        Set_Read_Only(tmp->path(), false);
        delete install;
        delete tmp;
    }
    void SetUp() override
    {
        ASSERT_TRUE(tmp->isValid());
        ASSERT_TRUE(install->Finished && install->ExitCode == 0) << install->Output.toStdString();
        stage = tmp->path() + "/stage";
        prefix = stage + "/opt/arvinto";
        manifest = install->Output;
    }

    // The installed menu entry starts the program by its path, as Exec and
    // TryExec are written in the file, and passes the desktop's own checker.
    static void Check_Menu_Entry(const QString& Entry, const QString& Exec, const QString& TryExec)
    {
        QFile f(Entry);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Entry.toStdString();
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        EXPECT_EQ(lines.filter(QRegularExpression("^Exec=")), QStringList{"Exec=" + Exec});
        EXPECT_EQ(lines.filter(QRegularExpression("^TryExec=")), QStringList{"TryExec=" + TryExec});
        const TRun check = Run_Program("desktop-file-validate", {Entry}, QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(check.Finished) << "desktop-file-validate (desktop-file-utils) is missing: scripts/install-deps";
        EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
        EXPECT_EQ(check.Output.trimmed(), "") << check.Output.toStdString();
    }

    static inline QTemporaryDir* tmp = nullptr;
    static inline TRun* install = nullptr;
    QString stage, prefix, manifest;
};

TEST_F(InstallTest, EveryFileGoesUnderTheStagedPrefixInTheFreedesktopLayout)
{
    for (const char* file : {"bin/arvinto", "lib/arvinto/libarvinto_http.so", "lib/arvinto/libarvinto_print.so",
                             "lib/arvinto/libarvinto_metafile.so",
                             "share/arvinto/LANGUAGE/English.lng", "share/applications/arvinto.desktop",
                             "share/icons/hicolor/scalable/apps/arvinto.svg", "share/icons/hicolor/48x48/apps/arvinto.png",
                             "share/icons/hicolor/256x256/apps/arvinto.png"})
        EXPECT_TRUE(QFile::exists(prefix + "/" + file)) << file;
    EXPECT_TRUE(QFileInfo(prefix + "/bin/arvinto").isExecutable());
    EXPECT_EQ(QImage(prefix + "/share/icons/hicolor/48x48/apps/arvinto.png").size(), QSize(48, 48));
    // Nothing is written outside DESTDIR: every file cmake names is staged.
    for (const QString& line : manifest.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("-- Installing: ") || line.startsWith("-- Up-to-date: ")) {
            EXPECT_TRUE(line.mid(15).startsWith(stage + "/")) << line.toStdString();
        }
    }

    Check_Menu_Entry(prefix + "/share/applications/arvinto.desktop", "/opt/arvinto/bin/arvinto",
                     "/opt/arvinto/bin/arvinto");
}

TEST_F(InstallTest, TheMenuEntryQuotesAProgramPathWithReservedCharacters)
{
    // Blanks and a dollar sign: quoted for the entry's command line, the
    // dollar escaped there and the escape's backslash written as an escape.
    QTemporaryDir other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", other.path());
    const QString where = "/opt/Arvinto Tools $1";
    const TRun run = Run_Program(ARVINTO_CMAKE, {"--install", TEST_BUILD_DIR, "--prefix", where}, env);
    ASSERT_TRUE(run.Finished && run.ExitCode == 0) << run.Output.toStdString();
    Check_Menu_Entry(other.path() + where + "/share/applications/arvinto.desktop",
                     R"("/opt/Arvinto Tools \\$1/bin/arvinto")", "/opt/Arvinto Tools $1/bin/arvinto");
}

TEST_F(InstallTest, TheInstalledProgramStartsFromAReadOnlyPrefix)
{
#ifndef ARVINTO_INSTALL_PROBE
    GTEST_SKIP() << "no probe in a sanitizer build (it cannot be preloaded before the sanitizer's runtime)";
#else
    const QString home = tmp->path() + "/home", data = home + "/data", report = tmp->path() + "/report.txt";
    ASSERT_TRUE(QDir().mkpath(home));
    Set_Read_Only(prefix, true);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "QT_SCALE_FACTOR"})
        env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", data);
    env.insert("LD_PRELOAD", ARVINTO_INSTALL_PROBE);
    env.insert("ARVINTO_PROBE_REPORT", report);
    env.insert("ARVINTO_PROBE_SHOTS", testsupport::ScreenshotDir());
    QDir().mkpath(testsupport::ScreenshotDir());

    TOpenWatch languages(prefix + "/share/arvinto/LANGUAGE");
    const TRun run = Run_Program(prefix + "/bin/arvinto", {}, env, Without_Privilege, 90000);
    ASSERT_TRUE(run.Finished) << "the program did not end: " << run.Output.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();

    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the probe reported nothing: " << run.Output.toStdString();
    const QStringList seen = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(seen, (QStringList{"main Velmora - Configurator SW59D16 BACnet Master / LoRaWAN  694x440",
                                 "options Software Options",
                                 "module " + prefix + "/lib/arvinto/libarvinto_http.so",
                                 "closing"}))
        << seen.join('\n').toStdString() << "\n" << run.Output.toStdString();
    // The language page listed the installed English, read-only as it is:
    // a click on its name asked whether to change to it.
    EXPECT_TRUE(run.Output.contains("Do you want to change the Language from English to English?"))
        << run.Output.toStdString();

    // The language file came from the install's data folder.
    EXPECT_TRUE(languages.Opened().contains("English.lng"));
    // The user's own folders and settings went into the user's data folder,
    // MASTER too (the install brought none); the languages stayed installed.
    const QString user = data + "/arvinto-user";
    for (const char* folder : {"PROJECTS", "MASTER"})
        EXPECT_TRUE(QDir(user + "/" + folder).exists()) << folder;
    EXPECT_FALSE(QDir(user + "/LANGUAGE").exists());
    QFile settings(user + "/Arvinto.xml");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("<language>English</language>"));
    EXPECT_FALSE(QFile::exists(prefix + "/bin/Arvinto.xml"));
    EXPECT_FALSE(QDir(prefix + "/bin/PROJECTS").exists());
    EXPECT_FALSE(QImage(testsupport::ScreenshotDir() + "/arvinto-installed-main.png").isNull());
#endif
}

} // namespace
