// Angle conversions (see Angles.h).
#include "framework/Angles.h"

#include <cmath>

namespace framework {

// The equality tests run before the formula, so whole quarter turns involve no rounding; 360 folds
// to 0, while angles such as -90 or 450 are converted without reduction.
float vs_DegresEnRad(float degrees)
{
    if (degrees == 0 || degrees == 360)
        return 0;
    if (degrees == 90)
        return 1.5707964f;
    if (degrees == 180)
        return 3.1415927f;
    if (degrees == 270)
        return 4.712389f;
    return static_cast<float>(degrees / 180.0 * PiKav);
}

float vs_RadEnDegres(float radians)
{
    // These literals match what vs_DegresEnRad returns, so 90, 180 and 270 survive a round trip
    // exactly.
    if (radians == 3.1415927f)
        return 180;
    if (radians == 1.5707964f)
        return 90;
    if (radians == 4.712389f)
        return 270;
    return static_cast<float>(180.0 * radians / PiKav);
}

float vs_TangenteDegres(float degrees)
{
    if (degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270)
        return 0;
    if (degrees == 45)
        return 1;
    if (degrees == 135)
        return -1;
    return static_cast<float>(std::tan(static_cast<double>(vs_DegresEnRad(degrees))));
}

float dv_ArcSin(float x)
{
    // At 1 the formula below would divide by zero, and beyond it take the root of a negative
    // number.
    if (x >= 1)
        return 1.5707964f;
    if (x <= -1)
        return -1.5707964f;
    const double v = x;
    return static_cast<float>(std::atan(v / std::sqrt(1 - v * v)));
}

float dv_ArcCos(float x)
{
    if (x >= 1)
        return 0;
    if (x <= -1)
        return static_cast<float>(PiKav);
    const double v = x;
    // Arc cosine is pi/2 minus the arc sine: 0.5 gives 1.5708 - 0.5236 = 1.0472.
    return static_cast<float>(PiKav / 2 - std::atan(v / std::sqrt(1 - v * v)));
}

} // namespace framework
