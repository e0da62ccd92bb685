// Error trace of the drawing routines (see DrawingErrors.h).
#include "drawing/DrawingErrors.h"

#include "platform/MessageSink.h"
#include "platform/ProgramInfo.h"

namespace drawing {
namespace {
int faults = 0;
} // namespace

void ErreurDessin(const QString &message, int number, int line)
{
    ++faults;
    if (faults > 1)
        return;
    platform::showMessage(platform::programTitle(),
                          message + QString::number(number) + QStringLiteral(" Ligne ") + QString::number(line));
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
