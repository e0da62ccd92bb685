// Desktop files open only when they exist and are SQLite, and one held by
// another connection is told apart; statements run in the desktop dialect
// with its functions; a held lock is a locked write; every connection can be
// closed at once before the process ends.
#include "platform/db/JetDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/tests/support/TestDb.h"
#include "platform/os/tests/QtPrinters.h"

using namespace platform;

namespace {

class JetDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("SaiNOX.MDB"));
        // NOCASE on tNom is what lets a search for 'ABC' find 'Abc'. The date is stored as the
        // text 2004-03-05, the same form into which the literal #3/5/2004# is rewritten, so the
        // two compare equal.
        testdb::makeSqliteFile(path, {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, tNom TEXT(20) COLLATE "
                                                     "NOCASE, daJour DATETIME)"),
                                      QStringLiteral("INSERT INTO t VALUES (1, 'Abc', '2004-03-05')")});
        // The timeout is set before a test opens a connection. It is kept small because the tests
        // that meet a held lock have to wait it out before they get their error.
        JetDatabase::setBusyTimeout(50);
    }
    QTemporaryDir dir;
    QString path;
};

// Gives the first column of the first row as text. Null and a missing row both become "NULL",
// which keeps them apart from an empty text: Mid('abc', 5, 1) gives "" while Mid(NULL, 1, 1) gives
// "NULL". A failing statement throws from run and is not turned into a value.
QString firstValue(JetDatabase &db, const QString &sql)
{
    QSqlQuery q = db.run(sql);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

TEST_F(JetDatabaseTest, missingOrForeignFilesAreRefusedAndNothingIsCreated)
{
    const QString missing = dir.filePath(QStringLiteral("none.MDB"));
    const QString text = dir.filePath(QStringLiteral("text.MDB"));
    const QString empty = dir.filePath(QStringLiteral("empty.MDB"));
    {
        // The inner block ends before the files are opened as databases, so that both are closed
        // and the text has reached the disk.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a database\n");
        // SQLite itself accepts a file of zero bytes as a new, empty database, so this case needs
        // a refusal of its own.
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    const struct {
        QString file;
        const char *text;
    } cases[] = {{missing, "Could not find file '%1'."},
                 {text, "Unrecognized database format '%1'."},
                 {empty, "Unrecognized database format '%1'."}};
    for (const auto &c : cases) {
        DbError error;
        EXPECT_EQ(JetDatabase::openFile(c.file, false, &error), nullptr);
        EXPECT_EQ(error.number, OpenFailure);
        EXPECT_EQ(error.description, QString::fromLatin1(c.text).arg(c.file));
    }
    EXPECT_FALSE(QFile::exists(missing));
    // The text written above is 23 bytes long with its line end. Unchanged sizes show that a
    // refused open wrote no header into either file.
    EXPECT_EQ(QFile(text).size(), 23);
    EXPECT_EQ(QFile(empty).size(), 0);

    // A file another process held exclusively was called damaged.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // With a rollback journal, an exclusive transaction keeps other connections from reading too,
    // so even the read-only open below meets the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    DbError error;
    EXPECT_EQ(JetDatabase::openFile(path, true, &error), nullptr);
    EXPECT_TRUE(error.isLocked());
    EXPECT_EQ(error.description, QStringLiteral("Could not use '%1'; file already in use.").arg(path));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same file opens once the lock is gone, so the refusal came from the lock and not from
    // the content.
    EXPECT_NE(JetDatabase::openFile(path, true, &error), nullptr);
}

// A file the user may not read was called "Unrecognized database format", as
// if it were damaged. Opened by a child process as user "nobody" when the
// test runs as root, whom file modes do not stop.
TEST_F(JetDatabaseTest, aFileTheUserCannotReadIsSaidUnreadableWithItsPath)
{
    // Just the owner's write bit is left, so nobody has the right to read the file through its
    // mode.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    // QTemporaryDir makes a folder that its owner alone may enter. Other users need the execute
    // bit to reach the file, so that its own mode is what stops them.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther));
    const testdb::OpenedAs said = testdb::openFileAs(65534, path, false);
    ASSERT_TRUE(said.ran);
    EXPECT_FALSE(said.opened);
    EXPECT_EQ(said.number, OpenFailure);
    EXPECT_EQ(said.description, QStringLiteral("Cannot read the file '%1': Permission denied.").arg(path));
}

// Handles kept in globals were destroyed after Qt's connection registry when
// the process ended, which crashed every run; they are closed before.
TEST_F(JetDatabaseTest, closingAllLeavesClosedShellsAndNoConnection)
{
    // Qt's connection registry belongs to the whole process, so the names are compared with those
    // found at the start and not with an empty list.
    const QStringList before = QSqlDatabase::connectionNames();
    DatabasePtr a = JetDatabase::openFile(path, false, nullptr);
    DatabasePtr b = JetDatabase::openFile(path, true, nullptr);
    ASSERT_TRUE(a && b);
    // Both handles are still held here. The connections go, but the objects stay valid, report
    // themselves closed and throw when used.
    closeAllDatabases();
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    EXPECT_THROW(a->run(QStringLiteral("SELECT 1")), DbException);
    b.reset(); // a shell's destruction touches nothing
    // Closing everything is not final for the process: a new connection can be opened afterwards.
    EXPECT_NE(JetDatabase::openFile(path, false, nullptr), nullptr);
}

TEST_F(JetDatabaseTest, runsJetFunctionsAndLiterals)
{
    DbError error;
    DatabasePtr db = JetDatabase::openFile(path, false, &error);
    ASSERT_NE(db, nullptr) << error.description.toStdString();
    // Int rounds down (-2.5 gives -3) while Fix cuts towards zero (-2). CLng and CInt round halves
    // to the even number, so 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. True is -1, as in Jet.
    // Mid('0042', 2, 3) has to stay text, or its leading zero would be lost.
    const struct {
        // The operator & binds more loosely than + but tighter than =. So 'n' & 1 + 2 & 'x' =
        // 'n3x' first adds 1 + 2, then joins n3x, then compares, and the result is SQLite's 1 and
        // not Jet's -1.
        const char *expr;
        const char *result;
    } cases[] = {
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abcdef', 3)", "cdef"},
        {"Mid('abc', 5, 1)", ""},
        {"Mid(NULL, 1, 1)", "NULL"},
        {"Mid('0042', 2, 3)", "042"},
        {"Left('abc', 2)", "ab"},
        {"Right('abc', 2)", "bc"},
        {"Len('été')", "3"},
        {"UCase('été')", "ÉTÉ"},
        {"LCase('ABC')", "abc"},
        {"Trim('  a b  ')", "a b"},
        {"Nz(NULL, 'x')", "x"},
        {"Nz(NULL)", ""},
        {"Nz(5, 'x')", "5"},
        {"IIf(1 > 0, 'a', 'b')", "a"},
        {"Val(' 12.5abc')", "12.5"},
        {"Val('abc')", "0"},
        {"Int(-2.5)", "-3"},
        {"Fix(-2.5)", "-2"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CInt(-1.5)", "-2"},
        {"True + False", "-1"},
        {"'a' & 'b'", "ab"},
        // Null in a concatenation is an empty text, as Jet has it (|| gave Null).
        {"NULL & 'b' & NULL", "b"},
        {"NULL & NULL", "NULL"},
        {"'n' & 1 + 2 & 'x' = 'n3x'", "1"},
        {"Len('ab' & NULL)", "2"},
        {"#3/5/2004#", "2004-03-05"},
        {"(SELECT tNom FROM t WHERE daJour = #3/5/2004#)", "Abc"},
        {"(SELECT Count(*) FROM t WHERE tNom = 'ABC')", "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT ") + QString::fromUtf8(c.expr)), QString::fromUtf8(c.result))
            << c.expr;
    // The star is Jet's form of DELETE, and the result is the number of rows removed. It runs last
    // because the subqueries in the table above read this row.
    EXPECT_EQ(db->execute(QStringLiteral("DELETE * FROM t WHERE id = 1")), 1);
}

TEST_F(JetDatabaseTest, aHeldLockIsALockedWriteAndOtherErrorsAreNot)
{
    DatabasePtr db = JetDatabase::openFile(path, false, nullptr);
    ASSERT_NE(db, nullptr);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        db->execute(QStringLiteral("UPDATE t SET tNom = 'x'"));
        // Without this line a write that raised nothing would skip the handler and the test would
        // pass.
        ADD_FAILURE() << "the write went through a held lock";
    } catch (const DbException &e) {
        EXPECT_TRUE(e.error().isLocked()) << e.error().description.toStdString();
    }
    // The lock is released first, so that the next failure can come from the unknown table alone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    try {
        db->execute(QStringLiteral("UPDATE nosuch SET a = 1"));
        ADD_FAILURE();
    } catch (const DbException &e) {
        EXPECT_EQ(e.error().number, EngineFailure);
        EXPECT_TRUE(e.error().description.contains(QStringLiteral("nosuch")));
    }
}

TEST_F(JetDatabaseTest, readOnlyOpeningRefusesWritesAndClosedDatabaseThrows)
{
    DatabasePtr db = JetDatabase::openFile(path, true, nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_THROW(db->execute(QStringLiteral("UPDATE t SET tNom = 'x'")), DbException);
    // The value is read back through the file's path and not through db, which shows what is
    // really stored.
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT tNom FROM t")), QStringLiteral("Abc"));
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_THROW(db->run(QStringLiteral("SELECT 1")), DbException);
}

TEST_F(JetDatabaseTest, transactionsCommitOnceAtTheOutermostLevel)
{
    DatabasePtr db = JetDatabase::openFile(path, false, nullptr);
    ASSERT_NE(db, nullptr);
    // Two begins need two commits. The first commit just leaves the inner level, so a reader of
    // the file still sees Abc; the second one ends the outer level and x appears.
    db->beginTransaction();
    db->beginTransaction();
    db->execute(QStringLiteral("UPDATE t SET tNom = 'x'"));
    db->commit();
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT tNom FROM t")), QStringLiteral("Abc"));
    db->commit();
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT tNom FROM t")), QStringLiteral("x"));
    // After the balanced commits the level is back at the start, so this begin opens a real
    // transaction again and its rollback drops y, leaving x.
    db->beginTransaction();
    db->execute(QStringLiteral("UPDATE t SET tNom = 'y'"));
    db->rollback();
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT tNom FROM t")), QStringLiteral("x"));
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("t")});
}
