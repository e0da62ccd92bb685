// A scope-bound transaction keeps its writes only when committed: leaving the
// scope early, a failure thrown through it or a refused commit rolls the
// writes back and leaves the connection out of any transaction.
#include "platform/db/Transaction.h"

#include "platform/db/DbErrors.h"
#include "platform/db/tests/support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

enum class Fin { Commit, LeaveScope, Throw, CommitRefused };

TEST(Transaction, keepsTheWritesOnlyWhenCommitted)
{
    const struct {
        Fin fin;
        int rowsKept;
    } cases[] = {{Fin::Commit, 1}, {Fin::LeaveScope, 0}, {Fin::Throw, 0}, {Fin::CommitRefused, 0}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Fab.MDB"));
        testdb::makeSqliteFile(path, {QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY)"),
                                      QStringLiteral("CREATE TABLE e (id INTEGER PRIMARY KEY, ptr INTEGER REFERENCES "
                                                     "p (id) DEFERRABLE INITIALLY DEFERRED)")});
        DbError error;
        DatabasePtr db = JetDatabase::openFile(path, false, &error);
        ASSERT_NE(db, nullptr) << error.description.toStdString();
        db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        try {
            Transaction transaction(*db);
            // A child without its parent: refused only when committing.
            db->execute(c.fin == Fin::CommitRefused ? QStringLiteral("INSERT INTO e VALUES (1, 99)")
                                                    : QStringLiteral("INSERT INTO e VALUES (1, NULL)"));
            if (c.fin == Fin::Throw)
                throw DbException(DbError{});
            if (c.fin == Fin::Commit || c.fin == Fin::CommitRefused)
                transaction.commit();
            EXPECT_NE(c.fin, Fin::CommitRefused) << "the commit was not refused";
        } catch (const DbException &) {
            EXPECT_TRUE(c.fin == Fin::Throw || c.fin == Fin::CommitRefused) << int(c.fin);
        }
        EXPECT_FALSE(db->inTransaction()) << int(c.fin);
        QSqlQuery q = db->run(QStringLiteral("SELECT COUNT(*) FROM e"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), c.rowsKept) << int(c.fin);
    }
}

} // namespace
