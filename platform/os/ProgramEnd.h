// "The program ends": every end of the suite's programs goes through here.
//
// The default hook runs the end routines registered by the layers above (the
// database engine closes its connections there) and leaves the process at
// once with the given exit code.
// Tests replace the hook to observe an end; when a replaced hook returns,
// endProgram throws ProgramEnded so the caller never runs on past its end.
#pragma once

#include <functional>

namespace platform {

struct ProgramEnded {
    int code;
};

using EndHook = std::function<void(int code)>;

[[noreturn]] void endProgram(int code = 0);

// Replaces the hook; an empty function restores the default exit.
void setEndHook(EndHook hook);

// The hook in place (empty for the default exit), so that a caller can run
// its own end path first and then hand on to it.
EndHook endHook();

// A routine the default end runs before leaving, in the order of
// registration; registering one routine twice runs it once.
void addEndRoutine(void (*routine)());

} // namespace platform
