// Files written whole or not at all: a write the file system takes only in
// part (a full disk, here a file-size limit) fails the file, which then never
// takes its name; a file finished but not yet named leaves the target alone.
#include "platform/os/SaveFile.h"
#include "platform/os/tests/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// The fault: a short write was taken for a complete one, so a truncated file
// took the name of the complete file and the program said nothing.
TEST(SaveFile, aWriteCutShortFailsTheFileAndKeepsTheOldOne)
{
    const QByteArray big(64 * 1024, 'x');
    const struct {
        const char *name;
        bool (*save)(const QString &path, const QByteArray &bytes, QString &error);
    } cases[] = {
        {"synced, in several writes",
         [](const QString &path, const QByteArray &bytes, QString &error) {
             SaveFile file(path);
             if (!file.open())
                 return false;
             for (qsizetype at = 0; at < bytes.size(); at += 1000)
                 file.write(bytes.mid(at, 1000));
             const bool ok = file.commit();
             error = file.errorText();
             return ok;
         }},
        {"deferred, in one write",
         [](const QString &path, const QByteArray &bytes, QString &error) {
             return writeWholeFile(path, bytes, error, SaveFile::Durability::Deferred);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("DT_Projet.xml");
        put(path, "old");
        QString error;
        bool saved = true;
        {
            const FileSizeLimit limit(4096);
            saved = c.save(path, big, error);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DT_Projet.xml"});
    }
}

TEST(SaveFile, aFinishedFileTakesItsNameOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("LGN_Projet.xml");
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        SaveFile file(path);
        ASSERT_TRUE(file.open());
        file.write("new");
        ASSERT_TRUE(file.finish()) << file.errorText().toStdString();
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(contents(file.temporaryPath()), QByteArray("new"));
        ASSERT_TRUE(file.commit()) << file.errorText().toStdString();
    }
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // Finished but dropped: the target stays, and nothing is left beside it.
    {
        SaveFile file(path);
        ASSERT_TRUE(file.open());
        file.write("dropped");
        ASSERT_TRUE(file.finish());
    }
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LGN_Projet.xml"});
}
