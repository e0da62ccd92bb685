// Write transaction of an all-or-nothing operation; see WriteTransaction.h.
#include "datalayer/fabrication/WriteTransaction.h"

#include "framework/data/kav_DATA.h"

#include "platform/db/DbErrors.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

namespace datalayer {

namespace {

void montrer(const platform::DbException &e)
{
    platform::showMessage(platform::programTitle(),
                          QString::number(e.error().number) + QStringLiteral(" -> ") + e.error().description);
}

} // namespace

TransactionEcriture::TransactionEcriture(platform::DatabasePtr db) : m_db(std::move(db))
{
    try {
        m_transaction.emplace(*m_db);
    } catch (const platform::DbException &e) {
        montrer(e);
    }
}

TransactionEcriture::~TransactionEcriture()
{
    annuler();
}

bool TransactionEcriture::valider()
{
    if (!m_transaction)
        return false;
    try {
        m_transaction->commit();
        m_transaction.reset();
        return true;
    } catch (const platform::DbException &e) {
        montrer(e);
    }
    // A commit refused (the file held by a reader, a server gone) leaves the
    // transaction open on some engines: it is ended here, not kept.
    annuler();
    return false;
}

void TransactionEcriture::annuler()
{
    if (!m_transaction)
        return;
    try {
        if (m_db->isOpen())
            m_transaction->rollback();
    } catch (const platform::DbException &e) {
        montrer(e);
    }
    m_transaction.reset();
}

bool executerEnBloc(const platform::DatabasePtr &db, const QStringList &statements)
{
    TransactionEcriture transaction(db);
    if (!transaction.ouverte())
        return false;
    for (const QString &sql : statements)
        if (!framework::kavData().Execute(db, sql))
            return false;
    return transaction.valider();
}

} // namespace datalayer
