// A journal or log beside a desktop database is used only when it is a
// regular file of the database's owner or of this user: one another user put
// in a shared folder, a link, a FIFO or a folder refuses the database, naming
// that file and its owner, and nothing is played back, whether it lay there
// at the open or appeared before the first read. The owner's own leftover
// journal is still undone, a read-only open included; a journal or log this
// user may not play back or read is named, not called a damaged database.
#include "platform/db/JetDatabase.h"

#include "platform/db/tests/SideFileFixture.h"
#include "platform/db/tests/support/TestDb.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace side = platform::testing;
using side::CoWorker;

namespace {

constexpr const char *Change = "UPDATE tbl_ArtPrix SET sPrix = 0.01";
constexpr const char *Cover = "UPDATE tbl_ArtPrix SET sPrix = 5";

class SideFiles : public ::testing::Test
{
public:
    // Side files built from a private copy: a journal that sets every price
    // to 0.01, a log that sets it to 0.02.
    QByteArray journal() { return side::hotJournal(database, copy, Change, Cover); }
    QByteArray wal() { return side::writeAheadLog(database, copy, "UPDATE tbl_ArtPrix SET sPrix = 0.02"); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        shared = dir.path() + QStringLiteral("/DATA/");
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        database = shared + QStringLiteral("PARnox.MDB");
        copy = dir.path() + QStringLiteral("/copy.db");
        makeDatabase();
        JetDatabase::setBusyTimeout(50);
    }

    // The administrator's database, every price at 12.5, mode 0644.
    void makeDatabase()
    {
        QStringList rows{QStringLiteral("CREATE TABLE tbl_ArtPrix (Id INTEGER PRIMARY KEY, sPrix REAL)")};
        for (int i = 1; i <= 300; ++i)
            rows << QStringLiteral("INSERT INTO tbl_ArtPrix VALUES (%1, 12.5)").arg(i);
        testdb::makeSqliteFile(database, rows);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0644), 0);
    }

    QByteArray content() const
    {
        QFile f(database);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString prices(const DatabasePtr &db) const
    {
        QSqlQuery q = db->run(QStringLiteral("SELECT min(sPrix) || '-' || max(sPrix) FROM tbl_ArtPrix"));
        return q.next() ? q.value(0).toString() : QString();
    }

    void removeSideFiles()
    {
        for (const char *suffix : {"-journal", "-wal", "-shm"}) {
            const QString side = database + QLatin1String(suffix);
            if (!QFile::remove(side))
                QDir(side).removeRecursively();
        }
    }

    // The database is refused, the message names `side` and says `what`,
    // and neither the database nor the side file changed.
    void expectRefused(const QString &side, bool readOnly, const QString &what, const std::string &row)
    {
        const QByteArray before = content();
        DbError error;
        EXPECT_EQ(JetDatabase::openFile(database, readOnly, &error), nullptr) << row;
        EXPECT_EQ(error.number, OpenFailure) << row;
        EXPECT_TRUE(error.description.contains(QLatin1Char('\'') + side + QLatin1Char('\'')))
            << row << ": " << error.description.toStdString();
        EXPECT_TRUE(error.description.contains(what)) << row << ": " << error.description.toStdString();
        EXPECT_FALSE(error.description.contains(QStringLiteral("Unrecognized"))) << row;
        EXPECT_TRUE(content() == before) << row << ": the database was written";
        struct stat st;
        EXPECT_EQ(::lstat(QFile::encodeName(side).constData(), &st), 0) << row << ": the side file is gone";
    }

    QTemporaryDir dir;
    QString shared, database, copy;
};

} // namespace

// A co-worker who may only create files in the shared folder wrote a journal
// or log built from a private copy with every price at 0.01 (0.02): the next
// writable open played it back into the administrator's database.
TEST_F(SideFiles, aSideFileOfAnotherUserRefusesTheDatabase)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file of another user needs root";
    const struct {
        const char *name;
        const char *suffix;
        std::function<QByteArray(SideFiles &)> bytes;
        bool readOnly;
    } rows[] = {
        {"hot journal, writable open", "-journal", &SideFiles::journal, false},
        {"hot journal, read-only open", "-journal", &SideFiles::journal, true},
        {"one junk byte as journal", "-journal", [](SideFiles &) { return QByteArray("x"); }, false},
        {"write-ahead log, writable open", "-wal", &SideFiles::wal, false},
        {"write-ahead log, read-only open", "-wal", &SideFiles::wal, true},
        {"log index", "-shm", [](SideFiles &) { return QByteArray(32768, '\0'); }, true},
    };
    for (const auto &row : rows) {
        const QString side = database + QLatin1String(row.suffix);
        ASSERT_TRUE(side::plant(side, row.bytes(*this), CoWorker)) << row.name;
        expectRefused(side, row.readOnly, QStringLiteral("belongs to nobody (uid 65534)"), row.name);
        removeSideFiles();
    }
    // Without the planted file the prices are as they were.
    DatabasePtr db = JetDatabase::openFile(database, true, nullptr);
    ASSERT_TRUE(db);
    EXPECT_EQ(prices(db), QStringLiteral("12.5-12.5"));
}

TEST_F(SideFiles, aSideFileThatIsNotARegularFileRefusesTheDatabase)
{
    const QString target = dir.path() + QStringLiteral("/journal");
    ASSERT_TRUE(side::plant(target, journal(), ::geteuid()));
    const struct {
        const char *name;
        const char *suffix;
        std::function<bool(const QString &)> make;
        const char *what;
    } rows[] = {
        {"link to a journal", "-journal", [&](const QString &side) { return QFile::link(target, side); },
         "is a symbolic link"},
        {"FIFO", "-journal",
         [](const QString &side) { return ::mkfifo(QFile::encodeName(side).constData(), 0644) == 0; }, "is a FIFO"},
        {"folder", "-wal", [](const QString &side) { return QDir().mkdir(side); }, "is a folder"},
    };
    for (const auto &row : rows) {
        const QString side = database + QLatin1String(row.suffix);
        ASSERT_TRUE(row.make(side)) << row.name;
        for (const bool readOnly : {false, true})
            expectRefused(side, readOnly, QLatin1String(row.what), row.name);
        removeSideFiles();
    }
}

// The engine plays a journal back at its first read, not at its open: one
// put there after the check is refused at that read.
TEST_F(SideFiles, aSideFileThatAppearsAfterTheOpenIsRefusedAtTheFirstRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file of another user needs root";
    const struct {
        const char *name;
        const char *suffix;
        std::function<QByteArray(SideFiles &)> bytes;
        bool readOnly;
    } rows[] = {
        {"hot journal", "-journal", &SideFiles::journal, false},
        {"write-ahead log", "-wal", &SideFiles::wal, true},
    };
    for (const auto &row : rows) {
        DatabasePtr db = JetDatabase::openFile(database, row.readOnly, nullptr);
        ASSERT_TRUE(db) << row.name;
        const QByteArray before = content();
        const QString side = database + QLatin1String(row.suffix);
        ASSERT_TRUE(side::plant(side, row.bytes(*this), CoWorker)) << row.name;
        try {
            const QString read = prices(db);
            ADD_FAILURE() << row.name << ": read " << read.toStdString();
        } catch (const DbException &e) {
            EXPECT_TRUE(e.error().description.contains(side))
                << row.name << ": " << e.error().description.toStdString();
            EXPECT_TRUE(e.error().description.contains(QStringLiteral("nobody"))) << row.name;
        }
        EXPECT_TRUE(content() == before) << row.name << ": the database was written";
        db->close();
        removeSideFiles();
    }
}

// Crash recovery: the journal of the owner's own write that did not finish is
// undone at the next open, by a reader that opens read-only too.
TEST_F(SideFiles, theOwnersLeftoverJournalIsStillPlayedBack)
{
    for (const bool readOnly : {false, true}) {
        ASSERT_TRUE(side::plant(database + QStringLiteral("-journal"), journal(), ::geteuid()));
        DbError error;
        DatabasePtr db = JetDatabase::openFile(database, readOnly, &error);
        ASSERT_TRUE(db) << "read-only " << readOnly << ": " << error.description.toStdString();
        EXPECT_EQ(prices(db), QStringLiteral("0.01-0.01")) << "read-only " << readOnly;
        EXPECT_TRUE(db->isReadOnly() == readOnly);
        db->close();
        EXPECT_FALSE(QFile::exists(database + QStringLiteral("-journal")));
        makeDatabase();
    }
}

// A journal or log of the owner that another user may not play back or read
// was called "Unrecognized database format" of the database.
TEST_F(SideFiles, aJournalOrLogThisUserMayNotUseIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "opening as another user needs root";
    // The owner's folder, which the other user may not write.
    const QString folder = dir.path() + QStringLiteral("/owner/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString owned = folder + QStringLiteral("PARnox.MDB");
    const struct {
        const char *name;
        const char *suffix;
        std::function<QByteArray(SideFiles &)> bytes;
        QString said;
    } rows[] = {
        {"one junk byte as journal", "-journal", [](SideFiles &) { return QByteArray("x"); },
         QStringLiteral("The rollback journal '%1-journal' of the database '%1' is damaged")},
        {"unfinished write", "-journal", &SideFiles::journal,
         QStringLiteral("The rollback journal '%1-journal' of the database '%1' holds an unfinished write")},
        {"log without its index", "-wal", &SideFiles::wal,
         QStringLiteral("The write-ahead log '%1-wal' of the database '%1' cannot be read without its index "
                        "'%1-shm'")},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(QFile::copy(database, owned)) << row.name;
        ASSERT_TRUE(side::plant(owned + QLatin1String(row.suffix), row.bytes(*this), 0)) << row.name;
        const testdb::OpenedAs said = testdb::openFileAs(CoWorker, owned, true);
        ASSERT_TRUE(said.ran) << row.name;
        EXPECT_FALSE(said.opened) << row.name;
        EXPECT_EQ(said.number, OpenFailure) << row.name;
        EXPECT_TRUE(said.description.startsWith(row.said.arg(owned)))
            << row.name << ": " << said.description.toStdString();
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(owned + QLatin1String(suffix));
    }
}
