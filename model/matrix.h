#pragma once

// Products of 4 x 4 matrices of doubles stored row by row (element [i][j] at 4i + j).

namespace kestrix {

// r = a x b; each element summed from 0.0 over k = 0 ... 3. r may not alias a or b.
// Returns 0.
int MatMul4x4(const double a[16], const double b[16], double r[16]);
// r = a x b for the 1 x 4 row vector a. r may not alias a. Returns 0.
int RowTimesMatrix(const double a[4], const double b[16], double r[4]);

}  // namespace kestrix
