// Program title, folder and version; see ProgramInfo.h. The executable is found
// through /proc/self/exe so that both work before (or without) an
// application object.
#include "platform/os/ProgramInfo.h"

#include "platform/os/FileNames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {
QFileInfo executable()
{
    // The link's target is the executable's real path; without this step the name would be "exe"
    // and the folder one under /proc.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}
} // namespace

QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    // The fallback serves calls made before an application object or name exists.
    return name.isEmpty() ? executable().fileName() : name;
}

QString programFolder()
{
    QString folder = executable().absolutePath();
    // An executable in the root folder already gives "/", which must not be doubled.
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString programFileName()
{
    return executable().fileName();
}

QString programVersion()
{
    return QStringLiteral(NOX_VERSION);
}

QString userName(uid_t uid)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit.
    if (size <= 0)
        size = 16384;
    QByteArray buffer(size, Qt::Uninitialized);
    passwd entry{};
    passwd *found = nullptr;
    // An unknown uid is not an error for getpwuid_r: it returns 0 and leaves `found` null, so both
    // are tested.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QString();
    // pw_name points into `buffer`, so the text is copied before that goes.
    return QString::fromLocal8Bit(found->pw_name);
}

QString ownerText(uid_t uid)
{
    const QString name = userName(uid);
    return name.isEmpty() ? QStringLiteral("uid %1").arg(uid) : QStringLiteral("%1 (uid %2)").arg(name).arg(uid);
}

QString currentUserName()
{
    // The effective user is the one whose rights apply to files this process creates.
    const QString name = userName(geteuid());
    return name.isEmpty() ? QStringLiteral("Unknow") : name;
}

QString userTemporaryFolder(const QString &installationFolder)
{
    QString folder = installationFolder;
    if (!folder.endsWith('/'))
        folder += '/';
    return resolveNoCase(folder + QStringLiteral("Tmp")) + '/' + safeComponent(currentUserName()) + '/';
}

} // namespace platform
