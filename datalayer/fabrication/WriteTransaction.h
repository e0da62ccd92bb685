// One write transaction for an operation that must be done whole or not at
// all: the purges of the fabrication and tracking databases and the copy of
// the computed labour. Every statement of the operation runs inside it; a
// failure anywhere, an exception or a program end that unwinds through it
// rolls everything back, so the tables are never left half emptied or half
// copied.
//
// A database already in a transaction (the caller's) keeps it: this one then
// joins it, and a rollback here rolls back the caller's work too. Failures to
// begin, commit or roll back are said through the message sink; the
// transaction itself is the engine's scope guard.
#pragma once

#include "platform/db/JetDatabase.h"
#include "platform/db/Transaction.h"

#include <QStringList>

#include <optional>

namespace datalayer {

class TransactionEcriture
{
public:
    // Begins the transaction; when it cannot, the error is shown and
    // ouverte() is false.
    explicit TransactionEcriture(platform::DatabasePtr db);
    // Rolls back unless valider() committed.
    ~TransactionEcriture();
    TransactionEcriture(const TransactionEcriture &) = delete;
    TransactionEcriture &operator=(const TransactionEcriture &) = delete;

    bool ouverte() const { return m_transaction.has_value(); }
    // Commits: true. A commit that fails is shown, the work rolled back: false.
    bool valider();
    // Rolls back now (nothing when already ended).
    void annuler();

private:
    platform::DatabasePtr m_db;
    std::optional<platform::Transaction> m_transaction;
};

// Runs the statements in order in one transaction on `db`: true when all ran
// and were committed. The first that fails is shown (as kav_DATA::Execute
// shows it) and everything before it is rolled back: false.
bool executerEnBloc(const platform::DatabasePtr &db, const QStringList &statements);

} // namespace datalayer
