#pragma once
// The one 3-vector of the program: positions, element vectors, typed points.
struct Vec3 {
    double x = 0, y = 0, z = 0;
};
