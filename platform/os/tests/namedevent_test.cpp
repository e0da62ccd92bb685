// Named events: auto-reset, private to the user, never inheriting a stale
// value; and the process start they are used with.
#include "platform/os/ChildProcess.h"
#include "platform/os/NamedEvent.h"

#include "platform/os/tests/QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::NamedEvent;

namespace {
// Checks an event through two handles, one from create and one from open, and looks at the system
// semaphore behind it by name and mode. The event tests each build their name from a word of their
// own plus the process id, so test processes running at once do not meet on one semaphore. The
// last test uses no event: it starts a shell and polls until its exit code arrives.
QString uniqueName(const char *what)
{
    return QString("Test_%1_%2").arg(what).arg(::getpid());
}
} // namespace

TEST(NamedEvent, setIsAutoResetAndWaitsTimeOut)
{
    auto created = NamedEvent::create("NOX", uniqueName("auto"));
    ASSERT_TRUE(created);
    auto opened = NamedEvent::open("NOX", uniqueName("auto"));
    ASSERT_TRUE(opened);

    EXPECT_TRUE(opened->set());
    EXPECT_TRUE(opened->set()); // already set: stays one signal
    // This wait uses up the single signal left by both sets, so the wait below has to run out its
    // 120 ms.
    EXPECT_EQ(created->wait(1000), NamedEvent::WaitResult::Set);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(created->wait(120), NamedEvent::WaitResult::TimedOut);
    // The bound is 10 ms under the requested 120, leaving room for timer rounding.
    EXPECT_GE(timer.elapsed(), 110);
    EXPECT_FALSE(created->take());
}

TEST(NamedEvent, isPrivateToTheUserAndGoneWhenItsCreatorCloses)
{
    const QString name = uniqueName("private");
    const QString sysName = NamedEvent::systemName("NOX", name);
    EXPECT_TRUE(sysName.startsWith(QString("/NOX_%1_").arg(::getuid())));
    {
        // The handle lives only in this block: its destruction at the closing brace is what makes
        // the open below fail with ENOENT.
        auto created = NamedEvent::create("NOX", name);
        ASSERT_TRUE(created);
        struct stat st {
        };
        // glibc on Linux keeps semaphore "/x" as /dev/shm/sem.x, so mid(1) drops the leading
        // slash.
        ASSERT_EQ(::stat(("/dev/shm/sem." + sysName.mid(1)).toUtf8().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    int error = 0;
    EXPECT_FALSE(NamedEvent::open("NOX", name, &error));
    EXPECT_EQ(error, ENOENT);
}

// A crashed run leaves its semaphore set; the next creator starts unset.
TEST(NamedEvent, creationDropsAStaleSignal)
{
    const QByteArray sysName = NamedEvent::systemName("NOX", uniqueName("stale")).toUtf8();
    // The initial value 1 is the pending signal; sem_close frees only this handle, so name and
    // value outlast it.
    sem_t *stale = ::sem_open(sysName.constData(), O_CREAT, 0600, 1);
    ASSERT_NE(stale, SEM_FAILED);
    ::sem_close(stale);
    auto created = NamedEvent::create("NOX", uniqueName("stale"));
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->isSet());
    EXPECT_EQ(created->wait(10), NamedEvent::WaitResult::TimedOut);
}

TEST(ChildProcess, startReportsMissingProgramsAndChildrenTheirExit)
{
    int error = 0;
    EXPECT_EQ(platform::startProgram("/nonexistent/program", {}, &error), 0);
    EXPECT_EQ(error, ENOENT);

    const pid_t pid = platform::startProgram("/bin/sh", {"-c", "exit 7"});
    ASSERT_GT(pid, 0);
    int code = -1;
    QElapsedTimer timer;
    timer.start();
    // If the child has not ended within five seconds, code is still -1 and the check for 7 fails
    // instead of the test hanging.
    while (!platform::childHasEnded(pid, &code) && timer.elapsed() < 5000)
        ::usleep(5000);
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(platform::childHasEnded(pid)); // reaped: still ended
    EXPECT_TRUE(platform::processIsAlive(platform::parentProcessId()));
}
