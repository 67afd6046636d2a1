#pragma once
// Pi, angle conversions and the small math helpers of the evaluator, the view
// and the drawing code.
constexpr double Pi = 3.14159265358979323846;
int SignOf(double x);                 // +1 for x >= 0, else -1
double DegToRad(double x);
double RadToDeg(double x);
double Power(double a, double b);     // exp(b ln a) for a > 0, else 0
double SignedArcCos(double x, bool positive);
double SignedArcCosDeg(double x, bool positive);
double NormalizeAngle(double a);      // into [-360, 360], the ends kept
