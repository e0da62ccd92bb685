// The lock of a copy's or purge's target, held for the whole operation, so
// that one basemover at a time copies into or empties a server database or
// the desktop files of a data folder, and the check that a target table is
// empty is never shared with another basemover copying into it.
//
// On a PostgreSQL server it is an advisory lock of the connection this object
// keeps open (the server frees it when the connection ends, also when the
// process dies). On the desktop it is an exclusive lock (flock) on the data
// folder that holds the two files: a lock on a database file itself would be
// dropped with the engine's own locks whenever this process closed any handle
// of that file. A target already held refuses the operation at once, before
// anything is read or written; other servers have no such lock, which the log
// says.
#pragma once

#include "dbconvert/Operation.h"
#include "platform/db/JetDatabase.h"

#include <QString>

namespace dbconvert {

class VerrouCible
{
public:
    // Takes the lock of the server (surServeur) or of the data folder; throws
    // OperationStopped when another basemover holds it or the server cannot
    // be reached.
    VerrouCible(OperationView &view, bool surServeur, const QString &cheminDonnees, const QString &fichierUDL);
    ~VerrouCible();
    VerrouCible(const VerrouCible &) = delete;
    VerrouCible &operator=(const VerrouCible &) = delete;

private:
    platform::DatabasePtr serveur_;
    int dossier_ = -1;
};

} // namespace dbconvert
