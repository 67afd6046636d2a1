#include "modelutil/node_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/records.h"
#include "ui/evaluator.h"

// Gives 0 for i = 1 and 1 for i = n, with each step w times the one before. For n = 4 and w = 2
// the steps are 1, 2 and 4 sevenths, so the fractions are 0, 1/7, 3/7 and 1.
double GradedFraction(int32_t i, int32_t n, double w) {
    if (n < 2) return 0;
    // Even steps need their own formula, since the graded one would be 0 divided by 0 at w = 1.
    if (w == 1) return double(i - 1) / double(n - 1);
    // (1 - w^(i-1)) / (1 - w^(n-1)) with the powers kept at most 1: for w > 1
    // both are divided by w^(n-1) first.
    const double l = std::log(w);
    const double a = double(i - 1) * l, b = double(n - 1) * l;
    // expm1 keeps its accuracy when w is close to 1, where subtracting two nearly equal numbers
    // would lose most digits.
    if (l < 0) return std::expm1(a) / std::expm1(b);
    return std::exp(a - b) * std::expm1(-a) / std::expm1(-b);
}

bool Finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

namespace {

Mat3 RotationOf(const Vec3& angles) {
    const double ax = DegToRad(angles.x), ay = DegToRad(angles.y), az = DegToRad(angles.z);
    const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
    const double cz = std::cos(az), sz = std::sin(az);
    return {{{cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz},
             {cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz},
             {-sy, sx * cy, cx * cy}}};
}

}  // namespace

Vec3 RotateAbout(const Vec3& angles, const Vec3& p0, const Vec3& p) {
    const Mat3 R = RotationOf(angles);
    return R * p + (p0 - R * p0);
}

bool PlaneNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3, Vec3& normal) {
    normal = Cross(p2 - p1, p3 - p1);
    return Dot(normal, normal) != 0;
}

bool MirrorPoint(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& p,
                 Vec3& image) {
    Vec3 n;
    if (!PlaneNormal(p1, p2, p3, n)) return false;
    const double t = (Dot(n, p1) - Dot(n, p)) / Dot(n, n);
    image = p + n * (2 * t);
    return true;
}

Vec3 ArcPoint(const Vec3& p0, const Vec3& plane, double radius, double a0, double a1,
              double t) {
    const double theta = DegToRad(a0 + (a1 - a0) * t);
    const Vec3 p{p0.x + radius * std::cos(theta), p0.y + radius * std::sin(theta), p0.z};
    return RotateAbout(plane, p0, p);
}

// One radius may be 0, as the root in EllipseOffset then still has a term above zero; with both 0
// it would divide 0 by 0.
bool EllipseRadiiUsable(double a, double b) { return a != 0 || b != 0; }

namespace {

// The point of the ellipse x²/a² + y²/b² = 1 on the ray at polar angle theta
// (degrees) from the centre; exact multiples of 90 take the axis points.
void EllipseOffset(double a, double b, double theta, double& x, double& y) {
    const double quarter = theta / 90;
    if (quarter == std::floor(quarter) && std::fabs(quarter) < 1e15) {
        // Adding 4 brings negative quarters into 0 to 3: -90 degrees gives -1, then 3, which is
        // the point (0, -b).
        const int q = int(std::fmod(quarter, 4.0) + 4) % 4;
        const double xs[4] = {a, 0, -a, 0}, ys[4] = {0, b, 0, -b};
        x = xs[q];
        y = ys[q];
        return;
    }
    const double r = DegToRad(theta);
    const double tau = std::tan(r);
    // Putting y = x tan(theta) into the equation of the ellipse and solving for x gives this
    // value.
    const double v = a * b / std::sqrt(b * b + a * a * tau * tau);
    // The tangent repeats every 180 degrees, so the sign of the cosine picks the side. For a = b =
    // 1 at 135 degrees, x is about -0.707 and y about 0.707.
    const double s = std::cos(r) > 0 ? 1 : -1;
    x = s * v;
    y = s * v * tau;
}

}  // namespace

Vec3 EllipsePoint(const Vec3& p0, const Vec3& plane, double a, double b, double a0,
                  double a1, double rho, double t) {
    double x = 0, y = 0;
    if (EllipseRadiiUsable(a, b)) EllipseOffset(a, b, a0 + (a1 - a0) * t, x, y);
    const double r = DegToRad(rho), c = std::cos(r), s = std::sin(r);
    const Vec3 p{p0.x + x * c - y * s, p0.y + x * s + y * c, p0.z};
    return RotateAbout(plane, p0, p);
}

bool WithinTolerance(const Vec3& p, const Vec3& q, const Vec3& t) {
    return std::fabs(p.x - q.x) <= t.x && std::fabs(p.y - q.y) <= t.y &&
           std::fabs(p.z - q.z) <= t.z;
}

double ThirdNodeAngle(int e, int k, bool towards) {
    const ElementRecord* el = Model().elements[e].get();
    if (!el) return 0;
    const Vec3 n1 = NodePosition(el->nodeI), n2 = NodePosition(el->nodeJ);
    const Vec3 n3 = NodePosition(k);
    const Vec3 d = n2 - n1;
    const LocalFrame f = LocalAxesOf(d, 0);
    const Vec3 y0 = f.r[1], z0 = f.r[2];
    // Through P' = N1 + y0: the arc cosine near 0 and 180 magnifies the last bit
    // of u into the written decimals, so u is formed the way the rule defines it.
    const Vec3 u = Cross(d, (n1 + y0) - n1), w = Cross(d, n3 - n1);
    const double lu = Length(u), lw = Length(w);
    double theta = 0;
    // Rounding can carry the cosine of parallel normals just past 1.
    if (lu > 0 && lw > 0)
        theta = SignedArcCosDeg(std::clamp(Dot(u, w) / (lu * lw), -1.0, 1.0), true);
    if (Dot(z0, n3 - n1) < 0) theta = -theta;
    return towards ? theta : theta + 180;
}
