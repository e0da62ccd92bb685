// Recordsets read rows into memory and write changes back to their table, on
// a desktop file and through ODBC; table-type recordsets seek on an index.
#include "platform/db/Recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/DataLink.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/support/TestDb.h"

using namespace platform;

namespace {

// Runs the same recordset checks over two routes to a SQLite file: opened directly as a desktop
// file, or through an ODBC link. SetUp builds a new file for the test and opens db on it; the
// tests then change rows through a Recordset and read the file back by its path to see what was
// stored. A second fixture opens the desktop way alone and covers declared types, autonumbers,
// index seeks, locked writes and finds over many rows. Expected values come from the rows in
// fixture, so a change there shifts results in many tests.
enum class Backend { Desktop, Odbc };

// `binaryType`: the desktop vocabulary's LONGBINARY, or BLOB where the table
// stands for a server's (the SQLite ODBC driver reads other names as text).
QStringList fixture(const QString &binaryType = QStringLiteral("LONGBINARY"))
{
    // The tbl_Prix rows go in as b7, a9, a7, b1, while Cle_Prix orders them a7, a9, b1, b7, so a
    // test of index order cannot pass on insertion order. The price 1.23456 has one decimal more
    // than a currency value keeps.
    return {
        QStringLiteral("CREATE TABLE tbl_Article (IdArticle INTEGER PRIMARY KEY, tRef TEXT(20) COLLATE NOCASE, "
                       "sPrix SINGLE, bActif BIT DEFAULT 0, daMaj DATETIME, curPrix CURRENCY, binData %1, "
                       "tNote MEMO)")
            .arg(binaryType),
        QStringLiteral("INSERT INTO tbl_Article VALUES (1, 'Alpha', 12.5, -1, '2004-03-05', 1.23456, NULL, NULL)"),
        QStringLiteral("INSERT INTO tbl_Article VALUES (2, 'beta', 8, 0, '2004-03-05 10:11:12', 7, NULL, 'n;[x]')"),
        QStringLiteral("INSERT INTO tbl_Article VALUES (3, 'Alto', 20, 0, NULL, NULL, NULL, NULL)"),
        QStringLiteral("CREATE TABLE tbl_Prix (PtrIdFournisseur LONG, PtrIdArticle LONG, tRef TEXT(20) COLLATE NOCASE, "
                       "sPrix DOUBLE)"),
        QStringLiteral("CREATE INDEX Cle_Prix ON tbl_Prix (PtrIdFournisseur, PtrIdArticle)"),
        QStringLiteral("INSERT INTO tbl_Prix VALUES (2, 7, 'b7', 1.5), (1, 9, 'a9', 2.5), (1, 7, 'a7', 3.5), "
                       "(2, 1, 'b1', 4.5)"),
    };
}

class RecordsetTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("data.mdb"));
        testdb::makeSqliteFile(path, GetParam() == Backend::Desktop ? fixture() : fixture(QStringLiteral("BLOB")));
        // Set on the class before the file is opened. A write that meets a lock waits this timeout
        // out before it fails, so a small value keeps such tests short.
        JetDatabase::setBusyTimeout(50);
        DbError error;
        if (GetParam() == Backend::Desktop) {
            db = JetDatabase::openFile(path, false, &error);
        } else {
            const auto link = DataLink::fromInitString(testdb::sqliteOdbcInitString(path), &error);
            ASSERT_TRUE(link.has_value()) << error.description.toStdString();
            db = link->open(&error);
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests use db without
        // checking it.
        ASSERT_NE(db, nullptr) << error.description.toStdString();
    }

    // The condition is pasted between the table name and ORDER BY, so it must start with a space,
    // as in " WHERE IdArticle = 99". The fixed order lets tests rely on rows 1, 2, 3 by position.
    RecordsetPtr articles(const QString &where = {})
    {
        return Recordset::open(
            db, QStringLiteral("SELECT * FROM tbl_Article") + where + QStringLiteral(" ORDER BY IdArticle"), true,
            CursorType::Keyset, LockType::Optimistic);
    }
    // Reads by file path and not through db or a recordset, so it shows what reached the table and
    // not what is still held in memory.
    QString stored(const QString &sql) { return testdb::querySqlite(path, sql); }

    // Members are destroyed in reverse order, so db is let go before dir removes the folder that
    // holds its file.
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
};

// Walks the recordset from its first row and leaves it past the last one; a caller that wants a
// current row afterwards must move to it first.
QStringList column(Recordset &rs, const QString &field)
{
    QStringList out;
    // Both ends at once means there are no rows, and the empty list is returned without moving.
    if (rs.bof() && rs.eof())
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value(field).toString();
    return out;
}

} // namespace

TEST_P(RecordsetTest, readsRowsWithPositionAndFieldsWithoutCase)
{
    RecordsetPtr rs = articles();
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->value(QStringLiteral("TREF")).toString(), QStringLiteral("Alpha"));
    EXPECT_TRUE(rs->value(QStringLiteral("binData")).isNull());
    EXPECT_EQ(rs->value(QStringLiteral("sprix")).toDouble(), 12.5);
    rs->moveLast();
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 3);
    // Stepping off the last row is allowed and sets eof; it is the step after that which throws,
    // as does reading a field with no current row.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_THROW(rs->moveNext(), DbException);
    EXPECT_THROW(rs->value(QStringLiteral("tRef")), DbException);
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    // Before the first row is not the same as empty: with rows present, bof is true and eof stays
    // false.
    EXPECT_FALSE(rs->eof());
    EXPECT_THROW(rs->value(QStringLiteral("nosuch")), DbException);

    RecordsetPtr none = articles(QStringLiteral(" WHERE IdArticle = 99"));
    EXPECT_TRUE(none->bof() && none->eof());
    EXPECT_EQ(none->recordCount(), 0);
}

TEST_P(RecordsetTest, preparedStatementRunsAgainWithNewValues)
{
    // One text, read item after item: each run gives its own rows, in the
    // declared types, and a requery runs with the values it was opened with.
    const QString sql = QStringLiteral("SELECT tRef, sPrix FROM tbl_Prix WHERE PtrIdFournisseur=? AND PtrIdArticle>=? "
                                       "ORDER BY tRef");
    // Supplier 1 from article 0 gives a7 and a9, sorted by tRef although a9 was inserted first.
    // Supplier 2 from article 5 drops b1, whose article is 1, and supplier 3 has no rows.
    const struct {
        int fournisseur, article;
        QStringList refs;
    } cases[] = {{1, 0, {"a7", "a9"}}, {2, 5, {"b7"}}, {1, 8, {"a9"}}, {3, 0, {}}};
    for (const auto &c : cases) {
        RecordsetPtr rs = Recordset::openPrepared(db, sql, {c.fournisseur, c.article});
        EXPECT_EQ(column(*rs, QStringLiteral("TREF")), c.refs) << c.fournisseur << ' ' << c.article;
        EXPECT_FALSE(rs->isUpdatable());
    }
    RecordsetPtr rs = Recordset::openPrepared(db, sql, {2, 0});
    // Supplier 2 has b1 and b7 here; b1 comes first by tRef, and its price is 4.5.
    EXPECT_EQ(rs->value(QStringLiteral("sPrix")).toDouble(), 4.5);
    ASSERT_EQ(db->execute(QStringLiteral("INSERT INTO tbl_Prix VALUES (2, 3, 'b3', 5.5), (1, 3, 'a3', 6.5)")), 2);
    // Of the two new rows, only b3 belongs to supplier 2. Were the bound values lost or replaced
    // by those of an earlier run, a3 could show up or b3 be missing.
    rs->requery();
    EXPECT_EQ(column(*rs, QStringLiteral("tRef")), QStringList({"b1", "b3", "b7"}));
}

// A statement opened again and again with new bound values runs prepared:
// each recordset must still read its own rows, write back to its table and
// requery with its own values.
TEST_P(RecordsetTest, updatableStatementWithBoundValuesWritesBackAndRequeries)
{
    const QString sql = QStringLiteral("SELECT * FROM tbl_Article WHERE IdArticle = ? OR tRef = ? ORDER BY IdArticle");
    // With 3 and "beta", row 3 matches by its id and row 2 by its reference, so the ids come back
    // as 2, 3. The edits below touch tNote alone, which the condition does not read, so one case
    // cannot change the rows of the next.
    const struct {
        int id;
        QString ref;
        QStringList ids;
    } cases[] = {{3, "beta", {"2", "3"}}, {1, "none", {"1"}}, {9, "none", {}}};
    for (const auto &c : cases) {
        RecordsetPtr rs = Recordset::open(db, sql, true, CursorType::Keyset, LockType::Optimistic, {c.id, c.ref});
        EXPECT_TRUE(rs->isUpdatable());
        EXPECT_EQ(column(*rs, QStringLiteral("IdArticle")), c.ids) << c.id;
        // Without rows there is no current record to edit.
        if (c.ids.isEmpty())
            continue;
        // Reading the column left the recordset past its last row, so it has to return to the
        // first before a value can be set.
        rs->moveFirst();
        rs->setValue(QStringLiteral("tNote"), c.ref);
        rs->update();
        EXPECT_EQ(stored(QStringLiteral("SELECT tNote FROM tbl_Article WHERE IdArticle = ") + c.ids.first()), c.ref);
    }
    RecordsetPtr rs = Recordset::open(db, sql, true, CursorType::Keyset, LockType::Optimistic, {1, "beta"});
    ASSERT_EQ(db->execute(QStringLiteral("INSERT INTO tbl_Article (IdArticle, tRef) VALUES (4, 'BETA')")), 1);
    // The new row is stored as 'BETA' but matches the bound "beta" because tRef is declared
    // NOCASE. Row 1 still matches by its id, which gives 1, 2, 4.
    rs->requery();
    EXPECT_EQ(column(*rs, QStringLiteral("IdArticle")), QStringList({"1", "2", "4"}));
}

TEST_P(RecordsetTest, addEditDeleteAndCancelWriteBackToTheTable)
{
    RecordsetPtr rs = articles();
    rs->addNew();
    rs->setValue(QStringLiteral("IdArticle"), 10);
    // The quote and the semicolon would break a statement made by pasting the value into its text.
    rs->setValue(QStringLiteral("tRef"), QStringLiteral("it's;[new]"));
    rs->setValue(QStringLiteral("bActif"), true);
    rs->update();
    EXPECT_EQ(rs->editMode(), EditMode::None);
    // After the update the added row is the current one, so it can be read without moving.
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("it's;[new]"));
    // True is stored as -1 in a desktop file and as 1 through ODBC, so any SQL that compares the
    // stored number depends on the route.
    EXPECT_EQ(stored(QStringLiteral("SELECT tRef || '/' || bActif FROM tbl_Article WHERE IdArticle = 10")),
              GetParam() == Backend::Desktop ? QStringLiteral("it's;[new]/-1") : QStringLiteral("it's;[new]/1"));

    rs->moveFirst();
    rs->setValue(QStringLiteral("tRef"), QStringLiteral("Changed"));
    // Setting a value is enough to start an edit; calling edit first, as further down, is
    // optional.
    EXPECT_EQ(rs->editMode(), EditMode::Editing);
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT tRef FROM tbl_Article WHERE IdArticle = 1")), QStringLiteral("Changed"));

    rs->moveNext();
    rs->edit();
    rs->setValue(QStringLiteral("tRef"), QStringLiteral("Dropped"));
    // Cancelling brings back the value read earlier in memory, and nothing has gone to the table.
    rs->cancelUpdate();
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("beta"));
    EXPECT_EQ(stored(QStringLiteral("SELECT tRef FROM tbl_Article WHERE IdArticle = 2")), QStringLiteral("beta"));

    rs->deleteRecord();
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM tbl_Article WHERE IdArticle = 2")), QStringLiteral("0"));
    // Deleting leaves the position where the row was. One step then lands on row 3; had the delete
    // already moved on, this step would skip it and reach row 10.
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 3);
    EXPECT_EQ(column(*rs, QStringLiteral("IdArticle")), (QStringList{"1", "3", "10"}));
    // Three rows at the start, one added and one deleted. Row 10 comes last, where the in-memory
    // rows took it in.
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_P(RecordsetTest, moveWithPendingEditWritesIt)
{
    RecordsetPtr rs = articles();
    rs->setValue(QStringLiteral("sPrix"), 99);
    // No update is called; leaving the row is what writes the pending edit. The whole number reads
    // back as 99 and not 99.0 because SQLite gives a SINGLE column numeric affinity.
    rs->moveNext();
    EXPECT_EQ(stored(QStringLiteral("SELECT sPrix FROM tbl_Article WHERE IdArticle = 1")), QStringLiteral("99"));
}

TEST_P(RecordsetTest, filterAndFindWorkOnTheRowsInMemory)
{
    RecordsetPtr rs = articles();
    rs->setFilter(QStringLiteral("tRef LIKE 'al*' AND sPrix >= 12.5"));
    // Under a filter the count covers the matching rows: Alpha at 12.5 and Alto at 20 pass, while
    // beta fails on its name.
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(column(*rs, QStringLiteral("tRef")), (QStringList{"Alpha", "Alto"}));
    rs->setFilter(QStringLiteral("tRef = 'none'"));
    EXPECT_TRUE(rs->bof() && rs->eof());
    rs->setFilter(QString());
    EXPECT_EQ(rs->recordCount(), 3);
    // An unknown field is an error, not a filter that matches nothing.
    EXPECT_THROW(rs->setFilter(QStringLiteral("nosuch = 1")), DbException);

    rs->moveFirst();
    EXPECT_TRUE(rs->find(QStringLiteral("tRef = 'ALTO'")));
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 3);
    // The search starts one row past the current one. From row 3, the last, nothing is left to
    // look at, and it does not wrap round to beta in row 2; the recordset ends at eof.
    EXPECT_FALSE(rs->find(QStringLiteral("tRef = 'beta'"), 1));
    EXPECT_TRUE(rs->eof());
    rs->moveLast();
    // The false asks for a backward search. The failed find left no current row, hence the
    // moveLast before it; going back from row 3, the first price under 10 is beta's 8.
    EXPECT_TRUE(rs->find(QStringLiteral("sPrix < 10"), 0, false));
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("beta"));

    EXPECT_TRUE(rs->findFirst(QStringLiteral("tRef LIKE 'A*'")));
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 1);
    // Starts after the current row, so repeated calls walk through the matches: Alpha in row 1,
    // Alto in row 3, then none.
    EXPECT_TRUE(rs->findNext(QStringLiteral("tRef LIKE 'A*'")));
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 3);
    EXPECT_FALSE(rs->findNext(QStringLiteral("tRef LIKE 'A*'")));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 3); // a failed DAO find stays put
    // Rows 1 and 2 both match, and the one nearest the end is taken.
    EXPECT_TRUE(rs->findLast(QStringLiteral("IdArticle < 3")));
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")).toInt(), 2);
}

TEST_P(RecordsetTest, clonesShareRowsButNotPosition)
{
    RecordsetPtr rs = articles();
    rs->moveLast();
    RecordsetPtr copy = rs->clone();
    // The copy starts on its own first row although the original stands on its last.
    EXPECT_EQ(copy->value(QStringLiteral("IdArticle")).toInt(), 1);
    copy->setValue(QStringLiteral("tRef"), QStringLiteral("Via clone"));
    copy->update();
    // The original only moves to row 1 and is not requeried, so the new text it shows comes from
    // the rows it shares with the copy.
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("Via clone"));
    EXPECT_EQ(stored(QStringLiteral("SELECT tRef FROM tbl_Article WHERE IdArticle = 1")), QStringLiteral("Via clone"));
}

TEST_P(RecordsetTest, twoMegabyteFieldWrittenInChunksReadsBackIdentical)
{
    QByteArray data(2 * 1024 * 1024, Qt::Uninitialized);
    // Without the i / 7 term the bytes would repeat every 256, and as 65536 is a multiple of 256,
    // chunks written in the wrong order would still compare equal. With it, the first two chunks
    // start with 0 and 146.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 131 + i / 7) & 0xff);
    {
        // The block ends the writing recordset, so the bytes checked below are read by a new one
        // opened on the table.
        RecordsetPtr rs = articles(QStringLiteral(" WHERE IdArticle = 2"));
        Field f = rs->field(QStringLiteral("binData"));
        f.appendChunk(QByteArray("stale")); // the first chunk replaces, the rest append
        // Cancelling also forgets that a chunk was written, so the next one counts as the first
        // again and "stale" must not appear in the result.
        rs->cancelUpdate();
        // Two megabytes make exactly 32 chunks of 65536 bytes.
        for (qsizetype at = 0; at < data.size(); at += 65536)
            f.appendChunk(data.mid(at, 65536));
        rs->update();
    }
    RecordsetPtr rs = articles(QStringLiteral(" WHERE IdArticle = 2"));
    Field f = rs->field(QStringLiteral("binData"));
    EXPECT_EQ(f.actualSize(), data.size());
    QByteArray back;
    // Each call goes on where the last one stopped, and an empty chunk ends the loop. The size is
    // not a multiple of 255: after 8224 full chunks a last one of 32 bytes remains.
    for (QByteArray chunk = f.getChunk(255); !chunk.isEmpty(); chunk = f.getChunk(255))
        back += chunk;
    EXPECT_EQ(back, data);
    // Given an offset, the call reads from there; asking for 255 bytes with 3 left returns those
    // 3.
    EXPECT_EQ(f.getChunk(data.size() - 3, 255), data.right(3));
    EXPECT_EQ(rs->value(QStringLiteral("tNote")).toString(), QStringLiteral("n;[x]"));
}

TEST_P(RecordsetTest, statementsOverSeveralTablesAreReadOnly)
{
    RecordsetPtr rs = Recordset::open(
        db,
        QStringLiteral(
            "SELECT a.tRef, p.sPrix FROM tbl_Article a INNER JOIN tbl_Prix p ON a.IdArticle = p.PtrIdArticle"),
        true, CursorType::Keyset, LockType::Optimistic);
    // The price rows name articles 7, 9, 7 and 1, and of these only article 1 exists, so the join
    // gives one row.
    EXPECT_EQ(rs->recordCount(), 1);
    // The recordset was asked for as updatable with optimistic locking, yet a join gives no single
    // table to write to.
    EXPECT_FALSE(rs->isUpdatable());
    EXPECT_THROW(rs->addNew(), DbException);
    // Here the source is one table, given by its bare name, and it is the false argument that
    // makes the recordset read-only.
    RecordsetPtr ro = Recordset::open(db, QStringLiteral("tbl_Article"), false, CursorType::ForwardOnly);
    EXPECT_THROW(ro->setValue(QStringLiteral("tRef"), QStringLiteral("x")), DbException);
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordsetTest, ::testing::Values(Backend::Desktop, Backend::Odbc),
                         [](const auto &info) {
                             // The text becomes the end of the test's name, so it must differ for
                             // each backend and hold no spaces or punctuation.
                             return std::string(info.param == Backend::Desktop ? "Desktop" : "Odbc");
                         });

// ---- desktop only ----

class DesktopRecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("data.mdb"));
        testdb::makeSqliteFile(path, fixture());
        JetDatabase::setBusyTimeout(50);
        db = JetDatabase::openFile(path, false, nullptr);
        ASSERT_NE(db, nullptr);
    }
    // As above, the folder is declared first so that it outlives the connection to the file inside
    // it.
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
};

TEST_F(DesktopRecordsetTest, fieldsTakeTheirDeclaredTypes)
{
    RecordsetPtr rs = Recordset::open(db, QStringLiteral("SELECT * FROM tbl_Article ORDER BY IdArticle"));
    // The column holds -1, but its BIT type turns that into a boolean. These checks compare whole
    // QVariants to pin the converted values, not just their text.
    EXPECT_EQ(rs->value(QStringLiteral("bActif")), QVariant(true));
    EXPECT_EQ(rs->value(QStringLiteral("sPrix")), QVariant(12.5f));
    // Currency keeps four decimals, so the stored 1.23456 is rounded to 1.2346.
    EXPECT_EQ(rs->value(QStringLiteral("curPrix")), QVariant(1.2346));
    // A stored date without a time reads as midnight of that day.
    EXPECT_EQ(rs->value(QStringLiteral("daMaj")), QVariant(QDateTime(QDate(2004, 3, 5), QTime(0, 0))));
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")), QVariant(1));
    EXPECT_EQ(rs->fieldInfo(rs->fieldIndex(QStringLiteral("tRef"))).size, 20);
    EXPECT_TRUE(rs->fieldInfo(0).autoIncrement);
    EXPECT_EQ(rs->fieldInfo(rs->fieldIndex(QStringLiteral("binData"))).type, FieldLongBinary);
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("daMaj")), QVariant(QDateTime(QDate(2004, 3, 5), QTime(10, 11, 12))));
}

TEST_F(DesktopRecordsetTest, addedRowShowsItsAutonumberAndDefaults)
{
    RecordsetPtr rs = Recordset::open(db, QStringLiteral("SELECT IdArticle, tRef, bActif, daMaj FROM tbl_Article"),
                                      true, CursorType::Keyset, LockType::Optimistic);
    rs->addNew();
    rs->setValue(QStringLiteral("tRef"), QStringLiteral("Auto"));
    rs->setValue(QStringLiteral("daMaj"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    rs->update();
    // No id was set. SQLite gives the row one more than the highest id, 3, and the recordset shows
    // it after the update without a requery.
    EXPECT_EQ(rs->value(QStringLiteral("IdArticle")), QVariant(4));
    // This field was not set either; its value comes from the column's DEFAULT 0.
    EXPECT_EQ(rs->value(QStringLiteral("bActif")), QVariant(false));
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT daMaj FROM tbl_Article WHERE IdArticle = 4")),
              QStringLiteral("2020-01-02 03:04:05"));
}

TEST_F(DesktopRecordsetTest, seekOnATwoColumnIndex)
{
    RecordsetPtr rs = Recordset::openTable(db, QStringLiteral("tbl_Prix"));
    rs->setIndex(QStringLiteral("Cle_Prix"));
    EXPECT_EQ(rs->indexColumns(), (QStringList{"PtrIdFournisseur", "PtrIdArticle"}));
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("a7")); // first in index order

    // In index order the keys are (1,7), (1,9), (2,1), (2,7). The forward operators take the
    // nearest row after the key, so >= (1,8) gives a9 and > (1,9) gives b1; < (2,1) takes the
    // nearest row before it, a9. A key with fewer values than columns compares the leading column
    // alone, so = 2 stops at b1.
    const struct {
        const char *op;
        QVariantList keys;
        const char *found; // nullptr: NoMatch
    } cases[] = {
        {"=", {1, 9}, "a9"},     {"=", {2, 7}, "b7"}, {"=", {1, 8}, nullptr},
        {">=", {1, 8}, "a9"},    {">", {1, 9}, "b1"}, {"<", {2, 1}, "a9"},
        {"<=", {0, 0}, nullptr}, {"=", {2}, "b1"},    {">", {2, 7}, nullptr},
    };
    for (const auto &c : cases) {
        const bool found = rs->seek(QString::fromLatin1(c.op), c.keys);
        EXPECT_EQ(found, c.found != nullptr) << c.op;
        EXPECT_EQ(rs->noMatch(), c.found == nullptr) << c.op;
        if (c.found)
            EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QString::fromLatin1(c.found)) << c.op;
        else
            EXPECT_TRUE(rs->eof()) << c.op;
    }

    // After a seek, edits go back to the found row and moves walk the index.
    ASSERT_TRUE(rs->seek(QStringLiteral("="), {1, 9}));
    rs->edit();
    rs->setValue(QStringLiteral("sPrix"), 9.25);
    rs->update();
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT sPrix FROM tbl_Prix WHERE tRef = 'a9'")),
              QStringLiteral("9.25"));
    // The next key after (1,9) is (2,1), row b1. In insertion order, a7 would follow a9.
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("b1"));
    EXPECT_EQ(rs->recordCount(), 4);

    EXPECT_THROW(rs->setIndex(QStringLiteral("NoSuchIndex")), DbException);
    RecordsetPtr byKey = Recordset::openTable(db, QStringLiteral("tbl_Article"), true);
    // The fixture creates no index of this name; it stands for the table's own primary key.
    byKey->setIndex(QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(byKey->seek(QStringLiteral("="), {3}));
    EXPECT_EQ(byKey->value(QStringLiteral("tRef")).toString(), QStringLiteral("Alto"));
    // The third argument of openTable makes the recordset read-only: seeking still works, editing
    // does not.
    EXPECT_THROW(byKey->edit(), DbException);
}

TEST_F(DesktopRecordsetTest, tableTypeMovesAndEmptyTable)
{
    testdb::makeSqliteFile(dir.filePath(QStringLiteral("empty.mdb")),
                           {QStringLiteral("CREATE TABLE e (a LONG)"), QStringLiteral("CREATE INDEX Cle_E ON e (a)")});
    DatabasePtr other = JetDatabase::openFile(dir.filePath(QStringLiteral("empty.mdb")), false, nullptr);
    RecordsetPtr empty = Recordset::openTable(other, QStringLiteral("e"));
    EXPECT_TRUE(empty->bof() && empty->eof());
    empty->setIndex(QStringLiteral("Cle_E"));
    EXPECT_FALSE(empty->seek(QStringLiteral("="), {1}));
    empty->addNew();
    empty->setValue(QStringLiteral("a"), 5);
    empty->update();
    // The added row is found with the index chosen earlier, with no new setIndex or reopening.
    EXPECT_TRUE(empty->seek(QStringLiteral("="), {5}));

    RecordsetPtr rs = Recordset::openTable(db, QStringLiteral("tbl_Prix"));
    rs->setIndex(QStringLiteral("Cle_Prix"));
    // The last row by index is b7, though b1 was inserted last.
    rs->moveLast();
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("b7"));
    rs->movePrevious();
    EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("b1"));
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
}

TEST_F(DesktopRecordsetTest, lockedWritesKeepThePendingRecord)
{
    RecordsetPtr rs = Recordset::open(db, QStringLiteral("SELECT * FROM tbl_Article WHERE IdArticle = 1"), true,
                                      CursorType::Keyset, LockType::Optimistic);
    rs->setValue(QStringLiteral("tRef"), QStringLiteral("Pending"));
    Field bin = rs->field(QStringLiteral("binData"));
    // This chunk goes through before the lock is taken and must survive the failed writes below.
    bin.appendChunk(QByteArray("abc"));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. That it succeeds
    // also shows that the pending record holds no write lock of its own.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Both ways of writing are tried against the lock: adding a chunk to the pending field and
    // saving the record.
    for (auto write : {std::function<void()>([&] { bin.appendChunk(QByteArray("def")); }),
                       std::function<void()>([&] { rs->update(); })}) {
        try {
            write();
            ADD_FAILURE() << "a write went through the lock";
        } catch (const DbException &e) {
            EXPECT_TRUE(e.error().isLocked());
        }
        // A refused write must leave the edit as it was, with the text still pending and the field
        // at "abc", so that the caller can try again.
        EXPECT_EQ(rs->editMode(), EditMode::Editing);
        EXPECT_EQ(rs->value(QStringLiteral("tRef")).toString(), QStringLiteral("Pending"));
        EXPECT_EQ(bin.value().toByteArray(), QByteArray("abc"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, the same two calls go through. The result holds "def" once, so the
    // refused attempt left no part of it behind.
    bin.appendChunk(QByteArray("def"));
    rs->update();
    EXPECT_EQ(testdb::querySqlite(path, QStringLiteral("SELECT tRef || CAST(binData AS TEXT) FROM tbl_Article WHERE "
                                                       "IdArticle = 1")),
              QStringLiteral("Pendingabcdef"));
}

TEST_F(DesktopRecordsetTest, findsOnManyRowsFollowEdits)
{
    // This local list hides the fixture function of the same name for the rest of the test.
    QStringList fixture = {
        QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, k LONG, t TEXT(10) COLLATE NOCASE)")};
    // Row i gets k = i % 10 and t = 'T' followed by i % 7, so a given pair of values comes back
    // every 70 rows: k = 3 with T3 is found at 3, 73, 143, 213 and 283.
    for (int i = 1; i <= 300; ++i)
        fixture << QStringLiteral("INSERT INTO big VALUES (%1, %2, 'T%3')").arg(i).arg(i % 10).arg(i % 7);
    testdb::makeSqliteFile(dir.filePath(QStringLiteral("big.mdb")), fixture);
    DatabasePtr big = JetDatabase::openFile(dir.filePath(QStringLiteral("big.mdb")), false, nullptr);
    RecordsetPtr rs = Recordset::open(big, QStringLiteral("SELECT * FROM big ORDER BY id"), true, CursorType::Keyset,
                                      LockType::Optimistic);
    ASSERT_TRUE(rs->findFirst(QStringLiteral("k = 3 AND t = 't3'")));
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 3);
    ASSERT_TRUE(rs->findNext(QStringLiteral("k = 3 AND t = 't3'")));
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 73);
    rs->setValue(QStringLiteral("k"), 4); // row 73 leaves the k = 3 rows
    rs->update();
    // Row 24 already had k = 4 with T3, and the edited row 73 must now come next, ahead of row 94.
    // A lookup kept from before the edit would miss it.
    EXPECT_TRUE(rs->findFirst(QStringLiteral("k = 4 AND t = 'T3'")));
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 24);
    EXPECT_TRUE(rs->findNext(QStringLiteral("k = 4 AND t = 'T3'")));
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 73);
    rs->findFirst(QStringLiteral("k = 3 AND t = 'T3'"));
    EXPECT_TRUE(rs->findNext(QStringLiteral("k = 3 AND t = 'T3'")));
    // Row 73 no longer matches, so the match after row 3 is 143.
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 143);
    rs->addNew();
    rs->setValue(QStringLiteral("k"), 77);
    rs->update();
    EXPECT_TRUE(rs->findFirst(QStringLiteral("k = 77")));
    // The table had ids 1 to 300, so the added row gets 301 and is found at once.
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 301);
    // The quoted '3' matches the numeric column, as numeric text does in criteria. The last row up
    // to 300 with i % 10 = 3 is 293.
    EXPECT_TRUE(rs->findLast(QStringLiteral("k = '3'")));
    EXPECT_EQ(rs->value(QStringLiteral("id")).toInt(), 293);
}
