// Placing a profile section: points turned, mirrored and moved, fillets that
// still turn counterclockwise once mirrored, placed dimension kinds, texts kept
// readable (with their offsets in drawing millimetres), and missing details.
#include "drawing/model/PlaneGeometry.h"
#include "drawing/model/ProfilePlacement.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/ProfileSectionWriter.h"

#include "support/DrawingFixture.h"
#include "support/RecordingCanvas.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

using namespace drawing;

namespace {

// Writes a profile section in memory, loads its columns into the profile tables, places it through
// global settings, and checks the rows that appear in the drawing's model tables. One loaded
// section serves several placements, because placing only adds rows to the model; a test that
// places again and counts rows therefore calls InitTablesDessin in between. The settings, profile
// tables and model tables are globals, so the fixture resets the library around each test and
// holds a canvas with a fixed text measurement.
void charge(const ProfileSectionWriter &p)
{
    des_ResetProfil();
    for (const char *colonne : ColonnesProfil)
        chargeCoucheProfil(QString::fromLatin1(colonne), p.octets(QString::fromLatin1(colonne)));
}

// Sets the globals RegenererProfil works from: one placement point in row 1, the angle in degrees,
// the scale and the mirror flag. The count returns to 0 so that the point does not outlive the
// call.
void place(float x, float y, float angle, qint16 miroir, float echelle = 1)
{
    TablePlacements.count = 1;
    TablePlacements[1] = PointPlacement{x, y};
    ProfilAngle = angle;
    ProfilEchelle = echelle;
    ProfilMiroir = miroir;
    ProfilPointAccroche = 0;
    // The argument is the layer the placed rows receive; the line test reads it back from Calque.
    RegenererProfil(5);
    TablePlacements.count = 0;
}

struct Placement : ::testing::Test {
    // Built before the constructor's body and destroyed after the destructor's, so both library
    // resets run while the canvas and the measurement are in place.
    drawingtest::DrawingOnCanvas d;
    Placement() { resetProfileLibrary(); }
    ~Placement() override { resetProfileLibrary(); }
};

TEST_F(Placement, aLineIsTurnedMirroredAndMoved)
{
    struct Cas {
        float angle;
        qint16 miroir;
        float x2, y2;
    };
    ProfileSectionWriter p;
    p.ligne({0, 0}, {10, 0});
    charge(p);
    // The mirror comes after the turn and flips x. At 90 degrees (10, 0) becomes (0, 10), which
    // the flip leaves alone, so both rows end at (100, 60); mirroring first would end at (100,
    // 40).
    for (const Cas &c : {Cas{90, 0, 100, 60}, Cas{90, 1, 100, 60}, Cas{0, 1, 90, 50}, Cas{180, 0, 90, 50}}) {
        // Without emptying the model the second placement would leave two primaries and the count
        // of 1 would fail.
        InitTablesDessin();
        place(100, 50, c.angle, c.miroir);
        ASSERT_EQ(TablePrimaires.count, 1);
        const Primaire &e = TablePrimaires[1];
        EXPECT_EQ(e.Nature, 4);
        EXPECT_EQ(e.Calque, 5);
        EXPECT_EQ(e.IdPrimaire, 0);
        EXPECT_FLOAT_EQ(e.X1, 100);
        EXPECT_FLOAT_EQ(e.Y1, 50);
        EXPECT_FLOAT_EQ(e.X2, c.x2) << c.angle << " mirror " << c.miroir;
        EXPECT_FLOAT_EQ(e.Y2, c.y2) << c.angle << " mirror " << c.miroir;
    }
    // A scale of 0 places nothing.
    InitTablesDessin();
    place(100, 50, 0, 0, 0);
    EXPECT_EQ(TablePrimaires.count, 0);
}

// The arc rows of a placed fillet run counterclockwise through the shorter way,
// mirrored or not, and the chain keeps its motif.
TEST_F(Placement, filletsStillTurnTheShortWayOnceMirrored)
{
    ProfileSectionWriter p;
    // A closed 50 by 40 outline whose second side carries a fillet. The fillet's points are
    // relative to the corner, and its start and end both lie 5 from the centre (-5, -5), a quarter
    // circle.
    p.contour(32, {0, 0},
              {{{50, 0}, std::nullopt},
               {{0, 40}, CongeDeclare{{0, -5}, {-5, 0}, {-5, -5}}},
               {{-50, 0}, std::nullopt},
               {{0, -40}, std::nullopt}},
              QStringLiteral("5"));
    charge(p);
    for (qint16 miroir : {0, 1}) {
        InitTablesDessin();
        place(0, 0, 30, miroir);
        ASSERT_EQ(TableRefMotifs.count, 1);
        EXPECT_EQ(TableRefMotifs[1].NomMotif, QStringLiteral("5"));
        qint32 arc = 0;
        for (qint32 i = 1; i <= TablePrimaires.count; ++i)
            if (TablePrimaires[i].Nature == 33)
                arc = i;
        // Rows start at 1, so 0 means that no arc was found. The assertion must precede the
        // reading of the pair, rows arc and arc + 1.
        ASSERT_GT(arc, 0) << miroir;
        const Primaire &a = TablePrimaires[arc], &b = TablePrimaires[arc + 1];
        EXPECT_EQ(b.Nature, 34);
        const double a1 = calculangDessin(a.X2, a.X1, a.Y2, a.Y1);
        double a2 = calculangDessin(b.X2, b.X1, b.Y2, b.Y1);
        // Measures the sweep counterclockwise across the zero angle: 330 to 60 degrees becomes 420
        // - 330 = 90. An arc stored the other way round would give 270 and fail.
        if (a1 > a2)
            a2 += DeuxPi;
        EXPECT_NEAR(a2 - a1, DemiPi, 1e-3) << "mirror " << miroir;
    }
}

TEST_F(Placement, placedDimensionKindsFollowTheTurn)
{
    struct Cas {
        qint16 type;
        float angle;
        qint16 attendu;
    };
    // Kinds 1 and 2 change into each other on a quarter turn, 1 is unchanged by a half turn, and
    // 45 degrees makes it 3. The angle is not reduced to one turn first: -90 and 450 give 3, not
    // 2. Kinds 4 and 11 keep their number.
    const Cas cas[] = {{1, 90, 2}, {1, 180, 1}, {1, 45, 3},  {1, 0, 1},   {2, 270, 1},
                       {4, 45, 4}, {1, -90, 3}, {1, 450, 3}, {11, 90, 11}};
    for (const Cas &c : cas) {
        ProfileSectionWriter p;
        p.cote(c.type, {0, 0}, {{0, 0}, {10, 0}});
        charge(p);
        InitTablesDessin();
        place(0, 0, c.angle, 0);
        ASSERT_EQ(TableCotes.count, 1);
        EXPECT_EQ(TableCotes[1].TypeCote, c.attendu) << c.type << " at " << c.angle;
        EXPECT_EQ(TablePointsCotes.count, 2);
        EXPECT_LT(TableTextes[1].Taille, 0); // scales with the drawing
    }
}

TEST_F(Placement, aSeventhDimensionPointStopsThatDimensionWithOneMessage)
{
    drawingtest::MessageRecorder messages;
    RazErreursDessin();
    ProfileSectionWriter p;
    // Eight points are written. The count below stops at 7, so the seventh still takes a row and
    // the eighth is not reached.
    p.cote(4, {0, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}});
    p.ligne({0, 0}, {10, 0});
    charge(p);
    place(0, 0, 0, 1);
    EXPECT_EQ(TablePointsCotes.count, 7);
    EXPECT_FLOAT_EQ(TablePointsCotes[1].X, -1); // no exchange after the fault
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("Erreur TransfertMemPrimaire (Dew18) ")));
    EXPECT_EQ(TablePrimaires[TablePrimaires.count].Nature, 4); // the next primary still comes
}

TEST_F(Placement, textsStayReadableWithOffsetsInDrawingMillimetres)
{
    // The fixed measurement: 100 twips a character, 200 high; at scale 1 a
    // twip is 25.4 / 1440 mm of the item.
    const float mm = 25.4f / 1440;
    ProfileSectionWriter p;
    p.texte({0, 0}, QStringLiteral("ABCD"), 3);
    charge(p);
    // Four characters measure 400 by 200 twips, about 7.06 by 3.53 mm. The half turn is taken back
    // to angle 0, and the position moves by the text's size instead, to about (92.94, 46.47).
    place(100, 50, 180, 0);
    ASSERT_EQ(TablePrimaires.count, 1);
    EXPECT_EQ(TablePrimaires[1].Nature, 12);
    EXPECT_FLOAT_EQ(TableTextes[1].Angle, 0);
    EXPECT_NEAR(TablePrimaires[1].X1, 100 - 400 * mm, 1e-3);
    EXPECT_NEAR(TablePrimaires[1].Y1, 50 - 200 * mm, 1e-3);
    EXPECT_EQ(TablePrimaires[1].X2, TablePrimaires[1].X1);

    InitTablesDessin();
    place(100, 50, 0, 1);
    EXPECT_EQ(TableTextes[1].Alignement, 1); // mirrored: toggled, not turned
    EXPECT_FLOAT_EQ(TableTextes[1].Angle, 0);
    EXPECT_FLOAT_EQ(TablePrimaires[1].X1, 100);
}

TEST_F(Placement, orientationOfATextByItsAngle)
{
    struct Cas {
        float e;
        qint16 miroir;
        qint16 alignement;
        float angle, dx, dy;
    };
    const float H = 2, W = 10, pi = float(PiDessin);
    const float e = 3 * pi / 4;
    // Columns are the angle, the mirror flag, then the expected alignment, angle and offsets. At
    // 135 degrees unmirrored the text gets another half turn, to 315, its alignment toggles, and
    // with H = 2 the offsets are about -1.41 and 1.41.
    const Cas cas[] = {
        {pi, 0, 0, 0, -W, H},
        {pi, 1, 0, 0, 0, H},
        {0, 1, 1, 0, 0, 0},
        {float(DemiPi), 1, 0, float(DemiPi), H, 0},
        {float(TroisDemiPi), 0, 1, float(DemiPi), H, 0},
        {0.5f, 0, 0, 0.5f, 0, 0},
        {0.5f, 1, 1, -0.5f, 0, 0},
        {e, 0, 1, e + pi, -H * std::sin(e), -H * std::cos(e)},
        {e, 1, 0, pi - e, H * std::sin(e), -H * std::cos(e)},
        {-pi / 4, 0, 0, 2 * pi - pi / 4, 0, 0},
    };
    for (const Cas &c : cas) {
        // The alignment goes in as 0, so an expected 1 means toggled.
        qint16 alignement = 0;
        float angle = 0, dx = 0, dy = 0;
        OrienteTexteProfil(alignement, angle, dx, dy, c.e, c.miroir, H, W);
        EXPECT_EQ(alignement, c.alignement) << c.e << " mirror " << c.miroir;
        EXPECT_NEAR(angle, c.angle, 1e-5) << c.e << " mirror " << c.miroir;
        EXPECT_NEAR(dx, c.dx, 1e-5) << c.e << " mirror " << c.miroir;
        EXPECT_NEAR(dy, c.dy, 1e-5) << c.e << " mirror " << c.miroir;
    }
}

TEST_F(Placement, primariesWithoutTheirDetailsAddNothing)
{
    // A contour without a motif, a hatch with its points, and a text.
    ProfileSectionWriter p;
    p.contour(32, {0, 0}, {{{10, 0}, std::nullopt}, {{0, 10}, std::nullopt}});
    p.hachure({0, 0}, {5, 5}, {{1, 0}, {1, 5}, {2, 0}, {2, 5}});
    charge(p);
    place(0, 0, 0, 0);
    qint32 hachures = 0;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        EXPECT_NE(TablePrimaires[i].Nature, 32);
        hachures += TablePrimaires[i].Nature == 22;
    }
    EXPECT_EQ(hachures, 3);
}

} // namespace

int main(int argc, char **argv)
{
    // Built before the tests run and alive until main returns, since Qt's font classes need an
    // application object.
    QGuiApplication app(argc, argv); // fonts
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
