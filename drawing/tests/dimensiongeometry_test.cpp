// Dimensions, end symbols and section-cut marks: the value text, the geometry
// of each kind with its edge cases, the chained dimensions on their levels, a
// fault that keeps what was built, each end symbol as drawn on a recording
// canvas, and the cut marks.
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/TextFont.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/dimensions/DimensionValue.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"
#include "framework/StartupState.h"
#include "platform/print/DrawingSurface.h"
#include "support/DrawingFixture.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

using namespace drawing;

namespace {

// Every character 10 page units wide, every line 20 high; with one page unit
// a millimetre and scale 1 these are drawing millimetres too.
constexpr double LargeurCaractere = 10, HauteurLigne = 20;

// The code under test works on global tables and settings, so the fixture puts them in a known
// state around each test and fixes the size of text, which makes expected coordinates independent
// of installed fonts.
class DimensionTest : public ::testing::Test
{
protected:
    // ControleSortie keeps the address of this canvas, so it has to last as long as the test using
    // it.
    platform::DrawingSurface canvas;

    void SetUp() override
    {
        // The reset comes first; run later, it could undo the settings made below.
        reset();
        ControleSortie = &canvas;
        EchelleCourante = 1;
        MmParUnite = 1;
        // A frame reaching a million either way from the origin, far beyond the coordinates used
        // in these tests.
        CadreDessin = QRectF(-1e6, -1e6, 2e6, 2e6);
        // Width depends only on the number of characters: "100" measures 30 by 20 and "R 100"
        // measures 50 by 20. Many expected positions below are half of such a width or height.
        DefinitMesureTexte([](const platform::PrintCanvas &, const QString &t) {
            return QSizeF(LargeurCaractere * t.size(), HauteurLigne);
        });
    }
    // Resetting again afterwards keeps this test's globals from reaching the next one.
    void TearDown() override { reset(); }
    static void reset()
    {
        ResetDrawingFit();
        ResetDrawingConfig();
        ResetDimensionLevels();
        ResetDimensionValue();
        ResetPlaneGeometry();
        framework::resetStartupState();
        // An empty function replaces the fixed measure installed by SetUp.
        DefinitMesureTexte({});
        RazErreursDessin();
        InitTablesDessin();
    }
};

// The settings a test varies on a dimension. The defaults give no symbol, no extension lines and
// the measured value above the line. Flags are switched on with -1.
struct Reglages {
    qint16 typeSymbole = 0;
    float tailleSymbole = 0;
    // As the cases below show, 0 puts the text in a gap of the line, 1 above it, 2 below it, and 3
    // drops both line and text.
    qint16 position = 1;
    qint16 rappel = 0;
    float longueurRappel = 0;
    qint16 auPoint = 0;
    qint16 gardeTexte = 0;
    QString texte;
    // The levels test relies on this default: its dimension left on layer 3 is not moved to a
    // level, while those set to layer 1 are.
    qint16 calque = 3;
};

// A dimension element of `kind` anchored at O with its point offsets.
qint32 cote(qint16 kind, QPointF O, const QList<QPointF> &offsets, const Reglages &r = {})
{
    const qint32 i = AjoutePrimaire();
    // This reference, like c below, is held while rows are added to other tables, so those
    // additions must not move the row it refers to.
    Primaire &e = TablePrimaires[i];
    e.Nature = 21;
    e.Calque = r.calque;
    // Differs from the table index on purpose, so a message quoting the index instead of the
    // stored id would be noticed.
    e.IdPrimaire = 40 + i;
    e.X1 = float(O.x()), e.Y1 = float(O.y());
    // A dimension's primary reaches its detail row through DebutChaine and its text row through
    // Lien.
    e.DebutChaine = AjouteCote();
    CoteDessin &c = TableCotes[e.DebutChaine];
    c.IdElement = i;
    c.TypeCote = kind;
    c.TypeSymbole = r.typeSymbole;
    c.TailleSymbole = r.tailleSymbole;
    c.PositionTexte = r.position;
    c.TraitRappel = r.rappel;
    c.LongueurRappel = r.longueurRappel;
    c.TexteAuPoint = r.auPoint;
    c.GardeTexte = r.gardeTexte;
    e.Lien = AjouteTexte();
    TableTextes[e.Lien].IdElement = i;
    TableTextes[e.Lien].Taille = 3;
    TableTextes[e.Lien].Texte = r.texte;
    // Each point refers to the dimension's row, not to the primary. The order of the offsets
    // carries meaning: the first becomes P1, the second P2, and so on.
    for (const QPointF &p : offsets) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {float(p.x()), float(p.y()), e.DebutChaine};
    }
    return i;
}

// The items of a geometry as "code:x1,y1>x2,y2" (arcs as their two pairs).
QStringList items(const GeometrieCote &g)
{
    QStringList out;
    // Slots count from 1 and an item takes two, with its code read from the first. nbItems counts
    // slots, so 10 means five items, starting at 1, 3, 5, 7 and 9.
    for (qint32 j = 1; j + 1 <= g.nbItems; j += 2)
        out << QStringLiteral("%1:%2,%3>%4,%5")
                   .arg(g.codes[size_t(j)])
                   .arg(g.xs[size_t(j)])
                   .arg(g.ys[size_t(j)])
                   .arg(g.xs[size_t(j) + 1])
                   .arg(g.ys[size_t(j) + 1]);
    return out;
}

// The text's place, or nothing when the geometry gives none.
std::optional<QPointF> pointTexte(const GeometrieCote &g)
{
    // The text's place is kept in the slot just after the last item: slot 11 when nbItems is 10.
    // Arrays that stop earlier mean there is no text.
    const size_t k = size_t(g.nbItems) + 1;
    if (k >= g.xs.size())
        return std::nullopt;
    return QPointF(g.xs[k], g.ys[k]);
}

} // namespace

TEST(DimensionValue, valuesAreRoundedHalfToEvenWrittenWithTheUsersSeparatorAndTheirUnit)
{
    // The value is divided by diviseur and kept to steps of 1 / precision: 1250 with divisor 10
    // gives 125, and 1234.56 with precision 100 keeps two decimals. The halves 12.5 and 13.5 go to
    // the even neighbours 12 and 14.
    struct Case {
        float valeur;
        const char *unite;
        bool afficheUnite;
        float diviseur, precision;
        QChar separateur;
        const char *texte;
    } cases[] = {
        {12.5f, "mm", true, 1, 1, '.', "12 mm"}, {13.5f, "", false, 1, 1, '.', "14"},
        {1250, "", false, 10, 1, '.', "125"},    {1234.4f, "", false, 1, 1, '.', "1234"},
        {2.5f, "cm", false, 1, 10, ',', "2,5"},  {1234.56f, "", false, 1, 100, ',', "1234,56"},
        {0.2f, "", false, 1, 1, '.', "0"},
    };
    for (const Case &c : cases) {
        // The separator is a global, so each case sets its own before formatting.
        framework::SeparateurDecimal = c.separateur;
        // Starts at the opposite of the expected result, so the check also proves that the
        // function writes it.
        bool ok = false;
        EXPECT_EQ(FormateValeurCote(c.valeur, QString::fromUtf8(c.unite), c.afficheUnite, c.diviseur, c.precision, &ok),
                  QString::fromUtf8(c.texte))
            << c.valeur;
        EXPECT_TRUE(ok);
    }
    // This test has no fixture to put the separator back, so it does so itself.
    framework::resetStartupState();
    bool ok = true;
    EXPECT_EQ(FormateValeurCote(12, {}, false, 0, 1, &ok), QString());
    EXPECT_FALSE(ok) << "a divisor of 0 is a fault, never a value";
}

TEST_F(DimensionTest, horizontalDimensionHasItsExtensionLinesSymbolsAndLineAtTheAnchorsHeight)
{
    // P1 = (1000, 200), P2 = (0, 0), O.y = -100; symbol gap 2, extension 5.
    Reglages r;
    // Both flags and lengths are set so that extension lines, symbols and the shortened line all
    // show in one result.
    r.typeSymbole = 3, r.tailleSymbole = 2, r.rappel = -1, r.longueurRappel = 5, r.position = 1;
    // The offsets are relative to the anchor: (1000, 300) from (0, -100) is the point (1000, 200).
    const qint32 i = cote(1, {0, -100}, {{1000, 300}, {0, 100}}, r);
    GeometrieCote g;
    ASSERT_TRUE(TraceMemCote(i, g));
    // The extension lines run 5 past the dimension line, to -105. Each symbol is stored as its own
    // end followed by the opposite end, which gives its direction. The line loses the gap of 2 at
    // both ends, hence 2 to 998.
    EXPECT_EQ(items(g), (QStringList{"1:0,0>0,-105", "1:1000,200>1000,-105", "2:0,-100>1000,-100", "2:1000,-100>0,-100",
                                     "1:2,-100>998,-100"}));
    EXPECT_EQ(g.texte, QStringLiteral("1000"));
    // The place is the lower left corner of the text: "1000" is 40 wide, so it starts 20 left of
    // the middle.
    EXPECT_EQ(pointTexte(g), QPointF(500 - 20, -100)) << "above the line, centred";
    EXPECT_EQ(g.angle, 0);
}

TEST_F(DimensionTest, textPositionsOfHorizontalVerticalAndAlignedDimensions)
{
    // Each case measures 100, so the text is 30 by 20. In a gap around the middle 50 it spans 35
    // to 65 and starts half its height below the line. On a vertical dimension it is turned a
    // quarter, so the half height moves it in x and the half width in y.
    struct Case {
        const char *name;
        qint16 kind;
        QPointF O;
        QList<QPointF> offsets;
        qint16 position, auPoint;
        QStringList lines;
        std::optional<QPointF> texte;
        double angle;
    } cases[] = {
        {"horizontal in a gap",
         1,
         {0, 0},
         {{0, 10}, {100, 10}},
         0,
         0,
         {"1:0,0>35,0", "1:65,0>100,0"},
         QPointF(35, -10),
         0},
        {"horizontal below", 1, {0, 0}, {{0, 10}, {100, 10}}, 2, 0, {"1:0,0>100,0"}, QPointF(35, -20), 0},
        {"horizontal at its point", 1, {0, 0}, {{0, 10}, {100, 10}, {7, 8}}, 5, -1, {"1:0,0>100,0"}, QPointF(7, 8), 0},
        {"horizontal, position 3: no line, no text", 1, {0, 0}, {{0, 10}, {100, 10}}, 3, 0, {}, std::nullopt, 0},
        {"vertical in a gap",
         2,
         {0, 0},
         {{10, 100}, {10, 0}},
         0,
         0,
         {"1:0,0>0,35", "1:0,65>0,100"},
         QPointF(10, 35),
         DemiPi},
        {"vertical above", 2, {0, 0}, {{10, 0}, {10, 100}}, 1, 0, {"1:0,0>0,100"}, QPointF(0, 35), DemiPi},
        // 0.04 apart in x: drawn as a vertical dimension.
        {"aligned almost vertical",
         3,
         {-50, 0},
         {{50, 0}, {50.04, 100}},
         1,
         0,
         {"1:-50,0>-50,100"},
         QPointF(-50, 35),
         DemiPi},
        {"aligned almost horizontal",
         3,
         {0, -50},
         {{0, 50}, {100, 50.04}},
         1,
         0,
         {"1:0,-50>100,-50"},
         QPointF(35, -50),
         0},
    };
    for (const Case &c : cases) {
        // Empties the tables so that each case is built alone, without rows left by the previous
        // one.
        InitTablesDessin();
        Reglages r;
        r.position = c.position, r.auPoint = c.auPoint;
        GeometrieCote g;
        TraceMemCote(cote(c.kind, c.O, c.offsets, r), g);
        QStringList lines = items(g);
        // Keeps the plain lines only. Symbols are stored even for type 0, and extension lines are
        // off here, so what remains is the dimension line, whole or in two pieces.
        lines.removeIf([](const QString &s) { return !s.startsWith(QLatin1String("1:")); });
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(pointTexte(g), c.texte) << c.name;
        if (c.texte) {
            EXPECT_EQ(g.texte, QStringLiteral("100")) << c.name;
            EXPECT_NEAR(g.angle, c.angle, 1e-9) << c.name;
        } else {
            EXPECT_TRUE(g.texte.isEmpty()) << c.name << ": no text at (0, 0)";
            // Two symbols of two slots each.
            EXPECT_EQ(g.nbItems, 4) << c.name << ": the symbols stay";
        }
    }
}

TEST_F(DimensionTest, alignedDimensionStandsParallelThroughItsAnchorWithItsText)
{
    // P1 (0, 0) to P2 (30, 40), anchor 10 to the upper left of the middle.
    Reglages r;
    r.position = 1, r.rappel = -1, r.longueurRappel = 2;
    // The vector from P1 to P2 is 50 long. The middle is (15, 20), and (-8, 6) is perpendicular to
    // it with length 10. From the anchor (7, 26), the offsets lead back to (0, 0) and (30, 40).
    const qint32 i = cote(3, {15 - 8, 20 + 6}, {{-7, -26}, {23, 14}}, r);
    GeometrieCote g;
    ASSERT_TRUE(TraceMemCote(i, g));
    // Two extension lines, two symbols and one line make five items, so the dimension line is in
    // slots 9 and 10. Its ends are P1 and P2 moved by (-8, 6), and an extension line measures 10 +
    // 2 = 12.
    ASSERT_EQ(g.nbItems, 10);
    EXPECT_EQ(g.texte, QStringLiteral("50"));
    EXPECT_NEAR(g.angle, std::atan2(40, 30), 1e-6);
    // The dimension line: the feet of P1 and P2 on the parallel, 10 away.
    EXPECT_NEAR(g.xs[9], -8, 1e-3);
    EXPECT_NEAR(g.ys[9], 6, 1e-3);
    EXPECT_NEAR(g.xs[10], 22, 1e-3);
    EXPECT_NEAR(g.ys[10], 46, 1e-3);
    // Extension lines end 2 beyond it, away from the measured points.
    EXPECT_NEAR(std::hypot(g.xs[2] - g.xs[1], g.ys[2] - g.ys[1]), 12, 1e-3);
}

TEST_F(DimensionTest, angularDimensionShowsDegreesAndLeavesAGapForItsText)
{
    Reglages r;
    r.rappel = -1, r.longueurRappel = 5;
    const QPointF O(200, 300);
    // The first two points lie on the measured sides, 80 from the vertex; the last two lie on the
    // arc and set its radius of 60.
    const qint32 i = cote(4, O, {{80, 0}, {0, 80}, {60, 0}, {0, 60}}, r);
    GeometrieCote g;
    ASSERT_TRUE(TraceMemCote(i, g));
    EXPECT_EQ(g.texte, QStringLiteral("90°"));
    const QStringList all = items(g);
    // Two extension lines, two symbols and two arcs, where each arc takes two items: centre with
    // start, then centre with end.
    ASSERT_EQ(all.size(), 8) << qPrintable(all.join(' '));
    // Both extension lines run inwards from 80 to 65, which is the radius 60 plus the extension of
    // 5.
    EXPECT_EQ(all.mid(0, 2), (QStringList{"1:280,300>265,300", "1:200,380>200,365"}));
    // The symbol at the arc's start is aimed along the tangent there, straight up, rather than at
    // the other end of the arc.
    EXPECT_EQ(all.at(2), QStringLiteral("2:260,300>260,400"));
    // Two arcs about O of radius 60, from P3 to the box and from the box to P4.
    for (int k : {4, 6})
        EXPECT_TRUE(all.at(k).startsWith(QStringLiteral("3:200,300>"))) << qPrintable(all.at(k));
    // The middle of the arc, at 45 degrees: about (242.43, 342.43).
    const QPointF m = O + QPointF(60 * std::cos(PiDessin / 4), 60 * std::sin(PiDessin / 4));
    // The box of "90°", 30 x 20, centred on the arc.
    EXPECT_NEAR(pointTexte(g)->x(), m.x() - 15, 1e-3);
    // The place is again the lower left corner of the box, while the box itself is centred on m.
    EXPECT_NEAR(pointTexte(g)->y(), m.y() - 10, 1e-3);
    // The first arc ends on the box's bottom edge, the second starts on its top edge.
    EXPECT_NEAR(g.ys[12], m.y() - 10, 0.02);
    // The item at index 4 begins at slot 9, so slot 12 holds the end of the first arc and slot 14
    // the start of the second. Going counterclockwise from P3 the arc climbs, so it meets the
    // bottom edge first.
    EXPECT_NEAR(g.ys[14], m.y() + 10, 0.02);
    EXPECT_NEAR(std::hypot(g.xs[14] - O.x(), g.ys[14] - O.y()), 60, 0.02);
}

// Regression: a symbol gap as large as the radius turned the two ends past
// each other, and each piece of the arc swept some 339 degrees.
TEST_F(DimensionTest, angularArcSpansItsAngleOnceWhateverTheSymbolGap)
{
    const QPointF O(200, 300);
    // No gap, two gaps below the radius of 60, one equal to it and one well beyond it.
    for (float gap : {0.0f, 10.0f, 40.0f, 60.0f, 200.0f}) {
        Reglages r;
        r.typeSymbole = 3, r.tailleSymbole = gap;
        InitTablesDessin();
        const qint32 i = cote(4, O, {{80, 0}, {0, 80}, {60, 0}, {0, 60}}, r);
        GeometrieCote g;
        ASSERT_TRUE(TraceMemCote(i, g));
        double total = 0;
        int arcs = 0;
        // An arc spreads over four slots: centre, start, centre, end. Hence the limit at j + 3 and
        // the reads at j + 1 and j + 3.
        for (qint32 j = 1; j + 3 <= g.nbItems; j += 2) {
            if (g.codes[size_t(j)] != 3)
                continue;
            ++arcs;
            const double a1 = std::atan2(g.ys[size_t(j) + 1] - O.y(), g.xs[size_t(j) + 1] - O.x());
            const double a2 = std::atan2(g.ys[size_t(j) + 3] - O.y(), g.xs[size_t(j) + 3] - O.x());
            // Measured counterclockwise from start to end. If an end fell 21 degrees before its
            // start, the difference would be -21 and become 339, well over the quarter turn
            // allowed below.
            double sweep = a2 - a1;
            while (sweep < 0)
                sweep += 2 * PiDessin;
            EXPECT_LE(sweep, PiDessin / 2 + 1e-3) << "gap " << gap;
            total += sweep;
        }
        EXPECT_GE(arcs, 1) << "gap " << gap;
        // Lower bounds as well as upper ones: dropping the arc altogether would otherwise satisfy
        // the limits on its sweep.
        EXPECT_GT(total, 0.1) << "gap " << gap;
        EXPECT_LE(total, PiDessin / 2 + 1e-3) << "gap " << gap;
    }
}

TEST_F(DimensionTest, aTextThatDoesNotCutTheArcOrLineTwiceKeepsItWhole)
{
    // No text to measure: the box is a point and cuts nothing.
    Reglages r;
    // Asks for the stored text, which is empty here, instead of the measured value.
    r.gardeTexte = -1;
    struct Case {
        qint16 kind;
        QList<QPointF> offsets;
        QStringList lines;
    } cases[] = {
        {9, {{100, 0}}, {"1:300,300>400,300"}},
        {4, {{80, 0}, {0, 80}, {60, 0}, {0, 60}}, {"3:300,300>360,300", "4:300,300>300,360"}},
    };
    // From the anchor (300, 300), kind 9 must give one uncut line to (400, 300). Kind 4 must give
    // a single arc, shown as its two items, from (360, 300) to (300, 360).
    for (const Case &c : cases) {
        InitTablesDessin();
        GeometrieCote g;
        ASSERT_TRUE(TraceMemCote(cote(c.kind, {300, 300}, c.offsets, r), g));
        QStringList lines = items(g);
        lines.removeIf([](const QString &s) { return s.startsWith(QLatin1String("2:")); });
        EXPECT_EQ(lines, c.lines) << c.kind;
    }
}

TEST_F(DimensionTest, radiusDistanceAndLeaderKinds)
{
    // In the leader note, "Note" is 40 wide and the extension is 2, so the text starts at 100 + 2
    // = 102 and its line runs on to 100 + 40 + 2 = 142. On the radius line, a text 50 wide centred
    // at -50 leaves the gap from -75 to -25.
    struct Case {
        const char *name;
        qint16 kind;
        QList<QPointF> offsets;
        qint16 position;
        const char *texte;
        QStringList items;
        std::optional<QPointF> pointTexte;
    } cases[] = {
        // Radius line: symbols at both ends, the line cut by the centred text
        // (width 40), towards P1 whichever side it lies.
        {"radius line",
         6,
         {{-100, 0}},
         0,
         "R 100",
         {"2:-100,0>0,0", "2:0,0>-100,0", "1:-100,0>-75,0", "1:0,0>-25,0"},
         QPointF(-75, -10)},
        {"radius with a leader",
         5,
         {{10, 0}, {50, 50}, {100, 50}},
         0,
         "R 10",
         {"1:0,0>50,50", "1:50,50>100,50", "2:10,0>0,0"},
         QPointF(105, 40)},
        {"radius with two symbols, text above",
         8,
         {{10, 0}, {-50, 50}, {-100, 50}},
         1,
         "R 10",
         {"1:0,0>10,0", "1:0,0>-50,50", "1:-50,50>-142,50", "2:10,0>0,0", "2:0,0>10,0"},
         QPointF(-145, 50)},
        {"leader note",
         7,
         {{50, 50}, {100, 50}},
         1,
         "Note",
         {"1:0,0>50,50", "1:50,50>142,50", "2:0,0>50,50"},
         QPointF(102, 50)},
        {"leader note with its elbow outside", 7, {{150, 50}, {100, 50}}, 1, "Note", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        InitTablesDessin();
        Reglages r;
        // The stored text is given to each case, but only kind 7 shows it; the others must still
        // show their measured radius, because gardeTexte stays 0.
        r.position = c.position, r.longueurRappel = 2, r.texte = QStringLiteral("Note");
        GeometrieCote g;
        // The return value must agree with the geometry: false exactly where no item is expected,
        // as for the elbow at 150 lying beyond the end at 100.
        EXPECT_EQ(TraceMemCote(cote(c.kind, {0, 0}, c.offsets, r), g), !c.items.isEmpty()) << c.name;
        EXPECT_EQ(items(g), c.items) << c.name;
        EXPECT_EQ(pointTexte(g), c.pointTexte) << c.name;
        if (!c.items.isEmpty()) {
            EXPECT_EQ(g.texte, QString::fromLatin1(c.texte)) << c.name;
        }
    }
}

// Regression: a value longer than the room between its end symbols was built
// across them (the line's pieces running backwards under the value). It now
// stands beside an extension line, its place beside the other kept as an
// alternative, the line whole between the symbols; arrowheads that leave no
// room between them are turned to point in from outside, on the line run on.
TEST_F(DimensionTest, aValueTooLongForItsSymbolsStandsBesideAnExtensionLine)
{
    // Symbols take 10 at each end. A length of 100 leaves 80, enough for a value 30 wide. A length
    // of 40 leaves 20, not enough for "40", itself 20 wide, so it goes 15 beyond an extension
    // line: at 40 + 15 = 55, or at 0 - 15 - 20 = -35 on the other side. A length of 20 leaves
    // nothing between the arrowheads, so they turn and the line runs 10 past each end.
    struct Case {
        const char *name;
        qint16 kind;
        QList<QPointF> offsets;
        qint16 position;
        QStringList items;
        QPointF texte, autre;
    } cases[] = {
        {"fits: in its line's gap",
         1,
         {{0, 10}, {100, 10}},
         0,
         {"2:0,0>100,0", "2:100,0>0,0", "1:10,0>35,0", "1:65,0>90,0"},
         {35, -10},
         {}},
        {"arrowheads fit, the value does not",
         1,
         {{0, 10}, {40, 10}},
         0,
         {"2:0,0>40,0", "2:40,0>0,0", "1:10,0>30,0"},
         {55, -10},
         {-35, -10}},
        {"arrowheads turned outwards",
         1,
         {{0, 10}, {20, 10}},
         0,
         {"2:0,0>-20,0", "2:20,0>40,0", "1:-10,0>30,0"},
         {35, -10},
         {-35, -10}},
        {"vertical, value resting on its line",
         2,
         {{10, 0}, {10, 20}},
         1,
         {"2:0,0>0,-20", "2:0,20>0,40", "1:0,-10>0,30"},
         {0, 35},
         {0, -35}},
        {"small radius: towards its centre",
         6,
         {{-3, 0}},
         0,
         {"2:-3,0>-6,0", "2:0,0>3,0", "1:10,0>-13,0"},
         {15, -10},
         {-48, -10}},
    };
    for (const Case &c : cases) {
        InitTablesDessin();
        Reglages r;
        r.typeSymbole = 5, r.tailleSymbole = 10, r.position = c.position;
        GeometrieCote g;
        ASSERT_TRUE(TraceMemCote(cote(c.kind, {0, 0}, c.offsets, r), g)) << c.name;
        EXPECT_EQ(items(g), c.items) << c.name;
        // Read into an optional first, so that a missing text stops the test instead of being
        // dereferenced.
        const std::optional<QPointF> p = pointTexte(g);
        ASSERT_TRUE(p) << c.name;
        EXPECT_NEAR(p->x(), c.texte.x(), 1e-3) << c.name;
        EXPECT_NEAR(p->y(), c.texte.y(), 1e-3) << c.name;
        // A null point, (0, 0), stands for no alternative in this table, so no case may expect one
        // there.
        if (c.autre.isNull()) {
            EXPECT_TRUE(g.autresPlaces.empty()) << c.name;
            // Two symbols fill slots 1 to 4, so the two pieces of the line occupy 5 to 8 and trou
            // is the slot where they begin.
            EXPECT_EQ(g.trou, 5) << c.name << ": the gap between the third and fourth items";
        } else {
            ASSERT_EQ(g.autresPlaces.size(), 1u) << c.name;
            EXPECT_NEAR(g.autresPlaces[0].x, c.autre.x(), 1e-3) << c.name;
            EXPECT_NEAR(g.autresPlaces[0].y, c.autre.y(), 1e-3) << c.name;
        }
    }
}

TEST_F(DimensionTest, chainedDimensionsStandOnTheirLevelsRankOnTheSideTheyAreDrawnOn)
{
    // Level distance 3.5 mm at scale 0.05: 70 drawing mm a level.
    ConfigDessin.sDistCote = 3.5f;
    // Dividing the 3.5 mm by this scale gives the 70: the distance is fixed on paper and grows in
    // the drawing as the scale shrinks.
    EchelleCourante = 0.05f;
    const qint32 premier = cote(11, {0, 0}, {{0, 1}, {500, 1}, {1, 0}}, {});
    const qint32 second = cote(11, {500, 0}, {{0, 1}, {300, 1}, {2, 0}}, {});
    // The x of the third point is the stored level. This one stores 2 but is alone on the top
    // side, so it is drawn one distance out, at 900 + 70 = 970, and not two.
    const qint32 dessus = cote(11, {0, 900}, {{0, -1}, {800, -1}, {2, 0}}, {});
    const qint32 droite = cote(12, {800, 0}, {{-1, 0}, {-1, 900}, {1, 0}, {-1, -1}}, {});
    const qint32 horsNiveaux = cote(11, {0, 0}, {{0, 30}, {100, 30}, {5, 0}});
    // Done before the levels are collected, since the layer decides whether a dimension takes
    // part.
    for (qint32 i : {premier, second, dessus, droite})
        TablePrimaires[i].Calque = 1;
    // Ranks depend on the dimensions of a side taken together, so this runs once, after all of
    // them are in the tables and before the first is traced.
    CollecteNiveauxCotes();
    struct Case {
        qint32 element;
        const char *line;
    } cases[] = {
        {premier, "1:0,-70>500,-70"},     // rank 2, below
        {second, "1:500,-140>800,-140"},  // rank 3, below
        {dessus, "1:0,970>800,970"},      // rank 2 of the top side
        {droite, "1:870,0>870,900"},      // rank 2 of the right side
        {horsNiveaux, "1:0,-30>100,-30"}, // another layer keeps its offset
    };
    // Rank 2 stands one distance of 70 from the drawing's edge and rank 3 stands two, hence -70
    // and -140 below.
    for (const Case &c : cases) {
        GeometrieCote g;
        ASSERT_TRUE(TraceMemCote(c.element, g));
        // Extension lines are off, so items 0 and 1 are the symbols and item 2 is the line.
        // value() gives an empty string if it is missing, which fails the comparison instead of
        // reading past the end.
        EXPECT_EQ(items(g).value(2), QString::fromLatin1(c.line)) << c.element;
    }
}

TEST_F(DimensionTest, aFaultNamesTheDimensionAndKeepsWhatWasBuilt)
{
    // In place before the trace, so that the message raised during it is recorded.
    drawingtest::MessageRecorder messages;
    // Makes the value impossible to format, a fault that comes only after the extension lines and
    // symbols are built.
    DiviseurCotes = 0;
    Reglages r;
    r.rappel = -1, r.longueurRappel = 2;
    const qint32 i = cote(1, {0, 0}, {{0, 10}, {100, 10}}, r);
    GeometrieCote g;
    // Still true, because part of the dimension can be drawn.
    EXPECT_TRUE(TraceMemCote(i, g));
    // Two extension lines and two symbols, two slots each; the line itself is absent.
    EXPECT_EQ(g.nbItems, 8) << "extension lines and symbols";
    EXPECT_FALSE(pointTexte(g));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(
        messages.texts.first(),
        QStringLiteral("Erreur TraceMemCote (Dew26) 11 Ligne 11, cote %1 (type 1)").arg(TablePrimaires[i].IdPrimaire));

    // Passes the g filled above, so the zero count also shows that the earlier geometry was
    // cleared.
    EXPECT_FALSE(TraceMemCote(cote(1, {0, 0}, {}), g)) << "a dimension without points builds nothing";
    EXPECT_EQ(g.nbItems, 0);
}

namespace {

// The end symbol drawn at P towards Q, size 5, at 100 page units a millimetre.
QList<platform::DrawOp> symbole(platform::DrawingSurface &canvas, qint32 type, QPointF p, QPointF q, qint32 couleur = 0)
{
    // Drops earlier operations, so the list returned holds those of this symbol only.
    canvas.clear();
    // Replaces the fixture's value of 1 and stays in force for the rest of the test.
    MmParUnite = 0.01f;
    ImprimeSymboleCote(couleur, float(p.x()), float(p.y()), float(q.x()), float(q.y()), 5, type, 1);
    return canvas.ops();
}

QPointF page(double x, double y)
{
    // Page y runs downwards, so the sign is turned: (5, 5 / 3) mm becomes (500, -166.7).
    return {x * 100, -y * 100};
}

void attendProche(const QPolygonF &obtenu, const QList<QPointF> &attendu)
{
    // Stops the helper before the loop indexes lists of different lengths. ASSERT returns from the
    // function it is in, so the calling test goes on.
    ASSERT_EQ(obtenu.size(), attendu.size());
    for (qsizetype k = 0; k < attendu.size(); ++k) {
        // One page unit is 0.01 mm here, which leaves room for float rounding.
        EXPECT_NEAR(obtenu.at(k).x(), attendu.at(k).x(), 1) << k;
        EXPECT_NEAR(obtenu.at(k).y(), attendu.at(k).y(), 1) << k;
    }
}

} // namespace

TEST_F(DimensionTest, arrowheadsPointAwayFromOrTowardsTheOtherEnd)
{
    // Types 3 and 5 have their wings on the side of Q, so the tip at P points away from it; types
    // 4 and 6 have them beyond P, so the tip points towards Q. Along an axis, size 5 puts the
    // wings 5 back and 5 / 3 to either side.
    struct Case {
        qint32 type;
        QPointF p, q;
        QPointF w1, w2;
        bool closed;
    } cases[] = {
        {3, {0, 0}, {100, 0}, {5, 5.0 / 3}, {5, -5.0 / 3}, true},
        {3, {100, 0}, {0, 0}, {95, -5.0 / 3}, {95, 5.0 / 3}, true},
        {4, {0, 0}, {100, 0}, {-5, 5.0 / 3}, {-5, -5.0 / 3}, true},
        {5, {0, 0}, {0, 100}, {5.0 / 3, 5}, {-5.0 / 3, 5}, false},
        {6, {0, 100}, {0, 0}, {-5.0 / 3, 105}, {5.0 / 3, 105}, false},
        // Oblique: the wings 5 long at atan(1/3) either side of the line.
        {3,
         {0, 0},
         {30, 40},
         {3 * std::cos(0.9273 + 0.32175) * 5 / 3, 3 * std::sin(0.9273 + 0.32175) * 5 / 3},
         {3 * std::cos(0.9273 - 0.32175) * 5 / 3, 3 * std::sin(0.9273 - 0.32175) * 5 / 3},
         true},
    };
    for (const Case &c : cases) {
        const auto ops = symbole(canvas, c.type, c.p, c.q);
        ASSERT_EQ(ops.size(), 1) << c.type << " black: the polygon only";
        const auto *poly = std::get_if<platform::PolyOp>(&ops.first());
        ASSERT_TRUE(poly);
        EXPECT_EQ(poly->closed, c.closed) << c.type;
        // Closed heads are filled, brush style 0; open ones use style 1, no fill.
        EXPECT_EQ(poly->brush.style, c.closed ? 0 : 1) << c.type;
        const QPointF P = page(c.p.x(), c.p.y());
        // The outline P, W1, W2, P (a closed polygon may drop its repeated last point).
        const QList<QPointF> attendu{P, page(c.w1.x(), c.w1.y()), page(c.w2.x(), c.w2.y()), P};
        SCOPED_TRACE(c.type);
        // Cuts the expected outline to the length received, so it matches with or without the
        // repeated last point.
        attendProche(poly->points, attendu.mid(0, poly->points.size()));
    }

    // A coloured arrow also gets its three edges as lines; open arrows are lines only.
    const auto rouge = symbole(canvas, 3, {0, 0}, {100, 0}, 0x0000FF);
    // One filled polygon followed by three edge lines, all in the symbol's colour.
    ASSERT_EQ(rouge.size(), 4);
    EXPECT_EQ(std::get<platform::PolyOp>(rouge.first()).brush.color, 0x0000FF);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(std::get<platform::LineOp>(rouge.at(k)).pen.color, 0x0000FF);
    // Type 8 is drawn as its two wings without a polygon, and they lie on the far side of P from
    // Q, at x = -5.
    const auto ouverte = symbole(canvas, 8, {0, 0}, {100, 0});
    ASSERT_EQ(ouverte.size(), 2);
    const QLineF aile = std::get<platform::LineOp>(ouverte.at(0)).line;
    attendProche(QPolygonF{aile.p1(), aile.p2()}, {page(0, 0), page(-5, 5.0 / 3)});
}

TEST_F(DimensionTest, dotAndSlashAndThePenAndBrushComeBack)
{
    // Values unlike those the symbols set, so that a pen or brush left changed shows in the checks
    // at the end.
    canvas.setPenColor(0x123456);
    canvas.setPenWidth(7);
    canvas.setBrushStyle(1);
    canvas.setBrushColor(0xFFFFFF);

    const auto point = symbole(canvas, 1, {10, 10}, {100, 10}, 0x00FF00);
    ASSERT_EQ(point.size(), 1);
    const auto &cercle = std::get<platform::EllipseOp>(point.first());
    EXPECT_FALSE(cercle.arc);
    EXPECT_EQ(cercle.brush.style, 0) << "a filled dot";
    EXPECT_EQ(cercle.brush.color, 0x00FF00);
    // The dot's radius is 5 / 3 times the square root of 2, about 2.36 mm or 235.7 page units.
    EXPECT_NEAR(cercle.rect.width() / 2, 5.0 / 3 * std::sqrt(2.0) * 100, 0.5);
    EXPECT_EQ(cercle.rect.center(), page(10, 10));

    // On a dimension at 30 degrees the slash stands at 75 degrees.
    const auto slash = symbole(canvas, 2, {0, 0}, {-std::cos(PiDessin / 6) * 100, -std::sin(PiDessin / 6) * 100});
    // Q lies at 210 degrees from P, which is the same line as 30 degrees; the slash adds 45.
    ASSERT_EQ(slash.size(), 1);
    const QLineF l = std::get<platform::LineOp>(slash.first()).line;
    EXPECT_NEAR(l.length(), 2 * 1.4142 * 5 / 3 * 100, 1.5);
    // QLineF measures angles counterclockwise as seen on a y-down page, so this is the drawing's
    // angle. The remainder by 180 makes it indifferent which end was drawn first.
    EXPECT_NEAR(std::fmod(l.angle(), 180.0), 75, 0.5);

    // Type 0 draws nothing at all, and the state checked next must hold after it too.
    EXPECT_TRUE(symbole(canvas, 0, {0, 0}, {1, 0}).isEmpty());
    EXPECT_EQ(canvas.penColor(), 0x123456);
    EXPECT_EQ(canvas.penWidth(), 7);
    EXPECT_EQ(canvas.brushStyle(), 1);
    EXPECT_EQ(canvas.brushColor(), 0xFFFFFF);
}

TEST_F(DimensionTest, sectionCutMarksRunBeyondTheCutWithAFlagAtEachEnd)
{
    // Half of this distance, 1.75, is how far the line is shifted at each end in the cases below.
    ConfigDessin.sDistCote = 3.5f;
    // Builds a section cut from a to b. The label carries blanks around its letter to show that
    // the text comes back trimmed.
    auto coupe = [](QPointF a, QPointF b, float taille, bool avecTexte = true) {
        const qint32 i = AjoutePrimaire();
        Primaire &e = TablePrimaires[i];
        e.Nature = 55;
        e.Calque = 6;
        e.X1 = float(a.x()), e.Y1 = float(a.y()), e.X2 = float(b.x()), e.Y2 = float(b.y());
        // Without this block the element has no text row of its own, which the last case needs.
        if (avecTexte) {
            e.Lien = AjouteTexte();
            TableTextes[e.Lien].Texte = QStringLiteral(" A ");
            TableTextes[e.Lien].Taille = taille;
        }
        return i;
    };
    GeometrieCote g;
    ASSERT_TRUE(TraceMemSybCoupeElev(coupe({0, 500}, {1000, 500}, 3), g));
    EXPECT_EQ(g.texte, QStringLiteral("A"));
    // Seven items: the cut line, then for each end a stroke and the two lines of its mark. The
    // line runs from 0 - 1.75 to 1000 + 1.75.
    EXPECT_EQ(items(g), (QStringList{"1:-1.75,500>1001.75,500", "1:-1.75,500>-1.75,507.5", "1:-1.75,500>-0.25,503",
                                     "1:-0.25,503>-4.75,503", "1:1001.75,500>1001.75,507.5",
                                     "1:1001.75,500>1000.25,503", "1:1000.25,503>1004.75,503"}));
    // The first letter stands left of the line's end by its own width of 10 plus 0.1.
    EXPECT_NEAR(pointTexte(g)->x(), -1.75 - 10 - 0.1, 1e-4);
    EXPECT_EQ(pointTexte(g)->y(), 503);
    // Seven items fill slots 1 to 14, so slot 15 is the first letter's place and slot 16 the
    // second's, 1 to the right of the other end.
    EXPECT_EQ(QPointF(g.xs[16], g.ys[16]), QPointF(1002.75, 503));

    // Stored the other way round, the line runs between the ends.
    ASSERT_TRUE(TraceMemSybCoupeElev(coupe({1000, 500}, {0, 500}, 3), g));
    // The shifts keep their signs, -1.75 at the first end and +1.75 at the second, so with the
    // ends swapped they shorten the line: 1000 - 1.75 = 998.25 and 0 + 1.75 = 1.75.
    EXPECT_EQ(items(g).mid(0, 2), (QStringList{"1:998.25,500>1.75,500", "1:998.25,500>998.25,507.5"}));

    // Any other cut is drawn vertical at its first end.
    ASSERT_TRUE(TraceMemSybCoupeElev(coupe({50, 0}, {60, 900}, 2), g));
    // The x of the second end, 60, is ignored: both ends of the line stand at 50, and only the y
    // values come from the two points.
    EXPECT_EQ(items(g).mid(0, 2), (QStringList{"1:50,-1.75>50,901.75", "1:50,-1.75>54,-1.75"}));

    EXPECT_FALSE(TraceMemSybCoupeElev(coupe({0, 0}, {10, 0}, 3, false), g)) << "no label row";
    // The geometry left by the previous call must be gone as well.
    EXPECT_EQ(g.nbItems, 0);
}

int main(int argc, char **argv)
{
    // Created before the tests run and kept until they end, since Qt's font and painting classes
    // need a live application object.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit code, so a failed test makes the program report failure.
    return RUN_ALL_TESTS();
}
