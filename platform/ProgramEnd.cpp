#include "platform/ProgramEnd.h"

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
