// Named events shared between processes of one user: auto-reset flags that a
// process creates, another opens by name and sets, and the creator waits for.
//
// An event is a POSIX named semaphore "/<scope>_<uid>_<name>" with mode 0600,
// so another user can neither open nor forge it. "Set" posts only while the
// value is 0, and a successful wait takes the value back to 0, which makes it
// an auto-reset event. Creating an event first removes any semaphore of the
// same name left by a crashed run, so a stale value never counts as set. The
// creator removes the name when it closes the event: opening it afterwards
// fails, as opening an event nobody waits on should.
#pragma once

#include <QString>
#include <memory>
#include <semaphore.h>

namespace platform {

class NamedEvent
{
public:
    enum class WaitResult { Set, TimedOut, Failed };

    // Creates the event unset, replacing a leftover one. Nothing and an errno
    // code in `error` on failure.
    static std::unique_ptr<NamedEvent> create(const QString &scope, const QString &name, int *error = nullptr);
    // Opens an event another process created; nothing when it does not exist.
    static std::unique_ptr<NamedEvent> open(const QString &scope, const QString &name, int *error = nullptr);

    ~NamedEvent();
    NamedEvent(const NamedEvent &) = delete;
    NamedEvent &operator=(const NamedEvent &) = delete;

    // Sets the event (no effect when already set). False when the post failed.
    bool set();
    // Waits up to `timeoutMs` on the monotonic clock; Set consumes the event.
    WaitResult wait(int timeoutMs);
    // Consumes the event when it is set, without waiting.
    bool take();
    // Whether the event is set now, without consuming it.
    bool isSet() const;

    // The system name of an event ("/NOX_1000_EventDone_5_4242").
    static QString systemName(const QString &scope, const QString &name);

private:
    NamedEvent(sem_t *sem, QByteArray systemName, bool owner);

    sem_t *m_sem;
    QByteArray m_name;
    bool m_owner;
};

} // namespace platform
