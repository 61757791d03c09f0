/*
 * Fills in the positions that skin vertices fade to at the next level of detail, by sending a run
 * of them to one point or leaving them where they are.
 */
#include "nodes/Cap.h"

#include "nodes/SpineVertex.h"

#include <cstdint>

namespace
{
// Every vertex from nFirst on moves to vTarget at the next level, or stays
// where it is.
void SetLodPositions(NodeSkin& skin, uint32_t uiFirst, const ZelVector3* pTarget)
{
    NodeSkinVertex* pVertices = skin.GetVertices();
    for (uint32_t i = uiFirst; i < skin.GetVertexCount(); ++i)
    {
        NodeSkinVertex& vertex = pVertices[i];
        if (pTarget != nullptr)
            pTarget->Store(vertex.m_afLodPosition);
        else
            ZelVector3::Load(vertex.m_afPosition).Store(vertex.m_afLodPosition);
    }
}
} // namespace

void Cap::SetNextLodPositions(NodeSkin* pBranchSkin, bool bCapDropsNext, bool bBranchDropsNext)
{
    const ZelVector3* pEnd = m_pSpineVertex != nullptr ? &m_pSpineVertex->m_vPosition : nullptr;
    SetLodPositions(m_sSkin, 0, (bCapDropsNext || bBranchDropsNext) ? pEnd : nullptr);
    // The cap's skin is written before this return, so it gets its fade positions even without a
    // branch. The sign is tested before the cast to unsigned below.
    if (pEnd == nullptr || pBranchSkin == nullptr || m_pSpineVertex->m_nFirstRingVertex < 0)
        return;
    SetLodPositions(*pBranchSkin, static_cast<uint32_t>(m_pSpineVertex->m_nFirstRingVertex),
                    bBranchDropsNext ? pEnd : nullptr);
}
