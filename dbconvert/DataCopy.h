// Data copy and purge between the desktop databases of the data folder
// ("SaiNOX.MDB" project data, "FabNOX.MDB" fabrication data) and the server of
// the data-link file, over fixed lists of tables.
//
// A copy goes parents before children into empty target tables only: a target
// that already holds rows, or that does not exist, is skipped and named in the
// result, so the closing message never calls such a copy complete. Each table
// is copied in one transaction: a refused row stops the operation and leaves
// that table as it was, the tables copied before it stay. The purge runs the
// same lists children first, so it works with the foreign keys of the schema.
//
// On the server both desktop databases share one database: the version tables
// are "sys_KAV_SaiNOX" and "sys_KAV_FabNOX" there, "sys_KAV" in each file.
// Server tables and columns are found through the server's catalog without
// regard to case (and by their first 30 characters where Oracle cut them).
#pragma once

#include "dbconvert/Operation.h"
#include "platform/JetDatabase.h"

#include <QString>
#include <QStringList>

namespace dbconvert {

struct TableCopiee {
    const char *table; // desktop name
    const char *ordre; // the field that orders the copied rows
};

// Copy orders of the project and fabrication tables, version table first.
const QList<TableCopiee> &tablesSaisie();
const QList<TableCopiee> &tablesFab();
// Purge orders: the version table, then the copy order backwards.
QStringList ordrePurge(const QList<TableCopiee> &tables);

// Target tables a copy left alone: they already held rows, or do not exist.
struct ResultatCopie {
    QStringList nonVides;
    QStringList absentes;
    bool complet() const { return nonVides.isEmpty() && absentes.isEmpty(); }
};

void CopierSaisie(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
                  ResultatCopie &resultat);
void CopierFab(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
               ResultatCopie &resultat);

// Copies one table; `tableCible` is the desktop or server name of the target.
void zCopier(OperationView &view, platform::JetDatabase &source, platform::JetDatabase &cible,
             const QString &tableSource, const QString &tableCible, const QString &ordre, ResultatCopie &resultat);

// Empties both lists of tables on the server or on the desktop files.
void DeleteAll(OperationView &view, bool surServeur, const QString &cheminDonnees, const QString &fichierUDL);
void zDelete(OperationView &view, platform::JetDatabase &db, const QString &table);

// Whether the database holds the table (without regard to case).
bool zTableExists(platform::JetDatabase &db, const QString &table);

} // namespace dbconvert
