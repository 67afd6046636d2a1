#pragma once
// The geometry of the node and element generators: graded spacing, rotation by
// three angles, reflection in a plane, points on arcs and ellipses, tolerance
// boxes and the rotation angle that turns an element towards a third node.
#include <cstdint>

#include "modelutil/model_utility.h"

// Fraction of point i (1..n, n >= 2) of a graded line with weight w > 0: runs from
// 0 at i = 1 to 1 at i = n, interval k proportional to w^(k-1). Evaluated through
// logarithms, so no power of w overflows however many points there are.
double GradedFraction(int32_t i, int32_t n, double w);

// A point the model can keep: no file takes INF or NAN back, so a command whose
// result would hold one opens its pass again instead of storing it.
bool Finite(const Vec3& p);

// R = Rz(az) Ry(ay) Rx(ax), angles in degrees; the image of p turned about p0.
Vec3 RotateAbout(const Vec3& angles, const Vec3& p0, const Vec3& p);

// The image of p in the plane through p1, p2, p3; false (p untouched) when the
// three points do not span a plane.
bool PlaneNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3, Vec3& normal);
bool MirrorPoint(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p,
                 Vec3& image);

// Point at fraction t of the arc about p0 in the plane turned by `plane` angles.
Vec3 ArcPoint(const Vec3& p0, const Vec3& plane, double radius, double a0, double a1,
              double t);
// Radii that give an ellipse point at every angle (not both zero).
bool EllipseRadiiUsable(double a, double b);
// Point at fraction t, swept along the polar angle, turned by rho in its plane.
Vec3 EllipsePoint(const Vec3& p0, const Vec3& plane, double a, double b, double a0,
                  double a1, double rho, double t);

bool WithinTolerance(const Vec3& p, const Vec3& q, const Vec3& t);

// Rotation angle (degrees) that points the local y axis of element e towards
// node k (towards) or away from it; the element itself is not changed.
double ThirdNodeAngle(int e, int k, bool towards);
