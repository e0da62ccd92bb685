// Plane geometry of the item drawing, in drawing millimetres.
//
// x to the right, y upwards, angles in radians counterclockwise from the
// positive x axis. The model builder, the profile placement, the fitting, the
// renderer and the dimension builder share these routines: direction angles,
// the line through two points, a point-in-box test, parallels, and the
// intersections of lines and circles with the tolerances the stored drawings
// need (0.01 mm for axis-parallel lines, 0.05 and 0.1 mm for tangency).
//
// Several routines work on the shared work points PointsX / PointsY (indices
// 1 to 4, P1 to P4) instead of arguments: the caller fills the points, calls,
// and reads the results from the same arrays. The routines that can fault on
// degenerate or corrupt input (a division by zero, a value that is not a
// number) report it through ErreurDessin and return with the results they had
// set; none of them ever stores a value that is not a number.
//
// pi is the constant the stored drawings were made with, 3.1415926535, and the
// right angles below are exact multiples of it, because callers compare
// angles with them for equality.
#pragma once

#include "framework/Angles.h"

#include <QtGlobal>
#include <array>
#include <utility>

namespace drawing {

inline constexpr double PiDessin = framework::PiKav;
inline constexpr double DemiPi = 1.57079632675;
inline constexpr double TroisDemiPi = 4.71238898025;
inline constexpr double DeuxPi = 6.283185307;

// Work points P1 to P4 (index 0 unused). The dimension builder shares them.
extern std::array<float, 5> PointsX;
extern std::array<float, 5> PointsY;

struct PointDessin {
    float x = 0;
    float y = 0;
};
// The intersection kept last by Inter2Primaire.
extern PointDessin DernierPoint;

// Zeroes the work points and DernierPoint (tests, and a new drawing).
void ResetPlaneGeometry();

// Direction of the vector from P2 = (x2, y2) to P1 = (x1, y1), in [0, 2 pi).
// Coinciding points give 3 pi / 2. Arguments are given x first.
double calculangDessin(float x1, float x2, float y1, float y2);

// An angle brought into [0, 2 pi); an angle that is not a finite number has no
// direction and gives 0. Every comparison of two angles goes through it.
double AngleNormalise(double angle);

// Degrees in [0, 360) of an angle in radians; the argument is brought into
// [0, 2 pi] in place (in bounded time, whatever its size; not a finite number: 0).
float AngleEnDegres(double &angle);

// The line y = slope x + intercept through two points and its direction angle,
// in (-pi / 2, pi / 2); a vertical line has slope 0, intercept y2 and angle
// pi / 2 upwards, 3 pi / 2 downwards.
void EquationDroite(float x1, float y1, float x2, float y2, float &slope, float &intercept, double &angle);

// True when (px, py) lies in the segment's bounding box widened by 0.01 mm.
bool PointDansSegment(float px, float py, float x1, float y1, float x2, float y2);

// The parallel to P1P2 through P3, from the foot of P1 to the foot of P2.
void ParalleParPoint(float &xa, float &ya, float &xb, float &yb);

// The parallel to P1P2 at `distance` on the left of the direction P1 to P2,
// from the foot of P1 to the foot of P2.
void ParalleParPtDist(float &xa, float &ya, float &xb, float &yb, float distance);

// Intersection of the lines P1P2 and P3P4, put in P1 (the other work points
// zero). Parallel lines (also two points, or a point and a horizontal line)
// set `parallel`, and the work points stay ordered by x; a vertical and a
// horizontal line set `crossedAxes`.
void inter2droite(bool &parallel, bool &crossedAxes);

// Intersections of the line P1P2 with a circle: the first in P1, a second (also
// at x = 0) in P2, the other work points zero. `none` when they do not meet;
// `tangent` for a horizontal or vertical line touching within 0.1 mm, or two
// points within 0.1 mm of each other.
void interdroitecercle(float cx, float cy, float radius, bool &none, bool &tangent);

// Intersections of two circles, in P1 and P2 (the other work points zero).
// When x1 > x2 the two circles are exchanged in the caller's variables.
void inter2cercle(float &x1, float &y1, float &x2, float &y2, float &r1, float &r2, bool &none, bool &tangent);

// Intersection of two elements of TablePrimaires: lines are Natures 1 to 4, 32
// and 42, circles and arcs Natures 5 to 9 (centre X1,Y1 through X2,Y2); other
// pairs never meet. When they meet, `found` is set and DernierPoint becomes
// the intersection nearer to its previous value (P2 on a tie).
void Inter2Primaire(bool &found, qint32 a, qint32 b);

inline void EchangeEntiers(int &a, int &b)
{
    std::swap(a, b);
}

} // namespace drawing
