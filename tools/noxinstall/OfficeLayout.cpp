// Owners and modes of a shared installation; see OfficeLayout.h. The builder
// has just written every file itself, so the tree holds no link: paths are
// changed directly, without following any.
#include "tools/noxinstall/OfficeLayout.h"

#include "platform/os/SystemError.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace noxinstall {

namespace {

// The settings files: read as trusted files, which nobody but their owners
// may write whatever the layout.
const char *const kSettingsFiles[] = {"DataUser/USERnox.dat", "DATA/Config/SOCnox.dat", "DATA/Config/Rights.NOX"};

// The folders whose files the group may write in the group layout.
const char *const kDataRoots[] = {"DATA/", "Trf/"};

bool setOwnerAndMode(const QString &path, gid_t group, mode_t mode, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    if ((group == gid_t(-1) || ::lchown(name.constData(), uid_t(-1), group) == 0) &&
        ::fchmodat(AT_FDCWD, name.constData(), mode, 0) == 0)
        return true;
    *error = QStringLiteral("%1 : %2").arg(path, platform::systemErrorText(errno));
    return false;
}

} // namespace

const QStringList &sharedFolders()
{
    static const QStringList folders = {
        QStringLiteral("DATA/"),
        QStringLiteral("DATA/Config/"),
        QStringLiteral("DATA/CncFiles/"),
        QStringLiteral("DATA/CoupesWMF/"),
        QStringLiteral("DATA/Images/"),
        QStringLiteral("DATA/Locks/"),
        QStringLiteral("DATA/Scripts/"),
        QStringLiteral("DATA/Scripts/Styles/"),
        QStringLiteral("DATA/Scripts/Scenarios/"),
        QStringLiteral("DATA/Suivi/"),
        QStringLiteral("DATA/Tarifs/"),
        QStringLiteral("DATA/Word/"),
        QStringLiteral("DataUser/"),
        QStringLiteral("Tmp/"),
        QStringLiteral("Trf/"),
        QStringLiteral("Trf/Diff_REC/"),
        QStringLiteral("PDF/"),
        QStringLiteral("PDF/Archives/"),
        QStringLiteral("PDF/Dossiers/"),
        QStringLiteral("PDF/Lots/"),
        QStringLiteral("ARCHIVE/"),
    };
    return folders;
}

bool groupId(const QString &name, gid_t *gid)
{
    bool number = false;
    const uint id = name.toUInt(&number);
    if (number) {
        *gid = gid_t(id);
        return true;
    }
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    QByteArray buffer(size, Qt::Uninitialized);
    group entry{};
    group *found = nullptr;
    if (getgrnam_r(name.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    *gid = found->gr_gid;
    return true;
}

bool applyLayout(const QString &dir, Layout layout, gid_t group, QString *error)
{
    if (layout != Layout::Single) {
        const gid_t folderGroup = layout == Layout::Group ? group : gid_t(-1);
        const mode_t folderMode = layout == Layout::Group ? 02775 : 01777;
        for (const QString &folder : sharedFolders())
            if (!setOwnerAndMode(dir + folder, folderGroup, folderMode, error))
                return false;
        const mode_t fileMode = layout == Layout::Group ? 0664 : 0644;
        for (const char *root : kDataRoots) {
            QDirIterator it(dir + QLatin1String(root), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (!setOwnerAndMode(it.next(), folderGroup, fileMode, error))
                    return false;
        }
    }
    // Whatever the umask gave them, the settings files are the
    // administrator's alone to write.
    for (const char *file : kSettingsFiles)
        if (!setOwnerAndMode(dir + QLatin1String(file), gid_t(-1), 0644, error))
            return false;
    return true;
}

} // namespace noxinstall
