/*
 * Builds the side record's defaults, and a reset that starts from them but stores a different
 * occlusion record and spares the lightmap coordinates.
 */
#include "node/NodeSkinVertexExtra.h"

NodeSkinVertexExtra::NodeSkinVertexExtra()
    : m_afDetailSource{0.0f, 0.0f}, m_afAmbientOcclusion{1.0f, 0.0f, 0.0f, 1.0f}, m_nBoneId(0), m_afBaseUSpan{0.0f, 0.0f},
      m_afDetailUSpan{0.0f, 0.0f}, m_afGrowthVelocity{0.0f, 0.0f, 0.0f}, m_afUnwrappedUv{0.0f, 0.0f}
{
}

void NodeSkinVertexExtra::ResetKeepingUnwrappedUv()
{
    // Saved first, because assigning a fresh record below zeroes them.
    const float afUv[2] = {m_afUnwrappedUv[0], m_afUnwrappedUv[1]};
    *this = NodeSkinVertexExtra();
    m_afAmbientOcclusion[0] = 0.0f;
    m_afAmbientOcclusion[1] = 0.0f;
    m_afAmbientOcclusion[2] = 1.0f;
    m_afAmbientOcclusion[3] = 1.0f;
    m_afUnwrappedUv[0] = afUv[0];
    m_afUnwrappedUv[1] = afUv[1];
}
