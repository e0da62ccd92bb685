// The end symbols of dimension lines (ImprimeSymboleCote, DimensionGeometry.h),
// drawn by the renderer for each end-symbol item a dimension builds: a filled
// dot (type 1), a slash (2), or an arrowhead with its tip on the point,
// pointing away from (3, 5, 7) or towards (4, 6, 8) the orienting point:
// filled (3, 4), outlined (5, 6) or open, its two wings only (7, 8). Type 0
// and unknown types draw nothing. The control's pen and brush are as before
// afterwards.
#include "drawing/dimensions/DimensionGeometry.h"

#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/PageClip.h"
#include "drawing/model/PlaneGeometry.h"
#include "platform/print/PrintCanvas.h"

#include <cmath>

namespace drawing {

namespace {

constexpr int BrossePleine = 0, BrosseTransparente = 1;
constexpr double Racine2 = 1.4142;
constexpr double AngleAile = 0.32175055; // the angle whose tangent is 1/3

// The dot: a circle of radius size / 3 x sqrt 2, filled; a single dot when the
// pen is at least as wide as the circle on the page.
void point(float x, float y, float taille, float largeurPlume)
{
    qint32 X = 0, Y = 0;
    const double r = std::hypot(double(taille) / 3, double(taille) / 3) * EchelleCourante / MmParUnite;
    if (!PointVersPage(x, y, X, Y) || !std::isfinite(r))
        return;
    const QPointF centre(X, Y);
    if (largeurPlume >= r) {
        if (DansCadre(CadreDessin, centre))
            ControleSortie->drawLine(X, Y, X, Y);
        return;
    }
    if (DansCadre(CadreDessin, centre - QPointF(r, r)) && DansCadre(CadreDessin, centre + QPointF(r, r)))
        ControleSortie->drawCircle(X, Y, r);
}

// The wings W1 and W2 of an arrowhead (types 3 to 8) with its tip at P.
void ailes(float x1, float y1, float x2, float y2, float taille, qint32 type, PointDessin &w1, PointDessin &w2)
{
    const bool versExterieur = type == 3 || type == 5 || type == 7;
    if (std::abs(y1 - y2) < 0.01f) {
        const float t = x1 > x2 ? std::abs(taille) : -std::abs(taille);
        const float bx = versExterieur ? x1 - t : x1 + t;
        w1 = {bx, y1 - t / 3}, w2 = {bx, y1 + t / 3};
    } else if (std::abs(x1 - x2) < 0.01f) {
        const float t = y1 > y2 ? std::abs(taille) : -std::abs(taille);
        const float by = versExterieur ? y1 - t : y1 + t;
        w1 = {x1 - t / 3, by}, w2 = {x1 + t / 3, by};
    } else {
        const double alpha = calculangDessin(x1, x2, y1, y2);
        const double k = versExterieur ? -taille : taille;
        w1 = {float(x1 + k * std::cos(alpha + AngleAile)), float(y1 + k * std::sin(alpha + AngleAile))};
        w2 = {float(x1 + k * std::cos(alpha - AngleAile)), float(y1 + k * std::sin(alpha - AngleAile))};
    }
}

// The two ends of a slash.
void barre(float x1, float y1, float x2, float y2, float taille, PointDessin &a, PointDessin &b)
{
    if (std::abs(x1 - x2) < 0.1f || std::abs(y1 - y2) < 0.1f) {
        a = {x1 - taille / 3, y1 - taille / 3}, b = {x1 + taille / 3, y1 + taille / 3};
        return;
    }
    const double beta = calculangDessin(x1, x2, y1, y2) + PiDessin / 4;
    const double k = taille / 3 * Racine2;
    const float dx = float(k * std::cos(beta)), dy = float(k * std::sin(beta));
    a = {x1 - dx, y1 - dy}, b = {x1 + dx, y1 + dy};
}

void fleche(qint32 couleur, float x1, float y1, float x2, float y2, float taille, qint32 type)
{
    PointDessin w1, w2;
    ailes(x1, y1, x2, y2, taille, type, w1, w2);
    if (type == 7 || type == 8) {
        TraceLigne(x1, y1, w1.x, w1.y);
        TraceLigne(x1, y1, w2.x, w2.y);
        return;
    }
    const bool plein = type == 3 || type == 4;
    TracePolygone({0, x1, w1.x, w2.x, x1}, {0, y1, w1.y, w2.y, y1}, 4, plein);
    if (couleur != 0) {
        TraceLigne(x1, y1, w1.x, w1.y);
        TraceLigne(w1.x, w1.y, w2.x, w2.y);
        TraceLigne(w2.x, w2.y, x1, y1);
    }
}

} // namespace

void ImprimeSymboleCote(qint32 couleur, float x1, float y1, float x2, float y2, float taille, qint32 type,
                        float largeurPlume)
{
    platform::PrintCanvas *c = ControleSortie;
    if (!c || type < 1 || type > 8)
        return;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        !std::isfinite(taille)) {
        ErreurDessin(QStringLiteral("Erreur ImprimeSymboleCote (Dew29) "), ErrDepassement, 1);
        return;
    }
    const double largeur = c->penWidth();
    const qint32 couleurPlume = c->penColor(), couleurBrosse = c->brushColor();
    const int stylePlume = c->penStyle(), styleBrosse = c->brushStyle();
    c->setPenColor(couleur);
    c->setPenStyle(0);
    c->setBrushStyle(BrossePleine);
    if (type == 1 || type == 3 || type == 4)
        c->setBrushColor(couleur);
    else if (type >= 5)
        c->setBrushStyle(BrosseTransparente);

    if (type == 1) {
        point(x1, y1, taille, largeurPlume);
    } else if (type == 2) {
        PointDessin a, b;
        barre(x1, y1, x2, y2, taille, a, b);
        TraceLigne(a.x, a.y, b.x, b.y);
    } else {
        fleche(couleur, x1, y1, x2, y2, taille, type);
    }

    c->setPenWidth(largeur);
    c->setPenColor(couleurPlume);
    c->setPenStyle(stylePlume);
    c->setBrushStyle(styleBrosse);
    c->setBrushColor(couleurBrosse);
}

std::vector<PointDessin> ContourSymboleCote(float x1, float y1, float x2, float y2, float taille, qint32 type)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || !std::isfinite(taille))
        return {};
    if (type == 1) {
        const float r = float(std::hypot(double(taille) / 3, double(taille) / 3));
        return {{x1 - r, y1 - r}, {x1 + r, y1 - r}, {x1 + r, y1 + r}, {x1 - r, y1 + r}};
    }
    if (type == 2) {
        PointDessin a, b;
        barre(x1, y1, x2, y2, taille, a, b);
        return {a, b};
    }
    if (type >= 3 && type <= 8) {
        PointDessin w1, w2;
        ailes(x1, y1, x2, y2, taille, type, w1, w2);
        return {{x1, y1}, w1, w2};
    }
    return {};
}

} // namespace drawing
