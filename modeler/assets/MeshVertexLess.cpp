/*
 * Orders vertices lexicographically over one shared 13-float key, as a less-than test and as a
 * three-way comparison that also gives NaN a fixed place.
 */
#include "assets/MeshVertexLess.h"

#include <cmath>

namespace
{
// Gathers the 13 compared floats in their order.
void KeyOf(const SMeshVertex& v, float* pKey)
{
    // Earlier entries outweigh later ones. LightmapTexCoords is not in the key, so vertices
    // differing only there compare equal.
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
        // Reached with unequal values when a's is greater or either is NaN; both end the
        // comparison with false.
        if (!(afA[i] == afB[i]))
            return false;
    }
    return false;
}

int CompareMeshVertices(const SMeshVertex& a, const SMeshVertex& b)
{
    float afA[13];
    float afB[13];
    KeyOf(a, afA);
    KeyOf(b, afB);
    for (int i = 0; i < 13; ++i)
    {
        if (afA[i] < afB[i])
            return -1;
        if (afB[i] < afA[i])
            return 1;
        if (afA[i] == afB[i])
            continue;
        // Only a NaN gets this far. It ranks after every number, and two NaNs tie, leaving the
        // decision to the next float.
        const bool bNanA = std::isnan(afA[i]);
        const bool bNanB = std::isnan(afB[i]);
        if (bNanA != bNanB)
            return bNanA ? 1 : -1;
    }
    return 0;
}
