// Plane geometry: the routines' edge cases (parallel lines, tangent circles,
// zero-length segments, angles across 0 and 2 pi) and their fault reports.
#include "drawing/DrawingErrors.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"

#include "platform/os/MessageSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace drawing;

namespace {

// Quiet NaN, fed to the routines to provoke their fault path. A comparison such as a >= 0 is false
// for NaN, so range checks on a result also reject it.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// Collects the text of each message shown while it lives, answering OK so that nothing waits for a
// user. The sink captures this, so the destructor has to install an empty one before the object
// goes.
struct Recorder {
    QStringList texts;
    Recorder()
    {
        // Faults are counted across calls and only the first since a reset is shown. Without the
        // reset, a fault left by an earlier test would silence the first one here.
        RazErreursDessin();
        platform::setMessageSink([this](const platform::Message &m) {
            texts << m.text;
            return platform::AnswerOk;
        });
    }
    ~Recorder() { platform::setMessageSink({}); }
};

// Loads the shared PointsX and PointsY tables, which are the input of the line and circle
// routines. Entries start at 1, so the first pair becomes P1. The routines overwrite these tables,
// so each case has to be posed again.
void pose(std::initializer_list<std::pair<float, float>> points)
{
    ResetPlaneGeometry();
    int i = 1;
    for (auto [x, y] : points) {
        PointsX[i] = x;
        PointsY[i] = y;
        ++i;
    }
}

} // namespace

TEST(PlaneGeometry, directionAngleIsFromTheSecondPointToTheFirstInZeroToTwoPi)
{
    // The columns follow the routine's own argument order, both x values before both y values. The
    // row 0, 1, 0, 0 is therefore first point (0, 0) and second point (1, 0), whose direction back
    // to the first is pi. Two equal points give 3 pi / 2, the same as straight down.
    struct Case {
        float x1, x2, y1, y2;
        double angle;
    } cases[] = {
        {1, 0, 1, 0, PiDessin / 4},
        {0, 1, 0, 0, PiDessin},
        {0, 0, 1, 0, DemiPi},
        {0, 0, 0, 0, TroisDemiPi},
        {0, 0, -1, 0, TroisDemiPi},
        {5, 0, 0, 0, 0},
        {1, 0, -1, 0, 7 * PiDessin / 4},
        {-1, 0, -1, 0, 5 * PiDessin / 4},
        // Just below the positive x axis: close to 2 pi, never negative or 2 pi.
        {1, 0, -1e-7f, 0, DeuxPi - 1e-7},
    };
    Recorder r;
    for (const Case &c : cases) {
        const double a = calculangDessin(c.x1, c.x2, c.y1, c.y2);
        EXPECT_NEAR(a, c.angle, 1e-9) << c.x1 << ' ' << c.x2 << ' ' << c.y1 << ' ' << c.y2;
        // The tolerance above would accept a tiny negative value in the zero case, so the
        // half-open range is checked by itself.
        EXPECT_GE(a, 0);
        EXPECT_LT(a, DeuxPi);
    }
    EXPECT_EQ(calculangDessin(0, 0, 1, 0), DemiPi); // exact: callers compare
    EXPECT_TRUE(r.texts.isEmpty());
}

// AngleEnDegres returns degrees and also writes the reduced angle back into its argument. For -pi
// / 2 it returns 270 and leaves 4.71238898025. For -3 turns - 1 it has to add four turns, ending
// at 2 pi - 1.
TEST(PlaneGeometry, degreesComeInZeroTo360AndTheArgumentIsBroughtIntoPlace)
{
    struct Case {
        double in;
        float degrees;
        double after;
    } cases[] = {
        {-1.57079632675, 270, 4.71238898025},
        {6.283185307, 0, 6.283185307},
        {0, 0, 0},
        {DemiPi, 90, DemiPi},
        {PiDessin, 180, PiDessin},
        {DeuxPi + 1, float(1 / PiDessin * 180), 1},
        {-DeuxPi * 3 - 1, float((DeuxPi - 1) / PiDessin * 180), DeuxPi - 1},
    };
    for (const Case &c : cases) {
        double angle = c.in;
        EXPECT_NEAR(AngleEnDegres(angle), c.degrees, 1e-3) << c.in;
        EXPECT_NEAR(angle, c.after, 1e-9) << c.in;
    }
    // A huge or absurd stored angle must not loop for ever.
    for (double absurd : {1e300, -1e300, double(Nan), std::numeric_limits<double>::infinity()}) {
        double angle = absurd;
        const float degrees = AngleEnDegres(angle);
        // These two checks fail on NaN as well, so infinite and NaN inputs must come back as
        // ordinary angles. The angle itself may equal 2 pi, while the degrees must stay below 360.
        EXPECT_TRUE(degrees >= 0 && degrees < 360) << absurd;
        EXPECT_TRUE(angle >= 0 && angle <= DeuxPi) << absurd;
    }
    // AngleNormalise folds a full turn to exactly 0, whereas AngleEnDegres above leaves
    // 6.283185307 in its argument and gives 0 only as its degrees.
    EXPECT_EQ(AngleNormalise(DeuxPi), 0);
    EXPECT_NEAR(AngleNormalise(-0.1), DeuxPi - 0.1, 1e-12);
    EXPECT_NEAR(AngleNormalise(DeuxPi + 0.1), 0.1, 1e-9);
    EXPECT_EQ(AngleNormalise(Nan), 0);
}

// For (0, 1) to (2, 5) the slope is (5 - 1) / (2 - 0) = 2 and the intercept 1. Swapping the ends
// leaves the angle at atan(2), so an oblique line has no direction here. A vertical one does: pi /
// 2 upwards, 3 pi / 2 downwards, with slope 0 and the second point's y as intercept.
TEST(PlaneGeometry, lineThroughTwoPoints)
{
    struct Case {
        float x1, y1, x2, y2, slope, intercept;
        double angle;
    } cases[] = {
        {0, 0, 0, 5, 0, 5, DemiPi},         {0, 5, 0, 0, 0, 0, TroisDemiPi},    {0, 0, 0, 0, 0, 0, TroisDemiPi},
        {0, 1, 2, 5, 2, 1, std::atan(2.0)}, {2, 5, 0, 1, 2, 1, std::atan(2.0)},
    };
    for (const Case &c : cases) {
        // None of the expected values is negative, so an output the routine forgets to write is
        // caught by its -1.
        float slope = -1, intercept = -1;
        double angle = -1;
        EquationDroite(c.x1, c.y1, c.x2, c.y2, slope, intercept, angle);
        EXPECT_FLOAT_EQ(slope, c.slope);
        EXPECT_FLOAT_EQ(intercept, c.intercept);
        EXPECT_NEAR(angle, c.angle, 1e-7);
    }
}

TEST(PlaneGeometry, pointInSegmentBoxWithItsMargin)
{
    // The test is on the bounding box, not on the distance to the line: at x = 10 the segment is
    // at y = 5, yet (10.005, 3) passes. Overshoots of 0.005 and 0.009 are accepted and 0.02 is
    // refused.
    EXPECT_TRUE(PointDansSegment(10.005f, 3, 0, 0, 10, 5));
    EXPECT_FALSE(PointDansSegment(10.02f, 3, 0, 0, 10, 5));
    EXPECT_TRUE(PointDansSegment(-0.005f, 5.005f, 10, 5, 0, 0)); // reversed segment
    EXPECT_FALSE(PointDansSegment(5, -0.02f, 10, 0, 0, 0));
    EXPECT_TRUE(PointDansSegment(3, 3.009f, 3, 3, 3, 3)); // zero length
}

TEST(PlaneGeometry, parallelThroughAPointFromFootToFoot)
{
    struct Case {
        float x1, y1, x2, y2, x3, y3;
        float xa, ya, xb, yb;
    } cases[] = {
        {0, 0, 0.005f, 10, 4, 2, 4, 0, 4, 10}, // vertical within 0.01
        {0, 1, 10, 1.005f, 3, 7, 0, 7, 10, 7}, // horizontal within 0.01
        {0, 0, 10, 10, 0, 2, -1, 1, 9, 11},    // oblique
        {10, 10, 0, 0, 0, 2, 9, 11, -1, 1},    // oblique, reversed
        {0, 0, 0, 0, 5, 5, 5, 0, 5, 0},        // zero length: vertical
    };
    for (const Case &c : cases) {
        pose({{c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}});
        float xa = 0, ya = 0, xb = 0, yb = 0;
        ParalleParPoint(xa, ya, xb, yb);
        EXPECT_NEAR(xa, c.xa, 1e-4);
        EXPECT_NEAR(ya, c.ya, 1e-4);
        EXPECT_NEAR(xb, c.xb, 1e-4);
        EXPECT_NEAR(yb, c.yb, 1e-4);
    }
}

// Left is taken when travelling from P1 to P2, so reversing the segment moves the parallel to the
// other side. On the diagonal, a distance of sqrt(2) along the left normal is the step (-1, 1),
// which takes (0, 0) to (-1, 1). The first result belongs to P1.
TEST(PlaneGeometry, parallelAtADistanceLiesOnTheLeft)
{
    struct Case {
        float x1, y1, x2, y2, d;
        float xa, ya, xb, yb;
    } cases[] = {
        {0, 0, 0, 10, 2, -2, 0, -2, 10}, // upwards: left is -x
        {0, 10, 0, 0, 2, 2, 10, 2, 0},   // downwards: left is +x
        {0, 0, 10, 0, 2, 0, 2, 10, 2},   // rightwards: left is +y
        {10, 0, 0, 0, 2, 10, -2, 0, -2}, // leftwards: left is -y
        {0, 0, 10, 10, float(std::sqrt(2.0)), -1, 1, 9, 11},
        {10, 10, 0, 0, float(std::sqrt(2.0)), 11, 9, 1, -1},
    };
    for (const Case &c : cases) {
        pose({{c.x1, c.y1}, {c.x2, c.y2}});
        float xa = 0, ya = 0, xb = 0, yb = 0;
        ParalleParPtDist(xa, ya, xb, yb, c.d);
        EXPECT_NEAR(xa, c.xa, 1e-4) << c.x1 << ',' << c.y1 << " -> " << c.x2 << ',' << c.y2;
        EXPECT_NEAR(ya, c.ya, 1e-4);
        EXPECT_NEAR(xb, c.xb, 1e-4);
        EXPECT_NEAR(yb, c.yb, 1e-4);
    }
}

// P1-P2 is one line and P3-P4 the other; the intersection replaces P1 and the other three entries
// are cleared. The crossed flag is set just for a vertical with a horizontal, not for every pair
// that meets. The lines are unbounded: y = 1 through the point (1, 1) meets x + y = 4 at (3, 1).
TEST(PlaneGeometry, intersectionOfTwoLines)
{
    struct Case {
        const char *name;
        float p[8];
        bool parallel, crossed;
        float x, y;
    } cases[] = {
        {"two horizontals", {0, 1, 5, 1, 0, 3, 5, 3}, true, false, 0, 0},
        {"two verticals", {1, 0, 1, 5, 3, 0, 3, 5}, true, false, 0, 0},
        {"vertical and horizontal", {2, 0, 2, 9, 0, 3, 9, 3}, false, true, 2, 3},
        {"horizontal and vertical", {0, 3, 9, 3, 2, 9, 2, 0}, false, true, 2, 3},
        {"two obliques", {0, 0, 4, 4, 4, 0, 0, 4}, false, false, 2, 2},
        {"same slope", {0, 0, 4, 4, 0, 1, 4, 5}, true, false, 0, 0},
        {"vertical and oblique", {2, 9, 2, 0, 4, 4, 0, 0}, false, false, 2, 2},
        {"oblique and vertical", {4, 4, 0, 0, 2, 9, 2, 0}, false, false, 2, 2},
        {"oblique and horizontal", {0, 0, 4, 4, 9, 3, 0, 3}, false, false, 3, 3},
        // A zero-length segment is a horizontal line through its point.
        {"point and oblique", {1, 1, 1, 1, 4, 0, 0, 4}, false, false, 3, 1},
        {"two points", {1, 1, 1, 1, 2, 2, 2, 2}, true, false, 0, 0},
    };
    for (const Case &c : cases) {
        pose({{c.p[0], c.p[1]}, {c.p[2], c.p[3]}, {c.p[4], c.p[5]}, {c.p[6], c.p[7]}});
        bool parallel = false, crossed = false;
        inter2droite(parallel, crossed);
        EXPECT_EQ(parallel, c.parallel) << c.name;
        EXPECT_EQ(crossed, c.crossed) << c.name;
        // Parallel lines have no intersection, so the x and y columns of those rows are
        // placeholders and are not compared.
        if (c.parallel) {
            EXPECT_LE(PointsX[1], PointsX[2]) << c.name << ": the points stay ordered by x";
            continue;
        }
        EXPECT_NEAR(PointsX[1], c.x, 1e-5) << c.name;
        EXPECT_NEAR(PointsY[1], c.y, 1e-5) << c.name;
        for (int i = 2; i <= 4; ++i)
            EXPECT_TRUE(PointsX[i] == 0 && PointsY[i] == 0) << c.name;
    }
}

// A line at distance 5 from the centre counts as tangent for radius 5.05 and gives one point, the
// foot of the perpendicular, with P2 cleared. At radius 5.2 it is a secant with half chord
// sqrt(27.04 - 25) = 1.428. The point with the larger x comes first, or the one with the larger y
// on a vertical line.
TEST(PlaneGeometry, intersectionOfALineAndACircle)
{
    struct Case {
        const char *name;
        float p[4], cx, cy, r;
        bool none, tangent;
        float x1, y1, x2, y2;
    } cases[] = {
        {"horizontal tangent", {-10, 5, 10, 5}, 0, 0, 5.05f, false, true, 0, 5, 0, 0},
        {"horizontal secant", {-10, 5, 10, 5}, 0, 0, 5.2f, false, false, 1.428f, 5, -1.428f, 5},
        {"horizontal apart", {-10, 6, 10, 6}, 0, 0, 5, true, false, 0, 0, 0, 0},
        {"vertical tangent", {5, 10, 5, -10}, 0, 0, 5.05f, false, true, 5, 0, 0, 0},
        {"vertical secant", {3, -10, 3, 10}, 0, 0, 5, false, false, 3, 4, 3, -4},
        {"oblique secant", {-10, -10, 10, 10}, 0, 0, 5, false, false, 3.5355f, 3.5355f, -3.5355f, -3.5355f},
        {"oblique tangent", {0, 7.0711f, 7.0711f, 0}, 0, 0, 5, false, false, 3.5355f, 3.5355f, 0, 0},
        {"oblique apart", {0, 10, 10, 20}, 0, 0, 5, true, false, 0, 0, 0, 0},
        // A second point at x = 0 is a point like any other.
        {"second point at x = 0", {-1, 3, 12, 3}, 4, 0, 5, false, false, 8, 3, 0, 3},
        {"vertical line x = 0", {0, -9, 0, 9}, 3, 0, 5, false, false, 0, 4, 0, -4},
    };
    for (const Case &c : cases) {
        // P3 and P4 get values that no result has, so the checks below can tell a cleared entry or
        // a stored centre from one left alone.
        pose({{c.p[0], c.p[1]}, {c.p[2], c.p[3]}, {99, 99}, {98, 98}});
        bool none = false, tangent = false;
        interdroitecercle(c.cx, c.cy, c.r, none, tangent);
        EXPECT_EQ(none, c.none) << c.name;
        EXPECT_EQ(tangent, c.tangent) << c.name;
        if (c.none) {
            EXPECT_LE(PointsX[1], PointsX[2]) << c.name;
            EXPECT_TRUE(PointsX[3] == c.cx && PointsY[3] == c.cy) << c.name << ": P3 is the centre";
            continue;
        }
        EXPECT_NEAR(PointsX[1], c.x1, 1e-3) << c.name;
        EXPECT_NEAR(PointsY[1], c.y1, 1e-3) << c.name;
        EXPECT_NEAR(PointsX[2], c.x2, 1e-3) << c.name;
        EXPECT_NEAR(PointsY[2], c.y2, 1e-3) << c.name;
        EXPECT_TRUE(PointsX[3] == 0 && PointsY[3] == 0 && PointsX[4] == 0 && PointsY[4] == 0) << c.name;
    }
}

TEST(PlaneGeometry, intersectionOfTwoCircles)
{
    struct Case {
        const char *name;
        float x1, y1, x2, y2, r1, r2;
        bool none, tangent;
        float p1x, p1y, p2x, p2y;
    } cases[] = {
        {"tangent outside", 0, 0, 10.03f, 0, 5, 5, false, true, 5.015f, 0, 5.015f, 0},
        {"apart", 0, 0, 10.2f, 0, 5, 5, true, false, 0, 0, 0, 0},
        {"secant", 0, 0, 8, 0, 5, 5, false, false, 4, 3, 4, -3},
        {"secant vertical", 0, 0, 0, 8, 5, 5, false, false, -3, 4, 3, 4},
        {"tangent inside", 0, 0, 2, 0, 5, 3, false, true, 5, 0, 5, 0},
        {"one inside the other", 0, 0, 1, 0, 5, 1, true, false, 0, 0, 0, 0},
        {"concentric", 3, 3, 3, 3, 5, 5, true, false, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        pose({{7, 7}, {7, 7}, {7, 7}, {7, 7}});
        // The routine takes these by reference and may exchange them, so it works on copies of the
        // row.
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, r1 = c.r1, r2 = c.r2;
        bool none = false, tangent = false;
        inter2cercle(x1, y1, x2, y2, r1, r2, none, tangent);
        EXPECT_EQ(none, c.none) << c.name;
        EXPECT_EQ(tangent, c.tangent) << c.name;
        EXPECT_NEAR(PointsX[1], c.p1x, 1e-3) << c.name;
        EXPECT_NEAR(PointsY[1], c.p1y, 1e-3) << c.name;
        EXPECT_NEAR(PointsX[2], c.p2x, 1e-3) << c.name;
        EXPECT_NEAR(PointsY[2], c.p2y, 1e-3) << c.name;
        EXPECT_TRUE(PointsX[3] == 0 && PointsX[4] == 0) << c.name;
    }
    // The circles are exchanged in the caller's variables when the first lies to the right.
    float x1 = 8, y1 = 1, x2 = 0, y2 = 2, r1 = 5, r2 = 6;
    bool none = false, tangent = false;
    inter2cercle(x1, y1, x2, y2, r1, r2, none, tangent);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 2);
    // The radius must travel with its centre, otherwise each circle would be computed with the
    // other's size.
    EXPECT_EQ(r1, 6);
    EXPECT_EQ(x2, 8);
    EXPECT_EQ(r2, 5);
}

TEST(PlaneGeometry, aFaultIsReportedOncePerDrawingAndStoresNoNaN)
{
    Recorder r;
    EXPECT_EQ(calculangDessin(Nan, 0, 1, 0), 0);
    ASSERT_EQ(r.texts.size(), 1);
    EXPECT_EQ(r.texts[0], "Erreur calculangDessin (Dew13) 6 Ligne 3");

    // Further faults of the same drawing are counted, not shown.
    pose({{0, 0}, {Nan, 4}, {4, 0}, {0, 4}});
    bool parallel = false, crossed = false;
    inter2droite(parallel, crossed);
    EXPECT_FALSE(std::isnan(PointsX[1]) || std::isnan(PointsY[1]));
    EXPECT_EQ(r.texts.size(), 1);
    EXPECT_EQ(NbErreursDessin(), 2);

    // Clearing the count stands for the start of another drawing, after which the next fault is
    // shown again.
    RazErreursDessin();
    float x1 = 0, y1 = 0, x2 = Nan, y2 = 0, r1 = 5, r2 = 5;
    bool none = false, tangent = false;
    inter2cercle(x1, y1, x2, y2, r1, r2, none, tangent);
    ASSERT_EQ(r.texts.size(), 2);
    EXPECT_TRUE(r.texts[1].startsWith("Erreur inter2cercle (Dew13) 6 Ligne "));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(PointsX[i] == 0 && PointsY[i] == 0);

    RazErreursDessin();
    pose({{0, 0}, {Nan, 10}, {3, 0}});
    // Four distinct values make any write visible. On a fault this routine leaves its outputs
    // alone, while inter2cercle above clears the point table.
    float xa = 1, ya = 2, xb = 3, yb = 4;
    ParalleParPoint(xa, ya, xb, yb);
    EXPECT_TRUE(xa == 1 && ya == 2 && xb == 3 && yb == 4) << "results untouched";
    ASSERT_EQ(r.texts.size(), 3);
    EXPECT_TRUE(r.texts[2].startsWith("Erreur ParalleParPoint (Dew26) "));
}

namespace {

// Appends an element and returns its table index. For the lines the two points are the ends; for
// the circle and the arc they are the centre and a point on the circumference, so the radius is 9
// - 4 = 5 for the circle.
qint32 primaire(qint16 nature, float x1, float y1, float x2, float y2)
{
    const qint32 i = AjoutePrimaire();
    Primaire &e = TablePrimaires[i];
    e.Nature = nature;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    return i;
}

} // namespace

// DernierPoint is both input and output: it selects between two intersections and is replaced by
// the chosen one. The circle meets y = 3 at (0, 3) and (8, 3), so a start at (1, 3) picks the
// first and (7, 3) the second. The two circles meet at x = 6, y = +/- sqrt(25 - 4) = 4.5826.
TEST(PlaneGeometry, intersectionOfTwoElementsKeepsThePointNearestTheLastOne)
{
    Recorder r;
    InitTablesDessin();
    // The four lines carry different Nature values, 1, 32, 42 and 2, and the cases below expect
    // them to be intersected alike.
    const qint32 diagonale = primaire(1, 0, 0, 4, 4);
    const qint32 antidiagonale = primaire(32, 4, 0, 0, 4);
    const qint32 parallele = primaire(42, 0, 1, 4, 5);
    const qint32 horizontale = primaire(2, -1, 3, 12, 3);
    const qint32 cercle = primaire(5, 4, 0, 9, 0); // centre (4, 0), radius 5
    const qint32 arc = primaire(8, 8, 0, 13, 0);   // centre (8, 0), radius 5
    const qint32 texte = primaire(11, 0, 0, 0, 0);

    struct Case {
        const char *name;
        qint32 a, b;
        PointDessin avant;
        bool found;
        PointDessin apres;
    } cases[] = {
        {"two lines", diagonale, antidiagonale, {9, 9}, true, {2, 2}},
        {"parallel lines", diagonale, parallele, {9, 9}, false, {9, 9}},
        // The second point (0, 3) lies at x = 0 and is still a point.
        {"circle and line, nearer the second", cercle, horizontale, {1, 3}, true, {0, 3}},
        {"line and circle, nearer the first", horizontale, cercle, {7, 3}, true, {8, 3}},
        {"two circles", cercle, arc, {6, -2}, true, {6, -4.5826f}},
        {"two circles, a tie keeps the second", cercle, arc, {6, 0}, true, {6, -4.5826f}},
        {"a text meets nothing", texte, diagonale, {9, 9}, false, {9, 9}},
        {"an element out of the table", diagonale, 99, {9, 9}, false, {9, 9}},
    };
    for (const Case &c : cases) {
        DernierPoint = c.avant;
        // Starting from the opposite of the expected answer shows that the flag is written on
        // failure as well as on success.
        bool found = !c.found;
        Inter2Primaire(found, c.a, c.b);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_NEAR(DernierPoint.x, c.apres.x, 1e-4) << c.name;
        EXPECT_NEAR(DernierPoint.y, c.apres.y, 1e-4) << c.name;
    }
    // Finding no intersection, even for an index outside the table, is an ordinary answer and must
    // not count as a fault message.
    EXPECT_TRUE(r.texts.isEmpty());
    InitTablesDessin();
}
