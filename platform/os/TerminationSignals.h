// A desktop session asks a program to end with a signal (SIGTERM at logout or
// shutdown, SIGHUP when its terminal goes, SIGINT from the keyboard), whose
// default action kills the process without its end path. A stand-alone
// window program (basemover) calls closeWindowsOnTermination() once its
// application object exists: each of those signals then closes every window
// from the event loop, so the program ends as if the user had closed it, with
// its databases released and its own exit status.
#pragma once

namespace platform {

// Installs the handlers; the later calls do nothing. False when the signal
// pipe cannot be made (the signals then keep their default action).
bool closeWindowsOnTermination();

// Whether such a signal has closed the windows. A signal that comes while a
// window is being set up (a message box shown before the main window) closes
// only what is open then: the program asks this before showing its window.
bool terminationRequested();

} // namespace platform
