// Direct writer on one database file; see DatabaseWriter.h.
#include "datalayer/schema/DatabaseWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

namespace schema {

// Closing is explicit so that the order in close() also holds here: statements first, then the
// connection. A transaction still open at this point is not committed; SQLite drops it with the
// connection.
DatabaseWriter::~DatabaseWriter()
{
    close();
}

bool DatabaseWriter::open(const QString &path, bool create)
{
    // A writer can be reused on another file. Numbers handed out by prepareInsert for the previous
    // file end here.
    close();
    m_error.clear();
    // One comparison covers both refusals: create with a file already there (true == true) and
    // plain opening with no file (false == false).
    if (create == QFile::exists(path)) {
        m_error = create ? QStringLiteral("file exists: ") + path : QStringLiteral("no such file: ") + path;
        return false;
    }
    // One connection per writer, used from one thread.
    if (!m_db.ouvrir(path, create ? platform::ConnexionSqlite::Creation : platform::ConnexionSqlite::Ecriture)) {
        m_error = QStringLiteral("open ") + path + QStringLiteral(": ") + m_db.erreur();
        return false;
    }
    m_db.delaiVerrou(5000);
    return true;
}

void DatabaseWriter::close()
{
    m_statements.clear(); // each statement is finalized before the file closes
    m_prepared.clear();
    m_db.fermer();
}

// Must run before begin(): SQLite does not change either setting inside a transaction.
bool DatabaseWriter::setBulkMode()
{
    return exec(QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;"));
}

// Transactions do not nest. A second BEGIN is refused by SQLite and gives false here.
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
    // SQLite ends the transaction by itself after some errors, and a ROLLBACK would then be an
    // error of its own. The result is not stored, so m_error keeps the text of the failure that
    // led here.
    if (m_db.enTransaction())
        m_db.executer(QByteArrayLiteral("ROLLBACK"));
}

bool DatabaseWriter::exec(const QString &sql)
{
    if (!isOpen())
        return fail(QStringLiteral("database not open"));
    if (!m_db.executer(sql)) {
        m_error = m_db.erreur();
        return false;
    }
    return true;
}

platform::RequeteSqlite *DatabaseWriter::prepared(const QString &table, const QStringList &columns)
{
    // Column order is part of the key: "T|a,b" and "T|b,a" are two statements, since values are
    // bound by position.
    const QString key = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
    if (platform::RequeteSqlite *statement = m_statements.value(key).get())
        return statement;
    QStringList quoted, marks;
    for (const QString &column : columns) {
        // Names cannot be bound as values, so they are quoted as identifiers with inner quotes
        // doubled: a"b becomes "a""b".
        quoted << QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                      QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    // Table T with columns a and b gives INSERT INTO "T" ("a","b") VALUES (?,?). The
    // three-argument arg() substitutes in one pass, so a name containing "%2" is not expanded
    // again.
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")),
                                 quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    try {
        auto statement = std::make_shared<platform::RequeteSqlite>(m_db.handle(), sql.toUtf8().constData());
        // Only a statement that prepared is cached, so a failed one is tried again on the next
        // call. The hash owns it, and the raw pointer returned stays valid until close().
        m_statements.insert(key, statement);
        return statement.get();
    } catch (const platform::DbException &) {
        fail(QStringLiteral("prepare ") + sql);
        return nullptr;
    }
}

static bool bindValue(platform::RequeteSqlite &statement, int index, const QVariant &value)
{
    // Tested before the type because a null QVariant can still carry one. In Qt 6 a QVariant
    // holding a null QString is not null itself and takes the text path below.
    if (value.isNull())
        return statement.lierNul(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return statement.lier(index, qint64(value.toBool() ? -1 : 0));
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
        return statement.lier(index, value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return statement.lier(index, value.toDouble());
    case QMetaType::QByteArray:
        return statement.lierOctets(index, value.toByteArray());
    case QMetaType::QDate:
        return statement.lierUtf8(index, value.toDate().toString(Qt::ISODate).toUtf8());
    case QMetaType::QDateTime:
        // The format is spelled out because Qt::ISODate would put a "T" between date and time.
        // Fractions of a second are dropped.
        return statement.lierUtf8(index, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
    default:
        return statement.lierUtf8(index, value.toString().toUtf8());
    }
}

bool DatabaseWriter::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    if (!isOpen())
        return fail(QStringLiteral("database not open"));
    platform::RequeteSqlite *statement = prepared(table, columns);
    return statement && step(*statement, table, columns, values);
}

// The number returned is an index into m_prepared, valid until close(). Rows added through it skip
// building and looking up the statement key.
int DatabaseWriter::prepareInsert(const QString &table, const QStringList &columns)
{
    if (!isOpen()) {
        fail(QStringLiteral("database not open"));
        return -1;
    }
    platform::RequeteSqlite *statement = prepared(table, columns);
    if (!statement)
        return -1;
    m_prepared.append({statement, table, columns});
    return int(m_prepared.size()) - 1;
}

bool DatabaseWriter::insert(int prepared, const QVariantList &values)
{
    // Callers must test for -1 before using the number: Q_ASSERT disappears from release builds.
    Q_ASSERT(prepared >= 0 && prepared < m_prepared.size());
    const Prepared &p = m_prepared.at(prepared);
    return step(*p.statement, p.table, p.columns, values);
}

bool DatabaseWriter::step(platform::RequeteSqlite &statement, const QString &table, const QStringList &columns,
                          const QVariantList &values)
{
    Q_ASSERT(columns.size() == values.size());
    for (int i = 0; i < values.size(); ++i) {
        // SQL parameters count from 1 and the list from 0, so values.at(0) goes to parameter 1.
        if (!bindValue(statement, i + 1, values.at(i)))
            return fail(QStringLiteral("bind ") + columns.at(i));
    }
    bool failed = false;
    // A false return is the normal end of an INSERT, so only the flag tells a failure from
    // success.
    if (statement.suivant(&failed))
        statement.terminer(); // an INSERT gives no row
    if (failed)
        return fail(QStringLiteral("insert into ") + table);
    return true;
}

bool DatabaseWriter::insert(const QString &table, const QVariantMap &row)
{
    // keys() and values() both follow the map's key order, so each name meets its own value, and
    // rows with the same columns share one cached statement.
    return insert(table, row.keys(), row.values());
}

// Gives back false so that callers can write "return fail(...)". The engine's text is added only
// while a connection is open to supply it.
bool DatabaseWriter::fail(const QString &what)
{
    m_error = what;
    if (isOpen())
        m_error += QStringLiteral(": ") + m_db.erreur();
    return false;
}

} // namespace schema
