// Version tables (see DatabaseVersion.h).
#include "framework/data/DatabaseVersion.h"

#include "framework/data/DataLayerLink.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "platform/db/Recordset.h"

namespace framework {
namespace {

// Being noreturn, this lets readVersion go on after a failure without inventing a version to
// return.
[[noreturn]] void fail(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly | platform::MsgCritical);
    platform::endProgram(1);
}

// databaseName serves only the message about an empty table; the table to read is chosen by the
// callers.
QString readVersion(const platform::DatabasePtr &db, const QString &table, const QString &databaseName, bool tableType)
{
    QString text;
    bool empty = false;
    try {
        // DAO: a table-type recordset; ADO: keyset, read-only, by table name.
        platform::RecordsetPtr rs = tableType ? platform::Recordset::openTable(db, table, true)
                                              : kavData().OpenRecordset(db, table, 3, false, false);
        // Emptiness is only noted here and reported after the try block, so the recordset is
        // closed before the program ends.
        empty = rs->eof();
        if (!empty)
            text = vs_TexteVersion(rs->value(QStringLiteral("iVersion")), rs->value(QStringLiteral("oRevision")));
        rs->close();
    } catch (const platform::DbException &e) {
        fail(QStringLiteral("Error while reading the version table %1: error %2\n\nComplete message : %3")
                 .arg(table, e.error().hexNumber(), e.error().description));
    }
    if (empty)
        fail(QStringLiteral("Table sys_KAV in ") + databaseName +
             QStringLiteral(" has no correct information about Version number !"));
    return text;
}

} // namespace

QString vs_TexteVersion(const QVariant &version, const QVariant &revision)
{
    // The revision is padded to two digits but never cut: 9 and 4 give "9.04", 9 and 12 give
    // "9.12", 9 and 123 give "9.123". A null field converts to 0.
    return QString::number(version.toInt()) + '.' + QStringLiteral("%1").arg(revision.toInt(), 2, 10, QChar('0'));
}

QString vs_VersionBaseDAO(const platform::DatabasePtr &database)
{
    Q_ASSERT(database);
    return readVersion(database, QStringLiteral("sys_KAV"), database->path(), true);
}

QString vs_VersionBaseADO(const platform::DatabasePtr &connection, const QString &databaseName)
{
    // Both conditions must hold for the suffixed name: "X" on a server reads "sys_KAV_X", while
    // "X" on a desktop file, or an empty name on a server, reads "sys_KAV".
    const QString table =
        !databaseName.isEmpty() && ModeServeur ? QStringLiteral("sys_KAV_") + databaseName : QStringLiteral("sys_KAV");
    Q_ASSERT(connection);
    // Without a name, the connection's path identifies the database in the message.
    return readVersion(connection, table, databaseName.isEmpty() ? connection->path() : databaseName, false);
}

} // namespace framework
