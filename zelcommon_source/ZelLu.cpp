/*
 * Inverts small matrices by factoring a copy into lower and upper triangles that share one array,
 * then solving for one column of the identity at a time. LuInvert converts between the caller's
 * 0-based layout and the 1-based work array. LuDecompose must succeed first, because
 * LuBackSubstitute needs both its factors and its recorded row swaps.
 */
#include "ZelLu.h"

#include <cmath>

namespace
{
constexpr float LU_TINY_PIVOT = 1.0e-20f;

inline float& At(float* a, int i, int j) { return a[i * ZEL_LU_STRIDE + j]; }
inline float At(const float* a, int i, int j) { return a[i * ZEL_LU_STRIDE + j]; }
}

bool LuDecompose(float* a, int n, int* aPerm)
{
    float aScale[ZEL_LU_STRIDE] = {};
    for (int i = 1; i <= n; ++i)
    {
        float fBig = 0.0f;
        for (int j = 1; j <= n; ++j)
            fBig = std::fmax(fBig, std::fabs(At(a, i, j)));
        if (fBig == 0.0f)
            return false;
        aScale[i] = 1.0f / fBig;
    }

    for (int j = 1; j <= n; ++j)
    {
        for (int i = 1; i < j; ++i)
        {
            float fSum = At(a, i, j);
            for (int k = 1; k < i; ++k)
                fSum -= At(a, i, k) * At(a, k, j);
            At(a, i, j) = fSum;
        }

        float fBig = 0.0f;
        int nMax = j;
        for (int i = j; i <= n; ++i)
        {
            float fSum = At(a, i, j);
            for (int k = 1; k < j; ++k)
                fSum -= At(a, i, k) * At(a, k, j);
            At(a, i, j) = fSum;
            // Candidates are weighed against the largest original entry of their row: with rows
            // (2, 100) and (1, 1) the first column scores 0.02 and 1, so row 2 becomes the pivot.
            const float fScaled = aScale[i] * std::fabs(fSum);
            if (fScaled >= fBig)
            {
                fBig = fScaled;
                nMax = i;
            }
        }

        if (nMax != j)
        {
            for (int k = 1; k <= n; ++k)
            {
                const float fTemp = At(a, nMax, k);
                At(a, nMax, k) = At(a, j, k);
                At(a, j, k) = fTemp;
            }
            // Row j is now settled and its scale is not read again, so a one-way copy does instead
            // of a swap.
            aScale[nMax] = aScale[j];
        }
        aPerm[j] = nMax;

        if (At(a, j, j) == 0.0f)
            At(a, j, j) = LU_TINY_PIVOT;
        if (j != n)
        {
            const float fInv = 1.0f / At(a, j, j);
            for (int i = j + 1; i <= n; ++i)
                At(a, i, j) *= fInv;
        }
    }
    return true;
}

void LuBackSubstitute(const float* a, int n, const int* aPerm, float* b)
{
    // Row of the first nonzero entry met so far; the leading zeros of a unit column add nothing,
    // so the sums start there.
    int nFirst = 0;
    for (int i = 1; i <= n; ++i)
    {
        const int nRow = aPerm[i];
        float fSum = b[nRow];
        b[nRow] = b[i];
        if (nFirst != 0)
        {
            for (int j = nFirst; j < i; ++j)
                fSum -= At(a, i, j) * b[j];
        }
        else if (fSum != 0.0f)
        {
            nFirst = i;
        }
        b[i] = fSum;
    }
    for (int i = n; i >= 1; --i)
    {
        float fSum = b[i];
        for (int j = i + 1; j <= n; ++j)
            fSum -= At(a, i, j) * b[j];
        b[i] = fSum / At(a, i, i);
    }
}

bool LuInvert(float* m, int n)
{
    float aWork[ZEL_LU_SIZE] = {};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            aWork[(i + 1) * ZEL_LU_STRIDE + (j + 1)] = m[i * n + j];

    int aPerm[ZEL_LU_STRIDE] = {};
    if (!LuDecompose(aWork, n, aPerm))
        return false;

    for (int j = 0; j < n; ++j)
    {
        float aColumn[ZEL_LU_STRIDE] = {};
        aColumn[j + 1] = 1.0f;
        LuBackSubstitute(aWork, n, aPerm, aColumn);
        // Element (i, j) of the inverse goes to m[i * n + j]; the input is overwritten only once
        // the factoring has succeeded.
        for (int i = 0; i < n; ++i)
            m[j + n * i] = aColumn[i + 1];
    }
    return true;
}
