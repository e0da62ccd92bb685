#include "platform/ProgramEnd.h"

#include "platform/JetDatabase.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
EndHook &currentHook()
{
    static EndHook hook;
    return hook;
}
} // namespace

void endProgram(int code)
{
    if (currentHook()) {
        currentHook()(code);
        throw ProgramEnded{code};
    }
    // std::exit destroys the statics but not the application object: the
    // connections are closed here while Qt's side of them still exists.
    closeAllDatabases();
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

} // namespace platform
