/*
 * Decides whether a spine part is closed by a cap and fills in the parameters that Cap::Build
 * later reads. Forking, a missing spine and the size of the end at the current level can each rule
 * the cap out. A cap that passes is created or reused, then given its ring count, texture and
 * displacement settings, with random variation for the second fork. The branch skin must still end
 * with the reserved ring here, since releasing it cuts vertices off the tail.
 */
#include "meshing/spine/CapSetup.h"

#include "meshing/spine/Cap.h"
#include "meshing/spine/TruncateCount.h"
#include "node/NodeSkin.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

// The ring reserved after the end ring goes from the skin's vertices in use.
void ReleaseReservedRing(const std::vector<SpineVertex>& spine, NodeSkin* pBranchSkin)
{
    if (pBranchSkin == nullptr || spine.empty())
        return;
    // The reserved ring is as large as the end ring, so that count is dropped; a negative count
    // drops nothing.
    pBranchSkin->DropVertices(static_cast<uint32_t>(std::max(spine.back().m_nRingVertexCount, 0)));
}
} // namespace

void CapSetup::Decide(const SpineMeshSettings& settings, const CapSetupInput& input, std::vector<SpineVertex>& spine,
                      NodeSkin* pBranchSkin, std::unique_ptr<Cap>& pCap)
{
    if (!settings.m_bCap)
    {
        pCap.reset();
        return;
    }
    const int nPart = input.m_nPart;
    if ((nPart == 0 && input.m_bForked) || (nPart > 0 && !input.m_bForked))
    {
        pCap.reset();
        if (nPart == 0)
            ReleaseReservedRing(spine, pBranchSkin);
        return;
    }
    if (spine.empty())
    {
        pCap.reset();
        return;
    }

    // The end radius, in the radius property's units.
    SpineVertex& last = spine.back();
    // Stays this large when there is no ring to measure, so the end then counts as very wide.
    float c = FLT_MAX;
    if (pBranchSkin != nullptr && last.m_nFirstRingVertex >= 0)
    {
        const NodeSkinVertex* pRing = pBranchSkin->GetVertices() + last.m_nFirstRingVertex;
        for (int32_t j = 0; j < last.m_nRingVertexCount; ++j)
            c = std::min(c, DistanceSquared(last.m_vPosition, ZelVector3::Load(pRing[j].m_afPosition)));
    }
    // A nearest ring vertex at distance 0.5, a start radius of 2 and a radius property of 4 give
    // 1.
    if (input.m_fStartRadius != 0.0f)
        c = settings.m_fCapBranchRadius * (std::sqrt(c) / input.m_fStartRadius);

    // Small ends go at coarse levels.
    const float fCurve = std::max(settings.m_lodCapThreshold.At(input.m_fLevel), 0.0f);
    const float fThreshold = settings.m_fLodCapThreshold;
    // With threshold 0.75 and basis radius 2 the limit is 0.5: c = 1 passes at curve value 1 but
    // not at 0.5, as equality fails. The negated comparison also rejects NaN.
    if (!input.m_bHasBasis || !(fCurve * c > (1.0f - fThreshold) * input.m_fBasisRadius))
    {
        pCap.reset();
        ReleaseReservedRing(spine, pBranchSkin);
        return;
    }

    if (!pCap)
        pCap = std::make_unique<Cap>();
    Cap& cap = *pCap;
    const float fSize = input.m_fSizeScalar;
    cap.m_fTextureStep = 0.075f;
    // Points into the spine vector, which must not reallocate before the cap is built.
    cap.m_pSpineVertex = &last;
    cap.m_fTextureLength = input.m_fTextureLength;
    int32_t m = 0;
    const int32_t nStyle = settings.m_nSegmentsStyle;
    if (nStyle == 1 || nStyle == 3)
        m = settings.m_nCapSegments;
    else
        m = TruncateCount(settings.m_fCapSegments * (fSize != 0.0f ? input.m_fStartRadius / fSize : 0.0f) * 0.5f);
    const float fRings =
        static_cast<float>(TruncateCount(static_cast<float>(m) * settings.m_lodCapRings.At(input.m_fLevel)));
    const float fE = settings.m_fCapSegmentsMultiplier * fRings * settings.m_lodSegmentMultiplier.At(input.m_fLevel);
    // At least one band, so the ring count never falls below the 2 that Cap::Build needs. fE = 3
    // makes 4 rings, the centre included.
    const int32_t E = fE < 2.0f ? 1 : TruncateCount(fE);
    cap.m_nRingCount = E + 1;
    cap.m_fTextureScale = settings.m_fCapTextureScale;
    cap.m_fBorder = settings.m_fCapBorder;
    cap.m_fOffset = settings.m_fCapOffset * fSize;
    cap.m_fSizeScalar = fSize;
    cap.m_pDisplacementAmount = settings.m_pCapDisplacementAmount;
    if (nPart < 2)
    {
        cap.m_fAngle = settings.m_fCapAngle * kTwoPi;
        cap.m_fSlope = settings.m_fCapSlope;
        cap.SetDisplacementTransform(settings.m_fCapDisplacementUOffset, settings.m_fCapDisplacementVOffset,
                                     settings.m_fCapDisplacementTile, settings.m_fCapDisplacementAngle);
    }
    else
    {
        // The second fork's cap varies from the first's.
        RandomStream stream(settings.m_uiForkCapSeed);
        const float W = settings.m_fForkCapVariance;
        // The draws are taken in a fixed order; reordering them would change the cap a given seed
        // produces.
        const float r1 = stream.Next();
        const float r2 = stream.Next();
        const float r3 = stream.Next();
        const float r4 = stream.Next();
        const float r5 = stream.Next();
        cap.m_fAngle = (settings.m_fCapAngle + (2.0f * r1 - 1.0f) * W) * kTwoPi;
        const float S = settings.m_fCapSlope;
        // W = 0 keeps S. With S = 0.4, W = 0.5 and r2 = 0.75 the slope is 0.4 + 0.5 * (0.2 - 0.4)
        // = 0.3.
        cap.m_fSlope = S + W * (S * (2.0f * r2 - 1.0f) - S);
        const float a = settings.m_fCapDisplacementAngle + (2.0f * r3 - 1.0f) * W;
        const float fV = settings.m_fCapDisplacementVOffset + (2.0f * r4 - 1.0f) * W;
        const float fU = settings.m_fCapDisplacementUOffset + (2.0f * r5 - 1.0f) * W;
        cap.SetDisplacementTransform(fU, fV, settings.m_fCapDisplacementTile, a);
    }
    cap.m_sBaseTexCoords = settings.m_baseLayer;
    cap.m_sDetailTexCoords = settings.m_capDetailLayer;
    if (cap.m_fBorder == 0.0f)
        ReleaseReservedRing(spine, pBranchSkin);
}
