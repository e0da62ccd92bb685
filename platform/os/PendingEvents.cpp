#include "platform/os/PendingEvents.h"

#include <QCoreApplication>

namespace platform {

void processPendingEvents(int times)
{
    if (!QCoreApplication::instance())
        return;
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

} // namespace platform
