// The run's temporary folder, held open; see HeldFolder.h.
#include "platform/os/HeldFolder.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SystemError.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// fd is -1 while no folder is held; said records that the replacement has been reported.
struct Held {
    QString path; // ends with "/"
    int fd = -1;
    bool said = false;
};

Held &held()
{
    static Held h;
    return h;
}

} // namespace

// Takes over fd, which is closed at release. It must not be the descriptor already held, since
// that one is closed first.
void holdTemporaryFolder(const QString &path, int fd)
{
    releaseTemporaryFolder();
    held().path = path.endsWith('/') ? path : path + '/';
    held().fd = fd;
}

void releaseTemporaryFolder()
{
    if (held().fd >= 0)
        ::close(held().fd);
    // Back to -1, so that a second release closes nothing; said is cleared too, so a folder held
    // next can be reported in its turn.
    held() = Held();
}

// Compares text only: with "Tmp/u/" held, "Tmp/u/a.txt" gives the name "a.txt", while
// "Tmp/u/b/a.txt" gives -1 and leaves name untouched. The descriptor stays owned here.
int heldFolderOf(const QString &path, QString *name)
{
    const Held &h = held();
    if (h.fd < 0 || !path.startsWith(h.path))
        return -1;
    const QString rest = path.mid(h.path.size());
    if (rest.isEmpty() || rest.contains('/'))
        return -1;
    if (name)
        *name = rest;
    return h.fd;
}

QString pathThroughHeldFolder(const QString &path)
{
    QString name;
    const int fd = heldFolderOf(path, &name);
    // The process id is written out because /proc/self would mean the child in a started program.
    // The path works only while this process runs and keeps the folder held.
    if (fd < 0)
        return path;
    // "/." keeps the link of /proc the middle of the path: whoever opens the
    // folder without following a last link still reaches it.
    return QStringLiteral("/proc/%1/fd/%2/./").arg(::getpid()).arg(fd) + name;
}

bool heldFolderInPlace()
{
    Held &h = held();
    if (h.fd < 0)
        return true;
    struct stat mine {
    };
    struct stat now {
    };
    QByteArray name = QFile::encodeName(h.path);
    // Without its final slash the name itself is examined; with it, lstat would follow a link put
    // there.
    name.chop(1);
    const bool named = ::lstat(name.constData(), &now) == 0;
    // Kept now, since the fstat below may change errno.
    const int error = errno;
    // Device and inode together identify a folder, whatever its name.
    if (::fstat(h.fd, &mine) == 0 && named && mine.st_dev == now.st_dev && mine.st_ino == now.st_ino)
        return true;
    // Later calls still return false, but without the message.
    if (!h.said) {
        h.said = true;
        const QString what = named ? QStringLiteral("un autre %1 (propriétaire %2, droits 0%3)")
                                         .arg(S_ISDIR(now.st_mode)   ? QStringLiteral("dossier")
                                              : S_ISLNK(now.st_mode) ? QStringLiteral("lien symbolique")
                                                                     : QStringLiteral("fichier"),
                                              ownerText(now.st_uid))
                                         .arg(now.st_mode & 07777, 3, 8, QLatin1Char('0'))
                                   : QStringLiteral("plus rien (%1)").arg(systemErrorText(error));
        showMessage(programTitle(),
                    QStringLiteral("Le dossier temporaire %1 a été remplacé pendant l'exécution : son nom mène "
                                   "maintenant à %2. Rien n'y est écrit et le travail est tenu pour échoué ; "
                                   "l'administrateur de l'installation peut voir qui l'a remplacé.")
                        .arg(h.path, what),
                    MsgOkOnly | MsgCritical);
    }
    return false;
}

} // namespace platform
