// Placing dimension values on the page; see DimensionValuePlacement.h. The
// obstacles are gathered once a drawing. A value is first read where it was
// built, against plain lists of the obstacles' boxes; only when one must
// move are the obstacles bucketed into a grid, so that each of its candidate
// places tests only those near it. A candidate is four corners on the stack:
// trying one allocates nothing.
#include "drawing/dimensions/DimensionValuePlacement.h"

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingExtents.h"
#include "drawing/DrawingFit.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/TextFont.h"
#include "drawing/dimensions/DimensionClearance.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>

namespace drawing {

namespace {

struct Symbole {
    QPolygonF contour;
    QRectF cadre;
    qint32 cote = 0; // the dimension it ends
    // Its outline made ready for the tests, once the list is whole (it
    // views `contour`, which no copy of the list changes).
    std::shared_ptr<const ContourConvexe> pret;
};

// A line no value may stand on: the item's lines and arcs, cut-mark lines,
// leaders, and the lines and arcs of every shown dimension (arcs as chords).
// Only a dimension's own value may stand on its dimension line or arc, which
// the renderer then cuts at the value's edges. A dimension's line or arc is
// also held whole, its gap closed (`trou`): no other value may stand in that
// gap, which the line closes when its own value moves away, and where a
// value reads as that dimension's in any case.
enum class Genre { Geometrie, Coupe, Renvoi, Cote };
struct Trait {
    QLineF l;
    QRectF cadre;
    Genre genre = Genre::Geometrie;
    qint32 cote = 0;       // the dimension that draws it (Genre::Cote)
    bool coupable = false; // a line of that dimension other than an extension line
    bool trou = false;     // its line or arc whole, over the gap left for its value
};

// A dimension's line (or arc) as it measures, its gap closed: each value
// must stand nearer its own than any other. A value stands beside it without
// a leader, or on its continuation: for a straight line between two end
// symbols past a symbol (where a value is built beside an extension line),
// for a leader's lines a line height past their ends (where its text is
// built); `symbole` is that symbol's length on the page.
struct LigneCote {
    std::vector<QLineF> segments;
    bool entreSymboles = false, arc = false;
    double symbole = 0;
    QRectF cadre;
    std::optional<QLineF> epaule; // a leader's shoulder (EpauleRenvoi)
};

struct Entourage {
    std::vector<Symbole> symboles;
    std::vector<Trait> traits;
    // By dimension, in the drawing's order (each dimension once).
    std::vector<std::pair<qint32, LigneCote>> lignes;
    std::vector<std::pair<qint32, std::vector<QPointF>>> autresPlaces;
    std::optional<QPolygonF> dessin; // the geometry's extents
    double demiPlume = 0;            // half the widest pen a shown dimension is drawn with
    double ecart = 0;                // the clear space values keep: EspaceEncre and demiPlume
    size_t lignesArticle = 0;        // the item's lines and arcs but hatch lines, first of its lines in `traits`
    // The drawing's separate parts, a box each: the item, and each profile
    // section or detail drawn apart from it (see parties). Worked out for
    // the first value that must move.
    std::optional<std::vector<QRectF>> parties;

    const LigneCote *ligne(qint32 element) const
    {
        const auto i = std::lower_bound(lignes.begin(), lignes.end(), element,
                                        [](const auto &l, qint32 e) { return l.first < e; });
        return i != lignes.end() && i->first == element ? &i->second : nullptr;
    }
    const std::vector<QPointF> *autres(qint32 element) const
    {
        for (const auto &[e, places] : autresPlaces)
            if (e == element)
                return &places;
        return nullptr;
    }
};

QRectF cadreDe(const QLineF &l)
{
    return QRectF(l.p1(), l.p2()).normalized();
}

// The drawing's separate parts: boxes round groups of lines that meet or
// come within a unit. One box round everything would take in the gap
// between an item and the sections drawn below it, and a value built in
// that gap, counted inside, could move into the item, where it reads as one
// of the item's own sizes.
std::vector<QRectF> parties(const std::vector<Trait> &traits)
{
    // Kept as boxes that never meet: a line's box joins every part it
    // meets, and a part that grew joins every other it then meets.
    const auto serencontrent = [](const QRectF &a, const QRectF &b) {
        return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
    };
    std::vector<QRectF> out;
    for (const Trait &t : traits) {
        if (t.genre != Genre::Geometrie)
            continue;
        QRectF boite = t.cadre.adjusted(-0.5, -0.5, 0.5, 0.5);
        for (bool joint = true; joint;) {
            joint = false;
            for (std::size_t k = 0; k < out.size(); ++k)
                if (serencontrent(out[k], boite)) {
                    boite |= out[k];
                    out[k] = out.back();
                    out.pop_back();
                    joint = true;
                    break;
                }
        }
        out.push_back(boite);
    }
    return out;
}

void ajouteTrait(std::vector<QLineF> &traits, float x1, float y1, float x2, float y2)
{
    QPointF a, b;
    if (PointVersPage(x1, y1, a) && PointVersPage(x2, y2, b))
        traits.emplace_back(a, b);
}

// An arc of centre c from s counterclockwise to its end (a whole circle when
// the end is s), as chords that stay within two page units of it.
void ajouteArc(std::vector<QLineF> &traits, PointDessin c, PointDessin s, PointDessin fin)
{
    const double r = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const double a1 = calculangDessin(s.x, c.x, s.y, c.y);
    double a2 = calculangDessin(fin.x, c.x, fin.y, c.y);
    if (a2 <= a1)
        a2 += DeuxPi;
    const double rPage = r * EchelleCourante / MmParUnite;
    if (!std::isfinite(r) || !std::isfinite(a1) || !std::isfinite(a2) || !std::isfinite(rPage))
        return;
    const double pas = rPage > 2 ? 2 * std::acos(1 - 2 / rPage) : PiDessin / 4;
    const double voulus = std::ceil((a2 - a1) / std::max(pas, DeuxPi / 256));
    const int n = !(voulus > 1) ? 1 : int(voulus);
    for (int k = 0; k < n; ++k) {
        const double u = a1 + (a2 - a1) * k / n, v = a1 + (a2 - a1) * (k + 1) / n;
        ajouteTrait(traits, float(c.x + r * std::cos(u)), float(c.y + r * std::sin(u)), float(c.x + r * std::cos(v)),
                    float(c.y + r * std::sin(v)));
    }
}

// The lines (code 1) and arcs (code 3, as chords) of a built geometry, from
// item `depuis` to item `jusqua`, each with the item it comes from.
void traitsGeometrie(const GeometrieCote &g, std::vector<std::pair<QLineF, qint32>> &out, qint32 depuis = 1,
                     qint32 jusqua = std::numeric_limits<qint32>::max())
{
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size(), g.codes.size()}));
    for (qint32 j = 1; j <= g.nbItems && j <= jusqua && j + 1 < taille; j += 2) {
        if (j < depuis)
            continue;
        const size_t k = size_t(j);
        std::vector<QLineF> lignes;
        if (g.codes[k] == 1)
            ajouteTrait(lignes, g.xs[k], g.ys[k], g.xs[k + 1], g.ys[k + 1]);
        else if (g.codes[k] == 3 && j + 3 < taille)
            ajouteArc(lignes, {g.xs[k], g.ys[k]}, {g.xs[k + 1], g.ys[k + 1]}, {g.xs[k + 3], g.ys[k + 3]});
        for (const QLineF &l : lignes)
            out.emplace_back(l, j);
    }
}

// A dimension's line: its arcs, or the span between its two end symbols, or
// else (a leader's lines) every line that is not an extension line.
LigneCote ligneCote(GeometrieCote g, double symbole)
{
    FermeTrou(g);
    LigneCote out;
    std::vector<QPointF> bouts;
    bool arcs = false, ligneApres = false;
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size(), g.codes.size()}));
    for (qint32 j = 1; j <= g.nbItems && j < taille; j += 2) {
        const qint32 code = g.codes[size_t(j)];
        QPointF p;
        if (code == 2 && PointVersPage(g.xs[size_t(j)], g.ys[size_t(j)], p))
            bouts.push_back(p);
        arcs = arcs || code == 3;
        ligneApres = ligneApres || (code == 1 && !bouts.empty());
    }
    if (const qint32 j = EpauleRenvoi(g); j > 0) {
        QPointF a, b;
        if (PointVersPage(g.xs[size_t(j)], g.ys[size_t(j)], a) &&
            PointVersPage(g.xs[size_t(j) + 1], g.ys[size_t(j) + 1], b))
            out.epaule = QLineF(a, b);
    }
    if (!arcs && bouts.size() == 2 && ligneApres && bouts[0] != bouts[1]) {
        out.segments = {QLineF(bouts[0], bouts[1])};
        out.entreSymboles = true;
        out.symbole = symbole;
    } else {
        out.arc = arcs;
        std::vector<std::pair<QLineF, qint32>> traits;
        traitsGeometrie(g, traits, std::max(g.finRappels, 1));
        for (const auto &[l, j] : traits)
            out.segments.push_back(l);
    }
    for (const QLineF &l : out.segments)
        out.cadre = out.cadre.isNull() ? cadreDe(l) : out.cadre.united(cadreDe(l));
    return out;
}

Entourage entourage(GeometriesCotes &geometries)
{
    auto cote = geometries.begin();
    Entourage e;
    // The item's lines and arcs, then its hatch lines (which fill a profile
    // and do not part one opening from the next as a mullion does).
    std::vector<QLineF> geometrie, hachures;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire p = TablePrimaires[i];
        if (!EstCalqueVisible(p.Calque))
            continue;
        switch (p.Nature) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 22:
        case 32:
        case 42:
            ajouteTrait(p.Nature == 22 ? hachures : geometrie, p.X1, p.Y1, p.X2, p.Y2);
            continue;
        case 5:
        case 6:
            ajouteArc(geometrie, {p.X1, p.Y1}, {p.X2, p.Y2}, {p.X2, p.Y2});
            continue;
        case 7:
        case 8:
        case 9:
        case 33:
        case 43:
            if (i + 1 <= TablePrimaires.count) {
                const Primaire f = TablePrimaires[i + 1];
                ajouteArc(geometrie, {p.X1, p.Y1}, {p.X2, p.Y2}, {f.X2, f.Y2});
            }
            ++i; // the arc's end row
            continue;
        default:
            break;
        }
        GeometrieCote g;
        // A dimension's geometry as its value was built (in the drawing's order).
        while (cote != geometries.end() && cote->first < i)
            ++cote;
        const bool tracee = cote != geometries.end() && cote->first == i;
        if (tracee)
            g = std::move(cote->second);
        if (p.Nature == 21 && tracee && TableTextes.contains(p.Lien) && TableCotes.contains(p.DebutChaine)) {
            const CoteDessin &cote = TableCotes[p.DebutChaine];
            e.demiPlume = std::max(e.demiPlume, LargeurPlumePage(p) / 2);
            for (const QPolygonF &c : SymbolesPage(g, cote))
                e.symboles.push_back({c, c.boundingRect(), i, nullptr});
            std::vector<std::pair<QLineF, qint32>> traits;
            traitsGeometrie(g, traits);
            for (const auto &[l, j] : traits)
                e.traits.push_back({l, cadreDe(l), Genre::Cote, i, j >= g.finRappels});
            if (const qint32 trou = g.trou; trou > 0) {
                GeometrieCote entiere = g;
                FermeTrou(entiere);
                std::vector<std::pair<QLineF, qint32>> pleins;
                traitsGeometrie(entiere, pleins, trou, trou);
                for (const auto &[l, j] : pleins)
                    e.traits.push_back({l, cadreDe(l), Genre::Cote, i, true, true});
            }
            const size_t k = size_t(g.nbItems) + 1;
            QPointF bati;
            if (!g.autresPlaces.empty() && k < g.xs.size() && k < g.ys.size() &&
                PointVersPage(g.xs[k], g.ys[k], bati)) {
                std::vector<QPointF> autres;
                for (const PointDessin &autre : g.autresPlaces) {
                    QPointF q;
                    if (PointVersPage(autre.x, autre.y, q))
                        autres.push_back(q - bati);
                }
                e.autresPlaces.emplace_back(i, std::move(autres));
            }
            e.lignes.emplace_back(i, ligneCote(std::move(g), std::abs(double(cote.TailleSymbole)) / MmParUnite));
        } else if (p.Nature == 55) {
            if (TraceMemSybCoupeElev(i, g))
                for (const QLineF &l : TraitsPage(g))
                    e.traits.push_back({l, cadreDe(l), Genre::Coupe});
            ++i; // the mark's second row
        }
    }
    e.lignesArticle = geometrie.size();
    geometrie.insert(geometrie.end(), hachures.begin(), hachures.end());
    for (const QLineF &l : geometrie)
        e.traits.push_back({l, cadreDe(l), Genre::Geometrie});
    for (Symbole &s : e.symboles)
        s.pret = std::make_shared<const ContourConvexe>(
            std::span<const QPointF>(s.contour.constData(), size_t(s.contour.size())));
    e.ecart = EspaceEncre() + e.demiPlume;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    QPointF a, b;
    if (CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage) && PointVersPage(xmin, ymin, a) &&
        PointVersPage(xmax, ymax, b))
        e.dessin = QPolygonF(QRectF(a, b).normalized());
    return e;
}

// A value's box: its four corners, from its upper left one along its
// baseline, then down.
using Coins = std::array<QPointF, 4>;

Coins coinsDe(const QPolygonF &p)
{
    return {p.at(0), p.at(1), p.at(2), p.at(3)};
}

Coins decale(const Coins &c, QPointF d)
{
    return {c[0] + d, c[1] + d, c[2] + d, c[3] + d};
}

QRectF cadreDe(const Coins &c)
{
    double x0 = c[0].x(), x1 = x0, y0 = c[0].y(), y1 = y0;
    for (const QPointF &p : c) {
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

std::span<const QPointF> points(const QPolygonF &p)
{
    return {p.constData(), size_t(p.size())};
}

Coins coinsDe(const QRectF &r)
{
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// Whether outline `contour` overlaps a part of the drawing.
bool surLeDessin(const Entourage &e, std::span<const QPointF> contour)
{
    if (!e.parties || e.parties->empty())
        return false;
    double gauche = INFINITY, droite = -INFINITY, haut = INFINITY, bas = -INFINITY;
    for (const QPointF &q : contour) {
        gauche = std::min(gauche, q.x()), droite = std::max(droite, q.x());
        haut = std::min(haut, q.y()), bas = std::max(bas, q.y());
    }
    for (const QRectF &partie : *e.parties)
        if (partie.left() <= droite && gauche <= partie.right() && partie.top() <= bas && haut <= partie.bottom() &&
            ContoursSeChevauchent(contour, coinsDe(partie)))
            return true;
    return false;
}

// Whether two upright rectangles share some area (QRectF::intersects, here
// for the rectangles the placement builds, which are never turned inside
// out, and inline: it runs for every obstacle near every candidate).
bool seRencontrent(const QRectF &a, const QRectF &b)
{
    return a.width() > 0 && a.height() > 0 && b.width() > 0 && b.height() > 0 && a.left() < b.right() &&
           b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Whether two dimensions' straight lines run across each other (neither
// along the other nor an arc).
bool lignesEnTravers(const LigneCote *a, const LigneCote *b)
{
    if (!a || !b || a->arc || b->arc || a->segments.empty() || b->segments.empty())
        return false;
    const QLineF &u = a->segments.front(), &v = b->segments.front();
    const double longueurs = u.length() * v.length();
    return longueurs > 0 && std::abs(u.dx() * v.dy() - u.dy() * v.dx()) > 0.1 * longueurs;
}

// The height of a value's box on the page (across its baseline), and its width.
double hauteurBoite(const QPolygonF &boite)
{
    return boite.size() >= 4 ? QLineF(boite.at(0), boite.at(3)).length() : 0;
}
double largeur(const TexteImprime &t)
{
    if (t.boite.size() < 2)
        return 0;
    return QLineF(t.boite.at(0), t.boite.at(1)).length();
}

double produit(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The point of segment ab nearest p.
QPointF projete(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double l2 = produit(d, d);
    const double t = l2 > 0 ? std::clamp(produit(p - a, d) / l2, 0.0, 1.0) : 0;
    return a + d * t;
}

double carre(QPointF v)
{
    return produit(v, v);
}

double norme(QPointF v)
{
    return std::sqrt(carre(v));
}

// Whether segments ab and cd cross or touch.
bool seCoupent(QPointF a, QPointF b, QPointF c, QPointF d)
{
    auto cote = [](QPointF o, QPointF p, QPointF q) {
        const double v = (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    const int d1 = cote(c, d, a), d2 = cote(c, d, b), d3 = cote(a, b, c), d4 = cote(a, b, d);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    auto sur = [](QPointF o, QPointF p, QPointF q) {
        return std::min(o.x(), p.x()) <= q.x() && q.x() <= std::max(o.x(), p.x()) && std::min(o.y(), p.y()) <= q.y() &&
               q.y() <= std::max(o.y(), p.y());
    };
    return (d1 == 0 && sur(c, d, a)) || (d2 == 0 && sur(c, d, b)) || (d3 == 0 && sur(a, b, c)) ||
           (d4 == 0 && sur(a, b, d));
}

// Whether p lies inside the outline (crossings of a ray to the right; a
// point on an edge is found by the edge tests of the callers).
bool dansContour(QPointF p, std::span<const QPointF> boite)
{
    bool dedans = false;
    const size_t n = boite.size();
    for (size_t k = 0, j = n - 1; k < n; j = k++) {
        const QPointF a = boite[k], b = boite[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            dedans = !dedans;
    }
    return dedans;
}

// How far apart two upright boxes lie along each axis (0 along an axis where
// their extents overlap).
QPointF ecarts(const QRectF &a, const QRectF &b)
{
    return {std::max({0.0, b.left() - a.right(), a.left() - b.right()}),
            std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()})};
}

// The distance from a value's box (its corners) to segment l: 0 when they
// touch or cross.
double distanceBoite(std::span<const QPointF> boite, const QLineF &l)
{
    // An upright box and a level or upright segment (most values and
    // dimension lines): the gaps between their extents along each axis.
    if (l.p1().x() == l.p2().x() || l.p1().y() == l.p2().y())
        if (const std::optional<QRectF> r = RectangleDroit(boite)) {
            const QPointF e = ecarts(*r, cadreDe(l));
            if (std::isfinite(e.x()) && std::isfinite(e.y()))
                return std::sqrt(e.x() * e.x() + e.y() * e.y());
        }
    const size_t n = boite.size();
    if (n >= 3 && dansContour(l.p1(), boite))
        return 0;
    double d2 = INFINITY;
    for (size_t k = 0; k < n; ++k) {
        const QPointF a = boite[k], b = boite[(k + 1) % n];
        if (seCoupent(a, b, l.p1(), l.p2()))
            return 0;
        d2 = std::min({d2, carre(a - projete(a, l.p1(), l.p2())), carre(l.p1() - projete(l.p1(), a, b)),
                       carre(l.p2() - projete(l.p2(), a, b))});
    }
    return std::sqrt(d2);
}

// The point of the box's edges nearest p.
QPointF auBord(QPointF p, const Coins &boite)
{
    QPointF bout;
    double plusPres = INFINITY;
    for (size_t k = 0; k < boite.size(); ++k) {
        const QPointF q = projete(p, boite[k], boite[(k + 1) % boite.size()]);
        if (carre(q - p) < plusPres)
            plusPres = carre(q - p), bout = q;
    }
    return bout;
}

// Whether a leader's shoulder is a level leg (a note's), which its text
// takes with it when it moves.
bool jambeNiveau(const std::optional<QLineF> &epaule)
{
    return epaule && std::abs(epaule->dy()) <= ToleranceContact && std::abs(epaule->dx()) > ToleranceContact;
}

// Whether two upright rectangles lie further than `d` apart.
bool cadresEloignes(const QRectF &a, const QRectF &b, double d)
{
    const QPointF e = ecarts(a, b);
    return e.x() > d || e.y() > d || e.x() * e.x() + e.y() * e.y() > d * d;
}

// A range of cells of a grid.
struct Plage {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Items bucketed by the cells of a grid over a zone: a box meets only the
// items of the cells it covers, each once. What lies beyond the zone falls
// in its border cells. Each item keeps the box it was
// added with, which the callers test first. A cell is a chain through one
// array, so that building a grid allocates only as it grows.
template <typename T> class Grille
{
public:
    // Cells of side `cote` at least, and about 1024 of them at most; one
    // cell (a plain list) for a side of the zone's size.
    Grille(const QRectF &zone, double cote)
        : zone_(zone), cote_(std::max({cote, 1.0, std::sqrt(zone.width() * zone.height() / 1024)}))
    {
        nx_ = std::clamp(int(std::ceil(zone.width() / cote_)), 1, 1024);
        ny_ = std::clamp(int(std::ceil(zone.height() / cote_)), 1, 1024);
        tetes_.assign(size_t(nx_) * size_t(ny_), -1);
    }
    void ajoute(const T *item, const QRectF &cadre)
    {
        const int k = int(items_.size());
        items_.push_back({item, cadre, 0});
        const Plage p = plage(cadre);
        for (int y = p.y0; y <= p.y1; ++y)
            for (int x = p.x0; x <= p.x1; ++x) {
                int &tete = tetes_[size_t(y) * size_t(nx_) + size_t(x)];
                liens_.push_back({k, tete});
                tete = int(liens_.size()) - 1;
            }
    }
    // The cells a box covers (with a margin of two units); grids of one zone
    // and side share them.
    Plage plage(const QRectF &r) const
    {
        auto index = [&](double v, double debut, int n) {
            const double c = (v - debut) / cote_;
            return !(c > 0) ? 0 : c >= n - 1 ? n - 1 : int(c);
        };
        return {index(r.left() - 2, zone_.left(), nx_), index(r.top() - 2, zone_.top(), ny_),
                index(r.right() + 2, zone_.left(), nx_), index(r.bottom() + 2, zone_.top(), ny_)};
    }
    void reserve(size_t n)
    {
        items_.reserve(n);
        liens_.reserve(2 * n);
    }
    // Calls f(item, its box) for each item in the cells of `p` whose box
    // meets `filtre` (seRencontrent) until it returns false; false then.
    // The callers test every box against a part of `filtre` first: the
    // boxes apart from it are passed over here, where the test costs no
    // call.
    template <typename F> bool chacun(const Plage &p, const QRectF &filtre, F &&f) const
    {
        if (items_.empty() || !(filtre.width() > 0 && filtre.height() > 0))
            return true;
        const double gauche = filtre.left(), droite = filtre.right(), haut = filtre.top(), bas = filtre.bottom();
        const auto rencontre = [&](const QRectF &c) {
            return c.width() > 0 && c.height() > 0 && c.left() < droite && gauche < c.right() && c.top() < bas &&
                   haut < c.bottom();
        };
        if (tetes_.size() == 1) {
            for (const Entree &i : items_)
                if (rencontre(i.cadre) && !f(i.item, i.cadre))
                    return false;
            return true;
        }
        ++tour_;
        for (int y = p.y0; y <= p.y1; ++y)
            for (int x = p.x0; x <= p.x1; ++x)
                for (int l = tetes_[size_t(y) * size_t(nx_) + size_t(x)]; l >= 0; l = liens_[size_t(l)].suivant) {
                    Entree &i = items_[size_t(liens_[size_t(l)].item)];
                    if (i.tour == tour_)
                        continue;
                    i.tour = tour_;
                    if (rencontre(i.cadre) && !f(i.item, i.cadre))
                        return false;
                }
        return true;
    }

private:
    struct Entree {
        const T *item;
        QRectF cadre;
        unsigned tour; // the last query that met it
    };
    struct Lien {
        int item, suivant;
    };
    QRectF zone_;
    double cote_;
    int nx_ = 1, ny_ = 1;
    std::vector<int> tetes_; // each cell's last link, -1 when none
    std::vector<Lien> liens_;
    mutable std::vector<Entree> items_;
    mutable unsigned tour_ = 0;
};

// The obstacles of one drawing, each list with its items' boxes: plain
// lists to read values where they were built, then grids over the page
// (about 32 x 32 cells) once a value must move. Texts and leaders join as
// the values are placed.
struct Voisinage {
    Grille<TexteImprime> textes;
    Grille<Symbole> symboles;
    Grille<Trait> traits;
    Voisinage(const QRectF &zone, double cote) : textes(zone, cote), symboles(zone, cote), traits(zone, cote) {}
    // The cells of a box, in all three grids.
    Plage plage(const QRectF &r) const { return traits.plage(r); }
};

// A box's outline, made ready for the tests when first asked for.
class Prepare
{
public:
    explicit Prepare(const Coins &coins) : coins_(coins) {}
    const ContourConvexe &operator()()
    {
        if (!contour_)
            contour_.emplace(coins_);
        return *contour_;
    }

private:
    const Coins &coins_;
    std::optional<ContourConvexe> contour_;
};

// How a value reads at one place.
struct Lecture {
    bool libre = false;      // clear of every obstacle, and read as its own dimension's
    bool surSaLigne = false; // on its own line, which the renderer cuts
    QLineF renvoi;           // the leader it needs; null when none
    QLineF jambe;            // a leader note's level leg, moved with its text; null when none
    int croisements = 0;     // lines and symbols of the item, cut marks and other dimensions the leader crosses
};

// A value's box as built, the boxes its tests widen it to, and the
// distances its moves are measured in. Every candidate place is the built
// one moved, and the widened boxes move with it: they are worked out once a
// value, not once a candidate.
struct Gabarit {
    Coins bati;
    double marge, pas, renvoiMax;
    // Along its baseline a quarter of its height clear of every text;
    // across, a tenth of its height from a value that moved (where a value
    // was built, its line parts it from the values beside it): [0] along
    // only, [1] across too.
    std::array<Coins, 2> large;
    // The clear space kept from notes and from other dimensions' ink
    // (their lines with half their pen).
    Coins ecartee;
    // A unit and a half further out from its centre: a value that moved
    // keeps a unit clear of every line.
    Coins bord;
    // The upright boxes of bati, large[0], large[1] and ecartee; then,
    // where it was built and where it moved, the box round every box the
    // texts are tested against (lis).
    std::array<QRectF, 6> cadres;
    Gabarit(const TexteImprime &t, double ecart) : bati(coinsDe(t.boite)), ecartee(bati), bord(bati)
    {
        const double h = hauteurBoite(t.boite);
        marge = h / 4;
        pas = std::max(h * 1.1, double(ConfigDessin.sDistCote) / MmParUnite);
        renvoiMax = 4 * pas;
        const QLineF base(bati[0], bati[1]), haut(bati[0], bati[3]);
        const QPointF d = base.length() > 0 ? (base.p2() - base.p1()) * (marge / base.length()) : QPointF();
        for (const bool travers : {false, true}) {
            const QPointF u = haut.length() > 0 && travers ? (haut.p2() - haut.p1()) * 0.1 : QPointF();
            Coins &l = large[travers];
            l = bati;
            l[0] -= d + u, l[3] -= d - u, l[1] += d - u, l[2] += d + u;
        }
        Elargit(ecartee, ecart);
        const QRectF ecarte = cadreDe(ecartee), long_ = cadreDe(large[0]), travers = cadreDe(large[1]);
        // (A thousandth of a unit wider: moved, it still holds the moved
        // boxes whatever the rounding.)
        const auto tous = [](const QRectF &r) { return r.adjusted(-1e-3, -1e-3, 1e-3, 1e-3); };
        cadres = {cadreDe(bati),
                  long_,
                  travers,
                  ecarte,
                  tous(ecarte.united(long_).united(travers)),
                  tous(ecarte.united(travers))};
        const QPointF c = cadres[0].center();
        for (QPointF &q : bord) {
            const QPointF v = q - c;
            const double n = norme(v);
            if (n > 0)
                q += v * (ToleranceContact * 1.5 / n);
        }
    }
};

// The place of value t (its built box moved by `d`): clear of texts (with `marge` along
// the baseline), symbols and lines, outside the drawing when it was built
// outside, and read as its own dimension's. `construit`: a place its
// dimension built for it, which needs no leader. `sansJambe`: a leader
// note's text that found no place with its level leg, read as any other
// leader's value (its shoulder left out).
Lecture lis(const TexteImprime &t, const Gabarit &g, QPointF d, bool horsDessin, const Voisinage &v,
            const Entourage &e, bool construit, bool sansJambe = false)
{
    Lecture r;
    const double marge = g.marge, renvoiMax = g.renvoiMax;
    const Coins boite = decale(g.bati, d);
    const QRectF cadre = g.cadres[0].translated(d);
    const Coins large = decale(g.large[!construit], d), largeDeplacees = construit ? decale(g.large[1], d) : large;
    const QRectF cadreLarge = g.cadres[1 + !construit].translated(d),
                 cadreDeplacees = construit ? g.cadres[2].translated(d) : cadreLarge;
    const Coins ecartee = decale(g.ecartee, d);
    const QRectF cadreEcarte = g.cadres[3].translated(d);
    // Each outline's normals are worked out when an obstacle comes near it.
    Prepare contourLarge(large), contourDeplacees(largeDeplacees), contour(boite), contourEcarte(ecartee);
    const auto cases = v.plage(cadreDeplacees.united(cadreEcarte));
    if (!v.textes.chacun(cases, g.cadres[construit ? 4 : 5].translated(d), [&](const TexteImprime *p, const QRectF &c) {
            if (p->fondBlanc && seRencontrent(c, cadreEcarte) && contourEcarte().chevauche(points(p->boite)))
                return false;
            if (p->deplace && construit)
                return !(seRencontrent(c, cadreDeplacees) && contourDeplacees().chevauche(points(p->boite)));
            return !(seRencontrent(c, cadreLarge) && contourLarge().chevauche(points(p->boite)));
        }))
        return r;
    if (!v.symboles.chacun(cases, cadreEcarte, [&](const Symbole *s, const QRectF &c) {
            if (s->cote != t.element)
                return !(seRencontrent(c, cadreEcarte) && contourEcarte().chevauche(*s->pret));
            return !(seRencontrent(c, cadre) && contour().chevauche(*s->pret));
        }))
        return r;
    // A line may touch the edge of a box its dimension built; one that moved
    // keeps a unit clear of every line, as it does of texts.
    const Coins bord = construit ? boite : decale(g.bord, d);
    Prepare contourBord(bord);
    Prepare &traverse = construit ? contour : contourBord;
    if (!v.traits.chacun(cases, cadreEcarte, [&](const Trait *l, const QRectF &c) {
            // Another dimension's line, arc or leader: a clear space from its
            // ink. Not from its extension lines, which a chain's neighbours
            // share with it: it may rest against them as against its own.
            // (The box kept clear holds the value's own: a line apart
            // from it is apart from both.)
            if (!seRencontrent(c, cadreEcarte))
                return true;
            const bool autre =
                l->cote != t.element && (l->genre == Genre::Renvoi || (l->genre == Genre::Cote && l->coupable));
            if (autre && contourEcarte().estTraversePar(l->l))
                return false;
            if (!seRencontrent(c, cadre) || !traverse().estTraversePar(l->l))
                return true;
            if (l->trou && l->cote == t.element)
                return true; // its own gap
            r.surSaLigne = true;
            return l->cote == t.element && l->coupable;
        })) {
        r.surSaLigne = false;
        return r;
    }
    if (horsDessin && surLeDessin(e, boite))
        return r;
    // A text its leader's lines lead to, or a value in its arc's gap, reads
    // as its own where it was built.
    const LigneCote *sienne = e.ligne(t.element);
    if (!sienne || sienne->segments.empty() || (construit && !sienne->entreSymboles)) {
        r.libre = true;
        return r;
    }
    // Beside its line, or where its dimension built it on the line's
    // continuation (past a symbol as far as a value built there: the symbol
    // and a quarter of the value's height), it must stand nearer that than
    // any other dimension's line, by more than a unit. A value moved along
    // the continuation of a chain's line stands over its neighbours' pieces,
    // or past the chain's end against the last one's symbol, where it reads
    // as theirs: away from its own line, a short leader from its line to its
    // middle says whose it is; the leader crosses no value and no other
    // leader, and the value touches no other dimension's line.
    const double p = sienne->entreSymboles ? (construit ? sienne->symbole + marge + 2 : 0)
                     : sienne->arc         ? 0
                                           : 5 * marge;
    double aSonSupport = INFINITY;
    for (const QLineF &l : sienne->segments) {
        const QPointF d = l.length() > 0 ? (l.p2() - l.p1()) * (p / l.length()) : QPointF();
        aSonSupport = std::min(aSonSupport, distanceBoite(boite, QLineF(l.p1() - d, l.p2() + d)));
    }
    // A leader note's text that moves always takes its level leg and a
    // leader to it (below): beside its first leg alone it would lose it.
    const bool avecJambe = !sansJambe && jambeNiveau(sienne->epaule);
    const bool renvoye = !construit && (avecJambe || aSonSupport > ToleranceContact + 1);
    const double garde = renvoye ? ToleranceContact + 1 : aSonSupport + ToleranceContact;
    for (const auto &[element, autre] : e.lignes) {
        if (element == t.element || cadresEloignes(autre.cadre, cadre, garde))
            continue;
        // A segment whose box lies apart from the value's by more than the
        // distance kept, and a unit for rounding, is no nearer.
        for (const QLineF &l : autre.segments)
            if (!cadresEloignes(cadreDe(l), cadre, garde + 1) && distanceBoite(boite, l) <= garde)
                return r;
    }
    if (renvoye) {
        std::optional<QLineF> dehors, jambe;
        if (sienne->epaule) {
            // A leader note's text: its shoulder, the level leg it was
            // built at the end of, moves with it, and a leader runs from the
            // shoulder's start as built to the moved leg's start, passing
            // by the text.
            const QPointF pied = sienne->epaule->p1();
            if (dansContour(pied, boite) || t.boite.size() != 4)
                return r;
            if (avecJambe && t.boite.size() == 4) {
                jambe = sienne->epaule->translated(boite[0] - t.boite.at(0));
                dehors = QLineF(pied, jambe->p1());
            } else {
                // Any other shoulder is left out: to the nearest edge or
                // corner of its box, stopped short of it.
                dehors = QLineF(pied, auBord(pied, boite));
                dehors->setLength(std::max(0.0, dehors->length() - 2 * ToleranceContact));
            }
            if (!(dehors->length() <= renvoiMax + sienne->epaule->length()) || contour().estTraversePar(*dehors))
                return r;
        } else {
            // Its foot on the middle half of the line, away from the extension
            // lines a neighbour in a chain shares.
            const QPointF centre = cadre.center();
            QPointF pied;
            QLineF appui;
            double plusPres = INFINITY;
            for (const QLineF &l : sienne->segments) {
                const QPointF quart = (l.p2() - l.p1()) / 4;
                const QPointF q = projete(centre, l.p1() + quart, l.p2() - quart);
                if (carre(q - centre) < plusPres)
                    plusPres = carre(q - centre), pied = q, appui = l;
            }
            dehors = TraitAvantBoite(QLineF(pied, centre), contour());
            if (!dehors || !(dehors->length() <= renvoiMax))
                return r;
            // It leaves its line across it: one along the line would be
            // drawn over it and its neighbours' in a chain, unseen, and the
            // value would stand in line with them as if it were theirs.
            const double longueurs = dehors->length() * appui.length();
            if (longueurs > 0 && std::abs(dehors->dx() * appui.dy() - dehors->dy() * appui.dx()) <= 0.1 * longueurs)
                return r;
            // Stopped short of the box, so that it touches none of its letters.
            dehors->setLength(std::max(0.0, dehors->length() - 2 * ToleranceContact));
        }
        // Against the boxes the grids hold, which have room round them: a
        // level or upright line's own box is empty, and meets nothing.
        // It may cross the lines and symbols of dimensions along its own
        // (a chain's neighbours), at a cost, but not those of a dimension
        // running across it, beside which it would read as that one's.
        const auto enTravers = [&](qint32 cote) { return cote != 0 && lignesEnTravers(sienne, e.ligne(cote)); };
        // A text's box widened by the clear space, on the stack.
        const auto ecartee = [&](const QPolygonF &boite) {
            Coins c = coinsDe(boite);
            Elargit(c, e.ecart);
            return c;
        };
        const auto passe = [&](const QLineF &renvoi) {
            const QRectF cadreRenvoi = cadreDe(renvoi).adjusted(-1, -1, 1, 1);
            const QRectF cadreRenvoiEcarte = cadreRenvoi.adjusted(-e.ecart, -e.ecart, e.ecart, e.ecart);
            const auto casesRenvoi = v.plage(cadreRenvoiEcarte);
            // The other values keep their clear space from it as from any
            // dimension's ink.
            return v.textes.chacun(casesRenvoi, cadreRenvoiEcarte, [&](const TexteImprime *p, const QRectF &c) {
                return !(seRencontrent(c, cadreRenvoiEcarte) &&
                         (p->boite.size() == 4 ? TraitTraverse(renvoi, ecartee(p->boite))
                                               : TraitTraverse(renvoi, points(p->boite))));
            }) && v.symboles.chacun(casesRenvoi, cadreRenvoi, [&](const Symbole *s, const QRectF &c) {
                if (s->cote == t.element || !seRencontrent(c, cadreRenvoi) ||
                    !s->pret->estTraversePar(renvoi))
                    return true;
                ++r.croisements;
                return !enTravers(s->cote);
            }) && v.traits.chacun(casesRenvoi, cadreRenvoi, [&](const Trait *l, const QRectF &c) {
                // A line held whole over its gap is met as its pieces are.
                if (l->trou || l->cote == t.element || !seRencontrent(c, cadreRenvoi) ||
                    !seCoupent(l->l.p1(), l->l.p2(), renvoi.p1(), renvoi.p2()))
                    return true;
                ++r.croisements;
                return l->genre != Genre::Renvoi && !enTravers(l->cote);
            });
        };
        if (!passe(*dehors) || (jambe && !passe(*jambe)))
            return r;
        r.renvoi = *dehors;
        r.jambe = jambe.value_or(QLineF());
    }
    r.libre = true;
    return r;
}

// The obstacles as the values are placed: plain lists while every value
// reads where it was built, a grid of fine cells from the first value that
// must move on.
class Index
{
public:
    Index(Entourage &e, std::vector<TexteImprime> &places, const std::vector<TexteImprime> &valeurs)
        : e_(e), places_(places)
    {
        // The grids cover the obstacles and the values where they were built.
        auto etend = [&](const QRectF &r) { zone_ = zone_.isNull() ? r : zone_.united(r); };
        for (const TexteImprime &t : places)
            etend(t.boite.boundingRect());
        for (const TexteImprime &t : valeurs) {
            etend(t.boite.boundingRect());
            hauteur_ = std::max(hauteur_, hauteurBoite(t.boite));
        }
        for (const Trait &t : e.traits)
            etend(t.cadre);
        for (const Symbole &s : e.symboles)
            etend(s.cadre);
    }
    // The obstacles; `fin`: in fine cells, for a search. Built when first
    // asked for: as plain lists while every value reads where it was built.
    Voisinage &operator()(bool fin)
    {
        if (!v_ || (fin && !fin_)) {
            v_.emplace(indexe(fin ? 2 * hauteur_ : zone_.width() + zone_.height()));
            fin_ = fin;
        }
        return *v_;
    }

private:
    Voisinage indexe(double cote) const
    {
        Voisinage v(zone_, cote);
        v.textes.reserve(places_.capacity());
        v.symboles.reserve(e_.symboles.size());
        v.traits.reserve(e_.traits.capacity());
        for (const TexteImprime &t : places_)
            if (!t.illisible)
                v.textes.ajoute(&t, t.boite.boundingRect());
        for (const Symbole &s : e_.symboles)
            v.symboles.ajoute(&s, s.cadre.adjusted(-1, -1, 1, 1));
        for (const Trait &t : e_.traits)
            v.traits.ajoute(&t, t.cadre.adjusted(-2, -2, 2, 2));
        return v;
    }
    Entourage &e_;
    std::vector<TexteImprime> &places_;
    QRectF zone_;
    double hauteur_ = 0;
    std::optional<Voisinage> v_;
    bool fin_ = false;
};

// A move of the built place with its distance.
struct Essai {
    QPointF d;
    double distance = 0;
    double long_ = 0; // along its baseline
    double borne = 0; // the least it can cost
};

// The moves of a value's built place, the cheapest first: the built place
// itself, its alternatives (counted as no move), then rows across its
// baseline: beside its line (resting on it or hanging under it), then a
// level apart each, out and back, away from the drawing first; in each row
// moves along its baseline by half line heights up to twice its width, one
// way then the other. A move a level or more from its line needs a leader
// and costs more. Each row comes in order of cost, so the rows are merged
// as they are read: a search that stops at a cost makes only the moves
// below it. Moves of one cost come in the order just given.
class Essais
{
public:
    Essais(const TexteImprime &t, double sens, double pas, const std::vector<QPointF> *autres)
        : haut_(-std::sin(t.angle), -std::cos(t.angle)), long_(std::cos(t.angle), -std::sin(t.angle)),
          h_(hauteurBoite(t.boite)), pas_(pas), autres_(autres)
    {
        // Clamped as a double: a long text of tiny height must not overflow the int.
        const double pasVoulus = h_ > 0 ? std::ceil(2 * (largeur(t) + h_ / 2) / (h_ / 2)) : 0;
        const int pasLong = pasVoulus >= 40 ? 40 : pasVoulus > 0 ? int(pasVoulus) : 0;
        const double demi = h_ / 2 + ToleranceContact;
        for (int a = 0; a <= 5; ++a)
            for (double cote : {1.0, -1.0}) {
                if (a == 0 && cote < 0)
                    continue;
                // a = 1 stands beside the line, from 2 on a level apart each.
                Rangee &r = rangees_[size_t(n_++)];
                r.a = a;
                r.travers = cote * sens * (a == 0 ? 0 : a == 1 ? demi : (a - 1) * pas);
                r.jMax = a <= 1 ? pasLong : std::min(pasLong, 12);
                remplit(r);
            }
    }
    // The next move; false after the last.
    bool suivant(Essai &e)
    {
        if (etape_ == 0) {
            ++etape_;
            e = Essai{};
            return true;
        }
        if (autres_ && size_t(etape_) <= autres_->size()) {
            e = Essai{(*autres_)[size_t(etape_ - 1)]};
            ++etape_;
            return true;
        }
        Rangee *moins = nullptr;
        for (int k = 0; k < n_; ++k) {
            Rangee &r = rangees_[size_t(k)];
            if (r.lu < r.n && (!moins || r.file[size_t(r.lu)].borne < moins->file[size_t(moins->lu)].borne))
                moins = &r;
        }
        if (!moins)
            return false;
        e = moins->file[size_t(moins->lu++)];
        if (moins->lu == moins->n)
            remplit(*moins);
        return true;
    }

private:
    // One row: its moves of the next step along the baseline, in order.
    struct Rangee {
        int a = 0, jMax = 0, j = -1;
        double travers = 0;
        std::array<Essai, 2> file;
        int n = 0, lu = 0;
    };
    void remplit(Rangee &r) const
    {
        r.n = r.lu = 0;
        while (r.n == 0 && ++r.j <= r.jMax)
            for (double l : {1.0, -1.0}) {
                if ((r.j == 0 && l < 0) || (r.a == 0 && r.j == 0))
                    continue;
                const QPointF d = haut_ * r.travers + long_ * (l * r.j * h_ / 2);
                const double distance = std::hypot(d.x(), d.y());
                const double le = r.j * h_ / 2;
                r.file[size_t(r.n++)] = {d, distance, le, r.a >= 2 ? distance + 3 * le + pas_ / 2 : distance};
            }
        if (r.n == 2 && r.file[1].borne < r.file[0].borne)
            std::swap(r.file[0], r.file[1]);
    }
    QPointF haut_, long_;
    double h_, pas_;
    const std::vector<QPointF> *autres_;
    std::array<Rangee, 11> rangees_;
    int n_ = 0, etape_ = 0;
};

// How value t reads where it was built. (Whether it must stay off the
// drawing does not matter there: it is where it is.)
Lecture telQuel(const TexteImprime &t, const Gabarit &g, Index &index, const Entourage &e)
{
    return lis(t, g, QPointF(), false, index(false), e, true);
}

bool resteOuIlEst(const Lecture &l)
{
    return l.libre && !l.surSaLigne && l.renvoi.isNull();
}

// Places value t; false when it has no legible place.
bool place(TexteImprime &t, Index &index, Entourage &e)
{
    if (t.boite.size() != 4)
        return true; // not a value's box: it prints as built
    const Gabarit g(t, e.ecart);
    const Coins &bati = g.bati;
    const double pas = g.pas;
    const QRectF cadreBati = cadreDe(bati);
    // Where it was built, when that reads: the common case.
    const Lecture tel = telQuel(t, g, index, e);
    if (resteOuIlEst(tel))
        return true;
    // A value built outside the drawing's parts for a line outside them
    // stays outside them.
    if (!e.parties)
        e.parties = parties(e.traits);
    bool horsDessin = !e.parties->empty() && !surLeDessin(e, points(t.boite));
    if (const LigneCote *propre = e.ligne(t.element); horsDessin && propre)
        for (const QLineF &l : propre->segments)
            for (const QRectF &partie : *e.parties)
                horsDessin = horsDessin && distanceBoite(coinsDe(partie), l) > 0;
    Voisinage &v = index(true);
    const QPointF haut(-std::sin(t.angle), -std::cos(t.angle));
    const QPointF milieu = e.dessin ? e.dessin->boundingRect().center() : cadreBati.center();
    const double sens = produit(cadreBati.center() - milieu, haut) >= 0 ? 1 : -1;
    // The nearest place that reads; one on its own line counts as two levels
    // further than it is; one with a leader as half a level further, half a
    // level more for each line or symbol that leader crosses, and its move
    // along its line four times, so that values too close together for one
    // row stand on alternate rows, each over its own line. A leader note's
    // text is sought with its level leg first, then without it rather than
    // be left out.
    std::optional<QPointF> choisi;
    QLineF renvoi, jambe;
    const LigneCote *sienne = e.ligne(t.element);
    for (const bool sansJambe : {false, true}) {
        if (choisi || (sansJambe && !(sienne && jambeNiveau(sienne->epaule))))
            break;
        Essais essais(t, sens, pas, e.autres(t.element));
        double meilleur = INFINITY;
        bool premier = true;
        for (Essai essai; essais.suivant(essai); premier = false) {
            if (essai.borne >= meilleur)
                break;
            const QPointF d(std::nearbyint(essai.d.x()), std::nearbyint(essai.d.y()));
            // The built place was read above.
            const Lecture l =
                premier ? tel : lis(t, g, d, horsDessin, v, e, essai.distance == 0, sansJambe);
            if (!l.libre)
                continue;
            const double cout = essai.distance + (l.surSaLigne ? 2 * pas : 0) +
                                (l.renvoi.isNull() ? 0 : 3 * essai.long_ + (1 + l.croisements) * pas / 2);
            if (cout < meilleur) {
                meilleur = cout;
                choisi = d;
                renvoi = l.renvoi;
                jambe = l.jambe;
            }
        }
    }
    if (!choisi)
        return false;
    const auto trace = [&](QLineF &dans, const QLineF &l) {
        dans = l;
        e.traits.push_back({l, cadreDe(l), Genre::Renvoi});
        v.traits.ajoute(&e.traits.back(), e.traits.back().cadre.adjusted(-2, -2, 2, 2));
    };
    if (!renvoi.isNull())
        trace(t.renvoi, renvoi);
    if (!jambe.isNull())
        trace(t.jambe, jambe);
    if (choisi->isNull())
        return true;
    if (sienne && sienne->epaule && renvoi.isNull()) {
        // A leader's value moved beside its leader's lines (its shoulder not
        // a level leg, or no place with it): the shoulder, left out, gives
        // way to a leader that ends at it, when it does not touch the
        // shoulder's start.
        const QPointF pied = sienne->epaule->p1();
        QLineF jusquA(pied, auBord(pied, decale(bati, *choisi)));
        if (jusquA.length() > 2 * ToleranceContact) {
            jusquA.setLength(jusquA.length() - 2 * ToleranceContact);
            trace(t.renvoi, jusquA);
        }
    }
    t.boite.translate(*choisi);
    t.origine += *choisi;
    t.deplace = true;
    return true;
}

// What the dimensions of `e` draw, for TraitsDesCotes.
void donneTraitsDesCotes(const Entourage &e, TraitsDesCotes &cotes)
{
    for (const Trait &t : e.traits)
        if (t.genre == Genre::Cote || t.genre == Genre::Renvoi)
            cotes.traits.push_back(t.l);
        else if (t.genre == Genre::Geometrie && cotes.geometrie.size() < e.lignesArticle)
            cotes.geometrie.push_back(t.l);
    for (const auto &[element, ligne] : e.lignes)
        cotes.traits.insert(cotes.traits.end(), ligne.segments.begin(), ligne.segments.end());
    for (const Symbole &s : e.symboles)
        cotes.symboles.push_back(s.contour);
    cotes.demiPlume = e.demiPlume;
}

} // namespace

void PlaceValeursCotes(std::vector<TexteImprime> &valeurs, std::vector<TexteImprime> &places,
                       GeometriesCotes &geometries, TraitsDesCotes *cotes)
{
    if (valeurs.empty() && !cotes)
        return;
    Entourage e = entourage(geometries);
    // Room for every value, leader and leg: the grids keep their addresses.
    places.reserve(places.size() + valeurs.size());
    e.traits.reserve(e.traits.size() + 2 * valeurs.size());
    Index index(e, places, valeurs);
    const auto garde = [&](const TexteImprime &t) {
        places.push_back(t);
        if (!t.illisible)
            index(false).textes.ajoute(&places.back(), t.boite.boundingRect());
    };
    // The values that read where they were built keep their places first: a
    // value that must move then finds them taken, instead of taking the place
    // of one that reads as built, or laying its leader across it (a chain's
    // overall value below its crowded pieces').
    std::vector<TexteImprime *> aDeplacer;
    for (TexteImprime &t : valeurs) {
        if (t.boite.size() == 4 && !resteOuIlEst(telQuel(t, Gabarit(t, e.ecart), index, e))) {
            aDeplacer.push_back(&t);
            continue;
        }
        t.illisible = false;
        garde(t);
    }
    for (TexteImprime *valeur : aDeplacer) {
        TexteImprime &t = *valeur;
        t.illisible = !place(t, index, e);
        // Smaller, for want of room at its size: at four fifths of it, then
        // at the floor.
        const double taille = TailleTexteMm(t.rangTexte);
        const double plancher = taille > 0 ? TailleValeurMin / taille : 1;
        for (const double facteur : {0.8, plancher}) {
            if (!t.illisible || t.boite.size() != 4 || !(facteur < 1) || facteur < plancher)
                continue;
            TexteImprime petit = t;
            petit.reduction = facteur;
            const QPointF centre = t.boite.boundingRect().center();
            for (QPointF &coin : petit.boite)
                coin = centre + (coin - centre) * facteur;
            petit.origine = petit.boite.first();
            if (place(petit, index, e)) {
                petit.illisible = false;
                t = petit;
            }
        }
        garde(t);
    }
    if (cotes)
        donneTraitsDesCotes(e, *cotes);
}

} // namespace drawing
