// The memory bound of a connection's statements: a sort held in memory is
// refused once the engine's allocations pass the bound, with that cause, and
// the connection runs its next statement; no value outgrows the length bound.
#include "platform/db/QueryMemoryLimit.h"

#include "platform/db/QueryTimeLimit.h"
#include "platform/db/RequeteSqlite.h"
#include "platform/db/tests/support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs `sql` to its end; the error that stopped it ("" once done), its
// cause and the rows it gave.
struct Outcome {
    QString error;
    CauseSqlite cause = CauseSqlite::Autre;
    int rows = 0;
};
Outcome runAll(const JetDatabase &db, const QString &sql)
{
    Outcome out;
    try {
        RequeteSqlite q(db, sql);
        bool failed = false;
        while (q.suivant(&failed))
            ++out.rows;
        if (failed) {
            out.error = q.erreur().description;
            out.cause = causeSqlite(q.erreur());
        }
    } catch (const DbException &e) {
        out.error = e.error().description;
        out.cause = causeSqlite(e.error());
    }
    return out;
}

TEST(QueryMemoryLimit, theEngineHoldsItsSortsWithinTheBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Source.MDB"));
    testdb::makeSqliteFile(path, {QStringLiteral("CREATE TABLE t (a TEXT)")});
    DbError error;
    const DatabasePtr db = JetDatabase::openFile(path, true, &error);
    ASSERT_NE(db, nullptr) << error.description.toStdString();
    ASSERT_TRUE(limitQueryMemory(*db, 100000));
    limitQueryTime(*db, QDeadlineTimer(30000)); // should the bound fail

    const QString endless = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ");
    {
        const EngineMemoryBound bound(8 << 20);
        ASSERT_TRUE(bound.held());
        const Outcome sorted = runAll(*db, endless + QStringLiteral("SELECT i FROM n ORDER BY randomblob(50000)"));
        EXPECT_EQ(sorted.cause, CauseSqlite::MemoireEpuisee) << sorted.error.toStdString();
        EXPECT_TRUE(bound.ranOut());

        const Outcome tooLong = runAll(*db, QStringLiteral("SELECT randomblob(200000)"));
        EXPECT_EQ(tooLong.cause, CauseSqlite::TropLong) << tooLong.error.toStdString();
    }
    // The connection goes on, a sort within a new bound included.
    const EngineMemoryBound bound(8 << 20);
    const Outcome small = runAll(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                     "WHERE i < 100) SELECT i FROM n ORDER BY randomblob(1000)"));
    EXPECT_TRUE(small.error.isEmpty()) << small.error.toStdString();
    EXPECT_EQ(small.rows, 100);
    EXPECT_FALSE(bound.ranOut());
}

} // namespace
