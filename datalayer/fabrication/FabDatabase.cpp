// Direct handle, purges and re-creation of the temporary fabrication
// database; see FabDatabase.h.
#include "datalayer/fabrication/FabDatabase.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/fabrication/WriteTransaction.h"

#include "framework/FrameworkMessages.h"
#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"

#include "platform/db/DatabaseReplace.h"
#include "platform/os/FileNames.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/SafeOpen.h"

#include <QFileInfo>

#include <unistd.h>

namespace datalayer {

platform::DatabasePtr DbFabTmp;

namespace {

// Tables holding a lot's rows, emptied in this order.
const char *const TablesLot[] = {
    "tbl_FabLotsEnCours", "tbl_FabOptimisation", "tbl_FabPrix",  "tbl_FabCadDetail",
    "tbl_FabUsinage",     "tbl_FabComposDetail", "tbl_FabDebit", "tbl_FabOpti",
};

// Tables holding a project's rows, emptied in this order.
const char *const TablesProjet[] = {
    "tbl_FabCad",        "tbl_FabCadProf", "tbl_FabCadAnnexe", "tbl_FabComposant", "tbl_FabAssemblage",  "tbl_FabChamp",
    "tbl_FabComposInfo", "tbl_FabMO",      "tbl_FabPoteau",    "tbl_FabProfil",    "tbl_FabRemplissage",
};

QString cheminBase()
{
    return platform::resolveNoCase(CheminTmp + QStringLiteral("FabTMP.MDB"));
}

platform::DatabasePtr ouvrirDao(const QString &path)
{
    platform::DbError error;
    platform::DatabasePtr db = platform::JetDatabase::openFile(path, false, &error);
    if (!db) {
        framework::frm_MsgErreurOuvertureBase(path, error.number, error.description);
        platform::endProgram(1);
    }
    return db;
}

// Whether the name holds a file the connections may open and write: the
// temporary folder may be shared, and a link, a FIFO or a file with other
// names put there is never opened in its place.
bool utilisable(const QString &path)
{
    const platform::SafeOpenResult r = platform::openSafely(path, true, false);
    if (r.opened())
        ::close(r.fd);
    return r.opened();
}

bool ouvert(const platform::DatabasePtr &db)
{
    return db && db->isOpen();
}

void fermerDao(platform::DatabasePtr &db)
{
    if (ouvert(db))
        db->close();
    db.reset();
}

// Runs the statements in order on DbFabTmp, all in one transaction.
bool executer(const QStringList &statements, bool debug)
{
    if (debug)
        return true;
    if (!ouvert(DbFabTmp))
        fab_OpenDao();
    return executerEnBloc(DbFabTmp, statements);
}

} // namespace

void fab_OpenDao()
{
    if (!QFileInfo::exists(cheminBase()))
        fab_RecreeBase(true);
    fermerDao(DbFabTmp);
    DbFabTmp = ouvrirDao(cheminBase());
}

void fab_CloseDao()
{
    fermerDao(DbFabTmp);
}

bool fab_RecreeBase(bool reopen)
{
    const bool daoOuvert = ouvert(DbFabTmp);
    fab_CloseDB();
    fermerDao(DbFabTmp);
    platform::processPendingEvents();

    // The template's content is copied into the file in place, under the
    // engine's lock: no journal of the old file can be played into the new
    // content, and another process's write waits for the copy or fails as
    // locked instead of mixing old pages with new ones.
    const QString cible = cheminBase();
    const QString modele = platform::resolveNoCase(CheminMdb + QStringLiteral("df_Fab.MDB"));
    platform::DbError erreur;
    const bool ok = platform::replaceDatabaseContent(modele, cible, &erreur);
    if (!ok)
        framework::frm_MessageBox(framework::trd_Traduire(QStringLiteral("Impossible d'écrire le fichier #")),
                                  cible + QLatin1Char('\n') + QString::number(erreur.number) + QStringLiteral(" -> ") +
                                      erreur.description,
                                  platform::MsgExclamation);
    platform::processPendingEvents();
    const bool rouvrir = utilisable(cible);
    if (reopen && rouvrir) {
        fab_OpenDB();
        platform::processPendingEvents();
    }
    if (daoOuvert && rouvrir)
        DbFabTmp = ouvrirDao(cible);
    return ok;
}

QString fab_CheminBaseB()
{
    return CheminTmp + QStringLiteral("FabTMP_B.mdb");
}

void fab_OpenDaoB(platform::DatabasePtr &database)
{
    database = ouvrirDao(platform::resolveNoCase(fab_CheminBaseB()));
}

bool fab_PurgeFabLot(qint32 idLot, bool debug)
{
    QStringList statements;
    for (const char *table : TablesLot)
        statements << QStringLiteral("DELETE * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE PtrIdLot=") +
                          QString::number(idLot);
    return executer(statements, debug);
}

bool fab_PurgeFabProjet(qint32 idProjet, int item, bool debug)
{
    QString condition = QStringLiteral(" WHERE PtrIdProjet = ") + QString::number(idProjet);
    if (item > 0)
        condition += QStringLiteral(" AND iPtrIdElevation = ") + QString::number(item);
    QStringList statements;
    for (const char *table : TablesProjet)
        statements << QStringLiteral("DELETE FROM ") + QLatin1String(table) + condition;
    return executer(statements, debug);
}

void fab_ReporteDepassement(quint8 &value, quint8 &carry, quint8 limit)
{
    if (limit == 0)
        return;
    while (value >= limit) {
        value -= limit;
        if (carry < 255)
            ++carry;
    }
}

void resetFabDatabase()
{
    DbFabTmp.reset();
}

} // namespace datalayer
