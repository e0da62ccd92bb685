// Connections of Basemover over the suite's database layer.
#include "dbconvert/Connexions.h"

#include "dbconvert/Operation.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/DataLink.h"
#include "platform/db/TableCatalog.h"
#include "platform/os/FileNames.h"

namespace dbconvert {

namespace {

// One hook and one count for the whole process, so statements on the source and on the target are
// numbered in a single sequence.
struct EtatInstructions {
    CrochetInstruction crochet;
    int numero = 0;
};

EtatInstructions &etat()
{
    static EtatInstructions e;
    return e;
}

} // namespace

QString texteConnexionServeur(const QString &fichierUDL)
{
    return QStringLiteral("File Name=") + fichierUDL;
}

// An unreadable data-link file and a refused connection both leave `db` null with the cause in
// `erreur`, so one check covers them.
platform::DatabasePtr ouvrirServeur(const QString &fichierUDL)
{
    platform::DbError erreur;
    const std::optional<platform::DataLink> lien = platform::DataLink::read(fichierUDL, &erreur);
    platform::DatabasePtr db = lien ? lien->open(&erreur) : nullptr;
    if (!db)
        throw OperationStopped{texteOuverture(erreur)};
    return db;
}

platform::DatabasePtr ouvrirBureau(const QString &chemin)
{
    platform::DbError erreur;
    platform::DatabasePtr db = platform::JetDatabase::openFile(platform::resolveNoCase(chemin), false, &erreur);
    if (!db)
        throw OperationStopped{texteErreur(erreur)}; // a file locked by another process is named as such
    return db;
}

void executer(platform::JetDatabase &db, const QString &sql)
{
    // avantInstruction is inside the try so that a DbException thrown by the hook becomes the same
    // stop as a real refusal. The connection is asked whether it is lost only after the failure.
    try {
        avantInstruction(db, sql);
        db.execute(sql);
    } catch (const platform::DbException &e) {
        throw OperationStopped{texteErreur(e.error(), platform::isConnectionLost(db), fichierBureau({&db}))};
    }
}

QStringList listeTables(platform::JetDatabase &db)
{
    // Reading the list sends no SQL text from here, so a description takes its place in the count.
    avantInstruction(db, QStringLiteral("(table list)"));
    return platform::readTableNames(db);
}

// A lost connection is tested first and wins over a lock. The desktop file is added only when the
// driver's text does not already contain its path, so it is not named twice.
QString texteErreur(const platform::DbError &erreur, bool connexionPerdue, const QString &fichierBureau)
{
    // SQL states of class 08 are the connection's: the server is gone.
    if (connexionPerdue || erreur.sqlState.startsWith(QLatin1String("08")))
        return "connexion au serveur perdue (" + erreur.description + ")";
    if (erreur.isLocked()) {
        // A server's lock comes with its SQL state, the desktop engine's without.
        const bool bureau =
            erreur.sqlState.isEmpty() && !fichierBureau.isEmpty() && !erreur.description.contains(fichierBureau);
        return "base verrouillée par un autre utilisateur" + (bureau ? " : '" + fichierBureau + "'" : QString()) +
               " (" + erreur.description + ")";
    }
    return erreur.description;
}

// The fragment "authenti" matches both "authentication" and "authentification". This test must
// precede the one on class 08, or a refused login would read as an unreachable server.
QString texteOuverture(const platform::DbError &erreur)
{
    // Drivers report a refused login with the connection's class 08 as well
    // (psqlODBC: 08001); the server's own text or state names it.
    if (erreur.sqlState.startsWith(QLatin1String("28")) ||
        erreur.description.contains(QLatin1String("authenti"), Qt::CaseInsensitive))
        return "authentification refusée par le serveur : utilisateur ou mot de passe (" + erreur.description + ")";
    if (erreur.sqlState.startsWith(QLatin1String("08")))
        return "connexion au serveur impossible (" + erreur.description + ")";
    return texteErreur(erreur);
}

QString fichierBureau(std::initializer_list<const platform::JetDatabase *> bases)
{
    // The first desktop database in the list wins; null entries are skipped.
    for (const platform::JetDatabase *db : bases) {
        if (db && db->isDesktop())
            return db->path();
    }
    return QString();
}

void setCrochetInstruction(CrochetInstruction crochet)
{
    // Setting a hook also restarts the count, so its first statement is number 1.
    etat().crochet = std::move(crochet);
    etat().numero = 0;
}

void avantInstruction(const platform::JetDatabase &db, const QString &sql)
{
    // Counted before the call and even without a hook. If the hook throws, the caller never
    // reaches its statement.
    ++etat().numero;
    if (etat().crochet)
        etat().crochet(etat().numero, db, sql);
}

} // namespace dbconvert
