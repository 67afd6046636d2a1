// Rotation, projection and world window of the view; no drawing here.
#include <cmath>

#include "graphics/view.h"
#include "platform/math_helpers.h"

namespace {



// Angles come from typed input and the configuration file: fold them without
// stepping through every turn, and take a value that is not a number as 0.
double FoldAngle(double a) { return std::isfinite(a) ? NormalizeAngle(a) : 0.0; }

}  // namespace

void InitViewState(ViewState& v, int width, int height, double aspect, const Vec3& min,
                   const Vec3& max, const Vec3& angles) {
    v = ViewState{};
    v.width = width > 0 ? width : 1;
    v.height = height > 0 ? height : 1;
    v.aspect = aspect > 0 ? aspect : 1.0;
    SetWorldWindow(v, min, max, 0.1);
    SetOrientation(v, angles.x, angles.y, angles.z);
}

void SetOrientation(ViewState& v, double ax, double ay, double az) {
    v.ax = FoldAngle(ax);
    v.ay = FoldAngle(ay);
    v.az = FoldAngle(az);
    const double a = v.ax * Pi / 180, b = v.ay * Pi / 180, g = v.az * Pi / 180;
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cg = std::cos(g), sg = std::sin(g);
    v.R = {{{cb * cg, sa * sb * cg - ca * sg, ca * sb * cg + sa * sg},
            {cb * sg, sa * sb * sg + ca * cg, ca * sb * sg - sa * cg},
            {-sb, sa * cb, ca * cb}}};
    v.t = v.origin - v.R * v.origin;
}

void ViewCoordinates(const ViewState& v, const Vec3& p, double& u, double& w) {
    u = Dot(v.R[0], p) + v.t.x;
    w = Dot(v.R[1], p) + v.t.y;
}

namespace {
int16_t SaturatedRound(double d) {
    if (!(d > -32768.0)) return d != d ? 0 : -32768;
    if (d > 32767.0) return 32767;
    return int16_t(std::lround(d));
}
}  // namespace

Pixel Project(const ViewState& v, const Vec3& p) {
    double u, w;
    ViewCoordinates(v, p, u, w);
    // Far outside the window (deep zoom) the pixel saturates instead of
    // wrapping round into the picture.
    return Pixel{SaturatedRound((u - v.x0) / v.sx), SaturatedRound((v.y1 - w) / v.sy)};
}

void SetWorldWindow(ViewState& v, const Vec3& min, const Vec3& max, double m) {
    const double W = v.width, H = v.height, A = v.aspect;
    const double N = (W / H) * A;
    const double dx = max.x - min.x, dy = max.y - min.y;
    if (N * dy < dx) {  // N < dx / dy without dividing by a zero height
        v.x0 = min.x - m * dx;
        v.x1 = max.x + m * dx;
        const double e = ((2 * m * dx + dx) / N - dy) * 0.5;
        v.y0 = min.y - e;
        v.y1 = max.y + e;
        v.sx = (v.x1 - v.x0) / W;
        v.sy = v.sx / A;
    } else {
        v.y0 = min.y - m * dy;
        v.y1 = max.y + m * dy;
        const double e = ((2 * m * dy + dy) * N - dx) * 0.5;
        v.x0 = min.x - e;
        v.x1 = max.x + e;
        v.sy = (v.y1 - v.y0) / H;
        v.sx = v.sy * A;
    }
    // A box without width and height gives no usable window: keep a unit scale
    // around its point rather than dividing by zero later.
    if (!(v.sx > 0) || !(v.sy > 0)) {
        v.sx = 1.0;
        v.sy = 1.0 / A;
        v.x0 = min.x - W / 2 * v.sx;
        v.x1 = v.x0 + W * v.sx;
        v.y1 = min.y + H / 2 * v.sy;
        v.y0 = v.y1 - H * v.sy;
    }
    v.z0 = min.z;
    v.z1 = max.z;
}

bool LabelFits(const ViewState& v, int px, int py, int hw, int hh) {
    return hw < px && px < v.width - hw && hh < py && py < v.height - hh;
}
