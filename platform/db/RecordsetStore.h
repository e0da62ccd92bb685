// Internal to the recordset: the rows a query recordset and its clones share,
// the per-recordset state, and the SQL helpers of reading and writing back.
// Only Recordset.cpp, RecordsetWrite.cpp and RecordsetStore.cpp include it.
#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QVector>
#include <optional>

#include "platform/db/RecordCriteria.h"
#include "platform/db/Recordset.h"

namespace platform {

struct Row {
    QVector<QVariant> values;
    QVector<QVariant> key; // rowid, or primary-key values, as read
    bool deleted = false;
};

// Rows by the equality key of one field, for finds on large recordsets.
struct FindIndex {
    QHash<QString, QVector<int>> byKey; // ascending row numbers
    QVector<int> always;                // rows whose value has no key (dates)
};

enum class KeyKind { None, Rowid, PrimaryKey, AllColumns };

struct Recordset::Store {
    DatabasePtr db;
    QString source;
    bool commandText = true;
    CursorType cursor = CursorType::Keyset;
    LockType lock = LockType::ReadOnly;
    bool closed = false;

    QString table; // write-back table; empty when not updatable
    KeyKind keyKind = KeyKind::None;
    QStringList keyColumns; // PrimaryKey: the key's columns
    int hidden = 0;         // leading key columns of each read, not fields
    QString selectSql;      // the native statement that fills `rows`
    QVariantList selectValues; // its "?" values (openPrepared)
    bool selectCached = false; // run through the prepared statements

    QList<FieldInfo> fields;
    QHash<QString, int> byName; // lower-case name -> field
    QList<Row> rows;
    quint64 version = 0; // raised at every change of `rows`
    QHash<int, FindIndex> findIndexes;

    // Table-type recordsets.
    bool tableType = false;
    QString indexName;
    QStringList indexColumns;
    bool complete = false; // rows hold the whole table in index order

    DriverKind driver() const { return db ? db->driver() : DriverKind::Sqlite; }
    bool updatable() const { return !table.isEmpty() && lock == LockType::Optimistic; }

    // How rows of `table` are named for writes: rowid on desktop files, else
    // the primary key, else all columns. Sets keyKind, keyColumns, hidden.
    void chooseKey();
    // Select list of the hidden key columns ("rowid AS nox_key0_").
    QString hiddenSelect() const;
    // Runs `sql` (already native) with values and reads its rows; the first
    // read also sets `fields`.
    // `cached`: through the connection's prepared statements (seeks, rereads).
    QList<Row> readRows(const QString &sql, const QVariantList &values, bool setFields, bool cached = false);
    void setFieldsFrom(QSqlQuery &q);
    // A value as read, in the type the field's declared type gives.
    QVariant normalized(const QVariant &raw, const FieldInfo &f) const;
    // A value as it is bound for the field's column.
    QVariant bindable(const QVariant &value, const FieldInfo &f) const;
    // WHERE clause and values that name the row by its key.
    QString keyWhere(const Row &row, QVariantList *values) const;

    void rowChanged(int row, const QVector<QVariant> &oldValues);
    void rowAppended(int row);
    const FindIndex &findIndex(int field);
};

struct Recordset::Private {
    std::shared_ptr<Store> s;
    int pos = 0; // -1 before the first row, rows.size() after the last
    std::optional<RecordCriteria> filter;
    QString filterText;
    EditMode mode = EditMode::None;
    QVector<QVariant> buffer;
    QVector<bool> dirty;
    QVector<bool> chunkStarted;
    QHash<int, qsizetype> chunkOffsets;
    bool noMatch = false;
    bool closed = false;
    quint64 visibleVersion = ~quint64(0);
    bool hasVisible = false;

    bool visible(int row) const;
    bool anyVisible();
    int nextVisible(int from) const; // first visible >= from, or rows.size()
    int prevVisible(int from) const; // last visible <= from, or -1
    void setPos(int p);
};

[[noreturn]] void throwClosed();
[[noreturn]] void throwNoCurrent();
[[noreturn]] void throwFieldNotFound(const QString &name = {});

QString quoteIdentifier(const QString &name, DriverKind driver);
// "SELECT ... FROM one_table [alias] [WHERE ...] [ORDER BY ...]": that table;
// empty for joins, lists of tables, DISTINCT, GROUP BY, UNION and the rest.
QString singleTableOf(const QString &sql);
// Index just after the statement's leading SELECT keyword, or -1.
qsizetype afterSelectKeyword(const QString &sql);

} // namespace platform
