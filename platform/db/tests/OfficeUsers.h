// Test helper: the users of an office installation, for tests that run as
// root. The calling process moves to a mount namespace of its own and sees a
// user database with two members of the group "staff" (alice and bruno), one
// user outside it (carole) and the system's users; the processes it starts see
// the same, the rest of the machine nothing of it. Only root may do this:
// `enter()` is false otherwise, and the caller skips its rows that need it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace platform::testing {

inline constexpr uid_t Alice = 4301;  // in staff
inline constexpr uid_t Bruno = 4302;  // in staff
inline constexpr uid_t Carole = 4303; // not in staff

// The group id of "staff" in the office's user database.
inline gid_t staffGroup()
{
    const group *g = ::getgrnam("staff");
    return g ? g->gr_gid : gid_t(50);
}

namespace office_detail {

inline QByteArray readAll(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `content` over `system` (a file of /etc) in this mount namespace.
inline bool cover(const char *system, const QByteArray &content, const QString &folder)
{
    const QString copy = folder + QLatin1Char('/') + QFile::decodeName(system).section(QLatin1Char('/'), -1);
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        return false;
    f.close();
    return ::mount(QFile::encodeName(copy).constData(), system, nullptr, MS_BIND, nullptr) == 0;
}

} // namespace office_detail

// Enters the office's user database; `folder` (kept while the test runs)
// holds its files. Once per process: later calls answer as the first.
inline bool enter(const QString &folder)
{
    static int entered = -1;
    if (entered >= 0)
        return entered == 1;
    entered = 0;
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    QByteArray passwd = office_detail::readAll("/etc/passwd");
    passwd += "alice:x:4301:4301::/nonexistent:/bin/sh\nbruno:x:4302:4302::/nonexistent:/bin/sh\n"
              "carole:x:4303:4303::/nonexistent:/bin/sh\n";
    QByteArray groups;
    bool staff = false;
    for (const QByteArray &line : office_detail::readAll("/etc/group").split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("staff:")) {
            staff = true;
            groups += line + (line.endsWith(':') ? "alice,bruno\n" : ",alice,bruno\n");
        } else {
            groups += line + '\n';
        }
    }
    if (!staff)
        groups += "staff:x:50:alice,bruno\n";
    groups += "alice:x:4301:\nbruno:x:4302:\ncarole:x:4303:\n";
    if (!office_detail::cover("/etc/passwd", passwd, folder) || !office_detail::cover("/etc/group", groups, folder))
        return false;
    entered = 1;
    return true;
}

// Takes the identity of `uid` in a child process: its own group, the staff
// group when `inStaff`, and the umask of a shared installation.
inline bool becomeUser(uid_t uid, bool inStaff)
{
    const gid_t groups[] = {gid_t(uid), staffGroup()};
    ::umask(002);
    return ::setgroups(inStaff ? 2 : 1, groups) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

} // namespace platform::testing
