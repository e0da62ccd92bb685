// One read transaction held on desktop databases for as long as a program
// only reads them: SQLite then takes its file lock and checks the file once
// instead of once per statement, and every row comes from one state of the
// files. Servers keep their statement-by-statement reads. Meant for runs that
// write nothing there, so ending the transaction only releases the lock; a
// database already in a transaction is left to its owner.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QList>
#include <initializer_list>

namespace datalayer {

class LectureUnique
{
public:
    explicit LectureUnique(std::initializer_list<platform::DatabasePtr> bases);
    // Ends the transactions; a failure is said through the message sink.
    ~LectureUnique();
    LectureUnique(const LectureUnique &) = delete;
    LectureUnique &operator=(const LectureUnique &) = delete;

private:
    QList<platform::DatabasePtr> m_bases;
};

} // namespace datalayer
