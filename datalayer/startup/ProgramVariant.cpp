/*
 * Builds the settings of one program as a single value and keeps the current one in a global that
 * is replaced whole, so nothing of an earlier choice survives.
 */
#include "datalayer/startup/ProgramVariant.h"

namespace datalayer {

ProgramVariant Variant = variantOf(Program::Foliopress);

ProgramVariant variantOf(Program program)
{
    // The member defaults are already Foliopress's settings, so its case adds only the name.
    ProgramVariant v;
    v.program = program;
    switch (program) {
    case Program::Foliopress:
        v.name = QStringLiteral("Foliopress");
        break;
    // Both get 14 tables; only the name and writesDatabases differ, true for Tariffeed and false
    // for Lotcourier.
    case Program::Lotcourier:
    case Program::Tariffeed:
        v.name = program == Program::Lotcourier ? QStringLiteral("Lotcourier") : QStringLiteral("Tariffeed");
        v.readsPricePrecision = false;
        v.parameterTables = 14;
        v.decorJoinedIsColourOnly = true;
        v.writesDatabases = program == Program::Tariffeed;
        break;
    }
    return v;
}

void setProgramVariant(Program program)
{
    Variant = variantOf(program);
}

void resetProgramVariant()
{
    Variant = variantOf(Program::Foliopress);
}

} // namespace datalayer
