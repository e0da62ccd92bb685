// Only lock errors become the locked-write number the write rule retries.
#include "platform/db/DbErrors.h"

#include <QSqlError>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform;

TEST(DbErrors, sqliteLockCodesAreLockedWrites)
{
    // SQLite's extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is
    // 517, or 5 + 2 * 256, and SQLITE_LOCKED_SHAREDCACHE is 262, or 6 + 256. Comparing the whole
    // number with 5 or 6 would miss both.
    const struct {
        int code;
        bool locked;
    } cases[] = {{SQLITE_BUSY, true},          {SQLITE_LOCKED, true},
                 {SQLITE_BUSY_SNAPSHOT, true}, {SQLITE_LOCKED_SHAREDCACHE, true},
                 {SQLITE_ERROR, false},        {SQLITE_CONSTRAINT, false},
                 {SQLITE_READONLY, false},     {SQLITE_NOTADB, false}};
    for (const auto &c : cases) {
        // The code travels as decimal text in the native error code, the form in which QSqlError
        // holds it.
        const DbError e = dbErrorFrom(QSqlError(QStringLiteral("drv"), QStringLiteral("db text"),
                                                QSqlError::StatementError, QString::number(c.code)),
                                      DriverKind::Sqlite);
        EXPECT_EQ(e.isLocked(), c.locked) << c.code;
        EXPECT_EQ(e.number, c.locked ? LockedWrite : EngineFailure) << c.code;
        EXPECT_EQ(e.description, QStringLiteral("db text"));
    }
}

TEST(DbErrors, odbcLockStatesAreLockedWrites)
{
    // In ODBC, 40001 is a serialization failure such as a deadlock, and HYT00 is an expired
    // timeout; both can pass on a retry.
    EXPECT_EQ(odbcStateNumber(QStringLiteral("40001")), LockedWrite);
    EXPECT_EQ(odbcStateNumber(QStringLiteral("HYT00")), LockedWrite);
    EXPECT_EQ(odbcStateNumber(QStringLiteral("22001")), FieldTooSmall); // a text over its field's width
    for (const char *state : {"HY000", "S1000", "23000", "42S02", ""})
        EXPECT_EQ(odbcStateNumber(QString::fromLatin1(state)), EngineFailure) << state;
    // Without a statement handle there is no state: not a lock.
    const DbError e = dbErrorFrom(
        QSqlError(QStringLiteral("drv"), QStringLiteral("locked"), QSqlError::StatementError, QStringLiteral("5")),
        DriverKind::Odbc);
    // The native code "5" would mean busy for SQLite, but the driver kind decides how it is read,
    // so here it counts for nothing.
    EXPECT_FALSE(e.isLocked());
}

TEST(DbErrors, hexNumberIsUpperCaseWithoutPadding)
{
    EXPECT_EQ((DbError{LockedWrite, {}, {}, {}, {}}).hexNumber(), QStringLiteral("80040E21"));
    EXPECT_EQ((DbError{0x1F, {}, {}, {}, {}}).hexNumber(), QStringLiteral("1F"));
}
