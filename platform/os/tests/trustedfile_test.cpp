// Files that decide where a run reads and writes are read only when they are
// regular files of the user, root or the administrator that nobody else may
// write; anything else is refused by name, owner and mode, unread.
#include "platform/os/TrustedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Raw ids that need no account on the machine, since chown and seteuid take any number. The
// expected text "uid 4242" in the cases below repeats Stranger's value, so the two change
// together.
constexpr uid_t Stranger = 4242;
constexpr uid_t Administrator = 4243;
constexpr uid_t User = 4244;

// Refused and Missing both leave the caller without bytes; they differ in that a missing file is
// reported through its error code and not as a refusal.
enum class Outcome { Read, Refused, Missing };

} // namespace

TEST(TrustedFile, onlyRegularFilesOfTrustedOwnersThatNobodyElseMayWriteAreRead)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0); // reachable by the other users
    const QString install = dir.filePath("installation");
    ASSERT_TRUE(QDir().mkdir(install));
    const bool root = geteuid() == 0;
    if (root) {
        // Owning the installation folder is all that sets Administrator apart from Stranger here:
        // the same 0644 file is expected to be read from the one and refused from the other.
        ASSERT_EQ(::chown(QFile::encodeName(install).constData(), Administrator, Administrator), 0);
    }
    // The setting outlives this test's variables, so it is emptied again after the loop.
    setInstallationFolder(install);
    const QByteArray content = "[Station flags]\nS_Log_CheminBD=/srv/nox/\n";
    const QString trusted = dir.filePath("trusted");
    {
        QFile f(trusted);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The link case points at this file, which would be read under its own name, so the refusal
    // there can only come from the link.
    ASSERT_EQ(::chmod(QFile::encodeName(trusted).constData(), 0644), 0);

    // A file with this content, owner and mode.
    auto file = [&](uid_t owner, mode_t mode) {
        // Captured by value because the maker runs later from the table, when the owner and mode
        // parameters are gone.
        return [=](const QString &path) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
                return false;
            f.close();
            const QByteArray name = QFile::encodeName(path);
            // The mode is set by chmod and not at creation, where the umask would cut it: under
            // 022, a 0666 file would become 0644 and be read.
            return (owner == uid_t(-1) || ::chown(name.constData(), owner, owner) == 0) &&
                   ::chmod(name.constData(), mode) == 0;
        };
    };
    // chown's own value for "leave the owner", used here to skip the call, so these cases run
    // without root.
    const uid_t mine = uid_t(-1);
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        uid_t runAs; // 0: as this test runs
        bool needsRoot;
        Outcome outcome;
        const char *said;
    } cases[] = {
        {"own file 0644", file(mine, 0644), 0, false, Outcome::Read, ""},
        {"own file 0600", file(mine, 0600), 0, false, Outcome::Read, ""},
        {"own file others may write", file(mine, 0646), 0, false, Outcome::Refused, "mode 0646"},
        {"own file its group may write", file(mine, 0664), 0, false, Outcome::Refused, "mode 0664"},
        {"own file all may write", file(mine, 0666), 0, false, Outcome::Refused, "mode 0666"},
        {"link to a trusted file", [&](const QString &p) { return QFile::link(trusted, p); }, 0, false,
         Outcome::Refused, "lien symbolique"},
        {"FIFO", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, 0, false,
         Outcome::Refused, "pas un fichier ordinaire"},
        {"folder", [](const QString &p) { return QDir().mkdir(p); }, 0, false, Outcome::Refused,
         "pas un fichier ordinaire"},
        {"missing", [](const QString &) { return true; }, 0, false, Outcome::Missing, ""},
        {"another user's file", file(Stranger, 0644), 0, true, Outcome::Refused, "uid 4242"},
        {"the administrator's file", file(Administrator, 0644), 0, true, Outcome::Read, ""},
        {"the administrator's file all may write", file(Administrator, 0666), 0, true, Outcome::Refused, "mode 0666"},
        {"a user's own file", file(User, 0644), User, true, Outcome::Read, ""},
        {"root's file, read by a user", file(0, 0644), User, true, Outcome::Read, ""},
        {"the administrator's file, read by a user", file(Administrator, 0644), User, true, Outcome::Read, ""},
        {"another user's file, read by a user", file(Stranger, 0644), User, true, Outcome::Refused, "uid 4242"},
    };
    int skipped = 0;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without root, 7 of the 16 cases are passed over and the other 9 still run.
        if (c.needsRoot && !root) {
            ++skipped;
            continue;
        }
        // A new name each time: the earlier cases leave a link, a FIFO and a folder behind, and
        // the missing case needs a name nothing has used.
        const QString path = dir.filePath(QStringLiteral("USERnox %1.dat").arg(++n));
        ASSERT_TRUE(c.make(path));
        if (c.runAs) {
            // Only the effective uid changes, after the file was made and given away as root; the
            // real uid stays root, which lets the test switch back.
            ASSERT_EQ(::seteuid(c.runAs), 0);
        }
        // Starts non-empty so that a refused or missing file must clear it, and a file read must
        // replace it and not append to it.
        QByteArray bytes = "left over";
        const TrustedRead read = readTrustedFile(path, bytes);
        if (c.runAs) {
            // Back to root before the checks, as the next case's chown needs it.
            ASSERT_EQ(::seteuid(0), 0);
        }
        switch (c.outcome) {
        case Outcome::Read:
            EXPECT_TRUE(read.ok()) << read.text.toStdString();
            EXPECT_EQ(bytes, content);
            break;
        case Outcome::Refused:
            EXPECT_TRUE(read.refused);
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_TRUE(read.text.startsWith("Le fichier " + path + " (propriétaire ")) << read.text.toStdString();
            EXPECT_TRUE(read.text.contains(QString::fromUtf8(c.said))) << read.text.toStdString();
            // Checked for every refusal, since the link, FIFO and folder cases expect a reason
            // that does not mention the mode.
            EXPECT_TRUE(read.text.contains(" mode 0")) << read.text.toStdString();
            // And who can put it right.
            EXPECT_TRUE(read.text.contains("L'administrateur de l'installation (")) << read.text.toStdString();
            break;
        case Outcome::Missing:
            EXPECT_FALSE(read.refused);
            EXPECT_EQ(read.error, ENOENT);
            EXPECT_TRUE(bytes.isEmpty());
            break;
        }
    }
    setInstallationFolder(QString());
    // Skipping comes last so that the cases that could run have been checked; a failure among them
    // still fails the test.
    if (skipped)
        GTEST_SKIP() << skipped << " cases of files of other owners need root";
}
