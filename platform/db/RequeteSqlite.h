// One statement run straight on a desktop file's SQLite handle: prepared,
// bound by index, stepped, read by column and finalized when it goes out of
// scope, without Qt's SQL layer between (its per-call cost was most of the
// price import's time). The one place outside the engine's own files where
// the prepare / bind / step / finalize cycle is written.
//
// Values read back convert as the Qt SQLite driver converts them (integer,
// double, text, Null as an empty text), so that a row reads the same here as
// through a QSqlQuery. Failures carry the suite's DbError, mapped by the same
// rule as every other desktop error (lock, declared width, engine); made on a
// JetDatabase's handle, they are the ones that database reports (its secret
// kept out of the text). How a QVariant is bound stays the caller's choice:
// the typed overloads are the means.
#pragma once

#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace platform {

class RequeteSqlite
{
public:
    // Prepares `sql`; throws DbException when the engine refuses it.
    RequeteSqlite(sqlite3 *db, const char *sql);
    // The same on `db`'s own handle; errors are those `db` reports.
    RequeteSqlite(const JetDatabase &db, const QString &sql);
    ~RequeteSqlite();
    RequeteSqlite(const RequeteSqlite &) = delete;
    RequeteSqlite &operator=(const RequeteSqlite &) = delete;

    // Values of the "?" from 1, kept until the next binding: true when the
    // engine took it (false for an index out of range, a value too big).
    bool lier(int index, qint64 value);
    bool lier(int index, double value);
    // A null QString binds Null.
    bool lier(int index, const QString &value);
    bool lierUtf8(int index, const QByteArray &value);
    bool lierOctets(int index, const QByteArray &value);
    bool lierNul(int index);
    // Integers, Booleans and doubles as numbers, anything else as its text.
    bool lier(int index, const QVariant &value);

    // Runs the statement, or moves to its next row: true while a row is
    // there, false when it is done. A failure leaves the statement reset and
    // is returned by erreur(); `echec` is then true.
    bool suivant(bool *echec = nullptr);
    // The error of the last failed step.
    const DbError &erreur() const { return m_erreur; }
    // Ends the current run (the statement can run again).
    void terminer();

    // Columns of the current row, from 0.
    QVariant valeur(int column) const;
    qint32 entier(int column) const;
    double reel(int column) const;
    QString texte(int column) const;

    qint64 dernierRowid() const;
    // The error the engine reports now, code `rc` (0: the engine's own code),
    // e.g. after a binding it refused.
    DbError erreurMoteur(int rc) const;

private:
    sqlite3 *m_db;
    const JetDatabase *m_source = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    DbError m_erreur;
};

// A value as the Qt SQLite driver would give it.
QVariant valeurSqlite(sqlite3_value *value);

// The DbError of the engine's current error on `db` (code `rc`).
DbError erreurSqlite(sqlite3 *db, int rc);

} // namespace platform
