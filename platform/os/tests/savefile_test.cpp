// Files written whole or not at all: a write the file system takes only in
// part (a full disk, here a file-size limit) fails the file, which then never
// takes its name; a file finished but not yet named leaves the target alone.
#include "platform/os/SafeOpen.h"
#include "platform/os/SaveFile.h"
#include "platform/os/TemporaryNames.h"
#include "platform/os/tests/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A pid that belonged to a process now gone.
pid_t pidOfAProcessGone()
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    if (gone > 0)
        ::waitpid(gone, nullptr, 0);
    return gone;
}

// In a forked child: becomes `uid`, with the group of that number alone.
bool becomeUser(uid_t uid)
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

} // namespace

// The fault: a short write was taken for a complete one, so a truncated file
// took the name of the complete file and the program said nothing.
TEST(SaveFile, aWriteCutShortFailsTheFileAndKeepsTheOldOne)
{
    const QByteArray big(64 * 1024, 'x');
    const struct {
        const char *name;
        bool (*save)(const QString &path, const QByteArray &bytes, QString &error);
    } cases[] = {
        {"synced, in several writes",
         [](const QString &path, const QByteArray &bytes, QString &error) {
             SaveFile file(path);
             if (!file.open())
                 return false;
             for (qsizetype at = 0; at < bytes.size(); at += 1000)
                 file.write(bytes.mid(at, 1000));
             const bool ok = file.commit();
             error = file.errorText();
             return ok;
         }},
        {"deferred, in one write",
         [](const QString &path, const QByteArray &bytes, QString &error) {
             return writeWholeFile(path, bytes, error, SaveFile::Durability::Deferred);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("DT_Projet.xml");
        put(path, "old");
        QString error;
        bool saved = true;
        {
            const FileSizeLimit limit(4096);
            saved = c.save(path, big, error);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DT_Projet.xml"});
    }
}

TEST(SaveFile, aFinishedFileTakesItsNameOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LGN_Projet.xml");
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        SaveFile file(path);
        ASSERT_TRUE(file.open());
        file.write("new");
        ASSERT_TRUE(file.finish()) << file.errorText().toStdString();
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(contents(file.temporaryPath()), QByteArray("new"));
        ASSERT_TRUE(file.commit()) << file.errorText().toStdString();
    }
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // Finished but dropped: the target stays, and nothing is left beside it.
    {
        SaveFile file(path);
        ASSERT_TRUE(file.open());
        file.write("dropped");
        ASSERT_TRUE(file.finish());
    }
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LGN_Projet.xml"});
}

// Opened through QIODevice (as a caller holding any device does), the file
// was opened without its temporary file: every write then failed.
TEST(SaveFile, openedAsADeviceItIsWrittenTheSameWayAndNeverRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DT_Projet.xml");
    put(path, "old");
    {
        SaveFile file(path);
        QIODevice &device = file;
        ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.errorText().toStdString();
        EXPECT_EQ(device.write("new"), 3);
        ASSERT_TRUE(file.commit()) << file.errorText().toStdString();
    }
    EXPECT_EQ(contents(path), QByteArray("new"));
    const QIODevice::OpenMode refused[] = {QIODevice::ReadOnly, QIODevice::ReadWrite,
                                           QIODevice::WriteOnly | QIODevice::Append};
    for (const QIODevice::OpenMode mode : refused) {
        SCOPED_TRACE(int(mode));
        SaveFile file(path);
        QIODevice &device = file;
        EXPECT_FALSE(device.open(mode));
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(file.errorText().isEmpty());
    }
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DT_Projet.xml"});
}

// Killed writers left their temporary files beside the targets for good (up
// to megabytes each in a customer's folder). A writer's name tells who wrote
// it: a later process removes the files of writers that are gone, never a
// live one's, nor hidden files it did not name.
TEST(SaveFile, temporaryFilesOfDeadWritersAreRemovedAndNoOthers)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("LGN_Projet.xml");
    const pid_t gone = pidOfAProcessGone();
    ASSERT_GT(gone, 0);
    const QList<QByteArray> own = temporaryOwner().split('-');
    ASSERT_EQ(own.size(), 3);
    const QByteArray host = own.at(0), pid = own.at(1), start = own.at(2);
    const QByteArray otherHost = QByteArray(host).replace(0, 1, host.at(0) == 'a' ? "b" : "a");
    const struct {
        const char *name;
        QByteArray file;
        bool removedOnlyWhenOld; // another host: removed only when unchanged for long
        bool removed;
    } cases[] = {
        {"this process's file", ".LGN_Projet.xml.~nox." + host + '-' + pid + '-' + start + ".abc", false, false},
        {"a writer gone", ".LGN_Projet.xml.~nox." + host + '-' + QByteArray::number(gone) + "-1.abc", false, true},
        {"a pid now another process's",
         ".DES_5.wmf.~nox." + host + '-' + pid + "-" + QByteArray::number(start.toULongLong() + 1) + ".x1", false,
         true},
        {"another host's file", ".DT_Projet.xml.~nox." + otherHost + '-' + pid + '-' + start + ".abc", true, false},
        {"a name of another form", ".LGN_Projet.xml.k3j5h2", false, false},
        {"a marker without a writer", ".LGN_Projet.xml.~nox.abc", false, false},
        {"someone's hidden file", ".config", false, false},
    };
    for (const auto &c : cases)
        put(dir.filePath(QString::fromLatin1(c.file)), "x");
    // A folder named as a dead writer's file is no file of ours.
    const QByteArray folder = ".x.~nox." + host + "-" + QByteArray::number(gone) + "-1.abc";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));

    removeDeadTemporaries(dir.path());
    for (const auto &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.file))), !c.removed) << c.name;
    // A day later, another host's file has no live writer.
    removeDeadTemporaries(dir.path(), -1);
    for (const auto &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.file))), !c.removed && !c.removedOnlyWhenOld)
            << c.name;
    EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(folder))).isDir());

    // A file written there by this process is named as this process's.
    SaveFile file(target);
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(file.temporaryPath().contains(".~nox." + QString::fromLatin1(temporaryOwner()) + '.'))
        << file.temporaryPath().toStdString();
}

// Where /proc is mounted with hidepid, every other user's process looks
// gone: one user's first export in a shared folder removed the temporary
// file of another user's export under way (which then failed), and the copy
// a writer keeps of the file it replaces. Here a writer runs as one user,
// waiting with its temporary file open, and the cleaner as another, in a
// mount namespace whose /proc hides the writer.
TEST(SaveFile, anotherUsersWriterHiddenFromTheCleanerKeepsItsFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a writer and a cleaner as two other users";
    constexpr uid_t writerUser = 65534, cleanerUser = 65533;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0); // shared, not sticky
    const pid_t gone = pidOfAProcessGone();
    ASSERT_GT(gone, 0);
    const QByteArray host = temporaryOwner().split('-').at(0);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(channel[0]);
        SaveFile file(dir.filePath("LGN_Projet.xml"));
        if (!becomeUser(writerUser) || !file.open())
            ::_exit(1);
        const QByteArray name = QFile::encodeName(QFileInfo(file.temporaryPath()).fileName());
        if (::write(channel[1], name.constData(), size_t(name.size())) != name.size())
            ::_exit(1);
        ::close(channel[1]);
        for (;;)
            ::pause();
    }
    ASSERT_GT(writer, 0);
    const auto endWriter = qScopeGuard([writer] {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    });
    ::close(channel[1]);
    char buffer[512];
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    ::close(channel[0]);
    ASSERT_GT(n, 0) << "the writer could not open its file";
    const QByteArray writerFile(buffer, n);
    const QByteArray marker = ".~nox.";
    const qsizetype ownerAt = writerFile.indexOf(marker) + marker.size();
    const QByteArray writerOwner = writerFile.mid(ownerAt, writerFile.lastIndexOf('.') - ownerAt);

    const struct {
        const char *name;
        QByteArray file; // made here, unless the writer made it
        uid_t owner;
        bool removed;
    } cases[] = {
        {"the other user's live writer's file", writerFile, writerUser, false},
        {"the cleaner's file kept by the other user's live writer", ".LGN_Projet.xml.~nox." + writerOwner + ".kept",
         cleanerUser, false},
        {"the cleaner's file of a writer gone", ".DT_Projet.xml.~nox." + host + '-' + QByteArray::number(gone) + "-1.a",
         cleanerUser, true},
        {"the other user's file of a writer gone", ".DES_1.wmf.~nox." + host + '-' + QByteArray::number(gone) + "-1.b",
         writerUser, false},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        if (c.file != writerFile)
            put(path, "x");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.owner, c.owner), 0) << c.name;
    }

    // The cleaner's exit status: 0, 3 without a mount namespace, 4 when the
    // writer is not hidden after all.
    const auto clean = [&](qint64 foreignAge) {
        const pid_t cleaner = ::fork();
        if (cleaner == 0) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0)
                ::_exit(3);
            if (!becomeUser(cleanerUser))
                ::_exit(1);
            if (::access(("/proc/" + QByteArray::number(writer)).constData(), F_OK) == 0)
                ::_exit(4);
            removeDeadTemporaries(dir.path(), foreignAge);
            ::_exit(0);
        }
        int status = -1;
        ::waitpid(cleaner, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
    const int status = clean(ForeignTemporaryAge);
    if (status == 3)
        GTEST_SKIP() << "no mount namespace with a /proc of its own here";
    ASSERT_EQ(status, 0);
    for (const auto &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.file))), !c.removed) << c.name;
    // Unchanged for a day, every one of them goes, as another host's would.
    ASSERT_EQ(clean(-1), 0);
    for (const auto &c : cases)
        EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromLatin1(c.file)))) << c.name;
}

// A pair of files named one after the other: when the second could not take
// its name, the first was new beside the second's previous file. Now the
// first gets its previous file back (or goes when it had none).
TEST(SaveFile, filesCommittedTogetherAllTakeTheirNamesOrNoneDoes)
{
    enum class Obstacle { None, Folder, Immutable };
    const struct {
        const char *name;
        bool firstExisted;
        Obstacle second;
    } cases[] = {
        {"nothing in the way", true, Obstacle::None},
        {"a folder in the second's place", true, Obstacle::Folder},
        {"a folder in the second's place, no first before", false, Obstacle::Folder},
        {"the second file immutable", true, Obstacle::Immutable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString first = dir.filePath("LGN_Projet.xml"), second = dir.filePath("DT_Projet.xml");
        if (c.firstExisted)
            put(first, "old first");
        if (c.second == Obstacle::Folder) {
            ASSERT_TRUE(QDir().mkdir(second));
        } else {
            put(second, "old second");
        }
        const QString chattr = "chattr";
        if (c.second == Obstacle::Immutable && (::geteuid() != 0 || QProcess::execute(chattr, {"+i", second}) != 0)) {
            std::cout << "[ SKIPPED ] " << c.name << ": needs root and chattr on this file system\n";
            continue;
        }
        SaveFile a(first), b(second);
        ASSERT_TRUE(a.open() && b.open());
        a.write("new first");
        b.write("new second");
        const bool named = commitTogether({&a, &b});
        if (c.second == Obstacle::Immutable)
            QProcess::execute(chattr, {"-i", second});
        if (c.second == Obstacle::None) {
            EXPECT_TRUE(named);
            EXPECT_EQ(contents(first), QByteArray("new first"));
            EXPECT_EQ(contents(second), QByteArray("new second"));
        } else {
            EXPECT_FALSE(named);
            EXPECT_TRUE(a.errorText().isEmpty()) << a.errorText().toStdString();
            EXPECT_FALSE(b.errorText().isEmpty());
            EXPECT_EQ(contents(first), c.firstExisted ? QByteArray("old first") : QByteArray("<missing>"));
            if (c.second == Obstacle::Immutable) {
                EXPECT_EQ(contents(second), QByteArray("old second"));
            }
        }
        // Nothing is left beside them: no kept file, no temporary file.
        const QStringList hidden =
            QDir(dir.path()).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
    }
}

// The temporary name carries its writer: a target whose own name fills the
// file system's 255 bytes must still find room for it.
TEST(SaveFile, aTargetWithTheLongestNameIsStillWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(120, QChar(0x00E9)) + QString(10, 'a') + ".xml"); // 254 bytes
    ASSERT_EQ(QFile::encodeName(QFileInfo(path).fileName()).size(), 254);
    QString error;
    ASSERT_TRUE(writeWholeFile(path, "new", error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray("new"));
}

// An export folder renamed away and replaced by a link to another folder
// while its files were written: each file, its temporary file and its
// previous file were reached by the folder's name, so they went into the
// folder linked to (overwriting a file there) or stayed behind as
// temporaries. Written through the folder opened before, they all stay in
// it, whatever its name leads to by then.
TEST(SaveFile, filesOfAnOpenFolderStayInItWhenItsNameIsSwappedForALink)
{
    enum class End { Commit, Discard, CommitTogetherSecondBlocked };
    const struct {
        const char *name;
        End end;
        QByteArray first; // the first file's contents afterwards
    } cases[] = {
        {"named", End::Commit, "new"},
        {"dropped", End::Discard, "old"},
        {"named together, the second blocked by a folder", End::CommitTogetherSecondBlocked, "old"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString out = dir.filePath("out"), moved = dir.filePath("moved"), other = dir.filePath("other");
        ASSERT_TRUE(QDir().mkdir(out) && QDir().mkdir(other));
        put(out + "/DES_7.wmf", "old");
        put(other + "/DES_7.wmf", "theirs");
        if (c.end == End::CommitTogetherSecondBlocked) {
            ASSERT_TRUE(QDir().mkdir(out + "/DT_P.xml"));
        }
        const SafeOpenResult folder = openFolderSafely(out);
        ASSERT_TRUE(folder.opened());
        const auto closeFolder = qScopeGuard([&] { ::close(folder.fd); });
        {
            SaveFile first(folder.fd, "DES_7.wmf"), second(folder.fd, "DT_P.xml");
            ASSERT_TRUE(first.open() && second.open());
            first.write("new");
            second.write("new second");
            ASSERT_EQ(::rename(QFile::encodeName(out).constData(), QFile::encodeName(moved).constData()), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(out).constData()), 0);
            switch (c.end) {
            case End::Commit:
                EXPECT_TRUE(first.commit()) << first.errorText().toStdString();
                break;
            case End::Discard:
                first.discard();
                break;
            case End::CommitTogetherSecondBlocked:
                EXPECT_FALSE(commitTogether({&first, &second}));
                break;
            }
        }
        EXPECT_EQ(contents(moved + "/DES_7.wmf"), c.first);
        const QStringList hidden =
            QDir(moved).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
        EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"DES_7.wmf"});
        EXPECT_EQ(contents(other + "/DES_7.wmf"), QByteArray("theirs"));
    }
}
