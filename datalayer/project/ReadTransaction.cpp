// One read transaction on the desktop databases (see ReadTransaction.h).
#include "datalayer/project/ReadTransaction.h"

#include "platform/db/DbErrors.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

namespace datalayer {

LectureUnique::LectureUnique(std::initializer_list<platform::DatabasePtr> bases)
{
    for (const platform::DatabasePtr &db : bases) {
        if (db && db->isOpen() && db->driver() == platform::DriverKind::Sqlite && !db->inTransaction() &&
            !m_bases.contains(db)) {
            db->beginTransaction();
            // Only databases whose transaction was begun here are listed, so the destructor leaves
            // the others alone.
            m_bases << db;
        }
    }
}

LectureUnique::~LectureUnique()
{
    for (const platform::DatabasePtr &db : std::as_const(m_bases)) {
        // The database may have been closed, or its transaction ended, since the constructor ran;
        // there is then nothing to commit.
        if (!db->isOpen() || !db->inTransaction())
            continue;
        // An exception leaving a destructor would end the program; catching it per database also
        // lets the remaining ones commit.
        try {
            db->commit();
        } catch (const platform::DbException &e) {
            platform::showMessage(platform::programTitle(), e.error().description, platform::MsgOkOnly);
        }
    }
}

} // namespace datalayer
