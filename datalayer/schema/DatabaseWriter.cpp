// Direct writer on one database file; see DatabaseWriter.h.
#include "datalayer/schema/DatabaseWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <sqlite3.h>

namespace schema {

DatabaseWriter::~DatabaseWriter()
{
    close();
}

bool DatabaseWriter::open(const QString &path, bool create)
{
    close();
    m_error.clear();
    if (create == QFile::exists(path)) {
        m_error = create ? QStringLiteral("file exists: ") + path : QStringLiteral("no such file: ") + path;
        return false;
    }
    // One connection per writer, used from one thread: no SQLite mutexes.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("open ") + path);
    sqlite3_busy_timeout(m_db, 5000);
    return true;
}

void DatabaseWriter::close()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    m_prepared.clear();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

bool DatabaseWriter::setBulkMode()
{
    return exec(QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;"));
}

bool DatabaseWriter::begin()
{
    return exec(QStringLiteral("BEGIN"));
}

bool DatabaseWriter::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

void DatabaseWriter::rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool DatabaseWriter::exec(const QString &sql)
{
    if (!m_db)
        return fail(QStringLiteral("database not open"));
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

sqlite3_stmt *DatabaseWriter::prepared(const QString &table, const QStringList &columns)
{
    const QString key = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
    if (sqlite3_stmt *statement = m_statements.value(key))
        return statement;
    QStringList quoted, marks;
    for (const QString &column : columns) {
        quoted << QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                      QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")),
                                 quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        fail(QStringLiteral("prepare ") + sql);
        return nullptr;
    }
    m_statements.insert(key, statement);
    return statement;
}

static int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        return sqlite3_bind_text(statement, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), -1, SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

bool DatabaseWriter::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    if (!m_db)
        return fail(QStringLiteral("database not open"));
    sqlite3_stmt *statement = prepared(table, columns);
    return statement && step(statement, table, columns, values);
}

int DatabaseWriter::prepareInsert(const QString &table, const QStringList &columns)
{
    if (!m_db) {
        fail(QStringLiteral("database not open"));
        return -1;
    }
    sqlite3_stmt *statement = prepared(table, columns);
    if (!statement)
        return -1;
    m_prepared.append({statement, table, columns});
    return int(m_prepared.size()) - 1;
}

bool DatabaseWriter::insert(int prepared, const QVariantList &values)
{
    Q_ASSERT(prepared >= 0 && prepared < m_prepared.size());
    const Prepared &p = m_prepared.at(prepared);
    return step(p.statement, p.table, p.columns, values);
}

bool DatabaseWriter::step(sqlite3_stmt *statement, const QString &table, const QStringList &columns,
                          const QVariantList &values)
{
    Q_ASSERT(columns.size() == values.size());
    sqlite3_reset(statement); // every parameter is bound again below
    for (int i = 0; i < values.size(); ++i) {
        if (bindValue(statement, i + 1, values.at(i)) != SQLITE_OK)
            return fail(QStringLiteral("bind ") + columns.at(i));
    }
    if (sqlite3_step(statement) != SQLITE_DONE)
        return fail(QStringLiteral("insert into ") + table);
    return true;
}

bool DatabaseWriter::insert(const QString &table, const QVariantMap &row)
{
    return insert(table, row.keys(), row.values());
}

bool DatabaseWriter::fail(const QString &what)
{
    m_error = what;
    if (m_db)
        m_error += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

} // namespace schema
