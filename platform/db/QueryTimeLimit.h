// Bounds the time a desktop connection's statements may run. A query that
// never yields a row (an endless recursive query that also sorts) holds no
// memory worth speaking of, since the engine spills its sort to temporary
// files, but it would run, and write those files, without end; past the
// limit the engine interrupts it and the statement fails ("interrupted").
//
// Callers: the report templates of the print engine, for queries that come
// from outside.
#pragma once

#include "platform/db/JetDatabase.h"

namespace platform {

// From now on, statements of this desktop connection stop once `ms`
// milliseconds have passed (false for a server connection, left alone).
bool limitQueryTime(JetDatabase &db, int ms);

// Whether the limit set on this connection has stopped a statement.
bool queryTimeRanOut(const JetDatabase &db);

} // namespace platform
