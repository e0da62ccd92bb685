// Opening, positioning, field access, filters, finds, clones and the
// table-type Seek of the recordset; writes are in RecordsetWrite.cpp.
#include "platform/db/Recordset.h"

#include <QSqlIndex>
#include <algorithm>

#include "platform/db/RecordsetStore.h"

namespace platform {

namespace {

// What a text read through openPrepared gives at every run on one
// connection: its native form and its fields, worked out at its first run
// there (a text is read once per item of a large project).
struct TextePrepare {
    // Held weakly, so a cached text does not keep its connection open. Once that connection is
    // gone, lock() gives null, which differs from the open db that openPrepared has checked, and
    // the entry is worked out again.
    std::weak_ptr<JetDatabase> db;
    QString nativeSql;
    QList<FieldInfo> fields;
    QHash<QString, int> byName;
};

// Keyed by the text alone, with one entry per text. A text run in turn on two connections is
// therefore worked out again at each switch.
QHash<QString, TextePrepare> &textesPrepares()
{
    static QHash<QString, TextePrepare> textes;
    return textes;
}

// Trims first, then strips one enclosing pair: " [Ma Table] " gives "Ma Table". The result must
// still go through quoteIdentifier before it enters a statement.
QString unbracketed(const QString &name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2);
    return t;
}

// Above this many rows, finds narrow the rows to test through equality keys.
constexpr int kIndexedFindRows = 64;

} // namespace

// ---- Private: visibility and position ----

bool Recordset::Private::visible(int row) const
{
    // Deleted records stay in the list with a flag, so the row numbers held as positions,
    // bookmarks and find candidates do not shift. Code that walks s->rows has to skip them through
    // this method.
    const Row &r = s->rows[row];
    if (r.deleted)
        return false;
    if (!filter)
        return true;
    return filter->matches([&r](int f) { return r.values.value(f); });
}

// Caches the answer for bof() and eof(), which callers ask at each row. Anything that changes the
// rows must increment the store's version, or this recordset and its clones keep a stale answer.
bool Recordset::Private::anyVisible()
{
    if (visibleVersion != s->version) {
        hasVisible = nextVisible(0) < s->rows.size();
        visibleVersion = s->version;
    }
    return hasVisible;
}

// Returns the row count when nothing is left, which is the EOF position. A negative `from` starts
// at row 0, so stepping on from BOF lands on the first visible record.
int Recordset::Private::nextVisible(int from) const
{
    for (int r = std::max(0, from); r < s->rows.size(); ++r)
        if (visible(r))
            return r;
    return int(s->rows.size());
}

// Mirror of nextVisible: -1 is the BOF position, and a `from` beyond the end starts at the last
// row.
int Recordset::Private::prevVisible(int from) const
{
    for (int r = std::min(from, int(s->rows.size()) - 1); r >= 0; --r)
        if (visible(r))
            return r;
    return -1;
}

// The single way to change the position here. It also forgets how far each field was read in
// chunks, so the next sequential getChunk starts again at byte 0, even when the position is set to
// the same row.
void Recordset::Private::setPos(int p)
{
    pos = p;
    chunkOffsets.clear();
}

// ---- opening ----

Recordset::Recordset() : d(std::make_unique<Private>()) {}

// Defined here rather than in the header because unique_ptr needs the complete Private type to
// destroy it.
Recordset::~Recordset() = default;

RecordsetPtr Recordset::open(const DatabasePtr &db, const QString &source, bool commandText, CursorType cursor,
                             LockType lock, const QVariantList &values)
{
    if (!db || !db->isOpen())
        throwClosed();
    auto s = std::make_shared<Store>();
    s->db = db;
    s->source = source;
    s->commandText = commandText;
    s->cursor = cursor;
    s->lock = lock;
    // A table name becomes a SELECT * over the quoted name, so the steps below handle one kind of
    // text.
    QString sql = commandText ? db->nativeSql(source)
                              : QStringLiteral("SELECT * FROM ") + quoteIdentifier(unbracketed(source), db->driver());
    // Only an optimistic recordset looks for a table to write to. When singleTableOf finds none,
    // the table stays empty and no key is chosen. The key must be chosen before hiddenSelect() is
    // asked for its columns.
    if (lock == LockType::Optimistic) {
        s->table = commandText ? singleTableOf(sql) : unbracketed(source);
        if (!s->table.isEmpty())
            s->chooseKey();
    }
    const QString hidden = s->hiddenSelect();
    if (!hidden.isEmpty()) {
        // The hidden columns go straight after the SELECT keyword, ahead of the caller's own: with
        // a hidden list h, "SELECT a FROM t" becomes "SELECT h, a FROM t".
        const qsizetype at = afterSelectKeyword(sql);
        sql = sql.left(at) + QLatin1Char(' ') + hidden + QLatin1Char(',') + sql.mid(at);
    }
    s->selectSql = sql;
    // Text and values are kept because requery() runs the same statement again. Only a statement
    // with values goes through the prepared ones.
    s->selectValues = values;
    s->selectCached = !values.isEmpty();
    s->rows = s->readRows(sql, values, true, s->selectCached);
    RecordsetPtr rs(new Recordset);
    rs->d->s = s;
    rs->d->setPos(rs->d->nextVisible(0));
    return rs;
}

RecordsetPtr Recordset::openPrepared(const DatabasePtr &db, const QString &sql, const QVariantList &values)
{
    if (!db || !db->isOpen())
        throwClosed();
    auto s = std::make_shared<Store>();
    s->db = db;
    s->source = sql;
    s->cursor = CursorType::ForwardOnly;
    s->selectValues = values;
    s->selectCached = true;
    TextePrepare &texte = textesPrepares()[sql];
    // On a repeat run the fields come from the cache and readRows is told not to read them again;
    // only the rows are new.
    if (texte.db.lock() == db) {
        s->selectSql = texte.nativeSql;
        s->fields = texte.fields;
        s->byName = texte.byName;
        s->rows = s->readRows(s->selectSql, values, false, true);
    } else {
        s->selectSql = db->nativeSql(sql);
        s->rows = s->readRows(s->selectSql, values, true, true);
        // Stored after the read has succeeded. If readRows throws, the entry still does not match
        // this connection, and the next call works everything out afresh.
        texte = TextePrepare{db, s->selectSql, s->fields, s->byName};
    }
    RecordsetPtr rs(new Recordset);
    rs->d->s = s;
    rs->d->setPos(rs->d->nextVisible(0));
    return rs;
}

RecordsetPtr Recordset::openTable(const DatabasePtr &db, const QString &table, bool readOnly)
{
    if (!db || !db->isOpen())
        throwClosed();
    auto s = std::make_shared<Store>();
    s->db = db;
    s->source = table;
    s->commandText = false;
    s->tableType = true;
    s->lock = readOnly ? LockType::ReadOnly : LockType::Optimistic;
    s->table = unbracketed(table);
    // The key has to be known before moveFirst(), because both the select list and the ORDER BY of
    // the first read depend on it.
    s->chooseKey();
    RecordsetPtr rs(new Recordset);
    rs->d->s = s;
    rs->moveFirst(); // reads the fields and the first record
    return rs;
}

RecordsetPtr Recordset::fromRows(const QStringList &fieldNames, const QList<QVariantList> &rows)
{
    auto s = std::make_shared<Store>();
    s->commandText = false;
    s->cursor = CursorType::Static;
    for (const QString &name : fieldNames) {
        // The size before the append is the index of the new field. Names are stored in lower
        // case, as fieldIndex() looks them up; of two names equal without case, the later one
        // wins.
        s->byName.insert(name.toLower(), int(s->fields.size()));
        s->fields << FieldInfo{name, FieldUnknown, 0, false};
    }
    for (const QVariantList &values : rows) {
        Row r;
        // value(i) gives a null QVariant past the end, so a short row is padded with Nulls. Values
        // beyond the field names are dropped.
        for (int i = 0; i < fieldNames.size(); ++i)
            r.values << values.value(i);
        s->rows << r;
    }
    RecordsetPtr rs(new Recordset);
    rs->d->s = s;
    rs->d->setPos(rs->d->nextVisible(0));
    return rs;
}

// Drops a pending edit without writing it. The store is kept, so source(), database() and table()
// still answer afterwards, while moves and value reads throw.
void Recordset::close()
{
    d->closed = true;
    d->mode = EditMode::None;
    d->buffer.clear();
}

bool Recordset::isOpen() const
{
    return !d->closed;
}

QString Recordset::source() const
{
    return d->s->source;
}

DatabasePtr Recordset::database() const
{
    return d->s->db;
}

bool Recordset::isTableType() const
{
    return d->s->tableType;
}

bool Recordset::isUpdatable() const
{
    return d->s->updatable();
}

QString Recordset::table() const
{
    return d->s->table;
}

CursorType Recordset::cursorType() const
{
    return d->s->cursor;
}

// ---- position ----

void Recordset::settle()
{
    // Callers run this before they touch the position. If update() throws, the move does not
    // happen and the current record stays where it was.
    if (d->closed)
        throwClosed();
    if (d->mode != EditMode::None)
        update();
}

int Recordset::checkedField(int index) const
{
    if (d->closed)
        throwClosed();
    if (index < 0 || index >= fieldCount())
        throwFieldNotFound();
    return index;
}

namespace {

// The key columns follow the index columns to settle ties, so records with equal index values come
// in a repeatable order. DESC goes on each column, not just the last, which makes the descending
// order the exact reverse: index column a with a rowid key gives a DESC, rowid DESC.
QString orderClause(const Recordset::Store &s, bool descending)
{
    QStringList cols = s.indexColumns;
    if (s.keyKind == KeyKind::Rowid)
        cols << QStringLiteral("rowid");
    else if (s.keyKind == KeyKind::PrimaryKey)
        cols << s.keyColumns;
    QStringList parts;
    for (const QString &c : cols)
        parts << quoteIdentifier(c, s.driver()) + (descending ? QStringLiteral(" DESC") : QString());
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

QString tableSelect(const Recordset::Store &s)
{
    const QString hidden = s.hiddenSelect();
    return QStringLiteral("SELECT ") + (hidden.isEmpty() ? QString() : hidden + QStringLiteral(", ")) +
           QStringLiteral("* FROM ") + quoteIdentifier(s.table, s.driver());
}

// Only SQLite gets a LIMIT. Other drivers may return more rows, so fetchEdge and seek cut the
// result to one themselves.
QString limitOne(const Recordset::Store &s)
{
    return s.driver() == DriverKind::Sqlite ? QStringLiteral(" LIMIT 1") : QString();
}

// Table-type: the first (or last) record in index order alone.
void fetchEdge(Recordset::Store &s, bool last)
{
    QList<Row> rows = s.readRows(tableSelect(s) + orderClause(s, last) + limitOne(s), {}, s.fields.isEmpty());
    if (rows.size() > 1)
        rows = rows.mid(0, 1);
    s.rows = rows;
    // One record read means the rest is still unread. No record means the table is empty, so there
    // is nothing more to read and the next moves can use memory.
    s.complete = s.rows.isEmpty();
    ++s.version;
}

} // namespace

bool Recordset::bof() const
{
    if (d->closed)
        throwClosed();
    // A record being added has no row yet, so the position says nothing about it.
    if (d->mode == EditMode::Adding) // the new record is current
        return false;
    return d->pos < 0 || !d->anyVisible();
}

bool Recordset::eof() const
{
    if (d->closed)
        throwClosed();
    if (d->mode == EditMode::Adding)
        return false;
    // With no visible record at all, both bof() and eof() are true, whatever the position.
    return d->pos >= d->s->rows.size() || !d->anyVisible();
}

void Recordset::moveFirst()
{
    settle();
    // Until all the rows are in memory, the first record is fetched alone. Position 0 then means
    // that record, or EOF when the table is empty.
    if (d->s->tableType && !d->s->complete) {
        fetchEdge(*d->s, false);
        d->setPos(0);
        return;
    }
    d->setPos(d->nextVisible(0));
}

void Recordset::moveLast()
{
    settle();
    if (d->s->tableType && !d->s->complete) {
        fetchEdge(*d->s, true);
        // An empty table leaves the position at BOF here, where moveFirst() leaves it at EOF.
        d->setPos(d->s->rows.isEmpty() ? -1 : 0);
        return;
    }
    d->setPos(d->prevVisible(int(d->s->rows.size()) - 1));
}

namespace {

// Table-type: all rows in index order, the current record kept current.
void ensureComplete(Recordset::Store &s, Recordset::Private &p)
{
    if (s.complete)
        return;
    // The position indexes the old list, often a single record, so the key must be copied before
    // the rows are replaced. After moveLast() on 500 records, position 0 of one row becomes row
    // 499 of the full list, found again by its key.
    const bool hadCurrent = p.pos >= 0 && p.pos < s.rows.size();
    const QVector<QVariant> key = hadCurrent ? s.rows[p.pos].key : QVector<QVariant>();
    const bool before = p.pos < 0;
    s.rows = s.readRows(tableSelect(s) + orderClause(s, false), {}, s.fields.isEmpty());
    s.complete = true;
    ++s.version;
    // The fallback when there was no current record or its key is no longer found: BOF stays BOF,
    // anything else becomes EOF.
    int pos = before ? -1 : int(s.rows.size());
    if (hadCurrent) {
        for (int r = 0; r < s.rows.size(); ++r) {
            if (s.rows[r].key == key) {
                pos = r;
                break;
            }
        }
    }
    p.setPos(pos);
}

} // namespace

void Recordset::moveNext()
{
    settle();
    // Must come before the end test: with only one record in memory, the row count says nothing
    // about where the table ends.
    if (d->s->tableType)
        ensureComplete(*d->s, *d);
    // Stepping off the last record reaches EOF without an error; the next call throws.
    if (d->pos >= d->s->rows.size())
        throwNoCurrent();
    d->setPos(d->nextVisible(d->pos + 1));
}

void Recordset::movePrevious()
{
    settle();
    if (d->s->tableType)
        ensureComplete(*d->s, *d);
    if (d->pos < 0)
        throwNoCurrent();
    d->setPos(d->prevVisible(d->pos - 1));
}

int Recordset::recordCount() const
{
    if (d->closed)
        throwClosed();
    // The rows in memory are at most the one record fetched so far, so the database counts them.
    // Once all rows are read, they are counted through visible().
    if (d->s->tableType && !d->s->complete) {
        QSqlQuery q =
            d->s->db->runNative(QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(d->s->table, d->s->driver()));
        const int n = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        return n;
    }
    int n = 0;
    for (int r = 0; r < d->s->rows.size(); ++r)
        n += d->visible(r) ? 1 : 0;
    return n;
}

QVariant Recordset::bookmark() const
{
    if (d->pos < 0 || d->pos >= d->s->rows.size())
        return {};
    // A bookmark is the row number in the store, so clones over the same rows can exchange them.
    // It loses its meaning when the rows are read again.
    return d->pos;
}

void Recordset::setBookmark(const QVariant &bookmark)
{
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    // Checked before the pending edit is written, so a bad bookmark leaves the edit pending. A row
    // that the filter hides is accepted; a deleted one is not.
    if (!ok || row < 0 || row >= d->s->rows.size() || d->s->rows[row].deleted)
        throw DbException(qint32(0x800A0BB9), QStringLiteral("Not a valid bookmark."));
    if (d->mode != EditMode::None)
        update();
    d->setPos(row);
}

void Recordset::requery()
{
    if (d->closed)
        throwClosed();
    // Discards the pending edit first; otherwise settle() inside moveFirst() would write it.
    d->mode = EditMode::None;
    Store &s = *d->s;
    if (s.tableType) {
        s.complete = false;
        moveFirst();
        return;
    }
    // Rows built by fromRows() have no database to read again, so only the position is reset.
    if (!s.db)
        return d->setPos(d->nextVisible(0));
    s.rows = s.readRows(s.selectSql, s.selectValues, false, s.selectCached);
    // The find indexes hold row numbers of the old list and must go with it. The new version makes
    // clones, which share these rows, work out their visibility again.
    s.findIndexes.clear();
    ++s.version;
    d->setPos(d->nextVisible(0));
}

// ---- fields ----

int Recordset::fieldCount() const
{
    return int(d->s->fields.size());
}

FieldInfo Recordset::fieldInfo(int index) const
{
    return d->s->fields.value(index);
}

QString Recordset::fieldName(int index) const
{
    return d->s->fields.value(index).name;
}

int Recordset::fieldIndex(const QString &name) const
{
    // Callers name the same few fields row after row, each in its own
    // spelling: the lower-case key of each spelling is kept (per thread, as
    // recordsets are used), so a lookup allocates nothing.
    thread_local QHash<QString, QString> keys;
    auto it = keys.constFind(name);
    if (it == keys.cend()) {
        // Bounds the cache: at 4096 spellings it is emptied whole and fills again. Clearing comes
        // before the insert so that the iterator used below stays valid.
        if (keys.size() >= 4096)
            keys.clear();
        it = keys.insert(name, name.toLower());
    }
    return d->s->byName.value(*it, -1);
}

Field Recordset::field(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throwFieldNotFound(name);
    return Field(shared_from_this(), i);
}

Field Recordset::field(int index)
{
    return Field(shared_from_this(), checkedField(index));
}

QVariant Recordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throwFieldNotFound(name);
    return value(i);
}

QVariant Recordset::value(int index) const
{
    checkedField(index);
    // During an edit the pending values are read, not the stored ones. This comes before the
    // position test because a record being added can be read without a current row.
    if (d->mode != EditMode::None)
        return d->buffer[index];
    if (d->pos < 0 || d->pos >= d->s->rows.size())
        throwNoCurrent();
    return d->s->rows[d->pos].values[index];
}

EditMode Recordset::editMode() const
{
    return d->mode;
}

// ---- filters and finds ----

namespace {

// Field names are resolved to indexes while parsing, so an unknown field fails here and not at the
// first row tested. On failure this throws, which is why callers dereference the result directly.
std::optional<RecordCriteria> parseCriteria(const Recordset &rs, const QString &text)
{
    QString error;
    auto c = RecordCriteria::parse(
        text, [&rs](const QString &name) { return rs.fieldIndex(name); }, &error);
    if (!c)
        throw DbException(qint32(0x800A0BB9), error);
    return c;
}

// The first visible row from `start` (inclusive) in the direction that
// matches, or -1. Large recordsets test only the rows the equality terms allow.
int search(Recordset::Store &s, const Recordset::Private &p, const RecordCriteria &c, int start, bool forward)
{
    auto test = [&](int r) {
        return r >= 0 && r < s.rows.size() && p.visible(r) &&
               c.matches([&](int f) { return s.rows[r].values.value(f); });
    };
    const auto equalities = c.requiredEqualities();
    // Plain scan when no equality term can narrow the rows, when there are fewer than 64 of them,
    // or for table-type recordsets. From 64 rows on, the equality indexes are used.
    if (equalities.isEmpty() || s.rows.size() < kIndexedFindRows || s.tableType) {
        if (forward) {
            for (int r = std::max(0, start); r < s.rows.size(); ++r)
                if (test(r))
                    return r;
        } else {
            for (int r = std::min(start, int(s.rows.size()) - 1); r >= 0; --r)
                if (test(r))
                    return r;
        }
        return -1;
    }
    // The narrowest equality term gives the candidates.
    const QVector<int> *best = nullptr;
    // Rows that an index lists under `always` are candidates whatever key is sought, so they count
    // towards the size of a term. A term with 3 keyed rows and 50 such rows loses to one with 20
    // and none.
    const QVector<int> *bestAlways = nullptr;
    static const QVector<int> none;
    for (const auto &[field, value] : equalities) {
        const FindIndex &idx = s.findIndex(field);
        const auto it = idx.byKey.constFind(equalityKey(value));
        const QVector<int> &list = it == idx.byKey.cend() ? none : *it;
        if (!best || list.size() + idx.always.size() < best->size() + bestAlways->size()) {
            best = &list;
            bestAlways = &idx.always;
        }
    }
    // Candidates are only a superset of the matches: each still goes through test(), which applies
    // the filter, the deleted flag and the whole criteria. They must be in ascending order for the
    // binary searches below, hence the sort after merging two lists.
    QVector<int> candidates = *best;
    if (!bestAlways->isEmpty()) {
        candidates += *bestAlways;
        std::sort(candidates.begin(), candidates.end());
    }
    if (forward) {
        for (auto it = std::lower_bound(candidates.cbegin(), candidates.cend(), start); it != candidates.cend(); ++it)
            if (test(*it))
                return *it;
    } else {
        // upper_bound gives the first candidate beyond `start`, so stepping back once lands on
        // `start` itself or the nearest one before it. With candidates 2, 5, 9 and start 5, rows 5
        // and then 2 are tested.
        auto it = std::upper_bound(candidates.cbegin(), candidates.cend(), start);
        while (it != candidates.cbegin()) {
            --it;
            if (test(*it))
                return *it;
        }
    }
    return -1;
}

} // namespace

void Recordset::setFilter(const QString &criteria)
{
    settle();
    if (d->s->tableType)
        ensureComplete(*d->s, *d);
    if (criteria.trimmed().isEmpty()) {
        d->filter.reset();
        d->filterText.clear();
    } else {
        // A parse error throws before either member changes, so the previous filter stays in
        // force.
        d->filter = parseCriteria(*this, criteria);
        d->filterText = criteria;
    }
    // The rows have not changed but their visibility has, so the cached answer of anyVisible() is
    // invalidated by a version number that the store's counter does not reach.
    d->visibleVersion = ~quint64(0);
    d->setPos(d->nextVisible(0));
}

QString Recordset::filter() const
{
    return d->filterText;
}

bool Recordset::find(const QString &criteria, int skip, bool forward)
{
    settle();
    if (d->s->tableType)
        ensureComplete(*d->s, *d);
    const RecordCriteria c = *parseCriteria(*this, criteria);
    const int n = int(d->s->rows.size());
    // With skip 0 the current record itself is tested. With 5 rows, position 2 and skip 1, the
    // search starts at row 3 forwards or row 1 backwards. BOF counts as row 0 forwards, EOF as the
    // last row backwards.
    const int start = forward ? std::max(d->pos, 0) + skip : std::min(d->pos, n - 1) - skip;
    const int found = search(*d->s, *d, c, start, forward);
    d->setPos(found >= 0 ? found : (forward ? n : -1));
    return found >= 0;
}

namespace {

enum class FindFrom { First, Last, Next, Previous };

bool daoFind(Recordset &rs, Recordset::Store &s, Recordset::Private &p, const QString &criteria, FindFrom from)
{
    if (p.closed)
        throwClosed();
    if (p.mode != EditMode::None)
        rs.update();
    if (s.tableType)
        ensureComplete(s, p);
    const RecordCriteria c = *parseCriteria(rs, criteria);
    const int last = int(s.rows.size()) - 1;
    // Unlike find(), next and previous leave out the current record. With 5 rows, findNext from
    // BOF (-1) starts at 0, and findPrevious from EOF (5) starts at 4. From row 0, findPrevious
    // starts at -1 and finds nothing.
    const int start = from == FindFrom::First  ? 0
                      : from == FindFrom::Last ? last
                      : from == FindFrom::Next ? p.pos + 1
                                               : std::min(p.pos, last + 1) - 1;
    const bool forward = from == FindFrom::First || from == FindFrom::Next;
    const int found = search(s, p, c, start, forward);
    p.noMatch = found < 0;
    if (found >= 0)
        p.setPos(found);
    return found >= 0;
}

} // namespace

bool Recordset::findFirst(const QString &criteria)
{
    return daoFind(*this, *d->s, *d, criteria, FindFrom::First);
}

bool Recordset::findLast(const QString &criteria)
{
    return daoFind(*this, *d->s, *d, criteria, FindFrom::Last);
}

bool Recordset::findNext(const QString &criteria)
{
    return daoFind(*this, *d->s, *d, criteria, FindFrom::Next);
}

bool Recordset::findPrevious(const QString &criteria)
{
    return daoFind(*this, *d->s, *d, criteria, FindFrom::Previous);
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

// ---- table-type index and Seek ----

namespace {

// Looks for a real index by name, without case, and then uses the database's own spelling.
// "PrimaryKey" falls back to the table definition, because SQLite lists no index for an INTEGER
// PRIMARY KEY. An empty list means that there is no such index.
QStringList sqliteIndexColumns(JetDatabase &db, const QString &table, const QString &indexName)
{
    QStringList cols;
    QSqlQuery list =
        db.runNative(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdentifier(table, DriverKind::Sqlite)));
    QString found;
    while (list.next())
        if (list.value(1).toString().compare(indexName, Qt::CaseInsensitive) == 0)
            found = list.value(1).toString();
    list.finish();
    if (!found.isEmpty()) {
        QSqlQuery info =
            db.runNative(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(found, DriverKind::Sqlite)));
        while (info.next())
            cols << info.value(2).toString();
        info.finish();
        return cols;
    }
    if (indexName.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) {
        QSqlQuery info =
            db.runNative(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table, DriverKind::Sqlite)));
        // Column 5 of table_info is the 1-based place of a column in the primary key, 0 for the
        // others. The map sorts by it, so a key declared as (b, a) gives b, a even when the table
        // lists a first.
        QMap<int, QString> byOrder;
        while (info.next())
            if (info.value(5).toInt() > 0)
                byOrder.insert(info.value(5).toInt(), info.value(1).toString());
        info.finish();
        cols = byOrder.values();
    }
    return cols;
}

} // namespace

void Recordset::setIndex(const QString &indexName)
{
    Store &s = *d->s;
    if (!s.tableType)
        throw DbException(qint32(0x800A0CB3), QStringLiteral("Operation is not supported for this type of object."));
    QStringList cols;
    if (s.db->isDesktop()) {
        cols = sqliteIndexColumns(*s.db, s.table, indexName);
    } else if (indexName.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) {
        const QSqlIndex pk = s.db->sqlDatabase().primaryIndex(s.table);
        for (int i = 0; i < pk.count(); ++i)
            cols << pk.fieldName(i);
    }
    if (cols.isEmpty())
        throw DbException(EngineFailure, QStringLiteral("'%1' is not an index in this table.").arg(indexName));
    // An unknown index has already thrown by now, leaving the edit pending. The edit is cancelled
    // here because moveFirst() below would otherwise write it.
    if (d->mode != EditMode::None)
        cancelUpdate();
    s.indexName = indexName;
    s.indexColumns = cols;
    // The rows in memory follow the old index order, so they count as unread, and moveFirst()
    // fetches the first record in the new order.
    s.complete = false;
    moveFirst();
}

QString Recordset::index() const
{
    return d->s->indexName;
}

QStringList Recordset::indexColumns() const
{
    return d->s->indexColumns;
}

bool Recordset::seek(const QString &comparison, const QVariantList &keys)
{
    if (d->closed)
        throwClosed();
    Store &s = *d->s;
    if (!s.tableType)
        throw DbException(qint32(0x800A0CB3), QStringLiteral("Operation is not supported for this type of object."));
    if (s.indexColumns.isEmpty())
        throw DbException(EngineFailure, QStringLiteral("Operation invalid without a current index."));
    static const QStringList ops = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                                    QStringLiteral("<="), QStringLiteral("<")};
    const QString op = comparison.trimmed();
    if (!ops.contains(op) || keys.isEmpty() || keys.size() > s.indexColumns.size())
        throw DbException(qint32(0x800A0BB9), QStringLiteral("Invalid argument."));
    // A Seek abandons a pending edit, where the moves and finds write it.
    if (d->mode != EditMode::None)
        cancelUpdate();
    // The field types are needed below to convert the keys for binding, and the SELECT of the Seek
    // does not read them.
    if (s.fields.isEmpty())
        fetchEdge(s, false);

    QStringList cols;
    QVariantList values;
    for (int i = 0; i < keys.size(); ++i) {
        cols << quoteIdentifier(s.indexColumns[i], s.driver());
        const int f = fieldIndex(s.indexColumns[i]);
        values << (f >= 0 ? s.bindable(keys[i], s.fields[f]) : keys[i]);
    }
    // "=" gives one test per column: a = ? AND b = ?. An ordering comparison on several columns
    // compares them as one row, (a, b) >= (?, ?), so b decides only where a is equal; separate
    // tests on a and b would lose records.
    QString where;
    if (op == QLatin1String("=")) {
        where = cols.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?");
    } else if (cols.size() == 1) {
        where = cols[0] + QLatin1Char(' ') + op + QStringLiteral(" ?");
    } else {
        QStringList marks(cols.size(), QStringLiteral("?"));
        where = QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QStringLiteral(") ") + op + QStringLiteral(" (") +
                marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // For "<" and "<=" the nearest record is the last one below the key, so the order is reversed
    // and the first row of the result is the one wanted.
    const bool descending = op.startsWith(QLatin1Char('<'));
    QList<Row> rows =
        s.readRows(tableSelect(s) + QStringLiteral(" WHERE ") + where + orderClause(s, descending) + limitOne(s),
                   values, false, true);
    if (rows.size() > 1)
        rows = rows.mid(0, 1);
    s.rows = rows;
    // Only the found record is in memory. The next moveNext() or movePrevious() reads the whole
    // table and finds this record again by its key. Without a match, position 0 of an empty list
    // reads as both BOF and EOF.
    s.complete = false;
    ++s.version;
    d->noMatch = rows.isEmpty();
    d->setPos(0);
    return !d->noMatch;
}

// ---- clones ----

RecordsetPtr Recordset::clone()
{
    if (d->closed)
        throwClosed();
    // A table-type clone gets a store of its own, since each Seek replaces the rows and would move
    // the other recordset. The index is set again by name, which puts the clone on its first
    // record.
    if (d->s->tableType) {
        RecordsetPtr rs = openTable(d->s->db, d->s->table, d->s->lock == LockType::ReadOnly);
        if (!d->s->indexName.isEmpty())
            rs->setIndex(d->s->indexName);
        return rs;
    }
    RecordsetPtr rs(new Recordset);
    // Shares the store, so rows, edits written to them and find indexes are common, while
    // position, filter and pending edit belong to each recordset.
    rs->d->s = d->s;
    rs->d->setPos(rs->d->nextVisible(0));
    return rs;
}

// ---- reading chunks ----

qsizetype Recordset::actualSize(int field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return v.toString().size();
}

QByteArray Recordset::getChunk(int field, qsizetype offset, qsizetype count) const
{
    const QVariant v = value(field);
    if (v.isNull() || offset < 0 || count <= 0)
        return {};
    // Text is cut as UTF-8 bytes, while actualSize() counts its characters: "é" has size 1 but
    // gives 2 bytes. Read until an empty chunk comes back rather than up to actualSize().
    const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    return offset >= bytes.size() ? QByteArray() : bytes.mid(offset, count);
}

QByteArray Recordset::getChunk(int field, qsizetype count)
{
    // The offset is kept per field and advances by the bytes really returned. A 10-byte value read
    // 4 at a time gives 4, 4, 2 and then nothing until the position is set again.
    qsizetype &offset = d->chunkOffsets[field];
    const QByteArray chunk = getChunk(field, offset, count);
    offset += chunk.size();
    return chunk;
}

// ---- Field ----

QString Field::name() const
{
    return m_rs->fieldName(m_index);
}

int Field::type() const
{
    return m_rs->fieldInfo(m_index).type;
}

QVariant Field::value() const
{
    return m_rs->value(m_index);
}

void Field::setValue(const QVariant &value)
{
    m_rs->setValue(m_index, value);
}

qsizetype Field::actualSize() const
{
    return m_rs->actualSize(m_index);
}

QByteArray Field::getChunk(qsizetype offset, qsizetype count) const
{
    return m_rs->getChunk(m_index, offset, count);
}

QByteArray Field::getChunk(qsizetype count)
{
    return m_rs->getChunk(m_index, count);
}

void Field::appendChunk(const QByteArray &data)
{
    m_rs->appendChunk(m_index, data);
}

} // namespace platform
