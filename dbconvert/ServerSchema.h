// Server schema: the CREATE TABLE, primary key, index and foreign key
// statements that recreate a desktop database's schema on SQL Server or
// Oracle, from the definitions the schema reader gives.
//
// Each statement goes to the caller's ExecuteDb (logged, then run on the
// server or written to the script), which throws OperationStopped when the
// server refuses it. On Oracle, two desktop names that come to one Oracle name
// (tables; indexes and primary keys; constraints; the columns of one table)
// stop the operation before the statement that would reuse it. A field type without a server type stops the operation
// with a message naming the table and column; a default value that is not a
// plain literal is left out of the column with such a message.
#pragma once

#include "dbconvert/ServerNames.h"
#include "platform/db/SchemaReader.h"

#include <QString>
#include <functional>
#include <optional>

namespace dbconvert {

using ExecuteDbFn = std::function<void(const QString &statement)>;

// The server type of a Jet field type, empty when there is none.
QString typeServeur(Cible cible, const platform::FieldDef &field);

// The server form of a Jet default value text: numbers as written, texts in
// single quotes (inner quotes doubled), False/No 0, True/Yes 1, Date() and
// Now() the server's current date. Nothing for any other expression.
std::optional<QString> defautServeur(Cible cible, const QString &jet);

// One column of a CREATE TABLE: name, type, null and default clauses.
// `table` is the desktop table's name.
QString texteColonne(Cible cible, const QString &table, const platform::FieldDef &field);

// Forgets the Oracle names made so far: a new schema starts (each "Structure").
void resetNomsOracle();

// One table with its primary key and indexes; suffix "SaiNOX" or "FabNOX".
void CreerTableSQLServer(const platform::TableDef &table, const ExecuteDbFn &executeDb, const QString &suffix);
void CreerTableORACLE(const platform::TableDef &table, const ExecuteDbFn &executeDb, const QString &suffix);

// The enforced relations of one database as foreign keys.
void CreerRelationsSQLServer(const platform::DatabaseSchema &schema, const ExecuteDbFn &executeDb,
                             const QString &suffix);
void CreerRelationsORACLE(const platform::DatabaseSchema &schema, const ExecuteDbFn &executeDb, const QString &suffix);

} // namespace dbconvert
