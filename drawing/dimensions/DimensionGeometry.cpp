// The dimension builder's entry (see DimensionGeometry.h): reads one Nature 21
// element, places a chained dimension on its level, reduces an aligned
// dimension that is vertical or horizontal, and builds its kind
// (DimensionKinds.h). A fault while building shows once per drawing, naming
// the dimension, and what was built before it is kept.
#include "drawing/dimensions/DimensionGeometry.h"

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/dimensions/DimensionKinds.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/model/DrawingModel.h"

#include <cmath>

namespace drawing {

namespace {

// Gap the dimension line leaves before an end symbol's point, drawing mm.
float ecartSymbole(const CoteDessin &cote, float s)
{
    switch (cote.TypeSymbole) {
    case 3:
    case 5:
        return cote.TailleSymbole / s;
    case 1:
        return cote.TailleSymbole / s / 3;
    default:
        return 0;
    }
}

// Puts the first two points of a chained dimension on the line of its level:
// `rang` levels out from the drawing, on the side its first point names.
void placeSurNiveau(qint32 type, PointsCote &points, float s)
{
    const bool oppose = CoteOpposee(type, points);
    const qint32 rang = RangNiveauCote(type, oppose, NiveauCote(points));
    const float z = float(rang - 1) * (ConfigDessin.sDistCote / s);
    auto &ecarts = type == 11 ? points.dy : points.dx;
    const float v = ecarts[1] > 0 ? z : -z;
    ecarts[1] = ecarts[2] = v;
}

void construit(ConstructionCote &c, const Primaire &e, PointsCote points)
{
    const float s = EchelleCourante;
    c.ligne = 1;
    if (!(s > 0) || !std::isfinite(s))
        throw FauteCote{ErrDivisionParZero, c.ligne};
    c.ligne = 3;
    qint32 type = c.cote.TypeCote;
    const bool chainee = type == 11 || type == 12;
    if (chainee && (e.Calque == 1 || e.Calque == 2))
        placeSurNiveau(type, points, s);
    c.O = {e.X1, e.Y1};
    for (qint32 k = 1; k <= 6; ++k)
        c.P[size_t(k)] = {c.O.x + points.dx[size_t(k)], c.O.y + points.dy[size_t(k)]};
    c.Pn = c.P[size_t(points.count)];
    if (chainee) {
        // The line stands at the anchor less the first point's offset, the
        // first point moving to the anchor.
        if (type == 11) {
            const float d = points.dy[1];
            c.O.y -= d, c.P[1].y -= d, c.P[2].y -= d;
            type = 1;
        } else {
            const float d = points.dx[1];
            c.O.x -= d, c.P[1].x -= d, c.P[2].x -= d;
            type = 2;
        }
    }
    c.ligne = 4;
    c.g = ecartSymbole(c.cote, s);
    c.e = c.cote.LongueurRappel;
    if (type == 3 && std::abs(c.P[1].x - c.P[2].x) < 0.05f)
        type = 2;
    else if (type == 3 && std::abs(c.P[1].y - c.P[2].y) < 0.05f)
        type = 1;
    c.typeCote = type;
    switch (type) {
    case 1:
        CoteHorizontale(c);
        break;
    case 2:
        CoteVerticale(c);
        break;
    case 3:
        CoteAlignee(c);
        break;
    case 4:
        CoteAngulaire(c);
        break;
    case 5:
    case 8:
        CoteRayonRappel(c);
        break;
    case 6:
    case 9:
        CoteRayonLigne(c);
        break;
    case 7:
        CoteNote(c);
        break;
    default:
        break;
    }
}

} // namespace

bool TraceMemCote(qint32 element, GeometrieCote &geometrie)
{
    geometrie = GeometrieCote{};
    if (!TablePrimaires.contains(element))
        return false;
    const Primaire e = TablePrimaires[element];
    if (e.Nature != 21 || !TableCotes.contains(e.DebutChaine))
        return false;
    const CoteDessin cote = TableCotes[e.DebutChaine];
    const PointsCote points = LitPointsCote(e.DebutChaine);
    if (points.count == 0)
        return false;
    if (TableTextes.contains(e.Lien))
        geometrie.texte = TableTextes[e.Lien].Texte.trimmed();
    ConstructionCote c(geometrie, cote);
    c.lien = e.Lien;
    try {
        construit(c, e, points);
    } catch (const FauteCote &faute) {
        ErreurDessin(QStringLiteral("Erreur TraceMemCote (Dew26) "), faute.numero, faute.ligne,
                     QStringLiteral("cote %1 (type %2)").arg(e.IdPrimaire).arg(cote.TypeCote));
    }
    return geometrie.nbItems > 0;
}

} // namespace drawing
