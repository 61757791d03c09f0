/*
 * Walks each present part once, moving the points it keeps towards the front of the same vector
 * and counting the drops that lie before the frond ends. The vector is then cut to the kept length
 * and the frond indices are lowered by those counts. The indices tested inside the loop are the
 * ones from before thinning, so the stored frond range must not change until the pass ends.
 */
#include "meshing/spine/SpineThinning.h"

#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <utility>
#include <vector>

void SpineThinning::Thin(const SpineMeshSettings& settings, float fLevel, bool bWelded, int nParts, SpineLod& lod)
{
    // The stronger of the two settings wins: 0.2 against 0.5 with a curve value of 1 gives max(3,
    // 7.5) = 7.5 degrees, which the curve along the spine scales again per point.
    const float fThreshold = std::max(15.0f * settings.m_fOptimization,
                                      15.0f * settings.m_fLodOptimization * settings.m_lodOptimization.At(fLevel));
    for (int p = 0; p < nParts; ++p)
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
                // Comparing with the last kept point lets small turns add up: at a 5 degree limit
                // and 2 degrees a step, the points at 2 and 4 go and the one at 6 stays.
                const ZelVector3 vBefore = ZelVector3::Load(spine[nKept - 1].m_mFrame.m_af + 6);
                const ZelVector3 vHere = ZelVector3::Load(spine[k].m_mFrame.m_af + 6);
                if (AngleDegrees(vBefore, vHere) < settings.m_optimization.At(spine[k].m_fPercent) * fThreshold)
                {
                    // With a frond range of 4 to 9, dropping 2, 3 and 6 gives 2 to 6.
                    if (nFrondStart != -1 && nIndex < nFrondStart)
                        ++nDroppedBeforeStart;
                    if (nFrondEnd != -1 && nIndex < nFrondEnd)
                        ++nDroppedBeforeEnd;
                    // A ring the skin does not hold is left alone.
                    if (bClearRings && spine[k].m_nFirstRingVertex >= 0 &&
                        static_cast<uint32_t>(spine[k].m_nFirstRingVertex + std::max(spine[k].m_nRingVertexCount, 0)) <=
                            pSkin->GetVertexCount())
                    {
                        // The vertices are reset in place, so the first-ring indices of the other
                        // points still hold.
                        NodeSkinVertex* pRing = pSkin->GetVertices() + spine[k].m_nFirstRingVertex;
                        for (int32_t j = 0; j < spine[k].m_nRingVertexCount; ++j)
                            pRing[j].InitComplete();
                    }
                    continue;
                }
            }
            // Until something is dropped both indices agree, and moving a point onto itself could
            // lose its ring data.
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
