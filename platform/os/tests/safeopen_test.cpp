// Opening files in folders other users may write: whatever was put under
// the name (a link, a FIFO, a hard link, another user's private file) is
// refused or kept read-only, and the file it leads to stays as it was.
#include "platform/os/SafeOpen.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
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
