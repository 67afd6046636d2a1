#pragma once
// The yardstick of the analysis benchmark: the textbook forward reduction and back
// substitution over a row-major band (row r holds K(r, r) .. K(r, r + bw - 1) from
// a + (r - 1) * stride), compiled on its own with -O3 -march=native.
#include <cstddef>

void PlainSolve(double* band, size_t stride, double* f, double* x, int neq, int bw);
