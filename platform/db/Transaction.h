// A transaction bound to a scope: begun when the guard is made, committed
// only by commit(), rolled back when the guard goes out of scope uncommitted
// (a failure that throws through it, an early return). Writers that must be
// done whole or not at all use it instead of begin / commit / rollback by hand.
//
// Failures to begin or commit throw the engine's DbException, the path the
// callers already document. A rollback on the way out never throws: the
// failure that caused it is the one that counts; a caller that reports a
// failed rollback as well calls rollback() itself first.
#pragma once

#include "platform/db/JetDatabase.h"

namespace platform {

class Transaction
{
public:
    // Begins; throws DbException when the engine refuses. `db` outlives the
    // guard.
    explicit Transaction(JetDatabase &db);
    // Rolls back unless commit() ended the transaction.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Commits; throws DbException when refused (the guard then rolls back).
    void commit();
    // Rolls back now; throws DbException when refused (the guard is ended
    // all the same). Nothing when already ended.
    void rollback();

private:
    JetDatabase &m_db;
    bool m_open = false;
};

} // namespace platform
