// The weld ring is the first ring whose spokes all reach the parent; the
// base ring lands where they do, so a ring that misses leaves the branch as
// it was.

#include "meshing/spine/BranchWeld.h"

#include "ZelBox.h"
#include "meshing/spine/WeldSurface.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Reads the full-detail position and leaves the LOD position aside, so the distances, box and
// flare here are measured on the mesh as it stands.
ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

// N is the caller's promise that both arrays hold at least N floats; nothing here checks it.
template <int N> void CopyFloats(const float* pFrom, float* pTo)
{
    std::copy(pFrom, pFrom + N, pTo);
}

// Shifts the low half of values that reach both ends of their span by one
// span; answers whether they reached both ends.
template <typename ValueOf, typename SpanOf> bool UnwrapSeam(int32_t n, ValueOf value, SpanOf span)
{
    // This is only the test; the values are moved by ShiftLowHalf. With a span of 0..1, values of
    // 0.1 and 0.9 fall below 0.15 and above 0.85, so the answer is true, while 0.3 and 0.7 give
    // false. Each value is judged against the span of its own vertex.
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

// Run after UnwrapSeam has answered true. In a span of 0..1, 0.1 becomes 1.1 and 0.9 stays, so
// neighbours across the seam lie 0.2 apart instead of 0.8 and later interpolation takes the short
// way round. The value accessor must return a reference, since the shift is written through it.
template <typename ValueOf, typename SpanOf> void ShiftLowHalf(int32_t n, ValueOf value, SpanOf span)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const float* pSpan = span(i);
        const float fWidth = pSpan[1] - pSpan[0];
        if (value(i) < pSpan[0] + 0.5f * fWidth)
            value(i) += fWidth;
    }
}

// The running extremes of one coordinate. Middle is halfway between the extremes, not the mean:
// 0.2, 0.3 and 0.8 give 0.5. With nothing taken it is 0.
struct Range
{
    float m_fLow = 0.0f;
    float m_fHigh = 0.0f;
    bool m_bSet = false;
    void Take(float f)
    {
        // The first value replaces both zeros; without m_bSet a range of 0.4..0.6 would wrongly
        // start at 0.
        m_fLow = m_bSet ? std::min(m_fLow, f) : f;
        m_fHigh = m_bSet ? std::max(m_fHigh, f) : f;
        m_bSet = true;
    }
    float Middle() const { return 0.5f * (m_fLow + m_fHigh); }
};

// The place of vertex j on a ring of m as 0..1, with the last vertex at 1: j = 2 of 5 gives 0.5.
// It lets rings with different vertex counts be matched. A ring of one vertex gives 0 rather than
// dividing by zero.
float Fraction(int32_t j, int32_t m)
{
    return m > 1 ? static_cast<float>(j) / static_cast<float>(m - 1) : 0.0f;
}

// The base ring's stand-ins, filled from the rays of the weld ring.
struct WeldScratch
{
    // extras takes its size from vertices, and members are initialised in the order they are
    // declared, so vertices must stay declared ahead of extras.
    explicit WeldScratch(int32_t n)
        : vertices(static_cast<size_t>(n))
        , extras(vertices.size())
    {
    }

    std::vector<NodeSkinVertex> vertices;
    std::vector<NodeSkinVertexExtra> extras;
    bool bFirstArm = false; // a ray hit the parent's first fork arm
    bool bSecondArm = false;
};

// What the ray hit, onto the base vertex's stand-in (the base's own U/V kept).
void TakeHit(const NodeSkinVertex& hit, const NodeSkinVertexExtra& hitExtra, const NodeSkinVertex& base,
             NodeSkinVertex& scratch, NodeSkinVertexExtra& scratchExtra)
{
    CopyFloats<3>(hit.m_afPosition, scratch.m_afPosition);
    // The LOD position gets the same point, so a landed base vertex does not move between the two.
    CopyFloats<3>(hit.m_afPosition, scratch.m_afLodPosition);
    CopyFloats<2>(base.m_afTexCoord, scratch.m_afTexCoord);
    // The parent's own texture coordinates at the hit become the branch's blend set; the same goes
    // for the detail pair below.
    CopyFloats<2>(hit.m_afTexCoord, scratch.m_afBlendTexCoord);
    // The third blend coordinate starts at 0 on the base ring. PullParentTexture raises it with
    // distance on later rings, and AssignBlendDetail sets it to 1 when blending is off.
    scratch.m_afBlendTexCoord[2] = 0.0f;
    CopyFloats<2>(hit.m_afDetailTexCoord, scratch.m_afBlendDetailTexCoord);
    CopyFloats<3>(hit.m_afNormal, scratch.m_afNormal);
    CopyFloats<3>(hit.m_afBinormal, scratch.m_afBinormal);
    CopyFloats<3>(hit.m_afTangent, scratch.m_afTangent);
    CopyFloats<2>(hit.m_afWindNonBranch, scratch.m_afWindNonBranch);
    scratch.m_fWindNonBranchZ = hit.m_fWindNonBranchZ;
    CopyFloats<2>(hitExtra.m_afDetailSource, scratchExtra.m_afDetailSource);
    CopyFloats<4>(hitExtra.m_afAmbientOcclusion, scratchExtra.m_afAmbientOcclusion);
    CopyFloats<2>(hitExtra.m_afBaseUSpan, scratchExtra.m_afBaseUSpan);
    CopyFloats<2>(hitExtra.m_afDetailUSpan, scratchExtra.m_afDetailUSpan);
}

// Whether every spoke from ring r towards its base vertex reaches the parent
// within twice the spoke's length; the hits go to scratch.
bool SpokesReachParent(const std::vector<SpineVertex>& spine, const NodeSkin& skin, WeldSurface& surface, int32_t r,
                       const NodeSkinVertex* pBase, int32_t n, WeldScratch& scratch)
{
    // The search tries several rings with one scratch, and a ring that failed halfway may have set
    // a flag, so both start afresh. The vertex slots need no reset: a ring that succeeds
    // overwrites all n of them.
    scratch.bFirstArm = false;
    scratch.bSecondArm = false;
    for (int32_t i = 0; i < n; ++i)
    {
        NodeSkinVertex S;
        NodeSkinVertexExtra SExtra;
        // Ring r may have another vertex count than the base, so the spoke starts at the same
        // fraction rather than the same index: vertex 4 of a base of 9 is fraction 0.5, which is
        // vertex 2 on a ring of 5.
        if (!BranchWeld::InterpolateRingVertex(spine, skin, Fraction(i, n), r, S, SExtra))
            return false;
        const ZelVector3 vSpoke = ZelVector3::Load(S.m_afPosition);
        const ZelVector3 vDelta = Position(pBase[i]) - vSpoke;
        const float C = Length(vDelta);
        // A spoke of no length has no direction. The division is skipped here and the C > 0 test
        // below then fails the ring before a ray is cast.
        const ZelVector3 vDirection = C > 0.0f ? vDelta / C : vDelta;
        NodeSkinVertex hit;
        NodeSkinVertexExtra hitExtra;
        int nKind = 0;
        // The limit is measured from the spoke's start, so the hit may lie beyond the base vertex
        // by up to the spoke's own length: with C = 1.5, a hit 3.0 away passes and one 3.1 away
        // fails the whole ring.
        const bool bPass = C > 0.0f && surface.CastRay(vSpoke, vDirection, C, hit, hitExtra, nKind) &&
                           Distance(Position(hit), vSpoke) <= 2.0f * C;
        if (!bPass)
            return false;
        TakeHit(hit, hitExtra, pBase[i], scratch.vertices[static_cast<size_t>(i)],
                scratch.extras[static_cast<size_t>(i)]);
        // The flags gather over all spokes, so that Weld can tell a ring lying on both arms from
        // one that stays on a single arm.
        scratch.bFirstArm = scratch.bFirstArm || nKind == 1;
        scratch.bSecondArm = scratch.bSecondArm || nKind == 2;
    }
    return true;
}

// The weld ring: the first ring from the weld samples on whose spokes every
// ray reaches the parent; -1 when none does close enough.
int32_t FindWeldRing(bool bGrowthFriendly, const BranchWeldInput& input, WeldSurface& surface,
                     const std::vector<SpineVertex>& spine, const NodeSkin& skin, const NodeSkinVertex* pBase,
                     int32_t n, WeldScratch& scratch)
{
    const int32_t nPoints = static_cast<int32_t>(spine.size());
    int32_t r = input.m_nWeldSamples;
    // Ring 0 is the base ring itself and gives no spokes to cast along. The growth friendly weld
    // tries a single ring, so starting there is refused at once; the other search may start at 0
    // and move on.
    if ((bGrowthFriendly && r == 0) || r < 0 || r >= nPoints)
        return -1;
    while (!SpokesReachParent(spine, skin, surface, r, pBase, n, scratch))
    {
        // The distance is checked on the ring that has just failed, so the first ring past the
        // limit is still tried. With a weld distance of 1 and rings at 1.9, 2.3 and 2.6, a miss at
        // 1.9 leads to 2.3, and a miss there ends the search.
        if (bGrowthFriendly || spine[static_cast<size_t>(r)].m_fDistance > 2.0f * input.m_fWeldDistance ||
            r + 1 >= nPoints)
            return -1;
        ++r;
    }
    return r;
}

// The base ring moved onto the parent from its stand-ins.
void LandBaseRing(const WeldScratch& scratch, bool bVAbsolute, NodeSkinVertex* pBase, NodeSkinVertexExtra* pBaseExtras,
                  int32_t n, ZelBox& bounds)
{
    // Runs only after every spoke has hit, which is what keeps a failed weld from leaving a
    // half-moved base ring.
    for (int32_t i = 0; i < n; ++i)
    {
        const NodeSkinVertex& from = scratch.vertices[static_cast<size_t>(i)];
        const NodeSkinVertexExtra& fromExtra = scratch.extras[static_cast<size_t>(i)];
        NodeSkinVertex& vertex = pBase[i];
        NodeSkinVertexExtra& extra = pBaseExtras[i];
        CopyFloats<3>(from.m_afPosition, vertex.m_afPosition);
        CopyFloats<3>(from.m_afLodPosition, vertex.m_afLodPosition);
        CopyFloats<2>(from.m_afTexCoord, vertex.m_afTexCoord);
        CopyFloats<3>(from.m_afBlendTexCoord, vertex.m_afBlendTexCoord);
        CopyFloats<2>(from.m_afBlendDetailTexCoord, vertex.m_afBlendDetailTexCoord);
        CopyFloats<3>(from.m_afNormal, vertex.m_afNormal);
        CopyFloats<3>(from.m_afBinormal, vertex.m_afBinormal);
        CopyFloats<3>(from.m_afTangent, vertex.m_afTangent);
        CopyFloats<2>(from.m_afWindNonBranch, vertex.m_afWindNonBranch);
        vertex.m_fWindNonBranchZ = from.m_fWindNonBranchZ;
        CopyFloats<2>(fromExtra.m_afDetailSource, extra.m_afDetailSource);
        CopyFloats<4>(fromExtra.m_afAmbientOcclusion, extra.m_afAmbientOcclusion);
        CopyFloats<2>(fromExtra.m_afBaseUSpan, extra.m_afBaseUSpan);
        CopyFloats<2>(fromExtra.m_afDetailUSpan, extra.m_afDetailUSpan);
        // With absolute V, the detail source V is replaced by the parent's detail V at the hit.
        // The later steps interpolate from the source record, so this has to be in place before
        // the ring is measured and pulled up.
        if (bVAbsolute)
            extra.m_afDetailSource[1] = vertex.m_afBlendDetailTexCoord[1];
        bounds.GrowToContain(Position(vertex));
    }
}

// A base ring across the parent's texture seam is unwrapped, base and detail
// sets apart; answers whether the detail set was.
bool UnwrapBaseSeams(NodeSkinVertex* pBase, NodeSkinVertexExtra* pBaseExtras, int32_t n)
{
    // The base set lives in the vertex and the detail set in the side record, each with its own
    // span. One set can cross a seam while the other does not, so each is tested and shifted
    // separately.
    auto blendU = [pBase](int32_t i) -> float& { return pBase[i].m_afBlendTexCoord[0]; };
    auto baseSpan = [pBaseExtras](int32_t i) { return static_cast<const float*>(pBaseExtras[i].m_afBaseUSpan); };
    if (UnwrapSeam(n, blendU, baseSpan))
        ShiftLowHalf(n, blendU, baseSpan);
    auto detailU = [pBaseExtras](int32_t i) -> float& { return pBaseExtras[i].m_afDetailSource[0]; };
    auto detailSpan = [pBaseExtras](int32_t i) { return static_cast<const float*>(pBaseExtras[i].m_afDetailUSpan); };
    if (!UnwrapSeam(n, detailU, detailSpan))
        return false;
    ShiftLowHalf(n, detailU, detailSpan);
    return true;
}

// The base ring's centre in position and in both blend sets.
struct BaseCentre
{
    // The middle of the ring's bounding box, against which PullParentTexture measures each base
    // vertex's distance.
    ZelVector3 Q;
    Range aRanges[4]; // blend U, blend V, detail source U, V
};

// Call this after the seams are unwrapped: U values of 0.9 and 1.1 have their middle at 1.0, while
// the same points still wrapped, 0.9 and 0.1, would give 0.5, on the far side of the texture.
BaseCentre MeasureBaseRing(const NodeSkinVertex* pBase, const NodeSkinVertexExtra* pBaseExtras, int32_t n)
{
    BaseCentre centre;
    ZelBox centreBox;
    for (int32_t i = 0; i < n; ++i)
    {
        centreBox.GrowToContain(Position(pBase[i]));
        centre.aRanges[0].Take(pBase[i].m_afBlendTexCoord[0]);
        centre.aRanges[1].Take(pBase[i].m_afBlendTexCoord[1]);
        centre.aRanges[2].Take(pBaseExtras[i].m_afDetailSource[0]);
        centre.aRanges[3].Take(pBaseExtras[i].m_afDetailSource[1]);
    }
    // The box of an empty ring has no meaningful corners, so its centre is a default vector
    // instead.
    centre.Q = n > 0 ? (centreBox.m_vMin + centreBox.m_vMax) * 0.5f : ZelVector3();
    return centre;
}

// The rings between the base and weld ring w follow the flare curve.
void FlareToWeldRing(const MeshCurve& flare, const std::vector<SpineVertex>& spine, int32_t w, NodeSkin& skin)
{
    // The third axis of the weld ring's frame, reversed. It need not be of unit length, because
    // the projection below divides by its squared length.
    const ZelVector3 vDirection = -ZelVector3::Load(spine[static_cast<size_t>(w)].m_mFrame.m_af + 6);
    const float fDirection = Dot(vDirection, vDirection);
    // Rings 0 and w are the fixed ends and are only read, so moving the rings between them in
    // place does not disturb later passes. With w = 4 the fractions are 0.25, 0.5 and 0.75; with w
    // = 1 nothing is moved.
    for (int32_t k = 1; k < w; ++k)
    {
        const float f = static_cast<float>(k) / static_cast<float>(w);
        const float c = flare.At(f);
        const SpineVertex& point = spine[static_cast<size_t>(k)];
        for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
        {
            const float t = Fraction(j, point.m_nRingVertexCount);
            NodeSkinVertex A;
            NodeSkinVertex W;
            NodeSkinVertexExtra scratchExtra;
            BranchWeld::InterpolateRingVertex(spine, skin, t, 0, A, scratchExtra);
            BranchWeld::InterpolateRingVertex(spine, skin, t, w, W, scratchExtra);
            const ZelVector3 vA = Position(A);
            const ZelVector3 vW = Position(W);
            // L lies on the straight line from base to weld ring, and X is L projected onto the
            // line through W along the direction. The curve value c mixes them: 0 gives X, 1 gives
            // L. For A (3,0,0), W (1,0,4), direction (0,0,-1) and f = 0.5, L is (2,0,2) and X is
            // (1,0,2), so c = 0.25 puts the vertex at (1.25,0,2).
            const ZelVector3 L = vA + (vW - vA) * f;
            const ZelVector3 X = fDirection > 0.0f ? vW + vDirection * (Dot(L - vW, vDirection) / fDirection) : vW;
            const ZelVector3 vFlared = X + (L - X) * c;
            NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
            // Only the two positions change; normals, tangents and texture coordinates keep their
            // values from before the flare.
            vFlared.Store(vertex.m_afPosition);
            vFlared.Store(vertex.m_afLodPosition);
        }
    }
}

// The parent's texture pulled up the branch from the base ring.
void PullParentTexture(const SpineMeshSettings& settings, const BaseCentre& centre,
                       const std::vector<SpineVertex>& spine, NodeSkin& skin)
{
    const float fPull = settings.m_fWeldTexturePull;
    const float fOffset = settings.m_fWeldBlendOffset;
    // Starts at 1 because ring 0 is the source that each vertex above it reads; writing to it here
    // would change the input of the remaining vertices.
    for (size_t k = 1; k < spine.size(); ++k)
    {
        const SpineVertex& point = spine[k];
        for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
        {
            NodeSkinVertex A;
            NodeSkinVertexExtra AExtra;
            BranchWeld::InterpolateRingVertex(spine, skin, Fraction(j, point.m_nRingVertexCount), 0, A, AExtra);
            NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
            NodeSkinVertexExtra& extra = skin.GetExtras()[point.m_nFirstRingVertex + j];
            const float e = Distance(Position(A), centre.Q);
            const float g = Distance(Position(vertex), Position(A));
            // K is the vertex's distance from its base point, relative to the base point's
            // distance from the centre. With g = 1, e = 2 and a pull of 0.5, K is 0.25, so the
            // coordinates move a quarter of the way to the ring's middle. K is not capped, so
            // above 1 they run past the middle. A base point on the centre gives 0.
            const float K = e > 0.0f ? g * (1.0f - fPull) / e : 0.0f;
            for (int m = 0; m < 2; ++m)
            {
                vertex.m_afBlendTexCoord[m] =
                    A.m_afBlendTexCoord[m] + (centre.aRanges[m].Middle() - A.m_afBlendTexCoord[m]) * K;
                extra.m_afDetailSource[m] =
                    AExtra.m_afDetailSource[m] + (centre.aRanges[2 + m].Middle() - AExtra.m_afDetailSource[m]) * K;
            }
            // Grows in step with K: at K = 0.25 and an offset of 0.2 it is 0.25 * 2.5 * 0.8 = 0.5.
            vertex.m_afBlendTexCoord[2] = K * 2.5f * (1.0f - fOffset);
        }
    }
}

// Blending on: the detail blend set from the side records, clamped to the
// parent's window (V unless absolute); off: unblended.
void AssignBlendDetail(bool bBlend, const TexCoordSettings& parentSettings, bool bVAbsolute,
                       const std::vector<SpineVertex>& spine, NodeSkin& skin)
{
    for (const SpineVertex& point : spine)
    {
        for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
        {
            NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
            const NodeSkinVertexExtra& extra = skin.GetExtras()[point.m_nFirstRingVertex + j];
            // Replaces whatever PullParentTexture wrote to the third coordinate; the other blend
            // coordinates are left as they are.
            if (!bBlend)
            {
                vertex.m_afBlendTexCoord[2] = 1.0f;
                continue;
            }
            // The side record keeps the unclamped values and only the vertex receives the clamped
            // ones. In a window of 0.2..0.6, a U of 1.1 is written as 0.6.
            float u = extra.m_afDetailSource[0];
            float v = extra.m_afDetailSource[1];
            if (parentSettings.uClamp)
                u = std::min(std::max(u, parentSettings.clampLeft), parentSettings.clampRight);
            if (parentSettings.vClamp && !bVAbsolute)
                v = std::min(std::max(v, parentSettings.clampBottom), parentSettings.clampTop);
            vertex.m_afBlendDetailTexCoord[0] = u;
            vertex.m_afBlendDetailTexCoord[1] = v;
        }
    }
}

// Spine points before weld ring w inside the parent go (past the first kept
// ones) or are re-centred on their rings.
void TrimInsideParent(const SpineMeshSettings& settings, const BranchWeldInput& input, int32_t w,
                      std::vector<SpineVertex>& spine, NodeSkin& skin, BranchWeld::FrondRange& fronds)
{
    const int32_t s = settings.m_nWeldKeptPoints;
    // Kept points are compacted in one pass: k counts the kept ones, which is
    // the index a point has once the dropped ones before it are gone.
    const size_t nCount = spine.size();
    size_t r = 0;
    int32_t k = 0;
    // r reads and k writes. The pass stops once w points have been kept, so each dropped point
    // takes it one point further; the last spine point is never visited and so never dropped.
    for (; k < w && r + 1 < nCount; ++r)
    {
        SpineVertex& point = spine[r];
        // The base point, k = 0, is kept whatever the settings, and a negative radius turns
        // dropping off. The distance compared is the one from before re-centring, as it is
        // re-measured only for kept points.
        if (k > 0 && input.m_fParentRadius >= 0.0f && input.m_fParentRadius > point.m_fDistance && k >= s)
        {
            // Frond indices count in the compacted spine, as k does, so those at or past the
            // dropped point move down by one: with k = 2, a start of 5 becomes 4 and a start of 1
            // stays.
            if (fronds.m_nStart != -1 && fronds.m_nStart >= k)
                --fronds.m_nStart;
            if (fronds.m_nEnd != -1 && fronds.m_nEnd >= k)
                --fronds.m_nEnd;
            // The dropped ring's vertices are reset but stay in the skin, so the first-vertex
            // indices of the other rings remain valid.
            for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
                skin.GetVertices()[point.m_nFirstRingVertex + j] = NodeSkinVertex();
            continue;
        }
        // The last vertex is left out of the mean, so that a ring closing on its first vertex does
        // not count that place twice. A ring of one vertex keeps its point where it was.
        const int32_t nRing = point.m_nRingVertexCount - 1;
        if (nRing > 0)
        {
            ZelVector3 vSum;
            for (int32_t j = 0; j < nRing; ++j)
                vSum = vSum + Position(skin.GetVertices()[point.m_nFirstRingVertex + j]);
            point.m_vPosition = vSum / static_cast<float>(nRing);
        }
        point.m_fDistance = Distance(input.m_vStart, point.m_vPosition);
        point.m_fPercent = input.m_fSpineLength != 0.0f ? point.m_fDistance / input.m_fSpineLength : 0.0f;
        if (static_cast<size_t>(k) != r)
            spine[static_cast<size_t>(k)] = point;
        ++k;
    }
    if (static_cast<size_t>(k) != r)
    {
        // Moves the untouched tail down over the gap. With 10 points, w = 4 and one dropped, k is
        // 4 and r is 5, so 4 + 5 = 9 points remain. Copying forwards is sound because the target
        // lies before the source.
        std::copy(spine.begin() + static_cast<std::ptrdiff_t>(r), spine.end(), spine.begin() + k);
        spine.resize(static_cast<size_t>(k) + (nCount - r));
    }
}
} // namespace

// The common way of reading one ring at a place given by another: spokes, flare and texture pull
// all go through it. fX is expected within 0..1, as Fraction gives it; a ring index off the spine
// fails like an empty ring.
bool BranchWeld::InterpolateRingVertex(const std::vector<SpineVertex>& spine, const NodeSkin& skin, float fX,
                                       int32_t nRing, NodeSkinVertex& vertex, NodeSkinVertexExtra& extra)
{
    if (nRing < 0 || static_cast<size_t>(nRing) >= spine.size())
        return false;
    const SpineVertex& point = spine[static_cast<size_t>(nRing)];
    const int32_t n = point.m_nRingVertexCount;
    if (n <= 0)
        return false;
    // With 9 vertices and fX = 0.3, y is 2.4, so the result lies 0.4 of the way from vertex 2 to
    // vertex 3. At fX = 1 the upper index is held at the last vertex and the weight is 0.
    const float y = static_cast<float>(n - 1) * fX;
    const int32_t c = std::max(static_cast<int32_t>(y), 0);
    const int32_t c1 = std::min(c + 1, n - 1);
    const float w = y - static_cast<float>(c);
    const NodeSkinVertex& a = skin.GetVertices()[point.m_nFirstRingVertex + c];
    const NodeSkinVertex& b = skin.GetVertices()[point.m_nFirstRingVertex + c1];
    const NodeSkinVertexExtra& ea = skin.GetExtras()[point.m_nFirstRingVertex + c];
    const NodeSkinVertexExtra& eb = skin.GetExtras()[point.m_nFirstRingVertex + c1];
    auto lerp = [w](const float* pA, const float* pB, float* pOut, int nCount) {
        for (int k = 0; k < nCount; ++k)
            pOut[k] = pA[k] + (pB[k] - pA[k]) * w;
    };
    // Directions are blended straight and not brought back to unit length. The LOD position and
    // the ambient occlusion are not written, so they keep what the caller's structs held.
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
    return true;
}

// First finds a ring using only the scratch, then lands and unwraps the base ring, measures it,
// bends the rings between, and sets the blend coordinates. Each step reads what the one before has
// written to the base ring, so their order matters.
bool BranchWeld::Weld(const SpineMeshSettings& settings, const BranchWeldInput& input, WeldSurface& surface,
                      std::vector<SpineVertex>& spine, NodeSkin& skin, ZelBox& bounds, FrondRange& fronds)
{
    const bool bGrowthFriendly = settings.m_bGrowthFriendlyWeld;
    if (spine.empty() || spine[0].m_nRingVertexCount <= 0)
        return false;
    const int32_t n = spine[0].m_nRingVertexCount;
    // These pointers are used through several steps, which relies on the skin's arrays not being
    // reallocated during the weld.
    NodeSkinVertex* pBase = skin.GetVertices() + spine[0].m_nFirstRingVertex;
    NodeSkinVertexExtra* pBaseExtras = skin.GetExtras() + spine[0].m_nFirstRingVertex;

    WeldScratch scratch(n);
    const int32_t w = FindWeldRing(bGrowthFriendly, input, surface, spine, skin, pBase, n, scratch);
    if (w < 0)
        return false;

    // Blend permission: not across a parent's fork, nor onto another material.
    bool bNoBlend = scratch.bFirstArm && scratch.bSecondArm;
    const TexCoordSettings& parentSettings = input.m_parentDetailLayer;
    if (input.m_bParentIsSpine)
        bNoBlend = bNoBlend || input.m_bOtherMaterial;
    const bool bVAbsolute = parentSettings.vClamp && parentSettings.vAbsolute;

    LandBaseRing(scratch, bVAbsolute, pBase, pBaseExtras, n, bounds);
    // The unwrap stands first in the condition because it must run for its effect on the ring,
    // whatever the clamp settings. An unwrapped detail U can lie past the clamp window, where
    // AssignBlendDetail would flatten it to the edge.
    if (UnwrapBaseSeams(pBase, pBaseExtras, n) && parentSettings.uClamp && input.m_bParentIsSpine)
        bNoBlend = bNoBlend || input.m_bOwnDetailLayer;
    const BaseCentre centre = MeasureBaseRing(pBase, pBaseExtras, n);

    FlareToWeldRing(bGrowthFriendly ? settings.m_weldRatioFlare : settings.m_weldDistanceFlare, spine, w, skin);
    if (!bNoBlend)
        PullParentTexture(settings, centre, spine, skin);
    const int32_t nStyle = settings.m_nWeldBlendStyle;
    // Style 1 blends regardless of bNoBlend, style 0 decides from the parent and the checks above,
    // and any other value leaves blending off.
    const bool bBlend = nStyle == 1 || (nStyle == 0 && input.m_bParentIsSpine && !bNoBlend);
    AssignBlendDetail(bBlend, parentSettings, bVAbsolute, spine, skin);
    // Trimming goes last: it renumbers the spine, after which w and the ring indices used by the
    // steps above would point at other rings.
    TrimInsideParent(settings, input, w, spine, skin, fronds);
    return true;
}
