// Named events on POSIX semaphores; see NamedEvent.h.
//
// Waits use sem_clockwait on CLOCK_MONOTONIC: a change of the wall clock
// (or midnight) neither shortens nor stretches a wait.
#include "platform/os/NamedEvent.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

QString NamedEvent::systemName(const QString &scope, const QString &name)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside `scope` or `name`
    // stays as it is.
    return QStringLiteral("/%1_%2_%3").arg(scope, QString::number(::getuid()), name);
}

NamedEvent::NamedEvent(sem_t *sem, QByteArray systemName, bool owner)
    : m_sem(sem), m_name(std::move(systemName)), m_owner(owner)
{}

NamedEvent::~NamedEvent()
{
    ::sem_close(m_sem);
    // Only the creator removes the name; an opener that goes away leaves the event open to others.
    // A process that still holds the semaphore keeps it after the unlink.
    if (m_owner)
        ::sem_unlink(m_name.constData());
}

std::unique_ptr<NamedEvent> NamedEvent::create(const QString &scope, const QString &name, int *error)
{
    const QByteArray sysName = systemName(scope, name).toUtf8();
    // O_EXCL after the unlink: should another process recreate the name in
    // between, unlink and try again rather than share its semaphore.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ::sem_unlink(sysName.constData());
        // The last argument is the starting value 0, so the event begins unset.
        sem_t *sem = ::sem_open(sysName.constData(), O_CREAT | O_EXCL, 0600, 0);
        if (sem != SEM_FAILED)
            return std::unique_ptr<NamedEvent>(new NamedEvent(sem, sysName, true));
        if (errno != EEXIST)
            break;
    }
    if (error)
        *error = errno;
    return nullptr;
}

std::unique_ptr<NamedEvent> NamedEvent::open(const QString &scope, const QString &name, int *error)
{
    const QByteArray sysName = systemName(scope, name).toUtf8();
    sem_t *sem = ::sem_open(sysName.constData(), 0);
    if (sem == SEM_FAILED) {
        if (error)
            *error = errno;
        return nullptr;
    }
    return std::unique_ptr<NamedEvent>(new NamedEvent(sem, sysName, false));
}

bool NamedEvent::set()
{
    int value = 0;
    if (::sem_getvalue(m_sem, &value) != 0)
        return false;
    // A value above 0 is a set nobody has consumed yet, so three calls in a row leave it at 1 and
    // release a single wait.
    return value > 0 || ::sem_post(m_sem) == 0;
}

NamedEvent::WaitResult NamedEvent::wait(int timeoutMs)
{
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    // 2750 ms adds 2 s above and 750000000 ns here.
    deadline.tv_nsec += long(timeoutMs % 1000) * 1000000L;
    // sem_clockwait rejects a tv_nsec of 1000000000 or more. A sum of 1350000000 becomes one more
    // second and 350000000 ns.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // The deadline is absolute, so starting again after a signal does not lengthen the wait.
    for (;;) {
        if (::sem_clockwait(m_sem, CLOCK_MONOTONIC, &deadline) == 0)
            return WaitResult::Set;
        if (errno == ETIMEDOUT)
            return WaitResult::TimedOut;
        if (errno != EINTR)
            return WaitResult::Failed;
    }
}

bool NamedEvent::take()
{
    // At value 0 sem_trywait fails with EAGAIN, which ends the loop as "not set"; an interrupted
    // call is repeated.
    while (::sem_trywait(m_sem) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool NamedEvent::isSet() const
{
    int value = 0;
    // A failed read counts as not set.
    return ::sem_getvalue(m_sem, &value) == 0 && value > 0;
}

} // namespace platform
