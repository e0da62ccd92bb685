// What every program of the suite does first, before it writes anything:
// its main() calls prepareProgramStart() as its first statement.
//
// Past a file-size limit (ulimit -f) the system kills a process that writes
// with SIGXFSZ: the program would vanish in the middle of a file (a page
// spool, a database journal, a list) without a word and without its end
// path. With the signal ignored, the write fails with EFBIG like any other
// failed write, and the program says so and ends with its documented
// status. Programs started from here inherit the ignored signal only where
// the starter does not reset it (ChildProcess resets every signal).
#pragma once

namespace platform {

void prepareProgramStart();

} // namespace platform
