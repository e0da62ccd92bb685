// A statement on a raw SQLite handle; see RequeteSqlite.h.
#include "platform/db/RequeteSqlite.h"

#include <QSqlError>
#include <sqlite3.h>

namespace platform {

DbError erreurSqlite(sqlite3 *db, int rc)
{
    const QString text = withSystemReason(db, QString::fromUtf8(sqlite3_errmsg(db)));
    return dbErrorFrom(QSqlError(QString(), text, QSqlError::StatementError, QString::number(rc)), DriverKind::Sqlite);
}

RequeteSqlite::RequeteSqlite(sqlite3 *db, const char *sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        const DbError error = erreurSqlite(db, rc);
        sqlite3_finalize(m_statement);
        throw DbException(error);
    }
}

RequeteSqlite::RequeteSqlite(const JetDatabase &db, const QString &sql) : m_db(db.nativeHandle()), m_source(&db)
{
    const QByteArray text = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        const DbError error = erreurMoteur(rc);
        sqlite3_finalize(m_statement);
        throw DbException(error);
    }
}

DbError RequeteSqlite::erreurMoteur(int rc) const
{
    if (rc == SQLITE_OK)
        rc = sqlite3_errcode(m_db);
    if (!m_source)
        return erreurSqlite(m_db, rc);
    return m_source->errorOf(
        QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError, QString::number(rc)));
}

RequeteSqlite::~RequeteSqlite()
{
    sqlite3_finalize(m_statement);
}

bool RequeteSqlite::lier(int index, qint64 value)
{
    return sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK;
}

bool RequeteSqlite::lier(int index, double value)
{
    return sqlite3_bind_double(m_statement, index, value) == SQLITE_OK;
}

bool RequeteSqlite::lier(int index, const QString &value)
{
    if (value.isNull())
        return lierNul(index);
    return lierUtf8(index, value.toUtf8()); // the file's encoding: no conversion in the engine
}

bool RequeteSqlite::lierUtf8(int index, const QByteArray &value)
{
    return sqlite3_bind_text(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool RequeteSqlite::lierOctets(int index, const QByteArray &value)
{
    return sqlite3_bind_blob(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool RequeteSqlite::lierNul(int index)
{
    return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
}

bool RequeteSqlite::lier(int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return lier(index, value.toLongLong());
    case QMetaType::Double:
        return lier(index, value.toDouble());
    default:
        return lier(index, value.isNull() ? QString() : value.toString());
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
    m_erreur = erreurMoteur(code != SQLITE_OK ? code : rc);
    if (echec)
        *echec = true;
    return false;
}

void RequeteSqlite::terminer()
{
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
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace platform
