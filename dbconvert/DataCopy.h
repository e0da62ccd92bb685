// Data copy and purge between the desktop databases of the data folder
// ("SaiNOX.MDB" project data, "FabNOX.MDB" fabrication data) and the server of
// the data-link file, over fixed lists of tables.
//
// A copy goes parents before children into empty target tables only: a target
// that already holds rows, or a table missing on either side, is skipped. Each
// table is copied in one transaction: a database error stops the operation and
// leaves that table as it was, the tables copied before it stay. The purge
// runs the same lists children first, so it works with the foreign keys of the
// schema. Whether a table exists is answered only by a table list that was
// read: a list that cannot be read (a server gone, a file locked by another
// process) stops the operation like any other database error.
//
// The closing message says "OK" only when every table was done; otherwise it
// names each table skipped, missing or failed, with the cause of a failure.
//
// On the server both desktop databases share one database: the version tables
// are "sys_KAV_SaiNOX" and "sys_KAV_FabNOX" there, "sys_KAV" in each file.
// Server tables and columns are found through the server's catalog without
// regard to case (and by their Oracle form where Oracle cut them).
#pragma once

#include "dbconvert/Operation.h"
#include "platform/db/JetDatabase.h"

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

// The tables a copy or purge did not do, for its closing message.
struct Bilan {
    QStringList nonVides;       // copy: the target already held rows
    QStringList absentesSource; // copy: missing on the source side
    QStringList absentesCible;  // missing on the side written or emptied
    QString echec;              // the stop: the table and the cause
    bool complet() const
    {
        return nonVides.isEmpty() && absentesSource.isEmpty() && absentesCible.isEmpty() && echec.isEmpty();
    }
};

// "DATA -> Server" (versServeur) or "DATA -> Access", once confirmed: both
// copies, the end time in the log and the closing message ("Copy Server OK" or
// "Copy Access OK" only when complete).
void copierDonnees(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL);

void CopierSaisie(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
                  Bilan &bilan);
void CopierFab(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
               Bilan &bilan);

// Copies one table; `tableCible` is the desktop or server name of the target.
// A database error is recorded in `bilan` and stops the operation.
void zCopier(OperationView &view, platform::JetDatabase &source, platform::JetDatabase &cible,
             const QString &tableSource, const QString &tableCible, const QString &ordre, Bilan &bilan);

// Empties both lists of tables on the server or on the desktop files, then
// shows the closing message ("Delete OK" only when every table was emptied).
void DeleteAll(OperationView &view, bool surServeur, const QString &cheminDonnees, const QString &fichierUDL);
void zDelete(OperationView &view, platform::JetDatabase &db, const QString &table, Bilan &bilan);

// Whether the database holds the table (without regard to case); throws
// platform::DbException when its table list cannot be read.
bool zTableExists(platform::JetDatabase &db, const QString &table);

// The closing message of an operation ("Copy Server", "Copy Access",
// "Delete"): operation + " OK" when complete, else every table not done.
QString messageFin(const QString &operation, const Bilan &bilan);

} // namespace dbconvert
