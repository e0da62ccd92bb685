// Direct writer on one database file (a raw engine connection, without Qt's
// SQL layer): runs scripts and adds rows
// through cached prepared statements inside one transaction, which is what lets
// the installation builder write thousands of rows in a fraction of a second.
// Values are bound, never pasted into SQL. Used by createDatabase, the
// installation builder and the test fixtures.
//
// Binding of QVariant values: null -> NULL; bool -> -1/0 (Jet booleans);
// integers -> INTEGER; float/double -> REAL; QByteArray -> BLOB;
// QDate -> "yyyy-MM-dd"; QDateTime -> "yyyy-MM-dd HH:mm:ss"; anything else -> its text.
#pragma once

#include "platform/db/ConnexionSqlite.h"
#include "platform/db/RequeteSqlite.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace schema {

class DatabaseWriter
{
public:
    DatabaseWriter() = default;
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter &) = delete;
    DatabaseWriter &operator=(const DatabaseWriter &) = delete;

    // Opens an existing file (create = false) or a new one (create = true,
    // refused when the file exists). False with lastError() on failure.
    bool open(const QString &path, bool create = false);
    void close();
    bool isOpen() const { return m_db.estOuverte(); }

    // For files being built from nothing (installation, fixtures): no sync to
    // disk and the rollback journal in memory. A crash leaves a file to throw
    // away, never one that looks complete.
    bool setBulkMode();

    bool begin();
    bool commit();
    void rollback();

    // Runs a script of one or more statements (no values bound).
    bool exec(const QString &sql);

    // Adds one row: `columns` and `values` in the same order.
    bool insert(const QString &table, const QStringList &columns, const QVariantList &values);

    // For bulk writing: prepares the insert of `columns` into `table` once
    // (-1 on failure), then adds rows with values in that order.
    int prepareInsert(const QString &table, const QStringList &columns);
    bool insert(int prepared, const QVariantList &values);
    // Adds one row given as column -> value.
    bool insert(const QString &table, const QVariantMap &row);

    QString lastError() const { return m_error; }

private:
    platform::RequeteSqlite *prepared(const QString &table, const QStringList &columns);
    bool step(platform::RequeteSqlite &statement, const QString &table, const QStringList &columns,
              const QVariantList &values);
    bool fail(const QString &what);

    struct Prepared {
        platform::RequeteSqlite *statement;
        QString table;
        QStringList columns;
    };

    platform::ConnexionSqlite m_db;
    QHash<QString, std::shared_ptr<platform::RequeteSqlite>> m_statements;
    QList<Prepared> m_prepared;
    QString m_error;
};

} // namespace schema
