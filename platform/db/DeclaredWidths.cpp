// Width triggers of desktop connections; see DeclaredWidths.h.
#include "platform/db/DeclaredWidths.h"

#include "platform/db/SchemaReader.h"

#include <QList>
#include <sqlite3.h>

namespace platform {
namespace {

// declaredWidthText builds the refusal from these two pieces and isDeclaredWidthText looks for
// them, so dbErrorFrom finds FieldTooSmall only while both use the same text.
const QLatin1String kPrefix("The field '");
const QLatin1String kMiddle("' is too small to accept the amount of data you attempted to add");

struct Width {
    QString column;
    int width = 0;
};

// readWidths adds an entry only together with its first column, so `columns` is not empty when
// trigger() joins it into a WHEN clause.
struct TableWidths {
    QString table;
    QList<Width> columns;
};

QString identifier(const QString &name)
{
    QString quoted = name;
    quoted.replace('"', QLatin1String("\"\""));
    return '"' + quoted + '"';
}

// Doubling the apostrophes is needed for every refusal, since its text puts the field's name
// between them.
QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace('\'', QLatin1String("''"));
    return '\'' + quoted + '\'';
}

QString text(const unsigned char *utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8));
}

// The declared widths of every table, in schema order: one query over the
// schema and each table's columns.
bool readWidths(sqlite3 *db, QList<TableWidths> &tables, QString *error)
{
    // The LIKE on the type is a coarse filter; jetTypeOf decides below. Virtual tables are left
    // out because SQLite allows no trigger on them. The '!' escape makes the underscore of
    // "sqlite_" literal.
    static const char *const kSql =
        "SELECT m.name, p.name, p.type FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
        "AND upper(m.sql) NOT LIKE 'CREATE VIRTUAL%' AND p.type LIKE 'TEXT%(%' ORDER BY m.rowid, p.cid";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, kSql, -1, &statement, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const JetType type = jetTypeOf(text(sqlite3_column_text(statement, 2)), false);
        if (type.type != FieldText || type.size <= 0)
            continue;
        const QString table = text(sqlite3_column_text(statement, 0));
        // Comparing with the last table is enough because the query's order keeps a table's
        // columns together: rows (A,x), (A,y), (B,z) give A with x and y, then B with z.
        if (tables.isEmpty() || tables.last().table != table)
            tables.append({table, {}});
        tables.last().columns.append({text(sqlite3_column_text(statement, 1)), type.size});
    }
    if (rc != SQLITE_DONE && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// One trigger for inserts or updates of a table: a cheap WHEN over every
// declared column, then one RAISE per column so the text names the field.
QString trigger(const TableWidths &t, bool update)
{
    QStringList tests, raises, columns;
    for (const Width &w : t.columns) {
        // length() counts characters of a text, not bytes. With a width of 50, 50 characters pass
        // and 51 are refused; a NULL passes, as its length is NULL and the comparison is not true.
        const QString test = QStringLiteral("length(NEW.%1) > %2").arg(identifier(w.column), QString::number(w.width));
        tests << test;
        raises << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;")
                      .arg(literal(declaredWidthText(t.table, w.column, w.width)), test);
        columns << identifier(w.column);
    }
    const QString name =
        identifier((update ? QStringLiteral("nox_width_upd_") : QStringLiteral("nox_width_ins_")) + t.table);
    // An update that sets none of these columns does not fire the trigger.
    const QString event = update ? QStringLiteral("UPDATE OF ") + columns.join(',') : QStringLiteral("INSERT");
    // The arguments go in together, in one pass, so a "%1" within a table or column name is not
    // taken for a placeholder.
    return QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 WHEN %4 BEGIN %5 END;")
        .arg(name, event, identifier(t.table), tests.join(QLatin1String(" OR ")), raises.join(' '));
}

} // namespace

QString declaredWidthText(const QString &table, const QString &column, int width)
{
    // arg() applies to the last piece only, so a percent sign in a name stays as it is.
    return kPrefix + table + '.' + column + kMiddle + QStringLiteral(": it holds at most %1 characters.").arg(width);
}

bool isDeclaredWidthText(const QString &text)
{
    return text.startsWith(kPrefix) && text.contains(kMiddle);
}

// Meant to run once per connection: the triggers have fixed names, so a second run fails on the
// first CREATE and is rolled back, leaving the earlier triggers in place.
bool installDeclaredWidths(sqlite3 *db, QString *error)
{
    QList<TableWidths> tables;
    if (!readWidths(db, tables, error))
        return false;
    if (tables.isEmpty())
        return true;
    // The savepoint makes all the CREATE statements one unit, whether or not a transaction is
    // already open.
    QString script = QStringLiteral("SAVEPOINT nox_widths;");
    for (const TableWidths &t : tables)
        script += trigger(t, false) + trigger(t, true);
    script += QStringLiteral("RELEASE nox_widths;");
    char *message = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    // ROLLBACK TO undoes the triggers but keeps the savepoint open; RELEASE then removes it, or
    // the connection would stay inside a transaction. The error text is taken before this, since
    // this call replaces the connection's last message.
    sqlite3_exec(db, "ROLLBACK TO nox_widths; RELEASE nox_widths;", nullptr, nullptr, nullptr);
    return false;
}

} // namespace platform
