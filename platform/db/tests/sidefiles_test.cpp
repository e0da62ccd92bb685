// A side file is judged by whether its owner could have written the
// database: one of the owner, root, this user, a member of the database's
// group when the group may write it, anyone when others may, is handled as
// the engine handles it (a live writer's journal is read beside, a hot one is
// undone by the next run that may write the database, a run that may not is
// told who may); any other is left where it is and never read: a reader goes
// on with the database as it stands, a writer that needs the name is refused
// naming the file and its owner. A log or index beside a database in rollback
// mode never refuses anything; a database in write-ahead-log mode is read by
// every user who may read it, and no read leaves a file behind that refuses
// another user. Links, FIFOs and folders are never used.
#include "platform/db/JetDatabase.h"
#include "platform/db/SchemaReader.h"

#include "platform/db/tests/OfficeUsers.h"
#include "platform/db/tests/SideFileFixture.h"
#include "platform/db/tests/support/TestDb.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace side = platform::testing;
using side::CoWorker;

namespace {

constexpr const char *Change = "UPDATE tbl_ArtPrix SET sPrix = 0.01";
constexpr const char *Cover = "UPDATE tbl_ArtPrix SET sPrix = 5";

enum class Layout {
    Group,  // folder root:staff 2775, database root:staff 0664
    Sticky, // folder 1777, database root's 0644
};

class SideFiles : public ::testing::Test
{
public:
    // Side files built from a private copy: a journal that sets every price
    // to 0.01, a log that sets it to 0.02.
    QByteArray journal() { return side::hotJournal(database, copy, Change, Cover); }
    QByteArray wal() { return side::writeAheadLog(database, copy, "UPDATE tbl_ArtPrix SET sPrix = 0.02"); }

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

    // The shared folder and the database as `layout` lays them out.
    void layOut(Layout layout, bool wal)
    {
        removeSideFiles();
        makeDatabase();
        if (wal) {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ASSERT_EQ(rc, SQLITE_OK);
        }
        const QByteArray folder = QFile::encodeName(shared);
        const QByteArray file = QFile::encodeName(database);
        const gid_t staff = layout == Layout::Group ? side::staffGroup() : 0;
        ASSERT_EQ(::chown(folder.constData(), 0, staff), 0);
        ASSERT_EQ(::chown(file.constData(), 0, staff), 0);
        ASSERT_EQ(::chmod(folder.constData(), layout == Layout::Group ? 02775 : 01777), 0);
        ASSERT_EQ(::chmod(file.constData(), layout == Layout::Group ? 0664 : 0644), 0);
    }

    QByteArray content() const
    {
        QFile f(database);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString prices(const DatabasePtr &db)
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

    // What a run of `uid` (root stays root) said of the database: "read
    // <prices>", or "refused <message>". A child process, so that the
    // engine's locks and the user's rights are those of another program.
    QString runAs(uid_t uid, bool readOnly)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return QStringLiteral("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            QString said;
            if (uid != 0 && !side::becomeUser(uid, uid == side::Alice || uid == side::Bruno)) {
                said = QStringLiteral("no identity");
            } else {
                DbError error;
                DatabasePtr db = JetDatabase::openFile(database, readOnly, &error);
                try {
                    said = db ? QStringLiteral("read ") + prices(db) : QStringLiteral("refused ") + error.description;
                } catch (const DbException &e) {
                    said = QStringLiteral("failed ") + e.error().description;
                }
                if (db)
                    db->close();
            }
            const QByteArray text = said.toUtf8();
            [[maybe_unused]] const ssize_t n = ::write(pipe[1], text.constData(), size_t(text.size()));
            ::_exit(0);
        }
        ::close(pipe[1]);
        QByteArray said;
        char buffer[1024];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(pipe[0]);
        ::waitpid(child, nullptr, 0);
        return QString::fromUtf8(said);
    }

    // A write of `uid` under way: its journal is on disk, the write holds the
    // database's reserved lock until stopLiveWrite() kills it.
    bool startLiveWrite(uid_t uid)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        liveWriter = ::fork();
        if (liveWriter == 0) {
            ::close(ready[0]);
            sqlite3 *db = nullptr;
            const bool ok = side::becomeUser(uid, true) &&
                            sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE,
                                            nullptr) == SQLITE_OK &&
                            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                            sqlite3_exec(db, Change, nullptr, nullptr, nullptr) == SQLITE_OK;
            [[maybe_unused]] const ssize_t n = ::write(ready[1], ok ? "1" : "0", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char said = '0';
        const bool ok = ::read(ready[0], &said, 1) == 1 && said == '1';
        ::close(ready[0]);
        return ok && QFile::exists(database + QStringLiteral("-journal"));
    }

    void stopLiveWrite()
    {
        if (liveWriter > 0) {
            ::kill(liveWriter, SIGKILL);
            ::waitpid(liveWriter, nullptr, 0);
        }
        liveWriter = -1;
    }

    // Plants `bytes` as `suffix` of user `uid`, with the database's mode and
    // group as the engine gives its side files in a folder of that group.
    bool plantAs(const char *suffix, const QByteArray &bytes, uid_t uid)
    {
        const QByteArray path = QFile::encodeName(database + QLatin1String(suffix));
        struct stat st;
        return side::plant(QFile::decodeName(path), bytes, uid) &&
               ::stat(QFile::encodeName(database).constData(), &st) == 0 &&
               ::chown(path.constData(), uid, st.st_gid == 0 ? uid : st.st_gid) == 0 &&
               ::chmod(path.constData(), st.st_mode & 0777) == 0;
    }

    // The engine's check of the whole file, as a reader after the row sees it.
    QString integrity()
    {
        DatabasePtr db = JetDatabase::openFile(database, true, nullptr);
        if (!db)
            return QStringLiteral("not opened");
        QSqlQuery q = db->run(QStringLiteral("PRAGMA integrity_check"));
        const QString said = q.next() ? q.value(0).toString() : QString();
        q = QSqlQuery();
        db->close();
        return said;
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
        EXPECT_TRUE(content() == before) << row << ": the database was written";
        struct stat st;
        EXPECT_EQ(::lstat(QFile::encodeName(side).constData(), &st), 0) << row << ": the side file is gone";
    }

    // A reader goes on with the database as it stands and leaves `side`.
    void expectReadAsItStands(const QString &side, const std::string &row)
    {
        const QByteArray before = content();
        DbError error;
        DatabasePtr db = JetDatabase::openFile(database, true, &error);
        ASSERT_TRUE(db) << row << ": " << error.description.toStdString();
        EXPECT_EQ(prices(db), QStringLiteral("12.5-12.5")) << row;
        db->close();
        EXPECT_TRUE(content() == before) << row << ": the database was written";
        struct stat st;
        EXPECT_EQ(::lstat(QFile::encodeName(side).constData(), &st), 0) << row << ": the side file is gone";
    }

    QTemporaryDir dir;
    QTemporaryDir users;
    QString shared, database, copy;
    pid_t liveWriter = -1;
};

} // namespace

// Who made a side file decides what it is. Each row lays out the shared
// folder, puts one side file there (or starts a write that makes one) and
// runs programs as the users of the office, in order: what each of them did
// and whether the side file is still there afterwards.
TEST_F(SideFiles, whatEachRunDoesBesideEachSideFile)
{
    if (!side::enter(users.path()))
        GTEST_SKIP() << "running as the office's users needs root (a mount namespace, other uids)";
    using side::Alice;
    using side::Bruno;
    using side::Carole;
    const auto none = [](SideFiles &) { return true; };
    struct Run {
        uid_t uid;
        bool readOnly;    // a print; else an import
        const char *said; // the start of what it said; a refusal also names the file
    };
    const struct {
        const char *name;
        Layout layout;
        bool wal;
        const char *suffix; // the side file the row is about
        std::function<bool(SideFiles &)> plant;
        std::vector<Run> runs;
        bool stays;
    } rows[] = {
        // Group layout: every member of staff may write the database.
        {"alice's live write; bruno's, carole's and root's prints read the prices before it",
         Layout::Group,
         false,
         "-journal",
         [](SideFiles &t) { return t.startLiveWrite(Alice); },
         {{Bruno, true, "read 12.5-12.5"}, {Carole, true, "read 12.5-12.5"}, {0, true, "read 12.5-12.5"}},
         true},
        {"alice's hot journal, bruno's print undoes it",
         Layout::Group,
         false,
         "-journal",
         [](SideFiles &t) { return t.plantAs("-journal", t.journal(), Alice); },
         {{Bruno, true, "read 0.01-0.01"}},
         false},
        {"alice's hot journal, root's import undoes it",
         Layout::Group,
         false,
         "-journal",
         [](SideFiles &t) { return t.plantAs("-journal", t.journal(), Alice); },
         {{0, false, "read 0.01-0.01"}},
         false},
        {"alice's hot journal, carole may not write: told who may",
         Layout::Group,
         false,
         "-journal",
         [](SideFiles &t) { return t.plantAs("-journal", t.journal(), Alice); },
         {{Carole, true,
           "refused Le journal '%1-journal' de la base de données '%1' (propriétaire alice) contient "
           "une écriture inachevée"}},
         true},
        {"carole's journal (not in staff): bruno's print reads, bruno's import is refused",
         Layout::Group,
         false,
         "-journal",
         [](SideFiles &t) { return t.plantAs("-journal", t.journal(), Carole); },
         {{Bruno, true, "read 12.5-12.5"},
          {Bruno, false, "refused Le fichier '%1-journal' à côté de la base de données '%1' appartient à carole"}},
         true},
        {"bruno's and root's prints of a database in write-ahead-log mode, then alice's import",
         Layout::Group,
         true,
         "-shm",
         none,
         {{Bruno, true, "read 12.5-12.5"}, {0, true, "read 12.5-12.5"}, {Alice, false, "read 12.5-12.5"}},
         false},
        // Sticky layout: only root writes the database.
        {"bruno's empty index beside a database in rollback mode",
         Layout::Sticky,
         false,
         "-shm",
         [](SideFiles &t) { return t.plantAs("-shm", {}, Bruno); },
         {{Alice, true, "read 12.5-12.5"}, {0, true, "read 12.5-12.5"}, {0, false, "read 12.5-12.5"}},
         true},
        {"bruno's log beside a database in rollback mode",
         Layout::Sticky,
         false,
         "-wal",
         [](SideFiles &t) { return t.plantAs("-wal", t.wal(), Bruno); },
         {{Alice, true, "read 12.5-12.5"}, {0, false, "read 12.5-12.5"}},
         true},
        {"bruno's one junk byte as journal",
         Layout::Sticky,
         false,
         "-journal",
         [](SideFiles &t) { return t.plantAs("-journal", "x", Bruno); },
         {{Alice, true, "read 12.5-12.5"},
          {0, true, "read 12.5-12.5"},
          {0, false,
           "refused Le fichier '%1-journal' à côté de la base de données '%1' appartient à bruno, qui ne "
           "peut pas écrire cette base"}},
         true},
        {"root's hot journal: alice may not write, root's print undoes it",
         Layout::Sticky,
         false,
         "-journal",
         [](SideFiles &t) { return t.plantAs("-journal", t.journal(), 0); },
         {{Alice, true, "refused Le journal '%1-journal' de la base de données '%1' (propriétaire root)"},
          {0, true, "read 0.01-0.01"}},
         false},
        {"bruno's print of a database in write-ahead-log mode leaves nothing",
         Layout::Sticky,
         true,
         "-shm",
         none,
         {{Bruno, true, "read 12.5-12.5"}, {Alice, true, "read 12.5-12.5"}, {0, false, "read 12.5-12.5"}},
         false},
        {"carole's log and index beside a database in write-ahead-log mode",
         Layout::Sticky,
         true,
         "-wal",
         [](SideFiles &t) { return t.plantAs("-wal", t.wal(), Carole) && t.plantAs("-shm", {}, Carole); },
         {{Alice, true, "read 12.5-12.5"},
          {0, true, "read 12.5-12.5"},
          {0, false, "refused Le fichier '%1-wal' à côté de la base de données '%1' appartient à carole"}},
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        layOut(row.layout, row.wal);
        ASSERT_TRUE(row.plant(*this));
        for (const Run &run : row.runs) {
            const QString said = runAs(run.uid, run.readOnly);
            EXPECT_TRUE(said.startsWith(QString::fromUtf8(run.said).replace(QStringLiteral("%1"), database)))
                << "uid " << run.uid << (run.readOnly ? " print" : " import") << ": " << said.toStdString();
        }
        stopLiveWrite();
        EXPECT_EQ(QFile::exists(database + QLatin1String(row.suffix)), row.stays);
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
    }
}

TEST_F(SideFiles, aSideFileThatIsNotARegularFileIsNeitherReadNorReplaced)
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
         "est un lien symbolique"},
        {"FIFO", "-journal",
         [](const QString &side) { return ::mkfifo(QFile::encodeName(side).constData(), 0644) == 0; },
         "est un tube nommé"},
        {"folder", "-journal", [](const QString &side) { return QDir().mkdir(side); }, "est un dossier"},
    };
    for (const auto &row : rows) {
        const QString side = database + QLatin1String(row.suffix);
        ASSERT_TRUE(row.make(side)) << row.name;
        expectRefused(side, false, QString::fromUtf8(row.what), row.name);
        expectReadAsItStands(side, row.name);
        removeSideFiles();
    }
}

// The engine looks for a journal at its first read, not at its open: one put
// there after the check is not read then either, and a write that would need
// its name is refused, naming it.
TEST_F(SideFiles, aSideFileThatAppearsAfterTheOpenIsNotReadAndRefusesTheWrite)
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
        EXPECT_EQ(prices(db), QStringLiteral("12.5-12.5")) << row.name;
        if (!row.readOnly) {
            try {
                db->execute(QStringLiteral("UPDATE tbl_ArtPrix SET sPrix = 7"));
                ADD_FAILURE() << row.name << ": written";
            } catch (const DbException &e) {
                EXPECT_TRUE(e.error().description.contains(QLatin1Char('\'') + side + QLatin1Char('\'')) &&
                            e.error().description.contains(QStringLiteral("appartient à nobody")))
                    << row.name << ": " << e.error().description.toStdString();
            }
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

// A journal of the owner that another user may not play back was called
// "Unrecognized database format" of the database; it is named, with who may
// recover it.
TEST_F(SideFiles, aJournalThisUserMayNotPlayBackIsNamed)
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
         QStringLiteral("Le journal '%1-journal' de la base de données '%1' (propriétaire root) est endommagé")},
        {"unfinished write", "-journal", &SideFiles::journal,
         QStringLiteral("Le journal '%1-journal' de la base de données '%1' (propriétaire root) contient une écriture "
                        "inachevée")},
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

// A user who may neither use nor make the log of a database in
// write-ahead-log mode read the database file alone, as unchanging: when
// the administrator's write was carried into the file meanwhile, pages the
// reader had kept and pages it read afterwards came from two states. The
// reader sees the database as one moment left it, and leaves no file.
TEST_F(SideFiles, aReaderWithoutTheLogNeverMixesPagesOfTwoStates)
{
    if (!side::enter(users.path()))
        GTEST_SKIP() << "reading as another user needs root";
    layOut(Layout::Sticky, true);
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        QString said = QStringLiteral("no identity");
        if (side::becomeUser(side::Carole, false)) {
            DbError error;
            DatabasePtr db = JetDatabase::openFile(database, true, &error);
            said = error.description;
            if (db) {
                try {
                    // One row read: the reader keeps the pages on its way.
                    db->run(QStringLiteral("SELECT sPrix FROM tbl_ArtPrix WHERE Id = 1")).next();
                    char go = 0;
                    [[maybe_unused]] ssize_t n = ::write(toParent[1], "r", 1);
                    n = ::read(toChild[0], &go, 1);
                    QSqlQuery all = db->run(QStringLiteral("SELECT count(*) FROM tbl_ArtPrix"));
                    said = prices(db) + QLatin1Char('/') + (all.next() ? all.value(0).toString() : QString());
                } catch (const DbException &e) {
                    said = QStringLiteral("failed ") + e.error().description;
                }
                db->close();
            }
        }
        const QByteArray text = said.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(toParent[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    char ready = 0;
    ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
    // The administrator rewrites every page and carries the log into the
    // file, as a checkpoint does while the reader goes on.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const char *sql : {"UPDATE tbl_ArtPrix SET sPrix = 3", "DELETE FROM tbl_ArtPrix WHERE Id % 3 = 0", "VACUUM",
                            "PRAGMA wal_checkpoint(TRUNCATE)"})
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    [[maybe_unused]] const ssize_t n = ::write(toChild[1], "g", 1);
    QByteArray said;
    char buffer[1024];
    for (ssize_t got; (got = ::read(toParent[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(toParent[0]);
    ::close(toChild[1]);
    ::waitpid(reader, nullptr, 0);
    // Either state, whole; no mix of the two.
    EXPECT_TRUE(said == "12.5-12.5/300" || said == "3.0-3.0/200") << said.toStdString();
    for (const char *suffix : {"-wal", "-shm"})
        EXPECT_NE(QFileInfo(database + QLatin1String(suffix)).ownerId(), side::Carole) << suffix;
}

// The schema reader opened a database in write-ahead-log mode on its own:
// with another user's log and index beside it, it failed to open it.
TEST_F(SideFiles, theSchemaOfADatabaseIsReadBesideAnotherUsersLog)
{
    if (!side::enter(users.path()))
        GTEST_SKIP() << "planting files of another user needs root";
    layOut(Layout::Sticky, true);
    ASSERT_TRUE(plantAs("-wal", wal(), side::Carole) && plantAs("-shm", {}, side::Carole));
    QString error;
    const std::optional<DatabaseSchema> schema = readSchema(database, &error);
    ASSERT_TRUE(schema) << error.toStdString();
    ASSERT_EQ(schema->tables.size(), 1);
    EXPECT_EQ(schema->tables.first().name, QStringLiteral("tbl_ArtPrix"));
    EXPECT_TRUE(QFile::exists(database + QStringLiteral("-wal")));
}
