// The ray query children use to find the spine's surface: the level-0
// branch skins, from the band where a child's placement starts when it has
// one, with the frond meshes as the fallback.

#include "nodes/spine/SpineNode.h"

#include "node/NodeSkin.h"
#include "node/PlacementContext.h"
#include "meshing/spine/SpinePart.h"

#include <cfloat>

namespace
{
const float kFacingAgainst = -0.25f; // only triangles that face the ray
const float kFacingAny = 1.0f;

// One part's test: the skin from a first index, the hit's distance (FLT_MAX
// without a hit).
struct PartHit
{
    // HitTestSurface fills both records with the caller's values first, so RayCast starts from
    // what the caller passed in.
    NodeSkinVertex m_vertex;
    NodeSkinVertexExtra m_extra;
    float m_fDistance = FLT_MAX;
    bool m_bHit = false;
};

// Casts against one skin and merges the outcome into result, so several skins can be tried in turn
// and the nearest hit stays. A null skin changes nothing, which lets callers pass parts that were
// not built.
void Test(const NodeSkin* pSkin, const ZelVector3& vOrigin, const ZelVector3& vDirection, float fStop,
          uint32_t uiFirst, float fFacing, PartHit& result)
{
    if (pSkin == nullptr)
        return;
    float fDistance = FLT_MAX;
    // RayCast works on copies, so neither a miss nor a farther hit can disturb the hit already
    // held.
    NodeSkinVertex vertex = result.m_vertex;
    NodeSkinVertexExtra extra = result.m_extra;
    if (!pSkin->RayCast(vOrigin, vDirection, vertex, extra, fDistance, fStop, uiFirst, false, true, fFacing))
        return;
    // On equal distances the earlier hit stays.
    if (!result.m_bHit || fDistance < result.m_fDistance)
    {
        result.m_vertex = vertex;
        result.m_extra = extra;
        result.m_fDistance = fDistance;
        result.m_bHit = true;
    }
}

// Walks from point nPoint towards the base while the length walked, added to
// fDistance, stays below fStop; answers the first band index of the point
// where the walk stops, and whether it reached point 0.
uint32_t StartBand(const std::vector<SpineVertex>& spine, int32_t nPoint, float fDistance, float fStop,
                   bool& bReachedBase)
{
    // Example: points at distances 0, 1, 2 and 3, nPoint 3, fDistance 0.5 and fStop 2. The first
    // step gives 1.5, which is below 2, so k becomes 2; the next would give 2.5, so the walk stops
    // there and point 2 supplies the band index.
    int32_t k = nPoint;
    float fSum = fDistance;
    while (k > 0)
    {
        const float fStep = spine[static_cast<size_t>(k)].m_fDistance - spine[static_cast<size_t>(k) - 1].m_fDistance;
        // Written as a negated comparison, so a distance that is not a number ends the walk as
        // well.
        if (!(fSum + fStep < fStop))
            break;
        fSum += fStep;
        --k;
    }
    bReachedBase = k == 0;
    const SpineVertex& point = spine[static_cast<size_t>(k)];
    // Bands lie between points, so the last point starts none; 0 then has the skin tested from its
    // beginning.
    return k + 1 < static_cast<int32_t>(spine.size()) ? static_cast<uint32_t>(point.m_nFirstBandIndex) : 0u;
}
} // namespace

bool CSpineNode::HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float, NodeSkinVertex& hit,
                                NodeSkinVertexExtra& hitExtra, uint32_t, float fSize, PlacementContext* pContext,
                                int& nOut)
{
    nOut = 0;
    if (m_mesh.m_vLods.empty())
        return false;
    const SpineLod& lod = m_mesh.m_vLods[0];
    // In growth mode the placement is ignored, and the whole skins are tested at any facing.
    const PlacementContext* pPlace = m_shape.IsGrowthMode() ? nullptr : pContext;
    // Both skin lookups answer null for a missing part or skin, which Test skips.
    auto skin = [&lod](int p) -> const NodeSkin* {
        const SpinePart* pPart = lod.m_apParts[p].get();
        return pPart != nullptr ? pPart->m_pBranchSkin.get() : nullptr;
    };
    auto frondMesh = [&lod](int p) -> const NodeSkin* {
        const SpinePart* pPart = lod.m_apParts[p].get();
        return pPart != nullptr ? pPart->m_pFrondMeshSkin.get() : nullptr;
    };
    // Dereferences the part, so the part must exist. pointExists may call it because its && stops
    // at a missing part first.
    auto spine = [&lod](int p) -> const std::vector<SpineVertex>& { return lod.m_apParts[p]->m_vSpine; };
    auto pointExists = [&](int p, int32_t nPoint) {
        return lod.m_apParts[p] && nPoint >= 0 && nPoint < static_cast<int32_t>(spine(p).size());
    };

    if (!m_shape.IsBifurcated())
    {
        PartHit result;
        result.m_vertex = hit;
        result.m_extra = hitExtra;
        // With a known place on the spine the test starts at a band near it and takes only
        // triangles that face the ray, so the far side of the tube is not mistaken for the
        // surface.
        if (pPlace != nullptr && pointExists(0, pPlace->m_nPointIndex))
        {
            bool bBase = false;
            const uint32_t uiFirst = StartBand(spine(0), pPlace->m_nPointIndex, pPlace->m_fDistance, fSize, bBase);
            Test(skin(0), vOrigin, vDirection, fSize, uiFirst, kFacingAgainst, result);
        }
        else
            Test(skin(0), vOrigin, vDirection, fSize, 0, kFacingAny, result);
        // Fronds are tried only after the branch skin was missed; a nearer frond never beats a
        // branch hit.
        if (!result.m_bHit)
            Test(frondMesh(0), vOrigin, vDirection, fSize, 0, kFacingAny, result);
        if (!result.m_bHit)
            return false;
        // The caller's records are written only on success.
        hit = result.m_vertex;
        hitExtra = result.m_extra;
        return true;
    }

    PartHit aResults[SpineShape::kPartCount];
    for (PartHit& result : aResults)
    {
        result.m_vertex = hit;
        result.m_extra = hitExtra;
    }
    if (pPlace == nullptr)
    {
        for (int p = 0; p < SpineShape::kPartCount; ++p)
            Test(skin(p), vOrigin, vDirection, fSize, 0, kFacingAny, aResults[p]);
    }
    else if (pPlace->m_nPart == 0)
    {
        const std::vector<SpineVertex>& main = spine(0);
        // A point index outside the main spine means the child sits beyond its end, which leads
        // straight to the forks.
        bool bPastEnd = !pointExists(0, pPlace->m_nPointIndex);
        if (!bPastEnd)
        {
            bool bBase = false;
            const uint32_t uiFirst = StartBand(main, pPlace->m_nPointIndex, pPlace->m_fDistance, fSize, bBase);
            Test(skin(0), vOrigin, vDirection, fSize, uiFirst, kFacingAgainst, aResults[0]);
        }
        if (!aResults[0].m_bHit)
        {
            bool bForks = bPastEnd;
            if (!bPastEnd && !main.empty())
            {
                // The forks matter only if the ray's length reaches past the main spine's end.
                // With the end at 10, the point at 8 and an offset of 0.5, 1.5 remain: a length of
                // 2 tests the forks, a length of 1 does not.
                const float fToEnd = main.back().m_fDistance -
                                     (main[static_cast<size_t>(pPlace->m_nPointIndex)].m_fDistance + pPlace->m_fDistance);
                bForks = fSize > fToEnd;
            }
            if (bForks)
            {
                Test(skin(1), vOrigin, vDirection, fSize, 0, kFacingAgainst, aResults[1]);
                Test(skin(2), vOrigin, vDirection, fSize, 0, kFacingAgainst, aResults[2]);
            }
        }
    }
    else
    {
        const int f = pPlace->m_nPart == 1 ? 1 : 2;
        // Starts as true so that a point missing from the fork is handled like one near the fork's
        // base.
        bool bBase = true;
        uint32_t uiFirst = 0;
        if (pointExists(f, pPlace->m_nPointIndex))
            uiFirst = StartBand(spine(f), pPlace->m_nPointIndex, pPlace->m_fDistance, fSize, bBase);
        if (!bBase)
            Test(skin(f), vOrigin, vDirection, fSize, uiFirst, f == 1 ? kFacingAgainst : kFacingAny, aResults[f]);
        else
        {
            // Near the base the surface may belong to either fork or to the main part, so all
            // three are tested. The main spine is walked down from its last point, where the forks
            // begin.
            Test(skin(1), vOrigin, vDirection, fSize, 0, kFacingAgainst, aResults[1]);
            Test(skin(2), vOrigin, vDirection, fSize, 0, kFacingAgainst, aResults[2]);
            const std::vector<SpineVertex>& main = spine(0);
            if (!main.empty())
            {
                bool bMainBase = false;
                const uint32_t uiMain = StartBand(main, static_cast<int32_t>(main.size()) - 1, pPlace->m_fDistance,
                                                  fSize, bMainBase);
                Test(skin(0), vOrigin, vDirection, fSize, uiMain, kFacingAgainst, aResults[0]);
            }
        }
    }
    // As on an unforked spine, the frond meshes count only when no branch skin was hit.
    if (!aResults[0].m_bHit && !aResults[1].m_bHit && !aResults[2].m_bHit)
    {
        for (int p = 0; p < SpineShape::kPartCount; ++p)
            Test(frondMesh(p), vOrigin, vDirection, fSize, 0, kFacingAny, aResults[p]);
    }

    const float d0 = aResults[0].m_fDistance;
    const float d1 = aResults[1].m_fDistance;
    const float d2 = aResults[2].m_fDistance;
    // The side record goes with the vertex of the winning hit: a weld onto a
    // fork copies the fork's spans, detail source and occlusion from it.
    int nWinner = 0;
    // A miss keeps FLT_MAX and so loses to a nearer hit. A fork must be strictly nearer than both
    // other parts, so the main part wins a tie with a fork.
    if (aResults[1].m_bHit && d1 < d0 && d1 < d2)
        nWinner = 1;
    else if (aResults[2].m_bHit && d2 < d0 && d2 < d1)
        nWinner = 2;
    else if (!aResults[0].m_bHit)
        return false;
    hit = aResults[nWinner].m_vertex;
    hitExtra = aResults[nWinner].m_extra;
    // Tells the caller which part was hit: 0 for the main one, 1 or 2 for a fork.
    nOut = nWinner;
    return true;
}
