// kav_DATA: statements for each engine, the write rule against a real lock,
// and connections that cannot open.
#include "framework/data/kav_DATA.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/data/DataLayerLink.h"
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/tests/SqlFixture.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

using namespace framework;
using platform::Message;

namespace {

// Runs kavData() against a fresh SQLite file of four known rows and checks return values, stored
// rows and what the user would have been shown. Message boxes and the end of the program are
// replaced by recorders: a test queues replies in answers, then reads messages and endCodes.
// kavData() is shared by the whole process, so SetUp resets it before it opens db. Tests of locked
// writes open a second connection to the same path through HeldLock and write again after its
// scope.
class KavDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("SaiNOX.MDB"));
        platform::testing::makeSqliteFile(
            path, QStringLiteral("CREATE TABLE tbl_Projet (IdProjet INTEGER PRIMARY KEY, tNom TEXT(50) COLLATE NOCASE,"
                                 " tCode TEXT(10) COLLATE NOCASE, iNum LONG, binWMF LONGBINARY);"
                                 "INSERT INTO tbl_Projet VALUES (1, 'O''Brien', '012', 5, NULL);"
                                 "INSERT INTO tbl_Projet VALUES (2, 'a;[b]', 'P9', 7, NULL);"
                                 "INSERT INTO tbl_Projet VALUES (3, 'Zed', 'P10', 7, NULL);"
                                 "INSERT INTO tbl_Projet VALUES (4, 'Yves', 'Q99', 1, NULL);"
                                 "CREATE VIEW v_Projet AS SELECT * FROM tbl_Projet;"));
        platform::JetDatabase::setBusyTimeout(20);
        kavData().reset();
        resetDataLayerLink();
        // Queued answers are used from the front; with none left, the box gets its style's
        // default. Set before OpenConnection, so that a failed opening is recorded too.
        platform::setMessageSink([this](const Message &m) {
            messages << m;
            return answers.isEmpty() ? platform::defaultAnswer(m.style) : answers.takeFirst();
        });
        platform::setEndHook([this](int code) { endCodes << code; });
        db = kavData().OpenConnection(path, 2);
        ASSERT_NE(db, nullptr);
    }
    // Both lambdas hold this, so they must be gone before the fixture is destroyed.
    void TearDown() override
    {
        platform::setMessageSink({});
        platform::setEndHook({});
        resetDataLayerLink();
    }
    // Reads the first column straight from db, past kavData()'s own statement handling. Ids 1 and
    // 3 give 1|3, and a null gives NULL.
    QString stored(const QString &sql)
    {
        QSqlQuery q = db->run(sql);
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return out.join(QLatin1Char('|'));
    }

    // Declared before db, so destroyed after it: the connection is let go before the folder is
    // removed.
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
    QList<Message> messages;
    QList<int> answers;
    QList<int> endCodes;
};

// A second connection holding the write lock for the length of a scope.
class HeldLock
{
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write.
    explicit HeldLock(const QString &path)
    {
        EXPECT_TRUE(m_db.ouvrir(path, platform::ConnexionSqlite::Ecriture)) << m_db.erreur().toStdString();
        EXPECT_TRUE(m_db.executer(QByteArrayLiteral("BEGIN IMMEDIATE"))) << m_db.erreur().toStdString();
    }
    ~HeldLock() { m_db.executer(QByteArrayLiteral("ROLLBACK")); }

private:
    platform::ConnexionSqlite m_db;
};

} // namespace

// A trailing semicolon, an ORDER BY or brackets must not disturb the count, but inside a literal
// they must stay: 'x ORDER BY y' gives 0 because the statement ran and matched nothing. No FROM,
// or no statement, gives -1.
TEST_F(KavDataTest, recordCountCountsWhatTheStatementSelects)
{
    const struct {
        const char *sql;
        qint32 count;
    } cases[] = {
        {"SELECT * FROM tbl_Projet", 4},
        {"SELECT tNom FROM tbl_Projet WHERE iNum = 7 ORDER BY tNom", 2},
        {"select * from tbl_Projet order by iNum desc;", 4},
        {"SELECT * FROM [tbl_Projet] WHERE tNom = 'a;[b]'", 1},
        {"SELECT tNom FROM tbl_Projet WHERE tNom = 'x ORDER BY y'", 0},
        {"SELECT 1", -1},
        {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kavData().RecordCount(db, QString::fromUtf8(c.sql)), c.count) << c.sql;
}

// Row 2 is found only if the semicolon and brackets inside the quotes reach the engine unchanged,
// although the same characters also stand outside them.
TEST_F(KavDataTest, statementBreakersGoOnlyOutsideLiterals)
{
    RecordsetPtr rs = kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM [tbl_Projet] WHERE tNom='a;[b]';"));
    ASSERT_TRUE(kavData().RecordExist(rs));
    EXPECT_EQ(rs->value(QStringLiteral("IdProjet")).toInt(), 2);
    EXPECT_TRUE(kavData().Execute(db, QStringLiteral("UPDATE [tbl_Projet] SET tNom='x;[y]' WHERE IdProjet=1;")));
    EXPECT_EQ(stored(QStringLiteral("SELECT tNom FROM tbl_Projet WHERE IdProjet = 1")), QStringLiteral("x;[y]"));
    EXPECT_TRUE(messages.isEmpty());

    // A failing Execute returns false and shows one message, and the program goes on; a failing
    // Update ends it instead.
    EXPECT_FALSE(kavData().Execute(db, QStringLiteral("UPDATE nosuch SET a = 1")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("-2147467259 -> ")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("nosuch")));
    EXPECT_TRUE(endCodes.isEmpty());
}

// Without forceString, 012 is read as 12 and misses the stored '012'; with it, the leading zero
// counts. Apostrophes stay part of the value, so x' OR 'a'='a is looked up as one name and matches
// none.
TEST_F(KavDataTest, valueExistQuotesTextValues)
{
    const struct {
        const char *cle;
        QVariant value;
        bool forceString;
        // A further condition the row must meet, not a row to leave out: o'brien matches row 1
        // whatever the case, but its iNum is 5, so iNum = 6 gives false.
        const char *exception;
        bool exists;
    } cases[] = {
        {"tNom", QStringLiteral("O'Brien"), false, "", true},
        {"tNom", QStringLiteral("o'brien"), false, "iNum = 6", false},
        {"tNom", QStringLiteral("a;[b]"), false, "", true},
        {"tNom", QStringLiteral("x' OR 'a'='a"), false, "", false},
        {"tCode", QStringLiteral("012"), true, "", true},
        {"tCode", QStringLiteral("012"), false, "", false}, // read as the number 12
        {"iNum", 7, false, "", true},
        {"iNum", QStringLiteral("7"), false, "tCode = 'P10'", true},
        {"iNum", 2.5, false, "", false},
        {"iNum",
         QString::fromUtf8("\xc2\xa0"
                           "7\t"),
         false, "tCode = 'P10'", true}, // any blanks around
    };
    for (const auto &c : cases)
        EXPECT_EQ(kavData().ValueExist(db, QStringLiteral("tbl_Projet"), QString::fromUtf8(c.cle), c.value,
                                       c.forceString, QString::fromUtf8(c.exception)),
                  c.exists)
            << c.cle << " " << c.value.toString().toStdString();
}

// Row 2 matches by name and row 4 by iNum, so 1 and 3 remain. The result is false even though rows
// were deleted.
TEST_F(KavDataTest, deleteAllDeletesWhatTheSelectSelects)
{
    EXPECT_FALSE(kavData().DeleteAll(db, QStringLiteral("SELECT * FROM tbl_Projet WHERE tNom = 'a;[b]' OR iNum = 1;")));
    EXPECT_EQ(stored(QStringLiteral("SELECT IdProjet FROM tbl_Projet ORDER BY IdProjet")), QStringLiteral("1|3"));
    // Unlike Execute, DeleteAll lets the failure reach the caller as an exception; the command
    // timeout must read 30 even then.
    EXPECT_THROW(kavData().DeleteAll(db, QStringLiteral("SELECT * FROM nosuch")), platform::DbException);
    EXPECT_EQ(db->commandTimeout(), 30);
}

// The result is one above the highest number: P9 and P10 give 11, where a text comparison would
// rank P9 highest and give 10. The start position is one past the prefix: 2 for P, 3 for O'.
TEST_F(KavDataTest, readMaxFieldComparesNumbersForEveryEngine)
{
    // The three engines' substring functions all run on SQLite, so each
    // statement form is checked on the same rows.
    for (const auto &[serveur, oracle] : {std::pair{false, false}, {true, false}, {true, true}}) {
        ModeServeur = serveur;
        ModeOracle = oracle;
        EXPECT_EQ(kavData().ReadMaxField(db, QStringLiteral("tbl_Projet"), QStringLiteral("tCode"), QStringLiteral("P"),
                                         2, 5),
                  11)
            << serveur << oracle;
        EXPECT_EQ(kavData().ReadMaxField(db, QStringLiteral("tbl_Projet"), QStringLiteral("tCode"), QStringLiteral("R"),
                                         2, 5),
                  1);
        EXPECT_EQ(kavData().ReadMaxField(db, QStringLiteral("tbl_Projet"), QStringLiteral("tNom"), QStringLiteral("O'"),
                                         3, 5),
                  1);
    }
}

// Local literals put the month first and server ones the day first; Oracle has its own form for a
// date without a time. The Oracle flag counts only together with server, so the last case equals
// the first.
TEST_F(KavDataTest, dateLiteralsForEachEngine)
{
    z_DateJet = [](const QVariant &v) {
        const QDate d = v.toDateTime().date();
        return QStringLiteral("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
    };
    const QVariant march5(QDateTime(QDate(2004, 3, 5), QTime(7, 8, 9)));
    const QVariant noDate(QStringLiteral("hello"));
    const struct {
        bool server, oracle;
        const char *date;
        const char *dateTime;
    } cases[] = {
        {false, false, "#3/5/2004#", "#3/5/2004 7:8:9#"},
        {true, false, "'5/3/2004'", "'5/3/2004 7:8:9'"},
        {true, true, "TO_DATE('2004-3-5','YYYY-MM-DD')", "'5/3/2004 7:8:9'"},
        {false, true, "#3/5/2004#", "#3/5/2004 7:8:9#"},
    };
    for (const auto &c : cases) {
        kavData().GbClientServerOracle = c.oracle;
        EXPECT_EQ(kavData().rqt_Date(march5, c.server), QString::fromLatin1(c.date));
        EXPECT_EQ(kavData().rqt_DateHeure(march5, c.server), QString::fromLatin1(c.dateTime));
        EXPECT_EQ(kavData().rqt_Date(noDate, c.server), QString());
        EXPECT_EQ(kavData().rqt_DateHeure(QVariant(), c.server), QString());
    }
    EXPECT_EQ(kavData().rqt_Date(QDate(2004, 3, 5), false), QStringLiteral("#3/5/2004#"));
}

// Five locked failures pass in silence and the sixth asks. Retry sets the count back to zero but
// does not write again by itself: Update still returns false, and the caller must set the value
// and try once more.
TEST_F(KavDataTest, lockedUpdatesFailSilentlyFiveTimesThenAsk)
{
    RecordsetPtr rs =
        kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet WHERE IdProjet = 1"), 3, true);
    {
        HeldLock lock(path);
        for (int attempt = 1; attempt <= 5; ++attempt) {
            rs->setValue(QStringLiteral("iNum"), 50 + attempt);
            EXPECT_FALSE(kavData().Update(rs)) << attempt;
            EXPECT_EQ(rs->editMode(), platform::EditMode::None) << "the pending change is cancelled";
        }
        EXPECT_TRUE(messages.isEmpty());
        answers << platform::AnswerRetry;
        rs->setValue(QStringLiteral("iNum"), 56);
        EXPECT_FALSE(kavData().Update(rs));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, rs->source());
        EXPECT_EQ(messages[0].style & 0xF, platform::MsgRetryCancel);
        // Retry started the count again: five more silent failures.
        for (int attempt = 1; attempt <= 5; ++attempt) {
            rs->setValue(QStringLiteral("iNum"), 60);
            EXPECT_FALSE(kavData().Update(rs));
        }
        EXPECT_EQ(messages.size(), 1);
    }
    rs->setValue(QStringLiteral("iNum"), 70);
    EXPECT_TRUE(kavData().Update(rs)); // a success resets the count too
    EXPECT_EQ(stored(QStringLiteral("SELECT iNum FROM tbl_Projet WHERE IdProjet = 1")), QStringLiteral("70"));
    {
        // The count stood at five before the successful write. Had that not reset it, the first
        // failure here would already ask.
        HeldLock lock(path);
        for (int attempt = 1; attempt <= 5; ++attempt) {
            rs->setValue(QStringLiteral("iNum"), 80);
            EXPECT_FALSE(kavData().Update(rs));
        }
        EXPECT_EQ(messages.size(), 1);
        answers << platform::AnswerCancel;
        rs->setValue(QStringLiteral("iNum"), 80);
        // Cancel ends the program: the end hook runs, ProgramEnded is thrown, and no further box
        // follows the question.
        EXPECT_THROW(kavData().Update(rs), platform::ProgramEnded);
        EXPECT_EQ(messages.size(), 2);
        EXPECT_EQ(endCodes.size(), 1);
    }
}

// AppendChunk follows the same rule of five silent failures and then a question, but unlike Update
// it keeps the pending edit, here the new name set before the lock.
TEST_F(KavDataTest, lockedDeleteAndAppendChunkCountApart)
{
    RecordsetPtr rs =
        kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet ORDER BY IdProjet"), 3, true);
    rs->setValue(QStringLiteral("tNom"), QStringLiteral("Pending"));
    {
        HeldLock lock(path);
        for (int attempt = 1; attempt <= 5; ++attempt)
            EXPECT_FALSE(kavData().AppendChunk(rs->field(QStringLiteral("binWMF")), QByteArray("abc")));
        // The pending edit survives every locked append.
        EXPECT_EQ(rs->editMode(), platform::EditMode::Editing);
        EXPECT_EQ(rs->value(QStringLiteral("tNom")).toString(), QStringLiteral("Pending"));
        EXPECT_TRUE(messages.isEmpty());
        answers << platform::AnswerRetry;
        EXPECT_FALSE(kavData().AppendChunk(rs->field(QStringLiteral("binWMF")), QByteArray("abc")));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, QStringLiteral("binWMF"));
        rs->cancelUpdate();
        for (int attempt = 1; attempt <= 5; ++attempt)
            EXPECT_FALSE(kavData().Delete(rs));
        EXPECT_EQ(messages.size(), 1);
    }
    EXPECT_TRUE(kavData().AppendChunk(rs->field(QStringLiteral("binWMF")), QByteArray("abc")));
    EXPECT_TRUE(kavData().Update(rs));
    EXPECT_TRUE(kavData().Delete(rs));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM tbl_Projet")), QStringLiteral("3"));
}

// An error that is not a lock gets no silent attempts: the first one shows its code and ends the
// program with 1. 80004005 is the hexadecimal form of the -2147467259 in Execute's message.
TEST_F(KavDataTest, otherWriteErrorsShowTheCodeAndEnd)
{
    RecordsetPtr rs =
        kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet WHERE IdProjet = 2"), 3, true);
    rs->setValue(QStringLiteral("IdProjet"), 1); // the key is taken
    EXPECT_THROW(kavData().Update(rs), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Erreur 80004005\n")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("UNIQUE")));
    EXPECT_EQ(endCodes, QList<int>{1});

    RecordsetPtr readOnly = kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet"));
    EXPECT_THROW(kavData().AddNew(readOnly), platform::DbException);
    readOnly->cancelUpdate();
    EXPECT_THROW(kavData().Delete(readOnly), platform::ProgramEnded);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Erreur 800A0CB3\n")));
}

// A connection that fails to open is fatal: one box naming the file, then end code 1. For a
// data-link file the box names the database it points to, not the link, and the password written
// there must not appear.
TEST_F(KavDataTest, connectionsThatCannotOpenShowTheirPathAndEnd)
{
    QFile text(dir.filePath(QStringLiteral("Text.MDB")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text\n");
    text.close();
    const QString missing = dir.filePath(QStringLiteral("Missing.MDB"));
    const QString udl = dir.filePath(QStringLiteral("server.udl"));
    {
        QFile f(udl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[oledb]\r\nProvider=MSDASQL.1;Password=Sekret99;Extended Properties=\"DRIVER={SQLite3};Database=");
        f.write(missing.toUtf8());
        f.write("\"\r\n");
    }
    const struct {
        QString name;
        quint8 type;
        QString expected;
    } cases[] = {
        {missing, 2, QStringLiteral("Could not find file '%1'.").arg(missing)},
        {text.fileName(), 1, QStringLiteral("Unrecognized database format '%1'.").arg(text.fileName())},
        {udl, 10, QStringLiteral("Could not find file '%1'.").arg(missing)},
    };
    for (const auto &c : cases) {
        messages.clear();
        endCodes.clear();
        EXPECT_THROW(kavData().OpenConnection(c.name, c.type), platform::ProgramEnded);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, QStringLiteral("-2147467259 -> \n") + c.expected);
        EXPECT_FALSE(messages[0].text.contains(QStringLiteral("Sekret99")));
        EXPECT_EQ(endCodes, QList<int>{1});
    }
    // A failed opening must leave the disk alone: SQLite can create a missing file when it opens
    // one, and the text file must keep its 11 bytes.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(QFile(text.fileName()).size(), 11);

    messages.clear();
    EXPECT_THROW(kavData().OpenConnection(path, 7), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("Fournisseur DB non supporté !"));
}

// Table and field names match without regard to case. A view exists for TableExists but is not
// counted by TableCount.
TEST_F(KavDataTest, recordsetHelpers)
{
    EXPECT_TRUE(kavData().TableExists(db, QStringLiteral("TBL_projet")));
    EXPECT_TRUE(kavData().TableExists(db, QStringLiteral("v_Projet")));
    EXPECT_FALSE(kavData().TableExists(db, QStringLiteral("tbl_Lots")));
    EXPECT_EQ(kavData().TableCount(db), 1);

    RecordsetPtr rs =
        kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet ORDER BY IdProjet"), 3, true);
    EXPECT_TRUE(kavData().FieldExists(rs, QStringLiteral("TNOM")));
    EXPECT_FALSE(kavData().FieldExists(rs, QStringLiteral("tAbsent")));
    // Starting from the last row, Find must still reach row 3, which lies before it.
    rs->moveLast();
    EXPECT_TRUE(kavData().Find(rs, QStringLiteral("tCode = 'p10'")));
    EXPECT_EQ(rs->value(QStringLiteral("IdProjet")).toInt(), 3);
    EXPECT_FALSE(kavData().Find(rs, QStringLiteral("tCode = 'none'")));
    // Filter tells whether a row is left: iNum 7 leaves rows 2 and 3, iNum 8 none. An empty
    // condition lifts the filter.
    EXPECT_TRUE(kavData().Filter(rs, QStringLiteral("iNum = 7")));
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_FALSE(kavData().Filter(rs, QStringLiteral("iNum = 8")));
    kavData().Filter(rs, QString());
    kavData().DeplaceHorsLimite(rs);
    EXPECT_TRUE(rs->bof());

    RecordsetPtr target = kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet"), 3, true);
    RecordsetPtr source = kavData().Clone(rs);
    EXPECT_TRUE(kavData().AddNew(target));
    // CopieChamps takes pending values too: key 9 is set on the clone, copied, then cancelled
    // there. Without it the new row would carry key 1, which is taken. AddNew comes first, so that
    // the fields land in a new row.
    source->setValue(QStringLiteral("IdProjet"), 9);
    kavData().CopieChamps(source, target);
    source->cancelUpdate();
    EXPECT_TRUE(kavData().Update(target));
    EXPECT_EQ(stored(QStringLiteral("SELECT tNom FROM tbl_Projet WHERE IdProjet = 9")), QStringLiteral("O'Brien"));

    RecordsetPtr empty = kavData().OpenRecordset(db, QStringLiteral("SELECT * FROM tbl_Projet WHERE 1 = 0"));
    EXPECT_FALSE(kavData().RecordExist(empty));
    EXPECT_FALSE(kavData().Find(empty, QStringLiteral("IdProjet = 1")));
    kavData().DeplaceHorsLimite(empty);
    kavData().CloseRecordset(empty);
    // The close calls set the caller's own handle to null, so db is no longer usable after the
    // last one.
    EXPECT_EQ(empty, nullptr);
    kavData().CloseConnection(db);
    EXPECT_EQ(db, nullptr);
}
