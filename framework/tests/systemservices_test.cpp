// Word halves, environment without case, temporary names, the copy operation
// and the single-instance lock.
#include "framework/SystemServices.h"

#include "platform/os/MessageSink.h"
#include "platform/os/tests/QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace framework;

// The high half is the value divided by 65536 and cut towards zero, so -1 gives 0 and -65537 gives
// -1; an arithmetic shift would give -1 and -2. The low half is the lower 16 bits without sign, so
// -1 gives 65535.
TEST(SystemServices, hiWordLoWordTable)
{
    const struct {
        std::int32_t value, hi, lo;
    } cases[] = {
        {0, 0, 0},      {65535, 0, 65535}, {65536, 1, 0},       {131071, 1, 65535}, {0x12345678, 0x1234, 0x5678},
        {-1, 0, 65535}, {-65536, -1, 0},   {-65537, -1, 65535},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(api_HiWord(c.value), c.hi) << c.value;
        EXPECT_EQ(api_LoWord(c.value), c.lo) << c.value;
    }
}

TEST(SystemServices, environmentNamesMatchWithoutCaseWhenNotExact)
{
    qputenv("GtCheminTMP", "/tmp/a/");
    // With the exact name removed, only the spelling that differs in case can answer.
    qunsetenv("GtCheminTmp");
    EXPECT_EQ(api_GetEnvVar("GtCheminTmp"), "/tmp/a/");
    qputenv("GtCheminTmp", "/tmp/b/");
    // Both spellings now exist, and the exact one wins.
    EXPECT_EQ(api_GetEnvVar("GtCheminTmp"), "/tmp/b/");
    qunsetenv("GtCheminTMP");
    qunsetenv("GtCheminTmp");
    EXPECT_EQ(api_GetEnvVar("GtCheminTmp"), "");
}

TEST(SystemServices, tempPathAndTempFileName)
{
    QTemporaryDir root;
    // The two trailing slashes must come back as one.
    qputenv("TMPDIR", (root.path() + "//").toUtf8());
    const QString temp = api_GetTempPath();
    // Removed before the checks so that later tests do not use this folder.
    qunsetenv("TMPDIR");
    EXPECT_TRUE(temp.endsWith('/'));
    EXPECT_FALSE(temp.endsWith("//"));

    const QString name = api_GetTempFileName(root.path(), "KAVX");
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("KAV"));
    EXPECT_TRUE(name.endsWith(".TMP"));
    // The first call leaves its file on disk, so a second call has to find another name.
    EXPECT_NE(api_GetTempFileName(root.path(), "KAV"), name);
    // A folder that does not exist gives an empty name, which callers must check for.
    EXPECT_EQ(api_GetTempFileName(root.path() + "/missing", "KAV"), "");
}

TEST(SystemServices, fileOperationCopiesWildcardsIntoAFolderAndReportsFailures)
{
    QTemporaryDir root;
    const QString src = root.path() + "/src/";
    QDir().mkpath(src + "sub");
    // The pattern "*.txt" must take a.TXT despite its case, but neither c.dat nor the file inside
    // sub.
    for (const char *n : {"a.TXT", "b.txt", "c.dat", "sub/d.txt"}) {
        QFile f(src + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n);
    }
    EXPECT_TRUE(api_FileOperation({src + "*.txt"}, root.path() + "/dst", 0, nullptr));
    EXPECT_EQ(QDir(root.path() + "/dst").entryList(QDir::Files), QStringList({"a.TXT", "b.txt"}));
    // With one source file and a target that does not exist, the target is the new file's name,
    // not a folder.
    EXPECT_TRUE(api_FileOperation({src + "c.dat"}, root.path() + "/one.dat", 0, nullptr));
    EXPECT_TRUE(QFile::exists(root.path() + "/one.dat"));
    // A folder is copied under its own name with its contents, into the dst folder that the first
    // copy created.
    EXPECT_TRUE(api_FileOperation({src + "sub"}, root.path() + "/dst", 0, nullptr));
    EXPECT_TRUE(QFile::exists(root.path() + "/dst/sub/d.txt"));

    QList<platform::Message> seen;
    platform::setMessageSink([&](const platform::Message &m) {
        seen << m;
        return platform::AnswerOk;
    });
    EXPECT_FALSE(api_FileOperation({src + "missing.txt"}, root.path() + "/dst", 0, nullptr));
    // Fails like the call before it but shows nothing, which is why one message is expected for
    // two failures.
    EXPECT_FALSE(api_FileOperation({src + "missing.txt"}, root.path() + "/dst", FOF_NOERRORUI, nullptr));
    // The sink refers to the local list, so it is removed before any ASSERT can leave the test.
    platform::setMessageSink({});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].text.contains("missing.txt"));
}

TEST(SystemServices, singleInstanceUntilAnotherHolderHasTheLock)
{
    EXPECT_TRUE(api_IsSingleInstance("KAV test one"));
    EXPECT_TRUE(api_IsSingleInstance("KAV test one")); // the holder asks again

    // Another instance of "KAV test two" holds its lock already.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The folder, this fallback and the file name built below must match what api_IsSingleInstance
    // uses. Otherwise the test would lock an unrelated file and the call would still answer true.
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QByteArray digest = QCryptographicHash::hash("KAV test two", QCryptographicHash::Sha1).toHex().left(16);
    // The name combines the user's id with the first 16 hex digits of the SHA-1 of the instance
    // name, so each user has a separate lock.
    QLockFile other(dir + QStringLiteral("/NOX_%1_%2.lock").arg(getuid()).arg(QString::fromLatin1(digest)));
    // A timeout of 0 tries once without waiting.
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(api_IsSingleInstance("KAV test two"));
    other.unlock();
    EXPECT_TRUE(api_IsSingleInstance("KAV test two"));
}

TEST(SystemServices, terminalServicesFollowARemoteSession)
{
    // Saved because the tests may themselves run in a remote session, which would make the first
    // check fail; they are put back at the end.
    const QByteArray ssh = qgetenv("SSH_CONNECTION"), xrdp = qgetenv("XRDP_SESSION");
    qunsetenv("SSH_CONNECTION");
    qunsetenv("XRDP_SESSION");
    EXPECT_FALSE(api_IsTerminalServer());
    qputenv("XRDP_SESSION", "1");
    EXPECT_TRUE(api_IsTerminalServer());
    // Starting from zero shows that the call itself filled in the mask and the major version.
    std::uint16_t mask = 0;
    std::uint32_t major = 0, minor = 0, build = 0;
    EXPECT_TRUE(api_GetVersionInfo(mask, major, minor, build));
    EXPECT_EQ(mask & VER_SUITE_TERMINAL, VER_SUITE_TERMINAL);
    EXPECT_GT(major, 0u);
    qunsetenv("XRDP_SESSION");
    if (!ssh.isEmpty())
        qputenv("SSH_CONNECTION", ssh);
    if (!xrdp.isEmpty())
        qputenv("XRDP_SESSION", xrdp);
}
