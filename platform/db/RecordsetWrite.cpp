// The recordset's writes: AddNew, Edit, field assignment, Update, Delete,
// CancelUpdate and AppendChunk, written back to the recordset's one table.
#include <QSqlError>
#include <QSqlRecord>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetStore.h"

namespace platform {

namespace {

// Passes only when the store has a write-back table and optimistic locking. Each writing method
// calls it before it changes the pending record or sends a statement.
void requireUpdatable(const Recordset::Store &s)
{
    if (!s.updatable())
        throw DbException(NotUpdatable, QStringLiteral("Current Recordset does not support updating. This may be a "
                                                       "limitation of the provider, or of the selected locktype."));
}

// Reads the row named by its key again, so that defaults, autonumbers and
// the stored forms of the values show. Keeps `row` as it is when the key is
// not known or the row is gone.
void reread(Recordset::Store &s, Row &row)
{
    if (s.keyKind != KeyKind::Rowid && s.keyKind != KeyKind::PrimaryKey)
        return;
    // A null in the key would match no row in an equality test, so the query is skipped.
    for (const QVariant &k : row.key)
        if (k.isNull())
            return;
    QVariantList values;
    const QString where = s.keyWhere(row, &values);
    const QString hidden = s.hiddenSelect();
    // The star fetches the table's own columns, which may differ in number and order from the
    // recordset's. The values are therefore matched by name, and a field without a table column of
    // that name, such as an expression, keeps the value it had.
    QSqlQuery &q = s.db->runCached(QStringLiteral("SELECT ") + hidden + QStringLiteral(", * FROM ") +
                                       quoteIdentifier(s.table, s.driver()) + QStringLiteral(" WHERE ") + where,
                                   values);
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int k = 0; k < s.hidden; ++k)
            row.key[k] = q.value(k);
        for (int c = s.hidden; c < rec.count(); ++c) {
            const int f = s.byName.value(rec.fieldName(c).toLower(), -1);
            if (f >= 0)
                row.values[f] = s.normalized(q.value(c), s.fields[f]);
        }
    }
    q.finish();
}

} // namespace

void Recordset::addNew()
{
    if (d->closed)
        throwClosed();
    requireUpdatable(*d->s);
    // A pending record is written first, and if that throws, it stays pending and no new one is
    // started.
    if (d->mode != EditMode::None)
        update();
    const int n = fieldCount();
    d->mode = EditMode::Adding;
    // The new buffer is all null with nothing marked dirty. Only assigned fields reach the INSERT,
    // so the database fills in its defaults for the others.
    d->buffer = QVector<QVariant>(n);
    d->dirty = QVector<bool>(n, false);
    d->chunkStarted = QVector<bool>(n, false);
}

void Recordset::edit()
{
    if (d->closed)
        throwClosed();
    requireUpdatable(*d->s);
    // A second call keeps the pending values, and it doesn't turn a record being added into an
    // edit.
    if (d->mode != EditMode::None)
        return;
    if (d->pos < 0 || d->pos >= d->s->rows.size() || d->s->rows[d->pos].deleted)
        throwNoCurrent();
    const int n = fieldCount();
    d->mode = EditMode::Editing;
    // A copy of the row: the shared rows, which clones also see, don't change until update() has
    // succeeded.
    d->buffer = d->s->rows[d->pos].values;
    d->dirty = QVector<bool>(n, false);
    d->chunkStarted = QVector<bool>(n, false);
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throwFieldNotFound(name);
    setValue(i, value);
}

void Recordset::setValue(int index, const QVariant &value)
{
    checkedField(index);
    // Assigning to a field starts an edit of the current row by itself. It has to come before the
    // buffer is written, because edit() replaces the buffer and the dirty marks.
    if (d->mode == EditMode::None)
        edit();
    d->buffer[index] = value;
    d->dirty[index] = true;
}

void Recordset::update()
{
    if (d->closed)
        throwClosed();
    if (d->mode == EditMode::None)
        return;
    Store &s = *d->s;
    requireUpdatable(s);
    const int n = fieldCount();
    QStringList cols;
    QVariantList values;
    // Collects the assigned fields only, names and values in the same order, for both the INSERT
    // and the UPDATE below.
    for (int i = 0; i < n; ++i) {
        if (!d->dirty[i])
            continue;
        cols << quoteIdentifier(s.fields[i].name, s.driver());
        values << s.bindable(d->buffer[i], s.fields[i]);
    }
    const QString table = quoteIdentifier(s.table, s.driver());

    if (d->mode == EditMode::Adding) {
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, cols.join(QStringLiteral(", ")),
                                           QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        QSqlQuery &q = s.db->runCached(sql, values); // throws; the pending record stays
        Row row;
        for (int i = 0; i < n; ++i)
            row.values << s.normalized(d->buffer[i], s.fields[i]);
        // The new key is read while the query is still active, before finish(), and before
        // reread(), which needs the key to find the row.
        if (s.keyKind == KeyKind::Rowid) {
            row.key << q.lastInsertId();
        } else if (s.keyKind == KeyKind::PrimaryKey) {
            for (const QString &col : s.keyColumns) {
                const int f = fieldIndex(col);
                row.key << (f >= 0 ? d->buffer[f] : QVariant());
            }
            // Only a key of one column can be completed this way, as the driver reports a single
            // generated value. If the key stays null, reread() leaves the row with the values that
            // were sent.
            if (s.keyColumns.size() == 1 && row.key[0].isNull())
                row.key[0] = q.lastInsertId(); // the server's autonumber, when the driver tells it
        }
        q.finish();
        reread(s, row);
        // Appended after the reread, so rowAppended() indexes the values as the database stored
        // them.
        s.rows << row;
        const int at = int(s.rows.size()) - 1;
        s.rowAppended(at);
        d->mode = EditMode::None;
        d->setPos(at);
        return;
    }

    if (cols.isEmpty()) {
        d->mode = EditMode::None;
        return;
    }
    Row &row = s.rows[d->pos];
    QVariantList whereValues;
    // Built from the key as last read, before any value changes, since the database still knows
    // the row by its old key.
    const QString where = s.keyWhere(row, &whereValues);
    QStringList sets;
    for (const QString &c : cols)
        sets << c + QStringLiteral(" = ?");
    // The SET marks come before the WHERE marks, so the values are joined in that order. Two
    // changed columns and a rowid key make three marks, the rowid last.
    const int changed = s.db->executeCached(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where),
        values + whereValues);
    // The mode and the buffer are still untouched here, so after the exception the edit is pending
    // and can be repeated or cancelled.
    if (changed == 0)
        throw DbException(RowNotFound, QStringLiteral("Row cannot be located for updating. Some values may have "
                                                      "been changed since it was last read."));
    // Kept for rowChanged(), which needs the former values to find the index entries to remove.
    const QVector<QVariant> old = row.values;
    for (int i = 0; i < n; ++i) {
        if (!d->dirty[i])
            continue;
        row.values[i] = s.normalized(d->buffer[i], s.fields[i]);
        // A changed key moves the row: follow it.
        if (s.keyKind == KeyKind::Rowid && s.fields[i].autoIncrement)
            row.key[0] = d->buffer[i];
        if (s.keyKind == KeyKind::PrimaryKey)
            for (int k = 0; k < s.keyColumns.size(); ++k)
                if (s.keyColumns[k].compare(s.fields[i].name, Qt::CaseInsensitive) == 0)
                    row.key[k] = d->buffer[i];
    }
    // Uses the key that was just updated, and comes before rowChanged() so that the indexes are
    // built on the final values.
    reread(s, row);
    s.rowChanged(d->pos, old);
    d->mode = EditMode::None;
}

void Recordset::cancelUpdate()
{
    // Nothing has been sent to the database yet, so dropping the buffer is enough. The mode is
    // what the other methods test.
    d->mode = EditMode::None;
    d->buffer.clear();
    d->dirty.clear();
    d->chunkStarted.clear();
}

void Recordset::deleteRecord()
{
    if (d->closed)
        throwClosed();
    Store &s = *d->s;
    requireUpdatable(s);
    if (d->mode != EditMode::None)
        cancelUpdate();
    if (d->pos < 0 || d->pos >= s.rows.size() || s.rows[d->pos].deleted)
        throwNoCurrent();
    Row &row = s.rows[d->pos];
    QVariantList values;
    const QString where = s.keyWhere(row, &values);
    const int changed = s.db->executeCached(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(s.table, s.driver()), where), values);
    if (changed == 0)
        throw DbException(RowNotFound, QStringLiteral("Row cannot be located for updating. Some values may have "
                                                      "been changed since it was last read."));
    // The row is marked, not removed. Positions and the row numbers in the find indexes stay valid
    // that way, but code that walks the rows has to check the flag. The raised version tells
    // holders of a cached view that the rows have changed.
    row.deleted = true;
    ++s.version;
}

namespace {

// Whether another connection holds the desktop file's write lock: taking the
// write lock for a moment tells, without changing anything.
void probeWriteLock(JetDatabase &db)
{
    // SQLite doesn't allow a BEGIN inside an open transaction, so there is nothing to try in that
    // case.
    if (!db.isDesktop() || db.inTransaction())
        return;
    QSqlQuery q(db.sqlDatabase());
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        q.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    const DbError e = db.errorOf(q);
    if (e.isLocked())
        throw DbException(e);
}

} // namespace

void Recordset::appendChunk(int field, const QByteArray &data)
{
    checkedField(field);
    requireUpdatable(*d->s);
    probeWriteLock(*d->s->db);
    // Must come before the reference below is taken, because edit() assigns a new buffer.
    if (d->mode == EditMode::None)
        edit();
    QVariant &v = d->buffer[field];
    // The first chunk of an edit replaces the stored value and later ones extend it: a field of 10
    // bytes given chunks of 4 and 3 ends with 7. A null set in between starts the value afresh.
    if (!d->chunkStarted[field] || v.isNull()) {
        v = data;
        d->chunkStarted[field] = true;
    } else {
        QByteArray bytes = v.toByteArray();
        v = QVariant(); // one owner, so the append does not copy
        bytes.append(data);
        v = bytes;
    }
    d->dirty[field] = true;
}

} // namespace platform
