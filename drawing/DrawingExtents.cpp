// Extents of the visible drawing; see DrawingExtents.h.
#include "drawing/DrawingExtents.h"

#include <algorithm>
#include <cmath>

#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/DrawingConfig.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"

namespace drawing {

namespace {

constexpr int CalqueResultatsFabrication = 9;

struct Boite {
    bool vide = true;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    void ajoute(float x, float y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (vide) {
            xmin = xmax = x;
            ymin = ymax = y;
            vide = false;
            return;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
};

bool compte(const Primaire &e)
{
    return EstCalqueVisible(e.Calque) && e.Calque != CalqueResultatsFabrication;
}

// The row after `i`, or a zero row past the table's end.
Primaire suivant(qint32 i)
{
    return i + 1 <= TablePrimaires.highestIndex() ? TablePrimaires[i + 1] : Primaire{};
}

// The arc of centre c from its start s counterclockwise to its end e: both
// ends and every multiple of pi / 4 it sweeps.
void ajouteArc(Boite &b, float cx, float cy, float sx, float sy, float ex, float ey)
{
    const float r = std::hypot(sx - cx, sy - cy);
    if (!std::isfinite(r))
        return;
    const double a1 = calculangDessin(sx, cx, sy, cy);
    const double a2 = calculangDessin(ex, cx, ey, cy);
    auto point = [&](double a) { b.ajoute(cx + r * float(std::cos(a)), cy + r * float(std::sin(a))); };
    point(a1);
    point(a2);
    if (a1 == a2)
        return;
    for (int k = 0; k <= 7; ++k) {
        const double m = k * PiDessin / 4;
        const bool balaye = a2 > a1 ? (k > 0 && a1 < m && m < a2) : (k == 0 || m > a1 || m < a2);
        if (balaye)
            point(m);
    }
}

// A chain of contour rows from its first row; returns the last row it covered.
qint32 ajouteContour(Boite &b, qint32 i)
{
    const qint32 debut = TablePrimaires[i].DebutChaine;
    qint32 premier = i;
    const auto dansLaChaine = [debut](qint32 k) {
        return TablePrimaires[k].DebutChaine == debut && RangDeContour(TablePrimaires[k].Nature);
    };
    while (premier > 1 && dansLaChaine(premier - 1))
        --premier;
    b.ajoute(TablePrimaires[premier].X1, TablePrimaires[premier].Y1);
    qint32 k = premier;
    for (; k <= TablePrimaires.count && dansLaChaine(k); ++k) {
        const Primaire &e = TablePrimaires[k];
        if (e.Nature == 32 || e.Nature == 42) {
            b.ajoute(e.X2, e.Y2);
        } else if (e.Nature == 33 || e.Nature == 43) {
            const Primaire f = suivant(k);
            ajouteArc(b, e.X1, e.Y1, e.X2, e.Y2, f.X2, f.Y2);
            ++k;
        }
    }
    return k - 1;
}

void ajouteCote(Boite &b, qint32 i)
{
    GeometrieCote g;
    if (!TraceMemCote(i, g))
        return;
    for (qint32 j = 1; j <= g.nbItems && size_t(j + 1) < g.xs.size() && size_t(j) < g.codes.size(); j += 2) {
        b.ajoute(g.xs[size_t(j)], g.ys[size_t(j)]);
        if (g.codes[size_t(j)] == 1)
            b.ajoute(g.xs[size_t(j) + 1], g.ys[size_t(j) + 1]);
    }
}

} // namespace

bool CalculEncombrement(float &xmin, float &ymin, float &xmax, float &ymax, int mode)
{
    xmin = ymin = xmax = ymax = 0;
    Boite b;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire &e = TablePrimaires[i];
        if (!compte(e))
            continue;
        switch (e.Nature) {
        case 1:
        case 2:
        case 3:
        case 4:
            if (std::abs(e.X1 - e.X2) > 0.1f || std::abs(e.Y1 - e.Y2) > 0.1f) {
                b.ajoute(e.X1, e.Y1);
                b.ajoute(e.X2, e.Y2);
            }
            break;
        case 5:
        case 6: {
            const float r = std::hypot(e.X2 - e.X1, e.Y2 - e.Y1);
            b.ajoute(e.X1 - r, e.Y1 - r);
            b.ajoute(e.X1 + r, e.Y1 + r);
            break;
        }
        case 7:
        case 8:
        case 9: {
            const Primaire f = suivant(i);
            ajouteArc(b, e.X1, e.Y1, e.X2, e.Y2, f.X2, f.Y2);
            break;
        }
        case 32:
        case 42:
            if (e.DebutChaine >= 1)
                i = ajouteContour(b, i);
            break;
        case 21:
            if (mode != ModeEncombrementCadrage)
                ajouteCote(b, i);
            break;
        default:
            break;
        }
    }
    if (b.vide)
        return false;
    xmin = b.xmin;
    ymin = b.ymin;
    xmax = b.xmax;
    ymax = b.ymax;
    return true;
}

std::optional<QSizeF> EncombrementAberrant(double tailleRepere)
{
    // Items are a few metres at most; one that says nothing of its size is
    // taken as 10 m, so that only coordinates of kilometres count as absurd.
    constexpr double FacteurAberrant = 100, TailleRepereInconnue = 10000;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage))
        return std::nullopt;
    const double largeur = double(xmax) - xmin, hauteur = double(ymax) - ymin;
    const double limite = FacteurAberrant * (tailleRepere > 0 ? tailleRepere : TailleRepereInconnue);
    // Sides summed as floats, as the fit takes them: beyond their range they
    // are not finite numbers either.
    const bool fini = std::isfinite(xmax - xmin) && std::isfinite(ymax - ymin);
    if (fini && largeur <= limite && hauteur <= limite)
        return std::nullopt;
    return QSizeF(largeur, hauteur);
}

} // namespace drawing
