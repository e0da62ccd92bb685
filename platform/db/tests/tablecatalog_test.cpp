// Table lists that report their failures, and the dead-connection check, on a
// desktop file and on the PostgreSQL test server.
#include "platform/db/ConnectionState.h"
#include "platform/db/TableCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/tests/PgTest.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/support/TestDb.h"

using namespace platform;

// The lock is held by a second, plain SQLite connection, so the listing meets a file that is busy
// for a reason outside the tested connection.
TEST(TableCatalog, desktopListsUserTablesAndALockedFileThrowsInsteadOfAnsweringEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SaiNOX.MDB"));
    // AUTOINCREMENT makes SQLite create its internal table sqlite_sequence, which the listing has
    // to leave out.
    testdb::makeSqliteFile(path, {QStringLiteral("CREATE TABLE tbl_A (id INTEGER PRIMARY KEY AUTOINCREMENT)"),
                                  QStringLiteral("CREATE TABLE tbl_B (x LONG)"),
                                  QStringLiteral("INSERT INTO tbl_A DEFAULT VALUES")});
    const int busy = JetDatabase::busyTimeout();
    // The short timeout is in force only around the open, and the old value is put back before the
    // assertion that may leave the test, so later tests keep their setting.
    JetDatabase::setBusyTimeout(50);
    DatabasePtr db = JetDatabase::openFile(path, false, nullptr);
    JetDatabase::setBusyTimeout(busy);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(readTableNames(*db),
              QStringList({QStringLiteral("tbl_A"), QStringLiteral("tbl_B")})); // no sqlite_sequence
    EXPECT_FALSE(isConnectionLost(*db));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading the file, even its schema.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        readTableNames(*db);
        // Reached only when the listing returned normally, whatever it returned.
        ADD_FAILURE() << "a locked file listed its tables";
    } catch (const DbException &e) {
        EXPECT_TRUE(e.error().isLocked()) << e.error().description.toStdString();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST(TableCatalog, serverListsItsTablesThroughTheCatalog)
{
    platform::testing::PgScratch pg;
    NOX_REQUIRE_PG(pg);
    DbError error;
    DatabasePtr db = JetDatabase::openOdbc(pg.odbcString(), QStringLiteral("MSDASQL"), QString(), &error);
    ASSERT_NE(db, nullptr) << error.description.toStdString();
    db->execute(QStringLiteral("CREATE TABLE tbl_clients (id integer)"));
    // The view shares the schema with the table, so a listing that did not tell the two apart
    // would fail the comparison below.
    db->execute(QStringLiteral("CREATE VIEW v_clients AS SELECT id FROM tbl_clients"));
    EXPECT_EQ(readTableNames(*db), QStringList{QStringLiteral("tbl_clients")}); // tables only
    EXPECT_FALSE(isConnectionLost(*db));
    db->close();
}
