// Data copy and purge between the desktop databases of the data folder
// ("SaiNOX.MDB" project data, "FabNOX.MDB" fabrication data) and the server of
// the data-link file, over fixed lists of tables.
//
// A copy goes parents before children into empty target tables only: a target
// that already holds rows, or a table missing on either side, is skipped. Each
// table is copied in one transaction on its target, the emptying of a table
// that the copy replaces whole (tbl_FabComposInfo) included: a database error
// stops the operation and leaves that table as it was, the tables copied
// before it stay. The purge runs the same lists children first, so it works
// with the foreign keys of the schema. The lists hold every table the desktop
// schema deletes along with a listed one (cascading foreign keys), so that a
// purge never takes rows the copy cannot bring back. Whether a table exists is
// answered only by a table list that was read: a list that cannot be read (a
// server gone, a file locked by another process) stops the operation like any
// other database error.
//
// One copy or purge of a target at a time: every operation first takes the
// target's lock (VerrouCible.h) and holds it to its end, so that the check
// that a target table is empty and the copy into it are not shared with
// another basemover; a target already held refuses the operation.
//
// The closing message says "OK" only when every table was done; otherwise it
// names the tables done, each table skipped, missing or failed (with the
// cause of a failure, the failed table being left as it was), the tables not
// reached, and the desktop files a purge had already emptied.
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

// What a copy or purge did and did not do, for its closing message.
struct Bilan {
    QStringList prevues;        // every table the operation means to do, in order
    int atteintes = 0;          // how many of them it began
    QStringList faites;         // copied or emptied
    QStringList fichiersVides;  // desktop purge: files whose tables were all emptied
    QStringList nonVides;       // copy: the target already held rows
    QStringList absentesSource; // copy: missing on the source side
    QStringList absentesCible;  // missing on the side written or emptied
    QString echec;              // the stop: the table and the cause
    QString tableEchec;         // the table whose failure stopped it (left as it was)
    bool complet() const
    {
        return nonVides.isEmpty() && absentesSource.isEmpty() && absentesCible.isEmpty() && echec.isEmpty();
    }
};

// "DATA -> Server" (versServeur) or "DATA -> Access", once confirmed: both
// copies, the end time in the log and the closing message ("Copy Server OK" or
// "Copy Access OK" only when complete). Returns whether it was complete.
bool copierDonnees(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL);

void CopierSaisie(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
                  Bilan &bilan);
void CopierFab(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
               Bilan &bilan);

// Copies one table; `tableCible` is the desktop or server name of the target.
// With `remplacer` the target's rows are deleted first, in the same
// transaction, instead of a target holding rows being skipped. A database
// error is recorded in `bilan` and stops the operation.
void zCopier(OperationView &view, platform::JetDatabase &source, platform::JetDatabase &cible,
             const QString &tableSource, const QString &tableCible, const QString &ordre, Bilan &bilan,
             bool remplacer = false);

// Empties both lists of tables on the server or on the desktop files, then
// shows the closing message ("Delete OK" only when every table was emptied).
// Returns whether it was complete.
bool DeleteAll(OperationView &view, bool surServeur, const QString &cheminDonnees, const QString &fichierUDL);
void zDelete(OperationView &view, platform::JetDatabase &db, const QString &table, Bilan &bilan);

// Whether the database holds the table (without regard to case); throws
// platform::DbException when its table list cannot be read.
bool zTableExists(platform::JetDatabase &db, const QString &table);

// The closing message of an operation ("Copy Server", "Copy Access",
// "Delete"): operation + " OK" when complete, else every table not done.
QString messageFin(const QString &operation, const Bilan &bilan);

} // namespace dbconvert
