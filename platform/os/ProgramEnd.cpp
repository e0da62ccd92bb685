#include "platform/os/ProgramEnd.h"

#include <QList>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
EndHook &currentHook()
{
    static EndHook hook;
    return hook;
}

QList<void (*)()> &endRoutines()
{
    static QList<void (*)()> routines;
    return routines;
}
} // namespace

void endProgram(int code)
{
    if (currentHook()) {
        currentHook()(code);
        throw ProgramEnded{code};
    }
    // std::exit destroys the statics but not the application object: the
    // routines run here while Qt's side of what they close still exists.
    for (auto routine : endRoutines())
        routine();
    std::fflush(nullptr);
    std::exit(code);
}

void setEndHook(EndHook hook)
{
    currentHook() = std::move(hook);
}

EndHook endHook()
{
    return currentHook();
}

void addEndRoutine(void (*routine)())
{
    if (!endRoutines().contains(routine))
        endRoutines().append(routine);
}

} // namespace platform
