// "Let pending window events run": long loops and waits of the suite call
// this so that windows keep painting and answering while they work.
#pragma once

namespace platform {

// Runs the queued events of the calling thread `times` times. Safe without an
// application object (it then does nothing).
void processPendingEvents(int times = 1);

// For loops that would let events run at every item (a table's rows): runs
// them once some milliseconds have passed since this last did, so that
// windows answer as promptly as the eye can tell while the items do not
// each pay for a look at the event queue.
void processPendingEventsThrottled();

} // namespace platform
