// Tests of the installation builder: the layout the start-up expects and
// the office layouts' owners and modes, the settings files, the program
// copies, refusal of a used folder, and that two runs give the same bytes.
#include "datalayer/schema/Schema.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/tests/QtPrinters.h"
#include "tools/noxinstall/Installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace noxinstall;

namespace {

// A file that is missing or cannot be opened reads as empty. A check that some text is absent
// therefore means something only beside one that finds text in the same content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative path -> hash of every file below `dir`.
QMap<QString, QByteArray> contentOf(const QString &dir)
{
    // A sorted map, so two results compare equal whatever order the file system lists the files
    // in. Folders, owners and modes are not part of it.
    QMap<QString, QByteArray> content;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        content.insert(QDir(dir).relativeFilePath(path),
                       QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1).toHex());
    }
    return content;
}

// Gives -1 when the database does not open or the table is missing, so an expected 0 also proves
// that the table exists.
int rowCount(const QString &path, const QString &table)
{
    int count = -1;
    {
        // The inner block ends the life of the query and the connection before removeDatabase
        // below. Every call uses the same connection name, so it must be free again on return.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return count;
}

} // namespace

TEST(Installer, LaysOutFoldersDatabasesAndSettingsFiles)
{
    QTemporaryDir tmp;
    // A second folder stands for the place programs are copied from. It holds only a small script
    // named foliopress, marked executable so that the copy's mode can be checked along with its
    // bytes.
    QTemporaryDir programs;
    QFile fake(programs.filePath("foliopress"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Options options;
    options.dir = tmp.filePath("inst");
    options.programsFrom = programs.path();
    QString error;
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    const QString dir = options.dir + "/";

    for (const char *folder :
         {"System/Mdb", "System/Convert", "DATA/Config", "DataUser", "Tmp", "Trf", "ARCHIVE", "PDF"})
        EXPECT_TRUE(QDir(dir + folder).exists()) << folder;
    // Walks the schema's own list, so a new kind of database is expected here without a change to
    // the test; PrixImport is the one exception.
    for (const schema::KindInfo &kind : schema::kinds()) {
        if (kind.kind == schema::Kind::PrixImport)
            continue;
        EXPECT_EQ(rowCount(databasePath(dir, kind.kind), "sys_KAV"), 1) << qPrintable(kind.fileName);
    }
    // Only a lower bound, so that new flags do not break it; the system rows test compares the
    // exact number.
    EXPECT_GT(rowCount(dir + "System/Mdb/System_NOX.mdb", "tbl_FlagDefinition"), 30);
    // Without the demo option the project table is there but empty.
    EXPECT_EQ(rowCount(dir + "DATA/SaiNOX.MDB", "tbl_Projet"), 0);

    const QByteArray user = readAll(dir + "DataUser/USERnox.dat");
    EXPECT_TRUE(user.startsWith("[Station flags]\n"));
    // The line breaks around the text make it match a whole line, so a longer value or a key that
    // merely ends the same does not pass.
    EXPECT_TRUE(user.contains("\nS_Log_CheminPDF=" + dir.toUtf8() + "PDF/\n"));
    EXPECT_TRUE(user.contains("\nS_Log_LangueEcran=1\n"));
    // Station flags (S_) and company flags (E_) go to separate files; each file is checked for its
    // own and against the other's.
    EXPECT_FALSE(user.contains("E_Divers"));
    const QByteArray company = readAll(dir + "DATA/Config/SOCnox.dat");
    EXPECT_TRUE(company.startsWith("[Enterprise flags]\n"));
    EXPECT_TRUE(company.contains("\nE_Imp_Glo_FontName=Arial\n"));
    EXPECT_FALSE(company.contains("S_Log"));

    EXPECT_EQ(readAll(dir + "foliopress"), QByteArray("#!/bin/sh\n"));
    EXPECT_TRUE(QFileInfo(dir + "foliopress").isExecutable());
    // The source folder holds no lotcourier: a program that is not there is left out and the
    // installation still succeeds.
    EXPECT_FALSE(QFile::exists(dir + "lotcourier"));
}

TEST(Installer, RefusesAFolderThatIsNotEmpty)
{
    QTemporaryDir tmp;
    QFile other(tmp.filePath("keep.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    Options options;
    options.dir = tmp.path();
    QString error;
    EXPECT_FALSE(install(options, &error));
    EXPECT_TRUE(error.contains("not empty"));
    // The refusal must come before anything is written: the one file is still alone in the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"keep.txt"});
}

TEST(Installer, TwoRunsGiveTheSameContent)
{
    QTemporaryDir tmp;
    Options options;
    options.dir = tmp.filePath("inst");
    options.demo = true;
    QString error;
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    const auto first = contentOf(options.dir);
    // Both runs must use the same path, because USERnox.dat holds the folder's full name and
    // another path would change its bytes. The folder is removed since a used one is refused.
    ASSERT_TRUE(QDir(options.dir).removeRecursively());
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    EXPECT_EQ(contentOf(options.dir), first);
    // Two empty maps would compare equal, so the first run must have given a fair number of files.
    EXPECT_GT(first.size(), 12);
}

TEST(Installer, CommandLineRejectsBadArgumentsAndBuildsAnInstallation)
{
    QTemporaryDir tmp;
    const QString program = QStringLiteral(NOX_BIN_DIR "/noxinstall");
    struct Case {
        QStringList args;
        int exitCode;
    };
    // The order matters. The refused lines that name folder "a" must leave it unused, or the valid
    // "--items 3" line would end with 1 instead of 0; the last line then meets the folder that one
    // filled. Status 2 is a wrong command line, 1 a failed installation.
    const QList<Case> cases = {
        {{}, 2},
        {{tmp.filePath("a"), "--items"}, 2},
        {{tmp.filePath("a"), "--items", "0"}, 2},
        {{tmp.filePath("a"), "--bogus"}, 2},
        {{tmp.filePath("a"), tmp.filePath("b")}, 2},
        {{tmp.filePath("a"), "--group"}, 2},
        {{tmp.filePath("a"), "--group", "no-such-group-here"}, 2},
        {{tmp.filePath("a"), "--sticky", "--group", "0"}, 2}, // one layout
        {{tmp.filePath("a"), "--sticky", "--sticky"}, 2},
        {{tmp.filePath("a"), "--items", "3"}, 0},
        {{tmp.filePath("a")}, 1}, // the folder is now in use
    };
    for (const Case &c : cases) {
        QProcess process;
        process.start(program, c.args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << qPrintable(c.args.join(' '));
    }
    EXPECT_TRUE(QFile::exists(tmp.filePath("a/DATA/SaiNOX.MDB")));
}

// The first user to run a program made the data subfolders, the tracking
// file and the rights file, owned by that user and 0644 even under umask
// 002; a user who could not write DATA met a box for each. The builder lays
// them all out, with the owners and modes of the layout asked for, and the
// settings files 0644 whatever the umask.
TEST(Installer, LaysOutEveryStartupFolderInEachOfficeLayout)
{
    // Only root may give a folder to a group it does not belong to, so root tests with a group
    // number of its own choosing and any other user with their effective group.
    const gid_t group = ::geteuid() == 0 ? gid_t(4242) : ::getegid();
    // In 02775 the leading 2 makes new files take the folder's group; in 01777 the leading 1 lets
    // users remove only their own files. A gid_t(-1) means that the group is not checked.
    const struct {
        const char *name;
        Layout layout;
        int folderMode; // of the shared folders; -1: as the umask gives
        int fileMode;   // of the files under DATA and Trf; -1: as the builder wrote them
        gid_t folderGroup;
    } cases[] = {
        {"one user", Layout::Single, -1, -1, gid_t(-1)},
        {"group", Layout::Group, 02775, 0664, group},
        {"sticky", Layout::Sticky, 01777, 0644, gid_t(-1)},
    };
    // Under 002 a file created in the usual way gets 0664, so the 0644 expected of the settings
    // files shows that the builder sets their mode itself. The umask belongs to the whole process,
    // hence the restore after the loop.
    const mode_t umaskBefore = ::umask(002);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        Options options;
        options.dir = tmp.filePath("inst");
        options.layout = c.layout;
        options.group = group;
        QString error;
        ASSERT_TRUE(install(options, &error)) << qPrintable(error);
        const QString dir = options.dir + "/";
        for (const QString &folder : sharedFolders()) {
            struct stat st {
            };
            ASSERT_EQ(::stat(QFile::encodeName(dir + folder).constData(), &st), 0) << qPrintable(folder);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            if (c.folderMode >= 0) {
                // The mask keeps the permission bits with the set-group and sticky bits, and drops
                // the file type that st_mode also carries.
                EXPECT_EQ(int(st.st_mode & 07777), c.folderMode) << qPrintable(folder);
            }
            if (c.folderGroup != gid_t(-1)) {
                EXPECT_EQ(st.st_gid, c.folderGroup) << qPrintable(folder);
            }
        }
        // Spelled out and not taken from sharedFolders(), so a folder dropped from that list is
        // noticed here.
        for (const char *folder :
             {"DATA/CncFiles", "DATA/CoupesWMF", "DATA/Images", "DATA/Locks", "DATA/Scripts/Styles",
              "DATA/Scripts/Scenarios", "DATA/Suivi", "DATA/Tarifs", "DATA/Word", "Trf/Diff_REC"})
            EXPECT_TRUE(QFileInfo(dir + folder).isDir()) << folder;
        for (const char *file : {"DATA/Suivi/TAnox.mdb", "DATA/Config/Rights.NOX"})
            EXPECT_TRUE(QFileInfo(dir + file).isFile()) << file;
        // A missing file gives -1, which equals no mode, so it fails the comparisons below.
        auto modeOf = [](const QString &path) {
            struct stat st {
            };
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        if (c.fileMode >= 0) {
            EXPECT_EQ(modeOf(dir + "DATA/PARnox.MDB"), c.fileMode);
            EXPECT_EQ(modeOf(dir + "DATA/Suivi/TAnox.mdb"), c.fileMode);
        }
        // Holds for every layout: in the group layout the databases under DATA are 0664, yet these
        // stay 0644.
        for (const char *settings : {"DataUser/USERnox.dat", "DATA/Config/SOCnox.dat", "DATA/Config/Rights.NOX"})
            EXPECT_EQ(modeOf(dir + settings), 0644) << settings;
        // The builder's own temporary folder stays its own.
        EXPECT_EQ(modeOf(platform::userTemporaryFolder(dir)), 0700);
    }
    ::umask(umaskBefore);
}
