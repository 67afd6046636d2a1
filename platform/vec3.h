#pragma once
// The one 3-vector of the program (positions, element vectors, typed points) and
// the one 3x3 matrix (local axes, view rotation), kept as rows.
//
// Each operator is the hand-written sum it replaces, component by component and
// left to right (Dot is x*x + y*y + z*z in that order, a - b is a - b), so a
// result is the same to the last bit as the spelled-out form.
#include <cmath>

struct Vec3 {
    double x = 0, y = 0, z = 0;
    // By axis: 0 x, 1 y, 2 z.
    constexpr double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    constexpr bool operator==(const Vec3&) const = default;  // component by component
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(double s, const Vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
constexpr Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr Vec3& operator+=(Vec3& a, const Vec3& b) { return a = a + b; }

constexpr double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: Cross(x, y) = z.
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

struct Mat3 {
    Vec3 row[3]{};
    constexpr Vec3& operator[](int i) { return row[i]; }
    constexpr const Vec3& operator[](int i) const { return row[i]; }
};

// Each component is the dot product of a row with v.
constexpr Vec3 operator*(const Mat3& m, const Vec3& v) { return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)}; }
