// Dimension and cut-mark geometry; see DimensionGeometry.h. Until the
// dimension builder is in, every dimension and cut mark builds nothing.
#include "drawing/DimensionGeometry.h"

namespace drawing {

bool TraceMemCote(qint32, GeometrieCote &geometrie)
{
    geometrie = GeometrieCote{};
    return false;
}

bool TraceMemSybCoupeElev(qint32, GeometrieCote &geometrie)
{
    geometrie = GeometrieCote{};
    return false;
}

void ImprimeSymboleCote(qint32, float, float, float, float, float, qint32, float) {}

} // namespace drawing
