#include "platform/math_helpers.h"

#include <cmath>

int SignOf(double x) { return x >= 0 ? 1 : -1; }
double DegToRad(double x) { return x * Pi / 180; }
double RadToDeg(double x) { return x * 180 / Pi; }

double Power(double a, double b) {
    if (!(a > 0)) return 0;
    // Extended precision, so that whole powers such as 2^3 come out exact.
    return double(std::exp(static_cast<long double>(b) * std::log(static_cast<long double>(a))));
}

double SignedArcCos(double x, bool positive) {
    double angle = std::fabs(x) < 1e-300 ? Pi / 2 : std::atan(std::sqrt(1 - x * x) / x);
    if (x < 0 && std::fabs(x) >= 1e-300) angle += Pi;
    return positive ? angle : -angle;
}

double SignedArcCosDeg(double x, bool positive) { return RadToDeg(SignedArcCos(x, positive)); }

double NormalizeAngle(double a) {
    if (!std::isfinite(a)) return a;
    // Far outside the range single steps no longer change the value. The steps
    // would stop at 360 or -360 for a whole number of turns, fmod at 0.
    if (std::fabs(a) > 1e7) {
        double r = std::fmod(a, 360.0);
        if (a > 0 && r <= 0) r += 360;
        if (a < 0 && r >= 0) r -= 360;
        a = r;
    }
    while (a < -360) a += 360;
    while (a > 360) a -= 360;
    return a;
}
