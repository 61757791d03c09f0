/*
 * Gives a vertex its default values; the constructor leaves two floats unset, and InitComplete
 * resets the whole vertex and then fills them.
 */
#include "node/NodeSkinVertex.h"

NodeSkinVertex::NodeSkinVertex()
    : m_afPosition{0.0f, 0.0f, 0.0f}, m_afTexCoord{0.0f, 0.0f}, m_afWindNonBranch{0.0f, 0.0f},
      m_afTangent{1.0f, 0.0f, 0.0f}, m_afBinormal{0.0f, 1.0f, 0.0f}, m_afDetailTexCoord{0.0f, 0.0f},
      m_afBlendDetailTexCoord{0.0f, 0.0f}, m_afLodPosition{0.0f, 0.0f, 0.0f}, m_afBlendTexCoord{0.0f, 0.0f, 0.0f},
      m_afWindBranch{0.0f, 0.0f, 0.0f, 0.0f}, m_afAnchor{0.0f, 0.0f, 0.0f}, m_afNormal{0.0f, 0.0f, 1.0f}
{
}

void NodeSkinVertex::InitComplete()
{
    *this = NodeSkinVertex();
    // Set after the assignment, which would otherwise overwrite them.
    m_fAmbientOcclusion = 1.0f;
    m_afBlendTexCoord[2] = 1.0f;
    m_fWindNonBranchZ = 1.0f;
}
