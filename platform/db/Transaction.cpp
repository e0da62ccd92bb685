// A transaction bound to a scope; see Transaction.h.
#include "platform/db/Transaction.h"

#include "platform/db/DbErrors.h"

namespace platform {

Transaction::Transaction(JetDatabase &db) : m_db(db)
{
    m_db.beginTransaction();
    m_open = true;
}

Transaction::~Transaction()
{
    try {
        // A closed database has nothing left to roll back.
        if (m_open && m_db.isOpen())
            m_db.rollback();
    } catch (const DbException &) {
        // The failure that left the transaction open is already on its way.
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_db.commit();
    m_open = false;
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.rollback();
}

} // namespace platform
