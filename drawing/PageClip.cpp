// Clipping to the drawing's box; see PageClip.h.
#include "drawing/PageClip.h"

#include <cmath>

namespace drawing {

// A NaN coordinate fails these comparisons, so such a point counts as outside and ClipPolyligne
// passes its segment on to ClipSegment, which rejects it.
bool DansCadre(const QRectF &cadre, QPointF p)
{
    return p.x() >= cadre.left() && p.x() <= cadre.right() && p.y() >= cadre.top() && p.y() <= cadre.bottom();
}

// Liang-Barsky: the segment's parameter range that stays on the inner side of
// each of the four edges.
bool ClipSegment(const QRectF &cadre, QLineF &segment)
{
    const double x0 = segment.x1(), y0 = segment.y1();
    const double dx = segment.dx(), dy = segment.dy();
    // Infinite or NaN values would spoil the divisions below, and a rectangle without width or
    // height has no inside; `segment` is left as it was on every false return.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy) || cadre.isEmpty())
        return false;
    double t0 = 0, t1 = 1;
    // The point at parameter t is inside edge k while t * p[k] <= q[k], in the order left, right,
    // top, bottom. For a box from x = 0 to 10 and a segment from x = -5 to 15, the left edge gives
    // t = -5 / -20 = 0.25 and the right edge 15 / 20 = 0.75, so x = 0 to 10 remains.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - cadre.left(), cadre.right() - x0, y0 - cadre.top(), cadre.bottom() - y0};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: there is no crossing to divide for, and the segment lies wholly
        // on one side of it.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p[k] means the segment enters across this edge and can only raise t0; a
        // positive one means it leaves and can only lower t1.
        if (p[k] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    segment = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
    return true;
}

QList<QPolygonF> ClipPolyligne(const QRectF &cadre, const QPolygonF &points)
{
    QList<QPolygonF> parts;
    QPolygonF courant;
    for (qsizetype k = 1; k < points.size(); ++k) {
        QLineF s(points.at(k - 1), points.at(k));
        // A segment with both ends inside skips the clipping, so its points reach the result
        // without rounding.
        const bool entier = DansCadre(cadre, s.p1()) && DansCadre(cadre, s.p2());
        if (!entier && !ClipSegment(cadre, s)) {
            if (courant.size() >= 2)
                parts.append(courant);
            courant.clear();
            continue;
        }
        // When the clipped start is not where the current part ended, the line has re-entered the
        // box and a new part begins there.
        if (courant.isEmpty() || courant.last() != s.p1()) {
            if (courant.size() >= 2)
                parts.append(courant);
            courant = QPolygonF{s.p1()};
        }
        courant.append(s.p2());
        // The end was cut off, so the line leaves the box here and the part is complete.
        if (!entier && s.p2() != points.at(k)) {
            parts.append(courant);
            courant.clear();
        }
    }
    if (courant.size() >= 2)
        parts.append(courant);
    return parts;
}

// Sutherland-Hodgman against the four edges in turn.
QPolygonF ClipPolygone(const QRectF &cadre, const QPolygonF &points)
{
    // One vertex that is not finite drops the whole polygon; one lying wholly inside is returned
    // unchanged.
    bool dedans = true;
    for (const QPointF &p : points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
        else if (!DansCadre(cadre, p))
            dedans = false;
    if (dedans)
        return points;
    QPolygonF sortie = points;
    for (int bord = 0; bord < 4 && !sortie.isEmpty(); ++bord) {
        auto interieur = [&](QPointF p) {
            switch (bord) {
            case 0:
                return p.x() >= cadre.left();
            case 1:
                return p.x() <= cadre.right();
            case 2:
                return p.y() >= cadre.top();
            default:
                return p.y() <= cadre.bottom();
            }
        };
        // Called only for a and b on opposite sides of the edge, so the divisor is not zero.
        auto coupe = [&](QPointF a, QPointF b) {
            double t = 0;
            switch (bord) {
            case 0:
                t = (cadre.left() - a.x()) / (b.x() - a.x());
                break;
            case 1:
                t = (cadre.right() - a.x()) / (b.x() - a.x());
                break;
            case 2:
                t = (cadre.top() - a.y()) / (b.y() - a.y());
                break;
            default:
                t = (cadre.bottom() - a.y()) / (b.y() - a.y());
                break;
            }
            return a + t * (b - a);
        };
        const QPolygonF entree = sortie;
        sortie.clear();
        for (qsizetype k = 0; k < entree.size(); ++k) {
            // For k = 0 the predecessor is the last point, which cuts the closing edge too without
            // the first point being repeated.
            const QPointF a = entree.at((k + entree.size() - 1) % entree.size()), b = entree.at(k);
            if (interieur(b)) {
                if (!interieur(a))
                    sortie.append(coupe(a, b));
                sortie.append(b);
            } else if (interieur(a)) {
                sortie.append(coupe(a, b));
            }
        }
    }
    return sortie;
}

} // namespace drawing
