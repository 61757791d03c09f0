#pragma once

// The normals of a computed skin must all be directions: a zero normal turns
// into NaN in any consumer that normalises it.

#include "node/NodeSkin.h"
#include "node/NodeSkinVertex.h"

#include <cmath>
#include <sstream>
#include <string>

namespace SkinNormals
{
// True when the three floats are finite and not all zero.
inline bool IsDirection(const float* pNormal)
{
    bool bAnyNonZero = false;
    for (int i = 0; i < 3; ++i)
    {
        if (!std::isfinite(pNormal[i]))
            return false;
        bAnyNonZero = bAnyNonZero || pNormal[i] != 0.0f;
    }
    return bAnyNonZero;
}

// The vertices of the skin whose normal is not a direction, "index (x y z)"
// each; empty when there are none.
inline std::string BadNormals(const NodeSkin& skin)
{
    std::ostringstream out;
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const float* n = skin.GetVertices()[i].m_afNormal;
        if (!IsDirection(n))
            out << i << " (" << n[0] << ' ' << n[1] << ' ' << n[2] << ") ";
    }
    return out.str();
}
} // namespace SkinNormals
