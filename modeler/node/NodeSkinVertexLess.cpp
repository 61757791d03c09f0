/*
 * Orders two vertices lexicographically by their floats.
 */
#include "node/NodeSkinVertex.h"

bool NodeSkinVertex::Less::operator()(const NodeSkinVertex& a, const NodeSkinVertex& b) const
{
    const float* pA = a.Floats();
    const float* pB = b.Floats();
    for (int k = 0; k < kNumFloats; ++k)
    {
        if (pA[k] < pB[k])
            return true;
        if (pA[k] > pB[k])
            return false;
    }
    // No float decided, so a map treats both as one key; 0 and -0 match.
    return false;
}
