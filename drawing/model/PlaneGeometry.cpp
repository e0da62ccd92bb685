// Plane geometry of the item drawing (see PlaneGeometry.h).
//
// Inputs and results are single precision, as the stored drawings are;
// intermediate values are computed in double. "Line" in the step comments is
// the step of the routine named in its fault report.
#include "drawing/model/PlaneGeometry.h"

#include "drawing/DrawingErrors.h"
#include "drawing/model/DrawingModel.h"

#include <cmath>

namespace drawing {

// Computes angles, parallels and intersections for the drawing, and picks the intersection of two
// model elements. The parallel and line routines read their points from the shared arrays PointsX
// and PointsY, from index 1; a successful intersection then replaces those inputs with its results
// and sets nbPointsTrouves. Callers must therefore refill the arrays before each call and read the
// results before the next one. Inter2Primaire does this for two elements and keeps one point in
// DernierPoint, which also guides its next choice, so the order of calls matters. Results that
// cannot be computed are reported through ErreurDessin.
std::array<float, 5> PointsX{};
std::array<float, 5> PointsY{};
PointDessin DernierPoint;

namespace {

// How many intersections the last routine on the work points left there
// (0, 1 or 2), so that a point at x = 0 or y = 0 is never taken for "no point".
int nbPointsTrouves = 0;

// Class of a line for the intersections: 2 when its two y are equal (also
// when its points coincide), 1 when its two x are equal, 0 oblique.
enum ClasseDroite { Oblique = 0, Verticale = 1, Horizontale = 2 };

ClasseDroite classeDroite(float xa, float ya, float xb, float yb)
{
    if (ya == yb)
        return Horizontale;
    if (xa == xb)
        return Verticale;
    return Oblique;
}

// Orders the work points `first` and `first + 1` by x and returns the line's
// slope (0 when its two x are equal).
float ordonneEtPente(int first)
{
    // Whole points are exchanged, so the line stays the same; only its direction may turn, and the
    // caller's work points change with it.
    if (PointsX[first + 1] < PointsX[first]) {
        std::swap(PointsX[first], PointsX[first + 1]);
        std::swap(PointsY[first], PointsY[first + 1]);
    }
    const double dx = double(PointsX[first + 1]) - PointsX[first];
    if (dx == 0)
        return 0;
    return static_cast<float>((double(PointsY[first + 1]) - PointsY[first]) / dx);
}

void videPointsTravail()
{
    // The inputs are wiped along with old results, so an intersection routine calls this only once
    // it has copied what it needs.
    PointsX.fill(0);
    PointsY.fill(0);
    nbPointsTrouves = 0;
}

bool fini(double a)
{
    return std::isfinite(a);
}

bool finis(double a, double b, double c, double d)
{
    return fini(a) && fini(b) && fini(c) && fini(d);
}

// Brings an angle into [0, 2 pi] as repeated steps of 2 pi would, but in one
// step, so that a huge angle cannot loop for ever.
double rameneAngle(double angle)
{
    // An infinite or undefined angle counts as 0, since fmod could give no usable remainder for
    // it.
    if (!fini(angle))
        return 0;
    if (angle < 0) {
        angle = std::fmod(angle, DeuxPi);
        if (angle < 0)
            angle += DeuxPi;
    } else if (angle > DeuxPi) {
        angle = std::fmod(angle, DeuxPi);
        // A whole number of turns above one comes out as 2 pi, not 0: 4 pi gives 2 pi, where
        // subtracting while above 2 pi would also stop. AngleNormalise turns that end into 0.
        if (angle == 0)
            angle = DeuxPi;
    }
    return angle;
}

// The feet of P1 and P2 (given) on the line y = m x + b, along the normal
// direction t = tan(angle + pi / 2). False, with a fault reported, when the
// feet cannot be computed.
bool piedsSurParallele(const QString &routine, int line, float m, float t, float b, float x1, float y1, float x2,
                       float y2, float &xa, float &ya, float &xb, float &yb)
{
    // The foot is where the line of slope t through the point meets y = m x + b. With m = 1, t =
    // -1, b = 2 and the point (0, 0), den is 2, x = (0 - 2) / 2 = -1 and y = 1. Equal slopes would
    // never meet, hence the test for zero. On a fault the four outputs keep their former values.
    const double den = double(m) - t;
    if (den == 0) {
        ErreurDessin(routine, ErrDivisionParZero, line);
        return false;
    }
    const double pxa = ((y1 - double(t) * x1) - b) / den;
    const double pya = m * pxa + b;
    const double pxb = ((y2 - double(t) * x2) - b) / den;
    const double pyb = m * pxb + b;
    if (!finis(pxa, pya, pxb, pyb)) {
        ErreurDessin(routine, ErrDepassement, line);
        return false;
    }
    xa = static_cast<float>(pxa);
    ya = static_cast<float>(pya);
    xb = static_cast<float>(pxb);
    yb = static_cast<float>(pyb);
    return true;
}

} // namespace

void ResetPlaneGeometry()
{
    videPointsTravail();
    // DernierPoint otherwise survives from one Inter2Primaire call to the next and would influence
    // the first choice in a new drawing.
    DernierPoint = {};
}

// The direction from point 2 to point 1, in [0, 2 pi). The arguments come as both x, then both y.
// Two equal points give 3 pi / 2, because the first test only asks whether y1 is greater.
double calculangDessin(float x1, float x2, float y1, float y2)
{
    if (x1 == x2)
        return y1 > y2 ? DemiPi : TroisDemiPi;
    if (y1 == y2)
        return x1 > x2 ? 0 : PiDessin;
    // The arctangent covers only the half plane where x1 > x2; the other half is turned by pi.
    // From (1, 1) to (0, 0) it gives pi / 4, which becomes 5 pi / 4.
    double a = std::atan((double(y1) - y2) / (double(x1) - x2));
    if (x1 < x2)
        a += PiDessin;
    if (a < 0)
        a += DeuxPi;
    // A tiny negative angle plus 2 pi can round to 2 pi itself, which must read as 0.
    if (a >= DeuxPi)
        a -= DeuxPi;
    if (!fini(a)) {
        ErreurDessin(QStringLiteral("Erreur calculangDessin (Dew13) "), ErrDepassement, 3);
        return 0;
    }
    return a;
}

double AngleNormalise(double angle)
{
    angle = rameneAngle(angle);
    return angle >= DeuxPi ? 0 : angle;
}

// The caller's angle is also rewritten, brought into [0, 2 pi]. Quarter turns are compared exactly
// and return whole degrees free of rounding; both 0 and 2 pi give 0.
float AngleEnDegres(double &angle)
{
    angle = rameneAngle(angle);
    if (angle == 0 || angle == DeuxPi)
        return 0;
    if (angle == DemiPi)
        return 90;
    if (angle == PiDessin)
        return 180;
    if (angle == TroisDemiPi)
        return 270;
    return static_cast<float>(angle / PiDessin * 180);
}

void EquationDroite(float x1, float y1, float x2, float y2, float &slope, float &intercept, double &angle)
{
    // For (0, 1) and (2, 5) the slope is 2 and the intercept 5 - 2 * 2 = 1. A vertical line gets
    // slope 0 and y2 as intercept, so only its angle tells it from a horizontal one. Otherwise the
    // angle lies between -pi / 2 and pi / 2 and does not tell which way the points run.
    if (x1 != x2) {
        slope = static_cast<float>((double(y2) - y1) / (double(x2) - x1));
        angle = std::atan(double(slope));
    } else {
        slope = 0;
        angle = y2 > y1 ? DemiPi : TroisDemiPi;
    }
    intercept = static_cast<float>(y2 - double(slope) * x2);
}

bool PointDansSegment(float px, float py, float x1, float y1, float x2, float y2)
{
    // This tests the segment's bounding box widened by 0.01, not the distance to the segment: (5,
    // 0) passes for (0, 0)-(10, 10). The point must already be known to lie on the line.
    const double marge = 0.01;
    return px >= std::min(x1, x2) - marge && px <= std::max(x1, x2) + marge && py >= std::min(y1, y2) - marge &&
           py <= std::max(y1, y2) + marge;
}

void ParalleParPoint(float &xa, float &ya, float &xb, float &yb)
{
    // The inputs are copied first, so the results may be written even into the work points. Points
    // 1 and 2 give the line, point 3 the place the parallel passes through.
    const float x1 = PointsX[1], y1 = PointsY[1], x2 = PointsX[2], y2 = PointsY[2];
    const float x3 = PointsX[3], y3 = PointsY[3];
    // Nearly vertical and nearly horizontal lines are handled apart, since their slope or the
    // slope of their normal would be huge.
    if (std::fabs(double(x1) - x2) < 0.01) {
        xa = x3, ya = y1, xb = x3, yb = y2;
        return;
    }
    if (std::fabs(double(y1) - y2) < 0.01) {
        xa = x1, ya = y3, xb = x2, yb = y3;
        return;
    }
    float m = 0, intercept = 0;
    double angle = 0;
    EquationDroite(x1, y1, x2, y2, m, intercept, angle);
    const float t = static_cast<float>(std::tan(angle + DemiPi));
    // The parallel keeps the slope and passes through point 3. For (0, 0)-(10, 10) and point 3 at
    // (0, 2), b is 2 and the feet are (-1, 1) and (9, 11).
    const float b = static_cast<float>(y3 - double(m) * x3);
    piedsSurParallele(QStringLiteral("Erreur ParalleParPoint (Dew26) "), 3, m, t, b, x1, y1, x2, y2, xa, ya, xb, yb);
}

void ParalleParPtDist(float &xa, float &ya, float &xb, float &yb, float distance)
{
    const float x1 = PointsX[1], y1 = PointsY[1], x2 = PointsX[2], y2 = PointsY[2];
    if (std::fabs(double(x1) - x2) < 0.01) {
        // A positive distance lies to the left when going from point 1 to point 2, with y upwards,
        // in all three cases. Here a line going down moves to larger x; below, a line going right
        // moves up, so (0, 0)-(10, 0) at distance 2 gives y = 2, and the reversed line y = -2.
        const float x = y1 > y2 - 0.01 ? x1 + distance : x1 - distance;
        xa = x, ya = y1, xb = x, yb = y2;
        return;
    }
    if (std::fabs(double(y1) - y2) < 0.01) {
        const float y = x1 < x2 + 0.01 ? y1 + distance : y1 - distance;
        xa = x1, ya = y, xb = x2, yb = y;
        return;
    }
    float m = 0, intercept = 0;
    double angle = 0;
    EquationDroite(x1, y1, x2, y2, m, intercept, angle);
    // The angle of EquationDroite has lost the direction of travel, which decides the side, so the
    // full direction from point 1 to point 2 is taken and turned by a quarter turn.
    const double a = calculangDessin(x2, x1, y2, y1) + DemiPi;
    // The midpoint moved by the distance along that normal fixes the parallel's intercept.
    const double xm = (double(x1) + x2) / 2 + distance * std::cos(a);
    const double ym = (double(y1) + y2) / 2 + distance * std::sin(a);
    const float t = static_cast<float>(std::tan(angle + DemiPi));
    const float b = static_cast<float>(ym - m * xm);
    piedsSurParallele(QStringLiteral("Erreur ParalleParPtDist (dessdivers) "), 3, m, t, b, x1, y1, x2, y2, xa, ya, xb,
                      yb);
}

void inter2droite(bool &parallel, bool &crossedAxes)
{
    const QString routine = QStringLiteral("Erreur inter2droite (DessDivers) ");
    parallel = false;
    crossedAxes = false;
    nbPointsTrouves = 0;
    const ClasseDroite k1 = classeDroite(PointsX[1], PointsY[1], PointsX[2], PointsY[2]);
    const ClasseDroite k2 = classeDroite(PointsX[3], PointsY[3], PointsX[4], PointsY[4]);
    const float m1 = ordonneEtPente(1);
    const float m2 = ordonneEtPente(3);
    // Two vertical or two horizontal lines count as parallel even when they lie on each other. No
    // point is left, and the work points still hold the ordered inputs.
    if (k1 == k2 && k1 != Oblique) {
        parallel = true;
        return;
    }
    const double x1 = PointsX[1], y1 = PointsY[1], x2 = PointsX[2], y2 = PointsY[2];
    const double x3 = PointsX[3], y3 = PointsY[3], x4 = PointsX[4], y4 = PointsY[4];
    double x = 0, y = 0;
    // The lines are unbounded here, so the point may lie outside both segments.
    if (k1 == Verticale && k2 == Horizontale) {
        crossedAxes = true;
        x = x1, y = y3;
    } else if (k1 == Horizontale && k2 == Verticale) {
        crossedAxes = true;
        x = x3, y = y1;
    } else {
        const double b1 = y2 - m1 * x2;
        const double b2 = y4 - m2 * x4;
        // `den` keeps the divisor used, so the test after the cases also catches an oblique line
        // whose slope rounded to 0; the x computed by then is dropped.
        double den = 1;
        if (k2 == Verticale) {
            x = x3, y = m1 * x3 + b1;
        } else if (k1 == Verticale) {
            x = x1, y = m2 * x1 + b2;
        } else if (k2 == Horizontale) {
            den = m1;
            x = (y3 - b1) / m1, y = y3;
        } else if (k1 == Horizontale) {
            den = m2;
            x = (y1 - b2) / m2, y = y1;
        } else {
            if (m1 == m2) {
                parallel = true;
                return;
            }
            // For y = x and y = -x + 4 the divisor is 2, x = (4 - 0) / 2 = 2 and y = -2 + 4 = 2.
            den = double(m1) - m2;
            x = (b2 - b1) / den;
            y = m2 * x + b2;
        }
        if (den == 0) {
            ErreurDessin(routine, ErrDivisionParZero, 5);
            return;
        }
    }
    if (!fini(x) || !fini(y)) {
        ErreurDessin(routine, ErrDepassement, 5);
        return;
    }
    videPointsTravail();
    PointsX[1] = static_cast<float>(x);
    PointsY[1] = static_cast<float>(y);
    nbPointsTrouves = 1;
}

void interdroitecercle(float cx, float cy, float radius, bool &none, bool &tangent)
{
    const QString routine = QStringLiteral("Erreur interdroitecercle (dessDivers) ");
    none = false;
    tangent = false;
    nbPointsTrouves = 0;
    const ClasseDroite classe = classeDroite(PointsX[1], PointsY[1], PointsX[2], PointsY[2]);
    const float m = ordonneEtPente(1);
    PointsX[3] = cx;
    PointsY[3] = cy;
    const double x1 = PointsX[1], y1 = PointsY[1], x2 = PointsX[2], y2 = PointsY[2];
    const double r = radius;
    int n = 0;
    double px[2] = {0, 0}, py[2] = {0, 0};
    if (classe == Horizontale || classe == Verticale) {
        // Along the line: u is the coordinate that varies, v the fixed one.
        const bool horizontale = classe == Horizontale;
        const double cu = horizontale ? cx : cy;
        const double ecart = horizontale ? std::fabs(cy - y1) : std::fabs(cx - x1);
        const double v = horizontale ? y1 : x1;
        double u[2] = {cu, cu};
        // The tangent band is tested first, so beyond it the distance is clearly below the radius
        // and the root is of a positive number. The single point is then the centre's projection
        // on the line.
        if (std::fabs(ecart - r) <= 0.1) {
            tangent = true;
            n = 1;
        } else if (ecart > r + 0.1) {
            none = true;
            return;
        } else {
            // Centre (10, 3), radius 5 and the line y = 0 give a distance of 3 and s = 4: the
            // points are (14, 0), then (6, 0).
            const double s = std::sqrt(r * r - ecart * ecart);
            u[0] = cu + s;
            u[1] = cu - s;
            n = 2;
        }
        for (int i = 0; i < n; ++i) {
            px[i] = horizontale ? u[i] : v;
            py[i] = horizontale ? v : u[i];
        }
    } else {
        if (m == 0) { // an oblique line whose slope is below single precision
            ErreurDessin(routine, ErrDivisionParZero, 4);
            return;
        }
        const double b = y2 - m * x2;
        // The foot of the centre on the line, where it meets the perpendicular of slope -1 / m.
        // For y = x and centre (0, 2), x = (2 + 0) / (1 + 1) = 1 and y = 1.
        const double xf = (cy - b + cx / m) / (m + 1 / double(m));
        const double yf = m * xf + b;
        const double e = std::hypot(cx - xf, cy - yf);
        if (e - r > 0.05) {
            none = true;
            return;
        }
        px[0] = px[1] = xf;
        py[0] = py[1] = yf;
        n = 1;
        // Nearer than 0.05 to the radius, the foot alone is kept. A gap of exactly 0.05 passes
        // both tests with e above r, where the clamp gives 0.
        if (std::fabs(e - r) >= 0.05) {
            // Within 0.05 below the radius the root is clamped: never the root of a negative number.
            const double k = std::sqrt(std::max(0.0, r * r - e * e));
            // Since the line's points were ordered by x, this direction points to larger x, and
            // the first result is the one on the right.
            const double a = calculangDessin(float(x2), float(x1), float(y2), float(y1));
            px[0] = xf + k * std::cos(a), py[0] = yf + k * std::sin(a);
            px[1] = xf - k * std::cos(a), py[1] = yf - k * std::sin(a);
            n = 2;
        }
    }
    if (!finis(px[0], py[0], px[1], py[1])) {
        ErreurDessin(routine, ErrDepassement, classe == Oblique ? 4 : 5);
        return;
    }
    videPointsTravail();
    PointsX[1] = static_cast<float>(px[0]);
    PointsY[1] = static_cast<float>(py[0]);
    nbPointsTrouves = 1;
    if (n == 2) {
        PointsX[2] = static_cast<float>(px[1]);
        PointsY[2] = static_cast<float>(py[1]);
        nbPointsTrouves = 2;
        if (std::fabs(double(PointsX[2]) - PointsX[1]) <= 0.1 && std::fabs(double(PointsY[2]) - PointsY[1]) <= 0.1)
            tangent = true;
    }
}

void inter2cercle(float &x1, float &y1, float &x2, float &y2, float &r1, float &r2, bool &none, bool &tangent)
{
    none = false;
    tangent = false;
    videPointsTravail();
    // The caller's own variables are exchanged, so afterwards circle 1 is the one with the smaller
    // centre x.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(r1, r2);
    }
    const float d = static_cast<float>(std::hypot(double(x2) - x1, double(y2) - y1));
    // No meeting when the circles are too far apart, when one lies inside the other or when they
    // share a centre, with 0.05 of tolerance. Radii 5 and 3 still touch at a distance of 8.04 but
    // not at 1.9. Refusing d = 0 also protects the division below.
    if (d - 0.05 > double(r1) + r2 || std::fabs(double(r1) - r2) > d + 0.05 || d == 0) {
        none = true;
        return;
    }
    // `e` is the distance from centre 1, towards centre 2, to the chord through both points, and
    // `h` is half that chord. Radii 5 and 5 at a distance of 8 give e = 64 / 16 = 4 and h = 3.
    double e = (double(r1) * r1 - double(r2) * r2 + double(d) * d) / (2.0 * d);
    double h = 0;
    if (r1 - 0.01 < std::fabs(e) && std::fabs(e) < r1 + 0.01) {
        // A negative `e` puts the chord behind centre 1, as when circle 1 touches a larger circle
        // 2 from inside.
        e = e < 0 ? -double(r1) : double(r1);
    } else {
        const double h2 = double(r1) * r1 - e * e;
        // Within the tolerance above, `e` can exceed r1: radii 5 and 3 at 8.04 give about 5.015,
        // and the negative square becomes h = 0.
        h = h2 < 0 ? 0 : std::sqrt(h2);
    }
    const double a = calculangDessin(x2, x1, y2, y1);
    const double ca = std::cos(a), sa = std::sin(a);
    // The pair (e, h) is turned into the direction of the centres. With centres (0, 0) and (8, 0)
    // the example gives (4, 3) first, then (4, -3).
    const double p1x = x1 + e * ca - h * sa, p1y = y1 + e * sa + h * ca;
    const double p2x = x1 + e * ca + h * sa, p2y = y1 + e * sa - h * ca;
    if (!finis(p1x, p1y, p2x, p2y)) {
        ErreurDessin(QStringLiteral("Erreur inter2cercle (Dew13) "), ErrDepassement, 5);
        return;
    }
    PointsX[1] = static_cast<float>(p1x);
    PointsY[1] = static_cast<float>(p1y);
    PointsX[2] = static_cast<float>(p2x);
    PointsY[2] = static_cast<float>(p2y);
    nbPointsTrouves = 2;
    if (std::fabs(double(PointsX[2]) - PointsX[1]) <= 0.1 && std::fabs(double(PointsY[2]) - PointsY[1]) <= 0.1)
        tangent = true;
}

namespace {

enum FormeElement { AutreForme, FormeDroite, FormeCercle };

// Arcs 7 to 9 count as whole circles. Natures outside these ranges, such as an arc's second row or
// a contour fillet, have no shape here, and Inter2Primaire finds nothing for them.
FormeElement formeDe(qint16 nature)
{
    if ((nature >= 1 && nature <= 4) || nature == 32 || nature == 42)
        return FormeDroite;
    if (nature >= 5 && nature <= 9)
        return FormeCercle;
    return AutreForme;
}

float rayonDe(const Primaire &cercle)
{
    return static_cast<float>(std::hypot(double(cercle.X2) - cercle.X1, double(cercle.Y2) - cercle.Y1));
}

double distanceAuDernier(int i)
{
    return std::hypot(double(PointsX[i]) - DernierPoint.x, double(PointsY[i]) - DernierPoint.y);
}

} // namespace

void Inter2Primaire(bool &found, qint32 a, qint32 b)
{
    found = false;
    if (!TablePrimaires.contains(a) || !TablePrimaires.contains(b))
        return;
    const Primaire &ea = TablePrimaires[a];
    const Primaire &eb = TablePrimaires[b];
    const FormeElement fa = formeDe(ea.Nature), fb = formeDe(eb.Nature);
    // `none` starts true, so a pair of shapes that no branch handles ends as not found.
    bool none = true, tangent = false;
    if (fa == FormeDroite && fb == FormeDroite) {
        PointsX = {0, ea.X1, ea.X2, eb.X1, eb.X2};
        PointsY = {0, ea.Y1, ea.Y2, eb.Y1, eb.Y2};
        bool crossedAxes = false;
        // The "parallel" result is received in `none`, as parallel lines have no point to keep.
        inter2droite(none, crossedAxes);
    } else if (fa != AutreForme && fb != AutreForme && fa != fb) {
        const Primaire &ligne = fa == FormeDroite ? ea : eb;
        const Primaire &cercle = fa == FormeDroite ? eb : ea;
        PointsX = {0, ligne.X1, ligne.X2, 0, 0};
        PointsY = {0, ligne.Y1, ligne.Y2, 0, 0};
        interdroitecercle(cercle.X1, cercle.Y1, rayonDe(cercle), none, tangent);
    } else if (fa == FormeCercle && fb == FormeCercle) {
        // Copies are passed because inter2cercle may exchange them; the model's elements stay
        // unchanged.
        float x1 = ea.X1, y1 = ea.Y1, x2 = eb.X1, y2 = eb.Y1, r1 = rayonDe(ea), r2 = rayonDe(eb);
        inter2cercle(x1, y1, x2, y2, r1, r2, none, tangent);
    }
    // A routine that faulted left no point: nothing was found.
    found = !none && nbPointsTrouves > 0;
    if (!found)
        return;
    // Of two points, the one nearer to DernierPoint is kept, and the second on a tie. With
    // DernierPoint at (0, 0), the points (14, 0) and (6, 0) give (6, 0), which becomes the
    // reference for the next call.
    const int garde = nbPointsTrouves == 1 || distanceAuDernier(2) > distanceAuDernier(1) ? 1 : 2;
    DernierPoint = {PointsX[garde], PointsY[garde]};
}

} // namespace drawing
