#pragma once

// LU decomposition shared by the matrix inverses. The work array uses 1-based
// indices with rows ZEL_LU_STRIDE floats apart: element (i, j) is a[i * ZEL_LU_STRIDE + j],
// 1 <= i, j <= n <= 4.
constexpr int ZEL_LU_STRIDE = 5;
constexpr int ZEL_LU_SIZE = ZEL_LU_STRIDE * ZEL_LU_STRIDE;

// Crout's method with partial pivoting and implicit row scaling. Answers false
// when a row is entirely zero; a zero pivot is replaced by a tiny value.
// aPerm[1..n] receives the row permutation.
bool LuDecompose(float* a, int n, int* aPerm);

// Solves the decomposed system for b (1-based, b[1..n]) in place.
void LuBackSubstitute(const float* a, int n, const int* aPerm, float* b);

// Inverts the n x n matrix m (n <= 4) in place. Element (i, j) of the stored
// array is m[i * n + j]; the inverse is stored transposed against that
// indexing, which is what the column-major matrices expect. Answers false
// (matrix unchanged) when it cannot be inverted.
bool LuInvert(float* m, int n);
