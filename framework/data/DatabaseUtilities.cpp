// Recordset conveniences (see DatabaseUtilities.h).
#include "framework/data/DatabaseUtilities.h"

#include "framework/data/SqlKeywords.h"

namespace framework {

void dv_DeplaceHorsLimiteDao(const platform::RecordsetPtr &rs)
{
    // Going to the first record before stepping back makes the result independent of where the
    // recordset stood.
    try {
        rs->moveFirst();
        rs->movePrevious();
    } catch (const platform::DbException &) {
        // An empty recordset is already before its first record.
    }
}

bool dv_TableNonVide(const platform::RecordsetPtr &rs)
{
    try {
        rs->moveFirst();
        return !rs->eof();
    } catch (const platform::DbException &) {
        return true;
    }
}

namespace {

// The count is read by the name Nombre, so each statement passed here must give its count that
// alias. A result without rows counts as 0, and database errors pass to the caller.
int countOf(const platform::DatabasePtr &db, const QString &sql)
{
    const platform::RecordsetPtr rs =
        platform::Recordset::open(db, sql, true, platform::CursorType::ForwardOnly, platform::LockType::ReadOnly);
    const int n = rs->eof() ? 0 : rs->value(QStringLiteral("Nombre")).toInt();
    rs->close();
    return n;
}

} // namespace

int dv_CompterEnregistrements(const platform::DatabasePtr &db, const QString &table, const QString &condition)
{
    // Table and condition are pasted in as they come, so the caller does any quoting. Table "T"
    // with condition "a=1" gives "SELECT Count(*) AS Nombre FROM T WHERE a=1".
    QString sql = QStringLiteral("SELECT Count(*) AS Nombre FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return countOf(db, sql);
}

QString dv_RequeteComptage(const QString &select)
{
    const qsizetype from = indexOfSqlKeyword(select, QStringLiteral("FROM"));
    if (from < 0)
        return QString();
    QString rest = select.mid(from);
    // The search runs on the text already cut at FROM, so the position found fits rest and not
    // select. "SELECT a FROM t WHERE b=1 ORDER BY a" ends as "SELECT Count(*) as Nombre FROM t
    // WHERE b=1 ".
    const qsizetype orderBy = indexOfSqlKeyword(rest, QStringLiteral("ORDER\\s+BY"));
    if (orderBy >= 0)
        rest.truncate(orderBy);
    return QStringLiteral("SELECT Count(*) as Nombre ") + rest;
}

int dv_CompterRequete(const platform::DatabasePtr &db, const QString &select)
{
    const QString sql = dv_RequeteComptage(select);
    return sql.isEmpty() ? -1 : countOf(db, sql);
}

void dv_CopierChampsAdo(const platform::RecordsetPtr &source, const platform::RecordsetPtr &destination)
{
    for (int i = 0; i < source->fieldCount(); ++i)
        destination->setValue(i, source->value(i));
}

void dv_CopierChampsDao(const platform::RecordsetPtr &source, const platform::RecordsetPtr &destination)
{
    // The source's field count drives the loop, so the destination needs at least as many fields,
    // in the same order.
    for (int i = 0; i < source->fieldCount(); ++i)
        if (!destination->fieldInfo(i).autoIncrement)
            destination->setValue(i, source->value(i));
}

} // namespace framework
