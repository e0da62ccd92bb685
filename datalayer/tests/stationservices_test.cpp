// Station services: the station and module locks seen from a second process,
// the log, the help, the update hand-over, the small routines and the local
// data copy.
#include "support/DataLayerTest.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/station/HelpFile.h"
#include "datalayer/station/LocalCopy.h"
#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/Startup.h"
#include "datalayer/station/StationLocks.h"
#include "datalayer/station/StationLog.h"
#include "datalayer/station/StationRoutines.h"
#include "datalayer/station/UpdateHandover.h"
#include "platform/os/DesktopOpener.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace datalayer;
using datalayertest::writeFile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StationTest : public datalayertest::MessageTest
{
protected:
    void SetUp() override
    {
        MessageTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + "/";
        CheminTmp = root + "Tmp/";
        CheminData = root + "DATA/";
        CheminProgramme = root;
        QDir().mkpath(CheminTmp);
        QDir().mkpath(CheminData);
        FichierLockStation = CheminTmp + "_LOCK.LCK";
    }
    void TearDown() override
    {
        resetStationLocks();
        resetUpdateHandover();
        platform::setDesktopOpener({});
        MessageTest::TearDown();
    }

    // Runs this test program again as another process, taking the lock that
    // `what` names ("station" or a module letter) in this test's folders;
    // its output: "<result> <number of messages>" and each message.
    QString otherProcess(const QString &what)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NOX_LOCK_CHILD", what);
        env.insert("NOX_LOCK_ROOT", root);
        child.setProcessEnvironment(env);
        child.start("/proc/self/exe", {"--gtest_filter=LockChild.*"});
        if (!child.waitForFinished(30000))
            return "timeout";
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const qsizetype at = out.indexOf("LOCK ");
        return at < 0 ? out : out.mid(at + 5).section('\n', 0, 0);
    }

    QTemporaryDir dir;
    QString root;
};

// The second process of the lock tests: does nothing unless started by otherProcess.
class LockChild : public datalayertest::MessageTest
{
};

TEST_F(LockChild, takes_the_lock_it_is_asked_for)
{
    const QString what = qEnvironmentVariable("NOX_LOCK_CHILD");
    if (what.isEmpty())
        GTEST_SKIP() << "started by the lock tests only";
    const QString root = qEnvironmentVariable("NOX_LOCK_ROOT");
    CheminTmp = root + "Tmp/";
    CheminData = root + "DATA/";
    FichierLockStation = CheminTmp + "_LOCK.LCK";
    const bool taken = what == "station" ? z_LockStationAcquire() : z_LockModuleAcquire(what);
    printf("LOCK %d %d %s\n", int(taken), int(messages.size()), qPrintable(messages.join(" / ").replace('\n', ' ')));
    fflush(stdout);
    if (qEnvironmentVariableIsSet("NOX_LOCK_HOLD")) {
        // Holds the lock until its standard input closes, then stops as a
        // station that fails does: the lock file stays, locked by no one.
        char buffer[16];
        while (fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        _exit(0);
    }
    resetStationLocks();
}

TEST_F(StationTest, a_second_station_lock_is_refused_silently_in_another_process)
{
    ASSERT_TRUE(z_LockStationAcquire());
    EXPECT_EQ(readAll(FichierLockStation), QDate::currentDate().toString(Qt::ISODate).toUtf8() + "\n");
    EXPECT_EQ(otherProcess("station"), "0 0 ");
    z_LockStationRelease();
    EXPECT_FALSE(QFile::exists(FichierLockStation));
    EXPECT_EQ(CanalLockStation, 0);
    EXPECT_EQ(otherProcess("station"), "1 0 ");

    // A lock file left behind by a process that ended is free.
    writeFile(FichierLockStation, "2020-01-01\n");
    EXPECT_TRUE(z_LockStationAcquire());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StationTest, a_station_lock_that_cannot_be_created_is_reported)
{
    FichierLockStation = root + "missing/_LOCK.LCK";
    EXPECT_FALSE(z_LockStationAcquire());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(shown(QString(" (%1)").arg(ENOENT)));
}

TEST_F(StationTest, a_held_module_lock_names_its_holder_and_a_stale_one_is_taken_over)
{
    // Stale: written by a station that stopped, open nowhere.
    QDir().mkpath(CheminData + "Locks");
    writeFile(CheminData + "Locks/LOCK.TARIFS", "ghost;2020-01-01 10:00:00\n");
    ASSERT_TRUE(z_LockModuleAcquire("T"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(readAll(FichierLockModule).startsWith((z_GetUserName() + ";").toUtf8()));

    const QString held = otherProcess("T");
    EXPECT_TRUE(held.startsWith("0 ")) << held.toStdString();
    EXPECT_TRUE(held.contains("Parametrage tarifs monoposte : utilisateur '" + z_GetUserName() + "' !"))
        << held.toStdString();
    EXPECT_TRUE(otherProcess("D").startsWith("1 0")); // another module is free

    z_LockModuleRelease();
    EXPECT_FALSE(QFile::exists(CheminData + "Locks/LOCK.TARIFS"));
    EXPECT_EQ(CanalLockModule, 0);
    EXPECT_TRUE(otherProcess("T").startsWith("1 0"));
}

// Users of one installation folder, each in a process of its own: the lock
// file used to be made 0644 and opened for writing only, so another user got
// "Permission denied (13)" instead of the holder's name and could never take
// a stale lock over.
class SharedLockTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "running a process as another user needs root";
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            GTEST_SKIP() << "setpriv is not installed";
        // A shared installation: every user may enter it and write its data folder.
        ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(CheminData).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(CheminTmp).constData(), 0777), 0);
        const QString probe = asUser(UserA, "probe").first;
        if (!probe.startsWith("probe"))
            GTEST_SKIP() << "this test program cannot run as uid " << UserA << ": " << probe.toStdString();
    }
    void TearDown() override
    {
        for (auto &holder : holders) {
            holder->closeWriteChannel();
            holder->waitForFinished(10000);
        }
        holders.clear();
        StationTest::TearDown();
    }

    // Starts this test program as user `uid` taking lock `what` ("station"
    // or a module letter); with `hold` it keeps the lock until
    // releaseHolders(). Its answer: "<result> <messages> <texts>".
    std::pair<QString, QProcess *> asUser(int uid, const QString &what, bool hold = false, int bound = 30000)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NOX_LOCK_CHILD", what == "probe" ? QString() : what);
        env.insert("NOX_LOCK_ROOT", root);
        env.insert("HOME", root);
        if (hold)
            env.insert("NOX_LOCK_HOLD", "1");
        child->setProcessEnvironment(env);
        const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
        child->start("setpriv", {"--reuid=" + QString::number(uid), "--regid=" + QString::number(uid), "--clear-groups",
                                 "--", self, "--gtest_filter=LockChild.*"});
        if (what == "probe") {
            child->waitForFinished(30000);
            const QString out = QString::fromUtf8(child->readAllStandardOutput() + child->readAllStandardError());
            return {out.contains("[  SKIPPED ]") ? "probe" : out.right(300), nullptr};
        }
        // Read until the child's answer line is complete (it holds on after it).
        QString line;
        QElapsedTimer timer;
        timer.start();
        auto answered = [&] {
            const qsizetype at = line.indexOf("LOCK ");
            return at >= 0 && line.indexOf('\n', at) > 0;
        };
        while (!answered() && timer.elapsed() < bound &&
               (child->waitForReadyRead(1000) || child->state() == QProcess::Running))
            line += QString::fromUtf8(child->readAllStandardOutput());
        const qsizetype at = line.indexOf("LOCK ");
        const QString result = at < 0 ? line + QString::fromUtf8(child->readAllStandardError()).right(300)
                                      : line.mid(at + 5).section('\n', 0, 0);
        QProcess *raw = child.get();
        if (hold)
            holders.push_back(std::move(child));
        else if (!child->waitForFinished(bound))
            child->kill();
        return {result, raw};
    }
    // Lets every holding process stop, leaving its lock file behind.
    void releaseHolders()
    {
        for (auto &holder : holders) {
            holder->closeWriteChannel();
            EXPECT_TRUE(holder->waitForFinished(10000));
        }
        holders.clear();
    }

    static constexpr int UserA = 65534; // nobody
    static constexpr int UserB = 65533; // a user with no name
    std::vector<std::unique_ptr<QProcess>> holders;
};

TEST_F(SharedLockTest, another_user_sees_the_holder_and_takes_over_stale_locks)
{
    const QString file = CheminData + "Locks/LOCK.TARIFS";
    auto nameOf = [](int uid) { return QString::fromLocal8Bit(getpwuid(uid) ? getpwuid(uid)->pw_name : "Unknow"); };
    auto heldBy = [&](int uid) { return "Parametrage tarifs monoposte : utilisateur '" + nameOf(uid) + "' !"; };

    // Held by A: B is told who holds it.
    ASSERT_TRUE(asUser(UserA, "T", true).first.startsWith("1 0")) << "A could not take the lock";
    const QString held = asUser(UserB, "T").first;
    EXPECT_TRUE(held.startsWith("0 ") && held.contains(heldBy(UserA))) << held.toStdString();

    // A stops without releasing: B takes the lock over.
    releaseHolders();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(asUser(UserB, "T").first, "1 0 ");

    // A stale file of A's under a mode that lets no one else write it, in
    // the folder the installation made: B replaces it.
    writeFile(file, "ghost;2020-01-01 10:00:00\n");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), UserA, UserA), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    EXPECT_EQ(asUser(UserB, "T", true).first, "1 0 ");
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(int(info.st_uid), UserB);
    // ...and holds it against A and against this process.
    const QString refused = asUser(UserA, "T").first;
    EXPECT_TRUE(refused.startsWith("0 ") && refused.contains(heldBy(UserB))) << refused.toStdString();
    EXPECT_FALSE(z_LockModuleAcquire("T"));
    releaseHolders();

    // The same for the station lock of a temporary folder that users share.
    ASSERT_TRUE(asUser(UserA, "station", true).first.startsWith("1 0"));
    EXPECT_EQ(asUser(UserB, "station").first, "0 0 ");
    releaseHolders();
    EXPECT_EQ(asUser(UserB, "station").first, "1 0 ");
}

// A FIFO another user made read-only to everyone, put under a lock's name in
// a shared folder, used to block the next taker's opening for ever.
TEST_F(SharedLockTest, a_fifo_under_a_lock_name_is_refused_at_once)
{
    QDir().mkpath(CheminData + "Locks");
    ASSERT_EQ(::chmod(QFile::encodeName(CheminData + "Locks").constData(), 0777), 0);
    const std::pair<QString, QString> locks[] = {{"T", CheminData + "Locks/LOCK.TARIFS"},
                                                 {"station", CheminTmp + "_LOCK.LCK"}};
    for (const auto &[what, file] : locks) {
        SCOPED_TRACE(what.toStdString());
        const QByteArray nom = QFile::encodeName(file);
        ASSERT_EQ(::mkfifo(nom.constData(), 0444), 0);
        ASSERT_EQ(::chown(nom.constData(), UserB, UserB), 0);
        QElapsedTimer timer;
        timer.start();
        const QString answer = asUser(UserA, what, false, 10000).first;
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_TRUE(answer.startsWith("0 1 ") && answer.contains(file)) << answer.toStdString();
        ::unlink(nom.constData());
    }
}

// Lock folders are shared: a link put under a lock's name used to lead the
// taker (root too) into the file it points to, which was truncated,
// overwritten with "user;date" and made writable by everyone.
TEST_F(StationTest, a_link_under_a_lock_name_is_refused_and_its_target_left_as_it_was)
{
    QDir().mkpath(CheminData + "Locks");
    const QString victim = root + "victim";
    const struct {
        const char *name;
        QString file;
        std::function<bool()> acquire;
    } locks[] = {{"module", CheminData + "Locks/LOCK.TARIFS", [] { return z_LockModuleAcquire("T"); }},
                 {"station", FichierLockStation, [] { return z_LockStationAcquire(); }}};
    const struct {
        const char *name;
        int (*plant)(const char *target, const char *name);
    } links[] = {{"symbolic", ::symlink}, {"hard", ::link}};
    for (const auto &lock : locks) {
        for (const auto &link : links) {
            SCOPED_TRACE(std::string(lock.name) + ", " + link.name);
            writeFile(victim, "secret\n");
            ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
            ASSERT_EQ(link.plant(QFile::encodeName(victim).constData(), QFile::encodeName(lock.file).constData()), 0);
            messages.clear();
            EXPECT_FALSE(lock.acquire());
            EXPECT_EQ(messages.size(), 1);
            EXPECT_TRUE(shown(lock.file)) << messages.join("\n").toStdString();
            EXPECT_EQ(CanalLockModule + CanalLockStation, 0);
            EXPECT_EQ(readAll(victim), "secret\n");
            struct stat info {
            };
            ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
            ::unlink(QFile::encodeName(lock.file).constData());
        }
    }
}

// The "Locks" folder renamed away and replaced by a link to another user's
// folder led the module lock into that folder: its LOCK.TARIFS was
// truncated, overwritten and, at release, deleted. The folder is now opened
// without following a link, must be this user's or root's or shared with
// them, and the lock file is unlinked through the folder it was taken in.
TEST_F(StationTest, a_locks_folder_replaced_by_a_link_or_another_users_folder_leads_nowhere)
{
    const QString locks = CheminData + "Locks";
    const QString victim = root + "victim";
    const QString victimFile = victim + "/LOCK.TARIFS";
    const QString moved = CheminData + "Locks.old";
    auto plantLink = [&] {
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(locks).constData()), 0);
    };
    const struct {
        const char *name;
        bool needsRoot;
        std::function<void()> before; // done before the lock is asked for
        std::function<void()> held;   // done while it is held (the lock then taken)
    } cases[] = {
        {"a link in place of the folder", false, plantLink, nullptr},
        {"a link put in its place while the lock is held", false, nullptr,
         [&] {
             ASSERT_TRUE(QDir().rename(locks, moved));
             plantLink();
         }},
        {"another user's private folder", true,
         [&] {
             ASSERT_TRUE(QDir().mkdir(locks));
             ASSERT_EQ(::chown(QFile::encodeName(locks).constData(), 65534, 65534), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(locks).constData(), 0755), 0);
         },
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0) {
            std::cout << "skipped without root: " << c.name << "\n";
            continue;
        }
        if (QFileInfo(locks).isSymLink()) {
            ASSERT_TRUE(QFile::remove(locks));
        }
        QDir(locks).removeRecursively();
        QDir(moved).removeRecursively();
        QDir().mkpath(victim);
        writeFile(victimFile, "victim;2020-01-01 10:00:00\n");
        ASSERT_EQ(::chmod(QFile::encodeName(victimFile).constData(), 0600), 0);
        messages.clear();
        if (c.before)
            c.before();
        if (c.held) {
            ASSERT_TRUE(z_LockModuleAcquire("T"));
            c.held();
            z_LockModuleRelease();
            EXPECT_FALSE(QFile::exists(moved + "/LOCK.TARIFS")) << "the lock's own file goes";
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        } else {
            EXPECT_FALSE(z_LockModuleAcquire("T"));
            EXPECT_EQ(messages.size(), 1);
            EXPECT_TRUE(shown("Le dossier " + locks + " ")) << messages.join("\n").toStdString();
            EXPECT_EQ(CanalLockModule, 0);
            z_LockModuleRelease();
        }
        EXPECT_EQ(readAll(victimFile), "victim;2020-01-01 10:00:00\n");
        struct stat info {
        };
        EXPECT_EQ(::stat(QFile::encodeName(victimFile).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
    }
}

// Root's privilege opened another user's private lock file for writing, and
// root's name was written into it; it is now replaced when stale, as any
// other user replaces a lock file it may not write.
TEST_F(StationTest, another_users_private_stale_lock_is_replaced_never_written_by_root)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QDir().mkpath(CheminData + "Locks");
    const QString file = CheminData + "Locks/LOCK.DEVIS";
    writeFile(file, "ghost;2020-01-01 10:00:00\n");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    ASSERT_TRUE(z_LockModuleAcquire("D"));
    EXPECT_EQ(old.readAll(), "ghost;2020-01-01 10:00:00\n");
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_TRUE(readAll(file).startsWith((z_GetUserName() + ";").toUtf8()));
}

TEST_F(StationTest, other_module_letters_are_refused_without_touching_a_file)
{
    for (const char *letter : {"X", "t", "", "TD"}) {
        EXPECT_FALSE(z_LockModuleAcquire(letter)) << letter;
        EXPECT_EQ(CanalLockModule, 0);
    }
    EXPECT_FALSE(QFileInfo::exists(CheminData + "Locks"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST(LockHolder, names_read_safely_from_the_first_line)
{
    const struct {
        QByteArray bytes;
        const char *name;
    } cases[] = {
        {"bob;2024-01-31 10:00:00\r\nmore", "bob"},
        {"Jean Dupont", "Jean Dupont"},
        {"", ""},
        {QByteArray("bo\0b;x", 6), ""},
        {QByteArray(5000, 'a'), ""},
        {"\xff\xfe;", ""},
        {"élise;1", "élise"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nomDetenteurLock(c.bytes), QString::fromUtf8(c.name)) << c.bytes.left(20).toStdString();
}

TEST_F(StationTest, log_lines_are_appended)
{
    EXPECT_TRUE(z_WriteLog("first"));
    EXPECT_TRUE(z_WriteLog("second"));
    EXPECT_EQ(readAll(CheminTmp + "Vivorad.LOG"), "first\r\nsecond\r\n");
    CheminTmp = root + "missing/";
    EXPECT_FALSE(z_WriteLog("lost"));
}

TEST_F(StationTest, help_opens_the_first_file_found_and_nested_calls_return_0)
{
    QStringList opened;
    long nested = -1;
    platform::setDesktopOpener([&](const QString &program, const QStringList &arguments, bool wait) {
        opened << program + " " + arguments.join(",") + (wait ? " wait" : "");
        nested = z_ShowHelp(false);
        return platform::DesktopLaunch{true, 4242, -1};
    });
    EXPECT_EQ(z_ShowHelp(false), 0);
    EXPECT_TRUE(shown("Aide pas installee!\nVous pouvez obtenir aide KAV!"));
    EXPECT_TRUE(opened.isEmpty());

    writeFile(root + "FerlinNox.chm", "help");
    writeFile(root + "Dessin.CHM", "help");
    EXPECT_EQ(z_ShowHelp(false), 4242);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(AideOuverte);
    EXPECT_EQ(z_ShowHelp(true), 4242);
    writeFile(root + "User.CHM", "help");
    EXPECT_EQ(z_ShowHelp(true), 4242);
    EXPECT_EQ(opened, QStringList({"xdg-open " + root + "FerlinNox.chm", "xdg-open " + root + "Dessin.CHM",
                                   "xdg-open " + root + "User.CHM"}));

    // No viewer could be started: said like a missing help.
    messages.clear();
    platform::setDesktopOpener([](const QString &, const QStringList &, bool) { return platform::DesktopLaunch{}; });
    EXPECT_EQ(z_ShowHelp(false), 0);
    EXPECT_TRUE(shown("Aide pas installee!"));
}

TEST_F(StationTest, the_update_replaces_the_copy_program_unless_it_cannot_be_deleted)
{
    PauseEssaiMiseAJour = 0;
    z_CheckProgramUpdates(); // nothing to hand over
    writeFile(root + "CopyUpd.exe", "old");
    z_CheckProgramUpdates();
    EXPECT_EQ(readAll(root + "CopyUpd.exe"), "old");

    writeFile(root + "TMP_CopyUpd.exe", "new");
    QFile::setPermissions(root + "CopyUpd.exe", QFileDevice::ReadOwner);
    z_CheckProgramUpdates();
    EXPECT_EQ(readAll(root + "CopyUpd.exe"), "new");
    EXPECT_FALSE(QFile::exists(root + "TMP_CopyUpd.exe"));

    // A folder in the way cannot be deleted as a file: the update stays for next time.
    QFile::remove(root + "CopyUpd.exe");
    QDir().mkpath(root + "CopyUpd.exe/in use");
    writeFile(root + "TMP_CopyUpd.exe", "newer");
    z_CheckProgramUpdates();
    EXPECT_EQ(readAll(root + "TMP_CopyUpd.exe"), "newer");
    EXPECT_TRUE(QFileInfo(root + "CopyUpd.exe").isDir());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StationTest, small_routines)
{
    EXPECT_EQ(z_SansQuotes("l'\"atelier\" d'Anne"), "l__atelier_ d_Anne");
    EXPECT_EQ(z_SansQuotes("sans guillemets"), "sans guillemets");

    FichierUser = root + "USERnox.dat";
    EXPECT_FALSE(z_DatePassageAujourdhui());
    for (const auto &[value, today] : std::initializer_list<std::pair<QString, bool>>{
             {QDate::currentDate().toString(Qt::ISODate), true},
             {QDate::currentDate().addDays(-1).toString(Qt::ISODate), false},
             {QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), true},
             {"not a date", false}}) {
        z_UserIniWrite(8, "Explorateur", "DatePassage", value);
        EXPECT_EQ(z_DatePassageAujourdhui(), today) << value.toStdString();
    }

    CheminCoupesWMF = root + "Coupes/";
    z_DeleteCoupesWMF(7, 3); // no project folder
    QDir().mkpath(CheminCoupesWMF + "7");
    QDir().mkpath(CheminCoupesWMF + "8");
    for (const char *name : {"7/3_H.WMF", "7/3_V.WMF", "7/13_H.WMF", "8/3_H.WMF"})
        writeFile(CheminCoupesWMF + name, "wmf");
    z_DeleteCoupesWMF(7, 3);
    EXPECT_EQ(QDir(CheminCoupesWMF + "7").entryList(QDir::Files), QStringList({"13_H.WMF"}));
    EXPECT_TRUE(QFile::exists(CheminCoupesWMF + "8/3_H.WMF"));
}

TEST(LocalCopyKinds, network_file_systems_by_type)
{
    EXPECT_TRUE(estSystemeReseau(0x6969, ""));     // NFS
    EXPECT_TRUE(estSystemeReseau(0xFF534D42, "")); // CIFS
    EXPECT_TRUE(estSystemeReseau(0xFE534D42, "")); // SMB2
    EXPECT_TRUE(estSystemeReseau(0x65735546, "fuse.sshfs"));
    EXPECT_FALSE(estSystemeReseau(0x65735546, "fuseblk")); // a local disk through FUSE
    EXPECT_FALSE(estSystemeReseau(0xEF53, "ext4"));
    EXPECT_FALSE(estSystemeReseau(0x01021994, "tmpfs"));
}

TEST_F(StationTest, local_folders_are_not_network_drives_and_synchronisation_copies_missing_and_newer_files)
{
    EXPECT_FALSE(loc_EstLecteurReseau(root));
    EXPECT_FALSE(loc_EstLecteurReseau(root + "not/yet/there.mdb"));
    EXPECT_FALSE(loc_BaseEnLocalActive()); // not in local-database mode

    const QString source = root + "network/";
    CheminImages = root + "Images/";
    QDir().mkpath(CheminImages);
    const QDateTime hour = QDateTime::currentDateTime().addSecs(-3600);
    QDir().mkpath(source);
    auto file = [](const QString &path, const QByteArray &bytes, const QDateTime &time) {
        writeFile(path, bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(time, QFileDevice::FileModificationTime);
    };
    file(source + "new.wmf", "new", hour);
    file(source + "changed.wmf", "changed", hour);
    file(CheminImages + "changed.wmf", "old", hour.addSecs(-60));
    file(source + "same.wmf", "network", hour);
    file(CheminImages + "same.wmf", "local", hour.addSecs(60));
    EXPECT_TRUE(loc_SynchroniseDossier(source));
    EXPECT_EQ(readAll(CheminImages + "new.wmf"), "new");
    EXPECT_EQ(readAll(CheminImages + "changed.wmf"), "changed");
    EXPECT_EQ(readAll(CheminImages + "same.wmf"), "local");
    EXPECT_EQ(QFileInfo(CheminImages + "new.wmf").lastModified(), QFileInfo(source + "new.wmf").lastModified());
    EXPECT_TRUE(loc_SynchroniseDossier(root + "no such folder/"));
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
