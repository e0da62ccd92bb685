// The mode a saved file takes from the file it replaces, through both
// writers that replace files (SaveFile and the INI engine): another user's
// file, whatever a link leads to, or a file of this user's that has another
// name, gives none of its mode, and this user's own file gives its mode
// without the set-id bits.
#include "platform/os/IniFile.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

// Sets the umask for the life of the object.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

// A co-worker's link in a shared folder, named as the file root was about to
// export, led to their own set-user-id 4777 file: root's new file took that
// mode, a root-owned program anyone could fill. Their world-writable file
// under the name left root's new file world-writable too.
TEST(ReplacementMode, onlyThisUsersOwnFileGivesItsModeAndNeverItsSetIdBits)
{
    enum class Kind { File, LinkToFile, HardLinkToFile };
    const struct {
        const char *name;
        Kind kind;
        bool otherUser;
        mode_t oldMode;
        mode_t newMode; // under umask 022
    } cases[] = {
        {"a link to another user's set-user-id file", Kind::LinkToFile, true, 04777, 0644},
        {"another user's world-writable file", Kind::File, true, 0666, 0644},
        {"a link to this user's own file", Kind::LinkToFile, false, 0600, 0644},
        {"this user's own file", Kind::File, false, 0640, 0640},
        {"this user's own set-id file", Kind::File, false, 06750, 0750},
        // A co-worker may give a second name to a file of ours they can
        // write (a sticky folder only stops them removing ours).
        {"a hard link to this user's own world-writable file", Kind::HardLinkToFile, false, 0666, 0644},
    };
    const struct {
        const char *name;
        bool (*write)(const QString &path);
        bool refusesLinks; // a link under the name fails the write (settings files)
    } writers[] = {
        {"SaveFile",
         [](const QString &path) {
             QString error;
             return writeWholeFile(path, "new", error);
         },
         false},
        {"IniFile", [](const QString &path) { return writeIniValue(path, "S", "K", "new") == 0; }, true},
        {"SaveFile in an open folder",
         [](const QString &path) {
             const SafeOpenResult folder = openFolderSafely(QFileInfo(path).path());
             QString error;
             const bool written =
                 folder.opened() && writeWholeFile(folder.fd, QFileInfo(path).fileName(), "new", error);
             if (folder.opened())
                 ::close(folder.fd);
             return written;
         },
         false},
    };
    const Umask mask(022);
    for (const auto &writer : writers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.name);
            if (c.otherUser && ::geteuid() != 0) {
                std::cout << "[ SKIPPED ] " << c.name << ": needs root to give a file to another user\n";
                continue;
            }
            QTemporaryDir dir;
            const QString target = dir.filePath("LGN_Projet.xml");
            const QString old = c.kind == Kind::File ? target : dir.filePath("planted");
            {
                QFile f(old);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("[S]\nK=old\n");
            }
            const QByteArray oldName = QFile::encodeName(old);
            if (c.otherUser) {
                ASSERT_EQ(::chown(oldName.constData(), kOtherUser, kOtherUser), 0);
            }
            ASSERT_EQ(::chmod(oldName.constData(), c.oldMode), 0);
            if (c.kind == Kind::LinkToFile) {
                ASSERT_EQ(::symlink(oldName.constData(), QFile::encodeName(target).constData()), 0);
            }
            if (c.kind == Kind::HardLinkToFile) {
                ASSERT_EQ(::link(oldName.constData(), QFile::encodeName(target).constData()), 0);
            }

            if (writer.refusesLinks && c.kind == Kind::LinkToFile) {
                EXPECT_FALSE(writer.write(target));
                EXPECT_TRUE(QFileInfo(target).isSymLink());
                continue;
            }
            ASSERT_TRUE(writer.write(target));
            struct stat now;
            ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &now), 0);
            EXPECT_TRUE(S_ISREG(now.st_mode));
            EXPECT_EQ(now.st_uid, ::geteuid());
            EXPECT_EQ(now.st_mode & 07777, c.newMode) << std::oct << (now.st_mode & 07777);
            // The planted file itself is left as it was.
            struct stat planted;
            ASSERT_EQ(::stat(oldName.constData(), &planted), 0);
            if (c.kind != Kind::File) {
                EXPECT_EQ(planted.st_mode & 07777, c.oldMode);
                EXPECT_EQ(planted.st_nlink, 1u);
            }
        }
    }
}
