// Station and module locks on open file description locks; see StationLocks.h.
#include "datalayer/station/StationLocks.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/Startup.h"

#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datalayer {

int CanalLockStation = 0;
int CanalLockModule = 0;
QString FichierLockModule;

namespace {

// Longest first line a lock file may hold for its holder to be named.
constexpr int LigneMax = 256;

// The folders of the locks held, open since each lock was taken: the lock
// file is unlinked at release through the folder it was made in, whatever
// its path names by then (-1 when none).
int DossierLockStation = -1;
int DossierLockModule = -1;

QString dossierDe(const QString &chemin)
{
    const qsizetype barre = chemin.lastIndexOf('/');
    return barre < 0 ? QStringLiteral(".") : barre == 0 ? QStringLiteral("/") : chemin.left(barre);
}

QString nomDe(const QString &chemin)
{
    return chemin.mid(chemin.lastIndexOf('/') + 1);
}

enum class Resultat { Pris, Detenu, Erreur, Refuse };

struct Verrou {
    Resultat resultat = Resultat::Erreur;
    int fd = -1;
    int erreur = 0; // errno of an Erreur
    platform::SafeOpenRefusal refus = platform::SafeOpenRefusal::None; // why a Refuse
};

bool verrouiller(int fd, short type)
{
    struct flock fl {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The descriptor kept in a global where 0 means "none": never 0 itself.
int horsZero(int fd)
{
    if (fd != 0)
        return fd;
    const int autre = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return autre;
}

// The type of lock another process holds that keeps an exclusive lock
// away (F_UNLCK when none is left).
short verrouEnTravers(int fd)
{
    struct flock fl {
    };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return F_WRLCK;
    return fl.l_type;
}

// Whether the name still names, in the folder open on `dossier`, the file
// open on fd (a link or another file put in its place is another file).
bool memeFichier(int fd, int dossier, const QByteArray &nom)
{
    struct stat ouvert {
    };
    struct stat nomme {
    };
    return fstat(fd, &ouvert) == 0 && ::fstatat(dossier, nom.constData(), &nomme, AT_SYMLINK_NOFOLLOW) == 0 &&
           ouvert.st_ino == nomme.st_ino && ouvert.st_dev == nomme.st_dev;
}

// Unlinks the name from its folder only while it names the file open on fd:
// whatever was put under the name meanwhile stays. False with errno set
// when the name names another file (ENOENT) or cannot be unlinked.
bool retirerSiMeme(int fd, int dossier, const QByteArray &nom)
{
    if (!memeFichier(fd, dossier, nom)) {
        errno = ENOENT;
        return false;
    }
    return ::unlinkat(dossier, nom.constData(), 0) == 0;
}

// A lock file can be read and written by every class of user that may enter
// its folder, whatever the umask of the process that made it: another user
// must be able to lock it to see it held, and to take it over when stale.
void ouvrirATous(int fd, int dossierFd)
{
    struct stat fichier {
    };
    struct stat dossier {
    };
    if (fstat(fd, &fichier) != 0 || fichier.st_uid != geteuid() || fstat(dossierFd, &dossier) != 0)
        return;
    mode_t voulu = 0;
    if (dossier.st_mode & S_IXUSR)
        voulu |= S_IRUSR | S_IWUSR;
    if (dossier.st_mode & S_IXGRP)
        voulu |= S_IRGRP | S_IWGRP;
    if (dossier.st_mode & S_IXOTH)
        voulu |= S_IROTH | S_IWOTH;
    if ((fichier.st_mode & 0777) != voulu)
        fchmod(fd, voulu);
}

// A stale lock file this user may not write (made by another user under a
// stricter mode) is unlinked, so that a new one can be made in its place.
// The caller's read lock on it keeps every writer off it meanwhile; takers
// doing the same pass one at a time under a lock on the folder, and only the
// first finds the file still there. False with errno set when the folder
// refuses the unlinking.
bool retirerFichierPerime(int fd, int dossierFd, const QByteArray &nom)
{
    // A description of its own for the folder's lock, which is one per
    // open description.
    const int dossier = ::openat(dossierFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return false;
    bool ok = flock(dossier, LOCK_EX) == 0;
    if (ok && memeFichier(fd, dossier, nom))
        ok = ::unlinkat(dossier, nom.constData(), 0) == 0;
    const int erreur = errno;
    ::close(dossier); // releases the folder's lock
    errno = erreur;
    return ok;
}

// Opens the path and locks it exclusively. The lock is taken on the file
// the path names once it is held: a file unlinked meanwhile by the process
// that held it is left for the new one. A file this user can only read
// (another user's private file, whatever privilege this user has) is locked
// for reading, which is enough to see it held, and replaced when stale.
// Lock folders are shared: a link, a FIFO or a file with other names found
// under the lock's name is refused (Refuse), never written, read or waited on.
// The file is reached by its name in the folder open on `dossier`.
Verrou verrouillerFichier(int dossier, const QString &fichier, bool creer)
{
    const QByteArray nom = QFile::encodeName(fichier);
    for (int essai = 0; essai < 50; ++essai) {
        Verrou v;
        bool lectureSeule = false;
        platform::SafeOpenResult ouvert = platform::openSafelyAt(dossier, fichier, true, creer);
        if (!ouvert.opened() && ouvert.error == EACCES) {
            lectureSeule = true;
            ouvert = platform::openSafelyAt(dossier, fichier, false, false);
        }
        if (ouvert.refused()) {
            v.resultat = Resultat::Refuse;
            v.refus = ouvert.refusal;
            return v;
        }
        v.fd = ouvert.fd;
        if (v.fd < 0) {
            v.erreur = ouvert.error;
            if (lectureSeule && v.erreur == ENOENT && creer)
                continue; // removed meanwhile: made afresh next round
            return v;
        }
        v.fd = horsZero(v.fd);
        if (!verrouiller(v.fd, lectureSeule ? F_RDLCK : F_WRLCK)) {
            v.erreur = errno;
            if (v.erreur != EAGAIN && v.erreur != EACCES) {
                ::close(v.fd);
                v.fd = -1;
                return v;
            }
            // A read lock in the way is another station replacing a stale
            // file it cannot write; a file replaced meanwhile is looked at
            // again under its new name's file.
            const bool remplacement = !lectureSeule && verrouEnTravers(v.fd) == F_RDLCK;
            if (remplacement || !memeFichier(v.fd, dossier, nom)) {
                ::close(v.fd);
                if (remplacement)
                    usleep(20000);
                continue;
            }
            v.resultat = Resultat::Detenu;
            return v; // the caller reads the holder through fd, then closes it
        }
        if (!memeFichier(v.fd, dossier, nom)) {
            ::close(v.fd);
            if (!creer) {
                Verrou absent;
                absent.erreur = ENOENT;
                return absent;
            }
            continue;
        }
        if (lectureSeule) {
            // Free, but this user cannot write it: made anew in its place.
            const bool retire = retirerFichierPerime(v.fd, dossier, nom);
            v.erreur = errno;
            ::close(v.fd);
            if (!retire || !creer) {
                Verrou refus;
                refus.erreur = retire ? ENOENT : v.erreur;
                return refus;
            }
            continue;
        }
        ouvrirATous(v.fd, dossier);
        v.resultat = Resultat::Pris;
        return v;
    }
    Verrou v;
    v.erreur = EAGAIN;
    v.resultat = Resultat::Detenu;
    return v;
}

// Opens the folder of the module locks without following a link (a folder
// renamed away and replaced by a link to another user's folder would lead
// the lock into that folder's files), making it when missing, open to the
// same users as the data folder that holds it (the folder's mode,
// set-group-id and sticky bits copied, whatever the umask). A folder already
// there keeps the mode the installation gave it; it must be this user's or
// root's, or one its mode shares with this user (platform::openFolderSafely).
platform::SafeOpenResult ouvrirDossierLocks(const QString &dossier, const QString &parent)
{
    QDir().mkpath(parent);
    const bool fait = ::mkdir(QFile::encodeName(dossier).constData(), 0700) == 0;
    const platform::SafeOpenResult ouvert = platform::openFolderSafely(dossier);
    // The mode is given through the folder just made, never by its name.
    struct stat donnees {
    };
    struct stat cree {
    };
    if (fait && ouvert.opened() && ::stat(QFile::encodeName(parent).constData(), &donnees) == 0 &&
        fstat(ouvert.fd, &cree) == 0 && cree.st_uid == geteuid())
        fchmod(ouvert.fd, donnees.st_mode & 03777);
    return ouvert;
}

bool ecrire(int fd, const QByteArray &texte)
{
    if (ftruncate(fd, 0) != 0)
        return false;
    qsizetype fait = 0;
    while (fait < texte.size()) {
        const ssize_t n = ::pwrite(fd, texte.constData() + fait, size_t(texte.size() - fait), off_t(fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

void fermerCanal(int &canal)
{
    if (canal > 0)
        ::close(canal);
    canal = 0;
}

void fermerDossier(int &dossier)
{
    if (dossier >= 0)
        ::close(dossier);
    dossier = -1;
}

// Releases a lock held on `canal`: its file is unlinked while still locked
// (so no other process can lock the old file after it is gone), and only
// while its name in the folder it was taken in still names it; every error
// is ignored.
void relacher(int &canal, int &dossier, const QString &chemin)
{
    if (canal > 0 && dossier >= 0)
        retirerSiMeme(canal, dossier, QFile::encodeName(nomDe(chemin)));
    fermerCanal(canal);
    fermerDossier(dossier);
}

// The lock file's name of a module, empty for another letter.
QString fichierModule(const QString &module)
{
    static const struct {
        const char *lettre;
        const char *fichier;
    } Modules[] = {{"T", "LOCK.TARIFS"}, {"D", "LOCK.DEVIS"}, {"S", "LOCK.STOCK"}};
    for (const auto &m : Modules)
        if (module == QLatin1String(m.lettre))
            return QLatin1String(m.fichier);
    return QString();
}

QString messageModule(const QString &module)
{
    if (module == QLatin1String("T"))
        return QStringLiteral("Parametrage tarifs monoposte : utilisateur '#' !");
    if (module == QLatin1String("D"))
        return QStringLiteral("Texte Devis monoposte : utilisateur '#' !");
    return QStringLiteral("Gestion de stock monoposte : utilisateur '#' !");
}

QString dossierLocks()
{
    return CheminData + QStringLiteral("Locks");
}

void refusFichier(const QString &path, platform::SafeOpenRefusal refus)
{
    platform::showMessage(platform::programTitle(), platform::safeOpenRefusalText(path, refus));
}

void erreurSysteme(int erreur)
{
    platform::showMessage(platform::programTitle(), QString::fromLocal8Bit(std::strerror(erreur)) +
                                                        QStringLiteral(" (") + QString::number(erreur) +
                                                        QLatin1Char(')'));
}

} // namespace

QString nomDetenteurLock(const QByteArray &debut)
{
    qsizetype fin = 0;
    while (fin < debut.size() && debut[fin] != '\n' && debut[fin] != '\r')
        ++fin;
    if (fin > LigneMax)
        return QString();
    const QByteArray ligne = debut.left(fin);
    for (char c : ligne)
        if ((unsigned char)c < 0x20 && c != '\t')
            return QString();
    QString texte = QString::fromUtf8(ligne);
    if (texte.contains(QChar::ReplacementCharacter))
        return QString();
    const qsizetype pointVirgule = texte.indexOf(QLatin1Char(';'));
    return (pointVirgule < 0 ? texte : texte.left(pointVirgule)).trimmed();
}

bool z_LockStationAcquire()
{
    fermerCanal(CanalLockStation);
    fermerDossier(DossierLockStation);
    // The temporary folder is this user's, where the installation put it (a
    // link there is the installation's choice): it is entered as named, and
    // the lock file is then reached through it.
    int dossier =
        ::open(QFile::encodeName(dossierDe(FichierLockStation)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0) {
        erreurSysteme(errno);
        return false;
    }
    Verrou v = verrouillerFichier(dossier, nomDe(FichierLockStation), true);
    if (v.resultat == Resultat::Pris && !ecrire(v.fd, QDate::currentDate().toString(Qt::ISODate).toUtf8() + '\n')) {
        v.erreur = errno;
        v.resultat = Resultat::Erreur;
        ::close(v.fd);
    }
    if (v.resultat != Resultat::Pris)
        fermerDossier(dossier);
    if (v.resultat == Resultat::Detenu) {
        if (v.fd >= 0)
            ::close(v.fd);
        return false;
    }
    if (v.resultat == Resultat::Refuse) {
        refusFichier(FichierLockStation, v.refus);
        return false;
    }
    if (v.resultat == Resultat::Erreur) {
        erreurSysteme(v.erreur);
        return false;
    }
    CanalLockStation = v.fd;
    DossierLockStation = dossier;
    return true;
}

void z_LockStationRelease()
{
    relacher(CanalLockStation, DossierLockStation, FichierLockStation);
}

bool z_LockModuleAcquire(const QString &module)
{
    const QString nom = fichierModule(module);
    if (nom.isEmpty())
        return false;
    z_LockModuleRelease();
    const QString fichier = dossierLocks() + QLatin1Char('/') + nom;
    platform::SafeOpenResult dossier = ouvrirDossierLocks(dossierLocks(), CheminData);
    if (!dossier.opened()) {
        if (dossier.refused())
            refusFichier(dossierLocks(), dossier.refusal);
        else
            erreurSysteme(dossier.error);
        return false;
    }

    Verrou v = verrouillerFichier(dossier.fd, nom, true);
    if (v.resultat == Resultat::Pris) {
        const QByteArray ligne = (z_GetUserName() + QLatin1Char(';') +
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                     .toUtf8() +
                                 '\n';
        // Written and held under the exclusive lock, the other stations'
        // sign that the module is in use.
        if (ecrire(v.fd, ligne)) {
            CanalLockModule = v.fd;
            DossierLockModule = dossier.fd;
            FichierLockModule = fichier;
            return true;
        }
        v.erreur = errno;
        v.resultat = Resultat::Erreur;
        ::close(v.fd);
    }
    fermerDossier(dossier.fd);
    if (v.resultat == Resultat::Detenu) {
        QByteArray debut(LigneMax + 1, '\0');
        const ssize_t lu = v.fd >= 0 ? ::pread(v.fd, debut.data(), size_t(debut.size()), 0) : 0;
        debut.truncate(lu > 0 ? lu : 0);
        if (v.fd >= 0)
            ::close(v.fd);
        framework::frm_MessageBox(framework::trd_Traduire(messageModule(module)), nomDetenteurLock(debut),
                                  platform::MsgCritical);
        return false;
    }
    if (v.resultat == Resultat::Refuse)
        refusFichier(fichier, v.refus);
    else
        erreurSysteme(v.erreur);
    return false;
}

void z_LockModuleRelease()
{
    if (CanalLockModule == 0)
        return;
    relacher(CanalLockModule, DossierLockModule, FichierLockModule);
    FichierLockModule.clear();
}

void resetStationLocks()
{
    z_LockStationRelease();
    z_LockModuleRelease();
}

} // namespace datalayer
