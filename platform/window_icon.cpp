/*
 * Paints the icon by testing the centre of each pixel against the lines and joints of a small
 * truss given in 48-unit coordinates. Each pixel starts as background, and a hit on a line or
 * joint overwrites it.
 */
#include "platform/window_icon.h"

#include <cmath>

namespace {

// The picture on a 48-unit square, as in tavro.svg.
struct Segment {
    double x1, y1, x2, y2;
};
const Segment Members[] = {{6, 36, 42, 36}, {14, 14, 34, 14}, {6, 36, 14, 14},
                           {14, 14, 24, 36}, {24, 36, 34, 14}, {34, 14, 42, 36}};
const double Joints[][2] = {{6, 36}, {24, 36}, {42, 36}, {14, 14}, {34, 14}};
constexpr uint32_t Background = 0xFF0000AA, Member = 0xFFFFFFFF, Joint = 0xFFFFFF55;

double DistanceToSegment(double px, double py, const Segment& s) {
    double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    // t is where the point projects onto the segment, 0 at its start and 1 at its end; clamping
    // rounds off the ends. A segment of zero length would divide by zero.
    double t = ((px - s.x1) * dx + (py - s.y1) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

}  // namespace

std::vector<uint32_t> IconPixels() {
    std::vector<uint32_t> px(IconSize * IconSize, Background);
    const double unit = 48.0 / IconSize;
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x) {
            double ux = (x + 0.5) * unit, uy = (y + 0.5) * unit;
            uint32_t& p = px[y * IconSize + x];
            // Joints are tested after the members so that they cover the line ends meeting there.
            for (const Segment& s : Members)
                if (DistanceToSegment(ux, uy, s) <= 1.6) p = Member;
            for (const auto& j : Joints)
                if (std::hypot(ux - j[0], uy - j[1]) <= 3.0) p = Joint;
        }
    return px;
}
