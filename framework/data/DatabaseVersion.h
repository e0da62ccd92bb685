// Version of a database: the one row of its version table "sys_KAV" (on a
// server, "sys_KAV_" + the database's name), fields iVersion and oRevision,
// shown as "9.04" (version 9, revision 4).
//
// A version table without a row, or one that cannot be read, means the
// database is not one of the suite's: a message, then the program ends.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QString>

namespace framework {

// "<iVersion>.<oRevision on two digits>".
QString vs_TexteVersion(const QVariant &version, const QVariant &revision);

// The version of a database opened on the desktop engine (DAO).
QString vs_VersionBaseDAO(const platform::DatabasePtr &database);

// The version of a connection: from "sys_KAV_" + databaseName when a name is
// given and the project database is on a server (ModeServeur), else from
// "sys_KAV".
QString vs_VersionBaseADO(const platform::DatabasePtr &connection, const QString &databaseName);

} // namespace framework
