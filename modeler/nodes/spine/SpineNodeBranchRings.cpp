// The branch surface's rings: how many vertices each spine point's ring has,
// the radius there, the ring vertices themselves (flared on the spine); and
// the surface frames of every ring vertex once the texture step has moved
// them.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/FlareProfile.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

// Counts truncate their single-precision products.
int32_t Truncate(float f)
{
    if (!(f > -2147483520.0f))
        return f != f ? 0 : -2147483647;
    return static_cast<int32_t>(std::min(f, 2147483520.0f));
}
} // namespace

bool CSpineNode::AsksForQuads() const
{
    CNodeTreeModel* pModel = GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    return pDraw != nullptr && pDraw->GetQuadBranches();
}

void CSpineNode::BuildBranchRings(SpineLod& lod, float h, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pBranchSkin)
        part.m_pBranchSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pBranchSkin;
    skin.SetAnchor(m_vecPosition, false);
    if (m_fStartRadius == 0.0f)
        SetStateFlag(kStateHasSkin, false);

    // Base radial count and the segment multiplier.
    const float fSize = GetSizeScalar();
    const int32_t nStyle = RecordOption(kSegmentsStyle);
    float fBase = 0.0f;
    if (nStyle == 1 || nStyle == 3)
        fBase = static_cast<float>(RecordInt(kSegmentsRadial) + 1);
    else
    {
        const float fRoot = fSize != 0.0f ? std::sqrt(m_fGrowthRadius / fSize) : 0.0f;
        fBase = static_cast<float>(Truncate(RecordFloat(kSegmentsRadial) * fRoot * 2.0f));
    }
    float fMultiplier = RecordFloat(kSegmentsMultiplier);
    if (const ModelComputeState* pState = GetModelComputeState())
    {
        if (pState->m_bDegradedMode)
            fMultiplier *= pState->m_fDegradedSegmentsScalar;
        if (pState->IsDegrading())
            fMultiplier *= pState->m_fInteractiveSegmentsScalar;
    }
    const float fRadial = static_cast<float>(Truncate(fBase * RecordProfile(kLodRadialSegments, h)));
    int32_t nDetail = Truncate(RecordProfile(kLodSegmentMultiplier, h) * (fRadial * fMultiplier));
    if (nDetail < 4)
        nDetail = 4;

    m_fSeamOffset = 1.0f - RecordFloat(kBranchLightSeamReduction);
    PlaceFlares(lod, nPart);
    // Only the spine itself is flared, not the forks.
    std::vector<SkinFlare> vFlares;
    if (nPart == 0)
        for (const Flare& flare : part.m_vFlares)
            vFlares.push_back(ToSkinFlare(flare));
    const NodePropertyRecord* pFlareAcross = GetPropertyRecord(kBranchFlaresLength);
    const NodePropertyRecord* pFlareAlong = GetPropertyRecord(kBranchFlaresHeight);

    // Ring counts and the vertex block.
    const bool bQuads = AsksForQuads();
    const bool bForked = IsBifurcated();
    std::vector<SpineVertex>& spine = part.m_vSpine;
    int32_t nVertices = 0;
    for (size_t i = 0; i < spine.size(); ++i)
    {
        SpineVertex& point = spine[i];
        int32_t n = 0;
        if (bQuads)
            n = std::max(nDetail + (nDetail % 2 == 0 ? 1 : 0), 5);
        else
            n = std::max(Truncate(static_cast<float>(nDetail - 4) * RecordProfile(kSegmentsRadial, point.m_fPercent) +
                                  4.0f),
                         4);
        if (bForked && nPart == 0)
        {
            if (n % 2 == 0)
                ++n;
            m_nLastRingVertexCount = n;
        }
        else if (bForked && i < 2)
            n = m_nLastRingVertexCount;
        point.m_nRingVertexCount = n;
        point.m_nFirstRingVertex = nVertices;
        nVertices += n;
    }
    if (!spine.empty() && RecordBool(kGeometryTypesCap))
        nVertices += spine.back().m_nRingVertexCount;
    skin.ResizeVertices(static_cast<uint32_t>(nVertices));
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();

    // The roll turns the seam in degrees about the spine.
    const float fRoll = RecordFloat(kBranchRoll) * 180.0f * 0.0174532925199432958f;
    const bool bGrowth = IsGrowthMode();
    float fForkScale = 1.0f;
    if (bForked && nPart > 0)
    {
        const float fSide = RecordFloat(nPart == 1 ? kBifurcationLeftRadiusScale : kBifurcationRightRadiusScale);
        fForkScale = std::min(
            std::max((RecordFloat(kBifurcationRadiusScale) + m_afForkRadiusJitter[nPart - 1]) * fSide, 0.0f), 1.0f);
    }
    for (SpineVertex& point : spine)
    {
        if (bGrowth)
        {
            const float m = part.m_fGrownLength > 0.0f ? point.m_fDistance / part.m_fGrownLength : 0.0f;
            point.m_fRadius = std::max(RecordProfile(kBranchRadius, m) * m_fStartRadius, 0.0f);
            point.m_fFullRadius = std::max(RecordProfile(kBranchRadius, point.m_fPercent) * m_fGrowthRadius, 0.0f);
        }
        else
        {
            point.m_fRadius = std::max(RecordProfile(kBranchRadius, point.m_fPercent) * m_fStartRadius, 0.0f);
            point.m_fFullRadius = point.m_fRadius;
        }
        if (point.m_vPosition == ZelVector3())
        {
            point.m_fRadius = std::max(point.m_fRadius, 1e-4f * m_fSpineLength);
            point.m_fFullRadius = std::max(point.m_fFullRadius, 1e-4f * m_fSpineLength);
        }

        ZelMatrix3 frame = point.m_mFrame;
        if (!bForked && fRoll != 0.0f)
        {
            const ZelVector3 vRow0 = frame.Column(0);
            const ZelVector3 vRow1 = frame.Column(1);
            frame.SetColumn(0, std::cos(fRoll) * vRow0 + std::sin(fRoll) * vRow1);
            frame.SetColumn(1, -std::sin(fRoll) * vRow0 + std::cos(fRoll) * vRow1);
        }
        else if (bForked && nPart > 0)
            point.m_fRadius *= fForkScale;

        const int32_t n = point.m_nRingVertexCount;
        point.AllocateRingData(n);
        const ZelVector3 vRow0 = frame.Column(0);
        const ZelVector3 vRow1 = frame.Column(1);
        for (int32_t j = 0; j < n; ++j)
        {
            const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(n - 1);
            const ZelVector3 vDirection = std::cos(a) * vRow0 + std::sin(a) * vRow1;
            float r = point.m_fRadius;
            if (!vFlares.empty())
            {
                float fFlare = 0.0f;
                for (const SkinFlare& flare : vFlares)
                    fFlare += EvaluateScaledCurveProperty(GetHostServices(), flare, a, point.m_fDistance, pFlareAcross,
                                                          pFlareAlong, 0.0f, 0.0f);
                r *= 1.0f + fFlare;
            }
            NodeSkinVertex& vertex = pVertices[point.m_nFirstRingVertex + j];
            NodeSkinVertexExtra& extra = pExtras[point.m_nFirstRingVertex + j];
            vertex = NodeSkinVertex();
            extra = NodeSkinVertexExtra();
            const ZelVector3 vPosition = r * std::cos(a) * vRow0 + r * std::sin(a) * vRow1 + point.m_vPosition;
            vPosition.Store(vertex.m_afPosition);
            point.m_vRingData[static_cast<size_t>(j)] = vDirection;
            vertex.m_afBlendTexCoord[0] = 0.0f;
            vertex.m_afBlendTexCoord[1] = 0.0f;
            vertex.m_afBlendTexCoord[2] = 1.0f;
            vertex.m_afWindNonBranch[0] = 0.0f;
            vertex.m_afWindNonBranch[1] = 0.0f;
            vertex.m_fWindNonBranchZ = 0.0f;
            vertex.m_fAmbientOcclusion = 1.0f;
            for (float& f : extra.m_afAmbientOcclusion)
                f = 0.0f;
            point.m_vGrowthVelocity.Store(extra.m_afGrowthVelocity);
            m_computeBounds.GrowToContain(vPosition);
        }
    }

    if (bForked && nPart == 0 && !spine.empty())
        lod.m_vBifurcationPoint = spine.back().m_vPosition + lod.m_vBifurcationAxis * lod.m_fBifurcationRadius *
                                                                 RecordFloat(kBifurcationDistance);
}

void CSpineNode::BuildBranchNormals(SpineLod& lod, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pBranchSkin)
        return;
    NodeSkinVertex* pVertices = part.m_pBranchSkin->GetVertices();
    std::vector<SpineVertex>& spine = part.m_vSpine;
    const size_t nPoints = spine.size();
    for (size_t i = 0; i < nPoints; ++i)
    {
        SpineVertex& point = spine[i];
        const SpineVertex& next = i + 1 < nPoints ? spine[i + 1] : point;
        const SpineVertex& previous = i > 0 ? spine[i - 1] : point;
        const int32_t n = point.m_nRingVertexCount;
        NodeSkinVertex* pRing = pVertices + point.m_nFirstRingVertex;

        // A last ring whose vertices all coincide is a pointed tip.
        bool bCollapsed = false;
        if (i + 1 == nPoints && n > 0)
        {
            bCollapsed = true;
            const ZelVector3 vFirst = Position(pRing[0]);
            for (int32_t j = 1; j < n && bCollapsed; ++j)
                bCollapsed = Position(pRing[j]) == vFirst;
        }

        const ZelVector3 vSpine = Normalised(next.m_vPosition - previous.m_vPosition);
        const float t = point.m_fPercent;
        const float fBlend =
            ((1.0f - m_fSeamOffset) * t + m_fSeamOffset) * RecordProfile(kBranchLightSeamReduction, t);

        const int32_t nNextCount = i + 1 < nPoints ? next.m_nRingVertexCount : 0;
        const int32_t m = std::max(n, nNextCount);
        const NodeSkinVertex* pNextRing = pVertices + next.m_nFirstRingVertex;
        const NodeSkinVertex* pPreviousRing = pVertices + previous.m_nFirstRingVertex;
        for (int32_t l = 0; l < m; ++l)
        {
            const float f = m > 1 ? static_cast<float>(l) / static_cast<float>(m - 1) : 0.0f;
            const int32_t c = static_cast<int32_t>(std::floor(f * static_cast<float>(n - 1) + 0.5f));
            int32_t nPrev = c - 1;
            int32_t nNext = c + 1;
            if (c == 0 || c == n - 1)
            {
                nPrev = n - 2;
                nNext = 1;
            }
            const ZelVector3 vTangent = Position(pRing[nNext]) - Position(pRing[nPrev]);
            const int32_t a = static_cast<int32_t>(
                std::floor(f * static_cast<float>(next.m_nRingVertexCount - 1) + 0.5f));
            const int32_t b = static_cast<int32_t>(
                std::floor(f * static_cast<float>(previous.m_nRingVertexCount - 1) + 0.5f));
            const ZelVector3 vAcross = Position(pNextRing[a]) - Position(pPreviousRing[b]);
            ZelVector3 vSurface = Normalised(Cross(vTangent, vAcross));
            if (vSurface == ZelVector3() && point.HasRingData())
                vSurface = point.m_vRingData[static_cast<size_t>(c)];

            NodeSkinVertex& vertex = pRing[c];
            ZelVector3 vNormal = Normalised(vSpine + (vSurface - vSpine) * fBlend);
            ZelVector3 vRowTangent;
            ZelVector3 vBinormal;
            if (bCollapsed || LengthSquared(vTangent) < 1e-20f)
            {
                vNormal = previous.m_mFrame.Column(1);
                vRowTangent = previous.m_mFrame.Column(0);
                vBinormal = previous.m_mFrame.Column(2);
            }
            else
            {
                vBinormal = Normalised(Cross(vNormal, vTangent));
                vRowTangent = Normalised(vTangent);
            }
            vNormal.Store(vertex.m_afNormal);
            vRowTangent.Store(vertex.m_afTangent);
            vBinormal.Store(vertex.m_afBinormal);
        }
        point.FreeRingData();
    }
}

float CSpineNode::InterpolateRingVertex(const SpineLod& lod, float fX, int nRing, NodeSkinVertex& vertex,
                                        NodeSkinVertexExtra& extra) const
{
    const SpinePart& part = *lod.m_apParts[0];
    const SpineVertex& point = part.m_vSpine[static_cast<size_t>(nRing)];
    const int32_t n = point.m_nRingVertexCount;
    const float y = static_cast<float>(n - 1) * fX;
    const int32_t c = std::max(static_cast<int32_t>(y), 0);
    const int32_t c1 = std::min(c + 1, n - 1);
    const float w = y - static_cast<float>(c);
    const NodeSkinVertex& a = part.m_pBranchSkin->GetVertices()[point.m_nFirstRingVertex + c];
    const NodeSkinVertex& b = part.m_pBranchSkin->GetVertices()[point.m_nFirstRingVertex + c1];
    const NodeSkinVertexExtra& ea = part.m_pBranchSkin->GetExtras()[point.m_nFirstRingVertex + c];
    const NodeSkinVertexExtra& eb = part.m_pBranchSkin->GetExtras()[point.m_nFirstRingVertex + c1];
    auto lerp = [w](const float* pA, const float* pB, float* pOut, int nCount) {
        for (int k = 0; k < nCount; ++k)
            pOut[k] = pA[k] + (pB[k] - pA[k]) * w;
    };
    lerp(a.m_afPosition, b.m_afPosition, vertex.m_afPosition, 3);
    lerp(a.m_afTexCoord, b.m_afTexCoord, vertex.m_afTexCoord, 2);
    lerp(a.m_afWindNonBranch, b.m_afWindNonBranch, vertex.m_afWindNonBranch, 2);
    lerp(&a.m_fWindNonBranchZ, &b.m_fWindNonBranchZ, &vertex.m_fWindNonBranchZ, 1);
    lerp(a.m_afTangent, b.m_afTangent, vertex.m_afTangent, 3);
    lerp(a.m_afBinormal, b.m_afBinormal, vertex.m_afBinormal, 3);
    lerp(a.m_afDetailTexCoord, b.m_afDetailTexCoord, vertex.m_afDetailTexCoord, 2);
    lerp(a.m_afBlendDetailTexCoord, b.m_afBlendDetailTexCoord, vertex.m_afBlendDetailTexCoord, 2);
    lerp(a.m_afBlendTexCoord, b.m_afBlendTexCoord, vertex.m_afBlendTexCoord, 3);
    lerp(a.m_afNormal, b.m_afNormal, vertex.m_afNormal, 3);
    lerp(ea.m_afDetailSource, eb.m_afDetailSource, extra.m_afDetailSource, 2);
    lerp(ea.m_afBaseUSpan, eb.m_afBaseUSpan, extra.m_afBaseUSpan, 2);
    lerp(ea.m_afDetailUSpan, eb.m_afDetailUSpan, extra.m_afDetailUSpan, 2);
    return extra.m_afDetailSource[0];
}
