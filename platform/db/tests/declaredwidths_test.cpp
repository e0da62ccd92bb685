// Declared TEXT(n) widths on desktop connections: an over-long text is
// refused with the engine's error naming field and width, on inserts and
// updates, in files the suite did not create; widths count characters, and
// undeclared widths, memos and read-only connections are left alone.
#include "platform/db/DeclaredWidths.h"
#include "platform/db/JetDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/support/TestDb.h"

using namespace platform;

namespace {

class DeclaredWidthsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Import.MDB"));
        // Made outside the suite: a lower-case type with blanks, a quoted
        // table name, and columns without a width.
        testdb::makeSqliteFile(path, {QStringLiteral("CREATE TABLE tbl_Prix (Id INTEGER PRIMARY KEY, tRef TEXT(5), "
                                                     "tNote text ( 3 ), mLong MEMO, tLibre TEXT, lVal LONG)"),
                                      QStringLiteral("CREATE TABLE \"it's\" (tCode TEXT(2))"),
                                      QStringLiteral("INSERT INTO tbl_Prix (Id, tRef) VALUES (1, 'A')")});
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(DeclaredWidthsTest, overLongTextsAreRefusedWithTheEnginesErrorAndNothingIsStored)
{
    DbError error;
    DatabasePtr db = JetDatabase::openFile(path, false, &error);
    ASSERT_NE(db, nullptr) << error.description.toStdString();
    const QString longText(100000, QLatin1Char('x'));
    const struct {
        QString sql;
        QString refusal; // empty when the statement goes through
    } cases[] = {
        {"INSERT INTO tbl_Prix (Id, tRef, tNote) VALUES (2, 'abcde', 'abc')", {}},
        {QString::fromUtf8("INSERT INTO tbl_Prix (Id, tRef) VALUES (3, 'ééééé')"), {}}, // characters, not bytes
        {"INSERT INTO tbl_Prix (Id, tRef, tNote) VALUES (4, NULL, NULL)", {}},
        {"INSERT INTO tbl_Prix (Id, mLong, tLibre) VALUES (5, '" + longText + "', '" + longText + "')", {}},
        {"INSERT INTO tbl_Prix (Id, tRef) VALUES (6, 'abcdef')", declaredWidthText("tbl_Prix", "tRef", 5)},
        {"INSERT INTO tbl_Prix (Id, tNote) VALUES (7, '" + longText + "')", declaredWidthText("tbl_Prix", "tNote", 3)},
        {"UPDATE tbl_Prix SET tRef = tRef || 'bcdef' WHERE Id = 1", declaredWidthText("tbl_Prix", "tRef", 5)},
        {"UPDATE tbl_Prix SET lVal = 7", {}},
        {"INSERT INTO \"it's\" VALUES ('abc')", declaredWidthText("it's", "tCode", 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.left(80).toStdString());
        try {
            db->execute(c.sql);
            EXPECT_TRUE(c.refusal.isEmpty()) << "went through";
        } catch (const DbException &e) {
            EXPECT_EQ(e.error().description, c.refusal);
            EXPECT_EQ(e.error().number, FieldTooSmall);
        }
    }
    EXPECT_EQ(testdb::querySqlite(path, "SELECT Id || ':' || ifnull(tRef, '') || ':' || ifnull(lVal, '') FROM tbl_Prix "
                                        "ORDER BY Id"),
              QString::fromUtf8("1:A:7|2:abcde:7|3:ééééé:7|4::7|5::7"));
    EXPECT_EQ(testdb::querySqlite(path, "SELECT count(*) FROM \"it's\""), "0");
    EXPECT_TRUE(isDeclaredWidthText(declaredWidthText("t", "c", 1)));
    EXPECT_FALSE(isDeclaredWidthText("The field is too small"));
}

TEST_F(DeclaredWidthsTest, theFileIsUnchangedAndReadOnlyConnectionsOpenAsBefore)
{
    {
        DatabasePtr db = JetDatabase::openFile(path, false, nullptr);
        ASSERT_NE(db, nullptr);
    }
    EXPECT_EQ(testdb::querySqlite(path, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), "0");
    DatabasePtr reader = JetDatabase::openFile(path, true, nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->run("SELECT tRef FROM tbl_Prix").next(), true);
}
