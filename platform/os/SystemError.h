// The system's text for an error number, as a message shows it. The C
// library gives it in the language and the character set of the locale the
// program was started with (French under fr_FR.UTF-8, English under
// C.UTF-8); it is decoded from that character set, so accented letters show
// as they are whatever the locale. Used by every message of the platform and
// the tools that gives a system reason.
#pragma once

#include <QString>

namespace platform {

// strerror(code), decoded from the locale's character set.
QString systemErrorText(int code);

} // namespace platform
