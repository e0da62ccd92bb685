// Reading rows into a recordset's store, the conversions between stored and
// read values, and the small SQL parsing the write-back needs.
#include "platform/db/RecordsetStore.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

#include "platform/db/JetSqlRewrite.h"

namespace platform {

namespace {

// The fallback for drivers that give no declared column type. All integer widths end as FieldLong,
// which fieldValue later narrows to int only when the number fits. An unlisted type becomes
// FieldUnknown, whose values pass through fieldValue unchanged.
int typeCodeOfMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
        return FieldBoolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldLong;
    case QMetaType::Double:
        return FieldDouble;
    case QMetaType::Float:
        return FieldSingle;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldDate;
    case QMetaType::QString:
        return FieldText;
    case QMetaType::QByteArray:
        return FieldLongBinary;
    default:
        return FieldUnknown;
    }
}

// Gives the type of the typed null that bindable() binds. It has to agree with what bindable()
// sends for real values: on SQLite a boolean goes out as an integer and a date as text, elsewhere
// both keep their own type. Types not listed, memo and unknown among them, fall back to a string.
QMetaType metaOf(int t, DriverKind driver)
{
    switch (t) {
    case FieldBoolean:
        return driver == DriverKind::Sqlite ? QMetaType(QMetaType::Int) : QMetaType(QMetaType::Bool);
    case FieldByte:
    case FieldInteger:
    case FieldLong:
        return QMetaType(QMetaType::Int);
    case FieldCurrency:
    case FieldSingle:
    case FieldDouble:
        return QMetaType(QMetaType::Double);
    case FieldDate:
        return driver == DriverKind::Sqlite ? QMetaType(QMetaType::QString) : QMetaType(QMetaType::QDateTime);
    case FieldLongBinary:
        return QMetaType(QMetaType::QByteArray);
    default:
        break;
    }
    return QMetaType(QMetaType::QString);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Top-level words of a statement, literals and bracketed names as one token
// each, parenthesised parts skipped.
QStringList topLevelTokens(const QString &sql)
{
    // Example: SELECT [a b], Max(x) FROM t gives the tokens SELECT, [a b], a comma, Max, an
    // opening parenthesis, FROM and t. Quotes and brackets stay on their tokens, so a column
    // written [from] can't be taken for the keyword FROM.
    QStringList out;
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    // A doubled quote is an escaped one and doesn't end the literal: 'it''s' stays
                    // a single token.
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (depth == 0)
                out << sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            qsizetype j = sql.indexOf(QLatin1Char(']'), i);
            // An unclosed bracket takes the rest of the text as its token, and the scan ends
            // there.
            j = j < 0 ? sql.size() : j;
            if (depth == 0)
                out << sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            // Only the outermost parenthesis leaves a mark, and the closing one leaves none. The
            // mark lets singleTableOf tell FROM (SELECT ...) from FROM followed by a name.
            if (depth == 1)
                out << QStringLiteral("(");
            ++i;
        } else if (c == QLatin1Char(')')) {
            // Held at zero, so that a stray closing parenthesis doesn't make the depth negative
            // and hide every later token.
            depth = std::max(0, depth - 1);
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            // A dot continues a word, so t.id is one token. A dot next to a bracketed name stands
            // as a token of its own.
            while (j < sql.size() && (isWordChar(sql[j]) || sql[j] == QLatin1Char('.')))
                ++j;
            if (depth == 0)
                out << sql.mid(i, j - i);
            i = j;
        } else {
            if (depth == 0)
                out << QString(c);
            ++i;
        }
    }
    return out;
}

bool is(const QString &token, const char *word)
{
    return token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString unbracket(const QString &name)
{
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (name.size() >= 2 && ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
                             (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))))
        return name.mid(1, name.size() - 2);
    return name;
}

} // namespace

void throwClosed()
{
    throw DbException(qint32(0x800A0E78), QStringLiteral("Operation is not allowed when the object is closed."));
}

void throwNoCurrent()
{
    throw DbException(NoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

void throwFieldNotFound(const QString &name)
{
    throw DbException(FieldNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                    "requested name or ordinal.") +
                                         (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)));
}

QString quoteIdentifier(const QString &name, DriverKind driver)
{
    // The pattern is compiled once and shared by later calls. Names of ASCII letters, digits and
    // underscores that don't start with a digit are returned without quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    if (driver == DriverKind::Sqlite)
        return QLatin1Char('[') + QString(name).remove(QLatin1Char(']')) + QLatin1Char(']');
    // A quote inside the name is doubled, so a"b is written "a""b" and the name can't end early.
    return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

qsizetype afterSelectKeyword(const QString &sql)
{
    // The word boundary rejects longer words such as SELECTED, and leading white space counts
    // towards the index: for two spaces and then SELECT the result is 8.
    static const QRegularExpression re(QStringLiteral(R"(^\s*SELECT\b)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.capturedEnd(0) : -1;
}

// Works on the top-level tokens only, so a subquery in parentheses doesn't disqualify the
// statement: SELECT a FROM t WHERE id IN (SELECT ...) still gives t. The test is by exclusion: any
// token after the table and its alias that isn't WHERE, ORDER, LIMIT or a semicolon makes the
// result empty, and a recordset with an empty table is not updatable.
QString singleTableOf(const QString &sql)
{
    const QStringList t = topLevelTokens(sql);
    if (t.isEmpty() || !is(t[0], "SELECT"))
        return {};
    if (t.size() > 1 && (is(t[1], "DISTINCT") || is(t[1], "DISTINCTROW") || is(t[1], "TOP")))
        return {};
    qsizetype from = -1;
    for (qsizetype i = 1; i < t.size(); ++i) {
        // These words are looked for along the whole statement, since GROUP, HAVING and UNION come
        // after the table name. Only the first FROM counts.
        if (is(t[i], "GROUP") || is(t[i], "UNION") || is(t[i], "HAVING") || is(t[i], "INTO"))
            return {};
        if (from < 0 && is(t[i], "FROM"))
            from = i;
    }
    if (from < 0 || from + 1 >= t.size() || t[from + 1] == QLatin1String("("))
        return {};
    const QString table = unbracket(t[from + 1]);
    // From here i points at the token after the table name. AS takes two tokens, itself and the
    // alias; a bare alias takes one. The join words have to be ruled out by name, as they would
    // otherwise pass for an alias.
    qsizetype i = from + 2;
    if (i < t.size() && is(t[i], "AS"))
        i += 2;
    else if (i < t.size() && !is(t[i], "WHERE") && !is(t[i], "ORDER") && t[i] != QLatin1String(";") &&
             !is(t[i], "LIMIT") && (isWordChar(t[i][0]) || t[i].startsWith(QLatin1Char('['))) && !is(t[i], "INNER") &&
             !is(t[i], "LEFT") && !is(t[i], "RIGHT") && !is(t[i], "JOIN") && !is(t[i], "CROSS") && !is(t[i], "FULL") &&
             !is(t[i], "NATURAL") && !is(t[i], "OUTER"))
        ++i; // an alias
    // A comma or a join word is caught here. In FROM a x, b the alias x is skipped and the comma
    // then ends the attempt.
    if (i < t.size() && !is(t[i], "WHERE") && !is(t[i], "ORDER") && !is(t[i], "LIMIT") && t[i] != QLatin1String(";"))
        return {};
    return table;
}

void Recordset::Store::chooseKey()
{
    // Must run before hiddenSelect(), keyWhere() and readRows(), which all rely on the key kind
    // and on the number of hidden columns set here. With a primary key of two columns, hidden is 2
    // and the first field is result column 2. Without a primary key nothing is hidden, and rows
    // are found by their values.
    keyColumns.clear();
    if (db->isDesktop()) {
        keyKind = KeyKind::Rowid;
        hidden = 1;
        return;
    }
    const QSqlIndex pk = db->sqlDatabase().primaryIndex(table);
    for (int i = 0; i < pk.count(); ++i)
        keyColumns << pk.fieldName(i);
    keyKind = keyColumns.isEmpty() ? KeyKind::AllColumns : KeyKind::PrimaryKey;
    hidden = int(keyColumns.size());
}

QString Recordset::Store::hiddenSelect() const
{
    // The parts come in the order of keyColumns, because readRows() stores them by position and
    // keyWhere() pairs them with the columns by the same index. The text is empty when the key
    // kind has no hidden columns.
    QStringList parts;
    if (keyKind == KeyKind::Rowid)
        parts << QStringLiteral("rowid AS nox_key0_");
    else if (keyKind == KeyKind::PrimaryKey)
        for (int i = 0; i < keyColumns.size(); ++i)
            parts
                << QStringLiteral("%1 AS nox_key%2_").arg(quoteIdentifier(keyColumns[i], driver()), QString::number(i));
    return parts.join(QStringLiteral(", "));
}

void Recordset::Store::setFieldsFrom(QSqlQuery &q)
{
    fields.clear();
    byName.clear();
    const QSqlRecord rec = q.record();
    sqlite3_stmt *stmt = nullptr;
    if (driver() == DriverKind::Sqlite) {
        // The driver hands out its statement handle as a variant, so the type name is checked
        // before the pointer is read from it. Without a handle, the types come from the record's
        // metadata below.
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    }
    // Starts after the hidden key columns, so field 0 is the first column the caller asked for.
    // The index i still counts all columns, as both the statement and the record do.
    for (int i = hidden; i < rec.count(); ++i) {
        FieldInfo f;
        f.name = rec.fieldName(i);
        if (stmt) {
            // A query column has no key of its own; INTEGER is only ever
            // declared for an autonumber key.
            const char *decl = sqlite3_column_decltype(stmt, i);
            // SQLite returns a null pointer for a column that is an expression, as it has no
            // declared type; the empty text stands in for it.
            const JetType t = jetTypeOf(QString::fromUtf8(decl ? decl : ""), true);
            f.type = t.type;
            f.size = t.size;
            f.autoIncrement = t.autoNumber;
        } else {
            const QSqlField field = rec.field(i);
            f.type = typeCodeOfMeta(field.metaType().id());
            f.autoIncrement = field.isAutoValue();
            if (f.type == FieldText && field.length() > 0)
                f.size = field.length();
        }
        // The position is taken before the field is appended, so it is the new field's index. When
        // two columns share a name, the later one replaces the earlier in the lookup, and the
        // earlier stays reachable by index.
        byName.insert(f.name.toLower(), int(fields.size()));
        fields << f;
    }
}

QList<Row> Recordset::Store::readRows(const QString &sql, const QVariantList &values, bool setFields, bool cached)
{
    // Declared outside the expression so that the result of runNative lives as long as the
    // reference q, which names either this object or the connection's prepared query.
    QSqlQuery uncached;
    QSqlQuery &q = cached ? db->runCached(sql, values) : (uncached = db->runNative(sql, values));
    if (setFields)
        setFieldsFrom(q);
    // Counted only after setFieldsFrom() may have filled the fields. On a later read the existing
    // fields decide how many columns are taken, so the statement must return the same columns in
    // the same order.
    const int n = int(fields.size());
    QList<Row> out;
    while (q.next()) {
        Row r;
        r.key.reserve(hidden);
        for (int k = 0; k < hidden; ++k)
            r.key << q.value(k);
        r.values.reserve(n);
        for (int i = 0; i < n; ++i)
            r.values << normalized(q.value(hidden + i), fields[i]);
        out << std::move(r);
    }
    // next() returns false both at the end and on a failure; only the error tells them apart.
    // Throwing here keeps a partly read list from passing for the whole result.
    if (q.lastError().isValid())
        throw DbException(db->errorOf(q));
    q.finish(); // releases the read lock at once
    return out;
}

QVariant Recordset::Store::normalized(const QVariant &raw, const FieldInfo &f) const
{
    return fieldValue(raw, f.type);
}

// Converts by the field's type, not by the type the driver delivered. A number or date that can't
// be converted is returned as it was read, so callers must be ready for a value of another type.
// Null and invalid input both become an invalid variant.
QVariant fieldValue(const QVariant &raw, int fieldType)
{
    if (raw.isNull() || !raw.isValid())
        return QVariant();
    bool ok = false;
    switch (fieldType) {
    case FieldBoolean:
        if (raw.typeId() == QMetaType::Bool)
            return raw;
        // The second test catches fractions that the integer conversion turns into zero: 0.25
        // gives 0 as an integer but still counts as true.
        return raw.toLongLong() != 0 || raw.toDouble() != 0.0;
    case FieldByte:
    case FieldInteger:
    case FieldLong: {
        const qlonglong n = raw.toLongLong(&ok);
        // A number outside the int range, such as 3000000000, stays in its original type instead
        // of being cut down.
        return ok && n >= INT_MIN && n <= INT_MAX ? QVariant(int(n)) : raw;
    }
    case FieldSingle: {
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(float(d)) : raw;
    }
    case FieldDouble: {
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(d) : raw;
    }
    case FieldCurrency: {
        const double d = raw.toDouble(&ok);
        if (!ok)
            return raw;
        // A value beyond the currency range stays as stored, for the reader
        // to see as such, instead of a wrapped figure.
        const double scaled = std::round(d * 10000.0);
        return std::fabs(scaled) < 9223372036854775808.0 ? QVariant(scaled / 10000.0) : QVariant(d);
    }
    case FieldDate: {
        if (raw.typeId() == QMetaType::QDateTime)
            return raw;
        if (raw.typeId() == QMetaType::QDate)
            return QDateTime(raw.toDate(), QTime(0, 0));
        const QDateTime d = parseJetDateText(raw.toString());
        return d.isValid() ? QVariant(d) : raw;
    }
    case FieldText:
    case FieldMemo:
        return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toString());
    case FieldLongBinary:
        return raw.typeId() == QMetaType::QByteArray ? raw : QVariant(raw.toByteArray());
    default:
        break;
    }
    return raw;
}

QVariant Recordset::Store::bindable(const QVariant &value, const FieldInfo &f) const
{
    // A null is bound with the column's type, so the driver still learns which type the parameter
    // has.
    if (value.isNull() || !value.isValid())
        return QVariant(metaOf(f.type, driver()));
    const bool desktop = driver() == DriverKind::Sqlite;
    // The value's own type is looked at first, the field's type only afterwards. A bool is
    // therefore stored as -1 on SQLite even in a column that isn't boolean.
    switch (value.typeId()) {
    case QMetaType::Bool:
        if (desktop)
            return value.toBool() ? -1 : 0;
        return value;
    case QMetaType::QDateTime:
        return desktop ? QVariant(jetDateText(value.toDateTime())) : value;
    case QMetaType::QDate:
        return desktop ? QVariant(jetDateText(QDateTime(value.toDate(), QTime(0, 0))))
                       : QVariant(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Float:
        return double(value.toFloat());
    default:
        break;
    }
    if (f.type == FieldBoolean && desktop) {
        // Any true value is stored -1, as the desktop engine stores it.
        if (value.typeId() == QMetaType::QString)
            return value;
        // Numbers meant for a boolean column are folded to the two stored forms: 5 becomes -1 and
        // 0 stays 0.
        return value.toDouble() != 0.0 ? -1 : 0;
    }
    return value;
}

QString Recordset::Store::keyWhere(const Row &row, QVariantList *values) const
{
    // Terms and values are added in step, because each question mark takes the next value in the
    // list. Callers that have other parameters must put theirs in the order of the marks in the
    // final statement.
    QStringList terms;
    if (keyKind == KeyKind::Rowid) {
        terms << QStringLiteral("rowid = ?");
        *values << row.key.value(0);
    } else if (keyKind == KeyKind::PrimaryKey) {
        for (int i = 0; i < keyColumns.size(); ++i) {
            terms << quoteIdentifier(keyColumns[i], driver()) + QStringLiteral(" = ?");
            *values << row.key.value(i);
        }
    } else {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].type == FieldLongBinary || fields[i].type == FieldMemo)
                continue;
            const QString col = quoteIdentifier(fields[i].name, driver());
            // In SQL a comparison with NULL is never true, so a null needs IS NULL and adds no
            // value to the list.
            if (row.values[i].isNull()) {
                terms << col + QStringLiteral(" IS NULL");
            } else {
                terms << col + QStringLiteral(" = ?");
                *values << bindable(row.values[i], fields[i]);
            }
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

// Builds the index of one field on first use; rowChanged() and rowAppended() keep it current from
// then on. Rows are visited in ascending order, which gives the sorted lists those two rely on.
// Don't hold the returned reference across a call for another field, since an insertion may move
// the hash's entries.
const FindIndex &Recordset::Store::findIndex(int field)
{
    auto it = findIndexes.find(field);
    if (it != findIndexes.end())
        return *it;
    FindIndex idx;
    for (int r = 0; r < rows.size(); ++r) {
        const QString key = equalityKey(rows[r].values[field]);
        if (key.isEmpty())
            idx.always << r;
        else
            idx.byKey[key] << r;
    }
    return *findIndexes.insert(field, std::move(idx));
}

namespace {

void removeSorted(QVector<int> &list, int row)
{
    // The binary search needs the list in ascending order. A row that isn't in the list is left
    // alone.
    const auto it = std::lower_bound(list.begin(), list.end(), row);
    if (it != list.end() && *it == row)
        list.erase(it);
}

void insertSorted(QVector<int> &list, int row)
{
    const auto it = std::lower_bound(list.begin(), list.end(), row);
    if (it == list.end() || *it != row)
        list.insert(it, row);
}

} // namespace

// Call it after the new values are in the row, passing a copy of the old ones: the old value tells
// which list the row leaves, the new one which list it joins. If a field goes from key A to key B,
// the row number moves from A's list to B's at its sorted place. Only indexes already built are
// touched.
void Recordset::Store::rowChanged(int row, const QVector<QVariant> &oldValues)
{
    ++version;
    for (auto it = findIndexes.begin(); it != findIndexes.end(); ++it) {
        const int f = it.key();
        const QString before = equalityKey(oldValues.value(f));
        const QString after = equalityKey(rows[row].values[f]);
        if (before == after)
            continue;
        removeSorted(before.isEmpty() ? it->always : it->byKey[before], row);
        insertSorted(after.isEmpty() ? it->always : it->byKey[after], row);
    }
}

// The row must be the last one in the list. Its number is then higher than any in the indexes, and
// adding it at the end keeps them ascending without a search.
void Recordset::Store::rowAppended(int row)
{
    ++version;
    for (auto it = findIndexes.begin(); it != findIndexes.end(); ++it) {
        const QString key = equalityKey(rows[row].values[it.key()]);
        (key.isEmpty() ? it->always : it->byKey[key]) << row;
    }
}

} // namespace platform
