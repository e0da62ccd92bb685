// The first step of every program; see ProgramStart.h.
#include "platform/os/ProgramStart.h"

#include <csignal>

namespace platform {

void prepareProgramStart()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
