// Section-cut marks (TraceMemSybCoupeElev, DimensionGeometry.h): the cut line
// of a Nature 55 element, run a half level distance beyond each end, with a
// flag at each end and its label beside each flag. A horizontal cut keeps its
// direction; any other cut is drawn vertical at its first end's abscissa.
// Called by the renderer in both passes; the label is printed at the two
// points after the last line.
#include "drawing/dimensions/DimensionGeometry.h"

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/TextFont.h"
#include "drawing/model/DrawingModel.h"

#include <cmath>

namespace drawing {

namespace {

void ajoute(GeometrieCote &g, float x, float y, qint32 code)
{
    g.xs.push_back(x);
    g.ys.push_back(y);
    g.codes.push_back(code);
}

void trait(GeometrieCote &g, float x1, float y1, float x2, float y2)
{
    ajoute(g, x1, y1, 1);
    ajoute(g, x2, y2, 1);
    g.nbItems += 2;
}

} // namespace

bool TraceMemSybCoupeElev(qint32 element, GeometrieCote &g)
{
    g = GeometrieCote{};
    if (!TablePrimaires.contains(element))
        return false;
    const Primaire e = TablePrimaires[element];
    if (!TableTextes.contains(e.Lien))
        return false;
    const TexteDessin &ligneTexte = TableTextes[e.Lien];
    g.texte = ligneTexte.Texte.trimmed();
    const float s = EchelleCourante;
    const float S = ligneTexte.Taille / s, v = ConfigDessin.sDistCote / 2 / s;
    float w = 0, h = 0;
    if (!g.texte.isEmpty() && AppliquePoliceTexte(0, e.Lien)) {
        const QSizeF t = MesureTexte(g.texte);
        w = float(t.width() * MmParUnite / s);
        h = float(t.height() * MmParUnite / s);
    }
    for (float k : {S, v, w, h, e.X1, e.Y1, e.X2, e.Y2}) {
        if (!std::isfinite(k)) {
            ErreurDessin(QStringLiteral("Erreur TraceMemSybCoupeElev "), s == 0 ? ErrDivisionParZero : ErrDepassement,
                         1, QStringLiteral("coupe %1").arg(e.IdPrimaire));
            return false;
        }
    }
    if (std::abs(e.Y1 - e.Y2) < 0.1f) {
        const float y = e.Y1, a = e.X1 - v, b = e.X2 + v;
        trait(g, a, y, b, y);
        trait(g, a, y, a, y + 2.5f * S);
        trait(g, a, y, a + S / 2, y + S);
        trait(g, a + S / 2, y + S, a - S, y + S);
        trait(g, b, y, b, y + 2.5f * S);
        trait(g, b, y, b - S / 2, y + S);
        trait(g, b - S / 2, y + S, b + S, y + S);
        ajoute(g, a - w - 0.1f, e.Y2 + S, 0);
        ajoute(g, b + 1, e.Y2 + S, 0);
    } else {
        const float x = e.X1, a = e.Y1 - v, b = e.Y2 + v;
        trait(g, x, a, x, b);
        trait(g, x, a, x + 2 * S, a);
        trait(g, x, a, x + S, a + S / 2);
        trait(g, x + S, a + S / 2, x + S, a - S);
        trait(g, x, b, x + 2 * S, b);
        trait(g, x, b, x + S, b - S / 2);
        trait(g, x + S, b - S / 2, x + S, b + S);
        ajoute(g, x + S + 1, a - h - 0.1f, 0);
        ajoute(g, e.X2 + S + 1, b, 0);
    }
    return true;
}

} // namespace drawing
