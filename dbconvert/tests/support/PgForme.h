// Test helpers for the copy tests: a PostgreSQL form of a desktop schema
// (the server tables the copy writes into), and snapshots of desktop tables
// for comparing rows before and after a round trip.
#pragma once

#include "platform/db/SchemaReader.h"

#include <QSqlDatabase>
#include <QStringList>

namespace banc {

// Creates on `pg` every user table of the desktop file at `desktop` (server
// names: "&" replaced, sys_KAV + "_" + suffix), unquoted so PostgreSQL folds
// them to lower case, with primary keys and then the foreign keys.
// Throws std::runtime_error on any refusal.
void creerTablesPostgres(QSqlDatabase pg, const QString &desktop, const QString &suffix);

// The rows of a desktop table, each as one text of typed literals, sorted.
QStringList instantane(const QString &desktop, const QString &table);

// Number of rows of a table.
qint64 lignes(QSqlDatabase db, const QString &table);

} // namespace banc
