// Dimension values printed clear of ink, as seen on a recording canvas: no
// line, arrowhead, dot or polygon edge runs through a value's box, whether the
// value fits between its symbols (it keeps its place in its line's gap), is
// too long for them (short segments, a short diameter, a small radius), sits
// between the item's own lines, or belongs to a dense chain of values that
// must stay apart to be read.
#include "drawing/DrawingRenderer.h"
#include "drawing/DrawingTexts.h"
#include "drawing/PageClip.h"
#include "drawing/dimensions/DimensionClearance.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/dimensions/DimensionValueNotice.h"
#include "drawing/model/PlaneGeometry.h"

#include "platform/os/MessageSink.h"
#include "support/DrawingElements.h"
#include "support/RecordingCanvas.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace drawing;
using namespace platform;
using namespace drawingtest;

namespace {

// Chains of pieces along the item's right edge at x = bord from y0, on a
// level (under it: chaineBas, DrawingElements.h).
void chaineDroite(double bord, double y0, const QList<double> &pieces, int niveau, qint16 calque)
{
    for (double l : pieces) {
        cote(12, {bord, y0}, {{-1, 0}, {-1, l}, {double(niveau), 0}, {-1, -1}}, calque);
        y0 += l;
    }
}
// A chain of pieces over the item, whose upper edge is at y = bord, from x0.
void chaineHaut(double bord, double x0, const QList<double> &pieces, int niveau, qint16 calque)
{
    for (double l : pieces) {
        cote(11, {x0, bord}, {{0, -1}, {l, -1}, {double(niveau), 0}, {0, -1}}, calque);
        x0 += l;
    }
}
QList<double> pieces(int n, double l, QList<double> puis = {})
{
    return QList<double>(n, l) + puis;
}

// A long, low item: a chain of 50 x 140 under it and its overall size, and
// an upright chain of 70, 160, 70 at its right end with its overall size.
void long7000()
{
    rectangle(0, 0, 7000, 300);
    chaineBas(0, pieces(50, 140), 1, 2);
    chaineBas(0, {7000}, 2, 1);
    chaineDroite(7000, 0, {70, 160, 70}, 1, 2);
    chaineDroite(7000, 0, {300}, 2, 1);
}

// An arc of the item: centre c, radius r, from a1 to a2 degrees.
void arc(QPointF c, double r, double a1, double a2)
{
    const double u = a1 * PiDessin / 180, v = a2 * PiDessin / 180;
    element(7, float(c.x()), float(c.y()), float(c.x() + r * std::cos(u)), float(c.y() + r * std::sin(u)));
    element(10, float(c.x()), float(c.y()), float(c.x() + r * std::cos(v)), float(c.y() + r * std::sin(v)));
}

// A point at r, a degrees from c, as an offset.
QPointF polaire(double r, double a)
{
    return {r * std::cos(a * PiDessin / 180), r * std::sin(a * PiDessin / 180)};
}

// A round-headed light 1200 wide, its straight part 1500 high under a half
// circle of radius 600, with a glazing bar from the circle's centre at 60
// degrees. The radius at 30 degrees and the bar's angle from the spring line
// build their values at one spot: half the radius out, at 30 degrees. With
// `barres`, a muntin through the centre and a second bar at 120 degrees,
// whose angle from the first builds its value on the muntin.
void ceintre(bool barres)
{
    const QPointF c(600, 1500);
    rectangle(0, 0, 1200, 1500);
    arc(c, 600, 0, 180);
    const QPointF bout = c + polaire(600, 60);
    element(1, float(c.x()), float(c.y()), float(bout.x()), float(bout.y()));
    cote(6, c, {polaire(600, 30)});
    cote(4, c, {polaire(300, 0), polaire(300, 60), polaire(300, 0), polaire(300, 60)});
    if (barres) {
        element(1, 600, 0, 600, 2100);
        const QPointF bout2 = c + polaire(600, 120);
        element(1, float(c.x()), float(c.y()), float(bout2.x()), float(bout2.y()));
        cote(4, c, {polaire(300, 60), polaire(300, 120), polaire(300, 60), polaire(300, 120)});
        cote(4, c, {polaire(300, 120), polaire(300, 180), polaire(300, 120), polaire(300, 180)});
    }
    chaineBas(0, {1200}, 1, 1);
    chaineDroite(1200, 0, {1500, 600}, 1, 2);
}

// An arch of radius r over a 1200 x 1500 light, with a bar from its centre
// at 60 degrees: a radius of `kind` drawn at `a` degrees, and the bar's
// angle from the spring line at `f` of the radius.
void arche(double r, qint16 kind, double a, double f)
{
    const QPointF c(600, 1500);
    rectangle(0, 0, 1200, 1500);
    arc(c, r, 0, 180);
    const QPointF bout = c + polaire(r, 60);
    element(1, float(c.x()), float(c.y()), float(bout.x()), float(bout.y()));
    cote(kind, c, {polaire(r, a)});
    cote(4, c, {polaire(r * f, 0), polaire(r * f, 60), polaire(r * f, 0), polaire(r * f, 60)});
    chaineBas(0, {1200}, 1, 1);
}

// The page box of a printed value (100 twips a character, 200 high at the
// values' size of 3 mm, in proportion to a smaller size; turned about its
// upper left corner).
QPolygonF boite(const TextOp &t)
{
    const double k = std::min(1.0, t.font.size * MmParPoint / 3);
    const double a = t.font.angle * PiDessin / 1800, w = 100.0 * k * t.text.size(), h = 200 * k;
    const QPointF le(w * std::cos(a), -w * std::sin(a)), bas(h * std::sin(a), h * std::cos(a));
    return QPolygonF({t.origin, t.origin + le, t.origin + le + bas, t.origin + bas});
}

// Whether segment ab reaches more than a twip into the upright rectangle r.
bool traverse(QPointF a, QPointF b, const QRectF &r0)
{
    QLineF s(a, b);
    return ClipSegment(r0.adjusted(1, 1, -1, -1), s) && s.length() > 0;
}

double aSegment(QPointF p, const QLineF &l)
{
    const QPointF d = l.p2() - l.p1();
    const double l2 = d.x() * d.x() + d.y() * d.y();
    const double t = l2 > 0 ? std::clamp(((p - l.p1()).x() * d.x() + (p - l.p1()).y() * d.y()) / l2, 0.0, 1.0) : 0;
    const QPointF q = l.p1() + d * t - p;
    return std::hypot(q.x(), q.y());
}
double aBoite(QPointF p, const QRectF &r)
{
    const double dx = std::max({0.0, r.left() - p.x(), p.x() - r.right()});
    const double dy = std::max({0.0, r.top() - p.y(), p.y() - r.bottom()});
    return std::hypot(dx, dy);
}
// The distance from an upright box to a segment: 0 when they meet.
double ecart(const QRectF &r, const QLineF &l)
{
    QLineF dedans = l;
    if (ClipSegment(r, dedans))
        return 0;
    return std::min({aSegment(r.topLeft(), l), aSegment(r.topRight(), l), aSegment(r.bottomLeft(), l),
                     aSegment(r.bottomRight(), l), aBoite(l.p1(), r), aBoite(l.p2(), r)});
}
double ecart(const QRectF &r, const QList<QLineF> &ligne)
{
    double d = INFINITY;
    for (const QLineF &l : ligne)
        d = std::min(d, ecart(r, l));
    return d;
}

// The line a value must read as its own, on the page: an angular
// dimension's arc (whole, over the gap it leaves for its value), the span
// between a dimension's two end symbols, or else the lines it draws.
QList<QLineF> ligneDe(qint32 element, bool prolongee = false)
{
    GeometrieCote g;
    if (!TraceMemCote(element, g))
        return {};
    auto page = [](float x, float y) {
        QPointF p;
        PointVersPage(x, y, p);
        return p;
    };
    QList<QLineF> lignes, arcs;
    QList<QPointF> bouts;
    // The arc from the first piece's start to the last piece's end.
    size_t premierArc = 0, dernierArc = 0;
    for (size_t k = 1; k <= size_t(g.nbItems); k += 2) {
        if (g.codes[k] == 2)
            bouts << page(g.xs[k], g.ys[k]);
        else if (g.codes[k] == 1)
            lignes << QLineF(page(g.xs[k], g.ys[k]), page(g.xs[k + 1], g.ys[k + 1]));
        else if (g.codes[k] == 3) {
            premierArc = premierArc ? premierArc : k;
            dernierArc = k;
        }
    }
    if (premierArc) {
        const double cx = g.xs[premierArc], cy = g.ys[premierArc];
        const double sx = g.xs[premierArc + 1], sy = g.ys[premierArc + 1];
        const double ex = g.xs[dernierArc + 3], ey = g.ys[dernierArc + 3];
        const double r = std::hypot(sx - cx, sy - cy);
        const double a1 = std::atan2(sy - cy, sx - cx);
        double a2 = std::atan2(ey - cy, ex - cx);
        if (a2 < a1)
            a2 += 2 * PiDessin;
        for (int q = 0; q < 32; ++q) {
            const double u = a1 + (a2 - a1) * q / 32, v = a1 + (a2 - a1) * (q + 1) / 32;
            arcs << QLineF(page(float(cx + r * std::cos(u)), float(cy + r * std::sin(u))),
                           page(float(cx + r * std::cos(v)), float(cy + r * std::sin(v))));
        }
    }
    if (!arcs.isEmpty())
        return arcs;
    if (bouts.size() == 2) {
        // `prolongee`: with its continuation past each symbol as far as a
        // value built beside an extension line (the 3 mm symbol and a
        // quarter of the value's height), where a value reads as its own.
        QLineF l(bouts[0], bouts[1]);
        const QPointF d = (l.p2() - l.p1()) * ((prolongee ? 3 / MmParUnite + 200 / 4 : 0) / l.length());
        return {QLineF(l.p1() - d, l.p2() + d)};
    }
    return lignes;
}

// Whether value t stands at one of the places its dimension built for it
// (the one it was built at, or beside its other extension line).
bool aUnePlaceBatie(const TexteImprime &t)
{
    GeometrieCote g;
    if (t.boite.size() != 4 || !TraceMemCote(t.element, g) || size_t(g.nbItems) + 1 >= g.xs.size())
        return false;
    QList<PointDessin> places{{g.xs[size_t(g.nbItems) + 1], g.ys[size_t(g.nbItems) + 1]}};
    for (const PointDessin &p : g.autresPlaces)
        places << p;
    for (const PointDessin &p : places) {
        QPointF q;
        if (PointVersPage(p.x, p.y, q) && QLineF(q, t.boite.at(3)).length() <= 1.5)
            return true;
    }
    return false;
}

// An arc drawn on the page as n chords, counterclockwise as seen there.
QList<QLineF> cordes(const EllipseOp &e, int n)
{
    const QPointF c = e.rect.center();
    const double rx = e.rect.width() / 2, ry = e.rect.height() / 2;
    double fin = e.end;
    while (fin < e.start)
        fin += 2 * PiDessin;
    auto point = [&](int k) {
        const double a = e.start + (fin - e.start) * k / n;
        return c + QPointF(rx * std::cos(a), -ry * std::sin(a));
    };
    QList<QLineF> out;
    for (int k = 0; k < n; ++k)
        out << QLineF(point(k), point(k + 1));
    return out;
}

struct Messages {
    QStringList texts;
    Messages()
    {
        platform::setMessageSink([this](const platform::Message &m) {
            texts << m.text;
            return platform::AnswerOk;
        });
    }
    ~Messages() { platform::setMessageSink({}); }
};

struct Placement : ::testing::Test {
    drawingtest::DrawingOnCanvas d;
    QList<DrawOp> &ops = d.canvas.ops;

    // Draws at scale 0.05 (a 70 mm segment is 3.5 mm on paper, the room of a
    // two-digit value) in a box large enough for every value.
    void dessine(float echelle = 0.05f)
    {
        ConfigDessin.sDistCote = 3.5f;
        CollecteNiveauxCotes();
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 250, 250, echelle, w, h));
        ASSERT_FLOAT_EQ(EchelleCourante, echelle);
        DessineElevation();
    }
    QList<TextOp> valeurs() const
    {
        QList<TextOp> out;
        for (const DrawOp &op : ops)
            if (const auto *t = std::get_if<TextOp>(&op))
                out.append(*t);
        return out;
    }
    // What runs through a value: every line, polygon edge and circle.
    QStringList encreSur(const TextOp &v) const
    {
        const QRectF r = boite(v).boundingRect();
        QStringList out;
        for (const DrawOp &op : ops) {
            if (const auto *l = std::get_if<LineOp>(&op); l && traverse(l->line.p1(), l->line.p2(), r))
                out << QStringLiteral("line %1,%2>%3,%4")
                           .arg(l->line.x1())
                           .arg(l->line.y1())
                           .arg(l->line.x2())
                           .arg(l->line.y2());
            if (const auto *p = std::get_if<PolyOp>(&op)) {
                const qsizetype n = p->points.size();
                for (qsizetype k = 0; k + 1 < n + (p->closed ? 1 : 0); ++k)
                    if (traverse(p->points.at(k), p->points.at((k + 1) % n), r)) {
                        out << QStringLiteral("symbol at %1,%2").arg(p->points.first().x()).arg(p->points.first().y());
                        break;
                    }
            }
            if (const auto *e = std::get_if<EllipseOp>(&op);
                e && !e->arc && e->rect.intersects(r.adjusted(1, 1, -1, -1)))
                out << QStringLiteral("dot");
            if (const auto *e = std::get_if<EllipseOp>(&op); e && e->arc) {
                for (const QLineF &corde : cordes(*e, 64))
                    if (traverse(corde.p1(), corde.p2(), r)) {
                        out << QStringLiteral("arc about %1,%2").arg(e->rect.center().x()).arg(e->rect.center().y());
                        break;
                    }
            }
        }
        return out;
    }
    // The values left out of the drawing last drawn.
    static qsizetype omises()
    {
        qsizetype n = 0;
        for (const TexteImprime &t : TextesImprimes())
            n += t.valeurCote && t.illisible ? 1 : 0;
        return n;
    }
    // No ink through any value, and a clear space of at least a tenth of a
    // line height between any two values along their baselines. Across them,
    // the values of two levels may stand one above the other, a level apart:
    // their boxes (200 high here, for a text about 195 high) then touch.
    void lisibles(const QList<TextOp> &v) const
    {
        for (qsizetype a = 0; a < v.size(); ++a) {
            const QStringList encre = encreSur(v[a]);
            EXPECT_TRUE(encre.isEmpty()) << qPrintable(v[a].text) << " #" << a << ": " << qPrintable(encre.join(", "));
            const bool couche = v[a].font.angle == 0;
            const QRectF autour = boite(v[a]).boundingRect().adjusted(couche ? -10 : 3, couche ? 3 : -10,
                                                                      couche ? 10 : -3, couche ? -3 : 10);
            for (qsizetype b = a + 1; b < v.size(); ++b)
                EXPECT_FALSE(autour.intersects(boite(v[b]).boundingRect().adjusted(1, 1, -1, -1)))
                    << qPrintable(v[a].text) << " #" << a << " against #" << b;
        }
    }
};

// Regression: values too long for their line printed over their own arrowheads
// ("70", "R 5", a short "D"), a diameter's value lay across the item's lines
// beside it, and dense chains stacked their values on their levels' lines
// and arrowheads and against one another.
TEST_F(Placement, noValueHasALineArrowOrSymbolThroughIt)
{
    struct Case {
        const char *name;
        std::function<void()> dessin;
        int valeurs;
    } cases[] = {
        {"short segment",
         [] {
             rectangle(0, 0, 1000, 1000);
             cote(1, {0, -100}, {{0, 100}, {70, 100}});
         },
         1},
        {"short diameter",
         [] {
             rectangle(0, 0, 1000, 1000);
             cote(9, {500, 500}, {{30, 0}});
         },
         1},
        {"diameter between two of the item's lines",
         [] {
             rectangle(0, 0, 1000, 1000);
             element(1, 480, 0, 480, 1000);
             element(1, 530, 0, 530, 1000);
             cote(9, {500, 900}, {{0, -800}});
         },
         1},
        {"small radius",
         [] {
             rectangle(0, 0, 1000, 1000);
             cote(6, {205, 795}, {{-3.5, 3.5}});
         },
         1},
        {"dense horizontal chain",
         [] {
             rectangle(0, 0, 1400, 1250);
             cote(11, {0, 0}, {{0, 1}, {1400, 1}, {2, 0}, {0, 1}}, 1);
             for (int k = 0; k < 20; ++k)
                 cote(11, {70.0 * k, 0}, {{0, 1}, {70, 1}, {1, 0}, {0, 1}}, 2);
         },
         21},
        {"dense vertical chain",
         [] {
             rectangle(0, 0, 1400, 1250);
             cote(12, {0, 0}, {{1, 0}, {1, 1250}, {2, 0}, {1, 1}}, 1);
             for (int k = 0; k < 25; ++k)
                 cote(12, {1400, 50.0 * k}, {{-1, 0}, {-1, 50}, {1, 0}, {-1, -1}}, 2);
         },
         26},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ops.clear();
        InitTablesDessin();
        ResetDimensionLevels();
        c.dessin();
        dessine();
        const QList<TextOp> v = valeurs();
        // Every value prints, or is left out for want of a legible place (and
        // said: see everyValueReadsAsItsOwnDimensionsOrIsSaid).
        ASSERT_EQ(v.size() + omises(), c.valeurs);
        lisibles(v);
    }
}

// Regression: in chains too dense for their values the values printed on one
// another and on the arrowheads; a value that moved landed in a gap cut into
// another dimension's line, or beside another chain, where it read as that
// dimension's; an angular dimension's arc ran through a small radius's
// value; and nothing was said. Later, moved values pushed out the overall
// size below a crowded chain, and leaders crossed level or upright leaders
// unseen. Each value now prints clear of all ink and of the other values,
// nearer its own dimension's line than any other's or at the end of a leader
// that touches its line and crosses no other leader; a value with no such
// place is left out, and said once for the drawing.
TEST_F(Placement, everyValueReadsAsItsOwnDimensionsOrIsSaid)
{
    // `imprimees`: how many values print at least (the others are said); a
    // value with no room at its size prints smaller. (In the densest chains
    // a few fewer print since values keep a point clear of other values'
    // leaders and of other dimensions' lines and symbols.) `garde`: a value that
    // reads where it was built, which the values that must move leave there
    // (the overall size below a crowded chain).
    struct Case {
        const char *name;
        std::function<void()> dessin;
        float echelle;
        int cotes, imprimees;
        const char *garde;
    } cases[] = {
        {"60 x 10 + 300 on 900",
         [] {
             rectangle(0, 0, 900, 900);
             chaineBas(0, pieces(60, 10, {300}), 1, 2);
             chaineBas(0, {900}, 2, 1);
         },
         0.08f, 62, 10, "900"},
        {"40 x 15 + 300 upright",
         [] {
             rectangle(0, 0, 900, 900);
             chaineDroite(900, 0, pieces(40, 15, {300}), 1, 2);
             chaineDroite(900, 0, {900}, 2, 1);
         },
         0.08f, 42, 10, "900"},
        {"20 x 10 + 400 on 600",
         [] {
             rectangle(0, 0, 600, 600);
             chaineBas(0, pieces(20, 10, {400}), 1, 2);
             chaineBas(0, {600}, 2, 1);
         },
         0.12f, 22, 8, "600"},
        {"30 x 15 + 550 on 1000",
         [] {
             rectangle(0, 0, 1000, 1000);
             chaineBas(0, pieces(30, 15, {550}), 1, 2);
             chaineBas(0, {1000}, 2, 1);
         },
         0.07f, 32, 8, "1000"},
        {"7000 x 300 with 50 x 140", long7000, 0.0125f, 55, 29, "7000"},
        {"7000 x 300 a little larger, leaders side by side", long7000, 0.013f, 55, 30, "7000"},
        {"small radius on a right angle's arc",
         [] {
             rectangle(0, 0, 1000, 1000);
             // The radius's value is built on the arc, clear of its symbols
             // and of the angle's value.
             cote(4, {300, 300}, {{400, 0}, {0, 400}, {400, 0}, {0, 400}});
             element(5, 775, 536, 779, 536);
             cote(6, {775, 536}, {{2.83, 2.83}});
         },
         0.05f, 2, 2, "90°"},
        {"long kept text beside an upright chain",
         [] {
             rectangle(0, 0, 800, 800);
             chaineDroite(800, 0, {70, 660, 70}, 1, 2);
             chaineDroite(800, 0, {800}, 2, 1);
             chaineBas(0, {800}, 1, 1);
             cote(1, {770, 650}, {{0, 50}, {20, 50}}, 3, QStringLiteral("20 environ (a verifier)"));
         },
         0.1f, 6, 6, "660"},
        // Regression: a value of a dense chain moved in line with the chain
        // past its end ("60" beyond the last piece's turned-out arrowhead,
        // where a sign's post keeps the last piece's value from its place),
        // its leader drawn along the chain's line, where it read as that
        // last piece's.
        {"6000 x 3000 shop front with a dense chain over it",
         [] {
             rectangle(0, 0, 6000, 3000);
             element(1, 440, 2900, 440, 3400); // a post of the sign over it
             chaineHaut(3000, 0, {20, 35, 15, 45, 30, 25, 60, 12, 18, 40}, 1, 2);
             chaineHaut(3000, 0, {6000}, 2, 1);
         },
         0.03f, 11, 3, "6000"},
        {"round-headed light: a radius and an angle built at one spot", [] { ceintre(false); }, 0.05f, 5, 5, "1200"},
        {"round-headed light with a muntin and two bars", [] { ceintre(true); }, 0.05f, 7, 7, "1200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ops.clear();
        InitTablesDessin();
        ResetDimensionLevels();
        c.dessin();
        Messages dits;
        dessine(c.echelle);
        const QList<TextOp> v = valeurs();
        lisibles(v);
        // Each printed value's dimension, and the values left out.
        QList<qint32> elements(v.size(), 0);
        int omises = 0;
        for (const TexteImprime &t : TextesImprimes()) {
            if (!t.valeurCote)
                continue;
            omises += t.illisible ? 1 : 0;
            for (qsizetype a = 0; a < v.size(); ++a)
                if (!t.illisible && v[a].text == t.texte && QLineF(v[a].origin, t.origine).length() < 1)
                    elements[a] = t.element;
        }
        EXPECT_EQ(v.size() + omises, c.cotes);
        EXPECT_GE(v.size(), c.imprimees);
        EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const TextOp &t) { return t.text == c.garde; })) << c.garde;
        EXPECT_EQ(dits.texts.size(), omises > 0 ? 1 : 0) << qPrintable(dits.texts.join(" / "));
        if (omises > 0 && !dits.texts.isEmpty()) {
            // Said as the reader finds them: the values' texts and how many,
            // never a record number that nothing prints.
            std::map<QString, int> parTexte;
            for (const TexteImprime &t : TextesImprimes())
                parTexte[t.texte] += t.valeurCote && t.illisible ? 1 : 0;
            const auto plus = std::max_element(parTexte.begin(), parTexte.end(),
                                               [](const auto &a, const auto &b) { return a.second < b.second; });
            const QString attendu = plus->second > 1 ? QStringLiteral("« %1 » x %2").arg(plus->first).arg(plus->second)
                                                     : QStringLiteral("« %1 »").arg(plus->first);
            EXPECT_TRUE(dits.texts.first().contains(attendu)) << qPrintable(dits.texts.first());
            EXPECT_FALSE(dits.texts.first().contains(QRegularExpression(QStringLiteral("cote \\d"))))
                << qPrintable(dits.texts.first());
        }
        // No leader crosses another, nor the line of a dimension running
        // across its own, beside which its value would read as that one's.
        std::map<qint32, QList<QLineF>> lignesCotes;
        for (qint32 i = 1; i <= TablePrimaires.count; ++i)
            if (TablePrimaires[i].Nature == 21)
                lignesCotes[i] = ligneDe(i);
        const auto enTravers = [](const QList<QLineF> &a, const QList<QLineF> &b) {
            if (a.size() != 1 || b.size() != 1)
                return false;
            const QLineF &u = a.first(), &w = b.first();
            return std::abs(u.dx() * w.dy() - u.dy() * w.dx()) > 0.1 * u.length() * w.length();
        };
        QList<std::pair<QLineF, qint32>> renvois;
        for (const TexteImprime &t : TextesImprimes())
            if (t.valeurCote && !t.illisible && !t.renvoi.isNull())
                renvois << std::pair{t.renvoi, t.element};
        for (qsizetype a = 0; a < renvois.size(); ++a) {
            for (qsizetype b = a + 1; b < renvois.size(); ++b)
                EXPECT_NE(renvois[a].first.intersects(renvois[b].first), QLineF::BoundedIntersection)
                    << "leaders " << a << " and " << b << " cross";
            // Drawn over a dimension's line, a leader shows nothing: its value
            // stands in line with the line as if it were that piece's.
            for (const auto &[cote, ligne] : lignesCotes) {
                bool le_long = false;
                for (int k = 1; k < 10 && !ligne.isEmpty() && !enTravers({renvois[a].first}, ligne); ++k)
                    for (const QLineF &l : ligne)
                        le_long = le_long ||
                                  (cote != renvois[a].second && aSegment(renvois[a].first.pointAt(k / 10.0), l) <= 2);
                EXPECT_FALSE(le_long) << "the leader of dimension " << renvois[a].second << " runs along dimension "
                                      << cote << "'s line";
            }
            for (const auto &[autre, ligne] : lignesCotes) {
                if (autre == renvois[a].second || !enTravers(lignesCotes[renvois[a].second], ligne))
                    continue;
                for (const QLineF &l : ligne) {
                    EXPECT_NE(renvois[a].first.intersects(l), QLineF::BoundedIntersection)
                        << "the leader of dimension " << renvois[a].second << " crosses dimension " << autre;
                }
            }
        }
        std::map<qint32, QList<QLineF>> lignes;
        for (qint32 i = 1; i <= TablePrimaires.count; ++i)
            if (TablePrimaires[i].Nature == 21)
                lignes[i] = ligneDe(i);
        const std::vector<TexteImprime> imprimes = TextesImprimes();
        auto sur = [](QPointF p, const QList<QLineF> &ligne) {
            for (const QLineF &l : ligne)
                if (aSegment(p, l) <= 2)
                    return true;
            return false;
        };
        auto surUneLigne = [&](QPointF p) {
            for (const auto &[i, ligne] : lignes)
                if (sur(p, ligne))
                    return true;
            return false;
        };
        for (qsizetype a = 0; a < v.size(); ++a) {
            ASSERT_NE(elements[a], 0) << qPrintable(v[a].text);
            const QRectF r = boite(v[a]).boundingRect();
            // Never on another dimension's line or arc, nor in its gap, as
            // the dimension records them (the renderer cuts an arc under a
            // value, so the ink alone cannot tell).
            for (const auto &[autre, ligne] : lignes) {
                if (autre != elements[a]) {
                    EXPECT_GT(ecart(r.adjusted(1, 1, -1, -1), ligne), 0)
                        << qPrintable(v[a].text) << " #" << a << " stands on dimension " << autre << "'s line";
                }
            }
            const QList<QLineF> &sienne = lignes[elements[a]];
            const QList<QLineF> prolongee = ligneDe(elements[a], true);
            // A leader: a line from the value's box, off every dimension's
            // line, to its own line.
            bool renvoi = false;
            for (const DrawOp &op : ops)
                if (const auto *l = std::get_if<LineOp>(&op); l && l->line.length() > 2)
                    for (const auto &[boutBoite, boutLigne] :
                         {std::pair{l->line.p1(), l->line.p2()}, std::pair{l->line.p2(), l->line.p1()}})
                        renvoi =
                            renvoi || (aBoite(boutBoite, r) <= 2 && !surUneLigne(boutBoite) && sur(boutLigne, sienne));
            if (renvoi)
                continue;
            // Beside its line, or on its continuation where its dimension
            // built it; moved along that continuation it would stand over
            // its neighbours' pieces, or past the chain's end against the
            // last one's symbol.
            const bool batie = std::any_of(imprimes.begin(), imprimes.end(), [&](const TexteImprime &t) {
                return t.element == elements[a] && !t.illisible && (!t.deplace || aUnePlaceBatie(t));
            });
            const double aLaSienne = ecart(r, batie ? prolongee : sienne);
            for (const auto &[autre, ligne] : lignes) {
                if (autre != elements[a]) {
                    EXPECT_LT(aLaSienne, ecart(r, ligne)) << qPrintable(v[a].text) << " #" << a << " of dimension "
                                                          << elements[a] << " reads as dimension " << autre << "'s";
                }
            }
        }
    }
}

// Regression: on round-headed lights and arches a radius's value stood less
// than a point from the bar's angle arc or its symbols, and the angle's
// "60°" as near the radius's leader: readable, with no clear space. Every value now
// keeps at least a point from the lines (as wide as their pens), arcs,
// leaders and end symbols of every other dimension. Each dimension is drawn
// in a colour of its own here, to tell its ink.
TEST_F(Placement, aValueKeepsAClearSpaceFromEveryOtherDimensionsInk)
{
    const struct {
        const char *nom;
        std::function<void()> dessin;
        float echelle;
    } cas[] = {
        {"round-headed light: R 600 on a leader at 30°, the angle at half the radius", [] { arche(600, 8, 30, 0.5); },
         0.045f},
        {"arch: R 530 on a leader at 30°, the angle at 0.7 of the radius", [] { arche(530, 5, 30, 0.7); }, 0.04f},
        {"arch: R 530 at 20°, the angle at 0.4 of the radius", [] { arche(530, 6, 20, 0.4); }, 0.05f},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ops.clear();
        InitTablesDessin();
        ResetDimensionLevels();
        c.dessin();
        for (qint32 i = 1; i <= TablePrimaires.count; ++i)
            if (TablePrimaires[i].Nature == 21)
                TablePrimaires[i].Couleur = i;
        Messages dits;
        dessine(c.echelle);
        const double espace = EspaceEncre() - 1; // rounding to whole page units
        int lues = 0;
        for (const TexteImprime &t : TextesImprimes()) {
            if (!t.valeurCote || t.illisible)
                continue;
            ++lues;
            const QPolygonF v = t.boite;
            for (const DrawOp &op : ops) {
                const auto pres = [&](const PenSpec &pen) {
                    return pen.color != 0 && pen.color != t.element ? Elargi(v, espace + pen.width / 2) : QPolygonF();
                };
                if (const auto *l = std::get_if<LineOp>(&op); l && !pres(l->pen).isEmpty()) {
                    EXPECT_FALSE(TraitTraverse(l->line, pres(l->pen)))
                        << qPrintable(t.texte) << " near a line of dimension " << l->pen.color;
                }
                if (const auto *p = std::get_if<PolyOp>(&op); p && !pres(p->pen).isEmpty()) {
                    EXPECT_FALSE(ContoursSeChevauchent(p->points, pres(p->pen)))
                        << qPrintable(t.texte) << " near a symbol of dimension " << p->pen.color;
                }
                if (const auto *e = std::get_if<EllipseOp>(&op); e && e->arc && !pres(e->pen).isEmpty()) {
                    for (const QLineF &corde : cordes(*e, 256))
                        if (TraitTraverse(corde, pres(e->pen))) {
                            ADD_FAILURE() << qPrintable(t.texte) << " near the arc of dimension " << e->pen.color;
                            break;
                        }
                }
            }
        }
        EXPECT_GE(lues, 3) << qPrintable(dits.texts.join(" / "));
    }
}

// A value with room between its arrowheads keeps its place: centred in the
// gap its line leaves for it, the line and symbols as built.
TEST_F(Placement, aValueThatFitsKeepsItsPlaceInItsLinesGap)
{
    rectangle(0, 0, 1000, 1000);
    cote(1, {0, -100}, {{0, 100}, {1000, 100}});
    dessine();
    const QList<TextOp> v = valeurs();
    ASSERT_EQ(v.size(), 1);
    qint32 X = 0, Y = 0;
    ASSERT_TRUE(PointVersPage(500, -100, X, Y));
    const QRectF r = boite(v.first()).boundingRect();
    EXPECT_NEAR(r.center().x(), X, 1);
    EXPECT_NEAR(r.center().y(), Y, 1);
    // The line stops at the value's edges on both sides.
    QList<QLineF> surLigne;
    for (const DrawOp &op : ops)
        if (const auto *l = std::get_if<LineOp>(&op); l && l->line.y1() == Y && l->line.y2() == Y)
            surLigne << l->line;
    ASSERT_EQ(surLigne.size(), 2);
    EXPECT_NEAR(std::max(surLigne[0].x2(), surLigne[0].x1()), r.left(), 1);
    EXPECT_NEAR(std::min(surLigne[1].x1(), surLigne[1].x2()), r.right(), 1);
    EXPECT_TRUE(encreSur(v.first()).isEmpty());
}

// Regression: a value moved off the gap its line left for it (here off the
// item's lines beside a diameter) left that gap empty.
TEST_F(Placement, aValueMovedOffItsLineLeavesNoGapBehind)
{
    rectangle(0, 0, 1000, 1000);
    element(1, 480, 0, 480, 1000);
    element(1, 530, 0, 530, 1000);
    cote(9, {500, 900}, {{0, -800}});
    dessine();
    ASSERT_EQ(valeurs().size(), 1);
    qint32 X = 0, haut = 0, bas = 0;
    ASSERT_TRUE(PointVersPage(500, 900, X, haut));
    ASSERT_TRUE(PointVersPage(500, 100, X, bas));
    // The line runs whole between the arrowheads, 3 mm short of each end.
    const double g = 3 / MmParUnite;
    double longueur = 0;
    for (const DrawOp &op : ops)
        if (const auto *l = std::get_if<LineOp>(&op); l && l->line.x1() == X && l->line.x2() == X)
            longueur += l->line.length();
    EXPECT_NEAR(longueur, bas - haut - 2 * g, 2);
}

// Regression: a note whose value moved off the item's lines kept its
// shoulder running to where the value was built, past the value's new place;
// later the moved value lost its level leg, joined to the elbow by a slanting
// line alone. The shoulder now moves with the value, level and as long as
// built, and a leader joins the elbow to it.
TEST_F(Placement, aMovedNotesLeaderEndsAtItsValue)
{
    rectangle(0, 0, 1000, 1000);
    // Lines through the place the note builds its value at.
    for (float x = 520; x <= 1000; x += 40)
        element(1, x, 650, x, 950);
    cote(7, {400, 400}, {{100, 300}, {400, 300}}, 3, QStringLiteral("Vitrage 4/16/4"));
    Messages dits;
    dessine();
    const QList<TextOp> v = valeurs();
    ASSERT_EQ(v.size(), 1) << qPrintable(dits.texts.join(" / "));
    const QRectF r = boite(v.first()).boundingRect();
    QPointF finEpaule, coude;
    ASSERT_TRUE(PointVersPage(800, 700, finEpaule));
    ASSERT_TRUE(PointVersPage(500, 700, coude));
    ASSERT_GT(aBoite(finEpaule, r), 10) << "the value did not move";
    const double epaule = QLineF(coude, finEpaule).length();
    std::optional<QLineF> jambe;
    for (const DrawOp &op : ops)
        if (const auto *l = std::get_if<LineOp>(&op)) {
            for (const QPointF &bout : {l->line.p1(), l->line.p2()})
                EXPECT_GT(QLineF(bout, finEpaule).length(), 2) << "a line still runs to where the value was built";
            if (std::abs(l->line.dy()) < 0.5 && std::abs(l->line.length() - epaule) < 2 &&
                std::min(aBoite(l->line.p1(), r), aBoite(l->line.p2(), r)) <= 10)
                jambe = l->line;
        }
    ASSERT_TRUE(jambe) << "no level leg ends at the value";
    const QPointF debut = aBoite(jambe->p1(), r) > aBoite(jambe->p2(), r) ? jambe->p1() : jambe->p2();
    bool joint = false;
    for (const DrawOp &op : ops)
        if (const auto *l = std::get_if<LineOp>(&op))
            joint = joint ||
                    (QLineF(l->line.p1(), coude).length() <= 1.5 && QLineF(l->line.p2(), debut).length() <= 1.5) ||
                    (QLineF(l->line.p2(), coude).length() <= 1.5 && QLineF(l->line.p1(), debut).length() <= 1.5);
    EXPECT_TRUE(joint) << "no leader joins the elbow to the leg";
    EXPECT_TRUE(encreSur(v.first()).isEmpty());
}

// Regression: a drawing whose values do not fit its box even at a twentieth
// of its scale kept its own scale and left out, with the texts beyond its
// geometry, its dimension values. The values now print (or are said for
// want of a legible place): the fit leaves none out.
TEST_F(Placement, aDrawingTooLargeForItsBoxAtAnyScaleKeepsItsValues)
{
    rectangle(0, 0, 1000, 1000);
    chaineBas(0, pieces(10, 100), 1, 2);
    chaineBas(0, {1000}, 2, 1);
    ConfigDessin.sDistCote = 3.5f;
    CollecteNiveauxCotes();
    Messages dits;
    float w = 0, h = 0;
    ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 12, 12, 1, w, h));
    DessineElevation();
    EXPECT_EQ(valeurs().size() + omises(), 11) << qPrintable(dits.texts.join(" / "));
    lisibles(valeurs());
}

// Regression: with a profile section drawn below the item, the box taken as
// the drawing ran from the item down to the section, so a chain's values,
// built between the two, counted as inside the drawing and moved into the
// item (into its glazing), where they read as the item's own sizes.
TEST_F(Placement, valuesBuiltBetweenTheItemAndASectionBelowItStayOutOfTheItem)
{
    InitTablesDessin();
    ResetDimensionLevels();
    rectangle(0, 0, 900, 900);
    rectangle(100, 100, 800, 800); // the glazing
    rectangle(0, -700, 200, -500); // a profile section, apart
    chaineBas(0, pieces(30, 15, {450}), 1, 2);
    chaineBas(0, {900}, 2, 1);
    dessine(0.08f);
    QPointF a, b;
    ASSERT_TRUE(PointVersPage(0, 0, a) && PointVersPage(900, 900, b));
    const QRectF article = QRectF(a, b).normalized().adjusted(1, 1, -1, -1);
    const QList<TextOp> v = valeurs();
    EXPECT_FALSE(v.isEmpty());
    for (const TextOp &t : v)
        EXPECT_FALSE(boite(t).boundingRect().intersects(article)) << qPrintable(t.text);
    lisibles(v);
}

// Regression: the renderer cut every dimension's line around every value,
// so a value standing on another dimension's line (a bar's angle in a
// radius's gap, on a round-headed light) left no ink through it, and the
// two values read as one label. A line now leaves a gap only under its own
// value: every piece of a dimension's line missing from the page lies under
// that dimension's value.
TEST_F(Placement, aDimensionsLineIsCutOnlyUnderItsOwnValue)
{
    for (const bool barres : {false, true}) {
        SCOPED_TRACE(barres ? "with bars" : "plain");
        ops.clear();
        InitTablesDessin();
        ResetDimensionLevels();
        ceintre(barres);
        dessine();
        std::map<qint32, QRectF> siennes;
        for (const TexteImprime &t : TextesImprimes())
            if (t.valeurCote && !t.illisible)
                siennes[t.element] = t.boite.boundingRect().adjusted(-2, -2, 2, 2);
        QList<QLineF> traits;
        for (const DrawOp &op : ops)
            if (const auto *l = std::get_if<LineOp>(&op))
                traits << l->line;
        const double g = 3 / MmParUnite; // the line stops short of its arrowheads
        int lignes = 0;
        for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
            const QList<QLineF> ligne = TablePrimaires[i].Nature == 21 ? ligneDe(i) : QList<QLineF>{};
            if (ligne.size() != 1)
                continue; // an arc, or a leader's lines
            ++lignes;
            const QLineF &l = ligne.first();
            const auto sienne = siennes.find(i);
            QStringList coupes;
            for (double d = g + 4; d < l.length() - g - 4; d += 4) {
                const QPointF p = l.pointAt(d / l.length());
                const bool encre =
                    std::any_of(traits.begin(), traits.end(), [&](const QLineF &t) { return aSegment(p, t) <= 1.5; });
                if (!encre && (sienne == siennes.end() || !sienne->second.contains(p)))
                    coupes << QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 0).arg(p.y(), 0, 'f', 0);
            }
            EXPECT_TRUE(coupes.isEmpty())
                << "dimension " << i << " is cut away from its own value at " << qPrintable(coupes.join(' '));
        }
        EXPECT_EQ(lignes, 4); // the radius and the three chained sizes
    }
}

// Regression: the message for values left out named a record number ("dont
// « 50 » de la cote 39") that nothing prints, and one value of a chain of
// identical ones; later it said "« 50 »" of a chain of eight 50s without
// saying which, and "et 1 autres". It now names what a reader finds on the
// page: each text with how many of it are left out and, in a chain, their
// ranks from its left (or lower) end; its chain by its side of the drawing
// and its overall size, or its dimension by its direction.
TEST_F(Placement, theMessageForValuesLeftOutNamesTheirTextsAndTheirChainOrDimension)
{
    chaineBas(0, pieces(4, 50), 1, 2);                             // elements 1 to 4
    chaineDroite(1000, 0, {70, 160, 70}, 1, 2);                    // 5 to 7
    cote(4, {300, 300}, {{400, 0}, {0, 400}, {400, 0}, {0, 400}}); // 8
    cote(1, {0, -100}, {{0, 100}, {70, 100}});                     // 9
    chaineBas(0, {10, 20, 30, 40, 50, 60, 70}, 3, 2);              // 10 to 16
    cote(6, {205, 795}, {{-3.5, 3.5}});                            // 17
    // Eight 50s over the item, written from the right end: 18 to 25.
    for (int k = 7; k >= 0; --k)
        cote(11, {50.0 * k, 1000}, {{0, -1}, {50, -1}, {1, 0}, {0, -1}}, 2);
    const auto omises = [](std::initializer_list<std::pair<qint32, const char *>> valeurs) {
        std::vector<TexteImprime> out;
        for (const auto &[element, texte] : valeurs) {
            TexteImprime t;
            t.element = element;
            t.texte = QString::fromUtf8(texte);
            t.valeurCote = t.illisible = true;
            out.push_back(t);
        }
        return out;
    };
    struct Case {
        std::vector<TexteImprime> omises;
        const char *message;
    } cases[] = {
        {{}, ""},
        {omises({{2, "50"}}), "La valeur « 50 » (2e cote depuis la gauche) de la chaîne de cotes du bas (200 en tout) "
                              "n'a pas de place lisible près de sa cote et n'est pas imprimée"},
        {omises({{1, "50"}, {2, "50"}, {6, "160"}, {4, "50"}, {8, "90°"}, {9, "70"}}),
         "6 valeurs de cotes n'ont pas de place lisible près de leur cote et ne sont pas imprimées : « 50 » x 3 (1re, "
         "2e et 4e cotes depuis la gauche) de la chaîne de cotes du bas (200 en tout) ; « 160 » (2e cote depuis le "
         "bas) "
         "de la chaîne de cotes de droite (300 en tout) ; « 90° » de la cote angulaire ; « 70 » de la cote "
         "horizontale"},
        {omises({{10, "10"}, {11, "20"}, {12, "30"}, {13, "40"}, {14, "50"}, {15, "60"}, {10, "10"}}),
         "7 valeurs de cotes n'ont pas de place lisible près de leur cote et ne sont pas imprimées : « 10 » x 2 (1re "
         "cote depuis la gauche), « 20 » (2e cote depuis la gauche), « 30 » (3e cote depuis la gauche), « 40 » (4e "
         "cote depuis la gauche) et 2 autres de la chaîne de cotes du bas (280 en tout)"},
        // One left over is one "autre"; five groups name four.
        {omises({{10, "10"}, {11, "20"}, {12, "30"}, {13, "40"}, {14, "50"}}),
         "5 valeurs de cotes n'ont pas de place lisible près de leur cote et ne sont pas imprimées : « 10 » (1re cote "
         "depuis la gauche), « 20 » (2e cote depuis la gauche), « 30 » (3e cote depuis la gauche), « 40 » (4e cote "
         "depuis la gauche) et 1 autre de la chaîne de cotes du bas (280 en tout)"},
        {omises({{5, "70"}, {8, "90°"}, {9, "70"}, {2, "50"}, {17, "R 5"}}),
         "5 valeurs de cotes n'ont pas de place lisible près de leur cote et ne sont pas imprimées : « 70 » (1re cote "
         "depuis le bas) de la chaîne de cotes de droite (300 en tout) ; « 90° » de la cote angulaire ; « 70 » de la "
         "cote horizontale ; « 50 » (2e cote depuis la gauche) de la chaîne de cotes du bas (200 en tout) ; et 1 "
         "autre"},
        // Eight 50s in a chain: the ones left out by their ranks.
        {omises({{19, "50"}, {21, "50"}, {25, "50"}}),
         "3 valeurs de cotes n'ont pas de place lisible près de leur cote et ne sont pas imprimées : « 50 » x 3 (1re, "
         "5e et 7e cotes depuis la gauche) de la chaîne de cotes du haut (400 en tout)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AvisValeursOmises(c.omises), QString::fromUtf8(c.message));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
