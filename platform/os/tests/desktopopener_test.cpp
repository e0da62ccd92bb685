// The desktop opener: real starts of a helper, waited for or not, and the
// hook that replaces them.
#include "platform/os/DesktopOpener.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

// Starts small programs through desktopOpen, then swaps in a hook that records calls instead of
// starting anything. The hook is global to the process, so the second test has to take it away
// again before it ends.
TEST(DesktopOpener, real_starts_report_whether_the_helper_ran_and_its_status)
{
    const DesktopLaunch waited = desktopOpen("sh", {"-c", "exit 3"}, true);
    EXPECT_TRUE(waited.started);
    EXPECT_EQ(waited.exitCode, 3);

    // With no wait there is no exit status to check, only that a process id came back.
    const DesktopLaunch detached = desktopOpen("true", {});
    EXPECT_TRUE(detached.started);
    EXPECT_GT(detached.pid, 0);

    for (bool wait : {false, true}) {
        const DesktopLaunch missing = desktopOpen("/nonexistent/xdg-open", {"file"}, wait);
        EXPECT_FALSE(missing.started) << wait;
        EXPECT_EQ(missing.pid, 0) << wait;
    }
}

TEST(DesktopOpener, the_hook_sees_the_exact_arguments_and_an_empty_hook_restores_the_real_start)
{
    QStringList seen;
    // The lambda holds a reference to the local list, so it must not outlive this test.
    setDesktopOpener([&](const QString &program, const QStringList &arguments, bool wait) {
        seen << program << arguments << (wait ? "wait" : "nowait");
        return DesktopLaunch{true, 7, 0};
    });
    // The space and the semicolon must arrive inside one argument, as no shell splits the path.
    EXPECT_EQ(desktopOpenDocument("/a b/c;d.chm").pid, 7);
    EXPECT_EQ(seen, QStringList({"xdg-open", "/a b/c;d.chm", "nowait"}));
    setDesktopOpener({});
    // The hook would have answered started, so false here proves that it is gone.
    EXPECT_FALSE(desktopOpen("/nonexistent/xdg-open", {}).started);
}
