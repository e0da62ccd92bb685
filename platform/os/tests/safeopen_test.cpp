// Opening files in folders other users may write: whatever was put under
// the name (a link, a FIFO, a hard link, another user's private file) is
// refused or kept read-only, and the file it leads to stays as it was.
#include "platform/os/SafeOpen.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// The fault: lock files were opened by name with plain open(2), so a link
// planted in a shared folder led the writer into the file it points to, and
// a FIFO read-only to the user blocked the opening for ever.
TEST(SafeOpen, whatWasPlantedUnderTheNameIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    const QByteArray nom = QFile::encodeName(dir.filePath("LOCK.TARIFS"));
    const struct {
        const char *name;
        void (*plant)(const QByteArray &nom, const QByteArray &victim);
        SafeOpenRefusal refusal;
    } cases[] = {
        {"symbolic link", [](const QByteArray &n, const QByteArray &v) { ASSERT_EQ(::symlink(v, n), 0); },
         SafeOpenRefusal::Link},
        {"dangling link", [](const QByteArray &n, const QByteArray &v) { ASSERT_EQ(::symlink(v + ".none", n), 0); },
         SafeOpenRefusal::Link},
        {"hard link", [](const QByteArray &n, const QByteArray &v) { ASSERT_EQ(::link(v, n), 0); },
         SafeOpenRefusal::HardLinked},
        {"read-only FIFO", [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::mkfifo(n, 0444), 0); },
         SafeOpenRefusal::NotRegular},
        {"folder", [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::mkdir(n, 0777), 0); },
         SafeOpenRefusal::NotRegular},
    };
    for (const auto &c : cases) {
        for (const bool write : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (write ? ", for writing" : ", for reading"));
            put(victim, "secret", 0600);
            c.plant(nom, QFile::encodeName(victim));
            // A regression blocks on the FIFO: the alarm ends the test instead.
            alarm(10);
            const SafeOpenResult r = openSafely(QFile::decodeName(nom), write, write);
            alarm(0);
            EXPECT_FALSE(r.opened());
            EXPECT_EQ(r.refusal, c.refusal);
            EXPECT_TRUE(safeOpenRefusalText(QFile::decodeName(nom), r.refusal).contains(QFile::decodeName(nom)));
            EXPECT_EQ(contents(victim), "secret");
            EXPECT_EQ(modeOf(victim), mode_t(0600));
            EXPECT_FALSE(QFile::exists(victim + ".none"));
            ::unlink(nom);
            ::rmdir(nom);
        }
    }
}

TEST(SafeOpen, aRegularFileOpensAndAMissingOneIsMadeOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("_LOCK.LCK");
    SafeOpenResult r = openSafely(path, true, false);
    EXPECT_EQ(r.error, ENOENT);
    r = openSafely(path, true, true, 0640);
    ASSERT_TRUE(r.opened());
    EXPECT_EQ(::write(r.fd, "x", 1), 1);
    EXPECT_EQ(fcntl(r.fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(r.fd);
    EXPECT_EQ(contents(path), "x");
    r = openSafely(path, false, false);
    ASSERT_TRUE(r.opened());
    ::close(r.fd);
}

// Root may open any file for writing; another user's private lock file
// must still be treated as read-only, as for anyone else.
TEST(SafeOpen, anotherUsersFileIsWrittenOnlyWhenItsModeSharesIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir dir;
    const QString path = dir.filePath("LOCK.STOCK");
    const struct {
        mode_t mode;
        bool writable;
    } cases[] = {{0600, false}, {0644, false}, {0666, true}, {0602, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        put(path, "other;2020-01-01", c.mode);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        const SafeOpenResult w = openSafely(path, true, true);
        EXPECT_EQ(w.opened(), c.writable);
        EXPECT_EQ(w.error, c.writable ? 0 : EACCES);
        if (w.opened())
            ::close(w.fd);
        const SafeOpenResult r = openSafely(path, false, false);
        EXPECT_TRUE(r.opened());
        if (r.opened())
            ::close(r.fd);
        EXPECT_EQ(contents(path), "other;2020-01-01");
    }
}

// A price source lies in a folder others may write: opened by name after a
// check by name, a FIFO swapped in between blocked the reader for ever. The
// descriptor is now checked; a file with other names may still be read.
TEST(SafeOpen, aFileToReadIsTakenOnlyWhenItsDescriptorShowsARegularFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Prix.CSV");
    const QByteArray nom = QFile::encodeName(source);
    const QByteArray other = QFile::encodeName(dir.filePath("other.csv"));
    const struct {
        const char *name;
        void (*plant)(const QByteArray &nom, const QByteArray &other);
        SafeOpenRefusal refusal;
        int error;
    } cases[] = {
        {"regular file", [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::rename(n + ".put", n), 0); },
         SafeOpenRefusal::None, 0},
        {"file with another name",
         [](const QByteArray &n, const QByteArray &o) {
             ASSERT_EQ(::link(n + ".put", o), 0);
             ASSERT_EQ(::rename(n + ".put", n), 0);
         },
         SafeOpenRefusal::None, 0},
        {"symbolic link", [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::symlink(n + ".put", n), 0); },
         SafeOpenRefusal::Link, 0},
        {"FIFO", [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::mkfifo(n, 0600), 0); },
         SafeOpenRefusal::NotRegular, 0},
        {"folder", [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::mkdir(n, 0700), 0); },
         SafeOpenRefusal::NotRegular, 0},
        {"nothing", [](const QByteArray &, const QByteArray &) {}, SafeOpenRefusal::None, ENOENT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        put(source + ".put", "REF=A\n", 0644);
        c.plant(nom, other);
        alarm(10); // a regression blocks on the FIFO: the alarm ends the test instead
        const SafeOpenResult r = openForReading(source);
        alarm(0);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.opened(), c.refusal == SafeOpenRefusal::None && c.error == 0);
        if (r.opened()) {
            EXPECT_EQ(fcntl(r.fd, F_GETFL) & O_NONBLOCK, 0);
            char bytes[16] = {};
            EXPECT_EQ(::read(r.fd, bytes, sizeof bytes), 6);
            EXPECT_STREQ(bytes, "REF=A\n");
            ::close(r.fd);
        }
        ::unlink(nom);
        ::rmdir(nom);
        ::unlink(nom + ".put");
        ::unlink(other);
    }
}

// A folder of lock files renamed away and replaced by a link led the
// writer into the folder linked to. The folder is opened without following
// a link, taken only when it is this user's or root's or its mode shares it,
// and the files in it are reached through it, wherever its name points by
// then.
TEST(SafeOpen, aFolderIsTakenWithoutFollowingALinkAndItsFilesReachedThroughIt)
{
    QTemporaryDir dir;
    const QString locks = dir.filePath("Locks");
    const QByteArray nom = QFile::encodeName(locks);
    const QByteArray victim = QFile::encodeName(dir.filePath("victim"));
    ASSERT_EQ(::mkdir(victim, 0700), 0);
    const struct {
        const char *name;
        bool needsRoot;
        void (*plant)(const QByteArray &nom, const QByteArray &victim);
        SafeOpenRefusal refusal;
        int error;
    } cases[] = {
        {"own folder", false, [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::mkdir(n, 0700), 0); },
         SafeOpenRefusal::None, 0},
        {"link to a folder", false, [](const QByteArray &n, const QByteArray &v) { ASSERT_EQ(::symlink(v, n), 0); },
         SafeOpenRefusal::FolderLink, 0},
        {"link to a file", false,
         [](const QByteArray &n, const QByteArray &v) { ASSERT_EQ(::symlink(v + "/f", n), 0); },
         SafeOpenRefusal::FolderLink, 0},
        {"file", false, [](const QByteArray &n, const QByteArray &) { ASSERT_EQ(::close(::creat(n, 0600)), 0); },
         SafeOpenRefusal::NotFolder, 0},
        {"nothing", false, [](const QByteArray &, const QByteArray &) {}, SafeOpenRefusal::None, ENOENT},
        {"another user's private folder", true,
         [](const QByteArray &n, const QByteArray &) {
             ASSERT_EQ(::mkdir(n, 0755), 0);
             ASSERT_EQ(::chown(n, 65534, 65534), 0);
         },
         SafeOpenRefusal::ForeignFolder, 0},
        {"another user's shared folder", true,
         [](const QByteArray &n, const QByteArray &) {
             ASSERT_EQ(::mkdir(n, 0777), 0);
             ASSERT_EQ(::chmod(n, 0777), 0);
             ASSERT_EQ(::chown(n, 65534, 65534), 0);
         },
         SafeOpenRefusal::None, 0},
    };
    ASSERT_EQ(::close(::creat(victim + "/f", 0600)), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0) {
            std::cout << "skipped without root: " << c.name << "\n";
            continue;
        }
        c.plant(nom, victim);
        // A final "/" once had the link followed.
        for (const QString &named : {locks, locks + '/'}) {
            SCOPED_TRACE(named.toStdString());
            const SafeOpenResult r = openFolderSafely(named);
            EXPECT_EQ(r.refusal, c.refusal);
            EXPECT_EQ(r.error, c.error);
            EXPECT_EQ(r.opened(), c.refusal == SafeOpenRefusal::None && c.error == 0);
            if (r.refused()) {
                EXPECT_TRUE(safeOpenRefusalText(named, r.refusal).contains(named));
            }
            if (r.opened())
                ::close(r.fd);
        }
        ::unlink(nom);
        ::rmdir(nom);
    }

    // Renamed away and replaced by a link once open: its files are still
    // made and found in it, never in the folder linked to.
    ASSERT_EQ(::mkdir(nom, 0700), 0);
    const SafeOpenResult folder = openFolderSafely(locks);
    ASSERT_TRUE(folder.opened());
    ASSERT_EQ(::rename(nom, nom + ".old"), 0);
    ASSERT_EQ(::symlink(victim, nom), 0);
    const SafeOpenResult file = openSafelyAt(folder.fd, QStringLiteral("f"), true, true);
    ASSERT_TRUE(file.opened());
    EXPECT_EQ(::write(file.fd, "x", 1), 1);
    ::close(file.fd);
    ::close(folder.fd);
    EXPECT_EQ(contents(locks + ".old/f"), "x");
    EXPECT_EQ(contents(dir.filePath("victim/f")), "");
}
