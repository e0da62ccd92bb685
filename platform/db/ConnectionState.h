// Whether an open server connection still reaches its server. A statement that
// fails because the server went away does not always say so (a driver may
// report only the step that failed, such as preparing a savepoint), so a
// caller that must tell the user why asks the connection itself. Used by the
// database converter's messages.
#pragma once

#include "platform/db/JetDatabase.h"

namespace platform {

// True when the ODBC driver knows the connection to be dead (the server
// stopped or the network gone). Always false for desktop files, and for a
// driver that cannot tell.
bool isConnectionLost(const JetDatabase &db);

} // namespace platform
