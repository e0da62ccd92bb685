// Appending to the station's log; see StationLog.h.
#include "datalayer/station/StationLog.h"

#include "datalayer/startup/Folders.h"

#include "platform/os/FileNames.h"

#include <QFile>

namespace datalayer {

// Opens the log for each call and lets the QFile destructor close it, so no handle or state
// outlives the call.
bool z_WriteLog(const QString &text)
{
    QFile file(platform::resolveNoCase(CheminTmp + QStringLiteral("Vivorad.LOG")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = text.toUtf8() + "\r\n";
    // A partial write also returns false.
    return file.write(line) == line.size();
}

} // namespace datalayer
