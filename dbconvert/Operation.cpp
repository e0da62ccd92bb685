// Plain messages of Basemover, under the program's own title.
#include "dbconvert/Operation.h"

#include "platform/os/ProgramInfo.h"

#include <QDateTime>

namespace dbconvert {

int message(const QString &text, int style)
{
    return platform::showMessage(platform::programTitle(), text, style);
}

QString debutJournal()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString finJournal()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

} // namespace dbconvert
