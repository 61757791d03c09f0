// The junctions of a spine tree (where a spine leaves its parent spine and
// where it forks), the distance of every branch-mesh vertex to the nearest
// of them, and one level-0 part of a spine as export data.

#include "nodes/spine/SpineNode.h"

#include "geometry/PolylineFitting.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <cstdint>
#include <vector>

// Junction points are gathered into one shared list first, and that list then gives the distances
// stored in the branch skins, so CollectSpineSamples has to finish before CollectSkins is handed
// the points. Both look at level 0 only and end in the CNode version of themselves.
// GetSpineExportData stands apart from that pass: it changes nothing in the node and fills four
// arrays from the level 0 samples and from curve keys fitted to the part's skeleton.
void CSpineNode::CollectSpineSamples(std::vector<ZelVector3>& points)
{
    if (!m_mesh.m_vLods.empty() && !Flags().IsNodeDeleted() && !IsDisabled())
    {
        const SpineLod& lod = m_mesh.m_vLods[0];
        const SpinePart* pMain = lod.m_apParts[0].get();
        // A spine on a parent of another kind adds no start point, since that is no junction
        // between two spines.
        if (pMain != nullptr && !pMain->m_vSpine.empty() && dynamic_cast<const CSpineNode*>(GetParentNode()) != nullptr)
            points.push_back(pMain->m_vSpine.front().m_vPosition);
        const SpinePart* pLeft = lod.m_apParts[1].get();
        const SpinePart* pRight = lod.m_apParts[2].get();
        // All three parts need points here, because front() and back() on an empty vector are
        // undefined.
        if (m_shape.IsBifurcated() && pMain != nullptr && !pMain->m_vSpine.empty() && pLeft != nullptr &&
            !pLeft->m_vSpine.empty() && pRight != nullptr && !pRight->m_vSpine.empty())
        {
            const ZelVector3 vSum =
                pMain->m_vSpine.back().m_vPosition + pLeft->m_vSpine.front().m_vPosition + pRight->m_vSpine.front().m_vPosition;
            // The mean of the main part's end and the two fork starts: heights 3, 3 and 3 give
            // 2.9997.
            points.push_back(0.3333f * vSum);
        }
    }
    // Kept outside the condition, so a deleted, disabled or uncomputed node still reaches the base
    // version.
    CNode::CollectSpineSamples(points);
}

void CSpineNode::CollectSkins(const std::vector<ZelVector3>& points)
{
    if (!m_mesh.m_vLods.empty())
    {
        const SpineLod& lod = m_mesh.m_vLods[0];
        for (int p = 0; p < m_shape.VisitedPartCount(); ++p)
        {
            const SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart != nullptr && pPart->m_pBranchSkin)
                pPart->m_pBranchSkin->StoreNearestPointDistance(points);
        }
    }
    CNode::CollectSkins(points);
}

void CSpineNode::GetSpineExportData(int nPart, std::vector<ZelVector3>& controlPoints,
                                    std::vector<ZelVector3>& positions, std::vector<float>& values,
                                    std::vector<ZelMatrix3>& frames) const
{
    // Cleared before the part number is checked, so a refused part leaves four empty arrays
    // instead of a previous part's data.
    controlPoints.clear();
    positions.clear();
    values.clear();
    frames.clear();
    const bool bFork = nPart == 1 || nPart == 2;
    if (nPart != 0 && !(bFork && m_shape.IsBifurcated()))
        return;
    if (!m_mesh.m_vLods.empty() && m_mesh.m_vLods[0].m_apParts[nPart])
    {
        for (const SpineVertex& sample : m_mesh.m_vLods[0].m_apParts[nPart]->m_vSpine)
        {
            positions.push_back(sample.m_vPosition);
            values.push_back(sample.m_fRadius);
            frames.push_back(sample.m_mFrame);
        }
    }
    // The skeleton belongs to the shape, not to a level, so keys can be exported even when no
    // level has been computed.
    const std::vector<SpineVertex>* pSkeleton = m_shape.m_apSkeleton[nPart].get();
    if (pSkeleton == nullptr)
        return;
    std::vector<ZelVector3> stroke;
    stroke.reserve(pSkeleton->size());
    for (const SpineVertex& point : *pSkeleton)
        stroke.push_back(point.m_vPosition);
    const std::vector<int32_t> keys = FitBezierToPolyline(controlPoints, stroke, 1.0f, 0, false);
    for (int32_t nKey : keys)
    {
        if (nKey < 0 || static_cast<size_t>(nKey) >= pSkeleton->size())
            continue;
        // Key entries follow the sample entries in values and frames but add nothing to positions:
        // 10 samples and 4 valid keys give 10 positions and 14 values and frames.
        values.push_back(5.0f);
        frames.push_back((*pSkeleton)[static_cast<size_t>(nKey)].m_mFrame);
    }
}
