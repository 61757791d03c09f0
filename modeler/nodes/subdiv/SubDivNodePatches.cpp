// The quad patches of a subdivision branch's control skin: junction patches
// closing the gap to the hole in the parent's skin, body patches between
// consecutive rings, then the end patches (SubDivNodeEndPatches.cpp); and
// the fix-ups of the junction and of the detail texture V.

#include "nodes/subdiv/SubDivNode.h"

#include "node/NodePropertyRecord.h"
#include "nodes/cage/CageNode.h"
#include "nodes/subdiv/SubDivMeshSettingsReader.h"
#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const float kVPerLength = 0.075f;
const int kJunctionSmoothingPasses = 10;

ZelVector3 PointPosition(const SubDivPoint& point)
{
    return ZelVector3::Load(point.m_afValues + SubDivPoint::kPosition);
}

void SetCornerVertex(SkinPatch& patch, SubDivFace& face, int nCorner, const SubDivPoint& point, int32_t nIndex)
{
    CopyVertexToCorner(point, patch.m_aCorners[nCorner]);
    face.m_anVertices[nCorner] = nIndex;
}

void AddAuxOffset(SkinPatchCorner& corner, const ZelVector3& vOffset)
{
    (ZelVector3::Load(corner.m_afAuxOffset) + vOffset).Store(corner.m_afAuxOffset);
}
} // namespace

void CSubDivNode::BuildSkinPatches()
{
    CCageNode* pCage = FindCage();
    if (pCage == nullptr || m_vecSpine.size() < 2)
        return;
    const size_t n = m_vecSpine.size();
    const size_t K = static_cast<size_t>(std::max(m_vecSpine[0].m_nRingVertexCount, 0));
    if (K == 0 || m_vecControlVertices.size() < K * n || m_vecSeamVertices.size() < n)
        return;
    // A refused branch keeps no junction slots: it has no junction. The
    // control skin takes its ring size from the base ring, so J = K.
    const size_t J = m_bAttachFailed == 0 && m_vecBaseRing.size() == K ? K : 0;
    m_vecPatches.assign(J + K * (n - 1), SkinPatch());
    m_vecPatchFaces.assign(m_vecPatches.size(), SubDivFace());

    std::vector<float> windPairs(2 * n);
    for (size_t j = 0; j < n; ++j)
        WindPairOf(m_vecSpine[j].m_afWind, &windPairs[2 * j]);
    const float* afFirstWind = m_vecSpine[0].m_afWind;
    m_afRootWind[0] = afFirstWind[0] - std::trunc(afFirstWind[0]);
    m_afRootWind[1] = afFirstWind[1];
    m_afRootWind[2] = afFirstWind[2] - std::trunc(afFirstWind[2]);
    m_afRootWind[3] = afFirstWind[3];

    // Body rows between ring r and ring r + 1.
    size_t p = J;
    for (size_t r = 0; r + 1 < n; ++r)
    {
        if (r + 2 == n)
            m_nLastRowPatch = static_cast<int32_t>(p);
        const size_t S0 = static_cast<size_t>(m_vecSpine[r].m_nFirstRingVertex);
        const size_t S1 = static_cast<size_t>(m_vecSpine[r + 1].m_nFirstRingVertex);
        for (size_t c = 0; c < K; ++c, ++p)
        {
            const size_t next = c + 1 < K ? c + 1 : 0;
            SkinPatch& patch = m_vecPatches[p];
            SubDivFace& face = m_vecPatchFaces[p];
            SetCornerVertex(patch, face, 0, m_vecControlVertices[S1 + next], static_cast<int32_t>(S1 + next));
            SetCornerVertex(patch, face, 1, m_vecControlVertices[S1 + c], static_cast<int32_t>(S1 + c));
            SetCornerVertex(patch, face, 2, m_vecControlVertices[S0 + c], static_cast<int32_t>(S0 + c));
            SetCornerVertex(patch, face, 3, m_vecControlVertices[S0 + next], static_cast<int32_t>(S0 + next));
            if (next == 0)
            {
                // The closing column ends at the seam's U, not at vertex 0's.
                const float* pTop = m_vecSeamVertices[r + 1].m_afValues;
                const float* pBottom = m_vecSeamVertices[r].m_afValues;
                patch.m_aCorners[0].m_afBaseTexCoord[0] = pTop[SubDivPoint::kBaseTexCoord];
                patch.m_aCorners[0].m_afDetailTexCoord[0] = pTop[SubDivPoint::kDetailTexCoord];
                patch.m_aCorners[3].m_afBaseTexCoord[0] = pBottom[SubDivPoint::kBaseTexCoord];
                patch.m_aCorners[3].m_afDetailTexCoord[0] = pBottom[SubDivPoint::kDetailTexCoord];
            }
            for (int k = 0; k < 4; ++k)
            {
                SkinPatchCorner& corner = patch.m_aCorners[k];
                corner.m_fBlendWeight = 1.0f;
                const float* afPair = &windPairs[2 * (k < 2 ? r + 1 : r)];
                corner.m_afWindPair[0] = afPair[0];
                corner.m_afWindPair[1] = afPair[1];
            }
            patch.m_pNode = this;
            patch.m_iSurface = 0;
            patch.m_bActive = 1;
            patch.m_bBody = 1;
        }
    }

    if (J > 0)
        BuildJunctionPatches(&windPairs[0]);
    BuildEndPatches(ReadSubDivMeshSettings(*this));
    if (RecordOption(kDetailStart) == kDetailFromTop)
        FlipDetailV();
    if (!m_vecPatches.empty() && m_bAttachFailed == 0)
        pCage->RegisterBranch(this);
}

void CSubDivNode::BuildJunctionPatches(const float afFirstWindPair[2])
{
    const size_t J = m_vecBaseRing.size();
    const size_t S0 = static_cast<size_t>(m_vecSpine[0].m_nFirstRingVertex);

    // Arc lengths around the base ring, a closed polygon.
    std::vector<float> arc(J, 0.0f);
    for (size_t i = 1; i < J; ++i)
        arc[i] = arc[i - 1] + Distance(PointPosition(m_vecBaseRing[i]), PointPosition(m_vecBaseRing[i - 1]));
    const float fPerimeter = arc[J - 1] + Distance(PointPosition(m_vecBaseRing[0]), PointPosition(m_vecBaseRing[J - 1]));

    std::vector<float> parentUv;
    float afMean[2] = {0.0f, 0.0f};
    UnwrapBaseRingTexCoords(parentUv, m_fParentUTileCount, afMean);

    const size_t G = m_vecControlVertices.size();
    m_vecControlVertices.insert(m_vecControlVertices.end(), m_vecBaseRing.begin(), m_vecBaseRing.end());

    const float fPull = RecordFloat(kIntersectionTexturePull);
    const float fTopDetailV = RemapDetailV(m_vecSpine[0].m_fDetailTexV);
    for (size_t i = 0; i < J; ++i)
    {
        const size_t next = (i + 1) % J;
        SkinPatch& patch = m_vecPatches[i];
        SubDivFace& face = m_vecPatchFaces[i];
        face.m_anVertices[0] = static_cast<int32_t>(S0 + next);
        face.m_anVertices[1] = static_cast<int32_t>(S0 + i);
        face.m_anVertices[2] = static_cast<int32_t>(G + i);
        face.m_anVertices[3] = static_cast<int32_t>(G + next);

        const SkinPatch& body = m_vecPatches[J + i];
        const size_t aBase[2] = {i, next};
        for (int k = 0; k < 4; ++k)
        {
            SkinPatchCorner& corner = patch.m_aCorners[k];
            // Corners 0 and 1 sit on ring 0 (the body patch's corners 3 and
            // 2), corners 2 and 3 on the base ring below them.
            const SkinPatchCorner& above = body.m_aCorners[k == 0 || k == 3 ? 3 : 2];
            corner = SkinPatchCorner();
            corner.m_fRelaxWeight = above.m_fRelaxWeight;
            corner.m_afBaseTexCoord[0] = above.m_afBaseTexCoord[0];
            corner.m_afDetailTexCoord[0] = above.m_afDetailTexCoord[0];
            if (k < 2)
            {
                for (int e = 0; e < 3; ++e)
                {
                    corner.m_afPosition[e] = above.m_afPosition[e];
                    corner.m_afDisplacement[e] = above.m_afDisplacement[e];
                }
                corner.m_afBaseTexCoord[1] = above.m_afBaseTexCoord[1];
                corner.m_afDetailTexCoord[1] = fTopDetailV;
                corner.m_fBlendWeight = 1.0f;
                corner.m_afWindPair[0] = afFirstWindPair[0];
                corner.m_afWindPair[1] = afFirstWindPair[1];
            }
            else
            {
                const size_t b = aBase[k - 2];
                const SubDivPoint& point = m_vecBaseRing[b];
                PointPosition(point).Store(corner.m_afPosition);
                const ZelVector3 vDisplacement =
                    b < m_vecBaseRingDisplacement.size() ? m_vecBaseRingDisplacement[b] : ZelVector3();
                vDisplacement.Store(corner.m_afDisplacement);
                corner.m_afBaseTexCoord[1] = m_fJunctionBaseV;
                corner.m_afDetailTexCoord[1] = m_fJunctionDetailV;
                corner.m_fBlendWeight = 0.0f;
                WindPairOf(point.m_afValues + SubDivPoint::kWind, corner.m_afWindPair);
            }
        }
        // The parent-side corners blend into the parent's texture where it
        // lies; the branch-side ones are pulled towards its mean.
        const float* afI = &parentUv[2 * i];
        const float* afNext = &parentUv[2 * next];
        for (int e = 0; e < 2; ++e)
        {
            patch.m_aCorners[2].m_afBlendTexCoord[e] = afI[e];
            patch.m_aCorners[3].m_afBlendTexCoord[e] = afNext[e];
            patch.m_aCorners[1].m_afBlendTexCoord[e] = afI[e] + (afMean[e] - afI[e]) * fPull;
            patch.m_aCorners[0].m_afBlendTexCoord[e] = afNext[e] + (afMean[e] - afNext[e]) * fPull;
        }
        patch.m_pNode = this;
        patch.m_iSurface = 0;
        patch.m_bActive = 1;
        patch.m_bBody = 0;
    }

    SmoothJunction();

    // The parent-side U runs with the arc length around the base ring.
    if (fPerimeter > 0.0f)
    {
        const float u0 = m_vecPatches[0].m_aCorners[2].m_afBaseTexCoord[0];
        const float u1 = m_vecPatches[J - 1].m_aCorners[3].m_afBaseTexCoord[0];
        for (size_t i = 0; i < J; ++i)
        {
            if (i > 0)
                m_vecPatches[i].m_aCorners[2].m_afBaseTexCoord[0] = u0 + arc[i] / fPerimeter * (u1 - u0);
            if (i + 1 < J)
                m_vecPatches[i].m_aCorners[3].m_afBaseTexCoord[0] = u0 + arc[i + 1] / fPerimeter * (u1 - u0);
        }
    }
}

void CSubDivNode::UnwrapBaseRingTexCoords(std::vector<float>& coordinates, float fPeriod, float afMean[2]) const
{
    afMean[0] = 0.0f;
    afMean[1] = 0.0f;
    float fShift = 0.0f;
    coordinates.reserve(coordinates.size() + 2 * m_vecBaseRing.size());
    for (size_t j = 0; j < m_vecBaseRing.size(); ++j)
    {
        const float* v = m_vecBaseRing[j].m_afValues;
        const float u = v[SubDivPoint::kBaseTexCoord];
        if (j > 0)
        {
            const float fPrevious = m_vecBaseRing[j - 1].m_afValues[SubDivPoint::kBaseTexCoord];
            if (std::fabs(u - fPrevious) > fPeriod * 0.5f)
                fShift += fPrevious <= u ? -fPeriod : fPeriod;
        }
        coordinates.push_back(u + fShift);
        coordinates.push_back(v[SubDivPoint::kBaseTexCoord + 1]);
        afMean[0] += u + fShift;
        afMean[1] += v[SubDivPoint::kBaseTexCoord + 1];
    }
    if (!m_vecBaseRing.empty())
    {
        afMean[0] /= static_cast<float>(m_vecBaseRing.size());
        afMean[1] /= static_cast<float>(m_vecBaseRing.size());
    }
}

void CSubDivNode::SmoothJunction()
{
    const size_t J = m_vecBaseRing.size();
    if (J == 0 || m_vecPatches.size() < 2 * J)
        return;

    // Where every ring-0 vertex should move: midway between the base ring
    // and ring 1.
    std::vector<ZelVector3> mid(J);
    ZelVector3 vCentre;
    for (size_t i = 0; i < J; ++i)
    {
        mid[i] = (PointPosition(m_vecBaseRing[i]) + CornerPosition(m_vecPatches[J + i].m_aCorners[1])) * 0.5f;
        vCentre += mid[i];
    }
    vCentre = vCentre / static_cast<float>(J);
    std::vector<float> weights(J);
    float fMin = 0.0f;
    float fMax = 0.0f;
    for (size_t i = 0; i < J; ++i)
    {
        weights[i] = Distance(vCentre, mid[i]);
        fMin = i == 0 ? weights[i] : std::min(fMin, weights[i]);
        fMax = i == 0 ? weights[i] : std::max(fMax, weights[i]);
    }
    if (!(fMax - fMin > 0.0f))
        return;
    // Points far from the average distance are smoothed strongly.
    const float fMid = (fMin + fMax) * 0.5f;
    for (float& w : weights)
        w = std::fabs(w - fMid) / fMid;
    std::vector<ZelVector3> previous(J);
    for (int nPass = 0; nPass < kJunctionSmoothingPasses; ++nPass)
    {
        previous = mid;
        for (size_t i = 0; i < J; ++i)
        {
            const ZelVector3& vBefore = previous[(i + J - 1) % J];
            const ZelVector3& vAfter = previous[(i + 1) % J];
            mid[i] = previous[i] + ((vBefore + vAfter) * 0.5f - previous[i]) * weights[i];
        }
    }

    // Every copy of a ring-0 vertex moves by the auxiliary offset; its base
    // V follows its new place between the base ring and the old ring 0.
    for (size_t i = 0; i < J; ++i)
    {
        const size_t nx = (i + 1) % J;
        SkinPatch& junction = m_vecPatches[i];
        SkinPatch& body = m_vecPatches[J + i];

        const ZelVector3 P1 = CornerPosition(junction.m_aCorners[1]);
        const ZelVector3 P2 = CornerPosition(junction.m_aCorners[2]);
        float s1 = Distance(P2, mid[i]);
        float s2 = Distance(P1, mid[i]);
        float f = s1 + s2 > 0.0f ? s1 / (s1 + s2) : 1.0f;
        const float T1 = junction.m_aCorners[1].m_afBaseTexCoord[1];
        const float T2 = junction.m_aCorners[2].m_afBaseTexCoord[1];
        const float v1 = T2 + (T1 - T2) * f;
        AddAuxOffset(junction.m_aCorners[1], mid[i] - P1);
        junction.m_aCorners[1].m_afBaseTexCoord[1] = v1;
        AddAuxOffset(body.m_aCorners[2], mid[i] - CornerPosition(body.m_aCorners[2]));
        body.m_aCorners[2].m_afBaseTexCoord[1] = v1;

        const ZelVector3 P0 = CornerPosition(junction.m_aCorners[0]);
        const ZelVector3 P3 = CornerPosition(junction.m_aCorners[3]);
        s1 = Distance(P3, mid[nx]);
        s2 = Distance(P0, mid[nx]);
        if (s1 + s2 > 0.0f)
            f = s1 / (s1 + s2);
        const float T0 = junction.m_aCorners[0].m_afBaseTexCoord[1];
        const float T3 = junction.m_aCorners[3].m_afBaseTexCoord[1];
        const float v0 = T3 + (T0 - T3) * f;
        AddAuxOffset(junction.m_aCorners[0], mid[nx] - P0);
        junction.m_aCorners[0].m_afBaseTexCoord[1] = v0;
        AddAuxOffset(body.m_aCorners[3], mid[nx] - CornerPosition(body.m_aCorners[3]));
        body.m_aCorners[3].m_afBaseTexCoord[1] = v0;
    }
}

void CSubDivNode::FlipDetailV()
{
    if (m_vecSpine.empty())
        return;
    const size_t K = static_cast<size_t>(std::max(m_vecSpine[0].m_nRingVertexCount, 0));
    if (K == 0)
        return;
    TexCoordSettings detail;
    GetDetailTexCoordSettings(detail);
    // A spine without length has no path to measure along.
    const float fScale = detail.vAbsolute ? (m_fSpineLength > 0.0f ? detail.vTile / m_fSpineLength : 0.0f)
                                          : detail.vTile * kVPerLength;
    const float fTop = 1.0f + detail.vOffset;
    std::vector<float> left(K, 0.0f);
    std::vector<float> right(K, 0.0f);
    for (int64_t r = m_nInnerLipRowPatch; r >= 0; r -= static_cast<int64_t>(K))
    {
        for (size_t c = 0; c < K; ++c)
        {
            const size_t nPatch = static_cast<size_t>(r) + c;
            if (nPatch >= m_vecPatches.size())
                continue;
            SkinPatchCorner* aCorners = m_vecPatches[nPatch].m_aCorners;
            aCorners[1].m_afDetailTexCoord[1] = fTop - fScale * left[c];
            aCorners[0].m_afDetailTexCoord[1] = fTop - fScale * right[c];
            left[c] += Distance(CornerPosition(aCorners[1]), CornerPosition(aCorners[2]));
            right[c] += Distance(CornerPosition(aCorners[0]), CornerPosition(aCorners[3]));
            aCorners[2].m_afDetailTexCoord[1] = fTop - fScale * left[c];
            aCorners[3].m_afDetailTexCoord[1] = fTop - fScale * right[c];
            for (int k = 0; k < 4; ++k)
                aCorners[k].m_afDetailTexCoord[1] = detail.ClampedV(aCorners[k].m_afDetailTexCoord[1]);
        }
    }
}
