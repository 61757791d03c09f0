// Welding of a branch into its parent's surface: the base ring is cast onto
// the parent along the spokes from a ring further up, the rings between the
// base and that weld ring are bent into a flare, the parent's texture
// coordinates are pulled up the branch as its blend set, and spine points
// left inside the parent are dropped or re-centred.

#include "nodes/spine/SpineNode.h"

#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpinePart.h"
#include "meshing/TexCoordSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

// The length is a template argument, so both arrays must hold at least N floats; nothing checks
// this.
template <int N>
void CopyFloats(const float* pFrom, float* pTo)
{
    std::copy(pFrom, pFrom + N, pTo);
}

// Shifts the low half of values that reach both ends of their span by one
// span; answers whether they reached both ends.
template <typename ValueOf, typename SpanOf>
bool UnwrapSeam(int32_t n, ValueOf value, SpanOf span)
{
    // A value within 15% of its own span's low end and another within 15% of the high end count as
    // a seam crossing. With a span of 0 to 1, values 0.05 and 0.95 answer true, 0.2 and 0.95
    // false. Nothing is changed here: the caller runs ShiftLowHalf on a true answer. An empty ring
    // answers false.
    bool bLow = false;
    bool bHigh = false;
    for (int32_t i = 0; i < n; ++i)
    {
        const float* pSpan = span(i);
        const float fWidth = pSpan[1] - pSpan[0];
        bLow = bLow || value(i) < pSpan[0] + 0.15f * fWidth;
        bHigh = bHigh || value(i) > pSpan[0] + 0.85f * fWidth;
    }
    return bLow && bHigh;
}

// Moves values below the middle of their span up by one span width, writing through the reference
// that value(i) returns. With a span of 0 to 1, 0.05 becomes 1.05 while 0.95 stays, so the ring's
// coordinates lie close together again. The results may exceed the span.
template <typename ValueOf, typename SpanOf>
void ShiftLowHalf(int32_t n, ValueOf value, SpanOf span)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const float* pSpan = span(i);
        const float fWidth = pSpan[1] - pSpan[0];
        if (value(i) < pSpan[0] + 0.5f * fWidth)
            value(i) += fWidth;
    }
}

// Running minimum and maximum. The first value taken replaces the initial zeros, so a range over
// 0.6 and 0.8 has its middle at 0.7; with nothing taken the middle is 0.
struct Range
{
    float m_fLow = 0.0f;
    float m_fHigh = 0.0f;
    bool m_bSet = false;
    void Take(float f)
    {
        m_fLow = m_bSet ? std::min(m_fLow, f) : f;
        m_fHigh = m_bSet ? std::max(m_fHigh, f) : f;
        m_bSet = true;
    }
    float Middle() const { return 0.5f * (m_fLow + m_fHigh); }
};
} // namespace

// Both styles run through WeldPart. The growth-friendly one tries just the ring at m_nWeldSamples,
// which must not be ring 0, and bends the flare by another profile curve.
void CSpineNode::WeldBranch(SpineLod& lod, float h)
{
    if (RecordOption(kWeldingStyle) >= 1)
    {
        WeldBranchGrowthFriendly(lod, h);
        return;
    }
    WeldPart(lod, h, false);
}

void CSpineNode::WeldBranchGrowthFriendly(SpineLod& lod, float h)
{
    WeldPart(lod, h, true);
}

// Clears the node's welding flag as well as this level's mark. WeldPart calls it before it writes
// to the skin or the spine, so a failed weld leaves the branch's geometry as it was.
void CSpineNode::FailWeld(SpineLod& lod)
{
    SetSpineFlag(kFlagWelding, false);
    lod.m_bWelded = false;
}

// Works in an order that later steps rely on: rays go into scratch storage, the base ring is
// overwritten once a whole ring has passed, the flare and the texture pull then interpolate from
// that new base, and spine points are removed last because the earlier steps index the spine by
// ring number. Without a parent it returns and leaves the welded state untouched.
void CSpineNode::WeldPart(SpineLod& lod, float h, bool bGrowthFriendly)
{
    CNode* pParent = GetParentNode();
    if (pParent == nullptr)
        return;
    SpinePart* pPart = lod.m_apParts[0].get();
    if (pPart == nullptr || !pPart->m_pBranchSkin || pPart->m_vSpine.empty())
    {
        FailWeld(lod);
        return;
    }
    std::vector<SpineVertex>& spine = pPart->m_vSpine;
    NodeSkin& skin = *pPart->m_pBranchSkin;
    const int32_t nPoints = static_cast<int32_t>(spine.size());
    const int32_t n = spine[0].m_nRingVertexCount;
    NodeSkinVertex* pBase = skin.GetVertices() + spine[0].m_nFirstRingVertex;
    NodeSkinVertexExtra* pBaseExtras = skin.GetExtras() + spine[0].m_nFirstRingVertex;
    // Position of vertex j around a ring, from 0 to 1 inclusive: five vertices give 0, 0.25, 0.5,
    // 0.75 and 1. Rings with different vertex counts can be matched through it. A single vertex
    // gives 0.
    auto fraction = [](int32_t j, int32_t m) { return m > 1 ? static_cast<float>(j) / static_cast<float>(m - 1) : 0.0f; };

    // The weld ring: the first ring from the weld samples on whose spokes
    // every ray reaches the parent within twice the spoke's length.
    std::vector<NodeSkinVertex> vScratch(static_cast<size_t>(std::max(n, 0)));
    std::vector<NodeSkinVertexExtra> vScratchExtras(vScratch.size());
    int32_t r = lod.m_nWeldSamples;
    if ((bGrowthFriendly && r == 0) || r < 0 || r >= nPoints)
    {
        FailWeld(lod);
        return;
    }
    bool bFirstArm = false;
    bool bSecondArm = false;
    for (;;)
    {
        // Reset for each candidate ring, so hits from a rejected ring don't count towards the fork
        // test.
        bFirstArm = false;
        bSecondArm = false;
        bool bPass = true;
        for (int32_t i = 0; i < n && bPass; ++i)
        {
            NodeSkinVertex S;
            NodeSkinVertexExtra SExtra;
            InterpolateRingVertex(lod, fraction(i, n), r, S, SExtra);
            const ZelVector3 vSpoke = ZelVector3::Load(S.m_afPosition);
            const ZelVector3 vDelta = Position(pBase[i]) - vSpoke;
            const float C = Length(vDelta);
            // A spoke of zero length can't be normalised; the C > 0 test below then rejects the
            // ring before a ray is cast.
            const ZelVector3 vDirection = C > 0.0f ? vDelta / C : vDelta;
            NodeSkinVertex hit;
            NodeSkinVertexExtra hitExtra;
            int nKind = 0;
            // The ray starts on the candidate ring and runs through the base vertex. With a spoke
            // of 0.5, a hit up to 1.0 from the start is accepted, so the surface may lie as far
            // behind the base vertex as the base vertex is from the ring. One miss rejects the
            // whole ring.
            bPass = C > 0.0f && pParent->HitTestSurface(vSpoke, vDirection, h, hit, hitExtra, m_uiSeedId, C,
                                                         m_pWeld.get(), nKind) &&
                    Distance(Position(hit), vSpoke) <= 2.0f * C;
            if (!bPass)
                break;
            NodeSkinVertex& scratch = vScratch[static_cast<size_t>(i)];
            CopyFloats<3>(hit.m_afPosition, scratch.m_afPosition);
            CopyFloats<3>(hit.m_afPosition, scratch.m_afLodPosition);
            // The base vertex keeps its own texture coordinates; the parent's go into the blend
            // set with weight 0, so both are at hand for the blend.
            CopyFloats<2>(pBase[i].m_afTexCoord, scratch.m_afTexCoord);
            CopyFloats<2>(hit.m_afTexCoord, scratch.m_afBlendTexCoord);
            scratch.m_afBlendTexCoord[2] = 0.0f;
            CopyFloats<2>(hit.m_afDetailTexCoord, scratch.m_afBlendDetailTexCoord);
            CopyFloats<3>(hit.m_afNormal, scratch.m_afNormal);
            CopyFloats<3>(hit.m_afBinormal, scratch.m_afBinormal);
            CopyFloats<3>(hit.m_afTangent, scratch.m_afTangent);
            CopyFloats<2>(hit.m_afWindNonBranch, scratch.m_afWindNonBranch);
            scratch.m_fWindNonBranchZ = hit.m_fWindNonBranchZ;
            NodeSkinVertexExtra& scratchExtra = vScratchExtras[static_cast<size_t>(i)];
            CopyFloats<2>(hitExtra.m_afDetailSource, scratchExtra.m_afDetailSource);
            CopyFloats<4>(hitExtra.m_afAmbientOcclusion, scratchExtra.m_afAmbientOcclusion);
            CopyFloats<2>(hitExtra.m_afBaseUSpan, scratchExtra.m_afBaseUSpan);
            CopyFloats<2>(hitExtra.m_afDetailUSpan, scratchExtra.m_afDetailUSpan);
            bFirstArm = bFirstArm || nKind == 1;
            bSecondArm = bSecondArm || nKind == 2;
        }
        if (bPass)
            break;
        // The search moves one ring up after a failure, unless the failed ring already lies beyond
        // twice the weld distance. With a weld distance of 1.5, a failure at 2.9 still lets the
        // next ring be tried, one at 3.2 ends the weld.
        if (bGrowthFriendly || spine[static_cast<size_t>(r)].m_fDistance > 2.0f * m_fWeldDistance || r + 1 >= nPoints)
        {
            FailWeld(lod);
            return;
        }
        ++r;
    }
    const int32_t w = r;

    // Blend permission: not across a parent's fork, nor onto another material.
    bool bNoBlend = bFirstArm && bSecondArm;
    TexCoordSettings parentSettings;
    // These defaults stand when the parent is not a spine node: no clamping, and a window of 0 to
    // 1.
    parentSettings.uClamp = false;
    parentSettings.vClamp = false;
    parentSettings.vAbsolute = false;
    parentSettings.clampLeft = 0.0f;
    parentSettings.clampRight = 1.0f;
    parentSettings.clampBottom = 0.0f;
    parentSettings.clampTop = 1.0f;
    const CSpineNode* pSpineParent = dynamic_cast<const CSpineNode*>(pParent);
    if (pSpineParent != nullptr)
    {
        pSpineParent->GatherDetailLayerSettings(parentSettings);
        bNoBlend = bNoBlend || pSpineParent->m_nBranchMaterial != m_nBranchMaterial;
    }
    const bool bClampU = parentSettings.uClamp;
    const bool bClampV = parentSettings.vClamp;
    // The absolute setting counts just together with V clamping.
    const bool bVAbsolute = bClampV && parentSettings.vAbsolute;

    // The base ring lands on the parent.
    for (int32_t i = 0; i < n; ++i)
    {
        const NodeSkinVertex& scratch = vScratch[static_cast<size_t>(i)];
        const NodeSkinVertexExtra& scratchExtra = vScratchExtras[static_cast<size_t>(i)];
        NodeSkinVertex& vertex = pBase[i];
        NodeSkinVertexExtra& extra = pBaseExtras[i];
        CopyFloats<3>(scratch.m_afPosition, vertex.m_afPosition);
        CopyFloats<3>(scratch.m_afLodPosition, vertex.m_afLodPosition);
        CopyFloats<2>(scratch.m_afTexCoord, vertex.m_afTexCoord);
        CopyFloats<3>(scratch.m_afBlendTexCoord, vertex.m_afBlendTexCoord);
        CopyFloats<2>(scratch.m_afBlendDetailTexCoord, vertex.m_afBlendDetailTexCoord);
        CopyFloats<3>(scratch.m_afNormal, vertex.m_afNormal);
        CopyFloats<3>(scratch.m_afBinormal, vertex.m_afBinormal);
        CopyFloats<3>(scratch.m_afTangent, vertex.m_afTangent);
        CopyFloats<2>(scratch.m_afWindNonBranch, vertex.m_afWindNonBranch);
        vertex.m_fWindNonBranchZ = scratch.m_fWindNonBranchZ;
        CopyFloats<2>(scratchExtra.m_afDetailSource, extra.m_afDetailSource);
        CopyFloats<4>(scratchExtra.m_afAmbientOcclusion, extra.m_afAmbientOcclusion);
        CopyFloats<2>(scratchExtra.m_afBaseUSpan, extra.m_afBaseUSpan);
        CopyFloats<2>(scratchExtra.m_afDetailUSpan, extra.m_afDetailUSpan);
        // With absolute V the hit's detail V replaces the source V, so the pull and the final
        // detail coordinates start from it.
        if (bVAbsolute)
            extra.m_afDetailSource[1] = vertex.m_afBlendDetailTexCoord[1];
        m_computeBounds.GrowToContain(Position(vertex));
    }

    // A base ring across the parent's texture seam is unwrapped.
    auto blendU = [pBase](int32_t i) -> float& { return pBase[i].m_afBlendTexCoord[0]; };
    auto baseSpan = [pBaseExtras](int32_t i) { return static_cast<const float*>(pBaseExtras[i].m_afBaseUSpan); };
    if (UnwrapSeam(n, blendU, baseSpan))
        ShiftLowHalf(n, blendU, baseSpan);
    auto detailU = [pBaseExtras](int32_t i) -> float& { return pBaseExtras[i].m_afDetailSource[0]; };
    auto detailSpan = [pBaseExtras](int32_t i) { return static_cast<const float*>(pBaseExtras[i].m_afDetailUSpan); };
    if (UnwrapSeam(n, detailU, detailSpan))
    {
        // Shifted U values would run out of a clamped window, so a branch whose material has a
        // detail layer gives up the automatic blend here. Without a model or asset library the
        // permission stays as it was.
        if (bClampU && pSpineParent != nullptr)
        {
            const CNodeTreeModel* pModel = GetTreeModel();
            const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
            bNoBlend = bNoBlend || (pAssets != nullptr && pAssets->MaterialHasDetailLayer(m_nBranchMaterial));
        }
        ShiftLowHalf(n, detailU, detailSpan);
    }

    // The base ring's centre in position and in both blend sets.
    ZelBox centreBox;
    // Taken after the unwrapping: U values 0.95 and 1.05 have their middle at 1.0, whereas 0.95
    // and 0.05 would have given 0.5, the far side of the texture.
    Range aRanges[4];
    for (int32_t i = 0; i < n; ++i)
    {
        centreBox.GrowToContain(Position(pBase[i]));
        aRanges[0].Take(pBase[i].m_afBlendTexCoord[0]);
        aRanges[1].Take(pBase[i].m_afBlendTexCoord[1]);
        aRanges[2].Take(pBaseExtras[i].m_afDetailSource[0]);
        aRanges[3].Take(pBaseExtras[i].m_afDetailSource[1]);
    }
    // The middle of the bounding box, not the mean of the vertices, so uneven spacing around the
    // ring doesn't pull it to one side.
    const ZelVector3 Q = n > 0 ? (centreBox.m_vMin + centreBox.m_vMax) * 0.5f : ZelVector3();

    // The flare between the base and the weld ring.
    const int nCurve = bGrowthFriendly ? kWeldingRatio : kWeldingDistance;
    const ZelVector3 vDirection = -ZelVector3::Load(spine[static_cast<size_t>(w)].m_mFrame.m_af + 6);
    const float fDirection = Dot(vDirection, vDirection);
    // Rings 0 and w stay where they are and serve as the fixed ends, so each flared ring is
    // computed from unflared input.
    for (int32_t k = 1; k < w; ++k)
    {
        // Progress goes by ring index, not by distance: with w = 4 the first ring has f = 0.25.
        const float f = static_cast<float>(k) / static_cast<float>(w);
        const float c = RecordProfile(nCurve, f);
        const SpineVertex& point = spine[static_cast<size_t>(k)];
        for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
        {
            const float t = fraction(j, point.m_nRingVertexCount);
            NodeSkinVertex A;
            NodeSkinVertex W;
            NodeSkinVertexExtra scratchExtra;
            InterpolateRingVertex(lod, t, 0, A, scratchExtra);
            InterpolateRingVertex(lod, t, w, W, scratchExtra);
            const ZelVector3 vA = Position(A);
            const ZelVector3 vW = Position(W);
            const ZelVector3 L = vA + (vW - vA) * f;
            // L lies on the straight line from base to weld ring; X is L projected onto the line
            // through the weld vertex along that ring's axis. The profile value c blends between
            // them: 0 continues the branch straight down, 1 gives a plain cone. With vA (2,0,0),
            // vW (1,0,4), axis z and f = 0.25, L is (1.75,0,1) and X is (1,0,1), so c = 0.5 gives
            // (1.375,0,1). The axis's sign and length cancel out; a zero axis falls back to vW.
            const ZelVector3 X = fDirection > 0.0f ? vW + vDirection * (Dot(L - vW, vDirection) / fDirection) : vW;
            const ZelVector3 vFlared = X + (L - X) * c;
            NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
            vFlared.Store(vertex.m_afPosition);
            vFlared.Store(vertex.m_afLodPosition);
        }
    }

    // The parent's texture is pulled up the branch.
    if (!bNoBlend)
    {
        const float fPull = RecordFloat(kWeldingTexturePull);
        const float fOffset = RecordFloat(kWeldingBlendOffset);
        // Runs over the whole spine, not just the flare, and after it, because the distances below
        // use the flared positions. Ring 0 is left out since it is the source.
        for (int32_t k = 1; k < nPoints; ++k)
        {
            const SpineVertex& point = spine[static_cast<size_t>(k)];
            for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
            {
                NodeSkinVertex A;
                NodeSkinVertexExtra AExtra;
                InterpolateRingVertex(lod, fraction(j, point.m_nRingVertexCount), 0, A, AExtra);
                NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
                NodeSkinVertexExtra& extra = skin.GetExtras()[point.m_nFirstRingVertex + j];
                const float e = Distance(Position(A), Q);
                const float g = Distance(Position(vertex), Position(A));
                // K is the distance from the base vertex, relative to that vertex's distance from
                // the ring's centre, reduced by the pull. With g = 1, e = 2 and a pull of 0.5, K
                // is 0.25 and the coordinates move a quarter of the way to the middle. K has no
                // upper limit, so far up the branch they run past it. A base vertex at the centre
                // gives 0.
                const float K = e > 0.0f ? g * (1.0f - fPull) / e : 0.0f;
                for (int m = 0; m < 2; ++m)
                {
                    vertex.m_afBlendTexCoord[m] =
                        A.m_afBlendTexCoord[m] + (aRanges[m].Middle() - A.m_afBlendTexCoord[m]) * K;
                    extra.m_afDetailSource[m] =
                        AExtra.m_afDetailSource[m] + (aRanges[2 + m].Middle() - AExtra.m_afDetailSource[m]) * K;
                }
                // The weight rises from 0 at the base; 1 is the value used for unblended vertices.
                // With no offset it gets there at K = 0.4, and K = 0.25 gives 0.625.
                vertex.m_afBlendTexCoord[2] = K * 2.5f * (1.0f - fOffset);
            }
        }
    }

    // Blending on: the detail blend set from the side records, clamped to the
    // parent's window; off: unblended.
    const int32_t nStyle = RecordOption(kWeldingBlendStyle);
    // Style 1 blends even where bNoBlend is set, though the pull above was skipped then. Style 0
    // decides by the parent and the permission; other values turn blending off.
    const bool bBlend = nStyle == 1 || (nStyle == 0 && pSpineParent != nullptr && !bNoBlend);
    for (const SpineVertex& point : spine)
    {
        for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
        {
            NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
            const NodeSkinVertexExtra& extra = skin.GetExtras()[point.m_nFirstRingVertex + j];
            if (!bBlend)
            {
                vertex.m_afBlendTexCoord[2] = 1.0f;
                continue;
            }
            float u = extra.m_afDetailSource[0];
            float v = extra.m_afDetailSource[1];
            if (bClampU)
                u = std::min(std::max(u, parentSettings.clampLeft), parentSettings.clampRight);
            // Absolute V is passed on without clamping.
            if (bClampV && !bVAbsolute)
                v = std::min(std::max(v, parentSettings.clampBottom), parentSettings.clampTop);
            vertex.m_afBlendDetailTexCoord[0] = u;
            vertex.m_afBlendDetailTexCoord[1] = v;
        }
    }

    // Spine points inside the parent go (past the first s) or are re-centred.
    const int32_t s = RecordInt(kSegmentsWeld);
    // The index stays put after a removal because the next point moves into its place. The last
    // remaining spine point is never visited, so the spine can't become empty.
    for (int32_t i = 0; i < w && i + 1 < static_cast<int32_t>(spine.size());)
    {
        SpineVertex& point = spine[static_cast<size_t>(i)];
        // The first point always stays, and a negative m_fParentRadiusAux turns removal off. The
        // test reads the point's distance before it is recomputed below.
        if (i > 0 && m_fParentRadiusAux >= 0.0f && m_fParentRadiusAux > point.m_fDistance && i >= s)
        {
            // Keeps the frond indices on the same points after the removal: a start of 5 becomes 4
            // when point 2 goes. -1 means unset and must stay so.
            if (pPart->m_nFrondStart != -1 && pPart->m_nFrondStart >= i)
                --pPart->m_nFrondStart;
            if (pPart->m_nFrondEnd != -1 && pPart->m_nFrondEnd >= i)
                --pPart->m_nFrondEnd;
            // The vertices are reset, not removed, as the other rings address the skin by fixed
            // offsets. This has to come before the erase, after which the reference no longer
            // denotes this point.
            for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
                skin.GetVertices()[point.m_nFirstRingVertex + j] = NodeSkinVertex();
            spine.erase(spine.begin() + i);
            continue;
        }
        // Leaves out the last vertex, which sits at fraction 1 where the ring closes and would
        // weigh the seam twice in the mean.
        const int32_t nRing = point.m_nRingVertexCount - 1;
        if (nRing > 0)
        {
            ZelVector3 vSum;
            for (int32_t j = 0; j < nRing; ++j)
                vSum = vSum + Position(skin.GetVertices()[point.m_nFirstRingVertex + j]);
            point.m_vPosition = vSum / static_cast<float>(nRing);
        }
        // Distance and percent follow the new centre, measured in a straight line from the node's
        // position, not along the spine.
        point.m_fDistance = Distance(m_vecPosition, point.m_vPosition);
        point.m_fPercent = m_fSpineLength != 0.0f ? point.m_fDistance / m_fSpineLength : 0.0f;
        ++i;
    }
    lod.m_bWelded = (m_uSpineFlags & kFlagWelding) != 0;
}
