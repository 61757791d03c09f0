// The cap decision of one spine part: whether it gets an end cap at this
// level, the cap's parameters, the release of the ring the ring builder
// reserved for a cap border, and the part's last step, which builds the cap
// and puts its skin into the node's box.

#include "nodes/spine/SpineNode.h"

#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "nodes/spine/Cap.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Works in two steps on each part. SetupCap either drops the part's cap or fills in its
// parameters, and gives back the reserved ring where no border will use it. FinishPartGeometry
// then builds the cap from those parameters and the branch skin. In between, the cap points at the
// part's last spine vertex, so the spine must not be resized or freed before the build.
const float kTwoPi = 6.28318530717958647692f;

// Rounds toward zero (2.9 gives 2) and saturates, because casting a float outside the int32_t
// range is undefined. The first test is negated so that NaN lands there too and gives 0.
int32_t Truncate(float f)
{
    if (!(f > -2147483520.0f))
        return f != f ? 0 : -2147483647;
    return static_cast<int32_t>(std::min(f, 2147483520.0f));
}

// The reserved ring after the end ring goes from the skin's vertices in use.
void ReleaseReservedRing(SpinePart& part, bool bCapsOn)
{
    if (!bCapsOn || !part.m_pBranchSkin || part.m_vSpine.empty())
        return;
    // Clamped first, since a count of -1 would turn into 4294967295 in the unsigned cast.
    part.m_pBranchSkin->DropVertices(static_cast<uint32_t>(std::max(part.m_vSpine.back().m_nRingVertexCount, 0)));
}
} // namespace

void CSpineNode::SetupCap(SpineLod& lod, float h, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    const bool bCapsOn = RecordBool(kGeometryTypesCap);
    if (!bCapsOn)
    {
        part.m_pCap.reset();
        return;
    }
    const bool bForked = IsBifurcated();
    // Caps close open ends only: part 0 when the spine is not forked, the forks when it is.
    if ((nPart == 0 && bForked) || (nPart > 0 && !bForked))
    {
        part.m_pCap.reset();
        if (nPart == 0)
            ReleaseReservedRing(part, bCapsOn);
        return;
    }
    if (part.m_vSpine.empty())
    {
        part.m_pCap.reset();
        return;
    }

    // The end radius, in the radius property's units.
    SpineVertex& last = part.m_vSpine.back();
    // Takes the nearest ring vertex, as a squared distance. Without a skin or ring it stays at
    // FLT_MAX, which counts as a very large end.
    float c = FLT_MAX;
    if (part.m_pBranchSkin && last.m_nFirstRingVertex >= 0)
    {
        const NodeSkinVertex* pRing = part.m_pBranchSkin->GetVertices() + last.m_nFirstRingVertex;
        for (int32_t j = 0; j < last.m_nRingVertexCount; ++j)
            c = std::min(c, DistanceSquared(last.m_vPosition, ZelVector3::Load(pRing[j].m_afPosition)));
    }
    // With a nearest distance of 0.25, a start radius of 0.5 and a radius property of 2, the end
    // radius becomes 1.
    if (m_fStartRadius != 0.0f)
        c = RecordFloat(kBranchRadius) * (std::sqrt(c) / m_fStartRadius);

    // Small ends go at coarse levels.
    const float fCurve = std::max(RecordProfile(kLodCapThreshold, h), 0.0f);
    const float fThreshold = RecordFloat(kLodCapThreshold);
    const float* pBasis = m_pComputeBasis;
    // With a threshold of 0.75 and a basis radius of 2 the limit is 0.5: at a curve value of 0.5
    // an end radius of 1.2 keeps its cap (0.6) and 0.8 loses it (0.4). No basis means no cap.
    if (pBasis == nullptr || !(fCurve * c > (1.0f - fThreshold) * pBasis[kBasisRadius]))
    {
        part.m_pCap.reset();
        ReleaseReservedRing(part, bCapsOn);
        return;
    }

    if (!part.m_pCap)
        part.m_pCap = std::make_unique<Cap>();
    Cap& cap = *part.m_pCap;
    const float fSize = GetSizeScalar();
    cap.m_fTextureStep = 0.075f;
    cap.m_pSpineVertex = &last;
    // A fork's texture length runs on from the main part: a fork of 2 on a spine of 5 gives 7.
    // Part 0 must therefore exist here.
    cap.m_fTextureLength = part.m_fLength + (nPart > 0 ? lod.m_apParts[0]->m_fLength : 0.0f);
    int32_t m = 0;
    const int32_t nStyle = RecordOption(kSegmentsStyle);
    // Styles 1 and 3 take the count as it is; the others scale it by thickness, so 24 at a start
    // radius of 0.5 and size 1 gives 6.
    if (nStyle == 1 || nStyle == 3)
        m = RecordInt(kSegmentsCap);
    else
        m = Truncate(RecordFloat(kSegmentsCap) * (fSize != 0.0f ? m_fStartRadius / fSize : 0.0f) * 0.5f);
    const float fRings = static_cast<float>(Truncate(static_cast<float>(m) * RecordProfile(kLodCapRings, h)));
    const float fE = RecordFloat(kSegmentsMultiplier) * fRings * RecordProfile(kLodSegmentMultiplier, h);
    // With m = 6, a ring profile of 0.5 and multipliers 2 and 1, fE is 6 and the cap gets 7 rings.
    // Below 2 it falls back to the minimum of 2 rings.
    const int32_t E = fE < 2.0f ? 1 : Truncate(fE);
    cap.m_nRingCount = E + 1;
    cap.m_fTextureScale = RecordFloat(kBranchCapScale);
    cap.m_fBorder = RecordFloat(kBranchCapBorder);
    cap.m_fOffset = RecordFloat(kBranchCapOffset) * fSize;
    cap.m_fSizeScalar = fSize;
    cap.m_pDisplacementAmount = GetPropertyRecord(kDisplacementCapAmount);
    if (nPart < 2)
    {
        cap.m_fAngle = RecordFloat(kBranchCapAngle) * kTwoPi;
        cap.m_fSlope = RecordFloat(kBranchCapSlope);
        cap.SetDisplacementTransform(RecordFloat(kDisplacementCapUOffset), RecordFloat(kDisplacementCapVOffset),
                                     RecordFloat(kDisplacementCapTile), RecordFloat(kDisplacementCapAngle));
    }
    else
    {
        // The second fork's cap varies from the first's.
        const NodePropertyRecord* pSeed = GetPropertyRecord(kBifurcationSeed);
        RandomStream stream(pSeed != nullptr ? static_cast<uint32_t>(Truncate(pSeed->GetRawFloat()) +
                                                                     pSeed->GetEditInt())
                                             : 0u);
        const float W = RecordFloat(kBifurcationCapVariance);
        // The draws are tied to their order: adding, removing or swapping one changes the second
        // fork's cap for an existing seed.
        const float r1 = stream.Next();
        const float r2 = stream.Next();
        const float r3 = stream.Next();
        const float r4 = stream.Next();
        const float r5 = stream.Next();
        cap.m_fAngle = (RecordFloat(kBranchCapAngle) + (2.0f * r1 - 1.0f) * W) * kTwoPi;
        const float S = RecordFloat(kBranchCapSlope);
        // For a positive slope and variance this only flattens: S = 0.5 and W = 0.2 give 0.5 at r2
        // = 1, 0.4 at 0.5 and 0.3 at 0.
        cap.m_fSlope = S + W * (S * (2.0f * r2 - 1.0f) - S);
        const float a = RecordFloat(kDisplacementCapAngle) + (2.0f * r3 - 1.0f) * W;
        const float fV = RecordFloat(kDisplacementCapVOffset) + (2.0f * r4 - 1.0f) * W;
        const float fU = RecordFloat(kDisplacementCapUOffset) + (2.0f * r5 - 1.0f) * W;
        cap.SetDisplacementTransform(fU, fV, RecordFloat(kDisplacementCapTile), a);
    }
    TexCoordSettings settings;
    settings.uTile = 0.0f;
    settings.vTile = 0.0f;
    GatherBaseLayerSettings(settings);
    cap.m_sBaseTexCoords = settings;
    // Gathered into the same object without a reset, so the base copy has to be taken before this
    // call.
    GatherDetailLayerSettings(settings);
    cap.m_sDetailTexCoords = settings;
    // Without a border nothing will use the reserved ring, so it goes even though the cap stays.
    if (cap.m_fBorder == 0.0f)
        ReleaseReservedRing(part, bCapsOn);
}

void CSpineNode::FinishPartGeometry(SpineLod& lod, float, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pCap || !part.m_pBranchSkin)
        return;
    const NodePropertyRecord* pSource = GetPropertyRecord(kDisplacementCapSource);
    // Has to come before the box is expanded, which reads the skin built here. A missing source
    // record counts as 0.
    part.m_pCap->Build(*part.m_pBranchSkin, GetTreeModel(), pSource != nullptr ? pSource->GetEditedInt() : 0,
                       m_nCapMaterial, m_fGrowthRadiusFactor);
    NodeSkin& skin = part.m_pCap->m_sSkin;
    skin.ExpandBounds(m_computeBounds);
    skin.SetAnchor(m_vecPosition, false);
}
