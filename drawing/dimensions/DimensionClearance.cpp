// Clearance of dimension values on the page; see DimensionClearance.h. The
// overlap test separates the two outlines by an axis (one edge normal of
// either); the cut clips the segment against each box's edges in turn.
#include "drawing/dimensions/DimensionClearance.h"

#include "drawing/DrawingFit.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/model/DrawingModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drawing {

namespace {

// The corners of an outline without a closing repeat of its first point.
QPolygonF coins(const QPolygonF &p)
{
    QPolygonF out = p;
    if (out.size() > 2 && out.first() == out.last())
        out.removeLast();
    return out;
}

QPointF centre(const QPolygonF &p)
{
    QPointF c;
    for (const QPointF &q : p)
        c += q;
    return p.isEmpty() ? c : c / double(p.size());
}

// Unit normals of the outline's edges (a segment has one).
void normales(const QPolygonF &p, std::vector<QPointF> &axes)
{
    const qsizetype n = p.size();
    for (qsizetype k = 0; k < (n == 2 ? 1 : n); ++k) {
        const QPointF e = p.at((k + 1) % n) - p.at(k);
        const double l = std::hypot(e.x(), e.y());
        if (l > 1e-9)
            axes.emplace_back(-e.y() / l, e.x() / l);
    }
}

std::pair<double, double> projection(const QPolygonF &p, QPointF axe)
{
    double lo = INFINITY, hi = -INFINITY;
    for (const QPointF &q : p) {
        const double v = q.x() * axe.x() + q.y() * axe.y();
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    return {lo, hi};
}

// The range of t in [t0, t1] where a + t (b - a) lies inside the convex box
// shrunk by ToleranceContact; false when none.
bool dedans(QPointF a, QPointF b, const QPolygonF &boite, double &t0, double &t1)
{
    const QPolygonF p = coins(boite);
    if (p.size() < 3)
        return false;
    const QPointF c = centre(p), d = b - a;
    t0 = 0, t1 = 1;
    for (qsizetype k = 0; k < p.size(); ++k) {
        const QPointF q = p.at(k), e = p.at((k + 1) % p.size()) - q;
        const double l = std::hypot(e.x(), e.y());
        if (l <= 1e-9)
            continue;
        QPointF n(-e.y() / l, e.x() / l);
        if ((c - q).x() * n.x() + (c - q).y() * n.y() > 0)
            n = -n; // outwards
        // Inside this edge: n . (x - q) < -tolerance.
        const double f0 = (a - q).x() * n.x() + (a - q).y() * n.y() + ToleranceContact;
        const double df = d.x() * n.x() + d.y() * n.y();
        if (std::abs(df) < 1e-12) {
            if (f0 >= 0)
                return false;
            continue;
        }
        const double t = -f0 / df;
        if (df > 0)
            t1 = std::min(t1, t);
        else
            t0 = std::max(t0, t);
        if (t0 >= t1)
            return false;
    }
    return true;
}

} // namespace

bool ContoursSeChevauchent(const QPolygonF &a0, const QPolygonF &b0)
{
    const QPolygonF a = coins(a0), b = coins(b0);
    if (a.size() < 2 || b.size() < 2)
        return false;
    std::vector<QPointF> axes;
    normales(a, axes);
    normales(b, axes);
    for (const QPointF &axe : axes) {
        const auto [alo, ahi] = projection(a, axe);
        const auto [blo, bhi] = projection(b, axe);
        if (ahi - blo <= ToleranceContact || bhi - alo <= ToleranceContact)
            return false;
    }
    return !axes.empty();
}

bool TraitTraverse(const QLineF &l, const QPolygonF &boite)
{
    double t0 = 0, t1 = 0;
    return dedans(l.p1(), l.p2(), boite, t0, t1);
}

std::vector<QLineF> TraitHorsBoites(const QLineF &l, const std::vector<QPolygonF> &boites)
{
    // Pieces as ranges of t along the segment.
    std::vector<std::pair<double, double>> morceaux{{0, 1}};
    for (const QPolygonF &boite : boites) {
        double t0 = 0, t1 = 0;
        if (!dedans(l.p1(), l.p2(), boite, t0, t1))
            continue;
        std::vector<std::pair<double, double>> restes;
        for (const auto &[a, b] : morceaux) {
            if (t1 <= a || t0 >= b) {
                restes.emplace_back(a, b);
                continue;
            }
            if (t0 > a)
                restes.emplace_back(a, t0);
            if (t1 < b)
                restes.emplace_back(t1, b);
        }
        morceaux = std::move(restes);
    }
    std::vector<QLineF> out;
    for (const auto &[a, b] : morceaux)
        out.emplace_back(l.pointAt(a), l.pointAt(b));
    return out;
}

std::vector<QPolygonF> SymbolesPage(const GeometrieCote &g, const CoteDessin &cote)
{
    std::vector<QPolygonF> out;
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size(), g.codes.size()}));
    const float s = EchelleCourante;
    for (qint32 j = 1; j <= g.nbItems && j + 1 < taille; j += 2) {
        const size_t k = size_t(j);
        if (g.codes[k] != 2 || !(s > 0))
            continue;
        QPolygonF contour;
        for (const PointDessin &p :
             ContourSymboleCote(g.xs[k], g.ys[k], g.xs[k + 1], g.ys[k + 1], cote.TailleSymbole / s, cote.TypeSymbole)) {
            QPointF q;
            if (PointVersPage(p.x, p.y, q))
                contour.append(q);
        }
        if (contour.size() >= 2)
            out.push_back(contour);
    }
    return out;
}

std::vector<QLineF> TraitsPage(const GeometrieCote &g)
{
    std::vector<QLineF> out;
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size(), g.codes.size()}));
    for (qint32 j = 1; j <= g.nbItems && j + 1 < taille; j += 2) {
        const size_t k = size_t(j);
        QPointF a, b;
        if (g.codes[k] == 1 && PointVersPage(g.xs[k], g.ys[k], a) && PointVersPage(g.xs[k + 1], g.ys[k + 1], b))
            out.emplace_back(a, b);
    }
    return out;
}

void FermeTrou(GeometrieCote &g)
{
    const qint32 j = g.trou;
    const size_t taille = std::min({g.xs.size(), g.ys.size(), g.codes.size()});
    if (j < 1 || j + 3 > g.nbItems || size_t(j) + 3 >= taille)
        return;
    const size_t k = size_t(j);
    if (g.codes[k] == 1 && g.codes[k + 2] == 1) {
        // Two pieces of one straight line: the farthest two of their ends.
        size_t bestA = k, bestB = k + 1;
        double best = -1;
        for (size_t p = k; p <= k + 3; ++p)
            for (size_t q = p + 1; q <= k + 3; ++q) {
                const double dist = std::hypot(double(g.xs[p]) - g.xs[q], double(g.ys[p]) - g.ys[q]);
                if (dist > best)
                    best = dist, bestA = p, bestB = q;
            }
        const float ax = g.xs[bestA], ay = g.ys[bestA], bx = g.xs[bestB], by = g.ys[bestB];
        g.xs[k] = ax, g.ys[k] = ay, g.xs[k + 1] = bx, g.ys[k + 1] = by;
        g.codes[k + 2] = g.codes[k + 3] = 0;
    } else if (g.codes[k] == 3 && j + 7 <= g.nbItems && k + 7 < taille && g.codes[k + 4] == 3) {
        // Two arcs about one centre: the first runs on to the second's end.
        g.xs[k + 3] = g.xs[k + 7], g.ys[k + 3] = g.ys[k + 7];
        for (size_t p = k + 4; p <= k + 7; ++p)
            g.codes[p] = 0;
    }
    g.trou = 0;
}

} // namespace drawing
