// Local copy of the network data folder; see LocalCopy.h.
#include "datalayer/station/LocalCopy.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/Startup.h"

#include "framework/Files.h"
#include "framework/SystemServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/vfs.h>

namespace datalayer {

namespace {

// File-system magics of network file systems (linux/magic.h and the
// file systems' own headers).
constexpr long Nfs = 0x6969;
constexpr long Smb = 0x517B;
constexpr long Cifs = 0xFF534D42;
constexpr long Smb2 = 0xFE534D42;
constexpr long Afs = 0x5346414F;
constexpr long Coda = 0x73757245;
constexpr long V9fs = 0x01021997;
constexpr long Ceph = 0x00C36400;
constexpr long Fuse = 0x65735546;

// The type of the mount holding the path, from /proc/self/mountinfo: the
// longest mount point that is a prefix of the canonical path.
QString typeMontage(const QString &canonique)
{
    // Read anew at each call, so mounts made since the last one are seen; an unreadable table
    // gives an empty type.
    QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountinfo.open(QIODevice::ReadOnly))
        return QString();
    QString meilleur;
    QString type;
    const QList<QByteArray> lignes = mountinfo.readAll().split('\n');
    for (const QByteArray &ligne : lignes) {
        const QList<QByteArray> champs = ligne.split(' ');
        // The number of optional fields before the lone "-" varies, so the type is found as the
        // field after it, not at a fixed index.
        const qsizetype tiret = champs.indexOf("-");
        if (champs.size() < 5 || tiret < 0 || tiret + 1 >= champs.size())
            continue;
        // Mount points escape blanks as octal: "\040".
        QString point = QString::fromUtf8(champs[4]).replace(QStringLiteral("\\040"), QStringLiteral(" "));
        // The added slash keeps "/mnt/data" from claiming "/mnt/database/x". The root needs its
        // own case, since "/" plus a slash would match no path.
        const bool contient =
            point == QLatin1String("/") || canonique == point || canonique.startsWith(point + QLatin1Char('/'));
        // On equal length the later line wins: a mount made over the same point hides the earlier
        // one.
        if (contient && point.size() >= meilleur.size()) {
            meilleur = point;
            type = QString::fromUtf8(champs[tiret + 1]);
        }
    }
    return type;
}

} // namespace

bool estSystemeReseau(long magic, const QString &type)
{
    switch (magic) {
    case Nfs:
    case Smb:
    case Cifs:
    case Smb2:
    case Afs:
    case Coda:
    case V9fs:
    case Ceph:
        return true;
    case Fuse:
        // An empty type, from a mount table that could not be read, also counts as network.
        return type != QLatin1String("fuseblk");
    default:
        return false;
    }
}

bool loc_EstLecteurReseau(const QString &path)
{
    QFileInfo info(path);
    // statfs needs an existing path, so this climbs: for "/srv/a/b" with only "/srv" present, two
    // rounds end on "/srv". The parent test inside stops the loop once climbing no longer changes
    // the path.
    while (!info.exists() && !info.isRoot() && !info.filePath().isEmpty()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    if (!info.exists())
        return false;
    struct statfs fs {
    };
    if (statfs(QFile::encodeName(info.absoluteFilePath()).constData(), &fs) != 0)
        return false;
    // The constants are unsigned 32-bit values. Where f_type is a signed 32-bit field, 0xFF534D42
    // would widen to a negative long and match no case; the mask keeps the low 32 bits.
    const long magic = long(static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL);
    // The mount table is read for FUSE only. It lists real mount points, so the path is passed
    // with its links resolved.
    return estSystemeReseau(magic, magic == Fuse ? typeMontage(info.canonicalFilePath()) : QString());
}

bool loc_BaseEnLocalActive()
{
    if (!ModeBdLocal)
        return false;
    // The flag comes first, so the file system is probed only when the station asks for a local
    // copy.
    return sys_FlagGet(QStringLiteral("S_Log_BD_EnLocal")).toBool() && loc_EstLecteurReseau(CheminData);
}

void loc_PrepareDossierLocal(bool activer)
{
    // When this returns early, CheminLocal and CheminImages keep their previous values.
    if (!activer || !loc_BaseEnLocalActive())
        return;
    // Both paths must end in a slash, as file names are appended to them directly.
    CheminLocal = CheminProgramme + QStringLiteral("DATA_from_NETWORK/");
    CheminImages = CheminLocal + QStringLiteral("Images/");
    if (!framework::vs_DossierExiste(CheminLocal)) {
        framework::vs_CreerChemin(CheminLocal);
        framework::vs_CreerChemin(CheminImages);
    } else if (!framework::vs_DossierExiste(CheminImages)) {
        framework::vs_CreerChemin(CheminImages);
    }
}

bool loc_SynchroniseDossier(const QString &source)
{
    // A missing source counts as success, so false means only that the copy failed.
    if (!framework::vs_DossierExiste(source))
        return true;
    const QDir dossier(source);
    QStringList aCopier;
    QList<QFileInfo> sources;
    for (const QFileInfo &fichier : dossier.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QFileInfo copie(CheminImages + fichier.fileName());
        // Equal times mean up to date: a source of 10:00 with a copy of 10:00 is skipped, and one
        // saved again at 10:05 is copied. Subfolders are not entered.
        if (!copie.exists() || copie.lastModified() < fichier.lastModified()) {
            aCopier << fichier.absoluteFilePath();
            sources << fichier;
        }
    }
    if (aCopier.isEmpty())
        return true;
    const bool ok = framework::api_FileOperation(aCopier, CheminImages, framework::FOF_SILENT, nullptr);
    // The copies keep their source's time, so the next comparison is like
    // with like; after a failure the files left as they were keep theirs.
    if (ok)
        for (const QFileInfo &fichier : std::as_const(sources)) {
            QFile copie(CheminImages + fichier.fileName());
            // Setting the time needs an open file; this mode neither creates nor empties it.
            if (copie.exists() && copie.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                copie.setFileTime(fichier.lastModified(), QFileDevice::FileModificationTime);
        }
    return ok;
}

} // namespace datalayer
