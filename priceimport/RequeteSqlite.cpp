/*
 * Wraps one prepared SQLite statement for repeated use: the constructor compiles it, lier binds
 * its values, suivant steps it, and valeur, entier, reel and texte read the row it stopped on. The
 * engine's handle and statement carry the state between these calls, so columns are readable only
 * after suivant has returned true and before the next step or reset. A failed prepare throws,
 * whereas a failed step is kept in m_erreur and signalled through a flag. Resetting keeps the
 * bindings, so a rerun need bind only what changes.
 */
#include "priceimport/RequeteSqlite.h"

#include <QSqlError>
#include <sqlite3.h>

namespace priceimport {

// The text is read from the handle, so call this before another call on the same connection
// replaces its message. The code travels as the native error code, in decimal.
platform::DbError erreurSqlite(sqlite3 *db, int rc)
{
    const QString text = platform::withSystemReason(db, QString::fromUtf8(sqlite3_errmsg(db)));
    return platform::dbErrorFrom(QSqlError(QString(), text, QSqlError::StatementError, QString::number(rc)),
                                 platform::DriverKind::Sqlite);
}

RequeteSqlite::RequeteSqlite(sqlite3 *db, const char *sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        // Taken before the finalize below, which may change the handle's message. The destructor
        // does not run when a constructor throws, hence the explicit finalize.
        const platform::DbError error = erreurSqlite(db, rc);
        sqlite3_finalize(m_statement);
        throw platform::DbException(error);
    }
}

RequeteSqlite::~RequeteSqlite()
{
    sqlite3_finalize(m_statement);
}

void RequeteSqlite::lier(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void RequeteSqlite::lier(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

void RequeteSqlite::lier(int index, const QString &value)
{
    // A null string binds NULL, while an empty but non-null one binds as empty text.
    if (value.isNull())
        sqlite3_bind_null(m_statement, index);
    else
        lierUtf8(index, value.toUtf8()); // the file's encoding: no conversion in the engine
}

void RequeteSqlite::lierUtf8(int index, const QByteArray &value)
{
    // SQLITE_TRANSIENT makes the engine copy the bytes, as the caller's array is often a temporary
    // gone before the step.
    sqlite3_bind_text(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

void RequeteSqlite::lier(int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        lier(index, value.toLongLong());
        break;
    case QMetaType::Double:
        lier(index, value.toDouble());
        break;
    default:
        lier(index, value.isNull() ? QString() : value.toString());
    }
}

bool RequeteSqlite::suivant(bool *echec)
{
    const int rc = sqlite3_step(m_statement);
    if (echec)
        *echec = false;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_statement);
        return false;
    }
    // The error's text and code are those the reset reports.
    const int code = sqlite3_reset(m_statement);
    // Falls back on the step's own code when the reset reports none.
    m_erreur = erreurSqlite(m_db, code != SQLITE_OK ? code : rc);
    if (echec)
        *echec = true;
    return false;
}

void RequeteSqlite::terminer()
{
    // Needed when a caller stops before suivant returns false, as after a lookup's first row: an
    // unfinished read keeps its lock on the database.
    sqlite3_reset(m_statement);
}

QVariant valeurSqlite(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        // The size comes in bytes, the length in UTF-16 units: "abc" gives 6 / 2 = 3.
        return QString(static_cast<const QChar *>(sqlite3_value_text16(value)),
                       sqlite3_value_bytes16(value) / int(sizeof(QChar)));
    }
}

QVariant RequeteSqlite::valeur(int column) const
{
    // The column's value is unprotected: safe here, where one thread alone
    // uses the connection while the row is read.
    return valeurSqlite(sqlite3_column_value(m_statement, column));
}

qint32 RequeteSqlite::entier(int column) const
{
    // Integers, the usual case, without building a QVariant.
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return qint32(sqlite3_column_int64(m_statement, column));
    // Other types go through QVariant: NULL gives 0, the text "12" gives 12, and 2.6 rounds to 3.
    return qint32(valeur(column).toLongLong());
}

double RequeteSqlite::reel(int column) const
{
    return valeur(column).toDouble();
}

QString RequeteSqlite::texte(int column) const
{
    return valeur(column).toString();
}

qint64 RequeteSqlite::dernierRowid() const
{
    // Belongs to the connection, not to this statement: read it before another insert on the same
    // handle.
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace priceimport
