// Angle utilities in single precision, degrees and radians.
//
// The drawing and dimension code compares angles for equality, so the quarter
// angles come back as the exact single values 1.5707964, 3.1415927 and
// 4.712389 and the other formulas use pi = 3.1415926535, the constant the
// stored drawings were made with.
#pragma once

namespace framework {

inline constexpr double PiKav = 3.1415926535;

float vs_DegresEnRad(float degrees);
float vs_RadEnDegres(float radians);
// 0 for 0, 90, 180 and 270 degrees (never an infinity), 1 for 45, -1 for 135.
float vs_TangenteDegres(float degrees);
// Arc sine and arc cosine clamped at the ends of [-1, 1].
float dv_ArcSin(float x);
float dv_ArcCos(float x);

} // namespace framework
