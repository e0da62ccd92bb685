// The INI engine: lookup rules, what a write keeps of the file around it,
// encodings, refused structure changes, and two writers at once.
#include "platform/os/BoundedRead.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/TemporaryNames.h"

#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::readIniValue;
using platform::removeIniSection;
using platform::replaceIniSection;
using platform::writeIniValue;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Duplicate sections and keys, odd spacing, quotes, CRLF line ends.
const QByteArray kMixedFixture = "; comment line\r\n"
                                 "[Station Flags]\r\n"
                                 "  Langue  =  4  \r\n"
                                 "Quoted=\"  spaced  \"\r\n"
                                 "Single='x'\r\n"
                                 "Unbalanced=\"abc\r\n"
                                 "TwoPairs=\"\"ab\"\"\r\n"
                                 "Empty=\r\n"
                                 "langue=second\r\n"
                                 "NoEquals\r\n"
                                 "Path=a=b\r\n"
                                 "[ other ]\r\n"
                                 "Key=other\r\n"
                                 "[station flags]\r\n"
                                 "Late=hidden by the first section\r\n";

} // namespace

TEST(IniFile, readsByTheFirstMatchWithoutCaseTrimmedAndUnquoted)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("USERnox.dat");
    writeFile(file, kMixedFixture);

    const struct {
        const char *section;
        const char *key;
        std::optional<QString> value;
    } cases[] = {
        {"Station Flags", "Langue", "4"},
        {"STATION FLAGS", "LANGUE", "4"},          // names without case, first key wins
        {"Station Flags", "Quoted", "  spaced  "}, // quotes removed after trimming
        {"Station Flags", "Single", "x"},
        {"Station Flags", "Unbalanced", "\"abc"},
        {"Station Flags", "TwoPairs", "\"ab\""}, // only one pair goes
        {"Station Flags", "Empty", ""},
        {"Station Flags", "Path", "a=b"},
        {"Station Flags", "NoEquals", std::nullopt},
        {"Station Flags", "Late", std::nullopt}, // the second same-named section is never searched
        {"Other", "key", "other"},
        {"Station Flags", "Missing", std::nullopt},
        {"Missing", "Langue", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readIniValue(file, c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(readIniValue(tmp.filePath("none.dat"), "Station Flags", "Langue"), std::nullopt);
}

TEST(IniFile, writeReplacesTheFirstKeyAndKeepsEverythingElse)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("USERnox.dat");
    writeFile(file, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");

    EXPECT_EQ(writeIniValue(file, "a", "X", "10"), 0); // replaced in place
    EXPECT_EQ(writeIniValue(file, "A", "z", "3"), 0);  // new key before the blank separator
    EXPECT_EQ(writeIniValue(file, "C", "w", "4"), 0);  // new section at the end
    EXPECT_EQ(readFile(file), "[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");

    EXPECT_EQ(removeIniSection(file, "b"), 0);
    EXPECT_EQ(readFile(file), "[A]\r\nX=10\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");
}

TEST(IniFile, everyKindOfLineEndIsReadAndAFileKeepsItsOwnOnWrite)
{
    // A file with CR alone read as one line: every key gave its default and a
    // write appended a second copy of the section.
    QTemporaryDir tmp;
    for (const QByteArray &eol : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        SCOPED_TRACE(eol.toHex().toStdString());
        const QString file = tmp.filePath("ends.ini");
        writeFile(file, "[A]" + eol + "x=1" + eol + "[B]" + eol + "y=2" + eol);
        EXPECT_EQ(readIniValue(file, "A", "x"), "1");
        EXPECT_EQ(readIniValue(file, "B", "y"), "2");
        EXPECT_EQ(writeIniValue(file, "A", "x", "10"), 0);
        EXPECT_EQ(writeIniValue(file, "B", "z", "3"), 0);
        EXPECT_EQ(readFile(file), "[A]" + eol + "x=10" + eol + "[B]" + eol + "y=2" + eol + "z=3" + eol);
    }
}

TEST(IniFile, linkPlantedWhereTheTemporaryFileWouldGoIsNotFollowed)
{
    // The temporary file was opened by a guessable name, following links: a
    // link planted there by another user of a shared folder took the write.
    QTemporaryDir shared, elsewhere;
    const QString file = shared.filePath("ProcNOX.tmp");
    const QString victim = elsewhere.filePath("victim");
    writeFile(file, "[A]\nx=1\n");
    writeFile(victim, "untouched");
    const QByteArray link = QFile::encodeName(file) + ".tmp" + QByteArray::number(::getpid());
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), link.constData()), 0);

    EXPECT_EQ(writeIniValue(file, "A", "x", "2"), 0);
    EXPECT_EQ(readFile(victim), "untouched");
    EXPECT_EQ(readFile(file), "[A]\nx=2\n");
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files | QDir::System).size(), 2) << "no temporary file left";
}

TEST(IniFile, newFileLongValueAndAccentsRoundTripInUtf8)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("ProcNOX.tmp");
    const QString longValue = QString(10000, 'v');
    EXPECT_EQ(writeIniValue(file, "Foliopress", "Long", longValue), 0);
    EXPECT_EQ(writeIniValue(file, "Foliopress", "Nom", "Fenêtre côté"), 0);
    EXPECT_EQ(readIniValue(file, "Foliopress", "Long"), longValue);
    EXPECT_EQ(readIniValue(file, "FOLIOPRESS", "nom"), QString("Fenêtre côté"));
    EXPECT_TRUE(readFile(file).contains("Nom=Fen\xc3\xaatre c\xc3\xb4t\xc3\xa9\n"));
}

// A file from a Windows installation is in its ANSI code page, not UTF-8.
TEST(IniFile, fileThatIsNotUtf8IsReadAsWindows1252)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("SOCnox.dat");
    writeFile(file, "[Soci\xe9t\xe9]\nNom=Menuiserie \x80 \x93Gu\xe9rin\x94\n");
    EXPECT_EQ(readIniValue(file, "Société", "Nom"), QString::fromUtf8("Menuiserie € “Guérin”"));
    // Written back as UTF-8, the other values intact.
    EXPECT_EQ(writeIniValue(file, "Société", "Ville", "Nîmes"), 0);
    EXPECT_EQ(readFile(file),
              "[Soci\xc3\xa9t\xc3\xa9]\nNom=Menuiserie \xe2\x82\xac \xe2\x80\x9cGu\xc3\xa9rin\xe2\x80\x9d\n"
              "Ville=N\xc3\xaemes\n");
}

// A line break in a name or value would let data add sections or keys.
TEST(IniFile, writesThatWouldChangeTheStructureAreRefused)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("ProcNOX.tmp");
    writeFile(file, "[A]\nx=1\n");
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"A", "x", "1\n[Parent Process]\nId=1"},
        {"A", "x", "1\r2"},
        {"A\n", "x", "1"},
        {"A]", "x", "1"},
        {"A", "x=y", "1"},
        {"A", "[x", "1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(writeIniValue(file, c.section, c.key, c.value), EINVAL) << c.value;
        EXPECT_EQ(replaceIniSection(file, c.section, {{"y", "2"}, {c.key, c.value}}), EINVAL) << c.value;
    }
    EXPECT_EQ(readFile(file), "[A]\nx=1\n");
}

TEST(IniFile, replacingASectionRemovesEveryCopyAndWritesItsValuesAtTheEnd)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("ProcNOX.tmp");
    writeFile(file, "[Job]\r\nStale=1\r\n[Other]\r\nKeep=1\r\n[job]\r\nStale=2\r\n\r\n[Last]\r\nz=0\r\n");

    // A key given twice keeps its first place and its last value.
    EXPECT_EQ(replaceIniSection(file, "JOB", {{"K1", "a"}, {"Path", "a=b"}, {" k1 ", "c"}, {"Empty", ""}}), 0);
    EXPECT_EQ(readFile(file), "[Other]\r\nKeep=1\r\n[Last]\r\nz=0\r\n[JOB]\r\nK1=c\r\nPath=a=b\r\nEmpty=\r\n");

    EXPECT_EQ(replaceIniSection(file, "Job", {}), 0);
    EXPECT_EQ(readFile(file), "[Other]\r\nKeep=1\r\n[Last]\r\nz=0\r\n");
    EXPECT_EQ(replaceIniSection(tmp.filePath("new.tmp"), "Job", {{"x", "1"}}), 0);
    EXPECT_EQ(readFile(tmp.filePath("new.tmp")), "[Job]\nx=1\n");
}

TEST(IniFile, failedWriteGivesItsErrorAndLeavesTheFileAlone)
{
    QTemporaryDir tmp;
    EXPECT_EQ(writeIniValue(tmp.filePath("missing/dir/a.dat"), "A", "x", "1"), ENOENT);

    ::chmod(QFile::encodeName(tmp.path()).constData(), 0711);
    const QString folder = tmp.filePath("ro");
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    writeFile(folder + "/a.dat", "[A]\nx=1\n");
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // Root ignores folder permissions; write as an unprivileged user then.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const int existing = writeIniValue(folder + "/a.dat", "A", "x", "2");
    const int fresh = writeIniValue(folder + "/b.dat", "A", "x", "2");
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(existing, EACCES);
    EXPECT_EQ(fresh, EACCES);
    EXPECT_EQ(readFile(folder + "/a.dat"), "[A]\nx=1\n");
    EXPECT_FALSE(QFile::exists(folder + "/b.dat"));
}

// Without the lock, each writer's read-modify-write would drop keys the other
// had just written.
TEST(IniFile, twoProcessesWritingDifferentKeysBothKeepTheirKeys)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("ProcNOX.tmp");
    constexpr int kKeys = 150;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int k = 0; k < kKeys; ++k)
                failures += writeIniValue(file, "Shared", QString("w%1_k%2").arg(w).arg(k), QString::number(k)) != 0;
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int missing = 0;
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < kKeys; ++k)
            missing += readIniValue(file, "Shared", QString("w%1_k%2").arg(w).arg(k)) != QString::number(k);
    EXPECT_EQ(missing, 0);
}

// A hand-over file made a FIFO blocked its reader for ever, and one linked to
// /dev/zero grew the reader until the kernel killed it: only a regular file
// within the bound is read or rewritten, and the refusal names the file once
// and says what it is. A link to a folder was refused for a wrong reason
// ("Is a directory", or "Permission denied" for a folder this user may not
// write).
TEST(IniFile, whatIsNotASmallRegularFileIsRefusedWithoutWaitingOrGrowing)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath("fifo.tmp"), zero = tmp.filePath("zero.tmp"), huge = tmp.filePath("huge.tmp");
    const QString folder = tmp.filePath("folder.tmp"), toFolder = tmp.filePath("tofolder.tmp");
    const QString socket = tmp.filePath("socket.tmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    writeFile(huge, "[A]\nx=1\n" + QByteArray(platform::MaxSettingsFileSize, ';'));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link("/", toFolder));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socket);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(listening);
    const struct {
        QString path;
        int writeError;
        const char *said;
    } cases[] = {
        {fifo, EINVAL, "n'est pas un fichier ordinaire mais un tube nommé (FIFO)"},
        {zero, EINVAL, "n'est pas un fichier ordinaire mais un lien symbolique vers /dev/zero, un périphérique"},
        {huge, EFBIG, "dépasse 4 Mo"},
        {folder, EINVAL, "n'est pas un fichier ordinaire mais un dossier"},
        {toFolder, EINVAL, "n'est pas un fichier ordinaire mais un lien symbolique vers /, un dossier"},
        {socket, EINVAL, "n'est pas un fichier ordinaire mais une socket"},
    };
    QStringList said;
    platform::setMessageSink([&](const platform::Message &m) {
        said << m.text;
        return platform::AnswerOk;
    });
    ::alarm(60); // a read that blocks ends the test instead of hanging it
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        said.clear();
        EXPECT_FALSE(readIniValue(c.path, "A", "x"));
        EXPECT_FALSE(readIniValue(c.path, "A", "y"));
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.first().contains("Le fichier " + c.path + ' ' + QString::fromUtf8(c.said)))
            << said.first().toStdString();
        EXPECT_EQ(writeIniValue(c.path, "A", "x", "2"), c.writeError);
    }
    ::alarm(0);
    platform::setMessageSink({});
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
    EXPECT_EQ(QFileInfo(huge).size(), platform::MaxSettingsFileSize + 8);
}

// A hand-over file made a dangling link into a folder only root may enter:
// the writer's lock file was created through it, a root-owned file where the
// link's owner chose. A link under the name is never followed: the write
// fails and leaves the link and its target alone; a folder that is itself a
// link is not written into.
TEST(IniFile, aWriteNeverGoesThroughALink)
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("elsewhere"), kept = tmp.filePath("kept");
    writeFile(kept, "[A]\nx=1\n");
    ASSERT_TRUE(QDir().mkdir(tmp.filePath("real")));
    ASSERT_TRUE(QFile::link(tmp.filePath("real"), tmp.filePath("linked")));
    const struct {
        const char *name;
        QString file;
        QString linkTo; // a link made under the file's name
        int error;
    } cases[] = {
        {"dangling link", tmp.filePath("a.tmp"), target, ELOOP},
        {"link to a file of ours", tmp.filePath("b.tmp"), kept, ELOOP},
        {"folder that is a link", tmp.filePath("linked/c.tmp"), QString(), ELOOP},
        {"folder that is a link, named with a doubled slash", tmp.path() + "/linked//d.tmp", QString(), ELOOP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.linkTo.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.linkTo, c.file));
        }
        EXPECT_EQ(writeIniValue(c.file, "Job", "K", "v"), c.error);
        EXPECT_EQ(replaceIniSection(c.file, "Job", {{"K", "w"}}), c.error);
        if (!c.linkTo.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.file).isSymLink()); // refused, left as it was
        }
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(readFile(kept), "[A]\nx=1\n");
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("real/c.tmp")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("real/d.tmp")));
}

// Another process holding the file's lock (flock -x) froze every writer
// until it was killed: the wait is bounded, said, and the write fails with
// the file unchanged.
TEST(IniFile, aLockHeldTooLongIsSaidAndTheWriteFails)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("ProcNOX.tmp");
    writeFile(file, "[Job]\nK=old\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::sleep(60);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    QStringList said;
    platform::setMessageSink([&](const platform::Message &m) {
        said << m.text;
        return platform::AnswerOk;
    });
    QElapsedTimer timer;
    timer.start();
    const int error = writeIniValue(file, "Job", "K", "new");
    const qint64 waited = timer.elapsed();
    platform::setMessageSink({});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_LT(waited, 20000);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(file + " est verrouillé")) << said.first().toStdString();
    EXPECT_EQ(readFile(file), "[Job]\nK=old\n");
}

// A run killed while the settings engine wrote left "ProcNOX.tmp.tmp<pid>.<random>"
// (300 kills left 22), and no later run removed it. The engine's temporary
// names now tell their writer: the next write of the user in that folder
// removes a dead run's, never a live one's.
TEST(IniFile, aDeadRunsTemporaryIsRemovedByTheNextWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ProcNOX.tmp");
    writeFile(file, "[A]\nx=1\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child); // its pid is gone
    const QByteArray own = platform::temporaryOwner();
    const QByteArray host = own.split('-').at(0);
    const QString dead = dir.filePath(".ProcNOX.tmp.~nox." + host + '-' + QByteArray::number(child) + "-1.abc");
    const QString live = dir.filePath(".ProcNOX.tmp.~nox." + own + ".def");
    writeFile(dead, "[A]\nx=half");
    writeFile(live, "[A]\nx=being written");

    EXPECT_EQ(writeIniValue(file, "A", "x", "2"), 0);
    EXPECT_EQ(readFile(file), "[A]\nx=2\n");
    EXPECT_FALSE(QFile::exists(dead)) << "the dead run's temporary is removed";
    EXPECT_TRUE(QFile::exists(live)) << "a live writer's is kept";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the file and the live one";
}
