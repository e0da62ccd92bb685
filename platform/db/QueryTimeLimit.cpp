// The time limit of a connection (see QueryTimeLimit.h): a progress handler
// the engine calls every few thousand instructions of a running statement.
#include "platform/db/QueryTimeLimit.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <memory>
#include <sqlite3.h>

namespace platform {

namespace {

struct Limit {
    QDeadlineTimer deadline;
    std::atomic<bool> ranOut{false};
};

// The limits, by handle; a handle's entry is replaced when a limit is set
// again, so only the last connection of a handle keeps one.
QMutex limitsLock;
QHash<const sqlite3 *, std::shared_ptr<Limit>> &limits()
{
    static QHash<const sqlite3 *, std::shared_ptr<Limit>> table;
    return table;
}

// Instructions between two looks at the clock: about a millisecond's work.
constexpr int InstructionsPerCheck = 10000;

int checkTime(void *data)
{
    auto *limit = static_cast<Limit *>(data);
    if (!limit->deadline.hasExpired())
        return 0;
    limit->ranOut = true;
    return 1; // interrupts the statement
}

} // namespace

bool limitQueryTime(JetDatabase &db, const QDeadlineTimer &deadline)
{
    sqlite3 *handle = db.nativeHandle();
    if (!handle)
        return false;
    auto limit = std::make_shared<Limit>();
    limit->deadline = deadline;
    QMutexLocker lock(&limitsLock);
    limits().insert(handle, limit);
    sqlite3_progress_handler(handle, InstructionsPerCheck, checkTime, limit.get());
    return true;
}

bool queryTimeRanOut(const JetDatabase &db)
{
    QMutexLocker lock(&limitsLock);
    const std::shared_ptr<Limit> limit = limits().value(db.nativeHandle());
    return limit && limit->ranOut;
}

} // namespace platform
