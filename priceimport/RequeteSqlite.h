// Statements run straight on a desktop file's SQLite handle, for the price
// import's per-record lookups and writes: prepared once, bound, stepped and
// reset, without Qt's SQL layer between (its per-call cost was most of the
// import's time).
//
// Values read back convert as the Qt SQLite driver converts them (integer,
// double, text, Null as an empty text), so that a row reads the same here as
// through a QSqlQuery. Failures carry the suite's DbError, mapped by the same
// rule as every other desktop error (lock, declared width, engine).
#pragma once

#include "platform/db/DbErrors.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace priceimport {

class RequeteSqlite
{
public:
    // Prepares `sql`; throws platform::DbException when the engine refuses it.
    RequeteSqlite(sqlite3 *db, const char *sql);
    ~RequeteSqlite();
    RequeteSqlite(const RequeteSqlite &) = delete;
    RequeteSqlite &operator=(const RequeteSqlite &) = delete;

    // Values of the "?" from 1, kept until the next binding.
    void lier(int index, qint64 value);
    void lier(int index, double value);
    void lier(int index, const QString &value);
    void lierUtf8(int index, const QByteArray &value);
    void lier(int index, const QVariant &value);

    // Runs the statement, or moves to its next row: true while a row is
    // there, false when it is done. A failure leaves the statement reset and
    // is returned by erreur(); `echec` is then true.
    bool suivant(bool *echec = nullptr);
    // The error of the last failed step.
    const platform::DbError &erreur() const { return m_erreur; }
    // Ends the current run (the statement can run again).
    void terminer();

    // Columns of the current row, from 0.
    QVariant valeur(int column) const;
    qint32 entier(int column) const;
    double reel(int column) const;
    QString texte(int column) const;

    qint64 dernierRowid() const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    platform::DbError m_erreur;
};

// A value as the Qt SQLite driver would give it.
QVariant valeurSqlite(sqlite3_value *value);

// The DbError of the engine's current error on `db` (code `rc`).
platform::DbError erreurSqlite(sqlite3 *db, int rc);

} // namespace priceimport
