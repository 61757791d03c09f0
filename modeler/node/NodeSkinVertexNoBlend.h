#pragma once

#include "node/NodeSkinVertex.h"

// Takes a vertex out of the branch blend: blend weight 1 (its own texture
// only), the blend and blend-detail coordinates 0.
inline void ClearBlend(NodeSkinVertex& vertex)
{
    vertex.m_afBlendTexCoord[0] = 0.0f;
    vertex.m_afBlendTexCoord[1] = 0.0f;
    vertex.m_afBlendTexCoord[2] = 1.0f;
    vertex.m_afBlendDetailTexCoord[0] = 0.0f;
    vertex.m_afBlendDetailTexCoord[1] = 0.0f;
}
