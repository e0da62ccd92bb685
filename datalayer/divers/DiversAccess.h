// Helpers shared by the routines on the miscellaneous database (internal to
// the data layer): the open of a shared recordset and the write loop of
// kav_DATA's rule.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace datalayer::divers {

// Replaces rs by the rows of sql on CnDivers (keyset, updatable), keeps sql
// in RequeteSQL; true when the result is EMPTY.
bool openShared(platform::RecordsetPtr &rs, const QString &sql);

// Runs `assign` (which adds the row when needed and sets its fields) and
// kav_DATA's Update until the update succeeds.
void writeUntilUpdated(const platform::RecordsetPtr &rs, const std::function<void()> &assign);

} // namespace datalayer::divers
