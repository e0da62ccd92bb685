// A statement on a raw SQLite handle; see RequeteSqlite.h.
#include "platform/db/RequeteSqlite.h"

#include <QFile>
#include <QSqlError>
#include <sqlite3.h>

namespace platform {

// The code goes into the QSqlError as decimal text, the form causeSqlite later parses from
// nativeCode. The message is read from the handle, so this must run before another call on `db`
// replaces its current error.
DbError erreurSqlite(sqlite3 *db, int rc)
{
    // SQLite may have no file name to give for a database, and a null pointer then becomes an
    // empty QString.
    const char *file = sqlite3_db_filename(db, "main");
    const QString text = withFileNamed(db, file ? QFile::decodeName(file) : QString(),
                                       withSystemReason(db, QString::fromUtf8(sqlite3_errmsg(db))));
    return dbErrorFrom(QSqlError(QString(), text, QSqlError::StatementError, QString::number(rc)), DriverKind::Sqlite);
}

RequeteSqlite::RequeteSqlite(sqlite3 *db, const char *sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        // The error is built before the finalize, because finalizing is itself a call on the
        // connection and may change the message it reports. The finalize is done by hand since a
        // constructor that throws never gets its destructor run.
        const DbError error = erreurSqlite(db, rc);
        sqlite3_finalize(m_statement);
        throw DbException(error);
    }
}

// The temporary UTF-8 bytes live until the delegated constructor returns, which is long enough:
// the engine keeps its own copy of the statement's text. With a null `fin`, text after the first
// statement is ignored.
RequeteSqlite::RequeteSqlite(const JetDatabase &db, const QString &sql) : RequeteSqlite(db, sql.toUtf8(), nullptr) {}

RequeteSqlite::RequeteSqlite(const JetDatabase &db, const QByteArray &sql, qsizetype *fin)
    : m_db(db.nativeHandle()), m_source(&db)
{
    const char *suite = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, &suite);
    if (rc != SQLITE_OK) {
        const DbError error = erreurMoteur(rc);
        sqlite3_finalize(m_statement);
        throw DbException(error);
    }
    // `suite` points into the buffer of `sql`, just past the statement compiled, so the difference
    // is an offset in bytes, not in characters. "SELECT 1; SELECT 2" gives 9, the place from which
    // a caller can prepare the next statement.
    if (fin)
        *fin = suite ? suite - sql.constData() : sql.size();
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
    // Finalizing a null statement does nothing, so an empty statement (vide()) needs no test here.
    sqlite3_finalize(m_statement);
}

bool RequeteSqlite::lier(int index, qint64 value)
{
    // SQLite refuses a binding while a run is in progress. suivant() resets the statement at the
    // end and on failure, but a caller that stops between two rows must call terminer() before
    // binding again.
    return sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK;
}

bool RequeteSqlite::lier(int index, double value)
{
    return sqlite3_bind_double(m_statement, index, value) == SQLITE_OK;
}

bool RequeteSqlite::lier(int index, const QString &value)
{
    // Only a null QString becomes Null; an empty one that is not null is bound as a text of length
    // zero.
    if (value.isNull())
        return lierNul(index);
    return lierUtf8(index, value.toUtf8()); // the file's encoding: no conversion in the engine
}

bool RequeteSqlite::lierUtf8(int index, const QByteArray &value)
{
    // SQLITE_TRANSIENT makes the engine copy the bytes before returning. Without it, the temporary
    // made by toUtf8() in lier() would be gone by the time the statement runs.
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
        // Bytes held in a QVariant also come this way and are bound as text; lierOctets is the
        // means to bind them as a blob.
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
        // The reset keeps the bound values, so one more call to suivant() after this false runs
        // the statement again from its first row.
        sqlite3_reset(m_statement);
        return false;
    }
    // The error's text and code are those the reset reports.
    const int code = sqlite3_reset(m_statement);
    // The reset normally repeats the step's failure with its precise code; the step's own code
    // serves only when the reset reports none.
    m_erreur = erreurMoteur(code != SQLITE_OK ? code : rc);
    if (echec)
        *echec = true;
    return false;
}

void RequeteSqlite::terminer()
{
    sqlite3_reset(m_statement);
}

bool executerScript(sqlite3 *db, const char *script, DbError *erreur)
{
    // The run stops at the first statement that fails. Those before it keep their effect unless
    // the script opened a transaction around them.
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    if (erreur)
        *erreur = erreurSqlite(db, rc);
    return false;
}

namespace {

void resultat(sqlite3_context *ctx, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_result_null(ctx);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_result_int64(ctx, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_result_double(ctx, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = value.toString();
        // The length is in bytes, not characters: a text of 3 UTF-16 units is passed as 6.
        return sqlite3_result_text16(ctx, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

void appelFonction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The user data is the heap copy made by enregistrerFonction. Reading argv[0] needs no count
    // check, since the function is registered for exactly one argument.
    const auto fonction = *static_cast<const FonctionSql *>(sqlite3_user_data(ctx));
    resultat(ctx, fonction(valeurSqlite(argv[0])));
}

void oublierFonction(void *fonction)
{
    delete static_cast<FonctionSql *>(fonction);
}

} // namespace

bool enregistrerFonction(sqlite3 *db, const char *nom, FonctionSql fonction)
{
    // Deterministic lets the engine reuse a result, so `fonction` must give the same answer for
    // the same argument.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    // The engine frees the copy when the function goes, or at once when it
    // refuses it.
    return sqlite3_create_function_v2(db, nom, 1, flags, new FonctionSql(fonction), appelFonction, nullptr, nullptr,
                                      oublierFonction) == SQLITE_OK;
}

CauseSqlite causeSqlite(const DbError &erreur)
{
    bool ok = false;
    // The low byte of an extended SQLite code is its primary code. A native code that is not a
    // number, or is empty, fails the conversion and falls to Autre.
    const int code = erreur.nativeCode.toInt(&ok) & 0xff;
    if (!ok)
        return CauseSqlite::Autre;
    switch (code) {
    case SQLITE_TOOBIG:
        return CauseSqlite::TropLong;
    case SQLITE_INTERRUPT:
        return CauseSqlite::Interrompu;
    case SQLITE_NOMEM:
        return CauseSqlite::MemoireEpuisee;
    default:
        return CauseSqlite::Autre;
    }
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
        // The length comes in bytes and is halved to count QChars: 10 bytes make 5. The QString
        // copies them, as the engine's buffer does not outlive the row.
        return QString(static_cast<const QChar *>(sqlite3_value_text16(value)),
                       sqlite3_value_bytes16(value) / int(sizeof(QChar)));
    }
}

int RequeteSqlite::nombreColonnes() const
{
    return sqlite3_column_count(m_statement);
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

bool RequeteSqlite::lectureSeule() const
{
    // SQLite also counts BEGIN and COMMIT as read-only, since they change no content by
    // themselves.
    return sqlite3_stmt_readonly(m_statement) != 0;
}

bool RequeteSqlite::explique() const
{
    // The engine answers 1 for EXPLAIN and 2 for EXPLAIN QUERY PLAN; both count.
    return sqlite3_stmt_isexplain(m_statement) > 0;
}

RequeteSqlite::Type RequeteSqlite::type(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Entier;
    case SQLITE_FLOAT:
        return Reel;
    case SQLITE_TEXT:
        return Texte;
    case SQLITE_BLOB:
        return Octets;
    default:
        return Nul;
    }
}

qint64 RequeteSqlite::octets(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return sqlite3_column_bytes(m_statement, column);
    default:
        return 0;
    }
}

QString RequeteSqlite::typeDeclare(int column) const
{
    const char *declare = sqlite3_column_decltype(m_statement, column);
    return QString::fromUtf8(declare ? declare : "");
}

qint64 RequeteSqlite::dernierRowid() const
{
    // This belongs to the connection, not to this statement: an insert made through another
    // statement on the same handle changes it.
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace platform
