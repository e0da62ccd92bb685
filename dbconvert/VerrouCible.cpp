// Target locks of the copy and the purge; see VerrouCible.h.
#include "dbconvert/VerrouCible.h"

#include "dbconvert/Connexions.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/OdbcStatement.h"

#include <QFile>
#include <QSqlQuery>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dbconvert {

namespace {

// The advisory lock's key, the same for every basemover on a database: the
// bytes of "basemove".
constexpr qint64 CleVerrou = 0x626173656d6f7665LL;

QString refus(const QString &cible)
{
    return "Une copie ou une suppression est déjà en cours sur " + cible +
           " (un autre basemover) : opération refusée, rien n'a été fait.";
}

} // namespace

VerrouCible::VerrouCible(OperationView &view, bool surServeur, const QString &cheminDonnees, const QString &fichierUDL)
{
    if (!surServeur) {
        dossier_ = ::open(QFile::encodeName(cheminDonnees).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int rc = dossier_ < 0 ? -1 : 0;
        if (dossier_ >= 0)
            do {
                rc = ::flock(dossier_, LOCK_EX | LOCK_NB);
            } while (rc != 0 && errno == EINTR);
        if (rc == 0)
            return;
        const int erreur = errno;
        if (dossier_ >= 0)
            ::close(dossier_);
        dossier_ = -1;
        if (erreur == EWOULDBLOCK)
            throw OperationStopped{refus("les fichiers du dossier '" + cheminDonnees + "'")};
        // Only another basemover's lock refuses the work: a folder that takes
        // no lock (a share that does not lock folders) is worked on without,
        // as a server that has none. A missing folder is said by its files.
        view.wAddInfo("Dossier '" + cheminDonnees + "' : pas de verrou contre un autre basemover (" +
                      qt_error_string(erreur) + ")");
        return;
    }
    serveur_ = ouvrirServeur(fichierUDL);
    const QString produit = platform::odbcServerName(platform::odbcConnection(*serveur_));
    if (produit.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0) {
        view.wAddInfo("Serveur " + produit + " : pas de verrou contre un autre basemover");
        serveur_.reset();
        return;
    }
    const QString sql = "SELECT pg_try_advisory_lock(" + QString::number(CleVerrou) + ")";
    bool pris = false;
    try {
        avantInstruction(*serveur_, sql);
        QSqlQuery q(serveur_->sqlDatabase());
        if (!q.exec(sql) || !q.next())
            throw platform::DbException(serveur_->errorOf(q));
        pris = q.value(0).toBool();
    } catch (const platform::DbException &e) {
        throw OperationStopped{"Verrou du serveur : " + texteErreur(e.error(), platform::isConnectionLost(*serveur_))};
    }
    if (!pris)
        throw OperationStopped{refus("la base du serveur")};
}

VerrouCible::~VerrouCible()
{
    if (dossier_ >= 0)
        ::close(dossier_); // the lock goes with the last handle
    if (serveur_)
        serveur_->close(); // the server frees the connection's advisory locks
}

} // namespace dbconvert
