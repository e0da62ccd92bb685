// The machines are shared virtual machines whose processors do not run at
// the same speed: one was seen 60% slower than another for minutes on end.
// A benchmark that compares a job with its floor keeps itself, and so the
// job it starts, on the processor it started on, so that both run on the
// same one and their ratio holds whichever it is. Not for a job that runs
// threads of its own side by side (basemover's copy), which one processor
// would slow down.
#pragma once

#include <sched.h>

inline void stayOnThisCpu()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}
