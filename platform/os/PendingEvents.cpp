/*
 * Runs queued Qt events on demand; the throttled form goes through the plain one and restarts its
 * shared timer afterwards, so the interval excludes the time events took.
 */
#include "platform/os/PendingEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace platform {

void processPendingEvents(int times)
{
    if (!QCoreApplication::instance())
        return;
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

void processPendingEventsThrottled()
{
    // A frame of a 60 Hz screen.
    constexpr qint64 IntervalMs = 16;
    static QElapsedTimer last;
    if (last.isValid() && !last.hasExpired(IntervalMs))
        return;
    processPendingEvents(1);
    last.start();
}

} // namespace platform
