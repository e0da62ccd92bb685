// Program title and folder; see ProgramInfo.h. The executable is found
// through /proc/self/exe so that both work before (or without) an
// application object.
#include "platform/ProgramInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {
namespace {
QFileInfo executable()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}
} // namespace

QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? executable().fileName() : name;
}

QString programFolder()
{
    QString folder = executable().absolutePath();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString programFileName()
{
    return executable().fileName();
}

} // namespace platform
