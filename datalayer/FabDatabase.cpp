// Direct handle, purges and re-creation of the temporary fabrication
// database; see FabDatabase.h.
#include "datalayer/FabDatabase.h"

#include "datalayer/Folders.h"
#include "datalayer/ProjectDatabases.h"

#include "framework/FrameworkMessages.h"
#include "framework/MessageBox.h"
#include "framework/Translation.h"
#include "framework/kav_DATA.h"

#include "platform/FileNames.h"
#include "platform/PendingEvents.h"
#include "platform/ProgramEnd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace datalayer {

// Keeps one direct handle on the temporary fabrication database and runs the lot and project
// purges through it. A purge builds one DELETE per table and hands the list to a shared runner,
// which opens the handle on demand, and opening recreates the file from its template when it is
// missing. Re-creation closes the connections first, swaps the new file in, then reopens what the
// caller asked for and what was open before. A second database file has its own open function, and
// its handle belongs to the caller.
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
    // Resolved again on each call, because the name on disk may differ in case from the one
    // spelled here.
    return platform::resolveNoCase(CheminTmp + QStringLiteral("FabTMP.MDB"));
}

platform::DatabasePtr ouvrirDao(const QString &path)
{
    platform::DbError error;
    platform::DatabasePtr db = platform::JetDatabase::openFile(path, false, &error);
    if (!db) {
        // A failed open is reported and ends the program with code 1, so the callers store the
        // result without testing it.
        framework::frm_MsgErreurOuvertureBase(path, error.number, error.description);
        platform::endProgram(1);
    }
    return db;
}

bool ouvert(const platform::DatabasePtr &db)
{
    return db && db->isOpen();
}

void fermerDao(platform::DatabasePtr &db)
{
    // A null or already closed handle is accepted; the pointer is null afterwards in every case.
    if (ouvert(db))
        db->close();
    db.reset();
}

// Runs the statements in order on DbFabTmp; stops at the first that fails.
bool executer(const QStringList &statements, bool debug)
{
    // In debug mode nothing is run or opened, and the purge reports success.
    if (debug)
        return true;
    if (!ouvert(DbFabTmp))
        fab_OpenDao();
    for (const QString &sql : statements)
        if (!framework::kavData().Execute(DbFabTmp, sql))
            return false;
    return true;
}

} // namespace

void fab_OpenDao()
{
    // Re-creation runs while DbFabTmp may still be closed; in that case it leaves the handle
    // alone, and the lines below open it.
    if (!QFileInfo::exists(cheminBase()))
        fab_RecreeBase(true);
    fermerDao(DbFabTmp);
    DbFabTmp = ouvrirDao(cheminBase());
}

void fab_CloseDao()
{
    fermerDao(DbFabTmp);
}

// Returns whether the new file is in place, not whether a database was reopened. After a failure
// the previous file, if there was one, is still there and is reopened under the same conditions.
bool fab_RecreeBase(bool reopen)
{
    // Must be read before the handles are closed, since it decides at the end whether DbFabTmp is
    // opened again.
    const bool daoOuvert = ouvert(DbFabTmp);
    fab_CloseDB();
    fermerDao(DbFabTmp);
    platform::processPendingEvents();

    const QString cible = cheminBase();
    const QString modele = platform::resolveNoCase(CheminMdb + QStringLiteral("df_Fab.MDB"));
    // The provisional file sits beside the target, so the rename stays within one folder. A
    // leftover from an interrupted run is removed first because QFile::copy refuses to overwrite.
    const QString provisoire = cible + QStringLiteral(".new");
    QFile::remove(provisoire);
    QFile source(modele);
    bool ok = source.copy(provisoire);
    QString raison = source.errorString();
    platform::processPendingEvents();
    if (ok) {
        // rename() replaces the old file in one step: there is always a file.
        ok = ::rename(QFile::encodeName(provisoire).constData(), QFile::encodeName(cible).constData()) == 0;
        // The rename bypasses QFile, so its reason comes from errno and replaces the text taken
        // from the copy.
        if (!ok)
            raison = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
        QFile::remove(provisoire);
        framework::frm_MessageBox(framework::trd_Traduire(QStringLiteral("Impossible d'écrire le fichier #")),
                                  cible + QLatin1Char('\n') + modele + QStringLiteral(": ") + raison,
                                  platform::MsgExclamation);
    }
    platform::processPendingEvents();
    if (reopen && QFileInfo::exists(cible)) {
        fab_OpenDB();
        platform::processPendingEvents();
    }
    // Tests the file rather than ok: a failed copy leaves the old database usable, and a handle
    // that was open on entry comes back.
    if (daoOuvert && QFileInfo::exists(cible))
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
    // The conditions hold only numbers and the table names are constants, so the SQL text needs no
    // quoting.
    QStringList statements;
    for (const char *table : TablesLot)
        statements << QStringLiteral("DELETE * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE PtrIdLot=") +
                          QString::number(idLot);
    return executer(statements, debug);
}

bool fab_PurgeFabProjet(qint32 idProjet, int item, bool debug)
{
    QString condition = QStringLiteral(" WHERE PtrIdProjet = ") + QString::number(idProjet);
    // An item of 0 or less purges the whole project; item 3 of project 12 gives "WHERE PtrIdProjet
    // = 12 AND iPtrIdElevation = 3".
    if (item > 0)
        condition += QStringLiteral(" AND iPtrIdElevation = ") + QString::number(item);
    QStringList statements;
    for (const char *table : TablesProjet)
        statements << QStringLiteral("DELETE FROM ") + QLatin1String(table) + condition;
    return executer(statements, debug);
}

void fab_ReporteDepassement(quint8 &value, quint8 &carry, quint8 limit)
{
    // A limit of 0 would never bring the value below it, and the loop would not end.
    if (limit == 0)
        return;
    // Value 130, carry 2 and limit 60 become value 10 and carry 4. The carry stops at 255 instead
    // of wrapping to 0, while the value is still reduced.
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
