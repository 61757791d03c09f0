// Where a child attaches to a spine node: the segment search along the
// level-0 spine, the child's position and frames there, the parent's radius
// there, and the placement masks of the child's generator.

#include "nodes/spine/SpineNode.h"

#include "ZelBox.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "nodes/spine/SpinePlacementMasks.h"
#include "nodes/spine/SpineSegmentSearch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// Children sit 0.85 of the parent's radius deep.
const float kRadiusShare = 0.85f;

// The frame between two spine points, orthonormalised and turned about the
// spine by fAngle x 360 degrees.
ZelMatrix3 InterpolateFrame(const SpineVertex& earlier, const SpineVertex& later, float fFraction, float fAngle)
{
    ZelMatrix3 frame;
    // Each of the nine elements is blended on its own: fraction 0 gives the earlier point's frame,
    // 1 the later one's.
    for (int i = 0; i < 9; ++i)
        frame.m_af[i] = earlier.m_mFrame.m_af[i] + (later.m_mFrame.m_af[i] - earlier.m_mFrame.m_af[i]) * fFraction;
    // An element-wise blend of two rotations is in general no rotation any more. Halfway between
    // two frames 90 degrees apart about z, the first column is (0.5, 0.5, 0), about 0.71 long, so
    // the axes have to be made unit length and perpendicular again before anyone uses them as
    // directions.
    frame.Orthonormalize();
    // The turn is about the frame's z axis, and fAngle counts whole turns: 0.25 turns by 90
    // degrees.
    frame.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fAngle * 360.0f);
    return frame;
}
} // namespace

SpineSegmentSearch CSpineNode::SegmentSearch() const
{
    return SpineSegmentSearch(m_mesh.m_vLods, m_shape.IsBifurcated(), m_shape.m_fBifurcationPercent,
                              (m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0);
}

// Answers false when no segment carries the child or a placement mask rejects it. In the second
// case the position, frames and distance have already been written, so a caller must go by the
// result and not by the outputs.
bool CSpineNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                   ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                                   uint32_t uiSeedId, CNodeGenerator* pGenerator, bool)
{
    if (m_mesh.m_vLods.empty())
        return false;
    const SpineSegmentSearch search = SegmentSearch();
    const int nPart = search.ChoosePart(fStart, uiSeedId);
    // On an unforked spine the part in the context is left as it came in.
    if (pContext != nullptr && m_shape.IsBifurcated())
        pContext->m_nPart = nPart;

    const SpineVertex* pLater = nullptr;
    const SpineVertex* pEarlier = nullptr;
    float fFraction = 0.0f;
    int nLater = 0;
    int nEarlier = 0;
    bool bFound = search.FindSegment(fStart, pLater, pEarlier, fFraction, pContext, nPart, nLater, nEarlier, false);
    // A growing spine may not reach fStart yet. The second search differs only in its last
    // argument, which takes the spine before trimming, so such a child still gets a position.
    if (!bFound && m_shape.IsGrowthMode())
        bFound = search.FindSegment(fStart, pLater, pEarlier, fFraction, pContext, nPart, nLater, nEarlier, true);
    if (!bFound)
        return false;

    vPosition = Lerp(pEarlier->m_vPosition, pLater->m_vPosition, fFraction);
    matStartFrame = InterpolateFrame(*pEarlier, *pLater, fFraction, fAngle);
    matFrame = matStartFrame;
    // The distance is blended like the position: points at 2 and 4 with fraction 0.25 give 2.5, to
    // which the node's own offset is added.
    fBaseDistance =
        pEarlier->m_fDistance + (pLater->m_fDistance - pEarlier->m_fDistance) * fFraction + m_fPlacementScratch;
    if (m_shape.IsGrowthMode())
    {
        // The child's own frame follows the spine before trimming.
        const SpineVertex* pFullLater = nullptr;
        const SpineVertex* pFullEarlier = nullptr;
        float fFullFraction = 0.0f;
        // No context is passed, so the one filled by the search above stays as it is. If nothing
        // is found, matFrame keeps the value of matStartFrame.
        if (search.FindSegment(fStart, pFullLater, pFullEarlier, fFullFraction, nullptr, 0, nLater, nEarlier, true))
            matFrame = InterpolateFrame(*pFullEarlier, *pFullLater, fFullFraction, fAngle);
    }

    const std::vector<SpineVertex>* pMain = search.PartSpine(0, false);
    const float fSink = GetScaledSink();
    // The child moves back along the third axis of the main spine's second point, whichever part
    // it sits on; hence the check for two points. This comes before the masks, which therefore
    // judge the sunk position.
    if (fSink != 0.0f && pMain != nullptr && pMain->size() >= 2)
        vPosition -= fSink * (*pMain)[1].m_mFrame.Column(2);

    if (pGenerator == nullptr)
        return true;
    std::vector<int> maskIds;
    pGenerator->GetMaskIds(maskIds);
    if (maskIds.empty())
        return true;
    const CNodeTreeModel* pModel = pGenerator->GetTreeModel();
    AssetLibrary* pLibrary = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    if (pLibrary == nullptr)
        return true; // no library: no masks
    return SpinePlacementMasks(*this, *pLibrary).PassesAll(maskIds, vPosition, matFrame);
}

// Returns -1 for both radii when the node has no branch geometry, and 0 for both when level 0 is
// marked as having none. Without levels or without a segment the result is 0 and fFullRadius keeps
// the caller's value.
float CSpineNode::GetRadiusAt(float fStart, uint32_t uiSeedId, float& fFullRadius) const
{
    if (!RecordValues().Bool(kGeometryTypesBranch))
    {
        fFullRadius = -1.0f;
        return -1.0f;
    }
    if (m_mesh.m_vLods.empty())
        return 0.0f;
    if (m_mesh.m_vLods[0].m_bNoBranch)
    {
        fFullRadius = 0.0f;
        return 0.0f;
    }
    const SpineVertex* pLater = nullptr;
    const SpineVertex* pEarlier = nullptr;
    float fFraction = 0.0f;
    int nLater = 0;
    int nEarlier = 0;
    const SpineSegmentSearch search = SegmentSearch();
    // The part is chosen from the start and seed as in ComputeChildFrame, but a miss is not
    // searched again on the untrimmed spine.
    if (!search.FindSegment(fStart, pLater, pEarlier, fFraction, nullptr, search.ChoosePart(fStart, uiSeedId), nLater,
                            nEarlier, false))
        return 0.0f;
    // Radii of 2 and 1 with fraction 0.5 blend to 1.5, and the share makes that 1.275.
    fFullRadius =
        kRadiusShare * (pEarlier->m_fFullRadius + (pLater->m_fFullRadius - pEarlier->m_fFullRadius) * fFraction);
    return kRadiusShare * (pEarlier->m_fRadius + (pLater->m_fRadius - pEarlier->m_fRadius) * fFraction);
}
