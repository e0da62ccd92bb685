// Counting rows of tables and queries, testing a table for rows and copying
// fields by position.
#include "framework/data/DatabaseUtilities.h"

#include "datalayer/schema/Fixture.h"
#include "platform/os/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace framework;

// Gives each test an open database with two tables of the same columns in the same order, which
// copying by position depends on. tbl_Test holds three rows and tbl_Copie none, so counts and
// emptiness can be checked on both. A failed open is fatal in SetUp, and GoogleTest then skips the
// test body.
class DatabaseUtilities : public ::testing::Test
{
protected:
    schema::Fixture fx;
    QString path;
    platform::DatabasePtr db;

    void SetUp() override
    {
        path = fx.create(schema::Kind::Captions);
        fx.exec(path, "CREATE TABLE tbl_Test (Id INTEGER PRIMARY KEY, tNom TEXT(20) COLLATE NOCASE, lVal LONG);"
                      "CREATE TABLE tbl_Copie (Id INTEGER PRIMARY KEY, tNom TEXT(20) COLLATE NOCASE, lVal LONG);"
                      "INSERT INTO tbl_Test VALUES (1, 'a', 10), (2, 'b', 20), (3, 'from', 30)");
        platform::DbError error;
        db = platform::JetDatabase::openFile(path, false, &error);
        ASSERT_TRUE(db) << error.description.toStdString();
    }
};

TEST_F(DatabaseUtilities, countsOfTablesAndQueries)
{
    EXPECT_EQ(dv_CompterEnregistrements(db, "tbl_Test", ""), 3);
    // Of the values 10, 20 and 30, two are above 15.
    EXPECT_EQ(dv_CompterEnregistrements(db, "tbl_Test", "lVal > 15"), 2);
    EXPECT_EQ(dv_CompterEnregistrements(db, "tbl_Copie", ""), 0);

    // Each case gives a SELECT, the counting statement expected from it, and the rows it counts.
    // The column list is replaced and the ORDER BY dropped, while the rest keeps its own case and
    // spacing, down to the space before ORDER BY. Without a FROM there is no statement and the
    // count is -1. The column tFromage must not be taken for the keyword; it need not exist
    // either, since the column list is not kept.
    const struct {
        const char *select;
        const char *count;
        int rows;
    } cases[] = {
        {"SELECT * FROM tbl_Test ORDER BY tNom", "SELECT Count(*) as Nombre FROM tbl_Test ", 3},
        {"select tNom from tbl_Test where lVal < 25 order by lVal",
         "SELECT Count(*) as Nombre from tbl_Test where "
         "lVal < 25 ",
         2},
        {"SELECT 1", "", -1},
        {"SELECT tFromage FROM tbl_Test WHERE tNom <> 'from'",
         "SELECT Count(*) as Nombre FROM tbl_Test WHERE tNom "
         "<> 'from'",
         2},
        // Keywords inside literals were taken for the statement's own.
        {"SELECT 'a FROM b' AS x FROM tbl_Test WHERE tNom <> 'ORDER BY x' ORDER BY tNom",
         "SELECT Count(*) as Nombre FROM tbl_Test WHERE tNom <> 'ORDER BY x' ", 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dv_RequeteComptage(c.select), c.count) << c.select;
        EXPECT_EQ(dv_CompterRequete(db, c.select), c.rows) << c.select;
    }
}

TEST_F(DatabaseUtilities, tableNonVideAndBeforeTheFirstRecord)
{
    auto full = platform::Recordset::openTable(db, "tbl_Test", true);
    EXPECT_TRUE(dv_TableNonVide(full));
    // Leaves the recordset before its first row, so a caller has to move before reading a field.
    dv_DeplaceHorsLimiteDao(full);
    EXPECT_TRUE(full->bof());
    auto empty = platform::Recordset::openTable(db, "tbl_Copie", true);
    EXPECT_FALSE(dv_TableNonVide(empty));
    dv_DeplaceHorsLimiteDao(empty); // nothing to step over
}

TEST_F(DatabaseUtilities, copyByPositionSkipsAutonumbersForDao)
{
    auto source = platform::Recordset::open(db, "SELECT * FROM tbl_Test WHERE Id = 2");
    auto target = platform::Recordset::open(db, "SELECT * FROM tbl_Copie", true, platform::CursorType::Keyset,
                                            platform::LockType::Optimistic);
    // No Id is set here, so the new row gets its key from the autonumber and not the 2 of the
    // source row.
    target->addNew();
    dv_CopierChampsDao(source, target);
    target->update();
    target->addNew();
    target->setValue("Id", 7);
    dv_CopierChampsDao(source, target); // keeps the autonumber set above
    target->update();
    // Sorted by Id, so the row with the generated key is expected first and the one with key 7
    // last.
    auto check = platform::Recordset::open(db, "SELECT Id, tNom, lVal FROM tbl_Copie ORDER BY Id");
    EXPECT_EQ(check->recordCount(), 2);
    EXPECT_NE(check->value("Id").toInt(), 2);
    EXPECT_EQ(check->value("tNom"), QVariant("b"));
    check->moveLast();
    EXPECT_EQ(check->value("Id").toInt(), 7);

    target->addNew();
    target->setValue("Id", 9);
    // Unlike the Dao copy, this one overwrites the 9 just set with the source's 2.
    dv_CopierChampsAdo(source, target); // every field, the key included
    EXPECT_EQ(target->value("Id").toInt(), 2);
    // Drops the pending row, which was needed only to look at its fields.
    target->cancelUpdate();
}
