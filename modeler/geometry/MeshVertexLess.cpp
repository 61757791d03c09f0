/*
 * Orders mesh vertices exactly by 13 floats, which KeyOf copies into a flat row so that every
 * comparison sees the same fields in the same order. MeshVertexLess is a plain less-than,
 * CompareMeshVertices a three-way order that also places NaN, and MeshVertexOrder sorts indices by
 * that second order. The length 13 recurs in the arrays, loops and row strides and has to change
 * together with KeyOf.
 */
#include "geometry/MeshVertexLess.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gathers the 13 compared floats in their order.
void KeyOf(const SMeshVertex& v, float* pKey)
{
    pKey[0] = v.Position.x;
    pKey[1] = v.Position.y;
    pKey[2] = v.Position.z;
    pKey[3] = v.Normal.x;
    pKey[4] = v.Normal.y;
    pKey[5] = v.Normal.z;
    pKey[6] = v.TexCoords[0];
    pKey[7] = v.TexCoords[1];
    pKey[8] = v.TexCoords2[0];
    pKey[9] = v.TexCoords2[1];
    pKey[10] = v.Color[0];
    pKey[11] = v.Color[1];
    pKey[12] = v.Color[2];
}
} // namespace

bool MeshVertexLess(const SMeshVertex& a, const SMeshVertex& b)
{
    float afA[13];
    float afB[13];
    KeyOf(a, afA);
    KeyOf(b, afB);
    for (int i = 0; i < 13; ++i)
    {
        if (afA[i] < afB[i])
            return true;
        // For a NaN both < and == are false, so the negated equality stops here instead of passing
        // on to the next float.
        if (!(afA[i] == afB[i]))
            return false;
    }
    return false;
}

namespace
{
// -1, 0 or 1; NaN above every number and equal to NaN.
inline int CompareFloats(float a, float b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    if (a == b)
        return 0;
    // Reached only with a NaN on at least one side: NaN against 2 gives 1, 2 against NaN gives -1.
    const bool bNanA = std::isnan(a);
    return bNanA == std::isnan(b) ? 0 : (bNanA ? 1 : -1);
}
} // namespace

int CompareMeshVertices(const SMeshVertex& a, const SMeshVertex& b)
{
    float afA[13];
    float afB[13];
    KeyOf(a, afA);
    KeyOf(b, afB);
    for (int i = 0; i < 13; ++i)
    {
        const int nOrder = CompareFloats(afA[i], afB[i]);
        if (nOrder != 0)
            return nOrder;
    }
    return 0;
}

std::vector<uint32_t> MeshVertexOrder(const std::vector<SMeshVertex>& vVertices)
{
    // The compared floats gathered once, so that the sort compares plain
    // rows of 13.
    std::vector<float> vKeys(vVertices.size() * 13);
    for (size_t i = 0; i < vVertices.size(); ++i)
        KeyOf(vVertices[i], &vKeys[13 * i]);
    std::vector<uint32_t> vOrder(vVertices.size());
    for (size_t i = 0; i < vOrder.size(); ++i)
        vOrder[i] = static_cast<uint32_t>(i);
    std::sort(vOrder.begin(), vOrder.end(), [&vKeys](uint32_t a, uint32_t b) {
        const float* pA = &vKeys[13 * static_cast<size_t>(a)];
        const float* pB = &vKeys[13 * static_cast<size_t>(b)];
        for (int i = 0; i < 13; ++i)
        {
            const int nOrder = CompareFloats(pA[i], pB[i]);
            if (nOrder != 0)
                return nOrder < 0;
        }
        // std::sort is not stable; the index settles ties, so equal vertices stand together,
        // lowest index first.
        return a < b;
    });
    return vOrder;
}
