// Where a child attaches to a spine node: the segment search along the
// level-0 spine, the child's position and frames there, the parent's radius
// there, and the placement masks of the child's generator.

#include "nodes/spine/SpineNode.h"

#include "ZelBox.h"
#include "assets/SMaskAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// Children sit 0.85 of the parent's radius deep.
const float kRadiusShare = 0.85f;

// The mask jitter of a point: the first draw of a stream keyed on the sum of
// its coordinates, so the same point always draws the same value.
float PointJitter(float fFirst, float fSecond, float fThird)
{
    RandomStream stream(RandomStream::PointSeed(fFirst, fSecond, fThird));
    return stream.Next();
}

const std::vector<SpineVertex>* PartSpine(const std::vector<SpineLod>& lods, int nPart, bool bFullSpine)
{
    if (lods.empty() || nPart < 0 || nPart >= SpineLod::kPartCount || !lods[0].m_apParts[nPart])
        return nullptr;
    const SpinePart& part = *lods[0].m_apParts[nPart];
    return bFullSpine ? &part.m_vFullSpine : &part.m_vSpine;
}

// The first point whose percent reaches t, as a scan from the start finds it.
// Percents in rising order (arc length over a positive length) are halved
// instead.
std::vector<SpineVertex>::const_iterator FirstPointReaching(const std::vector<SpineVertex>& spine, float t,
                                                             bool bRising)
{
    if (!bRising)
        return std::find_if(spine.begin(), spine.end(), [t](const SpineVertex& point) { return t <= point.m_fPercent; });
    const auto it =
        std::partition_point(spine.begin(), spine.end(), [t](const SpineVertex& point) { return point.m_fPercent < t; });
    return it != spine.end() && t <= it->m_fPercent ? it : spine.end();
}

// The frame between two spine points, orthonormalised and turned about the
// spine by fAngle x 360 degrees.
ZelMatrix3 InterpolateFrame(const SpineVertex& earlier, const SpineVertex& later, float fFraction, float fAngle)
{
    ZelMatrix3 frame;
    for (int i = 0; i < 9; ++i)
        frame.m_af[i] = earlier.m_mFrame.m_af[i] + (later.m_mFrame.m_af[i] - earlier.m_mFrame.m_af[i]) * fFraction;
    frame.Orthonormalize();
    frame.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fAngle * 360.0f);
    return frame;
}
} // namespace

int CSpineNode::ChoosePart(float fX, uint32_t uiSide) const
{
    if (!IsBifurcated())
        return 0;
    const std::vector<SpineVertex>* pMain = PartSpine(m_vLods, 0, false);
    const bool bBeyondMain = pMain != nullptr && !pMain->empty() && fX > pMain->back().m_fPercent;
    if (fX > m_fBifurcationPercent || bBeyondMain)
        return (uiSide & 1u) != 0 ? 2 : 1;
    return 0;
}

bool CSpineNode::FindSpineSegment(float fX, const SpineVertex*& pLater, const SpineVertex*& pEarlier,
                                  float& fFraction, PlacementContext* pSegment, int nPart, int& nLater, int& nEarlier,
                                  bool bFullSpine) const
{
    const std::vector<SpineVertex>* pSpine = PartSpine(m_vLods, nPart, bFullSpine);
    if (pSpine == nullptr)
        return false;
    // The small allowance lets a child at a point's own percent find it.
    const float t = fX - 0.0000001f;
    // Welding re-measures the points inside the parent in a straight line,
    // which can put them out of order; so can a spine that runs backwards.
    const bool bRising = (m_uSpineFlags & kFlagWelding) == 0 && !m_vLods[0].m_bWelded && !pSpine->empty() &&
                         pSpine->front().m_fPercent <= pSpine->back().m_fPercent;
    const auto it = FirstPointReaching(*pSpine, t, bRising);
    if (it == pSpine->end())
        return false;
    nLater = static_cast<int>(it - pSpine->begin());
    nEarlier = nLater > 0 ? nLater - 1 : 0;
    pLater = &(*pSpine)[static_cast<size_t>(nLater)];
    pEarlier = &(*pSpine)[static_cast<size_t>(nEarlier)];
    const float fSpan = pLater->m_fPercent - pEarlier->m_fPercent;
    fFraction = fSpan != 0.0f ? (fX - pEarlier->m_fPercent) / fSpan : 1.0f;
    if (pSegment != nullptr)
    {
        pSegment->m_nPointIndex = nEarlier;
        pSegment->m_fDistance = (pLater->m_fDistance - pEarlier->m_fDistance) * fFraction;
    }
    return true;
}

bool CSpineNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                   ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                                   uint32_t uiSeedId, CNodeGenerator* pGenerator, bool)
{
    if (m_vLods.empty())
        return false;
    const int nPart = ChoosePart(fStart, uiSeedId);
    if (pContext != nullptr && IsBifurcated())
        pContext->m_nPart = nPart;

    const SpineVertex* pLater = nullptr;
    const SpineVertex* pEarlier = nullptr;
    float fFraction = 0.0f;
    int nLater = 0;
    int nEarlier = 0;
    bool bFound = FindSpineSegment(fStart, pLater, pEarlier, fFraction, pContext, nPart, nLater, nEarlier, false);
    if (!bFound && IsGrowthMode())
        bFound = FindSpineSegment(fStart, pLater, pEarlier, fFraction, pContext, nPart, nLater, nEarlier, true);
    if (!bFound)
        return false;

    vPosition = Lerp(pEarlier->m_vPosition, pLater->m_vPosition, fFraction);
    matStartFrame = InterpolateFrame(*pEarlier, *pLater, fFraction, fAngle);
    matFrame = matStartFrame;
    fBaseDistance =
        pEarlier->m_fDistance + (pLater->m_fDistance - pEarlier->m_fDistance) * fFraction + m_fPlacementScratch;
    if (IsGrowthMode())
    {
        // The child's own frame follows the spine before trimming.
        const SpineVertex* pFullLater = nullptr;
        const SpineVertex* pFullEarlier = nullptr;
        float fFullFraction = 0.0f;
        if (FindSpineSegment(fStart, pFullLater, pFullEarlier, fFullFraction, nullptr, 0, nLater, nEarlier, true))
            matFrame = InterpolateFrame(*pFullEarlier, *pFullLater, fFullFraction, fAngle);
    }

    const std::vector<SpineVertex>* pMain = PartSpine(m_vLods, 0, false);
    const float fSink = GetScaledSink();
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
    for (int nId : maskIds)
    {
        const SMaskAsset* pMask = pLibrary->GetMask(nId);
        if (pMask == nullptr)
            continue;
        bool bPass = false;
        switch (pMask->Type)
        {
        case 0:
            bPass = TestMaskElevation(vPosition, matFrame, *pMask);
            break;
        case 1:
            bPass = TestMaskUvRect(vPosition, matFrame, *pMask);
            break;
        case 2:
            bPass = TestMaskImage(vPosition, matFrame, *pMask, *pLibrary);
            break;
        default:
            bPass = false; // an unknown kind fails its test
            break;
        }
        if (pMask->Exclusive)
            bPass = !bPass;
        if (!bPass)
            return false;
    }
    return true;
}

float CSpineNode::GetRadiusAt(float fStart, uint32_t uiSeedId, float& fFullRadius) const
{
    if (!RecordBool(kGeometryTypesBranch))
    {
        fFullRadius = -1.0f;
        return -1.0f;
    }
    if (m_vLods.empty())
        return 0.0f;
    if (m_vLods[0].m_bNoBranch)
    {
        fFullRadius = 0.0f;
        return 0.0f;
    }
    const SpineVertex* pLater = nullptr;
    const SpineVertex* pEarlier = nullptr;
    float fFraction = 0.0f;
    int nLater = 0;
    int nEarlier = 0;
    if (!FindSpineSegment(fStart, pLater, pEarlier, fFraction, nullptr, ChoosePart(fStart, uiSeedId), nLater,
                          nEarlier, false))
        return 0.0f;
    fFullRadius =
        kRadiusShare * (pEarlier->m_fFullRadius + (pLater->m_fFullRadius - pEarlier->m_fFullRadius) * fFraction);
    return kRadiusShare * (pEarlier->m_fRadius + (pLater->m_fRadius - pEarlier->m_fRadius) * fFraction);
}

// --- masks ---------------------------------------------------------------------------------------

bool CSpineNode::TestMaskElevation(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask) const
{
    // Keyed on y + x + z, unlike the other two masks.
    const float fFuzz = mask.Fuzziness * (2.0f * PointJitter(vPoint.y, vPoint.x, vPoint.z) - 1.0f);
    float fHigh = 0.0f;
    float fLow = 0.0f;
    float z = vPoint.z;
    if (mask.UseRelative)
    {
        const ZelBox& box = GetBounds();
        const float fExtent = box.m_vMax.z - box.m_vMin.z;
        fHigh = box.m_vMin.z + fExtent * std::max(mask.MinElevation, mask.MaxElevation);
        fLow = box.m_vMin.z + fExtent * std::min(mask.MinElevation, mask.MaxElevation);
        if (box.IsValid())
            z += fExtent * fFuzz;
    }
    else
    {
        fHigh = std::max(mask.AbsMinElevation, mask.AbsMaxElevation);
        fLow = std::min(mask.AbsMinElevation, mask.AbsMaxElevation);
        z += (fHigh - fLow) * fFuzz;
    }
    if (!(fLow <= z && z <= fHigh))
        return false;
    // How upright the spine runs there.
    const float fSlope = std::fabs(Normalised(matFrame.Column(2)).z);
    const float fAbsFuzz = std::fabs(fFuzz);
    return !(fSlope < std::max(mask.MinSlope - fAbsFuzz, 0.0f) || fSlope > std::min(mask.MaxSlope + fAbsFuzz, 1.0f));
}

bool CSpineNode::CastMaskRay(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask, float& fU,
                             float& fV)
{
    ZelMatrix3 turned = matFrame;
    turned.RotateAxis(ZelVector3(-1.0f, 0.0f, 0.0f), 90.0f);
    const ZelVector3 vDirection = -turned.Column(2);
    const float fLength = GetLength();
    const ZelVector3 vOrigin = vPoint - vDirection * (10.0f * fLength);
    NodeSkinVertex hit;
    NodeSkinVertexExtra hitExtra;
    int nKind = 0;
    if (!HitTestSurface(vOrigin, vDirection, 0.0f, hit, hitExtra, 0, fLength, nullptr, nKind))
        return false;
    const float* pCoords = mask.Layer != 0 ? hit.m_afDetailTexCoord : hit.m_afTexCoord;
    fU = pCoords[0];
    fV = pCoords[1];
    return true;
}

bool CSpineNode::TestMaskUvRect(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask)
{
    float u = 0.0f;
    float v = 0.0f;
    if (!CastMaskRay(vPoint, matFrame, mask, u, v))
        return false;
    const float j = mask.Fuzziness * PointJitter(vPoint.x, vPoint.y, vPoint.z);
    return mask.MinU - j <= u && u <= mask.MaxU + j && mask.MinV - j <= v && v <= mask.MaxV + j;
}

bool CSpineNode::TestMaskImage(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask,
                               const AssetLibrary& library)
{
    float u = 0.0f;
    float v = 0.0f;
    if (!CastMaskRay(vPoint, matFrame, mask, u, v))
        return false;
    const float fThreshold = 0.5f + mask.Fuzziness * (2.0f * PointJitter(vPoint.x, vPoint.y, vPoint.z) - 1.0f);
    return library.SampleMask(mask, u, v) >= fThreshold;
}
