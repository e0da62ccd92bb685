// The memory bounds of a connection's statements (see QueryMemoryLimit.h).
// The counting allocator wraps the engine's own: it is given to the engine
// when the program's statics are made, before any connection can start the
// engine, and costs one look at a thread-local pointer when no bound lives.
#include "platform/db/QueryMemoryLimit.h"

#include "platform/db/RequeteSqlite.h"

#include <QtGlobal>
#include <climits>
#include <sqlite3.h>

namespace platform {

namespace {

sqlite3_mem_methods engineAllocator{};
thread_local EngineMemoryBound *currentBound = nullptr;

} // namespace

// The allocator's side of a bound (a friend of EngineMemoryBound).
struct EngineMemoryCount {
    // Whether `more` bytes may still be taken; a refusal is noted.
    static bool take(EngineMemoryBound &bound, qint64 more)
    {
        if (bound.m_used + more > bound.m_bytes) {
            bound.m_ranOut = true;
            return false;
        }
        return true;
    }
    static void add(EngineMemoryBound &bound, qint64 bytes) { bound.m_used += bytes; }

    static void *allocate(int n)
    {
        EngineMemoryBound *bound = currentBound;
        if (!bound)
            return engineAllocator.xMalloc(n);
        if (!take(*bound, engineAllocator.xRoundup(n)))
            return nullptr;
        void *p = engineAllocator.xMalloc(n);
        if (p)
            add(*bound, engineAllocator.xSize(p));
        return p;
    }
    static void release(void *p)
    {
        if (EngineMemoryBound *bound = currentBound; bound && p)
            add(*bound, -engineAllocator.xSize(p));
        engineAllocator.xFree(p);
    }
    static void *reallocate(void *p, int n)
    {
        EngineMemoryBound *bound = currentBound;
        if (!bound)
            return engineAllocator.xRealloc(p, n);
        const qint64 before = p ? engineAllocator.xSize(p) : 0;
        const qint64 after = engineAllocator.xRoundup(n);
        if (after > before && !take(*bound, after - before))
            return nullptr;
        void *q = engineAllocator.xRealloc(p, n);
        if (q)
            add(*bound, engineAllocator.xSize(q) - before);
        return q;
    }
};

namespace {

int allocationSize(void *p)
{
    return engineAllocator.xSize(p);
}

int roundUp(int n)
{
    return engineAllocator.xRoundup(n);
}

int startAllocator(void *data)
{
    return engineAllocator.xInit(data);
}

void stopAllocator(void *data)
{
    engineAllocator.xShutdown(data);
}

// Gives the engine the counting allocator; false when the engine had
// already started (it then keeps its own).
bool giveCountingAllocator()
{
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &engineAllocator) != SQLITE_OK)
        return false;
    sqlite3_mem_methods counting = engineAllocator;
    counting.xMalloc = EngineMemoryCount::allocate;
    counting.xFree = EngineMemoryCount::release;
    counting.xRealloc = EngineMemoryCount::reallocate;
    counting.xSize = allocationSize;
    counting.xRoundup = roundUp;
    counting.xInit = startAllocator;
    counting.xShutdown = stopAllocator;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counting) == SQLITE_OK;
}

// Made with the program's statics, before main opens any connection.
const bool countingAllocatorGiven = giveCountingAllocator();

} // namespace

bool limitQueryMemory(JetDatabase &db, qint64 valueBytes)
{
    sqlite3 *handle = db.nativeHandle();
    if (!handle)
        return false;
    // The engine's length limit counts the ending zero of a text.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, int(qBound(qint64(1), valueBytes + 1, qint64(INT_MAX))));
    // No sorter thread of its own: every allocation of a statement is made
    // on the thread that runs it, where the bound counts it.
    sqlite3_limit(handle, SQLITE_LIMIT_WORKER_THREADS, 0);
    return executerScript(handle, "PRAGMA temp_store = MEMORY");
}

EngineMemoryBound::EngineMemoryBound(qint64 bytes) : m_bytes(bytes), m_outer(currentBound)
{
    currentBound = this;
}

EngineMemoryBound::~EngineMemoryBound()
{
    currentBound = m_outer;
}

bool EngineMemoryBound::held() const
{
    return countingAllocatorGiven;
}

} // namespace platform
