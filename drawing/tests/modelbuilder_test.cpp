// Building the drawing model: declared drawings (filleted outlines, texts in
// item millimetres, dimensions with their points, hatches, arcs, section
// cuts) compared with the expected elements, and damaged drawings that must
// give a smaller model with at most one message.
#include "drawing/model/DrawingModel.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/model/ProfilePlacement.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "drawing/tests/support/DrawingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace drawing;
using drawingtest::MessageRecorder;

namespace {

void build(const StoredDrawingWriter &w)
{
    drawingtest::load(w);
    TransfertPrimairesElevation();
}

// A primary record written by hand (for references the shape calls do not make).
void primaryRecord(StoredDrawingWriter &w, qint32 id, qint32 reference, QPointF at, qint16 type, qint16 layer)
{
    w.enregistrements(QStringLiteral("BinPrimaires"))
        .l(id)
        .l(reference)
        .f(float(at.x()))
        .f(float(at.y()))
        .i(type)
        .i(layer);
}

void segmentRecord(StoredDrawingWriter &w, qint32 chain, QPointF vector, qint32 fillet = 0)
{
    w.enregistrements(QStringLiteral("BinTraits"))
        .l(chain)
        .l(fillet)
        .l(0)
        .f(float(vector.x()))
        .f(float(vector.y()))
        .f(0.25f)
        .i(0);
}

struct Element {
    qint16 nature;
    float x1, y1, x2, y2;
};

void expectElements(const std::vector<Element> &expected)
{
    ASSERT_EQ(TablePrimaires.count, qint32(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        const Primaire &e = TablePrimaires[qint32(k) + 1];
        const Element &x = expected[k];
        EXPECT_EQ(e.Nature, x.nature) << "element " << k + 1;
        EXPECT_NEAR(e.X1, x.x1, 1e-3) << "element " << k + 1;
        EXPECT_NEAR(e.Y1, x.y1, 1e-3) << "element " << k + 1;
        EXPECT_NEAR(e.X2, x.x2, 1e-3) << "element " << k + 1;
        EXPECT_NEAR(e.Y2, x.y2, 1e-3) << "element " << k + 1;
    }
}

} // namespace

// A closed outline whose corners all carry a fillet starts where the last
// fillet ends, not at the chain's point, and each arc runs the short way.
TEST(ModelBuilder, aFilletedRectangleGivesFourSegmentsAndFourArcsStartingAfterTheFirstCorner)
{
    StoredDrawingWriter w;
    w.plume = {0x0000FF, 0.5f, 0};
    w.rectangle(32, 10, QRectF(0, 0, 100, 80), 10, QStringLiteral("1"));
    build(w);
    expectElements({
        {32, 10, 0, 90, 0},
        {33, 90, 10, 90, 0},
        {34, 90, 10, 100, 10},
        {32, 100, 10, 100, 70},
        {33, 90, 70, 100, 70},
        {34, 90, 70, 90, 80},
        {32, 90, 80, 10, 80},
        {33, 10, 70, 10, 80},
        {34, 10, 70, 0, 70},
        {32, 0, 70, 0, 10},
        {33, 10, 10, 0, 10},
        {34, 10, 10, 10, 0},
    });
    for (qint32 k = 1; k <= TablePrimaires.count; ++k) {
        EXPECT_EQ(TablePrimaires[k].DebutChaine, 1);
        EXPECT_EQ(TablePrimaires[k].Lien, 1);
        EXPECT_EQ(TablePrimaires[k].Calque, 10);
        EXPECT_EQ(TablePrimaires[k].IdPrimaire, 1);
        EXPECT_EQ(TablePrimaires[k].Couleur, 0x0000FF);
        EXPECT_FLOAT_EQ(TablePrimaires[k].Largeur, 0.5f);
    }
    ASSERT_EQ(TableRefMotifs.count, 1);
    EXPECT_EQ(TableRefMotifs[1].PremierElement, 1);
    EXPECT_EQ(TableRefMotifs[1].NomMotif, QStringLiteral("1"));
}

TEST(ModelBuilder, filletArcsRunCounterclockwiseTheShortWayAndTakeTheirNatureFromTheChain)
{
    const struct Case {
        qint16 type;
        QPointF start, end; // fillet offsets from the corner (100, 0); centre (-10, 10)
        qint16 first, second;
        QPointF firstPoint, secondPoint;
    } cases[] = {
        // Start below the centre, end to its right: a quarter turn, kept.
        {2, {-10, 0}, {0, 10}, 8, 10, {90, 0}, {100, 10}},
        // Stored the other way round (270 degrees counterclockwise): swapped.
        {2, {0, 10}, {-10, 0}, 8, 10, {90, 0}, {100, 10}},
        {42, {-10, 0}, {0, 10}, 43, 44, {90, 0}, {100, 10}},
        // Chains of other types keep their fillet rows with nature 0.
        {1, {-10, 0}, {0, 10}, 0, 0, {90, 0}, {100, 10}},
        {40, {-10, 0}, {0, 10}, 0, 0, {90, 0}, {100, 10}},
    };
    for (const Case &c : cases) {
        StoredDrawingWriter w;
        w.chaine(c.type, 3, {0, 0}, {{{100, 0}, CongeDeclare{c.start, c.end, {-10, 10}}}, {{0, 50}, std::nullopt}});
        build(w);
        ASSERT_EQ(TablePrimaires.count, 4) << c.type;
        EXPECT_EQ(TablePrimaires[1].Nature, c.type);
        EXPECT_EQ(TablePrimaires[2].Nature, c.first);
        EXPECT_EQ(TablePrimaires[3].Nature, c.second);
        EXPECT_EQ(TablePrimaires[4].Nature, c.type);
        EXPECT_FLOAT_EQ(TablePrimaires[2].X1, 90);
        EXPECT_FLOAT_EQ(TablePrimaires[2].Y1, 10);
        EXPECT_FLOAT_EQ(TablePrimaires[2].X2, float(c.firstPoint.x()));
        EXPECT_FLOAT_EQ(TablePrimaires[2].Y2, float(c.firstPoint.y()));
        EXPECT_FLOAT_EQ(TablePrimaires[3].X2, float(c.secondPoint.x()));
        EXPECT_FLOAT_EQ(TablePrimaires[3].Y2, float(c.secondPoint.y()));
    }
}

TEST(ModelBuilder, aFilletIdWithoutItsRecordIsASharpCorner)
{
    StoredDrawingWriter w;
    primaryRecord(w, 1, 7, {0, 0}, 2, 3);
    segmentRecord(w, 7, {100, 0}, 99);
    segmentRecord(w, 7, {0, 50});
    build(w);
    expectElements({{2, 0, 0, 100, 0}, {2, 100, 0, 100, 50}});
    EXPECT_EQ(BinTraits[1].IdConge, 0);
}

TEST(ModelBuilder, circlesAndArcs)
{
    StoredDrawingWriter w;
    w.cercle(3, {50, 50}, 20);
    w.arc(3, {0, 0}, 10, 0, M_PI / 2);
    build(w);
    expectElements({{6, 50, 50, 70, 50}, {9, 0, 0, 10, 0}, {10, 0, 0, 0, 10}});
    EXPECT_EQ(TablePrimaires[3].DebutChaine, 2);
    EXPECT_EQ(TablePrimaires[3].Lien, 2);
    EXPECT_EQ(TablePrimaires[2].DebutChaine, 2);

    // An arc whose only segment is the last record: its end row comes from the
    // zero record that ends the table, never from past it.
    StoredDrawingWriter v;
    primaryRecord(v, 1, 5, {10, 10}, 7, 3);
    segmentRecord(v, 5, {3, 4});
    build(v);
    expectElements({{7, 10, 10, 13, 14}, {10, 10, 10, 10, 10}});
}

TEST(ModelBuilder, textsKeepTheirRecordAndAHeightInItemMillimetres)
{
    StoredDrawingWriter w;
    w.plume.couleur = 0x00FF00;
    w.styleTexte.gras = true;
    w.texte(7, {120, 40}, QStringLiteral("  1  "), -40, 0.25f, 5);
    // A type 12 text becomes an element of nature 11 too.
    primaryRecord(w, 2, 1, {0, 0}, 12, 8);
    // A text whose record is missing adds nothing.
    primaryRecord(w, 3, 77, {0, 0}, 11, 8);
    build(w);
    ASSERT_EQ(TablePrimaires.count, 2);
    const Primaire &e = TablePrimaires[1];
    EXPECT_EQ(e.Nature, 11);
    EXPECT_FLOAT_EQ(e.X1, 120);
    EXPECT_FLOAT_EQ(e.Y2, 40);
    EXPECT_FLOAT_EQ(e.Largeur, -40);
    EXPECT_EQ(e.Style, 5);
    EXPECT_EQ(e.Couleur, 0x00FF00);
    EXPECT_EQ(e.Lien, 1);
    EXPECT_EQ(e.DebutChaine, 1);
    EXPECT_EQ(e.Calque, 7);
    EXPECT_EQ(TablePrimaires[2].Nature, 11);
    EXPECT_EQ(TablePrimaires[2].Calque, 8);
    EXPECT_EQ(TablePrimaires[2].Lien, 2);
    ASSERT_EQ(TableTextes.count, 2);
    const TexteDessin &t = TableTextes[1];
    EXPECT_EQ(t.IdElement, 1);
    EXPECT_FLOAT_EQ(t.Taille, -40);
    EXPECT_FLOAT_EQ(t.Angle, 0.25f);
    EXPECT_EQ(t.Gras, 1);
    EXPECT_EQ(t.Alignement, 5);
    EXPECT_EQ(t.Police, QStringLiteral("Arial"));
    EXPECT_EQ(t.Texte, QStringLiteral("1"));
    EXPECT_EQ(TableTextes[2].IdElement, 2);
}

TEST(ModelBuilder, dimensionsBringTheirTextTheirSettingsAndTheirPoints)
{
    StoredDrawingWriter w;
    w.plume.largeur = 0.18f;
    w.styleCote.typeSymbole = 2;
    w.styleCote.texteAuPoint = 1;
    // A dimension whose dimension record is missing is left out: its element
    // must not name the row the next dimension takes.
    w.texte(1, {0, 0}, QStringLiteral("orphan"), 3);
    primaryRecord(w, 2, 1, {0, 0}, 21, 1);
    w.cote(1, 1, {0, -120}, {{0, 120}, {1000, 120}, {0, 20}, {1000, 20}}, QStringLiteral("1000"));
    w.cote(2, 2, {-60, 0}, {}, QStringLiteral("no points"));
    // A dimension whose text is missing adds nothing at all.
    w.enregistrements(QStringLiteral("BinCotes"))
        .l(50)
        .reserved(4)
        .l(50)
        .l(0)
        .f(1)
        .f(1)
        .f(1)
        .i(0)
        .i(0)
        .i(1)
        .i(0)
        .i(0)
        .i(0)
        .i(0);
    primaryRecord(w, 5, 50, {0, 0}, 21, 1);
    build(w);

    ASSERT_EQ(TablePrimaires.count, 3);
    EXPECT_EQ(TablePrimaires[1].Nature, 11);
    const Primaire &d = TablePrimaires[2];
    EXPECT_EQ(d.Nature, 21);
    EXPECT_EQ(d.IdPrimaire, 2);
    EXPECT_FLOAT_EQ(d.X1, 0);
    EXPECT_FLOAT_EQ(d.Y1, -120);
    EXPECT_FLOAT_EQ(d.X2, 0);
    EXPECT_FLOAT_EQ(d.Y2, -120);
    EXPECT_FLOAT_EQ(d.Largeur, 0.18f);
    EXPECT_EQ(d.Style, 0);
    EXPECT_EQ(d.Lien, 2);
    EXPECT_EQ(d.DebutChaine, 1);
    EXPECT_EQ(TableTextes[2].Texte, QStringLiteral("1000"));
    EXPECT_EQ(TableTextes[2].IdElement, 2);

    ASSERT_EQ(TableCotes.count, 2);
    const CoteDessin &c = TableCotes[1];
    EXPECT_EQ(c.IdElement, 2);
    EXPECT_EQ(c.TypeCote, 1);
    EXPECT_EQ(c.TypeSymbole, 2);
    EXPECT_EQ(c.TexteAuPoint, 1);
    EXPECT_FLOAT_EQ(c.Epaisseur, 0.18f);
    EXPECT_FLOAT_EQ(c.TailleSymbole, 3);
    EXPECT_EQ(TableCotes[2].IdElement, 3);
    EXPECT_EQ(TableCotes[2].TypeCote, 2);
    EXPECT_EQ(TablePrimaires[3].DebutChaine, 2);

    ASSERT_EQ(TablePointsCotes.count, 4);
    EXPECT_FLOAT_EQ(TablePointsCotes[2].X, 1000);
    EXPECT_FLOAT_EQ(TablePointsCotes[4].Y, 20);
    for (qint32 k = 1; k <= 4; ++k)
        EXPECT_EQ(TablePointsCotes[k].IdCote, 1);
    EXPECT_EQ(IndexPointCoteDessin(1), 1);
    EXPECT_EQ(IndexPointCoteDessin(2), -1);
}

TEST(ModelBuilder, hatchesJoinTheirPointsInPairs)
{
    const struct {
        int points;
        int lines;
    } cases[] = {{6, 3}, {5, 2}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto &c : cases) {
        StoredDrawingWriter w;
        w.plume = {0x123456, 0.2f, 3};
        QList<QPointF> points;
        for (int k = 0; k < c.points; ++k)
            points.append(QPointF(k, 10 * k));
        w.hachure(10, {100, 200}, points);
        // The next hatch's points follow: a lone last point never pairs with them.
        w.hachure(10, {0, 0}, {{7, 7}});
        build(w);
        ASSERT_EQ(TablePrimaires.count, c.lines) << c.points;
        for (qint32 k = 1; k <= c.lines; ++k) {
            const Primaire &e = TablePrimaires[k];
            EXPECT_EQ(e.Nature, 22);
            EXPECT_FLOAT_EQ(e.X1, 100 + 2 * (k - 1));
            EXPECT_FLOAT_EQ(e.Y2, 200 + 10 * (2 * k - 1));
            EXPECT_EQ(e.Couleur, 0x123456);
            EXPECT_EQ(e.Style, 3);
            EXPECT_EQ(e.DebutChaine, k);
            EXPECT_EQ(e.Lien, k);
        }
    }
}

TEST(ModelBuilder, sectionCutsGiveTheirLineAndTheirMark)
{
    StoredDrawingWriter w;
    w.coupe(6, {-40, 500}, {1080, 0}, {0, -30}, QStringLiteral("A"));
    build(w);
    expectElements({{55, -40, 500, 1040, 500}, {56, -40, 500, -40, 470}});
    EXPECT_EQ(TablePrimaires[1].Lien, 1);
    EXPECT_EQ(TablePrimaires[2].DebutChaine, 1);
    EXPECT_EQ(TableTextes[1].Texte, QStringLiteral("A"));

    // A cut whose chain has one segment, the last of the table: the line and
    // its text only.
    StoredDrawingWriter v;
    v.texte(6, {0, 0}, QStringLiteral("B"), 3);
    primaryRecord(v, 2, 1, {0, 0}, 55, 6);
    segmentRecord(v, 1, {10, 0});
    build(v);
    ASSERT_EQ(TablePrimaires.count, 2);
    EXPECT_EQ(TablePrimaires[2].Nature, 55);
    EXPECT_EQ(TableTextes.count, 2);
}

// A layer outside 0 to 22 names no switch of the configuration: its
// primaries and placements are left out.
TEST(ModelBuilder, primariesOnALayerOutsideTheTableAreLeftOut)
{
    StoredDrawingWriter w;
    w.texte(23, {0, 0}, QStringLiteral("x"), 3);
    w.texte(-1, {0, 0}, QStringLiteral("y"), 3);
    w.polyligne(2, 400, {{0, 0}, {1, 1}});
    w.texte(22, {0, 0}, QStringLiteral("z"), 3);
    build(w);
    ASSERT_EQ(TablePrimaires.count, 1);
    EXPECT_EQ(TablePrimaires[1].Calque, 22);
}

TEST(ModelBuilder, absurdCoordinatesAndTypesGiveAModelAndAtMostOneMessage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    StoredDrawingWriter w;
    w.rectangle(32, 3, QRectF(nan, 0, inf, 1e38), 5, QStringLiteral("1"));
    w.arc(3, {nan, nan}, inf, 0, 1);
    w.hachure(3, {1e38, -1e38}, {{inf, nan}, {nan, inf}});
    primaryRecord(w, 9, 1, {0, 0}, 99, 3);
    primaryRecord(w, 10, 1, {0, 0}, -32768, 3);
    MessageRecorder messages;
    build(w);
    EXPECT_EQ(TablePrimaires.count, 12 + 2 + 1);
    EXPECT_LE(messages.texts.size(), 1) << qPrintable(messages.texts.join('\n'));
}

// Primaries sharing one long chain would make a model without end: it stops
// at its size limit, with one message.
TEST(ModelBuilder, aModelPastItsSizeLimitIsCutWithOneMessage)
{
    StoredDrawingWriter w;
    QList<QPointF> points;
    for (int k = 0; k <= 1000; ++k)
        points.append(QPointF(k, k % 2));
    w.polyligne(2, 3, points);
    for (int k = 0; k < 400; ++k)
        primaryRecord(w, k + 2, 1, {0, 0}, 32, 3);
    MessageRecorder messages;
    build(w);
    EXPECT_EQ(TablePrimaires.count, MaxElementsModele);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral(" 7 Ligne "))) << qPrintable(messages.texts[0]);
}

TEST(ModelBuilder, placementsAreSortedByTheirKeyAsText)
{
    StoredDrawingWriter w;
    w.placement(12, QStringLiteral("PVC 70"), {1, 0});
    w.placement(3, QStringLiteral("ALU"), {2, 0});
    w.placement(12, QStringLiteral("PVC 70"), {3, 0});
    w.placement(100, QStringLiteral("A"), {4, 0});
    drawingtest::load(w);
    TrieDessins();
    const float order[] = {4, 1, 3, 2}; // 100A, 12PVC 70, 12PVC 70, 3ALU
    ASSERT_EQ(BinDessins.count, 4);
    for (qint32 k = 1; k <= 4; ++k)
        EXPECT_FLOAT_EQ(BinDessins[k].X, order[k - 1]);
}

TEST(ModelBuilder, tablesStartAtTheirSizesAndGrowByTheirRules)
{
    InitTablesDessin();
    EXPECT_EQ(TablePrimaires.highestIndex(), 1000);
    EXPECT_EQ(TableTextes.highestIndex(), 25);
    EXPECT_EQ(TableCotes.highestIndex(), 25);
    EXPECT_EQ(TablePointsCotes.highestIndex(), 100);
    EXPECT_EQ(TableRefMotifs.highestIndex(), 100);
    EXPECT_EQ(TablePlacements.highestIndex(), 10);
    for (int k = 0; k < 996; ++k)
        AjoutePrimaire();
    EXPECT_EQ(TablePrimaires.highestIndex(), 1000);
    AjoutePrimaire(); // 997: the highest index is below 997 + 4
    EXPECT_EQ(TablePrimaires.highestIndex(), 1997);
    for (int k = 0; k < 24; ++k)
        AjouteTexte();
    EXPECT_EQ(TableTextes.highestIndex(), 25);
    AjouteTexte(); // 25: below 25 + 1
    EXPECT_EQ(TableTextes.highestIndex(), 35);
    EXPECT_EQ(TableTextes[26].Texte, QString());
}
