// "Let pending window events run": long loops and waits of the suite call
// this so that windows keep painting and answering while they work.
#pragma once

namespace platform {

// Runs the queued events of the calling thread `times` times. Safe without an
// application object (it then does nothing).
void processPendingEvents(int times = 1);

} // namespace platform
