#pragma once

#include "meshing/spine/WeldSurface.h"

#include <cstdint>

class CNode;
class PlacementContext;

// A parent's surface as a child's weld casts onto it: the parent's own ray
// query at the level being meshed, with the child's seed and weld context.
class ParentWeldSurface : public WeldSurface
{
public:
    ParentWeldSurface(CNode& parent, uint32_t uiSeedId, PlacementContext* pContext);
    bool CastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fReach, NodeSkinVertex& hit,
                 NodeSkinVertexExtra& hitExtra, int& nKind) override;
    void SetLevel(float fLevel) override { m_fLevel = fLevel; }

private:
    CNode& m_parent;
    float m_fLevel = 0.0f;
    uint32_t m_uiSeedId;
    PlacementContext* m_pContext;
};
