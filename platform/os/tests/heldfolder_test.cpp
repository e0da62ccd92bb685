// The run's temporary folder held open: files written through it stay in it
// when its name is swapped for another folder, and the swap is found and
// said once.
#include "platform/os/HeldFolder.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/PrivateFolder.h"
#include "platform/os/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

namespace {

// Opens a private folder, registers its descriptor as the held one, then renames the folder away
// and puts another under its name. Writes before and after the swap are read back by plain paths
// to see which folder received them. The marker returned for a file that can't be opened keeps a
// missing file distinct from an empty one. The held folder and the message sink are global to the
// process, so the test gives up both at the end.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(HeldFolder, filesGoToTheFolderHeldAndASwapIsSaidOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tmp/user"));
    // Only the parent is made here; the user folder itself is left for openPrivateFolder to
    // create.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Tmp"))));
    const PrivateFolder opened = openPrivateFolder(folder, true);
    ASSERT_TRUE(opened.opened()) << opened.refusal.toStdString();
    holdTemporaryFolder(folder, opened.fd);
    QStringList said;
    // The sink writes to a local list by reference, so it must be removed before the test returns.
    setMessageSink([&](const Message &m) {
        said << m.text;
        return AnswerOk;
    });

    const QString handOver = folder + QStringLiteral("/ProcNOX.tmp");
    EXPECT_TRUE(heldFolderInPlace());
    EXPECT_EQ(
        writeIniValue(pathThroughHeldFolder(handOver), QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")),
        0);
    EXPECT_EQ(readAll(handOver), "[A]\nx=1\n");
    EXPECT_EQ(pathThroughHeldFolder(dir.filePath(QStringLiteral("elsewhere.txt"))),
              dir.filePath(QStringLiteral("elsewhere.txt")))
        << "a file outside the folder keeps its path";

    // Another folder under the name: what follows still goes to the held one.
    ASSERT_TRUE(QFile::rename(folder, folder + QStringLiteral(".away")));
    // The umask can take bits away from the mode given to mkdir, so chmod sets 0777 exactly, which
    // the message checked below must report.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(
        writeIniValue(pathThroughHeldFolder(handOver), QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")),
        0);
    QString name;
    // The second way to reach the held folder: a descriptor and a bare file name instead of a
    // rewritten path.
    const int fd = heldFolderOf(handOver, &name);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(name, QStringLiteral("ProcNOX.tmp"));
    QString error;
    EXPECT_TRUE(writeWholeFile(fd, QStringLiteral("NonTrouve.txt"), "list\n", error)) << error.toStdString();
    // The renamed folder is still the one the descriptor refers to, so both files must be found
    // under its new name.
    EXPECT_EQ(readAll(folder + QStringLiteral(".away/ProcNOX.tmp")), "[A]\nx=2\n");
    EXPECT_EQ(readAll(folder + QStringLiteral(".away/NonTrouve.txt")), "list\n");
    // The newcomer must stay empty, hidden files included, so a stray temporary or lock file would
    // show here.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // Asked twice on purpose: both calls report the swap, but only one message may result.
    EXPECT_FALSE(heldFolderInPlace());
    EXPECT_FALSE(heldFolderInPlace());
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("Le dossier temporaire ") + folder + '/' +
                                        QStringLiteral(" a été remplacé pendant l'exécution : son nom mène "
                                                       "maintenant à un autre dossier (propriétaire ")))
        << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("droits 0777)"))) << said.first().toStdString();

    releaseTemporaryFolder();
    EXPECT_TRUE(heldFolderInPlace()) << "nothing held, nothing to check";
    setMessageSink({});
}
