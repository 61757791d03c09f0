/*
 * Turns a weld's ray cast into the parent node's own surface hit test, adding the stored seed,
 * context and level, which stays 0 until SetLevel is called.
 */
#include "nodes/spine/ParentWeldSurface.h"

#include "node/CNode.h"

ParentWeldSurface::ParentWeldSurface(CNode& parent, uint32_t uiSeedId, PlacementContext* pContext)
    : m_parent(parent)
    , m_uiSeedId(uiSeedId)
    , m_pContext(pContext)
{
}

bool ParentWeldSurface::CastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fReach,
                                NodeSkinVertex& hit, NodeSkinVertexExtra& hitExtra, int& nKind)
{
    return m_parent.HitTestSurface(vOrigin, vDirection, m_fLevel, hit, hitExtra, m_uiSeedId, fReach, m_pContext, nKind);
}
