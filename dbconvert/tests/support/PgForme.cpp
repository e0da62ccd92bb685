/*
 * Rebuilds a desktop file's tables on a PostgreSQL server and reads rows back for comparison.
 * creerTablesPostgres takes the schema through readSchema, maps each field with typePg and sends
 * each statement through run, first the tables with their primary keys, then the foreign keys.
 * instantane reads the desktop side as sorted text and lignes counts rows over a Qt connection.
 * Failures they detect are thrown as std::runtime_error, so a test stops at the first refused
 * statement.
 */
#include "PgForme.h"

#include "dbconvert/ServerNames.h"
#include "dbconvert/ServerSchema.h"
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/RequeteSqlite.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace banc {

namespace {

QString typePg(const platform::FieldDef &f)
{
    switch (f.type) {
    case platform::FieldBoolean:
    case platform::FieldByte:
    case platform::FieldInteger:
        return "smallint";
    case platform::FieldLong:
        return "integer";
    case platform::FieldCurrency:
        return "numeric(19,4)";
    case platform::FieldSingle:
        return "real";
    case platform::FieldDouble:
        return "double precision";
    case platform::FieldDate:
        return "timestamp";
    case platform::FieldText:
        return "varchar(" + QString::number(f.size) + ")";
    case platform::FieldMemo:
        return "text";
    case platform::FieldLongBinary:
        return "bytea";
    }
    // Reached by a field type without a case above; throwing names the field instead of creating a
    // column of a wrong type.
    throw std::runtime_error("no PostgreSQL type for " + f.name.toStdString());
}

void run(QSqlDatabase pg, const QString &sql)
{
    QSqlQuery q(pg);
    if (!q.exec(sql))
        throw std::runtime_error((sql + " : " + q.lastError().text()).toStdString());
}

} // namespace

void creerTablesPostgres(QSqlDatabase pg, const QString &desktop, const QString &suffix)
{
    QString error;
    const auto schema = platform::readSchema(desktop, &error);
    if (!schema)
        throw std::runtime_error(error.toStdString());
    for (const platform::TableDef &t : schema->tables) {
        if (t.attributes & platform::TableSystemObject)
            continue;
        const QString table = dbconvert::nomTableServeur(t.name, suffix);
        QStringList columns;
        for (const platform::FieldDef &f : t.fields) {
            QString c = f.name + " " + typePg(f);
            // The server rules of the schema step: a default makes the column
            // NOT NULL with it, a Yes/No without one defaults to 0.
            const auto dflt = f.defaultValue.isEmpty()
                                  ? std::nullopt
                                  : dbconvert::defautServeur(dbconvert::Cible::SqlServer, f.defaultValue);
            // GetDate() is SQL Server's function and not PostgreSQL's, so that default is dropped
            // and the column goes on to the next tests: NOT NULL only if it is required. A Yes/No
            // field with no default becomes "smallint DEFAULT 0 NOT NULL".
            if (dflt && *dflt != "GetDate()")
                c += " DEFAULT " + *dflt + " NOT NULL";
            else if (f.type == platform::FieldBoolean)
                c += " DEFAULT 0 NOT NULL";
            else if (f.required)
                c += " NOT NULL";
            columns << c;
        }
        for (const platform::IndexDef &ix : t.indexes) {
            // Only the primary key is carried over, its columns in index order; other indexes,
            // unique ones included, are not created.
            if (!ix.primary)
                continue;
            QStringList key;
            for (const auto &f : ix.fields)
                key << f.name;
            columns << "PRIMARY KEY (" + key.join(", ") + ")";
        }
        run(pg, "CREATE TABLE " + table + " (" + columns.join(", ") + ")");
    }
    // Foreign keys wait until every table exists, since REFERENCES needs its target and the
    // schema's table order need not follow the relations. `from` and `to` are filled in step, so
    // the nth foreign column refers to the nth column of the parent.
    for (const platform::RelationDef &r : schema->relations) {
        QStringList from, to;
        for (const auto &f : r.fields) {
            from << f.foreignName;
            to << f.name;
        }
        run(pg, "ALTER TABLE " + dbconvert::nomTableServeur(r.foreignTable, suffix) + " ADD FOREIGN KEY (" +
                    from.join(", ") + ") REFERENCES " + dbconvert::nomTableServeur(r.table, suffix) + " (" +
                    to.join(", ") + ")" + (r.attributes & platform::RelationDeleteCascade ? " ON DELETE CASCADE" : ""));
    }
}

QStringList instantane(const QString &desktop, const QString &table)
{
    platform::ConnexionSqlite db;
    QStringList rows;
    if (!db.ouvrir(desktop, platform::ConnexionSqlite::Lecture))
        throw std::runtime_error("cannot open " + desktop.toStdString());
    // One text per row: quote() keeps the type (12.5, '12.5', X'..', NULL).
    QStringList columns;
    try {
        // table_info returns no rows for an unknown table instead of an error, hence the empty
        // test after the loop. Column 1 of its result is the column's name.
        const QByteArray info = ("PRAGMA table_info(\"" + table + "\")").toUtf8();
        platform::RequeteSqlite colonnes(db.handle(), info.constData());
        while (colonnes.suivant())
            columns << "quote(\"" + colonnes.texte(1) + "\")";
        if (columns.isEmpty())
            throw std::runtime_error("cannot read " + table.toStdString());
        // quote() turns a null into the text NULL; without it, one null would make the whole ||
        // chain null. A row of 1, 'Dupont' and a null reads 1|'Dupont'|NULL.
        const QByteArray sql = ("SELECT " + columns.join(" || '|' || ") + " FROM \"" + table + "\"").toUtf8();
        platform::RequeteSqlite st(db.handle(), sql.constData());
        while (st.suivant())
            rows << st.texte(0);
    } catch (const platform::DbException &) {
        throw std::runtime_error("cannot read " + table.toStdString());
    }
    // A SELECT without ORDER BY promises no order, so sorting makes two snapshots comparable.
    // Duplicate rows are kept and count in the comparison.
    rows.sort();
    return rows;
}

qint64 lignes(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    // The name goes in unquoted, so PostgreSQL folds it to lower case just as it did when the
    // table was created.
    if (!q.exec("SELECT COUNT(*) FROM " + table) || !q.next())
        throw std::runtime_error((table + " : " + q.lastError().text()).toStdString());
    return q.value(0).toLongLong();
}

} // namespace banc
