// Thinning out the spine points of one level: a point whose direction turns
// less than the optimisation threshold from the point before it goes, and
// its ring is cleared. The first point, the frond ends, the weld zone and a
// fork's second point always stay.

#include "nodes/spine/SpineNode.h"

#include "node/NodeSkin.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>

void CSpineNode::OptimizeSpinePoints(SpineLod& lod, float fLevel)
{
    const float fThreshold = std::max(15.0f * RecordFloat(kSegmentsOptimization),
                                      15.0f * RecordFloat(kLodOptimization) * RecordProfile(kLodOptimization, fLevel));
    const bool bWelded = (m_uSpineFlags & kFlagWelding) != 0;
    for (int p = 0; p < VisitedPartCount(); ++p)
    {
        SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr)
            continue;
        std::vector<SpineVertex>& spine = pPart->m_vSpine;
        const size_t nPoints = spine.size();
        NodeSkin* pSkin = pPart->m_pBranchSkin.get();
        const bool bClearRings = pSkin != nullptr && pSkin->GetVertexCount() > 0;
        const int32_t nFrondStart = pPart->m_nFrondStart;
        const int32_t nFrondEnd = pPart->m_nFrondEnd;
        int32_t nDroppedBeforeStart = 0;
        int32_t nDroppedBeforeEnd = 0;

        // One compaction pass in place: the point before a candidate is the
        // last one kept, as it is when points are erased one at a time.
        size_t nKept = std::min<size_t>(nPoints, 1);
        for (size_t k = 1; k < nPoints; ++k)
        {
            const int32_t nIndex = static_cast<int32_t>(k);
            bool bCandidate = k + 1 < nPoints && nIndex != nFrondStart && nIndex != nFrondEnd;
            if (p == 0)
                bCandidate = bCandidate && (!bWelded || nIndex >= lod.m_nWeldSamples);
            else
                bCandidate = bCandidate && k != 1;
            if (bCandidate)
            {
                const ZelVector3 vBefore = ZelVector3::Load(spine[nKept - 1].m_mFrame.m_af + 6);
                const ZelVector3 vHere = ZelVector3::Load(spine[k].m_mFrame.m_af + 6);
                if (AngleDegrees(vBefore, vHere) < RecordProfile(kSegmentsOptimization, spine[k].m_fPercent) * fThreshold)
                {
                    if (nFrondStart != -1 && nIndex < nFrondStart)
                        ++nDroppedBeforeStart;
                    if (nFrondEnd != -1 && nIndex < nFrondEnd)
                        ++nDroppedBeforeEnd;
                    if (bClearRings && spine[k].m_nFirstRingVertex >= 0)
                    {
                        NodeSkinVertex* pRing = pSkin->GetVertices() + spine[k].m_nFirstRingVertex;
                        for (int32_t j = 0; j < spine[k].m_nRingVertexCount; ++j)
                            pRing[j].InitComplete();
                    }
                    continue;
                }
            }
            if (nKept != k)
                spine[nKept] = std::move(spine[k]);
            ++nKept;
        }
        spine.resize(nKept);
        if (nFrondStart != -1)
            pPart->m_nFrondStart -= nDroppedBeforeStart;
        if (nFrondEnd != -1)
            pPart->m_nFrondEnd -= nDroppedBeforeEnd;
    }
}
