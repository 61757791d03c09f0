// The branch surface's rings: how many vertices each spine point's ring has,
// the radius there, the ring vertices themselves (flared on the spine); and
// the surface frames of every ring vertex once the texture step has moved
// them.

#include "meshing/spine/BranchRings.h"
#include "meshing/spine/TruncateCount.h"

#include "ZelBox.h"
#include "meshing/FlareProfile.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

// The vertex count every ring of the part gets before the fork rules: the
// base radial count of the root radius, scaled per level.
int32_t CountDetail(const SpineMeshSettings& settings, const BranchRingInput& input)
{
    float fBase = 0.0f;
    // These styles take the count straight from the setting; the extra one is the doubled seam
    // vertex. With 7 segments the base is 8, and a level curve of 0.5 brings it to 4.
    if (settings.m_nSegmentsStyle == 1 || settings.m_nSegmentsStyle == 3)
        fBase = static_cast<float>(settings.m_nRadialSegments + 1);
    else
    {
        const float fSize = input.m_fSizeScalar;
        // Growing with the square root makes a root four times as thick get twice the vertices:
        // growth radius 4, size 1 and 3 segments give 3 * 2 * 2 = 12. The fully grown radius is
        // used, so the count does not change while a branch grows. A zero size gives 0 here and
        // ends at the floor of 4.
        const float fRoot = fSize != 0.0f ? std::sqrt(input.m_fGrowthRadius / fSize) : 0.0f;
        fBase = static_cast<float>(TruncateCount(settings.m_fRadialSegments * fRoot * 2.0f));
    }
    const float fRadial = static_cast<float>(TruncateCount(fBase * settings.m_lodRadialSegments.At(input.m_fLevel)));
    const int32_t nDetail =
        TruncateCount(settings.m_lodSegmentMultiplier.At(input.m_fLevel) * (fRadial * settings.m_fSegmentsMultiplier));
    return std::max(nDetail, 4);
}

void ClearRings(std::vector<SpineVertex>& spine, NodeSkin& skin)
{
    // Zero counts are what the later steps go by: the texture step skips such points and the
    // normal loop runs zero times, so neither touches the emptied skin.
    for (SpineVertex& point : spine)
    {
        point.m_nFirstRingVertex = 0;
        point.m_nRingVertexCount = 0;
        point.FreeRingData();
    }
    skin.ResizeVertices(0);
}
} // namespace

bool BranchRings::Build(const SpineMeshSettings& settings, const BranchRingInput& input,
                        const std::vector<SkinFlare>& flares, std::vector<SpineVertex>& spine, NodeSkin& skin,
                        ZelBox& bounds)
{
    // Work runs in two passes. The first fixes counts and offsets so the skin can be sized once;
    // the second writes the vertices into it.
    const int32_t nDetail = CountDetail(settings, input);
    const int nPart = input.m_nPart;
    const bool bForked = input.m_bForked;

    // Ring counts and the vertex block. The total is counted wide: ring
    // counts of a huge segment setting overflow 32 bits.
    int64_t nVertices = 0;
    for (size_t i = 0; i < spine.size(); ++i)
    {
        SpineVertex& point = spine[i];
        int32_t n = 0;
        if (settings.m_bQuads)
            n = std::max(nDetail + (nDetail % 2 == 0 ? 1 : 0), 5);
        else
            n = std::max(
                TruncateCount(static_cast<float>(nDetail - 4) * settings.m_radialSegments.At(point.m_fPercent) + 4.0f),
                4);
        // The spine's rings are odd so that its end ring splits evenly between the forks.
        if (bForked && nPart == 0 && n % 2 == 0)
            ++n;
        else if (bForked && nPart > 0 && i < 2)
            n = input.m_nForkRingCount;
        // Without quads the curve acts on what lies above 4: a detail of 12 at curve value 0.5
        // gives 8 * 0.5 + 4 = 8, which a forked spine raises to 9, or 8 segments with 4 for each
        // fork. With quads an even detail goes up by one, so 6 becomes 7.
        point.m_nRingVertexCount = n;
        // The offset is the running total before this ring is added. Clamping keeps the narrowing
        // defined for a total that is already too large; the check after the loop then rejects the
        // build.
        point.m_nFirstRingVertex = static_cast<int32_t>(std::min<int64_t>(nVertices, INT32_MAX));
        nVertices += n;
    }
    // Reserves one more ring of the last point's size behind the rings. No point's offset refers
    // to it.
    if (!spine.empty() && settings.m_bCap)
        nVertices += spine.back().m_nRingVertexCount;
    // The range test comes first, so ResizeVertices is called with a total that fits the cast.
    if (nVertices > INT32_MAX || !skin.ResizeVertices(static_cast<uint32_t>(nVertices)))
    {
        ClearRings(spine, skin);
        return false;
    }
    // Taken after the resize, because the ring offsets are valid for the new vertex count.
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();

    // The roll turns the seam in degrees about the spine.
    const float fRoll = settings.m_fBranchRoll * 180.0f * 0.0174532925199432958f;
    const bool bGrowth = input.m_bGrowth;
    float fForkScale = 1.0f;
    if (bForked && nPart > 0)
    {
        // Parts 1 and 2 map to entries 0 and 1. A scale of 0.8 with jitter 0.1 and side scale 0.5
        // gives 0.45; the clamp to 0..1 keeps a fork from becoming thicker than its own profile.
        const float fSide = settings.m_afForkSideRadiusScale[nPart - 1];
        fForkScale = std::min(std::max((settings.m_fForkRadiusScale + input.m_fForkRadiusJitter) * fSide, 0.0f), 1.0f);
    }
    for (SpineVertex& point : spine)
    {
        if (bGrowth)
        {
            // While growing, the radius profile is squeezed onto the grown length, so its tip end
            // travels with the growth front: distance 2 of a grown length of 4 reads the curve at
            // 0.5. The full radius reads the same curve at the point's own percentage.
            const float m = input.m_fGrownLength > 0.0f ? point.m_fDistance / input.m_fGrownLength : 0.0f;
            point.m_fRadius = std::max(settings.m_branchRadius.At(m) * input.m_fStartRadius, 0.0f);
            point.m_fFullRadius = std::max(settings.m_branchRadius.At(point.m_fPercent) * input.m_fGrowthRadius, 0.0f);
        }
        else
        {
            point.m_fRadius = std::max(settings.m_branchRadius.At(point.m_fPercent) * input.m_fStartRadius, 0.0f);
            point.m_fFullRadius = point.m_fRadius;
        }
        // A point exactly at the origin gets a small minimum radius, so that a profile value of 0
        // does not collapse its ring there. The minimum scales with the spine length: length 10
        // gives 0.001.
        if (point.m_vPosition == ZelVector3())
        {
            point.m_fRadius = std::max(point.m_fRadius, 1e-4f * input.m_fSpineLength);
            point.m_fFullRadius = std::max(point.m_fFullRadius, 1e-4f * input.m_fSpineLength);
        }

        // A copy, so the roll turns the ring vertices but leaves the point's stored frame as it
        // was for the later steps that read it.
        ZelMatrix3 frame = point.m_mFrame;
        if (!bForked && fRoll != 0.0f)
        {
            // Both old columns are saved first, since the second new column needs the first one
            // unturned. Column 2 stays, so the ring turns within its own plane.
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
            // Dividing by n - 1 puts the last vertex at a full turn, on top of the first: 5
            // vertices sit at 0, 90, 180, 270 and 360 degrees.
            const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(n - 1);
            const ZelVector3 vDirection = std::cos(a) * vRow0 + std::sin(a) * vRow1;
            float r = point.m_fRadius;
            if (!flares.empty())
            {
                float fFlare = 0.0f;
                for (const SkinFlare& flare : flares)
                    fFlare += EvaluateScaledCurveProperty(*settings.m_pConsole, flare, a, point.m_fDistance,
                                                          settings.m_pFlareAcross, settings.m_pFlareAlong, 0.0f, 0.0f);
                // The flares add up before they scale the radius, so their order does not matter:
                // 0.2 and 0.1 together give 1.3 times the radius.
                r *= 1.0f + fFlare;
            }
            NodeSkinVertex& vertex = pVertices[point.m_nFirstRingVertex + j];
            NodeSkinVertexExtra& extra = pExtras[point.m_nFirstRingVertex + j];
            vertex = NodeSkinVertex();
            extra = NodeSkinVertexExtra();
            const ZelVector3 vPosition = r * std::cos(a) * vRow0 + r * std::sin(a) * vRow1 + point.m_vPosition;
            vPosition.Store(vertex.m_afPosition);
            // The direction without radius or flare. BuildNormals falls back on it where the
            // surface has no usable normal.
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
            bounds.GrowToContain(vPosition);
        }
    }
    return true;
}

void BranchRings::BuildNormals(const SpineMeshSettings& settings, std::vector<SpineVertex>& spine, NodeSkin& skin)
{
    NodeSkinVertex* pVertices = skin.GetVertices();
    // The blend below rises from this offset at the start to 1 at the end, then is scaled by the
    // curve. A reduction of 0.75 gives an offset of 0.25, so t = 0.5 blends at 0.625 before the
    // curve. At 1 the surface normal is used, at 0 the spine direction.
    const float fSeamOffset = 1.0f - settings.m_fLightSeamReduction;
    const size_t nPoints = spine.size();
    for (size_t i = 0; i < nPoints; ++i)
    {
        SpineVertex& point = spine[i];
        // At either end the point stands in for its missing neighbour, which makes the differences
        // below one-sided.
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
        const float fBlend = ((1.0f - fSeamOffset) * t + fSeamOffset) * settings.m_lightSeamReduction.At(t);

        const int32_t nNextCount = i + 1 < nPoints ? next.m_nRingVertexCount : 0;
        // Steps over the larger of this and the next ring's count, so a denser next ring is
        // sampled in full. Several steps can then land on one vertex and the last one stays: with
        // 5 and 9 vertices, steps 1 and 2 both write vertex 1.
        const int32_t m = std::max(n, nNextCount);
        const NodeSkinVertex* pNextRing = pVertices + next.m_nFirstRingVertex;
        const NodeSkinVertex* pPreviousRing = pVertices + previous.m_nFirstRingVertex;
        for (int32_t l = 0; l < m; ++l)
        {
            const float f = m > 1 ? static_cast<float>(l) / static_cast<float>(m - 1) : 0.0f;
            const int32_t c = static_cast<int32_t>(std::floor(f * static_cast<float>(n - 1) + 0.5f));
            int32_t nPrev = c - 1;
            int32_t nNext = c + 1;
            // The two seam vertices share one place, so both take the neighbours on either side of
            // it, skipping the duplicate. With 5 vertices these are 3 and 1; equal tangents keep
            // the seam from showing in the shading.
            if (c == 0 || c == n - 1)
            {
                nPrev = n - 2;
                nNext = 1;
            }
            const ZelVector3 vTangent = Position(pRing[nNext]) - Position(pRing[nPrev]);
            const int32_t a =
                static_cast<int32_t>(std::floor(f * static_cast<float>(next.m_nRingVertexCount - 1) + 0.5f));
            const int32_t b =
                static_cast<int32_t>(std::floor(f * static_cast<float>(previous.m_nRingVertexCount - 1) + 0.5f));
            // Rings may differ in count, so the neighbours are matched by their fraction around
            // the ring: a quarter of the way is vertex 2 of 9 and vertex 1 of 5.
            const ZelVector3 vAcross = Position(pNextRing[a]) - Position(pPreviousRing[b]);
            ZelVector3 vSurface = Normalised(Cross(vTangent, vAcross));
            if (vSurface == ZelVector3() && point.HasRingData())
                vSurface = point.m_vRingData[static_cast<size_t>(c)];

            NodeSkinVertex& vertex = pRing[c];
            ZelVector3 vNormal = Normalised(vSpine + (vSurface - vSpine) * fBlend);
            ZelVector3 vRowTangent;
            ZelVector3 vBinormal;
            // Without a tangent there is no basis to build, so the previous point's frame supplies
            // all three vectors. The limit is on the squared length, about 1e-10 in length.
            if (bCollapsed || LengthSquared(vTangent) < 1e-20f)
            {
                vNormal = previous.m_mFrame.Column(1);
                vRowTangent = previous.m_mFrame.Column(0);
                vBinormal = previous.m_mFrame.Column(2);
            }
            else
            {
                // Normalised because the blended normal need not be at right angles to the
                // tangent.
                vBinormal = Normalised(Cross(vNormal, vTangent));
                vRowTangent = Normalised(vTangent);
            }
            vNormal.Store(vertex.m_afNormal);
            vRowTangent.Store(vertex.m_afTangent);
            vBinormal.Store(vertex.m_afBinormal);
        }
        // Freed after this ring's last use; the other rings' normals do not read it.
        point.FreeRingData();
    }
}
