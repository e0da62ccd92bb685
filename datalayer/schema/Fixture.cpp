// Test helper creating databases in a temporary folder; see Fixture.h.
#include "datalayer/schema/Fixture.h"

#include "datalayer/schema/DatabaseWriter.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace schema {

// Turns the bool results of the schema functions into the exception that fails a test.
static void check(bool ok, const QString &what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

Fixture::Fixture()
{
    check(m_dir.isValid(), QStringLiteral("cannot create a temporary folder: ") + m_dir.errorString());
}

QString Fixture::dir() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString Fixture::path(Kind kind) const
{
    return dir() + info(kind).folder + info(kind).fileName;
}

QString Fixture::create(Kind kind, const QString &relativePath)
{
    const QString file = relativePath.isEmpty() ? path(kind) : dir() + relativePath;
    // The temporary folder starts empty, so even the default layout's folders have to be made.
    // mkpath also succeeds when they exist.
    check(QDir().mkpath(QFileInfo(file).absolutePath()), QStringLiteral("cannot create the folder of ") + file);
    QString error;
    // The text is passed by reference, so check() sees what createDatabase has just put in it.
    check(createDatabase(kind, file, &error), error);
    return file;
}

// A row that fails throws before the commit; the writer's destructor then closes the connection,
// and none of the rows stay.
void Fixture::insert(const QString &databasePath, const QString &table, const QList<QVariantMap> &rows)
{
    DatabaseWriter writer;
    check(writer.open(databasePath) && writer.begin(), writer.lastError());
    for (const QVariantMap &row : rows)
        check(writer.insert(table, row), writer.lastError());
    check(writer.commit(), writer.lastError());
}

void Fixture::exec(const QString &databasePath, const QString &sql)
{
    QString error;
    check(runSql(databasePath, sql, &error), error);
}

} // namespace schema
