// Bounds the time a desktop connection's statements may run. A query that
// never yields a row (an endless recursive query that filters every row
// out) holds no memory (one that sorts is held by QueryMemoryLimit), but it
// would run without end; past the limit the engine interrupts it and the
// statement fails ("interrupted").
//
// Callers: the report templates of the print engine, for queries that come
// from outside; they hold the same deadline while they read and lay out the
// rows, so one limit covers the whole report.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QDeadlineTimer>

namespace platform {

// From now on, statements of this desktop connection stop once `deadline`
// has passed (false for a server connection, left alone).
bool limitQueryTime(JetDatabase &db, const QDeadlineTimer &deadline);

// Whether the limit set on this connection has stopped a statement.
bool queryTimeRanOut(const JetDatabase &db);

} // namespace platform
