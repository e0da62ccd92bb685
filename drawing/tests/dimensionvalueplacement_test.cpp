// Dimension values printed clear of ink, as seen on a recording canvas: no
// line, arrowhead, dot or polygon edge runs through a value's box, whether the
// value fits between its symbols (it keeps its place in its line's gap), is
// too long for them (short segments, a short diameter, a small radius), sits
// between the item's own lines, or belongs to a dense chain of values that
// must stay apart to be read.
#include "drawing/DrawingRenderer.h"
#include "drawing/PageClip.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/model/PlaneGeometry.h"

#include "support/RecordingCanvas.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace drawing;
using namespace platform;

namespace {

qint32 element(qint16 nature, float x1, float y1, float x2, float y2, qint16 calque = 3)
{
    const qint32 n = AjoutePrimaire();
    TablePrimaires[n] = Primaire{n, 0, n, x1, y1, x2, y2, 0.1f, 1, nature, calque, 0};
    return n;
}

// A dimension as the demo's configuration styles it: outlined arrowheads of
// 3 mm, the value in a gap of the line, extension lines of 2 drawing mm.
void cote(qint16 kind, QPointF O, const QList<QPointF> &offsets, qint16 calque = 3)
{
    const qint32 i = element(21, float(O.x()), float(O.y()), float(O.x()), float(O.y()), calque);
    Primaire &e = TablePrimaires[i];
    e.DebutChaine = AjouteCote();
    TableCotes[e.DebutChaine] = CoteDessin{i, 0, 3, 2, 0.1f, 0, 5, kind, -1, 0, 0, 0};
    e.Lien = AjouteTexte();
    TableTextes[e.Lien] = TexteDessin{i, 0, 3, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"), QString()};
    for (const QPointF &p : offsets) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {float(p.x()), float(p.y()), e.DebutChaine};
    }
}

void rectangle(float x0, float y0, float x1, float y1)
{
    element(1, x0, y0, x1, y0);
    element(1, x1, y0, x1, y1);
    element(1, x1, y1, x0, y1);
    element(1, x0, y1, x0, y0);
}

// The page box of a printed value (100 twips a character, 200 high, turned
// about its upper left corner).
QPolygonF boite(const TextOp &t)
{
    const double a = t.font.angle * PiDessin / 1800, w = 100.0 * t.text.size();
    const QPointF le(w * std::cos(a), -w * std::sin(a)), bas(200 * std::sin(a), 200 * std::cos(a));
    return QPolygonF({t.origin, t.origin + le, t.origin + le + bas, t.origin + bas});
}

// Whether segment ab reaches more than a twip into the upright rectangle r.
bool traverse(QPointF a, QPointF b, const QRectF &r0)
{
    QLineF s(a, b);
    return ClipSegment(r0.adjusted(1, 1, -1, -1), s) && s.length() > 0;
}

struct Placement : ::testing::Test {
    drawingtest::DrawingOnCanvas d;
    QList<DrawOp> &ops = d.canvas.ops;

    // Draws at scale 0.05 (a 70 mm segment is 3.5 mm on paper, the room of a
    // two-digit value) in a box large enough for every value.
    void dessine()
    {
        ConfigDessin.sDistCote = 3.5f;
        CollecteNiveauxCotes();
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 250, 250, 0.05f, w, h));
        ASSERT_FLOAT_EQ(EchelleCourante, 0.05f);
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
            if (const auto *e = std::get_if<EllipseOp>(&op); e && e->rect.intersects(r.adjusted(1, 1, -1, -1)))
                out << QStringLiteral("dot");
        }
        return out;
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
        ASSERT_EQ(v.size(), c.valeurs);
        for (qsizetype a = 0; a < v.size(); ++a) {
            const QStringList encre = encreSur(v[a]);
            EXPECT_TRUE(encre.isEmpty()) << qPrintable(v[a].text) << " #" << a << ": " << qPrintable(encre.join(", "));
            // Legible: a clear space of at least a tenth of a line height
            // between any two values.
            for (qsizetype b = a + 1; b < v.size(); ++b)
                EXPECT_FALSE(boite(v[a])
                                 .boundingRect()
                                 .adjusted(-10, -10, 10, 10)
                                 .intersects(boite(v[b]).boundingRect().adjusted(1, 1, -1, -1)))
                    << qPrintable(v[a].text) << " #" << a << " against #" << b;
        }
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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
