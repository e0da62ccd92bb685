// Clearance of dimension values on the page; see DimensionClearance.h. The
// overlap test separates the two outlines by an axis (one edge normal of
// either); the cut clips the segment against each box's edges in turn.
// Both look at the outlines in place: the placement tests them for every
// candidate place of a value.
#include "drawing/dimensions/DimensionClearance.h"

#include "drawing/DrawingFit.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/model/DrawingModel.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace drawing {

namespace {

// The corners of an outline without a closing repeat of its first point,
// viewed in place: the tests run for every candidate place of a value and
// copy nothing.
std::span<const QPointF> coins(std::span<const QPointF> p)
{
    if (p.size() > 2 && p.front() == p.back())
        return p.first(p.size() - 1);
    return p;
}

QPointF centre(std::span<const QPointF> p)
{
    QPointF c;
    for (const QPointF &q : p)
        c += q;
    return p.empty() ? c : c / double(p.size());
}

// The unit normal of edge k of an outline (a segment has one); false for
// an edge without length.
bool normale(std::span<const QPointF> p, size_t k, QPointF &n)
{
    const QPointF e = p[(k + 1) % p.size()] - p[k];
    const double l = std::sqrt(e.x() * e.x() + e.y() * e.y());
    if (!(l > 1e-9))
        return false;
    n = QPointF(-e.y() / l, e.x() / l);
    return true;
}

size_t aretes(std::span<const QPointF> p)
{
    return p.size() == 2 ? 1 : p.size();
}

// Whether [alo, ahi] and [blo, bhi] overlap by more than ToleranceContact.
bool intervallesChevauchent(double alo, double ahi, double blo, double bhi)
{
    return !(ahi - blo <= ToleranceContact || bhi - alo <= ToleranceContact);
}

std::pair<double, double> projection(std::span<const QPointF> p, QPointF axe)
{
    double lo = INFINITY, hi = -INFINITY;
    for (const QPointF &q : p) {
        const double v = q.x() * axe.x() + q.y() * axe.y();
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    return {lo, hi};
}

// Whether the two outlines' projections on the axis overlap by more than
// ToleranceContact.
bool chevauchentSur(std::span<const QPointF> a, std::span<const QPointF> b, QPointF axe)
{
    const auto [alo, ahi] = projection(a, axe);
    const auto [blo, bhi] = projection(b, axe);
    return intervallesChevauchent(alo, ahi, blo, bhi);
}

std::span<const QPointF> points(const QPolygonF &p)
{
    return {p.constData(), size_t(p.size())};
}

} // namespace

std::optional<QRectF> RectangleDroit(std::span<const QPointF> p)
{
    if (p.size() != 4)
        return std::nullopt;
    const bool horizontaleDabord =
        p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool verticaleDabord =
        p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (!horizontaleDabord && !verticaleDabord)
        return std::nullopt;
    const QRectF r = QRectF(p[0], p[2]).normalized();
    if (!(r.width() > 1e-9 && r.height() > 1e-9))
        return std::nullopt;
    return r;
}

double EspaceEncre()
{
    return MmParUnite > 0 ? MmParPoint / MmParUnite : 1;
}

void Elargit(std::span<QPointF> contour, double d)
{
    const std::span<QPointF> p =
        contour.size() > 2 && contour.front() == contour.back() ? contour.first(contour.size() - 1) : contour;
    const size_t n = p.size();
    if (n < 3 || !(d > 0))
        return;
    const QPointF c = centre(p);
    // Each edge's outward normal, then each corner moved so that both its
    // edges stand d further out. On the stack for a box (a note that gives
    // way is widened at every place it tries).
    constexpr size_t Pile = 8;
    std::array<QPointF, 2 * Pile> pile{};
    std::vector<QPointF> tas(n > Pile ? 2 * n : 0);
    const std::span<QPointF> place = n > Pile ? std::span<QPointF>(tas) : std::span<QPointF>(pile).first(2 * n);
    const std::span<QPointF> normales = place.first(n), out = place.last(n);
    for (size_t k = 0; k < n; ++k) {
        QPointF m;
        if (normale(p, k, m)) {
            const QPointF milieu = (p[k] + p[(k + 1) % n]) / 2 - c;
            normales[k] = milieu.x() * m.x() + milieu.y() * m.y() < 0 ? -m : m;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        const QPointF a = normales[(k + n - 1) % n], b = normales[k];
        const double cosinus = a.x() * b.x() + a.y() * b.y();
        out[k] = p[k] + (cosinus > -0.5 ? (a + b) * (d / (1 + cosinus)) : (a + b) * d);
    }
    std::copy(out.begin(), out.end(), p.begin());
    if (p.size() < contour.size())
        contour.back() = contour.front();
}

QPolygonF Elargi(QPolygonF contour, double d)
{
    Elargit(std::span<QPointF>(contour.data(), size_t(contour.size())), d);
    return contour;
}

ContourConvexe::ContourConvexe(std::span<const QPointF> contour)
    : coins_(coins(contour)), droit_(RectangleDroit(coins_))
{}

void ContourConvexe::prepare() const
{
    if (prepare_)
        return;
    prepare_ = true;
    const size_t n = aretes(coins_);
    if (n > aretes_.size()) {
        plus_.resize(n);
        vue_ = plus_;
    }
    if (droit_) {
        // An upright rectangle's edge normals are the axes: each edge's
        // outward one by the side it stands on, without a square root (the
        // general way below gives the same unit vectors exactly).
        for (size_t k = 0; k < n; ++k) {
            const QPointF q = coins_[k], r = coins_[(k + 1) % n];
            const QPointF normal = q.y() == r.y() ? QPointF(0, q.y() <= droit_->top() ? -1 : 1)
                                                  : QPointF(q.x() <= droit_->left() ? -1 : 1, 0);
            vue_[nAretes_++] = {q.x(), q.y(), normal.x(), normal.y()};
        }
        return;
    }
    const QPointF c = centre(coins_);
    for (size_t k = 0; k < n; ++k) {
        const QPointF q = coins_[k];
        QPointF normal;
        if (!normale(coins_, k, normal))
            continue;
        if ((c - q).x() * normal.x() + (c - q).y() * normal.y() > 0)
            normal = -normal; // outwards
        vue_[nAretes_++] = {q.x(), q.y(), normal.x(), normal.y()};
    }
}

bool ContourConvexe::chevauche(std::span<const QPointF> autre) const
{
    return chevauche(ContourConvexe(autre));
}

bool ContourConvexe::chevauche(const ContourConvexe &autre) const
{
    if (coins_.size() < 2 || autre.coins_.size() < 2)
        return false;
    if (droit_ && autre.droit_)
        return intervallesChevauchent(droit_->left(), droit_->right(), autre.droit_->left(), autre.droit_->right()) &&
               intervallesChevauchent(droit_->top(), droit_->bottom(), autre.droit_->top(), autre.droit_->bottom());
    // Separated along one edge normal of either.
    prepare();
    for (size_t k = 0; k < nAretes_; ++k)
        if (!chevauchentSur(coins_, autre.coins_, QPointF(vue_[k].nx, vue_[k].ny)))
            return false;
    autre.prepare();
    for (size_t k = 0; k < autre.nAretes_; ++k)
        if (!chevauchentSur(coins_, autre.coins_, QPointF(autre.vue_[k].nx, autre.vue_[k].ny)))
            return false;
    return nAretes_ > 0 || autre.nAretes_ > 0;
}

bool ContourConvexe::dedans(QPointF a, QPointF b, double &t0, double &t1) const
{
    if (coins_.size() < 3)
        return false;
    prepare();
    const QPointF d = b - a;
    t0 = 0, t1 = 1;
    for (size_t k = 0; k < nAretes_; ++k) {
        const QPointF q(vue_[k].qx, vue_[k].qy), n(vue_[k].nx, vue_[k].ny);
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

bool ContourConvexe::estTraversePar(const QLineF &l) const
{
    double t0 = 0, t1 = 0;
    return dedans(l.p1(), l.p2(), t0, t1);
}

bool ContoursSeChevauchent(std::span<const QPointF> a, std::span<const QPointF> b)
{
    return ContourConvexe(a).chevauche(b);
}

bool ContoursSeChevauchent(const QPolygonF &a, const QPolygonF &b)
{
    return ContoursSeChevauchent(points(a), points(b));
}

bool TraitTraverse(const QLineF &l, std::span<const QPointF> boite)
{
    return ContourConvexe(boite).estTraversePar(l);
}

bool TraitTraverse(const QLineF &l, const QPolygonF &boite)
{
    return TraitTraverse(l, points(boite));
}

std::vector<QLineF> TraitHorsBoites(const QLineF &l, const std::vector<QPolygonF> &boites)
{
    // Pieces as ranges of t along the segment.
    std::vector<std::pair<double, double>> morceaux{{0, 1}};
    for (const QPolygonF &boite : boites) {
        double t0 = 0, t1 = 0;
        if (!ContourConvexe(points(boite)).dedans(l.p1(), l.p2(), t0, t1))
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

std::optional<QLineF> TraitAvantBoite(const QLineF &l, const ContourConvexe &boite)
{
    double t0 = 0, t1 = 0;
    if (!boite.dedans(l.p1(), l.p2(), t0, t1))
        return l;
    if (t0 > 0)
        return QLineF(l.pointAt(0), l.pointAt(t0));
    return std::nullopt;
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

qint32 EpauleRenvoi(const GeometrieCote &g)
{
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size(), g.codes.size()}));
    qint32 symboles = 0, derniere = 0;
    bool arcs = false, ligneApres = false;
    for (qint32 j = 1; j <= g.nbItems && j < taille; j += 2) {
        const qint32 code = g.codes[size_t(j)];
        symboles += code == 2 ? 1 : 0;
        arcs = arcs || code == 3;
        ligneApres = ligneApres || (code == 1 && symboles > 0);
        if (code == 1 && j + 1 < taille && j >= std::max(g.finRappels, 1))
            derniere = j;
    }
    if (arcs || (symboles == 2 && ligneApres))
        return 0;
    return derniere;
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
