// The stopping point of tests; see TestStop.h.
#include "platform/os/TestStop.h"

#include <QFile>

#include <csignal>

namespace platform {

void stopHereForTests(const QString &fileName)
{
    static const QByteArray stopAt = qgetenv("NOX_TEST_STOP_AT");
    if (!stopAt.isEmpty() && QFile::encodeName(fileName) == stopAt)
        ::raise(SIGSTOP);
}

} // namespace platform
