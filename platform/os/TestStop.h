// A point where a test stops a program to act on its files at that moment
// (kill it, swap a file under its name) and then let it go on or end. The
// program stops itself (SIGSTOP) when NOX_TEST_STOP_AT names the file it is
// about to handle there (its name alone, without folder); without that
// variable nothing happens. Used by the writing of files saved whole and by
// the opening of a price source.
#pragma once

#include <QString>

namespace platform {

void stopHereForTests(const QString &fileName);

} // namespace platform
