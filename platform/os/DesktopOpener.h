// Hands a document, a help file, a web or mailto address to the desktop: the
// freedesktop helpers (xdg-open, xdg-email from xdg-utils) started with an
// argument list, never through a shell, so nothing in a path or an address is
// ever interpreted.
//
// Every such start of the suite goes through one hook, so that tests replace
// it and check the exact program and arguments without starting anything.
// The help viewer, the shell's "open" of a document and the mail routines
// call desktopOpen; nothing here knows what is being opened.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// What a start gave. Without waiting, `pid` is the started helper's process
// id (the helper runs on, detached, and is never reaped by the caller); when
// waiting, `exitCode` is the helper's exit status. `started` is false when
// the program could not be run at all (missing, not executable).
struct DesktopLaunch {
    bool started = false;
    qint64 pid = 0;
    int exitCode = -1;
};

using DesktopOpenerHook = std::function<DesktopLaunch(const QString &program, const QStringList &arguments, bool wait)>;

// Called when a helper that was not waited for ends in failure: its exit
// status (-1 when it crashed) and what it wrote on its standard error
// (xdg-open and xdg-email say there that no application handles the file
// or the address), trimmed and cut to a few lines.
using DesktopFailure = std::function<void(int exitCode, const QString &errorText)>;

// Starts `program` with `arguments` through the hook in place. With `wait`
// the call returns when the helper has ended; without, at once. Without
// waiting and with `failed`, the helper is watched from the calling
// thread's event loop: `failed` runs there if it ends with a non-zero
// status. A helper still running when the program ends runs on. (A hook in
// place gets the start alone; `failed` is then never called.)
DesktopLaunch desktopOpen(const QString &program, const QStringList &arguments, bool wait = false,
                          DesktopFailure failed = {});

// xdg-open on one path or address, not waited for (watched with `failed`).
DesktopLaunch desktopOpenDocument(const QString &pathOrUrl, DesktopFailure failed = {});

// Replaces the hook; an empty function restores the real start.
void setDesktopOpener(DesktopOpenerHook hook);

} // namespace platform
