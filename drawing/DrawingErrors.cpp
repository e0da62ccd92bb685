// Error trace of the drawing routines (see DrawingErrors.h).
#include "drawing/DrawingErrors.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

namespace drawing {
namespace {
int faults = 0;
} // namespace

void ErreurDessin(const QString &message, int number, int line)
{
    ErreurDessin(message, number, line, {});
}

void ErreurDessin(const QString &message, int number, int line, const QString &objet)
{
    ++faults;
    if (faults > 1)
        return;
    QString texte = message + QString::number(number) + QStringLiteral(" Ligne ") + QString::number(line);
    if (!objet.isEmpty())
        texte += QStringLiteral(", ") + objet;
    platform::showMessage(platform::programTitle(), texte);
}

int NbErreursDessin()
{
    return faults;
}

void RazErreursDessin()
{
    faults = 0;
}

} // namespace drawing
