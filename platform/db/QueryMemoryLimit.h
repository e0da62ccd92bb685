// Bounds what a desktop connection's statements may hold, for queries that
// come from outside (report templates). Two bounds together:
//   - the length of a value: the engine builds no text or binary value, nor
//     a row it sorts, longer than the bound (its own length limit);
//   - the memory the engine takes while the caller runs the statements: the
//     connection keeps its temporary storage (sorts, groupings, DISTINCT,
//     materialized subqueries, temporary tables) in memory instead of
//     temporary files, which no bound held and which filled the temporary
//     folder's disk within the time limit, and that memory counts against
//     EngineMemoryBound.
// The engine itself can bound memory only for the whole process (its heap
// limit, which moreover needs the memory statistics the programs turn off)
// and bounds a connection's page cache but not its sorter, so the bound is
// kept by the allocator the engine is given at start-up: while an
// EngineMemoryBound lives on a thread, what the engine allocates on that
// thread is counted, and an allocation past the bound fails; the statement
// then fails "out of memory" (CauseSqlite::MemoireEpuisee) and the
// connection stays usable. The engine's sorter works on the calling thread
// once the temporary storage is in memory, so the count is the statement's.
//
// Callers: the report templates of the print engine, on the source they
// opened, before allowReadingOnly (which refuses the pragma that sets the
// temporary storage).
#pragma once

#include "platform/db/JetDatabase.h"

namespace platform {

// From now on, the desktop connection `db` builds no value longer than
// `valueBytes` and keeps its temporary storage in memory. False for a server
// connection, or when the engine refused.
bool limitQueryMemory(JetDatabase &db, qint64 valueBytes);

// What the engine allocates on this thread while the bound lives, at most
// `bytes`. Bounds nest: the inner one holds until it ends.
class EngineMemoryBound
{
public:
    explicit EngineMemoryBound(qint64 bytes);
    ~EngineMemoryBound();
    EngineMemoryBound(const EngineMemoryBound &) = delete;
    EngineMemoryBound &operator=(const EngineMemoryBound &) = delete;

    // False when the engine was started before its allocator could be
    // given (nothing is then bounded).
    bool held() const;
    // Whether an allocation was refused for this bound.
    bool ranOut() const { return m_ranOut; }
    qint64 bytes() const { return m_bytes; }

private:
    friend struct EngineMemoryCount;
    qint64 m_bytes;
    qint64 m_used = 0;
    bool m_ranOut = false;
    EngineMemoryBound *m_outer;
};

} // namespace platform
