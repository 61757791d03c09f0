// Mesh fronds: the mesh level a level asks for, each of its vertices placed
// between the two strip rows its height falls between, at its share of their
// arc length, and turned into the frame the strip has there.

#include "meshing/spine/FrondMeshes.h"

#include "assets/SMeshAsset.h"
#include "meshing/spine/TurnAboutAxis.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/RandomStream.h"
#include "node/TruncateToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Bends one level of a mesh asset onto a frond strip that already stands in another skin. Build
// picks the level, has MeasureRows turn the strip's rows into arc length tables, sizes the output
// and gathers the shared values in a MeshPlacement. PlaceVertex then runs per mesh vertex:
// LocateOnStrip finds two rows and a share across them, SampleRow reads the strip at both, and the
// blend is pushed out along the axes from FrameAt. The strip is read throughout, so it must not be
// the output skin. The random stream is shared, so vertices must be placed in index order.
constexpr int kMappingCenteredSurface = 0;

ZelVector3 Load(const float* p)
{
    return ZelVector3::Load(p);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

void LerpFloats(const float* pA, const float* pB, float t, float* pOut, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        pOut[i] = Lerp(pA[i], pB[i], t);
}

// The normalised blend of two packed unit vectors, packed again.
float LerpPacked(float fA, float fB, float t)
{
    // A packed value is a code for a direction, so blending two codes as numbers would give an
    // unrelated direction. The vectors are unpacked first, and their blend is normalised because
    // it comes out shorter than a unit.
    return PackUnitVector(Normalised(Lerp(UnpackUnitVector(fA), UnpackUnitVector(fB), t)));
}

// A wind value that packs an integer part (thousandths) with a fraction:
// the integer parts blend, the fraction stays the lower sample's.
float LerpPackedWind(float fLower, float fUpper, float t)
{
    // With 250.25 below, 750.5 above and t at 0.5, the whole parts blend as 0.25 and 0.75 to 0.5,
    // which gives 500, and the lower fraction makes it 500.25. Blending the raw values would mix
    // the fractions into the whole part.
    const float fLowerWhole = std::trunc(fLower);
    const float fBlend = Lerp(fLowerWhole / 1000.0f, std::trunc(fUpper) / 1000.0f, t);
    return std::trunc(fBlend * 1000.0f) + (fLower - fLowerWhole);
}

// The rows a mesh vertex at distance fTarget from the first row lies
// between; false when the walk fails.
bool FindRows(const std::vector<SpineVertex>& spine, int32_t nStart, int32_t nEnd, float fTarget, int32_t& nLower,
              int32_t& nUpper, float& u)
{
    if (nStart > nEnd)
        return false;
    const float fFirst = spine[static_cast<size_t>(nStart)].m_fDistance;
    nUpper = -1;
    // Stops at the first row at least fTarget along, or at the last row, so a target that rounding
    // pushes just past the end still finds a row. A dropped row met before that ends the search.
    // With row distances 2, 3 and 5 and a target of 2, the row at 5 becomes the upper one, the row
    // at 3 the lower one, and u is (2 + 2 - 3) / (5 - 3) = 0.5.
    for (int32_t i = nStart; i <= nEnd; ++i)
    {
        if (spine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return false;
        if (i == nEnd || spine[static_cast<size_t>(i)].m_fDistance - fFirst >= fTarget)
        {
            nUpper = i;
            break;
        }
    }
    if (nUpper < 0)
        return false;
    nLower = nUpper - 1;
    // A target of zero stops at the first row, which has no row below it. The pair becomes first
    // and last row instead, and u comes out as 0, so the first row alone sets the blend while the
    // last still gives a direction along the strip.
    if (nUpper == nStart)
    {
        nLower = nStart;
        nUpper = nEnd;
    }
    const float fLow = spine[static_cast<size_t>(nLower)].m_fDistance;
    const float fHigh = spine[static_cast<size_t>(nUpper)].m_fDistance;
    // Rows at the same distance would divide by zero, so the upper one is taken whole.
    u = fHigh != fLow ? (fTarget + fFirst - fLow) / (fHigh - fLow) : 1.0f;
    // Written as a negated test so that a NaN is turned away along with negative shares.
    if (!(u >= 0.0f))
        return false;
    // A lower row without vertices cannot be sampled. The upper row then stands in for both, and
    // with two equal samples u no longer matters.
    if (spine[static_cast<size_t>(nLower)].m_nFrondVertexCount == 0)
    {
        if (spine[static_cast<size_t>(nUpper)].m_nFrondVertexCount == 0)
            return false;
        nLower = nUpper;
        u = 0.0f;
    }
    return spine[static_cast<size_t>(nUpper)].m_nFrondVertexCount > 0;
}
bool RowInStrip(const SpineVertex& row, const NodeSkin& strip)
{
    return row.m_nFrondFirstVertex >= 0 && row.m_nFrondVertexCount > 0 &&
           static_cast<uint32_t>(row.m_nFrondFirstVertex + row.m_nFrondVertexCount) <= strip.GetVertexCount();
}

// The mesh level: "Level of Detail:Frond mesh index" picks it (a, above 1
// for none), the coarsest while a degraded interaction asks for it; empty
// levels fall back to finer ones.
const SMeshLod& PickMeshLevel(const SpineFrondSettings& frond, const FrondInput& input, const SMeshAsset& mesh,
                              float& a)
{
    // An index product of 0 gives a = 1, the coarse end, and a product of 1 gives a = 0, the
    // finest level. Only a negative product takes a above 1, which Build reads as no mesh at all.
    a = 1.0f - frond.m_fLodMeshIndex * frond.m_lodMeshIndex.At(input.m_fLevel);
    if (frond.m_bLowestMeshLevel)
        a = 1.0f;
    constexpr int kCoarsest = SMeshAsset::kLodCount - 1;
    // Rounds 2a to the nearest level: a = 0.2 gives 0.9 and so level 0, a = 0.5 gives 1.5 and so
    // level 1. The clamp keeps the index inside Lods whatever the curve returns. The loop below
    // stops at level 0 even if that is empty, so the caller may get a level without vertices.
    int c = std::min(std::max(TruncateToInt32(2.0f * a + 0.5f), 0), kCoarsest);
    while (c > 0 && mesh.Lods[c].Vertices.empty())
        --c;
    return mesh.Lods[c];
}

// The level's indices into skin: a mirrored mesh turns its triangles; its
// quads keep their order.
void CopyIndices(const SpineMeshSettings& settings, const SMeshLod& level, bool bMirrored, NodeSkin& skin)
{
    // The skin must already be sized to the level's index count, as Build does before the call,
    // since the copy checks no room.
    uint32_t* pIndices = skin.GetIndices();
    std::copy(level.Indices.begin(), level.Indices.end(), pIndices);
    if (bMirrored)
    {
        // Mirroring across x reverses the winding, so the last two corners of each triangle change
        // places: 4, 5, 6 becomes 4, 6, 5.
        for (uint32_t i = 0; i + 2 < skin.GetIndexCount(); i += 3)
            std::swap(pIndices[i + 1], pIndices[i + 2]);
    }
    if (settings.m_bQuads && !level.QuadIndices.empty() &&
        skin.ResizeQuadIndices(static_cast<uint32_t>(level.QuadIndices.size())))
        std::copy(level.QuadIndices.begin(), level.QuadIndices.end(), skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);
}

// How the mesh's box maps onto the strip, and what every vertex shares.
struct MeshPlacement
{
    // Reads the spine at both ends of the layout, so the caller must have checked that range
    // first. The level and the frond settings are held by reference and must outlive this object.
    // L is computed from nStart and nEnd, which works because members are initialised in the order
    // they are declared, and those two stand before it.
    MeshPlacement(const SpineFrondSettings& frondSettings, const FrondInput& input, const SMeshAsset& mesh,
                  const SMeshLod& meshLevel, const std::vector<SpineVertex>& spine, const FrondLayout& layout)
        : frond(frondSettings)
        , level(meshLevel)
        , nStart(layout.m_nFrondStart)
        , nEnd(layout.m_nFrondEnd)
        , bLeafStyle(frondSettings.m_bLeafStyle)
        , bMirrored(frondSettings.m_bReverseContour)
        , bRippleAlongNormal(mesh.RippleDirectionIsNormal)
        , L(spine[static_cast<size_t>(nEnd)].m_fDistance - spine[static_cast<size_t>(nStart)].m_fDistance)
        , vStart(input.m_vAnchor)
    {
        const float* pBox = level.Extents;
        const float* pRaw = level.OrigExtents;
        const float fBoxHeight = pBox[4] - pBox[1];
        // A flat box has no height to divide by, so the scale falls back to 1.
        kY = fBoxHeight != 0.0f ? 1.0f / fBoxHeight : 1.0f;
        fRawBottom = pRaw[1];
        fRawHeight = pRaw[4] - pRaw[1];
        x0 = pRaw[0];
        w = pRaw[3] - pRaw[0];
        // The box is widened to be symmetric about x = 0, which puts the mesh's own centre line on
        // the middle of the strip. Edges at -1 and 3 give h = 3, so x0 is -3, w is 6 and x = 0
        // falls at share 0.5.
        if (frond.m_nMapping == kMappingCenteredSurface)
        {
            const float h = std::max(pRaw[3], std::fabs(pRaw[0]));
            x0 = -h;
            w = 2.0f * h;
        }
        // The length test guards the division in the next line. Without growth g stays 1, which
        // also switches off the extra velocity in PlaceVertex.
        bGrowth = input.m_bGrowth && input.m_fPartLength > 0.0f;
        g = bGrowth ? input.m_fGrownLength / input.m_fPartLength : 1.0f;
        r = bGrowth ? frond.m_fGrowthValue : 0.1f;
        fSize = input.m_fSizeScalar;
        fGrowthFactor = input.m_fGrowthFactor;
        bNextDrops = input.m_bNextLevelDrops;
        // One direction for the whole mesh, turned into the part's frame and packed once here.
        // AssignFrondWind uses it when the ripple does not follow the normal.
        fRippleDirection = PackUnitVector(input.m_mFrame * ZelVector3(mesh.RippleDirX, mesh.RippleDirY, mesh.RippleDirZ));
    }

    const SpineFrondSettings& frond;
    const SMeshLod& level;
    int32_t nStart;
    int32_t nEnd;
    bool bLeafStyle;
    bool bMirrored;
    bool bRippleAlongNormal;
    float L; // the strip's length along the spine
    // Leaf style positions are stored relative to this point.
    ZelVector3 vStart;
    float kY = 1.0f; // per unit of the box's height
    float fRawBottom = 0.0f;
    float fRawHeight = 0.0f;
    float x0 = 0.0f; // the raw box across: left edge and width
    float w = 0.0f;
    bool bGrowth = false;
    float g = 1.0f; // the grown share
    float r = 0.1f;
    float fSize = 1.0f;
    float fGrowthFactor = 0.0f;
    bool bNextDrops = false;
    float fRippleDirection = 0.0f;
    // Not set by the constructor: Build fills it from the stream's first draw, before any vertex
    // is placed.
    float fNodeRandom = 0.0f;
};

// Where a mesh vertex lands: its height t and the rows it lies between (u
// from the lower), its share s across the rows.
struct StripSpot
{
    float t = 0.0f;
    float s = 0.0f;
    float u = 0.0f;
    int32_t nLower = 0;
    int32_t nUpper = 0;
};

// Turns a mesh position into shares of the raw box, clamped to 0..1 so that nothing lands beyond
// the strip. Positions are multiplied by OrigScale because the raw extents are in that scale. A
// box without height puts everything on the first row, and one without width puts everything
// mid-row.
bool LocateOnStrip(const MeshPlacement& place, const std::vector<SpineVertex>& spine, const NodeSkin& strip,
                   const SMeshVertex& source, StripSpot& spot)
{
    const float S = place.level.OrigScale;
    spot.t = place.fRawHeight != 0.0f
                 ? std::min(std::max((source.Position.y * S - place.fRawBottom) / place.fRawHeight, 0.0f), 1.0f)
                 : 0.0f;
    if (!FindRows(spine, place.nStart, place.nEnd, place.L * spot.t, spot.nLower, spot.nUpper, spot.u))
        return false;
    spot.s = place.w != 0.0f ? std::min(std::max((source.Position.x * S - place.x0) / place.w, 0.0f), 1.0f) : 0.5f;
    // Unmirrored, the mesh's left edge goes to the end of the row and its right edge to the row's
    // first vertex. FrameAt's ex points against the row segment to match.
    if (!place.bMirrored)
        spot.s = 1.0f - spot.s;
    // Rows must still hold their vertices in the strip.
    return RowInStrip(spine[static_cast<size_t>(spot.nLower)], strip) &&
           RowInStrip(spine[static_cast<size_t>(spot.nUpper)], strip);
}

// The wind data of mesh vertex k from the row samples below (B) and above
// (A); leaf style draws the vertex's own random value from the stream.
void AssignFrondWind(const MeshPlacement& place, uint32_t k, const StripSpot& spot, const NodeSkinVertex& A,
                     const NodeSkinVertex& B, RandomStream& stream, NodeSkinVertex& vertex)
{
    const SpineFrondSettings& frond = place.frond;
    const float u = spot.u;
    if (place.bLeafStyle)
    {
        // A level may carry fewer radii than vertices; those without one read the weight curve at
        // 0.
        const float fRadius = k < place.level.VertexRadii.size() ? place.level.VertexRadii[k] : 0.0f;
        vertex.m_afWindNonBranch[0] =
            std::min(std::max(frond.m_fWindWeight * frond.m_windWeight.At(fRadius), -10.0f), 10.0f);
        vertex.m_afWindNonBranch[1] = B.m_afWindNonBranch[1];
        vertex.m_fWindNonBranchZ = LerpPacked(B.m_fWindNonBranchZ, A.m_fWindNonBranchZ, u);
        // Exactly one draw per vertex. Another draw, or a skipped one, would change the random
        // value of each later vertex.
        vertex.m_afBlendTexCoord[0] = 100.0f * stream.Next();
        vertex.m_afBlendTexCoord[1] = place.fNodeRandom;
    }
    else
    {
        vertex.m_afWindNonBranch[0] = place.bRippleAlongNormal
                                          ? LerpPacked(B.m_afWindNonBranch[0], A.m_afWindNonBranch[0], u)
                                          : place.fRippleDirection;
        float fAlong = Lerp(B.m_fWindNonBranchZ, A.m_fWindNonBranchZ, u);
        // The ripple is zero on the strip's middle line and full at both edges: s = 0.75 gives
        // half of it. The curve must be read before fAlong is shifted below, because the shift
        // only tells the two halves of the strip apart.
        vertex.m_afWindNonBranch[1] = std::fabs(spot.s - 0.5f) * 2.0f * frond.m_fRippleScale * frond.m_rippleScale.At(fAlong);
        if (spot.s < 0.5f)
            fAlong += 0.75f;
        vertex.m_fWindNonBranchZ = fAlong;
        vertex.m_afBlendTexCoord[0] = 0.0f;
        vertex.m_afBlendTexCoord[1] = 0.0f;
    }
    vertex.m_afBlendTexCoord[2] = 1.0f;
}

// The frame the mesh's own directions and offset are read in: from the
// spine's side axes, or from the strip's row segment and rise.
struct MeshFrame
{
    ZelVector3 ex;
    ZelVector3 ey;
    ZelVector3 ez;
};

// Both ways give three axes at right angles, ex across, ey along the frond and ez off it. The
// segment passed in comes from the lower row's sample, and vB - vA points from the upper sample
// down to the lower one.
MeshFrame FrameAt(const MeshPlacement& place, const SpineVertex& lower, const SpineVertex& upper, const StripSpot& spot,
                  const ZelVector3& vSegment, const ZelVector3& vA, const ZelVector3& vB)
{
    MeshFrame frame;
    if (place.frond.m_bMeshOffsetFromSpine)
    {
        const ZelVector3 vLowerSide = lower.m_mFrame.Column(0);
        const ZelVector3 vUpperSide = upper.m_mFrame.Column(0);
        ZelVector3 r0 = vLowerSide;
        const float fBetween = AngleDegrees(vLowerSide, vUpperSide);
        // Nearly parallel side axes have a cross product close to zero, which gives no dependable
        // axis to turn about. Below a tenth of a degree the lower side axis is used as it is.
        if (fBetween >= 0.1f)
            r0 = TurnAboutAxis(r0, Normalised(Cross(vLowerSide, vUpperSide)), spot.u * fBetween);
        // A roll of 0.5 with the curve at 1 turns the side axis by -90 degrees about the upper
        // row's direction.
        const float fRoll = -180.0f * place.frond.m_fRoll;
        r0 = TurnAboutAxis(r0, upper.m_mFrame.Column(2), fRoll * place.frond.m_roll.At(spot.t));
        frame.ez = -Normalised(r0);
        frame.ex = Normalised(Cross(upper.m_mFrame.Column(2), frame.ez));
        // Works out as the upper row's direction with its part along ez taken away, so it still
        // runs up the spine after the roll.
        frame.ey = -Normalised(Cross(frame.ex, frame.ez));
    }
    else
    {
        frame.ez = Normalised(Cross(vSegment, vB - vA));
        frame.ex = -Normalised(vSegment);
        // The two negations make ey point from the lower sample towards the upper one, square to
        // the segment.
        frame.ey = -Normalised(Cross(frame.ez, vSegment));
    }
    return frame;
}

// Mesh vertex k bent onto the strip; false when it finds no place there.
bool PlaceVertex(const MeshPlacement& place, const std::vector<SpineVertex>& spine, const NodeSkin& strip,
                 const std::vector<float>& lengths, const std::vector<float>& tables, uint32_t k, RandomStream& stream,
                 NodeSkinVertex& vertex, NodeSkinVertexExtra& extra, float& fPercent)
{
    const SpineFrondSettings& frond = place.frond;
    const SMeshVertex& source = place.level.Vertices[k];
    StripSpot spot;
    if (!LocateOnStrip(place, spine, strip, source, spot))
        return false;
    const float t = spot.t;
    const float u = spot.u;
    const SpineVertex& lower = spine[static_cast<size_t>(spot.nLower)];
    const SpineVertex& upper = spine[static_cast<size_t>(spot.nUpper)];
    NodeSkinVertex A;
    NodeSkinVertex B;
    NodeSkinVertexExtra extraA;
    NodeSkinVertexExtra extraB;
    ZelVector3 vSegmentA;
    ZelVector3 vSegment;
    // A is always the upper row's sample and B the lower one's, so the blends below run from B to
    // A with u. Each row's table starts at its first strip vertex, hence the offset.
    FrondMeshes::SampleRow(upper, spot.s, strip, lengths[static_cast<size_t>(spot.nUpper)],
                           tables.data() + upper.m_nFrondFirstVertex, place.bLeafStyle, A, extraA, vSegmentA);
    FrondMeshes::SampleRow(lower, spot.s, strip, lengths[static_cast<size_t>(spot.nLower)],
                           tables.data() + lower.m_nFrondFirstVertex, place.bLeafStyle, B, extraB, vSegment);

    // Nothing is written before the place on the strip is known, so a vertex that fails leaves its
    // output as it was.
    vertex.InitComplete();
    extra = NodeSkinVertexExtra();
    const ZelVector3 vA = Load(A.m_afPosition);
    const ZelVector3 vB = Load(B.m_afPosition);
    ZelVector3 vPosition = Lerp(vB, vA, u);
    const ZelVector3 vNormal = Normalised(Lerp(Load(B.m_afNormal), Load(A.m_afNormal), u));
    const ZelVector3 vBinormal = Normalised(Lerp(Load(B.m_afBinormal), Load(A.m_afBinormal), u));
    const ZelVector3 vTangent = Normalised(Lerp(Load(B.m_afTangent), Load(A.m_afTangent), u));
    vertex.m_afWindBranch[1] = Lerp(B.m_afWindBranch[1], A.m_afWindBranch[1], u);
    vertex.m_afWindBranch[3] = Lerp(B.m_afWindBranch[3], A.m_afWindBranch[3], u);
    vertex.m_afWindBranch[0] = LerpPackedWind(B.m_afWindBranch[0], A.m_afWindBranch[0], u);
    vertex.m_afWindBranch[2] = LerpPackedWind(B.m_afWindBranch[2], A.m_afWindBranch[2], u);
    extra.m_nBoneId = extraA.m_nBoneId;
    extra.m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
    extra.m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
    extra.m_afBaseUSpan[0] = extra.m_afBaseUSpan[1] = 0.0f;
    extra.m_afDetailUSpan[0] = extra.m_afDetailUSpan[1] = 0.0f;

    ZelVector3 vSpinePoint = Lerp(lower.m_vPosition, upper.m_vPosition, u);
    if (place.bLeafStyle)
    {
        // Both points move to the anchor's space together. The LOD position and the growth offset
        // below combine or swap them, which would go wrong if only one had moved.
        vPosition -= place.vStart;
        vSpinePoint -= place.vStart;
    }
    AssignFrondWind(place, k, spot, A, B, stream, vertex);

    const MeshFrame frame = FrameAt(place, lower, upper, spot, vSegment, vA, vB);
    const float fZScale = frond.m_fMeshZScale * frond.m_meshZScale.At(t);
    // With the aspect locked, depth is scaled as the box's height is stretched to the strip's
    // length: a box 2 high on a strip 10 long turns a depth of 0.1 into 0.5, before the z scale.
    // Otherwise the depth follows the part's size and its grown share.
    if (frond.m_bLockAspect)
        vPosition += frame.ez * (source.Position.z * place.L * place.kY * fZScale);
    else
        vPosition += frame.ez * (source.Position.z * 2.0f * place.g * fZScale * place.fSize);

    vertex.m_afTexCoord[0] = source.TexCoords[0];
    vertex.m_afTexCoord[1] = source.TexCoords[1];
    vertex.m_afDetailTexCoord[0] = source.TexCoords2[0];
    vertex.m_afDetailTexCoord[1] = source.TexCoords2[1];
    // Blended afresh rather than taken from vSpinePoint, which is relative to the anchor in leaf
    // style; this value stays in the spine's own space.
    Lerp(lower.m_vPosition, upper.m_vPosition, u).Store(extra.m_afAmbientOcclusion);
    extra.m_afAmbientOcclusion[3] = 0.0f;
    fPercent = Lerp(lower.m_fPercent, upper.m_fPercent, u);
    // Keeps a leaf style vertex that falls exactly on the anchor from being stored as zero. A
    // strip 10 long moves it by a millionth. It must come before the stores, since the LOD
    // position may take the same value.
    if (place.bLeafStyle && vPosition == ZelVector3())
        vPosition.z += place.L * 1e-7f;
    vPosition.Store(vertex.m_afPosition);
    (place.bNextDrops ? vSpinePoint : vPosition).Store(vertex.m_afLodPosition);

    // The mirrored x flips with the share across the rows, so the mesh's own directions stay in
    // step with its positions.
    const float fMirror = place.bMirrored ? -1.0f : 1.0f;
    auto inFrame = [&](const ZelVector3& m) { return (m.x * fMirror) * frame.ex + m.y * frame.ey + m.z * frame.ez; };
    // Only the strip's normal is inverted. At a bias of 0 the strip's direction is used alone, at
    // 1 the mesh's own, and values between blend the two.
    const ZelVector3 vStripNormal = frond.m_bInvert ? -vNormal : vNormal;
    const float fBias = frond.m_fMeshNormalBias;
    Normalised(Lerp(vStripNormal, inFrame(source.Normal), fBias)).Store(vertex.m_afNormal);
    Normalised(Lerp(vBinormal, inFrame(source.Binormal), fBias)).Store(vertex.m_afBinormal);
    Normalised(Lerp(vTangent, inFrame(source.Tangent), fBias)).Store(vertex.m_afTangent);

    ZelVector3 vVelocity = Lerp(lower.m_vGrowthVelocity, upper.m_vGrowthVelocity, u);
    // While the part is still growing, a vertex also moves away from the spine in proportion to
    // its offset. The weight is 0 where the strip's u is 0.5 and 1 at its edges: an edge vertex
    // with factor 1, g = 0.5 and r = 0.2 adds a tenth of its offset.
    if (place.bGrowth && place.g < 1.0f)
        vVelocity += (vPosition - vSpinePoint) * (std::fabs(Lerp(B.m_afTexCoord[0], A.m_afTexCoord[0], u) - 0.5f) *
                                                  2.0f * place.fGrowthFactor * place.g * place.r);
    vVelocity.Store(extra.m_afGrowthVelocity);
    return true;
}
} // namespace

void FrondMeshes::MeasureRows(const std::vector<SpineVertex>& spine, const NodeSkin& strip, std::vector<float>& lengths,
                              std::vector<float>& tables)
{
    // Rows the strip does not hold keep these zeros; LocateOnStrip turns such rows away with the
    // same test, so their lengths are not used.
    lengths.assign(spine.size(), 0.0f);
    tables.assign(strip.GetVertexCount(), 0.0f);
    const NodeSkinVertex* pVertices = strip.GetVertices();
    for (size_t k = 0; k < spine.size(); ++k)
    {
        const SpineVertex& row = spine[k];
        const int32_t nFirst = row.m_nFrondFirstVertex;
        if (!RowInStrip(row, strip))
            continue;
        float* pTable = tables.data() + nFirst;
        // Each entry adds one chord to the entry before it, so gaps of 1 and 2 give 0, 1, 3 and a
        // row length of 3.
        for (int32_t j = 1; j < row.m_nFrondVertexCount; ++j)
            pTable[j] = pTable[j - 1] + Distance(Load(pVertices[nFirst + j].m_afPosition),
                                                 Load(pVertices[nFirst + j - 1].m_afPosition));
        lengths[k] = pTable[row.m_nFrondVertexCount - 1];
    }
}

void FrondMeshes::SampleRow(const SpineVertex& row, float fS, const NodeSkin& skin, float fRowLength,
                            const float* pTable, bool bLeafStyle, NodeSkinVertex& vertex, NodeSkinVertexExtra& extra,
                            ZelVector3& vSegment)
{
    const int32_t n = row.m_nFrondVertexCount;
    const NodeSkinVertex* pRow = skin.GetVertices() + row.m_nFrondFirstVertex;
    const NodeSkinVertexExtra* pRowExtras = skin.GetExtras() + row.m_nFrondFirstVertex;
    // A row of one vertex is that vertex, on no segment.
    if (n < 2)
    {
        vertex = pRow[0];
        extra.m_nBoneId = pRowExtras[0].m_nBoneId;
        vSegment = ZelVector3();
        return;
    }
    const float fTarget = fS * fRowLength;
    // Starts at the last segment because at fS = 1 no entry lies beyond the target. The search
    // then finds nothing and d comes out as 1, the row's last vertex.
    int32_t j = n - 2;
    for (int32_t i = 1; i < n; ++i)
    {
        // With a table of 0, 1, 3 and fS = 0.5 the target is 1.5. The first larger entry is the
        // third, so j is 1 and d is (1.5 - 1) / 2 = 0.25.
        if (pTable[i] > fTarget)
        {
            j = i - 1;
            break;
        }
    }
    const float fSpan = pTable[j + 1] - pTable[j];
    const float d = fSpan != 0.0f ? (fTarget - pTable[j]) / fSpan : 0.0f;
    const NodeSkinVertex& a = pRow[j];
    const NodeSkinVertex& b = pRow[j + 1];
    // The whole vertex is copied first, so a field not blended below keeps the value from the
    // segment's start.
    vertex = a;
    LerpFloats(a.m_afPosition, b.m_afPosition, d, vertex.m_afPosition, 3);
    LerpFloats(a.m_afNormal, b.m_afNormal, d, vertex.m_afNormal, 3);
    LerpFloats(a.m_afBinormal, b.m_afBinormal, d, vertex.m_afBinormal, 3);
    LerpFloats(a.m_afTangent, b.m_afTangent, d, vertex.m_afTangent, 3);
    LerpFloats(a.m_afWindBranch, b.m_afWindBranch, d, vertex.m_afWindBranch, 4);
    LerpFloats(a.m_afTexCoord, b.m_afTexCoord, d, vertex.m_afTexCoord, 2);
    // The wind slots hold different things in the two styles: FrondNormals puts the packed normal
    // in m_fWindNonBranchZ for leaf style and in m_afWindNonBranch[0] otherwise. Each packed value
    // needs LerpPacked or a plain copy, never a plain blend.
    if (bLeafStyle)
    {
        vertex.m_afWindNonBranch[0] = Lerp(a.m_afWindNonBranch[0], b.m_afWindNonBranch[0], d);
        vertex.m_afWindNonBranch[1] = a.m_afWindNonBranch[1];
        vertex.m_fWindNonBranchZ = LerpPacked(a.m_fWindNonBranchZ, b.m_fWindNonBranchZ, d);
    }
    else
    {
        vertex.m_afWindNonBranch[0] = LerpPacked(a.m_afWindNonBranch[0], b.m_afWindNonBranch[0], d);
        vertex.m_afWindNonBranch[1] = Lerp(a.m_afWindNonBranch[1], b.m_afWindNonBranch[1], d);
        vertex.m_fWindNonBranchZ = Lerp(a.m_fWindNonBranchZ, b.m_fWindNonBranchZ, d);
    }
    extra.m_nBoneId = pRowExtras[j].m_nBoneId;
    vSegment = Load(b.m_afPosition) - Load(a.m_afPosition);
}

FrondMeshes::Result FrondMeshes::Build(const SpineMeshSettings& settings, const FrondInput& input,
                                       const SMeshAsset& mesh, const std::vector<SpineVertex>& spine,
                                       const FrondLayout& layout, const NodeSkin& strip, NodeSkin& skin,
                                       std::vector<float>& percents)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    float a = 1.0f;
    const SMeshLod& level = PickMeshLevel(frond, input, mesh, a);

    skin.SetAnchor(input.m_vAnchor, frond.m_bLeafStyle);
    // Checked before anything is measured or sized. Percents is left untouched on this way out, as
    // on the two kEmpty ones.
    if (a > 1.0f)
    {
        skin.Reset();
        return Result::kStripDropped;
    }
    // MeshPlacement and FindRows index the spine by these two without checking them again.
    if (layout.m_nFrondStart < 0 || layout.m_nFrondEnd >= static_cast<int32_t>(spine.size()))
    {
        skin.Reset();
        return Result::kEmpty;
    }
    std::vector<float> lengths;
    std::vector<float> tables;
    MeasureRows(spine, strip, lengths, tables);

    const uint32_t n = static_cast<uint32_t>(level.Vertices.size());
    if (!skin.ResizeVertices(n) || !skin.ResizeIndices(static_cast<uint32_t>(level.Indices.size())))
    {
        skin.Reset();
        return Result::kEmpty;
    }
    percents.assign(n, 0.0f);
    CopyIndices(settings, level, frond.m_bReverseContour, skin);

    MeshPlacement place(frond, input, mesh, level, spine, layout);
    // The same seed gives the same wind values on each build. The first draw belongs to the node,
    // the following ones to the vertices.
    RandomStream stream(frond.m_uiWindSeed);
    place.fNodeRandom = 100.0f * stream.Next();
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (uint32_t k = 0; k < n; ++k)
    {
        // One failed vertex ends the build and leaves the skin partly filled, so the caller must
        // go by the result and not by the skin's size.
        if (!PlaceVertex(place, spine, strip, lengths, tables, k, stream, pVertices[k], pExtras[k], percents[k]))
            return Result::kUnmapped;
    }
    return Result::kBuilt;
}
