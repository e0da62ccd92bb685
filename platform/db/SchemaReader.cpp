// Schema reader over SQLite's PRAGMA table_info, index_list, index_xinfo and
// foreign_key_list, plus a light look at each table's CREATE statement for the
// column CHECKs that stand for Jet's "no zero-length values".
#include "platform/db/SchemaReader.h"

#include "platform/db/JetDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>

namespace platform {

namespace {

// The items of a CREATE TABLE's column list, split at top-level commas
// (commas inside parentheses, quotes and brackets do not split).
QStringList columnItems(const QString &createSql)
{
    // One pass keeps the nesting depth and the quote being waited for. From `CREATE TABLE t (a
    // TEXT(10) CHECK (a <> ''), b LONG)` it gives `a TEXT(10) CHECK (a <> '')` and `b LONG`: the
    // inner parentheses raise the depth to 1 and drop it back to 0 before the comma.
    QStringList items;
    const qsizetype open = createSql.indexOf('(');
    if (open < 0)
        return items;
    int depth = 0;
    QChar quote;
    QString current;
    for (qsizetype i = open + 1; i < createSql.size(); ++i) {
        const QChar c = createSql[i];
        if (!quote.isNull()) {
            // Inside quotes nothing but the closing character counts. A doubled quote, as in
            // 'it''s', closes and reopens at once, so it needs no case of its own.
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // A closing parenthesis at depth 0 ends the column list, so what follows it, such as
            // WITHOUT ROWID, is never taken for a column.
            if (depth == 0) {
                items << current.trimmed();
                return items;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return items;
}

// The column name that starts a column definition, without its quotes.
QString leadingName(const QString &item)
{
    if (item.isEmpty())
        return {};
    const QChar first = item[0];
    const QChar close = first == '[' ? QChar(']') : first;
    if (first == '"' || first == '`' || first == '[') {
        const qsizetype end = item.indexOf(close, 1);
        return end < 0 ? QString() : item.mid(1, end - 1);
    }
    // An unquoted name stops at a blank or a parenthesis. A constraint of the whole table gives
    // its first keyword here, such as CONSTRAINT, rather than a column's name.
    static const QRegularExpression word(QStringLiteral("^[^\\s(]+"));
    return word.match(item).captured(0);
}

// Columns whose definition carries a CHECK refusing the empty text.
QSet<QString> columnsRefusingEmpty(const QString &createSql)
{
    // The CHECK must hold one of the two tests and nothing else: `CHECK (a <> '')` and `CHECK
    // (length(a) > 0)` match, while `CHECK (a <> '' AND a <> 'x')` does not, because the closing
    // parenthesis must follow the test.
    static const QRegularExpression refuses(
        QStringLiteral("CHECK\\s*\\(\\s*(\\S+\\s*<>\\s*''|length\\s*\\([^)]*\\)\\s*>\\s*0)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (const QString &item : columnItems(createSql)) {
        if (refuses.match(item).hasMatch())
            out.insert(leadingName(item).toLower());
    }
    return out;
}

// Jet's spelling of a SQLite column default.
QString jetDefault(const QString &sqlite)
{
    const QString text = sqlite.trimmed();
    if (text.compare(QLatin1String("CURRENT_TIMESTAMP"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Now()");
    if (text.compare(QLatin1String("CURRENT_DATE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Date()");
    // The SQLite escape is undone before the Jet one is applied: 'it''s "x"' becomes "it's ""x""".
    // The length test keeps a lone quote from being taken as both the opening and the closing one.
    if (text.size() >= 2 && text.startsWith('\'') && text.endsWith('\'')) {
        QString inner = text.mid(1, text.size() - 2);
        inner.replace(QLatin1String("''"), QLatin1String("'"));
        inner.replace(QLatin1String("\""), QLatin1String("\"\""));
        return '"' + inner + '"';
    }
    return text;
}

// Fills a DatabaseSchema through one connection, stopping at the first query that fails with its
// text in `error`. For each table the fields come before the indexes, and the relations wait until
// all tables are read. After a failure the schema may be partly filled, so the caller must drop
// it.
class Reader
{
public:
    explicit Reader(QSqlDatabase db) : db_(std::move(db)) {}

    bool read(DatabaseSchema &schema, QString &error)
    {
        QSqlQuery tables(db_);
        if (!tables.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")))
            return fail(tables, error);
        QList<std::pair<QString, QString>> list;
        while (tables.next())
            list.append({tables.value(0).toString(), tables.value(1).toString()});
        for (const auto &[name, sql] : list) {
            TableDef table;
            table.name = name;
            // A system table is only marked; its fields, indexes and relations are read like those
            // of the others.
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
                name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                table.attributes = TableSystemObject;
            if (!readFields(table, sql, error) || !readIndexes(table, error))
                return false;
            schema.tables.append(table);
        }
        // This is a second pass because a foreign key may name a table created later, and
        // readRelations looks up the parent and its primary key in schema.tables. It appends to
        // schema.relations alone, so the table references held here stay valid.
        for (const TableDef &table : schema.tables) {
            if (!readRelations(table, schema, error))
                return false;
        }
        return true;
    }

private:
    static bool fail(const QSqlQuery &q, QString &error)
    {
        error = q.lastError().text();
        return false;
    }

    QString quoted(const QString &name) const { return '"' + QString(name).replace('"', "\"\"") + '"'; }

    bool readFields(TableDef &table, const QString &sql, QString &error)
    {
        QSqlQuery q(db_);
        if (!q.exec("PRAGMA table_info(" + quoted(table.name) + ")"))
            return fail(q, error);
        const QSet<QString> noEmpty = columnsRefusingEmpty(sql);
        struct Column {
            FieldDef field;
            int pk;
        };
        QList<Column> columns;
        int pkCount = 0;
        while (q.next()) {
            Column c;
            c.field.name = q.value(1).toString();
            c.field.declaredType = q.value(2).toString();
            c.field.required = q.value(3).toInt() != 0;
            if (!q.value(4).isNull())
                c.field.defaultValue = jetDefault(q.value(4).toString());
            // table_info gives the column's place in the primary key counted from 1, and 0 for a
            // column outside it.
            c.pk = q.value(5).toInt();
            if (c.pk > 0)
                ++pkCount;
            columns.append(c);
        }
        // The types wait for this second loop because they need the full pkCount. A lone INTEGER
        // key is an autonumber, but in a key of two columns pkCount is 2, so an INTEGER there gets
        // FieldUnknown.
        for (Column &c : columns) {
            const JetType t = jetTypeOf(c.field.declaredType, c.pk > 0 && pkCount == 1);
            c.field.type = t.type;
            c.field.size = t.size;
            c.field.autoNumber = t.autoNumber;
            // SQLite does not imply NOT NULL for every primary key, so membership of the key is
            // added to the declared constraint.
            c.field.required = c.field.required || c.pk > 0;
            c.field.allowZeroLength =
                (t.type == FieldText || t.type == FieldMemo) && !noEmpty.contains(c.field.name.toLower());
            table.fields.append(c.field);
        }
        // An autonumber key has no index of its own in SQLite: it is the rowid.
        for (const Column &c : columns) {
            // At most one column passes, since an autonumber requires a key of one column. The
            // index is added before readIndexes runs, which keeps the primary key first, and
            // readRelations can find it there.
            if (c.field.autoNumber) {
                IndexDef pk;
                pk.name = QStringLiteral("PrimaryKey");
                pk.primary = pk.unique = true;
                pk.fields.append({c.field.name, false});
                table.indexes.append(pk);
            }
        }
        return true;
    }

    bool readIndexes(TableDef &table, QString &error)
    {
        QSqlQuery list(db_);
        if (!list.exec("PRAGMA index_list(" + quoted(table.name) + ")"))
            return fail(list, error);
        struct Info {
            bool unique;
            QString origin;
            bool partial;
        };
        // index_list has the flags but not the order of creation, so they are kept by name here
        // and the order is taken from sqlite_master below.
        QHash<QString, Info> infos;
        while (list.next())
            infos.insert(list.value(1).toString(),
                         {list.value(2).toInt() != 0, list.value(3).toString(), list.value(4).toInt() != 0});

        QSqlQuery names(db_);
        names.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY rowid"));
        names.addBindValue(table.name);
        if (!names.exec())
            return fail(names, error);
        QStringList ordered;
        while (names.next())
            ordered << names.value(0).toString();
        // The primary key's index comes first, as the key is declared with the table.
        std::stable_partition(ordered.begin(), ordered.end(),
                              [&](const QString &n) { return infos.value(n).origin == QLatin1String("pk"); });

        for (const QString &name : ordered) {
            if (!infos.contains(name))
                continue;
            const Info info = infos.value(name);
            IndexDef index;
            index.primary = info.origin == QLatin1String("pk");
            index.name = index.primary ? QStringLiteral("PrimaryKey") : name;
            index.unique = info.unique;
            // Any partial index is reported this way; its WHERE condition is not examined.
            index.ignoreNulls = info.partial;
            QSqlQuery cols(db_);
            if (!cols.exec("PRAGMA index_xinfo(" + quoted(name) + ")"))
                return fail(cols, error);
            while (cols.next()) {
                // index_xinfo also lists columns the engine adds to reach the row, such as the
                // rowid, with a key flag of 0. Only the declared key columns are kept, each with
                // its descending flag.
                if (cols.value(5).toInt() != 0)
                    index.fields.append({cols.value(2).toString(), cols.value(3).toInt() != 0});
            }
            table.indexes.append(index);
        }
        return true;
    }

    bool readRelations(const TableDef &table, DatabaseSchema &schema, QString &error)
    {
        QSqlQuery q(db_);
        if (!q.exec("PRAGMA foreign_key_list(" + quoted(table.name) + ")"))
            return fail(q, error);
        // Keyed by id; SQLite numbers a table's foreign keys from the last declared.
        std::map<int, RelationDef, std::greater<int>> byId;
        while (q.next()) {
            // A foreign key of several columns comes as one row per column under the same id. The
            // first row creates the relation, and the later ones add their pair of fields to it.
            RelationDef &r = byId[q.value(0).toInt()];
            r.table = q.value(2).toString();
            r.foreignTable = table.name;
            r.fields.append({q.value(4).toString(), q.value(3).toString()});
            // Only CASCADE has an attribute bit; other actions, such as SET NULL, leave none.
            if (q.value(5).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0)
                r.attributes |= RelationUpdateCascade;
            if (q.value(6).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0)
                r.attributes |= RelationDeleteCascade;
        }
        for (auto &[id, r] : byId) {
            // "REFERENCES parent" without columns names the parent's primary key.
            const TableDef *parent = nullptr;
            // The parent is sought without regard to case, and its own spelling then replaces the
            // one written in the REFERENCES clause. When no such table exists, the written name
            // stays and missing field names remain empty.
            for (const TableDef &t : schema.tables) {
                if (t.name.compare(r.table, Qt::CaseInsensitive) == 0)
                    parent = &t;
            }
            if (parent)
                r.table = parent->name;
            for (qsizetype i = 0; i < r.fields.size(); ++i) {
                if (!r.fields[i].name.isEmpty() || !parent)
                    continue;
                // Missing parent columns are paired by position: the second referencing column
                // takes the second column of the parent's primary key. A parent with an autonumber
                // key works too, through the index readFields made for it.
                for (const IndexDef &ix : parent->indexes) {
                    if (ix.primary && i < ix.fields.size())
                        r.fields[i].name = ix.fields[i].name;
                }
            }
            // Built after the parent's spelling is settled: a table Orders that refers to
            // Customers gives "CustomersOrders".
            r.name = r.table + r.foreignTable;
            schema.relations.append(r);
        }
        return true;
    }

    QSqlDatabase db_;
};

JetType parseJetType(const QString &declaredType, bool isPrimaryKey)
{
    // One word, with an optional length in parentheses. "DOUBLE PRECISION" and "DECIMAL(10,2)" do
    // not fit the form and give FieldUnknown.
    static const QRegularExpression form(QStringLiteral("^\\s*([A-Za-z]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?\\s*$"));
    const QRegularExpressionMatch m = form.match(declaredType);
    if (!m.hasMatch())
        return {};
    const QString word = m.captured(1).toUpper();
    const bool sized = !m.captured(2).isEmpty();
    if (word == QLatin1String("TEXT"))
        return {FieldText, sized ? m.captured(2).toInt() : 255, false};
    // Only TEXT may carry a length: "TEXT(50)" has size 50, while "LONG(4)" is outside the
    // vocabulary.
    if (sized)
        return {};
    static const QHash<QString, JetType> plain = {
        {QStringLiteral("BIT"), {FieldBoolean, 1, false}},
        {QStringLiteral("BYTE"), {FieldByte, 1, false}},
        {QStringLiteral("SHORT"), {FieldInteger, 2, false}},
        {QStringLiteral("LONG"), {FieldLong, 4, false}},
        {QStringLiteral("CURRENCY"), {FieldCurrency, 8, false}},
        {QStringLiteral("SINGLE"), {FieldSingle, 4, false}},
        {QStringLiteral("DOUBLE"), {FieldDouble, 8, false}},
        {QStringLiteral("DATETIME"), {FieldDate, 8, false}},
        {QStringLiteral("LONGBINARY"), {FieldLongBinary, 0, false}},
        {QStringLiteral("MEMO"), {FieldMemo, 0, false}},
    };
    if (word == QLatin1String("INTEGER"))
        return isPrimaryKey ? JetType{FieldLong, 4, true} : JetType{};
    // A word missing from the table gives a default JetType, that is FieldUnknown with size 0.
    return plain.value(word);
}

} // namespace

JetType jetTypeOf(const QString &declaredType, bool isPrimaryKey)
{
    // A recordset reads its columns' declared types at every open, item
    // after item: the few types a schema declares are parsed once.
    thread_local QHash<QString, JetType> parsed[2];
    // There is one cache for each value of the key flag, because INTEGER reads differently under
    // the two. Being per thread, they need no lock.
    QHash<QString, JetType> &known = parsed[isPrimaryKey ? 1 : 0];
    if (const auto it = known.constFind(declaredType); it != known.cend())
        return it.value();
    // The bound keeps a long-lived thread from gathering texts without end. Clearing is harmless
    // to callers, who hold copies.
    if (known.size() >= 256)
        known.clear();
    return *known.insert(declaredType, parseJetType(declaredType, isPrimaryKey));
}

std::optional<DatabaseSchema> readSchema(const QString &path, QString *error)
{
    QString why;
    std::optional<DatabaseSchema> result;
    {
        // The inner block closes this handle before the database is opened below.
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            // The header is 16 bytes including its final zero, hence the explicit length. A file
            // of zero bytes fails here too, although SQLite itself would open it as an empty
            // database.
            why = QStringLiteral("cannot open '%1'").arg(path);
        } else if (file.read(16) != QByteArray("SQLite format 3\0", 16)) {
            why = QStringLiteral("'%1' is not a database").arg(path);
        }
    }
    // Opened as every reader of a desktop file is, under the rule on the
    // files beside it (SideFiles): never refused for one, never reading one
    // that may not be used.
    if (why.isEmpty()) {
        DbError opened;
        if (const DatabasePtr db = JetDatabase::openFile(path, true, &opened)) {
            DatabaseSchema schema;
            // The schema is handed over only when the whole read succeeded. The Reader, with its
            // copy of the connection, is a temporary that ends with this condition, before the
            // close below.
            if (Reader(db->sqlDatabase()).read(schema, why))
                result = std::move(schema);
            db->close();
        } else {
            why = opened.description;
        }
    }
    // Written on success as well, where it clears what the caller's string held.
    if (error)
        *error = why;
    return result;
}

} // namespace platform
