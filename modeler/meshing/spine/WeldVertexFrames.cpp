/*
 * Averages each frame vector of two vertices on its own and overwrites both; the three are not
 * made perpendicular again.
 */
#include "meshing/spine/WeldVertexFrames.h"

#include "node/NodeSkinVertex.h"
#include "ZelVector3.h"

namespace
{
void AverageInto(float* pA, float* pB)
{
    // Both are read before either is written: (1,0,0) and (0,1,0) each become about
    // (0.707,0.707,0).
    const ZelVector3 v = Normalised((ZelVector3::Load(pA) + ZelVector3::Load(pB)) * 0.5f);
    v.Store(pA);
    v.Store(pB);
}
} // namespace

void WeldVertexFrames(NodeSkinVertex& a, NodeSkinVertex& b)
{
    AverageInto(a.m_afNormal, b.m_afNormal);
    AverageInto(a.m_afBinormal, b.m_afBinormal);
    AverageInto(a.m_afTangent, b.m_afTangent);
}
