// Placing dimension values on the page; see DimensionValuePlacement.h.
#include "drawing/dimensions/DimensionValuePlacement.h"

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingExtents.h"
#include "drawing/DrawingFit.h"
#include "drawing/dimensions/DimensionClearance.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace drawing {

namespace {

struct Symbole {
    QPolygonF contour;
    QRectF cadre;
};

// What the values must keep clear of, gathered from every shown dimension
// and cut mark, with each dimension's other place for its value (as a move
// of its built place, page units).
struct Entourage {
    std::vector<Symbole> symboles; // never under a value
    std::vector<QLineF> coupes;    // cut-mark lines: never through a value
    std::vector<QLineF> traits;    // dimension lines: cut when through one
    std::vector<QLineF> geometrie; // the item's lines, arcs as chords: never through one
    std::map<qint32, std::vector<QPointF>> autresPlaces;
    std::optional<QPolygonF> dessin; // the geometry's extents
};

void ajouteTrait(std::vector<QLineF> &traits, float x1, float y1, float x2, float y2)
{
    QPointF a, b;
    if (PointVersPage(x1, y1, a) && PointVersPage(x2, y2, b))
        traits.emplace_back(a, b);
}

// An arc of centre c from s counterclockwise to its end (a whole circle when
// the end is s), as chords of at most an eighth of a turn.
void ajouteArc(std::vector<QLineF> &traits, PointDessin c, PointDessin s, PointDessin fin)
{
    const double r = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const double a1 = calculangDessin(s.x, c.x, s.y, c.y);
    double a2 = calculangDessin(fin.x, c.x, fin.y, c.y);
    if (a2 <= a1)
        a2 += DeuxPi;
    if (!std::isfinite(r) || !std::isfinite(a1) || !std::isfinite(a2))
        return;
    const int n = int(std::ceil((a2 - a1) / (PiDessin / 8)));
    for (int k = 0; k < n; ++k) {
        const double u = a1 + (a2 - a1) * k / n, v = a1 + (a2 - a1) * (k + 1) / n;
        ajouteTrait(traits, float(c.x + r * std::cos(u)), float(c.y + r * std::sin(u)), float(c.x + r * std::cos(v)),
                    float(c.y + r * std::sin(v)));
    }
}

Entourage entourage()
{
    Entourage e;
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
            ajouteTrait(e.geometrie, p.X1, p.Y1, p.X2, p.Y2);
            continue;
        case 5:
        case 6:
            ajouteArc(e.geometrie, {p.X1, p.Y1}, {p.X2, p.Y2}, {p.X2, p.Y2});
            continue;
        case 7:
        case 8:
        case 9:
        case 33:
        case 43:
            if (i + 1 <= TablePrimaires.count) {
                const Primaire f = TablePrimaires[i + 1];
                ajouteArc(e.geometrie, {p.X1, p.Y1}, {p.X2, p.Y2}, {f.X2, f.Y2});
            }
            ++i; // the arc's end row
            continue;
        default:
            break;
        }
        GeometrieCote g;
        if (p.Nature == 21 && TableTextes.contains(p.Lien) && TableCotes.contains(p.DebutChaine) &&
            TraceMemCote(i, g)) {
            for (const QPolygonF &c : SymbolesPage(g, TableCotes[p.DebutChaine]))
                e.symboles.push_back({c, c.boundingRect()});
            const std::vector<QLineF> traits = TraitsPage(g);
            e.traits.insert(e.traits.end(), traits.begin(), traits.end());
            const size_t k = size_t(g.nbItems) + 1;
            QPointF bati;
            if (!g.autresPlaces.empty() && k < g.xs.size() && k < g.ys.size() && PointVersPage(g.xs[k], g.ys[k], bati))
                for (const PointDessin &autre : g.autresPlaces) {
                    QPointF q;
                    if (PointVersPage(autre.x, autre.y, q))
                        e.autresPlaces[i].push_back(q - bati);
                }
        } else if (p.Nature == 55) {
            if (TraceMemSybCoupeElev(i, g)) {
                const std::vector<QLineF> traits = TraitsPage(g);
                e.coupes.insert(e.coupes.end(), traits.begin(), traits.end());
            }
            ++i; // the mark's second row
        }
    }
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    QPointF a, b;
    if (CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage) && PointVersPage(xmin, ymin, a) &&
        PointVersPage(xmax, ymax, b))
        e.dessin = QPolygonF(QRectF(a, b).normalized());
    return e;
}

bool croise(const QLineF &l, const QPolygonF &boite, const QRectF &cadre)
{
    const QRectF r = QRectF(l.p1(), l.p2()).normalized();
    return r.right() >= cadre.left() && r.left() <= cadre.right() && r.bottom() >= cadre.top() &&
           r.top() <= cadre.bottom() && TraitTraverse(l, boite);
}

// The height of a value on the page (across its baseline).
double hauteur(const TexteImprime &t)
{
    if (t.boite.size() < 4)
        return 0;
    return QLineF(t.boite.at(0), t.boite.at(3)).length();
}
double largeur(const TexteImprime &t)
{
    if (t.boite.size() < 2)
        return 0;
    return QLineF(t.boite.at(0), t.boite.at(1)).length();
}

// Whether a value's box at some place is clear of texts, symbols and cut
// lines, and keeps out of the drawing when it was built outside.
bool libre(const QPolygonF &boite, double marge, const std::vector<TexteImprime> &places, const Entourage &e,
           bool horsDessin)
{
    const QRectF cadre = boite.boundingRect();
    // The margin is kept along the baseline only: the line height already
    // parts values on neighbouring levels.
    QPolygonF large = boite;
    if (boite.size() >= 4) {
        const QLineF base(boite.at(0), boite.at(1));
        const QPointF d = base.length() > 0 ? (base.p2() - base.p1()) * (marge / base.length()) : QPointF();
        large[0] -= d, large[3] -= d, large[1] += d, large[2] += d;
    }
    const QRectF cadreLarge = large.boundingRect();
    for (const TexteImprime &t : places)
        if (t.boite.boundingRect().intersects(cadreLarge) && ContoursSeChevauchent(large, t.boite))
            return false;
    for (const Symbole &s : e.symboles)
        if (s.cadre.adjusted(-1, -1, 1, 1).intersects(cadre) && ContoursSeChevauchent(boite, s.contour))
            return false;
    for (const auto *traits : {&e.coupes, &e.geometrie})
        for (const QLineF &l : *traits)
            if (croise(l, boite, cadre))
                return false;
    return !(horsDessin && e.dessin && ContoursSeChevauchent(boite, *e.dessin));
}

bool sansTrait(const QPolygonF &boite, const Entourage &e)
{
    const QRectF cadre = boite.boundingRect();
    for (const QLineF &l : e.traits)
        if (croise(l, boite, cadre))
            return false;
    return true;
}

void place(TexteImprime &t, const std::vector<TexteImprime> &places, const Entourage &e)
{
    const double h = hauteur(t), w = largeur(t);
    const double marge = h / 4;
    const bool horsDessin = !(e.dessin && ContoursSeChevauchent(t.boite, *e.dessin));
    if (libre(t.boite, marge, places, e, horsDessin) && sansTrait(t.boite, e))
        return;
    // Moves of the built place, each with its distance: its alternative
    // counts as no move; levels out and back, along its baseline by half
    // line heights up to twice its width, and both together near it.
    struct Essai {
        QPointF d;
        double distance;
    };
    std::vector<Essai> essais{{QPointF(), 0}};
    if (const auto autres = e.autresPlaces.find(t.element); autres != e.autresPlaces.end())
        for (const QPointF &d : autres->second)
            essais.push_back({d, 0});
    const QPointF haut(-std::sin(t.angle), -std::cos(t.angle));
    const QPointF long_(std::cos(t.angle), -std::sin(t.angle));
    const double pas = std::max(h * 1.1, double(ConfigDessin.sDistCote) / MmParUnite);
    const QPointF milieu = e.dessin ? e.dessin->boundingRect().center() : t.boite.boundingRect().center();
    const QPointF ecart = t.boite.boundingRect().center() - milieu;
    const double sens = ecart.x() * haut.x() + ecart.y() * haut.y() >= 0 ? 1 : -1;
    // Clamped as a double: a long text of tiny height must not overflow the int.
    const double pasVoulus = h > 0 ? std::ceil(2 * (w + h / 2) / (h / 2)) : 0;
    const int pasLong = pasVoulus >= 40 ? 40 : pasVoulus > 0 ? int(pasVoulus) : 0;
    for (int k = 0; k <= 4; ++k)
        for (int j = 0; j <= (k <= 2 ? pasLong : 0); ++j)
            for (double s : {sens, -sens})
                for (double l : {1.0, -1.0}) {
                    if ((k == 0 && s != sens) || (j == 0 && l < 0) || (k == 0 && j == 0))
                        continue;
                    if (k > 0 && j > 12)
                        continue;
                    const QPointF d = haut * (s * k * pas) + long_ * (l * j * h / 2);
                    essais.push_back({d, std::hypot(d.x(), d.y())});
                }
    std::stable_sort(essais.begin() + 1, essais.end(),
                     [](const Essai &a, const Essai &b) { return a.distance < b.distance; });
    // The nearest clear place, one crossed by dimension lines counting as
    // two levels further than it is.
    std::optional<QPointF> choisi;
    double meilleur = INFINITY;
    for (const Essai &essai : essais) {
        if (essai.distance >= meilleur)
            break;
        const QPointF d(std::nearbyint(essai.d.x()), std::nearbyint(essai.d.y()));
        const QPolygonF boite = t.boite.translated(d);
        if (!libre(boite, marge, places, e, horsDessin))
            continue;
        const double cout = essai.distance + (sansTrait(boite, e) ? 0 : 2 * pas);
        if (cout < meilleur) {
            meilleur = cout;
            choisi = d;
        }
    }
    if (!choisi || choisi->isNull())
        return;
    t.boite.translate(*choisi);
    t.origine += *choisi;
    t.deplace = true;
}

} // namespace

void PlaceValeursCotes(std::vector<TexteImprime> &valeurs, std::vector<TexteImprime> &places)
{
    if (valeurs.empty())
        return;
    const Entourage e = entourage();
    for (TexteImprime &v : valeurs) {
        place(v, places, e);
        places.push_back(v);
    }
}

} // namespace drawing
