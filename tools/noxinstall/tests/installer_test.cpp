// Tests of the installation builder: the layout the start-up expects, the
// settings files, the program copies, refusal of a used folder, and that two
// runs give the same bytes.
#include "datalayer/schema/Schema.h"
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

using namespace noxinstall;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative path -> hash of every file below `dir`.
QMap<QString, QByteArray> contentOf(const QString &dir)
{
    QMap<QString, QByteArray> content;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        content.insert(QDir(dir).relativeFilePath(path),
                       QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1).toHex());
    }
    return content;
}

int rowCount(const QString &path, const QString &table)
{
    int count = -1;
    {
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
    for (const schema::KindInfo &kind : schema::kinds()) {
        if (kind.kind == schema::Kind::PrixImport)
            continue;
        EXPECT_EQ(rowCount(databasePath(dir, kind.kind), "sys_KAV"), 1) << qPrintable(kind.fileName);
    }
    EXPECT_GT(rowCount(dir + "System/Mdb/System_NOX.mdb", "tbl_FlagDefinition"), 30);
    EXPECT_EQ(rowCount(dir + "DATA/SaiNOX.MDB", "tbl_Projet"), 0);

    const QByteArray user = readAll(dir + "DataUser/USERnox.dat");
    EXPECT_TRUE(user.startsWith("[Station flags]\n"));
    EXPECT_TRUE(user.contains("\nS_Log_CheminPDF=" + dir.toUtf8() + "PDF/\n"));
    EXPECT_TRUE(user.contains("\nS_Log_LangueEcran=1\n"));
    EXPECT_FALSE(user.contains("E_Divers"));
    const QByteArray company = readAll(dir + "DATA/Config/SOCnox.dat");
    EXPECT_TRUE(company.startsWith("[Enterprise flags]\n"));
    EXPECT_TRUE(company.contains("\nE_Imp_Glo_FontName=Arial\n"));
    EXPECT_FALSE(company.contains("S_Log"));

    EXPECT_EQ(readAll(dir + "foliopress"), QByteArray("#!/bin/sh\n"));
    EXPECT_TRUE(QFileInfo(dir + "foliopress").isExecutable());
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
    ASSERT_TRUE(QDir(options.dir).removeRecursively());
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    EXPECT_EQ(contentOf(options.dir), first);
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
    const QList<Case> cases = {
        {{}, 2},
        {{tmp.filePath("a"), "--items"}, 2},
        {{tmp.filePath("a"), "--items", "0"}, 2},
        {{tmp.filePath("a"), "--bogus"}, 2},
        {{tmp.filePath("a"), tmp.filePath("b")}, 2},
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
